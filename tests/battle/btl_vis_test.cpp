// Tests of the battle's light and vision tied to the battle state: the light follows the units of
// the turn order and the battlefield objects, the player's sighting is kept on the units, the
// senses of a unit, and the light panel's tooltip.
#include "btl_area_fixture.h"

#include "app/scene.h"
#include "base/snippet.h"

namespace {

// A night corridor of 12 cells, the light house rules in their default state.
class BtlVis : public BtlAreaTest {
protected:
    std::vector<std::string> rows() const override { return {"............"}; }
    void SetUp() override
    {
        BtlAreaTest::SetUp();
        saved_ = {hr_team_lit, hr_lit_rng, hr_low_light_vision};
        hr_team_lit = hr_lit_rng = hr_low_light_vision = 1;
        act_t& lamp = static_cast<act_t&>(*pwr_new(fid::pwr_obj_523, true));
        lamp.func = 80;
        lamp.v = 1;
        lamp.flags2 = 0x8;
        lamp.n = u"Lamp";
    }
    void TearDown() override
    {
        hr_team_lit = saved_[0];
        hr_lit_rng = saved_[1];
        hr_low_light_vision = saved_[2];
        BtlAreaTest::TearDown();
    }
    // Seen row: for each cell, '1' when the side sees it now, 'e' explored only, '.' neither.
    static std::string seen_row(int32_t side)
    {
        std::string s;
        for (int32_t x = 0; x < 12; ++x)
            s += btl_seen_by_side({x, 0}, side) ? '1' : btl_explored_by_side({x, 0}, side) ? 'e' : '.';
        return s;
    }
    std::array<int32_t, 3> saved_{};
};

// The carried light moves with its unit; the side's explored cells stay; the enemy the player's
// side saw keeps its flag.
TEST_F(BtlVis, LightFollowsTheUnitsOfTheTurnOrder)
{
    unit_t& me = unit("Me", {0, 0}, 0);
    unit_t& foe = unit("Fo", {10, 0}, 1);
    me.drv[drv_lit_r] = 2;
    foe.btl.bflags = 0;
    btl_light_start(lit_dark);
    // Bright 0..2, dim 3 (1.5 times the radius); no faint ring with low-light vision for all.
    EXPECT_EQ(seen_row(0), "1111........");
    EXPECT_EQ(seen_row(1), "..........1.");
    EXPECT_EQ(foe.btl.bflags & 1u, 0u);
    me.pos = {7, 0};
    btl_u_light_refresh(me);
    EXPECT_EQ(seen_row(0), "eeee1111111.");
    EXPECT_EQ(foe.btl.bflags & 1u, 1u);
    EXPECT_TRUE(btl_u_sees(me, {10, 0}));
    EXPECT_FALSE(btl_u_sees(foe, {7, 0}));  // each side sees by its own carried lights
    me.pos = {0, 0};
    btl_u_light_refresh(me);
    EXPECT_EQ(foe.btl.bflags & 1u, 1u);  // never cleared in a battle
    // A unit that leaves the turn order sees nothing any more.
    btl_st().units.pop_back();
    btl_light_update();
    EXPECT_EQ(seen_row(1), "..........e.");
    EXPECT_FALSE(btl_u_sees(foe, {10, 0}));
}

// A lamp object lights its cells for every side; switched off it sheds nothing; a carried lamp
// condition lights the carrier's cell wherever it goes.
TEST_F(BtlVis, ObjectsAndCarriedLightsAreSources)
{
    unit("Me", {0, 0}, 0);
    unit_t& foe = unit("Fo", {10, 0}, 1);
    btl_light_start(lit_dark);
    EXPECT_EQ(seen_row(0), "1...........");
    bfo_create(nullptr, fid::pwr_obj_523, {5, 0}, nullptr);
    // Bright radius 1, dim ring 2: cells 3 to 7 lit for both sides.
    EXPECT_EQ(seen_row(0), "1..11111....");
    EXPECT_EQ(seen_row(1), "...11111..1.");
    EXPECT_EQ(btl_lit().flags.at(5, 0) & 2, 2);
    Str tip;
    btl_light_tip({5, 0}, tip);
    EXPECT_EQ(u8(tip), "Lamp<hr> <ico=ico/vis_1>\n");
    bfo_toggle(nullptr, {5, 0}, nullptr);
    EXPECT_EQ(seen_row(0), "1..eeeee....");
    bf_objs().clear();
    btl_light_update();
    hold_area_cond(foe, pwr_cond_id(fid::pwr_obj_523), 0);
    btl_u_light_refresh(foe);
    EXPECT_EQ(seen_row(1), "...eeeee1111");
    // Switched off on the carrier (condition flag 0x800): no light.
    foe.conds.get(pwr_cond_id(fid::pwr_obj_523)).flags |= 0x800;
    btl_u_light_refresh(foe);
    EXPECT_EQ(seen_row(1), "...eeeeeee1e");
    // The end of the battle frees the grids: every cell counts as seen again.
    btl_light_end();
    EXPECT_FALSE(btl_lit_on());
    EXPECT_TRUE(btl_seen_by_side({4, 0}, 1));
    EXPECT_TRUE(bf_objs().empty());
}

// A lamp that runs out at the round header takes its light with it at once.
TEST_F(BtlVis, ExpiredObjectLeavesTheLight)
{
    unit("Me", {0, 0}, 0);
    btl_light_start(lit_dark);
    bf_objs().push_back({fid::pwr_obj_523, 2, 0, 5, 0, nullptr});
    btl_light_update();
    bfo_round_tick();
    EXPECT_EQ(seen_row(0), "1..11111....");
    bfo_round_tick();
    EXPECT_TRUE(bf_objs().empty());
    EXPECT_EQ(seen_row(0), "1..eeeee....");
    EXPECT_EQ(btl_lit().flags.at(5, 0), 0);
}

// Senses from powers: low-light vision, the best darkvision (60 over the others), multiplied by the
// count of power 1527; the carried light by kind, house rule and the put-out flag.
TEST_F(BtlVis, SensesRows)
{
    const struct {
        std::vector<int32_t> pwrs;  // powers taken (repeats count)
        int32_t kind;               // unit kind
        int32_t team_lit;           // "hr_team_lit"
        uint32_t flags;             // unit flags (bit 0: light put out)
        int32_t lit_r, llv, dv;     // expected senses
        std::vector<int32_t> ies{}; // item effects in force
    } rows[] = {
        {{}, 2, 0, 0, 6, 0, 0},
        {{}, 1, 0, 0, 0, 0, 0},
        {{}, 1, 1, 0, 6, 0, 0},
        {{}, 2, 1, 1, 0, 0, 0},
        {{2010}, 1, 1, 0, 6, 1, 0},
        {{2011}, 1, 1, 0, 6, 1, 0},
        {{2005}, 1, 1, 0, 6, 0, 36},
        {{2003, 2008}, 1, 1, 0, 6, 0, 54},
        {{2001, 2009}, 1, 1, 0, 6, 0, 60},
        {{2000}, 1, 1, 0, 6, 0, 6},
        {{2000, 1527, 1527}, 1, 1, 0, 6, 0, 12},
        {{1527}, 1, 1, 0, 6, 0, 0},
        {{2010, 2004}, 2, 0, 0, 6, 1, 30},
        // The sight effects of worn items: 109 and 111 darkvision, 110 and 112 low-light vision.
        {{}, 1, 1, 0, 6, 0, 60, {111}},
        {{}, 1, 1, 0, 6, 1, 0, {112}},
        {{}, 1, 1, 0, 6, 0, 60, {109}},
        {{}, 1, 1, 0, 6, 1, 0, {110}},
        {{2000}, 1, 1, 0, 6, 1, 60, {111, 112}},
        {{}, 1, 1, 0, 6, 0, 0, {108, 113}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        unit_t u;
        u.kind = r.kind;
        u.flags = r.flags;
        u.itm_effs = r.ies;
        for (int32_t p : r.pwrs) {
            if (u.pwrs.has(p))
                ++u.pwrs.entry(p).count;  // taken again
            else
                u.pwrs.add(p, false);
        }
        hr_team_lit = r.team_lit;
        btl_u_calc_senses(u);
        EXPECT_EQ(u.drv[drv_lit_r], r.lit_r) << "row " << i;
        EXPECT_EQ(u.drv[drv_llv], r.llv) << "row " << i;
        EXPECT_EQ(u.drv[drv_dv], r.dv) << "row " << i;
    }
}

// The light panel: its tooltip names the level and the battlefield light, then the help text;
// outside the battle scene no panel is made.
TEST_F(BtlVis, LightPanelTipAndScene)
{
    ASSERT_TRUE(run(R"(
s_lit_2 = 'Dim'
s_lit_0 = 'Dark'
s_bf_lit = 'Field light'
s_vision_and_light = 'Vision'
s_vision_and_light_d = 'How it works'
)"));
    const Str help = mk_title_body(u"Vision", u"How it works", nullptr, 1);
    EXPECT_EQ(u8(bf_light_panel_tip(lit_dim)), "<f=b+3>Dim</f> <c=twa>Field light</c>\n\n\n" + u8(help));
    EXPECT_EQ(u8(bf_light_panel_tip(lit_dark)).rfind("<f=b+3>Dark</f> ", 0), 0u);
    const int32_t saved = scene_kind;
    scene_kind = 3;
    bf_light_panel();
    EXPECT_EQ(bf_light_panel_wnd(), nullptr);
    scene_kind = saved;
}

}  // namespace
