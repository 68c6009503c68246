/*
 * Tests the key store from the outside: typed round trips, reads as another type, survival of a
 * killed process, unusable files, places that cannot be written, the default path and the shared
 * instance. The fixture gives its tests a temporary folder and records the log, so an open is
 * judged by path(), setAsidePath() and its warnings together. Damaged and foreign files are built
 * as bytes or through SQLite directly, then handed to KeyStore::open. Kills and dropped privileges
 * happen in forked children; the parent waits for the child, then reopens the file or reads the
 * exit code. Comparing bytes before and after shows whether an open left a file alone.
 */
#include "engine/store/key_store.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;
using ge::KeyStore;

// A file that cannot be opened reads as an empty string, so a comparison with known bytes fails
// instead of throwing.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is flushed and closed on return, so the bytes are there for whoever opens the path
// next. Empty input still creates the file, which the "empty" broken case depends on.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The standard fixes the sequence of mt19937 for a given seed, so a case built from these bytes
// fails the same way on each run.
std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

// Runs raw SQL against a file with SQLite directly (to build foreign or odd databases).
void rawSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The message is copied and the connection closed before the last assertion, because ASSERT_EQ
    // returns from this function at once. It leaves only this helper: the calling test carries on
    // with the failure recorded.
    std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Runs `body` in a forked child and returns its exit status (waitpid's).
int inChild(const std::function<int()>& body) {
    pid_t pid = fork();
    // _exit skips static destructors, atexit handlers and the fixture's TearDown, so the child
    // cannot delete the temporary folder the parent still needs. The body's return value becomes
    // the exit code; a body that kills itself shows up through WIFSIGNALED instead.
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// Gives each test its own folder and collects log lines of every level in lines_. A forked child
// works on a copy of lines_, so what is logged there never reaches the parent's counters.
class KeyStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "key_store_test.XXXXXX").string();
        // mkdtemp replaces the X's in place and so needs a writable buffer. The finished name is
        // copied to dir_ only once the folder exists.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr) << std::strerror(errno);
        dir_ = tmpl;
        // The sink captures this fixture, so it must be taken out again before the fixture dies;
        // TearDown puts the previous one back first of all.
        previousSink_ = ge::setLogSink([this](ge::LogLevel level, const std::string& line) {
            lines_.emplace_back(level, line);
        });
    }
    void TearDown() override {
        ge::setLogSink(previousSink_);
        if (HasFailure())
            for (const auto& [level, line] : lines_) std::printf("  log: %s\n", line.c_str());
        // Cleanup goes through the error_code overloads: something that cannot be changed or
        // removed must not throw out of TearDown.
        std::error_code ec;
        // Undo any permission games so the tree can be removed.
        for (auto it = fs::recursive_directory_iterator(dir_, ec); !ec && it != fs::end(it); it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    std::string file(const std::string& name = "save.db") const { return dir_ + "/" + name; }

    // Counts lines, not occurrences: a line that holds the text twice adds one. Other levels are
    // skipped here and appear only in the dump after a failure.
    int warningsMentioning(const std::string& text) const {
        int n = 0;
        for (const auto& [level, line] : lines_)
            if (level == ge::LogLevel::warning && line.find(text) != std::string::npos) ++n;
        return n;
    }
    int warnings() const { return warningsMentioning(""); }

    std::string dir_;
    std::vector<std::pair<ge::LogLevel, std::string>> lines_;
    ge::LogSink previousSink_;
};

// ---- round trips -------------------------------------------------------------------------

const std::vector<int> kInts = {0, 1, -1, 42, -123456, INT_MAX, INT_MIN};
// Values that a trip through decimal text or a comparison with == could spoil unnoticed: signed
// zero, the smallest denormal, infinities, and NaNs told apart only by sign and payload bits.
const std::vector<float> kFloats = {
    0.0f, -0.0f, 0.1f, -3.5f, 1.0f / 3.0f, FLT_MIN, FLT_MAX, -FLT_MAX,
    std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity(), std::bit_cast<float>(0x7fc12345u),  // NaN, payload
    std::bit_cast<float>(0xffc00001u)};                                            // negative NaN
// The same edge cases in 64 bits. The last pattern has its quiet bit clear, so even a conversion
// or an arithmetic step on the way may change its bits.
const std::vector<double> kDoubles = {
    0.0, -0.0, 0.1, -1e-300, 3.141592653589793, DBL_MAX, -DBL_MAX, DBL_MIN,
    std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(), std::bit_cast<double>(0x7ff8000000012345ull),
    std::bit_cast<double>(0xfff0000000000001ull)};  // signalling-pattern NaN
// The text with an inner NUL is built with its length, 3 + 1 + 6 = 10, since a plain literal would
// end at the NUL. The store has to keep the bytes after it.
const std::vector<std::string> kStrings = {
    "", "hello", "h\xc3\xa9llo w\xc3\xb6rld \xe2\x80\x94 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\x88",
    std::string("nul\0inside", 10), "it's \"quoted\"; DROP TABLE kv; --", "  12  ",
    std::string(100000, 'x')};
// "a\0b" and "a" are both here to catch keys cut at a NUL. The bare keys hold their index plus
// 1000, so the two should read 1005 and 1006; if both were stored as "a", the later write would
// win and the first would read 1006.
const std::vector<std::string> kKeys = {
    "plain", "", "key with 'single' and \"double\" quotes", "'); DROP TABLE kv; --",
    "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87", std::string("a\0b", 3), "a"};

// Writes one value of every kind under every key shape (each under its own key).
void writeEverything(KeyStore& s) {
    for (std::size_t k = 0; k < kKeys.size(); ++k) {
        const std::string& key = kKeys[k];
        s.setBool(key + "/bool-t", true);
        s.setBool(key + "/bool-f", false);
        for (std::size_t i = 0; i < kInts.size(); ++i) s.setInt(key + "/int" + std::to_string(i), kInts[i]);
        for (std::size_t i = 0; i < kFloats.size(); ++i)
            s.setFloat(key + "/float" + std::to_string(i), kFloats[i]);
        for (std::size_t i = 0; i < kDoubles.size(); ++i)
            s.setDouble(key + "/double" + std::to_string(i), kDoubles[i]);
        for (std::size_t i = 0; i < kStrings.size(); ++i)
            s.setString(key + "/text" + std::to_string(i), kStrings[i]);
        s.setInt(key, static_cast<int>(k) + 1000);  // the bare key itself
    }
}

// The defaults passed here, such as 77, 7.0 and "def", differ from the values expected, so a key
// that was lost cannot pass by returning its default.
void checkEverything(const KeyStore& s) {
    for (std::size_t k = 0; k < kKeys.size(); ++k) {
        const std::string& key = kKeys[k];
        SCOPED_TRACE("key #" + std::to_string(k));
        EXPECT_TRUE(s.getBool(key + "/bool-t"));
        EXPECT_FALSE(s.getBool(key + "/bool-f", true));
        for (std::size_t i = 0; i < kInts.size(); ++i)
            EXPECT_EQ(s.getInt(key + "/int" + std::to_string(i), 77), kInts[i]);
        // Compared as bit patterns, because == would call a correct NaN different and would accept
        // 0.0 in place of -0.0.
        for (std::size_t i = 0; i < kFloats.size(); ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(s.getFloat(key + "/float" + std::to_string(i), 7.0f)),
                      std::bit_cast<std::uint32_t>(kFloats[i]))
                << "float #" << i;
        for (std::size_t i = 0; i < kDoubles.size(); ++i)
            EXPECT_EQ(std::bit_cast<std::uint64_t>(s.getDouble(key + "/double" + std::to_string(i), 7.0)),
                      std::bit_cast<std::uint64_t>(kDoubles[i]))
                << "double #" << i;
        for (std::size_t i = 0; i < kStrings.size(); ++i)
            EXPECT_EQ(s.getString(key + "/text" + std::to_string(i), "def"), kStrings[i]) << "text #" << i;
        EXPECT_EQ(s.getInt(key), static_cast<int>(k) + 1000);
    }
}

TEST_F(KeyStoreTest, EveryTypeRoundTripsInMemory) {
    auto s = KeyStore::inMemory();
    EXPECT_EQ(s->path(), "");
    EXPECT_EQ(s->setAsidePath(), "");
    writeEverything(*s);
    checkEverything(*s);
}

// Checked twice: in the store that wrote the values, and in a second one opened after the first is
// destroyed at the end of the inner scope. The second can have them only from the file.
TEST_F(KeyStoreTest, EveryTypeRoundTripsAndSurvivesReopening) {
    {
        auto s = KeyStore::open(file());
        EXPECT_EQ(s->path(), file());
        EXPECT_EQ(s->setAsidePath(), "");
        writeEverything(*s);
        checkEverything(*s);
    }
    auto s = KeyStore::open(file());
    EXPECT_EQ(s->path(), file());
    EXPECT_EQ(s->setAsidePath(), "");
    checkEverything(*s);
    EXPECT_EQ(warnings(), 0);
}

TEST_F(KeyStoreTest, AbsentKeysGiveTheDefault) {
    auto s = KeyStore::open(file());
    EXPECT_FALSE(s->has("missing"));
    EXPECT_FALSE(s->getBool("missing"));
    EXPECT_TRUE(s->getBool("missing", true));
    EXPECT_EQ(s->getInt("missing"), 0);
    EXPECT_EQ(s->getInt("missing", -5), -5);
    EXPECT_EQ(s->getFloat("missing"), 0.0f);
    EXPECT_EQ(s->getFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(s->getDouble("missing"), 0.0);
    EXPECT_EQ(s->getDouble("missing", -1e100), -1e100);
    EXPECT_EQ(s->getString("missing"), "");
    EXPECT_EQ(s->getString("missing", "fallback"), "fallback");

    // Removing a key brings back the absent state: the last getInt must return the caller's 9, not
    // the 3 stored before.
    s->setInt("present", 3);
    EXPECT_TRUE(s->has("present"));
    EXPECT_FALSE(s->has("Present"));  // keys are case-sensitive
    s->remove("present");
    EXPECT_FALSE(s->has("present"));
    EXPECT_EQ(s->getInt("present", 9), 9);
    s->remove("never-there");  // harmless
    s->flush();
}

TEST_F(KeyStoreTest, SettingAgainReplacesValueAndType) {
    {
        auto s = KeyStore::open(file());
        s->setInt("k", 5);
        s->setString("k", "now text");
        s->setDouble("zero", 0.0);
        s->setDouble("zero", -0.0);  // equal as numbers, different bits: must be written
        // Neither NaN equals anything, so only the bits tell which write won. After reopening, the
        // payload must be that of the second set, 0x7fc00002.
        s->setFloat("nan", std::bit_cast<float>(0x7fc00001u));
        s->setFloat("nan", std::bit_cast<float>(0x7fc00002u));
        s->setInt("same", 8);
        s->setInt("same", 8);
    }
    auto s = KeyStore::open(file());
    EXPECT_EQ(s->getString("k"), "now text");
    EXPECT_EQ(s->getInt("k", 99), 0);  // "now text" has no leading digits
    // The default 1.0 has no sign bit, so a missing key fails here just as a positive zero does.
    EXPECT_TRUE(std::signbit(s->getDouble("zero", 1.0)));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(s->getFloat("nan")), 0x7fc00002u);
    EXPECT_EQ(s->getInt("same"), 8);
}

TEST_F(KeyStoreTest, CreatesMissingFolders) {
    // Only dir_ exists at this point, so open has to create three levels, a, b and c, before it
    // can create the file.
    std::string deep = dir_ + "/a/b/c/save.db";
    {
        auto s = KeyStore::open(deep);
        EXPECT_EQ(s->path(), deep);
        s->setInt("x", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(deep));
    EXPECT_EQ(KeyStore::open(deep)->getInt("x"), 1);
    EXPECT_EQ(warnings(), 0);
}

/// Key `i` of thread `t`: "t<t>/<i>".
std::string keyOf(int t, int i) {
    std::string key = "t";
    key += std::to_string(t);
    key += '/';
    key += std::to_string(i);
    return key;
}

// Each thread writes its own keys, so no set may disturb another's. The value i * 10 + t names its
// writer: thread 3 at i = 12 stores 123, and since t stays below 10 no two keys share a value.
TEST_F(KeyStoreTest, ConcurrentSetsFromSeveralThreads) {
    auto s = KeyStore::inMemory();
    std::vector<std::thread> threads;
    // t is captured by value because the loop changes it while the threads run. Capturing s by
    // reference is fine because the threads are joined before it goes out of scope.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&s, t] {
            for (int i = 0; i < 300; ++i) {
                const std::string key = keyOf(t, i);
                s->setInt(key, i * 10 + t);
                // Reads back while the other threads are still writing. ADD_FAILURE records the
                // miss and lets the loop go on, so one bad key does not hide the others.
                if (s->getInt(key) != i * 10 + t) ADD_FAILURE() << key;
            }
        });
    for (auto& th : threads) th.join();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 300; ++i) EXPECT_EQ(s->getInt(keyOf(t, i)), i * 10 + t);
}

// ---- cross-type reads --------------------------------------------------------------------

struct CrossCase {
    const char* name;
    std::function<void(KeyStore&)> set;  // sets key "v"
    // What each getter must return for the single value that set stores, whatever type it was
    // stored as.
    bool asBool;
    int asInt;
    float asFloat;
    double asDouble;
    std::string asText;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it, it
// would dump the raw bytes of the struct.
void PrintTo(const CrossCase& c, std::ostream* os) { *os << c.name; }

// Needs no folder and no log, as its stores live in memory, so it does not build on KeyStoreTest.
class KeyStoreCrossType : public ::testing::TestWithParam<CrossCase> {};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr float kInfF = std::numeric_limits<float>::infinity();

// The text is captured by value: the setter runs much later, from the test body, when the argument
// here is long gone.
std::function<void(KeyStore&)> text(std::string t) {
    return [t](KeyStore& s) { s.setString("v", t); };
}

// Rules the rows pin down: fractions are cut toward zero (2.75 gives 2, -2.75 gives -2) and ints
// clamp to their range (1e10 gives INT_MAX). Text yields its leading number as the asked type
// reads it: "1e3" is 1 as an int, which stops at the e, but 1000 as a float. A stored number is
// true unless zero, so the double 0.1 is true, while the text "0.1" is false like its int reading
// 0. "true" and " Yes " count as words.
const CrossCase kCrossCases[] = {
    {"int_42", [](KeyStore& s) { s.setInt("v", 42); }, true, 42, 42.0f, 42.0, "42"},
    {"int_0", [](KeyStore& s) { s.setInt("v", 0); }, false, 0, 0.0f, 0.0, "0"},
    {"int_neg", [](KeyStore& s) { s.setInt("v", -7); }, true, -7, -7.0f, -7.0, "-7"},
    {"int_max", [](KeyStore& s) { s.setInt("v", INT_MAX); }, true, INT_MAX, 2147483648.0f, 2147483647.0,
     "2147483647"},
    {"bool_true", [](KeyStore& s) { s.setBool("v", true); }, true, 1, 1.0f, 1.0, "true"},
    {"bool_false", [](KeyStore& s) { s.setBool("v", false); }, false, 0, 0.0f, 0.0, "false"},
    {"float_2_75", [](KeyStore& s) { s.setFloat("v", 2.75f); }, true, 2, 2.75f, 2.75, "2.75"},
    {"float_neg", [](KeyStore& s) { s.setFloat("v", -2.75f); }, true, -2, -2.75f, -2.75, "-2.75"},
    {"float_tenth", [](KeyStore& s) { s.setFloat("v", 0.1f); }, true, 0, 0.1f, static_cast<double>(0.1f), "0.1"},
    {"float_half", [](KeyStore& s) { s.setFloat("v", 0.5f); }, true, 0, 0.5f, 0.5, "0.5"},
    {"double_tenth", [](KeyStore& s) { s.setDouble("v", 0.1); }, true, 0, 0.1f, 0.1, "0.1"},
    {"double_big", [](KeyStore& s) { s.setDouble("v", 1e10); }, true, INT_MAX, 1e10f, 1e10, "1e+10"},
    {"double_big_neg", [](KeyStore& s) { s.setDouble("v", -1e10); }, true, INT_MIN, -1e10f, -1e10,
     "-1e+10"},
    {"double_huge", [](KeyStore& s) { s.setDouble("v", 1e300); }, true, INT_MAX, kInfF, 1e300, "1e+300"},
    {"double_max_float", [](KeyStore& s) { s.setDouble("v", static_cast<double>(FLT_MAX)); }, true, INT_MAX,
     FLT_MAX, static_cast<double>(FLT_MAX), "3.4028234663852886e+38"},
    {"double_neg_inf", [](KeyStore& s) { s.setDouble("v", -kInf); }, true, INT_MIN, -kInfF, -kInf, "-inf"},
    {"double_zero_neg", [](KeyStore& s) { s.setDouble("v", -0.0); }, false, 0, -0.0f, -0.0, "-0"},
    {"text_leading_digits", text("12abc"), true, 12, 12.0f, 12.0, "12abc"},
    {"text_spaces_sign_decimal", text("  -34.5xyz"), true, -34, -34.5f, -34.5, "  -34.5xyz"},
    {"text_plus", text("+5"), true, 5, 5.0f, 5.0, "+5"},
    {"text_exponent", text("1e3"), true, 1, 1000.0f, 1000.0, "1e3"},
    {"text_no_number", text("abc"), false, 0, 0.0f, 0.0, "abc"},
    {"text_empty", text(""), false, 0, 0.0f, 0.0, ""},
    {"text_zero", text("0"), false, 0, 0.0f, 0.0, "0"},
    {"text_overflow", text("99999999999"), true, INT_MAX, 99999999999.0f, 99999999999.0, "99999999999"},
    {"text_underflow", text("-99999999999"), true, INT_MIN, -99999999999.0f, -99999999999.0, "-99999999999"},
    {"text_true", text("true"), true, 0, 0.0f, 0.0, "true"},
    {"text_Yes", text(" Yes "), true, 0, 0.0f, 0.0, " Yes "},
    {"text_off", text("OFF"), false, 0, 0.0f, 0.0, "OFF"},
    {"text_inf", text("inf"), false, 0, kInfF, kInf, "inf"},
    {"text_too_big_for_float", text("1e300"), true, 1, kInfF, 1e300, "1e300"},
    {"text_tenth", text("0.1"), false, 0, 0.1f, 0.1, "0.1"},  // float parsed directly, no double rounding
};

TEST_P(KeyStoreCrossType, ReadsConvert) {
    const CrossCase& c = GetParam();
    auto s = KeyStore::inMemory();
    c.set(*s);
    // The default is the opposite of the expected answer, so a getter that falls back to it fails
    // in every row. The defaults below likewise match no row.
    EXPECT_EQ(s->getBool("v", !c.asBool), c.asBool);
    EXPECT_EQ(s->getInt("v", 12345), c.asInt);
    // Bits again, so that a stored -0.0 must come back as -0.0f. INT_MAX is expected as
    // 2147483648.0f because a float has 24 significant bits and that is the nearest value.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(s->getFloat("v", 123.0f)), std::bit_cast<std::uint32_t>(c.asFloat))
        << s->getFloat("v") << " vs " << c.asFloat;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(s->getDouble("v", 123.0)), std::bit_cast<std::uint64_t>(c.asDouble))
        << s->getDouble("v") << " vs " << c.asDouble;
    EXPECT_EQ(s->getString("v", "default"), c.asText);
}

// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(KeyStore, KeyStoreCrossType, ::testing::ValuesIn(kCrossCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(KeyStoreTest, NanReadsAsOtherTypes) {
    auto s = KeyStore::inMemory();
    s->setDouble("v", std::nan(""));
    // The key exists, so the default 5 must not be used: NaN has no int value and reads as 0. It
    // still counts as true, because it is not equal to zero.
    EXPECT_EQ(s->getInt("v", 5), 0);
    EXPECT_TRUE(s->getBool("v"));
    // isnan rather than a bit comparison: a float has fewer payload bits than a double, so the
    // pattern cannot carry over whole.
    EXPECT_TRUE(std::isnan(s->getFloat("v")));
    EXPECT_EQ(s->getString("v"), "nan");
}

// ---- durability --------------------------------------------------------------------------

TEST_F(KeyStoreTest, SetSurvivesSigkillRightAfter) {
    const std::string path = file();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The store is opened inside the child because a SQLite connection must not be carried
        // across a fork.
        auto s = KeyStore::open(path);
        s->setInt("score", 4321);
        s->setDouble("ratio", 0.1);
        s->setString("name", "killed");
        kill(getpid(), SIGKILL);  // no destructor, no close, no checkpoint
        // Reached only if the kill did not take effect; the parent then sees a normal exit and
        // fails the WIFSIGNALED check.
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    // Opened only after waitpid, when the child is gone and its file locks with it. The values
    // must come from what the sets had already handed to the system, as nothing was closed.
    auto s = KeyStore::open(path);
    EXPECT_EQ(s->setAsidePath(), "");
    EXPECT_EQ(s->path(), path);
    EXPECT_EQ(s->getInt("score"), 4321);
    EXPECT_EQ(s->getDouble("ratio"), 0.1);
    EXPECT_EQ(s->getString("name"), "killed");
    EXPECT_EQ(warnings(), 0);
}

// The child reports each finished round through a pipe, and the parent kills it after at least 40
// of them, at whatever point it has then reached. The last number received is the promise the file
// is held to.
TEST_F(KeyStoreTest, EverySetThatReturnedSurvivesSigkillAtAnyMoment) {
    const std::string path = file();
    int ack[2];
    ASSERT_EQ(pipe(ack), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(ack[0]);
        auto s = KeyStore::open(path);
        for (int i = 1;; ++i) {
            s->setInt("counter", i);
            s->setString("key" + std::to_string(i), std::to_string(i));
            if (write(ack[1], &i, sizeof i) != sizeof i) _exit(4);  // "set returned"
        }
    }
    // The parent must close its copy of the write end, or the draining loop after the kill would
    // never see the end of the pipe and would wait for ever.
    close(ack[1]);
    int last = 0, got = 0;
    while (last < 40 && read(ack[0], &got, sizeof got) == sizeof got) last = got;
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Acks already in the pipe also came after a returned set.
    while (read(ack[0], &got, sizeof got) == sizeof got) last = got;
    close(ack[0]);
    // Guards against an empty pass: if the child stopped early, last would be small and the checks
    // below would prove little.
    ASSERT_GE(last, 40);

    auto s = KeyStore::open(path);
    EXPECT_EQ(s->setAsidePath(), "");
    // The child may have got further than its last report. If 57 was the last one and the kill
    // came after counter was set to 58, the counter reads 58 while key58 may be absent, so the
    // keys are checked up to last only.
    EXPECT_GE(s->getInt("counter"), last);
    for (int i = 1; i <= last; ++i) EXPECT_EQ(s->getString("key" + std::to_string(i)), std::to_string(i));
}

// ---- unusable files ----------------------------------------------------------------------

// Makes a real store spanning many pages, closed cleanly (WAL folded in and removed).
std::string makeValidStore(const std::string& path) {
    {
        auto s = KeyStore::open(path);
        // 300 values of 200 bytes make 60000 bytes, more than 14 pages of 4096, which leaves the
        // truncating and smashing cases something to damage. Other tests rely on the contents,
        // such as entry5 holding 200 times 'f'.
        for (int i = 0; i < 300; ++i) s->setString("entry" + std::to_string(i), std::string(200, 'a' + i % 26));
    }
    // The callers get the main file's bytes alone. With a log left beside it those bytes might
    // lack recent sets and would not be a whole store.
    EXPECT_FALSE(fs::exists(path + "-wal"));
    return readFile(path);
}

std::string sqliteFile(const std::string& scratch, const std::string& sql) {
    // An earlier file at this path would keep its tables and make the CREATE TABLE fail.
    fs::remove(scratch);
    rawSql(scratch, sql);
    return readFile(scratch);
}

// make builds its file at a scratch path apart from the one under test, so no log file or other
// trace of the building lies beside the damaged copy.
struct BrokenCase {
    const char* name;
    std::function<std::string(const std::string& scratch)> make;  // returns the file's bytes
    const char* reason;                                          // part of the log line
};

// The marks a file needs to pass as a store of this format. The SQLite cases below each get one
// thing wrong, the id, the version or the table, so that each check has to answer by itself.
const char* const kOurMarks = "PRAGMA application_id = 1213743699; PRAGMA user_version = 1;";
const char* const kOurTable =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;";

const BrokenCase kBrokenCases[] = {
    {"empty", [](const std::string&) { return std::string(); }, "empty"},
    {"text_file", [](const std::string&) { return std::string("{\"score\": 12}\nnot a database\n"); },
     "not a database"},
    {"random_bytes", [](const std::string&) { return randomBytes(3 * 4096, 1); }, "not a database"},
    {"one_byte", [](const std::string&) { return std::string("S"); }, ""},
    {"truncated_in_header",
     [](const std::string& scratch) { return makeValidStore(scratch).substr(0, 60); }, ""},
    {"truncated_to_first_page",
     [](const std::string& scratch) { return makeValidStore(scratch).substr(0, 4096); }, ""},
    {"truncated_half",
     [](const std::string& scratch) {
         std::string b = makeValidStore(scratch);
         return b.substr(0, b.size() / 2);
     },
     ""},
    {"truncated_mid_page",
     [](const std::string& scratch) {
         std::string b = makeValidStore(scratch);
         // The file is a whole number of pages, so taking off 4096 + 1000 bytes drops the last
         // page and leaves the one before it with 3096 of its 4096 bytes.
         return b.substr(0, b.size() - 4096 - 1000);
     },
     ""},
    {"smashed_header",
     [](const std::string& scratch) {
         std::string b = makeValidStore(scratch);
         // The first 100 bytes are SQLite's database header; everything after them stays intact.
         return randomBytes(100, 2) + b.substr(100);
     },
     ""},
    {"smashed_pages",
     [](const std::string& scratch) {
         std::string b = makeValidStore(scratch);
         // Page one, with the header and the schema, is kept, so the file still looks like a
         // proper store. The damage shows only when the content of the other pages is checked.
         return b.substr(0, 4096) + randomBytes(b.size() - 4096, 3);
     },
     "integrity"},
    {"foreign_sqlite",
     [](const std::string& scratch) {
         return sqliteFile(scratch, "CREATE TABLE scores (name TEXT, points INTEGER);"
                                    "INSERT INTO scores VALUES ('ann', 10);");
     },
     "not a Hexbrew store"},
    {"foreign_sqlite_with_our_table",
     [](const std::string& scratch) {
         // The table is exactly right and only the id is foreign: a matching table alone must not
         // make a file ours.
         return sqliteFile(scratch, std::string("PRAGMA application_id = 7;") + kOurTable);
     },
     "not a Hexbrew store"},
    {"our_marks_wrong_table",
     [](const std::string& scratch) {
         return sqliteFile(scratch, std::string(kOurMarks) + "CREATE TABLE kv (k TEXT, v TEXT);");
     },
     "wrong shape"},
    {"our_marks_no_table",
     [](const std::string& scratch) {
         return sqliteFile(scratch, std::string(kOurMarks) + "CREATE TABLE other (x);");
     },
     "wrong shape"},
    {"our_table_version_zero",
     [](const std::string& scratch) {
         // user_version is left unset and so stays at SQLite's initial 0, which must not be taken
         // for format 1.
         return sqliteFile(scratch, std::string("PRAGMA application_id = 1213743699;") + kOurTable);
     },
     "format version"},
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter to a fixture that already derives from Test; TestWithParam
// would bring in Test a second time.
class KeyStoreBrokenFile : public KeyStoreTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(KeyStoreBrokenFile, IsSetAsideAndAFreshStoreWorks) {
    const BrokenCase& c = GetParam();
    const std::string path = file();
    const std::string bytes = c.make(file("scratch.db"));
    writeFile(path, bytes);
    // Building the case may have opened a store and logged; from here on the counts belong to the
    // open under test.
    lines_.clear();

    const long long before = std::time(nullptr);
    {
        auto s = KeyStore::open(path);
        // Taken right after the open, so before and after bracket the moment the file was renamed,
        // and the seconds in its new name must lie between them.
        const long long after = std::time(nullptr);
        EXPECT_EQ(s->path(), path);  // a file store, not the in-memory fallback
        std::smatch m;
        const std::string aside = s->setAsidePath();
        // The folder is fresh, so the name must end in the seconds with no counter. This is an
        // ASSERT because m[1] is parsed below.
        ASSERT_TRUE(std::regex_match(aside, m, std::regex(".*/save\\.db\\.broken-([0-9]+)")))
            << "set aside as '" << aside << "'";
        EXPECT_EQ(aside.substr(0, path.size()), path);
        long long seconds = std::stoll(m[1]);
        EXPECT_GE(seconds, before);
        EXPECT_LE(seconds, after);
        // Compared inside EXPECT_TRUE so that a failure prints the message and not pages of binary
        // data.
        EXPECT_TRUE(readFile(aside) == bytes) << "the set-aside file must be the original, untouched";
        EXPECT_EQ(warningsMentioning(aside), 1);
        EXPECT_EQ(warningsMentioning(c.reason), 1);

        // entry1 is in the stores that the damaged copies were made from; finding it would mean
        // data leaked from the broken file into the new one.
        EXPECT_FALSE(s->has("entry1"));
        s->setInt("fresh", 11);
        s->setString("text", "works");
        EXPECT_EQ(s->getInt("fresh"), 11);
    }
    lines_.clear();
    // The replacement must itself be a good file: opening it again keeps the values, sets nothing
    // aside and logs no warning.
    auto s = KeyStore::open(path);
    EXPECT_EQ(s->setAsidePath(), "");
    EXPECT_EQ(s->getInt("fresh"), 11);
    EXPECT_EQ(s->getString("text"), "works");
    EXPECT_EQ(warnings(), 0);
}

INSTANTIATE_TEST_SUITE_P(KeyStore, KeyStoreBrokenFile, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(KeyStoreTest, SetAsideNameGetsACounterWhenTaken) {
    const std::string path = file();
    const long long now = std::time(nullptr);
    std::vector<std::string> blockers;
    // The name depends on the second in which open runs, which the test cannot know, so the plain
    // name and the one with -1 are taken for six seconds ahead. Whichever of them it hits, the
    // first free name ends in -2.
    for (long long t = now; t <= now + 5; ++t) {
        std::string base = path + ".broken-" + std::to_string(t);
        blockers.push_back(base);
        blockers.push_back(base + "-1");
    }
    for (const auto& b : blockers) writeFile(b, "older");
    writeFile(path, "junk junk junk");

    auto s = KeyStore::open(path);
    ASSERT_TRUE(std::regex_match(s->setAsidePath(), std::regex(".*/save\\.db\\.broken-[0-9]+-2")))
        << s->setAsidePath();
    EXPECT_EQ(readFile(s->setAsidePath()), "junk junk junk");
    // The older files must keep their content: a rename onto a taken name would silently replace
    // it.
    for (const auto& b : blockers) EXPECT_EQ(readFile(b), "older") << b;
    s->setInt("ok", 1);
    EXPECT_EQ(s->getInt("ok"), 1);
}

TEST_F(KeyStoreTest, SetAsideTakesTheWriteAheadLogAlong) {
    const std::string path = file();
    // A child killed mid-life leaves its last sets in save.db-wal only.
    int status = inChild([&] {
        auto s = KeyStore::open(path);
        s->setInt("in-wal", 1);
        kill(getpid(), SIGKILL);
        return 3;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(fs::exists(path + "-wal"));
    // Read before the open below, which moves the log away from this path.
    const std::string wal = readFile(path + "-wal");
    // Then the main file's header gets damaged.
    std::string bytes = readFile(path);
    ASSERT_GE(bytes.size(), 100u);
    // The replacement is exactly 16 bytes long, the length of the magic string that starts a
    // SQLite file. So the size and every later byte stay the same, and only the magic is wrong.
    const std::string damaged = "garbage garbage!" + bytes.substr(16);
    writeFile(path, damaged);

    auto s = KeyStore::open(path);
    const std::string aside = s->setAsidePath();
    ASSERT_NE(aside, "");
    EXPECT_TRUE(readFile(aside + "-wal") == wal) << "the WAL must move with its database";
    // If SQLite had been allowed to fold the log into this file, its bytes would differ, and the
    // log compared above would be gone or changed.
    EXPECT_TRUE(readFile(aside) == damaged) << "nothing may be checkpointed into the broken file";
    EXPECT_FALSE(s->has("in-wal"));
    s->setInt("new", 2);
    EXPECT_EQ(s->getInt("new"), 2);
}

TEST_F(KeyStoreTest, NewerFormatIsLeftAloneAndTheStoreRunsInMemory) {
    const std::string path = file();
    // The table and the id are right and only the version is ahead, so the file is a good save
    // this code cannot read. Setting it aside would take it away from the program that can.
    rawSql(path, std::string("PRAGMA application_id = 1213743699; PRAGMA user_version = 99;") + kOurTable +
                     "INSERT INTO kv VALUES ('k', 1, 5);");
    const std::string bytes = readFile(path);
    auto s = KeyStore::open(path);
    EXPECT_EQ(s->path(), "");
    EXPECT_EQ(s->setAsidePath(), "");
    EXPECT_EQ(warningsMentioning("newer version"), 1);
    s->setInt("k", 6);
    EXPECT_EQ(s->getInt("k"), 6);
    // The store is destroyed before the comparison, so a write made on closing would be noticed as
    // well.
    s.reset();
    EXPECT_TRUE(readFile(path) == bytes);
}

TEST_F(KeyStoreTest, LockedFileIsNotMistakenForBroken) {
    const std::string path = file();
    rawSql(path, "CREATE TABLE t (x); INSERT INTO t VALUES (1);");
    // Read before the holder opens the file. POSIX drops a process's record locks on a file when
    // it closes any descriptor of it, so a plain read during the transaction would release the
    // very lock being tested. The second read likewise waits until the holder is closed.
    const std::string bytes = readFile(path);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    // The exclusive transaction makes other connections fail with SQLITE_BUSY. Unlocked, this file
    // would count as foreign and be set aside; while locked its content cannot be judged, so it
    // must stay where it is.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE; INSERT INTO t VALUES (2);", nullptr, nullptr, nullptr),
              SQLITE_OK);

    auto s = KeyStore::open(path);  // waits out the busy timeout, then gives up on the file
    EXPECT_EQ(s->path(), "");
    EXPECT_EQ(s->setAsidePath(), "");
    EXPECT_EQ(warningsMentioning("in memory"), 1);
    s->setInt("k", 1);
    EXPECT_EQ(s->getInt("k"), 1);

    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(readFile(path) == bytes);
    // The folder must list at least one entry, otherwise the loop below would pass without
    // checking anything.
    EXPECT_TRUE(fs::directory_iterator(dir_) != fs::directory_iterator());
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find("broken"), std::string::npos) << e.path();
}

// ---- no writable place -------------------------------------------------------------------

TEST_F(KeyStoreTest, FolderThatIsAFileFallsBackToMemory) {
    writeFile(file("plain-file"), "x");
    // A path that leads through a regular file cannot be created by anyone, so this case holds for
    // root too, unlike those built on permission bits.
    const std::string path = file("plain-file") + "/sub/save.db";
    auto s = KeyStore::open(path);
    EXPECT_EQ(s->path(), "");
    EXPECT_EQ(s->setAsidePath(), "");
    EXPECT_EQ(warningsMentioning("in memory"), 1);
    s->setInt("k", 1);
    s->setString("t", "still works");
    EXPECT_EQ(s->getInt("k"), 1);
    EXPECT_EQ(s->getString("t"), "still works");
}

// Root ignores permission bits, so as root the checks run in a child that drops to nobody.
TEST_F(KeyStoreTest, UnwritableFolderFallsBackToMemory) {
    const std::string locked = file("locked");
    fs::create_directory(locked);
    const std::string existing = locked + "/existing.db";
    const std::string bytes = makeValidStore(existing);
    // mkdtemp makes the folder accessible to its owner only; the child running as nobody has to be
    // able to pass through it.
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    // The file itself is writable by anyone, so for the existing store only the folder is in the
    // way: SQLite cannot create its log files there.
    ASSERT_EQ(chmod(existing.c_str(), 0666), 0);
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);

    const std::vector<std::string> paths = {locked + "/save.db", locked + "/sub/save.db", existing};
    int status = inChild([&] {
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            uid_t uid = nobody ? nobody->pw_uid : 65534;
            gid_t gid = nobody ? nobody->pw_gid : 65534;
            // The group goes first: once setuid has given up root, setgid would be refused.
            if (setgid(gid) != 0 || setuid(uid) != 0) return 10;
        }
        // Assertions in the child would be lost with it, so the exit code tells what failed: 10 is
        // the privilege drop, 21 to 23 an open of the first to third path that did not fall back
        // to memory, 31 to 33 a value not kept. For example, 32 means the second path opened but
        // lost its value.
        int code = 20;
        for (const std::string& p : paths) {
            ++code;
            auto s = KeyStore::open(p);
            if (s->path() != "" || s->setAsidePath() != "") return code;
            s->setInt("k", 3);
            if (s->getInt("k") != 3) return code + 10;
        }
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "(see the code in the test)";
    EXPECT_FALSE(fs::exists(locked + "/save.db"));
    EXPECT_TRUE(readFile(existing) == bytes);
}

// A good save that can be read but not written (the file's permissions, its folder's) is
// loaded whole and played from memory; the warning says that progress will not be saved,
// and the file is never touched. Root ignores permission bits: as root the checks run in
// a child that drops to nobody.
TEST_F(KeyStoreTest, SaveThatCanBeReadButNotWrittenIsLoadedAndPlayedFromMemory) {
    struct Case {
        const char* name;
        // Modes given to the folder and to each file in it, once everything has been written.
        mode_t folder, file;
        bool walLeftBehind;  // a killed process left its write-ahead log (with the last set)
    } const cases[] = {
        {"read-only file", 0777, 0444, false},
        {"read-only folder", 0555, 0666, false},
        {"both read-only", 0555, 0444, false},
        {"read-only file with a log", 0777, 0444, true},
        {"both read-only with a log", 0555, 0444, true},
    };
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop variable is a reference into the array, so the pointer difference is the row's
        // index and each case gets its own folder.
        const std::string folder = file(std::string("case-") + std::to_string(&c - cases));
        fs::create_directory(folder);
        const std::string path = folder + "/save.db";
        makeValidStore(path);
        if (c.walLeftBehind) {
            // Set the last value from a child that is killed before it can close the file.
            int status = inChild([&] {
                auto s = KeyStore::open(path);
                s->setInt("last", 77);
                ::kill(getpid(), SIGKILL);
                return 1;
            });
            ASSERT_TRUE(WIFSIGNALED(status));
            ASSERT_TRUE(fs::exists(path + "-wal"));
        }
        // Everything in the folder is recorded, including any log files a killed child left, so
        // both changed and added files can be found afterwards.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().string());
        std::vector<std::string> before;
        for (const std::string& n : names) before.push_back(readFile(n));
        for (const std::string& n : names) ASSERT_EQ(chmod(n.c_str(), c.file), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.folder), 0);

        int status = inChild([&] {
            if (geteuid() == 0) {
                const passwd* nobody = getpwnam("nobody");
                uid_t uid = nobody ? nobody->pw_uid : 65534;
                gid_t gid = nobody ? nobody->pw_gid : 65534;
                if (setgid(gid) != 0 || setuid(uid) != 0) return 10;
            }
            // The child inherits the lines logged while the store was built; they must not count
            // toward the single warning expected below.
            lines_.clear();
            auto s = KeyStore::open(path);
            // loadedFrom() names the file the values came from, while path() must not name it,
            // since nothing is saved there. Codes 11 to 15 tell the parent which check failed.
            if (s->loadedFrom() != path || s->path() != "" || s->setAsidePath() != "") return 11;
            if (s->getString("entry5") != std::string(200, 'f')) return 12;
            // The 77 was set just before the kill, so seeing it shows that the log was read along
            // with the main file. Without a log the key is absent and the default -1 returns.
            if (s->getInt("last", -1) != (c.walLeftBehind ? 77 : -1)) return 13;
            s->setInt("entry5", 9);  // play goes on: sets work for the rest of the run
            if (s->getInt("entry5") != 9) return 14;
            if (warnings() != 1 || warningsMentioning("progress will not be saved") != 1) return 15;
            return 0;
        });
        ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "(see the code in the test)";
        for (std::size_t i = 0; i < names.size(); ++i) EXPECT_TRUE(readFile(names[i]) == before[i]) << names[i];
        // Opening a database in WAL mode can leave helper files beside it; none may have appeared
        // here.
        for (const auto& e : fs::directory_iterator(folder))
            EXPECT_NE(std::find(names.begin(), names.end(), e.path().string()), names.end())
                << "new file " << e.path();
    }
}

// ---- defaults and the shared store -------------------------------------------------------

class ScopedEnv {
public:
    // The value is copied because a later setenv may invalidate the pointer getenv returned. had_
    // keeps "set but empty" apart from "not set", so the destructor restores precisely what was
    // there.
    explicit ScopedEnv(const char* name) : name_(name) {
        const char* v = std::getenv(name);
        if (v) saved_ = v;
        had_ = v != nullptr;
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, saved_.c_str(), 1);
        else
            unsetenv(name_);
    }
    // Null removes the variable, which the path rules may treat differently from one that is set
    // to something.
    void set(const char* value) {
        if (value)
            setenv(name_, value, 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* name_;
    std::string saved_;
    bool had_ = false;
};

TEST_F(KeyStoreTest, DefaultPathFollowsTheEnvironment) {
    ScopedEnv save("HEXBREW_SAVE"), xdg("XDG_DATA_HOME"), home("HOME");
    std::string passwdHome;
    // Copied at once, since getpwuid returns storage that later calls may overwrite.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) passwdHome = pw->pw_dir;

    struct Case {
        const char *save, *xdg, *home;
        std::string expected;
    };
    // Rows go by falling precedence. The save variable is taken as it stands, even when relative.
    // An XDG folder counts only if absolute: "relative/xdg" is passed over for HOME, and "/xdg/"
    // must not yield a double slash. With none of them set, the home in the password database is
    // used, and the current folder if there is none.
    const Case cases[] = {
        {"/saves/mine.db", "/xdg", "/home/u", "/saves/mine.db"},
        {"relative.db", nullptr, nullptr, "relative.db"},
        {nullptr, "/xdg", "/home/u", "/xdg/hexbrew/save.db"},
        {"", "/xdg/", "/home/u", "/xdg/hexbrew/save.db"},
        {nullptr, "relative/xdg", "/home/u", "/home/u/.local/share/hexbrew/save.db"},
        {nullptr, "", "/home/u", "/home/u/.local/share/hexbrew/save.db"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/hexbrew/save.db"},
        {nullptr, nullptr, nullptr,
         passwdHome.empty() ? "./hexbrew-save.db" : passwdHome + "/.local/share/hexbrew/save.db"},
    };
    for (const Case& c : cases) {
        save.set(c.save);
        xdg.set(c.xdg);
        home.set(c.home);
        EXPECT_EQ(KeyStore::defaultPath(), c.expected)
            << (c.save ? c.save : "-") << " " << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    }
}

TEST_F(KeyStoreTest, SharedStoreIsInstalledAndReplaced) {
    // The shared store outlives a single test, so this holds only if no earlier test in the
    // process left one installed; the last lines clear it again for the same reason.
    EXPECT_EQ(KeyStore::shared(), nullptr);
    auto first = KeyStore::inMemory();
    // Taken before the move, which leaves first empty; it is needed to show that the same object
    // was installed, not a copy.
    KeyStore* raw = first.get();
    KeyStore::installShared(std::move(first));
    EXPECT_EQ(KeyStore::shared(), raw);
    KeyStore::shared()->setInt("k", 1);
    EXPECT_EQ(KeyStore::shared()->getInt("k"), 1);

    KeyStore::installShared(KeyStore::open(file()));
    EXPECT_EQ(KeyStore::shared()->path(), file());
    // k was set in the store that has been replaced; the new one starts from its own file and
    // takes nothing over.
    EXPECT_FALSE(KeyStore::shared()->has("k"));
    KeyStore::installShared(nullptr);
    EXPECT_EQ(KeyStore::shared(), nullptr);
}

}  // namespace
