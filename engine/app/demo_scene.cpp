/*
 * Builds a ready-made stage of looping tiles, a title and a tap counter, which exercises drawing,
 * actions and input together. Tile placement and timing come from the tile's index, with no random
 * numbers, so equal arguments and an equal visible size give the same starting layout. Nothing
 * moves here: the actions and hooks only run once the stage is handed to App and ticked.
 */
#include "engine/app/demo_scene.h"

#include <cstdlib>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/graph/labels.h"
#include "engine/graph/picture.h"
#include "engine/input/input.h"
#include "engine/motion/action.h"
#include "engine/render/draw_list.h"

namespace ge {

namespace {
class Patch : public Element {
public:
    explicit Patch(Rgb8 c) {
        setColour(c);
        setSize({40, 40});
        setAnchor({0.5f, 0.5f});
    }
    void draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const override {
        DrawCommand c;
        c.kind = DrawCommand::Kind::fill;
        c.source = this;
        c.transform = world;
        c.rect = {0, 0, size().w, size().h};
        // Takes the colour and opacity passed in, not the patch's own, and carries the opacity as
        // alpha.
        c.colour = {colour.r, colour.g, colour.b, opacity};
        out.push(std::move(c));
    }
};
}  // namespace

Stage* makeDemoStage(int sprites, const std::string& picture) {
    Stage* stage = Stage::create();
    Extent vis = App::get().visibleSize();
    stage->addChild(ColourLayer::create({40, 24, 64, 255}), -10);

    static const Rgb8 palette[] = {{70, 140, 255}, {80, 220, 110}, {240, 70, 70}, {250, 220, 60}, {190, 90, 240}};
    for (int i = 0; i < sprites; ++i) {
        Element* tile = nullptr;
        if (!picture.empty()) {
            Picture* p = Picture::fromFile(picture);
            p->setColour(palette[i % 5]);
            tile = p;
        } else {
            tile = make<Patch>(palette[i % 5]);
        }
        // With a visible width of 720 the modulus is 640, so tile 13 gets x = 40 + 689 % 640 = 89.
        float x = 40.0f + static_cast<float>((i * 53) % static_cast<int>(vis.w - 80));
        float y = 200.0f + static_cast<float>((i * 97) % 900);
        tile->setPosition(x, y);
        stage->addChild(tile, i % 3);
        // Tile 3 gets d = 0.8, so its loop lasts 3 * 0.8 + 0.4 = 2.8 s. The two moves cancel out,
        // so a tile does not drift.
        double d = 0.5 + (i % 7) * 0.1;
        tile->runAction(repeatForever(sequence({moveBy(d, {30, 0}), rotateBy(d, 90), moveBy(d, {-30, 0}),
                                                scaleTo(0.2, 1.2f), scaleTo(0.2, 1.0f)})));
    }

    auto* title = TextLabel::create("Hexbrew engine", 48);
    title->setPosition(vis.w / 2, vis.h - 100);
    stage->addChild(title, 10);

    auto* taps = TextLabel::create("taps: 0", 32);
    taps->setPosition(vis.w / 2, 100);
    stage->addChild(taps, 10);
    auto* hook = TouchHook::create();
    hook->swallow = true;
    // On the heap because the hook outlives this call; copies of the closure share the one count.
    auto count = std::make_shared<int>(0);
    hook->onBegan = [](const Touch&) { return true; };
    hook->onEnded = [taps, count](const Touch&) {
        ++*count;
        taps->setText(format("taps: %d", *count));
    };
    taps->addTouchHook(hook);
    auto* keys = KeyHook::create();
    keys->onReleased = [](KeyCode k) {
        if (k == KeyCode::back) App::get().requestQuit();
    };
    stage->addKeyHook(keys);
    return stage;
}

}  // namespace ge
