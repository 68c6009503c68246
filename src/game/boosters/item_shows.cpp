// ItemShows: lava, the gathering, oracle and aim shows, the hand-over to play, and the
// magic-school show, bursts and dims they share.

#include "game/boosters/item_shows.h"

#include "audio/audio_manager.h"
#include "board/bubble.h"
#include "engine/motion/action.h"
#include "engine/rig/rig.h"
#include "engine/rig/rig_library.h"
#include "game/game_ui.h"
#include "game/shooter/guide_line.h"

namespace {
constexpr int kGatherSound = 37;
constexpr int kSchoolSound = 54;
constexpr int kGatherZ = 5;
constexpr float kGatherScale = 1.5f;
constexpr int kSchoolBaseZ = 10;
// One above kSchoolBaseZ, so that the movement chosen by the tag is drawn over the base movement.
constexpr int kSchoolZ = 11;
constexpr int kBurstZ = 10;
constexpr float kCentreBurst = 1.3f;
constexpr float kLauncherBurst = 1.2f;
/// Every tenth queue bubble turns to lava.
constexpr int kLavaEvery = 10;
/// The aim show's point stands this far above the launcher.
constexpr float kAimAbove = 100;
/// The tags of the magic-school show.
constexpr int kOracleShow = 0;
constexpr int kAimShow = 3;
/// The base movement of the magic-school show.
constexpr int kSchoolBase = 1;

constexpr const char* kGatherFile = "Ani2018/qigeqiu/qigeqiu.ExportJson";
constexpr const char* kSchoolFile = "Ani2018/UI_mfys_hong/UI_mfys_hong.ExportJson";
constexpr const char* kBurstFile = "Ani2018/TY_SJ_Effect/TY_SJ_Effect.ExportJson";

/// An effect that removes itself at the first movement event it reports.
ge::Rig* oneShot(const char* file, const char* armature) {
    // The file is loaded before the rig is created, since the armature comes from it. The rig is
    // returned without parent, position or movement: each caller places it, adds it and then plays
    // one movement, whose event triggers the removal.
    ge::RigLibrary::get().load(file);
    ge::Rig* rig = ge::Rig::create(armature);
    rig->setMovementHandler(
        [](ge::Rig* r, ge::MovementEvent, const std::string&) { r->removeFromParent(); });
    return rig;
}
}  // namespace

ItemShows::ItemShows(GameUI* level) : m_level(level) {
    setName(kName);
}

ItemShows* ItemShows::create(GameUI* level) {
    return ge::make<ItemShows>(level);
}

// ---- lava ---------------------------------------------------------------------------

void ItemShows::use_lave() {
    GameUI& ui = *m_level;
    // The counter runs modulo kLavaEvery, and a bubble is changed when it reads 0. Starting at 0
    // picks positions 0, 10, 20; starting at -1 makes the first bubble step it to 0, so positions
    // 1, 11, 21 are picked and the booster in front is spared.
    ui.m_lava_count = ui.m_unlock_shown ? -1 : 0;
    if (!ui.m_pre_lava) return;
    // The loop iterates the live queue, so neither lava call may insert or erase elements of
    // m_shoot_vt.
    for (const ge::Shared<Bubble>& bubble : ui.m_shoot_vt) {
        if (ui.m_lava_count == 0) {
            bubble->Change_to_Lave_shoot(false);
            bubble->Cheng_lave_to_First();
        }
        ui.m_lava_count = (ui.m_lava_count + 1) % kLavaEvery;
    }
    // Resets the counter wherever the pass ended: 25 bubbles counted from 0 would otherwise leave
    // it at 5.
    ui.m_lava_count = -1;
}

// ---- the gathering ------------------------------------------------------------------

void ItemShows::Cohesion_ball() {
    GameUI& ui = *m_level;
    AudioManager::GetInstance()->playSoundByTag(kGatherSound, false);
    ge::Rig* gather = oneShot(kGatherFile, "qigeqiu");
    gather->setScale(kGatherScale);
    // Centred across the screen at a fixed share of its height: a height of 1280 gives y = 420.
    gather->setPosition(ui.m_width * 0.5f, ui.m_height * 0.328125f);
    ui.addChild(gather, kGatherZ);
    gather->playIndex(0, ge::RigLoop::once);
    // The timer runs on this node, not on the rig, because the rig removes itself at its first
    // movement event and would take the chain with it. The next step therefore comes after
    // kGatherTime, however long the animation is.
    runAction(ge::sequence(
        {ge::delay(kGatherTime), ge::callWith([this](ge::Element* n) { End_Cohesion_ball(n); })}));
}

void ItemShows::End_Cohesion_ball(ge::Element* node) {
    (void)node;
    GameUI& ui = *m_level;
    if (ge::Element* slot = ui.shootWidget("Image_ball_0")) slot->removeAllChildren();
    // The halo went with the slot's children: the next refresh draws it again.
    ui.m_halo_type = -1;
    GameUI* level = m_level;
    // Queued as an action on the level instead of called directly. It captures the level pointer,
    // not this node, since the level owns the action.
    ui.runAction(ge::call([level] { level->change_halo(nullptr); }));
    // Touches at most the first three bubbles, and the size test covers a shorter or empty queue.
    // The first two are always shown; the third only with m_pre_three, and otherwise it is hidden
    // at scale 0, so it needs both its scale and its visibility back before it can appear.
    for (std::size_t i = 0; i < ui.m_shoot_vt.size() && i < 3; ++i) {
        Bubble* bubble = ui.m_shoot_vt[i];
        if (i < 2 || ui.m_pre_three) {
            bubble->setVisible(true);
        } else {
            bubble->setScale(0);
            bubble->setVisible(false);
        }
    }
    // The oracle is tested first, so when both items are chosen only its show runs and the aim
    // show is skipped. Each of the three branches leads to End_all_other_item, which the start
    // order needs to reach play.
    if (ui.m_pre_three) {
        Start_Oracle();
    } else if (ui.m_pre_aim) {
        // The colour is taken from the front bubble before the sweep starts drawing the guide
        // line. The empty test is needed because front() on an empty container is undefined.
        if (!ui.m_shoot_vt.empty()) ui.m_shoot_color = ui.m_shoot_vt.front()->m_type;
        Start_aim();
    } else {
        runAction(ge::callWith([this](ge::Element* n) { End_all_other_item(n); }));
    }
}

// ---- the oracle ---------------------------------------------------------------------

void ItemShows::Start_Oracle() {
    GameUI* level = m_level;
    // Wraps a member function in an action, so that the steps below can be listed by name.
    auto self = [this](void (ItemShows::*step)(ge::Element*)) {
        return ge::callWith([this, step](ge::Element* n) { (this->*step)(n); });
    };
    std::vector<ge::Action*> steps{self(&ItemShows::LightIngAll_black),
                                   ge::call([this] { show_magic_shcool_byTag(kOracleShow); }),
                                   ge::delay(kSchoolShowTime), self(&ItemShows::Magic_bomb_effect),
                                   ge::delay(kAfterBurst)};
    // Each swap gets its own duration plus 0.1 s, so that one is over before the next begins. With
    // m_change_time at 0.2, three swaps take 0.9 s and the whole chain 3.0 + 0.5 + 0.9 = 4.4 s.
    // The value is read once, when the chain is built.
    const double swapWait = static_cast<double>(level->m_change_time) + 0.1;
    for (int i = 0; i < kOracleSwaps; ++i) {
        steps.push_back(ge::call([level] { level->Change_ball(nullptr); }));
        steps.push_back(ge::delay(swapWait));
    }
    // End_Oracle only queues the hand-over on this node, and the dim taken by the first step is
    // given back by the last one. Both must stay in the chain, or m_black_count would not return
    // to its earlier value.
    steps.push_back(self(&ItemShows::End_Oracle));
    steps.push_back(self(&ItemShows::LightIngAll_black_off));
    runAction(ge::sequence(steps));
}

void ItemShows::End_Oracle(ge::Element* node) {
    (void)node;
    runAction(ge::callWith([this](ge::Element* n) { End_all_other_item(n); }));
}

// ---- the aim ------------------------------------------------------------------------

void ItemShows::Start_aim() {
    GameUI& ui = *m_level;
    // The sweep starts at the right edge; only x changes afterwards, so the point stays at one
    // height.
    m_aim_pos = {ui.m_width, ui.slotPosition(0).y + kAimAbove};
    auto self = [this](void (ItemShows::*step)(ge::Element*)) {
        return ge::callWith([this, step](ge::Element* n) { (this->*step)(n); });
    };
    // The two repeats take 30 steps of 0.02 s each, 0.6 s per direction, so the chain lasts 3.0 +
    // 0.5 + 1.2 = 4.7 s. As in the oracle, the first and last steps are a matching pair of dim on
    // and dim off.
    runAction(ge::sequence({
        self(&ItemShows::LightIngAll_black),
        ge::call([this] { show_magic_shcool_byTag(kAimShow); }),
        ge::delay(kSchoolShowTime),
        self(&ItemShows::Magic_bomb_effect),
        ge::delay(kAfterBurst),
        ge::repeat(ge::sequence({self(&ItemShows::Draw_aim), ge::delay(kAimStep)}), kAimSteps),
        ge::repeat(ge::sequence({self(&ItemShows::Draw_aim_left), ge::delay(kAimStep)}), kAimSteps),
        self(&ItemShows::End_aim),
        self(&ItemShows::LightIngAll_black_off),
    }));
}

void ItemShows::Draw_aim(ge::Element* node) {
    (void)node;
    GameUI& ui = *m_level;
    // One step is a thirtieth of the width. With a width of 720 that is 24, so 30 calls take the
    // point from 720 to 0. The step count of the repeat and this divisor must stay the same
    // constant.
    m_aim_pos.x -= ui.m_width / kAimSteps;
    // m_touch_pos receives a unit direction from the launcher, not a position, while auxiliaryLine
    // gets the point itself.
    ui.m_touch_pos = (m_aim_pos - ui.launcherPoint()).normalized();
    ui.auxiliaryLine(m_aim_pos);
}

void ItemShows::Draw_aim_left(ge::Element* node) {
    (void)node;
    GameUI& ui = *m_level;
    // The way back: the same step with the opposite sign, so the point ends at the right edge
    // where Start_aim put it.
    m_aim_pos.x += ui.m_width / kAimSteps;
    ui.m_touch_pos = (m_aim_pos - ui.launcherPoint()).normalized();
    ui.auxiliaryLine(m_aim_pos);
}

void ItemShows::End_aim(ge::Element* node) {
    (void)node;
    GameUI& ui = *m_level;
    // The line is deleted and the hold flag cleared before the hand-over is queued, so that play
    // does not begin with the state of the show.
    if (ui.m_guideLine) ui.m_guideLine->delete_line();
    ui.m_touch_hold = false;
    runAction(ge::callWith([this](ge::Element* n) { End_all_other_item(n); }));
}

// ---- the hand-over ------------------------------------------------------------------

void ItemShows::End_all_other_item(ge::Element* node) {
    (void)node;
    // The plain gathering, the oracle and the aim all end here. A start order should pass through
    // it once, since each pass calls startGameBefore.
    GameUI& ui = *m_level;
    ui.trace("End_all_other_item");
    // startGameBefore wakes the three-eyed monsters in view first thing, then play starts.
    ui.startGameBefore();
}

// ---- shared pieces ------------------------------------------------------------------

void ItemShows::show_magic_shcool_byTag(int tag) {
    GameUI& ui = *m_level;
    AudioManager::GetInstance()->playSoundByTag(kSchoolSound, false);
    const ge::Pt2 centre{ui.m_width * 0.5f, ui.m_height * 0.5f};
    // Two rigs are made from the same file: one plays the fixed base movement, the other the
    // movement of the tag above it. Each removes itself on its own event, so neither depends on
    // the other's length.
    ge::Rig* base = oneShot(kSchoolFile, "UI_mfys_hong");
    base->setPosition(centre);
    ui.addChild(base, kSchoolBaseZ);
    base->playIndex(kSchoolBase, ge::RigLoop::once);
    ge::Rig* show = oneShot(kSchoolFile, "UI_mfys_hong");
    show->setPosition(centre);
    ui.addChild(show, kSchoolZ);
    // The tag is used directly as the movement index, so a new tag must be the index of a movement
    // in this armature.
    show->playIndex(tag, ge::RigLoop::once);
}

void ItemShows::MagicBomb_effect(ge::Element* parent, float scale, ge::Pt2 point) {
    // With a null parent no rig is created. The point is in the parent's coordinates, because the
    // rig becomes its child.
    if (!parent) return;
    ge::Rig* burst = oneShot(kBurstFile, "TY_SJ_Effect");
    burst->setScale(scale);
    burst->setPosition(point);
    parent->addChild(burst, kBurstZ);
    burst->playIndex(0, ge::RigLoop::once);
}

void ItemShows::Magic_bomb_effect(ge::Element* node) {
    (void)node;
    MagicBomb_effect(m_level, kLauncherBurst, m_level->launcherPoint());
}

void ItemShows::bomb_effect(ge::Element* node) {
    (void)node;
    MagicBomb_effect(m_level, kCentreBurst, {m_level->m_width * 0.5f, m_level->m_height * 0.5f});
}

void ItemShows::LightIngAll_black(ge::Element* node) {
    (void)node;
    // A count instead of a flag lets shows overlap: two of them take it 0, 1, 2, and the first to
    // end leaves 1, so the dim of the other stays. Every increase needs exactly one
    // LightIngAll_black_off.
    ++m_level->m_black_count;
}

void ItemShows::LightIngAll_black_off(ge::Element* node) {
    (void)node;
    --m_level->m_black_count;
}
