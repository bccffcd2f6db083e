// Appending to a laid-out mark-up text: the layout that goes on from the start of the last line must
// be the one a full pass over the whole text makes, wherever the text was cut, and it must read only
// the last line and what was appended.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "mtxt_fake.h"

namespace {

// First difference between two layouts ("" when they are the same).
std::string layout_diff(const mtxt_layout_t& a, const mtxt_layout_t& b)
{
    std::ostringstream out;
    auto rect_s = [](const rect_t& r) {
        return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
    };
    if (!(a.bounds == b.bounds))
        return "bounds " + rect_s(a.bounds) + " vs " + rect_s(b.bounds);
    if (a.runs.size() != b.runs.size())
        return "run count " + std::to_string(a.runs.size()) + " vs " + std::to_string(b.runs.size());
    for (size_t i = 0; i < a.runs.size(); ++i) {
        const mtxt_run_t &p = a.runs[i], &q = b.runs[i];
        auto key = [](const mtxt_run_t& r) {
            return std::tie(r.kind, r.flags, r.variant, r.x, r.y, r.w, r.h, r.code, r.font, r.tex, r.bg_tex,
                            r.bdr_tex, r.fit, r.colour, r.bg_colour, r.bdr_colour, r.gap);
        };
        if (key(p) != key(q)) {
            out << "run " << i << " ('" << char(p.code < 128 ? p.code : '?') << "'): kind " << p.kind << "/" << q.kind
                << " at " << p.x << "," << p.y << "/" << q.x << "," << q.y << " size " << p.w << "x" << p.h << "/"
                << q.w << "x" << q.h << " colour " << std::hex << p.colour << "/" << q.colour;
            return out.str();
        }
    }
    if (a.boxes.size() != b.boxes.size())
        return "band count differs";
    for (size_t i = 0; i < a.boxes.size(); ++i) {
        const mtxt_box_t &p = a.boxes[i], &q = b.boxes[i];
        if (std::tie(p.x, p.y, p.w, p.h, p.colour) != std::tie(q.x, q.y, q.w, q.h, q.colour))
            return "band " + std::to_string(i);
    }
    auto head_diff = [&](const mtxt_hot_head_t& p, const mtxt_hot_head_t& q) {
        if (std::tie(p.id, p.udn, p.udp, p.first_run, p.last_run, p.mode) !=
            std::tie(q.id, q.udn, q.udp, q.first_run, q.last_run, q.mode))
            return std::string("runs ") + std::to_string(p.first_run) + ".." + std::to_string(p.last_run) + " vs " +
                   std::to_string(q.first_run) + ".." + std::to_string(q.last_run);
        if (p.uds.view() != q.uds.view() || p.key.view() != q.key.view())
            return "key '" + u8(p.key.view()) + "' vs '" + u8(q.key.view()) + "'";
        if (p.rects != q.rects)
            return std::string("rectangles ") + std::to_string(p.rects.size()) + " vs " + std::to_string(q.rects.size());
        return std::string();
    };
    if (a.hots.size() != b.hots.size())
        return "hot spot count " + std::to_string(a.hots.size()) + " vs " + std::to_string(b.hots.size());
    for (size_t i = 0; i < a.hots.size(); ++i) {
        std::string d = head_diff(a.hots[i], b.hots[i]);
        if (d.empty() && std::tie(a.hots[i].tip_w, a.hots[i].tip_pos) != std::tie(b.hots[i].tip_w, b.hots[i].tip_pos))
            d = "tooltip settings";
        if (d.empty() && a.hots[i].help.view() != b.hots[i].help.view())
            d = "help key";
        if (!d.empty())
            return "hot spot " + std::to_string(i) + ": " + d;
    }
    if (a.links.size() != b.links.size())
        return "link count " + std::to_string(a.links.size()) + " vs " + std::to_string(b.links.size());
    for (size_t i = 0; i < a.links.size(); ++i) {
        std::string d = head_diff(a.links[i], b.links[i]);
        if (d.empty() && a.links[i].colour != b.links[i].colour)
            d = "colour";
        if (!d.empty())
            return "link " + std::to_string(i) + ": " + d;
    }
    return std::string();
}

class MtxtAppend : public MtxtTest {
protected:
    // A full pass over the whole text.
    const mtxt_layout_t& full(std::u16string_view text, sz_t max)
    {
        return whole.set_text(Str(text), max, 0, nullptr, 3);
    }
    // The text laid out piece by piece: the first piece in full, each further one appended.
    const mtxt_layout_t& pieces(const std::vector<std::u16string_view>& parts, sz_t max)
    {
        obj.set_text(Str(parts[0]), max, 0, nullptr, 3);
        for (size_t i = 1; i < parts.size(); ++i)
            obj.append_text(Str(parts[i]), max, 0, nullptr, 3);
        return obj.layout;
    }
    mtxt_t whole;  // laid out in one pass
};

// Texts that lay out alike however they are cut: line structure, open tags, tags and comments cut in
// two, hot spots and links over several lines, wrapping, fonts that change a line's height, and the
// layouts that must go the whole way again (blocks, bands, rules as wide as the widest line).
struct append_case_t {
    const char16_t* text;
    int32_t width;
};
const append_case_t append_cases[] = {
    {u"Attack roll 14\n    damage <c=#ffffd700>7</c> slashing\nGold +12", mtxt_unlimited},
    {u"a <c=#ff00ff00>green\nstill green\n<b>bold and green\nmore", mtxt_unlimited},
    {u"x < y\nif a<b then\n<b>bold</b> <\nend <", mtxt_unlimited},
    {u"a\r\nb\rc\n\rd", mtxt_unlimited},
    {u"a /* hidden\nstill */ b\n<z>gone\n</z>c", mtxt_unlimited},
    {u"<t=\"tip one\">first\nsecond</t>\nthird <t=k2 tw=300>x</t>\n<t=k3>open\nto the end", mtxt_unlimited},
    {u"<url=target>go\nthere</url> and\n<url>named\nlink</url>\n<url>never closed\nat all", mtxt_unlimited},
    {u"aaaa bbbb cccc\ndddd eeee ffff gggg\nhh ii", 60},
    {u"small\nthen <f=#11>big</f> and\n<f=#12>bigger\nstill</f> small", mtxt_unlimited},
    {u"<r>right\naligned</r>\nnext\n<m>centre\nopen", 200},
    {u"<bc=#ff000000>band\nover lines</bc>\nafter", mtxt_unlimited},
    {u"<hr>\nabc\na longer line here\nx", mtxt_unlimited},
    {u"<ico=sword> a\nb <ico=shield>\n<img=x w=20 h=30>c", 100},
    {u"a\tb\nc\td\n\tlast", mtxt_unlimited},
    {u"no line end in the first piece", mtxt_unlimited},
    {u"<c=#ffff0000 t=\"k\">red\nhot</c>\n<a=50%>half\nalpha</a>\nplain", 80},
};

TEST_F(MtxtAppend, AnyCutGivesTheLayoutOfAFullPass)
{
    for (const append_case_t& c : append_cases) {
        const std::u16string_view text(c.text);
        const sz_t max{c.width, mtxt_unlimited};
        const mtxt_layout_t& want = full(text, max);
        for (size_t cut = 1; cut < text.size(); ++cut) {
            SCOPED_TRACE(u8(text.substr(0, cut)) + "|" + u8(text.substr(cut)));
            const std::string d = layout_diff(pieces({text.substr(0, cut), text.substr(cut)}, max), want);
            ASSERT_EQ(d, "");
        }
        // Three pieces, and appended nothing at all.
        for (size_t a = 1; a + 1 < text.size(); a += 3)
            for (size_t b = a + 1; b < text.size(); b += 4) {
                SCOPED_TRACE(u8(text.substr(0, a)) + "|" + u8(text.substr(a, b - a)) + "|" + u8(text.substr(b)));
                const std::string d = layout_diff(
                    pieces({text.substr(0, a), text.substr(a, b - a), u"", text.substr(b)}, max), want);
                ASSERT_EQ(d, "");
            }
    }
}

TEST_F(MtxtAppend, ReadsOnlyTheLastLineAndTheNewTextWhereNothingBeforeCanMove)
{
    struct row {
        const char16_t* before;  // laid out in full
        const char16_t* more;    // appended
        size_t from;             // where the appending pass starts reading (0: the whole way)
    };
    const row rows[] = {
        {u"one\ntwo\nthree", u"\nfour", 8},
        {u"one\ntwo\n", u"three", 8},
        {u"<c=#ff00ff00>one\ntwo", u" three\nfour", 17},  // an open colour carries over
        {u"<t=k>one\ntwo", u"</t>", 9},                   // so does an open hot spot
        {u"one\r\ntwo", u"\nthree", 5},
        {u"one two", u"\nthree", 0},                       // no line start yet
        {u"one\n/* two\nthree", u" */four", 0},           // the last line end is inside a comment
        {u"<r>one\ntwo", u"</r>", 0},                      // an open block aligns its lines later
        {u"<hr>one\ntwo", u"\nthree", 0},                  // the rule waits for the widest line
        {u"<bc=r>one\ntwo</bc>", u"\nthree", 0},           // so does the band
    };
    for (const row& r : rows) {
        SCOPED_TRACE(u8(r.before) + "|" + u8(r.more));
        obj.set_text(Str(r.before), {mtxt_unlimited, mtxt_unlimited}, 0, nullptr, 3);
        obj.append_text(Str(r.more), {mtxt_unlimited, mtxt_unlimited}, 0, nullptr, 3);
        EXPECT_EQ(obj.layout.scan_from, r.from);
        std::u16string all(r.before);
        all += r.more;
        EXPECT_EQ(layout_diff(obj.layout, full(all, {mtxt_unlimited, mtxt_unlimited})), "");
    }
}

TEST_F(MtxtAppend, OtherSettingsOrAnotherTextLayOutTheWholeWay)
{
    const sz_t max{mtxt_unlimited, mtxt_unlimited};
    auto start = [&] { obj.set_text(Str(u"one\ntwo"), max, 0, nullptr, 3); };

    start();
    obj.append_text(Str(u"\nthree"), {200, mtxt_unlimited}, 0, nullptr, 3);
    EXPECT_EQ(obj.layout.scan_from, 0u) << "another width";
    start();
    obj.append_text(Str(u"\nthree"), max, 8, nullptr, 3);
    EXPECT_EQ(obj.layout.scan_from, 0u) << "another font";
    EXPECT_EQ(layout_diff(obj.layout, whole.set_text(Str(u"one\ntwo\nthree"), max, 8, nullptr, 3)), "");
    start();
    const uint32_t blue = 0xFF0000FF;
    obj.append_text(Str(u"\nthree"), max, 0, &blue, 3);
    EXPECT_EQ(obj.layout.scan_from, 0u) << "another colour";
    obj.layout.def_colour = 0xFFFFFFFF;
    start();
    obj.line_spacing = 4;
    obj.append_text(Str(u"\nthree"), max, 0, nullptr, 3);
    EXPECT_EQ(obj.layout.scan_from, 0u) << "another line spacing";
    obj.line_spacing = 0;
    start();
    ++met.epoch;
    obj.append_text(Str(u"\nthree"), max, 0, nullptr, 3);
    EXPECT_EQ(obj.layout.scan_from, 0u) << "images handed out again";

    start();
    obj.layout.text.assign(u"one\nTWO");  // changed behind the layout's back
    obj.append_text(Str(u"\nthree"), max, 0, nullptr, 3);
    EXPECT_EQ(obj.layout.scan_from, 0u);
    EXPECT_EQ(layout_diff(obj.layout, full(u"one\nTWO\nthree", max)), "");

    start();
    mtxt_t copy(obj);
    copy.append_text(Str(u"\nthree"), max, 0, nullptr, 3);
    EXPECT_EQ(copy.layout.scan_from, 0u) << "a copy keeps no resume point";
    EXPECT_EQ(layout_diff(copy.layout, full(u"one\ntwo\nthree", max)), "");
    obj.append_text(Str(u"\nthree"), max, 0, nullptr, 3);
    EXPECT_EQ(obj.layout.scan_from, 4u) << "the original still does";

    obj.clear();
    obj.append_text(Str(u"fresh\ntext"), max, 0, nullptr, 3);
    EXPECT_EQ(layout_diff(obj.layout, full(u"fresh\ntext", max)), "");
}

TEST_F(MtxtAppend, RandomLogLinesAppendedOneByOneLayOutAsTheWholeText)
{
    // Pieces of log lines: words, indentation, and elements opened in one line and closed in the
    // same, a later or no line at all.
    const char16_t* const pieces[] = {
        u"Attack", u" roll 14", u" + 5 = 19", u"    ", u"\t", u" x < y", u" hit",
        u"<c=#ffffd700>", u"</c>", u"<b>", u"</b>", u"<t=ac>", u"</t>", u"<url=log>", u"</url>",
        u"<f=#11>", u"</f>", u"<a=50%>", u"</a>", u"<c=#ff00ff00 t=\"k\">", u"/* note */",
    };
    int appends = 0, laid_out_from_line = 0;
    for (int32_t width : {int32_t(mtxt_unlimited), 90}) {
        const sz_t max{width, mtxt_unlimited};
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            std::mt19937 rnd(seed);
            // Half the lines leave their line break to the appending call, as a log view's lines do;
            // some of those are empty, or follow a line that already ended in a break.
            std::mt19937 own_rnd(seed + 100);
            std::u16string all;
            obj.clear();
            for (int line = 0; line < 25; ++line) {
                const uint32_t own_pick = own_rnd() % 6;
                const bool own = line > 0 && own_pick < 3;
                std::u16string text = line && !own ? u"\n" : u"";
                const int n = own_pick == 0 ? 0 : 1 + int(rnd() % 5);
                for (int i = 0; i < n; ++i)
                    text += pieces[rnd() % std::size(pieces)];
                if (own_pick == 1)
                    text += u"\n";
                if (own && !all.empty() && all.back() != u'\n')
                    all += u"\n";
                all += text;
                if (line == 0) {
                    obj.set_text(Str(text), max, 0, nullptr, 3);
                } else {
                    obj.append_text(Str(text), max, 0, nullptr, 3, own);
                    ++appends;
                    laid_out_from_line += obj.layout.scan_from > 0;
                }
                SCOPED_TRACE("seed " + std::to_string(seed) + " width " + std::to_string(width) + ": " + u8(all));
                ASSERT_EQ(layout_diff(obj.layout, full(all, max)), "");
            }
        }
    }
    // Most appends go on from the last line rather than the whole way: the comparison above is
    // about the incremental layout, not the fallback.
    EXPECT_GT(laid_out_from_line, appends / 2) << laid_out_from_line << " of " << appends;
}

TEST_F(MtxtAppend, WorkPerAppendDoesNotGrowWithTheText)
{
    // Units read by one append into a text of n lines: the same at 100 and at 2,000 lines.
    auto units_read = [&](int n) {
        Str t;
        for (int i = 0; i < n; ++i) {
            if (i)
                t += u"\n";
            t += u"Attack roll <c=#ffffd700>19</c> against <t=ac>AC 17</t>: hit";
        }
        obj.set_text(t, {mtxt_unlimited, mtxt_unlimited}, 0, nullptr, 3);
        obj.append_text(Str(u"\nGold +12"), {mtxt_unlimited, mtxt_unlimited}, 0, nullptr, 3);
        return size_t(obj.text().len()) - obj.layout.scan_from;
    };
    const size_t small = units_read(100);
    EXPECT_GT(small, 0u);
    EXPECT_EQ(units_read(2000), small);
}

}  // namespace
