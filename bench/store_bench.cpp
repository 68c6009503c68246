// Key store speed: durable sets per second on a file store, gets, and (to back the choice of
// journal mode in key_store.cpp) the same durable upsert on raw SQLite in several modes.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/store/key_store.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for one benchmark run, removed afterwards.
class TempDir {
public:
    TempDir() {
        // mkdtemp() overwrites the six X characters in place, so it gets the string's own writable
        // buffer. Only a successful call sets path_, so an empty path_ means that no folder was
        // made.
        std::string tmpl = (fs::temp_directory_path() / "store_bench.XXXXXX").string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec rather than throwing out of
        // the destructor.
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    std::string file(const char* name) const { return path_ + "/" + name; }
    bool ok() const { return !path_.empty(); }

private:
    std::string path_;
};

void BM_SetIntFile(benchmark::State& state) {
    // Declared before the store, so it is destroyed after it: the store goes first, then the
    // folder with its file.
    TempDir dir;
    auto store = ge::KeyStore::open(dir.file("save.db"));
    // An error set before the loop makes the loop run no iterations, so no time is reported for a
    // store without a file.
    if (store->path().empty()) state.SkipWithError("no file store");
    int i = 0;
    for (auto _ : state) store->setInt("score", ++i);  // a new value each time: a real write
    state.SetItemsProcessed(state.iterations());
}
// Waiting for the disk uses little CPU time, so the rate is taken from wall-clock time.
BENCHMARK(BM_SetIntFile)->UseRealTime();

void BM_SetIntFileManyKeys(benchmark::State& state) {
    TempDir dir;
    auto store = ge::KeyStore::open(dir.file("save.db"));
    std::string keys[100];
    // The names are built ahead so that the timed loop does no formatting.
    for (int k = 0; k < 100; ++k) keys[k] = "level." + std::to_string(k) + ".best";
    int i = 0;
    for (auto _ : state) {
        // A key comes round every 100 sets with a new value: "level.0.best" gets 0, then 100, then
        // 200.
        store->setInt(keys[i % 100], i);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntFileManyKeys)->UseRealTime();

void BM_SetIntFileUnchanged(benchmark::State& state) {
    TempDir dir;
    auto store = ge::KeyStore::open(dir.file("save.db"));
    // Stores the 7 before timing starts, so even the first timed set finds its value in place.
    store->setInt("score", 7);
    for (auto _ : state) store->setInt("score", 7);  // already stored: no write
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntFileUnchanged);

void BM_SetIntMemory(benchmark::State& state) {
    auto store = ge::KeyStore::inMemory();
    int i = 0;
    for (auto _ : state) store->setInt("score", ++i);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntMemory);

void BM_GetIntFile(benchmark::State& state) {
    TempDir dir;
    auto store = ge::KeyStore::open(dir.file("save.db"));
    // Fills the store first, so the timed get looks up one key among 1000.
    for (int k = 0; k < 1000; ++k) store->setInt("key" + std::to_string(k), k);
    const std::string key = "key500";
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt(key));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntFile);

void BM_GetStringFile(benchmark::State& state) {
    TempDir dir;
    auto store = ge::KeyStore::open(dir.file("save.db"));
    store->setString("name", "a player's name of some length");
    for (auto _ : state) benchmark::DoNotOptimize(store->getString("name"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetStringFile);

void BM_GetAbsentFile(benchmark::State& state) {
    TempDir dir;
    auto store = ge::KeyStore::open(dir.file("save.db"));
    // Nothing was set in this fresh store, so every get is a miss.
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt("missing", 3));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetAbsentFile);

// The store's upsert on raw SQLite, one autocommit transaction per set, per journal mode.
void BM_RawSqliteSet(benchmark::State& state, const char* journal, const char* sync) {
    TempDir dir;
    sqlite3* db = nullptr;
    sqlite3_open(dir.file("raw.db").c_str(), &db);
    // The journal and sync modes are set before the table is made, outside any transaction, as
    // SQLite requires for changing them.
    std::string setup = std::string("PRAGMA journal_mode = ") + journal + "; PRAGMA synchronous = " + sync +
                        "; CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
                        " WITHOUT ROWID;";
    if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_stmt* put = nullptr;
    // Prepared once, so parsing is not timed. The first step inserts the row 'score'; later ones
    // take the conflict branch and update it.
    sqlite3_prepare_v2(db,
                       "INSERT INTO kv (key, type, value) VALUES ('score', 1, ?1)"
                       " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, &put, nullptr);
    int i = 0;
    for (auto _ : state) {
        sqlite3_bind_int(put, 1, ++i);
        if (sqlite3_step(put) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        // A stepped statement must be reset before the next bind, which SQLite would otherwise
        // refuse.
        sqlite3_reset(put);
    }
    // The statement goes before the connection: sqlite3_close() fails with SQLITE_BUSY while one
    // is still open.
    sqlite3_finalize(put);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_RawSqliteSet, wal_full, "WAL", "FULL")->UseRealTime();
BENCHMARK_CAPTURE(BM_RawSqliteSet, delete_full, "DELETE", "FULL")->UseRealTime();
// TRUNCATE cuts the rollback journal to zero length at commit, where DELETE removes the file.
BENCHMARK_CAPTURE(BM_RawSqliteSet, truncate_full, "TRUNCATE", "FULL")->UseRealTime();
// With NORMAL, WAL commits are not synced one by one, so a power cut can lose the latest sets.
BENCHMARK_CAPTURE(BM_RawSqliteSet, wal_normal_not_power_safe, "WAL", "NORMAL")->UseRealTime();

}  // namespace
