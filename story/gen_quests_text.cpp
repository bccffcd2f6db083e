// What the player reads of the generated quests: icons, the summary line, the quest text, the
// objective lines, the journal entries, the log notes and the tooltip.
#include <algorithm>

#include "app/ani.h"
#include "app/mk_fmt.h"
#include "app/tex.h"
#include "base/mk_state.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "gui/dlg.h"
#include "gui/log.h"
#include "rules/mon.h"
#include "rules/skl.h"
#include "story/gen_quests.h"
#include "units/ui/u_itm_line.h"
#include "units/ui/u_itm_ui.h"
#include "world/site_texts.h"
#include "world/sites.h"

namespace gen_quest_text_impl {

// Keys of the counted types 1 to 6 and 10: the quest text's form and the journal's word.
struct gen_quest_cnt_keys_t {
    int32_t type;
    const char16_t* quest;
    const char16_t* journal;
};
constexpr gen_quest_cnt_keys_t gen_quest_cnt_keys[] = {
    {aot_mons, u"s_do_mons", u"s_mons"},   {aot_wmons, u"s_do_wmons", u"s_wmons"}, {aot_ress, u"s_do_ress", u"s_ress"},
    {aot_dgns, u"s_do_dgns", u"s_dgns"},   {aot_jobs, u"s_do_jobs", u"s_jobs"},    {aot_wqsts, u"s_do_wqsts", u"s_wqsts"},
    {aot_traps, u"s_do_traps", u"s_traps"},
};

const gen_quest_cnt_keys_t* gen_quest_cnt_of(int32_t type)
{
    for (const gen_quest_cnt_keys_t& k : gen_quest_cnt_keys)
        if (k.type == type)
            return &k;
    return nullptr;
}

Str gen_quest_mon_link(int32_t id)
{
    return str_fmt(u"<t=#mon_%d tw=-1024>%s</t>", id, mon_by_id(id).n);
}

// The names of "a|b|c".
std::vector<Str> gen_quest_split(const Str& s)
{
    // Empty text gives no names, but empty parts are kept: "a||b" gives "a", "" and "b", and "a|"
    // ends with an empty name.
    std::vector<Str> out;
    const std::u16string_view v = s.view();
    if (v.empty())
        return out;
    size_t from = 0;
    for (size_t bar = v.find(u'|'); bar != v.npos; bar = v.find(u'|', from)) {
        out.emplace_back(v.substr(from, bar - from));
        from = bar + 1;
    }
    out.emplace_back(v.substr(from));
    return out;
}

// Positive modulo: a quest id picks one of n entries.
size_t gen_quest_pick(int32_t id, size_t n) { return size_t((int64_t{id} % int64_t(n) + int64_t(n)) % int64_t(n)); }

// The target text of a kill, groups or treat objective.
Str gen_quest_tgt_text(const gen_quest_t& q, const gen_quest_obj_t& o)
{
    // A kill objective names one entry, with listed names preferred to targets. The quest id picks
    // it, so a quest keeps showing the same one: id 1204 with three names gives 1204 % 3 = 1, the
    // second. The emptiness checks also keep gen_quest_pick from dividing by zero.
    if (o.type == aot_kill) {
        const std::vector<Str> ns = gen_quest_split(o.ns);
        if (!ns.empty())
            return ns[gen_quest_pick(q.id, ns.size())];
        if (o.tgts.empty())
            return Str();
        return gen_quest_mon_link(o.tgts[gen_quest_pick(q.id, o.tgts.size())]);
    }
    // Groups and treat objectives show a label with the full list in its hover: ns with each bar
    // turned into a line break, or else the targets' names, one per line.
    Str tip;
    if (!o.ns.empty()) {
        std::u16string t(o.ns.view());
        std::replace(t.begin(), t.end(), u'|', u'\n');
        tip = Str(std::u16string_view(t));
    } else {
        for (size_t i = 0; i < o.tgts.size(); ++i) {
            if (i)
                tip += u'\n';
            tip += mon_by_id(o.tgts[i]).n;
        }
    }
    // With no gn, the first target's name and "..." stand in; with no targets either, the label
    // stays empty.
    Str text = o.gn;
    if (text.empty() && !o.tgts.empty()) {
        text = mon_by_id(o.tgts.front()).n;
        text += u"...";
    }
    return str_fmt(u"<t=\"%s\" c=b>%s</t>", tip, text);
}

const Str& tx(const char16_t* key) { return get_text(key).n; }

}  // namespace gen_quest_text_impl

Str gen_quest_icon(const gen_quest_t& q, bool large)
{
    const char16_t* sfx = large ? u"_32" : u"";
    if (q.kind == aqk_world) {
        // World quests share an icon per hundred ids: 1234 - 34 looks for "ico/qst_1200", or
        // "ico/qst_1200_32" when large. If no such image exists, the icon of the kind is used.
        const Str own = str_fmt(u"ico/qst_%d%s", q.id - q.id % 100, sfx);
        if (image_exists(own))
            return own;
    }
    // The masked state goes into the name as a number, 0 or the flag's own value, so the image
    // names depend on the value of aqs_complete.
    return str_fmt(u"ico/qst_%d_%d%s", q.kind, q.state & aqs_complete, sfx);
}

Str gen_quest_tgt_icon(int32_t kind) { return str_fmt(u"ico/qst_%d_2", kind); }

// The journal form shows progress where it is counted and colours met objectives; the other form
// gives the wording for the quest text. Many formats come from the text records, so their
// placeholders must match the arguments passed here in number, order and type.
Str gen_quest_obj_text(const gen_quest_t& q, const gen_quest_obj_t& o, bool journal)
{
    using namespace gen_quest_text_impl;
    Str body;
    if (const gen_quest_cnt_keys_t* k = gen_quest_cnt_of(o.type)) {
        body = journal ? str_fmt(u"%d/%d %s", o.prg, o.amt, tx(k->journal)) : str_fmt(text_count_form(k->quest, o.amt).c_str(), o.amt);
    } else if (o.type == aot_kill || o.type == aot_grps || o.type == aot_trts) {
        const Str t = gen_quest_tgt_text(q, o);
        if (journal)
            body = str_fmt(u"%d/%d %s", o.prg, o.amt, t);
        else if (o.type == aot_kill)
            body = str_fmt(tx(u"s_do_kill").c_str(), t);
        else
            body = str_fmt(tx(o.type == aot_grps ? (o.amt == 1 ? u"s_do_grps_1" : u"s_do_grps")
                                                  : (o.amt == 1 ? u"s_do_trts_1" : u"s_do_trts"))
                               .c_str(),
                           o.amt, t);
    } else if (o.type == aot_site) {
        body = str_fmt(tx(u"s_go_site").c_str(), site_link_by_id(o.amt));
    } else if (o.type == aot_pt) {
        body = str_fmt(tx(u"s_go_pt").c_str(), o.pt.x, o.pt.y);
    } else {
        // amt is an amount for gold, rep and sup but a skill id for aot_skl; items use o.itm
        // instead. An unknown type leaves the text empty.
        Str what;
        switch (o.type) {
        case aot_gold: what = mk_gold(o.amt, 0); break;
        case aot_rep: what = mk_rep_text(o.amt); break;
        case aot_sup: what = str_fmt(u"%d <ico=ico/sup>", o.amt); break;
        case aot_itm: what = itm_list_line(o.itm, 0); break;
        case aot_skl: what = mk_skl_link(o.amt, 0, 16); break;
        default: break;
        }
        body = journal ? what : str_fmt(u"%s: %s", tx(u"s_own"), what);
    }
    // Asked afresh rather than read from q.state, so the colour goes away again if, say, the
    // needed gold is spent.
    if (journal && gen_quest_obj_done(o))
        return str_fmt(u"<c=g>%s</c>", body);
    return body;
}

Str gen_quest_summary(const gen_quest_t& q)
{
    // The hover tag opened here spans the whole summary and is closed after the last objective; an
    // early return between would leave it open.
    Str out = str_fmt(u"<t=#qst_%d><ico=%s> <c=y b>%s</c>\n", q.id, gen_quest_icon(q, false), q.n);
    for (size_t i = 0; i < q.objs.size(); ++i) {
        if (i)
            out += u'\n';
        out += gen_quest_obj_done(q.objs[i]) ? u"<ico=ico/_s_chk_1_16> " : u"<ico=ico/_s_chk_0_16> ";
        out += gen_quest_obj_text(q, q.objs[i], true);
    }
    out += u"</t>";
    return out;
}

Str gen_quest_text(const gen_quest_t& q, int32_t mode)
{
    using namespace gen_quest_text_impl;
    const Str head = q.kind == aqk_world ? str_fmt(tx(u"s_wqst").c_str(), q.n) : q.n;
    Str out = str_fmt(u"<h1 c=ty>%s</h1>\n", head);
    // q.d also serves at hand-in when q.e is empty.
    out += (mode & aqm_hand_in) && !q.e.empty() ? q.e : q.d;
    out += str_fmt(u"\n\n<h1 c=ty>%s</h1>\n", tx(u"qst_objs"));
    for (size_t i = 0; i < q.objs.size(); ++i) {
        // Each objective ends in a line break, so the next heading needs just one more for a blank
        // line, where the one before needs two.
        out += gen_quest_obj_text(q, q.objs[i], false);
        out += u'\n';
    }
    out += str_fmt(u"\n<h1 c=ty>%s</h1>\n", tx(u"rewards"));
    out += q.rwds.empty() ? tx(u"s_none") : mk_itm_lines(q.rwds, il_cnt_many);
    return out;
}

void gen_quest_log(const char16_t* key, const gen_quest_t& q)
{
    const Str line = str_fmt(u"%s: %s", gen_quest_text_impl::tx(key), q.n);
    // Colour and font repeat gen_quest_note_col and gen_quest_note_font as literals; change them
    // together to keep the notices alike.
    ani_notify_and_log(line, line, 0xFFF8F8EE, 17, 0);
    gen_quest_trace(str_fmt(u"log %s", line));
}

void gen_quest_log_text(Str& text)
{
    // Appends, so text the caller already holds stays in front.
    for (int32_t id : gen_quest_st().my) {
        text += gen_quest_summary(gen_quest_get(id));
        text += u'\n';
    }
}

std::vector<gen_quest_log_item_t> gen_quest_log_items()
{
    std::vector<gen_quest_log_item_t> out;
    for (int32_t id : gen_quest_st().my) {
        const gen_quest_t& q = gen_quest_get(id);
        gen_quest_log_item_t it;
        it.text = str_fmt(u"<c=y f=b++>%s</c>\n", q.n);
        // Objectives are joined by commas here, unlike the summary's one per line.
        for (size_t i = 0; i < q.objs.size(); ++i) {
            if (i)
                it.text += u", ";
            it.text += gen_quest_obj_text(q, q.objs[i], true);
        }
        it.icon = gen_quest_icon(q, false);
        it.id = id;
        out.push_back(std::move(it));
    }
    return out;
}

Str gen_quest_tip(int32_t id)
{
    const gen_quest_t& q = gen_quest_get(id);
    return q.kind == aqk_world ? gen_quest_text(q, aqm_view) : gen_quest_summary(q);
}
