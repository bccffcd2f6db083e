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
#include "battle/btl_state.h"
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

class BtlUList : public BattleMapShowKit {
protected:
    void SetUp() override
    {
        BattleMapShowKit::SetUp();
        btl_st_reset();
        log_reset();
        crt_srand(4949);
        battle_ui_bind();
        btl_scene_hooks().u_list = btl_u_list_fill;
        bool made = false;
        s = btl_scene_get(&made);
        auto m = std::make_unique<loc_map_t>();
        loc_map_make(*m, 1, 30, 20, lgf_wide);
        btl_st().map = m.get();
        s->map = std::move(m);
        for (pt_t at : {pt_t{8, 8}, pt_t{10, 8}, pt_t{12, 9}, pt_t{6, 10}}) {
            units.push_back(make_unit({units.size() < 2 ? 0 : 1, at}));
            btl_st().units.push_back(units.back().get());
        }
        // Battle order is not the order the units were made in.
        std::swap(btl_st().units[0], btl_st().units[3]);
        btl_st().cur_u = btl_st().units[0];
        scene_push(s, made);
        wnd_tree().layout_desktop();
        s->set_map_size();
    }
    void TearDown() override
    {
        delete_scenes();
        btl_scene_drop();
        btl_st().map = nullptr;
        btl_st_reset();
        log_reset();
        BattleMapShowKit::TearDown();
        show_bf_us_bar = bar_;
    }
    std::vector<unit_t*> listed() const
    {
        std::vector<unit_t*> out;
        if (auto* b = dynamic_cast<u_bar_t*>(s->u_lst_wnd))
            for (li_t* it : b->items)
                out.push_back(u_item_unit(it));
        return out;
    }

    std::vector<std::unique_ptr<unit_t>> units;
    _btl_scene_t* s = nullptr;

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
    ASSERT_TRUE(btl_run_hooks().scene_clear_map);
    btl_run_hooks().scene_clear_map();
    EXPECT_TRUE(listed().empty()) << "no entry keeps a unit that is freed next";
    EXPECT_FALSE(s->u_lst_wnd->shown());
}

}  // namespace btl_u_list_test
