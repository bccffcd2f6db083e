// The adventure scene base: its buttons by build flag, the keys by scene kind, the notice over the
// party's marker, and the text form of point lists.
#include <gtest/gtest.h>

#include <regex>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/screen.h"
#include "base/kv_doc.h"
#include "base/utf.h"
#include "gui/btn.h"
#include "gui/gui_opts.h"
#include "gui/log.h"
#include "gui/wnd_kit.h"
#include "scenes/adv_scene.h"
#include "scenes/point_list_text.h"
#include "world/wld_opts.h"
#include "world/wld_status.h"
#include "support/hook_census_gen.h"

namespace adv_scene_test {

// Exercises the adventure scene base through a small subclass whose kind and build flags the tests
// choose. The flags decide which buttons are built, while the kind decides how Esc and notices
// behave. Pure functions, such as the button table and the point-list text, are tested without a
// window; the rest enters a scene, sends it messages or changes a global setting, and looks at its
// widgets or at what the hooks recorded. Settings such as world_kind, show_log and date_fmt are
// shared by the whole program, so they are saved and put back around the tests.
std::string narrow(const Str& s) { return utf8_from_wcs(s.view()); }

// A scene of a kind with its build flags.
class kind_scene_t : public adv_scene_t {
public:
    kind_scene_t(int32_t k, uint32_t f)
    {
        // Kept aside rather than written to kind, because enter() sets that only after the base
        // has run.
        kind_ = k;
        build_flags = f;
    }
    bool enter() override
    {
        const bool ok = adv_scene_t::enter();
        // Set after the base call, so a kind the base assigns while entering cannot replace the
        // one under test. The base's result is passed on unchanged.
        kind = kind_;
        return ok;
    }
    int32_t kind_ = 0;
};

TEST(AdvSceneButtons, TableOfButtons)
{
    struct row_t {
        int32_t id;
        const char* icon;
        const char* tip;
        int32_t key;
    };
    // The order counts, since rows are compared by index. A key of 0 means the button has no
    // shortcut, and the separator has no icon or tip either.
    const row_t rows[] = {
        {ab_sys, "ico/menu_sys", "s_sys_menu", 27}, {ab_cfg, "ico/cfg", "$s_scene_cfg_nd", 0},
        {ab_sep, "", "", 0},                        {ab_skls, "ico/skls", "$s_skls_nd", 'x'},
        {ab_spls, "ico/spls", "$s_prep_spls_nb", 'p'}, {ab_fmt, "ico/fmt", "$s_fmt_nd", 'f'},
        {ab_qst, "ico/qst", "$s_qsts_nd", 'q'},     {ab_bus, "ico/bus_mgr", "$s_buss_nd", 'b'},
        {ab_goods, "ico/bag_x", "$s_goods_nd", 'g'}, {ab_bag, "ico/bag", "$s_bag_nd", 'c'},
        {ab_dbg, "ico/dbg", "$s_dbg_cmds_nd", 0},   {ab_log, "ico/log_adv", "$s_adv_log_nd", 'z'},
        {ab_kit, "ico/bag_kit", "$s_adv_kit_nd", 0}, {ab_rest, "ico/rest", "rest", 'r'},
    };
    const auto table = adv_btn_rows();
    // Must stop the test on a mismatch, as the loop uses the table's size to index rows.
    ASSERT_EQ(table.size(), std::size(rows));
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].id, rows[i].id) << i;
        // Icon and tip may be null pointers; those are turned into empty text so that they compare
        // equal to "".
        EXPECT_EQ(narrow(table[i].icon ? Str(table[i].icon) : Str()), rows[i].icon) << i;
        EXPECT_EQ(narrow(table[i].tip ? Str(table[i].tip) : Str()), rows[i].tip) << i;
        EXPECT_EQ(table[i].key, rows[i].key) << i;
    }
}

TEST(AdvSceneButtons, ButtonsPerBuildFlag)
{
    const std::vector<int32_t> party{ab_sep, ab_skls, ab_spls, ab_fmt, ab_qst, ab_bus, ab_goods, ab_bag};
    auto cat = [](std::initializer_list<std::vector<int32_t>> parts) {
        std::vector<int32_t> out;
        for (const auto& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    // The five speed buttons take consecutive ids starting at ab_spd0.
    const std::vector<int32_t> run{ab_run, ab_spd0, ab_spd0 + 1, ab_spd0 + 2, ab_spd0 + 3, ab_spd0 + 4};
    struct row_t {
        uint32_t flags;
        bool debug;
        std::vector<int32_t> want;
    };
    // 63 less 16 is 47, which loses the run and speed buttons; 37 also lacks bit 8 and with it the
    // rest button. Bit 8 alone still gives the system, log and kit buttons. The debug button needs
    // both the debug switch and the party buttons, and it goes before the log.
    const row_t rows[] = {
        {63, false, cat({{ab_sys, ab_cfg}, party, {ab_log, ab_kit, ab_rest}, run})},  // world
        {47, false, cat({{ab_sys, ab_cfg}, party, {ab_log, ab_kit, ab_rest}})},       // local map, dungeon
        {37, false, cat({{ab_sys, ab_cfg}, party, {ab_log, ab_kit}})},                // town
        {37, true, cat({{ab_sys, ab_cfg}, party, {ab_dbg, ab_log, ab_kit}})},
        {0x8, true, {ab_sys, ab_log, ab_kit, ab_rest}},                               // no party buttons: no debug
    };
    for (const row_t& r : rows)
        EXPECT_EQ(adv_btns_for(r.flags, r.debug), r.want) << r.flags << " " << r.debug;
}

TEST(AdvScenePoints, TextForms)
{
    struct row_t {
        pts_lists_t lists;
        const char* text;
    };
    // A point is "x,y", points are joined by ";" and lists by "|", and an empty list is "_". No
    // lists and one empty list both become "_", so writing loses that difference.
    const row_t rows[] = {
        {{}, "_"},
        {{{}}, "_"},
        {{{{1, 2}, {3, 4}}, {}}, "1,2;3,4|_"},
        {{{{-5, 0}}, {{7, 8}}}, "-5,0|7,8"},
    };
    for (const row_t& r : rows) {
        EXPECT_EQ(narrow(pts_lists_to_text(r.lists, 0)), r.text);
        EXPECT_EQ(narrow(pts_lists_to_text(r.lists, pts_newline)), std::string(r.text) + "\n");
    }
    EXPECT_EQ(narrow(pts_to_text({}, 0)), "_");
    EXPECT_EQ(narrow(pts_to_text({{1, 2}, {3, 4}}, 0)), "1,2;3,4");

    pts_lists_t got;
    ASSERT_TRUE(pts_lists_from_text(u"1,2;3,4|_", got));
    EXPECT_EQ(got, (pts_lists_t{{{1, 2}, {3, 4}}, {}}));
    ASSERT_TRUE(pts_lists_from_text(u"_", got));
    // A lone "_" reads back as no lists at all. The two lists left in got by the previous parse
    // must be gone too.
    EXPECT_TRUE(got.empty());

    struct bad_t {
        const char16_t* text;
        size_t kept;  // lists parsed before the bad item
    };
    // Parsing stops at the first bad item and keeps the lists finished before it: in "1,2|x,3|4,5"
    // the first is kept and "4,5" is not reached. A point needs both numbers, a trailing ";"
    // promises another point, and an empty list must be written "_", so "" and "|" fail.
    const bad_t bad[] = {{u"", 0}, {u"1,2|x,3|4,5", 1}, {u"1;2", 0}, {u"1,2;", 0}, {u"|", 0}};
    for (const bad_t& b : bad) {
        EXPECT_FALSE(pts_lists_from_text(b.text, got)) << narrow(b.text);
        // got is reused from row to row, so the count also shows that a failing parse drops the
        // old contents: the second row leaves one list, the third none.
        EXPECT_EQ(got.size(), b.kept) << narrow(b.text);
    }
    pts_t one;
    EXPECT_FALSE(pts_from_text(u"", one));
    EXPECT_TRUE(pts_from_text(u"_", one));
    EXPECT_TRUE(one.empty());

    kv_doc_t doc;
    doc.parse_text(u"a=1,2|_\nb2=x");
    EXPECT_TRUE(kv_get_pts_lists(doc, "a", got));
    EXPECT_EQ(got, (pts_lists_t{{{1, 2}}, {}}));
    // The document has b2 but no b, and an absent key is reported as a failure.
    EXPECT_FALSE(kv_get_pts_lists(doc, "b", got));
}

class AdvScene : public WndKit {
protected:
    void SetUp() override
    {
        WndKit::SetUp();
        // Saved after the base set-up, so TearDown brings back the value that set-up left.
        adv2_ = world_kind;
    }
    void TearDown() override
    {
        world_kind = world_kind_t(adv2_);
        WndKit::TearDown();
    }
    // The raw pointer is taken before the move empties owned. Ownership goes to activate_scene, so
    // the pointer is only borrowed, and the tests stop using it once they call pop_scene.
    kind_scene_t* enter(int32_t kind, uint32_t flags)
    {
        auto owned = std::make_unique<kind_scene_t>(kind, flags);
        kind_scene_t* s = owned.get();
        activate_scene(std::move(owned));
        return s;
    }
    // The third field holds the modifiers and is 0 here, so Ctrl has to come from the live
    // keyboard state when these messages are used.
    static ui_msg_t key(uint32_t code, int32_t k) { return {code, k, 0, 0, 0}; }

    // As a member it is built before SetUp and destroyed after TearDown, so it spans the hook
    // changes of a test, whose lambdas refer to that test's locals.
    hook_state_guard_t hooks;
    int adv2_ = 0;
};

TEST_F(AdvScene, WorldBuildPlacesRunButtonsAndHidesGeneratedWorldButtons)
{
    world_kind = wk_fixed;
    kind_scene_t* s = enter(1, asb_world);
    ASSERT_NE(s->run_btn, nullptr);
    // The position is 1200 on a 1920-wide layout, scaled to the screen: a width of 1280 gives 800.
    // Multiplying first matters, as 1200 / 1920 is 0 in integers.
    EXPECT_EQ(s->run_btn->rect().x, ui_screen_size().w * 1200 / 1920);
    ASSERT_EQ(s->spd_btns.size(), 5u);
    ASSERT_NE(s->btn(ab_bus), nullptr);
    EXPECT_TRUE(s->btn(ab_bus)->has_style(ws_hidden)) << "businesses only in the generated world";
    EXPECT_TRUE(s->btn(ab_kit)->has_style(ws_hidden));
    EXPECT_TRUE(s->btn(ab_log)->has_style(ws_hidden) == false);
    ASSERT_NE(s->foot_bar, nullptr);
    EXPECT_EQ(s->foot_bar->rect().h, 64);

    world_kind = wk_generated;
    // The world kind changes while the scene is up; resume() must update the hidden styles of the
    // existing buttons without a new enter().
    s->resume();
    EXPECT_TRUE(s->btn(ab_bus)->has_style(ws_hidden) == false);
    EXPECT_TRUE(s->btn(ab_kit)->has_style(ws_hidden) == false);
}

TEST_F(AdvScene, KeysByKind)
{
    struct row_t {
        int32_t kind;
        bool esc_menu;
    };
    for (const row_t r : {row_t{1, true}, row_t{2, true}, row_t{3, true}, row_t{4, false}}) {
        SCOPED_TRACE(r.kind);
        kind_scene_t* s = enter(r.kind, r.kind == 4 ? asb_town : asb_local);
        std::vector<int32_t> opened, saves;
        // The lambdas hold references to this round's vectors, so both hooks are set anew for each
        // kind.
        adv_scene_hooks().open = [&](int32_t b) { opened.push_back(b); };
        adv_scene_hooks().save_key = [&](int32_t k) { saves.push_back(k); };
        // Esc, F5 and F8 act when the key is released, while the Ctrl chords act when the letter
        // is pressed.
        s->on_msg(key(UI_KEY_UP, 27));
        EXPECT_EQ(opened, r.esc_menu ? std::vector<int32_t>{ab_sys} : std::vector<int32_t>{});
        s->on_msg(key(UI_KEY_UP, 0x4000003E));  // F5
        s->on_msg(key(UI_KEY_UP, 0x40000041));  // F8
        s->on_msg(key(UI_KEY_DOWN, 's'));       // without Ctrl
        // Changes the live key state, which the scene must consult because the next two messages
        // carry no modifiers.
        input.set_key(0x400000E0, true);        // left Ctrl
        s->on_msg(key(UI_KEY_DOWN, 's'));
        s->on_msg(key(UI_KEY_DOWN, 'l'));
        input.set_key(0x400000E0, false);
        // A quick chord: Ctrl already up when the message is read, but down in its modifiers.
        s->on_msg({UI_KEY_DOWN, 's', 0x0040, 0, 0});
        // The plain 's' leaves no entry; the last 's' comes from the message modifiers alone. The
        // list is the same for kind 4, so only Esc depends on the kind.
        EXPECT_EQ(saves, (std::vector<int32_t>{0x4000003E, 0x40000041, 's', 'l', 's'}));
        pop_scene();
    }
}

TEST_F(AdvScene, NoticeOnlyOverTheMapScenes)
{
    // The notice runs frames until its text is done: frames drawn show that it was there.
    int32_t frames = 0;
    app_hooks().render = [&] { ++frames; };
    for (const auto& [kind, shown] : {std::pair{1, true}, std::pair{3, true}, std::pair{4, false}}) {
        enter(kind, kind == 4 ? asb_town : asb_local);
        // Cleared after entering, so frames drawn by the scene change are not taken for the
        // notice.
        frames = 0;
        scene_notice(u"Hello", 0);
        EXPECT_EQ(frames > 0, shown) << kind;
        pop_scene();
    }
}

TEST_F(AdvScene, LogViewFollowsTheShowLogSettingWhenMadeAndResumed)
{
    const int32_t keep = show_log;
    // "show_log" 0 as read from the settings file at start.
    show_log = 0;
    // The setting has to be in place before this call, since the view takes its visibility from it
    // when made.
    kind_scene_t* s = enter(1, asb_world);
    ASSERT_NE(s->log_view, nullptr);
    EXPECT_FALSE(s->log_view->shown()) << "a log hidden before the restart stays hidden";
    EXPECT_TRUE(s->log_bar->shown()) << "the bar stays: its menu shows the log again";
    // The bar's "show" item: one click shows the log, the next hides it.
    log_panel_cmd(log_pm_show, s->log_view);
    EXPECT_TRUE(s->log_view->shown());
    EXPECT_EQ(show_log, 1);
    log_panel_cmd(log_pm_show, s->log_view);
    EXPECT_FALSE(s->log_view->shown());
    EXPECT_EQ(show_log, 0);
    pop_scene();
    // Every adventure scene with a log, and its resume after another scene switched the setting.
    kind_scene_t* loc = enter(2, asb_local);
    // The second click above left show_log at 0, so this scene starts with its log hidden.
    EXPECT_FALSE(loc->log_view->shown());
    // Written directly rather than through log_panel_cmd, so the view can only catch up in
    // resume().
    show_log = 1;
    loc->resume();
    EXPECT_TRUE(loc->log_view->shown());
    pop_scene();
    show_log = keep;
}

// The header: the status label under it carries the guild's counters after the marks while the
// status line has them, and the date label follows the "date_fmt" setting.
TEST_F(AdvScene, HeaderShowsTheGuildCountersAndTheDateBySetting)
{
    const uint32_t keep_opts = wld_disp_opts;
    const int32_t keep_fmt = date_fmt;
    // The hooks supply an open quest board and a recognisable counter text, so the label can be
    // checked without a real guild.
    sts_hooks().quest_board_open = [] { return true; };
    sts_hooks().site_counters = [] { return Str(u"<C>"); };
    world_kind = wk_generated;
    wld_disp_opts = wdo_guild_prg;
    kind_scene_t* s = enter(1, asb_world);
    s->refresh_hover();
    const std::string line = narrow(s->status_lbl->mtext.text());
    // The marks come from the function the scene's own line is compared with, so this pins how the
    // parts are joined: marks, a line break, then the counters.
    EXPECT_EQ(line, narrow(mk_adv_status_marks()) + "\n<C>");
    wld_disp_opts = 0;
    s->refresh_hover();
    // With the bit cleared, the line break must vanish along with the counters.
    EXPECT_EQ(narrow(s->status_lbl->mtext.text()), narrow(mk_adv_status_marks())) << "the display bit off";
    // 1: the day counter; 2: day and month; 3: both.
    struct fmt_row_t {
        int32_t fmt;
        bool month, both;
    };
    for (const fmt_row_t r : {fmt_row_t{1, false, false}, fmt_row_t{2, true, false}, fmt_row_t{3, true, true}}) {
        date_fmt = r.fmt;
        s->refresh_hover();
        const std::string head = narrow(s->head_bar->mtext.text());
        // A digit on each side of "/" reveals the day and month, and ", " reveals that both forms
        // are joined, so the check does not depend on the actual date.
        EXPECT_EQ(std::regex_search(head, std::regex("[0-9]/[0-9]")), r.month) << r.fmt << ": " << head;
        EXPECT_EQ(head.find(", ") != std::string::npos, r.both) << r.fmt << ": " << head;
    }
    pop_scene();
    wld_disp_opts = keep_opts;
    date_fmt = keep_fmt;
}

}  // namespace adv_scene_test
