// Where the player reads why, in a 1280 x 800 window: the notices of a failed save (its copy, then
// its set after a whole copy) name the slots from the program folder on, wrapped inside the screen,
// with the whole path in the developer output; a slot refused for a long reason shows the box that
// stays, "can_load_save" as its first line and then the reason (the file and what is wrong with
// it), every line inside the screen, with no notice band over it. The frame with the box is
// written as a PNG into OMBRATH_FRAME_DIR when set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ani.h"
#include "app/draw_core.h"
#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/screen.h"
#include "base/atomic_file.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "base/utf.h"
#include "gui/box.h"
#include "menus/main_menu.h"
#include "menus/save_load.h"
#include "menus/save_tree.h"
#include "program/folder_files.h"
#include "program/real_start.h"
#include "rules/session.h"
#include "support/layout_check.h"

namespace refusal_shown_test {

namespace fs = std::filesystem;

const std::string screen_config = "[Main]\r\nfull_screen=0\r\nwindowed_size=1280x800\r\nmusic=0\r\nsound=0\r\n";

// The centre notice shown last, or none.
const text_ani_t* last_notice()
{
    const auto* a = dynamic_cast<const text_ani_t*>(ani_mgr().last_added());
    return a && a->owner_key == ani_key_centre_notice ? a : nullptr;
}

// What is wrong with the notice shown last ("" when nothing): missing, not saying `needle`, a
// line or its band's ends off the screen (a 1280 x 800 window shows the smallest screen scaled), or
// a whole path of the program folder shown.
std::string notice_fault(const std::string& needle, const fs::path& prog)
{
    const text_ani_t* a = last_notice();
    if (!a)
        return "no notice";
    const std::string text = u8(a->text);
    if (text.find(needle) == std::string::npos)
        return "the notice \"" + text + "\" does not say \"" + needle + "\"";
    if (text.find(prog.string()) != std::string::npos)
        return "the notice shows the whole path: " + text;
    const sz_t scr = ui_screen_size();
    const rect_t r = a->text_rect();
    // The band reaches 48 pixels beyond the text on each side.
    if (win_size != sz_t{1280, 800})
        return "the window is " + std::to_string(win_size.w) + "x" + std::to_string(win_size.h);
    if (r.x - 48 < 0 || r.x + r.w + 48 > scr.w || r.y < 0 || r.y + r.h > scr.h)
        return "the notice [" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
               std::to_string(r.h) + "] leaves the " + std::to_string(scr.w) + "x" + std::to_string(scr.h) +
               " screen: " + text;
    return "";
}

// The frame drawn while shot names it written as a PNG into OMBRATH_FRAME_DIR (when set).
void shoot(std::string& shot)
{
    app_hooks().render = [&shot] {
        if (ui_render_phase != 4 || shot.empty())
            return;
        if (const char* dir = std::getenv("OMBRATH_FRAME_DIR"))
            save_frame_png(str_from_utf8((fs::path(dir) / (shot + ".png")).string().c_str()));
        shot.clear();
    };
}

TEST(RefusalShown, TheBoxAndTheNoticesSayWhyInsideTheScreen)
{
    std::string shot;
    folder_files::files_t saves;
    std::string units, copy_fault, write_fault;
    bool copy_debug = false, write_debug = false, write_seen = false;
    {
        real_start_t start(screen_config);
        shoot(shot);
        start.run_steps({
            [&] { main_menu_adv_act(12); },
            [&] {
                ASSERT_EQ(game_mode, gm_adv);
                ASSERT_TRUE(save_game(1001));
                units = u8(units_dir_name());
                int write_n = 0;
                const std::string whole = start.prog.path().string();
                // A save into a new slot whose copy fails, then one whose copy is whole and whose set fails.
                for (int n = 1; n < 500 && !write_seen; ++n) {
                    debug_capture_t cap;
                    file_fault_fail_at(n);
                    const bool saved = save_game(1002);
                    file_fault_fail_at(0);
                    ASSERT_FALSE(saved) << "open or write " << n;
                    const bool copy = cap.has(u"could not be copied there");
                    const bool has_whole = cap.has(str_from_utf8(whole.c_str()).view());
                    if (n == 1) {
                        ASSERT_TRUE(copy) << cap.all();
                        copy_fault = notice_fault("could not be copied there", start.prog.path());
                        copy_debug = has_whole;
                    } else if (!copy) {
                        write_seen = true;
                        write_n = n;
                        write_fault =
                            notice_fault("could not be written (no space left on the disk)", start.prog.path());
                        if (write_fault.empty() && !has_whole)
                            write_fault = "the developer output lacks the whole path: " + cap.all();
                        write_debug = has_whole;
                    }
                }
                // The last notice alone on the screen for its picture: notices wait their turn.
                ani_mgr().remove_by_key(ani_key_centre_notice);
                file_fault_fail_at(write_n);
                save_game(1002);
                file_fault_fail_at(0);
                shot = "save_failed_notice_1280x800";
            },
            [] {},
        });
        saves = folder_files::files_of(start.prog.path() / "saves");
    }
    EXPECT_EQ(copy_fault, "");
    EXPECT_TRUE(write_seen) << "no save whose set failed after a whole copy";
    EXPECT_EQ(write_fault, "");
    EXPECT_TRUE(copy_debug) << "the developer output keeps the whole path";
    EXPECT_TRUE(write_debug) << "the developer output keeps the whole path";

    // A story character with a long name and a class the data lacks, by hand, its index deleted.
    std::string file;
    for (const auto& [rel, bytes] : saves)
        if (rel.find("/" + units + "4002.txt") != std::string::npos && rel.find("save_1001/") != std::string::npos)
            file = rel;
    ASSERT_FALSE(file.empty()) << "no story character 4002 in the saved slot";
    std::string& bytes = saves[file];
    const auto set_key = [&](const std::string& key, const std::string& value) {
        const size_t at = bytes.find("\n" + key + "=");
        ASSERT_NE(at, std::string::npos) << key;
        const size_t end = bytes.find('\n', at + 1);
        bytes.replace(at + 1, end - at - 1, key + "=" + value + (bytes[end - 1] == '\r' ? "\r" : ""));
    };
    const std::string name(150, 'W');
    set_key("name", name);
    set_key("cls", "99");
    std::erase_if(saves, [](const auto& f) { return f.first.ends_with("save_1001/files.txt"); });

    real_start_t start(screen_config);
    for (const auto& [rel, b] : saves)
        folder_files::put(start.prog.path() / "saves", rel, b);
    std::string box_text, notice;
    std::vector<std::string> faults;
    bool entered = false, shown = false;
    shoot(shot);
    int box_frames = 0;
    start.run_steps({[&] { main_menu_adv_act(11); }, [&] { entered = game_mode == gm_adv; }},
                    [&](size_t running) {
                        if (running != 1)
                            return false;
                        // The box that stays: looked at in its first frame, drawn, then closed as a player closes it.
                        wnd_t* top = modal_top();
                        const box_slot_t* slot = box_slot("msg2");
                        if (++box_frames == 1 && top && slot && top == slot->dlg) {
                            shown = true;
                            const auto* d = static_cast<const mmo_dlg_t*>(top);
                            box_text = u8(d->msg_lbl->mtext.text());
                            layout_check::walk(*top, [](const wnd_t&) { return false; }, faults);
                            layout_check::texts(*top, faults);
                            // Each line of the box's text on the screen.
                            const sz_t scr = ui_screen_size();
                            const rect_t b = d->msg_lbl->mtext.bounds();
                            for (int32_t i = 0; i < d->msg_lbl->mtext.run_count(); ++i) {
                                const rect_t r = d->msg_lbl->mtext.run_pos(i);
                                const int32_t x = d->msg_lbl->x + d->msg_lbl->text_pad.l + b.x + r.x;
                                const int32_t y = d->msg_lbl->y + d->msg_lbl->text_pad.t + b.y + r.y;
                                if (x < 0 || y < 0 || x + r.w > scr.w || y + r.h > scr.h)
                                    faults.push_back("a run of the box's text at " + std::to_string(x) + "," +
                                                     std::to_string(y) + " leaves the screen");
                            }
                            // The box says what the refusal's notice said; the notice's band would lie over it.
                            if (const text_ani_t* a = last_notice(); a && ani_mgr().alive(a->id))
                                notice = "a notice over the box: " + u8(a->text);
                            shot = "refused_box_1280x800";
                        } else if (box_frames >= 2) {
                            end_modal(-1);
                        }
                        return true;
                    });
    EXPECT_FALSE(entered);
    ASSERT_TRUE(shown) << "no box of its own";
    const std::string first = u8(get_text(u"can_load_save").n);
    EXPECT_EQ(box_text.rfind(first + "\n", 0), 0u) << box_text;
    for (const std::string& said : {name + " (id 4002, file " + units + "4002.txt) has class 99 with no record in "
                                                                         "\"clss2\""})
        EXPECT_NE(box_text.find(said), std::string::npos) << box_text;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first " << faults.front();
    EXPECT_EQ(notice, "");
}

}  // namespace refusal_shown_test
