// The level-up dialog: which pages each mode, build and class offers, the snapshots of going back
// and forth, start over, what done copies back, the run's globals, repeated level-ups and the paid
// re-levelling with its refunds.
#include "sheets/lvup_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/run_loop.h"
#include "base/str_test_util.h"
#include "rules/cls.h"
#include "rules/lv_cost.h"
#include "rules/skl.h"
#include "rules/u_bld.h"
#include "sheets/pwr_text.h"
#include "sheets/u_sheet.h"
#include "support/hook_census_gen.h"
#include "gui/mmo.h"
#include "gui/tv.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "units/progress/u_lvup_svc.h"
#include "units/party/u_pty_gold.h"
#include "units/progress/u_cls.h"
#include "units/make/u_gen.h"
#include "units/powers/u_pwr_q.h"
#include "units/stats/u_stat_q.h"
#include "lvup_dlg_fixture.h"

namespace {

using LvupNav = LvupKit;

// Page bits.
constexpr int32_t B_BLD = 0x1, B_RACE = 0x2, B_CLS = 0x4, B_ABIS = 0x8, B_SKLS = 0x10, B_FEATS = 0x20,
                  B_SPLS = 0x40, B_MISC = 0x80, B_DONE = 0x100;

// Each row opens the dialog on a unit of its own, takes the optional steps, then compares the step
// mask, the enabled tabs and the page shown. Page n has bit 1 << n: abilities are page 3 and bit
// 0x8, the result is page 8 and bit 0x100.
TEST_F(LvupNav, EachModeBuildAndClassOffersItsPages)
{
    struct row_t {
        const char* what;
        std::function<std::unique_ptr<unit_t>()> unit;
        int32_t mode;
        std::function<void()> act;  // steps taken after opening (none: nothing)
        int32_t pages;                      // enabled pages afterwards
        int32_t at;                         // page shown afterwards
    };
    const std::vector<row_t> rows = {
        {"new character: build, looks, result", blank, lvm_new, nullptr, B_BLD | B_MISC | B_DONE, 0},
        {"new character, custom build: every page but spells", blank, lvm_new,
         [this] {
             // The custom build opens all nine pages but spells: 0x1FF less 0x40 gives the 0x1BF
             // expected below.
             pick(d()->bld_list, -2);
             next();
         },
         0x1BF, 1},
        {"new character, ready-made build: looks next", blank, lvm_new,
         [this] {
             // With the bits of pages 1 to 6 off, one step goes from page 0 straight to page 7.
             pick(d()->bld_list, 1);
             next();
         },
         B_BLD | B_MISC | B_DONE, 7},
        {"re-level", [] { return warrior(3, false); }, lvm_relv, nullptr,
         B_RACE | B_CLS | B_ABIS | B_SKLS | B_FEATS | B_DONE, 1},
        {"level-up by a build: the result alone", [] { return warrior(3, false); }, lvm_lvup, nullptr, B_DONE, 8},
        {"level-up of a custom build to 4: abilities", [] { return warrior(3, true); }, lvm_lvup, nullptr,
         B_CLS | B_ABIS | B_SKLS | B_DONE, 2},
        {"level-up of a custom build to 3: feats", [] { return warrior(2, true); }, lvm_lvup, nullptr,
         B_CLS | B_SKLS | B_FEATS | B_DONE, 2},
        {"level-up of a custom build to 2: class, skills, result", [] { return warrior(1, true); }, lvm_lvup, nullptr,
         B_CLS | B_SKLS | B_DONE, 2},
        {"new custom character taking a spellcaster: spells join", blank, lvm_new,
         [this] {
             pick(d()->bld_list, -2);
             next();  // race: a human, whose bonus goes to the first ability
             next();  // class
             // The spells bit joins only once the class is taken, so the mask grows from 0x1BF to
             // 0x1FF on the way to the abilities page.
             pick(d()->cls_list, 3);
             next();
         },
         0x1BF | B_SPLS, 3},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        auto u = r.unit();
        lvup_begin(*u, r.mode);
        if (r.act) r.act();
        EXPECT_EQ(lvup_ctx().steps, r.pages);
        EXPECT_EQ(tabs_mask(), r.pages) << "tabs follow the steps";
        EXPECT_EQ(page(), r.at);
        // The run is closed while `u` is still alive, because the dialog was opened on a reference
        // to it and the next row opens the dialog again.
        lvup_end(0);
    }
}

TEST_F(LvupNav, LevelUpByBuildOffersOnlyDoneAndFinishesAtOnce)
{
    auto u = warrior(3, false);
    const int32_t xp = u->xp;
    lvup_begin(*u, lvm_lvup);
    // The buttons' enabled state is checked after a frame has been run, here and in the tests
    // below.
    frame();
    EXPECT_FALSE(on(d()->rst_btn)) << "start over on the first page";
    EXPECT_FALSE(on(d()->prev_btn)) << "nothing before the first page";
    EXPECT_EQ(u->lv, 3) << "the given unit waits for done";
    // On the result page the next button acts as done: it ends the run and copies the working unit
    // over the given one, which still had level 3 until then.
    next();
    EXPECT_EQ(u->lv, 4) << "done copied the level the build decided";
    EXPECT_EQ(class_level(*u, 1), 4);
    EXPECT_EQ(u->xp, xp);
}

// A custom warrior going from 3 to 4 gets the pages class, abilities, skills and result. The test
// walks to the skills, goes back to the first page, then walks through to the end and checks that
// nothing undone on the way was kept.
TEST_F(LvupNav, BackRestoresTheArrivalStateAndTheFirstPageStartsOver)
{
    auto u = warrior(3, true);
    const std::array<int32_t, 6> abis = u->abis;
    lvup_begin(*u, lvm_lvup);
    ASSERT_EQ(page(), 2);
    pick(d()->cls_list, 1);
    next();
    ASSERT_EQ(page(), 3);
    // The given unit is not written before done, so its record, abilities and skill points serve
    // as the "before" values throughout the walk.
    const std::vector<int32_t> rec = u->clss_rec;
    ASSERT_FALSE(rec.empty());
    EXPECT_EQ(d()->work.clss_rec.back(), rec.back() + 1) << "the class page recorded the level";
    // Button 1 raises ability 0, and button 3 further down raises ability 1.
    press(d()->abi_btns[1]);  // strength +1
    EXPECT_EQ(d()->work.abis[0], abis[0] + 1);
    next();
    ASSERT_EQ(page(), 4);
    const int32_t pts = d()->work.skl_pts;
    EXPECT_GT(pts, u->skl_pts) << "the skills page gave the level's points";

    // Going back restores the working unit as it was on arrival at the abilities page. The raise
    // made there is lost and its point is free again, while the class level recorded one page
    // earlier stays.
    prev();
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(d()->work.abis, abis) << "the raise is undone with the snapshot";
    EXPECT_EQ(d()->raised, -1);
    EXPECT_EQ(d()->pts_left, 1);
    EXPECT_EQ(d()->work.clss_rec.back(), rec.back() + 1) << "what was done before the page stays";
    frame();
    EXPECT_FALSE(on(d()->next_btn)) << "the point is to be spent again";
    EXPECT_TRUE(on(d()->prev_btn));
    EXPECT_TRUE(on(d()->rst_btn));

    // Another ability is raised this time, yet the skill points must equal those of the first
    // visit. Had going back not taken the level's points away, they would now be counted twice.
    press(d()->abi_btns[3]);  // dexterity +1
    next();
    EXPECT_EQ(d()->work.skl_pts, pts) << "entering the skills page again gives the points once";

    prev();  // abilities
    prev();  // class: the first page, so a start over
    EXPECT_EQ(page(), 2);
    // Starting over also forgets the chosen class, but the working unit keeps the level it is
    // being raised to, 4, and not the 3 of the given unit.
    EXPECT_EQ(lvup_ctx().cls, 0);
    EXPECT_EQ(d()->work.clss_rec, rec) << "start over drops the recorded level";
    EXPECT_EQ(d()->work.lv, 4);
    EXPECT_EQ(d()->work.abis, abis);

    // Forward again with a dexterity raise and done: one ability level-up is counted.
    pick(d()->cls_list, 1);
    next();
    press(d()->abi_btns[3]);
    // Two steps are enough here, abilities to skills to result; the limit of four keeps a page
    // that will not advance from looping forever.
    for (int32_t i = 0; i < 4 && page() != 8; ++i) next();
    ASSERT_EQ(page(), 8);
    // Read before done overwrites the unit. Strength was raised and undone earlier, so its counter
    // must stay, while dexterity's grows by exactly one although it was raised twice in the walk.
    const std::array<int32_t, 6> abis4 = u->abis4;
    next();
    EXPECT_EQ(u->lv, 4);
    EXPECT_EQ(u->abis[1], abis[1] + 1);
    EXPECT_EQ(u->abis4[1], abis4[1] + 1);
    EXPECT_EQ(u->abis4[0], abis4[0]);
}

TEST_F(LvupNav, TheResultPageFinishesTheUnitAndShowsItByMode)
{
    // Built from the same text record as the dialog's heading. Only the level-up at the end of
    // this test expects it; the other two modes show the bare sheet.
    const Str heading = str_fmt(u"\n\n<h1 c=ty m hr=c>%s</h1>", get_text(u"s_end_res").n);
    auto shown = [] { return d()->dsc->text(); };

    // A new character of a ready-made build: starting equipment, full health, its sheet.
    auto nu = blank();
    lvup_begin(*nu, lvm_new);
    pick(d()->bld_list, 1);
    next();
    ASSERT_EQ(page(), 7);
    next();
    ASSERT_EQ(page(), 8);
    unit_t& w = d()->work;
    EXPECT_FALSE(w.eqpts.item_ptrs().empty()) << "the build's starting equipment";
    EXPECT_GT(w.hp, 0);
    EXPECT_EQ(w.hp, w.drv[drv_max_hp]);
    EXPECT_EQ(shown(), mk_u_sheet(w, 1074));
    lvup_end(0);

    // A re-level: full health and its sheet, no heading.
    auto r = warrior(3, false);
    // With a single hit point left, full health on the result page cannot simply have been carried
    // over.
    r->hp = 1;
    lvup_begin(*r, lvm_relv);
    // A re-level passes through several pages, but only the class page needs a choice here. The
    // other pages are left as they open, and the limit of eight stops a walk that gets stuck.
    for (int32_t i = 0; i < 8 && page() != 8; ++i) {
        if (page() == 2) pick(d()->cls_list, 1);
        next();
    }
    ASSERT_EQ(page(), 8);
    EXPECT_EQ(d()->work.hp, d()->work.drv[drv_max_hp]);
    EXPECT_EQ(shown(), mk_u_sheet(d()->work, 1074));
    lvup_end(0);

    // A level-up: full health, what changed with the level, the heading of the result over the sheet.
    auto u = warrior(3, false);
    u->hp = 1;
    lvup_begin(*u, lvm_lvup);
    ASSERT_EQ(page(), 8);
    EXPECT_EQ(d()->work.hp, d()->work.drv[drv_max_hp]);
    EXPECT_GT(d()->work.hp, 1);
    // The page should read summary, heading, sheet. The start and the end are compared exactly,
    // and the part between them is only measured.
    Str want = heading;
    want += mk_u_sheet(d()->work, 1074);
    const std::string text = u8(shown());
    EXPECT_EQ(text.rfind("<f=b7><c=y>Level</c><x=200><c=a>3<x=250>-></c><x=300>4\n</f><h3 c=y mgn_t=16>Basics</h3>", 0), 0u)
        << text;
    EXPECT_TRUE(text.ends_with(u8(want))) << text;
    // The level line and the Basics heading take 87 bytes by themselves, so more than 100 bytes
    // before the heading means at least one grown figure was written too.
    EXPECT_GT(text.size(), u8(want).size() + 100) << "the grown figures stand before the result";
}

// A character made in the creation window on build 82 (a ready-made rogue's build, offered there)
// starts without Disable Device: a learned skill waits for a teacher.
TEST_F(LvupNav, ACreatedCharacterOfTheRogueBuildHasNoLearnedSkill)
{
    // The assertion inside pick leaves only pick and not the test, so a missing build has to be
    // ruled out here.
    ASSERT_NE(std::find(pc_blds.begin(), pc_blds.end(), 82), pc_blds.end());
    auto nu = blank();
    lvup_begin(*nu, lvm_new);
    pick(d()->bld_list, 82);
    next();
    ASSERT_EQ(page(), 7);
    next();
    ASSERT_EQ(page(), 8);
    next();
    EXPECT_EQ(nu->bld, 82);
    EXPECT_EQ(nu->cls, 4);
    // The finished unit is read after done. The loop covers every skill it has an entry for, and
    // the count after it wants no entry at all for 58, not merely zero ranks.
    for (const auto& [id, e] : nu->skls)
        EXPECT_EQ(skl_get(id).flags & skl_f_learned, 0) << "skill " << id << " ranks " << e.rks;
    EXPECT_EQ(nu->skls.count(58), 0u) << "Disable Device";
    lvup_end(0);
}

// The level that brings a class its first spells prepares them on the result page even while the
// spell cool-down rule would leave a plain rebuild without a preparation.
TEST_F(LvupNav, AClassesFirstSpellLevelPreparesItsSpellsUnderTheCoolDownRule)
{
    std::unique_ptr<unit_t> u;
    // Looks for the first build whose class casts from level 2 to 10 and raises it to one level
    // below. If spells came at level 4, the unit would stand at 3 and the run would take it
    // across.
    for (int32_t b : pc_blds) {
        auto c = unit_t::from_bld(b, 0, 0, Str(u"Ila"), Str(), Str());
        // A build that yields no unit reads as 0 and drops out at the range check, before `c` is
        // used.
        const int32_t first = c ? cls_by_id(c->cls).first_ring_lv : 0;
        if (first < 2 || first > 10) continue;
        u_lv_up_to(*c, 0, first - 1, true);
        c->btl.side = 0;
        u = std::move(c);
        break;
    }
    ASSERT_NE(u, nullptr) << "a build whose class casts from a later level";
    // This rule is not among the five the fixture saves, so the test keeps the old value and puts
    // it back itself.
    const int32_t cd_keep = hr_spl_cd;
    hr_spl_cd = 1;
    std::vector<const unit_t*> prepared;
    u_gen_hooks().auto_prep_spls = [&](unit_t& w) { prepared.push_back(&w); };
    lvup_begin(*u, lvm_lvup);
    for (int32_t i = 0; i < 8 && page() != 8; ++i) next();
    ASSERT_EQ(page(), 8);
    EXPECT_TRUE(cls_is_first_spl_lv(u->cls, cls_by_id(u->cls).first_ring_lv));
    EXPECT_NE(std::find(prepared.begin(), prepared.end(), &d()->work), prepared.end());
    lvup_end(0);
    hr_spl_cd = cd_keep;
}

TEST_F(LvupNav, EveryOfferedBuildCanBeFinished)
{
    // Each ready-made build goes from its choice to the result with next open on every page.
    ASSERT_GT(pc_blds.size(), 20u);
    // Nothing is typed or chosen after the build, so the name and the outlook that keep next
    // enabled must come from the dialog. Build and name are read from `nu` after the last step,
    // since only done writes them there.
    for (int32_t b : pc_blds) {
        SCOPED_TRACE(b);
        auto nu = blank();
        lvup_begin(*nu, lvm_new);
        pick(d()->bld_list, b);
        frame();
        ASSERT_TRUE(on(d()->next_btn));
        next();
        ASSERT_EQ(page(), 7);
        frame();
        EXPECT_TRUE(on(d()->next_btn)) << "a name and an outlook the build's class allows";
        next();
        ASSERT_EQ(page(), 8);
        frame();
        EXPECT_TRUE(on(d()->next_btn));
        next();
        EXPECT_EQ(nu->bld, b);
        EXPECT_FALSE(nu->name.empty());
        lvup_end(0);
    }
}

// Unlike the walks above, this one asserts that next is enabled before every press, so a page
// whose choices are incomplete fails the test instead of being skipped.
TEST_F(LvupNav, AReLevelOfAFighterAndOfAMageWalksToTheEndAsAPlayerWalks)
{
    // Each page run a frame at a time, its choices made, next pressed only while it is open.
    for (int32_t b : {1, 8}) {
        SCOPED_TRACE(b);
        auto u = unit_t::from_bld(b, 0, 0, Str(u"Pat"), Str(), Str());
        u_lv_up_to(*u, 0, 3, true);
        const int32_t cls = u->cls;
        lvup_begin(*u, lvm_relv);
        // The pages passed, in order; counting the 6s afterwards tells whether the spells page was
        // shown.
        std::vector<int32_t> seen;
        for (int32_t i = 0; i < 10 && page() != 8; ++i) {
            seen.push_back(page());
            // A re-level starts again at level 1 and asks for the class anew, so the unit's own
            // class is chosen to let the end compare it.
            if (page() == 2) pick(d()->cls_list, cls);
            for (pwr_picker_t* pk : {&d()->feat_pk, &d()->spl_pk}) {
                // Feats are picked on page 5 and spells on page 6. Up to `count` entries are
                // ticked, and the first free one is looked up again each time because a tick can
                // change what is free; a null ends the picking early.
                if ((page() == 5 && pk == &d()->feat_pk) || (page() == 6 && pk == &d()->spl_pk))
                    for (int32_t k = 0; k < pk->count; ++k)
                        if (ti_t* f = pk->first_free()) {
                            ASSERT_TRUE(pk->tree->click_check(f));
                            frame();
                        }
            }
            frame();
            ASSERT_TRUE(on(d()->next_btn)) << "page " << page();
            next();
        }
        ASSERT_EQ(page(), 8);
        const bool caster = b == 8;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 6), caster ? 1 : 0) << "spells only for the caster";
        frame();
        ASSERT_TRUE(on(d()->next_btn));
        next();
        // The unit went in at level 3, so level 1 shows that the rebuilt unit replaced it.
        EXPECT_EQ(u->lv, 1) << "rebuilt from the first level";
        EXPECT_EQ(u->cls, cls);
        lvup_end(0);
    }
}

TEST_F(LvupNav, AClickedTabDoesNotMoveThePage)
{
    auto u = warrior(3, true);
    lvup_begin(*u, lvm_lvup);
    ASSERT_EQ(page(), 2);
    const int32_t pts = d()->work.skl_pts;
    // Being enabled is not enough to enter a page by its tab. Entering the skills page hands out
    // points, so a jump would both skip the class choice and change skl_pts.
    d()->tabs_->strip->select(4);  // the skills tab, enabled but not reached
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(d()->tabs_->strip->sel, 2) << "the tab goes back";
    EXPECT_EQ(d()->work.skl_pts, pts) << "the skills page was not entered";
    pick(d()->cls_list, 1);
    next();
    EXPECT_EQ(page(), 3) << "the buttons still move";
}

// Going from 4 to 5 offers class, skills and result, so two steps reach page 8. Without an
// abilities page no raise takes place, and the counters must stay as they were, unlike at level 4
// above.
TEST_F(LvupNav, ALevelWithoutTheAbilitiesPageCountsNoRaise)
{
    auto u = warrior(4, true);
    const std::array<int32_t, 6> abis4 = u->abis4;
    lvup_begin(*u, lvm_lvup);
    EXPECT_FALSE(lvup_ctx().steps & B_ABIS);
    pick(d()->cls_list, 1);
    next();
    next();
    ASSERT_EQ(page(), 8);
    next();
    EXPECT_EQ(u->lv, 5);
    EXPECT_EQ(u->abis4, abis4);
}

TEST_F(LvupNav, TheRunClearsTheContextAndPutsTheScreenUnitBack)
{
    // The global is about to point at a local unit, so the old pointer is kept and put back before
    // that local goes away.
    const unit_t* keep = screen_unit;
    unit_t other;
    screen_unit = &other;
    auto u = warrior(2, true);
    lvup_begin(*u, lvm_lvup);
    EXPECT_EQ(lvup_open, 1);
    EXPECT_EQ(lvup_ctx().unit, &d()->work);
    EXPECT_EQ(lvup_ctx().mode, lvm_lvup);
    EXPECT_EQ(screen_unit, &d()->work);
    // A cancelled run returns false and must undo its globals: the context equals a default one,
    // the open count is 0 again and the screen unit is the one from before the run.
    EXPECT_FALSE(lvup_end(modal_cancel));
    EXPECT_EQ(lvup_ctx(), lvup_ctx_t{});
    EXPECT_EQ(screen_unit, &other);
    EXPECT_EQ(lvup_open, 0);
    EXPECT_EQ(u->lv, 2) << "a cancelled run leaves the unit";

    // One dialog for every run.
    lv_up_dlg_t* first = d();
    auto b = warrior(3, false);
    lvup_begin(*b, lvm_lvup);
    EXPECT_EQ(d(), first);
    // During the run this pointer leads into the dialog's own unit. The dialog outlives the run
    // and is used again, so a pointer left there would later show another character's data.
    EXPECT_EQ(u_dev_cur, &first->work) << "the build's level was developed on the working unit";
    EXPECT_TRUE(lvup_end(modal_ok));
    EXPECT_NE(u_dev_cur, &first->work) << "nothing points into the working unit after a run";
    screen_unit = keep;
}

TEST_F(LvupNav, TheModalRunEndsWithDoneOrWithACancel)
{
    // A level-up by a build: its only page is the result, so a click on done finishes the run.
    auto u = warrior(3, false);
    int frames = 0;
    // The hook runs inside the modal loop and is the test's only way to act while lvup_run blocks.
    // It clicks the middle of the button on frame 3, and after frame 30 it cancels, so a click
    // that does nothing fails the test instead of hanging it.
    app_hooks().layout = [&] {
        if (++frames > 30) end_modal(modal_cancel);
        if (frames == 3) {
            const btn_t* b = d()->next_btn;
            click_at(b->x + b->w / 2, b->y + b->h / 2);
        }
    };
    EXPECT_TRUE(lvup_run(*u, lvm_lvup));
    EXPECT_LT(frames, 30) << "the click ended the run";
    EXPECT_EQ(u->lv, 4);
    EXPECT_EQ(lvup_open, 0);

    // Cancelled: the unit stays as it was.
    frames = 0;
    // The same unit is now at level 4, and a cancel on frame 3 must leave it there.
    app_hooks().layout = [&] {
        if (++frames == 3) end_modal(modal_cancel);
    };
    EXPECT_FALSE(lvup_run(*u, lvm_lvup));
    EXPECT_EQ(u->lv, 4);

    // The level development's dialog hook is this run in level-up mode.
    frames = 0;
    // Here the command is sent to the dialog directly instead of by a click, since the hook's link
    // to the run is what counts.
    app_hooks().layout = [&] {
        if (++frames == 3) d()->on_msg({UI_COMMAND}, d()->next_btn);
        if (frames > 30) end_modal(modal_cancel);
    };
    ASSERT_TRUE(u_lv_dev_hooks().lv_up_dlg);
    EXPECT_TRUE(u_lv_dev_hooks().lv_up_dlg(*u));
    EXPECT_EQ(u->lv, 5);
    // The lambda refers to the local `frames`, so it is removed before the test returns.
    app_hooks().layout = nullptr;
}

// Levelling while the experience allows, the run's seam empty: the game's own dialog opens once for
// every level, and a click on done finishes each.
TEST_F(LvupNav, WhileCanRunsTheDialogForEveryLevel)
{
    hook_state_guard_t hooks;
    // The fixture's level-ups can be redirected through this seam; left empty, lvup_while_can
    // opens the real dialog. The guard above puts the hooks back at the end.
    lvup_run_hooks().run = nullptr;
    auto u = warrior(3, false);
    // Enough experience for level 5 allows exactly two runs from level 3, 3 to 4 and 4 to 5.
    u->xp = xp_for_lv(5);
    int frames = 0, clicks = 0;
    app_hooks().layout = [&] {
        if (++frames > 120) end_modal(modal_cancel);  // waited too long for the dialog's done button
        // A click comes on frames 3, 8, 13 and so on, so each newly opened dialog gets one within
        // a few frames, whenever the previous run ended.
        if (frames % 5 == 3) {
            const btn_t* b = d()->next_btn;
            click_at(b->x + b->w / 2, b->y + b->h / 2);
            ++clicks;
        }
    };
    int32_t cancelled = 0;
    EXPECT_EQ(lvup_while_can(*u, &cancelled), 2);
    EXPECT_LE(frames, 120) << "each run ended on its click";
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(u->lv, 5);
    EXPECT_EQ(lvup_open, 0);
    app_hooks().layout = nullptr;
}

// Repeated level-ups and paid re-levelling, with the dialog runs scripted.
class LvupRuns : public LvupKit {
protected:
    void SetUp() override
    {
        LvupKit::SetUp();
        // Stands in for the dialog: it notes the mode and uses up the next scripted answer, with
        // an empty list meaning done. No dialog raises the unit here, so a finished level-up adds
        // the level itself; otherwise lvup_while_can would see no progress. A re-level leaves the
        // level alone.
        lvup_run_hooks().run = [this](unit_t& u, int32_t mode) {
            runs.push_back(mode);
            const bool ok = answers.empty() || answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            if (ok && mode == lvm_lvup) ++u.lv;
            return ok;
        };
        gold_hooks().confirm = [this](const Str&) { return confirm; };
        // The picks are indices into the list offered, and the order they are given in is the
        // order of the chosen members.
        u_pwr_q_hooks().sel_pcs_dlg_run = [this](const std::vector<unit_t*>& us, int32_t, int32_t, std::vector<unit_t*>& out) {
            for (size_t i : picks) out.push_back(us[i]);
            return true;
        };
    }
    std::vector<int32_t> runs;   // modes run
    std::vector<bool> answers;   // the runs' results in order (none: done)
    bool confirm = true;         // the fee question's answer
    std::vector<size_t> picks;   // party members chosen
};

TEST_F(LvupRuns, WhileCanCountsLevelUpsAndStopsAtACancel)
{
    auto u = warrior(1, true);
    // The 7 is a marker: it must survive every call that ends without a cancel, and only a
    // cancelled run replaces it with 1.
    int32_t cancelled = 7;
    EXPECT_EQ(lvup_while_can(*u, &cancelled), 0) << "no experience, no run";
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(cancelled, 7) << "left untouched";

    u->xp = xp_for_lv(4);
    EXPECT_EQ(lvup_while_can(*u, &cancelled), 3);
    EXPECT_EQ(u->lv, 4);
    EXPECT_EQ(cancelled, 7);

    u->xp = xp_for_lv(7);
    // Experience for level 7 would allow three more levels from 4. The first run is done and the
    // second cancelled, so the count is 1 and no third run is tried.
    answers = {true, false};
    EXPECT_EQ(lvup_while_can(*u, &cancelled), 1);
    EXPECT_EQ(cancelled, 1);
    // Three runs from the call before and two from this one, all in level-up mode; the call
    // without enough experience added none.
    EXPECT_EQ(runs, (std::vector<int32_t>{2, 2, 2, 2, 2}));
    answers = {false};
    EXPECT_EQ(lvup_while_can(*u, nullptr), 0) << "no place for the cancel mark is fine";
}

// Three outcomes on one unit: the question refused, the run cancelled, the run finished. Only the
// last may cost gold, and it costs exactly level_cost2(5).
TEST_F(LvupRuns, APaidReLevelRefundsExactlyTheFeeOfACancel)
{
    auto u = warrior(5, false);
    const double fee = level_cost2(5);
    ASSERT_GT(fee, 0);
    plyr_pty().gold = 100000;
    confirm = false;
    lvup_relevel_paid(*u);
    EXPECT_EQ(plyr_pty().gold, 100000) << "refused: nothing taken";
    EXPECT_TRUE(runs.empty());

    confirm = true;
    answers = {false};
    lvup_relevel_paid(*u);
    EXPECT_EQ(plyr_pty().gold, 100000) << "cancelled: the fee back";
    answers = {true};
    lvup_relevel_paid(*u);
    EXPECT_EQ(plyr_pty().gold, 100000 - fee);
    // Only the two confirmed calls reached the dialog; the refused one did not.
    EXPECT_EQ(runs, (std::vector<int32_t>{1, 1}));

    // One coin short of the fee, with the question still answered yes: the gold stays and no third
    // run is added.
    plyr_pty().gold = fee - 1;
    lvup_relevel_paid(*u);
    EXPECT_EQ(plyr_pty().gold, fee - 1) << "short of gold: refused";
    EXPECT_EQ(runs.size(), 2u);
}

TEST_F(LvupRuns, PartyReLevelRefundsOnlyTheCancelledMembers)
{
    for (int32_t lv : {3, 5, 7}) {
        auto m = warrior(lv, false);
        m->hp = 10;
        join(std::move(m));
    }
    ASSERT_EQ(plyr_pty().alive().size(), 3u);
    plyr_pty().gold = 100000;
    // Indices 0 and 2 are the members of level 3 and 7. The answers are used up in that order, so
    // level 3 finishes and level 7 cancels, which leaves only level_cost2(3) spent. The level-5
    // member is not picked and gets no run.
    picks = {0, 2};
    answers = {true, false};
    lvup_relevel_party();
    EXPECT_EQ(plyr_pty().gold, 100000 - level_cost2(3)) << "the level-7 member cancelled and got its fee back";
    EXPECT_EQ(runs, (std::vector<int32_t>{1, 1}));
}

}  // namespace
