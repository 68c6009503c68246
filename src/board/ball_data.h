#pragma once
// Plain records of bubbles and levels, before they become scene objects.

#include <utility>
#include <vector>

#include "board/bubble_codes.h"

/// One bubble as read from a level file.
///
/// The fifth field is always 0 and nothing reads it. Copying takes the four real fields
/// and starts the fifth at 0; assignment and swap leave it where it is.
struct BallData {
    int type = NONE;
    int attach = ATTACH_NONE;
    int col = 0;
    int row = 0;
    int spare = 0;

    BallData() = default;
    BallData(int type_, int attach_, int col_, int row_)
        : type(type_), attach(attach_), col(col_), row(row_) {}
    BallData(const BallData& o) : type(o.type), attach(o.attach), col(o.col), row(o.row) {}
    BallData& operator=(const BallData& o) {
        type = o.type;
        attach = o.attach;
        col = o.col;
        row = o.row;
        return *this;
    }
    void swap(BallData& o) {
        std::swap(type, o.type);
        std::swap(attach, o.attach);
        std::swap(col, o.col);
        std::swap(row, o.row);
    }
};

inline void swap(BallData& a, BallData& b) {
    a.swap(b);
}

/// Orders records by row, top rows first. Strict; records of one row come out in no
/// defined order, and nothing may depend on it.
inline bool SortByM1(const BallData& a, const BallData& b) {
    return a.row < b.row;
}

/// One level: its bubbles and its nine numbers (the level record).
struct NormalData {
    int mode = 0;     ///< 0 classic, 1 save, 2 wheel, 3 hit
    int shots = 10;   ///< bubbles in the shooter queue at the start
    int colours = 1;  ///< colours in play, 1..5 once loaded
    int target = 6;   ///< goal count (1 in wheel mode)
    int star1 = 1000;
    int star2 = 2000;
    int star3 = 3000;
    int colOffset = 0;  ///< already subtracted from the bubbles' columns
    int rowOffset = 0;  ///< already subtracted from the rows; its parity shifts rows
    std::vector<BallData> balls;

    NormalData() = default;
    NormalData(int mode_, int shots_, int colours_, int target_, int star1_, int star2_, int star3_,
               int colOffset_, int rowOffset_, std::vector<BallData> balls_)
        : mode(mode_),
          shots(shots_),
          colours(colours_),
          target(target_),
          star1(star1_),
          star2(star2_),
          star3(star3_),
          colOffset(colOffset_),
          rowOffset(rowOffset_),
          balls(std::move(balls_)) {}

    void swap(NormalData& o) {
        std::swap(mode, o.mode);
        std::swap(shots, o.shots);
        std::swap(colours, o.colours);
        std::swap(target, o.target);
        std::swap(star1, o.star1);
        std::swap(star2, o.star2);
        std::swap(star3, o.star3);
        std::swap(colOffset, o.colOffset);
        std::swap(rowOffset, o.rowOffset);
        balls.swap(o.balls);
    }
};

inline void swap(NormalData& a, NormalData& b) {
    a.swap(b);
}

/// One entry of the level index: the level's id and its game mode.
struct LevelData {
    int id = 0;
    int mode = 0;
};

/// Bubbles caught in one level, in the order red, yellow, blue, green, violet.
struct BubbleNum {
    int red = 0;
    int yellow = 0;
    int blue = 0;
    int green = 0;
    int violet = 0;
};

/// Game modes (NormalData::mode, LevelData::mode).
enum GameMode : int {
    MODE_CLASSIC = 0,
    MODE_SAVE = 1,
    MODE_WHEEL = 2,
    MODE_HIT = 3,
};
