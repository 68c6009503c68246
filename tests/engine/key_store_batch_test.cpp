// Batches of the key store: one write for the sets that belong together, all or nothing
// across a kill, and what a new file looks like once laid out.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/key_store.h"

namespace {

namespace fs = std::filesystem;
using ge::KeyStore;

class KeyStoreBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "key_store_batch_test.XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr) << std::strerror(errno);
        dir_ = tmpl;
        previousSink_ = ge::setLogSink([this](ge::LogLevel level, const std::string& line) {
            if (level == ge::LogLevel::warning) warnings_.push_back(line);
        });
    }
    void TearDown() override {
        ge::setLogSink(previousSink_);
        if (HasFailure())
            for (const std::string& line : warnings_) std::printf("  warning: %s\n", line.c_str());
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string file() const { return dir_ + "/save.db"; }
    int warningsMentioning(const std::string& text) const {
        int n = 0;
        for (const std::string& line : warnings_)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    std::string dir_;
    std::vector<std::string> warnings_;
    ge::LogSink previousSink_;
};

// What another connection finds in the file: only what has been committed.
class Peer {
public:
    explicit Peer(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) ADD_FAILURE();
    }
    ~Peer() { sqlite3_close(db_); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    std::optional<std::string> value(const std::string& key) const {
        return text("SELECT value FROM kv WHERE key = ?1", key);
    }
    std::optional<std::string> text(const char* sql, const std::string& arg = "") const {
        sqlite3_stmt* s = nullptr;
        std::optional<std::string> out;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db_);
            return out;
        }
        if (!arg.empty()) sqlite3_bind_text(s, 1, arg.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(s) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            out = t ? reinterpret_cast<const char*>(t) : "";
        }
        sqlite3_finalize(s);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

TEST_F(KeyStoreBatchTest, ChangesAreSeenInsideAndWrittenOnlyWhenTheOutermostBatchEnds) {
    auto s = KeyStore::open(file());
    ASSERT_EQ(s->path(), file());
    s->setInt("a", 1);
    s->setString("gone", "soon");
    Peer peer(file());
    ASSERT_EQ(peer.value("a"), "1");
    {
        KeyStore::Batch outer(*s);
        s->setInt("a", 2);
        s->setString("b", "two");
        s->remove("gone");
        s->flush();  // waits for the batch: nothing is split off
        EXPECT_EQ(s->getInt("a"), 2);
        EXPECT_EQ(s->getString("b"), "two");
        EXPECT_FALSE(s->has("gone"));
        {
            KeyStore::Batch inner(*s);
            s->setDouble("c", 0.25);
            EXPECT_EQ(s->getDouble("c"), 0.25);
        }
        // The inner end joined the outer batch: nothing is in the file yet.
        EXPECT_EQ(peer.value("a"), "1");
        EXPECT_EQ(peer.value("b"), std::nullopt);
        EXPECT_EQ(peer.value("c"), std::nullopt);
        EXPECT_EQ(peer.value("gone"), "soon");
    }
    EXPECT_EQ(peer.value("a"), "2");
    EXPECT_EQ(peer.value("b"), "two");
    EXPECT_EQ(peer.value("c"), "0.25");
    EXPECT_EQ(peer.value("gone"), std::nullopt);
    // And sets after the batch are written through one by one again.
    s->setInt("d", 4);
    EXPECT_EQ(peer.value("d"), "4");
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(KeyStoreBatchTest, WhatWaitsForTheWriteRunsAfterItInOrder) {
    auto s = KeyStore::open(file());
    Peer peer(file());
    std::vector<std::string> told;
    s->whenWritten([&] { told.push_back("outside"); });
    EXPECT_EQ(told, std::vector<std::string>{"outside"});
    told.clear();
    {
        KeyStore::Batch outer(*s);
        s->setInt("gold", 500);
        s->whenWritten([&] { told.push_back("gold " + peer.value("gold").value_or("unsaved")); });
        {
            KeyStore::Batch inner(*s);
            s->setInt("item", 3);
            s->whenWritten([&] { told.push_back("item " + peer.value("item").value_or("unsaved")); });
        }
        EXPECT_TRUE(told.empty());
    }
    EXPECT_EQ(told, (std::vector<std::string>{"gold 500", "item 3"}));

    // What runs then may use the store, outside any batch.
    {
        KeyStore::Batch batch(*s);
        s->whenWritten([&] { s->setInt("after", 1); });
    }
    EXPECT_EQ(peer.value("after"), "1");
}

// A child that writes a first value, then a batch, and is killed at a chosen point.
enum class KillAt { insideTheBatch, afterItsEnd };

struct KillCase {
    const char* name;
    KillAt at;
    bool batchKept;
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class KeyStoreBatchKill : public KeyStoreBatchTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KeyStoreBatchKill, ABatchIsAllOrNothing) {
    const KillCase& c = GetParam();
    const std::string path = file();
    int ack[2];
    ASSERT_EQ(pipe(ack), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(ack[0]);
        auto s = KeyStore::open(path);
        s->setInt("score", 10);
        s->setString("old", "kept until the batch");
        std::optional<KeyStore::Batch> batch(std::in_place, *s);
        s->setInt("score", 20);
        s->remove("old");
        for (int i = 0; i < 200; ++i) s->setString("level" + std::to_string(i), std::string(300, 'a' + i % 26));
        if (c.at == KillAt::afterItsEnd) batch.reset();
        char done = 1;
        if (write(ack[1], &done, 1) != 1) _exit(4);
        for (;;) pause();  // killed here: no destructor, no close, no checkpoint
    }
    close(ack[1]);
    char done = 0;
    ASSERT_EQ(read(ack[0], &done, 1), 1);
    close(ack[0]);
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    auto s = KeyStore::open(path);
    ASSERT_EQ(s->path(), path);
    EXPECT_EQ(s->setAsidePath(), "");
    EXPECT_EQ(s->getInt("score"), c.batchKept ? 20 : 10);
    EXPECT_EQ(s->has("old"), !c.batchKept);
    int levels = 0;
    for (int i = 0; i < 200; ++i) levels += s->has("level" + std::to_string(i)) ? 1 : 0;
    EXPECT_EQ(levels, c.batchKept ? 200 : 0);
    if (c.batchKept) {
        EXPECT_EQ(s->getString("level199"), std::string(300, 'a' + 199 % 26));
    }
}

INSTANTIATE_TEST_SUITE_P(KeyStore, KeyStoreBatchKill,
                         ::testing::Values(KillCase{"inside_the_batch", KillAt::insideTheBatch, false},
                                           KillCase{"after_its_end", KillAt::afterItsEnd, true}),
                         [](const ::testing::TestParamInfo<KillCase>& p) { return std::string(p.param.name); });

// Key k of batch i (built with +=: GCC 12 warns falsely on a chain of string +).
std::string batchKey(int i, int k) {
    std::string key = "b";
    key += std::to_string(i);
    key += '/';
    key += std::to_string(k);
    return key;
}

TEST_F(KeyStoreBatchTest, KilledAtAnyMomentEveryBatchIsWholeOrAbsent) {
    const std::string path = file();
    constexpr int kKeysPerBatch = 6;
    int ack[2];
    ASSERT_EQ(pipe(ack), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(ack[0]);
        auto s = KeyStore::open(path);
        for (int i = 1;; ++i) {
            {
                KeyStore::Batch batch(*s);
                s->setInt("counter", i);
                for (int k = 0; k < kKeysPerBatch; ++k)
                    s->setString(batchKey(i, k), std::to_string(i));
                s->remove(batchKey(i - 1, 0));
                s->setInt("mirror", i);
            }
            if (write(ack[1], &i, sizeof i) != sizeof i) _exit(4);  // "the batch ended"
        }
    }
    close(ack[1]);
    int last = 0, got = 0;
    srand48(getpid());
    const int stopAfter = 30 + static_cast<int>(lrand48() % 30);
    while (last < stopAfter && read(ack[0], &got, sizeof got) == sizeof got) last = got;
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    while (read(ack[0], &got, sizeof got) == sizeof got) last = got;
    close(ack[0]);
    ASSERT_GE(last, stopAfter);

    auto s = KeyStore::open(path);
    ASSERT_EQ(s->path(), path);
    const int counter = s->getInt("counter");
    EXPECT_GE(counter, last) << "a batch that ended was lost";
    EXPECT_EQ(s->getInt("mirror"), counter) << "half a batch was kept";
    for (int i = 1; i <= counter + 1; ++i) {
        SCOPED_TRACE("batch " + std::to_string(i));
        const bool kept = i <= counter;
        for (int k = 1; k < kKeysPerBatch; ++k)
            EXPECT_EQ(s->has(batchKey(i, k)), kept);
        // Each batch removed the one before's first key.
        EXPECT_EQ(s->has(batchKey(i, 0)), i == counter);
    }
}

// A batch whose write fails (here: the process may not make its files any larger) is
// logged and lost as a whole, as a failed set is, and the store goes on.
TEST_F(KeyStoreBatchTest, ABatchThatCannotBeWrittenIsLoggedAndLostWhole) {
    const std::string path = file();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int failures = 0;
        auto check = [&failures](bool ok, int bit) {
            if (!ok) failures |= bit;
        };
        {
            auto s = KeyStore::open(path);
            s->setInt("score", 10);
            signal(SIGXFSZ, SIG_IGN);
            rlimit small{1, RLIM_INFINITY};
            rlimit normal{};
            getrlimit(RLIMIT_FSIZE, &normal);
            small.rlim_max = normal.rlim_max;
            setrlimit(RLIMIT_FSIZE, &small);
            {
                KeyStore::Batch batch(*s);
                s->setInt("score", 20);
                s->setInt("new", 5);
                check(s->getInt("score") == 20, 1);
            }
            check(warningsMentioning("cannot write a batch") == 1, 2);
            check(s->getInt("score") == 10, 4);  // what the file holds, not what was lost
            check(!s->has("new"), 8);
            setrlimit(RLIMIT_FSIZE, &normal);
            s->setInt("after", 1);
        }
        auto again = KeyStore::open(path);
        check(again->getInt("score") == 10, 16);
        check(!again->has("new"), 32);
        check(again->getInt("after") == 1, 64);
        std::fflush(stdout);
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks (bits)";
}

// A new file: WAL on disk from the start, our marks in it, and its first page in the main
// file (SQLite throws away the WAL of a main file with no pages when it opens one, which
// would lose every set made before the first checkpoint).
TEST_F(KeyStoreBatchTest, ANewFileIsLaidOutInWalWithItsFirstPageInTheMainFile) {
    const std::string path = dir_ + "/new/folder/save.db";
    auto s = KeyStore::open(path);
    ASSERT_EQ(s->path(), path);
    s->setInt("score", 7);
    EXPECT_GT(fs::file_size(path), 0u);
    Peer peer(path);
    EXPECT_EQ(peer.text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(peer.text("PRAGMA application_id"), "1213743699");
    EXPECT_EQ(peer.text("PRAGMA user_version"), "1");
    EXPECT_EQ(peer.value("score"), "7");
    EXPECT_FALSE(fs::exists(path + "-journal"));
    EXPECT_TRUE(warnings_.empty());
}

}  // namespace
