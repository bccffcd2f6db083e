// The arena's party dialogs in the real start-up run in-process, driven by the mouse as a player
// drives them: the spell preparation dialog takes a spell by a click on it and clears a slot by a
// click on the slot, and the choice outlives the dialog and a save and load; the reserve takes a
// member by a click on its portrait and gives it back the same way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/draw_core.h"
#include "app/hooks.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "app/wnd_tree.h"
#include "base/game_cmd.h"
#include "base/utf.h"
#include "gui/box.h"
#include "gui/btn.h"
#include "gui/dlg.h"
#include "items/arena/arn_state.h"
#include "menus/arn_save.h"
#include "menus/arn_scene.h"
#include "menus/encs_dlg.h"
#include "menus/main_menu.h"
#include "scenes/adv_scene.h"
#include "scenes/wld_scene.h"
#include "program/real_start.h"
#include "gui/lv.h"
#include "gui/mmo.h"
#include "sheets/bk_pcs_dlg.h"
#include "sheets/lvup_dlg.h"
#include "sheets/sheet_opts.h"
#include "sheets/spl_prep_dlg.h"
#include "sheets/u_bar.h"
#include "units/party/u_pty.h"
#include "units/progress/u_cls.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "units/save/u_game_vars.h"

namespace party_dlgs_road_test {

// Settings: no tutorials and no first-time help over the dialogs; spells are not prepared by
// themselves, so what a reopened dialog shows is the player's own choice.
const std::string config = std::string(real_start_t::default_config) +
                           "tuts_on=0\r\nauto_prep_spls=0\r\ns_prep_spls=1\r\ns_bk_pcs=1\r\n";

void shown_buttons(wnd_t* w, std::vector<btn_t*>& out)
{
    for (wnd_t* c : w->children) {
        if (!c->shown())
            continue;
        if (auto* b = dynamic_cast<btn_t*>(c); b && c->w > 0 && c->h > 0)
            out.push_back(b);
        shown_buttons(c, out);
    }
}

// The mouse of the run: moves onto a point, rests two frames, presses and releases.
class mouse_t {
public:
    explicit mouse_t(scripted_input_t& in) : in_(in) {}

    // True on the frame after the click was sent.
    bool click(pt_t p)
    {
        const int s = step_++;
        if (s == 0) {
            in_.pos = p;
            push_ui_event({UI_MOUSE_MOVE, p.x, p.y});
        }
        if (s == 2) {
            push_ui_event({UI_LBTN_DOWN, p.x, p.y});
            push_ui_event({UI_LBTN_UP, p.x, p.y});
        }
        if (s < 4)
            return false;
        step_ = 0;
        return true;
    }
    bool click(const wnd_t& w) { return click({w.x + w.w / 2, w.y + w.h / 2}); }
    bool click_item(const lv_t& l, int32_t index)
    {
        const rect_t r = l.item_rect(index);
        return click({r.x + r.w / 2, r.y + r.h / 2});
    }
    // Clicks the encounters dialog's button of a command; false while it is not there yet.
    bool click_cmd(int32_t cmd)
    {
        encs_dlg_t* d = encs_dlg();
        if (!d || !d->shown())
            return false;
        std::vector<btn_t*> btns;
        shown_buttons(d, btns);
        for (btn_t* b : btns)
            if (b->id == cmd)
                return click(*b);
        return false;
    }

private:
    scripted_input_t& in_;
    int step_ = 0;
};

// Frames for a reader: with OMBRATH_FRAME_DIR set, the frame drawn after a request is written there
// as a PNG under the requested name.
class shots_t {
public:
    void ask(const std::string& name) { pending_ = name; }
    // Hooks the frame's last drawing phase; called once, from the first frame.
    void hook()
    {
        auto prev = app_hooks().render;
        app_hooks().render = [this, prev] {
            if (prev)
                prev();
            const char* dir = std::getenv("OMBRATH_FRAME_DIR");
            if (ui_render_phase != 4 || pending_.empty() || dir == nullptr)
                return;
            std::filesystem::create_directories(dir);
            save_frame_png(str_from_utf8((std::filesystem::path(dir) / (pending_ + ".png")).string().c_str()));
            pending_.clear();
        };
    }

private:
    std::string pending_;
};

// A confirmation box asked by the dialogs is answered yes; true when one was.
bool answer_yes()
{
    box_slot_t* cfm = box_slot("cfm");
    if (!cfm || !cfm->busy)
        return false;
    end_modal(modal_ok);
    return true;
}

void refill_party_bars(wnd_t* w)
{
    for (wnd_t* c : w->children) {
        if (auto* b = dynamic_cast<u_bar_t*>(c); b && b->units == &plyr_pty().members)
            u_bar_show_pty(b);
        refill_party_bars(c);
    }
}

unit_t* first_prep_caster()
{
    for (unit_t* u : plyr_pty().members)
        if (u && u_has_prep_caster(*u))
            return u;
    return nullptr;
}

// Index of the first learned cell of the learned grid's row 0 whose spell differs from id.
int32_t other_spell_cell(const spl_lv_t& learned, int32_t id)
{
    for (int32_t i = 0; i < learned.cols(); ++i)
        if (learned.cell(i) > 0 && learned.cell(i) != id)
            return i;
    return -1;
}

TEST(PartyDlgsRoad, ASpellIsPreparedByAClickClearedByAClickAndKeptAfterCloseSaveAndLoad)
{
    const int32_t auto_kept = auto_prep_spls;
    real_start_t start(config);
    mouse_t mouse(start.input);
    int step = 0;
    int32_t cls = 0, caster_id = 0, chosen = 0, first = 0;
    bool first_put = false;
    std::vector<int32_t> row_in_dlg, row_closed, row_loaded;
    bool cleared_seen = false;
    shots_t shots;
    start.run([&](int frame) {
        if (frame == 1)
            shots.hook();
        if (frame > 1200) {
            app_request_quit();
            return;
        }
        spl_slots_dlg_t* d = spl_slots_dlg();
        const bool dlg_up = d && d->shown();
        switch (step) {
        case 0:
            if (frame > 3) {
                main_menu_hooks().show_arena();
                ++step;
            }
            return;
        case 1:
            if (encs_dlg() && encs_dlg()->shown() && first_prep_caster() && mouse.click_cmd(arn_cmd_spells))
                ++step;
            return;
        case 2:  // the dialog on the first caster: a first spell put by a click
            if (!dlg_up || !d->slots || d->slots->count() == 0 || !d->slot_rows || d->slot_rows->empty())
                return;
            if (caster_id == 0) {
                caster_id = d->unit()->id;
                cls = d->clss->item_at(d->clss->sel) ? d->clss->item_at(d->clss->sel)->value : 0;
                // Every slot of the first row emptied, so the spell's place is known.
                for (int32_t& v : (*d->slot_rows)[0])
                    v = 0;
            }
            first = d->learned->cell(0);
            if (mouse.click_item(*d->learned, 0)) {
                first_put = (*d->slot_rows)[0][0] == first && first > 0;
                ++step;
            }
            return;
        case 3:  // the slot cleared by a click on it
            if (mouse.click_item(*d->slots, 0)) {
                cleared_seen = (*d->slot_rows)[0][0] == 0;
                shots.ask("spell_slot_cleared_by_click");
                step = 31;
            }
            return;
        case 31: {  // another level-1 spell put by a click
            const int32_t cell = other_spell_cell(*d->learned, first);
            if (cell < 0) {
                step = 99;
                app_request_quit();
                return;
            }
            chosen = d->learned->cell(cell);
            if (mouse.click_item(*d->learned, cell)) {
                row_in_dlg = (*d->slot_rows)[0];
                shots.ask("spell_prepared_by_click");
                step = 4;
            }
            return;
        }
        case 4:
            if (frame % 4 == 0) {  // the frame after the shot
                end_modal(modal_ok);
                ++step;
            }
            return;
        case 5:
            if (dlg_up)
                return;
            for (unit_t* u : plyr_pty().members)
                if (u && u->id == caster_id && u->prep_spls.count(cls))
                    row_closed = u->prep_spls.at(cls)[0];
            save_arena();
            load_arena(arena_id_last);
            // The party's bars let go of the units the load replaced, as the arena's refresh does.
            refill_party_bars(wnd_tree().desktop());
            for (unit_t* u : plyr_pty().members)
                if (u && u->id == caster_id && u->prep_spls.count(cls))
                    row_loaded = u->prep_spls.at(cls)[0];
            ++step;
            app_request_quit();
            return;
        default:
            if (!dlg_up)
                app_request_quit();
            return;
        }
    });
    auto_prep_spls = auto_kept;
    ASSERT_NE(caster_id, 0) << "the arena party has a prepared caster and the dialog opened on it";
    ASSERT_NE(step, 99) << "the caster knows two level-1 spells";
    EXPECT_EQ(step, 6) << "the walk reached its end";
    EXPECT_TRUE(first_put) << "a click on a known spell put it into the first empty slot";
    EXPECT_TRUE(cleared_seen) << "a click on the first slot emptied it";
    ASSERT_FALSE(row_in_dlg.empty());
    EXPECT_EQ(row_in_dlg[0], chosen) << "the clicked spell went into the first empty slot";
    EXPECT_EQ(row_closed, row_in_dlg) << "after the dialog closed";
    EXPECT_EQ(row_loaded, row_in_dlg) << "after a save and load";
}

TEST(PartyDlgsRoad, ABoughtReserveSlotTakesAMemberByAClickAndGivesItBack)
{
    real_start_t start(config);
    mouse_t mouse(start.input);
    int step = 0;
    double gold_before = 0, gold_after = 0;
    int32_t glory_before = 0, moved_id = 0;
    size_t members_before = 0;
    std::vector<int32_t> rsv_after_out, rsv_after_back;
    size_t members_out = 0, members_back = 0;
    bool asked = false;
    shots_t shots;
    start.run([&](int frame) {
        if (frame == 1)
            shots.hook();
        if (frame > 1200) {
            app_request_quit();
            return;
        }
        if (answer_yes()) {
            asked = true;
            return;
        }
        u_bar_t* pty = bk_pcs_pty_bar();
        u_bar_t* rsv = bk_pcs_rsv_bar();
        // The dialog of the bars: theirs stay marked shown while it is hidden.
        wnd_t* dlg = pty;
        while (dlg && !dynamic_cast<dlg2_t*>(dlg))
            dlg = dlg->parent;
        const bool dlg_up = dlg && dlg->shown();
        switch (step) {
        case 0:
            if (frame > 3) {
                main_menu_hooks().show_arena();
                ++step;
            }
            return;
        case 1:
            if (!encs_dlg() || !encs_dlg()->shown())
                return;
            plyr_pty().gold = 5000;
            arn_state().run.glory_pts = 3;
            gold_before = plyr_pty().gold;
            glory_before = arn_state().run.glory_pts;
            members_before = plyr_pty().members.size();
            ++step;
            return;
        case 2:  // the first opening buys the first slot
            if (mouse.click_cmd(arn_cmd_reserve))
                ++step;
            return;
        case 3:  // the second member into the reserve's free slot
            if (!dlg_up)
                return;
            if (moved_id == 0)
                moved_id = u_item_unit(pty->item_at(1)) ? u_item_unit(pty->item_at(1))->id : 0;
            if (mouse.click_item(*pty, 1)) {
                shots.ask("reserve_member_moved_out");
                ++step;
            }
            return;
        case 4:
            if (frame % 4 == 0) {
                end_modal(modal_ok);
                ++step;
            }
            return;
        case 5:
            if (dlg_up)
                return;
            rsv_after_out = game_vars().bk_pcs;
            members_out = plyr_pty().members.size();
            ++step;
            return;
        case 6:  // and back into the party
            if (mouse.click_cmd(arn_cmd_reserve))
                ++step;
            return;
        case 7:
            if (!dlg_up)
                return;
            if (mouse.click_item(*rsv, 0)) {
                shots.ask("reserve_member_moved_back");
                ++step;
            }
            return;
        case 8:
            if (frame % 4 == 0) {
                end_modal(modal_ok);
                ++step;
            }
            return;
        default:
            if (dlg_up)
                return;
            rsv_after_back = game_vars().bk_pcs;
            members_back = plyr_pty().members.size();
            gold_after = plyr_pty().gold;
            app_request_quit();
            return;
        }
    });
    EXPECT_EQ(step, 9) << "the walk reached its end";
    EXPECT_TRUE(asked) << "the first slot is bought after a question";
    EXPECT_DOUBLE_EQ(gold_before - 1000, gold_after);
    EXPECT_EQ(glory_before - 1, arn_state().run.glory_pts);
    ASSERT_NE(moved_id, 0);
    EXPECT_EQ(rsv_after_out, std::vector<int32_t>{moved_id}) << "the member waits in the bought slot";
    EXPECT_EQ(members_out, members_before - 1);
    EXPECT_EQ(rsv_after_back, std::vector<int32_t>{bk_pcs_free_id}) << "the slot is free again";
    EXPECT_EQ(members_back, members_before);
}

// Whether a list offers something to choose: an item that is neither disabled, hidden, a header nor a separator.
bool offers_choice(const lv_t* l)
{
    if (!l || !l->shown())
        return false;
    for (const li_t* it : l->items)
        if (!(it->flags & (lif_disabled | lif_hidden | lif_hdr | lif_sep | lif_label)))
            return true;
    return false;
}

TEST(PartyDlgsRoad, ALevelUpShowsItsResultForABuildAndItsChoicesForACustomCharacter)
{
    real_start_t start(config);
    mouse_t mouse(start.input);
    shots_t shots;
    int step = 0;
    unit_t* built = nullptr;
    int32_t built_lv = 0;
    unit_t* custom = nullptr;
    std::vector<int32_t> pages_seen;
    bool result_shown = false, class_offered = false, skills_offered = false, custom_result = false;
    start.run([&](int frame) {
        if (frame == 1)
            shots.hook();
        if (frame > 1500) {
            app_request_quit();
            return;
        }
        lv_up_dlg_t* d = lvup_dlg();
        const bool dlg_up = d && d->shown();
        // The result is shown when the panel under the pages holds text, has room and lies within
        // the dialog, below the page tabs.
        const auto result_up = [&] {
            const wnd_t* m = d->dsc;
            return m && m->shown() && m->h > 100 && !d->dsc->text().empty() && m->y >= d->tabs_->y &&
                   m->y + m->h <= d->y + d->h;
        };
        switch (step) {
        case 0:
            if (frame > 3) {
                main_menu_hooks().show_arena();
                ++step;
            }
            return;
        case 1:
            if (!encs_dlg() || !encs_dlg()->shown() || plyr_pty().members.size() < 2)
                return;
            // Two members with the experience of level 2: a ready-made one and a custom one.
            built = plyr_pty().members[0];
            custom = plyr_pty().members[1];
            custom->bld = -2;
            for (unit_t* u : {built, custom})
                u->xp = xp_for_lv(2);
            ++step;
            return;
        case 2:
            if (mouse.click_cmd(arn_cmd_lvup))
                ++step;
            return;
        case 3:  // the ready-made character: its build chose everything, the result shows
            if (!dlg_up || d->given != built || d->cur_page() < 0)
                return;
            pages_seen.push_back(d->cur_page());
            result_shown = d->cur_page() == lvup_n_steps - 1 && result_up();
            shots.ask("lvup_result_of_a_build");
            ++step;
            return;
        case 4:
            if (d->next_btn && mouse.click(*d->next_btn))
                ++step;
            return;
        case 5:  // the custom character: its class page, then its skills
            if (!dlg_up || d->given != custom || d->cur_page() < 0)
                return;
            if (pages_seen.size() < 2 || pages_seen.back() != d->cur_page())
                pages_seen.push_back(d->cur_page());
            if (d->cur_page() == 2 && !class_offered) {
                class_offered = offers_choice(d->cls_list);
                shots.ask("lvup_class_choices");
            }
            if (d->cur_page() == 4 && !skills_offered) {
                skills_offered = offers_choice(d->skl_list);
                shots.ask("lvup_skill_choices");
            }
            if (d->cur_page() == lvup_n_steps - 1) {
                custom_result = result_up();
                ++step;
                return;
            }
            if (d->next_btn && frame % 8 == 0)
                mouse.click(*d->next_btn);
            return;
        case 6:
            if (dlg_up && d->next_btn && !mouse.click(*d->next_btn))
                return;
            ++step;
            return;
        default:
            // The party's units go with the run: their level is read while they live.
            if (built)
                built_lv = built->lv;
            if (!dlg_up)
                app_request_quit();
            return;
        }
    });
    EXPECT_EQ(step, 7) << "the walk reached its end";
    EXPECT_TRUE(result_shown) << "a ready-made character's level-up shows its result page with the summary";
    EXPECT_TRUE(class_offered) << "the class page offers a class";
    EXPECT_TRUE(skills_offered) << "the skills page offers skills";
    EXPECT_TRUE(custom_result) << "the custom character's result";
    ASSERT_GE(pages_seen.size(), 3u);
    EXPECT_EQ(pages_seen[0], lvup_n_steps - 1);
    EXPECT_EQ(pages_seen[1], 2) << "the custom character starts at its class";
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built_lv, 2) << "the ready-made character took its level";
}

TEST(PartyDlgsRoad, TheFootBarsRestButtonStaysClearOfAPartyOfSix)
{
    constexpr intptr_t quick_gen = 22;  // the main menu's quick start of a generated world
    real_start_t start(config);
    shots_t shots;
    int settled = 0;
    bool checked = false;
    start.run([&](int frame) {
        if (frame == 1)
            shots.hook();
        if (frame == 2) {
            main_menu_adv_act(quick_gen);
            return;
        }
        if (frame > 1500) {
            app_request_quit();
            return;
        }
        if (frame < 4 || !wld_scene_made())
            return;
        if (modal_top()) {  // the story's first windows, closed as a player would
            end_modal(modal_cancel);
            return;
        }
        auto& members = plyr_pty().members;
        if (members.size() < 6) {
            while (members.size() < 6)
                join(unit_t::from_bld(1, 0, 0, Str(u"Extra"), Str(), Str()));
            game_cmd_post(gcmd_pty_changed);
            return;
        }
        if (++settled == 10)
            shots.ask("rest_button_six_members");
        if (settled < 12)
            return;
        adv_scene_t& s = wld_scene();
        const btn_t* rest = s.btn(ab_rest);
        const wnd_t* bar = s.u_bar;
        checked = true;
        EXPECT_TRUE(rest && rest->shown());
        EXPECT_TRUE(bar && bar->shown());
        if (rest && bar) {
            EXPECT_EQ(static_cast<const u_bar_t*>(bar)->count(), 6);
            // The whole bar lies left of every button of the foot bar.
            for (const btn_t* b : s.btns)
                if (b && b->shown() && b->parent == bar->parent)
                    EXPECT_LE(bar->x + bar->w, b->x) << "button " << b->id;
        }
        app_request_quit();
    });
    EXPECT_TRUE(checked) << "the world scene came up with six members";
}

}  // namespace party_dlgs_road_test
