// Victory spoils, the defeat message and the reward operations.
#include "battle_ui/battle_rewards.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/sound.h"
#include "base/mk_state.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "battle/loop/btl_hp.h"
#include "items/arena/arn_state.h"
#include "items/arena/arn_tbl.h"
#include "items/bag_ops.h"
#include "items/itm_spec.h"
#include "items/loot.h"
#include "items/loot_tbl.h"
#include "rules/ex_info.h"
#include "rules/lv_cost.h"
#include "rules/mon.h"
#include "rules/rconst.h"
#include "rules/urank.h"
#include "units/ui/u_itm_line.h"
#include "units/ui/u_itm_ui.h"
#include "units/ui/u_itms_dlg.h"
#include "units/party/u_pty_gold.h"
#include "units/make/u_names.h"
#include "units/party/u_pty.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"

// Turns a won or lost battle into experience, gold, items, glory or reputation and into the text
// of the dialog that reports them. btl_victory_rewards picks the arena or adventure path; on each,
// a spoils method rolls the loot, a text method pays it out while writing the mark-up, and the
// result goes to rwd_show. Random draws and several outside services pass through rwd_hooks, where
// a hook that is set replaces the default. The four globals here alter adventure victories only
// and stay in force until rwd_globals_reset.
int32_t rwd_xp_pct = 100;
int32_t rwd_gold_set = rwd_unset;
int32_t rwd_rep_set = rwd_unset;
std::vector<itm2_t> rwd_itms_set;

int32_t rwd_upd_apply(int32_t value, int32_t upd)
{
    // A hook that is set answers alone: its result is neither rounded nor clamped here.
    if (const auto& f = rwd_hooks().upd_apply)
        return f(value, upd);
    const double v = arn_upd_pct_apply(value, upd);
    constexpr double hi = std::numeric_limits<int32_t>::max();
    // The clamp comes before the cast because converting a double outside the int32 range is
    // undefined. Floor rounds down for negatives too, so -2.5 becomes -3.
    return static_cast<int32_t>(std::clamp(std::floor(v), -hi - 1, hi));
}

namespace btl_rwd {

// Held: a wide value held to the int32 range.
int32_t held(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Triangular draw below n through the seam.
int32_t tri(int32_t n) { return rwd_tri(n); }
// Random value through the seam.
int32_t rand() { return rwd_rnd(); }

// Loot drops: the drop records of a monster's loot table.
std::vector<rwd_drop_t> loot_drops(const mon_t& m)
{
    std::vector<rwd_drop_t> out;
    // A monster without a loot table gives an empty list.
    if (m.loot)
        for (const itm_drop_t& d : m.loot->ex)
            out.push_back({d.chance, d.least, d.greatest, d.item});
    return out;
}

// Rank's first level: the lowest level of an item rank (rank r covers levels 5r - 5 .. 5r - 1).
int32_t rank_lv(int32_t rank) { return std::max(1, rank * 5 - 5); }

// Treasure roll through the seam.
void treasure_roll(std::vector<itm2_t>& v, int32_t strength, int32_t rank) { rwd_treasure_roll(v, strength, rank); }

// Upgrade 1's raise of a value.
int32_t upd1(int32_t value) { return rwd_upd_apply(value, 1); }

// A monster's loot flags through the seam.
int32_t loot_flags(int32_t mon) { return rwd_loot_flags(mon); }

// Party level and size, or the encounter's own when above 0.
int32_t enc_L(const enc_spec_t& enc) { return enc.lv > 0 ? enc.lv : plyr_pty().lv(); }
int32_t enc_n(const enc_spec_t& enc)
{
    // Fallen members stay in the list and are counted, so deaths do not shrink a reward scaled by
    // party size.
    return enc.pty_sz > 0 ? enc.pty_sz : static_cast<int32_t>(plyr_pty().members.size());
}

// Heading: the victory picture and the "loot_s" caption.
Str heading()
{
    // Opens the m block that both victory texts close as their last step.
    return str_fmt(u"<s t=tip_md:no_hot><m><ico128=misc/win uh>\n<h1 f=b8 c=ty hr=c>%s</h1>", txt_by_key(u"loot_s"));
}

// Drop the last four characters (the spaces after the last amount).
void drop4(Str& s) { s.drop_back(std::min<int32_t>(4, s.len())); }

// Give items: every item handed to the party quietly.
void give(std::vector<itm2_t>& items)
{
    for (itm2_t& it : items)
        if (it.id != 0) {
            // Handing over a copy leaves the caller's list as it was, so the dialog can still show
            // it afterwards.
            itm2_t copy = it;
            take_itm_quiet(copy, -1);
        }
}

// Dead characters: the faces of the player's fallen members, each followed by a space.
Str dead_faces()
{
    Str s;
    for (const unit_t* u : plyr_pty().members)
        if (u != nullptr && u->hp <= 0) {
            s.append(mk_u_face_fl(*u, 1024));
            s.append(u" ");
        }
    return s;
}

// Shows the text and items through the seam.
void show(const Str& text, const std::vector<itm2_t>& items) { rwd_show(text, items); }

}  // namespace btl_rwd

rwd_hooks_t& rwd_hooks()
{
    // A local static is built on first use, so other files can fill hooks during their own
    // start-up whatever the initialization order.
    static rwd_hooks_t hooks;
    return hooks;
}

int32_t rwd_tri(int32_t n)
{
    const auto& f = rwd_hooks().tri;
    return f ? f(n) : rnd_tri(n);
}

int32_t rwd_rnd()
{
    const auto& f = rwd_hooks().rnd;
    return f ? f() : rnd();
}

void rwd_treasure_roll(std::vector<itm2_t>& v, int32_t strength, int32_t rank)
{
    // The hook is called even for a strength of 0, while the default then adds nothing. Rank 3
    // rolls at level 10; rank 0, which arn_spoils asks for below level 5, is held to level 1.
    if (const auto& f = rwd_hooks().treasure_roll)
        f(v, strength, rank);
    else if (strength > 0)
        treasure(v, btl_rwd::rank_lv(rank), 1, strength);
}

void rwd_treasure_extra(std::vector<itm2_t>& v, int32_t strength, int32_t lv)
{
    // Unlike rwd_treasure_roll this takes a level, not a rank, and passes it on unchanged.
    if (const auto& f = rwd_hooks().treasure_extra_roll)
        f(v, strength, lv);
    else if (strength > 0)
        treasure(v, lv, 1, strength);
}

void rwd_mon_lv_treasure(std::vector<itm2_t>& v, int32_t lv, int32_t pct)
{
    if (const auto& f = rwd_hooks().mon_lv_treasure)
        f(v, lv, pct);
    else if (pct > 0)
        treasure(v, lv, 1, pct);
}

int32_t rwd_loot_flags(int32_t mon)
{
    if (const auto& f = rwd_hooks().mon_loot_flags)
        return f(mon);
    const auto& loot = mon_by_id(mon).loot;
    // Without a loot table the monster counts as carrying coins, so adv_spoils keeps its coins in
    // the total.
    return loot ? loot->flags : mlf_coins;
}

std::vector<rwd_drop_t> rwd_mon_drops(int32_t mon)
{
    if (const auto& f = rwd_hooks().mon_drops)
        return f(mon);
    return btl_rwd::loot_drops(mon_of(mon));
}

void rwd_show(const Str& text, const std::vector<itm2_t>& items)
{
    if (const auto& f = rwd_hooks().show)
        f(text, items);
    else
        rewards_dlg_show(text, items);
}

void rwd_defeat_box(const Str& text, const Str& caption)
{
    if (const auto& f = rwd_hooks().defeat_box)
        f(text, caption);
    else
        rwd_defeat_box_show(text, caption);
}

void rwd_adv_log(const Str& line)
{
    if (const auto& f = rwd_hooks().adv_log)
        f(line);
    else
        ui_notify(line, 0xFFFFFFFF, 0, 2);
}

void rwd_globals_reset()
{
    rwd_xp_pct = 100;
    rwd_gold_set = rwd_unset;
    rwd_rep_set = rwd_unset;
    rwd_itms_set.clear();
}

int32_t rwd_pct_apply(int32_t value, int32_t p)
{
    if (p == 100 || value == 0)
        return value;
    // Same result as the general line below, as the division is exact: 300 percent of 70 is 70 x 3
    // = 210.
    if (p > 100 && p % 100 == 0)
        return btl_rwd::held(int64_t{value} * (p / 100));
    // The product is taken in 64 bits and the division cuts toward zero: 150 percent of 7 gives 10
    // and of -7 gives -10, where rwd_upd_apply would round down.
    return btl_rwd::held(int64_t{value} * p / 100);
}

void btl_victory_rewards(const enc_spec_t& enc)
{
    if (game_mode == gm_arena)
        arn_victory_rewards(enc);
    else
        adv_victory_rewards(enc);
}

int32_t arn_first_fight_strength(int32_t diff)
{
    static constexpr std::array<int32_t, 4> by_diff = {0, 10, 25, 50};
    // A difficulty outside 0..3 gives 0, so the table is never read out of bounds.
    return diff >= 0 && diff <= 3 ? by_diff[static_cast<size_t>(diff)] : 0;
}

void arn_spoils(const enc_spec_t& enc, int32_t L, int32_t n, int32_t& gold, std::vector<itm2_t>& items)
{
    namespace r = btl_rwd;
    const bool boss = (enc.flags & 1u) != 0;
    // The strength budget is 10 per member, halved for difficulty 1 and raised by half for 3: four
    // members give 40, 20 or 60. It is spent twice, once at the level's rank and once at the rank
    // below.
    int64_t d = int64_t{10} * n;
    if (enc.diff == 1)
        d -= d / 2;
    else if (enc.diff == 3)
        d += d / 2;
    // Level 13 gives rank 3 with f = 3. A budget of 40 then makes two rolls of 20 at rank 3 and
    // three rolls of 13 at rank 2; the remainder of the division is dropped.
    const int32_t rank = L / 5 + 1;
    const int32_t f = L % 5;
    if (boss)
        r::treasure_roll(items, 100, rank);
    const int32_t k1 = f / 3 + 1;
    for (int32_t i = 0; i < k1; ++i)
        r::treasure_roll(items, r::held(d / k1), rank);
    // f is 0 at levels that are multiples of 5, so at least one roll is forced, which also keeps
    // the division below from a zero divisor.
    const int32_t k2 = std::max(1, f);
    for (int32_t i = 0; i < k2; ++i)
        r::treasure_roll(items, r::held(d / k2), rank - 1);
    if ((enc.flags & 2u) != 0) {
        const int32_t s = arn_first_fight_strength(enc.diff);
        rwd_treasure_extra(items, s, L);
    }
    int64_t b = int64_t{n} * level_cost(L);
    // Subtracting the half rounds an odd amount up, so 15 becomes 8; adding it rounds down, so 15
    // becomes 22.
    if (enc.diff == 1)
        b -= b / 2;
    else if (enc.diff == 3)
        b += b / 2;
    const int32_t bb = r::held(b);
    // The draw lies below bb, so a base of 100 pays 100 to 199, and a boss adds another 100 for
    // 200 to 299.
    int64_t g = int64_t{bb} + r::tri(bb);
    if (boss)
        g += bb;
    gold = r::held(g);
}

int32_t arn_glory_value(const enc_spec_t& enc)
{
    // A boss is worth a fixed 150 hundredths whatever its difficulty; other fights take the
    // percentage of their relative difficulty. Upgrade 1 then raises only a positive value.
    int32_t v = (enc.flags & 1u) != 0 ? 150 : enc_diff_pct(enc_diff_rel(enc));
    if (v <= 0)
        return 0;
    v = btl_rwd::upd1(v);
    return std::max(v, 0);
}

int32_t glory_of_value(int32_t v, int32_t roll)
{
    if (v <= 0)
        return 0;
    // The remainder becomes a chance of one more point: 150 gives 1 point, or 2 when the roll is
    // below 50, which averages 1.5.
    return v / 100 + (roll < v % 100 ? 1 : 0);
}

int32_t arn_glory_of_win(const enc_spec_t& enc)
{
    const int32_t v = arn_glory_value(enc);
    // No random value is drawn when the win is worth nothing.
    return v <= 0 ? 0 : glory_of_value(v, btl_rwd::rand() % 100);
}

Str rwd_foes_text(const enc_spec_t& enc)
{
    // The hook replaces only the icons; the heading is the same on both paths.
    if (rwd_hooks().enc_grps)
        return str_fmt(u"<y=300>\n<h1 c=ty hr=c>%s</h1>%s ", txt_by_key(u"defeated_foes"), rwd_hooks().enc_grps(enc));
    Str icons;
    for (const enc_grp_t& g : enc.grps) {
        const mon_t& m = mon_of(g.id);
        // A monster without a picture uses the icon named null, so its group and count still
        // appear.
        icons.append_fmt(u"<ico48=%s>x%d ", m.img.empty() ? Str(u"null") : m.img, g.count);
    }
    return str_fmt(u"<y=300>\n<h1 c=ty hr=c>%s</h1>%s ", txt_by_key(u"defeated_foes"), icons);
}

Str arn_victory_text(const enc_spec_t& enc, std::vector<itm2_t>& items)
{
    namespace r = btl_rwd;
    // Building this text also pays out the experience, items, gold and glory, so it must run once
    // per win. The items given are left in the list for the dialog.
    Str s = r::heading();
    int64_t xp = 0;
    for (const enc_grp_t& g : enc.grps)
        xp += int64_t{g.count} * xp_for_mon(g.lv, mon_of(g.id).rank);
    const int32_t share = share_xp(r::held(xp), 0);
    s.append(u"<y=180><f=b7>");
    s.append_fmt(u"<t=$xp_nd c=fc_gg>%+d<ico24=ico/xp><c=ta>/%s</c></t>    ", share, txt_by_key(u"per_u"));
    const int32_t L = r::enc_L(enc), n = r::enc_n(enc);
    const bool first = (enc.flags & 2u) != 0;
    int32_t gold = 0;
    arn_spoils(enc, L, n, gold, items);
    r::give(items);
    // Upgrade 1 raises the gold only on a first win, and the no-death bonus is raised separately
    // below, each with its own rounding.
    if (first)
        gold = r::upd1(gold);
    int64_t total = gold;
    Str bonus_txt;
    if (no_pc_died != 0) {
        // Half the party's level cost, without the difficulty change that the main gold gets: four
        // members at a cost of 100 earn 200. The amount shown first already includes it; the
        // brackets only name its part.
        int32_t bonus = r::held(int64_t{n} * level_cost(L) / 2);
        if (first)
            bonus = r::upd1(bonus);
        total += bonus;
        bonus_txt = str_fmt(u" <t=$no_dead_bns c=ta>(+%s)</t>", mk_gold(bonus, 0xa0000));
    }
    pty_gold_add(static_cast<double>(total));
    s.append_fmt(u"<c=fc_yy>+%s</c>%s    ", mk_gold(static_cast<double>(total), 0), bonus_txt);
    if (game_mode == gm_arena && first) {
        const int32_t g = arn_glory_of_win(enc);
        if (g != 0) {
            int32_t& pts = arn_state().run.glory_pts;
            // Added in 64 bits and held, so a large total stops at the int32 limit and does not
            // wrap.
            pts = r::held(int64_t{pts} + g);
            s.append_fmt(u"<c=ty>+%s</c>    ", mk_glory(g, 0));
        }
    }
    // Each amount above ends in four spaces as a separator, so a new one must do the same or this
    // cuts into its text.
    r::drop4(s);
    s.append(u"</f>\n");
    s.append(rwd_foes_text(enc));
    s.append(u"</m>");
    return s;
}

void arn_victory_rewards(const enc_spec_t& enc)
{
    std::vector<itm2_t> items;
    const Str s = arn_victory_text(enc, items);
    btl_rwd::show(s, items);
}

rwd_t adv_spoils(const enc_spec_t& enc)
{
    namespace r = btl_rwd;
    const rwd_hooks_t& h = rwd_hooks();
    rwd_t out;
    const int32_t A = plyr_pty().avg_ecl();
    int64_t xp = 0, gold = 0, loose = 0;
    for (const enc_grp_t& g : enc.grps) {
        const mon_t& m = mon_of(g.id);
        xp += int64_t{g.count} * xp_rel_rank(A, g.lv, m.rank);
        int32_t t = urank_by_id(m.rank).loot_pct;
        // The encounter's percentage scales the monster's own: 150 at 50 percent gives 75. At 0 it
        // drops to nothing, which also stops the level treasure below.
        if (enc.pct == 0)
            t = 0;
        else if (enc.pct != 100)
            t = r::held(int64_t{t} * enc.pct / 100);
        const int32_t b = t == 0 ? 0 : rwd_pct_apply(level_cost(g.lv), t);
        const int32_t flags = r::loot_flags(g.id);
        const std::vector<rwd_drop_t> drops = rwd_mon_drops(g.id);
        for (int32_t i = 0; i < g.count; ++i) {
            // With b = 100 this is 50 plus a draw of 0 to 100, so 50 to 150 coins. When b is 0 the
            // result is still 1, because of the lower limit.
            const int64_t coins = std::max<int64_t>(1, int64_t{b} / 2 + r::tri(r::held(int64_t{b} + 1)));
            gold += coins;
            // Coins are drawn for monsters that carry none as well, then taken off again after the
            // loop: 300 drawn with 120 of them loose leaves 180.
            if ((flags & mlf_coins) == 0)
                loose += coins;
            if ((flags & mlf_treasure) != 0 && m.rank != 4) {
                rwd_mon_lv_treasure(out.itms, g.lv, t);
            }
            for (const rwd_drop_t& d : drops) {
                // A chance of 30 passes for draws 0 to 29. At 100 and above the item drops without
                // using up a draw.
                if (d.chance < 100 && r::rand() % 100 >= d.chance)
                    continue;
                // The bounds may come in either order. 2 and 5 give a span of 4 and a count of 2
                // plus 0 to 3; equal bounds give that count with no draw.
                const int32_t lo = std::min(d.lo, d.hi), hi = std::max(d.lo, d.hi);
                const int32_t span = r::held(int64_t{hi} - lo + 1);
                // A copy of the whole item: the copies of one record share its chest seed.
                itm2_t it;
                it.assign_n(d.itm, span <= 1 ? lo : lo + r::rand() % span);
                if (it.id != 0)
                    out.itms.push_back(it);
            }
        }
    }
    // The first group alone sets the boss treasure's rank: level 13 gives rank 3. The empty test
    // guards front().
    if ((enc.flags & 1u) != 0 && !enc.grps.empty())
        r::treasure_roll(out.itms, 100, enc.grps.front().lv / 5 + 1);
    if (!enc.grps.empty() && h.mon_own_treasure && (r::loot_flags(enc.grps.front().id) & mlf_own) != 0) {
        const int32_t n = static_cast<int32_t>(plyr_pty().members.size());
        int32_t g = 0;
        h.mon_own_treasure(out.itms, g, enc.grps.front().id, enc_grp_fit_lv(enc, n), n);
        gold += g;
    }
    gold = std::max<int64_t>(0, gold - loose);
    if (h.enc_lv_items)
        h.enc_lv_items(out.itms, enc);
    // Sorting comes before the encounter's listed items are added, so those stay at the end in
    // their own order.
    itm_vec_sort(out.itms);
    if (!enc.str3.empty()) {
        std::vector<itm2_t> more;
        // The listed items are added only if the whole list parses.
        if (parse_item_list(enc.str3.c_str(), more))
            out.itms.insert(out.itms.end(), more.begin(), more.end());
    }
    // The percentage is applied first, so the followers' bonus works on the adjusted amount.
    out.xp = rwd_pct_apply(r::held(xp), rwd_xp_pct);
    if (h.follower_xp)
        out.xp = h.follower_xp(out.xp);
    // The marker value, not 0, means no override, so an override of 0 can take the gold away
    // entirely.
    out.gold = rwd_gold_set != rwd_unset ? rwd_gold_set : r::held(gold);
    // Comes last so that it replaces everything gathered above, the encounter's listed items
    // included.
    if (!rwd_itms_set.empty()) {
        if (rwd_itms_set.front().id == 0)
            out.itms.clear();
        else
            out.itms = rwd_itms_set;
    }
    return out;
}

Str adv_victory_text(const enc_spec_t& enc, std::vector<itm2_t>& items)
{
    namespace r = btl_rwd;
    Str s = r::heading();
    // The spoils are rolled once and the same record is paid out, written into the text and handed
    // to the caller, so the dialog matches what was given. As in the arena, calling this twice
    // pays twice.
    rwd_t sp = adv_spoils(enc);
    const int32_t share = share_xp(sp.xp, 0);
    s.append(u"<y=180><f=b7>");
    s.append_fmt(u"<t=$xp_nd><c=fc_gg>%+d</c><ico24=ico/xp><c=ta>/%s</c></t>    ", share, txt_by_key(u"per_u"));
    if (sp.gold != 0) {
        pty_gold_add(sp.gold);
        s.append_fmt(u"<t=$gold_piece_nd><c=fc_yy>+%s</c></t>    ", mk_gold(sp.gold, 0));
    }
    int32_t rep = 0;
    // An override wins over the chance and skips its roll. An override of 0 gives no reputation,
    // and a negative one is passed on and shown with its sign.
    if (rwd_rep_set != rwd_unset)
        rep = rwd_rep_set;
    else if (rwd_hooks().rep_chance && rwd_hooks().rep_chance(enc_diff_pct(enc_diff_rel(enc))))
        rep = 1;
    if (rep != 0) {
        if (rwd_hooks().rep_add)
            rwd_hooks().rep_add(rep);
        s.append_fmt(u"<t=$reputation_nd><c=ty>%+d</c><ico24=ico/rep></t>    ", rep);
    }
    r::drop4(s);
    s.append(u"</f>\n");
    r::give(sp.itms);
    s.append(rwd_foes_text(enc));
    const Str dead = r::dead_faces();
    if (!dead.empty())
        s.append_fmt(u"\n\n<h1 c=ty hr=c>%s</h1>\n\n%s", txt_by_key(u"dead_pcs"), dead);
    s.append(u"</m>");
    // Moved only after the items have been given, as sp.itms is not to be used beyond this point.
    items = std::move(sp.itms);
    return s;
}

void adv_victory_rewards(const enc_spec_t& enc)
{
    std::vector<itm2_t> items;
    const Str s = adv_victory_text(enc, items);
    btl_rwd::show(s, items);
}

int64_t arn_defeat_loss() { return int64_t{2} * pty_level_cost(); }

Str arn_defeat_text(int64_t loss)
{
    // The loss arrives as a positive amount and is negated here for display only.
    return str_fmt(u"<m><ico128=misc/lose uh>\n\n<h1 f=b8 c=ty hr=c>%s</h1><f=b7 t=$gold_piece_nd>%s</f></m>",
                   txt_by_key(u"s_btl_lost"), mk_gold(static_cast<double>(-loss), 0));
}

void btl_defeat_msg(const enc_spec_t&)
{
    // Modes are told apart differently than for a win: there anything but the arena follows the
    // adventure's rules, while here anything but the adventure pays the arena's loss.
    if (game_mode == gm_adv)
        return;
    const int64_t loss = arn_defeat_loss();
    // No check of funds: a poor party goes into debt.
    plyr_pty().gold -= static_cast<double>(loss);
    const Str text = arn_defeat_text(loss);
    const Str caption = txt_by_key(u"s_btl_lost");
    rwd_defeat_box(text, caption);
}

void rwd_apply(const rwd_t& r)
{
    // Pays the record as it stands: the reward overrides and the experience percentage are not
    // consulted on this path.
    share_xp(r.xp, 1);
    pty_gold_add(r.gold);
    std::vector<itm2_t> items = r.itms;
    btl_rwd::give(items);
}

bool rwd_summary(const rwd_t& r, Str& out)
{
    const bool any_itm = std::any_of(r.itms.begin(), r.itms.end(), [](const itm2_t& it) { return it.id != 0; });
    // Returns before touching the text, so the caller's string is unchanged for an empty reward.
    // Entries with id 0 do not count as items.
    if (r.xp == 0 && r.gold == 0 && !any_itm)
        return false;
    if (r.xp != 0)
        out.append_fmt(u"<t=$xp_nd><c=fc_gg>%d</c> <ico24=ico/xp>/%s</t>\n", r.xp, txt_by_key(u"per_u"));
    if (r.gold != 0)
        out.append_fmt(u"<t=$gold_piece_nd><c=fc_yy>%s</c></t>\n", mk_gold(r.gold, 0));
    if (any_itm) {
        for (const itm2_t& it : r.itms)
            if (it.id != 0)
                out.append(itm_list_line(it, 0));
        out.append(u"\n");
    }
    // At least one part was added by now and each ends in a line break, so this removes that break
    // and never the caller's own text.
    out.drop_back(1);
    return true;
}

void rwd_add_gold_item(std::vector<itm2_t>& items, int32_t pct, int32_t lv)
{
    if (pct <= 0)
        return;
    int64_t c = level_cost2(lv);
    if (pct != 100)
        c = c * pct / 100;
    // 64 bits: a large cost times the spread overflows 32.
    const int64_t s = c * rc::reward_g_amp / 100;
    const int64_t m = 2 * s + 1;
    const int64_t draw = m > 0 ? btl_rwd::rand() % m : 0;
    itm2_t it;
    it.set(9010, btl_rwd::held(c + draw - s));
    items.push_back(it);
}

void rwd_give_items_logged(std::vector<itm2_t>& items)
{
    const rwd_hooks_t& h = rwd_hooks();
    for (itm2_t& it : items) {
        if (it.id == 0)
            continue;
        // The line and the count are read before the item is handed over, so they describe the
        // full stack.
        const Str line = itm_list_line(it, 0);
        const int32_t n = it.count();
        itm2_t copy = it;
        // Taking fewer than the whole stack ends the loop: that item gets no log line or notice,
        // and the ones after it are not tried.
        if (take_itm_quiet(copy, -1) < n)
            break;
        const Str log = str_fmt(txt_by_key(u"s_got_itm_f_").c_str(), line);
        rwd_adv_log(log);
        if (h.map_notice)
            h.map_notice(line);
        else
            ui_notify(line, 0xFFFFFFFF, 0, 1);
    }
}

void rwd_treasure_gain(int32_t a, int32_t b, const Str& caption, int32_t c)
{
    std::vector<itm2_t> v;
    treasure(v, a, b, c);
    play_sound(u"gain_treasure", 0);
    // The rolled list goes to the dialog call; nothing in this method itself hands the items to
    // the party.
    itms_got_dlg(v, 31, caption, Str());
}
