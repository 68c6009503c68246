// The music a player hears: the program in a real window, its sound going to SDL's disk
// audio driver, from the title into the map. Every second of the recording carries sound,
// so the music plays throughout, not only the odd button tap. Needs a display; runs when
// HEXBREW_WINDOW_TESTS is set (ctest runs it on a virtual X display).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "test_pictures.h"

namespace {

TEST(WindowMusic, TheTitleAndTheMapPlayMusicThroughout) {
    if (!std::getenv("HEXBREW_WINDOW_TESTS")) GTEST_SKIP() << "needs a display (HEXBREW_WINDOW_TESTS)";
    testpics::TempDir dir("music");
    const std::string raw = dir.file("out.raw");
    // 20 s of game time: the title for 6.7 s, then the map.
    const std::string cmd = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw + "' '" + HEXBREW_PROGRAM +
                            "' --seed 3 --frames 1200 --save '" + dir.file("save.db") +
                            "' --script '400:click 311,300' > '" + dir.file("log.txt") + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(raw, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The mixer's output: 44100 frames a second of two signed 16-bit samples.
    constexpr std::size_t kSecond = 44100 * 2 * 2;
    ASSERT_GE(bytes.size(), 15 * kSecond) << "the recording is too short";
    int quiet = 0, seconds = 0;
    for (std::size_t at = 0; at + kSecond <= bytes.size(); at += kSecond, ++seconds) {
        double sum = 0;
        for (std::size_t i = at; i < at + kSecond; i += 2) {
            const auto s = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                     static_cast<unsigned char>(bytes[i + 1]) << 8);
            sum += static_cast<double>(s) * s;
        }
        const double rms = std::sqrt(sum / (kSecond / 2));
        if (rms < 100) ++quiet;
    }
    EXPECT_EQ(quiet, 0) << quiet << " of " << seconds << " seconds without sound";
}

}  // namespace
