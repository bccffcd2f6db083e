/*
 * Plays a battle between an AI-commanded party and its enemies without a player, and records it as
 * text lines that two runs can compare. The data object's constructor sets up a temporary game
 * directory and loads the rules from it; a run then seeds the random generator, makes the units
 * and map, swaps in recording hooks, fights, and puts the earlier hooks back. Log lines arrive
 * through file-level pointers that are set for the length of one run, so runs share state and
 * can't overlap.
 */
#include "support/btl_sim.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "base/debug_out.h"
#include "base/ini.h"
#include "base/lang.h"
#include "base/lua_sc.h"
#include "base/path.h"
#include "base/rnd.h"
#include "base/utf.h"
#include "battle/loop/btl_hooks.h"
#include "battle/field/btl_light.h"
#include "battle/loop/btl_loop.h"
#include "battle/loop/btl_state.h"
#include "battle/ai/btl_ai.h"
#include "battle/orders/btl_act_run.h"
#include "battle/field/btl_vis.h"
#include "gui/log.h"
#include "items/itm.h"
#include "maps/loc_gen.h"
#include "maps/loc_tpl.h"
#include "rules/cond.h"
#include "rules/enc.h"
#include "rules/hr.h"
#include "support/bundled_battle_rules.h"
#include "units/make/u_encounter_units.h"
#include "units/record/u_grp.h"
#include "units/progress/u_lv_dev.h"
#include "units/make/u_random_pcs.h"
#include "units/record/u_unit.h"

namespace btl_sim {

// Unit flag: a player-side unit the battle AI commands while allies are AI-played.
constexpr uint32_t uf_ai_ally = 1u << 10;

// The log lines of the running battle (the log's append function takes no closure).
std::vector<std::string>* log_sink = nullptr;
// Like the sink, it points at something the running call holds, so both are cleared before that
// call returns.
const btl_sim_watch_t* log_watch = nullptr;

// Plain: the mark-up tags left out.
std::string plain(const Str& t)
{
    // The scan goes byte by byte over UTF-8, which works because '<' and '>' never occur inside a
    // multi-byte character. "<b>Hit</b> 5" becomes "Hit 5"; a '<' that is never closed drops the
    // rest.
    std::string s = utf8_from_wcs(t.view());
    std::string out;
    bool tag = false;
    for (char c : s) {
        if (c == '<')
            tag = true;
        else if (c == '>')
            tag = false;
        else if (!tag)
            out.push_back(c);
    }
    return out;
}

// Log append: every flushed text, one plain line per line break.
void log_append(const Str& text, wnd_t*, wnd_t*)
{
    if (log_sink == nullptr)
        return;
    std::string all = plain(text);
    size_t start = 0;
    // The bound includes the end so that text ending in a break finishes on an empty piece, which
    // is skipped. "a\n\nb" gives two lines, "a" and "b".
    while (start <= all.size()) {
        const size_t nl = all.find('\n', start);
        const std::string line = all.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty()) {
            log_sink->push_back(line);
            if (log_watch != nullptr && log_watch->log)
                log_watch->log(line);
        }
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
}

// Label: the unit's side letter and place, then its name.
std::string label(const unit_t& u, const std::vector<unit_t*>& all)
{
    // Places count through the joined list, party first, so with six characters the first enemy is
    // E7, not E1.
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == &u)
            return (u.btl.side == 0 ? "P" : "E") + std::to_string(i + 1) + " " + utf8_from_wcs(u.name.view());
    return "? " + utf8_from_wcs(u.name.view());
}

}  // namespace btl_sim

uint64_t fnv1a64(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (const auto* list : {&a, &b})
        for (const std::string& s : *list) {
            for (unsigned char c : s)
                h = (h ^ c) * 0x100000001b3ull;
            // The break is hashed after each line so that line boundaries count: {"ab"} and {"a",
            // "b"} give different values.
            h = (h ^ '\n') * 0x100000001b3ull;
        }
    return h;
}

std::string btl_sim_first_diff(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    const size_t n = std::max(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const std::string x = i < a.size() ? a[i] : "<none>";
        const std::string y = i < b.size() ? b[i] : "<none>";
        if (x != y)
            return "line " + std::to_string(i + 1) + ": \"" + x + "\" against \"" + y + "\"";
    }
    return "";
}

btl_sim_data_t::btl_sim_data_t(const std::filesystem::path& game)
{
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "ombrath-sim-XXXXXX").string();
    // mkdtemp writes the final name into the buffer it is given, so the path is taken from the
    // string only afterwards.
    if (mkdtemp(tmpl.data()) == nullptr)
        return;
    root_ = tmpl;
    std::error_code ec;
    fs::copy(game / "text", root_ / "text", fs::copy_options::recursive, ec);
    if (ec) {
        std::fprintf(stderr, "cannot copy %s: %s\n", (game / "text").c_str(), ec.message().c_str());
        return;
    }
    std::ofstream(root_ / "config.ini") << "[Main]\nlang=en\n";
    // Values are stored in table order with null entries skipped; the destructor must walk the
    // table the same way to put each one back in its place.
    for (const hr_t& h : hr_tbl)
        if (h.var != nullptr)
            saved_hrs_.push_back(*h.var);
    // The directory has to be switched before the language, scripts and rules are loaded below,
    // and the text and config must already be in it.
    exe_dir_override(str_from_utf8(root_.c_str()));
    const debug_sink_t old = debug_sink_set([](std::u16string_view) {});
    lang_reset();
    lua_open_all();
    conds_reset();
    itm_db_clear();
    itm_base_reset();
    bundled_battle_rules_load();
    load_loc_maps();
    debug_sink_set(old);
    ok_ = true;
}

btl_sim_data_t::~btl_sim_data_t()
{
    namespace fs = std::filesystem;
    // Unloading and restoring happen only after a complete load; the directory override and the
    // temporary tree are dealt with in either case.
    if (ok_) {
        loc_maps_clear();
        loc_tile_pics_clear();
        bundled_battle_rules_reset();
        enc_fixed_reset();
        script_context().close();
        config_close();
        size_t i = 0;
        for (const hr_t& h : hr_tbl)
            if (h.var != nullptr && i < saved_hrs_.size())
                *h.var = saved_hrs_[i++];
    }
    exe_dir_override(Str());
    std::error_code ec;
    // The process steps out of the tree before it is deleted, so it isn't left with a working
    // directory that no longer exists.
    fs::current_path(fs::temp_directory_path(), ec);
    if (!root_.empty())
        fs::remove_all(root_, ec);
}

btl_sim_out_t btl_sim_run(const btl_sim_cfg_t& cfg, const btl_sim_watch_t& watch)
{
    namespace bs = btl_sim;
    btl_sim_out_t out;
    // Seeding comes before any unit or map is made, so that their random draws start from the
    // configured seed.
    crt_srand(cfg.seed);
    const debug_sink_t old_dbg = debug_sink_set([](std::u16string_view) {});

    // The party: random characters the AI commands.
    std::vector<std::unique_ptr<unit_t>> pcs;
    std::vector<unit_t*> party;
    for (int32_t i = 0; i < cfg.n; ++i) {
        std::unique_ptr<unit_t> u = make_rand_pc(cfg.lv, 0, 0);
        if (!u)
            continue;
        if (u->lv < cfg.lv)
            u_raise_to_lv(*u, cfg.lv, rtl_set_xp | rtl_gain);
        // Without portraits the generator names nobody: the log would name six "Unnamed".
        static const char* const names[] = {"Ada", "Bran", "Cyra", "Dorn", "Edda", "Fenn"};
        // Names follow the loop index and repeat after six: index 6 is "Ada" again.
        u->name = str_from_utf8(names[size_t(i) % 6]);
        u->flags |= bs::uf_ai_ally;
        u->btl.side = 0;
        u->heal_full();
        party.push_back(u.get());
        // Moving the pointer leaves the unit where it is, so the raw pointer in the party list
        // stays valid while this list lives.
        pcs.push_back(std::move(u));
    }
    // The encounter for the party, and its units.
    std::unique_ptr<unit_grp_t> grp;
    std::vector<std::unique_ptr<unit_t>> picked;
    std::vector<unit_t*> enemy;
    // Listed monsters take precedence, even when no enemies are asked for; an id that yields no
    // unit is skipped.
    if (!cfg.mons.empty()) {
        for (int32_t id : cfg.mons)
            if (std::unique_ptr<unit_t> u = unit_t::from_mon(id, cfg.lv)) {
                u->heal_full();
                enemy.push_back(u.get());
                picked.push_back(std::move(u));
            }
    } else if (!cfg.no_enemies) {
        enc_spec_t spec;
        mon_grp_req_t req;
        req.L = cfg.lv;
        req.n = cfg.n;
        enc_build(spec, req);
        // The group is held until the run ends because the enemy list only copies its member
        // pointers.
        grp = enc_make_units(spec);
        if (grp)
            enemy = grp->members;
    }
    for (unit_t* u : enemy)
        u->btl.side = 1;
    // The battle map of the party's level.
    const auto saved_lv = loc_gen_hooks().pty_lv;
    // The level hook is replaced just for making the map and restored right after it.
    loc_gen_hooks().pty_lv = [lv = cfg.lv] { return lv; };
    loc_map_t made;
    base_tmap_t* map = cfg.map;
    if (map == nullptr) {
        const sz_t sz = cfg.map_side == -1 ? rand_btl_map_sz() : sz_t{cfg.map_side, cfg.map_side};
        btl_map_make(made, sz.w, sz.h, -1, 0);
        map = &made;
    }
    out.map_w = map->width();
    out.map_h = map->height();
    loc_gen_hooks().pty_lv = saved_lv;
    // This return comes before the battle hooks and log are bound, so the debug sink is all that
    // needs restoring here.
    if (party.empty() || (enemy.empty() && !cfg.no_enemies)) {
        out.error = "no party or no enemies (" + std::to_string(party.size()) + " against " +
                    std::to_string(enemy.size()) + ")";
        debug_sink_set(old_dbg);
        return out;
    }

    btl_hooks_t& h = btl_hooks();
    const btl_hooks_t saved = h;
    const int32_t saved_allies = btl_ai_allies;
    btl_ai_allies = 1;
    const log_binding_t saved_log = log_bound();
    Str store;
    log_bound() = log_binding_t{};
    log_bound().store = &store;
    log_bound().append = bs::log_append;
    bs::log_sink = &out.log;
    bs::log_watch = &watch;
    log_enable(true);

    // Party first, then enemies: this fixed order gives the labels their numbers and the hit point
    // lists their columns.
    std::vector<unit_t*> all = party;
    all.insert(all.end(), enemy.begin(), enemy.end());
    const auto event = [&](const std::string& line) {
        out.events.push_back(line);
        if (watch.event)
            watch.event(line);
    };
    const auto hps = [&] {
        std::string s = "  hp";
        for (const unit_t* u : all)
            s += " " + std::to_string(u->hp);
        return s;
    };
    h.round_limit = [cap = cfg.round_cap] { return cap; };
    int32_t last_round = -1;
    // The earlier handler is taken from the saved copy, since calling through the live hook would
    // enter the recorder itself again.
    const auto run = saved.btl_run_order;
    h.btl_run_order = [&](unit_t& u, const btl_order_t& o) {
        const int32_t round = btl_st().round;
        // The stored round starts at 0 and the text at 1. The heading is written with a round's
        // first order, so a round without orders gets none.
        if (round != last_round) {
            last_round = round;
            event("round " + std::to_string(round + 1));
        }
        // Hit points from before the order show who fell by it: 7 to -2 is reported, while a unit
        // already at 0 isn't reported again.
        std::vector<int32_t> before;
        for (const unit_t* x : all)
            before.push_back(x->hp);
        const bool ok = run ? run(u, o) : btl_run_order(u, o);
        ++out.orders;
        event("r" + std::to_string(round + 1) + " " + bs::label(u, all) + ": order " + std::to_string(o.id) + " " +
              std::to_string(o.arg) + " at " + std::to_string(o.x) + "," + std::to_string(o.y) +
              (ok ? " done" : " refused") + hps());
        for (size_t i = 0; i < all.size(); ++i)
            if (before[i] > 0 && all[i]->hp <= 0)
                event("  " + bs::label(*all[i], all) + " falls");
        return ok;
    };
    // Timings go only to the watcher and never into the events, so the hash doesn't depend on how
    // fast the machine is.
    if (watch.ai_turn) {
        const auto plan = saved.ai_take_turn;
        h.ai_take_turn = [&watch, plan](unit_t& u) {
            const auto t0 = std::chrono::steady_clock::now();
            if (plan)
                plan(u);
            else
                ai_take_turn(u);
            watch.ai_turn(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0)
                              .count());
        };
    }

    btl_lit().lvl = lit_bright;
    btl_setup(party, enemy, map);
    // Custom placement moves units after setup, so the light is started again for the new
    // positions.
    if (cfg.place) {
        cfg.place(party, enemy);
        if (h.light_init)
            h.light_init();
        else
            btl_light_start(btl_lit().lvl);
    }
    for (const unit_t* u : all)
        event(bs::label(*u, all) + " at " + std::to_string(u->pos.x) + "," + std::to_string(u->pos.y) + " hp " +
              std::to_string(u->hp) + " level " + std::to_string(u->lv));
    out.result = run_battle();
    // Read before the cleanup call; a stored round of 4 means 5 rounds were played.
    out.rounds = btl_st().round + 1;
    out.capped = out.result == btl_res::left;
    event("result " + std::to_string(out.result) + " after " + std::to_string(out.rounds) + " rounds");
    btl_cleanup();

    // The sink points into this call's result and the watch at its argument, so neither may stay
    // set after the return.
    bs::log_sink = nullptr;
    bs::log_watch = nullptr;
    log_bound() = saved_log;
    btl_ai_allies = saved_allies;
    h = saved;
    debug_sink_set(old_dbg);
    // Events are hashed before log lines, so a change in either one changes the value compared
    // between runs.
    out.hash = fnv1a64(out.events, out.log);
    return out;
}
