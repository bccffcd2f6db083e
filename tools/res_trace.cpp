// Prints a short melee played through the battle's one order entry from a fixed seed, with units
// built from the bundled builds and monsters: a strike with power attack on a prone, helpless foe
// that a second character flanks, the kill and the cleave it earns, a blow against a thorny
// warden that misses and is answered, a move out of its reach that gives it a free attack, and a
// caster who casts defensively beside it; then every unit's hit points.
//
//   build/res_trace [program folder (default: build/game)] [seed (default: 46)]
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/rnd.h"
#include "base/utf.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/orders/btl_act_run.h"
#include "battle/resolve/btl_resolution.h"
#include "battle/resolve/btl_roll_modifiers.h"
#include "battle/loop/btl_state.h"
#include "gui/log.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "tests/support/bundled_battle_rules.h"
#include "tools/trace_battle.h"
#include "tools/trace_texts.h"
#include "rules/cond.h"
#include "units/combat/u_conds.h"
#include "units/progress/u_lv_dev.h"
#include "units/record/u_unit.h"

namespace res_trace {

// Prints one flushed log text line by line, the mark-up left in.
void print_log(const Str& text, wnd_t*, wnd_t*)
{
    std::string s = utf8_from_wcs(text.view());
    for (size_t p = 0; (p = s.find('\t', p)) != std::string::npos;)
        s.replace(p, 1, " ");
    size_t b = 0;
    while (b < s.size()) {
        size_t e = s.find('\n', b);
        if (e == std::string::npos)
            e = s.size();
        const std::string line = s.substr(b, e - b);
        if (line.find_first_not_of(' ') != std::string::npos)
            std::printf("  | %s\n", line.c_str());
        b = e + 1;
    }
}

std::string u8(const Str& s)
{
    return utf8_from_wcs(s.view());
}

// Prints the field with each unit as its letter.
void print_field(const std::vector<unit_t*>& cast)
{
    for (int32_t y = 0; y < 7; ++y) {
        std::string row;
        for (int32_t x = 0; x < 10; ++x) {
            char c = '.';
            for (size_t i = 0; i < cast.size(); ++i)
                if (cast[i]->hp > 0 && cast[i]->pos == pt_t{x, y})
                    c = char('A' + i);
            row += c;
        }
        std::printf("  %s\n", row.c_str());
    }
}

// Runs an order of a unit through the battle's entry and says whether it went through.
void order(unit_t& u, const btl_order_t& o, const char* what)
{
    std::printf("%s\n", what);
    const bool ok = btl_run_order(u, o);
    log_flush();
    std::printf("  -> %s order %d at (%d,%d) %s\n", u8(u.name).c_str(), o.id, o.x, o.y,
                ok ? "went through" : "did not go through");
}

// New round: every unit's turn starts, with its attacks of opportunity and actions back.
void new_round(const std::vector<unit_t*>& cast)
{
    for (unit_t* u : cast) {
        if (u->hp <= 0)
            continue;
        u->turn_start();
        u->btl.aoo_made = 0;
        u->btl.act_lv = 4;
    }
}

// A character of a build at a level, named.
std::unique_ptr<unit_t> hero(int32_t bld, int32_t lv, const char16_t* name)
{
    std::unique_ptr<unit_t> u = unit_t::from_bld(bld, 0, 0, Str(name), Str(), Str());
    if (lv > 1)
        u_gain_lvs(*u, 0, lv - 1, true);
    return u;
}

}  // namespace res_trace

int main(int argc, char** argv)
{
    using namespace res_trace;
    const trace_texts_t texts(std::filesystem::absolute(argc > 1 ? argv[1] : "build/game"));
    if (!texts.ok())
        return 1;
    const int seed = argc > 2 ? std::atoi(argv[2]) : 46;
    bundled_battle_rules_load();
    log_bound().append = print_log;
    // Each attack's modifier lines are printed as the rules write them.
    act_hooks().roll_mods = [](act_ctx_t& c, atk_info_t& r, unit_t& t, int32_t& value) {
        roll_mods(c, r, t, value);
        std::string txt = u8(r.atk_txt);
        for (size_t p = 0; (p = txt.find('\t', p)) != std::string::npos;)
            txt.replace(p, 1, " ");
        for (size_t p = 0; (p = txt.find('\n', p)) != std::string::npos;)
            txt.replace(p, 1, " / ");
        if (!txt.empty())
            std::printf("  [%s -> %s: attack %+d, damage %dd%d%+d%s]\n", u8(c.actor->name).c_str(),
                        u8(t.name).c_str(), r.atk, r.dmgs.empty() ? 0 : r.dmgs.front().count,
                        r.dmgs.empty() ? 0 : r.dmgs.front().sides, r.dmgs.empty() ? 0 : r.dmgs.front().bonus,
                        txt.c_str());
    };
    log_enable(true);
    rnd_seed(seed);
    // A replay starts from no earned miss bonus, like a fresh program run.
    plyr_miss_reset();

    std::unique_ptr<unit_t> fighter = hero(130, 5, u"Brannoc");
    std::unique_ptr<unit_t> ranger = hero(42, 3, u"Ysolde");
    std::unique_ptr<unit_t> caster = hero(111, 3, u"Merek");
    std::unique_ptr<unit_t> brute = unit_t::from_mon(53, 3);
    std::unique_ptr<unit_t> crawler = unit_t::from_mon(53, 2);
    std::unique_ptr<unit_t> warden = unit_t::from_mon(70, 5);
    // Brannoc strikes hard; the first crawler is down already.
    fighter->pwrs.add(fid::pwr_pwr_atk_melee, true);
    fighter->pwrs.add(fid::pwr_cleave, true);
    fighter->recalc_full(1);
    trace_field_t map(10, 7);
    btl_st_reset();
    btl_st().map = &map;
    const std::vector<unit_t*> cast = {fighter.get(), ranger.get(), caster.get(), brute.get(), crawler.get(),
                                       warden.get()};
    const pt_t at[] = {{3, 2}, {5, 2}, {7, 4}, {4, 2}, {3, 3}, {6, 3}};
    for (size_t i = 0; i < cast.size(); ++i) {
        unit_t& u = *cast[i];
        u.btl.side = i < 3 ? 0 : 1;
        u.pos = at[i];
        u.btl_start();
        u.btl.bflags |= 1;  // seen: named in the texts
        u_act_cd_init(u);
        u.btl.act_lv = 4;
        btl_st().units.push_back(&u);
        btl_st().init_order.push_back(&u);
        (i < 3 ? btl_st().side_a : btl_st().side_b).push_back(&u);
    }
    // Knocked down and spent: the prone and helpless conditions need no roll here.
    for (const int32_t id : {fid::cond_prone, fid::cond_helpless}) {
        cond_app_t c;
        c.set(id, nullptr, 1, 0, 0);
        c.flags |= cif_own_roll;
        c.apply(*brute);
    }
    brute->hp = 4;
    std::printf("seed %d\n", seed);
    for (size_t i = 0; i < cast.size(); ++i) {
        const unit_t& u = *cast[i];
        std::printf("%c %s, level %d, side %d, %d/%d hit points, at (%d,%d), counter chance %d%%\n", char('A' + i),
                    u8(u.name).c_str(), u.lv, u.btl.side, u.hp, u.drv[121], u.pos.x, u.pos.y, u.drv[32]);
    }
    print_field(cast);

    order(*fighter, {2, 0, brute->pos.x, brute->pos.y, 0},
          "Brannoc strikes the prone, helpless crawler that Ysolde flanks:");
    new_round(cast);
    order(*ranger, {2, 0, warden->pos.x, warden->pos.y, 0}, "Ysolde strikes the Bramble Warden:");
    new_round(cast);
    caster->flags |= 1u << 26;  // casting defensively switched on
    order(*caster, {700, 0, crawler->pos.x, crawler->pos.y, 0},
          "Merek, beside the warden, casts Spark defensively at the other crawler:");
    new_round(cast);
    order(*ranger, {1, 0, 8, 1, 0}, "Ysolde walks out of the warden's reach:");
    print_field(cast);
    std::printf("hit points:");
    for (const unit_t* u : cast)
        std::printf(" %s %d/%d%s;", u8(u->name).c_str(), u->hp, u->drv[121], u->hp > 0 ? "" : " (down)");
    std::printf("\n");
    btl_st_reset();
    bundled_battle_rules_reset();
    return 0;
}
