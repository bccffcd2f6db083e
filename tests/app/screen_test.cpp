// Window and logical sizes, and the window sizes the options offer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screen.h"

namespace {

// One row of the size table: a settings combination and display, then the sizes expected from
// them. In these rows the logical size scr is never below 1350x848, however small the window is.
struct size_case {
    const char* what;
    bool full;
    const char16_t* windowed;
    // Percent of enlargement: 125 on a 1920x1080 window gives 1536x864 logical pixels. Zero and
    // negative values mean no scaling. Extreme values are limited: 1 doubles 1600x900 to
    // 3200x1800, and 100000 stops at the minimum.
    int scale;
    sz_t display;
    sz_t win;
    sz_t scr;
    // True exactly where scr differs from win.
    bool scaled;
};

TEST(ScreenSizes, FromSettingsAndDisplay)
{
    // An empty or unusable windowed setting falls back to this display less 16 and 78 pixels,
    // hence the 1904x1002 in many rows.
    const sz_t hd{1920, 1080};
    const size_case rows[] = {
        {"full screen, no scale", true, u"", 100, hd, {1920, 1080}, {1920, 1080}, false},
        {"full screen, scale 125", true, u"", 125, hd, {1920, 1080}, {1536, 864}, true},
        {"windowed, empty size", false, u"", 100, hd, {1904, 1002}, {1904, 1002}, false},
        {"windowed 1280x720 scales up", false, u"1280x720", 100, hd, {1280, 720}, {1350, 848}, true},
        {"windowed minimum", false, u"1350x848", 0, hd, {1350, 848}, {1350, 848}, false},
        {"scale 0 is none", false, u"1600x900", 0, hd, {1600, 900}, {1600, 900}, false},
        {"only one side too small", false, u"2000x800", 100, hd, {2000, 800}, {1350, 848}, true},
        {"odd size kept", false, u"1401x901", 100, hd, {1401, 901}, {1401, 901}, false},
        {"blanks and sign", false, u" +1400x 900", 100, hd, {1400, 900}, {1400, 900}, false},
        {"garbage", false, u"big", 100, hd, {1904, 1002}, {1904, 1002}, false},
        {"one number", false, u"1400", 100, hd, {1904, 1002}, {1904, 1002}, false},
        {"blank before x", false, u"1400 x900", 100, hd, {1904, 1002}, {1904, 1002}, false},
        // Bad settings still open a usable window.
        {"zero size", false, u"0x0", 100, hd, {1904, 1002}, {1904, 1002}, false},
        {"negative size", false, u"-1350x848", 100, hd, {1904, 1002}, {1904, 1002}, false},
        {"huge size", false, u"99999999999x848", 100, hd, {1904, 1002}, {1904, 1002}, false},
        {"scale far above range", false, u"1600x900", 100000, hd, {1600, 900}, {1350, 848}, true},
        {"scale far below range", false, u"1600x900", 1, hd, {1600, 900}, {3200, 1800}, true},
        {"negative scale is none", false, u"1600x900", -50, hd, {1600, 900}, {1600, 900}, false},
        {"unknown display", false, u"", 100, {0, 0}, {1350, 848}, {1350, 848}, false},
    };
    for (const size_case& r : rows) {
        SCOPED_TRACE(r.what);
        screen_sizes_t s = calc_screen_sizes_for(r.full, r.windowed, r.scale, r.display);
        EXPECT_EQ(s.win, r.win);
        EXPECT_EQ(s.scr, r.scr);
        EXPECT_EQ(s.scaled, r.scaled);
        EXPECT_GT(s.win.w, 0);
        EXPECT_GT(s.win.h, 0);
        if (r.scaled) {
            // The factor is logical pixels per window pixel, taken from the widths alone: 1350 /
            // 1280 = 1.0546875 for the 1280x720 row, though the heights give about 1.18. Without
            // the cast the division would truncate to 1.
            EXPECT_DOUBLE_EQ(s.scale, double(r.scr.w) / r.win.w);
        }
    }
}

TEST(ScreenSizes, OfferedSizesForDisplays)
{
    struct row {
        sz_t display;
        std::vector<sz_t> sizes;
    };
    // The order matters: the display less the frame comes first, then the minimum, then larger
    // widths before smaller and, at equal width, larger heights first. 1440x1080 is missing for
    // 1920x1080 because its height is not below the display's.
    const row rows[] = {
        {{1920, 1080},
         {{1904, 1002}, {1350, 848}, {1680, 1050}, {1600, 1000}, {1600, 900}, {1440, 900}, {1400, 1050},
          {1366, 1024}}},
        // Too small for the minimum: only the display less the frame.
        {{1024, 768}, {{1008, 690}}},
        {{2560, 1440},
         {{2544, 1362}, {1350, 848}, {2048, 1280}, {2048, 1152}, {1920, 1200}, {1920, 1080}, {1680, 1260}, {1680, 1050},
          {1600, 1200}, {1600, 1000}, {1600, 900}, {1440, 1080}, {1440, 900}, {1400, 1050}, {1366, 1024}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.display.w << "x" << r.display.h);
        std::vector<sz_t> got = display_sizes(r.display);
        // A fatal check, because the loop below indexes r.sizes by the length of got.
        ASSERT_EQ(got.size(), r.sizes.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], r.sizes[i]) << "entry " << i;
    }
}

TEST(ScreenSizes, WindowedSizeSettingAndFitTests)
{
    const sz_t hd{1920, 1080};
    EXPECT_EQ(cfg_windowed_size(u"1600x900", hd), (sz_t{1600, 900}));
    // Stricter than calc_screen_sizes_for, which keeps an odd 1401x901 and scales up 1280x720;
    // here both kinds are replaced by the default.
    EXPECT_EQ(cfg_windowed_size(u"1601x900", hd), (sz_t{1904, 1002})) << "odd";
    EXPECT_EQ(cfg_windowed_size(u"1280x720", hd), (sz_t{1904, 1002})) << "below the minimum";
    EXPECT_EQ(cfg_windowed_size(u"", hd), (sz_t{1904, 1002}));

    EXPECT_TRUE(size_ok({1350, 848}));
    EXPECT_FALSE(size_ok({1350, 847}));
    EXPECT_FALSE(size_ok({1351, 848}));
    // The frame is not subtracted here: 1918 passes although it is wider than the 1904 of the
    // default size.
    EXPECT_TRUE(size_fits_display({1918, 1078}, hd));
    EXPECT_FALSE(size_fits_display({1920, 1078}, hd)) << "not below the display width";
    EXPECT_FALSE(size_fits_display({1600, 1080}, hd)) << "not below the display height";
}

TEST(ScreenSizes, ParseWxh)
{
    sz_t s;
    EXPECT_TRUE(parse_wxh(u"12x34", s));
    EXPECT_EQ(s, (sz_t{12, 34}));
    EXPECT_TRUE(parse_wxh(u"12x34 trailing", s));
    // Signs are accepted and no range is checked, so a caller must reject zero or negative sizes
    // itself.
    EXPECT_TRUE(parse_wxh(u"-3x-4", s));
    EXPECT_EQ(s, (sz_t{-3, -4}));
    EXPECT_FALSE(parse_wxh(u"", s));
    EXPECT_FALSE(parse_wxh(u"x34", s));
    EXPECT_FALSE(parse_wxh(u"12X34", s));
    EXPECT_FALSE(parse_wxh(u"12x", s));
    // Overflow still counts as parsed, so success does not mean that the size is usable.
    EXPECT_TRUE(parse_wxh(u"99999999999999999999x1", s));
    EXPECT_EQ(s.w, INT32_MAX) << "saturates instead of overflowing";
}

}  // namespace
