// Tests of a dungeon site's layers: the same layout all month and a new one the next (kept while
// the party is inside), the drawn layer counts and sizes, unsigned seeds, entering with its
// commands and clamps, a layer that cannot be laid out, stairs, and the "locs/" files written
// and read back byte for byte, with the monthly reset and the old "dgns/" folder.
#include "scenes/dgn_site.h"

#include <gtest/gtest.h>

#include <string>

#include "base/game_cmd.h"
#include "base/kv_doc.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "rules/session.h"
#include "support/temp_program_dir.h"
#include "units/save/u_adv_cfg.h"
#include "world/adv_state.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wsite.h"

namespace {

class DgnSiteTest : public ::testing::Test {
protected:
    temp_program_dir_t prog;
    wsite_t* s = nullptr;

    void SetUp() override
    {
        sites_clear();
        saved_ = {game_day, wld_id, adv_cfg.wld_seed, fix_loc_id, fix_loc_seed, save_ver};
        start_ = start_cell;
        game_day = 31;
        wld_id = 1;
        adv_cfg.wld_seed = 4242;
        fix_loc_id = 0;
        save_ver = save_ver_current;
        start_cell = {0, 0};
        s = site_create({100, 100}, 5, 0, Str(u"Crypt"));
        s->level = 3;
        dgn_site_hooks().slot_dir = [this] { return prog.file("slot/"); };
        game_cmd_queue_clear();
        crt_srand(99);
    }
    void TearDown() override
    {
        dgn_site_hooks() = dgn_site_hooks_t{};
        loc_id = 0;
        loc_lyr = 0;
        loc_pt = {-1, -1};
        site_set_current(nullptr);
        sites_clear();
        game_cmd_queue_clear();
        game_day = saved_[0];
        wld_id = saved_[1];
        adv_cfg.wld_seed = saved_[2];
        fix_loc_id = saved_[3];
        fix_loc_seed = saved_[4];
        save_ver = saved_[5];
        start_cell = start_;
    }

    // The current layer's rooms as text: kind and rectangle of each.
    static std::string layout()
    {
        std::string t;
        for (const dgn_room_t& r : dgn_cur_map().rooms)
            t += std::to_string(r.kind) + ":" + std::to_string(r.area.x) + "," + std::to_string(r.area.y) + "," +
                 std::to_string(r.area.w) + "x" + std::to_string(r.area.h) + " ";
        return t;
    }
    static std::vector<int32_t> cmds()
    {
        std::vector<int32_t> v;
        while (auto c = game_cmd_take(false))
            v.push_back(c->code == gcmd_dgn_lyr ? c->code * 100 + c->a * 10 + c->b : c->code);
        return v;
    }

private:
    std::array<int32_t, 6> saved_{};
    pt_t start_{};
};

TEST_F(DgnSiteTest, SameLayoutAllMonthNewNextMonthFixedInside)
{
    ASSERT_EQ(dgn_enter_layer(*s, 1, pt_none), dge_entered);
    const std::string first = layout();
    const int32_t lyrs = s->dgn_mon.lyrs;
    dgn_leave();
    // Later in the month, even after the month's copy was dropped, the same draws come again.
    game_day = 59;
    s->dgn_mon = dgn_cfg_t{};
    ASSERT_EQ(dgn_enter_layer(*s, 1, pt_none), dge_entered);
    EXPECT_EQ(layout(), first);
    EXPECT_EQ(s->dgn_mon.lyrs, lyrs);
    // Inside when the month turns: the fixed seed keeps the layer.
    fix_loc_seed = int32_t(dgn_seed(*s));
    fix_loc_id = s->id;
    game_day = 61;
    dgn_reset_site(*s);
    ASSERT_EQ(dgn_enter_layer(*s, 1, pt_none), dge_entered);
    EXPECT_EQ(layout(), first);
    // Once out, the new month lays it out anew.
    fix_loc_id = 0;
    dgn_reset_site(*s);
    ASSERT_EQ(dgn_enter_layer(*s, 1, pt_none), dge_entered);
    EXPECT_NE(layout(), first);
}

TEST_F(DgnSiteTest, DrawnLayerCountsAndSizesByDistance)
{
    int32_t far_max = 0;
    for (int32_t i = 0; i < 60; ++i) {
        wsite_t* near = site_create({10, 10 + i % 20}, 5, 0, Str());
        wsite_t* far = site_create({40, 40 + i}, 6, 0, Str());
        for (wsite_t* t : {near, far}) {
            const int32_t n = dgn_layer_count(*t);
            EXPECT_GE(n, 1);
            EXPECT_LE(n, 4);
            dgn_ensure_params(*t);
            EXPECT_EQ(t->dgn_mon.lyrs, n) << "the count and the parameters share the seed";
        }
        EXPECT_LE(std::max(near->dgn_mon.w, near->dgn_mon.h), 48) << "within 32 cells: sides 8-12";
        EXPECT_GE(std::min(near->dgn_mon.w, near->dgn_mon.h), 32);
        far_max = std::max({far_max, far->dgn_mon.w, far->dgn_mon.h});
    }
    EXPECT_GT(far_max, 48) << "further out: sides up to 16";
    // Values already there are kept; only what is missing is drawn.
    s->dgn_mon = dgn_cfg_t{-5, 0, 40};
    dgn_ensure_params(*s);
    EXPECT_GE(s->dgn_mon.lyrs, 1);
    EXPECT_NE(s->dgn_mon.h, 0);
}

TEST_F(DgnSiteTest, SeedsWrapInUnsigned32Bits)
{
    adv_cfg.wld_seed = 2147483647;
    game_day = 61;
    s = site_create({1, 1}, 5, 0, Str());
    ASSERT_EQ(s->id, 2);
    // 100000000 + 2 x 10000 + 2147483647 + 60
    EXPECT_EQ(dgn_seed(*s), 2247503707u);
    site_set_current(s);
    loc_lyr = 2;
    const dgn_room_t r{dgn_room, {5, 7, 8, 8}, {}, 0};
    // + 7 x 64 + 0x7FFFFF x 512 + 2 + 5, modulo 2^32.
    EXPECT_EQ(dgn_room_seed(r, -1), 2247503650u);
    EXPECT_EQ(dgn_room_seed(r, 50), 2247503707u + 448u + 25600u + 7u);
    fix_loc_id = 2;
    fix_loc_seed = -7;
    EXPECT_EQ(dgn_seed(*s), 4294967289u);
}

TEST_F(DgnSiteTest, EnteringPostsLayerCommandsOnceAndClamps)
{
    s->dgn_cfg = {3, 48, 48, {}, 0, StrA()};
    ASSERT_EQ(dgn_enter_layer(*s, 1, pt_none), dge_entered);
    EXPECT_EQ(cmds(), (std::vector<int32_t>{gcmd_dgn_lyr * 100 + 13}));
    EXPECT_TRUE(dgn_cur_map().room_at(loc_pt)->kind & dgn_entry);
    ASSERT_TRUE(dgn_use_stairs(s->dgn_downs[1][0]));
    EXPECT_EQ(cmds(), (std::vector<int32_t>{gcmd_dgn_lyr * 100 + 23}));
    ASSERT_TRUE(dgn_use_stairs(s->dgn_downs[2][0]));
    EXPECT_EQ(loc_lyr, 3);
    EXPECT_EQ(cmds(), (std::vector<int32_t>{gcmd_dgn_lyr * 100 + 33, gcmd_dgn_bottom}));
    const dgn_room_t* at = dgn_cur_map().room_at(loc_pt);
    ASSERT_NE(at, nullptr);
    EXPECT_TRUE(at->kind & dgn_up);
    EXPECT_TRUE(at->state & dgs_explored);
    // Up and down again to the last layer, its arrival room explored: neither is posted.
    const pt_t arrival = loc_pt;
    ASSERT_TRUE(dgn_use_stairs(loc_pt));
    EXPECT_EQ(loc_lyr, 2);
    cmds();
    ASSERT_TRUE(dgn_use_stairs(s->dgn_downs[2][0]));
    EXPECT_EQ(loc_pt, arrival);
    EXPECT_TRUE(cmds().empty());
    // Layer numbers beyond the last or below the first are clamped.
    EXPECT_TRUE(dgn_go_layer(9, pt_none, true, pt_none));
    EXPECT_EQ(loc_lyr, 3);
    EXPECT_TRUE(dgn_go_layer(-2, pt_none, true, pt_none));
    EXPECT_EQ(loc_lyr, 1);
    cmds();
    // Leaving stores the layer and clears the position; re-entering the saved layer and cell.
    dgn_leave();
    EXPECT_EQ(loc_lyr, 0);
    EXPECT_EQ(loc_pt, pt_none);
    ASSERT_EQ(dgn_enter_layer(*s, 3, arrival), dge_entered);
    EXPECT_EQ(loc_lyr, 3);
    EXPECT_EQ(loc_pt, arrival);
    EXPECT_TRUE(cmds().empty());
    // One layer only: the last layer is the first and no bottom command comes.
    dgn_leave();
    wsite_t* one = site_create({3, 3}, 5, 0, Str());
    one->dgn_cfg = {1, 40, 40, {}, 0, StrA()};
    ASSERT_EQ(dgn_enter_layer(*one, 1, pt_none), dge_entered);
    EXPECT_EQ(cmds(), (std::vector<int32_t>{gcmd_dgn_lyr * 100 + 11}));
}

TEST_F(DgnSiteTest, LayerThatCannotBeLaidOut)
{
    // Sides too small for a room: layer 1 fails, then once more on the fresh start.
    s->dgn_cfg = {2, 4, 4, {}, 0, StrA()};
    EXPECT_EQ(dgn_enter_layer(*s, 2, pt_none), dge_refused);
    EXPECT_EQ(loc_lyr, 0);
    EXPECT_EQ(loc_pt, pt_none);
    // A target cell off every room fails the layer; the fresh start on layer 1 works.
    s->dgn_cfg = {2, 48, 48, {}, 0, StrA()};
    s->dgn_mon = dgn_cfg_t{};
    EXPECT_EQ(dgn_enter_layer(*s, 2, {-50, -50}), dge_fresh);
    EXPECT_EQ(loc_lyr, 1);
    EXPECT_TRUE(dgn_cur_map().room_at(loc_pt)->kind & dgn_entry);
}

TEST_F(DgnSiteTest, StairsDownAndUp)
{
    s->dgn_cfg = {2, 48, 48, {}, 0, StrA()};
    ASSERT_EQ(dgn_enter_layer(*s, 1, pt_none), dge_entered);
    EXPECT_TRUE(dgn_use_stairs(loc_pt)) << "the entry is a way out";
    EXPECT_EQ(loc_lyr, 1);
    const std::vector<pt_t> downs = s->dgn_downs[1];
    ASSERT_FALSE(downs.empty());
    EXPECT_FALSE(dgn_use_stairs(pt_none));
    ASSERT_TRUE(dgn_use_stairs(downs[0]));
    EXPECT_EQ(loc_lyr, 2);
    const dgn_room_t* up = dgn_cur_map().room_at(loc_pt);
    ASSERT_NE(up, nullptr);
    EXPECT_TRUE(up->kind & dgn_up);
    EXPECT_FALSE(s->dgn_exps[1].empty()) << "the layer left was stored";
    ASSERT_TRUE(dgn_use_stairs(loc_pt));
    EXPECT_EQ(loc_lyr, 1);
    EXPECT_TRUE(dgn_cur_map().room_at(loc_pt)->kind & dgn_down);
}

TEST_F(DgnSiteTest, FilesWrittenAndReadBackByteForByte)
{
    s->dgn_cfg = {2, 40, 44, {12, 7}, 1, StrA("banker_boss")};
    ASSERT_EQ(dgn_enter_layer(*s, 1, pt_none), dge_entered);
    dgn_leave();
    site_set_current(nullptr);
    const Str folder = prog.file("slot/");
    dgn_save_all(folder);
    const std::string cfg_name = "slot/locs/1_" + std::to_string(s->id) + "_c.txt";
    const std::string lay_name = "slot/locs/1_" + std::to_string(s->id) + ".txt";
    EXPECT_EQ(prog.read(cfg_name), "lyrs=2\r\nsz=40x44\r\nmobs=12,7\r\nmob_flags=1\r\nboss=banker_boss\r\n");
    const std::string lay = prog.read(lay_name);
    ASSERT_EQ(lay.rfind("dgn_downs=_|", 0), 0u) << lay;
    EXPECT_NE(lay.find("\r\n[dgn_exps]\r\n0=\r\n1="), std::string::npos) << lay;
    EXPECT_EQ(s->dgn_changed, 0) << "cleared for a site the party is not in";

    // A new session reads both files on entry and writes the same bytes.
    const dgn_stairs_t downs = s->dgn_downs;
    const std::vector<Str> exps = s->dgn_exps;
    s->dgn_cfg = dgn_cfg_t{};
    s->dgn_mon = dgn_cfg_t{};
    s->dgn_downs.clear();
    s->dgn_exps.clear();
    ASSERT_EQ(dgn_enter_layer(*s, 1, pt_none), dge_entered);
    EXPECT_EQ(s->dgn_downs, downs);
    EXPECT_EQ(s->dgn_exps[1], exps[1]);
    EXPECT_EQ(s->dgn_cfg.mobs, (std::vector<int32_t>{12, 7}));
    dgn_leave();
    dgn_save_all(folder);
    EXPECT_EQ(prog.read(lay_name), lay);
    EXPECT_EQ(s->dgn_changed, 1) << "kept for the site the party is in";

    // The monthly reset drops the layout file at the next save; an empty configuration drops its file.
    site_set_current(nullptr);
    dgn_reset_site(*s);
    s->dgn_cfg = dgn_cfg_t{};
    dgn_save_all(folder);
    EXPECT_EQ(prog.read(lay_name), "");
    EXPECT_EQ(prog.read(cfg_name), "");
    EXPECT_EQ(s->flags & sf_dgn_reset, 0u);
    // With the reset flag the file is not read on entry.
    prog.write(lay_name, lay);
    s->flags |= sf_dgn_reset;
    ASSERT_EQ(dgn_enter_layer(*s, 1, pt_none), dge_entered);
    EXPECT_NE(s->dgn_downs, downs);
}

TEST_F(DgnSiteTest, OldFolderReadOnceAndDeletedByTheNextSave)
{
    prog.write("slot/dgns/dgn_1_" + std::to_string(s->id) + ".txt", "dgn v1 2\nstairs_0=_\nstairs_1=3,4\n");
    prog.write("slot/dgns/lyr_1_" + std::to_string(s->id) + "_1.txt", "lyr v1 x\n5;0\n");
    dgn_read_old(prog.file("slot/"), *s);
    EXPECT_EQ(s->dgn_downs, (dgn_stairs_t{{}, {{3, 4}}}));
    EXPECT_EQ(s->dgn_exps, (std::vector<Str>{Str(), Str(u"5;0")}));
    EXPECT_EQ(s->dgn_changed, 1);
    save_ver = 36;
    dgn_save_all(prog.file("slot/"));
    EXPECT_FALSE(std::filesystem::exists(prog.path() / "slot/dgns"));
    EXPECT_EQ(prog.read("slot/locs/1_" + std::to_string(s->id) + ".txt"),
              "dgn_downs=_|3,4\r\n[dgn_exps]\r\n0=\r\n1=5;0\r\n");
}

}  // namespace
