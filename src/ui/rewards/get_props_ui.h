#pragma once
// GetPropsUI: the reward popup of an online reward step. It draws which boosters the
// step gives (one for steps 1 and 2, three for steps 3 and 4) from the candidates the
// step reaches, grants one of each, opens the box with a burst of sparks and closes
// half a second after it has appeared.
//
// Candidates, in order: 0 five extra bubbles (item 3), 1 lava (4), 2 butterfly elf (5),
// 3 rainbow (0), 4 fire ball (1), 5 magic ball (2). Step s draws from the first
// min(s + 1, 6) of them in a shuffled order where each new candidate is inserted at a
// random place before the end, so candidate 0 always ends last and step 1 always gives
// the lava.

#include <vector>

#include "app/popup_window.h"

class GetPropsUI : public PopupWindow {
  public:
    static constexpr int kZOrder = 155;
    static constexpr int kSlots = 5;
    static constexpr int kSound = 46;
    static constexpr const char* kLayout = "UI/GetPropUI.json";
    static constexpr const char* kBoxPicture = "UI/SigninUI/box.png";
    static constexpr const char* kParticle = "Particle/BoxParticle.plist";
    /// Seconds between appearing and closing.
    static constexpr float kShowSeconds = 0.5f;

    /// The popup of reward step `kind`; `value` has no effect.
    static GetPropsUI* CreateProps(int kind, int value);

    /// Item type of candidate 0..5 (-1 otherwise) and its icon.
    static int candidateType(int candidate);
    static const char* candidateIcon(int candidate);
    /// The insertion order of `n` candidates; `random01` gives numbers in [0, 1).
    static std::vector<int> candidateOrder(int n, double (*random01)());

    /// Item types this popup granted, in slot order.
    const std::vector<int>& granted() const { return m_granted; }
    int kind() const { return m_kind; }

    void onOutCallback() override;

  private:
    void build(int kind);
    void randomProps();

    int m_kind = 0;
    ge::Pt2 m_boxWorld;
    std::vector<int> m_granted;
};
