// The calls the world, the towns and the dungeons make to the held jobs.
#include "scenes/dgn_site.h"
#include "scenes/town_svc.h"
#include "story/job_prog.h"
#include "story/job_txt.h"
#include "story/jobs.h"
#include "world/pty_travel.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wld_pty_move.h"

// Each hook set is shared state reached through its accessor, and the functions stored here are
// what the clock, site, movement, dungeon and travel code call back into. Binding again just
// stores the same functions once more.
void job_prog_bind()
{
    clk_hooks().jobs_daily = job_daily;
    site_hooks().jobs_arrive = job_on_site;
    wld_move_hooks().pty_beaten = job_kill_counted;
    dgn_site_hooks().job_layer_cleared = job_layer_cleared;
    travel_hooks().escort_step = job_escort_events;
    town_svc_hooks().job_abort_pick = [](const wsite_t&) { return job_abort_pick(); };
    // The result of job_abort is dropped because this hook's caller gets no value back.
    town_svc_hooks().job_abort = [](int32_t id) { job_abort(id); };
    // The town's job board.
    town_svc_hooks_t& t = town_svc_hooks();
    t.job_from_town = job_from_town;
    t.jobs_held = jobs_taken_count;
    t.jobs_allowed = jobs_max;
    t.job_take = [](int32_t id) { job_take_selected(id); };
    // An id the store doesn't know returns false before text or cell is touched.
    t.job_offer = [](int32_t id, Str& text, pt_t& cell) {
        const job_rec_t* j = job_find(id);
        if (j == nullptr)
            return false;
        text = job_full_text(*j, true);
        job_target_pt(*j, cell);
        return true;
    };
    t.job_map = job_gap_map;
}
