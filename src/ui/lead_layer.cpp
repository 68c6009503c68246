// The tutorial overlay: LeadLayer, its dark cover with the hole, and its text and pointer.

#include "ui/lead_layer.h"

#include "app/scene_manager.h"
#include "board/algorithm.h"
#include "engine/app/app.h"
#include "engine/rig/rig_library.h"
#include "engine/ui/layout.h"
#include "game/game_ui.h"

namespace {
constexpr int kPointerZ = 10;
/// The hole is a cell and a half across.
constexpr float kHoleCells = 1.5f;
constexpr const char* kPointerArmature = "UI_XSYD_Am";
constexpr const char* kPointerFile = "Anis/UI_XSYD_Am/UI_XSYD_Am.ExportJson";

bool hasTarget(int type) {
    return type >= LEAD_FIRST && type <= LEAD_MAGIC;
}

/// The LeadLayer an element belongs to.
LeadLayer* leadOf(ge::Element* e) {
    for (; e; e = e->parent())
        if (auto* lead = dynamic_cast<LeadLayer*>(e)) return lead;
    return nullptr;
}
}  // namespace

// ---- the cover ----------------------------------------------------------------------

ClippingLayer::ClippingLayer() {
    m_clip = ge::ClipNode::create();
    m_clip->setInverted(true);
    addChild(m_clip);
    m_cover = ge::ColourLayer::create({0, 0, 0, kCoverAlpha});
    m_clip->addChild(m_cover, 0);
    // The test belongs to the cover: it claims every touch and decides per touch whether
    // the touch goes on to the level below.
    m_hook = ge::TouchHook::create();
    m_hook->swallow = false;
    m_hook->onBegan = [this](const ge::Touch& t) { return onTouchBegan(t); };
    m_cover->addTouchHook(m_hook);
}

ClippingLayer* ClippingLayer::create() {
    return ge::make<ClippingLayer>();
}

void ClippingLayer::setStencil(ge::Extent size, ge::Pt2 point) {
    m_clip->setStencilDisc(m_clip->toLocal(toWorld(point)), size.w * 0.5f);
    const ge::Pt2 world = toWorld(point);
    m_rect = {world.x - size.w / 2, world.y - size.h / 2, size.w, size.h};
}

bool ClippingLayer::onTouchBegan(const ge::Touch& touch) {
    if (m_rect.w > 0 && m_rect.contains(touch.location)) {
        rectEvent();
    } else {
        anotherEvent();
    }
    return true;
}

void ClippingLayer::rectEvent() {
    if (m_used) {
        anotherEvent();
        return;
    }
    m_used = true;
    m_hook->swallow = false;  // this touch goes on to the level, which aims and fires
    if (LeadLayer* lead = leadOf(this)) {
        ge::Shared<LeadLayer> keep(lead);
        lead->removeFromParent();
    }
}

void ClippingLayer::anotherEvent() {
    LeadLayer* lead = leadOf(this);
    if (lead && hasTarget(lead->leadType())) {
        m_hook->swallow = true;  // blocked: the tutorial stays
        return;
    }
    // No hole: the first tap only takes the cover away. It still reaches the level,
    // which declines it (GameUI::m_guide_on).
    m_hook->swallow = false;
    if (lead) {
        ge::Shared<LeadLayer> keep(lead);
        lead->removeFromParent();
    }
}

// ---- the text and the pointer -------------------------------------------------------

LeadUiLayer::LeadUiLayer() {
    m_root = ge::Layout::load(kLayout);
    addChild(m_root);
    SceneManager::adjustLayoutPostion1(m_root);
    SceneManager::fitToScreen(m_root);
    m_text = dynamic_cast<ge::ImageWidget*>(m_root->findDeep("change_world"));
    ge::RigLibrary::get().load(kPointerFile);
    m_pointer = ge::Rig::create(kPointerArmature);
    addChild(m_pointer, kPointerZ, kPointerArmature);
    m_pointer->playIndex(0);
    m_pointer->setVisible(false);
    m_pointer->setScale(0);
    m_root->playAnimation(kShowAnimation);
}

LeadUiLayer* LeadUiLayer::create() {
    return ge::make<LeadUiLayer>();
}

void LeadUiLayer::onExit() {
    if (m_root) m_root->stopAnimation(kShowAnimation);
    ge::Layer::onExit();
}

const char* LeadUiLayer::picture(int type) {
    switch (type) {
        case LEAD_FIRST:
            return "UI/GuideUI/lead_first_0.png";
        case LEAD_RAINBOW:
            return "UI/GuideUI/Lead/lead_rainbow.png";
        case LEAD_FIRE:
            return "UI/GuideUI/Lead/lead_fire.png";
        case LEAD_MAGIC:
            return "UI/GuideUI/Lead/lead_magic.png";
        case LEAD_SAVE:
            return "UI/GuideUI/Lead/lead_save.png";
        case LEAD_GHOST:
            return "UI/GuideUI/Lead/lead_ghost.png";
        case LEAD_BOSS:
            return "UI/GuideUI/Lead/lead_boss.png";
        default:
            return "";
    }
}

void LeadUiLayer::setLeadType(int type) {
    m_type = type;
    const char* file = picture(type);
    if (m_text && *file) m_text->setPicture(file);
}

void LeadUiLayer::setArmaturePosition(ge::Pt2 point) {
    m_pointer->setVisible(true);
    // The hand reaches out to the right of its point; on the right half of the screen it
    // comes from the left instead, so that it stays on screen.
    const bool right = toWorld(point).x > ge::App::get().visibleSize().w * 0.5f;
    m_pointer->setScale(right ? -1.0f : 1.0f, 1.0f);
    m_pointer->setPosition(point);
}

// ---- the overlay --------------------------------------------------------------------

LeadLayer::LeadLayer() {
    setName(kName);
    m_clipping = ClippingLayer::create();
    addChild(m_clipping, 0);
    m_ui = LeadUiLayer::create();
    addChild(m_ui, 1);
}

LeadLayer* LeadLayer::create() {
    return ge::make<LeadLayer>();
}

ge::Pt2 LeadLayer::targetCell(int type) {
    switch (type) {
        case LEAD_FIRST:
            return {6, 4};
        case LEAD_RAINBOW:
            return {9, 5};
        case LEAD_FIRE:
            return {3, 20};
        case LEAD_MAGIC:
            return {0, 16};
        default:
            return {-1, -1};
    }
}

void LeadLayer::setLeadType(LeadType type) {
    m_ui->setLeadType(type);
    m_type = type;
    m_ui->pointer()->setVisible(true);
    auto* game = dynamic_cast<GameUI*>(parent());
    if (!hasTarget(type) || !game || !game->m_bubble_layer) return;
    const ge::Pt2 p =
        Algorithm::Enter_pos_Back_pos_with_this(targetCell(type), game->m_bubble_layer.get());
    const float d = kHoleCells * game->m_width / 11.0f;
    // The level screen and this layer share one space (both sit at the origin).
    const ge::Pt2 local = toLocal(game->toWorld(p));
    m_clipping->setStencil({d, d}, local);
    m_ui->setArmaturePosition(local);
}

LeadLayer* LeadLayer::on(const ge::Element* level) {
    return level ? level->childByNameAs<LeadLayer>(kName) : nullptr;
}

bool LeadLayer::hasHole() const {
    return hasTarget(m_type) && m_clipping->holeRect().w > 0;
}

ge::Pt2 LeadLayer::holeCentre() const {
    return m_clipping->holeRect().centre();
}
