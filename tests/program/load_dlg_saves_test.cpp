// The save dialog's own saving roads in the real start-up (fixed world): a new slot takes the
// first free number with the description typed, and is copied into the automatic slot when the
// game has none; saving into another existing slot keeps that slot's description, and so does the
// automatic slot, made or quick-saved from a named one; the load dialog's
// OK starts the adventure from the chosen slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/run_loop.h"
#include "base/path.h"
#include "base/str_test_util.h"
#include "gui/box.h"
#include "menus/adv_files.h"
#include "menus/load_dlg.h"
#include "menus/main_menu.h"
#include "menus/save_load.h"
#include "menus/save_tree.h"
#include "menus/slot_index.h"
#include "program/real_start.h"
#include "world/wld_clock.h"

namespace load_dlg_saves_test {

TEST(LoadDlgSaves, NewSlotsAndSavingOverAnotherSlot)
{
    real_start_t start;
    int32_t game = 0;
    std::string proposed;
    Str typed = str_from_utf8("by the road");
    bool had_auto = true, new_ok = false, cancelled_new = true;
    int32_t slot_after_new = 0, slot_after_second = 0, slot_after_third = 0;
    std::string desc_empty, desc_1002, desc_1001_after, desc_auto_first = "?", desc_auto_quick = "?";
    int32_t day_in_1002 = 0;
    bool loaded_1002 = false;
    int32_t answer = modal_ok;  // the answer to the input box and the load dialog
    // What the slots' indexes find after each road: each description is listed as it was written,
    // so nothing reads as damaged at the next load.
    std::vector<std::string> index_faults;
    const auto index_check = [&](const char* road) {
        for (int32_t slot : {1, 1001, 1002}) {
            if (!path_exists(save_slot_dir(game, slot)))
                continue;
            const slot_index_check_t c = slot_index_check(save_slot_dir(game, slot));
            if (!c.present || !c.damaged.empty())
                index_faults.push_back(std::string(road) + ": slot " + std::to_string(slot) + " index " + u8(c.damaged));
            for (const slot_fault_t& f : c.files)
                index_faults.push_back(std::string(road) + ": slot " + std::to_string(slot) + " " + u8(f.path) + " " +
                                       u8(f.why));
        }
    };
    start.run_steps({
        [&] { main_menu_adv_act(12); },
        [&] {
            ASSERT_EQ(game_mode, gm_adv);
            game = cur_game_id;
            had_auto = path_exists(save_slot_dir(game, 1));
            // Refused: nothing is saved.
            answer = modal_cancel;
            cancelled_new = !new_slot_save(nullptr) && !path_exists(save_slot_dir(game, 1001));
            answer = modal_ok;
            new_ok = new_slot_save(nullptr);
            slot_after_new = cur_slot;
            desc_auto_first = u8(read_slot_desc(game, 1));
            index_check("a new slot");
            game_day = 7;
            typed = Str();
            new_slot_save(nullptr);
            slot_after_second = cur_slot;
            desc_empty = u8(read_slot_desc(game, 1002));
            index_check("a new slot from a described one");
            write_desc(game, 1002, str_from_utf8("Before the tower"));
            index_check("a description changed");
            // Back into 1001: 1002 keeps its own description though 1001's was copied over it.
            save_to_slot(game, 1001);
            game_day = 9;
            save_to_slot(game, 1002);
            desc_1002 = u8(read_slot_desc(game, 1002));
            desc_1001_after = u8(read_slot_desc(game, 1001));
            index_check("saves over other described slots");
            // The quick save from a named slot: the automatic slot keeps its own (no) description.
            save_game(1);
            desc_auto_quick = u8(read_slot_desc(game, 1));
            index_check("a quick save from a named slot");
            // A gap is filled first.
            dir_remove(save_slot_dir(game, 1001), 0x1 | 0x2 | 0x4);
            typed = str_from_utf8("third");
            new_slot_save(nullptr);
            slot_after_third = cur_slot;
            index_check("a new slot in a gap");
        },
        [&] {
            game_day = 50;
            show_load_dialog();
            loaded_1002 = cur_game_id == game && cur_slot == 1002;
            day_in_1002 = game_day;
        },
    }, [&](size_t running) {
        // Boxes and dialogs opened by a step are answered from inside their own runs.
        if (box_slot("input")->busy) {
            if (answer == modal_ok) {
                proposed = u8(static_cast<input_dlg_t*>(box_slot("input")->dlg)->edt->text());
                static_cast<input_dlg_t*>(box_slot("input")->dlg)->edt->set_text(typed, true);
            }
            end_modal(answer);
            return true;
        }
        if (load_dlg_t* d = load_dlg(0); d->shown() && running != 0) {
            for (int32_t i = 0; i < d->list->count(); ++i)
                if (const save_ref_t* r = load_dlg_item_ref(d->list->item_at(i)); r && *r == save_ref_t{game, 1002})
                    d->list->select(i);
            d->update();
            end_modal(modal_ok);
            return true;
        }
        return false;
    });
    EXPECT_FALSE(had_auto) << "a quick start saves nothing by itself";
    EXPECT_TRUE(cancelled_new);
    EXPECT_TRUE(new_ok);
    EXPECT_EQ(proposed.rfind("Level 1 - ", 0), 0u) << proposed;
    EXPECT_NE(proposed.find(" - in the field"), std::string::npos) << proposed;
    EXPECT_EQ(slot_after_new, 1001);
    EXPECT_EQ(slot_after_second, 1002);
    EXPECT_EQ(desc_empty, "") << "an empty description leaves none, though 1001's was copied";
    EXPECT_TRUE(path_exists(save_slot_dir(game, 1))) << "the first new slot was copied into the automatic one";
    EXPECT_EQ(desc_1002, "Before the tower");
    EXPECT_EQ(desc_1001_after, "by the road");
    EXPECT_EQ(desc_auto_first, "") << "the automatic slot made from a new slot takes no description";
    EXPECT_EQ(desc_auto_quick, "") << "nor does a quick save from a named slot";
    EXPECT_EQ(slot_after_third, 1001);
    EXPECT_EQ(u8(read_slot_desc(game, 1001)), "third");
    EXPECT_TRUE(index_faults.empty()) << ::testing::PrintToString(index_faults);
    EXPECT_FALSE(path_exists(str_cat_wcs(save_slot_dir(game, 1002), u"desc.txt.bad")));
    EXPECT_TRUE(loaded_1002);
    EXPECT_EQ(day_in_1002, 9);
}

}  // namespace load_dlg_saves_test
