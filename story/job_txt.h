// What the player sees of town jobs: the rows of the job board and the quest log, a job's full
// description and tooltip, the tracker's job lines, and the targets the world map, the mini-map
// and the site tooltip mark for jobs.
#pragma once

#include <cstdint>
#include <vector>

#include "base/geom.h"
#include "base/str.h"
#include "story/jobs.h"

class lv_t;
class li_t;
struct wsite_t;

// ---- Texts (each a new mark-up text) ----
// Job days text: "expired" at dur <= 0, else the days then the day icon.
Str job_days_text(const job_rec_t& job);
// Job days icon: "expired" at dur <= 0, else the day icon then the days.
Str job_days_ico(const job_rec_t& job);
// Job fill text: a kind template with the placeholders the job has filled in (as the objective).
Str job_fill_text(const Str& tpl, const job_rec_t& job, uint32_t link_flags);
// Job description text: the kind's description with the placeholders filled.
Str job_desc_text(const job_rec_t& job);
// Job track text: "ret_src_fmt" once a report-back job is met, else the objective line.
Str job_track_text(const job_rec_t& job);
// Job rewards text: the gold text of pay (when not 0) and the item line of pay_itm (when not
// empty), each followed by a blank when sep is set.
Str job_rewards_text(const job_rec_t& job, uint32_t itm_flags, bool sep);
// Job board line: the row of the board and the log (name, objective, rewards, days).
Str job_board_line(const job_rec_t& job);
// Job full text: heading, description, objective, deadline, rewards and source; map_gap leaves
// room for the map the town scene draws under the description.
Str job_full_text(const job_rec_t& job, bool map_gap);
// Job kind icon: "ico/<kind key>".
Str job_kind_ico(const job_rec_t& job);
// Job goods name: the job's item line in fc_bb.
Str job_goods_name(const job_rec_t& job);
// Job icons: one linked kind icon per stored job of the list (size from the icon flags, 16 by
// default).
Str job_icons(const std::vector<int32_t>& ids, uint32_t flags);
// Jobs list text: the site tooltip's list of a town's offers (the job icons).
Str jobs_list_text(const std::vector<int32_t>& ids, uint32_t flags);
// Job tip: the tooltip of "#job_<id>": the full text without the map gap; empty for no job.
Str job_tip(int32_t id);
// Jobs track lines: one linked line per job the party holds.
Str jobs_track_lines();

// ---- Lists ----
// Job list fill: one row per stored job of the list (board line, kind icon, id, the record).
void job_lv_fill(lv_t& lv, const std::vector<int32_t>& ids);
// Jobs list fill: the list cleared keeping the selection, filled, refreshed.
void jobs_list_fill(lv_t& lv, const std::vector<int32_t>& ids);
// Job row description: a job row's full text with the map gap, a quest row's description, else
// empty.
Str job_row_desc(const li_t* row);

// ---- Targets ----
// Job target: where the job sends the party now (the source once met or failed); false when
// it points nowhere.
bool job_target(const job_rec_t& job, int32_t& site, pt_t& cell);
// Job target point: the destination cell, else the destination site's cell, else the source's;
// the cell is left alone when none has a cell.
void job_target_pt(const job_rec_t& job, pt_t& cell);
// Job target points: job_target_pt of each stored job of the list.
void job_target_pts(const std::vector<int32_t>& ids, std::vector<pt_t>& cells);
// Job target cell: job_target of a stored job; false for an unknown id or no target.
bool job_target_cell(int32_t id, int32_t& site, pt_t& cell);
// Job targets site: a held, stored job has that destination and, for a mask other than 0, a
// kind sharing a flag with it.
bool job_targets_site(int32_t site, int32_t mask);
// Job map marks: the held jobs' targets, then the scripted quests' targets.
void job_map_marks(std::vector<int32_t>& sites, std::vector<pt_t>& cells);
// Quest map targets: job_map_marks as sites and cells for the mini-map.
void qst_map_targets(std::vector<wsite_t*>& sites, std::vector<pt_t>& cells);
// Quest offer cells: the target point of each offer in the list.
void qst_offer_cells(const std::vector<int32_t>& ids, std::vector<pt_t>& cells);

class wnd_t;
// Job gap map: the paper draws the world with the job's source and target in the room its full
// text leaves; job 0 takes the map away.
void job_gap_map(wnd_t* paper, int32_t job);
