/*
 * Builds the mark-up line for one map cell in a string the caller supplies. The scene kind decides
 * the extras: light, cover and concealment in battle, road and travel time on a generated world.
 * Pieces are appended in reading order, and an unexplored cell ends early with an unknown-terrain
 * text and icon. World answers come through one shared set of hooks; an unfilled hook just leaves
 * its piece out.
 */
#include "battle_ui/cell_text.h"

#include "app/game_mode.h"
#include "app/scene.h"
#include "base/text_rec.h"
#include "battle/field/btl_vis.h"
#include "maps/loc_tile.h"
#include "maps/pass_tbl.h"
#include "maps/tmap.h"

namespace {

// Scene kinds the text depends on.
constexpr int32_t kind_world_scene = 1;
constexpr int32_t kind_battle_scene = 7;

// Pass icon names by pass class: 2 or less, 3, 4, 5, 6 or more.
const char16_t* pass_icon(int32_t pass)
{
    if (pass <= 2)
        return u"pass_1";
    if (pass >= 6)
        return u"pass_x";
    static const char16_t* const mid[] = {u"pass_2", u"pass_3", u"pass_4"};
    // The two tests above leave only 3, 4 and 5, so the index stays within 0 to 2; pass 4 gives
    // mid[1], "pass_3".
    return mid[pass - 3];
}

// First colour whose flag is set, 0 for none.
uint32_t first_colour(int32_t flags, const int32_t (&bits)[3])
{
    // Colours pair with the flags by position and the first match wins: flags 0xC00 against
    // {0x1000, 0x800, 0x400} give 0xFFD35400.
    static const uint32_t colours[3] = {0xFFC0392B, 0xFFD35400, 0xFFF39C12};
    for (int i = 0; i < 3; ++i)
        if ((flags & bits[i]) != 0)
            return colours[i];
    return 0;
}

// Removes the last character written, if any.
void drop_last(Str& s)
{
    if (s.len() > 0)
        s.erase(s.len() - 1, 1);
}

}  // namespace

cell_text_hooks_t& cell_text_hooks()
{
    // Built on the first call, so code that fills the hooks does not depend on start-up order
    // between source files.
    static cell_text_hooks_t h;
    return h;
}

void tmap_cell_text(Str& out, const base_tmap_t& map, pt_t c, bool explored)
{
    const bool battle = scene_kind == kind_battle_scene;
    const bool gen_world = scene_kind == kind_world_scene && game_mode == gm_adv && world_kind == wk_generated;
    out = Str(u"<r>");
    if (battle)
        btl_light_tip(c, out);
    out += str_fmt(u"<c=tb>[%03d,%03d]</c> ", c.x, c.y);
    if (!explored) {
        out += txt_by_key(u"s_terr_unkn");
        out += u" <ico=ico/pass_unkn>";
        out += u"</r>";
        return;
    }
    const bool inside = map.contains(c);
    const int32_t tile = inside ? map.tiles.at(c.x, c.y) : 0;
    // The ground layer has its own bounds test besides the map's; 0 means no ground name is
    // written.
    const int32_t ground = inside && map.ground.contains(c) ? map.ground.at(c.x, c.y) : 0;
    if (ground != 0 && ground != tile) {
        out += map.tile_name(ground);
        out += u"/";
    }
    // A nameless tile also takes back the separator before it.
    if ((loc_tile_by_id(tile).flags & 0x8) != 0)
        drop_last(out);
    else
        out += map.tile_name(tile);
    const cell_text_hooks_t& h = cell_text_hooks();
    if (gen_world && h.wld_road_grid && h.wld_road_grid(c)) {
        out += u" - ";
        out += pass_by_id(1).n;
    }
    // A cell outside the map counts as pass_obst, so pass_at is not asked about it.
    const int32_t pass = inside ? map.pass_at(c.x, c.y) : pass_obst;
    out += str_fmt(u" <ico=ico/%s>", pass_icon(pass));
    if (battle) {
        const int32_t f = cell_tile_flags(map, c);
        if (const uint32_t cvr = first_colour(f, {0x1000, 0x800, 0x400}))
            out += str_fmt(u"<ico=ico/cvr c=#%08x>", cvr);
        if (const uint32_t cnc = first_colour(f, {0x8000, 0x4000, 0x2000}))
            out += str_fmt(u"<ico=ico/cnc c=#%08x>", cnc);
    }
    // Without the world's hours there is no travel time to show.
    if (gen_world && pass < 6 && h.wld_cell_hours) {
        const int32_t hours = h.wld_cell_hours(c);
        out += str_fmt(u"\n<c=a>%s%s</c>%d%s%s", txt_by_key(u"s_time_consume"), u": ", hours, u" ",
                       text_count_form(u"s_hours", hours));
    }
    out += u"</r>";
}
