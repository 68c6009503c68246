// ButterflyElf: the elf's visits and the bubbles it changes.

#include "game/boosters/butterfly_elf.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "audio/audio_manager.h"
#include "board/bubble.h"
#include "engine/motion/action.h"
#include "engine/rig/rig.h"
#include "engine/rig/rig_library.h"
#include "game/boosters/fire_rain.h"
#include "game/game_ui.h"

namespace {
constexpr int kArriveSound = 50;
constexpr int kChangeSound = 51;
constexpr int kHover = 0;
constexpr int kFlying = 1;
/// The elf picks among the five lowest rows.
constexpr int kRows = 4;
constexpr const char* kElfFile = "Ani2018/XJL_FX_Effect/XJL_FX_Effect.ExportJson";
constexpr const char* kLightFile = "Ani2018/XJL_CF_Effect/XJL_CF_Effect.ExportJson";
constexpr const char* kLight = "XJL_CF_Effect";

// Larger row numbers lie lower on the board. The first bubble sets the value outright, so rows -3
// and -1 give -1 and not 0; an empty board gives 0.
int deepestRow(const GameUI& ui) {
    int deepest = 0;
    bool any = false;
    for (const auto& [cell, bubble] : ui.m_bubble_map) {
        deepest = any ? std::max(deepest, cell.second) : cell.second;
        any = true;
    }
    return deepest;
}
}  // namespace

ButterflyElf::ButterflyElf(GameUI* level) : m_level(level) {
    setName(kName);
}

ButterflyElf* ButterflyElf::create(GameUI* level) {
    return ge::make<ButterflyElf>(level);
}

// The arrival sound belongs to the first visit; returnVisit starts the other overload directly and
// skips it.
void ButterflyElf::Start_ButterflyElf() {
    AudioManager::GetInstance()->playSoundByTag(kArriveSound, false);
    runAction(ge::callWith([this](ge::Element* n) { Start_ButterflyElf(n); }));
}

void ButterflyElf::Start_ButterflyElf(ge::Element* node) {
    (void)node;
    GameUI& ui = *m_level;
    const float w = ui.m_width;
    const float h = ui.m_height;
    ge::RigLibrary::get().load(kElfFile);
    ge::Rig* elf = ge::Rig::create(kElfName);
    // Starts half a screen width beyond the left edge; the flight out ends at 1.2 widths, beyond
    // the right one.
    elf->setPosition(-w * 0.5f, h * 0.5f);
    ui.addChild(elf, kElfZ, kElfName);
    elf->playIndex(kFlying);
    // Aiming stays off until Sprite_feixin turns it on again, so the chain below has to reach that
    // step.
    ui.m_touch_on = false;
    // The wrapped method receives the node that runs the sequence, here the elf, which is how
    // Sprite_xuanz and Sprite_feixin get their rig. The steps call into this object, so it must
    // live as long as the visit.
    auto step = [this](void (ButterflyElf::*fn)(ge::Element*)) {
        return ge::callWith([this, fn](ge::Element* n) { (this->*fn)(n); });
    };
    // The flight in takes 1.0 s and each pause 0.4 s, so the bubble changes at 1.4 s, aiming
    // returns at 1.8 s and the elf is gone at 3.0 s.
    elf->runAction(ge::sequence({
        ge::easeSineIn(ge::bezierTo(kFlyIn, {w * 0.25f, h * 0.25f}, {w * 0.25f, h * 0.25f},
                                    {w * 0.5f, h * 0.4f})),
        step(&ButterflyElf::Sprite_xuanz),
        ge::delay(kPause),
        step(&ButterflyElf::Sprite_bian),
        ge::delay(kPause),
        step(&ButterflyElf::Sprite_feixin),
        ge::easeSineIn(
            ge::bezierTo(kFlyOut, {w * 0.75f, h / 6}, {w * 0.75f, h / 6}, {w * 1.2f, h * 0.5f})),
        ge::removeSelf(),
    }));
}

void ButterflyElf::Sprite_xuanz(ge::Element* node) {
    if (auto* elf = dynamic_cast<ge::Rig*>(node)) elf->playIndex(kHover);
}

void ButterflyElf::Sprite_bian(ge::Element* node) {
    (void)node;
    AudioManager::GetInstance()->playSoundByTag(kChangeSound, false);
    if (m_level->m_levelData.mode == MODE_WHEEL) {
        Find_ButterflyElf();
    } else {
        Find_one_ButterflyElf();
    }
}

void ButterflyElf::Sprite_feixin(ge::Element* node) {
    if (auto* elf = dynamic_cast<ge::Rig*>(node)) elf->playIndex(kFlying);
    // Aiming returns as the flight out begins, 1.2 s before the elf is removed.
    m_level->m_touch_on = true;
}

void ButterflyElf::Find_one_ButterflyElf() {
    GameUI& ui = *m_level;
    // The row is also remembered for returnVisit, which measures the next rise of the board from
    // it.
    m_butterfly_y = deepestRow(ui);
    std::vector<Bubble*> candidates;
    for (const auto& [cell, bubble] : ui.m_bubble_map) {
        // With the deepest row at 20, rows 16 to 20 qualify, five in all.
        if (cell.second < m_butterfly_y - kRows || cell.second > m_butterfly_y) continue;
        // Bubbles whose life has run out may still be in the map; the life test leaves them out.
        if (FireRain::eligible(bubble->m_type) && !bubble->m_bat_carried && bubble->m_life > 0)
            candidates.push_back(bubble);
    }
    // Must come before the pick, since the remainder by a size of zero is undefined.
    if (candidates.empty()) return;
    Bubble* pick = candidates[static_cast<std::size_t>(lrand48()) % candidates.size()];
    static constexpr int kTypes[3] = {ADD_THREE, BOMB, LIGHTNING};
    changeBubble(*pick, kTypes[lrand48() % 3]);
}

void ButterflyElf::Find_ButterflyElf() {
    GameUI& ui = *m_level;
    std::vector<Bubble*> candidates;
    for (const auto& [cell, bubble] : ui.m_bubble_map) {
        // The wheel path does not set m_butterfly_y. At its initial 0 the lower bound is row -4,
        // and there is no upper bound.
        if (cell.second >= m_butterfly_y - kRows && FireRain::eligible(bubble->m_type) &&
            bubble->m_life > 0)
            candidates.push_back(bubble);
    }
    if (candidates.empty()) return;
    Bubble* pick = candidates[static_cast<std::size_t>(lrand48()) % candidates.size()];
    changeBubble(*pick, lrand48() % 2 == 1 ? BOMB : ADD_THREE);
}

void ButterflyElf::changeBubble(Bubble& bubble, int type) {
    GameUI& ui = *m_level;
    // A monster turned into something else acts as a monster no more.
    if (bubble.m_type == THREE_EYE) {
        // The list entry is found by object identity. The type test above has to run before
        // change_type, which would overwrite the type it looks for.
        std::erase_if(ui.m_threeEye_vt,
                      [&bubble](const ge::Shared<Bubble>& eye) { return eye.get() == &bubble; });
    }
    bubble.change_type(type);
    // The light is a child of the level and not of the bubble layer, so the bubble's place is
    // converted first.
    Show_Sprite_change_light(ui.boardToLayer(bubble));
}

void ButterflyElf::Show_Sprite_change_light(ge::Pt2 point) {
    GameUI& ui = *m_level;
    ge::RigLibrary::get().load(kLightFile);
    ge::Rig* light = ge::Rig::create(kLight);
    light->setPosition(point);
    // The light plays once and removes itself on its movement event, so no one has to keep track
    // of it.
    light->setMovementHandler(
        [](ge::Rig* r, ge::MovementEvent, const std::string&) { r->removeFromParent(); });
    ui.addChild(light, kLightZ, kLight);
    light->playIndex(0, ge::RigLoop::once);
}

void ButterflyElf::returnVisit() {
    GameUI& ui = *m_level;
    const int c = deepestRow(ui);
    // With the last visit at row 40 and a step of 16, the elf returns once the deepest row is 24
    // or less.
    if (m_butterfly_y - m_butterfly_step < c) return;
    // Lowered at once, because Find_one_ButterflyElf stores the real row only 1.4 s into the
    // visit. In the example a second call at row 24 now compares 24 - 16 = 8 and starts nothing.
    m_butterfly_y -= m_butterfly_step;
    runAction(ge::callWith([this](ge::Element* n) { Start_ButterflyElf(n); }));
}
