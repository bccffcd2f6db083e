// The arena's wave and the procedures of the encounters dialog.
#include "menus/arn_wave.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "base/rnd.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "battle_ui/btl_runner.h"
#include "items/arena/arn_state.h"
#include "items/arena/arn_tbl.h"
#include "menus/arn_save.h"
#include "rules/mon.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/progress/u_xp.h"

namespace arn_wave {

// Text of a key: the Lua global, else the record's name.
Str tx(const char16_t* key) { return txt_by_key(key); }

// Party size: the player party's member count.
int32_t pty_size() { return static_cast<int32_t>(plyr_pty().members.size()); }

// Members who can level up now.
int32_t lvup_count()
{
    // Null member slots are skipped. run_battle takes this count before and after a battle and
    // compares the two.
    int32_t n = 0;
    for (const auto& m : plyr_pty().members)
        if (m && can_lv_up(*m)) ++n;
    return n;
}

// Increment held at the int32 limit (an edited file may hold any count).
void inc(int32_t& v)
{
    if (v < std::numeric_limits<int32_t>::max()) ++v;
}

// Cost line: the caption "cost" and the gold amount.
Str cost_line(int32_t cost)
{
    return str_fmt(u"\n\n<c=ty>%s%s</c>%s", get_text(u"cost").n, pm_col, gold_text(cost));
}

}  // namespace arn_wave

using namespace arn_wave;

// With lv 10, d -2 and u 3 the span is 6, so remainders 0..5 give levels 8..13. The sum is 64-bit,
// so extreme offsets meet the clamp instead of overflowing.
int32_t arn_lv_offset(int32_t lv, int32_t d, int32_t u)
{
    int64_t out = lv;
    if (d == u) {
        out += d;
    } else {
        // Read the other way round, an upper offset below the lower one would make the range empty.
        if (u < d) std::swap(d, u);
        const int64_t span = int64_t(u) - d + 1;
        out += d + rnd() % span;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(out, 1, std::numeric_limits<int32_t>::max()));
}

void arn_fill_enc(enc_spec_t& enc, int32_t lv, int32_t pty_sz, int32_t kind, int32_t boss, int32_t extra)
{
    // Cleared first, so nothing of an earlier encounter reaches the builder. diff is set after the
    // builder has run and holds the requested kind until arn_make_encs replaces it.
    enc = enc_spec_t{};
    enc_build_grps(enc, lv, pty_sz, kind, boss, extra);
    enc.diff = kind;
}

std::vector<int32_t> arn_wave_kinds(size_t count)
{
    const arn_run_t& run = arn_state().run;
    std::vector<int32_t> kinds(count, run.diff);
    // Any diff outside 1..3, arn_diff_rd among them, means a mixed wave. A fixed diff draws
    // nothing from the generator.
    if (run.diff < 1 || run.diff > 3) {
        for (int32_t& k : kinds) k = enc_roll_diff();
        // Below level 5 rolls of 3,2,3,1,3 become 1,1,2,1,2, and sorting gives 1,1,1,2,2. One-off
        // 101 is applied after this, so it also lifts the two forced easy ones to 2.
        if (run.init_pty_lv < 5) {
            for (size_t i = 0; i < 2 && i < count; ++i) kinds[i] = 1;
            for (int32_t& k : kinds)
                if (k == 3) k = 2;
        }
        if (arn_has_sub(arn_sub_no_easy))
            for (int32_t& k : kinds)
                if (k == 1) k = 2;
        std::sort(kinds.begin(), kinds.end());
    }
    return kinds;
}

// The wave is not stored but made again from the seed, so the order and number of draws matter:
// count, kinds, group shuffle, then the encounters. Moving or adding a draw changes the wave that
// an existing seed gives.
void arn_make_encs(std::vector<enc_spec_t>& wave)
{
    wave.clear();
    const arn_state_t& st = arn_state();
    const arn_run_t& run = st.run;
    const uint32_t saved = crt_state();
    crt_srand(static_cast<uint32_t>(run.seed));
    // The first draw is thrown away, yet it is part of the sequence: without it every later draw
    // shifts.
    rnd();
    // Index 0, 1 or 2 with weights 70, 25 and 5, so a wave has 5, 6 or 7 encounters.
    const size_t count = static_cast<size_t>(rnd_weighted_index({70, 25, 5})) + 5;

    const std::vector<int32_t> kinds = arn_wave_kinds(count);
    std::vector<int32_t> order = mon_grps;
    vec_shuffle(order);
    // The global points at a local vector, so it must be back to null before this function
    // returns.
    enc_grp_order = &order;
    for (int32_t kind : kinds) {
        // Level and size come from the run's start, not from the party of today, so levelling up
        // does not change the wave on a rebuild.
        int32_t lv = run.init_pty_lv;
        if (st.enc_lv_float_d != 0 || st.enc_lv_float_u != 0)
            lv = arn_lv_offset(lv, st.enc_lv_float_d, st.enc_lv_float_u);
        lv = std::max(lv, 1);
        enc_spec_t e;
        arn_fill_enc(e, lv, run.init_pty_sz, kind, 0, 0);
        e.diff = enc_diff_rel(e);
        // Goes before the first entry with a larger diff, so equal ones stay in build order: a new
        // 2 put into 1,2,3 lands at index 2.
        const auto at = std::find_if(wave.begin(), wave.end(), [&e](const enc_spec_t& w) { return w.diff > e.diff; });
        // Read before the move below, which gives e away.
        const int32_t used = e.grp_val;
        wave.insert(at, std::move(e));
        // The group just used goes last, so the next encounters prefer other groups.
        const auto g = std::find(order.begin(), order.end(), used);
        if (g != order.end()) {
            order.erase(g);
            order.push_back(used);
        }
    }
    enc_grp_order = nullptr;
    crt_srand(saved);
}

int32_t arn_won_count() { return std::popcount(static_cast<uint32_t>(arn_state().run.won_encs)); }

bool arn_enc_won(size_t i)
{
    // won_encs has 32 bits; the bound also keeps the shift valid.
    return i < 32 && (static_cast<uint32_t>(arn_state().run.won_encs) >> i & 1u) != 0;
}

bool arn_all_won(size_t n) { return static_cast<size_t>(arn_won_count()) >= n; }

void arn_ctl_t::rebuild()
{
    // won_encs is left alone. Its bits go by list position, so they fit only while the seed gives
    // the same list.
    arn_make_encs(wave);
    sel = wave.empty() ? -1 : 0;
    if (ui) ui->rebuilt();
}

void arn_ctl_t::do_save()
{
    if (save)
        save();
    else
        save_arena();
}

bool arn_ctl_t::fight()
{
    if (sel < 0 || static_cast<size_t>(sel) >= wave.size()) return false;
    const size_t i = static_cast<size_t>(sel);
    // A copy, so the first-fight flag never stays in the wave.
    enc_spec_t e = wave[i];
    const bool was = arn_enc_won(i);
    if (!was) e.flags |= arn_enc_first;
    arn_run_t& run = arn_state().run;
    const int32_t glory = run.glory_pts;
    if (!run_battle(e)) return false;
    // Winning an encounter again adds to total_wins in run_battle but gives no new bit, streak or
    // shop reset.
    if (!was && i < 32) {
        run.won_encs = static_cast<int32_t>(static_cast<uint32_t>(run.won_encs) | (1u << i));
        note_new_win(glory);
        // Only a first win gets here, so the free rest and the badge come with the win that
        // completes the wave, not with repeats.
        if (arn_all_won(wave.size())) {
            rest();
            say(tx(u"s_boss_on"));
            mark(arn_badge_t::next_wave);
        }
    }
    do_save();
    if (ui) ui->redraw_item(i);
    return true;
}

bool arn_ctl_t::run_battle(const enc_spec_t& enc)
{
    // Taken before the battle, so members who could already level up do not raise the badge.
    const int32_t before = lvup_count();
    const int32_t r = battle ? battle(enc) : btl_run(enc, btl_map_arena, 1, 0);
    if (std::getenv("OMBRATH_ARENA_TRACE")) std::printf("result %d\n", r), std::fflush(stdout);
    arn_run_t& run = arn_state().run;
    // Code 2 is a win and 3 a loss; any other code changes no counter and returns false.
    if (r == 2) {
        inc(run.total_wins);
        if (lvup_count() > before) mark(arn_badge_t::lvup);
        return true;
    }
    if (r == 3) {
        inc(run.total_losts);
        // Only losing a first fight breaks the streak; losing a repeat keeps it.
        if (enc.flags & arn_enc_first) run.cont_encs = 0;
    }
    return false;
}

void arn_ctl_t::note_new_win(int32_t glory_before)
{
    arn_run_t& run = arn_state().run;
    inc(run.total_won_encs);
    inc(run.cont_encs);
    run.shop_solds = 0;
    mark(arn_badge_t::shop);
    // Needs both a gain in this battle and a new total that arn_is_lv_price accepts.
    if (run.glory_pts > glory_before && arn_is_lv_price(run.glory_pts)) mark(arn_badge_t::glory);
}

// Takes no gold itself: rest_for_gold pays beforehand, while fight and next_wave call it free.
void arn_ctl_t::rest()
{
    arn_state_t& st = arn_state();
    restore_all();
    inc(st.day);
    say(tx(u"s_arn_rest_ok"));
}

bool arn_ctl_t::next_wave()
{
    const Str q = str_fmt(u"<img=%s bdr=ico/u_face_bdr_72><dx=16><min_x=cur_x>%s", u"npc_faces/arena_master",
                          tx(u"s_upd_arena"));
    if (!ask(q, Str())) return false;
    arn_state_t& st = arn_state();
    // Read before the battle, so experience from the boss does not raise the level the next run
    // starts with.
    const int32_t L = plyr_pty().lv();
    const int32_t boss = enc_boss_tpl(L);
    int32_t lv = L;
    if (st.enc_lv_float_boss != 0 && (st.enc_lv_float_d != 0 || st.enc_lv_float_u != 0))
        lv = arn_lv_offset(lv, st.enc_lv_float_d, st.enc_lv_float_u);
    enc_spec_t e;
    arn_fill_enc(e, lv, pty_size(), L >= 5 ? 3 : 2, boss, 0);
    e.flags |= arn_enc_boss | arn_enc_first;
    const int32_t glory = st.run.glory_pts;
    if (!run_battle(e)) return false;
    // The reset comes before the tier, the supplies and the win are counted, so it cannot wipe
    // them.
    arn_run_reset(st.run, L, pty_size());
    inc(st.run.tier);
    st.run.free_supplies += arn_free_supply_subs_count();
    note_new_win(glory);
    do_save();
    rebuild();
    rest();
    return true;
}

int32_t arn_ctl_t::wave_cost() const
{
    const int64_t c = pty_level_cost();
    // Doubled in 64 bits: a level cost of 1500000000 gives 3000000000, which is then held at
    // 2147483647.
    const int64_t twice = arn_has_sub(arn_sub_cheap_wave) ? c : 2 * c;
    return static_cast<int32_t>(std::min<int64_t>(twice, std::numeric_limits<int32_t>::max()));
}

bool arn_ctl_t::reset(int32_t choice)
{
    const int32_t cost = wave_cost();
    const text2_t& t = get_text(u"s_arn_rst");
    if (!ask(str_cat(str_cat(t.d, cost_line(cost)), cfm_suffix), t.n)) return false;
    // Paid without a check of funds: the purse may go below 0.
    pty_gold_spend(cost, false);
    arn_run_t& run = arn_state().run;
    arn_run_reset(run, plyr_pty().lv(), pty_size());
    // Set after the reset and before rebuild, because arn_wave_kinds reads it while the wave is
    // made.
    run.diff = choice;
    rebuild();
    return true;
}

bool arn_ctl_t::rest_for_gold()
{
    // Does not go through wave_cost, so one-off 102 does not make resting cheaper.
    const int32_t cost = static_cast<int32_t>(std::min<int64_t>(2 * int64_t(pty_level_cost()), std::numeric_limits<int32_t>::max()));
    const text2_t& t = get_text(u"s_arn_rest");
    if (!ask(str_cat(str_cat(t.d, cost_line(cost)), cfm_suffix), t.n)) return false;
    pty_gold_spend(cost, false);
    rest();
    return true;
}

bool arn_ctl_t::cfg_enabled() { return arn_state().run.glory_pts > 1; }

bool arn_ctl_t::next_enabled() const { return arn_all_won(wave.size()); }
