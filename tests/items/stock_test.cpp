// Shop stock: the town shops' samples and counts, the site level 8 extras, the alchemist's
// caster levels, the arena tabs and upgrades, and the item placeholders with a picker stand-in.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "items/ipot.h"
#include "items/itm_pred.h"
#include "items/stock.h"
#include "loot_fixture.h"
#include "rules/pwr.h"
#include "rules/uflags.h"
#include "world/site_setup.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace {

// Stock test: the loot fixture with the town lists, a party level, owned arena upgrades and three
// spells of levels 1..3 for the potions.
class StockTest : public LootTest {
protected:
    void SetUp() override
    {
        LootTest::SetUp();
        saved_grps_ = rd_potion_grps;
        saved_ex_ = shop_ex_enh;
        rd_potion_grps.clear();
        pwrs_free();
        for (auto [id, lv] : std::map<int32_t, int32_t>{{126, 1}, {146, 1}, {492, 2}, {131, 3}}) {
            Pwr& p = *pwr_new(id, true);
            p.flags = pwf_spl;
            p.lv_v = lv;
        }
        potion_pwrs = {146, 492, 131};
        pwrs_potion = {126, 146, 492, 131};
        for (int32_t id : {9110, 9120, 9122, 9124}) put(id, 31, 0, 0, 0);
        put(lt_cpt, 28, 1, 0, 1);
        put(lt_rare5, 16, 5, 3, 1);  // offered by no list but the wondrous one
        set_list("itms_wpn_amr_low", {27, 28, 60, 63, 68});
        set_list("itms_amo", {166, 167, 168});
        for (const char* l : {"_itms_mat_a_vlg", "_itms_mat_a_cty", "_itms_mat_b_cty", "_itms_mat_c_cty"})
            set_list(l, {lt_stone});
        set_list("_itms_mat_b_vlg", {lt_ore});
        for (const char* l : {"_itms_mat_a_cpt", "_itms_mat_b_cpt", "_itms_mat_c_cpt"}) set_list(l, {lt_cpt});
        set_list("_itms_wpn_amr_cm", {27, 68});
        set_list("_itms_wond_cm", {lt_neck, lt_ring});
        set_list("_itms_wond", {lt_neck, lt_head, lt_ring, lt_rare5});
        set_list("_itms_wond_base", {lt_neck, lt_head, lt_ring, lt_rare5});
        stock_hooks().pty_lv = [this] { return pty_lv; };
        stock_hooks().arn_upd_owned = [this](int32_t u) { return owned.count(u) != 0; };
    }
    void TearDown() override
    {
        pwrs_free();
        rd_potion_grps = saved_grps_;
        shop_ex_enh = saved_ex_;
        LootTest::TearDown();
    }
    // Count of items of an id in a vector.
    static int32_t n_of(const std::vector<itm2_t>& v, int32_t id)
    {
        return static_cast<int32_t>(std::count_if(v.begin(), v.end(), [&](const itm2_t& it) { return it.id == id; }));
    }

    static constexpr int32_t lt_cpt = 3003;  // a material only the capital sells
    static constexpr int32_t lt_rare5 = 7005;  // a worn item of rarity 5 (tier 3)
    int32_t pty_lv = 1;                      // party level the hook gives
    std::set<int32_t> owned;                 // arena upgrades owned

private:
    std::vector<int32_t> saved_grps_;
    int32_t saved_ex_ = 0;
};

TEST_F(StockTest, GeneralStoreAtSiteLevelOne)
{
    int32_t ammo_lo = INT32_MAX, ammo_hi = 0;
    std::set<int32_t> gear_kinds;
    for (int seed = 1; seed <= 400; ++seed) {
        rnd_seed(seed);
        std::vector<itm2_t> v;
        stock_general(v, 1);
        ASSERT_FALSE(v.empty());
        EXPECT_EQ(v[0].id, 9122);
        EXPECT_EQ(v[0].count(), 1);
        int32_t gear = 0;
        for (const itm2_t& it : v) {
            const int32_t t = it.tmpl().t;
            if (t == 1 || t == 4) {
                ++gear;
                EXPECT_EQ(it.count(), 1);
                EXPECT_EQ(it.enh, 0);
                EXPECT_FALSE(it.has_ies());
            } else if (t == 3) {
                ammo_lo = std::min(ammo_lo, it.count());
                ammo_hi = std::max(ammo_hi, it.count());
            }
        }
        EXPECT_GE(gear, 1);
        EXPECT_LE(gear, 3);
        gear_kinds.insert(gear);
        EXPECT_EQ(n_of(v, lt_stone), 1);
        EXPECT_EQ(n_of(v, lt_ore), 1);
    }
    EXPECT_EQ(gear_kinds.size(), 3u);
    // rnd_tri(6) + 2: 2..7 (the count base is 5 x 1 x 1).
    EXPECT_EQ(ammo_lo, 2);
    EXPECT_EQ(ammo_hi, 7);

    // Site level 0 is taken as 1, with a log line.
    debug_capture_t cap;
    for (int32_t s : {0, -4}) {
        rnd_seed(8);
        std::vector<itm2_t> a, b;
        stock_general(a, s);
        rnd_seed(8);
        stock_general(b, 1);
        EXPECT_EQ(itm_texts(a), itm_texts(b)) << s;
    }
    EXPECT_TRUE(cap.has(u"site level 0 taken as 1"));
    std::vector<itm2_t> huge;
    stock_general(huge, INT32_MAX);  // squares held to int32: no overflow
    EXPECT_FALSE(huge.empty());
}

TEST_F(StockTest, SmithAddsTheCapitalsGoodsAtSiteLevelEightOnly)
{
    rc::rare_rates = {1};  // the lowest rarity of each range
    pty_lv = 10;
    bool ring = false;
    for (int seed = 1; seed <= 200; ++seed) {
        rnd_seed(seed);
        std::vector<itm2_t> at8, at7, at9;
        stock_smith(at8, 10, 8);
        stock_smith(at7, 10, 7);
        stock_smith(at9, 10, 9);
        EXPECT_EQ(n_of(at8, lt_cpt), 3) << "three capital lists";
        EXPECT_EQ(n_of(at7, lt_cpt), 0);
        EXPECT_EQ(n_of(at9, lt_cpt), 0) << "site level 8 only";
        EXPECT_EQ(n_of(at7, lt_ring), 0) << "rarity 2..4 at tier 3: the ring (4) only at 8";
        EXPECT_EQ(n_of(at8, 9122), 1);
        ring = ring || n_of(at8, lt_ring) > 0;
        for (const itm2_t& it : at8)
            if (it.id == 9124) {
                EXPECT_GE(it.count(), 8);
                EXPECT_LE(it.count(), 16);
            }
    }
    EXPECT_TRUE(ring);
}

// A town's month stock by its service bits: tab 4 (bit 0x10) is the general store for the town
// size, tab 5 (bit 0x20) the smith for the party level and town size. Villages and forts have tab 4
// only and sell no capital goods; cities and the capital have tab 5, and the capital's wares come
// from it.
TEST_F(StockTest, TownTabsTakeTheirGeneratorsByServiceBits)
{
    site_hooks().market_stock = [](wsite_t&, std::vector<itm2_t>&) {};
    const struct {
        const char* what;
        int32_t type, size;
        bool tab4, tab5, cpt;
    } rows[] = {
        {"thorp", 1, 1, true, false, false},       {"large village", 1, 5, true, false, false},
        {"fort", 4, 3, true, false, false},        {"small city", 2, 6, false, true, false},
        {"large city", 2, 7, false, true, false},  {"capital", 3, 8, false, true, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const std::unique_ptr<wsite_t> s = site_new();
        s->type = r.type;
        s->town_size = r.size;
        rnd_seed(11);
        town_month_stock(*s);
        ASSERT_EQ(!s->stock[4].empty(), r.tab4);
        ASSERT_EQ(!s->stock[5].empty(), r.tab5);
        if (r.tab4) {
            EXPECT_EQ(s->stock[4][0].id, 9122) << "the general store opens with its bent wires";
            EXPECT_EQ(n_of(s->stock[4], lt_cpt), 0);
            for (const itm2_t& it : s->stock[4])
                EXPECT_EQ(it.enh, 0) << "plain gear only";
        }
        if (r.tab5)
            EXPECT_EQ(n_of(s->stock[5], lt_cpt), r.cpt ? 3 : 0) << "the capital lists";
        EXPECT_EQ(s->stock0[4].size(), s->stock[4].size());
        EXPECT_EQ(s->stock0[5].size(), s->stock[5].size());
    }
    site_hooks().market_stock = nullptr;
}

TEST_F(StockTest, AlchemistOffersPowersFromTheirMinimumCasterLevel)
{
    struct row_t {
        int32_t pty_lv;
        std::set<int32_t> allowed;  // besides the first potion of power 126
    };
    const row_t rows[] = {
        {1, {146}},            // 2 x 1 - 1 = 1
        {3, {146, 492}},       // 2 x 2 - 1 = 3
        {5, {146, 492, 131}},  // 2 x 3 - 1 = 5
    };
    for (const row_t& r : rows) {
        std::set<int32_t> seen;
        for (int seed = 1; seed <= 100; ++seed) {
            rnd_seed(seed);
            std::vector<itm2_t> v;
            stock_alchemist(v, r.pty_lv, 4);
            ASSERT_FALSE(v.empty());
            EXPECT_EQ(v[0].pwr, 126);
            EXPECT_EQ(v[0].id, itm_id_potion);
            for (size_t i = 1; i < v.size(); ++i) {
                seen.insert(v[i].pwr);
                EXPECT_GE(v[i].count(), 1);
            }
            EXPECT_LE(v.size(), 4u) << "at most the list's three powers";
        }
        EXPECT_EQ(seen, r.allowed) << r.pty_lv;
    }
}

TEST_F(StockTest, ArenaUpgradesRaiseTheRarityStepByStep)
{
    rc::rare_rates = {1};  // a drawn rarity of 2
    struct row_t {
        std::set<int32_t> owned;
        int32_t wond;  // the only wondrous item made (0: none)
    };
    const row_t rows[] = {
        {{}, lt_neck},
        {{311}, lt_head},         // 2 -> 3
        {{311, 312}, lt_ring},    // 2 -> 3 -> 4, and 313 is not owned: stays 4
        {{312}, lt_neck},         // 311 missing: nothing rises
        {{311, 312, 313}, lt_rare5},    // 2 -> 5
        {{311, 312, 313, 314}, -1},  // 2 -> 6: no wondrous item of rarity 6
    };
    for (const row_t& r : rows) {
        owned = r.owned;
        std::set<int32_t> wonds;
        for (int seed = 1; seed <= 80; ++seed) {
            rnd_seed(seed);
            std::vector<itm2_t> v;
            stock_arena_ench(v, 10);
            for (const itm2_t& it : v)
                if (it.tmpl().t >= 5 && it.tmpl().t <= 16) wonds.insert(it.id);
        }
        if (r.wond > 0) EXPECT_EQ(wonds, std::set<int32_t>{r.wond}) << ::testing::PrintToString(r.owned);
        if (r.wond < 0) EXPECT_TRUE(wonds.empty()) << ::testing::PrintToString(r.owned);
    }

    // Upgrade 316: no random potions.
    owned = {316};
    for (int seed = 1; seed <= 40; ++seed) {
        rnd_seed(seed);
        std::vector<itm2_t> v;
        stock_arena_ench(v, 10);
        EXPECT_EQ(n_of(v, itm_id_potion), 0);
    }
}

TEST_F(StockTest, ArenaTabsFollowTheTierAndTheUpgrades)
{
    // T = party tier + the shop's extra enhancement; 0 empties three tabs.
    owned = {311, 312, 313, 314, 315};
    pty_lv = 4;  // tier 1
    shop_ex_enh = -1;
    std::vector<itm2_t> enh, pots, wond;
    stock_gear_enh(enh, 2);
    stock_potions(pots);
    stock_wond_upg(wond);
    EXPECT_TRUE(enh.empty());
    EXPECT_TRUE(pots.empty());
    EXPECT_TRUE(wond.empty());

    shop_ex_enh = 1;  // T = 2
    stock_potions(pots);
    ASSERT_EQ(pots.size(), 4u) << "every power of the potion list, 126 included";
    const int32_t pwrs[] = {126, 146, 492, 131};
    for (size_t i = 0; i < pots.size(); ++i) {
        EXPECT_EQ(pots[i].pwr, pwrs[i]);
        EXPECT_EQ(pots[i].count(), stock_unlimited);
        itm2_t at5;
        itm_set_pwr_item(at5, pwrs[i], 5, 1, 0);
        EXPECT_EQ(pots[i].enh, at5.enh) << "caster level of tier 2: 5";
    }
    stock_wond_upg(wond);
    std::vector<int32_t> ids;
    for (const itm2_t& it : wond) ids.push_back(it.id);
    EXPECT_EQ(ids, (std::vector<int32_t>{lt_neck, lt_head, lt_ring}));
    for (const itm2_t& it : wond) EXPECT_EQ(it.count(), stock_unlimited);
    owned = {311, 313};  // rarity 2 and 4 only
    wond.clear();
    stock_wond_upg(wond);
    ids.clear();
    for (const itm2_t& it : wond) ids.push_back(it.id);
    EXPECT_EQ(ids, (std::vector<int32_t>{lt_neck, lt_ring}));

    struct row_t {
        int32_t slots, marked;
    };
    for (const row_t& r : {row_t{0, 0}, row_t{2, 2}, row_t{9, 4}}) {
        std::vector<itm2_t> v;
        stock_gear_enh(v, r.slots);
        ASSERT_EQ(v.size(), 5u);
        for (const itm2_t& it : v) {
            EXPECT_EQ(std::count(it.ies, it.ies + 4, stock_ie_to_roll), r.marked) << r.slots;
            EXPECT_EQ(it.enh, 2);
            EXPECT_EQ(it.count(), stock_unlimited);
        }
    }

    // Masterwork tab: the flags are masterwork alone, bows and crossbows by the flags.
    std::vector<itm2_t> mw;
    stock_gear_mw(mw, 5, 6);
    for (const itm2_t& it : mw) {
        const uint32_t want = itm_f_mw | (it.id == 60 ? itm_f_bow_cs : 0u) | (it.id == 63 ? itm_f_bow_mg : 0u);
        EXPECT_EQ(it.flags, want) << it.id;
        EXPECT_EQ(it.count(), 5);
    }
}

TEST_F(StockTest, MaterialGearAndAmmunitionByUpgrade)
{
    pty_lv = 10;  // tier 3
    struct row_t {
        std::set<int32_t> owned;
        int32_t mat, enh, slots;
        bool mw;
    };
    const row_t rows[] = {
        {{}, 10, 0, 0, false},
        {{301}, 8, 0, 0, true},             // masterwork where no plus shows
        {{301}, 10, 0, 0, false},           // a special material already shows one
        {{301, 302}, 10, 3, 0, false},
        {{302, 303, 305}, 10, 3, 3, false}, // the first owned of 306, 305, 304, 303
        {{303, 306}, 10, 3, 4, false},
    };
    for (const row_t& r : rows) {
        owned = r.owned;
        std::vector<itm2_t> v;
        stock_mat_gear(v, r.mat, true);
        const std::string where = ::testing::PrintToString(r.owned) + " material " + std::to_string(r.mat);
        ASSERT_FALSE(v.empty()) << where;
        for (const itm2_t& it : v) {
            EXPECT_TRUE(it.tmpl().takes_mat(r.mat)) << where;
            EXPECT_EQ(it.mat, r.mat) << where;
            EXPECT_EQ(it.enh, r.enh) << where;
            EXPECT_EQ(std::count(it.ies, it.ies + 4, stock_ie_to_roll), r.slots) << where;
            EXPECT_EQ((it.flags & itm_f_mw) != 0, r.mw) << where;
        }
        std::vector<itm2_t> plain;
        stock_mat_gear(plain, r.mat, false);
        for (const itm2_t& it : plain) EXPECT_EQ(it.enh, 0) << "without upgrades";
    }

    owned = {301, 302, 308};
    std::vector<itm2_t> ammo;
    stock_ammo(ammo, true);
    ASSERT_GE(ammo.size(), 9u);
    EXPECT_EQ(ammo[0].flags, 0u);
    EXPECT_EQ(ammo[3].flags, itm_f_mw) << "301: the list again, masterwork";
    EXPECT_EQ(ammo[6].enh, 3) << "302: again with the party tier";
    for (size_t i = 9; i < ammo.size(); ++i) EXPECT_EQ(ammo[i].mat, 9) << "308: material 9";
    std::vector<itm2_t> bare;
    stock_ammo(bare, false);
    EXPECT_EQ(bare.size(), 3u);
}

TEST_F(StockTest, PlaceholdersAsRows)
{
    struct row_t {
        int32_t id, lv;
        int32_t rare, sel;  // 0 rarity: not a choice
    };
    const row_t rows[] = {
        {9210, 0, 1, 121},  // t + 0 = 1
        {9212, 3, 3, 121},  // tier 1: 1 + 2, below 9212 - 9206
        {9210, 30, 4, 121}, // tier 7, capped at c - 9206 = 4
        {9212, 40, 6, 121}, // capped at 6
        {9213, 0, 2, 120},  // 1 + 9213 - 9212
        {9215, 3, 4, 120},
        {9225, 0, 5, 121},
        {9220, 50, 0, 121},
        {9236, 0, 6, 120},
        {9216, 3, 0, 0},    // rolled, not chosen
        {9219, 3, 0, 0},
        {9246, 3, 0, 0},
        {27, 3, 0, 0},
    };
    for (const row_t& r : rows) {
        int32_t rare = -1, sel = -1;
        const bool choice = ph_choice(r.id, r.lv, rare, sel);
        const std::string where = std::to_string(r.id) + " at level " + std::to_string(r.lv);
        EXPECT_EQ(choice, r.sel != 0) << where;
        if (!choice) continue;
        EXPECT_EQ(sel, r.sel) << where;
        EXPECT_EQ(rare, r.rare) << where;
    }
}

TEST_F(StockTest, PlaceholderPickerChoosesOrCancels)
{
    pty_lv = 4;  // tier 1 for the offered list
    struct call_t {
        std::vector<int32_t> ids;
        int32_t line_f, grp_f;
    };
    std::vector<call_t> calls;
    bool cancel_next = false;
    stock_hooks().itm_pick = [&](const std::vector<itm2_t>& list, int32_t line_f, int32_t grp_f, itm2_t& chosen) {
        call_t c{{}, line_f, grp_f};
        for (const itm2_t& it : list) c.ids.push_back(it.id);
        calls.push_back(c);
        if (cancel_next || list.empty()) return false;
        chosen = list.back();
        return true;
    };

    // 9222 (rarity 2, selector 121): the masterwright list, then the wondrous items of rarity 2.
    itm2_t ph;
    ph.set(9222, 1);
    EXPECT_EQ(resolve_placeholder(ph, 0, 100), 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].ids, (std::vector<int32_t>{27, 68, lt_neck}));
    EXPECT_EQ(calls[0].line_f, 512);
    EXPECT_EQ(calls[0].grp_f, 20);
    EXPECT_EQ(ph.id, lt_neck);
    EXPECT_EQ(ph.enh, 1);

    // 9231 (rarity 1, selector 120): masterwork pieces of the plain list; fine categories.
    itm2_t plain;
    plain.set(9231, 1);
    EXPECT_EQ(resolve_placeholder(plain, 0, 100), 1);
    EXPECT_EQ(calls[1].ids, (std::vector<int32_t>{27, 28, 60, 63, 68}));
    EXPECT_EQ(calls[1].line_f, 256);
    EXPECT_EQ(calls[1].grp_f, 12);
    EXPECT_EQ(plain.id, 68);
    EXPECT_TRUE(plain.flags & itm_f_mw);

    // Rolled placeholders keep their count for 9240..9246; others are not placeholders.
    itm2_t rolled;
    rolled.set(9241, 3);
    EXPECT_EQ(resolve_placeholder(rolled, 12, 100), 1);
    EXPECT_EQ(rolled.count(), 3);
    EXPECT_EQ(rolled.enh, 0) << "9240 and 9241 take tier 0";
    EXPECT_TRUE(rolled.flags & itm_f_mw) << "rarity 1: masterwork";
    itm2_t sword;
    sword.set(27, 1);
    EXPECT_EQ(resolve_placeholder(sword, 12, 100), 0);

    // A cancel stops the run: the cancelled and later placeholders stay.
    std::vector<itm2_t> v(4);
    v[0].set(9243, 1);
    v[1].set(9220, 1);
    v[2].set(9230, 1);
    v[3].set(9244, 1);
    calls.clear();
    cancel_next = true;
    EXPECT_EQ(resolve_placeholders(v, 5, 100), -1);
    EXPECT_NE(v[0].id, 9243);
    EXPECT_EQ(v[1].id, 9220);
    EXPECT_EQ(v[2].id, 9230);
    EXPECT_EQ(v[3].id, 9244);
    EXPECT_EQ(calls.size(), 1u);
    cancel_next = false;
    EXPECT_EQ(resolve_placeholders(v, 5, 100), 3) << "the first one is no placeholder any more";

    // Without a picker every choice is cancelled.
    stock_hooks().itm_pick = nullptr;
    itm2_t lone;
    lone.set(9225, 1);
    EXPECT_EQ(resolve_placeholder(lone, 0, 100), -1);
    EXPECT_EQ(lone.id, 9225);
}

}  // namespace
