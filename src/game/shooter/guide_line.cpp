#include "game/shooter/guide_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "board/algorithm.h"
#include "board/bubble.h"
#include "board/bubble_codes.h"
#include "game/game_ui.h"

namespace {

constexpr float kStep = 20;          // pixels between two traced points
constexpr int kPointsPerDot = 3;     // a dot every third point (every 60 pixels)
constexpr int kDotsAfterBounce = 2;  // dots shown after the first bounce without the aim magic

constexpr std::array<const char*, 12> kDotFrames = {
    "BlueLine.png",        "GreenLine.png",        "RedLine.png",
    "YellowLine.png",      "PurpleLine.png",       "WhiteLine.png",
    "BlueLine_light.png",  "GreenLine_light.png",  "RedLine_light.png",
    "YellowLine_light.png", "PurpleLine_light.png", "WhiteLine_light.png",
};

}  // namespace

// ---- GuideLine ----------------------------------------------------------------------

GuideLine::GuideLine() {
    setFrame("WhiteLine.png");
    setScale(1.5f);
}

GuideLine* GuideLine::create() {
    return ge::make<GuideLine>();
}

void GuideLine::change_type(int k) {
    if (k < 0 || k >= static_cast<int>(kDotFrames.size())) return;
    m_type = k;
    setFrame(kDotFrames[static_cast<std::size_t>(k)]);
}

// ---- the path -----------------------------------------------------------------------

GuideCandidates::GuideCandidates(std::vector<ge::Pt2> candidates, float hitDistance)
    : candidates_(std::move(candidates)), hitDistance_(hitDistance) {
    // A distance worked out in float is never below the height difference by more
    // than a few units in the last place: the band is a little wider than the reach.
    band_ = hitDistance * 1.0001f + 1e-4f;
    usable_ = std::isfinite(band_);
    if (!usable_) return;
    order_.reserve(candidates_.size());
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        // A candidate at a height that is not a number is never in reach.
        if (std::isfinite(candidates_[i].y)) order_.push_back(static_cast<int>(i));
    }
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        return candidates_[static_cast<std::size_t>(a)].y < candidates_[static_cast<std::size_t>(b)].y;
    });
    heights_.reserve(order_.size());
    for (int i : order_) heights_.push_back(candidates_[static_cast<std::size_t>(i)].y);
}

int GuideCandidates::hitAt(ge::Pt2 q) const {
    if (!usable_ || !std::isfinite(q.x) || !std::isfinite(q.y)) return firstInReach(q);
    // Most of a path runs below every candidate.
    if (heights_.empty() || q.y + band_ < heights_.front()) return -1;
    auto from = std::lower_bound(heights_.begin(), heights_.end(), q.y - band_);
    int best = -1;
    for (auto it = from; it != heights_.end() && *it <= q.y + band_; ++it) {
        const int i = order_[static_cast<std::size_t>(it - heights_.begin())];
        if (best >= 0 && i > best) continue;
        const ge::Pt2 c = candidates_[static_cast<std::size_t>(i)];
        // The same holds across: one farther than the band in x is out of reach (a
        // distance is not worked out for most of the band's candidates).
        if (std::fabs(q.x - c.x) > band_) continue;
        if (q.distance(c) <= hitDistance_) best = i;
    }
    return best;
}

int GuideCandidates::firstInReach(ge::Pt2 q) const {
    for (std::size_t i = 0; i < candidates_.size(); ++i)
        if (q.distance(candidates_[i]) <= hitDistance_) return static_cast<int>(i);
    return -1;
}

GuidePath traceGuide(const GuideInput& in) {
    return traceGuide(in, GuideCandidates(in.candidates, in.hitDistance));
}

GuidePath traceGuide(const GuideInput& in, const GuideCandidates& byHeight) {
    GuidePath out;
    const float w = in.width;
    const float h = in.height;
    const float wall = w / 22;
    const float ceiling = h * 0.90625f - w / 22;
    const float bottom = h * 0.234375f;

    ge::Pt2 d = in.direction;
    if (d.y < 0) d = d * -1.0f;
    ge::Pt2 p = in.start + d * kStep;

    int kind = isColourCode(in.shootColour) ? in.shootColour : 5;
    if (in.aimMagic) kind += 6;

    auto beyond = [&](ge::Pt2 q) {
        return q.x <= wall || q.x >= w - wall || (in.wheel && q.y >= ceiling);
    };
    auto bounce = [&](ge::Pt2 at) {
        ++out.bounces;
        out.bounceList.push_back({at, out.points});
    };

    int ceilingContacts = 0;
    int dotsAfterBounce = 0;
    bool dotting = true;
    for (;;) {
        // The end bubble: the first candidate within the contact distance.
        const ge::Pt2 q = in.toCandidateFrame ? in.toCandidateFrame(p) : p;
        if (const int hit = byHeight.hitAt(q); hit >= 0) {
            out.hit = hit;
            return out;
        }
        if (p.y < bottom) break;
        // A path that meets nothing ends at the top of the screen (or, whatever the
        // direction, after a bounded number of points).
        if (p.y > h || out.points >= kGuideMaxPoints) break;

        if (in.wheel && p.y >= ceiling) {
            if (++ceilingContacts >= 2) break;
            if (d.x == d.y) {
                d = d * -1.0f;
            } else if (d.x > d.y) {
                d.x = -d.x;
            } else {
                d.y = -d.y;
            }
            bounce(p);
        }
        if (p.x <= wall || p.x >= w - wall) {
            d.x = -d.x;
            bounce(p);
        }

        const ge::Pt2 next = p + d * kStep;
        if (beyond(next)) {
            // Walk up to the wall (or ceiling) so that the bounce happens on it.
            for (int i = 0; i < static_cast<int>(kStep); ++i) {
                p += d;
                if (beyond(p)) break;
            }
        } else {
            p = next;
        }
        ++out.points;

        if (dotting && out.points % kPointsPerDot == 0) {
            out.dots.push_back({p, kind, out.points});
            if (out.bounces > 0 && !in.aimMagic && ++dotsAfterBounce >= kDotsAfterBounce) {
                dotting = false;
            }
        }
    }
    return out;
}

// ---- GuideLineNode ------------------------------------------------------------------

GuideLineNode::GuideLineNode() {
    setName("GuideLineNode");
}

GuideLineNode* GuideLineNode::create() {
    return ge::make<GuideLineNode>();
}

void GuideLineNode::initLine(GameUI* layer, ge::Pt2 point) {
    (void)point;
    layer->m_guide_ball = nullptr;
    setName("GuideLineNode");
    setLocalZ(layer->m_playing ? 1 : 4);

    const bool wheel = layer->m_levelData.mode == MODE_WHEEL;
    const GameUI::BubbleList& candidates = wheel ? layer->m_all_vt : layer->m_side_vt;
    GuideInput in;
    in.start = layer->launcherPoint();
    in.direction = layer->m_touch_pos;
    in.width = layer->m_width;
    in.height = layer->m_height;
    in.hitDistance = layer->m_hit_distance;
    in.wheel = wheel;
    in.aimMagic = layer->m_pre_aim;
    in.shootColour = layer->m_shoot_color;
    in.candidates.reserve(candidates.size());
    for (const auto& bubble : candidates) in.candidates.push_back(bubble->position());
    // Candidates stay in the bubble layer's space; path points are taken into it (in
    // wheel mode also turned into the rotating layer's frame).
    const ge::Pt2 layerPos = layer->m_bubble_layer ? layer->m_bubble_layer->position() : ge::Pt2{};
    if (wheel) {
        const float angle = layer->m_bubble_layer ? layer->m_bubble_layer->rotation() : 0;
        in.toCandidateFrame = [layerPos, angle](ge::Pt2 p) {
            return Algorithm::GetPosFromAngle(p - layerPos, angle);
        };
    } else {
        in.toCandidateFrame = [layerPos](ge::Pt2 p) { return p - layerPos; };
    }

    const GuidePath path = traceGuide(in);
    showPath(path);
    if (path.hit < 0) return;

    const ge::Shared<Bubble>& ball = candidates[static_cast<std::size_t>(path.hit)];
    const ge::Pt2 cell = ball->get_m_pos();
    const int row = static_cast<int>(cell.y);
    layer->m_guide_ball = ball;
    layer->m_guide_cell = {static_cast<int>(cell.x), row};
    const bool magicInFront = !layer->m_shoot_vt.empty() && layer->m_shoot_vt.front()->m_type == MAGIC;
    if (magicInFront && row != layer->m_guide_row) {
        layer->clear_row_light(layer->m_guide_row);
        layer->set_row_light(row);
    }
    layer->m_guide_row = row;
}

void GuideLineNode::showPath(const GuidePath& path) {
    for (auto& dot : m_dots) dot->setVisible(false);
    setVisible(true);
    m_show = true;
    std::size_t used = 0;
    for (const GuidePath::Dot& d : path.dots) {
        GuideLine* dot = nullptr;
        if (used < m_dots.size()) {
            dot = m_dots[used].get();
        } else {
            dot = GuideLine::create();
            m_dots.emplace_back(dot);
            addChild(dot);
        }
        ++used;
        dot->change_type(d.kind);
        dot->setPosition(d.at);
        dot->m_point_count = d.points;
        dot->setVisible(true);
    }
}

void GuideLineNode::delete_line() {
    for (auto& dot : m_dots) dot->setVisible(false);
    setVisible(false);
    m_show = false;
}

int GuideLineNode::shownDots() const {
    int n = 0;
    for (const auto& dot : m_dots) n += dot->isVisible() ? 1 : 0;
    return n;
}
