#include "units/stats/u_itm_eff.h"

#include <algorithm>
#include <climits>

#include "base/dice.h"
#include "base/text_rec.h"
#include "items/ie.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_name.h"
#include "rules/aln.h"
#include "units/combat/u_atk_info.h"
#include "units/ui/u_itm_line.h"
#include "units/record/u_eqpts.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace u_itm_eff {

constexpr int32_t slot_count = 20;      // equipment slots 0..19
constexpr int32_t ibns_abi0 = 5;        // block index of strength; the other abilities follow
constexpr int32_t ibns_auto_sum = 40;   // block index of the best kind-34 value
constexpr int32_t ibns_auto_eff = 41;   // block index of the effect that gave it
constexpr int32_t kind_shd = 11;        // shield bonus: counts from the hands only
constexpr int32_t kind_spd = 28;        // speed
constexpr int32_t kind_aln_dmg = 44;    // extra damage against alignments
constexpr int32_t ie_dwf = 109;         // counts as constitution
constexpr int32_t ie_elf = 110;         // counts as dexterity
constexpr int32_t ie_skls_first = 85;   // 85..89 grant the skills of "_ie_skls"
constexpr int32_t ie_skls_last = 89;
constexpr int32_t ie_skls_knw = 90;     // grants skill group 0x24
constexpr int32_t ie_skls_pfm = 91;     // grants skill group 0x27
constexpr int32_t dmg_tp_first = 21;    // takes the attack's first damage types

// The text key of the label of a kind shown with a value, null for kinds with their own label.
const char16_t* kind_key(int32_t k)
{
    switch (k) {
    case 10: return u"ac_amr";
    case 11: return u"ac_shd";
    case 12: return u"ac_dflc";
    case 13: return u"ac_nac";
    case 14: return u"ac_rng";
    case 16: return u"save";
    case 17: return u"luck";
    case 18: return u"dr";
    case 19: return u"er";
    case 20: return u"s_miss_chance";
    case 23: return u"hr";
    case 24: return u"auto_heal1";
    case 25: return u"auto_heal2";
    case 26: return u"be_heal";
    case 27: return u"to_heal";
    case 28: return u"spd";
    case 33: return u"ctr_atk";
    case 35: return u"elm_dmg";
    case 36: return u"pe_dmg";
    case 37: return u"ne_dmg";
    case 39: return u"pwr_haste_n";
    case 40: return u"s_cl";
    case 41: return u"sr";
    case 42: return u"unsr";
    default: return nullptr;
    }
}

// Append number: the decimal digits of v, with its sign ('+' for 0 and above when signed).
void append_num(Str& out, int32_t v, bool sign)
{
    char16_t buf[16];
    int32_t n = 0;
    int64_t a = v < 0 ? -int64_t{v} : int64_t{v};
    do {
        buf[n++] = static_cast<char16_t>(u'0' + a % 10);
        a /= 10;
    } while (a != 0);
    if (v < 0)
        out.push_back(u'-');
    else if (sign)
        out.push_back(u'+');
    while (n > 0)
        out.push_back(buf[--n]);
}

// Entry: a value text, the label column and the label.
Str entry_of(const Str& value, const Str& label)
{
    Str e = value;
    e.append(u"<x=48>");
    e.append(label);
    return e;
}

// Pair set: the entry of key in a flat (key, value) list created or overwritten.
void pair_set(std::vector<int32_t>& list, int32_t key, int32_t v)
{
    for (size_t i = 0; i + 1 < list.size(); i += 2)
        if (list[i] == key) {
            list[i + 1] = v;
            return;
        }
    list.push_back(key);
    list.push_back(v);
}

// Pair raise: the entry of key raised to v (created at v).
void pair_raise(std::vector<int32_t>& list, int32_t key, int32_t v)
{
    for (size_t i = 0; i + 1 < list.size(); i += 2)
        if (list[i] == key) {
            list[i + 1] = std::max(list[i + 1], v);
            return;
        }
    list.push_back(key);
    list.push_back(v);
}

// The summing of one item's effects into the block.
struct summer_t {
    unit_t& u;               // the wearer, whose lists grow
    ibns_arr_t& ibns;        // best values
    isrc_arr_t& isrc;        // their items
    itm_bns_txts_t& txts;    // lines by kind
    const itm2_t* name_of = nullptr;  // the item whose line is kept in name
    Str name;                         // item line of the item being summed

    // Compares m for block index i; the line goes to text group grp. True when it became the best.
    bool compete(size_t i, int32_t grp, int32_t m, const Str& entry, const itm2_t& item)
    {
        const bool best = m > ibns[i];
        if (best) {
            ibns[i] = m;
            isrc[i] = &item;
        }
        if (name_of != &item) {
            name_of = &item;
            name = mk_itm_line(item, 0);
        }
        itm_bns_line_add(txts, grp, entry, name, best);
        return best;
    }
    // Ability a (0..5) competes with m under the effect's name.
    void ability(int32_t a, int32_t m, int32_t e, const itm2_t& item)
    {
        compete(static_cast<size_t>(ibns_abi0 + a), a + 1, m, value_entry(m, item_effect(e).n), item);
    }
    static Str value_entry(int32_t m, const Str& label)
    {
        Str v;
        append_num(v, m, true);
        return entry_of(v, label);
    }

    void effect(int32_t e, int32_t m, int32_t k, const itm2_t& item)
    {
        if (k >= 1 && k <= 6) {
            ability(k - 1, m, e, item);
        } else if (k >= 7 && k <= 9) {
            const int32_t lo = k == 8 ? 3 : 0, hi = k == 7 ? 2 : 5;
            for (int32_t a = lo; a <= hi; ++a)
                ability(a, m, e, item);
        } else if (k == 38) {
            pair_raise(u.itm_pairs, item_effect(e).ref, m);
        } else if (k == 34) {
            if (compete(ibns_auto_sum, k, m, ie_label(e), item))
                ibns[ibns_auto_eff] = e;
        } else if (k == 21 || k == 22 || k == 29 || k == 30) {
            compete(static_cast<size_t>(ie_kind_ibns(k)), k, m, ie_label(e), item);
        } else if (k == 31 || k == 32) {
            compete(static_cast<size_t>(ie_kind_ibns(k)), k, m, entry_of(dice_text(big_dice_from_code(m)), ie_label(e)),
                    item);
        } else if (k == 33) {
            Str v;
            append_num(v, m, false);
            v.push_back(u'%');
            compete(static_cast<size_t>(ie_kind_ibns(k)), k, m, entry_of(v, calc_lbl(kind_key(k))), item);
        } else if (const char16_t* key = kind_key(k)) {
            compete(static_cast<size_t>(ie_kind_ibns(k)), k, m, value_entry(m, calc_lbl(key)), item);
        } else if (k == 0 || k == 43 || k == kind_aln_dmg) {
            by_id(e, m, item);
        }
        // Kind 15 and kinds outside 0..44 count nothing.
    }
    // The exceptions among the kinds that count nothing here.
    void by_id(int32_t e, int32_t m, const itm2_t& item)
    {
        if (e == ie_dwf)
            ability(2, m, e, item);
        else if (e == ie_elf)
            ability(1, m, e, item);
        else if (e >= ie_skls_first && e <= ie_skls_last)
            for (int32_t s : ie_skls(e))
                u.itm_ids.push_back(s);
        else if (e == ie_skls_knw)
            u.itm_ids.push_back(0x24);
        else if (e == ie_skls_pfm)
            u.itm_ids.push_back(0x27);
    }
};

// Usable: a real item whose class restriction the unit meets.
bool usable(const unit_t& u, const itm2_t& it) { return it.id != 0 && u.cls_ok_for_itm(it); }

}  // namespace u_itm_eff

int32_t ie_kind_ibns(int32_t kind)
{
    switch (kind) {
    case 10: return 131;
    case 11: return 132;
    case 12: return 134;
    case 13: return 133;
    case 14: return 117;
    case 16: return 136;
    case 17: return 137;
    case 18: return 84;
    case 19: return 85;
    case 20: return 129;
    case 21: return 138 + 5;  // immunity kind 5
    case 22: return 86 + 10;  // poison resistance
    case 23: return 122;
    case 24: return 125;
    case 25: return 126;
    case 26: return 124;
    case 27: return 38;
    case 28: return 1;
    case 29: return 138 + 11;  // immunity kind 11
    case 30: return 138 + 12;  // immunity kind 12
    case 31: return 33;
    case 32: return 34;
    case 33: return 32;
    case 34: return 40;
    case 35: return 35;
    case 36: return 36;
    case 37: return 37;
    case 39: return 128;
    case 40: return 127;
    case 41: return 118;
    case 42: return 119;
    default: return -1;
    }
}

void itm_bns_line_add(itm_bns_txts_t& txts, int32_t kind, const Str& entry, const Str& name, bool best)
{
    std::u16string& t = txts[kind];
    if (best) {
        static constexpr std::u16string_view g = u"<c=g>";
        for (size_t at = t.find(g); at != std::u16string::npos; at = t.find(g, at + g.size()))
            t[at + 3] = u'a';
    }
    t.append(best ? u"<c=g>" : u"<c=a>");
    t.append(entry.c_str(), static_cast<size_t>(entry.len()));
    t.append(u"</c><x=256>");
    t.append(name.c_str(), static_cast<size_t>(name.len()));
    t.push_back(u'\n');
}

void u_item_bonuses(unit_t& u, ibns_arr_t& ibns, isrc_arr_t& isrc, itm_bns_txts_t& txts, Str* out)
{
    namespace ie = u_itm_eff;
    ie::summer_t s{u, ibns, isrc, txts, nullptr, Str()};
    const std::vector<int32_t>& swc = itm_list("_swc_ies");
    for (int32_t slot = 0; slot < ie::slot_count; ++slot) {
        const itm2_t& item = u.eqpts.itm_at(slot);
        if (!ie::usable(u, item))
            continue;
        for (int32_t e : item.ie_list(7)) {
            const ie_t& rec = item_effect(e);
            const int32_t k = ie_kind_norm(rec.kind);
            if (k == ie::kind_shd && slot > 1)
                continue;
            const int32_t m = item.ie_val(e, false);
            s.effect(e, m, k, item);
            // The values of condition and switch effects stay readable by id; the last item decides.
            const bool sw = std::find(swc.begin(), swc.end(), e) != swc.end();
            if ((rec.flags & ie_f_cond) != 0 || sw)
                ie::pair_set(u.itm_vals, e, m);
            if (sw)
                u.itm_effs.push_back(e);
        }
    }
    if (out == nullptr)
        return;
    std::u16string all;
    for (int32_t c = 1; c < ench_cat_count; ++c) {
        const ex_info_t& cat = enchant_category(c);
        const size_t head = all.size();
        for (auto it = txts.lower_bound(cat.v[0]); it != txts.end() && it->first <= cat.v[1]; ++it)
            all.append(it->second);
        if (all.size() == head)
            continue;
        const std::u16string lines = all.substr(head);
        all.resize(head);
        all.append(u"<h3 c=ty f=b4>");
        all.append(cat.n.c_str(), static_cast<size_t>(cat.n.len()));
        all.append(u"</h3>");
        all.append(lines);
        all.push_back(u'\n');
    }
    if (all.empty())
        return;
    // The output's last line break goes.
    all.pop_back();
    out->append(all.c_str());
}

int32_t u_item_spd(const unit_t& u)
{
    namespace ie = u_itm_eff;
    int32_t best = 0;
    for (int32_t slot = 0; slot < ie::slot_count; ++slot) {
        const itm2_t& item = u.eqpts.itm_at(slot);
        if (!ie::usable(u, item))
            continue;
        for (int32_t e : item.ie_list(7))
            if (item_effect(e).kind == ie::kind_spd)
                best = std::max(best, item.ie_val(e, false));
    }
    return best;
}

std::vector<int32_t> itm_dmg_terms(const itm2_t& item, dmg_vec_t& dmgs, Str& txt, int32_t aln)
{
    namespace ie = u_itm_eff;
    std::vector<int32_t> out;
    if (dmgs.empty())
        return out;
    const uint32_t first_types = dmgs.front().types;
    for (int32_t e : item.ie_list(7)) {
        const ie_t& rec = item_effect(e);
        if (rec.dmg_tp == 0)
            continue;
        if (aln == 0) {
            if (rec.kind == ie::kind_aln_dmg)
                continue;
        } else {
            const int32_t want = e == 81 ? 11 : e == 82 ? 10 : e == 83 ? 13 : e == 84 ? 12 : 0;
            if (rec.kind != ie::kind_aln_dmg || want == 0 || !alns_agree(aln, want))
                continue;
        }
        // A type outside the damage-type mask adds nothing.
        if (rec.dmg_tp != ie::dmg_tp_first && (rec.dmg_tp < 0 || rec.dmg_tp >= dmg_type_count))
            continue;
        const dice_t d = big_dice_from_code(item.ie_val(e, false));
        dmg_term_t t;
        t.count = d.count;
        t.sides = d.sides;
        t.types = rec.dmg_tp == ie::dmg_tp_first ? first_types : 1u << rec.dmg_tp;
        dmgs.push_back(t);
        txt.append_fmt(u"<c=g>+%s</c>\t%s\n", dice_text(d), rec.n);
        out.push_back(e);
    }
    return out;
}

Str ie_label(int32_t e)
{
    const ie_t& rec = item_effect(e);
    return rec.a.empty() ? rec.n : rec.a;
}

const std::vector<int32_t>& ie_skls(int32_t e) { return itm_ie_skls(item_effect(e).ref); }
