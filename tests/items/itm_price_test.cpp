// Item prices and weights: arms, wearables, materials, effects and the special templates.
#include <gtest/gtest.h>

#include <string>

#include "base/lua_test_util.h"
#include "items/ie.h"
#include "items/imat.h"
#include "items/itm_price.h"
#include "itm_fixture.h"

namespace itm_price_test {

// Template ids of the fixture.
constexpr int32_t t_sword = 6001;     // one-handed, cost 15, weight 4.25
constexpr int32_t t_dagger = 6002;    // light, cost 2, weight 1
constexpr int32_t t_great = 6003;     // two-handed, cost 50, weight 8
constexpr int32_t t_double = 6004;    // double weapon, cost 30, weight 10
constexpr int32_t t_arrow = 6005;     // ammunition, cost 1, weight 0.15
constexpr int32_t t_amr_l = 6006;     // light armour, cost 100, weight 20
constexpr int32_t t_amr_m = 6007;     // medium armour
constexpr int32_t t_amr_h = 6008;     // heavy armour
constexpr int32_t t_shd = 6009;       // shield, cost 9, weight 6
constexpr int32_t t_circlet = 6010;   // wearable priced by its cost
constexpr int32_t t_ring = 6011;      // wearable priced by its effects and rarity
constexpr int32_t t_token = 6012;     // accessory priced by its effects and rarity
constexpr int32_t t_gem = 6013;       // gem, cost 100
constexpr int32_t t_bag = 6014;       // bag, cost 10, weight 5
constexpr int32_t t_cloth = 6015;     // cloth, cost 10, weight 2

// Price test: the fixture templates and four materials, all dropped again afterwards.
class ItmPriceTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        itm_db_clear();
        itm_mats_clear();
        weapon(t_sword, 15, 4.25, 1, 0);
        weapon(t_dagger, 2, 1, 1, 0x10);
        weapon(t_great, 50, 8, 2, 0);
        weapon(t_double, 30, 10, 4, 0);
        put(t_arrow, 3, 10, 1, 0.15);
        put(t_amr_l, 4, 1, 100, 20);
        put(t_amr_m, 4, 2, 200, 30);
        put(t_amr_h, 4, 3, 300, 45);
        put(t_shd, 2, 1, 9, 6);
        put(t_circlet, 5, 0, 12, 0.5).bes = {28, 0, 0, 0};
        itm_t& ring = put(t_ring, 15, 0, 0, 0);
        ring.f = 0x20;
        ring.rare = 3;
        ring.bes = {28, 0, 0, 0};
        itm_t& token = put(t_token, 16, 0, 0, 0);
        token.f = 0x20;
        token.rare = 3;
        token.bes = {28, 0, 0, 0};
        put(t_gem, 21, 0, 100, 0.1);
        put(t_bag, 17, 0, 10, 5);
        put(t_cloth, 26, 0, 10, 2);
        put(itm_id_mw_flask, 31, 0, 40, 1);
        ASSERT_TRUE(run("itm_mats = { [3] = { k = 'silk', cost = 2, wt = 3 }, [5] = { k = 'glass', cost = 1.5, "
                        "wt = 0.5 }, [8] = { k = 'bane', cost = 1, wt = 1 }, [9] = { k = 'light', cost = 1, wt = 1 },"
                        " [10] = { k = 'hard', cost = 1, wt = 1 }, [11] = { k = 'wood', cost = 1, wt = 1 },"
                        " [12] = { k = 'nothing' } }"));
        load_itm_mats();
    }
    void TearDown() override
    {
        itm_mats_clear();
        itm_db_clear();
        LuaTest::TearDown();
    }
    static itm_t& put(int32_t id, int32_t t, int32_t sub, double cost, double wt)
    {
        itm_t& tp = itm_db().by_id[id];
        tp.t = t;
        tp.sub = sub;
        tp.cost = cost;
        tp.wt = wt;
        return tp;
    }
    static void weapon(int32_t id, double cost, double wt, int32_t hands, uint32_t wflags)
    {
        itm_t& tp = put(id, 1, 1, cost, wt);
        tp.wpn.hands = hands;
        tp.wpn.wflags = wflags;
        tp.wpn.dmg.types = 1u << 1;
    }
};

// An item of a template with an enhancement, flags, material and effect slots.
itm2_t mk(int32_t id, int32_t enh, uint32_t flags = 0, int32_t mat = 0, std::initializer_list<int32_t> ies = {})
{
    itm2_t it(id, 1);
    it.enh = enh;
    it.flags = flags;
    it.mat = mat;
    std::copy(ies.begin(), ies.end(), it.ies);
    return it;
}

TEST_F(ItmPriceTest, PricesAndWeights)
{
    struct pcase {
        const char* what;
        itm2_t it;
        double value, weight;
    } cases[] = {
        {"+1 weapon", mk(t_sword, 1), 2015, 4.25},
        {"+2 weapon", mk(t_sword, 2), 8015, 4.25},
        {"+1 double weapon", mk(t_double, 1), 4030, 10},
        {"+1 arrow", mk(t_arrow, 1), 21, 0.15},
        {"+3 armour with sr1", mk(t_amr_l, 3, 0, 0, {21}), 100 + 9000 + 18000, 20},
        {"+3 armour with sr1 and dr1", mk(t_amr_l, 3, 0, 0, {21, 15}), 100 + 9000 + (18000 + 9000) * 1.5, 20},
        {"+1 double weapon with f1", mk(t_double, 1, 0, 0, {1}), 30 + 4000 + 2000, 10},
        {"masterwork weapon", mk(t_sword, 0, itm_f_mw), 315, 4.25},
        {"masterwork double weapon", mk(t_double, 0, itm_f_mw), 630, 10},
        {"masterwork arrow", mk(t_arrow, 0, itm_f_mw), 7, 0.15},
        {"masterwork armour", mk(t_amr_l, 0, itm_f_mw), 250, 20},
        {"composite bow +0", mk(t_sword, 0, itm_f_bow_cs), 315, 4.25},
        {"caster bow +2", mk(t_sword, 2, itm_f_bow_mg), 15 + 8000 + 4000, 4.25},
        {"weapon of material 9", mk(t_sword, 0, 0, 9), 15 + 2125, 2.125},
        {"weapon of material 10", mk(t_sword, 0, 0, 10), 3015, 4.25},
        {"weapon of material 11", mk(t_sword, 0, 0, 11), 15 + 300 + 42, 2.125},
        {"heavy armour of material 10", mk(t_amr_h, 0, 0, 10), 15300, 45},
        {"wearable with a cost at +3", mk(t_circlet, 3, 0, 0, {28, 29}), 12, 0.5},
        {"wearable by effects, rarity 3", mk(t_ring, 2), 16000 * 3, 0},
        {"accessory by effects, rarity 3", mk(t_token, 2), 16000 * 1.5 * 3, 0},
        {"edged bag", mk(t_bag, 0, itm_f_edged), 20, 6},
        {"cloth of a material with factors 2 and 3", mk(t_cloth, 0, 0, 3), 20, 3},
        {"cloth of a material with factors 1.5 and 0.5", mk(t_cloth, 0, 0, 5), 15, 1},
        {"cloth of a material without factors", mk(t_cloth, 0, 0, 12), 0, 0},
        {"cloth of a material not loaded", mk(t_cloth, 0, 0, 7), 10, 2},
        {"scroll", mk(itm_id_scroll, 3), 1125, item_template(itm_id_scroll).wt},
        {"masterwork flask", mk(itm_id_mw_flask, 0, itm_f_mw), 100, 2},
        {"plain flask", mk(itm_id_mw_flask, 0), 40, 2},
        {"empty slot", itm2_t(), 0, 0},
    };
    for (const pcase& c : cases) {
        EXPECT_DOUBLE_EQ(c.it.value(), c.value) << c.what;
        EXPECT_DOUBLE_EQ(c.it.weight(), c.weight) << c.what;
    }
    // Material 11 replaces the masterwork flag, so its masterwork cost is paid once.
    itm2_t mw = mk(t_sword, 0, itm_f_mw);
    mw.set_mat(11);
    EXPECT_DOUBLE_EQ(mw.value(), 15 + 300 + 42);
}

TEST_F(ItmPriceTest, SellPricesAndPotions)
{
    EXPECT_DOUBLE_EQ(mk(t_gem, 0).sell_value(), 50);
    EXPECT_DOUBLE_EQ(mk(t_cloth, 0).sell_value(), 5);
    EXPECT_DOUBLE_EQ(mk(t_sword, 1).sell_value(), 201.5);
    EXPECT_DOUBLE_EQ(mk(t_bag, 0).sell_value(), 1);
    // A potion costs what its power and strength say.
    for (int32_t pwr : {131, 494, 0}) {
        itm2_t potion = mk(itm_id_potion, 2);
        potion.pwr = pwr;
        EXPECT_DOUBLE_EQ(potion.value(), potion.pwr_price()) << pwr;
    }
}

TEST_F(ItmPriceTest, EffectPricesAndRandomSlots)
{
    // The +1 shield's candidates: dr1, er1 and the two fixed ones at 1000, sr1 at 2000.
    EXPECT_DOUBLE_EQ(ie_avg_price(t_shd, 1), 7000.0 / 6);
    EXPECT_DOUBLE_EQ(ie_rnd_price(t_shd, 1, 1), 7000.0 / 6);
    EXPECT_DOUBLE_EQ(ie_rnd_price(t_shd, 1, 2), 2 * 7000.0 / 6 * 1.5);
    EXPECT_DOUBLE_EQ(ie_rnd_price(t_shd, 1, 0), 0);
    EXPECT_DOUBLE_EQ(ie_avg_price(t_ring, 3), 0);
    EXPECT_DOUBLE_EQ(ie_avg_price(t_shd, 0), 0);
    // Two slots still to roll cost the average each, x 1.5 for more than one effect.
    itm2_t shd = mk(t_shd, 1, 0, 0, {127, 127});
    EXPECT_DOUBLE_EQ(shd.ies_price(), 2 * 7000.0 / 6 * 1.5);
    shd.ies[0] = 21;
    EXPECT_DOUBLE_EQ(shd.ies_price(), (2000 + 7000.0 / 6) * 1.5);
    // A fixed effect ignores the enhancement; the material's own effect is not priced.
    EXPECT_DOUBLE_EQ(mk(t_amr_l, 4, 0, 10, {52}).ies_price(), 2 * 2 * 1000 * 4);
    EXPECT_DOUBLE_EQ(mk(t_amr_l, 4, 0, 10).ies_price(), 0);
    // The template's effects count with the slots'.
    EXPECT_DOUBLE_EQ(mk(t_ring, 1, 0, 0, {29}).ies_price(), (4000 + 4000) * 1.5);
}

TEST_F(ItmPriceTest, AddedCostsOfMaterialsEnhancementsAndBows)
{
    struct mcase {
        int32_t tmpl, mat, want;
    } cases[] = {
        {t_arrow, 8, 2},      {t_dagger, 8, 20},     {t_sword, 8, 90},      {t_great, 8, 180},
        {t_double, 8, 180},   {t_amr_l, 8, 0},       {t_shd, 9, 1000},      {t_amr_l, 9, 1000},
        {t_amr_m, 9, 4000},   {t_amr_h, 9, 9000},    {t_ring, 9, 0},        {t_bag, 9, 2500},
        {t_sword, 10, 3000},  {t_shd, 10, 5000},     {t_arrow, 10, 60},     {t_amr_l, 10, 5000},
        {t_amr_m, 10, 10000}, {t_amr_h, 10, 15000},  {t_bag, 10, 0},        {t_sword, 11, 342},
        {t_arrow, 11, 7},     {t_amr_h, 11, 600},    {t_sword, 3, 0},       {t_sword, 0, 0},
    };
    for (const mcase& c : cases) EXPECT_EQ(mat_cost(c.tmpl, c.mat), c.want) << c.tmpl << " of " << c.mat;
    EXPECT_EQ(enh_mat_cost(t_sword, 2, 10), 3000 + 2000);
    EXPECT_EQ(enh_mat_cost(t_arrow, 1, 8), 2 + 5);
    EXPECT_EQ(enh_mat_cost(t_arrow, 3, 0), 45);
    EXPECT_EQ(enh_mat_cost(t_double, 1, 0), 1000);
    EXPECT_DOUBLE_EQ(bow_cs_cost(0), 300);
    EXPECT_DOUBLE_EQ(bow_cs_cost(-2), 300);
    EXPECT_DOUBLE_EQ(bow_cs_cost(3), 4500);
    EXPECT_DOUBLE_EQ(bow_mg_cost(3), 9000);
    EXPECT_EQ(mw_cost(item_template(t_arrow)), 6);
    EXPECT_EQ(mw_cost(item_template(t_double)), 600);
    EXPECT_EQ(mw_cost(item_template(t_shd)), 150);
    // Huge weights saturate instead of overflowing.
    put(6099, 31, 0, 1, 1e30);
    EXPECT_EQ(mat_cost(6099, 9), INT32_MAX);
}

}  // namespace itm_price_test
