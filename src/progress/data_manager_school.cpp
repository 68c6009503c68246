// DataManager: the magic school's brewing and the hearts window's offers.
//
// These are the checked operations the windows call: each one tests what it needs
// (stock, bubbles, gold, a brew in progress) and changes the store only when every test
// passes, so no window writes a count directly.
//
// Brewing state (stored): the potion being brewed or last brewed (`getItemMagic`), its
// state (`getMagicState`: 0 never, 1 brewing, 2 finished) and its start time
// (`getStartMagic`). A brew ends at start + the potion's brewing time; it is credited
// the next time a window checks it.

#include <array>

#include "data/number_text.h"
#include "engine/core/log.h"
#include "progress/data_manager.h"
#include "progress/ud_manager.h"

namespace {

struct Potion {
    int need;     // bubbles of its colour per brew
    int seconds;  // brewing time
    int price;    // gold to finish a brew at once
};

// Index = potion: 0 red, 1 yellow, 2 blue.
constexpr std::array<Potion, DataManager::kPotions> kPotionTable{{
    {80, 1800, 2000},
    {160, 3600, 3000},
    {200, 5400, 4000},
}};

const Potion* potionOf(int potion) {
    if (potion < 0 || potion >= DataManager::kPotions) return nullptr;
    return &kPotionTable[static_cast<std::size_t>(potion)];
}

constexpr int kNever = 0;
constexpr int kBrewing = 1;
constexpr int kFinished = 2;

struct HeartOffer {
    int cost;
    int hearts;
};
// Index = the offer's button tag; offer 3 is the video heart.
constexpr std::array<HeartOffer, 4> kHeartOffers{{{500, 1}, {2500, 5}, {5000, 10}, {0, 1}}};

}  // namespace

// --------------------------------------------------------------------------------------
// Potions
// --------------------------------------------------------------------------------------

int DataManager::potionNeed(int potion) {
    const Potion* p = potionOf(potion);
    return p ? p->need : 0;
}
int DataManager::potionBrewSeconds(int potion) {
    const Potion* p = potionOf(potion);
    return p ? p->seconds : 0;
}
int DataManager::potionPrice(int potion) {
    const Potion* p = potionOf(potion);
    return p ? p->price : 0;
}

int DataManager::getPotionStock(int potion) {
    switch (potion) {
        case 0:
            return getMagic1();
        case 1:
            return getMagic2();
        case 2:
            return getMagic3();
        default:
            return 0;
    }
}

int DataManager::getPotionBubbles(int potion) {
    switch (potion) {
        case 0:
            return getRedNum();
        case 1:
            return getYellowNum();
        case 2:
            return getBlueNum();
        default:
            return 0;
    }
}

void DataManager::addPotionStock(int potion, int n) {
    switch (potion) {
        case 0:
            setMagic1(saturatingAdd(getMagic1(), n));
            break;
        case 1:
            setMagic2(saturatingAdd(getMagic2(), n));
            break;
        case 2:
            setMagic3(saturatingAdd(getMagic3(), n));
            break;
        default:
            break;
    }
}

void DataManager::creditSchoolBubbles(int red, int yellow, int blue) {
    if (red < 0 || yellow < 0 || blue < 0) {
        GE_WARN("DataManager: creditSchoolBubbles(%d, %d, %d) refused: negative amount", red,
                yellow, blue);
        return;
    }
    auto batch = UDManager::batch();  // the three stocks in one write
    setRedNum(saturatingAdd(getRedNum(), red));
    setYellowNum(saturatingAdd(getYellowNum(), yellow));
    setBlueNum(saturatingAdd(getBlueNum(), blue));
}

// --------------------------------------------------------------------------------------
// Brewing
// --------------------------------------------------------------------------------------

bool DataManager::isBrewing() {
    return getMagicState() == kBrewing;
}

long DataManager::brewEndTime() {
    return getStartMagic() + potionBrewSeconds(getItemMagic());
}

// A clock set back before the start moves the start to now (as the heart refill does),
// so the shown time never exceeds the brewing time.
long DataManager::brewSecondsLeft() {
    if (!isBrewing()) return 0;
    const long now = getCurrentTime();
    if (now < getStartMagic()) setStartMagic(now);
    const long left = brewEndTime() - now;
    const long total = potionBrewSeconds(getItemMagic());
    if (left < 0) return 0;
    return left > total ? total : left;
}

bool DataManager::checkBrew() {
    if (getMagicState() != kBrewing) return false;
    if (getStartMagic() == 0) {
        setMagicState(kNever);
        return false;
    }
    const long now = getCurrentTime();
    if (now < getStartMagic()) setStartMagic(now);
    if (potionOf(getItemMagic()) == nullptr) {
        // A brew of no known potion can never be credited: end it.
        GE_WARN("DataManager: brew of unknown potion %d ended", getItemMagic());
        setMagicState(kFinished);
        return false;
    }
    if (now < brewEndTime()) return false;
    addPotionStock(getItemMagic(), 1);
    setMagicState(kFinished);
    return true;
}

DataManager::BrewStart DataManager::startBrew(int potion) {
    const Potion* p = potionOf(potion);
    if (p == nullptr) return BrewStart::badPotion;
    checkBrew();
    if (getPotionStock(potion) >= 1) return BrewStart::inStock;
    if (isBrewing()) return BrewStart::busy;
    if (getPotionBubbles(potion) < p->need) return BrewStart::tooFewBubbles;
    setStartMagic(getCurrentTime());
    setMagicState(kBrewing);
    setItemMagic(potion);
    switch (potion) {
        case 0:
            setRedNum(getRedNum() - p->need);
            break;
        case 1:
            setYellowNum(getYellowNum() - p->need);
            break;
        default:
            setBlueNum(getBlueNum() - p->need);
            break;
    }
    return BrewStart::started;
}

// The completion check runs first: a brew that has already ended is credited for free
// and costs nothing.
DataManager::Hurry DataManager::hurryBrew() {
    checkBrew();
    if (!isBrewing()) return Hurry::notBrewing;
    const int potion = getItemMagic();
    if (!useGold(potionPrice(potion))) return Hurry::notEnoughGold;
    addPotionStock(potion, 1);
    setMagicState(kFinished);
    return Hurry::done;
}

// --------------------------------------------------------------------------------------
// Hearts bought in the hearts window
// --------------------------------------------------------------------------------------

bool DataManager::heartOffer(int offer, int& cost, int& hearts) {
    if (offer < 0 || offer >= static_cast<int>(kHeartOffers.size())) return false;
    cost = kHeartOffers[static_cast<std::size_t>(offer)].cost;
    hearts = kHeartOffers[static_cast<std::size_t>(offer)].hearts;
    return true;
}

// Bought hearts are not capped by the maximum (it only bounds the refill).
DataManager::HeartBuy DataManager::buyHearts(int offer) {
    int cost = 0;
    int hearts = 0;
    if (!heartOffer(offer, cost, hearts)) {
        GE_WARN("DataManager: buyHearts(%d) refused: no such offer", offer);
        return HeartBuy::noSuchOffer;
    }
    if (!useGold(cost)) return HeartBuy::notEnoughGold;
    setLife(saturatingAdd(getLife(), hearts));
    return HeartBuy::bought;
}
