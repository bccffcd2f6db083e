// Power test fixture: a bare script context, an empty power table and condition store, and the
// hooks and services put back afterwards; a fake unit for the prerequisite tests.
#pragma once

#include <map>
#include <set>
#include <string>

#include "rules/pwr.h"
#include "rules_fixture.h"

// Fake unit: every fact a plain field.
struct fake_unit_t : u_facts_t {
    int32_t lv_ = 1, rank_ = 0, bab_ = 0, caster_lv_ = 0, snk_ = 0, langs_ = 0, nwpns_ = 0, aln_ = 0;
    std::map<int32_t, int32_t> cls_lvs;      // class -> level
    std::map<int32_t, int32_t> cls_adv;      // class -> advanced level (else the class level)
    std::array<int32_t, 6> abis{10, 10, 10, 10, 10, 10};
    std::map<int32_t, int32_t> pwrs;         // power -> times taken
    std::map<int32_t, int32_t> day_uses;     // power -> uses per day
    std::map<int32_t, int32_t> skls;         // skill -> ranks
    std::set<std::pair<int32_t, int32_t>> school_spls;  // (school, level) of known spells
    std::set<int32_t> max_ring_kinds;        // kinds for which a top-ring spell is known
    std::set<int32_t> choices;               // choosing powers with a non-empty list
    std::set<int32_t> spks0;                 // race's spell-like powers
    std::set<std::pair<int32_t, int32_t>> race_wpns;  // (template, kind) the race allows

    int32_t lv() const override { return lv_; }
    int32_t rank() const override { return rank_; }
    std::vector<int32_t> cls_ids() const override {
        std::vector<int32_t> v;
        for (const auto& [c, l] : cls_lvs) v.push_back(c);
        return v;
    }
    int32_t class_level(int32_t c) const override { return get(cls_lvs, c); }
    int32_t cls_lv_adv(int32_t c) const override { return cls_adv.count(c) ? cls_adv.at(c) : class_level(c); }
    int32_t bab() const override { return bab_; }
    int32_t caster_lv() const override { return caster_lv_; }
    int32_t abi(int32_t i) const override { return abis[static_cast<size_t>(i)]; }
    bool knows_pwr(int32_t p) const override { return pwrs.count(p) != 0; }
    int32_t pwr_count(int32_t p) const override { return get(pwrs, p); }
    int32_t pwr_day_uses(int32_t p) const override { return get(day_uses, p); }
    int32_t snk_atk_dice() const override { return snk_; }
    bool skl_req_ok(int32_t s, int32_t min) const override { return skls.count(s) ? skls.at(s) >= min : min <= 0; }
    int32_t lang_count() const override { return langs_; }
    int32_t nwpn_count() const override { return nwpns_; }
    int32_t aln() const override { return aln_; }
    bool has_school_spl(int32_t school, int32_t level) const override { return school_spls.count({school, level}) != 0; }
    bool has_max_ring_spl(int32_t kind) const override { return max_ring_kinds.count(kind) != 0; }
    bool has_pwr_choice(int32_t p) const override { return choices.count(p) != 0; }
    bool race_spk0(int32_t p) const override { return spks0.count(p) != 0; }
    bool race_wpn_ok(int32_t t, int32_t k) const override { return race_wpns.count({t, k}) != 0; }

    static int32_t get(const std::map<int32_t, int32_t>& m, int32_t k) {
        auto it = m.find(k);
        return it == m.end() ? 0 : it->second;
    }
};

// Power test: the rule vocabulary texts, an empty power table; hooks and services restored.
class PwrTest : public RulesTextTest {
protected:
    void SetUp() override {
        RulesTextTest::SetUp();
        saved_cond_ = cond_hooks();
        saved_svc_ = pwr_svc();
        pwrs_free();
        conds_reset();
        pwr_cats_reset();
    }
    void TearDown() override {
        pwrs_free();
        conds_reset();
        pwr_cats_reset();
        dmg_pwr_name_hook_set(nullptr);
        cond_hooks() = saved_cond_;
        pwr_svc() = saved_svc_;
        RulesTextTest::TearDown();
    }
    // Runs a script and loads the power table from it.
    void load(const char* src) {
        ASSERT_TRUE(run(src));
        pwrs_init();
    }
    // A record made in C++ (queries that need no loader).
    Pwr& mk(int32_t id, bool act = false) { return *pwr_new(id, act); }
    act_t& mk_act(int32_t id) { return static_cast<act_t&>(*pwr_new(id, true)); }

    // Expands "{key}" into the name of the text key and "{key|n}" into that text formatted with the
    // number n ("{key|$t}" with the text t), so expectations follow the cached texts.
    static std::string expand(const std::string& s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            size_t e = s[i] == '{' ? s.find('}', i) : std::string::npos;
            if (e == std::string::npos) {
                out.push_back(s[i]);
                continue;
            }
            std::string inner = s.substr(i + 1, e - i - 1);
            size_t bar = inner.find('|');
            const Str& text = get_text(S(inner.substr(0, bar).c_str())).n;
            if (bar == std::string::npos) {
                out += u8(text);
            } else {
                std::string arg = inner.substr(bar + 1);
                out += u8(arg[0] == '$' ? str_fmt(text.c_str(), S(arg.c_str() + 1)) : str_fmt(text.c_str(), std::stoi(arg)));
            }
            i = e;
        }
        return out;
    }

private:
    cond_hooks_t saved_cond_;
    pwr_svc_t saved_svc_;
};
