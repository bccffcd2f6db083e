// Fuzz target: a fog bitmap file of arbitrary bytes loaded over the fixed world's fog, then every
// cell tested, a mark at each corner and a save. Nothing may crash or read past the image, and a
// refused file leaves an unexplored fog of the map's size.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/utf.h"
#include "world/wld_fog.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = fuzz_tmp_file("fog");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    bmp_t b;
    if (!b.create(128, 64, 1))
        std::abort();
    b.mark(10, 10, 3);
    const bool loaded = b.load(str_from_utf8(path.c_str()));
    if (b.width() != 128 || b.height() != 64 || b.bpp() != 1)
        std::abort();
    int set = 0;
    for (int32_t y = -1; y <= 64; ++y)
        for (int32_t x = -1; x <= 128; ++x)
            set += b.test(x, y) ? 1 : 0;
    if (!loaded && set != 0)
        std::abort();
    b.mark(0, 0, 5);
    b.mark(127, 63, 5);
    b.mark(-100, 40, 200);
    b.save(str_from_utf8((path + ".out").c_str()));
    return 0;
}
