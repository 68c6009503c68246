// PlatformManager: purchases, what each product credits, and the payer class.

#include <array>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/main_queue.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"

namespace {

constexpr int kSuccess = 2;
constexpr int kFailure = 1;
constexpr int kGoldProp = 6;  // Prop_Info type of gold
constexpr float kMessageSeconds = 1.0f;

// Products 0..4: gold packs. The amount is the price the game records in the payment
// total, not the store's price.
struct GoldPack {
    int gold;
    double amount;
};
constexpr std::array<GoldPack, 5> kGoldPacks{{
    {5500, 0.99},
    {48000, 7.99},
    {78000, 11.99},
    {210000, 29.99},
    {680000, 67.99},
}};
constexpr int kReviveProduct = 5;    // the revive screen's purchase: its callback revives
constexpr int kBoosterProduct = 6;   // the booster gift pack
constexpr double kReviveAmount = 2.99;
constexpr double kBoosterAmount = 2.99;
constexpr int kBoosterCount = 3;     // of each in-game booster (item types 0, 1, 2)
constexpr int kBoosterBonusGold = 5000;
constexpr int kBoosterGoldSource = 3;

}  // namespace

void PlatformManager::pay(int product, ResultCallback callback) {
    record(ge::format("pay(%d)", product));
    m_product = product;
    m_payCallback = std::move(callback);
    m_payState = 0;
    const unsigned serial = ++m_paySerial;
    ShowMsgUI(0, false, 0.0f);
    if (!callHost(HostMethod::OnPay, {HostArg::of(product)})) {
        // The host cannot take it, so no answer will come: the purchase fails at the next
        // tick (unless another one started meanwhile), and no window waits for ever.
        ge::MainQueue::get().post([serial] {
            PlatformManager* pm = existingInstance();
            if (pm != nullptr && pm->m_paySerial == serial) pm->PayCallback(kFailure);
        });
    }
}

// The credit comes before the buyer's callback, so that a callback that uses what was
// bought (a booster window loading the booster it just paid for) finds it in stock.
void PlatformManager::PayCallback(int result) {
    record(ge::format("PayCallback(%d)", result));
    // Results are 2 (success) or 1 (failure or cancel); anything else a host sends is a
    // failure too, so the buyer always hears an answer.
    if (result != kSuccess) result = kFailure;
    ResultCallback callback = std::move(m_payCallback);
    m_payCallback = nullptr;
    const int product = m_product;
    m_product = -1;
    ++m_paySerial;
    // A message window still waiting is closed with the answer even when nobody listens.
    const bool waiting = m_msgWindow.get() != nullptr;
    if (result == kSuccess) {
        getPayInfo(product);
        if (callback) callback(product, kSuccess);
        if (callback || waiting) ShowMsgUI(1, true, kMessageSeconds);
    } else {
        if (callback || waiting) ShowMsgUI(2, true, kMessageSeconds);
        if (callback) callback(product, kFailure);
    }
    m_msgWindow = ge::Weak<ge::Element>();
}

void PlatformManager::getPayInfo(int product) {
    DataManager* data = DataManager::getInstance();
    std::vector<Prop_Info> given;
    double amount = 0;
    if (product >= 0 && product < static_cast<int>(kGoldPacks.size())) {
        const GoldPack& pack = kGoldPacks[static_cast<std::size_t>(product)];
        data->payGold(pack.amount, pack.gold);
        given.push_back({kGoldProp, pack.gold});
        amount = pack.amount;
    } else if (product == kReviveProduct) {
        amount = kReviveAmount;
    } else if (product == kBoosterProduct) {
        for (int type = 0; type < 3; ++type) {
            data->addItem(type, kBoosterCount);
            given.push_back({type, kBoosterCount});
        }
        data->bonusGold(kBoosterBonusGold, kBoosterGoldSource);
        given.push_back({kGoldProp, kBoosterBonusGold});
        amount = kBoosterAmount;
    }
    data->savePaymentAmount(amount);
    if (!given.empty()) showPropInfoUI(given);
}

int PlatformManager::payerClass(double total, int gold) {
    if (total <= 0) return gold > 19999 ? 1 : 0;
    if (total <= 1.99) return 2;
    if (total <= 9.99) return 3;
    return 4;
}
