#include "maps/loc_draw.h"

#include <cstdlib>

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
