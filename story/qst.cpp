#include "story/qst.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/game_mode.h"
#include "base/debug_out.h"
#include "base/game_cmd.h"
#include "base/lua_sc.h"
#include "base/str_fmt.h"
#include "base/utf.h"
#include "battle/loop/btl_loop.h"
#include "battle_ui/btl_runner.h"
#include "gui/box.h"
#include "items/itm_spec.h"
#include "units/party/pty_gold.h"
#include "units/party/pty_inv.h"
#include "units/party/pty_skl.h"
#include "units/party/u_pty.h"
#include "units/progress/u_xp.h"
#include "units/save/game_vars.h"
#include "units/ui/itms_dlg.h"
#include "units/ui/pty_tip.h"
#include "world/pty_travel.h"
#include "world/sites.h"
#include "world/wsite.h"
#include "story/story_lua.h"
#include "story/tlk.h"
#include "scenes/adv_scene.h"
#include "units/record/unit.h"

#include <cstdio>
#include <cstdlib>

int32_t qst_trk_dirty = 0;

namespace qst_impl {

// The site that a stage's "on_start" text turns into the bank's dungeon.
constexpr int32_t bank_dgn_site = 138;
// Monsters and size of that dungeon.
constexpr int32_t bank_dgn_lyrs = 3, bank_dgn_w = 48, bank_dgn_h = 32;
constexpr int32_t bank_dgn_mob1 = 96, bank_dgn_mob2 = 97;

// Reads an int field; a missing or non-number field leaves the default.
int32_t qst_int_field(sc_t& sc, const char* name, int32_t def)
{
    int v = def;
    if (!sc.get_int_field(name, v))
        return def;
    return v;
}

// A string field's bytes; a missing field or one of another type gives none.
StrA qst_stra_field(sc_t& sc, const char* name)
{
    StrA s;
    lua_getfield(sc.L, -1, name);
    if (lua_type(sc.L, -1) == LUA_TSTRING)
        sc.to_stra(s, -1);
    lua_pop(sc.L, 1);
    return s;
}

Str qst_str_field(sc_t& sc, const char* name) { return str_from_utf8(qst_stra_field(sc, name).c_str()); }

// A list field: a number or a table of numbers; anything else gives none.
std::vector<int32_t> qst_list_field(sc_t& sc, const char* name)
{
    std::vector<int> v;
    lua_getfield(sc.L, -1, name);
    if (lua_type(sc.L, -1) == LUA_TNUMBER || lua_type(sc.L, -1) == LUA_TTABLE)
        sc.to_int_vec(v, -1);
    lua_pop(sc.L, 1);
    return std::vector<int32_t>(v.begin(), v.end());
}

// A function field kept as a registry reference; -1 when not a function.
int32_t qst_fn_ref(sc_t& sc, const char* name)
{
    lua_getfield(sc.L, -1, name);
    if (lua_type(sc.L, -1) != LUA_TFUNCTION) {
        lua_pop(sc.L, 1);
        return -1;
    }
    return luaL_ref(sc.L, LUA_REGISTRYINDEX);
}

bool qst_has_fn(sc_t& sc, const char* name)
{
    lua_getfield(sc.L, -1, name);
    const bool fn = lua_type(sc.L, -1) == LUA_TFUNCTION;
    lua_pop(sc.L, 1);
    return fn;
}

// A field of quest id (of its stage, 0: the record itself; the table on top) whose type its reader
// cannot use: one line naming where it stands. Without it the quest would go on as if the field
// were missing, a talk or battle never coming.
void qst_check_field(sc_t& sc, int32_t id, int32_t stage, const char* name, bool number)
{
    // The quest's texts and keys are read as texts only.
    const int tp = story_bad_field(sc.L, name, number, false);
    if (tp == LUA_TNONE)
        return;
    std::vector<std::string> path;
    std::string field = name;
    if (stage > 0) {
        path.push_back(std::to_string(stage));
        field = "stage " + path.back() + " " + field;
    }
    path.push_back(name);
    const std::string key = std::to_string(id);
    story_field_error("quest", key, field, story_where("qsts", key, path), number ? "a number" : "a string", tp);
}

// Reads a stage from the table on top, its checks and actions in their creation order.
qst_stage_t qst_read_stage(sc_t& sc, int32_t id, int32_t stage)
{
    for (const char* f : {"stip_on_me", "msg", "talk", "btl", "msg2", "talk2", "add_itms"})
        qst_check_field(sc, id, stage, f, false);
    qst_stage_t s;
    s.n = qst_str_field(sc, "n");
    s.d = qst_str_field(sc, "d");
    s.obj_str = qst_str_field(sc, "obj_str");
    s.false_dst_msg = qst_str_field(sc, "false_dst_msg");
    s.on_start = qst_str_field(sc, "on_start");
    s.on_done = qst_str_field(sc, "on_done");
    s.on_start2 = qst_fn_ref(sc, "on_start2");
    s.on_done2 = qst_fn_ref(sc, "on_done2");
    s.flags = qst_int_field(sc, "flags", 0);
    s.ref_sites = qst_list_field(sc, "ref_sites");
    auto add_value = [&](const char* key, int32_t kind) {
        int v = 0;
        if (sc.get_int_field(key, v)) {
            qst_chk_t c;
            c.kind = kind;
            c.value = v;
            s.chks.push_back(c);
        }
    };
    add_value("chk_gold", qck_gold);
    add_value("chk_rep", qck_rep);
    add_value("chk_sups", qck_sups);
    add_value("chk_pcs", qck_pcs);
    add_value("chk_wins", qck_wins);
    if (StrA enc = qst_stra_field(sc, "win_enc"); !enc.empty()) {
        qst_chk_t c;
        c.kind = qck_win_enc;
        c.enc = enc;
        s.chks.push_back(c);
    }
    add_value("send_to_site", qck_send_to);
    add_value("dst_site", qck_dst_site);
    if (std::vector<int32_t> l = qst_list_field(sc, "dst_sites"); !l.empty()) {
        qst_chk_t c;
        c.kind = qck_dst_sites;
        c.list = l;
        c.value = l[0];
        s.chks.push_back(c);
    }
    lua_getfield(sc.L, -1, "dst_pt");
    if (int x = 0, y = 0; lua_type(sc.L, -1) == LUA_TTABLE && sc.to_int_pair(x, y, -1)) {
        qst_chk_t c;
        c.kind = qck_dst_pt;
        c.pt = {x, y};
        s.chks.push_back(c);
    }
    lua_pop(sc.L, 1);
    if (StrA spec = qst_stra_field(sc, "chk_itms"); !spec.empty()) {
        std::vector<itm2_t> items;
        parse_item_list(spec.c_str(), items);
        for (const itm2_t& it : items) {
            qst_chk_t c;
            c.kind = qck_itm;
            c.itm = it;
            s.chks.push_back(c);
        }
    }
    for (int32_t id : qst_list_field(sc, "chk_skls")) {
        qst_chk_t c;
        c.kind = qck_skl;
        c.value = id;
        s.chks.push_back(c);
    }
    for (int32_t id : qst_list_field(sc, "clr_sites")) {
        qst_chk_t c;
        c.kind = qck_clr_site;
        c.value = id;
        s.chks.push_back(c);
    }
    auto add_act = [&](const char* key, int32_t kind, bool text) {
        lua_getfield(sc.L, -1, key);
        const bool is_str = lua_type(sc.L, -1) == LUA_TSTRING;
        lua_pop(sc.L, 1);
        if (!is_str)
            return;
        qst_act_t a;
        a.kind = kind;
        if (text)
            a.text = qst_str_field(sc, key);
        else
            a.key = qst_stra_field(sc, key);
        s.acts.push_back(a);
    };
    add_act("stip_on_me", qak_bubble, true);
    add_act("msg", qak_msg, true);
    add_act("talk", qak_talk, false);
    add_act("btl", qak_btl, false);
    add_act("msg2", qak_msg, true);
    add_act("talk2", qak_talk, false);
    add_act("add_itms", qak_itms, false);
    return s;
}

// Builds the quest of an id from "qsts"; false when "qsts" holds no table under it.
bool qst_build(int32_t id, qst_t& q)
{
    q = qst_t();
    q.id = id;
    sc_t& sc = script_context();
    if (!sc.L)
        return false;
    const int top = lua_gettop(sc.L);
    sc.push_global("qsts");
    bool ok = false;
    if (lua_istable(sc.L, -1)) {
        lua_rawgeti(sc.L, -1, id);
        if (lua_istable(sc.L, -1)) {
            ok = true;
            StrA next = qst_stra_field(sc, "next_qst");
            q.next = next.empty() ? 0 : qst_id_by_key(next.c_str());
            q.flags = qst_int_field(sc, "flags", 0);
            q.cbs = (qst_has_fn(sc, "on_start") ? 1 : 0) | (qst_has_fn(sc, "on_done") ? 2 : 0);
            q.n = qst_str_field(sc, "n");
            q.d = qst_str_field(sc, "d");
            for (const char* f : {"xp", "gold", "flags"})
                qst_check_field(sc, id, 0, f, true);
            q.xp = qst_int_field(sc, "xp", 0);
            q.gold = qst_int_field(sc, "gold", 0);
            q.itms = qst_stra_field(sc, "itms");
            for (int i = 1;; ++i) {
                lua_rawgeti(sc.L, -1, i);
                if (!lua_istable(sc.L, -1)) {
                    if (!lua_isnil(sc.L, -1))
                        debug_print(str_fmt(u"qsts[%d]: stage %d is not a table; the stages end there\n", id, i));
                    lua_pop(sc.L, 1);
                    break;
                }
                q.stages.push_back(qst_read_stage(sc, id, i));
                lua_pop(sc.L, 1);
            }
            if (q.stages.empty())
                q.stages.push_back(qst_read_stage(sc, id, 0));
        } else if (!lua_isnil(sc.L, -1)) {
            debug_print(str_fmt(u"qsts[%d] is not a table\n", id));
        }
    }
    lua_settop(sc.L, top);
    // A quest the data lacks still needs one stage to start and step through.
    if (q.stages.empty())
        q.stages.emplace_back();
    return ok;
}

// Calls "qsts"[id][name] when it is a function.
void qst_call_field(int32_t id, const char* name)
{
    sc_t& sc = script_context();
    if (!sc.L)
        return;
    const int top = lua_gettop(sc.L);
    sc.push_global("qsts");
    if (lua_istable(sc.L, -1)) {
        lua_rawgeti(sc.L, -1, id);
        if (lua_istable(sc.L, -1)) {
            lua_getfield(sc.L, -1, name);
            if (lua_type(sc.L, -1) == LUA_TFUNCTION)
                qst_call_lua(id, name);
        }
    }
    lua_settop(sc.L, top);
}

void qst_call_ref(int32_t id, int32_t ref, const char* name)
{
    sc_t& sc = script_context();
    if (!sc.L || ref < 0)
        return;
    const int top = lua_gettop(sc.L);
    lua_rawgeti(sc.L, LUA_REGISTRYINDEX, ref);
    if (lua_type(sc.L, -1) == LUA_TFUNCTION)
        qst_call_lua(id, name);
    lua_settop(sc.L, top);
}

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

void qst_trace_state(const qst_t& q, int32_t old_state, int32_t old_stage)
{
    if (q.state != old_state || q.stage != old_stage)
        qst_trace(str_fmt(u"state quest=%d %d->%d stage=%d act=%d", q.id, old_state, q.state, q.stage + 1, q.act));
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
        // The party tip stays until the player's next click or key; a test's bubble is down at once.
        if (auto& f = qst_world_hooks().bubble) {
            f(a.text);
            st.bubble_shown = false;
        } else {
            pty_tip_show(a.text);
            st.bubble_shown = true;
        }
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
    case qak_bubble: return st.bubble_shown && pty_tip_visible();
    case qak_msg: return st.msg_pending;
    case qak_talk: return st.tlk_pending;
    case qak_btl: return st.last_btl != btl_res::won;
    case qak_itms: return st.itms_pending;
    default: return false;
    }
}

// The party as the trace prints it: gold, each member's experience, the bag's stacks.
Str qst_trace_party()
{
    const plyr_pty_t& p = plyr_pty();
    Str out = str_fmt(u"gold=%d xp=", int32_t(p.gold));
    for (size_t i = 0; i < p.members.size(); ++i)
        out += str_fmt(i ? u",%d" : u"%d", p.members[i] ? p.members[i]->xp : 0);
    out += u" bag=";
    for (const itm2_t& it : p.bag)
        if (it.id)
            out += str_fmt(u"%d:%d ", it.id, it.cnt);
    return out;
}

// The later sites of a "dst_sites" list that can be marked: bits 1..31 of the mask.
constexpr size_t qst_dst_mark_max = 31;

}  // namespace qst_impl

std::vector<qst_chk_type_t>& qst_chk_types()
{
    static std::vector<qst_chk_type_t> types = [] {
        static const char* const keys[qck_count] = {"",         "chk_gold",     "chk_rep",  "chk_sups",  "chk_itm",
                                                    "chk_skl",  "chk_pcs",      "chk_wins", "win_enc",   "clr_site",
                                                    "send_to_site", "dst_site", "dst_sites", "dst_pt"};
        std::vector<qst_chk_type_t> v;
        for (const char* k : keys)
            v.emplace_back(k);
        return v;
    }();
    return types;
}

void qst_chk_types_load()
{
    std::vector<text2_t*> recs;
    for (qst_chk_type_t& t : qst_chk_types())
        recs.push_back(&t);
    lua_read_text_table(u"qst_chk_types", recs, false);
}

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

void qst_load_keys()
{
    sc_t& sc = script_context();
    story_script_load();
    qst_chk_types_load();
    std::map<std::string, int32_t>& keys = qst_st().keys;
    keys.clear();
    if (!sc.L)
        return;
    const int top = lua_gettop(sc.L);
    sc.push_global("qsts");
    if (lua_istable(sc.L, -1)) {
        sc.for_each_key([&](int key) {
            if (key < 0 || !lua_istable(sc.L, -1))
                return true;
            lua_getfield(sc.L, -1, "k");
            if (lua_type(sc.L, -1) == LUA_TSTRING)
                keys[lua_tostring(sc.L, -1)] = key;
            lua_pop(sc.L, 1);
            return true;
        });
    } else if (!lua_isnil(sc.L, -1)) {
        debug_print(u"qsts is not a table: no scripted quests\n");
    }
    lua_settop(sc.L, top);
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

void qst_changed()
{
    ++qst_st().changes;
    qst_trk_dirty = 1;
    game_cmd_post(gcmd_journal_changed);
    if (qst_trace_on())
        qst_trace(str_fmt(u"journal %s", qst_log_text()));
}

bool qst_trace_on()
{
    static const bool on = std::getenv("OMBRATH_QST_TRACE") != nullptr;
    return on;
}

std::string trace_plain(const Str& line)
{
    std::string one;
    bool in_tag = false;
    for (char c : utf8_from_wcs(line.view())) {
        if (c == '<')
            in_tag = true;
        else if (c == '>' && in_tag)
            in_tag = false;
        else if (!in_tag)
            one += c == '\n' ? '|' : c;
    }
    return one;
}

void qst_trace(const Str& line)
{
    if (qst_trace_on())
        std::fprintf(stderr, "qst: %s\n", trace_plain(line).c_str());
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
    if (q.xp > 0)
        share_xp(q.xp, 0);
    if (q.gold != 0)
        pty_gold_add(q.gold);
    if (!q.itms.empty())
        give_itm_list(q.itms.c_str(), gcmd_flags_show, Str(), Str());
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
    const qst_world_hooks_t& h = qst_world_hooks();
    auto arrived = [&](int32_t site) { return h.arrived ? h.arrived(site) : wld_travel_done_at(site); };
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
    case qck_dst_site: return arrived(c.value);
    case qck_dst_sites: return !c.list.empty() && arrived(c.list[0]);
    case qck_dst_pt: return h.stopped_at ? h.stopped_at(c.pt) : wld_travel_at(c.pt);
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
    if (q.stages.empty())
        return;
    switch (q.state) {
    case qs_check: {
        const qst_stage_t& s = qst_cur_stage(q);
        const int32_t n = qst_stage_fulfilled(s);
        if (n < int32_t(s.chks.size())) {
            if (n != q.done_cnt) {
                q.done_cnt = n;
                qst_log_msg(q.id, 1);
                qst_changed();
            }
            return;
        }
        q.state = qs_run;
        q.act = 0;
        qst_changed();
        [[fallthrough]];
    }
    case qs_run: {
        const qst_stage_t& s = qst_cur_stage(q);
        if (q.act >= 0 && size_t(q.act) < s.acts.size()) {
            q.state = qs_wait;
            qst_impl::qst_run_act(q, s.acts[size_t(q.act)]);
        } else {
            q.state = qs_next;
        }
        return;
    }
    case qs_wait: {
        const qst_stage_t& s = qst_cur_stage(q);
        // An action index past the list (a damaged file) has nothing to wait for.
        if (q.act < 0 || size_t(q.act) >= s.acts.size() || !qst_impl::qst_act_waits(s.acts[size_t(q.act)]))
            q.state = qs_next;
        return;
    }
    case qs_next: {
        ++q.act;
        if (size_t(q.act) < qst_cur_stage(q).acts.size()) {
            q.state = qs_run;
            return;
        }
        qst_impl::qst_stage_end(q);
        ++q.stage;
        q.act = 0;
        q.done_cnt = 0;
        q.state = qs_check;
        qst_changed();
        if (size_t(q.stage) < q.stages.size()) {
            qst_impl::qst_stage_start(q);
            if (q.flags & qf_announce)
                game_cmd_post(gcmd_qst_stage, q.id);
            qst_log_msg(q.id, 1);
        } else {
            q.state = qs_done;
            q.stage = int32_t(q.stages.size()) - 1;
            game_cmd_post(gcmd_qst_done, q.id);
        }
        return;
    }
    default: return;
    }
}

void qst_tick()
{
    qst_state_all_t& st = qst_st();
    const qst_world_hooks_t& h = qst_world_hooks();
    auto arrived = [&](int32_t site) { return h.arrived ? h.arrived(site) : wld_travel_done_at(site); };
    const std::vector<int32_t> my = st.my;
    for (int32_t id : my) {
        qst_t& q = qst_get(id);
        if (q.state != qs_check || q.stages.empty() || size_t(q.stage) >= q.stages.size())
            continue;
        qst_stage_t& s = q.stages[size_t(q.stage)];
        for (qst_chk_t& c : s.chks) {
            if (c.kind != qck_dst_sites)
                continue;
            const size_t last = std::min(c.list.size(), qst_impl::qst_dst_mark_max + 1);
            for (size_t i = 1; i < last; ++i) {
                const uint32_t bit = 1u << i;
                if ((uint32_t(c.count) & bit) || !arrived(c.list[i]))
                    continue;
                c.count = int32_t(uint32_t(c.count) | bit);
                game_cmd_post(gcmd_show_text, 0).s2 = s.false_dst_msg;
                ++st.changes;
                break;
            }
        }
    }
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

void qst_on_game_cmd(const game_cmd_t& cmd)
{
    qst_state_all_t& st = qst_st();
    if (qst_trace_on() && cmd.code != gcmd_journal_changed)
        qst_trace(str_fmt(u"cmd 0x%X a=%d b=%d s1=%S s2=%s", cmd.code, cmd.a, cmd.b, cmd.s1.c_str(), cmd.s2));
    switch (cmd.code) {
    case gcmd_show_text:
        // The paged story dialog is not built: a message box shows both kinds until then.
        qst_trace(str_fmt(u"window message | %s", cmd.s2));
        z_msg_box(cmd.s2, box_default, 0x20000);
        st.msg_pending = false;
        break;
    case gcmd_start_tlk:
        tlk_start(std::string_view(cmd.s1.c_str()));
        st.tlk_pending = false;
        break;
    case gcmd_give_itms:
        give_itm_list(cmd.s1.c_str(), cmd.a, Str(), Str());
        st.itms_pending = false;
        break;
    case gcmd_run_enc: {
        int32_t& no_flee = game_vars().no_flee;
        const int32_t kept = no_flee;
        no_flee = 1;
        st.last_btl = btl_run_key(cmd.s1, 8);
        no_flee = kept;
        break;
    }
    case gcmd_grant_qst: qst_grant(cmd.a, cmd.b); break;
    case gcmd_qst_done: qst_finish(cmd.a); break;
    case gcmd_qst_stage: qst_show(cmd.a, 1); break;
    case gcmd_btl_end: {
        if (cmd.a != btl_res::won)
            break;
        bool counted = false;
        for (int32_t id : st.my) {
            qst_t& q = qst_get(id);
            if (q.state == qs_done || size_t(q.stage) >= q.stages.size())
                continue;
            for (qst_chk_t& c : q.stages[size_t(q.stage)].chks) {
                if (c.kind == qck_wins || (c.kind == qck_win_enc && c.enc == cmd.s1)) {
                    ++c.count;
                    counted = true;
                }
            }
        }
        if (counted)
            qst_changed();
        break;
    }
    default: break;
    }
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

bool qst_call_lua(int32_t qst_id, const char* callback)
{
    return story_pcall(0, 0, "quest", std::to_string(qst_id).c_str(), callback);
}
