#pragma once
// AppManager: start and end of the game, the screen class and the application events.

#include <functional>

#include "engine/app/app.h"

class AppManager : public ge::AppListener {
public:
    static AppManager* getInstance();
    static void deleteInstance();

    /// The app finished launching: fixes the design resolution and the screen class,
    /// creates the singletons and runs the loading screen. Returns true.
    bool onCreate();
    /// The same start, but running the stage `firstScene` makes instead of the loading
    /// screen (the desktop's direct level start).
    bool onCreate(const std::function<ge::Stage*()>& firstScene);
    /// Reads the visible size of the view (the engine's frame size), chooses the screen
    /// class from its aspect and applies the design resolution with that class's fit.
    void fitScreen();
    /// Creates UDManager, DataManager and LevelHeaders, in that order.
    void appStart();
    /// Deletes DataManager (which saves first), UDManager, LevelHeaders, AudioManager,
    /// PlatformManager and SceneManager, in that order.
    void appEnd();

    /// 0, 1 or 2 from the screen's aspect (0 before onCreate).
    int getPhoneMode() const { return phoneMode; }
    /// The screen class of a width ÷ height aspect.
    static int phoneModeFor(float aspect);

    float designWidth() const { return m_designWidth; }
    float designHeight() const { return m_designHeight; }

    // Application events forwarded by the engine.
    void onBackground() override;
    void onForeground() override;
    void onShutdown() override;

private:
    AppManager() = default;
    float m_designWidth = 0;
    float m_designHeight = 0;
    int phoneMode = 0;
};
