// A leaning attacker is drawn over its target.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/ani.h"
#include "app/scene.h"
#include "base/rnd.h"
#include "battle/loop/btl_state.h"
#include "battle/btl_test_util.h"
#include "battle_ui/battle_ui_bind.h"
#include "battle_ui/btl_ani.h"
#include "battle_ui/combat_feedback.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/btl_vp.h"
#include "battle_ui/map_show_kit.h"
#include "gui/log.h"
#include "maps/loc_gen.h"

namespace btl_ani_bind_test {

// Builds a 60 by 40 battle scene with three units, the first of them current, and centres the view
// between the first two; the lunge test draws it through a recording layer.
class BtlAniBind : public BattleSceneShowKit {
protected:
    void SetUp() override
    {
        BattleSceneShowKit::SetUp();
        btl_ts = 48;
        edge_vp_scroll = false;
        crt_srand(4949);
        battle_ui_bind();
        scene_make(60, 40);
        // The list is empty only for the first cell, so that unit gets 0 and the other two get 1.
        for (pt_t at : {pt_t{8, 8}, pt_t{10, 8}, pt_t{55, 35}})
            unit_add(units.empty() ? 0 : 1, at);
        btl_st().cur_u = units[0].get();
        scene_show();
        btl_vp_center(*s->vp, {9, 8});
    }
    void TearDown() override
    {
        ani_mgr().clear();
        BattleSceneShowKit::TearDown();
        btl_wait_ms = wait_;
    }

private:
    // Initialised at construction, before SetUp runs, so TearDown puts back the value from before
    // the test.
    int32_t wait_ = btl_wait_ms;
};

// Records the order the frame draws the units in.
class lunge_order_layer_t : public btl_draw_layer_t {
public:
    // Notes the unit, then passes the call on so the base layer still handles it.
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
    // With 48-pixel cells this shifts the first unit 24 pixels right, towards the second, two
    // cells away.
    a.draw_ofs = {btl_ts / 2, 0};
    // The list grows across draws; uncleared, it would hold four entries.
    rec.drawn.clear();
    s->draw();
    a.draw_ofs = {0, 0};
    btl_draw_layer_set(nullptr);
    ASSERT_EQ(rec.drawn.size(), 2u);
    EXPECT_EQ(rec.drawn.front(), &b);
    EXPECT_EQ(rec.drawn.back(), &a) << "the attacker leaning into the next cell is drawn last";
}

}  // namespace btl_ani_bind_test

