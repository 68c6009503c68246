// GameUI: the tutorial of the first levels, shown when play starts (StartGame).
//
// m_show_guide is set by the construction (level 1 until its tutorial was shown once;
// levels 4, 11 and 21 on every start) and by the unlock shows of levels 2, 5 and 8.

#include "board/bubble.h"
#include "board/bubble_codes.h"
#include "game/game_ui.h"
#include "progress/data_manager.h"
#include "progress/ud_manager.h"
#include "ui/lead_layer.h"

namespace {
/// The tutorial of a level, -1 for a level without one.
int leadTypeOf(int level) {
    switch (level) {
        case 1:
            return LEAD_FIRST;
        case 2:
            return LEAD_RAINBOW;
        case 5:
            return LEAD_FIRE;
        case 8:
            return LEAD_MAGIC;
        case 4:
            return LEAD_GHOST;
        case 11:
            return LEAD_SAVE;
        case 21:
            return LEAD_BOSS;
        default:
            return -1;
    }
}
}  // namespace

void GameUI::FBguide() {
    if (!m_show_guide) return;
    m_show_guide = false;
    const int type = leadTypeOf(m_level);
    if (type < 0) return;
    trace("FBguide");
    LeadLayer* lead = LeadLayer::create();
    addChild(lead, LeadLayer::kZ);
    if (type == LEAD_FIRST) {
        // The first shot is red, for the red group beside the hole.
        if (!m_shoot_vt.empty()) m_shoot_vt.front()->change_type(RED);
        DataManager* data = DataManager::getInstance();
        auto batch = UDManager::batch();  // both flags in one write
        data->setFirstLogin(false);
        data->setFirstGuideShown(true);
    }
    lead->setLeadType(static_cast<LeadType>(type));
    if (type == LEAD_SAVE || type == LEAD_GHOST || type == LEAD_BOSS) m_guide_on = true;
}
