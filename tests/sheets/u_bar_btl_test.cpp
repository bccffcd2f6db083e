// The battle scene's unit list: made on the first rebuild, one portrait per unit in battle order,
// at the top right of the screen beside the side panel; re-used by later rebuilds, hidden when the scene leaves and by
// the scene's switch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scene.h"
#include "battle/loop/btl_state.h"
#include "battle/btl_test_util.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/main_ui.h"
#include "gui/wnd_kit.h"
#include "sheets/pcs_sel_dlg.h"
#include "sheets/u_bar.h"
#include "support/hook_census_gen.h"

namespace u_bar_btl_test {

class UBarBtl : public WndKit {
protected:
    void SetUp() override
    {
        WndKit::SetUp();
        main_ui_reset();
        btl_wait_ms = 0;
        show_bf_us_bar = 1;
        u_bar_bind();
        for (int32_t i = 0; i < 3; ++i) scope.add({i == 1 ? 1 : 0, {2 + i, 3}});
        add_scene();
        bool made = false;
        s = btl_scene_get(&made);
        s->map = std::make_unique<text_map_t>(std::vector<std::string>(20, std::string(20, '.')));
        scene_push(s, made);
    }
    void TearDown() override
    {
        delete_scenes();
        btl_scene_drop();
        WndKit::TearDown();
        main_ui_reset();
        btl_wait_ms = wait_;
        show_bf_us_bar = bar_;
    }
    u_bar_t* bar() const { return dynamic_cast<u_bar_t*>(s->u_lst_wnd.get()); }

    hook_state_guard_t hooks;
    btl_scope_t scope{std::vector<std::string>(20, std::string(20, '.'))};
    _btl_scene_t* s = nullptr;

private:
    int32_t wait_ = btl_wait_ms, bar_ = show_bf_us_bar;
};

TEST_F(UBarBtl, OnePortraitPerUnitInBattleOrderAtTheTopRight)
{
    ASSERT_NE(bar(), nullptr) << "the scene's entry made the list";
    u_bar_t* b = bar();
    ASSERT_EQ(b->items.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(u_item_unit(b->items[i]), btl_st().units[i]) << i;
    EXPECT_TRUE(b->shown());
    EXPECT_EQ(b->y, 2);
    ASSERT_TRUE(main_ui_built() && main_ui().side != nullptr && main_ui().side->shown());
    EXPECT_EQ(b->x + b->w, main_ui().side->x - 2) << "2 pixels left of the side panel";
    EXPECT_EQ(b->w, 3 * b->item_w);
    // A unit leaves: the same window shows the rest.
    btl_st().units.erase(btl_st().units.begin());
    s->rebuild_units();
    EXPECT_EQ(bar(), b);
    ASSERT_EQ(b->items.size(), 2u);
    EXPECT_EQ(u_item_unit(b->items[0]), btl_st().units[0]);
    // Without the side panel it keeps 2 pixels from the screen's edge.
    main_ui().side->show(false);
    s->rebuild_units();
    EXPECT_EQ(b->x + b->w, ui_desktop_wnd().w - 2);
    // The switch hides it; the scene leaving empties and hides it.
    show_bf_us_bar = 0;
    s->rebuild_units();
    EXPECT_FALSE(b->shown());
    show_bf_us_bar = 1;
    s->rebuild_units();
    EXPECT_TRUE(b->shown());
    pop_scene();
    EXPECT_FALSE(b->shown());
}

}  // namespace u_bar_btl_test
