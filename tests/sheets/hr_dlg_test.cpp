// The house-rule dialog driven inside its own modal run: what may be edited and confirmed by mode
// and changes left, what a confirmation writes, recalculates and uses up, the bulk buttons and a
// cancel that writes nothing; and the frames of mode 0 without changes and of mode 1.
#include <filesystem>
#include <string>

#include "app/run_loop.h"
#include "base/str_test_util.h"
#include "rules/hr.h"
#include "sheets/hr_dlg.h"
#include "support/script_show_kit.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/stats/u_stat_q.h"
#include "../rules/hr_fixture.h"

namespace hr_dlg_test {

// Control passes back and forth inside one call: a test stores a script, calls hr_dlg_run, and the
// layout hook set up here calls that script from within the modal loop until something ends the
// dialog. Only then does hr_dlg_run return and the test check what was left behind.
class HrDlgTest : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        hr_tbl_reset();
        // Rows without a variable are skipped; all the others start at 0, so a mark expected as 1
        // must come from the test itself.
        for (hr_t& r : hr_tbl)
            if (r.var)
                *r.var = 0;
        plyr_pty().clear();
        join(std::make_unique<unit_t>());
        app_hooks().layout = [this] {
            // The count is not reset between runs, so all dialogs of one test share the 300
            // frames. A script that never ends its dialog is stopped here instead of hanging the
            // test.
            if (++frames > 300) {
                end_modal(modal_quit);
                return;
            }
            auto* d = dynamic_cast<hr_dlg_t*>(modal_top());
            if (!d) {
                // The help that a dialog with a help text opens by itself on its first show.
                ++helps;
                end_modal(modal_cancel);
            } else if (script) {
                script(d);
            }
        };
    }
    void TearDown() override
    {
        ScriptShowKit::TearDown();
        plyr_pty().clear();
    }
    // The list index of a rule's item.
    static int32_t item_of(hr_dlg_t* d, const char* key)
    {
        // Goes through the table row, which the items carry as their value, because list positions
        // shift when rows are hidden. A rule that is not listed gives -1.
        return d->list->find_value(hr_row_of(key));
    }
    static bool on(const wnd_t* w) { return w->shown() && !w->has_style(ws_disabled); }

    hr_state_guard_t keep_;
    // Scripts capture locals of the test by reference. That holds because hr_dlg_run returns only
    // after the modal run is over, while those locals are still alive.
    std::function<void(hr_dlg_t*)> script;  // per-frame script of the running dialog
    int frames = 0;                         // frames run so far
    int helps = 0;                          // help boxes closed
};

// Mode, changes left and marks clicked -> what the dialog allows and what confirming it does.
TEST_F(HrDlgTest, ModeAndChangesLeftDecideEditingOkAndWhatAConfirmationUses)
{
    struct row_t {
        int32_t mode, left, clicks;
        bool editable, ok, label;
        int32_t left_after;
        bool written, recalculated;
    };
    // In mode 0 editing needs a positive count and OK needs a changed mark. A confirmation costs
    // one change however many marks differ: 3 left with 2 clicks leaves 2. Mode 1 ignores the
    // count, allows OK with no click and does not recalculate.
    const row_t rows[] = {
        // mode left clicks | editable  ok     label  | left  written recalculated
        {0, 0, 0, false, false, false, 0, false, false},
        {0, 0, 1, false, false, false, 0, false, false},
        {0, -5, 1, false, false, false, -5, false, false},
        {0, 3, 0, true, false, true, 3, false, false},
        {0, 10, 0, true, false, true, 10, false, false},
        {0, 3, 1, true, true, true, 2, true, true},
        {0, 3, 2, true, true, true, 2, true, true},
        {0, 1, 2, true, true, true, 0, true, true},
        {1, 0, 0, true, true, false, 0, false, false},
        {1, 4, 2, true, true, false, 4, true, false},
    };
    const char* rules[] = {"hr_low_abi", "hr_no_bsb"};
    for (const row_t& r : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << r.mode << " left " << r.left << " clicks " << r.clicks);
        // Earlier rows may have written these rules, so each row starts again from unmarked ones.
        hr_low_abi = hr_no_bsb = 0;
        hr_mods_left = r.left;
        unit_t* u = plyr_pty().members.front();
        // A marker value: if it is still there after the run, the member's figures were not
        // recalculated.
        u->drv[drv_max_hp] = 12345;
        bool editable = false, ok = false, label = false, greyed = false;
        rect_t label_room{}, label_used{};
        int32_t open = 0;
        std::string label_text;
        script = [&](hr_dlg_t* d) {
            open = hr_dlg_open;
            editable = !d->list->has_ex_style(lvs_checks_ro);
            greyed = (d->list->item_at(item_of(d, rules[0]))->flags & lif_check_grey) != 0;
            // The clicks are sent even when the list is read-only, so the rows with 0 or -5 left
            // prove that such a click changes nothing.
            for (int32_t i = 0; i < r.clicks; ++i)
                click_item(d->list, item_of(d, rules[i]));
            // Brings the buttons in line with the new marks before their state is read.
            d->update();
            ok = on(d->ok_btn);
            label = d->mods_lbl->shown();
            label_text = u8(d->mods_lbl->text());
            label_room = d->mods_lbl->client_rect();
            label_used = d->mods_lbl->mtext.bounds();
            // A disabled OK could not end the run, so those rows leave by cancelling, which makes
            // hr_dlg_run return false.
            if (ok)
                click_wnd(d->ok_btn);
            else
                end_modal(modal_cancel);
        };
        EXPECT_EQ(hr_dlg_run(r.mode), r.ok);
        EXPECT_EQ(open, 1);
        EXPECT_EQ(hr_dlg_open, 0);
        EXPECT_EQ(hr_dlg_mode, r.mode);
        EXPECT_EQ(editable, r.editable);
        EXPECT_EQ(greyed, !r.editable);
        EXPECT_EQ(ok, r.ok);
        EXPECT_EQ(label, r.label);
        if (r.label) {
            // The label was read before confirming, so it shows the old count: 3 in the row that
            // ends with 2.
            EXPECT_EQ(label_text, "<t=$s_mods_left><ico=ico/modfs> " + std::to_string(r.left) + "</t>");
            EXPECT_LE(label_used.w, label_room.w) << "the count fits its label";
            EXPECT_LE(label_used.h, label_room.h) << "on one line";
        }
        EXPECT_EQ(hr_mods_left, r.left_after);
        EXPECT_EQ(hr_low_abi, r.written ? 1 : 0);
        EXPECT_EQ(hr_no_bsb, (r.written && r.clicks > 1) ? 1 : 0);
        EXPECT_EQ(u->drv[drv_max_hp] != 12345, r.recalculated);
    }
}

TEST_F(HrDlgTest, BulkButtonsChangeOnlyTheMarksAndCancelWritesNothing)
{
    const int32_t low = hr_row_of("hr_low_abi");
    // Gives this rule a default that differs from its current 0, so that the defaults button has
    // something to change.
    hr_tbl[size_t(low)].def = 1;
    hr_no_bsb = 1;
    hr_mods_left = 2;
    std::vector<std::string> seen;
    // Sums up the dialog as two mark digits and the state of the two buttons: "10 revert ok" means
    // only the first rule is marked and both buttons are usable.
    auto marks = [&](hr_dlg_t* d) {
        std::string s;
        for (const char* k : {"hr_low_abi", "hr_no_bsb"})
            s += d->list->item_at(item_of(d, k))->checked() ? '1' : '0';
        d->update();
        return s + (on(d->rst_btn) ? " revert" : " -") + (on(d->ok_btn) ? " ok" : " -");
    };
    script = [&](hr_dlg_t* d) {
        seen.push_back(marks(d));
        click_wnd(d->def_btn);
        seen.push_back(marks(d));
        click_wnd(d->clr_btn);
        seen.push_back(marks(d));
        click_wnd(d->rst_btn);
        seen.push_back(marks(d));
        // Leaves an unconfirmed change, marks 00 against the stored 0 and 1, for the cancel to
        // discard.
        click_wnd(d->clr_btn);
        EXPECT_EQ(hr_no_bsb, 1) << "nothing is written before OK";
        end_modal(modal_cancel);
    };
    EXPECT_FALSE(hr_dlg_run(0));
    // Current values 01, defaults 10, cleared 00, then reverted to 01, where both buttons go off
    // again because nothing differs.
    EXPECT_EQ(seen, (std::vector<std::string>{"01 - -", "10 revert ok", "00 revert ok", "01 - -"}));
    EXPECT_EQ(hr_low_abi, 0);
    EXPECT_EQ(hr_no_bsb, 1);
    EXPECT_EQ(hr_mods_left, 2);

    // Rows that are hidden are not listed; headers carry no check box.
    hr_tbl[size_t(low)].hide = 1;
    script = [&](hr_dlg_t* d) {
        EXPECT_EQ(item_of(d, "hr_low_abi"), -1);
        const li_t* first = d->list->item_at(0);
        EXPECT_TRUE(first->flags & lif_no_check);
        end_modal(modal_cancel);
    };
    hr_dlg_run(1);
}

TEST_F(HrDlgTest, FramesOfModeZeroWithoutChangesAndOfModeOne)
{
    for (int32_t mode : {0, 1}) {
        // With no changes left mode 0 is drawn locked, while mode 1 stays editable.
        hr_mods_left = 0;
        script = [&](hr_dlg_t*) {
            // The ground goes first because the windows are drawn over it, and the tree is updated
            // before drawing so the frame shows its current state.
            show_ground_scene_t ground;
            ground.draw();
            wnd_tree().update_tree(&ui_desktop_wnd());
            wnd_tree().draw_tree(&ui_desktop_wnd());
            save_frame("hr_dlg_mode" + std::to_string(mode) + ".png");
            end_modal(modal_cancel);
        };
        EXPECT_FALSE(hr_dlg_run(mode));
    }
}

}  // namespace hr_dlg_test
