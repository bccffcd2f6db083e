/*
 * Builds the marked-up texts for item cards, monster tips and group lines, and the kind, level and
 * load lines of units. The item card is the main path: itm_mk_card appends one section after
 * another to a single string, so the order of its calls is the order on the card, and the caller's
 * flags cut it short or add parts. The restriction line and the weapon block also depend on the
 * shared screen_unit. The unit and monster builders are smaller and reuse each other, the level
 * line wrapping the kind line. itm_card_bind hands several builders to the item and unit hook
 * tables, so it has to run before those hooks are used.
 */
#include "sheets/itm_card.h"

#include <algorithm>

#include "app/input.h"
#include "app/mk_fmt.h"
#include "base/dice.h"
#include "base/ini.h"
#include "base/mk_state.h"
#include "base/snippet.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "items/chest.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_name.h"
#include "items/itp.h"
#include "rules/cls.h"
#include "rules/dmg.h"
#include "rules/hr.h"
#include "rules/mon.h"
#include "rules/race.h"
#include "rules/rule_enums.h"
#include "rules/u_bld.h"
#include "rules/vocab.h"
#include "sheets/pwr_text.h"
#include "sheets/tip_hooks.h"
#include "sheets/rule_texts.h"
#include "units/make/u_names.h"
#include "units/make/u_pics.h"
#include "units/make/u_roster.h"
#include "units/party/u_pty_skl.h"
#include "units/progress/u_cls.h"
#include "units/record/u_unit.h"
#include "units/ui/u_itm_line.h"
#include "units/ui/u_itm_ui.h"
#include "units/u_hooks.h"

namespace itm_card {

constexpr uint32_t col_mw = 0xFFEEEEDD;        // masterwork caption
constexpr uint32_t col_desc = 0xFFDDDDCC;      // description
constexpr uint32_t col_req_met = 0xFFF8F8EE;   // a class restriction the shown unit meets
constexpr uint32_t col_req_unmet = 0xFFEE3366; // one it does not
constexpr int32_t nat_wpn_cat = 4;             // weapon category of natural weapons
constexpr int32_t tpl_no_value = 26;           // template without a value line
constexpr int32_t tpl_f_plain = 8;             // template flag: no figures, no value line
constexpr int32_t type_no_unique = 31;         // item type without the unique marker
constexpr int32_t ie_dbl_threat = 7;           // item effect that doubles the threat range

// Label: a text's "a" string, or its name when that is empty.
const Str& label(const char16_t* key)
{
    const text2_t& t = get_text(key);
    return t.a.empty() ? t.n : t.a;
}

// Subtitle: the rarity caption, else the masterwork caption of an enhanced item.
Str subtitle(const itm2_t& it)
{
    const Str r = rarity_tag(it);
    if (!r.empty()) return str_fmt(u"<r>%s</r>", r);
    if (it.is_enh()) return str_fmt(u"<r c=#%08x>%s</r>", col_mw, get_text(u"masterwork").n);
    return Str();
}

// Shield and armour figures.
void amr_figures(Str& out, const itm2_t& it, const Str& sub)
{
    const itm_t& tp = it.tmpl();
    const itm_amr_t a = it.amr_info();
    // Only types 2 and 4 arrive here from figures. Type 2 takes its name from the shield types and
    // also gets the short defence name; type 4 takes its name from the armour types.
    const bool shd = tp.t == 2;
    const Str& kind = shd ? shd_type_by_id(tp.sub).n : amr_type_by_id(tp.sub).n;
    const Str def3 = shd ? str_fmt(u"/%s", def_kind_short(3)) : Str();
    const Str dex = a.max_dex == itm_card_no_dex_cap ? label(u"infinity_c") : str_fmt(u"%d", a.max_dex);
    // The colour of a figure follows its sign. Spell failure is passed negated because a higher
    // percentage is worse: 15 is coloured as -15 but printed as 15%.
    out.append_fmt(u"%s%s\n<f=b6>%d%s</f> <c=taw>%s%s</c>\n<c=%c>%d</c><c=taw> %s</c>\n<c=%c>%s</c><c=taw> "
                   u"%s</c>\n<c=%c>%d</c><c=taw> %s</c>\n<c=%c>%d%%</c><c=taw> %s</c>",
                   kind, sub, tp.amr.ac, mk_enh_txt(it), label(u"ac"), def3, sign_colour_char(a.spd), a.spd,
                   label(u"spd_pnl"), sign_colour_char(a.max_dex), dex, label(u"max_dex_bns"), sign_colour_char(a.acp), a.acp,
                   label(u"amr_chk_pnl"), sign_colour_char(-a.asf), a.asf, label(u"spl_fail_rate"));
}

// Weapon figures.
void wpn_figures(Str& out, const itm2_t& it, const Str& sub)
{
    const itm_t& tp = it.tmpl();
    const itm_wpn_t& w = tp.wpn;
    // Natural weapons get one fixed caption in place of category, hands and group.
    if (w.prof == nat_wpn_cat)
        out.append(get_text(u"s_nwpn").n);
    else
        out.append_fmt(u"%s%s%s%s%s", wpn_cat_by_id(w.prof).n, pm_wsp, wpn_hands_short(w.hands),
                       pm_wsp, wpn_grp_by_id(tp.sub).n);
    out.append_fmt(u"%s\n", sub);
    // The effect doubles the stored range for display only: a crit_rng of 2 is shown as 4, and the
    // template stays unchanged.
    const int32_t threat = it.has_ie(ie_dbl_threat) ? w.crit_rng * 2 : w.crit_rng;
    out.append_fmt(u"<f=b6>%s%s</f> <c=taw>%s</c>%s\n%s <c=taw>%s</c>",
                   dice_plus_notation({w.dmg.count, w.dmg.sides, w.dmg.bonus}), mk_itm_dmg_bns(it, false),
                   dmg_types_names(w.dmg), mk_itm_atk_bns(it), mk_crit(threat, w.crit_mul), get_text(u"s_crit").n);
    if (wpn_is_ranged(w)) out.append_fmt(u"\n<c=taw>%s</c> %d", get_text(u"rng").n, it.wpn_rng(2));
}

// Figures by item type (step 4 of the card).
void figures(Str& out, const itm2_t& it)
{
    const itm_t& tp = it.tmpl();
    const Str sub = subtitle(it);
    if (tp.t == 2 || tp.t == 4) {
        amr_figures(out, it, sub);
    } else if (tp.t == 1) {
        wpn_figures(out, it, sub);
    } else if (tp.t == 3) {
        out.append_fmt(u"<c=taw>%s: </c>%s%s", get_text(u"used_by").n, wpn_grp_by_id(tp.sub).n, sub);
        const Str dmg = mk_itm_dmg_bns(it, false);
        const Str atk = mk_itm_atk_bns(it);
        // Both bonuses may be empty, and then no line feed is written, so the card gets no blank
        // line.
        if (!dmg.empty() || !atk.empty()) out.append_fmt(u"\n%s%s", dmg, atk);
    } else if (!(tp.f & tpl_f_plain)) {
        // The plain flag is tested only after types 1 to 4 have been handled, so it does not
        // suppress their figures.
        out.append_fmt(u"%s%s", item_type_info(tp.t).n, sub);
        if (itm_dex_cap_effect(it)) out.append_fmt(u"<c=g>%d</c><c=taw> %s</c>", 8, label(u"max_dex_bns"));
    }
}

// Class restriction line.
void cls_reqs(Str& out, const itm2_t& it)
{
    const std::vector<int32_t> reqs = u_itm_cls_reqs(it);
    if (reqs.empty()) return;
    Str names;
    for (int32_t c : reqs) {
        const Str& n = cls_by_id(c).n;
        // A class without a name is skipped before the slash is added, so two named classes around
        // it still read as "A/B".
        if (n.empty()) continue;
        if (!names.empty()) names.append(u"/");
        names.append(n);
    }
    // With no unit on show there is nothing to fail against, so the restriction is drawn in the
    // met colour.
    const bool met = screen_unit == nullptr || screen_unit->cls_ok_for_itm(it);
    out.append_fmt(u"\n<c=y>%s:</c> <c=#%08x>%s</c>", get_text(u"reqs").n, met ? col_req_met : col_req_unmet, names);
}

// Description block (step 10); true when it wrote the description.
bool desc_block(Str& out, const itm2_t& it, uint32_t flags)
{
    // The caller's flag and the setting must both be on, the setting counting as on when absent.
    // Holding Alt or the middle button overrides both, so a card asked for without icf_desc can
    // still show its description.
    const bool shown = ((flags & icf_desc) && get_config().get_int(u"show_itm_desc", 1, u"Main") != 0) ||
                       ui_alt_or_mid_btn();
    if (!shown) return false;
    const itm_t& tp = it.tmpl();
    if (!(tp.f & tpl_f_plain)) out.append(u"<hr>");
    const Str& d = it.desc_text();
    if (!d.empty()) out.append_fmt(u"<c=#%08x>%s%s</c>", col_desc, d, it.cond_block());
    if (tp.t >= 5 && tp.t <= 16) out.append_fmt(u"\n\n<ico=ico/_s_info> <c=o>%s</c>", get_text(u"xbns_note").n);
    // True even when the item's description text is empty. For templates that are not plain the
    // rule has been drawn by now, and itm_mk_card uses the result to avoid drawing a second one
    // above the value line.
    return true;
}

}  // namespace itm_card

itm_card_hooks_t& itm_card_hooks()
{
    // Built at the first call, so code that sets hooks during start-up does not depend on the
    // initialisation order of globals. The reference gives every caller the same table.
    static itm_card_hooks_t h;
    return h;
}

bool itm_dex_cap_effect(const itm2_t& it) { return it.has_amr_ie(); }

Str itm_mk_card(const itm2_t& it, uint32_t flags)
{
    using namespace itm_card;
    // Checked before tmpl is asked, so an invalid id yields an empty card and no template lookup.
    if (!itm_id_valid(it.id)) return Str();
    const itm_t& tp = it.tmpl();
    Str out(u"<h2>");
    if (flags & icf_icon) out.append_fmt(u"<ico24=%s> ", it.icon_path(24));
    out.append(it.disp_name());
    if (it.uniq != 0 && tp.t != type_no_unique)
        out.append_fmt(u"<r c=y f=b5>%s</r>", get_text(u"rare_lv_unique").n);
    out.append(u"</h2>");
    // The title form ends with the closed heading; none of the sections below are added.
    if (flags & icf_title) return out;
    figures(out, it);
    chest_lock_line(it, out);
    // Both counts must be positive, so an item with its uses spent shows no line instead of "0/3".
    if (it.uses > 0 && it.max_uses() > 0)
        out.append_fmt(u"\n<c=g>%d</c><c=a>/%d %s</c>", it.uses, it.max_uses(), get_text(u"s_uses").n);
    it.pwr_note(out);
    cls_reqs(out, it);
    it.wpn_block(out, (flags & icf_desc) != 0, screen_unit);
    it.ie_block(out, (flags & icf_desc) != 0);
    const bool desc = desc_block(out, it, flags);
    // The value line needs its flag and is left out for natural weapons, for the one template id
    // without a value and for plain templates.
    if ((flags & icf_value) && tp.wpn.prof != nat_wpn_cat && it.id != tpl_no_value && !(tp.f & tpl_f_plain)) {
        // If the description block already drew its rule, a blank line separates the value;
        // otherwise the rule is drawn here.
        out.append(desc ? u"\n\n" : u"<hr>");
        out.append_fmt(u"<dy=4>%s <r>%s</r>", mk_gold(it.value(), 0), mk_weight(it.weight(), 0x10000));
    }
    // Only types 19 to 29 ask for recipes, and an unset hook adds nothing. The hook appends
    // directly to the card.
    if (tp.t >= 19 && tp.t <= 29)
        if (const auto& r = itm_card_hooks().recipes) r(it.id, out);
    hr_item_notes(out, it.id);
    out.append(mk_itm_owners(it));
    return out;
}

namespace itm_card {

constexpr uint32_t col_mon_head = 0xFFEECC88;  // monster heading
constexpr uint32_t kl_blank_sep = 0x2000000;   // kind line parts separated by a blank
constexpr uint32_t kl_mon_lf = 0x20000000;     // a monster line without icon or subtypes ends in a line feed
constexpr uint32_t mg_no_icon = 0x20000;       // group line without the sprite
constexpr uint32_t mg_bold = 4;                // group line name in "fc_bb"
constexpr uint32_t mg_cnt = 0x8000000;         // always the count
constexpr uint32_t mg_cnt_many = 0x10000000;   // the count when above 1
constexpr uint32_t mg2_rank = 0x40000000;      // the rank mark after the name

// The text builders for monsters call this before mon_by_id and return an empty string for an id
// that is not in the list.
bool listed_mon(int32_t id) { return std::find(mon_ids.begin(), mon_ids.end(), id) != mon_ids.end(); }

// Level label: the "a" text of "lv", or its name.
const Str& lv_label() { return label(u"lv"); }

// Found text: a text that the data really holds.
bool found(const Str& s) { return !s.empty() && s != Str(text_missing); }

// Monster description body: the "_m" text of "s_" + its description key, else the "_d" text, else
// the key's own text (how the bundled data writes it); without any, its unit type's description.
Str mon_desc_body(const mon_t& m)
{
    if (!m.dk.empty()) {
        // For a description key "x" the order is the name of "s_x_m", the description of "s_x",
        // then the name of "x". A candidate that is empty or equals text_missing is passed over,
        // so the placeholder does not end the search.
        const Str key = str_fmt(u"s_%s", m.dk);
        if (const Str& t = get_text(str_cat(key, Str(u"_m"))).n; found(t)) return t;
        if (const Str& t = get_text(key).d; found(t)) return t;
        if (const Str& t = get_text(m.dk).n; found(t)) return t;
    }
    return u_tp_by_id(m.u_tp()).d;
}

}  // namespace itm_card

Str num_desc_word(int32_t count)
{
    // The limits are tested in rising order: 1 gives one, 2 to 4 few, 5 to 9 some, 10 and more
    // pack. A count of 0 also falls under few, as it is below 5.
    const char16_t* key = count == 1  ? u"num_desc_one"
                          : count < 5  ? u"num_desc_few"
                          : count < 10 ? u"num_desc_some"
                                       : u"num_desc_pack";
    return get_text(key).n;
}

Str mon_desc_tip(int32_t id)
{
    using namespace itm_card;
    if (!listed_mon(id)) return Str();
    const mon_t& m = mon_by_id(id);
    // The right-hand part of the heading is put together first: unit type, sub-types in
    // parentheses if there are any, then the rank mark.
    Str tl = mk_u_tp(m.u_tp());
    if (!m.sub_tps().empty()) tl.append(txt_par(mk_u_sub_tps(m.sub_tps()).c_str()));
    tl.append(mk_urank(m.rank, ur_blank));
    const Str title = str_fmt(u"%s<r c=tw n>%s</r>", m.n, tl);
    const Str icon = str_fmt(u"units_mon/%s", m.k);
    Str out = mk_heading(title.c_str(), icon.c_str(), 3, col_mon_head);
    out.append(mon_desc_body(m));
    return out;
}

Str mk_mon_grp_line(int32_t id, int32_t lv, int32_t count, uint32_t flags, uint32_t flags2)
{
    using namespace itm_card;
    if (!listed_mon(id)) return Str();
    const mon_t& m = mon_by_id(id);
    Str out;
    if (!(flags & mg_no_icon)) out.append_fmt(u"<ico24=%s bg=ico/_io_24> ", mon_spr_path(id));
    // A level of 0 or less means that no level is shown.
    if (lv > 0) out.append_fmt(u"<c=a>%s</c><c=y>%d</c> ", lv_label(), lv);
    out.append_fmt(u"<t=#mon_%d%s tw=-1024>%s</t>", id, (flags & mg_bold) ? u" c=fc_bb" : u"", m.n);
    if (flags2 & mg2_rank) out.append(mk_urank(m.rank, ur_blank));
    // mg_cnt shows the count even for a single monster, while mg_cnt_many starts at two: a count
    // of 1 adds nothing, 3 adds "x3". With neither flag the count is ignored.
    if ((flags & mg_cnt) || ((flags & mg_cnt_many) && count > 1)) out.append_fmt(u" <c=twa n>x%d</c>", count);
    return out;
}

Str mk_race_link(int32_t race)
{
    // The race id goes into both link keys and the name: race 3 gives "#race_3_nb" and "race_3".
    return str_fmt(u"<t=#race_%d_nb tk=race_%d tw=-800>%s</t>", race, race, race_by_id(race).n);
}

Str mk_u_kind_line(const unit_t& u, uint32_t flags)
{
    using namespace itm_card;
    const char16_t* sep = (flags & kl_blank_sep) ? u" " : u"\n";
    Str out;
    if (u.aln != 0) out.append_fmt(u"<ico=ico/ua_%d t=#ua_%d_ind tk=ua_%d> ", u.aln, u.aln, u.aln);
    // Kind 2 is described by race, class and build and returns from this branch. Every other kind
    // goes on to creature type, description icon and sub-types.
    if (u.kind == 2) {
        out.append(mk_race_link(u.race));
        mk_u_size_icons(u, out, false);
        out.append(sep);
        out.append(u_cls_icon_text(u, false));
        if (u.bld > 0) out.append_fmt(u" <ico=clss/bld_%d t=#bld_%d_ind tk=bld_%d>", u.bld, u.bld, u.bld);
        return out;
    }
    out.append(mk_u_tp(u.creature_tp()));
    mk_u_size_icons(u, out, false);
    // The monster id is tested first, so mon_by_id is not asked for a unit that has none.
    const bool desc = u.mon != 0 && !mon_by_id(u.mon).dk.empty();
    if (desc) out.append_fmt(u"%s<ico=ico/desc t=#mon_desc_%d_ind tw=%d>", sep, u.mon, -1024);
    const std::vector<int32_t>& subs = u.sub_tps_of();
    if (!subs.empty()) {
        // The separator is written once. The description icon has already brought it, so the
        // sub-types add it only when there is no icon.
        if (!desc) out.append(sep);
        out.append(mk_u_sub_tps(subs));
    }
    // This line feed is independent of kl_blank_sep; it only ends a line that received neither
    // icon nor sub-types.
    if (!desc && subs.empty() && (flags & kl_mon_lf)) out.append(u"\n");
    return out;
}

Str mk_u_lv_kind_line(const unit_t& u, uint32_t flags, int32_t target_lv)
{
    Str out = str_fmt(u"<b>%s</b>", mk_u_lv_mark(u));
    // The target level appears only when it is above the present one: level 3 with target 5 adds
    // "(5)", level 5 with target 5 adds nothing.
    if (u.lv < target_lv) out.append_fmt(u"(%d)", target_lv);
    out.append(u" ");
    out.append(mk_u_kind_line(u, flags));
    return out;
}

Str mk_wt_load(int32_t carried, int32_t capacity)
{
    // A load equal to the capacity still counts as within it: 50 of 50 keeps the normal colour, 51
    // of 50 takes the warning colour.
    return str_fmt(u"<c=#%08x>%d</c><c=a>/%d</c><ico=ico/wt> ",
                   carried > capacity ? itm_card::col_req_unmet : itm_card::col_req_met, carried, capacity);
}

Str mk_load_type_wt(int32_t load_type, int32_t carried, int32_t capacity)
{
    // Here the colour comes from the load type's own row, so the caller must pass the type that
    // fits the weight; the two numbers are not compared.
    return str_fmt(u"<c=#%08x>%d</c><c=a>/%d</c><ico=ico/wt> ", load_type_by_id(load_type).clr, carried, capacity);
}

Str u_lv_kind_text(const unit_t& u)
{
    const text2_t& lv = get_text(u"lv");
    Str out = str_fmt(u"%s%d ", lv.a.empty() ? lv.n : lv.a, u.lv);
    // Other kinds take their type name through the race row, not from creature_tp as
    // mk_u_kind_line does, and end here without class or build.
    if (u.kind != 2) {
        out.append(u_tp_by_id(race_by_id(u.race).t).n);
        return out;
    }
    out.append(race_by_id(u.race).n);
    out.append(pm_wsp);
    // A build name replaces the class text; the classes are listed only for a unit without a
    // build.
    if (u.bld > 0) {
        out.append(u_bld_by_id(u.bld).n);
        return out;
    }
    u_cls_short_text(u, out);
    return out;
}

Str mk_actor_face(int32_t size)
{
    // The hook has the first say, but an empty result from it is not final: the best party unit's
    // face follows, and the blank unit's when there is no such unit.
    if (const auto& f = itm_card_hooks().npc_face)
        if (Str s = f(size); !s.empty()) return s;
    const unit_t* u = pty_best_unit();
    return mk_u_face(u != nullptr ? *u : blank_unit(), size, 0);
}

void itm_card_bind()
{
    // This hook passes on the caller's own flags, while the tip hook below fixes them to
    // description and value, so its card has no icon in the heading.
    itm_line_hooks().item_card = itm_mk_card;
    itm_ui_hooks().itm_tip = [](const itm2_t& it) { return itm_mk_card(it, icf_desc | icf_value); };
    // Reads screen_unit at each call, so the hook follows later changes of the shown unit without
    // being bound again.
    itm_ui_hooks().sel_unit = [] { return screen_unit; };
    u_names_hooks().kind_line = mk_u_kind_line;
    u_names_hooks().lv_kind_line = mk_u_lv_kind_line;
}
