// The roster besides the party: the six placeholder units, the fallback unit, the look-ups of any
// unit by id or key, the NPC registry that owns named characters outside the party, moving them
// between the party and the registry, and the five story characters.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/str.h"

class kv_doc_t;
class pty_t;
class unit_t;

// Placeholder ids: the four slot placeholders (free, locked, not available, null) and the two
// group placeholders (party, enemies).
inline constexpr int32_t ph_free = 1, ph_lock = 2, ph_na = 3, ph_null = 4, ph_pty = 5, ph_enemies = 6;
// Story character ids: 4001 to 4005.
inline constexpr int32_t story_npc_first = 4001, story_npc_count = 5;

// Make placeholders: the six placeholder units (start-up; made again, they are replaced).
void make_placeholders();
// Placeholders clear: the six placeholders and the fallback unit deleted (shutdown).
void placeholders_clear();
// Placeholder unit by id 1..6, or null (before make_placeholders or for another id).
unit_t* ph_unit(int32_t id);
// Is slot placeholder: one of ids 1 to 4.
bool is_slot_ph(const unit_t* u);
// Is group placeholder: one of ids 5 and 6.
bool is_group_ph(const unit_t* u);
// Is placeholder: one of the six.
bool is_placeholder(const unit_t* u);
// Blank unit: the shared blank unit (placeholder 4), the fallback unit before the placeholders exist.
unit_t& blank_unit();
// Fallback unit: a default unit made on first use, given when a look-up finds nothing.
unit_t& fallback_unit();

// Party player character by id, or null.
unit_t* pty_pc_by_id(int32_t id);
// Party player character by key, or null.
unit_t* pty_pc_by_key(const char* key);
// NPC by id in the registry, or null.
unit_t* npc_by_id(int32_t id);
// NPC by key in the registry, or null (an empty key finds nothing).
unit_t* npc_by_key(const char* key);
// NPC or blank: the registry unit, else the fallback unit.
unit_t& npc_or_blank(int32_t id);
// NPC exists: the registry holds the id.
bool npc_exists(int32_t id);
// Unit by id: a party member, else the registry unit, else the fallback unit.
unit_t& u_by_id(int32_t id);
// Unit by key: the registry unit, else a party member, else the fallback unit.
unit_t& u_by_key(const char* key);
// Find by id: the first unit of the list with the id, or null.
unit_t* find_by_id(int32_t id, const std::vector<unit_t*>& list);
// Reserve units: for each id the placeholder, else the registry unit, appended to out; others skipped.
void reserve_units(const std::vector<int32_t>& ids, std::vector<unit_t*>& out);
// Member ids: the members' ids in order; with assign, ids of 1000 or less first become character ids.
std::vector<int32_t> member_ids(pty_t& p, bool assign);
// Assign ids all: every player-party member of id 1000 or less takes a character id.
void assign_ids_all();

// NPC add: the registry takes the unit over, marks it in_reg and enters it in its maps.
void npc_add(std::unique_ptr<unit_t> u);
// NPC remove: takes the unit out of the registry and hands it back (null when not there).
std::unique_ptr<unit_t> npc_remove(const unit_t* u);
// NPC clear: deletes every registry unit.
void npc_clear();
// NPC rebuild maps: both maps again from the unit list.
void npc_rebuild_maps();
// NPC units: the registry's units in order.
std::vector<unit_t*> npc_units();
// NPC ids: the registry's ids in order (save key "npcs").
const std::vector<int32_t>& npc_ids();

// NPC join: the registry unit joins the party, with a notice; post queues 0xB006.
void npc_join(unit_t* u, bool post);
// NPC join by key.
void npc_join_by_key(const char* key, bool post);
// Leave party: the member goes to the registry, with a notice; post queues 0xB006.
void leave_party(unit_t* u, bool post);
// Leave party by key: the first member with the key leaves.
void leave_party_by_key(const char* key, bool post);
// Park followers: every member but the first goes to the registry, noted in rsv_pcs.
void park_followers();
// Unpark followers: the parked members come back from the registry.
void unpark_followers();

// NPC save: "npcs" with the id list, and a character file per registry unit in dir.
void npc_save(kv_doc_t& doc, const Str& dir);
// NPC load: the registry by game mode and save version ver; false when a character failed. A
// character whose file does not read is left out, or, a story character in an adventure, starts
// anew; the others are read as saved. The failed ids go to failed (when given). An adventure
// whose list is empty, or of which no character reads, gets the five story characters new.
bool npc_load(kv_doc_t& doc, const Str& dir, int32_t ver, std::vector<int32_t>* failed = nullptr);
// Make story NPCs: the five story characters into the registry.
void make_story_npcs();

// Export path: the program folder + "saves/pcs/%d.txt".
Str export_path(int32_t id);
// Ensure units directory: dir + the units folder, with its missing parents.
bool ensure_units_dir(const Str& dir);
