#pragma once
// DataManager: everything that outlives a level.
//
// Unlock progress, best scores and stars, hearts and their refill, gold, boosters and
// their locks, the magic school's stock, the daily sign-in, the online reward cycle, the
// daily video offers and a few one-shot flags. Saved values go through UDManager, which
// writes each one through to the store at once. A handful of values (four bit sets and
// the three countdown timers) are kept here in memory and written back at set moments:
// `saveDB`, the map leaving, and teardown.
//
// Times are whole seconds since the epoch from ge::WallClock; calendar questions use the
// local calendar of that clock. Spending and gains are reported to PlatformManager.
// Randomness comes from lrand48.
//
// The definitions are split by topic:
//   data_manager.cpp          lifetime, creation, teardown, saveDB, time, small flags
//   data_manager_levels.cpp   levels, scores and stars, level file rows, start tables
//   data_manager_hearts.cpp   hearts and their refill
//   data_manager_gold.cpp     gold and payments
//   data_manager_items.cpp    boosters, their locks, the magic school stock
//   data_manager_daily.cpp    new day, sign-in, online reward
//   data_manager_offers.cpp   daily video offers and their count-down
//   data_manager_animations.cpp  button and window animations shared by the windows

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "data/csv_parser.h"
#include "platform/platform_manager.h"

namespace ge {
class Element;
}

class DataManager {
  public:
    // -----------------------------------------------------------------------------------
    // Lifetime                                                          (data_manager.cpp)
    // -----------------------------------------------------------------------------------

    /// Creates the instance, replacing (and so saving and destroying) an existing one.
    static DataManager* createInstance();
    /// The instance, created on first use.
    static DataManager* getInstance();
    /// Saves (`saveDB`), then destroys the instance; the destructor stores the in-memory
    /// bit sets, the online reward step and timer and both offer timers. Must run before
    /// UDManager goes (application end deletes DataManager first).
    static void deleteInstance();

    /// Stores both offer timers and flushes the store.
    void saveDB();

    // -----------------------------------------------------------------------------------
    // Time                                                              (data_manager.cpp)
    // -----------------------------------------------------------------------------------

    /// Seconds since the epoch.
    long getCurrentTime() const;
    /// Local calendar breakdown of `t`.
    std::tm localTime(long t) const;
    /// Day of the month of `t` (local).
    int localDay(long t) const;
    /// True when `t` is 0, or when today is a later local calendar day than `t` (a later
    /// year, or the same year and a later day of the year).
    bool canResetTime(long t) const;

    // -----------------------------------------------------------------------------------
    // Levels                                                     (data_manager_levels.cpp)
    // -----------------------------------------------------------------------------------

    /// Highest unlocked level (default 1).
    int getLevelLock();
    void setLevelLock(int level);
    /// After winning the highest unlocked level: one level more, at most 300. Unlocking
    /// past 34 opens the magic school (magic lock off). A saved value at or above 300
    /// stays as it is.
    void levelUnlock();

    int getLevelScore(int level);
    void setLevelScore(int level, int score);
    int getLevelStar(int level);
    void setLevelStar(int level, int stars);
    bool isGetLevelReward(int level);
    void setGetLevelReward(bool taken, int level);
    bool getIsLucky(int index);
    void setIsLucky(int index, bool lucky);

    /// The level the map scrolls to (default 1).
    int getShowMapLevel();
    void setShowMapLevel(int level);
    int getHasShowLevel();
    void setHasShowLevel(int level);

    void setCurrLevel(int level) { m_currLevel = level; }

    /// Name of the file of `level`: "LevelData/Level_%03d.csv".
    static std::string levelFileName(int level);
    /// Loads the rows of the level's file into the level rows (`getm_propslist`). A
    /// missing or unreadable file leaves the rows empty; the level record built from them
    /// is then the defaults with no bubbles.
    void Readm_propslist(int level);
    /// A copy of the level rows loaded last.
    CsvTable getm_propslist() const { return m_propslist; }
    /// Replaces the level rows (tests, tools).
    void setm_propslist(CsvTable rows) { m_propslist = std::move(rows); }

    /// Start-up tables: "LevelMapData.csv" (map button positions, one row per level)
    /// and "env.csv" (kept whole), both read with CsvParser.
    void ReadButtonList();
    void ReadArmatureList();
    const CsvTable& getButtonList() const { return m_buttonList; }
    const CsvTable& getArmatureList() const { return m_armatureList; }

    // -----------------------------------------------------------------------------------
    // Hearts                                                     (data_manager_hearts.cpp)
    // -----------------------------------------------------------------------------------

    /// Hearts (default: the maximum).
    int getLife();
    void setLife(int hearts);
    /// One heart less, never below 0.
    void decLife();
    /// Maximum the refill reaches (default 10).
    int getMaxLife();
    void setMaxLife(int hearts);
    /// Seconds per heart of the refill.
    int getLifeRecoverTime() const { return 1800; }
    /// The refill anchor ("LONG_LONG_EXIT_TIME").
    long getLastLifeTime();
    void setLastTime(long t);
    /// Whether the anchor was ever set.
    bool getIsStart();
    void setStartGame(bool started);

    /// Starting a level: with at least one heart, spends it; the very first time also
    /// sets the anchor to now. False (nothing spent) without a heart.
    bool spendLifeForLevel();
    /// Winning gives the heart back, even above the maximum; reaching the maximum sets
    /// the anchor to now.
    void giveLifeBackOnWin();
    /// One refill step (the map runs it every tick). `runningAnchor` is the caller's copy
    /// of the anchor: it is re-read from the store, and a clock set back before it moves
    /// the anchor to now. Every whole 1800 s since the anchor grants a heart until the
    /// maximum; a grant stores now as the anchor, so partial time is lost. Returns the
    /// seconds until the next heart (1800 + anchor - now), or 0 at the maximum, where
    /// nothing is stored.
    int updateLifeRefill(long& runningAnchor);

    // -----------------------------------------------------------------------------------
    // Gold and payments                                            (data_manager_gold.cpp)
    // -----------------------------------------------------------------------------------

    int getGold();
    void setGold(int gold);
    bool enoughGold(int n);
    /// Spends `n` only when at least `n` is owned; true when it was spent.
    bool useGold(int n);
    void addGold(int n);
    /// Gold bought for `money`; reported as a purchase.
    void payGold(double money, int gold);
    /// Gold earned from `source`; reported as a bonus.
    void bonusGold(int gold, int source);
    /// Gold becomes the integer part of gold + delta (kept within the int range).
    void updateGold(float delta);

    /// Total of all payments (stored natively).
    double getPaymentAmount() const { return m_paymentAmount; }
    /// Adds `amount` to the payment total, stores it and reports the total.
    void savePaymentAmount(double amount);
    /// "payMoney": `updatePayMoney` adds to it.
    int getPayMoney();
    void updatePayMoney(int n);

    // -----------------------------------------------------------------------------------
    // Boosters and the magic school                               (data_manager_items.cpp)
    // -----------------------------------------------------------------------------------

    /// Item types: 0 rainbow, 1 fire ball, 2 magic ball, 3 five extra bubbles, 4 lava,
    /// 5 butterfly elf, 6 revive. Other types have no stock: they read 0 and writes are
    /// ignored. Counts never go below 0 and stop at the int maximum.
    static constexpr int kItemTypes = 7;
    int getItem(int type);
    void saveItem(int type, int count);
    void addItem(int type, int n);
    void buyItem(int type, int n);
    void bonusItem(int type, int n, int source);
    /// Takes `n` (when not 0; never below 0) and reports one use of n, or of 1 when n
    /// is 0.
    void useItem(int type, int n);
    /// Stock of the in-game boosters by bar tag (0..2) with default 1; other tags 0.
    int getItemNumByTag(int tag);
    /// Lock of the in-game boosters by bar tag (0 rainbow, 1 fire, 2 magic); other tags
    /// read as locked.
    bool getItemIsLockByTag(int tag);
    /// Value of one item of `type` for analytics (0 for other types).
    static int itemValue(int type);

    bool isWinLockRain();
    void setWinLockRain(bool locked);
    bool isWinLockFire();
    void setWinLockFire(bool locked);
    bool isWinLockMagic();
    void setWinLockMagic(bool locked);
    bool isLockAdd();
    void setLockAdd(bool locked);
    bool isLockLava();
    void setLockLava(bool locked);
    bool isLockSprite();
    void setLockSprite(bool locked);

    int getRedNum();
    void setRedNum(int n);
    int getYellowNum();
    void setYellowNum(int n);
    int getBlueNum();
    void setBlueNum(int n);
    int getMagic1();
    void setMagic1(int n);
    int getMagic2();
    void setMagic2(int n);
    int getMagic3();
    void setMagic3(int n);
    /// Takes `n` of potion 0, 1 or 2 (never below 0); other potions are ignored.
    void useMagic(int which, int n);
    int getItemMagic();
    void setItemMagic(int potion);
    int getMagicState();
    void setMagicState(int state);
    long getStartMagic();
    void setStartMagic(long t);
    bool isLockMagic();
    void setLockMagic(bool locked);
    bool isShowMagic();
    void setShowMagic(bool shown);

    // -----------------------------------------------------------------------------------
    // New day, sign-in and online reward                          (data_manager_daily.cpp)
    // -----------------------------------------------------------------------------------

    /// The map's new-day rule, run when the map is built. First run: sign-in day 1,
    /// state 1. On a later calendar day: the sign-in day moves on when yesterday's reward
    /// was taken (after day 7, or with a clock set back, the day bits clear and day 1
    /// comes), the online reward restarts at step 1 with 300 s and its popup marks clear,
    /// the free gift and the limit type are reset. Cleared bit sets are saved at once.
    void checkNewDay();

    /// Sign-in day 1..7 (default 1).
    int getDailyDay();
    void setDailyDay(int day);
    /// Bit `day` of the sign-in bit set (in memory).
    bool getDailyRewardFlag(int day) const;
    void setDailyRewardFlag(int day);
    void clearDailyRewardFlag(int day);
    /// Clears every day bit.
    void clearDailyFlag();
    /// Loads / saves the sign-in bit set.
    int getDailyReward();
    void setDailyReward();
    /// Today's reward is still open.
    bool isCanDailyReward();
    long getDailyRewardTime();
    void setDailyRewardTime(long t);
    /// 1 today's reward open, 2 taken.
    int GetRailyRewardState();
    void SetRailyRewardState(int state);
    bool isStartDaily();
    void setStartDaily(bool on);
    bool getIsShowWard();
    void setIsShowWard(bool shown);
    /// Takes the reward of `day`: state 2, the day's bit set and saved, now stored as the
    /// reward time, and the day's reward granted at once (bonusItem, source 1), so that a
    /// killed process loses nothing; the dialog grants only a doubled copy. Returns what
    /// was granted (empty for a day outside 1..7 or one already taken).
    std::vector<Prop_Info> takeDailyReward(int day);
    /// Reward list of sign-in day 1..7 (empty otherwise).
    static std::vector<Prop_Info> dailyRewardOf(int day);

    /// Online reward step: -1 before the first run, 1..4 running, 5 all taken.
    int GetRewardItem();
    void SetRewardItem(int step);
    float GetRewardItemTime();
    void setRewardItemTime(float seconds);
    /// The running countdown (in memory).
    float getItemTime() const { return m_itemTime; }
    void setItemTime(float seconds) { m_itemTime = seconds; }
    /// The countdown as saved.
    float GetOnlineTime();
    void setOnlineTime(float seconds);
    /// Loads / saves the online popup bit set.
    int getOnLine();
    void setOnLine();
    bool getOnLineFlag(int bit) const;
    void setOnLineFlag(int bit);
    void clearOnLineFlag(int bit);
    /// Countdown of reward step 1..4 (300, 1200, 2700, 3600 s); 0 otherwise.
    static float onlineStepTime(int step);
    /// First run: step -1 becomes step 1 with 300 s.
    void startOnlineReward();
    /// When the countdown has run out for step 1..4, its popup was not shown yet and no
    /// result popup is open: marks the popup shown (timer 0, bit step + 1) and returns
    /// true: the caller opens the online reward dialog.
    bool checkOnlinePopup();
    /// Takes the reward of the current step 1..4 once its countdown has run out: the next
    /// step with its countdown (after step 4: step 5 with 5400 s), then saves the show,
    /// sign-in and online bit sets. Returns the step taken, or -1 when there was none or
    /// it is not due yet.
    int takeOnlineReward();

    // -----------------------------------------------------------------------------------
    // Video offers                                                (data_manager_offers.cpp)
    // -----------------------------------------------------------------------------------
    //
    // Offer index: an item type (pre-game 3..5, in-game 0..2), -1 no offer, -2 used until
    // the next day's draw, -3 expired.

    int GetPreGameItemIndex();
    void SetPreGameItemIndex(int index);
    float GetPreGameItemTime();
    void SetPreGameItemTime(float seconds);
    long GetPreGameDaily();
    void SetPreGameDaily(long t);
    int GetInGameItemIndex();
    void SetInGameItemIndex(int index);
    float GetInGameItemTime();
    void SetInGameItemTime(float seconds);
    long GetInGameDaily();
    void SetInGameDaily(long t);
    float getMPreGameItemTime() const { return m_preGameItemTime; }
    void setMPreGameItemTime(float seconds) { m_preGameItemTime = seconds; }
    float getMInGameItemTime() const { return m_inGameItemTime; }
    void setMInGameItemTime(float seconds) { m_inGameItemTime = seconds; }

    bool canCountDownPreGameItem();
    bool canCountDownInGameItem();
    /// Runs both offer timers down by `dt`; a timer that reaches 0 ends its offer
    /// (timer -1, index -3, stored).
    void countDown(float dt);
    /// A uniform pick among the unlocked types of the group whose stock is below 1, or -1.
    int randomPreGameItemIndex();
    int randomInGameItemIndex();
    /// The current offer when there is one, else a pick among the unlocked types of the
    /// group whatever their stock, or -1.
    int randomTipPreGameItemIndex();
    int randomTipInGameItemIndex();
    /// A fresh in-game offer: 3600 s, stamped now.
    void ResetInGameItemVideo();
    /// Once per process: a fresh offer of each group on a new calendar day.
    void UpdateDaliyTime();

    // -----------------------------------------------------------------------------------
    // Flags and hand-over values                                         (data_manager.cpp)
    // -----------------------------------------------------------------------------------

    bool getVoiceFlag();
    void setVoiceFlag(bool on);
    bool getEffectFlag();
    void setEffectFlag(bool on);
    /// The colour-blind aid (a symbol on every colour, board/colour_symbols.h), stored
    /// under "isColourBlind", off by default. Setting it also switches the symbols.
    bool getColourSymbols();
    void setColourSymbols(bool on);

    /// Lock and show bit sets (in memory; getFlag/getShowFlag load, setFlag/setShowFlag
    /// save).
    int getFlag();
    void setFlag();
    bool getLockFlag(int bit) const;
    void setLockFlag(int bit);
    void clearLockFlag(int bit);
    int getShowFlag();
    void setShowFlag();
    bool getLockShowFlag(int bit) const;
    void setLockShowFlag(int bit);
    void clearLockShowFlag(int bit);

    long getLockTime();
    void starLockTime(long t);
    long getLimitTime();
    void setLimitTime(long t);
    int GetLimitState();
    void SetLimitState(int state);
    long getTaksTime();
    void setTaksTime(long t);
    int GetTaksState();
    void SetTaksState(int state);
    int GetTaksNum();
    void SetTaksNum(int n);
    bool isExitTaks();
    void setExitTaks(bool on);
    bool isExitLimit();
    void setExitLimit(bool on);
    int getLimiteType();
    void setLimiteType(int type);
    bool getOneStart();
    bool isFirstLogin();
    void setFirstLogin(bool first);
    /// The level-1 tutorial was shown (key "isFirstGuideShown", default false). Saves
    /// that spent the first-login flag before the tutorial existed lack it, so level 1
    /// still shows them the tutorial once.
    bool isFirstGuideShown();
    void setFirstGuideShown(bool shown);
    bool getIsShowWeixin();
    void setIsShowWeixin(bool shown);
    bool isLaud();
    void setLaud(bool rated);
    bool isShare();
    void setShare(bool shared);

    /// Free gift: shown flag (stored) and the play-time counter of this process.
    bool getShowFree() const { return m_showFree; }
    void setShowFree(bool shown);
    float getFreeTime() const { return m_freeTime; }
    void setFreeTime(float seconds) { m_freeTime = seconds; }

    void addLimitPackge() { ++m_limitPackge; }
    int getLimitPackge() const { return m_limitPackge; }

    /// A popup that must not be interrupted is open. Windows may overlap, so this is a
    /// count of open windows: true while above 0.
    void setShow_Win(bool shown);
    bool getShow_Win() const { return m_showWinCount > 0; }

    void setStartAction(bool on) { m_startAction = on; }
    bool getStartAction() const { return m_startAction; }
    void setShowStart(bool on) { m_showStart = on; }
    bool getShowStart() const { return m_showStart; }
    void setWinWond(int how) { m_winWond = how; }
    int getWinWond() const { return m_winWond; }
    void setLinemove(int rows) { m_linemove = rows; }
    int getLinemove() const { return m_linemove; }
    void setbubbleposPY(int py) { m_bubbleposPY = py; }
    int getbubbleposPY() const { return m_bubbleposPY; }
    void setInGame(bool on) { m_inGame = on; }
    bool isInGame() const { return m_inGame; }
    void setDataLoaded(bool loaded) { m_dataLoaded = loaded; }
    bool isDataLoaded() const { return m_dataLoaded; }

    /// The arguments of the last level-screen start: level, magic choice (0 none, 1..3)
    /// and the three pre-level item flags.
    void setGameStart(int level, int itemChoice, bool addTen, bool lava, bool butterfly);
    int getStartLevel() const { return m_startLevel; }
    int getStartItemChoice() const { return m_startItemChoice; }
    bool getStartAddTen() const { return m_startAddTen; }
    bool getStartLava() const { return m_startLava; }
    bool getStartButterfly() const { return m_startButterfly; }

    // -----------------------------------------------------------------------------------
    // The magic school's brewing and the hearts window          (data_manager_school.cpp)
    // -----------------------------------------------------------------------------------
    //
    // Checked operations for the windows: each changes the store only when every test
    // passes, and says what it did.

    /// Potions: 0 red, 1 yellow, 2 blue.
    static constexpr int kPotions = 3;
    /// Bubbles of its colour per brew (80, 160, 200), brewing seconds (1800, 3600,
    /// 5400) and the gold price to finish a brew at once (2000, 3000, 4000); 0 for other
    /// potions.
    static int potionNeed(int potion);
    static int potionBrewSeconds(int potion);
    static int potionPrice(int potion);
    /// Potions in stock (getMagic1..3) and the bubbles collected for it (red, yellow,
    /// blue); 0 for other potions.
    int getPotionStock(int potion);
    int getPotionBubbles(int potion);
    /// A level's caught red, yellow and blue bubbles reach the school's counters (locked
    /// or not); negative counts are refused.
    void creditSchoolBubbles(int red, int yellow, int blue);

    /// A brew is running (state 1).
    bool isBrewing();
    /// Start time + the brewing time of the potion brewed.
    long brewEndTime();
    /// Seconds until the running brew ends, within 0..its brewing time (0 when none).
    long brewSecondsLeft();
    /// The completion check: a running brew whose time is up gives its potion one more
    /// in stock and is finished (state 2); true when it credited one. A brew without a
    /// start time is forgotten (state 0). A clock set back before the start moves the
    /// start to now.
    bool checkBrew();
    enum class BrewStart { started, inStock, busy, tooFewBubbles, badPotion };
    /// Starts brewing `potion` when none of it is in stock, nothing brews and enough
    /// bubbles are collected: the bubbles are spent and the clock starts now.
    BrewStart startBrew(int potion);
    enum class Hurry { done, notBrewing, notEnoughGold };
    /// Finishes the running brew at once for its price in gold. The completion check
    /// runs first, so a brew already over is credited and costs nothing.
    Hurry hurryBrew();

    /// The hearts window's offers by button tag: 0 (500 gold, 1 heart), 1 (2500, 5),
    /// 2 (5000, 10), 3 (the video heart: 0 gold, 1). False for other tags.
    static bool heartOffer(int offer, int& cost, int& hearts);
    enum class HeartBuy { bought, notEnoughGold, noSuchOffer };
    /// Spends the offer's gold and adds its hearts (not capped by the maximum).
    HeartBuy buyHearts(int offer);

    // -----------------------------------------------------------------------------------
    // Button and window animations                          (data_manager_animations.cpp)
    // -----------------------------------------------------------------------------------

    static void BtnOn_Ani0(ge::Element* node, float s);
    static void BtnOn_Ani1(ge::Element* node, float s);
    static void BtnOff_Ani0(ge::Element* node, float s);
    static void customAnimationPlay4(ge::Element* layer, ge::Element* node);
    static void customAnimationLayer(ge::Element* node);

    // -----------------------------------------------------------------------------------
    // Values read by the board code
    // -----------------------------------------------------------------------------------

    /// The level last chosen.
    int m_currLevel = 0;
    /// Mode and colour count of the level in play (set by Algorithm::GetGameData).
    int m_mode = 0;
    int m_colorNum = 1;

    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

  private:
    DataManager();
    ~DataManager();

    static bool bitOf(int set, int bit);
    static void setBit(int& set, int bit);
    static void clearBit(int& set, int bit);
    int pickOffer(const int* types, bool needEmpty);
    static bool itemAmountOk(const char* what, int type, int n);
    void addPotionStock(int potion, int n);

    int m_unlockLevel = 1;
    int m_lockFlag = 0;
    int m_showFlag = 0;
    int m_onlineFlag = 0;
    int m_dailyFlag = 0;
    float m_itemTime = 0.0f;
    float m_preGameItemTime = -1.0f;
    float m_inGameItemTime = -1.0f;
    int m_preGameItemIndex = -1;  // the stored offer indices, kept in memory (countDown)
    int m_inGameItemIndex = -1;
    double m_paymentAmount = 0.0;
    float m_freeTime = 0.0f;
    bool m_showFree = false;
    bool m_startMagicLock = true;
    int m_limitPackge = 0;
    bool m_inGame = false;
    int m_showWinCount = 0;
    bool m_dataLoaded = false;
    bool m_startAction = false;
    bool m_showStart = false;
    int m_winWond = 0;
    int m_linemove = 0;
    int m_bubbleposPY = 1;
    int m_startLevel = 0;
    int m_startItemChoice = 0;
    bool m_startAddTen = false;
    bool m_startLava = false;
    bool m_startButterfly = false;
    CsvTable m_buttonList;
    CsvTable m_armatureList;
    CsvTable m_propslist;
};
