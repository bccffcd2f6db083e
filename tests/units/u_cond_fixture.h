// Condition test fixture: a small condition store of our own, deterministic battle services behind
// the unit's condition hooks, and every hook, switch and log put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "gui/log.h"
#include "rules/cond.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "units/combat/u_conds.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

// Records: 3 held (free of movement), 4 stun (defence 5: a d20 roll), 10 bless (strength value),
// 11 enhance, 12 shield, 13/33 a mutually exclusive pair, 14 rage, 15 stance, 16/17 fog and shaken
// (no notice), 22/23 sick and nauseated, 24 permanent, 25 periodic, 30/31/32 fatigue forms, 34..39
// ability damage, 40 add-if, 41 durations add, 42 plain, 52 level drain, 55 grappled, 57/58 grips,
// 60/61 shapes, 101/102/103 plane, link and its after-effect.
inline const char* const u_cond_fixture_lua = R"(
conds_data = {
  [1] = { k = 'blind', n = 'Blinded', dur = 'm', def = 2, flags = 0x80 + 0x100 },
  [3] = { k = 'held', n = 'Held', dur = 'cl', def = 4, flags = 0x1 + 0x8 + 0x200 },
  [4] = { k = 'stun', n = 'Stunned', dur = 2, def = 5, flags = 0x8 },
  [10] = { k = 'bless', n = 'Blessed', dur = 'cl_m', flags = 0x80000000 + 0x10000 },
  [11] = { k = 'enh', n = 'Enhanced', dur = 'cl_2h', flags = 0x80000000 + 0x10000 + 0x200000 },
  [12] = { k = 'shield', n = 'Shielded', dur = 'cl', def = 2, flags = 0x80000000 },
  [13] = { k = 'haste', n = 'Hasted', dur = 5, flags = 0x80000000 },
  [14] = { k = 'rage', n = 'Raging', dur = 'rage', flags = 0x80000000 },
  [15] = { k = 'stance', n = 'Stance', dur = 'ds', flags = 0x80000000 + 0x1000000 },
  [16] = { k = 'fog', n = 'Fog', dur = 'area' },
  [17] = { k = 'shaken', n = 'Shaken', dur = 'm', def = 4 },
  [22] = { k = 'sick', n = 'Sickened', dur = '12h', def = 2 },
  [23] = { k = 'nause', n = 'Nauseated', dur = 'd', def = 2, flags = 0x10 },
  [24] = { k = 'perm', n = 'Lasting', dur = 'perm', def = 2 },
  [25] = { k = 'periodic', n = 'Periodic', dur = 'btl', def = 2, flags = 0x100000 },
  [30] = { k = 'fat', n = 'Fatigued', dur = 'btl', flags = 0x2 },
  [31] = { k = 'exh', n = 'Exhausted', dur = 'btl', flags = 0x2 + 0x40 },
  [32] = { k = 'collapse', n = 'Collapsed', dur = 'btl', flags = 0x4 + 0x200 },
  [33] = { k = 'invis', n = 'Invisible', dur = 5, flags = 0x80000000 },
  [34] = { k = 'str_dmg', n = 'Str damage', dur = 'perm', def = 6, flags = 0x80000 },
  [35] = { k = 'dex_dmg', n = 'Dex damage', dur = 'perm', def = 6, flags = 0x80000 },
  [36] = { k = 'con_dmg', n = 'Con damage', dur = 'perm', def = 6, flags = 0x80000 },
  [37] = { k = 'int_dmg', n = 'Int damage', dur = 'perm', def = 7, flags = 0x80000 },
  [38] = { k = 'wis_dmg', n = 'Wis damage', dur = 'perm', def = 7, flags = 0x80000 },
  [39] = { k = 'cha_dmg', n = 'Cha damage', dur = 'perm', def = 7, flags = 0x80000 },
  [40] = { k = 'add_if', n = 'Add if', dur = 5, flags = 0x40000 },
  [41] = { k = 'dur_add', n = 'Dur add', dur = 5, flags = 0x2000000 },
  [42] = { k = 'plain', n = 'Plain', dur = 5 },
  [52] = { k = 'lv_drn', n = 'Drained', dur = 'perm', def = 2, flags = 0x80000 },
  [55] = { k = 'grappled', n = 'Grappled', def = 1, flags = 0x1 + 0x100 },
  [57] = { k = 'grip_s', n = 'Gripping', dur = 'btl', flags = 0x2 },
  [58] = { k = 'grip', n = 'Gripped', dur = 'btl', def = 1, flags = 0x2 },
  [60] = { k = 'shape_a', n = 'Bear shape', dur = 'cl_h', flags = 0x80000000 + 0x800000 },
  [61] = { k = 'shape_b', n = 'Wolf shape', dur = 'cl_h', flags = 0x80000000 + 0x800000 },
  [101] = { k = 'eth', n = 'Ethereal', dur = 'btl', flags = 0x80000000 + 0x20 },
  [102] = { k = 'link', n = 'Linked', dur = 5 },
  [103] = { k = 'after', n = 'Aftermath', dur = 2, flags = 0x1 },
}
_conds_trans = { 60, 61 }
_conds_mus = { 13, 33 }
_conds_free_of_mov = { 3, 55 }
resist = 'resisted'
immed = 'immune'
removed = 'wears off'
s_wpn_dropped = 'drops its weapons'
s_wpn_picked = 'picks up its weapons'
s_dead_ = 'dies'
s_lost_spl_f = 'forgets %s'
s_ent_eth_plane = 'fades out'
s_ret_mat_plane = 'fades in'
s_squeezed = 'squeezed'
s_squeezed_dead = 'crushed'
)";

class UCondTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        saved_hooks_ = u_cond_hooks();
        saved_unit_hooks_ = unit_hooks();
        saved_cond_hooks_ = cond_hooks();
        saved_hr_ = hr_fix_dmg_10;
        u_cond_hooks() = u_cond_hooks_t();
        unit_hooks() = unit_hooks_t();
        cond_hooks() = cond_hooks_t();
        conds_reset();
        pwrs_free();
        log_reset();
        ASSERT_TRUE(run(u_cond_fixture_lua));
        load_conds();
        u_cond_hooks_t& h = u_cond_hooks();
        h.caster_lv_for = [this](const unit_t&, int32_t) { return cl; };
        h.rage_v = [this](const unit_t&) { return rage; };
        h.play_snd = [this](const Str& n) {
            if (!snds.count(u8(n)))
                return false;
            played.push_back(u8(n));
            return true;
        };
        h.resist_roll = [this](unit_t&, const Str&, int32_t bonus, int32_t def_v) {
            rolls.push_back({bonus, def_v});
            return roll_lands;
        };
        h.cond_save = [this](unit_t&, int32_t idx, int32_t dc, int32_t bonus, int32_t) {
            saves.push_back({idx, dc, bonus});
            return save_ok;
        };
        h.float_over = [this](unit_t&, const Str& t, uint32_t) { floats.push_back(u8(t)); };
        unit_hooks().recalc_seen = [this](unit_t& u) {
            ++recalcs;
            u.conds.upd_flags();
        };
    }
    void TearDown() override
    {
        u_cond_hooks() = saved_hooks_;
        unit_hooks() = saved_unit_hooks_;
        cond_hooks() = saved_cond_hooks_;
        hr_fix_dmg_10 = saved_hr_;
        cond_ign_imm = 0;
        cond_save_def_over = 0;
        cond_save_bns = 0;
        btl_time_stop_u = nullptr;
        conds_reset();
        pwrs_free();
        log_reset();
        LuaTest::TearDown();
    }

    // A unit at a level with full hit points.
    static void prep(unit_t& u, int32_t lv = 5, int32_t hp = 20)
    {
        u.lv = lv;
        u.hp = hp;
        u.btl.bflags = 1;  // known: names show in the log
        u.name = u"Ana";
    }
    // An application made as the battle rules make one: delivered by the action's own roll.
    static cond_app_t app(int32_t id, unit_t* src = nullptr, int32_t value = 0, int32_t dur = 3,
                          int32_t flags = cif_own_roll)
    {
        cond_app_t a;
        a.id = id;
        a.src = src;
        a.value = value;
        a.dur = dur;
        a.flags = flags;
        return a;
    }
    // Held ids in ascending order.
    static std::vector<int32_t> held(const unit_t& u)
    {
        std::vector<int32_t> ids;
        for (const auto& [id, a] : u.conds.conds)
            ids.push_back(id);
        return ids;
    }
    // The log written so far as UTF-8.
    static std::string log_text() { return u8(adv_log); }
    // A text key's name as the text cache holds it (the cache lives for the whole run, so another
    // test may have filled it from other scripts first).
    static std::string t(const char16_t* key) { return u8(get_text(key).n); }

    int32_t cl = 5;     // caster level every unit has
    int32_t rage = 0;   // rage value every unit has
    bool roll_lands = true;
    bool save_ok = false;
    int recalcs = 0;
    std::set<std::string> snds = {"cond_good", "cond_bad"};
    std::vector<std::string> played;
    std::vector<std::string> floats;
    std::vector<std::pair<int32_t, int32_t>> rolls;  // (bonus, defence value)
    std::vector<std::array<int32_t, 3>> saves;       // (defence index, difficulty, bonus)

private:
    u_cond_hooks_t saved_hooks_;
    unit_hooks_t saved_unit_hooks_;
    cond_hooks_t saved_cond_hooks_;
    int32_t saved_hr_ = 0;
};
