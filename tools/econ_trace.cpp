// Prints a seeded economy of a generated world: the program starts headless in a copy of the program
// folder, quick-starts a generated world from the seed, and a smith with stock and gold runs three
// businesses in its towns (a stall making goods, a weaponsmith with a repeated order, a stopped inn)
// while crafting every day. Per pass day: the seed offset, each event with the seeded choice, the
// gold, each settlement as "m x (r + mod + a - c) - w", the counters and goods, the deliveries; each
// day's craft; the totals last, with the gold change put to its causes. Exits 3 when a movement of
// gold or a counter does not follow the rules.
//
//   build/econ_trace SEED [DAYS (default 100)] [program folder (default: build/game)]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/startup.h"
#include "base/path.h"
#include "base/rnd.h"
#include "base/utf.h"
#include "business/bus.h"
#include "business/bus_ord.h"
#include "game_startup.h"
#include "menus/main_menu.h"
#include "rules/fixed_ids.h"
#include "support/bus_sim.h"
#include "support/cft_sim.h"
#include "units/record/unit.h"
#include "units/save/adv_cfg.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wsite.h"

namespace econ_trace {

// The main menu's quick start in the generated world.
constexpr intptr_t quick_gen = 22;
// The bundled inn and its shopkeeping skill (plain data: no rule keys on them).
constexpr int32_t inn_type = 13;
constexpr int32_t skl_shopkeeping = 3050;

// A copy of the program folder without its settings, saves and executable; removed at the end.
class prog_copy_t {
public:
    explicit prog_copy_t(const std::filesystem::path& from)
    {
        namespace fs = std::filesystem;
        std::string tmpl = (fs::temp_directory_path() / "ombrath-econ-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr)
            return;
        root = tmpl;
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
            const std::string name = e.path().filename().string();
            if (name != "config.ini" && name != "saves" && name != "ombrath")
                fs::copy(e.path(), root / name, fs::copy_options::recursive, ec);
            if (ec)
                break;
        }
        if (ec) {
            std::fprintf(stderr, "cannot copy %s: %s\n", from.c_str(), ec.message().c_str());
            return;
        }
        std::ofstream(root / "config.ini", std::ios::binary)
            << "[Main]\r\nfull_screen=0\r\nwindowed_size=1350x848\r\nmusic=0\r\nsound=0\r\n";
        ok = true;
    }
    ~prog_copy_t()
    {
        std::error_code ec;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
        if (!root.empty())
            std::filesystem::remove_all(root, ec);
    }
    prog_copy_t(const prog_copy_t&) = delete;
    prog_copy_t& operator=(const prog_copy_t&) = delete;

    std::filesystem::path root;
    bool ok = false;
};

// The frame's shutdown, then the game's clean-ups, as the program's main ends.
void finish()
{
    shutdown_app();
    for (const named_step_t& s : cleanup_table())
        if (s.fn)
            s.fn();
}

// A business of a type at a site, managed by a unit.
bus_t& add_bus(int32_t type, const wsite_t* site, int32_t uid)
{
    bus_t& b = bus_new();
    b.t = type;
    b.loc = site ? site->id : bus_loc_none;
    b.uid = uid;
    return b;
}

}  // namespace econ_trace

int main(int argc, char** argv)
{
    using namespace econ_trace;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const uint32_t seed = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 1;
    const int32_t days = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
    const prog_copy_t prog(std::filesystem::absolute(argc > 3 ? argv[3] : "build/game"));
    if (!prog.ok)
        return 1;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    exe_dir_override(str_from_utf8(prog.root.string().c_str()));
    bind_toolkit();
    bind_game_startup();
    if (!app_init())
        return 1;
    if (startup_check() && !startup_check()()) {
        finish();
        return startup_check_failed;
    }
    // A box that the start opens is answered at once: nobody is there to click.
    app_hooks().layout = [] {
        if (modal_top())
            end_modal(modal_ok);
    };

    // The world from the seed: the clock and the generator fixed before the quick start draws it.
    rnd_clock_fix(seed);
    crt_srand(seed);
    main_menu_adv_act(quick_gen);
    if (adv2_mode != 1) {
        std::printf("the generated world did not start\n");
        finish();
        return 1;
    }
    std::vector<wsite_t*> towns;
    for (wsite_t* s : sites_twn())
        if (s && s->town_size > 0)
            towns.push_back(s);
    std::printf("seed %u: world seed %d, %zu towns, %d days\n", seed, adv_cfg.wld_seed, towns.size(), days);

    // A crafting smith joins the party and runs the three businesses.
    cft_sim_state_t crafts;
    cft_sim_setup(crafts, true);
    unit_t* smith = plyr_pty().members.empty() ? nullptr : plyr_pty().members.back();
    if (smith == nullptr) {
        finish();
        return 1;
    }
    int32_t top_id = 1000;
    for (const unit_t* u : plyr_pty().members)
        top_id = std::max(top_id, u->id);
    if (smith->id == 0)
        smith->id = top_id + 1;
    // The crafts pass hours on the clock; the businesses' days are the trace's own, one at a time.
    clk_hooks_t clk_keep = clk_hooks();
    clk_hooks().businesses_daily = nullptr;
    clk_hooks().business_tick = nullptr;
    for (int32_t s : {skl_shopkeeping, fid::skl_skl_weaponsmith})
        smith->skls[s] = skl_ent_t{s, 10};
    clear_businesses();
    const auto town = [&towns](size_t i) { return towns.empty() ? nullptr : towns[i % towns.size()]; };
    bus_t& stall = add_bus(fid::bus_tp_stall, town(0), smith->id);
    stall.ups = 12;
    bus_t& forge = add_bus(fid::bus_tp_weaponsmith, town(1), smith->id);
    forge.flags = bus_f_rpt;
    for (const bus_cft_row_t& r : bus_cft_rows(forge))
        if (r.can) {
            itm2_t it = r.it;
            it.set_count(3);
            bus_add_order(forge, it);
            break;
        }
    add_bus(inn_type, town(2), smith->id).flags = bus_f_stp;
    for (const auto& b : buss)
        std::printf("business %d: type %d %s at site %d (town size %d), orders %zu\n", b->id, b->t,
                    bus_sim::u8(bus_type(*b).n).c_str(), b->loc, site_exact(b->loc) ? site_exact(b->loc)->town_size : 0,
                    b->cfts.size() / 3);

    bus_sim_t sim;
    sim.seed = seed;
    sim.spoils = 50;
    sim.before_day = [&crafts](int32_t day) {
        bus_sim_t::step_t s;
        const double gold = plyr_pty().gold;
        const size_t from = crafts.t.trace.size();
        cft_sim_day(crafts, day);
        s.crafts = gold - plyr_pty().gold;
        s.line = crafts.t.trace.substr(from);
        if (!s.line.empty() && s.line.back() == '\n')
            s.line.pop_back();
        return s;
    };
    sim.run(1, days);
    const std::string totals = sim.totals();
    sim.stop();
    std::fputs(sim.trace.c_str(), stdout);
    std::fputs(totals.c_str(), stdout);
    clk_hooks() = clk_keep;
    cft_sim_end(crafts, true);
    const std::string& ct = crafts.t.trace;
    std::fputs(ct.substr(ct.rfind("totals:")).c_str(), stdout);
    const bool ok = sim.faults.empty() && crafts.t.faults == 0 && totals.find("faults 0") != std::string::npos;
    clear_businesses();
    rnd_clock_reset();
    finish();
    return ok ? 0 : 3;
}
