// The game clock: the time step and the day's work in its order, the calendar and the rest.
#include "world/wld_clock.h"

#include <algorithm>
#include <cstdlib>

#include "app/hooks.h"
#include "app/ani.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/tex.h"
#include "app/draw.h"
#include "app/game_mode.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/log.h"
#include "maps/map_opts.h"
#include "sheets/bk_pcs_dlg.h"
#include "units/combat/u_dmg.h"
#include "units/party/u_bank_ops.h"
#include "units/party/u_pty.h"
#include "units/save/u_adv_cfg.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"
#include "world/site_setup.h"
#include "world/site_texts.h"
#include "world/sites.h"
#include "world/wld_opts.h"
#include "world/wld_pty.h"

int32_t game_day = 1;
int32_t game_secs = 28800;
int32_t game_hour = 0;
int32_t time_speed = 0;
int32_t month_pty_lv = 1;
int32_t month_pty_size = 6;
int32_t month_pty_rep = 0;

namespace wld_clock {

// Text: the name of a text key.
const Str& tx(const char16_t* key)
{
    return get_text(key).n;
}

// Notice: the user notice of a text, floating near the screen centre in the notice style.
void user_notice(const Str& text)
{
    ui_notify(text, 0xFFF8F8EE, 19, 1);
}

// Runs a daily step's hook when it is filled.
void run(const std::function<void()>& f)
{
    if (f)
        f();
}

// The work of a new day, in its order (the day number already moved on).
void new_day()
{
    const clk_hooks_t& h = clk_hooks();
    if (game_day % 10 == 0) {
        clk_log_clear();
    }
    if (game_day % month_len == 0) {
        month_start_snapshot();
        app_clock_hook();
    } else if (world_kind == wk_generated && (game_day - 1) % month_len == 0) {
        Str text(u"<ico=day_mm_96 sz=64>");
        text += str_fmt(tx(u"s_mon_x").c_str(), cal_month());
        if (h.adv_msg)
            h.adv_msg(text, 21, 4);
        else
            user_notice(text);
    }
    if (scene_kind >= 1 && scene_kind <= 3)
        daily_upkeep();
    clk_bank_interest();
    run(h.jobs_daily);
    clk_sites_daily();
    run(h.businesses_daily);
    run(h.followers_daily);
    clk_reserves_daily();
    clk_wld_ptys_daily();
    run(h.adv_evts_daily);
    if (adv_auto_save != 0 && adv_auto_save_days > 0 && game_day % adv_auto_save_days == 0)
        run(h.auto_save);
}

// One clock step of s seconds (1..86400, checked by the callers).
void step(int32_t s)
{
    game_secs += s;
    const int32_t hour = game_secs / 3600;
    // A step across midnight always reports: a whole day's jump ends on the hour it left, and its
    // midnight must still reach the timed triggers.
    if (hour != game_hour || game_secs >= day_secs) {
        game_hour = hour;
        if (auto& f = clk_hooks().hourly)
            f(hour);
    }
    if (game_secs >= day_secs) {
        game_secs -= day_secs;
        ++game_day;
        new_day();
    }
    run(clk_hooks().business_tick);
}

// Scene notice: through the scene when it is there, else the user notice.
void scene_notice(const Str& text)
{
    if (auto& f = clk_hooks().scene_notice)
        f(text);
    else
        user_notice(text);
}

// Clamp of a reputation or relation after a change.
int32_t clamp_rep(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, rep_min, rep_max));
}

}  // namespace wld_clock

namespace {

// A daily step: the seam when a test set it, else the game's own step.
template <class Seam, class Step, class... Args>
void run_or(const Seam& seam, Step step, Args... args)
{
    if (seam)
        seam(args...);
    else
        step();
}

}  // namespace

clk_hooks_t& clk_hooks()
{
    static clk_hooks_t h;
    return h;
}

void clk_bank_interest()
{
    run_or(clk_hooks().bank_interest, [] { bank_interest_day(game_day); });
}

void clk_sites_daily()
{
    run_or(clk_hooks().sites_daily, [] { sites_daily(); });
}

void clk_reserves_daily()
{
    run_or(clk_hooks().reserves_daily, [] { bk_pcs_train_monthly(game_day); });
}

void clk_wld_ptys_daily()
{
    run_or(clk_hooks().wld_ptys_daily, [] { wld_ptys_daily(); });
}

void clk_log_clear()
{
    run_or(clk_hooks().log_clear, [] { log_view_clear(); });
}

void clk_pty_restore(int32_t day)
{
    run_or(clk_hooks().pty_restore, [] { restore_all(); }, day);
}

int32_t* clk_site_relation(int32_t site)
{
    const auto& seam = clk_hooks().site_relation;
    if (seam)
        return seam(site);
    wsite_t* s = site_exact(site);
    return s ? &s->relation : nullptr;
}

Str clk_site_link(int32_t site)
{
    const auto& seam = clk_hooks().site_link;
    return seam ? seam(site) : site_link_by_id(site);
}

bool clk_confirm(const Str& text, const Str& caption)
{
    const auto& seam = clk_hooks().confirm;
    return seam ? seam(text, caption) : z_cfm_box(text, caption, 0x30000);
}

void advance_game_time(int32_t s)
{
    if (s < 1 || s > day_secs)
        return;
    wld_clock::step(s);
}

void advance_game_days(int64_t s)
{
    if (s <= day_secs) {
        if (s >= 1)
            advance_game_time(int32_t(s));
        return;
    }
    const int64_t n = s / day_secs;
    for (int64_t i = 0; i < n; ++i)
        wld_clock::step(day_secs);
    advance_game_time(int32_t(s - n * day_secs));
}

int32_t cal_month()
{
    return (game_day - 1) / month_len + 1;
}

int32_t cal_day_of_month()
{
    const int32_t d = game_day % month_len;
    return d == 0 ? month_len : d;
}

Str& clock_text(Str& out)
{
    out = str_fmt(u"%02d:%02d", game_secs / 3600, game_secs % 3600 / 60);
    return out;
}

double night_factor()
{
    const int32_t s = game_secs;
    if (s < 21600)
        return (21600 - s) / 21600.0;
    if (s > 64800)
        return (s - 64800) / 21600.0;
    return 0.0;
}

void month_start_snapshot()
{
    const plyr_pty_t& p = plyr_pty();
    month_pty_lv = p.lv();
    month_pty_size = int32_t(p.members.size());
    month_pty_rep = p.rep;
}

void clock_stop()
{
    time_speed = 0;
    game_hour = 0;
}

void clock_new_game()
{
    game_day = 1;
    game_secs = 28800;
    plyr_pty().rest_secs = 0;
    plyr_pty().today_rests = 0;
    clock_stop();
    month_start_snapshot();
}

bool pty_is_resting()
{
    return plyr_pty().rest_secs > 0;
}

bool rest_can_start()
{
    return plyr_pty().sup > 0 && !pty_is_resting();
}

bool rest_start()
{
    const text2_t& rest = get_text(u"rest");
    Str text = rest.d;
    text += u"\n\n";
    text += wld_clock::tx(u"s_cfm_post");
    if (!clk_confirm(text, rest.n))
        return false;
    ui_busy = 1;
    plyr_pty().rest_secs = 1;
    time_speed = rest_speed;
    return true;
}

void rest_progress(int32_t s)
{
    plyr_pty_t& p = plyr_pty();
    p.rest_secs += s;
    if (p.rest_secs < rest_len_secs)
        return;
    ++p.today_rests;
    p.rest_secs = 0;
    // The clock stops before the rest is announced: the announcement may run frames of its own,
    // and each frame at the rest's speed would let a day go by.
    time_speed = 0;
    rest_finish();
    ui_busy = 0;
}

void rest_finish()
{
    plyr_pty().sup -= 1;
    clk_pty_restore(game_day);
    wld_clock::scene_notice(str_fmt(u"-1%s", u"<ico=ico/sup>"));
    Str line(u"<ico=ico/sup> ");
    line += wld_clock::tx(u"rest_done_msg");
    log_add(line);
}

void daily_upkeep()
{
    plyr_pty_t& p = plyr_pty();
    if (p.today_rests >= 1) {
        p.today_rests = 0;
        return;
    }
    if (pty_is_resting())
        return;
    if (p.sup > 0) {
        rest_finish();
        return;
    }
    if (god_view != 0)
        return;
    wld_clock::scene_notice(str_fmt(u"%s <c=tr>%s</c>", u"<ico=ico/sup>", wld_clock::tx(u"rest_fail_short")));
    log_add(str_fmt(u"%s <c=tr>%s</c>", u"<ico=ico/sup>", wld_clock::tx(u"rest_fail_long")));
    // The member list is copied: a death may change the party while the damage is dealt.
    const std::vector<unit_t*> members = p.members;
    for (unit_t* u : members) {
        if (!u)
            continue;
        Str line = u->disp_name();
        line += u": ";
        log_add(line);
        dmg_term_t t;
        t.bonus = std::max(1, u->drv[drv_max_hp] / 5);
        u_apply_dmg_term(*u, t);
    }
}

void wld_draw_rest_icon(const rect_t& r, int32_t flags, double angle, bool with_bar)
{
    static kept_tex_t icon(u"wld/rest");
    if (tex_t* t = icon.get()) {
        if (angle == 0.0) {
            draw_tex_aligned(t, r, flags);
        } else {
            const rect_t at = tex_aligned_rect(r, t, flags);
            draw_tex_turned(t, 0xFFFFFFFF, at, nullptr, angle, nullptr, 0);
        }
    }
    if (with_bar)
        draw_pct_bar_flat(r, plyr_pty().rest_secs * 100 / rest_len_secs);
}

void pty_add_reputation(int32_t change)
{
    if (change == 0)
        return;
    plyr_pty().rep = wld_clock::clamp_rep(int64_t(plyr_pty().rep) + change);
}

bool rep_check(int32_t needed)
{
    if (plyr_pty().rep >= needed)
        return true;
    wld_clock::user_notice(wld_clock::tx(u"not_enough_reputation"));
    return false;
}

bool site_add_relation(int32_t change, int32_t site)
{
    if (change == 0)
        return false;
    int32_t* rel = clk_site_relation(site);
    if (!rel)
        return false;
    *rel = wld_clock::clamp_rep(int64_t(*rel) + change);
    return true;
}

void add_rep_and_relation(int32_t rep, int32_t rel, int32_t site, Str& text)
{
    pty_add_reputation(rep);
    text += u"\n";
    text += str_fmt(wld_clock::tx(u"add_reputation_msg").c_str(), rep);
    // A site that does not exist takes no change and gets no message.
    if (!clk_site_relation(site))
        return;
    site_add_relation(rel, site);
    const Str link = clk_site_link(site);
    text += u"\n";
    text += str_fmt(wld_clock::tx(u"add_relation_msg").c_str(), link, rel);
}

bool chance_by_size(int32_t v)
{
    const int32_t n = int32_t(std::abs(int64_t(v)) / 10);
    return n < 1 || crt_rand() % (n + 1) == 0;
}

bool rep_chance()
{
    const int32_t n = std::abs(plyr_pty().rep) / 5;
    return n < 1 || crt_rand() % (n + 1) == 0;
}

bool rep_chance_for(int32_t v)
{
    if (v <= 0)
        return false;
    const int64_t n = (int64_t(std::abs(plyr_pty().rep)) / 5 + 1) * 100 / v;
    return n < 2 || crt_rand() % n == 0;
}

int32_t enc_lv_mode_by_diff()
{
    switch (adv_cfg.game_diff) {
    case 1:
        return enc_lv_easy;
    case 3:
        return enc_lv_random;
    case 4:
        return enc_lv_at_least_normal;
    default:
        return enc_lv_at_most_normal;
    }
}
