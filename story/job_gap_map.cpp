// The map under a job's full text on the town's board: the world in the room the text leaves
// between the description and the objectives, with the offering town and the job's target.
#include <algorithm>

#include "app/draw.h"
#include "app/game_mode.h"
#include "app/mtxt_layout.h"
#include "app/mtxt_text.h"
#include "app/tex.h"
#include "base/path.h"
#include "gui/clip_keep.h"
#include "gui/wnd.h"
#include "story/guild_txt.h"
#include "story/job_txt.h"
#include "world/sites.h"
#include "world/wmap.h"
#include "world/wsite.h"

namespace job_gap_map_impl {

// The job whose map the paper shows; 0 none.
int32_t shown_job = 0;
// The room's height in the text (its "<y=...>") and the margin kept inside it.
constexpr int32_t gap_y = 320, gap_margin = 8;
constexpr int32_t mark = 24;

tex_t* world_picture()
{
    if (world_kind == wk_generated)
        return wld_overview_tex();
    Str path = exe_dir();
    path += u"wlds/wld_1_mm.jpg";
    return get_texture_ex(Str(u"wlds/wld_1_mm"), &path, tf_no_null);
}

void draw_paper(wnd_t* w)
{
    w->draw();
    const job_rec_t* j = job_find(shown_job);
    if (!j || wld_cols <= 0 || wld_rows <= 0)
        return;
    // The room starts below the heading and the description.
    const rect_t tr = w->text_rect();
    const pt_t org = w->text_pos();
    Str head = mk_big_hdr_nl(job_kinds_table(uint32_t(j->type)).n);
    head += job_desc_text(*j);
    const sz_t used = measure_markup(head, w->font, 0, tr.w, mtxt_unlimited);
    const rect_t room{tr.x, org.y + used.h + gap_margin, tr.w, gap_y - used.h - 2 * gap_margin};
    if (room.w <= 0 || room.h <= 0)
        return;
    // The whole world, as large as the room allows, centred.
    const double s = std::min(double(room.w) / wld_cols, double(room.h) / wld_rows);
    const rect_t map{room.x + int32_t((room.w - wld_cols * s) / 2), room.y + int32_t((room.h - wld_rows * s) / 2),
                     int32_t(wld_cols * s), int32_t(wld_rows * s)};
    // The map scrolls with the text: what lies outside the paper's view is not drawn over the
    // windows beside it (the foot bar's buttons).
    clip_keep_t clip;
    clip.push(w->view_rect());
    if (tex_t* bg = world_picture())
        draw_tex(bg, map);
    if (tex_t* fog = wld_explored_tex())
        draw_tex(fog, map);
    const auto at = [&](pt_t c) {
        return rect_t{map.x + int32_t((c.x + 0.5) * s) - mark / 2, map.y + int32_t((c.y + 0.5) * s) - mark / 2, mark,
                      mark};
    };
    if (const wsite_t* src = j->src != 0 ? site_exact(j->src) : nullptr)
        if (tex_t* t = site_kind_icon(src->type))
            draw_tex(t, at({src->x, src->y}));
    pt_t c{-1, -1};
    job_target_pt(*j, c);
    if (c != pt_t{-1, -1})
        if (tex_t* t = texture_if_exists(Str(u"wld/32_qst")))
            draw_tex(t, at(c));
    clip.pop();
}

}  // namespace job_gap_map_impl

void job_gap_map(wnd_t* paper, int32_t job)
{
    if (!paper)
        return;
    job_gap_map_impl::shown_job = job;
    paper->draw_fn = job != 0 ? job_gap_map_impl::draw_paper : nullptr;
}
