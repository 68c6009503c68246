/*
 * Keeps the bats of a level: calls them out, upgrades them and sends them away. init_bat either
 * upgrades a bat that is out, or draws a perch, takes a parentless bat from the pool and flies it
 * in; add_box gives it a body only when that flight ends. bat_fly undoes this for the front of
 * m_bat_vt. The side counts, m_bat_vt and m_home have to change together, because bat_fly finds
 * the count to lower from m_home.
 */
#include "game/modes/bat_control.h"

#include <cmath>
#include <cstdlib>

#include "audio/audio_manager.h"
#include "engine/motion/action.h"
#include "game/game_ui.h"
#include "game/trace/trace_recorder.h"

namespace {

/// Bats are drawn over the pots' back layer and under the front one.
constexpr int kBatZ = 3;
constexpr double kArrival = 0.5;
constexpr double kDeparture = 1.0;

constexpr int kReleaseSound = 22;
constexpr int kGreenSound = 23;
constexpr int kGoldSound = 22;
constexpr int kLeaveSound = 21;
constexpr int kWingsSound = 44;

void playSound(int tag) {
    AudioManager::GetInstance()->playSoundByTag(tag);
}

}  // namespace

// At a height of 1920 the launcher line lies at 1920 * 0.328125 = 630.
BatControl::BatControl(GameUI& ui, ge::Extent visible)
    : m_size(visible), m_lineY(visible.h * 0.328125f), m_ui(ui) {
    setName("BatControl");
}

BatControl* BatControl::create(GameUI& ui, ge::Extent visible) {
    return ge::make<BatControl>(ui, visible);
}

// ---- the pool -----------------------------------------------------------------------

void BatControl::init_bat_pool() {
    m_batPool_vt.emplace_back(Bat::create());
}

void BatControl::clear_bat_pool() {
    m_bat_vt.clear();
    m_batPool_vt.clear();
}

Bat* BatControl::takeFromPool() {
    // A leaving bat keeps its parent until its flight ends, so it is passed over here; when no bat
    // is free the pool grows by one.
    for (auto it = m_batPool_vt.rbegin(); it != m_batPool_vt.rend(); ++it)
        if ((*it)->parent() == nullptr) return it->get();
    m_batPool_vt.emplace_back(Bat::create());
    return m_batPool_vt.back().get();
}

// ---- releasing ----------------------------------------------------------------------

bool BatControl::choosePerch(ge::Pt2& perch) const {
    const float w = m_size.w;
    const int c = static_cast<int>(w / 11);
    const float h = static_cast<float>(c) * 0.5f;
    const float bw = w * 0.057777778f;
    const float m = w * 48 / 1080 * 0.8f;
    // At width 1080, c is 98, h is 49 and yRange is 196 + 49 = 245. An empty range is refused
    // below, since the modulo would divide by zero.
    const long yRange = 2L * c + static_cast<long>(h);
    const long xRange = static_cast<long>(w) - static_cast<long>(bw);
    if (yRange <= 0 || xRange <= 0) return false;

    for (int draw = 0; draw < kMaxPerchDraws; ++draw) {
        const float y = static_cast<float>(static_cast<long>(m_lineY - h) - lrand48() % yRange);
        const float x = bw / 2 + static_cast<float>(lrand48() % xRange);
        if (bw / 2 < x && x < w / 11 + bw / 2) continue;          // left edge band
        if (w - w / 11 - bw / 2 < x && x < w - bw / 2) continue;  // right edge band
        // Wider to the right: at width 1080 it bars x between 442 and 736.
        if (w / 2 - static_cast<float>(c) < x && x < w / 2 + 2.0f * static_cast<float>(c))
            continue;  // launcher
        // The same half test as in init_bat and bat_fly; if they differed, the counts would drift.
        if ((x < w / 2 ? m_leftNum : m_rightNum) >= kMaxPerSide) continue;
        bool crowded = false;
        for (const ge::Shared<Bat>& bat : m_bat_vt) {
            // The distance loses its fraction before the test: at width 1080 the limit is about
            // 136.6, so 136.9 counts as 136 and is too near, while 137 passes.
            const float d = std::trunc((ge::Pt2{x, y} - bat->m_home).length());
            if (d < w / 11 + m) {
                crowded = true;
                break;
            }
        }
        if (crowded) continue;
        perch = {x, y};
        return true;
    }
    return false;
}

Bat* BatControl::init_bat(ge::Pt2 from) {
    const float w = m_size.w;
    if (m_leftNum + m_rightNum >= kMaxBats) {
        for (const ge::Shared<Bat>& bat : m_bat_vt) {
            if (bat->m_batLevel < 1) {
                bat->uplevel();
                playSound(kGreenSound);
                return nullptr;
            }
        }
        for (const ge::Shared<Bat>& bat : m_bat_vt) {
            if (bat->m_batLevel < 2) {
                bat->uplevel();
                playSound(kGoldSound);
                return nullptr;
            }
        }
        // All six are gold already, so the call ends without a sound.
        return nullptr;
    }

    ge::Pt2 perch;
    if (!choosePerch(perch)) return nullptr;
    playSound(kReleaseSound);
    Bat* bat = takeFromPool();
    bat->setScale(w * 0.057777778f / bat->m_baseWidth);
    const bool left = perch.x < w / 2;
    ++(left ? m_leftNum : m_rightNum);
    // A bat called at the level's start comes in from its own side, at height W.
    if (from.x == 0 && from.y == 0) from = left ? ge::Pt2{-100, w} : ge::Pt2{w + 100, w};

    bat->stopAllActions();
    bat->setPosition(from);
    m_ui.addChild(bat, kBatZ);
    bat->scheduleUpdate();  // its hit clock runs again while it is on stage
    bat->fly();
    bat->runAction(ge::sequence(
        {ge::moveTo(kArrival, perch),
         ge::callWith([this](ge::Element* self) { add_box(static_cast<Bat*>(self)); })}));
    bat->m_home = perch;
    m_bat_vt.emplace_back(bat);
    // Walks a copy, so that an observer may join or leave the list during the call.
    for (LevelObserver* o : std::vector(m_ui.m_observers)) o->onBatReleased(m_ui);
    return bat;
}

void BatControl::add_box(Bat* bat) {
    if (bat == nullptr || !m_ui.m_box2d) return;
    if (m_ui.m_box2d->add_box(bat) != nullptr) bat->m_has_body = true;
}

// ---- sending away -------------------------------------------------------------------

void BatControl::comb_false() {
    if (m_bat_vt.empty()) return;
    playSound(kLeaveSound);
    playSound(kWingsSound);
    bat_fly();
    bat_fly();
}

void BatControl::bat_fly() {
    if (m_bat_vt.empty()) return;
    bool anyBody = false;
    // One body among the bats is enough for the front one to go. When comb_false has sent off the
    // only perched bat, its second call finds no body and leaves an arriving bat alone.
    for (const ge::Shared<Bat>& bat : m_bat_vt) anyBody = anyBody || bat->m_has_body;
    if (!anyBody) return;

    ge::Shared<Bat> bat = m_bat_vt.front();
    // The half it was counted in when its perch was chosen (it may still be on its way).
    --(bat->m_home.x < m_size.w / 2 ? m_leftNum : m_rightNum);
    // Its arrival must not end in a body any more.
    bat->stopAllActions();
    // removeSelf detaches the bat, which is what makes it free for takeFromPool.
    bat->runAction(ge::sequence({ge::moveTo(kDeparture, {bat->x(), m_size.h}), ge::removeSelf()}));
    m_bat_vt.erase(m_bat_vt.begin());
    if (m_ui.m_box2d) m_ui.m_box2d->remove_box(bat);
    bat->m_has_body = false;
}
