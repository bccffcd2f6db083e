// A saved game whose characters or items name rule records that the data lacks or left empty: the
// game still starts (an empty record is said), but continuing the slot is refused with the reason,
// and neither that nor a quick save after it changes a file of the saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/run_loop.h"
#include "base/lua_test_util.h"
#include "base/utf.h"
#include "items/itm2.h"
#include "menus/main_menu.h"
#include "menus/save_load.h"
#include "menus/save_tree.h"
#include "program/folder_files.h"
#include "program/real_start.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace rule_recs_load_test {

namespace fs = std::filesystem;

// UTF-16 of a UTF-8 text, as the developer output holds it.
std::u16string u16_of(const std::string& s) { return std::u16string(str_from_utf8(s.c_str()).view()); }

// What the first game saved: its saves folder and the records its first member and bag name.
struct saved_t {
    folder_files::files_t saves;  // every file below "saves/"
    std::string name;             // the first member's name
    int32_t id = 0;               // its unit id
    int32_t cls = 0, race = 0;    // its class and race
    int32_t skl = 0, rks = 0;     // a skill it has ranks in, and the ranks
    int32_t bag_slot = -1, tpl = 0;  // a bag slot holding an item of a data template, and the template
};

// A fixed-world quick start saved into slot 1001 (the last-used slot afterwards).
saved_t save_a_game()
{
    saved_t out;
    real_start_t start;
    start.run_steps({
        [&] { main_menu_adv_act(12); },
        [&] {
            ASSERT_EQ(game_mode, gm_adv);
            ASSERT_TRUE(save_game(1001));
            const unit_t& u = *plyr_pty().members.at(0);
            out.name = utf8_from_wcs(u.name.view());
            out.id = u.id;
            out.cls = u.cls_ids().at(0);
            out.race = u.race;
            for (const auto& [id, e] : u.skls)
                if (e.rks > 0 && out.skl == 0) {
                    out.skl = id;
                    out.rks = e.rks;
                }
            for (size_t i = 0; i < plyr_pty().bag.size() && out.bag_slot < 0; ++i)
                if (plyr_pty().bag[i].id > 249) {
                    out.bag_slot = static_cast<int32_t>(i);
                    out.tpl = plyr_pty().bag[i].id;
                }
        },
    });
    out.saves = folder_files::files_of(start.prog.path() / "saves");
    return out;
}

TEST(RuleRecsLoad, ASlotNamingAMissingOrEmptyRecordIsRefusedAndKeptAsItWas)
{
    const saved_t s = save_a_game();
    ASSERT_FALSE(s.saves.empty());
    ASSERT_NE(s.cls, 0);
    ASSERT_NE(s.skl, 0) << "the first member has no ranked skill";
    ASSERT_GE(s.bag_slot, 0) << "the quick start's bag holds no item of a data template";
    const std::string who = "was not loaded: the character " + s.name + " (id " + std::to_string(s.id) + ") ";
    const struct {
        const char* name;
        std::string data;  // appended to the end of text/main.lua, after every data script
        std::string said;  // the refusal's reason; "" when the slot loads
    } cases[] = {
        {"every class record emptied", "for k in pairs(clss2) do clss2[k] = {} end",
         who + "has class " + std::to_string(s.cls) + " with an empty record in \"clss2\" (text/en/clss.lua)"},
        {"its race gone", "races[" + std::to_string(s.race) + "] = nil",
         who + "is of race " + std::to_string(s.race) + " with no record in \"races\" (text/en/races.lua)"},
        {"a ranked skill emptied", "skls[" + std::to_string(s.skl) + "] = {}",
         who + "has " + std::to_string(s.rks) + " ranks of skill " + std::to_string(s.skl) +
             " with an empty record in \"skls\" (text/en/skls.lua)"},
        {"a bag item's template emptied", "itms[" + std::to_string(s.tpl) + "] = {}",
         "was not loaded: the bag's slot " + std::to_string(s.bag_slot) + " holds item " + std::to_string(s.tpl) +
             " with an empty record in \"itms\" (text/en/itms.lua)"},
        {"the data whole", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        real_start_t start;
        start.prog.write("text/main.lua", start.prog.read("text/main.lua") + "\n" + c.data + "\n");
        for (const auto& [rel, bytes] : s.saves)
            folder_files::put(start.prog.path() / "saves", rel, bytes);
        debug_capture_t cap;
        bool entered = false, quick_saved = true;
        start.run_steps(
            {
                // Continue, as the main menu's button does.
                [&] { main_menu_adv_act(11); },
                [&] {
                    entered = game_mode == gm_adv;
                    // A quick save after a refused slot has no game to write.
                    quick_saved = entered && save_game(1);
                },
            },
            [&](size_t running) {
                // The refused slot's "can_load_save" box is closed as a player closes it.
                if (running != 1) return false;
                end_modal(-1);
                return true;
            });
        if (c.said.empty()) {
            EXPECT_TRUE(entered) << cap.all();
            continue;
        }
        EXPECT_FALSE(entered);
        EXPECT_FALSE(quick_saved);
        EXPECT_TRUE(cap.has(u16_of(c.said))) << c.said << "\nin:\n" << cap.all();
        EXPECT_EQ(folder_files::files_of(start.prog.path() / "saves"), s.saves) << "a refused slot keeps every file";
    }
}

}  // namespace rule_recs_load_test
