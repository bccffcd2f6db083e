// The mark-up texts of house rules: descriptions, list lines, item and power notes and the
// character note.
#include <algorithm>

#include "app/mk_fmt.h"
#include "base/int_arr.h"
#include "base/snippet.h"
#include "base/text_rec.h"
#include "rules/cls.h"
#include "rules/hr.h"
#include "rules/pwr_facts.h"
#include "rules/pwr.h"

// One set of hooks serves all callers: it is built on the first call and handed out by reference,
// so assigning a hook affects later texts. Empty hooks are normal, so readers test before calling.
hr_hooks_t& hr_hooks()
{
    static hr_hooks_t hooks;
    return hooks;
}

Str hr_pwr_name(int32_t pwr)
{
    const auto& seam = hr_hooks().pwr_name;
    return seam ? seam(pwr) : pwr_by_id(pwr).n;
}

std::vector<int32_t> hr_pwr_clss(int32_t pwr)
{
    const auto& seam = hr_hooks().pwr_clss;
    return seam ? seam(pwr) : pc_clss_granting(pwr);
}

int32_t hr_pwr_x_max(int32_t pwr)
{
    const auto& seam = hr_hooks().pwr_x_max;
    return seam ? seam(pwr) : pwr_by_id(pwr).x_max;
}

namespace hr_text_impl {

// A hook's text, empty without the hook.
Str hook_text(const std::function<Str(int32_t)>& fn, int32_t id)
{
    // Calling an empty std::function throws, hence the test. An item or skill without a hook still
    // gets its mark-up, just with an empty name.
    return fn ? fn(id) : Str();
}

// The classes a rule shows: its related classes, else those granting its powers and its own class.
std::vector<int32_t> shown_classes(const hr_t& hr)
{
    // Related classes replace the derived list completely: with rel_clss {3} and cls 5, only class
    // 3 is returned.
    if (!hr.rel_clss.empty())
        return hr.rel_clss;
    std::vector<int32_t> out;
    for (int32_t p : hr.pwrs)
        int_vec_add_unique(out, hr_pwr_clss(p));
    if (hr.cls != 0)
        int_vec_add_unique(out, {hr.cls});
    return out;
}

// The modifier badges: icon and signed amount, red when it does not help.
void add_mods(Str& out, const hr_t& hr)
{
    const struct {
        const char* name;
        int32_t v;
    } mods[] = {{"plyr_atk_mod", hr.plyr_atk_mod},
                {"plyr_def_mod", hr.plyr_def_mod},
                {"enmy_atk_mod", hr.enmy_atk_mod},
                {"enmy_def_mod", hr.enmy_def_mod}};
    // Zero entries are skipped, so v < 1 means negative here: -2 is drawn in "tr" as "-2", 1 in
    // "tg" as "+1". The field name also picks the hint text and the icon.
    for (const auto& m : mods)
        if (m.v != 0)
            out.append_fmt(u" <c=%S b t=$s_hr_%S><ico=ico/hr_%S>%+d</c>", m.v < 1 ? "tr" : "tg", m.name, m.name, m.v);
}

// Appends the list lines of the shown rules that pass a test, with one line break before the first.
template <class Test>
int32_t list_rules(Str& out, Test test)
{
    int32_t n = 0;
    for (const hr_t& r : hr_tbl) {
        if (!r.var || r.hide || !test(r))
            continue;
        // hr_list_line starts with its own break, so this extra one leaves a blank line before the
        // list. With no match out stays untouched and 0 is returned.
        if (n++ == 0)
            out.append(u"\n");
        hr_list_line(out, r);
    }
    return n;
}

}  // namespace hr_text_impl

Str hr_name(const hr_t& hr)
{
    if (!hr.key)
        return Str();
    Str key(u"s_");
    key.append_ansi(hr.key);
    return get_text(key).n;
}

void hr_text(Str& out, const hr_t& hr)
{
    namespace ht = hr_text_impl;
    const hr_hooks_t& h = hr_hooks();
    // Earlier content of out is lost, unlike in hr_list_line, which appends.
    out = Str();
    for (int32_t c : ht::shown_classes(hr))
        out.append_fmt(u"<ico20=clss/cls_%d t=#cls_%d_nb tk=cls_%d>", c, c, c);
    if (hr.cls != 0)
        out.append_fmt(u"<t=#cls_%d_nb tk=cls_%d c=fc_b>%s</t>%s", hr.cls, hr.cls, svc_cls_name(hr.cls),
                       u": ");
    if (!hr.pwrs.empty()) {
        for (int32_t p : hr.pwrs)
            out.append_fmt(u"<t=#pwr_%d tk=pwr_%d c=fc_b>%s</t>/", p, p, hr_pwr_name(p));
        // Each name ends in "/", so the last one is cut before the colon: "A/B: ". The cut belongs
        // inside the non-empty test, else it would eat text written earlier.
        out.drop_back(1);
        out.append(u": ");
    }
    if (!hr.itms.empty()) {
        for (int32_t i : hr.itms)
            out.append_fmt(u"<t=#itm_%d c=fc_b>%s</t>/", i, ht::hook_text(h.itm_name, i));
        out.drop_back(1);
        out.append(u": ");
    }
    if (hr.skl != 0)
        out.append_fmt(u"<t=#skl_%d tk=skl_%d c=fc_b><ico20=%s>%s</t>%s", hr.skl, hr.skl,
                       ht::hook_text(h.skl_icon, hr.skl), ht::hook_text(h.skl_name, hr.skl), u": ");
    out.append(hr_name(hr));
    if (!hr.hlp.empty()) {
        Str icon;
        mk_hlp_icon(icon, hr.hlp.c_str());
        out.append(u" ");
        out.append(icon);
    }
    ht::add_mods(out, hr);
    if (hr.id != 0)
        out.append(u" <ico=ico/pc t=$s_hr_pc>");
    if (hr.hide != 0)
        out.append(u" <ico20=ico/lock>");
}

void hr_text_by_id(Str& out, int32_t id)
{
    hr_text(out, hr_by_id(id));
}

void hr_list_line(Str& out, const hr_t& hr)
{
    // The pointer is tested before it is read; a rule without a variable shows as unchecked.
    const bool on = hr.var && *hr.var != 0;
    out.append(u"\n");
    out.append(mk_ico_icon(on ? u"_s_chk_1_16" : u"_s_chk_0_16", nullptr, 16));
    out.append(u" ");
    out.append(mk_ico_icon(u"_s_hr_o", nullptr, 16));
    out.append(u" ");
    Str name = hr_name(hr);
    name.append(u". ");
    out.append(mk_c_orange(name.c_str()));
}

int32_t hr_item_notes(Str& out, int32_t itm)
{
    return hr_text_impl::list_rules(out, [itm](const hr_t& r) { return int_vec_has(r.itms, itm); });
}

int32_t hr_power_notes(Str& out, int32_t pwr)
{
    const int32_t x_max = hr_pwr_x_max(pwr);
    if (x_max > 0) {
        Str note;
        // mk_hr_note overwrites its target, so the note is built apart and then appended. It is
        // not part of the returned count, which covers only listed rules.
        mk_hr_note(note, str_fmt(get_text(u"s_feat_x_max").n.c_str(), x_max).c_str());
        out.append(note);
    }
    // One test covers both lists, so a rule naming the power in pwrs and in rel_pwrs is still
    // listed once.
    return hr_text_impl::list_rules(out, [pwr](const hr_t& r) {
        return int_vec_has(r.pwrs, pwr) || int_vec_has(r.rel_pwrs, pwr);
    });
}

void u_hr_note(const std::vector<int32_t>& hrs, Str& out)
{
    if (hrs.empty())
        return;
    // The whole list sits inside the quoted t='...' attribute opened here and closed by the last
    // append, so nothing may return in between.
    out.append(u"<ico=ico/_s_hr t='^<c=ty>^$s_hr_based</c><hr>");
    for (int32_t id : hrs)
        out.append_fmt(u"^#hr_%d\n", id);
    out.drop_back(1);
    out.append(u"<hr><c=desc>^$s_hr_pc</c>'>");
}

void mk_hr_note(Str& out, const char16_t* text)
{
    out = str_fmt(u"\n\n<ico=ico/_s_hr> <c=o>%s</c>", text ? text : u"");
}

void mk_hr_note_dot(Str& out, const char16_t* text)
{
    out = str_fmt(u"\n\n<ico=ico/_s_hr_o> <c=o>%s%s</c>", text ? text : u"", u". ");
}

void mk_hlp_icon(Str& out, const char16_t* key)
{
    out = str_fmt(u"<ico=ico/_s_hlp t=$%s_nd>", key ? key : u"");
}
