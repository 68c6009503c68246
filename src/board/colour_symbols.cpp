/*
 * Turns a colour code into a picture file and puts that picture over a bubble in one of two ways.
 * The drawing path emits one image command and leaves the element tree alone, while the attaching
 * path hangs a lasting child on a picture. Both take the symbol's width from the same placement
 * helper, so they agree for equal picture sizes.
 */
#include "board/colour_symbols.h"

#include <array>

#include "board/bubble_codes.h"
#include "engine/gfx/image_info.h"
#include "engine/graph/picture.h"
#include "engine/render/draw_list.h"

namespace {

/// By colour code: blue drop, green leaf, red heart, yellow star, violet moon.
constexpr std::array<const char*, kColourCount> kSymbols{
    {"UI/ColourSymbols/drop_blue.png", "UI/ColourSymbols/leaf_green.png",
     "UI/ColourSymbols/heart_red.png", "UI/ColourSymbols/star_yellow.png",
     "UI/ColourSymbols/moon_violet.png"}};

constexpr const char* kChildName = "colourSymbol";

/// The symbol's rectangle on a picture of `size` (y up): kShare of its width, centred,
/// or kCornerShare of it about the point at 28 % across and 72 % up.
ge::Rect placeOn(ge::Extent size, ge::Extent art, bool corner = false) {
    // For a 100 by 100 picture and square art, the centred rectangle is 50 wide at (25, 25); the
    // corner one is 36 wide at (10, 54).
    const float w = size.w * (corner ? ColourSymbols::kCornerShare : ColourSymbols::kShare);
    const float h = art.w > 0 ? w * art.h / art.w : w;
    if (corner) return {size.w * 0.28f - w / 2, size.h * 0.72f - h / 2, w, h};
    return {(size.w - w) / 2, (size.h - h) / 2, w, h};
}

}  // namespace

const char* ColourSymbols::pictureOf(int code) {
    // The check must come before the cast, since a negative code would become a huge index.
    return isColourCode(code) ? kSymbols[static_cast<std::size_t>(code)] : nullptr;
}

void ColourSymbols::draw(ge::DrawList& out, const ge::Element* source, int code, ge::Extent size,
                         const ge::Affine2& world, std::uint8_t opacity, bool corner) {
    const char* file = pictureOf(code);
    if (file == nullptr || opacity == 0 || size.w <= 0 || size.h <= 0) return;
    const ge::Extent art = ge::ImageInfo::size(file);
    if (art.w <= 0 || art.h <= 0) return;
    ge::DrawCommand c;
    c.kind = ge::DrawCommand::Kind::image;
    c.source = source;
    c.transform = world;
    c.texture = file;
    c.src = {0, 0, art.w, art.h};
    c.rect = placeOn(size, art, corner);
    c.colour = {255, 255, 255, opacity};
    out.push(std::move(c));
}

ge::Element* ColourSymbols::attach(ge::Element* picture, int code) {
    if (picture == nullptr) return nullptr;
    // Removal comes before the code is checked, so a code without a symbol still clears the old
    // one and repeated calls never stack two.
    picture->removeChildByName(kChildName);
    const char* file = pictureOf(code);
    if (file == nullptr) return nullptr;
    ge::Picture* symbol = ge::Picture::fromFile(file);
    const ge::Extent size = picture->size();
    const ge::Rect at = placeOn(size, symbol->size());
    // One factor scales both sides, which keeps the art's proportions: a target width of 50 on art
    // 200 wide gives 0.25.
    if (symbol->size().w > 0) symbol->setScale(at.w / symbol->size().w);
    symbol->setPosition(size.w / 2, size.h / 2);
    picture->addChild(symbol, 10, kChildName);
    return symbol;
}
