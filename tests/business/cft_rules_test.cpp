// Crafting rules over a small script of items, materials and recipes: the work recipe's material
// swaps, halvings, masterwork, enhancement scale, ammunition stack, upgrade difference and ten at
// once; the result's count on taking apart; fee, hours, affordability and repeats with odd gold.
#include "business/cft_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "base/lua_test_util.h"
#include "items/ie.h"
#include "items/imat.h"
#include "items/itm.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty_rolls.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace cft_rules_test {

using ings_t = std::vector<std::pair<int32_t, int32_t>>;

// Flattens the ingredients to pairs of id and count in their stored order, so the comparisons in
// the tests check the order of the ingredients as well as their numbers.
ings_t ings_of(const cft_recipe_t& r)
{
    ings_t v;
    for (const cft_ing_t& g : r.ings) v.emplace_back(g.id, g.n);
    return v;
}

// Rows 7120 to 7133 stand in pairs on both sides of the cost band edges (5 and 6, 10 and 11, up to
// 999.5 and 1000), so changing one of these costs can move a row of HoursByCostBand into another
// band. In itm_mats, bar names the item that the material swaps put into the work recipe.
constexpr const char* rules_script = R"(
itms = {
  [5130] = { k = "c_steel_bar", t = 23, cost = 12 },
  [5131] = { k = "c_fine_steel", t = 23, cost = 30 },
  [5210] = { k = "c_planks", t = 25, cost = 2 },
  [5220] = { k = "c_ironbark_planks", t = 25, cost = 60 },
  [5330] = { k = "c_skysteel_bar", t = 23, cost = 150 },
  [5350] = { k = "c_starfall_bar", t = 23, cost = 100 },
  [6010] = { k = "c_charcoal", t = 29, cost = 2 },
  [6011] = { k = "c_coke", t = 29, cost = 6 },
  [6012] = { k = "c_hot_coke", t = 29, cost = 15 },
  [7000] = { k = "ing_a", t = 29, cost = 10 },
  [7001] = { k = "ing_b", t = 29, cost = 30 },
  [7002] = { k = "ing_step", t = 29, cost = 1, f = 0x2 },
  [7100] = { k = "goods_300", t = 31, cost = 300 },
  [7101] = { k = "worn_9000", t = 5, cost = 9000, bes = { 1 } },
  [7102] = { k = "worn_cheap", t = 6, cost = 50, bes = { 1 } },
  [7110] = { k = "mat_35", t = 23, cost = 1 },
  [7120] = { k = "goods_5", t = 31, cost = 5 },
  [7121] = { k = "goods_6", t = 31, cost = 6 },
  [7122] = { k = "goods_10", t = 31, cost = 10 },
  [7123] = { k = "goods_11", t = 31, cost = 11 },
  [7124] = { k = "goods_25", t = 31, cost = 25 },
  [7125] = { k = "goods_26", t = 31, cost = 26 },
  [7126] = { k = "goods_50", t = 31, cost = 50 },
  [7127] = { k = "goods_51", t = 31, cost = 51 },
  [7128] = { k = "goods_100", t = 31, cost = 100 },
  [7129] = { k = "goods_101", t = 31, cost = 101 },
  [7130] = { k = "goods_500", t = 31, cost = 500 },
  [7131] = { k = "goods_501", t = 31, cost = 501 },
  [7132] = { k = "goods_999", t = 31, cost = 999.5 },
  [7133] = { k = "goods_1000", t = 31, cost = 1000 },
  [91101] = { k = "cft_source", t = 34 },
  [91103] = { k = "cft_upgrade", t = 34 },
}
itm_mats = {
  [9] = { k = "light", cost = 10, wt = 0.5, bar = 5330, flags = 0x1000 },
  [11] = { k = "wood", cost = 5, wt = 0.5, bar = 5220, flags = 0x2000 },
  [12] = { k = "star", cost = 8, wt = 1, bar = 5350, flags = 0x1000 },
}
recipes = {
  { skl = 4040, itm = 7100, dc = 12, ings = { 7000, 1, 7001, 1 } },
  { skl = 5020, itm = 7101, dc = 15, ings = { 5130, 4, 7002, 3 } },
  { skl = 4040, itm = 7110, dc = 35, ings = { 7000, 1 } },
}
)";

// Items, materials, recipes and the player's party are global and outlive a test, so the fixture
// fills them before each test and empties them after it.
class CftRulesTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        // The script has to run before the loaders, which take their rows from the tables it
        // defines. A failed script ends SetUp here.
        ASSERT_TRUE(run(rules_script));
        load_items();
        load_itm_mats();
        build_base_recipes();
        cft_rules_reset();
        plyr_pty().clear();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order, with the base fixture last, so that nothing from this
        // script reaches the next test.
        plyr_pty().clear();
        cft_rules_reset();
        recipes_clear();
        itm_mats_clear();
        itm_db_clear();
        LuaTest::TearDown();
    }
    // A job over a hand-made recipe: the template's choices, then the work recipe.
    cft_job_t job_of(const cft_recipe_t& r, int32_t enh = 0, int32_t flags = 0, int32_t mat = 0,
                     itm2_t* source = nullptr)
    {
        // The recipe is registered first because eval_craft_job looks it up by the id returned
        // here. Since cft_tpl is global, its enhancement, flags and material are written on every
        // call, defaults included; otherwise one job's choice would leak into the next job of the
        // same test.
        const int32_t id = add_recipe(r.out, r);
        cft_tpl.enh = enh;
        cft_tpl.flags = flags;
        cft_tpl.mat = mat;
        cft_job_t j;
        eval_craft_job(j, id, source);
        return j;
    }
    static cft_recipe_t recipe(int32_t out, int32_t dc, ings_t ings, int32_t n = 1)
    {
        // The recipe's h and kind keep their defaults, which leaves the hours to be worked out
        // from the output. Tests that need fixed hours, a take-apart or a change set them on the
        // returned recipe.
        cft_recipe_t r;
        r.out = out;
        r.dc = dc;
        r.n = n;
        for (auto [id, c] : ings) r.ings.push_back({id, c});
        return r;
    }
};

TEST_F(CftRulesTest, MasterworkSwapsSteelAndFuelAndDoublesTheHours)
{
    // Template 69 is a built-in metal armour: it admits masterwork and material 9.
    const cft_job_t j = job_of(recipe(69, 14, {{5130, 9}, {6010, 2}}), 0, 0x10);
    // Masterwork swaps the items but keeps the counts: 9 steel stay 9 and 2 fuel stay 2.
    EXPECT_EQ(ings_of(j.work), (ings_t{{5131, 9}, {6011, 2}}));
    EXPECT_EQ(j.work.dc, 14) << "masterwork is a second check, not a harder first one";
    cft_job_t plain = job_of(recipe(69, 14, {{5130, 9}, {6010, 2}}));
    EXPECT_EQ(j.hours, plain.hours * 2);
}

TEST_F(CftRulesTest, MaterialSwapsAndHalvings)
{
    // Material 9 replaces steel by its ingot (material 9: half) and fuel by hot coke, halved again.
    const cft_job_t light = job_of(recipe(69, 14, {{5130, 9}, {6010, 3}, {5210, 2}}), 0, 0, 9);
    // Halves are cut to whole numbers: 9 steel give 4 ingots and 3 fuel give 1 hot coke. The 2
    // planks stay, because material 9 replaces only steel and fuel here.
    EXPECT_EQ(ings_of(light.work), (ings_t{{5330, 4}, {6012, 1}, {5210, 2}}));
    // Material 11 replaces planks by its planks (material 11: half).
    const cft_job_t wood = job_of(recipe(61, 12, {{5210, 7}, {6010, 2}}), 0, 0, 11);
    // The 7 planks become 3, while the fuel turns to hot coke without being halved: 2 stay 2.
    EXPECT_EQ(ings_of(wood.work), (ings_t{{5220, 3}, {6012, 2}}));
    // A shield of another metal: its wood turns to steel (with fuel), then to the material's ingot.
    const int32_t shield = 74;
    // Template 74 is built in, not defined by the script. These two checks stop the test if it is
    // no longer a shield or no longer takes material 9, since the swap below would then mean
    // nothing.
    ASSERT_EQ(item_template(shield).t, 2);
    ASSERT_TRUE(item_template(shield).takes_mat(9));
    const cft_job_t sh = job_of(recipe(shield, 12, {{5210, 8}}), 0, 0, 9);
    // The recipe lists no fuel at all, yet the work recipe holds one hot coke: turning 8 planks to
    // steel brings the fuel in, and the material then acts on both.
    EXPECT_EQ(ings_of(sh.work), (ings_t{{5330, 4}, {6012, 1}}));
}

TEST_F(CftRulesTest, EnhancementScalesDcCountsAndStepIngredients)
{
    // Each plus after the first adds 5 to the DC, so 15 becomes 15 + 5 x 2 = 25. The flagged
    // ingredient 7002 grows by one for each of those steps, 3 + 2 = 5, instead of by half its
    // count.
    const cft_job_t j = job_of(recipe(7101, 15, {{5130, 4}, {7002, 3}}), 3);
    EXPECT_EQ(j.work.dc, 25);
    EXPECT_EQ(ings_of(j.work), (ings_t{{5130, 8}, {7002, 5}})) << "4 x 0.5 x 2 + 4; flag 0x2 adds a - 1";
    const cft_job_t one = job_of(recipe(7101, 15, {{5130, 4}}), 1);
    EXPECT_EQ(one.work.dc, 15) << "enhancement 1 does not scale";
}

TEST_F(CftRulesTest, UpgradeOfAWornItemCostsTheDifference)
{
    // The source is the same template as the output and already has enhancement 2, so the job to
    // reach 4 charges only what lies between the two.
    itm2_t src;
    src.set(7102, 1);
    src.enh = 2;
    const cft_job_t j = job_of(recipe(7102, 15, {{5130, 4}, {7000, 1}}), 4, 0, 0, &src);
    // Scaled by 4: 5130 x 10, 7000 x 2; by 2: 5130 x 6, 7000 x 1.
    EXPECT_EQ(ings_of(j.work), (ings_t{{91101, 1}, {5130, 4}, {7000, 1}}));
    EXPECT_EQ(j.work.out, 91103);
    EXPECT_EQ(j.work.kind, cft_kind_change);
    // Only the ingredients are reduced by the source. The DC is the full one for enhancement 4: 15
    // + 5 x 3 = 30.
    EXPECT_EQ(j.work.dc, 30);
}

TEST_F(CftRulesTest, TenAtOnce)
{
    cft_recipe_t r = recipe(7100, 12, {{7000, 1}, {7001, 2}}, 2);
    r.h = 3;
    // The filter bit turns the job into a batch: DC plus 5, output and ingredients times 10, hours
    // times 5. It stays set for the later jobs in this test, which rely on it.
    cft_fltr = cft_fw_ten;
    const cft_job_t j = job_of(r);
    EXPECT_EQ(j.work.flags & cft_rf_ten, cft_rf_ten);
    EXPECT_EQ(j.work.dc, 17);
    EXPECT_EQ(j.work.n, 20);
    EXPECT_EQ(ings_of(j.work), (ings_t{{7000, 10}, {7001, 20}}));
    EXPECT_EQ(j.hours, 15);
    // Without hours of its own the recipe takes them from the raised DC, 35 + 5 = 40, which gives
    // 3, and 3 x 5 = 15.
    EXPECT_EQ(job_of(recipe(7110, 35, {{7000, 1}})).hours, 15) << "computed hours of DC 40, five times";
    // Big counts hold at the int32 limit.
    cft_recipe_t big = recipe(7100, INT32_MAX - 2, {{7000, INT32_MAX / 3}}, INT32_MAX / 2);
    big.h = INT32_MAX;
    const cft_job_t b = job_of(big, 0);
    EXPECT_EQ(b.work.dc, INT32_MAX);
    EXPECT_EQ(b.work.n, INT32_MAX);
    EXPECT_EQ(ings_of(b.work), (ings_t{{7000, INT32_MAX}}));
    EXPECT_EQ(b.hours, INT32_MAX);
}

TEST_F(CftRulesTest, AmmunitionSourceMakesAFullStack)
{
    itm2_t arrows;
    // The source holds 40, more than the 30 that one job handles. Output and source ingredient
    // both become 30, while the steel stays at 1 for the whole stack.
    arrows.set(166, 40);
    cft_recipe_t r = recipe(91103, 15, {{91101, 1}, {5130, 1}});
    r.kind = cft_kind_change;
    const cft_job_t j = job_of(r, 0, 0, 0, &arrows);
    EXPECT_EQ(j.work.n, 30);
    EXPECT_EQ(ings_of(j.work), (ings_t{{91101, 30}, {5130, 1}}));
}

TEST_F(CftRulesTest, FeeRows)
{
    // The fee is a share of the output's value less the cost of the ingredients, here 10 + 30 =
    // 40. In the next row 11 x 30 = 330 exceeds 300 / 3, so the fee stops at 0.
    EXPECT_EQ(job_of(recipe(7100, 12, {{7000, 1}, {7001, 1}})).fee, 60) << "300 / 3 - 40";
    EXPECT_EQ(job_of(recipe(7100, 12, {{7001, 11}})).fee, 0) << "never below 0";
    cft_recipe_t apart = recipe(7100, 12, {{7000, 1}});
    apart.kind = cft_kind_take_apart;
    EXPECT_EQ(job_of(apart).fee, 0);
    // The divisor from the script: 1 keeps v, -4 takes three quarters.
    // 7 and -8 leave fractions (300 / 7 - 40 = 2.86; 7 x 300 / 8 - 40 = 222.5): the whole part is kept.
    for (auto [div, fee] : {std::pair{1, 260}, {-4, 185}, {0, 260}, {-1, 260}, {2, 110}, {7, 2}, {-8, 222}}) {
        // The rules are reset after the script sets the divisor and before the job is built, so
        // that each pass works with its own value. Divisors 0 and -1 act like 1: 300 - 40 = 260.
        ASSERT_TRUE(run("_cft_fee_div = " + std::to_string(div)));
        cft_rules_reset();
        EXPECT_EQ(job_of(recipe(7100, 12, {{7000, 1}, {7001, 1}})).fee, fee) << "divisor " << div;
    }
}

TEST_F(CftRulesTest, HoursRows)
{
    EXPECT_EQ(job_of(recipe(7101, 15, {{5130, 1}})).hours, 3) << "worn item worth 9000";
    EXPECT_EQ(job_of(recipe(7102, 15, {{5130, 1}})).hours, 1) << "worn item worth 50";
    EXPECT_EQ(job_of(recipe(7110, 35, {{7000, 1}})).hours, 2) << "material of DC 35";
    EXPECT_EQ(job_of(recipe(7110, 12, {{7000, 1}})).hours, 1) << "material below DC 20";
    EXPECT_EQ(job_of(recipe(166, 12, {{5130, 1}}, 25)).hours, 2) << "25 arrows";
    EXPECT_EQ(job_of(recipe(166, 12, {{5130, 1}}, 5)).hours, 1) << "5 arrows";
    EXPECT_EQ(job_of(recipe(7100, 12, {{7000, 1}})).hours, 7) << "cost 300: 300 / 100 + 4";
    cft_recipe_t set = recipe(7100, 12, {{7000, 1}});
    set.h = 7;
    EXPECT_EQ(job_of(set).hours, 7);
    cft_recipe_t apart = recipe(7100, 12, {{7000, 1}});
    apart.kind = cft_kind_take_apart;
    EXPECT_EQ(job_of(apart).hours, 1);
    // The plain hours are measured rather than written down, so the factors 3 and 2 are tested
    // without depending on the value of built-in template 69.
    const int32_t plain = job_of(recipe(69, 14, {{5130, 1}})).hours;
    EXPECT_EQ(job_of(recipe(69, 14, {{5130, 1}}), 0, 0, 9).hours, plain * 3) << "material 9: three times";
    EXPECT_EQ(job_of(recipe(69, 14, {{5130, 1}}), 0, 0x10).hours, plain * 2) << "masterwork: twice";
    EXPECT_EQ(job_of(recipe(68, 14, {{5130, 1}}), 0, 0, 9).hours, job_of(recipe(68, 14, {{5130, 1}})).hours)
        << "template 68 does not take material 9: dropped, plain hours";
}

// Hours by the cost band of an output that is neither material, ammunition nor wearable: both
// sides of every band's edge.
TEST_F(CftRulesTest, HoursByCostBand)
{
    // Above 100 the hours are the whole hundreds plus 4, so 101 gives 5 and 500 gives 9. They then
    // stay at 9 until the cost reaches 1000; 999.5 shows that the cost is not rounded up first.
    const std::pair<int32_t, int32_t> rows[] = {
        {7120, 1}, {7121, 2}, {7122, 2}, {7123, 3}, {7124, 3}, {7125, 4}, {7126, 4},
        {7127, 5}, {7128, 5}, {7129, 5}, {7130, 9}, {7131, 9}, {7132, 9}, {7133, 10},
    };
    for (auto [tpl, hours] : rows)
        EXPECT_EQ(job_of(recipe(tpl, 12, {{7000, 1}})).hours, hours)
            << "cost " << item_template(tpl).cost;
}

// The chance: the party's chance against the work's DC (a follower of value 10 against 12: 95),
// times the chance against 20 for masterwork and against 25 for the materials 9, 10 and 11, else
// 20, each cut to whole percents.
TEST_F(CftRulesTest, ChanceBySecondChecksOfMasterworkAndMaterial)
{
    unit_t crafter;
    const pty_roll_hooks_t keep = pty_roll_hooks();
    // Makes the crafter the only follower offered, with value 10, so the chances do not depend on
    // who is in the party.
    pty_roll_hooks().npc_users = [&](int32_t) { return std::vector<npc_user_t>{{&crafter, 10}}; };
    struct row_t {
        int32_t flags, mat, chance;
    } rows[] = {{0, 0, 95}, {0, 9, 28}, {0, 10, 28}, {0, 11, 28}, {0, 12, 52}, {0x10, 0, 52}, {0x10, 9, 15}};
    for (const row_t& r : rows) {
        cft_job_t j;
        j.skill = 4040;
        j.work.dc = 12;
        j.flags = r.flags;
        j.mat = r.mat;
        EXPECT_EQ(craft_chance(j), r.chance) << "flags " << r.flags << ", material " << r.mat;
    }
    // The hooks are global and the lambda refers to the local crafter, so they must be put back
    // before this function returns.
    pty_roll_hooks() = keep;
}

TEST_F(CftRulesTest, TakeApartCountsBySourceValue)
{
    cft_recipe_t r = recipe(7000, 12, {{91101, 1}});
    r.kind = cft_kind_take_apart;
    // The rows give the worth as a multiple of this divisor, so they hold whatever number the
    // rarity table has. A divisor of 0 would make every cost 0, hence the check.
    const double div = rarity_info(3).v[2];
    ASSERT_GT(div, 0);
    struct row_t {
        double worth;
        int32_t enh, count;
    } rows[] = {{9, 0, 2}, {3.9, 0, 1}, {16, 2, 5}, {100, 2, 5}, {1, 0, 1}};
    // The cost belongs to the item template, so each pass writes a new script table, loads the
    // items again and only then sets up the source.
    for (const row_t& row : rows) {
        ASSERT_TRUE(run("itms = { [7200] = { k = \"worn_x\", t = 6, cost = " + std::to_string(row.worth * div) +
                        ", rare = 3 } }"));
        load_items();
        itm2_t src;
        src.set(7200, 1);
        src.enh = row.enh;
        // The divisor was read for rarity 3, so the counts are meaningful only if the source,
        // enhancement included, still has that rarity.
        ASSERT_EQ(src.rarity(), 3);
        const cft_job_t j = job_of(r, 0, 0, 0, &src);
        EXPECT_EQ(j.result.count(), row.count) << row.worth << " times the divisor, enhancement " << row.enh;
    }
}

TEST_F(CftRulesTest, RepeatsAndAffordabilityWithOddGold)
{
    // Seven pieces at one per craft cap the repeats at 7, even where the gold would pay for far
    // more.
    plyr_pty().bag[0].set(7000, 7);
    cft_places = pcnt_bag;
    struct row_t {
        double gold, fee;
        int32_t repeats;
        bool affordable;
    } rows[] = {
        {0, 0, 7, true},           {0, 10, 0, false},       {0.5, 1, 0, false},       {1e12, 10, 7, true},
        {-50, 10, 0, false},       {-50, 0, 7, false},       {100, 2147483648.0, 0, false},
        {std::numeric_limits<double>::quiet_NaN(), 5, 0, false},
    };
    for (const row_t& row : rows) {
        cft_job_t j = job_of(recipe(7100, 12, {{7000, 1}}));
        // Overwrites the computed fee, so each row tests gold against exactly the fee it names.
        j.fee = row.fee;
        plyr_pty().gold = row.gold;
        EXPECT_EQ(job_max_repeats(j), row.repeats) << row.gold << " gold, fee " << row.fee;
        EXPECT_EQ(job_affordable(j), row.affordable) << row.gold << " gold, fee " << row.fee;
    }
    plyr_pty().gold = 1e12;
    cft_job_t two = job_of(recipe(7100, 12, {{7000, 2}}));
    two.fee = 0;
    EXPECT_EQ(job_max_repeats(two), 3) << "7 / 2";
    cft_recipe_t apart = recipe(7000, 12, {{91101, 1}});
    apart.kind = cft_kind_take_apart;
    itm2_t src;
    src.set(7102, 4);
    // Taking apart uses one piece of the source per repeat, so a stack of 4 allows 4.
    EXPECT_EQ(job_max_repeats(job_of(apart, 0, 0, 0, &src)), 4);
    EXPECT_EQ(job_max_repeats(job_of(apart)), 0) << "no source";
    EXPECT_TRUE(job_affordable(job_of(apart)));
}

}  // namespace cft_rules_test
