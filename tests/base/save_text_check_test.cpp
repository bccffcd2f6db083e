// The checks a damaged save text fails before it is read: its bytes and its number lists.
#include <gtest/gtest.h>

#include <string>

#include "base/atomic_file.h"
#include "base/kv_check.h"
#include "base/str_test_util.h"

namespace save_text_check_test {

TEST(SaveTextCheck, OnlyWholeUtf8TextPasses)
{
    // Positions count from zero: in "name=K\xE4the" the bad byte is number 6. The later rows hold
    // a cut sequence, an overlong form, a surrogate and a code point above U+10FFFF. The row with
    // an explicit length needs it, since a string made from a plain literal ends at the first zero
    // byte.
    const struct {
        std::string bytes;
        const char* why;  // the start of the reason ("" whole)
    } rows[] = {
        {"ver=3\r\nname=Red\r\n", ""},
        {"name=K\xC3\xA4the\r\n", ""},
        {"\xEF\xBB\xBFver=3\r\n", ""},
        {"", "it is empty"},
        {"\xFF\xFEv\0e\0r\0", "it is UTF-16"},
        {"\xFE\xFF\0v\0e", "it is UTF-16"},
        {std::string("v\0e\0r\0=\0", 8), "it holds a zero byte at 1"},
        {"name=K\xE4the", "byte 6 is no UTF-8"},
        {"gold=12\xC3", "byte 7 is no UTF-8"},
        {"x=\xC0\xAF", "byte 2 is no UTF-8"},
        {"x=\xED\xA0\x80", "byte 2 is no UTF-8"},
        {"x=\xF4\x90\x80\x80", "byte 2 is no UTF-8"},
        {"x=\xF0\x9F\x98\x80", ""},
    };
    // rfind from position 0 can match at the start alone, so a row that names a reason leaves its
    // tail free.
    for (const auto& r : rows)
        EXPECT_EQ(u8(text_bytes_problem(r.bytes)).rfind(r.why, 0), 0u) << r.bytes << ": " << u8(text_bytes_problem(r.bytes));
}

TEST(SaveTextCheck, NumberListsReadWholeOrNotAtAll)
{
    // Single commas separate signed whole numbers, without blanks or empty items. An underscore
    // passes alone but not as an item.
    const struct {
        const char16_t* text;
        bool whole;
    } rows[] = {
        {u"1001,1002,1003", true}, {u"_", true},           {u"-4,+5", true},        {u"7", true},
        {u"1001-1002,1003", false}, {u"1001,,1003", false}, {u"1001,", false},       {u"", false},
        {u"1001=1002", false},      {u"1 ,2", false},       {u"nan", false},         {u"_,1", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(is_number_list(Str(r.text)), r.whole) << u8(Str(r.text));
}

TEST(SaveTextCheck, Int32NumbersStayInRange)
{
    // The value counts, not the number of digits: thirteen digits with leading zeros pass, while
    // 2147483648 is one too many.
    const struct {
        const char16_t* text;
        bool in_range;
    } rows[] = {
        {u"2147483647", true},   {u"-2147483648", true},  {u"+0", true},         {u"0000000000012", true},
        {u"2147483648", false},  {u"-2147483649", false}, {u"-99999999999", false}, {u"12x", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(is_int32_number(Str(r.text)), r.in_range) << u8(Str(r.text));
}

}  // namespace save_text_check_test
