// The revive offer: its pictures by stock, the countdown, and the three ways to revive
// (a potion in stock, rewarded video 6, purchase 5), alone and over a level.

#include "engine/ui/button.h"
#include "engine/ui/image_widget.h"
#include "game/end_level_fixture.h"
#include "platform/host_callbacks.h"
#include "results/results_fixture.h"
#include "ui/game_revive_ui.h"

namespace {

using ReviveOffer = ResultsFixture;

std::string pictureOf(const ge::Element* e) {
    if (auto* i = dynamic_cast<const ge::ImageWidget*>(e)) return i->pictureName();
    if (auto* b = dynamic_cast<const ge::Button*>(e)) return b->normalPicture();
    return "<none>";
}
std::string num(int n) { return "UI/ReviveUI/reviveNum(" + std::to_string(n) + ").png"; }

// Potions in stock decide first: with 2 of them a ready video changes nothing. With none, a ready
// video shows 1, the potion it earns, and without one the offer shows 3, what a purchase gives.
// The shown number stops at 99, so a stock of 250 reads 99.
TEST_F(ReviveOffer, PicturesFollowTheStockAndTheVideoOffer) {
    struct Case {
        int potions;
        bool video;
        const char* shownImage;
        int shownNumber;
        const char* info;
        const char* button;
    };
    const Case cases[] = {
        {2, true, "Image_times", 2, "UI/ReviveUI/reviveUI(20).png", "UI/ReviveUI/reviveUI(8).png"},
        {0, true, "Image_five_times", 1, "UI/ReviveUI/reviveUI(20).png", "UI/ReviveUI/reviveUI(21).png"},
        {0, false, "Image_five_times", 3, "UI/ReviveUI/reviveUI(19).png", "UI/ReviveUI/reviveUI(8).png"},
        {250, false, "Image_times", 99, "UI/ReviveUI/reviveUI(20).png", "UI/ReviveUI/reviveUI(8).png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.potions) + (c.video ? " with video" : " without video"));
        data->saveItem(GameReviveUI::kPotion, c.potions);
        PlatformManager::GetInstance()->setVideoReady(c.video);
        ge::Shared<GameReviveUI> w(GameReviveUI::createBuy(0, 3, 11, BubbleNum{}));
        const bool times = std::string(c.shownImage) == "Image_times";
        EXPECT_EQ(find(w.get(), "Image_times")->isVisible(), times);
        EXPECT_EQ(find(w.get(), "Image_five_times")->isVisible(), !times);
        EXPECT_EQ(pictureOf(find(w.get(), c.shownImage)), num(c.shownNumber));
        EXPECT_EQ(pictureOf(find(w.get(), "Info")), c.info);
        EXPECT_EQ(pictureOf(find(w.get(), "BuyBtn")), c.button);
        EXPECT_EQ(w->name(), "GameReviveUI");
    }
}

TEST_F(ReviveOffer, CountsDownFromFiveAndDeclinesAtItsEnd) {
    GameReviveUI* w = show(GameReviveUI::createBuy(0, 3, 11, BubbleNum{}));
    ge::Shared<GameReviveUI> hold(w);
    // The waits add up to 0.5, 1.5, 2.5, 3.5, 4.5 and 4.9 s, and the digit is 5 less the whole
    // seconds gone: at 2.5 s it is 3. Sampling between whole seconds keeps tick rounding from
    // deciding the result.
    const std::pair<double, int> steps[] = {{0.5, 5}, {1.0, 4}, {1.0, 3}, {1.0, 2}, {1.0, 1}, {0.4, 1}};
    for (const auto& [wait, digit] : steps) {
        harness->seconds(wait);
        SCOPED_TRACE(w->countdownTime());
        EXPECT_EQ(w->countdownDigit(), digit);
        EXPECT_EQ(pictureOf(find(w, "Image_djs")), num(digit));
        EXPECT_EQ(pictureOf(find(w, "Image_djs_0")), num(digit));
        EXPECT_FALSE(w->isClosed());
    }
    harness->seconds(0.15);  // past 5 s
    EXPECT_TRUE(w->isClosed());
    EXPECT_FALSE(w->isUpdateScheduled());
    harness->seconds(0.5);
    EXPECT_EQ(w->parent(), nullptr) << "removed after closing";
}

TEST_F(ReviveOffer, APurchaseGivesThreePotionsAndUsesOne) {
    data->saveItem(GameReviveUI::kPotion, 0);
    GameReviveUI* w = show(GameReviveUI::createBuy(0, 3, 11, BubbleNum{}));
    ge::Shared<GameReviveUI> hold(w);
    harness->seconds(1);
    // With no potion and no video ready on the fresh bridge, the buy button turns to the payment.
    w->onTouchBuyBtn();
    EXPECT_EQ(callCount("pay(5)"), 1);
    EXPECT_TRUE(w->isPaused()) << "the countdown waits for the answer";
    EXPECT_FALSE(w->isClosed()) << "no answer inside the call";
    // Answer 2 means paid. By the end of the tick the offer has added 3 potions to the empty stock
    // and spent 1 on the revive, which leaves 2.
    host_callbacks::payCallback(2);
    harness->tick();
    EXPECT_EQ(data->getItem(GameReviveUI::kPotion), 2);
    EXPECT_TRUE(w->isClosed());
}

TEST_F(ReviveOffer, AFailedPurchaseKeepsTheOfferAndItsCountdown) {
    data->saveItem(GameReviveUI::kPotion, 0);
    GameReviveUI* w = show(GameReviveUI::createBuy(0, 3, 11, BubbleNum{}));
    ge::Shared<GameReviveUI> hold(w);
    harness->seconds(2);
    w->onTouchBuyBtn();
    // The countdown time runs up from 0, so this is about 2 s. Waiting 2.9 - paused brings it to
    // 2.9 s, still open, and 2.3 s more to 5.2 s, past the limit of 5. If the failed payment left
    // the countdown paused, the offer would still be open at the end.
    const float paused = w->countdownTime();
    PlatformManager::GetInstance()->PayCallback(1);
    EXPECT_FALSE(w->isPaused());
    EXPECT_FALSE(w->isPressed());
    EXPECT_FALSE(w->isClosed());
    EXPECT_EQ(data->getItem(GameReviveUI::kPotion), 0);
    harness->seconds(2.9 - paused);
    EXPECT_FALSE(w->isClosed());
    harness->seconds(2.3);
    EXPECT_TRUE(w->isClosed()) << "declined when the countdown ends";
}

TEST_F(ReviveOffer, APurchaseAnsweredAfterTheOfferClosedStillGivesItsPotions) {
    data->saveItem(GameReviveUI::kPotion, 0);
    GameReviveUI* w = show(GameReviveUI::createBuy(0, 3, 11, BubbleNum{}));
    ge::Shared<GameReviveUI> hold(w);
    harness->seconds(1);
    w->onTouchBuyBtn();
    // The exit comes while the payment is still unanswered. The late answer must book all 3
    // potions, and none is spent because the offer has already closed, so the stock is 3 and not
    // 2.
    w->onTouchExitBtn();
    ASSERT_TRUE(w->isClosed());
    host_callbacks::payCallback(2);
    harness->seconds(1);
    EXPECT_EQ(data->getItem(GameReviveUI::kPotion), 3) << "paid for, not used";
}

TEST_F(ReviveOffer, ARewardedVideoPausesTheCountdownAndRevives) {
    data->saveItem(GameReviveUI::kPotion, 0);
    PlatformManager::GetInstance()->setVideoReady(true);
    GameReviveUI* w = show(GameReviveUI::createBuy(0, 3, 11, BubbleNum{}));
    ge::Shared<GameReviveUI> hold(w);
    harness->seconds(4);
    w->onTouchBuyBtn();
    EXPECT_EQ(callCount("showVideo(6)"), 1);
    // 4 s have been counted already, so 1.9 s more would make 5.9 s and decline the offer if the
    // countdown ran on behind the video.
    harness->seconds(1.9);
    EXPECT_FALSE(w->isClosed()) << "the countdown stood still while the video played";
    EXPECT_LT(w->countdownTime(), 4.1f);
    host_callbacks::videoCallback(2);
    harness->tick();
    EXPECT_TRUE(w->isClosed());
    EXPECT_EQ(data->getItem(GameReviveUI::kPotion), 0) << "earned and used at once";
    EXPECT_EQ(PlatformManager::GetInstance()->getReviveVideoNum(), 0);
    EXPECT_EQ(callCount("StatisticsUseItem(6, 1, " + std::to_string(DataManager::itemValue(6)) + ")"), 1);
}

// ---- over a level -------------------------------------------------------------------

class ReviveOverALevel : public EndLevelTest {
protected:
    void SetUp() override {
        EndLevelTest::SetUp();
        // Dropped after the base set-up, so that calls recorded during it do not count in the
        // test.
        PlatformManager::deleteInstance();
    }
    void TearDown() override {
        EndLevelTest::TearDown();
        PlatformManager::deleteInstance();
    }
    // Gives null when no child has that name, which the test below uses at its end to tell that
    // the offer has gone.
    static GameReviveUI* offer(GameUI* ui) { return dynamic_cast<GameReviveUI*>(ui->childByName("GameReviveUI")); }
    void tapOn(const ge::Element* e) {
        ASSERT_NE(e, nullptr);
        harness->tap(e->toWorld({e->size().w / 2, e->size().h / 2}));
    }
};

TEST_F(ReviveOverALevel, APotionInStockRevivesTheLevelAndExitLetsItEnd) {
    for (bool buy : {true, false}) {
        SCOPED_TRACE(buy ? "buy" : "exit");
        DataManager::getInstance()->saveItem(GameReviveUI::kPotion, 2);
        GameUI* ui = playing();
        ASSERT_NE(ui, nullptr);
        ui->m_trace_on = true;
        ui->show_revive_offer();
        GameReviveUI* w = offer(ui);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->localZ(), 120);
        EXPECT_EQ(pictureOf(w->layoutRoot()->findDeep("Image_times")), num(2));
        // This test taps the buttons through the harness instead of calling their handlers, so the
        // offer first gets time to become ready.
        harness->seconds(0.5);
        ASSERT_TRUE(w->isReady());
        tapOn(w->layoutRoot()->findDeep(buy ? "BuyBtn" : "ExitBtn"));
        // With a potion in stock no host answer is needed: the buy tap itself takes the stock from
        // 2 to 1, and exit leaves it at 2.
        EXPECT_EQ(DataManager::getInstance()->getItem(GameReviveUI::kPotion), buy ? 1 : 2);
        EXPECT_EQ(traced(ui, "reviveGame"), buy ? 1 : 0);
        EXPECT_EQ(traced(ui, "cancle_revive"), buy ? 0 : 1);
        EXPECT_EQ(ui->m_revive_addBall, buy);
        harness->seconds(0.5);
        EXPECT_EQ(offer(ui), nullptr) << "the offer closed";
        ge::App::get().reset();
    }
}

}  // namespace
