// The fog bitmap: a complete bitmap file image in memory, so that saving and loading pass it
// through byte for byte.
#include "world/wld_fog.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "base/io.h"
#include "base/path.h"

namespace wld_fog {

// Largest side accepted: far beyond any world, small enough that no size computation overflows.
constexpr int32_t side_max = 32767;
// Offsets of the header fields the image is used through.
constexpr size_t off_file_size = 2, off_data = 10, off_hdr_size = 14, off_w = 18, off_h = 22, off_planes = 26,
                 off_bpp = 28, off_compr = 30, off_img_size = 34, off_used = 46, off_palette = 54;

void put_le(std::vector<uint8_t>& b, size_t at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

uint32_t get_le(const std::vector<uint8_t>& b, size_t at, int bytes)
{
    if (at + size_t(bytes) > b.size())
        return 0;
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint32_t(b[at + size_t(i)]) << (8 * i);
    return v;
}

bool depth_ok(int32_t bpp)
{
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

int32_t palette_entries(int32_t bpp)
{
    return bpp < 9 ? 1 << bpp : 0;
}

// The byte and bit of a cell; none outside the image or for an image whose rows do not fit.
std::optional<std::pair<size_t, uint8_t>> cell_bit(const std::vector<uint8_t>& b, int32_t x, int32_t y)
{
    const int32_t w = int32_t(get_le(b, off_w, 4)), h = int32_t(get_le(b, off_h, 4));
    if (x < 0 || y < 0 || x >= w || y >= h)
        return std::nullopt;
    const int64_t row = bmp_row_size(w, 1);
    const int64_t at = int64_t(get_le(b, off_data, 4)) + row * (int64_t(h) - 1 - y) + x / 8;
    if (at < 0 || at >= int64_t(b.size()))
        return std::nullopt;
    return std::make_pair(size_t(at), uint8_t(0x80u >> (x % 8)));
}

}  // namespace wld_fog

int64_t bmp_row_size(int32_t w, int32_t bpp)
{
    return (int64_t(w) * bpp + 31) / 32 * 4;
}

int32_t bmp_data_offset(int32_t bpp)
{
    return 54 + 4 * wld_fog::palette_entries(bpp);
}

bool bmp_t::create(int32_t w, int32_t h, int32_t bpp)
{
    using namespace wld_fog;
    block_.clear();
    if (w <= 0 || h <= 0 || w > side_max || h > side_max || !depth_ok(bpp))
        return false;
    const int64_t img = bmp_row_size(w, bpp) * h;
    const int32_t data = bmp_data_offset(bpp);
    try {
        block_.assign(size_t(img + data), 0);
    } catch (const std::bad_alloc&) {
        block_.clear();
        return false;
    }
    block_[0] = 'B';
    block_[1] = 'M';
    put_le(block_, off_file_size, uint32_t(img + data), 4);
    put_le(block_, off_data, uint32_t(data), 4);
    put_le(block_, off_hdr_size, 40, 4);
    put_le(block_, off_w, uint32_t(w), 4);
    put_le(block_, off_h, uint32_t(h), 4);
    put_le(block_, off_planes, 1, 2);
    put_le(block_, off_bpp, uint32_t(bpp), 2);
    put_le(block_, off_img_size, uint32_t(img), 4);
    put_le(block_, off_used, uint32_t(palette_entries(bpp)), 4);
    // Palette entry 1 white (blue, green, red, 0); entry 0 stays black.
    if (bpp == 1)
        put_le(block_, off_palette + 4, 0x00FFFFFF, 4);
    return true;
}

int32_t bmp_t::width() const
{
    return int32_t(wld_fog::get_le(block_, wld_fog::off_w, 4));
}

int32_t bmp_t::height() const
{
    return int32_t(wld_fog::get_le(block_, wld_fog::off_h, 4));
}

int32_t bmp_t::bpp() const
{
    return int32_t(wld_fog::get_le(block_, wld_fog::off_bpp, 2));
}

void bmp_t::mark(int32_t x, int32_t y, int32_t r)
{
    if (bpp() != 1 || r < 0)
        return;
    const int64_t w = width(), h = height();
    const int64_t i0 = std::max<int64_t>(0, int64_t(x) - r), i1 = std::min<int64_t>(int64_t(x) + r, w - 1);
    const int64_t j0 = std::max<int64_t>(0, int64_t(y) - r), j1 = std::min<int64_t>(int64_t(y) + r, h - 1);
    const int64_t rr = int64_t(r) * r;
    for (int64_t j = j0; j <= j1; ++j)
        for (int64_t i = i0; i <= i1; ++i) {
            const int64_t dx = i - x, dy = j - y;
            if (dx * dx + dy * dy > rr)
                continue;
            if (auto c = wld_fog::cell_bit(block_, int32_t(i), int32_t(j)))
                block_[c->first] |= c->second;
        }
}

bool bmp_t::test(int32_t x, int32_t y) const
{
    if (bpp() != 1)
        return false;
    const auto c = wld_fog::cell_bit(block_, x, y);
    return c && (block_[c->first] & c->second) != 0;
}

bool bmp_t::load(const Str& path)
{
    using namespace wld_fog;
    if (!file_exists(path))
        return false;
    const int32_t w = width(), h = height();
    std::optional<std::vector<uint8_t>> bytes = file_read_all(path);
    // The header is trusted for every later look-up, so a file that is not an image of this map
    // gives an unexplored map instead of reads past its end.
    bool ok = bytes && bytes->size() >= 62 && (*bytes)[0] == 'B' && (*bytes)[1] == 'M';
    if (ok) {
        const std::vector<uint8_t>& b = *bytes;
        const int64_t fw = int32_t(get_le(b, off_w, 4)), fh = int32_t(get_le(b, off_h, 4));
        const int64_t data = get_le(b, off_data, 4);
        ok = get_le(b, off_bpp, 2) == 1 && get_le(b, off_compr, 4) == 0 && fw > 0 && fh > 0 && fw <= side_max &&
             fh <= side_max && (block_.empty() || (fw == w && fh == h)) && data >= 54 &&
             data + bmp_row_size(int32_t(fw), 1) * fh <= int64_t(b.size());
    }
    if (!ok) {
        if (w > 0 && h > 0)
            create(w, h, 1);
        return false;
    }
    block_ = std::move(*bytes);
    return true;
}

bool bmp_t::save(const Str& path) const
{
    return file_write_bytes(path, block_.data(), block_.size());
}
