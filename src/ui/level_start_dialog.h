#pragma once
// LevelStartDialog: what the two level-start dialogs share (LockMagicLevelUI without the
// potion panel, UnlockMagicLevelUI with it).
//
// The dialog shows the level number and its stars and offers three pre-level items
// (slot 0 five extra bubbles = item 3, 1 lava = 4, 2 butterfly elf = 5). An item in stock
// is simply ticked; one out of stock is bought on the spot for 2000 gold, and that gold
// comes back when the item is unticked again or the dialog is closed. Starting spends a
// heart, the ticked items (buying first what was paid for here) and the chosen potion,
// then closes the dialog and asks the map to load the level.
//
// The start button waits for the level's rows, read 0.5 s after the dialog opens; like
// every window button it also waits for "outAni" to end.

#include <array>
#include <string>

#include "app/popup_window.h"
#include "engine/rig/rig.h"

class LevelStartDialog : public PopupWindow {
public:
    static constexpr int kTag = 1005;
    static constexpr int kSlots = 3;
    static constexpr int kPrice = 2000;
    static constexpr float kDataDelay = 0.5f;
    static constexpr float kSlotInterval = 0.1f;
    static constexpr const char* kSlotKey = "LevelStart.slots";

    // ---- button handlers --------------------------------------------------------------
    void onTouchStartBtn(ge::Widget* sender, ge::TouchPhase phase);
    void onTouchExitBtn(ge::Widget* sender, ge::TouchPhase phase);
    void onTouchVideoBtn(ge::Widget* sender, ge::TouchPhase phase);
    void onTouchPropBtn(ge::Widget* sender, ge::TouchPhase phase);

    /// Redraws the item slots and the video badge (every 0.1 s).
    void updatePreGameItemInfo(float dt);
    /// Shows the hint over the slot of item `type` (3..5) for 5 s; other types do nothing.
    void tipItem(int type);
    void tipEnd(float dt);
    /// "VideoBtn" is bright while a video can be shown.
    void updateVideo();
    /// The answer of the item video asked for `type` (3..5): 2 earns that item.
    void onPreGameVideoResult(int result, int type);

    void onOutCallback() override;
    void onIn() override;
    void onInCallback() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    /// The back key leaves as "ExitBtn" does (the gold of items bought here comes back).
    bool onBackKey() override;

    // ---- state ------------------------------------------------------------------------
    int level() const { return m_level; }
    bool isDataRead() const { return m_dataRead; }
    int chosenLevel() const { return m_chosenLevel; }
    int chosenMagic() const { return m_chosenMagic; }
    bool isLocked(int k) const { return slotOk(k) && m_locked[static_cast<std::size_t>(k)]; }
    bool isInStock(int k) const { return slotOk(k) && m_inStock[static_cast<std::size_t>(k)]; }
    bool isTicked(int k) const { return slotOk(k) && m_ticked[static_cast<std::size_t>(k)]; }
    bool isToggled(int k) const { return slotOk(k) && m_toggled[static_cast<std::size_t>(k)]; }
    /// The slot was paid with gold in this dialog (its price comes back on untick or exit).
    bool isPaid(int k) const { return slotOk(k) && m_paid[static_cast<std::size_t>(k)]; }
    int count(int k) const { return slotOk(k) ? m_count[static_cast<std::size_t>(k)] : 0; }
    /// The item slot's button "unlockProp_<k>" (null when the layout lacks it).
    ge::Widget* slotButton(int k) const;

protected:
    LevelStartDialog() = default;
    /// Algorithm of creation shared by both dialogs.
    bool build(int level, const char* nodeName, const char* layoutFile);

    /// The potion panel (UnlockMagicLevelUI); nothing here.
    virtual void initMagicInfos() {}
    /// Spends the chosen potions and returns itemChoice (0 none, 1..3).
    virtual int spendMagic() { return 0; }
    /// The potion dialog reports an extra lava use before buying a lava item.
    virtual bool reportsLavaUseBeforePurchase() const { return false; }

    static bool slotOk(int k) { return k >= 0 && k < kSlots; }
    /// Attaches `handler` to a widget (null is skipped) and switches its touch on.
    static void bindWidget(ge::Element* e, ge::Widget::TouchCallback handler);

private:
    void init_data();
    void propAction(int k);
    void start();
    void leave();
    void showSlotPanels(int k, bool select, bool num, bool buy);

    int m_level = 0;
    bool m_dataRead = false;
    int m_chosenLevel = 0;
    int m_chosenMagic = 0;
    std::array<bool, kSlots> m_locked{};
    std::array<bool, kSlots> m_inStock{};
    std::array<bool, kSlots> m_ticked{};
    std::array<bool, kSlots> m_toggled{};
    std::array<bool, kSlots> m_paid{};
    std::array<int, kSlots> m_price{};
    std::array<int, kSlots> m_count{};
    bool m_showWinHeld = false;

    ge::Element* m_startBtn = nullptr;
    ge::Element* m_videoBtn = nullptr;
    ge::Element* m_videoPanel = nullptr;
    ge::Element* m_videoTimer = nullptr;
    std::array<ge::Element*, kSlots> m_slotBtn{};
    std::array<ge::Element*, kSlots> m_slotLock{};
    ge::Shared<ge::Rig> m_hint;
};
