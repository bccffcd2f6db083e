/*
 * Resolves a site id to its area and explores the world map outward from the cells along that
 * area's edge.
 */
#include "story/job_reveal.h"

#include "maps/geo.h"
#include "world/sites.h"
#include "world/wmap.h"
#include "world/wsite.h"

void job_reveal_site(int32_t site, bool check)
{
    const wsite_t* s = site_exact(site);
    if (!s)
        return;
    if (check && wld_map().is_explored(s->x, s->y))
        return;
    const rect_t r = site_rect(*s);
    for (pt_t p : rect_border_pts(r))
        wld_explore_around(p, r.w);
}
