// The load and save dialog on hand-made slot folders with the bundled texts: the entry texts, the
// markers, the list of three games with its indents, the slots left out, the save version kept,
// which slots may be deleted and how the player is asked, OK and the buttons by the selection, the
// slot description of the settings and its two small tables. The load and save dialogs are drawn
// and saved as PNGs into OMBRATH_FRAME_DIR when that is set.
#include <gtest/gtest.h>

#include <utime.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/path.h"
#include "base/str_test_util.h"
#include "gui/box.h"
#include "gui/lv.h"
#include "gui/tooltip.h"
#include "menus/load_dlg.h"
#include "menus/roster_files.h"
#include "menus/save_tree.h"
#include "rules/rconst.h"
#include "rules/session.h"
#include "save_state_guard.h"
#include "sheets/tip_resolve.h"
#include "support/script_show_kit.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/save/u_adv_cfg.h"

namespace load_dlg_test {

namespace fs = std::filesystem;

// 2026-03-04 05:06 UTC: the save time every hand-made "main.txt" gets.
constexpr std::time_t saved_at = 1772600760;

// Fixture for the load and save dialog. make_slot writes slot folders to disk, entry asks for the
// texts of one slot, and run shows a dialog and drives it frame by frame through the layout hook.
// The tests steer the outcome through globals: cur_game_id and cur_slot name the played slot,
// last_adv and last_adv_sub the slot last saved.
class LoadDlgTest : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        // The value is copied before setenv because changing the environment may invalidate the
        // pointer that getenv returned. had_tz tells an unset variable from an empty one.
        const char* tz = std::getenv("TZ");
        tz_keep = tz ? tz : "";
        had_tz = tz != nullptr;
        setenv("TZ", "UTC", 1);
        // tzset makes the C library take up the new zone, so that saved_at reads 05:06 on a
        // machine in any time zone.
        tzset();
        // The starting point is a fixed-world adventure in which neither the played game nor the
        // last saved one has a number the tests use, so a row carries a marker just when the test
        // asks for it.
        game_mode = gm_adv;
        world_kind = wk_fixed;
        cur_game_id = 0;
        cur_slot = 1;
        last_adv = 0;
        last_adv_sub = 1;
        save_ver = save_ver_current;
    }
    void TearDown() override
    {
        app_hooks().layout = nullptr;
        // The list is global, so it is emptied here; a count such as the four units expected by
        // the first test must not include those of an earlier one.
        load_dlg_units().clear();
        plyr_pty().clear();
        // An unset TZ must be unset again: the C library reads an empty value as UTC and not as
        // the machine's own zone.
        if (had_tz)
            setenv("TZ", tz_keep.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        ScriptShowKit::TearDown();
    }

    // A slot of a fixed-world game: version, day, difficulty and size, a party of named members at a
    // level, gold, and a description; "main.txt" dated saved_at.
    struct slot_spec_t {
        // Slot 1 is the automatic one and the player's own slots count from 1001, so slot 1001 of
        // game 3 is titled "#3-1". Initialisers must name the fields in this order.
        int32_t game, slot;
        int32_t day = 12, diff = 2, size = 5;
        std::vector<std::string> members = {"Brannoc", "Ysolde"};
        double gold = 250;
        std::string desc;
        std::string ver = "49";
    };
    // Builds the slot in the player's global party, which is emptied before and after, so a party
    // the test had set up is lost. A failed assertion leaves just this function and the test runs
    // on.
    void make_slot(const slot_spec_t& s)
    {
        const Str folder = save_slot_dir(s.game, s.slot);
        // File names are appended directly, so this relies on the folder ending in a separator.
        const std::string dir = u8(folder);
        fs::create_directories(dir);
        write(dir + "ver.txt", s.ver);
        write(dir + "main.txt", "wld_seed=7\nday=" + std::to_string(s.day) + "\nsec=28800\n");
        write(dir + "adv_cfg.txt", "game_diff=" + std::to_string(s.diff) + "\nwld_sz_tp=" + std::to_string(s.size) + "\n");
        // With an empty description no "desc.txt" is written, which is how a slot without a
        // description looks on disk.
        if (!s.desc.empty())
            write(dir + "desc.txt", s.desc);
        plyr_pty().clear();
        plyr_pty().name = str_from_utf8("Wanderers");
        plyr_pty().gold = s.gold;
        for (const std::string& n : s.members) {
            auto u = std::make_unique<unit_t>();
            u->name = str_from_utf8(n.c_str());
            u->lv = 6;
            u->hp = 20;
            plyr_pty().add_owned(std::move(u));
        }
        // The party goes to disk through the game's own writer, so the entries are read from a
        // real party file and not from a hand-written copy of its format.
        ASSERT_TRUE(write_plyr_party(folder));
        plyr_pty().clear();
        // This comes after the last write to "main.txt", since a later one would set its time back
        // to now.
        utimbuf t{saved_at, saved_at};
        ASSERT_EQ(utime((dir + "main.txt").c_str(), &t), 0);
    }
    // Replaces the whole file, so a key left out of the new text is gone. It returns void because
    // the fatal assertion needs that.
    static void write(const std::string& path, const std::string& text)
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr) << path;
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    // The entry's list text and description of a slot.
    std::pair<std::string, std::string> entry(int32_t game, int32_t slot)
    {
        // One call fills both texts. It also keeps the slot's party members in load_dlg_units, so
        // repeated calls add to that list. The check is not fatal because a fatal one cannot stand
        // in a function that returns a value.
        Str list, desc;
        EXPECT_TRUE(slot_entry_text(game, slot, save_slot_dir(game, slot), list, desc)) << game << " " << slot;
        return {u8(list), u8(desc)};
    }
    // Shows a dialog modally, runs a script on each frame, and ends the run after 60 frames.
    int run(load_dlg_t* d, const std::function<void(int frame)>& script)
    {
        // Counts the dialog's own frames from 1 in each run; frames on which a question box is
        // open are left out.
        int frames = 0;
        app_hooks().layout = [&] {
            // An open confirmation or input box is answered at once and the script is skipped for
            // that frame, so a script's frame numbers do not shift when a box appears. asked adds
            // up over several runs of one test.
            if (box_slot("cfm")->busy || box_slot("input")->busy) {
                ++asked;
                end_modal(answer);
                return;
            }
            ++frames;
            script(frames);
            // The script has its turn first, then frame 61 cancels the dialog, so a script that
            // ends nothing cannot hang the test.
            if (frames > 60)
                end_modal(modal_cancel);
        };
        const int r = d->run_modal(0, 0);
        // The hook refers to locals of this function and must be gone before they are.
        app_hooks().layout = nullptr;
        return r;
    }

    save_state_guard_t state;
    std::string tz_keep;
    bool had_tz = false;
    int asked = 0;               // boxes answered
    int answer = modal_cancel;   // the answer to each box
};

TEST_F(LoadDlgTest, EntryTextsOfTheAutomaticAndAUserSlot)
{
    make_slot({.game = 3, .slot = 1});
    make_slot({.game = 3, .slot = 1001, .day = 40, .diff = 4, .size = 7, .gold = 0, .desc = "By the <river>"});
    // The last save is the user slot and the played one the automatic slot, so each entry must
    // show exactly one marker: green on the automatic slot, red on slot 1001.
    last_adv = 3, last_adv_sub = 1001;
    cur_game_id = 3, cur_slot = 1;

    const auto [auto_list, auto_desc] = entry(3, 1);
    // Difficulty 2 picks the gd_cls icon and the tooltip key #gd_2_ind; size 5 picks sz_5 and
    // reads "Medium".
    const std::string icons = "<ico=ico/_s_info t=\"#adv_cfg:3:1\" tw=512>"
                              "<ico=ico/gd_cls t=\"#gd_2_ind\" bdr=ico/_isr_16>"
                              "<ico=ico/sz_5 t=\"World size: Medium\" >";
    const std::string summary = "<x=96><t=$s_pc_lv_nd tk=lv b><ico=ico/lv>6</t>  "
                                "<t=\"$adventure_days\">12<ico=ico/day></t>  "
                                "<t=\"$pty_funds\">250<ico=ico/gold></t>  "
                                "<t=\"$pty_name\" c=b>Wanderers</t>";
    const std::string played = "<r c=a><ico=ico/dot_g t=$s_newest_load> 2026-03-04 05:06</r>";
    const std::string line1 = icons + "<c=y b>#3</c>" + summary + played + "\n<dy=4><x=96>";
    EXPECT_EQ(auto_list.substr(0, line1.size()), line1);
    // The faces follow, one space between them and none at the end; no description.
    EXPECT_EQ(auto_list.find("<ico32="), line1.size()) << auto_list;
    // Two members give two faces, so the end of the first picture tag, a space and the next tag
    // must occur.
    EXPECT_NE(auto_list.find("> <ico32="), std::string::npos) << auto_list;
    EXPECT_EQ(auto_list.back(), '>');
    EXPECT_EQ(auto_list.find("<c=desc>"), std::string::npos);

    const std::string head = "<f=b+ c=y hr=b>Adventure #3 <r>" + icons + "</r></f>\n";
    // The added 1 is the line feed after the date.
    EXPECT_EQ(auto_desc.substr(0, head.size() + summary.size() + played.size() + 1),
              head + summary + played + "\n");
    EXPECT_NE(auto_desc.find("\n<dy=8><min_x=0><img='"), std::string::npos);
    EXPECT_NE(auto_desc.find("' sz=64 bdr=ico/u_face_bdr_64> <min_x=72>"), std::string::npos);

    const auto [user_list, user_desc] = entry(3, 1001);
    // A user slot's row starts with its number less 1000, here 1, in place of the icons and "#3",
    // and its text begins at 64 instead of 96.
    const std::string user1 = "<c=#ffeecc88>1</c><x=64><t=$s_pc_lv_nd tk=lv b><ico=ico/lv>6</t>  "
                              "<t=\"$adventure_days\">40<ico=ico/day></t>  "
                              "<t=\"$pty_funds\">0<ico=ico/gold></t>  "
                              "<t=\"$pty_name\" c=b>Wanderers</t>"
                              "<r c=a><ico=ico/dot_r t=$s_newest_save> 2026-03-04 05:06</r>\n<dy=4><x=64>";
    EXPECT_EQ(user_list.substr(0, user1.size()), user1);
    // The player's text is shown as text, never as mark-up.
    const std::string tail = "<r><c=desc>By the <<river></c></r>";
    // Checked first because the subtraction below is unsigned: a shorter text would wrap to a huge
    // position and substr would throw.
    ASSERT_GE(user_list.size(), tail.size());
    // The opening bracket is doubled to stand for itself while the closing one stays single, so
    // "<river>" is written "<<river>".
    EXPECT_EQ(user_list.substr(user_list.size() - tail.size()), tail);
    EXPECT_NE(user_desc.find("<f=b+ c=y hr=b>Adventure #3-1 <r><ico=ico/_s_info t=\"#adv_cfg:3:1001\" tw=512>"
                             "<ico=ico/gd_rl t=\"#gd_4_ind\" bdr=ico/_isr_16><ico=ico/sz_7 t=\"World size: Huge\" >"
                             "</r></f>\n"),
              std::string::npos)
        << user_desc;
    // The description has its own line between the date and the party.
    EXPECT_NE(user_desc.find("</r>\n<c=desc>By the <<river></c>\n<dy=8>"), std::string::npos) << user_desc;
    EXPECT_EQ(load_dlg_units().size(), 4u) << "both entries' members are kept for their tooltips";
}

TEST_F(LoadDlgTest, MarkersByTheLastSavedAndThePlayedSlot)
{
    make_slot({.game = 2, .slot = 1});
    struct row_t {
        save_ref_t last, cur;
        const char* marks;
    };
    // A marker needs both game and slot to match. The last row shares game 2 with both records but
    // neither slot, so it gets none.
    const row_t rows[] = {
        {{2, 1}, {2, 1}, "<ico=ico/dot_r t=$s_newest_save><ico=ico/dot_g t=$s_newest_load> "},
        {{2, 1}, {5, 1}, "<ico=ico/dot_r t=$s_newest_save> "},
        {{5, 1}, {2, 1}, "<ico=ico/dot_g t=$s_newest_load> "},
        {{2, 1001}, {2, 1002}, ""},
    };
    for (const row_t& r : rows) {
        last_adv = r.last.game, last_adv_sub = r.last.slot;
        cur_game_id = r.cur.game, cur_slot = r.cur.slot;
        // The opening tag and the date are part of the searched text, so a surplus marker fails
        // too. The space before the date is there only when a marker is.
        const std::string want = std::string("<r c=a>") + r.marks + "2026-03-04 05:06</r>\n";
        EXPECT_NE(entry(2, 1).first.find(want), std::string::npos) << r.marks;
    }
    // The generated world's record counts there, not the fixed world's.
    world_kind = wk_generated;
    // Written again after the change of world kind, so that the entry finds its files where that
    // kind keeps them.
    make_slot({.game = 2, .slot = 1});
    // The two records disagree on purpose: the fixed world's names this very slot, so a red dot
    // would show that the wrong one was read.
    last_adv = 2, last_adv_sub = 1;
    last_adv2 = 9, last_adv2_sub = 1;
    cur_game_id = 0;
    EXPECT_NE(entry(2, 1).first.find("<r c=a>2026-03-04 05:06</r>"), std::string::npos);
}

// Each tagged part of a row, its marks on the right included, shows its own tooltip when the mouse
// rests on it where the row draws it.
TEST_F(LoadDlgTest, HoveringARowsMarksAndTagsShowsTheirTooltips)
{
    make_slot({.game = 9, .slot = 1});
    // The row is both the last saved and the played slot, so it carries both markers and their
    // tooltips can be tried together.
    last_adv = 9, last_adv_sub = 1;
    cur_game_id = 9, cur_slot = 1;
    load_dlg_t* d = load_dlg(0);
    struct spot_t {
        std::string key;
        pt_t at;
    };
    std::vector<spot_t> spots;
    std::vector<std::string> shown, under;
    size_t k = 0;
    // Frame 2 collects the spots, then each takes two frames: an odd one moves the mouse, the even
    // one after it asks for the tooltip. Spot 0 uses frames 3 and 4, spot 1 frames 5 and 6. The 60
    // frames of run leave room for 29 spots.
    run(d, [&](int frame) {
        if (frame == 2) {
            // The row's hot spots where the row is drawn: its caption's place and the text's bounds.
            const li_t* it = d->list->item_at(0);
            // A failure here leaves the script for this frame alone; no spots are collected, so
            // the next frame ends the dialog and the key checks below fail.
            ASSERT_NE(it, nullptr);
            // The screen point adds up the caption's place, the text's offset in it and the middle
            // of the hot rectangle. With a caption at 100, an offset of 4 and a rectangle at 10
            // that is 16 wide, x is 122.
            const rect_t cp = d->list->part_rect(0, lip_caption);
            const rect_t& b = it->txt.bounds();
            for (const mtxt_hot_t& h : it->txt.layout.hots)
                if (!h.key.empty() && !h.rects.empty()) {
                    // A spot that covers several rectangles is tried at the first.
                    const rect_t& r = h.rects.front();
                    spots.push_back({u8(h.key), {cp.x + b.x + r.x + r.w / 2, cp.y + b.y + r.y + r.h / 2}});
                }
        } else if (frame > 2 && k < spots.size()) {
            // The move and the question fall on different frames, so that ui_hover has caught up
            // with the mouse when it is read.
            if (frame % 2 == 1) {
                mouse_to(spots[k].at.x, spots[k].at.y);
                return;
            }
            // As the tooltip machinery does once the mouse rests: it asks the window under it.
            tip_info_t& rec = tip_record();
            // Without the reset, a spot that gives no answer could pass with the text of the spot
            // before.
            tip_reset(rec);
            rec.own_text = Str();
            under.push_back(ui_hover == d->list ? "list" : ui_hover ? "other" : "none");
            shown.push_back(ui_hover && ui_hover->notify({UI_TIP_REQ}) ? u8(rec.own_text) : "");
            if (spots[k].key == "$s_newest_load" && !shown.back().empty()) {
                tip_hook(rec);  // the text as the game's tooltip shows it
                tip_show(rec);
                paint();
                save_frame("load_dlg_mark_tip.png");
                tip_hide();
            }
            ++k;
        } else if (frame > 2) {
            end_modal(modal_cancel);
        }
    });
    std::vector<std::string> keys;
    for (const spot_t& s : spots) keys.push_back(s.key);
    // This also proves that spots were found at all; with none, the comparisons below would pass
    // without checking anything.
    for (const char* want : {"$s_newest_save", "$s_newest_load", "#adv_cfg:9:1", "#gd_2_ind", "World size: Medium",
                             "$adventure_days", "$pty_funds", "$pty_name", "$s_pc_lv_nd"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), want), keys.end()) << want << " is not a hot spot of the row";
    // Fatal, because the loop indexes both lists. The sizes differ when the run ended before each
    // spot had its turn.
    ASSERT_EQ(shown.size(), spots.size());
    for (size_t i = 0; i < spots.size(); ++i) {
        EXPECT_EQ(under[i], "list") << spots[i].key;
        EXPECT_EQ(shown[i], spots[i].key) << "hovered at " << spots[i].at.x << "," << spots[i].at.y;
    }
    ui_destroy_wnd(d);
}

TEST_F(LoadDlgTest, ListOfThreeGamesIndentsUserSlotsAndKeepsTheVersion)
{
    make_slot({.game = 1, .slot = 1});
    // Slot 1002 is made before 1001, so the order expected below cannot come from the order of
    // creation.
    make_slot({.game = 1, .slot = 1002, .desc = "Before the tower"});
    make_slot({.game = 1, .slot = 1001});
    make_slot({.game = 4, .slot = 1, .ver = "30"});
    make_slot({.game = 7, .slot = 1});
    // Left out: a slot without "main.txt", one without "adv_cfg.txt", and a game without its
    // automatic slot.
    make_slot({.game = 7, .slot = 1001});
    fs::remove(u8(save_slot_dir(7, 1001)) + "main.txt");
    make_slot({.game = 7, .slot = 1002});
    fs::remove(u8(save_slot_dir(7, 1002)) + "adv_cfg.txt");
    make_slot({.game = 9, .slot = 1001});
    // 44 is neither the 30 nor the 49 written in the slots, so a version left over from reading
    // either kind would show.
    save_ver = 44;

    load_dlg_t* d = load_dlg(0);
    ASSERT_NE(d, nullptr);
    d->refill();
    struct row_t {
        save_ref_t ref;
        int32_t indent;
    };
    // The automatic slots stand at indent 0, and a game's user slots follow theirs at indent 1 in
    // rising order.
    const row_t want[] = {{{1, 1}, 0}, {{1, 1001}, 1}, {{1, 1002}, 1}, {{4, 1}, 0}, {{7, 1}, 0}};
    ASSERT_EQ(d->list->count(), 5);
    for (int32_t i = 0; i < 5; ++i) {
        const li_t* it = d->list->item_at(i);
        const save_ref_t* r = load_dlg_item_ref(it);
        ASSERT_NE(r, nullptr) << i;
        EXPECT_EQ(*r, want[i].ref) << i;
        EXPECT_EQ(it->indent, want[i].indent) << i;
    }
    EXPECT_EQ(save_ver, 44) << "reading a version-30 slot leaves the played game's version";
    // Row 2 is slot 1002 of game 1, the one made with a description.
    EXPECT_NE(u8(d->list->item_at(2)->caption()).find("Before the tower"), std::string::npos);
    EXPECT_EQ(u8(d->item_dsc(d->list->item_at(2))), u8(d->list->item_at(2)->text2));

    // Filled again, the dialog keeps the members of the entries it shows, not those of every fill.
    const size_t members = load_dlg_units().size();
    // Guards the comparison after the refills, which would hold trivially if no members were kept.
    ASSERT_GT(members, 0u);
    d->refill();
    d->refill();
    EXPECT_EQ(load_dlg_units().size(), members);

    // The save dialog lists the current game's slots only.
    cur_game_id = 1;
    load_dlg_t* s = load_dlg(1);
    ASSERT_NE(s, d);
    s->refill();
    // Game 1 has three valid slots: the automatic one, 1001 and 1002.
    EXPECT_EQ(s->list->count(), 3);
    ui_destroy_wnd(s);
    ui_destroy_wnd(d);
}

TEST_F(LoadDlgTest, WhichSlotsMayBeDeletedAndHowThePlayerIsAsked)
{
    cur_game_id = 5, cur_slot = 1002;
    struct row_t {
        save_ref_t ref;
        bool deletable;
    };
    // In the played game, slots 0 and 1 and the slot being played are kept, while its other user
    // slot may go. In another game even the automatic slot may be deleted.
    const row_t rows[] = {
        {{5, 1}, false},    {{5, 0}, false},   {{5, 1002}, false}, {{5, 1001}, true},
        {{6, 1}, true},     {{6, 1002}, true},
    };
    for (const row_t& r : rows)
        EXPECT_EQ(slot_deletable(r.ref), r.deletable) << r.ref.game << " " << r.ref.slot;

    make_slot({.game = 8, .slot = 1});
    make_slot({.game = 9, .slot = 1});
    make_slot({.game = 9, .slot = 1003});
    struct key_row_t {
        int32_t game, slot;
        const char* key;
    };
    // Slot 1 has two questions: game 8 has nothing else, while game 9 also holds user slot 1003,
    // which would go with it. Deleting a user slot has a question of its own.
    const key_row_t keys[] = {
        {8, 1, "s_del_adv_main_cfm"},
        {9, 1, "s_del_adv_all_subs_cfm"},
        {9, 1003, "s_del_adv_sub_cfm"},
    };
    for (const key_row_t& k : keys)
        EXPECT_EQ(u8(Str(del_cfm_key(k.game, k.slot))), k.key) << k.game << " " << k.slot;
}

TEST_F(LoadDlgTest, DeletingTheAutomaticSlotRemovesTheWholeGame)
{
    make_slot({.game = 9, .slot = 1});
    make_slot({.game = 9, .slot = 1003});
    make_slot({.game = 10, .slot = 1});
    load_dlg_t* d = load_dlg(0);
    // The first row (game 9's automatic slot) selected, then its delete button clicked.
    auto click_delete = [&](int frame) {
        // The steps lie two frames apart, so the dialog can act on the selection before the mouse
        // reaches the button, and on the mouse before the click.
        if (frame == 2)
            click_item(d->list, 0);
        if (frame == 4)
            mouse_to(d->del_btn->x + d->del_btn->w / 2, d->del_btn->y + d->del_btn->h / 2);
        if (frame == 6) {
            press();
            release();
        }
        if (frame == 8)
            end_modal(modal_cancel);
    };
    answer = modal_cancel;
    run(d, click_delete);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(path_exists(save_game_dir(9))) << "refused: nothing is deleted";
    answer = modal_ok;
    // The same dialog runs again and the frame count restarts at 1, so the same script repeats its
    // steps. asked is not reset, hence 2 below.
    run(d, click_delete);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(path_exists(save_game_dir(9)));
    EXPECT_TRUE(path_exists(save_slot_dir(10, 1)));
    // Both rows of game 9 are gone and game 10's automatic slot remains.
    EXPECT_EQ(d->list->count(), 1) << "the list is refilled";
    ui_destroy_wnd(d);
}

TEST_F(LoadDlgTest, OkAndButtonsFollowTheSelection)
{
    struct row_t {
        int32_t save_mode;
        bool with_slot;
        bool ok, del, edit;
    };
    // Without a slot, saving is still possible but loading is not. With one, the delete button
    // also depends on whether the slot belongs to the played game.
    const row_t rows[] = {
        {0, false, false, false, false},
        {1, false, true, false, false},
        {0, true, true, true, true},
        {1, true, true, false, true},  // the current game's automatic slot
    };
    for (const row_t& r : rows) {
        // Each row starts with no saves, and the played game is set anew because the loading row
        // changes it further down.
        fs::remove_all(u8(saves_root_dir()));
        cur_game_id = 6, cur_slot = 1;
        if (r.with_slot)
            make_slot({.game = 6, .slot = 1});
        load_dlg_t* d = load_dlg(r.save_mode);
        d->refill();
        if (r.with_slot && r.save_mode == 0)
            cur_game_id = 0;  // another game is played: its slot 1 may go
        // update runs after the change of game, so it judges the delete button by the new
        // cur_game_id. No row is selected by hand: the edit button's state shows that refill
        // leaves a selection when there is a slot.
        d->update();
        EXPECT_EQ(d->ok_btn->enabled_chain(), r.ok) << r.save_mode << r.with_slot;
        EXPECT_EQ(d->del_btn->enabled_chain(), r.del) << r.save_mode << r.with_slot;
        EXPECT_EQ(d->edt_btn->enabled_chain(), r.edit) << r.save_mode << r.with_slot;
        EXPECT_EQ(d->dir_btn->enabled_chain(), r.edit) << r.save_mode << r.with_slot;
        if (!r.with_slot)
            EXPECT_EQ(d->sel, (save_ref_t{6, 1})) << "without a selection the save goes to slot 1";
        ui_destroy_wnd(d);
    }
}

TEST_F(LoadDlgTest, ShowingSetsTheModeTextsAndTheNewButton)
{
    for (int32_t mode : {0, 1}) {
        load_dlg_t* d = load_dlg(mode);
        // The dialog is really shown here, since a bare refill as in the tests above does not
        // stand for showing it.
        run(d, [&](int frame) {
            if (frame == 2)
                end_modal(modal_cancel);
        });
        EXPECT_EQ(u8(d->title_text), mode ? "Save the game" : "Load a game");
        EXPECT_EQ(u8(d->ok_btn->text()), mode ? "Save" : "Load");
        EXPECT_EQ(d->new_btn->enabled_chain(), mode == 1);
        EXPECT_EQ(d->w, 1280);
        EXPECT_EQ(d->h, 800);
        ui_destroy_wnd(d);
    }
}

TEST_F(LoadDlgTest, TheNewButtonAsksForADescription)
{
    cur_game_id = 4, cur_slot = 1;
    load_dlg_t* d = load_dlg(1);
    answer = modal_cancel;
    const int r = run(d, [&](int frame) {
        if (frame == 2)
            mouse_to(d->new_btn->x + d->new_btn->w / 2, d->new_btn->y + d->new_btn->h / 2);
        if (frame == 4) {
            press();
            release();
        }
    });
    // The one box answered is the request for a description, which run cancels.
    EXPECT_EQ(asked, 1);
    // The script does not close the dialog, so it stays open after the refusal until run cancels
    // it at frame 61. Another result would mean that it had closed by itself.
    EXPECT_EQ(r, modal_cancel);
    EXPECT_FALSE(path_exists(save_game_dir(4))) << "refused: nothing is saved";
    ui_destroy_wnd(d);
}

TEST_F(LoadDlgTest, SlotDescriptionOfTheSettings)
{
    load_rule_tables();
    // Asked before the slot is made, so this covers a folder that does not exist.
    EXPECT_EQ(u8(save_slot_desc(3, 1)), "") << "no slot, no text";
    make_slot({.game = 3, .slot = 1001, .ver = "45"});
    const std::string dir = u8(save_slot_dir(3, 1001));
    // Replaces the settings make_slot wrote. The world size is now missing, and the text below
    // must still say Medium.
    write(dir + "adv_cfg.txt",
          "game_diff=3\npc_lv_max=250\npc_lv_up_spd=6\nwld_seed=4711\nwild_mob_density=125\nqst_mob_rate=2\n"
          "wild_pc_cust_pct=75\nwild_pc_keep_xp=1\nmat_on=0\nmax_enc_minions=12\nspawn_wld_id=3\nspawn_wld_pt=5,6\n");
    // The running game's settings and spawn point are its own.
    adv_cfg_snapshot(1);
    // Each value set here differs from the slot's, for example seed 99 against 4711 and 8 minions
    // against 12, so anything that leaks from the slot into the running game is caught. The
    // version, 49 against 45, is checked the same way.
    adv_cfg = adv_cfg_t{};
    adv_cfg.wld_seed = 99;
    pc_lv_max = 40;
    max_enc_minions = 8;
    qst_mob_rate = 4;
    spawn_wld_id = 1;
    start_cell = {116, 28};
    save_ver = 49;

    // The whole text is compared, so the order of the lines counts as well. The level cap of 250
    // reads "Unlimited", speed 6 "Faster (150%)", and quest rate 2 "Lowest".
    const std::string want =
        "<f=b+ c=y hr=b>Adventure #3-1 <r><ico=ico/_s_info t=\"#adv_cfg:3:1001\" tw=512>"
        "<ico=ico/gd_hc t=\"#gd_3_ind\" bdr=ico/_isr_16><ico=ico/sz_5 t=\"World size: Medium\" ></r></f>\n"
        "<c=y>Difficulty</c> <r>Hardened</r>\n"
        "<c=y>Level cap</c> <r>Unlimited</r>\n"
        "<c=y>Levelling speed</c> <r>Faster (150%)</r>\n"
        "<c=y>Monster party size</c> <r>As large as my party</r>\n"
        "<c=y>Most minions in a battle</c> <r>12</r>\n"
        "<c=y>Spells use up their materials</c> <r>No</r>\n"
        "<m c=ty f=b+ hr>World to make</m>\n"
        "<c=y>World size</c> <r>Medium</r>\n"
        "<c=y>Wandering monsters</c> <r>125%</r>\n"
        "<c=y>Quest monsters</c> <r>Lowest</r>\n"
        "<c=y>World seed</c> <r>4711</r>\n"
        "<m c=ty f=b+ hr>Adventurers for hire</m>\n"
        "<c=y>Adventurers with their own builds</c> <r>75%</r>\n"
        "<c=y>Adventurers keep their experience</c> <r>Yes</r>";
    EXPECT_EQ(u8(save_slot_desc(3, 1001)), want);
    EXPECT_EQ(adv_cfg.wld_seed, 99);
    EXPECT_EQ(pc_lv_max, 40);
    EXPECT_EQ(max_enc_minions, 8);
    EXPECT_EQ(qst_mob_rate, 4);
    EXPECT_EQ(spawn_wld_id, 1) << "hovering a slot leaves the running game's spawn point";
    EXPECT_EQ(start_cell, (pt_t{116, 28}));
    EXPECT_EQ(save_ver, 49);

    // 200 is a limit, above it none.
    write(dir + "adv_cfg.txt", "game_diff=3\npc_lv_max=200\n");
    // The boundary itself: 200 is still printed as a number, where 250 above was not.
    EXPECT_NE(u8(save_slot_desc(3, 1001)).find("<c=y>Level cap</c> <r>200</r>\n"), std::string::npos);
    adv_cfg_snapshot(0);
    // The test overwrote shared rule values such as pc_lv_max, so they are reset for the tests
    // that follow.
    rule_consts_reset();
}

TEST_F(LoadDlgTest, LevelAndSpeedTables)
{
    struct row_t {
        int32_t i;
        const char* lmh;
        const char* spd;
    };
    // Valid indexes run from 0 to 7; 0 is "Not set" in both tables, and the rows sample the ends
    // and the middle.
    const row_t rows[] = {
        {0, "Not set", "Not set"},
        {1, "None", "Slowest"},
        {4, "Medium", "Normal"},
        {7, "Full", "Fastest"},
    };
    for (const row_t& r : rows) {
        EXPECT_EQ(u8(lmh_text(r.i).n), r.lmh) << r.i;
        EXPECT_EQ(u8(spd_text(r.i).n), r.spd) << r.i;
    }
    // Out of range: the shared record of nothing.
    for (int32_t i : {-1, 8}) {
        // Addresses are compared, not texts: both tables must hand out the very same record for an
        // index below or above the range.
        EXPECT_EQ(&lmh_text(i), &none_text()) << i;
        EXPECT_EQ(&spd_text(i), &none_text()) << i;
    }
    EXPECT_EQ(u8(lmh_text(7).k), "lmh_full");
    EXPECT_EQ(u8(spd_text(0).k), "spd_0");
}

TEST_F(LoadDlgTest, FramesOfTheLoadAndTheSaveDialog)
{
    make_slot({.game = 1, .slot = 1, .members = {"Brannoc", "Ysolde", "Tamsin"}});
    make_slot({.game = 1, .slot = 1001, .day = 30, .desc = "Before the tower of Osk"});
    make_slot({.game = 2, .slot = 1, .day = 3, .diff = 4, .size = 3, .members = {"Oderic"}, .gold = 1000});
    make_slot({.game = 5, .slot = 1, .day = 211, .diff = 1, .size = 7, .gold = 98000});
    make_slot({.game = 5, .slot = 1002, .day = 190, .desc = "At the gates"});
    // The last saved and the played slot lie in different games, so the load picture shows the two
    // markers on separate rows.
    last_adv = 5, last_adv_sub = 1002;
    cur_game_id = 1, cur_slot = 1001;
    for (int32_t mode : {0, 1}) {
        load_dlg_t* d = load_dlg(mode);
        run(d, [&](int frame) {
            // Row 1 is slot 1001 of game 1 in both dialogs, as game 1 comes first in each list.
            // The picture is taken two frames later, with the selection in place.
            if (frame == 2)
                d->list->select(1);
            if (frame == 4) {
                paint();
                save_frame(mode ? "save_dlg.png" : "load_dlg.png");
                end_modal(modal_cancel);
            }
        });
        // The load dialog lists all five slots, the save dialog the two of game 1, which is being
        // played.
        EXPECT_EQ(d->list->count(), mode ? 2 : 5);
        ui_destroy_wnd(d);
    }
}

}  // namespace load_dlg_test
