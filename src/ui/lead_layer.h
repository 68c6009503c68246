#pragma once
// The tutorial overlay of the first levels: LeadLayer and its two layers.
//
// When play starts on a tutorial level (GameUI::FBguide) the screen darkens and a text
// picture explains the level's feature. On levels 1, 2, 5 and 8 a round hole in the
// darkness shows the one cell the player is to shoot at, with a pointing hand on it: a
// tap in the hole passes through to the level (which aims and fires at it) and takes the
// overlay away; a tap elsewhere is blocked and changes nothing. On levels 4, 11 and 21
// there is no hole: the first tap anywhere takes the overlay away and does not aim.
//
//   LeadLayer      the whole overlay (z-order 153 on the level screen)
//   ClippingLayer  the dark cover, black at alpha 153, with the hole; its touch hook
//   LeadUiLayer    the text picture ("UI/GuideUI.json", image "change_world") and the
//                  pointer (armature "UI_XSYD_Am")
//
// The hole's tap test uses the square around the disc, so a tap just outside the disc
// but inside its square still passes.

#include "engine/core/geometry.h"
#include "engine/core/shared.h"
#include "engine/graph/clipping.h"
#include "engine/graph/stage.h"
#include "engine/input/input.h"
#include "engine/rig/rig.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/layout_root.h"

/// The kinds of tutorial, by the level that shows them.
enum LeadType : int {
    LEAD_FIRST = 0,    ///< level 1: the first shot
    LEAD_RAINBOW = 1,  ///< level 2
    LEAD_FIRE = 2,     ///< level 5
    LEAD_MAGIC = 3,    ///< level 8
    LEAD_SAVE = 4,     ///< level 11: rescue
    LEAD_GHOST = 5,    ///< level 4: wheel
    LEAD_BOSS = 6,     ///< level 21: boss
};

/// The dark cover with its hole, and the touch test.
class ClippingLayer : public ge::Layer {
  public:
    static constexpr std::uint8_t kCoverAlpha = 153;

    ClippingLayer();
    static ClippingLayer* create();

    /// A hole of diameter `size.w` centred on `point` (the layer's space, which is the
    /// level screen's).
    void setStencil(ge::Extent size, ge::Pt2 point);
    /// A tap in the hole: the first one passes through and ends the tutorial.
    void rectEvent();
    /// A tap elsewhere.
    void anotherEvent();

    ge::Rect holeRect() const { return m_rect; }
    bool isUsed() const { return m_used; }
    ge::ClipNode* clip() const { return m_clip; }
    ge::TouchHook* touchHook() const { return m_hook; }

  private:
    bool onTouchBegan(const ge::Touch& touch);

    ge::Shared<ge::ClipNode> m_clip;
    ge::Shared<ge::ColourLayer> m_cover;
    ge::Shared<ge::TouchHook> m_hook;
    ge::Rect m_rect{0, 0, 0, 0};
    bool m_used = false;
};

/// The text picture and the pointer.
class LeadUiLayer : public ge::Layer {
  public:
    static constexpr const char* kLayout = "UI/GuideUI.json";
    static constexpr const char* kShowAnimation = "first_show";

    LeadUiLayer();
    static LeadUiLayer* create();

    /// Shows the text picture of `type` (nothing for a type outside 0..6).
    void setLeadType(int type);
    /// The pointer shows at `point`, full size (mirrored on the screen's right half).
    void setArmaturePosition(ge::Pt2 point);
    /// The text picture of a tutorial kind ("" outside 0..6).
    static const char* picture(int type);

    int leadType() const { return m_type; }
    ge::Rig* pointer() const { return m_pointer; }
    ge::ImageWidget* text() const { return m_text; }
    ge::LayoutRoot* layoutRoot() const { return m_root; }

    void onExit() override;

  private:
    ge::Shared<ge::LayoutRoot> m_root;
    ge::Shared<ge::ImageWidget> m_text;
    ge::Shared<ge::Rig> m_pointer;
    int m_type = 0;
};

class LeadLayer : public ge::Layer {
  public:
    static constexpr const char* kName = "LeadLayer";
    /// z-order on the level screen.
    static constexpr int kZ = 153;

    LeadLayer();
    static LeadLayer* create();

    /// Sets the kind; kinds 0..3 cut the hole over their cell of the level screen this
    /// layer is on, with the pointer on it.
    void setLeadType(LeadType type);
    LeadType leadType() const { return m_type; }
    LeadUiLayer* getLeadUiLayer() const { return m_ui; }
    ClippingLayer* clippingLayer() const { return m_clipping; }
    /// The kind has a hole (0..3) and it was cut.
    bool hasHole() const;
    /// The hole's centre in world coordinates (meaningful when hasHole()).
    ge::Pt2 holeCentre() const;
    /// The target cell (column, row) of a kind with a hole; (-1, -1) for the others.
    static ge::Pt2 targetCell(int type);
    /// The tutorial showing on `level` (a level screen), or null.
    static LeadLayer* on(const ge::Element* level);

  private:
    LeadType m_type = LEAD_FIRST;
    ge::Shared<ClippingLayer> m_clipping;
    ge::Shared<LeadUiLayer> m_ui;
};
