// Experience and levels.
#include "units/progress/u_xp.h"

#include <algorithm>

#include "app/ani.h"
#include "app/draw.h"
#include "app/mk_fmt.h"
#include "app/mtxt_text.h"
#include "app/run_loop.h"
#include "app/screen.h"
#include "base/num.h"
#include "base/text_rec.h"
#include "base/txt.h"
#include "rules/race.h"
#include "rules/rconst.h"
#include "rules/session.h"
#include "rules/urank.h"
#include "units/progress/u_cls.h"
#include "units/make/u_names.h"
#include "units/party/u_pty.h"
#include "units/record/u_opts.h"
#include "units/save/u_adv_cfg.h"
#include "units/record/u_unit.h"

// Both tables hold zeros until xp_tables_init has run. Before that xp_next answers 0, and any unit
// below the level cap with 0 or more experience would count as ready to level up.
std::array<int32_t, 2001> xp_val{};
std::array<int32_t, 2002> xp_need{};

namespace u_xp {

// The sizes of xp_val and xp_need are written out separately and must grow along with this value.
constexpr int32_t max_lv = 2000;            // highest level of the tables
// This lies just above the 1999000000 experience that level 2000 needs, so the ceiling does not
// put the highest table level out of reach, and it still fits in 32 bits.
constexpr int32_t xp_ceiling = 2000000000;  // experience kept below this
// Base values of levels 0 down to -22.
constexpr std::array<int32_t, 23> low_vals = {80, 70, 60, 50, 40, 33, 28, 23, 19, 16, 13, 11,
                                              9,  8,  6,  5,  5,  4,  3,  3,  2,  2,  2};

// Speed scale: v scaled by entry i of "_xp_spds" (kept when the list is shorter); at least 1.
int32_t speed_scale(int32_t v, size_t i)
{
    // Scaling can bring a small value down to 0; the line below lifts such a result to 1, so a
    // defeated monster is still worth something.
    if (i < rc::xp_spds.size()) pct_apply(v, rc::xp_spds[i]);
    return v > 0 ? v : 1;
}

// Level difference scale: 10 % per level from P - 9, 100 % at P.
int32_t diff_scale(int32_t v, int32_t m, int32_t p)
{
    // A monster three levels above the party counts 130 %, one nine levels below 10 %. At ten
    // levels below the factor would be 0 and further down negative, so callers clamp m first.
    if (m != p) pct_apply(v, (m - p + 10) * 10);
    return v;
}

// Rank scale: the rank's experience percentage, rank 1 as it stands.
int32_t rank_scale(int32_t v, int32_t rank)
{
    if (rank != 1) pct_apply(v, urank_by_id(rank).xp_pct);
    return v;
}

}  // namespace u_xp

xp_hooks_t& xp_hooks()
{
    static xp_hooks_t hooks;
    return hooks;
}

int32_t xp_lv_max()
{
    const auto& seam = xp_hooks().pc_lv_max;
    return seam ? seam() : pc_lv_max;
}

int32_t xp_lv_up_spd()
{
    const auto& seam = xp_hooks().pc_lv_up_spd;
    return seam ? seam() : adv_cfg.pc_lv_up_spd;
}

void xp_lv_up_notice(unit_t& u)
{
    if (const auto& seam = xp_hooks().lv_up_notice)
        seam(u);
    else
        u_lvup_notice(u);
}

// The list is returned by value, so a loop over it is not disturbed when the party's own list
// changes meanwhile. The pointers in it may be null, and the loops here test for that.
std::vector<unit_t*> xp_pty_members()
{
    if (const auto& fn = xp_hooks().pty_members) return fn();
    return plyr_pty().members;
}

void xp_tables_init()
{
    xp_val[0] = 0;
    // The divisor grows with the level up to 50, so the value climbs unevenly at first and by 20 a
    // level from level 40 on: level 1 gives 90, level 10 gives 500, level 40 gives 800 and level
    // 50 gives 1000.
    for (int32_t L = 1; L <= u_xp::max_lv; ++L)
        xp_val[static_cast<size_t>(L)] = static_cast<int32_t>(int64_t{1000} * L / std::min(L + 10, 50));
    // A running sum: the closed form's product leaves 32 bits long before the sum does.
    xp_need[0] = xp_need[1] = 0;
    // Each level needs 1000 times the previous level more: level 2 needs 1000, level 3 needs 3000,
    // level 4 needs 6000. The last entry, 2001000000 at index 2001, still fits in 32 bits.
    for (int32_t L = 2; L <= u_xp::max_lv + 1; ++L)
        xp_need[static_cast<size_t>(L)] = xp_need[static_cast<size_t>(L - 1)] + 1000 * (L - 1);
}

int32_t ecl(const unit_t& u)
{
    // The race adjustment counts for kind 2 alone, and only when positive. A level 3 character
    // with an adjustment of 2 counts as level 5 and so needs the 15000 experience of level 6 to
    // advance.
    if (u.kind != 2) return u.lv;
    const int32_t adj = race_lv_adj_eff(race_by_id(u.race));
    return adj > 0 ? clamp32(int64_t{u.lv} + adj) : u.lv;
}

int32_t lv_cap()
{
    if (game_mode == gm_arena) return u_xp::max_lv;
    return xp_lv_max();
}

int32_t xp_for_lv(int32_t L)
{
    if (L <= 1) return 0;
    // Levels above 2000 read the entry of level 2000, so at the top the needs of the current and
    // the next level are equal; xp_pct has to allow for that.
    return xp_need[static_cast<size_t>(std::min(L, u_xp::max_lv))];
}

int32_t xp_next(const unit_t& u) { return xp_for_lv(clamp32(int64_t{ecl(u)} + 1)); }

// The cap is compared with the plain level, while the experience needed follows the effective
// level, race adjustment included.
bool can_lv_up(const unit_t& u) { return u.lv < lv_cap() && u.xp >= xp_next(u); }

int32_t lv_of_xp(int32_t xp)
{
    if (xp <= 0) return 1;
    // xp_need rises with the level: the last level at most xp.
    const auto first = xp_need.begin() + 2, last = xp_need.begin() + u_xp::max_lv + 1;
    // The search finds the first need above xp, counted from level 2. With 3500 experience the
    // needs 1000 and 3000 are passed, giving 2 + 1 = level 3; with 999 none is passed and the
    // level is 1.
    return static_cast<int32_t>(std::upper_bound(first, last, xp) - first) + 1;
}

int32_t xp_pct(const unit_t& u)
{
    if (u.xp <= 0) return 0;
    const int32_t next = xp_next(u);
    if (u.xp >= next) return 100;
    const int64_t from = xp_for_lv(ecl(u));
    const int64_t span = int64_t{next} - from;
    // The span is 0 when the effective level is 2000 or more, and the division below would fail.
    if (span <= 0) return 0;
    // A unit may hold less experience than its level asks for, which counts as 0 %. Otherwise a
    // level 3 unit without adjustment and with 4500 experience stands halfway between 3000 and
    // 6000, at 50 %.
    const int64_t done = std::clamp<int64_t>(int64_t{u.xp} - from, 0, span);
    return static_cast<int32_t>(done * 100 / span);
}

void set_xp_next(unit_t& u) { u.xp = xp_next(u); }

int32_t xp_base(int32_t L)
{
    // Levels below -22 keep this 1. Levels 0 to -22 read low_vals by the negated level, so level 0
    // is worth 80 and level -22 is worth 2.
    int32_t v = 1;
    if (L > 0)
        v = xp_val[static_cast<size_t>(std::min(L, u_xp::max_lv))];
    else if (L >= -22)
        v = u_xp::low_vals[static_cast<size_t>(-L)];
    // The arena uses speed entry 6, which adventures share at speed setting 6. In an adventure the
    // setting is clamped to 1..7, and 4 means unscaled; other modes take the plain value.
    const game_mode_t mode = game_mode;
    if (mode == gm_arena) return u_xp::speed_scale(v, 6);
    if (mode == gm_adv) {
        const int32_t s = std::clamp(xp_lv_up_spd(), 1, 7);
        return s == 4 ? v : u_xp::speed_scale(v, static_cast<size_t>(s));
    }
    return v;
}

int32_t xp_for_mon(int32_t L, int32_t rank) { return u_xp::rank_scale(xp_base(L), rank); }

int32_t xp_rel(int32_t P, int32_t M)
{
    // The clamp limits both the base value and the percentage, which stays between 10 and 200. For
    // party level 10 a level 25 monster counts as level 20: unscaled by speed that is 666 at 200
    // %, or 1332.
    const int32_t m = std::clamp(M, P - 9, P + 10);
    return u_xp::diff_scale(xp_base(m), m, P);
}

int32_t xp_rel_rank(int32_t P, int32_t M, int32_t rank)
{
    // The narrower range keeps the level percentage between 20 and 180. The rank percentage is
    // applied to the base value before it.
    const int32_t m = std::clamp(M, P - 8, P + 8);
    return u_xp::diff_scale(u_xp::rank_scale(xp_base(m), rank), m, P);
}

int32_t share_xp(int32_t amount, int32_t flags)
{
    const std::vector<unit_t*> pty = xp_pty_members();
    // An empty party must leave here, since its size is the divisor below.
    if (amount <= 0 || pty.empty()) return 0;
    // The division counts every place in the list, including null, dead and capped members whose
    // shares then go to nobody. 100 among three members offers 33 each, and the remainder is
    // dropped.
    if (!(flags & 1)) amount = static_cast<int32_t>(static_cast<uint32_t>(amount) / pty.size());
    const int32_t cap = lv_cap();
    for (unit_t* u : pty) {
        if (!u || u->lv >= cap) continue;
        if (u->hp <= 0 && !(flags & 2)) continue;
        // Readiness is noted before the gain, so the notice comes when the threshold is crossed
        // and not again with each later gain.
        const bool was_ready = u->xp >= xp_next(*u);
        // The penalty is taken in percent and cannot push the share below 0. With a penalty of 20,
        // an offer of 33 becomes 80 * 33 / 100 = 26; the return value stays the offered 33.
        const int32_t k = std::max(0, 100 - u_xcls_xp_pnt(*u));
        const int64_t gain = k == 100 ? amount : int64_t{k} * amount / 100;
        u->xp = static_cast<int32_t>(std::min<int64_t>(int64_t{u->xp} + gain, u_xp::xp_ceiling));
        if (!was_ready && can_lv_up(*u)) xp_lv_up_notice(*u);
    }
    return amount;
}

void u_lvup_notice(const unit_t& u)
{
    Str text = mk_u_link(u);
    text += u": ";
    text += mk_ico(u"lvup");
    text += get_text(u"s_lvup").n;
    ani_notify_and_log(mk_ico_resize(text.c_str(), 16), mk_ico_resize(text.c_str(), 24), 0xFFF8F8EE, 17, 0);
}

// Unlike share_xp, this gives the undivided amount to the dead and to capped members too, applies
// no penalty and raises no level-up notice.
void give_xp_all(int32_t amount)
{
    for (unit_t* u : xp_pty_members()) {
        if (!u) continue;
        const int64_t v = int64_t{u->xp} + amount;
        u->xp = v < 0 || v > u_xp::xp_ceiling ? u_xp::xp_ceiling : static_cast<int32_t>(v);
    }
}

Str mk_caption(const Str& caption) { return str_fmt(u"<c=ty>%s%s</c>", caption.c_str(), u": "); }

Str mk_lv_badge(int32_t level) { return str_fmt(u"<t=$s_pc_lv_nd tk=lv b><ico=ico/lv>%d</t>", level); }

Str mk_lv_badge_sz(int32_t level, int32_t icon_size)
{
    return str_fmt(u"<t=$s_pc_lv_nd tk=lv b><ico%d=ico/lv la=b>%d</t>", icon_size, level);
}

Str mk_lv_icon(int32_t level) { return str_fmt(u"<ico=ico/lv t=$s_pc_lv_nd tk=lv>%d", level); }

Str mk_hds_icon(int32_t hds) { return str_fmt(u"<ico=ico/hds t=$s_hds_nd>%d", hds); }

Str mk_lv_link(const unit_t& u)
{
    Str out(u"<ico=ico/lv t=$s_pc_lv_nd tk=lv>");
    if (u.kind == 2) {
        out.append_fmt(u"<t=&lv:%p>%d", static_cast<const void*>(&u), u.lv);
        const int32_t adj = race_lv_adj_eff(race_by_id(u.race));
        if (adj > 0) out.append_fmt(u"<c=y>+%d</c>", adj);
        out += u"</t>";
    } else {
        out.append_fmt(u"<t=$s_pc_lv>%d</t>", u.lv);
    }
    return out;
}

Str mk_lv_tip(const unit_t& u)
{
    const int32_t adj = race_lv_adj_eff(race_by_id(u.race));
    // The heading shows the effective level, under another caption when the race adds to it. A
    // level 3 character with an adjustment of 2 sees 5 here, and the +2 on a line of its own below
    // the classes.
    Str out = str_fmt(u"<hb><c=ty>%s</c> %d</hb>", get_text(adj > 0 ? u"s_ecl" : u"s_pc_lv").n.c_str(), ecl(u));
    out += u_cls_list_text(u, true);
    if (adj > 0) out.append_fmt(u"\n<c=y b>+%d</c>\t%s", adj, get_text(u"s_lv_adj").n.c_str());
    out += u"\n\n";
    out += mk_xp_line(u);
    return out;
}

Str mk_xp_line(const unit_t& u)
{
    return str_fmt(u"<hb c=ty>%s</hb>%d/%d<ico=ico/xp>", get_text(u"cur_next_xp").n.c_str(), u.xp, xp_next(u));
}

Str mk_xp_short(const unit_t& u)
{
    if (u.lv >= lv_cap()) return str_fmt(u"<c=ty>%s</c>", get_text(u"lv_maxed").n.c_str());
    return str_fmt(u"%s/%s<ico=ico/xp>", num_to_str(u.xp, k_num_short).c_str(),
                   num_to_str(xp_next(u), k_num_short).c_str());
}

void xp_bars_draw()
{
    const std::vector<unit_t*> pty = xp_pty_members();
    // The 8 matches the height the bars take up together, so pointing at them shows them and the
    // panel even when the options hide them.
    const bool hover = ui_mouse_pos().y < 8;
    const bool xp_shown = hover || xp_bar != 0;
    // The hook is tested first because calling an empty std::function throws. A negative rank
    // means no guild, and the bar stays away.
    const bool guild = xp_hooks().guild_rank && world_kind == wk_generated &&
                       xp_hooks().guild_rank() >= 0 && (hover || axp_bar != 0);
    if (!xp_shown && !guild) return;
    const int32_t w = ui_screen_size().w;
    // Two bars share the strip at 4 pixels each; a single one takes all 8.
    const int32_t h = xp_shown && guild ? 4 : 8;
    int32_t y = 0;
    // The bar shows the first member only; without one it is drawn at 0 %.
    const unit_t* lead = pty.empty() ? nullptr : pty.front();
    if (xp_shown) {
        draw_pct_bar({0, y, w, h}, lead ? xp_pct(*lead) : 0, 0xFF66EE99u);
        y += h;
    }
    if (guild) draw_pct_bar({0, y, w, h}, xp_hooks().guild_pct ? xp_hooks().guild_pct() : 0, 0xFF6699EEu);
    if (!hover) return;
    Str text = lead ? mk_c_orange(mk_xp_short(*lead).c_str()) : Str();
    if (guild && xp_hooks().guild_text) {
        text += u"<hr>";
        text += mk_ico_resize(xp_hooks().guild_text().c_str(), 16);
    }
    draw_text_panel(text, {0, 40, w, 40}, 3);
}
