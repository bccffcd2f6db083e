// A leaning attacker is drawn over its target.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/ani.h"
#include "app/scene.h"
#include "base/rnd.h"
#include "battle/btl_state.h"
#include "battle/btl_test_util.h"
#include "battle_ui/battle_ui_bind.h"
#include "battle_ui/btl_ani.h"
#include "battle_ui/btl_fb.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/btl_vp.h"
#include "battle_ui/map_show_kit.h"
#include "gui/log.h"
#include "maps/loc_gen.h"

namespace btl_ani_bind_test {

class BtlAniBind : public BattleMapShowKit {
protected:
    void SetUp() override
    {
        BattleMapShowKit::SetUp();
        btl_st_reset();
        log_reset();
        btl_ts = 48;
        edge_vp_scroll = false;
        crt_srand(4949);
        battle_ui_bind();
        bool made = false;
        s = btl_scene_get(&made);
        auto m = std::make_unique<loc_map_t>();
        loc_map_make(*m, 1, 60, 40, lgf_wide);
        btl_st().map = m.get();
        s->map = std::move(m);
        for (pt_t at : {pt_t{8, 8}, pt_t{10, 8}, pt_t{55, 35}}) {
            units.push_back(make_unit({units.empty() ? 0 : 1, at}));
            btl_st().units.push_back(units.back().get());
        }
        btl_st().cur_u = units[0].get();
        scene_push(s, made);
        wnd_tree().layout_desktop();
        s->set_map_size();
        btl_vp_center(*s->vp, {9, 8});
    }
    void TearDown() override
    {
        ani_mgr().clear();
        delete_scenes();
        btl_scene_drop();
        btl_st().map = nullptr;
        btl_st_reset();
        log_reset();
        BattleMapShowKit::TearDown();
        btl_wait_ms = wait_;
    }

    std::vector<std::unique_ptr<unit_t>> units;
    _btl_scene_t* s = nullptr;

private:
    int32_t wait_ = btl_wait_ms;
};

// Records the order the frame draws the units in.
class lunge_order_layer_t : public btl_draw_layer_t {
public:
    void unit(const unit_t& u, const rect_t& r, uint32_t tint) override
    {
        drawn.push_back(&u);
        btl_draw_layer_t::unit(u, r, tint);
    }
    std::vector<const unit_t*> drawn;
};

TEST_F(BtlAniBind, ALeaningAttackerIsDrawnOverItsTarget)
{
    unit_t& a = *units[0];
    unit_t& b = *units[1];
    btl_st().cur_u = &a;
    lunge_order_layer_t rec;
    btl_draw_layer_set(&rec);
    s->draw();
    ASSERT_EQ(rec.drawn.size(), 2u) << "the third unit is out of view";
    EXPECT_EQ(rec.drawn.front(), &a) << "battle order while nobody leans";
    a.draw_ofs = {btl_ts / 2, 0};
    rec.drawn.clear();
    s->draw();
    a.draw_ofs = {0, 0};
    btl_draw_layer_set(nullptr);
    ASSERT_EQ(rec.drawn.size(), 2u);
    EXPECT_EQ(rec.drawn.front(), &b);
    EXPECT_EQ(rec.drawn.back(), &a) << "the attacker leaning into the next cell is drawn last";
}

}  // namespace btl_ani_bind_test

