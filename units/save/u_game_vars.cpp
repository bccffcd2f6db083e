// Game variables.
#include "units/save/u_game_vars.h"

#include <climits>
#include <cstring>
#include <lua.hpp>

#include "base/kv_doc.h"
#include "base/lua_cmds.h"
#include "rules/hr.h"
#include "units/party/u_pty.h"
#include "units/make/u_roster.h"
#include "units/record/u_unit.h"
#include "units/save/u_battle_difficulty.h"

namespace gvars {

// Int field: a key of the table and where its value lives.
struct int_key_t {
    const char* key;  // saved key
    int32_t game_vars_t::*field;  // the variable
};

// The int keys after "next_uid", in table order.
constexpr int_key_t int_keys[] = {
    {"mob_pty_sz", &game_vars_t::mob_pty_sz}, {"us_ais_on", &game_vars_t::us_ais_on},
    {"tuts", &game_vars_t::tuts},             {"fixed_pcs", &game_vars_t::fixed_pcs},
    {"auto_life", &game_vars_t::auto_life},   {"wld_mob_alert", &game_vars_t::wld_mob_alert},
    {"no_flee", &game_vars_t::no_flee},
};

// Names "set_game_var" sets directly, without a second value.
constexpr int_key_t plain_names[] = {
    {"fixed_pcs", &game_vars_t::fixed_pcs},
    {"auto_life", &game_vars_t::auto_life},
    {"wld_mob_alert", &game_vars_t::wld_mob_alert},
    {"no_flee", &game_vars_t::no_flee},
};

// Lua int: an argument held to the int32 range.
int32_t lua_int32(lua_State* L, int arg)
{
    const lua_Number v = luaL_checknumber(L, arg);
    // Written as a negated test so that NaN, which fails every comparison, also ends here;
    // converting it to an integer would be undefined.
    if (!(v >= INT32_MIN)) return INT32_MIN;
    if (v > INT32_MAX) return INT32_MAX;
    // The fraction is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int32_t>(v);
}

}  // namespace gvars

game_vars_t& game_vars()
{
    // Built at the first call, so code running during static initialisation can use it too.
    static game_vars_t v;
    return v;
}

gvar_hooks_t& gvar_hooks()
{
    static gvar_hooks_t h;
    return h;
}

void game_vars_reset()
{
    // The hooks live in a separate object and survive this, which the two calls below rely on.
    game_vars() = game_vars_t{};
    npc_clear();
    if (gvar_hooks().btl_stats_clear) gvar_hooks().btl_stats_clear();
    if (gvar_hooks().loc_map_ctr_reset) gvar_hooks().loc_map_ctr_reset();
}

// Keeps the counter at 1001 or above: 0 and 1000 both give 1001, while 1002 stays.
void next_uid_set(int32_t v) { u_pc_id_ctr = v <= 1000 ? 1001 : v; }

void game_vars_write_doc(kv_doc_t& doc, const Str& dir)
{
    const game_vars_t& g = game_vars();
    doc.put_int("next_uid", u_pc_id_ctr);
    for (const gvars::int_key_t& k : gvars::int_keys) doc.put_int(k.key, g.*k.field);
    // The house rules are appended straight to the output text, so they land between the int keys
    // and the NPC registry.
    write_house_rules(doc.out);
    npc_save(doc, dir);
    Str bk;
    int_vec_append_list(g.bk_pcs, bk);
    doc.put_text("bk_pcs", bk);
    btl_diff_write(doc);
}

void game_vars_read_doc(kv_doc_t& doc, const Str& dir, int32_t ver, std::vector<int32_t>* npc_failed)
{
    game_vars_t& g = game_vars();
    // The selection is cleared here and again before the registry and "bk_pcs", so these lookups
    // do not depend on what an earlier reader left selected.
    doc.select(nullptr);
    int32_t uid = 0;
    if (doc.get_int("next_uid", uid)) next_uid_set(uid);
    for (const gvars::int_key_t& k : gvars::int_keys) doc.get_int(k.key, g.*k.field);
    read_house_rules(doc);
    // The result is ignored on purpose of the flow: without the section, preset 4 is already in
    // force and reading goes on.
    btl_diff_read(doc, ver);
    doc.select(nullptr);
    npc_load(doc, dir, ver, npc_failed);
    doc.select(nullptr);
    std::vector<int32_t> bk;
    // A junk list keeps the reset value (empty) rather than part of a list.
    if (doc.get_int_vec("bk_pcs", bk)) g.bk_pcs = bk;
}

int lua_set_game_var(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    const int32_t value = gvars::lua_int32(L, 2);
    for (const gvars::int_key_t& k : gvars::plain_names)
        if (std::strcmp(name, k.key) == 0) {
            // Returns before the third argument is looked at, so scripts may leave it out for
            // these names.
            game_vars().*k.field = value;
            return 0;
        }
    // Every other name needs a third number, even an unknown one; luaL_checknumber raises a Lua
    // error when it is absent. With it present, an unknown name changes nothing.
    const int32_t second = gvars::lua_int32(L, 3);
    const gvar_hooks_t& h = gvar_hooks();
    if (std::strcmp(name, "my_wld_pt") == 0) {
        if (h.my_wld_pt) h.my_wld_pt(value, second);
    } else if (std::strcmp(name, "add_site_flags") == 0) {
        if (h.site_flags_add) h.site_flags_add(value, second);
    } else if (std::strcmp(name, "del_site_flags") == 0) {
        if (h.site_flags_del) h.site_flags_del(value, second);
    }
    // No values are handed back to the script, whether or not a hook was there to act.
    return 0;
}

void u_game_vars_bind() { game_cmd_set("set_game_var", lua_set_game_var); }

void pcs_recalc_all()
{
    // Covers party and reserve in one list; placeholder entries are passed over and not
    // recalculated.
    for (unit_t* u : pc_list(pcl_party | pcl_reserve))
        if (!is_placeholder(u)) u->recalc();
}
