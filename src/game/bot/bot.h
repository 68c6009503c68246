#pragma once
// The bot: plays a level through the real touch path.
//
// For each shot it tries a fan of aim directions. Each direction is traced by the guide
// tracer over the bubbles a shot can touch; the end bubble and the board give the cell
// the shot would settle in, and the match and hang searches run on a copy of the board's
// cells give what would pop and fall. The direction with the best outcome (most bubbles
// off the board, row 0 counting extra in classic mode) is fired as a touch that begins
// and ends on the aim line, as a finger would. Nothing in it draws random numbers: for
// one seed of the game a run is always the same.
//
// Boosters: before a shot the bot also predicts each booster it holds in stock (an
// unlocked one with a count above 0); when one clears at least kBoosterGain bubbles more
// than the best plain shot, it taps that booster's button and fires the booster bubble.
// A booster bubble already loaded (the unlock shows load one) is simply fired.
//
// The next bubble: before a shot the bot also ranks the fan for the bubble behind the
// launcher's; when that one does clearly better (kSwapGain) it taps the next bubble to
// swap the two, as a player does, and fires once the swap is over.
//
// A shot that touched nothing (it flew past a wheel) is not fired along the same
// direction again until a shot has touched the board: the next best one is taken.
//
// Black holes: a shot that touches one is swallowed; it counts for nothing until the
// swallow that ends the hole, which takes the hole and what hung from it off the board.
//
// Its own bubbles: a pop of nothing but bubbles the bot shot there itself, with nothing
// falling, undoes its own shots and is worth no more than a shot that pops nothing (else
// it could go on building and popping the same group for ever); in classic mode a shot
// that joins a bubble of row 0 of its colour counts extra, as the start of a pop there.
//
// Tutorials: a cover with a hole is tapped in its hole (that tap aims and fires the
// level's shot through it); one without a hole is tapped once to take it away.
//
// When the level is lost the bot declines the revive offer, unless it was made to accept
// one (`acceptRevive`): then it takes the first offer of each level and declines a second.

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/geometry.h"
#include "game/trace/trace_recorder.h"

class Bubble;
class GameUI;

class Bot : public LevelObserver {
  public:
    /// Directions in the fan, evenly spread between kMinAngle and kMaxAngle degrees
    /// (0 is to the right, 90 straight up).
    static constexpr int kFan = 60;
    static constexpr float kMinAngle = 15.0f;
    static constexpr float kMaxAngle = 165.0f;
    /// Bubbles more than the best plain shot a booster must clear to be used.
    static constexpr int kBoosterGain = 4;
    /// How much better (in the prediction's score) the next bubble's best shot must be
    /// for the bot to swap it to the front: about half a bubble off the board.
    static constexpr float kSwapGain = 5;

    /// What a shot along one direction is predicted to do.
    struct Outcome {
        bool lands = false;  ///< the guide ends on a bubble with a free cell beside it
        Cell landing{0, 0};  ///< the cell the shot would settle in
        int popped = 0;      ///< bubbles of the matched group (0 when fewer than three)
        int dropped = 0;     ///< bubbles left hanging from nothing after the pop
        int rowZero = 0;     ///< of those, bubbles of row 0
        int sameNeighbours = 0;  ///< board bubbles of the shot's colour beside the landing cell
        float score = 0;
        int bossesDefeated = 0;  ///< hit levels: bosses the shot defeats
        bool bossStruck = false;  ///< hit levels: it changes the shield of a boss whose colour
                                  ///< neither bubble of the launcher has
        int animalsFreed = 0;    ///< save levels: animals the shot frees
        int wallKills = 0;       ///< wheel levels: bubbles the wheel's turn carries out of the box
        float turn = 0;          ///< wheel levels: the turn the shot gives the wheel (degrees)
    };
    struct Choice {
        ge::Pt2 direction{0, 1};
        Outcome outcome;
    };

    /// The board as the prediction sees it: cell -> type code (the ceiling included).
    using Cells = std::map<Cell, int>;

    /// The fan of unit directions, in order of angle.
    static std::vector<ge::Pt2> fan();
    /// The match search from `landing` for a shot of `type` on `board` (which holds the
    /// shot already): the group's cells, the shot first. Rainbow shots take every colour
    /// group beside them.
    static std::vector<Cell> matchGroup(const Cells& board, Cell landing, int type);
    /// The hang search on `board`: the cells no anchor (ceiling, hub, boss) holds up.
    static std::vector<Cell> hanging(const Cells& board);
    /// Counts what `after` (the board with the popped group gone) leaves hanging as
    /// dropped, row 0's among them, and scores `o`'s popped and dropped bubbles.
    static void scoreOffTheBoard(Outcome& o, const Cells& after, bool classic);
    /// The outcome of a shot of `type` settling at `landing` on `board`, scored. `own`
    /// (may be null) holds the cells of the bot's own bubbles.
    static Outcome evaluate(const Cells& board, Cell landing, int type, bool classic,
                            const std::set<Cell>* own = nullptr);
    /// The cells of the bot's own bubbles while it weighs a shot (null otherwise).
    static const std::set<Cell>* ownCells();
    /// Whether every cell of `gone` but `landing` holds one of the bot's own bubbles.
    static bool onlyOwn(const std::set<Cell>& gone, Cell landing, const std::set<Cell>* own);
    /// The prediction for one direction on the level's current board.
    static Outcome predict(GameUI& ui, ge::Pt2 direction);
    /// The same for a shot of `type` instead of the front bubble.
    static Outcome predict(GameUI& ui, ge::Pt2 direction, int type);
    /// A shot of `type` swallowed by the black hole `hole`: lost, unless it ends the hole,
    /// which then leaves the board with what hung from it alone.
    static Outcome swallowed(const GameUI& ui, const Bubble& hole, int type);
    /// The point the game settles a shot by (the free cell beside the touched bubble
    /// nearest to it): for a shot from `start` along `direction` with `bounces` wall
    /// bounces that touches the bubble at `touched` (all in the level's space).
    static ge::Pt2 settlePoint(const GameUI& ui, ge::Pt2 start, ge::Pt2 direction, int bounces, ge::Pt2 touched);
    /// The fire ball's flight along `direction`: the bubbles it burns on its way (one per
    /// frame, in reach of its centre, in the visible rows) and what falls after.
    static Outcome predictFire(GameUI& ui, ge::Pt2 direction);
    /// The fan for the front bubble, best first (equal scores keep the fan's order).
    /// Refreshes the list of bubbles a shot can touch, as a touch does.
    static std::vector<Choice> rank(GameUI& ui);
    /// The best of rank().
    static Choice choose(GameUI& ui);
    /// The same fan for a shot of `type`.
    static std::vector<Choice> rank(GameUI& ui, int type);
    /// The booster (0..2) worth loading before this shot, or -1: one in stock whose best
    /// shot clears at least kBoosterGain bubbles more than the best plain one.
    static int boosterWorthUsing(GameUI& ui);
    /// Whether the bubble behind the launcher's is worth swapping to the front: both are
    /// plain colours of their own and its best shot scores kSwapGain more.
    static bool swapWorthIt(GameUI& ui);
    /// The same with the fan of the launcher's bubble already ranked.
    static bool swapWorthIt(GameUI& ui, const std::vector<Choice>& frontRanked);

    explicit Bot(bool acceptRevive = false) : m_accept_revive(acceptRevive) {}

    // ---- the goals of the other modes (bot_modes.cpp) ---------------------------------
    /// The outcome of a shot of `type` settling at `landing` on `board` in a save, wheel
    /// or hit level: what pops and falls, the bosses it defeats (a shot beside a coloured
    /// boss in its colour), the animals it frees (a cell of the cage off the board) and,
    /// on a wheel, what the turn carries out of the play box. The shot touches the bubble
    /// at `touched`; `contact` is where it meets the board (screen) and `velocity` its
    /// direction there.
    static Outcome evaluateMode(GameUI& ui, const Cells& board, Cell touched, Cell landing, int type,
                                ge::Pt2 contact, ge::Pt2 velocity);
    /// Wheel levels: where a shot along the traced guide meets the turning board, and its
    /// direction there. False when the path turned back off the ceiling (the guide draws
    /// that bounce unlike the flight) or there is no contact.
    static bool wheelContact(GameUI& ui, ge::Pt2 start, ge::Pt2 direction, const std::vector<ge::Pt2>& bounces,
                             const Bubble& touched, ge::Pt2& contact, ge::Pt2& velocity);

    /// Call before each tick: aims when the level accepts a shot, declines the revive
    /// offer. Does nothing once the level is over.
    void beforeTick(GameUI& ui);

    void onLaunch(GameUI& ui, int type, ge::Pt2 aim) override;
    void onTouched(GameUI& ui, Cell cell) override;
    void onSettled(GameUI& ui, Cell cell) override;
    void onRemoved(GameUI& ui, Cell cell, Removal why) override;
    void onMoved(GameUI& ui, Cell from, Cell to) override;
    void onResultDecided(GameUI& ui, bool won) override;
    void onResult(GameUI& ui, bool won) override;

    bool finished() const { return m_finished; }
    bool won() const { return m_won; }
    int shotsFired() const { return m_fired; }
    /// Score and stars at the hand-over.
    int score() const { return m_score; }
    /// The level was revived (the bot accepted an offer).
    bool revived() const { return m_revived; }
    int stars() const { return m_stars; }

  private:
    /// boosterWorthUsing against the plain fan's ranking already made for this shot.
    static int boosterWorthUsing(GameUI& ui, const std::vector<Choice>& plainRanking);
    /// A finger's tap at `at` (the level's space).
    static void tap(GameUI& ui, ge::Pt2 at);

    bool m_waiting = false;     ///< a touch was injected; waiting for the shot to leave
    int m_wait_ticks = 0;
    int m_refused = 0;          ///< touches refused in a row (the next try skips as many)
    bool m_decline = false;     ///< the revive offer is open: decline it
    bool m_accept = false;      ///< the revive offer is open: accept it
    bool m_accept_revive = false;
    bool m_revived = false;   ///< this level was revived once
    int m_booster_shot = -1;  ///< the shot (count of shots fired) a booster was tried for
    int m_swap_shot = -1;     ///< the shot the swap was weighed for
    int m_swap_ticks = 0;     ///< ticks left to wait for a tapped swap to end
    int m_swap_front = -1;    ///< the colour the swap brings to the front
    ge::Pt2 m_last_aim{0, 0};          ///< the direction of the last shot fired
    bool m_last_touched = true;        ///< the last shot touched the board
    std::vector<ge::Pt2> m_lost_aims;  ///< directions whose shots touched nothing since the last touch
    std::set<Cell> m_own;              ///< board cells holding a bubble the bot shot there
    bool m_finished = false;
    bool m_won = false;
    int m_fired = 0;
    int m_score = 0;
    int m_stars = 0;
};
