#pragma once
// GameBox2d: the physics world of the falling bubbles and the five scoring pots.
//
// Bubbles that leave the board fall through a Box2D world (32 pixels per metre, gravity
// (0, -33) m/s^2) past a row of pegs and between four dividers into five pots. The level
// screen owns this node and drives it once per frame, in this order:
//
//   check_drop_into()         catch the bubbles that landed, were touched more than twice
//                             or stood still for ten frames; their bodies go here
//   updateBoxSprite(dt)       while bodies fall: Step(dt, 1, 1), nodes follow their
//                             bodies, then the contacts of the step are acted on
//   Unite_Fall_ball(waiting)  up to five waiting bubbles, deepest first, join the world
//   Show_pot_score(n)         the falling counter on the front pot layer
//
// Bodies are created and destroyed only by the calls above, never while the world is
// locked: the contact listener merely records what touched, and the record is worked off
// after Step has returned.
//
// Collision filters (category / mask): world frame 1 / all (its right side 1 / 2),
// falling bubble 2 / 13, perched bat 4 / 2, peg and divider 8 / 2. Falling bubbles never
// meet each other.
//
// The pot row (dividers, pegs, pot mouths, the catching line, the pot-of-x and score-of-x
// edges) is written for the 720-wide design and scaled by potScale() = W / 720 on both
// axes, so that the five pots always fill the visible width and stand whole; the level
// screen draws its two pot layers at the same scale. At W = 720 every value is exactly the
// design's.
//
// Each falling bubble keeps its counters here (contacts with pegs and bats, bat hits,
// still frames and the position last seen), so that any element can fall; the level
// screen hands in the node and its type code.

#include <box2d/box2d.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/shared.h"
#include "engine/graph/element.h"
#include "game/pots/game_contact_listener.h"
#include "game/pots/pots_host.h"

class GameBox2d : public ge::Element {
  public:
    // ---- constants ----------------------------------------------------------------
    static constexpr float kPixelsPerMetre = 32.0f;
    static constexpr float kMetresPerPixel = 0.03125f;
    /// A bubble that stays within this many pixels of one point counts as still: one
    /// wedged against a wall or a bat shakes by a fraction of a pixel and is never
    /// exactly where it was a frame before.
    static constexpr float kStillSlack = 0.5f;
    /// A bubble still in the world after this many frames (20 s; a fall takes 2 to 4)
    /// is caught where it is, whatever holds it up.
    static constexpr int kMaxFallFrames = 1200;
    static constexpr float kGravity = -33.0f;
    /// Collision categories.
    static constexpr std::uint16_t kFrameBits = 1;
    static constexpr std::uint16_t kBubbleBits = 2;
    static constexpr std::uint16_t kBatBits = 4;
    static constexpr std::uint16_t kPegBits = 8;
    /// A falling bubble meets the frame, bats and pegs, never another bubble.
    static constexpr std::uint16_t kBubbleMask = kFrameBits | kBatBits | kPegBits;
    /// Bubbles joining the world per frame.
    static constexpr std::size_t kMaxStartsPerFrame = 5;
    /// A bubble whose centre is below this line (pixels, 720-wide design) has landed.
    static constexpr float kCatchLine = 150.0f;
    static constexpr int kPotCount = 5;
    /// The width the pot row is written for.
    static constexpr float kDesignWidth = 720.0f;
    /// Pot edges (pixels, 720-wide design): pot i lies between edges i and i + 1.
    static constexpr float kPotEdges[kPotCount + 1] = {0, 155, 293, 425, 562, 720};
    /// Pot mouths in the level layer (pixels, 720-wide design).
    static constexpr ge::Pt2 kPotMouths[kPotCount] = {
        {73, 250}, {221, 250}, {357, 230}, {492, 248}, {641, 250}};

    /// One bubble in the world.
    struct FallingBubble {
        ge::Shared<ge::Element> node;
        int type = 0;              ///< colour or type code
        b2Body* body = nullptr;
        int contacts = 0;          ///< pegs and bats touched; 10 once it stood still
        int batHits = 0;           ///< bats touched (the bat sound's count)
        int stillFrames = 0;       ///< frames in a row within kStillSlack of stillFrom
        ge::Pt2 stillFrom;         ///< where the bubble was when stillFrames last began
        int framesInWorld = 0;     ///< catch checks since it joined the world
    };

    /// One bubble waiting to fall (the level screen's `m_fall_vt` entry).
    struct FallRequest {
        ge::Shared<ge::Element> node;
        int type = 0;
        int row = 0;  ///< board row; deeper rows start first
    };

    /// `host` must outlive this node. `size` is the visible size of the screen.
    GameBox2d(PotsHost* host, ge::Extent size);
    ~GameBox2d() override;
    /// Made by ge::make (held by the frame's release pool until something holds it).
    static GameBox2d* create(PotsHost* host, ge::Extent size);

    // ---- building -----------------------------------------------------------------
    /// The world and its frame: four edges from (0, 0) to (W, 3 x 0.90625 x H) pixels,
    /// bottom, left, top, right.
    void init_world();
    /// Six pegs and four dividers at the pot edges, with their hidden "bat.png" markers
    /// in the level layer.
    void init_pat();

    // ---- starting to fall ---------------------------------------------------------
    /// Puts `waiting` in falling order: deepest row first, equal rows as they came.
    /// Returns how many of its front entries may start this frame (at most five).
    template <class List, class RowOf>
    static std::size_t takeDeepestFirst(List& waiting, RowOf rowOf) {
        std::stable_sort(waiting.begin(), waiting.end(),
                         [&](const auto& a, const auto& b) { return rowOf(a) > rowOf(b); });
        return std::min(waiting.size(), kMaxStartsPerFrame);
    }
    /// Starts up to five bubbles from `waiting`, deepest first: the host's `ball_down`,
    /// then a body (`ball_simple_dowm`). Started entries leave `waiting`. Returns their
    /// number.
    std::size_t Unite_Fall_ball(std::vector<FallRequest>& waiting);
    /// A body for a bubble already in the level layer: radius (W / 22) px, a random push
    /// sideways and spin, the node turning 360 degrees every 3 s. Draws two lrand48.
    FallingBubble* ball_simple_dowm(ge::Element* node, int type);
    /// The bonus run's body: radius half the node's width, thrown sideways and up.
    /// Draws three lrand48.
    FallingBubble* ball_last_dowm(ge::Element* node, int type);
    /// The static body of a perched bat at (node x, node y + W / 22) pixels.
    b2Body* add_box(ge::Element* bat);
    /// Destroys the body made for this bat by `add_box` (nothing when it has none).
    void remove_box(ge::Element* bat);

    // ---- per frame ----------------------------------------------------------------
    /// One step of the world (one velocity and one position iteration); the nodes follow
    /// their bodies; then the step's contacts are acted on. Nothing without bodies.
    void updateBoxSprite(float dt);
    /// The catch check over the falling bubbles, last to first.
    void check_drop_into();
    /// The falling counter: the panel rises while bubbles fall and goes back after.
    void Show_pot_score(int count);

    // ---- pots ---------------------------------------------------------------------
    /// The pot under x, 0..4 (0 beyond the last edge).
    int potOf(float x) const;
    /// What that pot pays (100, 500, 1000, 500, 100), before the hot phase doubles it.
    int potScore(float x) const;
    void show_water_score(int pot, int points);
    /// Adds the points to the score and shows them on the pot's label; a label still
    /// showing takes them into its total.
    void show_water_score_Node(ge::Element* anchor, int points);
    /// The splash and the light beam of a pot, and its sound.
    void show_waterFlower(ge::Pt2 mouth, int pot);
    /// Peg touch particles in the bubble's colour at `where` (level layer space).
    void Ball_touch_pot(ge::Pt2 where, int type);

    // ---- hot phase ----------------------------------------------------------------
    /// On: flash, blue overlay, double score, sounds, bubbles over the pots, shaking
    /// pots, the banner and the "hot" sign. Off: all of it ends.
    void pat_shake(bool on);
    /// Removes the hot-phase decorations, stops the pots' shaking and the loop sound.
    void pat_shake_deley_close();

    // ---- state --------------------------------------------------------------------
    /// The world (null before init_world).
    b2World* world() const { return m_world.get(); }
    ContactListener& contactListener() { return m_listener; }
    /// Falling bubbles in creation order.
    const std::vector<std::unique_ptr<FallingBubble>>& falling() const { return m_falling; }
    /// The record of a falling node, or null.
    FallingBubble* fallingOf(const ge::Element* node) const;
    bool hasFallingBodies() const { return !m_falling.empty(); }
    std::size_t fallingCount() const { return m_falling.size(); }
    /// The pot edges at this screen's width (kPotEdges scaled by potScale()).
    const std::vector<float>& potEdges() const { return m_pat_x; }
    /// Design pixels of the pot row -> pixels of this screen: W / 720.
    float potScale() const { return m_potScale; }
    /// Pot 0..4's mouth in the level layer at this screen's width.
    ge::Pt2 potMouth(int pot) const;
    /// The catching line at this screen's width.
    float catchLine() const { return kCatchLine * m_potScale; }
    bool isPanelRaised() const { return m_panel_raised; }

  private:
    FallingBubble* addFallingBody(ge::Element* node, int type, float radiusPx);
    void handleContacts();
    void catchBubble(std::size_t index, bool landed);
    void collect(int type);
    void setPanels(bool hot);
    void shakeLayer(ge::Element* layer, ge::Pt2& rest);
    void stopLayer(ge::Element* layer, ge::Pt2 rest);
    void playLayoutAnimations();

    PotsHost* m_host;
    float m_width;
    float m_height;
    float m_potScale = 1.0f;
    std::unique_ptr<b2World> m_world;
    ContactListener m_listener;
    b2Body* m_frame = nullptr;
    std::vector<float> m_pat_x;
    std::vector<std::unique_ptr<FallingBubble>> m_falling;
    struct BatBody {
        ge::Shared<ge::Element> bat;
        b2Body* body = nullptr;
    };
    std::vector<BatBody> m_bat_bodies;
    std::vector<ge::Shared<ge::Element>> m_pegSprites;
    bool m_panel_raised = false;
    bool m_shaking = false;
    ge::Pt2 m_before_rest;
    ge::Pt2 m_after_rest;
};
