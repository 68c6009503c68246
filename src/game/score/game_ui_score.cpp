// GameUI: the score, the floating score labels, the combo counter and its banners.
//
// Every point goes through addScore. A floating label only shows where points came from:
// they count the moment the label is made. The combo grows once per shot (m_comb_lock
// keeps a second count out until the next landing) and its banners are shown one at a
// time from m_comb_tag_vt, checked every frame by limit_comb.

#include <climits>
#include <cmath>
#include <cstdio>

#include "audio/audio_manager.h"
#include "board/ball_data.h"
#include "engine/motion/action.h"
#include "engine/rig/rig.h"
#include "engine/rig/rig_library.h"
#include "game/game_ui.h"
#include "game/modes/boss_mode.h"
#include "game/score/game_top_ui.h"

namespace {
/// Above this many points a label is drawn larger.
constexpr int kBigLabelPoints = 55;
constexpr float kBigLabelScale = 0.6f;
constexpr float kLabelScale = 0.5f;
/// Combo counts above this draw labels from the gold pool.
constexpr int kGoldLabelCombo = 3;
constexpr int kLabelZ = 20;
/// Label flight speed to the score, pixels per second, after a 0.3 s pause.
constexpr float kLabelSpeed = 1000;
constexpr float kLabelPause = 0.3f;

/// The combo count that starts the hot phase, and the count above which a miss ends it.
constexpr int kHotCombo = 6;
constexpr int kHotEndsAbove = 4;
constexpr int kTopBanner = 4;


struct Banner {
    const char* file;
    const char* armature;
    int z;
    int sound;    ///< -1: none
    int display;  ///< display of bone "Layer4", -1: the armature has no such switch
};

constexpr Banner kBanners[] = {
    {"Ani2018/shuangbeifenshu_tishiyu/shuangbeifenshu_tishiyu.ExportJson",
     "shuangbeifenshu_tishiyu", 24, -1, -1},
    {"Ani2018/tishiyu/tishiyu.ExportJson", "tishiyu", 23, 60, 0},
    {"Ani2018/tishiyu/tishiyu.ExportJson", "tishiyu", 23, 61, 1},
    {"Ani2018/tishiyu/tishiyu.ExportJson", "tishiyu", 23, 63, 2},
    {"Ani2018/tishiyu/tishiyu.ExportJson", "tishiyu", 23, 62, 3},
};
constexpr int kBannerCount = static_cast<int>(sizeof kBanners / sizeof kBanners[0]);
}  // namespace

// ---- score --------------------------------------------------------------------------

void GameUI::addScore(int points) {
    if (points <= 0) return;
    m_score = points > INT_MAX - m_score ? INT_MAX : m_score + points;
    GameTopUI* bar = topBar();
    if (!bar) return;
    bar->setScore(m_score);
    if (ge::Element* label = bar->scoreLabel(); label && !m_is_shake) {
        m_is_shake = true;
        const float base = bar->m_score_scale;
        label->runAction(ge::sequence({ge::scaleTo(0.1, 1.2f, 1.2f * base), ge::scaleTo(0.1, 1.0f, base),
                                       ge::call([this] { m_is_shake = false; })}));
    }
    bar->updataStarBar(this);
}

void GameUI::show_add_score(int kind, ge::Pt2 position, int points, float delay, bool flag) {
    (void)kind;
    (void)flag;
    const float s = points > kBigLabelPoints ? kBigLabelScale : kLabelScale;
    ge::FontLabel* label = freePoolLabel(m_comb_num > kGoldLabelCombo ? 2 : 1);
    if (label) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", points);
        addChild(label, kLabelZ);
        label->setText(text);
        label->setScale(s);
        label->setOpacity(255);
        // Offset by the label's own size, so that the anchor (0.5, 0) puts its middle at
        // the corner of the cell.
        const float d = m_visibleSize.w / 22.0f;
        const ge::Extent size = label->size();
        label->setPosition(position.x + d - size.w / 2, position.y - d + size.h / 2);
        scoreAni(delay, label);
    }
    addScore(points);
}

void GameUI::scoreAni(float delay, ge::Element* label) {
    if (!label) return;
    label->setVisible(false);
    ge::Pt2 target = label->position();
    if (GameTopUI* bar = topBar()) {
        const ge::Pt2 world = bar->getScorePosition();
        target = label->parent() ? label->parent()->toLocal(world) : world;
    }
    const float dx = target.x - label->x();
    const float dy = target.y - label->y();
    const double flight = std::sqrt(dx * dx + dy * dy) / kLabelSpeed;
    label->runAction(ge::sequence({ge::delay(delay > 0 ? delay : 0), ge::show(), ge::delay(kLabelPause),
                                   ge::moveTo(flight, target), ge::removeSelf()}));
}

// ---- combo --------------------------------------------------------------------------

void GameUI::comb() {
    if (m_comb_lock) return;
    const int n = ++m_comb_num;
    if (n >= 2 && n < kHotCombo) {
        m_comb_tag_vt.push_back(n - 1);
    } else if (n == kHotCombo) {
        pat_shake(true);  // also queues the double-score banner
    } else if (n > kHotCombo) {
        m_comb_tag_vt.push_back(kTopBanner);
    }
    m_comb_lock = true;
}

void GameUI::comb_false() {
    m_bossMode->comb_false();  // the elves taunt after a boss was struck
    if (m_comb_num > kHotEndsAbove) pat_shake(false);
    batsComboBroken();
    m_comb_num = 0;
}

void GameUI::limit_comb() {
    if (m_target_done) {
        m_comb_tag_vt.clear();
        return;
    }
    if (m_comb_tag_vt.empty() || !m_comb_free) return;
    m_comb_free = false;
    const int tag = m_comb_tag_vt.front();
    m_comb_tag_vt.erase(m_comb_tag_vt.begin());
    show_comb_by_tag(tag);
}

void GameUI::show_comb_by_tag(int tag) {
    if (tag < 0 || tag >= kBannerCount) {
        m_comb_free = true;
        return;
    }
    const Banner& banner = kBanners[tag];
    if (banner.sound >= 0) AudioManager::GetInstance()->playSoundByTag(banner.sound);
    ge::RigLibrary::get().load(banner.file);
    ge::Rig* rig = ge::Rig::create(banner.armature);
    rig->setPosition(m_width * 0.5f, m_height * 0.5f);
    rig->setScale(1);
    rig->setTag(tag);
    addChild(rig, banner.z);
    // The banner is this layer's child: its end only comes while the layer lives.
    rig->setMovementHandler([this](ge::Rig* self, ge::MovementEvent kind, const std::string&) {
        if (kind != ge::MovementEvent::complete) return;
        m_comb_free = true;
        self->removeFromParent();
    });
    rig->playIndex(0, ge::RigLoop::once);
    if (banner.display >= 0) {
        if (ge::RigBone* bone = rig->bone("Layer4")) bone->setDisplayIndex(banner.display);
    }
}
