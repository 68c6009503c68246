// The level map: buttons from the table, stars and locks, level taps, the hearts refill
// and the gold label on the map's schedules, the online timer and the back key.

#include <fstream>
#include <sstream>

#include "audio/audio_manager.h"
#include "engine/graph/picture.h"
#include "engine/ui/text_widgets.h"
#include "ui/lock_magic_level_ui.h"
#include "ui/ui_fixture.h"
#include "ui/unlock_magic_level_ui.h"

namespace {

using MapScreen = UiFixture;

// One line of the table: the position within a page and the number of the page, in the table's own
// units before the map adds its offsets.
struct Row {
    int x, y, page;
};

// Rows of the shipped "LevelMapData.csv", read independently of the game's reader.
std::vector<Row> mapRows() {
    // A file that cannot be opened yields no rows, which the caller's check for at least 300 turns
    // into a clear failure.
    std::ifstream in(std::string(HEXBREW_ASSET_DIR) + "/LevelMapData.csv");
    std::vector<Row> rows;
    std::string line;
    for (int n = 0; std::getline(in, line); ++n) {
        // The first two lines are headings and would make std::stoi throw.
        if (n < 2) continue;
        std::stringstream s(line);
        std::string f[4];
        // Reads the first four fields. Field 0 is read just to step over it, and anything after
        // the fourth is ignored.
        for (auto& v : f) std::getline(s, v, ',');
        rows.push_back({std::stoi(f[1]), std::stoi(f[2]), std::stoi(f[3])});
    }
    return rows;
}

// Reads a label of either text class. Null or another kind of element gives "?", so a missing
// label shows up as a failed comparison and not as a crash.
std::string text(const ge::Element* e) {
    if (auto* d = dynamic_cast<const ge::DigitText*>(e)) return d->text();
    if (auto* f = dynamic_cast<const ge::FontText*>(e)) return f->text();
    return "?";
}

// Counts direct children only; elements deeper in the tree are not seen. The comparison adds 1 or
// 0.
int countNamed(const ge::Element* parent, const std::string& name) {
    int n = 0;
    for (const auto& c : parent->children()) n += c->name() == name;
    return n;
}

// Runs once with a fresh save and once with four passed levels, whose 3 + 1 + 0 + 2 stars must
// appear as six star elements. The level with 0 stars checks that a passed level may show none.
TEST_F(MapScreen, BuildsOneButtonPerLevelAtItsTablePositionWithStarsAndLocks) {
    const std::vector<Row> rows = mapRows();
    ASSERT_GE(rows.size(), 300u);
    struct Case {
        int unlocked;
        std::vector<std::pair<int, int>> stars;  // (level, stars) of passed levels
    };
    for (const Case& c : {Case{1, {}}, Case{5, {{1, 3}, {2, 1}, {3, 0}, {4, 2}}}}) {
        SCOPED_TRACE(c.unlocked);
        data->setLevelLock(c.unlocked);
        data->setShowMapLevel(c.unlocked);
        int expectedStars = 0;
        for (auto [level, n] : c.stars) {
            data->setLevelStar(level, n);
            expectedStars += n;
        }
        MapUI* map = openMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->tag(), 1010);
        // The map stands on the bottom buttons' height of ground, so that the first
        // levels scroll clear of them.
        ge::Element* bottom = map->findDeep("BottomPanel");
        ASSERT_NE(bottom, nullptr);
        const float margin = bottom->size().h;
        for (int level = 1; level <= 300; ++level) {
            ge::Button* b = map->levelButton(level);
            ASSERT_NE(b, nullptr) << level;
            // Levels count from 1 and rows from 0, so level 1 is row 0.
            const Row& r = rows[static_cast<std::size_t>(level - 1)];
            // The table measures y down the page while the map's y grows upward, hence the
            // subtraction. A row with y 200 on page 2 stands at 2 * 1280 - 200 + 100 = 2460 above
            // the margin.
            EXPECT_EQ(b->position(),
                      (ge::Pt2{static_cast<float>(r.x + 40),
                               margin + static_cast<float>(r.page * 1280 - r.y + 100)}))
                << level;
            // The name counts from 0 but the tag below is the level plus 10, so level 1 is LEVEL_0
            // with tag 11.
            EXPECT_EQ(b->name(), "LEVEL_" + std::to_string(level - 1));
            auto* number = dynamic_cast<ge::DigitText*>(b->childByName("levelNumber"));
            ASSERT_NE(number, nullptr)
                << "every button shows its number, locked ones too: " << level;
            EXPECT_EQ(number->text(), std::to_string(level));
            // Three states are told apart: below the unlocked level a button is passed, at it the
            // button is current, and above it the button is locked, without touch or a mode icon.
            if (level <= c.unlocked) {
                EXPECT_TRUE(b->isTouchEnabled()) << level;
                EXPECT_EQ(b->tag(), level + 10);
                EXPECT_EQ(b->normalPicture(), level < c.unlocked ? "UI/MapUI/levelUnlockBtn.png" : "UI/MapUI/curLevelBtn.png");
                EXPECT_NE(b->childByName("modeIcon"), nullptr);
            } else {
                EXPECT_FALSE(b->isTouchEnabled()) << level;
                EXPECT_EQ(b->normalPicture(), "UI/MapUI/levelLockBtn.png");
                EXPECT_EQ(b->childByName("modeIcon"), nullptr);
            }
        }
        ge::Element* content = map->scrollView()->innerContainer();
        // Stars are children of the scrolled content and not of their buttons, so one count over
        // that container covers all levels.
        EXPECT_EQ(countNamed(content, "star"), expectedStars);
        EXPECT_EQ(map->starsShown(), expectedStars);
        EXPECT_EQ(countNamed(content, "armatureGuanKai"), 1);
        ge::Element* marker = content->childByTag(MapUI::kMarkerTag);
        ASSERT_NE(marker, nullptr);
        EXPECT_FLOAT_EQ(marker->x(), map->levelButton(c.unlocked)->x());
        EXPECT_EQ(map->pagesHeight(), 18 * 1280);
        // Drops this map before the next case changes the save under it.
        ge::App::get().reset();
    }
}

TEST_F(MapScreen, ModeIconsFollowTheUnlockShowsThenTheLevelHeaders) {
    data->setLevelLock(36);
    data->setShowMapLevel(36);
    MapUI* map = openMap();
    // Gives "none" when the icon is missing or is not a picture. The button itself must exist, as
    // it is used without a check.
    auto icon = [&](int level) {
        auto* p = dynamic_cast<ge::Picture*>(map->levelButton(level)->childByName("modeIcon"));
        return p ? p->pictureName() : std::string("none");
    };
    const char* byMode[] = {"Map/classic.png", "Map/save.png", "Map/wheel.png", "Map/hit.png"};
    EXPECT_EQ(icon(35), "Map/magicschool.png");
    // getMode() counts levels from 0, hence the minus one, and its result indexes byMode, so the
    // order of that array has to match the mode numbers.
    for (int level : {1, 2, 5, 8, 10, 15, 25, 36}) {
        EXPECT_EQ(icon(level), byMode[LevelHeaders::getMode(level - 1)]) << level;
    }
    // Level 2 is read again with the save set back to it. As a passed level it showed its mode
    // icon above; as the current level it shows the icon of what it unlocks.
    ge::App::get().reset();
    data->setLevelLock(2);
    data->setShowMapLevel(2);
    map = openMap();
    EXPECT_EQ(icon(2), "UI/MapUI/levelIcon(4).png");  // the rainbow is shown while it is new
}

TEST_F(MapScreen, OpensWithTheCurrentLevelClearOfTheBarsOnEveryShape) {
    // The map scrolls to the current level; near either end of the map it cannot centre
    // it, and the level must still stand clear of the bottom buttons and the top bar. The
    // pages cover the screen from edge to edge.
    for (ge::Extent frame : {ge::Extent{576, 1280}, ge::Extent{622, 1280}, ge::Extent{1080, 1920},
                             ge::Extent{800, 1280}}) {
        for (int unlocked : {1, 2, 3, 150, 299, 300}) {
            SCOPED_TRACE(testing::Message()
                         << frame.w << " x " << frame.h << ", level " << unlocked);
            // The old map goes first, then the frame and the fit are changed, and only then is a
            // new map built, so that its layout is made for the new shape.
            ge::App::get().reset();
            ge::App::get().setFrameSize(frame);
            AppManager::getInstance()->fitScreen();
            data->setLevelLock(unlocked);
            data->setShowMapLevel(unlocked);
            MapUI* map = openReadyMap();
            ASSERT_NE(map, nullptr);
            const float width = ge::App::get().visibleSize().w;
            int pages = 0;
            for (const auto& part : map->scrollView()->innerContainer()->children()) {
                auto* page = dynamic_cast<const ge::Picture*>(part.get());
                // Keeps just the background pages; buttons, stars and the marker are children of
                // the same container. The count of 18 below guards against a filter that matches
                // nothing.
                if (!page || page->pictureName().rfind("Map/map(", 0) != 0) continue;
                ++pages;
                const ge::Rect box = page->worldBoundingBox();
                // The margin of 0.01 allows for float rounding in the scaled boxes.
                EXPECT_LE(box.x, 0.01f) << page->pictureName();
                EXPECT_GE(box.x + box.w, width - 0.01f) << page->pictureName();
            }
            EXPECT_EQ(pages, 18);
            const ge::Rect bottom = map->findDeep("BottomPanel")->worldBoundingBox();
            const ge::Rect top = map->findDeep("TopPanel")->worldBoundingBox();
            ge::Button* current = map->levelButton(unlocked);
            ASSERT_NE(current, nullptr);
            const ge::Element* number = current->childByName("levelNumber");
            ASSERT_NE(number, nullptr);
            // The number has a box of its own and is checked as well as its button. The cast gives
            // both entries one pointer type, which the braced list needs.
            for (const ge::Element* e : {static_cast<const ge::Element*>(current), number}) {
                const ge::Rect box = e->worldBoundingBox();
                // World y grows upward, so box.y is the lower edge: it must be at or above the top
                // of the bottom panel, and the upper edge at or below the start of the top panel.
                EXPECT_GE(box.y, bottom.y + bottom.h) << e->name();
                EXPECT_LE(box.y + box.h, top.y) << e->name();
                EXPECT_GE(box.x, 0) << e->name();
                EXPECT_LE(box.x + box.w, ge::App::get().visibleSize().w) << e->name();
            }
        }
    }
}

TEST_F(MapScreen, OpensWithMusicAndACurtainAndIsReadyAfterATenthOfASecond) {
    MapUI* map = openMap();
    EXPECT_EQ(AudioManager::GetInstance()->getCurrentMusic(), 3);
    EXPECT_NE(map->childByTag(CloudLoadUI::kTag), nullptr);
    EXPECT_FALSE(map->isReady());
    harness->releaseKey(ge::KeyCode::back);
    EXPECT_EQ(callsStartingWith("ExitGame"), 0);  // not ready yet
    harness->seconds(0.1);
    EXPECT_TRUE(map->isReady());
    // A count of exactly 1 shows that the key released before the map was ready was dropped, not
    // kept for later.
    harness->releaseKey(ge::KeyCode::back);
    EXPECT_EQ(callsStartingWith("ExitGame"), 1);
    harness->seconds(1.5);
    EXPECT_EQ(map->childByTag(CloudLoadUI::kTag), nullptr);  // the curtain opened and went
    EXPECT_EQ(data->getDailyRewardTime(), kNow);                // the first day was set up
}

// The lock on the potions decides which of the two dialog classes opens; the node name tells them
// apart.
TEST_F(MapScreen, TapsOpenTheStartDialogOnlyForStartableLevels) {
    struct Case {
        bool magicLocked;
        const char* dialog;
    };
    for (Case c : {Case{true, LockMagicLevelUI::kNodeName}, Case{false, UnlockMagicLevelUI::kNodeName}}) {
        SCOPED_TRACE(c.dialog);
        data->setLevelLock(5);
        data->setShowMapLevel(5);
        data->setLockMagic(c.magicLocked);
        MapUI* map = openReadyMap();
        // Brings the button on screen, since tap() touches a world position. Without it, no dialog
        // could simply mean that the touch missed.
        map->scrollToLevel(6);
        tap(map->levelButton(6));  // locked
        EXPECT_EQ(map->childByTag(MapUI::kStartDialogTag), nullptr);
        tap(map->levelButton(3));  // passed
        ge::Element* dialog = map->childByTag(MapUI::kStartDialogTag);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->name(), c.dialog);
        EXPECT_EQ(dynamic_cast<LevelStartDialog*>(dialog)->level(), 3);
        map->Show_StartLevelByLevel(4);  // a second one is not opened over it
        EXPECT_EQ(dynamic_cast<LevelStartDialog*>(map->childByTag(MapUI::kStartDialogTag))->level(), 3);
        ge::App::get().reset();
    }
}

// A heart takes 1800 s and 10 hearts are full. With 1000 s already gone, 800 s remain, which the
// labels show as 13 and 20.
TEST_F(MapScreen, HeartsRefillOnTheMapScheduleWithTheClock) {
    data->setLife(8);
    data->setStartGame(true);
    data->setLastTime(kNow - 1000);  // 800 s until the next heart
    MapUI* map = openMap();
    ge::Element* root = map->layoutRoot();
    harness->tick(2);
    EXPECT_EQ(text(root->findDeep("Life_Min")), "13");
    EXPECT_EQ(text(root->findDeep("Life_Sec")), "20");
    EXPECT_EQ(text(root->findDeep("LifeNum")), "8");
    EXPECT_FALSE(root->findDeep("Full")->isVisible());

    // Exactly the remaining time passes, so one heart arrives and the countdown starts again at a
    // full 30:00.
    ge::WallClock::advance(800);
    harness->tick(2);
    EXPECT_EQ(data->getLife(), 9);
    EXPECT_EQ(text(root->findDeep("LifeNum")), "9");
    EXPECT_EQ(text(root->findDeep("Life_Min")), "30");
    EXPECT_EQ(text(root->findDeep("Life_Sec")), "00");

    ge::WallClock::advance(1800);
    harness->tick(2);
    EXPECT_EQ(data->getLife(), 10);
    EXPECT_TRUE(root->findDeep("Full")->isVisible());
    EXPECT_FALSE(root->findDeep("Life_Min")->isVisible());
    // The anchor moves on by whole refills and not to the time of the check: kNow - 1000 + 2 *
    // 1800 = kNow + 2600.
    EXPECT_EQ(map->runningAnchor(), kNow + 2600);
}

// The step is a tenth of the difference: (2000 - 1000) / 10 = 100. One run finds it without
// touching the label, and the following runs add it.
TEST_F(MapScreen, GoldLabelCountsUpInTenthsAndFollowsSpendingAtOnce) {
    data->setGold(1000);
    MapUI* map = openMap();
    ge::Element* label = map->layoutRoot()->findDeep("GoldNum");
    EXPECT_EQ(text(label), "1000");
    data->setGold(2000);
    harness->seconds(0.2);  // the step is found: 100
    EXPECT_EQ(map->goldStep(), 100);
    EXPECT_EQ(text(label), "1000");
    harness->seconds(0.2);
    EXPECT_EQ(text(label), "1100");
    // Nine more additions lead from 1100 to 2000, and the time left over lets the step go back to
    // -1, its value at rest.
    harness->seconds(2.0);
    EXPECT_EQ(text(label), "2000");
    EXPECT_EQ(map->goldStep(), -1);

    data->setGold(2005);  // less than ten more still arrives: the step is 1
    // Six spans of 0.2 s: one to find the step and five to add 1 each.
    harness->seconds(1.2);
    EXPECT_EQ(text(label), "2005");
    data->setGold(5);  // spent
    // A smaller amount is not counted down; the label takes it over within one run.
    harness->seconds(0.2);
    EXPECT_EQ(text(label), "5");
}

TEST_F(MapScreen, OnlineTimerCountsDownAndShowsMinutesAndSeconds) {
    data->setItemTime(125.5f);
    MapUI* map = openMap();
    harness->tick(2);  // one run of the 0.02 s update
    ge::Element* label = map->layoutRoot()->findDeep("OnlineTime");
    EXPECT_TRUE(label->isVisible());
    // 125.5 s less one update is still 2 whole minutes and 5 whole seconds, each padded to two
    // digits.
    EXPECT_EQ(text(label), "02:,05");
    // The map writes the time left back to the saved data, so the countdown is not just a matter
    // of the label.
    EXPECT_LT(data->getItemTime(), 125.5f);
}

}  // namespace

namespace {

TEST_F(MapScreen, TheLoadingPipelineWarmsTheMapOnceAndDropsIt) {
    // The scene has to be registered before onCreate() starts the loading, so that the pipeline
    // can find the map to warm.
    MapUI::registerScene();
    ge::App::get().setFrameSize({1080, 1920});
    AppManager::getInstance()->onCreate();
    // The limit turns a pipeline that never finishes into a failure instead of an endless run.
    ASSERT_TRUE(ge::App::get().runUntil([] { return LoadPipeline::get().isFinished(); }, 2000));
    EXPECT_EQ(DataManager::getInstance()->getDailyRewardTime(), kNow);  // the map's new-day rule ran
    auto* screen = ge::App::get().runningStage()->childByName("LoadUI");
    ASSERT_NE(screen, nullptr);
    // The loading screen is still the running stage, and the map built for warming must no longer
    // hang under it.
    EXPECT_EQ(screen->childByTag(MapUI::kTag), nullptr);
    // Each warning collected by the harness becomes a failure of its own, so one run lists them
    // all.
    for (const std::string& w : harness->warnings()) ADD_FAILURE() << w;
}

}  // namespace
