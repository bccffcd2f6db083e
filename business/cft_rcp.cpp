/*
 * Keeps the recipe tables and fills them in three steps: recipes derived from the weapon and
 * armour templates, the fixed list, and the entries of a Lua table. All three register through
 * add_recipe, which picks a unique id from which the output item can be read back, while the
 * callers file that id under a crafting skill. The tables live in one shared static record, so
 * build_base_recipes clears it first and reads the Lua entries last. Lookups return references
 * into that record and fall back to shared empty values.
 */
#include "business/cft_rcp.h"

#include <climits>
#include <cmath>
#include <map>
#include <string>

#include <lua.hpp>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "items/ie.h"
#include "items/itm.h"
#include "rules/fixed_ids.h"
#include "rules/rconst.h"

namespace cft_rcp_cpp {

// Every recipe table, filled at start-up and read-only afterwards.
struct rcp_db_t {
    std::map<int32_t, cft_recipe_t> by_id;
    // Ids in the order of registration, which the map, sorted by id, does not keep.
    std::vector<int32_t> order;
    std::map<int32_t, std::vector<int32_t>> by_skl;
    // Recipe id per rarity; 0 means that rarity has none.
    std::array<int32_t, cft_rare_count> ench = {}, upg = {}, take = {};
    std::map<int32_t, int32_t> base_dc;
};

rcp_db_t& rcp_db()
{
    // Built on first use, so the tables exist whichever caller comes first.
    static rcp_db_t db;
    return db;
}

void rcp_dev_line(const std::string& what)
{
    debug_print_utf8("recipes: " + what + "\n");
}

// A weight made a count: NaN and negatives count as nothing, huge weights stop at the int32 limit.
int32_t rcp_weight_count(double w)
{
    // Written as a negated comparison because NaN fails every comparison and so lands here too.
    if (!(w > 0))
        return 0;
    // Checked before the cast, since converting a double outside the int32 range is undefined.
    // Below the limit the fraction is dropped: 3.9 gives 3.
    if (w >= double(INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(w);
}

// Base difficulty class and skill list of one base template; false for a type that gets no recipe.
bool rcp_base_dc(const itm_t& t, int32_t& dc, int32_t& skill)
{
    if (t.t == 1) {
        if (t.sub == 10)
            dc = 12;
        else if (t.sub == 11)
            dc = 15;
        else
            dc = t.wpn.prof == 1 ? 12 : t.wpn.prof == 2 ? 15 : 18;
        skill = fid::skl_skl_weaponsmith;
        return true;
    }
    if (t.t == 2 || t.t == 4) {
        // The sum is made in 64 bits so an extreme armour value cannot overflow; an armour value
        // of 8 gives DC 18.
        dc = static_cast<int32_t>(std::min<int64_t>(int64_t{t.amr.ac} + 10, INT32_MAX));
        skill = fid::skl_skl_armoursmith;
        return true;
    }
    // Here dc and skill keep whatever the caller had put in them.
    return false;
}

cft_recipe_t rcp_base_recipe(int32_t id, const itm_t& t, int32_t dc)
{
    cft_recipe_t r;
    r.out = id;
    r.n = 1;
    r.dc = dc;
    const uint32_t m = t.mat_kinds;
    // The first matching bit wins, so a template with both 0x4 and 0x2 is made of planks, not
    // steel. With none of the four bits the id is 0, and that pair is removed at the end.
    const int32_t prim = (m & 0x4u)    ? fid::itm_tpl_c_planks
                         : (m & 0x2u)  ? fid::itm_tpl_c_steel_bar
                         : (m & 0x8u)  ? fid::itm_tpl_c_cloth
                         : (m & 0x10u) ? fid::itm_tpl_c_leather
                                       : 0;
    const int32_t w = rcp_weight_count(t.wt);
    // Without any of the top four bits the whole weight goes into the primary stock, at least one
    // piece even for a weightless template.
    if ((m & 0xF0000000u) == 0) {
        r.ings.push_back({prim, std::max(1, w)});
    } else {
        // ceil(w / 5) on the clamped weight, so a huge or broken weight cannot overflow.
        const double wc = t.wt > 0 && t.wt < double(INT32_MAX) ? t.wt : double(w);
        // A fifth of the weight, rounded up, goes to the secondary stock. For weight 12, h is
        // ceil(2.4) = 3 and the primary stock gets 12 - 3 = 9. For weight 1 both parts come to 1,
        // so the total may exceed the weight.
        const int32_t h = std::max(1, static_cast<int32_t>(std::min<double>(std::ceil(wc / 5), INT32_MAX)));
        r.ings.push_back({prim, std::max(1, rcp_weight_count(wc - h))});
        if (m & 0x40000000u)
            r.ings.push_back({fid::itm_tpl_c_planks, h});
        else if (m & 0x80000000u)
            r.ings.push_back({fid::itm_tpl_c_steel_bar, h});
        else if ((m & 0x30000000u) == 0x30000000u) {
            // Both low bits together split the secondary share between cloth and leather: h = 5
            // gives 2 of each, h = 1 still 1 of each.
            const int32_t half = std::max(1, h / 2);
            r.ings.push_back({fid::itm_tpl_c_cloth, half});
            r.ings.push_back({fid::itm_tpl_c_leather, half});
        } else if (m & 0x10000000u)
            r.ings.push_back({fid::itm_tpl_c_leather, h});
        else
            r.ings.push_back({fid::itm_tpl_c_cloth, h});
    }
    // A template without a primary material bit names no stock: its first pair is left out.
    if (prim == 0)
        r.ings.erase(r.ings.begin());
    return r;
}

// One row of the fixed recipe list.
struct rcp_fixed_row_t {
    int32_t n, out, dc;
    // Up to four pairs of item id and count; unused pairs are zero and make_recipe leaves them
    // out.
    int32_t i[4][2];
};

// The fixed recipes in their order: 1-12 ammunition (weapons list), 13-40 materials.
constexpr rcp_fixed_row_t rcp_fixed_rows[40] = {
    {30, 166, 12, {{5210, 2}, {5110, 2}}},
    {30, 166, 12, {{5210, 2}, {5120, 2}}},
    {30, 166, 12, {{5210, 2}, {5121, 1}}},
    {30, 166, 12, {{5210, 2}, {5130, 1}}},
    {20, 167, 12, {{5210, 2}, {5110, 2}}},
    {20, 167, 12, {{5210, 2}, {5120, 2}}},
    {20, 167, 12, {{5210, 2}, {5121, 1}}},
    {20, 167, 12, {{5210, 2}, {5130, 1}}},
    {20, 168, 12, {{5110, 4}}},
    {20, 168, 12, {{5120, 4}}},
    {20, 168, 12, {{5121, 2}}},
    {20, 168, 12, {{5130, 2}}},
    {1, 5310, 12, {{5210, 2}}},
    {1, 5321, 15, {{5320, 2}}},
    {1, 5321, 18, {{5320, 1}, {5310, 1}}},
    {1, 5321, 20, {{5320, 1}, {5210, 1}}},
    {1, 5110, 12, {{5010, 2}, {2910, 1}, {5310, 2}}},
    {1, 5110, 12, {{5010, 2}, {2910, 1}, {5320, 1}}},
    {1, 5120, 15, {{5020, 2}, {2910, 1}, {5310, 2}}},
    {1, 5120, 15, {{5020, 2}, {2910, 1}, {5320, 1}}},
    {1, 5121, 18, {{5010, 2}, {5020, 1}, {2920, 1}, {5310, 2}}},
    {1, 5121, 18, {{5010, 2}, {5020, 1}, {2920, 1}, {5320, 1}}},
    {1, 5130, 15, {{5030, 3}, {2930, 1}, {5310, 4}}},
    {1, 5130, 15, {{5030, 3}, {2930, 1}, {5320, 2}}},
    {1, 5130, 18, {{5030, 2}, {2930, 1}, {5321, 1}}},
    {1, 5131, 18, {{5030, 3}, {2930, 1}, {5321, 1}}},
    {1, 5131, 20, {{5130, 1}, {2930, 1}, {5321, 1}}},
    {1, 5140, 20, {{5040, 2}, {2940, 1}, {5321, 1}}},
    {1, 5150, 25, {{5050, 2}, {2950, 1}, {5321, 2}}},
    {1, 5170, 25, {{5070, 2}, {2950, 1}, {5321, 2}}},
    {1, 5180, 25, {{5080, 2}, {2950, 1}, {5321, 2}}},
    {1, 5190, 25, {{5090, 2}, {2950, 1}, {5321, 2}}},
    {1, 5160, 30, {{5060, 2}, {2960, 1}, {5321, 3}}},
    {1, 6010, 12, {{2910, 2}}},
    {1, 6010, 15, {{2920, 1}}},
    {1, 6011, 15, {{2930, 1}}},
    {1, 6012, 18, {{2940, 2}}},
    {1, 6012, 20, {{2950, 1}}},
    {1, 6013, 25, {{2960, 1}}},
    {1, 6014, 30, {{2970, 1}}},
};

// Lua field of the recipe on top: true with the number when it is one; absent says it was missing.
bool rcp_num_field(sc_t& sc, const char* name, double& out, bool& absent)
{
    lua_getfield(sc.L, -1, name);
    absent = lua_isnil(sc.L, -1);
    // The exact type is tested because lua_isnumber would also accept a string such as "12".
    const bool num = lua_type(sc.L, -1) == LUA_TNUMBER;
    if (num)
        out = lua_tonumber(sc.L, -1);
    // Pops the field again so the recipe table is back on top for the next read. When the field is
    // no number, out keeps its old value.
    lua_pop(sc.L, 1);
    return num;
}

// A Lua number as int32: truncated, NaN 0, held to the int32 range.
int32_t rcp_int(double d)
{
    if (std::isnan(d))
        return 0;
    // The clamp comes before the cast, which would be undefined out of range: 2.9 gives 2, -2.9
    // gives -2 and 1e12 gives 2147483647.
    return static_cast<int32_t>(std::clamp<double>(std::trunc(d), INT32_MIN, INT32_MAX));
}

// Int field with a default for a missing field (a value that is no number reads -1).
int32_t rcp_int_field(sc_t& sc, const char* name, int32_t def)
{
    double d = 0;
    bool absent = false;
    if (rcp_num_field(sc, name, d, absent))
        return rcp_int(d);
    return absent ? def : -1;
}

// "ings": a number or an array of numbers read as a flat list; false when it is neither.
bool rcp_read_ings(sc_t& sc, std::vector<double>& flat)
{
    lua_getfield(sc.L, -1, "ings");
    bool ok = true;
    if (lua_type(sc.L, -1) == LUA_TNUMBER)
        flat.push_back(lua_tonumber(sc.L, -1));
    else if (lua_istable(sc.L, -1)) {
        const size_t len = lua_objlen(sc.L, -1);
        // Stops at the first element that is not a number. The list may then be partly filled, and
        // the caller drops the whole recipe.
        for (size_t i = 1; i <= len && ok; ++i) {
            lua_rawgeti(sc.L, -1, static_cast<int>(std::min<size_t>(i, INT_MAX)));
            if (lua_type(sc.L, -1) == LUA_TNUMBER)
                flat.push_back(lua_tonumber(sc.L, -1));
            else
                ok = false;
            lua_pop(sc.L, 1);
        }
    } else
        ok = false;
    // Removes the "ings" value on success and failure alike, so the recipe table is on top again.
    lua_pop(sc.L, 1);
    return ok;
}

// Reads the recipe table on top and registers it.
void rcp_read_one(sc_t& sc)
{
    double d = 0;
    bool absent = false;
    // A missing skill files the recipe under 0, a value of the wrong type under -1.
    const int32_t skl = rcp_num_field(sc, "skl", d, absent) ? rcp_int(d) : absent ? 0 : -1;
    if (!rcp_num_field(sc, "itm", d, absent)) {
        rcp_dev_line("an entry without a number \"itm\" is skipped");
        return;
    }
    cft_recipe_t r;
    r.out = rcp_int(d);
    r.out2 = rcp_int_field(sc, "out2", 0);
    r.kind = rcp_int_field(sc, "t", 0);
    if (rcp_num_field(sc, "dc", d, absent))
        r.dc = rcp_int(d);
    else if (skl == fid::skl_skl_wondrous) {
        // A wondrous recipe without a usable DC takes it from the rarity of its output, with a
        // separate value for templates that count as fixed wearables. Other skills use 15 when the
        // DC is missing.
        const itm_t& t = item_template(r.out);
        r.dc = rarity_info(t.rare).v[t.fixed_wearable() ? 1 : 0];
    } else
        r.dc = absent ? 15 : -1;
    std::vector<double> flat;
    if (!rcp_read_ings(sc, flat)) {
        rcp_dev_line("recipe " + std::to_string(r.out) + ": \"ings\" is not a list of numbers; skipped");
        return;
    }
    // Takes the list two numbers at a time, and a left-over last number is ignored: {5210, 2,
    // 5110, 2, 7} gives two pairs and drops the 7.
    for (size_t i = 0; i + 1 < flat.size(); i += 2) {
        const cft_ing_t g{rcp_int(flat[i]), rcp_int(flat[i + 1])};
        // Every count is at least 1: the repeats divide by it.
        if (g.n <= 0) {
            rcp_dev_line("recipe " + std::to_string(r.out) + ": ingredient " + std::to_string(g.id) +
                         " has count " + std::to_string(g.n) + "; pair skipped");
            continue;
        }
        r.ings.push_back(g);
    }
    r.h = rcp_int_field(sc, "h", 0);
    r.n = rcp_int_field(sc, "n", 1);
    if (r.n <= 0) {
        rcp_dev_line("recipe " + std::to_string(r.out) + ": count " + std::to_string(r.n) + " made 1");
        // Forced to 1 so that one craft yields at least one item.
        r.n = 1;
    }
    r.rare = rcp_int_field(sc, "rare", 0);
    // Registered before it enters any rarity or skill list, because those hold the final id, which
    // may differ from the output. A refused recipe enters none of them.
    const int32_t id = add_recipe(r.out, r);
    if (id == 0)
        return;
    rcp_db_t& db = rcp_db();
    // The output is tested before the kind, so an enchant or upgrade output goes to its own table
    // even if the kind says take apart.
    std::array<int32_t, cft_rare_count>* tbl = r.out == fid::itm_tpl_cft_enchant   ? &db.ench
                                               : r.out == fid::itm_tpl_cft_upgrade ? &db.upg
                                               : r.kind == cft_kind_take_apart     ? &db.take
                                                                                   : nullptr;
    if (tbl) {
        // A later recipe of the same rarity replaces the earlier one in this table; both stay
        // reachable by id and by skill.
        if (r.rare >= 0 && r.rare < cft_rare_count)
            (*tbl)[size_t(r.rare)] = id;
        else
            rcp_dev_line("recipe " + std::to_string(id) + ": rarity " + std::to_string(r.rare) +
                         " outside 0..6 enters no rarity table");
    }
    // Also reached when the rarity was out of range, so such a recipe is still listed for its
    // skill.
    db.by_skl[skl].push_back(id);
}

}  // namespace cft_rcp_cpp

void recipes_clear()
{
    // Invalidates every recipe reference handed out by recipe_by_id, so none may be held across a
    // clear.
    cft_rcp_cpp::rcp_db() = {};
}

int32_t add_recipe(int32_t out, const cft_recipe_t& r)
{
    using namespace cft_rcp_cpp;
    rcp_db_t& db = rcp_db();
    // Counted in 64 bits so that passing the int32 limit can be detected rather than overflow.
    // Once 166 is taken, the next recipes for it try 10000166, then 20000166. As the step is
    // 10000000, the remainder is still 166, which is what recipe_out_item relies on; this holds
    // for outputs from 0 up to one below the step.
    int64_t id = out;
    while (db.by_id.count(static_cast<int32_t>(id))) {
        id += cft_id_step;
        if (id > INT32_MAX) {
            // About 214 recipes of one item reach the int32 limit.
            rcp_dev_line("recipe for item " + std::to_string(out) + " refused: no id left below the int32 limit");
            return 0;
        }
    }
    const int32_t i = static_cast<int32_t>(id);
    // A map keeps its elements in place, so references to recipes added earlier stay valid.
    db.by_id[i] = r;
    db.order.push_back(i);
    return i;
}

int32_t make_recipe(int32_t n, int32_t out, int32_t dc, int32_t i1, int32_t n1, int32_t i2, int32_t n2, int32_t i3,
                    int32_t n3, int32_t i4, int32_t n4)
{
    cft_recipe_t r;
    r.out = out;
    r.n = n;
    r.dc = dc;
    const int32_t pairs[4][2] = {{i1, n1}, {i2, n2}, {i3, n3}, {i4, n4}};
    for (const auto& p : pairs)
        if (p[0] > 0 && p[1] > 0)
            r.ings.push_back({p[0], p[1]});
    // Registers the recipe but files it under no skill; the caller has to put the returned id in a
    // list.
    return add_recipe(out, r);
}

const cft_recipe_t& recipe_by_id(int32_t id)
{
    // An unknown id yields this recipe with output 0 and no ingredients, so callers get a valid
    // reference without a check.
    static const cft_recipe_t empty;
    const auto& m = cft_rcp_cpp::rcp_db().by_id;
    const auto it = m.find(id);
    return it == m.end() ? empty : it->second;
}

const std::vector<int32_t>& recipe_ids() { return cft_rcp_cpp::rcp_db().order; }

const std::vector<int32_t>& skill_recipes(int32_t skill)
{
    static const std::vector<int32_t> none;
    const auto& m = cft_rcp_cpp::rcp_db().by_skl;
    const auto it = m.find(skill);
    return it == m.end() ? none : it->second;
}

void recipes_for_item(std::vector<int32_t>& out, int32_t item, int32_t skill)
{
    // Compares the output read from the id, so every stepped id of the item matches. Results are
    // appended and out is not cleared first.
    for (int32_t id : skill != 0 ? skill_recipes(skill) : recipe_ids())
        if (recipe_out_item(id) == item)
            out.push_back(id);
}

namespace cft_rcp_cpp {

int32_t rcp_rare_at(const std::array<int32_t, cft_rare_count>& a, int32_t rare)
{
    // An empty slot and a rarity out of range both give 0, the value add_recipe returns for a
    // refusal.
    return rare >= 0 && rare < cft_rare_count ? a[size_t(rare)] : 0;
}

}  // namespace cft_rcp_cpp

int32_t enchant_recipe(int32_t rare) { return cft_rcp_cpp::rcp_rare_at(cft_rcp_cpp::rcp_db().ench, rare); }
int32_t upgrade_recipe(int32_t rare) { return cft_rcp_cpp::rcp_rare_at(cft_rcp_cpp::rcp_db().upg, rare); }
int32_t take_apart_recipe(int32_t rare) { return cft_rcp_cpp::rcp_rare_at(cft_rcp_cpp::rcp_db().take, rare); }

int32_t base_dc_of(int32_t item)
{
    // An existing entry is left as it is; 12 goes in just when the item has none.
    return cft_rcp_cpp::rcp_db().base_dc.try_emplace(item, 12).first->second;
}

void add_fuel_ingredient(cft_recipe_t& r)
{
    for (const cft_ing_t& g : r.ings)
        if (g.id == fid::itm_tpl_c_steel_bar) {
            // Appending may reallocate the vector being walked, so the function has to return
            // straight afterwards. Integer division with a floor of 1: 9 bars need 2 charcoal, 3
            // bars need 1.
            if (g.n > 0)
                r.ings.push_back({fid::itm_tpl_c_charcoal, std::max(1, g.n / 4)});
            return;
        }
}

bool base_recipe_of(int32_t id, const itm_t& t, cft_recipe_t& out, int32_t& skill)
{
    using namespace cft_rcp_cpp;
    int32_t dc = 12;
    if (!rcp_base_dc(t, dc, skill))
        return false;
    out = rcp_base_recipe(id, t, dc);
    // Runs after the weight split, so the fuel follows the first steel count in the recipe, be it
    // primary or secondary stock.
    add_fuel_ingredient(out);
    return true;
}

void build_base_recipes()
{
    using namespace cft_rcp_cpp;
    // Without the clear, a second build would find each id taken and register everything again
    // under stepped ids.
    recipes_clear();
    rcp_db_t& db = rcp_db();
    // These references stay valid while more skills are added below, because a map does not move
    // its elements.
    std::vector<int32_t>& wpns = db.by_skl[fid::skl_skl_weaponsmith];
    std::vector<int32_t>& amrs = db.by_skl[fid::skl_skl_armoursmith];
    for (int32_t id : itm_list("itms_wpn_amr")) {
        cft_recipe_t r;
        int32_t skill = 0;
        if (!base_recipe_of(id, item_template(id), r, skill)) {
            // Types without a recipe still get a base DC, the same default base_dc_of would use.
            db.base_dc[id] = 12;
            continue;
        }
        (skill == fid::skl_skl_weaponsmith ? wpns : amrs).push_back(id);
        db.base_dc[id] = r.dc;
        add_recipe(id, r);
    }
    std::vector<int32_t>& mats = db.by_skl[fid::skl_skl_craft_goods];
    for (size_t k = 0; k < std::size(rcp_fixed_rows); ++k) {
        const rcp_fixed_row_t& f = rcp_fixed_rows[k];
        const int32_t id = make_recipe(f.n, f.out, f.dc, f.i[0][0], f.i[0][1], f.i[1][0], f.i[1][1], f.i[2][0],
                                       f.i[2][1], f.i[3][0], f.i[3][1]);
        (k < 12 ? wpns : mats).push_back(id);
    }
    // Creates an empty list for this skill, even if no Lua recipe is filed under it.
    db.by_skl[fid::skl_skl_enchanter];
    // Comes last, so outputs already registered above keep their plain id and a Lua recipe for the
    // same item gets a stepped one.
    load_recipes();
}

void load_recipes()
{
    using namespace cft_rcp_cpp;
    sc_t& sc = script_context();
    if (!sc.L)
        return;
    // The stack height is noted here and restored at the end, whatever the walk leaves behind.
    const int top = lua_gettop(sc.L);
    sc.push_global("recipes");
    if (lua_istable(sc.L, -1)) {
        // Entries that are not tables are passed over without a message.
        sc.walk([&] {
            if (lua_istable(sc.L, -1))
                rcp_read_one(sc);
            return !sc_stop_requested();
        });
    } else if (!lua_isnil(sc.L, -1))
        rcp_dev_line("\"recipes\" is not a table");
    lua_settop(sc.L, top);
}
