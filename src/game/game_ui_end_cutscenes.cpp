// GameUI: the cut-scenes around a level and the witch's closing moves.
//
// Opening: Check_poplayer_end -> StartCutscenes (the mode's animation) -> its end ->
// StartCutscenesDone (the rest of the level start).
// Closing after a win: the bonus run is over (Check_is_gameOver) -> the next loop end of
// the witch's "shengli" -> "chongci" -> its end -> EndCustscenes (success) -> its end ->
// the win screen. After a loss: the declined revive (cancle_revive) -> EndCustscenes
// (failure) -> its end -> the lose screen.
//
// `m_cutscene_on` is set while a cut-scene's end has not been handled, so a second end
// event of the same animation does nothing; `m_cutscene_count` keeps the board dimmed
// (updateAllBlack) while a cut-scene runs.

#include "audio/audio_manager.h"
#include "engine/motion/action.h"
#include "engine/rig/rig_library.h"
#include "game/game_ui.h"

namespace {
constexpr int kOpeningSound = 71;
constexpr int kFailureSound = 69;
constexpr int kFireworkSound = 64;
constexpr int kWinMusic = 0;
constexpr int kCutsceneZ = 10;

constexpr const char* kSuccessArmature = "UI_CGCG";
constexpr const char* kSuccessFile = "Anis/win/UI_CGCG.ExportJson";
constexpr const char* kFailureArmature = "UI_CGSB";
constexpr const char* kFailureFile = "Anis/fail/UI_CGSB.ExportJson";

/// The witch's drawn height as a share of 0.8125 x the screen height.
constexpr double kWitchHeightShare = 0.4730769;
constexpr double kWitchScreenShare = 0.8125;
}  // namespace

GameUI::CutsceneArt GameUI::openingCutscene(int mode) {
    switch (mode) {
        case 1:
            return {"ZJXDW", "Anis/ZJXDW/ZJXDW.ExportJson", 0.9f};
        case 2:
            return {"JJXJL", "Anis/JJXJL/JJXJL.ExportJson", 0.9f};
        case 3:
            return {"xmjl", "Anis/xmjl/xmjl.ExportJson", 1.0f};
        default:
            return {"SJDBXX", "Anis/SJDBXX/SJDBXX.ExportJson", 0.9f};
    }
}

float GameUI::witchScale(float contentHeight, float screenHeight) {
    if (!(contentHeight > 0) || !(screenHeight > 0)) return 1.0f;
    const double share = static_cast<double>(contentHeight) / (kWitchScreenShare * screenHeight);
    return static_cast<float>(kWitchHeightShare / share);
}

// ---- opening --------------------------------------------------------------------------

void GameUI::StartCutscenes() {
    trace("StartCutscenes");
    AudioManager::GetInstance()->playSoundByTag(kOpeningSound);
    m_cutscene_on = true;
    ++m_cutscene_count;

    const CutsceneArt art = openingCutscene(m_levelData.mode);
    ge::RigLibrary::get().load(art.file);
    ge::Rig* animation = ge::Rig::create(art.armature);
    animation->setScale(art.scale);
    animation->playIndex(0);
    animation->setPosition(m_visibleSize.w * 0.5f, m_visibleSize.h * 0.5f);
    animation->setMovementHandler(
        [this](ge::Rig* rig, ge::MovementEvent event, const std::string& movement) {
            StartCutscenes_end(rig, event, movement);
        });
    addChild(animation, kCutsceneZ, kCutsceneName);
}

void GameUI::StartCutscenes_end(ge::Rig* animation, ge::MovementEvent event,
                                const std::string& movement) {
    (void)movement;
    if (event != ge::MovementEvent::complete || !m_cutscene_on) return;
    --m_cutscene_count;
    m_cutscene_on = false;
    ge::Shared<ge::Rig> keep(animation);  // the handler runs on the animation it removes
    animation->removeFromParent();
    StartCutscenesDone();
}

// ---- the witch --------------------------------------------------------------------------

void GameUI::animationEvent_after_shengli(ge::Rig* witch, ge::MovementEvent event,
                                          const std::string& movement) {
    if (event != ge::MovementEvent::loopComplete || movement != "shengli") return;
    trace("chongci");
    witch->setMovementHandler(
        [this](ge::Rig* rig, ge::MovementEvent next, const std::string& name) {
            animationEvent_after_chongci(rig, next, name);
        });
    witch->play("chongci");
}

void GameUI::animationEvent_after_chongci(ge::Rig* witch, ge::MovementEvent event,
                                          const std::string& movement) {
    (void)witch;
    if (event != ge::MovementEvent::complete || movement != "chongci") return;
    m_win_end = true;
    EndCustscenes();
}

void GameUI::animationEvent_witch(ge::Rig* witch, ge::MovementEvent event,
                                  const std::string& movement) {
    if (event != ge::MovementEvent::complete || movement != "shoot") return;
    witch->play("none");
}

// ---- closing ----------------------------------------------------------------------------

void GameUI::EndCustscenes() {
    trace("EndCustscenes");
    m_cutscene_on = true;
    ++m_cutscene_count;

    const bool success = m_win_end;
    if (success) {
        AudioManager::GetInstance()->playMusicByID(kWinMusic);
        auto firework = [this](ge::Element* node) { Firework(node); };
        runAction(ge::sequence({ge::delay(0.3), ge::callWith(firework), ge::delay(0.1),
                                ge::callWith(firework), ge::delay(0.1), ge::callWith(firework)}));
    } else {
        AudioManager::GetInstance()->playSoundByTag(kFailureSound);
    }
    ge::RigLibrary::get().load(success ? kSuccessFile : kFailureFile);
    ge::Rig* animation = ge::Rig::create(success ? kSuccessArmature : kFailureArmature);
    addChild(animation, kCutsceneZ, kCutsceneName);
    animation->playIndex(0);
    animation->setPosition(m_visibleSize.w * 0.5f, m_visibleSize.h * 0.5f);
    animation->setMovementHandler(
        [this](ge::Rig* rig, ge::MovementEvent event, const std::string& movement) {
            EndCutscenes_end(rig, event, movement);
        });
}

void GameUI::EndCutscenes_end(ge::Rig* animation, ge::MovementEvent event,
                              const std::string& movement) {
    (void)movement;
    if (event != ge::MovementEvent::complete || !m_cutscene_on) return;
    --m_cutscene_count;
    m_cutscene_on = false;
    ge::Shared<ge::Rig> keep(animation);  // the handler runs on the animation it removes
    animation->removeFromParent();
    // The result screen opens on the next action tick, outside the animation's step;
    // EndCutscenesDone opens nothing once the lose screen is up.
    runAction(ge::call([this] { EndCutscenesDone(); }));
}

void GameUI::Firework(ge::Element* node) {
    (void)node;
    trace("Firework");
    AudioManager::GetInstance()->playSoundByTag(kFireworkSound);
}
