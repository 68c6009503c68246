#pragma once
// Stage: the root of what is on screen. Layers: full-screen containers.

#include "engine/graph/element.h"

namespace ge {

class Stage : public Element {
public:
    Stage();
    static Stage* create();
};

/// A full-screen container of the visible size. Its position places its bottom-left
/// corner; it scales and turns about its centre.
class Layer : public Element {
public:
    Layer();
    static Layer* create();
};

/// A full-screen rectangle of one colour; fully transparent ones draw nothing and serve
/// as containers. Its own opacity does not pass to its children.
class ColourLayer : public Layer {
public:
    ColourLayer() = default;
    explicit ColourLayer(Rgba8 c);
    static ColourLayer* create(Rgba8 c = {0, 0, 0, 0});
    /// Re-initialises colour and opacity.
    void setFill(Rgba8 c);
    void draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const override;
};

}  // namespace ge
