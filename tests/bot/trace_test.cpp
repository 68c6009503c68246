// The trace of a bot run: its records and keys, the board equation of every shot, the
// bonus run left out, and the same trace for the same seed.

#include <map>
#include <set>
#include <string>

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

using Count = std::map<std::pair<int, int>, int>;

Count occupied(const json& board) {
    Count n;
    for (const json& e : board) ++n[{e[0].get<int>(), e[1].get<int>()}];
    return n;
}

void add(Count& n, const json& c, int by) {
    n[{c[0].get<int>(), c[1].get<int>()}] += by;
}

/// The board after the shot as its lists tell it, per cell: before + settled + added -
/// popped - cleared - dropped, each move taken from its first cell to its second.
Count predicted(const json& before, const json& shot) {
    Count n = occupied(before);
    if (!shot["settled"].is_null()) add(n, shot["settled"], 1);
    for (const json& c : shot["added"]) add(n, c, 1);
    for (const char* list : {"popped", "cleared", "dropped"})
        for (const json& c : shot[list]) add(n, c, -1);
    for (const json& m : shot["moved"]) {
        add(n, m[0], -1);
        add(n, m[1], 1);
    }
    std::erase_if(n, [](const auto& e) { return e.second == 0; });
    return n;
}

/// A level of `rows` generated rows, 40 shots in four colours, target: row 0 cleared.
constexpr int kGenerated = 30;

}  // namespace

using TraceTest = BotFixture;

TEST_F(TraceTest, RecordsAreJsonLinesWithTheDocumentedKeys) {
    const std::string text = play(1, 3);
    std::vector<json> r;
    ASSERT_NO_THROW(r = records(text));
    ASSERT_GE(r.size(), 3u);

    const std::vector<std::string> startKeys = {"record", "level", "mode",  "seed",        "colours", "target", "shots",
                                                "star1",  "star2", "star3", "bubbleposPY", "board",   "queue",
                                                "magic",  "items"};
    const std::vector<std::string> shotKeys = {"record",  "shot",    "bubble",  "aim",   "touched",
                                               "settled", "popped",  "cleared", "dropped", "added",
                                               "moved",   "score",   "combo",   "shots_left", "board",
                                               "booster"};
    const std::vector<std::string> resultKeys = {"record", "won", "score", "stars", "shots_fired", "frames"};

    const json& start = r.front();
    EXPECT_EQ(keysOf(start), startKeys);
    EXPECT_EQ(start["level"], 1);
    EXPECT_EQ(start["seed"], 3);
    EXPECT_TRUE(isBoard(start["board"]));
    EXPECT_FALSE(start["board"].empty());
    EXPECT_EQ(start["queue"].size(), start["shots"].get<std::size_t>());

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
