// Rectangles: one rectangle having a corner of another inside it.
#include <gtest/gtest.h>

#include <climits>

#include "base/geom.h"

namespace geom_test {

TEST(Geom, HasCornerOf)
{
    struct row_t {
        const char* name;
        rect_t other;
        bool want;
    };
    const rect_t r{0, 0, 10, 10};
    const row_t rows[] = {
        {"bottom-right corner (9, 9) inside", {9, 9, 5, 5}, true},
        {"top-left inside", {-4, -4, 5, 5}, true},
        {"top-right (0, 5) inside", {-3, 5, 4, 20}, true},
        {"left of it", {-3, 5, 3, 2}, false},
        {"bottom-left (0, 0) inside", {0, -7, 4, 8}, true},
        {"top-right (9, 5) inside", {-20, 5, 30, 20}, true},
        {"covers it whole", {-5, -5, 20, 20}, false},
        {"just right of it", {10, 0, 5, 5}, false},
        {"just below it", {0, 10, 5, 5}, false},
        {"empty other: its top-left counts", {3, 3, 0, 0}, true},
        {"at the int32 limits", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(r.has_corner_of(row.other), row.want) << row.name;
    // an empty rectangle holds no corner
    EXPECT_FALSE((rect_t{0, 0, 0, 0}).has_corner_of({0, 0, 1, 1}));
}

}  // namespace geom_test
