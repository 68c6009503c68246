// Bubble: type changes (lava, virus, lava shot) and the colour-shifting sea-horse.

#include <array>
#include <cstdlib>
#include <utility>

#include "audio/audio_manager.h"
#include "board/bubble.h"
#include "engine/motion/action.h"
#include "engine/rig/rig.h"
#include "engine/rig/rig_library.h"

namespace {

constexpr const char* kZombieFile = "Ani2018/binduqiu/binduqiu.ExportJson";
constexpr const char* kLavaFile = "Ani2018/Ball_HBQ/Ball_HBQ.ExportJson";

// Sea-horse animations and falling pictures, by colour code.
constexpr std::array<const char*, kColourCount> kSeahorseStart{
    {"blue_haima_start", "green_haima_start", "red_haima_start", "yellow_haima_start",
     "purple_haima_start"}};
// The type code is the index into these tables, so every use is guarded by isColourCode; code 5
// would read past the end.
constexpr std::array<const char*, kColourCount> kSeahorseEnd{
    {"blue_haima_end", "green_haima_end", "red_haima_end", "yellow_haima_end", "purple_haima_end"}};
constexpr std::array<const char*, kColourCount> kSeahorseFalling{
    {"xiaohaima_lan.png", "xiaohaima_lv.png", "xiaohaima_hong.png", "xiaohaima_huang.png",
     "xiaohaima_zi.png"}};

}  // namespace

// Rebuilds the bubble as another type: old attachment and effects go first, then the picture is
// loaded and fitted, and the new effect comes last because it is placed by the bubble's size.
void Bubble::change_type(int code) {
    setRotation(0);
    // With a sea-horse the actions keep running, because DiscolorByType calls this from inside the
    // bubble's own delayed action.
    if (m_attach != ATTACH_SEAHORSE) {
        m_attach = ATTACH_NONE;
        m_overlay->setVisible(false);
        stopAllActions();
    }
    // A sea-horse rides on plain colours only: a change to 4 keeps it, a change to 5 drops it.
    if (code > VIOLET && m_attach == ATTACH_SEAHORSE) {
        m_attach = ATTACH_NONE;
        m_overlay->setVisible(false);
    }
    // Must come before the new effect is added, since old and new effects share child names.
    Clear_all_effect();
    m_type = code;
    if (code == BLACK_HOLE) m_life = 3;
    if (code == ROOF || code == HUB) m_big = true;

    loadPicture(code);
    centreOverlay();
    fitPicture(isColourCode(code) ? 2.0f : 0.0f);
    // Overrides the scale that fitPicture has just set.
    if (m_attach == ATTACH_SEAHORSE) {
        setScale(1.0f);
        m_base_scale = 1.0f;
    }

    // Codes without a case, such as the plain colours, need nothing beyond the picture.
    switch (code) {
        case FIREBALL: FireBall_Effect(); break;
        case ADD_THREE: AddThreeball_Effect(); break;
        case MAGIC: Maigc_Effect(); break;
        case LAVA: Lave_Effect(); break;
        case ZOMBIE:
            change_to_Zombie();
            Zombie_Effect();
            break;
        case LIGHTNING: Lighting_Effect(); break;
        default: break;
    }
}

// The type changes at once, so the rules see the new code during the delay while the old picture
// still shows. The look that follows is the lava one, whatever the code. Old actions are stopped
// before the new chain starts, or it would be stopped with them.
void Bubble::Deley_change_type(int code, float delay) {
    m_life = 0;
    Clear_all_effect();
    stopAllActions();
    m_attach = ATTACH_NONE;
    m_type = code;
    runAction(ge::sequence({ge::delay(delay), ge::call([this] {
                                AudioManager::GetInstance()->playSoundByTag(67);
                                Lave_Effect();
                            })}));
}

void Bubble::change_to_Zombie() {
    setRotation(0);
    m_attach = ATTACH_NONE;
    m_overlay->setVisible(false);
    Clear_all_effect();
    stopAllActions();
    m_type = ZOMBIE;
    fitPicture(1.0f);

    ge::RigLibrary::get().load(kZombieFile);
    ge::Rig* rig = ge::Rig::create("binduqiu");
    rig->setName("binduqiu");
    rig->setScale(1.0f);
    // Starts 2 below the centre and is lifted by 2 once faded in: in a bubble 60 high, from 28 to
    // 30.
    rig->setPosition(size().w / 2, size().h / 2 - 2);
    addChild(rig);
    rig->play("daiji");
    rig->setOpacity(0);
    // The virus grows in, then the bubble itself takes the virus picture.
    rig->runAction(ge::sequence({ge::fadeIn(0.7), ge::callWith([this](ge::Element* node) {
                                     // The cast holds because the action runs on the rig created
                                     // above.
                                     auto* r = static_cast<ge::Rig*>(node);
                                     r->setPosition(r->x(), r->y() + 2);
                                     r->setScale(1.0f);
                                     // Loaded only now, so on a direct call the old picture stays
                                     // visible under the virus during the 0.7 s fade.
                                     loadPicture(ZOMBIE);
                                     centreOverlay();
                                     r->play("daiji");
                                 })}));
}

// Goes straight to the frame on which Lave_Effect settles, without the molten movement. Passing
// false lets the bubble's current actions run on through the change.
void Bubble::Change_to_Lave_shoot(bool stopActions) {
    setRotation(0);
    m_overlay->setVisible(false);
    Clear_all_effect();
    if (stopActions) stopAllActions();
    m_type = LAVA;
    setFrame("RYQ_1.png");
    ge::RigLibrary::get().load(kLavaFile);
    ge::Rig* rig = ge::Rig::create("Ball_HBQ");
    rig->setName("Ball_HBQ");
    rig->setAnchor({0.5f, 0.0f});
    // Hung from the bottom edge like the fire ball's flame; the width is read after setFrame, so
    // it is that of the lava frame.
    rig->setPosition(size().w / 2, 0);
    rig->setScale(1.0f);
    addChild(rig);
    rig->play("daiji");
    fitPicture(0.0f);
}

// Changes the frame only; type, life and children stay as they are.
void Bubble::Cheng_lave_to_First() {
    setFrame("14_lavaBubbleDown.png");
}

// ---------------------------------------------------------------------------------------
// Sea-horse
// ---------------------------------------------------------------------------------------

void Bubble::DiscolorByType() {
    if (m_attach != ATTACH_SEAHORSE) {
        m_overlay->setVisible(false);
        return;
    }
    m_overlay->setVisible(true);
    // Reloads the picture of the same colour. For a code above VIOLET this also drops the
    // sea-horse, hence the colour check before the table is read.
    change_type(m_type);
    if (isColourCode(m_type))
        m_overlay->runAction(ge::animate(kSeahorseStart[static_cast<std::size_t>(m_type)]));
}

// Moves the sea-horse to a random colour other than the current one. An empty list, or one holding
// only the current colour, changes nothing.
void Bubble::StepDiscolor(const std::vector<int>& colours) {
    if (m_attach != ATTACH_SEAHORSE) return;
    std::vector<int> order = colours;
    for (std::size_t i = 1; i < order.size(); ++i) {
        // Shuffles in place: with three entries, i = 1 draws from 0..1 and i = 2 from 0..2. Lists
        // of one or none skip the loop.
        const auto j = static_cast<std::size_t>(lrand48() % static_cast<long>(i + 1));
        std::swap(order[i], order[j]);
    }
    const int old = m_type;
    int next = old;
    // Takes the first differing entry: with old colour 2 and the order 2, 4, 0 the next colour is
    // 4.
    for (int c : order)
        if (c != old) {
            next = c;
            break;
        }
    if (next == old) return;

    m_overlay->setVisible(true);
    change_type(next);
    // Uses the saved colour, as change_type has overwritten m_type. The old sea-horse leaves over
    // the new picture, and 0.5 s later DiscolorByType brings in the new one.
    if (isColourCode(old)) m_overlay->runAction(ge::animate(kSeahorseEnd[static_cast<std::size_t>(old)]));
    runAction(ge::sequence({ge::delay(0.5), ge::call([this] { DiscolorByType(); })}));
}

// Called by ball_down; a type that is not a plain colour keeps its picture.
void Bubble::DiscolorDowm() {
    m_overlay->setVisible(false);
    setScale(1.0f);
    Clear_all_effect();
    if (isColourCode(m_type)) setFrame(kSeahorseFalling[static_cast<std::size_t>(m_type)]);
}
