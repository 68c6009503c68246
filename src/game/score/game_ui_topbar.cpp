// GameUI: the top bar's side of the level screen: building it, the target counter, the
// star bar and the stars, and the flights that end at the mode icon.

#include "audio/audio_manager.h"
#include "board/algorithm.h"
#include "engine/graph/picture.h"
#include "engine/motion/action.h"
#include "engine/rig/rig.h"
#include "engine/rig/rig_library.h"
#include "game/game_ui.h"
#include "game/score/game_top_ui.h"

namespace {
constexpr int kCollectSound = 65;
constexpr const char* kStarFile = "Ani2018/hdmz/hdmz.ExportJson";
constexpr int kStarZ = 10;
/// The star show stops this far below its marker.
constexpr float kStarBelowMarker = 15;
constexpr double kStarFlight = 0.5;
constexpr int kRoofStarZ = 6;
constexpr double kRoofStarFlight = 1.0;
}  // namespace

GameTopUI* GameUI::topBar() const {
    // initTopBar stores a GameTopUI here, which is what makes the unchecked cast valid. Before
    // that the result is null, so callers test it.
    return static_cast<GameTopUI*>(m_topBar.get());
}

// `m_level` and `m_levelData` must be filled before this call, since the bar's texts, icon and
// marker places are taken from them here.
void GameUI::initTopBar() {
    GameTopUI* bar = GameTopUI::create();
    m_topBar = bar;
    if (m_topUI) m_topUI->addChild(bar);
    bar->Set_level_num(m_level);
    bar->init_ui(m_levelData);
}

void GameUI::showTargetProgress(int now, int target) {
    if (GameTopUI* bar = topBar()) bar->setTarget(now, target);
}

void GameUI::topTargetDone() {
    // From now on the bar's collect_light picks the target-complete glow.
    if (GameTopUI* bar = topBar()) bar->m_target_done = true;
}

void GameUI::updateStarBar() {
    // `m_bar_score` is the target last written by updataStarBar; repeated calls bring the bar up
    // to it.
    if (GameTopUI* bar = topBar()) bar->Update_Score_bar(m_bar_score);
}

// ---- stars --------------------------------------------------------------------------

void GameUI::collect_star(int k) {
    if (k < 1 || k > 3) return;
    AudioManager::GetInstance()->playSoundByTag(kCollectSound);
    // Set before the show starts, because updataStarBar uses this count to decide which star may
    // come next.
    m_star_num = k;
    ge::RigLibrary::get().load(kStarFile);
    ge::Rig* show = ge::Rig::create("hdmz");
    show->setPosition(m_width * 0.5f, m_height * 0.5f);
    // The tag carries the star number through the show; both collect_star_end methods subtract 1
    // from it to find the marker.
    addChild(show, kStarZ, k);
    // The show is this layer's child: its events only come while the layer lives.
    show->setMovementHandler([this](ge::Rig* rig, ge::MovementEvent kind, const std::string& movement) {
        if (kind != ge::MovementEvent::complete) return;
        // The show has two movements. The end of "hdmz" starts the flight to the marker, the
        // flight's last step plays "hdmz1", and the end of that lights the marker and removes the
        // rig.
        if (movement == "hdmz") {
            collect_star_end(rig);
        } else if (movement == "hdmz1") {
            if (GameTopUI* bar = topBar()) bar->collect_star_end(rig);
            rig->removeFromParent();
        }
    });
    show->play("hdmz", ge::RigLoop::once);
}

void GameUI::collect_star_end(ge::Element* node) {
    if (!node) return;
    ge::Pt2 marker = node->position();
    // The marker's world position is brought into this layer's space, where the rig moves. Without
    // a bar the rig just sinks 15 from where it stands.
    if (GameTopUI* bar = topBar()) marker = toLocal(bar->getStarPosition(node->tag() - 1));
    marker.y -= kStarBelowMarker;
    node->runAction(ge::sequence({ge::spawn({ge::scaleTo(kStarFlight, 0.5f), ge::moveTo(kStarFlight, marker)}),
                                  ge::callWith([](ge::Element* self) {
                                      // Undoes the shrink to 0.5 made during the flight, so that
                                      // "hdmz1" plays at full size.
                                      self->setScale(1);
                                      if (auto* rig = dynamic_cast<ge::Rig*>(self)) {
                                          rig->play("hdmz1", ge::RigLoop::once);
                                      }
                                  })}));
}

// ---- flights to the mode icon ------------------------------------------------------

void GameUI::show_topStarFly(ge::Pt2 position) {
    AudioManager::GetInstance()->playSoundByTag(kCollectSound);
    ge::Picture* star = ge::Picture::fromName("RoofStars.png");
    star->setPosition(position);
    addChild(star, kRoofStarZ);
    // This spin and pulse has no end of its own; it runs beside the flight until collect_light
    // removes the star.
    star->runAction(ge::repeatForever(ge::spawn(
        {ge::rotateBy(2, 240), ge::sequence({ge::scaleTo(0.5, 2.0f), ge::scaleTo(0.5, 1.0f)})})));
    ge::Pt2 icon = position;
    if (GameTopUI* bar = topBar()) icon = toLocal(bar->getModelPosition());
    const ge::Pt2 control{360, m_height - 100};
    // check_target runs as the star sets off, and the icon's glow follows only when the star
    // arrives a second later.
    star->runAction(ge::sequence({ge::call([this] { check_target(); }),
                                  Algorithm::GetBezier(static_cast<float>(kRoofStarFlight), control, icon, {0, 0}),
                                  ge::callWith([this](ge::Element* self) { collect_light(self); })}));
}

void GameUI::collect_light(ge::Element* node) {
    if (GameTopUI* bar = topBar()) bar->collect_light();
    // The bar reacts even when there is no node to remove.
    if (node) node->removeFromParent();
}
