// GameUI: the opening after the first scroll, up to the first aim.
//
// Order: Check_poplayer_end -> opening cut-scene -> StartCutscenesDone -> unlock shows
// (Check_has_guide) -> Ready_game (pre-level items) -> startGameBefore -> StartGame.
// Each step that takes time ends by calling the next one.

#include "app/cloud_load_ui.h"
#include "audio/audio_manager.h"
#include "board/bubble.h"
#include "engine/motion/action.h"
#include "game/game_ui.h"
#include "ui/dialogs/set_ui.h"

namespace {
/// Background music of a level in play.
constexpr int kLevelMusic = 2;
/// The curtain over a new level parts this long after the level is built.
constexpr float kCurtainDelay = 0.2f;
}  // namespace

void GameUI::open_cloud() {
    // The curtain that closed over the map left with it; this one starts closed and
    // opens over the level while its opening scroll runs. It swallows touches while it
    // is there, which the opening does not take anyway.
    auto* curtain = CloudLoadUI::create();
    addChild(curtain, CloudLoadUI::kZOrder, CloudLoadUI::kTag);
    curtain->delayOnIn(kCurtainDelay);
}

void GameUI::Check_poplayer_end() {
    trace("Check_poplayer_end");
    m_poplayer_time = 600;
    StartCutscenes();
}

void GameUI::StartCutscenesDone() {
    trace("StartCutscenesDone");
    m_start_cutscene = false;
    AudioManager::GetInstance()->playMusicByID(kLevelMusic);
    m_side_vt = m_all_vt;
    Check_has_guide();
}

void GameUI::Ready_game() {
    trace("Ready_game");
    use_lave();
    if (use_Sparksrain()) return;   // the fire rain carries the order on
    if (use_addtenball()) return;   // so does the five-bubbles show
    check_poplayer();
    Cohesion_ball();                // ends in the oracle or aim show, then startGameBefore
}

void GameUI::startGameBefore() {
    trace("startGameBefore");
    // Every start order ends here: the three-eyed monsters in view wake up (all of them
    // on a wheel).
    initThreeEyeAwake();
    StartGame();
    if (m_pre_butterfly) {
        m_touch_on = false;
        Start_ButterflyElf();
    } else {
        m_touch_on = true;
    }
}

void GameUI::StartGame() {
    trace("StartGame");
    FBguide();
    bossEntry();
    if (auto* settings = dynamic_cast<SetUI*>(childByName("SetUI"))) settings->setCannotouch(true);
    check_Drops();
    Check_m_erasr_vt();
    check_poplayer();
    if (m_levelData.mode != MODE_WHEEL) Check_Side_Vt();
    m_halo_type = -1;
    show_ball();
    m_playing = true;
    notifyPlayStart();
    runAction(ge::sequence({ge::delay(0.1), ge::call([this] { releaseBat(); }), ge::delay(0.1),
                            ge::call([this] { releaseBat(); })}));
}
