// Prints a seeded economy of a generated world: the program starts headless in a copy of the program
// folder, quick-starts a generated world from the seed, and a smith with stock and gold runs three
// businesses in its towns (a stall making goods, a weaponsmith with a repeated order, a stopped inn)
// while crafting every day, and the player's commands go through the businesses' own menu and
// services (a founding, followers employed, an upgrade, a growth, a top configuration, goods taken,
// a sale). Per pass day: the seed offset, each event with the seeded choice, the gold, each
// settlement as "m x (r + mod + a - c) - w", the counters and goods, the deliveries; each day's
// craft and command with its price; the totals last, with the gold change put to its causes.
// Exits 3 when a movement of gold, a counter, ups_g or spc_buy does not follow the rules.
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
#include "base/ini.h"
#include "base/path.h"
#include "base/rnd.h"
#include "base/utf.h"
#include "business/bus.h"
#include "business/bus_orders.h"
#include "game_startup.h"
#include "menus/main_menu.h"
#include "rules/fixed_ids.h"
#include "support/econ_run.h"
#include "units/record/u_unit.h"
#include "units/save/u_adv_cfg.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wsite.h"

namespace econ_trace {

// The main menu's quick start in the generated world.
constexpr intptr_t quick_gen = 22;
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
    // Boxes and menus are answered as the run wants: nobody is there to click.
    app_hooks().layout = [] { econ_answer_modal(); };

    // The world from the seed: the clock and the generator fixed before the quick start draws it.
    rnd_clock_fix(seed);
    crt_srand(seed);
    main_menu_adv_act(quick_gen);
    if (world_kind != wk_generated) {
        std::printf("the generated world did not start\n");
        finish();
        return 1;
    }
    econ_world_t world;
    std::string text;
    const bool ok = world.run(seed, days, text);
    std::fputs(text.c_str(), stdout);
    clear_businesses();
    rnd_clock_reset();
    finish();
    // The settings go now, while the copy they belong to is still there.
    config_close();
    return ok ? 0 : 3;
}
