// The bundled materials, unique items, item types and weapon flags load through the item start-up
// step with its hooks bound as the program binds them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/ini.h"
#include "base/lua_test_util.h"
#include "items/imat.h"
#include "items/itp.h"
#include "itm_fixture.h"
#include "support/test_env.h"

namespace {

// Runs the bundled start-up script and the item step; everything is dropped after.
class ImatDataTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        hooks_ = itm_hooks();
        itm_hooks() = itm_hooks_t();
        itp_tables_reset();
        sc.close();
        std::filesystem::copy(test_env::bundled_program_dir() / "text", prog.path() / "text",
                              std::filesystem::copy_options::recursive);
        prog.write("config.ini", "[Main]\nlang=en\n");
        debug_capture_t cap;
        lua_open_all();
        imat_bind_hooks();
        load_itms();
        dev = cap.all();
    }
    void TearDown() override
    {
        itm_db_clear();
        itm_mats_clear();
        unique_itms_clear();
        itp_tables_reset();
        itm_hooks() = hooks_;
        LuaTest::TearDown();
        config_close();
    }

    std::string dev;  // developer output of the loading

private:
    itm_hooks_t hooks_;  // hooks in place before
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

TEST_F(ImatDataTest, UniqueItemsOnScriptTemplates)
{
    int on_scripts = 0;
    for (int32_t u : unique_itm_ids()) {
        const unique_itm_t& r = unique_itm(u);
        EXPECT_TRUE(itm_id_valid(r.base)) << u;
        EXPECT_FALSE(r.n.empty() || r.d.empty()) << u;
        EXPECT_EQ(unique_itm_id(r.k.view()), u);
        on_scripts += r.base > 249;
        itm2_t it;
        it.make_unique(u, 1);
        EXPECT_EQ(it.id, r.base);
        EXPECT_EQ(it.uniq, u);
        EXPECT_EQ(&it.desc_text(), &r.d);
    }
    EXPECT_GE(on_scripts, 6);
}

}  // namespace
