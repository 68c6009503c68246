#pragma once
// The cache of loaded armature data. Loading a ".ExportJson" file registers its sprite
// sheets and makes its armatures available by name to Rig::create. Loading a file again
// is a cheap no-op; an armature name loaded again from another file replaces the earlier
// one (rigs already made keep the data they were made from).
//
// A file that is missing or malformed loads nothing and is logged once; loading it
// again reports the same failure without reading it again (until clear()).

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/rig/rig_data.h"

namespace ge {

class RigLibrary {
public:
    static RigLibrary& get();

    /// Loads a file and the sheets it lists; false when it is missing or malformed.
    bool load(const std::string& file);
    /// Same, and also registers `sheet` with `image` as its picture (after the file's own
    /// sheets, so this image wins for a sheet the file lists too).
    bool load(const std::string& file, const std::string& sheet, const std::string& image);

    /// Reads the file on a worker thread and parses it on the main thread, in the task
    /// phase of a later tick, then calls `done(ok)` there. Each call is one request; a
    /// file that is already loaded still answers through the task queue.
    void loadAsync(const std::string& file, std::function<void(bool)> done);
    void loadAsync(const std::string& file, const std::string& sheet, const std::string& image,
                   std::function<void(bool)> done);

    /// Adds parsed data under a file name (what load does after parsing).
    void add(const std::string& file, const RigFileData& data);

    /// The armature of that name, or null when none is loaded.
    std::shared_ptr<const RigArmatureData> armature(const std::string& name) const;
    /// The file loaded successfully.
    bool isLoaded(const std::string& file) const;
    /// A file named after the armature ("<folder>/<name>.ExportJson", the pack's naming)
    /// failed to load, and was reported then.
    bool failedFileOf(const std::string& armature) const;
    /// Forgets every file and armature (tests, engine reset).
    void clear();

private:
    bool finish(const std::string& file, const std::string& sheet, const std::string& image,
                bool read, const std::string& text);

    std::map<std::string, bool> files_;  // file -> loaded (false: failed and logged)
    std::map<std::string, std::shared_ptr<const RigArmatureData>> armatures_;
};

}  // namespace ge
