// GameTopUI: the top bar of a level (level number, mode icon, target, score, star bar).

#include "game/score/game_top_ui.h"

#include <algorithm>
#include <cstdio>

#include "app/app_manager.h"
#include "app/scene_manager.h"
#include "audio/audio_manager.h"
#include "engine/app/app.h"
#include "engine/motion/action.h"
#include "engine/rig/rig.h"
#include "engine/rig/rig_library.h"
#include "engine/ui/layout.h"
#include "game/game_ui.h"

namespace {
constexpr const char* kGlowFile = "Ani2018/mubiaotexiao/mubiaotexiao.ExportJson";
constexpr const char* kGlow = "mubiaotexiao";
constexpr int kGlowZ = 7;
/// The glow movements: the ordinary one and the target-complete one.
constexpr int kGlowPlain = 0;
constexpr int kGlowDone = 1;
/// Sounds of stars 1, 2 and 3 reaching their markers.
constexpr int kStarSounds[3] = {25, 26, 27};
/// Star markers sit this far left of their threshold on the bar.
constexpr float kMarkerInset = 3;

/// Two pulses between `high` and `low`, 0.25 s per step.
ge::Action* pulse(float high, float low) {
    // The whole pulse lasts 2 x (0.25 + 0.25) = 1 s and ends on `low`. The scales are absolute, so
    // `low` is the size the node keeps afterwards, and pulses that overlap still settle on the
    // same value.
    return ge::repeat(ge::sequence({ge::scaleTo(0.25, high), ge::scaleTo(0.25, low)}), 2);
}

/// The top score of a header as a divisor (a zero or negative one counts as 1).
float starTop(const NormalData& header) {
    return static_cast<float>(std::max(header.star3, 1));
}
}  // namespace

GameTopUI::GameTopUI() = default;

const char* GameTopUI::layoutFile(int phoneMode) {
    return phoneMode == 2 ? "UI/GameTopUI_Min.json" : "UI/GameTopUI.json";
}

const char* GameTopUI::modeIcon(int mode) {
    switch (mode) {
        case MODE_SAVE:
            return "UI/GameUI/iconSave.png";
        case MODE_WHEEL:
            return "UI/GameUI/iconGhost.png";
        case MODE_HIT:
            return "UI/GameUI/iconHit.png";
        default:
            return "UI/GameUI/iconHoles.png";
    }
}

GameTopUI* GameTopUI::create() {
    GameTopUI* bar = ge::make<GameTopUI>();
    ge::LayoutRoot* root = ge::Layout::load(layoutFile(AppManager::getInstance()->getPhoneMode()));
    SceneManager::adjustLayoutPostion(root);
    SceneManager::fitToScreen(root);
    bar->addChild(root);
    ge::Element* panel = root->childByName("Panel");
    bar->m_panel = panel;
    if (panel) {
        bar->m_level = panel->childByNameAs<ge::DigitText>("level");
        bar->m_modelNum = panel->childByNameAs<ge::FontText>("ModelNum");
        bar->m_modelIcon = panel->childByNameAs<ge::ImageWidget>("ModelIcon");
        bar->m_score = panel->childByNameAs<ge::DigitText>("score");
        bar->m_bar = panel->childByNameAs<ge::ProgressBar>("gameBar");
        char name[16];
        for (int i = 0; i < 3; ++i) {
            std::snprintf(name, sizeof name, "star_%d", i);
            bar->m_stars[i] = panel->childByNameAs<ge::Button>(name);
            // A bright marker means an earned star. updataStarBar reads this state back through
            // `dim`, so the markers have to start dark.
            if (bar->m_stars[i]) bar->m_stars[i]->setBright(false);
        }
        if (ge::Element* roof = panel->childByName("roof")) roof->setVisible(false);
    }
    if (bar->m_score) bar->m_score->setText("0");
    // Update_Score_bar can only raise the percentage, so zero is set here as its starting point.
    if (bar->m_bar) bar->m_bar->setPercent(0);
    return bar;
}

ge::Button* GameTopUI::star(int index) const {
    // An index outside 0..2 gives null just as a missing marker does, and getStarPosition then
    // falls back to the screen centre.
    return index >= 0 && index < 3 ? m_stars[index].get() : nullptr;
}

void GameTopUI::Set_level_num(int level) {
    if (!m_level) return;
    char text[16];
    // The precision pads with zeros to three digits and does not cut longer numbers: 7 shows as
    // "007", 1234 as "1234".
    std::snprintf(text, sizeof text, "%.3d", level);
    m_level->setText(text);
}

void GameTopUI::init_ui(const NormalData& header) {
    init_targetPictrue(header.mode);
    setTarget(0, header.target);
    init_StarBar(header);
}

void GameTopUI::init_targetPictrue(int mode) {
    if (m_modelIcon) m_modelIcon->setPicture(modeIcon(mode));
}

// Takes the bar's x as its middle and spreads the markers from its left end. With width 200, x 300
// and star scores 1000, 2500 and 5000, x0 is 200 and the markers land at 237, 297 and 397. The
// third always sits at the right end, because the full bar stands for the top score.
void GameTopUI::init_StarBar(const NormalData& header) {
    if (!m_bar) return;
    const float b = m_bar->boundingBox().w;
    const float x0 = m_bar->x() - b / 2;
    const float top = starTop(header);
    const float at[3] = {x0 + b * static_cast<float>(header.star1) / top - kMarkerInset,
                         x0 + b * static_cast<float>(header.star2) / top - kMarkerInset,
                         x0 + b - kMarkerInset};
    for (int i = 0; i < 3; ++i) {
        if (m_stars[i]) m_stars[i]->setX(at[i]);
    }
}

void GameTopUI::setTarget(int now, int target) {
    if (!m_modelNum) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", now, target);
    m_modelNum->setText(text);
}

void GameTopUI::setScore(int score) {
    if (!m_score) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", score);
    m_score->setText(text);
}

void GameTopUI::Update_Score_bar(int percent) {
    // One call adds one point, so a bar at 37 needs three calls to reach a target of 40. This
    // gradual climb is why the target is kept apart in the layer's `m_bar_score`.
    if (m_bar && m_bar->percent() < static_cast<float>(percent)) m_bar->setPercent(m_bar->percent() + 1);
}

// Runs from GameUI::addScore after each gain. The share of the top score is capped at 1 and cut to
// a whole percentage: 1234 of 5000 gives 24. If one gain passes several thresholds, the later
// stars wait for later calls.
void GameTopUI::updataStarBar(GameUI* layer) {
    if (!layer) return;
    const NormalData& header = layer->m_levelData;
    const float top = starTop(header);
    const float d = std::min(static_cast<float>(layer->m_score) / top, 1.0f);
    layer->m_bar_score = static_cast<int>(d * 100);
    auto dim = [this](int i) { return !m_stars[i] || !m_stars[i]->isBright(); };
    // Each test also needs the star before it, so one score change earns one star at most.
    if (d >= static_cast<float>(header.star1) / top && dim(0) && layer->m_star_num == 0) {
        // collect_star raises `m_star_num` at once, while the marker turns bright only when the
        // show ends. The count in the test therefore stops a second show of the same star during
        // the flight.
        layer->collect_star(1);
    } else if (d >= static_cast<float>(header.star2) / top && dim(1) && layer->m_star_num == 1) {
        layer->collect_star(2);
    } else if (d >= 1 && dim(2) && layer->m_star_num == 2) {
        layer->collect_star(3);
    }
}

void GameTopUI::collect_star_end(ge::Element* node) {
    if (!node) return;
    // The tag is the star number 1..3 that collect_star gave the rig. Tag 2 lights marker 1 and
    // plays sound 26.
    const int index = node->tag() - 1;
    if (index < 0 || index > 2) return;
    if (m_stars[index]) m_stars[index]->setBright(true);
    AudioManager::GetInstance()->playSoundByTag(kStarSounds[index]);
}

void GameTopUI::collect_light() {
    ge::RigLibrary::get().load(kGlowFile);
    // Each kind of glow has its own flag, so the target-complete glow can start while the ordinary
    // one is still playing. A repeated call for a glow already on show only pulses the counter and
    // icon again. The handler keeps this pointer and so clears the flag it set, even if
    // `m_target_done` changes meanwhile.
    bool* showing = m_target_done ? &m_done_glow : &m_glow;
    if (!*showing && m_panel) {
        *showing = true;
        ge::Rig* glow = ge::Rig::create(kGlow);
        glow->setPosition(m_modelIcon ? m_modelIcon->position() : ge::Pt2{});
        m_panel->addChild(glow, kGlowZ);
        // The glow is in this bar's subtree, so its events only come while the bar lives.
        glow->setMovementHandler([showing](ge::Rig* rig, ge::MovementEvent kind, const std::string&) {
            if (kind != ge::MovementEvent::complete) return;
            *showing = false;
            // Removal comes last because it may release the rig together with this handler and its
            // captured pointer.
            rig->removeFromParent();
        });
        glow->playIndex(m_target_done ? kGlowDone : kGlowPlain, ge::RigLoop::once);
    }
    if (m_modelNum) m_modelNum->runAction(pulse(1.3f, 1.2f));
    if (m_modelIcon) m_modelIcon->runAction(pulse(0.9f, 0.8f));
}

ge::Pt2 GameTopUI::screenCentre() const {
    ge::Extent v = ge::App::get().visibleSize();
    ge::Pt2 o = ge::App::get().visibleOrigin();
    // The visible area need not start at zero: origin (0, 40) with size 720 x 1200 gives (360,
    // 640).
    return {o.x + v.w * 0.5f, o.y + v.h * 0.5f};
}

ge::Pt2 GameTopUI::worldOf(const ge::Element* widget) const {
    if (!widget || !widget->parent()) return screenCentre();
    // A widget's position is in its parent's space, so the parent does the conversion. Callers
    // turn the world point into their own space with toLocal.
    return widget->parent()->toWorld(widget->position());
}

ge::Pt2 GameTopUI::getScorePosition() const {
    return worldOf(m_score.get());
}

ge::Pt2 GameTopUI::getModelPosition() const {
    return worldOf(m_modelIcon.get());
}

ge::Pt2 GameTopUI::getStarPosition(int index) const {
    return worldOf(star(index));
}
