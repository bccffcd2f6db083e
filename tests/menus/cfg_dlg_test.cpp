// The options dialog driven inside its own modal run: the live changes and how cancel undoes each,
// what confirming writes (switches as 0 or 1, the speed and roll mode by entry, the exclusive start
// group), the enablings, the custom window size, the tutorial reset, and settings out of range.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app_cfg.h"
#include "app/run_loop.h"
#include "app/sound.h"
#include "base/ini.h"
#include "base/snippet.h"
#include "base/str_test_util.h"
#include "battle_ui/btl_opts.h"
#include "gui/box.h"
#include "menus/cfg_dlg.h"
#include "menus/cfg_keys.h"
#include "menus/tut.h"
#include "settings_guard.h"
#include "support/script_show_kit.h"
#include "support/test_env.h"
#include "units/save/u_game_vars.h"
#include "world/wld_opts.h"

namespace cfg_dlg_test {

// Drives the options dialog from the frame hook. A test hands run() one step, the hook calls it
// once the dialog is the top modal window, and the result, the live changes and the titles of
// further boxes are read after the modal run has ended.
class CfgDlgTest : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        // Takes the place of the game's own live handler and notes each change as name=value, so
        // the order of changes and their undoing can be compared as a list.
        cfg_live() = [this](const char* what, int32_t v) { live.push_back(std::string(what) + "=" + std::to_string(v)); };
        for (const char16_t* k : {u"music", u"sound", u"music_volume", u"sound_volume", u"spd_ani_lv", u"rd20"})
            get_config().set_str(k, u"", u"Main");
        app_hooks().layout = [this] {
            // A dialog or box that nobody closes would keep the modal loop running for good; after
            // 300 frames the run is ended instead.
            if (++frames > 300) {
                end_modal(modal_quit);
                return;
            }
            // The top window decides who acts. A box over the dialog has its title noted on each
            // frame it is on top, so a box handler must end it in the same call for it to count
            // once.
            if (auto* d = dynamic_cast<cfg_dlg_t*>(modal_top())) {
                if (script)
                    script(d);
            } else if (modal_top()) {
                auto* b = dynamic_cast<dlg2_t*>(modal_top());
                boxes.push_back(b ? u8(b->title_text) : std::string());
                if (box)
                    box(modal_top());
                else
                    end_modal(modal_cancel);
            }
        };
    }
    void TearDown() override
    {
        // The recorder captures the fixture, so it must be gone before the fixture is destroyed.
        cfg_live() = nullptr;
        ScriptShowKit::TearDown();
    }
    // Passing -1 as the default lets a test tell an unwritten key from a switch stored as 0.
    static int32_t main_int(const char16_t* k, int32_t def) { return get_config().get_int(k, def, u"Main"); }
    // Runs the dialog with one script step, then ends it with a result.
    void run(const std::function<void(cfg_dlg_t*)>& step, int32_t end_with)
    {
        // The update before the step settles the controls, and the one after it lets the dialog
        // take in what the step changed before it closes. The step is held by reference, which
        // works because open_options comes back after the modal run is over.
        script = [&, end_with](cfg_dlg_t* d) {
            d->on_msg({UI_UPDATE}, d);
            step(d);
            d->on_msg({UI_UPDATE}, d);
            end_modal(end_with);
        };
        open_options(-1);
    }

    settings_guard_t keep_;
    std::vector<std::string> live;                // the live changes, in order
    std::vector<std::string> boxes;               // titles of the boxes that opened over the dialog
    std::function<void(cfg_dlg_t*)> script;       // per-frame script of the dialog
    std::function<void(wnd_t*)> box;              // per-frame script of a box over it (none: cancelled)
    int frames = 0;
};

// Each live change and what cancel and confirm leave behind.
TEST_F(CfgDlgTest, CancelUndoesEveryLiveChangeConfirmKeepsIt)
{
    // The action is a plain function pointer, so the lambdas in the rows can capture nothing and
    // reach the controls through the dialog passed in.
    struct row_t {
        const char* what;
        void (*act)(cfg_dlg_t*);
        int32_t end_with;
        std::vector<std::string> live;
        const char16_t* key;  // configuration key looked at afterwards (none: nothing)
        int32_t stored;       // its value (-1: not written)
    };
    // Undoing is a live change of its own: the music volume goes from 10 to 15 and cancel sends 10
    // again, while confirming sends nothing more. The sound switch has no live entry because it
    // goes straight to the configuration, so its cancelled row ends with 1 written back and not
    // with -1. Two brightness steps make 10, from 100 to 110.
    const row_t rows[] = {
        {"music off, cancel", [](cfg_dlg_t* d) { d->chks[cc_music]->click({UI_LBTN_UP}); }, modal_cancel,
         {"music=0", "music=1"}, u"music", -1},
        {"music off, confirm", [](cfg_dlg_t* d) { d->chks[cc_music]->click({UI_LBTN_UP}); }, modal_ok,
         {"music=0"}, u"music", 0},
        {"sound off, cancel", [](cfg_dlg_t* d) { d->chks[cc_sound]->click({UI_LBTN_UP}); }, modal_cancel, {},
         u"sound", 1},
        {"sound off, confirm", [](cfg_dlg_t* d) { d->chks[cc_sound]->click({UI_LBTN_UP}); }, modal_ok, {},
         u"sound", 0},
        {"music volume, cancel", [](cfg_dlg_t* d) { d->music_trk->step_by(5); }, modal_cancel,
         {"music_volume=15", "music_volume=10"}, u"music_volume", -1},
        {"music volume, confirm", [](cfg_dlg_t* d) { d->music_trk->step_by(5); }, modal_ok, {"music_volume=15"},
         u"music_volume", 15},
        {"sound volume, cancel", [](cfg_dlg_t* d) { d->sound_trk->step_by(-5); }, modal_cancel,
         {"sound_volume=20", "sound_volume=25"}, u"sound_volume", -1},
        {"brightness, cancel", [](cfg_dlg_t* d) { d->bright_trk->step_by(2); }, modal_cancel,
         {"brightness=110", "brightness=100"}, nullptr, 0},
        {"brightness, confirm", [](cfg_dlg_t* d) { d->bright_trk->step_by(2); }, modal_ok, {"brightness=110"},
         u"gx_brightness", 110},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        for (const char16_t* k : {u"music", u"sound", u"music_volume", u"sound_volume", u"gx_brightness"})
            get_config().set_str(k, u"", u"Main");
        // The brightness rows expect 110 from a start of 100, so the value is set anew for each
        // row.
        gx_brightness = 100;
        live.clear();
        run(r.act, r.end_with);
        EXPECT_EQ(live, r.live);
        if (r.key)
            EXPECT_EQ(main_int(r.key, -1), r.stored);
    }
    EXPECT_EQ(cfg_sound_kept, 1);
}

// The game's own live change: moving the sound volume plays the click at the new volume at once.
TEST_F(CfgDlgTest, TheSoundVolumeClicksAtOnce)
{
    // Without the recorder the game's own handling of the change runs, which is what this test is
    // about.
    cfg_live() = nullptr;
    std::filesystem::create_directories(prog.path() / "sfx");
    // The click has to exist in the test's program directory to be loaded; its name among the
    // cached sounds then serves as proof that it was played.
    std::filesystem::copy_file(test_env::bundled_program_dir() / "sfx" / "ui_click.wav", prog.path() / "sfx" / "ui_click.wav");
    // Empties what earlier sounds left, so that a click found afterwards comes from this volume
    // change.
    snd_reset();
    run([](cfg_dlg_t* d) { d->sound_trk->step_by(-5); }, modal_cancel);
    bool clicked = false;
    for (const Str& f : snd_cached_sounds())
        clicked = clicked || u8(f).find("ui_click") != std::string::npos;
    EXPECT_TRUE(clicked);
    snd_reset();
}

TEST_F(CfgDlgTest, SoundSwitchIsWrittenAtOnceAndTheOpeningValueComesBack)
{
    get_config().set_int(u"sound", 0, u"Main");
    int32_t during = -1;
    // Opens with sound off. Three clicks go on, off, on, so 1 is stored while the dialog is still
    // open, and cancel must bring back the opening 0. An odd number of clicks is needed, as after
    // an even one the stored value would already be 0.
    run([&](cfg_dlg_t* d) {
        EXPECT_FALSE(d->checked(cc_sound));
        d->chks[cc_sound]->click({UI_LBTN_UP});
        d->chks[cc_sound]->click({UI_LBTN_UP});
        d->chks[cc_sound]->click({UI_LBTN_UP});
        during = main_int(u"sound", -1);
    }, modal_cancel);
    EXPECT_EQ(during, 1);
    EXPECT_EQ(main_int(u"sound", -1), 0);
}

TEST_F(CfgDlgTest, ConfirmWritesSwitchesAsZeroOrOneAndTheListsByEntry)
{
    spd_ani_lv = 4;
    rd20 = 2;
    tuts_on = 1;
    startup_arena = true;
    get_config().set_int(u"startup_arena", 1, u"Main");
    // Any non-zero number counts as on, but confirming writes a plain 1, so the 7 does not
    // survive.
    get_config().set_int(u"show_fps", 7, u"Main");
    std::string speed_shown, start_marks;
    run([&](cfg_dlg_t* d) {
        speed_shown = u8(d->spd_cbo->text());
        EXPECT_TRUE(d->checked(cc_show_fps)) << "any non-zero number is on";
        // Entries count from 0 and the settings from 1: entry 6 becomes speed 7 and entry 3
        // becomes roll mode 4.
        d->spd_cbo->select(6);
        d->rd20_cbo->select(3);
        d->chks[cc_startup_adventure]->click({UI_LBTN_UP});
        // The marks are read in the order arena, adv2, adventure. The arena switch was on at the
        // start, so 001 shows that clicking one member of the group cleared the other.
        for (int32_t c : {cc_startup_arena, cc_startup_adv2, cc_startup_adventure})
            start_marks += d->checked(c) ? '1' : '0';
        d->chks[cc_tuts_on]->click({UI_LBTN_UP});
        d->scale_trk->set_value(125);
        d->days_trk->set_value(7);
        d->auto_save->set_checked(true);
    }, modal_ok);
    EXPECT_EQ(speed_shown, "Normal") << "level 4 is the fourth entry";
    EXPECT_EQ(start_marks, "001") << "the start group is exclusive";
    EXPECT_EQ(spd_ani_lv, 7);
    EXPECT_EQ(rd20, 4);
    EXPECT_EQ(tuts_on, 0);
    EXPECT_EQ(main_int(u"show_fps", -1), 1);
    EXPECT_EQ(main_int(u"startup_arena", -1), 0);
    EXPECT_EQ(main_int(u"startup_adventure", -1), 1);
    EXPECT_FALSE(startup_arena) << "the switches are read again after confirming";
    EXPECT_TRUE(startup_adventure);
    // Confirming has to reach both the running value and the configuration, so both are checked.
    EXPECT_EQ(ui_scale, 125);
    EXPECT_EQ(main_int(u"ui_scale", -1), 125);
    EXPECT_EQ(adv_auto_save, 1);
    EXPECT_EQ(adv_auto_save_days, 7);
    EXPECT_EQ(main_int(u"adv_auto_save_days", -1), 7);
}

TEST_F(CfgDlgTest, EnablingsFollowTheirSwitches)
{
    std::vector<std::string> seen;
    run([&](cfg_dlg_t* d) {
        // Sends an update before reading, since the switches were set directly and the controls
        // need that message to follow them. The result has one digit per control, 1 for enabled,
        // in the order of the list below.
        auto state = [&] {
            d->on_msg({UI_UPDATE}, d);
            std::string s;
            // A braced list in a loop needs a single element type, hence the casts to the common
            // base.
            for (const wnd_t* w : {static_cast<const wnd_t*>(d->wxh_cbo), static_cast<const wnd_t*>(d->music_trk),
                                   static_cast<const wnd_t*>(d->sound_trk), static_cast<const wnd_t*>(d->days_trk),
                                   static_cast<const wnd_t*>(d->chks[cc_vp_out_only]),
                                   static_cast<const wnd_t*>(d->chks[cc_ani_vp]),
                                   static_cast<const wnd_t*>(d->tuts_rst)})
                s += w->has_style(ws_disabled) ? '0' : '1';
            return s;
        };
        for (int32_t c : {cc_full_screen, cc_music, cc_sound, cc_auto_vp, cc_tuts_on})
            d->chks[size_t(c)]->set_checked(true);
        d->auto_save->set_checked(true);
        seen.push_back(state());
        for (int32_t c : {cc_full_screen, cc_music, cc_sound, cc_auto_vp, cc_tuts_on})
            d->chks[size_t(c)]->set_checked(false);
        d->auto_save->set_checked(false);
        seen.push_back(state());
    }, modal_cancel);
    // Full screen works the other way round from the rest: with it on, the window size list is the
    // one control disabled. The auto_vp switch governs two controls, which is why six switches
    // give seven digits.
    EXPECT_EQ(seen, (std::vector<std::string>{"0111111", "1000000"}));
}

TEST_F(CfgDlgTest, CustomWindowSizeIsCheckedBeforeItIsTaken)
{
    struct row_t {
        const char16_t* typed;
        bool confirmed;
        std::string shown;
        size_t errors;
    };
    // A refused or cancelled entry leaves the list at 1350x848. One pixel more in width is enough
    // for a refusal, and so is a size that is too small or not a size.
    const row_t rows[] = {
        {u"1600x900", true, "1600x900", 0},
        {u"1601x900", true, "1350x848", 1},
        {u"abc", true, "1350x848", 1},
        {u"200x100", true, "1350x848", 1},
        {u"1600x900", false, "1350x848", 0},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(u8(Str(r.typed)));
        boxes.clear();
        std::string shown;
        // Two kinds of box come up here: the input box is filled in and answered, and the error
        // box that follows a refused size is closed.
        box = [&](wnd_t* top) {
            if (auto* in = dynamic_cast<input_dlg_t*>(top)) {
                in->edt->set_text(Str(r.typed), true);
                end_modal(r.confirmed ? modal_ok : modal_cancel);
            } else {
                end_modal(modal_cancel);
            }
        };
        run([&](cfg_dlg_t* d) {
            // The input box runs nested inside this call, so the text read on the next line is
            // already the settled one.
            EXPECT_TRUE(d->wxh_cbo->notify({UI_SEL_CHG, -1, 0})) << "handled either way";
            shown = u8(d->wxh_cbo->text());
        }, modal_cancel);
        EXPECT_EQ(shown, r.shown);
        // The input box counts as one, so a refused size gives 1 + 1 = 2 and a cancelled one stays
        // at 1.
        EXPECT_EQ(boxes.size(), 1 + r.errors);
        if (r.errors)
            EXPECT_EQ(boxes.back(), "Custom window size");
    }
    // Goes to the check itself, without the dialog. The last width is beyond a 32-bit integer and
    // must be turned down, not wrapped into some number that fits.
    const std::pair<const char16_t*, bool> sizes[] = {
        {u"1600x900", true}, {u"1600x901", false}, {u"x", false}, {u"", false}, {u"-1600x900", false},
        {u"99999999999x2", false},
    };
    for (const auto& [t, ok] : sizes)
        EXPECT_EQ(cfg_cust_wxh_ok(Str(t)), ok) << u8(Str(t));
}

TEST_F(CfgDlgTest, TutorialResetAsksThenClearsTheMarks)
{
    for (int32_t answer : {modal_cancel, modal_ok}) {
        game_vars().tuts = 0x4020;
        box = [&](wnd_t*) { end_modal(answer); };
        // The options dialog is cancelled in both passes, so the marks depend on the answer to the
        // question alone: once confirmed, the reset is not undone by cancel.
        run([&](cfg_dlg_t* d) { d->tuts_rst->click({UI_LBTN_UP}); }, modal_cancel);
        EXPECT_EQ(game_vars().tuts, answer == modal_ok ? 0 : 0x4020);
    }
    game_vars().tuts = 0;
}

TEST_F(CfgDlgTest, SettingsOutOfRangeShowClampedOrNoEntry)
{
    get_config().set_str(u"windowed_size", u"abc", u"Main");
    // Lists and tracks treat bad values differently. Speed 0 lies before the first entry and roll
    // mode 9 past the last, so those lists show nothing and report -1; the tracks pull 99999 to
    // 500, -4 to 50 and 0 to 1.
    spd_ani_lv = 0;
    rd20 = 9;
    ui_scale = 99999;
    gx_brightness = -4;
    adv_auto_save_days = 0;
    std::vector<std::string> seen;
    run([&](cfg_dlg_t* d) {
        seen = {u8(d->spd_cbo->text()), u8(d->rd20_cbo->text()), std::to_string(d->scale_trk->value()),
                std::to_string(d->bright_trk->value()), std::to_string(d->days_trk->value()),
                std::to_string(d->spd_cbo->selected())};
        EXPECT_FALSE(d->wxh_cbo->text().empty());
    }, modal_ok);
    EXPECT_EQ(seen, (std::vector<std::string>{"", "", "500", "50", "1", "-1"}));
    EXPECT_EQ(spd_ani_lv, 0) << "a list that showed no entry leaves its setting";
    // The clearer of the two list checks: writing selection -1 as entry plus one would give 0
    // here, whereas the speed was 0 to begin with.
    EXPECT_EQ(rd20, 9);
    // The track did show a value, so confirming stores the clamped 500 over 99999.
    EXPECT_EQ(ui_scale, 500);
}

}  // namespace cfg_dlg_test
