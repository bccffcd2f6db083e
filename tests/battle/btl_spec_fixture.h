// Powers-by-id fixture: an open field with a wall row, sketched power and condition records, the
// texts the effects log, floats and hook calls recorded, the battle hooks bound; everything put
// back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/loop/battle_bind.h"
#include "battle/field/btl_area.h"
#include "battle/field/btl_field_objects.h"
#include "battle/loop/btl_hooks.h"
#include "battle/field/btl_vis.h"
#include "battle/orders/btl_special_powers.h"
#include "battle/btl_test_util.h"
#include "gui/log.h"
#include "rules/aln.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "support/hook_census_gen.h"
#include "units/stats/u_stat_q.h"

namespace btl_spec_fx {

inline const char* const spec_texts_lua = R"(
banished = 'banished'
resurrected = 'back on its feet'
failed = 'failed'
succeeded = 'ok'
ignited = 'ablaze'
cleared = 'cleared'
s_cl = 'Caster level'
s_chk_f = '%s check: %s%s'
s_detected_aura = 'aura of %s'
teleport = 'Teleport'
resurrect = 'Call back'
tip_to_ud = 'Raise'
clear = 'Clear'
ignite = 'Ignite'
clear_web = 'Cut web'
summon = 'Summon'
s_earth_glide = 'Glide'
immed = 'immune'
area = 'area'
use = 'uses'
s_used_f = '%s drank %s'
s_no_do_now = 'Not now'
u_alns = { [5] = { k = 'aln_ev', n = 'Evil', ns = { 5 } } }
conds_data = {
  [3] = { k = 'blessed', n = 'Blessed', dur = 'perm' },
  [5] = { k = 'hasted', n = 'Hasted', dur = 'perm' },
  [8] = { k = 'warded', n = 'Warded', dur = 'perm' },
  [22] = { k = 'fat', n = 'Fatigued', dur = 'perm' },
  [23] = { k = 'exh', n = 'Exhausted', dur = 'perm' },
  [34] = { k = 'str_dmg', n = 'Strength damage', dur = 'perm' },
  [40] = { k = 'str_drn', n = 'Strength drain', dur = 'perm' },
  [48] = { k = 'lvl_drn', n = 'Level drain', dur = 'perm' },
  [51] = { k = 'cursed', n = 'Cursed', dur = 'perm' } }
_conds_dispel = { 3, 5, 8 }
_conds_cure = { 22 }
_conds_abi_dmg = { 34, 35, 36, 37, 38, 39 }
_conds_abi_drn = { 40 }
_conds_reduce_1_abi = { 41 }
_conds_restoration_l = { 22, 23 }
_conds_restoration_s = { 40, 48 }
_conds_restoration_g = { 51 }
_conds_restoration_s_d = { 48 }
_conds_restoration_g_d = { 48, 51 }
abi_str = 'Strength'
races = { [1] = { k = 'live', flags = 2 } }
)";

// Sketched powers: lights, a switchable light, detection, the specials, a fire spell, a sword cut
// and a dispellable blessing; summoning 750 (code 82).
inline constexpr int32_t p_light = 700, p_dark = 701, p_lamp = 703, p_detect = 870, p_fire = 704, p_cut = 705,
                         p_bless = 706, p_plain = 707, p_summon = 750;

// Spec give: a held condition from a source, of a power, with a value.
inline void spec_give(unit_t& u, int32_t id, unit_t* src = nullptr, int32_t pwr = 0, int32_t value = 0)
{
    cond_app_t a;
    a.id = id;
    a.src = src;
    a.pwr = pwr;
    a.value = value;
    u.conds.conds[id] = a;
}
// Spec ASCII: a text in ASCII ('?' for anything else).
inline std::string spec_ascii(const Str& t)
{
    std::string s;
    for (char16_t ch : t.view())
        s.push_back(ch < 128 ? static_cast<char>(ch) : '?');
    return s;
}
// Spec log: the log text stored and pending.
inline std::string spec_log() { return spec_ascii(adv_log) + spec_ascii(log_pending); }

class SpecTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        ASSERT_TRUE(run(spec_texts_lua));
        conds_reset();
        load_conds();
        alns_reset();
        load_u_alns();
        races_reset();
        load_races();
        pwrs_free();
        sketch();
        saved_detect_ = pwrs_detect;
        pwrs_detect = {p_detect};
        battle_bind();
        btl_hooks().float_txt = [this](unit_t& u, const Str& t, uint32_t col, int32_t flags) {
            floats.push_back(spec_ascii(u.name) + ":" + spec_ascii(t) + ":" + std::to_string(col) + ":" +
                             std::to_string(flags));
        };
        areas_free_all();
        bf_objs().clear();
        saved_rnd_ = rnd_last;
        rnd_seed(11);
        log_reset();
    }
    void TearDown() override
    {
        btl_light_end();
        areas_free_all();
        bf_objs().clear();
        log_reset();
        rnd_seed(saved_rnd_);
        pwrs_detect = saved_detect_;
        pwrs_free();
        races_reset();
        alns_reset();
        conds_reset();
        LuaTest::TearDown();
    }

    // Add: a named unit of a side on a cell with 10 of 20 hit points.
    unit_t& add(const char* name, int32_t side, pt_t pos, int32_t hp = 10)
    {
        unit_t& u = b_->add(u_spec_t(side, pos, {}, 0, hp));
        u.name = Str(std::u16string(name, name + std::char_traits<char>::length(name)));
        u.drv[drv_max_hp] = 20;
        u.btl.bflags = 1;
        u.race = 1;  // living
        u.lv = 20;   // a recalculation gives at least 20 hit points
        (side == 0 ? btl_st().side_a : btl_st().side_b).push_back(&u);
        return u;
    }
    // Outcome: the special outcome of the actor's order of a power at a cell.
    static bool outcome(unit_t& a, int32_t pwr, int32_t kind, pt_t cell, unit_t* u = nullptr,
                        eff_area_t* area = nullptr)
    {
        do_act_t c(a, btl_order_t{pwr, 0, cell.x, cell.y, 0});
        return act_special_outcome(c, 0, a, act_outcome_t{kind, cell, 0, u, area});
    }
    // Area power record.
    static act_t& area_pwr(int32_t id, int32_t dur)
    {
        act_t& a = static_cast<act_t&>(*pwr_new(id, true));
        a.area_dur = dur;
        a.n = Str(u"Area");
        a.flags2 = 0x1;
        return a;
    }

    std::vector<std::string> floats;  // floated texts "name:text:colour:flags"

private:
    static act_t& act(int32_t id, int32_t atk, const char16_t* name)
    {
        act_t& a = static_cast<act_t&>(*pwr_new(id, true));
        a.atk = atk;
        a.cost = 3;
        a.rng = 8;
        a.n = Str(name);
        return a;
    }
    static void sketch()
    {
        act(p_light, 0, u"Glimmer").func = 80;
        act(p_dark, 0, u"Gloom").func = 81;
        act_t& lamp = act(p_lamp, 0, u"Lamp");
        lamp.func = 80;
        lamp.flags2 = 0x8;  // a switchable light
        act(fid::pwr_ord_end_area, 0, u"Quench");
        act(p_detect, 0, u"Sense Malice").tgt_aln = 5;
        for (int32_t id : {150, 151, 162, 165, 392, 482, 483, 484, 610, 1087, 2467, 2})
            act(id, 0, u"Special");
        act_t& fire = act(p_fire, 5, u"Fire Bolt");
        fire.flags = 0x10;
        dmg_term_t t;
        t.count = 1;
        t.sides = 6;
        t.types = 1u << 4;
        fire.dmgs.push_back(t);
        act(p_cut, 1, u"Cut");
        act(p_plain, 5, u"Plain Bolt").flags = 0x10;
        act_t& bless = act(p_bless, 0, u"Bless");
        bless.school = 4;
        act(p_summon, 0, u"Call Wolf").func = 82;
        area_pwr(fid::pwr_area_web, 5);
        area_pwr(fid::pwr_area_fire, 5);
        area_pwr(fid::pwr_area_no_raise, 5);
        area_pwr(fid::pwr_area_559, 5);
    }

    hook_state_guard_t hooks_;  // every hook, put back afterwards
    std::unique_ptr<btl_scope_t> b_ = std::make_unique<btl_scope_t>(
        std::vector<std::string>{".......", ".......", ".......", ".......", "#######"});  // 7 x 5, a wall row
    std::vector<int32_t> saved_detect_;
    int32_t saved_rnd_ = 0;
};

}  // namespace btl_spec_fx
