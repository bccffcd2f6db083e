// The mark-up parser: lexical rules, tag syntax, element nesting and closing, styles, attribute
// values as the layout sees them.
#include <gtest/gtest.h>

#include "mtxt_fake.h"

using MtxtParse = MtxtTest;

TEST_F(MtxtParse, LexingTable)
{
    struct {
        const char16_t* text;
        const char16_t* shown;
        bool plain = false;
    } cases[] = {
        {u"a<<b", u"a<b"},
        {u"a < b", u"a < b"},
        {u"<1>", u"<1>"},
        {u"<", u"<"},
        {u"x/*note*/y", u"xy"},
        {u"x<z>hidden</z>y", u"xy"},
        {u"x/*note*/y", u"x/*note*/y", true},
        {u"x<z>h</z>y<c=r>", u"x<z>h</z>y<c=r>", true},
        {u"a<<b", u"a<<b", true},
        {u"a\tb", u"a\tb", true},
        {u"*/x", u"*/x"},
        {u"a/*never closed", u"a"},
        {u"a<z>never closed", u"a"},
        {u"wo/*c*/rd<z>s</z>s", u"words"},
        {u"a</z>b", u"ab"},                    // an ordinary closing tag outside a section
        {u"a<c=r>b</c>c", u"abc"},
        {u"a</c>b", u"ab"},                    // nothing open: ignored
        {u"<foo>a</foo>b", u"ab"},             // unknown element: opened and closed at once
        {u"a<c=r", u"a"},                      // a tag cut off by the end
        {u"a<t='k", u"a"},                     // a quote cut off by the end
        {u"a<t=[[k", u"a"},                    // brackets cut off: a plain value
        {u"<c=r  x>y", u"x>y"},                // two blanks end the tag; the rest is text
        {u"<c=r >y", u"y"},                    // one blank before ">" is harmless
        {u"a\r\nb", u"a\nb"},
        {u"a\rb\nc", u"a\nb\nc"},
        {u"<p>a</p>\nb", u"a\nb"},             // post_ln swallows the next line end
        {u"<p>a</p>x\nb", u"a\nx\nb"},         // ... only the next character's
        {u"a<br>b", u"a\nb"},
        {u"<t=[[a \"b\" >c]]>x</t>", u"x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(u8(c.text));
        obj.plain = c.plain;
        lay(c.text);
        EXPECT_EQ(u8(shown()), u8(c.shown));
    }
}

TEST_F(MtxtParse, TagValueForms)
{
    lay(u"<t=[[a \"b\" >c]]>x</t><t=\"a b\">y</t><t='q\"r'>z</t><t=\"\"[[e f]]>w</t><t=plain=eq>v</t>");
    ASSERT_EQ(obj.layout.hots.size(), 5u);
    EXPECT_EQ(u8(obj.layout.hots[0].key.view()), "a \"b\" >c");
    EXPECT_EQ(u8(obj.layout.hots[1].key.view()), "a b");
    EXPECT_EQ(u8(obj.layout.hots[2].key.view()), "q\"r");
    EXPECT_EQ(u8(obj.layout.hots[3].key.view()), "e f");  // an empty quoted value reads on
    EXPECT_EQ(u8(obj.layout.hots[4].key.view()), "plain=eq");
}

TEST_F(MtxtParse, ClosingTagClosesTheInnermostElementWhateverItsName)
{
    lay(u"<c=r>red</x>plain<c=g><c=b>b</>g</>w");
    const auto g = glyphs();
    ASSERT_EQ(g.size(), 11u);
    EXPECT_EQ(g[0].colour, 0xFFEE3366u);
    EXPECT_EQ(g[3].colour, 0xFFFFFFFFu);  // "plain" after </x>
    EXPECT_EQ(g[8].colour, 0xFF3399EEu);  // b
    EXPECT_EQ(g[9].colour, 0xFF66EE99u);  // g
    EXPECT_EQ(g[10].colour, 0xFFFFFFFFu); // w
}

TEST_F(MtxtParse, OwnAttributeReplacesTheExpansions)
{
    lay(u"<h1 c=ty hr=0>Title</h1>");
    EXPECT_TRUE(runs_of(mrk_rule).empty());
    EXPECT_EQ(glyphs()[0].font, 19);  // f=b7 from the expansion
    EXPECT_EQ(glyphs()[0].colour, 0xFFEECC88u);
    lay(u"<h1>Title</h1>");
    EXPECT_EQ(runs_of(mrk_rule).size(), 1u);
}

TEST_F(MtxtParse, StylesDefaultElementsUntilTheStyleCloses)
{
    obj.def_tip_mode = 0;
    lay(u"<s t=tip_md:no_hot><t=k1>a</t></s><t=k2>b</t>");
    ASSERT_EQ(obj.layout.hots.size(), 2u);
    EXPECT_EQ(obj.layout.hots[0].mode, 1);
    EXPECT_EQ(obj.layout.hots[1].mode, 0);

    // An own attribute beats the style's; nested styles stack.
    lay(u"<s c=f:b><c=r>x</c><s c=f:n8><c=r>y</c></s><c=r>z</c></s><c=r>w</c>");
    const auto g = glyphs();
    EXPECT_EQ(g[0].font, 3);  // the slot named "b"
    EXPECT_EQ(g[1].font, 11);
    EXPECT_EQ(g[2].font, 3);
    EXPECT_EQ(g[3].font, 0);
    EXPECT_EQ(g[0].colour, 0xFFEE3366u);
}

TEST_F(MtxtParse, StyleOfItselfAppliesAtOnceAndInlineStylesMerge)
{
    lay(u"<s s=c:r;b:1>x</s>y<c=g s=c:r;f:b>z</c>");
    const auto g = glyphs();
    EXPECT_EQ(g[0].colour, 0xFFEE3366u);
    EXPECT_EQ(g[0].font, 16);
    EXPECT_EQ(g[1].colour, 0xFFFFFFFFu);
    EXPECT_EQ(g[1].font, 0);
    EXPECT_EQ(g[2].colour, 0xFF66EE99u);  // its own c beats the inline style's
    EXPECT_EQ(g[2].font, 3);
}

TEST_F(MtxtParse, BoldAndRegularSwitches)
{
    lay(u"<b>x<b=0>y</b><n=0>z</n></b><n>v</n><b=no>u</b>", {mtxt_unlimited, mtxt_unlimited}, 5);
    const auto g = glyphs();
    EXPECT_EQ(g[0].font, 14);  // bold of n2
    EXPECT_EQ(g[1].font, 5);   // b=0 inside bold: regular
    EXPECT_EQ(g[2].font, 14);  // n=0 means bold
    EXPECT_EQ(g[3].font, 5);
    EXPECT_EQ(g[4].font, 5);
}

TEST_F(MtxtParse, FontValuesResolveAgainstTheFontInEffect)
{
    lay(u"<f=n4>a<f=++>b<f=4>c</f></f></f><f=b><f=4>d</f></f><f=#99>e</f>");
    const auto g = glyphs();
    EXPECT_EQ(g[0].font, 7);
    EXPECT_EQ(g[1].font, 9);
    EXPECT_EQ(g[2].font, 7);
    EXPECT_EQ(g[3].font, 16);
    EXPECT_EQ(g[4].font, 0);  // no such font: the current one stays
}

TEST_F(MtxtParse, AlphaScalesTheTextColour)
{
    lay(u"<a=50%><c=#f00>x</c></a><a=0.5>y</a><a=#80>z</a><a=300>w</a><c=#8f00><a=128>v</a></c>");
    const auto g = glyphs();
    EXPECT_EQ(g[0].colour, 0x7FFF0000u);
    EXPECT_EQ(g[1].colour, 0x7FFFFFFFu);
    EXPECT_EQ(g[2].colour, 0x80FFFFFFu);
    EXPECT_EQ(g[3].colour, 0xFFFFFFFFu);  // alpha is kept within 0-255
    EXPECT_EQ(g[4].colour, 0x44FF0000u);  // 128 x 0x88 / 255
}

TEST_F(MtxtParse, HotSpotAttributesFillTheInnermostOpenHotSpot)
{
    obj.def_tip_w = 111;
    obj.def_tip_pos = 2;
    lay(u"<t=k tw=200 tp=l tm=no_hot tk=help_k id=8 udn=-8 udp=49 uds=note>x</t>"
        u"<t=outer><tip=inner tip_w=50>y</tip></t>");
    ASSERT_EQ(obj.layout.hots.size(), 3u);
    const mtxt_hot_t& h = obj.layout.hots[0];
    EXPECT_EQ(h.tip_w, 200);
    EXPECT_EQ(h.tip_pos, 3);
    EXPECT_EQ(h.mode, 1);
    EXPECT_EQ(u8(h.help.view()), "help_k");
    EXPECT_EQ(h.id, 8);
    EXPECT_EQ(h.udn, -8);
    EXPECT_EQ(h.udp, 49);
    EXPECT_EQ(u8(h.uds.view()), "note");
    // tip_w (81) sorts after tip (80), so it reaches the inner spot; tw on a tip goes outward.
    EXPECT_EQ(obj.layout.hots[1].tip_w, 111);
    EXPECT_EQ(obj.layout.hots[2].tip_w, 50);
    lay(u"<t=outer><tip=inner tw=70>y</tip></t>");
    EXPECT_EQ(obj.layout.hots[0].tip_w, 70);
    EXPECT_EQ(obj.layout.hots[1].tip_w, 111);
}

TEST_F(MtxtParse, LinksTakeTheirTextAsTargetAndColourTheirText)
{
    lay(u"<url>http://a.b/c?d=e</url> <url=hlp:topic>t</url><s url=c:r><url=x url_md=hlp>y</url></s>");
    ASSERT_EQ(obj.layout.links.size(), 3u);
    EXPECT_EQ(u8(obj.layout.links[0].key.view()), "http://a.b/c?d=e");
    EXPECT_EQ(u8(obj.layout.links[1].key.view()), "hlp:topic");
    EXPECT_EQ(obj.layout.links[2].colour, 0xFFEE3366u);
    EXPECT_EQ(obj.layout.links[2].mode, 2);
    EXPECT_EQ(glyphs()[0].colour, 0xFF3498DBu);
    EXPECT_EQ(glyphs().back().colour, 0xFFEE3366u);
}

TEST_F(MtxtParse, LinkWithoutTargetEndsItsTextWhereTheClosingStarts)
{
    struct {
        const char16_t* text;
        std::vector<std::string> targets;
    } const cases[] = {
        {u"<url>http://x.org/page</url>", {"http://x.org/page"}},
        {u"<url>http://x.org/page</>", {"http://x.org/page"}},           // a short closing tag
        {u"<url>http://x.org/page</url_md>tail", {"http://x.org/page"}}, // a long one
        {u"<url>http://example.org/abcdef", {"http://example.org/abcdef"}},  // never closed
        {u"<url>a<url>b", {"a<url>b", "b"}},
        {u"<url><c=r>red</c> link</x>", {"<c=r>red</c> link"}},  // the source text, mark-up and all
        {u"<url=given>text</url>", {"given"}},
        {u"<url></url>after", {""}},
        {u"<foo url>after", {""}},  // opened and closed by one tag: no text of its own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(u8(c.text));
        lay(c.text);
        std::vector<std::string> got;
        for (const mtxt_link_t& l : obj.layout.links)
            got.push_back(u8(l.key.view()));
        EXPECT_EQ(got, c.targets);
    }
}

TEST_F(MtxtParse, TitleWritesInSlot17AndReturns)
{
    lay(u"a<x=40 title=Hi>b");
    const auto g = glyphs();
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[1].font, 17);
    EXPECT_EQ(g[1].colour, 0xFFFFEEAAu);
    EXPECT_EQ(g[1].x, 40);
    EXPECT_EQ(g[3].font, 0);
    EXPECT_EQ(g[3].colour, 0xFFFFFFFFu);
}

TEST_F(MtxtParse, UnknownElementsKeepTheirOneTimeAttributes)
{
    lay(u"<foo x=40 c=r>a</foo>b");
    const auto g = glyphs();
    EXPECT_EQ(g[0].x, 40);
    EXPECT_EQ(g[0].colour, 0xFFFFFFFFu);  // opened and closed at once: the colour is gone
}
