// GameUI: construction, GameUIInit, init_ui, init_top and the level's stage.

#include <cstdlib>
#include <ctime>

#include "app/cloud_load_ui.h"
#include "board/algorithm.h"
#include "board/bubble.h"
#include "engine/app/app.h"
#include "engine/graph/emitter.h"
#include "engine/motion/action.h"
#include "engine/rig/rig_library.h"
#include "game/game_ui.h"
#include "game/modes/bat_bubbles.h"
#include "game/modes/bat_control.h"
#include "game/modes/boss_mode.h"
#include "game/modes/gear_rule.h"
#include "game/modes/rescue_mode.h"
#include "game/modes/wheel_mode.h"
#include "game/shooter/guide_line.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "ui/dialogs/set_ui.h"

namespace {

long g_seed = -1;
// Level screens seeded since the seed was set (each draws from its own seed).
unsigned long g_screensSeeded = 0;

/// Builds level screens for the curtain (scene identifier 7).
struct RegisterLevelScene {
    RegisterLevelScene() { GameUI::registerScene(); }
} g_register;

/// A full-screen dimming overlay: hidden, black, scale 5, centred.
ge::Picture* makeOverlay(ge::Extent visible, std::uint8_t opacity) {
    ge::Picture* black = ge::Picture::fromName("720_1040.png");
    black->setVisible(false);
    black->setColour({0, 0, 0});
    black->setScale(5);
    black->setPosition(visible.w * 0.5f, visible.h * 0.5f);
    black->setOpacity(opacity);
    return black;
}

}  // namespace

void GameUI::setRandomSeed(long seed) {
    g_seed = seed;
    g_screensSeeded = 0;
}

void GameUI::registerScene() {
    CloudLoadUI::registerScene(kSceneId, [](const SceneArgs& a) {
        return GameUI::scene(a.level, a.value, a.flag1, a.flag2, a.flag3);
    });
}

ge::Stage* GameUI::scene(int level, int itemChoice, bool addTen, bool lava, bool butterfly) {
    DataManager* data = DataManager::getInstance();
    data->setCurrLevel(level);
    data->setGameStart(level, itemChoice, addTen, lava, butterfly);
    ge::Stage* stage = ge::Stage::create();
    stage->addChild(GameUI::create(), 0, kTag);
    PlatformManager::GetInstance()->StatisticsLevel(0, level);
    PlatformManager::GetInstance()->showBanner();
    return stage;
}

GameUI* GameUI::create() {
    return ge::make<GameUI>();
}

GameUI::GameUI() {
    DataManager* data = DataManager::getInstance();
    int level = data->m_currLevel;
    // The first-login flag is spent when the tutorial is shown (FBguide), not here: a
    // level 1 left before play started keeps its tutorial for the next start.
    if (level == 1 && (data->isFirstLogin() || !data->isFirstGuideShown())) m_show_guide = true;
    if (level == 4 || level == 11 || level == 21) m_show_guide = true;

    m_guideLine = GuideLineNode::create();
    addChild(m_guideLine);
    m_box2d = GameBox2d::create(this, ge::App::get().visibleSize());
    addChild(m_box2d);
    m_batControl = BatControl::create(*this, ge::App::get().visibleSize());
    addChild(m_batControl);
    m_wheel = std::make_unique<WheelMode>(*this);
    m_gears = std::make_unique<GearRule>(*this);
    m_bossMode = std::make_unique<BossMode>(*this);
    m_rescue = std::make_unique<RescueMode>(*this);
    m_batBubbles = std::make_unique<BatBubbles>(*this);

    // The settings panel: in-game, not touchable until StartGame.
    SetUI* settings = SetUI::create();
    settings->setInGame(true);
    settings->setCannotouch(false);
    settings->setPosition(0, 80);
    m_setUI = settings;
    addChild(m_setUI, 20, "SetUI");

    m_visibleSize = ge::App::get().visibleSize();
    m_black_0 = makeOverlay(m_visibleSize, 65);
    addChild(m_black_0, 0);
    data->setInGame(true);

    m_width = m_visibleSize.w;
    m_height = m_visibleSize.h;
    m_collect_vt.assign(5, 0);
    // The n-th level screen since the seed was given draws from seed + n (wrapping), so
    // a whole run replays from one seed while a level played again is not the same game.
    srand48(g_seed >= 0 ? static_cast<long>(static_cast<unsigned long>(g_seed) + g_screensSeeded++)
                        : static_cast<long>(std::time(nullptr)));
    m_rand_34 = 3 + static_cast<int>(lrand48() % 2);

    Bubble::setHost(this);
    GameUIInit();

    m_black_1 = makeOverlay(m_visibleSize, 165);
    addChild(m_black_1, 4);
}

void GameUI::GameUIInit() {
    setName("GameUI");
    scheduleUpdate();

    m_shoot_lizi = ge::Element::create();
    m_shoot_lizi->addChild(ge::Emitter::create("Shoot_x_0.plist"), 4, "fasheqi_lizi");
    m_shoot_lizi->addChild(ge::Emitter::create("Shoot_x_0.plist"), 4, "fasheqi_lizi1");
    m_shoot_lizi->setVisible(false);

    DataManager* data = DataManager::getInstance();
    m_level = data->m_currLevel;
    int choice = data->getStartItemChoice();
    m_pre_three = choice == 1;
    m_pre_sparks = choice == 2;
    m_pre_aim = choice == 3;
    m_pre_addten = data->getStartAddTen();
    m_pre_lava = data->getStartLava();
    m_pre_butterfly = data->getStartButterfly();

    m_hit_distance = m_width / 22.0f * 1.45f;

    m_touchHook = ge::TouchHook::create();
    m_touchHook->swallow = true;
    m_touchHook->onBegan = [this](const ge::Touch& t) { return onTouchBegan(t); };
    m_touchHook->onMoved = [this](const ge::Touch& t) { onTouchMoved(t); };
    m_touchHook->onEnded = [this](const ge::Touch& t) { onTouchEnded(t); };
    addTouchHook(m_touchHook);
    m_keyHook = ge::KeyHook::create();
    m_keyHook->onReleased = [this](ge::KeyCode code) {
        if (code == ge::KeyCode::back) {
            onBackKey();
        } else {
            PlatformManager::GetInstance()->ExitGame();  // any other key: the exit dialog
        }
    };
    addKeyHook(m_keyHook);

    init_data(m_level);

    initGirlAndCat();
    init_Bubble();
    init_ui();
    init_Item_ui();
    initPots();
    init_animal();
    init_Boss();
    check_target();

    m_touch_on = false;
    for (std::size_t i = 0; i < m_shoot_vt.size() && i < 3; ++i) m_shoot_vt[i]->setVisible(false);

    if (!m_pre_sparks) {
        m_poplayer_time = 1500;
        runAction(ge::sequence({ge::call([this] { check_poplayer(); }),
                                ge::delay(check_poplayer_times()),
                                ge::call([this] { Check_poplayer_end(); })}));
    } else {
        Check_poplayer_end();
    }

    update_shoot_color(true);
    open_cloud();
}

void GameUI::init_data(int level) {
    m_levelData = Algorithm::GetGameData(level);
    DataManager* data = DataManager::getInstance();
    data->setCurrLevel(level);
    data->addLimitPackge();
}

void GameUI::initGirlAndCat() {
    // The cat on her book stands right of the launcher's next bubble: at x = 590 on the
    // 720-wide design. On other screens both scale with the pot row below them and keep
    // their gap to that bubble (which stays a fixed 130 from the launcher), so that they
    // neither cover it nor leave the screen.
    const float k = m_box2d ? m_box2d->potScale() : 1.0f;
    const float x = m_width * 0.5f + 170.0f + 60.0f * k;
    ge::Picture* book = ge::Picture::fromName("Book.png");
    book->setPosition(x, 220 * k);
    book->setScale(k);
    addChild(book, 1, "Book");

    ge::Rig* cat = ge::Rig::create("Cat");
    cat->setPosition(x, 275 * k);
    cat->setScale(k);
    addChild(cat, 1, "Cat");
    cat->play("Idle");

    ge::RigLibrary::get().load("Anis/girl/daiji.ExportJson");
    m_witch = ge::Rig::create("daiji");
    m_witch->setScale(witchScale(m_witch->size().h, m_height));
    m_witch->setPosition(m_width * 0.1458f, m_height * 0.09375f);
    addChild(m_witch, 1, "girl");
    m_witch->play("daiji");
}

void GameUI::init_ui() {
    m_topUI = ge::Element::create();
    addChild(m_topUI, 6, "GameTopUI");
    initTopBar();
    m_roof = dynamic_cast<ge::Picture*>(m_topUI->findDeep("roof"));
    // Panels of the level screen; each subsystem's own class takes over its node.
    m_bottomUI = ge::Element::create();
    addChild(m_bottomUI, 5, "GameBottomUI");
    m_shootUI = ge::Element::create();
    addChild(m_shootUI, 1, "GameShootUI");
    m_potAfter = ge::Element::create();
    addChild(m_potAfter, 2, "GamePotAfter_ui");
    m_potBefore = ge::Element::create();
    addChild(m_potBefore, 4, "GamePotBefore_ui");

    m_shoot_lizi->setPosition(m_width * 0.5f, m_height * 0.328125f);
    addChild(m_shoot_lizi);
    place_shoot_balls();

    float d = m_width / 22.0f;
    switch (m_levelData.mode) {
        case MODE_WHEEL:
            init_ghost();
            break;
        case MODE_SAVE:
        case MODE_HIT:
            if (m_roof) {
                m_roof->removeFromParent(false);
                m_roof->setVisible(true);
                m_roof->setPosition(m_width * 0.5f - d, d);
                m_bubble_layer->addChild(m_roof);
            }
            break;
        default:
            init_top();
            break;
    }
    update_shoot_num();
}

void GameUI::init_top() {
    float d = m_width / 22.0f;
    if (m_roof) {
        m_roof->removeFromParent(false);
        m_roof->setPosition(m_width * 0.5f - d, d);
        m_bubble_layer->addChild(m_roof);
    }
    for (int i = 0; i < 11; ++i) {
        ge::Picture* star = ge::Picture::fromName("RoofStars.png");
        star->setPosition(static_cast<float>(i) * m_width / 11.0f, 0);
        m_bubble_layer->addChild(star);
        star->runAction(ge::repeatForever(ge::spawn(
            {ge::rotateBy(2, 120), ge::sequence({ge::scaleTo(1, 0.5f), ge::scaleTo(1, 1.0f)})})));
        m_roofStar_vt.emplace_back(star);
    }
}
