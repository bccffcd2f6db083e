/*
 * Rolls the d20s and percentages of a battle, decides success and writes the outcome as text.
 * atk_roll picks a plain or opposed roll and adds threat and confirmation; the check functions
 * share chk_rule, which has no automatic 1 or 20 and records last_roll and last_margin. Text goes
 * to the shared pending log or to a caller's Str, and roll_into_text bridges the two by cutting
 * fresh text out of the log. The words come from a cache that must be reset when the texts change.
 * Sums of bonus and roll are made in 64 bits because the sentinels roll_none and roll_auto pass
 * through the same parameters as real numbers.
 */
#include "battle/resolve/btl_roll.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "base/rnd.h"
#include "base/snippet.h"
#include "base/text_rec.h"
#include "gui/log.h"
#include "rules/cls.h"
#include "rules/pwr.h"
#include "rules/vocab.h"
#include "units/combat/u_atk_record.h"
#include "units/record/u_unit.h"
#include "units/stats/u_stat_q.h"

// Written by the checks and by total_roll_log; attack rolls, saves and percent rolls leave it
// alone, so it can be older than the last line in the log.
int32_t last_roll = 0;
// total_roll_log has no difficulty and leaves this untouched, so after it the margin still belongs
// to an earlier check.
int32_t last_margin = 0;

namespace btl_roll {

// Cached words: built from the text tables on first use, dropped by roll_words_reset.
struct words_t {
    // Ends in a blank inside its colour tag, which log_result removes before the bracket.
    Str crit;   // critical word
    Str miss;   // miss word
    Str fail;   // failure word
    Str hit;    // hit word
    Str ok;     // success word
    Str cfm;    // critical-confirmation label
    Str tk10;   // take-10 label
    Str tk20;   // take-20 label
};

// A null pointer means not built yet. The function-local static is made on first call, so no
// static initialisation order matters.
std::unique_ptr<words_t>& words_slot()
{
    static std::unique_ptr<words_t> w;
    return w;
}

// The returned reference, and references to its fields, die with roll_words_reset; don't hold them
// across a language change.
const words_t& words()
{
    auto& w = words_slot();
    if (!w) {
        w = std::make_unique<words_t>();
        w->crit = str_fmt(u"<c=r>%s%s</c>", get_text(u"s_crit").n, u"! ");
        w->miss = str_fmt(u"<c=a>%s</c>", get_text(u"miss").n);
        w->fail = str_fmt(u"<c=a>%s</c>", get_text(u"failed").n);
        w->hit = get_text(u"hit").n;
        w->ok = get_text(u"succeeded").n;
        w->cfm = get_text(u"s_crit_cfm").n;
        w->tk10 = get_text(u"s_tk_10").n;
        w->tk20 = get_text(u"s_tk_20").n;
    }
    return *w;
}

// A natural roll moved by a shift, kept within 1..20.
int32_t shifted(int32_t shift)
{
    const int32_t n = roll_d20();
    return shift == 0 ? n : std::clamp(shift + n, 1, 20);
}

// Totals in 64 bits: the sentinels sit near the int32 edge.
bool reaches(int32_t b, int32_t n, int32_t v) { return int64_t{b} + n >= v; }

// Log a result: "word (text). ".
void log_result(const Str& word, const Str& text)
{
    // The critical word ends in "! ": its blank before the bracket would read as a double one.
    std::u16string w(word.view());
    // The blank to remove may sit before a closing colour tag, so the search position skips the
    // four characters of the tag.
    const size_t end = w.ends_with(u"</c>") ? w.size() - 4 : w.size();
    if (end > 0 && w[end - 1] == u' ')
        w.erase(end - 1, 1);
    log_buf() += str_fmt(u"%s (%s)", Str(w.c_str()), text);
    log_buf() += pm_dot;
}

// Log label: a label and the language's colon (nothing for an empty label).
void log_label(const Str& label)
{
    if (label.empty())
        return;
    log_buf() += label;
    log_buf() += pm_col;
}

// Result word of a check: the success word, or the failure word in "<c=a>".
Str chk_word(bool ok)
{
    return ok ? words().ok : str_fmt(u"<c=a>%s</c>", get_text(u"failed").n);
}

// The check rule of the text checks: no automatic results.
bool chk_rule(int32_t n, int32_t b, int32_t d)
{
    last_roll = n;
    last_margin = static_cast<int32_t>(std::clamp<int64_t>(int64_t{n} + b - d, INT32_MIN, INT32_MAX));
    return reaches(b, n, d);
}

// Percent of a d20 total reaching v: 5 per point.
int32_t steps(int32_t b, int32_t v) { return static_cast<int32_t>((int64_t{b} - v + 21) * 5); }

}  // namespace btl_roll

void roll_words_reset() { btl_roll::words_slot().reset(); }

int32_t roll_d20_fwd() { return roll_d20(); }

// The sentinels are tested first, since they mean no roll and so no 5 percent miss. A bonus that
// reaches v even on a 1 still gives 95, and one that falls short even on a 20 still gives 5.
int32_t hit_pct(int32_t b, int32_t v)
{
    if (b == roll_none || v == roll_auto)
        return 100;
    if (int64_t{b} + 1 >= v)
        return 95;
    if (int64_t{b} + 20 < v)
        return 5;
    return btl_roll::steps(b, v);
}

int32_t hit_chance(int32_t kind, int32_t b, int32_t v)
{
    if (b == roll_none || v == roll_auto)
        return 100;
    // For a save the sides swap: v is the target's save bonus and b the number it must reach, and
    // the attacker succeeds when the save fails. With b 15 and v 5 the save succeeds 55 percent of
    // the time, leaving 45.
    if (kind >= 2 && kind <= 4)
        return 100 - hit_pct(v, b);
    return hit_pct(b, v);
}

// n returns the roll after the shift, and the automatic results look at that shifted value. The
// same flags also choose the word and the marking in the text, so 0x100 drops the automatic
// results and their highlighting together.
bool roll_d20_chk(int32_t b, int32_t v, int32_t& n, int32_t shift, int32_t flags)
{
    n = btl_roll::shifted(shift);
    bool ok = btl_roll::reaches(b, n, v);
    if (!(flags & 0x100)) {
        if (n == 20)
            ok = true;
        else if (n == 1)
            ok = false;
    }
    btl_roll::log_result(roll_word(ok, flags), roll_text(b, v, n, flags));
    return ok;
}

bool roll_d20_save(int32_t b, int32_t v)
{
    // Returns before rolling, so no die is drawn and no text is logged.
    if (v == roll_none || b == roll_auto)
        return false;
    const int32_t n = roll_d20();
    const bool ok = n == 20 || (n != 1 && btl_roll::reaches(b, n, v));
    btl_roll::log_result(roll_word(ok, 0x40), roll_text(b, v, n, 0));
    return ok;
}

// The shift moves only the roller's die, not the opposing one. A 20 or 1 decides nothing here,
// which is why the text is built with 0x100 to leave them unmarked. Only r.opp is written; the
// caller fills in the rest.
bool opposed_roll(int32_t b, int32_t v, int32_t& n, roll_res_t& r, int32_t shift)
{
    n = btl_roll::shifted(shift);
    const int32_t m = roll_d20();
    r.opp = m;
    const bool ok = int64_t{b} + n >= int64_t{v} + m;
    btl_roll::log_result(roll_word(ok, 0x40), opposed_text(b, v, n, m, 0x100));
    return ok;
}

bool crit_threat(int32_t t, int32_t n, int32_t cb, int32_t v)
{
    if (t <= 0)
        return false;
    if (n == 20)
        return true;
    // t counts faces from the top: t 2 threatens on 19 and 20. Below 20 the critical bonus must
    // also reach v, so a hit made with a higher attack bonus need not threaten.
    return n > 20 - t && (cb == roll_none || v == roll_auto || btl_roll::reaches(cb, n, v));
}

// Success needs the total to reach v, even on a 20. A sentinel cb or v needs no special case,
// because the 64-bit sum then settles it.
bool crit_confirm(int32_t cb, int32_t v, int32_t shift)
{
    const int32_t n = btl_roll::shifted(shift);
    const bool ok = btl_roll::reaches(cb, n, v);
    // The hit before already ends in ". "; the label needs a blank after its colon instead.
    Str& buf = log_buf();
    const std::u16string_view b = buf.view();
    if (b.empty() || b.back() != u' ')
        buf += u" ";
    buf += btl_roll::words().cfm;
    buf += pm_wsp;
    btl_roll::log_result(roll_word(ok, 0x200), roll_text(cb, v, n, 0));
    return ok;
}

// A miss under rf_partial also carries rr_hit, so callers that need a full hit must test rr_miss4
// as well. The miss returns early and can gain neither rr_by5 nor rr_crit.
void atk_roll(roll_res_t& r, int32_t b, int32_t cb, int32_t v, int32_t flags, int32_t t, int32_t shift)
{
    int32_t n = 0;
    int32_t m = 0;
    int32_t res = 0;
    if (b == roll_none || v == roll_auto) {
        // No hit roll is needed, but the die is still drawn because the threat test below uses it.
        // It is neither shifted nor logged; the shift still reaches the confirmation roll.
        n = roll_d20();
        res = rr_auto;
    } else {
        roll_res_t opp;
        const bool hit = (flags & rf_opposed) ? opposed_roll(b, v, n, opp, shift) : roll_d20_chk(b, v, n, shift, 0);
        m = opp.opp;
        if (!hit) {
            r = {b, v, n, m, (flags & rf_partial) ? rr_miss4 | rr_hit : 0};
            return;
        }
    }
    res |= rr_hit;
    // m is 0 unless the roll was opposed. With b 3, n 14 and v 12 the margin is exactly 5 and sets
    // the flag; an automatic hit on a 20 with a low total does not.
    if (int64_t{n} + b - m - v >= 5)
        res |= rr_by5;
    if ((flags & rf_crit_ok) && crit_threat(t, n, cb, v) && crit_confirm(cb, v, shift))
        res |= rr_crit;
    r = {b, v, n, m, res};
}

bool chk_text(const Str& name, int32_t n, int32_t b, int32_t d, Str& out)
{
    const bool ok = btl_roll::chk_rule(n, b, d);
    Str paren;
    roll_paren_text(paren, n, b, d, 0x100);
    out += str_fmt(get_text(u"s_chk_f").n.buf, name, btl_roll::chk_word(ok), paren);
    return ok;
}

// Passes the pending log itself as the output text, so logged and returned lines share one format.
bool chk_log(const Str& name, int32_t n, int32_t b, int32_t d) { return chk_text(name, n, b, d, log_buf()); }

bool u_chk_text(const Str& who, const Str& what, int32_t n, int32_t b, int32_t d, Str& out)
{
    const bool ok = btl_roll::chk_rule(n, b, d);
    Str paren;
    roll_paren_text(paren, n, b, d, 0x100);
    out += str_fmt(get_text(u"s_u_chk_f").n.buf, who, what, btl_roll::chk_word(ok), paren);
    return ok;
}

bool u_chk_rnd(const Str& who, const Str& what, int32_t b, int32_t d, Str& out)
{
    return u_chk_text(who, what, roll_d20(), b, d, out);
}

bool chk_log_rnd(const Str& name, int32_t b, int32_t d) { return chk_log(name, roll_d20(), b, d); }

bool chk_text_rnd(const Str& name, int32_t b, int32_t d, Str& out) { return chk_text(name, roll_d20(), b, d, out); }

// Any k other than 20 counts as taking 10. No die is drawn, yet last_roll is set to the taken
// number.
bool take_chk(int32_t k, const Str& name, int32_t b, int32_t d, Str& out)
{
    const int32_t n = k == 20 ? 20 : 10;
    const Str& label = n == 20 ? btl_roll::words().tk20 : btl_roll::words().tk10;
    return chk_text(str_fmt(u"%s%s", name, label), n, b, d, out);
}

bool u_take20_chk(const Str& who, const Str& what, int32_t b, int32_t d, Str& out)
{
    return u_chk_text(who, str_fmt(u"%s%s", what, btl_roll::words().tk20), 20, b, d, out);
}

// Success, margin and text are all measured against aid_dc(d), not against d itself.
bool aid_chk(const Str& name, int32_t b, int32_t d, Str& out)
{
    const int32_t n = roll_d20();
    const int32_t dc = aid_dc(d);
    const bool ok = btl_roll::reaches(b, n, dc);
    last_roll = n;
    last_margin = static_cast<int32_t>(std::clamp<int64_t>(int64_t{n} + b - dc, INT32_MIN, INT32_MAX));
    // The format is shared with the party's aid roll and carries the blank before the roll.
    const Str paren = str_fmt(u"(%s)", roll_text(b, dc, n, 0x100));
    out += str_fmt(get_text(u"s_u_aid_chk_f").n.buf, name, btl_roll::chk_word(ok), paren);
    if (ok)
        out += str_fmt(u"%s<c=tg>%s</c>", pm_wsp, get_text(u"s_aid_chk_bns").n);
    return ok;
}

bool d20_vs_log(int32_t v)
{
    const int32_t n = roll_d20();
    // No bonus and no automatic results: a v of 1 or less always passes and one above 20 never
    // does.
    const bool ok = n >= v;
    const Str word = ok ? btl_roll::words().hit : btl_roll::words().miss;
    log_buf() += str_fmt(u"%s (<c=u>%d</c> vs %d)", word, n, v);
    log_buf() += u". ";
    return ok;
}

bool named_d20_vs_log(const Str& name, int32_t v)
{
    log_buf() += str_fmt(u" %s", name);
    log_buf() += u": ";
    return d20_vs_log(v);
}

int32_t total_roll_log(const Str& label, const Str& name, int32_t b)
{
    log_buf() += name;
    log_buf() += u": ";
    chk_label_log(label);
    const int32_t n = roll_d20();
    last_roll = n;
    // Clamped so that the logged total and the returned one are the same number.
    const int64_t total = std::clamp<int64_t>(int64_t{n} + b, INT32_MIN, INT32_MAX);
    Str side = str_fmt(u"<c=u>%d</c>", n);
    side += str_fmt(u" %c %I64d", b < 0 ? u'-' : u'+', std::abs(int64_t{b}));
    log_buf() += str_fmt(u"%I64d (%s)", total, side);
    log_buf() += u". ";
    return static_cast<int32_t>(total);
}

void roll_side_text(Str& out, int32_t b, int32_t n, int32_t flags)
{
    if (!(flags & 0x100) && n == 20)
        out += u"<c=o b>20</c>";
    else if (!(flags & 0x100) && n == 1)
        out += u"<c=r b>1</c>";
    else
        out += str_fmt(u"<c=u>%d</c>", n);
    // The sign is printed separately, so the bonus is widened before abs; the absolute value of
    // INT32_MIN does not fit in int32.
    out += str_fmt(u" %c %I64d", b < 0 ? u'-' : u'+', std::abs(int64_t{b}));
}

Str roll_text(int32_t b, int32_t v, int32_t n, int32_t flags)
{
    Str out;
    roll_side_text(out, b, n, flags);
    out += u" vs ";
    out += str_fmt(u"%d", v);
    return out;
}

// Here v is the second side's bonus and m its roll, not a fixed value to reach.
Str opposed_text(int32_t b, int32_t v, int32_t n, int32_t m, int32_t flags)
{
    Str out;
    roll_side_text(out, b, n, flags);
    out += u" vs ";
    roll_side_text(out, v, m, flags);
    return out;
}

void roll_paren_text(Str& out, int32_t n, int32_t b, int32_t v, int32_t flags)
{
    out += str_fmt(u" (%s)", roll_text(b, v, n, flags));
}

// 0x40 is tested before 0x200 and wins if both are set. Other bits are ignored, so callers can
// pass their roll flags straight through.
Str roll_word(bool success, int32_t flags)
{
    const btl_roll::words_t& w = btl_roll::words();
    if (flags & 0x40)
        return success ? w.ok : w.fail;
    if (flags & 0x200)
        return success ? w.crit : w.fail;
    return success ? w.hit : w.miss;
}

void chk_label_log(const Str& name)
{
    log_buf() += str_fmt(u"%s%s%s", name, pm_wsp, get_text(u"chk").n);
    log_buf() += u": ";
}

void roll_label_log(const Str& name, bool lead)
{
    log_buf() += str_fmt(u"%s%s%s%s", lead ? pm_wsp : Str(), name, pm_wsp, get_text(u"roll").n);
    log_buf() += pm_col;
}

void save_label_log(int32_t d)
{
    log_buf() += str_fmt(get_text(u"s_save_throw_f").n.buf, def_kind_rec(d).n);
}

Str atk_vs_text(int32_t k, int32_t d)
{
    Str out = atk_kind_info(k).n;
    out += u" ";
    if (d == 0) {
        out += str_fmt(u"(%s)", get_text(u"true_hit").n);
        return out;
    }
    out += u"<c=taw>vs</c> ";
    if (d >= 1 && d <= 9)
        out += def_kind_rec(d).n;
    else
        out += str_fmt(u"%s%I64d", get_text(u"s_dc_a").n, -int64_t{d});
    // Outside 1 to 9 the difficulty is stored negated: d -15 is shown as 15.
    return out;
}

void act_atk_line(Str& out, int32_t k, int32_t d) { out += atk_vs_text(k, d); }

// On false, out is left untouched. The bonus has two sources: a touch check (pre_vs 8) builds it
// afresh from the actor, while other kinds take the record's finished attack value.
bool pre_roll(pre_roll_t& out, const act_t& act, const atk_info_t& rec, const unit_t& actor, const unit_t& tgt)
{
    if (act.pre_vs == 0)
        return false;
    if (act.pre_vs == 8) {
        // The attack kind follows the action's range: 3 for range 1, 4 for anything longer, 0
        // otherwise.
        const int32_t kind = act.rng == 1 ? 3 : act.rng > 1 ? 4 : 0;
        // The record carries the sum of its situational modifiers.
        int64_t b = int64_t{actor.atk_val(kind, nullptr)} + rec.mod_sum;
        // A spell's touch attack adds the caster's general attack modifier.
        if (act.atk == atk_kind::spell)
            b += actor.drv[drv_atk_mod];
        out.bns = static_cast<int32_t>(std::clamp<int64_t>(b, INT32_MIN, INT32_MAX));
        out.name = atk_kind_info(kind).n;
    } else {
        out.bns = rec.atk;
        out.name = def_kind_rec(act.pre_vs).n;
    }
    // The dexterity part is taken off below only when positive; subtracting a negative one would
    // raise the value and make the target harder to touch.
    out.val = tgt.def(act.pre_vs);
    // Power 1211 ignores the target's dexterity part of its touch defence.
    if (act.pre_vs == 8 && rec.stagger_blow != 0 && tgt.drv[drv_ac_dex] > 0)
        out.val -= tgt.drv[drv_ac_dex];
    out.kind = act.pre_vs;
    return true;
}

bool roll_pct(int32_t chance, const Str& label, const Str& within, const Str& beyond)
{
    if (chance < 1)
        return false;
    // Gives 1 to 100, so a chance of 30 covers 1 to 30 and a chance of 100 always succeeds.
    const int32_t r = rnd() % 100 + 1;
    const bool in = r <= chance;
    // " <label> roll: "; an unlabelled roll (no caller of the rules has one) writes no label part.
    if (!label.empty())
        roll_label_log(label, true);
    log_buf() += str_fmt(u"%s (<c=u>%d</c> vs %d)", in ? within : beyond, r, chance);
    log_buf() += pm_dot;
    return in;
}

bool roll_vs_pct(int32_t chance, const Str& ok_txt, const Str& fail_txt)
{
    if (chance <= 0)
        return false;
    const int32_t r = rnd() % 100 + 1;
    const int32_t need = 100 - chance;
    const bool ok = r >= need;
    log_buf() += str_fmt(u"%s (<c=u>%d</c> vs %d)", ok ? ok_txt : fail_txt, r, need);
    log_buf() += pm_dot;
    return ok;
}

// The sentinels are tested here as well as in roll_d20_save, because that one returns silently and
// the label would already stand in the log without a result.
bool save_roll_kind(int32_t def_kind, int32_t value, int32_t dc, const Str& label)
{
    // No save possible: nothing rolled, nothing written.
    if (dc == roll_none || value == roll_auto)
        return false;
    btl_roll::log_label(label);
    save_label_log(def_kind);
    log_buf() += pm_col;
    return roll_d20_save(value, dc);
}

// The roll must only append to the log: everything past the length noted beforehand is moved out,
// and earlier pending text stays. A roll that writes nothing adds nothing to out.
bool roll_into_text(Str& out, const std::function<bool()>& roll)
{
    Str& pending = log_buf();
    const int32_t at = pending.len();
    const bool ok = roll();
    Str text = pending.mid(at, pending.len() - at);
    pending.drop_back(pending.len() - at);
    text.trim();
    out += text;
    return ok;
}

bool atk_roll_text(int32_t b, int32_t v, Str& out)
{
    return roll_into_text(out, [b, v] {
        roll_res_t r;
        // Without rf_crit_ok the critical bonus 0 and threat range 20 have no effect, so no
        // confirmation text can slip into out.
        atk_roll(r, b, 0, v, 0, 20, 0);
        return (r.flags & rr_hit) != 0;
    });
}

bool save_roll_text(int32_t b, int32_t v, Str& out)
{
    return roll_into_text(out, [b, v] { return roll_d20_save(b, v); });
}

bool u_save_throw(const unit_t& u, int32_t def_kind, int32_t dc, const Str& label)
{
    return save_roll_kind(def_kind, u.def(def_kind), dc, label);
}
