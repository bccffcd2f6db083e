// Calculator test fixture for the attack, resistance and hit-point phases: a small script of
// condition records and labels, a power table made in C++, hand-built units, and every hook,
// house rule and kept value put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/hr.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/vocab.h"
#include "base/text_rec.h"
#include "units/u_bundled_fixture.h"
#include "units/stats/u_calc_atk.h"
#include "units/progress/u_cls.h"
#include "units/stats/u_stat_calc.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

// Conditions by the behaviour they stand for; labels of the lines; three monsters.
inline const char* const u_calc2_fixture_lua = R"(
conds_data = {
  [15] = { k = 'thp', n = 'Temp HP' },
  [18] = { k = 'c18', n = 'Dazzled' },
  [19] = { k = 'c19', n = 'Shaken' },
  [21] = { k = 'c21', n = 'Slowed' },
  [24] = { k = 'c24', n = 'Sickly' },
  [30] = { k = 'c30', n = 'Fatigued' },
  [31] = { k = 'c31', n = 'Exhausted' },
  [32] = { k = 'c32', n = 'Worn' },
  [52] = { k = 'c52', n = 'Drained' },
  [96] = { k = 'c96', n = 'Blessed' },
  [97] = { k = 'c97', n = 'Cursed' },
  [98] = { k = 'c98', n = 'Frightened' },
}
_conds_mind = { 20, 21 }
_conds_fear = { 98, 19 }
_conds_disease = { 70 }
base_v = 'base'
mod = 'mod'
lv = { n = 'Level', a = 'lv' }
s_none = 'none'
magic_bns = 'magic'
not_prof_amr_pnl = 'no armour proficiency'
btl_diff = 'Difficulty'
s_hr = 'House rules'
s_hp_1_x_lv = 'one per level'
pwrs2 = {
  [11] = { k = 'p11', n = 'Quick', v = 4 },
  [13] = { k = 'p13', n = 'Tough', v = 1, v0 = 3 },
  [63] = { k = 'p63', n = 'Reflexes' },
  [117] = { k = 'p117', v = 1 }, [118] = { k = 'p118', v = 2 }, [1615] = { k = 'p1615', v = 4 },
  [186] = { k = 'p186' }, [187] = { k = 'p187' }, [188] = { k = 'p188' },
  [189] = { k = 'p189' }, [190] = { k = 'p190' }, [191] = { k = 'p191' },
  [192] = { k = 'p192' }, [193] = { k = 'p193' }, [194] = { k = 'p194' },
  [195] = { k = 'p195' }, [196] = { k = 'p196' }, [197] = { k = 'p197' },
  [216] = { k = 'cold100' }, [251] = { k = 'fire_vuln' }, [252] = { k = 'cold_vuln' },
  [268] = { k = 'p268' }, [269] = { k = 'p269' }, [270] = { k = 'p270' },
  [304] = { k = 'p304' }, [306] = { k = 'p306' }, [308] = { k = 'p308' },
  [312] = { k = 'p312' }, [313] = { k = 'p313' },
  [384] = { k = 'p384' }, [385] = { k = 'p385' }, [389] = { k = 'p389' },
  [393] = { k = 'p393' }, [398] = { k = 'p398' },
  [478] = { k = 'p478', n = 'Summoned' },
  [1023] = { k = 'p1023' }, [1084] = { k = 'p1084', n = 'Vigour' },
  [1301] = { k = 'p1301', n = 'Alert', v = 1, flags = 0x8000000 },
  [1317] = { k = 'p1317', v = 3, flags = 0x8000000 },
  [1509] = { k = 'p1509', n = 'Hardy', v = 5, flags = 0x8000000 },
  [1515] = { k = 'p1515', n = 'Ready', v = 2 },
  [1519] = { k = 'p1519', v = 3, flags = 0x8000000 },
  [1526] = { k = 'p1526', v = 2, flags = 0x8000000 },
  [1580] = { k = 'p1580' },
  [2000] = { k = 'sr_innate', func = 60, v = 10 },
  [2010] = { k = 'rd_two', func = 10, v = 2, v0 = 3 },
  [2011] = { k = 'rd_counted', func = 10, v = 1, v0 = 0x80000004, flags = 0x8000000 },
  [2012] = { k = 'dr_by_lv', func = 11, v = -2 },
  [2020] = { k = 'imm_fire', func = 20, ns0 = { 4 }, ns1 = { 77 }, ns2 = { 12 } },
}
clss2 = {
  [1] = { k = 'cls_f', n = 'Fighter', hd = 10, flags = 0x1 },
  [6] = { k = 'cls_m', n = 'Monk', hd = 8, flags = 0x2 },
}
u_tps = {
  [14] = { k = 'ut_c', n = 'Construct', hd = 10 },
}
s_hd_max = '%s max d%d'
s_hd_x_clv = '%s d%d'
s_hd_x_clv2 = '%s d%d after the first'
s_hd_x_lv = '%s d%d'
_mon_ids = { 501 }
mons = {
  [501] = { k = 'ooze', n = 'Ooze', t = 14, hd = 3, sz = 5, rank = 2, abis = { 12, 10, 10, 1, 10, 1 } },
}
)";

// Texts refill: the text cache keeps a key's record for the whole run, whatever script was open
// when it was first read; this refills the records of the calculator's label keys from the open
// script and puts the cached ones back afterwards.
class calc_texts_refill_t {
public:
    calc_texts_refill_t() : calc_texts_refill_t(keys()) {}
    // Refills the records of the given keys instead of the calculator's.
    explicit calc_texts_refill_t(std::vector<const char16_t*> ks) : keys_(std::move(ks))
    {
        for (const char16_t* k : keys_) {
            text2_t& r = const_cast<text2_t&>(get_text(k));
            saved_.push_back(r);
            const Str key = r.k;
            r.clear();
            r.k = key;
            fill_text_from_lua(k, r);
        }
    }
    ~calc_texts_refill_t()
    {
        size_t i = 0;
        for (const char16_t* k : keys_)
            const_cast<text2_t&>(get_text(k)) = saved_[i++];
    }
    calc_texts_refill_t(const calc_texts_refill_t&) = delete;
    calc_texts_refill_t& operator=(const calc_texts_refill_t&) = delete;

private:
    static std::vector<const char16_t*> keys()
    {
        return {u"base_v",   u"mod",      u"lv",      u"s_none",   u"magic_bns", u"not_prof_amr_pnl", u"btl_diff",
                u"s_hr",     u"s_hp_1_x_lv", u"abi_str", u"abi_dex", u"abi_con",  u"abi_int",         u"abi_wis",
                u"abi_cha",  u"s_hd_max", u"s_hd_x_clv", u"s_hd_x_clv2", u"s_hd_x_lv"};
    }
    std::vector<const char16_t*> keys_;  // the keys refilled
    std::vector<text2_t> saved_;  // the cached records as they were
};

class UCalc2Test : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        ASSERT_EQ(luaL_dostring(sc.L, u_calc2_fixture_lua), 0) << lua_tostring(sc.L, -1);
        ASSERT_TRUE(run(calc_abi_labels_lua));
        texts_.emplace();
        conds_reset();
        load_conds();
        load_u_tps();
        load_clss();
        mons_reset();
        mons_init();
        pwrs_free();
        load_pwrs();
        saved_hooks_ = u_calc_hooks();
        saved_hooks2_ = u_calc2_hooks();
        u_calc_hooks_reset();
        u_calc2_hooks() = {};
        for (int32_t* v : hr_vars())
            saved_hrs_.push_back(*v);
        for (int32_t* v : hr_vars())
            *v = 0;
        saved_cap_ = hr_hp_con_cap;
        u_calc_cache_reset();
    }
    void TearDown() override
    {
        u_calc_cache_reset();
        hr_hp_con_cap = saved_cap_;
        size_t i = 0;
        for (int32_t* v : hr_vars())
            *v = saved_hrs_[i++];
        u_calc_hooks() = saved_hooks_;
        u_calc2_hooks() = saved_hooks2_;
        pwrs_free();
        mons_reset();
        clss_reset();
        conds_reset();
        texts_.reset();
        LuaTest::TearDown();
    }

    // The house rules these tests switch.
    static std::vector<int32_t*> hr_vars()
    {
        return {&hr_fix_dmg_10, &hr_init_lv_bns, &hr_mnk_dr, &hr_hp_con_10, &hr_hp_add_con, &hr_low_abi};
    }

    // Gives powers, each id once per mention.
    static void give(unit_t& u, std::initializer_list<int32_t> ids)
    {
        for (int32_t id : ids)
            u.pwrs.add(id, false);
    }
    // Gives a power taken n times.
    static void give_n(unit_t& u, int32_t id, int32_t n)
    {
        u.pwrs.add(id, false);
        u.pwrs.entry(id).count = n;
    }

    // A built character: all six scores 10, level lv, single class cls, on the player's side.
    static void mk_pc(unit_t& u, int32_t lv, int32_t cls = 1)
    {
        u.kind = 2;
        u.rank = 1;
        u.lv = lv;
        u.cls = cls;
        u.abis = {10, 10, 10, 10, 10, 10};
        u.btl.side = 0;
    }
    // Holds a condition with a value.
    static void hold(unit_t& u, int32_t id, int32_t value = 0)
    {
        cond_app_t a;
        a.id = id;
        a.value = value;
        u.conds.conds[id] = a;
    }

    // Signed line as the calculator writes it.
    static std::string line(int32_t a, const std::string& name)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "<c=#%08x>%+d</c>\t", calc_sign_col(a), a);
        return buf + name + "\n";
    }
    // Lines as they end a text: the last newline dropped.
    static std::string strip(std::string s)
    {
        if (!s.empty())
            s.pop_back();
        return s;
    }
    // Hit-dice part of the hit-point text and its amount, as the statistic query gives it.
    static std::pair<int32_t, std::string> hd_part(const unit_t& u)
    {
        Str t;
        const int32_t v = u_hd_hp(u, &t);
        return {v, utf8_from_wcs(t.view())};
    }
    // Labels as the texts give them (the text cache keeps what a key read first in this run).
    static std::string lbl(const char16_t* key) { return u8(get_text(key).n); }
    // Ability name and modifier label, e.g. "Dexterity mod".
    static std::string abi_mod_lbl(int32_t i) { return u8(abi_txt(i).n) + " " + lbl(u"mod"); }
    // Ability short name.
    static std::string abi_a(int32_t i) { return u8(abi_short_name(i)); }
    // Hit-point label of an ability: short name, "mod", the marker, " x " and the level's short name.
    static std::string hp_lbl(int32_t i, const char* marker = "")
    {
        const text2_t& l = get_text(u"lv");
        return abi_a(i) + " " + lbl(u"mod") + marker + " x " + u8(l.a.empty() ? l.n : l.a);
    }
    // Text i of a unit in UTF-8.
    static std::string txt(const unit_t& u, int32_t i) { return utf8_from_wcs(u.txt.at(i).view()); }

    std::optional<calc_texts_refill_t> texts_;  // label texts of the fixture script
    u_calc_hooks_t saved_hooks_;
    u_calc2_hooks_t saved_hooks2_;
    std::vector<int32_t> saved_hrs_;
    int32_t saved_cap_ = 0;
};
