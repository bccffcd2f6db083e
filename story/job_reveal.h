// Revealing a site on the world map: what taking a job or a generated quest shows of its target.
#pragma once

#include <cstdint>

// Job reveal site: every border cell of the site's area revealed with the area's width as radius;
// with check set, nothing when the site's anchor cell is explored already. An unknown id does nothing.
void job_reveal_site(int32_t site, bool check);
