// The desktop program's host: its answers by --host-answers, on the game's clock.

#include "desktop_host.h"
#include "options.h"
#include "platform/platform_fixture.h"

namespace {

// Plays the desktop host's four answer words against a running game, then feeds the same words to
// the option parser. A row becomes a HostAnswers, a DesktopHost built from it replaces the
// scripted host, and a purchase, a video and a share are made in turn. Game time is stepped to
// just before and just after the moment an answer is due, so both an early and a late one fail. A
// 0 in the table stands for silence.
struct AnswerCase {
    const char* name;
    int pay;     // the purchase answer, or 0 for none
    int video;   // the video answer, or 0 for none
    double videoSeconds;  // when it arrives
    int share;   // what the sharer hears, or 0 for nothing
};

const AnswerCase kAnswers[] = {
    {"succeed", 2, 2, 2.0, 2},
    {"fail", 1, 1, 0.0, 0},
    {"cancel", 1, 1, 1.0, 0},
    {"never", 0, 0, 0.0, 0},
};

}  // namespace

TEST_F(PlatformTest, TheDesktopHostAnswersAsItWasTold) {
    for (const AnswerCase& c : kAnswers) {
        SCOPED_TRACE(c.name);
        // The fixture has already run SetUp once for the test; running the pair again gives each
        // row a new manager, player and clock, so a video used up by one row is not missing in the
        // next.
        TearDown();
        SetUp();
        HostAnswers answers{};
        ASSERT_TRUE(parseHostAnswers(c.name, answers));
        DesktopHost desktop(answers);
        // Has to follow SetUp, which installs the scripted host.
        PlatformManager::setHost(&desktop);
        desktop.start();
        tick();
        EXPECT_EQ(pm->getIsVideo(), answers != HostAnswers::never) << "a video is there from the start";

        Heard pay;
        pm->pay(0, pay.callback());
        // 0.45 s and then 0.1 s more bracket the answer: it must arrive between 0.45 s and 0.55 s
        // after pay.
        harness->seconds(0.45);
        EXPECT_TRUE(pay.answers.empty()) << "the store takes its time";
        harness->seconds(0.1);
        EXPECT_EQ(pay.answers.size(), c.pay ? 1u : 0u);
        if (c.pay) {
            EXPECT_EQ(pay.answers[0].second, c.pay);
        }

        Heard video;
        pm->showVideo(6, video.callback());
        // For "succeed" this waits 1.95 s in silence and the step below reaches 2.05 s; rows with
        // 0.0 skip it and have just the 0.1 s.
        if (c.videoSeconds > 0) {
            harness->seconds(c.videoSeconds - 0.05);
            EXPECT_TRUE(video.answers.empty());
        }
        harness->seconds(0.1);
        EXPECT_EQ(video.answers.size(), c.video ? 1u : 0u);
        if (c.video) {
            EXPECT_EQ(video.answers[0].second, c.video);
            EXPECT_FALSE(pm->getIsVideo());
            harness->seconds(1.05);
            EXPECT_TRUE(pm->getIsVideo()) << "the next video is loaded a second later";
        }

        std::vector<int> shared;
        pm->shareGame([&](int r) { shared.push_back(r); });
        harness->seconds(0.6);
        EXPECT_EQ(shared, c.share ? std::vector<int>{c.share} : std::vector<int>{});
        // The manager holds a pointer to a host that lives in this loop body, so the scripted one
        // goes back before that host is destroyed.
        PlatformManager::setHost(&host);
    }
}

TEST(DesktopOptions, HostAnswersIsOneOfFourWords) {
    for (const AnswerCase& c : kAnswers) {
        std::string value = c.name;
        std::vector<char*> argv = {const_cast<char*>("hexbrew"), const_cast<char*>("--host-answers"),
                                   value.data()};
        Options o;
        std::string error;
        EXPECT_TRUE(parseOptions(static_cast<int>(argv.size()), argv.data(), o, error)) << error;
        HostAnswers expected{};
        parseHostAnswers(c.name, expected);
        EXPECT_EQ(o.hostAnswers, expected);
    }
    EXPECT_EQ(Options{}.hostAnswers, HostAnswers::succeed);
    // "Succeed" shows that case matters, and "2" that a result code is not taken for a word.
    for (const char* bad : {"", "yes", "Succeed", "2"}) {
        std::string value = bad;
        std::vector<char*> argv = {const_cast<char*>("hexbrew"), const_cast<char*>("--host-answers"),
                                   value.data()};
        Options o;
        std::string error;
        EXPECT_FALSE(parseOptions(static_cast<int>(argv.size()), argv.data(), o, error)) << bad;
        EXPECT_NE(error.find("--host-answers"), std::string::npos);
    }
}
