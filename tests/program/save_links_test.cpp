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

// A slot folder that is a link (the automatic slot, a numbered one, a swap's leftover) is no slot:
// the start-up tidy, F5 and a save into the numbered slot set the link aside (never its target) and
// say so; nothing in the folder it led to is tidied, read or written, and F5 makes a real slot.
TEST_P(SlotLinksOut, ASlotFolderThatIsALinkIsSetAsideNotFollowed)
{
    if (!GetParam().folders)
        GTEST_SKIP() << "one row per world";
    real_start_t start;
    fs::path game_dir, outside;
    std::map<std::string, std::string> was, now;
    std::string said;
    bool f5 = false, into = false;
    start.run_steps({
        [&] { main_menu_adv_act(GetParam().quick_start); },
        [&] {
            const int32_t game = cur_game_id;
            ASSERT_TRUE(save_game(1001));
            ASSERT_TRUE(save_game(1));
            const fs::path autos = fs::path(utf8_from_wcs(save_slot_dir(game, 1).view())).parent_path();
            game_dir = autos.parent_path();
            outside = game_dir.parent_path() / "scratch";
            // The automatic slot and slot 1002 lead outside; a swap leftover of slot 1003 too. What
            // lies there looks like a slot's own: a writer's temporary file and a link.
            for (const char* name : {"auto_save", "save_1003.old"}) {
                fs::create_directories(outside / name);
                std::ofstream(outside / name / "main.txt.tmp99999.1", std::ios::binary) << "temp";
                fs::create_symlink("/", outside / name / "root");
            }
            fs::copy(autos, outside / "save_1002", fs::copy_options::recursive);
            fs::remove_all(autos);
            fs::create_directory_symlink(outside / "auto_save", autos);
            fs::create_directory_symlink(outside / "save_1002", game_dir / "save_1002");
            fs::create_directory_symlink(outside / "save_1003.old", game_dir / "save_1003.old");
            was = tree(outside);
            std::string heard;
            const auto keep = msg_log_hook();
            msg_log_hook() = [&](const Str& t) { heard += u8(t) + "\n"; };
            // The listing takes no link for a slot: without a real automatic slot no game is listed.
            EXPECT_TRUE(list_game_slots(game).empty());
            saves_tidy();
            EXPECT_EQ(tree(outside), was) << "the start-up tidy";
            f5 = save_game(1);
            into = save_game(1002);
            msg_log_hook() = keep;
            said = heard;
            now = tree(outside);
        },
    });
    EXPECT_EQ(now, was) << "nothing outside the game's folder changed";
    EXPECT_TRUE(f5);
    EXPECT_TRUE(into);
    for (const char* name : {"auto_save", "save_1002", "save_1003.old"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::is_symlink(game_dir / (std::string(name) + ".bad"))) << "the link is kept aside";
        EXPECT_NE(said.find(std::string("/") + name + " is a link, not a folder of the game's own"), std::string::npos)
            << said;
    }
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(game_dir / "auto_save"))) << "F5 made a real slot";
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(game_dir / "save_1002")));
}

INSTANTIATE_TEST_SUITE_P(Worlds, SlotLinksOut,
                         ::testing::Values(links_row_t{"FixedFolders", 12, true}, links_row_t{"FixedFile", 12, false},
                                           links_row_t{"GeneratedFolders", 22, true},
                                           links_row_t{"GeneratedFile", 22, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace save_links_test
