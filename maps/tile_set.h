// Tile sets: an image cut into equal pieces, and autotiles drawn as four quarter pieces chosen by
// which neighbours hold the same tile.
#pragma once

#include <cstdint>
#include <vector>

#include "base/geom.h"
#include "base/str.h"

class tex_t;

// Tile piece: one source rectangle of an image's texture.
struct tile_piece_t {
    // Image name the piece was cut from.
    Str image;
    // Texture of the image (shared through the image cache).
    tex_t* texture = nullptr;
    // Source rectangle in pixels.
    rect_t src;

    // Draw: the piece over a destination rectangle, modulated by a colour.
    void draw(const rect_t& dst, uint32_t colour) const;
};

// Tile set flag: only the odd rows of the image.
inline constexpr int32_t ts_odd_rows = 0x1;
// Tile set flag: only the even rows (row 0 is even).
inline constexpr int32_t ts_even_rows = 0x2;

// Tile set: pieces of an image in row order.
class tile_set_t {
public:
    // Columns: pieces per row of the image.
    int32_t cols = 0;
    // Rows: rows of pieces in the image.
    int32_t rows = 0;
    // Pieces, row by row (only the rows the flags allow).
    std::vector<tile_piece_t> pieces;
    // Flags: ts_odd_rows, ts_even_rows.
    int32_t flags = 0;

    tile_set_t() = default;
    // Construct from an autotile sheet.
    explicit tile_set_t(const Str& image);

    // Cut: pieces of piece_w x piece_h appended for every allowed row; nothing for a size below 1.
    void cut(const Str& image, int32_t piece_w, int32_t piece_h);
    // Cut grid: the image as cols x rows pieces.
    void cut_grid(const Str& image, int32_t ncols, int32_t nrows);
    // Cut square: square pieces, ncols to a row.
    void cut_square(const Str& image, int32_t ncols);
    // Cut tall: pieces twice as high as wide, ncols to a row.
    void cut_tall(const Str& image, int32_t ncols);
    // Cut autotile: 4 x 8 quarter pieces.
    void cut_autotile(const Str& image);

    // Piece at (column, row), or null when the set has none there.
    const tile_piece_t* piece(int32_t col, int32_t row) const;
    // Draw autotile: the four quarters of a cell chosen by the neighbour mask; missing pieces are skipped.
    void draw_autotile(const rect_t& cell, int32_t mask, uint32_t colour) const;
};

// Autotile pieces: the (column, row) of the quarters 0-3 (top-left, top-right, bottom-left,
// bottom-right) for a neighbour mask (bit i set: direction i holds the same tile).
void autotile_pieces(int32_t mask, pt_t out[4]);
