// The mark-up check: well-formed texts pass and give their tooltips; each kind of fault is named.
#include <gtest/gtest.h>

#include "app/mtxt_check.h"
#include "base/str_test_util.h"

namespace {

TEST(MtxtCheck, FaultsAndTooltips)
{
    struct row_t {
        const char* text;
        bool ok;
        const char* why;  // the start of the fault
    };
    // An unclosed <b> passes inside a comment or a <z> section, as in the fifth row, while the
    // same tag in plain text leaves an element open. An <ico> needs no closing tag.
    const row_t rows[] = {
        {"plain text", true, ""},
        {"<c=y>a</c><ico=ico/lv><b>1</b>", true, ""},
        {"a << b > c", true, ""},
        {"<t=\"<b>x</b>\" tw=320>y</t>", true, ""},
        {"/* hidden <b> */<z><b></z>x", true, ""},
        {"1 < 2", true, ""},
        {"<b>x", false, "elements left open"},
        {"x</b>", false, "closing tag without"},
        {"<c=y", false, "tag not closed"},
        {"<t=\"abc>x</t>", false, "quote not closed"},
        {"<bogus=1>", false, "unknown tag name"},
        {"<ico=a zz=2>", false, "unknown tag name"},
        {"<t=\"a\"b>x</t>", false, "value runs into"},
        {"/* open", false, "comment not closed"},
        {"<z>open", false, "hidden section not closed"},
        {"<t=[[a]] tw=1>x</t>", true, ""},
        {"<t=[[a>x</t>", false, "bracket not closed"},
    };
    for (const auto& r : rows) {
        const mtxt_check_t c = mtxt_check(S(r.text));
        EXPECT_EQ(c.ok, r.ok) << r.text << ": " << c.why;
        // With start position 0, rfind can match only at the front, so 0 means the fault begins
        // with the expected words. An empty expectation matches any message, so passing rows rest
        // on the ok check alone.
        EXPECT_EQ(c.why.rfind(r.why, 0), 0u) << r.text << ": " << c.why;
    }
    const mtxt_check_t c = mtxt_check(S("<t=&u:12AB><ico=x t=$s_a_nd>n</t><tip=\"q r\">s</tip>"));
    // Stops the test here on a wrong count, since the indexing below would read past the end.
    ASSERT_EQ(c.tips.size(), 3u);
    EXPECT_EQ(u8(c.tips[0]), "&u:12AB");
    EXPECT_EQ(u8(c.tips[1]), "$s_a_nd");
    // The quotes are stripped and the blank inside them stays.
    EXPECT_EQ(u8(c.tips[2]), "q r");
}

}  // namespace
