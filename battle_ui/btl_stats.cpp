/*
 * Counts what happens in battles into numbered rows, with one table per unit and one per side, and
 * turns the counts into percentages, party totals and save text. btl_stats_bind puts handlers on
 * the battle, action, damage, movement and save hooks; the event functions behind them choose the
 * rows and pass them to btl_stat_add, btl_stat_max and btl_stat_rate. Counting writes both blocks
 * of a table, and btl_stats_begin zeroes block 1, so it has to run before the first event of a
 * battle. Related groups of rows lie at fixed distances from each other, so the row list, the
 * counting code and bs_rates have to change together.
 */
#include "battle_ui/btl_stats.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "base/kv_doc.h"
#include "base/num.h"
#include "base/utf.h"
#include "battle/field/btl_move.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_state.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/orders/btl_summons.h"
#include "battle/resolve/btl_dmg.h"
#include "battle/resolve/btl_hit.h"
#include "battle/resolve/btl_roll.h"
#include "battle/resolve/btl_resolution.h"
#include "battle_ui/btl_opts.h"
#include "rules/pwr.h"
#include "rules/session.h"
#include "rules/vocab.h"
#include "units/combat/u_dmg.h"
#include "units/party/u_pty.h"
#include "units/save/u_game_vars.h"
#include "units/save/u_save.h"

namespace {

// One row as listed: id, key, caption (null: "s_bs_" + key), flags.
struct bs_row_src_t {
    // Index into the built table and into the counter blocks, so it has to be unique and within 1
    // to bs_rows - 1.
    int32_t id;
    // Also the name of the counter in a save: after a rename, values stored under the old key are
    // skipped on reading.
    const char* key;
    const char* label;
    int32_t flags;
};

// The 126 rows; each header opens the group numbered 10 upward.
constexpr bs_row_src_t bs_row_src[] = {
    {1, "smry", nullptr, 1}, {2, "btls", nullptr, 52}, {3, "turns", nullptr, 36}, {4, "wins", nullptr, 60},
    {5, "loses", nullptr, 60}, {6, "flees", nullptr, 60}, {7, "win_rate", nullptr, 54}, {8, "kills", nullptr, 0},
    {9, "kills_n", nullptr, 8}, {10, "kills_e", nullptr, 8}, {11, "kills_s", nullptr, 8},
    {12, "kills_m", nullptr, 8}, {13, "deaths", nullptr, 0},
    {14, "dmgs", nullptr, 1}, {15, "dmgs_all", "s_bs_all_srcs", 0}, {16, "dmgs_wpn", "s_bs_wpn", 0},
    {17, "dmgs_mle", "s_bs_mle", 8}, {18, "dmgs_rng", "s_bs_rng", 8}, {19, "dmgs_spl", "s_bs_spl", 0},
    {20, "dmgs_ea", "s_bs_ea", 8}, {21, "dmgs_dot", "s_bs_dot", 8}, {22, "dmgs_bounce", "s_bs_bounce", 8},
    {23, "dmgs_sum", "s_bs_sum", 8}, {24, "dmgs_cmp", "s_bs_cmp", 8}, {25, "dmgs_othr", "s_bs_othr_srcs", 8},
    {26, "dmgs_clv", "s_bs_clv", 8}, {27, "dmgs_ao", "s_bs_ao", 8}, {28, "dmgs_op", "s_bs_op", 8},
    {29, "dmgs_unatk", "s_bs_unatk", 8}, {30, "dmgs_crit", "s_bs_crit", 8}, {31, "dmgs_snk", "s_bs_snk", 8},
    {32, "dmgs_fav", "s_bs_fav", 8}, {33, "dmgs_smt", "s_bs_smt", 8}, {34, "dmgs_heal", "s_bs_heal", 0},
    {35, "dmgs_healed", "s_bs_healed", 0}, {36, "dmgs_dmged", "s_bs_dmged", 0},
    {37, "maxs", nullptr, 57}, {38, "maxs_all", "s_bs_all_srcs", 4}, {39, "maxs_wpn", "s_bs_wpn", 4},
    {40, "maxs_mle", "s_bs_mle", 12}, {41, "maxs_rng", "s_bs_rng", 12}, {42, "maxs_spl", "s_bs_spl", 4},
    {43, "maxs_ea", "s_bs_ea", 12}, {44, "maxs_dot", "s_bs_dot", 12}, {45, "maxs_bounce", "s_bs_bounce", 12},
    {46, "maxs_sum", "s_bs_sum", 12}, {47, "maxs_cmp", "s_bs_cmp", 12}, {48, "maxs_othr", "s_bs_othr_srcs", 12},
    {49, "maxs_clv", "s_bs_clv", 12}, {50, "maxs_ao", "s_bs_ao", 12}, {51, "maxs_op", "s_bs_op", 12},
    {52, "maxs_unatk", "s_bs_unatk", 12}, {53, "maxs_crit", "s_bs_crit", 12}, {54, "maxs_snk", "s_bs_snk", 12},
    {55, "maxs_fav", "s_bs_fav", 12}, {56, "maxs_smt", "s_bs_smt", 12}, {57, "maxs_heal", "s_bs_heal", 4},
    {58, "maxs_healed", "s_bs_healed", 4}, {59, "maxs_dmged", "s_bs_dmged", 4},
    {60, "acts", nullptr, 9}, {61, "acts_wpn", "s_bs_wpn", 0}, {62, "acts_mle", "s_bs_mle", 8},
    {63, "acts_rng", "s_bs_rng", 8}, {64, "acts_ratk", "s_bs_ratk", 8}, {65, "acts_fatk", "s_bs_fatk", 8},
    {66, "acts_fob", "s_bs_fob", 8}, {67, "acts_othr_wpn", "s_bs_othr_wpn", 8}, {68, "acts_cm", "s_bs_cm", 8},
    {69, "acts_trip", "s_bs_trip", 8}, {70, "acts_grap", "s_bs_grap", 8}, {71, "acts_spl", "s_bs_spl", 0},
    {72, "acts_spl_bad", "s_bs_spl_bad", 8}, {73, "acts_spl_good", "s_bs_spl_good", 8},
    {74, "acts_drug", "s_bs_drug", 8}, {75, "acts_othr", "s_bs_othr_act", 8}, {76, "acts_fail", "s_bs_fail", 8},
    {77, "atks", nullptr, 9}, {78, "atks_wpn", "s_bs_wpn", 0}, {79, "atks_mle", "s_bs_mle", 8},
    {80, "atks_rng", "s_bs_rng", 8}, {81, "atks_cm", "s_bs_cm", 8}, {82, "atks_trip", "s_bs_trip", 8},
    {83, "atks_grap", "s_bs_grap", 8}, {84, "atks_spl", "s_bs_spl", 0}, {85, "atks_othr", "s_bs_othr_atk", 8},
    {86, "atks_atked", "s_bs_atked", 0},
    {87, "hits", nullptr, 9}, {88, "hits_wpn", "s_bs_wpn", 0}, {89, "hits_mle", "s_bs_mle", 8},
    {90, "hits_rng", "s_bs_rng", 8}, {91, "hits_cm", "s_bs_cm", 8}, {92, "hits_trip", "s_bs_trip", 8},
    {93, "hits_grap", "s_bs_grap", 8}, {94, "hits_spl", "s_bs_spl", 0}, {95, "hits_othr", "s_bs_othr_atk", 8},
    {96, "hits_atked", "s_bs_atked", 0},
    {97, "pcts", nullptr, 49}, {98, "pcts_wpn", "s_bs_wpn", 2}, {99, "pcts_mle", "s_bs_mle", 10},
    {100, "pcts_rng", "s_bs_rng", 10}, {101, "pcts_cm", "s_bs_cm", 10}, {102, "pcts_trip", "s_bs_trip", 10},
    {103, "pcts_grap", "s_bs_grap", 10}, {104, "pcts_spl", "s_bs_spl", 2}, {105, "pcts_othr", "s_bs_othr_atk", 10},
    {106, "pcts_atked", "s_bs_atked", 2},
    {107, "tgrs", nullptr, 9}, {108, "roll_20", nullptr, 0}, {109, "roll_1", nullptr, 0}, {110, "clv", nullptr, 0},
    {111, "ao", nullptr, 0}, {112, "op", nullptr, 8}, {113, "atk_back", "s_bs_unatk", 8}, {114, "crit", nullptr, 0},
    {115, "snk", nullptr, 8}, {116, "ko", nullptr, 8}, {117, "chg", nullptr, 8}, {118, "mov", nullptr, 8},
    {119, "shift", nullptr, 8}, {120, "step", nullptr, 8}, {121, "def_arr", nullptr, 8}, {122, "be_ao", nullptr, 0},
    {123, "be_crit", nullptr, 0}, {124, "be_snk", nullptr, 8}, {125, "be_ko", nullptr, 8},
};
// Row 0 is not listed, hence the minus one. This compares the number of rows only; a repeated or
// skipped id would still compile.
static_assert(std::size(bs_row_src) == bs_rows - 1);

// The built table: row i at index i, labels kept alive beside it.
struct bs_table_t {
    std::array<btl_stat_def_t, bs_rows> rows{};
    std::array<std::string, bs_rows> labels{};
    // Starts at 9 and steps before use, so the first header, smry, gets group 10 and the last,
    // tgrs, gets 17. Other rows get group 0.
    bs_table_t()
    {
        int32_t grp = 9;
        for (const bs_row_src_t& s : bs_row_src) {
            const auto i = static_cast<size_t>(s.id);
            // The string has to be stored before c_str() is taken from it below. The definitions
            // point into labels, so a copied table would still point at the strings of its source.
            labels[i] = s.label != nullptr ? std::string(s.label) : std::string("s_bs_") + s.key;
            if (s.flags & bsf_hdr)
                ++grp;
            rows[i] = {s.id, s.key, labels[i].c_str(), s.flags, (s.flags & bsf_hdr) ? grp : 0};
        }
    }
};

// Built on the first call and kept until the program ends, so references and caption pointers
// taken from it stay valid.
const bs_table_t& bs_table()
{
    static const bs_table_t t;
    return t;
}

// Adds and stops at the limits of int64_t instead of wrapping.
int64_t bs_sat_add(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}

// Refuses row 0 as well, which keeps the empty row at zero.
bool bs_row_ok(int32_t row) { return row > 0 && row < bs_rows; }

// Does not check the row: callers pass a constant or have tested it with bs_row_ok.
void bs_add_to(btl_stats_t& s, int32_t row, int64_t n)
{
    for (auto& b : s)
        b[static_cast<size_t>(row)] = bs_sat_add(b[static_cast<size_t>(row)], n);
}

// Counters start at 0, so a negative n leaves a fresh counter unchanged.
void bs_max_to(btl_stats_t& s, int32_t row, int64_t n)
{
    for (auto& b : s)
        b[static_cast<size_t>(row)] = std::max(b[static_cast<size_t>(row)], n);
}

// Percentage rows 98..106 over the hit rows 88..96 and the attack rows 78..86.
void bs_rates(btl_stats_t& s)
{
    // Row 98, for example, is row 88 x 100 / row 78. Header row 97 is left out because it has no
    // counters behind it.
    for (int32_t r = 98; r <= 106; ++r)
        btl_stat_rate(s, r - 10, r - 20, r);
}

// The damage a change counts: gross with bit 26, else net.
int64_t bs_amount(const dmg_res_t& r)
{
    return bs_bit(bs_bit_gross) ? int64_t{r.raw} : int64_t{r.amount};
}

// A unit's master: its summoner, when it has one.
unit_t* bs_master(const unit_t& u) { return u.btl.sum.summoner; }

// Pairs a sum row with its maximum row. For the damage rows the maximum lies 23 further on, as
// with 15 and 38 or 34 and 57.
void bs_count_src(unit_t& u, int32_t row, int32_t max_row, int64_t n)
{
    btl_stat_add(u, row, n);
    btl_stat_max(u, max_row, n);
}

}  // namespace

const btl_stat_def_t& btl_stat_def(int32_t id)
{
    const auto& t = bs_table();
    return t.rows[bs_row_ok(id) ? static_cast<size_t>(id) : 0];
}

// Exact, case-sensitive search through the list. Headers are found too, and a row that is found is
// at least 1.
int32_t btl_stat_row(std::string_view key)
{
    for (const bs_row_src_t& s : bs_row_src)
        if (key == s.key)
            return s.id;
    return -1;
}

// Shifts as unsigned so that bit 31 of a negative setting also reads as 0 or 1. The bit has to be
// within 0 to 31.
bool bs_bit(int32_t bit) { return (static_cast<uint32_t>(bs_cfg) >> bit) & 1u; }

btl_stats_t& btl_stats_pty()
{
    static btl_stats_t s{};
    return s;
}

btl_stats_t& btl_stats_enm()
{
    static btl_stats_t s{};
    return s;
}

btl_stats_t& btl_stats_side(const unit_t& u) { return u.btl.side == 0 ? btl_stats_pty() : btl_stats_enm(); }

bool btl_stat_minion(const unit_t& u) { return u.btl.side == 0 && u.kind != 2; }

// Adds to the unit and to its side in one step, so a caller that also added to the side would
// count twice. A bad row is ignored.
void btl_stat_add(unit_t& u, int32_t row, int64_t n)
{
    if (!bs_row_ok(row))
        return;
    bs_add_to(u.btl_stats, row, n);
    bs_add_to(btl_stats_side(u), row, n);
}

void btl_stat_add_if(unit_t& u, int32_t row, int64_t n)
{
    if (btl_stat_minion(u) && !bs_bit(bs_bit_mnn_othr))
        return;
    btl_stat_add(u, row, n);
}

void btl_stat_max(unit_t& u, int32_t row, int64_t n)
{
    if (!bs_row_ok(row))
        return;
    bs_max_to(u.btl_stats, row, n);
    bs_max_to(btl_stats_side(u), row, n);
}

// Works on one table, so callers run it for the unit and for its side, after both counters have
// been raised. The result is truncated: 3 hits in 7 attacks give 300 / 7 = 42.
void btl_stat_rate(btl_stats_t& s, int32_t num, int32_t den, int32_t pct)
{
    if (!bs_row_ok(num) || !bs_row_ok(den) || !bs_row_ok(pct))
        return;
    for (auto& b : s) {
        const int64_t d = b[static_cast<size_t>(den)];
        // Stays 0 when the denominator is 0. On overflow the limit is stored undivided, with its
        // sign taken from the signs of both counters.
        int64_t n = 0;
        // An edited counter may be huge: the percentage saturates instead of wrapping.
        if (d != 0 && __builtin_mul_overflow(b[static_cast<size_t>(num)], int64_t{100}, &n))
            n = (b[static_cast<size_t>(num)] > 0) == (d > 0) ? std::numeric_limits<int64_t>::max()
                                                             : std::numeric_limits<int64_t>::min();
        else if (d != 0)
            n /= d;
        b[static_cast<size_t>(pct)] = d == 0 ? 0 : n;
    }
}

// Leaves the side total alone because the summoned unit's own count has already reached its side;
// adding here as well would count the damage twice.
void btl_stat_add_mstr(unit_t& master, int32_t row, int32_t max_row, int64_t n)
{
    if (!bs_row_ok(row) || !bs_row_ok(max_row))
        return;
    bs_add_to(master.btl_stats, row, n);
    bs_max_to(master.btl_stats, max_row, n);
    bs_add_to(master.btl_stats, 15, n);
    bs_max_to(master.btl_stats, 38, n);
}

// Any one of the three marks is enough. Callers test weapon and manoeuvre kinds first, so an
// action of those kinds is not counted as a spell even if it carries a mark.
bool act_counts_as_spl(const act_t& a) { return (a.flags & pwf_spl) != 0 || a.t2 == 6 || a.spl() != 0; }

bool act_is_cm_or_spl(const act_t& a) { return a.t2 == 6 || a.spl() != 0; }

bool act_is_fob(int32_t id) { return id == 383 || id == 421; }

bool kind_is_wpn(int32_t kind) { return kind == 1 || kind == 2; }

// A bit outside 0 to 31 leaves the mask alone and gives false. With mask 5, bit 1 gives 7 and
// true, while bit 0 gives 4 and false.
bool bit_toggle(int32_t& mask, int32_t bit)
{
    if (bit < 0 || bit > 31)
        return false;
    // Flipped as unsigned, since bit 31 does not fit a signed 1 shifted left.
    mask = static_cast<int32_t>(static_cast<uint32_t>(mask) ^ (1u << bit));
    return (static_cast<uint32_t>(mask) >> bit) & 1u;
}

// Clears block 1 of both sides and of the listed members; block 0 keeps the totals over all
// battles. Null members are skipped.
void btl_stats_begin(const std::vector<unit_t*>& members)
{
    btl_stats_pty()[1].fill(0);
    btl_stats_enm()[1].fill(0);
    for (unit_t* u : members)
        if (u != nullptr)
            u->btl_stats[1].fill(0);
}

// The side takes the highest turn count among its units, not their sum. If one unit has had 5
// turns and another 4, the side shows 5, where btl_stat_add would have made it 9.
void btl_stats_turn(unit_t& u)
{
    bs_add_to(u.btl_stats, 3, 1);
    btl_stats_t& side = btl_stats_side(u);
    for (size_t b = 0; b < 2; ++b)
        side[b][3] = std::max(side[b][3], u.btl_stats[b][3]);
}

// Counts one order in the acts group, rows 61 to 76, and a charge in row 117. Quiet orders, orders
// with flag 0x1 and ids without an action leave before anything is counted.
void btl_stats_act(unit_t& u, const btl_order_t& o, bool failed)
{
    if ((o.flags & of_quiet) || (o.flags & 0x1u))
        return;
    if (btl_stat_minion(u) && !bs_bit(bs_bit_mnn_othr))
        return;
    const act_t* a = pwr_by_id(o.id).as_act();
    if (a == nullptr)
        return;
    // A weapon action adds to three rows: the weapon total, melee or ranged, and one of 64 to 67.
    // A melee order with id 2 at act_lv 3 raises 61, 62 and 64; at act_lv 4 it raises 65 instead
    // of 64.
    if (kind_is_wpn(a->atk)) {
        btl_stat_add(u, 61, 1);
        btl_stat_add(u, a->atk == atk_kind::melee ? 62 : 63, 1);
        if (o.id == 2 || o.id == 3)
            btl_stat_add(u, u.btl.act_lv >= 4 ? 65 : 64, 1);
        else
            btl_stat_add(u, act_is_fob(o.id) ? 66 : 67, 1);
    } else if (a->atk == atk_kind::manoeuvre) {
        // Row 68 takes every manoeuvre; ids 92 and 95 also have a row of their own.
        btl_stat_add(u, 68, 1);
        if (o.id == 92)
            btl_stat_add(u, 69, 1);
        else if (o.id == 95)
            btl_stat_add(u, 70, 1);
    } else if (act_counts_as_spl(*a)) {
        btl_stat_add(u, 71, 1);
        btl_stat_add(u, a->is_hostile() ? 72 : 73, 1);
    } else {
        btl_stat_add(u, (o.flags & of_item) ? 74 : 75, 1);
    }
    // Comes on top of the rows above, so a failed action is still counted under its kind.
    if (failed)
        btl_stat_add(u, 76, 1);
    if (act_charge_flag != 0)
        btl_stat_add(u, 117, 1);
}

// Counts an attack, its result and the hit rates for the attacker and the target. When the
// attacker is a minion that is not counted, the return also leaves the target's rows unchanged.
void btl_stats_atk(unit_t& a, unit_t& t, const btl_order_t& o, const roll_res_t& res)
{
    const act_t* act = pwr_by_id(o.id).as_act();
    if (act == nullptr || !act->is_hostile())
        return;
    if (btl_stat_minion(a) && !bs_bit(bs_bit_mnn_othr))
        return;
    // A roll marked as a hit still counts as a miss when rr_miss4 is set.
    const bool hit = (res.flags & rr_hit) && !(res.flags & rr_miss4);
    // Hit row of the attack's kind: its attack row is 10 below, its rate row 10 above.
    int32_t kind_row = 0;
    if (kind_is_wpn(act->atk)) {
        btl_stat_add(a, 78, 1);
        if (hit)
            btl_stat_add(a, 88, 1);
        kind_row = act->atk == atk_kind::melee ? 89 : 90;
    } else if (act->atk == atk_kind::manoeuvre) {
        btl_stat_add(a, 81, 1);
        if (hit)
            btl_stat_add(a, 91, 1);
        // The compared values are action ids, the results are rows: id 92 gives row 92 and id 95
        // gives row 93. Other manoeuvres give 0 and are counted in 81 and 91 alone.
        kind_row = o.id == 92 ? 92 : o.id == 95 ? 93 : 0;
    } else if (act_counts_as_spl(*act)) {
        kind_row = 94;
    } else {
        kind_row = 95;
    }
    // A spell has kind_row 94, so its attack goes to row 84, a hit to 94 and the rate to 104.
    if (kind_row != 0) {
        btl_stat_add(a, kind_row - 10, 1);
        if (hit)
            btl_stat_add(a, kind_row, 1);
    }
    // Rates are worked out only now, when attack and hit are both counted; earlier they would lag
    // one attack behind. Unit and side differ in their counters, so each needs its own division.
    btl_stats_t& side = btl_stats_side(a);
    if (kind_is_wpn(act->atk)) {
        btl_stat_rate(a.btl_stats, 88, 78, 98);
        btl_stat_rate(side, 88, 78, 98);
    } else if (act->atk == atk_kind::manoeuvre) {
        btl_stat_rate(a.btl_stats, 91, 81, 101);
        btl_stat_rate(side, 91, 81, 101);
    }
    if (kind_row != 0) {
        btl_stat_rate(a.btl_stats, kind_row, kind_row - 10, kind_row + 10);
        btl_stat_rate(side, kind_row, kind_row - 10, kind_row + 10);
    }
    // The target's rows count attacks received, and its rate in row 106 is the share of them that
    // hit.
    btl_stat_add(t, 86, 1);
    if (hit)
        btl_stat_add(t, 96, 1);
    btl_stat_rate(t.btl_stats, 96, 86, 106);
    btl_stat_rate(btl_stats_side(t), 96, 86, 106);
    if (res.nat == 20)
        btl_stat_add(a, 108, 1);
    else if (res.nat == 1)
        btl_stat_add(a, 109, 1);
    // The order flags 0x4, 0x40 and 0x2 are the ones btl_stats_dmg tests for the damage rows 26,
    // 28 and 27; a change of meaning has to be made in both places.
    if (o.flags & 0x4u)
        btl_stat_add(a, 110, 1);
    if (o.flags & 0x40u)
        btl_stat_add(a, 112, 1);
    if (o.flags & 0x2u) {
        btl_stat_add(a, 111, 1);
        btl_stat_add(t, 122, 1);
    }
    // A global read at the time of the event, so it has to describe this attack when the hook is
    // called.
    if (btl_knock_down) {
        btl_stat_add(a, 116, 1);
        btl_stat_add(t, 125, 1);
    }
}

// Books one change of hit points for the victim, then for whoever caused it. A negative amount is
// healing. Victim and source are tested separately for minions, with bit 25 for the victim and bit
// 24 for the source.
void btl_stats_dmg(unit_t& victim, const dmg_res_t& r, bool killed, const bs_src_t& s)
{
    if (!btl_stat_minion(victim) || bs_bit(bs_bit_mnn_othr)) {
        if (r.amount < 0) {
            // Widened before the sign is changed, because the lowest 32-bit value has no positive
            // counterpart in 32 bits.
            btl_stat_add(victim, 35, -int64_t{r.amount});
            btl_stat_max(victim, 58, -int64_t{r.amount});
        } else {
            btl_stat_add(victim, 36, r.amount);
            btl_stat_max(victim, 59, r.amount);
        }
    }
    const bool mnn_ok = bs_bit(bs_bit_mnn_dmg);
    // Applies to the source's damage only: the victim's rows and all healing use the net amount
    // whatever bit 26 says.
    const int64_t n = bs_amount(r);
    unit_t* killer = nullptr;
    // A source unit takes precedence over an actor. Its damage goes to the total row 15 and to
    // exactly one of rows 21, 22 and 25.
    if (s.src != nullptr) {
        unit_t& u = *s.src;
        if (btl_stat_minion(u) && !mnn_ok)
            return;
        // Healing ends here, before the damage rows and the kill.
        if (r.amount < 0) {
            bs_count_src(u, 34, 57, -int64_t{r.amount});
            return;
        }
        bs_count_src(u, 15, 38, n);
        if (s.kind == 2)
            bs_count_src(u, 21, 44, n);
        else if (s.kind == 3)
            bs_count_src(u, 22, 45, n);
        else
            bs_count_src(u, 25, 48, n);
        killer = &u;
    } else if (s.actor != nullptr && s.order != nullptr) {
        unit_t& u = *s.actor;
        const btl_order_t& o = *s.order;
        if (btl_stat_minion(u) && !mnn_ok)
            return;
        if (r.amount < 0) {
            bs_count_src(u, 34, 57, -int64_t{r.amount});
            return;
        }
        // Each damage goes to row 15 and then to one kind: weapon 16 with 17 or 18, spell 19, or
        // other 25. The flag rows further down count the same damage again, so the rows of the
        // group do not add up to row 15.
        bs_count_src(u, 15, 38, n);
        const act_t* act = pwr_by_id(o.id).as_act();
        if (act != nullptr && kind_is_wpn(act->atk)) {
            bs_count_src(u, 16, 39, n);
            if (act->atk == atk_kind::melee)
                bs_count_src(u, 17, 40, n);
            else
                bs_count_src(u, 18, 41, n);
        } else if (act != nullptr && act_counts_as_spl(*act)) {
            bs_count_src(u, 19, 42, n);
            if (o.flags & of_quiet)
                bs_count_src(u, 20, 43, n);
        } else {
            bs_count_src(u, 25, 48, n);
        }
        // Several flags can apply at once. A melee hit of 12 with order flag 0x4 and result flag
        // 0x100000 adds 12 to rows 15, 16, 17, 26 and 30 and raises the maxima 38, 39, 40, 49 and
        // 53 to at least 12.
        if (o.flags & 0x4u)
            bs_count_src(u, 26, 49, n);
        if (o.flags & 0x2u)
            bs_count_src(u, 27, 50, n);
        if (o.flags & 0x40u)
            bs_count_src(u, 28, 51, n);
        if (o.flags & 0x80u)
            bs_count_src(u, 29, 52, n);
        if (r.flags & 0x100000) {
            bs_count_src(u, 30, 53, n);
            btl_stat_add(u, 114, 1);
            btl_stat_add(victim, 123, 1);
        }
        // Counts r.apart, the separate part of the result, instead of the whole damage n.
        if (r.flags & 0x200000) {
            bs_count_src(u, 31, 54, r.apart);
            btl_stat_add(u, 115, 1);
            btl_stat_add(victim, 124, 1);
        }
        // Here too only the bonus is counted, not the hit it belongs to.
        if (s.fe_bonus > 0)
            bs_count_src(u, 32, 55, s.fe_bonus);
        if (s.smite_bonus > 0)
            bs_count_src(u, 33, 56, s.smite_bonus);
        // The summoner is credited with the full damage as well: in row 24 for a companion,
        // otherwise in row 23, and in both cases in its own total row 15.
        if (unit_t* m = bs_master(u)) {
            const bool cmp = u_is_companion(u);
            btl_stat_add_mstr(*m, cmp ? 24 : 23, cmp ? 47 : 46, n);
        }
        killer = &u;
    } else {
        // Without a source the victim's rows above stand, but neither a kill nor a death is
        // counted.
        return;
    }
    if (killed && killer != nullptr)
        btl_stats_kill(*killer, victim);
}

// Both minion tests come before any count, so when either one fails, the victim's death in row 13
// is left out together with the kill.
void btl_stats_kill(unit_t& killer, unit_t& victim)
{
    if (btl_stat_minion(killer) && !bs_bit(bs_bit_mnn_dmg))
        return;
    if (btl_stat_minion(victim) && !bs_bit(bs_bit_mnn_othr))
        return;
    // Rank 1 or lower goes to row 9, 2 to row 10, 3 to row 11, and anything above to row 12.
    const int32_t rank_row = victim.rank <= 1 ? 9 : victim.rank == 2 ? 10 : victim.rank == 3 ? 11 : 12;
    for (int32_t row : {8, rank_row}) {
        btl_stat_add(killer, row, 1);
        if (unit_t* m = bs_master(killer))
            bs_add_to(m->btl_stats, row, 1);
    }
    btl_stat_add(victim, 13, 1);
}

// Closes the battle: result 2 is a win for the party, 3 a loss, and 4 goes to the party's row 6.
// Any other result adds just the battle itself.
void btl_stats_end(int32_t result, const std::vector<unit_t*>& members)
{
    btl_stats_t& pty = btl_stats_pty();
    btl_stats_t& enm = btl_stats_enm();
    // Replaces the enemies' turn count over all battles with the party's. Block 1 keeps the value
    // that btl_stats_turn gave it.
    enm[0][3] = pty[0][3];
    // Adds to each member's own table and once to the side. Calling btl_stat_add per member would
    // count one battle six times for a party of six.
    const auto each_pty = [&](int32_t row) {
        for (unit_t* u : members)
            if (u != nullptr)
                bs_add_to(u->btl_stats, row, 1);
        bs_add_to(pty, row, 1);
    };
    each_pty(2);
    bs_add_to(enm, 2, 1);
    if (result == 2) {
        each_pty(4);
        bs_add_to(enm, 5, 1);
    } else if (result == 3) {
        each_pty(5);
        bs_add_to(enm, 4, 1);
    } else if (result == 4) {
        each_pty(6);
    }
    // Row 7 is wins x 100 / battles, so it has to follow the counting above. 3 wins in 4 battles
    // give 75; block 1 holds a single battle and gives 100 or 0.
    for (unit_t* u : members)
        if (u != nullptr)
            btl_stat_rate(u->btl_stats, 4, 2, 7);
    btl_stat_rate(pty, 4, 2, 7);
    btl_stat_rate(enm, 4, 2, 7);
}

void btl_stats_pty_rebuild(const std::vector<unit_t*>& members)
{
    btl_stats_t& pty = btl_stats_pty();
    // Starts from zero, so whatever units outside the list had added to the party total is gone
    // afterwards.
    pty = {};
    for (const unit_t* u : members) {
        if (u == nullptr)
            continue;
        for (int32_t row = 1; row < bs_rows; ++row) {
            const btl_stat_def_t& d = btl_stat_def(row);
            if (d.flags & bsf_hdr)
                continue;
            for (size_t b = 0; b < 2; ++b) {
                int64_t& v = pty[b][static_cast<size_t>(row)];
                const int64_t m = u->btl_stats[b][static_cast<size_t>(row)];
                // Battles, turns and wins carry bsf_max because members share them: with 10 and 7
                // battles the party shows 10, not 17. Damage and kills are summed.
                v = (d.flags & bsf_max) ? std::max(v, m) : bs_sat_add(v, m);
            }
        }
    }
    // The loop has added up the percentages in rows 98 to 106, which means nothing, so they are
    // replaced here. Members with 1 hit in 2 and 3 in 3 summed to 150; from the summed counters it
    // is 4 in 5, or 80. Row 7 is not redone and keeps the highest member's rate.
    bs_rates(pty);
}

// The units' own tables are not touched.
void btl_stats_sides_clear()
{
    btl_stats_pty() = {};
    btl_stats_enm() = {};
}

void btl_stats_sect_write(const std::array<int64_t, bs_rows>& block, kv_doc_t& doc, const char* name)
{
    // Puts an empty line between sections, but none at the start of the document.
    if (!doc.out.empty())
        doc.out.append(u"\n");
    doc.put_section(name);
    for (int32_t row = 1; row < bs_rows; ++row) {
        const int64_t v = block[static_cast<size_t>(row)];
        // Zeros are left out, and reading does not reset missing keys, so a block has to be zero
        // before a read to come back exactly as it was written.
        if (v == 0)
            continue;
        char buf[24];
        // to_chars writes no terminator, so one byte is held back for it. The longest value takes
        // 20 characters, the sign included.
        const auto r = std::to_chars(buf, buf + sizeof buf - 1, v);
        *r.ptr = 0;
        doc.out.append_fmt(u"%S=%S\n", btl_stat_def(row).key, buf);
    }
}

void btl_stats_sect_read(std::array<int64_t, bs_rows>& block, const kv_doc_t& doc, const char* name)
{
    if (!doc.has_section(name))
        return;
    for (const auto& [key, value] : doc.section(name)) {
        const std::string k = utf8_from_wcs(key.view()), v = utf8_from_wcs(value.view());
        int32_t row = btl_stat_row(k);
        if (row < 0) {
            // Older files name the rows by number.
            const auto rk = std::from_chars(k.data(), k.data() + k.size(), row);
            if (rk.ec != std::errc() || rk.ptr != k.data() + k.size())
                continue;
        }
        int64_t n = 0;
        const auto rv = std::from_chars(v.data(), v.data() + v.size(), n);
        // Catches row numbers outside the table, such as 0 or 200, and values that are too large
        // or have trailing text. Such an entry leaves its counter as it was.
        if (!bs_row_ok(row) || rv.ec != std::errc() || rv.ptr != v.data() + v.size())
            continue;
        block[static_cast<size_t>(row)] = n;
    }
}

// Assigns the handlers; until it has run, none of these events reach the counters from here.
void btl_stats_bind()
{
    btl_hooks_t& h = btl_hooks();
    // Asks for the party at each event, so a changed party is picked up. The list is returned as a
    // copy, but its pointers still lead to the real units.
    const auto members = [] { return plyr_pty().members; };
    h.stats_begin = [members] { btl_stats_begin(members()); };
    h.stats_turn = [](unit_t& u) { btl_stats_turn(u); };
    h.stats_end = [members](int32_t result) { btl_stats_end(result, members()); };
    act_hooks().stats_act = [](const unit_t& u, const btl_order_t& o, bool used_up) {
        // The hook passes a const unit, but counting changes the unit's table, so the const is
        // removed here.
        btl_stats_act(const_cast<unit_t&>(u), o, used_up);
    };
    res_hooks().stats_atk = [](unit_t& a, unit_t& t, const btl_order_t& o, const roll_res_t& res) {
        btl_stats_atk(a, t, o, res);
    };
    btl_dmg_hooks().stats_dmg = [](unit_t& u, const dmg_res_t& r, bool killed) {
        // An unattributed change counts for the victim only.
        bs_src_t s;
        // The source is left empty, so just the victim's damage or healing rows are counted, with
        // no kill.
        if (dmg_skip_stats) {
            btl_stats_dmg(u, r, killed, s);
            return;
        }
        s.src = dmg_src_u;
        s.kind = dmg_src_kind;
        unit_t* actor = nullptr;
        const btl_order_t* order = nullptr;
        // The action in progress comes first, and it needs both unit and order; the stored context
        // is the fallback.
        if (act_prog_u != nullptr && act_prog_ord != nullptr) {
            actor = act_prog_u;
            order = act_prog_ord;
        } else if (act_stat_ctx != nullptr) {
            actor = act_stat_ctx->actor;
            order = &act_stat_ctx->order;
        }
        // A hit applies with its attacker held as the source; inside the attacker's own action it
        // is that action's damage (weapon, spell...). Only a source outside it (damage over time,
        // bounced damage, another unit's effect) counts by its source kind.
        if (s.src != nullptr && s.src == actor && s.kind != 2 && s.kind != 3)
            s.src = nullptr;
        // The bonuses belong to the current action, so they are passed on only when the damage is
        // credited to it.
        if (s.src == nullptr && actor != nullptr) {
            s.actor = actor;
            s.order = order;
            s.fe_bonus = act_fe_bonus;
            s.smite_bonus = act_smite_bonus;
        }
        btl_stats_dmg(u, r, killed, s);
    };
    btl_move_hooks().stat = [](unit_t& u, const char* key) {
        const int32_t row = btl_stat_row(key != nullptr ? key : "");
        // A key that no row has gives -1 and counts nothing.
        if (row > 0)
            btl_stat_add_if(u, row, 1);
    };
    gvar_hooks().btl_stats_clear = [] { btl_stats_sides_clear(); };
    // The section names have to match those in the read handler below, or the counters are not
    // found again.
    pty_hooks().btl_stats_write = [](kv_doc_t& doc) {
        btl_stats_sect_write(btl_stats_pty()[0], doc, "pty_btl_stats_all");
        btl_stats_sect_write(btl_stats_pty()[1], doc, "pty_btl_stats_prv");
        btl_stats_sect_write(btl_stats_enm()[0], doc, "enm_btl_stats_all");
        btl_stats_sect_write(btl_stats_enm()[1], doc, "enm_btl_stats_prv");
    };
    pty_hooks().btl_stats_read = [](kv_doc_t& doc) {
        btl_stats_sect_read(btl_stats_pty()[0], doc, "pty_btl_stats_all");
        btl_stats_sect_read(btl_stats_pty()[1], doc, "pty_btl_stats_prv");
        btl_stats_sect_read(btl_stats_enm()[0], doc, "enm_btl_stats_all");
        btl_stats_sect_read(btl_stats_enm()[1], doc, "enm_btl_stats_prv");
    };
    u_save_hooks().btl_stats_write = [](const unit_t& u, kv_doc_t& doc) {
        btl_stats_sect_write(u.btl_stats[0], doc, "btl_stats_all");
        btl_stats_sect_write(u.btl_stats[1], doc, "btl_stats_prv");
    };
    u_save_hooks().btl_stats_read = [](unit_t& u, const kv_doc_t& doc) {
        // Sets only the counters present in the section; the others keep the value the unit
        // already has.
        btl_stats_sect_read(u.btl_stats[0], doc, "btl_stats_all");
        btl_stats_sect_read(u.btl_stats[1], doc, "btl_stats_prv");
    };
}
