// Battle screen drawing costs: the action bar's refresh of a full page of 20 buttons for a built
// character (groups, actions, a switch, a cool-down and counted uses), and the bar drawn; a battle
// scene frame whose 12 units carry every status sign (hit-point bars with temporary points and a
// running loss, condition columns, auras, weapon, class and player marks), and an action card
// built for a unit.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/loop/btl_state.h"
#include "battle_ui/act_bar.h"
#include "battle_ui/battle_ui_bind.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_scene.h"
#include "btl_scene_stage.h"
#include "bundled_bench.h"
#include "gui_stage.h"
#include "rules/act_grp.h"
#include "rules/pwr.h"
#include "sheets/pwr_text.h"
#include "units/combat/u_conds.h"
#include "units/record/u_opts.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace {

// The toolkit stage first; the bundled rules then hold the program folder the pictures load from.
class bar_stage_t : public gui_bench_stage_t {
public:
    bar_stage_t() { load_act_grps(); }
    ~bar_stage_t() override { act_grps_reset(); }

private:
    bundled_bench_data_t data_{{"text", "gfx", "fonts"}};
};

// A built character's bar: groups, the basic orders, a switch on, a cool-down and counted uses.
struct bar_case_t {
    std::unique_ptr<unit_t> u = unit_t::from_bld(1, 0, 0, Str(u"Bram"), Str(), Str());
    act_bar_t* bar = nullptr;
    bar_case_t()
    {
        u->pwrs.add(811, false);
        u->pwrs.add(800, false);
        u->pwrs.add(343, false);
        u->pwrs.add_uses(343, 2);
        u->pwrs.toggle(811);
        u->btl.cd_act_left = 3;
        const act_ent_t ents[] = {{2, 0}, {800, 0}, {811, 0}, {343, 0}, {-4, 10}, {5, 0}, {10, 0}, {4, 0},
                                  {-4, 25}, {-4, 80}, {3, 0}, {6, 0}, {423, 0}, {424, 0}, {-4, 20}, {-4, 30},
                                  {2, 0}, {800, 0}, {10, 0}, {-4, 75}};
        for (size_t i = 0; i < std::size(ents); ++i)
            u->act_bar.ents[i] = ents[i];
        bar = new_act_bar(&ui_desktop_wnd(), 0);
        bar->set_slots(20);
        bar->set_unit(u.get());
    }
    ~bar_case_t() { ui_destroy_wnd(bar); }
};

void BM_act_bar_refresh(benchmark::State& state)
{
    bar_stage_t stage;
    bar_case_t c;
    for (auto _ : state)
        c.bar->refresh_bar();
}
BENCHMARK(BM_act_bar_refresh)->Unit(benchmark::kMicrosecond);

void BM_act_bar_draw(benchmark::State& state)
{
    bar_stage_t stage;
    bar_case_t c;
    for (auto _ : state) {
        clear_screen(0xFF000000);
        wnd_tree().draw_tree(c.bar);
    }
}
BENCHMARK(BM_act_bar_draw)->Unit(benchmark::kMicrosecond);

void BM_btl_frame_all_signs(benchmark::State& state)
{
    gui_bench_stage_t stage;
    const int32_t ts = btl_ts, sprt = sprt_flags;
    const bool ani = hp_bar_ani;
    const btl_scene_hooks_t hooks = btl_scene_hooks();
    battle_ui_bind();
    btl_ts = 96;
    sprt_flags = 0x7FC;  // class, weapons, thrown, automatic battle, level-up, skill points, load, conditions, bar
    hp_bar_ani = true;
    {
        _btl_scene_t* s = bench_btl_scene();
        const std::vector<std::unique_ptr<unit_t>> units = bench_btl_units(14);
        for (int32_t i = 0; i < 12; ++i) {
            unit_t& u = *units[size_t(i)];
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
