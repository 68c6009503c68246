/*
 * Feeds small texts to the loaders of rigs, emitters, sprite sheets and fonts and checks both
 * their answer and what they log. A table drives the main test: each text is written as a file
 * into the fixture's asset directory, loaded through one common function and judged by its label.
 * Two more tests ask for a file that does not exist and parse the examples out of the
 * documentation pages. The rig, frame and font libraries are shared through get(), so they are
 * emptied around each test and again before each table case.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/gfx/fonts.h"
#include "engine/gfx/frames.h"
#include "engine/graph/emitter.h"
#include "engine/rig/rig_data.h"
#include "engine/rig/rig_library.h"
#include "engine/testkit/harness.h"
#include "fixtures/rig/asset_dir.h"

namespace {

enum class Format { rig, emitter, atlas, font };

// Loads a file through the loader the game uses; true when it was taken.
bool load(Format f, const std::string& file) {
    // The loaders signal failure in different ways: a false result, a null font, or an emitter
    // with default values. Each branch turns its own sign into a plain bool.
    switch (f) {
        case Format::rig:
            // Success alone is not enough: the file must also have registered an armature called
            // A, so a good rig text has to use that name.
            return ge::RigLibrary::get().load(file) && ge::RigLibrary::get().armature("A") != nullptr;
        // Each emitter text in the table gives a duration of 2, so a fault elsewhere in the file
        // must also bring the duration back to 0 for the case to pass.
        case Format::emitter:
            // A rejected file gives the empty emitter: duration 0 where the files say 2.
            return ge::Emitter::create(file)->duration() == 2;
        case Format::atlas:
            return ge::FrameRegistry::get().addSheet(file);
        case Format::font:
            return ge::FontLibrary::get().font(file) != nullptr;
    }
    return false;
}

// Gives each test its own harness rooted in its own asset directory, with the libraries empty
// before and after.
class FormatTest : public ::testing::Test {
protected:
    void SetUp() override { forget(); }
    void TearDown() override { forget(); }
    // The table test also calls this per case. The texts reuse the names A and f, so what a good
    // case registered would otherwise look like a leak from the next rejected one.
    static void forget() {
        ge::RigLibrary::get().clear();
        ge::FrameRegistry::get().clear();
        ge::FontLibrary::get().clear();
    }
    // Must stay above the harness: members are initialised in the order of declaration, and the
    // harness takes dir.root() as its asset root.
    fixtures::AssetDir dir;
    ge::Harness h{{dir.root()}};
};

// The label in what is not only for messages: one that starts with "good" marks a text the loader
// must take, and any other label marks one it must refuse.
struct Case {
    const char* what;
    Format format;
    const char* text;
};

// Each format: one good file (so the harness itself is known to work), then faults.
const Case kCases[] = {
    {"good rig", Format::rig,
     R"({"format": "ge-rig/1", "armatures": [{"name": "A", "bones": [{"name": "b", "displays": ["x"]}],
         "movements": [{"name": "m", "duration": 3, "bones": {"b": [{"frame": 0, "display": 0}]}}]}]})"},
    {"rig: truncated", Format::rig, R"({"format": "ge-rig/1", "armatures": [{"name": "A")"},
    {"rig: format is a number", Format::rig, R"({"format": 1, "armatures": [{"name": "A"}]})"},
    {"rig: no armatures", Format::rig, R"({"format": "ge-rig/1"})"},
    {"rig: bone pos of the wrong type", Format::rig,
     R"({"format": "ge-rig/1", "armatures": [{"name": "A", "bones": [{"name": "b", "pos": "up"}]}]})"},
    {"rig: parent listed later", Format::rig,
     R"({"format": "ge-rig/1", "armatures": [{"name": "A", "bones": [{"name": "c", "parent": "b"}, {"name": "b"}]}]})"},
    {"rig: movement without duration", Format::rig,
     R"({"format": "ge-rig/1", "armatures": [{"name": "A", "movements": [{"name": "m"}]}]})"},
    {"rig: display index past the list", Format::rig,
     R"({"format": "ge-rig/1", "armatures": [{"name": "A", "bones": [{"name": "b", "displays": ["x"], "display": 1}]}]})"},
    {"rig: keys for an unknown bone", Format::rig,
     R"({"format": "ge-rig/1", "armatures": [{"name": "A", "movements": [{"name": "m", "duration": 1, "bones": {"z": []}}]}]})"},
    {"rig: negative key frame", Format::rig,
     R"({"format": "ge-rig/1", "armatures": [{"name": "A", "bones": [{"name": "b"}],
         "movements": [{"name": "m", "duration": 1, "bones": {"b": [{"frame": -1}]}}]}]})"},
    {"rig: fractional event frame", Format::rig,
     R"({"format": "ge-rig/1", "armatures": [{"name": "A", "movements": [{"name": "m", "duration": 1, "events": [{"frame": 0.5, "name": "e"}]}]}]})"},

    {"good emitter", Format::emitter, R"({"format": "ge-emitter/1", "duration": 2, "max": 5})"},
    {"emitter: truncated", Format::emitter, R"({"format": "ge-emitter/1", "duration": 2,)"},
    {"emitter: no format", Format::emitter, R"({"duration": 2})"},
    {"emitter: max of the wrong type", Format::emitter, R"({"format": "ge-emitter/1", "duration": 2, "max": "many"})"},
    {"emitter: max too large", Format::emitter, R"({"format": "ge-emitter/1", "duration": 2, "max": 1e9})"},
    {"emitter: colour of three numbers", Format::emitter,
     R"({"format": "ge-emitter/1", "duration": 2, "startColour": [1, 1, 1]})"},
    {"emitter: negative life", Format::emitter, R"({"format": "ge-emitter/1", "duration": 2, "life": [-1, 0]})"},

    {"good sheet", Format::atlas, R"({"format": "ge-atlas/1", "image": "a.png", "frames": {"f": {"rect": [0, 0, 1, 1]}}})"},
    {"sheet: truncated", Format::atlas, R"({"format": "ge-atlas/1", "image": "a.png", "fra)"},
    {"sheet: format is a number", Format::atlas, R"({"format": 7, "image": "a.png", "frames": {}})"},
    {"sheet: no image", Format::atlas, R"({"format": "ge-atlas/1", "frames": {}})"},
    {"sheet: frames is a list", Format::atlas, R"({"format": "ge-atlas/1", "image": "a.png", "frames": []})"},
    {"sheet: rect of strings", Format::atlas,
     R"({"format": "ge-atlas/1", "image": "a.png", "frames": {"f": {"rect": ["0", "0", "1", "1"]}}})"},
    {"sheet: second frame bad", Format::atlas,
     R"({"format": "ge-atlas/1", "image": "a.png", "frames": {"f": {"rect": [0, 0, 1, 1]}, "g": {"rect": [0, 0, -1, 1]}}})"},

    {"good font", Format::font,
     R"({"format": "ge-font/1", "image": "f.png", "lineHeight": 10, "glyphs": {"48": {"rect": [0, 0, 5, 8]}}})"},
    {"font: truncated", Format::font, R"({"format": "ge-font/1", "image": "f.png", "lineHei)"},
    {"font: format is a number", Format::font, R"({"format": 1, "image": "f.png", "lineHeight": 10, "glyphs": {}})"},
    {"font: no lineHeight", Format::font, R"({"format": "ge-font/1", "image": "f.png", "glyphs": {}})"},
    {"font: glyph key not a code", Format::font,
     R"({"format": "ge-font/1", "image": "f.png", "lineHeight": 10, "glyphs": {"A": {"rect": [0, 0, 5, 8]}}})"},
    {"font: glyph rect of three", Format::font,
     R"({"format": "ge-font/1", "image": "f.png", "lineHeight": 10, "glyphs": {"48": {"rect": [0, 0, 5]}}})"},
};

TEST_F(FormatTest, MalformedFilesAreRejectedWithALogLine) {
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        forget();
        // A new name per case keeps a library from answering with what it remembers of an earlier
        // file, and lets the warning be matched to this case.
        std::string file = "case" + std::to_string(n++) + ".data";
        dir.write(file, c.text);
        std::size_t before = h.warnings().size();
        // rfind with position 0 can only match at the start: "good rig" gives 0, while "rig:
        // truncated" gives npos.
        bool good = std::string(c.what).rfind("good", 0) == 0;
        EXPECT_EQ(load(c.format, file), good);
        if (good) {
            EXPECT_EQ(h.warnings().size(), before);
            continue;
        }
        // Exactly one warning, so a loader that reports the same fault twice fails too. It is an
        // ASSERT because back() below needs a non-empty list.
        ASSERT_EQ(h.warnings().size(), before + 1);
        EXPECT_NE(h.warnings().back().find(file), std::string::npos) << h.warnings().back();
        // Taken whole or not at all: nothing of a rejected file is registered.
        EXPECT_EQ(ge::FrameRegistry::get().find("f"), nullptr);
        // Both lookups run for each rejected file, whatever its format. The libraries were emptied
        // at the top of the loop, so a hit could only come from this file. The telling sheet is
        // the one whose second frame is bad, since its frame f is valid by itself.
        EXPECT_EQ(ge::RigLibrary::get().armature("A"), nullptr);
    }
}

TEST_F(FormatTest, MissingFilesAreLoggedOnce) {
    for (Format f : {Format::rig, Format::emitter, Format::atlas, Format::font}) {
        std::size_t before = h.warnings().size();
        EXPECT_FALSE(load(f, "absent.data"));
        // The four loaders are asked for the same name, and each must add a warning of its own.
        EXPECT_EQ(h.warnings().size(), before + 1);
    }
    // The libraries remember a failed file instead of logging it per call.
    std::size_t before = h.warnings().size();
    EXPECT_FALSE(ge::RigLibrary::get().load("absent.data"));
    EXPECT_EQ(ge::FontLibrary::get().font("absent.data"), nullptr);
    EXPECT_EQ(h.warnings().size(), before);
}

// The example on each format page must stay a file the loader takes.
std::string docExample(const std::string& page) {
    // The pages are found from the fixture directory, two levels up. A page that cannot be opened
    // leaves the text empty, so the search below finds nothing and an empty string goes to the
    // parser.
    std::ifstream in(std::string(HEXBREW_TEST_FIXTURES) + "/../../docs/formats/" + page);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    std::size_t start = text.find("```json\n");
    if (start == std::string::npos) return {};
    // Skips the opening fence: three backticks, the four letters of json and the newline make 8
    // characters.
    start += 8;
    // Only the first JSON block of a page is taken. Without a closing fence the count becomes huge
    // and substr stops at the end of the text.
    return text.substr(start, text.find("```", start) - start);
}

// Calls the parsers directly instead of the libraries, so the names passed need no file behind
// them and a failure can print the parser's own error text.
TEST_F(FormatTest, DocumentedExamplesParse) {
    std::string error;
    ge::RigFileData rig;
    EXPECT_TRUE(ge::parseRigFile(docExample("armature.md"), "Anis/girl/daiji.ExportJson", rig, &error)) << error;
    ge::EmitterConfig emitter;
    EXPECT_TRUE(ge::Emitter::parse(docExample("particles.md"), emitter, &error)) << error;
    std::map<std::string, ge::Frame> frames;
    EXPECT_TRUE(ge::FrameRegistry::parseSheet(docExample("sprite-sheet.md"), "Anis/a.plist", "", frames, &error))
        << error;
    EXPECT_NE(ge::FontLibrary::parse(docExample("fonts.md"), "fonts/score.fnt", &error), nullptr) << error;
}

}  // namespace
