// Battle screen drawing costs: the action bar's refresh of a full page of 20 buttons for a built
// character (groups, actions, a switch, a cool-down and counted uses), and the bar drawn.
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/btl_state.h"
#include "battle_ui/act_bar.h"
#include "bundled_bench.h"
#include "gui_stage.h"
#include "rules/act_grp.h"
#include "units/unit.h"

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

}  // namespace
