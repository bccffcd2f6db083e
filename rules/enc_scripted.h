// Scripted encounters: the few story battles whose monster groups and battle map are fixed and
// chosen by an encounter key instead of being generated.
#pragma once

#include <cstdint>

#include "base/str.h"
#include "rules/enc.h"

// Story encounter key 1: an ambush by the hedge-witch Hedra's wyrmlings.
inline constexpr const char* enc_key_story1 = "hedra";
// Story encounter key 2: the reckoning with Corvane's household.
inline constexpr const char* enc_key_story2 = "corvane";
// The spike pit fight.
inline constexpr const char* enc_key_spikes = "spikes";
// The banker's bodyguard, a boss fight.
inline constexpr const char* enc_key_banker = "banker_boss";
// The developers' test fight.
inline constexpr const char* enc_key_test = "test_enc";

// Encounter fill scripted: for one of the five keys (exact, case-sensitive) resets the record,
// stores the key, level and party size, fills the map request and the groups; false, nothing
// touched, for any other key.
bool enc_fill_scripted(enc_spec_t& spec, btl_map_req_t& req, const StrA& key, int32_t lv, int32_t pty_sz);
