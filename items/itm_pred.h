// Item predicates and queries that belong to no single topic, the enhancement cap and the small
// setters that make an item from a template id, a count, an enhancement and effects.
#pragma once

#include <cstdint>

// Item raw material: the template's raw material id.
int32_t itm_raw_mat(int32_t tmpl_id);
// Rarity effect count: how many effect slots an item of a rarity level fills (level - 2).
int32_t rarity_ie_count(int32_t level);

class itm_t;
class itm2_t;

// Item enhancement cap of a template: 1 for a fixed wearable, 5 for shields and for templates whose
// first built-in effect is 50, otherwise 1000000000.
int32_t itm_enh_cap(const itm_t& tp);
// Item enhancement cap of an item: the cap of its template.
int32_t itm_enh_cap(const itm2_t& it);
// Item set enhancement: enh = n lowered to the cap of the item's template; returns the cap.
int32_t itm_set_enh(itm2_t& it, int32_t n);
// Item cap of old saves: enh above 5 becomes 5 on items whose template's first built-in effect is
// 50; returns whether the template has it (loading saves below version 25).
bool itm_cap_enh_old(itm2_t& it);

// Item set: itm2_t::set.
void itm_set(itm2_t& it, int32_t id, int32_t n);
// Item set with enchantments: set, the enhancement (capped) when not 0, then the four effect slots.
void itm_set_ench(itm2_t& it, int32_t id, int32_t n, int32_t enh, int32_t e0, int32_t e1, int32_t e2, int32_t e3);
// Item set with enchantments, no count: the same from a fresh item (count 0, no charges).
void itm_set_ench(itm2_t& it, int32_t id, int32_t enh, int32_t e0, int32_t e1, int32_t e2, int32_t e3);
// Item set with a flag: set, then raises flag bit 0..31 (another bit number raises none).
void itm_set_flag(itm2_t& it, int32_t id, int32_t n, int32_t bit);
// Item set with an enhancement (capped).
void itm_set_with_enh(itm2_t& it, int32_t id, int32_t n, int32_t enh);
// Item set with an enhancement and k random enchantments that suit it (at most four).
void itm_set_rnd_ench(itm2_t& it, int32_t id, int32_t n, int32_t enh, int32_t k);
