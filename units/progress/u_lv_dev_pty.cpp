// Level-up steps of the dialog and the player party's level-up commands.
#include <algorithm>
#include <limits>

#include "app/ani.h"
#include "base/txt.h"
#include "gui/box.h"
#include "rules/cls.h"
#include "units/progress/u_cls.h"
#include "units/make/u_gen.h"
#include "units/progress/u_lv_choices.h"
#include "units/progress/u_lv_dev.h"
#include "units/powers/u_pwr_q.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"

namespace u_lv_dev_pty {

// Step masks of the dialog.
constexpr int32_t mask_new_bld = 385;    // bld, lvup_misc, lvup_done
constexpr int32_t mask_new_free = 318;   // race, cls, abis, skls, feats, lvup_done
constexpr int32_t mask_built = 256;      // lvup_done
constexpr int32_t mask_lv = 276;         // cls, skls, lvup_done
constexpr int32_t mask_all = 447;        // every step but spls
constexpr int32_t bit_abis = 1 << lvs_abis;
constexpr int32_t bit_feats = 1 << lvs_feats;
constexpr int32_t bit_spls = 1 << lvs_spls;

// Classes whose level advances the spells of other classes.
constexpr uint32_t clsf_adv_spls = clsf_adv_any | clsf_adv_arcane | clsf_adv_divine;

// The spells of class c to choose, named in the record.
void add_spl_choice(const unit_t& u, int32_t c, lvup_steps_t& r)
{
    const int32_t k = u_cls_lv_adv(u, c);
    const int32_t n = u_spl_choice_count(u, c, k);
    if (n <= 0) return;
    r.mask |= bit_spls;
    r.spls = static_cast<int32_t>(std::min<int64_t>(int64_t{r.spls} + n, std::numeric_limits<int32_t>::max()));
    r.spl_cls = c;
    r.spl_cls_lv = k;
}

// The player party's members, without empty places.
std::vector<unit_t*> members()
{
    std::vector<unit_t*> v = xp_pty_members();
    std::erase(v, nullptr);
    return v;
}

// A member that can level up now: alive, with the experience and below the cap.
bool ready(const unit_t& u) { return u.hp > 0 && can_lv_up(u); }

}  // namespace u_lv_dev_pty

const char16_t* lvup_step_name(int32_t i)
{
    static constexpr const char16_t* names[] = {u"bld",  u"race",  u"cls",       u"abis",     u"skls",
                                                u"feats", u"spls", u"lvup_misc", u"lvup_done"};
    return i >= 0 && i <= 8 ? names[i] : names[0];
}

void lvup_plan_flags(const unit_t& u, lvup_steps_t& r)
{
    namespace p = u_lv_dev_pty;
    const int32_t kind = r.kind;
    r = lvup_steps_t{};
    r.kind = kind;
    if (kind == 0) {
        r.mask = p::mask_new_bld;
    } else if (kind == 1) {
        r.mask = p::mask_new_free;
    } else if (u.bld > 0) {
        r.mask = p::mask_built;
    } else {
        r.mask = p::mask_lv;
        if (u.lv % lv_abi_lvs() == 0) r.mask |= p::bit_abis;
        if ((u.lv == 1 || u.lv % lv_feat_lvs() == 0) && u_feat_count(u, 0, u.lv, 0) > 0)
            r.mask |= p::bit_feats;
    }
}

void lvup_plan_all(lvup_steps_t& r)
{
    r = lvup_steps_t{};
    r.mask = u_lv_dev_pty::mask_all;
}

bool lv_dev_trk_box(int32_t& value, int32_t lo, int32_t hi, const Str& caption)
{
    const auto& seam = u_lv_dev_hooks().trk_box;
    return seam ? seam(value, lo, hi, caption) : z_trk_box(value, lo, hi, 1, {}, caption, nullptr, 0, {});
}

void lv_dev_choices(unit_t& u, int32_t cls, int32_t cls_lv)
{
    if (const auto& seam = u_lv_dev_hooks().lv_up_choices)
        seam(u, cls, cls_lv);
    else
        apply_level_up_choices(u, cls, cls_lv);
}

void lvup_plan_cls(unit_t& u, int32_t cls, int32_t k, lvup_steps_t& r)
{
    namespace p = u_lv_dev_pty;
    u_add_cls_lv_pwrs(u, cls, k);
    lv_dev_choices(u, cls, k);
    r.feats = u_feat_count(u, cls, k, r.kind == 0 || r.kind == 1 ? lvf_first : 0);
    if (r.feats > 0) r.mask |= p::bit_feats;
    if (!(cls_by_id(cls).flags & p::clsf_adv_spls)) {
        lvup_plan_spls(u, cls, r);
        return;
    }
    // The classes it advances: those learning every spell first, then those that choose.
    const std::vector<int32_t> adv = u_adv_clss(u, cls);
    for (int32_t a : adv)
        if (cls_by_id(a).spls_per_lv == -1) lvup_plan_spls(u, a, r);
    for (int32_t a : adv) {
        const int32_t s = cls_by_id(a).spls_per_lv;
        if (s != 0 && s != -1) p::add_spl_choice(u, a, r);
    }
}

void lvup_plan_spls(unit_t& u, int32_t cls, lvup_steps_t& r)
{
    const int32_t s = cls_by_id(cls).spls_per_lv;
    if (s == 0) return;
    if (s == -1)
        u_learn_all_spls(u, cls, u_cls_lv_adv(u, cls));
    else
        u_lv_dev_pty::add_spl_choice(u, cls, r);
}

bool plyr_pty_can_lv_up()
{
    const std::vector<unit_t*> m = u_lv_dev_pty::members();
    return std::any_of(m.begin(), m.end(), [](const unit_t* u) { return u_lv_dev_pty::ready(*u); });
}

int32_t plyr_pty_lv_up_count()
{
    const std::vector<unit_t*> m = u_lv_dev_pty::members();
    return static_cast<int32_t>(std::count_if(m.begin(), m.end(), [](const unit_t* u) { return u_lv_dev_pty::ready(*u); }));
}

int32_t plyr_pty_lv_up_dlg(bool count_only)
{
    namespace p = u_lv_dev_pty;
    std::vector<unit_t*> cands;
    for (unit_t* u : p::members())
        if (u->bld > 0 && p::ready(*u)) cands.push_back(u);
    if (count_only || cands.empty()) return static_cast<int32_t>(cands.size());

    std::vector<unit_t*> picked;
    const auto& pick = u_pwr_q_hooks().sel_pcs_dlg_run;
    if (pick) {
        // Everyone ready starts checked; no cap, so no count row.
        if (!pick(cands, 0, 0x1000, picked)) return 0;
        std::erase(picked, nullptr);
    } else {
        picked = cands;
    }
    if (picked.empty()) return 0;

    int32_t low = std::numeric_limits<int32_t>::max(), high = 0;
    for (const unit_t* u : picked) {
        low = std::min(low, ecl(*u));
        high = std::max(high, lv_of_xp(u->xp));
    }
    low = low < std::numeric_limits<int32_t>::max() ? low + 1 : low;
    high = std::min(high, lv_cap());
    // Nobody picked can rise inside the cap.
    if (high < low) return 0;
    int32_t target = high;
    const Str caption = get_text(u"s_lv_up_x").n;
    if (!lv_dev_trk_box(target, low, high, caption))
        return 0;
    target = std::clamp(target, low, high);

    int32_t n = 0;
    for (unit_t* u : picked) {
        const int32_t t = std::min(target, lv_of_xp(u->xp));
        const int32_t e = ecl(*u);
        if (e >= t) continue;
        u_gain_lvs(*u, 0, t - e, true);
        ani_notify_text(u->name_or_unnamed(), 0xFFF8F8EE, 17, 0);
        ++n;
    }
    return n;
}

void plyr_pty_first_lv_up()
{
    const auto& dlg = u_lv_dev_hooks().lv_up_dlg;
    for (unit_t* u : u_lv_dev_pty::members()) {
        while (u_lv_dev_pty::ready(*u)) {
            const int32_t before = u->lv;
            if (!dlg || !dlg(*u)) return;
            // A dialog that took no level would be asked again for ever.
            if (u->lv == before) break;
        }
    }
}
