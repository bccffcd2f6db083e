/*
 * Builds the status lines as strings of inline markup: small helpers make one mark each, and the
 * line builders join the marks with spaces. The full adventure line takes the marks first, then
 * the date and clock, then the site counters, so a header with its own date can use the marks
 * alone. Party, settings and hooks are read afresh at each call, and no finished text is kept
 * between calls.
 */
#include "world/wld_status.h"

#include "app/game_mode.h"
#include "app/screen.h"
#include "base/mk_state.h"
#include "base/snippet.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_load.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "world/sup_mats.h"
#include "world/wld_clock.h"
#include "world/wld_opts.h"

sts_hooks_t& sts_hooks()
{
    static sts_hooks_t h;
    return h;
}

Str sts_sup_mark()
{
    const auto& seam = sts_hooks().sup_mark;
    return seam ? seam() : sup_text();
}

Str sts_mat_mark()
{
    const auto& seam = sts_hooks().mat_mark;
    return seam ? seam() : mat_text();
}

namespace wld_status {
// Level mark: the first member's level (0 for an empty party) as a 24-pixel amount.
Str lv_mark()
{
    const auto& m = plyr_pty().members;
    // A null first member also counts as level 0; the emptiness test has to come before front().
    const int32_t lv = m.empty() || !m.front() ? 0 : m.front()->lv;
    return mk_value(lv, u"ico/lv", u"$s_pc_lv_nd", sts_flags, 0);
}

// Date mark: the date by the "date_fmt" setting.
Str date_mark()
{
    if (date_fmt == 1)
        return str_fmt(u"<ico32=day_mm> <f=b7 c=y>%d</f> <ico=day> <f=b7>%d</f>", cal_month(), cal_day_of_month());
    if (date_fmt == 2) return str_fmt(u"<ico=day> <f=b7>%d-%d</f>", cal_month(), cal_day_of_month());
    // Any other setting shows the running day count instead of month and day.
    return str_fmt(u"<ico=day> <f=b7>%d</f>", game_day);
}
}  // namespace wld_status

Str mk_arn_status()
{
    const auto& g = gold_hooks();
    Str s(u"  ");
    s.append(wld_status::lv_mark());
    s.append(u"    ");
    s.append(mk_gold(plyr_pty().gold, sts_flags));
    s.append(u"    ");
    s.append(mk_glory(g.glory ? g.glory() : 0, sts_flags));
    return s;
}

Str mk_adv_status_marks()
{
    const auto& h = sts_hooks();
    const plyr_pty_t& p = plyr_pty();
    Str s;
    if (h.guild_badge) {
        const Str badge = h.guild_badge();
        if (!badge.empty()) {
            s.append(u"  ");
            s.append(badge);
        }
    }
    s.append(u"  ");
    s.append(wld_status::lv_mark());
    s.append(u"    ");
    s.append(mk_gold(p.gold, sts_flags));
    s.append(u"    ");
    s.append(pty_load_tip_text());
    s.append(u"    ");
    s.append(sts_sup_mark());
    if (sup_rules_on()) {
        s.append(u"    ");
        s.append(sts_mat_mark());
    }
    s.append(u"    ");
    s.append(mk_rep(p.rep, 0x100));
    return s;
}

Str mk_adv_status_prg()
{
    const auto& h = sts_hooks();
    // The board hook is tested before it is called, so an unfilled one means no counters.
    if (world_kind != wk_generated || !(wld_disp_opts & wdo_guild_prg) || !h.quest_board_open || !h.quest_board_open())
        return Str();
    return h.site_counters ? h.site_counters() : Str();
}

Str mk_adv_status()
{
    Str s = mk_adv_status_marks();
    s.append_fmt(u"<x=%d><t=$s_cur_date_time>", (scr_size.w - 128) / 2);
    s.append(wld_status::date_mark());
    Str clock;
    s.append_fmt(u"<f=n c=#c> %s</f></t>", clock_text(clock));
    // Offsets follow the screen width: at 1280 pixels the date starts at 576 and the counters at
    // 864. Without counters their offset is left out too.
    if (const Str prg = mk_adv_status_prg(); !prg.empty()) {
        s.append_fmt(u"<x=%d>", scr_size.w * 3 / 4 - 96);
        s.append(prg);
    }
    return s;
}
