// The adventure slot files on a temporary program folder: each file written, read and written
// again alike in both worlds; the keys that only some games write; every older layout by save
// version; the configuration file (the real configuration and the spawn point) with its skip; the
// description; the state a new adventure starts from.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/str_test_util.h"
#include "app/screen.h"
#include "base/kv_doc.h"
#include "base/utf.h"
#include "battle/loop/btl_state.h"
#include "items/arena/arn_state.h"
#include "items/bank.h"
#include "menus/adv_files.h"
#include "menus/arn_save.h"
#include "menus/roster_files.h"
#include "menus/save_tree.h"
#include "rules/hr.h"
#include "save_state_guard.h"
#include "story/guild.h"
#include "support/hook_census_gen.h"
#include "support/temp_program_dir.h"
#include "units/save/u_adv_cfg.h"
#include "units/save/u_battle_difficulty.h"
#include "units/save/u_game_vars.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"
#include "world/pty_travel.h"
#include "world/adv_state.h"
#include "world/wld_clock.h"
#include "world/wld_opts.h"

namespace {

namespace fs = std::filesystem;


// Adventure values guard: every value these files touch, and their hooks, put back afterwards.
class adv_values_guard_t {
public:
    // The values go back by position, so the index on each line here must match the place of that
    // global in the initializer of ints_. A new value has to be added in both places, or it leaks
    // into the next test.
    ~adv_values_guard_t()
    {
        wld_seed = ints_[0], retrap_seed_mod = ints_[1], fix_loc_id = ints_[2], fix_loc_lv = ints_[3];
        fix_loc_seed = ints_[4], last_upd_my_lv = ints_[5], last_upd_my_sz = ints_[6];
        delay_bus_evts_day = ints_[7], delay_high_rsk_day = ints_[8], ae_days = ints_[9], ae_chkd = ints_[10];
        // The index steps from 15 to 17 because loc_fld is 64 bits wide and is kept in fld_
        // instead of the int32_t array.
        ae_seed = ints_[11], ae_i = ints_[12], wld_id = ints_[13], loc_id = ints_[14], loc_lyr = ints_[15];
        loc_fld = fld_, loc_flip = ints_[17], town_tab = ints_[18], game_day = ints_[19];
        game_secs = ints_[20], travel_speed = ints_[21], u_pc_id_ctr = ints_[22], wld_ts = ints_[23];
        month_pty_lv = month_[0], month_pty_size = month_[1], month_pty_rep = month_[2];
        wld_vp_saved = vp_;
        loc_pt = loc_pt_;
        scr_size = scr_;
        plyr_wld_pty() = wp_;
        bank().warehouse = warehouse_;
        guild_st() = guild_;
        guild_db() = db_;
        // The hooks set in SetUp capture the fixture by pointer, so they must not outlive it; the
        // earlier ones return here.
        adv_state_hooks() = state_hooks_;
        // The difficulty records may have been made without texts here: dropped, made again on use.
        adv_cfg_reset();
        // Assigned after adv_cfg_reset(), so whatever the reset leaves in the configuration is
        // overwritten by the saved values.
        adv_cfg = cfg_;
        pc_lv_max = cfg_ints_[0], wld_sz_tp = cfg_ints_[1], qst_mob_rate = cfg_ints_[2];
        max_enc_minions = cfg_ints_[3], spawn_wld_id = cfg_ints_[4];
        start_cell = start_cell_;
    }

private:
    // Filled when the guard is constructed, which is before SetUp runs, so these are the values
    // from before the test. Entry 16 is a filler 0 that holds the place of loc_fld, and the
    // destructor skips it.
    int32_t ints_[24] = {wld_seed,    retrap_seed_mod, fix_loc_id, fix_loc_lv, fix_loc_seed, last_upd_my_lv,
                         last_upd_my_sz, delay_bus_evts_day, delay_high_rsk_day, ae_days, ae_chkd, ae_seed,
                         ae_i,        wld_id,          loc_id,     loc_lyr,    0,            loc_flip,
                         town_tab,    game_day,        game_secs,  travel_speed, u_pc_id_ctr,  wld_ts};
    int32_t month_[3] = {month_pty_lv, month_pty_size, month_pty_rep};
    int64_t fld_ = loc_fld;
    pt_t vp_ = wld_vp_saved, loc_pt_ = loc_pt;
    sz_t scr_ = scr_size;
    wld_pty_t wp_ = plyr_wld_pty();
    std::vector<itm2_t> warehouse_ = bank().warehouse;
    guild_state_t guild_ = guild_st();
    guild_db_t db_ = guild_db();
    adv_state_hooks_t state_hooks_ = adv_state_hooks();
    adv_cfg_t cfg_ = adv_cfg;
    // The same positional pairing as ints_: the destructor reads these five back by index.
    int32_t cfg_ints_[5] = {pc_lv_max, wld_sz_tp, qst_mob_rate, max_enc_minions, spawn_wld_id};
    pt_t start_cell_ = start_cell;
};

// An item of a few fields.
itm2_t item(int32_t id, int32_t n, int32_t enh)
{
    // Only id, count and enhancement are given; a test that needs a price sets it on the result.
    itm2_t it(id, n);
    it.enh = enh;
    return it;
}

class AdvFilesTest : public TempProgramDirTest {
protected:
    // Members are destroyed in reverse order, so values_guard puts its values back before
    // save_guard does.
    save_state_guard_t save_guard;
    adv_values_guard_t values_guard;
    plyr_pty_t party;
    wld_pty_t wpty;
    Str slot;
    std::vector<int32_t> npcs, bk_npcs;  // a follower store behind the hooks

    void SetUp() override
    {
        fs::create_directories(prog.path() / "slot");
        slot = prog.file("slot/");
        // Each test starts in the current layout and the generated world; a test of an older
        // version or of the fixed world switches these itself.
        save_ver = save_ver_current;
        world_kind = wk_generated;
        guild_db() = guild_db_t{};
        // Three guild levels cover the alv of 0 to 2 that seed_values draws.
        guild_db().alv_size = 3;
        // Leaves the player outside the guild, the state in which main.txt carries no guild keys.
        guild_reset();
        bank().warehouse.clear();
        adv_state_hooks_t& h = adv_state_hooks();
        // The two getters feed the writer and the two setters take what the reader found, so npcs
        // and bk_npcs stand in for the followers of the running game.
        h.npcs = [this] { return npcs; };
        h.bk_npcs = [this] { return bk_npcs; };
        h.npcs_relink = [this](const std::vector<int32_t>& v) { npcs = v; };
        h.bk_npcs_set = [this](const std::vector<int32_t>& v) { bk_npcs = v; };
    }

    // The text of a slot file with the line ends folded ("" when missing).
    std::string text(const char* name) const
    {
        // A missing file and an empty one look the same here, so a test that cares whether the
        // file exists has to ask the file system.
        std::string s = prog.read(std::string("slot/") + name);
        s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
        return s;
    }
    void put(const char* name, const std::string& bytes) const { prog.write(std::string("slot/") + name, bytes); }

    // Seeded values of every field the files carry.
    void seed_values(uint32_t seed)
    {
        // The same seed gives the same values within one build. The standard leaves the
        // distribution's method to the library, so the tests compare states with each other and do
        // not expect particular drawn numbers.
        std::mt19937 r(seed);
        auto n = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(r); };
        wld_seed = n(INT32_MIN, INT32_MAX);
        game_day = n(1, 5000), game_secs = n(0, 86399), travel_speed = n(1, 8);
        wld_vp_saved = {n(-4000, 4000), n(-4000, 4000)};
        retrap_seed_mod = n(0, 99);
        fix_loc_id = n(0, 900), fix_loc_lv = n(0, 30), fix_loc_seed = n(INT32_MIN, INT32_MAX);
        last_upd_my_lv = n(1, 30), last_upd_my_sz = n(1, 6);
        delay_bus_evts_day = n(0, 400), delay_high_rsk_day = n(0, 400);
        month_pty_lv = n(1, 30), month_pty_size = n(1, 6), month_pty_rep = n(-100, 100);
        // The empty item between two real ones checks that a gap in the warehouse keeps its place:
        // the list must come back with three entries, not two.
        bank().warehouse = {item(n(1, 900), n(1, 50), n(0, 5)), itm2_t{}, item(n(1, 900), 1, 0)};
        guild_st().alv = n(0, 2), guild_st().axp = n(0, 9999);
        guild_st().feas = {1, n(0, 3), 1, 22, 1, 1};
        guild_st().fea_ret = n(0, 99), guild_st().er_ok = n(0, 3), guild_st().er_dgns = n(0, 9);
        guild_st().er_jobs = n(0, 9), guild_st().er_wqts = n(0, 9);
        ae_days = n(-10, 30), ae_chkd = n(0, 9), ae_seed = n(INT32_MIN, INT32_MAX), ae_i = n(0, 20);
        // loc_lyr starts at -1 and the point below can hold -1 as well, so negative numbers pass
        // through the place keys too.
        wld_id = n(0, 3), loc_id = n(0, 500), loc_lyr = n(-1, 6);
        // Field ids pass 32 bits from world 22 on.
        loc_fld = int64_t(n(0, 30)) * 100000000 + n(0, 300) * 10000 + n(0, 300);
        loc_pt = {n(-1, 60), n(-1, 60)}, loc_flip = n(0, 1), town_tab = n(0, 4);
        wpty.flags = n(0, 0xFFFF), wpty.pt = {n(0, 300), n(0, 300)}, wpty.px = {n(0, 9000), n(0, 9000)};
        // party.rest_secs is left out because my_pty_adv.txt does not carry it; the reader sets it
        // to 0.
        party.sup = n(0, 99), party.mat = n(0, 99), party.rep = n(-100, 100), party.today_rests = n(0, 3);
        party.jobs = {n(1, 99), n(1, 99)};
        party.goods = {item(n(1, 900), n(1, 99), 0)};
        party.dead_pcs = {n(1001, 1100)};
        // Empty on purpose: scramble() puts a 5 here, so an empty list in the file must clear what
        // was there.
        party.rsv_pcs = {};
        npcs = {n(1, 50), n(51, 99)};
        bk_npcs = {n(100, 150)};
        // In order: game_diff, pc_lv_up_spd, mat_on, wld_seed, wild_mob_density, wild_pc_cust_pct,
        // wild_pc_keep_xp. The rest of the configuration lives in separate globals, set on the
        // next lines.
        adv_cfg = {n(1, 4), n(1, 7), n(0, 1), n(INT32_MIN, INT32_MAX), n(0, 200), n(0, 100), n(0, 1)};
        pc_lv_max = n(10, 2000), wld_sz_tp = n(3, 7), qst_mob_rate = n(1, 6), max_enc_minions = n(0, 32);
        spawn_wld_id = n(0, 4), start_cell = {n(0, 300), n(0, 300)};
    }
    // The configuration and its globals, for comparing whole states.
    struct cfg_all_t {
        // adv_cfg_t holds only part of what adv_cfg.txt carries; the level cap, world size, quest
        // rate, minion limit and spawn point are globals, so a whole comparison needs both.
        adv_cfg_t c;
        int32_t lv_max, sz, qst, minions, spawn;
        pt_t cell;
        bool operator==(const cfg_all_t&) const = default;
    };
    // The values are matched to the fields of cfg_all_t by position, so the order here must follow
    // the order there.
    static cfg_all_t cfg_all() { return {adv_cfg, pc_lv_max, wld_sz_tp, qst_mob_rate, max_enc_minions, spawn_wld_id, start_cell}; }
    // Other values over the seeded ones, so a read that skipped a key shows.
    void scramble()
    {
        // 999 is none of the seeds the round trip uses, so the overwriting values come from a
        // different sequence.
        seed_values(999);
        party.rsv_pcs = {5};
        // Runs after the seeding, so the guild stands at no membership and the generated world's
        // file has to bring the level, points and features back.
        guild_reset();
    }
};

TEST_F(AdvFilesTest, EachFileReadsBackToTheSameTextInBothWorlds)
{
    // 0 is the fixed world and 1 the generated one. Each has its own set of keys, so the round
    // trip runs in both.
    for (int world : {0, 1}) {
        for (uint32_t seed : {1u, 58u, 4242u}) {
            SCOPED_TRACE("world " + std::to_string(world) + ", seed " + std::to_string(seed));
            world_kind = world_kind_t(world);
            seed_values(seed);
            const cfg_all_t cfg = cfg_all();
            ASSERT_TRUE(write_main_txt(slot));
            ASSERT_TRUE(write_my_pty_adv(slot, party, wpty));
            // Above version 37 write_adv_cfg_txt leaves an existing file as it is. Without this
            // removal the second seed would be compared with the file of the first.
            fs::remove(prog.path() / "slot" / "adv_cfg.txt");
            ASSERT_TRUE(write_adv_cfg_txt(slot, adv_cfg));
            // The first texts are the reference: after scrambling and reading, a second write must
            // give the same bytes apart from line ends. A key that is written but not read back
            // shows up as a difference.
            const std::string main1 = text("main.txt"), adv1 = text("my_pty_adv.txt"), cfg1 = text("adv_cfg.txt");
            scramble();
            // scramble() drew another size and this world's file cannot restore it, so the seeded
            // size is put back by hand for the comparison of the whole configuration.
            if (world == 0)
                wld_sz_tp = cfg.sz;  // the fixed world neither writes nor reads the size
            ASSERT_TRUE(read_main_txt(slot));
            ASSERT_TRUE(read_my_pty_adv(slot, party, wpty));
            ASSERT_TRUE(read_adv_cfg_txt(slot, adv_cfg));
            EXPECT_EQ(cfg_all(), cfg) << "the configuration and the spawn point read back";
            // Removed again for the same reason: the writer would otherwise skip the file, and the
            // comparison with cfg1 would pass without anything having been written.
            fs::remove(prog.path() / "slot" / "adv_cfg.txt");
            ASSERT_TRUE(write_main_txt(slot));
            ASSERT_TRUE(write_my_pty_adv(slot, party, wpty));
            ASSERT_TRUE(write_adv_cfg_txt(slot, adv_cfg));
            EXPECT_EQ(text("main.txt"), main1);
            EXPECT_EQ(text("my_pty_adv.txt"), adv1);
            EXPECT_EQ(text("adv_cfg.txt"), cfg1);
            EXPECT_EQ(party.rsv_pcs, std::vector<int32_t>{}) << "an empty list read as empty";
        }
    }
}

TEST_F(AdvFilesTest, MainTxtKeysInWriterOrderWithTheConditionalOnes)
{
    wld_seed = 123, game_day = 4, game_secs = 3600, travel_speed = 1, wld_vp_saved = {-5, 7};
    retrap_seed_mod = 3, fix_loc_id = 8, fix_loc_lv = 2, fix_loc_seed = 99;
    last_upd_my_lv = 5, last_upd_my_sz = 4, delay_bus_evts_day = 10, delay_high_rsk_day = 20;
    month_pty_lv = 3, month_pty_size = 5, month_pty_rep = 40;
    ae_days = -10, ae_chkd = 1, ae_seed = 2, ae_i = 3;
    const std::string head =
        "wld_seed=123\nday=4\nsec=3600\nspd=1\nvp=-5,7\nretrap_seed_mod=3\nfix_loc_id=8\nfix_loc_lv=2\n"
        "fix_loc_seed=99\nlast_upd_my_lv=5\nlast_upd_my_sz=4\ndelay_bus_evts_day=10\ndelay_high_rsk_day=20\n"
        "month_lv=3\nmonth_sz=5\nmonth_rep=40\n";
    // Kept apart from the head because the warehouse and guild keys are written between the two
    // parts.
    const std::string events = "ae_days=-10\nae_chkd=1\nae_seed=2\nae_i=3\n";
    bank().warehouse = {itm2_t{}, itm2_t{}};  // padded but holding nothing
    ASSERT_TRUE(write_main_txt(slot));
    EXPECT_EQ(text("main.txt"), head + events) << "no member, no goods in the warehouse";

    // One held item is enough for the whole list to be written, and the empty entry beside it then
    // appears as 0,0 so that positions are kept.
    bank().warehouse = {item(5, 2, 0), itm2_t{}};
    bank().warehouse[0].price = 40;
    // Level 0 already counts as membership and brings all the guild keys; the state without a
    // guild is -1.
    guild_st().alv = 0;
    guild_st().axp = 40;
    ASSERT_TRUE(write_main_txt(slot));
    // The compact item is id, count, price, so item 5, two pieces at 40, reads 5,2,40. An empty
    // list such as feas is written as an underscore.
    EXPECT_EQ(text("main.txt"), head + "warehouse=5,2,40;0,0\n" +
                                    "alv=0\naxp=40\nfeas=_\nfea_ret=0\ner_ok=0\ner_dgns=0\ner_jobs=0\ner_wqts=0\n" + events);
    // Only the world changes; the guild level is still 0 and the event values still stand, so
    // their keys are left out because of the world and not because of the values.
    world_kind = wk_fixed;
    ASSERT_TRUE(write_main_txt(slot));
    EXPECT_EQ(text("main.txt"), head + "warehouse=5,2,40;0,0\n")
        << "the fixed world has no guild and no adventure events";

    // A slot from before the month's party was kept: 0, and the load takes it from the party.
    put("main.txt", "wld_seed=123\nday=4\nsec=3600\nspd=1\nmonth_lv=3\nmonth_sz=5\n");
    // The file gives month_lv=3 but has no month_rep, and the read turns the level back to 0 as
    // the mark that the month's values are missing.
    ASSERT_TRUE(read_main_txt(slot));
    EXPECT_EQ(month_pty_lv, 0) << "without its reputation the month's party is not whole";
}

TEST_F(AdvFilesTest, MyPtyAdvKeysOfEachWorld)
{
    wld_id = 1, loc_id = 0, loc_lyr = 0, loc_fld = 0, loc_pt = {-1, -1}, loc_flip = 0, town_tab = 2;
    wpty.flags = 6, wpty.pt = {30, 40}, wpty.px = {500, 600};
    party.sup = 5, party.mat = 20, party.rep = 3, party.today_rests = 1;
    party.dead_pcs = {1002};
    npcs = {4};
    // The keys both worlds share. jobs is written as an underscore when empty, while an empty
    // goods list leaves its key out altogether, as the first expectation shows.
    const std::string place = "loc_id=0\nloc_lyr=0\nloc_fld=0\nloc_pt=-1,-1\nloc_flip=0\ntown_tab=2\n"
                              "sup=5\nmat=20\nrep=3\ntoday_rests=1\njobs=_\n";
    ASSERT_TRUE(write_my_pty_adv(slot, party, wpty));
    // The generated world stores the party's place as a cell in wld_pt and writes both follower
    // lists, even the empty one.
    EXPECT_EQ(text("my_pty_adv.txt"),
              "wld_id=1\nflags=6\nwld_pt=30,40\n" + place + "dead_pcs=1002\nrsv_pcs=_\nnpcs=4\nbk_npcs=_\n");
    // The fixed world stores the pixel position in wld_px instead of the cell and writes no
    // follower keys, though npcs still holds 4.
    world_kind = wk_fixed;
    party.goods = {item(7, 3, 0)};
    ASSERT_TRUE(write_my_pty_adv(slot, party, wpty));
    EXPECT_EQ(text("my_pty_adv.txt"), "wld_id=1\nflags=6\nwld_px=500,600\n" + place +
                                          "goods=7,3\ndead_pcs=1002\nrsv_pcs=_\n");
}

// The warehouse and the goods lists: the compact form keeps the purchase price across a save;
// a slot from before it holds the 15-value item text (or an older length), which still reads.
TEST_F(AdvFilesTest, GoodsListsReadBothFormsAndKeepThePrice)
{
    // The fields in the order of the comparison below: id, count, price, enhancement.
    struct want_t {
        int32_t id, cnt, price, enh;
    };
    struct row_t {
        const char* why;
        std::string text;
        std::vector<want_t> items;
    };
    // The number of values decides the form. With two or three the third is the price, so 7,1,250
    // costs 250; with ten or fifteen the third is the enhancement, so 7,3,1 and twelve zeros gives
    // enhancement 1 and price 0. One value or five match neither form and give no entry, while an
    // empty entry does keep its place.
    const row_t rows[] = {
        {"the old 15-value form, an empty entry", "7,3,1,0,0,0,0,0,0,0,0,0,0,0,0;_", {{7, 3, 0, 1}, {0, 0, 0, 0}}},
        {"the old 10-value form", "8,2,0,0,0,0,0,0,0,0", {{8, 2, 0, 0}}},
        {"compact with and without a price", "12,3;7,1,250", {{12, 3, 0, 0}, {7, 1, 250, 0}}},
        {"compact empty entry", "12,3;0,0", {{12, 3, 0, 0}, {0, 0, 0, 0}}},
        {"both forms in one list", "12,3,90;7,3,0,0,0,0,0,0,0,0,0,0,0,0,0", {{12, 3, 90, 0}, {7, 3, 0, 0}}},
        {"a piece of neither form is left out, the rest read", "12,3;5;1,2,3,4,5;7,1,250",
         {{12, 3, 0, 0}, {7, 1, 250, 0}}},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.why);
        // The same list goes into both files, so the warehouse and the party's goods are held to
        // one set of expectations.
        put("main.txt", "day=1\nwarehouse=" + r.text + "\n");
        put("my_pty_adv.txt", "wld_id=1\ngoods=" + r.text + "\n");
        // An item from before the read: if a reader appended to the list instead of replacing it,
        // the size check below would fail.
        bank().warehouse = {item(99, 9, 0)};
        party.goods = {item(99, 9, 0)};
        ASSERT_TRUE(read_main_txt(slot));
        ASSERT_TRUE(read_my_pty_adv(slot, party, wpty));
        for (const std::vector<itm2_t>* got : {&bank().warehouse, &party.goods}) {
            // Stops the test on a size mismatch, since the loop indexes r.items by the position in
            // the list that was read.
            ASSERT_EQ(got->size(), r.items.size());
            for (size_t i = 0; i < got->size(); ++i) {
                const itm2_t& it = (*got)[i];
                // Compared as one vector, so a failure prints all four fields of the entry
                // together.
                EXPECT_EQ((std::vector<int32_t>{it.id, it.cnt, it.price, it.enh}),
                          (std::vector<int32_t>{r.items[i].id, r.items[i].cnt, r.items[i].price, r.items[i].enh}))
                    << "entry " << i;
            }
        }
    }
    // Bought at 250 apiece: the price is written and reads back.
    itm2_t bought = item(181, 4, 0);
    bought.price = 250;
    bank().warehouse = {bought};
    party.goods = {bought};
    ASSERT_TRUE(write_main_txt(slot));
    ASSERT_TRUE(write_my_pty_adv(slot, party, wpty));
    // Emptied between writing and reading, so the price checked below can only come from the
    // files.
    bank().warehouse.clear();
    party.goods.clear();
    ASSERT_TRUE(read_main_txt(slot));
    ASSERT_TRUE(read_my_pty_adv(slot, party, wpty));
    ASSERT_EQ(bank().warehouse.size(), 1u);
    ASSERT_EQ(party.goods.size(), 1u);
    EXPECT_EQ(bank().warehouse[0].price, 250);
    EXPECT_EQ(bank().warehouse[0].count(), 4);
    EXPECT_EQ(party.goods[0].price, 250);
    EXPECT_EQ(party.goods[0].id, 181);
}

TEST_F(AdvFilesTest, GeneratedWorldReadReLinksTheFollowersAndZeroesTheRest)
{
    // The follower lists reach npcs and bk_npcs through the npcs_relink and bk_npcs_set hooks from
    // SetUp.
    put("my_pty_adv.txt", "wld_id=2\nnpcs=7,8\nbk_npcs=9\n");
    // No key carries the rest time, so the read has to clear the value left from the game before.
    party.rest_secs = 900;
    ASSERT_TRUE(read_my_pty_adv(slot, party, wpty));
    EXPECT_EQ(npcs, (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(bk_npcs, (std::vector<int32_t>{9}));
    EXPECT_EQ(party.rest_secs, 0);
    // The file still holds npcs=7,8; the fixed world must pass over those keys without calling the
    // hook.
    world_kind = wk_fixed;
    npcs.clear();
    ASSERT_TRUE(read_my_pty_adv(slot, party, wpty));
    EXPECT_TRUE(npcs.empty()) << "the fixed world has no followers";
}

// Older "main.txt" layouts by save version, with what they yield.
TEST_F(AdvFilesTest, OlderMainLayoutsByVersion)
{
    // The line layout of versions up to 8, with several values on one line. It has a note and a
    // blank line mixed in, which the reader must get past, and a closing line without a value.
    const std::string lines = "wld_seed=77\n// a note\nday=12 sec=3600\n\nspd=2 vp=10,20\nend\n";
    // The layout from version 9 on, with one key to a line and the same values, so all accepted
    // rows share one set of expectations.
    const std::string kv = "wld_seed=77\nday=12\nsec=3600\nspd=2\nvp=10,20\n";
    struct row_t {
        int32_t ver;
        std::string file;
        bool ok;
    };
    // Versions 1 to 3 need the header adventure v1 above the lines, 5 and 8 take the lines bare,
    // and 9 and later read keys. The rows sit on both sides of these steps and of version 37.
    const row_t rows[] = {
        {1, "adventure v1\n" + lines, true},
        {3, "adventure v1\n" + lines, true},
        {3, "adventure v2\n" + lines, false},  // a header of another layout version
        {3, lines, false},                     // no header
        {5, lines, true},
        {8, lines, true},
        {6, "wld_seed=77\nday=12 sec=3600\nspd=2 vp=10,20\n", false},  // three lines are too few
        {9, kv, true},
        {37, kv, true},
        {38, kv, true},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE("version " + std::to_string(r.ver) + ": " + r.file);
        save_ver = r.ver;
        put("main.txt", r.file);
        // Values that differ from those in the file, so a refused read can be told from one that
        // stored something.
        wld_seed = 1, game_day = 1, game_secs = 0, travel_speed = 0, wld_vp_saved = {0, 0};
        EXPECT_EQ(read_main_txt(slot), r.ok);
        int32_t day = -1;
        // read_main_day fetches the day alone, without loading the slot. It must accept and refuse
        // the same files as the full read and leave its output at -1 when it refuses.
        EXPECT_EQ(read_main_day(slot, day), r.ok);
        if (r.ok) {
            EXPECT_EQ(wld_seed, 77);
            EXPECT_EQ(game_day, 12);
            EXPECT_EQ(day, 12);
            EXPECT_EQ(game_secs, 3600);
            EXPECT_EQ(travel_speed, 2);
            EXPECT_EQ(wld_vp_saved, (pt_t{10, 20}));
        } else {
            EXPECT_EQ(wld_seed, 1) << "a refused file reads nothing";
            EXPECT_EQ(game_day, 1);
            EXPECT_EQ(day, -1);
        }
    }
    fs::remove(prog.path() / "slot" / "main.txt");
    // In the current layout a missing main.txt is a failed read, not a set of defaults.
    save_ver = 49;
    EXPECT_FALSE(read_main_txt(slot));
}

TEST_F(AdvFilesTest, BadClockValuesAreHeld)
{
    // Each value lies outside its range and is moved to the nearest end: day -4 to 1, second 90000
    // to 86399, the last of a day, speed -1 to 1 and retrap_seed_mod 250 to 99.
    put("main.txt", "day=-4\nsec=90000\nspd=-1\nretrap_seed_mod=250\n");
    ASSERT_TRUE(read_main_txt(slot));
    EXPECT_EQ(game_day, 1);
    EXPECT_EQ(game_secs, 86399);
    EXPECT_EQ(travel_speed, 1) << "a journey at speed 0 would never move";
    EXPECT_EQ(retrap_seed_mod, 99);
    save_ver = 5;
    // The same limits hold in the line layout. The closing x makes up the fourth line, since a
    // file of three lines is refused.
    put("main.txt", "wld_seed=1\nday=-30 sec=-5\nspd=1 vp=0,0\nx\n");
    ASSERT_TRUE(read_main_txt(slot));
    EXPECT_EQ(game_day, 1);
    EXPECT_EQ(game_secs, 0);
}

// Older "my_pty_adv.txt" layouts and the version-1 party file's adventure part.
TEST_F(AdvFilesTest, OlderPlaceLayoutsByVersion)
{
    // The six lines of the layout up to version 8: world, place, supplies, rests, jobs and goods.
    // The first two group their values in braces, and the goods use the 15-value item form with an
    // empty second entry.
    const std::string six = "wld={id=2 px=300,400 flip=1}\nloc={id=5 lyr=1 pt=3,4 town_tab=2}\nsup=7 mat=8 rep=-3\n"
                            "today_rests=1\njobs=11,12\ngoods=6,2,0,0,0,0,0,0,0,0,0,0,0,0,0;_\n";
    struct row_t {
        int32_t ver;
        std::string file;
        bool ok;
    };
    // The header is needed up to version 3 and must name this file, so my_pty v1 is refused. The
    // last row cuts the text before jobs, which leaves four of the six lines.
    const row_t rows[] = {
        {1, "my_pty_adv v1\n" + six, true},
        {3, "my_pty_adv v1\n" + six, true},
        {3, "my_pty v1\n" + six, false},
        {5, six, true},
        {8, six, true},
        {8, six.substr(0, six.find("jobs")), false},  // four lines
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE("version " + std::to_string(r.ver));
        save_ver = r.ver;
        put("my_pty_adv.txt", r.file);
        party.clear();
        wpty = wld_pty_t{};
        // A route and some progress from an earlier journey: an accepted file must drop both,
        // since the party now stands somewhere else, and a refused one must leave them.
        wpty.route = {{1, 1}};
        wpty.prog = 40;
        wld_id = loc_id = 0;
        EXPECT_EQ(read_my_pty_adv(slot, party, wpty), r.ok);
        if (!r.ok) {
            EXPECT_EQ(wld_id, 0);
            EXPECT_EQ(wpty.prog, 40) << "a refused file changes nothing";
            continue;
        }
        EXPECT_EQ(wld_id, 2);
        EXPECT_EQ(wpty.px, (pt_t{300, 400}));
        EXPECT_TRUE(wpty.route.empty());
        EXPECT_EQ(wpty.prog, 0);
        EXPECT_EQ(loc_id, 5);
        EXPECT_EQ(loc_lyr, 1);
        EXPECT_EQ(loc_pt, (pt_t{3, 4}));
        EXPECT_EQ(town_tab, 2);
        EXPECT_EQ(party.sup, 7);
        EXPECT_EQ(party.mat, 8);
        EXPECT_EQ(party.rep, -3);
        EXPECT_EQ(party.today_rests, 1);
        EXPECT_EQ(party.jobs, (std::vector<int32_t>{11, 12}));
        ASSERT_EQ(party.goods.size(), 2u);
        EXPECT_EQ(party.goods[0].id, 6);
        EXPECT_EQ(party.goods[0].cnt, 2);
        // The underscore entry reads as an empty item and still takes its place in the list, hence
        // two entries.
        EXPECT_EQ(party.goods[1].id, 0);
    }
    save_ver = 1;
    // In version 1 the party file also held the adventure part: the first four lines from above,
    // then cur_bag, wins, jobs and goods. That makes the eight lines read_my_pty_v1 asks for, not
    // counting the header.
    prog.write("slot/my_pty.txt", "my_pty v1\n" + six.substr(0, six.find("jobs")) +
                                      "cur_bag=2\nwins=6\njobs=_\ngoods=_\n");
    party.clear();
    ASSERT_TRUE(read_my_pty_v1(slot, party, wpty));
    EXPECT_EQ(party.wins, 6);
    EXPECT_EQ(party.rep, -3);
    EXPECT_TRUE(party.jobs.empty() && party.goods.empty());
    prog.write("slot/my_pty.txt", "my_pty v1\n" + six);
    EXPECT_FALSE(read_my_pty_v1(slot, party, wpty)) << "six lines where eight are asked";
}

// The slot file of a configuration away from the defaults, in each world.
const char* const cfg_gen_file = "game_diff=3\npc_lv_max=60\npc_lv_up_spd=6\n"
                                 "\nwld_seed=4242\n"
                                 "\nwld_sz_tp=7\nwild_mob_density=175\nqst_mob_rate=2\n"
                                 "\nwild_pc_cust_pct=25\nwild_pc_keep_xp=1\n"
                                 "\nmat_on=0\nmax_enc_minions=12\n"
                                 "spawn_wld_id=2\nspawn_wld_pt=5,6\n";
// The same values as the generated world's file, without the wld_sz_tp line. The blank lines
// between the groups are part of the expected text.
const char* const cfg_fixed_file = "game_diff=3\npc_lv_max=60\npc_lv_up_spd=6\n"
                                   "\nwld_seed=4242\n"
                                   "\nwild_mob_density=175\nqst_mob_rate=2\n"
                                   "\nwild_pc_cust_pct=25\nwild_pc_keep_xp=1\n"
                                   "\nmat_on=0\nmax_enc_minions=12\n"
                                   "spawn_wld_id=2\nspawn_wld_pt=5,6\n";

TEST_F(AdvFilesTest, ConfigurationFileIsFixedAboveVersion37)
{
    // had_file says whether a file lies in the slot before the write, rewritten whether the new
    // text must be there after it.
    struct row_t {
        int32_t ver;
        int world;
        bool had_file;
        bool rewritten;
    };
    // Up to version 37 the file is written anew in either case. From 38 on an existing one stays,
    // and only a missing one is written.
    const row_t rows[] = {{9, 1, true, true},   {37, 1, true, true},  {37, 0, true, true}, {38, 1, true, false},
                          {38, 1, false, true}, {49, 0, true, false}, {49, 0, false, true}};
    for (const row_t& r : rows) {
        SCOPED_TRACE("version " + std::to_string(r.ver) + (r.had_file ? " with a file" : " without") + ", world " +
                     std::to_string(r.world));
        save_ver = r.ver;
        world_kind = world_kind_t(r.world);
        fs::remove(prog.path() / "slot" / "adv_cfg.txt");
        if (r.had_file)
            put("adv_cfg.txt", "old\n");
        // These are the values spelled out in cfg_gen_file and cfg_fixed_file, so the three have
        // to be changed together.
        adv_cfg = {3, 6, 0, 4242, 175, 25, 1};
        pc_lv_max = 60, wld_sz_tp = 7, qst_mob_rate = 2, max_enc_minions = 12;
        spawn_wld_id = 2;
        start_cell = {5, 6};
        // Leaving an existing file alone also counts as success, so the result does not tell
        // whether anything was written; the text below does.
        ASSERT_TRUE(write_adv_cfg_txt(slot, adv_cfg));
        EXPECT_EQ(text("adv_cfg.txt"), !r.rewritten ? "old\n" : r.world == 1 ? cfg_gen_file : cfg_fixed_file);
    }
}

TEST_F(AdvFilesTest, ConfigurationReadByVersion)
{
    // Current layout: every key, the spawn point after them.
    save_ver = 49;
    put("adv_cfg.txt", cfg_gen_file);
    ASSERT_TRUE(read_adv_cfg_txt(slot, adv_cfg));
    EXPECT_EQ(adv_cfg, (adv_cfg_t{3, 6, 0, 4242, 175, 25, 1}));
    EXPECT_EQ(pc_lv_max, 60);
    EXPECT_EQ(wld_sz_tp, 7);
    EXPECT_EQ(qst_mob_rate, 2);
    EXPECT_EQ(max_enc_minions, 12);
    EXPECT_EQ(spawn_wld_id, 2);
    EXPECT_EQ(start_cell, (pt_t{5, 6}));

    // Rows read into a configuration away from the defaults, so the reset shows.
    struct row_t {
        int32_t ver;
        const char* file;  // null: no file
        bool ok;
        int32_t diff, speed, seed, minions, size, spawn;
        pt_t cell;
    };
    // The start used when a file names no spawn point; it goes with spawn world 1.
    const pt_t fixed{116, 28};
    // When max_enc_minions is missing it follows the difficulty: 4, 8, 16 and 20 for difficulties
    // 1 to 4. The raise of the speed also applies to the default, so a missing key gives 4 + 1 = 5
    // up to version 37, and a speed of 7 stays at 7.
    const row_t rows[] = {
        // A save without a spawn point starts at the fixed start; missing keys take the defaults.
        {49, "game_diff=4\nwld_seed=77\nwld_sz_tp=6\n", true, 4, 4, 77, 20, 6, 1, fixed},
        {38, "pc_lv_up_spd=3\nwld_seed=77\nspawn_wld_id=3\nspawn_wld_pt=8,9\n", true, 2, 3, 77, 8, 5, 3, {8, 9}},
        // Up to version 37 the old speed scale is raised by one.
        {37, "pc_lv_up_spd=3\nwld_seed=77\n", true, 2, 4, 77, 8, 5, 1, fixed},
        {37, "pc_lv_up_spd=7\nwld_seed=77\nmax_enc_minions=5\n", true, 2, 7, 77, 5, 5, 1, fixed},
        {4, "game_diff=1\nwld_seed=77\nwld_sz_tp=3\n", true, 1, 5, 77, 4, 3, 1, fixed},
        // Headed old form: its keys, the raised speed; no size, no spawn point.
        {3, "adv_cfg v1\ngame_diff=1\npc_lv_up_spd=5\nwld_seed=77\nwld_sz_tp=3\nspawn_wld_id=3\n", true, 1, 6, 77,
         4, 5, 1, fixed},
        {1, "adv_cfg v1\ngame_diff=3\nwld_seed=77\n", true, 3, 5, 77, 16, 5, 1, fixed},
        // An old slot without the file plays at difficulty 3 on the clock's seed.
        {3, nullptr, false, 3, 4, 4242, 16, 5, 1, fixed},
        {1, nullptr, false, 3, 4, 4242, 16, 5, 1, fixed},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE("version " + std::to_string(r.ver) + ": " + (r.file ? r.file : "no file"));
        save_ver = r.ver;
        fs::remove(prog.path() / "slot" / "adv_cfg.txt");
        if (r.file)
            put("adv_cfg.txt", r.file);
        // The clock's seed, which the rows without a file expect back as the configuration's seed;
        // files that name a seed give 77 instead.
        wld_seed = 4242;
        adv_cfg = {4, 1, 0, 1, 0, 0, 1};
        pc_lv_max = 30, wld_sz_tp = 7, qst_mob_rate = 6, max_enc_minions = 32, spawn_wld_id = 9, start_cell = {1, 1};
        // A missing file returns false at versions 1 and 3 as well, yet the configuration is
        // filled in, so callers can go on with the values.
        EXPECT_EQ(read_adv_cfg_txt(slot, adv_cfg), r.ok);
        EXPECT_EQ(adv_cfg.game_diff, r.diff);
        EXPECT_EQ(adv_cfg.pc_lv_up_spd, r.speed);
        EXPECT_EQ(adv_cfg.wld_seed, r.seed);
        EXPECT_EQ(max_enc_minions, r.minions);
        EXPECT_EQ(wld_sz_tp, r.size) << "the generated world's default under what was read";
        EXPECT_EQ(spawn_wld_id, r.spawn);
        EXPECT_EQ(start_cell, r.cell);
        EXPECT_EQ(adv_cfg.wild_mob_density, 100) << "defaults under what was read";
        EXPECT_EQ(pc_lv_max, 2000);
        EXPECT_EQ(qst_mob_rate, 4);
    }

    // Refused files: the defaults and the fixed start, nothing read.
    struct bad_t {
        int32_t ver;
        const char* file;
    };
    // Up to version 3 a wrong header and a missing header are both refused. From version 9 on a
    // missing file gives the plain defaults, difficulty 2 and speed 4, unlike the difficulty 3 of
    // the oldest slots.
    const bad_t bad[] = {{3, "adv_cfg v2\ngame_diff=1\n"}, {3, "game_diff=1\n"}, {9, nullptr}, {49, nullptr}};
    for (const bad_t& r : bad) {
        SCOPED_TRACE("version " + std::to_string(r.ver) + ": " + (r.file ? r.file : "no file"));
        save_ver = r.ver;
        fs::remove(prog.path() / "slot" / "adv_cfg.txt");
        if (r.file)
            put("adv_cfg.txt", r.file);
        adv_cfg = {4, 1, 0, 1, 0, 0, 1};
        spawn_wld_id = 9;
        EXPECT_FALSE(read_adv_cfg_txt(slot, adv_cfg));
        EXPECT_EQ(adv_cfg.game_diff, 2);
        EXPECT_EQ(adv_cfg.pc_lv_up_spd, 4);
        EXPECT_EQ(spawn_wld_id, 1);
    }

    int32_t diff = 0, size = 0;
    // The last row above removed adv_cfg.txt and wrote none, so this reads a version 3 slot
    // without the file: difficulty 3 and the default size 5. Keep it after that loop.
    save_ver = 3;
    read_slot_diff_size(slot, diff, size);
    EXPECT_EQ(diff, 3);
    EXPECT_EQ(size, 5);
    save_ver = 4;
    put("adv_cfg.txt", "game_diff=2\nwld_sz_tp=7\n");
    read_slot_diff_size(slot, diff, size);
    EXPECT_EQ(diff, 2);
    EXPECT_EQ(size, 7);
}

TEST_F(AdvFilesTest, DescriptionWrittenReadAndDeletedWhenEmpty)
{
    cur_game_id = 3;
    cur_slot = 1002;
    world_kind = wk_fixed;
    const Str dir = save_slot_dir(3, 1002);
    // The description goes to the real slot folder for game 3, slot 1002, not to the fixture's
    // slot folder, so it has to be created first.
    fs::create_directories(fs::path(u8(dir)));
    EXPECT_EQ(u8(read_slot_desc(3, 1002)), "") << "missing";
    ASSERT_TRUE(write_desc(3, 1002, Str(u"Camp by the ford\nDay 40 \u00e9t\u00e9")));
    EXPECT_EQ(u8(read_slot_desc(3, 1002)), "Camp by the ford\nDay 40 \u00e9t\u00e9");
    EXPECT_EQ(u8(read_desc(dir)), "Camp by the ford\nDay 40 \u00e9t\u00e9");
    // prog.read takes a path relative to the program folder, so that prefix is cut off. The raw
    // bytes are read here because text() would drop the carriage returns being checked.
    const std::string bytes = prog.read(u8(dir).substr(u8(prog.dir()).size()) + "desc.txt");
    EXPECT_EQ(bytes, "Camp by the ford\r\nDay 40 \xc3\xa9t\xc3\xa9") << "UTF-8 without a mark, CR LF";
    // Writing an empty description removes the file, and the call still succeeds.
    ASSERT_TRUE(write_desc(3, 1002, Str()));
    EXPECT_FALSE(fs::exists(fs::path(u8(dir)) / "desc.txt"));
}

TEST_F(AdvFilesTest, NewGameStartsFromItsValues)
{
    // An old version left from a loaded slot: a new game must go back to the current one, or its
    // files would be written in an old layout.
    save_ver = 30;
    new_game_init();
    EXPECT_EQ(save_ver, 49);

    adv_cfg.wld_seed = 31337;
    scr_size = {1350, 848};
    wld_ts = 32;
    // The cell and the pixel position do not match each other, 10 times 32 being 320 and not 500,
    // so the view shows which of the two each world used.
    plyr_wld_pty().pt = {10, 20};
    plyr_wld_pty().px = {500, 600};
    for (int world : {1, 0}) {
        world_kind = world_kind_t(world);
        // Set again for each world, so the second pass cannot succeed on what the first one left.
        game_day = 9, game_secs = 5, travel_speed = 0, last_upd_my_lv = 9, last_upd_my_sz = 2;
        delay_bus_evts_day = delay_high_rsk_day = 7;
        new_game_time_init();
        EXPECT_EQ(wld_seed, 31337);
        EXPECT_EQ(game_day, 1);
        // 28800 seconds is eight in the morning.
        EXPECT_EQ(game_secs, 28800);
        EXPECT_EQ(travel_speed, 1);
        EXPECT_EQ(last_upd_my_lv, 1);
        EXPECT_EQ(last_upd_my_sz, 6);
        EXPECT_EQ(delay_bus_evts_day + delay_high_rsk_day, 0);
        // The party's pixel position less half the screen: a cell times 32 in the generated world.
        EXPECT_EQ(wld_vp_saved, world == 1 ? (pt_t{320 - 675, 640 - 424}) : (pt_t{500 - 675, 600 - 424}));
    }

    world_kind = wk_generated;
    bank().warehouse = {item(5, 1, 0)};
    fix_loc_id = fix_loc_lv = fix_loc_seed = retrap_seed_mod = 4;
    guild_st().alv = 2;
    // The badge points are meant to outlive the reset while the membership is dropped to -1, as
    // the checks below show.
    guild_st().badge_axp = 30;
    ae_chkd = ae_seed = ae_i = 5;
    new_game_reset_state();
    EXPECT_TRUE(bank().warehouse.empty());
    EXPECT_EQ(fix_loc_id + fix_loc_lv + fix_loc_seed + retrap_seed_mod, 0);
    EXPECT_EQ(guild_st().alv, -1);
    EXPECT_EQ(guild_st().badge_axp, 30);
    EXPECT_EQ(ae_chkd + ae_seed + ae_i, 0);
    EXPECT_EQ(ae_days, -10) << "ten quiet days when the data names none";
    world_kind = wk_fixed;
    // In the fixed world the reset leaves the event values alone, so the two fives still add up to
    // 10.
    ae_days = ae_i = 5;
    new_game_reset_state();
    EXPECT_EQ(ae_days + ae_i, 10) << "the fixed world has no adventure events";

    wld_id = loc_id = loc_lyr = loc_fld = loc_flip = town_tab = 3;
    loc_pt = {4, 4};
    // Every field is given a value other than its start, so a field the reset passes over keeps it
    // and fails its check.
    wpty = wld_pty_t{};
    wpty.id = 9, wpty.tp = 2, wpty.pt = {4, 5}, wpty.px = {6, 7}, wpty.dir = 1, wpty.flags = 33;
    wpty.route = {{1, 1}}, wpty.prog = 12;
    party.sup = party.mat = party.rep = party.today_rests = party.rest_secs = 9;
    party.jobs = {1};
    party.goods = {item(3, 1, 0)};
    party.dead_pcs = party.rsv_pcs = {1001};
    new_game_reset_world_party(party, wpty);
    EXPECT_EQ(wld_id + loc_id + loc_lyr + loc_fld + loc_flip + town_tab, 0);
    EXPECT_EQ(loc_pt, (pt_t{-1, -1}));
    // The type is set to 7 rather than cleared, and the supplies and materials below start at 5
    // and 20; the other values checked here go to zero or empty.
    EXPECT_EQ(wpty.tp, 7);
    EXPECT_EQ(wpty.flags, 0);
    EXPECT_TRUE(wpty.route.empty());
    EXPECT_EQ(wpty.prog, 0);
    EXPECT_EQ(wpty.pt, (pt_t{0, 0}));
    EXPECT_EQ(wpty.px, (pt_t{0, 0}));
    EXPECT_EQ(party.sup, 5);
    EXPECT_EQ(party.mat, 20);
    EXPECT_EQ(party.rep + party.today_rests + party.rest_secs, 0);
    EXPECT_TRUE(party.jobs.empty() && party.goods.empty() && party.dead_pcs.empty() && party.rsv_pcs.empty());
}

TEST_F(AdvFilesTest, StartPartyCounterFrom1001AndBackOnFailure)
{
    // Saved by hand because the second maker below refers to a local variable and must be gone
    // before the test returns. The checks are EXPECT, which go on after a failure, so the line
    // that restores the hooks is reached.
    pty_hooks_t keep = pty_hooks();
    // Neither the start number 1001 nor near it, so both a counter left changed after the refusal
    // and one not reset before the maker runs would show.
    u_pc_id_ctr = 1500;
    pty_hooks().party_maker = [] { return false; };
    EXPECT_FALSE(make_start_party(0x10, 4));
    EXPECT_EQ(u_pc_id_ctr, 1500) << "a refused party leaves the counter";
    int32_t seen = 0;
    // The maker records the counter at the moment it is called, which proves that the reset comes
    // before the units are made and not after.
    pty_hooks().party_maker = [&] {
        seen = u_pc_id_ctr;
        return true;
    };
    EXPECT_TRUE(make_start_party(0x10, 4));
    EXPECT_EQ(seen, 1001) << "the maker numbers from 1001";
    pty_hooks() = keep;
}

// A new arena run is a new game: the version, the game variables and the bank of the run played
// before do not carry over into it.
TEST_F(AdvFilesTest, ANewArenaRunStartsFromAFreshGame)
{
    hook_state_guard_t hooks;
    const btl_diff_cfg_t diff_keep = btl_diff_cur();
    const game_vars_t vars_keep = game_vars();
    const bank_t bank_keep = bank();
    // The house rules are kept as their written text and read back through a kv_doc_t at the end,
    // so they need no copy of their state.
    Str hr_keep;
    write_house_rules(hr_keep);
    // Does nothing, so the run can be made without the full recalculation of each unit.
    unit_hooks().recalc_stand_in = [](unit_t&) {};
    // Builds a bare unit with a name and a level for each build number, so the start party needs
    // no character files.
    pty_hooks().pre_pc = [](int32_t bld) {
        auto u = std::make_unique<unit_t>();
        u->name = str_fmt(u"Hero %d", bld);
        u->lv = 2;
        return u;
    };
    game_mode = gm_arena;
    world_kind = wk_fixed;
    last_arn = 0;
    cur_game_id = 0;
    // From here on the leftovers of a finished run are set up: an old version, money, an item, a
    // backup member, tutorial marks and a switch turned off. Each has a check after arena_new_run.
    save_ver = 30;
    bank_init_defaults();
    bank_reset();
    bank().gp = 900;
    bank().items[3].set(166, 20);
    game_vars().bk_pcs = {1005};
    game_vars().tuts = 6;
    game_vars().us_ais_on = 0;
    const int32_t allies_keep = btl_ai_allies;
    // us_ais_on and btl_ai_allies are two separate values, and the new run has to set both: the
    // game variable to 1 and the battle's own switch to match it.
    btl_ai_allies = 0;  // the last run's automatic battle switched off
    plyr_pty().clear();
    ASSERT_TRUE(arena_new_run(0x400, 2));
    EXPECT_EQ(game_vars().us_ais_on, 1);
    EXPECT_EQ(btl_ai_allies, 1) << "the battle AI plays marked allies again, as the new game's switch says";
    btl_ai_allies = allies_keep;
    EXPECT_EQ(save_ver, 49);
    EXPECT_EQ(bank().gp, 0);
    EXPECT_EQ(bank().items[3].id, 0) << "the last run's bank is not the new run's";
    EXPECT_TRUE(game_vars().bk_pcs.empty());
    EXPECT_EQ(game_vars().tuts, 0);

    plyr_pty().clear();
    // The resets come before the saved values are put back, so nothing they change in the bank or
    // the game variables can remain.
    reset_arena_state();
    bank() = bank_keep;
    game_vars() = vars_keep;
    btl_diff_cur() = diff_keep;
    kv_doc_t hr_doc;
    hr_doc.parse_text(hr_keep);
    read_house_rules(hr_doc);
}

}  // namespace
