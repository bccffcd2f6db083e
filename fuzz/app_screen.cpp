// Fuzz target: the window settings of "config.ini" ("windowed_size", "ui_scale", the display)
// as arbitrary bytes always give a usable window and a logical size of at least the minimum.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 9)
        return 0;
    int32_t scale = 0, dw = 0, dh = 0;
    std::memcpy(&scale, data, 4);
    std::memcpy(&dw, data + 4, 2);
    std::memcpy(&dh, data + 6, 2);
    bool full = data[8] & 1;
    std::u16string text;
    for (size_t i = 9; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    screen_sizes_t s = calc_screen_sizes_for(full, text, scale, {dw, dh});
    if (s.win.w <= 0 || s.win.h <= 0 || s.win.w > 16384 || s.win.h > 16384)
        std::abort();
    if (s.scr.w < min_scr_size.w || s.scr.h < min_scr_size.h)
        std::abort();
    sz_t parsed;
    parse_wxh(text, parsed);
    return 0;
}
