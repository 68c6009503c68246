#pragma once
// The pack's colours: the five bubble colours (in colour-code order) and the night palette
// the screens and windows share.

#include <array>
#include <string>

#include "canvas.h"

namespace ag {

struct BubbleColour {
    const char* english;  // blue, green, red, yellow, violet
    const char* animFix;  // prefix of the sea-horse animations: blue, green, red, yellow, purple
    const char* pinyin;   // suffix of the falling sea-horse frames: lan, lv, hong, huang, zi
    const char* halo;     // suffix of the halo frames: blue, green, red, yellow, purple
    const char* line;     // prefix of the guide dots: Blue, Green, Red, Yellow, Purple
    Rgb base;
};

inline const std::array<BubbleColour, 5>& bubbleColours() {
    static const std::array<BubbleColour, 5> c{{
        {"blue", "blue", "lan", "blue", "Blue", rgb(38, 110, 245)},
        {"green", "green", "lv", "green", "Green", rgb(46, 196, 64)},
        {"red", "red", "hong", "red", "Red", rgb(232, 38, 48)},
        {"yellow", "yellow", "huang", "yellow", "Yellow", rgb(255, 204, 26)},
        {"violet", "purple", "zi", "purple", "Purple", rgb(150, 58, 232)},
    }};
    return c;
}

// Night palette.
constexpr Rgb kNightTop = rgb(22, 10, 48);
constexpr Rgb kNightMid = rgb(58, 24, 96);
constexpr Rgb kGold = rgb(255, 198, 64);
constexpr Rgb kDarkGold = rgb(168, 104, 20);
constexpr Rgb kInk = rgb(46, 22, 70);
constexpr Rgb kMint = rgb(120, 240, 200);

/// The gold text look used on buttons, banners and counters.
inline TextStyle goldText(double size) {
    TextStyle s;
    s.size = size;
    s.gradient = true;
    s.fill = rgb(255, 246, 170);
    s.fill2 = rgb(255, 170, 30);
    s.outline = rgb(92, 40, 10);
    s.outlineWidth = size * 0.09;
    s.shadow = size * 0.06;
    return s;
}

/// White text with a dark plum outline.
inline TextStyle whiteText(double size) {
    TextStyle s;
    s.size = size;
    s.fill = {1, 1, 1};
    s.outline = kInk;
    s.outlineWidth = size * 0.08;
    return s;
}

/// Dark text for parchment panels.
inline TextStyle inkText(double size) {
    TextStyle s;
    s.size = size;
    s.fill = kInk;
    s.bold = true;
    return s;
}

}  // namespace ag
