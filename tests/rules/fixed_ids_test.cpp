// The bundled records keep the ids that the rules fix: every row of rules/fixed_ids.h has the
// bundled record it names (by key), and no bundled record sits on a fixed id with another meaning.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/lang.h"
#include "base/str_test_util.h"
#include "maps/loc_tpl.h"
#include "items/itm.h"
#include "rules/fixed_ids.h"
#include "rules_fixture.h"

namespace {

// The maps folder sits below the rules and names the generator's tiles itself.
static_assert(fid::tile_stairs_up == lt_region_a && fid::tile_stairs_down == lt_region_b &&
              fid::tile_trail == lt_beside_a && fid::tile_way_out == lt_beside_b &&
              fid::tile_trap_found == lt_act_first && fid::tile_trap_hidden == lt_act_last &&
              fid::ltpl_plain == loc_tpl_none);

// One row of the fixed-id table.
struct fid_row_t {
    const char* kind;     // kind of record
    int32_t id;           // fixed id
    const char* key;      // key of the bundled record
    bool need;            // built behaviour needs the record
    const char* meaning;  // what the rules do with it
};

const std::vector<fid_row_t>& rows()
{
    static const std::vector<fid_row_t> all = {
#define OMB_FID_ROW(kind, id, key, need, meaning) {#kind, id, #key, (need) != 0, meaning},
        OMB_FIXED_IDS(OMB_FID_ROW)
#undef OMB_FID_ROW
    };
    return all;
}

// Each row names its kind, id and the rules' meaning; a bundled record names its key and name.
std::string row_text(const fid_row_t& r)
{
    return std::string(r.kind) + " " + std::to_string(r.id) + " (the rules: " + r.meaning + ")";
}

// A bundled record: its key and name, empty when there is none.
struct bundled_rec_t {
    std::string k;  // key
    std::string n;  // name
};

class FixedIdsTest : public BundledRulesTest {
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        debug_capture_t cap;
        open_bundled(cap);
    }

    // The bundled record of a row, from the Lua table its loader reads; a condition made from a
    // power is that power's record; an item template of 1-249 is the program's built-in one. Trait
    // numbers have no records: nullopt.
    std::optional<bundled_rec_t> rec_of(const fid_row_t& r)
    {
        static const std::map<std::string, const char*> tables = {
            {"cond", "conds_data"}, {"pcond", "pwrs2"},       {"pwr", "pwrs2"},   {"cls", "clss2"},
            {"race", "races"},      {"mon", "mons"},          {"unit_tp", "u_tps"}, {"skl", "skls"},
            {"itm_tpl", "itms"},    {"dmg_tp", "dmg_types"},  {"tile", "loc_tiles"},
            {"ltpl", "loc_map_tpls"}, {"asub", "arn_subs_db"}, {"skl_op", "skl_ops"},
            {"bus_tp", "_bus_tps_db"}, {"site_tp", "wsite_types"}, {"menc", "misc_encs"}};
        const std::string kind = r.kind;
        if (kind == "trait") return std::nullopt;
        const auto t = tables.find(kind);
        if (t == tables.end()) {
            ADD_FAILURE() << row_text(r) << ": no bundled table for this kind";
            return bundled_rec_t{};
        }
        if (kind == "itm_tpl" && r.id >= 1 && r.id <= 249) return built_in_tpl(r.id);
        return lua_rec(t->second, kind == "pcond" ? r.id - 1000 : r.id);
    }

    // The record of a Lua table by id: its key and name.
    bundled_rec_t lua_rec(const char* table, int32_t id)
    {
        bundled_rec_t out;
        lua_State* L = sc.L;
        const int top = lua_gettop(L);
        lua_getglobal(L, table);
        if (lua_istable(L, -1)) {
            lua_rawgeti(L, -1, id);
            if (lua_istable(L, -1)) {
                lua_getfield(L, -1, "k");
                if (lua_isstring(L, -1)) out.k = lua_tostring(L, -1);
                lua_pop(L, 1);
                lua_getfield(L, -1, "n");
                if (lua_isstring(L, -1)) out.n = lua_tostring(L, -1);
                lua_pop(L, 1);
            }
        }
        lua_settop(L, top);
        return out;
    }

    // Ids of the records keyed k in a bundled table (a record moved off its fixed id leaves its key
    // on another id).
    std::vector<int32_t> ids_keyed(const char* table, const std::string& k)
    {
        std::vector<int32_t> out;
        lua_State* L = sc.L;
        const int top = lua_gettop(L);
        lua_getglobal(L, table);
        if (lua_istable(L, -1)) {
            lua_pushnil(L);
            while (lua_next(L, -2) != 0) {
                if (lua_type(L, -2) == LUA_TNUMBER && lua_istable(L, -1)) {
                    lua_getfield(L, -1, "k");
                    if (lua_isstring(L, -1) && k == lua_tostring(L, -1))
                        out.push_back(static_cast<int32_t>(lua_tonumber(L, -3)));
                    lua_pop(L, 1);
                }
                lua_pop(L, 1);
            }
        }
        lua_settop(L, top);
        return out;
    }

    // A built-in template's key without its leading "_" (a constant's name cannot keep it).
    static bundled_rec_t built_in_tpl(int32_t id)
    {
        const itm_t& t = base_item_template(id);
        std::string k = u8(t.k);
        if (!k.empty() && k[0] == '_') k.erase(0, 1);
        return {k, u8(t.n)};
    }
};

TEST_F(FixedIdsTest, BundledRecordsKeepTheFixedMeanings)
{
    for (const fid_row_t& r : rows()) {
        const std::optional<bundled_rec_t> rec = rec_of(r);
        if (!rec) continue;
        const bundled_rec_t& b = *rec;
        if (b.k.empty()) {
            EXPECT_FALSE(r.need) << row_text(r) << ": no bundled record, and built behaviour needs one keyed \""
                                 << r.key << "\"";
            continue;
        }
        EXPECT_EQ(b.k, r.key) << row_text(r) << ": the bundled record is \"" << b.k << "\" (" << b.n
                              << "), not \"" << r.key << "\"";
    }
}

// A record the rules key on by id must not sit on another id too: a row whose key the bundled
// powers hold elsewhere names a record that moved without its row (or a copy left behind).
TEST_F(FixedIdsTest, FixedPowerKeysSitOnTheirIds)
{
    for (const fid_row_t& r : rows()) {
        if (std::string(r.kind) != "pwr") continue;
        for (int32_t id : ids_keyed("pwrs2", r.key))
            EXPECT_EQ(id, r.id) << row_text(r) << ": the bundled power \"" << r.key << "\" sits on " << id;
    }
}

// The French texts rename records without moving them: every fixed record keeps its key, and the
// records with a French text show it.
TEST_F(FixedIdsTest, FrenchTextsKeepTheFixedRecords)
{
    std::map<std::pair<std::string, int32_t>, bundled_rec_t> en;
    for (const fid_row_t& r : rows())
        if (auto rec = rec_of(r)) en[{r.kind, r.id}] = *rec;
    sc.close();
    lang_set(Str(u"fr"));
    lua_open_all();
    for (const fid_row_t& r : rows()) {
        const auto f = rec_of(r);
        if (!f) continue;
        const bundled_rec_t& e = en[{r.kind, r.id}];
        EXPECT_EQ(f->k, e.k) << row_text(r) << ": the French texts change its key";
    }
    for (const fid_row_t& r : rows()) {
        if (std::string(r.kind) != "pwr" || (r.id != fid::pwr_act_time_stop && r.id != fid::pwr_spl_deflect_ward))
            continue;
        const std::string en_name = en[{r.kind, r.id}].n;
        EXPECT_NE(rec_of(r).value_or(bundled_rec_t{}).n, en_name) << row_text(r) << ": no French name";
    }
    sc.close();
    lang_reset();
}

// The French texts carry the damage types' keys too: a translation may not move a fixed type.
TEST_F(FixedIdsTest, FrenchDamageTypesKeepTheFixedKeys)
{
    const std::string path = (test_env::bundled_program_dir() / "text/fr/rules_vocab.lua").string();
    ASSERT_EQ(luaL_dofile(sc.L, path.c_str()), 0) << path;
    for (const fid_row_t& r : rows()) {
        if (std::string(r.kind) != "dmg_tp") continue;
        const bundled_rec_t b = lua_rec("dmg_types", r.id);
        EXPECT_EQ(b.k, r.key) << row_text(r) << ": the French record is \"" << b.k << "\" (" << b.n << ")";
    }
}

// The follower classes (the fighter, the professionals and the townsfolk) take their saves as
// monster classes: the bundled "_clss_npc" lists each of them.
TEST_F(FixedIdsTest, FollowerClassesAreNpcClasses)
{
    lua_State* L = sc.L;
    lua_getglobal(L, "_clss_npc");
    ASSERT_TRUE(lua_istable(L, -1));
    std::set<int32_t> npc;
    for (int i = 1; i <= static_cast<int>(lua_objlen(L, -1)); ++i) {
        lua_rawgeti(L, -1, i);
        npc.insert(static_cast<int32_t>(lua_tointeger(L, -1)));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    for (const int32_t c : {fid::cls_cls_man_at_arms, fid::cls_cls_expert, fid::cls_cls_commoner})
        EXPECT_TRUE(npc.count(c)) << "class " << c << " is missing from _clss_npc";
}

// A row copied without its id or key changed would name two meanings for one id, or one constant
// for two ids.
TEST(FixedIdsTable, EachIdAndNameOnce)
{
    std::set<std::pair<std::string, int32_t>> ids;
    std::set<std::pair<std::string, std::string>> keys;
    for (const fid_row_t& r : rows()) {
        EXPECT_TRUE(ids.insert({r.kind, r.id}).second) << "two rows for " << r.kind << " " << r.id;
        EXPECT_TRUE(keys.insert({r.kind, r.key}).second) << "two ids named " << r.kind << "_" << r.key;
        const std::string kind = r.kind;
        if (kind == "cond") EXPECT_TRUE(r.id >= 0 && r.id <= 103) << row_text(r) << ": not a record slot";
        if (kind == "pcond") EXPECT_TRUE(r.id > 1000 && r.id < 5000) << row_text(r) << ": not 1000 + a power";
        if (kind == "pwr") EXPECT_TRUE(r.id >= 1 && r.id <= 3999) << row_text(r) << ": not a power id";
        if (kind == "cls") EXPECT_TRUE(r.id >= 1 && r.id <= 1000) << row_text(r) << ": not a class id";
        if (kind == "unit_tp") EXPECT_TRUE(r.id >= 1 && r.id <= 100) << row_text(r) << ": not a unit type";
        if (kind == "dmg_tp") EXPECT_TRUE(r.id >= 1 && r.id <= 30) << row_text(r) << ": not a damage type";
    }
}

}  // namespace
