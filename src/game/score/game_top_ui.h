#pragma once
// GameTopUI: the top bar of a level: level number, mode icon, target counter, score and
// the star bar with its three markers.
//
// The bar loads "UI/GameTopUI_Min.json" on tall phones (phone mode 2) and
// "UI/GameTopUI.json" otherwise; every widget it uses is a child of "Panel". A layout
// without some widget still works: the calls that would touch it do nothing, and a
// missing star marker counts as not yet bright.

#include <string>

#include "board/ball_data.h"
#include "engine/core/geometry.h"
#include "engine/core/shared.h"
#include "engine/graph/stage.h"
#include "engine/ui/button.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/text_widgets.h"

class GameUI;

class GameTopUI : public ge::Layer {
  public:
    GameTopUI();
    /// Loads the layout for the current phone mode and fixes its positions.
    static GameTopUI* create();

    /// The layout file for a phone mode.
    static const char* layoutFile(int phoneMode);
    /// The mode icon picture for a level mode (classic for an unknown mode).
    static const char* modeIcon(int mode);

    /// The level number, "%.3d".
    void Set_level_num(int level);
    /// Mode icon, target counter "0/target" and the star markers.
    void init_ui(const NormalData& header);
    void init_targetPictrue(int mode);
    /// Places the star markers along the bar by the header's star scores.
    void init_StarBar(const NormalData& header);
    /// The target counter, "%d/%d".
    void setTarget(int now, int target);
    /// Grows the bar by one percentage point towards `percent`; it never shrinks.
    void Update_Score_bar(int percent);
    /// Re-reads the score of `layer`: its bar target and at most one new star, in order.
    void updataStarBar(GameUI* layer);
    /// The star show `node` (tag k) ended on its marker: marker k - 1 lights up.
    void collect_star_end(ge::Element* node);
    /// The mode icon's glow and the counter's pulse.
    void collect_light();
    /// Shows the score text (`m_score` of the layer, "%d").
    void setScore(int score);

    /// World positions of the score text and of the mode icon (the screen centre when the
    /// layout lacks them).
    ge::Pt2 getScorePosition() const;
    ge::Pt2 getModelPosition() const;
    /// World position of star marker `index` (0..2).
    ge::Pt2 getStarPosition(int index) const;

    ge::Element* panel() const { return m_panel.get(); }
    ge::DigitText* scoreLabel() const { return m_score.get(); }
    ge::ProgressBar* bar() const { return m_bar.get(); }
    ge::Button* star(int index) const;
    ge::FontText* targetLabel() const { return m_modelNum.get(); }
    ge::ImageWidget* modelIcon() const { return m_modelIcon.get(); }

    /// Base y scale of the score text's pulse.
    float m_score_scale = 1.0f;
    /// The level's target is reached (set by the level screen).
    bool m_target_done = false;
    /// The target-complete glow / the ordinary icon glow is showing.
    bool m_done_glow = false;
    bool m_glow = false;

  private:
    /// The centre of the screen in world space (fallback position).
    ge::Pt2 screenCentre() const;
    ge::Pt2 worldOf(const ge::Element* widget) const;

    // Widgets of the loaded layout (held, so that a widget taken out of the layout by
    // someone else stays valid).
    ge::Shared<ge::Element> m_panel;
    ge::Shared<ge::DigitText> m_level;
    ge::Shared<ge::FontText> m_modelNum;
    ge::Shared<ge::ImageWidget> m_modelIcon;
    ge::Shared<ge::DigitText> m_score;
    ge::Shared<ge::ProgressBar> m_bar;
    ge::Shared<ge::Button> m_stars[3];
};
