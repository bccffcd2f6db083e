// Tests of small-site visits: the event fixed by the month and the site, the visited notice, the
// requests each event hands the attempt and what its outcome marks, and weight tables that are
// empty, odd, all zero or negative.
#include "scenes/site_visit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/lua_sc.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "gui/log.h"
#include "items/chest.h"
#include "items/itm2.h"
#include "scenes/misc_enc.h"
#include "scenes/skl_op.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "gui/wnd.h"
#include "gui/dlg.h"
#include "world/adv_state.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wsite.h"


namespace site_visit_test {

// Cabin: a small site.
constexpr int32_t cabin = 9;

// The site's event is real, but the attempt and the fight it leads to are replaced: the attempt
// hook records the request and answers with outcome, the fight hook counts and answers with win. A
// test sets these fields, calls site_visit_event and reads what was recorded.
class SiteVisitTest : public ScriptShowKit {
protected:
    std::vector<skl_req_t> reqs;     // the requests handed to the attempt
    std::vector<int> draws;          // a draw made inside each attempt
    int32_t outcome = 0;             // the attempt's outcome bits
    int32_t fights = 0;
    bool win = false;

    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_sheet_rules_load();
        load_misc_encs();
        sites_clear();
        // TearDown reads these back by position, so a new value belongs at the end; game_secs is
        // last, at index 6.
        keep_ = {game_day, game_hour, wld_id, retrap_seed_mod, last_upd_my_lv, last_upd_my_sz, game_secs};
        // The clock at 08:00 of day 31: the hour and the seconds agree.
        game_day = 31, game_hour = 8, game_secs = 8 * 3600, wld_id = 1, retrap_seed_mod = 0;
        last_upd_my_lv = 4, last_upd_my_sz = 3;
        site_visit_hooks().attempt = [this](const skl_req_t& r) {
            reqs.push_back(r);
            // A draw taken inside the attempt shows what state the event left the generator in, so
            // equal draws point to the same seeding.
            draws.push_back(crt_rand());
            return outcome;
        };
        site_visit_hooks().fight = [this](wsite_t&) { return ++fights, win; };
        crt_srand(11);
    }
    void TearDown() override
    {
        // The hooks hold lambdas that capture this fixture, so they are replaced by defaults
        // before it goes away.
        site_visit_hooks() = site_visit_hooks_t{};
        sites_clear();
        misc_encs_clear();
        game_day = keep_[0], game_hour = keep_[1], wld_id = keep_[2], retrap_seed_mod = keep_[3], game_secs = keep_[6];
        last_upd_my_lv = keep_[4], last_upd_my_sz = keep_[5];
        plyr_pty().clear();
        bundled_item_rules_reset();
        ScriptShowKit::TearDown();
    }
    // Replaces the weight table and reads it again.
    void rates(const char* lua)
    {
        ASSERT_EQ(luaL_dostring(script_context().L, lua), 0);
        misc_encs_clear();
        load_misc_encs();
    }
    // A small site whose event this month is the kind.
    wsite_t* site_of_kind(int32_t kind)
    {
        // The kind cannot be chosen, as the site and the month fix it, so sites are made cell by
        // cell until one draws it. The cells run in rows of 50: i = 53 is {3, 1} and the last,
        // 399, is {49, 7}.
        for (int32_t i = 0; i < 400; ++i) {
            wsite_t* s = site_create({i % 50, i / 50}, cabin, 0, Str());
            if (site_visit_kind(*s) == kind)
                return s;
        }
        // ADD_FAILURE does not return, so a site is still handed back and callers can go on using
        // the result.
        ADD_FAILURE() << "no site draws kind " << kind;
        return site_create({0, 0}, cabin, 0, Str());
    }

private:
    std::array<int32_t, 7> keep_{};
};

TEST_F(SiteVisitTest, SameEventAndDifficultyAllMonthOtherMonthsDiffer)
{
    std::vector<int32_t> month1, month2;
    for (int32_t i = 0; i < 40; ++i) {
        wsite_t* s = site_create({i, 3}, cabin, 0, Str());
        const int32_t kind = site_visit_kind(*s);
        // Moves the shared generator to another state, so an equal kind shows that the draw does
        // not come from it.
        crt_srand(uint32_t(900 + i));
        EXPECT_EQ(site_visit_kind(*s), kind) << "the draw does not depend on the generator";
        game_day = 59;
        EXPECT_EQ(site_visit_kind(*s), kind) << "later in the same month";
        month1.push_back(kind);
        // Days 31 and 59 share a month while 61 lies in another. The day goes back to 31 below, so
        // the next site starts in the first month.
        game_day = 61;
        month2.push_back(site_visit_kind(*s));
        game_day = 31;
    }
    // A single site may draw the same kind in both months, so the forty kinds are compared as a
    // whole.
    EXPECT_NE(month1, month2);
    // Twice the same search, without a result that marks it: the same DC both times.
    wsite_t* s = site_of_kind(sv_search);
    site_visit_event(*s);
    // outcome is 0, so the first visit left the site open for a second. Another seed here rules
    // out that equal DCs come from the generator's state.
    crt_srand(777);
    site_visit_event(*s);
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].dc, reqs[1].dc);
    EXPECT_EQ(reqs[0].enc, sv_search);
    EXPECT_EQ(reqs[0].lv, 4);
    EXPECT_EQ(reqs[0].pty_n, 3);
    EXPECT_EQ(reqs[0].rwd_pct, 100);
}

TEST_F(SiteVisitTest, AVisitedSiteOnlySaysSoAndCostsNoTime)
{
    wsite_t* s = site_of_kind(sv_search);
    site_mark_visited(*s);
    EXPECT_TRUE(site_visit_event(*s));
    EXPECT_TRUE(reqs.empty());
    EXPECT_EQ(game_hour, 8);
    EXPECT_EQ(game_day, 31);
}

// Outcome bits of an attempt against what they mark and cost.
TEST_F(SiteVisitTest, OutcomeRows)
{
    // A search costs its hour on success and failure, but closing it, outcome 0, costs nothing;
    // the chest and spot rows cost no time. skl_success marks the site visited, and skl_found
    // raises sf_evt_state on a chest even when it was not opened.
    const struct {
        const char* name;
        int32_t kind, outcome;
        bool visited;
        int32_t hours;
        bool chest_flag;
    } rows[] = {
        {"search, success", sv_search, skl_success, true, 1, false},
        {"search, failure: an hour, not visited", sv_search, skl_failure, false, 1, false},
        {"search, closed", sv_search, 0, false, 0, false},
        {"chest found, not opened", sv_chest, skl_found, false, 0, true},
        {"chest opened", sv_chest, skl_success | skl_found, true, 0, true},
        {"spot, success", sv_other, skl_success, true, 0, false},
        {"spot, failure", sv_other, skl_failure, false, 0, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        wsite_t* s = site_of_kind(r.kind);
        outcome = r.outcome;
        // Day and hour are joined into one count, so a change of day would still give the right
        // difference: day 31 at 08:00 is 752, and an hour's search makes it 753.
        const int32_t before = game_day * 24 + game_hour;
        reqs.clear();
        site_visit_event(*s);
        ASSERT_EQ(reqs.size(), 1u);
        // The spot goes out as encounter 8; a search and a chest use their kind as the encounter
        // id.
        EXPECT_EQ(reqs[0].enc, r.kind == sv_other ? 8 : r.kind);
        EXPECT_EQ((s->flags & sf_visited) != 0, r.visited);
        EXPECT_EQ(game_day * 24 + game_hour - before, r.hours);
        EXPECT_EQ((s->flags & sf_evt_state) != 0, r.chest_flag);
    }
}

TEST_F(SiteVisitTest, AWorkedChestStartsAtDisarmingAndTheModifierChangesTheDraws)
{
    wsite_t* s = site_of_kind(sv_chest);
    outcome = skl_found;
    site_visit_event(*s);
    site_visit_event(*s);
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].op, 0);
    // The first visit answered skl_found, which raised sf_evt_state, so the second request names
    // the disarm instead of leaving op at 0.
    EXPECT_EQ(reqs[1].op, skl_op_disarm) << "1030 once the chest was worked on";
    ASSERT_NE(reqs[0].itm, nullptr);
    EXPECT_TRUE(itm_is_bag(*reqs[0].itm) && chest_is_locked(*reqs[0].itm)) << "a chest, never an open bag";
    EXPECT_GT(chest_lock_dc(*reqs[0].itm), 0);
    EXPECT_EQ(reqs[0].itm->lv, 4) << "filled for the adventure level";
    EXPECT_EQ(reqs[0].dc, 0);
    // The test does not reseed the generator between the visits, so equal draws mean the event
    // seeds it before the attempt, with retrap_seed_mod as part of the seed.
    EXPECT_EQ(draws[0], draws[1]) << "the same modifier, the same draws";
    retrap_seed_mod = 1;
    site_visit_event(*s);
    EXPECT_NE(draws[2], draws[1]);
}

TEST_F(SiteVisitTest, ADeclinedOrLostFightLeavesTheSiteUnvisited)
{
    wsite_t* s = site_of_kind(sv_fight);
    site_visit_event(*s);
    EXPECT_EQ(fights, 1);
    EXPECT_FALSE(s->flags & sf_visited);
    EXPECT_TRUE(reqs.empty());
}

TEST_F(SiteVisitTest, BadWeightTablesNeverCrash)
{
    // The tables cover no pairs, a kind without a weight, a stray last value, a zero sum, a
    // negative sum, a negative weight outweighed by the next (-50 + 60 = 10) and a text instead of
    // a table.
    const char* tables[] = {
        "misc_wsite_enc_rates = {}",
        "misc_wsite_enc_rates = { 6 }",
        "misc_wsite_enc_rates = { 6, 10, 7 }",
        "misc_wsite_enc_rates = { 1, 0, 6, 0 }",
        "misc_wsite_enc_rates = { 1, -5, 6, -1 }",
        "misc_wsite_enc_rates = { 1, -50, 7, 60 }",
        "misc_wsite_enc_rates = 'none'",
    };
    for (const char* t : tables) {
        SCOPED_TRACE(t);
        rates(t);
        wsite_t* s = site_create({1, 1}, cabin, 0, Str());
        const int32_t k = site_visit_kind(*s);
        EXPECT_TRUE(k == 0 || k == 1 || k == 6 || k == 7) << k;
        reqs.clear();
        site_visit_event(*s);
        EXPECT_LE(reqs.size(), 1u);
    }
    // Only the odd one out: a table of one pair always gives it.
    rates("misc_wsite_enc_rates = { 7, 3, 99 }");
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(site_visit_kind(*site_create({i, 2}, cabin, 0, Str())), 7);
}

TEST_F(SiteVisitTest, NewRequestsStartFromTheirDefaults)
{
    // Starts from nines, so a number that skl_req_init left alone would show.
    skl_req_t r{9, 9, 9, 9, 9, 9, 9, nullptr};
    skl_req_init(r);
    EXPECT_EQ(r.enc, 0);
    EXPECT_EQ(r.op, 0);
    EXPECT_EQ(r.dc, 0);
    EXPECT_EQ(r.lv, 0);
    EXPECT_EQ(r.pty_n, 0);
    EXPECT_EQ(r.rwd_pct, 100);
    EXPECT_EQ(r.user, 0);
    EXPECT_EQ(r.itm, nullptr);
}

TEST_F(SiteVisitTest, BundledEncountersOfTheVisits)
{
    EXPECT_EQ(misc_enc_by_id(6).op, 1022);
    EXPECT_EQ(misc_enc_by_id(7).op, 1040);
    EXPECT_EQ(misc_enc_by_id(8).op, 1020);
    for (int32_t id : {6, 7, 8})
        EXPECT_FALSE(misc_enc_by_id(id).start_s.empty()) << id;
}

// The chest attempt of a small site as the player sees it; frames saved into OMBRATH_FRAME_DIR
// when that is set.
std::function<int32_t(skl_op_dlg_t&)> show_run;  // the modal run of the show test
// Passes the window on to the current test's show_run; with none set the window counts as
// cancelled.
int32_t run_show(skl_op_dlg_t& d) { return show_run ? show_run(d) : modal_cancel; }

// The game's own fight: the site's monsters are shown in a box that asks whether to attack;
// leaving fights nothing and the site stays unvisited.
TEST_F(SiteVisitTest, MonstersAskWhetherToAttackAndLeavingFightsNothing)
{
    const hook_state_guard_t hooks;
    site_visit_hooks().fight = nullptr;
    wsite_t* s = site_of_kind(sv_fight);
    int boxes = 0;
    app_hooks().layout = [&] {
        // Ignores layouts without a modal window. The box is ended the first time it is seen, so a
        // count of 1 means the question came up once.
        if (modal_top() == nullptr)
            return;
        ++boxes;
        end_modal(modal_cancel);
    };
    const int32_t wins = plyr_pty().wins;
    site_visit_event(*s);
    EXPECT_EQ(boxes, 1);
    EXPECT_FALSE(s->flags & sf_visited);
    EXPECT_EQ(plyr_pty().wins, wins);
}

class SiteVisitShow : public SiteVisitTest, public testing::WithParamInterface<sz_t> {
protected:
    void SetUp() override
    {
        kit_size = GetParam();
        SiteVisitTest::SetUp();
        u_pty_bind();
        keep_run_ = skl_op_modal_hook();
        skl_op_modal_hook() = &run_show;
        // The base SetUp has just installed the recording attempt; removing it lets the visit open
        // the real window, whose modal run goes to run_show.
        site_visit_hooks().attempt = nullptr;
        auto u = std::make_unique<unit_t>();
        u->cls = 1, u->race = 1, u->lv = 4, u->hp = 1000;
        u->name = Str(u"Arvel");
        u->skls[60] = skl_ent_t{60, 5};
        plyr_pty().add_owned(std::move(u));
    }
    void TearDown() override
    {
        // show_run refers to locals of the finished test, so it is emptied first.
        show_run = nullptr;
        skl_op_modal_hook() = keep_run_;
        SiteVisitTest::TearDown();
    }

private:
    skl_op_modal_fn keep_run_ = nullptr;
};

TEST_P(SiteVisitShow, ChestAttemptFrame)
{
    wsite_t* s = site_of_kind(sv_chest);
    int32_t runs = 0;
    show_run = [&](skl_op_dlg_t& d) {
        ++runs;
        std::function<void(wnd_t*)> lay = [&lay](wnd_t* w) {
            w->layout();
            for (wnd_t* c : w->children)
                lay(c);
        };
        d.show(true);
        lay(&ui_desktop_wnd());
        // sync may change texts and what is shown, so the tree is laid out a second time before
        // painting.
        d.sync();
        lay(&ui_desktop_wnd());
        paint();
        if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
            save_frame("site_chest_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + ".png");
        EXPECT_EQ(d.req.enc, sv_chest);
        EXPECT_NE(d.req.itm, nullptr);
        EXPECT_TRUE(d.title_lbl->shown());
        EXPECT_LE(d.x + d.w, GetParam().w);
        EXPECT_NE(pixel(d.x + d.w / 2, d.y + d.h / 2), 0xFF000000u);
        d.show(false);
        return modal_cancel;
    };
    site_visit_event(*s);
    // Without this count the checks inside show_run would be skipped unnoticed if the window never
    // opened.
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(s->flags & sf_visited);
}

// The game's own modal run: the chest's attempt window runs as the top window until it is closed;
// closed without a try, the chest stays shut.
TEST_P(SiteVisitShow, TheAttemptWindowRunsModally)
{
    const hook_state_guard_t hooks;
    skl_op_modal_hook() = nullptr;
    wsite_t* s = site_of_kind(sv_chest);
    std::vector<int32_t> encs;
    app_hooks().layout = [&encs] {
        wnd_t* top = modal_top();
        if (top == nullptr)
            return;
        // Records the window when it is an attempt; whatever is on top gets closed, so the modal
        // run ends.
        if (auto* d = dynamic_cast<skl_op_dlg_t*>(top))
            encs.push_back(d->req.enc);
        end_modal(modal_cancel);
    };
    site_visit_event(*s);
    EXPECT_EQ(encs, (std::vector<int32_t>{sv_chest}));
    EXPECT_FALSE(s->flags & sf_visited);
}

INSTANTIATE_TEST_SUITE_P(Screens, SiteVisitShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const ::testing::TestParamInfo<sz_t>& i) {
                             // Gives names such as 1280x800; GoogleTest accepts letters, digits
                             // and underscores here.
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace site_visit_test
