// The party purse.
#include "units/party/u_pty_gold.h"

#include <cmath>

#include "app/ani.h"
#include "app/scene.h"
#include "base/text_rec.h"
#include "base/txt.h"
#include "gui/box.h"
#include "units/party/u_pty.h"

namespace pty_gold {

// Refusal font; notice font.
constexpr int32_t refuse_font = 19;
constexpr int32_t note_font = 17;
// Sign colours of the signed gold text.
constexpr uint32_t col_pos = 0xFF66EE99, col_neg = 0xFFEE3366, col_zero = 0xFFF8F8EE;

// Set: the purse becomes the rounded sum; non-finite amounts never reach it.
void set_sum(double s) { plyr_pty().gold = gold_round(s); }

// Notes: the notice flags with a text.
void notes(const Str& text, int32_t flags)
{
    // Masking keeps the rescan and check bits from ui_notify, which gets just the float and log
    // bits.
    if (flags & (gold_ntf_float | gold_ntf_log))
        ui_notify(text, gold_col_note, note_font, static_cast<uint32_t>(flags & (gold_ntf_float | gold_ntf_log)));
    // A payment or a refund may change what lies under the mouse (a price, a greyed button).
    if (flags & gold_ntf_rescan)
        gold_rescan_mouse();
}

}  // namespace pty_gold

void gold_rescan_mouse()
{
    if (const auto& seam = gold_hooks().rescan_mouse)
        seam();
    else
        scene_refresh_hover();
}

gold_hooks_t& gold_hooks()
{
    // Built on the first call, so code that fills a hook during static start-up still finds a
    // constructed set.
    static gold_hooks_t h;
    return h;
}

bool gold_confirm(const Str& q, int32_t box_flags)
{
    const auto& seam = gold_hooks().confirm;
    return seam ? seam(q) : z_cfm_box(q, box_default, box_flags);
}

double gold_round(double s)
{
    // This test comes first because truncation would pass an infinity or a NaN straight into the
    // purse.
    if (!std::isfinite(s)) return 0.0;
    // Adding half a hundredth and cutting the rest rounds to the nearest hundredth: 2.347 becomes
    // 2.352, then 235.2, then 235, so 2.35. The negative case works on the magnitude, so -2.347
    // gives -2.35 and not -2.34.
    if (s >= 0) return std::trunc((s + 0.005) * 100) / 100;
    return -std::trunc((-s + 0.005) * 100) / 100;
}

Str gold_text(double x) { return str_fmt(u"%s<ico=ico/gold>", num_to_str(x, k_num_short)); }

Str gold_signed_text(double x)
{
    const uint32_t c = x > 0 ? pty_gold::col_pos : (x < 0 ? pty_gold::col_neg : pty_gold::col_zero);
    Str n = num_to_str(x, k_num_short);
    // Only a gain gets its sign here; the minus of a loss comes from num_to_str.
    if (x > 0) n = str_cat(Str(u"+"), n);
    return str_fmt(u"<c=#%08x>%s</c><ico=ico/gold>", c, n);
}

void gold_refuse(const char16_t* key)
{
    const Str& text = get_text(key).n;
    // A refusal is a sentence to read: it stays in place for the longer life, not a passing figure.
    if (text_ani_t* a = ani_notify_and_log(text, mk_c(gold_col_refuse, text), gold_col_refuse, pty_gold::refuse_font, 0))
        a->flags |= af_still;
}

void pty_gold_add(double x)
{
    // The amount must be tested before the sum: gold_round turns a non-finite sum into 0, so
    // adding infinity would empty the purse.
    if (!std::isfinite(x)) return;
    pty_gold::set_sum(plyr_pty().gold + x);
}

void pty_gold_add_ntf(double x, int32_t flags)
{
    // Tested again here so that an amount pty_gold_add ignores shows no notice either.
    if (!std::isfinite(x)) return;
    pty_gold_add(x);
    pty_gold::notes(gold_signed_text(x), flags);
}

bool pty_gold_change(double x, bool check)
{
    if (x > 0) {
        pty_gold_add(x);
        return true;
    }
    // The sign is turned because pty_gold_spend takes a cost: -30 with check and 20 gold asks to
    // spend 30 and is refused. The check flag has no effect on gains.
    if (x < 0) return pty_gold_spend(-x, check);
    return true;
}

bool pty_gold_has(double x)
{
    // Only a test with a refusal; nothing is subtracted, so the caller still has to spend.
    if (x <= plyr_pty().gold) return true;
    gold_refuse(u"s_lack_gp_");
    return false;
}

bool pty_gold_pay(double x)
{
    // The negated comparison also refuses when the purse itself is not a number.
    if (!std::isfinite(x) || !(plyr_pty().gold >= x)) return false;
    pty_gold::set_sum(plyr_pty().gold - x);
    return true;
}

bool pty_gold_spend(double x, bool check)
{
    if (!std::isfinite(x)) return false;
    if (check && x > plyr_pty().gold) {
        gold_refuse(u"s_lack_gp_");
        return false;
    }
    // Without check a purse of 20 that spends 30 ends at -10.
    pty_gold::set_sum(plyr_pty().gold - x);
    return true;
}

bool pty_gold_spend_ntf(double x, int32_t flags)
{
    if (!pty_gold_spend(x, (flags & gold_ntf_check) != 0)) return false;
    pty_gold::notes(gold_signed_text(-x), flags);
    return true;
}

bool pty_gold_spend_rep(double x, int32_t rep)
{
    // Reputation is tested first, so a party short of both sees only the reputation refusal.
    if (gold_hooks().rep_reaches && !gold_hooks().rep_reaches(rep)) {
        gold_refuse(u"not_enough_reputation");
        return false;
    }
    return pty_gold_spend(x, true);
}

bool pty_gold_glory_spend(double x, int32_t glory)
{
    if (!std::isfinite(x)) return false;
    if (x > plyr_pty().gold) {
        gold_refuse(u"s_lack_gp_");
        return false;
    }
    // An empty hook counts as 0 points, so a price of 1 glory or more is then refused.
    const int32_t have = gold_hooks().glory ? gold_hooks().glory() : 0;
    if (glory >= 1 && have < glory) {
        gold_refuse(u"not_enough_glory");
        return false;
    }
    // Both shortages have been ruled out by now, so a refusal never leaves one half of the price
    // paid.
    pty_gold::set_sum(plyr_pty().gold - x);
    if (glory >= 1 && gold_hooks().glory_spend) gold_hooks().glory_spend(glory);
    return true;
}

bool pty_gold_confirm_pay(double amount, const Str& text, int32_t flags)
{
    Str q = text;
    q.append_fmt(u"<c=ty>%s%s</c>%s", get_text(u"cost").n, pm_col, gold_text(amount));
    q = str_cat(q, cfm_suffix);
    const bool yes = gold_confirm(q, 0);
    if (!yes) return false;
    // The question is asked without looking at the purse; a shortage is refused only after the
    // yes, and only when flags hold gold_ntf_check. False therefore means either declined or not
    // paid.
    return pty_gold_spend_ntf(amount, flags);
}
