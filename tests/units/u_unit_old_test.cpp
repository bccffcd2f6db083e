// Tests of the old binary character block: images of each format band written by our own byte
// writer and read back, the power renumbering through compatibility files in a temporary program
// folder, the two action-bar layouts, every cut of a valid block, and the old-item repairs.
#include "units/save/u_unit_old.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/str_test_util.h"
#include "items/itm.h"
#include "items/itm_db.h"
#include "rules/pwr.h"
#include "rules/session.h"
#include "support/temp_program_dir.h"
#include "u_old_img.h"
#include "units/record/u_unit.h"
#include "units/save/u_pty_old.h"

namespace u_unit_old_test {

// A compatibility file's bytes: UTF-16LE after the mark FF FE, CR LF line ends.
std::string utf16_file(std::u16string_view text, bool bom = true)
{
    std::string out = bom ? std::string("\xFF\xFE") : std::string();
    for (char16_t c : text) {
        // The length 2 is given because the second byte is zero and a plain C string would stop
        // before it. The line feed itself is added by the two lines below, so one line end becomes
        // the bytes 0D 00 0A 00.
        if (c == u'\n') out += std::string("\r\0", 2);
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// Current powers: the ids of today's table, under the keys the compatibility files name.
constexpr int32_t now_melee = 2, now_use_itm = 5, now_spark = 700, now_lb = 2070, now_hb = 2061;

// Gives each test a small power table, compatibility files for formats 8410 and 8511 in a
// temporary program folder, and a way back for global state. One test changes save_ver, and
// u_read_old leaves its format in old_pty_last_fmt, so without the restore one test could alter
// the result of the next.
class UnitOldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (auto [id, key] : {std::pair{now_melee, u"atk_melee"}, {now_use_itm, u"ord_use_itm"}, {now_spark, u"spl_spark"},
                               {now_lb, u"wp_lb"}, {now_hb, u"wp_hb"}})
            pwr_new(id, id < 10)->k = Str(key);
        // Old ids: 12 the strike, 9 the item action, 33 (34 a format later) the spark, 41 crossbows.
        compat(8410, u"atk_melee=12\nord_use_itm=9\nspl_spark=33\nwp_xbow=41\nwp_sword=42\n");
        compat(8511, u"atk_melee=12\nord_use_itm=9\nspl_spark=34\n");
        pwr_compat_reset();
    }
    void TearDown() override
    {
        pwrs_free();
        pwr_compat_reset();
        itm_db_clear();
        save_ver = ver_keep_;
        old_pty_last_fmt = fmt_keep_;
    }
    void compat(int32_t fmt, std::u16string_view text, bool bom = true)
    {
        prog.write("data/save_compatibility/pwr_ids_" + std::to_string(fmt) + ".txt", utf16_file(text, bom));
    }
    // Sorting makes the result independent of the order in which the power container is walked, so
    // a test can compare it with a plain ascending list.
    static std::vector<int32_t> pwr_ids(const unit_t& u)
    {
        std::vector<int32_t> ids;
        for (const auto& [id, e] : u.pwrs.ents) ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    temp_program_dir_t prog;
    int32_t ver_keep_ = save_ver, fmt_keep_ = old_pty_last_fmt;
};

// The first row has no tag and is read as format 8410: 12 becomes 2, 33 becomes 700, 41 (wp_xbow)
// becomes 2070 under the present key wp_lb, and 77 is in no line and is dropped. In the 8511 row
// the spark is 34, so there it is 33 that is dropped. The 8512 row keeps its ids as they are, with
// no table written for it.
TEST_F(UnitOldTest, EachFormatBandReadsItsLayout)
{
    const struct {
        int32_t tag;    // 0: no tag
        int32_t fmt;    // the format read
        std::vector<int32_t> old_ids;
        std::vector<int32_t> now_ids;
        int32_t mat;    // material of the main-hand item: only the full item layout has one
    } rows[] = {
        {0, 8410, {12, 33, 41, 77}, {now_melee, now_spark, now_lb}, 0},
        {8410, 8410, {12, 33}, {now_melee, now_spark}, 0},
        {8511, 8511, {12, 34, 33}, {now_melee, now_spark}, 0},
        {8512, 8512, {now_melee, now_spark}, {now_melee, now_spark}, 4},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.tag);
        old_unit_t o;
        o.fmt = r.tag;
        o.pwrs = r.old_ids;
        const old_bytes_t m = unit_image(o);
        unit_t u;
        const old_unit_read_t got = u_read_old(u, m.b);
        EXPECT_EQ(got.fmt, r.fmt);
        EXPECT_EQ(old_pty_last_fmt, r.fmt) << "kept program-wide for the backup of arena runs";
        EXPECT_TRUE(got.whole);
        EXPECT_TRUE(got.ok);
        EXPECT_EQ(got.at, m.b.size());
        EXPECT_EQ(u8(u.name), "Aldra");
        EXPECT_EQ(u8(u.img), "spr_ftr");
        EXPECT_EQ(u8(u.face), "face_07");
        EXPECT_EQ((std::vector<int32_t>{u.kind, u.rank, u.bld, u.race, u.cls, u.lv}), (std::vector<int32_t>{2, 3, -2, 4, 5, 3}));
        EXPECT_EQ(u.abis, (std::array<int32_t, 6>{15, 14, 13, 12, 11, 10}));
        EXPECT_EQ(u.abis4, (std::array<int32_t, 6>{1, 0, 0, 0, 0, 0}));
        EXPECT_EQ(u.hp, 21) << "the later hit points replace those inside the block";
        EXPECT_EQ(u.xp, 3500);
        EXPECT_EQ(pwr_ids(u), r.now_ids);
        EXPECT_EQ(u.eqpts.cur_wpn_set, 2);
        EXPECT_EQ(u.eqpts.eqps[0].id, 9110);
        EXPECT_EQ(u.eqpts.eqps[0].enh, 2);
        EXPECT_EQ(u.eqpts.eqps[0].mat, r.mat);
        EXPECT_EQ(u.eqpts.bk_wpns[0].id, 9111);
        EXPECT_EQ(u.eqpts.bk_wpns[0].enh, 6);
    }
}

// Checks how a file's lines become a table from old id to current id, where 0 means that no
// current power answers to the old id. A bad line stops the reading but keeps what came before: in
// the second row 12 still gives 2, while 41, listed after the bad line, gives 0. A key that no
// current power has is different: it loses only its own id, and the line after it still counts.
TEST_F(UnitOldTest, CompatibilityFilesRenumberUntilTheirFirstBadLine)
{
    const struct {
        const char* what;
        std::u16string text;
        bool bom;
        std::vector<std::pair<int32_t, int32_t>> old_to_now;
    } rows[] = {
        {"renamed weapon groups", u"wp_xbow=41\nwp_sword = 42 \n", true, {{41, now_lb}, {42, now_hb}}},
        {"a line without = ends it", u"atk_melee=12\nspl_spark\nwp_xbow=41\n", true, {{12, now_melee}, {41, 0}}},
        {"a value of 0 ends it", u"atk_melee=12\nspl_spark=0\nwp_xbow=41\n", true, {{12, now_melee}, {41, 0}}},
        {"a value that is no number ends it", u"atk_melee=12\nwp_xbow=x\nspl_spark=33\n", true, {{12, now_melee}, {33, 0}}},
        {"an unknown key", u"pf_gone=7\natk_melee=12\n", true, {{7, 0}, {12, now_melee}}},
        {"ids 0, negative, absent and huge", u"atk_melee=2000000000\n", true,
         {{0, 0}, {-3, 0}, {5, 0}, {2000000000, now_melee}}},
        {"trailing empty lines", u"atk_melee=12\n\n\n", true, {{12, now_melee}}},
        {"no byte-order mark: one byte per character", u"atk_melee=12\n", false, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // All rows reuse format number 9001, so the table of the row before has to be dropped
        // before the new file is looked up.
        pwr_compat_reset();
        if (r.bom) {
            compat(9001, r.text);
        } else {
            std::string narrow;
            for (char16_t c : r.text) narrow += static_cast<char>(c);
            prog.write("data/save_compatibility/pwr_ids_9001.txt", narrow);
        }
        for (auto [old_id, now] : r.old_to_now) EXPECT_EQ(pwr_compat_id(9001, old_id), now) << old_id;
        if (!r.bom) EXPECT_EQ(pwr_compat_id(9001, 12), now_melee) << "the narrow file reads too";
    }
    pwr_compat_reset();
    EXPECT_TRUE(pwr_compat_table(9002).empty()) << "no file";
    EXPECT_EQ(pwr_compat_id(9002, 12), 0) << "no table: every power goes";
    old_unit_t o;
    o.fmt = 9002 - 1000;  // a format below today's whose table is missing
    o.pwrs = {12, 33};
    // This file exists but has no lines, which leads to an empty table: both 12 and 33 are lost.
    // The spark added before the read must go too, because the block's power list replaces the
    // unit's.
    prog.write("data/save_compatibility/pwr_ids_8002.txt", "");
    unit_t u;
    u.pwrs.add(now_spark, false);
    u_read_old(u, unit_image(o).b);
    EXPECT_TRUE(pwr_ids(u).empty());
}

TEST_F(UnitOldTest, ActionBarInBothLayouts)
{
    // With its tag: 80 entries and the page; an item chosen for action 5 was a pointer: none kept.
    old_unit_t o;
    o.fmt = 8512;
    o.bar = {{now_melee, 0}, {now_use_itm, 0x0040C0DE}, {-4, 25}, {4, 2}};
    o.bar.resize(80, {0, 0});
    o.bar[79] = {now_spark, 0};
    // Stored in one byte as 0x80, which would come back as 128 if it were read without a sign.
    o.page = -128;
    unit_t u;
    u.act_bar.ents[50] = {now_spark, 0};
    u_read_old(u, unit_image(o).b);
    EXPECT_EQ(u.act_bar.ents[0], (act_ent_t{now_melee, 0}));
    EXPECT_EQ(u.act_bar.ents[1], (act_ent_t{now_use_itm, 0}));
    EXPECT_EQ(u.act_bar.ents[2], (act_ent_t{-4, 25})) << "other values stay";
    EXPECT_EQ(u.act_bar.ents[3], (act_ent_t{4, 2}));
    EXPECT_EQ(u.act_bar.ents[50], (act_ent_t{})) << "the bar is cleared first";
    EXPECT_EQ(u.act_bar.ents[79], (act_ent_t{now_spark, 0}));
    EXPECT_EQ(u.act_bar.page, -128) << "the page byte is signed";

    // Without it: 20 entries, renumbered under an old format, and action 5 added when missing.
    old_unit_t a;
    a.bar_tagged = false;
    // The ids follow the 8410 table: 33 becomes 700 and 12 becomes 2. Old id 77 has no line there,
    // which leaves entry 2 as the first free one, and that is where the missing item action is
    // put.
    a.bar = {{33, 0}, {12, 0}, {77, 0}};
    a.bar.resize(20, {0, 0});
    a.bar[19] = {12, 0};
    unit_t v;
    v.act_bar.ents[30] = {now_spark, 0};
    v.act_bar.page = 1;
    const old_unit_read_t got = u_read_old(v, unit_image(a).b);
    EXPECT_TRUE(got.whole);
    EXPECT_EQ(v.act_bar.ents[0], (act_ent_t{now_spark, 0}));
    EXPECT_EQ(v.act_bar.ents[1], (act_ent_t{now_melee, 0}));
    EXPECT_EQ(v.act_bar.ents[19], (act_ent_t{now_melee, 0}));
    EXPECT_EQ(v.act_bar.ents[2], (act_ent_t{now_use_itm, 0})) << "the unknown power's place takes the item action";
    EXPECT_EQ(v.act_bar.ents[30], (act_ent_t{})) << "entries 21 to 80 are empty";
    EXPECT_EQ(v.act_bar.page, 1) << "the old layout has no page";
}

// Cuts a valid block at every length short of the whole and checks that fields complete before the
// cut are stored while later ones keep the unit's former value. ASSERT stops the test at the first
// broken length instead of failing again for those after it.
TEST_F(UnitOldTest, EveryCutKeepsWhatCameBefore)
{
    old_unit_t o;
    o.fmt = 8511;
    o.pwrs = {12, 34};
    const old_bytes_t whole = unit_image(o);
    // Each text is a 4-byte count followed by two bytes per character: 10 for Aldra, 14 each for
    // spr_ftr and face_07. That puts name_end at 33, fixed_at at 89 and hp_end, below, at 243.
    const size_t name_end = 12 + 7 + 4 + 10, fixed_at = name_end + 6 + 4 + 14 + 7 + 4 + 14 + 7;
    const size_t hp_end = fixed_at + 140 + 6 + 8;
    for (size_t n = 0; n < whole.b.size(); ++n) {
        const std::vector<uint8_t> cut(whole.b.begin(), whole.b.begin() + static_cast<std::ptrdiff_t>(n));
        unit_t u;
        // Start values that the block does not contain, so an untouched field can be told from one
        // that was read.
        u.name = S("Kept");
        u.xp = 7;
        u.pwrs.add(now_hb, false);
        const old_unit_read_t got = u_read_old(u, cut);
        ASSERT_FALSE(got.whole) << n;
        ASSERT_LE(got.at, n);
        ASSERT_EQ(u8(u.name), n >= name_end ? "Aldra" : "Kept") << n;
        // Experience is stored twice. It stays 7 until the value inside the block is complete at
        // 169 bytes, is then 999, and turns 3500 once the later one is complete at 243.
        ASSERT_EQ(u.xp, n >= hp_end ? 3500 : n >= fixed_at + 80 ? 999 : 7) << n;
        ASSERT_EQ(u.lv, n >= fixed_at + 24 ? 3 : 0) << n;
        // The powers change once their count is read: the ids there, renumbered.
        const size_t count_end = hp_end + 7 + 4;
        // count_end is 254 and each id takes four bytes: up to 253 bytes the old power stays, from
        // 254 the list is empty, from 258 it holds the strike, and from 262 the spark as well.
        const std::vector<int32_t> want = n < count_end ? std::vector<int32_t>{now_hb}
                                          : n < count_end + 4 ? std::vector<int32_t>{}
                                          : n < count_end + 8 ? std::vector<int32_t>{now_melee}
                                                              : std::vector<int32_t>{now_melee, now_spark};
        ASSERT_EQ(pwr_ids(u), want) << n;
    }
    // The file reader says where the file ended, once, naming it.
    const size_t at = hp_end + 3;
    // The cut is at 246, three bytes past the hit points and experience. Those three bytes
    // complete nothing, so the message has to name 243.
    prog.write("units/1001.u", std::string(whole.b.begin(), whole.b.begin() + static_cast<std::ptrdiff_t>(at)));
    unit_t u;
    Str said;
    EXPECT_TRUE(u_read_old_file(u, prog.file("units/1001.u"), &said)) << "the level came before the cut";
    EXPECT_NE(u8(said).find("units/1001.u"), std::string::npos) << u8(said);
    EXPECT_NE(u8(said).find("after " + std::to_string(hp_end) + " bytes"), std::string::npos) << u8(said);
}

TEST_F(UnitOldTest, BadCountsAndLevels)
{
    // The power count's place in a full-layout block without powers: after hp and xp and a gap.
    const auto count_at = [](const old_bytes_t& m) { return m.b.size() - (8 + 16 + 23 * 128 + 4 + 10 + 640 + 46) - 4; };
    const auto put = [](old_bytes_t& m, size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) m.b[at + size_t(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    };
    // The two results are independent: ok needs a level above 0 to have been read, whole needs the
    // reading to reach the block's end. Level 0 gives whole without ok; the huge power count gives
    // ok without whole, because the level is stored before it. A count of -1 acts as 0 for powers
    // but is refused for the name. In the last row 23 is where the name's characters begin: with
    // 100 bytes from there on, the count would be 51, which needs 102 bytes.
    const struct {
        const char* what;
        int32_t lv;
        std::function<void(old_bytes_t&)> damage;
        bool whole, ok;
        const char* name;
    } rows[] = {
        {"level 0", 0, [](old_bytes_t&) {}, true, false, "Aldra"},
        {"level -1", -1, [](old_bytes_t&) {}, true, false, "Aldra"},
        {"power count -1", 3, [&](old_bytes_t& m) { put(m, count_at(m), -1); }, true, true, "Aldra"},
        {"power count 2147483647", 3, [&](old_bytes_t& m) { put(m, count_at(m), 2147483647); }, false, true, "Aldra"},
        {"name longer than the file", 3, [&](old_bytes_t& m) { put(m, 12 + 7, 0x7F000000); }, false, false, "Kept"},
        {"name count -1", 3, [&](old_bytes_t& m) { put(m, 12 + 7, -1); }, false, false, "Kept"},
        // More units than bytes left, though fewer than bytes: the count is of two-byte units.
        {"name count past half the rest", 3,
         [&](old_bytes_t& m) { put(m, 12 + 7, static_cast<int32_t>((m.b.size() - 23) / 2 + 1)); }, false, false, "Kept"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        old_unit_t o;
        o.fmt = 8512;
        o.lv = r.lv;
        old_bytes_t m = unit_image(o);
        r.damage(m);
        unit_t u;
        u.name = S("Kept");
        u.pwrs.add(now_hb, false);
        const old_unit_read_t got = u_read_old(u, m.b);
        EXPECT_EQ(got.whole, r.whole);
        EXPECT_EQ(got.ok, r.ok);
        EXPECT_LE(got.at, m.b.size());
        EXPECT_EQ(u8(u.name), r.name);
        if (r.whole) EXPECT_TRUE(pwr_ids(u).empty()) << "no ids: the powers are cleared";
    }
    // A character without a level is no character for the oldest saves.
    old_unit_t none;
    none.lv = 0;
    const old_bytes_t m = unit_image(none);
    prog.write("units/pc_1.u", std::string(m.b.begin(), m.b.end()));
    EXPECT_EQ(u_old_pc_load(prog.file("units/pc_1.u")), nullptr);
    EXPECT_EQ(u_old_pc_load(prog.file("units/pc_2.u")), nullptr) << "a missing file";
    old_unit_t one;
    const old_bytes_t m1 = unit_image(one);
    prog.write("units/pc_3.u", std::string(m1.b.begin(), m1.b.end()));
    const std::unique_ptr<unit_t> pc = u_old_pc_load(prog.file("units/pc_3.u"));
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(u8(pc->name), "Aldra");
    EXPECT_EQ(pc->kind, 2) << "read as a character file";
}

// The save version decides first: in the rows up to 24 the enhancement of item 520 is cut from 9
// to 5, and at 25 nothing changes. With save version 1 the unit's own version matters too: 0 also
// clears uniq, while 20 keeps the 77.
TEST_F(UnitOldTest, OldItemRepairsBySaveVersion)
{
    itm_db().by_id[520].bes = {50, 0, 0, 0};
    itm_db().by_id[521].t = 1;
    const struct {
        int32_t save, ver;
        int32_t enh520, uniq;
    } rows[] = {
        {1, 0, 5, 0},     // no version in the oldest saves: the fields old records lacked go
        {1, 20, 5, 77},   // a version: they stay
        {24, 0, 5, 77},   // a later save: only the cap
        {25, 0, 9, 77},   // after version 24: nothing
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.save << "/" << r.ver);
        save_ver = r.save;
        unit_t u;
        u.ver = r.ver;
        u.eqpts.eqps[19] = itm2_t(520, 1);
        u.eqpts.eqps[19].enh = 9;
        u.eqpts.eqps[19].uniq = 77;
        u.eqpts.bk_wpns[5] = itm2_t(521, 1);
        u.eqpts.bk_wpns[5].enh = 9;
        unit_fix_old_items(u);
        EXPECT_EQ(u.eqpts.eqps[19].enh, r.enh520);
        EXPECT_EQ(u.eqpts.eqps[19].uniq, r.uniq);
        EXPECT_EQ(u.eqpts.bk_wpns[5].enh, 9) << "another kind keeps its enhancement";
    }
}

}  // namespace u_unit_old_test
