// Level-up services: the context, the step plan and the unit operations of the dialog's steps.
#include "units/progress/u_lvup_svc.h"

#include <algorithm>

#include "rules/aln.h"
#include "rules/cls.h"
#include "rules/hr.h"
#include "rules/langs.h"
#include "rules/lv_cost.h"
#include "rules/race.h"
#include "rules/rconst.h"
#include "rules/u_bld.h"
#include "units/progress/u_cls.h"
#include "units/make/u_gen.h"
#include "units/progress/u_lv_dev.h"
#include "units/progress/u_prereq.h"
#include "units/make/u_random_pcs.h"
#include "units/progress/u_skls.h"
#include "units/record/u_gear.h"
#include "units/record/u_unit.h"

// Set it through lvup_open_set, which moves skl_create_flag with it; changed alone, the skill
// breakdown would go on reading ability scores the other way.
int32_t lvup_open = 0;

namespace lvup_svc_cpp {

// The custom build: the player decides every step.
constexpr int32_t bld_custom = -2;
// The alignments a character may hold.
constexpr int32_t aln_first = 1, aln_last = 9;
// Alignment record of a class that allows every alignment.
constexpr int32_t aln_any = 20;

// The plan record of the dialog's context, so the shared planners can fill it.
lvup_steps_t steps_of(const lvup_ctx_t& c)
{
    lvup_steps_t r;
    r.kind = c.mode;
    r.mask = c.steps;
    r.feats = c.feats;
    r.spls = c.spls;
    r.spl_cls = c.spl_cls;
    r.spl_cls_lv = c.spl_cls_lv;
    return r;
}

// The planned fields back into the context.
void put_steps(const lvup_steps_t& r, lvup_ctx_t& c)
{
    // The mode is not copied back: planners read it as r.kind, while c.mode stays as the dialog
    // set it, even after lvup_plan_custom, whose record is given no kind.
    c.steps = r.mask;
    c.feats = r.feats;
    c.spls = r.spls;
    c.spl_cls = r.spl_cls;
    c.spl_cls_lv = r.spl_cls_lv;
}

}  // namespace lvup_svc_cpp

lvup_ctx_t& lvup_ctx()
{
    static lvup_ctx_t c;
    return c;
}

void lvup_open_set(bool on)
{
    lvup_open = on ? 1 : 0;
    skl_create_flag = on;
}

void lvup_plan(const unit_t& u, lvup_ctx_t& c)
{
    // Starts from a fresh record and not from steps_of, so picks planned earlier in c do not reach
    // the planner; put_steps then overwrites all five planned fields.
    lvup_steps_t r;
    r.kind = c.mode;
    lvup_plan_flags(u, r);
    lvup_svc_cpp::put_steps(r, c);
}

void lvup_plan_custom(lvup_ctx_t& c)
{
    lvup_steps_t r;
    lvup_plan_all(r);
    lvup_svc_cpp::put_steps(r, c);
}

void lvup_cls_level(unit_t& u, int32_t cls, int32_t cls_lv, lvup_ctx_t& c)
{
    // Unlike lvup_plan, this builds on the steps already offered, so the rest of the mask survives
    // a visit of the class page.
    lvup_steps_t r = lvup_svc_cpp::steps_of(c);
    // Spells planned by an earlier visit of the class page are planned anew.
    r.mask &= ~(1 << lvs_spls);
    // Zeroed so that the counts of a class chosen before cannot stay behind when lvup_plan_cls
    // leaves a field untouched.
    r.feats = r.spls = r.spl_cls = r.spl_cls_lv = 0;
    lvup_plan_cls(u, cls, cls_lv, r);
    lvup_svc_cpp::put_steps(r, c);
}

void u_new_pc(unit_t& u)
{
    u_clear_dev(u);
    u.bld = 0;
    u.kind = 2;
    u.rank = 1;
    u.abis = {10, 10, 10, 10, 10, 10};
    u.abis4 = {};
    // Comes after the scores are assigned, so that the starting abilities kept are the six tens.
    u.keep_init_abis();
}

void u_relv_reset(unit_t& u)
{
    u_clear_dev(u);
    // This build value also keeps u_init_skl_pts and u_add_skl_pts from spending skill points by
    // themselves, and sends lvup_raise_lv down its custom branch.
    u.bld = lvup_svc_cpp::bld_custom;
    u.abis4 = {};
}

void u_from_bld(unit_t& u, int32_t b, int32_t r, int32_t c)
{
    u.bld = b;
    u.lv = 1;
    u.kind = 2;
    u.rank = 1;
    u_setup_bld(u, b, r, c);
}

void u_rec_cls_lv(unit_t& u, int32_t c, int32_t n) { u_note_cls_lv(u, c, n); }

void bld_all_abis(unit_t& u)
{
    // Tests the level already reached, so the caller raises u.lv first. With an interval of 10,
    // reaching level 20 adds 1 to all six scores and reaching 21 adds nothing.
    if (hr_abis_10 != 0 && u.lv % lv_all_abi_lvs() == 0)
        for (int32_t& a : u.abis) ++a;
}

void lvup_raise_lv(unit_t& u, int32_t& cls, int32_t& cls_lv)
{
    cls = cls_lv = 0;
    // Covers the custom build and also build 0, which u_new_pc sets. The zeros in cls and cls_lv
    // then tell the caller that the class is still to be chosen.
    if (u.bld <= 0) {
        ++u.lv;
        bld_all_abis(u);
        return;
    }
    // A unit build decides the level as the automatic development does.
    u_gain_lv(u, 0);
    // The development reports its choice through these two globals, so they are read right after
    // u_gain_lv, before another unit's level can replace them.
    cls = u_dev_cur_cls;
    cls_lv = u_dev_cur_cls_lv;
}

bool cls_aln_ok(const unit_t& u, int32_t c) { return u_aln_ok_for_cls(u, cls_by_id(c)); }

bool u_zbm_rule(const unit_t& u, int32_t c) { return cls_alt_pwr_req(u, c); }

void cls_start_pwrs(unit_t& u, int32_t c) { u_add_cls_profs(u, c); }

void u_race_pwrs(unit_t& u, int32_t m) { u_add_mon_race_pwrs(u, m); }

bool u_race_hd(unit_t& u)
{
    const race_t& r = race_by_id(u.race);
    const int32_t hd = race_hd_eff(r);
    // Leaves before the first write, so a false result means the unit is unchanged.
    if (hd <= 0) return false;
    const int32_t tp_cls = cls_u_tp_base + r.t;
    // Class and level replace what the unit had. With 3 hit dice it becomes level 3 of the class
    // numbered cls_u_tp_base plus the race's type, and the class record gets 3 levels at once.
    u.cls = tp_cls;
    u.lv = hd;
    cls_start_pwrs(u, tp_cls);
    u_rec_cls_lv(u, tp_cls, hd);
    return true;
}

bool race_picks_bonus(int32_t race) { return race_free_abis(race_by_id(race)); }

std::array<int32_t, 6> u_race_abis_list(const unit_t& u)
{
    std::array<int32_t, 6> out{};
    const std::vector<int32_t>& mods = race_abi_mods(race_by_id(u.race));
    // Bounded by both sizes: a shorter list leaves the remaining adjustments at 0, and entries
    // past the sixth are ignored.
    for (size_t i = 0; i < out.size() && i < mods.size(); ++i) out[i] = mods[i];
    return out;
}

void u_add_race_abis(unit_t& u, const std::array<int32_t, 6>& adj) { u_apply_race_abis(u, adj); }

void u_set_init_abis(unit_t& u) { u.keep_init_abis(); }

void u_pick_langs(unit_t& u, bool ask)
{
    const race_t& r = race_by_id(u.race);
    const cls_t& c = cls_by_id(u.cls);
    // Race and class must be set on the unit by now, since both sources are looked up through
    // them. The race has no third list to give, hence the empty one.
    const langs_src_t rs{r.langs_auto, r.langs_ex, {}};
    const langs_src_t cs{c.langs_auto, c.langs_ex, c.langs_rp};
    u_langs_t ul{u.langs, u.abis[3], u.kind};
    u_init_langs(ul, rs, cs, ask);
    u.langs = std::move(ul.langs);
}

void u_start_eqpt(unit_t& u)
{
    const std::vector<int32_t>& bl = u_bld_by_id(u.bld).eqpts;
    const std::vector<int32_t>& rl = race_by_id(u.race).hd_eqpts;
    // An empty list counts as no list and hands over to the next source, so a build without
    // equipment still gets the race's or the default kit.
    if (u.bld > 0 && !bl.empty())
        u.eqpts.fill(bl, 0);
    else if (!rl.empty())
        u.eqpts.fill(rl, 0);
    else
        u_default_eqpts(u);
}

void u_new_refresh(unit_t& u)
{
    u.recalc_full(1);
    u.act_bar.fill_default();
}

// The test for k > 0 keeps a class whose first_ring_lv is 0 from matching level 0.
bool cls_is_first_spl_lv(int32_t c, int32_t k) { return k > 0 && cls_by_id(c).first_ring_lv == k; }

std::vector<int32_t> u_alns_allowed(const unit_t& u)
{
    namespace s = lvup_svc_cpp;
    std::vector<int32_t> out;
    // A unit with no class recorded yet falls back on its current class field.
    int32_t c = u_last_cls(u);
    if (c == 0) c = u.cls;
    const int32_t a = cls_by_id(c).aln;
    // A class without a limit names no record: every alignment is open, not none.
    const bool any = hr_cls_aln_0 != 0 || a == 0 || a == s::aln_any;
    const std::vector<int32_t>& ns = u_aln_by_id(a).ns;
    // The result is in ascending order, and it can be empty when the record lists none of the
    // nine.
    for (int32_t i = s::aln_first; i <= s::aln_last; ++i)
        if (any || std::find(ns.begin(), ns.end(), i) != ns.end()) out.push_back(i);
    return out;
}

void u_rand_looks(unit_t& u) { pc_face(u); }

int32_t lvup_relv_fee(const unit_t& u)
{
    const int32_t fee = level_cost2(u.lv);
    return rc::relv_pct == 100 ? fee : level_cost_pct(fee, rc::relv_pct);
}
