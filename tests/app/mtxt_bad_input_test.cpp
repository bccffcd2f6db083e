// Hostile mark-up: unbalanced and unknown tags, cut-off tags, huge numbers, a megabyte without a
// blank, nesting 10,000 deep. Layout and drawing end in bounded time with sane coordinates.
#include <gtest/gtest.h>

#include <chrono>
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

// Painter that only counts (recording a million calls would measure the recorder).
class count_painter_t : public rec_painter_t {
public:
    void draw_glyph(int32_t, char16_t, const rect_t&, uint32_t) override { ++glyphs; }
    void draw_image(int32_t, const rect_t&, uint32_t, uint32_t) override { ++images; }
    size_t glyphs = 0;  // glyphs drawn
    size_t images = 0;  // images drawn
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

TEST_F(MtxtBadInput, LongAndDeepTextsTakeBoundedTime)
{
    const auto start = std::chrono::steady_clock::now();
    struct {
        const char* what;
        std::u16string text;
    } cases[] = {
        {"1 MB without a blank", rep(u"x", 1 << 20)},
        {"1 MB after one blank", u" " + rep(u"y", 1 << 20)},
        {"1 MB of blanks", rep(u" ", 1 << 20)},
        {"1 MB of line ends", rep(u"\n", 1 << 20)},
        {"1 MB of tag starts", rep(u"<a", 1 << 19)},
        {"1 MB of tags", rep(u"<c=r>", 1 << 18)},
        {"colour elements 10,000 deep", rep(u"<c=r>", 10000) + u"x" + rep(u"</c>", 10000)},
        {"hot spots 10,000 deep around text", rep(u"<t=k>", 10000) + rep(u"ab ", 20000)},
        {"links 10,000 deep, never closed", rep(u"<url>", 10000) + rep(u"ab ", 20000)},
        {"blocks 10,000 deep", rep(u"<r=5000>", 10000) + rep(u"ab\n", 20000)},
        {"deferred blocks 10,000 deep", rep(u"<m>", 10000) + rep(u"ab\n", 20000)},
        {"styles 10,000 deep", rep(u"<s c=f:b;a:9 t=c:r>", 10000) + rep(u"<c=g>a</c>", 10000)},
        {"headings 10,000 deep", rep(u"<h1>", 10000) + u"x"},
        {"bands 10,000 deep", rep(u"<bc=r><obc=g>", 10000) + u"x"},
        {"one long style list", u"<s c=" + rep(u"c:r;", 50000) + u">" + rep(u"<c>a</c>", 20000)},
        {"many expansions", rep(u"<hb>a</hb>", 50000)},
        {"icons with hot spots, each wrapping", rep(u"<t=k>a</t><ico=x t=k><url=u><ico=y></url>", 30000)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto t0 = std::chrono::steady_clock::now();
        for (int32_t width : {300, 10}) {
            obj.set_text(Str(std::u16string_view(c.text)), {width, mtxt_unlimited}, 0, nullptr, 3);
            count_painter_t p;
            mtxt_frame_t f;
            f.mouse = {5, 5};
            obj.draw_with(0, 0, p, met, &f);
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Generous for sanitizer builds; a quadratic pass over these texts takes minutes.
        EXPECT_LT(s, 20.0);
    }
    lay(u"");
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 120.0);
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
