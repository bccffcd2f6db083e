// The battle actions menu in a battle of the bundled rules: what each chosen value changes and when
// the unit panel is shown again, where the sections sit by the two masks, what a monster is offered,
// the weapon-set and ammunition offers, and the rows of the two option dialogs.
#include "battle_ui/act_bar_kit.h"

#include <climits>

#include "base/lua_sc.h"
#include "battle_ui/btl_act_menu.h"
#include "battle_ui/btl_orders.h"
#include "battle_ui/main_ui.h"
#include "battle_ui/btl_ani.h"
#include "battle_ui/btl_opts.h"
#include "app/ani.h"
#include "rules/act_grp.h"

namespace btl_act_menu_test {

using namespace act_bar_kit;

class BtlActMenu : public ActBarKit {
protected:
    // Opens the menu and returns the rows it offered.
    std::vector<menu_row_t> open()
    {
        btl_actions_menu(rect_t{10, 10, 20, 20});
        return rows;
    }
    // The row of a caption: the caption itself, a title's coloured caption, or a group's caption
    // with its count.
    static std::vector<menu_row_t>::const_iterator find(const std::vector<menu_row_t>& rs, const std::string& cap)
    {
        return std::find_if(rs.begin(), rs.end(), [&](const menu_row_t& r) {
            return r.cap == cap || r.cap.find(" b>" + cap + "</c>") != std::string::npos || r.cap.rfind(cap + " (", 0) == 0;
        });
    }
    // Depth of the first row with a caption (-1 when none).
    static int32_t depth_of(const std::vector<menu_row_t>& rs, const std::string& cap)
    {
        const auto r = find(rs, cap);
        return r == rs.end() ? -1 : r->depth;
    }
    // Depth of the last row with a caption (-1 when none).
    static int32_t last_depth_of(const std::vector<menu_row_t>& rs, const std::string& cap)
    {
        const menu_row_t* last = nullptr;
        for (const menu_row_t& r : rs)
            if (r.cap == cap) last = &r;
        return last == nullptr ? -1 : last->depth;
    }
};

TEST_F(BtlActMenu, EachChosenValueChangesItsPartAndShowsTheUnitAgainOnlyForWeaponChoices)
{
    struct row_t {
        int32_t v;
        uint32_t flags_flip;  // unit flag bits that toggle
        int32_t thr, ammo;    // ranged weapon and ammunition slot after (unchanged: -2)
        bool shown;           // the unit panel shows the unit again
    } const rows_[] = {
        {-3, 0, -3, -2, true},         {-100, 0, 0, -2, true},       {-102, 0, 2, -2, true},
        {-199, 0, 99, -2, true},       {-200, 0, -2, 0, true},       {-205, 0, -2, 5, true},
        {-299, 0, -2, 99, true},       {-300, 0x10000, -2, -2, false}, {-301, 0x400000, -2, -2, false},
        {-302, 0x20000, -2, -2, false}, {-303, 0x200000, -2, -2, false}, {-304, 0x40000, -2, -2, false},
        {-305, 0x800000, -2, -2, false}, {-306, 0x80000, -2, -2, false}, {-307, 0x100000, -2, -2, false},
        {-308, 0, -2, -2, false},      {-399, 0, -2, -2, false},     {-10, 0x2000000, -2, -2, false},
        {-11, 0x4000000, -2, -2, false}, {-12, 0x8000000, -2, -2, false}, {-13, 0x1000000, -2, -2, false},
        {-14, 0x2, -2, -2, true},      {-15, 0x1, -2, -2, false},    {-16, 0, -2, -2, false},
        {0, 0, -2, -2, false},         {-400, 0, -2, -2, false},     {-3000, 0, -2, -2, false},
        {INT_MIN, 0, -2, -2, false},   {99, 0, -2, -2, false},
    };
    for (const row_t& r : rows_) {
        hero->flags = 0;
        hero->eqpts.thr_slot = -2;
        hero->eqpts.ammo_slot = -2;
        main_ui().last_unit = nullptr;
        btl_act_menu_result(*hero, r.v);
        EXPECT_EQ(hero->flags, r.flags_flip) << r.v;
        EXPECT_EQ(hero->eqpts.thr_slot, r.thr) << r.v;
        EXPECT_EQ(hero->eqpts.ammo_slot, r.ammo) << r.v;
        EXPECT_EQ(main_ui().last_unit == hero, r.shown) << r.v;
        // A second pick of a switch turns it back.
        btl_act_menu_result(*hero, r.v);
        if (r.flags_flip != 0) EXPECT_EQ(hero->flags, 0u) << r.v;
    }
    EXPECT_TRUE(btl_cbt_opt_toggle(*hero, -15));
    EXPECT_FALSE(btl_cbt_opt_toggle(*hero, -9));
    EXPECT_FALSE(btl_cbt_opt_toggle(*hero, -16));

    // A value of an action carries the order out through the bar's menu values: a pick of the
    // strike selects it.
    pick = [](const std::vector<menu_row_t>& rs) { return value_of(rs, u8s(pwr_by_id(strike).n)); };
    open();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(btl_plan().sel_act, strike);
}

// An item used between battles plays its action's picture over the unit panel, and only while
// the panel shows that unit and the action pictures are on.
TEST_F(BtlActMenu, ActionPictureOutsideBattleOverTheShownUnit)
{
    ASSERT_NE(main_ui().u_pnl, nullptr);
    const int32_t keep = act_ani;
    const struct {
        const char* name;
        unit_t* shown;
        int32_t on;
        size_t added;
    } cases[] = {{"the unit shown", hero, 1, 1}, {"another unit shown", foe, 1, 0}, {"pictures off", hero, 0, 0}};
    for (const auto& c : cases) {
        main_ui_show_unit(c.shown);
        act_ani = c.on;
        const size_t before = ani_mgr().count();
        act_ani_out_btl(*hero, strike);
        EXPECT_EQ(ani_mgr().count() - before, c.added) << c.name;
        ani_mgr().clear();
    }
    act_ani = keep;
}

TEST_F(BtlActMenu, SectionsSitByTheMasks)
{
    btl_menu_shows = -1;
    btl_menu_exps = 0;
    std::vector<menu_row_t> rs = open();
    const std::string more = tx(u"s_more_opts");
    ASSERT_EQ(depth_of(rs, more), 0);
    // Every section inside "more options"; the groups are submenus with their actions below.
    EXPECT_EQ(depth_of(rs, tx(u"s_cbt_opts")), 1);
    EXPECT_EQ(depth_of(rs, tx(u"sel_wpn_grp")), 1);
    EXPECT_EQ(depth_of(rs, tx(u"s_def_acts")), 1);
    EXPECT_EQ(depth_of(rs, tx(u"s_fgt_def")), 1);
    EXPECT_EQ(depth_of(rs, tx(u"s_expand_menus") + "..."), 1);
    EXPECT_EQ(depth_of(rs, tx(u"s_show_menus") + "..."), 1);
    EXPECT_EQ(depth_of(rs, "Attacks"), 0);
    // Key actions at the top level: the end of the turn.
    EXPECT_EQ(last_depth_of(rs, u8s(pwr_by_id(end_turn).n)), 0) << "key actions";

    // Combat options expanded: at the top level; the attack group expanded: its actions inline.
    btl_menu_exps = int32_t(bms_cbt_opts | 0x1);
    rs = open();
    EXPECT_EQ(depth_of(rs, tx(u"s_cbt_opts")), 0);
    EXPECT_EQ(depth_of(rs, tx(u"sel_wpn_grp")), 1);
    EXPECT_EQ(depth_of(rs, "Attacks"), -1) << "an expanded group has no submenu item";

    // Sections switched off are not built; a group not shown is not listed.
    btl_menu_exps = 0;
    btl_menu_shows = int32_t(~(bms_cbt_opts | bms_wpn_sel | bms_key_acts | 0x1u));
    rs = open();
    EXPECT_EQ(depth_of(rs, tx(u"s_cbt_opts")), -1);
    EXPECT_EQ(depth_of(rs, tx(u"sel_wpn_grp")), -1);
    EXPECT_EQ(depth_of(rs, "Attacks"), -1);

    // The masks at -1 and 0 build without trouble.
    for (int32_t m : {-1, 0}) {
        btl_menu_shows = m;
        btl_menu_exps = m;
        open();
    }
}

TEST_F(BtlActMenu, WhatIsOfferedAndToWhom)
{
    btl_menu_shows = -1;
    btl_menu_exps = 0;
    std::vector<menu_row_t> rs = open();
    // The hooded lantern shows its mark while its bit is clear; fighting defensively while set.
    const menu_row_t* lantern = row_of(rs, tx(u"s_hooded_lantern"));
    ASSERT_NE(lantern, nullptr);
    EXPECT_EQ(lantern->value, -15);
    EXPECT_TRUE(lantern->flags & lif_checked) << "open while the bit is clear";
    EXPECT_FALSE(row_of(rs, tx(u"s_fgt_def"))->flags & lif_checked);
    hero->flags = 0x1 | 0x2000000;
    rs = open();
    EXPECT_FALSE(row_of(rs, tx(u"s_hooded_lantern"))->flags & lif_checked);
    EXPECT_TRUE(row_of(rs, tx(u"s_fgt_def"))->flags & lif_checked);
    hero->flags = 0;
    // Combat expertise only with power 2811, the trigger limit only with a listed power.
    EXPECT_EQ(row_of(rs, tx(u"s_cbt_exp")), nullptr);
    hero->pwrs.add(2811, false);
    hero->pwrs.add(872, false);
    rs = open();
    EXPECT_NE(row_of(rs, tx(u"s_cbt_exp")), nullptr);
    EXPECT_NE(row_of(rs, tx(u"s_tgr_lmt")), nullptr);
    // The four weapon sets; a single ranged or no ranged weapon offers no ranged choice, one
    // stack of ammunition no ammunition choice.
    const auto title = find(rs, tx(u"sel_wpn_grp"));
    ASSERT_LE(title + 5, rs.end());
    for (int32_t set = 0; set < 4; ++set) {
        const menu_row_t& r = *(title + 1 + set);
        EXPECT_EQ(act_menu_val(r.value), (act_ent_t{wset, set})) << set;
        // The current set is checked and cannot be chosen again.
        EXPECT_EQ((r.flags & lif_disabled) != 0, set == hero->eqpts.cur_set()) << set;
    }
    EXPECT_EQ(find(rs, tx(u"sel_rng_wpn")), rs.end());
    EXPECT_EQ(find(rs, tx(u"sel_amm")), rs.end());

    // A monster: no default actions, and only groups offered to monsters.
    btl_st().cur_u = foe;
    rs = open();
    EXPECT_EQ(find(rs, tx(u"s_def_acts")), rs.end());
    for (int32_t g : act_grp_ids())
        if (!(act_grp_by_id(g).f & 4)) EXPECT_EQ(find(rs, u8s(act_grp_by_id(g).n)), rs.end()) << g;
    btl_st().cur_u = hero;
}

// The order scene's actions menu is the battle's own menu of the unit's actions.
TEST_F(BtlActMenu, TheOrdersActionsMenuIsTheBattlesOwn)
{
    btl_menu_shows = -1;
    btl_menu_exps = 0;
    const std::vector<menu_row_t> want = open();
    ASSERT_FALSE(want.empty());
    rows.clear();
    btl_ord_actions_menu(*hero, {10, 10});
    ASSERT_EQ(rows.size(), want.size());
    EXPECT_NE(row_of(rows, tx(u"s_hooded_lantern")), nullptr);
}

TEST_F(BtlActMenu, DialogRows)
{
    std::vector<Str> rows_;
    std::vector<int32_t> bits;
    btl_menu_shows_rows(rows_, bits);
    // Nine spell rings share one row at the first ring's bit; the sections close the list.
    ASSERT_GE(bits.size(), 4u);
    EXPECT_EQ(std::count(bits.begin(), bits.end(), 5), 1);
    for (int32_t b = 6; b <= 13; ++b) EXPECT_EQ(std::count(bits.begin(), bits.end(), b), 0) << b;
    EXPECT_EQ(std::vector<int32_t>(bits.end() - 4, bits.end()), (std::vector<int32_t>{22, 19, 20, 21}));
    EXPECT_EQ(u8s(rows_[size_t(std::find(bits.begin(), bits.end(), 5) - bits.begin())]).rfind("<ico=ico/act_grp_spl_x> ", 0),
              0u);

    rows_.clear();
    bits.clear();
    btl_menu_exps_rows(rows_, bits);
    EXPECT_EQ(std::vector<int32_t>(bits.end() - 3, bits.end()), (std::vector<int32_t>{22, 19, 20}));
    // Only groups with flag 8: no spell rings.
    EXPECT_EQ(std::count(bits.begin(), bits.end(), 5), 0);

    // A group whose bit is 32 or more is never offered.
    lua_State* L = script_context().L;
    ASSERT_EQ(luaL_dostring(L, "act_grps[25].bit = 40"), 0);
    load_act_grps();
    rows_.clear();
    bits.clear();
    btl_menu_shows_rows(rows_, bits);
    EXPECT_EQ(std::count(bits.begin(), bits.end(), 40), 0);
    btl_menu_shows = -1;
    const std::vector<menu_row_t> rs = open();
    EXPECT_EQ(depth_of(rs, "Other Actions"), -1);
    ASSERT_EQ(luaL_dostring(L, "act_grps[25].bit = 3"), 0);
    load_act_grps();
}

}  // namespace btl_act_menu_test

namespace btl_act_menu_test {

// Ranged weapon and ammunition choices: offered only when there is something to choose.
TEST_F(BtlActMenu, RangedAndAmmunitionChoicesOnlyWithAChoice)
{
    constexpr int32_t longbow = 61, javelin = 56, arrows = 166;
    btl_menu_shows = -1;
    btl_menu_exps = 0;
    eqpts_t& e = hero->eqpts;
    e.eqps[0].set(longbow, 1);
    e.eqps[1].clear();
    e.eqps[2].set(arrows, 20);
    hero->recalc();
    std::vector<menu_row_t> rs = open();
    EXPECT_EQ(find(rs, tx(u"sel_rng_wpn")), rs.end()) << "one bow, nothing to choose";
    EXPECT_EQ(find(rs, tx(u"sel_amm")), rs.end()) << "one stack";

    // Two stacks of arrows: both offered with their counts, the chosen one checked.
    e.eqps[3].set(arrows, 1);
    e.ammo_slot = 3;
    hero->recalc();
    rs = open();
    const auto amm = find(rs, tx(u"sel_amm"));
    ASSERT_LE(amm + 3, rs.end());
    EXPECT_EQ((amm + 1)->value, -202);
    EXPECT_TRUE((amm + 1)->cap.ends_with(" x20")) << (amm + 1)->cap;
    EXPECT_EQ((amm + 2)->value, -203);
    EXPECT_TRUE((amm + 2)->cap.ends_with(" x1")) << (amm + 2)->cap;
    EXPECT_TRUE((amm + 2)->flags & lif_disabled);

    // A javelin beside the bow: the bow as the default choice (-3) and the javelin's slot.
    e.eqps[4].set(javelin, 2);
    hero->recalc();
    rs = open();
    const auto rng = find(rs, tx(u"sel_rng_wpn"));
    ASSERT_LE(rng + 3, rs.end());
    EXPECT_EQ((rng + 1)->value, -3);
    EXPECT_EQ((rng + 2)->value, -104);
    for (int32_t s : {0, 2, 3, 4}) e.eqps[size_t(s)].clear();
    e.ammo_slot = -2;
    hero->recalc();
}

}  // namespace btl_act_menu_test
