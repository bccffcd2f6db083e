/*
 * Reads the business types and events from Lua globals into the one set behind bus_db, keeps the
 * party's list of businesses, and answers what the rules and texts ask about one of them.
 * load_business_types is the entry for both tables and ends by deriving the skill lists, which
 * need the types already stored. Type and event look-ups by id give a shared default on a miss, so
 * rules can read the result without a test. What a business needs of its followers goes through
 * the bus_fol_ functions, which call a hook when one is set and the npc functions otherwise. The
 * rest turns sizes, names and gold into marked-up text.
 */
#include "business/bus.h"

#include <algorithm>
#include <climits>
#include <utility>

#include <lua.hpp>

#include "app/mk_fmt.h"
#include "base/debug_out.h"
#include "base/live_objs.h"
#include "base/lua_sc.h"
#include "base/snippet.h"
#include "base/str_fmt.h"
#include "items/ipot.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "rules/fixed_ids.h"
#include "rules/rec_walk.h"
#include "rules/skl.h"
#include "story/npcs.h"
#include "units/make/u_roster.h"
#include "units/progress/u_skls.h"

namespace bus_ld {

// Int field of the record on top: absent keeps 0; a value that is no number is reported and read as 0.
void int_field(sc_t& sc, const char* table, int32_t id, const char* name, int32_t& v)
{
    // This first fetch only tells an absent field from one of the wrong type. It is popped at
    // once, so the record is on top again for the read by name below.
    lua_getfield(sc.L, -1, name);
    const int type = lua_type(sc.L, -1);
    lua_pop(sc.L, 1);
    if (type == LUA_TNIL)
        return;
    int x = 0;
    if (!sc.get_int_field(name, x)) {
        lua_rec_note(table, id, str_fmt(u"field \"%S\" is not a number, read as 0", name).c_str());
        // Makes the result 0 whatever the failed read left in x.
        x = 0;
    }
    v = x;
}

// Text field: the text, or the missing-text placeholder.
void text_field(const char* name, Str& out, bool placeholder)
{
    // The read comes first in the condition, so it also runs for fields that want no placeholder.
    if (!get_str_field_ct(name, out) && placeholder)
        out = Str(text_missing);
}

// Int list global: the numbers of a Lua list (empty when missing).
std::vector<int32_t> int_list(const char* name)
{
    sc_t& sc = script_context();
    std::vector<int> got;
    // The reader flags are shared by the whole script context, so they are set to 0 for this one
    // read and then put back for the caller.
    const uint32_t old = sc.reader_flags;
    sc.reader_flags = 0;
    lua_get_int_vec(name, got, 1);
    sc.reader_flags = old;
    return {got.begin(), got.end()};
}

// Position of a skill in a list; skills not in it sort last.
size_t pos_in(const std::vector<int32_t>& list, int32_t skl)
{
    const auto it = std::find(list.begin(), list.end(), skl);
    // In the list 7, 9 the skill 9 gives 1 and a skill not in it gives 2. All absent skills get
    // the same position, so a stable sort keeps them in their order.
    return it == list.end() ? list.size() : static_cast<size_t>(it - list.begin());
}

bool has(const std::vector<int32_t>& list, int32_t v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// The skill groups whose members are trades. Our data's trade group is Trade; id 37 is a plain skill
// there that no skill joins, so it adds trades only where a mod makes a group of it.
bool is_trade_grp(int32_t major) { return major == fid::skl_skl_perform_strings || major == fid::skl_skl_trade; }

// The two derived skill lists from the foundable types' skills.
void build_skill_lists(bus_db_t& db)
{
    // Trade skills in the order of the foundable types, each once. A foundable id with no loaded
    // type reads the default type, whose skill list is empty, and adds nothing.
    std::vector<int32_t> found;
    for (int32_t t : db.pc_tps)
        for (int32_t s : business_type(t).skls)
            if (skl_exists(s) && is_trade_grp(skl_get(s).major) && !has(found, s))
                found.push_back(s);
    const auto by_life = [](int32_t a, int32_t b) { return pos_in(skls_life, a) < pos_in(skls_life, b); };
    db.trade_skls.clear();
    for (int32_t s : found)
        if (!has(skls_vlg, s))
            db.trade_skls.push_back(s);
    // Trades missing from skls_life compare equal and end up last, in the order the types named
    // them.
    std::stable_sort(db.trade_skls.begin(), db.trade_skls.end(), by_life);
    db.life_skls.clear();
    // Testing against found keeps the two lists apart, because trade_skls was filled from found
    // alone. The order is that of skls_life.
    for (int32_t s : skls_life)
        if (!has(found, s) && !has(skls_vlg, s) && !has(db.life_skls, s))
            db.life_skls.push_back(s);
}

// Keyed text: entry i of a small text table, its records read again after each script load.
template <size_t N>
const text2_t& keyed_text(std::vector<text2_t>& tbl, uint32_t& gen, const char* const (&keys)[N], const char16_t* table,
                          int32_t i)
{
    // The caller keeps tbl and gen between calls, so the texts are read once per script load. A
    // reload clears tbl, so a reference returned earlier must not be held across it.
    if (tbl.empty() || gen != script_state_gen) {
        tbl.clear();
        for (const char* k : keys)
            tbl.emplace_back(k);
        // The addresses are gathered only when all entries are in place, since a growing vector
        // moves its elements.
        std::vector<text2_t*> p;
        for (auto& t : tbl)
            p.push_back(&t);
        lua_read_text_table(table, p, false);
        gen = script_state_gen;
    }
    // Checked against the table rather than by the caller, so a negative or too large index gives
    // the shared empty text.
    if (i < 0 || i >= static_cast<int32_t>(tbl.size()))
        return none_text();
    return tbl[static_cast<size_t>(i)];
}

}  // namespace bus_ld

bus_db_t& bus_db()
{
    static bus_db_t db;
    return db;
}

void load_business_events()
{
    bus_db_t& db = bus_db();
    // Emptied before the script state is tested, so a load without one leaves no events instead of
    // those of the last load.
    db.evts.clear();
    db.pr_ext_evts.clear();
    sc_t& sc = script_context();
    if (!sc.L)
        return;
    db.pr_ext_evts = bus_ld::int_list("_pr_ext_evts");
    const char* tbl = "_bus_evts_db";
    // A game without business events is a game; a table that is there but wrong is reported.
    if (!sc.has_global(tbl))
        return;
    lua_recs_walk(tbl, 0, INT32_MAX, [&](int32_t id) {
        // The entry is made in the map first and filled in place, so a record with no fields still
        // counts as a defined event with zeros.
        bus_evt_t& e = db.evts[id];
        bus_ld::text_field("n", e.n, true);
        bus_ld::text_field("d", e.d, true);
        // The three outcome texts get no placeholder: an event may lack them, and the missing-text
        // mark would then show up as an outcome.
        bus_ld::text_field("d0", e.d0, false);
        bus_ld::text_field("d1", e.d1, false);
        bus_ld::text_field("d2", e.d2, false);
        // Pairs each Lua key with a reference to its member, so one loop reads them all. An absent
        // key leaves the member at its default of 0.
        const struct {
            const char* key;
            int32_t& v;
        } nums[] = {{"prf", e.prf},       {"inc", e.inc},       {"dur", e.dur}, {"p2_prf", e.p2_prf},
                    {"p2_inc", e.p2_inc}, {"p2_dur", e.p2_dur}, {"rpr", e.rpr}, {"loss", e.loss},
                    {"ras", e.ras},       {"ex_g", e.ex_g},     {"atk", e.atk}, {"flags", e.flags}};
        for (const auto& f : nums)
            bus_ld::int_field(sc, tbl, id, f.key, f.v);
        sc.int_list_field("acts", e.acts);
        sc.int_list_field("mons", e.mons);
    });
}

void load_business_types()
{
    bus_db_t& db = bus_db();
    db.tps.clear();
    db.pc_tps.clear();
    sc_t& sc = script_context();
    if (!sc.L)
        return;
    // Kept as listed, with no test that each id has a type.
    db.pc_tps = bus_ld::int_list("_pc_bus_tps");
    load_business_events();
    const char* tbl = "_bus_tps_db";
    lua_recs_walk(tbl, 0, INT32_MAX, [&](int32_t id) {
        // Built outside the map, so a type that is dropped below leaves no empty entry under its
        // id.
        bus_tp_t tp;
        bus_ld::text_field("n", tp.n, true);
        bus_ld::text_field("d", tp.d, true);
        const struct {
            const char* key;
            int32_t& v;
        } nums[] = {{"res", tp.res}, {"cap", tp.cap}, {"rsk", tp.rsk}, {"cft", tp.cft}, {"flags", tp.flags}};
        for (const auto& f : nums)
            bus_ld::int_field(sc, tbl, id, f.key, f.v);
        sc.int_list_field("skls", tp.skls);
        sc.int_list_field("prds", tp.prds);
        // Every rule reads the type's first skill: a type without one cannot be run.
        if (tp.skls.empty()) {
            lua_rec_note(tbl, id, u"no skill in \"skls\", type dropped");
            return;
        }
        db.tps[id] = std::move(tp);
    });
    // Must follow the walk, because it reads the skills of the stored types through business_type.
    bus_ld::build_skill_lists(db);
}

const bus_tp_t& business_type(int32_t id)
{
    static const bus_tp_t none;
    const auto& m = bus_db().tps;
    const auto it = m.find(id);
    return it == m.end() ? none : it->second;
}

const bus_evt_t& bus_evt_by_id(int32_t id)
{
    static const bus_evt_t none;
    const auto& m = bus_db().evts;
    const auto it = m.find(id);
    return it == m.end() ? none : it->second;
}

int32_t bus_evt_max_id()
{
    const auto& m = bus_db().evts;
    // The map is sorted by id, so its last entry has the highest one.
    return m.empty() ? 0 : std::max(0, m.rbegin()->first);
}

std::vector<std::unique_ptr<bus_t>> buss;
int32_t last_bus_id = 0;
bool bus_list_dirty = false;

bus_t* bus_find(int32_t id)
{
    for (auto& b : buss)
        if (b->id == id)
            return b.get();
    return nullptr;
}

// Two misses return the same object, so the second wipes what was written through the first. Code
// that must know whether the business exists asks bus_find, which returns null.
bus_t& bus_by_id(int32_t id)
{
    if (bus_t* b = bus_find(id))
        return *b;
    // The shared empty record: callers may write into it, so it is emptied on every miss.
    static bus_t none;
    none = bus_t{};
    return none;
}

bus_t& bus_new()
{
    auto b = std::make_unique<bus_t>();
    // The counter stops at INT32_MAX, because adding 1 there would overflow a signed integer.
    last_bus_id = last_bus_id < INT32_MAX ? last_bus_id + 1 : INT32_MAX;
    b->id = last_bus_id;
    buss.push_back(std::move(b));
    // The reference stays good when the list later grows or is reordered, since only the pointers
    // move.
    return *buss.back();
}

namespace bus_cpp_live {

// A business that goes is no longer found through the link ids that named it or its item lists.
void bus_forget(const bus_t& b)
{
    live_remove(&b);
    live_remove(&b.prds);
    live_remove(&b.cfts);
}

}  // namespace bus_cpp_live

void bus_erase(int32_t id)
{
    const auto it = std::find_if(buss.begin(), buss.end(), [id](const auto& b) { return b->id == id; });
    if (it != buss.end()) {
        // Has to come before the erase, which destroys the business whose addresses are handed
        // over here.
        bus_cpp_live::bus_forget(**it);
        buss.erase(it);
    }
}

void bus_move(int32_t from, int32_t to)
{
    const auto n = static_cast<int32_t>(buss.size());
    if (from == to || from < 0 || to < 0 || from >= n || to >= n)
        return;
    // The target is the index after removal: moving 0 to 2 in A, B, C leaves B, C and then gives
    // B, C, A. As to is below the old count, it is at most the end of the shortened list.
    auto b = std::move(buss[static_cast<size_t>(from)]);
    buss.erase(buss.begin() + from);
    buss.insert(buss.begin() + to, std::move(b));
}

void clear_businesses()
{
    for (const auto& b : buss)
        bus_cpp_live::bus_forget(*b);
    buss.clear();
    // The next new business gets id 1 again.
    last_bus_id = 0;
}

bool has_businesses() { return !buss.empty(); }

int32_t bus_sat32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

void bus_add_sat(int32_t& field, int64_t amount)
{
    // Both operands fit in 63 bits here, so the sum cannot wrap before it is held.
    amount = std::clamp<int64_t>(amount, INT64_MIN / 4, INT64_MAX / 4);
    // A sum of 2147483000 plus 1000 is held as 2147483647 instead of turning negative.
    field = bus_sat32(static_cast<int64_t>(field) + amount);
}

const bus_tp_t& bus_type(const bus_t& b) { return business_type(b.t); }

int32_t bus_tp_first_skl(const bus_tp_t& tp) { return tp.skls.empty() ? 0 : tp.skls.front(); }

// A stored 0 follows the type's data. With a type that is not loaded the result is 0 too.
int32_t bus_skl(const bus_t& b) { return b.skl != 0 ? b.skl : bus_tp_first_skl(bus_type(b)); }

int32_t bus_size(const bus_t& b) { return b.sz != 0 ? b.sz : bus_type(b).res; }

bool bus_operates(const bus_t& b) { return b.uid != 0 && (b.flags & (bus_f_rdy | bus_f_stp)) == 0; }

// The first match wins, so a closed business without a manager reads as closed, and one both
// stopped and in preparation reads as stopped.
const char16_t* bus_status_key(const bus_t& b)
{
    if (b.flags & bus_f_brk)
        return u"bus_brk";
    if (b.uid == 0)
        return u"bus_nou";
    if (b.flags & bus_f_stp)
        return u"bus_stp";
    if (b.flags & bus_f_rdy)
        return u"bus_rdy";
    return u"bus_nrm";
}

// Slots grow with upgrade points inside each size. At size 2, 19 points give 1 slot and 20 give 2;
// at size 3, 39 give 2, 40 give 3 and 50 give 4. Below 5 points there are none, and a size outside
// 1 to 3 counts as 1 slot.
int32_t bus_spc_slots(const bus_t& b)
{
    if ((b.flags & bus_f_brk) || b.ups < 5)
        return 0;
    switch (bus_size(b)) {
    case 1: return 1;
    case 2: return b.ups < 20 ? 1 : 2;
    case 3: return b.ups < 40 ? 2 : b.ups < 50 ? 3 : 4;
    default: return 1;
    }
}

int32_t bus_spc_slots_all(const bus_t& b) { return 3 * bus_spc_slots(b); }

std::vector<int32_t> bus_sec_skls(const bus_t& b)
{
    const bus_tp_t& tp = bus_type(b);
    std::vector<int32_t> out;
    if (tp.skls.size() < 2)
        return out;
    out.assign(tp.skls.begin() + 1, tp.skls.end());
    skl_expand_grps(out, false);
    // Removed only after the groups are expanded, since a group may contain the business skill and
    // bring it back. With business skill 5 and a group of 5 and 6, only 6 remains.
    const int32_t main = bus_skl(b);
    out.erase(std::remove(out.begin(), out.end(), main), out.end());
    return out;
}

unit_t* bus_manager(const bus_t& b)
{
    if (b.uid == 0)
        return nullptr;
    // The party is searched before the npcs, so a manager who is a party member is found there.
    if (unit_t* u = pty_pc_by_id(b.uid))
        return u;
    return npc_by_id(b.uid);
}

namespace bus_ld {

// Best specialist value in a skill: through the followers' service.
int32_t spc_best(const bus_t& b, int32_t skl)
{
    // Without specialists the answer is 0 and neither the hook nor the npc service is asked.
    return b.spcs.empty() ? 0 : bus_fol_best_skl(b.spcs, skl);
}

}  // namespace bus_ld

std::vector<std::pair<int32_t, int32_t>> bus_sec_skl_values(const bus_t& b, const unit_t* mgr)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t s : bus_sec_skls(b)) {
        // The caller supplies the manager; with null only the specialists count.
        const int32_t own = mgr ? u_skl_total(*mgr, s) : 0;
        out.emplace_back(s, std::max(own, bus_ld::spc_best(b, s)));
    }
    // Stable, so skills of equal value keep the order the type lists them in.
    std::stable_sort(out.begin(), out.end(), [](const auto& x, const auto& y) { return x.second > y.second; });
    return out;
}

int32_t bus_skl_value(const bus_t& b)
{
    const int32_t s = bus_skl(b);
    const unit_t* mgr = bus_manager(b);
    const int32_t own = mgr ? u_skl_total(*mgr, s) : 0;
    return std::max(own, bus_ld::spc_best(b, s));
}

bool bus_skl_covered(const bus_t& b)
{
    const int32_t s = bus_skl(b);
    // Compares professions, not values: a specialist who merely has the skill does not count, and
    // neither does the manager.
    return std::any_of(b.spcs.begin(), b.spcs.end(), [&](int32_t id) { return bus_fol_prof_skl(id) == s; });
}

bool bus_can_resize(const bus_t& b)
{
    if (!bus_operates(b))
        return false;
    const int32_t sz = bus_size(b);
    // Size 3 matches neither case, so it cannot grow further.
    return (sz == 1 && b.ups >= 10) || (sz == 2 && b.ups >= 30);
}

bool bus_can_upgrade(const bus_t& b) { return bus_operates(b) && b.upms >= 3; }

std::vector<itm2_t> prds_items(const std::vector<int32_t>& pairs)
{
    std::vector<itm2_t> out;
    // Stepping needs a full pair, so a leftover last number is ignored. The list 12, 3, 0, 5, 40,
    // 0 gives three of item 12, skips template 0, and gives one of item 40, as a count below 1 is
    // raised to 1.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        if (pairs[i] == 0)
            continue;
        itm2_t it;
        it.set(pairs[i], std::max(1, pairs[i + 1]));
        out.push_back(it);
    }
    return out;
}

std::vector<itm2_t> cfts_items(const std::vector<int32_t>& triples)
{
    std::vector<itm2_t> out;
    // As with products, an incomplete last group is ignored and a count below 1 becomes 1. The
    // triple -5, 2, 3 makes two items of power 5 with enhancement 3.
    for (size_t i = 0; i + 2 < triples.size(); i += 3) {
        const int32_t tpl = triples[i], cnt = std::max(1, triples[i + 1]), enh = triples[i + 2];
        // No template, and a power id that cannot be negated, make no item.
        if (tpl == 0 || tpl == INT32_MIN)
            continue;
        itm2_t it;
        if (tpl < 0) {
            itm_set_pwr_item(it, -tpl, 1, cnt, 0);
            // Written after the item is built, so the order's enhancement is the one that stands.
            it.enh = enh;
        } else {
            it.set(tpl, cnt);
            it.enh = enh;
        }
        out.push_back(it);
    }
    return out;
}

bus_fol_hooks_t& bus_fol_hooks()
{
    static bus_fol_hooks_t h;
    return h;
}

int32_t bus_fol_pay(int32_t fol)
{
    const auto& h = bus_fol_hooks().pay;
    return h ? h(fol) : npc_pay(npc_by_idx(fol));
}

int32_t bus_fol_prof_skl(int32_t fol)
{
    const auto& h = bus_fol_hooks().prof_skl;
    return h ? h(fol) : npc_skl(npc_by_idx(fol));
}

int32_t bus_fol_eff_lv(int32_t fol)
{
    const auto& h = bus_fol_hooks().eff_lv;
    return h ? h(fol) : npc_eff_lv(npc_by_idx(fol));
}

int32_t bus_fol_best_skl(const std::vector<int32_t>& fols, int32_t skl)
{
    const auto& h = bus_fol_hooks().best_skl;
    // The floor of 0 applies to the npc service only; a hook's value is returned as it is, so a
    // hook has to keep to that range itself.
    return h ? h(fols, skl) : std::max(0, npc_best_skl(fols, skl));
}

void bus_fol_place_set(int32_t fol, int32_t place)
{
    // A hook is handed every follower id, including those the table test below would refuse.
    if (const auto& h = bus_fol_hooks().place_set) {
        h(fol, place);
        return;
    }
    // Outside the table the record is the shared default, which keeps no place.
    if (fol > 0 && npc_rec_exists(fol))
        npc_by_idx(fol).place = place;
}

std::vector<int32_t> bus_fol_list_take(int32_t list)
{
    if (const auto& h = bus_fol_hooks().list_take)
        return h(list);
    // The exchange hands the list over and leaves an empty one behind in a single step. Any value
    // other than npc_place_hired means the reserve list.
    return std::exchange(list == npc_place_hired ? npcs : bk_npcs, {});
}

void bus_fol_list_add(int32_t list, int32_t fol)
{
    if (const auto& h = bus_fol_hooks().list_add) {
        h(list, fol);
        return;
    }
    (list == npc_place_hired ? npcs : bk_npcs).push_back(fol);
}

// Changes the lists only; the follower's own place is not written here, unlike in
// collect_assigned_followers.
void assign_follower(int32_t fol, int32_t place)
{
    if (place == -1 || place == -2) {
        bus_fol_list_add(place, fol);
        return;
    }
    if (bus_t* b = bus_find(place))
        b->spcs.push_back(fol);
}

// Leaves each follower with a place that assign_follower accepts, so the ids can be dealt out
// again from it. With 3 hired, 8 in reserve and 5 at business 2, the result is 3, 8, 5 with places
// -1, -2 and 2.
std::vector<int32_t> collect_assigned_followers()
{
    std::vector<int32_t> out;
    const auto place = [&](int32_t fol, int32_t where) {
        out.push_back(fol);
        bus_fol_place_set(fol, where);
    };
    for (int32_t list : {-1, -2})
        for (int32_t fol : bus_fol_list_take(list))
            place(fol, list);
    for (auto& b : buss) {
        for (int32_t fol : b->spcs)
            place(fol, b->id);
        // Cleared only after the loop above has read it. The two party lists need no such step, as
        // taking them already empties them.
        b->spcs.clear();
    }
    return out;
}

const text2_t& lmha_text(int32_t i)
{
    // The position of a key is the index callers pass, so the order must not change.
    static const char* const keys[] = {"lmha_0", "lmha_low", "lmha_medium", "lmha_high"};
    static std::vector<text2_t> tbl;
    static uint32_t gen = 0;
    return bus_ld::keyed_text(tbl, gen, keys, u"lmhas", i);
}

const text2_t& obj_sz_text(int32_t i)
{
    static const char* const keys[] = {"obj_sz_0", "obj_sz_rsv1", "obj_sz_rsv2", "obj_sz_t", "obj_sz_s",
                                       "obj_sz_m", "obj_sz_l",    "obj_sz_h",    "obj_sz_g", "obj_sz_rsv9"};
    static std::vector<text2_t> tbl;
    static uint32_t gen = 0;
    return bus_ld::keyed_text(tbl, gen, keys, u"obj_szs", i);
}

// The index points into the keys of obj_sz_text: size 1 or less gives 4, size 2 gives 5 and
// anything larger gives 6.
Str bus_size_text(int32_t size) { return obj_sz_text(size <= 1 ? 4 : size == 2 ? 5 : 6).n; }

Str bus_label(const bus_t& b, int32_t size)
{
    // The business's own name is typed by the player, so it is escaped before it goes into markup.
    // The type's name comes from the data and goes in unchanged.
    return str_fmt(u"<ico%d=ico/bus_%d> %s", size, b.t, b.n.empty() ? bus_type(b).n : mk_escape(b.n.view()));
}

Str bus_text_kept(const Str& text, int32_t max)
{
    Str out;
    // Dropped braces do not use up the limit: "a}bc" cut to 2 gives "ab". The limit counts UTF-16
    // units, and one of 0 or less gives an empty text.
    for (char16_t c : text.view())
        if (c != u'}' && out.len() < max)
            out += c;
    return out;
}

Str gold_c_text(int64_t amount, uint32_t colour) { return gold_coloured(static_cast<double>(amount), colour); }

Str gold_sign_text(int64_t amount) { return fmt_gold_signed(static_cast<double>(amount)); }

// The %g format drops trailing zeros, so 1500 shows as 1.5K and 2000 as 2K.
Str gold_k_text(int64_t amount) { return str_fmt(u"%gK<ico=ico/gold>", static_cast<double>(amount) / 1000.0); }

Str mk_h2(const Str& text) { return str_fmt(u"<h2>%s</h2>", text); }
