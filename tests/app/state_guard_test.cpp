// The test machinery seen from outside, in a child run of this program: the state guard fails a
// case that leaks any one kind of state it watches and names that kind; a child started from one
// shard of a sharded run still runs its case.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/atomic_file.h"
#include "base/game_cmd.h"
#include "battle/field/btl_move.h"
#include "battle/loop/btl_rule_opts.h"
#include "battle/loop/btl_state.h"
#include "gui/wnd.h"
#include "gui/wnd_frame.h"
#include "rules/hr.h"
#include "support/self_run.h"
#include "support/temp_program_dir.h"
#include "support/test_env.h"

namespace state_guard_test {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p)
{
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The leaking cases: each leaves one kind of watched state changed. Disabled, so that only the
// child run of the test below runs them.
TEST(StateGuardLeak, DISABLED_Hook) { app_hooks().layout = [] {}; }
TEST(StateGuardLeak, DISABLED_GameMode) { game_mode = game_mode == gm_arena ? gm_adv : gm_arena; }
TEST(StateGuardLeak, DISABLED_WorldKind) { world_kind = world_kind == wk_fixed ? wk_generated : wk_fixed; }
TEST(StateGuardLeak, DISABLED_FileFaultSeam) { file_fault_fail_at(3); }
TEST(StateGuardLeak, DISABLED_HouseRule)
{
    for (const hr_t& r : hr_tbl)
        if (r.var != nullptr) {
            *r.var = *r.var == 0 ? 1 : 0;
            return;
        }
}
TEST(StateGuardLeak, DISABLED_PreciseLight) { show_precise_lit = show_precise_lit == 0 ? 1 : 0; }
TEST(StateGuardLeak, DISABLED_AllHitsInRange) { show_all_hits_in_rng = !show_all_hits_in_rng; }
TEST(StateGuardLeak, DISABLED_Scene) { activate_scene(std::make_unique<scene_t>()); }
TEST(StateGuardLeak, DISABLED_ShownWindow)
{
    wnd_tree_install();
    auto w = std::make_unique<wnd_t>();
    rect_t r{10, 10, 40, 20};
    ui_setup_wnd(w.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    ui_create_reg(std::move(w));
}
TEST(StateGuardLeak, DISABLED_GameCommand) { game_cmd_post(0xB00F); }
TEST(StateGuardLeak, DISABLED_ModalRun) { ui_modal_stack.push_back(&ui_desktop_wnd()); }
TEST(StateGuardLeak, DISABLED_BattleState) { btl_st().units.push_back(nullptr); }
TEST(StateGuardLeak, DISABLED_SearchGrid) { bf_srch().cells.resize(4); }
TEST(StateGuardLeak, DISABLED_EndlessWait)
{
    test_env::use_headless_sdl();
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    for (int i = 0; i < 1000000 && pump_frame_events(false); ++i) {
    }
    SDL_Quit();
}
TEST(StateGuardLeak, DISABLED_LeavesAllAsFound)
{
    const game_mode_t kept = game_mode;
    game_mode = gm_arena;
    game_mode = kept;
}

// Each leaking case fails and its report names the kind it leaked; the case that leaks nothing
// passes.
TEST(StateGuard, NamesTheKindEachLeakingCaseLeft)
{
    temp_program_dir_t dir;
    const fs::path log = dir.path() / "child.log";
    const int code = self_run("StateGuardLeak.*", {"OMBRATH_TEST_FRAME_CAP=50"}, log,
                              {"--gtest_also_run_disabled_tests"});
    const std::string out = read_file(log);
    EXPECT_NE(code, 0) << "the leaking cases fail";
    const struct {
        const char* name;
        std::vector<const char*> said;  // what the case's report says, in order
    } rows[] = {
        {"Hook", {"left state changed:\n  hook app_hooks", "was empty, left filled"}},
        {"GameMode", {"left state changed:\n  game mode: was "}},
        {"WorldKind", {"left state changed:\n  world kind: was "}},
        {"FileFaultSeam", {"left state changed:\n  file fault seam: was off, left armed"}},
        {"HouseRule", {"left state changed:\n  house rule "}},
        {"PreciseLight", {"left state changed:\n  rule option show_precise_lit: was "}},
        {"AllHitsInRange", {"left state changed:\n  rule option show_all_hits_in_rng: was "}},
        {"Scene", {"left state changed:\n  current scene (kind): was "}},
        {"ShownWindow", {"left state changed:\n  shown top-level windows (new: ", "was 0, left 1"}},
        {"GameCommand", {"left state changed:\n  game commands queued: was 0, left 1", "the commands left: 0xb00f"}},
        {"ModalRun", {"left state changed:\n  modal runs open: was 0, left 1"}},
        {"BattleState", {"left state changed:\n  battle state: was reset, left set"}},
        {"SearchGrid", {"left state changed:\n  battle search grid cells: was 0, left 4"}},
        {"EndlessWait", {"ran 50 frames: a wait that nothing ended"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string test = std::string("StateGuardLeak.DISABLED_") + r.name;
        const size_t from = out.find("[ RUN      ] " + test + "\n");
        ASSERT_NE(from, std::string::npos) << out;
        const size_t to = out.find("[  FAILED  ] " + test + " (", from);
        ASSERT_NE(to, std::string::npos) << "the case failed\n" << out.substr(from, 600);
        const std::string report = out.substr(from, to - from);
        size_t at = 0;
        for (const char* s : r.said) {
            at = report.find(s, at);
            EXPECT_NE(at, std::string::npos) << "says \"" << s << "\"\n" << report;
            if (at == std::string::npos)
                break;
        }
    }
    EXPECT_NE(out.find("[       OK ] StateGuardLeak.DISABLED_LeavesAllAsFound ("), std::string::npos) << out;
}

// A child run started from one shard of a sharded run still runs its case: the case below is the
// only one of its filter, so it falls to the first shard, and this run claims the last.
TEST(SelfRun, AChildOfAShardedRunRunsItsCase)
{
    temp_program_dir_t dir;
    const fs::path mark = dir.path() / "mark.txt", log = dir.path() / "child.log";
    struct env_t {
        const char* name;
        std::optional<std::string> was;
    } env[] = {{"GTEST_TOTAL_SHARDS", {}}, {"GTEST_SHARD_INDEX", {}}};
    for (env_t& e : env)
        if (const char* v = std::getenv(e.name))
            e.was = v;
    setenv("GTEST_TOTAL_SHARDS", "3", 1);
    setenv("GTEST_SHARD_INDEX", "2", 1);
    const int code = self_run("SelfRun.ChildMarksItsRun", {"OMBRATH_CHILD_MARK=" + mark.string()}, log);
    for (const env_t& e : env)
        if (e.was)
            setenv(e.name, e.was->c_str(), 1);
        else
            unsetenv(e.name);
    EXPECT_EQ(code, 0) << read_file(log);
    EXPECT_TRUE(fs::exists(mark)) << "the child ran no case:\n" << read_file(log);
}

// The child of the test above: marks that it ran. Run by itself it has nothing to mark.
TEST(SelfRun, ChildMarksItsRun)
{
    if (const char* p = std::getenv("OMBRATH_CHILD_MARK"))
        std::ofstream(p) << "ran\n";
}

}  // namespace state_guard_test
