// Scripted quests of the fixed world: the quests of the Lua table "qsts", their stages, checks and
// actions, the journal of granted quests and their step on the tick and on game commands.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/geom.h"
#include "base/str.h"
#include "base/text_rec.h"
#include "items/itm2.h"

struct game_cmd_t;

// Check kinds ("qst_chk_types" entry i gives the texts of kind i).
enum qst_chk_kind_t : int32_t {
    qck_none = 0,
    qck_gold = 1,       // the party's gold reaches the amount
    qck_rep = 2,        // the reputation reaches the amount
    qck_sups = 3,       // the supplies reach the amount
    qck_itm = 4,        // the bag holds a covering item
    qck_skl = 5,        // a member has the skill at 2 or more
    qck_pcs = 6,        // the party has that many members
    qck_wins = 7,       // battles won since the stage began
    qck_win_enc = 8,    // a battle of that encounter key was won
    qck_clr_site = 9,   // the site's occupied flag is clear
    qck_send_to = 10,   // every other check holds and the party arrived at the site
    qck_dst_site = 11,  // the party arrived at the site
    qck_dst_sites = 12, // the party arrived at the first site; the others are false destinations
    qck_dst_pt = 13,    // the party stopped on the cell
    qck_count = 14,
};

// Quest check kind: the texts of a kind ("f" fills the journal line).
using qst_chk_type_t = text2_t;
// Quest check types: the 14 kinds with their keys; texts read by qst_chk_types_load.
std::vector<qst_chk_type_t>& qst_chk_types();
// Quest check types load: fills the kinds' texts from the Lua table "qst_chk_types".
void qst_chk_types_load();

// Quest check: one condition of a stage.
struct qst_chk_t {
    int32_t kind = 0;             // qck_*
    int32_t count = 0;            // progress of kinds 7 and 8; kind 12: mask of false sites seen
    int32_t value = 0;            // amount, skill id or site id
    std::vector<int32_t> list;    // kind 12: the sites, the true one first
    pt_t pt;                      // kind 13: the cell
    StrA enc;                     // kind 8: the encounter key
    itm2_t itm;                   // kind 4: the item and its count
};

// Action kinds of a stage.
enum qst_act_kind_t : int32_t {
    qak_bubble = 1,  // the text over the party's token
    qak_msg = 2,     // a message box
    qak_talk = 3,    // a talk
    qak_btl = 4,     // a scripted battle
    qak_itms = 5,    // items given
};

// Quest action: one step a stage runs once its checks hold.
struct qst_act_t {
    int32_t kind = 0;  // qak_*
    StrA key;          // talk key, encounter key or item-spec
    Str text;          // the text of kinds 1 and 2
};

// Quest stage.
struct qst_stage_t {
    Str n, d;                         // name, description
    Str obj_str;                      // objective text replacing the check lines
    Str false_dst_msg;                // message at a false destination
    Str on_start, on_done;            // texts: not empty opens / closes the bank dungeon
    int32_t on_start2 = -1;           // registry reference of the start function; -1 none
    int32_t on_done2 = -1;            // registry reference of the end function; -1 none
    int32_t flags = 0;                // bit 0: its destinations are marked on the map
    std::vector<int32_t> ref_sites;   // sites the markers show
    std::vector<qst_chk_t> chks;      // checks, in creation order
    std::vector<qst_act_t> acts;      // actions, in creation order
};

// Quest states.
enum qst_state_t : int32_t { qs_check = 0, qs_run = 1, qs_wait = 2, qs_next = 3, qs_done = 4 };

// Quest flags ("flags").
inline constexpr int32_t qf_announce = 0x2;  // each new stage opens the quest window
inline constexpr int32_t qf_hidden = 0x4;    // no window or log when granted; objectives unlisted

// Scripted quest.
struct qst_t {
    int32_t id = 0;                    // key in "qsts"
    int32_t next = 0;                  // follow-up quest id; 0 none
    int32_t flags = 0;                 // qf_*
    int32_t cbs = 0;                   // bit 0 "on_start", bit 1 "on_done" functions
    Str n, d;                          // name, description
    std::vector<qst_stage_t> stages;   // never empty
    int32_t xp = 0, gold = 0;          // rewards
    StrA itms;                         // reward items (item-spec)
    int32_t stage = 0;                 // current stage
    int32_t act = 0;                   // current action
    int32_t state = qs_check;          // qst_state_t
    int32_t done_cnt = 0;              // fulfilled checks when last counted
};

// Scripted quests' state: the quest map, the journal and the handler's pending flags.
struct qst_state_all_t {
    std::map<int32_t, qst_t> map;            // quests built so far, by id
    std::vector<int32_t> my;                 // granted, unfinished quests (my_qsts)
    std::map<std::string, int32_t> keys;     // "k" to id
    int32_t changes = 0;                     // changes since the last save
    Str file_slot;                           // the slot folder whose "qsts.txt" was written or read last
    bool msg_pending = false;                // an action's message is waiting
    bool tlk_pending = false;                // an action's talk is waiting
    bool itms_pending = false;               // an action's items are waiting
    int32_t last_btl = 0;                    // result of the last scripted battle
    bool bubble_shown = false;               // an action's speech bubble went up in the party tip
    uint32_t gen = 0;                        // resets so far: records met before a reset are gone
};
// Quest state: the one set.
qst_state_all_t& qst_st();

// Quest world hooks: where the checks ask the world (seams; empty asks the travel state).
struct qst_world_hooks_t {
    // seam: its empty default is what the game runs, read through qst_world_arrived; tests set it
    std::function<bool(int32_t site)> arrived;   // journey over at that site
    // seam: its empty default is what the game runs, read through qst_world_stopped_at; tests set it
    std::function<bool(pt_t cell)> stopped_at;   // journey over on that cell
    // seam: its empty default is what the game runs, read through qst_world_bubble; tests set it
    std::function<void(const Str& text)> bubble; // replaces the party tip (then it is down again)
};
// Quest world hooks: the one set.
qst_world_hooks_t& qst_world_hooks();
// Quest world answers: the journey is over at a site or on a cell (the travel state), and an
// action's text shown in the party tip, true when it stays up (qst_cmds.cpp); each asks the seam
// instead when a test set it (a test's bubble is down at once).
bool qst_world_arrived(int32_t site);
bool qst_world_stopped_at(pt_t cell);
bool qst_world_bubble(const Str& text);

// Quest load keys: the key-to-id map from "qsts" (once per run, at the first adventure start).
void qst_load_keys();
// Quest reset all: empties the journal and the map, clears the change counter and the flags.
void qst_reset_all();
// Quest get: from the map, else built from "qsts"; an id "qsts" does not hold gives an empty quest.
qst_t& qst_get(int32_t id);
// Quest id by key: 0 when unknown.
int32_t qst_id_by_key(std::string_view key);
// Quest grant: for 0xB00C; false when already granted.
bool qst_grant(int32_t id, int32_t grant_flags);
// Quest finish: for 0xB00D; only for a granted quest.
void qst_finish(int32_t id);
// Quest on game command: the fixed world's handler.
void qst_on_game_cmd(const game_cmd_t& cmd);
// Quest tick: false destinations, then each granted quest's step.
void qst_tick();
// Quest step: one step of one quest's state machine.
void qst_step(qst_t& q);
// Quest changed: the counter, the tracker flag and 0xB00F.
void qst_changed();
// Quest has: the map holds the id.
bool qst_has(int32_t id);
// Quest count: the scripted quests held (for the quest tracker's count).
int32_t qst_count();
// Quest check holds: the check's condition now (a "send_to_site" check by its arrival alone).
bool qst_chk_holds(const qst_chk_t& c);
// Quest stage fulfilled: how many checks of the stage hold (send_to_site only with the others).
int32_t qst_stage_fulfilled(const qst_stage_t& s, std::vector<bool>* each = nullptr);
// Quest is clear target / destination target: the world's markers.
bool qst_is_clear_target(int32_t site);
bool qst_is_dst_target(int32_t site);
// Quest current stage: the stage the quest stands on.
const qst_stage_t& qst_cur_stage(const qst_t& q);

// Quest tracker dirty: the tracker rebuilds when set (read by the jobs' tracker).
extern int32_t qst_trk_dirty;
// Quest call Lua: calls the function on top of the stack with the lower limit; an error writes
// one developer line naming the quest and the callback; true when it returned.
bool qst_call_lua(int32_t qst_id, const char* callback);

// Quest trace on: OMBRATH_QST_TRACE is set; the quests then print what they do to stderr.
bool qst_trace_on();
// Trace plain: a mark-up text without its tags, line breaks shown as "|", for the trace lines.
std::string trace_plain(const Str& line);
// Quest trace: one line "qst: ..." without mark-up (line breaks shown as "|") when the trace is on.
void qst_trace(const Str& line);

// Texts of the window, the journal and the log (qst_text.cpp).
// Quest objectives: the stage's objective lines; each prefixed with indent; all fulfilled with done.
Str qst_objectives(const qst_t& q, const qst_stage_t& s, const Str& indent, bool done);
// Quest stage list: the description and the stages up to the current one.
Str qst_stage_list(const qst_t& q, bool with_objs, bool done);
// Quest log text: the journal of the granted quests.
Str qst_log_text();
// Quest log message: the short note and the log line of a mode (0 new, 1 updated, 2 done).
void qst_log_msg(int32_t id, int32_t mode);
// Quest log note text: the note's mark-up of a mode.
Str qst_log_note_text(const qst_t& q, int32_t mode);
// Quest tip: the tooltip of "#qst_%d" in the fixed world.
Str qst_tip(int32_t id);
// Quest title key of a mode.
const char16_t* qst_title_key(int32_t mode);
// Quest window texts: the two text areas of the window in a mode.
Str qst_win_text1(const qst_t& q, int32_t mode);
Str qst_win_text2(const qst_t& q, int32_t mode);

// Quest show: the quest window, modal (qst_dlg.cpp).
void qst_show(int32_t id, int32_t mode);
// Quest show hook: replaces the window.
// seam: its empty default is what the game runs, read through qst_show; tests set it
std::function<void(int32_t id, int32_t mode)>& qst_show_hook();

// The file "qsts.txt" (qst_file.cpp).
// Quest file text: the text written, or empty when nothing changed.
std::string qst_file_text();
// Quest file read: reads the text into the state; bad lines are skipped with a developer line.
void qst_file_read(std::string_view text);
// Quest file problem: why a whole text's journal is damaged ("" when it is not): the writer always
// writes the list of the player's quests and a row for each, so a listed quest without its row is a
// file cut short.
Str qst_file_problem(std::string_view text);
// Quest upgrade: the grants of older save versions.
void qst_upgrade(int32_t ver);
// Quest save: "qsts.txt" in the slot folder when something changed.
void qst_save(const Str& folder);
// Quest load: "qsts.txt" of the slot folder, or quest 1004 granted without it.
bool qst_load(const Str& folder);
// Quest first id: the quest a game without "qsts.txt" is granted.
inline constexpr int32_t qst_first_id = 1004;

// The journal's entries and the map targets of the quest and job log (qst_log.cpp).
class lv_t;
// Quest log fill: one row per granted quest (name, "ico/qst_main", the quest id as value).
void qst_log_fill(lv_t& l);
// Quest targets: appends the sites and cells the granted, unfinished quests point to.
void qst_targets(std::vector<int32_t>& sites, std::vector<pt_t>& cells);
