// The site record's tables (types, town sizes, tabs), kind codes, seeds, pictures and areas.
#include <gtest/gtest.h>

#include "support/temp_program_dir.h"
#include "units/save/u_adv_cfg.h"
#include "world/adv_state.h"
#include "world/wsite.h"
#include "wld_test_util.h"

namespace {

// Pins the site record's lookup tables, kind codes, seeds, picture names and map areas to literal
// values, so a changed number in the data fails here. The table tests walk lists of rows and also
// probe ids outside the valid range, where a lookup must still answer with a default. The seed,
// picture and area tests first set the globals or files their functions depend on. The fixture
// resets the site tables around each test and puts back the world id and world seed, which the
// seed test overwrites.
class WsiteTest : public WldTest {
protected:
    void SetUp() override
    {
        WldTest::SetUp();
        site_tables_reset();
    }
    void TearDown() override
    {
        site_tables_reset();
        wld_id = wld_id_;
        adv_cfg.wld_seed = seed_;
        WldTest::TearDown();
    }

private:
    // These initialisers run when the fixture object is built, before SetUp, and googletest builds
    // a new object for each test, so they hold the values from before the test body changes them.
    int32_t wld_id_ = wld_id, seed_ = adv_cfg.wld_seed;
};

TEST_F(WsiteTest, TypeRowsCarryTheirNumbers)
{
    struct row_t {
        int32_t type;
        const char16_t* key;
        int32_t res_price, res_rep, services, smin, smax, font;
        uint32_t colour;
    };
    // Rows with an empty key (0, 38, 79, 92 and -5) expect the same blank record: zeros, font 2
    // and colour 0xfff8f8ee. The size ranges of types 1, 2 and 3 adjoin without overlap (1-5, 6-7,
    // 8), while type 4 shares 1-5 with type 1.
    const row_t rows[] = {
        {0, u"", 0, 0, 0, 0, 0, 2, 0xfff8f8ee},          {1, u"vlg", 0, 0, 0x11F, 1, 5, 16, 0xffeeddbb},
        {2, u"cty", 0, 0, 0x76F, 6, 7, 18, 0xffeecc88},  {3, u"cpt", 0, 0, 0x76F, 8, 8, 20, 0xffeecc88},
        {4, u"frt", 0, 0, 0x111, 1, 5, 17, 0xfff8f8ee},  {5, u"cave", 0, 0, 0, 0, 0, 2, 0xfff8f8ee},
        {13, u"stronghold", 0, 0, 0, 0, 0, 2, 0xfff8f8ee}, {14, u"farm", 2, 0, 0, 0, 0, 2, 0xfff8f8ee},
        {17, u"farm_c", 2, 0, 0, 0, 0, 2, 0xfff8f8ee},   {18, u"fish", 1, 0, 0, 0, 0, 2, 0xfff8f8ee},
        {25, u"tree_c", 1, 0, 0, 0, 0, 2, 0xfff8f8ee},   {26, u"rock", 2, 0, 0, 0, 0, 2, 0xfff8f8ee},
        {27, u"rock_a", 4, 10, 0, 0, 0, 2, 0xfff8f8ee},  {28, u"rock_b", 8, 20, 0, 0, 0, 2, 0xfff8f8ee},
        {29, u"rock_c", 2, 0, 0, 0, 0, 2, 0xfff8f8ee},   {31, u"mine_a", 4, 0, 0, 0, 0, 2, 0xfff8f8ee},
        {32, u"mine_b", 8, 10, 0, 0, 0, 2, 0xfff8f8ee},  {33, u"mine_c", 16, 20, 0, 0, 0, 2, 0xfff8f8ee},
        {37, u"coal_c", 2, 0, 0, 0, 0, 2, 0xfff8f8ee},   {38, u"", 0, 0, 0, 0, 0, 2, 0xfff8f8ee},
        {79, u"", 0, 0, 0, 0, 0, 2, 0xfff8f8ee},         {80, u"any", 0, 0, 0, 0, 0, 2, 0xfff8f8ee},
        {91, u"nam", 0, 0, 0, 0, 0, 2, 0xfff8f8ee},      {92, u"", 0, 0, 0, 0, 0, 2, 0xfff8f8ee},
        {-5, u"", 0, 0, 0, 0, 0, 2, 0xfff8f8ee},
    };
    for (const row_t& r : rows) {
        const wsite_type_t& t = site_types_table(r.type);
        SCOPED_TRACE(r.type);
        EXPECT_EQ(u8(t.k), u8(Str(r.key)));
        EXPECT_EQ(t.res_price, r.res_price);
        EXPECT_EQ(t.res_rep, r.res_rep);
        EXPECT_EQ(t.services, r.services);
        EXPECT_EQ(t.size_min, r.smin);
        EXPECT_EQ(t.size_max, r.smax);
        EXPECT_EQ(t.font, r.font);
        EXPECT_EQ(t.colour, r.colour);
    }
}

TEST_F(WsiteTest, TownSizesTabsAndFallback)
{
    // The first two columns are population bounds, and from row 2 on each band starts one above
    // the end of the one before (80 then 81), so moving one bound means moving its neighbour.
    const int32_t rows[9][7] = {{0, 0, 0, 0, 0, 0, 0},
                                {20, 80, 40, 16, 2, -4, 0},
                                {81, 400, 100, 64, 2, -4, 0},
                                {401, 900, 200, 128, 2, -4, 0},
                                {901, 2000, 800, 64, 4, 0, 1},
                                {2001, 5000, 3000, 16, 4, 0, 1},
                                {5001, 12000, 15000, 8, 8, 2, 2},
                                {12001, 25000, 40000, 2, 8, 2, 2},
                                {25001, 50000, 100000, 1, 16, 4, 3}};
    auto nums = [](const town_sz_t& s) {
        return std::vector<int32_t>{s.pop_min, s.pop_max, s.wealth, s.weight, s.bus_cost, s.bus_roll, s.bus_evt};
    };
    for (int32_t i = 0; i <= 8; ++i)
        EXPECT_EQ(nums(town_sizes_table(i)), std::vector<int32_t>(rows[i], rows[i] + 7)) << i;
    EXPECT_EQ(nums(town_sizes_table(9)), std::vector<int32_t>(7, 0));
    EXPECT_EQ(u8(town_sizes_table(8).k), "town_sz_metropolis");
    // The table itself answers 0 and 9 with zeros, but town_sz_by_id gives these numbers instead,
    // and for -1 too. A caller going by id thus gets a population range of 10 to 20, not an empty
    // one.
    const std::vector<int32_t> fallback{10, 20, 10, 8, 1, -10, 0};
    for (int32_t id : {0, 9, -1})
        EXPECT_EQ(nums(town_sz_by_id(id)), fallback) << id;
    EXPECT_EQ(u8(town_sz_by_id(0).k), "town_sz_0");
    EXPECT_EQ(nums(town_sz_by_id(3)), std::vector<int32_t>(rows[3], rows[3] + 7));

    const char* tabs[7][3] = {{"town_inf_64", "town", "town_btn_exit"},      {"town_tvn_64", "qst", "town_btn_qst"},
                              {"pty_64", "pc_add", "town_btn_hire"},         {"town_mkt_64", "shop_sell", "town_btn_deal"},
                              {"town_smt_64", "shop_sell", "town_btn_deal"}, {"shop_buy_64", "shop_sell", "town_btn_deal"},
                              {"town_tpl_64", "shop_sell", "town_btn_deal"}};
    for (int32_t i = 0; i < 7; ++i) {
        const town_tab_t& t = town_tabs_table(i);
        EXPECT_EQ(std::string(t.icon.c_str()), tabs[i][0]);
        EXPECT_EQ(std::string(t.btn_icon.c_str()), tabs[i][1]);
        EXPECT_EQ(std::string(t.btn_key.c_str()), tabs[i][2]);
    }
    EXPECT_EQ(std::string(town_tabs_table(7).icon.c_str()), "town_inf_64");
}

TEST_F(WsiteTest, KindCodesAndGroups)
{
    struct row_t {
        int32_t type, code;
        bool match;
    };
    // In these rows a code below 80 stands for one type: 9 matches 9, but type 5 does not match 6.
    // From 80 up a code stands for a group: 92 takes types 2 and 3 but not 1, 93 takes 1 and 4 but
    // not 2, and 80 takes even type 0.
    const row_t rows[] = {
        {4, 81, false}, {4, 93, true},  {41, 82, true}, {30, 94, true},  {9, 9, true},   {1, 81, true},
        {3, 92, true},  {2, 92, true},  {1, 92, false}, {1, 93, true},   {2, 93, false}, {45, 82, false},
        {8, 94, false}, {14, 94, false}, {6, 94, true}, {37, 80, true},  {0, 80, true},  {5, 6, false},
        {22, 83, false},
    };
    for (const row_t& r : rows)
        EXPECT_EQ(site_type_matches(r.type, r.code), r.match) << r.type << " " << r.code;
    EXPECT_TRUE(is_dgn_type(44));
    EXPECT_FALSE(is_dgn_type(45));
    EXPECT_TRUE(is_small_site(59));
    EXPECT_FALSE(is_small_site(14));
    EXPECT_TRUE(is_vlg_or_fort(4));
    EXPECT_FALSE(is_vlg_or_fort(2));
}

TEST_F(WsiteTest, SeedsWrapInThirtyTwoBits)
{
    wld_id = 1;
    adv_cfg.wld_seed = 12345678;
    EXPECT_EQ(site_seed(26), 100000000 + 260000 + 12345678);
    // A layer seed puts the layer number where site_seed adds the world seed, so it does not
    // depend on adv_cfg.wld_seed: layer 3 gives 100260003. Layer -1 adds 8001.
    EXPECT_EQ(site_lyr_seed(26, 3), 100000000 + 260000 + 3);
    EXPECT_EQ(site_lyr_seed(26, -1), 100000000 + 260000 + 8001);
    // World 30 passes int32: the value is the sum modulo 2^32.
    wld_id = 30;
    adv_cfg.wld_seed = 99999999;
    // The sum is 3104999999, above the int32 limit of 2147483647. Unsigned operands keep the
    // arithmetic defined, and the cast then gives -1189967297.
    const uint32_t want = uint32_t(30u * 100000000u + 500u * 10000u + 99999999u);
    EXPECT_EQ(site_seed(500), int32_t(want));
    game_day = 45;
    // Day 45 adds 30 and not 45, so the month seed does not follow the exact day.
    EXPECT_EQ(site_month_seed(500), int32_t(want + 30u));
}

TEST_F(WsiteTest, NewSiteIsEmpty)
{
    auto s = site_new();
    EXPECT_EQ(s->id, 0);
    EXPECT_EQ(s->flags, 0u);
    EXPECT_TRUE(s->name_text().empty());
    for (int32_t i = 0; i < goods_count; ++i)
        EXPECT_EQ(s->supply[size_t(i)] + s->price_pct[size_t(i)], 0);
    EXPECT_TRUE(s->buys[3].empty() && s->stock[6].empty() && s->loc_maps.empty());
}

TEST_F(WsiteTest, PictureVariantsByWhatExists)
{
    temp_program_dir_t prog;
    prog.write("gfx/wld/vlg_0.png", "x");
    prog.write("gfx/wld/vlg_1.png", "x");
    prog.write("gfx/wld/cave.png", "x");
    EXPECT_EQ(site_pic_count(1), 2);
    EXPECT_EQ(u8(site_pic_name(1, 0)), "wld/vlg_0");
    EXPECT_EQ(u8(site_pic_name_mod(1, 5)), "wld/vlg_1");
    // A picture without a number in its file name counts as one variant and is named without a
    // suffix. The picks 7 and -3 both end on it.
    EXPECT_EQ(site_pic_count(5), 1);
    EXPECT_EQ(u8(site_pic_name(5, 0)), "wld/cave");
    EXPECT_EQ(u8(site_pic_name_mod(5, 7)), "wld/cave");
    EXPECT_EQ(u8(site_pic_name_mod(5, -3)), "wld/cave");
    EXPECT_EQ(site_pic_count(2), 0);
    auto s = site_new();
    s->type = 2;
    // Type 2 has no picture files here, so the variant is kept as given and pic stays null.
    site_set_img(*s, 3);
    EXPECT_EQ(s->img_var, 3);
    EXPECT_EQ(s->pic, nullptr);
}

TEST_F(WsiteTest, AreasInBothWorlds)
{
    world_kind = wk_generated;
    auto s = site_new();
    s->x = 10, s->y = 4;
    // In a generated world the area grows right and down from the site's cell, and the type sets
    // its side: 3 cells for type 3, 2 for types 2, 71 and 73, 1 for types 1 and 72.
    const std::pair<int32_t, rect_t> rows[] = {{3, {10, 4, 3, 3}}, {71, {10, 4, 2, 2}}, {73, {10, 4, 2, 2}},
                                               {2, {10, 4, 2, 2}}, {1, {10, 4, 1, 1}},  {72, {10, 4, 1, 1}}};
    for (const auto& [type, want] : rows) {
        s->type = type;
        EXPECT_EQ(site_rect(*s), want) << type;
    }
    EXPECT_EQ(site_cells(2, {5, 6}), (std::vector<pt_t>{{5, 6}, {6, 6}, {5, 7}, {6, 7}}));

    // Fixed world without a picture: just the anchor cell.
    world_kind = wk_fixed;
    wld_tile_px = 32;
    s->type = 1;
    EXPECT_EQ(site_rect(*s), (rect_t{10, 4, 1, 1}));
    // A picture 96 x 64 on 32-pixel tiles stands on its anchor row: one cell each side, two rows.
    EXPECT_EQ(site_rect_of_pic({10, 4}, {96, 64}, 32), (rect_t{9, 3, 3, 2}));
    EXPECT_EQ(site_rect_of_pic({10, 4}, {32, 32}, 32), (rect_t{10, 4, 1, 1}));
    // 160 / 32 is 5 columns, two on each side of x 10, so the left edge is 8. 100 / 32 rounds up
    // to 4 rows with the anchor row 4 as the lowest, so the top is 4 - 4 + 1 = 1.
    EXPECT_EQ(site_rect_of_pic({10, 4}, {160, 100}, 32), (rect_t{8, 1, 5, 4}));
}

TEST_F(WsiteTest, KindIconNames)
{
    const std::pair<int32_t, const char*> rows[] = {{1, "wld/32_vlg"}, {3, "wld/32_cpt"}, {4, "wld/32_frt"},
                                                    {6, "wld/32_dgn"}, {42, "wld/32_dgn"}, {9, "wld/32_msc"},
                                                    {55, "wld/32_msc"}, {38, "wld/32_msc"}, {47, "wld/32_msc"},
                                                    {15, "wld/32_spc"}, {75, "wld/32_spc"}, {64, "wld/32_crs"},
                                                    {30, "wld/32_res"}, {0, ""}, {80, ""}};
    for (const auto& [type, want] : rows)
        EXPECT_EQ(u8(site_kind_icon_name(type)), want) << type;
}

}  // namespace
