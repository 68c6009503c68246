#pragma once
// Boosters: the three ball boosters in play (rainbow, fire, magic).
//
// A tap on a booster button with stock loads a booster bubble in front of the shooter
// queue; a second tap on the same button takes it back, a tap on another booster's
// button turns the loaded bubble into that booster. Without stock the tap offers the
// day's rewarded video for one booster at a time, otherwise the purchase window. The
// stock is spent only when the booster bubble is shot (one with no stock left costs
// nothing). Booster index = button tag = stock index; the bubble type is index + 6.
//
// The rules act on the level screen that owns this node (its parent) and on its booster
// bar. A video answer that arrives after the level went credits the booster all the
// same, through DataManager alone.

#include <vector>

#include "engine/core/shared.h"
#include "engine/graph/element.h"
#include "engine/input/input.h"

class Bubble;
class GameUI;
class GameBottomUI;

class Boosters : public ge::Element {
  public:
    static constexpr const char* kName = "Boosters";
    static constexpr int kCount = 3;
    /// Gold price of one booster of index 0, 1, 2.
    static constexpr int kPrice[kCount] = {3000, 5000, 5000};
    /// Rewarded-video placement of the in-game booster offer.
    static constexpr int kVideoPlacement = 12;
    /// z-order of the purchase window on the level screen.
    static constexpr int kBuyWindowZ = 152;

    explicit Boosters(GameUI* level);
    static Boosters* create(GameUI* level);

    /// The in-game booster video offer is open: a video is ready and the day's offer is on
    /// a booster (PlatformManager::canInGameItemVideo).
    static bool videoOffered();
    /// Price of booster `index` (0 outside 0..2).
    static int price(int index);

    /// A booster button's touch: ignored while input is off, a shot flies or bubbles are
    /// being added; the release decides (Buy_GameUI_item).
    void Buy_Item(ge::Element* button, ge::TouchPhase phase);
    /// What a tap on booster `index` does (after a purchase: `afterPurchase`).
    void Buy_GameUI_item(int index, bool afterPurchase);
    /// Loads a booster bubble of `type` (6..8) in front of the queue; the count grows.
    void Use_item_ball(int type);
    /// Takes a loaded booster bubble back (nothing when the front is no booster); the
    /// stock is not touched.
    void back_use_item_ball();
    void Item_Buy_action(int index);
    /// The front bubble can be shot: no booster, or one in stock or affordable. False
    /// opens the purchase window.
    bool check_noMoneyUseItem();
    /// The same test without opening anything.
    bool canUseFront() const;
    /// Opens the purchase window (once: not while one is open).
    void show_windows_buy_Gold();
    /// At a shot: a booster bubble with stock spends one; the bar follows.
    void spendShotItem();
    /// The hint on the offered or a random unlocked booster.
    void showShotItemTip();

    /// Booster asked for by the video now playing, -1 when none.
    int videoRequest() const { return m_video_index; }
    /// The answer of the video asked for booster `index`.
    void onVideoResult(int index, int result);

  private:
    GameBottomUI* bar() const;
    void requestVideo(int index);

    GameUI* m_level;
    int m_video_index = -1;
    /// Every booster bubble made here, held for the level's life (a returned one too).
    std::vector<ge::Shared<Bubble>> m_made;
};
