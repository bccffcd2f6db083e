// Prints what the game foresees of orders before they run: a level-5 warrior of the bundled builds
// next to a level-5 monster, the tooltip text and map markers of its strike, the preview score and
// the AI's quick score; then a shove against open ground and one against a wall, with their log.
//
//   build/prev_trace [program folder (default: build/game)] [seed (default: 5)]
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/rnd.h"
#include "base/utf.h"
#include "battle/loop/battle_bind.h"
#include "battle/orders/btl_maneuvers.h"
#include "battle/ai/btl_action_preview.h"
#include "battle/resolve/btl_roll.h"
#include "battle/loop/btl_state.h"
#include "battle/field/btl_targeting.h"
#include "gui/log.h"
#include "maps/tmap.h"
#include "tests/support/bundled_unit_rules.h"
#include "tools/trace_texts.h"
#include "units/progress/u_lv_dev.h"
#include "units/record/u_gear.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace prev_trace {

// Yard of 9 x 5 open cells with a wall along the right edge.
class yard_t : public base_tmap_t {
public:
    yard_t()
    {
        params.sz = {9, 5};
        tiles.reset(9, 5, 0);
        explored.reset(9, 5, 0);
    }
    int32_t pass_at(int32_t x, int32_t) const override { return x == 8 ? 6 : 2; }
    int32_t fly_pass_at(int32_t x, int32_t) const override { return x == 8 ? 6 : 2; }
};

// Prints one flushed log text, the mark-up left in.
void print_log(const Str& text, wnd_t*, wnd_t*)
{
    std::printf("  | %s\n", utf8_from_wcs(text.view()).c_str());
}

// Text of a string for printing.
std::string s8(const Str& s)
{
    return utf8_from_wcs(s.view());
}

}  // namespace prev_trace

int main(int argc, char** argv)
{
    using namespace prev_trace;
    const trace_texts_t texts(std::filesystem::absolute(argc > 1 ? argv[1] : "build/game"));
    if (!texts.ok())
        return 1;
    const int seed = argc > 2 ? std::atoi(argv[2]) : 5;
    // The fighter carries its class kit, not its build's equipment: the figures below were taken
    // with that sword.
    gear_hooks().bld_eqpts = [](int32_t) { return std::vector<int32_t>{}; };
    bundled_unit_rules_load();
    battle_bind();
    log_bound().append = print_log;
    rnd_seed(seed);
    std::unique_ptr<unit_t> fighter = unit_t::from_bld(1, 0, 0, Str(u"Brannoc"), Str(), Str());
    u_gain_lvs(*fighter, 0, 4, true);
    std::unique_ptr<unit_t> foe = unit_t::from_mon(2, 5);
    yard_t map;
    btl_st_reset();
    btl_st().map = &map;
    fighter->btl.side = 0, fighter->pos = {3, 2};
    foe->btl.side = 1, foe->pos = {4, 2};
    foe->btl.bflags |= 1;  // seen before: named in the texts
    btl_st().units = {fighter.get(), foe.get()};
    btl_st().init_order = btl_st().units;
    std::printf("seed %d; %s, level %d, %d hit points, at (3,2); %s, level %d, %d hit points, at (4,2)\n", seed,
                s8(fighter->name).c_str(), fighter->lv, fighter->hp, s8(foe->name_or_unnamed()).c_str(), foe->lv,
                foe->hp);

    const btl_order_t strike{2, 0, 4, 2, 0};
    std::vector<stat_marker_t> marks;
    Str text;
    // The same probe draw before and after tells whether the generator moved.
    rnd_seed(seed * 101);
    stat_preview(*fighter, strike, marks, text);
    std::printf("preview text of the strike:\n  %s\n", s8(text).c_str());
    for (const stat_marker_t& m : marks)
        std::printf("marker at (%d,%d): %s\n", m.cell.x, m.cell.y, s8(m.text).c_str());
    int32_t sc = 0;
    act_preview_score(*fighter, strike, sc);
    btl_order_t o = strike;
    const int32_t quick = act_score(*fighter, o, static_cast<const act_t&>(pwr_by_id(2)), 0);
    const int after = rnd();
    rnd_seed(seed * 101);
    std::printf("preview score %d; quick score %d (order id %d); generator untouched: %s\n", sc, quick, o.id,
                rnd() == after ? "yes" : "no");
    Str atk_t;
    u_atk_val(*fighter, 1, static_cast<const act_t*>(&pwr_by_id(2)), 0, &atk_t);
    std::printf("attack value the quick score starts from:\n  %s\n", s8(atk_t).c_str());
    log_enable(true);

    std::printf("shove into open ground:\n");
    mnv_move(99, rr_hit, *fighter, *foe);
    log_flush();
    std::printf("  %s now at (%d,%d)\n", s8(foe->name_or_unnamed()).c_str(), foe->pos.x, foe->pos.y);
    std::printf("shove against the wall:\n");
    fighter->pos = {6, 2};
    foe->pos = {7, 2};
    mnv_move(99, rr_hit, *fighter, *foe);
    log_flush();
    std::printf("  %s still at (%d,%d)\n", s8(foe->name_or_unnamed()).c_str(), foe->pos.x, foe->pos.y);
    btl_st_reset();
    bundled_unit_rules_reset();
    return 0;
}
