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
    // each of the first four rows has exactly one corner inside
    const row_t rows[] = {
        {"top-left (9, 9) only", {9, 9, 5, 5}, true},
        {"bottom-left (5, 1) only", {5, -10, 20, 12}, true},
        {"top-right (4, 5) only", {-20, 5, 25, 20}, true},
        {"bottom-right (0, 0) only", {-4, -4, 5, 5}, true},
        {"left of it", {-3, 5, 3, 2}, false},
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
