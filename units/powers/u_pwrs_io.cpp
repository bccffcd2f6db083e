// The powers part's lists, its daily, turn and battle resets, and its "pwrs" save line.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/kv_doc.h"
#include "base/rnd.h"
#include "platform/text.h"
#include "rules/field_lims.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "units/powers/u_pwrs.h"
#include "units/record/u_unit.h"

namespace u_pwrs_io_cpp {

const unit_t& blank()
{
    static const unit_t u;
    return u;
}

bool usable_act(const unit_t& u, int32_t id)
{
    const auto& f = u_pwrs_hooks().u_can_use_act;
    return !f || f(u, id);
}

// Appends a number in decimal.
void put_int(std::u16string& s, int32_t v)
{
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    for (const char* c = buf; c != r.ptr; ++c)
        s += static_cast<char16_t>(*c);
}

// One record of the save line as "%d,%d,%d,%d,%d,{%s}" reads it: n fields were stored.
struct record_t {
    int n = 0;                   // fields stored
    int32_t f[5] = {};           // id, flags, uses, count, aux
    std::u16string_view list;    // the text after "{" up to a blank
};

// Scans a record with the rules of the run-time scanner: blanks before a number are skipped, a
// number wraps on overflow, a literal that does not match ends the scan.
void scan_record(std::u16string_view t, record_t& r)
{
    size_t p = 0;
    auto skip_blanks = [&] {
        while (p < t.size() && plat::is_space(t[p]))
            ++p;
    };
    auto number = [&](int32_t& out) {
        skip_blanks();
        size_t q = p;
        bool neg = false;
        if (q < t.size() && (t[q] == u'-' || t[q] == u'+'))
            neg = t[q++] == u'-';
        uint64_t v = 0;
        const size_t digits = q;
        for (; q < t.size() && t[q] >= u'0' && t[q] <= u'9'; ++q)
            v = v * 10 + static_cast<uint64_t>(t[q] - u'0');
        if (q == digits)
            return false;
        p = q;
        out = static_cast<int32_t>(static_cast<uint32_t>(neg ? 0 - v : v));
        return true;
    };
    auto literal = [&](char16_t c) {
        if (p >= t.size() || t[p] != c)
            return false;
        ++p;
        return true;
    };
    for (int i = 0; i < 5; ++i) {
        if ((i > 0 && !literal(u',')) || !number(r.f[i]))
            return;
        r.n = i + 1;
    }
    if (!literal(u',') || !literal(u'{'))
        return;
    skip_blanks();
    size_t q = p;
    while (q < t.size() && !plat::is_space(t[q]))
        ++q;
    if (q == p)
        return;
    r.list = t.substr(p, q - p);
    r.n = 6;
}

}  // namespace u_pwrs_io_cpp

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
        if ((filter & lf_usable) && p.act_kind() != 1 && !ui::usable_act(u, id))
            continue;
        if (filter & lf_area) {
            const act_t* a = p.as_act();
            if (!a || p.act_kind() != 0)
                continue;
            if (a->u_aoe(&u) <= 0)
                continue;
        }
        out.push_back(id);
    }
    if (mask & lf_sorted)
        std::stable_sort(out.begin(), out.end(), pwr_order_less);
    return out;
}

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

void u_pwrs_t::refresh(std::optional<int32_t> day, bool rnd_uses, bool spl_only)
{
    if (!owner)
        return;
    for (auto& [id, e] : ents) {
        const Pwr& p = pwr_by_id(id);
        if (!u_pwr_race_ok(*owner, p) || (spl_only && !(p.flags & pwf_spl)))
            continue;
        if ((p.uses & 0x2) && day && *day % 7 != 0)
            continue;
        int32_t n = u_pwr_day_uses(*owner, id);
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
    auto it = ents.find(355);
    if (it != ents.end() && has(fid::pwr_cf_deflect_more))
        it->second->uses = hr_dfl_x ? pwr_by_id(fid::pwr_cf_deflect_more).v : unlimited;
}

void u_pwrs_t::btl_reset()
{
    for (auto& [id, e] : ents) {
        if (pwr_by_id(id).uses & 0x200)
            e->flags &= ~pef_used_btl;
    }
}

void u_pwrs_t::write(kv_doc_t& doc) const
{
    namespace ui = u_pwrs_io_cpp;
    std::u16string s;
    for (const auto& [id, e] : ents) {
        // The fields a record holds: the first row whose condition is met decides.
        const int32_t fl = static_cast<int32_t>(e->flags);
        const int n = !e->opts.empty() ? 6 : e->aux != 0 ? 5 : e->count >= 2 ? 4 : e->uses != 0 ? 3 : fl != 0 ? 2 : 1;
        const int32_t fields[] = {id, fl, e->uses, e->count, e->aux};
        for (int i = 0; i < std::min(n, 5); ++i) {
            if (i)
                s += u',';
            ui::put_int(s, fields[i]);
        }
        if (n == 6) {
            s += u",{";
            for (size_t i = 0; i < e->opts.size(); ++i) {
                if (i)
                    s += u',';
                ui::put_int(s, e->opts[i]);
            }
            s += u'}';
        }
        s += u';';
    }
    if (!s.empty())
        s.pop_back();
    doc.put_str("pwrs", Str(std::u16string_view(s)));
}

void u_pwrs_t::read(const kv_doc_t& doc)
{
    namespace ui = u_pwrs_io_cpp;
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
    clear();
    std::u16string_view rest = line.view();
    for (;;) {
        const size_t cut = rest.find(u';');
        ui::record_t r;
        ui::scan_record(rest.substr(0, cut), r);
        // Ids outside the power table come only from damaged saves: nothing could use them.
        if (r.n >= 1 && r.f[0] >= 1 && r.f[0] < pwr_tbl_size) {
            pwr_ent_t& e = enter(r.f[0]);
            e.flags = static_cast<uint32_t>(r.f[1]);
            e.uses = r.f[2];
            // A count is how often the power was taken: no unit takes one more often than it has levels.
            e.count = std::clamp(r.f[3], 1, lim_lv);
            e.aux = r.f[4];
            if (r.n == 6) {
                // The closing brace ends the last number.
                Str lst(r.list);
                if (!lst.empty() && lst.at(lst.len() - 1) == u'}')
                    lst.drop_back(1);
                if (lst.view() != u"_")
                    str_to_int_list(e.opts, lst.c_str());
            }
        }
        if (cut == std::u16string_view::npos)
            break;
        rest.remove_prefix(cut + 1);
    }
}
