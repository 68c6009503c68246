/*
 * Shows the title while the shared LoadPipeline works, and leads on to the map. The constructor
 * wires the layout, keys and one-second tick, then either starts the pipeline, joins one still
 * running or goes straight to the finished state. loadingFinished leads through "outAni" to the
 * idle animation, while update polls the pipeline for the bar. Pressing start ends the tick and
 * hands over to a cloud curtain, whether or not loading is complete.
 */
#include "app/load_ui.h"

#include "app/app_manager.h"
#include "app/back_key.h"
#include "app/cloud_load_ui.h"
#include "app/load_pipeline.h"
#include "app/popup_window.h"
#include "app/scene_manager.h"
#include "audio/audio_manager.h"
#include "engine/input/input.h"
#include "engine/motion/action.h"
#include "engine/ui/layout.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "progress/ud_manager.h"

namespace {
constexpr int kTapSound = 33;
constexpr float kOnlineFirstStep = 300.0f;
constexpr int kOnlineSaveEvery = 600;

// Constructing this global registers the builder before main runs, so scene 2 can be built without
// other code naming this class.
struct RegisterLoadScene {
    RegisterLoadScene() {
        CloudLoadUI::registerScene(2, [](const SceneArgs&) { return LoadUI::scene(); });
    }
} g_register;
}  // namespace

LoadUI::LoadUI() {
    DataManager* data = DataManager::getInstance();
    m_layoutPath = AppManager::getInstance()->getPhoneMode() == 2 ? "UI/LoadUI_Min.json" : "UI/LoadUI.json";
    m_layout = ge::Layout::load(m_layoutPath);
    // No position fix-up for this one; only the fit to the screen's width.
    SceneManager::fitToScreen(m_layout);
    addChild(m_layout, 2);
    setName("LoadUI");
    data->setStartAction(true);

    auto* keys = ge::KeyHook::create();
    keys->onReleased = [](ge::KeyCode code) {
        if (code == ge::KeyCode::back && !back_key::toWindows())
            PlatformManager::GetInstance()->ExitGame();
    };
    addKeyHook(keys);

    m_startBtn = dynamic_cast<ge::Widget*>(m_layout->findDeep("StartBtn"));
    if (m_startBtn) {
        m_startBtn->setTouchEnabled(true);
        m_startBtn->setTouchCallback([this](ge::Widget* w, ge::TouchPhase p) { onStart(w, p); });
    }
    if (ge::Element* load = m_layout->findDeep("load")) load->setVisible(false);
    m_loadBar = dynamic_cast<ge::ProgressBar*>(m_layout->findDeep("loadBar"));

    // -1 marks a reward item that was not set yet; later visits skip this block and keep the
    // stored times.
    if (data->GetRewardItem() == -1) {
        auto batch = UDManager::batch();  // the first start's online-reward defaults: one write
        data->SetRewardItem(1);
        data->setRewardItemTime(kOnlineFirstStep);
        data->setItemTime(kOnlineFirstStep);
        data->setOnlineTime(kOnlineFirstStep);
    }

    schedule(kTickKey, [this](float dt) { oneSecondTick(dt); }, 1.0f);
    scheduleUpdate();

    LoadPipeline& pipeline = LoadPipeline::get();
    // This flag is set when loading begins, not when it ends, so isRunning has to tell the two
    // cases apart.
    if (data->isDataLoaded()) {
        pipeline.attach(this);
        if (pipeline.isRunning()) {
            m_layout->playAnimation("loadAni");  // still loading from an earlier visit
        } else {
            loadingFinished();
        }
    } else {
        // Set before the start, so a title screen created during loading attaches to the pipeline
        // instead of starting it again.
        data->setDataLoaded(true);
        pipeline.start(this);
        m_layout->playAnimation("loadAni");
        PlatformManager::GetInstance()->StatisticsPaymentAmount();
        PlatformManager::GetInstance()->StatisticsLevelUser(data->getLevelLock());
    }
}

LoadUI* LoadUI::create() { return ge::make<LoadUI>(); }

ge::Stage* LoadUI::scene() {
    ge::Stage* stage = ge::Stage::create();
    stage->addChild(create());
    return stage;
}

void LoadUI::update(float) {
    if (m_loadBar) m_loadBar->setPercent(100.0f * LoadPipeline::get().progress());
}

// Reached from the pipeline's finish, or directly from the constructor when the data was loaded
// earlier.
void LoadUI::loadingFinished() {
    m_layout->stopAnimation("loadAni");
    m_layout->playAnimation("outAni", [w = ge::Weak<LoadUI>(this)] {
        if (LoadUI* ui = w.get()) ui->startIdle();
    });
}

void LoadUI::startIdle() {
    ge::Element* panel = m_layout->childByName("CenterPanel");
    ge::Element* girl = panel ? panel->childByName("girl") : nullptr;
    // A layout without the panel or the figure has no idle animation, which is not an error.
    if (!girl) return;
    // Moves 15 units up and down, half a second each way.
    girl->runAction(ge::repeatForever(
        ge::sequence({ge::moveTo(0.5, {477, 890}), ge::moveTo(0.5, {477, 875})})));
}

void LoadUI::oneSecondTick(float dt) {
    DataManager* data = DataManager::getInstance();
    if (data->getItemTime() > 0) {
        // Falls by exactly 1 per tick, while the two clocks below use the measured time.
        data->setItemTime(data->getItemTime() - 1.0f);
        // Ticks count only while time remains, and the copy is made on the 601st; a countdown from
        // 300 reaches zero before that.
        if (++m_tickCount > kOnlineSaveEvery) {
            m_tickCount = 0;
            data->setOnlineTime(data->getItemTime());
        }
    }
    data->countDown(dt);
    data->setFreeTime(data->getFreeTime() + dt);
}

void LoadUI::onStart(ge::Widget* sender, ge::TouchPhase phase) {
    if (phase == ge::TouchPhase::began) {
        AudioManager::GetInstance()->playSoundByTag(kTapSound, false);
        return;
    }
    // Moving or cancelling the touch does not start the game.
    if (phase != ge::TouchPhase::ended) return;
    // Stops the clocks at once, since this screen stays alive for the 0.8 s the curtain needs.
    unschedule(kTickKey);
    // The button stays disabled, so a second tap cannot restart the switch.
    sender->setEnabled(false);
    CloudLoadUI::onScreen(this)->loadScene(4, 0, 0, false, false, false);
}
