// Potions and scrolls: strength, caster level and price by power, the damage type of the powers
// that take one, the card note's pattern, the potion groups, and the bundled potion data.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "base/ini.h"
#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/utf.h"
#include "items/ipot.h"
#include "items/itm2.h"
#include "rules/cond.h"
#include "rules/pwr.h"
#include "rules/uflags.h"
#include "support/bundled_rules_test.h"
#include "support/test_env.h"

namespace {

std::string u8s(const Str& s) { return utf8_from_wcs(s.view()); }

// The lists this test sets, kept so that they are put back afterwards.
std::vector<std::vector<int32_t>*> touched_lists()
{
    return {&pwrs_potion,     &pwrs_potion_bns, &pwrs_potion_cmn, &pwrs_potion_abi, &pwrs_potion_atk,
            &pwrs_potion_def, &pwrs_potion_rmv, &pwrs_potion_msc, &bus_potion_grps};
}

// Potion test: a bare script context and a small power table made in C++: the powers with rules
// of their own, spells of levels 0 to 3 and one spell of level 2 whose strength grows (900).
class PotionTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        for (auto* l : touched_lists()) saved_lists_.push_back(*l);
        saved_hooks_ = pwr_note_hooks();
        pwr_note_hooks() = pwr_note_hooks_t();
        pwrs_free();
        potion_grps_reset();
        const std::map<int32_t, int32_t> spells = {{126, 1}, {131, 3}, {146, 1}, {461, 3}, {492, 2},
                                                   {494, 2}, {495, 3}, {703, 0}, {713, 2}, {900, 2}};
        for (auto [id, lv] : spells) {
            Pwr& p = *pwr_new(id, true);
            p.flags = pwf_spl;
            p.lv_v = lv;
        }
        pwrs_potion_bns = {126, 492, 495, 900};
    }
    void TearDown() override
    {
        pwrs_free();
        potion_grps_reset();
        auto lists = touched_lists();
        for (size_t i = 0; i < lists.size(); ++i) *lists[i] = saved_lists_[i];
        pwr_note_hooks() = saved_hooks_;
        LuaTest::TearDown();
    }
    // Sets a power's pattern.
    static void pattern(int32_t id, const char16_t* u) { const_cast<Pwr&>(pwr_by_id(id)).u = u; }

private:
    std::vector<std::vector<int32_t>> saved_lists_;
    pwr_note_hooks_t saved_hooks_;
};

TEST_F(PotionTest, StrengthCasterLevelAndPriceByPower)
{
    struct row_t {
        int32_t pwr, cl;                 // made from
        int32_t enh, item_cl, price;     // expected
    };
    const row_t rows[] = {
        {131, 11, 3, 6, 300},    // deflection: above strength 2 the caster level is 6s - 12
        {131, 4, 2, 1, 50},      // at strength 2 and below, caster level 1 and the small price
        {131, 36, 5, 18, 900},   // the bonus stops at 5
        {494, 3, 1, 3, 300},     // max(4, 4) / 4
        {494, 7, 2, 7, 700},     // (7 + 1) / 4
        {146, 5, 1, 3, 300},     // 5 / 3 is below 2: strength 1
        {146, 2, 1, 3, 300},
        {146, 6, 2, 6, 600},
        {492, 4, 1, 5, 150},     // strength by level; 30 per caster level up to 10
        {492, 5, 2, 10, 300},
        {492, 10, 3, 15, 1500},  // 100 per caster level above 10
        {495, 10, 3, 15, 2250},
        {461, 9, 0, 5, 1050},    // fixed price; caster level the spell's minimum
        {713, 10, 0, 3, 300},    // level 2 at strength 0: its minimum 3, 3 x 2 x 50
        {900, 10, 3, 10, 900},   // level 2 at strength 3: 5 x 3 - 5; 300 per strength
        {900, 1, 1, 3, 300},     // strength 1 keeps the minimum
        {126, 1, 1, 1, 300},
        {703, 5, 0, 1, 0},       // level 0: a caster level of at least 1, and still free
    };
    for (const row_t& r : rows) {
        itm2_t it;
        it.owner = reinterpret_cast<unit_t*>(&it);  // making a potion keeps the owner
        itm_set_pwr_item(it, r.pwr, r.cl, 4, 0);
        const std::string where = "power " + std::to_string(r.pwr) + " at caster level " + std::to_string(r.cl);
        EXPECT_EQ(it.id, itm_id_potion) << where;
        EXPECT_EQ(it.pwr, r.pwr) << where;
        EXPECT_EQ(it.count(), 4) << where;
        EXPECT_EQ(it.owner, reinterpret_cast<unit_t*>(&it)) << where;
        EXPECT_EQ(it.enh, r.enh) << where;
        EXPECT_EQ(it.pwr_cl(), r.item_cl) << where;
        EXPECT_EQ(it.pwr_price(), r.price) << where;
        // A scroll of the same power costs the same whatever it holds.
        itm2_t scroll = it;
        scroll.id = itm_id_scroll;
        EXPECT_EQ(scroll.pwr_price(), 1125) << where;
        EXPECT_EQ(scroll.pwr_cl(), r.item_cl) << where;
    }
    EXPECT_EQ(pwr_min_cl(703), -1);
    EXPECT_EQ(pwr_min_cl(495), 5);
    EXPECT_EQ(pwr_spl_lv(131), 3);
}

TEST_F(PotionTest, StrengthFromDamagedSavesStaysInRange)
{
    for (int32_t pwr : {131, 146, 492, 494, 495, 713}) {
        for (int32_t enh : {2000000000, -2000000000}) {
            itm2_t it(itm_id_potion, 1);
            it.pwr = pwr;
            it.enh = enh;
            const int32_t cl = it.pwr_cl();
            const int32_t price = it.pwr_price();
            if (enh > 0) {
                EXPECT_GT(cl, 0) << pwr;
                EXPECT_GE(price, 0) << pwr;
            } else {
                EXPECT_LE(price, 1125) << pwr;
            }
        }
    }
}

TEST_F(PotionTest, DamageTypeOnlyForThePowersThatTakeOne)
{
    crt_srand(11);
    std::set<int32_t> seen;
    for (int i = 0; i < 200; ++i) {
        itm2_t it;
        itm_set_pwr_item(it, 495, 5, 1, pwr_itm_rnd_dmg_tp);
        EXPECT_TRUE(it.sub >= 4 && it.sub <= 7) << it.sub;
        seen.insert(it.sub);
    }
    EXPECT_EQ(seen, (std::set<int32_t>{4, 5, 6, 7}));
    struct row_t {
        int32_t pwr, given, sub;
    };
    for (const row_t& r : {row_t{494, 6, 6}, row_t{495, 5, 5}, row_t{713, pwr_itm_rnd_dmg_tp, 0},
                           row_t{131, 5, 0}, row_t{126, pwr_itm_rnd_dmg_tp, 0}}) {
        itm2_t it;
        it.sub = 9;  // whatever the slot held before is gone
        itm_set_pwr_item(it, r.pwr, 5, 1, r.given);
        EXPECT_EQ(it.sub, r.sub) << r.pwr;
        EXPECT_EQ(pwr_has_dmg_tp(r.pwr), r.sub != 0) << r.pwr;
    }
}

// The fill draws from five types, unlike the setter's four; it never overwrites a type nor touches
// another power.
TEST(PowerItemDamageFill, FillsOnlyAnEmptyTypeOfTheTwoPowers)
{
    crt_srand(20261215);
    std::map<int32_t, int> counts;
    constexpr int n = 10000;
    for (int i = 0; i < n; ++i) {
        itm2_t it;
        it.pwr = i % 2 ? 494 : 495;
        itm_pwr_dmg_fill(it);
        ++counts[it.sub];
    }
    std::string shown;
    for (const auto& [tp, c] : counts) shown += std::to_string(tp) + ":" + std::to_string(c) + " ";
    std::cout << "damage types over " << n << " items: " << shown << "\n";
    ASSERT_EQ(counts.size(), 5u) << shown;
    for (int32_t tp : {4, 5, 6, 7, 8}) {
        ASSERT_TRUE(counts.count(tp)) << tp << " never drawn: " << shown;
        EXPECT_NEAR(counts[tp], n / 5, n / 50) << "type " << tp << ": " << shown;
    }

    struct row_t {
        int32_t pwr, sub, want;
    };
    const row_t rows[] = {
        {494, 6, 6},  {495, 8, 8},  {495, -3, -3},  // a type already there stays, even a bad one
        {0, 0, 0},    {131, 0, 0},  {713, 0, 0},    {1494, 0, 0}, {-494, 0, 0}, {126, 5, 5},
    };
    for (const row_t& r : rows) {
        itm2_t it;
        it.pwr = r.pwr;
        it.sub = r.sub;
        const uint32_t before = crt_state();
        itm_pwr_dmg_fill(it);
        EXPECT_EQ(it.sub, r.want) << "power " << r.pwr << " sub " << r.sub;
        EXPECT_EQ(it.pwr, r.pwr);
        EXPECT_EQ(crt_state(), before) << "no draw for power " << r.pwr << " sub " << r.sub;
    }
}

TEST(CasterLevelSteps, Table)
{
    struct row_t {
        int32_t lv, s6, s3, s4;
    };
    const row_t rows[] = {
        {0, 2, 1, 1},  {1, 2, 1, 1},  {2, 2, 1, 1},  {3, 2, 1, 1},   {5, 2, 1, 1},  {6, 3, 2, 1},
        {7, 3, 2, 2},  {9, 3, 3, 2},  {11, 3, 3, 3}, {12, 4, 3, 3},  {17, 4, 3, 4}, {18, 5, 3, 4},
        {30, 5, 3, 7}, {-5, 2, 1, 1},
    };
    for (const row_t& r : rows) {
        EXPECT_EQ(cl_step6(r.lv), r.s6) << r.lv;
        EXPECT_EQ(cl_step3(r.lv), r.s3) << r.lv;
        EXPECT_EQ(cl_step4(r.lv), r.s4) << r.lv;
    }
}

TEST_F(PotionTest, CardNoteFillsThePatternByPower)
{
    struct row_t {
        int32_t id, pwr, enh;
        const char16_t* pattern;
        std::string want;  // appended to "x"
    };
    const row_t rows[] = {
        {itm_id_potion, 131, 3, u"attacks +%d", "x<hr><c=g>attacks +3</c>"},
        {itm_id_scroll, 131, 4, u"attacks +%d", "x<hr><c=g>attacks +4</c>"},
        {itm_id_potion, 492, 2, u"%d per blow, %d in all", "x<hr><c=g>10 per blow, 100 in all</c>"},
        {itm_id_potion, 494, 2, u"resists %d", "x<hr><c=g>resists 20</c>"},
        {itm_id_potion, 495, 1, u"absorbs %d", "x<hr><c=g>absorbs 60</c>"},
        {itm_id_potion, 713, 3, u"stronger by %d%%", "x<hr><c=g>stronger by %d%%</c>"},  // unfilled
        {itm_id_potion, 126, 1, u"heals %s", "x<hr><c=g>heals %s</c>"},  // no attack records yet
        {itm_id_potion, 713, 0, u"", "x"},  // no note text: no empty section
        {5, 131, 3, u"attacks +%d", "x"},  // not a power item
        // Patterns that do not match their arguments print something, never read past them.
        {itm_id_potion, 131, 3, u"%d %d %s", "x<hr><c=g>3  </c>"},
        {itm_id_potion, 494, 1, u"%s", "x<hr><c=g>10</c>"},
        {itm_id_potion, 492, 1, u"%3$d|%*d|%n", "x<hr><c=g>|   50|</c>"},
    };
    for (const row_t& r : rows) {
        pattern(r.pwr, r.pattern);
        itm2_t it(r.id, 1);
        it.pwr = r.pwr;
        it.enh = r.enh;
        Str out(u"x");
        it.pwr_note(out);
        EXPECT_EQ(u8s(out), r.want) << "power " << r.pwr << " pattern " << utf8_from_wcs(r.pattern);
    }
}

TEST_F(PotionTest, CardNoteTakesAttackTextsFromTheBattleRules)
{
    pattern(126, u"heals %s");
    pattern(146, u"%s temporary hit points");
    std::vector<int32_t> asked;
    pwr_note_hooks().atk_dmg_text = [&](const itm2_t& it) {
        asked.push_back(it.pwr);
        return Str(u"1d8+3");
    };
    pwr_note_hooks().atk_cond15_dice = [&](const itm2_t& it) {
        asked.push_back(-it.pwr);
        return Str(u"2d10");
    };
    for (auto [pwr, want] : {std::pair{126, "<hr><c=g>heals 1d8+3</c>"},
                             std::pair{146, "<hr><c=g>2d10 temporary hit points</c>"}}) {
        itm2_t it(itm_id_potion, 1);
        it.pwr = pwr;
        Str out;
        it.pwr_note(out);
        EXPECT_EQ(u8s(out), want);
    }
    EXPECT_EQ(asked, (std::vector<int32_t>{126, -146}));
}

TEST_F(PotionTest, GroupsTextsListsAndDraws)
{
    // Entries may be missing, rename their key or lie outside the ten groups.
    ASSERT_TRUE(run("potion_grps = { [1] = { k = 'renamed', n = 'All' }, [4] = { n = 'Common' }, "
                    "[7] = 'not a table', [12] = { n = 'Beyond' }, x = { n = 'By name' } }"));
    EXPECT_EQ(u8s(potion_grp(1).k), "potion_grp_all");
    EXPECT_EQ(u8s(potion_grp_name(1)), "All");
    EXPECT_EQ(u8s(potion_grp(9).k), "potion_grp_msc");
    EXPECT_EQ(u8s(potion_grp_name(4)), "Common");
    EXPECT_TRUE(potion_grp_name(7).empty());
    for (int32_t i : {-1, 10, 12}) {
        EXPECT_TRUE(potion_grp(i).k.empty()) << i;
        EXPECT_TRUE(potion_grp_pwrs(i).empty()) << i;
    }

    pwrs_potion = {126, 131, 461};
    pwrs_potion_cmn = {126};
    pwrs_potion_abi = {};
    pwrs_potion_atk = {131, 126};
    pwrs_potion_def = {494, 495};
    for (int32_t g : {0, 1, 2, 3}) EXPECT_EQ(&potion_grp_pwrs(g), &pwrs_potion) << g;

    struct of_row_t {
        std::vector<int32_t> bus;
        int32_t pwr, grp;
    };
    const of_row_t of_rows[] = {
        {{4, 6, 7}, 126, 4},       // the first listed group that holds it
        {{6, 4, 7}, 126, 6},       // in the listed order, not by number
        {{4, 6, 7}, 495, 7},
        {{4, 6, 7}, 461, 1},       // in no listed group
        {{12, -1, 10, 5}, 131, 1},  // groups outside 0..9 and empty lists hold nothing
        {{}, 126, 1},
    };
    for (const of_row_t& r : of_rows) {
        bus_potion_grps = r.bus;
        Str name(u"stale");
        EXPECT_EQ(potion_grp_of(r.pwr, &name), r.grp) << r.pwr;
        EXPECT_EQ(name.view(), potion_grp_name(r.grp).view()) << r.pwr;
        EXPECT_EQ(potion_grp_of(r.pwr), r.grp) << r.pwr;
    }

    EXPECT_EQ(potion_grp_rnd(5), 0);   // empty list
    EXPECT_EQ(potion_grp_rnd(12), 0);  // no such group
    EXPECT_EQ(potion_grp_rnd(4), 126);
    crt_srand(3);
    std::set<int32_t> drawn;
    for (int i = 0; i < 100; ++i) drawn.insert(potion_grp_rnd(2));
    EXPECT_EQ(drawn, (std::set<int32_t>{126, 131, 461}));
}

// The bundled data, read by the start-up's own loaders from a copy of the program's text folder.
class PotionDataTest : public BundledRulesTest {
protected:
    void SetUp() override
    {
        potion_grps_reset();
        BundledRulesTest::SetUp();
    }
    void TearDown() override
    {
        BundledRulesTest::TearDown();
        potion_grps_reset();
    }
};

TEST_F(PotionDataTest, BundledPotionsLoadAndFitTheirRules)
{
    EXPECT_EQ(dev.find("main.lua"), std::string::npos) << dev;
    // Every potion's card says what it does: each power a potion holds has its note.
    for (int32_t id : {126, 131, 146, 461, 492, 494, 495, 703, 704, 712, 713, 717, 718}) {
        EXPECT_TRUE(pwr_is_spl(id)) << id;
        EXPECT_GT(pwr_spl_lv(id), 0) << id;
        EXPECT_FALSE(pwr_by_id(id).u.empty()) << id;
        EXPECT_NE(std::find(pwrs_potion.begin(), pwrs_potion.end(), id), pwrs_potion.end()) << id;
    }
    for (int32_t g = 0; g < potion_grp_count; ++g) {
        EXPECT_FALSE(potion_grp_name(g).empty()) << g;
        EXPECT_NE(u8s(potion_grp_name(g)), "Text Missing") << g;
        EXPECT_FALSE(potion_grp_pwrs(g).empty()) << g;
        for (int32_t id : potion_grp_pwrs(g)) EXPECT_TRUE(pwr_is_spl(id)) << "group " << g << " power " << id;
    }
    EXPECT_FALSE(bus_potion_grps.empty());
    for (int32_t g : bus_potion_grps) EXPECT_TRUE(g >= 0 && g < potion_grp_count) << g;
    // Every potion power can be told apart by its business group, or falls back to "all".
    Str name;
    for (int32_t id : pwrs_potion) EXPECT_GE(potion_grp_of(id, &name), 1) << id;
    EXPECT_EQ(potion_grp_of(700, &name), 1);  // a spell no potion holds
    EXPECT_EQ(u8s(name), u8s(potion_grp_name(1)));

    // The rules on the bundled records, and notes whose patterns take the numbers they are given.
    struct row_t {
        int32_t pwr, cl, enh, item_cl, price;
        std::string note;
    };
    const row_t rows[] = {
        {131, 11, 3, 6, 300, "<hr><c=g>armour class +3 against every blow</c>"},
        {131, 4, 2, 1, 50, "<hr><c=g>armour class +2 against every blow</c>"},
        {494, 3, 1, 3, 300, "<hr><c=g>ignores the first 10 damage of each hit of its element</c>"},
        {492, 5, 2, 10, 300, "<hr><c=g>each blow loses 10 damage, until 100 damage in all is turned</c>"},
        {495, 5, 2, 10, 1500, "<hr><c=g>absorbs 120 damage of its element</c>"},
        {461, 5, 0, 5, 1050, "<hr><c=g>+2 to attacks, damage and saves</c>"},
        {713, 3, 0, 3, 300, ""},
    };
    for (const row_t& r : rows) {
        itm2_t it;
        itm_set_pwr_item(it, r.pwr, r.cl, 1, 5);
        EXPECT_EQ(it.enh, r.enh) << r.pwr;
        EXPECT_EQ(it.pwr_cl(), r.item_cl) << r.pwr;
        EXPECT_EQ(it.pwr_price(), r.price) << r.pwr;
        Str note;
        it.pwr_note(note);
        if (!r.note.empty()) {
            EXPECT_EQ(u8s(note), r.note) << r.pwr;
        }
    }
    // Notes without numbers, as the potion's card shows them.
    const std::pair<int32_t, std::string> plain[] = {
        {704, "<hr><c=g>+1 to attack rolls for a minute</c>"},
        {712, "<hr><c=g>the drinker fades from sight until it attacks</c>"},
    };
    for (const auto& [pwr, want] : plain) {
        itm2_t it;
        itm_set_pwr_item(it, pwr, 3, 1, 5);
        Str note;
        it.pwr_note(note);
        EXPECT_EQ(u8s(note), want) << pwr;
    }
    // The two patterns filled from attack records take one text each.
    for (int32_t id : {126, 146}) {
        const std::string u = u8s(pwr_by_id(id).u);
        EXPECT_EQ(u.find("%s"), u.rfind("%s")) << id;
        EXPECT_NE(u.find("%s"), std::string::npos) << id;
    }
}

}  // namespace
