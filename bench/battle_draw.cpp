// Battle drawing: a battle scene frame whose 12 units carry every status sign (hit-point bars with
// temporary points and a running loss, condition columns, auras, weapon, class and player marks),
// and an action card built for a unit.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/draw.h"
#include "battle/btl_state.h"
#include "battle_ui/battle_ui_bind.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_scene.h"
#include "btl_map_fill.h"
#include "bundled_bench.h"
#include "draw_env.h"
#include "rules/pwr.h"
#include "sheets/pwr_text.h"
#include "units/u_conds.h"
#include "units/u_opts.h"
#include "units/u_stat_q.h"
#include "units/unit.h"

namespace {

void BM_btl_frame_all_signs(benchmark::State& state)
{
    env();
    const int32_t ts = btl_ts, sprt = sprt_flags;
    const bool ani = hp_bar_ani;
    const btl_scene_hooks_t hooks = btl_scene_hooks();
    battle_ui_bind();
    btl_ts = 96;
    sprt_flags = 0x7FC;  // class, weapons, thrown, automatic battle, level-up, skill points, load, conditions, bar
    hp_bar_ani = true;
    {
        _btl_scene_t* s = btl_scene_get(nullptr);
        auto m = bench_btl_map();
        btl_st_reset();
        btl_st().map = m.get();
        s->map = std::move(m);
        s->vp->set_view_size({1280, 800});
        s->fit_view();
        btl_vp_center(*s->vp, {20, 20});
        s->built = 1;
        std::vector<std::unique_ptr<unit_t>> units;
        for (int32_t i = 0; i < 12; ++i) {
            units.push_back(std::make_unique<unit_t>());
            unit_t& u = *units.back();
            u.btl.side = i < 6 ? 0 : 1;
            u.pos = {16 + (i % 6) * 2, 17 + (i / 6) * 5};
            u.hp = 14;
            u.tmp_hp = 3;
            u.drv[drv_max_hp] = 30;
            u.flags |= 0x400;  // automatic battle
            u.skl_pts = 2;
            u.eqpts.load_cat = 3;
            u.pwrs.owner = &u;
            u.pwrs.add(271 + i % 6, false);  // an aura
            for (int32_t c : {4, 9, 12, 20})
                u.conds.conds[c].id = c;
            u.btl.effs = {{271, 0, 0, nullptr}};
            btl_st().units.push_back(&u);
        }
        btl_st().cur_u = units.front().get();
        for (auto _ : state) {
            // One unit is always losing hit points, so the bar's animation runs every frame.
            units[1]->hp_anim = -8;
            units[1]->hp_anim_t = 0;
            clear_screen(0xFF000000);
            s->draw();
        }
        btl_st_reset();
        delete_scenes();
        btl_scene_drop();
    }
    btl_scene_hooks() = hooks;
    btl_ts = ts;
    sprt_flags = sprt;
    hp_bar_ani = ani;
}
BENCHMARK(BM_btl_frame_all_signs)->Unit(benchmark::kMillisecond);

// A bundled spell's full card for a level-9 caster: attack line, conditions, area duration, uses.
void BM_act_card_for_unit(benchmark::State& state)
{
    bundled_bench_data_t data;
    pwr_text_bind();
    unit_t u;
    u.cls = 3;
    u.lv = 9;
    const Pwr& p = pwr_by_id(709);
    for (auto _ : state) {
        act_card_unit = &u;
        benchmark::DoNotOptimize(p.act_text(0));
    }
    act_card_unit = nullptr;
}
BENCHMARK(BM_act_card_for_unit)->Unit(benchmark::kMicrosecond);

}  // namespace
