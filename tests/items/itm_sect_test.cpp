// Tests of item arrays as sections of a key/value document: the lines of the non-empty slots, no
// section for an all-empty array, the empty line before a section, and reading that empties the
// array and never writes past its end.
#include "items/itm_sect.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/kv_doc.h"
#include "base/rnd.h"
#include "base/utf.h"

namespace {

// An item with every saved field set apart from the others.
itm2_t sect_item(int32_t id)
{
    itm2_t it(id, 3);
    it.enh = 2;
    it.pwr = 5;
    it.ies[0] = 7;
    it.ies[3] = 127;
    it.flags = 0x10;
    it.mat = 9;
    it.lv = 4;
    it.seed = 77;
    it.sub = 2;
    it.uses = 6;
    it.uniq = 11;
    return it;
}

std::string sect_out(const kv_doc_t& doc) { return utf8_from_wcs(doc.out.view()); }

TEST(ItmSect, WritesOnlyNonEmptySlotsAfterAnEmptyLine)
{
    std::array<itm2_t, 5> items{};
    items[1] = sect_item(40);
    items[4] = sect_item(41);
    kv_doc_t doc;
    doc.put_int("gold", 5);
    write_item_section(doc, "itms", items);
    EXPECT_EQ(sect_out(doc), "gold=5\n\n[itms]\n1=40,3,2,5,7,0,0,127,16,9,4,77,2,6,11\n"
                             "4=41,3,2,5,7,0,0,127,16,9,4,77,2,6,11\n");

    kv_doc_t first;
    write_item_section(first, "itms", items);
    EXPECT_EQ(sect_out(first).rfind("[itms]\n", 0), 0u) << "no empty line at the start of a text";

    kv_doc_t none;
    std::array<itm2_t, 5> empty{};
    none.put_int("gold", 5);
    write_item_section(none, "itms", empty);
    EXPECT_EQ(sect_out(none), "gold=5\n") << "an all-empty array writes no section line";
}

TEST(ItmSect, ReadEmptiesTheArrayAndKeepsToItsBounds)
{
    std::array<itm2_t, 5> src{};
    src[0] = sect_item(40);
    src[3] = sect_item(42);
    kv_doc_t doc;
    write_item_section(doc, "itms", src);
    kv_doc_t in;
    in.parse_text(doc.out);

    std::array<itm2_t, 5> got{};
    got.fill(sect_item(99));
    read_item_section(in, "itms", got);
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].id, src[i].id);
        EXPECT_TRUE(got[i].id == 0 || (got[i].seed == 77 && got[i].uniq == 11 && got[i].cnt == 3));
    }

    // Keys past the end, negative ones and a slot of another section do not land in the array.
    kv_doc_t odd;
    odd.parse_text(Str(u"[itms]\n7=40,1,0,0,0,0,0,0,0,0,0,0,0,0,0\n5=40,1,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
                       u"-1=40,1,0,0,0,0,0,0,0,0,0,0,0,0,0\n2=broken\n[other]\n1=40,1,0,0,0,0,0,0,0,0,0,0,0,0,0\n"));
    std::array<itm2_t, 5> small{};
    small.fill(sect_item(99));
    read_item_section(odd, "itms", small);
    for (const itm2_t& it : small) EXPECT_EQ(it.id, 0);

    std::array<itm2_t, 2> missing{};
    missing.fill(sect_item(99));
    read_item_section(odd, "nothing", missing);
    EXPECT_EQ(missing[0].id, 0);
    EXPECT_EQ(missing[1].id, 0) << "a missing section leaves every slot empty";
}

TEST(ItmSect, SeededStoresReadBackIdentical)
{
    // Stores of the callers' sizes, some slots empty, every saved field drawn.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        crt_srand(seed);
        const size_t n = seed % 4 == 0 ? 500 : (seed % 4 == 1 ? 20 : (seed % 4 == 2 ? 6 : 5));
        std::vector<itm2_t> src(n);
        for (itm2_t& it : src) {
            if (rnd_below(3) == 0) continue;
            it = itm2_t(static_cast<int32_t>(1 + rnd_below(9000)), static_cast<int32_t>(rnd_below(1000)));
            it.enh = static_cast<int32_t>(rnd_below(11)) - 5;
            it.pwr = static_cast<int32_t>(rnd_below(600));
            for (int32_t& e : it.ies) e = static_cast<int32_t>(rnd_below(128));
            // Bit 0x1 is the old masterwork bit that the reader moves to 0x10.
            it.flags = static_cast<uint32_t>(rnd_below(0x80000)) & ~(itm_f_old_mw | itm_f_mw);
            it.mat = static_cast<int32_t>(rnd_below(1100));
            it.lv = static_cast<int32_t>(rnd_below(30));
            it.seed = crt_rand() * 32768 + crt_rand();
            it.sub = static_cast<int32_t>(rnd_below(6));
            it.uses = static_cast<int32_t>(rnd_below(50));
            it.uniq = static_cast<int32_t>(rnd_below(20));
        }
        kv_doc_t doc;
        doc.put_int("opened_bags", 3);
        write_item_section(doc, "itms", src);
        kv_doc_t in;
        in.parse_text(doc.out);
        std::vector<itm2_t> got(n);
        read_item_section(in, "itms", got);
        kv_doc_t again;
        again.put_int("opened_bags", 3);
        write_item_section(again, "itms", got);
        ASSERT_EQ(sect_out(again), sect_out(doc));
        for (size_t i = 0; i < n; ++i) {
            Str a, b;
            item_text(src[i], a);
            item_text(got[i], b);
            ASSERT_EQ(utf8_from_wcs(a.view()), utf8_from_wcs(b.view())) << "slot " << i;
        }
    }
}

TEST(ItmSect, ANameThatCannotBeASectionWritesNothing)
{
    std::array<itm2_t, 2> items{};
    items[0] = sect_item(40);
    for (const char* name : {"", "a\nb"}) {
        kv_doc_t doc;
        doc.put_int("gold", 5);
        write_item_section(doc, name, items);
        EXPECT_EQ(sect_out(doc), "gold=5\n") << "not even the empty line";
    }
}

}  // namespace
