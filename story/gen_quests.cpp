// Generated quests: the records built from "_qsts_db", the offers per site and the monthly step.
#include "story/gen_quests.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "base/utf.h"
#include "items/itm_spec.h"
#include "rules/lv_cost.h"
#include "story/guild.h"
#include "story/qst.h"
#include "units/party/u_pty.h"
#include "units/progress/u_xp.h"
#include "units/save/u_adv_cfg.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wld_pty.h"

// Turns Lua quest templates into live quest records and works out which site offers which quest.
// gen_quest_load_db first reads the monthly template ids and the extra monthly allowance. After
// that, gen_quest_regen_all, gen_quest_changed and gen_quest_monthly all run the same sequence:
// generate records, rebuild the offers, rebuild the target markers. That order matters, because
// the offers are derived from the records and from the pending follow-up that generation leaves in
// the shared state. Generation adds missing records and leaves existing ones alone, so a record
// must be erased from the map before its template is read again.
int32_t gen_quest_upd_n = 3;

namespace gen_quest_gen_impl {

// The template ids of "_qsts_db" in ascending order; keys that are not numbers are reported once
// per walk and skipped.
std::vector<int32_t> gen_quest_tpl_ids(sc_t& sc)
{
    std::vector<int32_t> ids;
    if (!lua_istable(sc.L, -1))
        return ids;
    sc.for_each_key([&](int key) {
        // The exact comparison also rejects fractional keys, and the type test comes first so that
        // a numeric string such as "12" does not pass as a number.
        if (key < 0 || lua_type(sc.L, -2) != LUA_TNUMBER || lua_tonumber(sc.L, -2) != double(key))
            debug_print(u"_qsts_db: an entry whose key is not a positive number is skipped\n");
        else if (!lua_istable(sc.L, -1))
            debug_print(str_fmt(u"_qsts_db[%d]: not a table; skipped\n", key));
        else
            ids.push_back(key);
        return true;
    });
    // Lua walks a table in no defined order. Sorting gives the seeded shuffles the same input
    // every time, without which one month could yield different picks.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Int field of the template on top: def when missing, -1 when present but not a number.
int32_t gen_quest_int(sc_t& sc, const char* name, int32_t def)
{
    int v = def;
    sc.get_int_field(name, v);
    return v;
}

bool gen_quest_has(sc_t& sc, const char* name)
{
    lua_getfield(sc.L, -1, name);
    const bool has = !lua_isnil(sc.L, -1);
    lua_pop(sc.L, 1);
    return has;
}

Str gen_quest_str(sc_t& sc, const char* name)
{
    Str s;
    sc.text_field(name, s);
    return s;
}

// Kind of the template on top: "t", 2 when missing or not a number.
int32_t gen_quest_kind(sc_t& sc, int32_t id)
{
    lua_getfield(sc.L, -1, "t");
    int32_t k = aqk_plain;
    if (lua_type(sc.L, -1) == LUA_TNUMBER)
        k = int32_t(lua_tointeger(sc.L, -1));
    else if (!lua_isnil(sc.L, -1))
        debug_print(str_fmt(u"_qsts_db[%d]: \"t\" is not a number; an ordinary quest\n", id));
    lua_pop(sc.L, 1);
    return k;
}

bool gen_quest_in(const std::vector<int32_t>& v, int32_t id) { return std::find(v.begin(), v.end(), id) != v.end(); }

// Available: its "pre" and "req" quests are done and the guild level reaches "alv".
bool gen_quest_available(sc_t& sc)
{
    // Each condition counts only when its field is present, so a template with none of the three
    // is available from the start.
    const gen_quest_state_t& st = gen_quest_st();
    if (gen_quest_has(sc, "pre") && !gen_quest_in(st.done, gen_quest_int(sc, "pre", 0)))
        return false;
    if (gen_quest_has(sc, "req") && !gen_quest_in(st.done, gen_quest_int(sc, "req", 0)))
        return false;
    if (gen_quest_has(sc, "alv") && guild_st().alv < gen_quest_int(sc, "alv", 0))
        return false;
    return true;
}

// A percentage of a base amount in 64 bits, held to the int32 range.
int32_t gen_quest_pct(int32_t base, int32_t pct)
{
    if (pct == 100)
        return base;
    // The product is formed in 64 bits before the division, which drops the fraction: 150 percent
    // of 250 is 375, and 50 percent of 5 is 2.
    return int32_t(std::clamp<int64_t>(int64_t{pct} * base / 100, INT32_MIN, INT32_MAX));
}

// Builds the record of the template on top.
gen_quest_t gen_quest_build(sc_t& sc, int32_t id, int32_t kind)
{
    // Expects the template table on top of the Lua stack and leaves it there. Sites and rewards
    // are fixed from the party's position and level at this moment; they stay as they are while
    // the record remains in the map.
    gen_quest_t q;
    q.id = id;
    q.kind = kind;
    q.n = gen_quest_str(sc, "n");
    q.d = gen_quest_str(sc, "d");
    q.e = gen_quest_str(sc, "e");
    q.flags = gen_quest_int(sc, "f", 0);
    q.map = gen_quest_int(sc, "mf", 0);
    auto mask_of = [&](const char* key) {
        const int32_t m = gen_quest_int(sc, key, 0);
        if (m == 0 || m == -1)
            debug_print(str_fmt(u"_qsts_db[%d]: site mask \"%S\" is %d; the nearest site stands in\n", id, key, m));
        return m;
    };
    // "be" names one site for both beginning and end and makes "bb" and "ee" ignored. A field that
    // is absent leaves its site at 0, meaning none.
    if (gen_quest_has(sc, "be")) {
        q.bsite = q.esite = gen_quest_find_site(mask_of("be"));
    } else {
        if (gen_quest_has(sc, "bb"))
            q.bsite = gen_quest_find_site(mask_of("bb"));
        if (gen_quest_has(sc, "ee"))
            q.esite = gen_quest_find_site(mask_of("ee"));
    }
    gen_quest_read_objs(q);
    // A quest with an end site but no objectives still needs something to fulfil: with end site 12
    // it becomes "be at site 12".
    if (q.objs.empty() && q.esite != 0) {
        gen_quest_obj_t o;
        o.type = aot_site;
        o.amt = q.esite;
        q.objs.push_back(o);
    }
    const int32_t lv = plyr_pty().lv();
    auto add = [&](int32_t tpl, int32_t amount) {
        if (amount > 0)
            q.rwds.emplace_back(tpl, amount);
    };
    // "xp" and "g" are percentages of amounts that depend on the party's level, while "axp" is a
    // plain amount. Results of zero or less add no reward.
    if (gen_quest_has(sc, "xp"))
        add(gen_quest_rwd_xp, gen_quest_pct(std::max(xp_base(lv), 1), gen_quest_int(sc, "xp", 0)));
    if (gen_quest_has(sc, "axp"))
        add(gen_quest_rwd_axp, gen_quest_int(sc, "axp", 0));
    if (gen_quest_has(sc, "g"))
        add(gen_quest_rwd_gold, gen_quest_pct(level_cost2(lv), gen_quest_int(sc, "g", 0)));
    StrA spec;
    sc.text_field("itms", spec);
    if (!spec.empty()) {
        std::vector<itm2_t> items;
        parse_item_list(spec.c_str(), items);
        for (const itm2_t& it : items)
            if (it.id != 0)
                q.rwds.push_back(it);
    }
    return q;
}

// Keeps the generator as found around a seeded pass.
struct gen_quest_rnd_keep_t {
    // The state is captured on construction, so this object must be declared before the seeding.
    // Its destructor then restores the state on every return path, and the rest of the game's
    // random sequence is not reset by quest generation.
    uint32_t kept = crt_state();
    ~gen_quest_rnd_keep_t() { crt_srand(kept); }
};

}  // namespace gen_quest_gen_impl

gen_quest_state_t& gen_quest_st()
{
    static gen_quest_state_t st;
    return st;
}

std::vector<int32_t>& gen_quest_monthly_ids()
{
    static std::vector<int32_t> ids;
    return ids;
}

gen_quest_hooks_t& gen_quest_hooks()
{
    static gen_quest_hooks_t h;
    return h;
}

gen_quest_t& gen_quest_get(int32_t id)
{
    static gen_quest_t empty;
    gen_quest_state_t& st = gen_quest_st();
    auto it = st.map.find(id);
    if (it != st.map.end())
        return it->second;
    // Handed out by reference: whatever a caller wrote into it last time is gone.
    empty = gen_quest_t();
    return empty;
}

bool gen_quest_active(int32_t id) { return gen_quest_gen_impl::gen_quest_in(gen_quest_st().my, id); }

int32_t gen_quest_count() { return int32_t(gen_quest_st().my.size()); }

int32_t gen_quest_month_limit()
{
    // Adding in 64 bits avoids overflow, and the lower bound of 0 keeps the later conversion to
    // size_t from turning a negative limit into a huge one.
    return int32_t(std::clamp<int64_t>(int64_t{fea26_uses()} + gen_quest_upd_n, 0, INT32_MAX));
}

int32_t gen_quest_month_seed()
{
    // Every day of a month gives the same value. With a month length of 30, for instance, day 47
    // becomes 47 - 17 = 30. The unsigned addition lets large seeds wrap without signed overflow.
    const int32_t day = game_day - game_day % month_len;
    return int32_t(uint32_t(day) + uint32_t(adv_cfg.wld_seed));
}

int32_t gen_quest_find_site(int32_t mask)
{
    const pt_t at = plyr_wld_pty().pt;
    const uint32_t m = uint32_t(mask);
    // The search widens in three steps: explored sites matching the mask, then any site matching
    // it, then any site at all. The result is 0 only when even the last step finds nothing.
    wsite_t* s = site_find_nearest(at, sites_all(), sff_explored, m);
    if (!s)
        s = site_find_nearest(at, sites_all(), 0, m);
    if (!s)
        s = site_find_nearest(at, sites_all(), 0, 0);
    return s ? s->id : 0;
}

void gen_quest_load_db()
{
    sc_t& sc = script_context();
    std::vector<int32_t>& monthly = gen_quest_monthly_ids();
    monthly.clear();
    // The default is put back first, so a repeated load does not keep the value of an earlier one
    // when the global is absent.
    gen_quest_upd_n = 3;
    if (!sc.L)
        return;
    const int top = lua_gettop(sc.L);
    sc.push_global("_aqsts_upd_n");
    if (lua_type(sc.L, -1) == LUA_TNUMBER)
        gen_quest_upd_n = std::max(int32_t(lua_tointeger(sc.L, -1)), 0);
    else if (!lua_isnil(sc.L, -1))
        debug_print(u"_aqsts_upd_n: not a number; 3 stands\n");
    lua_settop(sc.L, top);
    sc.push_global("_qsts_db");
    for (int32_t id : gen_quest_gen_impl::gen_quest_tpl_ids(sc)) {
        lua_rawgeti(sc.L, -1, id);
        if (lua_istable(sc.L, -1) && gen_quest_gen_impl::gen_quest_kind(sc, id) == aqk_monthly)
            monthly.push_back(id);
        lua_pop(sc.L, 1);
    }
    lua_settop(sc.L, top);
}

void gen_quest_reset_all()
{
    // Assigning over the one object keeps references to it valid. The monthly ids and the
    // allowance live outside it and survive, as they come from the script and not from the
    // adventure.
    gen_quest_st() = gen_quest_state_t();
}

void gen_quest_generate()
{
    using namespace gen_quest_gen_impl;
    gen_quest_state_t& st = gen_quest_st();
    sc_t& sc = script_context();
    gen_quest_rnd_keep_t keep;
    crt_srand(uint32_t(gen_quest_month_seed()));
    // The follow-up is worked out afresh on each pass; the offer rebuild may fill it afterwards if
    // it is still 0.
    st.follow = 0;
    if (!sc.L)
        return;
    const int top = lua_gettop(sc.L);
    sc.push_global("_qsts_db");
    const std::vector<int32_t> ids = gen_quest_tpl_ids(sc);
    std::vector<int32_t> monthly;
    for (int32_t id : ids) {
        lua_rawgeti(sc.L, -1, id);
        // Finished monthly quests are not filtered out here. They keep their place in the pool, so
        // handing one in does not reshuffle the month's choice; the build test below leaves them
        // out instead.
        if (lua_istable(sc.L, -1) && gen_quest_kind(sc, id) == aqk_monthly && gen_quest_available(sc))
            monthly.push_back(id);
        lua_pop(sc.L, 1);
    }
    const size_t limit = size_t(gen_quest_month_limit());
    // With one use of the guild feature and an allowance of 3, the limit is 4, so five available
    // quests are shuffled and the first four kept. A pool within the limit is taken whole.
    if (monthly.size() > limit) {
        vec_shuffle(monthly);
        monthly.resize(limit);
    }
    std::vector<std::vector<int32_t>> copies;
    for (int32_t id : ids) {
        // A record already present may carry state and progress, which rebuilding would lose.
        if (st.map.count(id))
            continue;
        lua_rawgeti(sc.L, -1, id);
        if (!lua_istable(sc.L, -1)) {
            lua_pop(sc.L, 1);
            continue;
        }
        const int32_t kind = gen_quest_kind(sc, id);
        // An active quest is built whatever its conditions now say; the other tests apply to
        // quests not yet taken.
        bool build = gen_quest_in(st.my, id);
        if (!build)
            build = !gen_quest_in(st.done, id) && !(kind == aqk_world && !st.wld_on) &&
                    !(kind == aqk_monthly && !gen_quest_in(monthly, id)) && gen_quest_available(sc);
        if (build) {
            gen_quest_t q = gen_quest_build(sc, id, kind);
            if (kind == aqk_world) {
                std::vector<int32_t> c;
                // World template 100 yields records 101 to 120 besides its own. Those ids must
                // stay free of other templates: ids are visited in ascending order, so a template
                // 105 would find its id taken and be skipped.
                for (int32_t i = 1; i <= gen_quest_wld_copies; ++i) {
                    gen_quest_t copy = q;
                    copy.id = id + i;
                    st.map[copy.id] = std::move(copy);
                    c.push_back(id + i);
                }
                vec_shuffle(c);
                copies.push_back(std::move(c));
            }
            // If several newly built templates name the last finished quest as their "pre", the
            // highest id wins, since later ones overwrite earlier ones.
            if (st.last_done != 0 && gen_quest_has(sc, "pre") && gen_quest_int(sc, "pre", 0) == st.last_done)
                st.follow = id;
            st.map[id] = std::move(q);
        }
        lua_pop(sc.L, 1);
    }
    lua_settop(sc.L, top);
    // Takes one copy from each template per round, so templates alternate in the hand-out order:
    // with 100 and 200 it might run 107, 203, 115, 211. Indexing by round relies on every list
    // holding exactly gen_quest_wld_copies ids. Copies already listed keep their position.
    for (size_t r = 0; r < size_t(gen_quest_wld_copies); ++r)
        for (const std::vector<int32_t>& c : copies)
            if (!gen_quest_in(st.wld_list, c[r]))
                st.wld_list.push_back(c[r]);
    // Consumed here, so a later pass without a new hand-in does not raise the same follow-up
    // again.
    st.last_done = 0;
    // An active id that no template builds would stand for the shared empty record.
    for (auto it = st.my.begin(); it != st.my.end();) {
        if (st.map.count(*it)) {
            ++it;
            continue;
        }
        debug_print(str_fmt(u"_qsts_db: active quest %d has no template; dropped\n", *it));
        it = st.my.erase(it);
        ++st.changes;
    }
}

void gen_quest_rebuild_offers()
{
    using namespace gen_quest_gen_impl;
    gen_quest_state_t& st = gen_quest_st();
    st.offers.clear();
    const std::vector<int32_t>& monthly = gen_quest_monthly_ids();
    // Active monthly quests use up slots first. With a limit of 4 and two active, two more can be
    // offered, lowest ids first because the map is ordered. The count may go below zero if the
    // limit has dropped, hence the test for <= 0.
    int64_t free_slots = gen_quest_month_limit();
    for (int32_t id : st.my)
        if (gen_quest_in(monthly, id))
            --free_slots;
    for (const auto& [id, q] : st.map) {
        if (q.kind == aqk_world)
            continue;
        // Tested before the active check, so a completed quest appears at its end site for
        // hand-in, while an active unfinished one gets no offer anywhere.
        if (q.state & aqs_complete) {
            if (q.esite != 0)
                st.offers[q.esite].push_back(id);
        } else if (gen_quest_in(st.my, id)) {
        } else if (q.bsite != 0) {
            if (q.kind == aqk_monthly) {
                if (free_slots <= 0)
                    continue;
                --free_slots;
            }
            st.offers[q.bsite].push_back(id);
        } else if (st.follow == 0) {
            st.follow = id;
        }
    }
}

namespace gen_quest_gen_impl {

// Trace: the month's quests of kind 4 and the offers of every site.
void gen_quest_trace_month(const char* what)
{
    if (!gen_quest_trace_on())
        return;
    const gen_quest_state_t& st = gen_quest_st();
    Str ids;
    for (const auto& [id, q] : st.map)
        if (q.kind == aqk_monthly)
            ids += str_fmt(ids.empty() ? u"%d" : u",%d", id);
    gen_quest_trace(str_fmt(u"%S day=%d monthly=%s limit=%d", what, game_day, ids, gen_quest_month_limit()));
    for (const auto& [site, list] : st.offers) {
        Str l;
        for (int32_t id : list)
            l += str_fmt(l.empty() ? u"%d" : u",%d", id);
        gen_quest_trace(str_fmt(u"offers site=%d %s", site, l));
    }
}

}  // namespace gen_quest_gen_impl

void gen_quest_regen_all()
{
    // Clears the records alone; the active and finished lists remain and steer what generation
    // builds next.
    gen_quest_st().map.clear();
    gen_quest_generate();
    gen_quest_rebuild_offers();
    gen_quest_rebuild_targets();
    gen_quest_gen_impl::gen_quest_trace_month("start");
}

void gen_quest_changed()
{
    gen_quest_state_t& st = gen_quest_st();
    ++st.changes;
    ++st.rev;
    ++qst_trk_dirty;
    gen_quest_generate();
    gen_quest_rebuild_offers();
    gen_quest_rebuild_targets();
}

void gen_quest_monthly()
{
    using namespace gen_quest_gen_impl;
    gen_quest_state_t& st = gen_quest_st();
    const std::vector<int32_t>& monthly = gen_quest_monthly_ids();
    // Monthly ids must leave the finished list, or generation would never build them again.
    std::erase_if(st.done, [&](int32_t id) { return gen_quest_in(monthly, id); });
    // Untaken records from the previous month would otherwise block a rebuild and add to the new
    // month's picks. Active ones stay, keeping their progress across the month change.
    for (int32_t id : monthly)
        if (!gen_quest_in(st.my, id))
            st.map.erase(id);
    gen_quest_changed();
    // Placement comes after regeneration, which fills the list of world quest copies.
    if (st.wld_on)
        gen_quest_place_wld_qsts();
    gen_quest_trace_month("month");
}

bool gen_quest_trace_on()
{
    // The environment is read once, on the first call; changing the variable later has no effect
    // on the running process.
    static const bool on = std::getenv("OMBRATH_AQST_TRACE") != nullptr;
    return on;
}

void gen_quest_trace(const Str& line)
{
    if (!gen_quest_trace_on())
        return;
    std::u16string l(line.view());
    // Quest text may span several lines; replacing the breaks keeps each trace entry on one line.
    std::replace(l.begin(), l.end(), u'\n', u'|');
    std::fprintf(stderr, "aqst: %s\n", stra_utf8(l.c_str()).c_str());
}
