#pragma once
// PopupWindow: the pattern every window of the game follows.
//
// A transparent full-screen layer that loads one layout (the "_Min.json" variant in
// phone mode 2 when the window has one), fixes the layout's positions, fits it to the
// visible width (each widget follows its "dock", docs/formats/layout.md), usually puts it
// inside a ForbidUI so nothing below can be touched, appears with the layout animation
// "outAni" and only then becomes ready; closing plays "inAni" and removes the window.
// Button handlers do nothing while the window is not ready.

#include <functional>
#include <string>

#include "app/forbid_ui.h"
#include "engine/graph/stage.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_root.h"

class PopupWindow : public ge::ColourLayer {
public:
    enum class FixUp { none, plain, panelAware };

    PopupWindow();

    /// Appearing: not ready until "outAni" ends.
    virtual void onOut();
    virtual void onOutCallback();
    /// Closing: not ready; "inAni" plays, then the window removes itself.
    virtual void onIn();
    virtual void onInCallback();

    /// The back key reached this window, the topmost one on screen (app/back_key.h). By
    /// default it closes the window, as a close button would, once the window is ready;
    /// a window that is not ready swallows the key. Returns false to let the key pass to
    /// what lies below (a passing notice, a panel that is folded away).
    virtual bool onBackKey();

    bool isReady() const { return m_ready; }
    ge::LayoutRoot* layoutRoot() const { return m_layout; }
    const std::string& layoutPath() const { return m_layoutPath; }
    ForbidUI* forbid() const { return m_forbid; }

    /// The layout file for this screen class: `minFile` in phone mode 2 when given.
    static std::string layoutFor(const std::string& file, const std::string& minFile);

    /// Plays the tap of every window button: sound 33 and the press animation on began,
    /// the release animation on ended and cancelled, and `action` on ended while ready.
    using ButtonAction = std::function<void(ge::Widget*)>;
    static void handleButton(PopupWindow* window, ge::Widget* button, ge::TouchPhase phase,
                             const ButtonAction& action, bool largePress = false);

protected:
    /// Loads the layout, fixes it up, fits it to the visible width (SceneManager::
    /// fitToScreen) and adds it (inside a ForbidUI when `blockBelow`).
    void loadLayout(const std::string& file, FixUp fixUp, bool blockBelow = true);
    /// Attaches the standard handler to the named button anywhere in the layout; a button
    /// that is not there is skipped.
    ge::Widget* bindButton(const std::string& name, ButtonAction action, bool largePress = false);
    ge::Element* find(const std::string& name) const;

    std::string m_layoutPath;
    ge::Shared<ge::LayoutRoot> m_layout;
    ForbidUI* m_forbid = nullptr;
    bool m_ready = false;
};
