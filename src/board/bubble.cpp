// Bubble: construction, pictures and fitting, the cell, and the flight step.

#include "board/bubble.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "board/algorithm.h"
#include "board/bubble_host.h"
#include "board/colour_symbols.h"
#include "engine/app/app.h"
#include "engine/motion/action.h"
#include "progress/data_manager.h"

namespace {

// Borrowed, not owned: nothing here deletes the host, so whoever registers it has to set null
// again before the host goes away.
BubbleHost* g_host = nullptr;

/// Codes drawn with the default picture and hidden at once: the anchors and the animal
/// cell, which other objects draw.
bool isInvisibleCode(int code) {
    return code == ROOF || code == BOSS || code == HUB || code == ANIMAL;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

Bubble::Bubble() {
    m_overlay = ge::Picture::create();
    addChild(m_overlay);
    m_screen = ge::App::get().visibleSize();
}

Bubble::Bubble(const BallData& data) : Bubble() {
    const float w = m_screen.w;
    const float d = w / 11.0f;

    m_type = data.type;
    // The fire ball flies slower: fewer pixel steps per tick.
    const double factor = data.type == FIREBALL ? 1.1 : 1.5;
    // The cast rounds down: on a 640-wide screen a normal shot gets 36 sub-steps per tick (36.65)
    // and a fire ball 26 (26.88).
    m_step_count = static_cast<int>(w / 22.0 * 0.7 * 1.2 * factor);

    m_attach = data.attach;
    // The drawn colour replaces the record's type, so from here on m_type and data.type can
    // differ.
    if (m_attach == ATTACH_BAT || m_attach == ATTACH_SEAHORSE) m_type = randomColour();

    // Either the type or the attachment makes a cloud, and the cloud replaces a bat or sea-horse,
    // whose effects below then do not start. The match search finds a clouded bubble by the child
    // name "yun", so the name must stay the same in both places.
    if (data.type == CLOUD || data.attach == ATTACH_CLOUD) {
        m_attach = ATTACH_CLOUD;
        ge::Picture* cloud = ge::Picture::fromFrame("bubbleCloud.png");
        cloud->setScale(0.8f);
        cloud->setPosition(d / 2 + 5, d / 2 + 5);
        addChild(cloud, 1, "yun");
        ge::Picture* swirl = ge::Picture::fromFrame("bubbleCloudRotating.png");
        swirl->setPosition(cloud->size().w / 2, cloud->size().h / 2);
        cloud->addChild(swirl);
        m_type = randomColour();
    }

    m_big = data.type == ROOF || data.type == BOSS || data.type == HUB;

    // Needs the final m_type and m_attach, since a sea-horse colour loads a different picture.
    // Centring and fitting follow because both read the loaded picture's size.
    loadPicture(m_type);
    centreOverlay();

    m_life = 1;
    if (m_type == FIREBALL)
        FireBall_Effect();
    else if (data.type == BLACK_HOLE)
        Black_hole_Effect();
    else if (data.type == ADD_THREE)
        AddThreeball_Effect();
    if (m_type == THREE_EYE) Three_Effect();
    if (m_type == MAGIC) Maigc_Effect();
    if (m_attach == ATTACH_BAT) Bat_Effect();
    if (m_attach == ATTACH_SEAHORSE) DiscolorEffect();

    m_pos = {static_cast<float>(data.col), static_cast<float>(data.row)};

    fitPicture(isColourCode(m_type) ? 2.0f : 0.0f);
    if (m_attach == ATTACH_SEAHORSE) {
        // The sea-horse frame is drawn at its own size.
        setScale(1.0f);
        m_base_scale = 1.0f;
    }

    if (m_type == GEAR) Chilun_Effect();
    if (m_type == LIGHTNING) Lighting_Effect();
    if (m_type == ZOMBIE) Zombie_Effect();
    // Only here is the bubble placed; the effects started above run before it has its position.
    setpos(m_pos);
}

Bubble::~Bubble() {
    removeAllChildren(true);
}

Bubble* Bubble::create() {
    return ge::make<Bubble>();
}

Bubble* Bubble::create(const BallData& data) {
    return ge::make<Bubble>(data);
}

void Bubble::setHost(BubbleHost* host) {
    g_host = host;
}

BubbleHost* Bubble::host() {
    return g_host;
}

int Bubble::randomColour() {
    // The level loader keeps the colour count within 1..5; a count below 1 still draws
    // colour 0 instead of dividing by zero.
    const int n = DataManager::getInstance()->m_colorNum;
    // lrand48 is never negative, so the remainder lies in 0..n-1: five colours give 0 to 4.
    return n < 1 ? 0 : static_cast<int>(lrand48() % n);
}

// ---------------------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------------------

std::string Bubble::Enter_type_Back_Str(int code) {
    const BubbleTypeInfo* info = findBubbleType(code);
    if (info == nullptr || info->picture == nullptr) return kDefaultBubblePicture;
    return info->picture;
}

void Bubble::loadPicture(int code) {
    if (isColourCode(code)) {
        if (m_attach == ATTACH_SEAHORSE)
            setFrame("yellow_haima_end_0.png");
        else
            setFile(Enter_type_Back_Str(code));
    } else {
        setFrame(Enter_type_Back_Str(code));
        // This only hides. Reusing the bubble for a drawn code needs its visibility set elsewhere.
        if (isInvisibleCode(code)) setVisible(false);
    }
}

void Bubble::fitPicture(float trim) {
    // A missing picture has size 0 (or a trim leaves nothing): that axis keeps scale 1.
    const float d = m_screen.w / 11.0f;
    // On a 638-wide screen a cell is 58 wide, so a 60-wide colour picture with trim 2 gets scale
    // 58 / 58 = 1 and overlaps its cell by one unit on each side.
    const auto fit = [d, trim](float side) { return side - trim > 0 ? d / (side - trim) : 1.0f; };
    const float sx = fit(size().w);
    const float sy = fit(size().h);
    setScale(sx, sy);
    // For a picture that is not square the y scale differs from this value, so it alone cannot
    // restore the fit.
    m_base_scale = sx;
}

void Bubble::centreOverlay() {
    m_overlay->setPosition(size().w / 2, size().h / 2);
}

void Bubble::change_pict(const std::string& frameName) {
    // Scale and overlay position stay as they were, so a frame of another size is neither refitted
    // nor recentred here.
    setFrame(frameName);
}

// ---------------------------------------------------------------------------------------
// Cell
// ---------------------------------------------------------------------------------------

void Bubble::setpos(ge::Pt2 cell) {
    m_pos = cell;
    setLocalZ(1);
    setPosition(Algorithm::Enter_pos_Back_pos(cell));
}

ge::Pt2 Bubble::just_setPos(ge::Pt2 cell, bool animate) {
    m_pos = cell;
    setLocalZ(1);
    const ge::Pt2 p = Algorithm::Enter_pos_Back_pos(cell);
    // The cell changes at once but the position lags behind it until the move ends.
    if (animate) runAction(ge::moveTo(0.25, p));
    return p;
}

// ---------------------------------------------------------------------------------------
// Flight
// ---------------------------------------------------------------------------------------

void Bubble::shoot(ge::Pt2 direction) {
    m_start_pos = position();
    if (m_type == FIREBALL)
        setRotation(90.0f - std::atan2(direction.y, direction.x) * 180.0f / std::numbers::pi_v<float>);
    m_flying = true;
    // The vector is not normalised: its length is the distance covered in each sub-step. Turning
    // upwards reverses both components, so (3, -4) becomes (-3, 4) on the same line.
    m_velocity = direction;
    if (direction.y < 0) m_velocity = direction * -1.0f;  // a shot always starts upwards
}

void Bubble::draw(ge::DrawList& out, const ge::Affine2& world, std::uint8_t opacity, ge::Rgb8 colour) const {
    ge::Picture::draw(out, world, opacity, colour);
    // A sea-horse is left out because its overlay child would cover a symbol drawn at this point.
    if (ColourSymbols::enabled() && isColourCode(m_type) && m_attach != ATTACH_SEAHORSE && !isEmpty())
        ColourSymbols::draw(out, this, m_type, size(), world, opacity);
}

void Bubble::drawAfterChildren(ge::DrawList& out, const ge::Affine2& world) const {
    ge::Picture::drawAfterChildren(out, world);
    if (ColourSymbols::enabled() && isColourCode(m_type) && m_attach == ATTACH_SEAHORSE && !isEmpty())
        ColourSymbols::draw(out, this, m_type, size(), world, displayedOpacity(), true);
}

void Bubble::update(float /*dt*/) {
    if (!m_flying || m_type == ROOF) return;
    ge::Shared<Bubble> keep(this);  // a death below may remove the last reference
    const float w = m_screen.w;
    const float h = m_screen.h;
    const float r = w / 11.0f * 0.5f;
    // The radius taken off here cancels the one in the tests below, so the ceiling counts as
    // reached when the centre is at 0.90625 of the height, 870 on a 960-high screen. The floor
    // test uses the lower edge, at 180.
    const float topY = h * 0.90625f - r;
    const float bottomY = h * 0.1875f;
    const bool fire = m_type == FIREBALL;

    for (int i = 0; i < m_step_count; ++i) {
        const ge::Pt2 p = position();
        // Walls are tested first, so in a corner the ceiling or floor waits for a later sub-step.
        // A shot that is neither a fire ball nor in wheel flight has no ceiling test here and
        // flies on until stop_shoot() or the floor ends it.
        if (p.x - r <= 0 || p.x + r >= w) {
            m_start_pos = p;
            if (g_host != nullptr) g_host->play_wall_sound(1);
            if (fire) {
                // Each wall costs a life: the initial 1 ends the flight at the first wall, while 3
                // would allow two bounces.
                --m_life;
                setRotation(-rotation());
            }
            // The mirrored step takes x back to its value before the crossing, which was inside,
            // so the next sub-step does not flip it again. This relies on the flight starting
            // between the walls.
            m_velocity.x = -m_velocity.x;
        } else if (p.y - r >= topY && m_wheel_flight && !fire) {
            m_start_pos = p;
            m_velocity.y = -m_velocity.y;
        } else if (p.y - r <= bottomY) {
            m_start_pos = p;
            m_life = 0;
        } else if (fire && p.y - r >= topY) {
            m_start_pos = p;
            m_life = 0;
        }
        if (m_life < 1) {
            m_life = 0;
            die();
            m_flying = false;
            return;
        }
        m_prev_pos = p;
        setPosition(p + m_velocity);
    }
}
