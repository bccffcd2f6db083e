// Tile sets and autotiles.
#include "maps/tile_set.h"

#include "app/draw.h"
#include "app/tex.h"

namespace tile_set {

// Quarter table: for quarters 0-3 the direction bits H, V, D and the pieces for "all three same",
// "H and V same, D differs", "H same, V differs", "H differs, V same", "H and V differ".
struct quarter_t {
    int h, v, d;
    pt_t pick[5];
};

constexpr quarter_t quarters[4] = {
    {2, 0, 4, {{2, 4}, {2, 0}, {2, 2}, {0, 4}, {0, 2}}},
    {3, 0, 6, {{1, 4}, {3, 0}, {1, 2}, {3, 4}, {3, 2}}},
    {2, 1, 5, {{2, 3}, {2, 1}, {2, 5}, {0, 3}, {0, 5}}},
    {3, 1, 7, {{1, 3}, {3, 1}, {1, 5}, {3, 3}, {3, 5}}},
};

}  // namespace tile_set

void tile_piece_t::draw(const rect_t& dst, uint32_t colour) const
{
    if (texture)
        draw_tex_part_tinted(texture, colour, dst, src);
}

tile_set_t::tile_set_t(const Str& image)
{
    cut_autotile(image);
}

void tile_set_t::cut(const Str& image, int32_t piece_w, int32_t piece_h)
{
    tex_t* t = texture_or_placeholder(image);
    // A piece size of 0 (an image smaller than the grid) gives no pieces rather than a division by zero.
    if (!t || piece_w <= 0 || piece_h <= 0) {
        cols = rows = 0;
        return;
    }
    cols = t->width() / piece_w;
    rows = t->height() / piece_h;
    for (int32_t r = 0; r < rows; ++r) {
        if ((flags & ts_odd_rows) && r % 2 == 0)
            continue;
        if ((flags & ts_even_rows) && r % 2 == 1)
            continue;
        for (int32_t c = 0; c < cols; ++c)
            pieces.push_back({image, t, {c * piece_w, r * piece_h, piece_w, piece_h}});
    }
}

void tile_set_t::cut_grid(const Str& image, int32_t ncols, int32_t nrows)
{
    tex_t* t = texture_or_placeholder(image);
    int32_t w = t ? t->width() : 0, h = t ? t->height() : 0;
    cut(image, ncols > 0 ? w / ncols : 0, nrows > 0 ? h / nrows : 0);
}

void tile_set_t::cut_square(const Str& image, int32_t ncols)
{
    tex_t* t = texture_or_placeholder(image);
    int32_t side = t && ncols > 0 ? t->width() / ncols : 0;
    cut(image, side, side);
}

void tile_set_t::cut_tall(const Str& image, int32_t ncols)
{
    tex_t* t = texture_or_placeholder(image);
    int32_t side = t && ncols > 0 ? t->width() / ncols : 0;
    cut(image, side, 2 * side);
}

void tile_set_t::cut_autotile(const Str& image)
{
    cut_grid(image, 4, 8);
}

const tile_piece_t* tile_set_t::piece(int32_t col, int32_t row) const
{
    if (col < 0 || row < 0 || col >= cols)
        return nullptr;
    size_t i = size_t(col) + size_t(row) * size_t(cols);
    return i < pieces.size() ? &pieces[i] : nullptr;
}

void autotile_pieces(int32_t mask, pt_t out[4])
{
    for (int q = 0; q < 4; ++q) {
        const tile_set::quarter_t& t = tile_set::quarters[q];
        bool h = mask & (1 << t.h), v = mask & (1 << t.v), d = mask & (1 << t.d);
        int k = h && v ? (d ? 0 : 1) : h ? 2 : v ? 3 : 4;
        out[q] = t.pick[k];
    }
}

void tile_set_t::draw_autotile(const rect_t& cell, int32_t mask, uint32_t colour) const
{
    pt_t pick[4];
    autotile_pieces(mask, pick);
    const int32_t qw = cell.w / 2, qh = cell.h / 2;
    const rect_t dst[4] = {{cell.x, cell.y, qw, qh},
                           {cell.x + qw, cell.y, qw, qh},
                           {cell.x, cell.y + qh, qw, qh},
                           {cell.x + qw, cell.y + qh, qw, qh}};
    for (int q = 0; q < 4; ++q)
        // A sheet cut with a row flag has fewer pieces than the table reaches.
        if (const tile_piece_t* p = piece(pick[q].x, pick[q].y))
            p->draw(dst[q], colour);
}
