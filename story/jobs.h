// Town jobs: the 13 job kinds, the job record, the store of every offered or taken job with its
// counters and the towns whose boards are kept, and the objective text of a job.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "base/str.h"
#include "base/text_rec.h"
#include "items/itm2.h"

// Job kind flags (kind_flags).
inline constexpr int32_t jk_site = 1;   // the destination is a site
inline constexpr int32_t jk_dgn = 2;    // with jk_site: a dungeon-like site at the party's level
inline constexpr int32_t jk_pt = 4;     // the destination is a bare world cell
inline constexpr int32_t jk_ret = 8;    // the party reports back to the source town
inline constexpr int32_t jk_kill = 16;  // a killing job (a treasure item as reward, more often)

// Job state flags (job_rec_t::flags).
inline constexpr int32_t jf_done = 1;     // completed and rewarded
inline constexpr int32_t jf_failed = 2;   // the time ran out
inline constexpr int32_t jf_aborted = 4;  // given up by the player
inline constexpr int32_t jf_met = 8;      // objective met, still to report back where needed

// Job kinds by number.
inline constexpr int32_t jt_price_survey = 1;
inline constexpr int32_t jt_send_mail = 2;
inline constexpr int32_t jt_send_good = 3;
inline constexpr int32_t jt_buy_good = 4;
inline constexpr int32_t jt_buy_item = 5;
inline constexpr int32_t jt_escort_npc = 6;
inline constexpr int32_t jt_escort_caravan = 7;
inline constexpr int32_t jt_search_npc = 8;
inline constexpr int32_t jt_rescue_npc = 9;
inline constexpr int32_t jt_rescue_site = 10;
inline constexpr int32_t jt_kill_mons = 11;
inline constexpr int32_t jt_kill_boss = 12;
inline constexpr int32_t jt_kill_all = 13;
// Job kinds table size: entry 0 (the empty kind) and the 13 kinds.
inline constexpr int32_t job_kind_count = 14;

// Job kind: the kind's texts ("k" key and icon name, "n" name, "d" description, "b" objective
// template with {src} {dst} {mon} {itm} {num}) and its fixed numbers.
class job_t : public text2_t {
public:
    job_t() = default;
    job_t(const char* key, int32_t pay, int32_t days, int32_t rep, int32_t fl)
        : text2_t(key), pay_pct(pay), min_days(days), min_rep(rep), kind_flags(fl) {}
    int32_t pay_pct = 0;     // percentage applied to the base pay
    int32_t min_days = 0;    // days allowed before travel (at least 2 is used)
    int32_t min_rep = 0;     // lowest party reputation at which the kind is offered
    int32_t kind_flags = 0;  // jk_* bits
};

// Job kinds table: the kind record; kinds 14 and above (and negatives, taken as unsigned) give
// the empty entry 0. Built, and its texts read from the Lua table "jobs", on first use.
const job_t& job_kinds_table(uint32_t kind);
// Job kinds reset: the table is built and its texts read again on the next use (tests, languages).
void job_kinds_reset();

// Job record: one job, offered on a board or taken; a plain record copied by value.
struct job_rec_t {
    int32_t id = 0;      // unique id, 1 or more
    int32_t type = 0;    // kind 1..13
    int32_t flags = 0;   // jf_* bits
    int32_t src = 0;     // site id of the offering town
    int32_t dst = 0;     // destination site id; 0 none
    int32_t dst_x = -1;  // destination world cell; (-1, -1) none
    int32_t dst_y = -1;
    int32_t dur = 0;     // days left; 0 or less expired (counts on below 0)
    int32_t mon = 0;     // monster id (kind 12: the boss)
    int32_t cur_v = 0;   // progress: kills (kind 11) or cleared layer bits (kind 13)
    int32_t max_v = 0;   // target: kills needed (kind 11); 1 for kind 12
    int32_t pay = 0;     // gold paid on completion
    itm2_t pay_itm;      // item paid on completion; empty none
    itm2_t itm;          // the goods or item the job is about (kinds 3, 4, 5)
};

// Job store: every job of the running adventure with its counters.
struct job_store_t {
    std::map<int32_t, job_rec_t> job_map;  // offered and taken jobs by id, ascending
    int32_t done = 0;                      // jobs finished
    int32_t failed = 0;                    // jobs run out
    int32_t aborted = 0;                   // jobs given up
};
// Job store: the one set.
job_store_t& job_st();
// Fixed job towns: towns a job was taken from this month; their boards are kept and their offers
// saved. The same list as the world's kept_offer_sites, which the world empties each month.
std::vector<int32_t>& fix_job_towns();

// Job by id: the stored record, else a shared default record (never creates an entry).
const job_rec_t& job_by_id(int32_t id);
// Job find: the stored record to change, null when the id is not stored.
job_rec_t* job_find(int32_t id);
// Job exists: the store holds the id.
bool job_exists(int32_t id);
// Job is taken: the id is in the party's list.
bool job_is_taken(int32_t id);
// Jobs taken count: the length of the party's list.
int32_t jobs_taken_count();
// Jobs maximum: how many jobs the party may hold: max(reputation, 0) / 10 + 2.
int32_t jobs_max();
// Jobs of town: held jobs whose source is the current site, in list order.
std::vector<int32_t> jobs_of_town();
// Job from town: a held, still stored job has the current site as its source.
bool job_from_town();
// Job is fixed town: the town is in fix_job_towns.
bool job_is_fix_town(int32_t site);

// Job objective link flag: the monster's count after its name when above 1.
inline constexpr uint32_t job_lf_count = 0x10000000;
// Job objective text: the kind's "b" with the placeholders the job has filled in.
Str job_obj_text(const job_rec_t& job, uint32_t link_flags);
// Job objective line: the objective with flags 0; kind 11 adds " (cur/max)".
Str job_obj_line(const job_rec_t& job);

// Job trace on: OMBRATH_JOB_TRACE is set to a value other than "0".
bool job_trace_on();
// Job trace: one line "job: ..." on standard error (line breaks as "|") when the trace is on.
void job_trace(const Str& line);
