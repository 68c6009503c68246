#pragma once
// LoadUI: the title and loading screen.

#include "engine/graph/stage.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_root.h"
#include "engine/ui/progress_bar.h"

class LoadUI : public ge::Layer {
public:
    LoadUI();
    static LoadUI* create();
    /// A new scene holding one loading screen.
    static ge::Stage* scene();

    /// The pipeline has finished: "loadAni" stops, "outAni" plays, then the idle animation.
    void loadingFinished();
    /// The idle bob of the title witch.
    void startIdle();

    ge::LayoutRoot* layoutRoot() const { return m_layout; }
    ge::Widget* startButton() const { return m_startBtn; }
    /// Every frame: the loading bar shows how far the pipeline has come.
    void update(float dt) override;
    int tickCount() const { return m_tickCount; }

    static constexpr const char* kTickKey = "LoadUI.tick";

private:
    void oneSecondTick(float dt);
    void onStart(ge::Widget* sender, ge::TouchPhase phase);

    std::string m_layoutPath;
    ge::Shared<ge::LayoutRoot> m_layout;
    ge::Widget* m_startBtn = nullptr;
    ge::ProgressBar* m_loadBar = nullptr;
    int m_tickCount = 0;
};
