// The slot's "jobs.txt": the current layout byte for byte, every older layout by save version,
// bad lines skipped, write-then-read, and the clean-ups after a load and at the month's end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "rules/session.h"
#include "story/jobs.h"
#include "story/jobs_file.h"
#include "support/temp_program_dir.h"
#include "units/party/u_pty.h"
#include "world/sites.h"

namespace {

// The member initialisers at the bottom of the class copy the party's job list and the save
// version before SetUp clears anything, and TearDown puts both back. Every test therefore starts
// with an empty store and no sites, and leaves these globals as it found them.
class JobsFileTest : public ::testing::Test {
protected:
    // The "slot" folder has to exist up front because some tests call write_jobs_file without
    // having put a file there first.
    void SetUp() override
    {
        sites_clear();
        jobs_reset();
        plyr_pty().jobs.clear();
        std::filesystem::create_directories(prog.path() / "slot");
    }
    void TearDown() override
    {
        jobs_reset();
        plyr_pty().jobs = jobs_;
        sites_clear();
        save_ver = ver_;
    }
    // Reads a file of the given text as a slot of a save version.
    bool read_as(int32_t ver, const std::string& text)
    {
        prog.write("slot/jobs.txt", text);
        // The reader takes its layout from this global, not from the text. It stays set after the
        // call, until another read or TearDown changes it.
        save_ver = ver;
        return read_jobs_file(prog.file("slot/"));
    }
    // Fields not passed in keep the record's defaults: cell -1,-1 and zero for the rest.
    static job_rec_t rec(int32_t id, int32_t type, int32_t src)
    {
        job_rec_t j;
        j.id = id;
        j.type = type;
        j.src = src;
        return j;
    }
    // Gives a record as the line the file would hold, so two records can be compared in one step
    // with a readable difference.
    static std::string line_of(const job_rec_t& j)
    {
        Str t;
        job_to_line(j, t);
        return u8(t);
    }

    temp_program_dir_t prog;

private:
    std::vector<int32_t> jobs_ = plyr_pty().jobs;
    int32_t ver_ = save_ver;
};

// The tail of the header line: a comment naming the columns in file order, then a blank line.
// pay_itm stands before itm.
constexpr const char* cols = " // id type flags src dst dst_x,dst_y dur mon cur_v max_v pay pay_itm itm\n\n";

TEST_F(JobsFileTest, EmptyStoreWritesTheHeaderWithTheEmptyMark)
{
    EXPECT_EQ(u8(jobs_file_text()), std::string("done=0 failed=0 aborted=0 fix_job_towns=_") + cols);
}

TEST_F(JobsFileTest, CurrentLayoutInWidthsWithCrLfAndNoMark)
{
    job_store_t& st = job_st();
    st.done = 2;
    st.failed = 1;
    st.aborted = 3;
    // The writer keeps a job when its source town is in this list or the party holds it. Offers 1
    // (town 5) and 4 (town 12) stay through the list. Job 3 comes from town 7, which is not
    // listed, and stays only because the party holds it. Job 2 has neither and is left out.
    fix_job_towns() = {5, 12};
    job_rec_t held = rec(3, 11, 7);
    held.flags = jf_met;
    held.dur = 12;
    held.cur_v = 2;
    held.max_v = 5;
    held.pay = 96;
    job_rec_t offer = rec(1, 3, 5);
    offer.dst = 14;
    offer.dur = 9;
    offer.pay = 12345678;
    offer.itm = itm2_t(181, 3);
    offer.pay_itm = itm2_t(192, 2);
    job_rec_t cell = rec(4, 12, 12);
    cell.dst_x = 101;
    cell.dst_y = 7;
    cell.mon = 10;
    cell.max_v = 1;
    st.job_map[1] = offer;
    st.job_map[2] = rec(2, 2, 9);  // another town's offer: not kept
    st.job_map[3] = held;
    st.job_map[4] = cell;
    plyr_pty().jobs = {3};
    // Jobs come out in id order. Numbers are padded to fixed widths, four for the id and eight for
    // the pay, so 12345678 fills its column and 96 gets six blanks before it. An unset item is a
    // lone 0, a set one a comma list without blanks, which keeps it a single field.
    const std::string want = std::string("done=2 failed=1 aborted=3 fix_job_towns=5,12") + cols +
                             "   1  3 0   5  14  -1, -1  9  0  0  0 12345678 192,2,0,0,0,0,0,0,0,0,0,0,0,0,0 "
                             "181,3,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
                             "   3 11 8   7   0  -1, -1 12  0  2  5       96 0 0\n"
                             "   4 12 0  12   0 101,  7  0 10  0  1        0 0 0\n";
    EXPECT_EQ(u8(jobs_file_text()), want);

    write_jobs_file(prog.file("slot/"));
    std::string crlf;
    // The text is built with plain line feeds and the write step adds the carriage returns.
    // Comparing the whole file also shows that no byte order mark stands before "done=".
    for (char c : want) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    EXPECT_EQ(prog.read("slot/jobs.txt"), crlf);
}

TEST_F(JobsFileTest, WriteThenReadGivesTheSameStoreTownsAndCounters)
{
    // Fixed seeds make each round repeatable, and the trace names the seed that failed. A round
    // may draw no jobs at all, which covers the empty file body.
    for (uint32_t seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(seed);
        crt_srand(seed);
        jobs_reset();
        plyr_pty().jobs.clear();
        job_store_t& st = job_st();
        st.done = crt_rand();
        st.failed = crt_rand() % 7;
        // The minus applies before the remainder, so this gives -2 to 0 and checks that a negative
        // counter survives the trip.
        st.aborted = -crt_rand() % 3;
        const int32_t n = crt_rand() % 12;
        for (int32_t i = 0; i < n; ++i) {
            job_rec_t j = rec(1 + crt_rand() % 4000, 1 + crt_rand() % 13, 1 + crt_rand() % 40);
            j.flags = crt_rand() % 16;
            j.dst = crt_rand() % 300;
            // About one job in three has no cell. Both coordinates are then -1 together, as in a
            // fresh record.
            j.dst_x = crt_rand() % 3 == 0 ? -1 : crt_rand() % 500;
            j.dst_y = j.dst_x < 0 ? -1 : crt_rand() % 500;
            j.dur = crt_rand() % 200 - 100;
            j.mon = crt_rand() % 50;
            j.cur_v = crt_rand() % 9;
            j.max_v = crt_rand() % 9;
            j.pay = crt_rand() * 60000 + crt_rand();
            if (crt_rand() % 2)
                j.pay_itm = itm2_t(179 + crt_rand() % 50, 1 + crt_rand() % 20);
            if (crt_rand() % 2) {
                j.itm = itm2_t(26 + crt_rand() % 40, 1 + crt_rand() % 3);
                j.itm.enh = crt_rand() % 5;
                j.itm.ies[1] = crt_rand() % 90;
            }
            // Ids can repeat within a round. The later record replaces the earlier one, so the map
            // may hold fewer than n jobs.
            st.job_map[j.id] = j;
            // Each job is either held by the party or has its town put on the fixed list. Without
            // one of the two the writer would drop it and the size check below would fail.
            if (crt_rand() % 2)
                plyr_pty().jobs.push_back(j.id);
            else if (!job_is_fix_town(j.src))
                fix_job_towns().push_back(j.src);
        }
        // st refers to the live store, which the reset below empties, so what was written must be
        // copied first. The reset makes sure that the values compared come from the file and not
        // from memory.
        const job_store_t before = st;
        const std::vector<int32_t> towns = fix_job_towns();
        write_jobs_file(prog.file("slot/"));
        jobs_reset();
        // The writer produces the newest layout, so the reader has to be told that version and not
        // whatever an earlier test left set.
        save_ver = save_ver_current;
        ASSERT_TRUE(read_jobs_file(prog.file("slot/")));
        EXPECT_EQ(fix_job_towns(), towns);
        EXPECT_EQ(st.done, before.done);
        EXPECT_EQ(st.failed, before.failed);
        EXPECT_EQ(st.aborted, before.aborted);
        ASSERT_EQ(st.job_map.size(), before.job_map.size());
        for (const auto& [id, a] : before.job_map) {
            // An id missing from the store gives the empty record with id 0, so a lost job shows
            // up as a differing line.
            const job_rec_t& b = job_by_id(id);
            EXPECT_EQ(line_of(b), line_of(a));
            // The line comparison sees just what job_to_line writes. These two look at the item
            // fields themselves, so a value left out of the text would still be noticed.
            EXPECT_EQ(b.pay_itm.ies[1], a.pay_itm.ies[1]);
            EXPECT_EQ(b.itm.ies[1], a.itm.ies[1]);
        }
    }
}

// One job line of an older layout, read at a save version.
struct old_row_t {
    const char* what;
    int32_t ver;
    const char* file;
    // When this is false, the record numbers in the row are fillers and are not compared. The
    // three counters are checked either way.
    bool kept;             // the job is stored
    int32_t id, type, flags, src, dst, dst_x, dst_y, dur, mon, cur_v, max_v, pay;
    int32_t done, failed, aborted;
};

TEST_F(JobsFileTest, OlderLayoutsByVersion)
{
    // How the layouts differ: version 2 has "jobs v1" and a line count, and its counters come from
    // the flags: 1 is done and dropped, 4 aborted and dropped, 2 failed but kept. Version 3 names
    // the counters, version 4 loses the leading word. Version 5 adds cur_v, so a version 4 line is
    // one field short there. Version 20 has the cell, version 48 the town list in place of sz. The
    // sz number is not enforced: the version 47 row says 3 and has one line.
    const old_row_t rows[] = {
        {"v2 counted lines", 2, "jobs v1 1\n7 2 0 5 9 10 0 0 50 0 0\n", true, 7, 2, 0, 5, 9, -1, -1, 10, 0, 0, 0, 50,
         0, 0, 0},
        {"v2 done counted and dropped", 2, "jobs v1 1\n7 2 1 5 9 10 0 0 50 0 0\n", false, 0, 0, 0, 0, 0, 0, 0, 0, 0,
         0, 0, 0, 1, 0, 0},
        {"v2 aborted counted and dropped", 1, "jobs v1 1\n7 2 4 5 9 10 0 0 50 0 0\n", false, 0, 0, 0, 0, 0, 0, 0, 0,
         0, 0, 0, 0, 0, 0, 1},
        {"v2 failed counted and kept", 2, "jobs v1 1\n7 2 2 5 9 10 0 0 50 0 0\n", true, 7, 2, 2, 5, 9, -1, -1, 10, 0,
         0, 0, 50, 0, 1, 0},
        {"v2 only the counted lines", 2, "jobs v1 0\n7 2 0 5 9 10 0 0 50 0 0\n", false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
         0, 0, 0, 0, 0},
        {"v3 named header", 3, "jobs sz=1 done=4 failed=2 aborted=1\n7 2 0 5 9 10 0 0 50 0 0\n", true, 7, 2, 0, 5, 9,
         -1, -1, 10, 0, 0, 0, 50, 4, 2, 1},
        {"v4 nine numbers", 4, "sz=1 done=0 failed=0 aborted=0\n7 12 0 5 9 10 33 1 50 0 0\n", true, 7, 12, 0, 5, 9,
         -1, -1, 10, 33, 0, 1, 50, 0, 0, 0},
        {"v4 line read as v5", 5, "sz=1 done=0 failed=0 aborted=0\n7 12 0 5 9 10 33 1 50 0 0\n", false, 0, 0, 0, 0,
         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"v5 with progress", 5, "sz=1 done=0 failed=0 aborted=0\n7 13 0 5 9 10 0 6 1 50 0 0\n", true, 7, 13, 0, 5, 9,
         -1, -1, 10, 0, 6, 1, 50, 0, 0, 0},
        {"v20 kills 7 of 8", 20, "sz=1 done=0 failed=0 aborted=0\n7 11 0 5 0 -1,-1 12 0 7 8 96 0 0\n", true, 7, 11,
         0, 5, 0, -1, -1, 12, 0, 4, 5, 96, 0, 0, 0},
        {"v20 kills 8 of 8", 20, "sz=1 done=0 failed=0 aborted=0\n7 11 8 5 0 -1,-1 12 0 8 8 96 0 0\n", true, 7, 11,
         8, 5, 0, -1, -1, 12, 0, 5, 5, 96, 0, 0, 0},
        {"v20 kills 3 of 8", 20, "sz=1 done=0 failed=0 aborted=0\n7 11 0 5 0 -1,-1 12 0 3 8 96 0 0\n", true, 7, 11,
         0, 5, 0, -1, -1, 12, 0, 3, 5, 96, 0, 0, 0},
        {"v39 kills kept", 39, "sz=1 done=0 failed=0 aborted=0\n7 11 0 5 0 -1,-1 12 0 7 8 96 0 0\n", true, 7, 11, 0,
         5, 0, -1, -1, 12, 0, 7, 8, 96, 0, 0, 0},
        {"v47 cell", 47, "sz=3 done=1 failed=2 aborted=3\n7 12 0 5 0 40,41 12 33 0 1 96 0 0\n", true, 7, 12, 0, 5, 0,
         40, 41, 12, 33, 0, 1, 96, 1, 2, 3},
        {"v48 current", 48,
         "done=1 failed=2 aborted=3 fix_job_towns=_ // comment\n\n   7 12 0   5   0  40, 41 12 33  0  1       96 0 0\n",
         true, 7, 12, 0, 5, 0, 40, 41, 12, 33, 0, 1, 96, 1, 2, 3},
    };
    // For kill jobs at version 20 the goal of 8 becomes 5. Progress 3 stays 3, and 8 of 8 becomes
    // 5 of 5, but 7 becomes 4, so lowering the goal does not finish an open job. At version 39 the
    // same 7 of 8 is left alone.
    for (const old_row_t& r : rows) {
        SCOPED_TRACE(r.what);
        jobs_reset();
        // The read succeeds even for rows whose job is dropped: a bad job line costs that job, not
        // the file.
        ASSERT_TRUE(read_as(r.ver, r.file));
        const job_store_t& st = job_st();
        EXPECT_EQ(st.done, r.done);
        EXPECT_EQ(st.failed, r.failed);
        EXPECT_EQ(st.aborted, r.aborted);
        if (!r.kept) {
            EXPECT_TRUE(st.job_map.empty());
            continue;
        }
        ASSERT_EQ(st.job_map.size(), 1u);
        const job_rec_t& j = st.job_map.begin()->second;
        EXPECT_EQ(st.job_map.begin()->first, r.id);
        // Comparing the fields as one list prints them together when a row fails.
        const std::vector<int32_t> got = {j.id,    j.type, j.flags, j.src,   j.dst,   j.dst_x,
                                          j.dst_y, j.dur,  j.mon,   j.cur_v, j.max_v, j.pay};
        const std::vector<int32_t> want = {r.id,    r.type, r.flags, r.src,   r.dst,   r.dst_x,
                                           r.dst_y, r.dur,  r.mon,   r.cur_v, r.max_v, r.pay};
        EXPECT_EQ(got, want);
    }
}

TEST_F(JobsFileTest, MissingFileKeepsTheStoreAndBadHeadersRefuse)
{
    job_st().job_map[2] = rec(2, 2, 5);
    job_st().done = 6;
    save_ver = 48;
    // No "none" folder was made. A missing file counts as success and leaves jobs and counters as
    // they were, unlike an empty file, which is refused below.
    EXPECT_TRUE(read_jobs_file(prog.file("none/")));
    EXPECT_EQ(job_st().job_map.size(), 1u);
    EXPECT_EQ(job_st().done, 6);

    struct row_t {
        int32_t ver;
        const char* file;
    };
    // Each header is wrong for its version: no text at all, the older sz form at 48, a town that
    // is not a number, the newest form at 20, no leading "jobs" at 3, and "v2" where version 2
    // expects "v1".
    const row_t bad[] = {
        {48, ""},
        {48, "sz=1 done=0 failed=0 aborted=0\n"},
        {48, "done=1 failed=2 aborted=3 fix_job_towns=4,x\n"},
        {20, "done=1 failed=2 aborted=3 fix_job_towns=_\n"},
        {3, "sz=1 done=0 failed=0 aborted=0\n"},
        {2, "jobs v2 1\n7 2 0 5 9 10 0 0 50 0 0\n"},
    };
    for (const row_t& r : bad) {
        SCOPED_TRACE(r.file);
        debug_capture_t dbg;
        EXPECT_FALSE(read_as(r.ver, r.file));
    }
}

TEST_F(JobsFileTest, BadLinesAreSkippedAndTheOthersRead)
{
    const char* hdr = "done=0 failed=0 aborted=0 fix_job_towns=_ // c\n\n";
    struct row_t {
        const char* line;
        const char16_t* why;
    };
    const std::string long_itm = "179," + std::string(260, '1');
    // The table below keeps a bare pointer into this string, so it must be a named variable that
    // outlives the loop and not a temporary.
    const std::string long_line = "9 2 0 5 9 -1,-1 10 0 0 0 50 " + long_itm + " 0";
    const row_t rows[] = {
        {"9 2 0 5 9 -1,-1 10 0 0", u"too few fields"},
        {"9 2 0 5 9 -1,-1 10 0 0 0 50 0", u"too few fields"},
        {"9 0 0 5 9 -1,-1 10 0 0 0 50 0 0", u"no such job kind"},
        {"9 99 0 5 9 -1,-1 10 0 0 0 50 0 0", u"no such job kind"},
        {"-4 2 0 5 9 -1,-1 10 0 0 0 50 0 0", u"id below 1"},
        {"0 2 0 5 9 -1,-1 10 0 0 0 50 0 0", u"id below 1"},
        {"9 2 0 5 9 -1,-1 10 0 0 0 50 x,1 0", u"item text unreadable"},
        {"9 2 0 5 9 -1,-1 10 0 0 0 50 0 1,2,3", u"item text unreadable"},
        {long_line.c_str(), u"item text too long"},
        {"nine two", u"too few fields"},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.line);
        jobs_reset();
        debug_capture_t dbg;
        // The bad row sits between two good ones, so finding job 3 proves that reading went on
        // after the refusal.
        const std::string file = std::string(hdr) + "1 2 0 5 9 -1,-1 10 0 0 0 50 0 0\n" + r.line +
                                 "\n3 2 0 5 9 -1,-1 10 0 0 0 50 0 0\n";
        ASSERT_TRUE(read_as(48, file));
        // The count also covers the rows with id -4 or 0, which the check for job 9 would not
        // notice.
        EXPECT_EQ(job_st().job_map.size(), 2u);
        EXPECT_TRUE(job_exists(1) && job_exists(3));
        EXPECT_FALSE(job_exists(9));
        EXPECT_TRUE(dbg.has(r.why)) << dbg.all();
        // The reader's number for the bad row, which is the fourth line of the text if the blank
        // one after the header is counted.
        EXPECT_TRUE(dbg.has(u"line 3")) << dbg.all();
    }
}

TEST_F(JobsFileTest, DuplicateIdsKeepTheLaterLineAndTheLowestDurIsHeld)
{
    debug_capture_t dbg;
    ASSERT_TRUE(read_as(48, "done=0 failed=0 aborted=0 fix_job_towns=_\n"
                            "5 2 0 5 9 -1,-1 10 0 0 0 50 0 0\n"
                            "5 3 0 5 9 -1,-1 -2147483648 0 0 0 70 0 0\n"));
    ASSERT_TRUE(job_exists(5));
    // Type 3 and pay 70 both come from the second line, so the later record replaces the first as
    // a whole.
    EXPECT_EQ(job_by_id(5).type, 3);
    EXPECT_EQ(job_by_id(5).pay, 70);
    // Long expired either way, and one more day's count-down stays inside int32.
    EXPECT_LT(job_by_id(5).dur, -100000);
    EXPECT_GT(job_by_id(5).dur, -2147483647);
    EXPECT_TRUE(dbg.has(u"job 5 listed twice")) << dbg.all();
}

TEST_F(JobsFileTest, Version47SaveRebuildsTheFixedTownsFromTheHeldJobs)
{
    wsite_t* a = site_create({1, 1}, 2, 0, Str(u"A"));
    wsite_t* b = site_create({9, 1}, 2, 0, Str(u"B"));
    wsite_t* c = site_create({1, 9}, 1, 0, Str(u"C"));
    // The site files listed each town's offers; held jobs 2 (from B) and 5 (from A), 8 lost.
    a->jobs = {1};
    b->jobs = {3, 4};
    c->jobs = {6};
    // Job 7 is refused for its item text "zz" and job 8 has no line, so these two ids point at
    // nothing once the file is read.
    plyr_pty().jobs = {2, 5, 8, 7};
    const std::string file = "sz=1 done=0 failed=0 aborted=0\n"
                             "1 2 0 " + std::to_string(a->id) + " 9 -1,-1 10 0 0 0 50 0 0\n"
                             "2 2 0 " + std::to_string(b->id) + " 9 -1,-1 10 0 0 0 50 0 0\n"
                             "3 2 0 " + std::to_string(b->id) + " 9 -1,-1 10 0 0 0 50 0 0\n"
                             "4 2 0 " + std::to_string(b->id) + " 9 -1,-1 10 0 0 0 50 0 0\n"
                             "5 2 0 " + std::to_string(a->id) + " 9 -1,-1 10 0 0 0 50 0 0\n"
                             "6 2 0 " + std::to_string(c->id) + " 9 -1,-1 10 0 0 0 50 0 0\n"
                             "7 2 0 " + std::to_string(a->id) + " 9 -1,-1 10 0 0 0 50 zz 0\n";
    debug_capture_t dbg;
    ASSERT_TRUE(read_as(47, file));
    // A version 47 header has no town list, so it is rebuilt from the held jobs before the
    // clean-up. The order matters: jobs_drop_lost empties the offers of towns not on the list, and
    // with no list A and B would lose theirs too.
    jobs_fix_towns_rebuild();
    jobs_drop_lost();
    // The towns follow the order of the party's jobs: 2 gives B, then 5 gives A. Town C has no
    // held job and is left out, so its offer goes.
    EXPECT_EQ(fix_job_towns(), (std::vector<int32_t>{b->id, a->id}));
    EXPECT_EQ(a->jobs, std::vector<int32_t>{1});
    EXPECT_EQ(b->jobs, (std::vector<int32_t>{3, 4}));
    EXPECT_TRUE(c->jobs.empty());
    EXPECT_FALSE(job_exists(6));
    for (int32_t id : {1, 2, 3, 4, 5})
        EXPECT_TRUE(job_exists(id)) << id;
    // Job 7's line was refused and 8 was never there: both leave the party's list.
    EXPECT_EQ(plyr_pty().jobs, (std::vector<int32_t>{2, 5}));
}

TEST_F(JobsFileTest, AfterACurrentLoadUnfixedTownsLoseTheirListsButNotTheRecords)
{
    wsite_t* a = site_create({1, 1}, 2, 0, Str(u"A"));
    wsite_t* b = site_create({9, 1}, 2, 0, Str(u"B"));
    a->jobs = {1};
    b->jobs = {2};
    ASSERT_TRUE(read_as(48, "done=0 failed=0 aborted=0 fix_job_towns=" + std::to_string(a->id) +
                                "\n1 2 0 " + std::to_string(a->id) + " 9 -1,-1 10 0 0 0 50 0 0\n"));
    // Added by hand after the read, since the file lists only job 1. B is not a fixed town, so
    // jobs_drop_lost clears its list but leaves this record in the store, whereas the version 47
    // steps above also erased record 6.
    job_st().job_map[2] = rec(2, 2, b->id);
    jobs_drop_lost();
    EXPECT_EQ(a->jobs, std::vector<int32_t>{1});
    EXPECT_TRUE(b->jobs.empty());
    EXPECT_TRUE(job_exists(2));
}

TEST_F(JobsFileTest, MonthEndDropsOffersNotHeldAndTheFixedTowns)
{
    wsite_t* a = site_create({1, 1}, 2, 0, Str(u"A"));
    wsite_t* b = site_create({9, 1}, 2, 0, Str(u"B"));
    // Jobs 1 and 2 come from A, job 3 from B. Only 2 is held, so it alone outlives the month, and
    // A loses its offer although it is a fixed town.
    for (int32_t id : {1, 2, 3})
        job_st().job_map[id] = rec(id, 2, id == 3 ? b->id : a->id);
    a->jobs = {1};
    b->jobs = {3};
    plyr_pty().jobs = {2};
    fix_job_towns() = {a->id};
    jobs_month_reset();
    EXPECT_TRUE(fix_job_towns().empty());
    EXPECT_EQ(job_st().job_map.size(), 1u);
    EXPECT_TRUE(job_exists(2));
    EXPECT_TRUE(a->jobs.empty());
    EXPECT_TRUE(b->jobs.empty());

    // A town's own offers go when it is cleared; a held job stays.
    job_st().job_map[4] = rec(4, 2, b->id);
    // Held job 2 is put on B's list on purpose: clearing the town empties the whole list but
    // erases only the record that the party does not hold.
    b->jobs = {4, 2};
    jobs_site_clear(*b);
    EXPECT_FALSE(job_exists(4));
    EXPECT_TRUE(job_exists(2));
    EXPECT_TRUE(b->jobs.empty());
}

}  // namespace
