/*
 * Makes the party's d20 rolls and builds the names used in their texts. Each service at the end
 * passes its arguments to the matching hook when one is set, and otherwise to a plain form. The
 * plain rolls go through d20_plain, which appends its roll text to the caller's string; aid and
 * skill rolls wrap that in a log line. The odds and the aid target are worked out without rolling.
 */
#include "units/party/u_pty_rolls.h"

#include "base/num.h"
#include "base/snippet.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "rules/pwr.h"
#include "units/make/u_names.h"
#include "units/record/u_unit.h"

pty_roll_hooks_t& pty_roll_hooks()
{
    static pty_roll_hooks_t h;
    return h;
}

int32_t chk_pct(int64_t b, int64_t d)
{
    // With b = 5 and d = 15 a roll of 10 or more succeeds, which is 11 faces of 5% each: (5 - 15 +
    // 21) x 5 = 55.
    if (b + 1 >= d)
        return 100;
    if (b + 20 < d)
        return 0;
    return static_cast<int32_t>((b - d + 21) * 5);
}

int32_t aid_dc(int32_t dc)
{
    const auto& hr = pty_roll_hooks().aid_hr;
    const int64_t less = int64_t{dc} - 5;
    // A dc of 25 gives 20; a dc of 12 would give 7 and is raised to 10.
    return (hr && hr()) || less <= 10 ? 10 : static_cast<int32_t>(less);
}

bool d20_plain(int32_t value, int32_t target, Str& out, int32_t* nat)
{
    const int32_t d = roll_d20();
    if (nat)
        *nat = d;
    const int64_t sum = int64_t{d} + value;
    out.append_fmt(u"(%d%+d=%I64d/%d)", d, value, sum, target);
    // The natural 20 and 1 are settled before the sum is compared, so the result can differ from
    // what the printed sum suggests.
    if (d >= 20)
        return true;
    if (d <= 1)
        return false;
    return sum >= target;
}

namespace pty_rolls_cpp {

// Result word: "succeeded", or "failed" in the alarm colour.
Str result_word(bool ok)
{
    return ok ? get_text(u"succeeded").n : str_fmt(u"<c=a>%s</c>", get_text(u"failed").n);
}

}  // namespace pty_rolls_cpp

bool aid_roll_plain(const Str& name, int32_t value, int32_t dc, Str& out)
{
    using namespace pty_rolls_cpp;
    Str roll;
    const bool ok = d20_plain(value, aid_dc(dc), roll);
    out.append_fmt(get_text(u"s_u_aid_chk_f").n.c_str(), name, result_word(ok), roll);
    if (ok) {
        out += pm_wsp;
        out.append_fmt(u"<c=tg>%s</c>", get_text(u"s_aid_chk_bns").n);
    }
    return ok;
}

int32_t skl_roll_nat = 0;

bool skl_roll_plain(const Str& name, const Str& skl_name, int32_t value, int32_t dc, Str& out, int32_t& margin)
{
    using namespace pty_rolls_cpp;
    Str roll;
    int32_t nat = 0;
    const bool ok = d20_plain(value, dc, roll, &nat);
    // Only this plain form records the die here; when a hook takes over pty_skl_roll, this line
    // doesn't run.
    skl_roll_nat = nat;
    // The margin ignores the natural 20 and 1: a 20 with value 2 against 30 succeeds with a margin
    // of -8.
    margin = clamp32(int64_t{nat} + value - dc);
    out.append_fmt(u"%s%s%s %s %s", name, pm_col, skl_name, result_word(ok), roll);
    return ok;
}

Str pwr_names_plain(const std::vector<int32_t>& ids)
{
    Str out;
    for (int32_t id : ids) {
        const Pwr& p = pwr_by_id(id);
        if (p.flags & 0x80u)
            continue;
        out += p.n;
        out += pm_cma;
    }
    if (!out.empty())
        out.drop_back(pm_cma.len());
    return out;
}

bool pty_aid_roll(const Str& name, int32_t value, int32_t dc, Str& out)
{
    const auto& h = pty_roll_hooks().aid_roll;
    return h ? h(name, value, dc, out) : aid_roll_plain(name, value, dc, out);
}

bool pty_skl_roll(const Str& name, const Str& skl_name, int32_t value, int32_t dc, Str& out, int32_t& margin)
{
    const auto& h = pty_roll_hooks().skl_roll_main;
    return h ? h(name, skl_name, value, dc, out, margin) : skl_roll_plain(name, skl_name, value, dc, out, margin);
}

bool pty_atk_roll(int32_t atk, int32_t def, Str& out)
{
    const auto& h = pty_roll_hooks().atk_roll;
    return h ? h(atk, def, out) : d20_plain(atk, def, out);
}

bool pty_d20_save(int32_t value, int32_t dc, Str& out)
{
    const auto& h = pty_roll_hooks().d20_save;
    return h ? h(value, dc, out) : d20_plain(value, dc, out);
}

Str pty_u_name(const unit_t& u)
{
    const auto& h = pty_roll_hooks().u_name;
    return h ? h(u) : mk_u_name(u, 0);
}

Str pty_btl_u_name(const unit_t& u)
{
    const auto& h = pty_roll_hooks().btl_u_name;
    // Going through pty_u_name keeps a set u_name hook in force here.
    return h ? h(u) : pty_u_name(u);
}

Str pty_pwr_names(const std::vector<int32_t>& ids)
{
    const auto& h = pty_roll_hooks().pwr_names_text;
    return h ? h(ids) : pwr_names_plain(ids);
}
