#include "game/bot/bot.h"

#include "ui/game_revive_ui.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <utility>

#include "board/algorithm.h"
#include "board/bubble.h"
#include "board/bubble_codes.h"
#include "engine/input/input.h"
#include "game/bot/bot_cells.h"
#include "game/boosters/boosters.h"
#include "game/boosters/game_bottom_ui.h"
#include "game/game_ui.h"
#include "game/shooter/guide_line.h"
#include "progress/data_manager.h"
#include "ui/lead_layer.h"

namespace {

/// A touch on the aim line lies this far from the launcher, or farther so that it is at
/// least kBandClearance above it (the band around the launcher never aims).
constexpr float kTouchReach = 200;
constexpr float kBandClearance = 70;
/// Ticks to wait for an injected touch to launch the shot before taking it as refused.
constexpr int kWaitTicks = 3;
/// Ticks to wait at most for a swap of the launcher's bubbles to end (it takes 0.2 s).
constexpr int kSwapTicks = 60;

// Scores: a bubble off the board is worth kPerBubble, one of row 0 (classic) kRowZero more.
// Without a pop a shot is worth building groups: kPerNeighbour for each bubble of its
// colour beside it, less kRowZeroBlock in classic mode when it fills a row-0 cell.
constexpr float kPerBubble = 10;
constexpr float kRowZero = 8;
constexpr float kPerNeighbour = 2;
constexpr float kRowZeroBlock = 3;
/// A shot that joins a row-0 bubble of its colour without popping: this much per such
/// neighbour (the next one of the colour pops there).
constexpr float kRowZeroBuild = 4;
constexpr float kDepth = 0.05f;
constexpr float kMiss = -1000;
// A shot flies about 35 one-pixel steps a frame (as the bubble is built) and is tested
// against the board once a frame; where it settles is taken 40 steps back from there
// (as the board rules do).
constexpr float kHalfFrame = 17;
// A shot a black hole swallows is lost (a little better than a miss, which loses it too,
// since it brings the hole nearer its end); the swallow that ends the hole takes it off.
constexpr float kSwallowed = -4;
constexpr float kStepBack = 40;
// The fire ball: two walls end it, it moves W / 22 x 0.924 one-pixel steps a frame (as
// the bubble is built), and its burning reach is the hit distance less 0.8 (as the board
// rules test it).
constexpr int kFireLife = 2;
constexpr int kFireFrames = 200;
constexpr float kFireReach = 0.8f;

using Cell = LevelObserver::Cell;

using bot_cells::point;
using bot_cells::ringOne;

/// What bubbles off the board are worth (popped and dropped, row 0 counted in classic).
float offTheBoardScore(const Bot::Outcome& o, bool classic) {
    return kPerBubble * static_cast<float>(o.popped + o.dropped) +
           (classic ? kRowZero * static_cast<float>(o.rowZero) : 0);
}

/// Counts the landing's neighbours of its colour into `o`; returns those of row 0.
int countSameNeighbours(const Bot::Cells& board, Cell landing, int type, Bot::Outcome& o) {
    int rowZeroSame = 0;
    for (const Cell& n : ringOne(landing)) {
        auto it = board.find(n);
        if (it != board.end() && it->second == type) {
            ++o.sameNeighbours;
            if (n.second == 0) ++rowZeroSame;
        }
    }
    return rowZeroSame;
}

/// What a shot that pops nothing (or gains nothing by its pop) is worth where it lands.
float buildingScore(const Bot::Outcome& o, Cell landing, bool classic, int rowZeroSame) {
    float score = kPerNeighbour * static_cast<float>(o.sameNeighbours) - kDepth * static_cast<float>(landing.second);
    if (classic && landing.second == 0) score -= kRowZeroBlock;
    if (classic) score += kRowZeroBuild * static_cast<float>(rowZeroSame);
    return score;
}

Bot::Cells boardCells(const GameUI& ui) {
    Bot::Cells cells;
    for (const auto& [c, bubble] : ui.m_bubble_map) cells.emplace(c, bubble->m_type);
    return cells;
}

class GridBoard;

// While rank() goes through the fan, the board is the same for every direction, and so
// is the outcome of a plain shot settling in a given cell: each is worked out once.
struct RankContext {
    const GameUI* ui = nullptr;
    int type = 0;
    ge::Pt2 launcher;  // where shots start (worked out through the launcher's widgets)
    Bot::Cells board;
    const GridBoard* grid = nullptr;       // the board laid out once, with a margin (or null)
    std::map<Cell, Bot::Outcome> settled;  // evaluate's outcome by landing cell
};
RankContext* g_rank = nullptr;  // main thread only, set for the length of one rank()

/// Points `slot` (one of the contexts here) at `value` for the guard's scope, and back
/// at what it held before when the scope ends.
template <class T>
class SetForScope {
  public:
    SetForScope(T*& slot, T* value) : slot_(slot), outer_(std::exchange(slot, value)) {}
    ~SetForScope() { slot_ = outer_; }
    SetForScope(const SetForScope&) = delete;
    SetForScope& operator=(const SetForScope&) = delete;

  private:
    T*& slot_;
    T* outer_;
};

bool ranking(const GameUI& ui, int type) { return g_rank && g_rank->ui == &ui && g_rank->type == type; }

// The bot's own bubbles while its beforeTick weighs a shot (main thread only).
const std::set<Cell>* g_own = nullptr;
// One shot's deliberation (the booster check and the plain fan, in one tick) ranks the
// fan several times on the same board. The guide's path does not depend on the bubble's
// type (only the colour of its dots does), so each direction is traced once for all of
// them.
// Nothing moves the board within the tick either: the bubbles a shot can touch are
// refreshed, and their centres taken for the guides, once.
struct DeliberationContext {
    const GameUI* ui = nullptr;
    std::map<std::pair<float, float>, GuidePath> guides;  // by direction
    std::optional<GuideCandidates> candidates;            // the guides' candidates, sorted
    bool sidesRefreshed = false;                          // Check_Side_Vt ran in this tick
};
DeliberationContext* g_deliberation = nullptr;  // main thread only, set in beforeTick

/// The guide for `in` over the bubbles `candidates`: the deliberation's, or traced into
/// `own` outside one. A deliberation sorts the candidates for the guide's test once for
/// all its traces.
const GuidePath& tracedGuide(const GameUI& ui, const GuideInput& in, const GameUI::BubbleList& candidates,
                             GuidePath& own) {
    auto centres = [&] {
        std::vector<ge::Pt2> out;
        out.reserve(candidates.size());
        for (const auto& bubble : candidates) out.push_back(bubble->position());
        return out;
    };
    if (!g_deliberation || g_deliberation->ui != &ui)
        return own = traceGuide(in, GuideCandidates(centres(), in.hitDistance));
    auto [it, fresh] = g_deliberation->guides.try_emplace({in.direction.x, in.direction.y});
    if (fresh) {
        std::optional<GuideCandidates>& index = g_deliberation->candidates;
        if (!index || index->hitDistance() != in.hitDistance) index.emplace(centres(), in.hitDistance);
        it->second = traceGuide(in, *index);
    }
    return it->second;
}

}  // namespace

// ---- the prediction -----------------------------------------------------------------

std::vector<ge::Pt2> Bot::fan() {
    std::vector<ge::Pt2> out;
    out.reserve(kFan);
    for (int i = 0; i < kFan; ++i) {
        const float deg = kMinAngle + (kMaxAngle - kMinAngle) * static_cast<float>(i) / (kFan - 1);
        const float rad = deg * std::numbers::pi_v<float> / 180.0f;
        out.push_back({std::cos(rad), std::sin(rad)});
    }
    return out;
}

namespace {

/// A board's cells laid out on a grid over their bounds, so that the searches find a
/// cell by arithmetic instead of a tree walk. Each cell keeps its place in the board's
/// order (`cells`), so a search gives its results in that order as before; a cell taken
/// off keeps its place but is no longer found. Boards whose bounds are too wide for a
/// grid (wild level files) are not laid out: the searches then walk the board itself.
class GridBoard {
  public:
    /// Lays `board` out, with `extra` (when given) set to `extraType` as if assigned
    /// last; false when the bounds are too wide. `margin` rows and columns of free cells
    /// are kept around the bounds (for layOutBeside).
    bool layOut(const Bot::Cells& board, const Cell* extra = nullptr, int extraType = 0, int margin = 0) {
        m_cells.clear();
        m_present.clear();
        m_taken = false;
        m_ringsOf = nullptr;
        m_rings.clear();
        if (board.empty() && !extra) {
            m_width = m_height = 0;
            return true;
        }
        int minCol = 0, maxCol = 0, minRow = 0, maxRow = 0;
        bool first = true;
        auto widen = [&](Cell c) {
            minCol = first ? c.first : std::min(minCol, c.first);
            maxCol = first ? c.first : std::max(maxCol, c.first);
            minRow = first ? c.second : std::min(minRow, c.second);
            maxRow = first ? c.second : std::max(maxRow, c.second);
            first = false;
        };
        for (const auto& [c, t] : board) widen(c);
        if (extra) widen(*extra);
        const long long width = static_cast<long long>(maxCol) - minCol + 1 + 2 * margin;
        const long long height = static_cast<long long>(maxRow) - minRow + 1 + 2 * margin;
        if (width * height > kMaxArea) return false;
        m_col0 = minCol - margin;
        m_row0 = minRow - margin;
        m_width = static_cast<int>(width);
        m_height = static_cast<int>(height);
        m_index.assign(static_cast<std::size_t>(width * height), -1);
        m_cells.reserve(board.size() + 1);
        for (const auto& [c, t] : board) {
            m_index[slot(c)] = static_cast<int>(m_cells.size());
            m_cells.push_back({c, t});
        }
        if (extra) add(*extra, extraType);
        m_present.assign(m_cells.size(), 1);
        return true;
    }
    /// The same as layOut(board, &extra, extraType) for the board `base` laid out (with a
    /// margin), copied rather than laid out again; false when `extra` lies outside
    /// `base`'s bounds, or `base` holds cells taken off.
    bool layOutBeside(const GridBoard& base, Cell extra, int extraType) {
        if (!base.inBounds(extra) || base.m_taken) return false;
        m_col0 = base.m_col0;
        m_row0 = base.m_row0;
        m_width = base.m_width;
        m_height = base.m_height;
        m_index = base.m_index;
        m_cells = base.m_cells;
        m_taken = false;
        m_ringsOf = base.m_rings.empty() ? nullptr : &base;
        m_rings.clear();
        add(extra, extraType);
        m_present.assign(m_cells.size(), 1);
        return true;
    }
    /// Works out where every cell's ring lies on the grid, for the grids layOutBeside
    /// copies from this one (the searches take the ring of every cell they visit).
    void keepRings() {
        m_rings.assign(m_cells.size(), {});
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            for (const Cell& n : ringOne(m_cells[i].first))
                m_rings[i].add(inBounds(n) ? static_cast<int>(slot(n)) : -1);
        }
    }
    /// Calls `visit(at)` with the place of each cell on the board around the one at
    /// `place`, in the ring's order.
    template <class Visit>
    void around(int place, Visit visit) const {
        const std::size_t p = static_cast<std::size_t>(place);
        if (m_ringsOf && p < m_ringsOf->m_rings.size()) {
            for (const int s : m_ringsOf->m_rings[p]) {
                if (s < 0) continue;
                const int at = m_index[static_cast<std::size_t>(s)];
                if (at >= 0 && m_present[static_cast<std::size_t>(at)] != 0) visit(at);
            }
            return;
        }
        for (const Cell& n : ringOne(m_cells[p].first)) {
            if (const int at = find(n); at >= 0) visit(at);
        }
    }
    /// The cell's place, or -1 when the board has no such cell (or it was taken off).
    int find(Cell c) const {
        if (!inBounds(c)) return -1;
        const int at = m_index[slot(c)];
        return at >= 0 && m_present[static_cast<std::size_t>(at)] != 0 ? at : -1;
    }
    void takeOff(int place) {
        m_present[static_cast<std::size_t>(place)] = 0;
        m_taken = true;
    }
    bool present(std::size_t place) const { return m_present[place] != 0; }
    const std::vector<std::pair<Cell, int>>& cells() const { return m_cells; }

  private:
    static constexpr long long kMaxArea = 1 << 16;
    bool inBounds(Cell c) const {
        const long long col = static_cast<long long>(c.first) - m_col0;
        const long long row = static_cast<long long>(c.second) - m_row0;
        return col >= 0 && row >= 0 && col < m_width && row < m_height;
    }
    /// Sets `c` to `type` as an assignment to the board would (a new cell goes last).
    void add(Cell c, int type) {
        int& at = m_index[slot(c)];
        if (at >= 0) {
            m_cells[static_cast<std::size_t>(at)].second = type;
        } else {
            at = static_cast<int>(m_cells.size());
            m_cells.push_back({c, type});
        }
    }
    std::size_t slot(Cell c) const {
        return static_cast<std::size_t>(static_cast<long long>(c.second - m_row0) * m_width + (c.first - m_col0));
    }
    int m_col0 = 0, m_row0 = 0, m_width = 0, m_height = 0;
    std::vector<int> m_index;
    std::vector<std::pair<Cell, int>> m_cells;
    std::vector<char> m_present;
    bool m_taken = false;  // a cell was taken off since the layout
    /// The slots of each cell's ring (-1 off the grid), by place; kept by keepRings.
    struct SlotRing {
        std::array<int, 6> slots{};
        std::size_t count = 0;
        const int* begin() const { return slots.data(); }
        const int* end() const { return slots.data() + count; }
        void add(int s) { slots[count++] = s; }
    };
    std::vector<SlotRing> m_rings;
    const GridBoard* m_ringsOf = nullptr;  // the grid whose rings serve this copy of it (or null)
};

/// The searches' working space, kept between calls (the bot searches thousands of
/// boards a level).
struct SearchSpace {
    GridBoard grid;
    std::vector<char> marked;
    std::vector<int> queue;
};
SearchSpace& searchSpace() {
    thread_local SearchSpace space;
    return space;
}

/// The match search on the laid-out board from `landing` (a shot of `type`): the same
/// breadth-first search as on the tree, so the group comes in the same order.
std::vector<Cell> matchGroupOnGrid(SearchSpace& space, Cell landing, int type) {
    const auto& cells = space.grid.cells();
    space.marked.assign(cells.size(), 0);
    space.queue.clear();
    std::vector<Cell> group{landing};
    if (const int at = space.grid.find(landing); at >= 0) space.marked[static_cast<std::size_t>(at)] = 1;
    // The queue holds board places; the landing itself (maybe not on the board) is -1.
    space.queue.push_back(-1);
    for (std::size_t head = 0; head < space.queue.size(); ++head) {
        const int place = space.queue[head];
        const Cell from = place < 0 ? landing : cells[static_cast<std::size_t>(place)].first;
        const int fromType = place < 0 ? type : cells[static_cast<std::size_t>(place)].second;
        const bool rainbow = fromType == RAINBOW;
        auto take = [&](int at) {
            if (space.marked[static_cast<std::size_t>(at)] != 0) return;
            const int t = cells[static_cast<std::size_t>(at)].second;
            if (t == ROOF) return;
            if (rainbow ? t > LAVA : t != fromType) return;
            space.marked[static_cast<std::size_t>(at)] = 1;
            group.push_back(cells[static_cast<std::size_t>(at)].first);
            space.queue.push_back(at);
        };
        if (place >= 0) {
            space.grid.around(place, take);
            continue;
        }
        for (const Cell& n : ringOne(from)) {
            if (const int at = space.grid.find(n); at >= 0) take(at);
        }
    }
    return group;
}

/// The hang search on the laid-out board: leaves `space.marked` set for every cell an
/// anchor holds up (cells taken off are never reached).
void reachOnGrid(SearchSpace& space) {
    const auto& cells = space.grid.cells();
    space.marked.assign(cells.size(), 0);
    space.queue.clear();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (space.grid.present(i) && isAnchorCode(cells[i].second)) {
            space.marked[i] = 1;
            space.queue.push_back(static_cast<int>(i));
        }
    }
    for (std::size_t head = 0; head < space.queue.size(); ++head) {
        space.grid.around(space.queue[head], [&space](int at) {
            if (space.marked[static_cast<std::size_t>(at)] == 0) {
                space.marked[static_cast<std::size_t>(at)] = 1;
                space.queue.push_back(at);
            }
        });
    }
}

std::vector<Cell> matchGroupOnTree(const Bot::Cells& board, Cell landing, int type) {
    std::vector<Cell> group{landing};
    std::set<Cell> seen{landing};
    std::deque<std::pair<Cell, int>> frontier{{landing, type}};
    while (!frontier.empty()) {
        auto [from, fromType] = frontier.front();
        frontier.pop_front();
        const bool rainbow = fromType == RAINBOW;
        for (const Cell& n : ringOne(from)) {
            auto it = board.find(n);
            if (it == board.end() || seen.count(n) != 0) continue;
            const int t = it->second;
            if (t == ROOF) continue;
            if (rainbow ? t > LAVA : t != fromType) continue;
            seen.insert(n);
            group.push_back(n);
            frontier.push_back({n, t});
        }
    }
    return group;
}

std::vector<Cell> hangingOnTree(const Bot::Cells& board) {
    std::set<Cell> reached;
    std::deque<Cell> frontier;
    for (const auto& [c, t] : board) {
        if (isAnchorCode(t)) {
            reached.insert(c);
            frontier.push_back(c);
        }
    }
    while (!frontier.empty()) {
        const Cell c = frontier.front();
        frontier.pop_front();
        for (const Cell& n : ringOne(c)) {
            if (board.count(n) != 0 && reached.insert(n).second) frontier.push_back(n);
        }
    }
    std::vector<Cell> out;
    for (const auto& [c, t] : board)
        if (reached.count(c) == 0) out.push_back(c);
    return out;
}

}  // namespace

std::vector<Bot::Cell> Bot::matchGroup(const Cells& board, Cell landing, int type) {
    if (!isColourCode(type) && type != RAINBOW) return {landing};
    SearchSpace& space = searchSpace();
    if (!space.grid.layOut(board)) return matchGroupOnTree(board, landing, type);
    return matchGroupOnGrid(space, landing, type);
}

std::vector<Bot::Cell> Bot::hanging(const Cells& board) {
    SearchSpace& space = searchSpace();
    if (!space.grid.layOut(board)) return hangingOnTree(board);
    reachOnGrid(space);
    const auto& cells = space.grid.cells();
    std::vector<Cell> out;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (space.marked[i] == 0) out.push_back(cells[i].first);
    return out;
}

void Bot::scoreOffTheBoard(Outcome& o, const Cells& after, bool classic) {
    for (const Cell& c : hanging(after)) {
        ++o.dropped;
        if (c.second == 0) ++o.rowZero;
    }
    o.score = offTheBoardScore(o, classic);
}

const std::set<Bot::Cell>* Bot::ownCells() {
    return g_own;
}

bool Bot::onlyOwn(const std::set<Cell>& gone, Cell landing, const std::set<Cell>* own) {
    if (!own) return false;
    return std::all_of(gone.begin(), gone.end(),
                       [&](const Cell& c) { return c == landing || own->count(c) != 0; });
}

namespace {

/// evaluate() on a copy of the board's tree, for boards too wide to lay out on a grid.
Bot::Outcome evaluateOnTree(const Bot::Cells& board, Cell landing, int type, bool classic,
                            const std::set<Cell>* own) {
    Bot::Outcome o;
    o.lands = true;
    o.landing = landing;
    Bot::Cells after = board;
    after[landing] = type;
    const int rowZeroSame = countSameNeighbours(board, landing, type, o);
    const std::vector<Cell> group = Bot::matchGroup(after, landing, type);
    if (group.size() > 2 || (type == RAINBOW && group.size() > 1)) {
        o.popped = static_cast<int>(group.size());
        for (const Cell& c : group) {
            if (c.second == 0 && c != landing) ++o.rowZero;
            after.erase(c);
        }
        Bot::scoreOffTheBoard(o, after, classic);
        // Popping only its own bubbles, with nothing falling, gains nothing.
        if (o.dropped > 0 || o.rowZero > 0 || !Bot::onlyOwn({group.begin(), group.end()}, landing, own)) return o;
    }
    o.score = buildingScore(o, landing, classic, rowZeroSame);
    return o;
}

/// evaluate(), with the board also laid out as `base` (with a margin; may be null).
Bot::Outcome evaluateBeside(const Bot::Cells& board, const GridBoard* base, Cell landing, int type, bool classic,
                            const std::set<Cell>* own) {
    using Outcome = Bot::Outcome;
    Outcome o;
    o.lands = true;
    o.landing = landing;
    const int rowZeroSame = countSameNeighbours(board, landing, type, o);
    // The board after the shot, laid out once for the match and the hang search (the
    // same searches as matchGroup and scoreOffTheBoard make on a copy of the board).
    SearchSpace& space = searchSpace();
    if (!(base && space.grid.layOutBeside(*base, landing, type)) && !space.grid.layOut(board, &landing, type))
        return evaluateOnTree(board, landing, type, classic, own);
    const std::vector<Cell> group = isColourCode(type) || type == RAINBOW ? matchGroupOnGrid(space, landing, type)
                                                                          : std::vector<Cell>{landing};
    if (group.size() > 2 || (type == RAINBOW && group.size() > 1)) {
        o.popped = static_cast<int>(group.size());
        for (const Cell& c : group) {
            if (c.second == 0 && c != landing) ++o.rowZero;
            if (const int at = space.grid.find(c); at >= 0) space.grid.takeOff(at);
        }
        reachOnGrid(space);
        const auto& cells = space.grid.cells();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (!space.grid.present(i) || space.marked[i] != 0) continue;
            ++o.dropped;
            if (cells[i].first.second == 0) ++o.rowZero;
        }
        o.score = offTheBoardScore(o, classic);
        // Popping only its own bubbles, with nothing falling, gains nothing.
        if (o.dropped > 0 || o.rowZero > 0 || !Bot::onlyOwn({group.begin(), group.end()}, landing, own)) return o;
    }
    o.score = buildingScore(o, landing, classic, rowZeroSame);
    return o;
}

}  // namespace

Bot::Outcome Bot::evaluate(const Cells& board, Cell landing, int type, bool classic, const std::set<Cell>* own) {
    return evaluateBeside(board, nullptr, landing, type, classic, own);
}

Bot::Outcome Bot::predict(GameUI& ui, ge::Pt2 direction) {
    if (ui.m_shoot_vt.empty()) {
        Outcome miss;
        miss.score = kMiss;
        return miss;
    }
    return predict(ui, direction, ui.m_shoot_vt.front()->m_type);
}

Bot::Outcome Bot::predict(GameUI& ui, ge::Pt2 direction, int type) {
    Outcome miss;
    miss.score = kMiss;
    if (!ui.m_bubble_layer) return miss;
    if (type == FIREBALL) return predictFire(ui, direction);
    const bool wheel = ui.m_levelData.mode == MODE_WHEEL;

    // The guide as the level draws it for this aim.
    const GameUI::BubbleList& candidates = wheel ? ui.m_all_vt : ui.m_side_vt;
    GuideInput in;
    in.start = ranking(ui, type) ? g_rank->launcher : ui.launcherPoint();
    in.direction = direction;
    in.width = ui.m_width;
    in.height = ui.m_height;
    in.hitDistance = ui.m_hit_distance;
    in.wheel = wheel;
    in.shootColour = type;
    const ge::Pt2 layerPos = ui.m_bubble_layer->position();
    const float angle = ui.m_bubble_layer->rotation();
    if (wheel) {
        in.toCandidateFrame = [layerPos, angle](ge::Pt2 p) { return Algorithm::GetPosFromAngle(p - layerPos, angle); };
    } else {
        in.toCandidateFrame = [layerPos](ge::Pt2 p) { return p - layerPos; };
    }
    GuidePath traced;
    const GuidePath& path = tracedGuide(ui, in, candidates, traced);
    if (path.hit < 0) return miss;
    const Bubble& touched = *candidates[static_cast<std::size_t>(path.hit)];
    const Cell touchedCell = GameUI::cellOf(touched);
    if (touched.m_type == BLACK_HOLE && type != LAVA && type != MAGIC) return swallowed(ui, touched, type);

    // The shot comes in along the direction after its wall bounces and settles on the
    // free cell beside the end bubble nearest to where it meets it.
    ge::Pt2 d = direction;
    if (!wheel && path.bounces % 2 == 1) d.x = -d.x;
    ge::Pt2 meet = touched.position() - d * ui.m_hit_distance;
    if (!wheel) meet = settlePoint(ui, in.start, direction, path.bounces, touched.position() + layerPos) - layerPos;
    // A wheel turns the board: the meeting point goes into its frame.
    ge::Pt2 contact, velocity;
    if (wheel) {
        std::vector<ge::Pt2> bounces;
        for (const auto& b : path.bounceList) bounces.push_back(b.at);
        if (!wheelContact(ui, in.start, direction, bounces, touched, contact, velocity)) return miss;
        meet = in.toCandidateFrame(contact - velocity * 40.0f);
    }
    Cells own;
    const Cells& board = ranking(ui, type) ? g_rank->board : (own = boardCells(ui));
    bool found = false;
    Cell landing;
    float best = std::numeric_limits<float>::max();
    // In a ranking the board laid out answers whether a cell is taken without a tree walk.
    const GridBoard* laidOut = ranking(ui, type) ? g_rank->grid : nullptr;
    for (const Cell& n : ringOne(touchedCell)) {
        if (laidOut ? laidOut->find(n) >= 0 : board.count(n) != 0) continue;
        const float dist = (Algorithm::Enter_pos_Back_pos(point(n)) - meet).length();
        if (dist < best) {
            best = dist;
            landing = n;
            found = true;
        }
    }
    if (!found) return miss;

    const bool classic = ui.m_levelData.mode == MODE_CLASSIC;
    if (type == MAGIC) {
        // The magic bubble clears the touched bubble's row (row 0 below the ceiling).
        const int row = touchedCell.second < 0 && !wheel ? 0 : touchedCell.second;
        Outcome o;
        o.lands = true;
        o.landing = landing;
        Cells after = board;
        for (auto it = after.begin(); it != after.end();) {
            if (it->first.second == row && it->second != HUB && it->second != ROOF) {
                ++o.popped;
                if (row == 0) ++o.rowZero;
                it = after.erase(it);
            } else {
                ++it;
            }
        }
        scoreOffTheBoard(o, after, classic);
        return o;
    }
    if (!classic) {
        if (!wheel) {
            contact = ui.toLocal(ui.m_bubble_layer->toWorld(touched.position())) - d * ui.m_hit_distance;
            velocity = d;
        }
        return evaluateMode(ui, board, touchedCell, landing, type, contact, velocity);
    }
    if (!ranking(ui, type)) return evaluate(board, landing, type, classic, g_own);
    auto [it, fresh] = g_rank->settled.try_emplace(landing);
    if (fresh) it->second = evaluateBeside(board, g_rank->grid, landing, type, classic, g_own);
    return it->second;
}

Bot::Outcome Bot::swallowed(const GameUI& ui, const Bubble& hole, int type) {
    Outcome o;
    o.lands = true;
    o.landing = GameUI::cellOf(hole);
    const int hurts = type == RAINBOW ? 3 : 1;
    if (hole.m_life > hurts) {
        o.score = kSwallowed;
        return o;
    }
    Cells after = boardCells(ui);
    after.erase(o.landing);
    const bool classic = ui.m_levelData.mode == MODE_CLASSIC;
    o.popped = 1;
    scoreOffTheBoard(o, after, classic);
    return o;
}

ge::Pt2 Bot::settlePoint(const GameUI& ui, ge::Pt2 start, ge::Pt2 direction, int bounces, ge::Pt2 touched) {
    // The flight between the walls, as the bubble flies it (it turns back where its edge
    // meets a wall).
    const float r = ui.m_width / 22;
    ge::Pt2 p = start;
    ge::Pt2 v = direction.y < 0 ? direction * -1.0f : direction;
    for (int i = 0; i < bounces && v.x != 0; ++i) {
        const float s = ((v.x > 0 ? ui.m_width - r : r) - p.x) / v.x;
        p += v * std::max(0.0f, s);
        v.x = -v.x;
    }
    // Where the last stretch first comes within the contact distance of the bubble it
    // touches; the contact is found at the end of a frame, on average half a frame's
    // flight further on. The shot settles in the free cell nearest to the point the game
    // takes, kStepBack steps back along the flight.
    const ge::Pt2 w = p - touched;
    const float b = w.x * v.x + w.y * v.y;
    const float disc = b * b - (w.x * w.x + w.y * w.y) + ui.m_hit_distance * ui.m_hit_distance;
    const ge::Pt2 contact = disc >= 0 ? p + v * (-b - std::sqrt(disc)) : touched - v * ui.m_hit_distance;
    return contact + v * (kHalfFrame - kStepBack);
}

Bot::Outcome Bot::predictFire(GameUI& ui, ge::Pt2 direction) {
    Outcome o;
    o.score = kMiss;
    if (!ui.m_bubble_layer) return o;
    // The bubbles the ball can burn: those of the visible rows, tried last first.
    std::vector<std::pair<Cell, ge::Pt2>> visible;
    for (const auto& [c, bubble] : ui.m_bubble_map) {
        if (Algorithm::Check_is_can_see(bubble->get_m_pos(), ui.m_see_row))
            visible.push_back({c, bubble->position()});
    }
    const ge::Pt2 layer = ui.m_bubble_layer->position();
    const float reach = ui.m_hit_distance - kFireReach;
    const float r = ui.m_width / 22;
    const float topY = ui.m_height * 0.90625f - r;
    ge::Pt2 p = ui.launcherPoint();
    ge::Pt2 v = direction.y < 0 ? direction * -1.0f : direction;
    int life = kFireLife;
    Cells board = boardCells(ui);
    std::set<Cell> burnt;
    for (int frame = 0; frame < kFireFrames && life > 0; ++frame) {
        // One bubble a frame, tested where the ball stands before it moves on.
        for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
            if (burnt.count(it->first) != 0) continue;
            if ((it->second - (p - layer)).length() > reach) continue;
            const int t = board.count(it->first) != 0 ? board.at(it->first) : NONE;
            if (t == ROOF || t == HUB) {
                life = 0;
            } else if (t != BOSS) {
                burnt.insert(it->first);
            }
            break;
        }
        const int steps = static_cast<int>(ui.m_width / 22.0 * 0.7 * 1.2 * 1.1);
        for (int i = 0; i < steps && life > 0; ++i) {
            if (p.x - r <= 0 || p.x + r >= ui.m_width) {
                --life;
                v.x = -v.x;
            } else if (p.y - r >= topY) {
                life = 0;
            }
            p += v;
        }
    }
    o.lands = true;
    for (const Cell& c : burnt) {
        ++o.popped;
        if (c.second == 0) ++o.rowZero;
        board.erase(c);
    }
    for (const Cell& c : hanging(board)) {
        ++o.dropped;
        if (c.second == 0) ++o.rowZero;
    }
    const bool classic = ui.m_levelData.mode == MODE_CLASSIC;
    o.score = kPerBubble * static_cast<float>(o.popped + o.dropped) +
              (classic ? kRowZero * static_cast<float>(o.rowZero) : 0);
    return o;
}

Bot::Choice Bot::choose(GameUI& ui) {
    const std::vector<Choice> ranked = rank(ui);
    return ranked.empty() ? Choice{} : ranked.front();
}

std::vector<Bot::Choice> Bot::rank(GameUI& ui) {
    if (ui.m_shoot_vt.empty()) {
        std::vector<Choice> out;
        for (const ge::Pt2& d : fan()) out.push_back({d, predict(ui, d)});
        return out;
    }
    return rank(ui, ui.m_shoot_vt.front()->m_type);
}

std::vector<Bot::Choice> Bot::rank(GameUI& ui, int type) {
    // The bubbles a shot can touch, as the touch that fires it will find them.
    if (ui.m_levelData.mode != MODE_WHEEL) {
        const bool deliberating = g_deliberation && g_deliberation->ui == &ui;
        if (!deliberating || !g_deliberation->sidesRefreshed) ui.Check_Side_Vt();
        if (deliberating) g_deliberation->sidesRefreshed = true;
    }
    RankContext context;
    context.ui = &ui;
    context.type = type;
    context.launcher = ui.launcherPoint();
    context.board = boardCells(ui);
    // A landing is beside a bubble of the board: one free row and column around it holds
    // every landing.
    GridBoard grid;
    if (grid.layOut(context.board, nullptr, 0, 1)) {
        grid.keepRings();
        context.grid = &grid;
    }
    std::vector<Choice> out;
    {
        const SetForScope<RankContext> scope(g_rank, &context);
        for (const ge::Pt2& d : fan()) out.push_back({d, predict(ui, d, type)});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Choice& a, const Choice& b) { return a.outcome.score > b.outcome.score; });
    return out;
}

int Bot::boosterWorthUsing(GameUI& ui) {
    if (ui.m_shoot_vt.empty() || Algorithm::Check_is_shoot_item(ui.m_shoot_vt.front()->m_type))
        return -1;
    return boosterWorthUsing(ui, rank(ui));
}

int Bot::boosterWorthUsing(GameUI& ui, const std::vector<Choice>& plainRanking) {
    if (ui.m_shoot_vt.empty() || Algorithm::Check_is_shoot_item(ui.m_shoot_vt.front()->m_type))
        return -1;
    auto cleared = [](const std::vector<Choice>& ranked) {
        return ranked.empty() ? 0 : ranked.front().outcome.popped + ranked.front().outcome.dropped;
    };
    const int plain = cleared(plainRanking);
    DataManager* data = DataManager::getInstance();
    int best = -1;
    int bestCleared = plain + kBoosterGain - 1;
    for (int index = 0; index < Boosters::kCount; ++index) {
        if (data->getItemIsLockByTag(index) || data->getItem(index) <= 0) continue;
        const int n = cleared(rank(ui, index + RAINBOW));
        if (n > bestCleared) {
            bestCleared = n;
            best = index;
        }
    }
    return best;
}

bool Bot::swapWorthIt(GameUI& ui) {
    if (ui.m_shoot_vt.empty()) return false;
    return swapWorthIt(ui, rank(ui));
}

bool Bot::swapWorthIt(GameUI& ui, const std::vector<Choice>& frontRanked) {
    if (ui.m_shoot_vt.size() < 2 || ui.m_item_loaded) return false;
    const int front = ui.m_shoot_vt[0]->m_type;
    const int next = ui.m_shoot_vt[1]->m_type;
    if (!isColourCode(front) || !isColourCode(next) || front == next) return false;
    auto best = [](const std::vector<Choice>& ranked) {
        return ranked.empty() ? kMiss : ranked.front().outcome.score;
    };
    return best(rank(ui, next)) > best(frontRanked) + kSwapGain;
}

// ---- playing ------------------------------------------------------------------------

namespace {
GameReviveUI* findOffer(ge::Element* e) {
    for (const auto& c : e->children()) {
        if (auto* offer = dynamic_cast<GameReviveUI*>(c.get()); offer && !offer->isClosed()) return offer;
        if (GameReviveUI* deeper = findOffer(c.get())) return deeper;
    }
    return nullptr;
}
}  // namespace

void Bot::beforeTick(GameUI& ui) {
    if (m_finished) return;
    const SetForScope<const std::set<Cell>> own(g_own, &m_own);
    if (m_accept) {
        m_accept = false;
        m_revived = true;
        // Accept through the offer's own button: a potion, a video or a purchase.
        if (GameReviveUI* offer = findOffer(&ui)) {
            offer->onTouchBuyBtn();
        } else {
            ui.reviveGame();
        }
        return;
    }
    if (m_decline) {
        m_decline = false;
        // Decline as a player would, through the offer's own exit, so the window closes;
        // without a window on screen, decline on the level directly.
        if (GameReviveUI* offer = findOffer(&ui)) {
            offer->onTouchExitBtn();
        } else {
            ui.cancle_revive(Algorithm::GetBubbleNum(ui.m_collect_vt, false));
        }
        return;
    }
    if (m_waiting) {
        if (++m_wait_ticks < kWaitTicks) return;
        // The touch launched nothing: the next try takes the next best direction.
        m_waiting = false;
        ++m_refused;
    }
    // A tutorial: a cover without a hole goes with a tap anywhere; one with a hole lets
    // only the tap in the hole through, and that tap is the shot.
    if (ui.m_guide_on) {
        tap(ui, {ui.m_width * 0.5f, ui.m_height * 0.5f});
        return;
    }
    if (!ui.acceptsShot()) return;
    if (LeadLayer* lead = LeadLayer::on(&ui); lead && lead->hasHole()) {
        const ge::Pt2 world = lead->holeCentre();
        ge::Input::get().injectTouch(0, ge::TouchPhase::began, world);
        ge::Input::get().injectTouch(0, ge::TouchPhase::ended, world);
        m_waiting = true;
        m_wait_ticks = 0;
        return;
    }

    // One shot's deliberation traces each direction once for the booster check, the swap
    // and the plain fan; the plain fan is ranked once (nothing changes the board between).
    DeliberationContext deliberation;
    deliberation.ui = &ui;
    const SetForScope<DeliberationContext> scope(g_deliberation, &deliberation);
    std::optional<std::vector<Choice>> plain;
    // A booster worth more than the plain shot is loaded first (once per shot).
    if (m_booster_shot != m_fired) {
        m_booster_shot = m_fired;
        plain = rank(ui);
        const int booster = boosterWorthUsing(ui, *plain);
        GameBottomUI* bar = ui.bottomBar();
        if (booster >= 0 && bar && bar->button(booster)) {
            tap(ui, ui.toLocal(bar->getPropPosition(booster)));
            return;
        }
    }

    // The next bubble is brought to the front by a tap on it when it does better (once per
    // shot); the shot waits for the swap to end.
    bool weighSwap = false;
    if (m_swap_ticks > 0) {
        const bool swapped = ui.m_can_change && ui.m_shoot_vt.front()->m_type == m_swap_front;
        if (!swapped && --m_swap_ticks > 0) return;
        m_swap_ticks = 0;
    } else if (m_swap_shot != m_fired) {
        m_swap_shot = m_fired;
        weighSwap = true;
    }

    // The last shot touched nothing: its direction is not tried again while nothing has
    // been touched since.
    if (m_fired > 0 && !m_last_touched) {
        m_lost_aims.push_back(m_last_aim);
        m_last_touched = true;
    }
    std::vector<Choice> ranked = plain ? std::move(*plain) : rank(ui);
    if (weighSwap && swapWorthIt(ui, ranked)) {
        m_swap_front = ui.m_shoot_vt[1]->m_type;
        m_swap_ticks = kSwapTicks;
        tap(ui, ui.slotPosition(ui.m_pre_three ? 1 : 3));
        return;
    }
    auto lost = [this](const Choice& c) {
        return std::any_of(m_lost_aims.begin(), m_lost_aims.end(),
                           [&c](ge::Pt2 a) { return a.x * c.direction.x + a.y * c.direction.y > 0.9999f; });
    };
    std::stable_partition(ranked.begin(), ranked.end(), [&lost](const Choice& c) { return !lost(c); });
    const ge::Pt2 d = ranked[static_cast<std::size_t>(m_refused) % ranked.size()].direction;
    const ge::Pt2 from = ui.launcherPoint();
    float reach = std::max(kTouchReach, kBandClearance / d.y);
    ge::Pt2 finger = from + d * reach;
    while (ui.onSwapPicture(finger) && reach < 4 * kTouchReach) {
        reach += kTouchReach / 2;
        finger = from + d * reach;
    }
    const ge::Pt2 at = ui.toWorld(finger);
    ge::Input::get().injectTouch(0, ge::TouchPhase::began, at);
    ge::Input::get().injectTouch(0, ge::TouchPhase::ended, at);
    m_waiting = true;
    m_wait_ticks = 0;
}

void Bot::onLaunch(GameUI& ui, int type, ge::Pt2 aim) {
    (void)ui;
    (void)type;
    m_last_aim = aim;
    m_last_touched = false;
    ++m_fired;
    m_waiting = false;
    m_refused = 0;
}

void Bot::onTouched(GameUI& ui, Cell cell) {
    (void)ui;
    (void)cell;
    m_last_touched = true;
    m_lost_aims.clear();
}

void Bot::onSettled(GameUI& ui, Cell cell) {
    (void)ui;
    m_own.insert(cell);
}

void Bot::onRemoved(GameUI& ui, Cell cell, Removal why) {
    (void)ui;
    (void)why;
    m_own.erase(cell);
}

void Bot::onMoved(GameUI& ui, Cell from, Cell to) {
    (void)ui;
    if (m_own.erase(from) != 0) m_own.insert(to);
}

void Bot::onResultDecided(GameUI& ui, bool won) {
    (void)ui;
    if (won) return;
    if (m_accept_revive && !m_revived) {
        m_accept = true;
    } else {
        m_decline = true;
    }
}

void Bot::tap(GameUI& ui, ge::Pt2 at) {
    const ge::Pt2 world = ui.toWorld(at);
    ge::Input::get().injectTouch(0, ge::TouchPhase::began, world);
    ge::Input::get().injectTouch(0, ge::TouchPhase::ended, world);
}

void Bot::onResult(GameUI& ui, bool won) {
    m_finished = true;
    m_won = won;
    m_score = ui.m_score;
    m_stars = ui.m_star_num;
}
