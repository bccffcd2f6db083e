// Jobs through the real save and load: a generated world's boards, a job taken from one town,
// the slot saved and loaded as it is and as a version-47 slot, whose fixed towns are rebuilt from
// the held jobs; and the month's boards made again after a load in a new process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_mode.h"
#include "app/run_loop.h"
#include "base/utf.h"
#include "menus/adv_start.h"
#include "menus/main_menu.h"
#include "menus/save_load.h"
#include "menus/save_tree.h"
#include "program/real_start.h"
#include "program/slot_in_child.h"
#include "maps/map_vp.h"
#include "scenes/wld_draw.h"
#include "story/jobs.h"
#include "support/self_run.h"
#include "story/jobs_file.h"
#include "units/party/u_pty.h"
#include "world/site_setup.h"
#include "world/sites.h"
#include "world/wld_gen.h"
#include "world/wsite.h"

namespace jobs_load_program_test {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) { return slot_child_read(p); }

void write_file(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

// What a load leaves of the two towns' boards.
struct after_t {
    std::vector<int32_t> fix, a_jobs, b_jobs, held;
    bool b_offers_stored = false;
    int32_t done = 0, failed = 0, aborted = 0;
};

TEST(JobsLoad, SavedBoardsComeBackAndAVersion47SlotRebuildsItsFixedTowns)
{
    real_start_t start;
    const bool pause = wld_gen_pause_off;
    wld_gen_pause_off = true;
    int32_t game = 0, a = 0, b = 0, taken = 0;
    std::vector<int32_t> a_rest, b_offers;
    after_t same, old;
    auto after = [&] {
        after_t r;
        r.fix = fix_job_towns();
        r.a_jobs = site_by_id(a)->jobs;
        r.b_jobs = site_by_id(b)->jobs;
        r.held = plyr_pty().jobs;
        r.done = job_st().done, r.failed = job_st().failed, r.aborted = job_st().aborted;
        for (int32_t id : b_offers)
            r.b_offers_stored = r.b_offers_stored || job_exists(id);
        return r;
    };
    start.run_steps({
        [&] { main_menu_adv_act(22); },
        [&] {
            game = cur_game_id;
            // Two towns visited this month with boards, neither the one the party stands in.
            plyr_pty().rep = 20;
            for (wsite_t* s : sites_twn()) {
                if (s == cur_site() || !(site_types_table(s->type).services & 0x2))
                    continue;
                site_visit_refresh(*s);
                if (s->jobs.size() < 2)
                    continue;
                (a == 0 ? a : b) = s->id;
                if (b != 0)
                    break;
            }
            if (a == 0 || b == 0) {
                app_request_quit();
                return;
            }
            wsite_t* sa = site_by_id(a);
            taken = sa->jobs.front();
            plyr_pty().jobs.push_back(taken);
            sa->jobs.erase(sa->jobs.begin());
            fix_job_towns().push_back(a);
            a_rest = sa->jobs;
            b_offers = site_by_id(b)->jobs;
            // Older saves kept every town's offers.
            Str b_lines;
            for (int32_t id : b_offers)
                job_to_line(job_by_id(id), b_lines);
            save_game(1001);
            // The same slot as a version-47 one: the old header, no fixed-town list.
            const fs::path root(utf8_from_wcs(save_game_dir(game).view()));
            const fs::path src = root / "save_1001", dst = root / "save_1002";
            fs::copy(src, dst, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            // Made by hand: without the slot's index, as a player edits a slot.
            fs::remove(dst / "files.txt");
            write_file(dst / "ver.txt", "47");
            std::string jobs = read_file(dst / "jobs.txt");
            jobs.replace(0, jobs.find('\n'), "sz=3 done=1 failed=2 aborted=3\r");
            write_file(dst / "jobs.txt", jobs + utf8_from_wcs(b_lines.view()));
        },
        [&] {
            start_adventure(game, 1001, 0);
            same = after();
        },
        [&] {
            start_adventure(game, 1002, 0);
            old = after();
        },
    });
    wld_gen_pause_off = pause;
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    // As saved: the taken town keeps its board; the other town's offers were not saved.
    EXPECT_EQ(same.fix, std::vector<int32_t>{a});
    EXPECT_EQ(same.a_jobs, a_rest);
    EXPECT_TRUE(same.b_jobs.empty());
    EXPECT_FALSE(same.b_offers_stored);
    EXPECT_EQ(same.held, std::vector<int32_t>{taken});
    // Version 47: the fixed towns are the sources of the held jobs, the rest as before.
    EXPECT_EQ(old.fix, std::vector<int32_t>{a});
    EXPECT_EQ(old.a_jobs, a_rest);
    EXPECT_TRUE(old.b_jobs.empty());
    EXPECT_FALSE(old.b_offers_stored);
    EXPECT_EQ(old.held, std::vector<int32_t>{taken});
    EXPECT_EQ(std::vector<int32_t>({old.done, old.failed, old.aborted}), std::vector<int32_t>({1, 2, 3}));
}

// The boards of every town with a tavern, made as entering the town makes them, one job a line.
std::string month_boards()
{
    std::string out;
    for (wsite_t* s : sites_twn()) {
        if (!(site_types_table(s->type).services & tsv_tavern))
            continue;
        regenerate_town_offers(*s);
        Str lines;
        for (int32_t id : s->jobs)
            job_to_line(job_by_id(id), lines);
        out += "town " + std::to_string(s->id) + "\n" + utf8_from_wcs(lines.view());
    }
    return out;
}

// Whether a stored job has a travel target (a site or a cell).
bool has_travel_job()
{
    for (const auto& [id, j] : job_st().job_map)
        if (j.dst != 0 || j.dst_x >= 0)
            return true;
    return false;
}

// The player wins reputation after the month began, zooms the map, reads the month's boards and
// saves; a new process loads the slot and makes the boards again: the same jobs, pay and days (the
// days once followed the view's zoom, and the load chose the month's specialties, and so the
// markets the boards draw after, at the reputation of the save).
TEST(JobsLoad, MonthBoardsAreTheSameAfterALoadInANewProcess)
{
    std::string before;
    bool travel = false;
    temp_program_dir_t out;
    const int32_t game = slot_of_new_game(out.path() / "saves", [&] {
        // Every kind on offer, destinations far and near.
        plyr_pty().rep = 100;
        wld_view().set_tile_size(192);
        before = month_boards();
        travel = has_travel_job();
    });
    ASSERT_NE(game, 0);
    ASSERT_TRUE(travel) << before;
    EXPECT_EQ(slot_in_child("JobsLoad.MonthBoardsOfALoadedSlot", out.path() / "saves", game, out.path()), before);
}

// The new process of the test above: loads the slot it is given and writes the month's boards.
TEST(JobsLoad, MonthBoardsOfALoadedSlot)
{
    EXPECT_TRUE(slot_child_load(wk_generated, month_boards));
}

}  // namespace jobs_load_program_test
