// GameUI: the shooter queue on the shooter panel — its slots, the colour correction
// after every shot, the counter, the queue animations, the swap and its hint, and the
// launcher halo.
//
// The panel is the layout "UI/GameShootUI.json" inside m_shootUI. Slot 0 is the launcher;
// the next bubble waits on slot 3 (slot 1 with the oracle magic, which also shows a third
// bubble on slot 2). Queue bubbles are children of the level screen itself, placed on the
// slots' positions in its space.

#include <algorithm>
#include <cmath>
#include <string>

#include "app/scene_manager.h"
#include "audio/audio_manager.h"
#include "board/algorithm.h"
#include "board/bubble.h"
#include "engine/graph/emitter.h"
#include "engine/graph/labels.h"
#include "engine/motion/action.h"
#include "engine/ui/layout.h"
#include "engine/ui/text_widgets.h"
#include "engine/ui/widget.h"
#include "game/game_ui.h"

namespace {

constexpr int kQueueZ = 3;             // queue bubbles above the panel (z-order 1)
// Indexed by slot, not by place in the queue, and multiplied by the bubble's m_base_scale. Slots 1
// and 3 share 0.6 because either can hold the next bubble, depending on m_pre_three.
constexpr float kSlotScale[4] = {1.0f, 0.6f, 0.4f, 0.6f};
constexpr int kRedCounterAt = 5;       // shots left at which the counter turns red
constexpr float kSwapHintAfter = 5;    // seconds without a shot or a swap
constexpr float kOnSlot = 1e-3f;       // moves end within rounding of their target

const char* const kSlotNames[4] = {"Image_ball_0", "Image_ball_1", "Image_ball_2", "Image_ball_3"};

void playSound(int tag) {
    AudioManager::GetInstance()->playSoundByTag(tag, false);
}

/// Sets the text of whichever kind of label `label` is.
void setLabelText(ge::Element* label, const std::string& text) {
    // Tries each label class in turn, because the counter may be the layout's own widget or the
    // FontText that Change_shoot_num puts in its place. A null label or one of another class is
    // left as it is.
    if (auto* digits = dynamic_cast<ge::DigitText*>(label)) {
        digits->setText(text);
    } else if (auto* font = dynamic_cast<ge::FontText*>(label)) {
        font->setText(text);
    } else if (auto* plain = dynamic_cast<ge::PlainText*>(label)) {
        plain->setText(text);
    } else if (auto* fontLabel = dynamic_cast<ge::FontLabel*>(label)) {
        fontLabel->setText(text);
    } else if (auto* digitLabel = dynamic_cast<ge::DigitLabel*>(label)) {
        digitLabel->setText(text);
    }
}

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// ---- the panel ----------------------------------------------------------------------

ge::Element* GameUI::shootWidget(const std::string& name) const {
    return m_shootUI ? m_shootUI->findDeep(name) : nullptr;
}

// The widget's position is in its parent's space, so it goes through world space into the level
// screen's, where the queue bubbles live. A slot outside 0 to 3, or a panel that is not loaded
// yet, yields the point at which place_shoot_balls puts the panel root.
ge::Pt2 GameUI::slotPosition(int slot) const {
    const ge::Pt2 centre{m_width * 0.5f, m_height * 0.328125f};
    if (slot < 0 || slot > 3) return centre;
    ge::Element* widget = shootWidget(kSlotNames[slot]);
    if (!widget || !widget->parent()) return centre;
    return toLocal(widget->parent()->toWorld(widget->position()));
}

void GameUI::place_shoot_balls() {
    // The child's name serves as the "already loaded" mark, so a second call only places the
    // bubbles again and does not stack another panel.
    if (m_shootUI && !m_shootUI->childByName("GameShootUI")) {
        ge::LayoutRoot* root = ge::Layout::load("UI/GameShootUI.json");
        SceneManager::adjustLayoutPostion(root);
        root->setPosition(m_width * 0.5f, m_height * 0.328125f);
        m_shootUI->addChild(root, 0, "GameShootUI");
        if (auto* swap = dynamic_cast<ge::Widget*>(root->findDeep("Image_shoot"))) {
            swap->setTouchEnabled(true);
            swap->setTouchCallback(
                [this](ge::Widget* sender, ge::TouchPhase phase) { change_ball(sender, phase); });
        }
        m_shoot_num_label = root->findDeep("AtlasLabel_ball_number");
    }

    // Maps queue index to slot: index 1 goes to slot 3, or to slot 1 when three bubbles are shown.
    // The panel must be loaded before this, or slotPosition gives its fallback for each of them.
    const int slots[3] = {0, m_pre_three ? 1 : 3, 2};
    const std::size_t placed = m_pre_three ? 3 : 2;
    for (std::size_t i = 0; i < placed && i < m_shoot_vt.size(); ++i) {
        Bubble* bubble = m_shoot_vt[i];
        if (!bubble->parent()) addChild(bubble, kQueueZ);
        bubble->setPosition(slotPosition(slots[i]));
        bubble->setScale(bubble->m_base_scale * kSlotScale[slots[i]]);
        // The bubbles stay hidden on their slots until show_ball or a queue animation reveals
        // them.
        bubble->setVisible(false);
    }
}

// ---- colour correction and counter --------------------------------------------------

void GameUI::update_shoot_color(bool halo) {
    // Collects each colour still on the board once, then recolours the queue bubbles whose colour
    // is gone, taking the collected colours in turn. With colours A and B left and three outdated
    // bubbles, they become A, B, A. Bubbles that are not plain colours keep their type.
    m_color_vt.clear();
    for (const auto& [cell, bubble] : m_bubble_map) {
        if (isColourCode(bubble->m_type) && !contains(m_color_vt, bubble->m_type)) {
            m_color_vt.push_back(bubble->m_type);
        }
    }
    // With no colour left on the board the queue stays unchanged; going on would index an empty
    // list and divide by its zero size.
    if (!m_color_vt.empty()) {
        std::size_t k = 0;
        for (std::size_t i = 0; i < m_shoot_vt.size(); ++i) {
            Bubble* bubble = m_shoot_vt[i];
            if (!isColourCode(bubble->m_type) || contains(m_color_vt, bubble->m_type)) continue;
            bubble->change_type(m_color_vt[k]);
            k = (k + 1) % m_color_vt.size();
            if (i == 0) bubble->setScale(1.0f);
            if (i == 1) bubble->setScale(0.6f);
            if (i == 2 && m_pre_three) bubble->setScale(0.4f);
        }
    }
    if (!m_shoot_vt.empty()) {
        Bubble* front = m_shoot_vt.front();
        // Only a front bubble that is still waiting is put back on the launcher; one in flight
        // must keep its position. Its actions are stopped first, so that a running move cannot
        // carry it off again.
        if (!front->m_flying && front->m_type < LAVA) {
            front->setScale(1.0f);
            front->stopAllActions();
            front->setPosition(slotPosition(0));
        }
    }
    if (halo) change_halo(nullptr);
}

void GameUI::update_shoot_num() {
    // The front bubble is not counted. At a launch the flying shot still heads the queue, so a
    // queue of 6 gives 5, the shots left after this one.
    const int n = m_shoot_vt.empty() ? 0 : static_cast<int>(m_shoot_vt.size()) - 1;
    m_levelData.shots = n;
    Change_shoot_num(n);
    m_no_shoot = n <= 0;
}

void GameUI::Change_shoot_num(int n) {
    const std::string text = std::to_string(n);
    if (m_shoot_num_label) setLabelText(m_shoot_num_label, text);

    // Swaps the label for one in another font at the same place. Parent and z-order are read
    // before the removal, since the old label has no parent afterwards. The name is carried over
    // so that lookups by name still find the counter.
    auto replaceLabel = [this, &text](const char* font) -> ge::Element* {
        ge::Element* old = m_shoot_num_label;
        ge::FontText* label = ge::FontText::create(font, text);
        if (old && old->parent()) {
            label->setPosition(old->position());
            label->setName(old->name());
            ge::Element* parent = old->parent();
            const int z = old->localZ();
            old->removeFromParent();
            parent->addChild(label, z);
        }
        m_shoot_num_label = label;
        return label;
    };

    // m_shoot_red makes the font change once per crossing: going from 6 to 5 swaps the label and
    // starts the pulse, going on to 4 only changes the text. Rising above 5 again, or the level
    // being done, swaps it back.
    if (n <= kRedCounterAt && !m_shoot_red && !m_shoot_done) {
        ge::Element* label = replaceLabel("UI/Res_Shared/shootRed.fnt");
        m_shoot_red = true;
        label->runAction(ge::repeatForever(ge::sequence(
            {ge::scaleTo(0.2, 1.3f), ge::scaleTo(0.4, 1.6f), ge::scaleTo(0.1, 0.9f)})));
    } else if (m_shoot_red && (n > kRedCounterAt || m_shoot_done)) {
        ge::Element* label = replaceLabel("UI/Res_Shared/Bule_ballNum.fnt");
        label->setScale(1.0f);
        m_shoot_red = false;
    }
}

// The level is done: the counter leaves its red font at its next change.
void GameUI::shootPanelDone() {
    m_shoot_done = true;
}

// ---- queue animations ---------------------------------------------------------------

void GameUI::ball_change(int index, int slot) {
    // Moves the bubble at a queue index to a slot while scaling it to that slot's size. The queue
    // order itself is not touched, so callers reorder it first or pass the index that fits.
    if (index < 0 || index >= static_cast<int>(m_shoot_vt.size())) return;
    ge::Shared<Bubble> bubble = m_shoot_vt[static_cast<std::size_t>(index)];
    const bool onSlot = slot >= 0 && slot <= 3;
    // A bubble that joined the queue while it was longer than its slots (one of
    // add_ball's, counted with a shot still in flight) is not on the layer yet: it
    // enters at its slot, growing from nothing.
    if (onSlot && !bubble->parent()) {
        addChild(bubble, kQueueZ);
        bubble->setVisible(true);
        bubble->setPosition(slotPosition(slot));
        bubble->setScale(0);
    }
    const float t = m_change_time;
    // A slot outside 0 to 3 makes the bubble shrink to nothing where it stands.
    const float target = bubble->m_base_scale * (onSlot ? kSlotScale[slot] : 0.0f);
    const ge::Pt2 to = onSlot ? slotPosition(slot) : bubble->position();

    const float c = bubble->scale();
    // Splits the change of scale into five equal parts. From 0.6 to 1.0, g is 0.08 and the steps
    // are 0.68, 0.76, 0.84 and 0.92; the factors below stretch them for a wobble, and the last
    // step lands exactly on the target.
    const float g = (target - c) / 5;
    const float s1 = c + g, s2 = s1 + g, s3 = s2 + g, s4 = s3 + g;
    const double step = t / 5.0;

    // Ends an earlier move still running, which would pull the bubble towards its old slot. That
    // move's closing call goes with it, and the new sequence brings its own.
    bubble->stopAllActions();
    ge::Action* motion = nullptr;
    if (m_target_done) {
        motion = ge::spawn({ge::scaleTo(0.2, target), ge::moveTo(0.2, to)});
    } else {
        // The move ends at t/3 + 0.6t, about 0.93t, so the bubble is on its slot shortly before
        // the scaling ends at t.
        motion = ge::spawn({
            ge::sequence({ge::scaleTo(step, s1 * 1.05f, s1 * 0.95f),
                          ge::scaleTo(step, s2 * 1.1f, s2 * 1.1f),
                          ge::scaleTo(step, s3 * 1.15f, s3 * 1.05f),
                          ge::scaleTo(step, s4 * 0.95f, s4), ge::scaleTo(step, target, target)}),
            ge::sequence({ge::delay(t / 3.0), ge::moveTo(t * 0.6, to)}),
        });
    }
    // Held weakly, so the pending action neither keeps the screen alive nor calls into one that is
    // gone.
    ge::Weak<GameUI> self(this);
    bubble->runAction(ge::sequence({motion, ge::call([self, slot] {
                                        GameUI* ui = self.get();
                                        if (!ui) return;
                                        if (slot == 0) ui->change_halo(nullptr);
                                        ui->m_can_change = true;
                                    })}));
}

void GameUI::advance_shoot_queue() {
    // Runs while the launched shot is still at index 0, as Shoot_ball_die erases it only later.
    // The waiting bubbles therefore start at index 1, and each is sent to the slot it will own
    // once the shot is gone.
    const std::size_t n = m_shoot_vt.size();
    auto enter = [this](std::size_t index, int slot) {
        Bubble* bubble = m_shoot_vt[index];
        if (!bubble->parent()) addChild(bubble, kQueueZ);
        bubble->setVisible(true);
        bubble->setPosition(slotPosition(slot));
        bubble->setScale(0);
    };
    if (m_pre_three) {
        if (n >= 2) ball_change(1, 0);
        if (n >= 3) ball_change(2, 1);
        if (n >= 4) {
            // Must come before ball_change, which starts from the bubble's current scale and
            // position: at scale 0 on its slot, the bubble grows in place.
            enter(3, 2);
            ball_change(3, 2);
        }
    } else {
        if (n >= 2) ball_change(1, 0);
        if (n >= 3) {
            enter(2, 3);
            ball_change(2, 3);
        }
    }
    // The size includes the shot just launched, so this happens with four shots left.
    if (n == 5 && !m_target_done) {
        playSound(28);
        showShotItemTip();
    }
    update_shoot_num();
}

// ---- swap ---------------------------------------------------------------------------

void GameUI::change_ball() {
    // Blocks a second swap while bubbles are moving; the closing call of ball_change sets the flag
    // again.
    if (!m_can_change) return;
    m_idle_hint_time = 0;
    // With a single bubble there is nothing to swap, and the swap stays possible.
    if (m_shoot_vt.size() < 2) return;
    m_can_change = false;

    auto onLayer = [this](std::size_t index) {
        Bubble* bubble = m_shoot_vt[index];
        if (!bubble->parent()) addChild(bubble, kQueueZ);
        bubble->setVisible(true);
    };
    if (m_pre_three && m_shoot_vt.size() >= 3) {
        // Only the first three places turn: A, B, C becomes B, C, A, and the bubbles behind them
        // keep their order.
        std::rotate(m_shoot_vt.begin(), m_shoot_vt.begin() + 1, m_shoot_vt.begin() + 3);
        for (std::size_t i = 0; i < 3; ++i) onLayer(i);
        ball_change(0, 0);
        ball_change(1, 1);
        ball_change(2, 2);
    } else {
        std::swap(m_shoot_vt[0], m_shoot_vt[1]);
        onLayer(0);
        onLayer(1);
        ball_change(0, 0);
        // With m_pre_three and just two bubbles left, the second one still waits on slot 1.
        ball_change(1, m_pre_three ? 1 : 3);
    }
}

void GameUI::change_ball(ge::Element* sender, ge::TouchPhase phase) {
    (void)sender;
    if (phase != ge::TouchPhase::began) return;
    // During a flight the front of the queue is the shot itself, and the collision code takes it
    // from there, so the order must not change until it is gone.
    if (m_shooting || !m_touch_on || m_item_loaded) return;
    playSound(0);
    change_ball();
}

void GameUI::Change_ball(ge::Element* node) {
    (void)node;
    playSound(0);
    change_ball();
}

void GameUI::show_ball() {
    for (std::size_t i = 0; i < m_shoot_vt.size() && i < 3; ++i) m_shoot_vt[i]->setVisible(true);
    change_halo(nullptr);
}

// ---- swap hint ----------------------------------------------------------------------

void GameUI::Tishi_change_ball_action(float dt) {
    if (m_target_done) return;
    m_idle_hint_time += dt;
    // shootBubble and change_ball set this time back to zero, so the hint repeats only while the
    // player does neither.
    if (m_idle_hint_time > kSwapHintAfter) {
        m_idle_hint_time = 0;
        change_ball_action();
    }
}

void GameUI::change_ball_action() {
    ge::Element* hint = shootWidget("Image_change");
    if (!hint) return;
    hint->setVisible(true);
    // The fade-in of zero length makes the picture opaque at once, since the previous run left it
    // faded out. The turn and the fade-out both end after 2 seconds.
    hint->runAction(ge::spawn({ge::sequence({ge::fadeIn(0), ge::rotateBy(2, -360)}),
                               ge::sequence({ge::delay(1), ge::fadeOut(1)})}));
}

// ---- launcher halo ------------------------------------------------------------------

void GameUI::change_halo(ge::Element* node) {
    (void)node;
    const ge::Pt2 launcher = slotPosition(0);
    Bubble* front = nullptr;
    // Searches by position, not by index: after a launch the front is the flying shot, while the
    // bubble arriving on the launcher is at index 1.
    for (const auto& bubble : m_shoot_vt) {
        if (bubble->position().distance(launcher) <= kOnSlot) {
            front = bubble;
            break;
        }
    }
    // The halo is rebuilt only for a new type. shootBubble resets m_halo_type to -1, so the next
    // bubble gets a fresh halo even if its type is the same.
    if (!front || front->m_type == m_halo_type) return;
    const int type = front->m_type;

    ge::Element* slot = shootWidget(kSlotNames[0]);
    if (slot) slot->removeChildByName("halo");
    std::string picture;
    for (const char* name : {"fasheqi_lizi", "fasheqi_lizi1"}) {
        auto* particles = m_shoot_lizi ? dynamic_cast<ge::Emitter*>(m_shoot_lizi->childByName(name)) : nullptr;
        // The call also returns the halo's picture name; the one from the last pass is used.
        picture = Algorithm::fasheqi_lizi_color(particles, type);
    }
    if (slot) {
        ge::Picture* halo = ge::Picture::fromName(picture);
        const float w = halo->size().w;
        // Fits the halo to one eleventh of the screen width: at width 660, a picture 80 wide gets
        // 60 / 80 = 0.75. A picture without width keeps scale 1.
        float s = w > 0 ? (m_width / 11) / w : 1.0f;
        if (type == LAVA || type == MAGIC) s *= 1.1f;
        halo->setPosition(slot->size().w * 0.5f, slot->size().h * 0.5f);
        if (type == RAINBOW) {
            halo->setScale(0);
            slot->addChild(halo, 10, "halo");
            halo->runAction(Algorithm::Rainbow_bg_effect(s));
        } else {
            halo->setScale(s);
            slot->addChild(halo, 0, "halo");
            halo->runAction(ge::repeatForever(ge::rotateBy(6, 360)));
        }
    }
    m_halo_type = type;
}
