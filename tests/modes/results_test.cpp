// Every mode starts unwon and is lost when its shots run out before its goal is met.

#include "modes_fixture.h"

namespace {

class ModeResultTest : public ModeLevelTest {};

TEST_F(ModeResultTest, EachModeStartsUnwonAndIsLostWhenItsShotsRunOut) {
    std::string boss, rescue, wheel;
    for (Cell c : std::vector<Cell>{{2, 3}, {2, 2}, {3, 2}, {1, 3}, {3, 3}, {2, 4}, {3, 4}})
        boss += line(ANIMAL, c.first, c.second);
    rescue = line(GREEN, 2, 0) + line(ANIMAL, 2, 1);
    wheel = line(HUB, 5, 8) + line(BLUE, 6, 8) + line(BLUE, 4, 8);
    struct Case {
        const char* what;
        std::string header;
        std::string board;
        float x;  // where the one shot goes up (bubble layer; the wheel's is turned)
    } cases[] = {
        {"rescue", "1,1,3,1,1000,2000,3000,0,0", rescue, 9 * 65.4545f},
        {"boss", "3,1,3,1,1000,2000,3000,0,0", boss, 9 * 65.4545f},
        {"wheel", "2,1,3,1,1000,2000,3000,5,8", wheel, -250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.header, c.board);
        EXPECT_FALSE(ui->m_target_done) << "not won before a shot";
        EXPECT_EQ(ui->m_target_now, 0);
        ASSERT_EQ(ui->m_shoot_vt.size(), 1u);
        fireUp(RED, c.x);
        h.seconds(2);
        EXPECT_TRUE(ui->m_shoot_vt.empty());
        EXPECT_FALSE(ui->m_target_done);
        EXPECT_FALSE(ui->m_playing) << "the shots ran out: the revive offer is open";
    }
}

}  // namespace
