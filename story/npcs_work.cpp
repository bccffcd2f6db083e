/*
 * Works out what the hired followers give the party (capacity, shorter travel, experience, items,
 * levels) and carries out their part of a game day. npcs_day_step drives the timed work, while the
 * other calculations read the hired list whenever they are asked. A follower counts by its
 * profession skill, and one of the fighter class does not count even if it has that skill. The
 * best ranger's level is cached under the hired list and a level generation, so code that changes
 * a level must call npcs_cache_drop. Potion making leaves its result in one shared list, which the
 * next making overwrites.
 */
#include "story/npcs_work.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/mk_fmt.h"
#include "base/mk_state.h"
#include "base/num.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "base/utf.h"
#include "items/ipot.h"
#include "items/itm2.h"
#include "rules/pwr.h"
#include "rules/rconst.h"
#include "story/npcs.h"
#include "story/npcs_town.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty.h"
#include "units/record/u_eqpts.h"
#include "units/ui/u_itm_line.h"
#include "units/ui/u_itms_dlg.h"
#include "world/sup_mats.h"
#include "world/wld_clock.h"

namespace npcs_work_cpp {

// Notices of the followers: white, font 17 (pay: 19), centred and logged.
constexpr uint32_t npc_notice_colour = 0xFFF8F8EE;
constexpr int32_t npc_notice_font = 17;
constexpr int32_t npc_pay_font = 19;
constexpr uint32_t npc_notice_flags = 3;
// Received items taken at once, without the dialog, and announced.
constexpr int32_t npc_give_flags = 12;
// Random-spell marker of the potions' damage type.
constexpr int32_t npc_potion_marker = pwr_itm_rnd_dmg_tp;
// Line flag of an item line in a notice.
constexpr uint32_t npc_itm_line_flags = 0x10000000;

// The best hired ranger's effective level, kept while the hired list and the levels stay as they
// were: the world's path costs ask for it per cell.
struct tvl_cache_t {
    std::vector<int32_t> ids;  // the hired list it was taken from
    uint64_t gen = 0;          // the level generation it was taken at
    bool valid = false;        // taken at all
    int32_t best = 0;          // the highest effective level, 0 without a ranger
};
tvl_cache_t& tvl_cache()
{
    static tvl_cache_t c;
    return c;
}
uint64_t& lv_gen()
{
    static uint64_t g = 0;
    return g;
}

// The potion list of the last potion making.
std::vector<itm2_t>& potion_list()
{
    static std::vector<itm2_t> v;
    return v;
}

void give_items(std::vector<itm2_t>& items)
{
    if (!items.empty())
        itms_got_dlg(items, npc_give_flags, Str(), Str());
}

bool trace_on()
{
    // Read once: a variable set after the first call has no effect. Its presence counts, not its
    // value.
    static const bool on = std::getenv("OMBRATH_NPC_TRACE") != nullptr;
    return on;
}

void trace(const Str& line)
{
    if (!trace_on())
        return;
    std::u16string l(line.view());
    std::erase(l, u'\r');
    std::replace(l.begin(), l.end(), u'\n', u'|');
    std::fprintf(stderr, "npcs: %s\n", stra_utf8(l.c_str()).c_str());
}

const Str& txt_of(const char16_t* key) { return get_text(key).n; }

void drop_last_nl(Str& s)
{
    const int32_t n = s.len();
    if (n > 0 && s.c_str()[n - 1] == u'\n')
        s.drop_back(1);
}

}  // namespace npcs_work_cpp

void npcs_trace(const Str& line) { npcs_work_cpp::trace(line); }

bool npcs_trace_on() { return npcs_work_cpp::trace_on(); }

npcs_town_hooks_t& npcs_town_hooks()
{
    static npcs_town_hooks_t h;
    return h;
}

void npcs_towns_gen()
{
    if (const auto& gen = npcs_town_hooks().towns_gen)
        gen();
    else
        towns_npcs_gen();
}

void npcs_units_make()
{
    if (const auto& f = npcs_town_hooks().mk_units)
        f();
    else
        npcs_mk_units();
}

// The cache compares ids and generation, not levels, so this must follow every change of a hired
// follower's level; otherwise a ranger's rise would not shorten travel until the hired list
// changed.
void npcs_cache_drop()
{
    ++npcs_work_cpp::lv_gen();
    npcs_work_cpp::tvl_cache().valid = false;
}

void npcs_wt_add_all(int32_t& cap)
{
    // Summed in 64 bits and clamped at the end, so large shares stop at the 32-bit limit instead
    // of wrapping.
    int64_t c = cap;
    for (int32_t id : npcs) {
        const npc_rec_t& f = npc_by_idx(id);
        if (f.skl == npc_skl_porter && f.cls != npc_cls_fighter)
            c += npc_wt_add(f);
    }
    cap = clamp32(c);
}

int32_t npcs_tvl_best()
{
    npcs_work_cpp::tvl_cache_t& c = npcs_work_cpp::tvl_cache();
    // The lists are compared element by element, so hiring and dismissing need no call of
    // npcs_cache_drop.
    if (c.valid && c.gen == npcs_work_cpp::lv_gen() && c.ids == npcs)
        return c.best;
    int32_t best = 0;
    bool any = false;
    for (int32_t id : npcs) {
        const npc_rec_t& f = npc_by_idx(id);
        if (f.skl != npc_skl_ranger || f.cls == npc_cls_fighter)
            continue;
        const int32_t e = npc_eff_lv(f);
        if (!any || e > best)
            best = e;
        any = true;
    }
    c.ids = npcs;
    c.gen = npcs_work_cpp::lv_gen();
    c.valid = true;
    // A ranger of effective level 0 or less saves nothing.
    c.best = any ? std::max(best, 0) : 0;
    return c.best;
}

// Shortens the hours in place by the best hired ranger alone; a terrain outside the guide list, or
// no ranger above level 0, leaves them as they are. With four terrains and a best level of 30, r
// is 6: positions 0 to 2 save 2 hours and position 3 saves 1, so 5 hours at position 1 become 3.
void npcs_tvl_hours(int32_t terr, int32_t& hours)
{
    if (npcs.empty())
        return;
    const auto it = std::find(rc::guide_terrains.begin(), rc::guide_terrains.end(), terr);
    if (it == rc::guide_terrains.end())
        return;
    const int32_t i = static_cast<int32_t>(it - rc::guide_terrains.begin());
    const int32_t e = npcs_tvl_best();
    if (e <= 0)
        return;
    const int32_t n = static_cast<int32_t>(rc::guide_terrains.size());
    const int32_t r = e / 5;
    int64_t h = hours;
    if (r / n > 0)
        h -= r / n;
    // Levels 1 to 4 give an r of 0, which still saves an hour at position 0.
    if (r % n >= i)
        h -= 1;
    if (h < hours && h <= 0)
        h = 1;
    hours = clamp32(h);
}

// The first sage in hired order counts in full, the second by half, the third by a quarter, each
// cut to a whole number: shares of 10, 10 and 10 give 10 + 5 + 2 = 17. The order therefore
// matters: 20 before 5 gives 22, 5 before 20 gives 15.
int32_t npcs_xp_bonus()
{
    const npc_consts_t& k = npc_consts();
    int64_t bonus = 0;
    int32_t nth = 0;
    for (int32_t id : npcs) {
        const npc_rec_t& f = npc_by_idx(id);
        if (f.skl != npc_skl_sage || f.cls == npc_cls_fighter)
            continue;
        // The 32nd sage and later add nothing: their share is divided down to 0.
        if (nth < 31) {
            const int64_t one = std::min<int64_t>(npc_div(npc_eff_lv(f), k.sag_xp_div), k.sag_xp_max);
            bonus += one / (int64_t{1} << nth);
        }
        ++nth;
    }
    return clamp32(bonus);
}

void npcs_xp_scale(int32_t& xp)
{
    const int32_t bonus = npcs_xp_bonus();
    if (bonus != 0 && xp != 0)
        pct_apply(xp, clamp32(int64_t{bonus} + 100));
}

// Refills the shared potion list. The first powers, as many as the kinds known, are certain; after
// them each potion group adds by chance. The text flag fills the returned lines, the give flag
// draws the group potions and hands a copy of the list to the party. Without the give flag the
// list holds only the certain potions.
Str npc_mk_potions(npc_rec_t& f, int32_t flags)
{
    using namespace npcs_work_cpp;
    const npc_consts_t& k = npc_consts();
    std::vector<itm2_t>& list = potion_list();
    list.clear();
    const bool text = (flags & npc_mkp_text) != 0, give = (flags & npc_mkp_give) != 0;
    const int32_t e = npc_eff_lv(f);
    const int32_t kinds = npc_div(e, k.potions_lvs);
    int32_t c = std::max(npc_div(e, k.potions_div), 1);
    Str out;
    // A negative number of kinds counts as 0 here; cast straight to size_t it would pass for a
    // huge number and every power would be made.
    const size_t n_pwrs = std::min<size_t>(pwrs_potion_npc.size(), static_cast<size_t>(std::max(kinds, 0)));
    for (size_t i = 0; i < n_pwrs; ++i) {
        itm2_t it;
        itm_set_pwr_item(it, pwrs_potion_npc[i], f.lv, c, npc_potion_marker);
        if (text) {
            out += mk_itm_line(it, npc_itm_line_flags);
            out += txt_of(u"s_per_10d");
            out += u"\n";
        }
        list.push_back(it);
        // Later kinds come in smaller numbers, down to one: a start of 3 gives 3, 2, 1, 1.
        c = std::max(c - 1, 1);
    }
    // The chance is twice the effective level up to 29 and the level plus 30 above that: 29 gives
    // 58, 30 gives 60, and 70 reaches 100.
    int64_t chance = e > 29 ? int64_t{e} + 30 : int64_t{e} * 2;
    for (size_t g = 0; g < rd_potion_grps.size() && static_cast<int64_t>(g) < kinds && chance > 0; ++g) {
        const int32_t grp = rd_potion_grps[g];
        const Str& name = potion_grp_name(grp);
        int32_t count = 0;
        if (chance < 100) {
            if (text)
                out.append_fmt(u"%s (%d%%)%s\n", name, static_cast<int32_t>(chance), txt_of(u"s_per_10d"));
            // A text alone draws nothing: a tooltip must not move the game's random sequence.
            if (give && rnd_below(100) < chance)
                count = 1;
        } else {
            // From 100 up the group is certain, and what lies past the full hundreds is lost: 250
            // gives 2 potions.
            count = clamp32(chance / 100);
            if (text)
                out.append_fmt(u"%sx%d%s\n", name, count, txt_of(u"s_per_10d"));
        }
        if (give && count > 0) {
            const int32_t pwr = potion_grp_rnd(grp);
            if (pwr != 0) {
                itm2_t it;
                itm_set_pwr_item(it, pwr, f.lv, count, npc_potion_marker);
                list.push_back(it);
            }
        }
        chance -= k.potion_grps_dec;
        // A drop of 0 or less would repeat the same chance for every group: the groups still stop
        // at the kinds the follower knows.
    }
    if (text)
        drop_last_nl(out);
    if (give) {
        // The list stays as made (the trace and the tests read it); the party takes a copy.
        std::vector<itm2_t> got = list;
        give_items(got);
    }
    return out;
}

// The reference shows the last making only; even a potion maker's description, through
// npc_prof_text, replaces the contents.
const std::vector<itm2_t>& npc_potion_list() { return npcs_work_cpp::potion_list(); }

void npc_lv_up(npc_rec_t& f)
{
    using namespace npcs_work_cpp;
    f.lv = clamp32(int64_t{f.lv} + 1);
    npcs_cache_drop();
    Str t = mk_ico(u"_s_0_up");
    t += npc_txt_line(f);
    ui_notify(t, npc_notice_colour, npc_notice_font, npc_notice_flags);
    trace(str_fmt(u"level up %d lv %d", f.id, f.lv));
}

namespace npcs_work_cpp {

void day_supplies()
{
    plyr_pty_t& p = plyr_pty();
    // Full stores end the step before any draw, so the random sequence does not move either.
    if (npcs.empty() || p.sup >= sup_cap())
        return;
    int32_t count = 0;
    for (int32_t id : npcs) {
        const npc_rec_t& f = npc_by_idx(id);
        if (f.skl != npc_skl_ranger || f.cls == npc_cls_fighter)
            continue;
        const int32_t pct = npc_sup_pct(f);
        // At 100 percent or more no draw is made; at 30 percent the draws 0 to 29 succeed. Each
        // ranger adds at most one.
        if (pct >= 100 || rnd_below(100) < pct)
            ++count;
    }
    trace(str_fmt(u"day %d supplies %d (had %d of %d)", game_day, count, p.sup, sup_cap()));
    if (count > 0) {
        std::vector<itm2_t> v(1);
        v[0].set(npc_itm_supplies, count);
        give_items(v);
    }
}

void day_items()
{
    const npc_consts_t& k = npc_consts();
    // A copy: a notice may run code that changes the list.
    const std::vector<int32_t> hired = npcs;
    for (int32_t id : hired) {
        npc_rec_t& f = npc_by_idx(id);
        if (f.cls == npc_cls_fighter)
            continue;
        if (f.skl == npc_skl_lockpick) {
            const int32_t n = npc_div(npc_eff_lv(f), k.lockpick_div);
            trace(str_fmt(u"day %d lock picks %d from %d", game_day, n, id));
            if (n > 0) {
                std::vector<itm2_t> v(1);
                v[0].set(npc_itm_lockpick, n);
                give_items(v);
            }
        } else if (f.skl == npc_skl_potions) {
            npc_mk_potions(f, npc_mkp_give);
            Str got;
            for (const itm2_t& it : potion_list())
                got.append_fmt(u" %d x%d", it.pwr, it.count());
            trace(str_fmt(u"day %d potions from %d:%s", game_day, id, got));
        }
    }
}

bool is_sage(const npc_rec_t& f) { return f.skl == npc_skl_sage && f.cls != npc_cls_fighter; }

void day_training(int32_t party_lv)
{
    const npc_consts_t& k = npc_consts();
    // One order serves all sages, and so does the trained list below, so no follower is trained
    // twice in a step.
    std::vector<int32_t> shuffled = npcs;
    vec_shuffle(shuffled);
    std::vector<int32_t> trained;
    const std::vector<int32_t> hired = npcs;
    for (int32_t id : hired) {
        npc_rec_t& sage = npc_by_idx(id);
        if (!is_sage(sage))
            continue;
        // The sage learns first, and its new level sets both quota and ceiling: with a party of
        // level 10, a sage at 7 becomes 8 and may then train followers of level 7 or less, who
        // reach 8 at most.
        if (sage.lv < party_lv)
            npc_lv_up(sage);
        const int32_t quota = std::max(npc_div(npc_eff_lv(sage), k.sag_up_div), 1);
        int32_t done = 0;
        for (int32_t other : shuffled) {
            if (done >= quota)
                break;
            npc_rec_t& f = npc_by_idx(other);
            if (is_sage(f) || f.lv >= party_lv || f.lv >= sage.lv ||
                std::find(trained.begin(), trained.end(), other) != trained.end())
                continue;
            npc_lv_up(f);
            trained.push_back(other);
            ++done;
        }
        trace(str_fmt(u"day %d sage %d trained %d", game_day, id, done));
    }
}

void day_pay()
{
    int64_t sum = 0;
    for (int32_t id : npcs)
        sum += npc_pay(npc_by_idx(id));
    for (int32_t id : bk_npcs)
        sum += npc_pay(npc_by_idx(id));
    trace(str_fmt(u"day %d pay %d", game_day, clamp32(sum)));
    if (sum == 0)
        return;
    pty_gold_add(-static_cast<double>(sum));
    Str t = txt_colon(txt_of(u"s_pay_day").c_str());
    t += mk_gold(-static_cast<double>(sum), 0);
    ui_notify(t, npc_notice_colour, npc_pay_font, npc_notice_flags);
}

// Followers who are not hired, the reserve included, drift up towards the party's level, by one
// level at most per call. Targets run from m to party_lv + 3: a party at 10 gives m 7, span 7 and
// targets 7 to 13; a party at 2 gives m 1, span 5 and targets 1 to 5.
void day_growth(int32_t party_lv)
{
    const int64_t m = std::max<int64_t>(int64_t{party_lv} - 3, 1);
    const int64_t span = int64_t{party_lv} - m + 4;
    int32_t grown = 0;
    for (size_t id = 1; id < npc_tbl.size(); ++id) {
        if (std::find(npcs.begin(), npcs.end(), static_cast<int32_t>(id)) != npcs.end())
            continue;
        rnd_seed(0);
        if (rnd_below(100) >= 50)
            continue;
        npc_rec_t& f = npc_tbl[id];
        // A number from the game's own sequence is kept across the fixed seeding and put back into
        // rnd_last before rnd_reseed, so that later draws do not follow from this follower's seed.
        const int kept = rnd();
        // Straight into the generator: the follower's own seed fixes its target for a party level.
        crt_srand(static_cast<uint32_t>(f.seed));
        rnd();
        const int64_t target = m + rnd_below(span);
        rnd_last = kept;
        rnd_reseed();
        if (f.lv < target) {
            ++f.lv;
            ++grown;
        }
    }
    // The levels were raised here without npc_lv_up, so the cache is dropped once for the whole
    // pass.
    npcs_cache_drop();
    trace(str_fmt(u"day %d growth %d of %d", game_day, grown, static_cast<int32_t>(npc_tbl.size()) - 1));
}

// One line of what the hired followers give now: capacity, hours per terrain, experience bonus.
void trace_state(int32_t day)
{
    Str hired, reserve, hours;
    for (int32_t id : npcs)
        hired.append_fmt(u" %d:%d/%d", id, npc_by_idx(id).skl, npc_by_idx(id).lv);
    for (int32_t id : bk_npcs)
        reserve.append_fmt(u" %d:%d/%d", id, npc_by_idx(id).skl, npc_by_idx(id).lv);
    for (int32_t t : rc::guide_terrains) {
        int32_t h = terr_hours(t);
        const int32_t base = h;
        npcs_tvl_hours(t, h);
        hours.append_fmt(u" %d:%d>%d", t, base, h);
    }
    int32_t cap = 0;
    npcs_wt_add_all(cap);
    trace(str_fmt(u"day %d hired[%s ] reserve[%s ] capacity +%d hours[%s ] xp +%d%% gold %d supplies %d", day,
                  hired, reserve, cap, hours, npcs_xp_bonus(), static_cast<int32_t>(plyr_pty().gold), plyr_pty().sup));
}

}  // namespace npcs_work_cpp

// Does nothing outside a generated world. The order matters: the trace shows the state before the
// day's changes, items are made at the levels held before training, and pay is taken before
// growth. The party's level is read once, so training and growth measure against the same value.
void npcs_day_step()
{
    using namespace npcs_work_cpp;
    if (world_kind != wk_generated)
        return;
    const int32_t day = game_day;
    const int32_t party_lv = plyr_pty().lv();
    if (trace_on())
        trace_state(day);
    day_supplies();
    if (day % npc_period_short == 0) {
        day_items();
        day_training(party_lv);
    }
    if (day % npc_period_month == 0)
        day_pay();
    // No follower has been made yet: the towns get their first offers, and the return keeps the
    // new followers from growing on the same day.
    if (last_npc_id == 0) {
        trace(str_fmt(u"day %d towns' offers made", day));
        npcs_towns_gen();
        return;
    }
    if (day % npc_period_month == 0 && npc_tbl.size() >= 2)
        day_growth(party_lv);
}
