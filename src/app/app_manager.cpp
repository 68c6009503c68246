#include "app/app_manager.h"

#include "app/load_ui.h"
#include "app/scene_manager.h"
#include "audio/audio_manager.h"
#include "data/level_headers.h"
#include "game/game_ui.h"
#include "ui/map_ui.h"
#include "engine/graph/stage.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "progress/ud_manager.h"

namespace {
AppManager* g_instance = nullptr;
}

AppManager* AppManager::getInstance() {
    if (!g_instance) g_instance = new AppManager();
    return g_instance;
}

void AppManager::deleteInstance() {
    if (g_instance) ge::App::get().setListener(nullptr);
    delete g_instance;
    g_instance = nullptr;
}

int AppManager::phoneModeFor(float aspect) {
    if (aspect < 0.5625f) return 2;
    if (aspect <= 0.625f) return 0;
    return 1;
}

bool AppManager::onCreate() { return onCreate({}); }

bool AppManager::onCreate(const std::function<ge::Stage*()>& firstScene) {
    ge::App& app = ge::App::get();
    // The desktop program has already made its window of 622 × 1280 at zoom 0.6 at 60
    // frames per second, and set that frame size; on a device the view exists already.
    m_designWidth = 720.0f;
    m_designHeight = 1280.0f;
    appStart();
    fitScreen();
    app.setListener(this);
    ge::Stage* first = firstScene ? firstScene() : nullptr;
    app.runStage(first ? first : LoadUI::scene());
    PlatformManager::GetInstance()->closeBanner();
    return true;
}

void AppManager::fitScreen() {
    ge::App& app = ge::App::get();
    if (m_designWidth <= 0 || m_designHeight <= 0) {
        m_designWidth = 720.0f;
        m_designHeight = 1280.0f;
    }
    ge::Extent frame = app.frameSize();
    float aspect = frame.h > 0 ? frame.w / frame.h : 0.5625f;
    phoneMode = phoneModeFor(aspect);
    app.setDesignResolution({m_designWidth, m_designHeight},
                            phoneMode == 1 ? ge::FitPolicy::exactFit : ge::FitPolicy::fixedHeight);
}

void AppManager::appStart() {
    UDManager::getInstance();
    DataManager::getInstance();
    LevelHeaders::createInstance();
    // The curtain builds the map (4) and the level (7) by identifier; registering here,
    // not from static initialisers, keeps them in a program linked from the static library.
    MapUI::registerScene();
    GameUI::registerScene();
}

void AppManager::appEnd() {
    DataManager::deleteInstance();
    UDManager::deleteInstance();
    LevelHeaders::deleteInstance();
    AudioManager::deleteInstance();
    PlatformManager::deleteInstance();
    SceneManager::deleteInstance();
}

void AppManager::onBackground() {
    AudioManager::GetInstance()->pauseMusic();
    PlatformManager::GetInstance()->enterBackground();
}

void AppManager::onForeground() {
    AudioManager::GetInstance()->resumeMusic();
    PlatformManager::GetInstance()->enterForeground();
}

void AppManager::onShutdown() { appEnd(); }
