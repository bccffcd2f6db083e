// Founding a business, the rule: the types a site offers and which of them are locked, the cost,
// and the founding. Its windows are in bus_found_dlg.h.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "business/bus.h"

struct wsite_t;

// Founding offer: the foundable types a site offers (none: outside any site), in list order. The
// draw is seeded from the site, so a site offers the same types every time.
std::vector<int32_t> bus_found_offer(const wsite_t* s);
// Founding locked: the party may not found a type here, for want of reputation (every type while
// the party's reputation is below 5 x businesses owned + 5) or of the site's relation with the
// party (below (rsk + cap + res) x 2 - 6; a relation of 0 without a site).
bool bus_found_locked(int32_t type, const wsite_t* s);
// Founding cost: bus_open_cost of the record, x 125 / 100 with top configuration.
int64_t bus_found_cost(const bus_t& b);
// Founding commit: a record whose choices are made is founded: the cost paid (refused without the
// gold), a full-time manager leaves the party, the next id given and the business listed. The
// listed business; none when refused (no id left, or the gold short) with nothing changed.
bus_t* bus_found_commit(std::unique_ptr<bus_t> b);
// Founding id left: an id is left for one more business; else the refusal is shown and logged.
bool bus_found_id_left();
