#pragma once
// The result screens over a plain stage: the real asset pack, an in-memory store, the
// recording sound port, the fixed wall clock, a fresh host bridge, and the map scene (4)
// recorded instead of built.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/app_manager.h"
#include "app/cloud_load_ui.h"
#include "app/popup_window.h"
#include "audio/audio_manager.h"
#include "engine/core/wall_clock.h"
#include "engine/sound/recording_sound.h"
#include "engine/store/key_store.h"
#include "engine/testkit/harness.h"
#include "engine/ui/layout_root.h"
#include "engine/ui/text_widgets.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"

class ResultsFixture : public ::testing::Test {
public:
    static constexpr long kNow = 1700000000;

    void SetUp() override {
        harness = std::make_unique<ge::Harness>(
            std::vector<std::string>{HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR});
        ge::KeyStore::installShared(ge::KeyStore::inMemory());
        ge::SoundPort::install(std::make_unique<ge::RecordingSound>());
        ge::WallClock::setFixed(kNow);
        PlatformManager::deleteInstance();
        data = DataManager::createInstance();
        CloudLoadUI::registerScene(4, [this](const SceneArgs&) -> ge::Stage* {
            ++mapBuilt;
            return nullptr;  // the map is not built here
        });
    }
    void TearDown() override {
        CloudLoadUI::registerScene(4, nullptr);
        ge::App::get().reset();
        harness.reset();
        PlatformManager::deleteInstance();
        AppManager::getInstance()->appEnd();
        AppManager::deleteInstance();
        ge::SoundPort::install(nullptr);
        ge::KeyStore::installShared(nullptr);
        ge::WallClock::useReal();
    }

    /// Adds `window` to the running stage at `z` and returns it.
    template <class W>
    W* show(W* window, int z = 120) {
        harness->stage()->addChild(window, z);
        return window;
    }

    static ge::Element* find(const PopupWindow* w, const std::string& name) {
        return w->layoutRoot() ? w->layoutRoot()->findDeep(name) : nullptr;
    }
    static std::string labelText(const ge::Element* e) {
        if (auto* d = dynamic_cast<const ge::DigitText*>(e)) return d->text();
        if (auto* f = dynamic_cast<const ge::FontText*>(e)) return f->text();
        if (auto* p = dynamic_cast<const ge::PlainText*>(e)) return p->text();
        return "<no label>";
    }
    void tap(const ge::Element* e) {
        ASSERT_NE(e, nullptr);
        harness->tap(e->toWorld({e->size().w / 2, e->size().h / 2}));
    }

    static const std::vector<std::string>& calls() { return PlatformManager::GetInstance()->calls(); }
    static int callCount(const std::string& line) {
        return static_cast<int>(std::count(calls().begin(), calls().end(), line));
    }

    /// The curtain on the stage, when a switch was started.
    CloudLoadUI* curtain() const {
        ge::Stage* s = ge::App::get().runningStage();
        return s ? s->childByTagAs<CloudLoadUI>(CloudLoadUI::kTag) : nullptr;
    }

    std::unique_ptr<ge::Harness> harness;
    DataManager* data = nullptr;
    int mapBuilt = 0;
};
