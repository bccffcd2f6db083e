// Encounter texts: descriptions, monster icons, the arena's panel and the leader's name.
#include "sheets/enc_txt.h"

#include <vector>

#include "app/game_mode.h"
#include "base/snippet.h"
#include "base/text_rec.h"
#include "battle_ui/battle_rewards.h"
#include "rules/cond.h"
#include "rules/enc.h"
#include "rules/ex_info.h"
#include "rules/mon.h"
#include "rules/rule_enums.h"
#include "sheets/itm_card.h"
#include "units/make/u_names.h"
#include "units/make/u_pics.h"
#include "units/progress/u_xp.h"

namespace enc_txt_cpp {

Str tn(const char16_t* key) { return get_text(key).n; }

// A tooltip in double quotes cannot hold one: a name or word from the data must not end it.
Str quote_safe(Str s)
{
    s.replace(u"\"", u"'", 1000000000);
    return s;
}

// Experience of one monster of the group: the arena's by level and rank; the adventure's against
// the party's average effective level.
int32_t one_mon_xp(const enc_grp_t& g, int32_t rank)
{
    if (game_mode != gm_adv) return xp_for_mon(g.lv, rank);
    const int32_t avg = enc_hooks().pty_avg_ecl ? enc_hooks().pty_avg_ecl() : 1;
    return xp_rel_rank(avg, g.lv, rank);
}

int32_t pty_size()
{
    return enc_hooks().pty_size ? enc_hooks().pty_size() : 1;
}

}  // namespace enc_txt_cpp

Str mk_cond_names(const std::vector<int32_t>& ids)
{
    Str out;
    for (int32_t id : ids) {
        if (!out.empty()) out += u",";
        out.append_fmt(u"<c=%s>%s</c>", cond_is_good(id) ? u"g" : u"r", cond_by_id(id).n);
    }
    return out;
}

Str mk_chlg_lv(int32_t level)
{
    return str_fmt(u"<c=twa>%s: </c><c=#%08x>%d</c>", enc_txt_cpp::tn(u"chlg_lv"), enc_lv_colour(level),
                   level < 2 ? 1 : level);
}

Str mk_enc_grp(const enc_grp_t& g, uint32_t flags, int32_t xp, const std::map<int32_t, Str>& names)
{
    namespace q = enc_txt_cpp;
    const mon_t& m = mon_by_id(g.id);
    const Str rank = mk_urank(m.rank, ur_blank);
    const auto named = names.find(g.id);
    // A given name may come from a save or a script: it is shown as text, never as mark-up.
    const Str name = named != names.end() ? u_name_esc(named->second) : m.n;
    Str text;
    if (flags & eg_lv) {
        text = mk_lv_badge(g.lv);
        text.append_fmt(u" %s%s", name, rank);
        mk_count_suffix(text, g.count, static_cast<int>(flags | 0x400000));
    } else if (named != names.end() && g.count == 1) {
        text = name;
        text += rank;
    } else {
        // Several of a kind take the monster's plural name, where the data gives one: the rule
        // writes the name as it stands, which reads "A few Road Bandit"; the plural mends that.
        const bool plural = named == names.end() && g.count != 1 && !m.p.empty();
        text.set_fmt(u"%s%s%s%s", num_desc_word(g.count), u" ", plural ? m.p : name, rank);
    }
    if (xp < 0) text.append_fmt(u"\n<c=ta>%d XP</c>", q::one_mon_xp(g, m.rank));
    if (!(flags & eg_icon)) return text;
    int size = 96;
    ico_size_from_flags(size, static_cast<int>(flags));
    const Str bg = (flags & eg_bg) ? str_fmt(u" bg=ico/_kis_%d", size) : Str();
    return str_fmt(u"<t=\"%s\"><ico%d='%s' uh%s></t>", q::quote_safe(text), size, mon_spr_path(g.id), bg);
}

Str mk_enc_txt(const enc_spec_t& spec, uint32_t flags)
{
    const Str conds = spec.ids.empty() ? Str() : str_fmt(u" (%s)", mk_cond_names(spec.ids));
    Str out;
    for (const enc_grp_t& g : spec.grps) {
        out += mk_enc_grp(g, flags, 0, spec.names);
        out += conds;
        out += (flags & eg_icon) ? u" " : u"\n";
    }
    if (spec.mode != 2) {
        out += u"<hr>";
        out += mk_chlg_lv(enc_grp_fit_lv(spec, enc_txt_cpp::pty_size()));
    }
    return out;
}

Str mk_enc_grps(const enc_spec_t& spec)
{
    Str out;
    for (const enc_grp_t& g : spec.grps) {
        if (!out.empty()) out += u" ";
        out += mk_enc_grp(g, eg_grps, -1, spec.names);
    }
    return out;
}

Str mk_enc_grp_row(const enc_grp_t& g) { return mk_mon_grp_line(g.id, g.lv, g.count, 0x8000004, 0x40000000); }

Str mk_enc_info(const enc_spec_t& spec)
{
    namespace q = enc_txt_cpp;
    const ex_info_t& d = enc_diff_by_id(spec.diff);
    Str out = str_fmt(u"<h1 c=y f=b7>%s</h1><f=n6><c=twa>%s </c>%d <r><c=#%08x>%s</c></r>\n\n", q::tn(u"enc_info"),
                      q::tn(u"chlg_lv"), spec.lv, d.clr, d.n);
    out.append_fmt(u"<h3 c=twa>%s <r>%s</r></h3>", q::tn(u"frc_comp"), enc_tpl_by_id(spec.tpl).n);
    for (const enc_grp_t& g : spec.grps) {
        out += mk_enc_grp_row(g);
        out += u"\n";
    }
    for (size_t i = spec.grps.size(); i < 5; ++i) out += u"\n";
    int32_t avg[3];
    enc_avg_lv(spec, avg);
    out.append_fmt(u"<hr><c=twa>%s </c>%d <r><c=twa>%s </c>%d</r>", q::tn(u"avg_lv"), avg[0], q::tn(u"total_qty"),
                   avg[1]);
    return out;
}

Str mk_enc_leader(const enc_spec_t& spec)
{
    if (spec.grps.empty() || spec.grps.front().id == 0) return Str();
    const enc_grp_t& g = spec.grps.front();
    const auto named = spec.names.find(g.id);
    const Str name = named != spec.names.end() ? u_name_esc(named->second) : mon_by_id(g.id).n;
    return str_fmt(u"<c=#%08x>%s</c>", side_color(spec.mode), name);
}

void enc_txt_bind()
{
    rwd_hooks().enc_grps = mk_enc_grps;
}
