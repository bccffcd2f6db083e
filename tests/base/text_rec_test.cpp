// Text records: the cached look-up by key, tables of records, keyed texts, punctuation and "ct".
#include "base/snippet.h"
#include "base/text_rec.h"
#include "lua_test_util.h"

namespace {

// Defines Lua globals with run and reads them back through the record look-up, the table and field
// readers, the keyed texts and the punctuation loader. A looked-up record is cached and does not
// follow later changes of its global, so a test must define a key before first asking for it.
// Tests that push a table pop it again, and several end by checking that the Lua stack is empty.
// The parsers at the end work on plain text without the fixture.
class TextRecTest : public LuaTest {};

TEST_F(TextRecTest, GetTextFromStringTableAndNothing) {
    ASSERT_TRUE(run(R"lua(
        gt_str = "Plain name"
        gt_tab = { k = "the_key", n = "  Padded  ", d = "Desc", a = "A", p = "P", o = "O", b = "B", f = 5, u = "U" }
        gt_both = "Name"  gt_both_d = "Its description"
        gt_badd = "Name"  gt_badd_d = { }
    )lua"));
    struct case_t {
        const char16_t* key;
        const char16_t *k, *n, *d, *f;
    };
    // Padding around n is trimmed and the number 5 in f reads as the text "5". In gt_badd the _d
    // global is a table, which leaves d empty but does not spoil the name.
    const case_t cases[] = {
        {u"gt_str", u"", u"Plain name", u"", u""},
        {u"gt_tab", u"the_key", u"Padded", u"Desc", u"5"},
        {u"gt_both", u"", u"Name", u"Its description", u""},
        {u"gt_badd", u"", u"Name", u"", u""},
        {u"gt_nothing", u"", u"", u"", u""},
    };
    for (const case_t& c : cases) {
        // Narrows the key unit by unit for the trace message, which works because these keys are
        // ASCII.
        SCOPED_TRACE(std::string(c.key, c.key + std::char_traits<char16_t>::length(c.key)));
        const text2_t& t = get_text(c.key);
        EXPECT_EQ(t.k, c.k);
        EXPECT_EQ(t.n, c.n);
        EXPECT_EQ(t.d, c.d);
        EXPECT_EQ(t.f, c.f);
    }
    // The brief text prefers b, so gt_tab gives "B" although it also has d; gt_both has no b and
    // falls back to its description.
    EXPECT_EQ(get_text(u"gt_tab").brief(), u"B");
    EXPECT_EQ(get_text(u"gt_both").brief(), u"Its description");
    EXPECT_EQ(top(), 0);
}

TEST_F(TextRecTest, CacheReturnsTheSameRecordForever) {
    ASSERT_TRUE(run("gc_key = 'first'"));
    // This first look-up fixes the text at "first". The second one uses a Str key after the global
    // has changed, and must still reach the same object.
    const text2_t& a = get_text(u"gc_key");
    ASSERT_TRUE(run("gc_key = 'second'"));
    const text2_t& b = get_text(Str(u"gc_key"));
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(b.n, u"first");
    // Many more keys later, the first reference is still the same live record.
    for (int i = 0; i < 500; ++i) get_text(str_fmt(u"gc_other_%d", i));
    EXPECT_EQ(&get_text(u"gc_key"), &a);
    EXPECT_EQ(a.n, u"first");
    // A UTF-8 key reaches the same cached record.
    EXPECT_EQ(&txt_by_akey("gc_key"), &a);
}

TEST_F(TextRecTest, ReadTextTableSkipsBadKeysAndReadsTheRest) {
    ASSERT_TRUE(run(R"lua(
        tt = { [0] = { n = "zero" }, { n = " one " }, { n = "two" }, { n = "three" },
               [9] = { n = "nine" }, [-5] = { n = "neg" }, name = { n = "str" }, [2.0e10] = { n = "huge" },
               [4] = "not a table" }
    )lua"));
    std::vector<text2_t> recs(5);
    // The table has no key 5, so this preset shows that a record without an entry is not cleared.
    recs[4].n.assign(u"kept");
    std::vector<text2_t*> ptrs;
    // The pointers stay valid only while recs is not resized.
    for (auto& r : recs) ptrs.push_back(&r);
    // With true, Lua key k fills record k - 1: key 1 goes to recs[0], and key 0 has no record.
    // Keys 9, -5 and 2.0e10 lie outside the five records, the string key is no index, and the text
    // at key 4 is not a table, so recs[3] stays empty.
    lua_read_text_table(u"tt", ptrs, true);
    EXPECT_EQ(recs[0].n, u"one");
    EXPECT_EQ(recs[1].n, u"two");
    EXPECT_EQ(recs[2].n, u"three");
    EXPECT_EQ(recs[3].n, u"");
    EXPECT_EQ(recs[4].n, u"kept");
    // Zero-based: key 0 fills record 0; a null record is left alone.
    std::vector<text2_t> zb(3);
    // Key 1 lands on the null pointer here; key 2 behind it must still be read.
    std::vector<text2_t*> zp{&zb[0], nullptr, &zb[2]};
    lua_read_text_table(u"tt", zp, false);
    EXPECT_EQ(zb[0].n, u"zero");
    EXPECT_EQ(zb[2].n, u"two");
    // A missing table must also leave the stack level, which the next check proves.
    lua_read_text_table(u"no_such_table", zp, false);
    EXPECT_EQ(top(), 0);
}

TEST_F(TextRecTest, ReadTextTableVectorGrowsWithinBounds) {
    ASSERT_TRUE(run(R"lua(
        tv = { [5] = { n = "five", d = "5" }, [2] = { n = "two" }, [-1] = { n = "neg" },
               [1e9] = { n = "huge" }, x = { n = "str" }, [3] = 7 }
    )lua"));
    // Has to exist before the read, so that it can catch the message about keys out of range.
    debug_capture_t cap;
    std::vector<text_t> recs;
    read_text_table_v(recs, u"tv");
    // Here a key is used directly as the index, so the largest accepted key, 5, gives 6 records.
    // The key 1e9 must not make the vector grow.
    ASSERT_EQ(recs.size(), 6u);
    EXPECT_EQ(recs[5].n, u"five");
    EXPECT_EQ(recs[5].d, u"5");
    EXPECT_EQ(recs[2].n, u"two");
    // text_missing marks an entry that exists but lacks the text: key 2 has no d, and key 3 holds
    // a number instead of a table. Index 0 has no entry at all and stays empty.
    EXPECT_EQ(recs[2].d, text_missing);
    EXPECT_EQ(recs[3].n, text_missing);
    EXPECT_EQ(recs[0].n, u"");
    EXPECT_TRUE(cap.has(u"out of range"));
}

TEST_F(TextRecTest, FieldReaders) {
    ASSERT_TRUE(run("fr = { k = ' key ', n = ' name ', d = 'd', u = 'u', gk = '', b = 'b' }"));
    // Leaves the table on top of the stack, where the three readers below find it until lua_pop.
    push("fr");
    text2_t r;
    // The mask selects the fields to read: k, n and u arrive, while b stays empty although the
    // table has it. The full read below does fetch b.
    fill_text2_fields(r, 0x10107);
    EXPECT_EQ(r.k, u"key");
    EXPECT_EQ(r.n, u"name");
    EXPECT_EQ(r.u, u"u");
    EXPECT_EQ(r.b, u"");
    text2_t all;
    fill_text2_top(all);
    EXPECT_EQ(all.b, u"b");
    Str k, gk, sk;
    // Unlike the record readers, this one keeps the spaces. The empty gk takes over the value of
    // k, and sk is k with "s_" in front.
    read_key_triple(k, gk, sk);
    EXPECT_EQ(k, u" key ");
    EXPECT_EQ(gk, u" key ");
    EXPECT_EQ(sk, u"s_ key ");
    lua_pop(sc.L, 1);
    EXPECT_EQ(top(), 0);
}

TEST_F(TextRecTest, KeyedTextsPreferGlobalsThenRecords) {
    ASSERT_TRUE(run(R"lua(
        kt_rec = { n = "RecName", a = "", b = "", d = "" }
        kt_rec_d = 5
        kt_full = { n = "Full", d = "FullDesc", b = "Brief" }
        kt_g = "Glob"  kt_g_d = "GlobDesc"  kt_g_m = "GlobMark"  kt_g_b = "GlobBrief"  kt_g_h = "GlobHelp"
        kt_solo = "Solo"
    )lua"));
    // The global kt_rec_d wins over the d inside the record, and its number is read as text.
    EXPECT_EQ(txt_d(u"kt_rec"), u"5");
    EXPECT_EQ(txt_d(u"kt_full"), u"FullDesc");
    // The record's a is empty, so its name is given instead.
    EXPECT_EQ(txt_a(u"kt_rec"), u"RecName");
    EXPECT_EQ(txt_b(u"kt_full"), u"Brief");
    EXPECT_EQ(txt_by_key(u"kt_g"), u"Glob");
    // A table is not a string global, so this gives an empty text even though the record has a
    // name.
    EXPECT_EQ(lua_str(u"kt_full"), u"");
    EXPECT_EQ(lua_str(u"kt_g"), u"Glob");

    // The preset values tell an output that was written from one that was left alone.
    Str name(u"n0"), desc(u"d0");
    EXPECT_TRUE(get_name_desc(u"kt_g", name, desc));
    EXPECT_EQ(desc, u"GlobDesc");
    name.assign(u"n0");
    desc.assign(u"d0");
    // A string global is enough for true. Without kt_solo_d only the name is written, and desc
    // keeps "d0".
    EXPECT_TRUE(get_name_desc(u"kt_solo", name, desc));
    EXPECT_EQ(name, u"Solo");
    EXPECT_EQ(desc, u"d0");
    // No global and a record without a description: false, outputs untouched.
    ASSERT_TRUE(run("kt_rec2 = { n = 'Only name' }"));
    name.assign(u"n0");
    EXPECT_FALSE(get_name_desc(u"kt_rec2", name, desc));
    EXPECT_EQ(name, u"n0");
    EXPECT_TRUE(get_name_brief(u"kt_full", name, desc));
    EXPECT_EQ(desc, u"Brief");
    // The result grades what was found: 2 for a name with a further text, 1 for a name alone, 0
    // for nothing.
    EXPECT_EQ(get_name_mdesc(u"kt_g", name, desc), 2);
    EXPECT_EQ(get_name_mdesc(u"kt_solo", name, desc), 1);
    EXPECT_EQ(get_name_mdesc(u"kt_none", name, desc), 0);

    // The variants differ in the global that supplies the body: _d, _b, _m or _h. Without a body,
    // as for kt_solo, the name comes back without heading markup.
    EXPECT_EQ(mk_key_tip(u"kt_g"), u"<h3 c=#ffeecc88>Glob</h3>GlobDesc");
    EXPECT_EQ(mk_key_tip_b(u"kt_g"), u"<h3 c=#ffeecc88>Glob</h3>GlobBrief");
    EXPECT_EQ(mk_key_tip_m(u"kt_g"), u"<h3 c=#ffeecc88>Glob</h3>GlobMark");
    EXPECT_EQ(mk_key_help_h(u"kt_g"), u"<m c=ty f=+2>Glob</m>\n\nGlobHelp");
    EXPECT_EQ(mk_key_tip(u"kt_solo"), u"Solo");
    EXPECT_EQ(mk_key_tip(u"kt_full"), u"<h3 c=#ffeecc88>Full</h3>FullDesc");
    EXPECT_EQ(mk_key_help(u"kt_full"), u"<m c=ty f=+2>Full</m>\n\nFullDesc");
}

TEST_F(TextRecTest, PunctuationDefaultsLimitsAndSharedTexts) {
    // The script defines no _pm_col, so this value must survive the read, whereas pm_cma must be
    // replaced.
    pm_col = Str(u": ");
    pm_cma = Str(u", ");
    pm_dqm_b = u'"';
    ASSERT_TRUE(run(R"lua(
        _pm_cma = "; "  _pm_dot = "....."  _pm_qm = {}  _pm_dqm_b = "<<"  _pm_dqm_e = "\194\187"
        s_none = "None"  s_none_d = "Nothing here"  s_cfm_post = "Sure?"
    )lua"));
    text_read_punctuation();
    text_read_shared();
    EXPECT_EQ(pm_col, u": ");
    EXPECT_EQ(pm_cma, u"; ");
    // The stored length has to follow the new separator "; ", which has two units.
    EXPECT_EQ(pm_cma_len, 2);
    // Five dots are cut to three, the longest text kept here.
    EXPECT_EQ(pm_dot, u"...");
    // _pm_qm is a table and therefore unusable as a text, so "? " stands.
    EXPECT_EQ(pm_qm, u"? ");
    // A quote mark is a single unit: "<<" has two and is refused, leaving the preset, while the
    // two bytes of _pm_dqm_e decode to one unit and are taken.
    EXPECT_EQ(pm_dqm_b, u'"');
    EXPECT_EQ(pm_dqm_e, u'\u00BB');
    EXPECT_EQ(s_none, u"None");
    EXPECT_EQ(cfm_suffix, u"\n\nSure?");
    EXPECT_EQ(xs_ico_none, u"<ico=ico/none t=$s_none>");
    EXPECT_EQ(none_text().n, u"None");
    EXPECT_EQ(none_text().d, u"Nothing here");
}

TEST_F(TextRecTest, TraditionalCharactersOnlyThroughTheMappedReaders) {
    // "汉语" in simplified characters.
    ASSERT_TRUE(run("ct_q = { txt = '\\230\\177\\137\\232\\175\\173' } ct_g = ct_q.txt"));
    // The mapping depends on the current language, so the same global reads differently once it is
    // set back to "en" below.
    lang_set(Str(u"ct"));
    push("ct_q");
    Str mapped, plain;
    EXPECT_TRUE(get_str_field_ctx("txt", mapped));
    EXPECT_TRUE(get_str_field_ct("txt", plain));
    EXPECT_FALSE(get_str_field_ctx("none", mapped));
    lua_pop(sc.L, 1);
    EXPECT_EQ(mapped, u"漢語");
    EXPECT_EQ(plain, u"漢語");
    Str g;
    EXPECT_TRUE(lua_get_str_ct("ct_g", g));
    EXPECT_EQ(g, u"漢語");
    // The record look-up does not map, so it gives simplified characters even while the language
    // is "ct".
    EXPECT_EQ(get_text(u"ct_g").n, u"汉语");
    lang_set(Str(u"en"));
    EXPECT_TRUE(lua_get_str_ct("ct_g", g));
    EXPECT_EQ(g, u"汉语");
}

TEST_F(TextRecTest, ReferencesExpandThroughTheHook) {
    text_refs_hook_set([](Str& t) { t.replace(u"{u=1}", u"Ana", 1000000000); });
    Str t(u"Hello {u=1}");
    // With false the hook is not applied, and the reference stays as written.
    map_text(t, false);
    EXPECT_EQ(t, u"Hello {u=1}");
    map_text(t, true);
    EXPECT_EQ(t, u"Hello Ana");
    // The hook outlives the call that set it, so it is removed before other tests run.
    text_refs_hook_set(nullptr);
}

TEST(TextRecParse, SizeAndUnsignedNumbers) {
    struct size_case_t {
        const char16_t* text;
        bool ok;
        int w, h;
    };
    const size_case_t sizes[] = {
        {u"1350x848", true, 1350, 848}, {u"800", false, 7, 7}, {u"x5", false, 7, 7}, {u"", false, 7, 7},
    };
    for (const auto& c : sizes) {
        // Both start at 7 to show that a failed parse writes neither, not even the width for
        // "800".
        int w = 7, h = 7;
        EXPECT_EQ(size_from_text(c.text, w, h), c.ok);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
    int w = 0, h = 0;
    EXPECT_FALSE(size_from_text(nullptr, w, h));
    struct uint_case_t {
        const char16_t* text;
        bool ok;
        int value;
        int end;  // index of the end
    };
    // An overflowing number is held at 2147483647, but all 11 digits are consumed, so the end
    // points at the "x".
    const uint_case_t uints[] = {
        {u"123abc", true, 123, 3}, {u"abc", false, -1, -1}, {u"-5", false, -1, -1}, {u"99999999999x", true, 2147483647, 11},
    };
    for (const auto& c : uints) {
        int v = -1;
        const char16_t* end = nullptr;
        EXPECT_EQ(read_uint(v, c.text, end), c.ok);
        EXPECT_EQ(v, c.value);
        if (c.ok) {
            EXPECT_EQ(end - c.text, c.end);
        }
    }
}

}  // namespace
