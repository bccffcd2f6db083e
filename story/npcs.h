// Followers of the generated world: the follower record and table, the party's hired and reserve
// lists, the profession numbers read from Lua, and the values and pay that follow from a follower's
// level and profession. Race, picture, name and skills are drawn from the follower's seed on first
// use, so only six numbers per follower need saving.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/str.h"
#include "units/make/u_random_pcs.h"

class unit_t;

// Follower record: the random choices of units/make (level, race, class, skill, seed, gender as the
// name list of its picture, name, pictures, skills) with the table's own numbers.
struct npc_rec_t : npc_choice_t {
    int32_t id = 0;     // index in the follower table (1 and above)
    int32_t src = 0;    // home site id (0 = none)
    int32_t place = 0;  // -1 hired list, -2 reserve list, else a business id (while renumbering)
};

// Places of a follower while the lists are gathered.
inline constexpr int32_t npc_place_hired = -1;
inline constexpr int32_t npc_place_reserve = -2;

// Follower classes.
inline constexpr int32_t npc_cls_fighter = 21;
inline constexpr int32_t npc_cls_prof = 23;
inline constexpr int32_t npc_cls_low = 25;
// Best-skill answer when no follower has the skill.
inline constexpr int32_t npc_no_skl = -1000000000;

// Follower table: indexed by id; entry 0 holds no follower.
extern std::vector<npc_rec_t> npc_tbl;
// Last npc id: the highest id given, 0 when no follower was ever made.
extern int32_t last_npc_id;
// The party's hired followers (place -1), in order.
extern std::vector<int32_t> npcs;
// The party's reserve followers (place -2), paid but idle.
extern std::vector<int32_t> bk_npcs;
// Change flag of the town bars: refill them (non-zero: set). The hired bar's flag, npcs_bar_dirty,
// is the adventure scene's (scenes/adv_scene.h).
extern int32_t town_npcs_dirty;
// Follower units: one blank unit per entry of npcs, same order, unit id = minus the follower id.
extern std::vector<std::unique_ptr<unit_t>> npc_built_units;

// Profession numbers from Lua (each kept at its default while its global is absent; -1 when the
// global is not a number).
struct npc_consts_t {
    int32_t wt_x = 5;             // "_npc_wt_x": porter capacity percent per effective level
    int32_t sup_max = 80;         // "_npc_sup_max": highest daily supply chance of a ranger
    int32_t lockpick_div = 5;     // "_npc_lockpick_div": effective levels per lock pick
    int32_t sag_up_div = 10;      // "_sag_up_div": effective levels per follower a sage trains
    int32_t sag_xp_div = 2;       // "_sag_xp_div": effective levels per experience percent
    int32_t sag_xp_max = 50;      // "_sag_xp_max": highest experience percent of one sage
    int32_t potions_lvs = 5;      // "_mk_potions_lvs": effective levels per kind of potion
    int32_t potions_div = 10;     // "_mk_potions_div": effective levels per potion of each kind
    int32_t potion_grps_dec = 12; // "_mk_potion_grps_dec": chance drop per further potion group
};
// Npc div: a / b of a level by a Lua number, 0 for b = 0; wide, so a level at the int32 end
// divided by -1 (a non-number) cannot overflow.
int32_t npc_div(int32_t a, int32_t b);
// Npc consts: the one set.
npc_consts_t& npc_consts();
// Load npc consts: start-up step; reads the globals present over the defaults.
void load_npc_consts();

// Professions (the skl of a follower).
inline constexpr int32_t npc_skl_porter = 3030;
inline constexpr int32_t npc_skl_ranger = 3034;
inline constexpr int32_t npc_skl_sage = 3044;
inline constexpr int32_t npc_skl_lockpick = 4005;
inline constexpr int32_t npc_skl_potions = 4009;
// Npc pay factor: the monthly pay factor of a profession (class 21 fighters: 10).
int32_t npc_pay_factor(int32_t cls, int32_t skl);

// Npc by idx: the record of an id; the shared default follower outside the table.
npc_rec_t& npc_by_idx(int32_t id);
// Follower exists: 0 <= id < table size (the roster's npc_exists is another table's).
bool npc_rec_exists(int32_t id);
// Npc built: the record, built from its seed first when its race is 0.
npc_rec_t& npc_built(int32_t id);
// Npc build: draws race, picture, name and skills of a record from its seed (race 0 only); the
// surrounding random sequence goes on.
void npc_build(npc_rec_t& f);
// Npc make skills: the skill list of a follower being built (the random-follower hook).
void npc_mk_skls(npc_choice_t& f);
// Npc new: a new follower at id ++last_npc_id with a home site, class and skill, its level drawn
// from the party level; its id is appended to out.
void npc_new(std::vector<int32_t>& out, int32_t src, int32_t cls, int32_t skl);
// Npcs new from skills: one class-23 follower per skill without home site, into out and bk_npcs.
void npcs_new_from_skls(std::vector<int32_t>& out, const std::vector<int32_t>& skls);
// Npc table clear: the table emptied and last_npc_id 0 (the lists untouched).
void npc_tbl_clear();
// Npc default reset: the shared default follower is set up afresh on its next use (tests).
void npc_default_reset();

// U is npc: the unit stands for a follower (negative id).
bool u_is_npc(const unit_t& u);
// Npc idx of: minus the unit's id.
int32_t npc_idx_of(const unit_t& u);
// U npc: the follower a unit stands for.
npc_rec_t& u_npc(const unit_t& u);

// Npc eff lv: lv for fighters, else lv + lv / 5 + 8.
int32_t npc_eff_lv(const npc_rec_t& f);
// Npc skl val: the follower's value in a skill by its position in the list; 0 when it lacks it.
int32_t npc_skl_val(const npc_rec_t& f, int32_t skl);
// Npc best skl: the best value among the listed followers (built first; first of equals wins,
// 0 does not count), npc_no_skl when none has it; remembers that follower.
int32_t npc_best_skl(const std::vector<int32_t>& ids, int32_t skl);
// Npc best id: the follower the last npc_best_skl remembered (0 none).
extern int32_t npc_best_id;
// Npcs have skl: one of the listed followers has the skill in its list.
bool npcs_have_skl(const std::vector<int32_t>& ids, int32_t skl);
// Npc pay: monthly pay, the profession's factor x (lv / 5 + 1).
int32_t npc_pay(const npc_rec_t& f);
// Npc fee: the hiring fee, 10 x the pay.
int32_t npc_fee(const npc_rec_t& f);
// Npc rank: lv + 3.
int32_t npc_rank(const npc_rec_t& f);
// Npc skl: 10002 for fighters, else skl.
int32_t npc_skl(const npc_rec_t& f);
// Npc wt add: the carrying capacity a porter adds.
int32_t npc_wt_add(const npc_rec_t& f);
// Npc sup pct: a ranger's daily supply chance in percent.
int32_t npc_sup_pct(const npc_rec_t& f);

// Texts of a follower.
// Npc txt name: "<c=#%08x>%s</c>" of the name; colour 0 takes the default text colour.
Str npc_txt_name(const npc_rec_t& f, uint32_t colour);
// Npc txt line: name, level badge, race, class or profession, blank-separated.
Str npc_txt_line(const npc_rec_t& f);
// Npc portrait: the portrait with the follower's tooltip link (the record is registered as live).
Str npc_portrait(const npc_rec_t& f);
// Npc face: the face icon at a size with the follower's tooltip link.
Str npc_face(const npc_rec_t& f, int32_t size);
// Npc yes no: the yes or no icon.
Str npc_yes_no(bool yes);
// Npc info text: the full description (skills, profession, pay, checks, employment, description).
Str npc_info_text(npc_rec_t& f);
// Npc prof text: the profession's effect line; empty for experts and fighters.
Str npc_prof_text(npc_rec_t& f);
// Npc tvl text: a ranger's shortened travel hours per terrain.
Str npc_tvl_text(const npc_rec_t& f);
// Npc tip: the tooltip of a "#npc_%d" link, the info text of the built follower.
Str npc_tip(int32_t id);
// Npcs live forget: the table's records are no longer named by links (before the table moves).
void npcs_live_forget();
