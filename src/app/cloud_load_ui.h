#pragma once
// CloudLoadUI: the cloud curtain every full-screen switch goes through.
//
// The curtain closes over the old screen ("outAni"); 0.8 s after loadScene the progress
// is saved, the target screen is built and replaces the running scene; the new screen
// adds a fresh curtain that opens ("inAni") and removes itself. While it exists the
// curtain swallows every touch, so no second switch can start under it.

#include <functional>

#include "engine/graph/stage.h"
#include "engine/ui/layout_root.h"

/// The arguments a scene switch carries to the level screen.
struct SceneArgs {
    int level = 0;
    int value = 0;
    bool flag1 = false;
    bool flag2 = false;
    bool flag3 = false;
};

class CloudLoadUI : public ge::ColourLayer {
public:
    static constexpr int kTag = 20000;
    static constexpr int kZOrder = 20000;
    static constexpr const char* kLayout = "UI/CloudLoadUI_Min.json";
    /// Seconds from loadScene to the switch.
    static constexpr double kSwitchDelay = 0.8;

    CloudLoadUI();
    static CloudLoadUI* create();

    /// The curtain already on `screen` (tag 20000 of this class), or a new one added to it.
    static CloudLoadUI* onScreen(ge::Element* screen);

    /// Stores the target and starts closing.
    void loadScene(int sceneId, int level = 0, int value = 0, bool flag1 = false,
                   bool flag2 = false, bool flag3 = false);
    void onOut();
    void onOutCallback();
    /// Opens the curtain after `seconds`; until then it stands closed ("inAni" at its start).
    void delayOnIn(float seconds);
    void onIn();
    void onInCallback();

    bool isDone() const { return m_done; }
    int sceneId() const { return m_sceneId; }

    /// Screens register how they are built: 2 loading screen, 4 map, 7 level. An
    /// identifier without a builder builds nothing and the switch is not performed.
    using Builder = std::function<ge::Stage*(const SceneArgs&)>;
    static void registerScene(int sceneId, Builder builder);
    static ge::Stage* buildScene(int sceneId, const SceneArgs& args);

private:
    int m_sceneId = 0;
    SceneArgs m_args;
    ge::Shared<ge::LayoutRoot> m_layout;
    bool m_done = false;
};
