#pragma once
// GameOverUI: the lose screen. Records the loss, shows the bubbles caught per colour and
// goes back to the level map through the curtain, either to replay the level ("AgainBtn":
// the map reopens its start dialog) or just to the map ("ExitBtn").

#include "app/popup_window.h"
#include "board/ball_data.h"

namespace result_screen {
/// Fills "BubblePanel" -> "BubbleNum_0" .. "BubbleNum_4" -> "Num" in the order blue,
/// green, red, violet, yellow.
void showCaughtBubbles(ge::Element* layout, const BubbleNum& counts);
/// Closes the curtain over the screen `window` is on, towards the level map.
void leaveToMap(ge::Element* window);
/// The scene id of the level map.
constexpr int kMapScene = 4;
/// Background music of the result screens.
constexpr int kLoseMusic = 1;
constexpr int kResultMusic = 3;
}  // namespace result_screen

class GameOverUI : public PopupWindow {
public:
    static constexpr const char* kLayout = "UI/FailUI.json";
    /// Seconds after which the lose music gives way to the result music.
    static constexpr float kMusicDelay = 8.0f;

    static GameOverUI* createOver(BubbleNum counts);

    void onTouchAgainBtn(ge::Widget* button);
    void onTouchExitBtn();

    void onEnter() override;
    void onExit() override;
    void onIn() override;

    const BubbleNum& counts() const { return m_counts; }

private:
    void build(BubbleNum counts);

    BubbleNum m_counts;
    bool m_showWinHeld = false;
    bool m_leaving = false;
};
