// Worn items' effects summed into a unit's item bonuses with the bundled effects and texts: the
// best value per kind with its green and grey lines, the kinds with rules of their own, the unit's
// effect lists, the item speed and the extra damage terms by target alignment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/str_test_util.h"
#include "base/utf.h"
#include "items/ie.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_name.h"
#include "rules/aln.h"
#include "u_bundled_gen_fixture.h"
#include "units/ui/u_itm_line.h"
#include "units/stats/u_itm_eff.h"
#include "units/stats/u_stat_calc.h"
#include "units/record/u_unit.h"

namespace u_itm_eff_test {

constexpr int32_t ring_tpl = 7150;   // a brass ring
constexpr int32_t cloak_tpl = 7050;  // a tin circlet, worn as the second item

class ItmEff : public UBundledGenTest {
protected:
    void SetUp() override
    {
        UBundledGenTest::SetUp();
        open_bundled({});
        load_items();
        load_u_alns();
        // Tables an earlier test built keep that test's texts.
        ie_tables_reset();
        itm_name_reset();
        u_calc_cache_reset();
    }
    void TearDown() override
    {
        ie_tables_reset();
        itm_name_reset();
        alns_reset();
        itm_db_clear();
        u_calc_cache_reset();
        UBundledGenTest::TearDown();
    }
    // An item of a template with an enhancement and effects in its slots.
    static itm2_t item(int32_t tpl, int32_t enh, std::vector<int32_t> effs)
    {
        itm2_t it(tpl, 1);
        it.enh = enh;
        for (size_t i = 0; i < effs.size() && i < 4; ++i)
            it.ies[i] = effs[i];
        return it;
    }
    // The text with {R} and {C} replaced by the item lines of slots 9 and 10 ({R} also slot 1 or 6
    // when those are the ones worn).
    static std::string lines_of(const unit_t& u, std::string text)
    {
        const auto line = [&](int32_t slot) { return u8(mk_itm_line(u.eqpts.itm_at(slot), 0)); };
        const int32_t r = u.eqpts.itm_at(9).id != 0 ? 9 : u.eqpts.itm_at(1).id != 0 ? 1 : 6;
        for (const auto& [key, slot] : {std::pair<std::string, int32_t>{"{R}", r}, {"{C}", 10}})
            for (size_t at = text.find(key); at != std::string::npos; at = text.find(key))
                text.replace(at, key.size(), line(slot));
        return text;
    }
    struct sum_t {
        ibns_arr_t ibns{};
        isrc_arr_t isrc{};
        itm_bns_txts_t txts;
        std::string out;
    };
    // Sums the unit's worn items from nothing.
    static sum_t sum(unit_t& u)
    {
        sum_t s;
        u.itm_vals.clear();
        u.itm_effs.clear();
        u.itm_ids.clear();
        u.itm_pairs.clear();
        Str out;
        u_item_bonuses(u, s.ibns, s.isrc, s.txts, &out);
        s.out = u8(out);
        return s;
    }
};

// Worn items in slots, the expected best values and the exact grouped text.
TEST_F(ItmEff, BonusBlockAndText)
{
    struct slot_t {
        int32_t slot;
        itm2_t it;
    };
    struct row_t {
        const char* what;
        std::vector<slot_t> worn;
        std::vector<std::pair<size_t, int32_t>> want;  // block index, best value
        std::string text;
    };
    const std::string ac = "<h3 c=ty f=b4>Armour Class</h3>";
    const std::string abi = "<h3 c=ty f=b4>Abilities</h3>";
    const std::string misc = "<h3 c=ty f=b4>Miscellaneous</h3>";
    const auto g = [](const std::string& v, const std::string& l, const std::string& it) {
        return "<c=g>" + v + "<x=48>" + l + "</c><x=256>" + it + "\n";
    };
    const auto a = [](const std::string& v, const std::string& l, const std::string& it) {
        return "<c=a>" + v + "<x=48>" + l + "</c><x=256>" + it + "\n";
    };
    const std::vector<row_t> rows = {
        {"ring +2 and cloak +3 of deflection: the cloak counts, the ring is grey",
         {{9, item(ring_tpl, 2, {49})}, {10, item(cloak_tpl, 3, {49})}},
         {{134, 3}},
         ac + a("+2", "Deflection", "{R}") + g("+3", "Deflection", "{C}")},
        {"two +3: the first in slot order stays best",
         {{9, item(ring_tpl, 3, {49})}, {10, item(cloak_tpl, 3, {49})}},
         {{134, 3}},
         ac + g("+3", "Deflection", "{R}") + a("+3", "Deflection", "{C}")},
        {"a shield bonus away from the hands does nothing, not even a line",
         {{6, item(cloak_tpl, 1, {5})}},
         {{132, 0}},
         ""},
        {"a shield bonus in the off hand counts", {{1, item(cloak_tpl, 1, {5})}}, {{132, 2}},
         ac + g("+2", "Shield", "{R}")},
        {"all abilities +2, then strength +4: strength 4, the others 2",
         {{9, item(ring_tpl, 1, {36})}, {10, item(cloak_tpl, 2, {28})}},
         {{5, 4}, {6, 2}, {7, 2}, {8, 2}, {9, 2}, {10, 2}},
         abi + a("+2", "Perfection", "{R}") + g("+4", "Strength", "{C}") + g("+2", "Perfection", "{R}") +
             g("+2", "Perfection", "{R}") + g("+2", "Perfection", "{R}") + g("+2", "Perfection", "{R}") +
             g("+2", "Perfection", "{R}")},
        {"body abilities +2: strength, dexterity and constitution only",
         {{9, item(ring_tpl, 1, {34})}},
         {{5, 2}, {6, 2}, {7, 2}, {8, 0}, {9, 0}, {10, 0}},
         abi + g("+2", "Physical Prowess", "{R}") + g("+2", "Physical Prowess", "{R}") + g("+2", "Physical Prowess", "{R}")},
        {"mind abilities +2: intelligence, wisdom and charisma only",
         {{9, item(ring_tpl, 1, {35})}},
         {{5, 0}, {6, 0}, {7, 0}, {8, 2}, {9, 2}, {10, 2}},
         abi + g("+2", "Mental Prowess", "{R}") + g("+2", "Mental Prowess", "{R}") + g("+2", "Mental Prowess", "{R}")},
        {"dwarf and elf kin: constitution and dexterity",
         {{9, item(ring_tpl, 1, {109, 110})}},
         {{5, 0}, {6, 2}, {7, 2}},
         abi + g("+2", "Wood Kin", "{R}") + g("+2", "Deep Kin", "{R}")},
        {"counter attack as a percentage, thorns as dice",
         {{9, item(ring_tpl, 1, {70, 68})}},
         {{32, 25}},
         misc + "<c=g>1d6<x=48>Thorns</c><x=256>{R}\n" + g("25%", "Counter attack", "{R}")},
        {"ids outside the table count nothing", {{9, item(ring_tpl, 1, {131, 1000, -4, 127})}}, {}, ""},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        unit_t u;
        for (const slot_t& s : r.worn)
            u.eqpts.itm_at(s.slot) = s.it;
        const sum_t s = sum(u);
        for (const auto& [i, v] : r.want)
            EXPECT_EQ(s.ibns[i], v) << "index " << i;
        EXPECT_EQ(s.out, lines_of(u, r.text));
    }
}

// The unit's lists: condition effects by id with the last item deciding, switch effects,
// skill bonuses at their best, granted skills and skill groups.
TEST_F(ItmEff, EffectLists)
{
    unit_t u;
    u.eqpts.itm_at(8) = item(ring_tpl, 3, {117, 114, 110});  // slow at +3: 25
    u.eqpts.itm_at(9) = item(cloak_tpl, 1, {117, 114, 86});  // slow at +1: 16
    u.eqpts.itm_at(10) = item(ring_tpl, 1, {90});
    sum(u);
    EXPECT_EQ(u.itm_vals, (std::vector<int32_t>{117, 16, 110, 2}));
    EXPECT_EQ(u.itm_effs, (std::vector<int32_t>{110}));
    EXPECT_EQ(u.itm_pairs, (std::vector<int32_t>{60, 4}));
    // "skls_dex" grants the dexterity skills of "_ie_skls", "skls_knw" group 0x24.
    EXPECT_EQ(u.itm_ids, (std::vector<int32_t>{3, 7, 10, 18, 26, 60, 0x24}));
    EXPECT_EQ(u_item_spd(u), 0);
    u.eqpts.itm_at(11) = item(cloak_tpl, 1, {73});
    u.eqpts.itm_at(12) = item(ring_tpl, 1, {74});
    EXPECT_EQ(u_item_spd(u), 2);
}

// "_ie_skls" that is not a table of number lists gives empty lists and no crash.
TEST_F(ItmEff, IeSklsIllFormed)
{
    ASSERT_TRUE(run("_ie_skls = { [0] = 'x', [1] = { 3, 'a', 7 }, [3] = 5 }"));
    itm_name_reset();
    EXPECT_TRUE(ie_skls(85).empty());
    EXPECT_EQ(ie_skls(86), (std::vector<int32_t>{3, 7}));
    EXPECT_EQ(ie_skls(87), (std::vector<int32_t>{5})) << "a lone number is a list of one, as in every id list";
    EXPECT_TRUE(ie_skls(1000).empty());
    unit_t u;
    u.eqpts.itm_at(9) = item(ring_tpl, 1, {85, 86, 87});
    sum(u);
    EXPECT_EQ(u.itm_ids, (std::vector<int32_t>{3, 7, 5}));
    ASSERT_TRUE(run("_ie_skls = 'broken'"));
    itm_name_reset();
    EXPECT_TRUE(ie_skls(86).empty());
}

// Extra damage terms: none without a first term; the sheet takes every kind but 44; a target's
// alignment takes only kind 44 of the matching alignment.
TEST_F(ItmEff, DamageTermsByAlignment)
{
    const itm2_t wpn = item(26, 1, {1, 81, 83});  // flaming, holy (vs evil), lawful (vs chaotic)
    {
        dmg_vec_t none;
        Str t;
        EXPECT_TRUE(itm_dmg_terms(wpn, none, t, 0).empty());
        EXPECT_TRUE(none.empty());
        EXPECT_TRUE(t.empty());
    }
    struct row_t {
        int32_t aln;
        std::vector<int32_t> effs;
    };
    // 1 lawful good, 3 chaotic good, 4 lawful neutral, 8 neutral evil, 9 chaotic evil.
    for (const row_t& r : {row_t{0, {1}}, row_t{1, {}}, row_t{4, {}}, row_t{3, {83}}, row_t{8, {81}},
                           row_t{9, {81, 83}}}) {
        SCOPED_TRACE(r.aln);
        dmg_vec_t d(1);
        d[0].count = 1;
        d[0].sides = 8;
        d[0].types = 0x2;
        Str t;
        EXPECT_EQ(itm_dmg_terms(wpn, d, t, r.aln), r.effs);
        ASSERT_EQ(d.size(), r.effs.size() + 1);
        for (size_t i = 0; i < r.effs.size(); ++i) {
            const dmg_term_t& x = d[i + 1];
            EXPECT_EQ(x.bonus, 0);
            if (r.effs[i] == 1) {
                EXPECT_EQ(x.count * 10 + x.sides, 16);
                EXPECT_EQ(x.types, 1u << 4);
            } else {
                EXPECT_EQ(x.count * 10 + x.sides, 26) << "2d6";
                EXPECT_EQ(x.types, 0x2u) << "the attack's first types";
            }
        }
        if (r.aln == 0)
            EXPECT_EQ(u8(t), "<c=g>+1d6</c>\tFlaming\n");
    }
}

// Bad effect rows: a damage type past the mask, a negative magnitude, a kind outside 0..44.
TEST_F(ItmEff, BadEffectRows)
{
    ie_t& flaming = const_cast<ie_t&>(item_effect(1));
    ie_t& dflc = const_cast<ie_t&>(item_effect(49));
    ie_t& str = const_cast<ie_t&>(item_effect(28));
    flaming.dmg_tp = 40;
    dflc.val = -3;
    str.kind = 77;
    dmg_vec_t d(1);
    d[0].count = 1;
    d[0].sides = 8;
    Str t;
    EXPECT_TRUE(itm_dmg_terms(item(26, 1, {1}), d, t, 0).empty());
    EXPECT_EQ(d.size(), 1u);
    unit_t u;
    u.eqpts.itm_at(9) = item(ring_tpl, 2, {49, 28});
    const sum_t s = sum(u);
    EXPECT_EQ(s.ibns[134], 0);
    EXPECT_EQ(s.ibns[5], 0);
    EXPECT_EQ(s.out, lines_of(u, "<h3 c=ty f=b4>Armour Class</h3><c=a>+0<x=48>Deflection</c><x=256>{R}\n"));
    ie_tables_reset();
}

// Through the calculator: worn items count in every recalculation, twice the same.
TEST_F(ItmEff, RecalcTwiceEqual)
{
    auto u = unit_t::from_mon(1, 3);
    // Its own gear off: a deflection item of its level would hide part of the cloak's.
    u->eqpts.clear();
    u->eqpts.itm_at(9) = item(ring_tpl, 2, {49, 28});
    u->eqpts.itm_at(10) = item(cloak_tpl, 3, {49, 73});
    u->recalc();
    const auto drv1 = u->drv;
    const int32_t str_mod1 = u->abi_mod(0);
    const std::string t1 = u8(u->txt.at(33));
    u->recalc();
    EXPECT_EQ(u->drv, drv1);
    EXPECT_EQ(u8(u->txt.at(33)), t1);
    EXPECT_NE(t1.find(lines_of(*u, "<c=g>+3<x=48>Deflection</c><x=256>{C}\n")), std::string::npos) << t1;
    EXPECT_NE(t1.find(lines_of(*u, "<c=a>+2<x=48>Deflection</c><x=256>{R}")), std::string::npos) << t1;
    u->eqpts.itm_at(9) = itm2_t();
    u->eqpts.itm_at(10) = itm2_t();
    u->recalc();
    EXPECT_EQ(drv1[43] - u->drv[43], 3) << "armour class by the cloak's deflection";
    EXPECT_EQ(str_mod1 - u->abi_mod(0), 2) << "strength +4 by the ring";
}

}  // namespace u_itm_eff_test
