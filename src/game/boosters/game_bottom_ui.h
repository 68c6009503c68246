#pragma once
// GameBottomUI: the booster bar under the board: three buttons (rainbow, fire, magic)
// with their stocks, locks and buy badges, the panel of the video offer, the pulse of a
// loaded booster and the booster hint.
//
// The bar loads "UI/GameBottomUI.json" (plain fix-up). Its buttons are "Panel" ->
// "PropBtn_0..2"; the tag of each is its booster index. Every button has the children
// "icon", "numPanel" (holding the digit label "num"), "lock" and "add". The video offer
// panel is "Panel" -> "VideoPanel" with the label "videoTime". A layout without some of
// them still works: what would touch a missing widget does nothing.
//
// The bar only shows; what a tap does is the level's (GameUI::Buy_Item).

#include <array>
#include <string>

#include "engine/core/geometry.h"
#include "engine/core/shared.h"
#include "engine/graph/stage.h"
#include "engine/rig/rig.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_root.h"

class GameBottomUI : public ge::Layer {
  public:
    static constexpr const char* kLayout = "UI/GameBottomUI.json";
    static constexpr const char* kVideoTipAni = "VideoTipAni";
    static constexpr int kButtons = 3;
    /// Seconds between two refreshes of the bar and its video offer.
    static constexpr float kRefresh = 0.5f;

    GameBottomUI();
    /// Builds the bar: the layout at z-order 5, the buttons, the video panel (label
    /// "10:00", "VideoTipAni" running), one refresh now and one every 0.5 s.
    static GameBottomUI* create();

    /// Refreshes button `index`: stock, lock, buy badge, and the video offer's place.
    void updatePropBtn(int index);
    void updateAllProps();
    /// The refresh of the whole bar and the video offer panel.
    void updatePropNum(float dt);
    /// World position of button `index` (the bar's centre for a missing one).
    ge::Pt2 getPropPosition(int index) const;
    /// The hint on button `index` (nothing for -1 or another index out of range).
    void tipItem(int index);
    /// Hides the hint when there is one.
    void tipEnd(float dt);
    /// The pulse of a loaded booster on `button`'s icon.
    void Item_scale(ge::Element* button);
    /// The pulse on the button of bubble type 6, 7 or 8; other types do nothing.
    void Item_scale(int type);
    void Stop_item_action(ge::Element* button);
    void stopAllPropsAction();

    /// Button `index` (null when out of range or missing from the layout).
    ge::Button* button(int index) const;
    ge::Element* videoPanel() const { return m_videoPanel; }
    ge::Element* videoTime() const { return m_videoTime; }
    ge::Rig* hint() const { return m_hint; }
    ge::LayoutRoot* layoutRoot() const { return m_root; }
    /// The text "%02d:,%02d" of an offer with `seconds` left (minutes within the hour).
    static std::string videoClock(float seconds);

    void onExit() override;

  private:
    void initVideoPanel();

    ge::Shared<ge::LayoutRoot> m_root;
    ge::Shared<ge::Element> m_panel;
    std::array<ge::Shared<ge::Button>, kButtons> m_buttons;
    ge::Shared<ge::Element> m_videoPanel;
    ge::Shared<ge::Element> m_videoTime;
    ge::Shared<ge::Rig> m_hint;
    float m_iconScale = 1.0f;
};
