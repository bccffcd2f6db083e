// The fixed world's fog of war: a monochrome bitmap file image held in memory, one bit per map cell,
// saved as it is into the save slot.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"

// Bitmap: one complete bitmap file image (file header, info header, palette, bottom-up rows).
class bmp_t {
public:
    virtual ~bmp_t() = default;

    // Create: a fresh image of w x h at bpp bits per pixel, all rows 0 (the 1-bit palette is black
    // and white); false, and the bitmap empty, for a size or depth it cannot hold.
    bool create(int32_t w, int32_t h, int32_t bpp);
    // Mark: sets every cell within the radius of (x, y), clipped to the bitmap; 1-bit images only.
    void mark(int32_t x, int32_t y, int32_t r);
    // Test: the cell's bit (false outside the image or without one), read through the image's own
    // header.
    bool test(int32_t x, int32_t y) const;
    // Load: replaces the image with a file's bytes. False when the file is missing (the image is
    // kept) or when it is not a 1-bit image of the current size whose rows fit in it (the image
    // becomes an all-unexplored one of the current size).
    bool load(const Str& path);
    // Save: writes the image as it is; true when every byte was written.
    bool save(const Str& path) const;

    // Empty: no image.
    bool empty() const { return block_.empty(); }
    // Bytes: the whole image.
    const std::vector<uint8_t>& bytes() const { return block_; }
    // Width, height and bits per pixel from the image's header (0 without an image).
    int32_t width() const;
    int32_t height() const;
    int32_t bpp() const;

private:
    std::vector<uint8_t> block_;
};

// Bitmap row size: the bytes of one stored row, padded to 4 bytes.
int64_t bmp_row_size(int32_t w, int32_t bpp);
// Bitmap header size: both headers and the palette (62 for 1 bit per pixel).
int32_t bmp_data_offset(int32_t bpp);
