/*
 * Connects the story's tracker, job and quest functions to the hook tables of the app, tooltips,
 * sites, towns and map. Small lambdas adapt the signatures where they differ. The rebuild hook
 * only raises qst_trk_dirty; the work waits until qst_trk_update runs through trk_qsts_refresh,
 * which clears the mark.
 */
#include "story/qst_trk.h"

#include <memory>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "base/game_cmd.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "gui/dlg.h"
#include "gui/dlg_lv.h"
#include "gui/kept_dlg.h"
#include "gui/lv.h"
#include "scenes/town_trade.h"
#include "sheets/tip_hooks.h"
#include "story/gen_quests.h"
#include "story/job_txt.h"
#include "story/qst.h"
#include "units/party/u_pty.h"
#include "world/sites.h"
#include "world/wld_mm.h"

void qst_trk_bind()
{
    app_services_t& a = app_services();
    a.trk_qsts_refresh = qst_trk_update;
    a.adv_panel_on_msg = qst_trk_on_msg;
    tip_hooks().job_tip = job_tip;
    site_hooks().job_targets_site = [](const wsite_t& s) { return job_targets_site(s.id, jk_dgn); };
    site_hooks().jobs_text = jobs_list_text;
    town_hooks().jobs_fill = [](lv_t& lv, wsite_t& s) { jobs_list_fill(lv, s.jobs); };
    wmm_hooks_t& w = wmm_hooks();
    w.qst_targets = qst_map_targets;
    w.offer_cells = [](const wsite_t& s) {
        std::vector<pt_t> cells;
        qst_offer_cells(s.jobs, cells);
        return cells;
    };
    w.job_cell = [](int32_t job, pt_t& cell) {
        // job_target_cell also reports the site, which this hook has no place for; only the cell
        // and the success are passed on.
        int32_t site = 0;
        return job_target_cell(job, site, cell);
    };
    // The tracker hangs under the mini-map: a new size or visibility places it again.
    w.trk_rebuild = [] { ++qst_trk_dirty; };
}
