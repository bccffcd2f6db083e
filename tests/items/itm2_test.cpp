// Item instances: stack arithmetic, equality tests, the saved text forms and the compact list.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/str_fmt.h"
#include "itm_fixture.h"

namespace {

// Reads a narrow text with from_text.
bool read_item(itm2_t& it, const char* text) { return it.from_text(str_from_utf8(text)); }

// A random item whose every saved field is set (no obsolete bit: it would not read back as written).
itm2_t random_item(std::mt19937& g)
{
    // Ids start at 1 because id 0 is the empty item, which is written as a bare "0" and would lose
    // the other fields. The other fields take the whole signed range, so negative and extreme
    // values pass through the text as well.
    std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX), pos(1, INT32_MAX);
    itm2_t it;
    it.id = pos(g);
    it.cnt = any(g);
    it.enh = any(g);
    it.pwr = any(g);
    for (int32_t& e : it.ies) e = any(g);
    it.flags = static_cast<uint32_t>(any(g)) & ~itm_f_old_mw;
    it.mat = any(g);
    it.lv = any(g);
    it.seed = any(g);
    it.sub = any(g);
    it.uses = any(g);
    it.uniq = any(g);
    return it;
}

TEST(Itm2Text, RandomItemsRoundTripOnEverySavedField)
{
    // The fixed seed gives the same items on each run, so a failing item can be reproduced.
    std::mt19937 g(20261213);
    for (int i = 0; i < 500; ++i) {
        itm2_t a = random_item(g);
        // Unsaved fields get values here so that a writer or reader that let them through would
        // show up in b.
        a.price = 77;  // not saved
        a.res1[0] = 5;
        Str s;
        item_text(a, s);
        itm2_t b;
        ASSERT_TRUE(b.from_text(s)) << itm_str(a);
        a.price = 0;
        a.res1[0] = 0;
        EXPECT_EQ(itm_str(b), itm_str(a));
        EXPECT_EQ(b.flags, a.flags);
        EXPECT_EQ(b.price, 0);
    }
}

// The 15 saved values are id, cnt, enh, pwr, four ies, flags, mat, lv, seed, sub, uses and uniq.
// The form with 10 values stops at mat, the one with 11 adds uniq, and the one with 13 adds lv,
// seed and uniq. So uniq is last in each form longer than 10, and its position depends on the
// number of values.
TEST(Itm2Text, OlderFormsReadWithTheirMissingFieldsZero)
{
    std::mt19937 g(7);
    for (int i = 0; i < 200; ++i) {
        const itm2_t a = random_item(g);
        // Flags go through int32_t because the text holds signed numbers: a set top bit is written
        // as a negative value.
        const std::string head = std::to_string(a.id) + "," + std::to_string(a.cnt) + "," + std::to_string(a.enh) +
                                 "," + std::to_string(a.pwr) + "," + std::to_string(a.ies[0]) + "," +
                                 std::to_string(a.ies[1]) + "," + std::to_string(a.ies[2]) + "," +
                                 std::to_string(a.ies[3]) + "," + std::to_string(int32_t(a.flags)) + "," +
                                 std::to_string(a.mat);
        // Each expected item extends the one before it by the fields its form adds, and everything
        // else stays 0.
        itm2_t want10 = a;
        want10.lv = want10.seed = want10.sub = want10.uses = want10.uniq = 0;
        itm2_t want11 = want10;
        want11.uniq = a.uniq;
        itm2_t want13 = want11;
        want13.lv = a.lv;
        want13.seed = a.seed;
        const struct {
            std::string text;
            itm2_t want;
        } forms[] = {
            {head, want10},
            {head + "," + std::to_string(a.uniq), want11},
            {head + "," + std::to_string(a.lv) + "," + std::to_string(a.seed) + "," + std::to_string(a.uniq), want13},
        };
        for (const auto& f : forms) {
            itm2_t b;
            ASSERT_TRUE(read_item(b, f.text.c_str())) << f.text;
            EXPECT_EQ(itm_str(b), itm_str(f.want)) << f.text;
        }
    }
}

TEST(Itm2Text, EdgeCases)
{
    // A text starting with 0 succeeds as the empty item whatever follows, so "07,5" is not id 7.
    // Otherwise 10, 11, 13 or 15 values are accepted, while 12, 14 and 16 fail. On reading, flag
    // bit 1 is turned into bit 16: 1 becomes 16, 17 also becomes 16, and -1, which has both bits,
    // becomes -2.
    const struct {
        const char* text;
        bool ok;
        const char* read;  // the item as written back
    } cases[] = {
        {"0", true, "0"},
        {"0,5,0,0,0,0,0,0,0,0,0,0,0,0,0", true, "0"},
        {"07,5", true, "0"},
        {"", false, "0"},
        {"5", false, "0"},
        {"5,1,0,0,0,0,0,0,0,0,0,0", false, "0"},      // 12 values
        {"5,1,0,0,0,0,0,0,0,0,0,0,0,0", false, "0"},  // 14 values
        {"5,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0", false, "0"},
        {"5,2,1,0,0,0,0,0,1,3", true, "5,2,1,0,0,0,0,0,16,3,0,0,0,0,0"},  // old masterwork bit
        {"5,2,1,0,0,0,0,0,17,3,8", true, "5,2,1,0,0,0,0,0,16,3,0,0,0,0,8"},
        {"5,2,1,0,0,0,0,0,0,3,4,6,8", true, "5,2,1,0,0,0,0,0,0,3,4,6,0,0,8"},
        {"5,1,0,0,0,0,0,0,-1,0", true, "5,1,0,0,0,0,0,0,-2,0,0,0,0,0,0"},
        // A scan that stops part way must not leave the fields it did read.
        {"5,1,2,x,0,0,0,0,0,0,0,0,0,0,0", false, "0"},
        {"5,1,2,3,4,5,6,7,8,", false, "0"},
        {",,,,,,,,,", false, "0"},
        {"9,,,,,,,,,", false, "0"},
    };
    for (const auto& c : cases) {
        // The item starts out filled, price included, so the checks prove that success and failure
        // both clear the old contents.
        itm2_t it(3, 3);
        it.price = 9;
        EXPECT_EQ(read_item(it, c.text), c.ok) << c.text;
        EXPECT_EQ(itm_str(it), c.read) << c.text;
        EXPECT_EQ(it.price, 0) << c.text;
    }
}

TEST(Itm2Text, ReadingKeepsTheOwner)
{
    itm2_t it;
    // The cast just makes a recognisable non-null pointer; the test compares it and does not
    // follow it. Both a good and a failed read must leave it in place, although they reset the
    // saved fields.
    it.owner = reinterpret_cast<unit_t*>(&it);
    EXPECT_TRUE(read_item(it, "5,1,0,0,0,0,0,0,0,0"));
    EXPECT_FALSE(read_item(it, "5,1"));
    EXPECT_EQ(it.owner, reinterpret_cast<unit_t*>(&it));
}

class Itm2List : public ItmDbTest {};

TEST_F(Itm2List, RandomListsRoundTrip)
{
    std::mt19937 g(99);
    // Counts start at 1 because a stored 0 on a real item is read back as 1 and would not round
    // trip.
    std::uniform_int_distribution<int32_t> id(1, INT32_MAX), n(1, INT32_MAX), price(INT32_MIN, INT32_MAX);
    for (int len = 0; len < 20; ++len) {
        std::vector<itm2_t> v(static_cast<size_t>(len));
        for (itm2_t& it : v) {
            it.id = id(g);
            it.cnt = n(g);
            // About a third of the prices are 0, since a zero price is left out of the text and
            // the entry then has two numbers instead of three.
            it.price = g() % 3 == 0 ? 0 : price(g);
        }
        const Str s = itm_list_text(v);
        // Starting with three entries makes the parser both shrink and grow the vector as len runs
        // from 0 to 19.
        std::vector<itm2_t> back(3);
        itm_list_parse(s, back);
        ASSERT_EQ(back.size(), v.size()) << utf8_from_wcs(s.view());
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(back[i].id, v[i].id);
            EXPECT_EQ(back[i].cnt, v[i].cnt);
            EXPECT_EQ(back[i].price, v[i].price);
        }
    }
}

TEST_F(Itm2List, EdgeCases)
{
    // An empty list is written "_". A piece with an id alone gets count 1 and stops the parse, so
    // "7,1" after "5" is lost. A piece with no readable id becomes an empty item and also ends the
    // list, as in "x;12,3". A fourth number is dropped without ending it, and negative counts are
    // kept.
    const struct {
        const char* text;
        const char* back;  // the list as written again
    } cases[] = {
        {"", "_"},
        {"_", "_"},
        {"12,3;7,1,250", "12,3;7,1,250"},
        {"12,3;5;7,1", "12,3;5,1"},  // a short piece ends the list and is kept
        {"12,0", "12,1"},
        {"0,0", "0,0"},
        {"12,3;", "12,3;0,0"},
        {"x;12,3", "0,0"},
        {";", "0,0"},
        {"__", "0,0"},
        {"12,-4,3", "12,-4,3"},
        {"1,2,3,4;5,6", "1,2,3;5,6"},
    };
    for (const auto& c : cases) {
        // Four filled entries are passed in, so any left over from before the parse would appear
        // in the text written back.
        std::vector<itm2_t> v(4, itm2_t(9, 9));
        itm_list_parse(str_from_utf8(c.text), v);
        EXPECT_EQ(utf8_from_wcs(itm_list_text(v).view()), c.back) << c.text;
    }
}

TEST_F(Itm2List, ParsedEntriesTakeChargesAndKeepTheirOwners)
{
    put(5000, 18).max_uses = 3;
    std::vector<itm2_t> v(1);
    // The first entry already exists and is reused: its owner must survive while its enh is
    // cleared. The second is created by the parse and so has no owner.
    v[0].owner = reinterpret_cast<unit_t*>(&v);
    v[0].enh = 4;
    itm_list_parse(str_from_utf8("5000,2;12,1"), v);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].owner, reinterpret_cast<unit_t*>(&v));
    EXPECT_EQ(v[0].enh, 0);
    EXPECT_EQ(v[0].uses, 3);
    EXPECT_EQ(v[1].uses, 0);
    EXPECT_EQ(v[1].owner, nullptr);
}

class Itm2Stack : public ItmDbTest {};

TEST_F(Itm2Stack, ConstructionAndSet)
{
    // The constructor stores the count as given, while count() gives the effective one: a real
    // item with a stored 0 counts as 1, and an item with id 0 counts as 0 whatever is stored.
    const itm2_t made(5, 0);
    EXPECT_EQ(made.cnt, 0);
    EXPECT_EQ(made.count(), 1);
    EXPECT_EQ(itm2_t(0, 4).count(), 0);
    put(5000, 18).max_uses = 4;
    itm2_t it;
    it.enh = 3;
    // Unlike the constructor, set raises a count of 0 to 1 for a real item. It also fills uses
    // from the template's max_uses, returns that number and clears the other fields such as enh.
    EXPECT_EQ(it.set(5000, 0), 4);
    EXPECT_EQ(it.cnt, 1);
    EXPECT_EQ(it.uses, 4);
    EXPECT_EQ(it.enh, 0);
    EXPECT_EQ(it.set(0, 0), 0);
    EXPECT_EQ(it.cnt, 0);
    itm2_t b;
    // assign_n takes its count from the second argument, not from the source's 9, and raises 0 to
    // 1 unless the source is empty.
    b.assign_n(itm2_t(5, 9), 0);
    EXPECT_EQ(b.cnt, 1);
    b.assign_n(itm2_t(0, 9), 0);
    EXPECT_EQ(b.cnt, 0);
}

TEST_F(Itm2Stack, CountArithmetic)
{
    enum op_t { add, trim, setc };
    // Adding starts from the effective count, so 0 plus 2 gives 3, and it stops at 2147483647
    // while still returning the full 100 asked for. Trimming returns how many were removed: 5 cut
    // to 3 gives 2, and a limit of 0 or less empties the item. Setting returns its argument even
    // when nothing changes, as with a negative count or an empty item.
    const struct {
        int32_t id, cnt;  // before
        op_t op;
        int32_t n;
        int32_t ret, id_after, cnt_after;
    } cases[] = {
        {5, 1, add, -1, -1, 0, 0},
        {5, 0, add, 0, 0, 5, 0},  // nothing happens, not even raising 0 to 1
        {5, 0, add, 2, 2, 5, 3},
        {5, 2, add, -3, -3, 0, 0},
        {5, 0, add, -1, -1, 0, 0},
        {5, 2147483640, add, 100, 100, 5, 2147483647},
        {5, 5, trim, 3, 2, 5, 3},
        {5, 2, trim, 3, 0, 5, 2},
        {5, 3, trim, 3, 0, 5, 3},
        {5, 0, trim, 0, 1, 0, 0},
        {5, 4, trim, 0, 4, 0, 0},
        {5, 4, trim, -2, 4, 0, 0},  // no more than was there
        {5, 0, trim, -9, 1, 0, 0},
        {0, 0, trim, 0, 0, 0, 0},
        {5, 4, setc, 0, 0, 0, 0},
        {5, 4, setc, -1, -1, 5, 4},
        {5, 4, setc, 7, 7, 5, 7},
        {0, 0, setc, 7, 7, 0, 0},
    };
    for (const auto& c : cases) {
        itm2_t it(c.id, c.cnt);
        // A non-zero enh gives the rows that empty the item another field to clear.
        it.enh = c.id ? 2 : 0;
        const int32_t r = c.op == add ? it.add_count(c.n) : c.op == trim ? it.trim_count(c.n) : it.set_count(c.n);
        const std::string what = "op " + std::to_string(c.op) + " n " + std::to_string(c.n) + " on " +
                                 std::to_string(c.id) + "x" + std::to_string(c.cnt);
        EXPECT_EQ(r, c.ret) << what;
        EXPECT_EQ(it.id, c.id_after) << what;
        EXPECT_EQ(it.cnt, c.cnt_after) << what;
        if (it.id == 0) {
            EXPECT_EQ(itm_str(it), "0") << what;  // emptied means every field
        }
    }
}

TEST_F(Itm2Stack, UsingChargesUsesUpOneItemAtATime)
{
    put(5000, 18).max_uses = 5;
    itm2_t it;
    it.set(5000, 3);
    it.uses = 1;
    // The last charge of the current item is spent, so one item leaves the stack and the next
    // starts with its full 5 charges.
    it.use_charge(1);
    EXPECT_EQ(it.cnt, 2);
    EXPECT_EQ(it.uses, 5);
    it.use_charge(2);
    EXPECT_EQ(it.cnt, 2);
    EXPECT_EQ(it.uses, 3);
    // With 3 charges left, asking for 7 uses up one item; the 4 beyond that are not taken from the
    // next, which still starts at 5.
    it.use_charge(7);
    EXPECT_EQ(it.cnt, 1);
    EXPECT_EQ(it.uses, 5);
    it.use_charge(5);
    EXPECT_EQ(it.id, 0);
    // A stored count of 0 stands for one item, so spending its single charge empties it.
    itm2_t one(5000, 0);
    one.uses = 1;
    one.use_charge(1);
    EXPECT_EQ(one.id, 0);
}

TEST_F(Itm2Stack, StackMaximumByPlace)
{
    put(5001, 3, 10);  // arrows
    put(5002, 3, 11);  // bolts
    put(5003, 3, 12);  // sling stones
    put(5004, 3, 5);
    put(5005, 1, 0).wpn.wflags = 0x100;  // thrown axe
    put(5006, 1, 0).wpn.wflags = 0x200;
    put(5007, 18);
    // Place 0 allows 1000000000 and place 1 a single item. At the other places the template
    // decides: arrows get 30 even when enhanced, bolts and sling stones 20. The thrown axe gets 5
    // when plain but 1 when enhanced. Id 4999, which this test does not put, gets 5 at place 2.
    const struct {
        int32_t id, enh, place, max;
    } cases[] = {
        {5001, 0, 0, 1000000000}, {5001, 0, 1, 1}, {5001, 0, 2, 30}, {5001, 3, 2, 30}, {5002, 0, 2, 20},
        {5003, 0, 3, 20},         {5004, 0, 2, 1}, {5005, 1, 2, 1},  {5005, 0, 2, 5},  {5006, 2, 2, 1},
        {5007, 0, 2, 5},          {5007, 0, 1, 1}, {4999, 0, 2, 5},  {5005, 1, 0, 1000000000},
    };
    for (const auto& c : cases) {
        itm2_t it(c.id, 1);
        it.enh = c.enh;
        EXPECT_EQ(it.stack_max(c.place), c.max) << c.id << " +" << c.enh << " at " << c.place;
    }
}

TEST(Itm2Compare, SameKindAndCovers)
{
    // The base values are non-zero so that a row can lower a field as well as raise it, as "lv
    // down" and "ies" do.
    itm2_t base(5, 3);
    base.enh = 2;
    base.flags = 0x10;
    base.lv = 4;
    base.pwr = 8;
    base.ies[3] = 127;
    using field_t = void (*)(itm2_t&);
    // For covers, id and pwr must be equal, while enh, lv and flags must be at least as high as
    // the other's. Flags compare as signed numbers, not as bit sets: 0x80000010 contains the bits
    // of 0x10 but is negative, so it does not cover it. The fields mat, uniq, seed, sub and ies
    // break same_kind but do not matter to covers.
    const struct {
        const char* name;
        field_t change;
        bool same, covers, covered;  // same_kind, changed covers base, base covers changed
    } cases[] = {
        {"cnt", [](itm2_t& i) { i.cnt = 9; }, true, true, true},
        {"uses", [](itm2_t& i) { i.uses = 9; }, true, true, true},
        {"price", [](itm2_t& i) { i.price = 9; }, true, true, true},
        {"owner", [](itm2_t& i) { i.owner = reinterpret_cast<unit_t*>(&i); }, true, true, true},
        {"reserved", [](itm2_t& i) { i.res2[8] = 1; }, true, true, true},
        {"id", [](itm2_t& i) { i.id = 6; }, false, false, false},
        {"pwr", [](itm2_t& i) { i.pwr = 9; }, false, false, false},
        {"enh up", [](itm2_t& i) { i.enh = 3; }, false, true, false},
        {"lv down", [](itm2_t& i) { i.lv = 1; }, false, false, true},
        {"flags up", [](itm2_t& i) { i.flags = 0x11; }, false, true, false},
        {"flags sign", [](itm2_t& i) { i.flags = 0x80000010; }, false, false, true},
        {"mat", [](itm2_t& i) { i.mat = 1; }, false, true, true},
        {"uniq", [](itm2_t& i) { i.uniq = 1; }, false, true, true},
        {"seed", [](itm2_t& i) { i.seed = 1; }, false, true, true},
        {"sub", [](itm2_t& i) { i.sub = 1; }, false, true, true},
        {"ies", [](itm2_t& i) { i.ies[3] = 0; }, false, true, true},
        {"ies first", [](itm2_t& i) { i.ies[0] = 1; }, false, true, true},
    };
    for (const auto& c : cases) {
        itm2_t o = base;
        c.change(o);
        EXPECT_EQ(o.same_kind(base), c.same) << c.name;
        EXPECT_EQ(base.same_kind(o), c.same) << c.name;
        EXPECT_EQ(o.covers(base), c.covers) << c.name;
        EXPECT_EQ(base.covers(o), c.covered) << c.name;
    }
}

TEST(Itm2Legacy, ImagesReadFieldByFieldAndResetLegacy)
{
    uint8_t img[itm_image_words * 4];
    for (size_t w = 0; w < itm_image_words; ++w) {
        // Each word holds its index plus one, so an expected value names the word it came from:
        // uses is 10 and is read from word 9. Word 2 holds flags and gets a value with the top bit
        // set, to check that it survives.
        const uint32_t v = w == 2 ? 0x80000011u : uint32_t(w + 1);
        // The bytes are laid out lowest first, whatever the byte order of the machine running the
        // test.
        for (size_t b = 0; b < 4; ++b) img[4 * w + b] = uint8_t(v >> (8 * b));
    }
    itm2_t it = itm2_from_image(img);
    EXPECT_EQ(it.id, 1);
    EXPECT_EQ(it.enh, 2);
    EXPECT_EQ(it.flags, 0x80000011u);
    EXPECT_EQ(it.uses, 10);
    EXPECT_EQ(it.res1[5], 16);
    EXPECT_EQ(it.ies[0], 17);
    EXPECT_EQ(it.ies[3], 20);
    EXPECT_EQ(it.res2[8], 29);
    // The image has a non-zero word between res2[8] and price, yet no pointer is taken from it.
    EXPECT_EQ(it.owner, nullptr);
    EXPECT_EQ(it.price, 31);
    EXPECT_EQ(it.cnt, 32);
    it.owner = reinterpret_cast<unit_t*>(&it);
    // The reset clears mat, lv, seed, sub, uses, uniq and the reserved words, and leaves price and
    // owner alone. The flags also stay: 0x80000011 is written as -2147483631, with the old bit 1
    // still set.
    it.reset_legacy();
    EXPECT_EQ(itm_str(it), "1,32,2,5,17,18,19,20,-2147483631,0,0,0,0,0,0");
    EXPECT_EQ(it.res1[5] + it.res2[8], 0);
    EXPECT_EQ(it.price, 31);
    EXPECT_NE(it.owner, nullptr);

    // In the older image the first eight words are id, enh, four ies, flags and cnt. It has no pwr
    // there, so that field reads as 0.
    uint8_t old[itm_image_old_words * 4];
    for (size_t w = 0; w < itm_image_old_words; ++w)
        for (size_t b = 0; b < 4; ++b) old[4 * w + b] = uint8_t((w + 1) >> (8 * b));
    EXPECT_EQ(itm_str(itm2_from_old_image(old)), "1,8,2,0,3,4,5,6,7,0,0,0,0,0,0");
}

class Itm2Tally : public ItmDbTest {};

TEST_F(Itm2Tally, PairsAndTriples)
{
    std::vector<itm2_t> v = {itm2_t(5, 0), itm2_t(0, 3), itm2_t(7, 4)};
    std::vector<int32_t> ints = {1, 1};
    // The old contents of ints are replaced and the empty item gets no pair.
    itm_vec_to_pairs(v, ints);
    EXPECT_EQ(ints, (std::vector<int32_t>{5, 0, 7, 4}));  // stored counts

    put(5000, 18).max_uses = 2;
    std::vector<itm2_t> back(1, itm2_t(1, 1));
    // A count of 0 becomes 1 and charges are filled in from the template. The lone 9 at the end
    // has no count and is dropped.
    itm_vec_from_pairs({5000, 0, 7, 4, 9}, back);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(itm_str(back[0]), "5000,1,0,0,0,0,0,0,0,0,0,0,0,2,0");
    EXPECT_EQ(itm_str(back[1]), "7,4,0,0,0,0,0,0,0,0,0,0,0,0,0");

    // A triple is id, count and enh. A negative id stands for a potion whose pwr is the number
    // without its sign, so -30 gives id 169 with pwr 30. Here a count of 0 stays 0, unlike in
    // pairs, and the leftover 4 is dropped.
    itm_vec_from_triples({-30, 2, 1, 8, 0, 3, 4}, back);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(itm_str(back[0]), "169,2,1,30,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(itm_str(back[1]), "8,0,3,0,0,0,0,0,0,0,0,0,0,0,0");
}

TEST_F(Itm2Tally, AddCountsEffectiveCountsByKeyAndEnh)
{
    itm2_t one(5, 0), three(5, 3), plus(5, 2), potion(itm_id_potion, 0), empty;
    plus.enh = 1;
    potion.pwr = 40;
    std::vector<int32_t> t;
    // Rows are key, count and enh. The plain items add 1 and 3 to make 4, and the enhanced one
    // gets its own row. A potion's key is its negated pwr, so the two additions share the row for
    // -40. The empty item adds no row.
    for (const itm2_t* it : {&one, &three, &plus, &potion, &empty, &potion}) itm_tally_add(t, *it);
    EXPECT_EQ(t, (std::vector<int32_t>{5, 4, 0, 5, 2, 1, -40, 2, 0}));

    std::vector<int32_t> p = {9, 1, 5};  // a broken last pair is not joined to the new row
    for (const itm2_t* it : {&one, &plus, &potion}) itm_tally_add_pair(p, *it);  // pairs ignore enh
    EXPECT_EQ(p, (std::vector<int32_t>{9, 1, 5, 3, -40, 1}));
    // Adding to a key that already has a pair raises its count in place, from 3 to 4, without a
    // new row.
    itm_tally_add_pair(p, one);
    EXPECT_EQ(p, (std::vector<int32_t>{9, 1, 5, 4, -40, 1}));
}

}  // namespace
