// A slot knows its own files: each file of a quick start's slot, in both worlds, cut in the middle
// of a line, cut exactly after a line end, and missing, then loaded through the adventure start. A
// file without which the slot means nothing refuses the slot with every file as it was; any other
// is set aside (its bytes kept as "<name>.bad"), the adventure log names it, and no other file of
// the slot changes. Without the slot's index a file edited by hand loads as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/run_loop.h"
#include "base/utf.h"
#include "gui/log.h"
#include "menus/adv_start.h"
#include "menus/main_menu.h"
#include "menus/save_load.h"
#include "menus/save_tree.h"
#include "menus/slot_check.h"
#include "program/folder_files.h"
#include "program/real_start.h"
#include "units/party/u_pty.h"
#include "world/adv_state.h"
#include "world/wld_gen.h"

namespace slot_index_program_test {

namespace fs = std::filesystem;

using folder_files::files_t;
using folder_files::put_all;

files_t slot_files(const Str& dir) { return folder_files::files_of(fs::path(utf8_from_wcs(dir.view()))); }

// Cut in a line: the first byte from the middle on that neither starts nor follows a line end,
// so the cut always ends inside a line.
std::string cut_mid_line(const std::string& b)
{
    for (size_t at = b.size() / 2; at < b.size(); ++at)
        if (at > 0 && b[at - 1] != '\n' && b[at] != '\n')
            return b.substr(0, at);
    return b.substr(0, b.size() / 2);
}
// Cut at a line end: just after the last line end before the file's own end (nothing when the file
// is one line), so the cut ends exactly as a whole line does.
std::string cut_line_end(const std::string& b)
{
    const size_t nl = b.size() < 2 ? std::string::npos : b.rfind('\n', b.size() - 2);
    return nl == std::string::npos ? std::string() : b.substr(0, nl + 1);
}

enum class damage_t { mid_line, line_end, missing };
const char* name_of(damage_t d)
{
    return d == damage_t::mid_line ? "cut in a line" : d == damage_t::line_end ? "cut at a line end" : "missing";
}

// The files without which a slot means nothing: the version, the clock, the party, where it is;
// in the generated world also the world's information, terrain, sites, site data and roads.
const std::set<std::string> vital_fixed = {"ver.txt", "main.txt", "my_pty.txt", "my_pty_adv.txt"};
const std::set<std::string> vital_gen = {"ver.txt",         "main.txt",          "my_pty.txt",
                                         "my_pty_adv.txt",  "wlds/1_info.txt",   "wlds/1_terrs.txt",
                                         "wlds/1_sites.txt", "wlds/1_sites_d.txt", "wlds/1_misc.txt"};

struct case_t {
    std::string file;
    damage_t damage;
    files_t before, after;
    bool started = false, at_menu = false;
    std::string told;  // what the adventure log gained
};

// Each case: a file without which the slot means nothing refuses the slot with every file as it
// was; any other is set aside (its bytes kept as "<name>.bad"), the log names it, no other file
// changes.
void expect_refused_or_set_aside(const std::vector<case_t>& cases, const std::set<std::string>& vital)
{
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.file + " " + name_of(c.damage));
        ASSERT_FALSE(c.before.empty()) << "the case ran";
        if (vital.count(c.file)) {
            EXPECT_FALSE(c.started);
            EXPECT_TRUE(c.at_menu);
            EXPECT_EQ(c.after, c.before) << "a refused slot keeps every file as it was";
            continue;
        }
        EXPECT_TRUE(c.started) << c.told;
        EXPECT_FALSE(c.after.count(c.file)) << "the damaged file is not read";
        const std::string stem = c.file.substr(c.file.rfind('/') + 1);
        EXPECT_NE(c.told.find(stem), std::string::npos) << "the adventure log names the file: " << c.told;
        files_t rest = c.after;
        if (c.damage != damage_t::missing) {
            const std::string bad = c.file + ".bad";
            EXPECT_TRUE(rest.count(bad) && rest.at(bad) == c.before.at(c.file)) << "the bytes kept beside";
            rest.erase(bad);
        }
        files_t was = c.before;
        was.erase(c.file);
        EXPECT_EQ(rest, was) << "no other file changed";
    }
}

struct world_t {
    const char* name;
    intptr_t quick_start;
    bool gen;
};

class SlotIndex : public ::testing::TestWithParam<world_t> {};

TEST_P(SlotIndex, EveryFileCutOrMissingIsRefusedOrSetAsideAndSaid)
{
    const world_t& w = GetParam();
    real_start_t start;
    const bool pause = wld_gen_pause_off;
    wld_gen_pause_off = true;
    const Str log_was = adv_log;
    Str slot_a, slot_b;
    int32_t game = 0;
    files_t real;
    std::vector<case_t> cases;
    // A hand-edited file: refused with the index, read as it is once the index is deleted.
    bool edited_refused = false, edited_loaded = false;
    double edited_gold = 0;
    bool index_cut_loaded = false;
    std::string index_cut_told;
    bool close_box = false;
    int step = 0;
    bool busy = false;
    auto load = [&](int32_t n) {
        close_box = true;
        world_kind = world_kind_t(w.gen ? 1 : 0);
        const bool ok = start_adventure(game, n, 0);
        close_box = false;
        return ok;
    };
    start.run([&](int frame) {
        if (busy && close_box)
            end_modal(-1);
        if (busy || frame < 2)
            return;
        busy = true;
        ++step;
        if (step == 1) {
            main_menu_adv_act(w.quick_start);
        } else if (step == 2) {
            game = cur_game_id;
            // The slot folders of this world, taken while it runs (a refused load leaves the menu's).
            slot_a = save_slot_dir(game, 1201);
            slot_b = save_slot_dir(game, 1202);
            save_game(1001);
            real = slot_files(save_slot_dir(game, 1001));
            for (const auto& [name, bytes] : real) {
                if (name == "files.txt" || name == "desc.txt")
                    continue;
                for (damage_t d : {damage_t::mid_line, damage_t::line_end, damage_t::missing})
                    cases.push_back({name, d, {}, {}, false, false, {}});
            }
        } else if (step - 3 < int(cases.size())) {
            case_t& c = cases[size_t(step - 3)];
            // A refusal goes back to the main menu: the slot folders are again of this world.
            world_kind = world_kind_t(w.gen ? 1 : 0);
            const fs::path dir(utf8_from_wcs(slot_a.view()));
            files_t files = real;
            if (c.damage == damage_t::missing)
                files.erase(c.file);
            else
                files[c.file] = c.damage == damage_t::mid_line ? cut_mid_line(real.at(c.file)) : cut_line_end(real.at(c.file));
            put_all(dir, files);
            c.before = slot_files(slot_a);
            // The log keeps only its last lines: each case reads it from empty.
            adv_log = Str();
            c.started = load(1201);
            c.at_menu = game_mode == gm_main_menu;
            c.told = utf8_from_wcs(adv_log.view());
            c.after = slot_files(slot_a);
        } else if (step - 3 == int(cases.size())) {
            // The party's gold edited by hand: the index no longer matches the party's file.
            world_kind = world_kind_t(w.gen ? 1 : 0);
            const fs::path dir(utf8_from_wcs(slot_b.view()));
            files_t files = real;
            std::string& pty = files.at("my_pty.txt");
            const size_t at = pty.find("gold=");
            pty.replace(at, pty.find_first_of("\r\n", at) - at, "gold=4321");
            put_all(dir, files);
            edited_refused = !load(1202);
            fs::remove(dir / "files.txt");
            edited_loaded = load(1202);
            edited_gold = plyr_pty().gold;
            // The index itself cut at a line end: set aside and said, the slot read as one without it.
            files = real;
            files["files.txt"] = cut_line_end(real.at("files.txt"));
            put_all(dir, files);
            adv_log = Str();
            index_cut_loaded = load(1202) && !fs::exists(dir / "files.txt") && fs::exists(dir / "files.txt.bad");
            index_cut_told = utf8_from_wcs(adv_log.view());
        } else {
            app_request_quit();
        }
        busy = false;
    });
    wld_gen_pause_off = pause;
    adv_log = log_was;
    ASSERT_TRUE(real.count("files.txt")) << "the save writes the slot's index";
    const std::set<std::string>& vital = w.gen ? vital_gen : vital_fixed;
    for (const std::string& v : vital)
        EXPECT_TRUE(real.count(v)) << "a quick start's slot has " << v;
    ASSERT_FALSE(cases.empty());
    expect_refused_or_set_aside(cases, vital);
    EXPECT_TRUE(edited_refused) << "a party file other than its save wrote refuses the slot";
    EXPECT_TRUE(edited_loaded) << "without the index the edited file is read";
    EXPECT_EQ(edited_gold, 4321);
    EXPECT_TRUE(index_cut_loaded);
    EXPECT_NE(index_cut_told.find("files.txt"), std::string::npos) << index_cut_told;
}

// The names an index lists.
std::set<std::string> listed_in(const std::string& index)
{
    std::set<std::string> out;
    std::istringstream in(index);
    for (std::string line; std::getline(in, line);)
        if (const size_t eq = line.rfind('='); eq != std::string::npos && !line.starts_with("sum="))
            out.insert(line.substr(0, eq));
    return out;
}
// The files an index of the slot must list: all but the index and the files kept aside.
std::set<std::string> to_list(const files_t& files)
{
    std::set<std::string> out;
    for (const auto& [name, bytes] : files)
        if (name != "files.txt" && name.find(".bad") == std::string::npos)
            out.insert(name);
    return out;
}

// A slot without its index (deleted once, or an older version's), loaded and saved once, is listed
// whole: the files the save wrote and each one it kept. From then on every file of it, cut exactly
// at a line end (which only the index tells) or deleted, is refused or set aside and said.
TEST_P(SlotIndex, ASlotWithoutItsIndexIsListedWholeAfterOneSave)
{
    const world_t& w = GetParam();
    real_start_t start;
    const bool pause = wld_gen_pause_off;
    wld_gen_pause_off = true;
    const Str log_was = adv_log;
    int32_t game = 0;
    Str slot_a, slot_b;
    files_t real, resaved;
    std::vector<std::string> old_names = {"v30", "v46"};
    std::vector<files_t> old_resaved(old_names.size());
    std::vector<bool> old_loaded(old_names.size());
    bool loaded = false;
    std::vector<case_t> cases;
    bool close_box = false;
    int step = 0;
    bool busy = false;
    auto load = [&](int32_t n) {
        close_box = true;
        world_kind = world_kind_t(w.gen ? 1 : 0);
        const bool ok = start_adventure(game, n, 0);
        close_box = false;
        return ok;
    };
    start.run([&](int frame) {
        if (busy && close_box)
            end_modal(-1);
        if (busy || frame < 2)
            return;
        busy = true;
        ++step;
        if (step == 1) {
            main_menu_adv_act(w.quick_start);
        } else if (step == 2) {
            game = cur_game_id;
            slot_a = save_slot_dir(game, 1201);
            slot_b = save_slot_dir(game, 1202);
            save_game(1001);
            real = slot_files(save_slot_dir(game, 1001));
            // The index deleted once: loaded and saved again in its own slot.
            files_t files = real;
            files.erase("files.txt");
            put_all(fs::path(utf8_from_wcs(slot_a.view())), files);
            loaded = load(1201) && save_game(1201);
            resaved = slot_files(slot_a);
            for (const auto& [name, bytes] : resaved)
                if (name != "files.txt")
                    for (damage_t d : {damage_t::line_end, damage_t::missing})
                        cases.push_back({name, d, {}, {}, false, false, {}});
            // The fixed world's older slots, which never had an index.
            const fs::path root(utf8_from_wcs(save_game_dir(game).view()));
            for (size_t i = 0; !w.gen && i < old_names.size(); ++i) {
                const int32_t n = int32_t(1100 + i);
                fs::copy(fs::path(OMBRATH_TEST_SOURCE_DIR) / "tests/program/old_slots" / old_names[i],
                         root / ("save_" + std::to_string(n)), fs::copy_options::recursive);
                old_loaded[i] = load(n) && save_game(n);
                old_resaved[i] = slot_files(save_slot_dir(game, n));
            }
        } else if (step - 3 < int(cases.size())) {
            case_t& c = cases[size_t(step - 3)];
            world_kind = world_kind_t(w.gen ? 1 : 0);
            files_t files = resaved;
            if (c.damage == damage_t::missing)
                files.erase(c.file);
            else
                files[c.file] = cut_line_end(resaved.at(c.file));
            put_all(fs::path(utf8_from_wcs(slot_b.view())), files);
            c.before = slot_files(slot_b);
            adv_log = Str();
            c.started = load(1202);
            c.at_menu = game_mode == gm_main_menu;
            c.told = utf8_from_wcs(adv_log.view());
            c.after = slot_files(slot_b);
        } else {
            app_request_quit();
        }
        busy = false;
    });
    wld_gen_pause_off = pause;
    adv_log = log_was;
    slot_set_aside(Str(), {});
    ASSERT_TRUE(loaded) << "the slot without its index loads and saves";
    ASSERT_TRUE(resaved.count("files.txt"));
    EXPECT_EQ(listed_in(resaved.at("files.txt")), to_list(resaved)) << "every file of the slot is listed";
    EXPECT_GE(to_list(resaved).size(), to_list(real).size());
    for (size_t i = 0; !w.gen && i < old_names.size(); ++i) {
        SCOPED_TRACE(old_names[i]);
        ASSERT_TRUE(old_loaded[i]);
        ASSERT_TRUE(old_resaved[i].count("files.txt"));
        EXPECT_EQ(listed_in(old_resaved[i].at("files.txt")), to_list(old_resaved[i]));
        EXPECT_TRUE(listed_in(old_resaved[i].at("files.txt")).count("adv_cfg.txt"));
    }
    ASSERT_FALSE(cases.empty());
    expect_refused_or_set_aside(cases, w.gen ? vital_gen : vital_fixed);
}

INSTANTIATE_TEST_SUITE_P(Worlds, SlotIndex,
                         ::testing::Values(world_t{"fixed", 12, false}, world_t{"gen", 22, true}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace slot_index_program_test
