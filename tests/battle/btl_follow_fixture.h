// Follow-up fixture: an open field, units placed on it, sketched action and power records, the
// texts the rules log, a few weapon templates and the battle hooks bound. In place of the
// resolution a scripted hit rule stands: every attack of a unit deals its planned damage (0 is a
// miss) and is written to a trace "attacker>target flags".
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/orders/btl_act_run.h"
#include "battle/loop/battle_bind.h"
#include "battle/orders/btl_follow.h"
#include "battle/resolve/btl_resolution.h"
#include "battle/loop/btl_hp.h"
#include "battle/field/btl_query.h"
#include "battle/resolve/btl_roll.h"
#include "battle/btl_test_util.h"
#include "gui/log.h"
#include "items/itm.h"
#include "items/itm_db.h"
#include "rules/cond.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "rules/skl.h"
#include "support/hook_census_gen.h"
#include "units/stats/u_stat_q.h"

namespace btl_follow_fx {

// Texts and the concentration skill of the fixture.
inline const char* const texts_lua =
    "tgr_ca = 'strikes back'\n"
    "no_tgr_ca = 'no counter'\n"
    "ca = 'Counter!'\n"
    "s_lost_spl = ', the spell is lost'\n"
    "s_cst_def = 'Casting defensively'\n"
    "s_chk_f = '%s check: %s%s'\n"
    "succeeded = 'succeeded'\n"
    "failed = 'failed'\n"
    "skls = { [44] = { k = 'skl_concentr', n = 'Concentration', abi = 2 },"
    " [20] = { k = 'skl_intim', n = 'Intimidate', abi = 5 } }\n"
    "conds_data = { [30] = { k = 'fear_s', n = 'Shaken', dur = 'perm' },"
    " [32] = { k = 'fear_p', n = 'Panicked', dur = 'perm' },"
    " [58] = { k = 'gripped', n = 'Held fast', dur = 'perm' } }\n";

// Weapon templates.
inline constexpr int32_t tpl_sword = 300, tpl_whip = 301, tpl_bow = 302, tpl_trip = 303, tpl_javelin = 304;
// Spells: a self-targeted one of ring 2 and a hostile one of ring 3.
inline constexpr int32_t spl_self = 3800, spl_bolt = 3801;

class FollowTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        ASSERT_TRUE(run(texts_lua));
        skls_reset();
        load_skls();
        conds_reset();
        load_conds();
        pwrs_free();
        sketch_records();
        itm_db_clear();
        put_tpl(tpl_sword, 0, 0);
        put_tpl(tpl_whip, wf_whip, 0);
        put_tpl(tpl_bow, wf_rng, 10);
        put_tpl(tpl_trip, 0x80, 0);
        put_tpl(tpl_javelin, wf_throw_s, 0);
        saved_share_ = hr_share_spls, saved_conc_ = hr_conc;
        saved_rnd_ = rnd_last;
        battle_bind();
        act_hooks().apply_unit = [this](do_act_t& c, atk_info_t&, const act_outcome_t& o) { scripted_hit(c, o); };
        log_reset();
    }
    void TearDown() override
    {
        log_reset();
        // The roll words were built from this fixture's texts.
        roll_words_reset();
        hr_share_spls = saved_share_, hr_conc = saved_conc_;
        rnd_seed(saved_rnd_);
        itm_db_clear();
        itm_base_reset();
        pwrs_free();
        conds_reset();
        skls_reset();
        LuaTest::TearDown();
    }

    // Add: a unit at a cell of a side, 10 hit points, one attack of opportunity a round.
    unit_t& add(const char* name, int32_t side, pt_t pos, int32_t hp = 10)
    {
        unit_t& u = b_.add(u_spec_t(side, pos, {}, 0, hp));
        u.name = Str(std::u16string(name, name + std::char_traits<char>::length(name)));
        u.drv[130] = 1;
        u.drv[drv_max_hp] = std::max(hp, 20);
        u.skls[44] = skl_ent_t{44, 0};  // concentration follows the constitution modifier
        u.lv = 1;
        (side == 0 ? btl_st().side_a : btl_st().side_b).push_back(&u);
        for (int32_t i = 0; i < 6; ++i)
            u.drv[static_cast<size_t>(drv_abi + i)] = 10;
        return u;
    }
    // Give: a held condition from a source.
    static void give(unit_t& u, int32_t id, unit_t* src = nullptr)
    {
        cond_app_t a;
        a.id = id;
        a.src = src;
        u.conds.conds[id] = a;
    }
    // Wield: a template in the main hand.
    static void wield(unit_t& u, int32_t tpl)
    {
        u.eqpts.eqps[0] = itm2_t(tpl, 1);
        u.eqpts.eqps[0].owner = &u;
    }
    // Melee: the unit strikes the cell with a plain melee order (no check before it).
    bool melee(unit_t& u, const unit_t& t, uint32_t flags = of_extra)
    {
        return btl_run_order(u, btl_order_t{2, 0, t.pos.x, t.pos.y, flags});
    }
    // Narrow: a text in ASCII ('?' for anything else).
    static std::string narrow(const Str& t)
    {
        std::string s;
        for (char16_t ch : t.view())
            s.push_back(ch < 128 ? static_cast<char>(ch) : '?');
        return s;
    }
    // Log text stored and pending.
    static std::string log_text() { return narrow(adv_log) + narrow(log_pending); }

    std::map<const unit_t*, int32_t> dmg;  // damage of each attacker's attacks (0 or none: a miss)
    std::vector<std::string> trace;       // every attack made, in order
    std::vector<std::array<int32_t, 3>> hands;  // per attack: the attacker's hand items and the slot override

private:
    static void put_tpl(int32_t id, uint32_t wflags, int32_t grp)
    {
        itm_t& tp = itm_db().by_id[id];
        tp.t = 1;
        tp.sub = grp;
        tp.wpn.hands = 1;
        tp.wpn.wflags = wflags;
    }
    static act_t& act(int32_t id, int32_t atk, int32_t rng)
    {
        act_t& a = static_cast<act_t&>(*pwr_new(id, true));
        a.atk = atk, a.def = 1, a.rng = rng, a.cost = 3;
        return a;
    }
    static Pwr& pwr(int32_t id, const char16_t* name, int32_t v = 0)
    {
        Pwr& p = *pwr_new(id, false);
        p.n = Str(name);
        p.v = v;
        return p;
    }
    static void sketch_records()
    {
        act(1, 0, -12).flags = 0x10000;
        act(4, 0, 0).flags = 0x20000;
        act(2, 1, 1).n = Str(u"Strike");
        act(3, 2, 8).n = Str(u"Shoot");
        act(92, 6, 1).n = Str(u"Trip");
        act(343, 0, 0).n = Str(u"Battle Fury");
        act_t& s = act(spl_self, 0, 0);
        s.flags = 0x10 | 0x20000, s.lv_v = 2, s.n = Str(u"Shield of Faith");
        act_t& bolt = act(spl_bolt, 5, 8);
        bolt.flags = 0x10, bolt.lv_v = 3, bolt.def = 4, bolt.n = Str(u"Bolt");
        pwr(51, u"Cleave");
        pwr(52, u"Great Cleave");
        pwr(53, u"Felling Cleave");
        pwr(336, u"Opportunist");
        pwr(361, u"Terrible Fury", 6);
        pwr(1535, u"Rallying Fury", 2);
        pwr(1054, u"Shared Spells");
        pwr(1560, u"Song of Swiftness", 11);
        pwr(1581, u"Disruptive", -4);
        pwr(1618, u"Listening Gift", 3);
    }
    // Scripted hit: the reached lists, the struck list, damage and the dropped flag.
    void scripted_hit(do_act_t& c, const act_outcome_t& o)
    {
        unit_t& t = *o.unit;
        trace.push_back(narrow(c.actor->name) + ">" + narrow(t.name) + " " + std::to_string(c.order.flags));
        hands.push_back({c.actor->eqpts.eqps[0].id, c.actor->eqpts.eqps[1].id, btl_forced_slot});
        const auto it = dmg.find(c.actor);
        const int32_t d = it == dmg.end() ? 0 : it->second;
        do_act_t::reached_t* r = nullptr;
        for (auto& e : c.reached)
            if (e.u == &t) r = &e;
        if (r == nullptr) {
            c.reached.push_back({&t, 0});
            c.reached_units.push_back(&t);
            r = &c.reached.back();
        }
        if (d <= 0)
            return;
        ++r->hits;
        // The battle's own hit-point change: a unit at 0 falls out of the turn order.
        u_change_hp(t, t.hp - d, c.actor);
        c.last_tgt = &t, c.last_dmg = d;
        if (c.act->atk == 1 && !u_vec_has(c.melee_hit, &t))
            c.melee_hit.push_back(&t);
        if (t.hp <= 0)
            c.res |= ar_dropped;
    }

    hook_state_guard_t hooks_;  // every hook, put back afterwards
    btl_scope_t b_{std::vector<std::string>(9, std::string(9, '.'))};  // the field
    int32_t saved_share_ = 0, saved_conc_ = 0, saved_rnd_ = 0;
};

}  // namespace btl_follow_fx
