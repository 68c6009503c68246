#pragma once
// UnlockMagicLevelUI: the level-start dialog once the magic school is open. Besides the
// items it offers one magic potion (0 red, 1 yellow, 2 blue): one in stock is chosen at
// random when the dialog opens, a tap on a potion chooses it alone (a second tap clears
// it), and a potion out of stock opens its potion panel instead.

#include <array>

#include "ui/level_start_dialog.h"

class UnlockMagicLevelUI : public LevelStartDialog {
public:
    static constexpr const char* kLayout = "UI/UnlockMagicUI.json";
    static constexpr const char* kNodeName = "UnlockMagicLevelUI";
    static constexpr int kPotions = 3;

    /// The dialog for `level`; the map adds it (tag 1005).
    static UnlockMagicLevelUI* createLevel(int level);

    void onTouchMagicBtn(ge::Widget* sender, ge::TouchPhase phase);
    void onTouchMagicInfoBtn(ge::Widget* sender, ge::TouchPhase phase);
    /// Redraws potion slot `potion`; `rebind` also (re)attaches its handlers and wobble.
    /// Also called by the potion panel after a potion was bought there.
    void updateMagicInfo(int potion, bool rebind);

    bool isMagicChosen(int potion) const {
        return potion >= 0 && potion < kPotions && m_magic[static_cast<std::size_t>(potion)];
    }

protected:
    void initMagicInfos() override;
    int spendMagic() override;
    bool reportsLavaUseBeforePurchase() const override { return true; }

private:
    static int stockOf(int potion);
    ge::Element* slot(int potion) const;

    std::array<bool, kPotions> m_magic{};
};
