#include "engine/ui/layout.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_cache.h"
#include "engine/assets/asset_files.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_widgets.h"

namespace ge {
namespace {

using nlohmann::json;

// Limits that keep hostile files from exhausting the stack or producing values a float
// cannot hold.
constexpr int kMaxWidgetDepth = 64;
constexpr std::size_t kMaxNestedFiles = 8;
constexpr double kMaxMagnitude = 1e9;
constexpr double kMaxTime = 1e6;

struct LayoutError {
    std::string what;
};

struct PictureRef {
    std::string name;
    PictureSource source = PictureSource::file;
};

// Layout files as parsed JSON, by name: a window opened again (the win screen at every
// won level, its nested layouts) is built from the document without reading or parsing
// the file again. An entry holds while the file it came from keeps its path, size and
// modification time, and the search paths stay as they were.
struct Document {
    std::string path;
    std::uintmax_t size = 0;
    std::int64_t mtime = 0;
    std::shared_ptr<const json> doc;  // discarded when the text is not JSON
};
AssetCache<Document>& documents() {
    static AssetCache<Document> c;
    return c;
}

bool fileStamp(const std::string& path, std::uintmax_t& size, std::int64_t& mtime) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    size = static_cast<std::uintmax_t>(st.st_size);
    mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

/// The parsed document of a layout file, or null when the file cannot be read.
std::shared_ptr<const json> document(const std::string& file) {
    std::map<std::string, Document>& files = documents().current();
    const std::string path = AssetFiles::get().resolve(file);
    std::uintmax_t size = 0;
    std::int64_t mtime = 0;
    if (path.empty() || !fileStamp(path, size, mtime)) return nullptr;
    auto it = files.find(file);
    if (it != files.end() && it->second.path == path && it->second.size == size && it->second.mtime == mtime)
        return it->second.doc;
    std::string text;
    if (!AssetFiles::readPath(path, text)) return nullptr;
    auto doc = std::make_shared<const json>(json::parse(text, nullptr, false));
    files[file] = Document{path, size, mtime, doc};
    return doc;
}

/// Builds one layout file. Faults throw LayoutError, caught at the top; the widgets made
/// so far are in the frame's release pool and go with it.
class Builder {
public:
    Builder(std::string file, std::vector<std::string>& chain) : file_(std::move(file)), chain_(chain) {}

    LayoutRoot* build(const std::string& text);
    LayoutRoot* build(const json& doc);

private:
    [[noreturn]] void fail(const std::string& why) const;

    // ---- typed members ------------------------------------------------------------
    const json* member(const json& o, const char* key) const;
    bool boolean(const json& o, const char* key, bool def) const;
    double number(const json& o, const char* key, double def, double lo, double hi) const;
    double requiredNumber(const json& o, const char* key, double lo, double hi) const;
    double numberValue(const json& v, const std::string& what, double lo, double hi) const;
    int integer(const json& o, const char* key, int def, std::int64_t lo, std::int64_t hi) const;
    std::string string(const json& o, const char* key, const std::string& def) const;
    std::string requiredString(const json& o, const char* key) const;
    Pt2 pairValue(const json& v, const std::string& what, double lo, double hi) const;
    Pt2 pair(const json& o, const char* key, Pt2 def, double lo, double hi) const;
    Rgb8 colour(const json& o, const char* key, Rgb8 def) const;
    Rgba8 colourAlpha(const json& o, const char* key) const;
    PictureRef picture(const json& o, const char* key) const;

    // ---- widgets ------------------------------------------------------------------
    /// Reads a widget and its subtree; `root` is the LayoutRoot the file's root fills.
    Widget* widget(const json& j, int depth, LayoutRoot* root, int& z);
    /// Makes the widget of a kind and reads its own members. Sets `sized` when the
    /// widget's size follows its content, so that a written size does not apply.
    Widget* create(const std::string& kind, const json& j, bool& sized);
    void common(Widget* w, const json& j, bool sized, int& z);
    LayoutRoot* nested(const std::string& file);

    // ---- animations ---------------------------------------------------------------
    void animations(const json& list, LayoutRoot* root);
    TimelineTrack track(const json& j, LayoutRoot* root);

    std::string file_;
    std::vector<std::string>& chain_;
    std::vector<std::string> place_;
};

void Builder::fail(const std::string& why) const {
    std::string where;
    for (const std::string& p : place_) where += (where.empty() ? "" : "/") + p;
    throw LayoutError{where.empty() ? why : where + ": " + why};
}

// ---- typed members --------------------------------------------------------------------

const json* Builder::member(const json& o, const char* key) const {
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}

bool Builder::boolean(const json& o, const char* key, bool def) const {
    const json* v = member(o, key);
    if (!v) return def;
    if (!v->is_boolean()) fail(std::string(key) + " must be true or false");
    return v->get<bool>();
}

double Builder::numberValue(const json& v, const std::string& what, double lo, double hi) const {
    if (!v.is_number()) fail(what + " must be a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) fail(what + " is out of range");
    return d;
}

double Builder::number(const json& o, const char* key, double def, double lo, double hi) const {
    const json* v = member(o, key);
    return v ? numberValue(*v, key, lo, hi) : def;
}

double Builder::requiredNumber(const json& o, const char* key, double lo, double hi) const {
    const json* v = member(o, key);
    if (!v) fail(std::string(key) + " is missing");
    return numberValue(*v, key, lo, hi);
}

int Builder::integer(const json& o, const char* key, int def, std::int64_t lo, std::int64_t hi) const {
    const json* v = member(o, key);
    if (!v) return def;
    if (!v->is_number_integer()) fail(std::string(key) + " must be an integer");
    bool ok = v->is_number_unsigned() ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(hi) &&
                                            static_cast<std::int64_t>(v->get<std::uint64_t>()) >= lo
                                      : v->get<std::int64_t>() >= lo && v->get<std::int64_t>() <= hi;
    if (!ok) fail(std::string(key) + " is out of range");
    return static_cast<int>(v->get<std::int64_t>());
}

std::string Builder::string(const json& o, const char* key, const std::string& def) const {
    const json* v = member(o, key);
    if (!v) return def;
    if (!v->is_string()) fail(std::string(key) + " must be a string");
    return v->get<std::string>();
}

std::string Builder::requiredString(const json& o, const char* key) const {
    if (!member(o, key)) fail(std::string(key) + " is missing");
    return string(o, key, "");
}

Pt2 Builder::pairValue(const json& v, const std::string& what, double lo, double hi) const {
    if (!v.is_array() || v.size() != 2) fail(what + " must be a pair of numbers");
    return {static_cast<float>(numberValue(v[0], what, lo, hi)), static_cast<float>(numberValue(v[1], what, lo, hi))};
}

Pt2 Builder::pair(const json& o, const char* key, Pt2 def, double lo, double hi) const {
    const json* v = member(o, key);
    return v ? pairValue(*v, key, lo, hi) : def;
}

namespace {
bool channels(const json& v, std::size_t n, std::uint8_t* out) {
    if (!v.is_array() || v.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!v[i].is_number_integer()) return false;
        if (v[i].is_number_unsigned() ? v[i].get<std::uint64_t>() > 255
                                      : (v[i].get<std::int64_t>() < 0 || v[i].get<std::int64_t>() > 255))
            return false;
        out[i] = static_cast<std::uint8_t>(v[i].get<std::int64_t>());
    }
    return true;
}
}  // namespace

Rgb8 Builder::colour(const json& o, const char* key, Rgb8 def) const {
    const json* v = member(o, key);
    if (!v) return def;
    std::uint8_t c[3];
    if (!channels(*v, 3, c)) fail(std::string(key) + " must be [r, g, b] with integers 0..255");
    return {c[0], c[1], c[2]};
}

Rgba8 Builder::colourAlpha(const json& o, const char* key) const {
    std::uint8_t c[4];
    if (!channels(o.at(key), 4, c)) fail(std::string(key) + " must be [r, g, b, a] with integers 0..255");
    return {c[0], c[1], c[2], c[3]};
}

PictureRef Builder::picture(const json& o, const char* key) const {
    const json* v = member(o, key);
    if (!v) return {};
    std::string what(key);
    if (!v->is_object()) fail(what + " must be {\"file\": ...} or {\"frame\": ...}");
    bool file = v->contains("file"), frame = v->contains("frame");
    if (file == frame) fail(what + " must name exactly one of file and frame");
    const json& name = v->at(file ? "file" : "frame");
    if (!name.is_string()) fail(what + " must name its picture with a string");
    return {name.get<std::string>(), file ? PictureSource::file : PictureSource::frame};
}

// ---- widgets --------------------------------------------------------------------------

Widget* Builder::create(const std::string& kind, const json& j, bool& sized) {
    sized = false;
    // Layouts carry sizes: a picture widget follows its picture only when asked to,
    // or when no size is written.
    bool fit = boolean(j, "fit", !j.contains("size"));
    if (kind == "panel") {
        auto* p = ge::make<Panel>();
        if (j.contains("fill")) p->setFill(colourAlpha(j, "fill"));
        p->setClipping(boolean(j, "clip", false));
        return p;
    }
    if (kind == "image") {
        auto* w = ge::make<ImageWidget>();
        PictureRef pic = picture(j, "picture");
        w->setFitToPicture(fit);
        w->setPicture(pic.name, pic.source);
        sized = fit;
        return w;
    }
    if (kind == "button") {
        auto* b = ge::make<Button>();
        PictureRef n = picture(j, "normal"), p = picture(j, "pressed"), d = picture(j, "disabled");
        b->setFitToPicture(fit);
        b->setNormalPicture(n.name, n.source);
        b->setPressedPicture(p.name, p.source);
        b->setDisabledPicture(d.name, d.source);
        if (const json* t = member(j, "title")) {
            if (!t->is_object()) fail("title must be an object");
            b->setTitle(string(*t, "text", ""), static_cast<float>(number(*t, "fontSize", 24, 0, 4096)),
                        string(*t, "font", TextLabel::kDefaultFont));
        }
        sized = fit;
        return b;
    }
    if (kind == "checkbox") {
        auto* c = ge::make<CheckBox>();
        PictureRef box = picture(j, "box"), mark = picture(j, "mark");
        c->setFitToPicture(fit);
        c->setBoxPicture(box.name, box.source);
        c->setMarkPicture(mark.name, mark.source);
        c->setSelected(boolean(j, "selected", false));
        sized = fit;
        return c;
    }
    if (kind == "progress") {
        auto* bar = ge::make<ProgressBar>();
        PictureRef pic = picture(j, "picture");
        bar->setFitToPicture(fit);
        bar->setPicture(pic.name, pic.source);
        bar->setPercent(static_cast<float>(number(j, "percent", 100, 0, 100)));
        sized = fit;
        return bar;
    }
    if (kind == "text") {
        auto* t = PlainText::create(string(j, "text", ""), static_cast<float>(number(j, "fontSize", 24, 0, 4096)),
                                    string(j, "font", TextLabel::kDefaultFont));
        sized = true;
        return t;
    }
    if (kind == "digits") {
        std::string first = string(j, "first", "0");
        if (first.size() != 1) fail("first must be a one-character string");
        Pt2 cell = pair(j, "cell", {0, 0}, 0, kMaxMagnitude);
        auto* d = DigitText::create(string(j, "text", ""), string(j, "charMap", ""), cell.x, cell.y, first[0]);
        sized = true;
        return d;
    }
    if (kind == "fonttext") {
        auto* f = FontText::create(string(j, "font", ""), string(j, "text", ""));
        sized = true;
        return f;
    }
    if (kind == "scroll") {
        auto* s = ge::make<ScrollView>();
        std::string dir = string(j, "direction", "vertical");
        if (dir == "vertical")
            s->setDirection(ScrollDirection::vertical);
        else if (dir == "horizontal")
            s->setDirection(ScrollDirection::horizontal);
        else
            fail("direction must be \"vertical\" or \"horizontal\"");
        return s;
    }
    if (kind == "layout") {
        std::string file = requiredString(j, "file");
        if (file.empty()) fail("file must not be empty");
        return nested(file);
    }
    fail("unknown kind \"" + kind + "\"");
}

LayoutRoot* Builder::nested(const std::string& file) {
    if (std::find(chain_.begin(), chain_.end(), file) != chain_.end()) {
        GE_WARN("layout \"%s\" includes itself through \"%s\"; left empty", file.c_str(), file_.c_str());
        return LayoutRoot::create(file);
    }
    if (chain_.size() >= kMaxNestedFiles) {
        GE_WARN("layout \"%s\" is nested too deeply in \"%s\"; left empty", file.c_str(), file_.c_str());
        return LayoutRoot::create(file);
    }
    std::shared_ptr<const json> doc = document(file);
    if (!doc) {
        GE_WARN_ONCE("layout:" + file, "layout \"%s\" not found (inside \"%s\"); left empty", file.c_str(),
                     file_.c_str());
        return LayoutRoot::create(file);
    }
    Builder inner(file, chain_);
    try {
        return inner.build(*doc);
    } catch (const LayoutError& e) {
        GE_WARN_ONCE("layout:" + file, "layout \"%s\" rejected (inside \"%s\"): %s", file.c_str(), file_.c_str(),
                     e.what.c_str());
        return LayoutRoot::create(file);
    }
}

void Builder::common(Widget* w, const json& j, bool sized, int& z) {
    // Defaults are the widget's own values: those of a fresh widget, or for a nested
    // layout those its file gave its root, so only what is written here changes it.
    const double m = kMaxMagnitude;
    w->setTag(integer(j, "tag", w->tag(), INT32_MIN, INT32_MAX));
    w->setPosition(pair(j, "position", w->position(), -m, m));
    w->setAnchor(pair(j, "anchor", w->anchor(), -m, m));
    if (j.contains("size")) {
        Pt2 s = pair(j, "size", {0, 0}, 0, m);
        if (!sized) w->setSize({s.x, s.y});
    }
    Pt2 sc = pair(j, "scale", {w->scaleX(), w->scaleY()}, -m, m);
    w->setScale(sc.x, sc.y);
    w->setRotation(static_cast<float>(number(j, "rotation", w->rotation(), -m, m)));
    w->setVisible(boolean(j, "visible", w->isVisible()));
    w->setOpacity(static_cast<std::uint8_t>(integer(j, "opacity", w->opacity(), 0, 255)));
    w->setColour(colour(j, "colour", w->colour()));
    z = integer(j, "z", 0, INT32_MIN, INT32_MAX);
    w->setTouchEnabled(boolean(j, "touch", w->isTouchEnabled()));
    w->setEnabled(boolean(j, "enabled", w->isEnabled()));
    w->setBright(boolean(j, "bright", w->isBright()));
    if (member(j, "dock")) {
        const std::string d = string(j, "dock", "centre");
        if (d == "centre")
            w->setDock(Dock::centre);
        else if (d == "left")
            w->setDock(Dock::left);
        else if (d == "right")
            w->setDock(Dock::right);
        else if (d == "span")
            w->setDock(Dock::span);
        else
            fail("dock must be \"centre\", \"left\", \"right\" or \"span\"");
    }
    w->setBleeds(boolean(j, "bleed", w->bleeds()));
}

Widget* Builder::widget(const json& j, int depth, LayoutRoot* root, int& z) {
    if (!j.is_object()) fail("a widget must be an object");
    if (depth > kMaxWidgetDepth) fail("widgets are nested too deeply");
    std::string kind = requiredString(j, "kind");
    std::string name = string(j, "name", "");
    place_.push_back(name.empty() ? "(" + kind + ")" : name);

    bool sized = false;
    Widget* w = nullptr;
    if (root) {
        if (kind != "panel") fail("the root must be a panel");
        w = root;
        if (j.contains("fill")) root->setFill(colourAlpha(j, "fill"));
        root->setClipping(boolean(j, "clip", false));
    } else {
        w = create(kind, j, sized);
    }
    w->setName(name);
    common(w, j, sized, z);
    if (auto* s = dynamic_cast<ScrollView*>(w); s && kind == "scroll") {
        Pt2 in = pair(j, "inner", {0, 0}, 0, kMaxMagnitude);
        s->setInnerSize({in.x, in.y});
    }

    if (const json* kids = member(j, "children")) {
        if (!kids->is_array()) fail("children must be a list");
        for (const json& c : *kids) {
            int childZ = 0;
            Widget* child = widget(c, depth + 1, nullptr, childZ);
            w->addChild(child, childZ);
        }
    }
    place_.pop_back();
    return w;
}

// ---- animations -----------------------------------------------------------------------

TimelineTrack Builder::track(const json& j, LayoutRoot* root) {
    if (!j.is_object()) fail("a track must be an object");
    TimelineTrack t;
    t.target = string(j, "target", "");
    std::string prop = requiredString(j, "property");
    if (prop == "position")
        t.property = TrackProperty::position;
    else if (prop == "scale")
        t.property = TrackProperty::scale;
    else if (prop == "rotation")
        t.property = TrackProperty::rotation;
    else if (prop == "opacity")
        t.property = TrackProperty::opacity;
    else if (prop == "visible")
        t.property = TrackProperty::visible;
    else
        fail("unknown property \"" + prop + "\"");
    std::string interp = string(j, "interpolation", "linear");
    if (interp != "linear" && interp != "step") fail("interpolation must be \"linear\" or \"step\"");
    t.step = interp == "step";

    const json* keys = member(j, "keys");
    if (!keys) fail("keys is missing");
    if (!keys->is_array() || keys->empty()) fail("keys must be a non-empty list");
    const double m = kMaxMagnitude;
    for (const json& k : *keys) {
        if (!k.is_object()) fail("a key must be an object");
        TimelineKey key;
        key.time = requiredNumber(k, "time", 0, kMaxTime);
        if (!t.keys.empty() && key.time < t.keys.back().time) fail("key times must not decrease");
        const json* v = member(k, "value");
        if (!v) fail("value is missing");
        switch (t.property) {
            case TrackProperty::position:
            case TrackProperty::scale: {
                Pt2 p = pairValue(*v, "value", -m, m);
                key.a = p.x;
                key.b = p.y;
                break;
            }
            case TrackProperty::rotation: key.a = static_cast<float>(numberValue(*v, "value", -m, m)); break;
            case TrackProperty::opacity: key.a = static_cast<float>(numberValue(*v, "value", 0, 255)); break;
            case TrackProperty::visible:
                if (!v->is_boolean()) fail("value must be true or false");
                key.a = v->get<bool>() ? 1.0f : 0.0f;
                break;
        }
        t.keys.push_back(key);
    }
    Element* node = t.target.empty() ? root : root->findPath(t.target);
    if (!node) fail("no widget at \"" + t.target + "\"");
    t.node = node;
    return t;
}

void Builder::animations(const json& list, LayoutRoot* root) {
    if (!list.is_array()) fail("animations must be a list");
    for (const json& a : list) {
        if (!a.is_object()) fail("an animation must be an object");
        Timeline t;
        t.name = requiredString(a, "name");
        if (t.name.empty()) fail("an animation needs a name");
        place_.push_back("animation \"" + t.name + "\"");
        if (root->hasAnimation(t.name)) fail("the name is used twice");
        t.duration = requiredNumber(a, "duration", 0, kMaxTime);
        t.loop = boolean(a, "loop", false);
        if (const json* tracks = member(a, "tracks")) {
            if (!tracks->is_array()) fail("tracks must be a list");
            for (const json& tr : *tracks) t.tracks.push_back(track(tr, root));
        }
        root->animations().add(std::move(t));
        place_.pop_back();
    }
}

LayoutRoot* Builder::build(const std::string& text) { return build(json::parse(text, nullptr, false)); }

LayoutRoot* Builder::build(const json& doc) {
    chain_.push_back(file_);
    struct Pop {
        std::vector<std::string>& c;
        ~Pop() { c.pop_back(); }
    } pop{chain_};

    if (doc.is_discarded()) fail("not valid JSON");
    if (!doc.is_object()) fail("the top level must be an object");
    if (string(doc, "format", "") != Layout::kFormat) fail(std::string("format must be \"") + Layout::kFormat + "\"");
    const json* rootJson = member(doc, "root");
    if (!rootJson) fail("root is missing");

    LayoutRoot* root = LayoutRoot::create(file_);
    int z = 0;
    widget(*rootJson, 0, root, z);
    if (const json* list = member(doc, "animations")) animations(*list, root);
    root->setLoaded(true);
    return root;
}

}  // namespace

LayoutRoot* Layout::parse(const std::string& text, const std::string& file, std::string* error) {
    std::vector<std::string> chain;
    Builder b(file, chain);
    try {
        return b.build(text);
    } catch (const LayoutError& e) {
        if (error) *error = e.what;
    } catch (const json::exception& e) {
        // Only reached through a lookup the checks above should have ruled out.
        if (error) *error = e.what();
    }
    return nullptr;
}

LayoutRoot* Layout::fromText(const std::string& text, const std::string& file) {
    std::string error;
    if (LayoutRoot* root = parse(text, file, &error)) return root;
    GE_WARN("layout \"%s\" rejected: %s", file.c_str(), error.c_str());
    return LayoutRoot::create(file);
}

namespace {
// The files a document nests (widgets of kind "layout"), down to the nesting limit.
void preloadNested(const json& j, std::size_t depth) {
    if (depth > kMaxNestedFiles) return;
    if (j.is_object()) {
        auto kind = j.find("kind");
        auto file = j.find("file");
        if (kind != j.end() && file != j.end() && *kind == "layout" && file->is_string())
            if (std::shared_ptr<const json> doc = document(file->get<std::string>())) preloadNested(*doc, depth + 1);
        for (const auto& [key, value] : j.items())
            if (value.is_structured()) preloadNested(value, depth);
    } else if (j.is_array()) {
        for (const json& value : j) preloadNested(value, depth);
    }
}
}  // namespace

void Layout::preload(const std::string& file) {
    if (std::shared_ptr<const json> doc = document(file)) preloadNested(*doc, 1);
}

LayoutRoot* Layout::load(const std::string& file) {
    std::shared_ptr<const json> doc = document(file);
    if (!doc) {
        GE_WARN_ONCE("layout:" + file, "layout \"%s\" not found", file.c_str());
        return LayoutRoot::create(file);
    }
    // A file is judged once: its fault is reported the first time it is loaded.
    std::string error;
    std::vector<std::string> chain;
    Builder b(file, chain);
    try {
        return b.build(*doc);
    } catch (const LayoutError& e) {
        error = e.what;
    } catch (const json::exception& e) {
        error = e.what();
    }
    GE_WARN_ONCE("layout:" + file, "layout \"%s\" rejected: %s", file.c_str(), error.c_str());
    return LayoutRoot::create(file);
}

}  // namespace ge
