#include "engine/gfx/frames.h"

#include <nlohmann/json.hpp>

#include "engine/assets/asset_cache.h"
#include "engine/assets/asset_files.h"
#include "engine/core/log.h"

namespace ge {

FrameRegistry& FrameRegistry::get() {
    static FrameRegistry r;
    return r;
}

namespace {
bool numbers(const nlohmann::json& j, std::size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

std::string siblingPath(const std::string& sheet, const std::string& file) {
    if (file.empty() || file.find('/') != std::string::npos) return file;
    std::size_t slash = sheet.rfind('/');
    return slash == std::string::npos ? file : sheet.substr(0, slash + 1) + file;
}
}  // namespace

bool FrameRegistry::parseSheet(const std::string& text, const std::string& sheetName,
                               const std::string& image, std::map<std::string, Frame>& out,
                               std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    // value("format", "") would throw for a member of another type; check the type first.
    if (!j.contains("format") || !j["format"].is_string() || j["format"].get<std::string>() != "ge-atlas/1")
        return fail("format is not ge-atlas/1");
    std::string picture = image;
    if (picture.empty()) {
        if (j.contains("image") && j["image"].is_string())
            picture = siblingPath(sheetName, j["image"].get<std::string>());
        else
            return fail("no image");
    }
    if (!j.contains("frames") || !j["frames"].is_object()) return fail("frames must be an object");
    std::map<std::string, Frame> parsed;
    for (auto it = j["frames"].begin(); it != j["frames"].end(); ++it) {
        const auto& f = it.value();
        if (!f.is_object()) return fail("a frame is not an object");
        Frame fr;
        fr.texture = picture;
        float r[4], o[2] = {0, 0}, off[2] = {0, 0};
        if (!f.contains("rect") || !numbers(f["rect"], 4, r)) return fail("frame rect must be [x, y, w, h]");
        if (r[2] < 0 || r[3] < 0) return fail("frame rect has a negative size");
        fr.rect = {r[0], r[1], r[2], r[3]};
        if (f.contains("original")) {
            if (!numbers(f["original"], 2, o)) return fail("frame original must be [w, h]");
            fr.original = {o[0], o[1]};
        } else {
            fr.original = {r[2], r[3]};
        }
        if (f.contains("offset") && !numbers(f["offset"], 2, off)) return fail("frame offset must be [dx, dy]");
        fr.offset = {off[0], off[1]};
        if (f.contains("rotated")) {
            if (!f["rotated"].is_boolean()) return fail("frame rotated must be a boolean");
            fr.rotated = f["rotated"].get<bool>();
        }
        parsed[it.key()] = fr;
    }
    for (auto& [k, v] : parsed) out[k] = v;
    return true;
}

bool FrameRegistry::addSheet(const std::string& sheet, const std::string& image) {
    // The armatures register their shared sheet again and again: a sheet is read and
    // parsed once for the search paths of one generation (as particle files and picture
    // sizes are), and registered again from that parse. Sheets that failed are read
    // again, and report once.
    std::map<std::string, std::map<std::string, Frame>>& parsed = parsed_.current();
    const std::string key = sheet + '\n' + image;
    auto cached = parsed.find(key);
    if (cached == parsed.end()) {
        std::string text;
        if (!AssetFiles::get().read(sheet, text)) {
            GE_WARN_ONCE("sheet:" + sheet, "sprite sheet \"%s\" not found", sheet.c_str());
            return false;
        }
        std::map<std::string, Frame> frames;
        std::string error;
        if (!parseSheet(text, sheet, image, frames, &error)) {
            GE_WARN_ONCE("sheet:" + sheet, "sprite sheet \"%s\" rejected: %s", sheet.c_str(), error.c_str());
            return false;
        }
        cached = parsed.emplace(key, std::move(frames)).first;
    }
    for (const auto& [name, frame] : cached->second) frames_[name] = frame;
    sheets_[sheet] = true;
    return true;
}

const Frame* FrameRegistry::find(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : &it->second;
}

void FrameRegistry::clear() {
    frames_.clear();
    sheets_.clear();
    parsed_.clear();
}

FlipbookLibrary& FlipbookLibrary::get() {
    static FlipbookLibrary l;
    return l;
}

const Flipbook* FlipbookLibrary::find(const std::string& name) const {
    auto it = books_.find(name);
    return it == books_.end() ? nullptr : &it->second;
}

}  // namespace ge
