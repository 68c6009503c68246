#pragma once
// SceneManager: the layout position fix-ups run on every layout right after loading, and
// the gold fly on the map.

namespace ge {
class Element;
class LayoutRoot;
}

class SceneManager {
public:
    static SceneManager* getInstance();
    static void deleteInstance();

    /// Adds (anchor × size) of each parent to its children's positions, depth first.
    static void adjustLayoutPostion(ge::Element* node);
    /// Like adjustLayoutPostion, but children named "Panel…"/"panel…" keep their position
    /// and a panel passes no offset to its children.
    static void adjustLayoutPostion1(ge::Element* node);
    /// A name of at least five characters that begins with "Panel" or "panel".
    static bool isPanel(const ge::Element* node);

    /// Lays a loaded layout out across the visible width (ge::fitLayoutWidth): the root
    /// becomes as wide as the screen and its widgets follow their docks. Run it once,
    /// after the position fix-up; a second run changes nothing.
    static void fitToScreen(ge::LayoutRoot* root);

    /// Lets the level map (tag 1010 on the running scene) fly `gold` coins; otherwise nothing.
    void showGoldFly(int gold);
    /// The map's gold fly hook; the map installs it while it exists.
    using GoldFly = void (*)(ge::Element* map, int gold);
    void setGoldFlyHandler(GoldFly handler) { m_goldFly = handler; }

private:
    SceneManager() = default;
    GoldFly m_goldFly = nullptr;
};
