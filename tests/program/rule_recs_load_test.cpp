// A saved game whose characters or items name rule records that the data lacks or left empty: the
// game still starts (an empty record is said), but continuing the slot is refused with the reason,
// and neither that nor a quick save after it changes a file of the saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/run_loop.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "base/utf.h"
#include "items/itm2.h"
#include "menus/main_menu.h"
#include "menus/save_load.h"
#include "menus/save_tree.h"
#include "menus/slot_check.h"
#include "base/path.h"
#include "base/str_fmt.h"
#include "rules/session.h"
#include "story/npcs.h"
#include "story/npcs_town.h"
#include "units/make/u_roster.h"
#include "units/save/u_game_vars.h"
#include "world/sites.h"
#include "world/wsite.h"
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
    const std::string id = std::to_string(s.id);
    const std::string who = "was not loaded: the character " + s.name + " (id " + id + ", file units/" + id + ".txt) ";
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

struct world_row_t {
    const char* name;
    intptr_t quick_start;  // the main menu's quick start of the world
    intptr_t cont;         // its Continue
};

// What the wider game saved: its saves folder, the slot's folder in it, the folder of its character
// files, the reserve character's id and, in the generated world, a hired and a reserve follower.
struct wider_t {
    folder_files::files_t saves;
    std::string slot, units;
    int32_t reserve = 0, hired = 0, bk_follower = 0;
};

// A quick start with its last member sent to the reserve and, in the generated world, every
// follower of a town hired and the last of them kept back, saved into slot 1001.
wider_t save_a_wider_game(intptr_t quick_start)
{
    wider_t out;
    real_start_t start;
    start.run_steps({
        [&] { main_menu_adv_act(quick_start); },
        [&] {
            ASSERT_EQ(game_mode, gm_adv);
            ASSERT_GE(plyr_pty().members.size(), 2u);
            unit_t* u = plyr_pty().members.back();
            out.reserve = u->id;
            leave_party(u, false);
            game_vars().bk_pcs.push_back(out.reserve);
            if (world_kind == wk_generated) {
                wsite_t* town = nullptr;
                for (wsite_t* s : sites_all())
                    if (s->npcs.size() >= 2 && (!town || s->npcs.size() > town->npcs.size()))
                        town = s;
                ASSERT_NE(town, nullptr) << "no town offers two followers";
                plyr_pty().gold = 1e9;
                for (const int32_t id : std::vector<int32_t>(town->npcs))
                    ASSERT_TRUE(npcs_hire(id));
                town->npcs.clear();
                out.hired = npcs.front();
                out.bk_follower = npcs.back();
                bk_npcs.push_back(npcs.back());
                npcs.pop_back();
                npcs_mk_units();
            }
            ASSERT_TRUE(save_game(1001));
            out.units = u8(units_dir_name());
            const Str saves = str_cat_wcs(exe_dir(), u"saves/");
            out.slot = utf8_from_wcs(slot_file_name(saves, save_slot_dir(cur_game_id, 1001)).view());
        },
    });
    out.saves = folder_files::files_of(start.prog.path() / "saves");
    return out;
}

// Sets a key's line of a key=value file ("" when done, else what is missing).
std::string set_key(std::string& bytes, const std::string& key, const std::string& value)
{
    const size_t at = bytes.rfind("\n" + key + "=", bytes.find("\n["));
    if (at == std::string::npos)
        return "no key " + key;
    const size_t end = bytes.find('\n', at + 1);
    bytes.replace(at + 1, end - at - 1, key + "=" + value + (bytes[end - 1] == '\r' ? "\r" : ""));
    return "";
}

class WiderRecs : public ::testing::TestWithParam<world_row_t> {};

// Every character of a slot is checked, not only the party: a story character, the reserve
// character and (in the generated world) a hired and a reserve follower naming a class, race,
// ranked skill or item that the data lacks, or an empty record, by a hand edit whose index was
// deleted as the game advises: Continue refuses the slot, the reason names the character's file
// and the record, and no file of the saves changes (nothing is written lower). The game as saved,
// with a reserve and every follower of a town hired, loads.
TEST_P(WiderRecs, EveryCharacterOfTheSlotIsCheckedAndNoneIsWrittenLower)
{
    const wider_t w = save_a_wider_game(GetParam().quick_start);
    ASSERT_FALSE(w.saves.empty());
    const std::string reserve_file = w.units + std::to_string(w.reserve) + ".txt";
    const std::string story = w.slot + w.units + "4002.txt", reserve = w.slot + reserve_file;
    ASSERT_TRUE(w.saves.count(story)) << story;
    ASSERT_TRUE(w.saves.count(reserve)) << reserve;
    const std::string story_who = "(id 4002, file " + w.units + "4002.txt) ";
    const std::string reserve_who = "(id " + std::to_string(w.reserve) + ", file " + reserve_file + ") ";
    struct case_t {
        std::string name;
        std::string file;                                  // the file edited by hand ("" none)
        std::function<std::string(std::string&)> edit;     // its edit ("" done, else what failed)
        std::string data;                                  // appended to text/main.lua
        std::string said;                                  // the reason; "" when the slot loads
    };
    std::vector<case_t> cases = {
        {"a story character's class gone", story, [](std::string& b) { return set_key(b, "cls", "99"); }, "",
         story_who + "has class 99 with no record in \"clss2\" (text/en/clss.lua)"},
        {"a story character's class record empty", story, [](std::string& b) { return set_key(b, "cls", "98"); },
         "clss2[98] = {}", story_who + "has class 98 with an empty record in \"clss2\" (text/en/clss.lua)"},
        // No class at all is no class record either: the next save would write the character lower.
        {"a story character without a class", story, [](std::string& b) { return set_key(b, "cls", "0"); }, "",
         story_who + "has class 0 with no record in \"clss2\" (text/en/clss.lua)"},
        {"the reserve character without a class", reserve, [](std::string& b) { return set_key(b, "cls", "0"); }, "",
         reserve_who + "has class 0 with no record in \"clss2\" (text/en/clss.lua)"},
        {"the reserve character's race gone", reserve, [](std::string& b) { return set_key(b, "race", "999"); }, "",
         reserve_who + "is of race 999 with no record in \"races\" (text/en/races.lua)"},
        {"the reserve character's ranked skill gone", reserve,
         [](std::string& b) { return set_key(b, "skls", "99999,3"); }, "",
         reserve_who + "has 3 ranks of skill 99999 with no record in \"skls\" (text/en/skls.lua)"},
        {"a story character's worn item gone", story,
         [](std::string& b) {
             // The first item worn takes a template the data lacks; one put on when none is.
             const size_t at = b.find("\n[eqps]");
             if (at == std::string::npos) {
                 b += "\n[eqps]\n0=99999,1,0,0,0,0,0,0,0,0,1,0,0,0,0\n";
                 return std::string();
             }
             const size_t id = b.find('=', b.find('\n', at + 1)) + 1;
             b.replace(id, b.find(',', id) - id, "99999");
             return std::string();
         },
         "",
         story_who.substr(0, story_who.size() - 1) +
             ": its equipment slot |holds item 99999 with no record in \"itms\" (text/en/itms.lua)"},
        {"the game as saved", "", nullptr, "", ""},
    };
    if (w.hired != 0) {
        // "id cls skl lv src seed" rows of the followers' file.
        const auto row = [](int32_t id, int col, const std::string& value) {
            return [id, col, value](std::string& b) {
                const std::string head = "\n" + std::string(id < 1000 ? 4 - std::to_string(id).size() : 0, ' ') +
                                         std::to_string(id) + " ";
                size_t at = b.find(head);
                if (at == std::string::npos)
                    return "no row of follower " + std::to_string(id);
                std::istringstream in(b.substr(at + 1, b.find('\n', at + 1) - at - 1));
                std::vector<std::string> nums(6);
                for (std::string& n : nums)
                    in >> n;
                nums[size_t(col)] = value;
                std::string out;
                for (const std::string& n : nums)
                    out += (out.empty() ? "" : " ") + n;
                b.replace(at + 1, b.find('\n', at + 1) - at - 1, out + "\r");
                return std::string();
            };
        };
        cases.push_back({"a hired follower's class gone", w.slot + "npcs.txt", row(w.hired, 1, "99"), "",
                         "the follower " + std::to_string(w.hired) +
                             " (file npcs.txt) has class 99 with no record in \"clss2\" (text/en/clss.lua)"});
        cases.push_back({"a reserve follower's profession gone", w.slot + "npcs.txt", row(w.bk_follower, 2, "99999"),
                         "",
                         "the follower " + std::to_string(w.bk_follower) +
                             " (file npcs.txt) has the profession skill 99999 with no record in \"skls\" "
                             "(text/en/skls.lua)"});
    }
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        folder_files::files_t saves = w.saves;
        if (!c.file.empty()) {
            ASSERT_EQ(c.edit(saves[c.file]), "");
            saves.erase(w.slot + "files.txt");
        }
        real_start_t start;
        start.prog.write("text/main.lua", start.prog.read("text/main.lua") + "\n" + c.data + "\n");
        for (const auto& [rel, bytes] : saves)
            folder_files::put(start.prog.path() / "saves", rel, bytes);
        debug_capture_t cap;
        bool entered = false, quick_saved = true;
        start.run_steps({[&] { main_menu_adv_act(GetParam().cont); },
                         [&] {
                             entered = game_mode == gm_adv;
                             quick_saved = entered && save_game(1);
                         }},
                        [&](size_t running) {
                            if (running != 1) return false;
                            end_modal(-1);
                            return true;
                        });
        if (c.said.empty()) {
            EXPECT_TRUE(entered) << cap.all();
            EXPECT_FALSE(cap.has(u"was not loaded")) << cap.all();
            continue;
        }
        EXPECT_FALSE(entered);
        EXPECT_FALSE(quick_saved);
        for (size_t from = 0; from < c.said.size();) {
            const size_t bar = std::min(c.said.find('|', from), c.said.size());
            EXPECT_TRUE(cap.has(u16_of(c.said.substr(from, bar - from)))) << c.said << "\nin:\n" << cap.all();
            from = bar + 1;
        }
        EXPECT_TRUE(folder_files::files_of(start.prog.path() / "saves") == saves) << "a refused slot keeps every file";
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, WiderRecs,
                         ::testing::Values(world_row_t{"Fixed", 12, 11}, world_row_t{"Generated", 22, 21}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace rule_recs_load_test
