// The arena upgrades dialog over the bundled upgrades: the level and one-off states, a choice that
// pays once, the trial one-offs, the reset; and the run settings: map sizes, price confirmation,
// minions reaching the encounter builder.
#include "battle_ui/glory_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/tex.h"
#include "base/str_test_util.h"
#include "battle_ui/arn_cfg_dlg.h"
#include "battle_ui/btl_opts.h"
#include "gui/box.h"
#include "gui/btn.h"
#include "gui/cbo.h"
#include "gui/trk.h"
#include "items/arena/arn_state.h"
#include "items/arena/arn_tbl.h"
#include "rules/enc.h"
#include "rules/rconst.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/save/u_adv_cfg.h"

namespace glory_dlg_test {

// Drives the arena upgrades dialog and the run settings through their messages and own operations,
// then reads back the shared arena state. Tests write glory, bought levels and one-offs straight
// into arn_state(), so an open dialog has to be told through refresh_states or UI_UPDATE before
// its items or buttons are checked. Purchases and refunds are judged by the glory left over. The
// fixture starts each test from a reset arena and an empty party, and afterwards puts back the
// trial switch and the map sizes.
class GloryDlgTest : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        reset_arena_state();
        arn_load_tables();
        plyr_pty().clear();
    }
    void TearDown() override
    {
        // Tests that never open the dialog get null here. An open one goes before the party and
        // arena state it shows are cleared.
        if (glory_dlg_t* d = glory_dlg())
            ui_destroy_wnd(d);
        plyr_pty().clear();
        reset_arena_state();
        arn_ex = ex_keep;
        rc::btl_map_szs = szs_keep;
        ScriptShowKit::TearDown();
    }
    // Leaves a party of exactly one unit, so its level alone decides the party level. Clearing
    // first keeps repeated calls in a table loop from adding members.
    void party_level(int32_t lv)
    {
        plyr_pty().clear();
        auto u = std::make_unique<unit_t>();
        u->kind = 1;
        u->lv = lv;
        plyr_pty().add_owned(std::move(u));
    }
    // Matches by the upgrade a group is bound to, not by its position; null when no group is bound
    // to it.
    upd_grp_t* grp(int32_t upd)
    {
        for (upd_grp_t* g : glory_dlg_make()->grps)
            if (g->upd == upd)
                return g;
        return nullptr;
    }
    // Null means the one-off is not listed at all, which is different from listed but disabled.
    static li_t* sub_item(upd_grp_t* g, int32_t id)
    {
        const int32_t i = g->subs->find_value(id);
        return i < 0 ? nullptr : g->subs->item_at(i);
    }
    // A choice as the list reports it: the item marked, then the chosen message.
    static void choose(upd_grp_t* g, lv_t* lv, int32_t i)
    {
        li_t* it = lv->item_at(i);
        // A disabled item stays unmarked but the message is still sent, so refused choices are
        // tested through the same path. The index must name an existing item.
        if (!it->disabled())
            it->flags |= lif_marked;
        // Levels and one-offs send the same message with an index; the list passed as sender is
        // what tells them apart.
        g->on_msg({UI_MENU_CMD, i}, lv);
    }

    hook_state_guard_t hooks_;
    // These initialisers run when the fixture is constructed, before SetUp and the test body, so
    // they hold the values from before the test changed them.
    int32_t ex_keep = arn_ex;
    std::vector<int32_t> szs_keep = rc::btl_map_szs;
};

TEST_F(GloryDlgTest, LevelItemsFollowGloryAndPartyLevel)
{
    struct case_t {
        int32_t glory, bought, pty_lv;
        uint32_t col2;      // colour of the level-2 item
        bool lv2_enabled;
        const char* why;
    };
    // Level 2 costs 8 glory and needs party level 10, so the first three rows sit on or one below
    // each limit. In the fourth row 50 glory and level 20 would be enough, yet the missing level 1
    // still locks it.
    const case_t cases[] = {
        {8, 1, 9, upd_col_short, false, "price 8 met, party level 9 short of 10"},
        {8, 1, 10, upd_col_can, true, "price and level met"},
        {7, 1, 10, upd_col_short, false, "one glory point short"},
        {50, 0, 20, upd_col_lock, false, "level 2 waits for level 1"},
        {50, 2, 20, upd_col_done, false, "bought"},
    };
    for (const case_t& c : cases) {
        arn_state().run.glory_pts = c.glory;
        arn_state().upds[1] = c.bought;
        party_level(c.pty_lv);
        upd_grp_t* g = grp(1);
        ASSERT_NE(g, nullptr);
        // The state was written behind the dialog's back, so the colours and flags have to be
        // recomputed before the checks.
        g->refresh_states();
        ASSERT_EQ(g->lvs->count(), 5);
        li_t* it = g->lvs->item_at(1);
        EXPECT_EQ(it->icon_arg, c.col2) << c.why;
        EXPECT_EQ(!it->disabled(), c.lv2_enabled) << c.why;
        EXPECT_NE(it->tip.rfind(u"<c=ty>"), -1) << "the cost and requirement lines";
    }
    // The argument counts from 0: index 0 is level 1, index 4 is level 5.
    EXPECT_EQ(arn_upd_lv_req(0), 1);
    EXPECT_EQ(arn_upd_lv_req(4), 40);
}

TEST_F(GloryDlgTest, OneOffsWaitForTheirRankAndTrialsForTheSwitchWhenBound)
{
    // Glory and party level are ample, so only the missing rank can hold the one-off back.
    arn_state().run.glory_pts = 100;
    party_level(12);
    upd_grp_t* g = grp(2);
    ASSERT_NE(g, nullptr);
    // Braziers I (107) needs level 2 of its upgrade.
    li_t* it = sub_item(g, 107);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->icon_arg, upd_col_lock);
    EXPECT_TRUE(it->disabled());
    arn_state().upds[2] = 2;
    // The item pointer from before is read again afterwards: a refresh changes the items in place.
    // After set_upd the one-off is looked up anew instead.
    g->refresh_states();
    EXPECT_EQ(it->icon_arg, upd_col_can);
    EXPECT_FALSE(it->disabled());

    // Crate V (410) is a trial one-off: listed only when the switch was on at binding.
    upd_grp_t* g4 = grp(4);
    arn_ex = 0;
    g4->set_upd(4);
    EXPECT_EQ(sub_item(g4, 410), nullptr);
    arn_ex = 1;
    EXPECT_EQ(sub_item(g4, 410), nullptr) << "read when the group is bound";
    g4->set_upd(4);
    EXPECT_NE(sub_item(g4, 410), nullptr);
}

TEST_F(GloryDlgTest, AChoicePaysOnce)
{
    arn_state().run.glory_pts = 10;
    party_level(1);
    upd_grp_t* g = grp(1);
    choose(g, g->lvs, 0);
    EXPECT_EQ(arn_upd_lv(1), 1);
    EXPECT_EQ(arn_state().run.glory_pts, 8);
    // The first repeat sends the bare message without marking anything, the second goes through
    // choose; neither may take another 2 glory.
    g->on_msg({UI_MENU_CMD, 0}, g->lvs);
    choose(g, g->lvs, 0);
    EXPECT_EQ(arn_upd_lv(1), 1) << "the bought level buys nothing again";
    EXPECT_EQ(arn_state().run.glory_pts, 8);
    // The 8 glory left would cover the price of 8, so the party level of 1 is what refuses it.
    choose(g, g->lvs, 1);
    EXPECT_EQ(arn_upd_lv(1), 1) << "level 2 needs party level 10";

    // Three levels satisfy the rank of one-off 101, leaving its party level as the only obstacle.
    arn_state().upds[1] = 3;
    g->refresh_states();
    choose(g, g->subs, g->subs->find_value(101));
    EXPECT_EQ(arn_state().subs, std::vector<int32_t>{}) << "one-off 101 needs party level 5";
    party_level(5);
    g->refresh_states();
    choose(g, g->subs, g->subs->find_value(101));
    // Chosen twice on purpose: one entry in the list and one cost taken.
    choose(g, g->subs, g->subs->find_value(101));
    EXPECT_EQ(arn_state().subs, std::vector<int32_t>{101});
    EXPECT_EQ(arn_state().run.glory_pts, 8 - arn_sub_cost(101));
}

TEST_F(GloryDlgTest, ResetIsOnlyForUpgradeLevelsAndRefundsItsShare)
{
    glory_dlg_t* d = glory_dlg_make();
    arn_state().subs = {103};
    d->on_msg({UI_UPDATE}, nullptr);
    EXPECT_TRUE(d->rst->style & ws_disabled) << "one-offs alone do not enable the reset";
    arn_state().upds[1] = 2;  // 2 + 8 glory spent
    arn_state().subs.clear();
    d->on_msg({UI_UPDATE}, nullptr);
    EXPECT_FALSE(d->rst->style & ws_disabled);
    EXPECT_EQ(arn_rst_pct(), 80);
    // Called directly, without the question the button asks. 80 percent of the 10 spent gives 8,
    // on top of a balance of 0.
    arn_upds_refund(arn_rst_pct());
    EXPECT_EQ(arn_state().run.glory_pts, 8);
    EXPECT_EQ(arn_upd_lv(1), 0);
}

// The one-off tooltip's requirement lines sit under their own heading after the cost, as the level
// items' do; a one-off without a picture shows the list's placeholder.
TEST_F(GloryDlgTest, OneOffTooltipHeadsItsRequirementsAndMissingPicturesShowThePlaceholder)
{
    arn_state().run.glory_pts = 100;
    party_level(12);
    // Has to happen before grp builds the dialog, which picks the pictures for its items.
    std::filesystem::remove(prog.path() / "gfx" / "ico" / "arn_braziers_1.png");
    upd_grp_t* g = grp(2);
    ASSERT_NE(g, nullptr);
    li_t* it = sub_item(g, 107);  // Braziers I: rank 2, its picture gone
    ASSERT_NE(it, nullptr);
    const std::string tip = u8(it->tip);
    // The requirement is coloured as unmet because no level of upgrade 2 is bought; the level
    // item's line below uses the other colour since party level 12 covers its 1.
    EXPECT_NE(tip.find("<ico=ico/glory>\n\n<c=ty>Requires:</c>\n<c=r>"), std::string::npos) << tip;
    EXPECT_EQ(it->icon, get_texture(Str(u"ico/_io_32_40")));
    const std::string lv_tip = u8(g->lvs->item_at(0)->tip);
    EXPECT_NE(lv_tip.find("<ico=ico/glory>\n\n<c=ty>Requires:</c>\n<c=w>Party level 1</c>"), std::string::npos)
        << lv_tip;
}

// The reset asks with the description, a blank line and the confirmation postfix.
TEST_F(GloryDlgTest, TheResetQuestionEndsWithTheConfirmationPostfixAfterABlankLine)
{
    glory_dlg_t* d = glory_dlg_make();
    arn_state().upds[1] = 1;
    std::vector<std::string> asked;
    // Runs while the question is modal: it records the text and cancels. Without end_modal the
    // UI_COMMAND call below would not return.
    app_hooks().layout = [&] {
        if (auto* b = dynamic_cast<mmo_dlg_t*>(modal_top())) {
            asked.push_back(u8(b->msg_lbl->text()));
            end_modal(modal_cancel);
        }
    };
    // With one level bought the update enables the reset button before it is pressed.
    d->on_msg({UI_UPDATE}, nullptr);
    d->on_msg({UI_COMMAND}, d->rst);
    // The hook refers to the local vector, so it must not outlive this test.
    app_hooks().layout = {};
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0],
              "Every upgrade level and one-off upgrade is sold back to the arena for part of the glory spent.\n\n"
              "You can still change your mind.");
    EXPECT_EQ(arn_upd_lv(1), 1) << "declined";
}

TEST_F(GloryDlgTest, MapSizeEntriesAndTheRangeOrder)
{
    struct case_t {
        std::vector<int32_t> szs;
        int32_t run, def, entry;
    };
    // A run value of 0 takes the default, 16 at entry 1. An unlisted 19 lands on 20, not 16; 7 and
    // 99 land on the first and last entries; an empty list gives -1.
    const case_t cases[] = {
        {{12, 16, 20, 24}, 0, 16, 1},
        {{12, 16, 20, 24}, 20, 16, 2},
        {{12, 16, 20, 24}, 19, 16, 2},
        {{12, 16, 20, 24}, 7, 16, 0},
        {{12, 16, 20, 24}, 99, 16, 3},
        {{}, 16, 16, -1},
    };
    for (const case_t& c : cases)
        EXPECT_EQ(arn_map_sz_entry(c.szs, c.run, c.def), c.entry) << c.run;
    struct fix_t {
        int32_t lo, hi;
        bool lo_changed;
        int32_t want_lo, want_hi;
    };
    // The end that was just changed wins and the other follows: 20 and 16 become 20, 20 when the
    // low end moved, or 16, 16 when the high end did. Ordered or equal pairs stay as they are.
    const fix_t fixes[] = {{20, 16, true, 20, 20}, {20, 16, false, 16, 16}, {16, 20, true, 16, 20}, {-50, -50, false, -50, -50}};
    for (const fix_t& f : fixes) {
        int32_t lo = f.lo, hi = f.hi;
        arn_range_fix(lo, hi, f.lo_changed);
        EXPECT_EQ(lo, f.want_lo);
        EXPECT_EQ(hi, f.want_hi);
    }
}

TEST_F(GloryDlgTest, TheMapDialogOpensOnTheDefaultAndADeclinedPriceKeepsItOpen)
{
    rc::btl_map_szs = {12, 16, 20, 24, 32};
    // Exactly the price of one accepted change, so the balance ends at 0.
    arn_state().run.glory_pts = 2;
    map_cfg_dlg_t* d = nullptr;
    bool answer = false;
    int asked = 0;
    // Reads answer at the time of each call, so the test can switch from declining to accepting
    // without setting the hook again.
    arn_cfg_hooks().confirm = [&](const Str&) { ++asked; return answer; };
    // The dialog's own operations driven directly, without a modal run.
    auto dlg = std::make_unique<map_cfg_dlg_t>();
    rect_t r{0, 0, 512, 320};
    ui_setup_wnd(dlg.get(), ws_hidden, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    dlg->flags = df_ok_cancel;
    // Ownership moves to the window system here; d is a plain pointer, and the test destroys the
    // window itself because TearDown only handles the upgrades dialog.
    d = ui_create_reg(std::move(dlg));
    d->on_show();
    EXPECT_EQ(d->lo->item_text(d->lo->selected()), Str(u"16")) << "run value 0: the rule default";
    EXPECT_EQ(d->hi->item_text(d->hi->selected()), Str(u"24"));
    d->lo->select(4);
    d->update_range();
    EXPECT_EQ(d->hi->item_text(d->hi->selected()), Str(u"32")) << "the largest follows the smallest up";
    EXPECT_FALSE(d->can_close(modal_ok, nullptr)) << "declined: the dialog stays";
    EXPECT_EQ(arn_state().run.map_min_sz, 0);
    EXPECT_EQ(arn_state().run.glory_pts, 2);
    EXPECT_TRUE(d->can_close(modal_cancel, nullptr));
    EXPECT_EQ(arn_state().run.map_min_sz, 0) << "cancelled: nothing stored";
    // Showing it again reloads the stored values, dropping the 32 picked earlier, so the accepted
    // range is 16 to 24.
    d->on_show();
    answer = true;
    EXPECT_TRUE(d->can_close(modal_ok, nullptr));
    EXPECT_EQ(arn_state().run.map_min_sz, 16) << "accepted unchanged: the default stored";
    EXPECT_EQ(arn_state().run.map_max_sz, 24);
    EXPECT_EQ(arn_state().run.glory_pts, 0);
    // Only the two OK attempts asked; cancelling did not.
    EXPECT_EQ(asked, 2);
    ui_destroy_wnd(d);
}

TEST_F(GloryDlgTest, ANewMinionLimitReachesTheEncounterBuilder)
{
    arn_state().run.glory_pts = 3;
    int32_t offered = -1;
    // Takes the place of the track box: notes the value offered, checks the range and step, then
    // writes 12 through the reference as if the player had confirmed it.
    arn_cfg_hooks().trk_box = [&](int32_t& v, int32_t lo, int32_t hi, int32_t step, const Str&,
                                  const std::vector<Str>&) {
        offered = v;
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 32);
        EXPECT_EQ(step, 4);
        v = 12;
        return true;
    };
    arn_cfg_hooks().confirm = [](const Str&) { return true; };
    max_enc_minions = 8;
    EXPECT_TRUE(arn_settings(2));
    EXPECT_EQ(offered, 8);
    EXPECT_EQ(max_enc_minions, 12);
    u_adv_cfg_bind();
    EXPECT_EQ(enc_hooks().max_enc_minions(), 12) << "the builder reads the one shared value";
    EXPECT_EQ(arn_state().run.glory_pts, 1);
    arn_cfg_hooks().confirm = [](const Str&) { return false; };
    EXPECT_FALSE(arn_settings(2)) << "declined: nothing changes";
    EXPECT_EQ(arn_state().run.glory_pts, 1);
    // The fixture does not restore this global, so the test sets it back by hand.
    max_enc_minions = 8;
}

// The game's own boxes: the track box sets the new limit, the confirmation box takes the price.
TEST_F(GloryDlgTest, TheMinionLimitIsSetInTheTrackBoxAndPaidInTheConfirmationBox)
{
    arn_state().run.glory_pts = 3;
    max_enc_minions = 8;
    int32_t frames = 0, confirm_with = modal_cancel;
    std::vector<std::string> boxes;
    app_hooks().layout = [&] {
        wnd_t* top = modal_top();
        // Ends the modal run if no expected box turns up; the count covers both arn_settings calls
        // together.
        if (++frames > 300) {
            end_modal(modal_quit);
            return;
        }
        if (auto* t = dynamic_cast<a_dlg_t*>(top)) {
            boxes.push_back("track " + std::to_string(t->trk->value()));
            // One step is 4, so 8 becomes 12; accepting it leads on to the price box.
            t->trk->step_by(1);
            end_modal(modal_ok);
        } else if (dynamic_cast<mmo_dlg_t*>(top) != nullptr) {
            boxes.push_back("price");
            end_modal(confirm_with);
        }
    };
    EXPECT_FALSE(arn_settings(2)) << "the price declined";
    EXPECT_EQ(max_enc_minions, 8);
    EXPECT_EQ(arn_state().run.glory_pts, 3);
    // The hook holds this variable by reference, so the second run accepts the price. The track
    // box opens on 8 again because the declined 12 was never stored.
    confirm_with = modal_ok;
    EXPECT_TRUE(arn_settings(2));
    EXPECT_EQ(max_enc_minions, 12) << "one step of 4 up";
    EXPECT_EQ(arn_state().run.glory_pts, 1);
    EXPECT_EQ(boxes, (std::vector<std::string>{"track 8", "price", "track 8", "price"}));
    app_hooks().layout = {};
    max_enc_minions = 8;
}

}  // namespace glory_dlg_test
