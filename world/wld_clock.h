// The adventure's clock: day number and seconds of the day, the timed work of every hour, day and
// month in its fixed order, the rest, the daily food upkeep, reputation and site relations, and the
// small texts and numbers derived from the time (clock text, calendar, darkness, travel estimate).
#pragma once

#include <cstdint>
#include <functional>

#include "base/geom.h"
#include "base/str.h"

// Game day: the day number, 1 on the first day of an adventure.
extern int32_t game_day;
// Game seconds: seconds of the current day, 0..86399 (a new game starts at 28800, 08:00).
extern int32_t game_secs;
// Game hour: the hour last reported to the hourly hook.
extern int32_t game_hour;
// Time speed: 0 while time stands still; a rest sets it to 8.
extern int32_t time_speed;
// Month party level, size and reputation: taken at each month's end and when a game starts, and
// kept in the save (a slot without them takes them from the loaded party).
extern int32_t month_pty_lv;
extern int32_t month_pty_size;
extern int32_t month_pty_rep;

// Month length: the days of a month.
inline constexpr int32_t month_len = 30;
// Day seconds: the seconds of a day.
inline constexpr int32_t day_secs = 86400;
// Rest seconds: a rest lasts eight hours.
inline constexpr int32_t rest_len_secs = 28800;
// Rest speed: the time speed while resting.
inline constexpr int32_t rest_speed = 8;
// Reputation bounds, also of a site's relation.
inline constexpr int32_t rep_min = -100;
inline constexpr int32_t rep_max = 100;

// Encounter level modes chosen by the game difficulty.
inline constexpr int32_t enc_lv_easy = 1;
inline constexpr int32_t enc_lv_random = -666666666;
inline constexpr int32_t enc_lv_at_least_normal = -666666664;
inline constexpr int32_t enc_lv_at_most_normal = -666666665;

// Clock hooks: the timed work of later parts and the services the clock reports through. Each
// empty default is the neutral value named beside it.
struct clk_hooks_t {
    // Hourly: the timed triggers' hourly step with the hour (none: nothing).
    // filled by story/story_bind.cpp
    std::function<void(int32_t hour)> hourly;
    // Log clear: the bound log view's text cleared (none: the toolkit's log view cleared).
    // seam: its empty default is what the game runs, read through clk_log_clear; tests set it
    std::function<void()> log_clear;
    // Adventure message: a message with its style (none: a user notice of the text).
    // filled by story/guild_lv.cpp
    std::function<void(const Str& text, int32_t style, int32_t kind)> adv_msg;
    // Scene notice: a short notice over the adventure scene (none: a user notice of the text).
    // filled by scenes/scenes_bind.cpp
    std::function<void(const Str& text)> scene_notice;
    // Bank interest, jobs, sites' daily step, businesses, followers, reserve characters, world
    // parties and adventure events: the daily steps in their order (none: nothing each, but for
    // the world's own steps, whose empty default runs the step).
    // seam: empty calls bank_interest_day, read through clk_bank_interest; replaced by ClockTest
    std::function<void()> bank_interest;
    // filled by story/job_prog_bind.cpp
    std::function<void()> jobs_daily;
    // seam: empty calls sites_daily, read through clk_sites_daily; replaced by ClockTest
    std::function<void()> sites_daily;
    // filled by business/business_bind.cpp
    std::function<void()> businesses_daily;
    // filled by story/npcs_bind.cpp
    std::function<void()> followers_daily;
    // seam: empty calls bk_pcs_train_monthly, read through clk_reserves_daily; replaced by ClockTest
    std::function<void()> reserves_daily;
    // seam: empty calls wld_ptys_daily, read through clk_wld_ptys_daily; replaced by ClockTest
    std::function<void()> wld_ptys_daily;
    // filled by story/adv_evt_run.cpp
    std::function<void()> adv_evts_daily;
    // Auto save: saves the game into the automatic slot (none: nothing).
    // filled by menus/save_load.cpp
    std::function<void()> auto_save;
    // Business tick: after every valid advance of the clock (none: nothing).
    // filled by business/business_bind.cpp
    std::function<void()> business_tick;
    // Party restore: the party fully restored on a day (none: every standing member restored).
    // seam: its empty default is what the game runs, read through clk_pty_restore; tests set it
    std::function<void(int32_t day)> pty_restore;
    // Site relation: a pointer to the relation of a site, none when the site does not exist.
    // seam: empty calls site_exact, read through clk_site_relation; replaced by ClockTest
    std::function<int32_t*(int32_t site)> site_relation;
    // Site link text: the link mark-up of a site.
    // seam: empty calls site_link_by_id, read through clk_site_link; replaced by ClockTest
    std::function<Str(int32_t site)> site_link;
    // Party cell: the player's world party cell.
    // seam: empty calls wld_player_cell, read through clk_pty_cell; replaced by ClockTest, the world benchmark
    std::function<pt_t()> pty_cell;
    // Follower hours: the followers' adjustment of a step's hours on a terrain (none: unchanged).
    // filled by story/npcs_bind.cpp
    std::function<int32_t(int32_t hours, int32_t terr)> follower_hours;
    // Confirm: a confirmation box with a text and a caption (none: a yes/no box of the toolkit).
    // seam: its empty default is what the game runs, read through clk_confirm; tests set it
    std::function<bool(const Str& text, const Str& caption)> confirm;
};
// Clock hooks: the one set.
clk_hooks_t& clk_hooks();
// Clock hooks' readers: the seam when a test set it, else the service beside it.
void clk_bank_interest();                              // bank_interest_day of today
void clk_sites_daily();                                // sites_daily
void clk_reserves_daily();                             // bk_pcs_train_monthly of today
void clk_wld_ptys_daily();                             // wld_ptys_daily
void clk_log_clear();                                  // the toolkit's log view cleared
void clk_pty_restore(int32_t day);                     // every standing member restored
int32_t* clk_site_relation(int32_t site);              // site_exact's relation, null without the site
Str clk_site_link(int32_t site);                       // site_link_by_id
pt_t clk_pty_cell();                                   // wld_player_cell
bool clk_confirm(const Str& text, const Str& caption);  // the toolkit's yes/no box

// Advance game time: the clock step; seconds outside 1..86400 do nothing.
void advance_game_time(int32_t s);
// Advance game days: longer advances, whole days first, then the rest.
void advance_game_days(int64_t s);
// Calendar month: (game_day - 1) / 30 + 1.
int32_t cal_month();
// Calendar day of month: game_day mod 30, or 30 when that is 0.
int32_t cal_day_of_month();
// Clock text: "%02d:%02d" of the hour and minute of game_secs, into out.
Str& clock_text(Str& out);
// Night factor: 0 by day (06:00-18:00), rising to 1 at midnight.
double night_factor();
// Month start snapshot: the party's level, size and reputation for the month.
void month_start_snapshot();
// Clock stop: time stands still and the hour is forgotten (game start).
void clock_stop();
// Clock new game: day 1 at 08:00, the month snapshot taken, time stopped.
void clock_new_game();

// Party is resting: a rest is under way.
bool pty_is_resting();
// Rest can start: supplies left and no rest under way.
bool rest_can_start();
// Rest start: asks, then starts the rest (input blocked, speed 8); true when started.
bool rest_start();
// Rest progress: the rested seconds grow; at eight hours the rest finishes.
void rest_progress(int32_t s);
// Rest finish: one supply used, the party fully restored, a notice and a log line.
void rest_finish();
// Daily upkeep: the day's food, or starvation (world, local map and dungeon scenes only).
void daily_upkeep();
// World draw rest icon: the rest picture in a rectangle, optionally with the rest's percent bar.
void wld_draw_rest_icon(const rect_t& r, int32_t flags, double angle, bool with_bar);

// Party add reputation: the reputation changes within -100..100 (0 changes nothing).
void pty_add_reputation(int32_t change);
// Reputation check: true when the reputation reaches needed; else a notice and false.
bool rep_check(int32_t needed);
// Site add relation: the relation of a site changes within -100..100; false for 0 or no site.
bool site_add_relation(int32_t change, int32_t site);
// Add reputation and relation: both changes, with their messages appended to text.
void add_rep_and_relation(int32_t rep, int32_t rel, int32_t site, Str& text);

// Chance by size: true when |v| / 10 is below 1 or a roll of 1 in (that + 1) comes up.
bool chance_by_size(int32_t v);
// Reputation chance: the same by |reputation| / 5.
bool rep_chance();
// Reputation chance for: false for v of 0 or less; else 1 in ((|reputation| / 5 + 1) x 100 / v).
bool rep_chance_for(int32_t v);

// Step hours: the hours a party takes to step onto a cell (party type 7 is the player's).
int32_t step_hours(int32_t pty_type, pt_t cell);
// Terrain hours: the hours of a step onto a terrain.
int32_t terr_hours(int32_t terr);
// World start tile pixels: the world view's tile size at the start of every game, new or loaded
// (96 in the generated world, 32 in the fixed one).
int32_t wld_start_tile_px();
// Path cost days: the days an A* path cost takes (start tile px x 120 x cost / 86400); fractions
// kept, since a path of a few cells is a fraction of a day.
double path_cost_days(double cost);
// Travel time estimate: the time from the player's party to a cell, into out.
Str& travel_time_estimate(pt_t target, Str& out);
// Encounter level mode by difficulty: the mode of an encounter whose mode follows the game's.
int32_t enc_lv_mode_by_diff();
