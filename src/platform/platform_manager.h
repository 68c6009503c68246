#pragma once
// The single native end of the host bridge (adverts, purchases, analytics).
//
// Until the host bridge is wired up, every call is recorded as one line of text,
// "Name(arg, arg, ...)", in call order, so tests can see what the game reported.

#include <string>
#include <vector>

/// What a purchase or reward gave: an item type (0..5) or 6 for gold, and how many.
struct Prop_Info {
    int type = 0;
    int count = 0;
};

class PlatformManager {
  public:
    /// The singleton, created on first use.
    static PlatformManager* GetInstance();
    /// Destroys the singleton (application end).
    static void deleteInstance();

    // Application events and windows (recorded only, until the bridge exists) ----------
    void closeBanner();
    void enterBackground();
    void enterForeground();
    /// Shows the exit dialog on the running scene.
    void ExitGame();

    // Analytics ------------------------------------------------------------------------
    void StatisticsLevelUser(int highestUnlockedLevel);
    void StatisticsBuyItem(int type, int count, double value);
    void StatisticsUseItem(int type, int count, double value);
    /// `source` is not sent to the host.
    void StatisticsBonusItem(int type, int count, double value, int source);
    void StatisticsPayGold(double money, int gold);
    void StatisticsBonusGold(double gold, int source);
    /// Reports the payer class and the payment total.
    void StatisticsPaymentAmount();

    // Recording ------------------------------------------------------------------------
    const std::vector<std::string>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

  private:
    PlatformManager() = default;
    void record(std::string line);

    std::vector<std::string> m_calls;
};
