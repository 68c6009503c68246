/*
 * Forwards the code group tests to shared predicates and turns a count list indexed by colour code
 * into a BubbleNum, crediting red, yellow and blue to the magic school's stock through DataManager
 * when asked.
 */
#include "board/algorithm.h"

#include "progress/data_manager.h"

bool Algorithm::Check_is_item(int type) {
    return isItemCode(type);
}

bool Algorithm::Check_is_shoot_item(int type) {
    return isShootItemCode(type);
}

bool Algorithm::Check_is_big_ball(int type) {
    return isBigCode(type);
}

BubbleNum Algorithm::GetBubbleNum(const std::vector<int>& counts, bool addToStock) {
    auto at = [&](std::size_t code) { return code < counts.size() ? counts[code] : 0; };
    BubbleNum num;
    num.red = at(RED);
    num.yellow = at(YELLOW);
    num.blue = at(BLUE);
    num.green = at(GREEN);
    num.violet = at(VIOLET);
    if (addToStock) DataManager::getInstance()->creditSchoolBubbles(num.red, num.yellow, num.blue);
    return num;
}
