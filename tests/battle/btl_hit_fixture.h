// Hit fixture: the bundled powers and conditions, a small field with an attacker and a target, action
// records made on demand, the log switched on, and a generator seeded so the dice come out as a
// case needs. Every program-wide value it touches is put back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/rnd.h"
#include "base/snippet.h"
#include "base/str_test_util.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/resolve/btl_hit.h"
#include "battle/resolve/btl_resolution.h"
#include "battle/resolve/btl_roll.h"
#include "battle/btl_test_util.h"
#include "battle/roll_seed.h"
#include "gui/log.h"
#include "rules/pwr.h"
#include "support/bundled_rules_test.h"
#include "units/save/u_battle_difficulty.h"
#include "units/stats/u_stat_q.h"
#include "units/u_hooks.h"

// An order's context owned by a test.
class test_act_t final : public do_act_t {
public:
    using do_act_t::do_act_t;
};

class HitFixture : public BundledRulesTest {
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        // The roll words are read from the bundled texts, not from an earlier test's.
        roll_words_reset();
        saved_rd20_ = rd20;
        saved_on_ = log_on;
        saved_pending_ = log_pending;
        saved_diff_ = btl_diff_cur();
        saved_acc_ = plyr_miss_acc;
        // The units' figures are set by hand: a recalculation after damage must keep them.
        saved_recalc_ = unit_hooks().recalc_stand_in;
        unit_hooks().recalc_stand_in = [](unit_t&) {};
        rd20 = 4;
        log_on = true;
        log_pending = u"";
        plyr_miss_reset();
        b = std::make_unique<btl_scope_t>(std::vector<std::string>(9, std::string(9, '.')));
        a = &b->add(u_spec_t(0, {2, 2}, {}, 0, 30));
        t = &b->add(u_spec_t(1, {3, 2}, {}, 0, 30));
        for (unit_t* u : {a, t})
            u->drv[drv_max_hp] = 30;
    }
    void TearDown() override
    {
        b.reset();
        unit_hooks().recalc_stand_in = saved_recalc_;
        plyr_miss_acc = saved_acc_;
        btl_diff_cur() = saved_diff_;
        log_pending = saved_pending_;
        log_on = saved_on_;
        rd20 = saved_rd20_;
        crt_srand(1);
        roll_words_reset();
        BundledRulesTest::TearDown();
    }
    // Action record of an id with an attack kind and a defence.
    static act_t& mk_act(int32_t id, int32_t atk, int32_t def)
    {
        auto& r = static_cast<act_t&>(*pwr_new(id, true));
        r.atk = atk, r.def = def, r.rng = 1;
        return r;
    }
    // A context of an order of the action against the target's cell.
    std::unique_ptr<test_act_t> ctx(int32_t id) const
    {
        return std::make_unique<test_act_t>(*a, btl_order_t{id, 0, t->pos.x, t->pos.y, 0});
    }
    // A flat damage term: no dice, a fixed amount.
    static dmg_term_t flat(int32_t n, uint32_t flags = 0, uint32_t cre = 0)
    {
        dmg_term_t d;
        d.bonus = n, d.flags = flags, d.cre_flags = cre;
        return d;
    }
    // Gives the unit a power, switched on when asked.
    static void give(unit_t& u, int32_t pwr, bool on = false)
    {
        u.pwrs.owner = &u;
        u.pwrs.add(pwr, false);
        if (on && !u.pwrs.is_on(pwr))
            u.pwrs.toggle(pwr);
    }

    std::unique_ptr<btl_scope_t> b;  // the field
    unit_t* a = nullptr;             // the attacker, side 0
    unit_t* t = nullptr;             // the target, side 1

private:
    int saved_rd20_ = 0;
    bool saved_on_ = false;
    Str saved_pending_;
    btl_diff_cfg_t saved_diff_;
    int32_t saved_acc_ = 0;
    std::function<void(unit_t&)> saved_recalc_;
};

// Roll results of the cases.
inline constexpr roll_res_t hit_full{0, 0, 10, 0, rr_hit};
inline constexpr roll_res_t hit_partial{0, 0, 10, 0, rr_hit | rr_miss4};
