// Local parties' speech: the bubble a party's words rise in over its cell on a local map.
#include "app/ani.h"
#include "scenes/loc_maps.h"
#include "scenes/loc_scene.h"
#include "world/wld_pty.h"

void loc_speech_bubble(const Str& text, const wld_pty_t& p, uint32_t colour, int32_t font, uint32_t flags)
{
    if (text.empty())
        return;
    // Said on the panel picture and held in place long enough to be read, over the party's cell.
    const rect_t r = loc_cell_rect(p.pt, 1, 1);
    auto a = std::make_unique<text_ani_t>();
    a->text = text;
    a->colour = colour;
    a->font = font;
    a->pt = {r.x + r.w / 2, r.y - r.h / 4};
    a->flags = af_panel | af_still | flags;
    ani_mgr().add(std::move(a));
}
