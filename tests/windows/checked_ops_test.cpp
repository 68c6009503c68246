// Gold, hearts and items change only through the checked operations: a negative amount
// credits nothing and takes nothing.

#include "engine/core/log.h"
#include "windows/windows_fixture.h"

namespace {

using CheckedOps = WindowsFixture;

// Nine refused calls, from addGold to useMagic, add up to nine warnings, so a call added here also
// raises the count checked below.
TEST_F(CheckedOps, NegativeAmountsAreRefusedAndLogged) {
    data->setGold(100);
    data->saveItem(0, 2);
    data->setMagic1(1);
    int warnings = 0;
    // The sink adds 1 for a warning and 0 for other levels. It refers to a local variable, so the
    // previous sink has to be put back before the test returns.
    ge::LogSink previous = ge::setLogSink([&warnings](ge::LogLevel level, const std::string&) {
        warnings += level == ge::LogLevel::warning;
    });
    data->addGold(-50);
    data->bonusGold(-50, 1);
    data->payGold(0.99, -5500);
    EXPECT_FALSE(data->useGold(-50));
    data->addItem(0, -1);
    data->buyItem(0, -1);
    data->bonusItem(0, -1, 1);
    data->useItem(0, -1);
    data->useMagic(0, -1);
    ge::setLogSink(previous);
    EXPECT_EQ(data->getGold(), 100);
    EXPECT_EQ(data->getItem(0), 2);
    EXPECT_EQ(data->getMagic1(), 1);
    EXPECT_EQ(warnings, 9);
    EXPECT_EQ(callsStartingWith("Statistics"), 0) << "nothing refused is reported";
}

TEST_F(CheckedOps, HeartOffersAreTheOnlyWayToBuyHearts) {
    data->setGold(600);
    setHearts(0);
    // Neither 5 nor -1 names an offer, and offer 1 costs more than 600 gold. Offer 0 gives one
    // heart for 500: 600 - 500 = 100.
    EXPECT_EQ(data->buyHearts(5), DataManager::HeartBuy::noSuchOffer);
    EXPECT_EQ(data->buyHearts(-1), DataManager::HeartBuy::noSuchOffer);
    EXPECT_EQ(data->buyHearts(1), DataManager::HeartBuy::notEnoughGold);
    EXPECT_EQ(data->getLife(), 0);
    EXPECT_EQ(data->buyHearts(0), DataManager::HeartBuy::bought);
    EXPECT_EQ(data->getLife(), 1);
    EXPECT_EQ(data->getGold(), 100);
}

TEST_F(CheckedOps, BrewsStartOnlyWhenEverythingAllows) {
    data->setRedNum(79);
    data->setMagic1(0);
    // 79 red bubbles are one short of the 80 that potion 0 takes.
    EXPECT_EQ(data->startBrew(0), DataManager::BrewStart::tooFewBubbles);
    EXPECT_EQ(data->startBrew(3), DataManager::BrewStart::badPotion);
    data->setRedNum(80);
    data->setYellowNum(500);
    EXPECT_EQ(data->startBrew(0), DataManager::BrewStart::started);
    EXPECT_EQ(data->startBrew(1), DataManager::BrewStart::busy);
    EXPECT_EQ(data->getYellowNum(), 500);
    // Potion 0 is still brewing, yet a stocked potion 1 answers inStock and not busy: the stock is
    // looked at first.
    data->setMagic2(1);
    EXPECT_EQ(data->startBrew(1), DataManager::BrewStart::inStock);
    data->setGold(1999);
    EXPECT_EQ(data->hurryBrew(), DataManager::Hurry::notEnoughGold);
    EXPECT_EQ(data->getGold(), 1999);
}

}  // namespace
