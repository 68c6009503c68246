/*
 * Builds pictures for widgets and writes their draw commands and clip markers. drawStretched adds
 * a scale to the transform and hands over to drawAs, which collects a painter's commands and
 * changes their source before passing them on.
 */
#include "engine/ui/ui_paint.h"

namespace ge::ui_paint {

Shared<Picture> picture(const std::string& name, PictureSource source) {
    Shared<Picture> p(Picture::create());
    if (name.empty()) return p;
    if (source == PictureSource::frame)
        p->setFrame(name);
    else
        p->setFile(name);
    return p;
}

void drawAs(const Element& painter, const Element* owner, DrawList& out, const Affine2& world,
            std::uint8_t opacity, Rgb8 colour) {
    // A private list keeps the painter's commands apart from those already in out, so only its own
    // get a new source, in unchanged order.
    DrawList mine;
    painter.draw(mine, world, opacity, colour);
    for (DrawCommand c : mine.commands()) {
        c.source = owner;
        out.push(std::move(c));
    }
}

void drawStretched(const Picture* pic, Extent size, const Element* owner, DrawList& out,
                   const Affine2& world, std::uint8_t opacity, Rgb8 colour) {
    if (!pic || pic->isEmpty()) return;
    Extent own = pic->size();
    if (own.w <= 0 || own.h <= 0) return;
    // A picture 50 wide on a widget 200 wide gets an x scale of 4; the size test above keeps the
    // divisor from being zero.
    Affine2 stretch{size.w / own.w, 0, 0, size.h / own.h, 0, 0};
    drawAs(*pic, owner, out, world * stretch, opacity, colour);
}

int nextClipId() {
    // Kept clear of small ids that hand-made clipping nodes may use.
    static int next = 0x10000;
    // Incremented before use, so the first id is 0x10001.
    return ++next;
}

void clipBegin(const Element* owner, int id, Extent size, DrawList& out, const Affine2& world) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::clipBegin;
    c.source = owner;
    c.transform = world;
    c.rect = {0, 0, size.w, size.h};
    c.clipId = id;
    c.inverted = false;
    out.push(std::move(c));
}

void clipEnd(const Element* owner, int id, DrawList& out, const Affine2& world) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::clipEnd;
    c.source = owner;
    c.transform = world;
    c.clipId = id;
    out.push(std::move(c));
}

}  // namespace ge::ui_paint
