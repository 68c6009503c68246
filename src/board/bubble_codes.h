#pragma once
// Bubble type codes, attachment codes and the facts each code stands for.
//
// Every bubble carries one integer type code. 0..4 are the plain colours; everything
// else is special. A few codes (56, 60, 64) only occur in level files: they become a
// random colour with an attachment (60 and 64 when the level is loaded, 56 when its bubble
// is made). Codes that are not in the table are legal
// ("unknown"): they get the default picture, stay visible and match only themselves.

#include <array>
#include <cstdint>

// ---------------------------------------------------------------------------------------
// Type codes
// ---------------------------------------------------------------------------------------

enum BubbleType : int {
    BLUE = 0,
    GREEN = 1,
    RED = 2,
    YELLOW = 3,
    VIOLET = 4,
    LAVA = 5,
    RAINBOW = 6,
    FIREBALL = 7,
    MAGIC = 8,
    ROOF = 49,  ///< ceiling anchor, row -1
    BOSS = 50,  ///< boss cell (hit mode); written as 53 in level files
    HUB = 51,   ///< anchor placed by the level (wheel centre)
    LIGHTNING = 52,
    ANIMAL = 53,  ///< trapped animal (rescue mode)
    BLACK_HOLE = 54,
    BLACK = 55,
    CLOUD = 56,  ///< level file only: random colour under a cloud
    THREE_EYE = 57,
    BOMB = 58,
    RANDOM_BAT = 60,  ///< level file only: random colour carried by a bat
    ADD_THREE = 61,
    ZOMBIE = 62,
    GEAR = 63,
    RANDOM_SHIFTER = 64,  ///< level file only: random colour with a sea-horse
    NONE = 100,           ///< default-constructed record; never placed
};

/// Number of plain colours; colour codes are 0 .. kColourCount - 1.
inline constexpr int kColourCount = 5;

// ---------------------------------------------------------------------------------------
// Attachment codes (BallData::attach, Bubble::m_attach)
// ---------------------------------------------------------------------------------------

enum BubbleAttach : int {
    ATTACH_NONE = 0,
    ATTACH_CLOUD = 1,     ///< child "yun"
    ATTACH_BAT = 2,       ///< child "Dragon"
    ATTACH_SEAHORSE = 4,  ///< colour-shifting sea-horse
};

// ---------------------------------------------------------------------------------------
// Code groups used by the rules
// ---------------------------------------------------------------------------------------

/// A plain colour (0..4).
constexpr bool isColourCode(int code) {
    return code >= 0 && code < kColourCount;
}

/// Item codes: a row clear drops them instead of popping them.
constexpr bool isItemCode(int code) {
    switch (code) {
        case LAVA:
        case RAINBOW:
        case FIREBALL:
        case ROOF:
        case BOSS:
        case HUB:
        case LIGHTNING:
        case ANIMAL:
        case BOMB:
        case ADD_THREE:
            return true;
        default:
            return false;
    }
}

/// The three booster shots (rainbow, fire ball, magic).
constexpr bool isShootItemCode(int code) {
    return code == RAINBOW || code == FIREBALL || code == MAGIC;
}

/// Big codes: a gear never moves them.
constexpr bool isBigCode(int code) {
    return code == ROOF || code == BOSS || code == HUB || code == ANIMAL || code == GEAR;
}

/// Anchors: never dropped by the hang search.
constexpr bool isAnchorCode(int code) {
    return code == ROOF || code == BOSS || code == HUB;
}

/// Targets the fire-rain booster and the butterfly elf may pick.
constexpr bool isFireRainTargetCode(int code) {
    return isColourCode(code) || code == BLACK_HOLE || code == CLOUD || code == THREE_EYE;
}

// ---------------------------------------------------------------------------------------
// Pictures and animations per code
// ---------------------------------------------------------------------------------------

/// The sprite-sheet frame of every code without its own entry, and of the anchors.
inline constexpr const char* kDefaultBubblePicture = "02_bubbleBrightness.png";

struct BubbleTypeInfo {
    int code;
    const char* name;
    /// Picture file (colours) or sheet frame; null for the level-file-only codes.
    const char* picture;
    /// Second picture drawn over the first, or null.
    const char* overlay;
    /// Armature file and armature name of the extra animation, or null.
    const char* armatureFile;
    const char* armature;
    /// Name of the child that holds the extra animation, or null.
    const char* childName;
    /// Death animation (armature file, armature), or null.
    const char* deathArmatureFile;
    const char* deathArmature;
    /// Drawn, then hidden at once (the anchors and the animal cell).
    bool invisible;
};

// clang-format off
inline constexpr std::array<BubbleTypeInfo, 25> kBubbleTypes{{
    {BLUE, "BLUE", "UI/Bubbles/win_blue.png", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {GREEN, "GREEN", "UI/Bubbles/win_green.png", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {RED, "RED", "UI/Bubbles/win_red.png", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {YELLOW, "YELLOW", "UI/Bubbles/win_yellow.png", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {VIOLET, "VIOLET", "UI/Bubbles/win_violet.png", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {LAVA, "LAVA", "14_lavaBubbleDown.png", nullptr, "Ani2018/Ball_HBQ/Ball_HBQ.ExportJson", "Ball_HBQ", nullptr, nullptr, nullptr, false},
    {RAINBOW, "RAINBOW", "08_rainbowBubble.png", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {FIREBALL, "FIREBALL", kDefaultBubblePicture, nullptr, "Ani2018/HYQ_DJ_Effect/HYQ_DJ_Effect.ExportJson", "HYQ_DJ_Effect", "FireBall", nullptr, nullptr, false},
    {MAGIC, "MAGIC", "Magic_ball.png", nullptr, "Ani2018/MFQ_Effect/MFQ_Effect.ExportJson", "MFQ_Effect", "MFQ_FX_Effect", nullptr, nullptr, false},
    {ROOF, "ROOF", kDefaultBubblePicture, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {BOSS, "BOSS", kDefaultBubblePicture, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {HUB, "HUB", kDefaultBubblePicture, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {LIGHTNING, "LIGHTNING", "Balllighting.png", nullptr, "Ani2018/shandianqiu_daiji/shandianqiu_daiji.ExportJson", "shandianqiu_daiji", nullptr, nullptr, nullptr, false},
    {ANIMAL, "ANIMAL", kDefaultBubblePicture, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {BLACK_HOLE, "BLACK_HOLE", "blackHole01.png", nullptr, "Ani2018/heidong/heidong.ExportJson", "heidong", nullptr, nullptr, nullptr, false},
    {BLACK, "BLACK", "00_blackBubble.png", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {CLOUD, "CLOUD", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {THREE_EYE, "THREE_EYE", "Balllighting.png", nullptr, "Ani2018/sanyanguai/sanyanguai.ExportJson", "sanyanguai", nullptr, nullptr, nullptr, false},
    {BOMB, "BOMB", "09_bubble_bomb_down.png", nullptr, nullptr, nullptr, nullptr, "TYH_SJ_Effect", "TY_SJ_Effect", false},
    {RANDOM_BAT, "RANDOM_BAT", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {ADD_THREE, "ADD_THREE", "11_extraBubbleFall.png", "11_extraBubbleFall_addthree.png", "Ani2018/BuChongQiu_DaiJi_Effect/BuChongQiu_DaiJi_Effect.ExportJson", "BuChongQiu_DaiJi_Effect", nullptr, nullptr, nullptr, false},
    {ZOMBIE, "ZOMBIE", "Balllighting.png", nullptr, "Ani2018/binduqiu/binduqiu.ExportJson", "binduqiu", nullptr, nullptr, nullptr, false},
    {GEAR, "GEAR", "Balllighting.png", nullptr, "Ani2018/chilun/chilun.ExportJson", "chilun", nullptr, nullptr, nullptr, false},
    {RANDOM_SHIFTER, "RANDOM_SHIFTER", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {NONE, "NONE", kDefaultBubblePicture, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false},
}};
// clang-format on

/// The table entry of `code`, or null for an unknown code.
constexpr const BubbleTypeInfo* findBubbleType(int code) {
    for (const BubbleTypeInfo& info : kBubbleTypes)
        if (info.code == code) return &info;
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Colour identity of the colour codes
// ---------------------------------------------------------------------------------------

struct ColourRgb {
    std::uint8_t r, g, b;
};

/// Node tint per colour code (blue, green, red, yellow, violet).
inline constexpr std::array<ColourRgb, kColourCount> kColourTints{
    {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 0}, {128, 0, 255}}};

/// Particle start colour per colour code (0..255 scale, alpha 0).
inline constexpr std::array<ColourRgb, kColourCount> kColourParticleStarts{
    {{0, 40, 220}, {0, 255, 0}, {255, 0, 0}, {255, 124, 0}, {255, 0, 255}}};
