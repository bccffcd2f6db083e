// World map drawing through a recording layer: terrain two cells high with its variant, roads,
// sites whose footprint reaches into the view, feet covered by the terrain in front, labels and
// markers, the shading by the sight, and the damaged inputs the painter must survive.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/game_mode.h"
#include "base/utf.h"
#include "battle_ui/btl_scene.h"
#include "rules/enc.h"
#include "maps/fov.h"
#include "maps/map_vp.h"
#include "scenes/wld_draw.h"
#include "world/adv_state.h"
#include "world/pty_travel.h"
#include "world/sites.h"
#include "../app/draw_fixture.h"
#include "../world/wld_test_util.h"
#include "world/wld_opts.h"

namespace wld_draw_test {

// A recording layer: every call as one line; counts per terrain, road and site type as set.
class rec_layer_t : public wld_layer_t {
public:
    std::vector<std::string> ops;
    std::map<int32_t, int32_t> terr_n;  // sprites per terrain (missing: 4)
    int32_t roads = 16, sites = 2;

    static std::string r2s(const rect_t& r)
    {
        return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," + std::to_string(r.h);
    }
    int32_t terr_count(int32_t t) override { return terr_n.count(t) ? terr_n[t] : 4; }
    int32_t road_count() override { return roads; }
    int32_t site_count(int32_t) override { return sites; }
    void terrain(int32_t t, int32_t v, const rect_t& r, bool low) override
    {
        ops.push_back(std::string(low ? "foot " : "terr ") + std::to_string(t) + " v" + std::to_string(v) + " " + r2s(r));
    }
    void road(int32_t i, const rect_t& r) override { ops.push_back("road " + std::to_string(i) + " " + r2s(r)); }
    void site(const wsite_t& s, int32_t v, const rect_t& r) override
    {
        ops.push_back("site " + std::to_string(s.id) + " v" + std::to_string(v) + " " + r2s(r));
    }
    void site_status(const wsite_t& s, const rect_t&) override { ops.push_back("status " + std::to_string(s.id)); }
    void site_name(const wsite_t& s, const rect_t&, int32_t align) override
    {
        ops.push_back("name " + std::to_string(s.id) + " " + std::to_string(align));
    }
    void site_marker(const wsite_t& s, const rect_t&) override { ops.push_back("marker " + std::to_string(s.id)); }
    void fill(const rect_t& r, uint32_t argb) override
    {
        char b[16];
        std::snprintf(b, sizeof b, "%08X", argb);
        ops.push_back("fill " + r2s(r) + " " + b);
    }
    // The lines that begin with a prefix.
    std::vector<std::string> with(const std::string& p) const
    {
        std::vector<std::string> out;
        for (const auto& o : ops)
            if (o.rfind(p, 0) == 0)
                out.push_back(o);
        return out;
    }
};

class WldDraw : public WldTest {
protected:
    void SetUp() override
    {
        WldTest::SetUp();
        site_tables_reset();
        sites_clear();
        rand_table_init();
        opts_ = wld_disp_opts;
        wld_disp_opts = wdo_sites | wdo_site_names;
        gen_rows(std::vector<std::string>(10, std::string(12, '.')));
        wld_map_setup();
        wld_map().explore({6, 5}, 100);
        me_ = plyr_wld_pty();
        plyr_wld_pty().pt = {6, 5};
        god_view = 0, wld_god = 0;
        ASSERT_TRUE(vp.setup(32, {12, 10}, {0, 0, 384, 320}));
    }
    void TearDown() override
    {
        wld_disp_opts = opts_;
        plyr_wld_pty() = me_;
        sites_clear();
        site_tables_reset();
        WldTest::TearDown();
    }
    // The view scrolled by whole cells.
    void scroll_cells(int32_t cx, int32_t cy)
    {
        vp.scroll_x_to(cx * 32);
        vp.scroll_y_to(cy * 32);
    }

    map_vp_t vp;
    rec_layer_t out;
    wld_painter_t painter;

private:
    uint32_t opts_ = 0;
    wld_pty_t me_;
};

TEST_F(WldDraw, TerrainIsTwoCellsHighWithItsVariantAndRoadsUseTheirSprite)
{
    wld_map().tiles.at(3, 2) = 6;
    wld_road_grid().at(3, 2) = 5;
    painter.paint(vp, out, {-1, -1});
    const std::string want_terr =
        "terr 6 v" + std::to_string(rand_table_at({3, 2}) % 4) + " " + rec_layer_t::r2s({96, 32, 32, 64});
    const auto terr = out.with("terr 6");
    ASSERT_EQ(terr.size(), 1u);
    EXPECT_EQ(terr[0], want_terr);
    EXPECT_EQ(out.with("road"), (std::vector<std::string>{"road 4 96,64,32,32"}));
    EXPECT_EQ(out.with("terr").size(), 120u) << "every explored cell of the view";
}

TEST_F(WldDraw, DamagedInputsDrawNothingOrWrapAround)
{
    struct row_t {
        const char* what;
        int32_t terr;       // terrain of (2, 2)
        int32_t terr_n;     // sprites of that terrain
        int32_t road;       // road value of (2, 2)
        int32_t img_var;    // the site's saved variant
        const char* want;   // the line of the cell's terrain, road or site ("" none)
        const char* prefix;
    };
    const row_t rows[] = {
        {"missing terrain sheet", 6, 0, 0, 0, "", "terr 6"},
        {"terrain id past the table", 99, 4, 0, 0, "terr 0", "terr 0 v"},
        {"road past the sprites", 3, 4, 17, 0, "", "road"},
        {"last road sprite", 3, 4, 16, 0, "road 15", "road"},
        {"negative variant", 3, 4, 0, -3, "site 1 v1", "site"},
        {"variant past the sprites", 3, 4, 0, 5, "site 1 v1", "site"},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        sites_clear();
        out = rec_layer_t();
        out.terr_n[r.terr] = r.terr_n;
        wld_map().tiles.at(2, 2) = r.terr;
        wld_road_grid().at(2, 2) = r.road;
        if (std::string(r.prefix) == "site")
            site_create({8, 8}, 5, 0, Str())->img_var = r.img_var;
        painter.paint(vp, out, {-1, -1});
        const auto got = out.with(r.prefix);
        if (std::string(r.want).empty()) {
            EXPECT_TRUE(got.empty()) << (got.empty() ? "" : got[0]);
        } else {
            ASSERT_FALSE(got.empty());
            EXPECT_EQ(got.back().rfind(r.want, 0), 0u) << got.back();
        }
        wld_map().tiles.at(2, 2) = 3;
        wld_road_grid().at(2, 2) = 0;
    }
}

TEST_F(WldDraw, SitesInViewTheirFeetLabelsAndTheHoveredOne)
{
    // A capital (footprint 3 in this table) whose top-left cell lies left of the view.
    wsite_t* big = site_create({0, 3}, st_cpt, 0, Str(u"Big"));
    wsite_t* marked = site_create({8, 1}, 5, 0, Str());
    marked->flags |= sf_marked;
    site_create({8, 6}, 5, 0, Str());  // unnamed, unmarked: no label
    const int32_t n = site_size_by_type(st_cpt);
    ASSERT_GE(n, 2);
    ASSERT_TRUE(vp.setup(32, {12, 10}, {0, 0, 320, 320}));
    scroll_cells(1, 0);
    ASSERT_EQ(vp.first_col, 1);
    painter.paint(vp, out, {16, 3 * 32 + 16});
    const auto drawn = out.with("site 1 ");
    ASSERT_EQ(out.with("site").size(), 3u);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], "site 1 v0 " + rec_layer_t::r2s({-32, 64, n * 32, (n + 1) * 32}))
        << "drawn though its anchor is outside the view, from the row above";
    EXPECT_EQ(painter.hovered, big->id);
    EXPECT_EQ(out.with("name"), (std::vector<std::string>{"name 1 258"}));
    EXPECT_EQ(out.with("marker"), (std::vector<std::string>{"marker 2"}));
    EXPECT_EQ(out.with("status").size(), 3u);
    // The bottom row of each footprint in view gets the lower edge of the terrain in front.
    const auto feet = out.with("foot");
    EXPECT_EQ(feet.size(), size_t(n - 1) + 1 + 1) << "the capital's visible columns and one cell of each other";

    // A road under and in front of the foot keeps it uncovered.
    out = rec_layer_t();
    wld_road_grid().at(8, 1) = 1;
    wld_road_grid().at(8, 2) = 1;
    painter.paint(vp, out, {-1, -1});
    EXPECT_EQ(out.with("foot").size(), size_t(n - 1) + 1);

    // Without "show_sites" nothing of the sites, names on or not; the fixed world the same.
    wld_disp_opts = wdo_site_names;
    for (bool fixed : {false, true}) {
        out = rec_layer_t();
        int32_t hovered = 0;
        if (fixed) {
            wld_draw_sites(vp, out, {16, 3 * 32 + 16}, hovered, 1);
        } else {
            painter.paint(vp, out, {16, 3 * 32 + 16});
            hovered = painter.hovered;
        }
        EXPECT_TRUE(out.with("site").empty()) << fixed;
        EXPECT_TRUE(out.with("name").empty()) << fixed;
        EXPECT_TRUE(out.with("marker").empty()) << fixed;
        EXPECT_EQ(hovered, 0) << fixed;
    }
}

TEST_F(WldDraw, ShadingBySight)
{
    // Sight 8 in the generated world: (6, 5) is the party; (14 - 8 = 6, 5) would be the edge.
    gen_rows(std::vector<std::string>(10, std::string(16, '.')));
    wld_map_setup();
    wld_map().explore({6, 5}, 100);
    ASSERT_TRUE(vp.setup(32, {16, 10}, {0, 0, 512, 320}));
    ASSERT_EQ(wld_sight_radius(), 8);
    wld_disp_opts = wdo_soft_fov;
    painter.paint(vp, out, {-1, -1});
    auto find_fill = [&](pt_t c) {
        const std::string p = "fill " + rec_layer_t::r2s({c.x * 32, c.y * 32, 32, 32}) + " ";
        for (const auto& o : out.ops)
            if (o.rfind(p, 0) == 0)
                return o.substr(p.size());
        return std::string();
    };
    EXPECT_EQ(find_fill({14, 5}), "7F000000") << "the edge of the sight is near: half black";
    EXPECT_EQ(find_fill({15, 5}), "C0000000") << "beyond it the fog";
    EXPECT_EQ(find_fill({6, 5}), "00000000") << "the party's own cell is clear";
    EXPECT_EQ(painter.near.size() + painter.far.size(), painter.cells.size());

    god_view = 1;
    out = rec_layer_t();
    painter.paint(vp, out, {-1, -1});
    EXPECT_TRUE(out.with("fill").empty()) << "god view shades nothing";
}

// A dungeon site wears the parties' threat badge in its marker's centre, coloured by its level.
TEST_F(WldDraw, DungeonSitesWearTheThreatBadgeOfTheirLevel)
{
    struct pics_t : btl_draw_layer_t {
        pics_t() { btl_draw_layer_set(this); }
        ~pics_t() override { btl_draw_layer_set(nullptr); }
        pics_t(const pics_t&) = delete;
        pics_t& operator=(const pics_t&) = delete;
        void pic(const char16_t* name, tex_t*, const rect_t& r, uint32_t tint, uint32_t) override
        {
            seen.push_back({u8(Str(name)), r, tint});
        }
        struct seen_t {
            std::string name;
            rect_t r;
            uint32_t tint;
        };
        std::vector<seen_t> seen;
    } layer;
    for (int32_t lv : {1, 6, 14}) {
        SCOPED_TRACE(lv);
        wsite_t* d = site_create({2 + lv, 2}, 41, 0, Str(u"Crypt"));
        d->level = lv;
        layer.seen.clear();
        wld_screen_layer().site_status(*d, {100, 200, 64, 64});
        ASSERT_EQ(layer.seen.size(), 1u);
        EXPECT_EQ(layer.seen[0].name, "ico/thrt_16");
        EXPECT_EQ(layer.seen[0].r, (rect_t{124, 224, 16, 16}));
        EXPECT_EQ(layer.seen[0].tint, enc_lv_colour(lv));
    }
}

TEST_F(WldDraw, ServiceIconsInRowOrder)
{
    wsite_t* s = site_create({2, 2}, st_cty, 0, Str(u"C"));
    s->flags = sf_marked | sf_licence | sf_adv_guild | sf_bank | sf_warehouse | sf_cft_guild;
    EXPECT_EQ(u8(site_service_icons_text(*s)),
              "<ico=ico/town_g_adv><ico=ico/town_g_cft><ico=ico/town_bnk><ico=ico/town_mkt><ico=ico/bag_wh>"
              "<ico=ico/_s_mkr>");
    s->flags = sf_bank;
    EXPECT_EQ(u8(site_service_icons_text(*s)), "<ico=ico/town_bnk>");
}

}  // namespace wld_draw_test

namespace {

// A fixed world's site drawn on the screen: red on its left and top, blue at its bottom right.
class WldSitePicture : public DrawTest {};

TEST_F(WldSitePicture, AMirroredOrTurnedSiteStillReadsTheRightWay)
{
    auto pic = make_tex(8, 8, [](SDL_Surface* s) {
        paint_rect(s, 0, 0, 8, 8, 0xFFFF0000);
        paint_rect(s, 4, 4, 4, 4, 0xFF0000FF);
    });
    const int mode = world_kind;
    world_kind = wk_fixed;
    for (int flip : {0, flip_horz, flip_vert, flip_horz | flip_vert}) {
        SCOPED_TRACE(flip);
        clear_screen(0xFF000000);
        wsite_t s;
        s.pic = pic.get();
        s.flip = flip;
        wld_screen_layer().site(s, 0, {0, 0, 8, 8});
        EXPECT_EQ(pixel(1, 1), 0xFFFF0000u);
        EXPECT_EQ(pixel(6, 6), 0xFF0000FFu);
    }
    world_kind = world_kind_t(mode);
}

}  // namespace
