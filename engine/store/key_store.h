#pragma once
// The key-value store that holds the player's saved state.
//
// One SQLite file. Values are typed (bool, int, float, double, text); a typed get of an
// absent key returns the caller's default. Every set is written through before it
// returns, so a process killed right after a set keeps the value. Floats and doubles
// read back bit-exact.
//
// A batch (KeyStore::Batch, a scope) groups the sets and removals that belong together
// into one write: while it is alive they are kept in one transaction, and its end
// writes them all through at once, before the batch's destructor returns. A process
// killed inside a batch keeps none of its changes, one killed after its end keeps them
// all: all or nothing, never a part. Reads inside a batch see its changes. A batch
// opened inside another joins it (only the outermost end writes). A batch that cannot be
// written at its end is logged and its changes are lost, as a failed set is; a set that
// fails inside one is logged as outside, and when the failure ends the transaction
// (an I/O error, a full disk) the batch's earlier changes are lost with it and the rest
// of the batch goes on in a new one. A batch belongs to the thread that opened it: other
// threads' calls on the store wait until it ends. The store must outlive its batches.
//
// A file that cannot be used as a store (empty, truncated, foreign, not a database) is
// never fatal: it is moved aside under a new name ("<file>.broken-<seconds>[-n]") and the
// store starts empty, with a log line saying so. A good file that can be read but not
// written (its permissions, its folder's, a read-only disk) is copied into memory: its
// values are all there, sets work for the rest of the run, and the warning says that
// progress will not be saved.
//
// Reading a value as another type converts it:
//   int, bool, float, double  -> each other numerically (to int: truncated toward zero and
//                                clamped to the int range, NaN gives 0; to bool: non-zero)
//   text -> int                  leading-digits conversion like atoi ("12abc" -> 12,
//                                "abc" -> 0), clamped to the int range
//   text -> float, double        leading-number conversion like atof, in the C locale
//   text -> bool                 "true"/"yes"/"on" -> true, "false"/"no"/"off" -> false
//                                (any case), else the atoi-like number is non-zero
//   bool -> text                 "true" / "false"
//   int, float, double -> text   decimal, shortest form that reads back exactly
//
// Implementation notes (key_store.cpp): WAL journal with synchronous=FULL, so a set (or a
// batch) is one fsync'd commit; a set that would not change the stored value writes
// nothing. A new file costs two syncs of its own, and one of its folder, to lay out. A file
// written by a newer format version is left untouched and the store runs in memory. The
// store is safe to use from several threads (one lock per store). What a read finds is
// kept in memory until this store sets or removes that key (the game reads the same keys
// on every frame), so a change made to the file by another connection while the store is
// open is not seen.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ge {

class KeyStore {
public:
    /// Opens or creates the store file (creating missing parent directories).
    static std::unique_ptr<KeyStore> open(const std::string& path);
    /// A store that keeps everything in memory (tests, or when no file can be written).
    static std::unique_ptr<KeyStore> inMemory();

    /// Per-user default place: $HEXBREW_SAVE, else $XDG_DATA_HOME/hexbrew/save.db,
    /// else ~/.local/share/hexbrew/save.db, else ./hexbrew-save.db.
    static std::string defaultPath();

    ~KeyStore();
    KeyStore(const KeyStore&) = delete;
    KeyStore& operator=(const KeyStore&) = delete;

    bool getBool(const std::string& key, bool def = false) const;
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    double getDouble(const std::string& key, double def = 0.0) const;
    std::string getString(const std::string& key, const std::string& def = "") const;

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);

    bool has(const std::string& key) const;
    void remove(const std::string& key);
    /// Makes sure everything set so far is on disk (sets already are; kept for callers).
    /// Inside a batch it does nothing: the batch's end writes everything through.
    void flush();

    /// Runs `fn` once everything set so far is written through: at once outside a batch,
    /// right after the outermost batch's end inside one (its write done, or failed and
    /// logged), in the order given. For what must not be told before it is saved (a
    /// report to the host of what was just set).
    void whenWritten(std::function<void()> fn);

    /// Groups the sets and removals made while it is alive into one write (see above).
    ///   { ge::KeyStore::Batch batch(store); store.setInt("a", 1); store.setInt("b", 2); }
    class Batch {
    public:
        explicit Batch(KeyStore& store);
        /// Writes the batch through (the outermost one only) before returning.
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyStore& store_;
    };

    /// The file in use ("" for an in-memory store).
    const std::string& path() const;
    /// Where a broken file was moved at open, or "".
    const std::string& setAsidePath() const;
    /// The file this in-memory store was copied from because it could be read but not
    /// written, or "".
    const std::string& loadedFrom() const;

    /// The store the game uses (process-wide). Null until installed.
    static KeyStore* shared();
    /// Replaces (and destroys) the previous one; install before other threads use it.
    static void installShared(std::unique_ptr<KeyStore> store);

    struct Impl;

private:
    explicit KeyStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace ge
