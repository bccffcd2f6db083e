// Generated quests: objectives read from the templates, progress from the game commands, the
// complete marks, the map's target markers and the tick.
#include <algorithm>
#include <climits>

#include "app/ani.h"
#include "app/mk_fmt.h"
#include "app/scene.h"
#include "base/debug_out.h"
#include "base/game_cmd.h"
#include "base/str_fmt.h"
#include "base/utf.h"
#include "base/lua_sc.h"
#include "battle_ui/btl_runner.h"
#include "items/itm_spec.h"
#include "scenes/loc_scene.h"
#include "story/gen_quests.h"
#include "story/qst.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty_skl.h"
#include "units/party/u_pty.h"
#include "world/pty_travel.h"
#include "world/sites.h"
#include "world/wld_pty.h"

namespace gen_quest_obj_impl {

// A key's number: false when missing; a value present but not a number reads -1.
bool gen_quest_obj_int(sc_t& sc, const char* key, int32_t& out)
{
    return sc.opt_int_field(key, out);
}

// A list key: a number or a table of numbers; false when missing or of another type.
bool gen_quest_obj_list(sc_t& sc, const char* key, std::vector<int32_t>& out)
{
    lua_getfield(sc.L, -1, key);
    const int t = lua_type(sc.L, -1);
    std::vector<int> v;
    const bool ok = t == LUA_TNUMBER || t == LUA_TTABLE;
    if (ok)
        sc.to_int_vec(v, -1);
    lua_pop(sc.L, 1);
    out.assign(v.begin(), v.end());
    return ok;
}

void gen_quest_obj_str(sc_t& sc, const char* key, Str& out)
{
    sc.text_field(key, out);
}

// The near-white of the progress notices.
constexpr uint32_t gen_quest_note_col = 0xFFF8F8EE;
constexpr int32_t gen_quest_note_font = 17;

void gen_quest_note(const gen_quest_t& q)
{
    const Str s = gen_quest_summary(q);
    ani_notify_and_log(s, mk_ico_resize(s.c_str(), 16), gen_quest_note_col, gen_quest_note_font, 0);
    gen_quest_trace(str_fmt(u"progress %s", s));
}

bool gen_quest_hits(const std::vector<int32_t>& tgts, const std::vector<int32_t>& list)
{
    return std::any_of(tgts.begin(), tgts.end(),
                       [&](int32_t t) { return std::find(list.begin(), list.end(), t) != list.end(); });
}

int64_t gen_quest_d2(pt_t a, pt_t b)
{
    const int64_t dx = int64_t{a.x} - b.x, dy = int64_t{a.y} - b.y;
    return dx * dx + dy * dy;
}

}  // namespace gen_quest_obj_impl

// Appends to q.objs without clearing it, and expects the template's table on top of the Lua stack.
// Objectives are stored in the fixed order of the steps below, not the template's, and the summary
// and quest text list them in that order.
void gen_quest_read_objs(gen_quest_t& q)
{
    using namespace gen_quest_obj_impl;
    sc_t& sc = script_context();
    // One scratch record for the whole template: texts read for one objective carry over.
    gen_quest_obj_t o;
    // Stores a copy, so later changes to o leave stored objectives alone. Only type and progress
    // are set here; the fields a type uses must be filled before the call.
    auto push = [&](int32_t type) {
        o.type = type;
        o.prg = 0;
        q.objs.push_back(o);
    };
    static const std::pair<const char*, int32_t> counted[] = {
        {"do_mons", aot_mons},  {"do_wmons", aot_wmons}, {"do_ress", aot_ress},   {"do_dgns", aot_dgns},
        {"do_jobs", aot_jobs},  {"do_wqsts", aot_wqsts}, {"do_traps", aot_traps}, {"has_g", aot_gold},
        {"has_rep", aot_rep},   {"has_sup", aot_sup},
    };
    for (const auto& [key, type] : counted)
        if (gen_quest_obj_int(sc, key, o.amt))
            push(type);
    struct tgt_key_t {
        const char* amt;
        const char* tgts;
        int32_t type;
    };
    static const tgt_key_t tgt_keys[] = {
        {"do_kill", "do_kill_tgts", aot_kill}, {"do_grps", "do_grps_tgts", aot_grps}, {"do_trts", "do_trts_tgts", aot_trts}};
    for (const tgt_key_t& k : tgt_keys) {
        // Read into locals, so a template with just one of the two keys is skipped without
        // touching o.
        int32_t amt = 0;
        std::vector<int32_t> tgts;
        if (!gen_quest_obj_int(sc, k.amt, amt) || !gen_quest_obj_list(sc, k.tgts, tgts))
            continue;
        // Reported but still added: with no targets gen_quest_hits never matches, so its progress
        // stays at 0.
        if (tgts.empty())
            debug_print(str_fmt(u"_qsts_db[%d]: \"%S\" is empty; the objective has no target\n", q.id, k.tgts));
        o.amt = amt;
        o.tgts = std::move(tgts);
        if (k.type == aot_kill) {
            gen_quest_obj_str(sc, "do_kill_ns", o.ns);
            gen_quest_obj_str(sc, "do_kill_open", o.open);
        } else if (k.type == aot_grps) {
            gen_quest_obj_str(sc, "do_grps_gn", o.gn);
            gen_quest_obj_str(sc, "do_grps_open", o.open);
        } else {
            gen_quest_obj_str(sc, "do_trts_gn", o.gn);
            gen_quest_obj_str(sc, "do_trts_ns", o.ns);
            gen_quest_obj_str(sc, "do_trts_open", o.open);
            gen_quest_obj_str(sc, "do_trts_exit", o.exit);
        }
        push(k.type);
    }
    if (int32_t mask = 0; gen_quest_obj_int(sc, "dd", mask)) {
        // The mask is resolved to a site id once, here, and amt then holds that id, not a count.
        // An id of 0 can neither be met nor get a marker.
        o.amt = gen_quest_find_site(mask);
        push(aot_site);
    }
    lua_getfield(sc.L, -1, "dst_pt");
    if (int x = 0, y = 0; lua_type(sc.L, -1) == LUA_TTABLE && sc.to_int_pair(x, y, -1)) {
        o.pt = {x, y};
        push(aot_pt);
    }
    lua_pop(sc.L, 1);
    StrA spec;
    sc.text_field("has_itms", spec);
    if (!spec.empty()) {
        std::vector<itm2_t> items;
        parse_item_list(spec.c_str(), items);
        for (const itm2_t& it : items) {
            o.itm = it;
            push(aot_itm);
        }
    }
    std::vector<int32_t> skls;
    if (gen_quest_obj_list(sc, "has_skls", skls))
        for (int32_t s : skls) {
            // For skills amt holds the skill's id; the level needed is fixed in
            // gen_quest_obj_done.
            o.amt = s;
            push(aot_skl);
        }
}

// Counted types compare stored progress, the others look at the party's present state. The latter
// can turn false again, as when 500 gold is needed and the party drops to 499, so a result must
// not be kept as final.
bool gen_quest_obj_done(const gen_quest_obj_t& o)
{
    const plyr_pty_t& p = plyr_pty();
    switch (o.type) {
    case aot_mons: case aot_wmons: case aot_ress: case aot_dgns: case aot_jobs: case aot_wqsts:
    case aot_kill: case aot_grps: case aot_trts: case aot_traps: return o.prg >= o.amt;
    // Without the test for 0, an objective with no site would be met whenever cur_site_id()
    // returned 0.
    case aot_site: return o.amt != 0 && cur_site_id() == o.amt;
    case aot_pt: return wld_travel_at(o.pt);
    case aot_gold: return p.gold >= o.amt;
    case aot_rep: return p.rep >= o.amt;
    case aot_sup: return p.sup >= o.amt;
    case aot_itm: return bag_has_covering(o.itm);
    case aot_skl: return pty_best_skl(o.amt) > 4;
    default: return false;
    }
}

// Raises the progress of matching objectives in the incomplete quests of st.my; setting the
// complete mark is left to gen_quest_check_all.
void gen_quest_on_game_cmd(const game_cmd_t& cmd)
{
    using namespace gen_quest_obj_impl;
    if (cmd.code != gcmd_done_kind && cmd.code != gcmd_btl_end && cmd.code != gcmd_job_done &&
        cmd.code != gcmd_dgn_bottom)
        return;
    gen_quest_state_t& st = gen_quest_st();
    bool any = false;
    for (int32_t id : st.my) {
        gen_quest_t& q = gen_quest_get(id);
        if (q.state & aqs_complete)
            continue;
        bool counted = false;
        for (gen_quest_obj_t& o : q.objs) {
            bool c = false;
            switch (cmd.code) {
            case gcmd_btl_end:
                // Only an end with cmd.a of 2 counts. aot_mons takes it from any battle source, so
                // one battle with btl_src 2 moves both aot_mons and aot_wmons objectives.
                c = cmd.a == 2 && (o.type == aot_mons || (o.type == aot_wmons && btl_src == 2) ||
                                   (o.type == aot_ress && btl_src == 4));
                break;
            case gcmd_dgn_bottom: c = o.type == aot_dgns; break;
            case gcmd_job_done: c = o.type == aot_jobs; break;
            default:
                // gcmd_done_kind carries the objective type itself in cmd.a. Kill, groups and
                // treat objectives also need a target in cmd.list, and several matches in one
                // command still add one step.
                c = o.type == cmd.a;
                if (c && (o.type == aot_kill || o.type == aot_grps || o.type == aot_trts))
                    c = gen_quest_hits(o.tgts, cmd.list);
                break;
            }
            if (!c)
                continue;
            // An objective already met keeps counting while its quest is incomplete, so the guard
            // stops signed overflow.
            if (o.prg < INT32_MAX)
                ++o.prg;
            counted = true;
            ++st.changes;
            ++qst_trk_dirty;
            // The step that reaches the amount is not noted here. With an amount of 3, steps 1 and
            // 2 are noted here and the third by gen_quest_check_all, when the number of met
            // objectives changes.
            if (o.prg < o.amt)
                gen_quest_note(q);
        }
        any = any || counted;
    }
    if (any)
        gen_quest_rebuild_targets();
}

int32_t gen_quest_check_all(bool announce)
{
    gen_quest_state_t& st = gen_quest_st();
    int32_t changed = 0;
    for (int32_t id : st.my) {
        gen_quest_t& q = gen_quest_get(id);
        const int32_t n = int32_t(std::count_if(q.objs.begin(), q.objs.end(), gen_quest_obj_done));
        // A quest with no objectives gives 0 == 0 and completes at once.
        const bool all = n == int32_t(q.objs.size());
        if (all && !(q.state & aqs_complete)) {
            q.state |= aqs_complete;
            if (q.kind == aqk_world)
                st.auto_done = id;
            ++changed;
        } else if (!all && (q.state & aqs_complete)) {
            q.state &= ~aqs_complete;
            ++changed;
        }
        if (n != q.ok_n) {
            // Stored even when announce is false, so a silent call sets the baseline and the next
            // tick does not announce old progress.
            q.ok_n = n;
            if (announce) {
                ++qst_trk_dirty;
                gen_quest_obj_impl::gen_quest_note(q);
            }
        }
    }
    return changed;
}

// Each unmet objective of an incomplete quest gives at most one marker. The id is a party's for
// the two monster types and a site's for the others, which is why the type is stored beside it.
void gen_quest_rebuild_targets()
{
    using namespace gen_quest_obj_impl;
    gen_quest_state_t& st = gen_quest_st();
    st.tgts.clear();
    const pt_t at = plyr_wld_pty().pt;
    for (int32_t id : st.my) {
        const gen_quest_t& q = gen_quest_get(id);
        if (q.state & aqs_complete)
            continue;
        for (const gen_quest_obj_t& o : q.objs) {
            if (gen_quest_obj_done(o))
                continue;
            int32_t tgt = 0;
            switch (o.type) {
            case aot_mons: case aot_wmons: {
                int64_t best = INT64_MAX;
                // The strict comparison keeps the first of equally near parties; empty slots and
                // parties at wpa_home are passed over.
                for (const auto& p : wld_ptys())
                    if (p && p->tp == wpt_mons && p->act != wpa_home && gen_quest_d2(p->pt, at) < best) {
                        best = gen_quest_d2(p->pt, at);
                        tgt = p->id;
                    }
                break;
            }
            case aot_ress:
                if (wsite_t* s = site_find_nearest(at, sites_res(), 0, sf_occupied))
                    tgt = s->id;
                break;
            case aot_dgns:
                if (wsite_t* s = site_find_nearest(at, sites_dgn(), sff_not_month | sff_two_lyrs | sff_level_ok, 0))
                    tgt = s->id;
                break;
            case aot_site: tgt = o.amt; break;
            default: break;
            }
            if (tgt != 0)
                st.tgts.push_back({id, o.type, tgt});
        }
    }
}

void gen_quest_loc_leave()
{
    if (const auto& f = gen_quest_hooks().loc_leave)
        f();
    else if (scene_kind == 2)
        loc_leave();
}

void gen_quest_tick()
{
    gen_quest_state_t& st = gen_quest_st();
    // The check comes first because it may set auto_done, which is served later in the same tick.
    if (gen_quest_check_all(true) != 0) {
        ++st.changes;
        ++qst_trk_dirty;
        ++st.rev;
        gen_quest_rebuild_offers();
        gen_quest_rebuild_targets();
    }
    if (st.follow != 0) {
        const int32_t id = st.follow;
        // Cleared before the dialog opens, so a request made during that call is kept for the next
        // tick.
        st.follow = 0;
        gen_quest_open_dlg(id, aqm_offer);
    }
    if (st.auto_done != 0) {
        const int32_t id = st.auto_done;
        st.auto_done = 0;
        // Checked again since the quest may have ended, or lost its mark, after auto_done was set.
        if (gen_quest_active(id) && (gen_quest_get(id).state & aqs_complete)) {
            gen_quest_open_dlg(id, aqm_hand_in);
            gen_quest_loc_leave();
        }
    }
    const int32_t site = cur_site_id();
    // Acts on a change of site only. Going from site 5 to none and back fills the list again;
    // staying at 5 does not.
    if (site != st.last_site) {
        st.last_site = site;
        if (site > 0) {
            st.waiting.clear();
            auto it = st.offers.find(site);
            if (it != st.offers.end())
                for (int32_t id : it->second)
                    if (gen_quest_get(id).state & aqs_complete)
                        st.waiting.push_back(id);
        }
    }
    // One dialog per tick: three complete quests take three ticks. The id leaves the queue before
    // the check, so a quest no longer active is discarded, not retried.
    if (!st.waiting.empty()) {
        const int32_t id = st.waiting.front();
        st.waiting.erase(st.waiting.begin());
        if (gen_quest_active(id) && (gen_quest_get(id).state & aqs_complete))
            gen_quest_open_dlg(id, aqm_hand_in);
    }
}
