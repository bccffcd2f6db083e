// Adventure events of the generated world: the event records read from "_adv_evts_db", their
// defaults, the placeholders of event texts, the daily state, the try on entering a town, the
// choices with their chances and the outcome with its rewards or losses. The choice machinery
// (use_x_skl, adv_evt_resolve) is shared with the local map's skill menu through x_skl_hooks().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "base/str.h"
#include "base/text_rec.h"

struct x_skl_opts_t;
class unit_t;

// Adventure event: "n" title, "d" description, and what taking part costs and gives.
class adv_evt_t : public text_t {
public:
    Str d0;                         // added on failure
    Str d1;                         // added on success
    int32_t time = 104;             // hours as dice: count x 100 + sides
    int32_t fee = 0;                // gold for taking part, percent of level_cost2
    int32_t lost = 0;               // gold lost on failure, percent of level_cost2
    int32_t g = 100;                // gold reward, percent of level_cost2
    int32_t xp = 100;               // experience reward, percent of the level's value
    int32_t itm = 100;              // items at the party's grade, in percent
    int32_t itm0 = 25;              // items one grade lower, in percent
    int32_t itm1 = 25;              // items one grade higher, in percent
    int32_t flags = 0;              // adv_evt_f_* bits
    std::vector<int32_t> acts;      // choice values
    std::vector<int32_t> mons;      // monster groups of the fight choice
    std::map<int32_t, Str> texts;   // choice texts by value
};

// Event flag: with five or more skill choices, the first is always offered.
inline constexpr int32_t adv_evt_f_first = 0x2;

// Choice values that are not skills.
inline constexpr int32_t aev_walk = -1;      // walk away
inline constexpr int32_t aev_fight = -2;     // fight the event's monsters
inline constexpr int32_t aev_str = -3;       // strength check
inline constexpr int32_t aev_spell = -4;     // cast an event spell
inline constexpr int32_t aev_pitm = -5;      // use a power item of an event spell
inline constexpr int32_t aev_lang = -9;      // speak a common language

// Event defaults and pacing read from Lua globals at start-up; -1 for a global that is no number.
struct adv_evt_cfg_t {
    int32_t time = 104, g = 100, xp = 100, itm = 100, itm0 = 25, itm1 = 25;
    int32_t cs_dc1 = 1, cs_dc2 = 5;  // difficulty range of language, race and class checks
    int32_t pct_x = 10;              // chance per day waited, in percent
    int32_t gap_1 = 10;              // quiet days at the start of a game
    int32_t gap = 3;                 // quiet days after an event
    std::vector<int32_t> spls;       // event spells ("_ae_spls"), in order
};

// Event table: records by id (a huge or sparse id costs one record) and the ids ascending.
struct adv_evts_db_t {
    std::map<int32_t, adv_evt_t> evts;
    std::vector<int32_t> ids;
    adv_evt_cfg_t cfg;
};
adv_evts_db_t& adv_evts_db();

// Load adventure events: the defaults, then "_adv_evts_db"; a bad entry is skipped with a line.
void load_adv_evts();
// Adventure event by id: the record, else a shared default record.
const adv_evt_t& adv_evt_by_id(int32_t id);
// Adventure events daily: one more day waited, today's check re-armed.
void adv_evts_daily();
// Adventure event text: braced alternatives drawn, "[rd_npc]", "[rd_rare_lan]" and
// "[rd_chest_trap]" filled.
Str adv_evt_text(const Str& text);

// Mark-up builders of the event texts.
Str mk_sub_hdr(const Str& text);                               // "<f=b+ c=y>%s</f>"
Str mk_ty_label_b(const Str& label, const Str& value);         // "<c=ty>label: </c><b>value</b>"
Str mk_ico24_tip(const Str& icon, const Str& tip);             // "<ico24=ico/%s t=\"%s\">"
Str mk_paren_c(const Str& text, uint32_t colour);              // " <c=#%08x>(%s)</c>"
Str mk_hr_hdr(const Str& text);                                // sub-header between rules
Str mk_cls_ico_sz(int32_t cls, int32_t size);                  // class icon with its tooltip
Str mk_race_ico(int32_t race, int32_t size);                   // race size icon with its tooltip
Str dice_range_text(int32_t count, int32_t sides);             // "n" or "lo-hi"
int32_t rand_spread(int32_t value, int32_t spread);            // value +- spread, drawn
int32_t pct_count(int32_t pct);                                // pct / 100, one more by pct % 100

// Adventure event boxes: the choice and the outcome as the player sees them.
struct adv_evt_hooks_t {
    // Choose: the chosen value, 0 for none (empty: the modal choice box without a close button).
    // seam: its empty default is what the game runs, read through adv_evt_choose; tests set it
    std::function<int32_t(const Str& title, const Str& text, const std::vector<Str>& choices,
                          const std::vector<int32_t>& values, const Str& picture)>
        choose;
    // Notice: the outcome (empty: the notice box with one OK button).
    // seam: its empty default is what the game runs, read through adv_evt_notice; tests set it
    std::function<void(const Str& title, const Str& text, const Str& picture)> notice;
};
adv_evt_hooks_t& adv_evt_hooks();
// Adventure event boxes: the modal choice box without a close button (its excluded values set by
// the caller) and the notice box, or the seam's when a test set it.
int32_t adv_evt_choose(const Str& title, const Str& text, const std::vector<Str>& choices,
                       const std::vector<int32_t>& values, const Str& picture);
void adv_evt_notice(const Str& title, const Str& text, const Str& picture);

// Adventure event choices: the offered values of an event (step 7 of the try), drawn.
std::vector<int32_t> adv_evt_choices(const adv_evt_t& e);
// Adventure event pick: the event id of the try once it is due (-1 none); moves the order on.
int32_t adv_evt_pick();
// Adventure event try: the day's check on entering a town, then the event itself.
void adv_evt_try();
// Adventure event run: one event offered, chosen and paid out (the try's steps 6 to 19).
void adv_evt_run(int32_t id);

// Use skill: fills the offer record for the values; texts by value may be none.
void use_x_skl(x_skl_opts_t& o, const std::vector<int32_t>& values, const std::map<int32_t, Str>* texts);
// Resolve: 1 success, 0 failure, -1 walked away; text in/out; monster groups may be none.
int32_t adv_evt_resolve(int32_t v, x_skl_opts_t& o, Str& text, bool newline, const std::vector<int32_t>* mons);
// Used text: who used what, with success.
Str used_x_text(const unit_t& u, const Str& name);

// Story binding of the events: the clock's daily step, the town's arrival check, the skill hooks.
void adv_evt_run_bind();
