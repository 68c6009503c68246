#pragma once
// The loading pipeline of the title screen: reads the tables, builds the frame
// animations, loads the armature files one after another in the background, starts the
// sound system and the title music.
//
// Its state lives here, not in the screen, so it runs to its end even when the player
// presses start before it is done; it reports to the loading screen while one exists.

#include <functional>

#include "data/csv_parser.h"
#include "engine/core/shared.h"

class LoadUI;

class LoadPipeline {
public:
    /// The number of finished armature loads at which the map is warmed up.
    static constexpr int kMapWarmUpAt = 25;

    static LoadPipeline& get();

    /// Starts the pipeline (once per process); `screen` hears its progress.
    void start(LoadUI* screen);
    /// The screen that hears the progress now (null when there is none).
    void attach(LoadUI* screen);

    bool isRunning() const { return m_running; }
    bool isFinished() const { return m_finished; }
    int finishedLoads() const { return m_finishedLoads; }
    int armatureTotal() const { return m_armatureTotal; }
    int cursor() const { return m_cursor; }
    /// How far loading has come, 0 to 1: the frame animations built and the armatures
    /// loaded, out of all of them; 1 once finished, 0 before the tables are read.
    float progress() const;

    /// How the map is warmed up at the 25th finished load (set by the map's code); the
    /// default does nothing.
    using WarmUp = std::function<void(LoadUI*)>;
    static void setMapWarmUp(WarmUp warmUp);

    /// Does the whole pipeline's work at once, without a screen: the tables, the frame
    /// animations, every armature, the sprite sheets, the level index and the sound
    /// system. For starting straight into a level (the desktop's --level, tools).
    void loadAllNow();

    /// Back to the state of a new process (tests).
    void reset();

private:
    void readTables();
    void loadSheetsAndSound();
    void loading();
    void buildFrameAnimations();
    void onArmatureLoaded();
    void finish();
    void nextFrame(std::function<void()> step);

    CsvTable m_animations;
    CsvTable m_armatures;
    int m_cursor = 0;
    int m_armatureTotal = 0;
    int m_finishedLoads = 0;
    bool m_running = false;
    bool m_finished = false;
    ge::Weak<LoadUI> m_screen;
    int m_generation = 0;  // drops callbacks of a pipeline that was reset
    int m_stepSerial = 0;
};
