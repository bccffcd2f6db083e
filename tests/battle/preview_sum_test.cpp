// The action preview's number-only modifier sum against the roll's own modifiers, over seeded
// battles: at the start of every round, for every pair of living units and a spread of orders, the
// preview's sum equals the roll's modifier total less the lines only the roll writes, and its miss
// chance equals what the roll added to the record's.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/str_test_util.h"
#include "battle/loop/btl_loop.h"
#include "battle/loop/btl_state.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/resolve/btl_valid.h"
#include "battle/resolve/btl_roll_modifiers.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "support/btl_sim.h"
#include "support/hook_census_gen.h"
#include "support/test_env.h"
#include "units/combat/u_atk_info.h"
#include "units/record/u_unit.h"

namespace preview_sum_test {

// A value line of the attack breakdown: "<c=X>+N</c>\tlabel".
struct mod_line_t {
    int32_t v = 0;       // the value
    std::string label;   // its label
};

// Attack lines: the value lines under the attack heading of a breakdown text (miss-chance lines,
// which carry a per cent sign, are no value lines).
std::vector<mod_line_t> atk_lines(const std::string& txt, const std::string& atk_head)
{
    std::vector<mod_line_t> out;
    bool in_atk = false;
    size_t p = 0;
    while (p <= txt.size()) {
        size_t e = txt.find('\n', p);
        if (e == std::string::npos)
            e = txt.size();
        std::string l = txt.substr(p, e - p);
        p = e + 1;
        if (const size_t h = l.find("<hn c=a>"); h != std::string::npos) {
            in_atk = l.compare(h + 8, atk_head.size() + 5, atk_head + "</hn>") == 0;
            l.erase(0, l.find("</hn>") + 5);
        }
        if (!in_atk || l.size() < 6 || l.compare(0, 3, "<c=") != 0)
            continue;
        const size_t close = l.find("</c>\t");
        if (close == std::string::npos || l.find('%') < close)
            continue;
        out.push_back(mod_line_t{std::stoi(l.substr(5, close - 5)), l.substr(close + 5)});
    }
    return out;
}

// Orders every attacker tries besides its own actions: the default melee and ranged attacks, an
// action that multiplies weapon damage, the maneuvers and actions with modifiers of their own.
constexpr int32_t spread[] = {fid::pwr_atk_melee, fid::pwr_atk_ranged, fid::pwr_act_2814, fid::pwr_act_59,  fid::pwr_mnv_95,
                              fid::pwr_mnv_99,    fid::pwr_act_349,  fid::pwr_act_open_guard, fid::pwr_act_432,
                              fid::pwr_act_449,   fid::pwr_banish_500, fid::pwr_banish_501};

class PreviewSumSim : public ::testing::Test {
protected:
    void SetUp() override
    {
        data_ = std::make_unique<btl_sim_data_t>(test_env::bundled_program_dir());
        ASSERT_TRUE(data_->ok());
    }
    void TearDown() override { data_.reset(); }

    // Labels of the lines that only the roll writes into its total: the gripping penalty, the
    // stance, power 2464, the hit-point threshold, the attack powers against kinds of targets and
    // condition 1135.
    static std::set<std::string> roll_only(const unit_t& a, const btl_order_t& o)
    {
        std::set<std::string> s = {u8(cond_by_id(fid::cond_gripping).n), u8(pwr_by_id(fid::pwr_atk_w).n),
                                   u8(pwr_by_id(fid::pwr_hurt_foe_1).n), u8(pwr_by_id(fid::pwr_hurt_foe_2).n),
                                   u8(cond_by_id(fid::pcond_first_atk_20).n)};
        int32_t st = 0;
        if (stance_roll_mod(a, o.id, o.flags, st) != 0)
            s.insert(u8(cond_by_id(st).n));
        for (int32_t id : pwrs_of_func(1))
            s.insert(u8(pwr_by_id(id).n));
        return s;
    }

    // One situation: the preview against the roll of the order's first record; a line when they differ.
    std::string check(unit_t& a, unit_t& t, const btl_order_t& o)
    {
        const act_t* act = pwr_by_id(o.id).as_act();
        if (act == nullptr)
            return "";
        std::vector<atk_info_t> recs;
        u_atk_info(recs, a, o.id, 0);
        int32_t value = act_tgt_value(o, a, t);
        if (recs.empty() || value == TGT_NONE)
            return "";
        int32_t sum = 0, miss = 0;
        act_roll_mod_sum(a, t, o, *act, sum, miss);
        // The roll writes the last-roll values the battle's statistics read: they are put back.
        const int32_t kept[] = {act_charge_flag, act_fe_bonus, act_smite_bonus};
        atk_info_t r = recs.front();
        const bool rolled = !(act->atk == 0 || act->def == 0 || r.atk == TGT_NONE || value == -TGT_NONE) ||
                            act->pre_vs == 8;
        const size_t txt0 = r.atk_txt.view().size();
        const int32_t miss0 = r.miss_pct;
        {
            do_act_t c(a, o);
            roll_mods(c, r, t, value);
        }
        act_charge_flag = kept[0], act_fe_bonus = kept[1], act_smite_bonus = kept[2];
        if (!rolled)
            return "";  // no attack roll: the roll drops its attack text
        ++situations;
        const std::string txt = u8(r.atk_txt.view().substr(txt0));
        const std::set<std::string> own = roll_only(a, o);
        int32_t shared = r.mod_sum;
        for (const mod_line_t& l : atk_lines(txt, atk_head)) {
            if (own.count(l.label) != 0)
                shared -= l.v;
            else
                ++seen[l.label];
        }
        nonzero += sum != 0 ? 1 : 0;
        if (shared == sum && r.miss_pct - miss0 == miss)
            return "";
        return "order " + std::to_string(o.id) + " flags " + std::to_string(o.flags) + " of " + u8(a.name) +
               " at " + std::to_string(a.pos.x) + "," + std::to_string(a.pos.y) + " facing " +
               std::to_string(a.btl.facing) + " against " + u8(t.name) + ": preview " + std::to_string(sum) +
               " miss " + std::to_string(miss) + ", roll's shared part " + std::to_string(shared) + " miss " +
               std::to_string(r.miss_pct - miss0) + "\n" + txt + "\n";
    }

    // Every pair of living units, each order of the spread and of the attacker's own actions, with
    // and without the extra-attack and gripping flags. The battles seldom bring a unit down prone or
    // helpless, so each pair is also tried as if the target lay prone or helpless or the attacker
    // lay prone; an attacker within two cells of its target also faces each way, so that charges
    // come up.
    void check_round()
    {
        for (unit_t* a : btl_st().units) {
            if (a->hp <= 0)
                continue;
            std::set<int32_t> ids(std::begin(spread), std::end(spread));
            for (const auto& [id, ent] : a->pwrs.ents)
                if (pwr_by_id(id).as_act() != nullptr)
                    ids.insert(id);
            for (unit_t* t : btl_st().units)
                if (t != a && t->hp > 0)
                    for (int32_t id : ids)
                        check_pair(*a, *t, id);
        }
    }

    // One attacker, target and action in every variant of the situation.
    void check_pair(unit_t& a, unit_t& t, int32_t id)
    {
        btl_order_t o;
        o.id = id;
        o.x = t.pos.x, o.y = t.pos.y;
        const auto one = [&] {
            if (std::string f = check(a, t, o); !f.empty() && ++faults <= 5)
                report += f;
        };
        for (uint32_t fl : {0u, 0x1u, 0x200u}) {
            o.flags = fl;
            one();
        }
        o.flags = 0;
        const int32_t facing = a.btl.facing;
        if (std::abs(a.pos.x - t.pos.x) <= 2 && std::abs(a.pos.y - t.pos.y) <= 2)
            for (a.btl.facing = 0; a.btl.facing < 8; ++a.btl.facing)
                one();
        a.btl.facing = facing;
        const uint32_t t_flags = t.conds.flags;
        t.conds.flags |= 0x200u;  // helpless
        one();
        t.conds.flags = t_flags;
        for (unit_t* u : {&t, &a}) {
            if (u->conds.has(fid::cond_prone))
                continue;
            u->conds.conds.emplace(fid::cond_prone, cond_app_t{});
            one();
            u->conds.conds.erase(fid::cond_prone);
        }
    }

    std::unique_ptr<btl_sim_data_t> data_;  // the bundled data
    hook_state_guard_t hooks_;              // every hook, put back afterwards
    std::string atk_head;                   // the attack breakdown's heading
    int32_t situations = 0;                 // rolls compared
    int32_t nonzero = 0;                    // of them with a preview sum other than 0
    int32_t faults = 0;                     // that differed
    std::string report;                     // the first ones
    std::map<std::string, int32_t> seen;    // shared lines seen, by label
};

TEST_F(PreviewSumSim, PreviewSumIsTheRollsSharedModifiers)
{
    atk_head = u8(get_text(u"s_atk_roll_mods").n);
    ASSERT_FALSE(atk_head.empty());
    btl_sim_watch_t w;
    w.event = [&](const std::string& line) {
        if (line.rfind("round ", 0) == 0)
            check_round();
    };
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        btl_sim_cfg_t cfg;
        cfg.seed = seed;
        ASSERT_EQ(btl_sim_run(cfg, w).error, "") << "seed " << seed;
    }
    EXPECT_EQ(faults, 0) << report;
    // The battles must bring up the circumstances, not only plain attacks in the open.
    std::string labels;
    for (const auto& [l, n] : seen)
        labels += l + " " + std::to_string(n) + "; ";
    EXPECT_GT(situations, 1000);
    EXPECT_GT(nonzero, 100);
    for (int32_t cir : {3, 2, 5, 8, 9, 10, 12, 7, 11})
        EXPECT_NE(seen.count(u8(cir_by_idx(cir).n)), 0u) << u8(cir_by_idx(cir).n) << " never seen; seen: " << labels;
}

}  // namespace preview_sum_test
