#include "story/jobs_bind.h"

#include "story/job_board.h"
#include "story/jobs_file.h"
#include "world/sites.h"

void jobs_bind()
{
    // The towns' boards: made with the month's seed the world set, discarded when the party
    // leaves an unkept town, and the offers not held dropped when the month ends.
    site_hooks().jobs_make = job_board_gen;
    site_hooks().jobs_discard = jobs_discard_offers;
    site_hooks().jobs_month_reset = jobs_month_reset;
}
