// AddedBubbles: the flight of extra bubbles into the shooter queue, and the five extra
// bubbles of the pre-level items.

#include "game/boosters/added_bubbles.h"

#include <algorithm>
#include <cstdlib>

#include "audio/audio_manager.h"
#include "board/bubble.h"
#include "engine/graph/picture.h"
#include "engine/motion/action.h"
#include "engine/rig/rig.h"
#include "engine/rig/rig_library.h"
#include "game/boosters/item_shows.h"
#include "game/game_ui.h"

namespace {
constexpr int kFlySound = 46;
constexpr int kQueueZ = 3;
constexpr int kPictureZ = 10;
constexpr double kPictureGrow = 1.0;
constexpr const char* kFlyingFrame = "addBall_Bubble.png";
constexpr const char* kLightFile =
    "Ani2018/BuChongQiu_HuiDaoFaSheJieMian_Effect/BuChongQiu_HuiDaoFaSheJieMian_Effect.ExportJson";
constexpr const char* kLightArmature = "BuChongQiu_HuiDaoFaSheJieMian_Effect";
constexpr const char* kAddTenPicture = "UI/PropIcons/show_get_props_add.png";
/// The five extra bubbles (the item is stored as "TENBALL", but five come).
constexpr int kExtraBubbles = 5;
}  // namespace

AddedBubbles::AddedBubbles(GameUI* level) : m_level(level) {
    setName(kName);
}

AddedBubbles* AddedBubbles::create(GameUI* level) {
    return ge::make<AddedBubbles>(level);
}

// The counter's position is relative to its parent, so it goes through world coordinates into
// those of the level screen. Without a counter, or with one that is not attached, the first queue
// slot is the target.
ge::Pt2 AddedBubbles::counterPosition() const {
    const GameUI& ui = *m_level;
    ge::Element* counter = ui.m_shoot_num_label.get();
    if (!counter || !counter->parent()) return ui.slotPosition(0);
    return ui.toLocal(counter->parent()->toWorld(counter->position()));
}

// ---- the flight ---------------------------------------------------------------------

void AddedBubbles::add_ball(int count, ge::Pt2 from) {
    if (count <= 0) return;
    GameUI& ui = *m_level;
    AudioManager::GetInstance()->playSoundByTag(kFlySound, false);
    m_addBall_pos = from == ge::Pt2{0, 0} ? ge::Pt2{ui.m_width * 0.5f, ui.m_height * 0.5f} : from;
    // Input comes back at the arrival before the last one (at the only one for a
    // single bubble).
    m_addBall_num = std::max(count - 1, 1);
    ui.m_adding_ball = true;
    // The lambda picks the overload that takes a node, which launches a single bubble.
    auto one = [this](ge::Element* node) { add_ball(node); };
    runAction(ge::repeat(ge::sequence({ge::delay(kInterval), ge::callWith(one)}), count));
}

void AddedBubbles::add_ball(ge::Element* node) {
    (void)node;
    GameUI& ui = *m_level;
    // Only a picture flies; the real Bubble is created by updataBall when it arrives.
    ge::Picture* flying = ge::Picture::fromName(kFlyingFrame);
    flying->setPosition(m_addBall_pos);
    ui.addChild(flying, kFlyingZ);
    const ge::Pt2 to = counterPosition();
    ge::Element* counter = ui.m_shoot_num_label.get();
    float parentY = to.y;
    // Takes the height of the panel that holds the counter, in level coordinates; without such a
    // panel the counter's own height stays in use.
    if (counter && counter->parent() && counter->parent()->parent()) {
        ge::Element* panel = counter->parent();
        parentY = ui.toLocal(panel->parent()->toWorld(panel->position())).y;
    }
    const float r = static_cast<float>(lrand48() % 200);
    // The random part spreads the curves. With a width of 640 the control point's x lies between
    // 160 and 359, and its y is 160 less than the panel's.
    const ge::Pt2 control{ui.m_width * 0.25f + r, parentY - ui.m_width * 0.25f};
    // The order counts: updataBall queues the bubble while m_revive_addBall is still as the batch
    // set out with it, and only then may add_ball_end clear it and give input back.
    flying->runAction(ge::sequence({ge::bezierTo(kFlight, control, control, to),
                                    ge::callWith([this](ge::Element* n) { updataBall(n); }),
                                    ge::callWith([this](ge::Element* n) { add_ball_end(n); }),
                                    ge::removeSelf()}));
}

void AddedBubbles::show_add_ball_light() {
    GameUI& ui = *m_level;
    ge::Element* counter = ui.m_shoot_num_label.get();
    if (!counter) return;
    ge::RigLibrary::get().load(kLightFile);
    ge::Rig* light = ge::Rig::create(kLightArmature);
    // The light becomes a child of the counter and inherits its scale, so the inverse cancels it:
    // 0.5 gives 2. A scale of 0 falls back to 1 to avoid dividing by zero.
    const float s = counter->scale() != 0 ? 1.0f / counter->scale() : 1.0f;
    light->setScale(s);
    light->setPosition(counter->size().w * 0.5f, counter->size().h * 0.5f);
    // The handler does not look at the kind of event, so the first one reported removes the light.
    light->setMovementHandler(
        [](ge::Rig* rig, ge::MovementEvent, const std::string&) { rig->removeFromParent(); });
    counter->addChild(light);
    light->playIndex(0, ge::RigLoop::once);
}

void AddedBubbles::updataBall(ge::Element* node) {
    (void)node;
    GameUI& ui = *m_level;
    show_add_ball_light();

    lrand48();  // one draw is dropped; the next picks the colour
    // The lower bound of 1 keeps the modulus from being zero; five colours give 0 to 4.
    const int colour = static_cast<int>(lrand48() % std::max(ui.m_levelData.colours, 1));
    ge::Shared<Bubble> ball = Bubble::create(BallData(colour, 0, 0, 0));
    if (ui.m_levelData.mode == MODE_WHEEL) ball->m_wheel_flight = true;
    ui.m_shoot_vt.push_back(ball);
    if (ui.m_revive_addBall) ui.update_shoot_color(true);

    ui.m_levelData.shots += 1;
    ui.Change_shoot_num(ui.m_levelData.shots);
    // Worked out again from the raised count, so a launcher that had run out can shoot again.
    ui.m_no_shoot = ui.m_levelData.shots < 1;
    // After the win the bubble goes into the pots with the others: the bonus run takes
    // it, or a new run when the last one is over.
    if (ui.m_target_done && !ui.m_bonus_running) ui.shoot_all_balls();

    // A short queue shows the newcomer on the first free slot.
    const std::size_t n = ui.m_shoot_vt.size();
    // With m_pre_three, queue lengths 1, 2 and 3 use slots 0, 1 and 2 at scales 1, 0.6 and 0.4.
    // Without it, length 2 uses slot 3 and a third bubble is not shown. A value of -1 means that
    // the bubble waits in the queue unseen.
    int slot = -1;
    float scale = 1.0f;
    if (n == 1) {
        slot = 0;
    } else if (n == 2) {
        slot = ui.m_pre_three ? 1 : 3;
        scale = 0.6f;
    } else if (n == 3 && ui.m_pre_three) {
        slot = 2;
        scale = 0.4f;
    }
    if (slot < 0) return;
    if (!ball->parent()) ui.addChild(ball, kQueueZ);
    ball->setPosition(ui.slotPosition(slot));
    ball->setScale(ball->m_base_scale * scale);
    if (slot == 0) ui.change_halo(nullptr);
}

void AddedBubbles::add_ball_end(ge::Element* node) {
    (void)node;
    GameUI& ui = *m_level;
    const int before = m_addBall_num;
    m_addBall_num -= 1;
    // Compares the value from before the decrement. For five bubbles the count starts at 4, so the
    // fourth arrival sees 1 and releases the input, while the fifth sees 0 and changes nothing.
    if (before != 1) return;
    ui.m_adding_ball = false;
    // Only a revive touches the play flags; clearing its own flag here ends the revive's special
    // handling for later arrivals.
    if (ui.m_revive_addBall) {
        ui.m_revive_addBall = false;
        ui.m_can_change = true;
        ui.m_touch_on = true;
        ui.m_playing = true;
    }
}

// ---- five extra bubbles -------------------------------------------------------------

bool AddedBubbles::use_addtenball() {
    GameUI& ui = *m_level;
    if (!ui.m_pre_addten) return false;
    ui.check_poplayer();
    ge::Picture* picture = ge::Picture::fromFile(kAddTenPicture);
    picture->setPosition(ui.m_width * 0.5f, ui.m_height * 0.5f);
    picture->setScale(0);
    ui.addChild(picture, kPictureZ);
    GameUI* level = m_level;
    // The picture grows from nothing in one second, then come the burst, if the level has an
    // ItemShows, and the five bubbles; the picture is removed last.
    picture->runAction(ge::sequence({ge::scaleTo(kPictureGrow, 1.0f), ge::call([level] {
                                         if (ItemShows* shows = level->itemShows())
                                             shows->bomb_effect(nullptr);
                                     }),
                                     ge::call([this] { use_addten(); }), ge::removeSelf()}));
    return true;
}

void AddedBubbles::use_addten() {
    addFiveThenGather();
}

// The fifth bubble lands about 5 x 0.1 + 1 = 1.5 s after the start, so the wait of 2 s lets all
// five reach the queue before the show. A longer interval or flight, or more bubbles, has to be
// weighed against kThenGather.
void AddedBubbles::addFiveThenGather() {
    GameUI* level = m_level;
    // The chain runs on the level screen itself, as the rest of the start order does.
    level->runAction(
        ge::sequence({ge::call([this] {
                          add_ball(kExtraBubbles, {0, 0});
                      }),
                      ge::delay(kThenGather), ge::call([level] { level->Cohesion_ball(); })}));
}
