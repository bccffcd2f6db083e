#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/rnd.h"
#include "battle/field/btl_light.h"
#include "maps/map_opts.h"
#include "rules/hr.h"
#include "rules/rconst.h"

namespace {

// Settings the light rules read, put back after each test.
class BtlLight : public ::testing::Test {
protected:
    void SetUp() override
    {
        team = hr_team_lit;
        rng = hr_lit_rng;
        llv = hr_low_light_vision;
        gv = god_view;
        hr_team_lit = 1;
        hr_lit_rng = 1;
        hr_low_light_vision = 1;
        god_view = 0;
    }
    void TearDown() override
    {
        hr_team_lit = team;
        hr_lit_rng = rng;
        hr_low_light_vision = llv;
        god_view = gv;
    }
    int32_t team = 0, rng = 0, llv = 0, gv = 0;
};

// Fly classes of a text map: '#' a solid wall (6), anything else open ground.
grid_t fly_map(const std::vector<std::string>& rows)
{
    grid_t g;
    g.reset(int32_t(rows[0].size()), int32_t(rows.size()), 0);
    for (int32_t y = 0; y < g.h; ++y)
        for (int32_t x = 0; x < g.w; ++x)
            g.at(x, y) = rows[size_t(y)][size_t(x)] == '#' ? 6 : 0;
    return g;
}

// Open ground of w x h.
grid_t open_map(int32_t w, int32_t h) { return fly_map(std::vector<std::string>(size_t(h), std::string(size_t(w), '.'))); }

// Rows of a grid as digits.
std::vector<std::string> rows_of(const grid_t& g)
{
    std::vector<std::string> out;
    for (int32_t y = 0; y < g.h; ++y) {
        std::string r;
        for (int32_t x = 0; x < g.w; ++x)
            r += char('0' + g.at(x, y));
        out.push_back(r);
    }
    return out;
}

lit_u_t unit_at(int32_t side, pt_t c, int32_t lit_r = 0)
{
    lit_u_t u;
    u.side = side;
    u.cell = c;
    u.lit_r = lit_r;
    return u;
}

lit_src_t obj(int32_t pwr, int32_t func, pt_t c, int32_t v, int32_t v0 = 0)
{
    lit_src_t s;
    s.pwr = pwr;
    s.func = func;
    s.cell = c;
    s.v = v;
    s.v0 = v0;
    return s;
}

}  // namespace

// Carried light rings by the battlefield level and the range and low-light house rules.
TEST_F(BtlLight, CarriedRings)
{
    struct row_t {
        int32_t lvl, r, lit_rng, llv;
        std::vector<std::string> want;
    };
    const std::vector<row_t> rows = {
        // Radius 1 at night: bright 1, dim 2, faint 3.
        {0, 1, 1, 0, {"000020000", "002242200", "002484200", "024888420", "002484200", "002242200", "000020000"}},
        // No faint ring with low-light vision for all.
        {0, 1, 1, 1, {"000000000", "000040000", "000484000", "004888400", "000484000", "000040000", "000000000"}},
        // Radius 2 at night with the short ranges: dim 3, faint 4.
        {0, 2, 1, 0, {"002242200", "024484420", "024888420", "248888842", "024888420", "024484420", "002242200"}},
        // Radius 2 at night with the long ranges: dim 4, faint 8 (covers the map).
        {0, 2, 0, 0, {"224444422", "244484442", "244888442", "448888844", "244888442", "244484442", "224444422"}},
        // At dusk only the bright ring, over the dim battlefield.
        {4, 1, 1, 0, {"444444444", "444444444", "444484444", "444888444", "444484444", "444444444", "444444444"}},
        // By day carried lights change nothing.
        {8, 3, 1, 0, {"888888888", "888888888", "888888888", "888888888", "888888888", "888888888", "888888888"}},
    };
    for (const auto& r : rows) {
        hr_lit_rng = r.lit_rng;
        hr_low_light_vision = r.llv;
        bf_lit_t st;
        st.lvl = r.lvl;
        st.us.push_back(unit_at(0, {4, 3}, r.r));
        st.us.push_back(unit_at(1, {0, 0}, 0));
        bf_light_init(st, open_map(9, 7));
        EXPECT_EQ(rows_of(st.side_lit[0]), r.want) << "lvl " << r.lvl << " r " << r.r << " rng " << r.lit_rng;
        // The other side gets nothing of it.
        EXPECT_EQ(st.side_lit[1].at(4, 3), r.lvl);
    }
}

// A down unit carries no light and sees nothing; walls stop light and sight.
TEST_F(BtlLight, DownUnitsAndWalls)
{
    bf_lit_t st;
    st.lvl = 0;
    st.us.push_back(unit_at(0, {1, 1}, 2));
    st.us.push_back(unit_at(0, {5, 1}, 2));
    st.us[1].down = true;
    bf_light_init(st, fly_map({".......", "...#...", "......."}));
    EXPECT_EQ(st.side_lit[0].at(5, 1), 0);
    // The lit wall keeps its wall bit; the cells behind it stay dark and unseen.
    EXPECT_EQ(st.side_lit[0].at(3, 1), 9);
    EXPECT_EQ(st.side_lit[0].at(4, 1), 0);
    EXPECT_TRUE(u_sees_cell(st.us[0], {3, 1}));
    EXPECT_FALSE(u_sees_cell(st.us[0], {4, 1}));
    EXPECT_TRUE(u_sees_cell(st.us[0], {0, 0}));
    EXPECT_FALSE(u_sees_cell(st.us[1], {5, 1}));
}

// By day: light spells mark their cells; darkness marks, obscures and caps the light at dim.
TEST_F(BtlLight, DaylightObjects)
{
    bf_lit_t st;
    st.lvl = 8;
    st.us.push_back(unit_at(0, {0, 1}, 6));
    bf_light_init(st, open_map(7, 3));
    st.objs.push_back(obj(597, 80, {5, 1}, 0, 1));
    st.objs.push_back(obj(524, 81, {2, 1}, 1));
    bf_light_update(st);
    EXPECT_EQ(rows_of(st.side_lit[0]), (std::vector<std::string>{"8848888", "8444888", "8848888"}));
    EXPECT_EQ(st.flags.at(2, 1), 256 | 1);
    EXPECT_EQ(st.flags.at(2, 0), 256 | 1);
    EXPECT_EQ(st.flags.at(1, 0), 0);
    EXPECT_EQ(st.flags.at(5, 1), 4);
    EXPECT_EQ(st.flags.at(4, 1), 4);
    EXPECT_EQ(st.flags.at(3, 1), 256 | 1);
    EXPECT_EQ(st.flags.at(3, 0), 0);
    EXPECT_EQ(st.side_pct[0].at(2, 1), 50);
    // Bright but obscured: 20; dim: 20; plain bright: 0.
    EXPECT_EQ(bf_light_miss_chance(st, {2, 1}, st.us[0]), 20);
    EXPECT_EQ(bf_light_miss_chance(st, {6, 1}, st.us[0]), 0);
    EXPECT_EQ(bf_light_vis(st, {2, 1}, st.us[0]), 4);
}

// Darkness 526 keeps a light spell out, 524 lets it through, 525 cancels 524.
TEST_F(BtlLight, DarknessKinds)
{
    struct row_t {
        std::vector<lit_src_t> darks;
        std::vector<std::string> want;
        bool obscured;
    };
    const std::vector<row_t> rows = {
        {{}, {"0048400", "0488840", "0048400"}, false},
        {{obj(526, 81, {3, 1}, 1)}, {"0040400", "0400040", "0040400"}, true},
        {{obj(524, 81, {3, 1}, 1)}, {"0048400", "0488840", "0048400"}, true},
        {{obj(524, 81, {3, 1}, 1), obj(525, 81, {3, 1}, 1)}, {"0048400", "0488840", "0048400"}, false},
        // 525 does not lift darkness 526 off, but the cell is no longer obscured.
        {{obj(526, 81, {3, 1}, 1), obj(525, 81, {3, 1}, 1)}, {"0040400", "0400040", "0040400"}, false},
    };
    for (const auto& r : rows) {
        for (int32_t team : {1, 0}) {
            hr_team_lit = team;
            bf_lit_t st;
            st.lvl = 0;
            bf_light_init(st, open_map(7, 3));
            st.objs.push_back(obj(597, 80, {3, 1}, 1));
            for (const auto& d : r.darks)
                st.objs.push_back(d);
            bf_light_update(st);
            const grid_t& g = team != 0 ? st.side_lit[2] : st.amb;
            EXPECT_EQ(rows_of(g), r.want) << r.darks.size() << " team " << team;
            EXPECT_EQ((st.flags.at(3, 1) & 1) != 0, r.obscured);
            EXPECT_EQ((st.flags.at(3, 1) & 4) != 0, true);
            // A bright cell under darkness still conceals a little.
            lit_u_t viewer = unit_at(2, {0, 0});
            viewer.dv = team;  // no effect on (3, 1)
            EXPECT_EQ(bf_light_miss_chance(st, {3, 1}, viewer), r.want[1][3] == '8' ? (r.obscured ? 20 : 0) : 50);
        }
    }
}

// Faint light: seen only with low-light vision (or the house rule), else through darkvision.
TEST_F(BtlLight, FaintLight)
{
    hr_low_light_vision = 0;
    struct row_t {
        bool low_light;
        int32_t dv;
        bool sees_faint;
        int32_t vis;
        int32_t miss;
    };
    const std::vector<row_t> rows = {
        {false, 0, false, 2, 50},
        {true, 0, true, 4, 20},
        {false, 4, true, 8, 0},
    };
    for (const auto& r : rows) {
        bf_lit_t st;
        st.lvl = 0;
        // The light bearer; the faint cell (4, 0) of its ring is three cells up.
        st.us.push_back(unit_at(0, {4, 3}, 1));
        st.us.push_back(unit_at(0, {4, 4}, 0));
        st.us[1].low_light = r.low_light;
        st.us[1].dv = r.dv;
        st.us.push_back(unit_at(1, {4, 0}, 0));
        bf_light_init(st, open_map(9, 7));
        ASSERT_EQ(st.side_lit[0].at(4, 0), 2);
        EXPECT_EQ(u_sees_cell(st.us[1], {4, 0}), r.sees_faint);
        EXPECT_FALSE(u_sees_cell(st.us[0], {4, 0}));
        EXPECT_EQ(bf_light_vis(st, {4, 0}, st.us[1]), r.vis);
        EXPECT_EQ(bf_light_miss_chance(st, {4, 0}, st.us[1]), r.miss);
        EXPECT_EQ(st.us[2].seen, r.sees_faint);
    }
    // The house rule lets everybody see faint light (a light spell's cells stay faint-free, so a
    // carried ring is made by hand here).
    hr_low_light_vision = 1;
    bf_lit_t st;
    st.lvl = 0;
    st.us.push_back(unit_at(0, {1, 1}, 0));
    bf_light_init(st, open_map(5, 3));
    st.side_lit[0].at(3, 1) = 2;
    u_light_cond_changed(st, 0, 20, 0);
    EXPECT_TRUE(u_sees_cell(st.us[0], {3, 1}));
}

// A blind viewer has no darkvision and gets 50 against every cell, even bright ones.
TEST_F(BtlLight, BlindViewer)
{
    for (bool blind : {false, true}) {
        bf_lit_t st;
        st.lvl = 0;
        st.us.push_back(unit_at(0, {2, 1}, 0));
        st.us[0].blind = blind;
        st.us[0].dv = 6;
        bf_light_init(st, open_map(5, 3));
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 5; ++x) {
                EXPECT_EQ(bf_light_miss_chance(st, {x, y}, st.us[0]), blind ? 50 : 0);
                EXPECT_EQ(u_sees_cell(st.us[0], {x, y}), !blind || (x == 2 && y == 1));
                EXPECT_EQ(st.us[0].dv_grid.at(x, y), blind ? 0 : 1);
            }
    }
}

// Team light: each side sees by its own lights; without it by everybody's. Explored cells stay.
TEST_F(BtlLight, TeamLightSeenExplored)
{
    for (int32_t team : {1, 0}) {
        hr_team_lit = team;
        bf_lit_t st;
        st.lvl = 0;
        st.us.push_back(unit_at(0, {0, 0}, 1));
        st.us.push_back(unit_at(1, {6, 0}, 1));
        bf_light_init(st, open_map(7, 1));
        EXPECT_EQ(bf_seen_by_player(st, {6, 0}), team == 0) << team;
        EXPECT_EQ(st.us[1].seen, team == 0);
        EXPECT_EQ(bf_seen_by_side_id(st, {0, 0}, 1), team == 0);
        EXPECT_TRUE(st.us[0].seen);
        // The player's unit walks off; what it saw stays explored but is no longer seen.
        st.us[0].cell = {3, 0};
        u_light_refresh(st, 0);
        EXPECT_FALSE(bf_seen_by_player(st, {0, 0}));
        EXPECT_TRUE(bf_tile_seen(st, {0, 0}));
        EXPECT_TRUE(bf_seen_by_player(st, {4, 0}));
        EXPECT_EQ(bf_seen_by_player(st, {6, 0}), team == 0);
        EXPECT_EQ(st.us[1].seen, team == 0);
    }
}

// A carried light spell moves with its bearer for every side.
TEST_F(BtlLight, CarriedSpellMoves)
{
    bf_lit_t st;
    st.lvl = 0;
    st.us.push_back(unit_at(0, {0, 0}, 0));
    st.us.push_back(unit_at(1, {2, 0}, 0));
    st.us[1].carried.push_back(obj(597, 80, {0, 0}, 1));
    bf_light_init(st, open_map(9, 1));
    EXPECT_EQ(rows_of(st.side_lit[0]), std::vector<std::string>{"488840000"});
    st.us[1].cell = {6, 0};
    u_light_refresh(st, 1);
    EXPECT_EQ(rows_of(st.side_lit[0]), std::vector<std::string>{"000048884"});
    EXPECT_EQ(rows_of(st.side_lit[1]), std::vector<std::string>{"000048884"});
    EXPECT_EQ(st.flags.at(6, 0), 4);
    EXPECT_EQ(st.flags.at(2, 0), 0);
}

// The seen unit flag is never cleared; the overlay and the shading follow the player's sight.
TEST_F(BtlLight, OverlayAndShade)
{
    bf_lit_t st;
    st.lvl = 0;
    st.us.push_back(unit_at(0, {0, 0}, 1));
    bf_light_init(st, open_map(6, 1));
    // Own cell bright, (1,0) bright, (2,0) dim, beyond unseen and never explored.
    EXPECT_EQ(bf_light_cell_fill(st, {0, 0}, true), 0u);
    EXPECT_EQ(bf_light_cell_fill(st, {2, 0}, true), 0x66000000u);
    EXPECT_EQ(bf_light_cell_fill(st, {5, 0}, false), 0xFF000000u);
    EXPECT_EQ(bf_cell_shade(st, {5, 0}), 0.5);
    EXPECT_EQ(bf_cell_shade(st, {1, 0}), 1.0);
    EXPECT_EQ(bf_cell_tint(st, {2, 0}), 0xFF808080u);
    EXPECT_EQ(bf_cell_tint(st, {5, 0}), 0xFF333355u);
    // Normal mode: the night colour scaled by the percent; the source cell itself shows nothing.
    EXPECT_EQ(bf_light_cell_fill(st, {0, 0}, false), 0u);
    const int32_t pct = st.side_pct[0].at(2, 0);
    ASSERT_GT(pct, 0);
    ASSERT_LT(pct, 100);
    EXPECT_EQ(bf_light_cell_fill(st, {2, 0}, false), (uint32_t(0xCC * pct / 100) << 24));
    st.us[0].cell = {3, 0};
    u_light_refresh(st, 0);
    // (0,0) explored but no longer seen.
    EXPECT_EQ(bf_light_cell_fill(st, {0, 0}, false), 0xCC000000u);
    // By day seen cells get no overlay; unseen ones still do.
    st.lvl = 8;
    bf_light_update(st);
    EXPECT_EQ(bf_light_cell_fill(st, {3, 0}, true), 0u);
    EXPECT_EQ(bf_light_cell_fill(st, {3, 0}, false), 0u);
}

// Everything counts as seen with the god view; no overlay.
// The shading colours are the data's "_cx_" constants: a script that sets them changes the map.
TEST_F(BtlLight, ShadingTakesTheDataColours)
{
    const std::array<uint32_t, 8> keep = {rc::cx_lit_0, rc::cx_lit_0_v, rc::cx_exp,  rc::cx_lit_3,
                                          rc::cx_lit_2, rc::cx_u_0_v,   rc::cx_u_3, rc::cx_u_2};
    rc::cx_lit_0 = 0xFF000001, rc::cx_lit_0_v = 0xCC000002, rc::cx_exp = 0xC8000003, rc::cx_lit_3 = 0x99000004;
    rc::cx_lit_2 = 0x64000005, rc::cx_u_0_v = 0xFF000006, rc::cx_u_3 = 0xFF000007, rc::cx_u_2 = 0xFF000008;
    bf_lit_t st;
    st.lvl = 0;
    st.us.push_back(unit_at(0, {0, 0}, 1));
    bf_light_init(st, open_map(6, 1));
    // (2,0) dim, (5,0) never seen.
    const uint32_t dim_precise = bf_light_cell_fill(st, {2, 0}, true);
    const uint32_t unseen = bf_light_cell_fill(st, {5, 0}, false);
    const uint32_t tint_dim = bf_cell_tint(st, {2, 0}), tint_dark = bf_cell_tint(st, {5, 0});
    const int32_t pct = st.side_pct[0].at(2, 0);
    const uint32_t night = bf_light_cell_fill(st, {2, 0}, false);
    st.us[0].cell = {3, 0};
    u_light_refresh(st, 0);
    const uint32_t explored = bf_light_cell_fill(st, {0, 0}, false);
    rc::cx_lit_0 = keep[0], rc::cx_lit_0_v = keep[1], rc::cx_exp = keep[2], rc::cx_lit_3 = keep[3];
    rc::cx_lit_2 = keep[4], rc::cx_u_0_v = keep[5], rc::cx_u_3 = keep[6], rc::cx_u_2 = keep[7];
    EXPECT_EQ(dim_precise, 0x64000005u) << "_cx_lit_2";
    EXPECT_EQ(unseen, 0xFF000001u) << "_cx_lit_0";
    EXPECT_EQ(tint_dim, 0xFF000008u) << "_cx_u_2";
    EXPECT_EQ(tint_dark, 0xFF000006u) << "_cx_u_0_v";
    EXPECT_EQ(night, (uint32_t(0xC8 * pct / 100) << 24) | 3u) << "_cx_exp at a dark battlefield";
    EXPECT_EQ(explored, 0xC8000003u) << "_cx_exp";
}

TEST_F(BtlLight, GodView)
{
    god_view = 1;
    bf_lit_t st;
    st.lvl = 0;
    st.us.push_back(unit_at(1, {0, 0}, 0));
    bf_light_init(st, open_map(4, 4));
    EXPECT_TRUE(bf_seen_by_player(st, {3, 3}));
    EXPECT_TRUE(bf_tile_seen(st, {3, 3}));
    EXPECT_TRUE(bf_seen_by_side_id(st, {3, 3}, 2));
    EXPECT_TRUE(bf_explored_by_side_id(st, {3, 3}, 2));
    EXPECT_TRUE(u_sees_cell(st.us[0], {3, 3}));
    EXPECT_TRUE(st.us[0].seen);
    EXPECT_EQ(bf_light_cell_fill(st, {3, 3}, true), 0u);
    EXPECT_EQ(bf_cell_tint(st, {3, 3}), 0xFFFFFFFFu);
}

// Ethereal units see only so far; darkvision covers its disc.
TEST_F(BtlLight, EtherealAndDarkvision)
{
    bf_lit_t st;
    st.lvl = 8;
    st.ethereal_sight = 2;
    st.us.push_back(unit_at(0, {0, 0}, 0));
    st.us[0].ethereal = true;
    st.us.push_back(unit_at(1, {0, 1}, 0));
    st.us[1].dv = 2;
    bf_light_init(st, open_map(8, 2));
    EXPECT_TRUE(u_sees_cell(st.us[0], {2, 0}));
    EXPECT_FALSE(u_sees_cell(st.us[0], {4, 0}));
    EXPECT_TRUE(u_sees_cell(st.us[1], {7, 1}));
    EXPECT_EQ(st.us[1].dv_grid.at(2, 1), 1);
    EXPECT_EQ(st.us[1].dv_grid.at(3, 1), 0);
}

// Names and icons of the light values; the light roll's chances.
TEST_F(BtlLight, NamesAndRoll)
{
    EXPECT_EQ(Str(bf_lit_name(8).icon), u"ico/lit_1");
    EXPECT_EQ(Str(bf_lit_name(4).key), u"s_lit_2");
    EXPECT_EQ(Str(bf_lit_name(2).icon), u"ico/lit_3");
    EXPECT_EQ(Str(bf_lit_name(0).key), u"s_lit_0");
    EXPECT_EQ(Str(bf_lit_name(3).key), u"");
    const int seed = rnd_last;
    rnd_seed(77);
    EXPECT_EQ(bf_light_roll(100, 0), 8);
    EXPECT_EQ(bf_light_roll(0, 150), 4);
    EXPECT_EQ(bf_light_roll(0, 0), 0);
    int got[9] = {};
    for (int i = 0; i < 200; ++i)
        ++got[bf_light_roll(50, 50)];
    EXPECT_GT(got[8], 0);
    EXPECT_GT(got[4], 0);
    EXPECT_GT(got[0], 0);
    rnd_seed(seed);
}

namespace {
int32_t fake_cnt(const void* ctx, int32_t pwr)
{
    const auto& v = *static_cast<const std::vector<int32_t>*>(ctx);
    int32_t n = 0;
    for (int32_t p : v)
        n += p == pwr;
    return n;
}
}  // namespace

// Senses from powers, senses list and unit kind.
TEST_F(BtlLight, Senses)
{
    struct row_t {
        int32_t team, kind, tp;
        bool out;
        std::vector<int32_t> pwrs, senses;
        int32_t lit_r;
        bool low;
        int32_t dv;
    };
    const std::vector<row_t> rows = {
        {1, 1, 9, false, {}, {}, 6, false, 0},
        {0, 1, 9, false, {}, {}, 0, false, 0},
        {0, 2, 9, false, {}, {}, 6, false, 0},
        {0, 1, 3, false, {}, {}, 6, false, 0},
        {0, 2, 9, true, {}, {}, 0, false, 0},
        {1, 1, 9, false, {2010}, {}, 6, true, 0},
        {1, 1, 9, false, {}, {112}, 6, true, 0},
        {1, 1, 9, false, {2000, 2004}, {}, 6, false, 30},
        {1, 1, 9, false, {2000}, {111}, 6, false, 60},
        {1, 1, 9, false, {2001, 1527, 1527}, {}, 6, false, 24},
        {1, 1, 9, false, {1527}, {}, 6, false, 0},
    };
    for (const auto& r : rows) {
        hr_team_lit = r.team;
        u_senses_in_t in;
        in.kind = r.kind;
        in.cr_tp = r.tp;
        in.light_out = r.out;
        in.senses = r.senses;
        in.pwr_cnt = fake_cnt;
        in.ctx = &r.pwrs;
        const u_senses_t s = u_calc_senses(in, {1, 2, 3, 4, 5}, 6);
        EXPECT_EQ(s.lit_r, r.lit_r);
        EXPECT_EQ(s.low_light, r.low);
        EXPECT_EQ(s.dv, r.dv);
    }
}

namespace {
Str obj_mark(int32_t pwr)
{
    Str s;
    s += u"[";
    for (char c : std::to_string(pwr))
        s += char16_t(c);
    s += u"]";
    return s;
}

Str tip(const bf_lit_t& st, pt_t c)
{
    Str t;
    bf_light_tip(st, c, t, obj_mark);
    return t;
}
}  // namespace

// Tooltip: the objects reaching the cell in bit order, then the light line; unseen cells say so.
// No texts are loaded here, so only the mark-up around them shows.
TEST_F(BtlLight, Tooltip)
{
    bf_lit_t st;
    st.lvl = 0;
    st.us.push_back(unit_at(0, {0, 0}, 0));
    bf_light_init(st, open_map(8, 1));
    st.objs.push_back(obj(597, 80, {3, 0}, 1));
    st.objs.push_back(obj(526, 81, {5, 0}, 1));
    bf_light_update(st);
    EXPECT_EQ(tip(st, {2, 0}).view(), u"[597]<hr> <ico=ico/vis_1>\n");
    EXPECT_EQ(tip(st, {1, 0}).view(), u"[597]<hr> <ico=ico/vis_2>\n");
    EXPECT_EQ(tip(st, {0, 0}).view(), u" -  <ico=ico/vis_0>\n");
    EXPECT_EQ(tip(st, {5, 0}).view(), u" <ico=ico/vis_unkn>\n");
    // Darkvision shows the darkened cells; the light spell does not light them.
    st.us[0].dv = 6;
    u_light_refresh(st, 0);
    EXPECT_EQ(tip(st, {6, 0}).view(), u"[526],()<hr> <ico=ico/vis_0>\n");
    EXPECT_EQ(tip(st, {4, 0}).view(), u"[597],[526],()<hr> <ico=ico/vis_0>\n");
    // Explored but out of sight again: the objects, then the explored mark.
    st.us[0].dv = 0;
    u_light_refresh(st, 0);
    EXPECT_EQ(tip(st, {6, 0}).view(), u"[526],()<hr> -  <ico=ico/vis_unkn>\n");
    // Several objects on one cell: in the order of their cell bits, not of the objects.
    st.objs.push_back(obj(525, 81, {0, 0}, 1));
    st.objs.push_back(obj(599, 80, {0, 0}, 0, 1));
    st.objs.push_back(obj(523, 80, {0, 0}, 0, 1));
    bf_light_update(st);
    EXPECT_EQ(tip(st, {0, 0}).view().substr(0, 23), u"[523],[599],[525]<hr> <");
    // By day every seen cell reads bright.
    st.objs.clear();
    st.lvl = 8;
    bf_light_update(st);
    EXPECT_EQ(tip(st, {0, 0}).view(), u" <ico=ico/vis_1>\n");
}

// A picture of the overlay on a night map: ground, walls and units under the light overlay.
// Written only when a folder for frames is given.
TEST_F(BtlLight, OverlayPicture)
{
    const char* dir = std::getenv("OMBRATH_FRAME_DIR");
    if (!dir)
        GTEST_SKIP() << "OMBRATH_FRAME_DIR not set";
    hr_low_light_vision = 0;
    grid_t fly;
    fly.reset(48, 32, 0);
    for (int32_t y = 0; y < fly.h; ++y)
        for (int32_t x = 0; x < fly.w; ++x)
            if ((x * 7 + y * 13) % 29 == 0 || (x == 20 && y % 9 != 0))
                fly.at(x, y) = 6;
    bf_lit_t st;
    st.lvl = 0;
    for (pt_t c : {pt_t{5, 5}, pt_t{12, 20}, pt_t{30, 10}}) {
        st.us.push_back(unit_at(0, c, 3));
        fly.at(c) = 0;
    }
    st.us.push_back(unit_at(1, {40, 25}, 3));
    bf_light_init(st, fly);
    st.objs.push_back(obj(597, 80, {26, 26}, 2));
    st.objs.push_back(obj(526, 81, {9, 8}, 2));
    bf_light_update(st);
    const int cell = 12;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2 * fly.w * cell + cell, fly.h * cell, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, 0xFF101010u);
    for (int pass = 0; pass < 2; ++pass)
        for (int32_t y = 0; y < fly.h; ++y)
            for (int32_t x = 0; x < fly.w; ++x) {
                uint32_t ground = fly.at(x, y) == 6 ? 0xFF8A6A40u : 0xFF4C8C4Cu;
                for (const auto& u : st.us)
                    if (u.cell == pt_t{x, y})
                        ground = u.side == 0 ? 0xFF4080FFu : 0xFFFF4040u;
                const uint32_t ov = bf_light_cell_fill(st, {x, y}, pass == 1);
                const uint32_t a = ov >> 24;
                uint32_t px = 0xFF000000u;
                for (int sh = 0; sh < 24; sh += 8) {
                    const uint32_t g = (ground >> sh) & 0xFF, o = (ov >> sh) & 0xFF;
                    px |= ((g * (255 - a) + o * a) / 255) << sh;
                }
                SDL_Rect r{pass * (fly.w * cell + cell) + x * cell, y * cell, cell - 1, cell - 1};
                SDL_FillRect(s, &r, px);
            }
    const std::filesystem::path p = std::filesystem::path(dir) / "btl_light.png";
    std::filesystem::create_directories(p.parent_path());
    EXPECT_EQ(IMG_SavePNG(s, p.c_str()), 0);
    SDL_FreeSurface(s);
}
