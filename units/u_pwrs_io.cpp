// The powers part's lists, its daily, turn and battle resets, and its "pwrs" save line.
#include <algorithm>
#include <cstdint>

#include "base/kv_doc.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "base/txt.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "units/u_pwrs.h"
#include "units/unit.h"

namespace u_pwrs_io_cpp {

// One default unit, built on first use and shared, serves a powers part that has no owner, because
// the usability hook takes a unit by reference.
const unit_t& blank()
{
    static const unit_t u;
    return u;
}

// An empty u_can_use_act hook counts as usable, so lf_usable drops nothing until a rule is
// installed.
bool usable_act(const unit_t& u, int32_t id)
{
    const auto& f = u_pwrs_hooks().u_can_use_act;
    return !f || f(u, id);
}

}  // namespace u_pwrs_io_cpp

// Picks the ids whose power has at least one bit of mask; the filter bits then only remove
// entries. A mask of 0 matches nothing.
std::vector<int32_t> u_pwrs_t::list(uint32_t mask, uint32_t filter) const
{
    namespace ui = u_pwrs_io_cpp;
    const unit_t& u = owner ? *owner : ui::blank();
    std::vector<int32_t> out;
    for (const auto& [id, e] : ents) {
        const Pwr& p = pwr_by_id(id);
        if (!(p.flags & mask))
            continue;
        if ((filter & lf_no_hidden) && (p.flags2 & 0x100))
            continue;
        // Powers of act_kind 1 skip the hook and stay listed even under lf_usable.
        if ((filter & lf_usable) && p.act_kind() != 1 && !ui::usable_act(u, id))
            continue;
        // Only actions of kind 0 can pass. The u_aoe hook, when set, replaces the action's own
        // aoe, so an answer of 0 drops a power whose data says 4.
        if (filter & lf_area) {
            const act_t* a = p.as_act();
            if (!a || p.act_kind() != 0)
                continue;
            const auto& aoe = u_pwrs_hooks().u_aoe;
            if ((aoe ? aoe(u, id) : a->aoe) <= 0)
                continue;
        }
        out.push_back(id);
    }
    if (mask & lf_sorted)
        std::stable_sort(out.begin(), out.end(), pwr_order_less);
    return out;
}

// Counts entries, not their count fields: an entry with count 3 still adds 1.
int32_t u_pwrs_t::count_flagged(uint32_t mask) const
{
    int32_t n = 0;
    for (const auto& [id, e] : ents)
        if (pwr_by_id(id).flags & mask)
            ++n;
    return n;
}

std::vector<int32_t> u_pwrs_t::act_ids(bool skip_flagged) const
{
    std::vector<int32_t> out;
    for (const auto& [id, e] : ents) {
        const Pwr& p = pwr_by_id(id);
        if (p.act_kind() == 1 || (skip_flagged && (p.flags & 0x80)))
            continue;
        out.push_back(id);
    }
    return out;
}

// Ids 2 and 3 head the list without needing an entry. The lf_usable test covers them too, so the
// result can be empty.
std::vector<int32_t> u_pwrs_t::act_list(uint32_t filter) const
{
    namespace ui = u_pwrs_io_cpp;
    // A fresh list per call: callers hold it while asking other units.
    std::vector<int32_t> out{2, 3};
    out.insert(out.end(), kind_ids[0].begin(), kind_ids[0].end());
    if (filter & lf_usable) {
        const unit_t& u = owner ? *owner : ui::blank();
        std::erase_if(out, [&u](int32_t id) { return !ui::usable_act(u, id); });
    }
    return out;
}

// Sets uses back to the day amount instead of adding to what is left; flags, count and options
// stay. Both the race check and the day amount need the owner.
void u_pwrs_t::refresh(std::optional<int32_t> day, bool rnd_uses, bool spl_only)
{
    if (!owner)
        return;
    for (auto& [id, e] : ents) {
        const Pwr& p = pwr_by_id(id);
        if (!u_pwr_race_ok(*owner, p) || (spl_only && !(p.flags & pwf_spl)))
            continue;
        // Bit 0x2 limits the refill to days divisible by 7: day 14 refills, day 15 leaves the uses
        // alone. With no day given, the entry refills too.
        if ((p.uses & 0x2) && day && *day % 7 != 0)
            continue;
        int32_t n = u_pwr_day_uses(*owner, id);
        // The roll runs from 1 to at most 5: n = 3 gives 1 to 3, n = 12 gives 1 to 5. Amounts of 1
        // or less are kept.
        if (rnd_uses && n > 1)
            n = rnd() % std::min(n, 5) + 1;
        e->uses = n;
    }
}

void u_pwrs_t::turn_reset()
{
    for (auto& [id, e] : ents) {
        if (pwr_by_id(id).uses & 0x100)
            e->flags &= ~pef_used_turn;
    }
    // While power 1590 is present, 355 gets its uses anew each turn: the v of 1590 under hr_dfl_x,
    // otherwise unlimited.
    auto it = ents.find(355);
    if (it != ents.end() && has(1590))
        it->second->uses = hr_dfl_x ? pwr_by_id(1590).v : unlimited;
}

void u_pwrs_t::btl_reset()
{
    for (auto& [id, e] : ents) {
        if (pwr_by_id(id).uses & 0x200)
            e->flags &= ~pef_used_btl;
    }
}

// Fields have a fixed order and trailing defaults are dropped, so the tests run from the last
// field to the first. Id 40 with 2 uses and nothing else becomes 40,0,2. A new field belongs at
// the end, with its test on top.
void u_pwrs_t::write(kv_doc_t& doc) const
{
    Str s;
    for (const auto& [id, e] : ents) {
        const int32_t fl = static_cast<int32_t>(e->flags);
        if (!e->opts.empty()) {
            Str o;
            for (size_t i = 0; i < e->opts.size(); ++i)
                o.append_fmt(i ? u",%d" : u"%d", e->opts[i]);
            s.append_fmt(u"%d,%d,%d,%d,%d,{%s};", id, fl, e->uses, e->count, e->aux, o);
        } else if (e->aux != 0) {
            s.append_fmt(u"%d,%d,%d,%d,%d;", id, fl, e->uses, e->count, e->aux);
        } else if (e->count >= 2) {
            s.append_fmt(u"%d,%d,%d,%d;", id, fl, e->uses, e->count);
        } else if (e->uses != 0) {
            s.append_fmt(u"%d,%d,%d;", id, fl, e->uses);
        } else if (fl != 0) {
            s.append_fmt(u"%d,%d;", id, fl);
        } else {
            s.append_fmt(u"%d;", id);
        }
    }
    s.drop_back(1);
    doc.put_str("pwrs", s);
}

void u_pwrs_t::read(const kv_doc_t& doc)
{
    Str line;
    if (!doc.get_str("pwrs", line)) {
        // An older save without the line: the powers stay, their state starts afresh.
        for (auto& [id, e] : ents) {
            e->flags = 0;
            e->count = 1;
            if (owner && u_pwr_race_ok(*owner, pwr_by_id(id)))
                e->uses = u_pwr_day_uses(*owner, id);
        }
        return;
    }
    // The saved line replaces the whole set, so entries present before loading do not survive.
    clear();
    std::vector<Str> pieces;
    str_split_into(line, pieces, u';');
    for (const Str& piece : pieces) {
        int32_t id = 0, fl = 0, uses = 0, cnt = 0, aux = 0;
        Str lst;
        const int n = wcs_scan(piece.c_str(), u"%d,%d,%d,%d,%d,{%s}", &id, &fl, &uses, &cnt, &aux, &lst);
        // Ids outside the power table come only from damaged saves: nothing could use them.
        if (n < 1 || id < 1 || id >= pwr_tbl_size)
            continue;
        pwr_ent_t& e = enter(id);
        e.flags = static_cast<uint32_t>(fl);
        e.uses = uses;
        // write leaves out a count below 2, which arrives here as 0; the floor turns it back into
        // 1.
        e.count = std::max(cnt, 1);
        e.aux = aux;
        if (n == 6) {
            // The closing brace ends the last number.
            if (!lst.empty() && lst.at(lst.len() - 1) == u'}')
                lst.drop_back(1);
            // A lone underscore is read as an empty list. write does not produce it, since it
            // omits the braces when there are no options.
            if (lst.view() != u"_")
                str_to_int_list(e.opts, lst.c_str());
        }
    }
}
