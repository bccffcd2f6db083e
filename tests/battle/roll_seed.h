// Dice of the battle tests: the generator seeded so that the next draws come out as a case needs,
// and the log written since the last look.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/rnd.h"
#include "base/snippet.h"
#include "base/str_test_util.h"
#include "gui/log.h"

// Seeds the generator so that the next draws pass the test.
inline void seed_where(const std::function<bool()>& pred)
{
    for (uint32_t s = 1; s < 10000000; ++s) {
        crt_srand(s);
        if (pred()) {
            crt_srand(s);
            return;
        }
    }
    FAIL() << "no seed gives the rolls";
}
// Seeds the generator so that the next d20 rolls are the given ones.
inline void next_d20(const std::vector<int>& rolls)
{
    seed_where([&] {
        for (int r : rolls)
            if (roll_d20() != r)
                return false;
        return true;
    });
}
// Seeds the generator so that the next percent roll is the given one.
inline void next_d100(int r)
{
    seed_where([&] { return rnd() % 100 + 1 == r; });
}
// The log text written since the last take.
inline std::string take_log()
{
    std::string s = u8(log_pending);
    log_pending = u"";
    return s;
}
