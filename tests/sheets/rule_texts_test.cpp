// Rule texts: the critical-hit text as a chance and as a die range.
#include <gtest/gtest.h>

#include "base/utf.h"
#include "sheets/rule_texts.h"
#include "sheets/sheet_opts.h"

namespace {

TEST(RuleTexts, CriticalTextFollowsTheSetting)
{
    const bool keep = show_dnd_ch;
    struct row_t {
        bool dnd;
        int32_t faces, mult;
        const char* want;
    };
    const row_t rows[] = {
        {false, 1, 2, "5%/x2"}, {false, 3, 3, "15%/x3"}, {true, 1, 3, "x3"}, {true, 2, 2, "19-20/x2"}, {true, 3, 2, "18-20/x2"},
    };
    for (const auto& r : rows) {
        show_dnd_ch = r.dnd;
        EXPECT_EQ(utf8_from_wcs(mk_crit(r.faces, r.mult).view()), r.want) << r.dnd << " " << r.faces;
    }
    show_dnd_ch = keep;
}

}  // namespace
