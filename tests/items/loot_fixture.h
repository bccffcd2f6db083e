// Loot test fixture: a small item database placed by hand (built-in weapons and armour, a few
// worn items, raw materials, bags and traps) with the id lists the makers read; rule constants,
// potion lists, loot data and hooks are put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/utf.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_db.h"
#include "items/loot.h"
#include "items/loot_tbl.h"
#include "rules/pwr.h"
#include "rules/rconst.h"
#include "support/hook_census_gen.h"

// Fixture ids: worn items of rarity 2 (neck), 3 (head, tier 1), 4 (ring, tier 2); raw materials
// of types 19 and 22; a chest, a sack and a trap-free level.
inline constexpr int32_t lt_neck = 7001, lt_head = 7002, lt_ring = 7003;
inline constexpr int32_t lt_stone = 3001, lt_ore = 3002;
inline constexpr int32_t lt_chest = 8800, lt_sack = 8801;
inline constexpr int32_t lt_trap1 = 8901, lt_trap4 = 8904;

class LootTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        itm_db_clear();
        loot_data_clear();
        saved_rates_ = rc::rare_rates;
        saved_potions_ = potion_pwrs;
        saved_pwrs_potion_ = pwrs_potion;
        rc::rare_rates = {50, 25, 14, 8, 3};
        potion_pwrs.clear();
        put(lt_neck, 14, 2, 0, 3);
        put(lt_head, 5, 3, 1, 2);
        put(lt_ring, 15, 4, 2, 1);
        put(lt_stone, 19, 1, 0, 3).cost = 5;
        put(lt_ore, 22, 2, 0, 1).cost = 50;
        itm_t& chest = put(lt_chest, 17, 0, 0, 1);
        chest.bag_loot[0] = {100, 50};
        chest.bag_loot[1] = {100, 0};
        chest.bag_loot[2] = {112, 19, 17, 111};
        chest.bag_loot[3] = {3, 2, 1, 2};
        chest.bag_loot[4] = {0, 0, 0, 0};
        put(lt_sack, 17, 0, 0, 2);
        put(lt_trap1, 32, 0, 0, 0).lv = 1;
        put(lt_trap4, 32, 0, 0, 0).lv = 4;
        itm_db().derived.traps = {lt_trap1, lt_trap4};
        set_list("itms_wpn_amr", {27, 28, 60, 63, 68});
        set_list("itms_wpn_amr_2", {27, 28, 60, 63, 68, 71, 74});
        set_list("itms_wpn_amr_amo_2", {27, 60, 166});
        set_list("_itms_wond", {lt_neck, lt_head, lt_ring});
        set_list("_itms_wond_base", {lt_neck, lt_head, lt_ring});
        set_list("main_ress", {lt_stone, lt_ore});
        set_list("valid_mat_tps", {19, 22});
        set_list("cmn_res_rates", {lt_stone, 3, lt_ore, 1});
        set_list("cmn_res_rpt_rates", {1, 1, 2, 1});
        lua_pushnil(sc.L);
        lua_setglobal(sc.L, "chest_loot");
        load_chest_loot();
    }
    void TearDown() override
    {
        rc::rare_rates = saved_rates_;
        potion_pwrs = saved_potions_;
        pwrs_potion = saved_pwrs_potion_;
        loot_data_clear();
        itm_db_clear();
        lua_pushnil(sc.L);
        lua_setglobal(sc.L, "chest_loot");
        load_chest_loot();
        LuaTest::TearDown();
    }
    // Places a template with its key "t<id>" and adds it to its type's ids and drops.
    static itm_t& put(int32_t id, int32_t t, int32_t rare, int32_t tier, int32_t drop)
    {
        itm_db_t& db = itm_db();
        itm_t& tp = db.by_id[id];
        tp.t = t;
        tp.rare = rare;
        tp.tier = tier;
        tp.drop = drop;
        tp.k.assign_utf8(("t" + std::to_string(id)).c_str());
        db.by_key["t" + std::to_string(id)] = id;
        db.type_ids[static_cast<size_t>(t)].push_back(id);
        db.type_drops[static_cast<size_t>(t)].push_back(drop);
        db.derived.lua_ids.push_back(id);
        return tp;
    }
    // Sets a global id list by name.
    static void set_list(std::string_view name, std::vector<int32_t> ids)
    {
        const auto* f = std::find_if(itm_list_names.begin(), itm_list_names.end(),
                                     [&](const char* n) { return name == n; });
        ASSERT_NE(f, itm_list_names.end()) << name;
        itm_db().lists[static_cast<size_t>(f - itm_list_names.begin())] = std::move(ids);
    }
    // A closed chest of the fixture at a level with a seed.
    static itm2_t chest_of(int32_t lv, int32_t seed)
    {
        itm2_t c;
        c.set(lt_chest, 1);
        c.lv = lv;
        c.seed = seed;
        return c;
    }

private:
    hook_state_guard_t hooks_;             // every hook, put back afterwards
    rc::ints_t saved_rates_;               // "_rare_rates" before
    std::vector<int32_t> saved_potions_;   // potion powers before
    std::vector<int32_t> saved_pwrs_potion_;  // "_pwrs_potion" before
};

// Item texts of a vector, one per item, for comparisons that show every field.
inline std::vector<std::string> itm_texts(const std::vector<itm2_t>& v)
{
    std::vector<std::string> out;
    for (const itm2_t& it : v) {
        Str s;
        item_text(it, s);
        out.push_back(utf8_from_wcs(s.view()));
    }
    return out;
}
