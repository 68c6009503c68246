#include "engine/store/key_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <mutex>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/log.h"

// On-disk format
// --------------
// One table:  kv(key TEXT PRIMARY KEY, type INTEGER, value)  WITHOUT ROWID
//   type 0 bool   value INTEGER 0/1
//   type 1 int    value INTEGER
//   type 2 float  value REAL (the float widened, exact), or a 4-byte BLOB of its bits for NaN
//   type 3 double value REAL, or an 8-byte BLOB of its bits for NaN
//   type 4 text   value TEXT
// SQLite turns a bound NaN into NULL, hence the BLOB; every other float/double (including
// -0.0 and the infinities) is stored as an IEEE double, which the untyped column keeps as is.
// The file is marked with PRAGMA application_id = 'HXBS' and PRAGMA user_version = format.
//
// Durability: journal_mode=WAL with synchronous=FULL. Each set is its own transaction and
// its commit fsyncs the WAL before the set returns (one fsync per set; a rollback journal
// with FULL needs three: journal, database, and the journal's removal). bench/store_bench.cpp
// measures the journal modes side by side. A batch is one transaction (BEGIN IMMEDIATE at
// its first change, COMMIT at its end), so its commit is the one fsync for all its sets;
// a kill before that commit leaves the WAL without it, and SQLite ignores a WAL's frames
// after the last commit.
//
// A new file is laid out with the rollback journal kept in memory: there is nothing in
// the file to protect yet, and a kill halfway leaves a file that the next open finds
// broken and sets aside, as it would an empty one. The layout (schema and marks) is
// written to the main file with one sync, and the switch to WAL (two bytes of the header)
// with a second; a WAL journal on disk would cost four syncs more for each. The main file
// must hold its page 1 before anything goes into the WAL: SQLite deletes the WAL of a main
// file with no pages in it when it opens one.

namespace ge {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kApplicationId = 0x48584253;  // 'HXBS'
constexpr int kFormatVersion = 1;
constexpr int kBusyTimeoutMs = 2000;

enum Type : int { tBool = 0, tInt = 1, tFloat = 2, tDouble = 3, tText = 4 };

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS kv ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK (type BETWEEN 0 AND 4),"
    " value"
    ") WITHOUT ROWID";

using Value = std::variant<bool, int, float, double, std::string>;

// ---- conversions -------------------------------------------------------------------------

const char* skipSpace(const char* p, const char* end) {
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
    return p;
}

// atoi-like: optional spaces and sign, then digits; stops at the first non-digit; clamped.
int textToInt(const std::string& s) {
    const char* p = skipSpace(s.data(), s.data() + s.size());
    const char* end = s.data() + s.size();
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = (*p++ == '-');
    long long n = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        if (n <= static_cast<long long>(INT_MAX) + 1) n = n * 10 + (*p - '0');
    }
    if (negative) n = -n;
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

// atof-like in the C locale (from_chars does not look at the locale).
template <class F>
F textToFloating(const std::string& s) {
    const char* end = s.data() + s.size();
    const char* p = skipSpace(s.data(), end);
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = (*p++ == '-');
    if (p < end && (*p == '+' || *p == '-')) return F(0);  // "+-1" is not a number
    F v = 0;
    auto [ptr, ec] = std::from_chars(p, end, v);
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small: strtod gives the properly signed HUGE_VAL or tiny value.
        std::string copy(p, end);
        v = std::is_same_v<F, float> ? static_cast<F>(std::strtof(copy.c_str(), nullptr))
                                     : static_cast<F>(std::strtod(copy.c_str(), nullptr));
    } else if (ec != std::errc()) {
        v = 0;
    }
    return negative ? -v : v;
}

bool equalsNoCase(const std::string& s, const char* word) {
    std::size_t n = std::strlen(word);
    if (s.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

bool textToBool(const std::string& raw) {
    const char* end = raw.data() + raw.size();
    const char* b = skipSpace(raw.data(), end);
    const char* e = end;
    while (e > b && skipSpace(e - 1, end) == end) --e;
    std::string s(b, e);
    for (const char* w : {"true", "yes", "on"})
        if (equalsNoCase(s, w)) return true;
    for (const char* w : {"false", "no", "off"})
        if (equalsNoCase(s, w)) return false;
    return textToInt(s) != 0;
}

int floatingToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 2147483648.0) return INT_MAX;
    if (d <= -2147483649.0) return INT_MIN;
    return static_cast<int>(d);  // truncates toward zero; in range here
}

float doubleToFloat(double d) {
    // Out-of-range double -> float is undefined in C++; IEEE rounding gives infinity from
    // FLT_MAX + half an ulp (2^103) on, which is exact in double.
    constexpr double kOverflow = static_cast<double>(FLT_MAX) + 0x1p103;
    if (std::fabs(d) >= kOverflow) return d > 0 ? HUGE_VALF : -HUGE_VALF;
    return static_cast<float>(d);
}

template <class T>
std::string numberToText(T v) {
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, ptr) : std::string();
}

template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

bool asBool(const Value& v) {
    return std::visit(Overload{[](bool b) { return b; }, [](int i) { return i != 0; },
                               [](float f) { return f != 0.0f; }, [](double d) { return d != 0.0; },
                               [](const std::string& s) { return textToBool(s); }},
                      v);
}
int asInt(const Value& v) {
    return std::visit(Overload{[](bool b) { return b ? 1 : 0; }, [](int i) { return i; },
                               [](float f) { return floatingToInt(f); },
                               [](double d) { return floatingToInt(d); },
                               [](const std::string& s) { return textToInt(s); }},
                      v);
}
float asFloat(const Value& v) {
    return std::visit(
        Overload{[](bool b) { return b ? 1.0f : 0.0f; }, [](int i) { return static_cast<float>(i); },
                 [](float f) { return f; }, [](double d) { return doubleToFloat(d); },
                 [](const std::string& s) { return textToFloating<float>(s); }},
        v);
}
double asDouble(const Value& v) {
    return std::visit(
        Overload{[](bool b) { return b ? 1.0 : 0.0; }, [](int i) { return static_cast<double>(i); },
                 [](float f) { return static_cast<double>(f); }, [](double d) { return d; },
                 [](const std::string& s) { return textToFloating<double>(s); }},
        v);
}
std::string asString(const Value& v) {
    return std::visit(Overload{[](bool b) { return std::string(b ? "true" : "false"); },
                               [](int i) { return std::to_string(i); },
                               [](float f) { return numberToText(f); },
                               [](double d) { return numberToText(d); },
                               [](const std::string& s) { return s; }},
                      v);
}

// Same type and the same bits (so 0.0 vs -0.0 and NaN payloads count as different).
bool identical(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) return std::memcmp(f, &std::get<float>(b), sizeof *f) == 0;
    if (const double* d = std::get_if<double>(&a)) return std::memcmp(d, &std::get<double>(b), sizeof *d) == 0;
    return a == b;
}

// ---- SQLite helpers ----------------------------------------------------------------------

struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

struct DbDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbDeleter>;

// Codes that mean "the file's content is not a usable database" (as opposed to "could not
// get at it": permissions, locks, I/O, memory), which must never cost the player the file.
bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
           primary == SQLITE_SCHEMA || primary == SQLITE_RANGE || primary == SQLITE_MISMATCH;
}

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a statement that yields one integer (a pragma); rc is the failing code, if any.
int queryInt(sqlite3* db, const char* sql, long long* out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Stmt s(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        *out = sqlite3_column_int64(s.get(), 0);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void fsyncDir(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool pathExists(const fs::path& p) {
    std::error_code ec;
    fs::file_type type = fs::symlink_status(p, ec).type();
    return type != fs::file_type::not_found && type != fs::file_type::none;
}

// Creates the missing directories above `file` and syncs the entries it made.
bool ensureParentDirs(const fs::path& file, std::string* error) {
    fs::path parent = file.parent_path();
    if (parent.empty()) return true;
    std::vector<fs::path> missing;
    for (fs::path p = parent; !p.empty() && !pathExists(p); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec || !fs::is_directory(parent, ec)) {
        *error = ec ? ec.message() : std::string("not a directory");
        return false;
    }
    for (const fs::path& p : missing) fsyncDir(p.parent_path());
    return true;
}

enum class Verdict { ok, broken, unusable };
struct Check {
    Verdict verdict = Verdict::ok;
    std::string reason;
    int rc = SQLITE_OK;  // the failing SQLite code, when one failed
};

Check fail(sqlite3* db, int rc, const char* what) {
    Check c;
    c.verdict = isDamage(rc) ? Verdict::broken : Verdict::unusable;
    c.reason = format("%s: %s", what, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    c.rc = rc;
    return c;
}

// Codes that mean "this file (or its folder) cannot be written here": the file may still
// be read, and the player's progress in it loaded.
bool isNotWritable(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
           primary == SQLITE_AUTH;
}
Check broken(std::string reason) { return {Verdict::broken, std::move(reason)}; }

// Looks at an opened file inside a write transaction (so a second process creating the
// same store at the same moment is waited for, not judged half-made), and lays out the
// table in a file that is new. Nothing is written to a file that turns out foreign.
enum class Existed { no, emptyFile, yes };

Check inspectOrCreate(sqlite3* db, Existed existed, bool readOnly = false) {
    int rc = exec(db, readOnly ? "BEGIN" : "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return fail(db, rc, "cannot read it");
    struct Rollback {
        sqlite3* db;
        bool active = true;
        ~Rollback() {
            if (active) exec(db, "ROLLBACK");
        }
    } rollback{db};

    long long appId = 0, version = 0, objects = 0;
    if ((rc = queryInt(db, "PRAGMA application_id", &appId)) != SQLITE_OK)
        return fail(db, rc, "cannot read the header");
    if ((rc = queryInt(db, "PRAGMA user_version", &version)) != SQLITE_OK)
        return fail(db, rc, "cannot read the header");
    if ((rc = queryInt(db, "SELECT count(*) FROM sqlite_master", &objects)) != SQLITE_OK)
        return fail(db, rc, "cannot read the schema");
    if (appId == 0 && version == 0 && objects == 0) {  // nothing in it (yet)
        if (existed == Existed::emptyFile) return broken("the file is empty");
        if (existed == Existed::yes || readOnly) return broken("not a Hexbrew store (no database in it)");
        std::string sql = format("PRAGMA application_id = %d; PRAGMA user_version = %d; %s",
                                 kApplicationId, kFormatVersion, kSchema);
        if ((rc = exec(db, sql.c_str())) != SQLITE_OK) return fail(db, rc, "cannot lay out the store");
    } else {
        if (appId != kApplicationId)
            return broken(format("not a Hexbrew store (application_id %lld)", appId));
        if (version > kFormatVersion)
            return {Verdict::unusable,
                    format("written by a newer version (format %lld, this one reads %d)", version,
                           kFormatVersion)};
        if (version < 1) return broken(format("unknown format version %lld", version));

        // The table, column by column: (name, pk).
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('kv') ORDER BY cid", -1,
                                &raw, nullptr);
        Stmt cols(raw);
        if (rc != SQLITE_OK) return fail(db, rc, "cannot read the schema");
        std::string shape;
        while ((rc = sqlite3_step(cols.get())) == SQLITE_ROW) {
            const unsigned char* name = sqlite3_column_text(cols.get(), 0);
            shape += format("%s/%d ", name ? reinterpret_cast<const char*>(name) : "",
                            sqlite3_column_int(cols.get(), 1));
        }
        if (rc != SQLITE_DONE) return fail(db, rc, "cannot read the schema");
        if (shape != "key/1 type/0 value/0 ") return broken("the table has the wrong shape");

        raw = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &raw, nullptr);
        Stmt check(raw);
        if (rc != SQLITE_OK) return fail(db, rc, "integrity check failed");
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(db, rc, "integrity check failed");
        const unsigned char* answer = sqlite3_column_text(check.get(), 0);
        std::string result = answer ? reinterpret_cast<const char*>(answer) : "";
        if (result != "ok") {
            for (char& ch : result)
                if (ch == '\n') ch = ' ';
            if (result.size() > 200) result.resize(200);
            return broken("integrity check failed: " + result);
        }
    }
    if (readOnly) return {};  // the rollback ends the read
    if ((rc = exec(db, "COMMIT")) != SQLITE_OK) return fail(db, rc, "cannot commit");
    rollback.active = false;
    return {};
}

// Asks for a journal mode; returns the one in force after it ("" if the pragma failed).
std::string setJournalMode(sqlite3* db, const char* mode) {
    std::string sql = format("PRAGMA journal_mode = %s", mode);
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr);
    Stmt s(raw);
    if (rc != SQLITE_OK || sqlite3_step(s.get()) != SQLITE_ROW) return "";
    const unsigned char* m = sqlite3_column_text(s.get(), 0);
    return m ? reinterpret_cast<const char*>(m) : "";
}

// A write that is rolled back at once: whether this connection can write the file at all
// (a folder that cannot take the journal only shows at the first write).
int probeWrite(sqlite3* db) {
    int rc = exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    rc = exec(db, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (x'01', 1, 0)");
    exec(db, "ROLLBACK");
    return rc;
}

// "file:" URI of a path (SQLite's URI syntax: '%', '?' and '#' are escaped).
std::string fileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#')
            uri += format("%%%02X", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri + "?" + query;
}

// Copies a store file that cannot be written into a database in memory. Without a
// write-ahead log beside it the file is read as immutable: the main file alone, and
// nothing created next to it. With one (a process was killed before it could fold the
// log in) the read-only open reads the log too; where that cannot be set up, the main
// file alone is the best there is. Null with *why set when nothing gives a usable store.
sqlite3* copyIntoMemory(const std::string& file, std::string* why) {
    std::vector<const char*> queries{"immutable=1"};
    if (pathExists(file + "-wal")) queries.insert(queries.begin(), "mode=ro");
    for (const char* query : queries) {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(fileUri(file, query).c_str(), &raw,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        Db src(raw);
        if (rc != SQLITE_OK) {
            *why = format("cannot open it to read: %s", raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
            continue;
        }
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        Check check = inspectOrCreate(raw, Existed::yes, true);
        if (check.verdict != Verdict::ok) {
            *why = check.reason;
            if (check.verdict == Verdict::broken) return nullptr;  // the content itself is bad
            continue;
        }
        sqlite3* mem = nullptr;
        sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr);
        Db copy(mem);
        sqlite3_backup* backup = mem ? sqlite3_backup_init(mem, "main", raw, "main") : nullptr;
        if (!backup) {
            *why = format("cannot copy it: %s", mem ? sqlite3_errmsg(mem) : "out of memory");
            continue;
        }
        rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            *why = format("cannot copy it: %s", sqlite3_errstr(rc));
            continue;
        }
        return copy.release();
    }
    return nullptr;
}

// Moves `path` (and its WAL / rollback journal, which belong to it) to the first free
// "<path>.broken-<seconds>[-n]" and returns that name, or "" with *error set.
std::string setAside(const std::string& path, std::string* error) {
    std::string base = path + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    for (int n = 1; pathExists(target) || pathExists(target + "-wal") || pathExists(target + "-journal"); ++n)
        target = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        *error = std::strerror(errno);
        return "";
    }
    for (const char* side : {"-wal", "-journal"}) {
        std::string from = path + side;
        if (pathExists(from)) std::rename(from.c_str(), (target + side).c_str());
    }
    std::error_code ec;
    fs::remove(path + "-shm", ec);  // index of the WAL just moved; rebuilt on demand
    fsyncDir(fs::path(path).parent_path());
    return target;
}

}  // namespace

// ---- Impl --------------------------------------------------------------------------------

struct KeyStore::Impl {
    Db db;
    std::string path;
    std::string setAsidePath;
    std::string loadedFrom;  // a file that could be read but not written, copied in here
    Stmt get, put, del;
    // Recursive: an open batch holds it for its whole scope, and its sets take it again.
    std::recursive_mutex mu;
    int batchDepth = 0;          // batches alive (nested ones join the outermost)
    bool inTransaction = false;  // a batch's BEGIN ran and its COMMIT has not
    std::vector<std::function<void()>> afterBatch;  // whenWritten inside a batch
    // What reads found, by key (nullopt: absent). The game asks for the same few keys on
    // every frame; only this store writes the file while it is open, so an entry holds
    // until this store sets or removes its key. A set drops the entry rather than taking
    // the value as given, so a later read returns exactly what SQLite gives back.
    mutable std::unordered_map<std::string, std::optional<Value>> known;

    // Takes an opened database whose table exists; false if the statements do not compile.
    bool prepare() {
        auto make = [&](const char* sql, Stmt* out) {
            sqlite3_stmt* raw = nullptr;
            int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
            out->reset(raw);
            return rc == SQLITE_OK;
        };
        return make("SELECT type, value FROM kv WHERE key = ?1", &get) &&
               make("INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3)"
                    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                    &put) &&
               make("DELETE FROM kv WHERE key = ?1", &del);
    }

    // The store as log lines name it.
    const char* name() const { return path.empty() ? "(memory)" : path.c_str(); }

    void warn(const char* what, const std::string& key) const {
        GE_WARN("key store %s: %s \"%s\": %s", name(), what, key.c_str(), sqlite3_errmsg(db.get()));
    }

    // Caller holds mu. Inside a batch, its first change opens its transaction. Where that
    // cannot be done, the changes are written one by one, each as durable as outside.
    void beforeWrite() {
        if (batchDepth == 0 || inTransaction) return;
        if (exec(db.get(), "BEGIN IMMEDIATE") == SQLITE_OK) {
            inTransaction = true;
            return;
        }
        GE_WARN("key store %s: cannot start a batch (%s); its sets are written one by one", name(),
                sqlite3_errmsg(db.get()));
    }

    // Caller holds mu, after a change that failed. SQLite ends the whole transaction on
    // some failures (I/O, a full disk, no memory): the batch's earlier changes went with
    // it, and what reads found inside it no longer holds.
    void afterFailedWrite() {
        if (!inTransaction || !sqlite3_get_autocommit(db.get())) return;
        GE_WARN("key store %s: the batch was rolled back; its earlier sets are not saved", name());
        inTransaction = false;
        known.clear();
    }

    // Caller holds mu: the outermost batch ends.
    void commitBatch() {
        if (!inTransaction) return;
        inTransaction = false;
        if (exec(db.get(), "COMMIT") == SQLITE_OK) return;
        GE_WARN("key store %s: cannot write a batch of sets: %s; they are not saved", name(),
                sqlite3_errmsg(db.get()));
        if (!sqlite3_get_autocommit(db.get())) exec(db.get(), "ROLLBACK");
        known.clear();
    }

    // Caller holds mu.
    std::optional<Value> lookup(const std::string& key) const {
        if (!get) return std::nullopt;
        if (auto it = known.find(key); it != known.end()) return it->second;
        sqlite3_stmt* s = get.get();
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        std::optional<Value> out;
        int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            out = readValue(s);
            known.emplace(key, out);
        } else if (rc == SQLITE_DONE) {
            known.emplace(key, std::nullopt);
        } else {
            warn("cannot read", key);  // not kept: the next read tries again
        }
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return out;
    }

    static std::optional<Value> readValue(sqlite3_stmt* s) {
        int type = sqlite3_column_int(s, 0);
        int column = sqlite3_column_type(s, 1);
        auto blobBits = [&](void* dst, int size) {
            if (sqlite3_column_bytes(s, 1) != size) return false;
            std::memcpy(dst, sqlite3_column_blob(s, 1), static_cast<std::size_t>(size));
            return true;
        };
        auto clampInt = [](long long v) {
            return static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
        };
        switch (type) {
            case tBool: return Value(sqlite3_column_int64(s, 1) != 0);
            case tInt: return Value(clampInt(sqlite3_column_int64(s, 1)));
            case tFloat:
                if (column == SQLITE_BLOB) {
                    float f = 0;
                    if (blobBits(&f, sizeof f)) return Value(f);
                }
                return Value(doubleToFloat(sqlite3_column_double(s, 1)));
            case tDouble:
                if (column == SQLITE_BLOB) {
                    double d = 0;
                    if (blobBits(&d, sizeof d)) return Value(d);
                }
                return Value(sqlite3_column_double(s, 1));
            default: break;
        }
        // Text, or a row this code did not write: go by what SQLite holds.
        switch (column) {
            case SQLITE_NULL: return std::nullopt;
            case SQLITE_INTEGER:
                if (type != tText) return Value(clampInt(sqlite3_column_int64(s, 1)));
                break;
            case SQLITE_FLOAT:
                if (type != tText) return Value(sqlite3_column_double(s, 1));
                break;
            default: break;
        }
        const unsigned char* text = sqlite3_column_text(s, 1);
        int n = sqlite3_column_bytes(s, 1);
        return Value(std::string(text ? reinterpret_cast<const char*>(text) : "", static_cast<std::size_t>(n)));
    }

    void store(const std::string& key, const Value& v) {
        std::lock_guard lock(mu);
        if (!put) return;
        // A set that changes nothing is already on disk: skip the write and its fsync.
        if (std::optional<Value> current = lookup(key); current && identical(*current, v)) return;
        sqlite3_stmt* s = put.get();
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 2, static_cast<int>(v.index()));
        static_assert(std::is_same_v<std::variant_alternative_t<tBool, Value>, bool> &&
                      std::is_same_v<std::variant_alternative_t<tText, Value>, std::string>);
        std::visit(Overload{[&](bool b) { sqlite3_bind_int(s, 3, b ? 1 : 0); },
                            [&](int i) { sqlite3_bind_int(s, 3, i); },
                            [&](float f) {
                                if (std::isnan(f))
                                    sqlite3_bind_blob(s, 3, &f, sizeof f, SQLITE_TRANSIENT);
                                else
                                    sqlite3_bind_double(s, 3, static_cast<double>(f));
                            },
                            [&](double d) {
                                if (std::isnan(d))
                                    sqlite3_bind_blob(s, 3, &d, sizeof d, SQLITE_TRANSIENT);
                                else
                                    sqlite3_bind_double(s, 3, d);
                            },
                            [&](const std::string& t) {
                                sqlite3_bind_text(s, 3, t.data(), static_cast<int>(t.size()),
                                                  SQLITE_STATIC);
                            }},
                   v);
        known.erase(key);
        beforeWrite();
        bool failed = sqlite3_step(s) != SQLITE_DONE;
        if (failed) warn("cannot write", key);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (failed) afterFailedWrite();
    }

    template <class T, class Convert>
    T fetch(const std::string& key, T def, Convert convert) {
        std::lock_guard lock(mu);
        std::optional<Value> v = lookup(key);
        return v ? convert(*v) : def;
    }
};

// ---- KeyStore ----------------------------------------------------------------------------

KeyStore::KeyStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
KeyStore::~KeyStore() = default;

std::unique_ptr<KeyStore> KeyStore::inMemory() {
    auto impl = std::make_unique<Impl>();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    impl->db.reset(raw);
    if (rc != SQLITE_OK || exec(raw, kSchema) != SQLITE_OK || !impl->prepare()) {
        GE_WARN("key store: cannot make an in-memory store (%s); values will not be kept",
                raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        impl->get.reset();
        impl->put.reset();
        impl->del.reset();
    }
    return std::unique_ptr<KeyStore>(new KeyStore(std::move(impl)));
}

std::unique_ptr<KeyStore> KeyStore::open(const std::string& path) {
    auto memoryBecause = [&](const std::string& why) {
        GE_WARN("key store %s: %s; keeping the store in memory (nothing will be saved)",
                path.c_str(), why.c_str());
        return inMemory();
    };
    // The file can be read but not written: play from a copy of it in memory.
    auto readOnlyBecause = [&](const std::string& file, const std::string& why) {
        std::string failure;
        sqlite3* copy = copyIntoMemory(file, &failure);
        if (!copy) return memoryBecause(why + ", and it cannot be read either: " + failure);
        auto impl = std::make_unique<Impl>();
        impl->db.reset(copy);
        impl->loadedFrom = path;
        if (!impl->prepare())
            return memoryBecause(why + ", and its copy cannot be set up: " + sqlite3_errmsg(copy));
        GE_WARN("key store %s: %s; its progress is loaded and played from memory, but progress will "
                "not be saved",
                path.c_str(), why.c_str());
        return std::unique_ptr<KeyStore>(new KeyStore(std::move(impl)));
    };
    if (path.empty()) return memoryBecause("no file name");

    std::string error;
    if (!ensureParentDirs(path, &error)) return memoryBecause("cannot create its folder: " + error);

    // SQLite reads ":memory:" and names starting with ':' specially; keep them files.
    std::string file = path[0] == ':' ? "./" + path : path;
    std::string movedTo;
    for (int round = 0; round < 2; ++round) {
        std::error_code ec;
        Existed existed = !pathExists(file)             ? Existed::no
                          : fs::file_size(file, ec) == 0 && !ec ? Existed::emptyFile
                                                           : Existed::yes;
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(file.c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        Db db(raw);
        if (rc != SQLITE_OK)
            return memoryBecause(format("cannot open: %s", raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        // Until the file is known good, closing must not checkpoint a WAL into it (that
        // would write into a broken file, and delete the WAL that belongs with it).
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (sqlite3_db_readonly(raw, "main") == 1) {
            db.reset();
            return readOnlyBecause(file, "the file can be read but not written");
        }

        // A new file has nothing to lose: its layout goes in with the journal in memory
        // (see the notes at the top), synced as every write is. A file that was there keeps
        // its journal on disk (and is not touched before it has been looked at: the pragmas
        // read its schema).
        if (existed == Existed::no) {
            if ((rc = exec(raw, "PRAGMA synchronous = FULL")) != SQLITE_OK)
                return memoryBecause(format("cannot set up: %s", sqlite3_errmsg(raw)));
            exec(raw, "PRAGMA journal_mode = MEMORY");
        }
        Check check = inspectOrCreate(raw, existed);
        if (check.verdict == Verdict::unusable && existed == Existed::yes && isNotWritable(check.rc)) {
            db.reset();
            return readOnlyBecause(file, "the file cannot be written here (" + check.reason + ")");
        }
        if (check.verdict == Verdict::unusable) return memoryBecause(check.reason);
        if (check.verdict == Verdict::broken) {
            db.reset();
            if (round > 0) return memoryBecause("the new file is unusable too: " + check.reason);
            movedTo = setAside(file, &error);
            if (movedTo.empty())
                return memoryBecause(check.reason + ", and it cannot be moved aside: " + error);
            GE_WARN("key store %s: %s; moved it aside to %s and starting an empty store",
                    path.c_str(), check.reason.c_str(), movedTo.c_str());
            continue;
        }

        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (existed == Existed::no) fsyncDir(fs::path(file).parent_path());
        // WAL keeps a set to one fsync; if the file system cannot do WAL, SQLite stays in
        // its rollback journal, which FULL makes just as durable (only slower).
        std::string journal = setJournalMode(raw, "WAL");
        if (journal != "wal") {
            // The journal kept in memory for a new file's layout is no journal across a
            // kill: without WAL, back to the rollback journal on disk.
            if (journal == "memory" && (journal = setJournalMode(raw, "DELETE")) != "delete")
                return memoryBecause(format("cannot keep a journal on disk: %s", sqlite3_errmsg(raw)));
            log("key store %s: journal mode %s (no WAL here); sets will be slower", path.c_str(),
                journal.empty() ? "unknown" : journal.c_str());
        }
        if ((rc = exec(raw, "PRAGMA synchronous = FULL")) != SQLITE_OK)
            return memoryBecause(format("cannot set up: %s", sqlite3_errmsg(raw)));
        if ((rc = probeWrite(raw)) != SQLITE_OK) {
            std::string why = format("the file cannot be written here (%s)", sqlite3_errmsg(raw));
            db.reset();
            if (existed == Existed::yes && isNotWritable(rc)) return readOnlyBecause(file, why);
            return memoryBecause(why);
        }

        auto impl = std::make_unique<Impl>();
        impl->db = std::move(db);
        impl->path = path;
        impl->setAsidePath = movedTo;
        if (!impl->prepare())
            return memoryBecause(format("cannot set up: %s", sqlite3_errmsg(impl->db.get())));
        return std::unique_ptr<KeyStore>(new KeyStore(std::move(impl)));
    }
    return memoryBecause("cannot make a usable file");
}

std::string KeyStore::defaultPath() {
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    if (std::string save = env("HEXBREW_SAVE"); !save.empty()) return save;
    // By the XDG base-directory rules a relative XDG_DATA_HOME is invalid and ignored.
    if (std::string xdg = env("XDG_DATA_HOME"); !xdg.empty() && xdg[0] == '/')
        return (fs::path(xdg) / "hexbrew" / "save.db").string();
    std::string home = env("HOME");
    if (home.empty()) {
        std::vector<char> buf(16384);
        passwd pw{};
        passwd* found = nullptr;
        if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
            home = found->pw_dir;
    }
    if (!home.empty()) return (fs::path(home) / ".local" / "share" / "hexbrew" / "save.db").string();
    return "./hexbrew-save.db";
}

bool KeyStore::getBool(const std::string& key, bool def) const { return impl_->fetch(key, def, asBool); }
int KeyStore::getInt(const std::string& key, int def) const { return impl_->fetch(key, def, asInt); }
float KeyStore::getFloat(const std::string& key, float def) const {
    return impl_->fetch(key, def, asFloat);
}
double KeyStore::getDouble(const std::string& key, double def) const {
    return impl_->fetch(key, def, asDouble);
}
std::string KeyStore::getString(const std::string& key, const std::string& def) const {
    return impl_->fetch(key, def, asString);
}

void KeyStore::setBool(const std::string& key, bool value) { impl_->store(key, Value(value)); }
void KeyStore::setInt(const std::string& key, int value) { impl_->store(key, Value(value)); }
void KeyStore::setFloat(const std::string& key, float value) { impl_->store(key, Value(value)); }
void KeyStore::setDouble(const std::string& key, double value) { impl_->store(key, Value(value)); }
void KeyStore::setString(const std::string& key, const std::string& value) {
    impl_->store(key, Value(value));
}

bool KeyStore::has(const std::string& key) const {
    std::lock_guard lock(impl_->mu);
    return impl_->lookup(key).has_value();
}

void KeyStore::remove(const std::string& key) {
    std::lock_guard lock(impl_->mu);
    if (!impl_->del) return;
    impl_->known.erase(key);
    impl_->beforeWrite();
    sqlite3_stmt* s = impl_->del.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    bool failed = sqlite3_step(s) != SQLITE_DONE;
    if (failed) impl_->warn("cannot remove", key);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (failed) impl_->afterFailedWrite();
}

void KeyStore::flush() {
    // Outside a batch each set is a committed, fsync'd transaction already; inside one,
    // its end commits (committing here would split what must be written as a whole).
}

KeyStore::Batch::Batch(KeyStore& store) : store_(store) {
    store_.impl_->mu.lock();
    ++store_.impl_->batchDepth;
}

KeyStore::Batch::~Batch() {
    Impl& impl = *store_.impl_;
    std::vector<std::function<void()>> then;
    if (--impl.batchDepth == 0) {
        impl.commitBatch();
        then.swap(impl.afterBatch);
    }
    impl.mu.unlock();
    // Outside the lock: what runs here may use the store (and other threads may again).
    for (std::function<void()>& fn : then) fn();
}

void KeyStore::whenWritten(std::function<void()> fn) {
    {
        std::lock_guard lock(impl_->mu);
        if (impl_->batchDepth > 0) {
            impl_->afterBatch.push_back(std::move(fn));
            return;
        }
    }
    fn();
}

const std::string& KeyStore::path() const { return impl_->path; }
const std::string& KeyStore::setAsidePath() const { return impl_->setAsidePath; }
const std::string& KeyStore::loadedFrom() const { return impl_->loadedFrom; }

namespace {
std::unique_ptr<KeyStore>& sharedSlot() {
    static std::unique_ptr<KeyStore> slot;
    return slot;
}
}  // namespace

KeyStore* KeyStore::shared() { return sharedSlot().get(); }
void KeyStore::installShared(std::unique_ptr<KeyStore> store) {
    sharedSlot() = std::move(store);
}

}  // namespace ge
