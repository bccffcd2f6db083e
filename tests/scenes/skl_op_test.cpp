// Skill attempts on the bundled rules with scripted tries: each outcome path of a trap, a search
// and a lock, the refusals in their order, the hidden roll, the rush, the seed modifier, the loot
// and the bag's locked chest. The modal run and the rush's question are answered by the tests;
// the party's main roll is scripted.
#include "scenes/skl_op.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "base/str_test_util.h"
#include "gui/btn.h"
#include "gui/log.h"
#include "gui/mmo.h"
#include "gui/tooltip.h"
#include "items/chest.h"
#include "app/ani.h"
#include "items/itm.h"
#include "items/itm_db.h"
#include "items/itm2.h"
#include "rules/skl.h"
#include "scenes/misc_enc.h"
#include "scenes/scenes_bind.h"
#include "sheets/pcs_sel_dlg.h"
#include "sheets/tip_resolve.h"
#include "sheets/u_bar.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty_rolls.h"
#include "units/party/u_pty_skl.h"
#include "units/party/u_pty.h"
#include "units/progress/u_skls.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "units/ui/u_itm_grids.h"
#include "world/adv_state.h"

namespace skl_op_test {

// Trap and chest templates of the tests: search base, disarm base, reset kind, rush kind, lock.
constexpr int32_t trap_plain = 8901;   // easy to find and to disarm; spent when it goes off
constexpr int32_t trap_hidden = 8902;  // never found by searching; spent when it goes off
constexpr int32_t trap_reset = 8903;   // never found; resets itself, so it never ends the attempt
constexpr int32_t trap_all = 8904;     // rushing it exposes everyone
constexpr int32_t chest_easy = 8905;   // a bag with an easy lock
constexpr int32_t chest_hard = 8906;   // a lock nobody can pick

std::function<int32_t(skl_op_dlg_t&)> script;  // the modal run of the current test
std::vector<bool> rolls;                        // the party's main rolls, in order
size_t rolls_used = 0;
std::vector<int> expose_asks;                   // 1 for "everyone", 0 for a pick, per rush
bool expose_yes = true;                         // the answer to a rush
std::vector<std::string> notices;               // notices, as the log got them

int32_t run_script(skl_op_dlg_t& d) { return script ? script(d) : modal_cancel; }

bool answer_expose(bool all, std::vector<unit_t*>& out)
{
    expose_asks.push_back(all ? 1 : 0);
    if (!expose_yes)
        return false;
    out = all ? plyr_pty().alive() : std::vector<unit_t*>{plyr_pty().members.front()};
    return true;
}

class SklOpTest : public ScriptShowKit {
protected:
    void SetUp() override
    {
        kit_size = screen;
        ScriptShowKit::SetUp();
        bundled_sheet_rules_load();
        u_pty_bind();
        load_misc_encs();
        scenes_bind();
        skl_op_modal_hook() = &run_script;
        game_expose_ = skl_op_expose_hook();
        skl_op_expose_hook() = &answer_expose;
        script = nullptr;
        rolls.clear();
        rolls_used = 0;
        expose_asks.clear();
        expose_yes = true;
        notices.clear();
        pty_roll_hooks().skl_roll_main = [](const Str&, const Str&, int32_t, int32_t, Str&, int32_t& margin) {
            const bool ok = rolls_used < rolls.size() && rolls[rolls_used];
            ++rolls_used;
            margin = ok ? 0 : -1;
            return ok;
        };
        msg_log_hook() = [](const Str& line) { notices.push_back(u8(line)); };
        put_trap(trap_plain, 1, 1, 0, 0);
        put_trap(trap_hidden, 99, 1, 0, 0);
        put_trap(trap_reset, 99, 1, 2, 0);
        put_trap(trap_all, 99, 1, 0, 2);
        put_chest(chest_easy, 10);
        put_chest(chest_hard, 200);
        retrap_keep_ = retrap_seed_mod;
        crt_srand(7);
    }
    void TearDown() override
    {
        script = nullptr;
        retrap_seed_mod = retrap_keep_;
        plyr_pty().clear();
        misc_encs_clear();
        bundled_item_rules_reset();
        ScriptShowKit::TearDown();
    }
    static void put_trap(int32_t id, int32_t srch, int32_t dis, int32_t rst, int32_t rush)
    {
        itm_t& t = itm_db().by_id[id];
        t.t = 32;
        t.k = Str(u"t_test");
        t.n = Str(u"Test Trap");
        t.srch_dc = srch;
        t.dis_dc = dis;
        t.rst = rst;
        t.rush = rush;
        t.lv = 1;
    }
    static void put_chest(int32_t id, int32_t lock)
    {
        itm_t& t = itm_db().by_id[id];
        t.t = itm_type_bag;
        t.k = Str(u"t_chest");
        t.n = Str(u"Test Chest");
        t.lock_dc = lock;
    }
    // A member with hit points to spare and five ranks in each skill of the attempts.
    static unit_t* member(const char16_t* name, std::vector<int32_t> skls = {54, 58, 60})
    {
        auto u = std::make_unique<unit_t>();
        u->cls = 1;
        u->race = 1;
        u->lv = 1;
        u->hp = 100000;
        u->name = Str(name);
        for (int32_t s : skls)
            u->skls[s] = skl_ent_t{s, 5};
        unit_t* p = u.get();
        plyr_pty().add_owned(std::move(u));
        return p;
    }
    // Puts n items of a template into the next free bag slot.
    static itm2_t& bag_add(int32_t id, int32_t n)
    {
        for (itm2_t& s : plyr_pty().bag)
            if (s.id == 0) {
                s.set(id, n);
                return s;
            }
        return plyr_pty().bag[0];
    }
    static bool noticed(const char16_t* key)
    {
        // The part of the text before its first argument.
        std::string want = u8(get_text(key).n);
        want = want.substr(0, want.find('%'));
        for (const std::string& n : notices)
            if (n.find(want) != std::string::npos)
                return true;
        return false;
    }
    static int64_t xp_of(const unit_t* u) { return u->xp; }

    hook_state_guard_t hooks;
    sz_t screen{1350, 848};  // the screen size (a show test sets another before SetUp)
    skl_op_expose_fn game_expose_ = nullptr;  // the game's own question (the member picker)

private:
    int32_t retrap_keep_ = 0;
};

TEST_F(SklOpTest, TrapFoundThenDisarmedWithFullExperience)
{
    const unit_t* a = member(u"Arvel");
    bag_add(itm_tool_kit, 1);
    itm2_t trap(trap_plain, 1);
    rolls = {true};
    std::vector<int32_t> ops;
    script = [&](skl_op_dlg_t& d) {
        ops.push_back(d.op);
        EXPECT_TRUE(d.try_once());  // the hidden search reaches DC 1
        ops.push_back(d.op);
        EXPECT_EQ(d.outcome, skl_found);
        EXPECT_EQ(d.state, skl_st_ready) << "a found trap starts its disarm afresh";
        EXPECT_TRUE(d.try_once());
        return d.outcome & skl_success ? modal_ok : modal_cancel;
    };
    const int64_t xp0 = xp_of(a);
    const int32_t out = skl_op_run({10, 0, 0, 1, 1, 100, 0, &trap});
    EXPECT_EQ(ops, (std::vector<int32_t>{1020, 1030}));
    EXPECT_EQ(out, skl_found | skl_disarmed | skl_trap_done | skl_success | skl_closed_ok);
    EXPECT_GT(xp_of(a), xp0) << "the disarm's experience";
    EXPECT_FALSE(skl_op_wiped());
}

TEST_F(SklOpTest, FailedSearchThatDoesNotSetTheTrapOffStillLetsThePartyDisarm)
{
    member(u"Arvel");
    bag_add(itm_tool_kit, 1);
    itm2_t trap(trap_reset, 1);
    rolls = {false};
    script = [&](skl_op_dlg_t& d) {
        EXPECT_TRUE(d.try_once());
        EXPECT_EQ(d.op, 1030);
        EXPECT_EQ(d.outcome, skl_found);
        EXPECT_TRUE(d.try_once());  // a failed disarm of a trap that resets itself
        EXPECT_NE(d.state, skl_st_over);
        return modal_cancel;
    };
    EXPECT_EQ(skl_op_run({10, 0, 0, 1, 1, 100, 0, &trap}), skl_found) << "closed without success or OK";
}

TEST_F(SklOpTest, SetOffTrapEndsTheAttemptWithHalfTheExperience)
{
    // The same party earns the full share by disarming, then half of it when the trap goes off.
    const unit_t* a = member(u"Arvel");
    bag_add(itm_tool_kit, 1);
    itm2_t plain(trap_plain, 1), hidden(trap_hidden, 1);
    rolls = {true};
    script = [](skl_op_dlg_t& d) {
        d.try_once();
        d.try_once();
        return modal_ok;
    };
    int64_t xp0 = xp_of(a);
    skl_op_run({10, 0, 0, 1, 1, 100, 0, &plain});
    const int64_t full = xp_of(a) - xp0;
    Str caption;
    script = [&](skl_op_dlg_t& d) {
        EXPECT_TRUE(d.try_once());
        EXPECT_EQ(d.state, skl_st_over);
        EXPECT_FALSE(d.try_once()) << "nothing more to try";
        caption = d.title_text;
        return modal_ok;
    };
    xp0 = xp_of(a);
    const int32_t out = skl_op_run({10, 0, 0, 1, 1, 100, 0, &hidden});
    EXPECT_EQ(out, skl_found | skl_trap_off | skl_trap_done | skl_failure | skl_closed_ok)
        << "encounter 10 fails once the trap went off";
    EXPECT_EQ(u8(caption), u8(get_text(u"s_trap_tgred").n));
    ASSERT_GT(full, 1);
    EXPECT_NEAR(double(xp_of(a) - xp0), double(full) / 2, 1.0);
}

TEST_F(SklOpTest, EveryTryAtALockUsesALockpickThenTheNextIsRefused)
{
    member(u"Arvel");
    bag_add(itm_tool_kit, 1);
    bag_add(itm_lockpick, 2);
    itm2_t chest(chest_easy, 1);
    chest.flags |= itm_f_locked;
    retrap_seed_mod = 5;
    rolls = {false, false};
    script = [&](skl_op_dlg_t& d) {
        EXPECT_TRUE(d.try_once());
        EXPECT_TRUE(d.try_once());
        EXPECT_EQ(pty_count_id(itm_lockpick, pcnt_bag), 0);
        EXPECT_FALSE(d.try_once());
        EXPECT_EQ(d.tries, 2);
        return modal_cancel;
    };
    EXPECT_EQ(skl_op_run({5, 0, 0, 1, 1, 100, 0, &chest}), 0);
    EXPECT_TRUE(noticed(u"s_no_lockpick"));
    EXPECT_EQ(retrap_seed_mod, 7) << "each failed try at a lock";
    EXPECT_TRUE(chest_is_locked(chest));

    // The successful try uses one too, and opens the lock.
    bag_add(itm_lockpick, 1);
    rolls = {true};
    rolls_used = 0;
    Str button;
    script = [&](skl_op_dlg_t& d) {
        EXPECT_TRUE(d.try_once());
        button = d.try_btn->text();
        return modal_ok;
    };
    EXPECT_EQ(skl_op_run({5, 0, 0, 1, 1, 100, 0, &chest}), skl_unlocked | skl_success | skl_closed_ok);
    EXPECT_EQ(pty_count_id(itm_lockpick, pcnt_bag), 0);
    EXPECT_FALSE(chest_is_locked(chest));
    EXPECT_NE(u8(button).find(u8(get_text(u"s_open_chest").n)), std::string::npos) << u8(button);
}

TEST_F(SklOpTest, RefusalsInTheirOrder)
{
    struct row_t {
        const char* what;
        std::vector<int32_t> skls;  // the member's skills
        int32_t chest;              // chest template
        std::vector<int32_t> bag;   // templates in the bag
        const char16_t* notice;     // the refusal
    };
    const row_t rows[] = {
        {"nobody has the skill", {54}, chest_hard, {}, u"s_pty_no_skl_f"},
        {"no chance before tools", {60}, chest_hard, {}, u"s_low_skl_rank"},
        {"tools before lockpicks", {60}, chest_easy, {}, u"s_no_tool"},
        {"makeshift tools are tools", {60}, chest_easy, {itm_tool_crude}, u"s_no_lockpick"},
        {"lockpicks last", {60}, chest_easy, {itm_tool_kit}, u"s_no_lockpick"},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        plyr_pty().clear();
        member(u"Arvel", r.skls);
        for (int32_t id : r.bag)
            bag_add(id, 1);
        notices.clear();
        itm2_t chest(r.chest, 1);
        chest.flags |= itm_f_locked;
        script = [](skl_op_dlg_t& d) {
            EXPECT_FALSE(d.try_once());
            EXPECT_EQ(d.state, skl_st_ready);
            EXPECT_EQ(d.tries, 0);
            return modal_cancel;
        };
        EXPECT_EQ(skl_op_run({5, 0, 0, 1, 1, 100, 0, &chest}), 0);
        EXPECT_TRUE(noticed(r.notice)) << u8(r.notice);
        EXPECT_EQ(rolls_used, 0u) << "no roll for a refused try";
    }
}

TEST_F(SklOpTest, HiddenRollIsTakeTwentyWithAidAndNeverFailsByLuck)
{
    member(u"Arvel");
    member(u"Brisa");
    const std::vector<unit_t*> users = pty_skl_users(54, false);
    ASSERT_FALSE(users.empty());
    // Taking 20: the first user's total and 2 for each other user (a search takes no tools). At
    // that DC the trap is found under every seed; one above, it springs under every seed.
    const int32_t total = u_skl_total(*users.front(), 54) + 2 * (int32_t(users.size()) - 1);
    for (int32_t seed = 1; seed <= 12; ++seed) {
        for (int32_t shift : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " DC total+" << shift);
            crt_srand(uint32_t(seed));
            itm_db().by_id[trap_hidden].srch_dc = total + 20 + shift;
            itm2_t trap(trap_hidden, 1);
            Str rate;
            script = [&](skl_op_dlg_t& d) {
                EXPECT_EQ(d.dc, total + 20 + shift);  // at level 1 the DC is the search base
                rate = d.rate_text();
                d.try_once();
                return modal_cancel;
            };
            const int32_t out = skl_op_run({10, 0, 0, 1, 1, 100, 0, &trap});
            EXPECT_EQ(u8(rate), "??");
            EXPECT_EQ(out & skl_trap_off, shift == 0 ? 0 : skl_trap_off);
            EXPECT_EQ(skl_op_dlg()->op, shift == 0 ? 1030 : 1020);
        }
    }
    EXPECT_EQ(rolls_used, 0u) << "the hidden roll never asks for a die";
}

TEST_F(SklOpTest, SuccessIfZeroSucceedsAtTheFirstTryEvenAFailedOne)
{
    ASSERT_TRUE(script_context().L != nullptr);
    luaL_dostring(script_context().L, "misc_encs[90] = { k = 'any', op = 1022, succ_if = 0 }");
    load_misc_encs();
    member(u"Arvel");
    rolls = {false};
    Str button;
    script = [&](skl_op_dlg_t& d) {
        EXPECT_TRUE(d.try_once());
        button = d.try_btn->text();
        return modal_ok;
    };
    EXPECT_EQ(skl_op_run({90, 0, 30, 1, 1, 100, 0, nullptr}), skl_srch_failed | skl_success | skl_closed_ok);
    EXPECT_NE(u8(button).find(u8(get_text(u"ok").n)), std::string::npos) << u8(button);
}

TEST_F(SklOpTest, RushPastATrap)
{
    member(u"Arvel");
    member(u"Brisa");
    bag_add(itm_tool_kit, 1);
    // Everyone is exposed after the confirmation; the trap goes off on them.
    itm2_t all(trap_all, 1);
    script = [](skl_op_dlg_t& d) {
        EXPECT_TRUE(d.rush());
        return modal_ok;
    };
    EXPECT_EQ(skl_op_run({10, 1030, 0, 1, 1, 100, 0, &all}),
              skl_trap_off | skl_trap_done | skl_success | skl_rushed | skl_closed_ok);
    EXPECT_EQ(expose_asks, std::vector<int>{1});
    EXPECT_TRUE(noticed(u"s_rush_ok"));

    // Another trap lets the player pick; declining changes nothing, and a search cannot rush.
    expose_asks.clear();
    expose_yes = false;
    itm2_t pick(trap_reset, 1);
    script = [](skl_op_dlg_t& d) {
        EXPECT_FALSE(d.rush());
        EXPECT_EQ(d.state, skl_st_ready);
        return modal_cancel;
    };
    EXPECT_EQ(skl_op_run({10, 1030, 0, 1, 1, 100, 0, &pick}), 0);
    EXPECT_EQ(expose_asks, std::vector<int>{0});
    script = [](skl_op_dlg_t& d) {
        EXPECT_EQ(d.op, 1020);
        EXPECT_FALSE(d.rush());
        return modal_cancel;
    };
    skl_op_run({10, 0, 0, 1, 1, 100, 0, &pick});
    EXPECT_EQ(expose_asks.size(), 1u);
}

// A trap that resets itself is still there after a rush: the log does not call the way safe.
TEST_F(SklOpTest, RushPastATrapThatResetsItselfDoesNotCallTheWaySafe)
{
    member(u"Arvel");
    itm2_t trap(trap_reset, 1);
    std::string log;
    script = [&log](skl_op_dlg_t& d) {
        EXPECT_TRUE(d.rush());
        log = u8(d.log_store);
        return modal_ok;
    };
    EXPECT_EQ(skl_op_run({10, 1030, 0, 1, 1, 100, 0, &trap}) & (skl_success | skl_rushed), skl_success | skl_rushed);
    EXPECT_NE(log.find("resets itself"), std::string::npos) << log;
    EXPECT_EQ(log.find("the way is safe"), std::string::npos) << log;
}

TEST_F(SklOpTest, RushThatLeavesNobodyAliveTellsTheCaller)
{
    unit_t* a = member(u"Arvel");
    a->hp = 1;
    itm2_t trap(8230, 1);  // the bundled fire rune: a save halves its damage
    script = [](skl_op_dlg_t& d) {
        d.rush();
        return modal_ok;
    };
    for (int32_t i = 0; i < 20 && a->hp > 0; ++i)
        skl_op_run({10, 1030, 0, 20, 1, 100, 0, &trap});
    ASSERT_LE(a->hp, 0) << "the trap never hurt the lone member";
    EXPECT_TRUE(skl_op_wiped());
}

// The game's own member picker behind the rush: only living members are offered, the first one
// starts checked, and only the members checked at OK stand in the trap's way.
TEST_F(SklOpTest, RushMemberPickerExposesOnlyTheCheckedMembers)
{
    constexpr int32_t trap_sure = 8907;  // hits every target it reaches, no save
    put_trap(trap_sure, 99, 99, 0, 0);
    itm_t& t = itm_db().by_id[trap_sure];
    t.atk_tp = 9;
    t.atks = 1;
    t.tgts = 4;
    unit_t* fallen = member(u"Arvel");
    fallen->hp = 0;
    unit_t* a = member(u"Brisa");
    unit_t* b = member(u"Corin");
    skl_op_expose_hook() = game_expose_;

    // Each frame of the picker runs the next step, then OK is clicked; a stuck picker cancels.
    struct seen_t {
        int32_t rows = -1;
        std::vector<bool> checks;
    } seen;
    std::vector<std::function<void()>> steps = {
        [&] {
            u_lv_t* l = sel_pcs_dlg_list();
            ASSERT_NE(l, nullptr);
            seen.rows = l->count();
            for (const li_t* it : l->items)
                seen.checks.push_back(it->checked());
        },
        [&] { click_item(sel_pcs_dlg_list(), 1); },
        [&] { click_item(sel_pcs_dlg_list(), 0); },
        [&] { click_wnd(sel_pcs_dlg_ok()); },
    };
    // The frame and step counts live in the hook itself: it outlasts this helper's call.
    auto picker = [&](bool declined) {
        app_hooks().layout = [this, &steps, declined, at = size_t(0), frames = 0]() mutable {
            if (++frames > 40)
                end_modal(modal_cancel);
            else if (frames >= 3 && declined && at++ == 0)
                key(SDLK_ESCAPE);
            else if (frames >= 3 && !declined && at < steps.size())
                steps[at++]();
        };
    };
    itm2_t trap(trap_sure, 1);
    picker(false);
    bool rushed = false;
    script = [&](skl_op_dlg_t& d) {
        rushed = d.rush();
        return modal_ok;
    };
    const int32_t out = skl_op_run({10, 1030, 0, 1, 1, 100, 0, &trap});
    app_hooks().layout = nullptr;
    EXPECT_TRUE(rushed);
    EXPECT_EQ(seen.rows, 2) << "the fallen member is not offered";
    EXPECT_EQ(seen.checks, (std::vector<bool>{true, false})) << "the first living member starts checked";
    EXPECT_EQ(out & skl_rushed, skl_rushed);
    EXPECT_EQ(a->hp, 100000) << "unchecked before OK: not exposed";
    EXPECT_LT(b->hp, 100000) << "checked at OK: exposed";
    EXPECT_EQ(fallen->hp, 0);

    // Declining the picker: no rush, nobody hurt, the attempt still open.
    const int32_t hp_b = b->hp;
    picker(true);
    script = [&](skl_op_dlg_t& d) {
        rushed = d.rush();
        EXPECT_EQ(d.state, skl_st_ready);
        return modal_cancel;
    };
    EXPECT_EQ(skl_op_run({10, 1030, 0, 1, 1, 100, 0, &trap}), 0);
    app_hooks().layout = nullptr;
    EXPECT_FALSE(rushed);
    EXPECT_EQ(b->hp, hp_b);
    EXPECT_EQ(a->hp, 100000);
}

TEST_F(SklOpTest, SeedModifierAdvancesOnFailedDisarmsAndWraps)
{
    member(u"Arvel");
    bag_add(itm_tool_kit, 1);
    itm2_t trap(trap_reset, 1);
    retrap_seed_mod = 98;
    rolls = {false, false, false};
    std::vector<int32_t> seen;
    script = [&](skl_op_dlg_t& d) {
        for (int i = 0; i < 3; ++i) {
            d.try_once();
            seen.push_back(retrap_seed_mod);
        }
        return modal_cancel;
    };
    skl_op_run({10, 1030, 0, 1, 1, 100, 0, &trap});
    EXPECT_EQ(seen, (std::vector<int32_t>{99, 0, 1}));
}

TEST_F(SklOpTest, DifficultyAndTargetByOperation)
{
    member(u"Arvel");
    member(u"Brisa");
    itm_db().by_id[trap_plain].srch_dc = 20;
    itm_db().by_id[trap_plain].dis_dc = 18;
    struct row_t {
        int32_t op, lv, req_dc, tpl;
        int32_t dc;
        const char* target;  // the heading's words as the bundled texts write them, or none
    };
    // A lock's word stands mid-sentence elsewhere; the heading opens with a capital.
    const row_t rows[] = {
        {1020, 0, 0, trap_plain, 20, "A suspicious place"},      // level below 1 counts as 1
        {1020, 10, 0, trap_plain, 20 + 10 + 2 - 1, nullptr},
        {1030, 5, 0, trap_plain, 18 + 5 + 1 - 1, nullptr},
        {1022, 7, 23, 0, 23, "Something hidden"},
        {1040, 3, 17, 0, 17, "Very simple lock"},                // no item: the request's DC
        {1040, 3, 17, chest_easy, 10, "Very simple lock"},       // the item's lock
        {1040, 3, 0, chest_hard, 200, "Superior lock"},
        {1040, 3, 25, 0, 25, "Average lock"},
        {1040, 3, 30, 0, 30, "Good lock"},
        {1040, 3, 20, 0, 20, "Simple lock"},
        {2001, 3, 20, 0, 0, nullptr},                            // not an attempt of the dialog
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(testing::Message() << "op " << r.op << " level " << r.lv);
        itm2_t it(r.tpl, 1);
        int32_t dc = -1;
        Str title;
        script = [&](skl_op_dlg_t& d) {
            dc = d.dc;
            title = d.title_lbl->text();
            return modal_cancel;
        };
        skl_op_run({5, r.op, r.req_dc, r.lv, 1, 100, 0, r.tpl ? &it : nullptr});
        EXPECT_EQ(dc, r.dc);
        if (r.target)
            EXPECT_NE(u8(title).find(std::string(">") + r.target + "<"), std::string::npos) << u8(title);
    }
}

TEST_F(SklOpTest, RangedOptionAddsFiveToTheDisarmAndSpendsAUse)
{
    unit_t* a = member(u"Arvel");
    a->pwrs.add(pwr_rng_hand, false);
    bag_add(itm_tool_kit, 1);
    a->pwrs.refresh();
    const int32_t uses = a->pwrs.uses_left(pwr_rng_hand);
    ASSERT_GT(uses, 0);
    // A try from afar spends a use of the ranged hand whatever its result; one at hand spends none.
    struct row_t {
        bool ranged, roll;
        int32_t spent;
    };
    const row_t rows[] = {{true, true, 1}, {true, false, 1}, {false, true, 0}};
    for (const row_t& r : rows) {
        SCOPED_TRACE(testing::Message() << "ranged " << r.ranged << " roll " << r.roll);
        a->pwrs.refresh();
        itm2_t trap(trap_reset, 1);
        rolls = {r.roll};
        rolls_used = 0;
        script = [&](skl_op_dlg_t& d) {
            const int32_t plain = d.dc;
            d.ranged = r.ranged;
            d.dc = d.calc_dc();
            EXPECT_EQ(d.dc, plain + (r.ranged ? 5 : 0));
            EXPECT_TRUE(d.try_once());
            return modal_cancel;
        };
        skl_op_run({10, 1030, 0, 4, 1, 100, 0, &trap});
        EXPECT_EQ(a->pwrs.uses_left(pwr_rng_hand), uses - r.spent);
    }
}

// Seeded tries on the real dice: each try's operation, DC, natural die (0 for a roll taken as 20),
// result, the tries made so far and the outcome bits, for a trap searched and disarmed, a disarm
// from afar, a search and a lock. The lines are those of the attempt as the game first had them.
TEST_F(SklOpTest, SeededTriesKeepTheirDiceAndOutcomes)
{
    pty_roll_hooks().skl_roll_main = nullptr;
    unit_t* a = member(u"Arvel");
    member(u"Brisa");
    a->pwrs.add(pwr_rng_hand, false);
    bag_add(itm_tool_kit, 1);
    bag_add(itm_lockpick, 9);
    itm_db().by_id[trap_reset].srch_dc = 4;
    itm_db().by_id[trap_reset].dis_dc = 17;
    itm_db().by_id[chest_easy].lock_dc = 19;
    struct row_t {
        const char* what;
        int32_t enc, op, tpl, lv, req_dc;
        bool ranged;
        uint32_t seed;
        const char* want;
    };
    const row_t rows[] = {
        {"trap searched, then disarmed", 10, 0, trap_reset, 3, 0, false, 11,
         "1020 dc6 d0 st1 n0 o1; 1030 dc19 d11 st4 n1 o1; 1030 dc19 d19 st3 n2 o1541; out 1541"},
        // The day's one use of the ranged hand goes with the first try: the second is made at hand.
        {"trap disarmed from afar", 10, 1030, trap_reset, 3, 0, true, 12,
         "1030 dc24 d6 st4 n1 o0; 1030 dc19 d20 st3 n2 o1540; out 1540"},
        {"search", 10, 1022, 0, 2, 18, false, 13, "1022 dc18 d14 st3 n1 o1; out 1"},
        {"lock", 5, 0, chest_easy, 2, 0, false, 14,
         "1040 dc19 d5 st4 n1 o0; 1040 dc19 d6 st4 n2 o0; 1040 dc19 d1 st4 n3 o0; 1040 dc19 d5 st4 n4 o0; "
         "1040 dc19 d5 st4 n5 o0; 1040 dc19 d17 st3 n6 o1040; out 1040"},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        a->pwrs.refresh();
        itm2_t it(r.tpl, 1);
        if (r.tpl == chest_easy)
            it.flags |= itm_f_locked;
        crt_srand(r.seed);
        std::string got;
        script = [&](skl_op_dlg_t& d) {
            if (r.ranged) {
                d.rng_btn->set_marked(true);  // as the player's click on the toggle
                d.sync();
            }
            for (int i = 0; i < 6 && d.state != skl_st_over; ++i) {
                const int32_t op = d.op, dc = d.dc;
                skl_roll_nat = 0;
                const bool tried = d.try_once();
                got += testing::PrintToString(op) + " dc" + std::to_string(dc) + " d" + std::to_string(skl_roll_nat) +
                       (tried ? "" : " refused") + " st" + std::to_string(d.state) + " n" + std::to_string(d.tries) +
                       " o" + std::to_string(d.outcome) + "; ";
                if (!tried)
                    break;
            }
            return modal_cancel;
        };
        const int32_t out = skl_op_run({r.enc, r.op, r.req_dc, r.lv, 2, 100, 0, r.tpl ? &it : nullptr});
        got += "out " + std::to_string(out);
        EXPECT_EQ(got, r.want);
    }
}

// An attempt runs without a window: seeded as the first row above, it makes the same tries, and
// keeps each try's die (20 taken for the hidden search) and whether the total reached the DC.
TEST_F(SklOpTest, AnAttemptRunsWithoutAWindow)
{
    pty_roll_hooks().skl_roll_main = nullptr;
    member(u"Arvel");
    member(u"Brisa");
    bag_add(itm_tool_kit, 1);
    itm_db().by_id[trap_reset].srch_dc = 4;
    itm_db().by_id[trap_reset].dis_dc = 17;
    itm2_t trap(trap_reset, 1);
    crt_srand(11);
    skl_attempt_t a;
    a.setup({10, 0, 0, 3, 2, 100, 0, &trap});
    std::string got;
    for (int i = 0; i < 6 && a.state != skl_st_over; ++i) {
        const int32_t op = a.op, dc = a.dc;
        ASSERT_TRUE(a.try_once());
        got += std::to_string(op) + " dc" + std::to_string(dc) + " d" + std::to_string(a.die) +
               (a.roll_margin >= 0 ? " reached" : " short") + " n" + std::to_string(a.tries) + "; ";
    }
    EXPECT_EQ(got, "1020 dc6 d20 reached n0; 1030 dc19 d11 short n1; 1030 dc19 d19 reached n2; ");
    EXPECT_EQ(a.outcome, skl_found | skl_disarmed | skl_trap_done | skl_success);
    EXPECT_FALSE(a.try_once()) << "an attempt that is over takes no more tries";
}

TEST_F(SklOpTest, ToolsBestFirst)
{
    member(u"Arvel");
    struct row_t {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> bag;  // template, enhancement
        int32_t tool, bonus;
    };
    const row_t rows[] = {
        {"no tools", {}, 0, -2},
        {"makeshift tools", {{itm_tool_crude, 0}}, itm_tool_crude, -2},
        {"a kit before makeshift ones", {{itm_tool_crude, 0}, {itm_tool_kit, 0}}, itm_tool_kit, 0},
        {"an enhanced kit", {{itm_tool_kit, 1}}, itm_tool_kit, 2},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        for (itm2_t& s : plyr_pty().bag)
            s.clear();
        for (auto [id, enh] : r.bag)
            bag_add(id, 1).enh = enh;
        itm2_t trap(trap_plain, 1);
        script = [&](skl_op_dlg_t& d) {
            EXPECT_EQ(d.tool ? d.tool->id : 0, r.tool);
            EXPECT_EQ(d.tool_bns, r.bonus);
            return modal_cancel;
        };
        skl_op_run({10, 1030, 0, 1, 1, 100, 0, &trap});
    }
}

TEST_F(SklOpTest, LootOnlyAfterSuccess)
{
    member(u"Arvel");
    bag_add(itm_tool_kit, 1);
    bag_add(itm_lockpick, 5);
    int modals = 0;
    app_hooks().layout = [&] {
        if (!ui_modal_stack.empty()) {
            ++modals;
            end_modal(modal_ok);
        }
    };
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "picked" : "failed");
        modals = 0;
        rolls = {ok};
        rolls_used = 0;
        itm2_t chest(chest_easy, 1);
        script = [](skl_op_dlg_t& d) {
            d.try_once();
            return modal_ok;
        };
        const int32_t out = skl_op_run({11, 0, 0, 3, 1, 100, 0, &chest});
        EXPECT_EQ((out & skl_success) != 0, ok);
        EXPECT_EQ(modals > 0, ok) << "the items-received dialog";
    }
    app_hooks().layout = nullptr;
}

TEST_F(SklOpTest, LockedChestInTheBagOpensThroughTheAttempt)
{
    member(u"Arvel");
    bag_add(itm_tool_kit, 1);
    bag_add(itm_lockpick, 5);
    itm2_t chest;
    make_chest(chest, chest_easy, 1, 5, 0);
    ASSERT_TRUE(chest_is_locked(chest));
    int taken = 0;
    auto take = [&](std::vector<itm2_t>&) { return ++taken, true; };
    // Closed without picking it: the chest stays shut.
    rolls = {false};
    script = [](skl_op_dlg_t& d) {
        EXPECT_EQ(d.op, 1040);
        d.try_once();
        return modal_cancel;
    };
    EXPECT_FALSE(open_bag_item(chest, take));
    EXPECT_TRUE(chest_is_locked(chest));
    // Picked, but the dialog left with its close button: still shut (0x8000 is needed).
    rolls = {true};
    rolls_used = 0;
    script = [](skl_op_dlg_t& d) {
        d.try_once();
        return modal_cancel;
    };
    EXPECT_FALSE(open_bag_item(chest, take));
    EXPECT_EQ(taken, 0);
    // Picked and closed with the open button.
    chest.flags |= itm_f_locked;
    rolls_used = 0;
    script = [](skl_op_dlg_t& d) {
        d.try_once();
        return modal_ok;
    };
    EXPECT_TRUE(open_bag_item(chest, take));
    EXPECT_EQ(taken, 1);
    EXPECT_TRUE(chest_is_emptied(chest));
}

// The dialog as the player sees it: a hidden search, a disarm with tools, the rush and the ranged
// toggle, and a lock with its lockpicks; frames saved into OMBRATH_FRAME_DIR when that is set.
class SklOpShow : public SklOpTest, public testing::WithParamInterface<sz_t> {
protected:
    // Lays out a window and its children.
    static void lay_out_tree(wnd_t* w)
    {
        w->layout();
        for (wnd_t* c : w->children)
            lay_out_tree(c);
    }
    void SetUp() override
    {
        screen = GetParam();
        SklOpTest::SetUp();
    }
};

TEST_P(SklOpShow, TrapAndLockFrames)
{
    unit_t* a = member(u"Arvel");
    member(u"Brisa");
    a->pwrs.add(pwr_rng_hand, false);
    bag_add(itm_tool_kit, 1).enh = 1;
    bag_add(itm_lockpick, 4);
    const std::string tag = std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h);
    struct shot_t {
        const char* name;
        skl_req_t req;
        int32_t tpl;
        bool hidden, rush;
    };
    itm2_t trap(8220, 1), chest(chest_easy, 1);
    const shot_t shots[] = {
        {"search", {10, 0, 0, 4, 2, 100, 0, &trap}, 8220, true, false},
        {"disarm", {10, 1030, 0, 4, 2, 100, 0, &trap}, 8220, false, true},
        {"lock", {11, 0, 0, 4, 2, 100, 0, &chest}, chest_easy, false, false},
    };
    for (const shot_t& sh : shots) {
        SCOPED_TRACE(sh.name);
        script = [&](skl_op_dlg_t& d) {
            d.show(true);
            // The longest opening line of a site's search, as the attempt writes it.
            log_add(str_fmt(u"<c=twc f=b6>%s</c>", misc_enc_by_id(6).start_s));
            log_nl();
            log_flush();
            lay_out_tree(&ui_desktop_wnd());
            d.sync();
            lay_out_tree(&ui_desktop_wnd());
            paint();
            if (std::getenv("OMBRATH_FRAME_DIR") != nullptr) {
                save_frame(std::string("skl_op_") + sh.name + "_" + tag + ".png");
                // The chance box's tooltip as the mouse shows it.
                tip_info_t rec;
                rec.own_text = tip_resolve_new(d.rate_lbl->tip_text);
                rec.rect = d.rate_lbl->rect();
                tip_show(rec);
                paint();
                wnd_tree().draw_tree(&tip_wnd());
                save_frame(std::string("skl_op_") + sh.name + "_rate_tip_" + tag + ".png");
                tip_hide();
            }
            // The log wraps its lines: nothing to scroll to sideways.
            EXPECT_FALSE(misc_enc_by_id(6).start_s.empty());
            EXPECT_LE(d.log_view->content_rect().w, d.log_view->view_rect().w)
                << "the attempt's log is wider than its view";
            EXPECT_EQ(u8(d.rate_text()) == "??", sh.hidden);
            EXPECT_EQ(d.rush_btn->shown(), sh.rush);
            EXPECT_EQ(d.rng_btn->shown(), sh.rush);
            EXPECT_EQ(d.tool_slot->shown(), !sh.hidden);
            EXPECT_TRUE(d.title_lbl->shown());
            EXPECT_GE(d.x, 0);
            EXPECT_GE(d.y, 0);
            EXPECT_LE(d.x + d.w, GetParam().w);
            EXPECT_NE(pixel(d.x + d.w / 2, d.y + d.h / 2), 0xFF000000u);
            d.show(false);
            return modal_cancel;
        };
        skl_op_run(sh.req);
    }
}

// A trap found by the search turns the open dialog into a disarm: the dialog is laid out once when
// it opens, so what changes afterwards (the title, the rate, the try button, the rush and ranged
// buttons shown) must be laid out as it changes, each on its own place.
TEST_P(SklOpShow, FoundTrapTurnsTheOpenDialogIntoADisarm)
{
    unit_t* a = member(u"Arvel");
    member(u"Brisa");
    a->pwrs.add(pwr_rng_hand, false);
    bag_add(itm_tool_kit, 1);
    const std::string tag = std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h);
    itm2_t trap(8220, 1);
    // Laid out text inside its window: not waiting for a layout, and not wrapped past its edges.
    auto fits = [](wnd_t* w, const char* what) {
        const rect_t shown = w->mtext.bounds();
        w->lay_out_text();
        EXPECT_EQ(w->mtext.bounds().w, shown.w) << what << " shows a text laid out for an older one";
        EXPECT_EQ(w->mtext.bounds().h, shown.h) << what << " shows a text laid out for an older one";
        const rect_t t = w->text_rect();
        EXPECT_LE(w->mtext.bounds().h, t.h) << what << " wraps onto a line below its window";
        EXPECT_LE(w->mtext.bounds().w, t.w) << what;
    };
    rolls = {true};
    script = [&](skl_op_dlg_t& d) {
        d.show(true);
        lay_out_tree(&ui_desktop_wnd());
        d.sync();
        fits(d.title_lbl, "the search's title");
        fits(d.try_btn, "the search's try button");
        EXPECT_TRUE(d.try_once());
        EXPECT_EQ(d.op, 1030);
        // What each frame does after the try: the dialog's update, then the drawing.
        d.sync();
        paint();
        if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
            save_frame("skl_op_found_" + tag + ".png");
        EXPECT_NE(u8(d.title_lbl->text()).find(u8(trap.disp_name())), std::string::npos) << u8(d.title_lbl->text());
        fits(d.title_lbl, "the disarm's title");
        fits(d.try_btn, "the disarm's try button");
        fits(d.rate_lbl, "the success rate");
        EXPECT_NE(u8(d.rate_text()), "??");
        EXPECT_NE(u8(d.try_btn->text()).find(u8(skl_op_get(1030).n)), std::string::npos) << u8(d.try_btn->text());
        EXPECT_TRUE(d.rush_btn->shown());
        EXPECT_TRUE(d.rng_btn->shown());
        const rect_t r1 = d.rush_btn->rect(), r2 = d.rng_btn->rect();
        EXPECT_TRUE(r1.x + r1.w <= r2.x || r2.x + r2.w <= r1.x) << "the rush and ranged buttons overlap";
        d.show(false);
        return modal_cancel;
    };
    skl_op_run({10, 0, 0, 4, 2, 100, 0, &trap});
}

INSTANTIATE_TEST_SUITE_P(Screens, SklOpShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const ::testing::TestParamInfo<sz_t>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace skl_op_test
