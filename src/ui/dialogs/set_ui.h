#pragma once
// SetUI: the settings button and its fold-out panel, on the map and in a level.
//
// "SetBtn" folds the panel out ("outAni") or in ("inAni"). While the panel is out the
// layout root covers the screen, dimmed, and takes touches, so a tap anywhere outside
// the panel's buttons folds it in. The panel holds the colour-blind, music and sound
// switches (bright while on; all stored) and an exit button: in a level it opens the
// pause window, on the map it goes straight back to the title screen. The colour-blind
// switch shows or hides the colour symbols at once (board/colour_symbols.h).
//
// In a level the panel does nothing until the level has been introduced: the level
// screen creates it not touchable and makes it touchable when play starts.

#include <functional>

#include "app/popup_window.h"

class SetUI : public PopupWindow {
  public:
    static constexpr const char* kLayout = "UI/SetUI.json";
    static constexpr const char* kName = "SetUI";
    /// Opacity of the cover while the panel is out.
    static constexpr int kCoverOpacity = 165;
    /// How far the cover reaches beyond the screen's bottom and top edges.
    static constexpr float kCoverMargin = 160;

    static SetUI* create();

    /// True makes the panel act; false makes every button do nothing.
    void setCannotouch(bool touchable) { m_touchable = touchable; }
    bool isTouchable() const { return m_touchable; }
    /// Set by the level screen that owns the panel.
    void setInGame(bool inGame) { m_inGame = inGame; }
    bool isInGame() const { return m_inGame; }
    bool isOpen() const { return m_open; }

    /// Folds the panel out, or in when it is out.
    void open();
    /// Folds the panel in when it is out.
    void close();

    void onTouchOpen(ge::Widget* sender, ge::TouchPhase phase);
    void onTouchClose(ge::Widget* sender, ge::TouchPhase phase);
    void onTouchMusicBtn(ge::Widget* sender, ge::TouchPhase phase);
    void onTouchSoundBtn(ge::Widget* sender, ge::TouchPhase phase);
    void onTouchColourBtn(ge::Widget* sender, ge::TouchPhase phase);
    void onTouchExitBtn(ge::Widget* sender, ge::TouchPhase phase);

    void onExit() override;
    /// The back key folds an open panel in; a folded panel lets the key pass.
    bool onBackKey() override;

  private:
    void build();
    void stopAnimations();
    /// A switch button: pressed and released as the others; its release flips what
    /// `isOn` reads through `turn` and shows the new state.
    void toggleSwitch(ge::Widget* sender, ge::TouchPhase phase, const std::function<bool()>& isOn,
                      const std::function<void(bool)>& turn);

    bool m_touchable = true;
    bool m_open = false;
    bool m_inGame = false;
    ge::Widget* m_musicBtn = nullptr;
    ge::Widget* m_soundBtn = nullptr;
    ge::Widget* m_colourBtn = nullptr;
};
