#pragma once
// GameWinUI: the win screen.
//
// Built once the level's closing cut-scene ends. It records the result at once (best
// score and stars only when higher, the next level unlocked only from the highest
// unlocked one, the heart given back), pays 100 gold for a first win, shows the stars one
// by one, counts the score and then the gold up, and after three seconds offers "Next"
// (or, on a first win with a double-gold video available, the video). Both ways lead to
// the level map through the curtain.
//
// Timeline from the build: stars at 0.9 s, 1.4 s and 1.9 s; counting from 1.5 s, one step
// every 0.05 s; ready (buttons, music 3) at 3 s.

#include <array>

#include "app/popup_window.h"
#include "board/ball_data.h"
#include "engine/core/geometry.h"

class GameWinUI : public PopupWindow {
public:
    static constexpr const char* kLayout = "UI/WinUI.json";
    static constexpr const char* kDecorLayout = "GameWinUI_1.json";
    static constexpr float kReadyDelay = 3.0f;
    static constexpr float kCountDelay = 1.5f;
    static constexpr float kTickInterval = 0.05f;
    static constexpr float kFirstStar = 0.9f;
    static constexpr float kNextStar = 0.5f;
    static constexpr float kNextAfterVideo = 1.5f;
    /// Gold for winning the highest unlocked level, and the video's extra.
    static constexpr int kFirstWinGold = 100;
    static constexpr int kGoldStep = 10;
    /// Height the offered button is placed at.
    static constexpr float kButtonY = 270.0f;
    static constexpr int kVideoPlacement = 8;
    static constexpr int kLastLevel = 300;

    static GameWinUI* createWin(int score, int stars, BubbleNum counts);

    /// One counting step (every 0.05 s) and the button state.
    void updateScore(float dt);
    /// Allows the counting (once, 1.5 s after the build).
    void updateState(float dt);
    void onTouchNextBtn();
    void onTouchExitBtn();
    void onTouchVideoBtn();
    /// The "Next" way out: the map opens the next level's start dialog.
    void gotoNext();
    /// Not ready; `gotoNext` after `seconds`.
    void gotoNextDelay(float seconds);
    /// Shows the next star picture under `node` with its sparkle.
    void Flower(ge::Element* node);
    /// Shakes `node` sideways (5 moves of 0.05 s).
    static void shake(ge::Element* node);

    void onEnter() override;
    void onExit() override;
    /// Readiness comes from the 3 s timer, not from the end of "outAni".
    void onOutCallback() override {}
    void onIn() override;

    int score() const { return m_score; }
    int shownScore() const { return m_showScore; }
    int scoreStep() const { return m_scoreStep; }
    int stars() const { return m_stars; }
    int goldReward() const { return m_gold; }
    int shownGold() const { return m_showGold; }
    bool isReplay() const { return m_replay; }
    bool isCounting() const { return m_counting; }
    int videoState() const { return m_videoState; }
    int starsShown() const { return m_starCount; }
    const BubbleNum& counts() const { return m_counts; }

private:
    void build(int score, int stars, BubbleNum counts);
    void recordProgress(int level);
    void showScore();
    void showGold(int gold);

    int m_level = 0;
    int m_score = 0;
    int m_showScore = 0;
    int m_scoreStep = 1;
    int m_stars = 0;
    int m_gold = 0;
    int m_showGold = 0;
    bool m_replay = false;
    bool m_goldCounting = false;
    bool m_counting = false;
    int m_videoState = -1;
    bool m_videoPending = false;
    bool m_leaving = false;
    bool m_showWinHeld = false;
    BubbleNum m_counts;
    std::array<ge::Pt2, 3> m_starPos{};
    int m_starCount = 0;

    ge::Element* m_infoPanel = nullptr;
    ge::Element* m_exitBtn = nullptr;
    ge::Element* m_nextBtn = nullptr;
    ge::Element* m_videoBtn = nullptr;
    ge::Element* m_videoTip = nullptr;
    ge::Element* m_loadingBar = nullptr;
    ge::Element* m_scoreLabel = nullptr;
    ge::Element* m_goldLabel = nullptr;
};
