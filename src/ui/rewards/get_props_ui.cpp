/*
 * Draws random boosters for one online reward step, credits them while the popup is still being
 * built, then plays a short box show and closes. CreateProps runs build, which loads the layout,
 * fills the slots through randomProps and fits the result to the screen. The grant is thus made
 * before the appear animation starts, and nothing in onOutCallback is needed for the player to be
 * paid.
 */
#include "ui/rewards/get_props_ui.h"

#include <algorithm>
#include <cstdlib>

#include "app/scene_manager.h"
#include "audio/audio_manager.h"
#include "engine/graph/emitter.h"
#include "engine/ui/layout.h"
#include "progress/data_manager.h"
#include "ui/ui_support.h"

namespace {
struct Candidate {
    int type;
    const char* icon;
};
constexpr Candidate kCandidates[] = {
    {3, "UI/PropIcons/levelProp(0).png"}, {4, "UI/PropIcons/levelProp(1).png"},
    {5, "UI/PropIcons/levelProp(2).png"}, {0, "UI/PropIcons/gameProp(0).png"},
    {1, "UI/PropIcons/gameProp(1).png"},  {2, "UI/PropIcons/gameProp(2).png"},
};
constexpr int kCandidateCount = 6;

// lrand48 gives 31 random bits.
double drand() {
    // The divisor is 2 to the 31st, so even the largest draw, 2147483647, stays just below 1.
    return static_cast<double>(lrand48()) / 2147483648.0;
}
}  // namespace

int GetPropsUI::candidateType(int c) {
    return c >= 0 && c < kCandidateCount ? kCandidates[c].type : -1;
}

const char* GetPropsUI::candidateIcon(int c) {
    return c >= 0 && c < kCandidateCount ? kCandidates[c].icon : "";
}

std::vector<int> GetPropsUI::candidateOrder(int n, double (*random01)()) {
    std::vector<int> order;
    for (int i = 0; i < n; ++i) {
        double r = random01();
        // The negated comparison also catches NaN, which fails every comparison and must not reach
        // the cast below.
        if (!(r >= 0.0) || r >= 1.0) r = 0.0;  // a source outside [0, 1) puts it first
        // The size is taken before the insertion. With n = 3, item 1 goes to place 0, giving 1, 0;
        // a draw of 0.6 for item 2 then gives 0.6 * 2 = 1.2, so place 1 and the order 1, 2, 0.
        const auto at = static_cast<std::size_t>(r * static_cast<double>(order.size()));
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(std::min(at, order.size())), i);
    }
    return order;
}

GetPropsUI* GetPropsUI::CreateProps(int kind, int) {
    auto* popup = ge::make<GetPropsUI>();
    popup->build(kind);
    return popup;
}

// The slots are placed before the position fix-up, which then shifts them with the rest
// of the layout.
void GetPropsUI::build(int kind) {
    AudioManager::GetInstance()->playSoundByTag(kSound, false);
    setLocalZ(kZOrder);
    m_layoutPath = kLayout;
    m_layout = ge::Layout::load(kLayout);
    addChild(m_layout);
    m_kind = kind;
    randomProps();
    SceneManager::adjustLayoutPostion1(m_layout);
    SceneManager::fitToScreen(m_layout);
    if (ge::Element* box = find("box")) {
        const ge::Extent s = box->size();
        // The box centre is kept in world coordinates, so onOutCallback can convert it back to
        // wherever the popup stands by then.
        m_boxWorld = box->toWorld({s.w / 2, s.h / 2});
    }
    onOut();
}

void GetPropsUI::randomProps() {
    ge::Element* centre = find("CenterPanel");
    ge::Element* panel = centre ? centre->findDeep("RewardPanel") : nullptr;
    if (ge::Element* box = centre ? centre->findDeep("box") : nullptr)
        ui::setPicture(box, kBoxPicture);
    const int shown = m_kind == 3 || m_kind == 4 ? 3 : 1;
    const int n = std::min(m_kind + 1, kCandidateCount);
    const std::vector<int> order = candidateOrder(n < 0 ? 0 : n, &drand);
    DataManager* data = DataManager::getInstance();
    for (int j = 0; panel && j < kSlots; ++j) {
        ge::Element* slot = panel->findDeep(ui::format("Prop_%d", j));
        if (!slot) continue;
        // Centres the shown slots around x = 0: three of them stand at -84, 0 and 84, a single one
        // at 0.
        slot->setPosition(84.0f * static_cast<float>(j) + 42.0f * static_cast<float>(1 - shown),
                          10.0f);
        const bool on = j < shown && j < static_cast<int>(order.size());
        slot->setVisible(on);
        if (!on) continue;
        const int c = order[static_cast<std::size_t>(j)];
        ui::setPicture(slot, candidateIcon(c));
        ui::setLabel(slot->findDeep("num"), ui::format("%d", 1));
        data->bonusItem(candidateType(c), 1, 1);
        m_granted.push_back(candidateType(c));
    }
}

void GetPropsUI::onOutCallback() {
    PopupWindow::onOutCallback();
    auto* sparks = ge::Emitter::create(kParticle);
    if (parent()) {
        sparks->setPosition(toLocal(m_boxWorld));
        addChild(sparks, 10);
    }
    scheduleOnce(
        "GetPropsUI.close", [this](float) { onIn(); }, kShowSeconds);
}
