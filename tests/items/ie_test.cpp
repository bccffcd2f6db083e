// Item effects: the table and key map, magnitudes, the kind rules, the seeded rolls, slot order
// and rarity.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/rnd.h"
#include "base/utf.h"
#include "items/ie.h"
#include "itm_fixture.h"
#include "rules/hr.h"
#include "rules/rconst.h"

namespace ie_test {

// Dice code of n dice of s sides.
constexpr int32_t dice(int32_t n, int32_t s) { return ie_big_dice + n * 10000 + s; }

// Template ids of the fixture.
constexpr int32_t t_sword = 5001;   // melee, slashing
constexpr int32_t t_mace = 5002;    // melee, bludgeoning
constexpr int32_t t_bow = 5003;     // ranged, piercing, range 10
constexpr int32_t t_amr_l = 5004;   // light armour
constexpr int32_t t_amr_m = 5005;   // medium armour
constexpr int32_t t_amr_h = 5006;   // heavy armour
constexpr int32_t t_shd = 5007;     // shield
constexpr int32_t t_ring = 5008;    // ring: takes no random effects
constexpr int32_t t_legend = 5009;  // ring of rarity 5 with built-in effects
constexpr int32_t t_relic = 5010;   // template rarity above the top level

// Item-effect test: the fixture templates, with the house rules, sort list, exclusion list and
// battle hooks restored afterwards.
class IeTest : public ItmDbTest {
protected:
    // The house rules, sort list and hooks are globals, so their values are saved before the
    // test's own are set. The baseline is one damage effect per weapon, alignment effects allowed,
    // no sort list and no battle running.
    void SetUp() override
    {
        ItmDbTest::SetUp();
        dmg_ench_ = hr_dmg_ench_1;
        aln_ench_ = hr_aln_ench_0;
        sort_ = rc::enchs_sort;
        hooks_ = ie_hooks();
        hr_dmg_ench_1 = 1;
        hr_aln_ench_0 = 0;
        rc::enchs_sort.clear();
        ie_hooks() = ie_hooks_t();
        // The last argument is a bit set of damage types: bit 1 slashing, bit 2 piercing, bit 3
        // bludgeoning. The flag 0x2 on the bow marks it as ranged.
        weapon(t_sword, 0, 0, 1u << 1);
        weapon(t_mace, 0, 0, 1u << 3);
        weapon(t_bow, 0x2, 10, 1u << 2);
        put(t_amr_l, 4, 1);
        put(t_amr_m, 4, 2);
        put(t_amr_h, 4, 3);
        put(t_shd, 2, 1);
        put(t_ring, 15);
        itm_t& lg = put(t_legend, 15);
        lg.rare = 5;
        // Zeros between the built-in effects stand for unused places.
        lg.bes = {50, 0, 73, 0};
        // A rarity of 9 lies above the top level 6 and serves to test the cap.
        put(t_relic, 15).rare = 9;
    }
    void TearDown() override
    {
        // Clears the exclusion list too, so that a test which left ids in it cannot narrow the
        // rolls of the next.
        ie_excl_clear();
        hr_dmg_ench_1 = dmg_ench_;
        hr_aln_ench_0 = aln_ench_;
        rc::enchs_sort = sort_;
        ie_hooks() = hooks_;
        ItmDbTest::TearDown();
    }
    static void weapon(int32_t id, uint32_t wflags, int32_t rng, uint32_t types)
    {
        itm_t& tp = put(id, 1);
        tp.wpn.wflags = wflags;
        tp.wpn.rng = rng;
        tp.wpn.dmg.types = types;
    }
    static itm2_t item(int32_t id, int32_t enh, int32_t mat = 0)
    {
        itm2_t it(id, 1);
        it.enh = enh;
        it.mat = mat;
        return it;
    }
    // Battle hooks: a battle without a result in the given round.
    static void in_battle(int32_t round)
    {
        ie_hooks().btl_no_result = [] { return true; };
        // The round is captured by value because the hook is called after in_battle has returned.
        ie_hooks().btl_round = [round] { return round; };
    }

private:
    int32_t dmg_ench_ = 0, aln_ench_ = 0;
    std::vector<int32_t> sort_;
    ie_hooks_t hooks_;
};

// Normalised kind of an effect id.
int32_t nkind(int32_t e) { return ie_kind_norm(item_effect(e).kind); }

// All four slots in one text, so that a failed comparison shows the whole item, order and empty
// slots included.
std::string slots(const itm2_t& it)
{
    return std::to_string(it.ies[0]) + "," + std::to_string(it.ies[1]) + "," + std::to_string(it.ies[2]) + "," +
           std::to_string(it.ies[3]);
}

TEST_F(IeTest, TableRowsKeyMapAndOutOfRangeLookups)
{
    // Ids run up to 130, so 131 is the first one past the end. Lookups outside the table must give
    // an empty row.
    for (int32_t bad : {-1, 131, 1000}) {
        EXPECT_TRUE(item_effect(bad).k.empty()) << bad;
        EXPECT_EQ(item_effect(bad).val, 0) << bad;
    }
    struct row {
        int32_t id;
        const char* k;
        int32_t ench_lv, val, cost_mul, kind, flags, pct, dmg_tp, ref;
    } rows[] = {
        {1, "f1", 1, dice(1, 6), 1, 43, 0x79, 0, 4, 0},     {12, "pwr", 3, dice(2, 6), 1, 43, 0x79, 2, 21, 0},
        {22, "sr2", 2, 7, 2, 41, 0x406, 10, 0, 0},          {86, "skls_dex", 1, 1, 2, 0, 0x100, 0, 0, 1},
        {109, "dwf", 1, 2, 1, 0, 0x900, 0, 0, 0},           {117, "slow", 2, 16, 1, 0, 0x5080, 0, 0, 1471},
        {122, "dazzled", 2, 16, 2, 0, 0xa080, 0, 0, 19},   {126, "adam_dr", 0, 1, 1, 18, 0x2, 0, 0, 0},
        {130, "palsy", 0, 0, 1, 0, 0x0, 0, 0, 0},
    };
    // The sampled rows are compared field by field, with the key as the message, so a shifted
    // column in the table points to its row.
    for (const row& r : rows) {
        const ie_t& e = item_effect(r.id);
        EXPECT_EQ(utf8_from_wcs(e.k.view()), r.k);
        EXPECT_EQ(e.ench_lv, r.ench_lv) << r.k;
        EXPECT_EQ(e.val, r.val) << r.k;
        EXPECT_EQ(e.cost_mul, r.cost_mul) << r.k;
        EXPECT_EQ(e.kind, r.kind) << r.k;
        EXPECT_EQ(e.flags, r.flags) << r.k;
        EXPECT_EQ(e.pct, r.pct) << r.k;
        EXPECT_EQ(e.dmg_tp, r.dmg_tp) << r.k;
        EXPECT_EQ(e.ref, r.ref) << r.k;
    }
    // Every key is distinct and maps back to its own row.
    for (int32_t id = 1; id <= 130; ++id) EXPECT_EQ(ie_id_by_key(utf8_from_wcs(item_effect(id).k.view())), id) << id;
    // Unknown and empty keys both map to 0, the id that stands for no effect.
    EXPECT_EQ(ie_id_by_key("no_such_effect"), 0);
    EXPECT_EQ(ie_id_by_key(""), 0);
}

TEST_F(IeTest, RarityLevelsAndCategories)
{
    // Levels 7 and -1 lie outside the table and must give an empty row with zero figures, not a
    // neighbouring level.
    struct lv {
        int32_t i;
        const char* k;
        uint32_t clr;
        int32_t v1, v2, v3;
    } lvs[] = {{1, "normal", 0xfff8f8ee, 10, 10, 1000}, {4, "epic", 0xffeedd33, 20, 30, 2000},
               {6, "relic", 0xffee3366, 30, 40, 4000}, {7, "", 0, 0, 0, 0}, {-1, "", 0, 0, 0, 0}};
    for (const lv& l : lvs) {
        const ex_info_t& r = rarity_info(l.i);
        EXPECT_EQ(utf8_from_wcs(r.k.view()), l.k) << l.i;
        EXPECT_EQ(r.clr, l.clr) << l.i;
        EXPECT_EQ(r.v[0], l.v1) << l.i;
        EXPECT_EQ(r.v[1], l.v2) << l.i;
        EXPECT_EQ(r.v[2], l.v3) << l.i;
    }
    EXPECT_EQ(utf8_from_wcs(enchant_category(4).k.view()), "ench_cat_ex_def");
    EXPECT_EQ(enchant_category(4).v[0], 18);
    EXPECT_EQ(enchant_category(4).v[1], 27);
    EXPECT_TRUE(enchant_category(6).k.empty());
    EXPECT_TRUE(enchant_category(-3).k.empty());
}

TEST_F(IeTest, MagnitudeBySevenSteps)
{
    // A dice magnitude holds count and sides in one number: dice(3, 6) is ie_big_dice + 30006. In
    // the weapon rows only the count grows with the enhancement. Effect 102 fades in battle, from
    // 50 in round 0 to 30 in round 2 and 20 in round 3, where it stays. Effect 126 has a value
    // only on armour of material 10.
    struct mcase {
        const char* what;
        int32_t tmpl, enh, mat, e;
        bool plain;
        int32_t round;  // -1: no battle running
        int32_t want;
    } cases[] = {
        {"f1 at +0", t_sword, 0, 0, 1, false, -1, dice(1, 6)},
        {"f1 at +2", t_sword, 2, 0, 1, false, -1, dice(1, 6)},
        {"f1 at +4", t_sword, 4, 0, 1, false, -1, dice(2, 6)},
        {"f1 at +5", t_sword, 5, 0, 1, false, -1, dice(3, 6)},
        {"pwr at +3", t_sword, 3, 0, 12, false, -1, dice(4, 6)},
        {"sr2 on +3 armour", t_amr_l, 3, 0, 22, false, -1, 22},
        {"amr2 at +3", t_amr_l, 3, 0, 44, false, -1, 6},
        {"dr2 at +2", t_amr_l, 2, 0, 16, false, -1, 8},
        {"fixed luck2 at +5", t_amr_l, 5, 0, 52, false, -1, 2},
        {"slow at +1", t_sword, 1, 0, 117, false, -1, 16},
        {"slow at +3", t_sword, 3, 0, 117, false, -1, 25},
        {"slow at +8 (the middle term stops at 5)", t_sword, 8, 0, 117, false, -1, 16 + 7 + 5 + 17},
        {"zero val", t_sword, 3, 0, 9, false, -1, 0},
        {"mis2 round 0", t_amr_l, 0, 0, 102, false, 0, 50},
        {"mis2 round 2", t_amr_l, 0, 0, 102, false, 2, 30},
        {"mis2 round 3", t_amr_l, 0, 0, 102, false, 3, 20},
        {"mis2 round 9", t_amr_l, 0, 0, 102, false, 9, 20},
        {"mis2 plain in round 2", t_amr_l, 0, 0, 102, true, 2, 50},
        {"mis2 without a battle", t_amr_l, 0, 0, 102, false, -1, 50},
        {"126 light +2", t_amr_l, 2, 10, 126, false, -1, 2},
        {"126 medium +2", t_amr_m, 2, 10, 126, false, -1, 4},
        {"126 heavy +0", t_amr_h, 0, 10, 126, false, -1, 3},
        {"126 heavy of material 9", t_amr_h, 2, 9, 126, false, -1, 0},
        {"126 on a weapon of material 10", t_sword, 2, 10, 126, false, -1, 0},
        {"unknown id", t_sword, 2, 0, 500, false, -1, 0},
    };
    for (const mcase& c : cases) {
        // The hooks are cleared for each row, since a battle left over from the row before would
        // make the next magnitude fade.
        ie_hooks() = ie_hooks_t();
        if (c.round >= 0) in_battle(c.round);
        EXPECT_EQ(item(c.tmpl, c.enh, c.mat).ie_val(c.e, c.plain), c.want) << c.what;
    }
    // A result set ends the fading: the base value again.
    ie_hooks().btl_no_result = [] { return false; };
    // Round 4 would give the faded 20 if the round alone counted; 50 shows that a decided battle
    // is treated like none.
    ie_hooks().btl_round = [] { return 4; };
    EXPECT_EQ(item(t_amr_l, 0).ie_val(102), 50);
    // Huge enhancements stay inside the figures instead of wrapping.
    EXPECT_EQ(item(t_amr_l, 2000000000).ie_val(15), INT32_MAX);
    // The dice count stops at 9999 while the sides stay 6, so the code keeps its layout even for
    // an absurd enhancement.
    EXPECT_EQ(item(t_sword, 2000000000).ie_val(1), dice(9999, 6));
}

TEST_F(IeTest, EffectListOrderAndRarity)
{
    // Medium armour of material 10, so that effect 126 comes from the material on top of the
    // built-in effects and the slots.
    itm_t& tp = put(5020, 4, 2);
    tp.bes = {5, 0, 7, 0};
    itm2_t it = item(5020, 1, 10);
    it.ies[1] = 127;
    it.ies[2] = 12;
    // The order is fixed: built-in effects, then slots, then the material's effect. Zeros are
    // skipped in each part.
    EXPECT_EQ(it.ie_list(7), (std::vector<int32_t>{5, 7, 127, 12, 126}));
    // The argument is a bit set of sources: 1 selects the built-in effects, and 6 the slots
    // together with the material's effect.
    EXPECT_EQ(it.ie_list(1), (std::vector<int32_t>{5, 7}));
    EXPECT_EQ(it.ie_list(6), (std::vector<int32_t>{127, 12, 126}));
    EXPECT_TRUE(it.has_ie(126));
    EXPECT_TRUE(it.has_ie(7));
    // Empty slots hold 0, yet 0 must not be found as an effect.
    EXPECT_FALSE(it.has_ie(0));
    // Only the item's own slots count, and one still to be rolled counts as used. Built-in effects
    // and the 126 of the material do not.
    EXPECT_EQ(it.ies_used(), 2);
    EXPECT_TRUE(it.has_ie_to_roll());
    it.mat = 9;
    EXPECT_FALSE(it.has_ie(126));

    // The enhanced rows without a template rarity fit 2 plus the used slots: none gives 2, three
    // give 5, four give 6, a slot still to roll included. At +0 the sword stays at 1 in spite of
    // its two effects, and a rarity set on the template decides regardless of slots or
    // enhancement.
    struct rcase {
        const char* what;
        int32_t tmpl, enh;
        std::vector<int32_t> ies;
        int32_t want;
    } cases[] = {
        {"template rarity 5 whatever the slots", t_legend, 0, {}, 5},
        {"template rarity 5 with four slots", t_legend, 9, {1, 2, 3, 4}, 5},
        {"template rarity capped at 6", t_relic, 0, {}, 6},
        {"potion", itm_id_potion, 0, {}, 2},
        {"scroll", itm_id_scroll, 3, {1, 2, 3}, 2},
        {"plain item", t_sword, 0, {1, 2}, 1},
        {"+1 without effects", t_sword, 1, {}, 2},
        {"+2 sword with three effects", t_sword, 2, {1, 7, 10}, 5},
        {"four effects, one still to roll", t_sword, 2, {1, 7, 10, 127}, 6},
    };
    for (const rcase& c : cases) {
        itm2_t r = item(c.tmpl, c.enh);
        // Slots without a listed value keep the 0 of the fresh item. A row may list at most four
        // ids, as nothing here checks the length.
        std::copy(c.ies.begin(), c.ies.end(), r.ies);
        EXPECT_EQ(r.rarity(), c.want) << c.what;
    }
}

TEST_F(IeTest, CandidatesFitTheTemplate)
{
    // Shields take the shield effects up to their level, never 126..130.
    EXPECT_EQ(ie_candidates(t_shd, 1), (std::vector<int32_t>{15, 18, 21, 25, 92, 93}));
    // No candidates come back both for a known template that takes no random effects and for an id
    // without a template.
    EXPECT_TRUE(ie_candidates(t_ring, 10).empty());
    EXPECT_TRUE(ie_candidates(999999, 10).empty());
    // Level 5 is high enough for "kill", so what is missing from a list below is missing because
    // of the template, not the level.
    std::vector<int32_t> sword = ie_candidates(t_sword, 5), mace = ie_candidates(t_mace, 5),
                         bow = ie_candidates(t_bow, 5), amr = ie_candidates(t_amr_l, 5);
    auto has = [](const std::vector<int32_t>& v, int32_t e) { return std::find(v.begin(), v.end(), e) != v.end(); };
    // "ch" wants a melee slashing or piercing weapon; "bleed" any melee or ranged weapon.
    EXPECT_TRUE(has(sword, 7));
    EXPECT_FALSE(has(mace, 7));
    EXPECT_FALSE(has(bow, 7));
    EXPECT_TRUE(has(bow, 10));
    // "dist" is for weapons with a range; "vampire" for melee slashing or piercing ones only.
    EXPECT_TRUE(has(bow, 8));
    EXPECT_FALSE(has(sword, 8));
    EXPECT_TRUE(has(sword, 14));
    EXPECT_FALSE(has(mace, 14));
    EXPECT_FALSE(has(bow, 14));
    // "kill_ud" wants bludgeoning.
    EXPECT_TRUE(has(mace, 11));
    EXPECT_FALSE(has(sword, 11));
    // Each armour candidate must carry the armour flag, which keeps weapon effects out whatever
    // their level.
    for (int32_t e : amr) EXPECT_TRUE(item_effect(e).flags & ie_f_amr) << e;
    for (int32_t e : sword) EXPECT_LE(e, 125);
    // The level bounds them: "kill" needs 5.
    EXPECT_TRUE(has(sword, 13));
    EXPECT_FALSE(has(ie_candidates(t_sword, 4), 13));
    // The alignment effects leave with "hr_aln_ench_0".
    EXPECT_TRUE(has(sword, 81));
    // With the rule switched on, the effects of kind 44 disappear from the candidates themselves,
    // so they can no longer be rolled at all.
    hr_aln_ench_0 = 1;
    for (int32_t e : ie_candidates(t_sword, 5)) EXPECT_NE(item_effect(e).kind, 44) << e;
    // Choice count: each non-zero kind once, kind 0 each.
    hr_aln_ench_0 = 0;
    // The count is of kinds, not of candidates. At level 3 "dr2" and "dr3" join "dr1", but they
    // share its kind, so the number of choices is still 6.
    EXPECT_EQ(ie_choice_count(t_shd, 1), 6);
    EXPECT_EQ(ie_choice_count(t_shd, 3), 6);  // dr, er, sr, ac_rng kinds and the two kind-0 effects
}

TEST_F(IeTest, RollOrderKeepsOneEffectPerKindByTheHouseRule)
{
    // The ids of the elemental damage group and the alignment group. Under the house rule the two
    // count as a single kind; without it each goes its own way.
    const std::set<int32_t> dmg43 = {1, 2, 3, 4, 12}, aln = {81, 82, 83, 84};
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        crt_srand(seed);
        hr_dmg_ench_1 = 1;
        std::vector<int32_t> o = ie_roll_order(t_sword, 5);
        int n_dmg = 0;
        std::set<int32_t> kinds;
        for (int32_t e : o) {
            n_dmg += dmg43.count(e) + aln.count(e);
            const int32_t k = nkind(e);
            // Effects of kind 0 are independent of one another, so several may stand in one order.
            // For the others, insert reports false if the kind was already there.
            if (k != 0) {
                EXPECT_TRUE(kinds.insert(k).second) << "kind twice: " << k;
            }
        }
        // Exactly one, not at most one: thinning must leave one effect of the joint kind and not
        // drop the kind altogether.
        EXPECT_EQ(n_dmg, 1) << "seed " << seed;

        hr_dmg_ench_1 = 0;
        // Seeded again with the same number, so both halves of the loop start from the same
        // generator state and differ only in the rule.
        crt_srand(seed);
        o = ie_roll_order(t_sword, 5);
        int n_aln = 0;
        for (int32_t e : o) n_aln += aln.count(e);
        EXPECT_EQ(n_aln, 1) << "seed " << seed;
        // With the rule off, effects 1 to 4 no longer push each other out and must all be in the
        // order, while the alignment effects still leave just one.
        for (int32_t e : {1, 2, 3, 4}) EXPECT_NE(std::find(o.begin(), o.end(), e), o.end()) << e;
    }
}

TEST_F(IeTest, RollOrderHoldsWeightedEffectsBack)
{
    // On a +3 shield "dr1" (no weight), "dr2" (10 %) and "dr3" (1 %) share a kind: the weighted
    // ones mostly go behind it and are thinned away.
    int kept[3] = {}, runs = 300;
    for (int s = 0; s < runs; ++s) {
        // Fixed seeds from 1000 to 1299 make the counts the same in each run, so the limits below
        // cannot fail by chance.
        crt_srand(uint32_t(1000 + s));
        const std::vector<int32_t> o = ie_roll_order(t_shd, 3);
        for (int32_t e : o)
            if (e >= 15 && e <= 17) ++kept[e - 15];
    }
    // One effect of the kind survives in each of the 300 orders, whichever of the three it is.
    EXPECT_EQ(kept[0] + kept[1] + kept[2], runs);
    // The limits are loose on purpose: more than 240 of 300 for "dr1", at least one "dr2" and
    // fewer than 15 "dr3". They check the weighting without fixing exact odds.
    EXPECT_GT(kept[0], runs * 8 / 10);
    EXPECT_GT(kept[1], 0);
    EXPECT_LT(kept[2], runs / 20);
}

TEST_F(IeTest, FillRerollsMarkedSlotsAroundKeptOnes)
{
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        crt_srand(seed);
        itm2_t it = item(t_sword, 1);
        // 127 marks a slot still to be rolled. The other two slots are 0 and, as checked below,
        // are not filled.
        it.ies[0] = it.ies[1] = 127;
        // The return value is the number of slots that received an effect.
        EXPECT_EQ(it.fill_ies(), 2) << seed;
        EXPECT_NE(it.ies[0], 0);
        EXPECT_NE(it.ies[0], 127);
        EXPECT_NE(it.ies[1], 0);
        EXPECT_NE(it.ies[1], 127);
        EXPECT_NE(it.ies[0], it.ies[1]);
        EXPECT_EQ(it.ies[2], 0);
        EXPECT_EQ(it.ies[3], 0);
        // Two rolled effects may share kind 0 but no other kind; the check that the ids differ
        // stands above.
        const int32_t k0 = nkind(it.ies[0]);
        EXPECT_TRUE(k0 == 0 || k0 != nkind(it.ies[1])) << slots(it);

        // A kept effect stays where it is and keeps its kind away from the re-rolled slots.
        itm2_t kept = item(t_sword, 3);
        // Marked and kept slots alternate, which shows that the fill goes by the mark and does not
        // move the kept effects together.
        kept.ies[0] = 127;
        kept.ies[1] = 6;  // "def2", kind 11
        kept.ies[2] = 127;
        kept.ies[3] = 7;  // "ch", kind 0
        EXPECT_EQ(kept.fill_ies(), 2);
        EXPECT_EQ(kept.ies[1], 6);
        EXPECT_EQ(kept.ies[3], 7);
        for (int32_t s : {0, 2}) {
            // The kept "def2" blocks its whole kind, whereas "ch" has kind 0 and so blocks only
            // its own id.
            EXPECT_NE(nkind(kept.ies[s]), 11) << slots(kept);
            EXPECT_NE(kept.ies[s], 7) << slots(kept);
            EXPECT_NE(kept.ies[s], 127);
        }
    }
    // No candidates: the marked slots stay marked.
    itm2_t ring = item(t_ring, 3);
    ring.ies[0] = ring.ies[1] = 127;
    // With no candidate at all nothing is touched, unlike the shield below, which has some
    // candidates but too few.
    EXPECT_EQ(ring.fill_ies(), 0);
    EXPECT_EQ(slots(ring), "127,127,0,0");
    // Fewer candidates than marked slots: the slots left over are emptied.
    ie_excl_scope_t ex({15, 18, 21, 25});
    // A +1 shield has six candidates; the four excluded ones leave 92 and 93 for four marked
    // slots.
    itm2_t shd = item(t_shd, 1);
    shd.mark_ies(4);
    EXPECT_EQ(shd.fill_ies(), 2);
    // Compared as a set, since this test is about which effects are drawn and not about their
    // order.
    EXPECT_EQ(std::set<int32_t>(shd.ies, shd.ies + 2), (std::set<int32_t>{92, 93}));
    EXPECT_EQ(shd.ies[2], 0);
    EXPECT_EQ(shd.ies[3], 0);
}

TEST_F(IeTest, RollTakesNoMoreThanTheThinnedOrder)
{
    {
        // The inner block ends the life of the exclusion scope, so the rolls after it work with
        // the full candidate list again.
        ie_excl_scope_t ex({15, 18, 21, 92});
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            crt_srand(seed);
            itm2_t it = item(t_shd, 1);
            it.roll_ies(4);
            // Only 25 and 93 are left, so asking for four effects fills two slots and leaves the
            // others at 0, with no repeats to make up the number.
            EXPECT_EQ(std::set<int32_t>(it.ies, it.ies + 2), (std::set<int32_t>{25, 93})) << slots(it);
            EXPECT_EQ(it.ies[2], 0);
            EXPECT_EQ(it.ies[3], 0);
        }
    }
    // The scope cleared the list.
    bool saw_dr1 = false;
    // Effect 15 was excluded above, so seeing it once is enough proof that the list was cleared.
    // Up to twenty seeds are tried, as one roll of four out of six may miss it.
    for (uint32_t seed = 1; seed <= 20 && !saw_dr1; ++seed) {
        crt_srand(seed);
        itm2_t it = item(t_shd, 1);
        it.roll_ies(4);
        saw_dr1 = it.has_ie(15);
    }
    EXPECT_TRUE(saw_dr1);
    // n of 0 or less leaves the slots alone; n above 4 fills four.
    itm2_t it = item(t_sword, 5);
    // A value is planted so that a roll of nothing which still clears or sorts the slots would be
    // noticed.
    it.ies[2] = 3;
    it.roll_ies(0);
    it.roll_ies(-2);
    EXPECT_EQ(slots(it), "0,0,3,0");
    it.clear_ies();
    it.roll_ies(9);
    EXPECT_EQ(it.ies_used(), 4);
}

TEST_F(IeTest, SlotsSortBySortListThenIdEmptyLast)
{
    // A listed effect sorts by its position in the list, an unlisted one by its id. With the list
    // 30, 10 the keys are 0 for 30, 1 for 10 and 5 for 5, which gives 30, 10, 5. Empty slots go
    // last although 0 is the smallest number.
    struct scase {
        std::vector<int32_t> sort;
        int32_t in[4];
        const char* want;
    } cases[] = {
        {{}, {12, 0, 3, 127}, "3,12,127,0"},
        {{30, 10}, {0, 10, 5, 30}, "30,10,5,0"},
        // Listed at position 4: sorts as 4, after id 3 and before id 5; ties keep their order.
        {{1, 2, 3, 4, 99}, {5, 99, 0, 3}, "3,99,5,0"},
        {{7, 1}, {1, 0, 0, 7}, "7,1,0,0"},
    };
    for (const scase& c : cases) {
        rc::enchs_sort = c.sort;
        itm2_t it;
        std::copy(std::begin(c.in), std::end(c.in), it.ies);
        ie_slots_sort(it.ies);
        EXPECT_EQ(slots(it), c.want);
    }
    // A roll leaves its slots in that order.
    rc::enchs_sort = {93, 25};
    // Leaves just 25 and 93, so both are drawn with each seed and only their order is open. By id
    // 25 would come first; the sort list turns that round.
    ie_excl_scope_t ex({15, 18, 21, 92});
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        crt_srand(seed);
        itm2_t it = item(t_shd, 1);
        it.roll_ies(2);
        EXPECT_EQ(slots(it), "93,25,0,0");
    }
}

TEST_F(IeTest, KeepAndMarkTurnSlotsIntoRolls)
{
    itm2_t it = item(t_sword, 3);
    const int32_t start[4] = {5, 0, 7, 12};
    std::copy(std::begin(start), std::end(start), it.ies);
    // The list names slot positions, not effect ids. Position 2 keeps its 7, the other filled
    // slots become marks, and the empty slot 1 stays empty instead of gaining a roll.
    it.keep_ies({2});
    EXPECT_EQ(slots(it), "127,0,7,127");
    // Keeping each position changes nothing more; a slot that is already marked does not get its
    // former effect back.
    it.keep_ies({0, 1, 2, 3});
    EXPECT_EQ(slots(it), "127,0,7,127");
    it.clear_ies();
    EXPECT_FALSE(it.has_ies());
    it.mark_ies(2);
    EXPECT_EQ(slots(it), "127,127,0,0");
    // Counts are held to the slots there are: 9 marks all four, and -1 below marks none.
    it.mark_ies(9);
    EXPECT_EQ(slots(it), "127,127,127,127");
    it.clear_ies();
    it.mark_ies(-1);
    EXPECT_EQ(slots(it), "0,0,0,0");
}

}  // namespace ie_test
