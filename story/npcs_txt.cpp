// Texts of a follower: its line, portrait and face, the full description and the profession lines.
#include <algorithm>

#include "app/mk_fmt.h"
#include "base/live_objs.h"
#include "base/mk_state.h"
#include "base/text_rec.h"
#include "base/txt.h"
#include "gui/wnd.h"
#include "items/itm.h"
#include "rules/cls.h"
#include "rules/race.h"
#include "rules/rconst.h"
#include "rules/skl.h"
#include "sheets/u_row.h"
#include "story/npcs.h"
#include "story/npcs_work.h"
#include "units/progress/u_xp.h"
#include "world/wld_clock.h"
#include "world/wmap.h"

namespace npcs_txt_cpp {

const Str& txt_of(const char16_t* key) { return get_text(key).n; }

// The last new line of a list of lines goes.
void drop_last_nl(Str& s)
{
    const int32_t n = s.len();
    if (n > 0 && s.c_str()[n - 1] == u'\n')
        s.drop_back(1);
}

// The white of notices and descriptions.
constexpr uint32_t npc_txt_white = 0xFFF8F8EE;

}  // namespace npcs_txt_cpp

// A colour of 0 stands for the window's default text colour, so fully transparent black cannot be
// asked for.
Str npc_txt_name(const npc_rec_t& f, uint32_t colour)
{
    return str_fmt(u"<c=#%08x>%s</c>", colour != 0 ? colour : wnd_text_default, f.name);
}

Str npc_txt_line(const npc_rec_t& f)
{
    // A fighter's profession is its class; the others show their profession skill, both linked to the class.
    const int32_t skl = f.cls == npc_cls_fighter ? 0 : f.skl;
    return str_fmt(u"%s %s %s %s", npc_txt_name(f, 0), mk_lv_badge(f.lv), race_by_id(f.race).n,
                   mk_cls_or_skl_link(f.cls, skl));
}

Str npc_portrait(const npc_rec_t& f)
{
    // The text carries the record's address, so the address is registered as live first;
    // npcs_live_forget takes it out again.
    live_add(&f, live_npc);
    return str_fmt(u"<t=&pc:%p><ico96='%s' uh></t>", static_cast<const void*>(&f), f.img);
}

Str npc_face(const npc_rec_t& f, int32_t size)
{
    // The address in the link must be live here too. The size also goes into the border's name:
    // size 48 asks for "ico/u_face_bdr_48", so a border image is needed for every size used.
    live_add(&f, live_npc);
    // Framed like a party member's face, so the actor of a check looks the same either way.
    return str_fmt(u"<ico%d='%s' bdr=ico/u_face_bdr_%d t=&pc:%p>", size, f.face, size, static_cast<const void*>(&f));
}

Str npc_yes_no(bool yes) { return mk_ico(yes ? u"_s_0_yes" : u"_s_0_no"); }

// Every guide terrain saves r / n hours, and those at positions 0 to r % n save one more. With
// four terrains and effective level 30, r is 6: positions 0 to 2 save 2 hours and position 3 saves
// 1. npcs_tvl_hours applies the same split to the travel hours, so the two must change together.
Str npc_tvl_text(const npc_rec_t& f)
{
    using namespace npcs_txt_cpp;
    const int32_t n = static_cast<int32_t>(rc::guide_terrains.size());
    const int32_t r = npc_eff_lv(f) / 5;
    Str out;
    for (int32_t i = 0; i < n; ++i) {
        // Below one whole round of the list, the terrains past position r % n save nothing and are
        // left out: with four terrains and level 10, r is 2 and the first three are listed.
        if (r / n <= 0 && i > r % n)
            break;
        const int32_t t = rc::guide_terrains[static_cast<size_t>(i)];
        int64_t h = int64_t{terr_hours(t)} - r / n - (i <= r % n ? 1 : 0);
        h = std::max<int64_t>(h, 1);
        out.append_fmt(u"%s (%s)    %d %s\n", txt_of(u"s_tvl"), wld_terr_by_id(t).n, static_cast<int32_t>(h),
                       text_count_form(u"s_hours", h));
    }
    drop_last_nl(out);
    return out;
}

Str npc_prof_text(npc_rec_t& f)
{
    using namespace npcs_txt_cpp;
    const npc_consts_t& k = npc_consts();
    const int32_t e = npc_eff_lv(f);
    switch (f.skl) {
    case npc_skl_porter: return str_fmt(txt_of(u"s_add_pty_wt_f").c_str(), npc_wt_add(f));
    case npc_skl_ranger: {
        Str out = npc_tvl_text(f);
        out.append_fmt(u"\n+1%s%s (%d%%)%s", u" ", item_template(npc_itm_supplies).n, npc_sup_pct(f),
                       txt_of(u"s_per_day"));
        return out;
    }
    case npc_skl_sage: {
        // Both values use the formulas of day_training and npcs_xp_bonus. The percentage is this
        // sage's full share; a sage hired after another adds only part of it.
        const int32_t up = std::max(npc_div(e, k.sag_up_div), 1);
        const int32_t xp = std::min(npc_div(e, k.sag_xp_div), k.sag_xp_max);
        Str out = str_fmt(txt_of(u"s_npc_up_f").c_str(), up);
        out += txt_of(u"s_per_10d");
        out += u"\n";
        out += str_fmt(txt_of(u"s_pty_xp_f").c_str(), xp);
        return out;
    }
    case npc_skl_lockpick:
        return str_fmt(u"+%d%s%s%s", npc_div(e, k.lockpick_div), u" ", item_template(npc_itm_lockpick).n,
                       txt_of(u"s_per_10d"));
    // Text mode only: no item is given and no random number drawn, but the shared potion list is
    // refilled.
    case npc_skl_potions: return npc_mk_potions(f, npc_mkp_text);
    default: return Str();
    }
}

Str npc_info_text(npc_rec_t& f)
{
    using namespace npcs_txt_cpp;
    Str out = npc_txt_line(f);
    out += u"<hr>";
    for (int32_t s : f.skls) {
        out += mk_skl_link_val(s, npc_skl_val(f, s), 16);
        out += u"\n";
    }
    drop_last_nl(out);
    // A follower whose skill is not in skls_team gets no profession block, and further down its
    // class's description instead of the skill's.
    const bool prof = std::find(skls_team.begin(), skls_team.end(), f.skl) != skls_team.end();
    if (prof) {
        out += u"<hr>";
        out += mk_c_green(npc_prof_text(f).c_str());
    }
    out += u"<hr>";
    out += mk_ty_label(txt_of(u"s_mon_pay").c_str(), mk_gold(npc_pay(f), 0).c_str());
    out += u"  ";
    out += mk_ty_label(txt_of(u"s_skl_chks").c_str(), npc_yes_no(true).c_str());
    out += u"  ";
    out += mk_ty_label(txt_of(u"s_spc_emp").c_str(), npc_yes_no(f.lv >= 5).c_str());
    const Str& desc = prof ? skl_get(f.skl).desc() : cls_get(f.cls).desc();
    out += str_fmt(u"<hr><c=#%08x>%s</c>", npc_txt_white, desc);
    return out;
}

Str npc_tip(int32_t id) { return npc_info_text(npc_built(id)); }

// Goes through the table as it stands, so it must run while the records are still at the addresses
// the texts used, before the table is cleared.
void npcs_live_forget()
{
    for (const npc_rec_t& r : npc_tbl)
        live_remove(&r);
}
