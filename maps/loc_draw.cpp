#include "maps/loc_draw.h"

#include <cstdlib>

#include "app/draw.h"

#include "maps/fov.h"
#include "maps/loc_tpl.h"
#include "maps/tile_set.h"
#include "maps/tmap.h"

namespace {

// Draws a piece of the tile's set chosen by v.
void draw_piece(int32_t id, size_t v, const rect_t& r)
{
    const tile_set_t& s = loc_tile_set(id);
    if (!s.pieces.empty())
        s.pieces[v % s.pieces.size()].draw(r, 0xFFFFFFFF);
}

}  // namespace

void map_draw_lines(const rect_t& r, int32_t phase_x, int32_t phase_y, int32_t step, uint32_t argb)
{
    if (step < 1)
        return;
    const auto pos_mod = [step](int32_t v) { return ((v % step) + step) % step; };
    for (int64_t x = int64_t(r.x) - 2 + pos_mod(phase_x); x < int64_t(r.x) + r.w; x += step)
        fill_rect({int32_t(x), r.y, 4, r.h}, argb);
    for (int64_t y = int64_t(r.y) - 2 + pos_mod(phase_y); y < int64_t(r.y) + r.h; y += step)
        fill_rect({r.x, int32_t(y), r.w, 4}, argb);
}

void loc_draw_tile(const base_tmap_t& map, pt_t c, const rect_t& r)
{
    if (!map.contains(c))
        return;
    const int32_t tile = map.tiles.at(c.x, c.y);
    const int32_t ground = map.ground.contains(c) ? map.ground.at(c.x, c.y) : 0;
    // The table value of the cell keeps each cell's piece the same from frame to frame.
    const size_t v = size_t(std::abs(rand_table_mod(c)));
    if (ground != 0 && ground != tile)
        draw_piece(ground, v, r);
    if (tile != 0)
        draw_piece(tile, v, r);
}
