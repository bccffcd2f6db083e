// Item types, their group codes and the weapon flags' text records.
#pragma once

#include <cstdint>

#include "base/text_rec.h"

// Number of item types: 0..34.
inline constexpr int32_t itm_type_count = 35;
// Number of weapon flags with a text record: bits 0..10.
inline constexpr int32_t wpn_flag_count = 11;
// Number of equipment slots: 0..19.
inline constexpr int32_t eqp_slot_count = 20;

// Item type info: the type record of 0..34 (texts from "itm_types"); entry 0 otherwise.
const text2_t& item_type_info(int32_t type);
// Item type group: 110 arms and armour, 111 wearables, 140 raw materials, else the type itself.
int32_t itm_type_group(int32_t type);
// Weapon flag info: the record of bit 0..10 (texts from "wpn_flags"); a shared empty record otherwise.
const text2_t& wpn_flag_info(int32_t bit);
// Item type tables reset: drops the type and weapon-flag tables so they read their texts again (tests).
void itp_tables_reset();
