// The passing reward notice and the purchase message window, as the host bridge opens
// them.

#include "engine/ui/image_widget.h"
#include "engine/ui/text_widgets.h"
#include "ui/dialogs/pay_message_ui.h"
#include "ui/dialogs/prop_info_ui.h"
#include "windows/windows_fixture.h"

namespace {

using Notices = WindowsFixture;

TEST_F(Notices, TheRewardNoticeCentresUpToFiveRecordsAndFadesAway) {
    openReadyMap();
    // Each record is a reward type and an amount; the amount appears in the slot's "num" label.
    PlatformManager::GetInstance()->showPropInfoUI({{0, 2}, {6, 200}, {4, 1}});
    auto* notice = onStage<PropInfoUI>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->tag(), PropInfoUI::kTag);
    EXPECT_EQ(notice->localZ(), PropInfoUI::kTag);
    ge::Element* panel = widget(notice, "RewardPanel");
    // With n records, slot i stands at 282 - 42 n + 84 i. For three records the first is at 282 -
    // 126 = 156, and the others follow 84 apart.
    const float xs[] = {156, 240, 324};
    for (int i = 0; i < 3; ++i) {
        ge::Element* slot = panel->findDeep("Prop_" + std::to_string(i));
        EXPECT_TRUE(slot->isVisible());
        EXPECT_FLOAT_EQ(slot->x(), xs[i]);
    }
    EXPECT_EQ(dynamic_cast<ge::ImageWidget*>(panel->findDeep("Prop_1"))->pictureName(),
              "UI/PropIcons/golds.png");
    EXPECT_EQ(dynamic_cast<ge::DigitText*>(panel->findDeep("Prop_1")->findDeep("num"))->text(),
              "200");
    // Slots beyond the number of records are hidden.
    EXPECT_FALSE(panel->findDeep("Prop_3")->isVisible());

    // A second notice reuses the first; more than five records show five.
    PlatformManager::GetInstance()->showPropInfoUI(
        {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}});
    // The same pointer shows that the notice was refilled in place. Seven records are cut to five,
    // which puts the first slot at 282 - 210 = 72.
    EXPECT_EQ(onStage<PropInfoUI>(), notice);
    EXPECT_TRUE(panel->findDeep("Prop_4")->isVisible());
    EXPECT_FLOAT_EQ(panel->findDeep("Prop_0")->x(), 282 - 42 * 5);
    // An empty list must not keep the notice alive or open another: two seconds later none is
    // left.
    PlatformManager::GetInstance()->showPropInfoUI({});  // nothing to show
    harness->seconds(2.0);
    EXPECT_EQ(onStage<PropInfoUI>(), nullptr);
}

TEST_F(Notices, ThePurchaseMessageWaitsThenShowsItsKindAndCloses) {
    openReadyMap();
    PlatformManager* host = PlatformManager::GetInstance();
    // These arguments open the window in its waiting state, with "wait" shown and "info" hidden
    // until a result comes.
    host->ShowMsgUI(0, false, 0);
    PayMessageUI* window = dynamic_cast<PayMessageUI*>(PlatformManager::GetInstance()->messageWindow());
    ASSERT_NE(window, nullptr);
    host->ShowMsgUI(0, false, 0);  // one window at a time
    EXPECT_EQ(dynamic_cast<PayMessageUI*>(PlatformManager::GetInstance()->messageWindow()), window);
    EXPECT_FALSE(widget(window, "info")->isVisible());
    EXPECT_TRUE(widget(window, "wait")->isVisible());
    harness->seconds(1.0);
    EXPECT_NE(widget(window, "load")->rotation(), 0.0f);  // the spinner turns

    // The answer turns the waiting window into a result of kind 2 that stays for about one second.
    // The host lets go of it at once, but the window is still on the stage, so the local pointer
    // remains usable for the checks below.
    host->ShowMsgUI(2, true, 1.0f);
    EXPECT_EQ(dynamic_cast<PayMessageUI*>(PlatformManager::GetInstance()->messageWindow()), nullptr);  // forgotten: the next call opens anew
    EXPECT_EQ(window->kindShown(), 2);
    EXPECT_EQ(dynamic_cast<ge::ImageWidget*>(widget(window, "info"))->pictureName(),
              "UI/ExtraUI/payInfo(2).png");
    // The result takes the place of the whole waiting state.
    EXPECT_TRUE(widget(window, "info")->isVisible());
    EXPECT_FALSE(widget(window, "load")->isVisible());
    EXPECT_FALSE(widget(window, "wait")->isVisible());
    // 0.9 seconds is just short of the one second asked for, so the window is still there; after
    // 1.4 in all it is gone.
    harness->seconds(0.9);
    EXPECT_NE(onStage<PayMessageUI>(), nullptr);
    harness->seconds(0.5);
    EXPECT_EQ(onStage<PayMessageUI>(), nullptr);
}

TEST_F(Notices, AMessageWindowTakenAwayByASceneSwitchIsForgotten) {
    openReadyMap();
    PlatformManager::GetInstance()->ShowMsgUI(0, false, 0);
    ASSERT_NE(dynamic_cast<PayMessageUI*>(PlatformManager::GetInstance()->messageWindow()), nullptr);
    // The old stage takes the window with it. The host's pointer must be cleared by then, or the
    // next call would reach for a window that no longer exists.
    ge::App::get().replaceStage(MapUI::scene());
    harness->tick();
    EXPECT_EQ(dynamic_cast<PayMessageUI*>(PlatformManager::GetInstance()->messageWindow()), nullptr);
    PlatformManager::GetInstance()->ShowMsgUI(1, true, 0.5f);  // a late answer opens a fresh one
    EXPECT_NE(onStage<PayMessageUI>(), nullptr);
}

}  // namespace
