// The adventure event itself: whether one comes today, its choices and their chances, the
// resolution of the chosen one and the pay-out.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/mk_fmt.h"
#include "app/overlays.h"
#include "app/sound.h"
#include "base/dice.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "battle/resolve/btl_roll.h"
#include "battle_ui/btl_runner.h"
#include "gui/dlg.h"
#include "gui/log.h"
#include "gui/sel_box.h"
#include "items/itm2.h"
#include "items/loot.h"
#include "rules/enc.h"
#include "rules/fixed_ids.h"
#include "rules/langs.h"
#include "rules/lv_cost.h"
#include "rules/pwr.h"
#include "rules/pwr_name.h"
#include "rules/race.h"
#include "rules/rconst.h"
#include "rules/skl.h"
#include "rules/vocab.h"
#include "scenes/adv_time.h"
#include "scenes/skill_choices.h"
#include "sheets/itm_card.h"
#include "sheets/pwr_text.h"
#include "story/adv_evt.h"
#include "units/make/u_names.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_rolls.h"
#include "units/party/u_pty_skl.h"
#include "units/party/u_pty.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "units/ui/u_itm_line.h"
#include "units/ui/u_itms_dlg.h"
#include "scenes/town_trade.h"
#include "world/adv_state.h"
#include "world/wld_clock.h"

namespace adv_evt_rn {

// Seed offset of the day's sequence.
constexpr int32_t day_seed_off = 6165;
// The busy notice before every check or use.
constexpr int32_t busy_ms = 1500;
constexpr int32_t busy_font = 17;

const Str& tx(const char16_t* key) { return get_text(key).n; }

// A draw from lo to hi (either order): an empty range draws nothing.
int32_t draw_in(int32_t lo, int32_t hi)
{
    if (lo > hi)
        std::swap(lo, hi);
    // From 1 to 5 the span is 5 and the result 1 to 5. In 64 bits the span stays positive even
    // across the whole int32 range.
    const int64_t span = int64_t{hi} - lo + 1;
    return static_cast<int32_t>(lo + crt_rand() % span);
}

// A draw from base - amp to base + amp.
int32_t draw_amp(int64_t base)
{
    // A negative amplitude counts as 0, which keeps the modulus below at 1 or more. An amplitude
    // of 2 gives modulus 5 and a result from base - 2 to base + 2.
    const int64_t amp = std::max(rc::dc_amp, 0);
    const int64_t v = base - amp + crt_rand() % (2 * amp + 1);
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Party level and the level-cost amount of a percentage (100 is the cost itself).
int32_t pty_lv() { return plyr_pty().lv(); }
int32_t lv_amount(int32_t pct) { return pct == 100 ? level_cost2(pty_lv()) : level_cost_pct(level_cost2(pty_lv()), pct); }

// The living members in party order.
std::vector<unit_t*> living()
{
    std::vector<unit_t*> out;
    for (unit_t* u : plyr_pty().members)
        if (u && u->hp > 0)
            out.push_back(u);
    return out;
}

// Race and class lists of the checks by choice value.
std::vector<int32_t> races_of(int32_t v)
{
    // Value -10 asks for race 20 and -11 for race 50; the other race values accept one of three.
    // The list must not be empty, since fill_special takes its first entry for the icon when
    // nobody matches.
    if (v == -10)
        return {20};
    if (v == -11)
        return {50};
    return {24, 104, 105};
}
std::vector<int32_t> clss_of(int32_t v)
{
    if (v == -20)
        return {11};
    if (v == -21)
        return {4};
    return {9, 10};
}
// Covers -6 to -8 and -10 to -19. The gap at -9 is aev_lang, which fill_special tests first; what
// is left over, such as -20 and -21, falls to the class check.
bool is_race_chk(int32_t v) { return v == -10 || v == -11 || (v >= -8 && v <= -6) || (v >= -19 && v <= -12); }

// What one choice value offers before its chance is worked out.
struct offer_t {
    // Null means that nobody in the party can make the attempt, or that the best one is not a
    // party member.
    unit_t* actor = nullptr;
    int32_t bonus = 0;
    int32_t dc = 0;
    Str icon;
    Str label;
};

// Fills an offer for a check that is not a skill; S may be changed (its default, "[lan]").
void fill_special(int32_t v, offer_t& f, Str& S, x_skl_opts_t& o, const adv_evt_cfg_t& cfg)
{
    const int32_t L = pty_lv();
    if (v == aev_str) {
        const unit_t* best = nullptr;
        // The strict comparison keeps the earlier member on a tie, and the null test takes the
        // first one even when the modifier is negative.
        for (unit_t* u : living())
            if (!best || u->abi_mod(0) > best->abi_mod(0)) {
                best = u;
                f.actor = u;
            }
        f.bonus = best ? best->abi_mod(0) : x_skl_never;
        // Each division is cut on its own: at level 10 this is 2 + 1 + 9 = 12 before the amplitude
        // is applied.
        f.dc = draw_amp(int64_t{L} / 5 + L / 8 + 9);
        f.icon = mk_ico24_tip(u"abi_0", u"#abi_0_nd");
        f.label = abi_txt(0).n;
        if (S.empty())
            S = tx(u"s_use_str");
        return;
    }
    if (v == aev_spell) {
        f.bonus = x_skl_never;
        // Members are the outer loop, so the first living member with a usable event spell is
        // taken, with the first such spell in the order of the configured list.
        for (unit_t* u : living()) {
            for (int32_t s : cfg.spls)
                if (u->pwrs.has(s) && u->pwrs.uses_left(s) > 0) {
                    o.pwr = s;
                    f.actor = u;
                    f.bonus = x_skl_sure;
                    // Replaces the event's own text for this choice, as does the "none" text
                    // below: the player sees which spell would be spent.
                    S = mk_pwr_name(s, 256);
                    break;
                }
            // The break above leaves only the spell loop; without this one a later member would
            // take the place of the first.
            if (f.actor)
                break;
        }
        if (!f.actor)
            S = tx(u"s_none");
        f.icon = mk_ico24_tip(u"spl", u"$s_spellcasting");
        return;
    }
    if (v == aev_pitm) {
        f.bonus = x_skl_never;
        for (itm2_t& it : plyr_pty().bag)
            if (it.id == fid::itm_tpl_potion && it.count() > 0 &&
                std::find(cfg.spls.begin(), cfg.spls.end(), it.pwr) != cfg.spls.end()) {
                // Points into the party's bag itself, because adv_evt_resolve takes one off the
                // stack through it. The bag must not be added to or reordered between offer and
                // resolution.
                o.itm = &it;
                f.bonus = x_skl_sure;
                S = itm_txt_line(it, 0x10000100);
                break;
            }
        if (!o.itm)
            S = tx(u"s_none");
        // The bag belongs to the whole party, so the item names no owner; the first member stands
        // as its user, or null in an empty party.
        f.actor = plyr_pty().members.empty() ? nullptr : plyr_pty().members.front();
        f.icon = mk_pwr_icon(pwr_by_id(5), 0x1);
        return;
    }
    // Language, race and class checks: somebody has it or nobody can.
    f.dc = draw_in(cfg.cs_dc1, cfg.cs_dc2);
    // Stays in force unless a member qualifies. One who does gets bonus 0, so the chance then
    // rests on the drawn difficulty alone.
    f.bonus = x_skl_never;
    if (v == aev_lang) {
        // An empty list draws nothing: nobody speaks a language that is not there.
        const int32_t lan = langs_norm.empty() ? -1 : langs_norm[static_cast<size_t>(crt_rand()) % langs_norm.size()];
        for (unit_t* u : living())
            if (lan >= 0 && std::find(u->langs.begin(), u->langs.end(), lan) != u->langs.end()) {
                f.actor = u;
                f.bonus = 0;
                break;
            }
        f.icon = mk_skl_ico(35, 24);
        f.label = tx(u"s_lan_cs");
        // The event's text may name the language through this mark, so it has to be filled with
        // the same one the members were tested for.
        S.replace(u"[lan]", lan >= 0 ? lang_by_id(lan).n.c_str() : u"", INT32_MAX);
    } else if (is_race_chk(v)) {
        const std::vector<int32_t> list = races_of(v);
        // Starts as the first race of the list, so that the icon shows what is asked for even when
        // nobody has it. Otherwise it becomes the race that matched.
        int32_t found = list.front();
        for (unit_t* u : living()) {
            for (int32_t r : list)
                if (race_is(u->race, r)) {
                    f.actor = u, f.bonus = 0, found = r;
                    break;
                }
            if (f.actor)
                break;
        }
        f.icon = mk_race_ico(found, 24);
        f.label = tx(u"s_rac_cs");
    } else {
        // The same search as for races, by class: the first living member in party order wins, and
        // the list's order matters only when one member has several of the classes.
        const std::vector<int32_t> list = clss_of(v);
        int32_t found = list.front();
        for (unit_t* u : living()) {
            for (int32_t c : list)
                if (u->has_cls(c)) {
                    f.actor = u, f.bonus = 0, found = c;
                    break;
                }
            if (f.actor)
                break;
        }
        f.icon = mk_cls_ico_sz(found, 24);
        f.label = tx(u"s_cls_cs");
    }
    if (S.empty())
        S = f.label;
}

// Fills an offer for a skill: the party's best, a follower's or nobody's.
void fill_skill(int32_t v, offer_t& f, Str& S)
{
    const int32_t L = pty_lv();
    // This call has to come before pty_best_unit, which reports whom the search found.
    f.bonus = pty_best_skl(v);
    f.actor = const_cast<unit_t*>(pty_best_unit());
    // The whole level counts here, against an eighth of it in the strength check: at level 10 the
    // base is 2 + 10 + 9 = 21 instead of 12.
    f.dc = draw_amp(int64_t{L} / 5 + L + 9);
    f.icon = mk_skl_ico(v, 24);
    f.label = skl_get(v).n;
    // Built even when the event has its own text, since that text may contain the mark; with no
    // text at all it becomes the whole line.
    const Str use = str_fmt(tx(u"s_use_x_skl").c_str(), f.label);
    S.replace(u"[use_x_skl]", use.c_str(), INT32_MAX);
    if (S.empty())
        S = use;
}

// The day's chance: ae_days x pct %, certain above 99.
bool day_chance(int32_t days, int32_t pct)
{
    // Four days at 10 % give 40, and a draw of 0 to 39 passes. From 100 on the event is certain
    // and no number is drawn. The 64-bit product cannot wrap after a long wait.
    const int64_t p = int64_t{days} * pct;
    return p > 99 || crt_rand() % 100 < p;
}

// Rewards of a success, in the order they are listed.
std::vector<itm2_t> rewards_of(const adv_evt_t& e)
{
    std::vector<itm2_t> v;
    const int32_t L = pty_lv();
    if (e.xp > 0) {
        // At least 1, so that a success with an experience reward has a base to take the
        // percentage from.
        const int32_t base = std::max(xp_base(L), 1);
        v.emplace_back(fid::itm_tpl_itm_xp, e.xp == 100 ? base : level_cost_pct(base, e.xp));
    }
    if (e.g > 0) {
        const int32_t c = lv_amount(e.g);
        // The spread is a percentage of the amount: with an amplitude of 10, a reward of 500 is
        // drawn from 450 to 550.
        const int64_t s = int64_t{c} * rc::reward_g_amp / 100;
        v.emplace_back(fid::itm_tpl_itm_gold, rand_spread(c, static_cast<int32_t>(std::clamp<int64_t>(s, 0, INT32_MAX))));
    }
    // The order has to match the grade offsets below: one higher, equal, one lower. With the
    // default percentages 25, 100 and 25 this gives one item at the party's grade and a one in
    // four chance of each other.
    const int32_t counts[3] = {pct_count(e.itm1), pct_count(e.itm), pct_count(e.itm0)};
    const int32_t offs[3] = {1, 0, -1};
    // Each grade is capped at 100 items, so an oversized percentage in the data cannot flood the
    // reward list. A generated item whose id is still 0 is left out.
    for (int i = 0; i < 3; ++i)
        for (int32_t n = 0; n < std::min(counts[i], 100); ++n) {
            itm2_t it;
            rnd_event_gear(it, L, offs[i], 5, 1);
            if (it.id != 0)
                v.push_back(it);
        }
    return v;
}

}  // namespace adv_evt_rn

adv_evt_hooks_t& adv_evt_hooks()
{
    static adv_evt_hooks_t h;
    return h;
}

int32_t adv_evt_choose(const Str& title, const Str& text, const std::vector<Str>& choices,
                       const std::vector<int32_t>& values, const Str& picture)
{
    const auto& f = adv_evt_hooks().choose;
    return f ? f(title, text, choices, values, picture) : z_choice_box(title, text, choices, values, picture, drf_no_escape);
}

void adv_evt_notice(const Str& title, const Str& text, const Str& picture)
{
    if (const auto& f = adv_evt_hooks().notice)
        f(title, text, picture);
    else
        z_notice_box(title, text, picture);
}

std::vector<int32_t> adv_evt_choices(const adv_evt_t& e)
{
    // Skills go to the first list and special checks to the second, because only the skills are
    // shuffled and cut.
    std::vector<int32_t> a, b;
    for (int32_t v : e.acts)
        (v >= 1 ? a : b).push_back(v);
    if (a.size() >= 5) {
        if (e.flags & adv_evt_f_first) {
            const int32_t first = a.front();
            a.erase(a.begin());
            vec_shuffle(a);
            // Two or three are kept and the first is put back in front, so this branch too offers
            // three or four skills. At least four remain after the erase, so the resize only ever
            // shortens the list.
            a.resize(static_cast<size_t>(2 + crt_rand() % 2));
            a.insert(a.begin(), first);
        } else {
            vec_shuffle(a);
            a.resize(static_cast<size_t>(3 + crt_rand() % 2));
        }
    }
    // The special checks come back uncut, behind the skills and in the record's order.
    a.insert(a.end(), b.begin(), b.end());
    // A skill group is replaced in place by one of its skills. This comes after the cut, so only
    // offered entries are resolved; use_x_skl can still find a text kept under the group's value.
    for (int32_t& v : a)
        if (v >= 1 && skl_is_grp(v))
            skl_rnd_sub(v);
    if (!e.mons.empty())
        a.push_back(aev_fight);
    // Added unconditionally, so the list is never empty and the choice box, which has no close
    // button, can always be left.
    a.push_back(aev_walk);
    return a;
}

int32_t adv_evt_pick()
{
    if (world_kind != wk_generated || ae_chkd != 0)
        return -1;
    // Set before the chance is drawn, so a failed draw also uses up the day; adv_evts_daily clears
    // it again.
    ae_chkd = 1;
    const adv_evts_db_t& db = adv_evts_db();
    // Seed 0 means that a new round begins. The seed is kept until the round is over, so each call
    // rebuilds the same shuffled order and ae_i steps through it; each event comes once before one
    // is repeated.
    if (ae_seed == 0)
        ae_seed = rnd_time_seed();
    rnd_seed(ae_seed);
    // The first number after seeding is thrown away. Leaving the call out would give another order
    // for the same seed and so upset a round in progress.
    rnd();
    std::vector<int32_t> order = db.ids;
    vec_shuffle(order);
    // Seeded again from the day and the world, so that the day's draw does not depend on the event
    // order. The sum is made unsigned because it may wrap, which is undefined for signed numbers.
    rnd_seed(static_cast<int>(static_cast<uint32_t>(game_day) + static_cast<uint32_t>(wld_seed) + adv_evt_rn::day_seed_off));
    rnd();
    if (ae_days <= 0 || !adv_evt_rn::day_chance(ae_days, db.cfg.pct_x))
        return -1;
    // Without events there is nothing to offer: the days keep counting.
    if (order.empty())
        return -1;
    // Minus the gap, so the quiet days have to be counted off first: a gap of 3 sets -3.
    ae_days = static_cast<int32_t>(std::max<int64_t>(-int64_t{db.cfg.gap}, INT32_MIN));
    const int64_t n = static_cast<int64_t>(order.size());
    // The stored index may lie outside a list whose length has changed; the first event is then
    // taken.
    const int32_t id = ae_i >= 0 && ae_i < n ? order[static_cast<size_t>(ae_i)] : order.front();
    const int64_t next = int64_t{ae_i} + 1;
    // With three events, index 2 gives 3 and ends the round: index and seed go back to 0, and the
    // next check shuffles anew.
    if (next >= n) {
        ae_i = 0;
        ae_seed = 0;
    } else {
        ae_i = static_cast<int32_t>(next);
        if (ae_i == 0)
            ae_seed = 0;
    }
    return id;
}

void adv_evt_try()
{
    // A developer's switch to look at one event in either world: OMBRATH_ADV_EVT=<id> offers it on
    // every town entry, without touching the day's pacing.
    if (const char* forced = std::getenv("OMBRATH_ADV_EVT")) {
        // atoi gives 0 for text without a number. An id that is not in the table falls through to
        // the normal pick.
        const int32_t id = std::atoi(forced);
        if (adv_evts_db().evts.count(id)) {
            adv_evt_run(id);
            return;
        }
    }
    const int32_t id = adv_evt_pick();
    if (id >= 0)
        adv_evt_run(id);
}

void adv_evt_run(int32_t id)
{
    using namespace adv_evt_rn;
    const adv_evt_t& e = adv_evt_by_id(id);
    const double gold = plyr_pty().gold;
    if ((e.fee > 0 && gold < e.fee) || (e.lost > 0 && gold < e.lost))
        return;
    const std::vector<int32_t> values = adv_evt_choices(e);
    x_skl_opts_t o;
    // Adds exactly one text per value, in the same order, so o.texts and values can go side by
    // side to the choice box.
    use_x_skl(o, values, &e.texts);

    const Str title = adv_evt_text(e.n);
    Str text = adv_evt_text(e.d);
    text += u"\n\n<hr2>";
    // Hours are packed as count x 100 + sides: 104 is one die of 4 sides and is shown as "1-4".
    const int32_t cnt = std::max(e.time / 100, 0), sides = std::max(e.time % 100, 0);
    text += u"\n";
    text += mk_ty_label_b(tx(u"s_est_tm_csm"), str_fmt(u"%s %s", dice_range_text(cnt, sides), tx(u"s_hours")));
    // A negative percentage from bad data neither pays the party nor charges it.
    const int32_t cost = e.fee != 0 ? std::max(lv_amount(e.fee), 0) : 0;
    if (e.fee != 0) {
        text += u"\n";
        text += mk_ty_label_b(tx(u"cost"), fmt_gold(cost));
    }
    const Str picture = str_fmt(u"misc/adv_evt_%d", id);

    // A shared list that the choice box reads. It is cleared right after the call, or the next box
    // would bar the same values.
    choice_excluded = o.disabled;
    const int32_t choice = adv_evt_choose(title, text, o.texts, values, picture);
    choice_excluded.clear();
    // Nothing has been spent, rolled or logged up to here, so leaving without a choice is free.
    if (choice == 0)
        return;

    const int32_t hours = roll_dice(cnt, sides);
    text += u"\n";
    text += mk_ty_label_b(tx(u"s_atl_tm_csm"), str_fmt(u"%d %s", hours, text_count_form(u"s_hours", hours)));
    const int32_t rc = adv_evt_resolve(choice, o, text, true, &e.mons);
    // Walking away is free only when the event has no loss. Otherwise -1 goes on into the failure
    // branch, and the loss, the fee and the hours all apply.
    if (rc == -1 && e.lost == 0)
        return;
    Str log;
    if (rc <= 0) {
        if (!e.d0.empty()) {
            text += u"\n";
            text += adv_evt_text(e.d0);
        }
        if (e.lost != 0 && plyr_pty().gold > 0) {
            // Gold is kept as a double and cut to whole coins here, and the loss stops at what the
            // party has: 50 due with 30.5 in the purse takes 30.
            const int64_t have = static_cast<int64_t>(plyr_pty().gold);
            const int32_t amount = static_cast<int32_t>(std::min<int64_t>(std::max(lv_amount(e.lost), 0), have));
            if (amount > 0) {
                text += mk_paren_c(txt_label_value(tx(u"s_lost").c_str(), fmt_gold(amount).c_str()), mk_col_red);
                pty_gold_add(-double(amount));
            }
        }
        log = text;
    } else {
        if (!e.d1.empty()) {
            text += u"\n";
            text += adv_evt_text(e.d1);
        }
        std::vector<itm2_t> got = rewards_of(e);
        // The log lists the rewards as lines, the notice as icons. Both are built before the list
        // goes to the dialog, so they show the rewards as drawn, whatever is done with them there.
        log = str_fmt(u"%s\n%s%s\n%s", text, tx(u"rewards"), pm_col, mk_itm_lines(got, 0x10000080));
        text += mk_hr_hdr(tx(u"rewards"));
        text += mk_itm_icon_row(got, 64);
        itms_got_dlg(got, 0, Str(), Str());
    }
    // Charged after success and failure alike. The amount is the one quoted before the choice,
    // even if the party's level has changed since.
    if (cost > 0)
        pty_gold_add(-double(cost));
    adv_evt_notice(title, text, picture);
    adv_pass_hours(hours, true);
    // Takes out the one rule added above, which has no place in the log; the tabs then indent the
    // lines under the title.
    log.replace(u"<hr2>", u"", 1);
    log.replace(u"\n", u"\n\t", INT32_MAX);
    log_add(txt_label_value(title.c_str(), log.c_str()));
}

void use_x_skl(x_skl_opts_t& o, const std::vector<int32_t>& values, const std::map<int32_t, Str>* texts)
{
    using namespace adv_evt_rn;
    const adv_evt_cfg_t& cfg = adv_evts_db().cfg;
    for (int32_t v : values) {
        // Best unit and follower are shared state left by the previous value; without the reset a
        // choice could show somebody else's face.
        pty_best_u = nullptr;
        if (const auto& f = pty_roll_hooks().npc_best_forget)
            f();
        Str S;
        if (texts) {
            if (auto it = texts->find(v); it != texts->end())
                S = adv_evt_text(it->second);
            // A skill drawn from a group has no text under its own value, so the one written for
            // its major skill is used.
            if (S.empty() && v >= 1 && skl_exists(v) && skl_get(v).major != 0)
                if (auto it = texts->find(skl_get(v).major); it != texts->end())
                    S = adv_evt_text(it->second);
        }
        // These two have no check, so they get no chance and no entry in the maps below;
        // adv_evt_resolve deals with them without looking there.
        if (v == aev_walk || v == aev_fight) {
            Str t = mk_ico24(v == aev_walk ? u"no_do" : u"atk");
            t += u" ";
            t += S.empty() ? tx(v == aev_walk ? u"s_no_do" : u"s_atks") : S;
            o.texts.push_back(t);
            continue;
        }
        offer_t f;
        if (v >= 0)
            fill_skill(v, f, S);
        else
            fill_special(v, f, S, o, cfg);
        const int32_t chance = chk_pct(f.bonus, f.dc);
        // The line is still shown with its chance of 0 %, but the caller can bar it from being
        // chosen.
        if (chance < 1)
            o.disabled.push_back(v);
        // mk_actor_face is given only a size and takes the unit from this shared pointer. The
        // skill search has already set it; for the special checks it must be set before the line
        // is built.
        if (v < 0)
            pty_best_u = f.actor;
        o.texts.push_back(str_fmt(u"%s %s %s - %s", mk_actor_face(24), f.icon,
                                  mk_c(pct_colour(chance), str_fmt(u"%d%%", chance)), S));
        // Kept by choice value, so that adv_evt_resolve rolls with the same numbers the player was
        // shown.
        o.bonus[v] = f.bonus;
        o.dc[v] = f.dc;
        o.actor[v] = f.actor;
        o.label[v] = f.label;
    }
}

int32_t adv_evt_resolve(int32_t v, x_skl_opts_t& o, Str& text, bool newline, const std::vector<int32_t>* mons)
{
    using namespace adv_evt_rn;
    if (v == aev_walk)
        return -1;
    if (newline)
        text += u"\n";
    int32_t rc = 0;
    if (v == aev_spell || v == aev_pitm) {
        show_notice_for(text_id_default, busy_ms, 0, busy_font);
        // The count test comes first because the map's index operator would insert an entry.
        // Without a recorded actor the first member stands in.
        unit_t* actor = o.actor.count(v) && o.actor[v] ? o.actor[v] : (plyr_pty().members.empty() ? nullptr : plyr_pty().members.front());
        Str name;
        if (v == aev_spell && o.pwr != 0 && actor) {
            name = mk_pwr_name(o.pwr, 0);
            actor->pwrs.spend(o.pwr, 1);
            rc = 1;
        } else if (v == aev_pitm && o.itm && o.itm->count() > 0) {
            // One piece is copied and named before the stack is reduced, since the stack may be
            // empty afterwards.
            itm2_t one;
            one.assign_n(*o.itm, 1);
            name = itm_txt_line(one, 128);
            o.itm->add_count(-1);
            rc = 1;
        }
        // Chosen without a spell or item to use (disabled in the box, not in every caller): fails.
        if (rc == 1 && actor)
            text += used_x_text(*actor, name);
    } else if (v == aev_fight) {
        enc_spec_t spec;
        enc_from_grps(spec, mons ? *mons : std::vector<int32_t>{}, plyr_pty().avg_ecl(),
                      static_cast<int32_t>(plyr_pty().members.size()), -666666665, 0, 0);
        // Only a result of 2 counts as a win; whatever else the battle returns is a failure of the
        // event.
        const int32_t d = btl_run(spec, btl_map_arg_t(0), 10, 0);
        text += tx(d == 2 ? u"s_btl_win" : u"s_btl_lost");
        text += pm_em;
        rc = d == 2 ? 1 : 0;
    } else {
        ui_play_snd("dice", 0);
        show_notice_for(text_id_default, busy_ms, 0, busy_font);
        // A value that was never offered is checked with bonus 0 against difficulty 0.
        const int32_t b = o.bonus.count(v) ? o.bonus[v] : 0;
        const int32_t dc = o.dc.count(v) ? o.dc[v] : 0;
        rc = chk_text_rnd(o.label[v], b, dc, text) ? 1 : 0;
    }
    // Reached by every choice except walking away, which returned above without a sound.
    ui_play_snd(rc == 1 ? "cond_good" : "cond_bad", 0);
    return rc;
}

Str used_x_text(const unit_t& u, const Str& name)
{
    // The inner call uses the translated text as its format, so that text has to keep its place
    // for the name.
    return str_fmt(u"%s%s%s%s%s%s", mk_u_link(u), pm_col, str_fmt(adv_evt_rn::tx(u"s_used_x").c_str(), name), pm_dot,
                   adv_evt_rn::tx(u"succeeded"), pm_em);
}

void adv_evt_run_bind()
{
    clk_hooks().adv_evts_daily = adv_evts_daily;
    // The town itself is ignored: whether an event comes depends on the day state, not on the
    // place.
    town_hooks().arrival_evt = [](wsite_t&) { adv_evt_try(); };
    // These two let the local map's skill menu use the same offers and resolution without the
    // event run around them.
    x_skl_hooks().use_x_skl = use_x_skl;
    x_skl_hooks().adv_evt_resolve = adv_evt_resolve;
}
