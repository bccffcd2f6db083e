// Prints orders of a fighter and a caster against two monsters on a 15 x 15 field from a fixed
// seed: the caster's target cells and the cells of each area kind as text, then every order run
// through the battle's one entry with the whole log: the announcement, the attack roll and its
// outcome, refusals and the cool-down left. Records and units are sketched by hand; each target is
// resolved by the battle's own rules.
//
//   build/act_trace [program folder (default: build/game)] [seed (default: 4242)]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/rnd.h"
#include "base/utf.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/orders/btl_act_run.h"
#include "battle/resolve/btl_resolution.h"
#include "battle/loop/btl_hooks.h"
#include "battle/resolve/btl_roll.h"
#include "battle/loop/btl_state.h"
#include "battle/field/btl_targeting.h"
#include "gui/log.h"
#include "maps/tmap.h"
#include "rules/pwr.h"
#include "tools/trace_battle.h"
#include "tools/trace_texts.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace act_trace {

// Field of 15 x 15 open cells with a short wall.
class field_t : public base_tmap_t {
public:
    field_t()
    {
        params.sz = {15, 15};
        tiles.reset(15, 15, 0);
        explored.reset(15, 15, 0);
    }
    int32_t pass_at(int32_t x, int32_t y) const override { return wall(x, y) ? 6 : 2; }
    int32_t fly_pass_at(int32_t x, int32_t y) const override { return wall(x, y) ? 6 : 2; }
    static bool wall(int32_t x, int32_t y) { return x == 9 && y >= 3 && y <= 6; }
};

// Prints one flushed log text, the mark-up left in.
void print_log(const Str& text, wnd_t*, wnd_t*)
{
    std::printf("  | %s\n", utf8_from_wcs(text.view()).c_str());
}

// Prints the field with the units and the marked cells.
void print_cells(const char* title, const std::vector<pt_t>& cells)
{
    std::printf("%s (%zu cells):\n", title, cells.size());
    for (int32_t y = 0; y < 15; ++y) {
        std::string row;
        for (int32_t x = 0; x < 15; ++x) {
            char c = field_t::wall(x, y) ? '#' : '.';
            bool marked = false;
            for (pt_t p : cells)
                marked = marked || (p.x == x && p.y == y);
            if (marked)
                c = '*';
            // A unit on a marked cell is shown in lower case.
            for (size_t i = 0; i < btl_st().units.size(); ++i)
                if (btl_st().units[i]->pos == pt_t{x, y})
                    c = char((marked ? 'a' : 'A') + i);
            row += c;
        }
        std::printf("  %s\n", row.c_str());
    }
}

}  // namespace act_trace

int main(int argc, char** argv)
{
    using namespace act_trace;
    const trace_texts_t texts(std::filesystem::absolute(argc > 1 ? argv[1] : "build/game"));
    if (!texts.ok())
        return 1;
    const int seed = argc > 2 ? std::atoi(argv[2]) : 4242;
    trace_battle_bind();
    // The log prints names plain, as the trace always has.
    unit_hooks().side_colour_wrap = [](int32_t, const Str& n) { return n; };
    log_bound().append = print_log;
    rnd_seed(seed);
    // A replay starts from no earned miss bonus, like a fresh program run.
    plyr_miss_reset();
    field_t map;
    btl_st_reset();
    btl_st().map = &map;
    unit_t fighter, caster, orc, wolf;
    fighter.name = Str(u"Fighter"), caster.name = Str(u"Caster"), orc.name = Str(u"Orc"), wolf.name = Str(u"Wolf");
    fighter.pos = {5, 7}, caster.pos = {3, 9}, orc.pos = {6, 7}, wolf.pos = {7, 9};
    orc.btl.side = wolf.btl.side = 1;
    // Armour class 12 and 13, Will +1 and +3.
    orc.drv[43] = 12, wolf.drv[43] = 13, orc.drv[46] = 1, wolf.drv[46] = 3;
    fighter.btl.side = caster.btl.side = 0;
    for (unit_t* u : {&fighter, &caster, &orc, &wolf}) {
        u->hp = 12;
        btl_st().units.push_back(u);
        btl_st().init_order.push_back(u);
    }
    auto& strike = static_cast<act_t&>(*pwr_new(3990, true));
    strike.n = Str(u"Strike"), strike.rng = 1, strike.atk = 1, strike.def = 1, strike.cd = 2;
    strike.dmgs.resize(1);
    strike.dmgs[0].count = 1, strike.dmgs[0].sides = 8, strike.dmgs[0].bonus = 2;
    auto& burst = static_cast<act_t&>(*pwr_new(3991, true));
    burst.n = Str(u"Burst"), burst.rng = 6, burst.atk = 5, burst.def = 4, burst.aoe = 1;
    burst.dmgs.resize(1);
    burst.dmgs[0].count = 2, burst.dmgs[0].sides = 4;
    std::printf("seed %d; A fighter, B caster, C orc, D wolf (lower case: on a marked cell)\n", seed);
    print_cells("caster's target cells of Burst", act_tgt_cells_vec(caster, 3991));
    for (int32_t k : {0, 1, 2, -1, -2, -3, -4, -5, -6, -7}) {
        burst.aoe = k;
        std::vector<pt_t> cells;
        act_area_cells(caster, 3991, wolf.pos, cells);
        const std::string t = "area kind " + std::to_string(k) + " aimed at the wolf";
        print_cells(t.c_str(), cells);
    }
    burst.aoe = 1;
    const struct {
        unit_t* u;
        btl_order_t o;
    } orders[] = {
        {&fighter, {3990, 0, 6, 7, 0}}, {&fighter, {3990, 0, 6, 7, 0}}, {&caster, {3991, 0, 7, 9, 0}},
        {&fighter, {3990, 0, 6, 7, 0}}, {&caster, {3991, 0, 14, 14, 0}}, {&caster, {3991, 0, 40, 2, 0}},
    };
    for (unit_t* u : {&fighter, &caster})
        u_act_cd_init(*u);
    int32_t round = 0;
    for (const auto& e : orders) {
        std::printf("round %d\n", round++);
        for (unit_t* u : {&fighter, &caster})
            u_act_cd_tick(*u);
        e.u->btl.act_lv = 4;
        const act_t& a = *pwr_by_id(e.o.id).as_act();
        const std::string who = utf8_from_wcs(e.u->name.view());
        if (const int32_t left = u_act_cd_left(*e.u, a); left > 0) {
            std::printf("%s order %d refused: cooling down, %d round(s) left\n", who.c_str(), e.o.id, left);
            continue;
        }
        const bool ok = btl_run_order(*e.u, e.o);
        std::printf("%s order %d at (%d,%d): %s; cool-down left %d\n", who.c_str(), e.o.id, e.o.x, e.o.y,
                    ok ? "went through" : "did not go through", u_act_cd_left(*e.u, a));
    }
    btl_st_reset();
    pwrs_free();
    return 0;
}
