// GameUI::init_Bubble: the level's bubbles on the board, the ceiling row and the shooter
// queue.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "board/bubble.h"
#include "engine/app/app.h"
#include "game/game_ui.h"
#include "progress/data_manager.h"

namespace {
/// Background pictures "UI/GameUI/gameBg(0..2).jpg".
constexpr int kBackgrounds = 3;
}  // namespace

int GameUI::backgroundIndex(long draw) {
    // The scale factor is a hair above 2^-31, so the topmost draws would reach 3; they
    // stay on the last picture.
    int index = static_cast<int>(static_cast<double>(draw) * 4.656613e-10 * kBackgrounds);
    return std::clamp(index, 0, kBackgrounds - 1);
}

void GameUI::init_Bubble() {
    float w = m_width;
    float h = m_height;
    float d = w / 11.0f;

    char name[40];
    std::snprintf(name, sizeof name, "UI/GameUI/gameBg(%d).jpg", backgroundIndex(lrand48()));
    ge::Picture* bg = ge::Picture::fromName(name);
    bg->setName("gameBg");
    bg->setPosition(w * 0.5f, h * 0.5f);
    float widthFactor = w / ge::App::get().designSize().w;
    if (widthFactor > 1) bg->setScale(widthFactor);
    addChild(bg, -1);

    bool wheel = m_levelData.mode == MODE_WHEEL;
    m_bubble_layer = ge::Picture::create();
    m_bubble_layer->setName("m_bubble_parent");
    float x = w / 22.0f;
    float y = 0.90625f * h - 3.0f * w / 44.0f;
    if (wheel) {
        bool shifted = DataManager::getInstance()->getbubbleposPY() == 1;
        x += shifted ? static_cast<float>(m_levelData.colOffset) * d
                     : (static_cast<float>(m_levelData.colOffset) + 0.5f) * d;
        // In float: the file's rowOffset may be anywhere in the int range.
        y -= (static_cast<float>(m_levelData.rowOffset) - 2.0f) * d;
    }
    m_bubble_layer->setPosition(x, y);
    addChild(m_bubble_layer, 2);

    if (!wheel) {
        for (int col = -1; col <= 11; ++col) {
            ge::Shared<Bubble> roof = Bubble::create(BallData(ROOF, ATTACH_NONE, col, -1));
            m_bubble_layer->addChild(roof);
            m_bubble_map[{col, -1}] = roof;
            m_all_vt.push_back(roof);
            m_top_vt.push_back(roof);
        }
    }

    std::vector<BallData> balls = m_levelData.balls;
    std::sort(balls.begin(), balls.end(), SortByM1);
    for (const BallData& data : balls) {
        if (data.row >= 0 || wheel) placeBoardBubble(data);
    }

    buildShooterQueue();
}

bool GameUI::placeBoardBubble(BallData data) {
    Cell cell{data.col, data.row};
    // A second bubble for a taken cell is never built: it would sit on the layer with no
    // board entry, and could still act as an anchor, a monster or a gear.
    if (m_bubble_map.count(cell) != 0) return false;
    if (m_levelData.mode == MODE_HIT && data.type == ANIMAL) data.type = BOSS;

    ge::Shared<Bubble> bubble = Bubble::create(data);
    m_bubble_layer->addChild(bubble);
    m_bubble_map[cell] = bubble;
    switch (bubble->m_type) {
        case HUB:
            m_all_vt.push_back(bubble);
            m_top_vt.push_back(bubble);
            break;
        case BOSS:
            m_top_vt.push_back(bubble);
            break;
        case THREE_EYE:
            m_threeEye_vt.push_back(bubble);
            if (m_levelData.mode == MODE_WHEEL) bubble->m_active = true;
            break;
        case GEAR:
            m_gear_vt.push_back(bubble);
            break;
        default:
            break;
    }
    return true;
}

void GameUI::buildShooterQueue() {
    int colours = std::max(1, m_levelData.colours);
    int previous = -1;
    for (int i = 0; i < m_levelData.shots; ++i) {
        int colour = static_cast<int>(lrand48() % colours);
        if (colour == previous) colour = static_cast<int>(lrand48() % colours);
        previous = colour;
        ge::Shared<Bubble> bubble = Bubble::create(BallData(colour, ATTACH_NONE, 0, 0));
        if (m_levelData.mode == MODE_WHEEL) bubble->m_wheel_flight = true;
        m_shoot_vt.push_back(bubble);
    }
}
