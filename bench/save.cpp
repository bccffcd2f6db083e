// The save tree on 200 games of 10 slots each (listing every slot, resolving references), and
// reading and writing every settings key; an adventure slot saved and loaded in the fixed world, and
// a 640 x 400 generated world's first save (its static world files) and later ones.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/startup.h"
#include "base/lang.h"
#include "bench_dir.h"
#include "game_startup.h"
#include "menus/adv_start.h"
#include "menus/main_menu.h"
#include "menus/save_load.h"
#include "units/save/u_adv_cfg.h"
#include "world/wld_gen.h"
#include "world/wmap.h"
#include "menus/cfg_keys.h"
#include "menus/save_tree.h"
#include "base/lua_sc.h"
#include "gui/lv.h"
#include "items/arena/arn_state.h"
#include "items/items_bind.h"
#include "items/itm.h"
#include "menus/arn_save.h"
#include "menus/load_dlg.h"
#include "menus/roster_files.h"
#include "rules/pwr.h"
#include "rules/rconst.h"
#include "rules/session.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"
#include "units/u_old_img.h"

namespace {

// Save tree fixture: 200 fixed-world games, each with "auto_save" and slots 1001..1009.
bench_dir_t& save_tree_dir()
{
    static bench_dir_t dir({});
    static bool made = false;
    if (!made) {
        std::filesystem::path root(path_native(exe_dir()));
        for (int g = 1; g <= 200; ++g) {
            std::filesystem::path game = root / ("saves/profile_1/adventure_" + std::to_string(g));
            std::filesystem::create_directories(game / "auto_save");
            for (int s = 1001; s <= 1009; ++s)
                std::filesystem::create_directories(game / ("save_" + std::to_string(s)));
        }
        made = true;
    }
    return dir;
}

void BM_all_slot_refs(benchmark::State& state)
{
    save_tree_dir();
    for (auto _ : state)
        benchmark::DoNotOptimize(all_slot_refs());
}
BENCHMARK(BM_all_slot_refs)->Unit(benchmark::kMillisecond);

void BM_resolve_save_ref(benchmark::State& state)
{
    save_tree_dir();
    for (auto _ : state) {
        // A new game walks past all 200 games; a deleted slot falls back to slot 1.
        save_ref_t fresh{save_game_new, 1}, gone{150, 1500};
        benchmark::DoNotOptimize(resolve_save_ref(fresh));
        benchmark::DoNotOptimize(resolve_save_ref(gone));
    }
}
BENCHMARK(BM_resolve_save_ref)->Unit(benchmark::kMicrosecond);

void BM_settings_read_write(benchmark::State& state)
{
    save_tree_dir();
    for (auto _ : state) {
        read_main_config();
        write_main_config();
    }
}
BENCHMARK(BM_settings_read_write)->Unit(benchmark::kMicrosecond);

// Arena run fixture: the item rules, a run of six named members and a full bag of 200 stacks.
bench_dir_t& arena_dir()
{
    static bench_dir_t dir({"text", "data"});
    static bool made = false;
    if (!made) {
        lua_open_all();
        items_bind();
        load_rule_tables();
        pwrs_init();
        load_itms();
        unit_hooks().recalc_stand_in = [](unit_t&) {};
        game_mode = gm_arena;
        plyr_pty().clear();
        for (int i = 0; i < 6; ++i) {
            auto u = std::make_unique<unit_t>();
            u->name = str_fmt(u"Member %d", i);
            u->lv = 5;
            plyr_pty().add_owned(std::move(u));
        }
        const int32_t ids[] = {7051, 7150, 7121, 7062, 7081, 7101, 7111, 7131, 7142, 7152, 166, 8110, 8140};
        for (int i = 0; i < pty_bag_slots; ++i)
            plyr_pty().bag[static_cast<size_t>(i)].set(ids[i % 13], 1 + i % 7);
        plyr_pty().name = Str(u"Bench Band");
        reset_arena_state();
        cur_game_id = next_arena_id();
        made = true;
    }
    return dir;
}

void BM_save_load_arena(benchmark::State& state)
{
    arena_dir();
    const int32_t id = cur_game_id;
    for (auto _ : state) {
        save_arena();
        load_arena(id);
    }
}
BENCHMARK(BM_save_load_arena)->Unit(benchmark::kMillisecond);

// An arena run of the oldest form: "my.pty", six text character files with their binary
// blocks (powers renumbered through the bundled table), converted each round; the backup is
// taken once per round as the real load takes it.
void BM_load_old_arena_run(benchmark::State& state)
{
    arena_dir();
    const int32_t id = next_arena_id();
    const Str dir = arena_run_dir(id);
    const std::filesystem::path root(path_native(dir));
    std::filesystem::create_directories(root);
    const auto put = [&](const std::string& name, const std::vector<uint8_t>& b) {
        std::ofstream(root / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                           static_cast<std::streamsize>(b.size()));
    };
    put("my.pty", party_image("", false, u"Old Band", 500.0).b);
    for (int i = 0; i < 6; ++i) {
        old_unit_t o;
        o.pwrs = {1, 2, 3, 5, 21, 22, 101, 102, 103};
        char name[16];
        std::snprintf(name, sizeof name, "%08d", i);
        put(std::string(name) + ".u", unit_image(o).b);
        const std::string text = "ver=1\r\nname=Old " + std::to_string(i) + "\r\nrace=1\r\nclss=1\r\nlv=3\r\n";
        put(std::string(name) + ".pc", std::vector<uint8_t>(text.begin(), text.end()));
    }
    for (auto _ : state) {
        save_ver = 1;
        plyr_pty().clear();
        load_arena_party(dir);
    }
    save_ver = save_ver_current;
}
BENCHMARK(BM_load_old_arena_run)->Unit(benchmark::kMillisecond);

void BM_arena_list_runs(benchmark::State& state)
{
    arena_dir();
    // Fifty runs: copies of the saved one.
    const int32_t id = cur_game_id;
    save_arena();
    while (arena_run_ids().size() < 50)
        arena_copy_to_new(arena_run_path(id));
    for (auto _ : state)
        benchmark::DoNotOptimize(arena_list_runs());
}
BENCHMARK(BM_arena_list_runs)->Unit(benchmark::kMillisecond);

// An adventure of the real start-up in a program folder of its own: the main menu's quick start of
// a world kind (12 fixed, 22 generated), then body inside a frame of the running game. These run
// last: the folder replaces the other benchmarks' one.
void in_adventure(intptr_t quick_start, const std::function<void()>& body)
{
    bench_dir_t dir({"text", "wlds", "gfx", "fonts", "sfx"});
    bind_toolkit();
    bind_game_startup();
    wld_gen_pause_off = true;
    int step = 0;
    bool busy = false;
    // Frames drawn inside a step (the world's making, notices) come back here and wait.
    app_hooks().layout = [&] {
        if (busy)
            return;
        busy = true;
        if (++step == 2) {
            main_menu_adv_act(quick_start);
        } else if (step == 3) {
            body();
            app_request_quit();
        }
        busy = false;
    };
    SDL_main(0, nullptr);
    app_hooks().layout = nullptr;
    script_context().close();
    run_loop_reset();
    lang_reset();
    itm_db_clear();
}

void BM_adv_save_fixed(benchmark::State& state)
{
    in_adventure(12, [&] {
        for (auto _ : state)
            save_game(1);
    });
}
BENCHMARK(BM_adv_save_fixed)->Unit(benchmark::kMillisecond);

void BM_adv_load_fixed(benchmark::State& state)
{
    in_adventure(12, [&] {
        save_game(1);
        for (auto _ : state)
            load_game(cur_game_id, 1);
        // The scene's views still hold the members read before: the start road enters the loaded
        // game before a frame is drawn.
        start_adventure(cur_game_id, 1, 0);
    });
}
BENCHMARK(BM_adv_load_fixed)->Unit(benchmark::kMillisecond);

// A 640 x 400 generated world: the first save writes its static files too (the generator's mark
// set again before each), the later ones only what changes.
void BM_adv_save_gen640(benchmark::State& state)
{
    const bool first = state.range(0) != 0;
    in_adventure(22, [&] {
        wld_sz_tp = 7;
        wld_new_generated(adv_cfg.wld_seed);
        save_game(1);
        state.counters["cells"] = double(wld_map().width()) * wld_map().height();
        for (auto _ : state) {
            if (first)
                wld_map().dirty = 1;
            save_game(1);
        }
    });
}
BENCHMARK(BM_adv_save_gen640)->Arg(1)->Arg(0)->ArgName("first")->Unit(benchmark::kMillisecond);

// The load dialog's list over 50 and 500 slots of one fixed-world game: every slot's header, party
// and settings read and its entry made. The slots are copies of one save. The members read for a
// fill used to stay kept across fills, so each fill cost more than the one before and the run never
// settled on an iteration count; "members" shows what a fill keeps.
void BM_load_dlg_slots(benchmark::State& state)
{
    const int64_t slots = state.range(0);
    in_adventure(12, [&] {
        save_game(1);
        const std::filesystem::path from(path_native(save_slot_dir(cur_game_id, 1)));
        for (int64_t i = 1; i <= slots; ++i)
            std::filesystem::copy(from, path_native(save_slot_dir(cur_game_id, int32_t(1000 + i))),
                                  std::filesystem::copy_options::recursive);
        load_dlg_t* d = load_dlg(0);
        for (auto _ : state)
            d->refill();
        state.counters["rows"] = double(d->list ? d->list->count() : 0);
        state.counters["members"] = double(load_dlg_units().size());
        load_dlg_units().clear();
    });
}
BENCHMARK(BM_load_dlg_slots)->Arg(50)->Arg(500)->ArgName("slots")->Unit(benchmark::kMillisecond);

}  // namespace
