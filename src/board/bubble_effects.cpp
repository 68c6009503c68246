// Bubble: idle effects of the special types and the reactions to shots, the black hole's
// swallowing, the magic aim highlight, the three-eyed monster and the cloud.

#include <algorithm>
#include <string>

#include "board/bubble.h"
#include "engine/gfx/frames.h"
#include "engine/motion/action.h"
#include "engine/rig/rig.h"
#include "engine/rig/rig_library.h"

namespace {

constexpr const char* kFireBallFile = "Ani2018/HYQ_DJ_Effect/HYQ_DJ_Effect.ExportJson";
constexpr const char* kBlackHoleFile = "Ani2018/heidong/heidong.ExportJson";
constexpr const char* kAddThreeFile = "Ani2018/BuChongQiu_DaiJi_Effect/BuChongQiu_DaiJi_Effect.ExportJson";
constexpr const char* kThreeEyeFile = "Ani2018/sanyanguai/sanyanguai.ExportJson";
constexpr const char* kMagicFile = "Ani2018/MFQ_Effect/MFQ_Effect.ExportJson";
constexpr const char* kBatFile = "Ani2018/baoqiu_bianfu/baoqiu_bianfu.ExportJson";
constexpr const char* kGearFile = "Ani2018/chilun/chilun.ExportJson";
constexpr const char* kLightningFile = "Ani2018/shandianqiu_daiji/shandianqiu_daiji.ExportJson";
constexpr const char* kZombieFile = "Ani2018/binduqiu/binduqiu.ExportJson";
constexpr const char* kLavaFile = "Ani2018/Ball_HBQ/Ball_HBQ.ExportJson";

/// Children removed by Clear_all_effect.
constexpr const char* kEffectChildren[] = {"sanyanguai", "chulun_waiq", "chilun",        "heidong",
                                           "yun",        "Dragon",      "FireBall",      "MFQ_FX_Effect",
                                           "binduqiu",   "Ball_HBQ",    "yundie_node"};

/// Plays a flipbook once on a new picture and removes the picture after 0.5 s.
void runBurst(ge::Picture* burst) {
    // Both actions run side by side, so the picture goes after 0.5 s by the clock, whether or not
    // the flipbook has finished.
    burst->runAction(ge::spawn({ge::animate("BallDie"), ge::sequence({ge::delay(0.5), ge::removeSelf()})}));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

ge::Rig* Bubble::addRig(const std::string& file, const std::string& armature, const std::string& name,
                        int z) {
    ge::RigLibrary::get().load(file);
    ge::Rig* rig = ge::Rig::create(armature);
    // The centre comes from the bubble's current size, so its picture has to be set before an
    // effect is added.
    rig->setPosition(size().w / 2, size().h / 2);
    // Clear_all_effect and the reactions find the rig again by this name; an empty name leaves it
    // unset.
    if (!name.empty()) rig->setName(name);
    addChild(rig, z);
    return rig;
}

// The burst belongs to the given parent and not to the bubble, so it plays on after the bubble is
// removed. A null parent means no burst.
void Bubble::ballDieBurst(ge::Element* parent, ge::Pt2 pos, int z) {
    if (parent == nullptr) return;
    ge::Picture* burst = ge::Picture::create();
    burst->setPosition(pos);
    parent->addChild(burst, z);
    runBurst(burst);
}

// ---------------------------------------------------------------------------------------
// Idle effects
// ---------------------------------------------------------------------------------------

void Bubble::FireBall_Effect() {
    ge::Rig* rig = addRig(kFireBallFile, "HYQ_DJ_Effect", "FireBall", 0);
    // The flame trails behind the ball: it hangs from the ball's bottom edge.
    rig->setAnchor({0.5f, 0.0f});
    // Replaces the centre position that addRig has just set.
    rig->setPosition(size().w / 2, 0);
    rig->playIndex(0);
    // Building the effect also resets the life, so change_type to FIREBALL starts again at 2.
    m_life = 2;
}

void Bubble::Black_hole_Effect() {
    addRig(kBlackHoleFile, "heidong", "heidong", 0)->playIndex(1);
    // The whole bubble turns, not only the rig: one round in 1.2 s, or 300 degrees per second,
    // until its actions are stopped.
    runAction(ge::repeatForever(ge::rotateBy(1.2, 360)));
    // swirl_hurt counts down from this value and expects to see 2 after the first hit.
    m_life = 3;
}

void Bubble::AddThreeball_Effect() {
    ge::Picture* ring = ge::Picture::fromFrame("11_extraBubbleFall.png");
    ring->setPosition(size().w / 2, size().h / 2);
    // Fits the ring to the bubble's width: a bubble 60 wide and a ring 80 wide give a scale of
    // 0.75. A ring without width keeps its scale, which avoids a division by zero.
    if (ring->size().w > 0) ring->setScale(size().w / ring->size().w);
    // Only the ring turns; the label is its sibling and not its child, so the text stays level.
    ring->runAction(ge::repeatForever(ge::rotateBy(3.0, 360)));
    addChild(ring, 1);
    ge::Picture* label = ge::Picture::fromFrame("11_extraBubbleFall_addthree.png");
    label->setPosition(size().w / 2, size().h / 2);
    addChild(label, 1);
    addRig(kAddThreeFile, "BuChongQiu_DaiJi_Effect", "", 1)->playIndex(0);
}

void Bubble::Three_Effect() {
    ge::Rig* rig = addRig(kThreeEyeFile, "sanyanguai", "sanyanguai", 2);
    rig->setScale(1.2f);
    // Three_eye_effect returns to this same movement after the third hit.
    rig->play("daiji");
}

void Bubble::Maigc_Effect() {
    ge::Rig* rig = addRig(kMagicFile, "MFQ_Effect", "MFQ_FX_Effect", 0);
    rig->setScale(1.3f);
    rig->playIndex(0);
}

void Bubble::Bat_Effect() {
    addRig(kBatFile, "baoqiu_bianfu", "Dragon", 3)->play("daiji");
    // The rig's z only orders it among the bubble's own children, so the bubble itself moves up
    // one step as well.
    setLocalZ(localZ() + 1);
}

// The inner rig and the outer ring are both drawn for a left turn and mirrored together for a
// right one, so m_turn_left must be set before this call.
void Bubble::Chilun_Effect() {
    ge::Rig* rig = addRig(kGearFile, "chilun", "chilun", 2);
    rig->playIndex(1);
    ge::Picture* outer = ge::Picture::fromFrame("cl_zsw1.png");
    outer->setPosition(size().w / 2, size().h / 2);
    addChild(outer, 3, "chulun_waiq");
    if (!m_turn_left) {
        rig->setScaleX(-1.0f);
        outer->setScaleX(-1.0f);
    }
}

void Bubble::Lighting_Effect() {
    addRig(kLightningFile, "shandianqiu_daiji", "shandianqiu_daiji", 2)->playIndex(0);
}

void Bubble::Zombie_Effect() {
    addRig(kZombieFile, "binduqiu", "binduqiu", 0)->play("daiji");
}

void Bubble::Lave_Effect() {
    setScale(1.0f);
    ge::Rig* rig = addRig(kLavaFile, "Ball_HBQ", "Ball_HBQ", 0);
    // The molten look only plays once: at its first event the bubble settles on the
    // lava frame.
    rig->setMovementHandler([this](ge::Rig* r, ge::MovementEvent, const std::string&) {
        ge::Shared<Bubble> keep(this);
        // Clearing the handler makes the change to the lava frame happen once only.
        r->setMovementHandler(nullptr);
        r->removeFromParent();
        setFrame("RYQ_1.png");
        setScale(1.0f);
    });
    rig->playIndex(1);
}

// Raises the bubble by one, then lets DiscolorByType show the sea-horse, or hide the overlay if
// there is none.
void Bubble::DiscolorEffect() {
    setLocalZ(localZ() + 1);
    DiscolorByType();
}

void Bubble::Clear_all_effect() {
    m_lit = false;
    // Each name is removed until none is left, because a bubble can hold two children of the same
    // name: change_type to ZOMBIE adds "binduqiu" in change_to_Zombie and again in Zombie_Effect.
    for (const char* name : kEffectChildren)
        while (childByName(name) != nullptr) removeChildByName(name);
}

// ---------------------------------------------------------------------------------------
// Reactions
// ---------------------------------------------------------------------------------------

void Bubble::hit_by_shoot() {
    if (m_attach != ATTACH_BAT) return;
    ge::Rig* bat = childByNameAs<ge::Rig>("Dragon");
    if (bat == nullptr) return;
    // Checks the movement name as well as the kind, so that only the end of the hit reaction leads
    // back to movement 0; the end of another movement does nothing.
    bat->setMovementHandler([](ge::Rig* r, ge::MovementEvent kind, const std::string& movement) {
        if (kind == ge::MovementEvent::complete && movement == "shouji") r->playIndex(0);
    });
    bat->play("shouji");
}

// Takes one life, never below 0. Only the step from 3 to 2 changes the look, swapping movement 1
// for movement 0 on a larger rig. Later hits change the number alone, and reaching 0 does not call
// die().
void Bubble::swirl_hurt() {
    m_life = std::max(0, m_life - 1);
    if (m_life != 2) return;
    removeChildByName("heidong");
    ge::Rig* rig = addRig(kBlackHoleFile, "heidong", "heidong", 0);
    rig->setScale(1.2f);
    rig->playIndex(0);
}

void Bubble::magic_light() {
    // Repeated calls while lit would otherwise stack several highlights.
    if (m_lit) return;
    m_lit = true;
    ge::Picture* light = ge::Picture::fromFrame("game_BallEnergy.png");
    light->setPosition(size().w / 2, size().h / 2);
    // Undo the bubble's own fit so that the highlight keeps its drawn size.
    if (scale() != 0) light->setScale(1.0f / scale());
    addChild(light, 2, "light");
    // Jumps to full at once and fades over 0.5 s, which gives a steady blink until
    // clear_magic_light removes the child.
    light->runAction(ge::repeatForever(ge::sequence({ge::fadeIn(0), ge::fadeOut(0.5)})));
}

void Bubble::clear_magic_light() {
    m_lit = false;
    removeChildByName("light");
}

// m_eye_count must already include the current hit, because it selects both the hit movement and
// the resting one that follows. At 1 the monster plays "diyiqiu_shouji" and then rests in
// "diyiqiu_shouji_daiji"; at 3 it goes back to "daiji". Other counts change nothing.
void Bubble::Three_eye_effect() {
    ge::Rig* monster = childByNameAs<ge::Rig>("sanyanguai");
    if (monster == nullptr) return;
    std::string hit;
    std::string after;
    switch (m_eye_count) {
        case 1: hit = "diyiqiu_shouji"; after = "diyiqiu_shouji_daiji"; break;
        case 2: hit = "dierqiu_shouji"; after = "dierqiu_shouji_daiji"; break;
        case 3: hit = "disanqiu_shouji"; after = "daiji"; break;
        default: return;
    }
    // The names are captured by copy, since the local strings are gone by the time the movement
    // ends.
    monster->setMovementHandler([hit, after](ge::Rig* r, ge::MovementEvent kind, const std::string& movement) {
        if (kind == ge::MovementEvent::complete && movement == hit) r->play(after);
    });
    monster->play(hit);
}

// Does nothing without a cloud, so die() can call it for every type. m_attach keeps its value.
void Bubble::delete_cloud() {
    ge::Element* cloud = childByName("yun");
    if (cloud == nullptr) return;
    removeChild(cloud);
    ge::Picture* burst = ge::Picture::create();
    // The name lets ball_down and Clear_all_effect remove the burst before its 0.5 s are over.
    burst->setName("yundie_node");
    burst->setScale(1.0f);
    burst->setPosition(size().w / 2, size().h / 2);
    addChild(burst, 3);
    runBurst(burst);
}

// Bursts at 0.5 s and shows the bubble at 0.6 s. It does not hide the bubble first, and the parent
// is read only when the burst is due.
void Bubble::Deley_show() {
    runAction(ge::sequence({ge::delay(0.5), ge::call([this] {
                                ballDieBurst(parent(), position(), 3);
                            }),
                            ge::delay(0.1), ge::show()}));
}
