/*
 * Gives a test its own temporary asset directory, store and sound recorder, and takes them down
 * again afterwards. A test first writes the files it needs with write() or writeLoadingScreen(),
 * then calls launch(), since start-up reads them from root. The harness steps time from there, and
 * sound tells what was played.
 */
#pragma once
// A fresh game process on the fixed clock: an asset root written by the test, an in-memory
// store, the recording sound port and new singletons.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/app_manager.h"
#include "app/load_pipeline.h"
#include "audio/audio_manager.h"
#include "engine/sound/recording_sound.h"
#include "engine/store/key_store.h"
#include "engine/testkit/harness.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // array and not a string literal.
        char pattern[] = "/tmp/hexbrew-app-XXXXXX";
        root = mkdtemp(pattern);
        harness = std::make_unique<ge::Harness>(std::vector<std::string>{root});
        ge::KeyStore::installShared(ge::KeyStore::inMemory());
        auto port = std::make_unique<ge::RecordingSound>();
        // Taken before the move, which leaves port empty. The pointer is borrowed and good until
        // TearDown replaces the port.
        sound = port.get();
        ge::SoundPort::install(std::move(port));
        LoadPipeline::get().reset();
    }
    void TearDown() override {
        // The harness goes first, while the store, the sound port and AppManager are still in
        // place.
        harness.reset();
        LoadPipeline::get().reset();
        AppManager::getInstance()->appEnd();
        AppManager::deleteInstance();
        ge::SoundPort::install(nullptr);
        ge::KeyStore::installShared(nullptr);
        std::string cmd = "rm -rf '" + root + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "could not remove " << root;
    }

    void write(const std::string& name, const std::string& text) {
        std::string path = root + "/" + name;
        // The slash added above means rfind finds one: "UI/Test.json" gives root/UI, and a bare
        // "aniData.csv" gives root itself.
        std::string dir = path.substr(0, path.rfind('/'));
        std::string cmd = "mkdir -p '" + dir + "'";
        // A failed assertion leaves write() but not the test that called it.
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        // The temporary stream closes at the end of the statement, so the text is on disk when
        // write() returns.
        std::ofstream(path) << text;
    }

    // A layout whose named animations last the given seconds.
    static std::string layout(const std::string& children, double outAni, double inAni,
                              const std::string& extraAnimations = "") {
        // The arguments are pasted in as raw JSON: children without a trailing comma,
        // extraAnimations with a leading one.
        return R"({"format":"ge-layout/1","root":{"kind":"panel","name":"Root","size":[720,1280],"children":[)" +
               children + R"(]},"animations":[{"name":"outAni","duration":)" + std::to_string(outAni) +
               R"(,"tracks":[]},{"name":"inAni","duration":)" + std::to_string(inAni) + R"(,"tracks":[]})" +
               extraAnimations + "]}";
    }

    // The loading screen's own files and `armatures` background loads.
    void writeLoadingScreen(int armatures) {
        std::string children =
            R"({"kind":"panel","name":"CenterPanel","size":[720,1280],"children":[{"kind":"image","name":"girl","position":[477,875],"size":[10,10]}]},)"
            R"({"kind":"button","name":"StartBtn","position":[360,300],"size":[200,80]},)"
            R"({"kind":"image","name":"load","position":[360,200],"size":[10,10]})";
        std::string loadAni = R"(,{"name":"loadAni","duration":1,"loop":true,"tracks":[]})";
        write("UI/LoadUI.json", layout(children, 0.5, 0.3, loadAni));
        write("UI/LoadUI_Min.json", layout(children, 0.5, 0.3, loadAni));
        write("UI/CloudLoadUI_Min.json", layout("", 0.5, 0.5));
        write("animation.csv", "frame animations,,,,,,\nprefix,sheet,name,delay,count,note\nBallDie_,,BallDie,0.05,4,x\n");
        std::string rows = "armatures,,\nfile,sheet,image\n";
        // One rig file and one table row per armature; with 0 the table keeps just its two heading
        // lines.
        for (int i = 0; i < armatures; ++i) {
            std::string name = "Rig" + std::to_string(i);
            write("Anis/" + name + ".ExportJson",
                  R"({"format":"ge-rig/1","armatures":[{"name":")" + name + R"(","movements":[]}]})");
            rows += "Anis/" + name + ".ExportJson,,\n";
        }
        write("aniData.csv", rows);
        std::string sounds = "sounds,,\ntag,file,note\n";
        // Tags 0 to 71, which include the tap sound's 33.
        for (int t = 0; t < 72; ++t) sounds += std::to_string(t) + ",sound/fx_" + std::to_string(t) + ".ogg,x\n";
        write("sound/sounds.csv", sounds);
    }

    // Starts the game as the platform would, on a screen of the given pixel size.
    void launch(ge::Extent frame = {1080, 1920}) {
        // Set before onCreate, so that start-up picks the phone mode from this size.
        ge::App::get().setFrameSize(frame);
        AppManager::getInstance()->onCreate();
    }

    std::string root;
    std::unique_ptr<ge::Harness> harness;
    ge::RecordingSound* sound = nullptr;
};
