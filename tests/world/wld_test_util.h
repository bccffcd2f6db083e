// Shared fixture of the world tests: the world's globals, its map and grids, the party's clock
// fields and every hook are put back after each test; maps are drawn as ASCII rows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/scene.h"
#include "base/utf.h"
#include "app/run_loop.h"
#include "base/str_test_util.h"
#include "gui/log.h"
#include "maps/map_opts.h"
#include "support/hook_census_gen.h"
#include "units/party/u_pty.h"
#include "world/wld_clock.h"
#include "world/wld_opts.h"
#include "world/wmap.h"


// Generated-world terrain of a fixture character: '.' grass (plain), 'f' forest (hard), '#' mountain
// (obstacle), '~' sea (obstacle).
inline int32_t wld_test_terr(char c)
{
    switch (c) {
    case 'f': return 6;
    case '#': return 10;
    case '~': return 0;
    default: return 3;
    }
}

class WldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_terrs_ = wld_terrs();
        // A small terrain table for the generated-world fixtures: walk classes and colours by id.
        auto& t = wld_terrs();
        t.assign(wld_terr_count, wld_terr_t());
        for (int32_t i = 0; i < wld_terr_count; ++i)
            t[size_t(i)].c = int32_t(0xFF000000u | uint32_t(i));
        t[0].mov = 6;
        t[3].mov = 2;
        t[6].mov = 3;
        t[10].mov = 6;
        t[3].n = Str(u"Grassland");
    }
    void TearDown() override
    {
        wld_terrs() = saved_terrs_;
        world_kind = world_kind_t(adv2_);
        god_view = god_;
        wld_god = wgod_;
        wld_ts = ts_;
        wld_tile_px = px_;
        wld_tvl_lmt = tvl_;
        wld_cols = cols_;
        wld_rows = rows_;
        scene_kind = kind_;
        adv_auto_save = as_;
        adv_auto_save_days = asd_;
        ui_busy = busy_;
        game_day = day_;
        game_secs = secs_;
        game_hour = hour_;
        time_speed = speed_;
        month_pty_lv = mlv_;
        month_pty_size = msz_;
        plyr_pty_t& p = plyr_pty();
        p.sup = sup_;
        p.rep = rep_;
        p.today_rests = rests_;
        p.rest_secs = rest_secs_;
        wmap_t& m = wld_map();
        m.resize({0, 0}, 0);
        m.road_ps.clear();
        m.road_sites.clear();
        for (grid_t* g : {&wld_site_grid(), &wld_road_grid(), &wld_open_grid(), &wld_free_grid(), &wld_wild_grid()})
            g->reset(0, 0);
        wld_textures_reset();
        wld_tiles_reset();
        // Notices float as animations and log lines go to the bound store: both put back.
        if (ani_count_ == 0)
            ani_mgr().clear();
        *log_bound().store = log_;
        log_buf() = Str();
    }

    // Fixed world from rows of map characters.
    static void fixed_rows(const std::vector<std::string>& rows)
    {
        world_kind = wk_fixed;
        wmap_t& m = wld_map();
        const int32_t w = rows.empty() ? 0 : int32_t(rows[0].size());
        m.resize({w, int32_t(rows.size())}, 0);
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x)
                m.tiles.at(int32_t(x), int32_t(y)) = world_tile_by_char(char16_t(rows[y][x]));
        m.rebuild_costs();
    }
    // Generated world from rows of fixture characters; 'r' marks a road on grass.
    static void gen_rows(const std::vector<std::string>& rows)
    {
        world_kind = wk_generated;
        wmap_t& m = wld_map();
        const int32_t w = rows.empty() ? 0 : int32_t(rows[0].size());
        m.resize({w, int32_t(rows.size())}, 0);
        m.road_ps.clear();
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x) {
                m.tiles.at(int32_t(x), int32_t(y)) = wld_test_terr(rows[y][x]);
                if (rows[y][x] == 'r')
                    m.road_ps.push_back({int32_t(x), int32_t(y)});
            }
    }
    // A grid as rows of digits (values above 9 as letters from 'a').
    static std::vector<std::string> rows_of(const grid_t& g)
    {
        std::vector<std::string> out;
        for (int32_t y = 0; y < g.h; ++y) {
            std::string r;
            for (int32_t x = 0; x < g.w; ++x) {
                const int32_t v = g.at(x, y);
                r.push_back(v < 0 ? '-' : v < 10 ? char('0' + v) : char('a' + v - 10));
            }
            out.push_back(r);
        }
        return out;
    }

private:
    hook_state_guard_t hooks_;  // every hook, put back afterwards
    std::vector<wld_terr_t> saved_terrs_;
    int adv2_ = world_kind;
    int32_t god_ = god_view, wgod_ = wld_god, ts_ = wld_ts, px_ = wld_tile_px, tvl_ = wld_tvl_lmt;
    int32_t cols_ = wld_cols, rows_ = wld_rows, kind_ = scene_kind, as_ = adv_auto_save, asd_ = adv_auto_save_days;
    int32_t busy_ = ui_busy;
    int32_t day_ = game_day, secs_ = game_secs, hour_ = game_hour, speed_ = time_speed;
    int32_t mlv_ = month_pty_lv, msz_ = month_pty_size;
    size_t ani_count_ = ani_mgr().count();
    Str log_ = *log_bound().store;
    int32_t sup_ = plyr_pty().sup, rep_ = plyr_pty().rep, rests_ = plyr_pty().today_rests,
            rest_secs_ = plyr_pty().rest_secs;
};
