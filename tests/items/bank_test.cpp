// Tests of the bank: the reset that keeps the transfer switches, gold rounding, the file's keys
// and forms, the old "stash.txt", the changed flag by save version, write -> read of seeded random
// stores, damaged files held to safe values, the monthly interest and the page prices.
#include "items/bank.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/debug_out.h"
#include "base/str_test_util.h"
#include "base/utf.h"
#include "rules/session.h"
#include "support/temp_program_dir.h"

namespace bank_test {

// The bank, the save version and the debug sink are shared state outside the fixture, so SetUp and
// TearDown both put them into a known state. Developer output is collected in dbg, which lets a
// test check what a load reported and also that it reported nothing.
class BankTest : public TempProgramDirTest {
protected:
    void SetUp() override
    {
        bank_init_defaults();
        bank_reset();
        // bank_reset keeps these three switches, so they are cleared by hand; otherwise a value
        // set by one test would reach the next.
        bank().mov_no_ammo = bank().mov_to_post = bank().tp_op_page = 0;
        // The sink captures this fixture, so the previous one is kept here and put back in
        // TearDown before the fixture is destroyed.
        sink_keep_ = debug_sink_set([this](std::u16string_view s) { dbg.push_back(utf8_from_wcs(s)); });
    }
    void TearDown() override
    {
        bank_reset();
        // The reset leaves the warehouse alone as well, so the items a test pushed have to be
        // dropped separately.
        bank().warehouse.clear();
        bank().mov_no_ammo = bank().mov_to_post = bank().tp_op_page = 0;
        save_ver = ver_keep_;
        debug_sink_set(sink_keep_);
    }
    // Whether a developer line holds a text.
    bool logged(const std::string& part) const
    {
        for (const std::string& s : dbg)
            if (s.find(part) != std::string::npos) return true;
        return false;
    }
    // Loads a "bank.txt" of the given text at the current save version.
    void load_text(const std::string& text)
    {
        prog.write("bank.txt", text);
        // Lines from earlier loads are dropped so that logged() and dbg.empty() speak of this load
        // only. The save version is not set here; the calling test has to do that first.
        dbg.clear();
        ASSERT_TRUE(bank_load(prog.dir()));
    }

    std::vector<std::string> dbg;  // developer output lines
    // Taken when the fixture is constructed, before a test body can assign save_ver.
    int32_t ver_keep_ = save_ver;
    debug_sink_t sink_keep_;
};

TEST_F(BankTest, ResetKeepsTheThreeTransferSwitchesAndTheWarehouse)
{
    bank_t& b = bank();
    // Each value here differs from what the reset gives, so a field that is wrongly kept or
    // wrongly cleared shows up below.
    b.on = b.auto_save_mat = b.mov_no_ammo = b.mov_to_post = b.tp_op_page = 1;
    b.gp = 50;
    b.changed = true;
    b.store.opened = 3;
    b.items[7].set(9124, 2);
    b.warehouse.push_back(itm2_t(9124, 1));
    bank_reset();
    EXPECT_EQ(b.on, 0);
    EXPECT_EQ(b.auto_save_mat, 0);
    EXPECT_EQ(b.gp, 0);
    EXPECT_FALSE(b.changed);
    EXPECT_EQ(b.store.opened, 0);
    EXPECT_EQ(b.items[7].id, 0);
    ASSERT_EQ(b.warehouse.size(), 1u) << "the warehouse is the adventure's, read before the bank file";
    EXPECT_EQ(b.warehouse[0].id, 9124);
    EXPECT_EQ(b.mov_no_ammo, 1);
    EXPECT_EQ(b.mov_to_post, 1);
    EXPECT_EQ(b.tp_op_page, 1);
    EXPECT_EQ(bank_slots(), 0);
    b.store.opened = 3;
    // A page holds 50 slots, so three opened pages give 150. The count follows store.opened alone,
    // and one filled slot leaves 149 free.
    EXPECT_EQ(bank_slots(), 150);
    b.items[0].set(9124, 1);
    EXPECT_EQ(bank_free_slots(), 149);
}

TEST_F(BankTest, GoldIsRoundedToHundredthsByTruncation)
{
    const struct {
        // The rows fit adding half a hundredth and then cutting towards zero: 12.345 becomes
        // 12.350 and stays 12.35, while 12.344 becomes 12.349 and is cut to 12.34. A negative
        // amount moves up: -1.0 becomes -0.995 and is cut to -0.99.
        double in, out;
    } rows[] = {{12.345, 12.35}, {12.344, 12.34}, {0.404, 0.4}, {1010.0, 1010.0}, {0.005, 0.01}, {-1.0, -0.99}};
    for (const auto& r : rows) EXPECT_DOUBLE_EQ(bank_round(r.in), r.out) << r.in;
    // The version matters for the last check: loading a file from an older save sets the changed
    // flag.
    save_ver = save_ver_current;
    load_text("gp=12.345\n");
    EXPECT_DOUBLE_EQ(bank().gp, 12.35);
    load_text("gp=12.344\n");
    EXPECT_DOUBLE_EQ(bank().gp, 12.34);
    EXPECT_FALSE(bank().changed) << "a current file is not written again";
}

TEST_F(BankTest, WritesItsKeysInOrder)
{
    bank_t& b = bank();
    b.on = 1;
    b.gp = 12.5;
    b.mov_no_ammo = 1;
    b.auto_save_mat = 1;
    b.store.opened = 3;
    b.store.page = 5;
    b.items[0].set(9124, 3);
    // Slot 149 is the last one of three opened pages (3 * 50 = 150, counted from 0), so it must
    // still be written.
    b.items[149].set(9122, 1);
    b.items[150].set(9122, 1);  // beyond the opened pages: not written
    // The full text pins the order and number format of the keys. Empty slots get no line, and
    // sort_cfg=2 was not set by this test, so it is the value a reset bank has.
    EXPECT_EQ(u8(bank_text()),
              "on=1\ngp=12.500000\nmov_no_ammo=1\ntp_op_page=0\nmov_to_post=0\nauto_save_mat=1\nopened_bags=3\n"
              "bag_i=5\nsort_cfg=2\n\n[itms]\n0=9124,3,0,0,0,0,0,0,0,0,0,0,0,0,0\n149=9122,1,0,0,0,0,0,0,0,0,0,0,0,0,0\n");
    // Fields were assigned directly, which leaves the changed flag off. bank_save then reports
    // success without creating a file, hence the empty read below.
    EXPECT_TRUE(bank_save(prog.dir())) << "not changed: nothing to do";
    EXPECT_EQ(prog.read("bank.txt"), "");
    // This call marks the bank changed although it was already on, so the next save does write;
    // the save then clears the flag.
    bank_set_open(1);
    EXPECT_TRUE(bank_save(prog.dir()));
    EXPECT_FALSE(b.changed);
    EXPECT_NE(prog.read("bank.txt").find("opened_bags=3"), std::string::npos);

    // Items saved beyond the opened pages are not read back.
    save_ver = save_ver_current;
    // One opened page covers slots 0 to 49, so key 3 is loaded and key 60 is dropped.
    load_text("opened_bags=1\n[itms]\n3=9124,1,0,0,0,0,0,0,0,0,0,0,0,0,0\n60=9124,1,0,0,0,0,0,0,0,0,0,0,0,0,0\n");
    EXPECT_EQ(b.items[3].id, 9124);
    EXPECT_EQ(b.items[60].id, 0);
}

TEST_F(BankTest, WriteThenReadGivesTheSameFile)
{
    save_ver = save_ver_current;
    // With a fixed seed the same twenty stores come up in each run, so a failing round can be
    // repeated.
    std::mt19937 rng(4242);
    for (int round = 0; round < 20; ++round) {
        bank_reset();
        bank_t& b = bank();
        b.on = static_cast<int32_t>(rng() % 2);
        // The load rounds gold, so the amount is rounded before the first text is taken; otherwise
        // the two texts could differ through rounding alone.
        b.gp = bank_round(static_cast<double>(rng() % 100000000) / 100);
        b.mov_no_ammo = static_cast<int32_t>(rng() % 2);
        b.tp_op_page = static_cast<int32_t>(rng() % 2);
        b.mov_to_post = static_cast<int32_t>(rng() % 2);
        b.auto_save_mat = static_cast<int32_t>(rng() % 2);
        // Opened pages run from 0 to 10 and the shown page from 0 to 9, the ranges a load accepts
        // unchanged. A larger value would be held on reading and break the comparison.
        b.store.opened = static_cast<int32_t>(rng() % 11);
        b.store.page = static_cast<int32_t>(rng() % 10);
        b.store.sort_cfg = static_cast<int32_t>(rng() % 0x4000);
        for (itm2_t& it : b.store.used_slots()) {
            if (rng() % 3 != 0) continue;
            // Ids start at 1 because 0 stands for an empty slot, which is left out of the file.
            it.id = 1 + static_cast<int32_t>(rng() % 9000);
            it.cnt = static_cast<int32_t>(rng() % 1000);
            it.enh = static_cast<int32_t>(rng() % 6);
            it.price = static_cast<int32_t>(rng() % 5000);
        }
        const Str first = bank_text();
        // The fields were set without going through a call that raises the flag, and bank_save
        // does nothing while it is off.
        b.changed = true;
        ASSERT_TRUE(bank_save(prog.dir()));
        ASSERT_TRUE(bank_load(prog.dir()));
        EXPECT_EQ(u8(bank_text()), u8(first)) << "round " << round;
    }
}

TEST_F(BankTest, OldSavesRenameTheStashAndAreWrittenAgain)
{
    // Version 8 still looks for the old file: the load moves it to the new name, so "stash.txt"
    // reads back empty and "bank.txt" has content.
    save_ver = 8;
    prog.write("stash.txt", "on=1\ngp=5\nopened_bags=2\n");
    ASSERT_TRUE(bank_load(prog.dir()));
    EXPECT_EQ(bank().on, 1);
    EXPECT_EQ(bank().store.opened, 2);
    EXPECT_TRUE(bank().changed) << "below version 49 the next save writes the file";
    EXPECT_EQ(prog.read("stash.txt"), "");
    EXPECT_NE(prog.read("bank.txt"), "");

    // At version 9 "stash.txt" is not looked at.
    save_ver = 9;
    // The rename above created this file. If it stayed, the load would read it and the check on
    // the ignored stash would prove nothing.
    std::filesystem::remove(prog.path() / "bank.txt");
    prog.write("stash.txt", "on=1\n");
    ASSERT_TRUE(bank_load(prog.dir()));
    EXPECT_EQ(bank().on, 0);
    EXPECT_FALSE(bank().changed) << "no file read";
    // Version 48 is the last one below the limit, and this time a file is read, so the flag is
    // raised. The load before it, also below the limit, found no file and left it off.
    save_ver = 48;
    prog.write("bank.txt", "on=1\n");
    ASSERT_TRUE(bank_load(prog.dir()));
    EXPECT_TRUE(bank().changed);
}

TEST_F(BankTest, DamagedFilesAreHeldToSafeValues)
{
    save_ver = save_ver_current;
    // Opened pages are held to 0 to 10 and the shown page to 0 to 9. The page is not tied to the
    // opened count: page 7 with two opened pages passes without a log line.
    const struct {
        const char* text;
        int32_t opened, page;
        double gp;
        const char* log;  // part of the developer line ("" none)
    } rows[] = {
        {"opened_bags=99\n", 10, 0, 0, "opened_bags=99 held to 10"},
        {"opened_bags=-3\n", 0, 0, 0, "opened_bags=-3 held to 0"},
        {"opened_bags=2\nbag_i=40\n", 2, 9, 0, "bag_i=40 held to 9"},
        {"opened_bags=2\nbag_i=7\n", 2, 7, 0, ""},
        {"gp=nan\n", 0, 0, 0, "held to 0.00"},
        {"gp=1e308\n", 0, 0, bank_gp_max, "held to"},
        {"opened_bags=1\n[itms]\n-1=9124,1\n", 1, 0, 0, "item key \"-1\""},
        {"opened_bags=1\n[itms]\n499=9124,1\n", 1, 0, 0, "item key \"499\""},
        {"opened_bags=1\n[itms]\nx=9124,1\n", 1, 0, 0, "item key \"x\""},
    };
    for (const auto& r : rows) {
        load_text(r.text);
        EXPECT_EQ(bank().store.opened, r.opened) << r.text;
        EXPECT_EQ(bank().store.page, r.page) << r.text;
        EXPECT_DOUBLE_EQ(bank().gp, r.gp) << r.text;
        // An empty log text asks for complete silence, so a load that reports a valid value fails
        // as well.
        if (*r.log) EXPECT_TRUE(logged(r.log)) << r.text << " logs " << r.log;
        else EXPECT_TRUE(dbg.empty()) << r.text;
        EXPECT_LE(bank_slots(), bank_slot_count);
    }
    // A missing file: an empty bank.
    std::filesystem::remove(prog.path() / "bank.txt");
    // A leftover amount is planted so that a load which merely skips the missing file, without
    // resetting the bank, is caught.
    bank().gp = 7;
    ASSERT_TRUE(bank_load(prog.dir()));
    EXPECT_EQ(bank().gp, 0);
}

TEST_F(BankTest, InterestOnMonthEndsAndPagePrices)
{
    // Interest is one hundredth on days divisible by 30, day 0 included: 1000 becomes 1010. A
    // small sum can gain nothing, as 0.4 gives 0.404 and is cut back to 0.4, yet the bank still
    // counts as changed. With no gold the flag stays off.
    const struct {
        double gp;
        int32_t day;
        double after;
        bool changed;
    } rows[] = {
        {1000, 30, 1010, true}, {1000, 31, 1000, false}, {0.4, 30, 0.4, true},
        {0, 30, 0, false},      {1000, 60, 1010, true},  {1000, 0, 1010, true},
    };
    for (const auto& r : rows) {
        bank_reset();
        bank().gp = r.gp;
        bank_interest_step(r.day);
        EXPECT_DOUBLE_EQ(bank().gp, r.after) << r.gp << " day " << r.day;
        EXPECT_EQ(bank().changed, r.changed) << r.gp << " day " << r.day;
    }
    // The rows follow 2000 * n * n gold, 2 * n glory and 5 * n rep: for page 4 that is 32000, 8
    // and 20.
    const struct {
        int32_t n;
        double gold;
        int32_t glory, rep;
    } pages[] = {{1, 2000, 2, 5}, {2, 8000, 4, 10}, {4, 32000, 8, 20}, {10, 200000, 20, 50}};
    for (const auto& p : pages) {
        EXPECT_EQ(bank_page_price(p.n), p.gold) << p.n;
        EXPECT_EQ(bank_page_glory(p.n), p.glory) << p.n;
        EXPECT_EQ(bank_page_rep(p.n), p.rep) << p.n;
    }
    bank_reset();
    // Starting from no pages, the first ten calls each open one and the last two must have no
    // effect.
    for (int i = 0; i < 12; ++i) bank_add_page();
    EXPECT_EQ(bank().store.opened, 10) << "never past the store's pages";
    EXPECT_TRUE(bank().changed);
}

}  // namespace bank_test
