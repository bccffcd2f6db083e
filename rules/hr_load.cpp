// House rules from the data ("_hrs") and to and from the save's "game_vars.txt".
#include <cmath>

#include <lua.hpp>

#include "base/debug_out.h"
#include "base/kv_doc.h"
#include "base/lua_sc.h"
#include "rules/hr.h"
#include "rules/rec_walk.h"
#include "rules/session.h"

namespace hr_load {

// Reports a bad entry of "_hrs" with its record id.
void report(int32_t row, const char16_t* what) { lua_rec_note("_hrs", row, what); }

// Reads an int field into v; a mistyped field is reported and leaves v alone.
void read_int(sc_t& sc, int32_t row, const char* name, int32_t& v)
{
    lua_getfield(sc.L, -1, name);
    const int type = lua_type(sc.L, -1);
    lua_pop(sc.L, 1);
    if (type == LUA_TNIL)
        return;
    int x = 0;
    if (type != LUA_TNUMBER || !sc.get_int_field(name, x)) {
        report(row, str_fmt(u"field \"%S\" is not a number, kept", name).c_str());
        return;
    }
    v = x;
}

// Reads a list field (a number or an array of numbers) in place of the row's list.
void read_list(sc_t& sc, int32_t row, const char* name, std::vector<int32_t>& v)
{
    lua_getfield(sc.L, -1, name);
    const int type = lua_type(sc.L, -1);
    lua_pop(sc.L, 1);
    if (type == LUA_TNIL)
        return;
    std::vector<int> got;
    if ((type != LUA_TNUMBER && type != LUA_TTABLE) || !sc.get_int_vec_field(name, got)) {
        report(row, str_fmt(u"field \"%S\" is not a list of numbers, kept", name).c_str());
        return;
    }
    v.assign(got.begin(), got.end());
}

// Fills row k from the table on top of the stack.
void fill_row(sc_t& sc, int32_t k, hr_t& r)
{
    read_int(sc, k, "id", r.id);
    read_int(sc, k, "def", r.def);
    read_int(sc, k, "plyr_atk_mod", r.plyr_atk_mod);
    read_int(sc, k, "plyr_def_mod", r.plyr_def_mod);
    read_int(sc, k, "enmy_atk_mod", r.enmy_atk_mod);
    read_int(sc, k, "enmy_def_mod", r.enmy_def_mod);
    read_int(sc, k, "cls", r.cls);
    read_int(sc, k, "skl", r.skl);
    read_list(sc, k, "pwrs", r.pwrs);
    read_list(sc, k, "itms", r.itms);
    read_list(sc, k, "rel_pwrs", r.rel_pwrs);
    read_list(sc, k, "rel_clss", r.rel_clss);
    read_int(sc, k, "hide", r.hide);
    lua_getfield(sc.L, -1, "hlp");
    const int type = lua_type(sc.L, -1);
    lua_pop(sc.L, 1);
    if (type == LUA_TSTRING)
        sc.get_str_field("hlp", r.hlp);
    else if (type != LUA_TNIL)
        report(k, u"field \"hlp\" is not a text, kept");
    if (r.id != 0)
        hr_id_map[r.id] = k;
}

// Parses a key of the document as "%d"; a present value that is not a number is reported.
bool parse(const kv_doc_t& doc, const char* key, int32_t& out)
{
    Str text;
    if (!doc.get_str(key, text))
        return false;
    int v = 0;
    if (text.scan(u"%d", &v) != 1) {
        debug_print(str_fmt(u"game_vars.txt: \"%S\" is not a number (\"%s\"), skipped", key, text));
        return false;
    }
    out = v;
    return true;
}

// Sets a rule by key unless it is hidden: a hidden rule keeps its value through every step of reading.
void set_rule(const char* key, int32_t v)
{
    const int32_t row = hr_row_of(key);
    if (row < 0)
        return;
    hr_t& r = hr_tbl[size_t(row)];
    if (r.var && !r.hide)
        *r.var = v;
}

// Upgrades the values of a save older than the current version, in version order.
void upgrade(const kv_doc_t& doc, int32_t ver)
{
    int32_t v = 0;
    if (ver < 18) {
        for (const char* k : {"hr_spl_cd", "hr_spl_abi_50", "hr_spl_1x3", "hr_abis_10"})
            set_rule(k, 1);
        hr_mods_left = hr_mods_per_game;
    }
    if (ver < 23)
        set_rule("hr_shift_hard", hr_spd_ex);
    if (ver < 28 && parse(doc, "hr_spl_slots", v))
        set_rule("hr_spl_cd", v == 0 ? 1 : 0);
    if (ver < 29) {
        if (parse(doc, "hr_bab_atks", v))
            set_rule("hr_no_bab_atks", v == 0 ? 1 : 0);
        set_rule("hr_fav_enm", 0);
    }
    if (ver < 33) {
        if ((parse(doc, "hr_core_cls_aln_0", v) && v != 0) || (parse(doc, "hr_adv_cls_aln_0", v) && v != 0))
            set_rule("hr_cls_aln_0", 1);
        if (parse(doc, "hr_adv_cls_race_0", v) && v != 0)
            set_rule("hr_cls_race_0", 1);
    }
    if (ver < 36 && parse(doc, "hr_def_stance", v))
        set_rule("hr_zdd_def", v);
    hr_mods_left = hr_mods_left > INT32_MAX - 5 ? INT32_MAX : hr_mods_left + 5;
}

}  // namespace hr_load

void load_house_rules()
{
    sc_t& sc = script_context();
    if (!sc.L)
        return;
    const int top = lua_gettop(sc.L);
    if (sc.has_global("_hr_hp_con_10_v")) {
        sc.push_global("_hr_hp_con_10_v");
        int v = -1;
        sc.pop_int(v);
        hr_hp_con_cap = v;
    }
    // Lists are appended in order, never placed by key.
    const uint32_t old_flags = sc.reader_flags;
    sc.reader_flags = 0;
    lua_recs_walk("_hrs", 0, hr_tbl_size - 1, [&](int32_t row) { hr_load::fill_row(sc, row, hr_tbl[size_t(row)]); });
    sc.reader_flags = old_flags;
    lua_settop(sc.L, top);
}

void read_house_rules(const kv_doc_t& doc)
{
    hr_reset_defaults();
    for (hr_t& r : hr_tbl)
        if (r.var && !r.hide)
            hr_load::parse(doc, r.key, *r.var);
    hr_load::parse(doc, "hr_times", hr_mods_left);
    if (save_ver < save_ver_current)
        hr_load::upgrade(doc, save_ver);
}

void write_house_rules(Str& out)
{
    for (const hr_t& r : hr_tbl)
        if (r.var && !r.hide)
            out.append_fmt(u"%S=%d\n", r.key, *r.var);
    out.append_fmt(u"%S=%d\n", "hr_times", hr_mods_left);
}
