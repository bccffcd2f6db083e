// The unit dialog run modally with a script of steps per frame: the game command of each closing,
// the bar switching units, a unit outside the list, a monster's plain view, the 0xB000 refill and
// the shared state while open.
#include "sheets/eqpt_pnl.h"
#include "sheets/u_dlg.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_cfg.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/game_cmd.h"
#include "base/str_test_util.h"
#include "gui/menu.h"
#include "gui/mmo.h"
#include "gui/wnd_kit.h"
#include "sheets/pwr_text.h"
#include "sheets/sheet_opts.h"
#include "sheet_opts_keep.h"
#include "sheets/u_bar.h"
#include "sheets/u_sheet.h"
#include "sheets/u_xs_strip.h"
#include "support/hook_census_gen.h"
#include "support/modal_script.h"
#include "units/party/u_pty.h"
#include "units/make/u_roster.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace u_dlg_test {

class UDlgTest : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        unit_hooks().btl_over = [] { return true; };  // no battle: every unit is known
        plyr_pty().clear();
        make_placeholders();
        for (const char* n : {"Ada", "Bram", "Cora"}) us.push_back(member(n, 2));
        mon.name = Str(u"Gnasher");
        mon.kind = 1;
        mon.hp = mon.drv[drv_max_hp] = 12;
        mon.btl.side = 1;
        app_hooks().cmd = [this](const game_cmd_t& c) {
            ran_b007 += c.code == gcmd_sheet_closed;
            return 0;
        };
        // One script for every modal run, nested ones included: a step every third frame; with
        // no step left the top modal window closes.
        script.install(3);
    }
    void TearDown() override
    {
        app_hooks().layout = nullptr;
        app_hooks().cmd = nullptr;
        WndRenderKit::TearDown();
        plyr_pty().clear();
        placeholders_clear();
    }
    // A party member of a kind.
    unit_t* member(const char* name, int32_t kind)
    {
        auto u = std::make_unique<unit_t>();
        u->name = Str(std::u16string(name, name + std::char_traits<char>::length(name)));
        u->kind = kind;
        u->hp = u->drv[drv_max_hp] = 10;
        u->btl.side = 0;
        unit_t* raw = u.get();
        join(std::move(u));
        return raw;
    }
    // Runs the dialog on a unit: the steps run one per three frames, then the dialog closes.
    void run(unit_t& u, const std::vector<unit_t*>* list, std::vector<std::function<void()>> steps)
    {
        for (auto& f : steps) script.push_back(std::move(f));
        u_dlg_show(u, list);
    }
    // Sheet-closed commands run by the frame or still waiting, counted and forgotten.
    int closings()
    {
        int n = ran_b007;
        ran_b007 = 0;
        while (auto c = game_cmd_take(false))
            n += c->code == gcmd_sheet_closed;
        return n;
    }
    static std::string sheet() { return u8(u_dlg_wnd()->hdr->text()); }

    std::vector<unit_t*> us;
    unit_t mon;
    modal_script_t script;  // steps of the modal runs
    int ran_b007 = 0;                          // sheet-closed commands the frame ran
    sheet_opts_keep_t keep_opts_;  // the settings put back
    hook_state_guard_t hooks_;  // every hook, put back afterwards
};

TEST_F(UDlgTest, EachClosingQueuesOneSheetClosedCommand)
{
    run(*us[1], nullptr, {});
    EXPECT_EQ(closings(), 1);
    run(*us[0], nullptr, {});
    EXPECT_EQ(closings(), 1) << "the dialog is reused: again one";
    // Opened from another modal window: one for the inner closing only.
    kit_wnd_t* outer = make("outer", nullptr, {0, 0, 200, 100});
    script.push_back([&]() { run(*us[2], nullptr, {}); });
    do_modal(outer, 0, 0);
    EXPECT_EQ(closings(), 1);
    // Asked again while open, it shows the unit and runs no second time.
    script.push_back([this]() {
        u_dlg_show(*us[0], nullptr);
        EXPECT_EQ(u_dlg_wnd()->unit, us[0]);
        EXPECT_EQ(modal_top(), u_dlg_wnd());
    });
    run(*us[1], nullptr, {});
    EXPECT_EQ(closings(), 1);
    EXPECT_EQ(u_dlg_state().unit, nullptr);
    EXPECT_FALSE(u_dlg_state().open);
}

TEST_F(UDlgTest, OpenOnAPartyMemberSelectsItAndTheBarSwitchesUnits)
{
    run(*us[1], nullptr,
        {[this]() {
             unit_dlg_t* d = u_dlg_wnd();
             EXPECT_EQ(d->bar->count(), 3);
             EXPECT_EQ(d->bar->sel, 1);
             EXPECT_EQ(u_dlg_state().unit, us[1]);
             EXPECT_EQ(screen_unit, us[1]) << "cards of the screen describe its unit";
             EXPECT_EQ(u_dlg_state().place, d->bar->item_rect(1));
             EXPECT_NE(sheet().find("Bram"), std::string::npos);
             EXPECT_EQ(d->w, 1024);
             EXPECT_EQ(d->h, 800);
         },
         [this]() {
             unit_dlg_t* d = u_dlg_wnd();
             d->bar->select(2);
             EXPECT_EQ(d->unit, us[2]);
             EXPECT_NE(sheet().find("Cora"), std::string::npos);
             // The hot portrait wins over the selection while the mouse is over it.
             d->bar->set_hot(0);
             EXPECT_EQ(d->unit, us[0]);
             d->bar->set_hot(-1);
             EXPECT_EQ(d->unit, us[2]) << "back to the selected one";
         }});
    EXPECT_EQ(screen_unit, nullptr);
    EXPECT_TRUE(u_dlg_state().list.empty());
}

TEST_F(UDlgTest, AUnitOutsideTheListShowsWithoutSelection)
{
    run(mon, nullptr, {[this]() {
            unit_dlg_t* d = u_dlg_wnd();
            EXPECT_EQ(d->bar->sel, -1);
            EXPECT_EQ(d->unit, &mon);
            EXPECT_EQ(u_dlg_state().place, (rect_t{0, 0, 0, 0}));
            EXPECT_NE(sheet().find("Gnasher"), std::string::npos);
            // A selection whose index the list does not hold changes nothing.
            d->on_msg({UI_SEL_CHG, -1, 7}, d->bar);
            EXPECT_EQ(d->unit, &mon);
        }});
    EXPECT_EQ(closings(), 1);
    // A list given by the caller: its indices stand for the bar's places.
    std::vector<unit_t*> list{us[2], us[0]};
    run(*us[0], &list, {[this]() {
            unit_dlg_t* d = u_dlg_wnd();
            EXPECT_EQ(d->bar->sel, 1);
            d->bar->select(0);
            EXPECT_EQ(d->unit, us[2]);
        }});
}

TEST_F(UDlgTest, MonsterGetsThePlainViewAndABuiltCharacterItsEquipment)
{
    run(mon, nullptr, {[]() {
            unit_dlg_t* d = u_dlg_wnd();
            d->on_msg({UI_PARENT_LAID_OUT}, d);
            EXPECT_TRUE(d->memo->shown());
            EXPECT_FALSE(d->eqpt->shown());
            EXPECT_EQ(d->memo->rect(), d->eqpt->rect()) << "in the equipment view's place";
        }});
    run(*us[0], nullptr, {[]() {
            unit_dlg_t* d = u_dlg_wnd();
            d->on_msg({UI_PARENT_LAID_OUT}, d);
            EXPECT_FALSE(d->memo->shown());
            EXPECT_TRUE(d->eqpt->shown());
            d->bar->select(0);
        }});
}

TEST_F(UDlgTest, UnitChangedEventRefillsTheSheetAndTheStripChangesIt)
{
    cfg_main_set_int(u_dlg_cfg_key, 0x400);
    kit_wnd_t* ear = make("ear", nullptr, {0, 0, 10, 10});
    evt_listen(ear, evt_unit_changed);
    run(*us[0], nullptr, {[this]() {
            unit_dlg_t* d = u_dlg_wnd();
            EXPECT_EQ(d->flags, 0x400) << "read from the dialog's key when it was made";
            us[0]->name = Str(u"Adalind");
            EXPECT_EQ(sheet().find("Adalind"), std::string::npos);
            evt_notify(evt_unit_changed);
            EXPECT_NE(sheet().find("Adalind"), std::string::npos);
            // The strip's expand-all refills the sheet with the new flags.
            const std::string before = sheet();
            const int32_t exp = d->opts->find_value(u_xs_v_exp);
            d->on_msg({UI_SEL_CHG, -1, exp}, d->opts);
            EXPECT_EQ(d->flags, 2046);
            EXPECT_NE(sheet(), before);
            // The refresh command shows the same unit again.
            d->on_msg({u_dlg_msg_refresh}, d);
            EXPECT_EQ(d->unit, us[0]);
            // Holding Alt shows the inverse while the dialog runs its frames.
            log.clear();
            input.set_key(SDLK_LALT, true);
        },
        [this]() {
            EXPECT_EQ(u_dlg_wnd()->flags, 2046 ^ 0x7FF);
            input.set_key(SDLK_LALT, false);
        },
        [this]() {
            EXPECT_EQ(u_dlg_wnd()->flags, 2046);
            log.clear();
        },
        [this]() { EXPECT_TRUE(with("event B000").empty()) << "frames without a change refill nothing"; }});
}

// A display setting chosen in the options popup refills the sheet also when the mask stays as it was.
TEST_F(UDlgTest, OptionsPopupSettingsRefillTheSheetWithTheMaskUnchanged)
{
    cfg_main_set_int(u_dlg_cfg_key, 0);
    u_xs_shows = 2046;
    run(*us[0], nullptr, {[this]() {
            unit_dlg_t* d = u_dlg_wnd();
            const int32_t cfg = d->opts->find_value(u_xs_v_cfg);
            struct row_t {
                int32_t value;  // popup item chosen
                int32_t shows;  // "u_xs_shows" after it
            };
            for (const row_t r : {row_t{u_xs_v_hide_all, 0}, row_t{u_xs_v_show_all, 2046}}) {
                const std::string before = sheet();
                script.push_back([v = r.value]() {
                    auto* m = dynamic_cast<menu_t*>(modal_top());
                    ASSERT_NE(m, nullptr) << "the options popup runs";
                    for (li_t* it : m->items)
                        if (it->value == v)
                            m->chosen = it;
                    end_modal(1);
                });
                d->on_msg({UI_SEL_CHG, -1, cfg}, d->opts);
                EXPECT_EQ(u_xs_shows, r.shows) << r.value;
                EXPECT_EQ(d->flags, 0) << r.value;
                EXPECT_NE(sheet(), before) << "value " << r.value << ": the sheet follows the setting";
                EXPECT_EQ(sheet(), u8(mk_u_sheet(*us[0], 0))) << r.value;
            }
        }});
    EXPECT_EQ(closings(), 1);
}

TEST_F(UDlgTest, BadStoredMasksShowTheSheetAndStayAsStored)
{
    for (int32_t bad : {-1, 99999}) {
        ui_destroy_all();  // made afresh: the mask is read when the dialog is made
        cfg_main_set_int(u_dlg_cfg_key, bad);
        run(*us[0], nullptr, {[bad]() {
                EXPECT_EQ(u_dlg_wnd()->flags, bad);
                EXPECT_NE(sheet().find("Ada"), std::string::npos) << bad;
            }});
        EXPECT_EQ(cfg_main_int(u_dlg_cfg_key, 0), bad) << "nothing written over it";
        EXPECT_EQ(closings(), 1);
    }
}

TEST_F(UDlgTest, TheUnitBarsOpenIt)
{
    // A click on the arena party bar's third portrait, with no stand-in for the dialog.
    u_bar_t* bar = u_bar_new_arn(nullptr);
    bar->move(10, 10);
    u_bar_show_pty(bar);
    bar->refresh();
    script.push_back([this]() {
        EXPECT_EQ(u_dlg_state().unit, us[2]);
        EXPECT_EQ(u_dlg_state().list, plyr_pty().members);
    });
    bar->click_item(2, 0);
    EXPECT_EQ(closings(), 1);
    script.push_back([this]() { EXPECT_EQ(u_dlg_state().unit, us[0]); });
    u_dlg_show_pty();
    EXPECT_EQ(closings(), 1);
}

}  // namespace u_dlg_test
