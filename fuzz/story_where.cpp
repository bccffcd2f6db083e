// Fuzz target: the walk that finds where a record's field stands in the story script, over a
// script text of arbitrary bytes; nothing may crash, overrun or loop.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "story/story_lua.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view src(reinterpret_cast<const char*>(data), size);
    (void)story_src_line(src, "qsts", "1004", {"2", "talk"});
    (void)story_src_line(src, "qsts", "7", {"xp"});
    (void)story_src_line(src, "tlks", "hedra_road", {"3", "a"});
    return 0;
}
