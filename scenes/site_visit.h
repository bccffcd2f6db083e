// Small-site visits: a visited site only says so; otherwise one event drawn from the month and the
// site (a fight with loot, a search, a chest or a suspicious spot) through the skill-attempt dialog.
#pragma once

#include <cstdint>
#include <functional>

struct skl_req_t;
struct wsite_t;

// Site visit hooks: the fight and the attempt of a visit; each empty default runs the real one.
struct site_visit_hooks_t {
    // Fight: the site-level monster encounter with its confirmation; true when won (empty:
    // site_lyr_mon_enc).
    // seam: its empty default is what the game runs, read through site_visit_fight; tests replace the battle
    std::function<bool(wsite_t& s)> fight;
    // Attempt: the skill-attempt dialog's run; its outcome bits (empty: skl_op_run).
    // seam: its empty default is what the game runs, read through site_visit_attempt; tests script the outcome
    std::function<int32_t(const skl_req_t& req)> attempt;
};
// Site visit hooks: the one set.
site_visit_hooks_t& site_visit_hooks();
// Site visit fight and attempt: site_lyr_mon_enc at the site's level (true when won) and
// skl_op_run (its outcome bits), or the seam's when a test set it.
bool site_visit_fight(wsite_t& s);
int32_t site_visit_attempt(const skl_req_t& req);

// Small-site events of "misc_wsite_enc_rates" and the encounters they run.
inline constexpr int32_t sv_fight = 1;
inline constexpr int32_t sv_search = 6;
inline constexpr int32_t sv_chest = 7;
inline constexpr int32_t sv_other = 8;

// Site visit event: the visit of a small site; false when the arrival checks took it.
bool site_visit_event(wsite_t& s);
// Site mark visited: flag 0x100.
void site_mark_visited(wsite_t& s);
// Skill request init: the starting values of a request.
void skl_req_init(skl_req_t& r);
// Site visit kind: the event kind drawn for the site this month (the generator is left as found).
int32_t site_visit_kind(const wsite_t& s);
