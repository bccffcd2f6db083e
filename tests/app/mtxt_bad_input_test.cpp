// Hostile mark-up: unbalanced and unknown tags, cut-off tags, huge numbers, long texts without a
// blank, deep nesting. Layout and drawing take work in proportion to the text, with sane coordinates.
#include <gtest/gtest.h>

#include <string>

#include "app/mtxt_ctx.h"
#include "mtxt_fake.h"

namespace {

// Repeats a text n times.
std::u16string rep(std::u16string_view s, size_t n)
{
    std::u16string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i)
        out.append(s);
    return out;
}

// Metrics of a broken font: no height, no advance, negative kerning.
class zero_metrics_t : public fake_metrics_t {
public:
    int32_t font_height(int32_t) override { return 0; }
    int32_t glyph_advance(int32_t, char16_t) override { return 0; }
    int32_t kerning(int32_t, char16_t, char16_t) override { return -100; }
};

// Metrics that count every call: the layout's measuring work shows in them.
class counting_metrics_t : public fake_metrics_t {
public:
    size_t calls = 0;  // calls of any kind

    int32_t font_count() override { return ++calls, fake_metrics_t::font_count(); }
    int32_t font_height(int32_t s) override { return ++calls, fake_metrics_t::font_height(s); }
    int32_t glyph_advance(int32_t s, char16_t c) override { return ++calls, fake_metrics_t::glyph_advance(s, c); }
    int32_t kerning(int32_t s, char16_t a, char16_t b) override { return ++calls, fake_metrics_t::kerning(s, a, b); }
    int32_t image(std::u16string_view n) override { return ++calls, fake_metrics_t::image(n); }
    int32_t icon(std::u16string_view n, int32_t sz) override { return ++calls, fake_metrics_t::icon(n, sz); }
    sz_t image_size(int32_t id) override { return ++calls, fake_metrics_t::image_size(id); }
};

// Painter that only counts (recording a million calls would measure the recorder).
class count_painter_t : public mtxt_painter_t {
public:
    size_t calls = 0;  // calls of any kind

    void fill_rect(const rect_t&, uint32_t) override { ++calls; }
    void draw_rect(const rect_t&, uint32_t) override { ++calls; }
    void draw_line(int32_t, int32_t, int32_t, int32_t, uint32_t) override { ++calls; }
    void draw_glyph(int32_t, char16_t, const rect_t&, uint32_t) override { ++calls; }
    void draw_glyph_at(int32_t, char16_t, pt_t, uint32_t) override { ++calls; }
    void draw_image(int32_t, const rect_t&, uint32_t, uint32_t) override { ++calls; }
    void draw_image_keep_mid(int32_t, const rect_t&, int32_t) override { ++calls; }
    void draw_image_9slice(int32_t, const rect_t&, int32_t) override { ++calls; }
    bool clip_contains(pt_t) override { return ++calls, true; }
};

class MtxtBadInput : public MtxtTest {
protected:
    // Lays a text out in several sizes, draws it and asks for a tooltip; every coordinate stays in
    // range and nothing deferred is left.
    void check(const std::u16string& text)
    {
        const sz_t sizes[] = {{mtxt_unlimited, mtxt_unlimited}, {300, 300}, {1, 1}, {0, 0}, {-5, -5}};
        for (sz_t max : sizes) {
            obj.set_text(Str(std::u16string_view(text)), max, 0, nullptr, 0x300);
            for (const mtxt_run_t& r : obj.layout.runs) {
                ASSERT_FALSE(mtxt_is_deferred(r.y) || mtxt_is_deferred(r.w) || mtxt_is_deferred(r.h));
                ASSERT_LE(std::abs(int64_t(r.x)), int64_t(mtxt_unlimited));
                ASSERT_LE(std::abs(int64_t(r.y)), int64_t(mtxt_unlimited));
            }
            rec_painter_t p;
            mtxt_frame_t f;
            f.mouse = {5, 5};
            f.msg.code = UI_LBTN_UP;
            obj.draw_with(0, 0, p, met, &f);
            mtxt_tip_hit_t hit;
            mtxt_hot_spot_hit(obj, {0, 0}, {5, 5}, hit);
        }
        mtxt_actions_pending().clear();
    }
};

} // namespace

TEST_F(MtxtBadInput, MalformedTable)
{
    const char16_t* cases[] = {
        u"</></></>a", u"<c=r><c=g><c=b>", u"</c>x</t></url>", u"<nosuch>a</nosuch>", u"<c=r nosuch=1 q>a",
        u"<", u"<<", u"<<<", u"a<", u"<c", u"<c=", u"<c='", u"<c=\"", u"<c=[[", u"<c=[[x]", u"<t=[[]]>",
        u"<c=r  >", u"< c=r>", u"<=>", u"<c==r>", u"<c=r=g>", u"<s>", u"<s s>", u"<s s=>", u"<s c=::;;>",
        u"<s =x>", u"<s c=f:#999;a:300>x</s>", u"<c s=;;;:::>", u"/*", u"*/", u"/*/", u"<z>", u"</z>",
        u"<z></z></z>", u"\r", u"\r\n\r\n\n", u"\t\t\t", u"<url></url>", u"<url>", u"</url>",
        u"<t=k><tw=9><tp=q><tk=><id=x>", u"<img>", u"<img=>", u"<ico=../../etc/passwd>", u"<img=/abs w=-1 h=-1>",
        u"<img=x w=-1>", u"<img=x sz=x>", u"<img=x sz=0x0>", u"<img=x sz=-5x-5>", u"<bg=x><bdr=y>",
        u"<hr=zz><hr2=q><hr><hr2>", u"<r><m></r></m>", u"<ha=r><hba=c><va=t>", u"<go_on><go_on=0>",
        u"<float=999><ico=a><float=-1><ico=b>", u"<title=>", u"<title='\t\n'>", u"<la=q><w=max_ln_w><h=-2>",
        u"<obc=r><bc=g></obc>", u"<iso></iso></iso>", u"<uh><uh=1>", u"<br><br=0><p=0><pre_ln=no>",
        u"\xD800\xDC00\xDFFF\xD800", u"\xFFFF\xFFFE", u"<f=#-1>x<f=#24>y<f=++++++++>z<f=----->w",
    };
    for (const char16_t* c : cases) {
        SCOPED_TRACE(u8(c));
        check(c);
    }
}

TEST_F(MtxtBadInput, HugeNumbers)
{
    const char16_t* cases[] = {
        u"<x=99999999999999999999>a",      u"<x=-99999999999999999999>a",
        u"<r=-2147483648>a</r>",          u"<r=2147483647>a</r>b",
        u"<ico=x sz=99999999999x99999999999>", u"<img=x w=2147483647 h=2147483647>b",
        u"<img=x sz=-2147483648x>",      u"<dx=1000000000><dx=1000000000><dx=1000000000>a",
        u"<dy=-1000000000><dy=-1000000000>a", u"<a=99999999999>a",
        u"<f=+999999999999>a",           u"<f=#99999999999>a",
        u"<mgn_b=1000000000><mgn_b=1000000000><mgn_b=1000000000>a\nb",
        u"<y=b-2000000000>a",            u"<no_wrap><x=999999999>\t\ta",
        u"<min_x=-1000000000>a\n\tb",    u"<tw=99999999999><t=k tw=-99999999999>x</t>",
        u"<a=1e308.5>x<a=-1.5>y<a=#ffffffffffffff>z", u"<c=#ffffffffffffffffffffff>x",
        u"<float=y><dy=1000000000><ico512=a><ico512=b><ico512=c>",
        u"<h=1000000000><img=x uh>\na\nb",
    };
    for (const char16_t* c : cases) {
        SCOPED_TRACE(u8(c));
        check(c);
    }
}

TEST_F(MtxtBadInput, BrokenFontMetrics)
{
    zero_metrics_t zero;
    mtxt_set_metrics(&zero);
    lay(u"a\tb c<f=n8>\td</f> <ico=x uh>e", {40, 40});
    EXPECT_EQ(u8(shown()), "a\tb c\td e");
    EXPECT_GE(obj.bounds().h, 0);
    mtxt_set_metrics(&met);
}

TEST_F(MtxtBadInput, LongAndDeepTextsTakeWorkInProportionToTheirLength)
{
    // Each text is made at a size n; its work is what the layout and the drawing leave countable:
    // calls into the metrics and the painter, runs, bands and hot-spot and link rectangles, laid
    // out at two widths (300 and 10, where nearly every character wraps) and drawn with the mouse
    // over the start. Linear work stays below a fixed amount per unit of text at n and at 2n, and
    // doubles at most; a pass that goes back over what it did grows by four or more.
    struct {
        const char* what;
        std::u16string (*make)(size_t n);
    } const cases[] = {
        {"without a blank", [](size_t n) { return rep(u"x", n); }},
        {"one long word after a blank", [](size_t n) { return u" " + rep(u"y", n); }},
        {"blanks", [](size_t n) { return rep(u" ", n); }},
        {"words", [](size_t n) { return rep(u"ab ", n / 3); }},
        {"line ends", [](size_t n) { return rep(u"\n", n); }},
        {"tabs", [](size_t n) { return rep(u"a\t", n / 2); }},
        {"tag starts", [](size_t n) { return rep(u"<a", n / 2); }},
        {"tags", [](size_t n) { return rep(u"<c=r>x", n / 6); }},
        {"colour elements deep", [](size_t n) { return rep(u"<c=r>x", n / 12) + rep(u"</c>y", n / 10); }},
        {"fonts deep", [](size_t n) { return rep(u"<f=b+>x", n / 14) + rep(u"</f>y", n / 10); }},
        {"hot spots deep around text", [](size_t n) { return rep(u"<t=k>", n / 10) + rep(u"ab ", n / 6); }},
        {"links deep, never closed", [](size_t n) { return rep(u"<url>", n / 10) + rep(u"ab ", n / 6); }},
        {"blocks deep", [](size_t n) { return rep(u"<r=5000>", n / 16) + rep(u"ab\n", n / 6); }},
        {"deferred blocks deep", [](size_t n) { return rep(u"<m>", n / 6) + rep(u"ab\n", n / 6); }},
        {"styles deep", [](size_t n) { return rep(u"<s c=f:b;a:9 t=c:r>", n / 40) + rep(u"<c=g>a</c>", n / 20); }},
        {"headings deep", [](size_t n) { return rep(u"<h1>", n / 4) + u"x"; }},
        {"bands deep", [](size_t n) { return rep(u"<bc=r><obc=g>", n / 13) + u"x"; }},
        {"one long style list", [](size_t n) { return u"<s c=" + rep(u"c:r;", n / 8) + u">" + rep(u"<c>a</c>", n / 16); }},
        {"expansions", [](size_t n) { return rep(u"<hb>a</hb>", n / 10); }},
        {"icons with hot spots, each wrapping",
         [](size_t n) { return rep(u"<t=k>a</t><ico=x t=k><url=u><ico=y></url>", n / 40); }},
        {"links closing short", [](size_t n) { return rep(u"<url>abcdef</>", n / 14); }},
    };
    counting_metrics_t counted;
    mtxt_set_metrics(&counted);
    // Work of laying out and drawing one text.
    auto work_of = [&](const std::u16string& text) {
        counted.calls = 0;
        size_t work = 0;
        for (int32_t width : {300, 10}) {
            obj.set_text(Str(std::u16string_view(text)), {width, mtxt_unlimited}, 0, nullptr, 3);
            count_painter_t p;
            mtxt_frame_t f;
            f.mouse = {5, 5};
            obj.draw_with(0, 0, p, counted, &f);
            work += p.calls + obj.layout.runs.size() + obj.layout.boxes.size();
            for (const mtxt_hot_t& h : obj.layout.hots)
                work += h.rects.size();
            for (const mtxt_link_t& l : obj.layout.links)
                work += l.rects.size();
        }
        return work + counted.calls;
    };
    // Work per unit of text: a few calls per glyph, and up to mtxt_max_nest hot-spot rectangles
    // over a line that holds a single glyph.
    const size_t per_unit = 2 * mtxt_max_nest;
    const size_t n = 4096;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string small = c.make(n), large = c.make(2 * n);
        const size_t w1 = work_of(small), w2 = work_of(large);
        EXPECT_LE(w1, per_unit * small.size());
        EXPECT_LE(w2, per_unit * large.size());
        EXPECT_LE(w2, 2 * w1 + w1 / 4) << "work at 2n: " << w2 << ", at n: " << w1;
    }
    lay(u"");
    mtxt_set_metrics(&met);
}

TEST_F(MtxtBadInput, NestingBeyondTheLimitStillShowsTheText)
{
    lay((rep(u"<t=k>", 150) + u"ab").c_str());
    EXPECT_EQ(obj.layout.hots.size(), mtxt_max_nest);
    EXPECT_EQ(glyphs().size(), 2u);
    for (const mtxt_hot_t& h : obj.layout.hots)
        EXPECT_EQ(h.rects.size(), 1u);
    lay((rep(u"<r=64>", 150) + u"ab" + rep(u"</r>", 150) + u"c").c_str(), {300, 300});
    // Nested blocks align their runs again and again; those beyond the limit do nothing.
    EXPECT_EQ(glyphs()[0].x, 48 * int32_t(mtxt_max_nest));
}
