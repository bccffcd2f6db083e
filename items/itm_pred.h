// Item predicates and queries that belong to no single topic, the enhancement cap and the small
// setters that make an item from a template id, a count, an enhancement and effects.
#pragma once

#include <cstdint>

// Item raw material: the template's raw material id.
int32_t itm_raw_mat(int32_t tmpl_id);
// Rarity effect count: how many effect slots an item of a rarity level fills (level - 2).
int32_t rarity_ie_count(int32_t level);
