// The adventurers' guild of the generated world: its feature, elite reward and membership level
// tables read from the data at start-up, the player's guild state with its reset and its keys in
// the slot's "main.txt", the look-ups other parts ask, and the labels of features and levels.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "base/str.h"

class kv_doc_t;

// Feature flags: how a feature's uses are counted.
inline constexpr int32_t fea_f_counted = 0x1;    // uses shown as " (%d)"; gone at 0 uses
inline constexpr int32_t fea_f_unlimited = 0x2;  // using it consumes nothing
inline constexpr int32_t fea_f_month_set = 0x4;  // each month the uses are set to the total
inline constexpr int32_t fea_f_month_add = 0x8;  // each month the total is added, up to the cap

// Feature ids whose meaning the program fixes (the rest are keyed by the guild's services).
inline constexpr int32_t fea_elite = 1;         // elite rewards
inline constexpr int32_t fea_gold = 2;          // gold paid out by its uses
inline constexpr int32_t fea_reserves = 22;     // reserve characters also in cities and capitals
inline constexpr int32_t fea_quests = 26;       // uses add to the monthly generated quests
inline constexpr int32_t fea_profit = 27;       // uses add to every business's profit modifier
inline constexpr int32_t fea_craft_fee = 28;    // uses add to the divisor of crafting fees
inline constexpr int32_t fea_warehouse = 29;    // the right to buy a warehouse in a town

// Feature stack cap default: "_fea_max_stk" when the data has none.
inline constexpr int32_t fea_max_stk_default = 6;

// Feature record ("_feas_db").
struct fea_t {
    Str icon;            // icon name under "ico/" ("o")
    Str name;            // display name ("n")
    Str desc;            // description ("d")
    int32_t v = 0;       // the feature's parameter ("v")
    int32_t flags = 0;   // fea_f_* ("f")
    int32_t er_mod = 0;  // least best reward modifier to take it as a replacement ("er_mod")
};

// Elite reward rule ("_elt_rwds").
struct elt_rwd_t {
    int32_t kind = 0;  // counted: 1 dungeons bottomed, 2 jobs, 3 world quests ("t")
    int32_t num = 0;   // count at which the rule is met ("num")
    int32_t mod = 0;   // reward modifier ("mod")
};

// Membership level ("_alvs_db", keyed from 0).
struct alv_t {
    Str name;                   // level name ("n")
    std::vector<int32_t> feas;  // pairs (feature id, amount) given on reaching the level
};

// Guild database: the tables and lists of the data. Records are kept by id, so a sparse or huge
// key costs one record; the sizes are one past the highest key, as the guild's rules count them.
struct guild_db_t {
    std::map<int32_t, fea_t> feas;           // features by id
    int32_t fea_size = 0;                    // feature table size: highest id + 1
    std::map<int32_t, elt_rwd_t> elt_rwds;   // elite reward rules by key (used in key order)
    int32_t elt_size = 0;                    // rule table size: highest key + 1
    std::map<int32_t, alv_t> alvs;           // membership levels by number
    int32_t alv_size = 0;                    // level table size: highest level + 1
    std::vector<int32_t> ag_menu;            // "_feas_ag_menu": the town guild menu's features
    std::vector<int32_t> kit;                // "_feas_kit": the adventure kit menu's features
    std::vector<int32_t> er;                 // "_feas_er": replacement rewards
    std::vector<int32_t> er2;                // "_feas_er2": more, while feature 1 has uses above 1
    int32_t max_stk = fea_max_stk_default;   // "_fea_max_stk": cap of accumulating features
};
// Guild database: the one set of tables.
guild_db_t& guild_db();
// Feature get: the record of an id; an empty record for an id without one.
const fea_t& fea_get(int32_t id);
// Membership level get: the level record; an empty level for a number without one.
const alv_t& alv_get(int32_t lv);

// Guild state: the player's membership (one set, part of the adventure).
struct guild_state_t {
    int32_t alv = -1;            // membership level; -1 not a member
    int32_t axp = 0;             // guild experience
    std::vector<int32_t> feas;   // owned features: triples (id, uses left, total given), first gain first
    int32_t fea_ret = 0;         // site id of the return point; 0 none
    int32_t er_ok = 0;           // months with an elite reward rule met and no reward taken since
    int32_t er_dgns = 0;         // dungeons whose bottom layer was reached
    int32_t er_jobs = 0;         // jobs completed
    int32_t er_wqts = 0;         // world quests completed
    int32_t alv_shown_hdr = -1;  // level the adventure header button last announced
    int32_t alv_shown_town = -1; // level the town guild button last announced
    int32_t badge_axp = 0;       // experience of the town button's last rise notice (kept across adventures)
};
// Guild state: the one set.
guild_state_t& guild_st();

// Load guild features: start-up loader of the four lists, "_fea_max_stk" and the three tables.
void load_guild_features();
// Guild reset: every state value back to its reset value (the badge experience kept).
void guild_reset();
// Write guild state: the keys in "main.txt" order, generated world and members only.
void write_guild_state(kv_doc_t& doc);
// Read guild state: the present keys (generated world only); both last-shown levels := alv.
void read_guild_state(const kv_doc_t& doc);

// Feature index: the position of a feature's triple in the state's list; -1 when not owned.
int32_t fea_index(int32_t id);
// Has feature: the party owns the feature, whatever its uses.
bool has_fea(int32_t id);
// Feature uses: uses left of an owned feature; 0 when not owned.
int32_t fea_uses(int32_t id);

// Has elite rewards: feature 1 is owned.
bool has_er();
// Guild board open: the guild's progress board (the elite rewards' counters) is available, which
// is while the party owns the elite rewards feature.
bool guild_board_open();
// Has feature 22 and 29: the reserve service in cities, the warehouse right.
bool has_fea22();
bool has_fea29();
// Uses of features 26, 27, 28; 0 when not owned.
int32_t fea26_uses();
int32_t fea27_uses();
int32_t fea28_uses();
// Elite reward feature name: the name of feature 1.
Str er_fea_name();

// Feature icon, 24 pixels: "<ico24=ico/%s>".
Str fea_ico24(int32_t id);
// Feature label: the icon, a blank and the name.
Str fea_label(int32_t id);
// Format tooltip id: "#%s_%d" of a kind word and a number ("fea" and a feature id, "wsite" ...).
Str fmt_tip_id(const char16_t* word, int32_t n);
// Membership level seal image: "ico/alv_<i>" up to the next level, else "ico/seal".
Str alv_seal_img(int32_t i);
// Membership level title: the seal icon at a size, a blank, the name ("???" beyond the next) highlighted.
Str alv_title(int32_t i, int32_t size);
// Membership level features text: one tooltip line per feature pair of the level, or "s_none".
Str alv_feas_text(int32_t i);

// Membership rules (the generated quests call them).
// Join: sets the membership level and announces it; joining grants no features.
void alv_join(int32_t lv);
// Add guild experience: the amount of pseudo-item 9001 or of an elite reward.
void axp_add(int32_t amount);
// Random seed of the month: keeps one draw, seeds by the month, the world seed and n and draws once;
// the caller reseeds from the kept draw afterwards, so seeded draws are the same all month.
int32_t rnd_seed_month(int32_t n);
