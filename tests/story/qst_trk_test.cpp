// The quest tracker and the quest log on a small generated world: when the tracker shows, where
// it stands, its collapsed and expanded text, what clicking and hovering its lines does in the
// world and in a town, and the log's rows, descriptions and statistics.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/hooks.h"
#include "app/input.h"
#include "app/mtxt_text.h"
#include "app/overlays.h"
#include "app/run_loop.h"
#include "base/game_cmd.h"
#include "base/str_test_util.h"
#include "gui/ctl_fact.h"
#include "gui/dlg_lv.h"
#include "gui/wnd_held.h"
#include "scenes/loc_scene.h"
#include "scenes/wld_scene_test_util.h"
#include "story/gen_quests.h"
#include "story/job_txt.h"
#include "story/jobs.h"
#include "story/qst.h"
#include "scenes/scn_opts.h"
#include "story/qst_trk.h"
#include "story/story_bind.h"
#include "world/wld_mm.h"
#include "world/wld_opts.h"

namespace qst_trk_test {

// Kinds whose texts the expectations spell out.
constexpr const char* kinds = R"(
jobs = {
  [1] = { n = "Price survey", d = "Note the prices of {dst}.", b = "Survey {dst}" },
  [2] = { n = "Mail run", d = "Carry a letter to {dst}.", b = "Bring the letter to {dst}" },
}
)";

// Fixture that puts a small generated world with two sites under the tracker, the log and their
// text builders. A test adds job records straight to the stores, sets the switches and the scene
// kind, calls rebuild, then reads the window or sends it messages. Much of what it touches is
// global state, so the values found at construction are kept in the private fields and put back in
// TearDown.
class QstTrk : public WldSceneKit {
protected:
    void SetUp() override
    {
        WldSceneKit::SetUp();
        story_bind();
        lua_State* L = script_context().L;
        // luaL_loadstring only compiles the chunk. The jobs table exists once lua_pcall has run
        // it, which has to come before the job kinds are reset and used.
        ASSERT_EQ(luaL_loadstring(L, kinds), 0);
        ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
        job_kinds_reset();
        gen_world({40, 24}, {10, 10});
        // Creation order matters: LinkTargets writes the ids out as literals, with Ashford as 1
        // and Brook as 2.
        ash = site_create({12, 10}, st_cty, 0, Str(u"Ashford"))->id;
        brook = site_create({20, 14}, st_vlg, 0, Str(u"Brook"))->id;
        game_cmd_queue_clear();
    }
    void TearDown() override
    {
        // The layout hooks the tests install capture their locals by reference, so the hook goes
        // first, before any later step could run a frame.
        app_hooks().layout = nullptr;
        if (wnd_t* w = qst_trk_wnd())
            w->show(false);
        job_st() = job_store_t{};
        plyr_pty().jobs.clear();
        gen_quest_reset_all();
        qst_reset_all();
        show_qst_trks = show_;
        qst_trks_exp = exp_;
        wmm_cfg = wmm_;
        mm_state().height = mm_h_;
        scene_kind = kind_;
        qst_trk_dirty = 0;
        mtxt_hot_key.assign(u"");
        set_mouse_logical_pos(mouse_);
        set_bottom_hint(Str());
        game_cmd_queue_clear();
        job_kinds_reset();
        WldSceneKit::TearDown();
    }
    // A mail run from Ashford to Brook, held.
    job_rec_t& hold_mail(int32_t id, int32_t dur, int32_t flags)
    {
        job_rec_t j;
        j.id = id;
        j.type = 2;
        j.src = ash;
        j.dst = brook;
        j.dur = dur;
        j.flags = flags;
        job_st().job_map[id] = j;
        plyr_pty().jobs.push_back(id);
        return job_st().job_map[id];
    }
    // The tracker rebuilt now.
    void rebuild()
    {
        // qst_trk_update does nothing unless the dirty flag is raised, so a changed setting shows
        // up only after this.
        qst_trk_dirty = 1;
        qst_trk_update();
    }
    bool shown() const
    {
        // A tracker that was never built and one that exists but is hidden both count as not
        // shown.
        const wnd_t* w = qst_trk_wnd();
        return w != nullptr && !w->has_style(ws_hidden);
    }
    std::string link(int32_t id, const char* name) const
    {
        return "<c=fc_bb t=#wsite_" + std::to_string(id) + ">" + name + "</c>";
    }
    // Runs f, which opens a modal window; the window on top is noted and closed.
    wnd_t* modal_of(const std::function<void()>& f)
    {
        // Stays null when f opens no modal window, which lets callers assert that one appeared.
        // The pointer is taken before the window is closed, so callers use it only to compare
        // identity.
        wnd_t* seen = nullptr;
        // The hook runs from inside the modal loop that f blocks in. Without its end_modal call, f
        // would not return. It captures a local, so it is removed again before this method
        // returns.
        app_hooks().layout = [&] {
            if (wnd_t* top = modal_top()) {
                seen = top;
                end_modal(modal_cancel);
            }
        };
        f();
        app_hooks().layout = nullptr;
        return seen;
    }

    int32_t ash = 0, brook = 0;

private:
    int32_t show_ = show_qst_trks, exp_ = qst_trks_exp, wmm_ = wmm_cfg, mm_h_ = mm_state().height, kind_ = scene_kind;
    pt_t mouse_ = mouse_logical_pos();

protected:
    // The pointer put on the middle of the tracker's hot spot of a key, as a click puts it there;
    // the hot key the last frame drew is left stale, as when the pointer came in the click's batch.
    void point_at(const wnd_t& w, const char16_t* key)
    {
        mtxt_hot_key.assign(u"");
        // Only the first rectangle of a matching hot spot is used, and spots with no rectangle are
        // passed over. If nothing matches, the test is marked failed but carries on with the
        // pointer where it was.
        for (const mtxt_hot_t& h : w.mtext.layout.hots)
            if (h.key.equals(key) && !h.rects.empty()) {
                const pt_t o = w.text_pos();
                const rect_t& r = h.rects.front();
                // Hot spot rectangles are relative to the laid-out text, so the window's text
                // position and the text bounds are added. With a text position of 100, bounds at 4
                // and a rectangle at x 10 that is 20 wide, the pointer lands at x 124.
                set_mouse_logical_pos({o.x + w.mtext.bounds().x + r.x + r.w / 2, o.y + w.mtext.bounds().y + r.y + r.h / 2});
                return;
            }
        ADD_FAILURE() << "no hot spot " << u8(key) << " in " << u8(w.text());
    }
};

TEST_F(QstTrk, ShownOnlyWithContentInTheMapScenesAndNotUnderTheFullMap)
{
    show_qst_trks = 1;
    scene_kind = 1;
    rebuild();
    EXPECT_FALSE(shown()) << "nothing held: no tracker, even when it is switched on";
    hold_mail(1, 5, 0);
    struct row_t {
        int32_t kind, show;
        bool max, want;
    };
    // The first four rows vary only the scene kind, with the switch on and the full map off. The
    // fifth turns the switch off and the last sets the full map bit.
    const row_t rows[] = {
        {1, 1, false, true}, {5, 1, false, true}, {0, 1, false, false}, {6, 1, false, false},
        {4, 0, false, false}, {2, 1, true, false},
    };
    for (const row_t& r : rows) {
        scene_kind = r.kind;
        show_qst_trks = r.show;
        // Sets or clears just the one bit, leaving the other mini-map settings as they were.
        wmm_cfg = r.max ? (wmm_cfg | (1 << wmm_b_max)) : (wmm_cfg & ~(1 << wmm_b_max));
        rebuild();
        EXPECT_EQ(shown(), r.want) << "scene kind " << r.kind << ", switch " << r.show << ", full map " << r.max;
    }
    // Without a change raised nothing is rebuilt.
    scene_kind = 1;
    show_qst_trks = 1;
    wmm_cfg &= ~(1 << wmm_b_max);
    // The last row left the tracker hidden and its rebuild used up the flag. The settings now
    // allow it to show, yet it stays hidden until the flag is raised again.
    qst_trk_update();
    EXPECT_FALSE(shown());
    rebuild();
    EXPECT_TRUE(shown());
}

TEST_F(QstTrk, ADestroyedTrackerIsNotTakenForANewWindowAtItsAddress)
{
    show_qst_trks = 1;
    scene_kind = 1;
    hold_mail(1, 5, 0);
    rebuild();
    wnd_t* old = qst_trk_wnd();
    ASSERT_NE(old, nullptr);
    // Makes the next window take the freed address, so comparing pointers alone could not tell the
    // two apart. The assertion below confirms that this really happened before anything is
    // concluded from it.
    ui_wnd_reuse_next(old);
    ui_destroy_wnd(old);
    wnd_t* stranger = ui_new_overlay(0, 0, 10, 10);
    ASSERT_EQ(stranger, old) << "the new window takes the freed address";
    EXPECT_EQ(qst_trk_wnd(), nullptr);
    rebuild();
    EXPECT_NE(qst_trk_wnd(), nullptr) << "a tracker of its own";
    EXPECT_NE(qst_trk_wnd(), stranger);
    EXPECT_TRUE(stranger->text().empty()) << "the tracker's text stays out of the newcomer";
    ui_destroy_wnd(stranger);
}

TEST_F(QstTrk, StandsUnderTheHeaderAndTheMiniMapAtTheRightEdge)
{
    show_qst_trks = 1;
    scene_kind = 1;
    hold_mail(1, 5, 0);
    mm_state().height = 0;
    rebuild();
    wnd_t* w = qst_trk_wnd();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->w, 256) << "no mini-map shown: the least width";
    // The top is a running sum: 56 with no mini-map, 206 with one 150 high, and 406 once the 200
    // high local mini-map is added.
    EXPECT_EQ(w->y, 8 + 48);
    EXPECT_EQ(w->x + w->w, ui_screen_size().w);
    mm_state().height = 150;
    rebuild();
    EXPECT_EQ(w->y, 8 + 48 + 150);
    EXPECT_GE(w->w, 256);
    EXPECT_LE(w->w, 320);
    loc_mm_state_t& lmm = loc_mm_state();
    const loc_mm_state_t keep = lmm;
    lmm.shown = true;
    lmm.rect = {0, 0, 200, 200};
    EXPECT_EQ(qst_trk_top(), 8 + 48 + 150 + 200);
    // The fixture does not save the local mini-map state, so the test puts it back itself.
    lmm = keep;
}

TEST_F(QstTrk, CollapsedKeepsTheTitleWithTheCountExpandedListsTheJobs)
{
    hold_mail(1, 5, 0);
    hold_mail(2, 3, jf_met);
    hold_mail(3, -1, jf_failed);
    const std::string b = link(brook, "Brook");
    qst_trks_exp = 0;
    // The count covers held jobs in any state, so the met and the failed one make it three.
    // Collapsed, the text ends right after the title's line break.
    EXPECT_EQ(u8(qst_trk_text()),
              "<f=b+ c=y><t=\"$s_qsts_nd\">Quests (3)<r><ico=ico/_s_exp_0 t=\"$s_expand_all\"></r></t></f>\n");
    qst_trks_exp = 1;
    EXPECT_EQ(u8(qst_trk_text()),
              "<f=b+ c=y><t=\"$s_qsts_nd\">Quests (3)<r><ico=ico/_s_exp_1 t=\"$s_collapse_all\"></r></t></f>\n<dy=4>"
              "<t=#job_1><ico=ico/qst_send_mail> <ico=ico/day>5 Bring the letter to " + b + "</t>\n"
              "<t=#job_2><ico=ico/qst_send_mail> <ico=ico/day>3 Bring the letter to " + b + "</t>\n"
              "<t=#job_3><ico=ico/qst_send_mail> expired Bring the letter to " + b + "</t>");
    plyr_pty().jobs.clear();
    EXPECT_EQ(u8(qst_trk_text()), "");
    // Counted but not listed (a generated quest outside the generated world): nothing to cut, the
    // gap's tag stays whole.
    world_kind = wk_fixed;
    // Gives the title something to count while no line can be produced for it, so the expanded
    // text is the title and the bare gap tag.
    gen_quest_st().my.push_back(5);
    EXPECT_EQ(u8(qst_trk_text()),
              "<f=b+ c=y><t=\"$s_qsts_nd\">Quests (1)<r><ico=ico/_s_exp_1 t=\"$s_collapse_all\"></r></t></f>\n<dy=4>");
}

TEST_F(QstTrk, ClickOnTheTitleIconTogglesAndHoverDoesNot)
{
    show_qst_trks = 1;
    scene_kind = 1;
    qst_trks_exp = 1;
    hold_mail(1, 5, 0);
    rebuild();
    wnd_t* w = qst_trk_wnd();
    ASSERT_NE(w, nullptr);
    point_at(*w, u"$s_collapse_all");
    qst_trk_on_msg({UI_HOVER_CHG}, w);
    EXPECT_EQ(qst_trks_exp, 1);
    qst_trk_on_msg({UI_COMMAND}, nullptr);
    EXPECT_EQ(qst_trks_exp, 1) << "a message of another window";
    // Same pointer position as for the hover and the foreign message, so only the message kind and
    // its window decide whether the list toggles.
    qst_trk_on_msg({UI_COMMAND}, w);
    EXPECT_EQ(qst_trks_exp, 0);
    EXPECT_NE(qst_trk_dirty, 0);
    // No flag is raised by hand here: the click itself must have done it. The rebuild also
    // replaces the icon's key, which is why the pointer is placed again under the expand key.
    qst_trk_update();
    EXPECT_EQ(u8(w->text()).find("<dy=4>"), std::string::npos) << "collapsed to the title";
    point_at(*w, u"$s_expand_all");
    qst_trk_on_msg({UI_COMMAND}, w);
    EXPECT_EQ(qst_trks_exp, 1);
}

TEST_F(QstTrk, AJobLineTravelsInTheWorldAndOpensTheLogInATown)
{
    show_qst_trks = 1;
    hold_mail(4, 5, 0);
    scene_kind = 1;
    wld_scene_t* s = enter_scene();
    ASSERT_NE(s, nullptr);
    rebuild();
    wnd_t* w = qst_trk_wnd();
    ASSERT_NE(w, nullptr);
    point_at(*w, u"#job_4");
    qst_trk_on_msg({UI_HOVER_CHG}, w);
    EXPECT_EQ(u8(bottom_hint().text()), "<ico24=kb/m_l> Travel there");
    qst_trk_on_msg({UI_COMMAND}, w);
    ASSERT_FALSE(wld_travel_path.empty()) << "the journey to the job's destination is planned";
    // The job is not met, so the journey ends at its destination, Brook's cell.
    EXPECT_EQ(wld_travel_path.back(), (pt_t{20, 14}));

    // In a town the same click opens the log instead.
    wld_travel_reset();
    scene_kind = 4;
    point_at(*w, u"#job_4");
    wnd_t* opened = modal_of([&] { qst_trk_on_msg({UI_COMMAND}, w); });
    ASSERT_NE(opened, nullptr) << "the click opens a window";
    EXPECT_EQ(opened, qst_log_dlg());
    // The path was reset before this click, so an empty one proves the click in town planned no
    // journey.
    EXPECT_TRUE(wld_travel_path.empty());
    // A line that points nowhere opens the log in the world too.
    scene_kind = 1;
    // The title's key is a tooltip text rather than a job or site link, so there is nowhere to
    // travel to.
    point_at(*w, u"$s_qsts_nd");
    opened = modal_of([&] { qst_trk_on_msg({UI_COMMAND}, w); });
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened, qst_log_dlg());
}

TEST_F(QstTrk, LinkTargets)
{
    hold_mail(4, 5, jf_met);
    struct row_t {
        const char* link;
        bool ok;
        int32_t site;
        pt_t cell;
        bool job;
    };
    // The job flag follows the form of the link, not the outcome: #job_9 names no held job and
    // fails, yet is still marked as a job. Site and cell are compared only for links that resolve.
    const row_t rows[] = {
        {"#wsite_2", true, 2, {20, 14}, false},
        {"#job_4", true, 1, {12, 10}, true},  // met: back to the source
        {"#job_9", false, 0, {-1, -1}, true},
        {"#wsite_99", false, 0, {-1, -1}, false},
        {"#qst_3", false, 0, {-1, -1}, false},
        {"", false, 0, {-1, -1}, false},
    };
    ASSERT_EQ(ash, 1);
    ASSERT_EQ(brook, 2);
    for (const row_t& r : rows) {
        qst_link_tgt_t t;
        EXPECT_EQ(qst_link_target(S(r.link), t), r.ok) << r.link;
        if (r.ok) {
            EXPECT_EQ(t.site, r.site) << r.link;
            EXPECT_EQ(t.cell, r.cell) << r.link;
        }
        EXPECT_EQ(t.job, r.job) << r.link;
    }
}

TEST_F(QstTrk, LogListsQuestsThenJobsWithDescriptionsAndStatistics)
{
    hold_mail(7, 5, 0);
    hold_mail(8, 2, 0);
    // Three different counts, so a mix-up between them would show in the tooltip.
    job_st().done = 4;
    job_st().failed = 1;
    job_st().aborted = 2;
    std::vector<std::string> rows, descs;
    Str tip;
    std::vector<int32_t> cmds;
    // Command codes are gathered both from this hook and from the queue drained after the dialog,
    // so the check holds whichever way the log announces itself.
    app_hooks().cmd = [&](const game_cmd_t& c) {
        cmds.push_back(c.code);
        return 0;
    };
    app_hooks().layout = [&] {
        wnd_t* top = modal_top();
        if (!top)
            return;
        auto* d = static_cast<lv_dsc_dlg_t*>(top);
        // Rows and descriptions are read while the dialog is still open. Each run appends, so the
        // later size check also shows that they were gathered exactly once.
        for (li_t* it : d->list->items) {
            rows.push_back(u8(it->txt.text()));
            descs.push_back(u8(job_row_desc(it)));
        }
        if (wnd_t* b = qst_log_stats_btn())
            tip = b->tip_text;
        end_modal(modal_cancel);
    };
    EXPECT_EQ(jobs_qst_log(), modal_cancel);
    app_hooks().layout = nullptr;
    ASSERT_EQ(rows.size(), 2u);
    // Row 0 is checked against job 7 and description 1 against job 8, which also fixes the order
    // as the order of taking.
    EXPECT_EQ(rows[0], u8(job_board_line(job_by_id(7))));
    EXPECT_EQ(descs[1], u8(job_full_text(job_by_id(8), true)));
    EXPECT_EQ(u8(tip), "Jobs completed: 4\nJobs failed: 1\nJobs given up: 2");
    while (auto c = game_cmd_take(false))
        cmds.push_back(c->code);
    app_hooks().cmd = nullptr;
    EXPECT_NE(std::find(cmds.begin(), cmds.end(), gcmd_qst_log_opened), cmds.end());
}

}  // namespace qst_trk_test
