// Site set-up and the month: a new world's town values, guilds, banks, names and guarded resource
// sites; the monthly regeneration and the month's site levels; a town's month contents made from
// the site's month seed, so that one month always shows the same offers, with the party's
// purchases replayed over them.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"
#include "items/itm2.h"
#include "world/wsite.h"

// Kept offer sites: towns whose job offers stay for the rest of the month (the jobs keep it).
extern std::vector<int32_t> kept_offer_sites;

// Sites new world set-up: town values, guilds and banks, guarded resource sites.
void sites_new_world_setup();
// Town initial values: size, population, prosperity and gold of a new town.
void town_init_values(wsite_t& s);
// Town size weighted: a size from a range drawn by the sizes' weights.
int32_t town_size_weighted(int32_t lo, int32_t hi);
// Town gold: the town gold formula of a size, population and prosperity.
int32_t town_gold(int32_t size, int32_t pop, int32_t prs);
// Percentage change: the percentage rule of the town drift.
int32_t pct_change(int32_t v, int32_t p);
// Guard resource sites: three in four resource sites are held by monsters.
void guard_res_sites();

// Name parts: the eight source lists read from the texts.
void load_name_parts();
// Name parts set: one source list (0 prefixes, 1 suffixes, 2 dungeon patterns, 3-7 the nouns of
// types 40-44) given directly.
void name_parts_set(int32_t k, const std::vector<Str>& items);
// Name generator reset: the working lists shuffled, the counters back to 0.
void name_gen_reset();
// Site generated name: a town's prefix and suffix, a generated dungeon's pattern and noun.
Str site_gen_name(int32_t type);
// Site give generated name.
void site_give_gen_name(wsite_t& s);
// Sites name all: the generated world's naming.
void sites_name_all();

// Update site levels: the towns' specialties and the dungeons' levels of the month.
void update_site_levels();
// Quest site levels clear: a new game.
void qst_site_lvs_clear();

// Sites monthly update: new services, the month's regeneration and the sites' levels (the
// generator's sequence kept across the levels).
void sites_monthly_update();
// Sites daily: the clock's daily step.
void sites_daily();
// Site services monthly: new banks and guilds where too few cities have them.
void site_services_monthly();
// Sites month regeneration; the switch off (a new game) regenerates all without the month's
// fixed-location update and the jobs' clean-up.
void sites_month_regen(bool monthly);
// Town month drift: population and prosperity change a little; the month's lists emptied.
void town_month_drift(wsite_t& s);
// Site visit refresh: true when the site was regenerated for the month.
bool site_visit_refresh(wsite_t& s);
// Town month regeneration: the month's stock, jobs and characters for hire.
void town_month_regen(wsite_t& s);
// Town month stock: the stock of the tabs the type offers.
void town_month_stock(wsite_t& s);
// Regenerate town offers: on entering a town, the stock again and the purchases replayed.
void regenerate_town_offers(wsite_t& s);
// Town release offers: on leaving, the stock dropped and unkept job offers discarded.
void town_release_offers(wsite_t& s);
// Site replay buys: the month's purchases taken off the stock.
void site_replay_buys(wsite_t& s);
// Site record buy: a purchase of an item of the month-start stock remembered.
void site_record_buy(wsite_t& s, int32_t tab, const itm2_t& item, int32_t count);
// Site add service: a bank or guild added with its notice; false when it was there.
bool site_add_service(wsite_t& s, uint32_t flag);
// Dungeon site reset: a visited dungeon is reset.
void dgn_site_reset(wsite_t& s);
// Reset site levels: the monthly reset of a site's levels; they are made anew at the next visit.
void loc_reset_site_levels(wsite_t& site);
