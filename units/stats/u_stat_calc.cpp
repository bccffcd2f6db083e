// The calculator frame: recalculation, the explanation lines and labels, the phase order, and
// the first phases (item bonuses, work values, size, abilities and their modifiers).
#include "units/stats/u_stat_calc.h"

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <map>
#include <unordered_map>
#include <utility>

#include "base/int_arr.h"
#include "base/lua_sc.h"
#include "base/text_rec.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/lv_tier.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/vocab.h"
#include "units/progress/u_cls.h"
#include "units/progress/u_lv_dev.h"
#include "units/powers/u_pwr_q.h"
#include "units/record/u_unit.h"
#include "units/stats/u_itm_eff.h"
#include "units/stats/u_stat_q.h"
#include "units/ui/u_itm_line.h"
#include "units/u_hooks.h"

namespace u_stat_calc {

// Kept labels by key; nothing is kept before the scripts ran.
std::unordered_map<std::u16string, Str>& lbls()
{
    // The map is node based, so a kept label stays at its address while others are added. calc_lbl
    // hands out references to these labels, which hold until the map is cleared.
    static std::unordered_map<std::u16string, Str> m;
    return m;
}
// Kept labels by the address of their key: the key text and the kept label.
std::unordered_map<const char16_t*, std::pair<std::u16string_view, const Str*>>& lbl_ptrs()
{
    // Each entry points into lbls(), at both its key text and its label. The two maps therefore
    // have to be emptied together, or a lookup here would read freed strings.
    static std::unordered_map<const char16_t*, std::pair<std::u16string_view, const Str*>> m;
    return m;
}
// Kept power values by id.
std::unordered_map<int32_t, calc_pv_t>& pvs()
{
    static std::unordered_map<int32_t, calc_pv_t> m;
    return m;
}
// Kept ability modifier labels ("<ability> <mod>").
std::array<Str, 6>& abi_mod_lbls()
{
    static std::array<Str, 6> a;
    return a;
}
bool abi_mod_lbls_set = false;  // the ability modifier labels are built
uint32_t lbls_gen = 0;          // the script state the kept labels were read from

// Labels read from a script state that has since been replaced are read again.
void lbls_sync()
{
    // Compares the state number on each label request, so the cost is one test while the scripts
    // stay the same. The kept power values are untouched here; u_calc_cache_reset drops them.
    if (lbls_gen == script_state_gen) return;
    lbl_ptrs().clear();
    lbls().clear();
    abi_mod_lbls_set = false;
    lbls_gen = script_state_gen;
}

// Removes repeated values of a list, keeping the first of each in order.
void dedup_keep_first(std::vector<int32_t>& v)
{
    // Searches the output built so far for each value: 5, 3, 5, 2 becomes 5, 3, 2. The cost grows
    // with the square of the length, so this suits short lists.
    std::vector<int32_t> out;
    out.reserve(v.size());
    for (int32_t x : v)
        if (std::find(out.begin(), out.end(), x) == out.end())
            out.push_back(x);
    v.swap(out);
}

// Most recalculations a unit runs for one request (the nested requests that strength damage may
// cause end after one more pass; the bound only guards against a loop).
constexpr int32_t max_passes = 4;

}  // namespace u_stat_calc

// ---- Lines and labels ----

void drv_line(Str& t, int32_t amount, const Str& name)
{
    // The line ends in a line break, as those of the other line helpers do. unit_t::recalc relies
    // on that when it cuts one character off the end of each finished text.
    t.append_fmt(u"<c=#%08x>%+d</c>\t%s\n", calc_sign_col(amount), amount, name);
}

void drv_base_line(Str& t, int32_t v)
{
    t.append_fmt(u"%d\t%s", v, calc_lbl(u"base_v"));
    t.push_back(u'\n');
}

void drv_none_line(Str& t) { t.append_fmt(u"-\t%s\n", calc_lbl(u"s_none")); }

void drv_val_line(Str& t, uint32_t colour, int32_t v, const Str& name)
{
    t.append_fmt(u"<c=#%08x>%d</c>\t%s\n", colour, v, name);
}

const Str& calc_lbl(const char16_t* key)
{
    namespace c = u_stat_calc;
    // Has to come before either lookup, since both maps may still hold labels from a replaced
    // script state.
    c::lbls_sync();
    std::u16string_view k(key ? key : u"");
    // Fast path by the key's address (callers pass literals); the key text is compared too, so a
    // reused buffer never answers for another key.
    auto& by_ptr = c::lbl_ptrs();
    if (auto it = by_ptr.find(key); it != by_ptr.end() && it->second.first == k)
        return *it->second.second;
    auto& m = c::lbls();
    auto it = m.find(std::u16string(k));
    if (it == m.end()) {
        Str v = txt_by_key(std::u16string(k).c_str());
        // Without a script state the text is not kept, so a later call can still pick up the real
        // label. The returned reference is to one shared buffer, which the next such call
        // overwrites: use or copy it before asking for another label.
        if (script_context().L == nullptr) {
            static Str scratch;
            scratch = v;
            return scratch;
        }
        it = m.emplace(std::u16string(k), std::move(v)).first;
    }
    // Assigning, not inserting, matters when an address now holds another key: the old entry
    // failed the text comparison above and is replaced here.
    by_ptr[key] = {it->first, &it->second};
    return it->second;
}

const Str& calc_abi_mod_lbl(int32_t abi)
{
    namespace c = u_stat_calc;
    c::lbls_sync();
    if (abi < 0 || abi > 5)
        abi = 0;
    // All six labels are built at the first request and stay until the script state changes or the
    // cache is reset. An index outside 0..5 has already been turned into 0, so the array access
    // stays in range.
    if (!c::abi_mod_lbls_set) {
        for (int32_t i = 0; i < 6; ++i) {
            Str& s = c::abi_mod_lbls()[static_cast<size_t>(i)];
            s.assign(u"");
            s.append(abi_txt(i).n);
            s.push_back(u' ');
            s.append(calc_lbl(u"mod"));
        }
        c::abi_mod_lbls_set = true;
    }
    return c::abi_mod_lbls()[static_cast<size_t>(abi)];
}

const Str& calc_cond_name(int32_t id) { return cond_by_id(id).n; }

const Str& calc_pwr_name(int32_t id) { return pwr_by_id(id).n; }

Str calc_itm_name(const itm2_t* item)
{
    // A bonus without a source item gets an empty name, so callers can pass an isrc entry without
    // testing it.
    if (item == nullptr)
        return Str();
    if (const auto& seam = u_calc_hooks().itm_disp_name)
        return seam(*item);
    return item->disp_name();
}

const calc_pv_t& calc_pv(int32_t id)
{
    // Copies just the fields the calculator uses and keeps them per id. A change to the power's
    // record after the first request shows up only once u_calc_cache_reset has run.
    auto& m = u_stat_calc::pvs();
    if (auto it = m.find(id); it != m.end())
        return it->second;
    const Pwr& p = pwr_by_id(id);
    calc_pv_t v;
    v.v = p.v;
    v.v_max = p.v_max;
    v.v0 = p.v0;
    v.v1 = p.v1;
    v.v2 = p.v2;
    v.func = p.func;
    v.flags = p.flags;
    return m.emplace(id, v).first->second;
}

void u_calc_cache_reset()
{
    u_stat_calc::lbl_ptrs().clear();
    u_stat_calc::lbls().clear();
    u_stat_calc::pvs().clear();
    u_stat_calc::abi_mod_lbls_set = false;
}

u_calc_hooks_t& u_calc_hooks()
{
    static u_calc_hooks_t h;
    return h;
}

void calc_item_bonuses(u_stat_calc_t& c, itm_bns_txts_t& txts)
{
    // A hook takes over the whole summing of worn items and does not receive txts. Otherwise the
    // lines already in txts are grouped with the items' lines and appended to text 33.
    if (const auto& seam = u_calc_hooks().item_bonuses)
        seam(c);
    else
        u_item_bonuses(c.u, c.ibns, c.isrc, txts, &c.t(33));
}

void u_calc_hooks_reset() { u_calc_hooks() = u_calc_hooks_t{}; }

int32_t calc_sz_mod(int32_t sz)
{
    // Indexed by size: 1 gives -8, medium 5 gives 0 and 9 gives 8. Entry 0 is neutral, and the
    // clamp keeps sizes outside 0..9 inside the table.
    static constexpr std::array<int32_t, 10> tbl{0, -8, -4, -2, -1, 0, 1, 2, 4, 8};
    return tbl[static_cast<size_t>(std::clamp(sz, 0, 9))];
}

// ---- Recalculation ----

bool u_recalc_stand_in(unit_t& u)
{
    const auto& stand_in = unit_hooks().recalc_stand_in;
    if (stand_in)
        stand_in(u);
    return static_cast<bool>(stand_in);
}

void u_recalc_seen(unit_t& u)
{
    if (const auto& fn = unit_hooks().recalc_seen)
        fn(u);
}

void unit_t::recalc()
{
    // A recalculation asked for while this unit is being recalculated (a condition added or
    // ended by the ability phase) runs once the current one is done, on a clean block.
    if (recalc_state != 0) {
        // The state is 0 when idle, 1 while a pass runs and 2 when a pass runs and another was
        // asked for. Several requests during one pass merge into a single repeat.
        recalc_state = 2;
        return;
    }
    if (u_recalc_stand_in(*this)) {
        u_recalc_seen(*this);
        return;
    }
    // Each pass sets the state back to 1, so a repeat needs a request made during that very pass.
    // A request made in the last permitted pass is dropped when the state returns to 0.
    for (int32_t pass = 0; pass < u_stat_calc::max_passes; ++pass) {
        recalc_state = 1;
        txt.bind();
        for (int32_t i = 0; i < u_stat_txt_t::n_txts; ++i)
            txt.at(i).assign(u"");
        { u_stat_calc_t calc(*this); }
        for (int32_t i = 0; i < u_stat_txt_t::n_txts; ++i) {
            Str& s = txt.at(i);
            if (!s.empty())
                s.drop_back(1);
        }
        if (recalc_state != 2)
            break;
    }
    recalc_state = 0;
    u_recalc_seen(*this);
}

// ---- The calculator ----

u_stat_calc_t::u_stat_calc_t(unit_t& unit) : u(unit), drv(unit.drv), txt(unit.txt), race(race_of(unit.race))
{
    // The constructor does the whole calculation. The object holds the working values of one pass,
    // while the results go to the unit through the references u, drv and txt.
    run();
}

Str& u_stat_calc_t::t(int32_t i) { return txt.at(i); }

void u_stat_calc_t::def_add(int32_t i, int32_t a, const Str& name)
{
    // Changes the value and its explanation together, so the lines shown add up to the number.
    drv[static_cast<size_t>(drv_def + i)] += a;
    drv_line(t(stxt_def + i), a, name);
}

void u_stat_calc_t::run()
{
    // 2: the shape the unit is in.
    u.form = u_form_mon(u);
    // 3, 4: item lists and bonuses.
    u.itm_vals.clear();
    // The summing of items appends to these lists or updates entries found in them, so they must
    // be empty first. Otherwise effects of items taken off would remain.
    u.itm_effs.clear();
    u.itm_ids.clear();
    u.itm_pairs.clear();
    ph_itm_bns();
    // 5, 6: the conditions' combined flags, then the work values.
    u.conds.upd_flags();
    // Must run before ph_abis, because abi_conds reads the stance, fury and song values worked out
    // here instead of testing for them again.
    ph_work_vals();
    // 7: level figures and the maximum hit points before this run.
    lv = u.lv;
    half_lv = lv / 2;
    // Has to be read before drv is zeroed below. In a repeated pass it is the figure the previous
    // pass left.
    old_max_hp = drv[drv_max_hp];
    // 8, 9: the derived values, immunities and traits start empty.
    drv.fill(0);
    u.imms.clear();
    u.traits.clear();
    // 10: senses.
    if (const auto& fn = u_calc_hooks().calc_senses)
        fn(u);
    ph_size();      // 11
    ph_abis();      // 12
    // The load is stored before the armour summary reads it, so a new load counts at once.
    u.eqpts.upd_load();  // 14
    ph_amr_sum();   // 13
    // Needs the finished scores, so it has to follow ph_abis. That phase can also add or end
    // conditions, and the modifiers depend on whether the unit is helpless.
    ph_abi_mods();  // 15
    ph_ac();        // 16
    ph_saves();     // 17
    ph_def_5_7();   // 18
    ph_pos_saves(); // 19
    ph_sr();        // 20
    ph_atk_dmg();   // 21
    ph_diff();      // 22
    ph_side();      // 23
    ph_fury();      // 24
    ph_init();      // 25
    ph_spd();       // 26
    ph_res_imm();   // 27
    if (const auto& fn = u_calc_hooks().upd_atk_left)
        fn(u);      // 28
    ph_hp();        // 29
    // 30: each immunity and trait once, the first kept.
    u_stat_calc::dedup_keep_first(u.imms);
    u_stat_calc::dedup_keep_first(u.traits);
    // Two worn items with the same effect each push it, so the ids can repeat. itm_vals and
    // itm_pairs need no such step, as their entries are set or raised by key.
    u_stat_calc::dedup_keep_first(u.itm_effs);
    u_stat_calc::dedup_keep_first(u.itm_ids);
}

Str u_stat_calc_t::itm_bns_entry(int32_t b, const char16_t* key)
{
    // Uses the same column mark as the item effects' own entries, so the lines align: a bonus of 5
    // gives "+5", the mark, then the label. The line break is left to whoever adds the entry.
    Str amt;
    amt.append_fmt(u"%+d", b);
    Str entry;
    entry.append_fmt(u"%s<x=48>%s", amt, calc_lbl(key));
    return entry;
}

void u_stat_calc_t::ph_itm_bns()
{
    // Starting from 0 means that a bonus of 0 or less cannot win a comparison. Its line is still
    // listed, but in grey and without a source.
    ibns.fill(0);
    isrc.fill(nullptr);
    // The armour's and the shield's lines join the worn items' lines of their groups; a stand-in
    // for the worn items gets them as plain entries.
    const bool stand_in = static_cast<bool>(u_calc_hooks().item_bonuses);
    itm_bns_txts_t txts;
    auto line = [&](int32_t grp, const itm2_t& item, const Str& entry, bool counted) {
        if (!stand_in) {
            itm_bns_line_add(txts, grp, entry, mk_itm_line(item, 0), counted);
            return;
        }
        Str& t33 = t(33);
        t33.append(entry);
        t33.push_back(u'\n');
    };
    const itm2_t& body = u.eqpts.itm_at(6);
    // Armour and shield go in before the worn items, whose effects of kinds 10 and 11 write to the
    // same text groups. If such an effect becomes the best, the armour's or shield's green line
    // turns grey.
    if (body.id != 0 && body.tmpl().t == 4) {
        const int32_t b = body.amr_info().ac;
        const bool counted = b > ibns[ibk_amr];
        if (counted) {
            ibns[ibk_amr] = b;
            isrc[ibk_amr] = &body;
        }
        line(10, body, itm_bns_entry(b, u"ac_amr"), counted);
    }
    const itm2_t& shd = u.eqpts.itm_at(1);
    if (shd.id != 0 && shd.tmpl().t == 2) {
        // Frenzy takes away the shield's bonus and its line, but not the penalty below, which
        // depends just on the shield's subtype.
        if (!u.conds.has(fid::pcond_tr_frenzy)) {
            int32_t b = shd.amr_info().ac;
            // The two powers do not stack, the stronger one being tested first: a shield of 2
            // counts 4 with it, even if the unit has both.
            if (u.pwrs.has(fid::pwr_shd_bns_2))
                b += 2;
            else if (u.pwrs.has(fid::pwr_shd_bns_1))
                b += 1;
            const bool counted = b > ibns[ibk_shd];
            if (counted) {
                ibns[ibk_shd] = b;
                isrc[ibk_shd] = &shd;
            }
            line(11, shd, itm_bns_entry(b, u"ac_shd"), counted);
        }
        if (shd.tmpl().sub == 3) {
            // Stored directly, not compared, because a negative value would lose against the
            // starting 0.
            ibns[ibk_tower_pnl] = -2;
            isrc[ibk_tower_pnl] = &shd;
        }
    }
    // Stays last in this phase: the grouped text is built from txts here, so a line added
    // afterwards would not be shown.
    calc_item_bonuses(*this, txts);
}

void u_stat_calc_t::ph_work_vals()
{
    const u_calc_hooks_t& h = u_calc_hooks();
    // Full defence is tested first, so it wins when both conditions are present: 17 leads to an
    // armour class value of 4 below, 16 to 2.
    if (u.conds.has(fid::cond_full_def))
        sz_cond = 17;
    else if (u.conds.has(fid::cond_def))
        sz_cond = 16;
    if (sz_cond != 0)
        sz_cond_ac = sz_cond == 16 ? 2 : 4;

    if (u.conds.has(fid::pcond_cf_fury)) {
        // The ability bonus is twice the tier value: a tier value of 2 gives 4 to strength and
        // constitution in abi_conds.
        c1343_will = u_tier_val(u);
        c1343_abi = 2 * c1343_will;
        c1343_ac = calc_pv(fid::pwr_cf_fury).v0;
        c1343_lbl.assign(calc_cond_name(fid::pcond_cf_fury));
        for (int32_t p : pwrs_of_func(70)) {
            const int32_t v = calc_pv(p).v;
            // A stronger fury replaces the ability bonus, the armour class value and the label,
            // but leaves c1343_will at the tier value. On a tie the one found earlier stays.
            if (u.conds.has(pwr_cond_id(p)) && v > c1343_abi) {
                c1343_abi = v;
                c1343_ac = -2;
                c1343_lbl.assign(calc_pwr_name(p));
            }
        }
    }

    // Without this hook no song is looked up. For a song in effect, the amount from
    // u_eff_src_lasting_songs is added to each of its figures.
    if (h.has_eff) {
        auto cmp = [&](int32_t p) { return u_eff_src_lasting_songs(u, p); };
        if (h.has_eff(u, fid::pwr_song_captivate)) {
            const int32_t c = cmp(fid::pwr_song_captivate);
            e1083_ac = c + calc_pv(fid::pwr_song_captivate).v;
            e1083_save = c + calc_pv(fid::pwr_song_captivate).v0;
        }
        if (h.has_eff(u, fid::pwr_song_endurance)) {
            const int32_t c = cmp(fid::pwr_song_endurance);
            e1084_lv = c + calc_pv(fid::pwr_song_endurance).v;
            e1084_ft = c + calc_pv(fid::pwr_song_endurance).v1;
        }
        if (h.has_eff(u, fid::pwr_song_dirge)) {
            const int32_t c = cmp(fid::pwr_song_dirge);
            const int32_t e = h.eff_entry ? h.eff_entry(u, fid::pwr_song_dirge) : 0;
            // The entry counts from 1 and the ability from 0, so entry 3 becomes index 2,
            // constitution. Entry 0, also used when there is no eff_entry hook, falls to strength.
            e1561_abi = std::clamp(e - 1, 0, 5);
            e1561_v = c + calc_pv(fid::pwr_song_dirge).v;
        }
    }

    if (u.conds.has(fid::pcond_stance_1311)) {
        const int32_t c = u.pwrs.has(fid::pwr_stance_str) ? calc_pv(fid::pwr_stance_str).v : 0;
        // With a power value of 2 the stance gives strength 4 and constitution 6; without the
        // power, 2 and 4. abi_conds takes a nonzero c2311_str as the sign that the stance is on.
        c2311_str = c + 2;
        c2311_con = c + 4;
        c2311_save = c + 2;
        c2311_ac = c + 4;
    }
}

void u_stat_calc_t::ph_size()
{
    // The form decides first, then the monster record, then the race. A form or monster without a
    // size of its own falls through to the next source.
    int32_t sz = 0;
    const mon_t& m = mon_by_id(u.mon);
    if (u.form != nullptr && u.form->sz != 0)
        sz = u.form->sz;
    else if (u.mon >= 1 && m.sz >= 1)
        sz = m.sz;
    else
        sz = race.sz;
    // A record without a usable size (unknown id, bad data) counts as medium, one above the
    // largest as the largest.
    if (sz < 1)
        sz = 5;
    else if (sz > 9)
        sz = 9;
    // Comes after the limits above, so a unit of size 9 is stored as 10. calc_sz_mod limits its
    // own argument and does not read past its table.
    if (u.pwrs.has(fid::pwr_size_up))
        sz += 1;
    drv[drv_sz] = sz;
    sz_mod = calc_sz_mod(u.size());
}

void u_stat_calc_t::abi_add(int32_t i, int32_t a, const Str& name)
{
    // In drv, scores are at 5..10, the marks for a missing score at 11..16 and the raised or
    // lowered marks at 17..22, in ability order. The text of a score has the same index as the
    // score.
    drv[static_cast<size_t>(5 + i)] += a;
    drv_line(t(5 + i), a, name);
}

void u_stat_calc_t::abi_none(int32_t i)
{
    // A missing score is stored as 10 because that gives a modifier of 0. The mark set next makes
    // abi_dmgs pass over the ability, and the earlier lines go because they no longer explain the
    // value.
    drv[static_cast<size_t>(5 + i)] = 10;
    drv[static_cast<size_t>(11 + i)] = 1;
    Str& s = t(5 + i);
    s.assign(u"");
    drv_none_line(s);
}

void u_stat_calc_t::abi_base_only(int32_t i, int32_t v)
{
    // Replaces the sum so far, so the bonus lines are dropped with it and a single base line
    // remains.
    drv[static_cast<size_t>(5 + i)] = v;
    Str& s = t(5 + i);
    s.assign(u"");
    drv_base_line(s, v);
}

void u_stat_calc_t::abi_dmg(int32_t i)
{
    const cond_app_t* app = u.conds.find(fid::cond_str_dmg + i);
    if (app == nullptr)
        return;
    const int32_t d = app->value;
    const int32_t floor_v = (app->flags & 0x40) != 0 ? 0 : 1;
    int32_t& score = drv[static_cast<size_t>(5 + i)];
    const int32_t before = score;
    // Wide subtraction: a damage value from a broken save must not overflow.
    int64_t after = static_cast<int64_t>(before) - d;
    // The floor stops a score that starts at or above it: 5 less 8 ends at 1, or at 0 with flag
    // 0x40. A score already below the floor is not lifted to it.
    if (after < floor_v && before >= floor_v)
        after = floor_v;
    score = static_cast<int32_t>(std::clamp<int64_t>(after, INT32_MIN, INT32_MAX));
    Str name(calc_lbl(u"s_abi_dmg"));
    name.append(u" (");
    name.append_fmt(calc_lbl(u"s_most_drop_to").c_str(), floor_v);
    name.push_back(u')');
    // Shows the full damage even when the floor absorbed part of it, which is why the name states
    // the floor. The smallest 32-bit value has no positive counterpart, so the largest one is
    // shown for it.
    drv_line(t(5 + i), d == INT32_MIN ? INT32_MAX : -d, name);
}

void u_stat_calc_t::abi_start()
{
    for (int32_t i = 0; i < 6; ++i)
        drv[static_cast<size_t>(5 + i)] = u.abis[static_cast<size_t>(i)];
    if (u.form != nullptr) {
        const mon_t& f = *u.form;
        // A form replaces strength, dexterity and constitution, while the other three stay the
        // unit's own. A form whose record has fewer than six scores replaces none.
        if (f.abis.size() >= 6)
            for (int32_t i = 0; i < 3; ++i)
                drv[static_cast<size_t>(5 + i)] = f.abis[static_cast<size_t>(i)];
        // The increases follow the form's hit dice or, with hr_trans set, the level in class 10 if
        // higher: 8 dice and level 12 count as 12. They are added to all six scores.
        int32_t lvs = f.hd;
        if (hr_trans != 0)
            lvs = std::max(lvs, class_level(u, 10));
        std::array<int32_t, 6> ups{};
        mon_lv_abi_ups(ups, f, lvs);
        for (int32_t i = 0; i < 6; ++i)
            drv[static_cast<size_t>(5 + i)] += ups[static_cast<size_t>(i)];
    }
    // Written after the form has been applied, so the base line already includes the form's scores
    // and increases.
    for (int32_t i = 0; i < 6; ++i)
        drv_base_line(t(5 + i), drv[static_cast<size_t>(5 + i)]);
}

void u_stat_calc_t::abi_magic_itm()
{
    // Units of kind 1 get twice their level tier on every ability, so tier 3 gives +6. The item
    // bonuses below are added on top, not compared with it.
    if (u.kind == 1) {
        const int32_t b = 2 * lv_tier(lv);
        if (b != 0)
            for (int32_t i = 0; i < 6; ++i)
                abi_add(i, b, calc_lbl(u"magic_bns"));
    }
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t b = ibns[static_cast<size_t>(ibk_abi + i)];
        if (b != 0)
            abi_add(i, b, calc_itm_name(isrc[static_cast<size_t>(ibk_abi + i)]));
    }
}

void u_stat_calc_t::abi_conds()
{
    for (int32_t i = 0; i < 6; ++i)
        if (u.conds.has(fid::pcond_abi_4_0 + i))
            abi_add(i, 4, calc_cond_name(fid::pcond_abi_4_0 + i));
    if (u.conds.has(fid::pcond_divine_might))
        abi_add(0, 6, calc_cond_name(fid::pcond_divine_might));
    if (u.conds.has(fid::pcond_might_cl))
        abi_add(0, 2, calc_cond_name(fid::pcond_might_cl));
    if (u.conds.has(fid::pcond_transformed))
        for (int32_t i = 0; i < 3; ++i)
            abi_add(i, 4, calc_cond_name(fid::pcond_transformed));
    if (c2311_str != 0) {
        abi_add(0, c2311_str, calc_cond_name(fid::pcond_stance_1311));
        abi_add(2, c2311_con, calc_cond_name(fid::pcond_stance_1311));
    }
    if (u.conds.has(fid::pcond_beast_form)) {
        abi_add(0, 6, calc_cond_name(fid::pcond_beast_form));
        const int32_t dex = drv[drv_abi + 1];
        // Takes up to 6 but leaves at least 1: dexterity 5 loses 4, and 1 or less loses nothing.
        // The score read here includes the conditions added above, so moving this step changes the
        // result.
        if (dex > 1)
            abi_add(1, -std::min(dex - 1, 6), calc_cond_name(fid::pcond_beast_form));
    }
    if (c1343_abi != 0) {
        abi_add(0, c1343_abi, c1343_lbl);
        abi_add(2, c1343_abi, c1343_lbl);
    }
    if (u.conds.has(fid::pcond_lesser_fury)) {
        abi_add(0, 2, calc_cond_name(fid::pcond_lesser_fury));
        abi_add(2, 2, calc_cond_name(fid::pcond_lesser_fury));
    }
    // Exhaustion replaces fatigue, so a unit with both loses 6, not 8.
    if (u.conds.has(fid::cond_exh)) {
        abi_add(0, -6, calc_cond_name(fid::cond_exh));
        abi_add(1, -6, calc_cond_name(fid::cond_exh));
    } else if (u.conds.has(fid::cond_fat)) {
        abi_add(0, -2, calc_cond_name(fid::cond_fat));
        abi_add(1, -2, calc_cond_name(fid::cond_fat));
    }
    if (e1561_v != 0)
        abi_add(e1561_abi, e1561_v, calc_pwr_name(fid::pwr_song_dirge));
}

void u_stat_calc_t::abi_tp()
{
    auto add_all = [](std::vector<int32_t>& to, std::initializer_list<int32_t> ids) {
        to.insert(to.end(), ids.begin(), ids.end());
    };
    auto add_list = [](std::vector<int32_t>& to, const std::vector<int32_t>& ids) {
        to.insert(to.end(), ids.begin(), ids.end());
    };
    // The conditions that neither elementals nor the undead and constructs can take (12 as the
    // table of conditions gives it).
    const std::initializer_list<int32_t> body_imms = {
        fid::cond_blind, fid::cond_deaf, fid::cond_sleep, fid::cond_stun, fid::cond_out, fid::cond_bleeding, 12};
    // Runs after the conditions, so a score removed or fixed by the creature type also loses the
    // bonuses they gave.
    const int32_t tp = u.creature_tp();
    switch (tp) {
    case fid::unit_tp_ut_elemental:
        drv[drv_res + fid::dmg_tp_tox] = 100;
        add_all(u.traits, {fid::trait_tr_no_crit, fid::trait_tr_no_disease, fid::trait_tr_bloodless,
                           fid::trait_tr_no_flank});
        add_all(u.imms, body_imms);
        u.imms.push_back(fid::cond_turned);
        break;
    case fid::unit_tp_ut_animal:
        // An animal's intelligence is capped, not set: 5 becomes 2 and 1 stays 1. The result then
        // replaces the score's earlier lines as a plain base value.
        if (drv[drv_abi + 3] > 2)
            drv[drv_abi + 3] = 2;
        abi_base_only(3, drv[drv_abi + 3]);
        u.imms.push_back(fid::cond_turned);
        break;
    case fid::unit_tp_ut_vermin:
    case fid::unit_tp_ut_ooze:
    case fid::unit_tp_ut_plant:
        abi_none(3);
        u.traits.push_back(fid::trait_tr_mindless);
        add_list(u.imms, conds_mind);
        u.imms.push_back(fid::cond_turned);
        break;
    case fid::unit_tp_ut_undead:
    case fid::unit_tp_ut_construct:
        abi_none(2);
        drv[drv_res + fid::dmg_tp_tox] = 100;
        add_all(u.traits, {fid::trait_tr_no_crit, fid::trait_tr_no_disease, fid::trait_tr_bloodless});
        add_all(u.imms, body_imms);
        u.traits.push_back(fid::trait_tr_mindless);
        add_list(u.imms, conds_mind);
        // The two types share everything above and differ here: constructs become immune to being
        // turned, the undead do not.
        if (tp == fid::unit_tp_ut_undead) {
            u.traits.push_back(fid::trait_tr_no_body_dmg);
        } else {
            u.traits.push_back(fid::trait_tr_no_abi_dmg);
            u.imms.push_back(fid::cond_turned);
        }
        break;
    default:
        u.imms.push_back(66);
        break;
    }
    if (u.pwrs.has(fid::pwr_tr_instinct)) {
        // Applied on top of whatever the creature type did. The trained power keeps intelligence
        // as it stands, while constitution is removed and the last two scores are fixed at 10 and
        // 1 either way.
        abi_none(2);
        if (!u.pwrs.has(fid::pwr_tr_trained))
            abi_none(3);
        abi_base_only(4, 10);
        abi_base_only(5, 1);
    }
}

void u_stat_calc_t::abi_dmgs()
{
    for (int32_t i = 0; i < 6; ++i) {
        if (drv[static_cast<size_t>(11 + i)] != 0 || !u.conds.has(34 + i))
            continue;
        abi_dmg(i);
        if (i != 0)
            continue;
        if (drv[drv_abi] == 0) {
            bool added = false;
            for (int32_t c : {61, 55}) {
                if (u.conds.has(c))
                    continue;
                cond_app_t app;
                app.set(c, &u, 0, 0, 0);
                // A recalculation this causes is put off by recalc_state and becomes another pass.
                // That pass finds both conditions present and adds nothing, which lets the passes
                // come to an end.
                u.conds.add(app, false);
                added = true;
            }
            if (added)
                u.conds.upd_flags();
        } else if (u.conds.has(fid::cond_helpless)) {
            // Reached while strength damage is present but strength is not 0, as after partial
            // healing. The combined flags are refreshed at once because run brought them up to
            // date before this phase.
            u.conds.end(fid::cond_helpless, 0);
            u.conds.upd_flags();
        }
    }
}

void u_stat_calc_t::ph_abis()
{
    // The order matters: the base must exist before anything is added, the creature type may
    // discard what the conditions gave, and damage is taken from what remains.
    abi_start();
    abi_magic_itm();
    // The scores before conditions, creature type and damage: a score is marked raised or
    // lowered against these.
    std::array<int32_t, 6> baseline{};
    for (int32_t i = 0; i < 6; ++i)
        baseline[static_cast<size_t>(i)] = drv[static_cast<size_t>(5 + i)];
    abi_conds();
    abi_tp();
    abi_dmgs();
    // Comes after damage, so both scores end at 1 whatever happened before. The earlier lines
    // stay, and the line added here gives the final value.
    if (u.conds.has(fid::pcond_feeble_mind)) {
        drv[drv_abi + 3] = 1;
        drv[drv_abi + 5] = 1;
        drv_val_line(t(8), calc_col_neg, 1, calc_cond_name(fid::pcond_feeble_mind));
        drv_val_line(t(10), calc_col_neg, 1, calc_cond_name(fid::pcond_feeble_mind));
    }
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t sc = drv[static_cast<size_t>(5 + i)];
        const int32_t b = baseline[static_cast<size_t>(i)];
        // With a baseline of 14, a bonus of 4 and a penalty of 2 give 16 and the mark 1. A
        // constitution of 14 removed by the creature type is stored as 10 and marked -1.
        drv[static_cast<size_t>(17 + i)] = sc > b ? 1 : sc < b ? -1 : 0;
    }
}

void u_stat_calc_t::ph_abi_mods()
{
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t sc = drv[static_cast<size_t>(5 + i)];
        // Floor division: 9 and 8 give -1, 1 and 0 give -5.
        const int64_t d = static_cast<int64_t>(sc) - 10;
        // Plain division rounds towards zero, which would give a score of 9 no penalty. The
        // negative branch rounds down instead: for 7, d is -3 and the result is -2.
        drv[static_cast<size_t>(drv_abi_mod + i)] = static_cast<int32_t>(d >= 0 ? d / 2 : -((1 - d) / 2));
    }
    if (u.conds.is_helpless()) {
        // These are the modifiers of a score of 0. The scores and their texts keep their values.
        drv[drv_abi_mod] = -5;
        drv[drv_abi_mod + 1] = -5;
    } else if (u.conds.loses_dex_bns() && drv[drv_abi_mod + 1] > 0) {
        // Just a bonus is lost; a dexterity penalty still counts.
        drv[drv_abi_mod + 1] = 0;
    }
}
