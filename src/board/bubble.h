#pragma once
// Bubble: the one scene object for every bubble of a level — on the board, waiting in
// the shooter queue, in flight and falling.
//
// A bubble carries its type code and attachment (board/bubble_codes.h), its grid cell,
// the marks the board searches set and clear, and every animation that belongs to one
// bubble: the idle animation of each special type, the reactions to being hit, the
// colour-shifting sea-horse, the cloud, and the death animation that ends it. The rules
// that decide when a bubble pops or falls live with the board, not here.
//
// Lifetime: game lists hold bubbles by ge::Shared<Bubble>. A death removes the bubble
// from its parent; every timed chain a bubble runs on itself keeps its own reference
// until the chain is over, so dropping the last list handle mid-chain is safe.
//
// Sources: bubble.cpp (construction, cell, flight), bubble_effects.cpp (idle effects and
// reactions), bubble_types.cpp (type changes and the sea-horse), bubble_death.cpp
// (falling and deaths).

#include <string>
#include <vector>

#include "board/ball_data.h"
#include "engine/core/geometry.h"
#include "engine/core/shared.h"
#include "engine/graph/picture.h"

class BubbleHost;

namespace ge {
class Rig;
}

class Bubble : public ge::Picture {
  public:
    /// A bubble without a picture, holding the initial values (not used on the board).
    Bubble();
    /// A bubble built from its record: picture, attachment, idle effects, fitted to one
    /// cell and placed at its cell.
    explicit Bubble(const BallData& data);
    ~Bubble() override;

    /// Made by ge::make (held by the frame's release pool until something holds it).
    static Bubble* create();
    static Bubble* create(const BallData& data);

    /// The level screen the bubbles of this process report to; null (the default) when
    /// there is none, and then pool and sound calls are skipped.
    static void setHost(BubbleHost* host);
    static BubbleHost* host();

    /// Picture of a code: the picture file of a colour (0..4), else the sheet frame of
    /// the code; codes without a picture of their own get "02_bubbleBrightness.png".
    static std::string Enter_type_Back_Str(int code);

    // ---- cell ---------------------------------------------------------------------

    /// The grid cell (x = column, y = row).
    ge::Pt2 get_m_pos() const { return m_pos; }
    /// Sets the cell, local depth 1, and places the bubble on the cell's pixel point.
    void setpos(ge::Pt2 cell);
    /// Sets the cell and local depth 1 and returns the cell's pixel point; moves there
    /// over 0.25 s only when `animate` is true, otherwise the bubble stays where it is.
    ge::Pt2 just_setPos(ge::Pt2 cell, bool animate);

    // ---- type changes -------------------------------------------------------------

    /// Turns the bubble into another code: clears effects, reloads and refits the
    /// picture and starts the new code's idle effect. A colour keeps a sea-horse; any
    /// code above 4 removes it.
    void change_type(int code);
    /// Lava spreading: becomes `code` at once (life 0, effects cleared), and after
    /// `delay` seconds plays sound 67 and the lava animation.
    void Deley_change_type(int code, float delay);
    /// Becomes a zombie (62) with the fading-in "binduqiu" animation.
    void change_to_Zombie();
    /// Becomes the lava shot (5) with its "Ball_HBQ" animation.
    void Change_to_Lave_shoot(bool stopActions);
    /// Shows the lava frame "14_lavaBubbleDown.png".
    void Cheng_lave_to_First();
    /// Shows another frame of the sprite sheet (content size follows).
    void change_pict(const std::string& frameName);

    /// Marks the bubble as part of a group to pop.
    void set_can_pop() { m_can_pop = true; }

    // ---- flight -------------------------------------------------------------------

    /// Starts the flight towards `direction` (turned upwards when it points down).
    void shoot(ge::Pt2 direction);
    /// Ends the flight (the bubble stays where it is).
    void stop_shoot() { m_flying = false; }
    /// The flight step: m_step_count sub-steps per tick while flying (not for type 49).
    void update(float dt) override;
    /// The picture, and over it the colour-blind symbol of the bubble's colour when the
    /// aid is on (board/colour_symbols.h): whatever the type is at the time of drawing.
    void draw(ge::DrawList& out, const ge::Affine2& world, std::uint8_t opacity, ge::Rgb8 colour) const override;
    /// A sea-horse's bubble: its symbol in the corner, over the sea-horse.
    void drawAfterChildren(ge::DrawList& out, const ge::Affine2& world) const override;

    // ---- deaths -------------------------------------------------------------------

    /// Pops with the animation of its type; a big group (m_pop_num > 3) uses the chain
    /// effect.
    void Deley_die();
    /// Pops with the animation of its type. A ROOF bubble or one without a parent only
    /// loses its life.
    void die();
    /// Removes the bubble from its parent at once, without animation.
    void Just_Die();
    /// The simple death: grow, hide, burst ("BallDie" or the chain effect), removal.
    void Simple_Die();

    // ---- reactions ----------------------------------------------------------------

    /// Removes the cloud "yun" with a "BallDie" burst; nothing without a cloud.
    void delete_cloud();
    /// A shot touched the bubble: the bat plays "shouji" (attachment 2 only).
    void hit_by_shoot();
    /// A black hole swallowed a shot: one life less (not below 0); at 2 the hole's
    /// animation is replaced.
    void swirl_hurt();
    /// The blinking highlight of the magic-ball aim (once until cleared).
    void magic_light();
    void clear_magic_light();
    /// The three-eyed monster reacts to the count in m_eye_count (1..3).
    void Three_eye_effect();
    /// The bubble starts to fall: drops its overlays and shows its falling picture.
    void ball_down();
    /// Stuck check of a falling bubble: true when the position did not change since the
    /// last call; ten unchanged calls in a row set m_stuck to 10.
    bool fixDropError();
    /// Appears after 0.5 s burst and 0.1 s more (added bubbles are built hidden).
    void Deley_show();
    /// Removes every effect child and the magic highlight.
    void Clear_all_effect();

    // ---- sea-horse (attachment 4) -------------------------------------------------

    /// Shows the start animation of the current colour on the overlay (attachment 4),
    /// else hides the overlay.
    void DiscolorByType();
    /// Moves to the first colour of a shuffled copy of `colours` that differs from the
    /// current one; keeps its colour when there is none. Attachment 4 only.
    void StepDiscolor(const std::vector<int>& colours);
    /// The falling picture of the sea-horse of the current colour.
    void DiscolorDowm();

    // ---- idle effects -------------------------------------------------------------

    void FireBall_Effect();
    void Black_hole_Effect();
    void AddThreeball_Effect();
    void Three_Effect();
    void Maigc_Effect();
    void Bat_Effect();
    void Chilun_Effect();
    void Lighting_Effect();
    void Zombie_Effect();
    void Lave_Effect();
    void DiscolorEffect();

    // ---- state (read and written by the board rules) ------------------------------

    int m_type = NONE;                 ///< type code
    int m_attach = ATTACH_NONE;        ///< 0, 1 cloud, 2 bat, 4 sea-horse
    ge::Pt2 m_pos;                     ///< grid cell (x = column, y = row)
    int m_life = 1;                    ///< 0 once popping, falling or dead
    bool m_can_pop = false;            ///< marked to pop with the group
    bool m_checked = false;            ///< expanded by the running match search
    bool m_big = false;                ///< anchor cell (types 49 to 51)
    bool m_queued = false;             ///< hang search: in the frontier
    bool m_reached = false;            ///< hang search: reached from an anchor
    bool m_done = false;               ///< boss cell already handed to the boss rules
    bool m_infected = false;           ///< the landed shot touched a zombie
    bool m_landed = false;             ///< the shot touched the board this turn
    bool m_side_mark = true;           ///< false while the exposure search collects it
    bool m_counted = false;            ///< duplicate mark of the match search
    bool m_bat_carried = false;        ///< a bat is carrying this bubble
    bool m_active = false;             ///< an awake three-eyed monster or gear
    int m_eye_count = 0;               ///< shots counted by a three-eyed monster
    bool m_burning = false;            ///< destroyed by fire or lava: fire death
    int m_pop_num = 0;                 ///< size of the group it popped with
    bool m_big_pop = false;            ///< popped in a group of more than three
    float m_die_delay = 1.0f;          ///< delay factor of the pop animation
    float m_base_scale = 1.0f;         ///< scale fitting the picture into one cell
    int m_step_count = 40;             ///< flight sub-steps per tick
    bool m_flying = false;             ///< in flight
    ge::Pt2 m_velocity;                ///< flight step per sub-step
    ge::Pt2 m_start_pos;               ///< start or last bounce of the flight
    ge::Pt2 m_prev_pos;                ///< position before the last sub-step
    bool m_wheel_flight = false;       ///< bounces off the ceiling (wheel levels)
    ge::Pt2 m_last_pos;                ///< stuck check: position at the last call
    int m_still_count = 0;             ///< stuck check: unchanged calls in a row
    int m_stuck = 0;                   ///< 10 once the bubble is stuck
    bool m_turn_left = true;           ///< gear direction; false mirrors its pictures
    float m_gear_angle = 0;            ///< rotation of a gear's outer ring
    bool m_lit = false;                ///< the magic-row highlight is shown
    ge::Shared<ge::Picture> m_overlay; ///< sea-horse animations, centred child
    ge::Extent m_screen;               ///< visible size at construction

  private:
    /// Shows the picture of `code` (construction step 6 / change_type).
    void loadPicture(int code);
    /// Scales the picture to one cell, D / (content size - trim) on each axis (scale 1
    /// where that is not positive), and sets m_base_scale to the x scale.
    void fitPicture(float trim);
    void centreOverlay();
    /// Adds an idle rig of `armature` (loading `file`) centred on the bubble.
    ge::Rig* addRig(const std::string& file, const std::string& armature, const std::string& name,
                    int z);
    /// Plays a death rig at the bubble's place in its parent, removed when it ends.
    ge::Rig* deathRig(const std::string& file, const std::string& armature, int z);
    /// The gathering light of the magic and lightning deaths.
    void gatheringLight();
    /// A "BallDie" burst at `pos` in `parent`, removed after 0.5 s.
    static void ballDieBurst(ge::Element* parent, ge::Pt2 pos, int z);
    void chainEffect(ge::Element* parent, ge::Pt2 pos);
    /// A random colour of the level (lrand48 modulo the colour count).
    static int randomColour();
};
