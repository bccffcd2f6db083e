// Prints the roll modifiers of a few scripted attacks and the damage they lead to, from a fixed
// seed: a strike on a prone, helpless orc that the ranger flanks (with power attack), a charge, a
// shot into a melee, then nonlethal, healing, once-a-battle healing and a killing blow, with the
// log and every unit's hit points. Records and units are sketched by hand.
//
//   build/rmod_trace [program folder (default: build/game)] [seed (default: 4646)]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/rnd.h"
#include "base/utf.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/field/btl_query.h"
#include "battle/resolve/btl_roll_modifiers.h"
#include "battle/loop/btl_state.h"
#include "gui/log.h"
#include "maps/geo.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "tools/trace_battle.h"
#include "tools/trace_texts.h"
#include "units/combat/u_dmg.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace rmod_trace {

// Prints one flushed log text, the mark-up left in.
void print_log(const Str& text, wnd_t*, wnd_t*)
{
    std::printf("  | %s\n", utf8_from_wcs(text.view()).c_str());
}

std::string u8(const Str& s)
{
    return utf8_from_wcs(s.view());
}

// Roll: the modifiers of a 1d8 record with attack +6 of an order against a target, printed.
atk_info_t roll(unit_t& a, unit_t& t, int32_t act, int32_t value)
{
    btl_order_t o;
    o.id = act;
    do_act_t c(a, o);
    atk_info_t r;
    r.atk = 6;
    dmg_term_t d;
    d.count = 1, d.sides = 8, d.types = 0x1;
    r.dmgs = {d};
    int32_t v = value;
    roll_mods(c, r, t, v);
    std::printf("%s -> %s with %s against %d: attack %+d, damage %dd%d%+d, miss %d%%, defence now %d\n",
                u8(a.name).c_str(), u8(t.name).c_str(), u8(pwr_by_id(act).n).c_str(), value, r.atk,
                r.dmgs.front().count, r.dmgs.front().sides, r.dmgs.front().bonus, r.miss_pct, v);
    std::string txt = u8(r.atk_txt);
    for (size_t p = 0; (p = txt.find('\t', p)) != std::string::npos;)
        txt.replace(p, 1, " ");
    std::printf("  %s\n", txt.c_str());
    act_charge_flag = 0;
    return r;
}

// Hit: the record's damage rolled against the target and applied from the attacker.
void hit(unit_t& a, unit_t& t, const atk_info_t& r)
{
    log_buf() += t.name;
    log_buf() += u":";
    u_apply_dmg_by(&a, t, r.dmgs, 1);
    log_flush();
}

}  // namespace rmod_trace

int main(int argc, char** argv)
{
    using namespace rmod_trace;
    const trace_texts_t texts(std::filesystem::absolute(argc > 1 ? argv[1] : "build/game"));
    if (!texts.ok())
        return 1;
    const int seed = argc > 2 ? std::atoi(argv[2]) : 4646;
    trace_battle_bind();
    u_stat_q_hooks().u_can_use_act = [](const unit_t&, int32_t) { return true; };
    log_bound().append = print_log;
    log_enable(true);
    rnd_seed(seed);
    trace_field_t map(12, 8);
    btl_st_reset();
    btl_st().map = &map;
    const int saved_no_bab = hr_no_bab;
    hr_no_bab = 1;  // attack bonus half the level: the fighter's 10 is easy to read
    auto mk_act = [](int32_t id, const char16_t* n, int32_t atk, int32_t rng) -> act_t& {
        auto& a = static_cast<act_t&>(*pwr_new(id, true));
        a.n = Str(n), a.atk = atk, a.rng = rng, a.def = 1, a.cost = 3;
        return a;
    };
    mk_act(3990, u"Strike", 1, 1);
    mk_act(3991, u"Shoot", 2, 8);
    pwr_new(fid::pwr_pwr_atk_melee, false)->n = Str(u"Power Attack");
    pwr_new(fid::pwr_charge_2, false)->n = Str(u"Bold Charge");
    unit_t fighter, ranger, knight, archer, orc, wolf, imp;
    const struct {
        unit_t* u;
        const char16_t* name;
        pt_t pos;
        int32_t side;
    } cast[] = {{&fighter, u"Fighter", {3, 3}, 0}, {&ranger, u"Ranger", {5, 3}, 0}, {&knight, u"Knight", {1, 6}, 0},
                {&archer, u"Archer", {1, 1}, 0},   {&orc, u"Orc", {4, 3}, 1},       {&wolf, u"Wolf", {3, 6}, 1},
                {&imp, u"Imp", {9, 1}, 1}};
    for (const auto& c : cast) {
        c.u->name = Str(c.name);
        c.u->pos = c.pos;
        c.u->btl.side = c.side;
        c.u->hp = 20;
        c.u->drv[drv_max_hp] = 20;
        btl_st().units.push_back(c.u);
        btl_st().init_order.push_back(c.u);
    }
    btl_st().side_a = {&fighter, &ranger, &knight, &archer};
    btl_st().side_b = {&orc, &wolf, &imp};
    imp.pos = {10, 1};
    ranger.pos = {5, 3};
    orc.conds.conds[fid::cond_prone].id = fid::cond_prone;
    orc.conds.flags = 0x200;  // helpless
    fighter.lv = 20;
    fighter.pwrs.add(fid::pwr_pwr_atk_melee, false);
    knight.pwrs.add(fid::pwr_charge_2, false);
    for (size_t i = 0; i < dirs.size(); ++i)
        if (dirs[i].dx == 1 && dirs[i].dy == 0)
            knight.btl.facing = int32_t(i);
    knight.pos = {1, 6};
    wolf.pos = {3, 6};
    // An ally of the archers next to the imp puts it in a melee.
    unit_t scout;
    scout.name = Str(u"Scout"), scout.btl.side = 0, scout.pos = {11, 1}, scout.hp = 20, scout.drv[drv_max_hp] = 20;
    btl_st().units.push_back(&scout);
    std::printf("seed %d\n", seed);
    const atk_info_t r1 = roll(fighter, orc, 3990, 12);
    roll(knight, wolf, 3990, 14);
    roll(archer, imp, 3991, 13);
    orc.hp = 5, orc.tmp_hp = 3;
    std::printf("nonlethal 20 on the orc (5 + 3 temporary):\n");
    log_buf() += orc.name;
    log_buf() += u":";
    dmg_res_t nl;
    nl.amount = 20, nl.flags = 0x200;
    u_apply_dmg(orc, nl);
    log_flush();
    std::printf("healing 4 on the orc:\n");
    log_buf() += orc.name;
    log_buf() += u":";
    u_heal(orc, 4);
    log_flush();
    wolf.drv[126] = 6;  // a once-a-battle draught at half hit points
    std::printf("the wolf is hit twice (draught at half hit points, once):\n");
    dmg_res_t big;
    big.amount = 11;
    for (int k = 0; k < 2; ++k) {
        log_buf() += wolf.name;
        log_buf() += u":";
        u_apply_dmg(wolf, big);
        log_flush();
    }
    std::printf("the fighter's strike kills the orc:\n");
    hit(fighter, orc, r1);
    std::printf("hit points:");
    for (const auto& c : cast)
        std::printf(" %s %d/%d%s", u8(c.u->name).c_str(), c.u->hp, c.u->drv[drv_max_hp],
                    u_vec_has(btl_st().units, c.u) ? "" : " (fallen)");
    std::printf("\n");
    hr_no_bab = saved_no_bab;
    btl_st_reset();
    pwrs_free();
    return 0;
}
