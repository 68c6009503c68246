/*
 * Keeps the potion row of the level-start dialog: which potion is chosen, how its slots look and
 * what a tap does. The choice lives in m_magic, with at most one flag set. initMagicInfos fills it
 * from the stock, onTouchMagicBtn changes it, updateMagicInfo draws it, and spendMagic uses up the
 * chosen potion. The slots must be bound once with rebind true before a tap reaches a handler.
 */
#include "ui/unlock_magic_level_ui.h"

#include <cstdlib>
#include <vector>

#include "engine/ui/check_box.h"
#include "progress/data_manager.h"
#include "ui/school/magic_explain.h"
#include "ui/ui_support.h"

UnlockMagicLevelUI* UnlockMagicLevelUI::createLevel(int level) {
    auto* dialog = ge::make<UnlockMagicLevelUI>();
    if (!dialog->build(level, kNodeName, kLayout)) return nullptr;
    return dialog;
}

int UnlockMagicLevelUI::stockOf(int potion) {
    DataManager* data = DataManager::getInstance();
    switch (potion) {
        case 0: return data->getMagic1();
        case 1: return data->getMagic2();
        case 2: return data->getMagic3();
        default: return 0;
    }
}

ge::Element* UnlockMagicLevelUI::slot(int potion) const {
    ge::Element* panel = find("MagicPanel");
    return panel ? panel->childByName("magic_" + std::to_string(potion)) : nullptr;
}

void UnlockMagicLevelUI::initMagicInfos() {
    // Cleared first, so with the magic locked nothing is chosen; the slots are still drawn below.
    m_magic.fill(false);
    if (!DataManager::getInstance()->isLockMagic()) {
        std::vector<int> inStock;
        for (int k = 0; k < kPotions; ++k) {
            if (stockOf(k) >= 1) inStock.push_back(k);
        }
        int chosen = -1;
        if (inStock.size() == 1) {
            chosen = inStock[0];
        } else if (inStock.size() == 2) {
            chosen = lrand48() % 2 == 0 ? inStock[0] : inStock[1];
        } else if (inStock.size() == 3) {
            // With three in stock the list is 0, 1, 2, so the random number is itself the potion
            // index.
            chosen = static_cast<int>(lrand48() % 3);
        }
        if (chosen >= 0) m_magic[static_cast<std::size_t>(chosen)] = true;
    }
    for (int k = 0; k < kPotions; ++k) updateMagicInfo(k, true);
}

void UnlockMagicLevelUI::updateMagicInfo(int potion, bool rebind) {
    if (potion < 0 || potion >= kPotions) return;
    ge::Element* s = slot(potion);
    if (!s) return;
    auto info = [this](ge::Widget* w, ge::TouchPhase p) { onTouchMagicInfoBtn(w, p); };
    if (ge::Element* help = s->childByName("helpBtn")) {
        help->setTag(potion);
        bindWidget(help, info);
    }
    auto* check = dynamic_cast<ge::CheckBox*>(s->childByName("check"));
    if (check) check->setTouchEnabled(false);  // the slot takes the tap
    auto* icon = dynamic_cast<ge::Widget*>(s->childByName("Icon"));
    if (stockOf(potion) >= 1) {
        if (check) {
            check->setVisible(true);
            check->setSelected(m_magic[static_cast<std::size_t>(potion)]);
        }
        if (icon) icon->setBright(true);
        // A change of choice redraws with rebind false, which leaves handlers and wobble alone. A
        // slot whose stock rises from 0 needs rebind true, or its tap still opens the explanation.
        if (rebind) {
            DataManager::customAnimationPlay4(this, s);
            s->setTag(potion);
            bindWidget(s, [this](ge::Widget* w, ge::TouchPhase p) { onTouchMagicBtn(w, p); });
        }
    } else {
        if (icon) icon->setBright(false);
        if (check) check->setVisible(false);
        if (rebind) {
            DataManager::customAnimationPlay4(this, s);
            s->setTag(potion);
            bindWidget(s, info);
        }
    }
}

void UnlockMagicLevelUI::onTouchMagicBtn(ge::Widget* sender, ge::TouchPhase phase) {
    handleButton(this, sender, phase, [this](ge::Widget* w) {
        const int k = w->tag();
        if (k < 0 || k >= kPotions) return;
        // Read before the fill wipes it. With potion 1 chosen, a tap on 1 leaves none and a tap on
        // 2 leaves 2 alone.
        const bool on = !m_magic[static_cast<std::size_t>(k)];
        m_magic.fill(false);
        m_magic[static_cast<std::size_t>(k)] = on;
        for (int i = 0; i < kPotions; ++i) updateMagicInfo(i, false);
    });
}

void UnlockMagicLevelUI::onTouchMagicInfoBtn(ge::Widget* sender, ge::TouchPhase phase) {
    handleButton(
        this, sender, phase,
        [this](ge::Widget* w) {
            int k = w->tag();
            if (k < 0 || k >= kPotions) return;
            DataManager* data = DataManager::getInstance();
            // In magic state 1 an empty slot shows the potion from getItemMagic() instead of the
            // one tapped.
            if (stockOf(k) < 1 && data->getMagicState() == 1) k = data->getItemMagic();
            if (ge::Element* host = parent())
                host->addChild(MagicExplain::CreateExplain(k), ui::zAbove(this, 0));
        },
        true);
}

// Uses one of the chosen potion and returns its index plus one, so 0 is left to mean that none was
// chosen.
int UnlockMagicLevelUI::spendMagic() {
    int choice = 0;
    for (int i = 0; i < kPotions; ++i) {
        if (!m_magic[static_cast<std::size_t>(i)]) continue;
        DataManager::getInstance()->useMagic(i, 1);
        choice = i + 1;
    }
    return choice;
}
