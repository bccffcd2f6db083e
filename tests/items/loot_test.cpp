// Random loot: chest contents and their seed, custom bags, "lady_loot", the makers' counts, the
// treasure gold curve, drop rates, raw materials bought with gold, and a seeded property run over
// the bundled data.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "base/ini.h"
#include "base/lua_test_util.h"
#include "items/bag_ops.h"
#include "items/chest.h"
#include "items/itm_pred.h"
#include "items/items_bind.h"
#include "itm_fixture.h"
#include "loot_fixture.h"
#include "rules/lv_cost.h"

namespace {

TEST_F(LootTest, SameChestTwiceSameContentsAndLaterDrawsFollowTheRememberedValue)
{
    // Without any opening: the value drawn first reseeds the generator.
    rnd_seed(77);
    crt_srand(static_cast<uint32_t>(rnd()));
    const int plain_next = crt_rand();

    for (int32_t lv : {1, 6, 14}) {
        SCOPED_TRACE(lv);
        std::vector<itm2_t> a, b, c;
        rnd_seed(77);
        chest_contents(a, chest_of(lv, 4242));
        const int after_a = crt_rand();
        rnd_seed(9);
        chest_contents(b, chest_of(lv, 4242));
        rnd_seed(77);
        chest_contents(c, chest_of(lv, 5151));
        const int after_c = crt_rand();
        EXPECT_EQ(itm_texts(a), itm_texts(b)) << "the chest's seed alone fixes the contents";
        EXPECT_EQ(after_a, after_c) << "later draws do not follow from the chest's seed";
        EXPECT_EQ(after_a, plain_next) << "bags made inside must not change the reseed";
        EXPECT_FALSE(a.empty());
        // Two main resources (the first always), then two to six drawn items, merged and sorted.
        EXPECT_TRUE(std::is_sorted(a.begin(), a.end(), itm_order_less));
    }

    // Chests holding bags: each inner bag drew its own seed, yet the reseed is the remembered one.
    int32_t with_bags = 0;
    for (int32_t seed = 1; seed <= 60; ++seed) {
        std::vector<itm2_t> v;
        rnd_seed(77);
        chest_contents(v, chest_of(4, seed));
        EXPECT_EQ(crt_rand(), plain_next) << seed;
        with_bags += std::any_of(v.begin(), v.end(), [](const itm2_t& it) { return it.tmpl().t == 17; }) ? 1 : 0;
    }
    EXPECT_GT(with_bags, 0);
}

TEST_F(LootTest, ChestDrawsTwoToSixItemsAndSpendsDrawsThatFindNothing)
{
    itm_t& only = itm_db().by_id[lt_chest];
    only.bag_loot[0].clear();
    only.bag_loot[1].clear();
    only.bag_loot[2] = {112};  // plain gear: every draw makes one piece
    only.bag_loot[3] = {1};
    only.bag_loot[4] = {8};
    std::set<int32_t> sizes;
    for (int seed = 1; seed <= 300; ++seed) {
        std::vector<itm2_t> v;
        chest_contents(v, chest_of(3, seed));
        // Like pieces merge into one stack: count the pieces.
        int32_t n = 0;
        for (const itm2_t& it : v) n += it.count();
        sizes.insert(n);
    }
    EXPECT_EQ(*sizes.begin(), 2);
    EXPECT_EQ(*sizes.rbegin(), 6);

    // A kind that never finds anything makes nothing and still ends.
    only.bag_loot[2] = {111};
    only.bag_loot[4] = {0};
    rc::rare_rates = {1};  // rarity 2 always; the level-0 chest has tier 1, so only the neck fits
    itm_db().by_id[lt_neck].tier = 5;
    std::vector<itm2_t> none;
    chest_contents(none, chest_of(0, 31));
    EXPECT_TRUE(none.empty());

    // No triples at all: only the main resources.
    only.bag_loot[2].clear();
    std::vector<itm2_t> bare;
    chest_contents(bare, chest_of(5, 31));
    EXPECT_TRUE(bare.empty());
}

TEST_F(LootTest, CustomBagSeedGivesExactlyTheBagAndDrawsNothing)
{
    ASSERT_TRUE(run(R"(cust_bags = { [555] = "t3001,2;t7001", [12.7] = "t3002", [1e12] = "t3001",
                                     x = "t3001", [13] = 5, [14] = "" })"));
    debug_capture_t cap;
    load_cust_bags();
    EXPECT_TRUE(cap.has(u"outside the int32 range"));
    EXPECT_TRUE(cap.has(u"no number"));
    EXPECT_TRUE(cap.has(u"cust_bags[13]: not a text"));
    std::vector<int32_t> keys;
    for (const auto& [k, v] : cust_bags()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<int32_t>{12, 555})) << "the key is truncated; an empty text is skipped";

    std::vector<itm2_t> v(1, itm2_t(lt_ore, 9));
    rnd_seed(5);
    chest_open(v, chest_of(3, 555));
    const int next = crt_rand();
    rnd_seed(5);
    EXPECT_EQ(next, crt_rand()) << "a custom bag draws nothing";
    ASSERT_EQ(v.size(), 2u) << "the vector's contents are replaced";
    EXPECT_EQ(v[0].id, lt_stone);
    EXPECT_EQ(v[0].count(), 2);
    EXPECT_EQ(v[1].id, lt_neck);

    // Any other seed generates.
    std::vector<itm2_t> g;
    chest_open(g, chest_of(3, 556));
    EXPECT_FALSE(g.empty());
}

TEST_F(LootTest, LadyLootSplitsPairsAndDropsBadEntries)
{
    ASSERT_TRUE(run("lady_loot = { 3001, 5, 3002, -2, 9124 }"));
    debug_capture_t cap;
    load_lady_loot();
    EXPECT_EQ(lady_loot().ids, (std::vector<int32_t>{lt_stone, lt_ore}));
    EXPECT_EQ(lady_loot().wts, (std::vector<int32_t>{5, 0}));
    EXPECT_TRUE(cap.has(u"half a pair"));
    EXPECT_TRUE(cap.has(u"negative weight"));

    // Loot kind 188 draws from it by weight: the ore's weight is 0.
    itm_t& chest = itm_db().by_id[lt_chest];
    chest.bag_loot = {};
    chest.bag_loot[2] = {188};
    chest.bag_loot[3] = {1};
    chest.bag_loot[4] = {0};
    for (int seed = 1; seed <= 40; ++seed) {
        std::vector<itm2_t> v;
        chest_contents(v, chest_of(8, seed));
        ASSERT_FALSE(v.empty());
        for (const itm2_t& it : v) EXPECT_EQ(it.id, lt_stone) << seed;
    }

    // An empty "lady_loot" leaves the drawn items empty; the sort drops them.
    ASSERT_TRUE(run("lady_loot = {}"));
    load_lady_loot();
    std::vector<itm2_t> v;
    chest_contents(v, chest_of(8, 3));
    EXPECT_TRUE(v.empty());
}

TEST_F(LootTest, MakerCountsStayWithinTheirBounds)
{
    struct row_t {
        int32_t id, lv, pct;
        int32_t lo, hi;  // least and greatest count over many draws
    };
    const row_t rows[] = {
        {9010, 7, 0, 60, 180},    // gold: n = 120, rnd_tri(121) + 60
        {9010, 7, 50, 30, 90},    // scaled to 60 first
        {9010, 0, 0, 10, 30},     // n = 20
        {9020, 6, 0, 1, 3},       // (2L + 18) / 10 = 3: 1..3
        {9030, 0, 0, 1, 1},       // 18 / 10 = 1: exactly 1
        {9020, 6, 200, 1, 6},     // 60 / 10
        {9110, 9, 0, 1, 1},
        {9124, 9, 0, 1, 8},
        {lt_stone, 1, 0, 1, 2},   // raw material: m = L / 2 held to 2..8
        {lt_ore, 40, 0, 1, 8},
        {lt_ore, 9, 0, 1, 4},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(std::to_string(r.id) + " at level " + std::to_string(r.lv) + ", " + std::to_string(r.pct) + " %");
        int32_t lo = INT32_MAX, hi = INT32_MIN;
        rnd_seed(1234);
        for (int i = 0; i < 3000; ++i) {
            itm2_t it;
            make_loot_item(it, r.id, r.lv, r.pct);
            ASSERT_EQ(it.id, r.id);
            lo = std::min(lo, it.count());
            hi = std::max(hi, it.count());
        }
        EXPECT_EQ(lo, r.lo);
        EXPECT_EQ(hi, r.hi);
    }

    // Worn items get enhancement L / 5 + 1; bags become chests of the level with a seed.
    itm2_t worn;
    make_loot_item(worn, lt_head, 12, 0);
    EXPECT_EQ(worn.enh, 1) << "level 12 asks +3; a worn item with fixed effects is capped at 1";
    EXPECT_EQ(worn.count(), 1);
    itm2_t bag;
    make_loot_item2(bag, lt_sack, 6, 3);
    EXPECT_EQ(bag.lv, 6);
    EXPECT_NE(bag.seed, 0);
    EXPECT_EQ(bag.count(), 3);

    // Ammunition with a count below 2 gets 10..30 from the extras.
    int32_t lo = INT32_MAX, hi = 0;
    for (int i = 0; i < 3000; ++i) {
        itm2_t arrows;
        arrows.set(166, 1);
        rnd_extras(arrows);
        lo = std::min(lo, arrows.count());
        hi = std::max(hi, arrows.count());
    }
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 30);
}

// A chest for a level: only bags with a lock whose level fits, by drop weight; plain bags when no
// chest fits; nothing when there is no bag at all.
TEST_F(LootTest, ChestForLevelPicksLockedBagsThatFitTheLevel)
{
    constexpr int32_t deep_chest = 8802;
    itm_db().by_id[lt_chest].lock_dc = 15;
    itm_t& deep = put(deep_chest, 17, 0, 0, 1);
    deep.lock_dc = 30;
    deep.lv = 5;
    struct row_t {
        const char* what;
        int32_t lv;
        std::set<int32_t> ids;  // the templates seen over many draws
    };
    const row_t rows[] = {
        {"below the deep chest's level", 4, {lt_chest}},
        {"at its level", 5, {lt_chest, deep_chest}},
        {"level 0 passes every level", 0, {lt_chest, deep_chest}},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        rnd_seed(99);
        std::set<int32_t> seen;
        for (int i = 0; i < 400; ++i) {
            itm2_t it;
            chest_for_level(it, r.lv);
            seen.insert(it.id);
            ASSERT_TRUE(chest_is_locked(it)) << it.id;
            ASSERT_EQ(it.lv, r.lv);
            ASSERT_EQ(it.count(), 1);
        }
        EXPECT_EQ(seen, r.ids);
    }
    // No locked bag fits: a plain bag rather than nothing.
    itm_db().by_id[lt_chest].lock_dc = 0;
    itm2_t plain;
    chest_for_level(plain, 4);
    EXPECT_TRUE(plain.id == lt_chest || plain.id == lt_sack) << plain.id;
    EXPECT_FALSE(chest_is_locked(plain));
    // No bag at all: the item is emptied.
    itm_db().type_ids[17].clear();
    itm_db().type_drops[17].clear();
    plain.set(lt_stone, 3);
    chest_for_level(plain, 4);
    EXPECT_EQ(plain.id, 0);
}

TEST_F(LootTest, TreasureGoldCurve)
{
    struct row_t {
        int32_t lv, q, gold;
    };
    const row_t rows[] = {
        {0, 100, 20},           // c = 20 x 1
        {7, 100, 120},          // c = 80, 80 + 2 x ((180 - 80) / 5)
        {5, 100, 80},
        {7, 50, 60},            // q x g / 100
        {7, 300, 360},          // g x (q / 100)
        {7, 250, 300},
        {7, 0, 0},
        {2000000000, 100, INT32_MAX},  // held to int32
        {200000, 300, INT32_MAX},
    };
    for (const row_t& r : rows) EXPECT_EQ(treasure_gold(r.lv, r.q), r.gold) << r.lv << " at " << r.q;
    EXPECT_EQ(lv_band_tier(0), 1);
    EXPECT_EQ(lv_band_tier(7), 2);
    EXPECT_EQ(tier_cl(1), 1);
    EXPECT_EQ(tier_cl(3), 10);
}

TEST_F(LootTest, DropRatesScaleWithThePercentage)
{
    struct row_t {
        int32_t q;
        int32_t gear_lo, gear_hi;  // gear pieces in 20000 runs
        int32_t ammo_lo, ammo_hi;  // ammunition stacks
    };
    const row_t rows[] = {
        // 15-bit draws taken % 10000 favour remainders below 2768: a rate r below it hits with
        // 4r / 32768.
        {100, 4700, 5100, 2300, 2600},      // 2000 and 1000 per 10000: 24.4 % and 12.2 %
        {20, 860, 1100, 400, 580},          // one unit of treasure: 400 and 200
        {0, 0, 0, 0, 0},
        {600, 20000, 20000, 12450, 12900},  // 12000 always hits; 6000 hits 63.4 %
    };
    set_list("itms_wpn_amr_amo_2", {27, 28});  // gear is never ammunition here
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.q);
        rnd_seed(99);
        int32_t gear = 0, ammo = 0;
        for (int i = 0; i < 20000; ++i) {
            std::vector<itm2_t> v;
            rnd_drops(v, 0, r.q);
            for (const itm2_t& it : v) {
                if (it.tmpl().t == 3) {
                    ++ammo;
                    EXPECT_GE(it.count(), 10);
                    EXPECT_LE(it.count(), 30);
                } else if (it.tmpl().t == 1 && it.enh == 0) {
                    ++gear;
                }
            }
        }
        EXPECT_GE(gear, r.gear_lo);
        EXPECT_LE(gear, r.gear_hi);
        EXPECT_GE(ammo, r.ammo_lo);
        EXPECT_LE(ammo, r.ammo_hi);
    }
}

TEST_F(LootTest, TreasureEndsWithGoldAndTurnsSomeIntoMaterials)
{
    ASSERT_TRUE(run("chest_loot = { flags = 4, mat = { base_pct = 100, min_kinds = 1, min_n = 1, "
                    "tp_ids = { 19 }, tp_drops = { 1 } } }"));
    load_chest_loot();
    bool mats = false;
    for (int seed = 1; seed <= 50; ++seed) {
        rnd_seed(seed);
        std::vector<itm2_t> v;
        treasure(v, 7, 1, 100);
        int32_t gold = 0, stones = 0;
        for (const itm2_t& it : v) {
            if (it.id == 9010) gold += it.count();
            if (it.id == lt_stone) stones += it.count();
            EXPECT_GE(it.count(), 1);
        }
        mats = mats || stones > 0;
        // One unit: q = 20, so 120 x 20 / 100 = 24 and the spread gives 12..36; the stones (5
        // each) are paid out of it, and gold comes only when some is left.
        EXPECT_GE(gold + 5 * stones, 12) << seed;
        EXPECT_LE(gold + 5 * stones, 36) << seed;
    }
    EXPECT_TRUE(mats);
}

TEST_F(LootTest, ChestLootMaterialsBuyOnlyWhatTheGoldAffords)
{
    loot_tbl_t mat;
    mat.base_pct = 100;
    mat.min_kinds = 1;
    mat.min_n = 1;
    mat.tp_ids = {22, 19};
    mat.tp_drops = {1};  // unequal: only the first type is read
    for (int seed = 1; seed <= 30; ++seed) {
        rnd_seed(seed);
        int32_t g = 1000;
        std::vector<itm2_t> v;
        chest_loot_mats(5, g, v, mat);
        int32_t cost = 0;
        for (const itm2_t& it : v) {
            EXPECT_EQ(it.id, lt_ore);
            cost += it.count() * 50;
        }
        EXPECT_FALSE(v.empty()) << seed;
        EXPECT_EQ(g, 1000 - cost) << seed;
    }

    // Fewer types than weights: the weight past the last type is never read.
    loot_tbl_t short_ids = mat;
    short_ids.tp_ids = {22};
    short_ids.tp_drops = {0, 100};
    for (int seed = 1; seed <= 10; ++seed) {
        rnd_seed(seed);
        int32_t gold = 1000;
        std::vector<itm2_t> got;
        chest_loot_mats(5, gold, got, short_ids);
        ASSERT_FALSE(got.empty()) << seed;
        EXPECT_EQ(got[0].id, lt_ore);
    }

    // Gold below every set: 100 attempts, nothing bought.
    int32_t g = 49;
    std::vector<itm2_t> v;
    chest_loot_mats(20, g, v, mat);
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(g, 49);

    // Nothing to convert: no gold, no kinds, no types, negative weights only.
    struct row_t {
        const char* what;
        int32_t gold, min_kinds, lv;
        std::vector<int32_t> ids, drops;
    };
    const row_t none[] = {
        {"no gold", 0, 1, 5, {22}, {1}},
        {"no kinds below level 5", 500, 0, 4, {22}, {1}},
        {"no types", 500, 1, 5, {}, {}},
        {"negative weights read as 0 (index 0)", 500, 1, 5, {22, 19}, {-5, -5}},
    };
    for (const row_t& r : none) {
        loot_tbl_t m = mat;
        m.min_kinds = r.min_kinds;
        m.tp_ids = r.ids;
        m.tp_drops = r.drops;
        int32_t gold = r.gold;
        std::vector<itm2_t> out;
        chest_loot_mats(r.lv, gold, out, m);
        if (std::string(r.what).find("negative") != std::string::npos) {
            for (const itm2_t& it : out) EXPECT_EQ(it.id, lt_ore) << r.what;
        } else {
            EXPECT_TRUE(out.empty()) << r.what;
            EXPECT_EQ(gold, r.gold) << r.what;
        }
    }
}

TEST_F(LootTest, EnchantedFallsBackToGearAndWondrousKeepsItsRarity)
{
    // Rarity 2 wondrous items only at tier 0 here: a tier-1 draw of rarity 3 or more finds none.
    rc::rare_rates = {0, 1};  // lowest + 1
    for (int seed = 1; seed <= 60; ++seed) {
        rnd_seed(seed);
        itm2_t it;
        rnd_ench(it, 1, 0, 2, 6);  // rarity 3: only the head (tier 1) fits
        if (it.tmpl().t == 5) {
            EXPECT_EQ(it.id, lt_head);
            EXPECT_EQ(it.enh, 1);
        } else {
            EXPECT_NE(std::find(gear_list(0).begin(), gear_list(0).end(), it.id), gear_list(0).end());
            EXPECT_EQ(it.enh, 1);
        }
    }
    itm_db().by_id[lt_head].rare = 6;
    for (int seed = 1; seed <= 30; ++seed) {
        rnd_seed(seed);
        itm2_t it;
        rnd_ench(it, 1, 0, 2, 6);
        EXPECT_NE(it.tmpl().t, 5) << "no wondrous item of the rarity: a weapon or armour piece";
    }
    // Light list: light weapons, light armour and light shields of the second gear list.
    EXPECT_EQ(gear_list(loot_f_light), (std::vector<int32_t>{27, 28, 68, 74}));
    EXPECT_EQ(wond_candidates(2, 4, 0, loot_f_jewels), (std::vector<int32_t>{lt_ring}));
    EXPECT_TRUE(wond_candidates(1, 4, 0).empty()) << "the ring's tier is 2";
}

TEST_F(LootTest, TrapsAreWeightedByLevelAndCommonResourcesScale)
{
    EXPECT_EQ(rnd_trap(0).id, 0);
    std::map<int32_t, int32_t> seen;
    rnd_seed(3);
    for (int i = 0; i < 5000; ++i) ++seen[rnd_trap(9).id];
    EXPECT_GT(seen[lt_trap4], 3 * seen[lt_trap1]);
    EXPECT_GT(seen[lt_trap1], 0);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(rnd_trap(3).id, lt_trap1);

    // Common resources: one or two, counts scaled by the percentage (at least 1).
    for (int seed = 1; seed <= 40; ++seed) {
        rnd_seed(seed);
        std::vector<itm2_t> v;
        rnd_common_res(v, 20, 300);
        int32_t n = 0;
        for (const itm2_t& it : v) {
            n += 1;
            EXPECT_EQ(it.count() % 3, 0) << "times 3";
        }
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 2);
        std::vector<itm2_t> low;
        rnd_common_res(low, 2, 10);
        int32_t total = 0;
        for (const itm2_t& it : low) total += it.count();
        EXPECT_GE(total, 1);
        EXPECT_LE(total, 2) << "each scaled down to at least 1";
    }
}

// Bundled loot: the bundled data with the loot readers bound, as the start-up loads it.
class BundledLootTest : public BundledItmTest {
protected:
    void bind_hooks() override
    {
        itm_hooks().load_lady_loot = load_lady_loot;
        itm_hooks().load_cust_bags = load_cust_bags;
    }
    void drop_tables() override
    {
        loot_data_clear();
        lua_pushnil(sc.L);
        lua_setglobal(sc.L, "chest_loot");
        load_chest_loot();
    }
};

TEST_F(BundledLootTest, SeededMakersGiveOnlyKnownTemplatesWithinTheirCaps)
{
    EXPECT_EQ(dev, "");
    ASSERT_FALSE(lady_loot().ids.empty());
    ASSERT_FALSE(cust_bags().empty());
    load_chest_loot();
    ASSERT_TRUE(chest_loot().flags & 0x4);
    const std::set<int32_t> named = {9010, 9020, 9030};
    auto check = [&](const std::vector<itm2_t>& v, const std::string& where) {
        for (const itm2_t& it : v) {
            ASSERT_TRUE(itm_id_valid(it.id) || named.count(it.id)) << where << ": " << it.id;
            ASSERT_GE(it.count(), 1) << where;
            ASSERT_LE(it.enh, itm_enh_cap(it)) << where;
            ASSERT_GE(it.enh, 0) << where;
        }
    };
    std::vector<int32_t> bags;
    for (int32_t id : itm_ids_of_type(17)) bags.push_back(id);
    ASSERT_FALSE(bags.empty());
    for (int seed = 1; seed <= 60; ++seed) {
        for (int32_t lv : {0, 1, 4, 7, 13, 20, 40}) {
            const std::string where = "seed " + std::to_string(seed) + " level " + std::to_string(lv);
            rnd_seed(seed);
            for (int32_t b : bags) {
                itm2_t chest;
                make_chest(chest, b, lv, seed, 3);
                std::vector<itm2_t> v;
                chest_open(v, chest);
                check(v, where + " bag " + std::to_string(b));
            }
            std::vector<itm2_t> t;
            treasure(t, lv, 1 + seed % 5, 50 + seed * 5);
            check(t, where + " treasure");
            std::vector<itm2_t> r;
            rnd_common_res(r, lv, 100);
            check(r, where + " resources");
        }
    }
}

}  // namespace
