// Font slots, font files, size overrides, glyphs and the mark-up font values.
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/data_check.h"
#include "app/frame_parts.h"
#include "app/res.h"
#include "base/path.h"
#include "base/utf.h"
#include "draw_fixture.h"

namespace {

namespace fs = std::filesystem;

// Fixture for the font tests, built on the drawing fixture. The slot table starts empty, so a test
// that needs filled slots calls font_table_init itself or goes through reopen after changing files
// under prog.
class FontTest : public DrawTest {
protected:
    // Opens the table afresh after changing the program folder.
    void reopen()
    {
        // The order matters: what is known of the mod folders and the old table must both go
        // before font_table_init, or the new table could still reflect the files as they were
        // before the change.
        mods_forget();
        font_slots_done();
        font_table_init();
    }
    // The path of a font file relative to the program folder.
    std::string rel_of(const Str& full)
    {
        // exe_dir ends with a separator, so cutting it off leaves "fonts/en_r.ttf" with no leading
        // slash. A path outside the program folder comes back whole, and an empty one stays empty,
        // which the "nothing" row below relies on.
        std::string s = path_native(full), dir = path_native(exe_dir());
        return s.rfind(dir, 0) == 0 ? s.substr(dir.size()) : s;
    }
};

TEST_F(FontTest, TwentyFourSlotsFromThreeFilesSharingEqualSizes)
{
    ASSERT_TRUE(font_table_init());
    ASSERT_EQ(font_count(), font_slot_count);
    for (int i = 0; i < font_slot_count; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(font_at(i), nullptr);
        EXPECT_NE(font_at(i)->ttf(), nullptr);
    }
    // These compare pointers, not sizes: slots 0, 2 and 7 are all regular at 16 points and must
    // hold the very same font object, as must the bold slots 3 and 16.
    EXPECT_EQ(font_at(0), font_at(2));
    EXPECT_EQ(font_at(0), font_at(7));
    EXPECT_EQ(font_at(3), font_at(16));
    EXPECT_NE(font_at(1), font_at(6)) << "the console face differs from the regular one at 14 points";
    EXPECT_NE(font_at(3), font_at(0));
    EXPECT_GT(font_height(12), font_height(4));
    // Slot numbers outside the table, here 24 and -1, get a spacing of 4 instead of failing.
    EXPECT_EQ(font_spacing(8), 8);
    EXPECT_EQ(font_spacing(24), 4);
    EXPECT_EQ(font_spacing(-1), 4);
}

TEST_F(FontTest, DataCheckNamesMissingFontsAndStopsOnlyWithoutAnyFont)
{
    struct row {
        const char* what;
        std::vector<const char*> emptied;  // font files made empty
        std::vector<const char*> removed;  // font files deleted
        std::vector<std::string> said;     // problems, in order
        bool starts;                       // the check lets the game start
    };
    const std::string dir = path_native(exe_dir());
    // A deleted file is reported as missing, with the places searched; an emptied one is found but
    // reported as unusable, with its full path. The expected order is console, regular, bold, and
    // only the row that spoils all three is fatal.
    const row rows[] = {
        {"all fonts there", {}, {}, {}, true},
        {"bold empty: another font stands in", {"en_b.ttf"}, {}, {"Font unusable: " + dir + "fonts/en_b.ttf (the bold font) is empty or no font file"}, true},
        {"console gone", {}, {"c.fon"}, {"Font missing: the console font was looked for as fonts/c.fon in " + dir + " and its mod folders"}, true},
        {"every font unusable", {"en_r.ttf", "en_b.ttf"}, {"c.fon"},
         {"Font missing: the console font was looked for as fonts/c.fon in " + dir + " and its mod folders",
          "Font unusable: " + dir + "fonts/en_r.ttf (the regular font) is empty or no font file",
          "Font unusable: " + dir + "fonts/en_b.ttf (the bold font) is empty or no font file"},
         false},
    };
    // The untouched fonts are kept beside the program folder, not inside it, so wiping and
    // refilling the fonts folder for each row cannot reach them.
    const fs::path saved = prog.path().string() + "-fonts";
    fs::copy(prog.path() / "fonts", saved, fs::copy_options::recursive);
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        fs::remove_all(prog.path() / "fonts");
        fs::copy(saved, prog.path() / "fonts", fs::copy_options::recursive);
        for (const char* f : r.emptied)
            prog.write(std::string("fonts/") + f, "");
        for (const char* f : r.removed)
            fs::remove(prog.path() / "fonts" / f);
        // The table is rebuilt from the spoiled folder before checking, because the slot test at
        // the end of the loop looks at the fonts actually opened.
        reopen();
        std::vector<data_problem_t> problems;
        data_check_fonts(problems);
        std::vector<std::string> said;
        bool fatal = false;
        for (const data_problem_t& p : problems) {
            said.push_back(path_native(p.text));
            fatal = fatal || p.fatal;
        }
        EXPECT_EQ(said, r.said);
        EXPECT_EQ(fatal, !r.starts);
        // Slot 5 must have an open font exactly when nothing was fatal. In the last row ttf() is
        // null and fatal is true, so the two sides still differ.
        EXPECT_NE(font_at(5)->ttf() != nullptr, fatal) << "a slot without its font uses another one";
    }
    fs::remove_all(saved);
}

TEST_F(FontTest, SizeOverridesFromFntCfg)
{
    struct row {
        const char* what;
        const char* ini;
        std::vector<std::pair<int, int>> sizes;  // slot, point size
        const char* mod_ini;
    };
    // A key's number counts within its weight: r4 is slot 3 + 4 = 7 and b5 is slot 12 + 5 = 17,
    // while a bare r is slot 2. Text, zero, negative and huge values leave the built-in sizes of
    // 16, 16, 10 and 12 standing.
    const row rows[] = {
        {"r changes slot 2 only", "r=18\n", {{2, 18}, {0, 16}, {7, 16}}, nullptr},
        {"b5 makes slot 17 a 20-point bold", "b5=20\n", {{17, 20}, {18, 20}}, nullptr},
        {"comments, blanks and spaces", "; r=30\n\n  r4 = 12 \n", {{7, 12}, {2, 16}}, nullptr},
        {"values that are no sizes are ignored", "r=abc\nb=0\nr1=-4\nr2=100000\n",
         {{2, 16}, {3, 16}, {4, 10}, {5, 12}}, nullptr},
        {"a mod's file wins", "r=18\n", {{2, 20}}, "r=20\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        fs::remove_all(prog.path() / "mods");
        prog.write("fonts/fnt_cfg.ini", r.ini);
        if (r.mod_ini)
            prog.write("mods/m/fonts/fnt_cfg.ini", r.mod_ini);
        reopen();
        for (auto [slot, size] : r.sizes)
            EXPECT_EQ(font_slot_size(slot), size) << "slot " << slot;
    }
    prog.write("fonts/fnt_cfg.ini", "r=18\nb5=20\n");
    // The last row left a mod file with r=20, which would win over the file just written, so it
    // has to go before the table is reopened.
    fs::remove_all(prog.path() / "mods");
    reopen();
    // Resizing slot 2 must give it a font of its own without dragging along slots 0 and 7, which
    // shared its font until now.
    EXPECT_NE(font_at(2), font_at(0));
    EXPECT_EQ(font_at(0), font_at(7)) << "slots 0 and 7 still share the 16-point font";
    EXPECT_EQ(font_at(17), font_at(18)) << "equal file and size share one font";
    EXPECT_EQ(font_at(17), font_at(22));
}

TEST_F(FontTest, FontFilesByLanguageThenEnglishThenMods)
{
    struct row {
        const char* what;
        const char16_t* lang;
        std::vector<std::string> files;  // besides none of the bundled ones
        int kind;
        std::string expect;
    };
    // Each row lists just enough files to decide one step of the search. For bold in "fr" with
    // only fr.otf and en_b.ttf, the language's plain face beats the English bold one. The folder
    // outranks the extension: a mod's en_r.otf wins over the program folder's en_r.ttf, although
    // ttf comes first within a folder.
    const row rows[] = {
        {"English", u"en", {"fonts/en_r.ttf", "fonts/en_b.ttf"}, font_kind_regular, "fonts/en_r.ttf"},
        {"language and kind", u"fr", {"fonts/fr_r.ttf", "fonts/en_r.ttf"}, font_kind_regular, "fonts/fr_r.ttf"},
        {"language only, otf", u"fr", {"fonts/fr.otf", "fonts/en_b.ttf"}, font_kind_bold, "fonts/fr.otf"},
        {"ttf before otf", u"fr", {"fonts/fr_b.otf", "fonts/fr_b.ttf"}, font_kind_bold, "fonts/fr_b.ttf"},
        {"East Asian takes the cs face", u"jp", {"fonts/cs_r.ttf", "fonts/en_r.ttf"}, font_kind_regular,
         "fonts/cs_r.ttf"},
        {"others skip the cs face", u"fr", {"fonts/cs_r.ttf", "fonts/en_r.ttf"}, font_kind_regular,
         "fonts/en_r.ttf"},
        {"last resort: cs in the program folder", u"fr", {"fonts/cs_b.otf"}, font_kind_bold, "fonts/cs_b.otf"},
        {"a mod's face first", u"en", {"fonts/en_r.ttf", "mods/m/fonts/en_r.otf"}, font_kind_regular,
         "mods/m/fonts/en_r.otf"},
        {"console", u"en", {"fonts/c.fon", "mods/m/fonts/c.fon"}, font_kind_console, "mods/m/fonts/c.fon"},
        {"nothing", u"fr", {}, font_kind_regular, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Files are written with dummy content because only their names count here: font_file is
        // asked for a path and no font is opened.
        fs::remove_all(prog.path() / "fonts");
        fs::remove_all(prog.path() / "mods");
        for (const std::string& f : r.files)
            prog.write(f, "x");
        lang_set(Str(r.lang));
        mods_forget();
        EXPECT_EQ(rel_of(font_file(r.kind)), r.expect);
    }
}

TEST_F(FontTest, FailedFontsLeaveNoSlotEmptyOrShifted)
{
    struct row {
        const char* what;
        std::function<void()> spoil;
        int same_as_0;  // a slot expected to hold slot 0's font after the failure
    };
    const row rows[] = {
        {"bold file missing", [&] { fs::remove(prog.path() / "fonts/en_b.ttf"); }, 3},
        {"regular file is not a font", [&] { prog.write("fonts/en_r.ttf", "this is not a font"); }, 1},
        {"console file is not a font", [&] { prog.write("fonts/c.fon", std::string(4096, '\0')); }, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        fs::remove_all(prog.path() / "fonts");
        fs::copy(test_env::bundled_program_dir() / "fonts", prog.path() / "fonts");
        r.spoil();
        reopen();
        // A font that fails to open must not be dropped from the table, or every later slot number
        // would point at the wrong font.
        ASSERT_EQ(font_count(), font_slot_count);
        for (int i = 0; i < font_slot_count; ++i)
            ASSERT_NE(font_at(i)->ttf(), nullptr) << "slot " << i;
        EXPECT_EQ(font_at(r.same_as_0), font_at(0));
    }
    // With a single unusable file left there is nothing to fall back on. Slots still hold font
    // objects, but without an open font, and every measure must come out as 0 rather than crash.
    // Ellipsizing returns the text whole, since a width of 0 never passes the limit.
    fs::remove_all(prog.path() / "fonts");
    prog.write("fonts/en_r.ttf", "garbage");
    reopen();
    ASSERT_EQ(font_count(), font_slot_count);
    kx::font_t* f = font_at(5);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->ttf(), nullptr);
    EXPECT_EQ(f->glyph(u'A')->advance, 0);
    EXPECT_EQ(f->height(), 0);
    EXPECT_EQ(f->kerning(u'A', u'V'), 0);
    EXPECT_EQ(font_text_width(Str(u"abc"), 5), 0);
    EXPECT_TRUE(txt_ellipsize(Str(u"abc"), 50, 5).equals(u"abc"));
    EXPECT_EQ(draw_glyph_line(Str(u"abc"), {0, 0}, 5, 0xFFFFFFFF), 0);
}

TEST_F(FontTest, FontByNumberClampsAndFontAtRefusesOutsideTheTable)
{
    // This has to run before font_table_init: font_by_num promises an object even then, while
    // font_at answers null.
    ASSERT_NE(font_by_num(3), nullptr) << "an empty table still hands out a font object";
    EXPECT_EQ(font_at(0), nullptr);
    ASSERT_TRUE(font_table_init());
    // font_by_num clamps to the nearest end, so -5 gives slot 0 and 99 gives slot 23; font_at
    // returns null for the same kind of number.
    EXPECT_EQ(font_by_num(-5), font_at(0));
    EXPECT_EQ(font_by_num(99), font_at(23));
    EXPECT_EQ(font_by_num(22), font_at(22));
    EXPECT_EQ(font_at(-1), nullptr);
    EXPECT_EQ(font_at(24), nullptr);
    EXPECT_GT(font_height(-5), 0);
}

TEST_F(FontTest, GlyphsAreMadeOnceAndUnknownUnitsShowAsAt)
{
    ASSERT_TRUE(font_table_init());
    kx::font_t* f = font_at(0);
    // Counts are compared with this starting value, so the test does not depend on how many glyphs
    // the font holds after opening.
    size_t before = f->glyph_count();
    const kx::glyph_t* a = f->glyph(u'A');
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->advance, 0);
    ASSERT_NE(a->tex, nullptr);
    EXPECT_GT(a->tex->width(), 0);
    EXPECT_EQ(f->glyph_count(), before + 1);
    EXPECT_EQ(f->glyph(u'A'), a) << "a glyph is never made twice";
    EXPECT_EQ(f->glyph_count(), before + 1);

    // The @ glyph is requested first so that it is already counted in with_at; otherwise the first
    // odd unit could add it and upset the comparison.
    const kx::glyph_t* at = f->glyph(u'@');
    size_t with_at = f->glyph_count();
    // A private-use unit, a lone surrogate and a noncharacter. Each is asked for twice, so both
    // the first lookup and the repeated one are covered.
    for (char16_t odd : {char16_t(0xE000), char16_t(0xD800), char16_t(0xFFFF)}) {
        EXPECT_EQ(f->glyph(odd), at);
        EXPECT_EQ(f->glyph(odd), at);
    }
    EXPECT_EQ(f->glyph_count(), with_at) << "units shown as @ add nothing to the cache";

    const char16_t pairs[] = u"AVTo.,WAYLTyFA";
    // Walks the overlapping pairs AV, VT, To and so on, stopping when p[1] is the terminator.
    // Negative library values are clamped, so a kerning of -1 is expected as 0.
    for (const char16_t* p = pairs; p[1]; ++p) {
        const int k = f->kerning(p[0], p[1]);
        EXPECT_GE(k, 0) << char(p[0]) << char(p[1]);
        EXPECT_EQ(k, std::max(TTF_GetFontKerningSizeGlyphs(f->ttf(), p[0], p[1]), 0)) << "kept as the library says";
        EXPECT_EQ(f->kerning(p[0], p[1]), k) << "asked again";
    }
    EXPECT_EQ(f->glyph(u'\u00e9'), f->glyph(u'\u00e9')) << "beyond ASCII too";
    EXPECT_EQ(f->kerning(u'A', u' '), 0);
    EXPECT_EQ(f->kerning(u'\t', u'V'), 0);
}

TEST_F(FontTest, EllipsizeShortensToTheFirstPrefixPastTheWidth)
{
    ASSERT_TRUE(font_table_init());
    const Str text(u"The quick brown fox jumps over the lazy dog");
    EXPECT_TRUE(txt_ellipsize(text, 5000, 0).equals(text));
    EXPECT_TRUE(txt_ellipsize(text, 10, 0).equals(text)) << "widths of 10 or less are left alone";
    EXPECT_TRUE(txt_ellipsize(Str(), 50, 0).empty());
    // The cut is made 10 below the given width: for 100, the kept prefix is the first one wider
    // than 90, so dropping its last character must bring it back to 90 or less. The dots come on
    // top of that.
    Str s = txt_ellipsize(text, 100, 0);
    ASSERT_TRUE(s.view().ends_with(u"..."));
    Str prefix = s.left(s.len() - 3);
    EXPECT_GT(font_text_width(prefix, 0), 90);
    EXPECT_LE(font_text_width(prefix.left(prefix.len() - 1), 0), 90);
    EXPECT_TRUE(text.view().starts_with(prefix.view()));
    EXPECT_GT(font_text_width(text, 3), font_text_width(text, 4)) << "16-point bold is wider than 10-point";
}

TEST_F(FontTest, MarkupFontValues)
{
    ASSERT_TRUE(font_table_init());
    struct row {
        const char16_t* value;
        int cur;
        int expect;
    };
    // A plain number n means slot 3 + n: 4 gives 7, 12 gives 15 and 0 gives 3. From a bold slot
    // the bold counterpart is taken, so 4 from slot 3 gives 16. Steps stay within their weight and
    // stop at its ends: +99 from 4 ends at 12, and -- from 13 stays. Parts apply left to right, so
    // nb4 goes 2, 3, 16. A # number is a slot taken literally, with -1 outside the table.
    const row rows[] = {
        {u"DEF", 9, 0},   {u"CON", 0, 1},   {u"n", 3, 2},       {u"b", 2, 3},      {u"b4", 0, 16},
        {u"CH_DMG", 0, 23}, {u"dmg", 0, 3},  // names are case-sensitive: a plain number, none read as size 0
        {u"b+", 2, 17},   {u"+", 0, 8},     {u"++", 4, 6},      {u"+3", 4, 7},     {u"-3", 8, 5},
        {u"+99", 4, 12},  {u"--", 13, 13},  {u"+", 1, 1},       {u"+", 22, 19},    {u"4", 2, 7},
        {u"4", 3, 16},    {u"4", 22, 16},   {u"n4", 3, 7},      {u"#3", 0, 3},     {u"#23", 0, 23},
        {u"#24", 0, -1},  {u"#", 0, -1},    {u"#-1", 0, -1},    {u"", 6, 6},       {u"12", 2, 15},
        {u"0", 2, 3},     {u"nb4", 2, 16},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(utf8_from_wcs(r.value) + " from " + std::to_string(r.cur));
        EXPECT_EQ(font_by_name(Str(r.value), r.cur), r.expect);
    }
    // The first b turns slot 2 into 3 and the rest leave it there, so only the length is being
    // tried: one nested call per letter would go 200000 deep.
    Str many;
    many.fill(u'b', 200000);
    EXPECT_EQ(font_by_name(many, 2), 3) << "a value of any length resolves without deep recursion";
}

TEST_F(FontTest, BoldAndRegularCounterparts)
{
    // Regular slots 4 to 12 and bold slots 13 to 21 pair up nine apart, and 2 pairs with 3. Slot 0
    // acts like slot 7, giving 16 and 7. Slots 1, 22 and 23 have no counterpart and map to
    // themselves.
    const int bold[24] = {16, 1, 3, 3, 13, 14, 15, 16, 17, 18, 19, 20, 21, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
    const int normal[24] = {7, 1, 2, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 4, 5, 6, 7, 8, 9, 10, 11, 12, 22, 23};
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(font_bold_of(i), bold[i]);
        EXPECT_EQ(font_normal_of(i), normal[i]);
    }
}

TEST_F(FontTest, GlyphLinesAndTheFrameCounterDraw)
{
    ASSERT_TRUE(font_table_init());
    const Str text(u"Ombrath 123");
    int w = draw_glyph_line(text, {100, 100}, 0, 0xFFFFFFFF, true);
    // The drawn width must equal the glyph-line measure exactly, but may differ from
    // font_text_width by up to 3 pixels.
    EXPECT_EQ(w, glyph_line_width(text, 0));
    EXPECT_NEAR(w, font_text_width(text, 0), 3);
    // Counts pixels that are no longer opaque black inside the text's box, reading every second
    // row to save reads. The low threshold shows that something was drawn without depending on
    // exact glyph shapes.
    int lit = 0;
    for (int x = 100; x < 100 + w; ++x)
        for (int y = 100; y < 100 + font_height(0); y += 2)
            lit += pixel(x, y) != 0xFF000000u;
    EXPECT_GT(lit, 20);
    // Back to plain black, so that whatever is lit near the top left corner can only come from the
    // frame counter.
    clear_screen(0xFF000000);
    draw_fps_text(60);
    lit = 0;
    for (int x = 4; x < 24; ++x)
        for (int y = 4; y < 22; ++y)
            lit += pixel(x, y) != 0xFF000000u;
    EXPECT_GT(lit, 10) << "the frame counter draws at (4, 4)";
}

}  // namespace
