#pragma once
// Drawing helpers shared by the widgets. Widgets keep the engine's own pictures and
// labels as off-stage "painters" (never children, so the widget tree holds only what a
// layout or the game put there) and let them emit the commands, re-labelled as coming
// from the widget.

#include <string>

#include "engine/core/geometry.h"
#include "engine/core/shared.h"
#include "engine/graph/picture.h"
#include "engine/render/draw_list.h"
#include "engine/ui/widget.h"

namespace ge::ui_paint {

/// A painter picture for `name` ("" gives an empty picture). Missing pictures are empty
/// and logged by the picture itself.
Shared<Picture> picture(const std::string& name, PictureSource source);

/// Lets `painter` draw in node space of `owner` through `world`, tagging the commands
/// with `owner` as their source.
void drawAs(const Element& painter, const Element* owner, DrawList& out, const Affine2& world,
            std::uint8_t opacity, Rgb8 colour);

/// Draws a picture stretched over the rectangle (0, 0, size) of the owner's node space.
void drawStretched(const Picture* pic, Extent size, const Element* owner, DrawList& out,
                   const Affine2& world, std::uint8_t opacity, Rgb8 colour);

/// A fresh id pairing a widget's clipBegin with its clipEnd.
int nextClipId();
/// clipBegin for the rectangle (0, 0, size) in node space.
void clipBegin(const Element* owner, int id, Extent size, DrawList& out, const Affine2& world);
void clipEnd(const Element* owner, int id, DrawList& out, const Affine2& world);

}  // namespace ge::ui_paint
