// Small actions the board and the labels share: the shakes of a landing, the pull of a
// black hole, the launcher halo colours and the steps of score and combo labels.

#include <algorithm>
#include <array>

#include "board/algorithm.h"
#include "engine/app/app.h"
#include "engine/graph/emitter.h"
#include "engine/motion/action.h"

namespace {

using ge::Pt2;

/// The shake: out by `dir` × m and back, 0.055 s each, eased sine-in as one move.
ge::Action* shake(Pt2 dir, float m) {
    const Pt2 v = dir * m;
    return ge::easeSineIn(ge::sequence({ge::moveBy(0.055, v), ge::moveBy(0.055, v * -1.0f)}));
}

// Directions of the ring-one shake, by index in the bounded ring-one list.
constexpr std::array<Pt2, 6> kRingOneDirections{
    {{0.5f, 0.5f}, {-0.5f, 0.5f}, {-1, 0}, {-0.5f, -0.5f}, {0, -1}, {1, 0}}};

// Directions of the ring-two shake and of the rescue animal's neighbours.
constexpr std::array<Pt2, 13> kRingTwoDirections{{{0.33f, 0.66f},
                                                  {0, 1},
                                                  {-0.33f, 0.66f},
                                                  {-0.66f, 0.33f},
                                                  {-1, 0},
                                                  {-0.33f, -0.66f},
                                                  {-0.66f, -0.33f},
                                                  {0, -1},
                                                  {0.33f, -0.66f},
                                                  {0.66f, -0.33f},
                                                  {1, 0},
                                                  {0.66f, 0.66f},
                                                  {0.33f, 0.33f}}};

/// The table entry, or (1, 1) for an index outside the table.
template <std::size_t N>
Pt2 direction(const std::array<Pt2, N>& table, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= N) return {1, 1};
    return table[static_cast<std::size_t>(i)];
}

float width() {
    return ge::App::get().visibleSize().w;
}

ge::Action* scaleSteps(std::initializer_list<std::pair<int, float>> steps) {
    std::vector<ge::Action*> out;
    for (const auto& [frames, scale] : steps) out.push_back(ge::scaleTo(frames * 0.033, scale));
    return ge::sequence(std::move(out));
}

}  // namespace

ge::Action* Algorithm::beHit(int i) {
    const float w = width();
    return shake(direction(kRingOneDirections, i), (w / 150.0f + w / 150.0f) * 1.5f);
}

ge::Action* Algorithm::se_beHit(int i) {
    return shake(direction(kRingTwoDirections, i), width() / 150.0f * 1.5f);
}

ge::Action* Algorithm::Animal_Hit(int i) {
    return shake(direction(kRingTwoDirections, i), width() / 150.0f * 1.5f * 0.66f);
}

ge::Action* Algorithm::xi_beHit(int ring, Pt2 from, Pt2 centre) {
    const float d = from.distance(centre);
    float k = 1.0f;
    // Near bubbles move little, far ones almost all the way: k grows with the distance
    // and is lifted into a narrow band when small.
    switch (ring) {
        case 1:
            k = std::min(0.8f * d / 68.0f, 1.0f);
            if (k < 0.8f) k = k / 10.0f + 0.75f;
            break;
        case 2:
            k = std::min(0.9f * d / 135.0f, 1.0f);
            if (k < 0.9f) k = k / 10.0f + 0.85f;
            break;
        case 3:
            k = std::min(0.998f * d / 202.0f, 1.0f);
            if (k < 0.998f) k = k / 10.0f + 0.898f;
            break;
        default:
            break;
    }
    const Pt2 target = centre + (from - centre) * k;
    return ge::easeSineIn(ge::sequence({ge::moveTo(0.36, target), ge::moveTo(0.18, from)}));
}

std::string Algorithm::fasheqi_lizi_color(ge::Emitter* particles, int type) {
    struct Halo {
        ge::RgbaF colour;
        const char* picture;
    };
    const auto set = [particles](ge::RgbaF c) {
        if (particles != nullptr) particles->setStartColour(c);
    };
    Halo halo{{255, 0, 0, 255}, "aim_fx_halo_red.png"};
    switch (type) {
        case 0: halo = {{35, 159, 255, 255}, "aim_fx_halo_blue.png"}; break;
        case 1: halo = {{0, 255, 0, 255}, "aim_fx_halo_green.png"}; break;
        case 2: halo = {{255, 0, 0, 255}, "aim_fx_halo_red.png"}; break;
        case 3: halo = {{255, 255, 0, 255}, "aim_fx_halo_yellow.png"}; break;
        case 4: halo = {{255, 0, 255, 255}, "aim_fx_halo_purple.png"}; break;
        case 5: halo = {{255, 0, 255, 255}, "aim_fx_halo_magic.png"}; break;
        case 6: return "rainbow.png";  // the rainbow keeps the particles' colours
        case 7: halo = {{255, 0, 0, 255}, "aim_fx_halo_red.png"}; break;
        case 8: halo = {{255, 255, 255, 255}, "aim_fx_halo_magic.png"}; break;
        default: break;
    }
    set(halo.colour);
    return halo.picture;
}

ge::Action* Algorithm::Rainbow_bg_effect(float s) {
    return ge::repeatForever(
        ge::sequence({ge::spawn({ge::scaleTo(2.0, 2.0f * s), ge::fadeOut(2.0)}),
                      ge::spawn({ge::scaleTo(0.0, 0.0f), ge::fadeIn(0.0)})}));
}

std::vector<ge::Action*> Algorithm::Add_moveAction(float s, float delay) {
    std::vector<ge::Action*> out;
    out.push_back(ge::delay(delay));
    out.push_back(ge::spawn(
        {ge::fadeIn(0.099), ge::moveBy(0.099, {0, 0}), ge::scaleTo(0.099, 0.3f * s)}));
    struct Step {
        int frames;
        float stretch;
        float rise;
    };
    constexpr Step kSteps[5] = {{2, 1.0f, 0}, {2, 1.2f, 7}, {2, 0.9f, 9}, {5, 0.86f, 16}, {3, 1.06f, 9}};
    for (const Step& st : kSteps) {
        const double d = st.frames * 0.033;
        out.push_back(ge::spawn({ge::scaleTo(d, s * st.stretch, s), ge::moveBy(d, {0, st.rise})}));
    }
    out.push_back(
        ge::spawn({ge::moveBy(0.132, {0, 14}), ge::fadeOut(0.132), ge::scaleTo(0.132, 1.3f * s)}));
    return out;
}

ge::Action* Algorithm::comb_effect() {
    return scaleSteps({{1, 0.4f}, {4, 1.8f}, {2, 2.4f}, {1, 2.1f}, {2, 1.8f}, {2, 2.0f}, {12, 2.0f}});
}

ge::Action* Algorithm::comb_lizi_effect() {
    return scaleSteps({{8, 0.4f}, {4, 1.0f}});
}

ge::Action* Algorithm::GetBezier(float duration, Pt2 a, Pt2 b, Pt2 c) {
    const Pt2 end = (c.x == 0 && c.y == 0) ? b : c;
    return ge::bezierTo(duration, a, b, end);
}
