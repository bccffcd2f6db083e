// Versioned line files: headers written and read back, the cleaned and raw line readers, the small
// key/value readers, and malformed files.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/io.h"
#include "base/utf.h"
#include "base/ver_files.h"
#include "support/temp_program_dir.h"

namespace {

// Writes small files into a temporary program directory and reads them back through the
// versioned-line readers, checking the lines, the header parts and the outputs after a failure.
// The helper put stores the bytes and returns the path that a reader needs, and utf8 makes the
// resulting lines comparable. Calls of put without a name share one file name, so a test that
// needs two files at once must name the second. The small key/value readers are tested on lines
// held in memory.
class VerFilesTest : public TempProgramDirTest {
protected:
    // Writes a file and returns its program path.
    Str put(const std::string& bytes, const char* name = "f.txt") const
    {
        prog.write(name, bytes);
        return prog.file(name);
    }
    static std::vector<std::string> utf8(const std::vector<Str>& lines)
    {
        std::vector<std::string> out;
        for (const Str& l : lines)
            out.push_back(utf8_from_wcs(l.c_str()));
        return out;
    }
};

TEST_F(VerFilesTest, WrittenHeaderReadsBackWithItsCountOnlyAtItsVersion)
{
    // The header is written once without a comment and once with one; the reader must get the same
    // count from both.
    for (const char* comment : {static_cast<const char*>(nullptr), "id x y"}) {
        SCOPED_TRACE(comment ? comment : "no comment");
        Str text;
        write_versioned_header(text, "jobs", 12, comment, 3);
        EXPECT_EQ(utf8_from_wcs(text.c_str()), comment ? "jobs v3 12 // id x y\n\n" : "jobs v3 12\n\n");
        // Of these lines only "a=1" and "b=2" come back. The header says 12, and the reader
        // returns that number without comparing it to the lines found.
        text.append(u"a=1\r\n// note\r\n\r\nb=2\r\n");
        ASSERT_TRUE(file_write_text(text, prog.file("j.txt"), fe_utf8));
        std::vector<Str> lines;
        int32_t n = -1;
        ASSERT_TRUE(read_versioned_lines_n(prog.file("j.txt"), "jobs", lines, n, 3));
        EXPECT_EQ(n, 12);
        EXPECT_EQ(utf8(lines), (std::vector<std::string>{"a=1", "b=2"}));
        // The reset shows that a version mismatch leaves the count alone.
        n = -1;
        EXPECT_FALSE(read_versioned_lines_n(prog.file("j.txt"), "jobs", lines, n, 4));
        EXPECT_EQ(n, -1);
        // The name must match as a whole; being the beginning of "jobs" is not enough.
        EXPECT_FALSE(read_versioned_lines_n(prog.file("j.txt"), "job", lines, n, 3));
    }
}

TEST_F(VerFilesTest, CommentsAndBlankLinesDoNotCountTowardsTheMinimum)
{
    Str p = put("my_pty v1\n// a\n\n  k1=1  \n//k2=2\nk3=3\n");
    std::vector<Str> lines;
    EXPECT_TRUE(read_versioned_lines(p, "my_pty", lines, 2, 1));
    EXPECT_EQ(utf8(lines), (std::vector<std::string>{"k1=1", "k3=3"}));
    EXPECT_FALSE(read_versioned_lines(p, "my_pty", lines, 3, 1));
    EXPECT_FALSE(read_versioned_lines(p, "my_pty", lines, 2, 2));
    // This reader counts the header as a line: one header and two entries reach 3 but not 4. The
    // header reader below takes the first line out, so its limit is 2.
    EXPECT_TRUE(file_has_lines(p, lines, 3));
    EXPECT_FALSE(file_has_lines(p, lines, 4));
    Str hdr;
    EXPECT_TRUE(file_read_hdr_min(p, hdr, lines, 2));
    EXPECT_EQ(hdr, Str(u"my_pty v1"));
    EXPECT_FALSE(file_read_hdr_min(p, hdr, lines, 3));

    // A version-2 header scans but fails a check for version 1.
    Str p2 = put("my_pty v2\na\nb\nc\nd\ne\nf\n", "p2.txt");
    EXPECT_FALSE(read_versioned_lines(p2, "my_pty", lines, 6, 1));
    EXPECT_TRUE(read_versioned_lines(p2, "my_pty", lines, 6, 2));
    kv_doc_t doc;
    // The last two arguments are the minimum and the version. Lines without '=' do not make the
    // call fail.
    EXPECT_TRUE(read_versioned_kv(p2, "my_pty", doc, 1, 2));
}

TEST_F(VerFilesTest, RowsReaderTakesAFirstCommentLineAsTheHeader)
{
    // The first line serves as the header although it is a comment, and it is not returned. Rows
    // keep their outer blanks, and a later "//" line is a row like the others; only the empty line
    // goes.
    Str p = put("// hdr v1\r\n\r\n  row one \r\n//row two\r\n");
    std::vector<Str> lines;
    ASSERT_TRUE(file_read_rows_hdr(p, lines));
    EXPECT_EQ(utf8(lines), (std::vector<std::string>{"  row one ", "//row two"}));
    EXPECT_FALSE(file_read_rows_hdr(put("\n\n", "e.txt"), lines));
    // The comment line and the leading blanks of the next line are skipped before the comparison.
    EXPECT_TRUE(file_begins_with(put("// c\n  qsts v2\n", "b.txt"), "qsts v"));
    EXPECT_FALSE(file_begins_with(prog.file("b.txt"), "jobs"));
}

TEST_F(VerFilesTest, HeaderForms)
{
    std::vector<Str> lines;
    Str rest;
    // Blanks around the remainder are removed, those inside it stay.
    EXPECT_TRUE(read_named_lines(put("site  Old Mill \nx\n"), "site", rest, lines));
    EXPECT_EQ(rest, Str(u"Old Mill"));
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_TRUE(read_versioned_lines_s(put("tgrs v5 fixed world\nx\n"), "tgrs", rest, lines, 1, 5));
    EXPECT_EQ(rest, Str(u"fixed world"));
    // A remainder of 5000 characters is cut to 4096, and the call still succeeds.
    const std::string long_rest(5000, 'r');
    EXPECT_TRUE(read_named_lines(put("site " + long_rest + "\n"), "site", rest, lines));
    EXPECT_EQ(rest.len(), 4096);

    // Headers that must not pass.
    const char* bad[] = {"site\nx\n",  "sitex rest\nx\n", "tgrs v5\nx\n", "tgrs vX rest\nx\n",
                         "tgrsv5 a\nx\n", "",              "\xFF\xFE\x00\x01", "tgrs v99999999999 a\nx\n",
                         "tgrs v4 other world\nx\n", "tgrs v6 other world\nx\n"};
    for (const char* b : bad) {
        SCOPED_TRACE(b);
        Str p = put(b);
        rest = u"kept";
        // The minimum is 0, so a failure comes from the header and not from too few lines. "tgrs
        // v5" has the right version but no remainder, "tgrsv5 a" lacks the blank, and versions 4
        // and 6 lie on either side of the wanted 5.
        EXPECT_FALSE(read_versioned_lines_s(p, "tgrs", rest, lines, 0, 5));
        EXPECT_EQ(rest, Str(u"kept"));
    }
    EXPECT_FALSE(read_named_lines(put("site\nx\n"), "site", rest, lines));
    EXPECT_FALSE(read_named_lines(put("sitex rest\n"), "site", rest, lines));
    int32_t n = 0;
    // The name and version are right, but the count is absent.
    EXPECT_FALSE(read_versioned_lines_n(put("jobs v3\n"), "jobs", lines, n, 3));
    EXPECT_FALSE(read_versioned_lines_n(prog.file("missing.txt"), "jobs", lines, n, 3));
    EXPECT_FALSE(file_read_lines_ok(prog.file("missing.txt"), lines));
    // For a directory, both a failure and a success without lines are accepted.
    EXPECT_FALSE(file_read_lines_ok(prog.dir(), lines) && !lines.empty());
}

TEST_F(VerFilesTest, SmallKeyValueReaders)
{
    kv_doc_t doc;
    // The key p occurs before the section and inside it, so the two reads of p show which part is
    // selected.
    doc.parse({Str(u"p=3,-4"), Str(u"q=7"), Str(u"r=a,b"), Str(u"[s]"), Str(u"p=1,2")});
    pt_t pt{9, 9};
    EXPECT_TRUE(kv_get_pt(doc, "p", pt));
    EXPECT_EQ(pt, (pt_t{3, -4}));
    // One number, text in place of numbers and an absent key all fail, and the point keeps its
    // earlier value.
    EXPECT_FALSE(kv_get_pt(doc, "q", pt));
    EXPECT_FALSE(kv_get_pt(doc, "r", pt));
    EXPECT_FALSE(kv_get_pt(doc, "none", pt));
    EXPECT_EQ(pt, (pt_t{3, -4}));
    doc.select("s");
    EXPECT_TRUE(kv_get_pt(doc, "p", pt));
    EXPECT_EQ(pt, (pt_t{1, 2}));

    std::vector<int32_t> v;
    EXPECT_TRUE(line_kv_int_list(Str(u"ids=1,2,3"), "ids", v));
    EXPECT_EQ(v, (std::vector<int32_t>{1, 2, 3}));
    // A lone "_" stands for an empty list: the call succeeds and removes the earlier numbers.
    EXPECT_TRUE(line_kv_int_list(Str(u" ids = _"), "ids", v));
    EXPECT_TRUE(v.empty());
    // The key must match in full, and a key without '=' is refused.
    EXPECT_FALSE(line_kv_int_list(Str(u"xids=1"), "ids", v));
    EXPECT_FALSE(line_kv_int_list(Str(u"ids"), "ids", v));

    std::vector<std::string> items;
    auto add = [&](const Str& s) {
        items.push_back(utf8_from_wcs(s.c_str()));
        return true;
    };
    // Items are separated by ';' and keep their commas. A "_" between other items arrives as an
    // empty text, while "_" as the whole value, below, causes no callback at all.
    EXPECT_TRUE(line_kv_item_list(Str(u"bag=1,2,3;_;4,5"), "bag", add));
    EXPECT_EQ(items, (std::vector<std::string>{"1,2,3", "", "4,5"}));
    items.clear();
    EXPECT_TRUE(line_kv_item_list(Str(u"bag=_"), "bag", add));
    EXPECT_TRUE(items.empty());
    // A callback that returns false makes the whole read fail, as does a missing callback.
    EXPECT_FALSE(line_kv_item_list(Str(u"bag=1;2"), "bag", [](const Str&) { return false; }));
    EXPECT_FALSE(line_kv_item_list(Str(u"bag=1;2"), "bag", nullptr));
}

TEST_F(VerFilesTest, RandomBytesNeverBreakTheReaders)
{
    // The fixed seed gives the same files on each run, so a failing round can be repeated.
    std::mt19937 gen(1234);
    // The letters come from the header name and the separators, which makes near-valid headers
    // likelier than purely random bytes would.
    const std::string alphabet = "my_pty v0123456789 -+//\r\n\t=,;_\xFF\xC3\xA9";
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        int len = static_cast<int>(gen() % 80);
        for (int i = 0; i < len; ++i)
            bytes.push_back(gen() % 4 == 0 ? static_cast<char>(gen() % 256) : alphabet[gen() % alphabet.size()]);
        Str p = put(bytes);
        std::vector<Str> lines;
        Str rest, hdr;
        int32_t n = 0;
        kv_doc_t doc;
        // The results are ignored on purpose, since a random file may be valid or not; what
        // matters is that each call returns.
        read_versioned_lines(p, "my_pty", lines, 0, 1);
        read_versioned_lines_s(p, "my_pty", rest, lines, 0, 1);
        read_versioned_lines_n(p, "my_pty", lines, n, 1);
        read_versioned_kv(p, "my_pty", doc, 0, 1);
        read_named_lines(p, "my_pty", rest, lines);
        file_read_rows_hdr(p, lines);
        file_read_hdr_min(p, hdr, lines, 2);
        file_begins_with(p, "my");
        std::vector<int32_t> v;
        for (const Str& l : lines)
            line_kv_int_list(l, "my_pty v", v);
    }
}

}  // namespace
