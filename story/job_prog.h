// The life of a held job: taking it with what comes with it, kills and cleared dungeon layers
// counted, the check on arriving at a site, the reward, the daily count-down with its failures,
// giving a job up for a penalty, and the ambushes that escorts meet on the road.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"

struct enc_spec_t;
struct job_rec_t;
struct wld_pty_t;
struct wsite_t;

// Notice colours of the jobs (font 19): white, red, green.
inline constexpr uint32_t job_col_white = 0xFFF8F8EE;
inline constexpr uint32_t job_col_red = 0xFFEE3366;
inline constexpr uint32_t job_col_green = 0xFF66EE99;
inline constexpr int32_t job_notice_font = 19;

// Job hooks: the boxes, the battle and the draws of the jobs, which tests replace. Each empty
// default runs the game's own box, battle or generator.
struct job_hooks_t {
    // Confirm: a yes/no box of a text; true yes (empty: the standard confirmation box).
    // seam: its empty default is what the game runs, read through job_confirm; tests set it
    std::function<bool(const Str& text)> confirm;
    // Report: a modal message box of a text and a caption, 512 wide (empty: the message box).
    // seam: its empty default is what the game runs, read through job_report; tests set it
    std::function<void(const Str& text, const Str& caption)> report;
    // Engage: the ambush's two-button question; true to fight (empty: the confirmation box).
    // seam: its empty default is what the game runs, read through job_engage; tests set it
    std::function<bool(const Str& text)> engage;
    // Fight: the ambush's battle; its result, 2 won (empty: the battle runner on the world map).
    // seam: its empty default is what the game runs, read through job_fight; tests set it
    std::function<int32_t(const enc_spec_t& spec)> fight;
    // Draw: one draw of the generator, 0..32767 (empty: the run-time generator).
    // seam: its empty default is what the game runs, read through job_draw; tests set it
    std::function<int32_t()> rnd;
};
// Job hooks: the one set.
job_hooks_t& job_hooks();
// Job questions and battle: the standard confirmation box, the ambush's two-button question (true
// to fight) and the ambush's battle on the world map (2 won); each asks the seam instead when a
// test set it.
bool job_confirm(const Str& text);
bool job_engage(const Str& text);
int32_t job_fight(const enc_spec_t& spec);

// Job report: a job's report in the hook's box, else in a message box 512 wide and as high as the
// text.
void job_report(const Str& text, const Str& caption);

// Job draw: one draw of the jobs' generator (the hook's, else the run-time generator's).
int32_t job_draw();

// Job escort count: road steps of the party's journeys; every 16th may bring an ambush.
extern int32_t job_escort_count;

// Reputation change: each change that is not 0 is applied (reputation; the relation of the site)
// and appends its line to the text.
void rep_change(int32_t rep, int32_t rel, int32_t site, Str& text);
// Reputation gain chance: true when |reputation| / 5 is below 1, else 1 in that + 1.
bool rep_gain_chance();
// Relation gain chance: the same by |relation| / 10.
bool rel_gain_chance(int32_t relation);
// Ambush chance of the quest monster rate (held to 1..6): 0, 5, 10, 25, 50, 75 percent.
int32_t job_ambush_pct(int32_t rate);

// Job goods value 2: twice the value of the job's item times its count.
double job_goods_value2(const job_rec_t& job);
// Job abort penalty: half the pay, half the pay item's worth, kind 4's goods, kind 3's goods when
// the goods store lacks them; held to the int32 range.
int32_t job_abort_penalty(const job_rec_t& job);

// Job accept: takes an offered job; false when it is held already, unknown, or the goods of a
// delivery would overload the party.
bool job_accept(int32_t id);
// Job take selected: the board's take button; the confirmation, then job_accept.
bool job_take_selected(int32_t id);
// Job kill counted: a beaten world party counts for the held job it belongs to.
void job_kill_counted(const wld_pty_t& p);
// Job layer cleared: a cleared layer of the current dungeon counts for its clearing jobs.
void job_layer_cleared();
// Job on site: the held jobs checked on arriving at a site.
void job_on_site(wsite_t& s);
// Job survey done: a price survey reached its destination.
void job_survey_done(job_rec_t& job);
// Job done: the job completed and rewarded.
void job_done(job_rec_t& job);
// Job daily: one day counted down for every held job.
void job_daily();
// Job fail: the job failed at once; ids to take away are added to the removal list.
void job_fail(int32_t id, std::vector<int32_t>& removal);
// Job fail remove: job_fail, then the marked ids leave the party's list and the store.
void job_fail_remove(int32_t id);
// Job abort: gives up a held job for its penalty; true when given up.
bool job_abort(int32_t id);
// Job abort pick: the dialog of this town's held jobs; the chosen job's id, 0 for none.
int32_t job_abort_pick();
// Job escort events: one road step of the party's journey; every 16th may ambush an escort.
void job_escort_events();
// Job escort ambush: the robbers (kind 7) or the killer (kind 6) meet the party for a held job.
void job_escort_ambush(int32_t id);

// Jobs remove: the ids leave the party's list and the store; the tracker is told.
void jobs_remove(const std::vector<int32_t>& ids);

// Job progress bind: the world's, the town's and the dungeon's calls to the jobs.
void job_prog_bind();
