// The goods a player stores and carries through the real save and a load in a new process: the
// warehouse is there again (the bank's reset on the load once emptied it after "main.txt" filled
// it), and each stack keeps the price it was bought at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/bank.h"
#include "program/slot_in_child.h"
#include "units/party/u_pty.h"

namespace warehouse_load_program_test {

// The stacks of a list as "id x count at price" lines, empty entries left out.
std::string stacks(const char* what, const std::vector<itm2_t>& v)
{
    std::string out;
    for (const itm2_t& it : v)
        if (it.id != 0)
            out += std::string(what) + " " + std::to_string(it.id) + " x" + std::to_string(it.count()) + " at " +
                   std::to_string(it.price) + "\n";
    return out;
}

// The warehouse and the party's goods.
std::string goods_now() { return stacks("warehouse", bank().warehouse) + stacks("goods", plyr_pty().goods); }

TEST(WarehouseLoad, StoredGoodsAndTheirPricesSurviveALoadInANewProcess)
{
    std::string before;
    temp_program_dir_t out;
    const int32_t game = slot_of_new_game(out.path() / "saves", [&] {
        // Goods bought cheaply, stored and carried (goods templates 179 and up).
        itm2_t wheat(179, 12), rice(181, 4), other(183, 2);
        wheat.price = 250;
        rice.price = 90;
        other.price = 0;  // never bought: no price to keep
        bank().warehouse = {wheat, itm2_t{}, other};
        plyr_pty().goods = {rice};
        before = goods_now();
    });
    ASSERT_NE(game, 0);
    ASSERT_EQ(before, "warehouse 179 x12 at 250\nwarehouse 183 x2 at 0\ngoods 181 x4 at 90\n");
    EXPECT_EQ(slot_in_child("WarehouseLoad.GoodsOfALoadedSlot", out.path() / "saves", game, out.path()), before);
}

// The new process of the test above: loads the slot it is given and writes its goods.
TEST(WarehouseLoad, GoodsOfALoadedSlot)
{
    EXPECT_TRUE(slot_child_load(wk_generated, goods_now));
}

}  // namespace warehouse_load_program_test
