// Tests of the text pool, the typed look-ups in maps of strings and counted texts.
#include "base/str_counted.h"
#include "base/str_map.h"
#include "base/str_pool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

TEST(StrPool, PersistMakesLastingCopies)
{
    Str text(u"hello");
    const char16_t* a = str_persist(text);
    const char16_t* b = str_persist(u"hello");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b); // equal texts are not shared
    text.assign(u"changed");
    for (int i = 0; i < 1000; ++i)
        str_persist(u"more texts so that the pool grows");
    EXPECT_EQ(std::u16string(a), u"hello");
    EXPECT_EQ(std::u16string(b), u"hello");
    EXPECT_EQ(str_persist(static_cast<const char16_t*>(nullptr)), nullptr);
    EXPECT_EQ(str_persist(u""), nullptr);
    EXPECT_EQ(str_persist(Str()), nullptr);
}

// Key map as the INI and key/value readers fill it.
using key_map_t = std::map<Str, Str, str_less_t>;

TEST(StrMap, TypedLookups)
{
    const key_map_t m{{Str(u"n"), Str(u"12abc")}, {Str(u"w"), Str(u"abc")}, {Str(u"gold"), Str(u"\u00e9t\u00e9")},
                      {Str(u"7"), Str(u"seven")}, {Str(u"neg"), Str(u"  -42")}};
    struct IntCase {
        const char* key;
        bool found;
        int value;
    };
    const IntCase ints[] = {{"n", true, 12}, {"w", true, 0}, {"neg", true, -42}, {"none", false, 99}};
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.key);
        int v = 99;
        EXPECT_EQ(str_map_get_int(m, c.key, v), c.found);
        EXPECT_EQ(v, c.value);
    }

    Str s(u"keep");
    EXPECT_FALSE(str_map_get(m, "none", s));
    EXPECT_EQ(s, u"keep");
    EXPECT_TRUE(str_map_get(m, "w", s));
    EXPECT_EQ(s, u"abc");
    EXPECT_TRUE(str_map_get_by_int(m, 7, s));
    EXPECT_EQ(s, u"seven");
    EXPECT_FALSE(str_map_get_by_int(m, 8, s));

    StrA a("keep");
    EXPECT_TRUE(str_map_get_stra(m, "gold", a));
    EXPECT_EQ(a, "\xC3\xA9t\xC3\xA9");
    StrA b("keep");
    EXPECT_FALSE(str_map_get_stra_w(m, Str(u"none"), b));
    EXPECT_EQ(b, "keep");
    EXPECT_TRUE(str_map_get_stra_w(m, Str(u"w"), b));
    EXPECT_EQ(b, "abc");
}

TEST(StrMap, DoubleText)
{
    EXPECT_EQ(double_text(2.5), u"2.500000");
    EXPECT_EQ(double_text(-1234567.125), u"-1234567.125000");
    EXPECT_EQ(double_text(0), u"0.000000");
}

// Writes bytes to a temporary file and opens it for reading.
class CountedText : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(path_); }
    bool open_bytes(const std::string& bytes)
    {
        Str name(std::u16string_view(path_.u16string()));
        return file_write_bytes(name, bytes.data(), bytes.size()) && file.open(name, fo_binary);
    }
    std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                  ("ombrath_counted_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                   "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    CQvFile file;
};

TEST_F(CountedText, ReadsCountAndUnits)
{
    ASSERT_TRUE(open_bytes(std::string("\x02\x00\x00\x00" "A\x00\xE9\x00" "\x01\x00\x00\x00" "Z\x00", 14)));
    Str s(u"old");
    EXPECT_TRUE(str_read_counted(file, s));
    EXPECT_EQ(s, u"A\u00e9");
    EXPECT_TRUE(str_read_counted(file, s));
    EXPECT_EQ(s, u"Z");
    EXPECT_FALSE(str_read_counted(file, s)); // end of file
    EXPECT_EQ(s, u"");
}

// Counts are read from the file: a wrong one gives false and what was there, never a huge allocation.
TEST_F(CountedText, MalformedCounts)
{
    struct Case {
        std::string bytes;
        bool ok;
        std::u16string text;
    };
    const Case cases[] = {
        {std::string("\x00\x00\x00\x00", 4), true, u""},
        {std::string("\xFF\xFF\xFF\x7F" "A\x00", 6), false, u"A"},     // count far beyond the file
        {std::string("\xFF\xFF\xFF\xFF" "A\x00", 6), false, u""},      // negative count
        {std::string("\x03\x00\x00\x00" "A\x00" "B", 7), false, u"A"}, // half a unit at the end
        {std::string("\x02\x00", 2), false, u""},                      // the count itself is cut off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        file.close();
        ASSERT_TRUE(open_bytes(c.bytes));
        Str s(u"old");
        EXPECT_EQ(str_read_counted(file, s), c.ok);
        EXPECT_EQ(std::u16string(s.c_str()), c.text);
    }
}

} // namespace
