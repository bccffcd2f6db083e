// Pages of a long mark-up text: the pages laid out near a window of rows draw, track and hit-test
// there exactly as the full layout of the whole text does, over random log lines with elements left
// open across lines; an extension reads only the last page again.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/mtxt_pages.h"
#include "mtxt_fake.h"

namespace {

// One painter call as text, for comparing and for failure messages.
std::string call_s(const paint_call_t& c)
{
    std::ostringstream o;
    o << c.op << " " << c.r.x << "," << c.r.y << " " << c.r.w << "x" << c.r.h << " c" << std::hex << c.colour
      << std::dec << " i" << c.img << " '" << char(c.code && c.code < 128 ? c.code : '?') << "' f" << c.flip;
    return o.str();
}

// What drawing a text shows in a window of rows with the mouse at a point: the painter's calls,
// the hovered key, link text and cursor, the queued actions, and the tooltip hit there.
std::vector<std::string> shown_in(const mtxt_t& t, const rect_t& win, pt_t mouse, uint32_t msg, mtxt_metrics_t& m)
{
    mtxt_t& o = const_cast<mtxt_t&>(t);
    o.vis = win;
    rec_painter_t p;
    Str hot, link;
    int32_t cursor = 0;
    mtxt_frame_t f;
    f.mouse = mouse;
    f.msg.code = msg;
    f.hot_key = &hot;
    f.link_text = &link;
    f.cursor = &cursor;
    mtxt_actions_pending().clear();
    t.draw_with(0, 0, p, m, &f);
    std::vector<std::string> out;
    for (const paint_call_t& c : p.calls)
        out.push_back(call_s(c));
    out.push_back("hot " + u8(hot.view()) + " link " + u8(link.view()) + " cursor " + std::to_string(cursor));
    for (const mtxt_action_t& a : mtxt_actions_pending())
        out.push_back("action " + std::to_string(a.kind) + " " + u8(a.target.view()));
    mtxt_actions_pending().clear();
    mtxt_tip_hit_t hit;
    if (mtxt_hot_spot_hit(t, {0, 0}, mouse, hit))
        out.push_back("tip " + u8(hit.own_text.view()) + " " + std::to_string(hit.rect.x) + "," +
                      std::to_string(hit.rect.y) + " " + std::to_string(hit.rect.w) + "x" + std::to_string(hit.rect.h) +
                      " w" + std::to_string(hit.width) + " m" + std::to_string(hit.mode));
    return out;
}

// First difference between two lists of shown things ("" when the same).
std::string first_diff(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return "at " + std::to_string(i) + ": " + a[i] + " vs " + b[i];
    if (a.size() != b.size())
        return "count " + std::to_string(a.size()) + " vs " + std::to_string(b.size()) + ": " +
               (a.size() > b.size() ? a[b.size()] : b[a.size()]);
    return "";
}

class MtxtPages : public MtxtTest {
protected:
    void SetUp() override
    {
        MtxtTest::SetUp();
        met.add_image(u"sword", {16, 16});
        met.add_image(u"tall", {20, 40});
        for (mtxt_t* t : {&whole, &obj}) {
            t->flags = mtf_shadow;
            t->row_bg = 0x40000000;
        }
    }
    // The text read for its pages in pages of at least `units` units.
    void index(const std::u16string& text, sz_t max, size_t units)
    {
        obj.layout.text.assign(Str(text));
        obj.layout.max_w = max.w;
        obj.layout.max_h = max.h;
        pages.index(obj, 0, 0xFFFFFFFF, met, units);
    }
    // Compares what the paged text shows with the full layout at windows over the text.
    void compare_windows(const std::string& what)
    {
        const int32_t h = whole.bounds().h;
        ASSERT_EQ(obj.bounds(), whole.bounds()) << what;
        for (int32_t top : {0, h / 5, h / 3 + 7, h / 2, h - 60, h - 20}) {
            const rect_t win{0, top, 400, 40};
            pages.show_rows(obj, win.y, win.y + win.h, met);
            for (pt_t mouse : {pt_t{4, top + 6}, pt_t{30, top + 20}, pt_t{70, top + 30}, pt_t{12, top + 38}})
                for (uint32_t msg : {uint32_t(0), uint32_t(UI_LBTN_UP), uint32_t(UI_RBTN_UP)}) {
                    const std::string d = first_diff(shown_in(obj, win, mouse, msg, met), shown_in(whole, win, mouse, msg, met));
                    ASSERT_EQ(d, "") << what << " window at " << top << " mouse " << mouse.x << "," << mouse.y;
                }
        }
    }

    mtxt_t whole;         // the whole text laid out at once
    mtxt_pages_t pages;   // obj's pages
};

// Pieces of log lines: words, indentation, elements opened in one line and closed in the same, a
// later or no line, icons taller than their line, headings with rules, aligned blocks and breaks.
const char16_t* const log_pieces[] = {
    u"Attack", u" roll 14", u" + 5 = 19", u"    ", u"\t", u" x < y", u" hit",
    u"<c=#ffffd700>", u"</c>", u"<b>", u"</b>", u"<t=ac>", u"</t>", u"<url=log>", u"</url>",
    u"<f=#11>", u"</f>", u"<a=50%>", u"</a>", u"<c=#ff00ff00 t=\"k\">", u"/* note */",
    u"<ico=sword>", u"<img=tall>", u"<h3 c=ty hr=c>Head</h3>", u"<m>mid</m>", u"<r=64>12</r>",
    u"<url>named</url>", u"<t=tip tw=300 tp=top>tipped</t>", u"<p>para</p>", u"<shadow>dark</shadow>",
    u"<uh>", u"<ico32=sword>",
};

TEST_F(MtxtPages, WindowsOverRandomLogLinesShowWhatTheFullLayoutShows)
{
    size_t cut_texts = 0, texts = 0;
    for (int32_t width : {int32_t(mtxt_unlimited), 90})
        for (size_t units : {size_t(1), size_t(40)})
            for (uint32_t seed = 1; seed <= 12; ++seed) {
                std::mt19937 rnd(seed);
                std::u16string all;
                for (int line = 0; line < 40; ++line) {
                    if (line)
                        all += u"\n";
                    const int n = int(rnd() % 6);
                    for (int i = 0; i < n; ++i)
                        all += log_pieces[rnd() % std::size(log_pieces)];
                }
                const sz_t max{width, mtxt_unlimited};
                whole.set_text(Str(all), max, 0, nullptr, 3);
                index(all, max, units);
                ++texts;
                cut_texts += pages.page_count() > 2;
                compare_windows("seed " + std::to_string(seed) + " width " + std::to_string(width) + " units " +
                                std::to_string(units) + ": " + u8(all));
                if (HasFatalFailure())
                    return;
            }
    // The texts are cut into pages: the comparison is about laying out part of a text.
    EXPECT_GT(cut_texts, texts * 3 / 4) << cut_texts << " of " << texts;
}

TEST_F(MtxtPages, PagesBreakOnlyWhereNothingOpenReachesBack)
{
    // Each row: a text of ten lines, and whether the reading pass may cut it after its first line.
    struct row {
        const char16_t* first;  // the first line
        bool cut;               // later lines start pages
    };
    const row rows[] = {
        {u"plain", true},
        {u"<c=#ff00ff00>colour left open", true},
        {u"<t=k>hot spot left open", false},
        {u"<url=x>link left open", false},
        {u"<r>block left open", false},
        {u"<bc=r>band</bc>", false},
        {u"<h3>heading left open: its rule waits", false},
        {u"<hr=c>a rule of its own", true},
        {u"<f=#11>a tall line</f>\n<uh>a page that starts raised to the line before", true},
    };
    for (const row& r : rows) {
        std::u16string all(r.first);
        for (int i = 0; i < 9; ++i)
            all += u"\nline";
        index(all, {mtxt_unlimited, mtxt_unlimited}, 1);
        EXPECT_EQ(pages.page_count() > 1, r.cut) << u8(r.first);
        whole.set_text(Str(all), {mtxt_unlimited, mtxt_unlimited}, 0, nullptr, 3);
        compare_windows(u8(r.first));
    }
}

TEST_F(MtxtPages, AnExtensionReadsTheLastPageAgainAndShowsAsAFreshIndex)
{
    const sz_t max{200, mtxt_unlimited};
    std::u16string all;
    for (int i = 0; i < 300; ++i) {
        if (i)
            all += u"\n";
        all += u"Attack roll <c=#ffffd700>19</c> against <t=ac>AC 17</t>: hit";
    }
    index(all, max, 256);
    const size_t before = pages.page_count();
    for (int i = 0; i < 20; ++i) {
        const size_t had = all.size();
        const std::u16string more = i % 3 ? u"\nGold +12 <c=#ff00ff00>and" : u" more</c> words";
        all += more;
        obj.layout.text.append_view(more);
        ASSERT_TRUE(pages.extend(obj, had, 0, 0xFFFFFFFF, met));
        EXPECT_LT(pages.units_read(), 2 * 256 + 200u) << "only the last page and the new text";
    }
    EXPECT_GE(pages.page_count(), before);
    whole.set_text(Str(all), max, 0, nullptr, 3);
    compare_windows("extended");

    // Another width does not fit the index: the caller reads the whole text again.
    obj.layout.max_w = 100;
    EXPECT_FALSE(pages.extend(obj, all.size(), 0, 0xFFFFFFFF, met));
    obj.layout.max_w = max.w;
    EXPECT_FALSE(pages.extend(obj, all.size() - 1, 0, 0xFFFFFFFF, met)) << "not the length indexed";
}

}  // namespace
