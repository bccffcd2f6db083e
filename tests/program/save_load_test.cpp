// Saving and loading an adventure in the real start-up, in both worlds: a quick start saved into a
// fresh slot (the subsystems' writers reached in their order), loaded back through the adventure
// start, and saved again: every file of the slot comes out the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/run_loop.h"
#include "base/atomic_file.h"
#include "base/rnd.h"
#include "base/utf.h"
#include "gui/log.h"
#include "menus/adv_start.h"
#include "menus/main_menu.h"
#include "menus/save_load.h"
#include "menus/save_tree.h"
#include "program/folder_files.h"
#include "program/real_start.h"
#include "items/arena/arn_state.h"
#include "items/bank.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_pred.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/save/u_adv_cfg.h"
#include "world/adv_state.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wld_gen.h"
#include "world/wld_pty.h"
#include "world/wmap.h"
#include "units/u_old_img.h"
#include "units/save/u_unit_old.h"

namespace save_load_program_test {

namespace fs = std::filesystem;
using folder_files::put;

// The files of a slot folder by their path inside it, with their bytes; the view point of
// "main.txt" is left out (the view after a load is set up anew) unless whole is asked for, as
// copies that must load under the slot's index are.
std::map<std::string, std::string> slot_files(const Str& dir, bool whole = false)
{
    std::map<std::string, std::string> out = folder_files::files_of(fs::path(utf8_from_wcs(dir.view())));
    if (auto it = out.find("main.txt"); it != out.end() && !whole) {
        std::string kept, line;
        std::istringstream in(it->second);
        while (std::getline(in, line))
            if (line.rfind("vp=", 0) != 0)
                kept += line + "\n";
        it->second = kept;
    }
    return out;
}

// The state line a click script compares: members, cell, pixel position, day, seconds, gold.
struct state_t {
    size_t members = 0;
    pt_t cell, px;
    int32_t day = 0, secs = 0;
    double gold = 0;
    bool operator==(const state_t&) const = default;
};
std::ostream& operator<<(std::ostream& o, const state_t& s)
{
    return o << s.members << " members, cell " << s.cell.x << "," << s.cell.y << ", px " << s.px.x << "," << s.px.y
             << ", day " << s.day << " sec " << s.secs << ", gold " << s.gold;
}
state_t state_now()
{
    const wld_pty_t& p = plyr_wld_pty();
    return {plyr_pty().members.size(), p.cell(), p.px, game_day, game_secs, plyr_pty().gold};
}

struct world_row_t {
    const char* name;
    intptr_t quick_start;                     // the main menu's quick start of the world
    std::vector<std::string> written;         // files of the followers, businesses, quests and jobs
    std::vector<std::string> load_calls;      // the steps the test records
};

class SaveLoadRoundTrip : public ::testing::TestWithParam<world_row_t> {};

TEST_P(SaveLoadRoundTrip, SaveLoadSaveGivesTheSameFiles)
{
    const world_row_t& row = GetParam();
    real_start_t start;
    const bool pause = wld_gen_pause_off;
    wld_gen_pause_off = true;
    std::vector<std::string> calls;
    Str dir;
    save_load_hooks_t& h = save_load_hooks();
    const save_load_hooks_t kept = h;
    auto on_load_plain = [&](const char* name) {
        return [&calls, name] { calls.push_back(name); };
    };
    h.goods_prices = on_load_plain("prices");

    std::vector<std::string> load_calls;
    std::map<std::string, std::string> first, second;
    state_t at_save, at_load;
    int32_t game = 0;
    bool loaded = false;
    // The steps run one after another; frames drawn inside a step (the world's making, notices)
    // come back here and wait.
    start.run_steps({
        [&] { main_menu_adv_act(row.quick_start); },
        [&] {
            EXPECT_EQ(game_mode, gm_adv);
            // Something of the adventure that a new game does not have.
            game_day = 5;
            game_secs = 4321;
            plyr_pty().gold = 1234.5;
            game = cur_game_id;
            ASSERT_TRUE(save_game(1001));
            calls.clear();
            dir = save_slot_dir(game, 1001);
            first = slot_files(dir);
            at_save = state_now();
        },
        [&] {
            game_day = 99;
            plyr_pty().gold = 1;
            loaded = start_adventure(game, 1001, 0);
            load_calls = calls;
            at_load = state_now();
        },
        [&] {
            save_game(1001);
            second = slot_files(dir);
        },
    });
    wld_gen_pause_off = pause;
    h = kept;
    ASSERT_TRUE(loaded);
    for (const std::string& name : row.written)
        EXPECT_TRUE(first.count(name)) << name << " is not in the slot";
    EXPECT_EQ(load_calls, row.load_calls);
    EXPECT_EQ(at_load, at_save);
    ASSERT_FALSE(first.empty());
    for (const auto& [name, bytes] : first) {
        const auto it = second.find(name);
        ASSERT_NE(it, second.end()) << name << " is missing after the second save";
        EXPECT_EQ(it->second, bytes) << name << " differs after save, load and save";
    }
    for (const auto& [name, bytes] : second)
        EXPECT_TRUE(first.count(name)) << name << " appeared only at the second save";
}

// The save writes the files of the followers, businesses, quests and jobs of its world into the
// slot (the timed triggers' file only once they changed), and the round trip holds them too.
INSTANTIATE_TEST_SUITE_P(
    Worlds, SaveLoadRoundTrip,
    ::testing::Values(world_row_t{"Fixed", 12, {"qsts.txt", "jobs.txt"}, {"prices"}},
                      world_row_t{"Generated", 22, {"npcs.txt", "buss.txt", "qsts.txt", "jobs.txt"}, {"prices"}}),
    [](const auto& info) { return std::string(info.param.name); });


// A hand-made slot of an older save version, on top of the party a real save wrote: the files whose
// layout changed with the version are written in that version's form.
struct layout_row_t {
    int32_t ver;           // "ver.txt" (0: no file, the oldest layout)
    int32_t party_fmt;     // the party file's own "ver" key
    bool with_adv_cfg;     // the slot has its configuration file
    // What the load yields.
    int32_t diff;          // the game difficulty
    int32_t upd_lv;        // "last_upd_my_lv": as read, or the party's level below 46
    bool sites_flagged;    // every site has flag 0x800 (below 49)
    int32_t extra_9124;    // items of template 9124 added to the bag (party format below 3)
};

// The lines of a text without the header-free key=value lines' line ends.
std::string cr_free(const std::string& s)
{
    std::string o;
    for (char c : s)
        if (c != '\r')
            o += c;
    return o;
}

// Fixed-world slot files by version: clock on day 12 at 3600 s; the party at pixel 3000,900 with
// 7 supplies; last update level 7 where the layout keeps it.
// In the generated world the party's place is a cell ("wld_pt"), and the world's files come along.
void write_layout_slot(const fs::path& dir, const layout_row_t& r, const std::map<std::string, std::string>& real,
                       const std::string& gen_cell = "")
{
    const int32_t v = r.ver;
    if (v > 0)
        put(dir, "ver.txt", std::to_string(v));
    if (v >= 9)
        put(dir, "game_vars.txt", real.at("game_vars.txt"));
    else if (v >= 4)
        put(dir, "cmn_args.txt", "next_uid=1010\n");
    else if (v >= 2)
        put(dir, "cmn_args.txt", "cmn_args v1\nnext_uid=1010\n");
    const std::string old_main = "wld_seed=4242\nday=12 sec=3600\nspd=1 vp=10,20\n// kept\nend=1\n";
    // Today's writer writes every key; the older versions' files carried fewer.
    const std::string now_main = v >= 49 ? "retrap_seed_mod=0\nfix_loc_id=0\nfix_loc_lv=0\nfix_loc_seed=0\n"
                                           "delay_bus_evts_day=0\ndelay_high_rsk_day=0\n" +
                                               std::string(gen_cell.empty() ? "" : "ae_days=-10\nae_chkd=0\nae_seed=0\nae_i=0\n")
                                         : "";
    // The party's last-update level came with version 46.
    const std::string upd = v >= 46 ? "last_upd_my_lv=7\nlast_upd_my_sz=2\n" : "";
    if (v >= 9)
        put(dir, "main.txt", "wld_seed=4242\nday=12\nsec=3600\nspd=1\nvp=10,20\n" + upd + now_main);
    else if (v >= 4)
        put(dir, "main.txt", old_main);
    else if (v >= 2)
        put(dir, "main.txt", "adventure v1\n" + old_main);
    const std::string old_adv = "wld={id=1 px=3000,900 flip=0}\nloc={id=0 lyr=0 pt=-1,-1 town_tab=0}\nsup=7 mat=20 rep=0\n"
                                "today_rests=0\njobs=_\ngoods=_\n";
    const std::string place = gen_cell.empty() ? "wld_px=3000,900" : "wld_pt=" + gen_cell;
    const std::string now_adv = v >= 49 ? "loc_lyr=0\nloc_fld=0\nloc_flip=0\ntown_tab=0\nrep=0\ntoday_rests=0\njobs=_\n"
                                          "dead_pcs=_\nrsv_pcs=_\n"
                                        : "";
    if (v >= 9)
        put(dir, "my_pty_adv.txt", "wld_id=1\nflags=0\n" + place + "\nloc_id=0\nloc_pt=-1,-1\nsup=7\nmat=20\n" + now_adv);
    else if (v >= 4)
        put(dir, "my_pty_adv.txt", old_adv);
    else if (v >= 2)
        put(dir, "my_pty_adv.txt", "my_pty_adv v1\n" + old_adv);
    if (r.with_adv_cfg)
        put(dir, "adv_cfg.txt", v >= 4 ? "game_diff=1\nspawn_wld_id=1\nspawn_wld_pt=100,20\n" : "adv_cfg v1\ngame_diff=1\n");
    std::string party = cr_free(real.at("my_pty.txt"));
    const size_t at = party.find("ver=");
    party.replace(at, party.find('\n', at) - at, "ver=" + std::to_string(r.party_fmt));
    if (v >= 4)
        put(dir, "my_pty.txt", party);
    else if (v >= 2)
        put(dir, "my_pty.txt", "my_pty v1\n" + party);
    for (const auto& [name, bytes] : real)
        if (name.rfind("units/", 0) == 0 || name.rfind("pcs/", 0) == 0 || name.rfind("wlds/", 0) == 0)
            put(dir, name, bytes);
}

// What a load yields, of the values the layouts carry.
struct yield_t {
    int32_t ver = 0, day = 0, secs = 0, sup = 0, diff = 0, upd_lv = 0, n_lockpicks = 0;
    pt_t px;  // the pixel position, in the generated world the cell
    size_t members = 0;
    bool sites_flagged = false;
    size_t sites = 0;  // the sites of the world
};
int32_t count_lockpicks()
{
    int32_t n = 0;
    for (const itm2_t& it : plyr_pty().bag)
        if (it.id == 9124)
            n += it.count();
    return n;
}
yield_t yield_now()
{
    yield_t y;
    y.ver = save_ver, y.day = game_day, y.secs = game_secs, y.sup = plyr_pty().sup, y.diff = adv_cfg.game_diff;
    y.upd_lv = last_upd_my_lv, y.px = world_kind == wk_generated ? plyr_wld_pty().pt : plyr_wld_pty().px, y.members = plyr_pty().members.size();
    y.n_lockpicks = count_lockpicks();
    y.sites = sites_all().size();
    y.sites_flagged = !sites_all().empty();
    for (const wsite_t* s : sites_all())
        y.sites_flagged = y.sites_flagged && (s->flags & sf_maps_new);
    return y;
}

TEST(SaveLoadLayouts, EveryOlderFixedWorldLayoutLoads)
{
    const std::vector<layout_row_t> rows = {
        {2, 2, false, 3, -1, true, 5},  {3, 3, true, 1, -1, true, 0},   {4, 3, true, 1, -1, true, 0},
        {8, 3, true, 1, -1, true, 0},   {9, 3, true, 1, -1, true, 0},   {24, 3, true, 1, -1, true, 0},
        {30, 3, false, 2, -1, true, 0}, {36, 3, true, 1, -1, true, 0},  {37, 3, true, 1, -1, true, 0},
        {38, 3, true, 1, -1, true, 0},  {39, 3, true, 1, -1, true, 0},  {40, 3, true, 1, -1, true, 0},
        {43, 3, true, 1, -1, true, 0},  {45, 3, true, 1, -1, true, 0},  {46, 3, true, 1, 7, true, 0},
        {47, 3, true, 1, 7, true, 0},   {48, 3, true, 1, 7, true, 0},   {49, 3, true, 1, 7, false, 0},
        {49, 2, true, 1, 7, false, 5},
    };
    real_start_t start;
    std::map<std::string, std::string> real;
    std::vector<yield_t> got(rows.size());
    std::vector<bool> ok(rows.size());
    std::vector<int32_t> party_lv(rows.size());
    int32_t game = 0, base_lockpicks = 0;
    int step = 0;
    bool busy = false;
    start.run([&](int frame) {
        if (busy || frame < 2)
            return;
        busy = true;
        ++step;
        if (step == 1) {
            main_menu_adv_act(12);
        } else if (step == 2) {
            game = cur_game_id;
            base_lockpicks = count_lockpicks();
            save_game(1001);
            real = slot_files(save_slot_dir(game, 1001));
            const fs::path root(utf8_from_wcs(save_game_dir(game).view()));
            for (size_t i = 0; i < rows.size(); ++i)
                write_layout_slot(root / ("save_" + std::to_string(1100 + i)), rows[i], real);
        } else if (step - 3 < int(rows.size())) {
            const size_t i = size_t(step - 3);
            ok[i] = start_adventure(game, int32_t(1100 + i), 0);
            got[i] = yield_now();
            party_lv[i] = plyr_pty().lv();
        } else {
            app_request_quit();
        }
        busy = false;
    });
    for (size_t i = 0; i < rows.size(); ++i) {
        const layout_row_t& r = rows[i];
        SCOPED_TRACE("save version " + std::to_string(r.ver) + ", party format " + std::to_string(r.party_fmt));
        ASSERT_TRUE(ok[i]);
        EXPECT_EQ(got[i].ver, r.ver);
        EXPECT_EQ(got[i].day, 12);
        EXPECT_EQ(got[i].secs, 3600);
        EXPECT_EQ(got[i].px, (pt_t{3000, 900}));
        EXPECT_EQ(got[i].sup, 7);
        EXPECT_EQ(got[i].members, 3u) << "the members from their files by id";
        EXPECT_EQ(got[i].diff, r.diff);
        EXPECT_EQ(got[i].upd_lv, r.upd_lv < 0 ? party_lv[i] : r.upd_lv);
        EXPECT_EQ(got[i].sites_flagged, r.sites_flagged);
        EXPECT_EQ(got[i].n_lockpicks, base_lockpicks + r.extra_9124) << "the party's own " << base_lockpicks;
        // The program's site list held one site more from version 37 on: older slots read one fewer.
        EXPECT_EQ(got[i].sites, got.back().sites - (r.ver < 37 ? 1 : 0));
    }
}


// Slots of the older layouts kept as files beside the tests (tests/program/old_slots): the header
// lines of version 2, the bare lines of version 4, the key/value documents of version 9, version 30
// without a configuration file, and version 46 with the party's last-update level. Each loads its
// clock, place, supplies, party and difficulty, and gets the repairs of its version.
TEST(SaveLoadLayouts, OlderSlotFilesLoad)
{
    struct row_t {
        const char* name;
        int32_t ver, diff, upd_lv;  // upd_lv -1: the party's level (the repair below 46)
        int32_t n_lockpicks;              // lockpicks in the bag: the file's five, five more below party format 3
    } rows[] = {
        {"v2", 2, 1, -1, 10}, {"v4", 4, 1, -1, 5}, {"v9", 9, 1, -1, 5}, {"v30", 30, 2, -1, 5}, {"v46", 46, 1, 7, 5},
    };
    real_start_t start;
    std::vector<yield_t> got(std::size(rows));
    std::vector<bool> ok(std::size(rows));
    std::vector<int32_t> party_lv(std::size(rows));
    int32_t game = 0;
    int step = 0;
    bool busy = false;
    start.run([&](int frame) {
        if (busy || frame < 2)
            return;
        busy = true;
        ++step;
        if (step == 1) {
            main_menu_adv_act(12);
        } else if (step == 2) {
            game = cur_game_id;
            const fs::path root(utf8_from_wcs(save_game_dir(game).view()));
            fs::create_directories(root);
            for (size_t i = 0; i < std::size(rows); ++i)
                fs::copy(fs::path(OMBRATH_TEST_SOURCE_DIR) / "tests/program/old_slots" / rows[i].name,
                         root / ("save_" + std::to_string(1100 + i)), fs::copy_options::recursive);
        } else if (step - 3 < int(std::size(rows))) {
            const size_t i = size_t(step - 3);
            ok[i] = start_adventure(game, int32_t(1100 + i), 0);
            got[i] = yield_now();
            party_lv[i] = plyr_pty().lv();
        } else {
            app_request_quit();
        }
        busy = false;
    });
    for (size_t i = 0; i < std::size(rows); ++i) {
        const row_t& r = rows[i];
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(ok[i]);
        EXPECT_EQ(got[i].ver, r.ver);
        EXPECT_EQ(got[i].day, 12);
        EXPECT_EQ(got[i].secs, 3600);
        EXPECT_EQ(got[i].px, (pt_t{3000, 900}));
        EXPECT_EQ(got[i].sup, 7);
        EXPECT_EQ(got[i].members, 3u);
        EXPECT_EQ(got[i].diff, r.diff);
        EXPECT_EQ(got[i].upd_lv, r.upd_lv < 0 ? party_lv[i] : r.upd_lv);
        EXPECT_TRUE(got[i].sites_flagged) << "every site gets the flag below version 49";
        EXPECT_EQ(got[i].n_lockpicks, r.n_lockpicks);
    }
}

// The generated world's layouts (the key/value ones; the party's cell and the world files), and a
// party whose cell lies off the map put at the map's centre.
TEST(SaveLoadLayouts, GeneratedWorldLayoutsLoad)
{
    const std::vector<layout_row_t> rows = {
        {9, 3, true, 1, -1, true, 0},  {45, 3, true, 1, -1, true, 0}, {46, 3, true, 1, 7, true, 0},
        {47, 3, true, 1, 7, true, 0},  {48, 3, true, 1, 7, true, 0},  {49, 3, true, 1, 7, false, 0},
        {49, 3, true, 1, 7, false, 0},
    };
    real_start_t start;
    const bool pause = wld_gen_pause_off;
    wld_gen_pause_off = true;
    std::map<std::string, std::string> real;
    std::vector<yield_t> got(rows.size());
    std::vector<int32_t> party_lv(rows.size());
    int32_t game = 0;
    size_t members = 0;
    pt_t centre;
    int step = 0;
    bool busy = false;
    start.run([&](int frame) {
        if (busy || frame < 2)
            return;
        busy = true;
        ++step;
        if (step == 1) {
            main_menu_adv_act(22);
        } else if (step == 2) {
            game = cur_game_id;
            members = plyr_pty().members.size();
            save_game(1001);
            centre = {wld_map().width() / 2, wld_map().height() / 2};
            real = slot_files(save_slot_dir(game, 1001));
            const fs::path root(utf8_from_wcs(save_game_dir(game).view()));
            for (size_t i = 0; i < rows.size(); ++i)
                write_layout_slot(root / ("save_" + std::to_string(1100 + i)), rows[i], real,
                                  i + 1 == rows.size() ? "5000,-3" : "20,15");
        } else if (step - 3 < int(rows.size())) {
            const size_t i = size_t(step - 3);
            start_adventure(game, int32_t(1100 + i), 0);
            got[i] = yield_now();
            party_lv[i] = plyr_pty().lv();
        } else {
            app_request_quit();
        }
        busy = false;
    });
    wld_gen_pause_off = pause;
    for (size_t i = 0; i < rows.size(); ++i) {
        const layout_row_t& r = rows[i];
        SCOPED_TRACE("save version " + std::to_string(r.ver));
        EXPECT_EQ(got[i].ver, r.ver);
        EXPECT_EQ(got[i].day, 12);
        EXPECT_EQ(got[i].secs, 3600);
        const pt_t want = i + 1 == rows.size() ? centre : pt_t{20, 15};
        EXPECT_EQ(got[i].px, want) << "the party's cell";
        EXPECT_EQ(got[i].sup, 7);
        EXPECT_EQ(got[i].members, members);
        EXPECT_EQ(got[i].diff, r.diff);
        EXPECT_EQ(got[i].upd_lv, r.upd_lv < 0 ? party_lv[i] : r.upd_lv);
        EXPECT_EQ(got[i].sites_flagged, r.sites_flagged);
    }
}

// The edge cases on a real save: a missing slot, versions out of range and a damaged folder load
// without a crash and leave every file as it was; the oldest layout takes at most six characters and
// says when it cannot read them; reading another slot's configuration changes nothing of the game.
TEST(SaveLoadEdges, OddSlotsLoadAndLoseNothing)
{
    real_start_t start;
    int32_t game = 0;
    fs::path root;
    std::map<std::string, std::string> real;
    bool missing_loaded = true;
    std::map<std::string, std::map<std::string, std::string>> before, after;
    std::map<std::string, bool> refused;
    size_t v1_members_hook = 0, v1_members_none = 99;
    std::vector<std::string> v1_read;  // the characters of a binary party: name, xp, powers 2 700 101 999
    int32_t v1_wins = 0, v1_lockpicks = 0;
    adv_cfg_t cfg_before, cfg_after, cfg_seen;
    int32_t ver_before = 0, ver_after = 0, ver_seen = 0, spawn_after = 0;
    pt_t cell_before, cell_after, off_map_px;
    std::vector<int32_t> repaired;
    std::vector<std::vector<int32_t>> dgn_lvs;
    std::vector<int> draws;
    bool carried = false;
    int32_t now_slot = 0, last_sub = 0;
    int step = 0;
    bool busy = false;
    const std::vector<std::string> odd = {"ver9999", "ver-3", "fuzz1", "fuzz2", "fuzz3"};
    // A refused slot's "can_load_save" box is closed as a player closes it.
    bool close_box = false;
    start.run([&](int frame) {
        if (busy && close_box)
            end_modal(-1);
        if (busy || frame < 2)
            return;
        busy = true;
        ++step;
        if (step == 1) {
            main_menu_adv_act(12);
        } else if (step == 2) {
            game = cur_game_id;
            save_game(1001);
            root = fs::path(utf8_from_wcs(save_game_dir(game).view()));
            real = slot_files(save_slot_dir(game, 1001));
            missing_loaded = load_game(game, 4242);
            // Versions out of range over the current layout.
            for (const char* v : {"9999", "-3"}) {
                const fs::path d = root / (std::string("save_") + (v[0] == '9' ? "1201" : "1202"));
                for (const auto& [name, bytes] : real)
                    put(d, name, bytes);
                put(d, "ver.txt", v);
            }
            // Damaged copies: bytes flipped, cut or dropped in every file, by a fixed seed.
            std::mt19937 rng(7);
            for (int k = 0; k < 3; ++k) {
                const fs::path d = root / ("save_" + std::to_string(1203 + k));
                for (auto [name, bytes] : real) {
                    if (!bytes.empty()) {
                        if (rng() % 3 == 0)
                            bytes.resize(rng() % bytes.size());
                        for (int f = 0; f < 4 && !bytes.empty(); ++f)
                            bytes[rng() % bytes.size()] = char(rng());
                    }
                    put(d, name, bytes);
                }
            }
            for (int32_t i = 0; i < 5; ++i)
                before[odd[size_t(i)]] = slot_files(save_slot_dir(game, 1201 + i));
            // The oldest layout: no "ver.txt", the adventure part in "my_pty.txt", nine binary
            // characters.
            for (int32_t slot : {1301, 1302}) {
                const fs::path d = root / ("save_" + std::to_string(slot));
                put(d, "my_pty.txt",
                    "my_pty v1\nwld={id=1 px=3000,900 flip=0}\nloc={id=0 lyr=0 pt=-1,-1 town_tab=0}\nsup=7 mat=20 rep=0\n"
                    "today_rests=0\ncur_bag=0\nwins=4\njobs=_\ngoods=_\n");
                for (int i = 1; i <= 9; ++i)
                    put(d, "units/pc_" + std::to_string(i) + ".u", "binary");
            }
            // The same with two characters written by our byte writer: old power ids 2 and 101 are
            // the strike and the spark in the bundled table of their format; 999 is in none. The
            // second has no level and ends the list.
            const fs::path d = root / "save_1303";
            put(d, "my_pty.txt",
                "my_pty v1\nwld={id=1 px=3000,900 flip=0}\nloc={id=0 lyr=0 pt=-1,-1 town_tab=0}\nsup=7 mat=20 rep=0\n"
                "today_rests=0\ncur_bag=0\nwins=4\njobs=_\ngoods=_\n");
            for (int32_t lv : {3, 0}) {
                old_unit_t o;
                o.lv = lv;
                o.pwrs = {2, 101, 999};
                // A template the bundled data has: a slot naming one it lacks is refused.
                o.bk0 = {9120, 6};
                const old_bytes_t m = unit_image(o);
                put(d, "units/pc_" + std::to_string(lv == 3 ? 1 : 2) + ".u", std::string(m.b.begin(), m.b.end()));
            }
        } else if (step >= 3 && step < 3 + int(odd.size())) {
            const int32_t i = step - 3;
            close_box = true;
            const bool started = start_adventure(game, 1201 + i, 0);
            close_box = false;
            // A refused slot leaves nothing of it playing: a game over of its empty party would
            // delete the game's folder.
            refused[odd[size_t(i)]] = !started && game_mode == gm_main_menu && cur_game_id == 0;
            after[odd[size_t(i)]] = slot_files(save_slot_dir(game, 1201 + i));
        } else if (step == 3 + int(odd.size())) {
            // A stand-in character of a class the data has: one of no class refuses the slot.
            save_load_hooks().legacy_unit = [](const Str&) {
                auto u = std::make_unique<unit_t>();
                u->cls = 1;
                return u;
            };
            start_adventure(game, 1301, 0);
            v1_members_hook = plyr_pty().members.size();
            v1_wins = plyr_pty().wins;
            v1_lockpicks = count_lockpicks();
            save_load_hooks().legacy_unit = [](const Str&) { return std::unique_ptr<unit_t>(); };
            start_adventure(game, 1302, 0);
            v1_members_none = plyr_pty().members.size();
            save_load_hooks().legacy_unit = nullptr;
            start_adventure(game, 1303, 0);
            // The upgrades of a file without version add class features; the old ids are gone.
            for (const auto& u : plyr_pty().members)
                v1_read.push_back(utf8_from_wcs(u->name.view()) + " " + std::to_string(u->xp) + ": " +
                                  std::to_string(u->pwrs.has(2)) + std::to_string(u->pwrs.has(700)) +
                                  std::to_string(u->pwrs.has(101)) + std::to_string(u->pwrs.has(999)));
        } else if (step == 4 + int(odd.size())) {
            // A fixed-world party far off the map goes back to the start cell.
            const fs::path d = root / "save_1501";
            for (const auto& [name, bytes] : real)
                put(d, name, bytes);
            // Edited by hand, as a player does once the slot's index is deleted.
            fs::remove(d / "files.txt");
            std::string adv = real.at("my_pty_adv.txt");
            const size_t at = adv.find("wld_px=");
            adv.replace(at, adv.find_first_of("\r\n", at) - at, "wld_px=-500,99999");
            put(d, "my_pty_adv.txt", adv);
            start_adventure(game, 1501, 0);
            off_map_px = plyr_wld_pty().px;
            // Old items: a template of kind 50 keeps at most enhancement 5 in the bank, the bag and
            // the arena's pre-bought items; another template keeps its enhancement.
            int32_t capped = 0, other = 0;
            for (int32_t id = 1; id < 20000 && (capped == 0 || other == 0); ++id) {
                itm2_t probe(id, 1);
                probe.enh = 9;
                const bool kind50 = itm_cap_enh_old(probe);
                if (kind50 && capped == 0)
                    capped = id;
                else if (!kind50 && other == 0 && &item_template(id) != &itm_default())
                    other = id;
            }
            ASSERT_NE(capped, 0) << "the bundled data has a template of kind 50";
            for (itm2_t* it : {&bank().items[3], &plyr_pty().bag[7], &arn_state().pre_buys[4]})
                *it = itm2_t(capped, 1), it->enh = 9;
            plyr_pty().bag[8] = itm2_t(other, 1), plyr_pty().bag[8].enh = 9;
            old_items_repair();
            repaired = {bank().items[3].enh, plyr_pty().bag[7].enh, arn_state().pre_buys[4].enh, plyr_pty().bag[8].enh};
        } else if (step == 5 + int(odd.size())) {
            start_adventure(game, 1001, 0);
            // The month's rebuild after a load draws from the world seed, then the game's draws go
            // on from a value drawn before it: two loads from different generator states give
            // the same dungeon levels and different later draws.
            for (int seed : {1, 2}) {
                rnd_seed(seed);
                load_game(game, 1001);
                std::vector<int32_t> lv;
                for (const wsite_t* s : sites_dgn())
                    lv.push_back(s->level);
                dgn_lvs.push_back(lv);
                draws.push_back(rnd());
            }
            // The scene's views still hold the members read before: the start road enters the
            // loaded game again before anything is drawn.
            start_adventure(game, 1001, 0);
            // Saving into another slot carries the current slot's other files over first.
            put(root / "save_1001", "desc.txt", "by the river");
            save_game(1002);
            carried = fs::exists(root / "save_1002" / "desc.txt");
            now_slot = cur_slot;
            last_sub = last_adv_sub;
            // Another slot whose configuration differs, of an old version.
            const fs::path d = root / "save_1401";
            put(d, "ver.txt", "30");
            put(d, "adv_cfg.txt", "game_diff=4\nwld_seed=77\nspawn_wld_id=5\nspawn_wld_pt=3,4\n");
            cfg_before = adv_cfg, ver_before = save_ver, cell_before = start_cell;
            with_slot_cfg(game, 1401, [&] { cfg_seen = adv_cfg, ver_seen = save_ver; });
            cfg_after = adv_cfg, ver_after = save_ver, cell_after = start_cell, spawn_after = spawn_wld_id;
            app_request_quit();
        }
        busy = false;
    });
    save_load_hooks().legacy_unit = nullptr;
    EXPECT_FALSE(missing_loaded) << "a missing slot folder";
    EXPECT_TRUE(refused["ver9999"]) << "a version later than the game's is refused, back at the main menu";
    EXPECT_TRUE(refused["ver-3"]) << "a version below 1 is refused, back at the main menu";
    for (const std::string& k : odd) {
        ASSERT_TRUE(after.count(k)) << k << " was loaded";
        // A damaged file may be kept aside under ".bad" for the player; its bytes must be there.
        for (const auto& [name, bytes] : before[k]) {
            bool kept = false;
            for (const auto& [n2, b2] : after[k])
                kept = kept || ((n2 == name || n2.rfind(name + ".bad", 0) == 0) && b2 == bytes);
            EXPECT_TRUE(kept) << k << ": " << name << " lost its bytes";
        }
    }
    EXPECT_EQ(v1_members_hook, size_t(v1_party_max)) << "nine character files make a party of six";
    EXPECT_EQ(v1_wins, 4);
    EXPECT_EQ(v1_lockpicks, 5) << "an old party gets five lockpicks";
    EXPECT_EQ(v1_members_none, 0u) << "a character file that does not read ends the party";
    EXPECT_EQ(v1_read, (std::vector<std::string>{"Aldra 3500: 1100"})) << "renumbered by the bundled table";
    EXPECT_EQ(cfg_seen.game_diff, 4);
    EXPECT_EQ(cfg_seen.wld_seed, 77);
    EXPECT_EQ(ver_seen, 30) << "the slot is read under its own version";
    EXPECT_EQ(cfg_after, cfg_before);
    EXPECT_EQ(ver_after, ver_before);
    EXPECT_EQ(cell_after, cell_before);
    EXPECT_EQ(spawn_after, 1);
    EXPECT_EQ(off_map_px, (pt_t{116 * 32 + 16, 28 * 32 + 16})) << "the centre of the start cell 116, 28";
    EXPECT_EQ(repaired, (std::vector<int32_t>{5, 5, 5, 9}));
    ASSERT_EQ(dgn_lvs.size(), 2u);
    EXPECT_FALSE(dgn_lvs[0].empty());
    EXPECT_EQ(dgn_lvs[0], dgn_lvs[1]) << "the month's levels come from the world seed";
    EXPECT_NE(draws[0], draws[1]) << "the generator is not left at the world seed's sequence";
    EXPECT_TRUE(carried) << "the description came along into the new slot";
    EXPECT_EQ(now_slot, 1002);
    EXPECT_EQ(last_sub, 1002) << "the last-used slot of the fixed world";
}

}  // namespace save_load_program_test


namespace save_load_program_test {

// A generated world's slot with one file damaged, loaded: a file the world cannot be read without
// refuses the slot with every file as it was; a world parties' or the followers' file is kept aside
// and said, and the slot plays on.
TEST(SaveLoadEdges, GeneratedWorldFilesRefuseOrSetAside)
{
    struct row_t {
        const char* name;
        const char* file;
        std::function<std::string(std::string)> damage;
        bool refused;
    };
    // Fixed cuts, never by luck: inside a line (the first byte from a third on that neither starts
    // nor follows a line end) and just after the line end before that.
    const auto cut = [](std::string b) {
        size_t at = b.size() / 3;
        while (at < b.size() && (at == 0 || b[at - 1] == '\n' || b[at] == '\n'))
            ++at;
        return b.substr(0, at);
    };
    const auto cut_at_line_end = [](std::string b) {
        const size_t nl = b.rfind('\n', b.size() / 3);
        return nl == std::string::npos ? std::string() : b.substr(0, nl + 1);
    };
    const std::vector<row_t> rows = {
        {"the roads cut", "wlds/1_misc.txt", cut, true},
        {"the roads emptied", "wlds/1_misc.txt", [](std::string) { return std::string(); }, true},
        {"the site data cut", "wlds/1_sites_d.txt", cut, true},
        {"the site data cut at a line end", "wlds/1_sites_d.txt", cut_at_line_end, true},
        {"the parties' places cut at a line end", "wlds/1_ptys_d.txt", cut_at_line_end, false},
        {"a site id repeated", "wlds/1_sites.txt",
         [](std::string b) { return b.replace(b.find("\n   2 "), 7, "\n   1 "); }, true},
        {"a kind's parties emptied", "wlds/1_ptys_1.txt", [](std::string) { return std::string(); }, false},
        {"the parties' places cut", "wlds/1_ptys_d.txt", cut, false},
        {"the parties' counter cut", "wlds/1_ptys_i.txt", cut, false},
        {"the followers cut", "npcs.txt", cut, false},
    };
    real_start_t start;
    const bool pause = wld_gen_pause_off;
    wld_gen_pause_off = true;
    int32_t game = 0;
    std::map<std::string, std::string> real;
    std::vector<std::map<std::string, std::string>> before(rows.size()), after(rows.size());
    std::vector<bool> started(rows.size()), at_menu(rows.size()), told(rows.size());
    std::vector<Str> dirs;
    bool close_box = false;
    int step = 0;
    bool busy = false;
    start.run([&](int frame) {
        if (busy && close_box)
            end_modal(-1);
        if (busy || frame < 2)
            return;
        busy = true;
        ++step;
        if (step == 1) {
            main_menu_adv_act(22);
        } else if (step == 2) {
            game = cur_game_id;
            save_game(1001);
            real = slot_files(save_slot_dir(game, 1001), true);
            for (size_t i = 0; i < rows.size(); ++i) {
                dirs.push_back(save_slot_dir(game, 1201 + int32_t(i)));
                const fs::path d(utf8_from_wcs(dirs.back().view()));
                for (const auto& [name, bytes] : real)
                    put(d, name, name == rows[i].file ? rows[i].damage(bytes) : bytes);
                before[i] = slot_files(dirs.back());
            }
        } else if (step - 3 < int(rows.size())) {
            const size_t i = size_t(step - 3);
            close_box = true;
            // A refusal goes back to the main menu; the next slot is again one of the generated world.
            world_kind = wk_generated;
            started[i] = start_adventure(game, 1201 + int32_t(i), 0);
            close_box = false;
            at_menu[i] = game_mode == gm_main_menu;
            std::string stem = rows[i].file;
            stem = stem.substr(stem.rfind('/') + 1);
            stem = stem.substr(0, stem.find('.'));
            told[i] = adv_log.view().find(str_from_utf8(stem.c_str()).view()) != std::u16string_view::npos;
            after[i] = slot_files(dirs[i]);
        } else {
            app_request_quit();
        }
        busy = false;
    });
    wld_gen_pause_off = pause;
    ASSERT_EQ(dirs.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const row_t& r = rows[i];
        SCOPED_TRACE(r.name);
        if (!real.count(r.file)) {
            ADD_FAILURE() << "a quick start's slot has no " << r.file;
            continue;
        }
        EXPECT_NE(before[i].at(r.file), real.at(r.file));
        EXPECT_EQ(started[i], !r.refused);
        if (r.refused) {
            EXPECT_TRUE(at_menu[i]);
            EXPECT_EQ(after[i], before[i]) << "a refused slot keeps every file as it was";
        } else {
            const std::string bad = std::string(r.file) + ".bad";
            EXPECT_FALSE(after[i].count(r.file));
            EXPECT_TRUE(after[i].count(bad) && after[i].at(bad) == before[i].at(r.file)) << "the bytes kept beside";
            EXPECT_TRUE(told[i]) << "the adventure log names the file";
        }
    }
}

// A slot save stopped at each file step in turn, as a killed program stops, then tidied as the next
// start tidies: the slot holds the old save or the new one whole, never some files of each.
class SaveStopped : public ::testing::TestWithParam<world_row_t> {};

TEST_P(SaveStopped, EveryStepLeavesTheOldSaveOrTheNewOne)
{
    real_start_t start;
    const bool pause = wld_gen_pause_off;
    wld_gen_pause_off = true;
    std::map<std::string, std::string> old_files, new_files;
    std::vector<std::string> mixed;
    int olds = 0, news = 0, steps = 0;
    start.run_steps({
        [&] { main_menu_adv_act(GetParam().quick_start); },
        [&] {
            const Str dir = save_slot_dir(cur_game_id, 1001);
            const fs::path root(utf8_from_wcs(dir.view()));
            save_game(1001);
            old_files = slot_files(dir);
            // The new save differs in the clock file and the party's file.
            game_secs += 60;
            plyr_pty().gold += 321;
            save_game(1001);
            new_files = slot_files(dir);
            for (int n = 1; n < 400; ++n) {
                fs::remove_all(root);
                for (const auto& [name, bytes] : old_files)
                    put(root, name, bytes);
                file_fault_stop_at(n);
                save_game(1001);
                const bool cut = file_fault_steps() >= n;
                file_fault_stop_at(0);
                slot_tidy(Str(dir.view().substr(0, dir.view().size() - 1)));
                const auto now = slot_files(dir);
                if (now == old_files) {
                    ++olds;
                } else if (now == new_files) {
                    ++news;
                } else {
                    std::string names;
                    for (const auto& [name, bytes] : now)
                        if (!old_files.count(name) || old_files.at(name) != bytes)
                            names += " " + name;
                    mixed.push_back("step " + std::to_string(n) + ":" + names);
                }
                steps = n;
                if (!cut)
                    break;
            }
        },
    });
    wld_gen_pause_off = pause;
    ASSERT_NE(old_files, new_files);
    EXPECT_TRUE(mixed.empty()) << mixed.front();
    EXPECT_GT(olds, 0);
    EXPECT_GT(news, 1) << "a stop after the mark finishes the save";
    EXPECT_LT(steps, 399) << "the save never finished";
}

INSTANTIATE_TEST_SUITE_P(Worlds, SaveStopped,
                         ::testing::Values(world_row_t{"Fixed", 12, {}, {}}, world_row_t{"Generated", 22, {}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace save_load_program_test
