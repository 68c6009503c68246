/*
 * Resolves a file path or a registered frame name into a texture, a source rectangle and a
 * destination rectangle, which draw() copies into a single image command. The setters do all the
 * lookups, so drawing needs none. A setter that fails empties the picture but keeps the name it
 * was asked for. The flipbook action at the end works through setFrame(), choosing the frame from
 * the time fraction that its interval base passes to update().
 */
#include "engine/graph/picture.h"

#include "engine/core/log.h"
#include "engine/gfx/image_info.h"
#include "engine/motion/action.h"
#include "engine/render/draw_list.h"

namespace ge {

Picture::Picture() { setAnchor({0.5f, 0.5f}); }

Picture* Picture::create() { return make<Picture>(); }

Picture* Picture::fromFile(const std::string& file) {
    Picture* p = make<Picture>();
    p->setFile(file);
    return p;
}

Picture* Picture::fromFrame(const std::string& frame) {
    Picture* p = make<Picture>();
    p->setFrame(frame);
    return p;
}

Picture* Picture::fromName(const std::string& name) {
    Picture* p = make<Picture>();
    p->setByName(name);
    return p;
}

void Picture::clearPicture() {
    pictureName_.clear();
    texture_.clear();
    src_ = dest_ = {};
    isFrame_ = rotated_ = false;
    setSize({0, 0});
}

bool Picture::setFile(const std::string& file) {
    Extent e = ImageInfo::size(file);
    if (e.w <= 0 || e.h <= 0) {
        clearPicture();
        // Stored after clearPicture(), which wipes the name, so pictureName() still tells what was
        // asked for while isEmpty() is true.
        pictureName_ = file;
        return false;
    }
    pictureName_ = file;
    texture_ = file;
    isFrame_ = false;
    rotated_ = false;
    src_ = {0, 0, e.w, e.h};
    dest_ = {0, 0, e.w, e.h};
    setSize(e);
    return true;
}

bool Picture::setFrame(const std::string& frame) {
    const Frame* f = FrameRegistry::get().find(frame);
    if (!f) {
        GE_WARN_ONCE("frame:" + frame, "frame \"%s\" is not registered", frame.c_str());
        clearPicture();
        pictureName_ = frame;
        return false;
    }
    pictureName_ = frame;
    texture_ = f->texture;
    isFrame_ = true;
    rotated_ = f->rotated;
    src_ = f->rect;
    // A rotated frame lies on its side in the sheet, so its upright width is the height of the
    // sheet rectangle.
    float w = f->rotated ? f->rect.h : f->rect.w;
    float h = f->rotated ? f->rect.w : f->rect.h;
    // Centres the trimmed piece in the original size, then shifts it by the offset: a 60x40 piece
    // of a 100x80 original with offset (5, -3) lands at (25, 17).
    dest_ = {(f->original.w - w) / 2 + f->offset.x, (f->original.h - h) / 2 + f->offset.y, w, h};
    setSize(f->original);
    return true;
}

bool Picture::setByName(const std::string& name) {
    if (FrameRegistry::get().find(name)) return setFrame(name);
    return setFile(name);
}

void Picture::draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const {
    if (texture_.empty() || opacity == 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::image;
    c.source = this;
    c.transform = world;
    c.texture = texture_;
    c.src = src_;
    c.rect = dest_;
    c.rotated = rotated_;
    c.colour = {colour.r, colour.g, colour.b, opacity};
    out.push(std::move(c));
}

namespace {
class Animate final : public IntervalAction {
public:
    // The base is initialised before book_, so the duration is read before the book is moved from.
    explicit Animate(Flipbook book) : IntervalAction(book.duration()), book_(std::move(book)) {}
    Action* clone() const override { return make<Animate>(book_); }
    void update(float t) override {
        auto* pic = dynamic_cast<Picture*>(target_);
        if (!pic || book_.frames.empty()) return;
        std::size_t n = book_.frames.size();
        // Splits the run into equal slices: with 4 frames t = 0.6 gives 2.4, so index 2, and t = 1
        // gives 4, which is brought back to 3.
        std::size_t i = static_cast<std::size_t>(t * static_cast<float>(n));
        if (i >= n) i = n - 1;
        if (i != shown_) {
            shown_ = i;
            // An unregistered frame is skipped because setFrame() would empty the picture; the
            // previous frame stays up instead.
            if (FrameRegistry::get().find(book_.frames[i])) pic->setFrame(book_.frames[i]);
        }
    }
    void onStart() override {
        IntervalAction::onStart();
        // Matches no index, so the first update of every run sets its frame, also when a repeat
        // restarts the action.
        shown_ = static_cast<std::size_t>(-1);
    }

private:
    Flipbook book_;
    std::size_t shown_ = static_cast<std::size_t>(-1);
};
}  // namespace

Action* animate(const Flipbook& book) { return make<Animate>(book); }

Action* animate(const std::string& name) {
    const Flipbook* b = FlipbookLibrary::get().find(name);
    if (!b) {
        GE_WARN_ONCE("flipbook:" + name, "flipbook \"%s\" is not in the library", name.c_str());
        return make<Animate>(Flipbook{{}, 0});
    }
    return make<Animate>(*b);
}

}  // namespace ge
