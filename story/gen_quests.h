// Generated quests of the generated world: the quest records built from the templates of
// "_qsts_db", the offers per site, the objectives and their progress, the world quests on world
// cells and the slot's "qsts.txt".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/geom.h"
#include "base/str.h"
#include "items/itm2.h"

struct game_cmd_t;
class loc_map_t;
class lv_t;

// Quest kinds ("t").
inline constexpr int32_t aqk_plain = 2;    // ordinary quest (also when "t" is missing)
inline constexpr int32_t aqk_world = 3;    // world quest: 20 copies placed on world cells
inline constexpr int32_t aqk_monthly = 4;  // monthly quest: limited per month, offered again
// Quest flags ("f").
inline constexpr int32_t aqf_joins_guild = 0x1;  // handing it in joins the adventurers' guild
inline constexpr int32_t aqf_world_on = 0x2;     // accepting it switches the world quests on
// Quest state bit: every objective fulfilled.
inline constexpr int32_t aqs_complete = 0x1;
// World quest copies per template.
inline constexpr int32_t gen_quest_wld_copies = 20;
// Reward templates standing for amounts.
inline constexpr int32_t gen_quest_rwd_xp = 9000, gen_quest_rwd_axp = 9001, gen_quest_rwd_gold = 9010;

// Objective types.
enum gen_quest_obj_type_t : int32_t {
    aot_mons = 1,    // battles won
    aot_wmons = 2,   // battles won against world parties
    aot_ress = 3,    // battles won on resource sites
    aot_dgns = 4,    // dungeon bottoms reached
    aot_jobs = 5,    // jobs completed
    aot_wqsts = 6,   // world quests handed in
    aot_kill = 7,    // battles against a target
    aot_grps = 8,    // battles against target groups
    aot_trts = 9,    // target parties treated with
    aot_traps = 10,  // traps disarmed or triggered
    aot_site = 50,   // be at a site
    aot_pt = 51,     // stop on a world cell
    aot_gold = 52,   // own gold
    aot_rep = 53,    // have reputation
    aot_sup = 54,    // own supplies
    aot_itm = 55,    // carry an item
    aot_skl = 56,    // have a skill above 4
};

// Generated quest objective.
struct gen_quest_obj_t {
    int32_t type = 0;            // aot_*
    int32_t prg = 0;             // progress (types 1 to 10)
    int32_t amt = 0;             // amount; type 50 the site id; type 56 the skill id
    std::vector<int32_t> tgts;   // target monster ids (types 7 to 9)
    Str text;                    // not filled from the template
    Str gn;                      // group name
    Str ns;                      // names separated by "|"
    Str open;                    // opening text
    Str exit;                    // exit text
    pt_t pt;                     // world cell of type 51
    itm2_t itm;                  // item of type 55
};

// Generated quest.
struct gen_quest_t {
    int32_t id = 0;      // template id (world quest copies: + 1..20)
    int32_t kind = 0;    // aqk_* or another ordinary kind
    int32_t bsite = 0;   // begin site id; 0 none
    int32_t esite = 0;   // end site id; 0 none
    int32_t flags = 0;   // aqf_*
    int32_t map = 0;     // local map template of a world quest ("mf")
    int32_t state = 0;   // aqs_*
    int32_t ok_n = 0;    // fulfilled objectives when last counted
    Str n, d, e;         // name, description, end text
    std::vector<gen_quest_obj_t> objs;
    std::vector<itm2_t> rwds;  // rewards (9000 experience, 9001 guild experience, 9010 gold)
};

// World quest cell: a world cell holding a world quest.
struct gen_quest_cell_t {
    pt_t pt;
    int32_t id = 0;
    bool operator==(const gen_quest_cell_t&) const = default;
};

// Target marker: an objective's target on the world map.
struct gen_quest_tgt_t {
    int32_t qst = 0;   // quest id
    int32_t type = 0;  // objective type
    int32_t id = 0;    // world party id (types 1, 2) or site id
};

// Generated quests' state: reset at the start of every adventure.
struct gen_quest_state_t {
    std::map<int32_t, gen_quest_t> map;            // records by id
    std::vector<int32_t> my;                  // my_qsts: active, in the order taken
    std::vector<int32_t> done;                // done_qsts: finished
    int32_t wld_on = 0;                       // wld_qsts_on
    std::vector<int32_t> wld_list;            // world-quest copies in hand-out order
    std::vector<gen_quest_cell_t> wld;             // wld_qsts
    std::map<int32_t, std::vector<int32_t>> offers;  // site id to quest ids
    std::vector<gen_quest_tgt_t> tgts;             // target markers
    int32_t follow = 0;                       // pending follow-up quest id; 0 none
    int32_t last_done = 0;                    // last handed-in quest id
    int32_t changes = 0;                      // changes since the last save
    Str file_slot;                            // the slot folder whose "qsts.txt" was written or read last
    int32_t rev = 0;                          // revision counter (the quest bar)
    int32_t auto_done = 0;                    // world quest to hand in on the next tick
    int32_t last_site = -1;                   // current site at the last tick
    std::vector<int32_t> waiting;             // complete quests waiting for their hand-in window
};
// Generated quests' state: the one set.
gen_quest_state_t& gen_quest_st();
// Monthly list: ids of every kind-4 template, read at start-up.
std::vector<int32_t>& gen_quest_monthly_ids();
// Extra monthly allowance ("_aqsts_upd_n", 3 by default).
extern int32_t gen_quest_upd_n;

// Generated quest seams: the world's answers that tests replace (empty: the world's own).
struct gen_quest_hooks_t {
    // seam: its empty default is what the game runs, read through gen_quest_run_window; tests set it
    std::function<int32_t(int32_t id, int32_t mode)> dlg;   // quest window: -1 OK, else closed
    // seam: its empty default is what the game runs, read through gen_quest_confirm; tests set it
    std::function<bool(const Str& text)> confirm;           // yes/no question: true yes
    // seam: its empty default is what the game runs, read through gen_quest_enter_field; tests set it
    std::function<void()> enter_field;                      // field map of the party's cell entered
    // seam: its empty default is what the game runs, read through gen_quest_loc_leave; tests set it
    std::function<void()> loc_leave;                        // field map: asked and left when the party is in one
};
// Generated quest seams: the one set.
gen_quest_hooks_t& gen_quest_hooks();
// Generated quest window in a mode, traced: the quest window's modal result (-1 OK), or the seam's
// when a test set it (gen_quests_dlg.cpp).
int32_t gen_quest_run_window(const gen_quest_t& q, int32_t mode);
// Generated quest question: the confirmation box, true yes, or the seam's answer (gen_quests_dlg.cpp).
bool gen_quest_confirm(const Str& text);
// Generated quest field entered: the field map of the party's cell (enter_field_map), or the
// seam's step (gen_quests_file.cpp).
void gen_quest_enter_field();
// Generated quest field left: the field map asked and left when the local-map scene shows, or the
// seam's step (gen_quests_objectives.cpp).
void gen_quest_loc_leave();

// Start-up and lifecycle (gen_quests.cpp).
// Load database: "_aqsts_upd_n" and the monthly list from "_qsts_db".
void gen_quest_load_db();
// Reset all: every list, map and counter emptied, world quests off.
void gen_quest_reset_all();
// Regenerate all: empties the quest map, then generates, rebuilds the offers and the target markers
// (start of a new adventure in the generated world).
void gen_quest_regen_all();
// Quests changed: counts a change, then generates, rebuilds the offers and the target markers
// (after every accept, hand-in or abandon, and when the guild level rises).
void gen_quest_changed();
// Generate: builds the records of the available templates (seeded by the month).
void gen_quest_generate();
// Rebuild offers: the site offers from the records.
void gen_quest_rebuild_offers();
// Monthly: the generated world's monthly quest step.
void gen_quest_monthly();
// Count: the number of active quests.
int32_t gen_quest_count();
// Get: the record of an id; one shared empty record for a missing id.
gen_quest_t& gen_quest_get(int32_t id);
// Monthly limit: uses of guild feature 26 plus the allowance.
int32_t gen_quest_month_limit();
// Month seed: the day rounded down to the month plus the world seed.
int32_t gen_quest_month_seed();
// Active: the id is in my_qsts.
bool gen_quest_active(int32_t id);
// Site find: the site for a flag mask nearest the party (explored first); 0 none.
int32_t gen_quest_find_site(int32_t mask);

// Objectives and progress (gen_quests_objectives.cpp).
// Objective done: the objective's rule now.
bool gen_quest_obj_done(const gen_quest_obj_t& o);
// On game command: counts progress.
void gen_quest_on_game_cmd(const game_cmd_t& cmd);
// Check all: sets and clears the complete marks; the number of marks changed.
int32_t gen_quest_check_all(bool announce);
// Rebuild targets: the target markers of the active quests.
void gen_quest_rebuild_targets();
// Tick: the generated quests' part of the 0.1-second tick.
void gen_quest_tick();
// Read objectives: the objectives of the template table on the Lua stack.
void gen_quest_read_objs(gen_quest_t& q);

// Window and texts (gen_quests_dlg.cpp, gen_quests_text.cpp).
// Dialog modes.
inline constexpr int32_t aqm_offer = 1, aqm_hand_in = 2, aqm_view = 4;
// Window look: what the quest window shows in a mode.
struct gen_quest_win_t {
    Str title;         // the window's title
    Str btn;           // the main button's caption
    Str second;        // the second button's caption
    Str second_ico;    // the second button's icon
    bool second_shown = false;
    int32_t run = 0;   // flags of the modal run (0x400000: no close box)
};
gen_quest_win_t gen_quest_window_of(const gen_quest_t& q, int32_t mode);
// Open dialog: the window for a quest id; true when it closed with OK.
bool gen_quest_open_dlg(int32_t id, int32_t mode);
// Dialog: the window for a quest; true when it closed with OK.
bool gen_quest_dlg(gen_quest_t& q, int32_t mode);
// Accept, hand in, abandon: what the window's buttons do.
void gen_quest_accept(int32_t id);
bool gen_quest_hand_in(int32_t id);
void gen_quest_abandon(int32_t id);
// Icon: the quest's icon name (large: "_32" form).
Str gen_quest_icon(const gen_quest_t& q, bool large);
// Target icon: "ico/qst_%d_2" of a kind.
Str gen_quest_tgt_icon(int32_t kind);
// Summary line of a quest.
Str gen_quest_summary(const gen_quest_t& q);
// Quest text of the window in a mode.
Str gen_quest_text(const gen_quest_t& q, int32_t mode);
// Objective text: journal form (counts) or quest-text form.
Str gen_quest_obj_text(const gen_quest_t& q, const gen_quest_obj_t& o, bool journal);
// Log: the key's text, ": " and the name, as a notice and a log line.
void gen_quest_log(const char16_t* key, const gen_quest_t& q);
// Log text: every active quest's summary line.
void gen_quest_log_text(Str& text);
// Log entries: the journal's quest tab (text, small icon, quest id) per active quest.
struct gen_quest_log_item_t {
    Str text;
    Str icon;
    int32_t id = 0;
};
std::vector<gen_quest_log_item_t> gen_quest_log_items();
// Log fill: the journal's quest tab, one list item per active quest (the quest id as its value).
void gen_quest_log_fill(lv_t& l);
// Tip: the generated world's "#qst_%d" tooltip.
Str gen_quest_tip(int32_t id);
// Quest bar refresh (town scene) and the map markers.
void gen_quest_bar_refresh();
void gen_quest_draw_markers(int32_t mini);
// Marker list: the markers of the world map (cell, icon, quest id).
struct gen_quest_marker_t {
    pt_t pt;
    Str icon;
    int32_t qst = 0;
    Str icon_mm;  // the mini-map's icon: the large "_32" form, a target's own icon (it has no other)
};
std::vector<gen_quest_marker_t> gen_quest_markers();
// Mark text: what a quest's map mark tells on hover (a world quest's text, else its summary line).
Str gen_quest_mark_text(const gen_quest_t& q);
// Marker tip: the texts of the markers on a cell, each followed by "<hr>".
Str gen_quest_marker_tip(pt_t cell);

// World quests and the file (gen_quests_file.cpp).
// Place world quests: on free world cells near the party.
void gen_quest_place_wld_qsts();
// Cell quest: the world quest on a cell; 0 none.
int32_t gen_quest_at_cell(pt_t pt);
// Enter cell: offers the world quest of the party's cell.
void gen_quest_enter_cell();
// Fill local map: a world quest's targets on its field map.
void gen_quest_fill_loc_map(loc_map_t& m);
// Drop: the world quest of the party's cell is given up.
void gen_quest_drop();
// Save / load: "qsts.txt" of a slot folder.
void gen_quest_save(const Str& folder);
void gen_quest_load(const Str& folder);
// File text: "qsts.txt" as written.
std::string gen_quest_file_text();
// File read: the text into the state; false when nothing could be read.
void gen_quest_file_read(std::string_view text);

// Trace: OMBRATH_AQST_TRACE is set; lines "aqst: ..." on standard error.
bool gen_quest_trace_on();
void gen_quest_trace(const Str& line);

// Bind: fills the hooks the generated quests serve.
void gen_quests_bind();
