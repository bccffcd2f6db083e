// Text pool: copies of texts that stay valid until the program ends.
#include "base/str_pool.h"

#include <memory>
#include <vector>

namespace {

// String pool: the program-wide list of copies, made on first use and freed at exit.
// Each copy is its own allocation, so growing the list never moves a text.
std::vector<std::unique_ptr<char16_t[]>>& str_pool()
{
    static std::vector<std::unique_ptr<char16_t[]>> pool;
    return pool;
}

} // namespace

const char16_t* str_persist(const char16_t* text)
{
    if (!text || !*text)
        return nullptr;
    size_t n = 0;
    while (text[n])
        ++n;
    auto copy = std::make_unique<char16_t[]>(n + 1);
    std::copy(text, text + n + 1, copy.get());
    auto& pool = str_pool();
    pool.push_back(std::move(copy));
    return pool.back().get();
}

const char16_t* str_persist(const Str& text)
{
    return str_persist(text.c_str());
}
