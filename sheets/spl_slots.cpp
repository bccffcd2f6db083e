// Spell slots and the automatic preparation. The class tables "day_spls" and "known_spls" hold nine
// values per class level, row r (class level r) being entries 9(r - 1) to 9r - 1, and entry L - 1
// of a row being spell level L.
#include "sheets/spl_slots.h"

#include <algorithm>

#include "app/ani.h"
#include "app/scene.h"
#include "base/debug_out.h"
#include "base/int_arr.h"
#include "base/num.h"
#include "gui/sel_box.h"
#include "rules/cls.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "rules/pwr_name.h"
#include "rules/pwr_scale.h"
#include "sheets/pwr_text.h"
#include "sheets/sheet_opts.h"
#include "sheets/tip_hooks.h"
#include "units/progress/u_cls.h"
#include "units/make/u_gen.h"
#include "units/progress/u_lv_dev.h"
#include "units/record/u_part.h"
#include "units/powers/u_pwr_q.h"
#include "units/powers/u_pwrs.h"
#include "units/record/u_unit.h"

namespace spl_slots_cpp {

using ints = std::vector<int32_t>;

// Values per class level in the class tables, one per spell level.
constexpr int32_t row_len = 9;
// Command the current scene gets after a conversion (its action bar changed).
constexpr uint32_t cmd_act_bar = 0xB002;
// Character kind of a built unit.
constexpr int32_t kind_built = 2;

// Rows of a class table (a short last row still counts).
int32_t table_rows(const ints& t) { return static_cast<int32_t>((t.size() + row_len - 1) / row_len); }

// Entry L - 1 of row r (1-based) of a table; -1 (the end of the row) past the table.
int32_t table_at(const ints& t, int32_t r, int32_t L)
{
    const size_t i = static_cast<size_t>(r - 1) * row_len + static_cast<size_t>(L - 1);
    return i < t.size() ? t[i] : -1;
}

// Row min(rows, clv) of a table up to its first negative value; empty for clv below 1.
ints table_row(const ints& t, int32_t clv)
{
    ints out;
    const int32_t r = std::min(table_rows(t), clv);
    if (r <= 0) return out;
    for (int32_t L = 1; L <= row_len; ++L) {
        const int32_t v = table_at(t, r, L);
        if (v < 0) break;
        out.push_back(v);
    }
    return out;
}

// Spell level of a power for a class, with a developer line for a level no slot row can hold.
int32_t spl_lv(const Pwr& p, int32_t cls)
{
    const int32_t L = p.lv_for_cls(cls);
    if (L < 1 || L > row_len)
        debug_print(str_fmt(u"spell %d has level %d for class %d: it gets no spell slot", p.id, L, cls));
    return L;
}

// Value at index i of a vector; 0 when absent.
int32_t at_or_0(const ints& v, int32_t i)
{
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : 0;
}

// Calls f(class, spell level) for each of the classes that has the power as a class spell of a
// level with slots.
template <typename F>
void for_spl_clss(const std::vector<int32_t>& clss, const Pwr& p, F f)
{
    for (int32_t c : clss) {
        if (!p.for_cls(c)) continue;
        const int32_t L = spl_lv(p, c);
        if (L >= 1 && L <= row_len) f(c, L);
    }
}

// Fills one prepared row from the known spells of its level (or the nearest lower one).
void fill_row(ints& row, size_t n, const spl_rows_t& known)
{
    const auto last = std::find_if(row.rbegin(), row.rend(), [](int32_t v) { return v != 0; });
    if (last != row.rend()) {
        const int32_t v = *last;
        for (int32_t& e : row)
            if (e == 0) e = v;
        return;
    }
    const ints& src = spls_row_or_lower(known, static_cast<int32_t>(n));
    if (src.empty()) return;
    if (n == 0) {
        // The first level always holds at least the last known spell of the level.
        std::fill(row.begin(), row.end(), src.front());
        if (row.empty()) row.resize(1);
        row.front() = src.back();
        return;
    }
    for (size_t k = 0; k < row.size(); ++k) row[k] = src[k % src.size()];
}

// Count of id in rows.
int32_t count_in(const spl_rows_t& rows, int32_t id)
{
    int64_t n = 0;
    for (const ints& r : rows) n += std::count(r.begin(), r.end(), id);
    return clamp32(n);
}

}  // namespace spl_slots_cpp

spl_slot_hooks_t& spl_slot_hooks()
{
    static spl_slot_hooks_t h;
    return h;
}

bool spl_slot_chk_box(const std::vector<Str>& lines, const std::vector<int32_t>& values,
                      std::vector<int32_t>& checked)
{
    const auto& seam = spl_slot_hooks().chk_box;
    return seam ? seam(lines, values, checked) : z_chk_box(lines, values, checked, 0, box_default, 0, -15);
}

bool day_slots(const unit_t& u, int32_t cls, std::vector<int32_t>& out)
{
    namespace ss = spl_slots_cpp;
    out.clear();
    const int32_t clv = u_cls_lv_adv(u, cls);
    if (clv <= 0) return false;
    const cls_t& c = cls_by_id(cls);
    // Class level clv reads row clv (index clv - 1); past the table the last row holds.
    const int32_t row = std::min(ss::table_rows(c.day_spls), clv);
    if (row <= 0) return false;
    int32_t mod = u.abi_mod(u.cast_abi(cls));
    if (hr_spl_abi_50) mod = std::min(mod, 20);
    const int32_t extra = cls == u.bns_spls_cls ? u.pwrs.count(fid::pwr_bns_spl_cls) : 0;
    for (int32_t L = 1; L <= ss::row_len; ++L) {
        int32_t f = ss::table_at(c.day_spls, row, L);
        if (f < 0) break;
        if (L == 1 && hr_spl_1x3 && f < 3) f = 3;
        const int64_t h = int64_t{mod} - L;
        out.push_back(clamp32(int64_t{extra} + f + c.day_spls_bns + (h >= 0 ? h / 4 + 1 : 0)));
    }
    return !out.empty();
}

void known_spls_row(int32_t cls, int32_t clv, std::vector<int32_t>& out)
{
    out = spl_slots_cpp::table_row(cls_by_id(cls).known_spls, clv);
}

void known_spls_gain(int32_t cls, int32_t clv, std::vector<int32_t>& out)
{
    known_spls_row(cls, clv, out);
    if (clv <= 1) return;
    std::vector<int32_t> prev;
    known_spls_row(cls, clv - 1, prev);
    for (size_t i = 0; i < std::min(out.size(), prev.size()); ++i) out[i] -= prev[i];
}

std::vector<int32_t> cls_spl_ids(int32_t cls, int32_t L)
{
    std::vector<int32_t> out;
    for (int32_t id : cls_spl_list(cls))
        if (pwr_by_id(id).lv_for_cls(cls) == L) out.push_back(id);
    return out;
}

std::vector<int32_t> u_cls_spl_ids(const unit_t& u, int32_t cls, int32_t L)
{
    std::vector<int32_t> out = cls_spl_ids(cls, L);
    std::erase_if(out, [&u](int32_t id) { return !u.pwrs.has(id); });
    return out;
}

int32_t spls_to_pick(const unit_t& u, int32_t cls, int32_t clv, std::vector<int32_t>& out)
{
    known_spls_gain(cls, clv, out);
    int64_t sum = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const int32_t L = static_cast<int32_t>(i) + 1;
        const auto open = static_cast<int32_t>(cls_spl_ids(cls, L).size() - u_cls_spl_ids(u, cls, L).size());
        out[i] = std::max(std::min(out[i], open), 0);
        sum += out[i];
    }
    return clamp32(sum);
}

int32_t max_ring(int32_t cls, int32_t clv)
{
    // The power rules' top ring is the same rule; a negative class level reaches none.
    return std::max(cls_top_ring(cls, clv), -1);
}

std::vector<int32_t> u_prep_spl_clss(const unit_t& u)
{
    std::vector<int32_t> out;
    for (const cls_lv_t& p : u_cls_lvs(u))
        if (int_vec_has(clss_spl_prep, p.cls) && cls_cl_share(p.cls, p.lv) > 0 && !int_vec_has(out, p.cls))
            out.push_back(p.cls);
    return out;
}

std::vector<int32_t> u_free_spl_clss(const unit_t& u)
{
    std::vector<int32_t> out;
    for (int32_t c : u.cls_ids())
        if (int_vec_has(clss_spl_known, c) && !int_vec_has(out, c)) out.push_back(c);
    return out;
}

void group_spls_by_ring(int32_t cls, const std::vector<int32_t>& ids, spl_rows_t& out)
{
    out.clear();
    for (int32_t id : ids) {
        const int32_t L = spl_slots_cpp::spl_lv(pwr_by_id(id), cls);
        // A level outside the slot rows has nowhere to go (and a huge one would make huge rows).
        if (L < 1 || L > spl_slots_cpp::row_len) continue;
        if (out.size() < static_cast<size_t>(L)) out.resize(static_cast<size_t>(L));
        out[static_cast<size_t>(L - 1)].push_back(id);
    }
}

void u_castable_spls(const unit_t& u, int32_t cls, spl_rows_t& out)
{
    std::vector<int32_t> ids;
    const int32_t clv = cls != 0 ? u_cls_lv_adv(u, cls) : 0;
    for (int32_t id : u.pwrs.act_list(0)) {
        const Pwr& p = pwr_by_id(id);
        if (!(p.flags & pwf_spl)) continue;
        if (cls != 0 && pwr_cls_lv_need(p, cls) > clv) continue;
        ids.push_back(id);
    }
    group_spls_by_ring(cls, ids, out);
}

const std::vector<int32_t>& spls_row_or_lower(const spl_rows_t& rows, int32_t n)
{
    static const std::vector<int32_t> empty;
    if (n < 0 || rows.empty()) return empty;
    for (size_t i = std::min(static_cast<size_t>(n), rows.size() - 1) + 1; i-- > 0;)
        if (!rows[i].empty()) return rows[i];
    return empty;
}

void clear_spl_rows(spl_rows_t& rows)
{
    for (auto& r : rows) std::fill(r.begin(), r.end(), 0);
}

void u_auto_prep_spls(unit_t& u)
{
    namespace ss = spl_slots_cpp;
    if (hr_spl_cd) return;
    const bool foreign = u.kind != ss::kind_built;
    const std::vector<int32_t> clss = u_prep_spl_clss(u);
    // Without a preparing class there is no preparation to keep.
    if (clss.empty()) return;
    for (int32_t c : clss) {
        std::vector<int32_t> slots;
        // A class without slots ends the preparation: the last preparation stays as it was.
        if (!day_slots(u, c, slots)) return;
        spl_rows_t& rows = u.prep_spls[c];
        rows.resize(slots.size());
        for (size_t i = 0; i < slots.size(); ++i) rows[i].resize(static_cast<size_t>(std::max(slots[i], 0)));
        if (!auto_prep_spls && !foreign) continue;
        spl_rows_t known;
        u_castable_spls(u, foreign ? 0 : c, known);
        if (known.empty()) return;
        for (size_t n = 0; n < rows.size(); ++n) ss::fill_row(rows[n], n, known);
    }
    u.last_prep_spls = u.prep_spls;
}

void u_auto_free_spls(unit_t& u)
{
    if (hr_spl_cd) return;
    for (int32_t c : u_free_spl_clss(u)) {
        std::vector<int32_t> slots;
        if (!day_slots(u, c, slots)) return;
        u.free_spls[c] = std::move(slots);
    }
}

bool use_free_slot(unit_t& u, int32_t id)
{
    if (!u.pwrs.has(id)) return false;
    bool used = false;
    spl_slots_cpp::for_spl_clss(u_free_spl_clss(u), pwr_by_id(id), [&](int32_t c, int32_t L) {
        if (used) return;
        auto it = u.free_spls.find(c);
        if (it == u.free_spls.end() || it->second.size() < static_cast<size_t>(L)) return;
        int32_t& left = it->second[static_cast<size_t>(L - 1)];
        if (left <= 0) return;
        --left;
        used = true;
    });
    return used;
}

int32_t free_spl_uses(const unit_t& u, int32_t id)
{
    if (!u.pwrs.has(id)) return 0;
    int64_t n = 0;
    spl_slots_cpp::for_spl_clss(u_free_spl_clss(u), pwr_by_id(id), [&](int32_t c, int32_t L) {
        auto it = u.free_spls.find(c);
        if (it != u.free_spls.end()) n += spl_slots_cpp::at_or_0(it->second, L - 1);
    });
    return clamp32(n);
}

int32_t free_spl_slots(const unit_t& u, int32_t id)
{
    if (!u.pwrs.has(id)) return 0;
    int64_t n = 0;
    spl_slots_cpp::for_spl_clss(u_free_spl_clss(u), pwr_by_id(id), [&](int32_t c, int32_t L) {
        std::vector<int32_t> slots;
        day_slots(u, c, slots);
        n += spl_slots_cpp::at_or_0(slots, L - 1);
    });
    return clamp32(n);
}

int32_t prep_count(const unit_t& u, int32_t id)
{
    if (id == 0) return 0;
    int64_t n = 0;
    for (int32_t c : u_prep_spl_clss(u)) {
        auto it = u.prep_spls.find(c);
        if (it != u.prep_spls.end()) n += spl_slots_cpp::count_in(it->second, id);
    }
    return clamp32(n);
}

int32_t last_prep_count(const unit_t& u, int32_t cls, int32_t id)
{
    auto it = u.last_prep_spls.find(cls);
    return it == u.last_prep_spls.end() || id == 0 ? 0 : spl_slots_cpp::count_in(it->second, id);
}

int32_t convert_prep_spls(unit_t& u, int32_t cls, int32_t id, bool count_only)
{
    namespace ss = spl_slots_cpp;
    spl_rows_t rows;
    u_castable_spls(u, cls, rows);
    // A spell without a slot level for the class (level 0 in the data) converts nothing.
    const int32_t i = ss::spl_lv(pwr_by_id(id), cls) - 1;
    if (i < 0) return 0;
    const std::vector<int32_t>& cvt = cls_by_id(cls).cvt_spls;
    int64_t total = 0;
    std::vector<Str> lines;
    std::vector<int32_t> values;
    for (size_t r = static_cast<size_t>(i); r < rows.size(); ++r)
        for (int32_t b : rows[r]) {
            if (b == id) continue;
            int32_t c = u.pwrs.entry(b).uses;
            if (cvt.empty() || !int_vec_has(cvt, b)) c = std::min(c, last_prep_count(u, cls, b));
            if (c <= 0) continue;
            if (count_only) {
                total += c;
                continue;
            }
            for (int32_t k = 0; k < c; ++k) {
                Str line;
                u_pwr_line(line, u, b, 0);
                lines.push_back(std::move(line));
                values.push_back(b);
            }
        }
    if (count_only) return clamp32(total);
    std::vector<int32_t> checked;
    if (!spl_slot_chk_box(lines, values, checked)) return 0;
    const auto n = static_cast<int32_t>(checked.size());
    for (int32_t v : checked) u.pwrs.add_uses(v, -1);
    u.pwrs.add_uses(id, n);
    if (!u.act_bar.has(id, 0)) u.act_bar.add(id, 0);
    if (scene_t* s = current_scene()) s->on_cmd(ui_msg_t{ss::cmd_act_bar, 0, 0, 0, 0}, nullptr);
    Str note = str_fmt(u"<c=qty>+%d </c>", n);
    note += mk_pwr_name(id, 0x1000000);
    ui_notify(note, 0xFFF8F8EE, 19, 1);
    return n;
}

void spl_slots_bind()
{
    u_lv_dev_hooks().spl_learn_counts = [](const unit_t& u, int32_t cls, int32_t clv) {
        std::vector<int32_t> out;
        spls_to_pick(u, cls, clv, out);
        return out;
    };
    u_gen_hooks().auto_prep_spls = u_auto_prep_spls;
    u_gen_hooks().auto_free_spls = u_auto_free_spls;
    u_pwrs_hooks().free_spls = [](const unit_t& u, const Pwr& p) { return free_spl_uses(u, p.id); };
    u_pwrs_hooks().spend_free_spl = [](unit_t& u, const Pwr& p) { use_free_slot(u, p.id); };
    u_pwrs_hooks().u_spl_day_uses = prep_count;
    // A spontaneous caster's daily uses of a spell are the free slots of its level.
    u_pwr_q_hooks().u_spl_bonus_uses = free_spl_slots;
}
