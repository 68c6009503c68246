// What the pack's armatures, level-screen layouts and particle files hold.
//
// tests/assets/rigs.txt names each armature file, the armature it must define and its
// movements in order (name, loop or once, time limits); tests/assets/layouts.txt names
// each layout's widgets by path and kind and its animations. Each file is loaded the way
// the game loads it and must load without a single warning: every display, picture,
// font and nested layout it names must exist.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/asset_files.h"
#include "engine/graph/emitter.h"
#include "engine/gfx/frames.h"
#include "engine/rig/rig_library.h"
#include "engine/testkit/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_root.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/text_widgets.h"

namespace {

// Splits at white space of any length, so columns in the tables may be lined up freely and no word
// is ever empty.
std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// The non-comment lines of a table file next to this test.
std::vector<std::string> tableLines(const std::string& name) {
    // HEXBREW_ASSET_TABLES is the directory of the tables, set by the build. A file that does not
    // open records a failure and gives an empty list.
    std::string path = std::string(HEXBREW_ASSET_TABLES) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // On a blank line the search gives npos and the erase clears the whole line.
        line.erase(0, line.find_first_not_of(" \t"));
        // The file is read in binary, so a carriage return would stay at the end; it is cut here.
        // When nothing is left, npos + 1 wraps to 0 and the erase starts at the front, which is
        // harmless.
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

// The result of the read is not passed on, so callers judge by the text they get.
std::string readAsset(const std::string& name) {
    std::string text;
    ge::AssetFiles::get().read(name, text);
    return text;
}

// Puts each item on an indented line of its own for a failure message; an empty list gives an
// empty string.
std::string joined(const std::vector<std::string>& items) {
    std::string s;
    for (const auto& i : items) s += "\n  " + i;
    return s;
}

// ---- Armatures ---------------------------------------------------------------------------

struct MovementRule {
    std::string name;  // "*": any name
    bool loop = false;
    // Without a limit in the table the defaults let any length pass.
    double minSeconds = 0, maxSeconds = 1e9;
};

// One line of rigs.txt. The order of the movements counts, as they are compared with the loaded
// armature by index.
struct RigRule {
    std::string file, armature;
    std::vector<MovementRule> movements;
};

// Reads a name, then ~ for a loop or ! for once, then an optional limit. "run~=0.5-1.2" is a loop
// called run of 0.5 to 1.2 s; "pop!<=0.8" plays once for at most 0.8 s; "idle~" has no limit.
MovementRule parseMovement(const std::string& token) {
    MovementRule m;
    std::size_t mode = token.find_first_of("~!");
    EXPECT_NE(mode, std::string::npos) << "no ~ or ! in " << token;
    // The expectation above records the failure but goes on, and token[mode] with npos would read
    // outside the token.
    if (mode == std::string::npos) return m;
    m.name = token.substr(0, mode);
    m.loop = token[mode] == '~';
    std::string limit = token.substr(mode + 1);
    if (limit.rfind("<=", 0) == 0) {
        m.maxSeconds = std::atof(limit.c_str() + 2);
    } else if (limit.rfind("=", 0) == 0) {
        // A range needs both bounds. In "=0.5-1.2" the dash is at 4, so the three characters from
        // 1 give 0.5 and the rest from 5 gives 1.2.
        std::size_t dash = limit.find('-');
        m.minSeconds = std::atof(limit.substr(1, dash - 1).c_str());
        m.maxSeconds = std::atof(limit.substr(dash + 1).c_str());
    } else {
        // Text that fits neither form fails the test, so a slip in the table is not taken for "no
        // limit".
        EXPECT_TRUE(limit.empty()) << "unknown limit in " << token;
    }
    return m;
}

std::vector<RigRule> rigRules() {
    std::vector<RigRule> rules;
    for (const auto& line : tableLines("rigs.txt")) {
        auto words = splitWords(line);
        RigRule r;
        // A line needs the file, the armature with its colon and at least one movement. The size
        // is tested first, so words[1] exists when it is read. A bad line is reported and skipped,
        // and the rest are still checked.
        if (words.size() < 3 || words[1].back() != ':') {
            ADD_FAILURE() << "bad line in rigs.txt: " << line;
            continue;
        }
        r.file = words[0];
        r.armature = words[1].substr(0, words[1].size() - 1);
        for (std::size_t i = 2; i < words.size(); ++i) r.movements.push_back(parseMovement(words[i]));
        rules.push_back(r);
    }
    return rules;
}

// Rows of aniData.csv after its description and column lines: file, sheet, image.
std::vector<std::vector<std::string>> aniDataRows() {
    std::istringstream in(readAsset("aniData.csv"));
    std::vector<std::vector<std::string>> rows;
    std::string line;
    for (int n = 0; std::getline(in, line); ++n) {
        if (n < 2) continue;
        // Splits at commas, with no quoting. getline gives no last field when the line ends in a
        // comma, so "a,b," has two fields and "a,b,c" three; the callers test for three.
        std::vector<std::string> fields;
        std::stringstream ls(line);
        std::string f;
        while (std::getline(ls, f, ',')) fields.push_back(f);
        rows.push_back(fields);
    }
    return rows;
}

// Loads from the real pack. The rig library and the frame registry are shared by the whole
// process, so both are emptied before and after each test; otherwise a name could resolve through
// something an earlier test had loaded.
class PackContent : public ::testing::Test {
protected:
    void SetUp() override {
        ge::RigLibrary::get().clear();
        ge::FrameRegistry::get().clear();
        // The sheets the loading screen registers before any level.
        ge::FrameRegistry::get().addSheet("Bubble/GameBubble.plist");
        // The harness is a member and so is built before SetUp runs; its asset directories are
        // there when these sheets are read.
        ge::FrameRegistry::get().addSheet("Anis/FrameAni/FrameAni.plist");
    }
    void TearDown() override {
        ge::RigLibrary::get().clear();
        ge::FrameRegistry::get().clear();
    }
    // A display may be a frame of a registered sheet or a picture file of its own. The answer
    // depends on the sheets registered so far.
    bool resolves(const std::string& display) const {
        return ge::FrameRegistry::get().find(display) || ge::AssetFiles::get().exists(display);
    }
    ge::Harness h{{HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR}};
};

// Compares three lists as sets, so the order of their lines does not matter. A new armature has to
// go into rigs.txt, the manifest and aniData.csv, and the fixed count below has to be raised.
TEST_F(PackContent, ArmatureTableMatchesTheManifestAndTheBackgroundList) {
    std::set<std::string> table, manifest, background;
    // insert reports false for a name that is already there. The set would otherwise hide a file
    // listed twice.
    for (const auto& r : rigRules()) EXPECT_TRUE(table.insert(r.file).second) << r.file << " listed twice";
    std::ifstream in(HEXBREW_ASSET_MANIFEST, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        line.erase(line.find_last_not_of(" \t\r") + 1);
        // ".ExportJson" has 11 characters. The line must be longer, so the bare ending does not
        // count as a file.
        if (line.size() > 11 && line.compare(line.size() - 11, 11, ".ExportJson") == 0) manifest.insert(line);
    }
    std::string text = readAsset("aniData.csv");
    // aniDataRows does not trim, so a carriage return would stick to the image name of each row.
    EXPECT_EQ(text.find('\r'), std::string::npos) << "aniData.csv has CR-LF line ends";
    for (const auto& row : aniDataRows()) {
        ASSERT_EQ(row.size(), 3u) << "aniData.csv rows are file,sheet,image";
        EXPECT_TRUE(background.insert(row[0]).second) << row[0] << " twice in aniData.csv";
    }
    EXPECT_EQ(table.size(), 62u);
    EXPECT_EQ(table, manifest) << "rigs.txt and expected_assets.txt name different armature files";
    EXPECT_EQ(table, background) << "rigs.txt and aniData.csv name different armature files";
}

// Each armature loads as the loading screen loads it (with its aniData.csv sheet), defines
// its armature with the movements in order, loops exactly where the game needs it, keeps
// within its time limits, and shows only displays that exist.
TEST_F(PackContent, EveryArmatureDefinesItsMovementsInOrder) {
    // Maps an armature file to its sheet and image. Rows of another length are left out and turn
    // up below as a missing row.
    std::map<std::string, std::vector<std::string>> sheetOf;
    for (const auto& row : aniDataRows())
        if (row.size() == 3) sheetOf[row[0]] = {row[1], row[2]};
    for (const RigRule& rule : rigRules()) {
        SCOPED_TRACE(rule.file);
        // For an unknown file the brackets give an empty vector. The size check catches that
        // before sheet[0] and sheet[1] are read.
        auto sheet = sheetOf[rule.file];
        ASSERT_EQ(sheet.size(), 2u) << "no aniData.csv row";
        ASSERT_TRUE(ge::RigLibrary::get().load(rule.file, sheet[0], sheet[1]));
        auto data = ge::RigLibrary::get().armature(rule.armature);
        ASSERT_TRUE(data) << "armature " << rule.armature << " is not defined";
        EXPECT_GT(data->size.w, 0);
        EXPECT_GT(data->size.h, 0);
        // Has to hold before the loop, which uses one index for both lists. A failed ASSERT ends
        // the whole test, so later armatures are not looked at.
        ASSERT_EQ(data->movements.size(), rule.movements.size());
        for (std::size_t i = 0; i < rule.movements.size(); ++i) {
            const MovementRule& want = rule.movements[i];
            const ge::RigMovementData& got = data->movements[i];
            SCOPED_TRACE("movement " + std::to_string(i) + " " + got.name);
            // With "*" the name is free, but the loop flag and the length are still checked.
            if (want.name != "*") {
                EXPECT_EQ(got.name, want.name);
            }
            EXPECT_EQ(got.loop, want.loop);
            // The length in seconds comes from the armature's own frame rate: 30 frames at 60 a
            // second last 0.5 s. The 1e-6 below keeps rounding from failing a movement that sits
            // exactly on its limit.
            double seconds = got.frames / data->fps;
            EXPECT_GT(seconds, 0);
            EXPECT_GE(seconds, want.minSeconds - 1e-6);
            EXPECT_LE(seconds, want.maxSeconds + 1e-6);
        }
        std::vector<std::string> missing;
        // Gathers the missing displays of all bones first, so one run names them all. A display
        // without a name is passed over.
        for (const auto& bone : data->bones) {
            for (const auto& d : bone.displays) {
                if (!d.empty() && !resolves(d)) missing.push_back(bone.name + ": " + d);
            }
        }
        EXPECT_TRUE(missing.empty()) << "displays not found:" << joined(missing);
    }
    // Warnings pile up in the harness over the whole loop, so one look at the end covers every
    // file loaded.
    for (const std::string& w : h.warnings()) ADD_FAILURE() << w;
}

// The rules the game's code leans on beyond names and order.
TEST_F(PackContent, ArmaturesCarryTheBonesAndSizesTheGameUses) {
    ASSERT_TRUE(ge::RigLibrary::get().load("Ani2018/tishiyu/tishiyu.ExportJson"));
    auto banner = ge::RigLibrary::get().armature("tishiyu");
    ASSERT_TRUE(banner);
    // The index is negative when there is no such bone, so it is checked before it is used to
    // reach into bones.
    int layer = banner->boneIndex("Layer4");
    ASSERT_GE(layer, 0) << "the combo banner switches bone Layer4";
    EXPECT_EQ(banner->bones[static_cast<std::size_t>(layer)].displays.size(), 4u);
    for (const auto& track : banner->movements[0].tracks) {
        // Other bones may switch displays in the movement; just the keys of Layer4 must leave the
        // display alone.
        if (track.bone != layer) continue;
        for (const auto& key : track.keys) EXPECT_FALSE(key.hasDisplay) << "the movement would undo the game's choice";
    }

    // The witch is scaled to a drawn height from her content height, so that height
    // must be the height of what she shows.
    ASSERT_TRUE(ge::RigLibrary::get().load("Anis/girl/daiji.ExportJson"));
    auto witch = ge::RigLibrary::get().armature("daiji");
    ASSERT_TRUE(witch);
    // Accepts heights from 440 to 520.
    EXPECT_NEAR(witch->size.h, 480, 40);
}

// ---- Layouts ------------------------------------------------------------------------------

bool hasKind(ge::Element* e, const std::string& kind) {
    // Maps each kind word of layouts.txt to a type test. The casts also accept derived classes,
    // and a null element is of no kind. A new word in the table needs an entry here.
    static const std::map<std::string, std::function<bool(ge::Element*)>> kinds = {
        {"panel", [](ge::Element* x) { return dynamic_cast<ge::Panel*>(x) != nullptr; }},
        {"image", [](ge::Element* x) { return dynamic_cast<ge::ImageWidget*>(x) != nullptr; }},
        {"button", [](ge::Element* x) { return dynamic_cast<ge::Button*>(x) != nullptr; }},
        {"digits", [](ge::Element* x) { return dynamic_cast<ge::DigitText*>(x) != nullptr; }},
        {"fonttext", [](ge::Element* x) { return dynamic_cast<ge::FontText*>(x) != nullptr; }},
        {"progress", [](ge::Element* x) { return dynamic_cast<ge::ProgressBar*>(x) != nullptr; }},
        {"layout", [](ge::Element* x) { return dynamic_cast<ge::LayoutRoot*>(x) != nullptr; }},
    };
    auto it = kinds.find(kind);
    EXPECT_NE(it, kinds.end()) << "unknown kind " << kind;
    // The expectation above does not stop the function, so the end iterator must not be followed
    // here.
    return it != kinds.end() && it->second(e);
}

// Gathers the paths of the named elements below e, such as "InfoPanel/prop_0/addBtn". An element
// without a name is not listed, but the search goes on below it. Equal paths under one parent fall
// together in the set.
void collectNames(const ge::Element* e, const std::string& prefix, std::set<std::string>& out) {
    for (const auto& c : e->children()) {
        std::string path = prefix.empty() ? c->name() : prefix + "/" + c->name();
        if (!c->name().empty()) out.insert(path);
        // A nested layout is listed by name but not entered, so what it holds plays no part in the
        // comparison.
        if (!dynamic_cast<const ge::LayoutRoot*>(c.get())) collectNames(c.get(), path, out);
    }
}

// A line of layouts.txt is a file with a colon, then words of two sorts: "path=kind" for a widget
// and "@name~" or "@name!" for an animation that loops or plays once.
TEST_F(PackContent, EveryLevelScreenLayoutHasItsWidgetsAndAnimations) {
    auto lines = tableLines("layouts.txt");
    // The loop below would pass on an empty table, so a least number of lines is asked for.
    EXPECT_GE(lines.size(), 8u);
    for (const auto& line : lines) {
        auto words = splitWords(line);
        ASSERT_FALSE(words.empty());
        ASSERT_EQ(words[0].back(), ':') << line;
        std::string file = words[0].substr(0, words[0].size() - 1);
        SCOPED_TRACE(file);
        ge::Shared<ge::LayoutRoot> root = ge::Layout::load(file);
        ASSERT_TRUE(root->isLoaded());
        // A first pass counts how often each last path part occurs, because the second pass must
        // know that before it looks at the first widget.
        std::map<std::string, int> leafCount;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const std::string& w = words[i];
            std::string path = w.substr(0, w.find('='));
            // In "Panel/PropBtn_0" the part after the last slash is counted. Without a slash npos
            // + 1 is 0, and the whole path counts.
            ++leafCount[path.substr(path.rfind('/') + 1)];
        }
        for (std::size_t i = 1; i < words.size(); ++i) {
            const std::string& w = words[i];
            if (w[0] == '@') {
                // Drops the @ in front and the mark at the end: "@inAni!" has 7 characters, and
                // the 5 from index 1 are inAni.
                std::string name = w.substr(1, w.size() - 2);
                const ge::Timeline* t = root->animations().find(name);
                ASSERT_TRUE(t) << "no animation " << name;
                EXPECT_EQ(t->loop, w.back() == '~') << name;
                EXPECT_GT(t->duration, 0) << name;
                continue;
            }
            std::size_t eq = w.find('=');
            ASSERT_NE(eq, std::string::npos) << w;
            std::string path = w.substr(0, eq);
            ge::Element* e = root->findPath(path);
            ASSERT_TRUE(e) << "no widget " << path;
            EXPECT_TRUE(hasKind(e, w.substr(eq + 1))) << path << " is not a " << w.substr(eq + 1);
            // A name used once in the table must be found by a recursive search too, so
            // that searches by name and by path agree.
            std::string leaf = path.substr(path.rfind('/') + 1);
            // Names used several times are left out, since a recursive search can return just one
            // of their widgets.
            if (leafCount[leaf] == 1) {
                EXPECT_EQ(root->findDeep(leaf), e) << leaf << " is not unique";
            }
        }
        // Nested layouts must have loaded too.
        std::function<void(const ge::Element*)> nested = [&](const ge::Element* e) {
            // The lambda is held in a std::function so that it can call itself. Unlike
            // collectNames it goes on into nested layouts, so one inside another is checked too.
            for (const auto& c : e->children()) {
                if (auto* l = dynamic_cast<const ge::LayoutRoot*>(c.get())) {
                    EXPECT_TRUE(l->isLoaded()) << c->name();
                }
                nested(c.get());
            }
        };
        nested(root.get());
    }
    for (const std::string& w : h.warnings()) ADD_FAILURE() << w;
}

// Tags have to equal the index in the element's name, in the bottom bar and in both forms of the
// booster window. A layout edited by hand can easily lose that without any visible sign.
TEST_F(PackContent, BoosterButtonsCarryTheirTagsAndMinLayoutsMatchTheirBase) {
    ge::Shared<ge::LayoutRoot> bottom = ge::Layout::load("UI/GameBottomUI.json");
    for (int i = 0; i < 3; ++i) {
        ge::Element* b = bottom->findPath("Panel/PropBtn_" + std::to_string(i));
        ASSERT_TRUE(b);
        EXPECT_EQ(b->tag(), i);
    }
    for (const char* file : {"UI/PropUI.json", "UI/PropUI_Min.json"}) {
        ge::Shared<ge::LayoutRoot> window = ge::Layout::load(file);
        for (int k = 0; k < 3; ++k) {
            for (const char* button : {"addBtn", "reduceBtn", "buyBtn"}) {
                ge::Element* b = window->findPath("InfoPanel/prop_" + std::to_string(k) + "/" + button);
                ASSERT_TRUE(b) << file << " " << k << " " << button;
                EXPECT_EQ(b->tag(), k) << file << " " << button;
            }
        }
    }
    // Each _Min layout stands in for its base on a narrower screen, so code that looks things up
    // by path has to find the same names in both.
    const std::pair<const char*, const char*> pairs[] = {
        {"UI/GameTopUI.json", "UI/GameTopUI_Min.json"},
        {"UI/PropUI.json", "UI/PropUI_Min.json"},
        {"UI/ExitGameUI.json", "UI/ExitGameUI_Min.json"},
        {"UI/RateUI.json", "UI/RateUI_Min.json"},
        {"UI/ShopUI.json", "UI/ShopUI_Min.json"},
        {"UI/HeartUI.json", "UI/HeartUI_Min.json"},
        {"UI/GoldGiftUI.json", "UI/GoldGiftUI_Min.json"},
        {"UI/PropGiftUI.json", "UI/PropGiftUI_Min.json"},
        {"UI/MagicSchool.json", "UI/MagicSchool_Min.json"},
        {"UI/MagicSchoolMake.json", "UI/MagicSchoolMake_Min.json"},
        {"UI/LockedMagicSchool.json", "UI/LockedMagicSchool_Min.json"},
    };
    for (const auto& [base, min] : pairs) {
        ge::Shared<ge::LayoutRoot> a = ge::Layout::load(base), b = ge::Layout::load(min);
        std::set<std::string> na, nb;
        collectNames(a.get(), "", na);
        collectNames(b.get(), "", nb);
        // The sets must match both ways: a widget added to one form alone fails, whichever form
        // that is.
        EXPECT_EQ(na, nb) << min;
        EXPECT_EQ(a->animations().names(), b->animations().names()) << min;
        EXPECT_LT(b->size().w, a->size().w) << min << " is for a narrower screen";
        // Bounds the narrow form from below, while the line above keeps it under the width of its
        // base.
        EXPECT_GE(b->size().w, 576) << min;
    }
}

// ---- Particle files -----------------------------------------------------------------------

TEST_F(PackContent, ParticleFilesParseWithTheDurationsTheGameNeeds) {
    // What a particle file must satisfy. maxSeconds is not read for an endless effect, so those
    // give 0.
    struct Case {
        const char* file;
        bool endless;
        double maxSeconds;  // emission time plus the longest particle life
    };
    const Case cases[] = {
        {"Shoot_x_0.plist", true, 0},                  // the launcher sparkles run for ever
        {"XC_QPZ_Effect.plist", false, 2.0},           // removed after its duration + 0.5 s
        {"yun.plist", false, 0.5},                     // removed after 0.5 s
        {"CombEffect/UI_jiafen_za_01.plist", false, 1.0},
        {"Particle/BoxParticle.plist", false, 1.0},    // about half a second of sparkles
        {"Particle/GoldParticle.plist", false, 1.6},   // a burst of coins (the bridge's gold effect)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Made anew for each file, so no value from the one before can hide a missing entry.
        ge::EmitterConfig cfg;
        std::string error;
        ASSERT_TRUE(ge::Emitter::parse(readAsset(c.file), cfg, &error)) << error;
        EXPECT_TRUE(resolves(cfg.texture)) << cfg.texture;
        EXPECT_GT(cfg.rate, 0);
        if (c.endless) {
            // A negative duration stands for an emitter that never stops.
            EXPECT_LT(cfg.duration, 0);
        } else {
            EXPECT_GT(cfg.duration, 0);
            // The last particle can start just as the emission ends and live for mean plus var.
            // With a duration of 0.5, a mean of 0.3 and a var of 0.1 the effect needs 0.9 s, which
            // fits a limit of 1.0. A longer one would be cut off while still on screen.
            EXPECT_LE(cfg.duration + cfg.life.mean + cfg.life.var, c.maxSeconds + 1e-6);
        }
    }
}

}  // namespace
