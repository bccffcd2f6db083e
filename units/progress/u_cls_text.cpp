// Class levels of a unit: the class texts of the sheets and the class-feature values.
#include <array>

#include "app/mk_fmt.h"
#include "base/int_arr.h"
#include "base/live_objs.h"
#include "base/text_rec.h"
#include "rules/cls.h"
#include "rules/cls_fmt.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/vocab.h"
#include "units/progress/u_cls.h"
#include "units/record/u_unit.h"

namespace u_cls_text {

// Tier powers in the order they are asked, and their values once read.
constexpr std::array<int32_t, 4> tier_pwrs{fid::pwr_fury_tier_3, fid::pwr_fury_tier_2, fid::pwr_fury_tier_1,
                                               fid::pwr_cf_fury};
// One cache serves all units, as the values come from the power table and not from a unit.
bool tier_read = false;
std::array<int32_t, 4> tier_vals{};

// Colour of the class-list icon by the penalty.
uint32_t pnt_colour(int32_t pnt) { return pnt <= 0 ? mk_col_zero : pnt <= 20 ? mk_col_orange : mk_col_red; }

}  // namespace u_cls_text

int32_t u_snk_atk_dice(const unit_t& u)
{
    // Both counts add up, so 3 of one power and 2 of the other give 5 dice.
    return u.pwrs.count(fid::pwr_sneak_dice) + u.pwrs.count(fid::pwr_cf_sneak);
}

int32_t u_keen_precision_n(const unit_t& u) { return u.pwrs.count(fid::pwr_cf_keen_precision); }

int32_t u_tier_val(const unit_t& u)
{
    namespace t = u_cls_text;
    // The four values are read together on the first call. After a reload of the power table the
    // old ones stay in use until u_cls_cache_reset is called.
    if (!t::tier_read) {
        for (size_t i = 0; i < t::tier_pwrs.size(); ++i) t::tier_vals[i] = pwr_by_id(t::tier_pwrs[i]).v;
        t::tier_read = true;
    }
    // The loop stops before the last entry, whose value is returned without asking whether the
    // unit has that power. Since the first hit wins, the order of tier_pwrs decides between
    // several known tiers.
    for (size_t i = 0; i + 1 < t::tier_pwrs.size(); ++i)
        if (u.pwrs.has(t::tier_pwrs[i])) return t::tier_vals[i];
    return t::tier_vals.back();
}

// Clearing the flag is enough, as the next u_tier_val overwrites all four values.
void u_cls_cache_reset() { u_cls_text::tier_read = false; }

bool u_cls6_pct(const unit_t& u, int32_t a, int32_t& value)
{
    // The test of a also guards the division below. On each false return value is left as it was.
    if (a <= 0 || !u.pwrs.has(fid::pwr_slow_fall)) return false;
    const int32_t L = class_level(u, 6);
    if (L <= 0) return false;
    // With a = 50 and level 10 the percentage is 100 - 1000 / 50 = 80. The division drops
    // fractions, so a = 30 at level 10 gives 100 - 33 = 67. From level a, or from level 20
    // whatever a is, value becomes 0.
    if (L < a && L < 20)
        value = scale_pct(value, 100 - L * 100 / a);
    else
        value = 0;
    return true;
}

// The range is tested before the shift, because shifting a 32-bit value by a negative count or by
// 32 and more is undefined.
bool bit_set(uint32_t mask, int32_t b) { return b >= 0 && b <= 31 && (mask >> b & 1u) != 0; }

Str abi_short_name(int32_t i)
{
    const text2_t& t = abi_txt(i);
    return t.a.empty() ? t.n : t.a;
}

void u_cls_short_text(const unit_t& u, Str& out)
{
    if (u.clss.empty()) {
        out += cls_by_id(u.cls).n;
        return;
    }
    const std::vector<cls_lv_t> pairs = u_cls_lvs(u);
    for (const cls_lv_t& p : pairs) out.append_fmt(u"%d%s%s/", p.lv, pm_wsp, cls_by_id(p.cls).n);
    // A unit whose clss holds only a lone id adds no text, and dropping a character then would cut
    // into what the caller already had in out.
    if (!pairs.empty()) out.drop_back(1);
}

Str u_cls_icon_text(const unit_t& u, bool short_form)
{
    // A character being made has no class yet: no icon rather than a picture that does not exist.
    if (u.clss.empty() && u.cls == 0) return Str();
    if (u.clss.empty()) return cls_link_text(u.cls, short_form ? Str() : cls_by_id(u.cls).n);
    // The link carries the unit's address as its id; u_of_clss_link later looks that address up
    // among the live units. The colour follows the penalty: 0, then up to 20, then above.
    Str out = str_fmt(u"<ico=ico/clss t=&clss:%p c=#%08x>", static_cast<const void*>(&u),
                      u_cls_text::pnt_colour(u_xcls_xp_pnt(u)));
    if (short_form) return out;
    const std::vector<cls_lv_t> pairs = u_cls_lvs(u);
    for (const cls_lv_t& p : pairs) out += cls_lv_link_text(p.cls, p.lv);
    if (!pairs.empty()) out.drop_back(1);
    return out;
}

Str u_cls_list_text(const unit_t& u, bool pnt)
{
    Str out;
    const int32_t fav = u_fav_cls(u);
    const std::vector<cls_lv_t> pairs = u_cls_lvs(u);
    for (const cls_lv_t& p : pairs) {
        out += cls_line_text(p.lv, p.cls, cls_by_id(p.cls).n);
        // Creature-type levels get the same mark as the favoured class; u_xcls_xp_pnt leaves both
        // out of the penalty.
        if (p.cls == fav || p.cls > cls_u_tp_base) {
            out += txt_par(txt_by_key(u"s_fav_cls").c_str());
        } else if (cls_by_id(p.cls).adv != 0) {
            // An advanced class is followed by the icons of the classes it advances, or by nothing
            // when no pair was recorded for it.
            const std::vector<int32_t> adv = u_adv_clss(u, p.cls);
            if (!adv.empty()) {
                Str icons;
                for (int32_t a : adv) icons += cls_icon_text(a);
                out += txt_par(icons.c_str());
            }
        }
        out += u'\n';
    }
    if (!pairs.empty()) out.drop_back(1);
    // The penalty is worked out only on request, and at 0 neither the rule nor the line is added.
    const int32_t n = pnt ? u_xcls_xp_pnt(u) : 0;
    if (n > 0) out.append_fmt(u"<hr>%s%s<c=r>%d%%</c>", txt_by_key(u"s_xcls_xp_pnt"), pm_col, n);
    return out;
}

Str clss_names_text(const std::vector<int32_t>& ids)
{
    Str out;
    bool any = false;
    for (int32_t c : ids) {
        // Ids outside clss_pc_all are skipped without a separator, so the flag any, not the size
        // of ids, tells whether there is a last "/" to drop.
        if (!int_contains(clss_pc_all.data(), static_cast<int>(clss_pc_all.size()), c)) continue;
        out += cls_by_id(c).n;
        out += u'/';
        any = true;
    }
    if (any) out.drop_back(1);
    return out;
}

Str u_snk_dice_text(int32_t n) { return str_fmt(u"<c=g>+%dd6</c>\t%s", n, pwr_by_id(fid::pwr_cf_sneak).n); }

Str u_keen_precision_text(int32_t n) { return str_fmt(u"<c=g>+%dd6</c>\t%s", n, pwr_by_id(fid::pwr_cf_keen_precision).n); }

const unit_t* u_of_clss_link(const Str& id)
{
    // The cast relies on the live_unit argument limiting the search to units. Callers must expect
    // null, for instance when the unit is gone while its link is still shown.
    return static_cast<const unit_t*>(live_find_link(id.view(), u"&clss:", live_unit));
}
