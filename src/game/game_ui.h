#pragma once
// GameUI: the layer of one level in play.
//
// One level is one stage holding one GameUI (tag 10). The layer owns the board
// (`m_bubble_map`, drawn under `m_bubble_layer`), the shooter queue (`m_shoot_vt`), the
// launcher, the pots, the top and booster bars and every per-level flag. The turn loop is
// the per-frame `update`; the steps that follow each settled shot run in one function,
// `Check_After_shoot`, whose steps name the subsystem that owns each of them.
//
// Ownership: every bubble the layer creates is held by the lists and the map below as a
// counted handle, and stays alive until the destructor lets go of it, even after it left
// the scene graph. Nothing here holds a raw pointer to a bubble across a tick.
//
// Sources, by subsystem (the level's flow here, its parts in the folders):
//   game_ui_init.cpp          construction, GameUIInit, init_ui, init_top, scene()
//   game_ui_board.cpp         init_Bubble: the board, the ceiling and the shooter queue
//   game_ui_opening.cpp       opening scroll and start order up to StartGame
//   game_ui_guide.cpp         the tutorial shown when play starts
//   game_ui_update.cpp        the per-frame update, pool warm-up, online countdown
//   game_ui_after_shot.cpp    Check_After_shoot and End_shoot_check
//   game_ui_scroll.cpp        the board-view scroll
//   game_ui_result.cpp        target check, win end, lose check, revive
//   game_ui_windows.cpp       the revive offer and the result screens over the level
//   game_ui_end.cpp           the bonus run after a win
//   game_ui_end_cutscenes.cpp the cut-scenes around a level, the witch's closing moves
//   game_ui_teardown.cpp      destructor and leaving the stage
//   game_ui_hooks.cpp         steps the modes, the bats and two windows own
//   shooter/                  aiming, the guide line, the launch and flight, the queue
//   pots/                     the falling bubbles, the physics world, the five pots
//   score/                    the score, labels, combo, effect pools, the top bar
//   modes/                    the wheel and gears, the bosses, the animals, the bats
//   boosters/                 the booster bar, added bubbles, items and unlock shows
//   trace/                    the observers' hooks and the trace recorder
//   bot/                      the bot that plays a level through the touch path

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/ball_data.h"
#include "board/bubble.h"
#include "board/bubble_host.h"
#include "engine/core/geometry.h"
#include "engine/core/shared.h"
#include "engine/graph/element.h"
#include "engine/graph/labels.h"
#include "engine/graph/picture.h"
#include "engine/graph/stage.h"
#include "engine/input/input.h"
#include "engine/rig/rig.h"
#include "game/pots/game_box2d.h"
#include "game/pots/pots_host.h"

class BatBubbles;
class BatControl;
class BossMode;
class GearRule;
class GuideLineNode;
class LevelObserver;
class RescueMode;
class WheelMode;

class GameUI : public ge::Layer, public BubbleHost, public PotsHost {
  public:
    /// Board key: (column, row); row 0 is the top row of the level, row -1 the ceiling.
    using Cell = std::pair<int, int>;
    using BubbleList = std::vector<ge::Shared<Bubble>>;

    /// A queued removal from the board map: the entry goes only while the map still
    /// holds this very bubble at the cell (another bubble may have taken it since).
    struct EraseRequest {
        Cell cell;
        ge::Shared<Bubble> bubble;
    };

    static constexpr int kTag = 10;
    /// Scene identifier of a level in the curtain's table.
    static constexpr int kSceneId = 7;

    GameUI();
    ~GameUI() override;
    /// Made by ge::make (held by the frame's release pool until something holds it).
    static GameUI* create();

    /// Stores the start values in DataManager, builds a new stage holding one GameUI
    /// (z-order 0, tag 10) and returns it.
    static ge::Stage* scene(int level, int itemChoice, bool addTen, bool lava, bool butterfly);
    /// Registers scene identifier 7 with the curtain (builds through `scene`).
    static void registerScene();
    /// Seed of the random generator for the levels built from now on: the n-th level
    /// screen built after this call (n from 0) draws from seed + n. A negative value (the
    /// default) seeds each level with the current time.
    static void setRandomSeed(long seed);
    /// Background picture index 0..2 for one lrand48 draw.
    static int backgroundIndex(long draw);

    // ---- engine hooks -------------------------------------------------------------
    void update(float dt) override;
    void onExit() override;

    // ---- BubbleHost ---------------------------------------------------------------
    std::vector<ge::Shared<ge::Rig>>& lianji_vt() override { return m_lianji_vt; }
    /// Throttled wall sound of a flying bubble; defined with the aiming (game_ui_aim.cpp).
    void play_wall_sound(int kind) override;

    // ---- building (game_ui_init.cpp, game_ui_board.cpp) ---------------------------
    void GameUIInit();
    void init_data(int level);
    void initGirlAndCat();
    /// Places the level on the board: background, bubble layer, ceiling row, the level's
    /// bubbles and the shooter queue.
    void init_Bubble();
    void init_ui();
    /// Classic mode: the roof and its eleven turning stars in the bubble layer.
    void init_top();
    void setTouch(bool on) { m_touch_on = on; }

    // ---- opening (game_ui_opening.cpp) --------------------------------------------
    void Check_poplayer_end();
    /// The end of the opening cut-scene: music, the exposed list, unlock shows by level.
    void StartCutscenesDone();
    /// The booster unlock shows of the tutorial levels; Ready_game when none runs.
    void Check_has_guide();
    void Ready_game();
    void startGameBefore();
    void StartGame();

    // ---- turn loop (game_ui_update.cpp, game_ui_after_shot.cpp) -------------------
    /// One step of the effect-pool warm-up (one item per frame).
    void warmUpPools();
    /// Adds one item to effect pool 0..7 (the warm-up; a pool takes new items when none
    /// is free).
    void addPoolItem(int pool) override;
    /// Advances the four effect throttling counters.
    void countEffects();
    void Countdown(float dt);
    void Check_After_shoot();
    void End_shoot_check();

    // ---- board view (game_ui_scroll.cpp) ------------------------------------------
    /// Moves the bubble layer so that the deepest row is in view (not in wheel mode).
    void check_poplayer();
    /// The duration the next scroll would take (plus 0.2 s above 0.5 s); 0 in wheel mode.
    float check_poplayer_times();
    /// Where the scroll puts the bubble layer and how long it takes at `speed`.
    ge::Pt2 poplayerTarget();
    float poplayerDuration(float speed);

    // ---- target, lose check and results (game_ui_result.cpp) ----------------------
    void check_target();
    void check_target(ge::Element* node) {
        (void)node;
        check_target();
    }
    /// The progress towards the target by mode, before clamping.
    int targetProgress();
    /// Bosses and caged animals still on the board.
    int bossPartsLeft() const;
    int animalsLeft() const;
    void Check_is_gameOver();
    /// Runs 0.5 s after the queue ran out: the revive offer unless the level was won.
    void loseCheck();
    void show_revive_offer();
    void reviveGame();
    void cancle_revive(BubbleNum counts);
    /// The closing cut-scene ended: the win or the lose screen.
    void EndCutscenesDone();
    void show_gamewin();
    void show_gameover();
    void pause_game();
    void onBackKey();

    // ---- steps owned by later subsystems (game_ui_hooks.cpp) ----------------------
    // board rules: settle, match, pop and drop
    void Check_m_erasr_vt();
    void check_Drops();
    void Check_Side_Vt();
    void dropOneFloor(int row);
    // special bubbles
    void updateAllBlack();
    /// The level opens behind a fresh cloud curtain (z-order and tag 20000) that parts
    /// after 0.2 s, as every full screen does (game_ui_opening.cpp).
    void open_cloud();
    void virusShot();
    void Check_ThreeEye();
    void change_DiscolorType();
    void updateThreeEyeVisible();
    // pots and physics
    void initPots();
    void check_drop_into();
    void updateBoxSprite(float dt);
    bool hasFallingBodies();
    void Unite_Fall_ball();
    void AfterUnite_Fall_ball();
    void showFallingCount();
    void stopPotShake();
    // score, combos and stars
    void initTopBar();
    void updateStarBar();
    void showTargetProgress(int now, int target);
    void topTargetDone();
    void limit_comb();
    void comb();
    void comb_false();
    // wheel mode
    void init_ghost();
    void ghostHit();
    void Mouse_rotary(bool turn);
    void Check_hitWall();
    void Check_hitWalls();
    void Check_Ghost_is_gameover();
    void ghostFlyAway();
    // boss mode
    void init_Boss();
    void bossEntry();
    // rescue mode
    void init_animal();
    void check_animal_drop();
    // bats
    void releaseBat();
    void addBatToPool();
    void Check_Flying_bat();
    void sendBats();
    void clearBatPool();
    // boosters
    void init_Item_ui();
    void back_use_item_ball();
    // cut-scenes and the bonus run
    void StartCutscenes();
    void EndCustscenes();
    void shoot_all_balls();
    // pre-level items and magics
    void use_lave();
    bool use_Sparksrain();
    bool use_addtenball();
    void Cohesion_ball();
    void Start_ButterflyElf();
    void butterflyAfterShot();
    void add_ball(int count, ge::Pt2 from);
    // shooter panel
    void shootPanelDone();
    // windows
    void openPauseUI();
    void openReviveUI(int mode, int now, int target, BubbleNum counts);
    void openWinUI(BubbleNum counts);
    void openOverUI(BubbleNum counts);
    void openOnlineUI();

    // The turn loop calls into the two sections below by these names:
    //   aiming:  bool onTouchBegan(const ge::Touch&), void onTouchMoved(const ge::Touch&),
    //            void onTouchEnded(const ge::Touch&) (the layer's touch hook, GameUIInit),
    //            void Check_hit() (flight and collision, every frame while playing);
    //   queue:   void update_shoot_color(bool), void Tishi_change_ball_action(float),
    //            void show_ball(), void update_shoot_num(), void place_shoot_balls()
    //            (the queue on the shooter panel's slots, init_ui).

    // ---- aiming and shot flight (game_ui_aim.cpp) ----
    /// The layer's touch hook. A release fires only when exactly one touch began since
    /// the last reset; the shot takes the aim of the last began or moved in the band.
    bool onTouchBegan(const ge::Touch& touch);
    void onTouchMoved(const ge::Touch& touch);
    void onTouchEnded(const ge::Touch& touch);
    /// The launcher point L: the shooter panel's slot 0, in the layer's space.
    ge::Pt2 launcherPoint() const;
    /// True when a touch began now would start aiming (scripted shots and the bot wait
    /// for this): the same conditions onTouchBegan checks, without side effects.
    bool acceptsShot();
    /// The finger aims: at or above L.y + 50 for a touch that began high, at or below
    /// L.y - 50 for one that began low, and not on the swap picture.
    bool inAimBand(ge::Pt2 finger) const;
    /// Outside the +-50 band around the launcher, whichever side.
    bool outsideLauncherBand(ge::Pt2 finger) const;
    /// Inside the bounding box of the shooter panel's "Image_change" picture.
    bool onSwapPicture(ge::Pt2 finger) const;
    /// Turns the launcher particles along `direction` and shows them.
    void shoot_lizi(ge::Pt2 direction);
    /// Redraws the guide for the current aim.
    void auxiliaryLine(ge::Pt2 point);
    /// Switches off the magic highlight of the board bubbles in `row` (HUB excepted).
    void clear_row_light(int row);
    void set_row_light(int row);
    void shootBubble();
    /// Flight and collision, once per frame while playing.
    void Check_hit();
    void check_collision();
    void Shoot_ball_die();

    // Steps of other subsystems the aim calls.
    /// Board rules: contact and settling of an ordinary shot.
    void check_by_side();
    /// Board rules: the fire ball's burning, one bubble per frame.
    void check_normal();
    /// Special bubbles: the bubbles of the visible rows into m_CanSee_bubble_vt.
    void Check_CanSee_bubble_vt();
    /// Boosters: the player can use the front bubble (false opens the purchase window).
    bool check_noMoneyUseItem();
    void show_windows_buy_Gold();
    /// Boosters: spends the stock of a booster shot and refreshes the bar.
    void spendShotItem();
    /// Boosters: the tip of a random in-game booster (five bubbles left).
    void showShotItemTip();

    // Members of later subsystems the aim reads and writes (missing from the lists
    // above).
    bool m_item_loaded = false;  ///< boosters: a booster bubble is loaded in the launcher
    int m_buy_index = 0;         ///< boosters: slot (1..3) of the last purchase window
    bool m_comb_lock = false;    ///< combos: the combo was counted for this shot
    bool m_boss_hit = false;     ///< boss: this shot struck a boss without defeating it


    // ---- shooter queue (game_ui_shooter.cpp) ----
    /// The shooter panel: loads "UI/GameShootUI.json" into m_shootUI (root at W x 0.5,
    /// H x 0.328125), wires the swap button and places the queue on its slots.
    void place_shoot_balls();
    /// Position of slot 0..3 in the layer's space (the panel's centre for a missing slot).
    ge::Pt2 slotPosition(int slot) const;
    ge::Element* shootWidget(const std::string& name) const;
    /// Colour correction of the waiting bubbles; `halo` refreshes the launcher halo.
    void update_shoot_color(bool halo);
    void update_shoot_num();
    /// Animates queue bubble `index` onto `slot` (0..3).
    void ball_change(int index, int slot);
    /// The queue display after a shot (the flying bubble still at index 0).
    void advance_shoot_queue();
    void change_ball();
    void change_ball(ge::Element* sender, ge::TouchPhase phase);
    void Change_ball(ge::Element* node);
    void show_ball();
    void change_halo(ge::Element* node);
    void Tishi_change_ball_action(float dt);
    /// The panel's counter: "%d", the red pulsing font at 5 or fewer.
    void Change_shoot_num(int n);
    /// The swap hint on "Image_change".
    void change_ball_action();

    /// The shooter panel's flags: red-counter mode, and level done (set with the target).
    bool m_shoot_red = false;
    bool m_shoot_done = false;
    /// The shots-remaining label now shown (the layout's, or a font-swapped one).
    ge::Shared<ge::Element> m_shoot_num_label;


    // ---- order trace --------------------------------------------------------------
    /// Names of the turn-loop steps run while tracing is on, in order (tests read it).
    std::vector<std::string> m_trace;
    bool m_trace_on = false;
    void trace(const char* step) {
        if (m_trace_on) m_trace.emplace_back(step);
    }

    // ---- flow ---------------------------------------------------------------------
    int m_level = 0;
    NormalData m_levelData;
    bool m_playing = false;
    bool m_touch_on = false;
    bool m_shooting = false;
    bool m_shot_landing = false;
    bool m_first_shot = false;
    ge::Shared<Bubble> m_shoot_ball;
    int m_shoot_type = -1;
    bool m_special_shot = false;
    bool m_target_done = false;
    bool m_target_shown = false;
    int m_target_now = 0;
    bool m_lose_check = false;
    bool m_gameOver_shown = false;
    bool m_win_end = false;
    BubbleNum m_bubbleNum;
    float m_idle_time = 0;
    float m_after_delay = 0;
    bool m_popped = false;
    bool m_erased = false;
    bool m_adding_ball = false;
    bool m_effect_busy = false;
    bool m_online_shown = false;
    int m_countdown_ticks = 0;
    int m_fall_timer = 0;
    bool m_start_cutscene = true;
    bool m_cutscene_on = false;
    int m_cutscene_count = 0;
    bool m_show_guide = false;
    bool m_guide_on = false;
    bool m_unlock_shown = false;
    int m_poplayer_time = 600;
    /// The first scroll of a fire-rain start ran (it uses 650 px/s).
    bool m_poplayer_done = false;
    int m_see_row = 0;
    float m_hit_distance = 0;
    bool m_pool_ready = false;
    int m_pool_step = 0;
    int m_rand_34 = 3;
    /// The collision test of the board rules settled this shot.
    bool m_collision_done = false;
    /// Lava item counter (pre-level items); reset by a revive.
    int m_lava_count = -1;
    /// The bubbles being added come from a revive.
    bool m_revive_addBall = false;

    // ---- pre-level items and magics -----------------------------------------------
    bool m_pre_three = false;
    bool m_pre_sparks = false;
    bool m_pre_aim = false;
    bool m_pre_addten = false;
    bool m_pre_lava = false;
    bool m_pre_butterfly = false;

    // ---- board and lists ----------------------------------------------------------
    std::map<Cell, ge::Shared<Bubble>> m_bubble_map;
    ge::Shared<ge::Picture> m_bubble_layer;
    BubbleList m_all_vt;
    BubbleList m_side_vt;
    BubbleList m_top_vt;
    BubbleList m_check_vt;
    BubbleList m_same_vt;
    BubbleList m_pop_vt;
    BubbleList m_drop_vt;
    std::map<Cell, ge::Shared<Bubble>> m_link_map;
    std::map<Cell, bool> m_round_map;
    std::vector<EraseRequest> m_erasr_vt;
    BubbleList m_CanSee_bubble_vt;
    ge::Pt2 m_land_cell;
    ge::Pt2 m_pop_pos;
    BubbleList m_threeEye_vt;
    BubbleList m_lava_vt;
    BubbleList m_fireRain_vt;
    std::vector<int> m_color_vt;
    BubbleList m_gear_vt;
    // The bosses with their shields and the animals with their cages are kept by
    // m_bossMode and m_rescue (below).
    BubbleList m_animalPop_vt;
    BubbleList m_batBall_vt;
    std::vector<Cell> m_batPos_vt;
    std::map<Cell, ge::Shared<Bubble>> m_bat_map;
    BubbleList m_fall_vt;
    BubbleList m_shoot_vt;
    std::vector<int> m_collect_vt;
    int m_score = 0;
    int m_star_num = 0;
    int m_comb_num = 0;

    // ---- touch and aim state ------------------------------------------------------
    ge::Pt2 m_touch_pos{0, 1};
    bool m_touch_high = false;
    int m_touch_count = 0;
    bool m_touch_hold = false;
    int m_touch_frames = 0;
    int m_shoot_color = 5;
    ge::Shared<Bubble> m_guide_ball;
    int m_guide_row = -100;
    Cell m_guide_cell{0, 0};
    bool m_flight_start = true;
    /// Frames since the last wall sound (play_wall_sound plays at 30 or more).
    int m_wall_sound_ticks = 30;

    // ---- shooter queue state ------------------------------------------------------
    bool m_no_shoot = false;
    bool m_can_change = true;
    float m_change_time = 0.2f;
    float m_idle_hint_time = 0;
    int m_halo_type = -1;

    // ---- effect pools (filled one item per frame by warmUpPools) ------------------
    std::vector<ge::Shared<ge::FontLabel>> m_dropScore_vt;
    std::vector<ge::Shared<ge::FontLabel>> m_ClearScore_vt;
    std::vector<ge::Shared<ge::FontLabel>> m_YellowClearScore_vt;
    std::vector<ge::Shared<ge::Element>> m_simple_die_vt;
    std::vector<ge::Shared<ge::Rig>> m_water_bw_vt;
    std::vector<ge::Shared<ge::Element>> m_water_flower_vt;
    std::vector<ge::Shared<ge::Element>> m_score_lizi;
    std::vector<ge::Shared<ge::Rig>> m_lianji_vt;
    /// The other three effect throttling counters (with m_wall_sound_ticks, advanced every
    /// frame while playing).
    int m_effect_ticks[3] = {0, 0, 0};

    // ---- owned child nodes --------------------------------------------------------
    ge::Shared<GuideLineNode> m_guideLine;
    ge::Shared<GameBox2d> m_box2d;
    ge::Shared<BatControl> m_batControl;
    ge::Shared<ge::Element> m_setUI;
    ge::Shared<ge::Element> m_shootUI;
    ge::Shared<ge::Element> m_topUI;
    ge::Shared<ge::Element> m_bottomUI;
    ge::Shared<ge::Element> m_potBefore;
    ge::Shared<ge::Element> m_potAfter;
    ge::Shared<ge::Picture> m_roof;
    std::vector<ge::Shared<ge::Picture>> m_roofStar_vt;
    ge::Shared<ge::Rig> m_witch;
    ge::Shared<ge::Element> m_shoot_lizi;
    ge::Shared<ge::Picture> m_black_0;
    ge::Shared<ge::Picture> m_black_1;
    ge::Shared<ge::TouchHook> m_touchHook;
    ge::Shared<ge::KeyHook> m_keyHook;

    ge::Extent m_visibleSize;
    float m_width = 0;
    float m_height = 0;

    // ---- match, pop and drop (src/board/board_rules*.cpp) ----
    // Contact, settling, landing and the exposure search (board_rules.cpp; check_by_side
    // and check_normal are declared with the aiming above).
    /// Settles the shot on the free ring-one cell of `touched` whose pixel point is nearest
    /// to `point` (bubble-layer space); ties keep the earlier cell. `a` and `b` are not
    /// used. False (nothing changed) when `touched` has no free neighbour.
    bool Straighten_pos(const ge::Shared<Bubble>& touched, float a, float b, ge::Pt2 point);
    /// The landing's effects on the neighbours of the settled shot; returns 0.
    int check_ball_around();
    /// Exposure search, first layer: the cells above `cells` (GetRoundPosSideVt).
    std::vector<Cell> check_first_layer(const std::vector<Cell>& cells);
    /// Exposure search, further layers (GetRoundPosVt) until one adds no empty cell.
    void Check_round_enpty(std::vector<Cell> cells);

    // The match search and the explosions (board_rules_match.cpp).
    /// One pass of the match search over m_check_vt; runs the next pass, or finishes.
    void check_pop();
    /// The frontier is empty: sound, pops, labels and the erase queue (n = m_same_vt).
    void finish_pop();
    /// The bomb explosion: every bubble on a ring-one cell of `bomb`.
    void pop_round(const ge::Shared<Bubble>& bomb);

    // Drops, the hang search, the erase queue and the row operations
    // (board_rules_drop.cpp).
    /// Sends one bubble off the board by its type (falls, goes to a bat, explodes, ...).
    void dropBall(const ge::Shared<Bubble>& bubble);
    /// The non-boss neighbours of a boss cell leave the board (not for magic or rainbow).
    void drop_round(const ge::Shared<Bubble>& boss);
    /// The hang search's passes until the frontier is empty, then the drop of the rest.
    void check_drop();
    /// Removes one board entry; returns the next.
    std::map<Cell, ge::Shared<Bubble>>::iterator EraseBubble(
        std::map<Cell, ge::Shared<Bubble>>::iterator entry);
    /// Queues the removal of `bubble` from its cell (it goes only while it is still there).
    void queueErase(const ge::Shared<Bubble>& bubble);
    /// The board cell of a bubble as a map key.
    static Cell cellOf(const Bubble& bubble);
    /// A cell point as a map key (truncated; values beyond the int range stop at its
    /// limits).
    static Cell cellAt(ge::Pt2 cell);
    /// A board bubble's position in this layer's space (the bubble layer moves and turns).
    ge::Pt2 boardToLayer(const Bubble& bubble) const;

    // Steps of the modes and bats these rules call (at the end of board_rules_drop.cpp;
    // they call into src/game/modes/).
    /// Bats: a bat flies in from `from`, or one is upgraded (BatControl::init_bat).
    void init_bat(ge::Pt2 from);
    /// Bats: a lone bat leaves from `position` (bubble-layer space).
    void BatBall_FlyAway(ge::Pt2 position);
    /// Boss: a shot or the fire ball struck a boss cell; a boss cell is dropped.
    void hit_boss(const ge::Shared<Bubble>& cell);
    void dropboss(const ge::Shared<Bubble>& cell);
    /// Rescue: the cage of the animal holding one of `cells` shakes.
    void Animal_move(const BubbleList& cells);
    /// Rescue: the animal of this cell has been freed (its cells may fall).
    bool isAnimalFreed(const Bubble& cell);
    /// Wheel: the shot landed; the wheel turns by the signed angle from the shot's
    /// flight to the centre, `hit` being the touched bubble's position in the layer.
    void ghost_rotary(float angle, ge::Pt2 hit);

    /// Delay step of the score labels of explosions and row clears.
    float m_pop_interval = 0.04f;
    /// The fire ball of this flight already struck a boss (one hit per shot).
    bool m_normal_done = false;
    /// The fire ball m_normal_done belongs to.
    ge::Shared<Bubble> m_normal_shot;

    // ---- score, combos and stars (game_ui_score*.cpp) ----
    /// The only way points enter the score; points <= 0 are ignored. Pulses the top bar's
    /// score and re-tests the star bar (at most one new star per call).
    void addScore(int points) override;
    /// A floating label of `points` near `position` (layer space) that flies to the score
    /// after `delay`; the points count at once. `kind` and `flag` are kept for callers.
    void show_add_score(int kind, ge::Pt2 position, int points, float delay, bool flag);
    /// Hides `label`, then shows it after `delay` and flies it to the score; it leaves its
    /// parent at the end, which frees it for its pool.
    void scoreAni(float delay, ge::Element* label);
    /// The first free label of pool 0, 1 or 2 (no parent), or a new one appended to that
    /// pool; null for any other pool. The caller adds it to a parent.
    ge::FontLabel* freePoolLabel(int pool);
    /// The first free light beam of pool 4, or a new one appended to it.
    ge::Rig* freePoolSplash();
    /// The group effect of `count` bubbles worth `points`, shown at m_pop_pos (plus the
    /// bubble layer's position) with z-order 22; returns the container "doud_node".
    ge::Element* Comb_effect(int count, int points);
    /// Shows banner 0 (double score) or 1..4 (combo levels) at the screen centre; its end
    /// frees the banner slot. Any other tag shows nothing.
    void show_comb_by_tag(int tag);
    /// Star k (1..3) earned: the star show flies to marker k - 1.
    void collect_star(int k);
    /// The star show reached its marker.
    void collect_star_end(ge::Element* node);
    /// Classic mode: a roof star flies from `position` (layer space) to the mode icon.
    void show_topStarFly(ge::Pt2 position);
    /// A flight reached the mode icon: its glow, and `node` leaves.
    void collect_light(ge::Element* node);
    // A step of the bats the combo calls (score/game_ui_hooks_score.cpp).
    /// Bats: the two oldest bats leave after a shot that popped nothing.
    void batsComboBroken();

    int m_bar_score = 0;               ///< target percentage (0..100) of the star bar
    std::vector<int> m_comb_tag_vt;    ///< banners waiting: 0 double score, 1..4 combo levels
    bool m_comb_free = true;           ///< no banner is showing
    bool m_is_shake = false;           ///< the score label's pulse is running
    bool m_double_score = false;       ///< hot phase: pot scores are doubled
    /// The top bar (a GameTopUI, child of m_topUI; built by initTopBar); null before.
    ge::Shared<ge::Element> m_topBar;
    /// m_topBar as its class (null before initTopBar).
    class GameTopUI* topBar() const;

    // ---- special bubbles (src/board/special_rules*.cpp) ----
    // Clouds, black holes, sea-horses (special_rules.cpp).
    /// Removes the clouds of the bubbles on the ring-one cells of `cell` (the erase queue
    /// calls it for every cell that leaves the board).
    void clearRound_cloud(Cell cell);
    /// The shot touched `hole`: when the hole is a BLACK_HOLE and the shot is neither
    /// lava nor magic, the hole swallows it (the shot ends inside the hole, life 0) and
    /// is hurt, once or three times for a rainbow; a hole without life left dies and is
    /// queued, otherwise it pulls at its rings. False (nothing done) when not swallowed.
    bool Black_hole_swallow(const ge::Shared<Bubble>& shot, const ge::Shared<Bubble>& hole);
    /// The pull of a hole at `cell` (`position` in the layer) on the bubbles of its ring
    /// two, ring one, then ring three; other black holes do not move.
    void Black_hole(ge::Pt2 cell, ge::Pt2 position);
    // change_DiscolorType() (declared above): every visible bubble with a sea-horse
    // moves on to another colour of m_color_vt.

    // Row clears and the dimming (special_rules_rows.cpp).
    /// Clears `row` (lightning, or magic when `magic`) on a timed node tagged with the
    /// row: dim on, white flash, clearOneFloor, 1.2 s, dim off. Sets m_effect_busy.
    void Deley_Light_or_magic(int row, bool magic);
    // updateAllBlack() (declared above), per frame: m_black_0 while a row effect runs
    // (m_black_count >= 1; at the end m_effect_busy is cleared), m_black_1 while a
    // cut-scene runs.
    /// The row effects in the bubble layer, each removed when its movement ends.
    void Lighting_effect(int row);
    void Magic_effect(int row);
    void LightingDie_effect();

    // Lava, zombies and three-eyed monsters (special_rules_monsters.cpp).
    /// One lava spread step from m_lava_ball (the landing sets m_lava_flag to 1 first).
    void check_lavapop();
    /// The lava bubbles of this shot, last first, go to the pots (m_fall_vt).
    void deley_drop_lava();
    // virusShot() (declared above): after the shot, an infected shot on the board
    // becomes a zombie and the zombie group around it is searched (Check_Zombie).
    /// One pass of the zombie search over m_check_vt; five zombies or more explode.
    void Check_Zombie();
    // Check_ThreeEye() (declared above): after an ordinary shot every awake monster
    // counts it; each third shot it fires and three bubbles are added around the board.
    /// Adds the owed m_addGame_count bubbles on free cells around `cells`, then around the
    /// cells just filled; a pass that fills nothing drops what is still owed.
    void Add_Game_ball(std::vector<Cell> cells);
    /// Before play: each monster is awake when its row is visible (always in wheel mode).
    void initThreeEyeAwake();
    // updateThreeEyeVisible() (declared above): after each shot a monster whose row is
    // no longer visible falls asleep for good.
    /// Classic mode, a bubble of row 0 leaving the board: the roof star of its column
    /// flies (show_topStarFly).
    void sendRoofStar(const Bubble& bubble);

    // Steps of the match rules used here (defined with those rules, board_rules*.cpp).
    /// Clears one row: its bubbles pop, items drop.
    void clearOneFloor(int row, bool magic);
    /// `point` is a ring-one cell of an anchor of m_top_vt.
    bool m_check_besideTarget(ge::Pt2 point);

    ge::Shared<Bubble> m_lava_ball;  ///< the bubble from which lava spreads next
    int m_lava_times = 0;            ///< lava spread steps taken by this shot
    int m_lava_flag = 0;             ///< next lava conversion number (1..3)
    int m_addGame_count = 0;         ///< bubbles the monsters still owe
    int m_black_count = 0;           ///< running dims; m_black_0 shows while above 0

    // ---- end of level: bonus run and cut-scenes (game_ui_end*.cpp) ----
    // StartCutscenes(), EndCustscenes() and shoot_all_balls() (declared above) are
    // defined there too.
    /// Node name of a running opening or closing cut-scene.
    static constexpr const char* kCutsceneName = "CustscenesAnimatiom";
    /// Armature, file and scale of one cut-scene.
    struct CutsceneArt {
        const char* armature;
        const char* file;
        float scale;
    };
    /// The opening cut-scene of a level mode (classic for any mode outside 0..3).
    static CutsceneArt openingCutscene(int mode);
    /// The witch's scale for her drawn height to be 0.4730769 x 0.8125 x the screen
    /// height; 1 when either height is not positive.
    static float witchScale(float contentHeight, float screenHeight);
    /// The opening cut-scene ended (once): the level start goes on (StartCutscenesDone).
    void StartCutscenes_end(ge::Rig* animation, ge::MovementEvent event, const std::string& movement);
    /// The closing cut-scene ended (once): the win or lose hand-over on the next tick.
    void EndCutscenes_end(ge::Rig* animation, ge::MovementEvent event, const std::string& movement);
    /// The launcher's bonus light "shoot_light".
    void shoot_allBall_light();
    /// One step of the bonus run: the front bubble is fired and thrown into the pots.
    void shoot_allBall(ge::Element* node);
    /// End of one bonus run: another run while bubbles remain, else the counter shows 0.
    void has_shoot_all_balls(ge::Element* node);
    /// The witch's handlers: a "shengli" loop ends -> "chongci"; "chongci" completes ->
    /// the success cut-scene; "shoot" completes -> "none".
    void animationEvent_after_shengli(ge::Rig* witch, ge::MovementEvent event, const std::string& movement);
    void animationEvent_after_chongci(ge::Rig* witch, ge::MovementEvent event, const std::string& movement);
    void animationEvent_witch(ge::Rig* witch, ge::MovementEvent event, const std::string& movement);
    /// One firework sound of the success closing.
    void Firework(ge::Element* node);
    /// Pots: a bonus bubble leaves its flight for the physics world (game_ui_end.cpp).
    void dropBall_last(ge::Element* node);
    /// Bonus bubbles fired so far; held for the level's life like every bubble it made.
    BubbleList m_bonus_vt;
    /// A bonus run is firing the queue (from shoot_all_balls until the queue is empty).
    bool m_bonus_running = false;

    // ---- falling bubbles and pots (game_ui_pots*.cpp) ----
    // The physics world `m_box2d` (a GameBox2d, made in the constructor) and the two pot
    // layers; the turn-loop steps initPots .. stopPotShake above are defined with them.
    /// Loads the front and back pot layouts into m_potBefore and m_potAfter (plain
    /// fix-up), adds the pots' anchor nodes and starts the pots' idle animations.
    void initPotLayers();
    /// The hot phase on or off (the pots shake and pay double while it is on).
    void pat_shake(bool on);

    // PotsHost (the level screen as GameBox2d sees it; addScore is the score line's)
    bool doubleScore() const override { return m_double_score; }
    void setDoubleScore(bool on) override { m_double_score = on; }
    std::vector<int>& collect_vt() override { return m_collect_vt; }
    ge::Element* potsLayer() override { return this; }
    ge::Element* potBefore() override { return m_potBefore.get(); }
    ge::Element* potAfter() override { return m_potAfter.get(); }
    ge::Element* potMouthNode(int pot) override;
    ge::Element* potScoreNode(int pot) override;
    std::vector<ge::Shared<ge::FontLabel>>& dropScore_vt() override { return m_dropScore_vt; }
    std::vector<ge::Shared<ge::Rig>>& water_bw_vt() override { return m_water_bw_vt; }
    int playingFrames() const override { return m_playing_frames; }
    void ball_down(ge::Element* bubble) override;
    void fallenDie(ge::Element* bubble, bool animated) override;
    void batHit(ge::Element* bat, ge::Element* bubble, int batHits) override;
    void queueBanner(int tag) override;

    /// A batch of falling bubbles was started; the drop check follows once m_fall_vt is
    /// empty (AfterUnite_Fall_ball).
    bool m_fall_merge = false;
    /// Frames played so far (counted by Unite_Fall_ball, which runs once per playing frame).
    int m_playing_frames = 0;
    /// The pots' nodes inside the back layer's layout (splash and beam) and the pots'
    /// anchors in the back layer itself (score labels), five each once initPots ran.
    std::vector<ge::Shared<ge::Element>> m_pot_mouths;
    std::vector<ge::Shared<ge::Element>> m_pot_anchors;

    // ---- trace and bot hooks (game_ui_trace.cpp) ----
    /// Observers of the level's shots and result (not owned; an observer must be removed
    /// before it goes, or outlive the level).
    void addObserver(LevelObserver* observer);
    void removeObserver(LevelObserver* observer);
    /// The turn loop starts (end of StartGame).
    void notifyPlayStart();
    /// A shot leaves the launcher along m_touch_pos (shootBubble; the bonus run's bubbles,
    /// fired after the target, are no shots).
    void notifyLaunch();
    /// The flying shot touched `touched` (check_by_side).
    void notifyTouched(const Bubble& touched);
    /// The shot took its cell in the board map (check_by_side).
    void notifySettled(const Bubble& shot);
    /// The bubble pops with the shot's group; it leaves the map with the erase queue.
    void notifyPopped(const Bubble& bubble);
    /// The hang search lets the bubble fall; it leaves the map at once.
    void notifyDropped(const Bubble& bubble);
    /// The map entry of `cell` goes (EraseBubble): popped, dropped or else cleared.
    void notifyRemoved(Cell cell, const Bubble& bubble);
    /// A bubble other than the shot took `cell` in the map (monsters, bats).
    void notifyAdded(Cell cell);
    /// A board bubble moved from one cell to another (gears, the wheel).
    void notifyMoved(Cell from, Cell to);
    /// The target is reached (won) or the revive offer opens (lost).
    void notifyResultDecided(bool won);
    /// The win or lose hand-over.
    void notifyResult(bool won);
    std::vector<LevelObserver*> m_observers;
    /// Bubbles marked by notifyPopped and notifyDropped, until they leave the map, by
    /// serial: a bubble freed with its mark still set must not lend it to a new bubble
    /// made where the old one was.
    std::set<std::uint64_t> m_trace_popped;
    std::set<std::uint64_t> m_trace_dropped;
    /// Once per shot, at the end of the first frame after its launch in which the board
    /// is still (boardStill): the observers may take the shot as over.
    void notifyBoardStill();
    /// Nothing of the last shot is still to come: no shot in flight or landing, no
    /// delayed effect, erase, fall, bat or added bubble pending, no timed chain running on
    /// the level screen or the bubble layer (the view scroll among them).
    bool boardStill();
    /// Where the view scroll puts the bubble layer for the board as it is now (the
    /// layer's own position in wheel mode, where the board does not scroll).
    ge::Pt2 settledBoardOffset();
    /// A shot was launched and the board has not been still since.
    bool m_still_due = false;

    // ---- modes, gears and bats (src/game/modes/) ----
    // Each holds its own state; the GameUI steps named after them call into them
    // (game_ui_hooks.cpp). Made with the layer, for every mode.
    std::unique_ptr<WheelMode> m_wheel;
    std::unique_ptr<GearRule> m_gears;
    std::unique_ptr<BossMode> m_bossMode;
    std::unique_ptr<RescueMode> m_rescue;
    std::unique_ptr<BatBubbles> m_batBubbles;

    // ---- boosters, pre-level items, magics and the tutorial ----
    // The rules live in src/game/boosters/ (one class per part; the stateful ones are
    // child nodes of this layer made by init_Item_ui, so their chains end with it) and
    // the tutorial in src/ui/lead_layer.*. The functions here keep the names the rest of
    // the level calls them by and hand over (src/game/boosters/game_ui_items.cpp).
    class GameBottomUI* bottomBar() const;
    class Boosters* boosters() const;
    class FireRain* fireRain() const;
    class AddedBubbles* addedBubbles() const;
    class ItemShows* itemShows() const;
    class ButterflyElf* butterflyElf() const;
    // The booster bar and the booster bubbles.
    void Buy_Item(ge::Element* button, ge::TouchPhase phase);
    void Buy_GameUI_item(int index, bool afterPurchase);
    void use_rainbow();
    void use_fire();
    void use_magic();
    void Use_item_ball(int type);
    /// The purchase window bought booster `index`: it is loaded, the bar refreshed.
    void Item_Buy_action(int index);
    void tipItem(int index);
    void Item_scale(ge::Element* button);
    void Stop_item_action(ge::Element* button);
    void Stop_AllItems_action();
    // The unlock shows (levels 2, 5, 8, 10, 15 and 25).
    void Item_unlock(int code);
    void Item_unlock_Arm(int code);
    void YD_item_use(ge::Element* node);
    // The start order's hand-over to play, and the tutorial.
    void End_all_other_item(ge::Element* node);
    void FBguide();

    /// Type (6..8) of the loaded booster bubble; -1 after unloading.
    int m_item_type = -1;
    ge::Shared<ge::Element> m_bottomBar;
    ge::Shared<ge::Element> m_boosters;
    ge::Shared<ge::Element> m_fireRain;
    ge::Shared<ge::Element> m_addedBubbles;
    ge::Shared<ge::Element> m_itemShows;
    ge::Shared<ge::Element> m_butterfly;

  private:
    /// Builds one board bubble and enters it; false when the cell was taken.
    bool placeBoardBubble(BallData data);
    void buildShooterQueue();
};
