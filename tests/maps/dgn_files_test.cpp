// Tests of a dungeon layer's knowledge and files: the exploration text (rows of stored texts,
// round trips over generated layers, damaged texts), the cleared check, the seeded draw, and the
// configuration, layout and old file texts with their damaged forms.
#include "maps/dgn_files.h"

#include <gtest/gtest.h>

#include "base/kv_doc.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "maps_test_util.h"
#include "support/dgn_ascii.h"
#include "support/temp_program_dir.h"

namespace {

// Three rooms: A, B, C, joined by corridors.
const std::vector<std::string> three = {
    "AA-BB-CC", "AA.BB.CC", "........", "........", "........", "........", "........", "........",
};

// The states of the room records in record order; corridor records are passed over, so want lists
// A, B, C.
std::vector<uint32_t> states(const dgn_map_t& m)
{
    std::vector<uint32_t> v;
    for (const dgn_room_t& r : m.rooms)
        if (r.kind & dgn_room)
            v.push_back(r.state);
    return v;
}

TEST(DgnExp, StoredTextsApplied)
{
    // An element is a state number, and one with the glimpse bit 2 carries x,y,w,h after it:
    // "2,3,4,3,3" is state 2 with a 3 x 3 rectangle at (3,4). One bad element refuses the whole
    // text.
    struct row_t {
        const char* text;
        bool applied;
        std::vector<uint32_t> want;  // rooms A, B, C
    };
    // The map has two corridor records before the three rooms: five elements in all.
    const row_t rows[] = {
        {"0;0;5;2,3,4,3,3;0", true, {5 | 0x40, 2, 0}},  // explored monster room comes out defeated
        {"0;0;0x40;0;0", false, {0, 0, 0}},
        {"0;0;64;64;0", true, {64, 0, 0}},             // only a room without monsters loses 0x40
        {"5;2,3,4,3,3;0", false, {0, 0, 0}},           // three elements for five records
        {"", false, {0, 0, 0}},
        {"0;0;0;0;0;", false, {0, 0, 0}},
        {"0;0;x;0;0", false, {0, 0, 0}},
        {"0;0;2,3,4;0;0", false, {0, 0, 0}},           // a glimpse needs four numbers
        {"0;0;99999999999;0;0", false, {0, 0, 0}},
        {"0;0;-3;0;0", true, {0x7FD, 0, 0}},           // unknown bits are dropped
    };
    for (const row_t& r : rows) {
        dgn_map_t m;
        // A new map for each row, so that the zeros expected after a refused text show that its
        // good elements were not applied either.
        dgn_from_rows(m, three, {{'A', dgn_monsters}});
        EXPECT_EQ(dgn_exp_apply(m, S(r.text)), r.applied) << r.text;
        EXPECT_EQ(states(m), r.want) << r.text;
    }
    dgn_map_t m;
    dgn_from_rows(m, three);
    ASSERT_TRUE(dgn_exp_apply(m, u"0;0;5;2,3,4,3,3;0"));
    const dgn_room_t& b = dgn_room_of(m, three, 'B');
    EXPECT_EQ(b.glimpse, (rect_t{3, 4, 3, 3}));
    // A map without rooms takes nothing, not even an empty text.
    dgn_map_t none;
    EXPECT_FALSE(dgn_exp_apply(none, u""));
}

TEST(DgnExp, HugeGlimpseHeldNearTheMap)
{
    dgn_map_t m;
    dgn_from_rows(m, three);
    ASSERT_TRUE(dgn_exp_apply(m, u"0;0;2,2147483647,-2147483648,5000,-7;0;0"));
    // On this 8 x 8 map a glimpse corner is held to -3..8 and its sides to 0..3: 2147483647
    // becomes 8, -2147483648 becomes -3, 5000 becomes 3 and -7 becomes 0.
    const rect_t g = dgn_room_of(m, three, 'A').glimpse;
    EXPECT_EQ(g, (rect_t{8, -3, 3, 0}));
    EXPECT_EQ(dgn_exp_store(m), u"0;0;2,8,-3,3,0;0;0");
    ASSERT_TRUE(dgn_exp_apply(m, u"0;0;2,-2147483648,2147483647,3,3;0;0"));
    EXPECT_EQ(dgn_room_of(m, three, 'A').glimpse, (rect_t{-3, 8, 3, 3}));
}

TEST(DgnExp, RoundTripsOverGeneratedLayers)
{
    rand_keep_t keep;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        crt_srand(seed);
        dgn_map_t m;
        dgn_stairs_t stairs;
        dgn_make_level(m, {3, 40 + int32_t(seed % 3) * 8, 48}, stairs, 1 + int32_t(seed % 3));
        // Records are needed whatever the call returned: stairs starts empty, so the role step
        // refuses layers 2 and 3, but the rooms are there by then.
        ASSERT_FALSE(m.rooms.empty());
        for (dgn_room_t& r : m.rooms) {
            r.state = uint32_t(crt_rand()) & dgs_all;
            // The rectangle goes into the text only with this bit, and 3 x 3 beside the record is
            // small enough to be stored and read unchanged.
            if (r.state & dgs_glimpsed)
                r.glimpse = {r.area.x - 1, r.area.y, 3, 3};
            // What applying does to defeat marks, so that the stored text is a fixed point.
            if ((r.kind & dgn_monsters) && (r.state & dgs_explored))
                r.state |= dgs_defeated;
            // So state 5 becomes 0x45 in a monster room, and 0x40 becomes 0 in other records,
            // corridors included.
            if (!(r.kind & dgn_monsters))
                r.state &= ~dgs_defeated;
        }
        const std::vector<dgn_room_t> before = m.rooms;
        const Str text = dgn_exp_store(m);
        // Kind and area stay, since applying takes the number of records and the monster rooms
        // from them; state and glimpse are wiped so that what is compared must come from the text.
        for (dgn_room_t& r : m.rooms)
            r = {r.kind, r.area, {}, 0};
        ASSERT_TRUE(dgn_exp_apply(m, text)) << seed;
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(m.rooms[i].state, before[i].state) << seed << " room " << i;
            if (before[i].state & dgs_glimpsed)
                EXPECT_EQ(m.rooms[i].glimpse, before[i].glimpse) << seed << " room " << i;
        }
        EXPECT_EQ(dgn_exp_store(m), text);
    }
}

TEST(DgnExp, LayerClearedAndReveal)
{
    dgn_map_t m;
    const std::vector<std::string> rows = {"AA-c-BB", "AA...BB"};
    dgn_from_rows(m, rows, {{'B', dgn_monsters}});
    EXPECT_FALSE(dgn_lyr_cleared(m));
    dgn_room_of(m, rows, 'A').state = dgs_explored;
    dgn_room_of(m, rows, 'B').state = dgs_explored;
    EXPECT_FALSE(dgn_lyr_cleared(m)) << "monsters not defeated";
    dgn_room_of(m, rows, 'B').state |= dgs_defeated;
    EXPECT_TRUE(dgn_lyr_cleared(m)) << "corridors need not be explored";

    dgn_reveal_all(m, true, true, {0, 0});
    // The states are set afresh, not added to: B was explored and defeated and keeps neither while
    // the third argument is true.
    EXPECT_EQ(dgn_room_of(m, rows, 'B').state, dgs_revealed | dgs_noticed);
    EXPECT_EQ(m.room_at({3, 0})->state, dgs_revealed | dgs_explored | dgs_noticed | dgs_looted);
    dgn_reveal_all(m, true, false, {0, 0});
    EXPECT_EQ(dgn_room_of(m, rows, 'B').state, dgs_revealed | dgs_explored | dgs_noticed | dgs_defeated);
    dgn_reveal_all(m, false, false, {0, 0});
    // With the second argument false no noticed bit is set, and room A is explored while the
    // monster room B is not.
    EXPECT_EQ(dgn_room_of(m, rows, 'A').state, dgs_revealed | dgs_explored);
    EXPECT_EQ(dgn_room_of(m, rows, 'B').state & dgs_explored, 0u);
}

TEST(DgnDraw, SeededDrawMovesTheRunningSequenceByOne)
{
    rand_keep_t keep;
    crt_srand(77);
    const int first = crt_rand();
    crt_srand(77);
    int a = 0, b = 0;
    {
        // Construction takes one value from the running generator and seeds with 1234; the end of
        // the scope reseeds with the value taken. The scope must therefore close before the next
        // number is drawn.
        const dgn_draw_t draw(1234);
        a = crt_rand();
        b = crt_rand();
    }
    // The running generator is reseeded from the value it gave first.
    const int after = crt_rand();
    crt_srand(uint32_t(first));
    EXPECT_EQ(after, crt_rand());
    crt_srand(1234);
    // The first number after seeding is dropped by the draw, so a and b are the second and third
    // numbers of seed 1234.
    crt_rand();
    EXPECT_EQ(a, crt_rand());
    EXPECT_EQ(b, crt_rand());
}

TEST(DgnFiles, ConfigurationText)
{
    dgn_cfg_t c{2, 40, 44, {12, 7}, 1, StrA("banker_boss")};
    EXPECT_EQ(dgn_cfg_text(c), u"lyrs=2\nsz=40x44\nmobs=12,7\nmob_flags=1\nboss=banker_boss\n");
    EXPECT_EQ(dgn_cfg_text(dgn_cfg_t{}), u"lyrs=0\nsz=0x0\nmobs=_\nmob_flags=0\nboss=\n");
    kv_doc_t doc;
    doc.parse_text(dgn_cfg_text(c));
    dgn_cfg_t back;
    dgn_cfg_read(doc, back);
    EXPECT_EQ(back.lyrs, 2);
    EXPECT_EQ(back.w, 40);
    EXPECT_EQ(back.h, 44);
    EXPECT_EQ(back.mobs, (std::vector<int32_t>{12, 7}));
    EXPECT_EQ(back.mob_flags, 1);
    EXPECT_EQ(back.boss, StrA("banker_boss"));
}

TEST(DgnFiles, DamagedConfigurationValuesHeld)
{
    struct row_t {
        const char* text;
        int32_t lyrs, w, h;
        std::vector<int32_t> mobs;
        int32_t flags;
    };
    // Each row starts from lyrs 3, 40 x 44, mobs {9}, flags 2.
    const row_t rows[] = {
        {"lyrs=-5", -5, 40, 44, {9}, 2},           // not positive: drawn at entry
        {"lyrs=2147483647", 255, 40, 44, {9}, 2},  // held so that layers + 1 lists fit
        {"lyrs=4x", 3, 40, 44, {9}, 2},
        {"lyrs=99999999999", 3, 40, 44, {9}, 2},
        {"sz=0x0", 3, 0, 0, {9}, 2},
        {"sz=ax", 3, 40, 44, {9}, 2},
        {"sz=40", 3, 40, 44, {9}, 2},
        {"sz=5000x-3", 3, 1024, -3, {9}, 2},
        {"mobs=1,,x", 3, 40, 44, {9}, 2},
        {"mobs=_", 3, 40, 44, {}, 2},
        {"mob_flags=q", 3, 40, 44, {9}, 2},
        {"[lyrs]\nlyrs=1", 3, 40, 44, {9}, 2},
    };
    for (const row_t& r : rows) {
        kv_doc_t doc;
        doc.parse_text(S(r.text));
        // None of the numbers is the default, so a value left alone can be told from one reset. An
        // unreadable value keeps the old one, a readable one over the cap is cut: 5000 becomes
        // 1024, while -3 passes as it is.
        dgn_cfg_t c{3, 40, 44, {9}, 2, StrA()};
        dgn_cfg_read(doc, c);
        EXPECT_EQ(c.lyrs, r.lyrs) << r.text;
        EXPECT_EQ(c.w, r.w) << r.text;
        EXPECT_EQ(c.h, r.h) << r.text;
        EXPECT_EQ(c.mobs, r.mobs) << r.text;
        EXPECT_EQ(c.mob_flags, r.flags) << r.text;
    }
}

TEST(DgnFiles, LayoutText)
{
    // List k belongs to layer k, and list 0 stays empty since layers count from 1. Lists are
    // parted by "|", points by ";", and a list without points is "_".
    const dgn_stairs_t stairs = {{}, {{3, 4}, {10, 12}}, {}};
    const std::vector<Str> exps = {Str(), Str(u"5;2,3,4,3,3;0"), Str(u"0")};
    const Str text = dgn_layout_text(stairs, exps);
    EXPECT_EQ(text, u"dgn_downs=_|3,4;10,12|_\n[dgn_exps]\n0=\n1=5;2,3,4,3,3;0\n2=0\n");
    EXPECT_EQ(dgn_layout_text({}, {}), u"dgn_downs=_\n[dgn_exps]\n");
    kv_doc_t doc;
    doc.parse_text(text);
    dgn_stairs_t s2;
    std::vector<Str> e2;
    dgn_layout_read(doc, s2, e2);
    EXPECT_EQ(s2, stairs);
    EXPECT_EQ(e2, exps);
}

TEST(DgnFiles, DamagedLayoutHeld)
{
    // This makes 301 lists; with at most 255 layers and the unused list 0 there can be 256.
    Str many = u"dgn_downs=_";
    for (int i = 0; i < 300; ++i)
        many += u"|1,1";
    struct row_t {
        Str text;
        size_t lists, texts;
    };
    // Each row starts from two lists and two texts.
    const row_t rows[] = {
        {Str(u"dgn_downs=1,2;x"), 2, 2},
        {Str(u"dgn_downs=1,2|3"), 2, 2},
        {many, 2, 2},                                   // more lists than layers can have
        {Str(u"dgn_downs=_"), 0, 2},
        {Str(u"[dgn_exps]\n2147483647=5\n-1=3\nq=1"), 2, 0},  // no usable index
        {Str(u"[dgn_exps]\n3=5"), 2, 4},
    };
    for (const row_t& r : rows) {
        kv_doc_t doc;
        doc.parse_text(r.text);
        // One bad point refuses the whole dgn_downs value and both old lists stay. The section
        // instead replaces the texts: index 3 gives four of them, 0 to 3, and with no usable index
        // none is left.
        dgn_stairs_t s = {{}, {{1, 1}}};
        std::vector<Str> e = {Str(), Str(u"0")};
        dgn_layout_read(doc, s, e);
        EXPECT_EQ(s.size(), r.lists) << r.text.view().size();
        EXPECT_EQ(e.size(), r.texts) << r.text.view().size();
    }
}

TEST(DgnFiles, OldFilesWithAndWithoutHeaders)
{
    // text1 is what the layer file gives for index 1: its first line is skipped as a header
    // whatever it says.
    struct row_t {
        const char* dgn;
        const char* lyr;
        bool read;
        size_t lists;
        const char16_t* text1;
    };
    const row_t rows[] = {
        {"dgn v1 2\nstairs_0=_\nstairs_1=3,4;5,6\n", "lyr v1 anything\n5;0\n", true, 2, u"5;0"},
        {"stairs_0=_\nstairs_1=3,4;5,6\n", "header\n5;0\n", true, 2, u"5;0"},
        {"dgn v2 2\nstairs_0=_\n", "", false, 0, u""},       // another version
        {"dgn v1 2\n", "", false, 0, u""},                    // no line after the header
        {"", "", false, 0, u""},
        {"stairs_0=_\nstairs_1=3,4\n", "lyr v1\n", true, 2, u""},  // no text after the header
        {"stairs_0=_\nbad line\n", "h\n7\n", true, 2, u"7"},
    };
    for (const row_t& r : rows) {
        temp_program_dir_t prog;
        // An empty string stands for a file that is not written, so these rows also test missing
        // files.
        if (*r.dgn)
            prog.write("slot/dgns/dgn_1_5.txt", r.dgn);
        if (*r.lyr)
            prog.write("slot/dgns/lyr_1_5_1.txt", r.lyr);
        dgn_stairs_t s;
        std::vector<Str> e;
        EXPECT_EQ(dgn_old_read(prog.file("slot/"), 1, 5, s, e), r.read) << r.dgn;
        EXPECT_EQ(s.size(), r.lists) << r.dgn;
        if (r.read) {
            // There is one text per stairs list, and the rows that can be read have two lists, so
            // index 1 exists. A line that cannot be read still counts as a list.
            ASSERT_EQ(e.size(), r.lists);
            EXPECT_EQ(e[1], Str(r.text1)) << r.dgn;
        }
    }
    temp_program_dir_t prog;
    prog.write("slot/dgns/dgn_1_5.txt", "dgn v1 2\nstairs_0=_\nstairs_1=3,4;5,6\n");
    dgn_stairs_t s;
    std::vector<Str> e;
    // No layer file exists here, and the read still succeeds; the empty list 0 keeps the points at
    // index 1.
    ASSERT_TRUE(dgn_old_read(prog.file("slot/"), 1, 5, s, e));
    EXPECT_EQ(s, (dgn_stairs_t{{}, {{3, 4}, {5, 6}}}));
}

}  // namespace
