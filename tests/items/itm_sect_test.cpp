// Tests of item arrays as sections of a key/value document: the lines of the non-empty slots, no
// section for an all-empty array, the empty line before a section, and reading that empties the
// array and never writes past its end.
#include "items/itm_sect.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/kv_doc.h"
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

}  // namespace
