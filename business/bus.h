// The party's businesses: the business types and events read at start-up, the record of one owned
// business and of an event under way, the business list with its id counter, and the small
// look-ups (status, size, specialist slots, secondary skills, skill value) that the settlement, the
// daily step, the events, the orders, the dialogs and the save file share.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/str.h"
#include "base/text_rec.h"

class itm2_t;
class unit_t;

// Business type: one kind of business the party may own (Lua "_bus_tps_db").
class bus_tp_t : public text_t {
public:
    int32_t res = 0;              // resources: size a new business starts with (1..3)
    int32_t cap = 0;              // capital class 1..3
    int32_t rsk = 0;              // risk class 1..3
    int32_t cft = 0;              // craft catalogue code (0 none)
    int32_t flags = 0;            // bus_tp_f_* bits
    std::vector<int32_t> skls;    // skills: the business skill first, then the secondary ones
    std::vector<int32_t> prds;    // products: item template ids made in a profitable month

    ~bus_tp_t() override = default;
};

// Business type flag: may be run as a mobile business.
inline constexpr int32_t bus_tp_f_mob = 0x1;
// Business type flag: the site relation of an operating month rises by 2d4 instead of 1d4.
inline constexpr int32_t bus_tp_f_rel2 = 0x100000;
// Business type flag: every settled operating month also raises the party reputation by 1.
inline constexpr int32_t bus_tp_f_rep = 0x200000;

// Business event: something that happens at a business (Lua "_bus_evts_db").
class bus_evt_t : public text_t {
public:
    Str d0;                       // outcome text when the event takes effect
    Str d1;                       // outcome text when it is averted
    Str d2;                       // outcome text of the third outcome (paid off or refused)
    int32_t prf = 0;              // profit: monthly modifier (dice code)
    int32_t inc = 0;              // increment per month already elapsed (dice code)
    int32_t dur = 0;              // duration in months (dice code; -1 for ever)
    int32_t p2_prf = 0;           // second phase: profit modifier (dice code)
    int32_t p2_inc = 0;           // second phase: increment (dice code)
    int32_t p2_dur = 0;           // second phase: duration (dice code)
    int32_t rpr = 0;              // repair cost, percent of the event gold base
    int32_t loss = 0;             // gold lost, percent of the event gold base
    int32_t ras = 0;              // raise: read and kept, no rule uses it
    int32_t ex_g = 0;             // extra gold gained, percent of the event gold base
    int32_t atk = 0;              // attack: non-zero when a check decides instead of a choice
    int32_t flags = 0;            // bus_evt_f_* bits
    std::vector<int32_t> acts;    // actions: the choices offered, in order
    std::vector<int32_t> mons;    // monsters of the battle choice

    ~bus_evt_t() override = default;
};

// Business event flags.
inline constexpr int32_t bus_evt_f_good = 0x1;      // good event (title in green)
inline constexpr int32_t bus_evt_f_neutral = 0x2;   // neutral event ("s_no_eff")
inline constexpr int32_t bus_evt_f_never = 0x4;     // never starts
inline constexpr int32_t bus_evt_f_prf3 = 0x8;      // ends after three profitable months
inline constexpr int32_t bus_evt_f_rfs_rep = 0x10;  // refusing costs 1 reputation
inline constexpr int32_t bus_evt_f_ext = 0x20;      // also sets off an event of "_pr_ext_evts"
inline constexpr int32_t bus_evt_f_once = 0x40;     // not while the same event is under way
inline constexpr int32_t bus_evt_f_passive = 0x80;  // continued without a choice

// Business event record: one event under way at a business. The first five numbers and the
// permanent modifier are saved; the rest is rolled again from the seed.
struct bus_evt_rec_t {
    int32_t id = 0;       // event id
    int32_t seed = 0;     // generator seed of this record's rolls
    int32_t months = 0;   // months elapsed in the current phase
    int32_t phase = 0;    // bit 0 set in the second phase
    int32_t good = 0;     // good months counted towards the three-month end
    int32_t pmt = 0;      // permanent modifier: non-zero for an event that lasts for ever
    int32_t mod = 0;      // monthly profit modifier (rolled)
    int32_t dur = 0;      // duration of the current phase in months (rolled; -1 for ever)
    Str text;             // the description with its choices resolved

    // Contribution to the profit modifier: the permanent modifier when set, else the monthly one.
    int32_t contrib() const { return pmt != 0 ? pmt : mod; }
};

// Business flags.
inline constexpr int32_t bus_f_mob = 0x1;        // mobile business
inline constexpr int32_t bus_f_top = 0x2;        // top configuration chosen at founding
inline constexpr int32_t bus_f_con = 0x4;        // conservative strategy: the monthly roll is 10
inline constexpr int32_t bus_f_part = 0x8;       // part time: the manager stays in the party
inline constexpr int32_t bus_f_rpt = 0x10;       // repeat craft orders
inline constexpr int32_t bus_f_top2 = 0x20;      // top configuration bought later
inline constexpr int32_t bus_f_mrk = 0x40;       // marked
inline constexpr int32_t bus_f_rdy = 0x400;      // in preparation this month
inline constexpr int32_t bus_f_stp = 0x800;      // stopped
inline constexpr int32_t bus_f_brk = 0x1000;     // closed

// Site id of a business founded outside any site.
inline constexpr int32_t bus_loc_none = 8888;
// Longest business name and notes kept (characters).
inline constexpr int32_t bus_name_max = 64;
inline constexpr int32_t bus_notes_max = 8192;

// Business: one business owned by the party. Every number is a 32-bit signed integer; gold sums
// that may grow large are added through bus_add_sat so that they stop at the int32 limits.
struct bus_t {
    int32_t id = 0;        // business id
    int32_t t = 0;         // type id
    int32_t loc = 0;       // site id (bus_loc_none outside any site)
    int32_t skl = 0;       // business skill; 0 means the type's first skill
    int32_t uid = 0;       // unit id of the manager; 0 none
    int32_t sz = 0;        // size 1..3; 0 means the type's res
    int32_t ups = 0;       // upgrade points
    int32_t upms = 0;      // operating months settled since the last upgrade
    int32_t runs = 0;      // months settled
    int32_t chks = 0;      // months settled with a profit roll
    int32_t sucs = 0;      // months settled with a profit of 0 or more
    int32_t pss = 0;       // current run of months with a profit of 0 or more
    int32_t pfs = 0;       // current run of months with a loss
    int32_t mtns = 0;      // months settled in maintenance
    int32_t brks = 0;      // breaks: kept in the file, no rule changes it
    int32_t cur_g = 0;     // current debt: settlement amounts the party failed to pay
    int32_t get_g = 0;     // gold got: net result of settlements, products and event purchases
    int32_t ups_g = 0;     // gold spent on upgrades, growth and top configuration
    int32_t spc_buy = 0;   // gold spent hiring specialists
    int32_t spc_pay = 0;   // wages paid to specialists
    int32_t ras = 0;       // pay raise of the specialists in percent
    int32_t flags = 0;     // bus_f_* bits
    std::vector<int32_t> spcs;          // specialists: follower ids
    std::vector<int32_t> prds;          // products in stock: pairs (template id, count)
    std::vector<int32_t> cfts;          // craft orders: triples (template or -power id, count, enhancement)
    std::vector<bus_evt_rec_t> evts;    // events under way
    Str n;                 // name
    Str d;                 // notes
};

// Settlement record: what one settlement or estimate of a business found. The sums are 64-bit so
// that large data or saves cannot wrap them; they are held within int32 where they are stored.
struct bus_prf_t {
    int64_t prf = 0;       // profit (negative: loss) of an operating business
    int64_t mnt = 0;       // maintenance of a business that does not operate (negative), else 0
    int64_t mod = 0;       // profit modifier
    int64_t hor_cpt = 0;   // competition by businesses of the same type and skill (0 or negative)
    int64_t lcl_cpt = 0;   // competition by those of them at the same site (0 or negative)
    Str sts;               // status text: short lines (closed, maintenance)
    Str rpt;               // report text: heading, formula and the terms of the profit
    Str brk;               // breakdown text: heading and one line per term of the profit modifier
};

// Settlement mode bits: apply the result; ask for the status text only.
inline constexpr int32_t bus_stl_apply = 0x1;
inline constexpr int32_t bus_stl_status = 0x2;

// Business tables: the types and events by id, the lists read with them and the derived skill
// lists. Kept by id: a key of 2000000000 costs one record, not a table of that size.
struct bus_db_t {
    std::map<int32_t, bus_tp_t> tps;     // business types by id
    std::map<int32_t, bus_evt_t> evts;   // business events by id
    std::vector<int32_t> pc_tps;         // "_pc_bus_tps": the types the party may found, in order
    std::vector<int32_t> pr_ext_evts;    // "_pr_ext_evts": events an extra event is drawn from
    std::vector<int32_t> trade_skls;     // skills of the trades the party may found
    std::vector<int32_t> life_skls;      // the other skills of "_skls_life"
};
// Business tables: the one set.
bus_db_t& bus_db();

// Load business types: "_pc_bus_tps", the events, "_bus_tps_db", then the two skill lists.
// A type with no skill is dropped with a developer line: every rule reads its first skill.
void load_business_types();
// Load business events: "_pr_ext_evts", then "_bus_evts_db".
void load_business_events();

// Business type: the record of an id, else the shared default type (empty texts, zeros, no lists).
const bus_tp_t& business_type(int32_t id);
// Business event by id: the record of an id, else the shared default event.
const bus_evt_t& bus_evt_by_id(int32_t id);
// Business event highest id: the largest defined event id; 0 when there are none.
int32_t bus_evt_max_id();

// The party's businesses in display order; records stay where they are while the list changes.
extern std::vector<std::unique_ptr<bus_t>> buss;
// Last business id given; a new business gets last_bus_id + 1.
extern int32_t last_bus_id;
// Business list dirty: set after every business command, founding and an options change.
extern bool bus_list_dirty;

// Business by id: the business with that id, else a shared empty business (id 0).
bus_t& bus_by_id(int32_t id);
// Business find: the business with that id, or null.
bus_t* bus_find(int32_t id);
// Business new: appends a business with the next id (last_bus_id + 1) and returns it.
bus_t& bus_new();
// Business erase: removes the business with that id (nothing when none has it).
void bus_erase(int32_t id);
// Business move: moves the business at index from to index to (nothing when equal or outside).
void bus_move(int32_t from, int32_t to);
// Clear businesses: empties the list and sets last_bus_id to 0 (a game starts).
void clear_businesses();
// Has businesses: the list is not empty.
bool has_businesses();

// Business add saturated: adds a 64-bit amount to a 32-bit sum, held within the int32 range.
void bus_add_sat(int32_t& field, int64_t amount);
// Saturate to int32: a 64-bit value held within the int32 range.
int32_t bus_sat32(int64_t v);

// Business type of a business.
const bus_tp_t& bus_type(const bus_t& b);
// Business type first skill: the business skill of the type; 0 for a type without skills.
int32_t bus_tp_first_skl(const bus_tp_t& tp);
// Business skill: skl, or the type's first skill when skl is 0.
int32_t bus_skl(const bus_t& b);
// Business size: sz, or the type's res when sz is 0.
int32_t bus_size(const bus_t& b);
// Business operates: a manager, and neither in preparation nor stopped.
bool bus_operates(const bus_t& b);
// Business status key: "bus_brk", "bus_nou", "bus_stp", "bus_rdy" or "bus_nrm", in that precedence.
const char16_t* bus_status_key(const bus_t& b);
// Business specialist slots in the business skill.
int32_t bus_spc_slots(const bus_t& b);
// Business specialist slots in all skills: three times the slots in the business skill.
int32_t bus_spc_slots_all(const bus_t& b);
// Business secondary skills: the type's other skills, groups replaced by their members, without
// the business skill.
std::vector<int32_t> bus_sec_skls(const bus_t& b);
// Business secondary skill values: (skill, value) of every secondary skill, best first; the value is
// the better of the manager's total and the best specialist's.
std::vector<std::pair<int32_t, int32_t>> bus_sec_skl_values(const bus_t& b, const unit_t* mgr);
// Business skill value: the manager's total in the business skill, or the best specialist's when higher.
int32_t bus_skl_value(const bus_t& b);
// Business skill covered: a specialist's profession skill is the business skill.
bool bus_skl_covered(const bus_t& b);
// Business can resize: operates, and size 1 with 10 upgrade points or size 2 with 30.
bool bus_can_resize(const bus_t& b);
// Business can upgrade: operates and at least 3 months settled since the last upgrade.
bool bus_can_upgrade(const bus_t& b);
// Business manager: the manager's unit, null when the business has none.
unit_t* bus_manager(const bus_t& b);

// Products items: the items of a product list (pairs).
std::vector<itm2_t> prds_items(const std::vector<int32_t>& pairs);
// Craft orders items: the items of an order list (triples; a negative template is a power item).
std::vector<itm2_t> cfts_items(const std::vector<int32_t>& triples);

// Assign follower: place -1 appends to the party's hired list, -2 to the reserve list, any other
// value to the specialists of the business with that id (nothing when none has it).
void assign_follower(int32_t fol, int32_t place);
// Collect assigned followers: every follower id of the two lists and of every business's
// specialists, each follower's place set to where it was; all those lists are emptied.
std::vector<int32_t> collect_assigned_followers();

// The monthly settlement, the events and the craft orders, which the daily step and the save file
// call.
// Business settle: settles (mode bit 0) or estimates a business into the record.
void bus_settle(bus_t& b, bus_prf_t& p, int32_t mode);
// Business event roll: the event-day work for one business (cont: continue those under way first).
void bus_evt_roll(bus_t& b, bool cont);
// Business events monthly: ages the events under way.
void bus_evts_monthly(bus_t& b);
// Business event record roll: a record's text, modifier and duration rolled again from its seed.
void bus_evt_rec_roll(bus_evt_rec_t& r);
// Business place order: places an order of the item, paying its fee; false when not placed.
bool bus_place_order(bus_t& b, const itm2_t& it, bool interactive);

// Business follower hooks: what a business needs of the followers, so tests can stand in for
// them. Each member is a seam: empty, the business calls the followers' own service.
struct bus_fol_hooks_t {
    // Follower pay: the monthly pay of a follower.
    // seam: empty calls npc_pay, read through bus_fol_pay; replaced by BusTest, BusStl
    std::function<int32_t(int32_t fol)> pay;
    // Follower profession skill.
    // seam: empty calls npc_skl, read through bus_fol_prof_skl; replaced by BusTest, BusStl, BusBundled,
    // BusCmd
    std::function<int32_t(int32_t fol)> prof_skl;
    // Follower effective level.
    // seam: empty calls npc_eff_lv, read through bus_fol_eff_lv; replaced by BusTest, BusStl
    std::function<int32_t(int32_t fol)> eff_lv;
    // Best specialist skill: the best value any of the followers has in a skill (never below 0).
    // seam: empty calls npc_best_skl, read through bus_fol_best_skl; replaced by BusTest, BusStl, BusBundled
    std::function<int32_t(const std::vector<int32_t>& fols, int32_t skl)> best_skl;
    // Follower place set: where a follower is (-1 hired, -2 reserve, a business id).
    // seam: empty sets npc_by_idx(fol).place, read through bus_fol_place_set; replaced by BusTest, BusList
    std::function<void(int32_t fol, int32_t place)> place_set;
    // Party lists: the hired (-1) or reserve (-2) follower list, taken whole and emptied.
    // seam: empty takes npcs or bk_npcs, read through bus_fol_list_take; replaced by BusTest, BusList
    std::function<std::vector<int32_t>(int32_t list)> list_take;
    // Party list add: a follower appended to the hired (-1) or reserve (-2) list.
    // seam: empty appends to npcs or bk_npcs, read through bus_fol_list_add; replaced by BusTest, BusList
    std::function<void(int32_t list, int32_t fol)> list_add;
};
// Business follower hooks: the one set.
bus_fol_hooks_t& bus_fol_hooks();

// Business follower services: each asks the hook a test set, else the followers themselves.
int32_t bus_fol_pay(int32_t fol);
int32_t bus_fol_prof_skl(int32_t fol);
int32_t bus_fol_eff_lv(int32_t fol);
int32_t bus_fol_best_skl(const std::vector<int32_t>& fols, int32_t skl);
void bus_fol_place_set(int32_t fol, int32_t place);
std::vector<int32_t> bus_fol_list_take(int32_t list);
void bus_fol_list_add(int32_t list, int32_t fol);

// Text operations of the business texts.
// Business label: the type's icon at that size, a blank and the business's name (the type's name
// while it has none).
Str bus_label(const bus_t& b, int32_t size);
// Business text kept: a name or notes as the player typed them, without "}" (it ends a field of
// "buss.txt") and cut to max characters.
Str bus_text_kept(const Str& text, int32_t max);
// Business size text: the size's name ("obj_sz_s", "obj_sz_m", "obj_sz_l").
Str bus_size_text(int32_t size);
// Low-medium-high text of index 0..3; else the shared empty text.
const text2_t& lmha_text(int32_t i);
// Object size text of index 0..9; else the shared empty text.
const text2_t& obj_sz_text(int32_t i);
// Gold with colour: "<c=#%08x>%s</c><ico=ico/gold>" of the compact number.
Str gold_c_text(int64_t amount, uint32_t colour);
// Gold with sign colour: green above 0, red below, the normal colour at 0.
Str gold_sign_text(int64_t amount);
// Gold in thousands: "%gK<ico=ico/gold>".
Str gold_k_text(int64_t amount);
// Level-2 heading: "<h2>%s</h2>".
Str mk_h2(const Str& text);

// Colours and notice font shared by the business texts and notices (ARGB).
inline constexpr uint32_t bus_col_normal = 0xFFF8F8EE;
inline constexpr uint32_t bus_col_red = 0xFFEE3366;
inline constexpr uint32_t bus_col_green = 0xFF66EE99;
inline constexpr int32_t bus_notice_font = 17;
