// Loading layout files: the widget tree as written, lookups, nested layouts and the
// refusal of malformed files.

#include <gtest/gtest.h>

#include <string>

#include "engine/gfx/image_info.h"
#include "engine/rig/json_dom.h"
#include "engine/testkit/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/layout.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_widgets.h"

namespace ge {
namespace {

// Layout JSON enters by two routes, Layout::load for fixture files and Layout::fromText for inline
// text, and both yield a LayoutRoot that the tests read back through lookups and getters. The
// second result is the harness's list of warnings, which anyLineHas searches for a fragment.
// Faulty input still yields a root, so isLoaded and the warning tell a refusal from a success. The
// inline tests start from kGood, and replaced makes one edit in it, so a failure can be traced to
// that edit.
bool anyLineHas(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// GoogleTest builds a new fixture object for each test, so each test has its own Harness. The
// harness is a member and therefore exists before SetUp runs.
class LayoutTest : public ::testing::Test {
protected:
    // The cache is static and outlives the fixture. Clearing it keeps picture data read by an
    // earlier test from deciding the sizes checked here.
    void SetUp() override { ImageInfo::clearCache(); }
    Harness h{{HEXBREW_TEST_FIXTURES "/ui"}};
};

TEST_F(LayoutTest, NestedPanelsLoadWithEveryMemberAsWritten) {
    // The Shared handle keeps the tree alive. The raw widget pointers taken below are borrowed
    // from it and are valid only while root is held.
    Shared<LayoutRoot> root = Layout::load("popup.json");
    ASSERT_TRUE(root->isLoaded());
    EXPECT_EQ(root->file(), "popup.json");
    EXPECT_EQ(root->name(), "Root");
    EXPECT_EQ(root->size(), Extent(720, 1280));
    EXPECT_EQ(root->childCount(), 2u);

    auto* panel = root->childByNameAs<Panel>("Panel");
    // ASSERT ends the test here, because the following lines dereference the pointer. The same
    // pattern guards each lookup whose result is used further on.
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->position(), Pt2(360, 640));
    EXPECT_EQ(panel->anchor(), Pt2(0.5f, 0.5f));
    EXPECT_EQ(panel->size(), Extent(600, 800));
    ASSERT_TRUE(panel->hasFill());
    EXPECT_EQ(panel->fill(), (Rgba8{20, 10, 40, 200}));
    // Only direct children count: InfoPanel, ExitBtn, girl, loadingBar, check, Title and Pot make
    // seven. The num and second ExitBtn inside InfoPanel are not included.
    EXPECT_EQ(panel->childCount(), 7u);

    // Every common member, raw positions untouched.
    auto* info = panel->childByNameAs<Panel>("InfoPanel");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->position(), Pt2(50, 100));
    EXPECT_EQ(info->anchor(), Pt2(0, 0));
    // The size stays at 500 x 400 although the scale is 0.5 by 2. Scale is kept apart and is not
    // multiplied into the size.
    EXPECT_EQ(info->size(), Extent(500, 400));
    EXPECT_EQ(info->scaleX(), 0.5f);
    EXPECT_EQ(info->scaleY(), 2.0f);
    EXPECT_EQ(info->rotation(), 15.0f);
    EXPECT_EQ(info->opacity(), 128);
    EXPECT_EQ(info->colour(), (Rgb8{255, 200, 100}));
    // An invisible widget is still part of the tree, which is why the lookup by name above found
    // it.
    EXPECT_FALSE(info->isVisible());
    EXPECT_EQ(info->localZ(), -1);
    EXPECT_EQ(info->tag(), -1);

    // Picture widgets without a size follow their picture; with one they keep it.
    auto* exit = panel->childByNameAs<Button>("ExitBtn");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->tag(), 7);
    EXPECT_EQ(exit->localZ(), 2);
    EXPECT_EQ(exit->size(), Extent(120, 50));
    EXPECT_EQ(exit->pressedPicture(), "pics/button_down.png");
    EXPECT_TRUE(exit->isTouchEnabled());
    auto* girl = panel->childByNameAs<ImageWidget>("girl");
    ASSERT_NE(girl, nullptr);
    EXPECT_FALSE(girl->fitsToPicture());
    // The written size of 32 x 48 wins over the 64 x 64 picture, and pictureSize still reports the
    // picture's own measure.
    EXPECT_EQ(girl->size(), Extent(32, 48));
    EXPECT_EQ(girl->pictureSize(), Extent(64, 64));
    EXPECT_FALSE(girl->isBright());
    EXPECT_FALSE(girl->isTouchEnabled());

    auto* bar = panel->childByNameAs<ProgressBar>("loadingBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->percent(), 40.0f);
    EXPECT_EQ(bar->size(), Extent(200, 20));
    auto* check = panel->childByNameAs<CheckBox>("check");
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isSelected());
    auto* title = panel->childByNameAs<PlainText>("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Brew ready");
    auto* num = info->childByNameAs<DigitText>("num");
    ASSERT_NE(num, nullptr);
    // The digits are kept as text, so the leading zero survives. A number would have come back as
    // 42.
    EXPECT_EQ(num->text(), "042");
    EXPECT_EQ(num->size(), Extent(48, 32));

    auto* scroll = root->childByNameAs<ScrollView>("MapScrollView");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->size(), Extent(720, 400));
    // Content 2000 high in a view 400 high leaves 1600 units to scroll. A freshly loaded view must
    // stand at 0 percent of that.
    EXPECT_EQ(scroll->innerSize(), Extent(720, 2000));
    EXPECT_EQ(scroll->percentVertical(), 0.0f);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(h.warnings().empty()) << h.warnings().front();
}

TEST_F(LayoutTest, WidgetsAreFoundDirectlyDeepAndByPath) {
    Shared<LayoutRoot> root = Layout::load("popup.json");
    Element* panel = root->childByName("Panel");
    ASSERT_NE(panel, nullptr);

    // "ExitBtn" exists twice: each lookup stays in its own scope.
    EXPECT_EQ(panel->childByName("ExitBtn")->tag(), 7);
    // A path is followed name by name from the root, so two widgets may share a name as long as
    // their parents differ. Tag 7 marks the direct child of Panel and tag 8 the one inside
    // InfoPanel.
    EXPECT_EQ(root->findPath("Panel/ExitBtn")->tag(), 7);
    EXPECT_EQ(root->findPath("Panel/InfoPanel/ExitBtn")->tag(), 8);
    // Depth-first in child order: InfoPanel (z -1) sorts before the direct ExitBtn (z 2).
    EXPECT_EQ(panel->findDeep("ExitBtn")->tag(), 8);
    EXPECT_EQ(root->findDeep("num"), root->findPath("Panel/InfoPanel/num"));
    // childByName looks one level down only. Both ExitBtn widgets lie deeper, so the root itself
    // finds none.
    EXPECT_EQ(root->childByName("ExitBtn"), nullptr);
    // A path that breaks off gives null, not the last widget reached, which here would be Panel.
    EXPECT_EQ(root->findPath("Panel/Nothing"), nullptr);

    // Scroll views answer for their inner container.
    auto* scroll = root->childByNameAs<ScrollView>("MapScrollView");
    ASSERT_NE(scroll, nullptr);
    Element* item = scroll->childByName("item_0");
    ASSERT_NE(item, nullptr);
    // The item hangs below the inner container, not the view, so code that walks up from an item
    // meets one more element than the layout path suggests.
    EXPECT_EQ(item->parent(), scroll->innerContainer());
    EXPECT_EQ(root->findPath("MapScrollView/item_1"), scroll->innerContainer()->childByName("item_1"));
    // The depth-first search also enters the inner container, and must arrive at the very same
    // object as the path.
    EXPECT_EQ(root->findDeep("item_1"), root->findPath("MapScrollView/item_1"));
}

TEST_F(LayoutTest, NestedLayoutIsItsOwnRootPlacedByTheOuterWidget) {
    Shared<LayoutRoot> root = Layout::load("popup.json");
    // The nested file's root stands in the outer tree as a LayoutRoot of its own. The path can
    // therefore cross from one file into the other, and the cast exposes the file and animation
    // members.
    auto* pot = dynamic_cast<LayoutRoot*>(root->findPath("Panel/Pot"));
    ASSERT_NE(pot, nullptr);
    EXPECT_TRUE(pot->isLoaded());
    EXPECT_EQ(pot->file(), "pot.json");
    // Searching by file name must return the instance already in the tree, so pointers are
    // compared rather than contents.
    EXPECT_EQ(root->findLayout("pot.json"), pot);
    // What the outer widget writes replaces the nested file's values; the rest stays.
    EXPECT_EQ(pot->position(), Pt2(450, 300));  // not the file's (5, 5)
    EXPECT_EQ(pot->size(), Extent(100, 100));
    EXPECT_EQ(pot->opacity(), 200);
    EXPECT_EQ(pot->name(), "Pot");
    // The outer widget overrides members of the nested root but does not replace its children.
    EXPECT_NE(pot->childByName("potImg"), nullptr);
    // Each file keeps its own animations.
    EXPECT_TRUE(pot->hasAnimation("Animation0"));
    // The outer root does not take over the nested file's animations. Code that wants to play one
    // has to ask the nested root for it.
    EXPECT_FALSE(root->hasAnimation("Animation0"));
    EXPECT_TRUE(root->hasAnimation("outAni"));
}

TEST_F(LayoutTest, NestedLayoutThatIncludesItselfIsCutOffWithALogLine) {
    // The chain runs from loop_a.json to B and from there back to loop_a.json. The repeat is
    // noticed at the third root, so the first two load normally.
    Shared<LayoutRoot> a = Layout::load("loop_a.json");
    ASSERT_TRUE(a->isLoaded());
    auto* b = dynamic_cast<LayoutRoot*>(a->childByName("B"));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isLoaded());
    auto* again = dynamic_cast<LayoutRoot*>(b->childByName("A"));
    // The place of the cut-off layout is still filled with a root that has no children. A lookup
    // finds it, and only isLoaded shows that nothing was read.
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isLoaded());
    EXPECT_EQ(again->childCount(), 0u);
    EXPECT_TRUE(anyLineHas(h.warnings(), "layout \"loop_a.json\" includes itself"));
}

TEST_F(LayoutTest, MissingFileGivesAnEmptyRootAndALogLine) {
    // A failed load hands back an object and not null, so callers can query it at once. It
    // remembers the requested path and has no children or size.
    Shared<LayoutRoot> root = Layout::load("UI/NoSuchUI.json");
    EXPECT_FALSE(root->isLoaded());
    EXPECT_EQ(root->file(), "UI/NoSuchUI.json");
    EXPECT_EQ(root->childCount(), 0u);
    EXPECT_EQ(root->size(), Extent(0, 0));
    EXPECT_TRUE(anyLineHas(h.warnings(), "layout \"UI/NoSuchUI.json\" not found"));
}

TEST_F(LayoutTest, MissingPictureIsNotAStructuralFault) {
    Shared<LayoutRoot> root = Layout::fromText(R"({"format": "ge-layout/1", "root": {"kind": "panel",
        "children": [{"kind": "image", "name": "gone", "picture": {"file": "pics/none.png"}}]}})",
                                               "pictures.json");
    ASSERT_TRUE(root->isLoaded());
    ASSERT_NE(root->childByName("gone"), nullptr);
    // The widget has no size of its own and follows its picture. With no picture to follow, its
    // size is zero, yet it stays in the tree under its name.
    EXPECT_EQ(root->childByName("gone")->size(), Extent(0, 0));
    EXPECT_TRUE(anyLineHas(h.warnings(), "pics/none.png"));
}

// A valid file, and one fault per row built from it.
const char* const kGood = R"({
  "format": "ge-layout/1",
  "root": {"kind": "panel", "name": "Root", "size": [720, 1280], "children": [
    {"kind": "panel", "name": "Panel", "children": [
      {"kind": "button", "name": "ExitBtn", "tag": 3, "normal": {"file": "pics/button.png"}}]}]},
  "animations": [{"name": "outAni", "duration": 0.5, "tracks": [
    {"target": "Panel/ExitBtn", "property": "scale", "keys": [{"time": 0, "value": [0, 0]}]}]}]
})";

// Only the first match is replaced, and the fragment must match kGood byte for byte, spaces
// included. A fragment that is not found is reported as a failure, since the unchanged text would
// load as a valid file. EXPECT is used because ASSERT cannot appear in a function that returns a
// value.
std::string replaced(const std::string& from, const std::string& to) {
    std::string s = kGood;
    std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // std::string::replace throws when its position is npos, so the edit is skipped after the
    // failed check and the test can go on.
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// The innermost panel comes on top of the loop, so a depth of 80 gives 81 panels inside one
// another. Each level is closed by a list and an object bracket, and the last brace closes the
// top-level object.
std::string deepPanels(int depth) {
    std::string s = R"({"format": "ge-layout/1", "root": )";
    for (int i = 0; i < depth; ++i) s += R"({"kind": "panel", "children": [)";
    s += R"({"kind": "panel"})";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "}";
}

// The text is an owned std::string because most rows compute it at run time. The reason need only
// be a fragment of the logged line.
struct BadCase {
    const char* label;
    std::string text;
    const char* reason;
};

TEST_F(LayoutTest, MalformedFilesAreRefusedWholeWithALogLine) {
    // This is the control for the whole table: the unedited text loads without a warning, so a
    // refusal below comes from the row's own edit.
    ASSERT_TRUE(Shared<LayoutRoot>(Layout::fromText(kGood, "good.json"))->isLoaded());
    ASSERT_TRUE(h.warnings().empty());

    // Edits to a list's name keep the JSON well formed. The children row writes 5 as the value and
    // moves the old list to an extra member, and the animations row does the same, so the type
    // check is reached instead of a parse error. The large tag, 4294967296, is 2 to the power of
    // 32 and does not fit a 32-bit int.
    const BadCase cases[] = {
        {"truncated", std::string(kGood).substr(0, 120), "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"array at the top", "[1, 2]", "top level must be an object"},
        {"other format", replaced("ge-layout/1", "ge-layout/2"), "format must be"},
        {"no root", R"({"format": "ge-layout/1"})", "root is missing"},
        {"root not a panel", replaced(R"("kind": "panel", "name": "Root")", R"("kind": "image", "name": "Root")"),
         "root must be a panel"},
        {"no kind", replaced(R"("kind": "button", )", ""), "kind is missing"},
        {"unknown kind", replaced(R"("kind": "button")", R"("kind": "slider")"), "unknown kind \"slider\""},
        {"kind not a string", replaced(R"("kind": "button")", R"("kind": 4)"), "kind must be a string"},
        {"tag not an integer", replaced(R"("tag": 3)", R"("tag": 1.5)"), "Root/Panel/ExitBtn: tag must be an integer"},
        {"tag beyond int", replaced(R"("tag": 3)", R"("tag": 4294967296)"), "tag is out of range"},
        {"size as text", replaced(R"("size": [720, 1280])", R"("size": "720x1280")"), "size must be a pair"},
        {"size negative", replaced(R"("size": [720, 1280])", R"("size": [-1, 5])"), "size is out of range"},
        {"position too large", replaced(R"("tag": 3)", R"("position": [1e30, 0])"), "position is out of range"},
        {"opacity over 255", replaced(R"("tag": 3)", R"("opacity": 300)"), "opacity is out of range"},
        {"colour of two", replaced(R"("tag": 3)", R"("colour": [255, 0])"), "colour must be [r, g, b]"},
        {"visible as text", replaced(R"("tag": 3)", R"("visible": "yes")"), "visible must be true or false"},
        {"children not a list", replaced(R"("name": "Panel", "children": [)", R"("name": "Panel", "children": 5, "more": [)"),
         "children must be a list"},
        {"widget not an object", replaced(R"({"kind": "button")", R"(7, {"kind": "button")"), "a widget must be an object"},
        {"picture both ways", replaced(R"({"file": "pics/button.png"})", R"({"file": "a.png", "frame": "a.png"})"),
         "exactly one of file and frame"},
        {"picture as text", replaced(R"({"file": "pics/button.png"})", R"("pics/button.png")"), "normal must be"},
        {"too deep", deepPanels(80), "nested too deeply"},
        {"animations not a list", replaced(R"("animations": [)", R"("animations": 1, "x": [)"), "animations must be a list"},
        {"no duration", replaced(R"("duration": 0.5, )", ""), "duration is missing"},
        {"negative duration", replaced(R"("duration": 0.5)", R"("duration": -1)"), "duration is out of range"},
        {"unknown target", replaced(R"("target": "Panel/ExitBtn")", R"("target": "Panel/Nope")"),
         "no widget at \"Panel/Nope\""},
        {"unknown property", replaced(R"("property": "scale")", R"("property": "skew")"), "unknown property \"skew\""},
        {"no keys", replaced(R"("keys": [{"time": 0, "value": [0, 0]}])", R"("keys": [])"), "keys must be a non-empty list"},
        {"keys going back", replaced(R"({"time": 0, "value": [0, 0]})", R"({"time": 0.4, "value": [0, 0]}, {"time": 0.1, "value": [1, 1]})"),
         "key times must not decrease"},
        {"value of the wrong shape", replaced(R"("value": [0, 0])", R"("value": 1)"), "value must be a pair"},
        {"name used twice", replaced(R"("animations": [)", R"("animations": [{"name": "outAni", "duration": 1},)"),
         "the name is used twice"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Warnings pile up over all rows, so the count is taken first and the row is judged by
        // what it adds.
        std::size_t before = h.warnings().size();
        Shared<LayoutRoot> root = Layout::fromText(c.text, "bad.json");
        EXPECT_FALSE(root->isLoaded());
        EXPECT_EQ(root->file(), "bad.json");
        // A refusal leaves nothing half built. In the row with decreasing key times the widgets
        // are all valid and only the animation is at fault, yet the root has no children.
        EXPECT_EQ(root->childCount(), 0u);
        EXPECT_EQ(root->size(), Extent(0, 0));
        EXPECT_TRUE(root->animations().names().empty());
        // Exactly one line per refused file is required. The check must stop the test on failure,
        // because back() is this row's line only if a line was added.
        ASSERT_EQ(h.warnings().size(), before + 1);
        const std::string& line = h.warnings().back();
        EXPECT_NE(line.find("layout \"bad.json\" rejected"), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
}

TEST_F(LayoutTest, ANameWrittenTwiceCountsWithItsLastValueAndTextBeforeJsonIsRead) {
    Shared<LayoutRoot> twice = Layout::fromText(replaced(R"("tag": 3)", R"("tag": 1, "tag": 9)"), "twice.json");
    ASSERT_TRUE(twice->isLoaded());
    auto* panel = twice->childByNameAs<Panel>("Panel");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->childByName("ExitBtn"), nullptr);
    EXPECT_EQ(panel->childByName("ExitBtn")->tag(), 9);

    // A byte order mark is skipped; a NUL byte ends the text.
    EXPECT_TRUE(Shared<LayoutRoot>(Layout::fromText("\xEF\xBB\xBF" + std::string(kGood), "bom.json"))->isLoaded());
    // The NUL is built as a one-character string, because a NUL inside a literal would end its
    // conversion to std::string. The word after it is not JSON, so the load succeeds only if
    // reading stops at the NUL.
    EXPECT_TRUE(Shared<LayoutRoot>(Layout::fromText(std::string(kGood) + std::string(1, '\0') + "junk", "nul.json"))
                    ->isLoaded());
}

TEST_F(LayoutTest, LayoutsBuildWhileAnotherJsonDocumentIsOpenOnTheThread) {
    // An armature or sheet reader may hold the thread's parser while a layout loads.
    json_dom::Document open;
    ASSERT_TRUE(open.parse(R"({"kept": [1, 2, 3]})"));
    // One layout comes from text and one from a file with a nested file inside, so both routes run
    // while the outer document is open.
    Shared<LayoutRoot> first = Layout::fromText(kGood, "first.json");
    Shared<LayoutRoot> nested = Layout::load("popup.json");
    EXPECT_TRUE(first->isLoaded());
    EXPECT_TRUE(nested->isLoaded());
    simdjson::dom::array kept;
    // simdjson returns an error code whose zero value means success, so false is the good outcome
    // here.
    ASSERT_FALSE(open.root()["kept"].get_array().get(kept));
    // A simdjson parser that is used again invalidates the document it produced before. Reading
    // three elements after two loads shows that the layouts did not parse over the open document.
    EXPECT_EQ(json_dom::count(kept), 3u);
}

}  // namespace
}  // namespace ge
