// Scripted quest keys: the key-to-id map of the quests of "qsts".
#pragma once

#include <cstdint>
#include <string_view>

// Quest key id: the id of a scripted quest's key; 0 for a key that names no quest.
int32_t qst_key_id(std::string_view key);
