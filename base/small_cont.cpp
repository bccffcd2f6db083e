// Small routines on integer vectors and rectangles.
#include "base/small_cont.h"

std::vector<int32_t> int_vec_without(const std::vector<int32_t>& v, int value)
{
    std::vector<int32_t> out;
    for (int32_t x : v)
        if (x != value)
            out.push_back(x);
    return out;
}

// The value is copied out before the erase, which shifts the remaining elements down one place. An
// empty vector gives 0, the same as a stored 0.
int int_vec_pop_front(std::vector<int32_t>& v)
{
    if (v.empty())
        return 0;
    int x = v.front();
    v.erase(v.begin());
    return x;
}

void int_vec_push3(std::vector<int32_t>& v, int a, int b, int c)
{
    v.push_back(a);
    v.push_back(b);
    v.push_back(c);
}

std::vector<int32_t> int_vec_of1(int value)
{
    return {value};
}

// The reference returned is the caller's own out, not a new rectangle.
rect_t& rect_copy_to(const rect_t& r, rect_t& out)
{
    out = r;
    return out;
}
