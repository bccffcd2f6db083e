// The calls the world, the towns and the dungeons make to the held jobs.
#include "scenes/dgn_site.h"
#include "scenes/town_svc.h"
#include "story/job_prog.h"
#include "world/pty_travel.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wld_pty_move.h"

void job_prog_bind()
{
    clk_hooks().jobs_daily = job_daily;
    site_hooks().jobs_arrive = job_on_site;
    wld_move_hooks().pty_beaten = job_kill_counted;
    dgn_site_hooks().job_layer_cleared = job_layer_cleared;
    travel_hooks().escort_step = job_escort_events;
    town_svc_hooks().job_abort_pick = [](const wsite_t&) { return job_abort_pick(); };
    town_svc_hooks().job_abort = [](int32_t id) { job_abort(id); };
}
