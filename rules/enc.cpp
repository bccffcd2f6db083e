// Encounters: difficulty, level weights, monster groups by templates, and encounter ratings.
#include "rules/enc.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/debug_out.h"
#include "base/int_arr.h"
#include "base/lua_sc.h"
#include "base/rnd.h"
#include "base/snippet.h"
#include "base/str_fmt.h"
#include "maps/loc_gen.h"
#include "rules/ex_info.h"
#include "rules/mon.h"
#include "rules/rconst.h"
#include "rules/rec_ptrs.h"
#include "rules/session.h"
#include "rules/urank.h"

namespace enc_tbl {

// Template slot: rank, role mask, count range and level offset range.
struct slot_t {
    // Bit r of the mask admits role r, so 22 (16 + 4 + 2) admits roles 1, 2 and 4. A slot with
    // n_min 0 is optional. The offsets are added to the level being tried; 0 and 0 mean exactly
    // that level.
    int32_t rank, mask, n_min, n_max, off_min, off_max;
};

// The eight templates (index 0 empty); slots in use stand before the first of rank 0.
constexpr std::array<std::array<slot_t, 4>, 9> tpls = {{
    {},
    {{{1, 16, 1, 1, 0, 0}, {1, 4, 2, 7, -4, 0}}},
    {{{1, 22, 1, 1, 0, 0}, {1, 2, 2, 5, -4, 0}, {1, 8, 0, 2, -4, 0}}},
    {{{3, 30, 1, 1, 0, 0}, {2, 30, 0, 2, -4, 0}}},
    {{{1, 2, 2, 4, 0, 0}, {1, 28, 2, 4, -4, 4}}},
    {{{1, 6, 1, 8, 0, 0}}},
    {{{1, 6, 2, 4, 0, 0}, {1, 6, 2, 4, -4, 4}, {1, 6, 0, 2, -4, 4}, {1, 6, 0, 2, -4, 4}}},
    {{{2, 30, 1, 4, 0, 0}}},
    {{{2, 30, 1, 3, 0, 0}, {2, 30, 1, 2, -4, 4}, {2, 30, 0, 2, -4, 4}, {2, 30, 0, 2, -4, 4}}},
}};

std::unique_ptr<std::array<ex_info_t, 4>> diffs;
// Kept apart from the table itself, because the table can be built before a script state exists;
// the texts are then read on a later call.
bool diffs_texts = false;
// Pools set by enc_from_pool while it runs (null: the standard ones).
const std::vector<int32_t>* grp_pool = nullptr;
const std::vector<int32_t>* mon_pool = nullptr;

// Stand-in: the monster of an encounter that no template fits: monster 8; while a pool of its own
// is set (a world party's natural animals), the pool's first monster that the level allows, else its
// first, so that such a party never meets one from outside it.
int32_t stand_in(int32_t L0)
{
    if (mon_pool == nullptr || mon_pool->empty())
        return 8;
    // Takes the first match in the pool's own order, without a roll.
    for (int32_t id : *mon_pool)
        if (mon_by_id(id).min_lv() <= L0)
            return id;
    return mon_pool->front();
}

std::array<ex_info_t, 4>& diffs_tbl()
{
    if (!diffs) {
        diffs = std::make_unique<std::array<ex_info_t, 4>>();
        const struct {
            const char* k;
            int32_t v;
            uint32_t clr;
        } rows[] = {{"", 0, 0}, {"Easy", 50, 0xFF66EE99}, {"Normal", 80, 0xFFEEDD33}, {"Hard", 100, 0xFFEE3366}};
        for (size_t i = 0; i < 4; ++i) {
            (*diffs)[i].k.assign_utf8(rows[i].k);
            (*diffs)[i].v[0] = rows[i].v;
            (*diffs)[i].clr = rows[i].clr;
        }
    }
    if (!diffs_texts && script_context().L) {
        builtin_texts_read(u"enc_diffs", text_rec_ptrs(diffs->data(), diffs->size()));
        diffs_texts = true;
    }
    return *diffs;
}

// An unset hook yields the given default, so the rules also work when no game has installed its
// hooks.
int32_t hook_or(const std::function<int32_t()>& h, int32_t def) { return h ? h() : def; }

// Percent roll: true with the given chance.
bool chance(int32_t pct) { return rnd_below(100) < pct; }

// Random element of a non-empty list.
int32_t pick(const std::vector<int32_t>& v) { return v[static_cast<size_t>(rnd_below(static_cast<int64_t>(v.size())))]; }

// Integer rank factor of a count for average levels: x2, x5 or /4.
int32_t rank_count(int32_t n, int32_t rank) { return urank_str_scale(n, rank); }

// The 0 for a monster without groups switches off the group filter in enc_mons_query, so such a
// monster is matched by rank, role and level alone.
int32_t first_grp(const mon_t& m) { return m.grps.empty() ? 0 : m.grps.front(); }

// Both ends belong to the range.
bool in_range(double v, const double t[2]) { return v >= t[0] && v <= t[1]; }

// Builder state of one enc_build call.
struct bld_t {
    enc_spec_t& spec;
    const mon_grp_req_t& req;
    // L is the requested level, n the limited party size and d the shift of the target. L0 is the
    // level that monster queries compare with min_lv. fixed is 0 unless the request names
    // monsters; cur_grp is the group tried last and ends up in spec.grp_val.
    int32_t L = 0, n = 0, d = 0, L0 = 0, fixed = 0, cur_grp = 0;
    std::vector<int32_t> cands;
    std::vector<int32_t> tpl_order;
    // Lowest and highest monster level allowed for L; lvs holds the same levels shuffled.
    std::array<int32_t, 2> band{};
    std::vector<int32_t> lvs;
    double target[2] = {0, 0};
    // The value v is for one monster; slots_sum multiplies it by n.
    struct res_t {
        int32_t mon = 0, lv = 0, n = 0;
        double v = 0;
    };
    std::array<res_t, 4> slots{};

    bld_t(enc_spec_t& s, const mon_grp_req_t& r) : spec(s), req(r) {}

    // Fills the slots of template t from group g; false when a required slot stays empty.
    bool fill(size_t t, size_t n_slots, int32_t g)
    {
        // Keeps the slots apart: a monster taken by one slot is removed from the candidates of the
        // next.
        std::vector<int32_t> used;
        for (size_t i = 0; i < n_slots; ++i) {
            const slot_t& sl = tpls[t][i];
            std::vector<int32_t> c = enc_mons_query_def(sl.rank, sl.mask, g, L0, 0);
            std::erase_if(c, [&used](int32_t id) { return int_vec_has(used, id); });
            // Clears what an earlier group or template left here. An optional slot without
            // candidates stays at monster 0 with count 0.
            slots[i] = res_t{};
            if (c.empty()) {
                if (sl.n_min > 0) return false;
                continue;
            }
            slots[i].mon = pick(c);
            used.push_back(slots[i].mon);
        }
        return true;
    }

    double slots_sum(size_t n_slots) const
    {
        double sum = 0;
        for (size_t i = 0; i < n_slots; ++i)
            if (int_vec_has(mon_ids, slots[i].mon)) sum += slots[i].n * slots[i].v;
        return sum;
    }

    // Levels and counts of the slots at encounter level v; true when the last slot's pairs hit the target.
    bool try_level(size_t t, size_t n_slots, int32_t v)
    {
        for (size_t i = 0; i < n_slots; ++i) {
            const slot_t& sl = tpls[t][i];
            // Gives up the level if a slot's whole offset range lies outside the band, since that
            // slot would have no level to take.
            if (v + sl.off_max < band[0] || v + sl.off_min > band[1]) return false;
        }
        for (size_t i = 0; i < n_slots; ++i) {
            const slot_t& sl = tpls[t][i];
            std::vector<int32_t> ls;
            if (sl.off_min == 0 && sl.off_max == 0) {
                ls.push_back(v);
            } else {
                // The offsets are cut to the band: at v 8 with offsets -4..0 and a band of 6..13,
                // the levels are 6, 7 and 8.
                for (int32_t s = std::max(v + sl.off_min, band[0]); s <= std::min(v + sl.off_max, band[1]); ++s)
                    ls.push_back(s);
                vec_shuffle(ls);
            }
            std::vector<int32_t> ns;
            for (int32_t c = sl.n_min; c <= sl.n_max; ++c) ns.push_back(c);
            vec_shuffle(ns);
            // An earlier slot runs through all its pairs and keeps the last allowed one, which is
            // random because levels and counts are shuffled. Only the last slot tests its pairs
            // against the target, so the combinations of earlier slots are not searched.
            res_t& r = slots[i];
            const mon_t& m = mon_by_id(r.mon);
            const bool listed = int_vec_has(mon_ids, r.mon);
            for (int32_t s : ls)
                for (int32_t c : ns) {
                    if (!listed) {
                        r.lv = r.n = 0;
                        r.v = 0;
                    } else if (!(c > 2 && int_vec_has(hlr_hac_mobs, r.mon)) && s >= m.min_lv()) {
                        r.lv = s;
                        r.n = c;
                        r.v = enc_mon_value(r.mon, s, L, sl.rank);
                    }
                    if (i + 1 == n_slots && in_range(slots_sum(n_slots), target)) return true;
                }
        }
        return false;
    }

    bool try_tpls()
    {
        // The pool's groups win over the candidates while enc_from_pool runs.
        const std::vector<int32_t>& grps = grp_pool ? *grp_pool : cands;
        for (int32_t t : tpl_order) {
            const size_t ti = static_cast<size_t>(t);
            size_t n_slots = 0;
            while (n_slots < 4 && tpls[ti][n_slots].rank != 0) ++n_slots;
            bool filled = false;
            for (int32_t g : grps) {
                cur_grp = g;
                // The first group that fills the required slots settles the monsters. If no level
                // then reaches the target, the next template is tried, not the next group.
                if (fill(ti, n_slots, g)) {
                    filled = true;
                    break;
                }
            }
            if (!filled) continue;
            for (int32_t v : lvs) {
                if (!try_level(ti, n_slots, v)) continue;
                spec.tpl = t;
                // Optional slots that ended with a count of 0 are left out of the result.
                for (size_t i = 0; i < n_slots; ++i)
                    if (int_vec_has(mon_ids, slots[i].mon) && slots[i].n >= 1)
                        spec.grps.push_back({slots[i].mon, slots[i].lv, slots[i].n});
                return true;
            }
        }
        return false;
    }

    // std::clamp needs its lower bound not to exceed the upper one; the inner max guarantees that.
    int32_t clamp_band(int32_t lv) const { return std::clamp(lv, band[0], std::max(band[0], band[1])); }

    void fixed_mon()
    {
        const mon_t& m = mon_by_id(fixed);
        // A monster of rank 3 always stands alone, so only its level can be varied to reach the
        // target.
        if (m.rank == 3) {
            int32_t lv = 0;
            for (int32_t s : lvs)
                if (in_range(enc_mon_value(fixed, s, L, m.rank), target)) {
                    lv = s;
                    break;
                }
            // Level 0 can mean "none found" because the band starts at 1 or higher. A party of
            // five then meets it at L; otherwise a party of four with d 0 meets it at L - 1, kept
            // within the band.
            if (lv == 0) lv = clamp_band(n == 5 ? L : L + n + d - 5);
            spec.grps.push_back({fixed, lv, 1});
            spec.tpl = 3;
            return;
        }
        std::vector<int32_t> counts{1, 2, 3, 4, 5, 6, 7, 8};
        vec_shuffle(counts);
        // Tries all levels for one count before moving to the next, and takes the first pair that
        // fits; both orders are random.
        for (int32_t c : counts)
            for (int32_t s : lvs)
                if (in_range(c * enc_mon_value(fixed, s, L, m.rank), target)) {
                    spec.grps.push_back({fixed, s, c});
                    return;
                }
        // When nothing fits, rank 2 gets one monster per three party members, and other ranks one
        // per member shifted by d; at least one in either case.
        if (m.rank == 2)
            spec.grps.push_back({fixed, clamp_band(L + d), std::max(n / 3, 1)});
        else
            spec.grps.push_back({fixed, L, std::max(d + n, 1)});
    }

    void split_followers()
    {
        // Needs room for a possible fourth group, and happens half the time.
        if (spec.grps.size() >= 4 || !chance(50)) return;
        for (size_t i = 0; i < spec.grps.size(); ++i) {
            enc_grp_t& g = spec.grps[i];
            if (g.count == 1) continue;
            const mon_t& m = mon_by_id(g.id);
            // Looks for a monster of the same rank and role that lists this group among its
            // masters; the swap therefore keeps the rank factor of the encounter's value.
            const int32_t f = enc_mon_pick(m.rank, m.role, first_grp(m), L0);
            if (f == 0) continue;
            // k runs from 1 to the full count. Of five monsters, k 2 leaves three and adds two
            // followers; k 5 turns the whole group into followers.
            const int32_t k = 1 + static_cast<int32_t>(rnd_below(g.count));
            if (k < g.count) {
                g.count -= k;
                const int32_t lv = g.lv;
                // g refers into grps and push_back may move the elements, so g must not be used
                // after this. The return below also limits the change to one group.
                spec.grps.push_back({f, lv, k});
            } else {
                g.id = f;
            }
            return;
        }
    }

    void add_elites_minions()
    {
        if (spec.grps.size() == 4 || L <= 2 || !chance(50)) return;
        // The level allows 4 minions at 3 and 4, 8 at 5 and 6, 12 at 7 and 8; the hook's limit, 8
        // by default, caps that.
        const int32_t M = std::min(hook_or(enc_hooks().max_enc_minions, 8), ((L - 3) / 2) * 4 + 4);
        int32_t used = 0;
        bool changed = false;
        // Groups appended in the loop lie beyond this bound, so replacements are not replaced
        // again.
        const size_t walk = spec.grps.size();
        for (size_t i = 0; i < walk && spec.grps.size() < 4; ++i) {
            // A copy, because push_back below may move the elements.
            enc_grp_t g = spec.grps[i];
            const mon_t& m = mon_by_id(g.id);
            if (g.count <= 1 || m.rank != 1) continue;
            // Until one group has been changed, every suitable group is tried; after that each has
            // an even chance of being passed over.
            if (changed && !chance(50)) continue;
            int32_t rank = used < M && chance(50) ? 4 : 2;
            std::vector<int32_t> c;
            enc_mons_list(c, rank, m.role, first_grp(m), L0);
            if (c.empty()) {
                // If the rolled rank has no candidate, the other one is tried, minions only while
                // their limit is not used up.
                rank = rank == 4 ? 2 : 4;
                if (rank == 2 || used < M) enc_mons_list(c, rank, m.role, first_grp(m), L0);
            }
            if (c.empty()) continue;
            const int32_t X = pick(c);
            const int32_t r = static_cast<int32_t>(rnd_below(g.count));
            int32_t u = 0, t = 0;
            // Two ordinary monsters are traded for one of rank 2, so u must be even. With r 2, u
            // would be 3 and is lowered to 2 for one elite; r 0 is raised to 2, which fits because
            // the count is at least 2. Capped monsters stop at u 4, giving two.
            if (rank == 2) {
                const bool capped = int_vec_has(hlr_hac_mobs, X);
                u = r + 1;
                if (u % 2 == 0) {
                    if (capped && u > 4) u = 4;
                    t = u / 2;
                } else if (r != 0) {
                    u = capped && r > 4 ? 4 : r;
                    t = u / 2;
                } else {
                    u = 2;
                    t = 1;
                }
            } else {
                // One ordinary monster is traded for four minions. With a limit of 8 and 4 used,
                // only one more can be traded; with fewer than 4 left, u is 0 and the group stays
                // as it is.
                u = std::min((M - used) / 4, r + 1);
                t = 4 * u;
                used += t;
            }
            if (u <= 0 || t <= 0) continue;
            changed = true;
            // A full trade reuses the group's place; a partial one shrinks the group and takes one
            // of the four places.
            if (u == g.count) {
                spec.grps[i] = {X, g.lv, t};
            } else {
                spec.grps[i].count -= u;
                spec.grps.push_back({X, g.lv, t});
            }
        }
    }
};

}  // namespace enc_tbl

int32_t max_enc_minions = 8;

enc_hooks_t& enc_hooks()
{
    static enc_hooks_t hooks;
    return hooks;
}

void enc_spec_t::reset()
{
    // enc_build calls this, so values set in spec before building are lost; entry points that
    // record the rolled difficulty do so after the build.
    diff = 2;
    tpl = 5;
    flags = 0;
    lv = pty_sz = grp_val = x = 0;
    pct = 100;
    grps.clear();
    key = "";
    str2 = "";
    pre_text = Str();
}

int32_t enc_spec_t::add_grp(int32_t id, int32_t lv_, int32_t count)
{
    // Appends without looking for the same monster; enc_add_mon is the one that merges.
    grps.push_back(enc_grp_t{id, lv_, count});
    return count;
}

btl_map_req_t& btl_map_req_init(btl_map_req_t& req, int32_t tpl, int32_t flags)
{
    const sz_t sz = rand_btl_map_sz();
    req.w = sz.w;
    req.h = sz.h;
    req.tpl = tpl;
    req.flags = flags;
    return req;
}

std::vector<int32_t> enc_spec_t::mon_ids() const
{
    std::vector<int32_t> out;
    for (const enc_grp_t& g : grps) out.push_back(g.id);
    return out;
}

const ex_info_t& enc_diff_by_id(int32_t index)
{
    // An index outside 0..3 gives the empty record 0. The reference is valid until enc_reset.
    return enc_tbl::diffs_tbl()[index >= 0 && index <= 3 ? static_cast<size_t>(index) : 0];
}

// Choices outside 1..3 are clamped here and not rolled, unlike in enc_diff_choice.
int32_t enc_diff_pct(int32_t choice) { return enc_diff_by_id(std::clamp(choice, 1, 3)).v[0]; }

int32_t enc_roll_diff()
{
    const int32_t r = roll_d20();
    // On a d20, 1..4 is easy, 5..16 normal and 17..20 hard: 20, 60 and 20 percent.
    return r > 16 ? 3 : r < 5 ? 1 : 2;
}

void enc_diff_choice(int32_t choice, int32_t& out)
{
    if (choice == enc_diff_by_game) {
        const int32_t g = enc_tbl::hook_or(enc_hooks().game_diff, 2);
        // The game setting is first turned into another choice and then resolved below. Every
        // value other than 1, 3 and 4, including the default 2, means at most normal.
        choice = g == 1 ? 1 : g == 3 ? 0 : g == 4 ? enc_diff_at_least_normal : enc_diff_at_most_normal;
    }
    if (choice >= 1 && choice <= 3) {
        out = choice;
        return;
    }
    out = enc_roll_diff();
    // The excluded result becomes normal without a new roll, so normal then has 80 percent instead
    // of 60.
    if (choice == enc_diff_at_most_normal && out == 3) out = 2;
    if (choice == enc_diff_at_least_normal && out == 1) out = 2;
}

int32_t enc_boss_tpl(int32_t level)
{
    if (game_mode == gm_arena) {
        // Template 0 means no preference, leaving enc_build its random order. In the arena from
        // level 15 this takes 25 percent, and templates 7 and 3 share the rest evenly.
        if (enc_tbl::chance(25)) return 0;
        if (level < 15) return 7;
    } else if (level < 8) {
        return 7;
    }
    return enc_tbl::chance(50) ? 7 : 3;
}

void enc_lv_by_diff(mon_grp_req_t& req, int32_t level, int32_t choice)
{
    int32_t c = 2;
    enc_diff_choice(choice, c);
    // Difficulty moves the level here, not the target. What falls below level 1 goes into d: an
    // easy encounter at level 1 gives L 1 and d -1.
    const int32_t lv = level + c - 2;
    req.L = std::max(lv, 1);
    req.d = lv >= 1 ? 0 : lv - 1;
}

double enc_weight(int32_t k)
{
    static const std::array<double, 41> w = [] {
        std::array<double, 41> t{};
        t[20] = 1.0;
        for (size_t i = 21; i < 41; ++i) t[i] = t[i - 1] * 1.2;
        // Runs from index 19 down to 0, because each weight is derived from its neighbour above.
        for (size_t i = 20; i-- > 0;) t[i] = t[i + 1] / 1.2;
        return t;
    }();
    // Index 20 stands for a difference of 0. Each level is a factor of 1.2, so k 2 gives 1.44;
    // beyond 20 levels either way the weight no longer changes.
    return w[static_cast<size_t>(std::clamp(k, -20, 20) + 20)];
}

double enc_mon_value(int32_t mon, int32_t s, int32_t L, int32_t rank)
{
    double v = enc_weight(s - L);
    const int32_t strong = mon_by_id(mon).strong;
    // strong is a percentage, with 0 and below treated like 100. Two levels above L, a monster
    // with 150 is worth 1.44 * 1.5 = 2.16 before its rank factor.
    if (strong > 0 && strong != 100 && v != 0)
        v = strong <= 100 || strong % 100 != 0 ? v * strong / 100 : v * (strong / 100);
    return urank_str_scale(v, rank);
}

void enc_target(double out[2], int32_t n, int32_t d)
{
    if (n <= 0) {
        n = 1;
        d = 0;
    }
    // The limits lie halfway between the weights of neighbouring d values, so adjacent targets
    // meet without a gap. For n 5 and d 0 that is 5 * (0.833 + 1) / 2 = 4.58 up to 5 * (1 + 1.2) /
    // 2 = 5.5.
    out[0] = n * (enc_weight(d - 1) + enc_weight(d)) / 2;
    out[1] = n * (enc_weight(d) + enc_weight(d + 1)) / 2;
}

void mon_grp_req_free(mon_grp_req_t& req) { req = mon_grp_req_t{}; }

// While set, a request without candidates tries these groups in exactly this order instead of
// shuffling the standard ones.
const std::vector<int32_t>* enc_grp_order = nullptr;

void enc_build(enc_spec_t& spec, const mon_grp_req_t& req)
{
    using namespace enc_tbl;
    bld_t b(spec, req);
    // A non-zero hook value replaces the requested party size; both are then held within the same
    // limits.
    const int32_t mob = hook_or(enc_hooks().mob_pty_sz, 0);
    int32_t n = mob != 0 ? mob : req.n;
    n = n < rc::mob_pty_sz_min ? rc::mob_pty_sz_min : std::min(n, rc::mob_pty_sz_max);
    b.n = std::max(n, 1);
    b.L = b.L0 = req.L;
    b.d = req.d;
    const bool ordered = req.cands.empty() && enc_grp_order != nullptr;
    if (ordered) {
        b.cands = *enc_grp_order;
    } else if (req.cands.empty()) {
        b.cands = mon_grps;
        vec_shuffle(b.cands);
    } else if (req.flags & 1) {
        // With flag 1 the candidates are monster ids, not groups. One is picked at random and the
        // whole encounter is made of it.
        b.fixed = pick(req.cands);
        const mon_t& f = mon_by_id(b.fixed);
        if (f.grps.empty()) debug_print(str_fmt(u"encounter: monster %d has no group", b.fixed));
        b.cands = f.grps;
        b.cur_grp = first_grp(f);
        b.L0 = std::max(b.L0, f.min_lv());
    } else {
        b.cands = req.cands;
    }
    if (!ordered && b.cands.size() >= 2) vec_shuffle(b.cands);
    b.tpl_order = {1, 2, 3, 4, 5, 6, 7, 8};
    vec_shuffle(b.tpl_order);
    if (req.tpl >= 1 && req.tpl <= 8) {
        // The wanted template is only moved to the front; the others stay behind it as fallbacks.
        // A tpl outside 1..8 leaves the order random.
        std::erase(b.tpl_order, req.tpl);
        b.tpl_order.insert(b.tpl_order.begin(), req.tpl);
    }
    spec.reset();
    spec.lv = b.L;
    spec.pty_sz = b.n;
    spec.tpl = 5;
    enc_target(b.target, b.n, b.d);
    b.band = enc_lv_range(b.L);
    for (int32_t lv = b.band[0]; lv <= b.band[1]; ++lv) b.lvs.push_back(lv);
    vec_shuffle(b.lvs);
    if (b.fixed != 0) {
        b.fixed_mon();
    } else if (b.try_tpls()) {
        // Encounters from templates 3 and 7 keep exactly the groups that their slots produced.
        if (spec.tpl != 7 && spec.tpl != 3) {
            b.split_followers();
            b.add_elites_minions();
        }
    } else {
        const int32_t id = enc_tbl::stand_in(b.L0);
        debug_print(str_fmt(u"encounter: no template fits level %d from %d groups; monster %d stands in", b.L,
                            static_cast<int32_t>(b.cands.size()), id));
        spec.grps.push_back({id, b.L, std::max(b.d + b.n, 1)});
        spec.tpl = 5;
    }
    spec.grp_val = b.cur_grp;
}

namespace enc_tbl {

// Entry point: the request from the arguments, the choice resolved.
int32_t run(enc_spec_t& spec, std::vector<int32_t> cands, int32_t L, int32_t n, int32_t choice, int32_t tpl,
            int32_t flags)
{
    int32_t c = 2;
    enc_diff_choice(choice, c);
    // The choice 1..3 becomes a shift of the target by -1, 0 or 1.
    mon_grp_req_t req{L, n, c - 2, tpl, flags, std::move(cands)};
    enc_build(spec, req);
    mon_grp_req_free(req);
    return c;
}

}  // namespace enc_tbl

// Bit 0 of flags is cleared because it would make enc_build read the group ids as monster ids.
void enc_build_grps(enc_spec_t& spec, int32_t L, int32_t n, int32_t choice, int32_t tpl, int32_t flags)
{
    // An empty list makes the builder take a shuffled copy of the standard groups.
    spec.diff = enc_tbl::run(spec, mon_grps, L, n, choice, tpl, flags & ~1);
}

void enc_from_grps(enc_spec_t& spec, const std::vector<int32_t>& grps, int32_t L, int32_t n, int32_t choice,
                   int32_t tpl, int32_t flags)
{
    enc_tbl::run(spec, grps, L, n, choice, tpl, flags & ~1);
}

void enc_from_mon(enc_spec_t& spec, int32_t mon, int32_t L, int32_t n, int32_t choice, int32_t tpl, int32_t flags)
{
    spec.diff = enc_tbl::run(spec, {mon}, L, n, choice, tpl, flags | 1);
}

void enc_fill_from_mons(enc_spec_t& spec, const std::vector<int32_t>& mons, int32_t L, int32_t n)
{
    // An empty list would make the builder take the standard groups: a quest names its monsters.
    if (mons.empty())
        return;
    // One of the monsters is picked at random and fills the encounter; they are not mixed.
    spec.diff = enc_tbl::run(spec, mons, L, n, enc_diff_by_game, spec.tpl, 1);
}

void enc_from_pool(enc_spec_t& spec, const std::vector<int32_t>& grps, const std::vector<int32_t>& pool, int32_t L,
                   int32_t n, int32_t choice, int32_t tpl, int32_t flags)
{
    std::vector<int32_t> shuffled = grps;
    vec_shuffle(shuffled);
    // Both pointers borrow data that lives only during this call, so they are cleared before
    // returning. Queries for followers, elites and minions go through mon_pool as well and stay
    // inside the pool.
    enc_tbl::grp_pool = &shuffled;
    enc_tbl::mon_pool = &pool;
    // The kind rolled is kept, as the other entry points keep it: the rewards read it.
    spec.diff = enc_tbl::run(spec, grps, L, n, choice, tpl, flags & ~1);
    enc_tbl::grp_pool = nullptr;
    enc_tbl::mon_pool = nullptr;
}

void enc_from_mons_budget(enc_spec_t& spec, const std::vector<int32_t>& mons, int32_t L, int32_t budget)
{
    std::vector<int32_t> list = mons;
    vec_shuffle(list);
    // Healers and hackers first, in their list's order; the others after them as shuffled.
    std::stable_sort(list.begin(), list.end(), [](int32_t a, int32_t b) {
        const auto pa = std::find(hlr_hac_mobs.begin(), hlr_hac_mobs.end(), a);
        const auto pb = std::find(hlr_hac_mobs.begin(), hlr_hac_mobs.end(), b);
        // A monster that is not in hlr_hac_mobs yields the end iterator and so sorts behind all
        // that are.
        return pa < pb;
    });
    const std::vector<int32_t> all = list;
    double b = std::max(budget, 1);
    const int32_t max_min = enc_tbl::hook_or(enc_hooks().max_enc_minions, 8);
    size_t added = 0;
    while (b > 0 && !list.empty()) {
        // Taken from the back, so the healers and hackers at the front get their turn last, from
        // what is left of the budget.
        const int32_t id = list.back();
        list.pop_back();
        const mon_t& m = mon_by_id(id);
        const int32_t s = std::max(L - 2 + static_cast<int32_t>(rnd_below(5)), 1);
        // The price of one monster: a factor of 1.2 per level above or below L, times its rank
        // factor.
        const double x = urank_str_scale(std::pow(1.2, std::clamp(s - L, -2, 2)), m.rank);
        if (x <= 0) continue;
        int64_t t = static_cast<int64_t>(b / x);
        // A monster too dear for the remaining budget is dropped for good.
        if (t < 1) continue;
        if (m.rank == 4) {
            // Minions come in fours: an affordable 10 under a limit of 8 becomes 8, an affordable
            // 7 becomes 4.
            t = std::min<int64_t>(t, max_min) / 4 * 4;
            if (t < 4) continue;
        }
        if (t > 2 && int_vec_has(hlr_hac_mobs, id)) t = 2;
        // While others are waiting, only a random part of the affordable count is taken, so that
        // they get a share; the last monster takes the full count.
        if (!list.empty()) {
            if (m.rank == 4)
                t = t / 4 == 1 ? 4 : 4 * (1 + rnd_below(t / 4));
            else if (t > 1)
                t = 1 + rnd_below(t);
        }
        spec.grps.push_back({id, s, static_cast<int32_t>(t)});
        ++added;
        b -= static_cast<double>(t) * x;
    }
    // When every monster was too dear, one at random is placed at L, with the budget as its count.
    if (added == 0 && !all.empty())
        spec.grps.insert(spec.grps.begin(), {enc_tbl::pick(all), L, std::max(budget, 1)});
}

int32_t enc_total_count(const enc_spec_t& spec)
{
    int64_t n = 0;
    for (const enc_grp_t& g : spec.grps) n += g.count;
    return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

void enc_add_mon(std::vector<enc_grp_t>& grps, int32_t mon, int32_t level, int32_t count)
{
    for (enc_grp_t& g : grps)
        if (g.id == mon) {
            // The group keeps its own level; the level argument matters only for a new group.
            g.count += count;
            return;
        }
    grps.push_back({mon, std::max(level, 1), count});
}

double enc_value(const enc_spec_t& spec, int32_t L, Str* text)
{
    double sum = 0;
    for (const enc_grp_t& g : spec.grps) {
        const mon_t& m = mon_by_id(g.id);
        sum += g.count * enc_mon_value(g.id, g.lv, L, m.rank);
        if (text) text->append_fmt(u"%s%dx%d, ", m.n.c_str(), g.lv, g.count);
    }
    if (text) text->drop_back(2);
    return sum;
}

void enc_avg_lv(const enc_spec_t& spec, int32_t out[3])
{
    int64_t sum = 0, plain = 0, adj = 0;
    for (const enc_grp_t& g : spec.grps) {
        // Counts are weighted by rank, but no group weighs less than 1. Four rank 1 monsters at
        // level 3 and one of rank 3 at level 6 average (4 * 3 + 5 * 6) / 9, rounded to 5.
        const int32_t a = std::max(enc_tbl::rank_count(g.count, mon_by_id(g.id).rank), 1);
        sum += int64_t{g.lv} * a;
        plain += g.count;
        adj += a;
    }
    out[0] = adj > 0 ? static_cast<int32_t>(std::lround(static_cast<double>(sum) / static_cast<double>(adj))) : 0;
    out[1] = static_cast<int32_t>(plain);
    out[2] = static_cast<int32_t>(adj);
}

int32_t enc_grp_fit_lv(const enc_spec_t& spec, int32_t n)
{
    if (n <= 0) return 1;
    double t[2];
    enc_target(t, n, 0);
    int32_t start = spec.lv;
    if (start == 0) {
        int32_t a[3];
        enc_avg_lv(spec, a);
        start = a[0];
    }
    if (enc_tbl::in_range(enc_value(spec, start), t)) return start;
    // Searches outwards from the start, up to 19 levels away, and tries the lower level first, so
    // the lower wins at equal distance.
    for (int32_t k = 0; k <= 19; ++k)
        for (int32_t lv : {start - k, start + k})
            if (enc_tbl::in_range(enc_value(spec, lv), t)) return lv;
    return 1;
}

int32_t enc_diff_rel(const enc_spec_t& spec)
{
    const int32_t c = enc_grp_fit_lv(spec, enc_tbl::hook_or(enc_hooks().pty_size, 1));
    const int32_t a = enc_tbl::hook_or(enc_hooks().pty_avg_ecl, 1);
    // The level at which the encounter would be a normal one for this party is compared with the
    // party's average: lower is easy, higher hard.
    return c < a ? 1 : c > a ? 3 : 2;
}

uint32_t enc_lv_colour(int32_t level)
{
    // For a party average of 10, level 13 and up is red, 11 and 12 orange, 10 yellow, 8 and 9
    // green, and 7 and below grey.
    const int32_t diff = level - enc_tbl::hook_or(enc_hooks().pty_avg_ecl, 1);
    if (diff >= 3) return 0xFFEE0000;
    if (diff >= 1) return 0xFFEE6600;
    if (diff == 0) return 0xFFEEDD00;
    return diff < -2 ? 0xFF999999 : 0xFF00EE00;
}

std::vector<int32_t> enc_mons_query(const std::vector<int32_t>& cands, int32_t rank, int32_t mask, int32_t group,
                                    int32_t level, int32_t flags)
{
    std::vector<int32_t> out;
    for (int32_t id : cands) {
        const mon_t& m = mon_by_id(id);
        if (m.rank != rank || !((static_cast<uint32_t>(mask) >> (m.role & 31)) & 1u) || m.min_lv() > level)
            continue;
        // Group 0 accepts every group. Flag 2 searches the masters list instead of the monster's
        // own groups, which is how enc_mon_pick finds followers.
        if (group != 0 && !int_vec_has(flags & 2 ? m.masters : m.grps, group)) continue;
        out.push_back(id);
    }
    return out;
}

std::vector<int32_t> enc_mons_query_def(int32_t rank, int32_t mask, int32_t group, int32_t level, int32_t flags)
{
    return enc_mons_query(enc_tbl::mon_pool ? *enc_tbl::mon_pool : mons_enc, rank, mask, group, level, flags);
}

int32_t enc_mons_list(std::vector<int32_t>& out, int32_t rank, int32_t role, int32_t group, int32_t level)
{
    // Replaces what out held; the single role becomes a mask with one bit.
    out = enc_mons_query_def(rank, static_cast<int32_t>(1u << (role & 31)), group, level, 0);
    return static_cast<int32_t>(out.size());
}

int32_t enc_mon_pick(int32_t rank, int32_t role, int32_t group, int32_t level)
{
    const std::vector<int32_t> c = enc_mons_query_def(rank, static_cast<int32_t>(1u << (role & 31)), group, level, 2);
    return c.empty() ? 0 : enc_tbl::pick(c);
}

void enc_reset()
{
    enc_tbl::diffs.reset();
    // Must be cleared together with the table, or a rebuilt one would never get its texts.
    enc_tbl::diffs_texts = false;
}

std::array<int32_t, 2> enc_lv_range(int32_t L)
{
    const int32_t q = L / 5;
    // The upper end grows with the level but stops at the end of the block of five: L 10 gives
    // 6..13, L 14 gives 10..14, and L 1 gives 1..2.
    return {std::max(L - 4, 1), std::min(L + (q < 3 ? q + 1 : 4), q * 5 + 4)};
}

int32_t clamp_to_enc_lv(int32_t level, int32_t L)
{
    const auto [lo, hi] = enc_lv_range(L);
    return std::max(lo, std::min(level, hi));
}
