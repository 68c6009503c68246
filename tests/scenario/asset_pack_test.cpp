// The built program on an incomplete asset pack: what the game cannot do without stops it
// at start-up with a message that names it; anything else costs one warning and the
// loop plays on.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/required_assets.h"
#include "engine/assets/asset_files.h"

namespace {

namespace fs = std::filesystem;

/// A copy of the whole pack (both roots, the committed one winning) in a folder of its
/// own, so that a test can take files out of it.
class PackCopy {
public:
    PackCopy() {
        std::string tmpl = (fs::temp_directory_path() / "hexbrew-pack-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
        const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(HEXBREW_GENERATED_ASSET_DIR, dir_, options);
        fs::copy(HEXBREW_ASSET_DIR, dir_, options);
    }
    ~PackCopy() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void remove(const std::string& name) const { ASSERT_TRUE(fs::remove(dir_ + "/" + name)) << name; }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

#ifdef HEXBREW_PROGRAM
struct ProgramRun {
    int code = -1;
    std::string out, err;
};

ProgramRun runProgram(const std::string& args) {
    const std::string errFile = (fs::temp_directory_path() / ("hexbrew-err-" + std::to_string(getpid()))).string();
    const std::string cmd = std::string(HEXBREW_PROGRAM) + " " + args + " 2>" + errFile;
    ProgramRun r;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) r.out += buf;
        int status = pclose(p);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ge::AssetFiles::readPath(errFile, r.err);
    fs::remove(errFile);
    return r;
}

int linesMentioning(const std::string& text, const std::string& what) {
    int n = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (text.substr(start, end - start).find(what) != std::string::npos) ++n;
        start = end + 1;
    }
    return n;
}

TEST(AssetPack, WithoutWhatTheGameCannotDoWithoutTheProgramStopsAtStartUpNamingIt) {
    const std::vector<std::vector<std::string>> cases = {
        {"LevelMapData.csv"},
        {"aniData.csv"},
        {"UI/WinUI.json"},
        {"Anis/girl/daiji.ExportJson"},
        {"UI/MapUI_Min.json", "UI/LockMagicUI.json"},
    };
    for (const auto& names : cases) {
        SCOPED_TRACE(names.front());
        PackCopy pack;
        for (const std::string& n : names) pack.remove(n);
        for (const char* mode : {"--bot --levels 1 --sim-clock 1700000000", "--level 1 --bot", "--frames 10"}) {
            const ProgramRun r = runProgram(std::string("--headless --assets ") + pack.dir() + " " + mode);
            EXPECT_EQ(r.code, 1) << mode << "\n" << r.out << r.err;
            EXPECT_NE(r.err.find("the asset pack lacks what the game cannot run without"), std::string::npos) << r.err;
            for (const std::string& n : names) EXPECT_NE(r.err.find(n), std::string::npos) << n << ": " << r.err;
            EXPECT_EQ(r.out.find("level "), std::string::npos) << "nothing was played: " << r.out;
        }
    }
}

TEST(AssetPack, AnythingElseMissingCostsOneWarningAndThePlayGoesOn) {
    const char* const names[] = {
        "Ani2018/hot/hot.ExportJson",            // an effect armature, made again and again
        "UI/GameShootUI.json",                   // the shooter panel of every level
        "Layout/Orbhollow_pot_1.json",           // a layout nested in another
        "UI/LoadUI/logo.png",                    // a picture of the title
        "XC_QPZ_Effect.plist",                   // a particle file of every pop
        "levelHeaders.json",                     // the level index
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        PackCopy pack;
        pack.remove(name);
        const std::string save = pack.dir() + "/save.db";
        const ProgramRun r = runProgram("--headless --assets " + pack.dir() + " --save " + save +
                                 " --bot --levels 2 --sim-clock 1700000000 --seed 1");
        EXPECT_EQ(r.code, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("the bot played 2 levels"), std::string::npos) << r.out;
        EXPECT_EQ(linesMentioning(r.err, name), 1) << r.err;
    }
}
#endif

TEST(AssetPack, TheShippedPackHasEveryRequiredAssetForEveryScreenClass) {
    ge::AssetFiles::get().setSearchPaths({HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR});
    for (int mode : {0, 1, 2}) {
        EXPECT_FALSE(requiredAssets(mode).empty());
        for (const std::string& missing : missingRequiredAssets(mode)) ADD_FAILURE() << "mode " << mode << ": " << missing;
    }
    ge::AssetFiles::get().setSearchPaths({});
}

}  // namespace
