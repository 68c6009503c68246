// What the readers of the JSON asset files (armatures, sprite sheets, fonts) take from
// a file and what they say about a bad one: the exact fault texts, a name given twice,
// the order of members, how numbers become floats, and texts the parser refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>

#include "engine/gfx/fonts.h"
#include "engine/gfx/frames.h"
#include "engine/rig/json_dom.h"
#include "engine/rig/rig_data.h"

namespace {

// A file of one armature "A" with the given members after its name.
std::string rig(const std::string& members) {
    return R"({"format": "ge-rig/1", "armatures": [{"name": "A")" +
           (members.empty() ? "" : ", " + members) + "}]}";
}

// One bone "b" with two displays and one movement "m" with the given members.
std::string movement(const std::string& members) {
    return rig(
        R"("bones": [{"name": "b", "displays": ["x", "y"]}], "movements": [{"name": "m", "duration": 4, )" +
        members + "}]");
}

std::string rigFault(const std::string& text) {
    ge::RigFileData data;
    std::string error;
    EXPECT_FALSE(ge::parseRigFile(text, "a/f.ExportJson", data, &error));
    return error;
}

ge::RigFileData rigData(const std::string& text) {
    ge::RigFileData data;
    std::string error;
    EXPECT_TRUE(ge::parseRigFile(text, "a/f.ExportJson", data, &error)) << error;
    return data;
}

TEST(JsonFilesTest, RigFaultsSayWhereTheyAre) {
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {R"({"format": "ge-rig/1", "armatures": [)", "not a JSON object"},
        {R"(["format", "ge-rig/1"])", "not a JSON object"},
        {R"({"format": "ge-rig/2", "armatures": []})", "format is not ge-rig/1"},
        {R"({"format": "ge-rig/1", "fps": 0, "armatures": [{"name": "A"}]})",
         "fps: must be a number above 0"},
        {R"({"format": "ge-rig/1", "sheets": ["s", ""], "armatures": [{"name": "A"}]})",
         "sheets: must be a list of sheet files"},
        {R"({"format": "ge-rig/1", "armatures": []})", "armatures: must be a non-empty list"},
        {R"({"format": "ge-rig/1", "armatures": [{"name": "A"}, 3]})",
         "armatures[1]: must be an object"},
        {R"({"format": "ge-rig/1", "armatures": [{"name": "A"}, {"name": "A"}]})",
         "armatures[1].name: repeats an earlier armature"},
        {rig(R"("name": "")"), "armatures[0].name: must be a non-empty string"},
        {rig(R"("size": [1, -1])"), "armatures[0].size: must not be negative"},
        {rig(R"("anchor": [1])"), "armatures[0].anchor: must be [x, y] of numbers"},
        {rig(R"("bones": {})"), "armatures[0].bones: must be a list"},
        {rig(R"("bones": [{"name": "b"}, {"name": "b"}])"),
         "armatures[0].bones[1].name: repeats an earlier bone"},
        {rig(R"("bones": [{"name": "b", "parent": "c"}])"),
         "armatures[0].bones[0].parent: must name a bone listed earlier"},
        {rig(R"("bones": [{"name": "b", "parent": 1}])"),
         "armatures[0].bones[0].parent: must be a bone name or null"},
        {rig(R"("bones": [{"name": "b", "displays": ["x", 2]}])"),
         "armatures[0].bones[0].displays: must be a list of names"},
        {rig(R"("bones": [{"name": "b", "display": 0}])"),
         "armatures[0].bones[0].display: must be -1 or the index of one of the bone's displays"},
        {rig(R"("bones": [{"name": "b", "z": 1.5}])"),
         "armatures[0].bones[0].z: must be a whole number"},
        {rig(R"("bones": [{"name": "b", "rotation": "x"}])"),
         "armatures[0].bones[0].rotation: must be a finite number"},
        {rig(R"("bones": [{"name": "b", "scale": [1, 2, 3]}])"),
         "armatures[0].bones[0].scale: must be a number or [sx, sy]"},
        {rig(R"("bones": [{"name": "b", "opacity": 256}])"),
         "armatures[0].bones[0].opacity: must be 0..255"},
        {rig(R"("movements": {})"), "armatures[0].movements: must be a list"},
        {rig(R"("movements": [{"name": "m", "duration": 1}, {"name": "m", "duration": 1}])"),
         "armatures[0].movements[1].name: repeats an earlier movement"},
        {rig(R"("movements": [{"name": "m", "duration": -1}])"),
         "armatures[0].movements[0].duration: must be a number of frames >= 0"},
        {movement(R"("loop": 1)"), "armatures[0].movements[0].loop: must be true or false"},
        {movement(R"("bones": [])"),
         "armatures[0].movements[0].bones: must map bone names to keys"},
        {movement(R"("bones": {"b": [], "q": []})"),
         "armatures[0].movements[0].bones.q: is not a bone of the armature"},
        {movement(R"("bones": {"b": {}})"),
         "armatures[0].movements[0].bones.b: must be a list of keys"},
        {movement(R"("bones": {"b": [{"frame": 0}, 1]})"),
         "armatures[0].movements[0].bones.b[1]: must be an object"},
        {movement(R"("bones": {"b": [{"frame": 0}, {"pos": [0, 0]}]})"),
         "armatures[0].movements[0].bones.b[1].frame: must be a number >= 0"},
        {movement(R"("bones": {"b": [{"frame": 0, "display": 2}]})"),
         "armatures[0].movements[0].bones.b[0].display: must be -1 or the index of one of the "
         "bone's displays"},
        {movement(R"("bones": {"b": [{"frame": 0, "pos": [0, null]}]})"),
         "armatures[0].movements[0].bones.b[0].pos: must be [x, y] of numbers"},
        // Of two faults in one key the first in the reader's order is named, wherever the
        // file writes them.
        {movement(R"("bones": {"b": [{"opacity": 300, "rotation": null, "frame": 0, "pos": "x"}]})"),
         "armatures[0].movements[0].bones.b[0].pos: must be [x, y] of numbers"},
        {movement(R"("bones": {"b": [{"display": 9, "scale": "x", "frame": -2}]})"),
         "armatures[0].movements[0].bones.b[0].frame: must be a number >= 0"},
        {movement(R"("bones": {"b": [{"display": 9, "opacity": -1, "frame": 1, "scale": "x"}]})"),
         "armatures[0].movements[0].bones.b[0].scale: must be a number or [sx, sy]"},
        {movement(R"("events": {})"), "armatures[0].movements[0].events: must be a list"},
        {movement(R"("events": [{"frame": 1, "name": "e"}, {"frame": -1, "name": "e"}])"),
         "armatures[0].movements[0].events[1].frame: must be a whole number >= 0"},
        {movement(R"("events": [{"frame": 1}])"),
         "armatures[0].movements[0].events[0].name: must be a non-empty string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rigFault(c.text), c.error);
    }
}

// Keys come out by frame, keys of one frame in the file's order; what a key leaves out
// carries over from the key before it in the file.
TEST(JsonFilesTest, RigKeysAreSortedByFrameKeepingTheFilesOrderForEqualFrames) {
    struct Case {
        const char* keys;
        std::vector<std::pair<float, float>> frameAndRotation;
    } const cases[] = {
        {R"([{"frame": 0, "rotation": 1}, {"frame": 2}, {"frame": 5, "rotation": 3}])", {{0, 1}, {2, 1}, {5, 3}}},
        {R"([{"frame": 4, "rotation": 1}, {"frame": 0, "rotation": 2}, {"frame": 4, "rotation": 3}, {"frame": 2}])",
         {{0, 2}, {2, 3}, {4, 1}, {4, 3}}},
        {R"([{"frame": 3, "rotation": 6}, {"frame": 3, "rotation": 5}, {"frame": 1}])", {{1, 5}, {3, 6}, {3, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ge::RigFileData data = rigData(movement(std::string(R"("bones": {"b": )") + c.keys + "}"));
        ASSERT_EQ(data.armatures.size(), 1u);
        const std::vector<ge::RigKey>& keys = data.armatures[0]->movements[0].tracks.at(0).keys;
        ASSERT_EQ(keys.size(), c.frameAndRotation.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(keys[i].frame, c.frameAndRotation[i].first) << i;
            EXPECT_EQ(keys[i].pose.rotation, c.frameAndRotation[i].second) << i;
        }
    }
}

TEST(JsonFilesTest, ANameGivenTwiceCountsWithItsLastValue) {
    // Only the last value is read, so a bad first one is no fault.
    ge::RigFileData data = rigData(movement(R"("duration": "x", "duration": 6,
        "bones": {"b": [{"frame": "bad"}], "b": [{"frame": 2, "rotation": 5, "rotation": 7}]})"));
    ASSERT_EQ(data.armatures.size(), 1u);
    const ge::RigMovementData& m = data.armatures[0]->movements[0];
    EXPECT_EQ(m.frames, 6);
    ASSERT_EQ(m.tracks.size(), 1u);
    ASSERT_EQ(m.tracks[0].keys.size(), 1u);
    EXPECT_EQ(m.tracks[0].keys[0].frame, 2);
    EXPECT_EQ(m.tracks[0].keys[0].pose.rotation, 7);

    std::map<std::string, ge::Frame> frames;
    std::string error;
    ASSERT_TRUE(ge::FrameRegistry::parseSheet(
        R"({"format": "ge-atlas/1", "image": "p.png", "image": "q.png",
        "frames": {"f": {"rect": "bad"}, "f": {"rect": [1, 2, 3, 4]}}})",
        "s/a.plist", "", frames, &error))
        << error;
    ASSERT_EQ(frames.count("f"), 1u);
    EXPECT_EQ(frames["f"].texture, "s/q.png");
    EXPECT_EQ(frames["f"].rect.x, 1);

    auto font =
        ge::FontLibrary::parse(R"({"format": "ge-font/1", "image": "f.png", "lineHeight": 10,
        "glyphs": {"48": {"rect": [0, 0, 5]}, "48": {"rect": [0, 0, 5, 8], "advance": 1, "advance": 2}}})",
                               "fonts/a.fnt", &error);
    ASSERT_NE(font, nullptr) << error;
    EXPECT_EQ(font->glyphs.at(48).advance, 2);
}

TEST(JsonFilesTest, MembersAreReadInTheOrderOfTheirNames) {
    // Tracks are listed by bone name, whatever the order of the file.
    ge::RigFileData data = rigData(rig(R"("bones": [{"name": "b"}, {"name": "a"}, {"name": "c"}],
        "movements": [{"name": "m", "duration": 1, "bones": {"c": [], "a": [], "b": []}}])"));
    ASSERT_EQ(data.armatures.size(), 1u);
    const auto& tracks = data.armatures[0]->movements[0].tracks;
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(tracks[0].bone, 1);
    EXPECT_EQ(tracks[1].bone, 0);
    EXPECT_EQ(tracks[2].bone, 2);

    // Of two bad frames, the first by name is the one reported.
    std::map<std::string, ge::Frame> frames;
    std::string error;
    EXPECT_FALSE(ge::FrameRegistry::parseSheet(R"({"format": "ge-atlas/1", "image": "p.png",
        "frames": {"z": {"rect": [0, 0, -1, 1]}, "a": {"rect": [0, 0, 1, 1], "rotated": 1}}})",
                                               "s/a.plist", "", frames, &error));
    EXPECT_EQ(error, "frame rotated must be a boolean");
}

TEST(JsonFilesTest, NumbersBecomeFloatsFromTheirOwnType) {
    // 2^60 + 2^36 + 1 lies just past half a float step above 2^60. Taken straight to a
    // float it rounds up; through a double it first rounds to the half-way 2^60 + 2^36
    // and then to even, 2^60. Sheets and fonts take integers straight to float, rig
    // files through double.
    const std::string big = "1152921573326323713";
    const float up = std::ldexp(1.0f, 60) + std::ldexp(1.0f, 37);
    const float even = std::ldexp(1.0f, 60);

    std::map<std::string, ge::Frame> frames;
    std::string error;
    ASSERT_TRUE(ge::FrameRegistry::parseSheet(
        R"({"format": "ge-atlas/1", "image": "p.png", "frames": {"f": {"rect": [)" + big +
            ", 0, 1, 1]}}}",
        "s/a.plist", "", frames, &error))
        << error;
    EXPECT_EQ(frames["f"].rect.x, up);

    auto font = ge::FontLibrary::parse(
        R"({"format": "ge-font/1", "image": "f.png", "lineHeight": )" + big + R"(, "glyphs": {}})",
        "fonts/a.fnt", &error);
    ASSERT_NE(font, nullptr) << error;
    EXPECT_EQ(font->lineHeight, up);

    ge::RigFileData data =
        rigData(rig(R"("bones": [{"name": "b", "pos": [)" + big + R"(, 0], "rotation": -0},
                                                   {"name": "c", "rotation": -0.0}])"));
    ASSERT_EQ(data.armatures.size(), 1u);
    const auto& bones = data.armatures[0]->bones;
    ASSERT_EQ(bones.size(), 2u);
    EXPECT_EQ(bones[0].pose.pos.x, even);
    // -0 is the integer zero; -0.0 keeps its sign.
    EXPECT_FALSE(std::signbit(bones[0].pose.rotation));
    EXPECT_TRUE(std::signbit(bones[1].pose.rotation));
}

TEST(JsonFilesTest, TextEndsAtItsFirstNulAndMayStartWithAByteOrderMark) {
    const std::string good = rig("");
    EXPECT_EQ(rigData("\xEF\xBB\xBF" + good).armatures.size(), 1u);
    EXPECT_EQ(rigData(good + std::string("\0 not JSON", 10)).armatures.size(), 1u);
    EXPECT_EQ(rigFault(good.substr(0, 10) + std::string("\0", 1) + good.substr(10)),
              "not a JSON object");
    EXPECT_EQ(rigFault("\xEF\xBB" + good), "not a JSON object");
    EXPECT_EQ(rigFault(""), "not a JSON object");
}

TEST(JsonFilesTest, IntegersBeyond64BitsAndDeepNestingAreRefusedWhole) {
    // Both sit in a member no reader looks at: the parser refuses the text itself.
    EXPECT_EQ(rigFault(rig(R"("note": 100000000000000000000)")), "not a JSON object");
    EXPECT_EQ(rigFault(rig(R"("note": -9223372036854775809)")), "not a JSON object");
    EXPECT_EQ(rigFault(rig(R"("note": )" + std::string(5000, '[') + std::string(5000, ']'))),
              "not a JSON object");
    // The largest integers of 64 bits still read.
    EXPECT_EQ(
        rigData(rig(R"("note": [18446744073709551615, -9223372036854775808])")).armatures.size(),
        1u);
}

TEST(JsonFilesTest, DocumentsStayValidWhileOthersAreParsed) {
    ge::json_dom::Document outer;
    ASSERT_TRUE(outer.parse(R"({"a": "outer"})"));
    {
        // A second document on the same thread, and one on another thread.
        ge::json_dom::Document inner;
        ASSERT_TRUE(inner.parse(R"({"a": "inner", "b": [1, 2, 3]})"));
        std::string other;
        std::thread([&] {
            ge::json_dom::Document doc;
            ge::json_dom::Object obj;
            if (doc.parse(R"({"a": "thread"})") && !doc.root().get_object().get(obj))
                ge::json_dom::string(obj, "a", other);
        }).join();
        EXPECT_EQ(other, "thread");
        ge::json_dom::Object obj;
        std::string a;
        ASSERT_FALSE(inner.root().get_object().get(obj));
        EXPECT_TRUE(ge::json_dom::string(obj, "a", a));
        EXPECT_EQ(a, "inner");
    }
    // The first document still reads its own text after others came and went.
    ge::json_dom::Document next;
    ASSERT_TRUE(next.parse(R"({"a": "next"})"));
    ge::json_dom::Object obj;
    std::string a;
    ASSERT_FALSE(outer.root().get_object().get(obj));
    EXPECT_TRUE(ge::json_dom::string(obj, "a", a));
    EXPECT_EQ(a, "outer");
}

}  // namespace
