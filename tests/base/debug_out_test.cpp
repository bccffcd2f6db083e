// The developer output's cut of repeated messages: a kind (the text with its numbers left out) is
// shown 20 times, then only counted, and the count is given once.
#include "base/debug_out.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/str.h"

namespace {

std::string narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

TEST(DebugRepeats, AKindIsShownTwentyTimesThenCounted)
{
    debug_repeat_summary();  // counts of earlier tests start afresh
    int shown = 0;
    for (int i = 0; i < 1000; ++i) {
        const Str id = str_fmt(u"pwrs2[%d]: not an id from 1 to 3999, skipped", 5000 + i);
        shown += debug_repeat_admit(id.view()) ? 1 : 0;
    }
    // Another kind and a text without numbers are counted on their own.
    EXPECT_TRUE(debug_repeat_admit(u"races[7]: not a table, skipped"));
    for (int i = 0; i < 25; ++i)
        debug_repeat_admit(u"the same line");
    EXPECT_EQ(shown, 20);
    const std::vector<std::u16string> lines = debug_repeat_summary();
    ASSERT_EQ(lines.size(), 2u);
    std::vector<std::string> got{narrow(lines[0]), narrow(lines[1])};
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got[0], "... and 5 more like: the same line");
    EXPECT_EQ(got[1], "... and 980 more like: pwrs2[5000]: not an id from 1 to 3999, skipped");
    EXPECT_TRUE(debug_repeat_summary().empty()) << "the summary starts the counts afresh";
    EXPECT_TRUE(debug_repeat_admit(u"the same line"));
    debug_repeat_summary();
}

}  // namespace
