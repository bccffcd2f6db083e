// The adventure code's second names reach the right service with their arguments in their order.
#include <gtest/gtest.h>

#include <vector>

#include "base/alt_names.h"
#include "str_test_util.h"
#include "support/temp_program_dir.h"

namespace {

TEST(AltNames, ForwardToTheirServices)
{
    EXPECT_EQ(count_fits(3, 10), 3);
    EXPECT_EQ(u8(fmt_int(-42)), "-42");
    // The pairs come out in key order, whatever order they were given in.
    EXPECT_EQ(u8(int_map_text({{2, 7}, {1, 5}})), "1,5,2,7");
    // Two records of three numbers, each led by its key: looking up key 2 gives the values after
    // it, and deleting key 1 leaves the second record whole.
    int_vec_t v{1, 10, 11, 2, 20, 21};
    EXPECT_EQ(int_vec_rec_values(v, 2, 3), (int_vec_t{20, 21}));
    EXPECT_EQ(int_vec_del_rec(v, 1, 3), 0);
    EXPECT_EQ(v, (int_vec_t{2, 20, 21}));
    EXPECT_EQ(roll_code(-7), -7);
    // 101 reads as one die with one side, so the roll is certain.
    EXPECT_EQ(roll_code(101), 1);
    const int seed = random_seed8();
    EXPECT_GE(seed, 10000000);
    EXPECT_LE(seed, 99999999);
    Str s(u"a");
    str_add_count(s, 3, 0x8000000);
    EXPECT_EQ(u8(s), "a<c=twa n>x3</c>");

    temp_program_dir_t prog;
    prog.write("l.txt", "one\ntwo\n\n");
    std::vector<Str> lines;
    // The file ends with a blank line, which isn't returned here.
    ASSERT_TRUE(read_text_lines(prog.file("l.txt"), lines, 0));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(u8(lines[1]), "two");

    kv_doc_t doc;
    doc.parse({Str(u"[s]"), Str(u"4=1,2"), Str(u"9=_")});
    ASSERT_TRUE(doc.select("s"));
    std::vector<int32_t> keys;
    // Both keys are listed, even though the value of 9 isn't a number.
    doc.section_int_keys(keys);
    EXPECT_EQ(keys, (std::vector<int32_t>{4, 9}));
    std::vector<int32_t> list;
    EXPECT_TRUE(doc.get_int_vec_by_int(4, list));
    EXPECT_EQ(list, (std::vector<int32_t>{1, 2}));
}

}  // namespace
