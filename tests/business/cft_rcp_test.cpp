// Recipes: the base recipes of weapon and armour templates, the fixed list, the ids of recipes that
// share an output, the Lua table "recipes" with its malformed entries, the base DC table, and the
// bundled metals' ingots.
#include "business/cft_rcp.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "../items/itm_fixture.h"
#include "base/lua_test_util.h"
#include "items/ie.h"
#include "items/imat.h"
#include "items/itm.h"
#include "items/items_bind.h"
#include "items/itp.h"

namespace cft_rcp_test {

using ings_t = std::vector<std::pair<int32_t, int32_t>>;

// Copies the ingredients into plain pairs so that whole lists compare with ==. Order and repeats
// are kept, so a test also fails when the same ingredients come in another order or are merged.
ings_t ings_of(const cft_recipe_t& r)
{
    ings_t v;
    for (const cft_ing_t& g : r.ings) v.emplace_back(g.id, g.n);
    return v;
}

// One base template and the recipe it must get.
struct base_row_t {
    const char* what;
    // Type 1 rows take their DC from group or category: groups 10 and 11 give 12 and 15 although
    // both rows have category 3, while in the other rows categories 1, 2, 3 and 4 give 12, 15, 18
    // and 18. Types 2 and 4 get 10 plus ac, so ac 4 gives 14.
    int32_t type, group, category, ac;
    // Low bits pick the main ingredient: 0x2 gives 5130, 0x4 gives 5210, 0x8 gives 5520 and 0x10
    // gives 5420. When two are set, 0x6 yields 5210 and 0x18 yields 5520. The top four bits add
    // second ingredients: 0x10000000 is 5420, 0x20000000 is 5520, 0x40000000 is 5210 and
    // 0x80000000 is 5130. The field must be unsigned, because 0x80000010 does not fit int32_t.
    uint32_t bits;
    // Becomes the ingredient count, never below 1: 0.5 gives 1, and 1e12 is held to INT32_MAX.
    double wt;
    int32_t skill;  // 0: no recipe
    int32_t dc;
    ings_t ings;
};

class CftBaseRecipeRows : public ::testing::TestWithParam<base_row_t> {};

TEST_P(CftBaseRecipeRows, DcSkillAndIngredients)
{
    const base_row_t& row = GetParam();
    itm_t t;
    t.t = row.type;
    t.sub = row.group;
    t.wpn.prof = row.category;
    t.amr.ac = row.ac;
    t.mat_kinds = row.bits;
    t.wt = row.wt;
    cft_recipe_t r;
    int32_t skill = 0;
    // The id 900 belongs to no loaded item; it only has to come back in r.out.
    const bool made = base_recipe_of(900, t, r, skill);
    // One column covers both outcomes: a row with skill 0 expects a refusal. The assert stops a
    // wrong outcome here, before the fields of a recipe that was not made are compared.
    ASSERT_EQ(made, row.skill != 0);
    if (!made)
        return;
    EXPECT_EQ(skill, row.skill);
    EXPECT_EQ(r.dc, row.dc);
    EXPECT_EQ(r.out, 900);
    EXPECT_EQ(r.n, 1);
    EXPECT_EQ(r.kind, 0);
    EXPECT_EQ(r.h, 0);
    EXPECT_EQ(ings_of(r), row.ings);
}

// Converting NaN to an integer is undefined in C++, so the row using this shows that such a weight
// is caught earlier and each ingredient gets the count 1.
const double nan_wt = std::numeric_limits<double>::quiet_NaN();

// With a second ingredient the weight is shared out: 12 becomes 9 + 3, 20 becomes 16 + 4, and 30
// with two seconds becomes 24 + 3 + 3. The minimum of 1 applies to each part, so light items cost
// more than their weight: weight 1 gives 1 + 1, and weight 2 with two seconds gives 1 + 1 + 1. In
// that last row 5420 is both main and second ingredient and stays as two entries. Rows with 5130
// also end with the fuel 6010, worked out from the share of 5130 and not from the weight: 24 of 30
// gives 6.
INSTANTIATE_TEST_SUITE_P(
    Templates, CftBaseRecipeRows,
    ::testing::Values(
        base_row_t{"group 10 bow, wood", 1, 10, 3, 0, 0x4, 3, 4050, 12, {{5210, 3}}},
        base_row_t{"group 11 crossbow", 1, 11, 3, 0, 0x4, 4, 4050, 15, {{5210, 4}}},
        base_row_t{"simple metal", 1, 1, 1, 0, 0x2, 4, 4050, 12, {{5130, 4}, {6010, 1}}},
        base_row_t{"military metal", 1, 2, 2, 0, 0x2, 8, 4050, 15, {{5130, 8}, {6010, 2}}},
        base_row_t{"exotic, light", 1, 2, 3, 0, 0x2, 0.5, 4050, 18, {{5130, 1}, {6010, 1}}},
        base_row_t{"natural", 1, 2, 4, 0, 0x8, 1, 4050, 18, {{5520, 1}}},
        base_row_t{"wood before metal", 1, 1, 1, 0, 0x6, 2, 4050, 12, {{5210, 2}}},
        base_row_t{"cloth before leather", 4, 0, 0, 1, 0x18, 10, 4060, 11, {{5520, 10}}},
        base_row_t{"leather armour bonus 4", 4, 0, 0, 4, 0x10, 15, 4060, 14, {{5420, 15}}},
        base_row_t{"weight 12, metal with wood", 2, 0, 0, 2, 0x40000002, 12, 4060, 12,
                   {{5130, 9}, {5210, 3}, {6010, 2}}},
        base_row_t{"metal second", 4, 0, 0, 5, 0x80000010, 20, 4060, 15, {{5420, 16}, {5130, 4}, {6010, 1}}},
        base_row_t{"cloth and leather second", 4, 0, 0, 3, 0x30000002, 30, 4060, 13,
                   {{5130, 24}, {5520, 3}, {5420, 3}, {6010, 6}}},
        base_row_t{"leather second", 4, 0, 0, 3, 0x10000008, 6, 4060, 13, {{5520, 4}, {5420, 2}}},
        base_row_t{"cloth second, light", 4, 0, 0, 1, 0x20000010, 1, 4060, 11, {{5420, 1}, {5520, 1}}},
        base_row_t{"both halves of h 1", 4, 0, 0, 1, 0x30000010, 2, 4060, 11, {{5420, 1}, {5520, 1}, {5420, 1}}},
        base_row_t{"weight 1e12 held to int32", 4, 0, 0, 1, 0x10, 1e12, 4060, 11, {{5420, INT32_MAX}}},
        base_row_t{"weight NaN", 4, 0, 0, 1, 0x40000010, nan_wt, 4060, 11, {{5420, 1}, {5210, 1}}},
        base_row_t{"ring: no recipe", 12, 0, 0, 0, 0x2, 1, 0, 0, {}},
        base_row_t{"ammunition: no recipe", 3, 10, 1, 0, 0x4, 1, 0, 0, {}}),
    [](const auto& info) {
        // Test names must be unique and free of spaces and punctuation, so "group 10 bow, wood"
        // becomes "group_10_bow__wood". Two rows that differ only in punctuation would clash.
        std::string n = info.param.what;
        // The cast matters because isalnum is undefined for negative char values.
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// The fuel count is the steel count divided by 4, rounded down, but at least 1: 9 gives 2 and 3
// gives 1. Only the first 5130 entry counts, so 8 followed by 40 gives 2, not 12. The fuel goes to
// the end of the list. Without steel, or with a steel count of 0, nothing is added.
TEST(CftFuel, OnePerFourSteelAfterTheFirstSteel)
{
    struct row_t {
        ings_t in, out;
    };
    const row_t rows[] = {
        {{{5130, 9}}, {{5130, 9}, {6010, 2}}},
        {{{5130, 3}}, {{5130, 3}, {6010, 1}}},
        {{{5210, 2}, {5130, 8}, {5130, 40}}, {{5210, 2}, {5130, 8}, {5130, 40}, {6010, 2}}},
        {{{5210, 2}}, {{5210, 2}}},
        {{{5130, 0}}, {{5130, 0}}},
    };
    for (const row_t& row : rows) {
        cft_recipe_t r;
        for (auto [id, n] : row.in) r.ings.push_back({id, n});
        add_fuel_ingredient(r);
        EXPECT_EQ(ings_of(r), row.out);
    }
}

// Recipe tables over a bare script context: items are not loaded, so the base list is empty and
// only the fixed list and the script's recipes count.
class CftRcpLoadTest : public LuaTest {
protected:
    // The recipe tables are reached through free functions and outlive each test, so they are
    // cleared both before and after it.
    void SetUp() override
    {
        LuaTest::SetUp();
        recipes_clear();
    }
    void TearDown() override
    {
        recipes_clear();
        LuaTest::TearDown();
    }
    // The script has to run first, because build_base_recipes reads the global "recipes" it leaves
    // behind. A failed assert leaves only this helper, so the calling test goes on with empty
    // tables and reports further failures.
    void build(std::string_view src)
    {
        ASSERT_TRUE(run(src)) << src;
        build_base_recipes();
    }
    // Collects debug output, so that tests can check that a rejected entry was also reported.
    debug_capture_t cap;
};

// One fixed recipe: count, output, DC and ingredients, as listed.
struct fixed_row_t {
    int32_t n, out, dc;
    ings_t ings;
};

// The empty script defines no "recipes", which leaves the 12 ammunition and 28 goods recipes, 40
// in all. The order of the rows matters, since recipes sharing an output get their ids in list
// order.
TEST_F(CftRcpLoadTest, FixedRecipesInOrderAfterTheWeaponsAndAsTheGoodsList)
{
    build("");
    const std::vector<fixed_row_t> ammo = {
        {30, 166, 12, {{5210, 2}, {5110, 2}}}, {30, 166, 12, {{5210, 2}, {5120, 2}}},
        {30, 166, 12, {{5210, 2}, {5121, 1}}}, {30, 166, 12, {{5210, 2}, {5130, 1}}},
        {20, 167, 12, {{5210, 2}, {5110, 2}}}, {20, 167, 12, {{5210, 2}, {5120, 2}}},
        {20, 167, 12, {{5210, 2}, {5121, 1}}}, {20, 167, 12, {{5210, 2}, {5130, 1}}},
        {20, 168, 12, {{5110, 4}}},            {20, 168, 12, {{5120, 4}}},
        {20, 168, 12, {{5121, 2}}},            {20, 168, 12, {{5130, 2}}},
    };
    const std::vector<fixed_row_t> goods = {
        {1, 5310, 12, {{5210, 2}}},
        {1, 5321, 15, {{5320, 2}}},
        {1, 5321, 18, {{5320, 1}, {5310, 1}}},
        {1, 5321, 20, {{5320, 1}, {5210, 1}}},
        {1, 5110, 12, {{5010, 2}, {2910, 1}, {5310, 2}}},
        {1, 5110, 12, {{5010, 2}, {2910, 1}, {5320, 1}}},
        {1, 5120, 15, {{5020, 2}, {2910, 1}, {5310, 2}}},
        {1, 5120, 15, {{5020, 2}, {2910, 1}, {5320, 1}}},
        {1, 5121, 18, {{5010, 2}, {5020, 1}, {2920, 1}, {5310, 2}}},
        {1, 5121, 18, {{5010, 2}, {5020, 1}, {2920, 1}, {5320, 1}}},
        {1, 5130, 15, {{5030, 3}, {2930, 1}, {5310, 4}}},
        {1, 5130, 15, {{5030, 3}, {2930, 1}, {5320, 2}}},
        {1, 5130, 18, {{5030, 2}, {2930, 1}, {5321, 1}}},
        {1, 5131, 18, {{5030, 3}, {2930, 1}, {5321, 1}}},
        {1, 5131, 20, {{5130, 1}, {2930, 1}, {5321, 1}}},
        {1, 5140, 20, {{5040, 2}, {2940, 1}, {5321, 1}}},
        {1, 5150, 25, {{5050, 2}, {2950, 1}, {5321, 2}}},
        {1, 5170, 25, {{5070, 2}, {2950, 1}, {5321, 2}}},
        {1, 5180, 25, {{5080, 2}, {2950, 1}, {5321, 2}}},
        {1, 5190, 25, {{5090, 2}, {2950, 1}, {5321, 2}}},
        {1, 5160, 30, {{5060, 2}, {2960, 1}, {5321, 3}}},
        {1, 6010, 12, {{2910, 2}}},
        {1, 6010, 15, {{2920, 1}}},
        {1, 6011, 15, {{2930, 1}}},
        {1, 6012, 18, {{2940, 2}}},
        {1, 6012, 20, {{2950, 1}}},
        {1, 6013, 25, {{2960, 1}}},
        {1, 6014, 30, {{2970, 1}}},
    };
    // The size assert returns from the lambda alone; it keeps the loop from indexing past a list
    // that is too short.
    auto check = [](const std::vector<int32_t>& ids, const std::vector<fixed_row_t>& rows) {
        ASSERT_EQ(ids.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const cft_recipe_t& r = recipe_by_id(ids[i]);
            // The item must also be recovered from a shifted id, such as 5110 from 10005110.
            EXPECT_EQ(recipe_out_item(ids[i]), rows[i].out) << "row " << i;
            EXPECT_EQ(r.out, rows[i].out) << "row " << i;
            EXPECT_EQ(r.n, rows[i].n) << "row " << i;
            EXPECT_EQ(r.dc, rows[i].dc) << "row " << i;
            EXPECT_EQ(r.kind, 0);
            EXPECT_EQ(r.h, 0);
            EXPECT_EQ(ings_of(r), rows[i].ings) << "row " << i << " (no fuel on fixed recipes)";
        }
    };
    check(skill_recipes(4050), ammo);
    check(skill_recipes(4040), goods);
    EXPECT_TRUE(skill_recipes(4060).empty());
    EXPECT_TRUE(skill_recipes(4070).empty());
    EXPECT_EQ(recipe_ids().size(), 40u);
    // Fixed recipes 17 and 18 share item 5110.
    EXPECT_EQ(skill_recipes(4040)[4], 5110);
    // A repeated output gets the item number plus one cft_id_step of 10000000 for each earlier
    // recipe of that item.
    EXPECT_EQ(skill_recipes(4040)[5], 10005110);
}

TEST_F(CftRcpLoadTest, LuaRecipesFieldsDefaultsAndTheirLists)
{
    build(R"(recipes = {
  { skl = 4040, itm = 5110, ings = { 5010, 3 } },
  { skl = 4040, itm = 5110, dc = 17, h = 4, n = 2, out2 = 5310, ings = { 5210, 2, 6010 } },
  { skl = 4070, itm = 91102, t = -8, rare = 3, ings = { 91101, 1, 5140, 2 } },
  { skl = 4070, itm = 91103, t = -8, rare = 2, ings = { 91101, 1 } },
  { skl = 4070, itm = 5321, t = -9, rare = 6, ings = 91101 },
  { skl = "x", itm = 5210, ings = { 2920, 1 } },
  { itm = 5220, ings = { 5210, 2 } },
})");
    std::vector<int32_t> ids;
    // The two fixed recipes already hold 5110 and 10005110, so the script's entries continue at
    // 20005110 and 30005110.
    recipes_for_item(ids, 5110, 4040);
    EXPECT_EQ(ids, (std::vector<int32_t>{5110, 10005110, 20005110, 30005110}));
    const cft_recipe_t& a = recipe_by_id(20005110);
    EXPECT_EQ(a.dc, 15) << "default DC of skills other than 5020";
    EXPECT_EQ(a.n, 1);
    EXPECT_EQ(a.h, 0);
    EXPECT_EQ(a.kind, 0);
    EXPECT_EQ(ings_of(a), (ings_t{{5010, 3}}));
    const cft_recipe_t& b = recipe_by_id(30005110);
    EXPECT_EQ(b.dc, 17);
    EXPECT_EQ(b.h, 4);
    EXPECT_EQ(b.n, 2);
    EXPECT_EQ(b.out2, 5310);
    EXPECT_EQ(ings_of(b), (ings_t{{5210, 2}})) << "the odd last number is dropped";

    EXPECT_EQ(enchant_recipe(3), 91102);
    EXPECT_EQ(upgrade_recipe(2), 91103);
    EXPECT_EQ(take_apart_recipe(6), 5321 + 3 * cft_id_step) << "after fixed 14-16 took 5321";
    // A bare number as "ings" still registers the recipe, only without ingredients, whereas a
    // string there drops the whole entry, as the malformed entries below show.
    EXPECT_EQ(ings_of(recipe_by_id(take_apart_recipe(6))), ings_t{}) << "a lone number makes no pair";
    // Rarity 3 is left out because it is filled above; rarity 2 is not checked here. The next line
    // asks for -1 and 7, just outside the valid 0..6.
    for (int32_t r : {0, 1, 4, 5, 6})
        EXPECT_EQ(enchant_recipe(r), 0) << r;
    EXPECT_EQ(enchant_recipe(-1) + enchant_recipe(7), 0);
    EXPECT_EQ(skill_recipes(4070), (std::vector<int32_t>{91102, 91103, 30005321}));
    EXPECT_EQ(skill_recipes(-1), (std::vector<int32_t>{5210})) << "a skill that is no number: -1";
    EXPECT_EQ(skill_recipes(0), (std::vector<int32_t>{5220})) << "no skill: list 0";

    // The empty recipe for an unknown id.
    const cft_recipe_t& none = recipe_by_id(12345);
    EXPECT_EQ(none.out + none.dc + none.n + none.kind, 0);
    EXPECT_TRUE(none.ings.empty());
}

TEST_F(CftRcpLoadTest, MalformedEntriesAreSkippedWithoutWrapping)
{
    // Types are checked strictly: numeric text, which Lua itself would convert, drops the entry
    // when used as "itm" or as a count. Numbers out of range are corrected instead: n below 1
    // becomes 1, 1e12 becomes INT32_MAX and NaN (0/0) becomes 0.
    build(R"(recipes = {
  "not a table",
  { skl = 4040, itm = "5110", ings = { 5010, 1 } },
  { skl = 4040, itm = 5111, ings = "5210" },
  { skl = 4040, itm = 5112, ings = { 5210, "2" } },
  { skl = 4040, itm = 5113, ings = { 5210, 0, 5130, -3, 5420, 2 } },
  { skl = 4040, itm = 5114, ings = { 5210, 1 }, n = 0 },
  { skl = 4040, itm = 5115, ings = { 5210, 1 }, n = -5, h = 2147483647, dc = 1e12 },
  { skl = 4070, itm = 91102, t = -8, rare = 99, ings = { 91101, 1 } },
  { skl = 4070, itm = 91103, t = -8, rare = -1, ings = { 91101, 1 } },
  { skl = 4040, itm = 0/0, ings = { 0/0, 1e12 } },
})");
    EXPECT_EQ(recipe_by_id(5110).n, 1) << "the fixed recipe stays; the text \"itm\" is skipped";
    // An accepted third recipe for 5110 would have this id. An unknown id gives the empty recipe,
    // so out being 0 means nothing was stored.
    EXPECT_EQ(recipe_by_id(20005110).out, 0);
    EXPECT_EQ(recipe_by_id(5111).out, 0);
    EXPECT_EQ(recipe_by_id(5112).out, 0);
    EXPECT_EQ(ings_of(recipe_by_id(5113)), (ings_t{{5420, 2}})) << "pairs of count 0 or less skipped";
    EXPECT_TRUE(cap.has(u"ingredient 5210 has count 0"));
    EXPECT_TRUE(cap.has(u"ingredient 5130 has count -3"));
    EXPECT_EQ(recipe_by_id(5114).n, 1);
    EXPECT_EQ(recipe_by_id(5115).n, 1);
    EXPECT_EQ(recipe_by_id(5115).h, INT32_MAX);
    EXPECT_EQ(recipe_by_id(5115).dc, INT32_MAX) << "held to int32";
    EXPECT_EQ(recipe_by_id(91102).rare, 99) << "stored, but in no rarity table";
    // Covers the entries with rare 99 and rare -1 together: neither may land in a valid slot.
    for (int32_t r = 0; r < 7; ++r) {
        EXPECT_EQ(enchant_recipe(r), 0) << r;
        EXPECT_EQ(upgrade_recipe(r), 0) << r;
    }
    EXPECT_TRUE(cap.has(u"rarity 99 outside 0..6"));
    // The NaN item became id 0. Its ingredient is what tells this stored recipe from the empty
    // one, whose out is 0 too.
    const cft_recipe_t& nan = recipe_by_id(0);
    EXPECT_EQ(ings_of(nan), (ings_t{{0, INT32_MAX}}));
}

TEST_F(CftRcpLoadTest, RecipesTableNotATableLeavesTheBuiltInOnes)
{
    build("recipes = 7");
    EXPECT_EQ(recipe_ids().size(), 40u);
    EXPECT_TRUE(cap.has(u"\"recipes\" is not a table"));
}

TEST_F(CftRcpLoadTest, ClashesPastTheInt32LimitAreRefused)
{
    // Ids run from 7050 to 7050 + 214 * 10000000 = 2140007050. One more step gives 2150007050,
    // above INT32_MAX (2147483647), so 215 of the 300 entries fit and 85 are refused.
    build(R"(recipes = {} for i = 1, 300 do recipes[i] = { skl = 5020, itm = 7050, dc = 12, ings = { 5110, 1 } } end)");
    std::vector<int32_t> ids;
    recipes_for_item(ids, 7050, 5020);
    EXPECT_EQ(ids.size(), 215u) << "7050 + 214 steps is the last id below 2^31";
    EXPECT_EQ(ids.back(), 7050 + 214 * cft_id_step);
    // An id that wrapped around would show up as negative.
    for (int32_t id : ids) EXPECT_GT(id, 0);
    EXPECT_TRUE(cap.has(u"recipe for item 7050 refused"));
}

TEST_F(CftRcpLoadTest, BaseDcOfAnUnknownItemIsTwelveAndKept)
{
    build("");
    // Asked twice on purpose: the second call must give the same answer after the first has gone
    // through the lookup.
    EXPECT_EQ(base_dc_of(4242), 12);
    EXPECT_EQ(base_dc_of(4242), 12);
}

// The bundled items, their materials and the recipes, loaded as the program loads them.
class CftBundledTest : public BundledItmTest {
protected:
    void bind_hooks() override
    {
        itp_tables_reset();
        // The assignment replaces the whole hook set, so it must come before items_bind, or it
        // would wipe whatever that call puts there.
        itm_hooks() = itm_hooks_t();  // every start-up step as the program runs it
        items_bind();
    }
    void drop_tables() override
    {
        itm_mats_clear();
        unique_itms_clear();
        itp_tables_reset();
        ie_tables_reset();
    }
    // The base class goes first because base recipes are made from item templates. The recipes are
    // then built over a cleared table, and TearDown drops them before the items.
    void SetUp() override
    {
        BundledItmTest::SetUp();
        recipes_clear();
        build_base_recipes();
    }
    void TearDown() override
    {
        recipes_clear();
        BundledItmTest::TearDown();
    }
};

// A metal's bar is its ingot: an item of type 23 of its own, named for the metal, that the goods
// crafting makes unless it is one of the rarest; moonsilver is bonded to an item with its ingot.
TEST_F(CftBundledTest, EveryMetalsBarIsItsOwnIngot)
{
    struct row_t {
        const char* mat;
        const char* ingot;
        bool smelted;  // the goods crafting makes it (the rarest come only as loot)
    };
    const row_t rows[] = {
        {"iron", "Iron Ingot", true},
        {"copper", "Copper Ingot", true},
        {"bronze", "Bronze Ingot", true},
        {"moonsilver", "Moonsilver Ingot", true},
        {"skysteel", "Skysteel Ingot", true},
        {"deepsteel", "Deepsteel Ingot", false},
        {"starfall", "Starfall Ingot", false},
    };
    // Insertion fails for a bar already seen, which exposes two metals sharing one ingot.
    std::set<int32_t> bars;
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.mat);
        const int32_t m = itm_mat_id(r.mat);
        // Material id 0 means the name was not found; going on would look up the bar of no
        // material.
        ASSERT_NE(m, 0);
        const int32_t bar = itm_mat_bar(m);
        ASSERT_TRUE(itm_id_valid(bar)) << bar;
        EXPECT_EQ(item_template(bar).t, 23) << bar;
        EXPECT_EQ(utf8_from_wcs(item_template(bar).n.view()), r.ingot) << bar;
        EXPECT_TRUE(bars.insert(bar).second) << bar << " is another metal's bar";
        std::vector<int32_t> made;
        recipes_for_item(made, bar, 4040);
        // Checked in both directions: a smelted metal needs at least one recipe under skill 4040,
        // and the others must have none.
        EXPECT_EQ(!made.empty(), r.smelted) << bar;
        // A metal may have no ore (0); where one is set, it must be an item of type 22.
        if (const int32_t ore = itm_mat_by_id(m).ore; ore != 0)
            EXPECT_EQ(item_template(ore).t, 22) << "ore " << ore;
    }
    std::vector<int32_t> bond;
    recipes_for_item(bond, 91106, 4070);
    // Exactly one recipe is required, and the assert also guards the bond[0] access below.
    ASSERT_EQ(bond.size(), 1u);
    // The bar is looked up through the material instead of written as a number, so the check ties
    // the recipe to whatever ingot moonsilver currently names.
    const int32_t moon_bar = itm_mat_bar(itm_mat_id("moonsilver"));
    EXPECT_EQ(ings_of(recipe_by_id(bond[0])), (ings_t{{91101, 1}, {moon_bar, 2}, {5140, 1}}));
}

}  // namespace cft_rcp_test
