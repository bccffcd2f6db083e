// Business events, the rule: the roll, the start, the resolution, the gold, the records and their
// ageing. The boxes that show an event and ask for a choice are in bus_evt_dlg.cpp.
#include "business/bus_evt.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "app/ani.h"
#include "app/mk_fmt.h"
#include "app/sound.h"
#include "base/dice.h"
#include "base/rnd.h"
#include "base/snippet.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "base/txt.h"
#include "battle/resolve/btl_roll.h"
#include "battle_ui/btl_runner.h"
#include "business/bus.h"
#include "business/bus_evt_dlg.h"
#include "business/bus_opts.h"
#include "business/bus_settlement.h"
#include "gui/box.h"
#include "rules/enc.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "rules/rconst.h"
#include "rules/skl.h"
#include "units/make/u_names.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_rolls.h"
#include "units/party/u_pty.h"
#include "units/progress/u_skls.h"
#include "units/record/u_unit.h"
#include "units/save/u_game_vars.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wsite.h"

namespace bus_evt_cpp {

// Battle source of a business event's fight.
constexpr int32_t btl_src_bus = 11;
// Options of bus_cfg: the notice box of every new event, of every continued one, the floating
// notice and log line of every event.
constexpr int32_t cfg_new_bit = 8;
constexpr int32_t cfg_cont_bit = 9;
constexpr int32_t cfg_float = 1 << 14;
// The skill named in a raid, the skill whose use costs gold.
constexpr int32_t skl_raid = fid::skl_skl_traps;
constexpr int32_t skl_cost = fid::skl_skl_bribe;
// Appended to an event text while it is under way, taken off for the choice box.
constexpr const char16_t* hr_tail = u"\n\n<hr2>";
// Work of a dice increment rolled once per elapsed month: beyond this many dice the remaining
// months add the dice's average, so a save with an absurd month count cannot stall the game.
constexpr int64_t inc_dice_max = 100000;

const Str& tx(const char16_t* key) { return get_text(key).n; }

// A line of an event text: a line break, the text and ". ".
void add_line(Str& text, const Str& line)
{
    text += u"\n";
    text += line;
    text += u". ";
}

// The event gold percentages of the paying choices.
int32_t act_pct(int32_t code)
{
    return code == bus_act_pay_pr ? 10 : (code >= bus_act_invs && code <= bus_act_hire) ? 30 : 0;
}

// A dice code rolled times times and summed, saturated.
int64_t roll_code_times(int32_t code, int64_t times)
{
    if (code == 0 || times <= 0)
        return 0;
    const int64_t mag = code < 0 ? -int64_t{code} : code;
    const int64_t count = mag / 100, sides = mag % 100;
    if (mag <= 100 || sides == 0 || sides == 1) {
        const int64_t one = mag <= 100 || sides == 0 ? mag : count;
        const int64_t sum = std::clamp<int64_t>(one * std::min<int64_t>(times, INT32_MAX), 0, INT64_MAX / 2);
        return code < 0 ? -sum : sum;
    }
    int64_t sum = 0, i = 0;
    const int64_t rolled = std::min<int64_t>(times, std::max<int64_t>(inc_dice_max / count, 1));
    for (; i < rolled; ++i)
        sum += roll_dice(static_cast<int32_t>(count), static_cast<int32_t>(sides));
    sum += (times - rolled) * (count * (sides + 1) / 2);
    return code < 0 ? -sum : sum;
}

// One option of an event's choice box.
struct opt_t {
    int32_t code = 0;
    Str text;
    int32_t cost = 0;       // event gold the choice takes
    int32_t v = 0;          // skill: the candidate's total with the bonus
    int32_t dc = 0;         // skill: the difficulty
};

// The best candidate in a skill among the living party members and the manager; its total.
const unit_t* best_candidate(const unit_t* mgr, int32_t skl, int32_t& total)
{
    const unit_t* best = nullptr;
    total = 0;
    auto consider = [&](const unit_t* u) {
        if (!u || u->hp <= 0)
            return;
        const int32_t t = u_skl_total(*u, skl);
        if (!best || t > total) {
            best = u;
            total = t;
        }
    };
    for (const unit_t* u : plyr_pty().members)
        consider(u);
    consider(mgr);
    return best;
}

// The options of the event's acts.
std::vector<opt_t> build_opts(const bus_t& b, const bus_evt_t& e, const unit_t* mgr, int32_t bonus)
{
    std::vector<opt_t> opts;
    for (int32_t code : e.acts) {
        opt_t o;
        o.code = code;
        if (code >= 0) {
            int32_t total = 0;
            const unit_t* u = best_candidate(mgr, code, total);
            o.v = bus_sat32(int64_t{total} + bonus);
            const int64_t L = plyr_pty().lv();
            // A negative spread from the data would leave no value to draw: its size counts.
            const int64_t amp = std::llabs(int64_t{rc::dc_amp});
            const int64_t r = crt_rand() % (2 * amp + 1) - amp;
            o.dc = bus_sat32(L / 5 + L + 9 + r);
            const int32_t ch = chk_pct(o.v, o.dc);
            o.text = str_fmt(u"%s %s %s %s: %s", u ? mk_u_face(*u, 24, 0) : Str(), mk_skl_ico(code, 24),
                             mk_c(pct_colour(ch), str_fmt(u"%d%%", ch)), tx(u"s_use_skl"), mk_skl_link(code, 0, 16));
            if (code == skl_cost)
                o.cost = bus_evt_gold(b, 10);
        } else {
            const char16_t* label = u"s_no_do";
            const char16_t* icon = u"no_do";
            switch (code) {
            case bus_act_rfs: label = u"s_rfs", icon = u"rfs"; break;
            case bus_act_atk: label = u"s_atks", icon = u"atk"; break;
            case bus_act_hire: label = u"s_hire_do", icon = u"aid"; break;
            case bus_act_pay: label = u"s_pay_do", icon = u"shop_sell"; break;
            case bus_act_invs: label = u"s_invs", icon = u"shop_sell"; break;
            case bus_act_pay_pr: label = u"s_pay_pr", icon = u"shop_sell"; break;
            case bus_act_pay_inc: label = u"s_pay_inc", icon = u"shop_sell"; break;
            default: break;
            }
            o.text = str_fmt(u"%s %s", mk_ico24(icon), tx(label));
            if (code == bus_act_rfs && (e.flags & bus_evt_f_rfs_rep))
                o.text += str_fmt(u" %s", mk_ico_delta(-1, u"rep"));
            if (code == bus_act_pay_inc)
                o.text += str_fmt(u" (%+d%%)", 10);
            if (const int32_t p = act_pct(code))
                o.cost = bus_evt_gold(b, p);
        }
        if (o.cost != 0)
            o.text += str_fmt(u" (%s)", gold_sign_text(-int64_t{o.cost}));
        opts.push_back(std::move(o));
    }
    return opts;
}

// A cost taken without a check; the business's net result carries it.
void take_cost(bus_t& b, int32_t cost, Str& out)
{
    pty_gold_add(-static_cast<double>(cost));
    bus_add_sat(b.get_g, -int64_t{cost});
    out = gold_sign_text(-int64_t{cost});
}

// The event's gold effects at its start (result 0) and its extra and neutral marks.
void gold_effects(bus_t& b, const bus_evt_t& e, Str& out, Str& text)
{
    int64_t net = 0;
    if (e.ex_g != 0) {
        const int32_t g = bus_evt_gold(b, e.ex_g);
        pty_gold_add(g);
        net += g;
        add_line(text, str_fmt(tx(u"s_get_ex_g").c_str(), gold_sign_text(g)));
    }
    if (e.rpr != 0) {
        const int32_t g = bus_evt_gold(b, e.rpr);
        pty_gold_add(-static_cast<double>(g));
        net -= g;
        add_line(text, str_fmt(tx(u"s_pay_rpr").c_str(), gold_c_text(g, bus_col_red)));
    }
    if (e.loss != 0) {
        const int32_t g = bus_evt_gold(b, e.loss);
        pty_gold_add(-static_cast<double>(g));
        net -= g;
        add_line(text, str_fmt(tx(u"s_lost_g_ppt").c_str(), gold_c_text(g, bus_col_red)));
    }
    if (net != 0)
        out = gold_sign_text(net);
    if (e.flags & bus_evt_f_ext) {
        // An empty list has nothing to draw from: no extra event.
        const std::vector<int32_t>& ext = bus_db().pr_ext_evts;
        if (!ext.empty()) {
            bus_ext_evts().push_back(ext[static_cast<size_t>(crt_rand()) % ext.size()]);
            out = tx(u"s_ext_bad");
        }
    }
    if (e.flags & bus_evt_f_neutral) {
        out = tx(u"s_no_eff");
        add_line(text, out);
    }
}

// The effect lines of a record: how long it lasts, its profit modifier, its good months.
void effect_lines(const bus_evt_rec_t& rec, const bus_evt_t& e, Str& out, Str& text)
{
    const bool pmt = rec.pmt != 0;
    if (!pmt) {
        if (rec.dur >= 2)
            add_line(text, str_fmt(tx(u"s_eff_mons").c_str(), bus_sat32(int64_t{rec.months} + 1), rec.dur));
        else if (rec.dur == 1)
            add_line(text, tx(u"s_eff_1_mon"));
        else if (rec.dur < 0 && rec.months > 0)
            add_line(text, str_fmt(tx(u"s_last_mons").c_str(), bus_sat32(int64_t{rec.months} + 1)));
    }
    if (const int32_t c = rec.contrib()) {
        out = mk_ico_delta(c, u"bus_prf_bns", u"bus_prf_pnt");
        add_line(text, str_fmt(tx(rec.dur == -1 ? u"s_pmt_prf_mod" : u"s_mon_prf_mod").c_str(), out));
    }
    if (!pmt && (e.flags & bus_evt_f_prf3))
        add_line(text, str_fmt(tx(u"s_prf_3").c_str(), str_fmt(u"%d/%d", rec.good, 3)));
}

// The notice of an event: the box when it asks for a choice or the options ask for it, then the
// floating line and the log line when the options ask for them.
void notice(const bus_t& b, int32_t id, const bus_evt_t& e, const Str& text, const Str& out, int32_t bit, bool is_new)
{
    const Str picture = str_fmt(u"misc/bus_evt_%d", id);
    const bool box = (!e.acts.empty() && (is_new || !(e.flags & bus_evt_f_passive))) || (bus_cfg & (1 << bit));
    if (box) {
        bus_evt_notice(bus_label(b, 24), text, picture);
    }
    if (bus_cfg & cfg_float) {
        Str t = text;
        t.replace(hr_tail, u"", 1);
        t.replace(u"\n", u"\n\t", INT32_MAX);
        const Str head = str_fmt(u"%s: %s: ", bus_label(b, 16), mk_c(bus_evt_colour(e), e.n));
        ui_notify(str_fmt(u"%s%s", head, out), bus_col_normal, bus_notice_font, 1);
        ui_notify(str_fmt(u"%s%s", head, t), bus_col_normal, bus_notice_font, 2);
    }
}

// The text without its trailing rule, for the choice box.
Str without_tail(const Str& text)
{
    const std::u16string_view v = text.view();
    const std::u16string_view tail = hr_tail;
    if (v.size() >= tail.size() && v.substr(v.size() - tail.size()) == tail)
        return Str(v.substr(0, v.size() - tail.size()));
    return text;
}

int32_t choose(const Str& title, const Str& text, const std::vector<opt_t>& opts, const Str& picture)
{
    std::vector<Str> texts;
    for (const opt_t& o : opts)
        texts.push_back(o.text);
    return bus_evt_choose(title, text, texts, picture);
}

// The battle of choice -3; 2 for a victory.
int32_t fight(const bus_evt_t& e)
{
    enc_spec_t spec;
    enc_from_grps(spec, e.mons, plyr_pty().avg_ecl(), static_cast<int32_t>(plyr_pty().members.size()),
                  enc_lv_at_most_normal, 0, 0);
    // Fallen members come back after this battle; the setting is put back afterwards.
    const int32_t keep = game_vars().auto_life;
    game_vars().auto_life = 1;
    const int32_t d = bus_evt_battle(spec);
    game_vars().auto_life = keep;
    return d;
}

}  // namespace bus_evt_cpp

bus_evt_hooks_t& bus_evt_hooks()
{
    static bus_evt_hooks_t h;
    return h;
}

int32_t bus_evt_choose(const Str& title, const Str& text, const std::vector<Str>& opts, const Str& picture)
{
    const auto& f = bus_evt_hooks().choose;
    return f ? f(title, text, opts, picture) : bus_evt_choice_box(title, text, opts, picture);
}

void bus_evt_notice(const Str& title, const Str& text, const Str& picture)
{
    if (const auto& f = bus_evt_hooks().notice)
        f(title, text, picture);
    else
        bus_evt_notice_box(title, text, picture);
}

int32_t bus_evt_battle(const enc_spec_t& spec)
{
    const auto& f = bus_evt_hooks().battle;
    return f ? f(spec) : btl_run(spec, btl_map_arg_t(0), bus_evt_cpp::btl_src_bus, 0);
}

std::vector<int32_t>& bus_ext_evts()
{
    static std::vector<int32_t> v;
    return v;
}

int32_t bus_evt_gold(const bus_t& b, int32_t pct)
{
    const bus_tp_t& tp = bus_type(b);
    int64_t f = int64_t{bus_skl_value(b)} + b.ups;
    if (f < 6)
        f = 5;
    const int64_t base = int64_t{bus_prf_mult(bus_size(b), tp.cap, tp.rsk)} * f;
    const int64_t p = int64_t{pct} + crt_rand() % 5 - 2;
    if (p == 100)
        return bus_sat32(base);
    if (p == 0)
        return 0;
    return bus_sat32(bus_pct(base, p));
}

void bus_evt_rec_roll(bus_evt_rec_t& rec)
{
    using namespace bus_evt_cpp;
    // Seeded with the game's raw generator, so a seed of 0 stays 0 and never means "the clock".
    const int kept = crt_rand();
    crt_srand(static_cast<uint32_t>(rec.seed));
    crt_rand();
    const bus_evt_t& e = bus_evt_by_id(rec.id);
    rec.text = str_expand_alts(e.d.c_str());
    const bool p2 = (rec.phase & 1) != 0;
    const int32_t dur_code = p2 && e.p2_dur != 0 ? e.p2_dur : e.dur;
    const int32_t mod_code = p2 && e.p2_prf != 0 ? e.p2_prf : e.prf;
    rec.dur = roll_value_code(dur_code);
    int64_t mod = roll_value_code(mod_code);
    if (mod != 0) {
        const int32_t inc = p2 ? e.p2_inc : e.inc;
        mod += roll_code_times(inc, rec.months);
    }
    rec.mod = bus_sat32(mod);
    crt_srand(static_cast<uint32_t>(kept));
}

int32_t bus_evt_resolve(bus_t& b, int32_t id, const bus_evt_t& e, Str& out, Str& text)
{
    using namespace bus_evt_cpp;
    unit_t* mgr = bus_manager(b);
    if (!mgr)
        return bus_evt_r_eff;
    const int32_t bonus = mgr->pwrs.has(fid::pwr_bus_survey) ? pwr_by_id(fid::pwr_bus_survey).v0 : 0;
    int32_t res = bus_evt_r_eff;
    if (e.atk != 0) {
        const int32_t D = bus_sat32(int64_t{bus_skl_value(b)} + bonus);
        const int32_t A = bus_sat32(int64_t{D} + crt_rand() % 11);
        const int32_t na = roll_d20();
        const int32_t nd = roll_d20();
        const bool failed = int64_t{A} + na < int64_t{D} + nd;
        text += str_fmt(u"\n%s vs %s: %s. %s. ", skl_get(skl_raid).n, tx(u"s_skl_1"), opposed_text(A, D, na, nd, 0),
                        tx(failed ? u"failed" : u"succeeded"));
        if (failed) {
            out += tx(u"failed");
            out += u". ";
        }
        ui_play_snd("dice", 0);
        res = failed ? bus_evt_r_avert : bus_evt_r_eff;
    } else if (!e.acts.empty()) {
        const std::vector<opt_t> opts = build_opts(b, e, mgr, bonus);
        const int32_t pick = choose(bus_label(b, 24), without_tail(text), opts, str_fmt(u"misc/bus_evt_%d", id));
        const opt_t none{bus_act_none, Str(), 0, 0, 0};
        const opt_t& o = pick >= 0 && static_cast<size_t>(pick) < opts.size() ? opts[static_cast<size_t>(pick)] : none;
        switch (o.code) {
        case bus_act_none: res = bus_evt_r_eff; break;
        case bus_act_rfs:
            if (e.flags & bus_evt_f_rfs_rep) {
                pty_add_reputation(-1);
                out = mk_ico_delta(-1, u"rep");
            } else {
                out = tx(u"s_rfs");
            }
            add_line(text, out);
            res = bus_evt_r_third;
            break;
        case bus_act_atk: {
            const bool won = fight(e) == 2;
            if (won) {
                out += tx(u"s_btl_win");
                out += u"! ";
            }
            text += str_fmt(u"\n%s! ", tx(won ? u"s_btl_win" : u"s_btl_lost"));
            res = won ? bus_evt_r_avert : bus_evt_r_eff;
            break;
        }
        case bus_act_hire:
        case bus_act_pay:
            take_cost(b, o.cost, out);
            res = bus_evt_r_avert;
            break;
        case bus_act_invs:
            take_cost(b, o.cost, out);
            res = bus_evt_r_eff;
            break;
        case bus_act_pay_pr:
            take_cost(b, o.cost, out);
            res = bus_evt_r_third;
            break;
        case bus_act_pay_inc:
            bus_add_sat(b.ras, 10);
            out = tx(u"s_pay_inc");
            res = bus_evt_r_avert;
            break;
        default:
            if (o.code >= 0) {
                const bool ok = chk_text_rnd(skl_get(o.code).n, o.v, o.dc, text);
                if (ok) {
                    out += tx(u"succeeded");
                    out += u"! ";
                }
                res = ok ? bus_evt_r_avert : bus_evt_r_eff;
                if (o.code == skl_cost) {
                    Str paid;
                    take_cost(b, o.cost, paid);
                }
                ui_play_snd("dice", 0);
            }
            break;
        }
    }
    const Str& outcome = res == bus_evt_r_eff ? e.d0 : res == bus_evt_r_avert ? e.d1 : e.d2;
    if (!outcome.empty()) {
        text += u"\n";
        text += outcome;
    }
    return res;
}

void bus_evt_start(bus_t& b, int32_t id)
{
    using namespace bus_evt_cpp;
    const bus_evt_t& e = bus_evt_by_id(id);
    if (e.flags & bus_evt_f_never)
        return;
    if ((e.flags & bus_evt_f_once) &&
        std::any_of(b.evts.begin(), b.evts.end(), [id](const bus_evt_rec_t& r) { return r.id == id; }))
        return;
    if (!e.acts.empty() ? !hr_bus_evts_intr : !hr_bus_evts_auto)
        return;
    bus_evt_rec_t rec;
    rec.id = id;
    rec.seed = crt_rand();
    bus_evt_rec_roll(rec);
    Str text = str_fmt(u"%s%s", rec.text, hr_tail);
    Str out;
    const int32_t res = bus_evt_resolve(b, id, e, out, text);
    if (res == bus_evt_r_eff) {
        gold_effects(b, e, out, text);
        effect_lines(rec, e, out, text);
    }
    notice(b, id, e, text, out, cfg_new_bit, true);
    if (res != bus_evt_r_avert && rec.dur != 0)
        b.evts.push_back(std::move(rec));
}

bool bus_evt_continue(bus_t& b, bus_evt_rec_t& rec)
{
    using namespace bus_evt_cpp;
    const bus_evt_t& e = bus_evt_by_id(rec.id);
    Str text = str_fmt(u"%s%s", rec.text, hr_tail);
    Str out;
    int32_t res = bus_evt_r_eff;
    if (e.flags & bus_evt_f_passive) {
        effect_lines(rec, e, out, text);
    } else {
        res = bus_evt_resolve(b, rec.id, e, out, text);
        if (res == bus_evt_r_eff)
            effect_lines(rec, e, out, text);
    }
    notice(b, rec.id, e, text, out, cfg_cont_bit, false);
    return res != bus_evt_r_avert;
}

void bus_evt_roll(bus_t& b, bool cont)
{
    if (!bus_operates(b))
        return;
    bus_ext_evts().clear();
    if (cont) {
        std::vector<bus_evt_rec_t> cur = std::move(b.evts);
        b.evts.clear();
        for (bus_evt_rec_t& rec : cur)
            if (bus_evt_continue(b, rec))
                b.evts.push_back(std::move(rec));
    }
    int64_t c = 0;
    if (b.loc == 0) {
        c = -2;
    } else {
        const wsite_t* s = site_exact(b.loc);
        c = town_sz_by_id(s ? s->town_size : 0).bus_evt;
    }
    if (b.ups < 5 && bus_size(b) < 3)
        c -= 2;
    else if (b.ups > 20)
        c += 2;
    if (b.pfs < 3) {
        if (b.pss > 2)
            c += 1;
    } else {
        c -= 1;
    }
    const int64_t r = roll_d20() + c;
    // Without events there is no id to start.
    const int32_t top = bus_evt_max_id();
    if (top >= 1)
        bus_evt_start(b, static_cast<int32_t>(std::clamp<int64_t>(r, 1, top)));
    const std::vector<int32_t> extra = bus_ext_evts();
    for (int32_t id : extra)
        bus_evt_start(b, id);
}

void bus_evts_monthly(bus_t& b)
{
    if (!bus_operates(b))
        return;
    std::vector<bus_evt_rec_t> keep;
    for (bus_evt_rec_t& rec : b.evts) {
        if (rec.pmt != 0) {
            keep.push_back(std::move(rec));
            continue;
        }
        const bus_evt_t& e = bus_evt_by_id(rec.id);
        bus_add_sat(rec.months, 1);
        if (rec.dur > 0 && rec.months >= rec.dur) {
            // A record whose second phase has run its course ends too; only the first phase has a
            // phase to follow it.
            if ((e.p2_prf == 0 && e.p2_inc == 0 && e.p2_dur == 0) || (rec.phase & 1))
                continue;
            rec.phase |= 1;
            rec.months = 0;
            bus_evt_rec_roll(rec);
        }
        if ((e.flags & bus_evt_f_prf3) && b.pss > 0) {
            bus_add_sat(rec.good, 1);
            if (rec.good >= 3)
                continue;
        }
        if (rec.dur != -1) {
            keep.push_back(std::move(rec));
            continue;
        }
        auto same = std::find_if(keep.begin(), keep.end(),
                                 [&](const bus_evt_rec_t& k) { return k.pmt != 0 && k.id == rec.id; });
        if (same != keep.end()) {
            bus_add_sat(same->pmt, rec.mod);
            continue;
        }
        rec.pmt = rec.mod;
        keep.push_back(std::move(rec));
    }
    b.evts = std::move(keep);
}

uint32_t bus_evt_colour(const bus_evt_t& e)
{
    return (e.flags & bus_evt_f_good) ? bus_col_green : (e.flags & bus_evt_f_neutral) ? bus_col_normal : bus_col_red;
}
