// The trace of a bot run: its records and keys, the board equation of every shot, the
// bonus run left out, and the same trace for the same seed.

#include <map>
#include <set>
#include <string>

#include "board_equation.h"
#include "bot_fixture.h"

namespace {

using json = nlohmann::ordered_json;

bool isCell(const json& c) {
    return c.is_array() && c.size() == 2 && c[0].is_number_integer() && c[1].is_number_integer();
}

bool isCellList(const json& list) {
    if (!list.is_array()) return false;
    for (const json& c : list)
        if (!isCell(c)) return false;
    return true;
}

bool isBoard(const json& board) {
    if (!board.is_array()) return false;
    for (const json& e : board) {
        if (!e.is_array() || e.size() != 4) return false;
        for (const json& v : e)
            if (!v.is_number_integer()) return false;
        if (e[2] == 49) return false;  // the ceiling row is left out
    }
    return true;
}

std::vector<std::string> keysOf(const json& record) {
    std::vector<std::string> keys;
    for (auto it = record.begin(); it != record.end(); ++it) keys.push_back(it.key());
    return keys;
}

using board_equation::occupied;
using board_equation::predicted;

/// A level of `rows` generated rows, 40 shots in four colours, target: row 0 cleared.
constexpr int kGenerated = 30;

/// Where a record puts a cell's centre on the level screen: the offset plus the cell's
/// point in the bubble layer (cell size width / 11, row pitch one cell less 7; odd rows
/// half a cell right when bubbleposPY is 1, left when it is 0).
ge::Pt2 cellOnScreen(const json& start, const json& shot, int col, int row) {
    const float d = start["width"].get<float>() / 11.0f;
    float x = d * static_cast<float>(col);
    if (row % 2 != 0) x += start["bubbleposPY"] == 1 ? d * 0.5f : -d * 0.5f;
    const float y = d - (d - 7.0f) * static_cast<float>(row + 1) - 10.0f;
    return {shot["offset"][0].get<float>() + x, shot["offset"][1].get<float>() + y};
}

}  // namespace

using TraceTest = BotFixture;

TEST_F(TraceTest, RecordsAreJsonLinesWithTheDocumentedKeys) {
    const std::string text = play(1, 3);
    std::vector<json> r;
    ASSERT_NO_THROW(r = records(text));
    ASSERT_GE(r.size(), 3u);

    const std::vector<std::string> startKeys = {"record", "level", "mode",  "seed",        "colours", "target", "shots",
                                                "star1",  "star2", "star3", "bubbleposPY", "board",   "queue",
                                                "width",  "height", "launcher", "bosses", "animals",
                                                "magic",  "items"};
    const std::vector<std::string> shotKeys = {"record",  "shot",    "bubble",  "aim",   "touched",
                                               "settled", "popped",  "cleared", "dropped", "added",
                                               "moved",   "score",   "combo",   "shots_left", "board",
                                               "offset",  "wheel",   "boss_hits", "bosses_defeated",
                                               "animals_freed", "bats_released", "bats_hit", "booster"};
    const std::vector<std::string> resultKeys = {"record", "won", "score", "stars", "shots_fired", "frames"};

    const json& start = r.front();
    EXPECT_EQ(keysOf(start), startKeys);
    EXPECT_EQ(start["level"], 1);
    EXPECT_EQ(start["seed"], 3);
    EXPECT_TRUE(isBoard(start["board"]));
    EXPECT_FALSE(start["board"].empty());
    EXPECT_EQ(start["queue"].size(), start["shots"].get<std::size_t>());
    EXPECT_EQ(start["width"].get<float>(), ui->m_width);
    EXPECT_EQ(start["height"].get<float>(), ui->m_height);
    ASSERT_TRUE(start["launcher"].is_array() && start["launcher"].size() == 2);
    EXPECT_GT(start["launcher"][0].get<float>(), 0);
    EXPECT_LT(start["launcher"][0].get<float>(), ui->m_width);
    EXPECT_GT(start["launcher"][1].get<float>(), 0);
    EXPECT_LT(start["launcher"][1].get<float>(), ui->m_height);

    int number = 0;
    for (std::size_t i = 1; i + 1 < r.size(); ++i) {
        const json& s = r[i];
        SCOPED_TRACE("record " + std::to_string(i));
        ASSERT_EQ(keysOf(s), shotKeys);
        EXPECT_EQ(s["shot"], ++number);
        EXPECT_TRUE(s["bubble"].is_number_integer());
        ASSERT_TRUE(s["aim"].is_array() && s["aim"].size() == 2);
        EXPECT_GT(s["aim"][1].get<double>(), 0);
        EXPECT_TRUE(s["touched"].is_null() || isCell(s["touched"]));
        EXPECT_TRUE(s["settled"].is_null() || isCell(s["settled"]));
        for (const char* list : {"popped", "cleared", "dropped", "added"}) EXPECT_TRUE(isCellList(s[list])) << list;
        for (const json& m : s["moved"]) EXPECT_TRUE(m.size() == 2 && isCell(m[0]) && isCell(m[1]));
        EXPECT_TRUE(s["score"].is_number_integer() && s["combo"].is_number_integer());
        EXPECT_TRUE(s["shots_left"].is_number_integer());
        EXPECT_TRUE(isBoard(s["board"]));
        EXPECT_TRUE(s["offset"].is_array() && s["offset"].size() == 2);
    }

    const json& result = r.back();
    EXPECT_EQ(keysOf(result), resultKeys);
    EXPECT_TRUE(result["won"].is_boolean());
    EXPECT_EQ(result["shots_fired"], number);
    EXPECT_EQ(result["won"].get<bool>(), bot->won());
    EXPECT_EQ(result["score"], bot->score());
    EXPECT_GT(result["frames"].get<long>(), 0);
}

TEST_F(TraceTest, EveryShotChangesTheBoardByItsLists) {
    writeLevel(kGenerated, "0,40,4,11,1000,2000,3000,0,0", generatedBubbles(7));
    const std::vector<json> r = records(play(kGenerated, 11));
    ASSERT_GE(r.size(), 3u);
    json before = r.front()["board"];
    int pops = 0, drops = 0;
    for (std::size_t i = 1; i < r.size() && r[i]["record"] == "shot"; ++i) {
        const json& s = r[i];
        SCOPED_TRACE("shot " + std::to_string(s["shot"].get<int>()));
        EXPECT_EQ(predicted(before, s), occupied(s["board"]));
        pops += s["popped"].empty() ? 0 : 1;
        drops += s["dropped"].empty() ? 0 : 1;
        before = s["board"];
    }
    // The run exercised the lists it checks.
    EXPECT_GT(pops, 0);
    EXPECT_GT(drops, 0);
}

TEST_F(TraceTest, TheBonusRunIsNoShot) {
    writeLevel(kGenerated, "0,40,4,11,1000,2000,3000,0,0", generatedBubbles(3));
    const std::vector<json> r = records(play(kGenerated, 2));
    ASSERT_TRUE(bot->won());
    ASSERT_FALSE(ui->m_bonus_vt.empty()) << "the win left bubbles for the bonus run";
    int shots = 0;
    for (const json& x : r) shots += x["record"] == "shot" ? 1 : 0;
    EXPECT_EQ(shots, r.back()["shots_fired"].get<int>());
    EXPECT_EQ(shots, bot->shotsFired());
    // Every bubble of the queue was either a shot or a bonus bubble.
    EXPECT_EQ(static_cast<std::size_t>(shots) + ui->m_bonus_vt.size(), r.front()["queue"].size());
}

TEST_F(TraceTest, OneSeedGivesOneTrace) {
    const std::string first = play(4, 9);
    TearDown();
    SetUp();
    const std::string second = play(4, 9);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

/// Shots fired one by one through the touch path, as --shots fires them.
class ScriptedTraceTest : public BotFixture {
  protected:
    /// Waits until the level accepts a shot, then touches at the launcher plus 200 x
    /// `direction`; false when no shot left within `maxTicks`.
    bool fire(ge::Pt2 direction, int maxTicks = 3000) {
        if (!ge::App::get().runUntil([this] { return ui->acceptsShot(); }, maxTicks)) return false;
        const int before = static_cast<int>(ui->m_shoot_vt.size());
        const ge::Pt2 at = ui->toWorld(ui->launcherPoint() + direction.normalized() * 200.0f);
        ge::Input::get().injectTouch(0, ge::TouchPhase::began, at);
        ge::Input::get().injectTouch(0, ge::TouchPhase::ended, at);
        return ge::App::get().runUntil(
            [&] { return ui->m_shooting || static_cast<int>(ui->m_shoot_vt.size()) < before; }, 10);
    }
    std::vector<json> shotRecords() const {
        std::vector<json> out;
        for (const json& r : records(trace.str()))
            if (r["record"] == "shot") out.push_back(r);
        return out;
    }
};

TEST_F(ScriptedTraceTest, EachShotIsWrittenOnceItsEffectsAreOver) {
    // One colour. Row 0 is blue between two black bubbles; a black chain hangs from its
    // middle. The first shot pops row 0's blues and the chain falls into the pots, which
    // score for a second or more after the shot settled; the second settles quietly. The
    // level goes on (two black bubbles stay in row 0).
    std::string bubbles = "55,0,0,0,,,,,\n55,10,0,0,,,,,\n";
    for (int c = 1; c < 10; ++c) bubbles += "0," + std::to_string(c) + ",0,0,,,,,\n";
    for (int r = 1; r < 7; ++r) bubbles += "55,5," + std::to_string(r) + ",0,,,,,\n";
    writeLevel(kGenerated, "0,10,1,11,1000,2000,3000,0,0", bubbles);
    ASSERT_TRUE(start(kGenerated, 5));
    const std::vector<ge::Pt2> aims = {{-0.3f, 1}, {0.3f, 1}};
    for (std::size_t i = 0; i < aims.size(); ++i) {
        SCOPED_TRACE("shot " + std::to_string(i + 1));
        ASSERT_TRUE(fire(aims[i]));
        EXPECT_EQ(shotRecords().size(), i) << "written before the shot settled";
        ASSERT_TRUE(ge::App::get().runUntil([&] { return shotRecords().size() == i + 1; }, 1200))
            << "not written once the board was still";
        // Nothing changes after the record: it held every delayed effect.
        const json shot = shotRecords().back();
        for (int t = 0; t < 600; ++t) ge::App::get().tick();
        EXPECT_EQ(shot["board"], TraceRecorder::boardOf(*ui));
        EXPECT_EQ(shot["score"], ui->m_score);
        EXPECT_EQ(shotRecords().size(), i + 1);
    }
    const json first = shotRecords().front();
    EXPECT_EQ(first["popped"].size(), 10u) << first.dump();
    EXPECT_EQ(first["dropped"].size(), 6u) << first.dump();
    EXPECT_FALSE(ui->m_target_done);
}

TEST_F(ScriptedTraceTest, EveryRecordPlacesTheCellsWhereTheyStand) {
    // Deep enough for the view to scroll as the board shrinks.
    writeLevel(kGenerated, "0,40,4,11,1000,2000,3000,0,0", generatedBubbles(14));
    ASSERT_TRUE(start(kGenerated, 8));
    const json startRecord = records(trace.str()).front();
    const std::vector<ge::Pt2> aims = {{-0.5f, 1}, {0, 1}, {0.5f, 1}, {-0.2f, 1}, {0.2f, 1}};
    std::set<std::pair<float, float>> offsets;
    for (std::size_t i = 0; i < aims.size(); ++i) {
        ASSERT_TRUE(fire(aims[i]));
        ASSERT_TRUE(ge::App::get().runUntil([&] { return shotRecords().size() == i + 1; }, 1200));
        // The board is still; the landing's shakes (moves of single bubbles about their
        // cells, not changes of the board) end within a few frames.
        for (int t = 0; t < 30; ++t) ge::App::get().tick();
        const json shot = shotRecords().back();
        SCOPED_TRACE("shot " + std::to_string(i + 1));
        offsets.insert({shot["offset"][0].get<float>(), shot["offset"][1].get<float>()});
        for (const json& e : shot["board"]) {
            auto it = ui->m_bubble_map.find({e[0].get<int>(), e[1].get<int>()});
            ASSERT_NE(it, ui->m_bubble_map.end());
            const ge::Pt2 actual = ui->m_bubble_layer->position() + it->second->position();
            const ge::Pt2 rebuilt = cellOnScreen(startRecord, shot, e[0].get<int>(), e[1].get<int>());
            EXPECT_NEAR(rebuilt.x, actual.x, 0.5f) << e.dump();
            EXPECT_NEAR(rebuilt.y, actual.y, 0.5f) << e.dump();
        }
    }
    EXPECT_GT(offsets.size(), 1u) << "the view never scrolled";
}
