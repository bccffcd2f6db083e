// The bundled materials, unique items, item types and weapon flags load through the item start-up
// step with its hooks bound as the program binds them.
#include <gtest/gtest.h>

#include <string>

#include "items/ie.h"
#include "items/imat.h"
#include "items/itp.h"
#include "items/items_bind.h"
#include "items/loot.h"
#include "base/str_test_util.h"
#include "itm_fixture.h"

namespace {

// The item step with the material and unique-item hooks bound as the program binds them.
class ImatDataTest : public BundledItmTest {
protected:
    void bind_hooks() override
    {
        itp_tables_reset();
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
};

TEST_F(ImatDataTest, MaterialsTypesAndFlags)
{
    EXPECT_EQ(dev.find("itm_mats"), std::string::npos) << dev;
    for (int32_t m = 8; m <= 12; ++m) {
        const itm_mat_t& r = itm_mat_by_id(m);
        EXPECT_TRUE(itm_mat_exists(m)) << m;
        EXPECT_FALSE(r.n.empty() || r.d.empty() || r.sd.empty()) << m;
        EXPECT_EQ(itm_mat_id(utf8_from_wcs(r.k.view())), m);
    }
    bool chest = false, cft_bits = false;
    for (int32_t m : itm_mat_ids()) {
        const itm_mat_t& r = itm_mat_by_id(m);
        EXPECT_GT(r.cost, 0) << "a material without a price factor makes its items free: " << m;
        EXPECT_GT(r.wt, 0) << m;
        chest |= r.drop > 0;
        cft_bits |= (r.flags & 0x1000) != 0 && (r.flags & 0x2000) != 0;
        if (r.flags & imat_f_cft) {
            EXPECT_NE(r.bar, 0) << m;
        }
    }
    EXPECT_TRUE(chest);
    EXPECT_TRUE(cft_bits);
    EXPECT_GE(itm_mat_ids().size(), 10u);
    for (int32_t m = 8; m <= 11; ++m) EXPECT_TRUE(itm_mat_in_rnd_list(m)) << m;
    EXPECT_FALSE(itm_mat_cft_ids().empty());

    for (int32_t t = 1; t < itm_type_count; ++t) EXPECT_FALSE(item_type_info(t).n.empty()) << t;
    for (int32_t b = 1; b < wpn_flag_count; ++b) EXPECT_FALSE(wpn_flag_info(b).n.empty()) << b;
}

// The item step's own loaders, run with their seams empty: the lady's loot and the custom bags of the
// bundle, and rarity names read again from the texts loaded now.
TEST_F(ImatDataTest, LootListsBagsAndRarityNamesOfTheBundle)
{
    EXPECT_EQ(lady_loot().ids, (std::vector<int32_t>{9010, 9020, 9030, 9110, 9124, 7150, 8010, 3011}));
    EXPECT_EQ(lady_loot().wts, (std::vector<int32_t>{30, 15, 15, 5, 20, 5, 5, 5}));
    itm2_t chest;
    chest.seed = 777001;
    std::vector<itm2_t> got;
    chest_open(got, chest);
    ASSERT_EQ(got.size(), 3u) << "the surgeon's satchel, the lockpicks and the moonmarble";
    const int32_t ids[] = {9110, 9124, 3011}, counts[] = {1, 3, 2};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i].id, ids[i]) << i;
        EXPECT_EQ(got[i].cnt, counts[i]) << i;
    }
    loot_data_clear();

    EXPECT_EQ(u8(rarity_info(2).n), "Magic");
    ASSERT_TRUE(run("rare_lvs = { [2] = { n = 'Magique', d = 'Un objet un peu magique.' } }"));
    itm_step_ie_keys();
    EXPECT_EQ(u8(rarity_info(2).n), "Magique") << "the step reads the texts loaded now";
}

TEST_F(ImatDataTest, UniqueItemsOnScriptTemplates)
{
    EXPECT_EQ(dev.find("\"es\""), std::string::npos) << "every effect key names an effect\n" << dev;
    int on_scripts = 0;
    for (int32_t u : unique_itm_ids()) {
        const unique_itm_t& r = unique_itm(u);
        EXPECT_TRUE(itm_id_valid(r.base)) << u;
        EXPECT_FALSE(r.n.empty() || r.d.empty()) << u;
        EXPECT_EQ(unique_itm_id(r.k.view()), u);
        on_scripts += r.base > 249;
        EXPECT_TRUE(!r.es.empty() && r.es.size() <= 6) << u;
        EXPECT_TRUE(r.bns >= 0 && r.bns <= 5) << u;
        itm2_t it;
        it.make_unique(u, 1);
        EXPECT_EQ(it.id, r.base);
        EXPECT_EQ(it.uniq, u);
        EXPECT_EQ(&it.desc_text(), &r.d);
        EXPECT_EQ(it.enh, r.bns);
    }
    EXPECT_GE(on_scripts, 6);
}

}  // namespace
