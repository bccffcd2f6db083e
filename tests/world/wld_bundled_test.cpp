// The bundled world data: the terrains, the fixed world's tiles and map, the clock's texts in both
// languages, the terrain table's damaged forms, and the frame that shows the fixed world with its
// explored overlay (written as PNG only when OMBRATH_WLD_MAP_PNG names a file).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <SDL_image.h>

#include "app/draw_fixture.h"
#include "app/draw_mtxt.h"
#include "app/font.h"
#include "app/mtxt_metrics.h"
#include "app/mtxt_paint.h"
#include "app/mtxt_text.h"
#include "base/align.h"
#include "base/lua_test_util.h"
#include "base/mk_state.h"
#include "rules/rule_enums.h"
#include "base/text_rec.h"
#include "base/utf.h"
#include "rules/fixed_ids.h"
#include "world/site_files.h"
#include "world/site_setup.h"
#include "world/site_texts.h"
#include "world/wld_clock.h"
#include "rules/session.h"
#include "world/sites.h"
#include "world/world_bind.h"
#include "world/wsite.h"
#include "wld_test_util.h"

namespace {

// Opens the bundled scripts in a program folder, in a language; gives the developer output.
std::string open_bundled(const std::filesystem::path& dir, const char* lang)
{
    namespace fs = std::filesystem;
    fs::copy(test_env::bundled_program_dir() / "text", dir / "text",
             fs::copy_options::recursive | fs::copy_options::skip_existing);
    fs::copy(test_env::bundled_program_dir() / "wlds", dir / "wlds",
             fs::copy_options::recursive | fs::copy_options::skip_existing);
    std::ofstream(dir / "config.ini") << "[Main]\nlang=" << lang << "\n";
    debug_capture_t cap;
    script_context().close();
    lang_reset();
    lua_open_all();
    // The site tables are built once and kept: a test before this one may have built them
    // without the bundled texts.
    site_tables_reset();
    load_world_tables();
    return cap.all();
}

// Closes what open_bundled opened.
void close_bundled()
{
    site_tables_reset();
    script_context().close();
    config_close();
    lang_reset();
}

class WldBundledTest : public WldTest {
protected:
    void SetUp() override
    {
        WldTest::SetUp();
        cwd_ = std::filesystem::current_path();
    }
    void TearDown() override
    {
        close_bundled();
        std::error_code ec;
        std::filesystem::current_path(cwd_, ec);
        WldTest::TearDown();
    }

    temp_program_dir_t prog;

private:
    std::filesystem::path cwd_;  // working folder before the scripts moved it
};

TEST_F(WldBundledTest, TerrainsTilesAndTextsInBothLanguages)
{
    const char16_t* keys[] = {u"s_mon_x",         u"rest",           u"rest_done_msg",        u"rest_fail_short",
                              u"rest_fail_long",  u"add_reputation_msg", u"add_relation_msg", u"not_enough_reputation"};
    std::vector<std::string> en_names;
    for (const char* lang : {"en", "fr"}) {
        EXPECT_EQ(open_bundled(prog.path(), lang), "") << lang;
        ASSERT_EQ(wld_terrs().size(), 22u);
        std::vector<std::string> names;
        for (int32_t i = 0; i < wld_terr_count; ++i) {
            const wld_terr_t& t = wld_terr_by_id(i);
            names.push_back(u8(t.n));
            EXPECT_FALSE(t.n.empty()) << lang << " " << i;
            EXPECT_NE(t.n, Str(text_missing)) << lang << " " << i;
            EXPECT_EQ(uint32_t(t.c) >> 24, 0xFFu) << "opaque colour " << i;
            EXPECT_GE(t.mov, 1) << i;
            EXPECT_LE(t.mov, 6) << i;
        }
        if (en_names.empty())
            en_names = names;
        else
            EXPECT_NE(names, en_names) << "the French names replace the English ones";
        EXPECT_NE(wld_road_colour(), wld_road_c_def) << "the data's own road colour";
        wld_tiles_reset();
        for (int32_t id = 1; id <= 6; ++id)
            EXPECT_FALSE(wld_tile_by_id(id).n.empty()) << lang << " tile " << id;
        EXPECT_EQ(u8(wld_tile_by_id(1).k), "land");
        for (const char16_t* k : keys) {
            const text2_t& t = get_text(k);
            EXPECT_FALSE(t.n.empty()) << lang << " " << utf8_from_wcs(k);
            EXPECT_NE(t.n, Str(k)) << lang << " " << utf8_from_wcs(k);
        }
        EXPECT_FALSE(get_text(u"rest").d.empty());
        // The terrains the rules fix: the unpainted cell (0) and the waters (17-21) are never walked;
        // the first land (1), the fields (2) and the tundra (6) are.
        for (int32_t id : {0, 1, 2, 6, 17, 18, 19, 20, 21})
            EXPECT_EQ(wld_terr_by_id(id).mov == 6, id == 0 || id >= 17) << lang << " " << id;
        close_bundled();
        wld_textures_reset();
    }
    EXPECT_EQ(en_names[21], "Deep sea");
    EXPECT_EQ(en_names[20], "Coastal water");
    EXPECT_EQ(en_names[2], "Fields");
    // The world parties' work terrains keep their places: each named terrain is the bundled one of
    // that name (lower case, "_" for a space).
    const struct { int32_t id; const char* key; } work_terrs[] = {
#define OMB_WTERR_ROW(kind, id, key, need, meaning) {id, #key},
        OMB_FIXED_WTERRS(OMB_WTERR_ROW)
#undef OMB_WTERR_ROW
    };
    for (const auto& t : work_terrs) {
        std::string name = en_names[size_t(t.id)];
        for (char& c : name)
            c = c == ' ' ? '_' : char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(name, t.key) << "terrain " << t.id;
    }
    EXPECT_EQ(en_names[6], "Tundra");
}

// A town type's description names only the services its type offers: tabs 3 to 6 (market, smith,
// shop, temple) are open by bits 3 to 6 of the services mask.
TEST_F(WldBundledTest, TownDescriptionsNameOnlyTheirServices)
{
    EXPECT_EQ(open_bundled(prog.path(), "en"), "");
    const struct {
        int32_t type;
        uint32_t services;
    } towns[] = {{1, 0x11F}, {2, 0x76F}, {3, 0x76F}, {4, 0x111}};
    const struct {
        int32_t bit;
        const char* word;
    } tabs[] = {{3, "market"}, {4, "smith"}, {5, "shop"}, {6, "temple"}};
    for (const auto& t : towns) {
        std::string d = u8(site_types_table(t.type).d);
        EXPECT_FALSE(d.empty()) << t.type;
        for (char& c : d)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        for (const auto& tab : tabs)
            if (!(t.services & (1u << tab.bit)))
                EXPECT_EQ(d.find(tab.word), std::string::npos) << "type " << t.type << " has no " << tab.word << ": " << d;
    }
    close_bundled();
}

TEST_F(WldBundledTest, StatusTextsInBothLanguages)
{
    const char16_t* keys[] = {u"s_cur_date_time", u"gp2",         u"glory_pts_nd", u"s_wt_lb",
                              u"s_time_consume_h", u"reputation_nd", u"s_axp",      u"cost"};
    const std::pair<const char*, const char*> rows[] = {
        {"en", "Day 35|\n\n<c=ty>Cost: </c><t=$gp2><ico16=ico/gold> 5</t>|<c=ta>DC : </c><b>12</b>"},
        {"fr", "Jour 35|\n\n<c=ty>Co\u00fbt: </c><t=$gp2><ico16=ico/gold> 5</t>|<c=ta>DD : </c><b>12</b>"},
    };
    for (const auto& [lang, want] : rows) {
        EXPECT_EQ(open_bundled(prog.path(), lang), "") << lang;
        for (const char16_t* k : keys) EXPECT_NE(get_text(k).n, Str(k)) << lang << " " << utf8_from_wcs(k);
        EXPECT_EQ(u8(mk_date(35)) + "|" + u8(mk_gold_cost(5)) + "|" + u8(mk_dc(12)), want);
        rule_enums_reset();
        for (int32_t i = 0; i < 4; ++i)
            for (const text2_t* t : {&act_cost_by_id(i), &amr_type_by_id(i), &shd_type_by_id(i), &wpn_cat_by_id(i),
                                     &wpn_hands_by_id(i)})
                EXPECT_FALSE(t->n.empty()) << lang << " " << u8(t->k);
        rule_enums_reset();
        close_bundled();
    }
}

TEST_F(WldBundledTest, TheFixedWorldLoadsWhole)
{
    EXPECT_EQ(open_bundled(prog.path(), "en"), "");
    debug_capture_t cap;
    ASSERT_TRUE(load_fixed_world());
    EXPECT_EQ(cap.all(), "") << "no short rows, no strange characters";
    const wmap_t& m = wld_map();
    ASSERT_EQ(m.width(), 128);
    ASSERT_EQ(m.height(), 64);
    int counts[7] = {};
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 128; ++x)
            ++counts[m.tiles.at(x, y)];
    for (int32_t id = 1; id <= 6; ++id)
        EXPECT_GT(counts[id], 0) << "every tile is used: " << id;
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(m.tiles.at(0, 0), 6) << "the sea around the land";
    EXPECT_EQ(u8(m.tile_name(2)), "Forest");
}

TEST_F(WldBundledTest, DamagedTerrainTables)
{
    EXPECT_EQ(open_bundled(prog.path(), "en"), "");
    sc_t& sc = script_context();
    const char* src =
        "_wld_terrs_db = { [0] = { n = 'Ash', c = 5, mov = 3 }, [1] = { c = 'red', mov = '2' },"
        " [22] = { n = 'Beyond' }, [-1] = { n = 'Below' }, x = { n = 'Named' }, [2] = 'not a table',"
        " [3] = { n = 7, c = 0xFF102030 } }";
    ASSERT_EQ(luaL_loadbuffer(sc.L, src, std::strlen(src), "=t"), 0);
    ASSERT_TRUE(sc.pcall(0, 0));
    const wld_terr_t before1 = wld_terr_by_id(1);
    debug_capture_t cap;
    load_wld_terrs();
    EXPECT_EQ(u8(wld_terr_by_id(0).n), "Ash");
    EXPECT_EQ(wld_terr_by_id(0).c, 5);
    EXPECT_EQ(wld_terr_by_id(0).mov, 3);
    EXPECT_EQ(wld_terr_by_id(1).n, Str(text_missing)) << "no \"n\"";
    EXPECT_EQ(wld_terr_by_id(1).c, before1.c) << "a text for a number leaves it";
    EXPECT_EQ(wld_terr_by_id(1).mov, before1.mov);
    EXPECT_EQ(u8(wld_terr_by_id(3).n), "7");
    EXPECT_EQ(uint32_t(wld_terr_by_id(3).c), 0xFF102030u);
    EXPECT_EQ(wld_terrs().size(), 22u);
    EXPECT_TRUE(wld_terr_by_id(22).n.empty());
    EXPECT_TRUE(cap.has(u"outside 0..21")) << cap.all();
    EXPECT_TRUE(cap.has(u"[1]: \"c\" is not a number")) << cap.all();
    EXPECT_TRUE(cap.has(u"[2]: not a table")) << cap.all();

    // A table that is missing (or not a table) leaves the terrains as they were.
    ASSERT_EQ(luaL_loadbuffer(sc.L, "_wld_terrs_db = 4", 17, "=t"), 0);
    ASSERT_TRUE(sc.pcall(0, 0));
    load_wld_terrs();
    EXPECT_EQ(u8(wld_terr_by_id(0).n), "Ash");
    // A road colour that is not a number gives the default.
    wld_textures_reset();
    ASSERT_EQ(luaL_loadbuffer(sc.L, "wld_road_c = 'brown'", 20, "=t"), 0);
    ASSERT_TRUE(sc.pcall(0, 0));
    EXPECT_EQ(wld_road_colour(), wld_road_c_def);
}

// The shown frame: the fixed world's tiles as coloured cells, the explored overlay on top.

// The bundled sites: the tables' texts in both languages, the fixed world's list with its fixed
// ids, its names, and every text the sites show.
TEST_F(WldBundledTest, SitesTablesListAndTexts)
{
    const char16_t* keys[] = {
        u"s_site_mon_cfm", u"atk", u"leave", u"s_mon_cls", u"s_created_f", u"s_adv_guild", u"s_cft_guild", u"s_bank",
        u"s_facs", u"s_adv_guild_d", u"s_cft_guild_d", u"s_bank_d", u"trade_license", u"trade_license_d",
        u"s_warehouse", u"s_warehouse_d", u"s_mrkd", u"s_mrkd_d", u"s_lyr_d", u"town_sz", u"town_sz_d", u"population",
        u"population_d", u"prosperity", u"prosperity_d", u"relation", u"relation_d", u"s_buss", u"s_others",
        u"specialties", u"s_qsts", u"belongs_to", u"belongs_to_d", u"jurisdictions", u"jurisdictions_d",
        u"last_visit_date", u"s_restock", u"s_res_respawn", u"s_next_reset", u"unvisited", u"s_own_site",
        u"s_have_pl", u"s_no_pl", u"s_occupied_by_mob", u"fort_brief", u"local_specialties", u"s_none",
        u"town_prefs", u"town_suffs", u"dgn_adjs", u"cave_nouns", u"ruins_nouns", u"temple_nouns", u"tomb_nouns",
        u"tower_nouns", u"town_sz_0"};
    for (const char* lang : {"en", "fr"}) {
        EXPECT_EQ(open_bundled(prog.path(), lang), "") << lang;
        site_tables_reset();
        for (const char16_t* k : keys)
            EXPECT_FALSE(get_text(k).n.empty()) << lang << " " << utf8_from_wcs(k);
        for (int32_t v = 0; v <= 100; v += 20) {
            EXPECT_FALSE(get_text(str_fmt(u"town_prosperity_%d", v)).n.empty()) << lang << v;
            EXPECT_FALSE(get_text(str_fmt(u"town_relation_%d", v)).n.empty()) << lang << v;
            if (v > 0)
                EXPECT_FALSE(get_text(str_fmt(u"town_relation_%d_", v)).n.empty()) << lang << v;
        }
        for (int32_t t = 1; t <= 37; ++t)
            EXPECT_FALSE(site_types_table(t).n.empty()) << lang << " type " << t;
        EXPECT_EQ(u8(site_types_table(1).k), "vlg") << "the keys stay";
        EXPECT_EQ(u8(site_types_table(40).k), "dcave") << "the data gives rows 38-79 their keys";
        for (int32_t z = 1; z <= 8; ++z)
            EXPECT_FALSE(town_sizes_table(z).b.empty()) << lang << " size " << z;
        EXPECT_EQ(town_sizes_table(8).wealth, 100000) << "the numbers stay";
        // "town_tabs" entry i fills row i - 1.
        EXPECT_EQ(u8(town_tabs_table(0).n), lang == std::string("en") ? "Town" : "Ville");
        EXPECT_EQ(u8(town_tabs_table(6).n), "Temple");
        site_tables_reset();
        close_bundled();
    }

    EXPECT_EQ(open_bundled(prog.path(), "en"), "");
    load_site_texts();
    world_kind = wk_fixed;
    world_bind();
    const int32_t ver = save_ver;
    save_ver = save_ver_current;
    ASSERT_TRUE(load_fixed_world());
    save_ver = ver;
    ASSERT_EQ(sites_all().size(), 122u);
    const std::pair<int32_t, std::vector<int32_t>> fixed[] = {
        {fid::site_size4_village, {1}}, {fid::site_size6_city, {2}},   {fid::site_adv_guild_a, {2, 3}},
        {fid::site_adv_guild_b, {2, 3}}, {fid::site_adv_guild_c, {2, 3}}, {fid::site_adv_guild_d, {2, 3}},
        {fid::site_cft_guild_a, {2, 3}}, {fid::site_cft_guild_b, {2, 3}}, {fid::site_cft_guild_c, {2, 3}},
        {fid::site_cft_guild_d, {2, 3}}};
    for (const auto& [id, types] : fixed) {
        const wsite_t* s = site_exact(id);
        ASSERT_NE(s, nullptr) << id;
        EXPECT_NE(std::find(types.begin(), types.end(), s->type), types.end()) << id << " is a " << s->type;
        EXPECT_FALSE(s->name_text().empty()) << id;
    }
    int32_t kinds[5] = {};
    for (const wsite_t* s : sites_all()) {
        const int32_t tile = wld_map().tiles.at(s->x, s->y);
        EXPECT_TRUE(tile >= 1 && tile <= 3) << "site " << s->id << " stands on tile " << tile;
        kinds[0] += is_dgn_type(s->type), kinds[1] += is_small_site(s->type), kinds[2] += is_res_type(s->type);
        kinds[3] += is_spc_type(s->type), kinds[4] += s->type == st_frt;
    }
    for (int32_t k : kinds)
        EXPECT_GT(k, 0);
    // The fixed start cell is land beside a village.
    EXPECT_EQ(wld_map().tiles.at(116, 28), 1);
    const wsite_t* v = site_at_cell({115, 28}, 0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type, st_vlg);
    sites_clear();
}

class WldShowTest : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        cwd_ = std::filesystem::current_path();
        dev = open_bundled(prog.path(), "en");
    }
    void TearDown() override
    {
        close_bundled();
        world_kind = world_kind_t(adv2_);
        wld_map().resize({0, 0}, 0);
        wld_textures_reset();
        wld_tiles_reset();
        wld_site_sprites().assign(size_t(wld_site_types), tile_set_t());
        std::error_code ec;
        std::filesystem::current_path(cwd_, ec);
        DrawTest::TearDown();
    }

    std::string dev;  // developer output of the loading

private:
    hook_state_guard_t hooks_;   // every hook, put back afterwards
    int adv2_ = world_kind;       // world kind before the test
    std::filesystem::path cwd_;  // working folder before the scripts moved it
};

TEST_F(WldShowTest, FixedWorldWithItsExploredOverlay)
{
    EXPECT_EQ(dev, "");
    world_kind = wk_fixed;
    ASSERT_TRUE(load_fixed_world());
    wld_build_zone_grids();
    const wmap_t& m = wld_map();
    // The whole map above, the same map under its explored overlay below.
    const int cs = 5, top = 8, below = 8 + m.height() * cs + 16;
    clear_screen(0xFF101214);
    for (int y0 : {top, below})
        for (int32_t y = 0; y < m.height(); ++y)
            for (int32_t x = 0; x < m.width(); ++x)
                fill_rect({8 + x * cs, y0 + y * cs, cs, cs}, wld_tile_by_id(m.tiles.at(x, y)).c);
    // Explored around two places; the overlay texture is stretched over the lower map.
    wld_explore_around({40, 30}, 9);
    wld_explore_around({90, 45}, 6);
    ASSERT_NE(wld_explored_tex(), nullptr);
    SDL_SetTextureScaleMode(wld_explored_tex()->sdl(), SDL_ScaleModeNearest);
    draw_tex(wld_explored_tex(), {8, below, m.width() * cs, m.height() * cs});
    // An explored cell shows its tile, an unexplored one is black; the upper map is untouched.
    // (The explored colour's alpha of 1 may darken a channel by one step.)
    const uint32_t seen = pixel(8 + 40 * cs + 2, below + 30 * cs + 2), tile = pixel(8 + 40 * cs + 2, top + 30 * cs + 2);
    EXPECT_LE(std::abs(red_of(seen) - red_of(tile)), 1);
    EXPECT_LE(std::abs(green_of(seen) - green_of(tile)), 1);
    EXPECT_LE(std::abs(blue_of(seen) - blue_of(tile)), 1);
    EXPECT_NE(tile & 0xFFFFFF, 0u);
    EXPECT_EQ(pixel(8 + 2, below + 2), 0xFF000000u);
    EXPECT_EQ(pixel(8 + 2, top + 2), 0xFF0000FFu) << "the sea";
    if (const char* out = std::getenv("OMBRATH_WLD_MAP_PNG"))
        ASSERT_TRUE(save_frame_png(str_from_utf8(out)));
}

TEST_F(WldShowTest, SiteSpritesAreCutByFootprint)
{
    // The bundled village sheet holds two frames of a footprint-1 site; the city's and the
    // capital's one each of footprints 2 and 3 (the game's own footprints, the seam empty).
    wld_map_hooks().site_size = nullptr;
    wld_load_site_sprites();
    const auto& v = wld_site_sprites();
    ASSERT_EQ(v.size(), size_t(wld_site_types));
    EXPECT_TRUE(v[0].pieces.empty());
    ASSERT_EQ(v[1].pieces.size(), 2u);
    EXPECT_EQ(v[1].pieces[0].src, (rect_t{0, 0, 256, 512}));
    EXPECT_EQ(v[1].pieces[1].src, (rect_t{256, 0, 256, 512}));
    ASSERT_EQ(v[2].pieces.size(), 1u);
    EXPECT_EQ(v[2].pieces[0].src, (rect_t{0, 0, 512, 768}));
    ASSERT_EQ(v[3].pieces.size(), 1u);
    EXPECT_EQ(v[3].pieces[0].src, (rect_t{0, 0, 768, 1024}));
    EXPECT_TRUE(v[5].pieces.empty()) << "no sheet, no frames";
    EXPECT_EQ(u8(wld_site_sprite_name(7)), "wld/ws_07");
    EXPECT_EQ(u8(wld_terr_sprite_name(21)), "wld/wt_21");
    // A footprint of 2 needs frames 512 wide and 768 high: the sheet holds none.
    wld_map_hooks().site_size = [](int32_t) { return 2; };
    wld_load_site_sprites();
    EXPECT_TRUE(wld_site_sprites()[1].pieces.empty());
}

// The three tooltips a player meets first on the world map, drawn as the map draws its panels: a
// visited capital (figures, services, the restock date), a dungeon never entered (its kind and
// "unvisited"), a resource site whose permit the party holds; the labels, captions and briefs of
// the three below. The frame is saved (1280 x 800) into OMBRATH_FRAME_DIR when that is set.
TEST_F(WldShowTest, SiteTooltipsOfAVisitedCapitalAnUnvisitedDungeonAndAPermit)
{
    load_site_texts();
    world_kind = wk_fixed;
    world_bind();
    const int32_t ver = save_ver, day = game_day;
    save_ver = save_ver_current;
    ASSERT_TRUE(load_fixed_world());
    sites_new_world_setup();
    save_ver = ver;
    wsite_t *cpt = nullptr, *dgn = nullptr, *res = nullptr;
    for (wsite_t* s : sites_all()) {
        if (!cpt && s->type == st_cpt)
            cpt = s;
        if (!dgn && is_dgn_type(s->type) && s->last_visit == 0)
            dgn = s;
        if (!res && is_res_type(s->type) && !(s->flags & (sf_owned | sf_occupied)))
            res = s;
    }
    ASSERT_TRUE(cpt && dgn && res);
    game_day = 45;
    cpt->last_visit = 40;
    res->flags |= sf_permit;
    const Str tips[] = {site_tooltip(*cpt), site_tooltip(*dgn), site_tooltip(*res)};
    const auto has = [](const Str& tip, const char16_t* key) {
        return u8(tip).find(u8(get_text(key).n)) != std::string::npos;
    };
    EXPECT_TRUE(has(tips[0], u"population") && has(tips[0], u"s_restock")) << u8(tips[0]);
    EXPECT_FALSE(has(tips[0], u"unvisited")) << u8(tips[0]);
    EXPECT_TRUE(has(tips[1], u"unvisited")) << u8(tips[1]);
    EXPECT_NE(u8(tips[1]).find(u8(site_types_table(dgn->type).n)), std::string::npos) << u8(tips[1]);
    EXPECT_TRUE(has(tips[2], u"s_have_pl") && !has(tips[2], u"s_no_pl")) << u8(tips[2]);

    ASSERT_TRUE(font_table_init());
    draw_mtxt_install();
    clear_screen(0xFF1A2228);
    const int32_t col_w = 1280 / 3;
    for (int i = 0; i < 3; ++i)
        draw_text_panel(tips[i], {16 + i * col_w, 16, col_w - 32, 560}, al_left | al_top);
    // Labels and captions on the left, the briefs (a town's only) on the right.
    int32_t y = 560;
    for (const wsite_t* s : {cpt, dgn, res}) {
        draw_markup(str_fmt(u"%s   %s", site_label_full(*s), site_caption(*s, 0)), {16, y, 600, 40}, 0, 0xFFFFFFFF, 0);
        y += 40;
    }
    draw_markup(site_brief(*cpt), {660, 560, 600, 220}, 0, 0xFFFFFFFF, 0);
    // Each panel was drawn where its column starts.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(pixel(16 + i * col_w + 12, 28), 0xFF1A2228u) << "panel " << i;
    if (const char* dir = std::getenv("OMBRATH_FRAME_DIR")) {
        std::filesystem::create_directories(dir);
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, 1280, 800, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(shot, nullptr);
        SDL_Rect r{0, 0, 1280, 800};
        EXPECT_EQ(SDL_RenderReadPixels(sdl_renderer(), &r, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch), 0);
        EXPECT_EQ(IMG_SavePNG(shot, (std::filesystem::path(dir) / "site_tips_1280x800.png").c_str()), 0);
        SDL_FreeSurface(shot);
    }
    mtxt_set_metrics(nullptr);
    mtxt_set_painter(nullptr);
    game_day = day;
    sites_clear();
    site_tables_reset();
}

}  // namespace
