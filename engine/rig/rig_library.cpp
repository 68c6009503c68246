/*
 * Loads armature files and keeps their armatures by name. load() answers from files_ when the file
 * has an entry, success or failure alike; otherwise it reads the text and hands it to finish(),
 * which parses it, registers the sheets and calls add(). loadAsync() goes through the same two
 * functions, so both routes leave the same state behind.
 */
#include "engine/rig/rig_library.h"

#include "engine/assets/asset_files.h"
#include "engine/core/log.h"
#include "engine/core/main_queue.h"
#include "engine/gfx/frames.h"

namespace ge {

RigLibrary& RigLibrary::get() {
    static RigLibrary library;
    return library;
}

bool RigLibrary::load(const std::string& file) { return load(file, "", ""); }

bool RigLibrary::load(const std::string& file, const std::string& sheet, const std::string& image) {
    auto known = files_.find(file);
    if (known != files_.end()) {
        // A file loaded earlier without this sheet still gains it here; one that is already
        // registered is left alone.
        if (known->second && !sheet.empty() && !FrameRegistry::get().hasSheet(sheet))
            FrameRegistry::get().addSheet(sheet, image);
        return known->second;
    }
    std::string text;
    bool read = AssetFiles::get().read(file, text);
    return finish(file, sheet, image, read, text);
}

bool RigLibrary::finish(const std::string& file, const std::string& sheet, const std::string& image,
                        bool read, const std::string& text) {
    if (!read) {
        GE_WARN("armature file \"%s\" not found", file.c_str());
        // The false entry is also what failedFileOf() looks for.
        files_[file] = false;
        return false;
    }
    RigFileData data;
    std::string error;
    if (!parseRigFile(text, file, data, &error)) {
        GE_WARN("armature file \"%s\" rejected: %s", file.c_str(), error.c_str());
        files_[file] = false;
        return false;
    }
    // A sheet that fails logs on its own; the armatures still load and its displays
    // draw nothing.
    for (const std::string& s : data.sheets)
        if (!FrameRegistry::get().hasSheet(s)) FrameRegistry::get().addSheet(s);
    if (!sheet.empty()) FrameRegistry::get().addSheet(sheet, image);
    add(file, data);
    return true;
}

void RigLibrary::add(const std::string& file, const RigFileData& data) {
    files_[file] = true;
    for (const auto& arm : data.armatures) armatures_[arm->name] = arm;
}

void RigLibrary::loadAsync(const std::string& file, std::function<void(bool)> done) {
    loadAsync(file, "", "", std::move(done));
}

void RigLibrary::loadAsync(const std::string& file, const std::string& sheet, const std::string& image,
                           std::function<void(bool)> done) {
    // Tests for an entry, not for its value: a file that failed counts as known too, and load()
    // then returns the stored result without reading.
    if (files_.count(file)) {
        bool ok = load(file, sheet, image);
        MainQueue::get().post([ok, done = std::move(done)] {
            if (done) done(ok);
        });
        return;
    }
    // The names are captured by value, since the caller's strings may be gone when the callback
    // runs.
    AssetFiles::get().readAsync(file, [this, file, sheet, image, done = std::move(done)](bool read,
                                                                                        std::string text) {
        // Another request may have loaded the file while this one was reading.
        bool ok = files_.count(file) ? load(file, sheet, image) : finish(file, sheet, image, read, text);
        if (done) done(ok);
    });
}

std::shared_ptr<const RigArmatureData> RigLibrary::armature(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second;
}

bool RigLibrary::failedFileOf(const std::string& armature) const {
    // The leading slash makes the whole file name count: for "cat", "fx/cat.ExportJson" matches
    // and "fx/bobcat.ExportJson" does not. A path without a folder has no slash, so it is compared
    // separately below.
    const std::string ending = "/" + armature + ".ExportJson";
    for (const auto& [file, loaded] : files_) {
        if (loaded) continue;
        if (file == armature + ".ExportJson" ||
            (file.size() > ending.size() && file.compare(file.size() - ending.size(), ending.size(), ending) == 0))
            return true;
    }
    return false;
}

bool RigLibrary::isLoaded(const std::string& file) const {
    auto it = files_.find(file);
    return it != files_.end() && it->second;
}

// Rigs already made hold their armature through a shared_ptr, so their data outlives this.
void RigLibrary::clear() {
    files_.clear();
    armatures_.clear();
}

}  // namespace ge
