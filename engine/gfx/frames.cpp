#include "engine/gfx/frames.h"

#include "engine/assets/asset_cache.h"
#include "engine/assets/asset_files.h"
#include "engine/core/log.h"
#include "engine/rig/json_dom.h"

namespace ge {

FrameRegistry& FrameRegistry::get() {
    static FrameRegistry r;
    return r;
}

namespace {
using json_dom::Element;

// Exactly n numbers, each converted to float from its own type.
bool numbers(Element e, std::size_t n, float* out) {
    json_dom::Array a;
    if (e.get_array().get(a)) return false;
    std::size_t i = 0;
    for (Element x : a) {
        if (i == n || !json_dom::isNumber(x)) return false;
        out[i++] = json_dom::toFloat(x);
    }
    return i == n;
}
}  // namespace

bool FrameRegistry::parseSheet(const std::string& text, const std::string& sheetName,
                               const std::string& image, std::map<std::string, Frame>& out,
                               std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    json_dom::Document doc;
    json_dom::Object j;
    if (!doc.parse(text) || doc.root().get_object().get(j)) return fail("not a JSON object");
    std::string format;
    if (!json_dom::string(j, "format", format) || format != "ge-atlas/1")
        return fail("format is not ge-atlas/1");
    std::string picture = image;
    if (picture.empty()) {
        if (!json_dom::string(j, "image", picture)) return fail("no image");
        picture = json_dom::besideFile(sheetName, picture);
    }
    Element framesMember;
    json_dom::Object frames;
    if (!json_dom::member(j, "frames", framesMember) || framesMember.get_object().get(frames))
        return fail("frames must be an object");
    std::map<std::string, Frame> parsed;
    // By name: of two bad frames the first by name is the one reported.
    for (const auto& [name, value] : json_dom::sortedMembers(frames)) {
        json_dom::Object f;
        if (value.get_object().get(f)) return fail("a frame is not an object");
        Frame fr;
        fr.texture = picture;
        float r[4], o[2] = {0, 0}, off[2] = {0, 0};
        Element member;
        if (!json_dom::member(f, "rect", member) || !numbers(member, 4, r))
            return fail("frame rect must be [x, y, w, h]");
        if (r[2] < 0 || r[3] < 0) return fail("frame rect has a negative size");
        fr.rect = {r[0], r[1], r[2], r[3]};
        if (json_dom::member(f, "original", member)) {
            if (!numbers(member, 2, o)) return fail("frame original must be [w, h]");
            fr.original = {o[0], o[1]};
        } else {
            fr.original = {r[2], r[3]};
        }
        if (json_dom::member(f, "offset", member) && !numbers(member, 2, off))
            return fail("frame offset must be [dx, dy]");
        fr.offset = {off[0], off[1]};
        if (json_dom::member(f, "rotated", member)) {
            if (member.get_bool().get(fr.rotated)) return fail("frame rotated must be a boolean");
        }
        parsed.emplace_hint(parsed.end(), std::string(name), std::move(fr));
    }
    if (out.empty()) {
        out.swap(parsed);
    } else {
        for (auto& [k, v] : parsed) out.insert_or_assign(k, std::move(v));
    }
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
            GE_WARN_ONCE("sheet:" + sheet, "sprite sheet \"%s\" rejected: %s", sheet.c_str(),
                         error.c_str());
            return false;
        }
        cached = parsed.emplace(key, std::move(frames)).first;
    }
    // Both are sorted by name: each frame's place is looked for just after the one before
    // (a whole search only where frames of other sheets come between).
    auto at = frames_.begin();
    for (const auto& [name, frame] : cached->second) at = std::next(frames_.insert_or_assign(at, name, frame));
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
