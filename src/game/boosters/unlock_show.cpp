// UnlockShow: the unlock shows of levels 2, 5, 8, 10, 15 and 25.

#include "game/boosters/unlock_show.h"

#include "board/bubble_codes.h"
#include "engine/graph/picture.h"
#include "engine/graph/stage.h"
#include "engine/motion/action.h"
#include "engine/rig/rig_library.h"
#include "game/boosters/game_bottom_ui.h"
#include "game/game_ui.h"
#include "progress/data_manager.h"

namespace {
constexpr double kFlyToButton = 0.5;
constexpr double kGrow = 1.0;
constexpr double kHold = 0.5;
constexpr double kSettle = 1.0;
constexpr float kLightScale = 1.5f;
// Together with kLightDegrees this gives two turns in 10 s, or 72 degrees a second.
constexpr double kLightTurn = 10.0;
constexpr float kLightDegrees = 720.0f;

const char* itemPicture(int code) {
    switch (code) {
        case UnlockShow::kAddTen:
            return "UI/PropIcons/show_get_props_add.png";
        case UnlockShow::kLava:
            return "UI/PropIcons/show_get_props_lava.png";
        case UnlockShow::kButterfly:
            return "UI/PropIcons/show_get_props_sprite.png";
        default:
            return "";
    }
}

/// The button a ball booster's show flies to, by its first movement.
int buttonOfMovement(const std::string& movement) {
    // These names must match the ones armMovement returns. The idle movements carry a suffix and
    // so give -1, which animationEvent_Item_lock relies on.
    if (movement == "caihongqiu") return 0;
    if (movement == "huoyanqiu") return 1;
    if (movement == "mofaqiu") return 2;
    return -1;
}
}  // namespace

// A show is due only when the level number matches and the stored flag is still set. YD_item_use
// clears that flag, so replaying level 5 after its show gives -1.
int UnlockShow::unlockCodeOf(int level) {
    DataManager* data = DataManager::getInstance();
    switch (level) {
        case 2:
            return data->isWinLockRain() ? kRainbow : -1;
        case 5:
            return data->isWinLockFire() ? kFire : -1;
        case 8:
            return data->isWinLockMagic() ? kMagic : -1;
        case 10:
            return data->isLockAdd() ? kAddTen : -1;
        case 15:
            return data->isLockLava() ? kLava : -1;
        case 25:
            return data->isLockSprite() ? kButterfly : -1;
        default:
            return -1;
    }
}

const char* UnlockShow::armMovement(int code) {
    switch (code) {
        case kFire:
            return "huoyanqiu";
        case kMagic:
            return "mofaqiu";
        case kRainbow:
            return "caihongqiu";
        default:
            return "";
    }
}

void UnlockShow::Check_has_guide(GameUI& ui) {
    const int code = unlockCodeOf(ui.m_level);
    // Each branch must lead to Ready_game, which begins the start order. The default calls it
    // directly; the two kinds of show reach it through YD_item_use.
    switch (code) {
        case kRainbow:
        case kFire:
        case kMagic:
            ui.m_show_guide = true;
            Item_unlock_Arm(ui, code);
            // Set while the show is still running, well before Ready_game. ItemShows::use_lave
            // reads it to start counting from the second bubble. The item branch below does not
            // set it, as those items load no ball.
            ui.m_unlock_shown = true;
            return;
        case kAddTen:
        case kLava:
        case kButterfly:
            Item_unlock(ui, code);
            return;
        default:
            ui.Ready_game();
            return;
    }
}

// ---- ball boosters ------------------------------------------------------------------

void UnlockShow::Item_unlock_Arm(GameUI& ui, int code) {
    ge::RigLibrary::get().load(kArmFile);
    ge::Rig* show = ge::Rig::create(kArmature);
    // The tag carries the unlock code along with the node; YD_item_use reads it back to know what
    // to grant.
    show->setTag(code);
    show->setPosition(ui.m_width * 0.5f, ui.m_height * 0.5f);
    GameUI* level = &ui;
    // The handler is in place before play is called, so the completion that drives the rest of the
    // show cannot be missed.
    show->setMovementHandler(
        [level](ge::Rig* rig, ge::MovementEvent event, const std::string& movement) {
            animationEvent_Item_lock(*level, rig, event, movement);
        });
    ui.addChild(show, kShowZ, kArmature);
    show->play(armMovement(code), ge::RigLoop::once);
}

void UnlockShow::animationEvent_Item_lock(GameUI& ui, ge::Rig* show, ge::MovementEvent event,
                                          const std::string& movement) {
    if (event != ge::MovementEvent::complete) return;
    const int button = buttonOfMovement(movement);
    // Stops the completions of the idle movement started below. Without this test each one would
    // start another flight and another grant.
    if (button < 0) return;
    show->play(movement + "_daiji");
    GameBottomUI* bar = ui.bottomBar();
    // The bar reports a world position, while the show is a child of the level, hence the
    // conversion. Without a bar the show "flies" to where it already is, and the chain still runs,
    // so the start order goes on.
    const ge::Pt2 to = bar ? ui.toLocal(bar->getPropPosition(button)) : show->position();
    GameUI* level = &ui;
    // The grant comes before removeSelf because it still needs the node's tag.
    show->runAction(
        ge::sequence({ge::moveTo(kFlyToButton, to),
                      ge::callWith([level](ge::Element* node) { YD_item_use(*level, node); }),
                      ge::removeSelf()}));
}

// ---- pre-level items ----------------------------------------------------------------

void UnlockShow::Item_unlock(GameUI& ui, int code) {
    // The transparent layer stays until the level screen ends.
    ge::ColourLayer* layer = ge::ColourLayer::create({0, 0, 0, 0});
    ui.addChild(layer, kLayerZ, "ItemUnlockLayer");
    const ge::Pt2 centre{ui.m_width * 0.5f, ui.m_height * 0.5f};
    ge::Element* box = ge::Element::create();
    // The centre is known in the level's coordinates but the box belongs to the layer, so it goes
    // through world space.
    box->setPosition(layer->toLocal(ui.toWorld(centre)));
    box->setScale(0);
    box->setTag(code);
    layer->addChild(box);
    ge::Picture* item = ge::Picture::fromFile(itemPicture(code));
    box->addChild(item, 1);
    ge::Picture* light = ge::Picture::fromFile("UI/PropIcons/show_prop_ligh.png");
    light->setScale(kLightScale);
    box->addChild(light, 0);
    light->runAction(ge::repeatForever(ge::rotateBy(kLightTurn, kLightDegrees)));

    // For the other two items the box stays at scale 0 in the layer and serves only to carry the
    // tag. The grant, and with it Ready_game, happens before this function returns.
    if (code != kLava) {
        // The item's own start show follows at once; this one is never seen.
        YD_item_use(ui, box);
        return;
    }
    GameUI* level = &ui;
    // The grant comes after 1.0 + 0.5 + 1.0 = 2.5 s. The spawn moves the box to its own position
    // and scales it to the 1.0 it already has, so it acts as one more second of standing still.
    box->runAction(
        ge::sequence({ge::scaleTo(kGrow, 1.0f), ge::delay(kHold),
                      ge::spawn({ge::moveTo(kSettle, box->position()), ge::scaleTo(kSettle, 1.0f)}),
                      ge::callWith([level](ge::Element* node) { YD_item_use(*level, node); }),
                      ge::removeSelf()}));
}

void UnlockShow::YD_item_use(GameUI& ui, ge::Element* node) {
    // A null node leaves without calling Ready_game, so callers must pass the tagged node of the
    // show for the level to go on.
    if (!node) return;
    DataManager* data = DataManager::getInstance();
    // Each case clears the stored flag, so the show does not come again, and then grants the item.
    // Pre-level items only set a m_pre_ flag for the start order to read; ball boosters are loaded
    // at once and m_item_type is set after that.
    switch (node->tag()) {
        case kAddTen:
            data->setLockAdd(false);
            ui.m_pre_addten = true;
            break;
        case kFire:
            data->setWinLockFire(false);
            ui.Use_item_ball(FIREBALL);
            ui.m_item_type = FIREBALL;
            break;
        case kLava:
            data->setLockLava(false);
            ui.m_pre_lava = true;
            break;
        case kButterfly:
            data->setLockSprite(false);
            ui.m_pre_butterfly = true;
            break;
        case kMagic:
            data->setWinLockMagic(false);
            ui.Use_item_ball(MAGIC);
            ui.m_item_type = MAGIC;
            break;
        case kRainbow:
            data->setWinLockRain(false);
            ui.Use_item_ball(RAINBOW);
            ui.m_item_type = RAINBOW;
            break;
        default:
            break;
    }
    // Refreshed after the flags have changed, so that the buttons show the new locks.
    if (GameBottomUI* bar = ui.bottomBar()) bar->updateAllProps();
    // Last on purpose: the start order reads the m_pre_ flags set above, so calling it earlier
    // would leave the new item out of this level. An unknown tag grants nothing but still gets
    // here.
    ui.Ready_game();
}
