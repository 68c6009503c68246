#pragma once
// Backend-neutral drawing commands. Elements emit them in drawing order; a renderer
// (the SDL one on the desktop, or a test) consumes them. Coordinates are world
// (design) coordinates, y up.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/colour.h"
#include "engine/core/geometry.h"

namespace ge {

class Element;

struct DrawCommand {
    enum class Kind {
        image,      // a rectangle of a picture file, mapped through `transform`
        fill,       // a solid rectangle (`rect` in node space) mapped through `transform`
        disc,       // a solid disc: centre `rect.x, rect.y`, radius `rect.w`, node space
        text,       // plain text, drawn by the backend's font
        clipBegin,  // start of a clipped group (see engine/graph/clipping.h)
        clipEnd,
    };
    Kind kind = Kind::image;
    const Element* source = nullptr;
    Affine2 transform;       // node space -> world
    std::string texture;     // picture file (image) or font file (text)
    Rect src;                // source rectangle in the picture, pixels, origin top-left
    Rect rect;               // destination rectangle in node space
    bool rotated = false;    // source stored turned by 90 degrees in its sheet
    Rgba8 colour;            // tint and opacity
    std::string text;        // text commands
    float fontSize = 0;
    int clipId = 0;          // pairs clipBegin with clipEnd
    bool inverted = false;   // clip: draw everywhere except the stencil
    bool discStencil = false;  // clipBegin: the stencil is the disc (centre rect.x, rect.y,
                               // radius rect.w), not the rectangle; inverted ones always are
};

class DrawList {
public:
    void push(DrawCommand c) { commands_.push_back(std::move(c)); }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    void clear() { commands_.clear(); }
    std::size_t size() const { return commands_.size(); }

private:
    std::vector<DrawCommand> commands_;
};

/// Walks the tree in drawing order (negative-z children, the element, the rest),
/// skipping hidden subtrees, and collects every element's drawing.
void collectDrawing(const Element* root, DrawList& out);

}  // namespace ge
