// The state guard: after every test (and every test suite) it compares what each test must leave as
// it found it, fails the test that left something changed, names what, and puts back what it can,
// so that the tests after it run as they would alone. Linked into every test program, it registers
// itself before GoogleTest's main runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/atomic_file.h"
#include "base/game_cmd.h"
#include "battle/field/btl_move.h"
#include "battle/loop/btl_rule_opts.h"
#include "battle/loop/btl_state.h"
#include "gui/wnd.h"
#include "support/hook_census_gen.h"
#include "support/guard/state_guard.h"
#include "rules/hr.h"

int64_t test_frame_cap()
{
    const char* s = std::getenv("OMBRATH_TEST_FRAME_CAP");
    return s != nullptr ? std::atoll(s) : 20000;
}

namespace {

// Guarded state: one snapshot of everything a test must leave as it found it.
struct guarded_t {
    std::vector<std::pair<std::string, bool>> hooks;  // every hook and seam: name, filled
    game_mode_t mode = gm_main_menu;
    world_kind_t world = wk_fixed;
    bool faults = false;                                // a file fault seam is armed
    std::vector<std::pair<std::string, int32_t>> hrs;  // house rules: key, value
    int32_t precise_lit = 0;
    bool all_hits = false;
    scene_t* scene = nullptr;
    int32_t kind = 0;
    std::vector<const wnd_t*> shown;  // top-level windows shown on the desktop
    size_t cmds = 0;                  // game commands waiting in the queue
    size_t modals = 0;                // modal runs open
    bool battle = false;              // a battle's map or units are set
    size_t srch = 0;                  // cells of the battle's search grid
};

guarded_t take()
{
    guarded_t g;
    for (const hook_member_t& m : hook_census())
        g.hooks.emplace_back(m.name, m.filled);
    g.mode = game_mode;
    g.world = world_kind;
    g.faults = file_faults_armed();
    for (const hr_t& r : hr_tbl)
        if (r.var != nullptr)
            g.hrs.emplace_back(r.key != nullptr ? r.key : "?", *r.var);
    g.precise_lit = show_precise_lit;
    g.all_hits = show_all_hits_in_rng;
    g.scene = current_scene();
    g.kind = scene_kind;
    for (const wnd_t* w : ui_desktop_wnd().children)
        if (w != nullptr && w->shown())
            g.shown.push_back(w);
    g.cmds = game_cmd_queue_size();
    g.modals = ui_modal_stack.size();
    g.battle = btl_st().map != nullptr || !btl_st().units.empty();
    g.srch = bf_srch().cells.size();
    return g;
}

// Differences: one line for each thing that is not as it was; empty when all is.
std::vector<std::string> differences(const guarded_t& was, const guarded_t& now)
{
    std::vector<std::string> out;
    auto say = [&out](const std::string& what, const auto& a, const auto& b) {
        std::ostringstream s;
        s << what << ": was " << a << ", left " << b;
        out.push_back(s.str());
    };
    if (was.hooks.size() == now.hooks.size()) {
        for (size_t i = 0; i < was.hooks.size(); ++i)
            if (was.hooks[i].second != now.hooks[i].second)
                say("hook " + was.hooks[i].first, was.hooks[i].second ? "filled" : "empty",
                    now.hooks[i].second ? "filled" : "empty");
    } else {
        say("hook count", was.hooks.size(), now.hooks.size());
    }
    if (was.mode != now.mode)
        say("game mode", int(was.mode), int(now.mode));
    if (was.world != now.world)
        say("world kind", int(was.world), int(now.world));
    if (was.faults != now.faults)
        say("file fault seam", was.faults ? "armed" : "off", now.faults ? "armed" : "off");
    for (size_t i = 0; i < was.hrs.size() && i < now.hrs.size(); ++i)
        if (was.hrs[i].second != now.hrs[i].second)
            say("house rule " + was.hrs[i].first, was.hrs[i].second, now.hrs[i].second);
    if (was.precise_lit != now.precise_lit)
        say("rule option show_precise_lit", was.precise_lit, now.precise_lit);
    if (was.all_hits != now.all_hits)
        say("rule option show_all_hits_in_rng", was.all_hits, now.all_hits);
    if (was.scene != now.scene || was.kind != now.kind)
        say("current scene (kind)", was.kind, now.kind);
    if (was.shown != now.shown) {
        std::string names;
        for (const wnd_t* w : now.shown)
            if (std::find(was.shown.begin(), was.shown.end(), w) == was.shown.end())
                names += std::string(" ") + typeid(*w).name();
        say("shown top-level windows" + (names.empty() ? std::string() : " (new:" + names + ")"),
            was.shown.size(), now.shown.size());
    }
    if (was.cmds != now.cmds)
        say("game commands queued", was.cmds, now.cmds);
    if (was.modals != now.modals)
        say("modal runs open", was.modals, now.modals);
    if (was.battle != now.battle)
        say("battle state", was.battle ? "set" : "reset", now.battle ? "set" : "reset");
    if (was.srch != now.srch)
        say("battle search grid cells", was.srch, now.srch);
    return out;
}

// Put back: the plain values as they were (the hooks go back with their guard).
void put_back(const guarded_t& was)
{
    game_mode = was.mode;
    world_kind = was.world;
    if (!was.faults && file_faults_armed()) {
        file_fault_stop_at(0);
        file_fault_fail_at(0);
    }
    for (size_t i = 0, k = 0; i < hr_tbl.size(); ++i)
        if (hr_tbl[i].var != nullptr && k < was.hrs.size())
            *hr_tbl[i].var = was.hrs[k++].second;
    show_precise_lit = was.precise_lit;
    show_all_hits_in_rng = was.all_hits;
}


class state_guard_t : public ::testing::EmptyTestEventListener {
public:
    // The order's seed, printed first, so that a failure of a shuffled run can be replayed.
    void OnTestIterationStart(const ::testing::UnitTest& u, int) override
    {
        if (GTEST_FLAG_GET(shuffle)) {
            // A sharded entry runs only its share of the cases: the replay needs the same share.
            const char* total = std::getenv("GTEST_TOTAL_SHARDS");
            const char* index = std::getenv("GTEST_SHARD_INDEX");
            std::string share;
            if (total != nullptr && index != nullptr)
                share = std::string("GTEST_TOTAL_SHARDS=") + total + " GTEST_SHARD_INDEX=" + index + " and ";
            std::printf("Shuffled with seed %d; the same order again: %s--gtest_shuffle --gtest_random_seed=%d\n",
                        u.random_seed(), share.c_str(), u.random_seed());
        }
        std::fflush(stdout);
    }
    void OnTestSuiteStart(const ::testing::TestSuite&) override { suite_ = open(); }
    void OnTestSuiteEnd(const ::testing::TestSuite& s) override { close(suite_, std::string("test suite ") + s.name()); }
    void OnTestStart(const ::testing::TestInfo&) override
    {
        test_ = open();
        frame_cap_set(test_frame_cap());
    }
    void OnTestEnd(const ::testing::TestInfo& t) override
    {
        const std::string who = std::string("test ") + t.test_suite_name() + "." + t.name();
        if (frame_cap_hit()) {
            ADD_FAILURE() << who << " ran " << test_frame_cap() << " frames: a wait that nothing ended (a window that "
                          << "never showed, a journey or a click that never landed) was ended as if the window closed";
            ui_quit = false;
        }
        // OMBRATH_TEST_FRAMES=<file>: each case's frame count appended there, to see what the cap leaves.
        if (const char* path = std::getenv("OMBRATH_TEST_FRAMES"))
            if (FILE* f = std::fopen(path, "a")) {
                std::fprintf(f, "%lld %s\n", static_cast<long long>(frame_cap_count()), who.c_str());
                std::fclose(f);
            }
        frame_cap_set(0);
        close(test_, who);
    }

private:
    struct held_t {
        guarded_t was;
        size_t was_anis = 0;  // animations alive when it opened
        std::unique_ptr<hook_state_guard_t> hooks;
    };

    static std::optional<held_t> open()
    {
        held_t h;
        h.was = take();
        h.was_anis = ani_mgr().count();
        h.hooks = std::make_unique<hook_state_guard_t>();
        return h;
    }

    // Close: compares, fails the test (or the suite) that left a change, and puts the state back.
    static void close(std::optional<held_t>& h, const std::string& who)
    {
        if (!h)
            return;
        std::vector<std::string> diff = differences(h->was, take());
        // Commands left in an empty queue are named and dropped: the next case must not run them.
        if (h->was.cmds == 0 && !game_cmd_queue_empty()) {
            std::ostringstream codes;
            while (std::optional<game_cmd_t> c = game_cmd_take(false))
                codes << " 0x" << std::hex << c->code;
            diff.push_back("the commands left:" + codes.str());
        }
        // A notice or effect a case's actions started is their result, not a leak: it is dropped
        // unfailed, so that no later case draws it or waits for it to end.
        if (h->was_anis == 0)
            ani_mgr().clear();
        // Hooks a case's binds left filled fail it like the rest. OMBRATH_GUARD_HOOKS=off only names
        // them (with OMBRATH_GUARD_VERBOSE=1) and puts them back, to list them all in one run.
        std::string hooks;
        const char* lax = std::getenv("OMBRATH_GUARD_HOOKS");
        if (lax != nullptr && std::string(lax) == "off") {
            for (auto it = diff.begin(); it != diff.end();) {
                if (it->rfind("hook ", 0) == 0) {
                    hooks += "\n  " + *it;
                    it = diff.erase(it);
                } else {
                    ++it;
                }
            }
        }
        if (!hooks.empty() && std::getenv("OMBRATH_GUARD_VERBOSE") != nullptr)
            std::printf("%s left hooks filled (put back):%s\n", who.c_str(), hooks.c_str());
        if (!diff.empty()) {
            std::string text = who + " left state changed:";
            for (const std::string& d : diff)
                text += "\n  " + d;
            ADD_FAILURE() << text;
        }
        put_back(h->was);
        h.reset();  // the hook guard puts every hook back
    }

    std::optional<held_t> suite_;
    std::optional<held_t> test_;
};

// Registers the guard with the test program's listeners before its main runs (the listeners
// take ownership).
const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new state_guard_t);
    return true;
}();

}  // namespace
