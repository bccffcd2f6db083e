/*
 * Sets off a trap against a list of units, with every figure derived from a level. trap_fire works
 * out one attack value, one save DC and one base damage, shuffles the units and passes each attack
 * to trap_hit_unit. There the roll ends as a share in percent, and only a share above 0 reaches
 * the damage roll and u_apply_dmg. Log lines must keep their order: the trigger, each attack
 * before its damage, then the trap's final state and the flush. Nothing is kept between calls.
 */
#include "units/party/u_traps.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "app/ani.h"
#include "app/sound.h"
#include "base/debug_out.h"
#include "base/num.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "gui/log.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "rules/cls.h"
#include "rules/dmg.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/rconst.h"
#include "units/party/u_pty_rolls.h"
#include "units/progress/u_cls.h"
#include "units/combat/u_dmg.h"
#include "units/powers/u_pwr_q.h"
#include "units/record/u_unit.h"

namespace trap_cpp {

// Text of a key formatted with its arguments.
template <class... A>
Str key_fmt(const char16_t* key, const A&... args)
{
    return str_fmt(get_text(key).n.c_str(), args...);
}

// One log line: a new line, then the text.
void log_line(const Str& text)
{
    log_nl();
    log_add(text);
}

// Random move of a trap figure: uniform in -a..+a.
int32_t rnd_move(int32_t amp)
{
    // Widened before the absolute value, so the lowest int32 works too. An amp of 3 draws 0..6 and
    // shifts it to -3..3.
    const int64_t a = std::llabs(int64_t{amp});
    return static_cast<int32_t>(rnd_below(2 * a + 1) - a);
}

// Power name: the plain name of a power for the log.
Str pwr_name(int32_t id)
{
    return pwr_by_id(id).n;
}

}  // namespace trap_cpp

// Each division rounds down by itself, so the terms must not be merged: level 10 gives 10 + 5 + 1
// + 4 = 20.
int32_t trap_atk_val(int32_t L)
{
    using namespace trap_cpp;
    const int64_t l = L;
    return clamp32(10 + l / 2 + l / 8 + 2 * (l / 5));
}

// Level 10 gives 15 + 5 + 2 + 1 = 23.
int32_t trap_save_dc(int32_t L)
{
    using namespace trap_cpp;
    const int64_t l = L;
    return clamp32(15 + l / 2 + l / 5 + l / 8);
}

// The product grows with the square of the level, hence the 64-bit sum and the clamp. Level 10
// gives 5 x 10 + 4 + 10 = 64.
int32_t trap_dmg(int32_t L)
{
    using namespace trap_cpp;
    const int64_t l = L;
    return clamp32((l / 5 + 3) * l + 2 * (l / 5) + 10);
}

int32_t trap_atk_count(int32_t atks)
{
    using namespace trap_cpp;
    int64_t n = atks;
    // A count of 0 or more passes through unchanged, -1 needs no draw, and -3 draws 1..3. The
    // result is never negative, which the size_t casts in trap_fire rely on.
    if (atks == -1)
        n = 1;
    else if (atks < 0)
        // Negated in 64 bits: the lowest int32 has no positive twin.
        n = 1 + rnd_below(-int64_t{atks});
    if (n > trap_max_atks) {
        debug_print(str_fmt(u"trap: %d attacks cut to %d", atks, trap_max_atks));
        n = trap_max_atks;
    }
    return static_cast<int32_t>(n);
}

int32_t trap_fx_type(const itm_t& t)
{
    if (t.dmgs.empty())
        return 0;
    const uint32_t bits = t.dmgs.front().types;
    if (bits == 0)
        return -1;
    // The index of the lowest set bit is the type: bits 0b1100 give type 2. The zero case is
    // handled above because countr_zero would return 32 for it.
    return std::countr_zero(bits);
}

Str trap_fx_name(const itm_t& t) { return str_fmt(u"_dt_%s", dmg_type_by_id(trap_fx_type(t)).k); }

bool trap_fire(const itm2_t& trap, int32_t level, const std::vector<unit_t*>& units, const rect_t& pos,
               bool out_of_reach)
{
    using namespace trap_cpp;
    const itm_t& t = trap.tmpl();
    log_line(key_fmt(u"s_s_tgred", t.n));
    if (out_of_reach) {
        log_line(str_fmt(u"<c=tg>* %s *</c>", get_text(u"s_rng_hand").n));
    } else {
        // A copy, since the shuffle must not reorder the caller's list.
        std::vector<unit_t*> tgts = units;
        if (tgts.size() >= 2)
            vec_shuffle(tgts);
        // Rolled once per firing, so all targets face the same attack value and save DC; only the
        // rolls in trap_hit_unit differ.
        const int32_t a = clamp32(int64_t{trap_atk_val(level)} + rnd_move(rc::dc_amp));
        const int32_t d = clamp32(int64_t{trap_save_dc(level)} + rnd_move(rc::dc_amp));
        const int32_t c = trap_dmg(level);
        const size_t n = tgts.size();
        // With fewer than 2 targets in the template, the attack count is spread over different
        // units, one attack each: 3 attacks on 2 units make 2. Null or fallen units still use up a
        // place.
        if (t.tgts < 2) {
            const size_t k = std::min(n, static_cast<size_t>(trap_atk_count(t.atks)));
            for (size_t i = 0; i < k; ++i)
                if (tgts[i])
                    trap_hit_unit(t, a, d, c, *tgts[i], 0);
        } else {
            const size_t k = std::min(n, static_cast<size_t>(t.tgts));
            for (size_t i = 0; i < k; ++i) {
                // Here each target draws its own attack count, and its place i in the shuffled
                // order is passed on so that later targets can take half damage.
                const int32_t cnt = trap_atk_count(t.atks);
                for (int32_t j = 0; j < cnt && tgts[i]; ++j)
                    trap_hit_unit(t, a, d, c, *tgts[i], static_cast<int32_t>(i));
            }
        }
    }
    log_line(key_fmt(t.rst == 2 ? u"s_s_auto_rsted" : u"s_s_ineffective", t.n));
    log_flush();
    ani_play_fx(trap_fx_name(t), pos, 0);
    return t.rst != 2;
}

int32_t trap_hit_unit(const itm_t& t, int32_t a, int32_t d, int32_t c, unit_t& u, int32_t index)
{
    using namespace trap_cpp;
    if (u.hp <= 0)
        return 0;
    // The attack or save and its outcome make one log line, before the damage writes its own.
    Str line;
    auto add = [&line](const Str& piece) { line.append_fmt(u" %s", piece); };
    int32_t share = 0;
    const int32_t kind = t.atk_tp;
    const int32_t sense = u.pwrs.count(fid::pwr_cf_trap_instinct);
    if (kind >= 1 && kind <= 4) {
        static const char16_t* const keys[4] = {u"s_matk_s", u"s_ratk_s", u"s_mtouch_atk_s", u"s_rtouch_atk_s"};
        line += key_fmt(keys[kind - 1], pty_btl_u_name(u));
        // Attack kinds 1 and 2 go against defence 1, kinds 3 and 4 against defence 8; each trap
        // instinct entry adds 1.
        const int32_t def = clamp32(int64_t{u.def(kind <= 2 ? 1 : 8)} + sense);
        Str roll;
        if (pty_atk_roll(a, def, roll))
            share = 100;
        add(roll);
    } else if (kind == 9) {
        // Kind 9 hits without a roll and leaves the line empty, so no text is logged for it.
        share = 100;
    } else if (kind >= 5 && kind <= 8) {
        // Kind 5 saves with defence 2, kind 7 with 4, kinds 6 and 8 with 3. Trap instinct helps
        // only the saves with defence 3.
        const int32_t di = kind == 5 ? 2 : kind == 7 ? 4 : 3;
        line += key_fmt(u"s_s_do_s_save", pty_btl_u_name(u), def_kind_rec(di).n);
        const int32_t value = clamp32(int64_t{u.def(di)} + (di == 3 ? sense : 0));
        Str roll;
        const bool saved = pty_d20_save(value, d, roll);
        add(roll);
        if (saved) {
            if (kind == 8) {
                add(get_text(u"s_avoided_trap").n);
            } else if (di == 3 && u_pwr_light_ok(u, fid::pwr_cf_evasion)) {
                add(key_fmt(u"s_s_unharmed", pwr_name(fid::pwr_cf_evasion)));
            } else {
                share = 50;
                add(get_text(u"s_dmg_halved").n);
            }
        } else {
            share = 100;
            if (kind == 8) {
                add(get_text(u"s_fell_into_pit").n);
                const int32_t lvs = class_level(u, fid::cls_cls_ascetic);
                if (!t.dmgs.empty() && t.dmgs.front().count > 0 && u.pwrs.has(fid::pwr_slow_fall) && lvs >= 1) {
                    // The first damage term's count stands for the fall, 2 per die. A count of 5
                    // gives 10, so 4 class levels leave 100 - 400 / 10 = 60 percent, while 10
                    // levels or more leave none.
                    const int64_t height = 2 * int64_t{t.dmgs.front().count};
                    if (lvs >= height || lvs >= 20) {
                        share = 0;
                        add(key_fmt(u"s_s_unharmed", pwr_name(fid::pwr_slow_fall)));
                    } else {
                        share = static_cast<int32_t>(100 - int64_t{lvs} * 100 / height);
                        add(key_fmt(u"s_only_pct_dmg", pwr_name(fid::pwr_slow_fall), share));
                    }
                }
            }
            // Applies to a failed save only and comes after the slow fall cut, so 60 percent
            // becomes 30.
            if (share != 0 && u_pwr_light_ok(u, fid::pwr_cf_evasion_2)) {
                share /= 2;
                add(key_fmt(u"s_s_dmg_halved", pwr_name(fid::pwr_cf_evasion_2)));
            }
        }
    }
    log_nl();
    if (!line.empty())
        log_add(line);
    if (share == 0) {
        play_sound(u"atk_miss", 0);
        return 0;
    }
    const int64_t roll = rnd_tri(71);  // 0..36 plus 0..34
    // The roll is 0..70, so the damage is 10 to 80 percent of the base: a base of 64 gives 6..51.
    int32_t dmg = clamp32(int64_t{c} * (10 + roll) / 100);
    if (index > 0 && (t.f & 1))
        dmg /= 2;
    if (share != 100)
        pct_keep_sign(dmg, share);
    // Rounding down may reach 0, but an attack with any share left deals at least 1.
    dmg = std::max(dmg, 1);
    dmg_res_t res;
    res.amount = dmg;
    uint32_t types = 0;
    // The terms supply only the damage types, merged into one mask; the amount comes from the
    // level.
    for (const dmg_term_t& term : t.dmgs)
        types |= term.types;
    res.types = static_cast<int32_t>(types);
    u_apply_dmg(u, res);
    play_sound(u"hp_dmg", 0);
    return share;
}
