// The battle scene's unit list: a unit bar with the units in battle order, placed at the top of
// the map with its right edge 2 pixels left of the right panel (of the screen's edge without the
// panel), hidden when the battle scene leaves, emptied when the battle ends, made again when its
// window is gone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/scene.h"
#include "app/screen.h"
#include "base/rnd.h"
#include "battle/loop/btl_state.h"
#include "battle/btl_test_util.h"
#include "battle_ui/battle_ui_bind.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_runner.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/main_ui.h"
#include "battle_ui/map_show_kit.h"
#include "gui/log.h"
#include "maps/loc_gen.h"
#include "sheets/pcs_sel_dlg.h"
#include "sheets/u_bar.h"

namespace btl_u_list_test {

class BtlUList : public BattleSceneShowKit {
protected:
    void SetUp() override
    {
        BattleSceneShowKit::SetUp();
        crt_srand(4949);
        battle_ui_bind();
        btl_scene_hooks().u_list = btl_u_list_fill;
        scene_make(30, 20);
        for (pt_t at : {pt_t{8, 8}, pt_t{10, 8}, pt_t{12, 9}, pt_t{6, 10}})
            unit_add(units.size() < 2 ? 0 : 1, at);
        // Battle order is not the order the units were made in.
        std::swap(btl_st().units[0], btl_st().units[3]);
        btl_st().cur_u = btl_st().units[0];
        scene_show();
    }
    void TearDown() override
    {
        BattleSceneShowKit::TearDown();
        show_bf_us_bar = bar_;
    }
    std::vector<unit_t*> listed() const
    {
        std::vector<unit_t*> out;
        if (auto* b = dynamic_cast<u_bar_t*>(s->u_lst_wnd.get()))
            for (li_t* it : b->items)
                out.push_back(u_item_unit(it));
        return out;
    }

private:
    int32_t bar_ = show_bf_us_bar;
};

TEST_F(BtlUList, AListWhoseWindowIsGoneIsMadeAgain)
{
    s->rebuild_units();
    ASSERT_NE(s->u_lst_wnd, nullptr);
    ui_destroy_wnd(s->u_lst_wnd);
    EXPECT_FALSE(ui_wnd_registered(s->u_lst_wnd));
    s->rebuild_units();
    ASSERT_NE(s->u_lst_wnd, nullptr);
    EXPECT_TRUE(ui_wnd_registered(s->u_lst_wnd));
    EXPECT_EQ(listed(), btl_st().units);
}

TEST_F(BtlUList, TheEndOfABattleLetsGoOfItsUnits)
{
    s->rebuild_units();
    ASSERT_EQ(listed().size(), 4u);
    // The runner's clean-up empties the battle, then clears the scene's map; the units go after.
    btl_st().units.clear();
    btl_st().map = nullptr;
    btl_scene_clear_map();
    EXPECT_TRUE(listed().empty()) << "no entry keeps a unit that is freed next";
    EXPECT_FALSE(s->u_lst_wnd->shown());
}

}  // namespace btl_u_list_test
