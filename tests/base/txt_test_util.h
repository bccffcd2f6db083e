// Helpers of the text utility tests: wide results shown as UTF-8, so failures read plainly.
#pragma once

#include <string>
#include <vector>

#include "base/str.h"
#include "str_test_util.h"

namespace txt_test {

using ::u8;

// UTF-8 forms of a vector of Str.
inline std::vector<std::string> u8v(const std::vector<Str>& v)
{
    std::vector<std::string> out;
    for (const Str& s : v)
        out.push_back(u8(s));
    return out;
}

// UTF-8 forms of a vector of StrA.
inline std::vector<std::string> u8v(const std::vector<StrA>& v)
{
    std::vector<std::string> out;
    for (const StrA& s : v)
        out.emplace_back(s.view());
    return out;
}

}  // namespace txt_test
