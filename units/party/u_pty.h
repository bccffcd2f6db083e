// Parties: a unit group with a name, a purse and a 200-slot bag; the player's party with its
// formation and adventure lists; the party queries, the party file's keys, starting a party and
// the fallen members after a battle.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/str.h"
#include "items/bag_store.h"
#include "items/itm2.h"
#include "units/record/u_grp.h"

class kv_doc_t;
class unit_t;

// Party bag slots: 10 x 5 a page, 4 pages.
inline constexpr int32_t pty_bag_slots = 200;
// Party file version written by this program.
inline constexpr int32_t pty_file_ver = 3;
// Party formation places: a 5 by 5 grid.
inline constexpr int32_t pty_fmt_places = 25;
// Party read depths: "ver" and "name" only; then "gold" and "pcs"; anything larger reads all.
inline constexpr int32_t pty_read_name = 1;
inline constexpr int32_t pty_read_ids = 2;
inline constexpr int32_t pty_read_all = 3;

// Party: a group with a name, a purse of gold and a bag of item slots.
class pty_t : public unit_grp_t {
public:
    int32_t ver = 0;                                 // version of the party file it was read from
    Str name;                                        // party name
    double gold = 0.0;                               // purse (the purse operations round it)
    std::array<itm2_t, pty_bag_slots> bag{};         // bag slots
    bag_store_t bag_rec;                             // bag record over bag
    std::array<int32_t, 2> old_pos1{-1, -1};         // legacy field of the old party reader
    std::array<int32_t, 2> old_pos2{-1, -1};         // legacy field of the old party reader
    int32_t old_mark = -1;                           // legacy field of the old party reader

    pty_t();
    // Clear: members deleted, version 0, name and purse emptied, bag reset, legacy fields -1.
    virtual void clear();

    // Any alive: a member has hit points above 0.
    bool any_alive() const;
    // Any down: a member has hit points of 0 or less.
    bool any_down() const;
    // Alive count: members with hit points above 0.
    int32_t alive_count() const;
    // Alive: the members with hit points above 0, in order.
    std::vector<unit_t*> alive() const;
    // Level: the highest effective level of the members; 1 when below 2 or empty.
    int32_t lv() const;
    // Average effective level: the sum over the members, divided by their number; 1 when empty or 0.
    int32_t avg_ecl() const;
    // Maximum experience among the members; 0 when empty.
    int32_t max_xp() const;
};

// Player party: the player's one party with its formation and the adventure's lists.
class plyr_pty_t : public pty_t {
public:
    int32_t fmt_tpl = 0;                        // formation template id; -2 the custom grid
    std::array<int32_t, pty_fmt_places> fmt{};  // custom formation grid of unit ids (0 empty)
    int32_t sup = 0;                            // adventure supplies
    int32_t mat = 0;                            // adventure counter "mat"
    int32_t rep = 0;                            // adventure counter "rep"
    int32_t today_rests = 0;                    // rests completed today
    int32_t rest_secs = 0;                      // rest towards the next one, in world seconds (not saved)
    int32_t wins = 0;                           // battles won
    std::vector<int32_t> jobs;                  // ids of the jobs the party holds
    std::vector<itm2_t> goods;                  // items in storage
    std::vector<int32_t> dead_pcs;              // ids of members removed after a battle
    std::vector<int32_t> rsv_pcs;               // ids parked in the registry by park_followers

    // Clear: the party clear, then the formation, counters and lists.
    void clear() override;
};

// Player party: the one global party of the player.
plyr_pty_t& plyr_pty();

// Party hooks: services of later subsystems; an empty hook gives the answer beside it.
struct pty_hooks_t {
    // Game difficulty "game_diff" of the adventure settings; read through pty_game_diff.
    // seam: empty reads adv_cfg.game_diff; replaced by PtyTest, AdvTimeTest, BtlRunnerTest
    std::function<int32_t()> game_diff;
    // Ready-made character of a build.
    // seam: empty calls pre_pc_by_bld, read through pty_pre_pc; replaced by PtyTest, ArnSaveTest,
    // AdvFilesTest, arn_trace
    std::function<std::unique_ptr<unit_t>(int32_t bld)> pre_pc;
    // Party maker of the character manager, flag 0x10 of make_start_party (empty: false).
    // filled by menus/menus_bind.cpp
    std::function<bool()> party_maker;
    // Battle statistics of the party and the enemies, written and read (empty: nothing).
    // filled by battle_ui/btl_stats.cpp
    std::function<void(kv_doc_t& doc)> btl_stats_write;
    // filled by battle_ui/btl_stats.cpp
    std::function<void(kv_doc_t& doc)> btl_stats_read;
};
// Party hooks: the one set.
pty_hooks_t& pty_hooks();
// Game difficulty of the adventure settings, or the seam's answer when a test set it; every
// reader of the difficulty above rules/ goes through here, so the default cannot drift.
int32_t pty_game_diff();
// Ready-made character of a build: pre_pc_by_bld's, or the seam's answer when a test set it.
std::unique_ptr<unit_t> pty_pre_pc(int32_t bld);

// Player character at an index of the player party; the shared blank unit when out of range.
unit_t* pc_at(int32_t i);
// Is player character: the unit is a member of the player party.
bool is_pc(const unit_t* u);
// Join: the unit takes a character id and is appended to the player party (which owns it).
void join(std::unique_ptr<unit_t> u);
// Player character list flags: the party's members, the reserve characters.
inline constexpr int32_t pcl_party = 0x1;
inline constexpr int32_t pcl_reserve = 0x2;
// Player character list: party members (pcl_party) and reserve characters (pcl_reserve).
std::vector<unit_t*> pc_list(int32_t flags);
// Restore all: every standing member is healed fully and rebuilt.
void restore_all();
// After battle: fallen members by "game_diff"; true when no member is left standing.
bool after_battle();
// Party gold per member of a new party.
inline constexpr double pty_gold_per_member = 100.0;
// Start: clear, version 3, the name and members, 100 gold a member, the starting items.
void start(pty_t& p, const Str& name, std::vector<std::unique_ptr<unit_t>> members);
// Start player: start on the player party.
void start_plyr(const Str& name, std::vector<std::unique_ptr<unit_t>> members);
// Start from builds: the ready-made character of each build, under the typed name or
// "def_pty_name"; every member then has a character id.
void start_from_blds(const std::vector<int32_t>& blds, const Str& name);
// Make start party: builds chosen by the first matching flag for a count held to 1..6.
bool make_start_party(int32_t flags, int32_t count);
// Start party builds: the builds make_start_party chooses (flag 0x10 and the random flag aside).
std::vector<int32_t> start_party_blds(int32_t flags, int32_t count);

// Party level cost: level_cost of the player party's level times its member count (saturating).
int32_t pty_level_cost();
// Party band cost: the band curve of the player party's level with a constant k.
int32_t pty_band_cost(int32_t k);

// Party write: the party file's keys; members of id 1000 or less first take character ids.
void pty_write(pty_t& p, kv_doc_t& doc);
// Party read: "ver" and "name", then by depth "gold" and "pcs" (into ids: positive, each once, at
// most pty_max_members of u_pty_check.h), then the rest.
void pty_read(pty_t& p, kv_doc_t& doc, std::vector<int32_t>& ids, int32_t depth);
// Upgrade old: a party read from a file below version 3 gets 5 lockpicks in an adventure.
void upgrade_old(pty_t& p);

// Party bind: fills the encounter hooks that ask for the player party.
void u_pty_bind();
