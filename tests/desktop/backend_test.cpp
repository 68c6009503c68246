// The desktop backend without a display: the mouse and keys as touches and keys, the
// window's fit of the frame, and the SDL_mixer sound port (on SDL's dummy audio driver,
// and its silent fallback when there is no device at all).

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/assets/asset_files.h"
#include "engine/graph/stage.h"
#include "engine/input/input.h"
#include "engine/sdl/audio_sniff.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_sound.h"
#include "engine/sdl/sdl_window.h"
#include "engine/sound/recording_sound.h"
#include "engine/sound/silent_sound.h"
#include "engine/testkit/harness.h"
#include "test_pictures.h"

namespace {

using ge::Pt2;

// ---- input ------------------------------------------------------------------------------

struct Seen {
    std::string phase;
    Pt2 at;
};

// Follows an SDL event to the game's hooks: input_ translates it, a harness tick lets it through,
// and the hooks on the stage write it to seen_ or keys_. What handle() returns can be checked at
// once, but the tests tick before they look at the recorded lists.
class DesktopInput : public ::testing::Test {
protected:
    void SetUp() override {
        harness_ = std::make_unique<ge::Harness>();
        // The desktop's frame: 622 x 1280 pixels for a 720 x 1280 design, shown at zoom 0.6.
        ge::App::get().setFrameSize({622, 1280});
        // The frame is as high as the design, so fixedHeight scales by 1 and the zoom of 0.6 is
        // the one factor in the expected positions.
        ge::App::get().setDesignResolution({720, 1280}, ge::FitPolicy::fixedHeight);
        auto* hook = ge::TouchHook::create();
        hook->onBegan = [this](const ge::Touch& t) {
            seen_.push_back({"began", t.location});
            return true;
        };
        hook->onMoved = [this](const ge::Touch& t) { seen_.push_back({"moved", t.location}); };
        hook->onEnded = [this](const ge::Touch& t) { seen_.push_back({"ended", t.location}); };
        hook->onCancelled = [this](const ge::Touch& t) { seen_.push_back({"cancelled", t.location}); };
        harness_->stage()->addTouchHook(hook);
        auto* keys = ge::KeyHook::create();
        // The key is recorded as the number of its code, which is what the expected strings below
        // contain.
        keys->onPressed = [this](ge::KeyCode k) { keys_.push_back("pressed " + std::to_string(static_cast<int>(k))); };
        keys->onReleased = [this](ge::KeyCode k) { keys_.push_back("released " + std::to_string(static_cast<int>(k))); };
        harness_->stage()->addKeyHook(keys);
    }

    // The position is in window coordinates, counted from the top left, as SDL reports them.
    static SDL_Event button(Uint32 type, int x, int y, Uint8 which = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }

    std::unique_ptr<ge::Harness> harness_;
    std::vector<Seen> seen_;
    std::vector<std::string> keys_;
    // Window coordinates at zoom 0.6 -> frame pixels.
    ge::SdlInput input_{[](Pt2 p) { return p / 0.6f; }};
};

TEST_F(DesktopInput, TheLeftButtonIsTheFingerInDesignCoordinates) {
    EXPECT_FALSE(input_.handle(motion(10, 10))) << "moving without the button is nothing";
    EXPECT_FALSE(input_.handle(button(SDL_MOUSEBUTTONDOWN, 30, 30, SDL_BUTTON_RIGHT)));
    EXPECT_TRUE(input_.handle(button(SDL_MOUSEBUTTONDOWN, 186, 384)));
    // A second press while the finger is down is refused, and so is the second release below;
    // neither may leave a trace in seen_.
    EXPECT_FALSE(input_.handle(button(SDL_MOUSEBUTTONDOWN, 186, 384))) << "one finger";
    EXPECT_TRUE(input_.handle(motion(192, 378)));
    EXPECT_TRUE(input_.handle(button(SDL_MOUSEBUTTONUP, 198, 372)));
    EXPECT_FALSE(input_.handle(button(SDL_MOUSEBUTTONUP, 198, 372)));
    harness_->tick();
    ASSERT_EQ(seen_.size(), 3u);
    // The press at 186, 384 is divided by 0.6 to 310, 640 in the frame. Design y counts up from
    // the bottom, giving 1280 - 640 = 640. The move shows the flip: 378 / 0.6 = 630 turns into
    // 650, so moving up raises y.
    const Seen want[] = {{"began", {310, 640}}, {"moved", {320, 650}}, {"ended", {330, 660}}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(seen_[i].phase, want[i].phase);
        EXPECT_NEAR(seen_[i].at.x, want[i].at.x, 0.01) << i;
        EXPECT_NEAR(seen_[i].at.y, want[i].at.y, 0.01) << i;
    }
}

TEST_F(DesktopInput, LosingFocusWhileDownCancelsTheTouch) {
    input_.handle(button(SDL_MOUSEBUTTONDOWN, 60, 60));
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The button may be released over another window, where no release event reaches this one, so
    // the loss of focus has to finish the touch.
    EXPECT_TRUE(input_.handle(lost));
    // The finger is up as soon as the event is handled, before the tick hands the cancel to the
    // hook.
    EXPECT_FALSE(input_.fingerDown());
    harness_->tick();
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[1].phase, "cancelled");
}

TEST_F(DesktopInput, EscapeAndBackspaceAreTheBackKey) {
    struct Case {
        const char* name;
        SDL_Keycode key;
        bool back;
    };
    const Case cases[] = {{"escape", SDLK_ESCAPE, true}, {"backspace", SDLK_BACKSPACE, true},
                          {"a", SDLK_a, false}, {"return", SDLK_RETURN, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so presses recorded for the previous key are dropped first.
        keys_.clear();
        EXPECT_EQ(input_.handle(key(SDL_KEYDOWN, c.key)), c.back);
        // The result is not compared here; a repeat taken for a press would show up as a second
        // "pressed 6" in the list below.
        input_.handle(key(SDL_KEYDOWN, c.key, true));  // auto-repeat is not a new press
        EXPECT_EQ(input_.handle(key(SDL_KEYUP, c.key)), c.back);
        harness_->tick();
        if (c.back)
            EXPECT_EQ(keys_, (std::vector<std::string>{"pressed 6", "released 6"}));
        else
            EXPECT_TRUE(keys_.empty());
    }
}

TEST_F(DesktopInput, ClosingTheWindowRequestsTheQuit) {
    for (Uint32 type : {Uint32{SDL_WINDOWEVENT}, Uint32{SDL_QUIT}}) {
        // Clears the request made by the first case, so that the second has to make its own.
        ge::App::get().reset();
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union whose type comes first in each member, so this write leaves the
        // type alone. For SDL_QUIT the window field carries no meaning.
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        EXPECT_TRUE(input_.handle(e));
        EXPECT_TRUE(ge::App::get().quitRequested()) << type;
    }
}

// ---- the window's fit -------------------------------------------------------------------

TEST(DesktopWindowFit, TheFrameKeepsItsShapeCentredInAnyWindow) {
    struct Case {
        float w, h;
        ge::OutputView want;
    };
    const ge::Extent frame{622, 1280};
    // The expected scale is the smaller of w / 622 and h / 1280, and the space left over is split
    // in half. At 1000 x 768 the height decides: 768 / 1280 = 0.6, the frame is 622 * 0.6 = 373.2
    // wide, and (1000 - 373.2) / 2 = 313.4. At 373.2 x 1000 the width decides, and (1000 - 768) /
    // 2 = 116.
    const Case cases[] = {
        {373.2f, 768, {0.6f, 0, 0}},             // the starting window
        {1000, 768, {0.6f, 313.4f, 0}},          // wider: bars left and right
        {373.2f, 1000, {0.6f, 0, 116}},          // taller: bars above and below
        {1244, 2560, {2, 0, 0}},                 // a high-density output of the same window
    };
    for (const Case& c : cases) {
        ge::OutputView v = ge::fitFrame(frame, c.w, c.h);
        // An error of 1e-4 in the scale moves the far edge of 1280 pixels by about 0.13 pixel.
        EXPECT_NEAR(v.scale, c.want.scale, 1e-4) << c.w << " x " << c.h;
        EXPECT_NEAR(v.offsetX, c.want.offsetX, 0.01) << c.w << " x " << c.h;
        EXPECT_NEAR(v.offsetY, c.want.offsetY, 0.01) << c.w << " x " << c.h;
    }
    // The smaller ratio would be 0 here, a scale that cannot be divided by; the result is 1
    // instead.
    ge::OutputView none = ge::fitFrame(frame, 0, 768);
    EXPECT_EQ(none.scale, 1.0f) << "a window with no area leaves the frame alone";
}

// ---- sound ------------------------------------------------------------------------------

class DesktopSound : public ::testing::Test {
protected:
    // The files are written once for the whole suite and shared through a static pointer, as the
    // tests do no more than read them.
    static void SetUpTestSuite() {
        dir_ = new testpics::TempDir("sound");
        testpics::writeWav(dir_->file("tone.wav"), 0.5);
        testpics::writeBytes(dir_->file("noise.wav"), "RIFF not really a wave");
        // A wave in a file named for another format, and a file that holds no sound.
        testpics::writeWav(dir_->file("tone.mp3"), 0.5);
        testpics::writeBytes(dir_->file("noise.mp3"), "not music at all, whatever the name says");
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // A new harness for each test keeps the warnings of one test out of the counts of another, and
    // its search path lets the tests name files without a folder.
    void SetUp() override { harness_ = std::make_unique<ge::Harness>(std::vector<std::string>{dir_->path()}); }

    /// The mixer on SDL's dummy driver (audio that goes nowhere, in real time).
    std::unique_ptr<ge::SoundPort> openDummy() {
        // SDL looks up the driver's name in the environment when audio is opened, so the setting
        // is needed just around open(). The final 1 overwrites a value that is already there.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::unique_ptr<ge::SoundPort> port = ge::SdlSound::open();
        SDL_setenv("SDL_AUDIODRIVER", "", 1);
        return port;
    }

    static testpics::TempDir* dir_;
    std::unique_ptr<ge::Harness> harness_;
};

testpics::TempDir* DesktopSound::dir_ = nullptr;

TEST_F(DesktopSound, WithoutADeviceItPlaysSilentlyAndKeepsNothing) {
    // A driver name SDL does not know makes opening fail even on a machine that has a sound
    // device.
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string why;
    std::unique_ptr<ge::SoundPort> port = ge::SdlSound::open(&why);
    SDL_setenv("SDL_AUDIODRIVER", "", 1);
    // The fallback is a real port of another class, not null, so callers can go on using it.
    ASSERT_NE(dynamic_cast<ge::SilentSound*>(port.get()), nullptr);
    EXPECT_FALSE(why.empty());
    unsigned h = port->playEffect("tone.wav", false, 1, 0, 1);
    EXPECT_NE(h, 0u);
    port->end();
}

TEST_F(DesktopSound, MusicPlaysPausesResumesAndStops) {
    std::unique_ptr<ge::SoundPort> port = openDummy();
    // openDummy() can also return the silent port. The cast then gives null and the assertion ends
    // the test, and it opens up queries such as isMusicPlaying().
    auto* sound = dynamic_cast<ge::SdlSound*>(port.get());
    ASSERT_NE(sound, nullptr) << "the dummy driver opens";
    EXPECT_FALSE(sound->isMusicPlaying());
    sound->playMusic("tone.wav", true);
    EXPECT_TRUE(sound->isMusicPlaying());
    sound->pauseMusic();
    // Paused and stopped both read as not playing. What tells them apart is resumeMusic(), which
    // brings back the first and not the second.
    EXPECT_FALSE(sound->isMusicPlaying());
    sound->resumeMusic();
    EXPECT_TRUE(sound->isMusicPlaying());
    sound->stopMusic();
    EXPECT_FALSE(sound->isMusicPlaying());
    sound->resumeMusic();
    EXPECT_FALSE(sound->isMusicPlaying()) << "resume does not restart a stopped track";
    sound->playMusic("missing.ogg", true);
    EXPECT_FALSE(sound->isMusicPlaying());
    sound->end();
    EXPECT_TRUE(sound->ended());
    sound->playMusic("tone.wav", true);
    EXPECT_FALSE(sound->isMusicPlaying()) << "nothing plays after the end";
}

TEST_F(DesktopSound, EffectHandlesAreNeverZeroNorAThousandAndStopTheirOwnEffect) {
    std::unique_ptr<ge::SoundPort> port = openDummy();
    auto* sound = dynamic_cast<ge::SdlSound*>(port.get());
    ASSERT_NE(sound, nullptr);
    // Both effects loop, so neither can run out by itself and be mistaken for a stopped one.
    unsigned a = sound->playEffect("tone.wav", true, 1.0f, -1.0f, 0.5f);
    unsigned b = sound->playEffect("tone.wav", true, 2.0f, 0.7f, 1.0f);
    EXPECT_NE(a, b);
    EXPECT_TRUE(sound->effectPlaying(a));
    EXPECT_TRUE(sound->effectPlaying(b));
    sound->pauseEffect(a);
    EXPECT_FALSE(sound->effectPlaying(a));
    EXPECT_TRUE(sound->effectPlaying(b));
    sound->resumeEffect(a);
    EXPECT_TRUE(sound->effectPlaying(a));
    sound->stopEffect(a);
    EXPECT_FALSE(sound->effectPlaying(a));
    EXPECT_TRUE(sound->effectPlaying(b)) << "stopping one effect leaves the other";
    // Two values that are not given out, one not given yet, and the handle of an effect already
    // stopped: each must be ignored and leave b playing.
    for (unsigned unknown : {0u, 1000u, 77777u, a}) {
        sound->stopEffect(unknown);
        sound->pauseEffect(unknown);
        sound->resumeEffect(unknown);
    }
    EXPECT_TRUE(sound->effectPlaying(b));
    sound->stopAllEffects();
    EXPECT_FALSE(sound->effectPlaying(b));

    // Past the thousandth handle, with every channel busy part of the time.
    std::set<unsigned> handles{a, b};
    // 1100 calls carry the count past 1000, which must be skipped. Even turns ask for a missing
    // file, so a play that makes no sound still has to return a new handle. Turns such as 3 and 9
    // loop the tone and hold their channels until the next stop, at every fortieth turn.
    for (int i = 0; i < 1100; ++i) {
        unsigned h = sound->playEffect(i % 2 ? "tone.wav" : "missing.wav", i % 3 == 0, 1, 0, 1);
        // The set starts with a and b, so a handle that repeats one of those is caught as well.
        EXPECT_TRUE(handles.insert(h).second) << "handle " << h << " given twice";
        if (i % 40 == 0) sound->stopAllEffects();
    }
    EXPECT_EQ(handles.count(0u), 0u);
    EXPECT_EQ(handles.count(1000u), 0u);
    sound->end();
}

TEST_F(DesktopSound, UnloadingAnEffectStopsItAndBrokenFilesAreWarnedAbout) {
    std::unique_ptr<ge::SoundPort> port = openDummy();
    auto* sound = dynamic_cast<ge::SdlSound*>(port.get());
    ASSERT_NE(sound, nullptr);
    sound->preloadEffect("tone.wav");
    unsigned h = sound->playEffect("tone.wav", true, 1, 0, 1);
    EXPECT_TRUE(sound->effectPlaying(h));
    sound->unloadEffect("tone.wav");
    // The effect was looping, so it is the unload that ended it.
    EXPECT_FALSE(sound->effectPlaying(h));
    unsigned again = sound->playEffect("tone.wav", true, 1, 0, 1);
    EXPECT_TRUE(sound->effectPlaying(again)) << "an unloaded effect loads again when played";

    unsigned broken = sound->playEffect("noise.wav", false, 1, 0, 1);
    EXPECT_FALSE(sound->effectPlaying(broken));
    // The same broken file is asked for again so that the count below can show a second warning if
    // there is one.
    sound->playEffect("noise.wav", false, 1, 0, 1);
    int warnings = 0;
    // The comparison adds 1 for a warning that names this file and 0 for others.
    for (const std::string& w : harness_->warnings()) warnings += w.find("noise.wav") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "a broken file is warned about once";
    sound->end();
}

TEST(AudioSniff, TellsTheFormatByTheFirstBytes) {
    struct Case {
        std::string bytes;
        ge::AudioFormat want;
    };
    // The codec's name follows a page header of 27 bytes and one segment length, 28 in all: 4 + 24
    // here, and 6 + 22 in the Vorbis case. Both formats begin with "OggS", so the sniffer has to
    // look that far to tell them apart.
    std::string opus = std::string("OggS") + std::string(24, '\0') + "OpusHead";
    // Where a length is given, it keeps the zero bytes that would otherwise end the literal. In
    // the frame headers the second byte decides: 0xFB is 1111 1011, with version bits 11 and layer
    // bits 01, which is layer III; 0xF1 has layer bits 00 and 0xEB version bits 01.
    const Case cases[] = {
        {std::string("OggS\0\2", 6) + std::string(22, '\0') + "\x01vorbis", ge::AudioFormat::ogg},
        {opus, ge::AudioFormat::opus},
        {std::string("RIFF\x24\0\0\0WAVEfmt ", 16), ge::AudioFormat::wav},
        {"RIFF\x24\0\0\0AVI ", ge::AudioFormat::unknown},
        {"fLaC\0\0\0\x22", ge::AudioFormat::flac},
        {"ID3\x04\0\0", ge::AudioFormat::mp3},
        {"\xFF\xFB\x90\x64", ge::AudioFormat::mp3},      // MPEG-1 layer III frame
        {"\xFF\xF1\x50\x80", ge::AudioFormat::unknown},  // layer bits 00: reserved (an AAC header)
        {"\xFF\xEB\x90\x64", ge::AudioFormat::unknown},  // version bits 01: reserved
        {"Ogg", ge::AudioFormat::unknown},
        {"", ge::AudioFormat::unknown},
        {"plain text", ge::AudioFormat::unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(
            ge::sniffAudio(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()),
            c.want);
    }
    // A null pointer must be turned down before a byte is read, even though the size says 4.
    EXPECT_EQ(ge::sniffAudio(nullptr, 4), ge::AudioFormat::unknown);
    // A file that cannot be opened is unknown too; its ending does not stand in for its contents.
    EXPECT_EQ(ge::sniffAudioFile("/no/such/file.mp3"), ge::AudioFormat::unknown);
}

TEST_F(DesktopSound, MusicLoadsByWhatTheFileHoldsNotByItsName) {
    std::unique_ptr<ge::SoundPort> port = openDummy();
    auto* sound = dynamic_cast<ge::SdlSound*>(port.get());
    ASSERT_NE(sound, nullptr);
    sound->playMusic("tone.mp3", true);
    EXPECT_TRUE(sound->isMusicPlaying()) << "a wave named .mp3 plays as a wave";
    // A file that is no sound at all: one warning, then silence, also when asked again.
    sound->playMusic("noise.mp3", true);
    // The looping tone.mp3 was still playing when this track was asked for, so a failed load ends
    // the old music too.
    EXPECT_FALSE(sound->isMusicPlaying());
    sound->playMusic("noise.mp3", true);
    // Preloading goes through the same check, so this third request must not add a warning.
    sound->preloadMusic("noise.mp3");
    int warnings = 0;
    for (const std::string& w : harness_->warnings())
        warnings += w.find("noise.mp3") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    sound->playMusic("tone.mp3", false);
    EXPECT_TRUE(sound->isMusicPlaying()) << "a broken track spoils nothing for the next";
    sound->end();
}

TEST_F(DesktopSound, EveryTrackAndEffectOfThePackLoads) {
    // Replaces the suite's temporary folder with the pack's own folders for this test.
    ge::AssetFiles::get().setSearchPaths({HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR});
    std::unique_ptr<ge::SoundPort> port = openDummy();
    auto* sound = dynamic_cast<ge::SdlSound*>(port.get());
    ASSERT_NE(sound, nullptr);
    for (const char* track : {"music/Game_Win_KQR7_DEF.mp3", "music/Game_Lost_KQR7_DEF.mp3",
                              "music/Game_TongYong.mp3", "music/Game_scene.mp3"}) {
        SCOPED_TRACE(track);
        sound->playMusic(track, true);
        EXPECT_TRUE(sound->isMusicPlaying());
    }
    // The sound table: one effect per row, column 1 its file.
    std::string table;
    ASSERT_TRUE(ge::AssetFiles::get().read("sound/sounds.csv", table));
    int rows = 0;
    std::size_t at = 0;
    // The counter takes in blank lines as well. The last line may lack its newline; end is then
    // the table's size, and at moves past it and ends the loop.
    for (int line = 0; at < table.size(); ++line) {
        std::size_t end = table.find('\n', at);
        if (end == std::string::npos) end = table.size();
        std::string row = table.substr(at, end - at);
        at = end + 1;
        // The first two lines hold no effects.
        if (line < 2 || row.empty()) continue;
        // Column 1 lies between the first two commas, or runs to the end of the row if there is no
        // second. In "3,tap.mp3,x" a is 1 and b is 9, so 9 - 1 - 1 = 7 characters are taken from
        // position 2: "tap.mp3".
        std::size_t a = row.find(','), b = row.find(',', a + 1);
        std::string file =
            row.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
        if (file.empty()) continue;
        SCOPED_TRACE(file);
        unsigned h = sound->playEffect(file, false, 1, 0, 1);
        EXPECT_TRUE(sound->effectPlaying(h));
        // Gives the channel back, so that a long table does not run out of channels.
        sound->stopEffect(h);
        ++rows;
    }
    // A table that yielded no rows would pass the loop without a single check; the minimum rules
    // that out.
    EXPECT_GE(rows, 72);
    // Each warning becomes a failure of its own, so one run names all the files that did not load.
    for (const std::string& w : harness_->warnings()) ADD_FAILURE() << w;
    sound->end();
}

}  // namespace
