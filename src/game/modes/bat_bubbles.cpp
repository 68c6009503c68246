/*
 * Moves bat-carried bubbles between three states: waiting in m_batBall_vt, flying in m_bat_map,
 * and hanging in m_bubble_map or falling. sendBats starts the flights, and each flight's last
 * action calls FlyingBatBall_EndAction, which hangs the bubble, drops it, or queues it again and
 * calls sendBats once more. letGo is the way out for a bubble that cannot be placed. The second
 * half is separate: batHit turns a contact with a free bat into points, a label, a sound and a
 * word to the observers. Sounds are throttled by frame counters kept in GameUI.
 */
#include "game/modes/bat_bubbles.h"

#include <cstdlib>
#include <string>

#include "audio/audio_manager.h"
#include "board/algorithm.h"
#include "board/bubble.h"
#include "engine/graph/emitter.h"
#include "engine/graph/labels.h"
#include "engine/motion/action.h"
#include "engine/rig/rig.h"
#include "engine/rig/rig_library.h"
#include "game/game_ui.h"
#include "game/modes/bat.h"
#include "game/modes/wheel_mode.h"
#include "game/trace/trace_recorder.h"

namespace {

constexpr const char* kBatFile = "Ani2018/baoqiu_bianfu/baoqiu_bianfu.ExportJson";
constexpr const char* kBat = "baoqiu_bianfu";
/// Pixels per second of a carried bubble.
constexpr float kCarrySpeed = 300.0f;
/// A carried bubble is drawn over the board.
constexpr int kCarriedZ = 100;
constexpr int kLoneBatZ = 5;
constexpr double kLoneBatFlight = 6.66;

constexpr int kCarrySound = 44;
/// Frames between two carrying sounds, and two hit sounds.
constexpr int kCarrySoundFrames = 60;
constexpr int kHitSoundFrames = 19;

// The level screen's throttling counters serving here.
int& hitSoundTicks(GameUI& ui) {
    // GameUI::countEffects raises these counters once per frame while the level is being played;
    // the sound methods here set them back to 0.
    return ui.m_effect_ticks[0];
}
int& carrySoundTicks(GameUI& ui) {
    return ui.m_effect_ticks[1];
}

ge::Pt2 point(BatBubbles::Cell c) {
    return {static_cast<float>(c.first), static_cast<float>(c.second)};
}

}  // namespace

BatBubbles::BatBubbles(GameUI& ui) : m_ui(ui) {}

// ---- carrying -----------------------------------------------------------------------

void BatBubbles::sendBats() {
    if (m_ui.m_batBall_vt.empty()) return;
    if (!m_ui.m_batPos_vt.empty()) FlyingBatBall(m_ui.m_batPos_vt);
    // No free place for the rest: their bats let go rather than leave them in the air.
    GameUI::BubbleList rest;
    // The list is emptied into a local one first, so the loop is not disturbed by whatever
    // dropBall does to the waiting list.
    rest.swap(m_ui.m_batBall_vt);
    for (const ge::Shared<Bubble>& b : rest) letGo(b);
}

bool BatBubbles::isFree(Cell cell) const {
    // Only hanging bubbles make a cell taken; m_bat_map is not consulted, which is how two flights
    // can share a target.
    const ge::Pt2 p = point(cell);
    return m_ui.m_bubble_map.count(cell) == 0 && !Algorithm::Check_is_outWorld(p) &&
           !Check_bat_fly_out(cell) && !m_ui.m_check_besideTarget(p);
}

void BatBubbles::FlyingBatBall(std::vector<Cell> cells) {
    GameUI::BubbleList& waiting = m_ui.m_batBall_vt;
    // A bubble whose bat picture is gone has nothing to carry it: it falls.
    for (std::size_t i = waiting.size(); i-- > 0;) {
        // This copy keeps the bubble alive once its list entry is erased. Walking from the back
        // leaves the indexes still to be visited unchanged.
        ge::Shared<Bubble> b = waiting[i];
        if (b->childByName("Dragon") != nullptr) continue;
        waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
        b->m_attach = ATTACH_NONE;
        m_ui.dropBall(b);
        b->m_life = 0;
    }

    // Each pass that continues has sent at least one bubble, so the loop ends. With one start cell
    // that has two free neighbours and five bubbles waiting, the first pass sends two, and the
    // next searches around those two cells for the other three.
    while (!waiting.empty()) {
        Bat_fly_sound();
        std::vector<Cell> used;
        for (const Cell& c : cells) {
            for (const ge::Pt2& n : Algorithm::GetRoundPosVt(point(c))) {
                if (waiting.empty()) break;
                const Cell cell = GameUI::cellAt(n);
                if (!isFree(cell)) continue;
                ge::Shared<Bubble> b = waiting.back();
                waiting.pop_back();
                BatBall_Fly(b, cell);
                used.push_back(cell);
            }
            if (waiting.empty()) break;
        }
        // These places are used up. The parameter is a copy, so clearing the member does not touch
        // the cells being walked here.
        m_ui.m_batPos_vt.clear();
        // The next bubbles settle around the cells just given out.
        if (used.empty()) break;
        cells = std::move(used);
    }
}

void BatBubbles::BatBall_Fly(const ge::Shared<Bubble>& b, Cell cell) {
    auto* dragon = b->childByNameAs<ge::Rig>("Dragon");
    if (dragon == nullptr) return;
    dragon->play("baoqiu_feizou");
    if (b->parent() == nullptr && m_ui.m_bubble_layer) m_ui.m_bubble_layer->addChild(b);
    // The start is read before just_setPos, so the distance is measured from where the bubble was.
    // At 300 pixels per second, a 450 pixel trip takes 1.5 seconds.
    const ge::Pt2 from = b->position();
    const ge::Pt2 to = b->just_setPos(point(cell), false);
    b->setLocalZ(kCarriedZ);
    m_ui.m_bat_map.emplace(cell, b);
    // The callback holds its own reference, because the bubble has already left the waiting list
    // and must last until the flight ends.
    b->runAction(ge::sequence({ge::moveTo((to - from).length() / kCarrySpeed, to),
                               ge::call([this, b] { FlyingBatBall_EndAction(b); })}));
    b->m_bat_carried = true;
}

void BatBubbles::FlyingBatBall_EndAction(const ge::Shared<Bubble>& b) {
    b->m_bat_carried = false;
    if (auto* dragon = b->childByNameAs<ge::Rig>("Dragon")) dragon->play("daiji");
    const Cell cell = GameUI::cellOf(*b);
    auto flying = m_ui.m_bat_map.find(cell);
    // The entry is erased only if it is this bubble's; another one may be heading for the same
    // cell.
    if (flying != m_ui.m_bat_map.end() && flying->second == b) m_ui.m_bat_map.erase(flying);

    // After the win the bats let go, also of a bubble still on its way.
    if (m_ui.m_target_done) {
        b->setLocalZ(1);
        letGo(b);
        return;
    }

    // One occupied neighbour is enough to hang from. The cell is tested again on landing because
    // the board may have changed during the flight.
    bool holds = false;
    for (const ge::Pt2& n : Algorithm::GetRoundPosVt(point(cell)))
        holds = holds || m_ui.m_bubble_map.count(GameUI::cellAt(n)) != 0;
    if (m_ui.m_bubble_map.count(cell) == 0 && holds) {
        b->setLocalZ(1);
        b->setRotation(0);
        m_ui.m_all_vt.push_back(b);
        m_ui.m_side_vt.push_back(b);
        m_ui.m_bubble_map[cell] = b;
        m_ui.notifyAdded(cell);
        return;
    }
    b->setLocalZ(1);
    m_ui.m_batBall_vt.push_back(b);
    // The hang search must run before sendBats: FlyingBatBall cleared m_batPos_vt, and with no
    // places listed sendBats would drop the bubble at once.
    m_ui.check_Drops();
    sendBats();
}

void BatBubbles::letGo(const ge::Shared<Bubble>& b) {
    if (!b) return;
    if (b->childByName("Dragon") != nullptr) {
        b->removeChildByName("Dragon");
        // The lone bat starts from the bubble's place, so it is made before dropBall takes the
        // bubble over.
        BatBall_FlyAway(b->position());
    }
    // The attachment is cleared first, so dropBall receives a bubble without a bat.
    b->m_attach = ATTACH_NONE;
    b->m_bat_carried = false;
    m_ui.dropBall(b);
    b->m_life = 0;
}

void BatBubbles::Check_Flying_bat() {
    if (m_ui.m_target_done && !m_ui.m_batBall_vt.empty()) {
        GameUI::BubbleList waiting;
        waiting.swap(m_ui.m_batBall_vt);
        for (const ge::Shared<Bubble>& b : waiting) letGo(b);
    }
    m_ui.Check_m_erasr_vt();
}

void BatBubbles::BatBall_FlyAway(ge::Pt2 position) {
    ge::Pt2 at = position;
    // The lone bat is added to the level screen, not to the bubble layer, so the layer's rotation
    // and offset have to be worked into its position.
    if (ge::Element* layer = m_ui.m_bubble_layer.get())
        at = Algorithm::GetPosFromBackAngle(position, layer->rotation()) + layer->position();
    ge::RigLibrary::get().load(kBatFile);
    ge::Rig* bat = ge::Rig::create(kBat);
    bat->setName("Dragon");
    bat->setPosition(at);
    m_ui.addChild(bat, kLoneBatZ);
    bat->play("feizou");
    // Left or right is picked at random. Over 6.66 seconds the bat covers about 1469 pixels,
    // roughly 220 per second, and then removes itself.
    const float dx = lrand48() % 2 != 0 ? 720.0f : -720.0f;
    bat->runAction(ge::sequence({ge::moveBy(kLoneBatFlight, {dx, 1280}), ge::removeSelf()}));
}

bool BatBubbles::Check_bat_fly_out(Cell cell) const {
    // Without an active wheel there is no play box to leave, so this test refuses no cell.
    if (!m_ui.m_wheel || !m_ui.m_wheel->active()) return false;
    return m_ui.m_wheel->Check_hit_wall(Algorithm::Enter_pos_Back_pos(point(cell)));
}

void BatBubbles::Bat_fly_sound() {
    int& ticks = carrySoundTicks(m_ui);
    // One counter serves all carried bubbles, so several passes of FlyingBatBall in the same frame
    // make one sound.
    if (ticks <= kCarrySoundFrames) return;
    AudioManager::GetInstance()->playSoundByTag(kCarrySound);
    ticks = 0;
}

// ---- the free bats' score -----------------------------------------------------------

void BatBubbles::batHit(ge::Element* node, int batHits) {
    // A contact with a node that is not a Bat ends here without scoring.
    auto* bat = dynamic_cast<Bat*>(node);
    if (bat == nullptr) return;
    const int points = bat->collide();
    Bat_add_score(bat, points);
    play_bat_sound(batHits);
    // The loop runs over a copy of the list, so an observer may add or remove observers while it
    // is being told.
    for (LevelObserver* o : std::vector(m_ui.m_observers)) o->onBatHit(m_ui, points);
}

void BatBubbles::Bat_add_score(ge::Element* bat, int points) {
    m_ui.addScore(points);
    if (auto* shown = dynamic_cast<ge::FontLabel*>(bat->childByName("Bat_score"))) {
        // The tag holds the running total: a hit of 25 followed by one of 50 shows 75. Once the
        // label has removed itself, the next hit starts a new total.
        shown->setTag(shown->tag() + points);
        shown->setText(std::to_string(shown->tag()));
        return;
    }
    ge::FontLabel* label = ge::FontLabel::create("UI/Num/win_label.fnt", std::to_string(points));
    label->setTag(points);
    label->setPosition(bat->size().w * 0.5f, bat->size().h * 0.5f + 100);
    label->setAnchor({0.5f, 0});
    label->setScale(2.0f);
    bat->addChild(label, 10, "Bat_score");
    std::vector<ge::Action*> steps = Algorithm::Add_moveAction(2.0f, 0.01f);
    // The label's end: a puff where it stood, then it goes.
    steps.push_back(ge::callWith([](ge::Element* self) {
        if (ge::Element* parent = self->parent()) {
            ge::Emitter* puff = ge::Emitter::create("yun.plist");
            puff->setPosition(self->position());
            // The puff goes to the label's parent, since a child of the label would vanish with it
            // in the next step.
            parent->addChild(puff, 0);
            puff->runAction(ge::sequence({ge::delay(0.5), ge::removeSelf()}));
        }
    }));
    steps.push_back(ge::removeSelf());
    label->runAction(ge::sequence(std::move(steps)));
}

void BatBubbles::play_bat_sound(int n) {
    int& ticks = hitSoundTicks(m_ui);
    if (ticks <= kHitSoundFrames) return;
    static constexpr int kTags[] = {8, 9, 10};
    // Contacts 0, 1 and 2 pick tags 8, 9 and 10; any other number, negative ones included, plays
    // 11.
    AudioManager::GetInstance()->playSoundByTag(n >= 0 && n < 3 ? kTags[n] : 11);
    ticks = 0;
}
