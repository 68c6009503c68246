// Bubble: falling and deaths. Every death animation plays in the bubble's parent at the
// bubble's place and removes itself when its movement ends; the bubble leaves its parent
// at once, or at the end of its own timed chain. Each chain keeps a reference to the
// bubble while it runs, so no list has to outlive it.

#include <climits>

#include "audio/audio_manager.h"
#include "board/bubble.h"
#include "board/bubble_host.h"
#include "engine/motion/action.h"
#include "engine/rig/rig.h"
#include "engine/rig/rig_library.h"

namespace {

// deathRig loads one of these files and then creates a rig by armature name, so the path and the
// name passed next to it must belong together.
constexpr const char* kRainbowDeathFile = "Ani2018/CHQ_Effect/CHQ_Effect.ExportJson";
constexpr const char* kFireDeathFile = "Ani2018/huoyanqiu_baozha_/huoyanqiu_baozha_.ExportJson";
constexpr const char* kMagicFile = "Ani2018/MFQ_Effect/MFQ_Effect.ExportJson";
constexpr const char* kSkyDeathFile = "Ani2018/TY_SJ_Effect/TY_SJ_Effect.ExportJson";
constexpr const char* kHoleDeathFile = "Ani2018/heidong_shouji/heidong_shouji.ExportJson";
constexpr const char* kBombDeathFile = "Ani2018/TYH_SJ_Effect/TYH_SJ_Effect.ExportJson";
constexpr const char* kAddThreeDeathFile =
    "Ani2018/BuChongQiu_ShouJi_Effect/BuChongQiu_ShouJi_Effect.ExportJson";
constexpr const char* kBurnDeathFile = "Ani2018/hyq_siwang/hyq_siwang.ExportJson";
constexpr const char* kZombieFile = "Ani2018/binduqiu/binduqiu.ExportJson";
constexpr const char* kGlowFile = "Ani2018/qiugaoguang/qiugaoguang.ExportJson";
constexpr const char* kChainFile = "Ani2018/XC_lianxiao_Effect/XC_lianxiao_Effect.ExportJson";

/// Removes the rig from its parent when its movement ends (once or at a loop's end).
void removeWhenDone(ge::Rig* rig) {
    // The event kind is not checked, so the first event of either sort ends the rig: a looping
    // movement plays one round and goes too. Callers start the movement only after this handler is
    // set, so its end cannot be missed.
    rig->setMovementHandler([](ge::Rig* r, ge::MovementEvent, const std::string&) {
        // Leaving the parent may drop the last reference, and the rig must stay alive until its
        // own handler returns.
        ge::Shared<ge::Rig> keep(r);
        r->removeFromParent();
    });
}

void playSound(int tag) {
    AudioManager::GetInstance()->playSoundByTag(tag);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

ge::Rig* Bubble::deathRig(const std::string& file, const std::string& armature, int z) {
    // Without a parent the rig is still built and returned, so callers can chain play calls on it
    // without a null check; it just never appears on screen.
    ge::Element* where = parent();
    ge::RigLibrary::get().load(file);
    ge::Rig* rig = ge::Rig::create(armature);
    rig->setPosition(position());
    removeWhenDone(rig);
    if (where != nullptr) where->addChild(rig, z);
    return rig;
}

void Bubble::gatheringLight() {
    deathRig(kGlowFile, "qiugaoguang", 11)->play("shandian_gaoguang");
}

// Takes a pooled rig that has no parent, or makes one and adds it to the pool. removeWhenDone
// detaches the rig when its movement ends, and that alone marks it free for the next pop. With no
// host the rig is made for this one use.
void Bubble::chainEffect(ge::Element* where, ge::Pt2 pos) {
    ge::RigLibrary::get().load(kChainFile);
    ge::Rig* rig = nullptr;
    std::vector<ge::Shared<ge::Rig>>* pool = host() != nullptr ? &host()->lianji_vt() : nullptr;
    if (pool != nullptr) {
        for (const ge::Shared<ge::Rig>& pooled : *pool)
            if (pooled && pooled->parent() == nullptr) {
                rig = pooled.get();
                // A reused rig may carry a tint from its last use, so it starts again from white.
                rig->setColour(ge::colours::white);
                break;
            }
    }
    if (rig == nullptr) {
        rig = ge::Rig::create("XC_lianxiao_Effect");
        // The pool's reference keeps the rig alive after it has left its parent.
        if (pool != nullptr) pool->push_back(rig);
    }
    rig->setPosition(pos);
    removeWhenDone(rig);
    if (where != nullptr) where->addChild(rig, 3);
    // The group size picks the movement: 4 plays index 0, 5 plays index 1, 6 or more plays index
    // 2.
    rig->playIndex(m_pop_num > 5 ? 2 : (m_pop_num == 5 ? 1 : 0));
}

// ---------------------------------------------------------------------------------------
// Deaths
// ---------------------------------------------------------------------------------------

void Bubble::Deley_die() {
    // Must be settled before die(), because Simple_Die reads the flag for both its timing and its
    // effect. A group of 3 leaves the flag as it was; 4 sets it.
    if (m_pop_num > 3) m_big_pop = true;
    m_life = 0;
    die();
}

// Picks the death by type. Cases that break leave the parent at once through the last line; cases
// that return either remove the bubble at the end of a timed chain or leave it in place. The cloud
// goes and the life drops to 0 even for a roof or a bubble without a parent, which then stop here.
void Bubble::die() {
    ge::Shared<Bubble> keep(this);
    delete_cloud();
    m_life = 0;
    if (m_type == ROOF) return;
    // The animations are placed in the parent, and the black hole case reads its rotation, so
    // nothing below may run without one.
    if (parent() == nullptr) return;

    switch (m_type) {
        case RAINBOW:
            deathRig(kRainbowDeathFile, "CHQ_Effect", 3)->playIndex(0);
            break;
        case FIREBALL:
            deathRig(kFireDeathFile, "huoyanqiu_baozha_", 3)->playIndex(0);
            break;
        case MAGIC:
            // The light comes at 0.04 s and the death at 0.06 s. The bubble must stay in its
            // parent until then, because deathRig takes parent and place from it; hence the return
            // instead of the shared removal.
            runAction(ge::sequence({ge::delay(0.04), ge::call([this] { gatheringLight(); }), ge::delay(0.02),
                                    ge::call([this] {
                                        ge::Shared<Bubble> self(this);
                                        playSound(29);
                                        deathRig(kMagicFile, "MFQ_Effect", 11)->playIndex(2);
                                        removeFromParent();
                                    })}));
            return;
        case LIGHTNING:
            // Same pattern as the magic ball with a longer glow: light at 0.02 s, death at 0.42 s.
            runAction(ge::sequence({ge::delay(0.02), ge::call([this] { gatheringLight(); }), ge::delay(0.4),
                                    ge::call([this] {
                                        ge::Shared<Bubble> self(this);
                                        playSound(29);
                                        deathRig(kSkyDeathFile, "TY_SJ_Effect", 11)->playIndex(0);
                                        removeFromParent();
                                    })}));
            return;
        case BLACK_HOLE: {
            playSound(30);
            // The rig inherits the parent's turn, so it gets the opposite angle: with the parent
            // at 30 degrees it is set to -30 and the two cancel.
            ge::Rig* rig = deathRig(kHoleDeathFile, "heidong_shouji", 3);
            rig->setScale(1.5f);
            // Upright on screen even inside the turning wheel layer.
            rig->setRotation(-parent()->rotation());
            rig->playIndex(0);
            break;
        }
        case BOMB: {
            deathRig(kBombDeathFile, "TYH_SJ_Effect", 3)->playIndex(0);
            ge::Rig* blast = deathRig(kSkyDeathFile, "TY_SJ_Effect", 5);
            blast->setScale(1.3f);
            blast->playIndex(0);
            break;
        }
        case ADD_THREE:
            deathRig(kAddThreeDeathFile, "BuChongQiu_ShouJi_Effect", 3)->playIndex(0);
            break;
        default:
            // Burning is tested before the boss and animal exception, so a burning cell of those
            // types does leave its parent here. Types with their own case above ignore the flag.
            if (m_burning) {
                deathRig(kBurnDeathFile, "hyq_siwang", 3)->playIndex(0);
                break;
            }
            // The boss and rescue rules take these cells down themselves.
            if (m_type == BOSS || m_type == ANIMAL) return;
            if (m_type == ZOMBIE) {
                deathRig(kZombieFile, "binduqiu", 3)->play("baozha");
                break;
            }
            // Simple_Die removes the bubble itself when its chain ends; removing it here would
            // take away the parent that the chain's effect needs.
            Simple_Die();
            return;
    }
    removeFromParent();
}

// m_die_delay is a factor, not seconds. At 0 the bubble keeps its size for 0.08 s, hides, and
// bursts at 0.10 s. At 2 it grows to 1.3 times over 0.24 s and bursts at 0.26 s, or at 0.42 s in a
// big pop, which adds another 0.16 s.
void Bubble::Simple_Die() {
    const float x = m_die_delay;
    const double grow = 0.08 * x + 0.08;
    std::vector<ge::Action*> steps{ge::scaleBy(grow, x == 0 ? 1.0f : 1.3f), ge::hide(), ge::delay(0.02)};
    if (m_big_pop) steps.push_back(ge::delay(0.08 * x));
    // The effect must come before the removal, since it reads the bubble's parent and position.
    steps.push_back(ge::call([this] {
        ge::Shared<Bubble> self(this);
        if (m_big_pop)
            chainEffect(parent(), position());
        else
            ballDieBurst(parent(), position(), 3);
        removeFromParent();
    }));
    runAction(ge::sequence(std::move(steps)));
}

void Bubble::Just_Die() {
    ge::Shared<Bubble> keep(this);
    removeFromParent();
}

// ---------------------------------------------------------------------------------------
// Falling
// ---------------------------------------------------------------------------------------

void Bubble::ball_down() {
    // A cloud burst still playing on the bubble would otherwise fall along with it.
    removeChildByName("yundie_node");
    m_overlay->setVisible(false);
    // The animated types swap their moving parts for one still falling picture.
    if (m_type == THREE_EYE || m_type == GEAR) {
        Clear_all_effect();
        setScale(1.0f);
        setFrame(m_type == THREE_EYE ? "sanyanguai_jiluodiaoxia_qiu.png" : "cl_zsw0.png");
    }
    if (m_attach == ATTACH_SEAHORSE) DiscolorDowm();
}

// Compares the position with the one seen by the previous call and returns whether it is
// unchanged. Ten unchanged calls in a row set m_stuck to 10; a move resets the count but leaves
// m_stuck alone.
bool Bubble::fixDropError() {
    const ge::Pt2 p = position();
    const bool still = p == m_last_pos;
    if (still) {
        // The cap keeps the counter from overflowing on a bubble that rests for very long.
        if (m_still_count < INT_MAX) ++m_still_count;
        if (m_still_count > 9) m_stuck = 10;
    } else {
        m_still_count = 0;
    }
    m_last_pos = p;
    return still;
}
