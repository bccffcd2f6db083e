/*
 * Asks for the decisions that come with a class level and writes the answers straight into the
 * unit. apply_level_up_choices runs the steps in a fixed order, and each step returns at once when
 * its choice is not due. A step that asks here builds item lines with matching values and goes
 * through ask_list or ask_text to lv_choice_ask, which uses the test hook or the real popup. Steps
 * read the unit's class levels and powers, so both must be up to date before the call. For units
 * made from a build, u_bld_lv_choices takes presets instead of asking.
 */
#include "units/progress/u_lv_choices.h"

#include <algorithm>
#include <set>

#include "gui/box.h"
#include "gui/sel_box.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "rules/cls.h"
#include "rules/cls_fmt.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/u_bld.h"
#include "rules/vocab.h"
#include "base/debug_out.h"
#include "base/utf.h"
#include "units/ui/u_itm_line.h"
#include "units/progress/u_cls.h"
#include "units/make/u_companions.h"
#include "units/progress/u_lv_dev.h"
#include "units/powers/u_pwr_q.h"
#include "units/record/u_unit.h"

namespace {

// Fixed powers and classes of the choices.
constexpr int32_t pwr_fav_enms_due = 1049;
constexpr int32_t pwr_fav_enm_bns = 1546;
constexpr int32_t pwr_anm_cmp = 1051;
constexpr int32_t pwr_fav_wpn = 1400;
constexpr int32_t pwr_bns_spls = 1270;
constexpr int32_t cls_fav_enm = 9;
constexpr int32_t cls_drg_anc = 37;
constexpr int32_t cls_elm_tp = 48;
constexpr int32_t tpl_nwpns = 26;

// Drops the last line break of a list text.
Str chop_nl(Str s)
{
    if (!s.empty() && s.view().back() == u'\n') s = Str(s.view().substr(0, s.view().size() - 1));
    return s;
}

// The real popup of the choice lists.
int32_t popup(const lv_ask_t& q)
{
    // Every line ends with a line break: the empty last line is no choice (it would answer with
    // its index). A negative width asks for that many rows, which the list takes as its height.
    const Str items = chop_nl(q.items);
    const int32_t rows = q.width < 0 ? q.width : 0, width = q.width < 0 ? 0 : q.width;
    if (!q.text_list)
        return show_choice_list(items, q.values, q.flags, box_txt_t(q.caption), rows, width, lvc_font, lvc_item_h);
    // The text list answers with the line index: values 1..n shifted back, cancel gives -1.
    std::vector<int32_t> idx;
    // The last line break is already cut off, so the number of lines is the number of breaks plus
    // one.
    for (size_t i = 0, n = static_cast<size_t>(std::count(items.view().begin(), items.view().end(), u'\n')) + 1;
         i < n; ++i)
        idx.push_back(static_cast<int32_t>(i) + 1);
    return show_choice_list(items, idx, q.flags, box_txt_t(q.caption), rows, width, lvc_font, lvc_item_h) - 1;
}

// Choice list of a class feature.
int32_t ask_list(const Str& items, std::vector<int32_t> values, int32_t flags, const Str& caption, int32_t width = 0)
{
    lv_ask_t q;
    q.items = items;
    q.values = std::move(values);
    q.flags = flags;
    q.caption = caption;
    q.width = width;
    return lv_choice_ask(q, popup);
}

// Text list of favoured enemies: the chosen index, negative when cancelled.
int32_t ask_text(const Str& items, const Str& caption)
{
    // The values stay empty, as popup numbers the lines of a text list itself.
    lv_ask_t q;
    q.text_list = true;
    q.items = items;
    q.flags = lvc_wpn_enm;
    q.caption = caption;
    return lv_choice_ask(q, popup);
}

Str tname(const char16_t* key) { return get_text(key).n; }

// Bonus steps of enemy i: a missing entry (older saves) counts one step.
int32_t steps_at(const unit_t& u, size_t i) { return i < u.fav_enms_n.size() ? u.fav_enms_n[i] : 1; }

// Raises enemy i by one step, padding the step list up to it first.
void raise_enm(unit_t& u, size_t i)
{
    // Padding with 1 agrees with steps_at, which reads a missing entry as 1; an enemy without an
    // entry therefore goes from 1 to 2.
    if (u.fav_enms_n.size() <= i) u.fav_enms_n.resize(i + 1, 1);
    ++u.fav_enms_n[i];
}

// Appends a new favoured enemy with one step; the step list is brought to the same length.
void add_enm(unit_t& u, int32_t code)
{
    // This has to run before the new enemy is pushed: it gives older enemies without an entry
    // their 1 and cuts surplus entries, so that both lists then grow together and share their
    // indexes.
    u.fav_enms_n.resize(u.fav_enms.size(), 1);
    u.fav_enms.push_back(code);
    u.fav_enms_n.push_back(1);
}

// Favoured enemies as text-list lines.
Str enm_lines(const std::vector<int32_t>& codes)
{
    Str s;
    for (int32_t c : codes) s.append_fmt(u"%s\n", u_tp_code_text(c));
    return chop_nl(s);
}

void step_fami(unit_t& u, int32_t c)
{
    // A familiar is chosen once, as a nonzero fami ends the step. The level is not tested, so
    // after a cancel the question returns at the next level in a class with this flag.
    if (u.fami != 0 || !(cls_by_id(c).flags & clsf_fami)) return;
    Str items;
    std::vector<int32_t> vals;
    // Kinds start at 1 because 0 in fami means no familiar and is also the answer on cancel.
    for (int32_t k = 1; k <= 8; ++k) {
        items.append_fmt(u"<t=#fami_%d_bnd tm=no_hot><ico24=%s> %s</t>\n", k, str_fmt(u"familiars/fami_%d", k),
                         fami_rec(k).n);
        vals.push_back(k);
    }
    const int32_t a = ask_list(items, vals, lvc_cls_feat, tname(u"s_fami"));
    if (a != 0) u.fami = a;
}

void step_fav_wpn(unit_t& u)
{
    if (u.fav_wpn != 0 || !u.pwrs.has(pwr_fav_wpn)) return;
    // The first row is offered without a proficiency test; its value is the template id tpl_nwpns.
    Str items = mk_itm_line(itm2_t(tpl_nwpns, 1), 512);
    items.append_fmt(u" / <t=$s_nwpns_nd tm=no_hot><ico32=ico/nwpn> %s</t>\n", tname(u"s_nwpns"));
    std::vector<int32_t> vals{tpl_nwpns};
    std::set<int32_t> groups;
    for (int32_t t : itm_list("itms_wpn")) {
        if (!u.wpn_prof(t, false)) continue;
        const int32_t g = item_template(t).sub;
        // A group gets its header when its first weapon turns up. The header needs a value of its
        // own, or all later values would slip by one line. Weapons of one group must follow each
        // other in itm_list, or they end up under another group's header.
        if (groups.insert(g).second) {
            items.append_fmt(u"<m hr c=ty f=b+>%s</m>\n", wpn_grp_by_id(g).n);
            vals.push_back(lvc_header);
        }
        items.append_fmt(u"%s\n", mk_itm_line(itm2_t(t, 1), 512));
        vals.push_back(t);
    }
    // A cancel stores 0, which leaves the choice open, so the question comes back at the next
    // level up.
    u.fav_wpn = ask_list(items, vals, lvc_wpn_enm, tname(u"s_sel_fav_wpn"), -15);
}

void step_anm_cmp(unit_t& u)
{
    if (u.pwrs.has(pwr_anm_cmp) && u.anm_cmp == 0) u_choose_anm_cmp_upto(u, 1, 0x400000);
}

void step_bns_feat(unit_t& u, int32_t c, int32_t L)
{
    const auto& sel = cls_by_id(c).sel_pwrs;
    // sel_pwrs maps a class level to the powers offered there; a level without an entry has no
    // choice.
    const auto it = sel.find(L);
    if (it == sel.end()) return;
    std::vector<int32_t> open;
    for (int32_t p : it->second) {
        // A class record naming a power that does not exist offers nothing for it.
        if (!pwr_exists(p)) {
            debug_print(str_fmt(u"class %d: \"sel_pwrs\" names no power %d, skipped", c, p));
            continue;
        }
        // Powers the unit already has are not offered again.
        if (!u.pwrs.has(p)) open.push_back(p);
    }
    if (open.empty()) return;
    // A single remaining power is granted without a question.
    if (open.size() == 1) {
        u.pwrs.add(open[0], true);
        return;
    }
    Str items;
    for (int32_t p : open) items.append_fmt(u"<t=#pwr_%d_nd>%s</t>\n", p, pwr_by_id(p).n);
    const int32_t a = ask_list(items, open, lvc_cls_feat, tname(u"s_bns_feats"));
    if (a != 0) u.pwrs.add(a, true);
}

void step_adv(unit_t& u, int32_t c, int32_t L)
{
    const uint32_t f = cls_by_id(c).flags;
    if (!(f & (clsf_adv_any | clsf_adv_arcane | clsf_adv_divine))) return;
    // The class to advance is asked for once: at level 1, or at level 2 for a class whose first
    // level shares nothing in cls_cl_share.
    if (L != ((f & clsf_adv_lv2) ? 2 : 1)) return;
    const std::pair<uint32_t, int32_t> kinds[] = {{clsf_adv_any, 3}, {clsf_adv_arcane, 1}, {clsf_adv_divine, 2}};
    // Each flag asks its own question, so a class with both the arcane and the divine flag can
    // record two pairs.
    for (const auto& [bit, kind] : kinds) {
        if (!(f & bit)) continue;
        const int32_t a = u_choose_cls_of_kind(u, kind, cls_kind_caption(kind), false);
        // Both ids go in together, because u_cls_lv_adv and u_adv_clss read adv_cores two at a
        // time. A cancel records no pair.
        if (a != 0) u.adv_cores.insert(u.adv_cores.end(), {c, a});
    }
}

void step_drg_anc(unit_t& u, int32_t c, int32_t L)
{
    if (c != cls_drg_anc || L != 1) return;
    Str items;
    // The lines follow the order of drg_ancs, which is also passed as the values, so each line
    // answers with its own id.
    for (int32_t id : drg_ancs) items.append_fmt(u"<c=ty>%s</c> - %s\n", drg_anc_name(id), drg_anc_breath_text(id));
    Str cap = tname(u"s_drg_anc");
    cap += help_icon_text("s_drg_anc");
    u.drg_anc = ask_list(items, drg_ancs, lvc_cls_feat, cap);
}

void step_bns_spls(unit_t& u, int32_t c, int32_t L)
{
    const int32_t lv = cls_pwr_lv(c, pwr_bns_spls);
    // A level of 0 means that the class does not bring this power; otherwise the question comes
    // only at the level that does.
    if (lv == 0 || lv != L) return;
    Str cap = tname(u"s_zdr_spls");
    cap += help_icon_text("s_zdr_spls");
    // With single set, a lone candidate is taken without asking. Having no candidate or cancelling
    // stores 0.
    u.bns_spls_cls = u_choose_cls_of_kind(u, 3, cap, true);
}

void step_elm_tp(unit_t& u, int32_t c, int32_t L)
{
    if (c != cls_elm_tp || L != 1) return;
    Str items;
    for (int32_t id : elm_tps) items.append_fmt(u"%s\n", elm_tp_name(id));
    Str cap = tname(u"s_elm_cmp");
    cap += help_icon_text("s_elm_cmp");
    u.elm_tp = ask_list(items, elm_tps, lvc_cls_feat, cap);
}

// Familiar records of "famis", read on first use.
std::vector<text2_t>& fami_recs()
{
    // A static inside a function is built on first use, so it does not depend on the order in
    // which other files set up their globals.
    static std::vector<text2_t> v;
    return v;
}
bool& fami_read()
{
    static bool done = false;
    return done;
}

}  // namespace

lv_choice_hooks_t& lv_choice_hooks()
{
    static lv_choice_hooks_t h;
    return h;
}

void lv_choice_hooks_reset() { lv_choice_hooks() = {}; }

int32_t lv_choice_ask(const lv_ask_t& q, int32_t (*shown)(const lv_ask_t& q))
{
    // An empty std::function tests false, and then the popup passed by the asking place runs.
    const auto& seam = lv_choice_hooks().ask;
    return seam ? seam(q) : shown(q);
}

const text2_t& fami_rec(int32_t kind)
{
    static const text2_t empty;
    if (!fami_read()) {
        // The flag is set before the read, so a missing table is reported once and not on every
        // call.
        fami_read() = true;
        read_text_table_v(fami_recs(), u"famis");
        if (fami_recs().empty()) debug_print(u"\"famis\" is missing or empty: familiars have no names");
    }
    // The negative test comes first, since a negative kind cast to size_t would turn into a huge
    // index.
    if (kind < 0 || static_cast<size_t>(kind) >= fami_recs().size()) return empty;
    return fami_recs()[static_cast<size_t>(kind)];
}

void fami_recs_reset()
{
    // References that fami_rec returned to table rows become invalid here, so none may be kept
    // across a reset.
    fami_recs().clear();
    fami_read() = false;
}

Str help_icon_text(const char* key) { return str_fmt(u" <ico=ico/_s_hlp t=$%s_nd>", str_from_utf8(key)); }

std::vector<int32_t> vec_minus(const std::vector<int32_t>& a, const std::vector<int32_t>& b)
{
    std::vector<int32_t> out;
    // Order and repeats of a are kept: {4, 7, 4, 9} minus {7} gives {4, 4, 9}.
    for (int32_t v : a)
        if (std::find(b.begin(), b.end(), v) == b.end()) out.push_back(v);
    return out;
}

void u_add_pwrs(u_pwrs_t& p, const std::vector<int32_t>& ids, bool effects, uint32_t extra)
{
    for (int32_t id : ids) p.add(id, effects, extra);
}

Str cls_kind_caption(int32_t kind)
{
    static const char16_t* const keys[] = {u"s_sel_cbt_cls", u"s_sel_arcane_cls", u"s_sel_divine_cls",
                                           u"s_sel_cst_cls"};
    return kind >= 0 && kind <= 3 ? tname(keys[kind]) : Str();
}

int32_t u_choose_cls_of_kind(unit_t& u, int32_t kind, const Str& caption, bool single)
{
    // An unknown kind needs a lasting empty list for the reference to bind to; it then ends as no
    // candidates and returns 0.
    static const std::vector<int32_t> none;
    const std::vector<int32_t>& list = kind == 1   ? clss_arcane
                                       : kind == 2 ? clss_divine
                                       : kind == 3 ? clss_spl
                                       : kind == 0 ? clss_plain
                                                   : none;
    Str items;
    std::vector<int32_t> cands;
    for (int32_t c : list) {
        const int32_t L = class_level(u, c);
        // A caster still below its first ring level shares nothing and is left out, even though
        // the unit has the class.
        if (L <= 0 || cls_cl_share(c, L) <= 0) continue;
        items.append_fmt(u"%s\n", cls_line_text(L, c, cls_by_id(c).n));
        cands.push_back(c);
    }
    if (cands.empty()) return 0;
    // Only callers that pass single skip the question; step_adv passes false and shows a list even
    // for one class.
    if (single && cands.size() == 1) return cands[0];
    return ask_list(items, cands, lvc_cls_feat, caption);
}

void u_fav_enm_step(unit_t& u, int32_t c, int32_t bld)
{
    if (c != cls_fav_enm) return;
    size_t n = u.fav_enms.size();
    const int32_t due = u.pwrs.count(pwr_fav_enms_due);
    // The count of the power says how many enemies the unit should have by now. One call adds at
    // most one, and a cancelled one is still due at the next class 9 level.
    if (due <= static_cast<int32_t>(n)) return;
    if (bld != 0) {
        const u_bld_t& b = u_bld_by_id(bld);
        // Presets are taken by position: a unit with 2 enemies gets entry 2, the third of the
        // build's list.
        if (b.sel_fav_enms.size() > n) {
            add_enm(u, b.sel_fav_enms[n]);
            ++n;
        }
        if (n > 1) {
            // Only the first fav_enms_ex_n enemies compete for the raise. The one with the fewest
            // steps gets it, the earliest on a tie: steps 3, 1, 1 raise index 1. With a limit of 0
            // or less the first enemy is raised.
            const int32_t m = std::min(static_cast<int32_t>(n), b.fav_enms_ex_n);
            size_t best = 0;
            for (size_t i = 1; m > 0 && i < static_cast<size_t>(m); ++i)
                if (steps_at(u, i) < steps_at(u, best)) best = i;
            raise_enm(u, best);
        }
        return;
    }
    if (n < fav_enms.size()) {
        const std::vector<int32_t> open = vec_minus(fav_enms, u.fav_enms);
        if (!open.empty()) {
            const int32_t i = ask_text(enm_lines(open), tname(u"s_sel_new_fav_enm"));
            // A cancelled new enemy also skips the raise of this level.
            if (i < 0 || static_cast<size_t>(i) >= open.size()) return;
            add_enm(u, open[static_cast<size_t>(i)]);
            ++n;
        }
    }
    // The first enemy brings no raise. From the second on, each new enemy also raises one of the
    // list, which may be the new one itself.
    if (n > 1) {
        const int32_t i = ask_text(enm_lines(u.fav_enms), tname(u"s_sel_old_fav_enm"));
        if (i >= 0 && static_cast<size_t>(i) < u.fav_enms.size()) raise_enm(u, static_cast<size_t>(i));
    }
}

void apply_level_up_choices(unit_t& u, int32_t c, int32_t L)
{
    // The order matters for powers: one that step_bns_feat adds comes too late for the
    // favoured-weapon, enemy and companion steps of the same call.
    step_fami(u, c);
    step_fav_wpn(u);
    u_fav_enm_step(u, c, 0);
    step_anm_cmp(u);
    step_bns_feat(u, c, L);
    step_adv(u, c, L);
    step_drg_anc(u, c, L);
    step_bns_spls(u, c, L);
    step_elm_tp(u, c, L);
}

void u_bld_lv_choices(unit_t& u, int32_t c, int32_t L, int32_t bld)
{
    (void)L;
    u_fav_enm_step(u, c, bld);
    // A companion already chosen is kept, and one is set only when the unit has the power for it.
    if (!u.pwrs.has(pwr_anm_cmp) || u.anm_cmp != 0) return;
    if (bld != 0)
        u.anm_cmp = u_bld_by_id(bld).anm_cmp;
    else
        u_choose_anm_cmp_upto(u, 1, 0x400000);
}

int32_t u_fav_enm_bns(const unit_t& u, const unit_t& t)
{
    for (size_t i = 0; i < u.fav_enms.size(); ++i) {
        const int32_t code = u.fav_enms[i];
        bool hit = false;
        // A code up to 100 is a plain creature type. Above that the last two digits are a subtype,
        // and only the subtype is compared: 703 matches any target with subtype 3. With last
        // digits 00 the hundreds are the type, so 700 matches type 7.
        if (code <= 100)
            hit = code == t.creature_tp();
        else if (code % 100 != 0) {
            const auto& subs = t.sub_tps_of();
            hit = std::find(subs.begin(), subs.end(), code % 100) != subs.end();
        } else
            hit = code / 100 == t.creature_tp();
        // The first match in list order decides and later ones do not add up, even if they have
        // more steps. Each step is worth 2, so 3 steps add 6 to the value of the power.
        if (hit) return u_pwr_cnt_val(u, pwr_fav_enm_bns) + 2 * steps_at(u, i);
    }
    return 0;
}

Str u_fav_enms_text(const unit_t& u)
{
    Str s;
    // The number shown is the part from the steps alone, without the power value that
    // u_fav_enm_bns adds.
    for (size_t i = 0; i < u.fav_enms.size(); ++i)
        s.append_fmt(u"<c=g>%+d</c> %s\n", 2 * steps_at(u, i), u_tp_code_text(u.fav_enms[i]));
    return chop_nl(s);
}
