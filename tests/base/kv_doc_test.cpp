// Key/value documents: the grammar as parsed, typed getters, value texts, round trips through
// saved files in both save encodings, and values that would break the format.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/io.h"
#include "base/kv_doc.h"
#include "base/utf.h"
#include "str_test_util.h"
#include "support/temp_program_dir.h"

namespace {


// dump: a key map as "k=v;" pairs in map order.
std::string dump(const key_map_t& m) {
    std::string r;
    for (auto& [k, v] : m) r += u8(k) + "=" + u8(v) + ";";
    return r;
}

// dump_doc: every section of a document, "top" first.
std::string dump_doc(const kv_doc_t& d) {
    // The braces for top are printed even when it holds no keys, so an empty document reads "{}"
    // and a section without keys would read "[name]{}".
    std::string r = "{" + dump(d.top) + "}";
    for (auto& [name, m] : d.sections) r += "[" + u8(name) + "]{" + dump(m) + "}";
    return r;
}

// parsed: a document parsed from UTF-8 text.
void parse(kv_doc_t& d, const char* text) { d.parse_text(S(text)); }

TEST(KvParse, TheDocumentedExample) {
    kv_doc_t d;
    // "a=1" stands before a header and lands in top, "[s]" opens a section, and the comment and
    // the blank line add nothing. The later "a=4" goes to s, so the two keys named a do not clash.
    // The dump shows a before b because the map is ordered by key, not by place in the text.
    parse(d, "a=1\n[s]\nb = 2 \n//c=3\n\na=4");
    EXPECT_EQ(dump_doc(d), "{a=1;}[s]{a=4;b=2;}");
    // The line lists hold the text of the key lines beside the parsed pairs. Spaces inside a line
    // survive, as in "b = 2", but the trailing one is gone, and headers, comments and blank lines
    // are left out.
    ASSERT_EQ(d.lines.size(), 1u);
    EXPECT_EQ(u8(d.lines[0]), "a=1");
    const auto& s = d.section_lines(S("s"));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(u8(s[0]), "b = 2");
    EXPECT_EQ(u8(s[1]), "a=4");
    // Parsing ends with the current section back at top, although s was opened last, so getters
    // called right after a parse read top.
    EXPECT_EQ(d.cur, &d.top);
}

// One text and the document it parses into.
struct parse_case_t {
    const char* text;      // input
    const char* expected;  // dump_doc of the result
};

TEST(KvParse, GrammarEdgeCases) {
    // A value ends at the second "=", so "k=x=y" gives x; this is why the writer has to escape
    // "=". A line without "=" is a key with an empty value. A section opened twice is merged, and
    // an unclosed header gives up its last character as if that were the bracket: "[abc" becomes
    // ab. "//" starts a comment at the start of a line, after blanks too, but not inside a key or
    // value.
    const parse_case_t cases[] = {
        {"k=x=y", "{k=x;}"},
        {"k", "{k=;}"},
        {"[s]\na=1\n[t]\nb=2\n[s]\nc=3\na=9", "{}[s]{a=9;c=3;}[t]{b=2;}"},
        {"[abc\nk=v", "{}[ab]{k=v;}"},
        {"[a\xF0\x9F\x99\x82\nk=v", "{}[a]{k=v;}"},  // an unclosed name loses a whole character
        {"[\nk=v", "{}[]{k=v;}"},
        {"=v", "{=v;}"},
        {"  a  =  b  =  c  \r\n", "{a=b;}"},
        {"a//b=c//d", "{a//b=c//d;}"},
        {"  // comment=1\r\n\t\r\n", "{}"},
        {"k=\r\nm= \r", "{k=;m=;}"},
        {"", "{}"},
        {"\n\n\n", "{}"},
        {"a=1\r\nb=2\r\n", "{a=1;b=2;}"},
    };
    for (const parse_case_t& c : cases) {
        SCOPED_TRACE(c.text);
        kv_doc_t d;
        parse(d, c.text);
        EXPECT_EQ(dump_doc(d), c.expected);
    }
}

TEST(KvParse, RandomTextNeverBreaksTheParser) {
    // The fixed seed gives the same 200 texts on each run, so a failure can be repeated. There are
    // no expectations: the test passes when parsing and reading come through without a crash or a
    // hang.
    std::mt19937 gen(3);
    const char16_t alphabet[] = u"ab=[]/ \r\n%!_,;x0123456789\u00e9\u4e2d";
    for (int round = 0; round < 200; ++round) {
        std::u16string text(gen() % 400, u' ');
        // The "- 1" leaves out the null that ends the string literal, so the texts are built from
        // the listed characters alone.
        for (char16_t& c : text) c = alphabet[gen() % (sizeof alphabet / sizeof alphabet[0] - 1)];
        kv_doc_t d;
        d.parse_text(Str(text));
        for (auto& [name, m] : d.sections) {
            // The getters read the current section, so it has to be selected before its keys are
            // asked for. This happens while d.sections is being walked, so select must not add or
            // remove sections.
            d.select(utf8_from_wcs(name.view()).c_str());
            // The outputs are shared by the keys of a section, so the getters also run on
            // containers still filled by an earlier key.
            std::vector<int32_t> v;
            int_map_t im;
            std::vector<pt_t> pts;
            for (auto& kv : m) {
                std::string key = utf8_from_wcs(kv.first.view());
                d.get_int_vec(key.c_str(), v);
                d.get_int_map(key.c_str(), im);
                d.get_pt_vec(key.c_str(), pts);
            }
        }
    }
}

TEST(KvGetters, TypedValues) {
    kv_doc_t d;
    parse(d, "i=12abc\nbad=abc\nempty=\nneg=-5\nsz=640x480\nsz1=640\nszb=640x\n"
             "l=1,,3\nlx=1,x,3\nl_=_\nm=1,5,2,7\nm3=1,5,2\nmx=1,5,x,7\nm_=_\n"
             "p=1,2;3,4\np3=1,2;3\np_=_\n7=7,8\n");
    // The starting 99 would show through if "12abc" were not taken; its leading digits give 12.
    // From there on i carries its value from one check to the next, which is how the untouched
    // output after "empty" is seen.
    int32_t i = 99;
    EXPECT_TRUE(d.get_int("i", i));
    EXPECT_EQ(i, 12);
    EXPECT_FALSE(d.get_int("bad", i));
    EXPECT_TRUE(d.get_int("empty", i)) << "an empty value leaves the output";
    EXPECT_EQ(i, 12);
    EXPECT_FALSE(d.get_int("missing", i));
    EXPECT_TRUE(d.get_int("neg", i));
    EXPECT_EQ(i, -5);

    int32_t w = 0, h = 0;
    EXPECT_TRUE(d.get_size("sz", w, h));
    // Packs both numbers into one comparison: 640 * 10000 + 480 = 6400480, so swapped or missing
    // parts would not match.
    EXPECT_EQ(w * 10000 + h, 640 * 10000 + 480);
    EXPECT_FALSE(d.get_size("sz1", w, h));
    EXPECT_FALSE(d.get_size("szb", w, h));
    sz_t sz;
    EXPECT_TRUE(d.get_size("sz", sz));
    EXPECT_EQ(sz, (sz_t{640, 480}));

    // Gold amounts are written with double_text and read back as one "%lf" number.
    kv_doc_t g;
    parse(g, "gold=1234567.125000\nneg=-2.5\nword=abc\nblank=\n");
    double gold = 7;
    EXPECT_TRUE(g.get_double("gold", gold));
    // The fraction .125 is an eighth, which a double holds exactly, so plain equality is enough
    // here.
    EXPECT_EQ(gold, 1234567.125);
    EXPECT_TRUE(g.get_double("neg", gold));
    EXPECT_EQ(gold, -2.5);
    EXPECT_FALSE(g.get_double("word", gold));
    // A blank value is a failed read for get_double, while get_int accepts it and returns true.
    EXPECT_FALSE(g.get_double("blank", gold));
    EXPECT_FALSE(g.get_double("missing", gold));
    EXPECT_EQ(gold, -2.5) << "a failed read leaves the output";

    std::vector<int32_t> v{42};
    // The old 42 is replaced, not appended to, and the empty piece between the two commas counts
    // as 0.
    EXPECT_TRUE(d.get_int_vec("l", v));
    EXPECT_EQ(v, (std::vector<int32_t>{1, 0, 3}));
    std::vector<int32_t> whole{1, 0, 3};
    // "1,x,3" separates the two list getters. The whole form returns false and keeps the old list;
    // the plain form also returns false but leaves what it read up to the bad piece, with 0
    // standing for x, giving {1, 0}.
    EXPECT_FALSE(d.get_int_vec_whole("lx", whole));
    EXPECT_EQ(whole, (std::vector<int32_t>{1, 0, 3})) << "a list that does not read whole is not taken";
    EXPECT_FALSE(d.get_int_vec("lx", v));
    EXPECT_EQ(v, (std::vector<int32_t>{1, 0}));
    // "_" is the written form of an empty list and reads as success with no items. An empty value
    // is something else: get_int_vec refuses it and keeps the old contents.
    EXPECT_TRUE(d.get_int_vec_whole("l_", whole));
    EXPECT_TRUE(whole.empty());
    EXPECT_TRUE(d.get_int_vec("l_", v));
    EXPECT_TRUE(v.empty());
    v = {42};
    EXPECT_FALSE(d.get_int_vec("empty", v));
    EXPECT_EQ(v, std::vector<int32_t>{42});
    // The key is given as a number here: 7 finds the line "7=7,8".
    EXPECT_TRUE(d.get_int_vec_at(7, v));
    EXPECT_EQ(v, (std::vector<int32_t>{7, 8}));
    EXPECT_FALSE(d.get_int_vec_at(8, v));

    int_map_t m{{9, 9}};
    EXPECT_FALSE(d.get_int_map("empty", m));
    EXPECT_EQ(m.size(), 1u);
    // The flat list is read in pairs of key and value, so 1,5,2,7 becomes 1 to 5 and 2 to 7.
    // Unlike the list getters, a bad or lone piece still returns true, with the pairs completed
    // before it.
    EXPECT_TRUE(d.get_int_map("m", m));
    EXPECT_EQ(m, (int_map_t{{1, 5}, {2, 7}}));
    EXPECT_TRUE(d.get_int_map("m3", m));
    EXPECT_EQ(m, (int_map_t{{1, 5}})) << "a lone last number is ignored";
    EXPECT_TRUE(d.get_int_map("mx", m));
    EXPECT_EQ(m, (int_map_t{{1, 5}})) << "reading stops at a piece that is no number";
    EXPECT_TRUE(d.get_int_map("m_", m));
    EXPECT_TRUE(m.empty());

    std::vector<pt_t> p{{9, 9}};
    EXPECT_TRUE(d.get_pt_vec("p", p, u';'));
    EXPECT_EQ(p, (std::vector<pt_t>{{1, 2}, {3, 4}}));
    // The lone 3 still becomes a point, with 0 for its second number, so the output changes even
    // though the call returns false.
    EXPECT_FALSE(d.get_pt_vec("p3", p, u';'));
    EXPECT_EQ(p, (std::vector<pt_t>{{1, 2}, {3, 0}}));
    EXPECT_TRUE(d.get_pt_vec("p_", p, u';'));
    EXPECT_TRUE(p.empty());
}

TEST(KvSections, SelectListsAndNumbers) {
    kv_doc_t d;
    std::string text = "[names]\n";
    // The keys are written from 11 down to 0, so an ascending result cannot come from the order of
    // the text.
    for (int i = 11; i >= 0; --i) text += std::to_string(i) + "=n" + std::to_string(i) + "\n";
    parse(d, text.c_str());

    // Null and "" both stand for top, which counts as present even though this document has no
    // keys there.
    EXPECT_TRUE(d.has_section(nullptr));
    EXPECT_TRUE(d.has_section(""));
    EXPECT_TRUE(d.has_section("names"));
    EXPECT_FALSE(d.has_section("other"));
    EXPECT_FALSE(d.select("other"));
    EXPECT_EQ(d.cur, &d.top);
    // Asking for an unknown section gives an empty map or line list rather than an error, so a
    // caller that must tell missing from empty needs has_section.
    EXPECT_TRUE(d.section("other").empty());
    EXPECT_TRUE(d.section_lines(S("other")).empty());
    EXPECT_EQ(d.section("names").size(), 12u);

    std::vector<Str> list{S("before")};
    EXPECT_TRUE(d.get_str_list(list, "names"));
    ASSERT_EQ(list.size(), 13u);
    // The strings are appended behind "before", hence the index i + 1. They follow the numbers 0,
    // 1, 2 and so on, whereas plain key order would put n10 right after n1.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(u8(list[i + 1]), "n" + std::to_string(i));
    EXPECT_EQ(d.cur, &d.section("names")) << "the section stays current";
    EXPECT_FALSE(d.get_str_list(list, "other"));

    std::vector<int32_t> nums;
    // key_numbers takes no section name and reads the current one. That is still names, so the
    // failed get_str_list for "other" did not move it.
    d.key_numbers(nums);
    EXPECT_EQ(nums, (std::vector<int32_t>{0, 1, 10, 11, 2, 3, 4, 5, 6, 7, 8, 9})) << "key order, not numeric order";
    EXPECT_TRUE(d.select(nullptr));
    EXPECT_EQ(d.cur, &d.top);
}

TEST(KvWrite, PutStringList) {
    kv_doc_t d;
    d.put_str_list("x", {S("p"), S("q")});
    EXPECT_EQ(u8(d.out), "[x]\n0=p\n1=q\n");
    // A header is set off by a blank line when something was written before it, so the first
    // header had none. An empty list still writes its header.
    d.put_str_list("y", {});
    EXPECT_EQ(u8(d.out), "[x]\n0=p\n1=q\n\n[y]\n");
    // A null name writes no header, so the items fall into the section opened last, here y.
    d.put_str_list(nullptr, {S("r")});
    EXPECT_EQ(u8(d.out), "[x]\n0=p\n1=q\n\n[y]\n0=r\n");
}

TEST(KvValues, TextForms) {
    std::vector<int32_t> v{9};
    EXPECT_TRUE(str_to_int_list(v, u"_"));
    EXPECT_TRUE(v.empty());
    EXPECT_FALSE(str_to_int_list(v, u""));
    Str s;
    // Both calls append to the same string: "_" for the empty list, then the numbers and the
    // closing line break.
    int_vec_append_list({}, s);
    int_vec_append_list({1, -2, 3}, s, kv_newline);
    EXPECT_EQ(u8(s), "_1,-2,3\n");

    // Inner lists are joined with ";" and an empty one is written as "_", so it keeps its place
    // and the round trip returns three lists.
    std::vector<std::vector<int32_t>> lists{{1, 2}, {}, {3}};
    Str ls;
    int_lists_append(lists, ls);
    EXPECT_EQ(u8(ls), "1,2;_;3");
    std::vector<std::vector<int32_t>> back;
    EXPECT_TRUE(str_to_int_lists(back, ls.c_str()));
    EXPECT_EQ(back, lists);
    EXPECT_TRUE(str_to_int_lists(back, u"_"));
    EXPECT_TRUE(back.empty());
    EXPECT_FALSE(str_to_int_lists(back, u"1;x"));

    int32_t a[3] = {7, 7, 7};
    // Too few pieces fail before the array is touched. With enough pieces the call succeeds, and
    // one that is no number, like x, is stored as 0.
    EXPECT_FALSE(str_to_ints_n(u"1,2", 3, a));
    EXPECT_EQ(a[0], 7);
    EXPECT_TRUE(str_to_ints_n(u"1,x,-3", 3, a));
    EXPECT_EQ(a[0] * 100 + a[1] * 10 + a[2], 100 + 0 - 3);

    EXPECT_EQ(u8(int_map_to_str({{1, 5}, {2, 7}})), "1,5,2,7");
    EXPECT_EQ(u8(int_map_to_str({})), "_");
    EXPECT_EQ(u8(pt_to_str({-1, 2})), "-1,2");
    EXPECT_EQ(u8(pt_vec_to_str({{1, 2}, {3, 4}})), "1,2;3,4");
    EXPECT_EQ(u8(pt_vec_to_str({}, kv_newline)), "_\n");
    EXPECT_EQ(u8(size_to_str(640, 480)), "640x480");
}

TEST(KvEscape, ValuesThatWouldBreakTheFormat) {
    // Raw, these would be cut at a second "=", split into further lines, trimmed at the edges, or
    // mistaken for escaped text because they begin with "%!".
    const char* values[] = {"a=b", "line\nbreak", "x\r\n[evil]\nk=v", "%!looks escaped", "100% sure",
                            "trailing=", "=", "%3D", "plain", " edges\u3000", "%!%00%u4e2d%zz%"};
    kv_doc_t w;
    for (size_t i = 0; i < std::size(values); ++i) w.put_str(("k" + std::to_string(i)).c_str(), S(values[i]));
    EXPECT_NE(u8(w.out).find("k4=100% sure\n"), std::string::npos) << "values that need nothing stay as they are";
    EXPECT_NE(u8(w.out).find("k8=plain\n"), std::string::npos);
    // "%!" at the front marks the value as escaped, and "=" turns into "%3D", so "a=b" is stored
    // as "%!a%3Db".
    EXPECT_NE(u8(w.out).find("k0=%!a%3Db\n"), std::string::npos);

    kv_doc_t r;
    r.parse_text(w.out);
    // Written raw, the third value would open a section evil holding a key k.
    EXPECT_TRUE(r.sections.empty()) << "no section was injected";
    EXPECT_EQ(r.top.size(), std::size(values)) << "no key was injected";
    for (size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(values[i]);
        Str got;
        EXPECT_TRUE(r.get_str(("k" + std::to_string(i)).c_str(), got));
        EXPECT_EQ(u8(got), values[i]);
    }

    EXPECT_EQ(u8(kv_unescape(S("%!%00%u4e2d%zz%%3"))), "%00\u4e2d%zz%%3") << "malformed escapes stay as written";
    EXPECT_EQ(u8(kv_unescape(S("a%3D"))), "a%3D") << "only marked values are decoded";

    // Keys that would break a line are refused.
    kv_doc_t k;
    // A key has no escaped form, so put_str returns false for these and writes nothing, as the
    // empty output below confirms.
    for (const char* bad : {"", "a=b", "a\nb", "[s]", "//c"}) EXPECT_FALSE(k.put_str(bad, S("v"))) << bad;
    EXPECT_FALSE(k.put_int(nullptr, 1));
    EXPECT_FALSE(k.put_section("a\nb"));
    EXPECT_TRUE(k.out.empty());
    // The line break inside a comment becomes a space; otherwise "states" would stand on its own
    // line and be parsed as a key.
    k.put_comment("id pt\nstates");
    EXPECT_EQ(u8(k.out), "//id pt states\n");
}

using KvFiles = TempProgramDirTest;

// One save encoding and the read flags that read it back.
struct save_case_t {
    int32_t enc;         // fe_narrow or fe_utf8
    int32_t read_flags;  // flags of load
};

TEST_F(KvFiles, RoundTripsThroughBothSaveEncodings) {
    // A file saved as fe_utf8 carries no mark, so the reader has to be told its bytes are UTF-8.
    // For the narrow save fo_text is enough, even when the file turns out to be marked UTF-8.
    const save_case_t cases[] = {{fe_narrow, fo_text}, {fe_utf8, fo_text | fo_bytes_utf8}};
    for (const save_case_t& c : cases) {
        SCOPED_TRACE(c.enc);
        kv_doc_t w;
        w.put_comment("id pt states act sub_act");
        w.put_int("ver", 49);
        w.put_i64("big", -9000000000LL);
        // The name tests two things at once: a character outside Latin-1 and an "=" that must be
        // escaped.
        w.put_str("name", S("J\u00fcrgen \u4e2d=1"));
        w.put_text("ids", int_map_to_str({}));
        Str list;
        int_vec_append_list({3, -1, 0, 2147483647}, list);
        w.put_text("list", list);
        w.put_text("pts", pt_vec_to_str({{0, 0}, {-5, 17}}));
        w.put_int_vec("ids_none", {});
        w.put_int_vec("ids_two", {5, -6});
        w.put_text("map", int_map_to_str({{4, 40}, {-1, 10}}));
        w.put_text("size", size_to_str(1350, 848));
        w.put_section("sec");
        // Repeats the key ver with another value inside sec, so the reads below show that 49 and
        // 50 stay apart. What follows a header belongs to it until the next one.
        w.put_int("ver", 50);
        w.put_str_list("names", {S("a"), S("b=c")});
        ASSERT_TRUE(w.save(prog.file("f.txt"), c.enc));
        if (c.enc == fe_narrow) {
            EXPECT_EQ(prog.read("f.txt").substr(0, 3), "\xEF\xBB\xBF") << "a wide name needs UTF-8";
        }

        kv_doc_t r;
        ASSERT_TRUE(r.load(prog.file("f.txt"), c.read_flags));
        int32_t ver = 0;
        EXPECT_TRUE(r.get_int("ver", ver));
        EXPECT_EQ(ver, 49);
        Str text;
        EXPECT_TRUE(r.get_str("big", text));
        // The number does not fit 32 bits, so it is compared as text.
        EXPECT_EQ(u8(text), "-9000000000");
        EXPECT_TRUE(r.get_str("name", text));
        EXPECT_EQ(u8(text), "J\u00fcrgen \u4e2d=1");
        std::vector<int32_t> v;
        EXPECT_TRUE(r.get_int_vec("list", v));
        EXPECT_EQ(v, (std::vector<int32_t>{3, -1, 0, 2147483647}));
        EXPECT_TRUE(r.get_str("ids_none", text));
        EXPECT_EQ(u8(text), "_");
        EXPECT_TRUE(r.get_int_vec_whole("ids_two", v));
        EXPECT_EQ(v, (std::vector<int32_t>{5, -6}));
        std::vector<pt_t> pts;
        EXPECT_TRUE(r.get_pt_vec("pts", pts));
        EXPECT_EQ(pts, (std::vector<pt_t>{{0, 0}, {-5, 17}}));
        int_map_t m;
        EXPECT_TRUE(r.get_int_map("map", m));
        EXPECT_EQ(m, (int_map_t{{-1, 10}, {4, 40}}));
        EXPECT_TRUE(r.get_int_map("ids", m));
        EXPECT_TRUE(m.empty());
        sz_t sz;
        EXPECT_TRUE(r.get_size("size", sz));
        EXPECT_EQ(sz, (sz_t{1350, 848}));
        // The reads above came from top. From here get_int looks in sec, while get_str_list goes
        // to names by itself.
        ASSERT_TRUE(r.select("sec"));
        EXPECT_TRUE(r.get_int("ver", ver));
        EXPECT_EQ(ver, 50);
        std::vector<Str> names;
        EXPECT_TRUE(r.get_str_list(names, "names"));
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(u8(names[1]), "b=c");
    }

    // Plain Latin-1 text stays one byte per character.
    kv_doc_t latin;
    latin.put_str("n", S("caf\u00e9"));
    ASSERT_TRUE(latin.save(prog.file("l.txt"), fe_narrow));
    // The character é fits one byte, so no mark is written. The "\n" of the output text is stored
    // as "\r\n".
    EXPECT_EQ(prog.read("l.txt"), "n=caf\xE9\r\n");
}

TEST_F(KvFiles, LoadSaveOrRemove) {
    kv_doc_t d;
    d.parse_text(S("keep=1\n[s]\nx=2"));
    EXPECT_FALSE(d.load(prog.file("missing.txt"), fo_text));
    EXPECT_EQ(dump_doc(d), "{keep=1;}[s]{x=2;}") << "a failed load keeps the document";
    EXPECT_FALSE(d.load_or_clear(prog.file("missing.txt"), fo_text));
    // load_or_clear empties the pairs and the sections when the file cannot be read, where load
    // leaves them alone.
    EXPECT_EQ(dump_doc(d), "{}");
    EXPECT_EQ(d.lines.size(), 1u) << "load_or_clear keeps the line lists";
    EXPECT_FALSE(d.load(prog.dir(), fo_text)) << "a folder is not a document";

    prog.write("pc.txt", "name=x\r\n");
    kv_doc_t empty;
    // With nothing to write, the file from before is deleted instead of being left behind or
    // emptied, and the call reports success.
    EXPECT_TRUE(empty.save_or_remove(prog.file("pc.txt"), fe_utf8));
    EXPECT_FALSE(std::filesystem::exists(prog.path() / "pc.txt"));
    EXPECT_TRUE(empty.save_or_remove(prog.file("pc.txt"), fe_utf8)) << "removing a missing file is fine";
    empty.put_int("lv", 3);
    EXPECT_TRUE(empty.save_or_remove(prog.file("pc.txt"), fe_utf8));
    EXPECT_EQ(prog.read("pc.txt"), "lv=3\r\n");
    // Saving does not create missing folders; it returns false.
    EXPECT_FALSE(empty.save(prog.file("no/such/dir.txt"), fe_narrow));
}

}  // namespace
