// What the player reads of the scripted quests: the objectives, the stage list, the journal, the
// notes and the tooltip.
#include <algorithm>

#include "app/ani.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "gui/dlg.h"
#include "rules/fixed_ids.h"
#include "rules/skl.h"
#include "story/qst.h"
#include "units/party/u_pty.h"
#include "items/itm_spec.h"
#include "units/record/u_eqpts.h"
#include "units/ui/u_itm_line.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace qst_text_impl {

// The current value a counted check shows against its need.
int32_t qst_chk_current(const qst_chk_t& c)
{
    const plyr_pty_t& p = plyr_pty();
    // Gold, rep, sup and the member count are read live from the party, so the figure can fall
    // again; any other kind, the two win kinds included, shows the count kept in the check itself.
    switch (c.kind) {
    case qck_gold: return int32_t(p.gold);
    case qck_rep: return p.rep;
    case qck_sups: return p.sup;
    case qck_pcs: return int32_t(p.members.size());
    default: return c.count;
    }
}

// An id that site_exact does not find gives an empty name, so the line is still built, with a
// blank where the name would stand.
Str qst_site_name(int32_t id)
{
    const wsite_t* s = site_exact(id);
    return s ? site_disp_name(*s) : Str();
}

// The kind's "f" text filled for one check.
Str qst_chk_line(const qst_chk_t& c)
{
    const std::vector<qst_chk_type_t>& types = qst_chk_types();
    // A kind outside the table gets an empty text instead of an index past its end. The
    // conditional yields a temporary Str, which the reference keeps alive until the function
    // returns.
    const Str& f = c.kind >= 0 && size_t(c.kind) < types.size() ? types[size_t(c.kind)].f : Str();
    switch (c.kind) {
    case qck_itm: return str_fmt(f.c_str(), eqp_disp_name(c.itm));
    case qck_skl: return str_fmt(f.c_str(), skl_get(c.value).n);
    case qck_clr_site:
    case qck_send_to:
    case qck_dst_site: return str_fmt(f.c_str(), qst_site_name(c.value));
    case qck_dst_sites:
    case qck_dst_pt: return f;
    case qck_gold: case qck_rep: case qck_sups: case qck_pcs: case qck_wins: case qck_win_enc: {
        // A qck_win_enc check is shown against 1, whatever its value holds. A qck_wins check with
        // value 3 and count 1 ends in 1/3. Nothing caps the first figure, so 250 gold against a
        // need of 100 reads 250/100.
        const int32_t need = c.kind == qck_win_enc ? 1 : c.value;
        Str s = str_fmt(f.c_str(), str_fmt(u"<c=ty>%d</c>", need));
        s += str_fmt(u"<r><c=tb8>%d</c><c=ta>/%d</c></r>", qst_chk_current(c), need);
        return s;
    }
    default: return f;
    }
}

}  // namespace qst_text_impl

const char16_t* qst_title_key(int32_t mode)
{
    switch (mode) {
    case 1: return u"qst_updated_c";
    case 2: return u"qst_done";
    default: return u"qst_new";
    }
}

Str qst_objectives(const qst_t& q, const qst_stage_t& s, const Str& indent, bool done)
{
    (void)q;
    // A stage's own text replaces the list: its checks are not evaluated and done has no effect.
    // The indent goes before the text once, not before each line within it.
    if (!s.obj_str.empty())
    {
        Str out = indent;
        out += s.obj_str;
        return out;
    }
    std::vector<bool> ok;
    // Called for the flags it writes to ok, which the loop reads by the same index as chks. With
    // done set the flags are passed over and each check gets mark 1.
    qst_stage_fulfilled(s, &ok);
    Str out;
    for (size_t i = 0; i < s.chks.size(); ++i) {
        if (i)
            out += u"\n";
        out += indent;
        out += str_fmt(u"<ico=ico/qst_chk_%d> ", done || ok[i] ? 1 : 0);
        out += qst_text_impl::qst_chk_line(s.chks[i]);
    }
    return out;
}

Str qst_stage_list(const qst_t& q, bool with_objs, bool done)
{
    Str out = q.d;
    if (q.stages.empty())
        return out;
    // Stage 5 of a three-stage quest becomes 2 and a negative one 0, so the index below is valid.
    // The empty case has to return first: with no stages the upper bound would be -1, below the
    // lower, which std::clamp does not allow.
    const int32_t cur = std::clamp<int32_t>(q.stage, 0, int32_t(q.stages.size()) - 1);
    for (int32_t i = 0; i <= cur; ++i) {
        const qst_stage_t& s = q.stages[size_t(i)];
        // A quest with a single stage gets no stage heading, and so shows neither that stage's
        // name nor its text.
        if (q.stages.size() > 1) {
            out += i == 0 ? u"\n\n" : u"\n";
            const Str head = str_fmt(u"<ico=ico/qst_sub>%d. %s", i + 1, s.n);
            if (i < cur)
                out += str_fmt(u"<b c=ta>%s</b>", head);
            else
                out += str_fmt(u"<b c=ty hr=b>%s</b>\n%s", head, s.d);
        }
        if (i == cur && with_objs && !(q.flags & qf_hidden) && !s.chks.empty()) {
            out += str_fmt(u"\n\n<b c=ty hr=b>%s%s</b>\n", text_name(u"qst_objs"), Str(u": "));
            out += qst_objectives(q, s, Str(), done);
        }
    }
    return out;
}

Str qst_log_text()
{
    Str out;
    for (int32_t id : qst_st().my) {
        const qst_t& q = qst_get(id);
        // The quest's lines sit inside one link named #qst_ plus its id, the prefix qst_trk_on_msg
        // looks for when the tracker is clicked.
        out += str_fmt(u"<t=#qst_%d>", id);
        out += str_fmt(u"<ico=ico/qst_main> %s\n", q.n);
        if (q.stages.size() > 1)
            out += str_fmt(u"<x=16> <ico=ico/qst_sub> %s\n", qst_cur_stage(q).n);
        if (!(q.flags & qf_hidden)) {
            const Str objs = qst_objectives(q, qst_cur_stage(q), Str(u"<x=16> "), false);
            if (!objs.empty()) {
                out += objs;
                out += u"\n";
            }
        }
        out += u"</t>\n";
    }
    return out;
}

Str qst_log_note_text(const qst_t& q, int32_t mode)
{
    const Str what = mode == 1 ? qst_cur_stage(q).n : q.n;
    return str_fmt(u"<t=#qst_%d tip_md=no_hot><c=twc><ico32=ico/qst_main> %s%s</c><f=b6>%s</f></t>", q.id,
                   text_name(qst_title_key(mode)), Str(u": "), what);
}

void qst_log_msg(int32_t id, int32_t mode)
{
    const qst_t& q = qst_get(id);
    const Str what = mode == 1 ? qst_cur_stage(q).n : q.n;
    const Str line = str_fmt(u"<ico=ico/qst_main> %s%s%s", text_name(qst_title_key(mode)), Str(u": "), what);
    // High on the screen: the quest window opens centred with it and its title line lies where a
    // centre note would start.
    ani_notify_and_log(qst_log_note_text(q, mode), line, 0xFFF8F8EE, 17, 4);
}

Str qst_tip(int32_t id)
{
    const qst_t& q = qst_get(id);
    Str out = str_fmt(u"<h1 c=ty>%s</h1>\n", q.n);
    out += qst_stage_list(q, false, false);
    return out;
}

// In mode 2 the second area holds the rewards, so the stage list carries the objectives, all met.
Str qst_win_text1(const qst_t& q, int32_t mode) { return qst_stage_list(q, mode == 2, mode == 2); }

Str qst_win_text2(const qst_t& q, int32_t mode)
{
    if (mode == 2) {
        Str out = str_fmt(u"<h1 c=ty>%s</h1>\n", text_name(u"qst_rewards"));
        // The experience and the gold are rewards too: they show as their credit items, and every
        // line its count, so "two draughts" does not read as one.
        std::vector<itm2_t> items;
        if (q.xp > 0)
            items.emplace_back(fid::itm_tpl_itm_xp, q.xp);
        if (q.gold > 0)
            items.emplace_back(fid::itm_tpl_itm_gold, q.gold);
        if (!q.itms.empty())
            parse_item_list(q.itms.c_str(), items);
        out += items.empty() ? text_name(u"s_none") : mk_itm_lines(items, il_cnt_many);
        return out;
    }
    // Tested after mode 2, so a hidden quest keeps its objectives back but still lists its
    // rewards.
    if (q.flags & qf_hidden)
        return Str();
    Str out = str_fmt(u"<h1 c=ty>%s</h1>\n", text_name(u"qst_objs"));
    out += qst_objectives(q, qst_cur_stage(q), Str(), false);
    return out;
}
