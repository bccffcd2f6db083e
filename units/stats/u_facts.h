// The unit as the power rules see it: a read-only view answering from the unit record.
#pragma once

#include "rules/pwr_facts.h"
#include "units/record/u_unit.h"

// Unit facts: the power rules' view of one unit.
class unit_facts_t : public u_facts_t {
public:
    explicit unit_facts_t(const unit_t& u) : u_(u) {}

    int32_t lv() const override { return u_.lv; }
    int32_t rank() const override { return u_.rank; }
    std::vector<int32_t> cls_ids() const override;
    int32_t class_level(int32_t cls) const override;
    int32_t cls_lv_adv(int32_t cls) const override;
    int32_t bab() const override;
    int32_t caster_lv() const override;
    int32_t abi(int32_t i) const override;
    bool knows_pwr(int32_t pwr) const override { return u_.pwrs.has(pwr); }
    int32_t pwr_count(int32_t pwr) const override { return u_.pwrs.count(pwr); }
    int32_t pwr_day_uses(int32_t pwr) const override;
    int32_t snk_atk_dice() const override;
    bool skl_req_ok(int32_t skl, int32_t min) const override;
    int32_t lang_count() const override { return static_cast<int32_t>(u_.langs.size()); }
    int32_t nwpn_count() const override;
    int32_t aln() const override { return u_.aln; }
    bool has_school_spl(int32_t school, int32_t level) const override;
    bool has_max_ring_spl(int32_t kind) const override;
    bool has_pwr_choice(int32_t pwr) const override;
    bool race_spk0(int32_t pwr) const override;
    bool race_wpn_ok(int32_t tmpl, int32_t kind) const override { return u_.race_wpn_ok(tmpl, kind); }

private:
    const unit_t& u_;  // the unit answered for
};
