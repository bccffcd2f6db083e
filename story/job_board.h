// A town's job board: how many offers, which kinds, and each job with its destination, deadline,
// pay, reward and the goods, weapon or monster it is about. Drawn from the run-time generator as
// the caller seeded it, so a board made twice in one month is the same board.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "base/geom.h"
#include "items/itm2.h"
#include "story/jobs.h"

struct wsite_t;

// Base-pay and daily-wage band constants of the party's band cost.
inline constexpr int32_t job_pay_band = 30;
inline constexpr int32_t job_wage_band = 5;
// Attempts at one offer before it is given up.
inline constexpr int32_t job_gen_tries = 100;

// Job goods pool: goods template ids for delivery and purchase jobs; rebuilt by every board.
extern std::vector<int32_t> job_goods_pool;
// Job weapon pool: weapon template ids for weapon-purchase jobs; rebuilt by every board.
extern std::vector<int32_t> job_wpn_pool;
// Job reward pool: the "itms_good" templates of weight at most 10 (and neither weight nor cost 0)
// that can replace gold as a reward; built on first use and kept.
const std::vector<int32_t>& job_reward_pool();
// Job reward pool reset: built again on the next use (tests, a new data set).
void job_reward_pool_reset();

// Job board generate: replaces the town's offers.
void job_board_gen(wsite_t& town);
// Jobs make offers: the town's board for the month (the world seeds the generator first).
void jobs_make_offers(wsite_t& town);
// Job generate: a new job of a kind offered by the town; its id, or 0 when none can be made.
int32_t job_gen(wsite_t& town, int32_t kind);
// Job distance range: {minimum, maximum} distance of a destination, in world cells.
std::pair<int32_t, int32_t> job_dist_range();
// Job pick goods: goods for the job's item within half the party's carrying capacity; false none.
bool job_pick_goods(job_rec_t& job);
// Job pick weapon: 1 to 3 weapons of the weapon pool as the job's item.
void job_pick_wpn(job_rec_t& job);
// Job reward goods: goods worth about the pay into the item; false (item untouched) when none.
bool job_reward_goods(itm2_t& item, int32_t pay);
// Job boss candidates: rank 2 or 3 monsters at or below the party's level, else monster 10 alone.
std::vector<int32_t> job_boss_candidates();
// Job random cell in range: a random free world cell whose distance from the cell lies in the
// range; (-1, -1) when none is found.
pt_t job_random_cell(pt_t from, std::pair<int32_t, int32_t> range);
