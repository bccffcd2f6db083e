// Skills of a unit: the class-skill rule, ranks, the breakdown, buying, refunds and points.
#include "units/progress/u_skls.h"

#include <algorithm>
#include <cstdint>

#include "base/int_arr.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "rules/cls.h"
#include "rules/fixed_ids.h"
#include "rules/langs.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/skl.h"
#include "rules/u_bld.h"
#include "rules/vocab.h"
#include "units/record/u_unit.h"
#include "units/stats/u_stat_q.h"

// Raised by u_skl_raise_max for the length of its loop; u_skl_add passes it on to u_learn_langs.
bool skl_auto_flag = false;
// While set, the ability line of the breakdown is worked out from the scores in u.abis instead of
// through u.abi_mod.
bool skl_create_flag = false;

u_skl_hooks_t& u_skl_hooks()
{
    // One shared set of hooks. An unset hook is legal: follower ranks then count as 0, the song is
    // skipped, and skl_bab and skl_bld_pri use the unit's and the build's own data.
    static u_skl_hooks_t h;
    return h;
}

namespace u_skls {

// Ids that the breakdown names.
constexpr int32_t skl_size = fid::skl_skl_hide;     // the skill the size category changes
constexpr int32_t skl_cond20 = fid::skl_skl_spot;   // the skill conditions 20 and 19 change
constexpr int32_t pwr_skl_func = 64;   // handler of the powers that add to skills
constexpr int32_t race_bonus_pt = fid::race_race_human;  // the race with one more point per level

// Modifier line colours.
constexpr uint32_t col_pos = 0xFF66EE99;
constexpr uint32_t col_neg = 0xFFEE3366;
constexpr uint32_t col_zero = 0xFFF8F8EE;

// Adds one modifier to a breakdown; its line (and so its label, made by label()) only when lines
// are wanted: the total that every check asks for needs the numbers alone.
template <class F>
void add_line(skl_brk_t& b, bool lines, int32_t v, const F& label)
{
    // Summed before the early return, so u_skl_total and u_skl_brk reach the same total whether or
    // not lines are built.
    b.mods += v;
    if (!lines) return;
    const uint32_t c = v > 0 ? col_pos : v < 0 ? col_neg : col_zero;
    b.lines.append_fmt(u"<c=#%08x>%+d</c>\t%s\n", c, v, label());
}

// The ten modifier kinds in order.
void add_mods(const unit_t& u, const skl_t& s, skl_brk_t& b, bool lines)
{
    const int32_t skl = b.skl;
    if (s.abi >= 0 && s.abi <= 5) {
        // A skill whose ability index lies outside 0 to 5 gets no ability modifier at all.
        const int32_t v = skl_create_flag ? abi_mod(u.abis[static_cast<size_t>(s.abi)]) : u.abi_mod(s.abi);
        add_line(b, lines, v, [&] { return str_fmt(u"%s%s%s", abi_txt(s.abi).n, pm_wsp, get_text(u"mod").n); });
    }
    for (int32_t src : s.syns) {
        // Looks at bare ranks, not totals, and the sources stack: two related skills with 5 or
        // more ranks give +4, while one with 4 ranks gives nothing.
        auto it = u.skls.find(src);
        if (it != u.skls.end() && it->second.rks >= 5)
            add_line(b, lines, 2, [&] { return str_fmt(u"%s (%s)", get_text(u"s_synergy").n, skl_get(src).n); });
    }
    // The list holds skill and bonus in turn. The first pair for the skill settles it, so a second
    // pair for the same skill would not count, and a lone last entry is never read.
    for (size_t i = 0; i + 1 < u.itm_pairs.size(); i += 2)
        if (u.itm_pairs[i] == skl) {
            if (u.itm_pairs[i + 1] != 0)
                add_line(b, lines, u.itm_pairs[i + 1], [&] { return Str(get_text(u"s_eqpts").n); });
            break;
        }
    const race_t& race = race_by_id(u.race);
    for (const auto& [v, list] : race.skl_bnss)
        if (int_vec_has(list, skl)) add_line(b, lines, v, [&] { return Str(race.n); });
    if (skl == skl_size) {
        const int32_t sz = u.size();
        // Size 5 is neutral and each step away is worth 4: size 4 gives +4, size 7 gives -8.
        const int32_t v = (5 - sz) * 4;
        if (v != 0) add_line(b, lines, v, [&] { return Str(usize_rec(sz).n); });
    }
    // A feat field of 0 means the skill has no such feat. Several known feats add up, so feat_2
    // and feat_3 together give +5.
    const std::pair<int32_t, int32_t> feats[] = {{s.feat_2, 2}, {s.feat_4, 4}, {s.feat_3, 3}, {s.feat_10, 10}};
    for (const auto& [fp, v] : feats) {
        const int32_t p = fp;  // a lambda may not capture a structured binding
        if (p != 0 && u.pwrs.has(p)) add_line(b, lines, v, [&] { return Str(pwr_by_id(p).n); });
    }
    for (int32_t p : pwrs_of_func(pwr_skl_func)) {
        const Pwr& rec = pwr_by_id(p);
        // A power without a value of its own counts as +2.
        if (u.pwrs.has(p) && int_vec_has(rec.ns0, skl))
            add_line(b, lines, rec.v != 0 ? rec.v : 2, [&] { return Str(rec.n); });
    }
    if (s.fami != 0 && s.fami == u.fami)
        add_line(b, lines, 3, [&] { return fami_text(s.fami); });
    const auto& eff = u_skl_hooks().eff_song_warding;
    const unit_t* src = nullptr;
    if (eff && eff(u, src)) {
        // The song's bonus, raised per count of lasting songs of the singer.
        int32_t v = pwr_by_id(fid::pwr_song_warding).v;
        // Without a singer the plain value stands. With a value of 2 and a singer holding 3
        // lasting songs worth 1 each, the bonus is 2 + 3 * 1 = 5.
        if (src) v += src->pwrs.count(fid::pwr_cf_lasting_songs) * pwr_by_id(fid::pwr_cf_lasting_songs).v;
        add_line(b, lines, v, [&] { return Str(pwr_by_id(fid::pwr_song_warding).n); });
    }
    // Conditions are added one by one with no cap: stricken and blessed together give -4 + 1 = -3.
    const std::pair<int32_t, int32_t> conds[] = {{fid::cond_stricken, -4}, {fid::cond_bless, 1}, {fid::cond_bane, -1}, {fid::pcond_spl_bright_hope, 2},
        {fid::pcond_despair, -2}, {fid::cond_fear_s, -2}, {fid::cond_fear_f, -2}, {fid::cond_fear_p, -2}, {fid::cond_sick, -2}};
    for (const auto& [cid, v] : conds) {
        const int32_t c = cid;  // a lambda may not capture a structured binding
        if (u.conds.has(c)) add_line(b, lines, v, [&] { return Str(cond_by_id(c).n); });
    }
    if (skl == skl_cond20) {
        // Blindness takes the place of dazzling: a unit with both loses 4 here, not 5.
        if (u.conds.has(fid::cond_blind))
            add_line(b, lines, -4, [&] { return Str(cond_by_id(fid::cond_blind).n); });
        else if (u.conds.has(fid::cond_dazzled))
            add_line(b, lines, -1, [&] { return Str(cond_by_id(fid::cond_dazzled).n); });
    }
    // The penalty is the value stored with the condition, so a value of 2 costs 2 on whichever
    // skill is being worked out.
    if (const cond_app_t* c52 = u.conds.find(fid::cond_lv_drn))
        add_line(b, lines, -c52->value, [&] { return Str(cond_by_id(fid::cond_lv_drn).n); });
}

// Refund price of a rank: 1 for a class skill, else 2.
int32_t own_price(const unit_t& u, int32_t skl) { return skl_is_cls_skl(u, skl) ? 1 : 2; }

// Language figures of skill 35 for a class.
lang_skl_t lang_figures(const unit_t& u, int32_t cls)
{
    lang_skl_t f;
    f.max_ranks = u_skl_max_rks(u, skl_lang);
    f.ranks = u_skl_rks(u, skl_lang);
    // The price follows cls, while the rank limit follows all of the unit's classes. Points and
    // ranks are read afresh at each call, so the figures must not be kept across a purchase.
    f.cost = u_skl_cost(u, cls, skl_lang);
    f.free_pts = u.skl_pts;
    return f;
}

// Raises every skill of a list to its maximum while points remain.
void raise_list(unit_t& u, const std::vector<int32_t>& list)
{
    for (int32_t s : list) {
        // The order of the list is the priority: early skills may use up the points. A skill
        // missing from the unit's sheet is passed over, because u_skl_can_raise refuses it.
        if (u.skl_pts < 1) return;
        u_skl_raise_max(u, s);
    }
}

// Random fill: the same for the same unit; the game's sequence resumes from the kept draw.
void random_fill(unit_t& u)
{
    // crt_srand below takes over the shared generator, so a draw is made and kept first, and the
    // last two lines restore the sequence from it. The loop must therefore end by break; a return
    // inside it would skip the restoring.
    rnd();
    const int32_t kept = rnd_last;
    // Unsigned arithmetic lets the sum wrap without harm. Changing the unit's class, name, race or
    // id changes the fill.
    const uint32_t seed = static_cast<uint32_t>(u.cls) + static_cast<uint32_t>(seed_from_text(u.name.c_str())) +
                          static_cast<uint32_t>(u.race) + static_cast<uint32_t>(u.id);
    // A sum of 0 seeds 0 itself: the fill must not depend on the clock.
    crt_srand(seed);
    crt_rand();
    std::vector<int32_t> stuck;
    for (;;) {
        if (u.skl_pts < 1) break;
        std::vector<int32_t> ok;
        // Candidates are gathered anew each round, since the last purchase may have left too few
        // points for a skill that costs 2.
        for (const auto& [id, e] : u.skls)
            if (!int_vec_has(stuck, id) && u_skl_can_raise(u, 0, id)) ok.push_back(id);
        if (ok.empty()) break;
        // A single candidate is taken without drawing. Adding a draw there would shift the later
        // picks and change the outcome for a given unit.
        const size_t i = ok.size() >= 2 ? static_cast<size_t>(crt_rand()) % ok.size() : 0;
        const int32_t before = u.skl_pts;
        u_skl_raise_max(u, ok[i]);
        // A skill that took no point (no language left to learn) would be drawn forever.
        if (u.skl_pts == before) stuck.push_back(ok[i]);
    }
    rnd_last = kept;
    rnd_reseed();
}

}  // namespace u_skls

bool skl_is_cls_skl(const unit_t& u, int32_t skl)
{
    // The race's list is enough by itself; otherwise one of the unit's classes suffices, so a
    // skill of an earlier class keeps its status after a change of class.
    if (skl_in_list(race_by_id(u.race).cls_skls, skl)) return true;
    for (int32_t c : u.cls_ids())
        if (skl_in_list(cls_by_id(c).cls_skls, skl)) return true;
    return false;
}

int32_t u_skl_cost(const unit_t& u, int32_t cls, int32_t skl)
{
    // Three cases: class 0 asks the race and all the unit's classes, an id up to cls_id_max asks
    // that class alone, and a higher id asks the race's list alone.
    if (cls == 0) return skl_is_cls_skl(u, skl) ? 1 : 2;
    if (cls <= cls_id_max) return skl_in_list(cls_by_id(cls).cls_skls, skl) ? 1 : 2;
    return skl_in_list(race_by_id(u.race).cls_skls, skl) ? 1 : 2;
}

int32_t u_skl_max_rks(const unit_t& u, int32_t skl)
{
    // The half is rounded down: at level 4 a class skill may reach 7 ranks and another skill 3.
    return skl_is_cls_skl(u, skl) ? u.lv + 3 : (u.lv + 3) / 2;
}

bool u_has_skl(const unit_t& u, int32_t skl) { return u.skls.count(skl) != 0; }

int32_t u_skl_rks(const unit_t& u, int32_t skl)
{
    auto it = u.skls.find(skl);
    return it == u.skls.end() ? 0 : it->second.rks;
}

namespace u_skls {

// The breakdown, with its lines when asked.
bool brk(const unit_t& u, int32_t skl, skl_brk_t& out, bool lines)
{
    out = skl_brk_t{};
    out.skl = skl;
    out.unit = &u;
    // Units with a negative id get their ranks from the hook and no modifiers; with no ranks the
    // result is false.
    if (u.id < 0) {
        const auto& f = u_skl_hooks().follower_rks;
        out.rks = f ? f(u, skl) : 0;
        return out.rks > 0;
    }
    auto it = u.skls.find(skl);
    // A skill that is not on the sheet has no breakdown, so u_skl_total gives 0 for it whatever
    // the ability modifier. An entry with 0 ranks does get its modifiers.
    if (it == u.skls.end()) return false;
    out.rks = it->second.rks;
    const skl_t& s = skl_get(skl);
    if (int_vec_has(u.itm_ids, skl) || (s.major != 0 && int_vec_has(u.itm_ids, s.major))) out.base_lv = u.lv;
    add_mods(u, s, out, lines);
    return true;
}

}  // namespace u_skls

int32_t skl_bab(const unit_t& u)
{
    const auto& seam = u_skl_hooks().bab;
    return seam ? seam(u) : u_bab(u);
}

std::vector<int32_t> skl_bld_pri(int32_t bld)
{
    const auto& seam = u_skl_hooks().bld_pri_skls;
    return seam ? seam(bld) : u_bld_by_id(bld).pri_skls;
}

bool u_skl_brk(const unit_t& u, int32_t skl, skl_brk_t& out) { return u_skls::brk(u, skl, out, true); }

int32_t u_skl_total(const unit_t& u, int32_t skl)
{
    // Answered before the breakdown, which would look for an entry on the unit's sheet.
    if (skl == skl_atk) {
        return skl_bab(u);
    }
    skl_brk_t b;
    return u_skls::brk(u, skl, b, false) ? b.total() : 0;
}

int32_t u_skl_grp_best(const unit_t& u, int32_t grp, int32_t* best, bool ranks_only)
{
    int32_t top = skl_grp_none;
    int32_t who = 0;
    for (int32_t s : skl_subs(grp)) {
        const int32_t v = ranks_only ? u_skl_rks(u, s) : u_skl_total(u, s);
        // The first member is taken whatever its value, so a group of totals -3 and -1 gives -1. A
        // tie keeps the earlier member, and an empty group gives skl_grp_none with a best of 0.
        if (who == 0 || v > top) {
            top = v;
            who = s;
        }
    }
    if (best) *best = who;
    return top;
}

bool u_skl_req_ok(const unit_t& u, int32_t skl, int32_t min)
{
    // A group is judged by the ranks of its best member, without modifiers. A missing single skill
    // still meets a minimum of 0 or less.
    if (skl_is_grp(skl)) return u_skl_grp_best(u, skl, nullptr, true) >= min;
    auto it = u.skls.find(skl);
    return it == u.skls.end() ? min <= 0 : it->second.rks >= min;
}

bool u_skl_reqs_ok(const unit_t& u, const std::vector<int32_t>& pairs)
{
    // Skill and minimum alternate, and all pairs must hold; an empty list passes.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        const int32_t s = pairs[i], min = pairs[i + 1];
        const int32_t have = skl_is_grp(s) ? u_skl_grp_best(u, s, nullptr, true) : u_skl_rks(u, s);
        if (have < min) return false;
    }
    return true;
}

int32_t u_skl_list(const unit_t& u, int32_t flags, std::vector<int32_t>* out, bool first_only)
{
    int32_t n = 0;
    auto take = [&](int32_t id) {
        if (out) out->push_back(id);
        ++n;
        // A true result ends the listing, so with first_only the count is 0 or 1 and answers
        // whether there is a skill to show.
        return first_only;
    };
    if (flags & skl_list_rks) {
        for (const auto& [id, e] : u.skls)
            if (e.rks > 0 && take(id)) return n;
        return n;
    }
    // Display order comes first and includes skills with 0 ranks; skills outside that order follow
    // only if they have ranks.
    for (int32_t id : skls_disp)
        if (u.skls.count(id) != 0 && take(id)) return n;
    for (const auto& [id, e] : u.skls)
        if (e.rks > 0 && !int_vec_has(skls_disp, id) && take(id)) return n;
    return n;
}

std::vector<int32_t> u_skl_ids(const unit_t& u, int32_t flags)
{
    std::vector<int32_t> ids;
    u_skl_list(u, flags, &ids, false);
    return ids;
}

void u_skl_dflts(unit_t& u)
{
    // Existing entries keep their ranks, unlike in u_skl_set0, which puts an entry back to 0.
    for (int32_t id : skls_dflt)
        if (u.skls.count(id) == 0) u.skls[id] = skl_ent_t{id, 0};
}

void u_skl_set0(unit_t& u, int32_t skl) { u.skls[skl] = skl_ent_t{skl, 0}; }

bool u_skl_can_raise(const unit_t& u, int32_t cls, int32_t skl)
{
    if (skl == skl_lang && u_learnable_langs(u.langs).empty()) return false;
    // One point left does not buy a rank that costs 2, so points can remain that no skill can
    // take.
    if (u.skl_pts < 1 || u.skl_pts < u_skl_cost(u, cls, skl)) return false;
    auto it = u.skls.find(skl);
    return it != u.skls.end() && it->second.rks < u_skl_max_rks(u, skl);
}

bool u_skl_any_raisable(const unit_t& u)
{
    for (const auto& [id, e] : u.skls)
        if (u_skl_can_raise(u, 0, id)) return true;
    return false;
}

int32_t u_skl_add(unit_t& u, int32_t cls, int32_t skl, int32_t n)
{
    const int32_t cost = u_skl_cost(u, cls, skl);
    if (skl == skl_lang && n > 0) {
        // For languages the number asked for is replaced by the number learned, so ranks and price
        // match the languages gained.
        n = u_learn_langs(u.langs, u_skls::lang_figures(u, cls), skl_auto_flag);
        if (n == 0) return 0;
    }
    // Neither the rank limit nor the points are checked here; callers ask u_skl_can_raise first.
    // The entry is created if missing, and a negative n gives points back: -1 at price 2 returns
    // 2.
    skl_ent_t& e = u.skls[skl];
    e.id = skl;
    e.rks += n;
    u.skl_pts -= n * cost;
    return n;
}

void u_skl_raise_max(unit_t& u, int32_t skl)
{
    skl_auto_flag = true;
    // The limit and the points are tested again before each purchase. With 5 points and a price of
    // 2, two ranks are bought and 1 point is left.
    while (u_skl_can_raise(u, 0, skl)) {
        int32_t amount = 1;
        if (skl == skl_lang) {
            amount = u_learn_langs(u.langs, u_skls::lang_figures(u, 0), true);
            // Nothing learned means no point spent, so without this break the condition would stay
            // true and the loop would not end.
            if (amount == 0) break;
        }
        u.skls[skl].rks += amount;
        u.skl_pts -= amount * u_skls::own_price(u, skl);
    }
    skl_auto_flag = false;
}

void u_skl_reset(unit_t& u)
{
    for (auto& [id, e] : u.skls) {
        if (e.rks <= 0) continue;
        // Refunds at the price u_skl_raise_max charges: 3 ranks of a skill that is not a class
        // skill return 6 points.
        u.skl_pts += e.rks * u_skls::own_price(u, id);
        if (id == skl_lang) {
            // The first language is the mother tongue: it is never given back.
            const size_t keep = u.langs.empty() ? 0 : 1;
            // Languages leave from the end of the list. With 3 languages and 5 ranks, 2 are
            // dropped and the first stays; the minimum keeps the size from going below that.
            const size_t drop = std::min(static_cast<size_t>(e.rks), u.langs.size() - keep);
            u.langs.resize(u.langs.size() - drop);
        }
        e.rks = 0;
    }
}

int32_t skl_pts_per_lv(const unit_t& u, int32_t cls)
{
    const int32_t c = cls == 0 ? u.cls : cls;
    // The floor of 1 applies before the race's extra point: a class giving 2 with a modifier of -3
    // yields 1, and 2 for the bonus race.
    int32_t v = std::max(cls_by_id(c).skl_pts + abi_mod(u.abis[3]), 1);
    if (race_is(u.race, u_skls::race_bonus_pt)) ++v;
    return v;
}

void u_init_skl_pts(unit_t& u)
{
    const int32_t hd = race_by_id(u.race).race_hd;
    // Sets the points instead of adding to them. At 5 points per level, a race with 3 hit dice
    // gets 5 * 6 = 30, and one with 0 or 1 gets 5 * 4 = 20.
    u.skl_pts = skl_pts_per_lv(u, 0) * (hd >= 2 ? hd + 3 : 4);
    // Must come before the automatic buying, which can raise only skills already on the sheet.
    u_skl_dflts(u);
    // A learned skill is added only by a teacher; the ready-made characters' one exception is
    // made by pre_pc_make.
    if (u.bld != -2) u_skl_auto(u);
}

void u_add_skl_pts(unit_t& u, int32_t cls)
{
    u.skl_pts += skl_pts_per_lv(u, cls);
    if (u.bld != -2) u_skl_auto(u);
}

void u_skl_auto(unit_t& u)
{
    // Spends in four rounds: skills that already have ranks, the build's priorities, the class's
    // priorities, then the random fill. Between rounds it stops once nothing more can be bought.
    if (u.skl_pts < 1 || !u_skl_any_raisable(u)) return;
    // Each skill is raised as far as it goes once; a skill that took nothing is not tried again.
    std::vector<int32_t> done;
    for (;;) {
        if (u.skl_pts < 1) return;
        int32_t pick = 0, most = 0;
        // Picks the skill with the most ranks; the strict comparison leaves a tie with the one
        // found first. Skills without ranks wait for the later rounds.
        for (const auto& [id, e] : u.skls)
            if (e.rks >= 1 && e.rks > most && !int_vec_has(done, id) && u_skl_can_raise(u, 0, id)) {
                pick = id;
                most = e.rks;
            }
        if (most == 0) break;
        u_skl_raise_max(u, pick);
        done.push_back(pick);
    }
    if (u.skl_pts < 1 || !u_skl_any_raisable(u)) return;
    // Builds of 0 or below have no priority list to follow and go straight on to the class's.
    if (u.bld > 0) {
        u_skls::raise_list(u, skl_bld_pri(u.bld));
    }
    if (u.skl_pts < 1 || !u_skl_any_raisable(u)) return;
    u_skls::raise_list(u, cls_by_id(u.cls).pri_skls);
    if (u.skl_pts < 1 || !u_skl_any_raisable(u)) return;
    u_skls::random_fill(u);
}
