/*
 * Turns JSON layouts into widget trees under a LayoutRoot. Layout::load() takes the parsed file
 * from document(), while parse() and fromText() start from text; either way a Builder reads the
 * widgets recursively and then the animations, whose tracks look up widgets that must already
 * exist. A nested layout gets its own Builder, which shares the chain of open file names so that
 * loops and deep nesting stop. A fault unwinds as LayoutError to the nearest file boundary, where
 * load(), fromText() and nested() put an empty root in place and parse() returns null.
 */
#include "engine/ui/layout.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/assets/asset_cache.h"
#include "engine/assets/asset_files.h"
#include "engine/core/log.h"
#include "engine/rig/json_dom.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_widgets.h"

namespace ge {
namespace {

using JsonValue = json_dom::Element;
using json_dom::KeptDocument;
using ElementType = simdjson::dom::element_type;

// Limits that keep hostile files from exhausting the stack or producing values a float
// cannot hold.
constexpr int kMaxWidgetDepth = 64;
// Counts the outermost file too: with eight files open, a ninth is left empty.
constexpr std::size_t kMaxNestedFiles = 8;
// Floats near this bound are 64 apart, so it limits range and does not promise precision.
constexpr double kMaxMagnitude = 1e9;
constexpr double kMaxTime = 1e6;

// The text already carries the place of the fault, so handlers add only file names.
struct LayoutError {
    std::string what;
};

// The default value, an empty name, is what picture() returns for an absent member; the widgets
// take it as no picture.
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
    // Nanoseconds since the epoch, so that two writes within one second can be told apart.
    std::int64_t mtime = 0;
    std::shared_ptr<const KeptDocument> doc;  // not valid when the text is not JSON
};
// Created at first use, which avoids any dependence on the order of static initialisation.
AssetCache<Document>& documents() {
    static AssetCache<Document> c;
    return c;
}

// On failure the outputs stay as they were. A time of 2 s and 5 ns becomes 2000000005.
bool fileStamp(const std::string& path, std::uintmax_t& size, std::int64_t& mtime) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    size = static_cast<std::uintmax_t>(st.st_size);
    mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

/// The parsed document of a layout file, or null when the file cannot be read.
std::shared_ptr<const KeptDocument> document(const std::string& file) {
    std::map<std::string, Document>& files = documents().current();
    const std::string path = AssetFiles::get().resolve(file);
    std::uintmax_t size = 0;
    std::int64_t mtime = 0;
    if (path.empty() || !fileStamp(path, size, mtime)) return nullptr;
    auto it = files.find(file);
    // Path, size and time must all match; the path is compared because the same name can resolve
    // to another file.
    if (it != files.end() && it->second.path == path && it->second.size == size &&
        it->second.mtime == mtime)
        return it->second.doc;
    std::string text;
    if (!AssetFiles::readPath(path, text)) return nullptr;
    auto parsed = std::make_shared<KeptDocument>();
    // The outcome is not tested here: text that fails to parse is kept as well, so a broken file
    // is not read again until it changes. Callers test valid().
    parsed->parse(text);
    std::shared_ptr<const KeptDocument> doc = std::move(parsed);
    // Replaces a stale entry. A build still using the old document holds its own shared pointer,
    // so that document lives on until the build ends.
    files[file] = Document{path, size, mtime, doc};
    return doc;
}

/// Builds one layout file. Faults throw LayoutError, caught at the top; the widgets made
/// so far are in the frame's release pool and go with it.
class Builder {
  public:
    // The chain is held by reference and must outlive the builder; every nested builder pushes to
    // and pops from the same one.
    Builder(std::string file, std::vector<std::string>& chain)
        : file_(std::move(file)), chain_(chain) {}

    LayoutRoot* build(const std::string& text);
    LayoutRoot* build(const KeptDocument& doc);

  private:
    [[noreturn]] void fail(const std::string& why) const;

    // ---- typed members ------------------------------------------------------------
    // Members of an object; a name given twice counts with its last value.
    static bool member(JsonValue o, const char* key, JsonValue& out);
    static bool has(JsonValue o, const char* key);
    bool boolean(JsonValue o, const char* key, bool def) const;
    double number(JsonValue o, const char* key, double def, double lo, double hi) const;
    double requiredNumber(JsonValue o, const char* key, double lo, double hi) const;
    double numberValue(JsonValue v, const char* what, double lo, double hi) const;
    int integer(JsonValue o, const char* key, int def, std::int64_t lo, std::int64_t hi) const;
    std::string string(JsonValue o, const char* key, const std::string& def) const;
    std::string requiredString(JsonValue o, const char* key) const;
    Pt2 pairValue(JsonValue v, const char* what, double lo, double hi) const;
    Pt2 pair(JsonValue o, const char* key, Pt2 def, double lo, double hi) const;
    Rgb8 colour(JsonValue o, const char* key, Rgb8 def) const;
    Rgba8 colourAlpha(JsonValue o, const char* key) const;
    PictureRef picture(JsonValue o, const char* key) const;

    // ---- widgets ------------------------------------------------------------------
    /// Reads a widget and its subtree; `root` is the LayoutRoot the file's root fills.
    Widget* widget(JsonValue j, int depth, LayoutRoot* root, int& z);
    /// Makes the widget of a kind and reads its own members. Sets `sized` when the
    /// widget's size follows its content, so that a written size does not apply.
    Widget* create(const std::string& kind, JsonValue j, bool& sized);
    // Position, colour and the other members shared by all kinds. `z` is handed back instead of
    // applied, because it takes effect when the parent adds the widget.
    void common(Widget* w, JsonValue j, bool sized, int& z);
    LayoutRoot* nested(const std::string& file);

    // ---- animations ---------------------------------------------------------------
    void animations(JsonValue list, LayoutRoot* root);
    TimelineTrack track(JsonValue j, LayoutRoot* root);

    // The name as the layout gave it, not the resolved path; loops are detected by comparing these
    // names.
    std::string file_;
    // Files being built at this moment, outermost first, with no name twice.
    std::vector<std::string>& chain_;
    // Names from the root down to the widget or animation being read. A fault leaves it unpopped,
    // which does no harm as long as a builder is used for one build only.
    std::vector<std::string> place_;
};

// With place_ holding "menu" and "(button)", a reason of "title must be an object" becomes
// "menu/(button): title must be an object". Before the root is entered the reason stands alone.
void Builder::fail(const std::string& why) const {
    std::string where;
    for (const std::string& p : place_) where += (where.empty() ? "" : "/") + p;
    throw LayoutError{where.empty() ? why : where + ": " + why};
}

// ---- typed members --------------------------------------------------------------------

bool Builder::member(JsonValue o, const char* key, JsonValue& out) {
    simdjson::dom::object obj;
    // simdjson's get() returns an error code, so true means failure: a value that is not an object
    // simply has no members.
    if (o.get_object().get(obj)) return false;
    return json_dom::member(obj, key, out);
}

// Tests presence alone; a member of the wrong type still counts and is left for the typed getter
// to reject.
bool Builder::has(JsonValue o, const char* key) {
    JsonValue unused;
    return member(o, key, unused);
}

// The default covers absence only. A wrong type, such as 1 for true, is a fault, as in the other
// getters below.
bool Builder::boolean(JsonValue o, const char* key, bool def) const {
    JsonValue v;
    if (!member(o, key, v)) return def;
    bool b = false;
    if (v.get_bool().get(b)) fail(std::string(key) + " must be true or false");
    return b;
}

// `what` names the value in a fault; the message is only spelt out for one.
double Builder::numberValue(JsonValue v, const char* what, double lo, double hi) const {
    if (!json_dom::isNumber(v)) fail(std::string(what) + " must be a number");
    double d = json_dom::toDouble(v);
    // The finite test is needed because NaN compares false against both bounds and would slip
    // through them.
    if (!std::isfinite(d) || d < lo || d > hi) fail(std::string(what) + " is out of range");
    return d;
}

// The default is returned without a range check, so a widget's current value can be passed back
// unchanged.
double Builder::number(JsonValue o, const char* key, double def, double lo, double hi) const {
    JsonValue v;
    return member(o, key, v) ? numberValue(v, key, lo, hi) : def;
}

double Builder::requiredNumber(JsonValue o, const char* key, double lo, double hi) const {
    JsonValue v;
    if (!member(o, key, v)) fail(std::string(key) + " is missing");
    return numberValue(v, key, lo, hi);
}

namespace {
// simdjson types a number by how it is written, so 24 passes and 24.0, a double, does not.
bool isInteger(JsonValue v) {
    return v.type() == ElementType::INT64 || v.type() == ElementType::UINT64;
}

// An integer element within [lo, hi].
bool integerIn(JsonValue v, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    if (v.type() == ElementType::INT64) {
        // The type was tested just above, so the unchecked read cannot meet an error. `out` is
        // written even when the range test fails; use it only after a true result.
        out = v.get_int64().value_unsafe();
        return out >= lo && out <= hi;
    }
    // Only integers above the int64 range are unsigned here: past every limit.
    return false;
}
}  // namespace

int Builder::integer(JsonValue o, const char* key, int def, std::int64_t lo,
                     std::int64_t hi) const {
    JsonValue v;
    if (!member(o, key, v)) return def;
    if (!isInteger(v)) fail(std::string(key) + " must be an integer");
    std::int64_t i = 0;
    if (!integerIn(v, lo, hi, i)) fail(std::string(key) + " is out of range");
    // Loses nothing as long as callers keep lo and hi within int. A tag of 3000000000 fits int64
    // but has already failed the range test, so it cannot wrap.
    return static_cast<int>(i);
}

std::string Builder::string(JsonValue o, const char* key, const std::string& def) const {
    JsonValue v;
    if (!member(o, key, v)) return def;
    if (!v.is_string()) fail(std::string(key) + " must be a string");
    // Copies the text, so the result may outlive the document.
    return std::string(json_dom::text(v));
}

// An empty string passes; callers that need a non-empty one test for it themselves.
std::string Builder::requiredString(JsonValue o, const char* key) const {
    if (!has(o, key)) fail(std::string(key) + " is missing");
    return string(o, key, "");
}

Pt2 Builder::pairValue(JsonValue v, const char* what, double lo, double hi) const {
    simdjson::dom::array a;
    // The count must be checked before the iterator is used, since both reads below rely on two
    // elements being there.
    if (v.get_array().get(a) || json_dom::count(a) != 2) fail(std::string(what) + " must be a pair of numbers");
    auto it = a.begin();
    const JsonValue first = *it;
    const JsonValue second = *++it;
    // One range serves both numbers. The bounds are tested on the double, before it is rounded to
    // float.
    const float x = static_cast<float>(numberValue(first, what, lo, hi));
    const float y = static_cast<float>(numberValue(second, what, lo, hi));
    return {x, y};
}

Pt2 Builder::pair(JsonValue o, const char* key, Pt2 def, double lo, double hi) const {
    JsonValue v;
    return member(o, key, v) ? pairValue(v, key, lo, hi) : def;
}

namespace {
// `out` must have room for n bytes. It may be partly filled on failure: [10, 20, 256] writes two
// bytes and then returns false.
bool channels(JsonValue v, std::size_t n, std::uint8_t* out) {
    simdjson::dom::array a;
    if (v.get_array().get(a) || json_dom::count(a) != n) return false;
    std::size_t i = 0;
    for (JsonValue c : a) {
        std::int64_t value = 0;
        if (!isInteger(c) || !integerIn(c, 0, 255, value)) return false;
        out[i++] = static_cast<std::uint8_t>(value);
    }
    return true;
}
}  // namespace

Rgb8 Builder::colour(JsonValue o, const char* key, Rgb8 def) const {
    JsonValue v;
    if (!member(o, key, v)) return def;
    std::uint8_t c[3];
    if (!channels(v, 3, c)) fail(std::string(key) + " must be [r, g, b] with integers 0..255");
    return {c[0], c[1], c[2]};
}

// Has no default: an absent member is the same fault as a malformed one, so callers ask has()
// first when the colour is optional.
Rgba8 Builder::colourAlpha(JsonValue o, const char* key) const {
    JsonValue v;
    std::uint8_t c[4];
    if (!member(o, key, v) || !channels(v, 4, c))
        fail(std::string(key) + " must be [r, g, b, a] with integers 0..255");
    return {c[0], c[1], c[2], c[3]};
}

PictureRef Builder::picture(JsonValue o, const char* key) const {
    JsonValue v;
    if (!member(o, key, v)) return {};
    std::string what(key);
    if (!v.is_object()) fail(what + " must be {\"file\": ...} or {\"frame\": ...}");
    JsonValue fileName, frameName;
    const bool file = member(v, "file", fileName), frame = member(v, "frame", frameName);
    // Equal flags mean both members or neither, and both cases are refused.
    if (file == frame) fail(what + " must name exactly one of file and frame");
    const JsonValue name = file ? fileName : frameName;
    if (!name.is_string()) fail(what + " must name its picture with a string");
    return {std::string(json_dom::text(name)), file ? PictureSource::file : PictureSource::frame};
}

// ---- widgets --------------------------------------------------------------------------

Widget* Builder::create(const std::string& kind, JsonValue j, bool& sized) {
    // Example: an image with size [200, 50] and no "fit" gets fit = false and keeps 200 x 50. With
    // "fit": true as well, it takes its picture's size, and the written one is checked but not
    // applied.
    sized = false;
    // Layouts carry sizes: a picture widget follows its picture only when asked to,
    // or when no size is written.
    bool fit = boolean(j, "fit", !has(j, "size"));
    if (kind == "panel") {
        auto* p = ge::make<Panel>();
        if (has(j, "fill")) p->setFill(colourAlpha(j, "fill"));
        p->setClipping(boolean(j, "clip", false));
        return p;
    }
    if (kind == "image") {
        auto* w = ge::make<ImageWidget>();
        PictureRef pic = picture(j, "picture");
        // Fitting is set before the picture: with it off, the picture then leaves the widget's
        // size alone. Buttons, check boxes and progress bars follow the same order.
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
        // Without a title member no label is made, and an empty or absent text inside it has the
        // same result.
        if (JsonValue t; member(j, "title", t)) {
            if (!t.is_object()) fail("title must be an object");
            b->setTitle(string(t, "text", ""),
                        static_cast<float>(number(t, "fontSize", 24, 0, 4096)),
                        string(t, "font", TextLabel::kDefaultFont));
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
        auto* t = PlainText::create(string(j, "text", ""),
                                    static_cast<float>(number(j, "fontSize", 24, 0, 4096)),
                                    string(j, "font", TextLabel::kDefaultFont));
        // Text widgets take their size from their content, so a written size is not applied to
        // this kind, nor to digits and fonttext.
        sized = true;
        return t;
    }
    if (kind == "digits") {
        std::string first = string(j, "first", "0");
        // size() counts bytes, so a character outside ASCII, which takes two or more in UTF-8, is
        // refused.
        if (first.size() != 1) fail("first must be a one-character string");
        Pt2 cell = pair(j, "cell", {0, 0}, 0, kMaxMagnitude);
        auto* d = DigitText::create(string(j, "text", ""), string(j, "charMap", ""), cell.x, cell.y,
                                    first[0]);
        sized = true;
        return d;
    }
    if (kind == "fonttext") {
        auto* f = FontText::create(string(j, "font", ""), string(j, "text", ""));
        sized = true;
        return f;
    }
    if (kind == "scroll") {
        // The inner size is not read here; widget() sets it once the view's own size is known.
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
        // `sized` stays false, so a size written beside "file" replaces the one the nested file
        // gave its root.
        return nested(file);
    }
    // fail() does not return, which is why no value follows for an unknown kind.
    fail("unknown kind \"" + kind + "\"");
}

LayoutRoot* Builder::nested(const std::string& file) {
    // The file being built is in the chain too, so direct inclusion is caught as well as A, B, A.
    // Using one file twice side by side is allowed, because its name is popped after the first
    // build.
    if (std::find(chain_.begin(), chain_.end(), file) != chain_.end()) {
        GE_WARN("layout \"%s\" includes itself through \"%s\"; left empty", file.c_str(),
                file_.c_str());
        // An empty root is returned instead of null, so the parent can still name, place and add
        // it.
        return LayoutRoot::create(file);
    }
    // Tested after the loop check, so that a loop is reported as a loop and not as depth.
    if (chain_.size() >= kMaxNestedFiles) {
        GE_WARN("layout \"%s\" is nested too deeply in \"%s\"; left empty", file.c_str(),
                file_.c_str());
        return LayoutRoot::create(file);
    }
    std::shared_ptr<const KeptDocument> doc = document(file);
    if (!doc) {
        // load() uses the same key for the same file, so a file's trouble is reported once
        // whichever way it is reached.
        GE_WARN_ONCE("layout:" + file, "layout \"%s\" not found (inside \"%s\"); left empty",
                     file.c_str(), file_.c_str());
        return LayoutRoot::create(file);
    }
    // A fresh builder has an empty place_, so a fault inside is described from the nested file's
    // own root.
    Builder inner(file, chain_);
    // Stops a nested fault from rejecting the outer layout: only this part of the tree becomes
    // empty. The chain has already been popped by the time the handler runs.
    try {
        return inner.build(*doc);
    } catch (const LayoutError& e) {
        GE_WARN_ONCE("layout:" + file, "layout \"%s\" rejected (inside \"%s\"): %s", file.c_str(),
                     file_.c_str(), e.what.c_str());
        return LayoutRoot::create(file);
    }
}

void Builder::common(Widget* w, JsonValue j, bool sized, int& z) {
    // Defaults are the widget's own values: those of a fresh widget, or for a nested
    // layout those its file gave its root, so only what is written here changes it.
    const double m = kMaxMagnitude;
    w->setTag(integer(j, "tag", w->tag(), INT32_MIN, INT32_MAX));
    w->setPosition(pair(j, "position", w->position(), -m, m));
    w->setAnchor(pair(j, "anchor", w->anchor(), -m, m));
    // A written size is validated even when `sized` makes it irrelevant, so a bad one still
    // rejects the file.
    if (has(j, "size")) {
        Pt2 s = pair(j, "size", {0, 0}, 0, m);
        if (!sized) w->setSize({s.x, s.y});
    }
    // Negative factors are allowed and mirror the widget.
    Pt2 sc = pair(j, "scale", {w->scaleX(), w->scaleY()}, -m, m);
    w->setScale(sc.x, sc.y);
    w->setRotation(static_cast<float>(number(j, "rotation", w->rotation(), -m, m)));
    w->setVisible(boolean(j, "visible", w->isVisible()));
    w->setOpacity(static_cast<std::uint8_t>(integer(j, "opacity", w->opacity(), 0, 255)));
    w->setColour(colour(j, "colour", w->colour()));
    // Always written, with 0 when absent, so nothing of the caller's value remains.
    z = integer(j, "z", 0, INT32_MIN, INT32_MAX);
    w->setTouchEnabled(boolean(j, "touch", w->isTouchEnabled()));
    w->setEnabled(boolean(j, "enabled", w->isEnabled()));
    w->setBright(boolean(j, "bright", w->isBright()));
    // Unlike the members around it, the dock is touched only when written, so a nested layout
    // keeps the one its file set.
    if (has(j, "dock")) {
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

// Makes or fills one widget, applies the common members, then recurses into its children. A fault
// anywhere below abandons the whole file, not just the branch.
Widget* Builder::widget(JsonValue j, int depth, LayoutRoot* root, int& z) {
    if (!j.is_object()) fail("a widget must be an object");
    // The root has depth 0, so 64 levels below it are accepted and the 65th is refused. A nested
    // file starts again at 0, with the file limit bounding the total.
    if (depth > kMaxWidgetDepth) fail("widgets are nested too deeply");
    std::string kind = requiredString(j, "kind");
    std::string name = string(j, "name", "");
    // Unnamed widgets are listed by kind, as "(button)", so that a fault's path has no empty
    // steps.
    place_.push_back(name.empty() ? "(" + kind + ")" : name);

    bool sized = false;
    Widget* w = nullptr;
    // build() has already created the file's root, so it is filled in place; every other widget
    // comes from create().
    if (root) {
        if (kind != "panel") fail("the root must be a panel");
        w = root;
        if (has(j, "fill")) root->setFill(colourAlpha(j, "fill"));
        root->setClipping(boolean(j, "clip", false));
    } else {
        w = create(kind, j, sized);
    }
    w->setName(name);
    // Must follow create(), which decides `sized` and sets the content; a written size then has
    // the last word.
    common(w, j, sized, z);
    // Runs after common(), so the view already has its written size when the inner size arrives.
    // An absent "inner" gives (0, 0).
    if (auto* s = dynamic_cast<ScrollView*>(w); s && kind == "scroll") {
        Pt2 in = pair(j, "inner", {0, 0}, 0, kMaxMagnitude);
        s->setInnerSize({in.x, in.y});
    }

    // Read for every kind. Children written beside a "layout" widget are added to the nested root,
    // next to those from its own file.
    if (JsonValue kids; member(j, "children", kids)) {
        simdjson::dom::array list;
        if (kids.get_array().get(list)) fail("children must be a list");
        for (JsonValue c : list) {
            int childZ = 0;
            Widget* child = widget(c, depth + 1, nullptr, childZ);
            // The child is complete, with its own subtree attached, before it joins its parent.
            w->addChild(child, childZ);
        }
    }
    place_.pop_back();
    return w;
}

// ---- animations -----------------------------------------------------------------------

TimelineTrack Builder::track(JsonValue j, LayoutRoot* root) {
    if (!j.is_object()) fail("a track must be an object");
    TimelineTrack t;
    // Empty stands for the root itself; anything else is looked up as a path below it once the
    // keys are read.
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
    if (interp != "linear" && interp != "step")
        fail("interpolation must be \"linear\" or \"step\"");
    t.step = interp == "step";

    JsonValue keys;
    if (!member(j, "keys", keys)) fail("keys is missing");
    simdjson::dom::array keyList;
    if (keys.get_array().get(keyList) || json_dom::count(keyList) == 0)
        fail("keys must be a non-empty list");
    const double m = kMaxMagnitude;
    for (JsonValue k : keyList) {
        if (!k.is_object()) fail("a key must be an object");
        TimelineKey key;
        key.time = requiredNumber(k, "time", 0, kMaxTime);
        // Equal times are allowed, so a value can jump: times 0, 1, 1, 2 pass, while 0, 2, 1 is a
        // fault.
        if (!t.keys.empty() && key.time < t.keys.back().time) fail("key times must not decrease");
        JsonValue v;
        if (!member(k, "value", v)) fail("value is missing");
        // The property decides the shape of the value: position and scale fill a and b, the others
        // only a. Visibility is stored as 1 or 0 so that it fits the same key.
        switch (t.property) {
            case TrackProperty::position:
            case TrackProperty::scale: {
                Pt2 p = pairValue(v, "value", -m, m);
                key.a = p.x;
                key.b = p.y;
                break;
            }
            case TrackProperty::rotation:
                key.a = static_cast<float>(numberValue(v, "value", -m, m));
                break;
            case TrackProperty::opacity:
                // Opacity may be fractional here, unlike a widget's own opacity member, which must
                // be an integer.
                key.a = static_cast<float>(numberValue(v, "value", 0, 255));
                break;
            case TrackProperty::visible: {
                bool shown = false;
                if (v.get_bool().get(shown)) fail("value must be true or false");
                key.a = shown ? 1.0f : 0.0f;
                break;
            }
        }
        t.keys.push_back(key);
    }
    // The path is resolved once, at build time, against the finished tree. A target that does not
    // exist rejects the file, so a misspelt name shows up at load.
    Element* node = t.target.empty() ? root : root->findPath(t.target);
    if (!node) fail("no widget at \"" + t.target + "\"");
    t.node = node;
    return t;
}

void Builder::animations(JsonValue list, LayoutRoot* root) {
    simdjson::dom::array all;
    if (list.get_array().get(all)) fail("animations must be a list");
    for (JsonValue a : all) {
        if (!a.is_object()) fail("an animation must be an object");
        Timeline t;
        t.name = requiredString(a, "name");
        if (t.name.empty()) fail("an animation needs a name");
        // Pushed only once the name is known to be usable, since the fault's place is made from
        // it.
        place_.push_back("animation \"" + t.name + "\"");
        // Animations from earlier turns of the loop are already in the root, so this compares
        // against all names before it in the list.
        if (root->hasAnimation(t.name)) fail("the name is used twice");
        t.duration = requiredNumber(a, "duration", 0, kMaxTime);
        t.loop = boolean(a, "loop", false);
        // Tracks are optional; an animation without them is still added, with its duration.
        if (JsonValue tracks; member(a, "tracks", tracks)) {
            simdjson::dom::array trackList;
            if (tracks.get_array().get(trackList)) fail("tracks must be a list");
            for (JsonValue tr : trackList) t.tracks.push_back(track(tr, root));
        }
        // Moves the timeline away, so `t` must not be used after this line.
        root->animations().add(std::move(t));
        place_.pop_back();
    }
}

// The parsed document stays on the stack until the build returns, as the JSON values refer into
// it.
LayoutRoot* Builder::build(const std::string& text) {
    KeptDocument doc;
    doc.parse(text);
    return build(doc);
}

LayoutRoot* Builder::build(const KeptDocument& parsed) {
    // Must come before any widget is read, so that nested() can see this file in the chain.
    chain_.push_back(file_);
    // Pops on return and on a throw alike. Without it, a rejected nested file would stay in the
    // chain, and its next use would be mistaken for a loop.
    struct Pop {
        std::vector<std::string>& c;
        ~Pop() { c.pop_back(); }
    } pop{chain_};

    // Checked first, since root() is of use only for text that parsed.
    if (!parsed.valid()) fail("not valid JSON");
    const JsonValue doc = parsed.root();
    if (!doc.is_object()) fail("the top level must be an object");
    // An absent format reads as "" and fails with the same message.
    if (string(doc, "format", "") != Layout::kFormat)
        fail(std::string("format must be \"") + Layout::kFormat + "\"");
    JsonValue rootJson;
    if (!member(doc, "root", rootJson)) fail("root is missing");

    LayoutRoot* root = LayoutRoot::create(file_);
    int z = 0;
    // The root's z is read and checked but then dropped; whoever adds the root to a parent chooses
    // it.
    widget(rootJson, 0, root, z);
    if (JsonValue list; member(doc, "animations", list)) animations(list, root);
    // Reached only when nothing threw; the empty roots returned after a fault do not pass here.
    root->setLoaded(true);
    return root;
}

}  // namespace

// Returns null on a fault and writes `error` only then; a null `error` is accepted. `file` is not
// opened: it names the root and takes part in the loop check.
LayoutRoot* Layout::parse(const std::string& text, const std::string& file, std::string* error) {
    std::vector<std::string> chain;
    Builder b(file, chain);
    try {
        return b.build(text);
    } catch (const LayoutError& e) {
        if (error) *error = e.what;
    }
    return nullptr;
}

// Warns at every rejected call, whereas load() reports a file once.
LayoutRoot* Layout::fromText(const std::string& text, const std::string& file) {
    std::string error;
    if (LayoutRoot* root = parse(text, file, &error)) return root;
    GE_WARN("layout \"%s\" rejected: %s", file.c_str(), error.c_str());
    return LayoutRoot::create(file);
}

namespace {
// The files a document nests (widgets of kind "layout"), down to the nesting limit.
void preloadNested(JsonValue j, std::size_t depth) {
    // Also ends loops, as depth grows by one with each file entered: a file that nests itself is
    // not followed for ever.
    if (depth > kMaxNestedFiles) return;
    simdjson::dom::object obj;
    simdjson::dom::array list;
    // A zero error code means success, so this branch handles objects and the one below arrays;
    // other values are passed over.
    if (!j.get_object().get(obj)) {
        JsonValue kind, file;
        // Relies on document() for its side effect: the parsed file is stored in the cache even
        // when it turns out not to be valid.
        if (json_dom::member(obj, "kind", kind) && json_dom::member(obj, "file", file) &&
            json_dom::text(kind) == "layout" && file.is_string())
            if (std::shared_ptr<const KeptDocument> doc =
                    document(std::string(json_dom::text(file)));
                doc && doc->valid())
                preloadNested(doc->root(), depth + 1);
        // Searches every member, not just "children", so a nested layout is found wherever it
        // stands. Depth stays the same because it counts files, not levels of JSON.
        for (auto field : obj)
            if (field.value.is_object() || field.value.is_array())
                preloadNested(field.value, depth);
    } else if (!j.get_array().get(list)) {
        for (JsonValue value : list) preloadNested(value, depth);
    }
}
}  // namespace

// Fills the document cache and builds no widgets. Missing or invalid files are skipped without a
// warning, leaving the report to the load that needs them.
void Layout::preload(const std::string& file) {
    if (std::shared_ptr<const KeptDocument> doc = document(file); doc && doc->valid())
        preloadNested(doc->root(), 1);
}

LayoutRoot* Layout::load(const std::string& file) {
    // This shared pointer keeps the document alive throughout the build, even if its cache entry
    // is replaced meanwhile.
    std::shared_ptr<const KeptDocument> doc = document(file);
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
    }
    GE_WARN_ONCE("layout:" + file, "layout \"%s\" rejected: %s", file.c_str(), error.c_str());
    // A rejected file yields an empty root under its own name, the same result as a file that was
    // not found.
    return LayoutRoot::create(file);
}

}  // namespace ge
