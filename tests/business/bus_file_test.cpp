// "buss.txt": the exact text of the current layout, write -> read -> write identical, the older
// layout of version-43 slots, the event field's forms, fields at and past their limits, cut and
// malformed lines, and the missing file.
#include "business/bus_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "rules/session.h"

namespace bus_file_test {

// An event record of the five stored numbers and the permanent modifier.
bus_evt_rec_t rec(int32_t id, int32_t seed, int32_t months, int32_t phase, int32_t good, int32_t pmt = 0)
{
    // The modifier decides how the record is written: with pmt 0 it takes the five-number form,
    // otherwise only the id and pmt reach the file.
    bus_evt_rec_t r;
    r.id = id, r.seed = seed, r.months = months, r.phase = phase, r.good = good, r.pmt = pmt;
    return r;
}

// Both the list of businesses and save_ver are globals that the reader and writer work on, so the
// fixture clears the list on both sides of a test and puts the version back afterwards.
class BusFile : public TempProgramDirTest {
protected:
    void SetUp() override
    {
        clear_businesses();
        save_ver = save_ver_current;
    }
    void TearDown() override
    {
        clear_businesses();
        save_ver = ver_;
    }

    // Reads a file text as the loader does: the first line the header, empty lines dropped.
    void read_text(const std::string& text, int32_t ver)
    {
        // The version has to be set before the load, because the loader picks the line layout by
        // it. It also stays set after the call, which is why each call names its version. The load
        // replaces the list, so references to earlier businesses must not be used afterwards.
        prog.write("slot/buss.txt", text);
        save_ver = ver;
        load_businesses(prog.file("slot/"));
    }
    // The file text of the list now, as UTF-8 with "\n" line breaks.
    static std::string text() { return u8(bus_file_text()); }

    // Fills the columns with mostly different numbers so that two swapped fields show up in a
    // comparison. The id is not set here: bus_new takes the next one after last_bus_id, so a
    // caller sets that first when it expects a certain id.
    static bus_t& full_business()
    {
        bus_t& b = bus_new();
        b.t = 17, b.loc = 8888, b.skl = 4050, b.uid = 12, b.sz = 2, b.ups = 15, b.upms = 1, b.runs = 9, b.chks = 8;
        b.sucs = 6, b.pss = 2, b.pfs = 0, b.mtns = 1, b.brks = 0;
        b.cur_g = -50, b.get_g = 1200, b.ups_g = 300, b.spc_buy = 100, b.spc_pay = 400, b.ras = 10, b.flags = 0x18;
        // The second record has -3 as both seed and modifier on purpose. It is written as "9,-3",
        // and the reader puts that second number into both fields, so another seed would not
        // survive the round trip.
        b.evts = {rec(5, 123, 2, 1, 0), rec(9, -3, 0, 0, 0, -3)};
        b.spcs = {41, 42};
        b.prds = {8150, 4};
        b.cfts = {-494, 2, 3, 27, 1, 0};
        b.n = S("Forge");
        b.d = S("Line one\nLine two");
        return b;
    }

private:
    int32_t ver_ = save_ver;
};

// The blank line after the header is part of the expected text. The only variable part is the last
// id.
constexpr const char* hdr_line =
    "last_bus_id=%d // id t loc skl uid sz ups upms runs chks sucs pss pfs mtns brks 0 0 0 0 0 cur_g get_g ups_g "
    "spc_buy spc_pay ras 0 0 0 flags _ evts spcs prds cfts n d\n\n";

std::string hdr(int32_t last)
{
    char buf[512];
    snprintf(buf, sizeof buf, hdr_line, last);
    return buf;
}

TEST_F(BusFile, CurrentLayoutExactlyWithCrLfAndNoMark)
{
    // The ids follow from this: the plain business gets 7 and the full one 8, and the header then
    // says 8.
    last_bus_id = 6;
    bus_new();
    full_business();
    bus_t& empty = *buss.front();
    empty.t = 11, empty.n = S("Stall 1");
    save_businesses(prog.dir());
    // The first fifteen numbers are padded to four places, the gold fields and the flags to eight,
    // and the reserved zeros are not padded. An empty list is a lone underscore, flags 0x18 appear
    // as 24, and a line break in the notes becomes a backslash and an n, which keeps each business
    // on one line.
    const std::string want =
        hdr(8) +
        "   7   11    0    0    0    0    0    0    0    0    0    0    0    0    0 0 0 0 0 0 "
        "       0        0        0        0        0        0 0 0 0        0 _ _ _ _ _ {Stall 1} {}\n"
        "   8   17 8888 4050   12    2   15    1    9    8    6    2    0    1    0 0 0 0 0 0 "
        "     -50     1200      300      100      400       10 0 0 0       24 _ 5,123,2,1,0;9,-3 41,42 8150,4 "
        "-494,2,3,27,1,0 {Forge} {Line one\\nLine two}\n";
    EXPECT_EQ(text(), want);
    // bus_file_text gives plain line feeds while the file on disk has a carriage return before
    // each, so the expected text is converted before the whole file is compared. A mark at the
    // start of the file would fail the comparison too.
    std::string crlf;
    for (char c : want) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    EXPECT_EQ(prog.read("buss.txt"), crlf);
}

TEST_F(BusFile, WriteReadWriteIsIdenticalAndKeepsEveryField)
{
    // The two businesses get the ids 41 and 42, so the header read back must give 42.
    last_bus_id = 40;
    full_business();
    bus_t& odd = bus_new();
    // Unknown type and followers, int32 extremes, a brace, a backslash and line breaks of both kinds.
    odd.t = 999, odd.uid = INT32_MAX, odd.cur_g = INT32_MIN, odd.get_g = INT32_MAX, odd.flags = -1;
    odd.spcs = {123456789};
    // The backslash and n in this name are two ordinary characters. They must come back as such
    // and not turn into a line break, unlike the real breaks in the notes below.
    odd.n = S("A}b\\n{c");
    // The pair of carriage return and line feed comes back as a single line feed, so these notes
    // are not identical to the original after reading, though the file text is.
    odd.d = S("x\r\ny\nz}\\");
    odd.evts = {rec(INT32_MAX, INT32_MIN, 7, 1, 2)};
    const std::string first = text();
    read_text(first, save_ver_current);
    ASSERT_EQ(buss.size(), 2u);
    EXPECT_EQ(text(), first);
    EXPECT_EQ(last_bus_id, 42);
    const bus_t& a = *buss[0];
    EXPECT_EQ((std::vector<int32_t>{a.id, a.t, a.loc, a.skl, a.uid, a.sz, a.ups, a.upms, a.runs, a.chks, a.sucs, a.pss,
                                    a.pfs, a.mtns, a.brks, a.cur_g, a.get_g, a.ups_g, a.spc_buy, a.spc_pay, a.ras,
                                    a.flags}),
              (std::vector<int32_t>{41, 17, 8888, 4050, 12, 2, 15, 1, 9, 8, 6, 2, 0, 1, 0, -50, 1200, 300, 100, 400, 10,
                                    0x18}));
    EXPECT_EQ(a.spcs, (std::vector<int32_t>{41, 42}));
    EXPECT_EQ(a.prds, (std::vector<int32_t>{8150, 4}));
    EXPECT_EQ(a.cfts, (std::vector<int32_t>{-494, 2, 3, 27, 1, 0}));
    ASSERT_EQ(a.evts.size(), 2u);
    EXPECT_EQ((std::vector<int32_t>{a.evts[0].id, a.evts[0].seed, a.evts[0].months, a.evts[0].phase, a.evts[0].good,
                                    a.evts[0].pmt}),
              (std::vector<int32_t>{5, 123, 2, 1, 0, 0}));
    // The permanent record's short form: its id and modifier; months and phase 0.
    EXPECT_EQ((std::vector<int32_t>{a.evts[1].id, a.evts[1].pmt, a.evts[1].months, a.evts[1].phase}),
              (std::vector<int32_t>{9, -3, 0, 0}));
    EXPECT_EQ(u8(a.d), "Line one\nLine two");
    const bus_t& b = *buss[1];
    EXPECT_EQ(u8(b.n), "A}b\\n{c");
    EXPECT_EQ(u8(b.d), "x\ny\nz}\\");
    EXPECT_EQ(b.uid, INT32_MAX);
    EXPECT_EQ(b.cur_g, INT32_MIN);
    EXPECT_EQ(b.t, 999);
    EXPECT_EQ(b.spcs, (std::vector<int32_t>{123456789}));
}

TEST_F(BusFile, EmptyListWritesTheHeaderOnlyAndReadsBack)
{
    last_bus_id = 5;
    EXPECT_EQ(text(), hdr(5));
    // This business raises the last id to 6. Reading a file with only a header must therefore both
    // empty the list and set the id back to 5.
    bus_new();
    read_text(hdr(5), save_ver_current);
    EXPECT_TRUE(buss.empty());
    EXPECT_EQ(last_bus_id, 5);
}

TEST_F(BusFile, MissingOrEmptyFileChangesNothing)
{
    last_bus_id = 3;
    // The last id becomes 4 here, and the three loads below must leave it and the business alone.
    // Text made only of line breaks counts as empty because blank lines are dropped and no header
    // remains.
    bus_new().n = S("kept");
    load_businesses(prog.file("nowhere/"));
    read_text("", save_ver_current);
    read_text("\r\n\r\n", save_ver_current);
    ASSERT_EQ(buss.size(), 1u);
    EXPECT_EQ(u8(buss[0]->n), "kept");
    EXPECT_EQ(last_bus_id, 4);
}

TEST_F(BusFile, Version43LayoutReadsPfsNinthAndNoEvents)
{
    // Both layouts have twenty numbers before cur_g, so the same line can be scanned under either.
    // Here the 4 in ninth place is pfs, followed by runs 5, chks 6, sucs 7, mtns 1 and brks 0.
    const std::string old_line =
        "   2   13   40    0    7    1    3    2    4    5    6    7    1    0 0 0 0 0 0 0      -10      900       20"
        "        5       30 0 0 0 0        8 _ _ 41 8150,2 _ {Old Inn} {first\\nsecond}\r\n";
    // 43 is the last version with the old layout, and the lower ones check that it holds for
    // everything tried below it.
    for (int32_t ver : {43, 30, 1}) {
        read_text("last_bus_id=2 // old\r\n\r\n" + old_line, ver);
        ASSERT_EQ(buss.size(), 1u) << ver;
        const bus_t& b = *buss[0];
        EXPECT_EQ((std::vector<int32_t>{b.id, b.t, b.loc, b.skl, b.uid, b.sz, b.ups, b.upms, b.pfs, b.runs, b.chks,
                                        b.sucs, b.mtns, b.brks, b.cur_g, b.get_g, b.ups_g, b.spc_buy, b.spc_pay,
                                        b.flags}),
                  (std::vector<int32_t>{2, 13, 40, 0, 7, 1, 3, 2, 4, 5, 6, 7, 1, 0, -10, 900, 20, 5, 30, 8}))
            << ver;
        // The old layout has no column for these two, so they keep 0.
        EXPECT_EQ(b.pss + b.ras, 0);
        EXPECT_TRUE(b.evts.empty());
        EXPECT_EQ(b.spcs, (std::vector<int32_t>{41}));
        EXPECT_EQ(b.prds, (std::vector<int32_t>{8150, 2}));
        EXPECT_TRUE(b.cfts.empty());
        EXPECT_EQ(u8(b.n), "Old Inn");
        EXPECT_EQ(u8(b.d), "first\nsecond");
    }
    // The same line under version 44 is read in the current layout: the ninth number is runs.
    read_text("last_bus_id=2\r\n" + old_line, 44);
    // From the ninth number on, the current order reads runs 4, chks 5, sucs 6, pss 7 and pfs 1.
    ASSERT_EQ(buss.size(), 1u);
    const bus_t& b = *buss[0];
    EXPECT_EQ((std::vector<int32_t>{b.runs, b.pss, b.pfs}), (std::vector<int32_t>{4, 7, 1}));
}

TEST_F(BusFile, EventFieldForms)
{
    // Each inner list is one expected record. With two values, as in "7,-9", the second lands in
    // the seed and is also taken as the modifier. Numbers too large for 32 bits stop at the
    // nearest limit instead of wrapping.
    struct row_t {
        const char* text;
        std::vector<std::vector<int32_t>> recs;  // id, seed, months, phase, good, pmt
    } rows[] = {
        {"_", {}},
        {"", {}},
        {"1,2,3,4,5", {{1, 2, 3, 4, 5, 0}}},
        {"7,-9", {{7, -9, 0, 0, 0, -9}}},
        {"1,2,3,4,5;7,-9;2,0,0,0,1", {{1, 2, 3, 4, 5, 0}, {7, -9, 0, 0, 0, -9}, {2, 0, 0, 0, 1, 0}}},
        // Any other count ends the field after that piece's record.
        {"1,2,3;4,5,6,7,8", {{1, 2, 3, 0, 0, 0}}},
        {"4,5,6,7,8;9", {{4, 5, 6, 7, 8, 0}, {9, 0, 0, 0, 0, 0}}},
        // A piece where no value scans still keeps its (zero) record, then ends the field.
        {"4,5,6,7,8;x;6,7", {{4, 5, 6, 7, 8, 0}, {0, 0, 0, 0, 0, 0}}},
        {"x", {{0, 0, 0, 0, 0, 0}}},
        {"1,2,3,4,5,6", {{1, 2, 3, 4, 5, 0}}},
        {"99999999999,-99999999999", {{INT32_MAX, INT32_MIN, 0, 0, 0, INT32_MIN}}},
    };
    for (const row_t& r : rows) {
        std::vector<bus_evt_rec_t> got;
        bus_evt_rec_read(S(r.text), got);
        std::vector<std::vector<int32_t>> seen;
        for (const bus_evt_rec_t& e : got) seen.push_back({e.id, e.seed, e.months, e.phase, e.good, e.pmt});
        EXPECT_EQ(seen, r.recs) << r.text;
    }
    EXPECT_EQ(u8(bus_evt_rec_write(rec(3, 4, 5, 1, 2))), "3,4,5,1,2");
    // The seed, months, phase and good count are dropped once a modifier is present.
    EXPECT_EQ(u8(bus_evt_rec_write(rec(3, 4, 5, 1, 2, -6))), "3,-6");
}

TEST_F(BusFile, FieldsAtAndPastTheirLimits)
{
    bus_t& b = bus_new();
    b.n = Str(std::u16string(64, u'n'));
    b.d = Str(std::u16string(8192, u'd'));
    // A thousand pairs make 2000 numbers in one field.
    for (int32_t i = 0; i < 1000; ++i) b.prds.insert(b.prds.end(), {100000 + i, i + 1});
    const std::string at = text();
    read_text(at, save_ver_current);
    ASSERT_EQ(buss.size(), 1u);
    // List fields far beyond 255 characters are read whole.
    EXPECT_EQ(buss[0]->prds.size(), 2000u);
    EXPECT_EQ(text(), at);

    // The writer puts out the overlong texts whole; the cut to 64 and 8192 happens on reading,
    // which is also when the messages appear. The capture must therefore exist before the read.
    buss[0]->n = Str(std::u16string(10000, u'N'));
    buss[0]->d = Str(std::u16string(10000, u'D'));
    debug_capture_t cap;
    read_text(text(), save_ver_current);
    ASSERT_EQ(buss.size(), 1u);
    EXPECT_EQ(buss[0]->n.len(), 64);
    EXPECT_EQ(buss[0]->d.len(), 8192);
    EXPECT_TRUE(cap.has(u"name of 10000 characters cut to 64")) << cap.all();
    EXPECT_TRUE(cap.has(u"notes of 10000 characters cut to 8192")) << cap.all();
}

TEST_F(BusFile, CutAndMalformedLinesKeepWhatWasScanned)
{
    // The values 1 to 6 fill cur_g to ras, so spc_pay 5 and flags 8 in a row below show that the
    // scan got through all the numbers.
    const std::string tail = " 0 0 0 0 0 1 2 3 4 5 6 0 0 0 8 _ ";
    const std::string nums15 = "3 11 0 0 7 1 0 0 0 0 0 0 0 0 0";
    // The expected values show where each scan stopped. An odd last number in prds is dropped, but
    // an unreadable one also loses the name and notes. A reserved column that is not 0 stops the
    // scan there, leaving spc_pay and flags at 0, and "7x" still gives uid 7.
    struct row_t {
        std::string line;
        int32_t id, uid, spc_pay, flags;
        std::vector<int32_t> prds;
        const char* n;
        const char* d;
    } rows[] = {
        {"3 11 0", 3, 0, 0, 0, {}, "", ""},
        {nums15 + tail + "_ _ 8150,2,7 _ {N} {D}", 3, 7, 5, 8, {8150, 2}, "N", "D"},
        {nums15 + tail + "_ _ 8150,2,x,3 _ {N} {D}", 3, 7, 5, 8, {8150, 2}, "", ""},
        {nums15 + tail + "_ _ _ _ {Ab}c} {D}", 3, 7, 5, 8, {}, "Ab", ""},
        {nums15 + tail + "_ _ _ _ {Open", 3, 7, 5, 8, {}, "Open", ""},
        {nums15 + tail + "_ _ _ _ N D", 3, 7, 5, 8, {}, "", ""},
        {nums15 + " 0 0 1 0 0 1 2 3 4 5 6 0 0 0 8 _ _ _ _ _ {N} {D}", 3, 7, 0, 0, {}, "", ""},
        {"3 11 0 0 7x 1", 3, 7, 0, 0, {}, "", ""},
        {"99999999999 11 0 0 -99999999999", INT32_MAX, INT32_MIN, 0, 0, {}, "", ""},
        {"}}}{{{", 0, 0, 0, 0, {}, "", ""},
    };
    for (const row_t& r : rows) {
        debug_capture_t cap;
        read_text("last_bus_id=1\r\n" + r.line + "\r\n", save_ver_current);
        // Even a line with nothing readable adds a business, with its fields at their defaults.
        ASSERT_EQ(buss.size(), 1u) << r.line;
        const bus_t& b = *buss[0];
        EXPECT_EQ((std::vector<int32_t>{b.id, b.uid, b.spc_pay, b.flags}),
                  (std::vector<int32_t>{r.id, r.uid, r.spc_pay, r.flags}))
            << r.line;
        EXPECT_EQ(b.prds, r.prds) << r.line;
        EXPECT_EQ(u8(b.n), r.n) << r.line;
        EXPECT_EQ(u8(b.d), r.d) << r.line;
        // Whatever was read is written in the current layout and reads back the same.
        const std::string again = text();
        // This load replaces the list, so b must not be used after it.
        read_text(again, save_ver_current);
        EXPECT_EQ(text(), again) << r.line;
    }
}

TEST_F(BusFile, LastIdBelowTheIdsReadIsRaised)
{
    debug_capture_t cap;
    // The higher id comes first, so the result must be the largest id read and not the last one.
    read_text("last_bus_id=2\r\n9 11\r\n4 11\r\n", save_ver_current);
    EXPECT_EQ(last_bus_id, 9);
    EXPECT_EQ(bus_new().id, 10);
    EXPECT_TRUE(cap.has(u"last_bus_id 2 is below business id 9")) << cap.all();
    // The first line is taken as the header even when it holds no id. The last id then stays at
    // the 10 that bus_new reached, since 5 is below it.
    read_text("no header here\r\n5 11\r\n", save_ver_current);
    EXPECT_EQ(last_bus_id, 10);
}

}  // namespace bus_file_test
