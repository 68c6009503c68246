// Button and window animations shared by every window.

#include "engine/graph/element.h"
#include "engine/motion/action.h"
#include "progress/data_manager.h"

namespace {
// Seconds per step. A bounce lasts 14 steps, so a press takes about 0.46 s and a release about
// 0.31 s.
constexpr double kPressStep = 0.033;
constexpr double kReleaseStep = 0.022;

// Scales to b, a, b, a (press) or b, s, b, s (release) over 2, 4, 4 and 4 steps.
ge::Action* bounce(float first, float second, double step) {
    return ge::sequence({ge::scaleTo(2 * step, first), ge::scaleTo(4 * step, second),
                         ge::scaleTo(4 * step, first), ge::scaleTo(4 * step, second)});
}
}  // namespace

void DataManager::BtnOn_Ani0(ge::Element* node, float s) {
    if (!node) return;
    // Stops every action on the node, endless loops included, so that no earlier scaling competes
    // with this bounce.
    node->stopAllActions();
    // Derived from the resting scale s, not the current one, so repeated presses don't accumulate:
    // s = 1 dips to 0.89 and settles at 0.95 until a release restores s.
    float a = 0.95f * s;
    node->runAction(bounce(a - 0.06f, a, kPressStep));
}

void DataManager::BtnOn_Ani1(ge::Element* node, float s) {
    if (!node) return;
    node->stopAllActions();
    float a = 1.1f * s;
    node->runAction(bounce(a - 0.06f, a, kPressStep));
}

void DataManager::BtnOff_Ani0(ge::Element* node, float s) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(ge::sequence({bounce(s - 0.06f, s, kReleaseStep), ge::delay(1.0)}));
}

void DataManager::customAnimationPlay4(ge::Element* /*layer*/, ge::Element* node) {
    if (!node) return;
    // The trailing and leading delays add up to 3 s of rest between wobbles. Scales are absolute,
    // so the node returns to 1.0 whatever its scale was before.
    node->runAction(ge::repeatForever(ge::sequence({
        ge::delay(1.0),
        ge::scaleTo(0.12, 1.08f, 0.92f),
        ge::scaleTo(0.12, 1.0f, 1.0f),
        ge::scaleTo(0.12, 1.05f, 0.95f),
        ge::scaleTo(0.12, 1.0f, 1.0f),
        ge::delay(2.0),
    })));
}

void DataManager::customAnimationLayer(ge::Element* node) {
    if (!node) return;
    // Set at once, so the pop-in grows from this size; it ends at 1.0 after about 0.26 s.
    node->setScale(0.4f, 0.6f);
    node->runAction(ge::sequence({
        ge::scaleTo(0.099, 1.1f, 1.15f),
        ge::scaleTo(0.0462, 1.15f, 1.0f),
        ge::scaleTo(0.0462, 1.15f, 1.06f),
        ge::scaleTo(0.066, 1.0f, 1.0f),
    }));
}
