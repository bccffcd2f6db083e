// Prints summoning from a fixed seed with the bundled monsters and powers: a party whose druid
// brings an animal companion, whose mage brings an elemental one and whose first member wears an
// automatic summon, in turn order; three casts of an ordinary summoning power (the farthest of
// two creatures leaves), two of the twin calling, a fallen unit raised twice on a raising area,
// and the number of creatures a summon by level brings over 1,000 seeds.
//
//   build/summ_trace [program folder (default: build/game)] [seed (default: 7)]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/rnd.h"
#include "base/utf.h"
#include "battle/loop/battle_bind.h"
#include "battle/field/btl_area.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_loop.h"
#include "battle/loop/btl_state.h"
#include "battle/orders/btl_summons.h"
#include "items/itm.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "tests/support/bundled_unit_rules.h"
#include "tools/trace_battle.h"
#include "tools/trace_texts.h"
#include "units/make/u_gen.h"
#include "units/progress/u_cls.h"
#include "units/record/u_unit.h"

namespace {

std::string u8(const Str& s) { return stra_utf8(s.c_str()).c_str(); }

// Name of a unit with its summoner, when it has one.
std::string who(const unit_t& u)
{
    std::string s = u8(u.name);
    if (const unit_t* m = u.btl.sum.summoner)
        s += " (summoned by " + u8(m->name) + ", power " + std::to_string(u.btl.sum.pwr) +
             ((u.btl.sum.flags & sum_f_double) != 0 ? ", twice over)" : ")");
    return s;
}

void print_order(const char* title)
{
    std::printf("%s\n", title);
    for (const unit_t* u : btl_st().units)
        std::printf("  %-56s %s at %d,%d\n", who(*u).c_str(), u->hp > 0 ? "standing" : "fallen", u->pos.x, u->pos.y);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path game = argc > 1 ? argv[1] : "build/game";
    const uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 7;
    trace_texts_t texts(game);
    if (!texts.ok())
        return 1;
    bundled_unit_rules_load();
    load_elm_tps();
    load_items();
    battle_bind();
    // The units develop in the plain form the orders below were taken with: the level and its
    // class noted, the race's and the class's powers at the first set-up, no skill points.
    u_gen_hooks_t& gen = u_gen_hooks();
    gen.init_skl_pts = [](unit_t&) {};
    gen.skl_reset = [](unit_t& u) { u.skls.clear(); };
    gen.lv_choose = [](unit_t& u, int32_t cls, int32_t, int32_t, int32_t flags, int32_t mon) {
        if (flags & lvf_first) {
            u_add_mon_race_pwrs(u, mon);
            u_add_cls_profs(u, cls);
        }
    };
    gen.gain_lv = [](unit_t& u, int32_t) {
        ++u.lv;
        const int32_t c = u.is_multicls() ? u_last_cls(u) : u.cls;
        u_dev_cur_set(u, c, u.is_multicls() ? class_level(u, c) : u.lv);
        u_note_cls_lv(u, c, 1);
    };
    // No light grids or pass grid in this trace: the set-up only orders the units.
    btl_hooks().light_init = [] {};
    btl_hooks().light_free = [] {};
    btl_hooks().pass_grid = [](bool) {};
    crt_srand(seed);

    trace_field_t map(12, 6);
    auto druid = unit_t::from_mon(3, 3);
    druid->name = Str(u"Druid");
    druid->anm_cmp = 61;
    druid->drv[40] = 2;  // an automatic summon of kind 1 at level 2
    druid->drv[41] = 1;
    auto mage = unit_t::from_mon(7, 3);
    mage->name = Str(u"Mage");
    mage->elm_tp = 4;
    mage->drv[40] = 3;  // a second automatic summon on the side brings nothing
    mage->drv[41] = 1;
    auto bandit = unit_t::from_mon(1, 2);
    bandit->name = Str(u"Bandit");
    for (unit_t* u : {druid.get(), mage.get(), bandit.get()})
        u->btl.side = u == bandit.get() ? 1 : 0;
    btl_setup({druid.get(), mage.get()}, {bandit.get()}, nullptr);
    btl_st().map = &map;
    druid->pos = {0, 0};
    mage->pos = {0, 5};
    bandit->pos = {11, 3};
    int32_t x = 1;
    for (unit_t* u : btl_st().units)
        if (u->btl.sum.summoner != nullptr)
            u->pos = {x++, 0};
    std::printf("seed %u\n", seed);
    print_order("turn order after the set-up (each companion right after its owner):");

    const auto cast = [](unit_t& c, int32_t pwr, pt_t at) {
        std::printf("%s casts %s (%d) at %d,%d\n", u8(c.name).c_str(), u8(pwr_by_id(pwr).n).c_str(), pwr, at.x, at.y);
        summon_at(c, {pwr, 0, at.x, at.y, 0});
    };
    cast(*mage, 720, {9, 5});
    cast(*mage, 720, {2, 4});
    cast(*mage, 720, {3, 3});
    print_order("after three casts of 720 (one kept besides the newest: the one at 9,5 was farthest):");
    cast(*druid, 333, {6, 2});
    cast(*druid, 333, {6, 4});
    print_order("after two twin callings (333 keeps none of the older ones):");

    auto fallen = unit_t::from_mon(1, 1);
    fallen->name = Str(u"Fallen bandit");
    fallen->hp = 0;
    fallen->pos = {10, 1};
    btl_st().fallen.push_back(fallen.get());
    area_create(mage.get(), 478, {{10, 1}});
    btl_hooks().float_txt = [](unit_t& u, const Str& t, uint32_t c, int32_t) {
        // The bundled data has no record for the area powers: the notice then names none.
        std::printf("  over %s: \"%s\" (colour %08X)\n", u8(u.name).c_str(), u8(t).c_str(), c);
    };
    std::printf("%s raises the fallen bandit on an area of power 478:\n", u8(mage->name).c_str());
    animate_dead(*mage, {150, 0, 10, 1, 0}, *fallen);
    print_order("after the raising (two creatures, each marked as raised twice over):");

    std::map<int32_t, int32_t> counts;
    for (uint32_t s = 1; s <= 1000; ++s) {
        crt_srand(s);
        ++counts[summon_count(720, 16)];
    }
    std::printf("creatures of monster 16 (summoning level 1) brought by 720 (level 3) over 1,000 seeds:\n");
    for (const auto& [n, k] : counts)
        std::printf("  %d: %d\n", n, k);
    areas_free_all();
    btl_cleanup();
    bundled_unit_rules_reset();
    return 0;
}
