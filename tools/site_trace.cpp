// Prints the sites of a new fixed world as set up, then 62 days of their daily and monthly steps
// (what each month start changed in the towns), then a journey over a small generated map, hour
// by hour, from a field to a town.
//
//   build/site_trace [program folder (default: build/game)]
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/utf.h"
#include "rules/session.h"
#include "tools/trace_texts.h"
#include "world/adv_state.h"
#include "world/pty_travel.h"
#include "world/site_files.h"
#include "world/site_setup.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wld_opts.h"
#include "world/wmap.h"
#include "world/world_bind.h"

namespace site_trace {

std::string u8(const Str& s)
{
    return utf8_from_wcs(s.view());
}

// What a month start may change in a town.
struct town_row_t {
    int32_t pop, prs, gold, stock, jobs, hires;
};

// Stock is the sum of the item counts over the tabs of s.stock, so tabs of 3, 0 and 5 items give
// 8. Goods swapped for an equal number of others leave the row the same. The braces fill
// town_row_t by position, so the order must follow its fields.
town_row_t row_of(const wsite_t& s)
{
    int32_t stock = 0;
    for (const auto& tab : s.stock)
        stock += int32_t(tab.size());
    return {s.pop, s.prs, s.gold, stock, int32_t(s.jobs.size()), int32_t(s.pcs.size())};
}

void print_town(const char* tag, const wsite_t& s, const town_row_t& r)
{
    std::printf("%s site %3d %-22s type %d size %d pop %6d prs %3d gold %7d stock %3d jobs %d hires %d\n", tag, s.id,
                u8(s.name_text()).c_str(), s.type, s.town_size, r.pop, r.prs, r.gold, r.stock, r.jobs, r.hires);
}

// Loads the fixed world, sets its sites up as of day 1 and leaves them in the shared site list,
// where sixty_two_days() picks them up.
void new_fixed_world()
{
    world_kind = wk_fixed;
    world_bind();
    const int32_t ver = save_ver;
    save_ver = save_ver_current;
    if (!load_fixed_world()) {
        std::printf("the fixed world did not load\n");
        return;
    }
    save_ver = ver;
    game_day = 1;
    sites_new_world_setup();
    std::map<std::string, int32_t> kinds;
    // The first matching test wins, so a site is counted under one kind. The map is keyed by name,
    // so the kinds print in alphabetical order, not in the order tested.
    for (const wsite_t* s : sites_all())
        ++kinds[is_town_type(s->type) ? "towns" : is_dgn_type(s->type) ? "dungeons" : is_res_type(s->type) ? "resource sites"
                : is_small_site(s->type) ? "small sites" : "others"];
    std::printf("== a new fixed world: %zu sites\n", sites_all().size());
    for (const auto& [k, n] : kinds)
        std::printf("   %-15s %d\n", k.c_str(), n);
    for (const wsite_t* s : sites_all())
        if (is_town_type(s->type))
            print_town("  ", *s, row_of(*s));
}

// Works by snapshots: each town's row is kept by site id, compared after the day's step and then
// replaced, so a change is reported on the day it shows. It needs the sites left by
// new_fixed_world() and clears them at the end, before journey() builds its own.
void sixty_two_days()
{
    std::printf("== 62 days of site steps\n");
    std::map<int32_t, town_row_t> was;
    for (const wsite_t* s : sites_all())
        if (is_town_type(s->type))
            was[s->id] = row_of(*s);
    // The party enters the capital twice in the first month and once in the second: the same
    // month shows the same stock, a new month a new one.
    wsite_t* cpt = nullptr;
    // Keeps the first site of type st_cpt; with none, cpt stays null and the visits below are
    // skipped.
    for (wsite_t* s : sites_all())
        if (!cpt && s->type == st_cpt)
            cpt = s;
    // The counter is the global game_day itself, so code called in the loop that reads it sees the
    // current day; it stands at 63 afterwards.
    for (game_day = 1; game_day <= 62; ++game_day) {
        sites_daily();
        if (cpt && (game_day == 5 || game_day == 20 || game_day == 35)) {
            const bool fresh = site_visit_refresh(*cpt);
            std::string first;
            // The length is tested before an id is added, so the text can run a little past 60: at
            // 58 characters, "1234 " still goes in and makes 63.
            for (const auto& tab : cpt->stock)
                for (size_t i = 0; i < tab.size() && first.size() < 60; ++i)
                    first += std::to_string(tab[i].id) + " ";
            std::printf("day %d: the party enters %s (%s): stock %d, first items %s\n", game_day,
                        u8(cpt->name_text()).c_str(), fresh ? "new month's goods" : "the month's goods as before",
                        row_of(*cpt).stock, first.c_str());
            // Takes the goods of the visit into the snapshot, so the comparison below doesn't
            // count them as a change made by the daily step.
            was[cpt->id] = row_of(*cpt);
        }
        int32_t changed = 0;
        for (const wsite_t* s : sites_all()) {
            if (!is_town_type(s->type))
                continue;
            const town_row_t now = row_of(*s), old = was[s->id];
            if (now.pop != old.pop || now.prs != old.prs || now.gold != old.gold || now.stock != old.stock ||
                now.jobs != old.jobs || now.hires != old.hires) {
                // Only the first four changed towns of a day are printed in full, but the count
                // goes on: nine changes give four rows and "9 towns changed".
                if (changed < 4)
                    print_town(("day " + std::to_string(game_day)).c_str(), *s, now);
                ++changed;
            }
            was[s->id] = now;
        }
        if (changed)
            std::printf("day %d: %d towns changed\n", game_day, changed);
    }
    std::printf("days 1-62: towns changed only on the days above\n");
    sites_clear();
}

// Generated-world terrain of a map character: '.' grass, 'f' forest, '#' mountain, 'r' road.
int32_t terr_of(char c)
{
    // Road and town cells get 3 just as grass does; journey() records the roads separately in
    // road_ps.
    return c == 'f' ? 6 : c == '#' ? 10 : 3;
}

// Turns the drawn rows into the shared world map, puts a town on the T, then steps the party hour
// by hour until its path is empty.
void journey()
{
    const std::vector<std::string> rows = {"....ff....",
                                           ".##.ff.rrr",
                                           ".#..f..r..",
                                           "....rrrr.T"};
    std::printf("== a journey on a generated map (T a town, r road, f forest, # mountain)\n");
    for (const std::string& r : rows)
        std::printf("   %s\n", r.c_str());
    world_kind = wk_generated;
    wmap_t& m = wld_map();
    // The width comes from the first row alone, so the rows must be equally long; here the map is
    // 10 by 4 and the town lies at (9,3).
    m.resize({int32_t(rows[0].size()), int32_t(rows.size())}, 0);
    m.road_ps.clear();
    pt_t town{};
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
            m.tiles.at(int32_t(x), int32_t(y)) = terr_of(rows[y][x]);
            if (rows[y][x] == 'r')
                m.road_ps.push_back({int32_t(x), int32_t(y)});
            if (rows[y][x] == 'T')
                town = {int32_t(x), int32_t(y)};
        }
    wld_map_setup();
    wld_travel_reset();
    wsite_t* t = site_create(town, st_vlg, 0, Str(u"Brookend"));
    int32_t entered = 0;
    site_hooks().enter_town = [&](wsite_t& s) {
        entered = s.id;
        return true;
    };
    plyr_wld_pty().pt = {0, 0};
    if (!wld_travel_to(town, false)) {
        std::printf("no way to the town\n");
        return;
    }
    std::printf("from (0,0) to (%d,%d): %zu cells\n", town.x, town.y, wld_travel_path.size());
    // The cap of 200 hours ends the loop even if the path never empties.
    for (int32_t h = 1; !wld_travel_path.empty() && h <= 200; ++h) {
        wld_travel_hour();
        const pt_t p = plyr_wld_pty().pt;
        std::printf("hour %3d at (%d,%d) %c\n", h, p.x, p.y, rows[size_t(p.y)][size_t(p.x)]);
    }
    std::printf("arrived at %s: entered site %d (%s)\n", entered == t->id ? "the town" : "somewhere else", entered,
                u8(t->name_text()).c_str());
    sites_clear();
}

}  // namespace site_trace

int main(int argc, char** argv)
{
    const std::filesystem::path game = argc > 1 ? argv[1] : "build/game";
    trace_texts_t texts(game, {"wlds"});
    if (!texts.ok())
        return 1;
    load_world_tables();
    load_site_texts();
    // The order matters: the second step runs on the sites the first one leaves.
    site_trace::new_fixed_world();
    site_trace::sixty_two_days();
    site_trace::journey();
    return 0;
}
