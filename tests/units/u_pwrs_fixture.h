// Powers-part test fixture: a bare script context, a small power table made in C++, and every
// hook, house rule and option these tests touch put back afterwards.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "base/kv_doc.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "rules/cls.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "units/record/u_opts.h"
#include "units/powers/u_pwrs.h"
#include "units/record/u_unit.h"

class UPwrsTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        pwrs_free();
        u_pwr_day_uses_reset();
        saved_hooks_ = u_pwrs_hooks();
        u_pwrs_hooks() = {};
        for (int32_t* v : hr_vars())
            saved_hrs_.push_back(*v);
        for (int32_t* v : hr_vars())
            *v = 0;
        saved_preps_ = act_bar_preps;
        make_pwrs();
    }
    void TearDown() override
    {
        clss_reset();
        pwrs_free();
        u_pwr_day_uses_reset();
        u_pwrs_hooks() = saved_hooks_;
        size_t i = 0;
        for (int32_t* v : hr_vars())
            *v = saved_hrs_[i++];
        act_bar_preps = saved_preps_;
        LuaTest::TearDown();
    }

    // The house rules these tests switch.
    static std::vector<int32_t*> hr_vars()
    {
        return {&hr_trap_sense, &hr_mus_atk, &hr_zdd_ac_bonus, &hr_dfl_x, &hr_brd_mus, &hr_rage, &hr_sa_frc_add,
                &hr_smites, &hr_lay_on_hands, &hr_wholeness_of_body, &hr_quivering_palm, &hr_zaa_xa, &hr_zaa_da,
                &hr_zdr_bwpn_use, &hr_spl_cd};
    }

    Pwr& mk(int32_t id) { return *pwr_new(id, false); }
    act_t& mk_act(int32_t id) { return static_cast<act_t&>(*pwr_new(id, true)); }

    // The fixture power set: each id stands for one behaviour.
    void make_pwrs()
    {
        for (int32_t id : {2, 3, 5, 6, 10, 423, 2900})
            mk_act(id);
        Pwr& dex = mk(20);  // +2 dexterity
        dex.func = 4, dex.v = 2, dex.v0 = 1;
        mk(30).flags = 0x8000000;  // taken several times
        mk(31).flags = 0x200;      // never held
        act_t& on = mk_act(40);    // daily action, starts switched on, brings action 2900
        on.uses = 1, on.flags2 = 0x40, on.func = 80;
        act_t& mus = mk_act(41);  // music: shares power 1081's counter, brings action 423
        mus.uses = 1, mus.kws = 0x200000;
        mk(1081).uses = 1;
        mk(50).subs = {51};
        mk(51);
        for (int32_t id : {60, 61, 62})
            mk(id).grp = {60, 61, 62};
        for (int32_t id : {1045, 1046, 1047, 1048, 1055, 65, 66, 67, 68, 80, 81, 84, 86})
            mk(id);
        mk_act(70).uses = 0x100 | 1;  // once per turn
        mk_act(71).uses = 0x200 | 1;  // once per battle
        mk_act(73).uses = 0x2 | 1;    // weekly
        mk_act(54).uses = 0x4 | 1;    // spends by amount; uses from the level
        mk_act(355).uses = 0x100 | 1;
        mk_act(390).uses = 1;
        mk(1590).v = 4;
        mk(7).flags = 0x4;  // always usable
        Pwr& spl = mk(90);  // a spell
        spl.flags = pwf_spl, spl.lv_v = 1;
        Pwr& trap = mk(1060);  // capped by a house rule
        trap.v_max = 2, trap.flags = 0x8000000;
    }

    // Runs ops on the unit: "aN" add with effects, "AN" without, "rN" remove, "sN" or "sN:k" spend,
    // "f" refresh, "f@d" refresh on day d, "t" turn reset, "b" battle reset.
    static void run_ops(unit_t& u, const std::string& ops)
    {
        std::istringstream in(ops);
        std::string op;
        while (in >> op) {
            const char c = op[0];
            const std::string rest = op.substr(1);
            if (c == 'a' || c == 'A')
                u.pwrs.add(std::stoi(rest), c == 'a');
            else if (c == 'r')
                u.pwrs.remove(std::stoi(rest));
            else if (c == 's') {
                const size_t colon = rest.find(':');
                u.pwrs.spend(std::stoi(rest), colon == std::string::npos ? 1 : std::stoi(rest.substr(colon + 1)));
            } else if (c == 'f')
                rest.empty() ? u.pwrs.refresh() : u.pwrs.refresh(std::stoi(rest.substr(1)));
            else if (c == 't')
                u.pwrs.turn_reset();
            else if (c == 'b')
                u.pwrs.btl_reset();
        }
    }

    // The "pwrs" value a part writes.
    static std::string line(const u_pwrs_t& p)
    {
        kv_doc_t doc;
        p.write(doc);
        std::string s = u8(doc.out);
        EXPECT_EQ(s.substr(0, 5), "pwrs=");
        EXPECT_EQ(s.back(), '\n');
        return s.substr(5, s.size() - 6);
    }

    // Reads a "pwrs" value into a part.
    static void read_line(u_pwrs_t& p, const std::string& value)
    {
        kv_doc_t doc;
        doc.parse_text(S(("pwrs=" + value + "\n").c_str()));
        p.read(doc);
    }

    // The bar's non-empty entries as "id" or "id/value", joined by blanks.
    static std::string bar(const u_actbar_t& b)
    {
        std::string s;
        for (const act_ent_t& e : b.ents) {
            if (e.id == 0)
                continue;
            if (!s.empty())
                s += ' ';
            s += std::to_string(e.id);
            if (e.value != 0)
                s += "/" + std::to_string(e.value);
        }
        return s;
    }

private:
    u_pwrs_hooks_t saved_hooks_;
    std::vector<int32_t> saved_hrs_;
    int32_t saved_preps_ = 0;
};
