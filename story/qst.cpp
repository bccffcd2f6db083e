// The rule of the scripted quests: granting and finishing, the checks of a stage, its start and
// end, the actions and their waits, the step of a quest's states on the tick, and the world's
// markers. Reading the table is qst_table.cpp; what they show and the game commands, qst_cmds.cpp.
#include "story/qst.h"

#include <algorithm>
#include <string>

#include "base/game_cmd.h"
#include "base/lua_sc.h"
#include "base/str_fmt.h"
#include "battle/loop/btl_loop.h"
#include "items/itm_spec.h"
#include "rules/fixed_ids.h"
#include "story/qst_inner.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty_skl.h"
#include "units/party/u_pty.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "units/ui/u_itms_dlg.h"
#include "world/pty_travel.h"
#include "world/sites.h"
#include "world/wsite.h"

int32_t qst_trk_dirty = 0;

namespace qst_impl {

// The site that a stage's "on_start" text turns into the bank's dungeon.
constexpr int32_t bank_dgn_site = fid::site_bank_dgn;
// Monsters and size of that dungeon.
constexpr int32_t bank_dgn_lyrs = 3, bank_dgn_w = 48, bank_dgn_h = 32;
constexpr int32_t bank_dgn_mob1 = 96, bank_dgn_mob2 = 97;
// The later sites of a "dst_sites" list that can be marked: bits 1..31 of the mask.
constexpr size_t qst_dst_mark_max = 31;

// The party's journey is over at the site (the world hook, else the travel state).
bool qst_arrived(int32_t site) { return qst_world_arrived(site); }

// The bank's dungeon on site 138, made or removed by a stage's texts.
void qst_bank_dgn(bool make)
{
    wsite_t* s = site_exact(bank_dgn_site);
    if (!s)
        return;
    if (make) {
        const int32_t lv = plyr_pty().avg_ecl();
        s->level = lv;
        qst_site_lvs.push_back(bank_dgn_site);
        qst_site_lvs.push_back(lv);
        s->dgn_cfg = site_dgn_cfg_t(bank_dgn_lyrs, bank_dgn_w, bank_dgn_h, {bank_dgn_mob1, bank_dgn_mob2}, 1,
                                    StrA("banker_boss"));
        if (s->last_visit == 0)
            s->last_visit = 1;
    } else {
        s->dgn_cfg = site_dgn_cfg_t();
    }
    s->dgn_loaded = 1;
    s->dgn_mon = site_dgn_cfg_t();
    s->flags |= sf_maps_new;
}

void qst_stage_start(qst_t& q)
{
    const qst_stage_t& s = qst_cur_stage(q);
    qst_call_ref(q.id, s.on_start2, "on_start2");
    if (!s.on_start.empty())
        qst_bank_dgn(true);
}

void qst_stage_end(qst_t& q)
{
    const qst_stage_t& s = qst_cur_stage(q);
    const bool send = std::any_of(s.chks.begin(), s.chks.end(), [](const qst_chk_t& c) { return c.kind == qck_send_to; });
    if (send)
        for (const qst_chk_t& c : s.chks)
            if (c.kind == qck_itm)
                pty_take_kind(c.itm, std::max<int32_t>(c.itm.cnt, 1), 0);
    qst_call_ref(q.id, s.on_done2, "on_done2");
    if (!s.on_done.empty())
        qst_bank_dgn(false);
}

// The action by value: the bubble runs frames, and a game loaded meanwhile takes the record away.
void qst_run_act(qst_t& q, const qst_act_t a)
{
    qst_state_all_t& st = qst_st();
    switch (a.kind) {
    case qak_bubble:
        st.bubble_shown = qst_impl::qst_show_bubble(a.text);
        qst_trace(str_fmt(u"bubble %s", a.text));
        break;
    case qak_msg:
        game_cmd_post(gcmd_show_text, 1).s2 = a.text;
        st.msg_pending = true;
        break;
    case qak_talk:
        game_cmd_post(gcmd_start_tlk, a.key);
        st.tlk_pending = true;
        break;
    case qak_btl:
        game_cmd_post(gcmd_run_enc, a.key);
        st.last_btl = 0;
        break;
    case qak_itms:
        game_cmd_post(gcmd_give_itms, a.key, gcmd_flags_show);
        st.itms_pending = true;
        break;
    default: break;
    }
    (void)q;
}

bool qst_act_waits(const qst_act_t& a)
{
    const qst_state_all_t& st = qst_st();
    switch (a.kind) {
    case qak_bubble: return st.bubble_shown && qst_impl::qst_bubble_up();
    case qak_msg: return st.msg_pending;
    case qak_talk: return st.tlk_pending;
    case qak_btl: return st.last_btl != btl_res::won;
    case qak_itms: return st.itms_pending;
    default: return false;
    }
}

// The rewards of a finished quest: experience shared by the party, gold, items. The battle
// rewards' rwd_apply would give every member the whole amount; the scripted quest's own finishing
// rule divides it, and that one is kept: the quests' amounts are written as the party's.
void qst_give_rewards(const qst_t& q)
{
    if (q.xp > 0)
        share_xp(q.xp, 0);
    if (q.gold != 0)
        pty_gold_add(q.gold);
    if (!q.itms.empty())
        give_itm_list(q.itms.c_str(), gcmd_flags_show, Str(), Str());
}

// A quest checking its stage: each "dst_sites" check marks the first of its later sites that the
// party has arrived at and that is not marked yet, and shows the stage's false-destination text.
void qst_mark_false_dsts(qst_t& q)
{
    qst_state_all_t& st = qst_st();
    if (q.state != qs_check || q.stages.empty() || size_t(q.stage) >= q.stages.size())
        return;
    qst_stage_t& s = q.stages[size_t(q.stage)];
    for (qst_chk_t& c : s.chks) {
        if (c.kind != qck_dst_sites)
            continue;
        const size_t last = std::min(c.list.size(), qst_dst_mark_max + 1);
        for (size_t i = 1; i < last; ++i) {
            const uint32_t bit = 1u << i;
            if ((uint32_t(c.count) & bit) || !qst_arrived(c.list[i]))
                continue;
            c.count = int32_t(uint32_t(c.count) | bit);
            game_cmd_post(gcmd_show_text, 0).s2 = s.false_dst_msg;
            ++st.changes;
            break;
        }
    }
}

// State 0: counts the current stage's fulfilled checks. While some fail, a new count is stored,
// shown in the log and counted as a change; false. All holding: state 1 on the first action, a
// change counted; true.
bool qst_check_stage(qst_t& q)
{
    const qst_stage_t& s = qst_cur_stage(q);
    const int32_t n = qst_stage_fulfilled(s);
    if (n < int32_t(s.chks.size())) {
        if (n != q.done_cnt) {
            q.done_cnt = n;
            qst_log_msg(q.id, 1);
            qst_changed();
        }
        return false;
    }
    q.state = qs_run;
    q.act = 0;
    qst_changed();
    return true;
}

// State 1: runs the current action and waits for it (state 2); with none left, state 3.
void qst_run_cur_act(qst_t& q)
{
    const qst_stage_t& s = qst_cur_stage(q);
    if (q.act >= 0 && size_t(q.act) < s.acts.size()) {
        q.state = qs_wait;
        qst_run_act(q, s.acts[size_t(q.act)]);
    } else {
        q.state = qs_next;
    }
}

// State 2: once the current action's wait is over, state 3.
void qst_wait_act(qst_t& q)
{
    const qst_stage_t& s = qst_cur_stage(q);
    // An action index past the list (a damaged file) has nothing to wait for.
    if (q.act < 0 || size_t(q.act) >= s.acts.size() || !qst_act_waits(s.acts[size_t(q.act)]))
        q.state = qs_next;
}

// The stage ends and the next begins with its checks (announced when the quest says so); after
// the last one the quest is done on its last stage and its finish is posted.
void qst_next_stage(qst_t& q)
{
    qst_stage_end(q);
    ++q.stage;
    q.act = 0;
    q.done_cnt = 0;
    q.state = qs_check;
    qst_changed();
    if (size_t(q.stage) < q.stages.size()) {
        qst_stage_start(q);
        if (q.flags & qf_announce)
            game_cmd_post(gcmd_qst_stage, q.id);
        qst_log_msg(q.id, 1);
    } else {
        q.state = qs_done;
        q.stage = int32_t(q.stages.size()) - 1;
        game_cmd_post(gcmd_qst_done, q.id);
    }
}

// State 3: the next action (state 1), or with none left the next stage.
void qst_next_act(qst_t& q)
{
    ++q.act;
    if (size_t(q.act) < qst_cur_stage(q).acts.size()) {
        q.state = qs_run;
        return;
    }
    qst_next_stage(q);
}

}  // namespace qst_impl

qst_state_all_t& qst_st()
{
    static qst_state_all_t st;
    return st;
}

qst_world_hooks_t& qst_world_hooks()
{
    static qst_world_hooks_t h;
    return h;
}

bool qst_world_arrived(int32_t site)
{
    const auto& f = qst_world_hooks().arrived;
    return f ? f(site) : wld_travel_done_at(site);
}

bool qst_world_stopped_at(pt_t cell)
{
    const auto& f = qst_world_hooks().stopped_at;
    return f ? f(cell) : wld_travel_at(cell);
}

void qst_reset_all()
{
    qst_state_all_t& st = qst_st();
    sc_t& sc = script_context();
    for (auto& [id, q] : st.map)
        for (qst_stage_t& s : q.stages)
            for (int32_t ref : {s.on_start2, s.on_done2})
                if (ref >= 0 && sc.L)
                    luaL_unref(sc.L, LUA_REGISTRYINDEX, ref);
    st.map.clear();
    st.my.clear();
    ++st.gen;
    st.changes = 0;
    st.file_slot = Str();
    st.msg_pending = st.tlk_pending = st.itms_pending = st.bubble_shown = false;
    st.last_btl = 0;
}

qst_t& qst_get(int32_t id)
{
    std::map<int32_t, qst_t>& m = qst_st().map;
    auto it = m.find(id);
    if (it != m.end())
        return it->second;
    qst_t& q = m[id];
    qst_impl::qst_build(id, q);
    return q;
}

int32_t qst_id_by_key(std::string_view key)
{
    const auto& keys = qst_st().keys;
    auto it = keys.find(std::string(key));
    return it == keys.end() ? 0 : it->second;
}

const qst_stage_t& qst_cur_stage(const qst_t& q)
{
    static const qst_stage_t none;
    if (q.stages.empty())
        return none;
    return q.stages[size_t(std::clamp<int32_t>(q.stage, 0, int32_t(q.stages.size()) - 1))];
}

bool qst_has(int32_t id) { return qst_st().map.count(id) != 0; }

int32_t qst_count() { return int32_t(qst_st().my.size()); }

void qst_changed()
{
    ++qst_st().changes;
    qst_trk_dirty = 1;
    game_cmd_post(gcmd_journal_changed);
    if (qst_trace_on())
        qst_trace(str_fmt(u"journal %s", qst_log_text()));
}

bool qst_grant(int32_t id, int32_t grant_flags)
{
    qst_state_all_t& st = qst_st();
    if (std::find(st.my.begin(), st.my.end(), id) != st.my.end())
        return false;
    const bool hidden = qst_get(id).flags & qf_hidden;
    const uint32_t gen = st.gen;
    if (!hidden && (grant_flags & 0x1))
        qst_show(id, 0);
    // The window runs frames: a game loaded meanwhile has quests of its own.
    if (st.gen != gen)
        return false;
    qst_t& q = qst_get(id);
    st.my.push_back(id);
    if (q.cbs & 1)
        qst_impl::qst_call_field(id, "on_start");
    qst_impl::qst_stage_start(q);
    if (!hidden && (grant_flags & 0x4))
        qst_log_msg(id, 0);
    qst_changed();
    return true;
}

void qst_finish(int32_t id)
{
    qst_state_all_t& st = qst_st();
    auto it = std::find(st.my.begin(), st.my.end(), id);
    if (it == st.my.end())
        return;
    qst_trace(str_fmt(u"finish before %s", qst_impl::qst_trace_party()));
    const uint32_t gen = st.gen;
    qst_show(id, 2);
    if (st.gen != gen)
        return;
    qst_log_msg(id, 2);
    // A copy: the items dialog runs frames, and the record may go with a game loaded meanwhile.
    const qst_t q = qst_get(id);
    qst_impl::qst_give_rewards(q);
    if (st.gen != gen)
        return;
    if (q.next)
        game_cmd_post(gcmd_grant_qst, q.next, gcmd_flags_show);
    if (q.cbs & 2)
        qst_impl::qst_call_field(id, "on_done");
    it = std::find(st.my.begin(), st.my.end(), id);
    if (it != st.my.end())
        st.my.erase(it);
    qst_trace(str_fmt(u"finish after %s", qst_impl::qst_trace_party()));
    qst_changed();
}

bool qst_chk_holds(const qst_chk_t& c)
{
    const plyr_pty_t& p = plyr_pty();
    switch (c.kind) {
    case qck_gold: return p.gold >= c.value;
    case qck_rep: return p.rep >= c.value;
    case qck_sups: return p.sup >= c.value;
    case qck_itm: return bag_has_covering(c.itm);
    case qck_skl: return pty_best_skl(c.value) >= 2;
    case qck_pcs: return int32_t(p.members.size()) >= c.value;
    case qck_wins: return c.count >= c.value;
    case qck_win_enc: return c.count != 0;
    case qck_clr_site: {
        const wsite_t* s = site_exact(c.value);
        return !s || !(s->flags & sf_occupied);
    }
    case qck_send_to:
    case qck_dst_site: return qst_impl::qst_arrived(c.value);
    case qck_dst_sites: return !c.list.empty() && qst_impl::qst_arrived(c.list[0]);
    case qck_dst_pt: return qst_world_stopped_at(c.pt);
    default: return false;
    }
}

int32_t qst_stage_fulfilled(const qst_stage_t& s, std::vector<bool>* each)
{
    std::vector<bool> ok(s.chks.size());
    bool others = true;
    for (size_t i = 0; i < s.chks.size(); ++i) {
        ok[i] = qst_chk_holds(s.chks[i]);
        if (s.chks[i].kind != qck_send_to && !ok[i])
            others = false;
    }
    int32_t n = 0;
    for (size_t i = 0; i < s.chks.size(); ++i) {
        if (s.chks[i].kind == qck_send_to)
            ok[i] = ok[i] && others;
        n += ok[i] ? 1 : 0;
    }
    if (each)
        *each = ok;
    return n;
}

void qst_step(qst_t& q)
{
    using namespace qst_impl;
    if (q.stages.empty())
        return;
    switch (q.state) {
    case qs_check:
        // Checks that all hold run the first action in the same step.
        if (qst_check_stage(q))
            qst_run_cur_act(q);
        return;
    case qs_run: qst_run_cur_act(q); return;
    case qs_wait: qst_wait_act(q); return;
    case qs_next: qst_next_act(q); return;
    default: return;
    }
}

void qst_tick()
{
    qst_state_all_t& st = qst_st();
    const std::vector<int32_t> my = st.my;
    for (int32_t id : my)
        qst_impl::qst_mark_false_dsts(qst_get(id));
    const uint32_t gen = st.gen;
    for (int32_t id : my) {
        if (st.gen != gen)
            return;
        if (std::find(st.my.begin(), st.my.end(), id) == st.my.end())
            continue;
        qst_t& q = qst_get(id);
        const int32_t state = q.state, stage = q.stage;
        qst_step(q);
        if (st.gen == gen)
            qst_impl::qst_trace_state(q, state, stage);
    }
}

void qst_impl::qst_count_won_battle(const StrA& enc)
{
    bool counted = false;
    for (int32_t id : qst_st().my) {
        qst_t& q = qst_get(id);
        if (q.state == qs_done || size_t(q.stage) >= q.stages.size())
            continue;
        for (qst_chk_t& c : q.stages[size_t(q.stage)].chks) {
            if (c.kind == qck_wins || (c.kind == qck_win_enc && c.enc == enc)) {
                ++c.count;
                counted = true;
            }
        }
    }
    if (counted)
        qst_changed();
}

bool qst_is_clear_target(int32_t site)
{
    for (int32_t id : qst_st().my) {
        const qst_t& q = qst_get(id);
        for (const qst_chk_t& c : qst_cur_stage(q).chks)
            if (c.kind == qck_clr_site && c.value == site)
                return true;
    }
    return false;
}

bool qst_is_dst_target(int32_t site)
{
    for (int32_t id : qst_st().my) {
        const qst_t& q = qst_get(id);
        const qst_stage_t& s = qst_cur_stage(q);
        if (!(s.flags & 1))
            continue;
        for (const qst_chk_t& c : s.chks)
            if ((c.kind == qck_dst_site && c.value == site) || (c.kind == qck_dst_sites && !c.list.empty() && c.list[0] == site))
                return true;
    }
    return false;
}
