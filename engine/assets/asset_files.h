#pragma once
// Asset lookup through an ordered list of search paths.
//
// A relative name is tried under each root in order and the first hit wins. Names are
// normalised first: doubled slashes collapse ("UI//MagicUI/a.png" is "UI/MagicUI/a.png")
// and leading "./" is dropped. Absolute names are used as they are. Names that climb out
// of a root ("..") are refused, so a name from a data file cannot reach other files.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ge {

class AssetFiles {
public:
    static AssetFiles& get();

    void setSearchPaths(std::vector<std::string> roots);
    void addSearchPath(const std::string& root);
    const std::vector<std::string>& searchPaths() const { return roots_; }
    /// Changes each time the search paths do: caches of what files hold compare it to
    /// know whether what they keep may be stale.
    std::uint64_t generation() const { return generation_; }

    /// The normalised form of a name (see the header comment).
    static std::string normalise(const std::string& name);

    /// Full path of the first match, or "" when there is none.
    std::string resolve(const std::string& name) const;
    bool exists(const std::string& name) const { return !resolve(name).empty(); }

    /// Whole file as bytes, unchanged; false when missing or unreadable.
    bool read(const std::string& name, std::string& out) const;
    /// At most the first `maxBytes` of the file (all of a shorter one); false when
    /// missing or unreadable.
    bool readPrefix(const std::string& name, std::size_t maxBytes, std::string& out) const;
    /// Whole file, or "" when missing.
    std::string readText(const std::string& name) const;
    std::vector<std::uint8_t> readBytes(const std::string& name) const;

    /// Reads on a worker thread; `done(ok, content)` runs on the main thread in the
    /// task phase of the next tick (the tick waits for reads still in flight, so a run
    /// on the fixed clock sees every completion at the same tick, whatever the disk does).
    void readAsync(const std::string& name, std::function<void(bool, std::string)> done) const;
    /// Blocks until every read started so far has posted its completion.
    void waitForPendingReads() const;

    /// Reads a file by its real path (no search).
    static bool readPath(const std::string& path, std::string& out);

private:
    std::vector<std::string> roots_;
    std::uint64_t generation_ = 0;
    struct Pending;
    Pending& pending() const;
};

}  // namespace ge
