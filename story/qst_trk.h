// The quest tracker (a small panel under the mini-map listing the quests and jobs in hand, its
// title line collapsing or expanding the list) and the quest log dialog of quests and jobs.
#pragma once

#include <cstdint>

#include "app/ui_msg.h"
#include "base/geom.h"
#include "base/str.h"

class wnd_t;

// Quest tracker text: the title with the count and, expanded, the lines of every quest and job;
// empty when nothing is held.
Str qst_trk_text();
// Quest tracker update: rebuilds the tracker when the quests or jobs changed.
void qst_trk_update();
// Quest tracker on message: clicks and hovering on the tracker's lines.
void qst_trk_on_msg(const ui_msg_t& m, wnd_t* wnd);
// Quest tracker window: the tracker, made the first time it has something to show; null before.
wnd_t* qst_trk_wnd();
// Quest tracker top: where the tracker stands below the header, the mini-map and the local map's
// side panel.
int32_t qst_trk_top();

// Quest link target: what a tracker link points to.
struct qst_link_tgt_t {
    int32_t site = 0;    // site id; 0 none
    pt_t cell{-1, -1};   // the cell to travel to
    bool job = false;    // the link names a job
};
// Quest link target of a link text: "#wsite_<id>" gives the site, "#job_<id>" the job's target;
// false for anything else or no target.
bool qst_link_target(const Str& link, qst_link_tgt_t& out);

// Jobs quest log: the quest log dialog (quests, then jobs), run modally; its result.
int jobs_qst_log();
// Quest log dialog: the kept dialog, made on first use (tests peek at it).
wnd_t* qst_log_dlg();
// Quest log statistics button: the title button whose tooltip counts the jobs; null before.
wnd_t* qst_log_stats_btn();

// Quest tracker bind: fills the hooks of the tracker, the log, the job tooltip and the targets.
void qst_trk_bind();
