// The quest table "qsts": its quests read with their stages, checks and actions, its keys, the
// check kinds' texts, and calls of its functions.
#include <map>
#include <string>
#include <vector>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "base/utf.h"
#include "items/itm_spec.h"
#include "story/qst.h"
#include "story/qst_inner.h"
#include "story/story_lua.h"
#include "story/tlk.h"

namespace qst_impl {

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
    sc.text_field(name, s);
    return s;
}

// A quest text: a string field read through the context reader, so the "ct" mapping applies and
// {u=key} and {s=id} are expanded; the name is fixed into the cached quest when it is read.
Str qst_str_field(sc_t& sc, const char* name)
{
    lua_getfield(sc.L, -1, name);
    const bool is_str = lua_type(sc.L, -1) == LUA_TSTRING;
    lua_pop(sc.L, 1);
    Str s;
    if (is_str)
        get_str_field_ctx(name, s);
    return s;
}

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

bool qst_call_lua(int32_t qst_id, const char* callback)
{
    return story_pcall(0, 0, "quest", std::to_string(qst_id).c_str(), callback);
}
