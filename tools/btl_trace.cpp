// Prints one battle played headless from a fixed seed: the map with the light each cell gets,
// the initiative, the log of every round and turn, a unit that waits, a unit that falls and is
// brought back, a lasting area that ages on its caster's turns, and the result code. The texts
// come from the program folder's scripts.
//
//   build/btl_trace [program folder (default: build/game)] [seed (default: 7)]
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <stdlib.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/ini.h"
#include "base/path.h"
#include "base/rnd.h"
#include "base/lua_sc.h"
#include "base/utf.h"
#include "battle/battle_bind.h"
#include "battle/btl_res.h"
#include "battle/btl_area.h"
#include "battle/btl_hooks.h"
#include "battle/btl_hp.h"
#include "battle/btl_light.h"
#include "battle/btl_loop.h"
#include "battle/btl_query.h"
#include "battle/btl_state.h"
#include "battle/btl_vis.h"
#include "gui/log.h"
#include "maps/tmap.h"
#include "rules/cond.h"
#include "rules/pwr.h"
#include "tools/trace_texts.h"
#include "units/u_stat_q.h"
#include "units/unit_hooks.h"

namespace {

// Map size of the trace's battlefield.
constexpr int32_t map_w = 20;
constexpr int32_t map_h = 9;

// Battlefield drawn from rows: '#' a wall, '.' open ground.
class row_map_t : public base_tmap_t {
public:
    explicit row_map_t(std::vector<std::string> rows) : rows_(std::move(rows))
    {
        params.sz = {map_w, map_h};
        tiles.reset(map_w, map_h, 0);
        explored.reset(map_w, map_h, 0);
    }
    int32_t pass_at(int32_t x, int32_t y) const override { return wall(x, y) ? 6 : 2; }
    int32_t fly_pass_at(int32_t x, int32_t y) const override { return wall(x, y) ? 6 : 2; }
    bool wall(int32_t x, int32_t y) const { return rows_[size_t(y)][size_t(x)] == '#'; }

private:
    std::vector<std::string> rows_;
};

// Generated rows: a walled field with pillars drawn from the generator.
std::vector<std::string> gen_rows()
{
    std::vector<std::string> rows(map_h, std::string(map_w, '.'));
    for (int32_t y = 0; y < map_h; ++y)
        for (int32_t x = 0; x < map_w; ++x)
            if (x == 0 || y == 0 || x == map_w - 1 || y == map_h - 1 || rnd_below(9) == 0)
                rows[size_t(y)][size_t(x)] = '#';
    return rows;
}

// Text: a program text as UTF-8.
std::string u8(const Str& s)
{
    return utf8_from_wcs(s.view());
}

// Prints one flushed log line, the mark-up left in.
void print_log(const Str& text, wnd_t*, wnd_t*)
{
    std::printf("  | %s\n", u8(text).c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const fs::path game = fs::absolute(argc > 1 ? argv[1] : "build/game");
    const uint32_t seed = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : 7u;
    const trace_texts_t texts(game);
    if (!texts.ok())
        return 1;
    load_conds();
    load_pwrs();
    battle_bind();
    // The units carry hand-set figures: no rule tables are loaded to recalculate them.
    unit_hooks().recalc_stand_in = [](unit_t&) {};
    log_bound().append = print_log;
    crt_srand(seed);
    // A replay starts from no earned miss bonus, like a fresh program run.
    plyr_miss_reset();

    row_map_t map(gen_rows());
    std::vector<std::unique_ptr<unit_t>> all;
    std::vector<unit_t*> party, enemy;
    const char* names[] = {"Ada", "Bran", "Cyra", "Gob", "Hask", "Snag"};
    for (int32_t i = 0; i < 6; ++i) {
        auto u = std::make_unique<unit_t>();
        u->name = str_from_utf8(names[i]);
        u->btl.side = i < 3 ? 0 : 1;
        u->btl.bflags = 1;  // known: the log names it
        u->drv[drv_max_hp] = i < 3 ? 14 : 9;
        u->hp = u->drv[drv_max_hp];
        u->drv[drv_init] = (i * 5) % 4;
        u->pos = {-1, -1};
        (i < 3 ? party : enemy).push_back(u.get());
        all.push_back(std::move(u));
    }
    unit_t& bran = *all[1];
    unit_t& cyra = *all[2];
    unit_t& ada = *all[0];
    unit_t& gob = *all[3];

    // Dim battlefield light: the party carries lights of radius 3, the enemies see 6 cells in the dark.
    btl_lit().lvl = lit_dim;
    for (unit_t* u : party)
        u->drv[drv_lit_r] = 3;
    for (unit_t* u : enemy)
        u->drv[drv_dv] = 6;
    btl_hooks_t& h = btl_hooks();
    h.on_act_start = [](unit_t& u) {
        std::printf("turn  %s (hp %d)\n", u8(u.name).c_str(), u.hp);
    };
    int32_t steps = 0;
    h.ai_take_turn = [&](unit_t& u) {
        ++steps;
        const int32_t round = btl_st().round;
        if (&u == &bran && round == 0 && btl_can_delay(u)) {
            std::printf("      %s waits\n", u8(u.name).c_str());
            u.btl.orders.push_back({ord_wait});
            return;
        }
        if (&u == &gob && round == 0) {
            // Burning ground on two cells beside Gob: it ages on each of Gob's turns.
            const eff_area_t* a = area_create(&u, 124, {{u.pos.x + 1, u.pos.y}, {u.pos.x + 1, u.pos.y + 1}});
            if (a != nullptr)
                std::printf("      %s sets %s on 2 cells for %d rounds\n", u8(u.name).c_str(),
                            u8(pwr_by_id(a->pwr).n).c_str(), a->dur);
            log_flush();
            u.btl.orders.push_back({ord_end_turn});
            return;
        }
        for (const auto& a : areas())
            if (a->caster == &u)
                std::printf("      %s of %s: %d rounds left\n", u8(pwr_by_id(a->pwr).n).c_str(), u8(u.name).c_str(),
                            a->dur);
        if (&u == &ada && round == 1 && cyra.hp <= 0) {
            std::printf("      %s brings %s back with 6 hit points\n", u8(u.name).c_str(), u8(cyra.name).c_str());
            u_change_hp(cyra, 6, &u);
            u.btl.orders.push_back({ord_end_turn});
            return;
        }
        unit_t* t = u.btl.side != 0 && round == 0 && cyra.hp > 0 ? &cyra : nullptr;
        for (unit_t* o : btl_st().units)
            if (t == nullptr && o->hp > 0 && u_is_hostile_to(u, *o))
                t = o;
        if (t != nullptr) {
            const int32_t dmg = (t == &cyra && round == 0) ? t->hp : 1 + int32_t(rnd_below(6));
            std::printf("      %s hits %s for %d\n", u8(u.name).c_str(), u8(t->name).c_str(), dmg);
            u_change_hp(*t, t->hp - dmg, &u);
            if (t->hp <= 0)
                std::printf("      %s falls\n", u8(t->name).c_str());
        }
        u.btl.orders.push_back({ord_end_turn});
    };
    h.round_limit = [] { return 30; };
    h.focus_unit = [](unit_t* cur, unit_t* next) {
        if (cur != nullptr && next != nullptr && next->hp > 0 && (next->btl.turn_flags & tf_delayed) != 0)
            std::printf("      %s takes its delayed turn after %s\n", u8(next->name).c_str(), u8(cur->name).c_str());
    };

    btl_setup(party, enemy, &map);
    std::printf("seed %u, light level %d\nmap (# wall, letter a unit, digit the light the player's side sees):\n", seed,
                btl_lit().lvl);
    for (int32_t y = 0; y < map_h; ++y) {
        std::string row;
        for (int32_t x = 0; x < map_w; ++x) {
            char c = map.wall(x, y) ? '#' : char('0' + btl_lit().side_lit[0].at(x, y));
            for (unit_t* u : btl_st().units)
                if (u->pos.x == x && u->pos.y == y)
                    c = char(u8(u->name)[0]);
            row += c;
        }
        std::printf("  %s\n", row.c_str());
    }
    std::printf("initiative (d20 + modifier):\n");
    for (unit_t* u : btl_st().units)
        std::printf("  %-5s %2d (modifier %d)\n", u8(u->name).c_str(), u->btl.init, u->drv[drv_init]);
    const int32_t result = run_battle();
    std::printf("result code %d after %d rounds and %d AI steps\n", result, btl_st().round + 1, steps);
    btl_cleanup();
    return 0;
}
