#pragma once
// Picture: an element showing a picture file or a sprite-sheet frame. Its content size
// is the picture's size (a frame's original size); an empty or missing picture has size
// (0, 0) and draws nothing. Anchor (0.5, 0.5).

#include <string>

#include "engine/graph/element.h"
#include "engine/gfx/frames.h"

namespace ge {

class Action;

class Picture : public Element {
public:
    Picture();
    /// An empty picture (no image, size 0).
    static Picture* create();
    static Picture* fromFile(const std::string& file);
    static Picture* fromFrame(const std::string& frame);
    /// A registered frame of that name if there is one, else the file.
    static Picture* fromName(const std::string& name);

    /// Shows a picture file; false (and an empty picture) when it is missing.
    bool setFile(const std::string& file);
    /// Shows a registered frame; false (and an empty picture) when it is unknown.
    bool setFrame(const std::string& frame);
    bool setByName(const std::string& name);
    void clearPicture();

    /// The frame or file shown ("" when empty).
    const std::string& pictureName() const { return pictureName_; }
    bool isFrame() const { return isFrame_; }
    const std::string& texture() const { return texture_; }
    const Rect& sourceRect() const { return src_; }
    bool isEmpty() const { return texture_.empty(); }

    void draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const override;

private:
    std::string pictureName_;
    std::string texture_;
    Rect src_;
    Rect dest_;  // where the (trimmed) source lands in node space
    bool isFrame_ = false;
    bool rotated_ = false;
};

/// Plays a flipbook from the library on a Picture: each frame for the book's delay, once,
/// keeping the last frame. An unknown book is a zero-length action.
Action* animate(const std::string& flipbook);
Action* animate(const Flipbook& book);

}  // namespace ge
