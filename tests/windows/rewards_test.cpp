// The daily sign-in with its double-reward dialog, the online reward window and its
// reward popup, and the free-gold video offer.

#include <cstdlib>

#include "engine/ui/progress_bar.h"
#include "ui/dialogs/pay_message_ui.h"
#include "ui/dialogs/prop_info_ui.h"
#include "ui/rewards/double_video_ui.h"
#include "ui/rewards/get_props_ui.h"
#include "ui/rewards/online_ui.h"
#include "ui/rewards/sign_ui.h"
#include "ui/rewards/video_ui.h"
#include "windows/windows_fixture.h"

namespace {

class Rewards : public WindowsFixture {
  public:
    /// Today's sign-in open again (the fixture takes it).
    void signInOpen(int day) {
        data->setDailyDay(day);
        data->clearDailyFlag();
        for (int d = 1; d < day; ++d) data->setDailyRewardFlag(d);
        data->setDailyReward();
        data->SetRailyRewardState(1);
    }
};

PlatformManager* host() {
    return PlatformManager::GetInstance();
}

TEST_F(Rewards, TheMapOpensTodaysSignInWhichGrantsTheDayAtOnce) {
    signInOpen(3);
    data->saveItem(5, 0);
    MapUI* map = openReadyMap();
    harness->seconds(0.6);
    auto* sign = childOf<SignUI>(map);
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->dayShown(), 3);
    for (int i = 0; i < 7; ++i) {
        auto* day = dynamic_cast<ge::Widget*>(widget(sign, "day_" + std::to_string(i)));
        EXPECT_EQ(day->isBright(), i < 3) << "day_" << i;
    }
    auto* dialog = childOf<DoubleVideoUI>(map);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->localZ(), DoubleVideoUI::kZOrder);
    // Marked and granted together: a process killed now has lost nothing.
    EXPECT_EQ(data->getItem(5), 1);
    EXPECT_TRUE(data->getDailyRewardFlag(3));
    EXPECT_EQ(data->GetRailyRewardState(), 2);
    EXPECT_TRUE(data->getShow_Win());

    appear(dialog);
    host()->loadVideoCallback(1);  // no video to be had: the exit shows
    harness->seconds(1.5);         // after the bridge's "no video" message
    tapName(dialog, "ExitBtn");  // closing grants nothing more; the notice shows the day
    EXPECT_EQ(data->getItem(5), 1);
    EXPECT_EQ(callsStartingWith("showPropInfoUI(5x1)"), 1);
    EXPECT_NE(onStage<PropInfoUI>(), nullptr);
    harness->seconds(2.0);
    tapName(sign, "ExitBtn");
    harness->seconds(0.5);
    EXPECT_EQ(childOf<SignUI>(map), nullptr);
    EXPECT_FALSE(data->getShow_Win());
}

TEST_F(Rewards, ReopeningOnATakenDayShowsTheDaysWithoutADialog) {
    MapUI* map = openReadyMap();  // the fixture took today's reward
    tap(map->layoutRoot()->findDeep("LoginBtn"));
    auto* sign = childOf<SignUI>(map);
    ASSERT_NE(sign, nullptr);
    appear(sign);
    EXPECT_EQ(childOf<DoubleVideoUI>(map), nullptr);
}

TEST_F(Rewards, TheSeventhDayDoubledByAVideoGivesTwoOfEach) {
    host()->setVideoReady(true);
    signInOpen(7);
    for (int t : {3, 4, 5}) data->saveItem(t, 0);
    MapUI* map = openReadyMap();
    harness->seconds(0.6);
    auto* dialog = childOf<DoubleVideoUI>(map);
    ASSERT_NE(dialog, nullptr);
    appear(dialog);
    EXPECT_EQ(dialog->videoState(), DoubleVideoUI::kReady);
    // Three rewards, centred: x = 55 - 55 * 3 + 110 i.
    ge::Element* panel = widget(dialog, "RewardPanel");
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(panel->findDeep("PropReward_" + std::to_string(i))->x(), -110.0f + 110 * i);
    tapName(dialog, "VideoBtn");
    host()->VideoCallback(2);
    for (int t : {3, 4, 5}) EXPECT_EQ(data->getItem(t), 2) << "type " << t;
    EXPECT_EQ(callsStartingWith("showPropInfoUI(3x2, 4x2, 5x2)"), 1);
    harness->seconds(0.5);
    EXPECT_EQ(childOf<DoubleVideoUI>(map), nullptr);
}

TEST_F(Rewards, AFailedVideoKeepsTheSingleRewardAndAStuckLoadStillLetsTheDialogClose) {
    host()->setVideoReady(true);
    signInOpen(1);
    data->saveItem(3, 0);
    MapUI* map = openReadyMap();
    harness->seconds(0.6);
    auto* dialog = childOf<DoubleVideoUI>(map);
    ASSERT_NE(dialog, nullptr);
    appear(dialog);
    ASSERT_EQ(dialog->videoState(), DoubleVideoUI::kReady);
    tapName(dialog, "VideoBtn");
    host()->VideoCallback(1);
    EXPECT_EQ(data->getItem(3), 1);
    EXPECT_TRUE(dialog->hasGiven());

    // Another window's video answer pending: no load can be asked for, so the dialog
    // knows at once that there is no video and shows its exit.
    host()->setVideoReady(false);
    host()->showVideo(0, [](int, int) {});
    auto* stuck = DoubleVideoUI::create();
    EXPECT_EQ(stuck->videoState(), 1);
    EXPECT_TRUE(widget(stuck, "ExitBtn")->isVisible());
    host()->releaseVideoCallback();

    // A load that never answers: the exit shows a few seconds after the dialog appeared.
    auto* waiting = DoubleVideoUI::create();
    map->addChild(waiting, DoubleVideoUI::kZOrder);
    appear(waiting);
    EXPECT_EQ(waiting->videoState(), DoubleVideoUI::kLoading);
    EXPECT_FALSE(widget(waiting, "ExitBtn")->isVisible());
    harness->seconds(DoubleVideoUI::kExitAfter + 0.1);
    EXPECT_TRUE(widget(waiting, "ExitBtn")->isVisible());
}

TEST_F(Rewards, TheOnlineRewardIsTakenOnlyWhenItsCountdownHasRunOut) {
    data->startOnlineReward();
    data->setItemTime(3725);
    data->saveItem(4, 0);
    MapUI* map = openReadyMap();
    auto* online = openOnMap(map, OnLineUI::create(), OnLineUI::kZOrder);
    EXPECT_TRUE(data->getShow_Win());
    ge::Widget* get = online->getButton(0);
    EXPECT_FALSE(get->isBright());
    ge::Element* label = widget(online, "OnlineTime");
    EXPECT_TRUE(label->isVisible());
    tap(get);  // still counting: nothing
    EXPECT_EQ(data->GetRewardItem(), 1);
    EXPECT_EQ(data->takeOnlineReward(), -1);  // not due: refused
    EXPECT_EQ(data->getItem(4), 0);

    data->setItemTime(0);
    harness->tick();
    EXPECT_TRUE(get->isBright());
    EXPECT_FALSE(label->isVisible());
    tap(get);
    EXPECT_EQ(data->GetRewardItem(), 2);
    EXPECT_EQ(data->GetRewardItemTime(), 1200.0f);
    EXPECT_EQ(childOf<OnLineUI>(map), nullptr);  // removed at once
    auto* popup = childOf<GetPropsUI>(map);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->granted().size(), 1u);
    EXPECT_EQ(popup->granted()[0], 4);  // the first reward is always the lava
    EXPECT_EQ(data->getItem(4), 1);
    EXPECT_FALSE(data->getShow_Win());
    harness->seconds(1.5);
    EXPECT_EQ(childOf<GetPropsUI>(map), nullptr);  // it closes by itself

    // Rows of steps already taken show their disabled picture.
    online = openOnMap(map, OnLineUI::create(), OnLineUI::kZOrder);
    auto* taken = dynamic_cast<ge::Button*>(online->getButton(0));
    EXPECT_EQ(taken->normalPicture(), OnLineUI::kTakenPicture);
}

TEST_F(Rewards, OnlineRewardCandidatesAreInsertedBeforeTheEnd) {
    // With two candidates the second always goes first; the first candidate (five extra
    // bubbles) always ends last.
    for (double r : {0.0, 0.5, 0.99}) {
        static double fixed;
        fixed = r;
        const auto order = GetPropsUI::candidateOrder(6, [] { return fixed; });
        ASSERT_EQ(order.size(), 6u);
        EXPECT_EQ(order.back(), 0);
        EXPECT_EQ(GetPropsUI::candidateOrder(2, [] { return fixed; }).front(), 1);
    }
    EXPECT_EQ(GetPropsUI::candidateType(0), 3);
    EXPECT_EQ(GetPropsUI::candidateType(1), 4);
    EXPECT_EQ(GetPropsUI::candidateType(6), -1);
}

TEST_F(Rewards, LaterStepsGiveThreeBoostersCentredOnTheBox) {
    struct Case {
        int step;
        int shown;
    };
    for (Case c : {Case{2, 1}, Case{3, 3}, Case{4, 3}}) {
        SCOPED_TRACE(c.step);
        MapUI* map = openReadyMap();
        auto* popup = GetPropsUI::CreateProps(c.step, 1);
        map->addChild(popup, GetPropsUI::kZOrder);
        EXPECT_EQ(static_cast<int>(popup->granted().size()), c.shown);
        ge::Element* panel = widget(popup, "RewardPanel");
        const float middle = panel->size().w / 2;
        for (int j = 0; j < GetPropsUI::kSlots; ++j) {
            ge::Element* slot = panel->findDeep("Prop_" + std::to_string(j));
            EXPECT_EQ(slot->isVisible(), j < c.shown);
            if (j < c.shown) {
                EXPECT_FLOAT_EQ(slot->x() - middle, 84.0f * j - 42.0f * (c.shown - 1));
            }
        }
        for (int type : popup->granted())
            EXPECT_NE(type, 3) << "five extra bubbles are never given";
        ge::App::get().reset();
    }
}

TEST_F(Rewards, TheFreeGoldVideoPaysFiveHundredOnceWatched) {
    host()->setVideoReady(true);
    MapUI* map = openReadyMap();
    auto* offer = openOnMap(map, VideoUI::create(), VideoUI::kZOrder);
    tapName(offer, "WatchBtn");
    host()->VideoCallback(1);  // not watched: the offer closes, nothing paid
    EXPECT_EQ(data->getGold(), 0);
    auto* message = dynamic_cast<PayMessageUI*>(onStage<PayMessageUI>());
    ASSERT_NE(message, nullptr);  // "no video right now"
    EXPECT_EQ(message->kindShown(), 3);
    harness->seconds(1.5);
    EXPECT_EQ(childOf<VideoUI>(map), nullptr);
    EXPECT_EQ(onStage<PayMessageUI>(), nullptr);

    host()->setVideoReady(true);
    offer = openOnMap(map, VideoUI::create(), VideoUI::kZOrder);
    tapName(offer, "WatchBtn");
    host()->VideoCallback(2);
    EXPECT_EQ(data->getGold(), 500);
    EXPECT_EQ(childOf<VideoUI>(map), nullptr);  // removed at once

    host()->setVideoReady(true);
    offer = openOnMap(map, VideoUI::create(), VideoUI::kZOrder);
    tapName(offer, "WatchBtn");
    offer->removeFromParent();  // gone before the answer: still paid
    host()->VideoCallback(2);
    EXPECT_EQ(data->getGold(), 1000);
}

}  // namespace
