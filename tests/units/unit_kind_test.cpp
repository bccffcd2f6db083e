// Tests of the unit accessors that read the race, monster and unit type records (names, creature
// kind, enchanted equipment, exotic weapons), the immunity and trait checks, the class check of
// items, and the battle and turn resets.
#include <gtest/gtest.h>

#include <vector>

#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "items/itm2.h"
#include "maps/map_opts.h"
#include "rules/cls.h"
#include "rules/mon.h"
#include "rules/race.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace {

// Records: race 4 living, type 7, subtypes {3}, exotic weapons 61 and 62; race 5 a construct of
// type 8; unit type 7 has the enchanted-equipment bit, type 8 not. Monster 1 (race 4) is of type
// 8, elemental, and adds the bit; monster 2 (race 4, own type) clears it and has subtypes {9};
// monster 3 (race 5) both clears and sets it.
class UnitKindTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        mons_reset();
        races_reset();
        clss_reset();
        saved_god_view = god_view;
        god_view = 0;
        saved_hooks = unit_hooks();
        unit_hooks() = unit_hooks_t();
        ASSERT_TRUE(run("s_unnamed = 'Nameless'\nunknown_creature = 'Someone'\n"
                        "u_tps = { [7] = { k = 'beast', flags = 0x200000 }, [8] = { k = 'golem', flags = 0 } }\n"
                        "races = { [4] = { k = 'r', flags = 2, t = 7, sub_tps = { 3 }, exotics = { 61, 62 } },\n"
                        "          [5] = { k = 'c', flags = 8, t = 8 } }\n"
                        "_mon_ids = { 1, 2, 3 }\n"
                        "mons = { [1] = { k = 'a', race = 4, t = 8, u_flags = 16, cfs_add = 0x200000 },\n"
                        "         [2] = { k = 'b', race = 4, cfs_del = 0x200000, sub_tps = { 9 } },\n"
                        "         [3] = { k = 'c', race = 5, cfs_del = 0x200000, cfs_add = 0x200000 } }\n"));
        load_u_tps();
        load_races();
        mons_init();
    }
    void TearDown() override
    {
        unit_hooks() = saved_hooks;
        god_view = saved_god_view;
        mons_reset();
        races_reset();
        clss_reset();
        LuaTest::TearDown();
    }
    int32_t saved_god_view = 0;
    unit_hooks_t saved_hooks;
};

TEST_F(UnitKindTest, CreatureFlagsTypeAndSubtypes)
{
    const struct {
        int32_t race, mon, int_score;
        uint32_t want_flags;
        int32_t want_tp;
        std::vector<int32_t> want_sub;
        bool living, undead, cons, elm;
    } cases[] = {
        {4, 0, 10, 2 | 32, 7, {3}, true, false, false, false},
        {4, 0, 2, 2 | 64, 7, {3}, true, false, false, false},   // low intelligence: "non_int"
        {4, 0, 3, 2 | 32, 7, {3}, true, false, false, false},   // 3 is already "int"
        {5, 0, 10, 8 | 32, 8, {}, false, false, true, false},
        {5, 1, 10, 8 | 16 | 32, 8, {3}, false, false, true, true},  // monster's flags added; its type wins
        {4, 2, 0, 2 | 64, 7, {9}, true, false, false, false},   // monster of its race's type, own subtypes
        {99, 0, 10, 32, 0, {}, false, false, false, false},     // unknown race: blank record
    };
    for (const auto& c : cases) {
        unit_t u;
        u.race = c.race;
        u.mon = c.mon;
        u.drv[8] = c.int_score;
        EXPECT_EQ(u.creature_flags(), c.want_flags) << "race " << c.race << " mon " << c.mon;
        EXPECT_EQ(u.creature_tp(), c.want_tp) << "race " << c.race << " mon " << c.mon;
        EXPECT_EQ(u.sub_tps_of(), c.want_sub) << "race " << c.race << " mon " << c.mon;
        EXPECT_EQ(u.is_living(), c.living) << "race " << c.race << " mon " << c.mon;
        EXPECT_EQ(u.is_undead(), c.undead) << "race " << c.race << " mon " << c.mon;
        EXPECT_EQ(u.is_cons(), c.cons) << "race " << c.race << " mon " << c.mon;
        EXPECT_EQ(u.is_elm(), c.elm) << "race " << c.race << " mon " << c.mon;
    }
}

TEST_F(UnitKindTest, EnchantedEquipmentAndRaceWeapons)
{
    const struct {
        int32_t race, mon;
        bool want;
    } ench[] = {
        {4, 0, true},   // type 7 has the bit
        {5, 0, false},  // type 8 has not
        {5, 1, true},   // monster of type 8 sets it
        {4, 2, false},  // monster of type 7 clears it
        {5, 3, true},   // the set mask comes after the clear mask
        {99, 0, false},
    };
    for (const auto& c : ench) {
        unit_t u;
        u.race = c.race;
        u.mon = c.mon;
        EXPECT_EQ(u.gets_ench_eqp(), c.want) << "race " << c.race << " mon " << c.mon;
    }

    const struct {
        int32_t race, tmpl, kind;
        bool want;
    } wpn[] = {
        {4, 61, 3, true}, {4, 62, 3, true}, {4, 63, 3, false}, {5, 61, 3, false},
        {5, 500, 2, true},  // martial: always
        {4, 61, 1, false}, {4, 61, 4, false}, {4, 61, 0, false},
    };
    for (const auto& c : wpn) {
        unit_t u;
        u.race = c.race;
        EXPECT_EQ(u.race_wpn_ok(c.tmpl, c.kind), c.want) << "race " << c.race << " tmpl " << c.tmpl << " kind " << c.kind;
    }
}

TEST_F(UnitKindTest, NamesByKnowledge)
{
    unit_t u;
    EXPECT_EQ(u8(u.name_or_unnamed()), "Nameless");
    u.name = u"Ada";
    EXPECT_EQ(u8(u.name_or_unnamed()), "Ada");

    // Unknown: the placeholder in red whatever the side.
    EXPECT_FALSE(u.u_is_known());
    EXPECT_EQ(u8(u.disp_name()), "<c=r>Someone</c>");

    // Known, it shows in its side's colour.
    unit_hooks().side_colour_wrap = nullptr;
    u.btl.bflags = 1;
    u.btl.side = 1;
    EXPECT_EQ(u8(u.disp_name()), "<c=#ffee3366>Ada</c>");

    // Known by each of its three ways.
    unit_hooks().side_colour_wrap = [](int32_t side, const Str& n) {
        return str_fmt(u"[%d]%s", side, n);
    };
    u.btl.bflags = 1;
    EXPECT_EQ(u8(u.disp_name()), "[1]Ada");
    u.btl.bflags = 0x3e;  // other flags do not make it known
    EXPECT_FALSE(u.u_is_known());
    u.btl.bflags = 0;
    god_view = 1;
    u.btl.side = 0;
    EXPECT_EQ(u8(u.disp_name()), "[0]Ada");
    god_view = 0;
    bool over = false;
    unit_hooks().btl_over = [&over] { return over; };
    EXPECT_FALSE(u.u_is_known());
    over = true;
    u.name = Str();
    EXPECT_EQ(u8(u.disp_name()), "[0]Nameless");
}

TEST(UnitImmTest, ImmunityByTraitsAndList)
{
    const struct {
        std::vector<int32_t> traits, imms;
        int32_t cond;
        bool want;
    } cases[] = {
        {{8}, {}, 37, true}, {{9}, {}, 37, false}, {{8}, {}, 36, true}, {{9}, {}, 36, true},
        {{8}, {}, 34, true}, {{8}, {}, 39, true}, {{8}, {}, 33, false}, {{8}, {}, 40, false},
        {{9}, {}, 33, false}, {{1, 9, 2}, {}, 35, true},
        {{}, {40, 5}, 5, true}, {{}, {40, 5}, 6, false}, {{4}, {}, 36, false}, {{}, {}, 0, false},
    };
    for (const auto& c : cases) {
        unit_t u;
        u.traits = c.traits;
        u.imms = c.imms;
        EXPECT_EQ(u.immune_to(c.cond), c.want) << "cond " << c.cond;
    }
    unit_t u;
    u.traits = {9};
    u.imms = {50};
    EXPECT_TRUE(u.immune_to_any({1, 2, 50}));
    EXPECT_TRUE(u.immune_to_any({35}));
    EXPECT_FALSE(u.immune_to_any({37, 1}));
    EXPECT_FALSE(u.immune_to_any({}));
    EXPECT_TRUE(u.has_trait(9));
    EXPECT_FALSE(u.has_trait(8));
}

TEST(UnitImmTest, ResistsAllByMask)
{
    unit_t u;
    for (int32_t t = 0; t <= 30; ++t)
        u.drv[static_cast<size_t>(86 + t)] = 100;
    u.drv[86 + 7] = 99;
    const struct {
        uint32_t mask;
        bool want;
    } cases[] = {
        {0, false},
        {1u << 1, true}, {1u << 14, true}, {(1u << 1) | (1u << 14) | (1u << 6), true},
        {1u << 7, false}, {(1u << 1) | (1u << 7), false},  // one type below 100
        {1u << 0, false}, {1u << 15, false},                // outside 1..14 even at 100
        {(1u << 2) | (1u << 15), false}, {1u << 31, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u.resists_all(c.mask), c.want) << "mask " << c.mask;
    u.drv[86 + 7] = 101;  // exactly 100 counts, more does not
    EXPECT_FALSE(u.resists_all(1u << 7));
}

TEST(UnitClsTest, ClassRestrictionOfItems)
{
    const unit_hooks_t saved = unit_hooks();
    unit_hooks().itm_cls_reqs = [](const itm2_t& it) {
        return it.id == 97 ? std::vector<int32_t>{3, 5} : std::vector<int32_t>{};
    };
    const itm2_t robe(97, 1), sword(10, 1);
    const struct {
        int32_t cls;
        std::vector<int32_t> clss;
        bool robe_ok;
    } cases[] = {
        {3, {}, true}, {5, {}, true}, {4, {}, false},
        {4, {1, 2, 5, 1}, true},   // any class of the pairs
        {3, {1, 2, 4, 1}, false},  // the pairs replace the single class
        {4, {1, 3}, false},        // a level count is no class
    };
    for (const auto& c : cases) {
        unit_t u;
        u.cls = c.cls;
        u.clss = c.clss;
        EXPECT_EQ(u.cls_ok_for_itm(robe), c.robe_ok) << "cls " << c.cls;
        EXPECT_TRUE(u.cls_ok_for_itm(sword)) << "cls " << c.cls;
    }
    unit_hooks() = saved;
}

TEST(UnitBtlTest, BattleAndTurnResets)
{
    unit_t u;
    auto fill = [](unit_t& v) {
        v.btl.side = 3;
        v.btl.aux = 7;
        v.btl.bflags = 0x3f;
        v.btl.btl_val = 5;
        v.btl.btl_ids = {1};
        v.btl.btl_val2 = 6;
        v.btl.btl_ids2 = {2};
        v.btl.btl_ids3 = {3};
        v.btl.turn_flags = 0x7;
        v.btl.turn_bits = 0xf;
        v.btl.turn_tgt = 9;
        v.btl.turn_ids = {4};
        v.btl.act_lv = 1;
        v.btl.turn_val2 = 8;
        v.btl.cd_spl_since = 2;
        v.btl.btl_marks = {5};
        v.pos = {3, 4};
    };
    fill(u);
    u.btl_reset();
    EXPECT_EQ(u.btl.bflags, 0u);
    EXPECT_EQ(u.btl.btl_val, 0);
    EXPECT_EQ(u.btl.btl_val2, 0);
    EXPECT_TRUE(u.btl.btl_ids.empty() && u.btl.btl_ids2.empty() && u.btl.btl_ids3.empty());
    EXPECT_TRUE(u.btl.btl_marks.empty());
    // The turn part and what the battle rules own stay.
    EXPECT_EQ(u.btl.turn_flags, 0x7);
    EXPECT_EQ(u.btl.turn_bits, 0xfu);
    EXPECT_EQ(u.btl.act_lv, 1);
    EXPECT_EQ(u.btl.turn_ids, std::vector<int32_t>{4});
    EXPECT_EQ(u.btl.side, 3);
    EXPECT_EQ(u.btl.aux, 7);
    EXPECT_EQ(u.btl.cd_spl_since, 2);

    fill(u);
    u.turn_reset();
    EXPECT_EQ(u.btl.turn_flags, 0);
    EXPECT_EQ(u.btl.turn_bits, 0u);
    EXPECT_EQ(u.btl.turn_val2, 0);
    EXPECT_EQ(u.btl.act_lv, 4);
    EXPECT_EQ(u.btl.turn_tgt, -1);
    EXPECT_TRUE(u.btl.turn_ids.empty());
    // The battle part stays.
    EXPECT_EQ(u.btl.bflags, 0x3fu);
    EXPECT_EQ(u.btl.btl_val, 5);
    EXPECT_EQ(u.btl.btl_ids2, std::vector<int32_t>{2});
    EXPECT_EQ(u.btl.btl_marks, std::vector<int32_t>{5});
    EXPECT_EQ(u.btl.cd_spl_since, 2);

    const std::vector<pt_t> cells = u.cells();
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].x, 3);
    EXPECT_EQ(cells[0].y, 4);
}

}  // namespace
