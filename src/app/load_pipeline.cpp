/*
 * Loads the game's data as a chain of small steps, so that frames can be drawn in between. start
 * queues readTables, which queues loading for the next frame and the sheets and sound for 0.1 s
 * later. loading builds all frame animations on its first pass, then requests one armature; each
 * completed load queues the next pass until finish. One cursor runs through both tables,
 * animations first. Queued callbacks carry the generation they were made in and are ignored once
 * it has changed. loadAllNow does the same work in one blocking call.
 */
#include "app/load_pipeline.h"

#include <algorithm>
#include <cstdlib>

#include "app/load_ui.h"
#include "audio/audio_manager.h"
#include "data/level_headers.h"
#include "engine/gfx/frames.h"
#include "engine/rig/rig_library.h"
#include "engine/time/scheduler.h"
#include "progress/data_manager.h"

namespace {
// Kept outside the pipeline object, so reset, which assigns a fresh object, does not lose the
// registered hook.
LoadPipeline::WarmUp& warmUpHook() {
    static LoadPipeline::WarmUp hook;
    return hook;
}

// Sprite sheets added 0.1 s after the tables are read, each with its picture.
const char* const kSheets[] = {
    "Anis/SJDBXX/SJDBXX1",
    "Anis/JJXJL/JJXJL1",
    "Anis/win/UI_CGCG1",
    "Ani2018/MFQ_Effect/MFQ_Effect1",
    "Ani2018/MFQ_Effect/MFQ_Effect2",
    "Ani2018/MFQ_Effect/MFQ_Effect3",
    "Ani2018/MFQ_Effect/MFQ_Effect4",
    "Particle/Win/UI_XJ_Effect0",
    "Bubble/GameBubble",
};

// A short row gives empty text for its absent columns instead of reading past the end.
std::string column(const CsvRow& row, std::size_t i) { return i < row.size() ? row[i].second : std::string(); }
}  // namespace

LoadPipeline& LoadPipeline::get() {
    static LoadPipeline p;
    return p;
}

void LoadPipeline::setMapWarmUp(WarmUp warmUp) { warmUpHook() = std::move(warmUp); }

void LoadPipeline::reset() {
    // The raised generation makes callbacks still queued from the old run fail their check; the
    // serial carries on so that new steps do not reuse the names of old ones still waiting.
    int generation = m_generation + 1;
    int serial = m_stepSerial;
    *this = LoadPipeline();
    m_generation = generation;
    m_stepSerial = serial;
}

void LoadPipeline::attach(LoadUI* screen) { m_screen = screen; }

float LoadPipeline::progress() const {
    if (m_finished) return 1.0f;
    const int animations = static_cast<int>(m_animations.size());
    const int total = animations + m_armatureTotal;
    if (total <= 0) return 0.0f;
    // The cursor also moves on through the armature rows, so it is capped here. With 10
    // animations, 30 armatures, the cursor at 15 and 4 loads finished, the result is (10 + 4) / 40
    // = 0.35.
    const int built = std::min(m_cursor, animations);
    return static_cast<float>(built + m_finishedLoads) / static_cast<float>(total);
}

void LoadPipeline::nextFrame(std::function<void()> step) {
    int gen = m_generation;
    // A global one-shot: it does not die with the screen.
    ge::Scheduler::get().schedule(nullptr, "LoadPipeline.step." + std::to_string(++m_stepSerial),
                                  [this, gen, step = std::move(step)](float) {
                                      if (gen == m_generation) step();
                                  },
                                  0, 0, 0);
}

void LoadPipeline::start(LoadUI* screen) {
    // A second call changes nothing, not even the screen; a later screen has to use attach.
    if (m_running || m_finished) return;
    m_running = true;
    m_screen = screen;
    nextFrame([this] { readTables(); });
}

void LoadPipeline::readTables() {
    DataManager* data = DataManager::getInstance();
    data->ReadButtonList();
    data->ReadArmatureList();
    data->getLevelLock();  // the highest unlocked level is now in memory
    m_animations = CsvParser::getInstance()->parserCsvFile("animation.csv");
    m_armatures = LevelCsvParser::getInstance()->parserCsvFile("aniData.csv");
    m_cursor = 0;
    m_armatureTotal = static_cast<int>(m_armatures.size());
    m_finishedLoads = 0;

    int gen = m_generation;
    ge::Scheduler::get().schedule(nullptr, "LoadPipeline.sheets", [this, gen](float) {
        if (gen == m_generation) loadSheetsAndSound();
    }, 0, 0, 0.1f);
    nextFrame([this] { loading(); });
}

void LoadPipeline::loadAllNow() {
    if (m_finished) return;
    ++m_generation;  // drops the steps of a pipeline that was running
    readTables();
    ++m_generation;  // readTables queued its own next steps: not wanted here
    loadSheetsAndSound();
    buildFrameAnimations();
    for (const CsvRow& row : m_armatures) {
        ge::RigLibrary::get().load(column(row, 0), column(row, 1), column(row, 2));
        AudioManager::GetInstance()->initSound();
        ++m_finishedLoads;
        ++m_cursor;
    }
    m_running = false;
    m_finished = true;
    // Marks the data as loaded, so a title screen opened later joins the finished pipeline instead
    // of starting it.
    DataManager::getInstance()->setDataLoaded(true);
}

void LoadPipeline::loadSheetsAndSound() {
    for (const char* stem : kSheets) {
        std::string s = stem;
        ge::FrameRegistry::get().addSheet(s + ".plist", s + ".png");
    }
    LevelHeaders::readJson();
    AudioManager::GetInstance()->init();
    AudioManager::GetInstance()->playMusicByID(3);
}

void LoadPipeline::buildFrameAnimations() {
    int animationRows = static_cast<int>(m_animations.size());
    // Continues from the shared cursor, so later calls from loading find it past the last
    // animation row and skip the loop.
    while (m_cursor < animationRows) {
        const CsvRow& row = m_animations[static_cast<std::size_t>(m_cursor)];
        std::string prefix = column(row, 0);
        std::string sheet = column(row, 1);
        std::string name = column(row, 2);
        float delay = static_cast<float>(std::atof(column(row, 3).c_str()));
        int count = std::atoi(column(row, 4).c_str());
        if (!sheet.empty() && !ge::FrameRegistry::get().hasSheet(sheet)) ge::FrameRegistry::get().addSheet(sheet);
        ge::Flipbook book;
        // A missing, unreadable or non-positive delay falls back to 0.1.
        book.delay = delay > 0 ? delay : 0.1f;
        // Frame numbers start at 0: prefix "a_" with count 3 gives a_0.png, a_1.png and a_2.png.
        // At most 1000 frames are taken, and a count of zero or less leaves the book empty.
        for (int i = 0; i < count && i < 1000; ++i) book.frames.push_back(prefix + std::to_string(i) + ".png");
        if (!name.empty()) ge::FlipbookLibrary::get().add(name, std::move(book));
        ++m_cursor;
    }
}

void LoadPipeline::loading() {
    buildFrameAnimations();
    int animationRows = static_cast<int>(m_animations.size());
    // With 10 animation rows and the cursor at 12, this is armature row 2.
    int armatureIndex = m_cursor - animationRows;
    if (armatureIndex >= m_armatureTotal) return;  // nothing to load: "loadAni" keeps playing
    const CsvRow& row = m_armatures[static_cast<std::size_t>(armatureIndex)];
    ++m_cursor;
    int gen = m_generation;
    // The success flag is ignored: a load that reports failure still counts, so one bad file does
    // not stop the chain.
    ge::RigLibrary::get().loadAsync(column(row, 0), column(row, 1), column(row, 2), [this, gen](bool) {
        if (gen == m_generation) onArmatureLoaded();
    });
}

void LoadPipeline::onArmatureLoaded() {
    AudioManager::GetInstance()->initSound();
    ++m_finishedLoads;
    // Testing for equality runs the warm-up once per run; with fewer than 25 armatures it does not
    // run.
    if (m_finishedLoads == kMapWarmUpAt) {
        // Only while the loading screen is still there to host the warm-up.
        if (LoadUI* screen = m_screen.get(); screen && warmUpHook()) warmUpHook()(screen);
    }
    // Queued rather than called directly, so a load that completes at once cannot nest deeper with
    // each armature.
    nextFrame([this] {
        if (m_finishedLoads < m_armatureTotal) {
            loading();
        } else {
            finish();
        }
    });
}

void LoadPipeline::finish() {
    m_running = false;
    m_finished = true;
    // The screen may be gone by now. The flags set above let the next one see that loading is
    // over.
    if (LoadUI* screen = m_screen.get()) screen->loadingFinished();
}
