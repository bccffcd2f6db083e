// The slot's "jobs.txt" (counters, fixed towns, held jobs and the fixed towns' offers) in the current
// layout and every older one, and the resets and clean-ups of the job store: a new game, a load,
// a site reset, the world's reset and the month's end.
#pragma once

#include <cstdint>

#include "base/str.h"
#include "story/jobs.h"

struct wsite_t;

// Jobs file save version of the current layout (header with the fixed towns and cells).
inline constexpr int32_t jobs_ver_current = 48;

// Write jobs file: "jobs.txt" in the slot folder, the held jobs and the fixed towns' offers.
void write_jobs_file(const Str& folder);
// Jobs file text: the whole file as write_jobs_file writes it (LF line ends; CR LF on disk).
Str jobs_file_text();
// Read jobs file: by the slot's save version; true when read or absent (version 3 and above).
bool read_jobs_file(const Str& folder);
// Read jobs file, oldest layout (versions below 3): counted lines, finished jobs counted and dropped.
bool read_jobs_file_v1(const Str& folder);
// Job from line: the record from a job line of a save version's layout; false refuses the line
// (and says why in the developer output when why is given).
bool job_from_line(job_rec_t& rec, const Str& line, int32_t ver, Str* why = nullptr);
// Job to line: appends the job's line of the current layout with its new line.
void job_to_line(const job_rec_t& rec, Str& text);

// Jobs reset: the store and counters emptied, no fixed towns (a new game).
void jobs_reset();
// Jobs fixed towns rebuild: for saves before the fixed-town list, the towns of the held jobs.
void jobs_fix_towns_rebuild();
// Jobs drop lost: held ids without a record leave the party's list; unfixed towns' lists emptied.
void jobs_drop_lost();
// Jobs site clear: the site's offered jobs erased and its list emptied.
void jobs_site_clear(wsite_t& s);
// Jobs discard offers: a town's offers erased when the party leaves (same as jobs_site_clear).
void jobs_discard_offers(wsite_t& s);
// Jobs clear offers: every job not held erased; no fixed towns (the world's site reset).
void jobs_clear_offers();
// Jobs month reset: the month's clean-up: the offers not held erased and dropped from the towns'
// lists, no fixed towns.
void jobs_month_reset();
