/*
 * Builds a bat from stacked rigs and switches which one is seen as the bat is hit or rises a
 * level. A hit enters at collide, which updates the run, starts the animation through beHit and
 * returns the points. Both beHit and uplevel hide the colour rigs and play on the change rig,
 * whose completion event then calls show_bat_by_level. The m_ready flag holds back only a second
 * hit animation, so hits still score while one is playing.
 */
#include "game/modes/bat.h"

#include "engine/rig/rig_library.h"

namespace {

constexpr const char* kChangeFile = "Ani2018/xiaochu_bianfu/xiaochu_bianfu.ExportJson";
constexpr const char* kBlueFile = "Ani2018/xiaochu_bianfu_lan/xiaochu_bianfu_lan.ExportJson";
constexpr const char* kGreenFile = "Ani2018/xiaochu_bianfu_lv/xiaochu_bianfu_lv.ExportJson";
constexpr const char* kGoldFile = "Ani2018/xiaochu_bianfu_huang/xiaochu_bianfu_huang.ExportJson";

ge::Rig* armAt(ge::Element& bat, const char* file, const char* armature) {
    ge::RigLibrary::get().load(file);
    ge::Rig* rig = ge::Rig::create(armature);
    rig->setPosition(bat.size().w / 2, bat.size().h / 2);
    bat.addChild(rig);
    return rig;
}

}  // namespace

Bat::Bat() {
    // The frame comes before the arms because armAt centres each rig by the bat's size.
    setFrame("AimLine_Dot_SourceB.png");
    m_changeArm = armAt(*this, kChangeFile, "xiaochu_bianfu");
    m_changeArm->setVisible(false);
    m_blueArm = armAt(*this, kBlueFile, "xiaochu_bianfu_lan");
    m_goldArm = armAt(*this, kGoldFile, "xiaochu_bianfu_huang");
    m_greenArm = armAt(*this, kGreenFile, "xiaochu_bianfu_lv");
    // The arms are this bat's children: their events only come while the bat lives.
    for (ge::Rig* arm : {m_blueArm.get(), m_greenArm.get(), m_goldArm.get()}) {
        arm->setMovementHandler(
            [](ge::Rig* rig, ge::MovementEvent kind, const std::string& movement) {
                if (kind == ge::MovementEvent::complete && movement == "feixing")
                    rig->play("daiji");
            });
    }
    m_changeArm->setMovementHandler(
        [this](ge::Rig* rig, ge::MovementEvent kind, const std::string& movement) {
            animationEvent_ghost_hitend(rig, kind, movement);
        });
    fly();
    show_bat_by_level();
}

Bat* Bat::create() {
    return ge::make<Bat>();
}

void Bat::update(float dt) {
    m_hitTime += dt;
}

void Bat::fly() {
    // Hidden colour rigs fly too, so one revealed later by a level change has gone through the
    // same movement as the others.
    for (ge::Rig* arm : {m_blueArm.get(), m_greenArm.get(), m_goldArm.get()})
        arm->play("feixing", ge::RigLoop::once);
}

int Bat::collide() {
    // After a pause the run restarts at 1. A third quick hit on a green bat then gives 3 x 25 x 2
    // = 150, and a gold bat tops out at 11 x 25 x 5 = 1375.
    if (m_hitTime < kQuickHit) {
        if (m_hitCount < kMaxRun) ++m_hitCount;
    } else {
        m_hitCount = 1;
    }
    m_hitTime = 0;
    beHit();
    return m_hitCount * kStepPoints * (m_batLevel * m_batLevel + 1);
}

void Bat::hideColours() {
    m_blueArm->setVisible(false);
    m_greenArm->setVisible(false);
    m_goldArm->setVisible(false);
}

void Bat::beHit() {
    if (!m_ready) return;
    m_ready = false;
    hideColours();
    m_changeArm->setVisible(true);
    static constexpr const char* kHits[] = {"shouji_lanse", "shouji_lvse", "shouji_jinse"};
    // A level outside 0 to 2 falls back to the gold hit, which keeps the index inside the table.
    m_changeArm->play(kHits[m_batLevel >= 0 && m_batLevel <= 2 ? m_batLevel : 2],
                      ge::RigLoop::once);
}

void Bat::uplevel() {
    if (m_batLevel > 2) return;
    ++m_batLevel;
    hideColours();
    m_changeArm->setVisible(true);
    m_changeArm->play(m_batLevel == 1 ? "bianse_lan_lv" : "bianse_lv_jin", ge::RigLoop::once);
}

void Bat::show_bat_by_level() {
    m_blueArm->setVisible(m_batLevel == 0);
    m_greenArm->setVisible(m_batLevel == 1);
    m_goldArm->setVisible(m_batLevel == 2);
}

void Bat::animationEvent_ghost_hitend(ge::Rig* rig, ge::MovementEvent kind,
                                      const std::string& movement) {
    (void)movement;
    // Hit and colour-change movements end alike, so the movement's name is not needed.
    if (kind != ge::MovementEvent::complete) return;
    rig->setVisible(false);
    m_ready = true;
    show_bat_by_level();
}
