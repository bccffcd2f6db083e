// The mark-up text object: drawing from the runs, hot-spot and link tracking with the actions a
// click queues for after the frame, the tooltip hit test, clipping and row backgrounds.
#include <gtest/gtest.h>

#include <vector>

#include "mtxt_fake.h"

namespace {

// Text object fixture with a recording painter and a frame whose results stay local.
class MtxtDraw : public MtxtTest {
protected:
    void SetUp() override
    {
        MtxtTest::SetUp();
        frame.hot_key = &hot_key;
        frame.link_text = &link_text;
        frame.cursor = &cursor;
    }
    // Draws the object at (x, y) with the frame's mouse at a point and a message.
    void draw(pt_t mouse, uint32_t msg = 0, int32_t x = 100, int32_t y = 50)
    {
        paint.calls.clear();
        hot_key = Str();
        link_text = Str();
        cursor = 0;
        frame.mouse = mouse;
        frame.msg = ui_msg_t{msg};
        obj.draw_with(x, y, paint, met, &frame);
    }
    // Images drawn with the hot-spot highlight.
    size_t highlights() const
    {
        const int32_t tip = const_cast<fake_metrics_t&>(met).image(u"ui/z_hot_tip");
        size_t n = 0;
        for (const paint_call_t& c : paint.of("image"))
            n += c.img == tip;
        return n;
    }

    rec_painter_t paint;  // records the drawing
    mtxt_frame_t frame;   // tracking inputs
    Str hot_key;          // receives the hovered hot spot's id
    Str link_text;        // receives the hovered link's target
    int32_t cursor = 0;   // receives the cursor number
};

} // namespace

TEST_F(MtxtDraw, GlyphsImagesAndShadowsComeFromTheRuns)
{
    met.add_image(u"ui/z_hot_tip", {4, 4});
    const int32_t pic = met.add_image(u"pic", {8, 4});
    lay(u"<c=r>a</c><shadow>b</shadow><img=pic w=16 h=16 bg_c=#f00 bdr_c=#0f0>");
    draw({-1, -1});
    const auto g = paint.of("glyph");
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].r, (rect_t{100, 50, 8, 16}));
    EXPECT_EQ(g[0].colour, 0xFFEE3366u);
    EXPECT_EQ(g[0].code, u'a');
    const auto sh = paint.of("glyph_at");
    ASSERT_EQ(sh.size(), 1u);
    EXPECT_EQ(sh[0].r.x, 109);
    EXPECT_EQ(sh[0].colour, 0xFF000000u);
    // Background fill, the picture shrunk into its box and centred, then the border outline.
    ASSERT_EQ(paint.of("fill").size(), 1u);
    EXPECT_EQ(paint.of("fill")[0].r, (rect_t{116, 50, 16, 16}));
    const auto im = paint.of("image");
    ASSERT_EQ(im.size(), 1u);
    EXPECT_EQ(im[0].img, pic);
    EXPECT_EQ(im[0].r, (rect_t{120, 56, 8, 4}));
    EXPECT_EQ(paint.of("rect")[0].colour, 0xFF00FF00u);

    obj.set_flags(mtf_shadow);
    draw({-1, -1});
    EXPECT_EQ(paint.of("glyph_at").size(), 2u);
}

TEST_F(MtxtDraw, RulesDrawInHalvesAroundTheirGap)
{
    const int32_t hr2_l = met.add_image(u"ui/hr2_l", {8, 2});
    const int32_t hr2 = met.add_image(u"ui/hr2", {8, 2});
    const int32_t hr_g = met.add_image(u"ui/hr_g", {64, 16});
    lay(u"<h3 hr=c>Title</h3><hr2><hr2=g>", {300, 300});
    draw({-1, -1}, 0, 0, 0);
    std::vector<paint_call_t> halves, plain;
    for (const paint_call_t& c : paint.of("image")) {
        if (c.img == hr2_l)
            halves.push_back(c);
        if (c.img == hr2)
            plain.push_back(c);
    }
    ASSERT_EQ(halves.size(), 2u);
    const int32_t half = (300 - 55 - 8) / 2;
    EXPECT_EQ(halves[0].r, (rect_t{0, 8, half, 2}));
    EXPECT_EQ(halves[1].r, (rect_t{300 - half, 8, half, 2}));
    EXPECT_EQ(halves[1].flip, 1u);
    EXPECT_EQ(plain.size(), 1u);
    ASSERT_EQ(paint.of("keep_mid").size(), 1u);
    EXPECT_EQ(paint.of("keep_mid")[0].img, hr_g);
}

TEST_F(MtxtDraw, LaterHotSpotWinsAndNoHotDrawsNoHighlight)
{
    met.add_image(u"ui/z_hot_tip", {4, 4});
    lay(u"<iso><t=k1>a</t></iso><t=k2 tk=help2>a</t><x=40><t=k3 tm=no_hot>b</t>");
    draw({102, 55});
    EXPECT_EQ(u8(hot_key.view()), "k2");
    EXPECT_EQ(highlights(), 1u);

    mtxt_tip_hit_t hit;
    hit.width = 77;
    ASSERT_TRUE(mtxt_hot_spot_hit(obj, {100, 50}, {102, 55}, hit));
    EXPECT_EQ(u8(hit.own_text.view()), "k2");
    EXPECT_EQ(u8(hit.help.view()), "help2");
    EXPECT_EQ(hit.rect, (rect_t{100, 50, 8, 16}));
    EXPECT_EQ(hit.width, 77);  // the spot's own width is 0: left alone
    EXPECT_EQ(hit.item, &obj.layout.hots[1]);

    draw({142, 55});
    EXPECT_EQ(u8(hot_key.view()), "k3");
    EXPECT_EQ(highlights(), 0u);

    mtxt_tip_hit_t miss;
    EXPECT_FALSE(mtxt_hot_spot_hit(obj, {100, 50}, {300, 300}, miss));
    EXPECT_TRUE(miss.own_text.empty());
}

TEST_F(MtxtDraw, RightClickQueuesTheHelpOfALiveKeyForAfterTheFrame)
{
    lay(u"<t=a tk=topic>x</t><t=b tk=race_0>y</t><t=c>z</t>");
    Str shown;
    mtxt_hooks().show_help = [&](const Str& k) { shown = k; };
    draw({102, 55}, UI_RBTN_UP);
    EXPECT_TRUE(shown.empty()) << "nothing opens while drawing";
    ASSERT_EQ(mtxt_actions_pending().size(), 1u);
    mtxt_run_deferred();
    EXPECT_EQ(u8(shown.view()), "topic");
    EXPECT_TRUE(mtxt_actions_pending().empty());
    draw({110, 55}, UI_RBTN_UP);  // a placeholder id opens nothing
    draw({118, 55}, UI_RBTN_UP);  // nor does an empty help key
    EXPECT_TRUE(mtxt_actions_pending().empty());
}

TEST_F(MtxtDraw, LinksUnderlineTheFirstHitAndOpenThroughTheOpenerAfterTheFrame)
{
    lay(u"<url=http://a>aa</url> <url=hlp:x>bb</url> <url=http://c>cc</url>");
    std::vector<std::u16string> opened;
    mtxt_hooks().open_link = [&](const Str& t) {
        opened.emplace_back(t.view());
        return true;
    };
    draw({125, 55});  // over "bb" (x 20 to 36)
    const auto lines = paint.of("line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].r, (rect_t{120, 65, 135, 65}));
    EXPECT_EQ(lines[0].colour, 0xFF3498DBu);
    EXPECT_TRUE(link_text.empty()) << "help links are not shown as link text";
    EXPECT_EQ(cursor, 3);

    draw({145, 55}, UI_LBTN_UP);
    EXPECT_EQ(u8(link_text.view()), "http://c");
    EXPECT_TRUE(opened.empty());
    mtxt_run_deferred();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(u8(opened[0]), "http://c");

    draw({10, 10}, UI_LBTN_UP);
    EXPECT_TRUE(paint.of("line").empty());
    EXPECT_EQ(cursor, 0);
    EXPECT_TRUE(mtxt_actions_pending().empty());
}

TEST_F(MtxtDraw, TrackingNeedsAFreeFrameAndTheMouseInsideTheClip)
{
    met.add_image(u"ui/z_hot_tip", {4, 4});
    lay(u"<t=k><url=u>a</url></t>");
    struct {
        const char* what;
        bool modal_free, stepping, scroll_drag;
        uint32_t flags;
        rect_t clip;
        bool tracked;
    } cases[] = {
        {"free", true, false, false, 0, {}, true},
        {"modal open", false, false, false, 0, {}, false},
        {"progress stepping", true, true, false, 0, {}, false},
        {"scroll thumb held", true, false, true, 0, {}, false},
        {"flag 0x100", true, false, false, mtf_no_hot, {}, false},
        {"mouse outside the clip", true, false, false, 0, {0, 0, 50, 50}, false},
        {"mouse inside the clip", true, false, false, 0, {90, 40, 50, 50}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frame.modal_free = c.modal_free;
        frame.stepping = c.stepping;
        frame.scroll_drag = c.scroll_drag;
        obj.set_flags(c.flags);
        paint.clip = c.clip;
        draw({102, 55});
        EXPECT_EQ(!hot_key.empty(), c.tracked);
        EXPECT_EQ(cursor == 3, c.tracked);
    }
}

TEST_F(MtxtDraw, TalkAnswerThatActsStopsTheTrackingEvenWhenItReplacesTheText)
{
    met.add_image(u"ui/z_hot_tip", {4, 4});
    lay(u"<t=q1 id=8 udn=2 udp=49>1. yes</t>\n<t=q2 id=8 udn=-8 udp=50>2. no</t>");
    std::vector<int32_t> asked;
    mtxt_hooks().tlk_answer_hit = [&](const ui_msg_t& m, const mtxt_hot_t& h, bool over) {
        asked.push_back(h.udn);
        if (m.code == UI_LBTN_UP && over && h.id == 8) {
            obj.set_text(Str(u"<t=n>next node</t>"), {mtxt_unlimited, mtxt_unlimited}, 0, nullptr, 3);
            return true;
        }
        return false;
    };
    draw({102, 55});
    EXPECT_EQ(asked, (std::vector<int32_t>{-8, 2}));  // walked last first, up to the one hit
    EXPECT_EQ(u8(hot_key.view()), "q1");
    asked.clear();
    draw({102, 55}, UI_LBTN_UP);
    EXPECT_TRUE(hot_key.empty());
    EXPECT_EQ(highlights(), 0u);
    EXPECT_EQ(obj.layout.hots.size(), 1u);
    EXPECT_EQ(paint.of("glyph").size(), 8u) << "the new text is drawn";
}

TEST_F(MtxtDraw, TalkAnswerThatActsEndsTheWalkBeforeTheSpotUnderTheMouse)
{
    met.add_image(u"ui/z_hot_tip", {4, 4});
    // The link lies under the first answer; the mouse is over both.
    lay(u"<url=u><t=q1 id=8 udn=2 udp=49>1. yes</t></url>\n<t=q2 id=8 udn=-8 udp=50>2. no</t>");
    std::vector<int32_t> asked;
    // An answer acts on its number key wherever the mouse is.
    mtxt_hooks().tlk_answer_hit = [&](const ui_msg_t& m, const mtxt_hot_t& h, bool) {
        asked.push_back(h.udn);
        return m.code == UI_KEY_UP && m.a1 == h.udp;
    };
    draw({102, 55}, UI_KEY_UP);  // a1 0: no answer's key
    EXPECT_EQ(asked, (std::vector<int32_t>{-8, 2}));
    EXPECT_EQ(u8(hot_key.view()), "q1");
    EXPECT_EQ(highlights(), 1u);
    EXPECT_EQ(u8(link_text.view()), "u");
    EXPECT_EQ(paint.of("line").size(), 1u);

    // Key "2" acts on the second answer, visited first: the first one, under the mouse, is never
    // reached, and neither are the links.
    asked.clear();
    paint.calls.clear();
    hot_key = link_text = Str();
    cursor = 0;
    frame.mouse = {102, 55};
    frame.msg = ui_msg_t{UI_KEY_UP, 50};
    obj.draw_with(100, 50, paint, met, &frame);
    EXPECT_EQ(asked, (std::vector<int32_t>{-8}));
    EXPECT_TRUE(hot_key.empty());
    EXPECT_EQ(highlights(), 0u);
    EXPECT_TRUE(link_text.empty());
    EXPECT_TRUE(paint.of("line").empty());
    EXPECT_EQ(cursor, 0);
    EXPECT_EQ(paint.of("glyph").size(), 9u) << "the text itself is still drawn";
}

TEST_F(MtxtDraw, RuleAndHighlightImagesAreLookedUpOncePerImageEpoch)
{
    const int32_t tip = met.add_image(u"ui/z_hot_tip", {4, 4});
    const int32_t hr2 = met.add_image(u"ui/hr2", {8, 2});
    met.add_image(u"ui/hr2_l", {8, 2});
    met.add_image(u"ui/hr_g", {64, 16});
    lay(u"<t=k>a</t><h3 hr=c>Title</h3><hr><hr2><hr2=g>", {300, 300});
    const char16_t* names[] = {u"ui/hr2", u"ui/hr2_l", u"ui/hr_g", u"ui/z_hot_tip"};
    // Counts the draws of an image id in the last frame.
    auto drawn = [&](int32_t id) {
        size_t n = 0;
        for (const paint_call_t& c : paint.calls)
            n += (c.op == "image" || c.op == "keep_mid") && c.img == id;
        return n;
    };
    met.lookups.clear();
    for (int i = 0; i < 3; ++i) {
        draw({102, 55});  // over the hot spot: its highlight is drawn
        EXPECT_EQ(drawn(tip), 1u);
        EXPECT_EQ(drawn(hr2), 2u);  // the plain rule and the plain skin rule
    }
    for (const char16_t* n : names)
        EXPECT_EQ(met.lookups[n], 1) << u8(n);

    // Once the image ids change, each is looked up again, once, and the new ids are drawn.
    met.imgs[size_t(hr2 - 1)].first = u"retired";
    const int32_t hr2_new = met.add_image(u"ui/hr2", {8, 2});
    met.epoch = 7;
    met.lookups.clear();
    for (int i = 0; i < 2; ++i) {
        draw({102, 55});
        EXPECT_EQ(drawn(hr2), 0u);
        EXPECT_EQ(drawn(hr2_new), 2u);
    }
    for (const char16_t* n : names)
        EXPECT_EQ(met.lookups[n], 1) << u8(n);
}

TEST_F(MtxtDraw, ClippingAndRowBackgrounds)
{
    lay(u"ab\ncd");
    obj.vis = {100, 50, 100, 10};  // only the first line
    draw({-1, -1});
    EXPECT_EQ(paint.of("glyph").size(), 2u);

    obj.vis = {};
    obj.row_bg = 0x80102030;
    draw({-1, -1});
    const auto rows = paint.of("fill");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].r, (rect_t{100, 50, 16, 16}));
    EXPECT_EQ(rows[1].r, (rect_t{100, 66, 16, 16}));
    EXPECT_EQ(rows[0].colour, 0x80102030u);

    // A row from far left to far right is wider than an int32 holds: its width is clamped.
    met.add_image(u"pic", {8, 4});
    lay(u"<x=-1000000000>a<x=999999000><float=1><img=pic w=1000000000>");
    draw({-1, -1});
    const auto wide = paint.of("fill");
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0].r, (rect_t{-999999900, 50, INT32_MAX, 4}));
}

TEST_F(MtxtDraw, CopyKeepsSettingsButNotPlainModeOrClipping)
{
    obj.plain = 1;
    obj.flags = mtf_merge_rects;
    obj.line_spacing = 3;
    obj.vis = {1, 2, 3, 4};
    obj.row_bg = 5;
    lay(u"ab");
    const mtxt_t copy(obj);
    EXPECT_EQ(copy.plain, 0);
    EXPECT_EQ(copy.flags, mtf_merge_rects);
    EXPECT_EQ(copy.line_spacing, 3);
    EXPECT_EQ(copy.vis, rect_t{});
    EXPECT_EQ(copy.row_bg, 0u);
    EXPECT_EQ(copy.layout.owner, &copy);
    EXPECT_EQ(copy.run_count(), 2);
    EXPECT_EQ(copy.run_pos(1), (rect_t{8, 0, 8, 16}));
    EXPECT_EQ(copy.run_pos(2), rect_t{});

    // Texts held in a growing container are moved, not measured copies.
    std::vector<mtxt_t> many(1);
    many[0].plain = 1;
    many[0].set_text(Str(u"<c=r>"), {100, 100}, 0, nullptr, 3);
    for (int i = 0; i < 20; ++i)
        many.emplace_back();
    EXPECT_EQ(many[0].plain, 1);
    EXPECT_EQ(many[0].layout.owner, &many[0]);
    EXPECT_EQ(many[0].run_count(), 5);
}

TEST_F(MtxtDraw, OneCallHelpersPlaceTheTextAndThePanel)
{
    rec_painter_t p;
    mtxt_set_painter(&p);
    met.add_image(u"ui/tip_bg", {32, 32});
    draw_markup_centered(Str(u"abcd"), {100, 100}, 0, 0xFF00FF00);
    ASSERT_EQ(p.of("glyph").size(), 4u);
    EXPECT_EQ(p.of("glyph")[0].r, (rect_t{84, 92, 8, 16}));
    EXPECT_EQ(p.of("glyph")[0].colour, 0xFF00FF00u);
    p.calls.clear();
    draw_text_panel(Str(u"ab"), {0, 0, 200, 100}, 4 | 8);
    ASSERT_EQ(p.of("9slice").size(), 1u);
    EXPECT_EQ(p.of("9slice")[0].r, (rect_t{168, 68, 32, 32}));
    EXPECT_EQ(p.of("glyph")[0].r.x, 176);
    p.calls.clear();
    draw_text_panel(Str(), {0, 0, 200, 100}, 0);
    EXPECT_TRUE(p.calls.empty());
    mtxt_set_painter(nullptr);
}
