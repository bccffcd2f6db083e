/*
 * Applies the membership rules to the shared guild state: experience and rising, granting and
 * consuming features, the monthly settlement and the button badges. guild_lv_bind hands these
 * functions to the hooks of other parts, which then call in on game events, on a new month or when
 * a button is updated. Features are kept as flat triples of id, uses left and total given, so code
 * that finds one by index reads the two entries after it. The highest level in the table sets the
 * experience cap, and with it how far a member can rise.
 */
#include "story/guild_lv.h"

#include <algorithm>
#include <climits>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/mk_fmt.h"
#include "base/game_cmd.h"
#include "base/num.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "gui/btn.h"
#include "items/bag_ops.h"
#include "scenes/adv_scene.h"
#include "scenes/town_scene.h"
#include "scenes/town_svc.h"
#include "sheets/tip_hooks.h"
#include "story/gen_quests.h"
#include "story/guild.h"
#include "story/guild_txt.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty.h"
#include "units/progress/u_xp.h"
#include "world/adv_state.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wld_status.h"
#include "world/wsite.h"

namespace guild_lv {


const Str& tx(const char16_t* key) { return get_text(key).n; }

int32_t pty_lv() { return plyr_pty().lv(); }

// Label, colon mark, value: the form of the monthly notices.
void month_notice(const Str& label, const Str& value)
{
    notify_ico16(txt_label_value(label.c_str(), value.c_str()), guild_ntf_font, guild_col_white, 0);
}

// The level title notice of joining and rising: gold, font 21, shown higher.
void level_notice()
{
    notify_ico16(alv_title(guild_st().alv, 64), 21, guild_col_gold, 4);
}

// Reminder badge: the blinking dot, removed on click.
void remind(btn_t* b, int32_t size) { b->set_badge(size, bf_blink | bf_click_clear, badge_t::rmd()); }

// The elite reward rule counts of a kind.
int32_t er_count(int32_t kind)
{
    const guild_state_t& g = guild_st();
    return kind == 1 ? g.er_dgns : kind == 2 ? g.er_jobs : kind == 3 ? g.er_wqts : 0;
}

// Seeds the generator with a value as it stands (no clock for 0: the draws must repeat).
void seed_exact(int64_t v) { crt_srand(static_cast<uint32_t>(v)); }

// Licences of feature 25: shuffled cities and capitals under the day's seed.
void give_licences(int32_t u)
{
    const int kept = rnd();
    seed_exact(int64_t(game_day) + wld_seed);
    // Shuffles a copy, so the shared list of cities and capitals keeps its order.
    std::vector<wsite_t*> towns(sites_cty_cpt().begin(), sites_cty_cpt().end());
    vec_shuffle(towns);
    seed_exact(kept);
    int32_t given = 0;
    for (wsite_t* s : towns) {
        if (given >= u)
            break;
        // A town that already has a licence is passed over without using up the count: with u = 2
        // and the first town licensed, the second and third get one. If the towns run out, fewer
        // are given.
        if (!s || (s->flags & sf_licence))
            continue;
        s->flags |= sf_licence;
        ++given;
        Str v = site_label(*s);
        v += u" - ";
        v += tx(u"trade_license");
        month_notice(fea_get(25).name, v);
    }
}

}  // namespace guild_lv

// Experience needed for level n, as a triangular sum: levels 1, 2 and 3 need 1, 3 and 6 steps, so
// rising from 2 to 3 costs three steps.
int32_t alv_thr(int32_t n)
{
    if (n <= 0)
        return 0;
    // Past about 2072 levels the threshold leaves the int range; the cut keeps the product in 64 bits.
    const int64_t k = std::min<int64_t>(n, 100000);
    return clamp32(axp_step * k * (k + 1) / 2);
}

// The threshold of the highest level, so experience cannot pile up beyond it; an empty table gives
// 0.
int32_t axp_cap() { return alv_thr(std::max(guild_db().alv_size - 1, 0)); }

// Two party levels for each membership level, at least 1: level 0 needs 1, level 5 needs 10.
int32_t alv_req_pty_lv(int32_t n) { return clamp32(std::max<int64_t>(1, 2 * int64_t(n))); }

// A level 3 member with a party at level 12 pays 3 * 12 * 100 = 3600; level 0 pays nothing.
int32_t alv_fee(int32_t lv, int32_t pty_lv) { return clamp32(int64_t(lv) * pty_lv * 100); }

void alv_join(int32_t lv)
{
    guild_st().alv = lv;
    guild_lv::level_notice();
}

// Tests membership, the top of the table and experience only. The party level is a separate
// condition that callers compare with alv_req_pty_lv.
bool alv_can_rise()
{
    const guild_state_t& g = guild_st();
    return g.alv >= 0 && g.alv < guild_db().alv_size - 1 && g.axp >= alv_thr(g.alv + 1);
}

void axp_add(int32_t amount)
{
    guild_state_t& g = guild_st();
    // The sum is made in 64 bits and held between 0 and the cap, so a negative amount cannot take
    // experience below zero.
    g.axp = clamp32(std::clamp<int64_t>(int64_t(g.axp) + amount, 0, axp_cap()));
    if (!alv_can_rise())
        return;
    // This notice comes with every call for as long as a rise is open, not just when the threshold
    // is first crossed.
    Str s = mk_ico_sz(u"_s_0_up", 24);
    s += guild_lv::tx(u"s_axp");
    s += u" - ";
    s += guild_lv::tx(u"s_alv_up");
    notify_ico16(s, guild_ntf_font, guild_col_white, 0);
    if (guild_lv::pty_lv() < alv_req_pty_lv(g.alv + 1))
        notify_ico16(guild_lv::tx(u"s_low_pty_lv"), guild_ntf_font, guild_col_white, 0);
}

// Makes no checks of its own, so callers must have tested alv_can_rise and the party level. The
// level goes up first because the features granted and both notices are read from the new level.
void alv_rise()
{
    guild_state_t& g = guild_st();
    g.alv += 1;
    feas_add(alv_get(g.alv).feas);
    notify_ico16b(alv_feas_text(g.alv), guild_ntf_font, guild_col_white, 0);
    guild_lv::level_notice();
    gen_quest_changed();
}

int32_t axp_progress_pct()
{
    const guild_state_t& g = guild_st();
    if (g.alv < 0)
        return 0;
    if (g.alv >= guild_db().alv_size - 1 || g.axp >= alv_thr(g.alv + 1))
        return 100;
    // Measures progress between the thresholds of this level and the next: at level 1, halfway
    // from 1 step to 3 steps gives 50. Experience below the member's own threshold, possible since
    // joining sets a level without any, counts as 0.
    const int64_t lo = alv_thr(g.alv), span = int64_t(alv_thr(g.alv + 1)) - lo;
    // Both thresholds can be held at the same 32-bit limit, which would make the division below
    // one by zero.
    if (span <= 0)
        return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(g.axp - lo, 0, span) * 100 / span);
}

// Takes pairs of id and amount and adds the amount to both uses and total: owning (26, 1, 2) and
// gaining (26, 3) gives (26, 4, 5). A new feature starts as a triple of zeros at the end, which
// keeps the order of gain. An odd last entry is ignored.
void feas_add(const std::vector<int32_t>& pairs)
{
    guild_state_t& g = guild_st();
    for (size_t k = 0; k + 1 < pairs.size(); k += 2) {
        const int32_t id = pairs[k], n = pairs[k + 1];
        int32_t i = fea_index(id);
        if (i < 0) {
            i = static_cast<int32_t>(g.feas.size());
            g.feas.insert(g.feas.end(), {id, 0, 0});
        }
        const size_t at = static_cast<size_t>(i);
        g.feas[at + 1] = clamp32(int64_t(g.feas[at + 1]) + n);
        g.feas[at + 2] = clamp32(int64_t(g.feas[at + 2]) + n);
        // Gaining feature 18 sets the return point to the nearest city or capital with
        // sf_adv_guild, unless one is already set.
        if (id == 18 && g.fea_ret == 0) {
            if (const wsite_t* s = site_find_nearest(wld_player_cell(), sites_cty_cpt(), 0, sf_adv_guild))
                g.fea_ret = s->id;
        }
        if (id == fea_warehouse)
            town_refresh_market_if_current();
    }
}

// Does nothing for a feature that is not owned or is unlimited. A counted feature that runs out
// loses its whole triple, total included, so has_fea turns false and no refill reaches it; others
// stay owned at 0 uses. The erase moves later triples, so indices found earlier no longer hold.
void fea_consume(int32_t id, int32_t count)
{
    const int32_t i = fea_index(id);
    if (count <= 0 || i < 0)
        return;
    const fea_t& f = fea_get(id);
    if (f.flags & fea_f_unlimited)
        return;
    std::vector<int32_t>& v = guild_st().feas;
    const size_t at = static_cast<size_t>(i);
    v[at + 1] = clamp32(int64_t(v[at + 1]) - count);
    if (v[at + 1] > 0)
        return;
    v[at + 1] = 0;
    if (f.flags & fea_f_counted)
        v.erase(v.begin() + i, v.begin() + i + 3);
}

// Progress counts only while feature 1 is owned; events before that are not made up for.
void guild_on_game_cmd(const game_cmd_t& cmd)
{
    if (!has_er())
        return;
    guild_state_t& g = guild_st();
    if (cmd.code == gcmd_dgn_bottom)
        ++g.er_dgns;
    else if (cmd.code == gcmd_job_done)
        ++g.er_jobs;
    else if (cmd.code == gcmd_done_kind && cmd.a == gcmd_kind_wqst_done)
        ++g.er_wqts;
}

// Runs the month's steps in a fixed order: the refills come before the effects, which therefore
// use the new number of uses. Level 0 members and non-members are left out entirely.
void guild_on_month()
{
    guild_state_t& g = guild_st();
    if (g.alv < 1)
        return;
    // 1. The membership fee; the purse may go below zero.
    const int32_t fee = alv_fee(g.alv, guild_lv::pty_lv());
    pty_gold_add(-double(fee));
    guild_lv::month_notice(guild_lv::tx(u"s_mm_mem_fee"), fmt_gold_signed(-double(fee)));
    // 2. Monthly refills.
    const int32_t cap = std::max(guild_db().max_stk, 0);  // a cap that is no number reads -1
    // With uses 5 and total 3, a set refill gives 3, while an added one gives 8, held at 6 under
    // the default cap. The set flag wins when both are present, and it ignores the cap.
    for (size_t i = 0; i + 2 < g.feas.size(); i += 3) {
        const int32_t fl = fea_get(g.feas[i]).flags;
        if (fl & fea_f_month_set)
            g.feas[i + 1] = g.feas[i + 2];
        else if (fl & fea_f_month_add)
            g.feas[i + 1] = clamp32(std::min<int64_t>(int64_t(g.feas[i + 1]) + g.feas[i + 2], cap));
    }
    // 3. Reputation.
    if (const int32_t u = fea_uses(23); u > 0) {
        pty_add_reputation(u);
        Str v = mk_c_green(str_fmt(u"%+d", u).c_str());
        v += mk_ico(u"rep");
        guild_lv::month_notice(fea_get(23).name, v);
    }
    // 4. Relation of every settlement.
    if (const int32_t u = fea_uses(24); u > 0) {
        for (wsite_t* s : sites_twn())
            if (s)
                s->relation = clamp32(std::clamp<int64_t>(int64_t(s->relation) + u, rep_min, rep_max));
        Str v = str_fmt(u"%+d", u);
        v += guild_lv::tx(u"_pm_wsp");
        v += guild_lv::tx(u"relation");
        guild_lv::month_notice(fea_get(24).name, mk_c_green(v.c_str()));
    }
    // 5. Trade licences.
    if (const int32_t u = fea_uses(25); u > 0)
        guild_lv::give_licences(u);
    // 6. The elite reward notice.
    for (const auto& [key, r] : guild_db().elt_rwds) {
        // The kind test matters for a rule with num 0, which an unknown kind's count of 0 would
        // meet. The loop stops at the first met rule, so a month adds one owed reward however many
        // rules are met.
        if (r.kind >= 1 && r.kind <= 3 && guild_lv::er_count(r.kind) >= r.num) {
            g.er_ok = clamp32(int64_t(g.er_ok) + 1);
            guild_lv::month_notice(er_fea_name(), guild_lv::tx(u"s_openable"));
            break;
        }
    }
}

// Raises the load limit by feature 21's total given, not its uses left: a total of 2 with v = 5
// makes 110 percent, so a cap of 50 becomes 55.
void guild_load_bonus(int32_t& cap)
{
    if (world_kind != wk_generated)
        return;
    const int32_t i = fea_index(21);
    const int64_t total = i < 0 ? 0 : guild_st().feas[static_cast<size_t>(i) + 2];
    const int64_t pct = std::clamp<int64_t>(total * fea_get(21).v + 100, 0, INT32_MAX);
    cap = clamp32(int64_t(cap) * pct / 100);
}

void guild_btn_badge(btn_t* b)
{
    if (!b)
        return;
    guild_state_t& g = guild_st();
    // Storing the experience in badge_axp means the same amount does not bring the rise badge
    // again; more must be earned first.
    if (g.axp > g.badge_axp && alv_can_rise() && guild_lv::pty_lv() >= alv_req_pty_lv(g.alv + 1)) {
        g.badge_axp = g.axp;
        guild_lv::remind(b, 48);
    }
    if (g.alv != g.alv_shown_town) {
        g.alv_shown_town = g.alv;
        guild_lv::remind(b, 48);
    }
}

void kit_btn_update(btn_t* b)
{
    if (!b)
        return;
    guild_state_t& g = guild_st();
    b->enable(g.alv >= 0);
    // The header button has its own last-shown level, apart from the town button's, so each
    // announces a new level once.
    if (g.alv != g.alv_shown_hdr) {
        g.alv_shown_hdr = g.alv;
        guild_lv::remind(b, 24);
    }
}

int32_t rnd_seed_month(int32_t n)
{
    const int kept = rnd();
    // Adding n gives each use its own sequence within the month. The generator is left seeded on
    // return, so the caller has to restore it from the returned draw.
    guild_lv::seed_exact(int64_t(game_day / month_len) * month_len + wld_seed + n);
    rnd();
    return kept;
}

// Has to run before these hooks are first needed. They read the guild state when called, so a
// reset or a loaded game needs no new binding.
void guild_lv_bind()
{
    app_services().guild_month = guild_on_month;
    app_services().guild_on_game_cmd = guild_on_game_cmd;
    inv_hooks().guild_xp_add = axp_add;
    inv_hooks().adv2_cap_bonus = guild_load_bonus;
    xp_hooks().guild_rank = [] { return guild_st().alv; };
    xp_hooks().guild_pct = axp_progress_pct;
    xp_hooks().guild_text = axp_text;
    sts_hooks().guild_badge = guild_badge_text;
    sts_hooks().quest_board_open = guild_board_open;
    sts_hooks().site_counters = er_progress_text;
    tip_hooks().fea_tip = fea_tip_text;
    clk_hooks().adv_msg = [](const Str& text, int32_t font, int32_t flags) {
        notify_ico16(text, font, guild_col_white, static_cast<uint32_t>(flags));
    };
    adv_scene_hooks().kit_update = kit_btn_update;
    town_svc_hooks().guild_badge = guild_btn_badge;
    adv_scene_hooks().guild_prg = [](Str& name) {
        // Without the elite rewards feature the name is left untouched and false is returned.
        if (!has_er())
            return false;
        name = er_fea_name();
        return true;
    };
}
