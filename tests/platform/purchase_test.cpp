// Purchases: what each product credits, the answers a host may send, and the payer class.

#include "platform/platform_fixture.h"

namespace {

// Follows purchases from pay to the credit. The manager keeps one product in flight, and the
// host's answer is queued and handled at the next tick: a success credits gold, boosters and the
// payment total and then calls the buyer, and other results reach the buyer as 1. Handling an
// answer ends the purchase, so repeated or stray answers find nothing to credit. The tests read
// the result from the player's data, the host's log and the manager's own record of calls.
struct ProductCase {
    int product;
    int gold;            // gold owned afterwards (from 0)
    int boosters;        // stock added to each of the item types 0, 1 and 2
    double total;        // payment total afterwards
    std::string note;    // what showPropInfoUI listed ("" for nothing shown)
};

}  // namespace

TEST_F(PlatformTest, EachProductCreditsItsTableRowOnSuccess) {
    // Products 7 and -1 are outside the credit table: the host is still asked and the buyer still
    // hears 2, but nothing is added. In the notes a pair is item type and amount, and type 6 is
    // gold, so 6x5000 matches the 5000 in the gold column.
    const ProductCase cases[] = {
        {0, 5500, 0, 0.99, "showPropInfoUI(6x5500)"},
        {1, 48000, 0, 7.99, "showPropInfoUI(6x48000)"},
        {2, 78000, 0, 11.99, "showPropInfoUI(6x78000)"},
        {3, 210000, 0, 29.99, "showPropInfoUI(6x210000)"},
        {4, 680000, 0, 67.99, "showPropInfoUI(6x680000)"},
        {5, 0, 0, 2.99, ""},  // the revive: the buyer's callback does the rest
        {6, 5000, 3, 2.99, "showPropInfoUI(0x3, 1x3, 2x3, 6x5000)"},
        {7, 0, 0, 0, ""},
        {-1, 0, 0, 0, ""},
    };
    for (const ProductCase& c : cases) {
        SCOPED_TRACE(c.product);
        // The payment total adds up over purchases, so each product needs a new player for its
        // column to hold one price.
        TearDown();
        SetUp();
        data->setGold(0);
        // A new player may own boosters already, so the check is on the difference: the booster
        // pack must add 3 to each type, other products 0.
        const int before[3] = {data->getItem(0), data->getItem(1), data->getItem(2)};
        Heard heard;
        pm->pay(c.product, heard.callback());
        EXPECT_EQ(host.count("CJ_OnPay(" + std::to_string(c.product) + ")"), 1);
        EXPECT_EQ(pm->getPayState(), 0);
        host_callbacks::payCallback(2);
        EXPECT_TRUE(heard.answers.empty()) << "answers run at the next tick, not inside the call";
        tick();
        ASSERT_EQ(heard.answers.size(), 1u);
        EXPECT_EQ(heard.answers[0], std::make_pair(c.product, 2));
        EXPECT_EQ(data->getGold(), c.gold);
        for (int t = 0; t < 3; ++t) EXPECT_EQ(data->getItem(t), before[t] + c.boosters) << "type " << t;
        EXPECT_DOUBLE_EQ(data->getPaymentAmount(), c.total);
        if (c.note.empty()) {
            // recorded() compares whole lines. To show that nothing was listed, the search here
            // has to go by the start of the line, whatever items would follow.
            EXPECT_EQ(std::count_if(pm->calls().begin(), pm->calls().end(),
                                    [](const std::string& l) { return l.rfind("showPropInfoUI", 0) == 0; }),
                      0);
        } else {
            EXPECT_EQ(recorded(c.note), 1);
        }
        // -1 means that no purchase is in flight.
        EXPECT_EQ(pm->getProduct(), -1);
    }
}

TEST_F(PlatformTest, GoldPacksAndTheBoosterPackReportTheirCredits) {
    data->setGold(0);
    pm->pay(1, nullptr);
    host_callbacks::payCallback(2);
    tick();
    EXPECT_EQ(host.count("CJ_StatisticsPayGold(7.99, 48000)"), 1);
    // The class goes by the running total: 7.99 lies between 2 and 10, which is class 3. The
    // booster pack brings it to 7.99 + 2.99 = 10.98, which is class 4.
    EXPECT_EQ(host.count("CJ_StatisticsPayUser(3, 7.99)"), 1);
    pm->pay(6, nullptr);
    host_callbacks::payCallback(2);
    tick();
    // The booster pack's gold is reported as bonus gold, unlike that of a gold pack, which goes to
    // StatisticsPayGold with its price.
    EXPECT_EQ(host.count("CJ_StatisticsBonusGold(5000, 3)"), 1);
    EXPECT_EQ(host.count("CJ_StatisticsPayUser(4, 10.98)"), 1);
}

TEST_F(PlatformTest, GoldIsCreditedOnceWhenTheHostAnswersTwice) {
    data->setGold(100);
    Heard heard;
    pm->pay(1, heard.callback());
    host_callbacks::payCallback(2);
    // Both answers are queued before the tick. The first one credits 48000 on top of 100 and ends
    // the purchase, so the second is dropped in that same tick.
    host_callbacks::payCallback(2);
    tick();
    host_callbacks::payCallback(2);  // and once more, a tick later
    tick();
    EXPECT_EQ(data->getGold(), 48100);
    EXPECT_DOUBLE_EQ(data->getPaymentAmount(), 7.99);
    EXPECT_EQ(heard.answers.size(), 1u);
    EXPECT_EQ(host.count("CJ_StatisticsPayGold(7.99, 48000)"), 1);
}

TEST_F(PlatformTest, EveryAnswerOtherThanSuccessIsAFailureTheBuyerHears) {
    for (int result : {1, 0, -1, 3, 99, -2147483647}) {
        SCOPED_TRACE(result);
        data->setGold(0);
        Heard heard;
        pm->pay(2, heard.callback());
        host_callbacks::payCallback(result);
        tick();
        ASSERT_EQ(heard.answers.size(), 1u) << "no window waits for ever";
        // Whatever the host sent, the buyer's second argument is 1, so a buyer has two results to
        // handle, 1 and 2.
        EXPECT_EQ(heard.answers[0], std::make_pair(2, 1));
        EXPECT_EQ(data->getGold(), 0);
        EXPECT_EQ(recorded("ShowMsgUI(2, 1, 1)"), 1);
        EXPECT_EQ(pm->getProduct(), -1);
        // The record of calls would otherwise grow from row to row, and the count of one failure
        // message above would fail on the second row.
        pm->clearCalls();
    }
    EXPECT_DOUBLE_EQ(data->getPaymentAmount(), 0);
}

TEST_F(PlatformTest, APurchaseOpensTheMessageWindowAndClosesItWithTheAnswer) {
    // The callback is empty but must be there: without one, a success records no closing message,
    // as the test with no callback shows.
    pm->pay(0, [](int, int) {});
    EXPECT_EQ(recorded("ShowMsgUI(0, 0, 0)"), 1);
    host_callbacks::payCallback(2);
    tick();
    EXPECT_EQ(recorded("ShowMsgUI(1, 1, 1)"), 1);
}

TEST_F(PlatformTest, ASuccessIsCreditedBeforeTheBuyerHearsOfIt) {
    data->saveItem(0, 0);
    int stockSeen = -1;
    pm->pay(6, [&](int, int) { stockSeen = data->getItem(0); });
    // The pack adds 3 to a stock of 0, so a buyer called before the credit would have seen 0.
    host_callbacks::payCallback(2);
    tick();
    EXPECT_EQ(stockSeen, 3) << "a booster window can load the booster it just bought";
}

TEST_F(PlatformTest, ASuccessWithNoCallbackStillCredits) {
    data->setGold(0);
    pm->pay(0, nullptr);
    host_callbacks::payCallback(2);
    tick();
    EXPECT_EQ(data->getGold(), 5500);
    // The message window is skipped, but the credit is not: the two must not depend on each other.
    EXPECT_EQ(recorded("ShowMsgUI(1, 1, 1)"), 0) << "nobody to tell";
}

TEST_F(PlatformTest, AnAnswerWithNoPurchaseInFlightCreditsNothing) {
    data->setGold(0);
    host_callbacks::payCallback(2);
    tick();
    EXPECT_EQ(data->getGold(), 0);
    EXPECT_DOUBLE_EQ(data->getPaymentAmount(), 0);
}

TEST_F(PlatformTest, AHostWithoutThePurchaseMethodFailsThePurchaseAtTheNextTick) {
    host.missing = {HostMethod::OnPay};
    Heard heard;
    pm->pay(1, heard.callback());
    EXPECT_TRUE(heard.answers.empty());
    // The host's refusal is known inside pay, yet it is queued like any other answer, so the buyer
    // is never called before pay has returned.
    tick();
    ASSERT_EQ(heard.answers.size(), 1u);
    EXPECT_EQ(heard.answers[0], std::make_pair(1, 1));
    EXPECT_EQ(data->getGold(), 0);
}

TEST_F(PlatformTest, ANewPurchaseReplacesTheOneInFlight) {
    host.missing = {HostMethod::OnPay};
    Heard first, second;
    pm->pay(1, first.callback());  // its failure is queued for the next tick ...
    host.missing.clear();
    pm->pay(0, second.callback());  // ... and must not end this one
    tick();
    // The first buyer hears nothing, not even a failure, because the new purchase took the place
    // of its callback. The queued failure belongs to the old purchase and must be told apart from
    // an answer to the new one.
    EXPECT_TRUE(first.answers.empty());
    EXPECT_TRUE(second.answers.empty());
    host_callbacks::payCallback(2);
    tick();
    EXPECT_TRUE(first.answers.empty());
    ASSERT_EQ(second.answers.size(), 1u);
    EXPECT_EQ(second.answers[0], std::make_pair(0, 2));
    EXPECT_EQ(data->getGold(), 5500);
}

TEST_F(PlatformTest, AHostAnsweringFromInsideTheCallIsHeardAtTheNextTick) {
    // Runs while pay is still on the stack. Handling the answer right there would end the purchase
    // before pay had finished starting it.
    host.onCall = [](HostMethod m, const HostArgs&) {
        if (m == HostMethod::OnPay) host_callbacks::payCallback(2);
    };
    Heard heard;
    pm->pay(0, heard.callback());
    EXPECT_TRUE(heard.answers.empty());
    EXPECT_EQ(pm->getProduct(), 0) << "the purchase is still in flight when pay returns";
    tick();
    EXPECT_EQ(heard.answers.size(), 1u);
}

TEST_F(PlatformTest, AnAnswerArrivingAfterTheGameEndedIsDropped) {
    pm->pay(1, nullptr);
    host_callbacks::payCallback(2);
    // The answer is already queued when its manager goes. From here on pm is a dead pointer, so
    // the test looks through existingInstance, which does not create a manager as GetInstance
    // does.
    PlatformManager::deleteInstance();
    tick();
    EXPECT_EQ(PlatformManager::existingInstance(), nullptr) << "not brought back to life";
    EXPECT_EQ(data->getGold(), 0);
}

TEST_F(PlatformTest, PayerClassFollowsTheTotalAndTheGold) {
    struct Case {
        double total;
        int gold;
        int payer;
    };
    // With nothing paid, gold decides: 20000 gives class 1 and 19999 class 0, and a negative total
    // counts as nothing paid. Above that the rows fix the steps at 2.0 for class 3 and 10.0 for
    // class 4, the limit itself falling in the higher class.
    const Case cases[] = {{0, 20000, 1}, {0, 19999, 0}, {-1, 50000, 1}, {0.99, 0, 2}, {1.99, 0, 2},
                          {2.0, 0, 3},   {5.97, 0, 3},  {9.99, 0, 3},   {10.0, 0, 4}, {67.99, 0, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(PlatformManager::payerClass(c.total, c.gold), c.payer) << c.total << " " << c.gold;
    }
    data->setGold(20000);
    pm->StatisticsPaymentAmount();
    EXPECT_EQ(host.count("CJ_StatisticsPayUser(1, 0)"), 1);
}
