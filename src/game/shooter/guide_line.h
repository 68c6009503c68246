#pragma once
// The aim guide: a dotted line from the launcher along the aim, bouncing off the side
// walls, ending on the board bubble a shot along it would meet.
//
// GuideLineNode ("GuideLineNode") is a child of the level screen placed at its origin, so
// its dots are in screen coordinates. The path itself is traced by `traceGuide`, which
// knows nothing of the scene graph: `initLine` gathers the level screen's state into a
// GuideInput, traces it and shows the result (dots, end bubble, magic-row highlight).

#include <functional>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/shared.h"
#include "engine/graph/element.h"
#include "engine/graph/picture.h"

class GameUI;

/// One dot of the guide: a sheet frame chosen by its kind.
class GuideLine : public ge::Picture {
  public:
    /// A white dot ("WhiteLine.png") at scale 1.5.
    GuideLine();
    static GuideLine* create();

    /// Shows the dot of kind `k`: 0..4 the colours, 5 white, 6..11 the same six in the
    /// lit ("_light") style of the aim magic. 12 or more (and negative kinds) change
    /// nothing.
    void change_type(int k);
    int type() const { return m_type; }

    /// Path points traced when this dot was placed.
    int m_point_count = 0;

  private:
    int m_type = 5;
};

/// What the guide's path depends on.
struct GuideInput {
    ge::Pt2 start;             ///< the launcher point L
    ge::Pt2 direction;         ///< the aim (unit vector; reversed when it points down)
    float width = 0;           ///< visible width W
    float height = 0;          ///< visible height H
    float hitDistance = 0;     ///< contact distance between bubble centres
    bool wheel = false;        ///< wheel mode: the ceiling reflects the line once
    bool aimMagic = false;     ///< the whole path is dotted, in lit dots
    int shootColour = 5;       ///< type of the front bubble when the aim began
    /// Candidate bubble centres, in the frame `toCandidateFrame` maps path points into.
    std::vector<ge::Pt2> candidates;
    /// Screen point -> candidate frame (identity when empty).
    std::function<ge::Pt2(ge::Pt2)> toCandidateFrame;
};

/// A traced guide.
struct GuidePath {
    struct Dot {
        ge::Pt2 at;
        int kind = 5;
        int points = 0;  ///< path points traced when the dot was placed
    };
    std::vector<Dot> dots;
    int hit = -1;             ///< index of the candidate the line ends on, -1 for none
    int bounces = 0;          ///< wall (and ceiling) bounces on the traced path
    int points = 0;           ///< path points traced
    struct Bounce {
        ge::Pt2 at;
        int points = 0;  ///< path points traced before it
    };
    std::vector<Bounce> bounceList;  ///< where each bounce happened
};

/// Passes after which a path that meets nothing is given up (a guide never runs that
/// long on a real board: the ceiling row is met first).
inline constexpr int kGuideMaxPoints = 2000;

/// Traces the guide: 20-pixel steps from L + 20 d, walls at W/22 from each side, a dot
/// every third step, two more dots after the first bounce (all of them with the aim
/// magic). Stops on the first candidate within the hit distance, below 23.4375 % of H,
/// above the top of the screen, at the second wheel-ceiling contact, or after
/// kGuideMaxPoints steps.
GuidePath traceGuide(const GuideInput& in);

/// The candidates of a guide by height, so that a step of the path looks only at those
/// whose height is within the contact distance of its own. Built once, it serves every
/// path traced over the same candidates (the bot traces a fan of them).
class GuideCandidates {
  public:
    GuideCandidates(std::vector<ge::Pt2> candidates, float hitDistance);
    /// The lowest index of a candidate within the contact distance of `q`, or -1.
    int hitAt(ge::Pt2 q) const;
    const std::vector<ge::Pt2>& points() const { return candidates_; }
    float hitDistance() const { return hitDistance_; }

  private:
    int firstInReach(ge::Pt2 q) const;

    std::vector<ge::Pt2> candidates_;
    float hitDistance_;
    float band_ = 0;
    bool usable_ = false;
    std::vector<int> order_;      // candidate indexes by height
    std::vector<float> heights_;  // their heights, ascending
};

/// traceGuide over `candidates` (built for `in.hitDistance`) instead of `in.candidates`.
GuidePath traceGuide(const GuideInput& in, const GuideCandidates& candidates);

/// Container of the guide dots; the dots are reused from one redraw to the next.
class GuideLineNode : public ge::Element {
  public:
    GuideLineNode();
    static GuideLineNode* create();

    /// Redraws the guide for the level screen's current aim (`m_touch_pos`). `point` is
    /// the finger; the path does not depend on it. Sets the screen's `m_guide_ball`,
    /// `m_guide_cell` and `m_guide_row`, and with a magic bubble in front moves the
    /// row highlight.
    void initLine(GameUI* layer, ge::Pt2 point);
    /// Shows a traced path (hides every dot first, then places the path's dots).
    void showPath(const GuidePath& path);
    /// Hides the guide.
    void delete_line();

    bool isLineShown() const { return m_show; }
    /// The dots made so far (shown and hidden), in creation order.
    const std::vector<ge::Shared<GuideLine>>& dots() const { return m_dots; }
    /// Dots shown now.
    int shownDots() const;

  private:
    bool m_show = false;
    std::vector<ge::Shared<GuideLine>> m_dots;
};
