// Item prices and weights.
#include "items/itm_price.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "items/ie.h"
#include "items/imat.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "rules/fixed_ids.h"

namespace itm_price {

// Template ids whose material rules differ: the two shields with their own material prices and weights.
constexpr int32_t tmpl_shd_a = fid::itm_tpl_shd1;
constexpr int32_t tmpl_shd_b = fid::itm_tpl_shd2;

// Whole part of a figure, held inside int32 (huge weights saturate instead of overflowing).
int32_t trunc32(double v)
{
    // Needed before the clamp, which would let a NaN through to the integer cast, where the result
    // is undefined.
    if (std::isnan(v)) return 0;
    const double t = std::trunc(v);
    return static_cast<int32_t>(std::clamp(t, double(std::numeric_limits<int32_t>::min()),
                                           double(std::numeric_limits<int32_t>::max())));
}

// Double weapon: two heads, double price.
bool is_double(const itm_t& tp) { return tp.wpn.hands == 4; }

// Price of the arms and armour types.
double arms_price(const itm2_t& it, const itm_t& tp)
{
    // The parts are summed independently, so masterwork is charged on top of an enhancement: a
    // single-headed masterwork weapon at +1 adds 2000 and 300 to its base cost.
    double p = tp.cost + enh_price(tp, it.enh) + it.ies_price();
    if (it.flags & itm_f_bow_cs) p += bow_cs_cost(it.enh);
    if (it.flags & itm_f_bow_mg) p += bow_mg_cost(it.enh);
    p += mat_cost(it.id, it.mat);
    if (it.flags & itm_f_mw) p += mw_cost(tp);
    return p;
}

}  // namespace itm_price

double enh_price(const itm_t& tp, int32_t enh)
{
    // Worked in double so that the square cannot overflow an int. A single-headed weapon at +3
    // gives 9000 x 2 = 18000, ammunition at +1 gives 1000 / 50 = 20.
    double p = double(enh) * double(enh) * 1000.0;
    if (tp.t == 1) p *= itm_price::is_double(tp) ? 4 : 2;
    if (tp.t == 3) p /= 50;
    return p;
}

double ie_price(const itm_t& tp, int32_t e, int32_t enh)
{
    const ie_t& ie = item_effect(e);
    double lv = ie.ench_lv;
    // A fixed effect keeps its own level, while others grow with the enhancement and cost nothing
    // at 0. Level 1 at +3 with a multiplier of 1 gives 3 x 3 x 1000 = 9000.
    if (!(ie.flags & ie_f_fixed)) lv *= enh;
    double p = lv * lv * 1000.0 * ie.cost_mul;
    if (itm_price::is_double(tp)) p *= 2;
    return p;
}

double ie_avg_price(int32_t tmpl_id, int32_t enh)
{
    const std::vector<int32_t> c = ie_candidates(tmpl_id, enh);
    // Guards the division below against an empty candidate list.
    if (c.empty()) return 0;
    const itm_t& tp = item_template(tmpl_id);
    double sum = 0;
    for (int32_t e : c) sum += ie_price(tp, e, enh);
    return sum / double(c.size());
}

double ie_rnd_price(int32_t tmpl_id, int32_t enh, int32_t n)
{
    const double p = n * ie_avg_price(tmpl_id, enh);
    return n >= 2 ? p * 1.5 : p;
}

// Sums the template's built-in effects and the item's own slots. An unrolled slot is charged the
// mean price of its possible effects, so a price exists before the roll.
double itm2_t::ies_price() const
{
    const itm_t& tp = item_template(id);
    double sum = 0, avg = -1;
    int32_t counted = 0;
    auto add = [&](int32_t e) {
        if (e == 0) return;
        ++counted;
        if (e == ie_id_to_roll) {
            // The mean walks all candidates, so it is worked out at the first unrolled slot and
            // reused once it is 1 or more.
            if (avg < 1) avg = ie_avg_price(id, enh);
            sum += avg;
        } else {
            sum += ie_price(tp, e, enh);
        }
    };
    for (int32_t e : tp.bes) add(e);
    for (int32_t e : ies) add(e);
    // The surcharge counts filled slots from both lists together: one built-in effect of 2000 and
    // one rolled of 8000 give 15000.
    return counted > 1 ? sum * 1.5 : sum;
}

int32_t mw_cost(const itm_t& tp)
{
    if (tp.t == 3) return 6;
    if (tp.t == 1) return itm_price::is_double(tp) ? 600 : 300;
    return 150;
}

// The 300 applies only at 0 or below, where the square would give no sensible price; +1 costs 500
// and +2 costs 2000.
double bow_cs_cost(int32_t enh) { return enh <= 0 ? 300.0 : 500.0 * double(enh) * double(enh); }

double bow_mg_cost(int32_t enh) { return 2 * bow_cs_cost(enh); }

int32_t mat_cost(int32_t tmpl_id, int32_t mat)
{
    const itm_t& tp = item_template(tmpl_id);
    using itm_price::tmpl_shd_a, itm_price::tmpl_shd_b;
    switch (mat) {
    case imat_bane:
        if (tp.t == 3) return 2;
        if (tp.t != 1) return 0;
        // The light flag is tested before the hands, so a light weapon costs 20 whatever its hand
        // count.
        if (tp.wpn.wflags & wf_light) return 20;
        return tp.wpn.hands == 1 ? 90 : 180;
    case imat_light:
        if (tp.t == 2) return tmpl_id == tmpl_shd_a ? 1006 : tmpl_id == tmpl_shd_b ? 1013 : 1000;
        if (tp.t == 4) return tp.sub == 1 ? 1000 : tp.sub == 2 ? 4000 : 9000;
        // Everything except types 2 and 4 is priced by weight here, ammunition included: a weight
        // of 4 gives 2000.
        return itm_price::trunc32(500 * tp.wt);
    case imat_hard:
        switch (tp.t) {
        case 1: return 3000;
        case 2: return tmpl_id == tmpl_shd_a ? 5006 : tmpl_id == tmpl_shd_b ? 5013 : 5000;
        case 3: return 60;
        case 4: return tp.sub == 1 ? 5000 : tp.sub == 2 ? 10000 : 15000;
        default: return 0;
        }
    // The weight part loses its fraction before the sum: a single-headed weapon of weight 2.25
    // gives 300 + 22 = 322.
    case imat_wood: return itm_price::trunc32(double(mw_cost(tp)) + itm_price::trunc32(10 * tp.wt));
    default: return 0;
    }
}

int32_t enh_mat_cost(int32_t tmpl_id, int32_t enh, int32_t mat)
{
    // Only the enhancement part is quartered, the material is charged in full. A single-headed
    // weapon at +1 adds 2000 / 4 = 500.
    const double q = std::floor(enh_price(item_template(tmpl_id), enh) / 4);
    return itm_price::trunc32(double(mat_cost(tmpl_id, mat)) + q);
}

double itm2_t::value() const
{
    const itm_t& tp = item_template(id);
    if (tp.t >= 1 && tp.t <= 4) return itm_price::arms_price(*this, tp);
    if (tp.t >= 5 && tp.t <= 16) {
        // A template cost above 0 is the final price, and neither effects nor the factors below
        // change it.
        if (tp.cost > 0) return tp.cost;
        double p = ies_price();
        if (tp.t == 16) p *= 1.5;
        // The clamp keeps the factor between 1 and 6, so a rarity of 0 cannot make the item free.
        if (tp.f & 0x20) p *= std::clamp(tp.rare, 1, 6);
        return p;
    }
    if (id == itm_id_potion) return pwr_price();
    if (id == itm_id_scroll) return 1125;
    // Without the masterwork flag this item falls through to the general rule below.
    if (id == itm_id_mw_flask && (flags & itm_f_mw)) return 100;
    double p = tp.cost;
    if (itm_mat_exists(mat)) p *= itm_mat_by_id(mat).cost;
    if (flags & itm_f_edged) p *= 2;
    // Cost, material and edge multiply: a cost of 10 with a material factor of 3 and the edged
    // flag gives 60.
    return p;
}

double itm2_t::sell_value() const
{
    const int32_t t = item_template(id).t;
    // Types 19 to 30 sell for half their value and the rest for a tenth, so a value of 1000 brings
    // 500 or 100.
    return value() * (t >= 19 && t <= 30 ? 50 : 10) / 100;
}

double itm2_t::weight() const
{
    const itm_t& tp = item_template(id);
    double w = tp.wt;
    if (id == itm_id_mw_flask) w += 1;
    if (tp.t >= 1 && tp.t <= 4) {
        if (mat == imat_light || mat == imat_hard) {
            // These weights replace the template's and must be set before the halving, which then
            // applies to them as well.
            if (id == itm_price::tmpl_shd_a) w = 6;
            if (id == itm_price::tmpl_shd_b) w = 15;
        }
        if (mat_halves_weight(mat)) w /= 2;
    } else if (itm_mat_exists(mat)) {
        const double f = itm_mat_by_id(mat).wt;
        w *= f;
        // A factor above 1 counts only half: weight 2 with factor 3 gives 3, while factor 0.5
        // gives 1.
        if (f > 1) w /= 2;
    }
    // Comes last so that the extra fifth is taken from the weight after material: 10 becomes 12.
    if (flags & itm_f_edged) w += w / 5;
    return w;
}
