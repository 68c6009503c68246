// Board rules: clearing one row (lightning and magic), and the cells beside the anchors.
//
// A row clear pops the row's bubbles where they are (items drop instead); a boss cell in
// the row gets its life back first, so that it is dropped to its boss rules like an item.

#include "board/algorithm.h"
#include "board/bubble.h"
#include "game/game_ui.h"

void GameUI::clearOneFloor(int row, bool magic) {
    if (magic) {
        Magic_effect(row);
    } else {
        Lighting_effect(row);
    }
    BubbleList inRow;
    for (auto& [cell, bubble] : m_bubble_map) {
        if (cell.second != row || bubble->m_type == HUB) continue;
        inRow.push_back(bubble);
        if (bubble->m_type == BOSS) {
            bubble->m_life = 1;
        } else {
            bubble->Clear_all_effect();
            queueErase(bubble);
        }
    }
    for (const ge::Shared<Bubble>& b : inRow) {
        if (m_levelData.mode == MODE_CLASSIC && row == 0) sendRoofStar(*b);
        if (Algorithm::Check_is_item(b->m_type)) {
            if (b->m_life > 0) {
                b->m_life = 0;
                dropBall(b);
            }
            continue;
        }
        b->m_die_delay = 1.4f;
        const ge::Pt2 at = boardToLayer(*b);
        b->Deley_die();
        b->m_life = 0;
        show_add_score(0, at, (m_comb_num + 1) * 5, 5.2f * m_pop_interval, false);
    }
    End_shoot_check();
    if (!m_target_done && !m_batBall_vt.empty()) {
        check_Drops();
        sendBats();
    }
    check_target();
    check_poplayer();
    update_shoot_color(true);
}

bool GameUI::m_check_besideTarget(ge::Pt2 point) {
    for (const ge::Shared<Bubble>& anchor : m_top_vt) {
        for (const ge::Pt2& cell : Algorithm::GetRoundPosVt(anchor->get_m_pos()))
            if (cell.x == point.x && cell.y == point.y) return true;
    }
    return false;
}
