/*
 * Builds a real GameBox2d against a fake host, so tests can drive falls and read back what the
 * game asked for. SetUp installs the stores and the sound port, then creates the host, and last
 * the box that is given a raw pointer to that host; TearDown releases the box before the host. A
 * test puts bubbles in with drop(), advances with frame() or runUntilEmpty(), and then inspects
 * the score, deaths, labels and contacts the host collected. Catching, stepping and the engine
 * tick happen in that fixed order within a frame, so a contact made in one step can lead to a
 * catch in the next frame at the earliest.
 */
#pragma once
// A blank engine on the fixed clock with the asset pack and the recording sound port,
// a fake level screen for GameBox2d, and a frame driver in the level screen's order.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/graph/emitter.h"
#include "engine/rig/rig_library.h"
#include "engine/sound/recording_sound.h"
#include "engine/store/key_store.h"
#include "engine/testkit/harness.h"
#include "game/pots/game_box2d.h"
#include "progress/data_manager.h"
#include "progress/ud_manager.h"

/// The level screen as GameBox2d sees it, recording what it is asked to do.
class FakePotsHost : public PotsHost {
  public:
    // Holds a shared reference, so a test can still read the node's tag or parent after it has
    // left the scene.
    struct Death {
        ge::Shared<ge::Element> node;
        bool animated = false;
    };
    // Plain pointers, meant for comparing identity; they keep neither node alive. batHits is the
    // value passed in with the call.
    struct BatContact {
        ge::Element* bat = nullptr;
        ge::Element* bubble = nullptr;
        int batHits = 0;
    };

    // Builds the part of the scene the box looks up by name or by pot index. The panel starts at
    // (150, 100), the position the counter tests measure its rise from, and the double panel
    // starts hidden. Each pot gets a mouth node at its design position and a score anchor at the
    // same x but at y 200.
    FakePotsHost() {
        layer = ge::Element::create();
        before = ge::Element::create();
        after = ge::Element::create();
        layer->addChild(after, 2);
        layer->addChild(before, 4);
        ge::Element* panel = ge::Element::create();
        panel->setSize({300, 80});
        panel->setPosition(150, 100);
        before->addChild(panel, 0, "Panel_drop_score");
        ge::Element* hotPanel = ge::Element::create();
        hotPanel->setVisible(false);
        before->addChild(hotPanel, 0, "Panel_drop_score_double");
        for (int i = 0; i < GameBox2d::kPotCount; ++i) {
            ge::Element* mouth = ge::Element::create();
            mouth->setPosition(GameBox2d::kPotMouths[i]);
            after->addChild(mouth, 20);
            mouths.emplace_back(mouth);
            ge::Element* anchor = ge::Element::create();
            anchor->setPosition(GameBox2d::kPotMouths[i].x, 200);
            after->addChild(anchor, 20);
            anchors.emplace_back(anchor);
        }
    }

    void addScore(int points) override {
        if (points > 0) score += points;
    }
    bool doubleScore() const override { return hot; }
    void setDoubleScore(bool on) override { hot = on; }
    std::vector<int>& collect_vt() override { return collected; }
    ge::Element* potsLayer() override { return layer; }
    ge::Element* potBefore() override { return before; }
    ge::Element* potAfter() override { return after; }
    // at() throws on a pot index outside the list instead of reading past its end.
    ge::Element* potMouthNode(int pot) override { return mouths.at(pot); }
    ge::Element* potScoreNode(int pot) override { return anchors.at(pot); }
    std::vector<ge::Shared<ge::FontLabel>>& dropScore_vt() override { return labels; }
    std::vector<ge::Shared<ge::Rig>>& water_bw_vt() override { return beams; }
    // Grows only pool 0 (score labels) and pool 4 (beams); any other number adds nothing. Both
    // lists start empty, so their sizes tell a test how often the box had to ask for more.
    void addPoolItem(int pool) override {
        if (pool == 0) {
            ge::FontLabel* label = ge::FontLabel::create("UI/Num/win_label.fnt");
            label->setAnchor({0.5f, 0});
            label->setScale(0);
            labels.emplace_back(label);
        } else if (pool == 4) {
            beams.emplace_back(ge::Rig::create("guangxiantexiao"));
        }
    }
    void play_wall_sound(int kind) override { wallSounds.push_back(kind); }
    int playingFrames() const override { return frames; }
    // Moves the bubble into the level layer without a visible jump. The world position must be
    // read while the old parent is still attached, then turned into the layer's coordinates; the
    // local reference keeps the node alive between the two parents.
    void ball_down(ge::Element* bubble) override {
        downs.emplace_back(bubble);
        ge::Shared<ge::Element> keep = bubble;
        const ge::Pt2 world = bubble->parent() ? bubble->parent()->toWorld(bubble->position())
                                               : bubble->position();
        if (bubble->parent()) bubble->removeFromParent(false);
        bubble->setPosition(layer->toLocal(world));
        bubble->setVisible(true);
        layer->addChild(bubble, 2);
    }
    // The death is recorded before the node is removed, so the record's reference outlives the one
    // the parent held.
    void fallenDie(ge::Element* bubble, bool animated) override {
        deaths.push_back({bubble, animated});
        bubble->removeFromParent();
    }
    void batHit(ge::Element* bat, ge::Element* bubble, int batHits) override {
        batContacts.push_back({bat, bubble, batHits});
    }
    void queueBanner(int tag) override { banners.push_back(tag); }

    int score = 0;
    bool hot = false;
    // Above the twenty frames during which the splash sound is held back, so tests that don't set
    // it are past that limit.
    int frames = 100;
    // One counter for each colour, indexed by bubble type 0 to 4.
    std::vector<int> collected = std::vector<int>(5, 0);
    ge::Shared<ge::Element> layer, before, after;
    std::vector<ge::Shared<ge::Element>> mouths, anchors;
    std::vector<ge::Shared<ge::FontLabel>> labels;
    std::vector<ge::Shared<ge::Rig>> beams;
    std::vector<int> wallSounds;
    std::vector<ge::Shared<ge::Element>> downs;
    std::vector<Death> deaths;
    std::vector<BatContact> batContacts;
    std::vector<int> banners;
};

class PhysicsTest : public ::testing::Test {
  protected:
    static constexpr float kW = 720, kH = 1280;

    // Also called by hand inside tests, after TearDown, to give each case of a table a fresh world
    // and a zero score.
    void SetUp() override {
        harness = std::make_unique<ge::Harness>(
            std::vector<std::string>{HEXBREW_GENERATED_ASSET_DIR, HEXBREW_ASSET_DIR});
        ge::RigLibrary::get().clear();
        ge::KeyStore::installShared(ge::KeyStore::inMemory());
        auto port = std::make_unique<ge::RecordingSound>();
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        sound = port.get();
        ge::SoundPort::install(std::move(port));
        UDManager::createInstance();
        DataManager::createInstance();
        // Fixes the random sequence, so the push a dropped bubble gets is the same on each run.
        srand48(7);
        host = std::make_unique<FakePotsHost>();
        harness->stage()->addChild(host->layer);
        box = GameBox2d::create(host.get(), {kW, kH});
        host->layer->addChild(box);
        box->init_world();
        box->init_pat();
    }

    void TearDown() override {
        box = nullptr;
        host.reset();
        harness.reset();
        ge::RigLibrary::get().clear();
        AudioManager::deleteInstance();
        DataManager::deleteInstance();
        UDManager::deleteInstance();
        ge::SoundPort::install(nullptr);
        ge::KeyStore::installShared(nullptr);
    }

    /// One frame of the level screen: catch check, then the step while bodies fall,
    /// then the engine's tick (actions, animations).
    void frame() {
        // Runs before the step, so it judges the contacts left by the previous frame: a third
        // contact made in this step is caught in the next frame.
        box->check_drop_into();
        if (box->hasFallingBodies()) box->updateBoxSprite(1.0f / 60);
        harness->tick();
    }

    /// A bubble already in the level layer at p, falling from now on.
    ge::Shared<ge::Element> drop(ge::Pt2 p, int type = 2) {
        // The returned reference keeps the node usable after the bubble has been caught and
        // removed.
        ge::Shared<ge::Element> node = ge::Element::create();
        node->setPosition(p);
        host->layer->addChild(node, 2);
        EXPECT_NE(box->ball_simple_dowm(node, type), nullptr);
        return node;
    }

    /// Frames until nothing falls; the number run, or -1 after `max`.
    int runUntilEmpty(int max = 600) {
        // Returns 0 at once when nothing is falling. The default of 600 steps at 1/60 is ten
        // seconds of falling.
        for (int n = 0; n < max; ++n) {
            if (!box->hasFallingBodies()) return n;
            frame();
        }
        return -1;
    }

    /// The score label shown on a pot (null when none).
    ge::FontLabel* potLabel(int pot) {
        // When no child has that name the cast gets null and passes null on.
        return dynamic_cast<ge::FontLabel*>(host->anchors[pot]->childByName("Bat_score"));
    }

    int namedChildren(ge::Element* parent, const std::string& name) {
        int n = 0;
        for (const auto& c : parent->children()) n += c->name() == name ? 1 : 0;
        return n;
    }

    std::unique_ptr<ge::Harness> harness;
    ge::RecordingSound* sound = nullptr;
    std::unique_ptr<FakePotsHost> host;
    ge::Shared<GameBox2d> box;
};
