// A slot prepared by someone else whose local maps, character folder or a character file are links
// to a folder outside the slot: in the real start-up, its load, F5 and a save into another slot
// change nothing outside, and the load says what it set aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "base/str_test_util.h"
#include "base/utf.h"
#include "menus/adv_start.h"
#include "menus/main_menu.h"
#include "menus/save_load.h"
#include "menus/save_tree.h"
#include "program/real_start.h"
#include "rules/session.h"
#include "support/hostile_marks.h"
#include "app/ani.h"

namespace save_links_test {

namespace fs = std::filesystem;
using hostile_marks::tree;

struct links_row_t {
    const char* name;
    intptr_t quick_start;  // the main menu's quick start of the world
    bool folders;          // "locs/" and "units/" as links; else "locs/" and one character file
};

class SlotLinksOut : public ::testing::TestWithParam<links_row_t> {};

// Moves a part of the slot to the folder outside and puts a link to it in its place.
void link_out(const fs::path& slot, const fs::path& outside, const std::string& rel)
{
    fs::create_directories((outside / rel).parent_path());
    fs::rename(slot / rel, outside / rel);
    if (fs::is_directory(outside / rel))
        fs::create_directory_symlink(outside / rel, slot / rel);
    else
        fs::create_symlink(outside / rel, slot / rel);
}

TEST_P(SlotLinksOut, ALoadF5AndASaveIntoAnotherSlotChangeNothingOutside)
{
    real_start_t start;
    fs::path slot, other, outside;
    std::map<std::string, std::string> was, now;
    std::string said;
    start.run_steps({
        [&] { main_menu_adv_act(GetParam().quick_start); },
        [&] {
            const int32_t game = cur_game_id;
            ASSERT_TRUE(save_game(1001));
            slot = fs::path(utf8_from_wcs(save_slot_dir(game, 1001).view())).parent_path();
            other = fs::path(utf8_from_wcs(save_slot_dir(game, 1002).view())).parent_path();
            outside = slot.parent_path() / "scratch";
            // A field file outside that a save's sweep of "locs/" would remove.
            fs::create_directories(slot / "locs");
            std::ofstream(slot / "locs/fld_5.txt", std::ios::binary) << "field\n";
            const std::string chars = fs::is_directory(slot / "pcs") ? "pcs" : "units";
            link_out(slot, outside, "locs");
            if (GetParam().folders) {
                link_out(slot, outside, chars);
                if (chars != "units" && fs::is_directory(slot / "units"))
                    link_out(slot, outside, "units");
            } else {
                std::string first;
                for (const auto& e : fs::directory_iterator(slot / chars))
                    if (e.path().extension() == ".txt" && (first.empty() || e.path().filename().string() < first))
                        first = e.path().filename().string();
                ASSERT_FALSE(first.empty());
                link_out(slot, outside, chars + "/" + first);
            }
            was = tree(outside);
            std::string heard;
            const auto keep = msg_log_hook();
            msg_log_hook() = [&](const Str& t) { heard += u8(t) + "\n"; };
            start_adventure(game, 1001, 0);
            save_game(1001);
            save_game(1002);
            msg_log_hook() = keep;
            said = heard;
            now = tree(outside);
        },
    });
    ASSERT_FALSE(was.empty());
    EXPECT_EQ(now, was) << "nothing outside the slot changed";
    EXPECT_NE(said.find("locs is not the game's own (it is a link that leads out of its folder"), std::string::npos)
        << said;
    EXPECT_TRUE(fs::is_symlink(slot / "locs.bad")) << "kept aside, not followed";
    for (const auto& [name, bytes] : tree(other))
        EXPECT_FALSE(bytes.starts_with("-> ")) << name << " is a link in the other slot: " << bytes;
    for (const auto& [name, bytes] : tree(slot))
        if (!name.ends_with(".bad") && name.find(".bad/") == std::string::npos)
            EXPECT_FALSE(bytes.starts_with("-> ")) << name << " is still a link in the slot: " << bytes;
}

INSTANTIATE_TEST_SUITE_P(Worlds, SlotLinksOut,
                         ::testing::Values(links_row_t{"FixedFolders", 12, true}, links_row_t{"FixedFile", 12, false},
                                           links_row_t{"GeneratedFolders", 22, true},
                                           links_row_t{"GeneratedFile", 22, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace save_links_test
