// Followers in the towns and in the party: the towns' offers, the profession cycle, hiring,
// dismissal and the reserve, one stand-in unit per hired follower, and sending followers home.
// The record and its values are in story/npcs.h; the windows that show all this, story/npcs_bar.h.
#pragma once

#include <cstdint>
#include <vector>

// Npcs make units: one blank unit per hired follower, in list order, unit id = minus the follower id.
void npcs_mk_units();
// Npcs delete units: every stand-in unit deleted (end of a game).
void npcs_del_units();
// Npcs reset: no follower at all, both lists empty, the units rebuilt, both change flags raised.
void npcs_reset();

// Towns npcs generate: offers for every city and capital, each by its own town size.
void towns_npcs_gen();
// Town npcs generate: new followers with that home site appended to a site's list by town size,
// then the list sorted.
void town_npcs_gen(std::vector<int32_t>& list, int32_t site, int32_t size);
// Npcs sort offers: ascending by profession skill, then level (equal ones keep their order).
void npcs_sort_offers(std::vector<int32_t>& list);
// Npc next profession skill: the next of the shuffled professions (sages excepted); each comes once
// before any comes again. 0 when the data names no profession.
int32_t npc_next_prof_skl();
// Npc profession cycle reset: the cycle is copied again on its next use, from position 0 (tests).
void npc_prof_cycle_reset();

// Npcs hire limit: reputation / 10 + 2 (0 or less: no hiring).
int32_t npcs_hire_limit();
// Npcs can hire: the hired list is below the limit.
bool npcs_can_hire();
// Npcs hire: the fee taken with its check; then the follower joins the hired list and leaves the
// current site's offers. False when the gold fell short (the purse's notice shown, nothing moved).
bool npcs_hire(int32_t id);
// Npcs dismiss: the follower leaves the hired list and goes back to its home town's offers in
// sorted place (nowhere without a home). No gold comes back.
void npcs_dismiss(int32_t id);
// Npcs reserve drop: the ids leave the reserve; their records stay.
void npcs_bk_drop(const std::vector<int32_t>& ids);
// Npcs return home: each follower with a home site goes to the end of its offers with a notice.
void npcs_return_home(const std::vector<int32_t>& ids);
// Npcs relink: the hired list read from a save, its units rebuilt.
void npcs_relink(const std::vector<int32_t>& ids);
// Npcs reserve set: the reserve list read from a save.
void npcs_bk_set(const std::vector<int32_t>& ids);
