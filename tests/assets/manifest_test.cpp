// The asset pack against its manifest, tests/assets/expected_assets.txt.
//
// Every name there must resolve on the game's search path (the committed pack, then the
// generated one). Sprite sheets must parse and their pictures must have the size the
// sheet claims, with every frame inside; names without a folder are frames and must be
// found once every listed sheet is registered; fonts must parse and fit their pages;
// pictures must have a readable size; sounds must be files the players recognise. A few
// sizes the game's arithmetic depends on are pinned exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_files.h"
#include "engine/gfx/fonts.h"
#include "engine/gfx/frames.h"
#include "engine/gfx/image_info.h"

namespace {

// Loads a list of asset names once for the suite and tests every kind of asset on it against the
// search path, the frame registry and the file contents. SetUpTestSuite sets the search path,
// reads the list and registers its sheets; the tests then share that static state. Small
// predicates sort names by suffix and slash, while isSheet also has to look inside the file. Most
// checks collect the failing names and report them in one message, and an ASSERT stands where
// later lines could not run without the value.
bool endsWith(const std::string& s, const std::string& tail) {
    // The length test comes first because the subtraction is unsigned: for "a.png" and ".plist", 5
    // - 6 would wrap to a huge position and compare would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The slash alone separates frames from picture files: "RYQ_1.png" is looked up in the registry,
// "Map/cloud.png" on disk. A .jpg without a folder is neither, so only the search path test looks
// at it.
bool isFrame(const std::string& name) { return name.find('/') == std::string::npos && endsWith(name, ".png"); }
bool isPicture(const std::string& name) {
    return name.find('/') != std::string::npos && (endsWith(name, ".png") || endsWith(name, ".jpg"));
}
bool isSound(const std::string& name) {
    return endsWith(name, ".ogg") || endsWith(name, ".mp3") || endsWith(name, ".wav");
}

// Puts a line break before every name, so the result can follow a message directly; an empty
// vector gives an empty string.
std::string list(const std::vector<std::string>& items) {
    std::string s;
    for (const auto& i : items) s += "\n  " + i;
    return s;
}

// The result of read is not passed on, so a caller has to judge the text itself, by parsing it or
// testing it for empty.
std::string readAsset(const std::string& name) {
    std::string text;
    ge::AssetFiles::get().read(name, text);
    return text;
}

// A ".plist" is a sprite sheet unless its JSON declares another format of ours (the
// particle files share the extension).
bool isSheet(const std::string& name) {
    if (!endsWith(name, ".plist")) return false;
    // With exceptions turned off, broken JSON gives a discarded value that is not an object. The
    // function then returns true, so a damaged .plist still reaches the sheet test and fails there
    // instead of being skipped.
    auto j = nlohmann::json::parse(readAsset(name), nullptr, false);
    if (j.is_object() && j.contains("format") && j["format"].is_string()) {
        std::string format = j["format"].get<std::string>();
        // rfind from position 0 is a prefix test. "ge-atlas/1" is a sheet, any other format
        // starting with "ge-" is not, and a format without that prefix counts as a sheet.
        return format == "ge-atlas/1" || format.rfind("ge-", 0) != 0;
    }
    return true;
}

// Setup runs once for the suite, not before each test, so a test must leave the search path, the
// registry and the name list as it found them.
class AssetPack : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Has to come before the names are sorted, because isSheet reads each .plist through these
        // paths.
        ge::AssetFiles::get().setSearchPaths({HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR});
        // Sizes remembered from earlier tests in the same process could belong to other search
        // paths.
        ge::ImageInfo::clearCache();
        names_ = new std::vector<std::string>();
        // If the manifest cannot be opened the loop reads nothing and the list stays empty; the
        // size check in ManifestListsEachNameOnce reports that.
        std::ifstream in(HEXBREW_ASSET_MANIFEST, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            // On a line of blanks find_first_not_of gives npos, and erase(0, npos) empties the
            // line.
            line.erase(0, line.find_first_not_of(" \t"));
            // Also drops the CR that binary mode leaves in. When nothing but a CR remains, npos +
            // 1 wraps to 0 and the whole line goes. Thus "  Map/cloud.png \r" becomes
            // "Map/cloud.png".
            line.erase(line.find_last_not_of(" \t\r") + 1);
            if (line.empty() || line[0] == '#') continue;
            names_->push_back(line);
        }
        // Frames left by other tests could otherwise hide a sheet that is absent from the
        // manifest.
        ge::FrameRegistry::get().clear();
        // Runs after the whole list is read, so a frame may be listed before its sheet. Sheets
        // that do not parse are reported by EverySheetParsesAndMatchesItsPicture.
        for (const auto& n : *names_)
            if (isSheet(n)) ge::FrameRegistry::get().addSheet(n);
    }
    static void TearDownTestSuite() {
        ge::FrameRegistry::get().clear();
        delete names_;
        names_ = nullptr;
    }
    // Valid only between suite setup and teardown, as the pointer is null outside them.
    static const std::vector<std::string>& names() { return *names_; }

private:
    static std::vector<std::string>* names_;
};
std::vector<std::string>* AssetPack::names_ = nullptr;

TEST_F(AssetPack, ManifestListsEachNameOnce) {
    // Without a lower bound, an empty list would let tests that only loop over the names pass
    // without checking anything.
    ASSERT_GT(names().size(), 400u) << "the manifest " << HEXBREW_ASSET_MANIFEST << " is missing or short";
    std::set<std::string> seen;
    std::vector<std::string> twice;
    for (const auto& n : names())
        if (!seen.insert(n).second) twice.push_back(n);
    EXPECT_TRUE(twice.empty()) << "listed more than once:" << list(twice);
}

TEST_F(AssetPack, EveryFileResolvesOnTheSearchPath) {
    std::vector<std::string> missing;
    // Frames are skipped because they live inside a sheet's picture and have no file of their own.
    for (const auto& n : names())
        if (!isFrame(n) && !ge::AssetFiles::get().exists(n)) missing.push_back(n);
    EXPECT_TRUE(missing.empty()) << missing.size() << " files not found:" << list(missing);
}

TEST_F(AssetPack, EverySheetParsesAndMatchesItsPicture) {
    int sheets = 0;
    for (const auto& n : names()) {
        if (!isSheet(n)) continue;
        ++sheets;
        SCOPED_TRACE(n);
        std::string text = readAsset(n);
        std::map<std::string, ge::Frame> frames;
        std::string error;
        // Parses into a local map, so frames of different sheets never mix here. A failed ASSERT
        // ends the whole test, leaving later sheets unchecked until this one is mended.
        ASSERT_TRUE(ge::FrameRegistry::parseSheet(text, n, "", frames, &error)) << error;
        ASSERT_FALSE(frames.empty());
        // Needs the non-empty check above. The first frame's texture stands for the sheet, and all
        // its frames are measured against that picture.
        const std::string picture = frames.begin()->second.texture;
        ge::Extent size = ge::ImageInfo::size(picture);
        ASSERT_GT(size.w, 0) << picture << " is missing or not a picture";
        auto j = nlohmann::json::parse(text);
        ASSERT_TRUE(j.contains("size")) << "the sheet does not state its picture's size";
        EXPECT_EQ(size, ge::Extent(j["size"][0].get<float>(), j["size"][1].get<float>())) << picture;
        for (const auto& [frame, f] : frames) {
            // The far edges may touch the border: in a picture 100 wide, a frame with maxX 100
            // passes and one with 101 fails.
            EXPECT_TRUE(f.rect.x >= 0 && f.rect.y >= 0 && f.rect.w > 0 && f.rect.h > 0 &&
                        f.rect.maxX() <= size.w && f.rect.maxY() <= size.h)
                << frame << " lies outside " << picture;
            EXPECT_TRUE(f.original.w >= f.rect.w && f.original.h >= f.rect.h) << frame;
        }
    }
    // Keeps the test from passing because isSheet stopped recognising sheets.
    EXPECT_GE(sheets, 12);
}

TEST_F(AssetPack, EveryFrameIsInARegisteredSheet) {
    std::vector<std::string> missing;
    int frames = 0;
    for (const auto& n : names()) {
        if (!isFrame(n)) continue;
        ++frames;
        const ge::Frame* f = ge::FrameRegistry::get().find(n);
        // A sheet can be registered while its picture is absent, so the texture is checked as well
        // as the name.
        if (!f || !ge::AssetFiles::get().exists(f->texture)) missing.push_back(n);
    }
    EXPECT_GT(frames, 100);
    EXPECT_TRUE(missing.empty()) << missing.size() << " frames not in any listed sheet:" << list(missing);
}

TEST_F(AssetPack, EveryFontParsesAndFitsItsPage) {
    for (const auto& n : names()) {
        if (!endsWith(n, ".fnt")) continue;
        SCOPED_TRACE(n);
        std::string error;
        auto font = ge::FontLibrary::parse(readAsset(n), n, &error);
        ASSERT_TRUE(font) << error;
        ge::Extent page = ge::ImageInfo::size(font->image);
        ASSERT_GT(page.w, 0) << font->image << " is missing or not a picture";
        EXPECT_GT(font->lineHeight, 0);
        EXPECT_TRUE(font->base > 0 && font->base <= font->lineHeight);
        // Unlike sheet frames, glyphs may have an empty rect, as a space can, but they still need
        // a positive advance.
        for (const auto& [code, g] : font->glyphs) {
            EXPECT_TRUE(g.rect.x >= 0 && g.rect.y >= 0 && g.rect.maxX() <= page.w && g.rect.maxY() <= page.h)
                << "glyph " << code << " lies outside the page";
            EXPECT_GT(g.advance, 0) << "glyph " << code;
            // Allows one pixel of overhang: with a line height of 40, an offset of 5 and a height
            // of 36 give 41 and pass, while a height of 37 fails.
            EXPECT_LE(g.offset.y + g.rect.h, font->lineHeight + 1) << "glyph " << code << " hangs below the line";
        }
    }
}

// What each label shows: counters are digits; targets and stocks read "3/11"; clocks keep
// the comma after the colon ("09:,41"); combo totals start with "+".
TEST_F(AssetPack, FontsCarryTheCharactersTheirLabelsShow) {
    const std::pair<const char*, const char*> cases[] = {
        {"UI/Res_Shared/Bule_ballNum.fnt", "0123456789"}, {"UI/Res_Shared/shootRed.fnt", "0123456789"},
        {"UI/Num/win_label.fnt", "0123456789/"},           {"UI/Num/Golden_label.fnt", "0123456789"},
        {"CombEffect/lj_comb.fnt", "0123456789"},          {"CombEffect/lj_score.fnt", "0123456789+"},
        {"UI/Kit/font_white.fnt", "0123456789/:,+"},       {"UI/Kit/font_gold.fnt", "0123456789/:,+"},
    };
    for (const auto& [file, chars] : cases) {
        auto font = ge::FontLibrary::parse(readAsset(file), file);
        ASSERT_TRUE(font) << file;
        // The cast keeps the lookup key from going negative where char is signed.
        for (const char* c = chars; *c; ++c)
            EXPECT_TRUE(font->glyphs.count(static_cast<unsigned char>(*c))) << file << " has no '" << *c << "'";
    }
}

TEST_F(AssetPack, EveryPictureHasAReadableSize) {
    std::vector<std::string> unreadable;
    for (const auto& n : names()) {
        if (!isPicture(n)) continue;
        ge::Extent e = ge::ImageInfo::size(n);
        if (e.w <= 0 || e.h <= 0) unreadable.push_back(n);
    }
    EXPECT_TRUE(unreadable.empty()) << "no PNG or JPEG size:" << list(unreadable);
}

// Sizes the game computes with: bubble fitting, map page stacking, the map's digit cells,
// the item slots 84 px apart, the white flash that must cover the screen at scale 2.
TEST_F(AssetPack, PicturesHaveTheSizesTheGameDependsOn) {
    // exact compares both sides and width only the width; maxWidth accepts any width above 0 up to
    // w; atLeast sets a minimum for both sides. With maxWidth 84, a picture 84 wide passes and one
    // 85 wide fails.
    enum class Rule { exact, width, maxWidth, atLeast };
    struct Case {
        const char* name;
        Rule rule;
        // h is not read under width and maxWidth, so those rows carry 0.
        float w, h;
    };
    const Case cases[] = {
        {"UI/Bubbles/win_blue.png", Rule::exact, 67, 67},     {"UI/Bubbles/win_green.png", Rule::exact, 67, 67},
        {"UI/Bubbles/win_red.png", Rule::exact, 67, 67},      {"UI/Bubbles/win_yellow.png", Rule::exact, 67, 67},
        {"UI/Bubbles/win_violet.png", Rule::exact, 67, 67},   {"Map/map(0).jpg", Rule::exact, 720, 1280},
        {"Map/map(1).jpg", Rule::exact, 720, 1280},           {"Map/map(2).jpg", Rule::exact, 720, 1280},
        {"UI/GameUI/gameBg(0).jpg", Rule::exact, 720, 1280},  {"UI/GameUI/gameBg(1).jpg", Rule::exact, 720, 1280},
        {"UI/GameUI/gameBg(2).jpg", Rule::exact, 720, 1280},  {"UI/Num/num(3).png", Rule::exact, 250, 31},
        {"Map/mapBottom.jpg", Rule::atLeast, 720, 140},       {"Map/mapTop.jpg", Rule::width, 720, 0},
        {"Map/cloud.png", Rule::width, 720, 0},               {"UI/PropIcons/levelProp(0).png", Rule::maxWidth, 84, 0},
        {"UI/PropIcons/levelProp(1).png", Rule::maxWidth, 84, 0}, {"UI/PropIcons/levelProp(2).png", Rule::maxWidth, 84, 0},
        {"UI/PropIcons/gameProp(0).png", Rule::maxWidth, 84, 0},  {"UI/PropIcons/gameProp(1).png", Rule::maxWidth, 84, 0},
        {"UI/PropIcons/gameProp(2).png", Rule::maxWidth, 84, 0},  {"UI/PropIcons/golds.png", Rule::maxWidth, 84, 0},
        // Frames.
        {"720_1040.png", Rule::exact, 720, 1040},             {"RYQ_1.png", Rule::exact, 66, 66},
        {"yellow_haima_end_0.png", Rule::exact, 66, 66},      {"xiaohaima_lan.png", Rule::exact, 66, 66},
        {"xiaohaima_lv.png", Rule::exact, 66, 66},            {"xiaohaima_hong.png", Rule::exact, 66, 66},
        {"xiaohaima_huang.png", Rule::exact, 66, 66},         {"xiaohaima_zi.png", Rule::exact, 66, 66},
        {"sanyanguai_jiluodiaoxia_qiu.png", Rule::exact, 66, 66}, {"cl_zsw0.png", Rule::exact, 66, 66},
        {"bingdu_diaoluo.png", Rule::exact, 66, 66},          {"addBall_Bubble.png", Rule::exact, 66, 66},
        {"02_bubbleBrightness.png", Rule::exact, 66, 66},     {"Balllighting.png", Rule::exact, 66, 66},
    };
    for (const Case& c : cases) {
        ge::Extent e;
        if (isFrame(c.name)) {
            const ge::Frame* f = ge::FrameRegistry::get().find(c.name);
            ASSERT_TRUE(f) << c.name;
            // Takes the frame's original size, which may be larger than the rect it occupies in
            // the sheet.
            e = f->original;
        } else {
            e = ge::ImageInfo::size(c.name);
        }
        switch (c.rule) {
            case Rule::exact: EXPECT_EQ(e, ge::Extent(c.w, c.h)) << c.name; break;
            case Rule::width: EXPECT_EQ(e.w, c.w) << c.name; break;
            case Rule::maxWidth: EXPECT_TRUE(e.w > 0 && e.w <= c.w) << c.name << " is " << e.w << " wide"; break;
            case Rule::atLeast: EXPECT_TRUE(e.w >= c.w && e.h >= c.h) << c.name; break;
        }
    }
}

TEST_F(AssetPack, SoundFilesAreOggWavOrMp3) {
    std::vector<std::string> bad;
    for (const auto& n : names()) {
        if (!isSound(n)) continue;
        // substr copes with files shorter than four bytes, even empty ones, which then match no
        // signature.
        std::string head = readAsset(n).substr(0, 4);
        // An MP3 may begin with an ID3 tag or directly with a frame, whose first eleven bits are
        // all set. For FF FB, 0xFB & 0xE0 is 0xE0, so it is accepted.
        bool known = head == "OggS" || head == "RIFF" || head.rfind("ID3", 0) == 0 ||
                     (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
                      (static_cast<unsigned char>(head[1]) & 0xE0) == 0xE0);
        if (!known) bad.push_back(n);
    }
    EXPECT_TRUE(bad.empty()) << "not a sound file the players recognise:" << list(bad);
}

// The sound table is read by the level reader: the first line is a description, the
// second the column names, then data row t is tag t with its file in column 1. Every line
// has the same fields (the widest line sets the column count) and LF line ends (a CR would
// end up in the last column).
TEST_F(AssetPack, SoundTableHasOneRowPerTagWithAFile) {
    std::string text = readAsset("sound/sounds.csv");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\r'), std::string::npos) << "CR-LF line ends";
    std::istringstream in(text);
    std::string line;
    std::vector<std::vector<std::string>> rows;
    while (std::getline(in, line)) {
        ASSERT_FALSE(line.empty()) << "blank line after row " << rows.size();
        std::vector<std::string> fields;
        std::stringstream ls(line);
        std::string f;
        while (std::getline(ls, f, ',')) fields.push_back(f);
        // getline yields no field after a final comma: "5,a.ogg," gives two, and the empty third
        // is added here so the column counts agree.
        if (line.back() == ',') fields.emplace_back();
        rows.push_back(fields);
    }
    ASSERT_GE(rows.size(), 2u + 72u) << "tags 0 to 71 each need a row";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].size(), rows[0].size()) << "line " << i;
        // Must stop the test, since the loop below reads row[1] without checking.
        ASSERT_GE(rows[i].size(), 2u) << "line " << i;
    }
    std::vector<std::string> missing;
    // Row 0 is the description and row 1 the names, so tag 0 is row 2 and tag 71 is row 73. Adding
    // to t avoids an unsigned subtraction.
    for (std::size_t t = 0; t + 2 < rows.size(); ++t) {
        const auto& row = rows[t + 2];
        EXPECT_EQ(row[0], std::to_string(t)) << "row of tag " << t;
        if (!ge::AssetFiles::get().exists(row[1])) missing.push_back(row[1]);
    }
    EXPECT_TRUE(missing.empty()) << "sound files not found:" << list(missing);
}

}  // namespace
