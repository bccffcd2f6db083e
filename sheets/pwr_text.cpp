// Power and action texts: body text, action card, power lines and power name lists.
#include "sheets/pwr_text.h"

#include <algorithm>
#include <utility>

#include "app/ani.h"
#include "app/mk_fmt.h"
#include "app/scene.h"
#include "base/text_rec.h"
#include "battle/orders/btl_act_run.h"
#include "battle/orders/btl_opportunity_atks.h"
#include "battle/resolve/btl_resolution.h"
#include "battle/resolve/btl_roll.h"
#include "battle/field/btl_targeting.h"
#include "battle_ui/main_ui.h"
#include "items/itm.h"
#include "items/wpn_list_txt.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/disp_flags.h"
#include "rules/dmg.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "rules/pwr_name.h"
#include "rules/pwr_scale.h"
#include "rules/rule_enums.h"
#include "rules/vocab.h"
#include "sheets/hlp_dlg.h"
#include "sheets/rule_texts.h"
#include "sheets/tip_ids.h"
#include "units/combat/u_conds.h"
#include "units/party/u_pty_rolls.h"
#include "units/make/u_names.h"
#include "units/stats/u_stat_q.h"
#include "units/powers/u_pwr_name.h"
#include "units/powers/u_pwr_q.h"
#include "units/powers/u_pwrs.h"
#include "units/record/u_unit.h"

const unit_t* act_card_unit = nullptr;
const unit_t* act_menu_unit = nullptr;
const unit_t* screen_unit = nullptr;

pwr_text_hooks_t& pwr_text_hooks()
{
    static pwr_text_hooks_t h;
    return h;
}

bool pwr_text_help_open()
{
    const auto& seam = pwr_text_hooks().help_open;
    return seam ? seam() : hlp_running();
}

bool pwr_text_hr_open()
{
    const auto& seam = pwr_text_hooks().hr_dlg_open;
    return seam ? seam() : hr_dlg_open != 0;
}

namespace {

constexpr uint32_t col_desc = 0xffddddcc;    // description
constexpr uint32_t col_school = 0xff6699ee;  // spell school line
constexpr uint32_t col_light = 0xffee9911;   // light-armour power worn light
constexpr uint32_t col_heavy = 0xff808080;   // light-armour power worn heavy

bool hook_on(const std::function<bool()>& f) { return f && f(); }


// Text name: the shown name of a text key.
Str tn(const char16_t* key) { return get_text(key).n; }

// Caption line: "<c=ty>caption: </c>" + value + a line break.
void caption(Str& out, const char16_t* key, const Str& value)
{
    out.append_fmt(u"<c=ty>%s%s</c>", tn(key), pm_col);
    out.append(value);
    out.append(u"\n");
}

// Spell-like: a spell, sub-type 6, or casts a spell.
bool spell_like(const Pwr& p) { return (p.flags & pwf_spl) || p.t2 == 6 || p.spl() != 0; }

// Attack line of the card: the battle rules' attack line and a line break.
void atk_line(Str& out, int32_t kind, int32_t def)
{
    act_atk_line(out, kind, def);
    out.append(u"\n");
}

// Description, closing colour and house-rule notes: the card's last step.
void tail(Str& out, const Pwr& p)
{
    out.append(mk_c(col_desc, p.d));
    out.append(u"</c>");
    hr_power_notes(out, p.id);
}

// School name: the spell school's text record (0..9), record 0 otherwise.
Str school_name(int32_t school)
{
    static const char16_t* const keys[10] = {u"spl_cat_0", u"som_abju", u"som_conj", u"som_divi", u"som_ench",
                                             u"som_evoc", u"som_illu", u"som_necr", u"som_tran", u"som_univ"};
    return tn(keys[school >= 0 && school < 10 ? school : 0]);
}

// Linked icon run of a spell list.
Str icon_run(const std::vector<int32_t>& ids)
{
    Str run;
    for (int32_t id : ids) {
        const Pwr& s = pwr_by_id(id);
        mk_pwr_link_open(run, s, 8);
        run.append(mk_pwr_icon(s, 0));
        run.append(u"</t>");
    }
    return run;
}

}  // namespace

int32_t act_default_cl(const act_t& a)
{
    if (!(a.flags & pwf_spl) && a.spl() == 0) return 1;
    return a.min_cl();
}

int32_t act_atks_num(const act_t& a, int32_t cl)
{
    if (a.add_atk_lvs <= 0) return 1;
    const int64_t v = int64_t(cl) + 1 - 2 * int64_t(a.lv());
    if (v < a.add_atk_lvs) return 1;
    int64_t n = v / a.add_atk_lvs + 1;
    if (a.max_atks > 0 && n > a.max_atks) n = a.max_atks;
    return n > INT32_MAX ? INT32_MAX : int32_t(n);
}


// The card's unit is handed over when a tip is asked for, and a tip that was never built leaves it
// behind: by the next card that unit may be gone (a battle ended), so only a live one is read.
const unit_t* card_unit_take()
{
    const unit_t* u = unit_live(act_card_unit);
    act_card_unit = nullptr;
    // While the help browser or the house-rule dialog is open the cards are generic.
    if (pwr_text_help_open() || pwr_text_hr_open()) return nullptr;
    if (u) return u;
    if (const unit_t* m = unit_live(act_menu_unit)) return m;
    if (const unit_t* s = unit_live(screen_unit)) return s;
    // The panel's own unit: hovering a unit on the field shows it there, so its cards (the own
    // cell's end of turn) count that unit's action points, as the bar's cards do.
    return unit_live(main_ui().last_unit);
}

Str mk_pwr_icon(const Pwr& p, uint32_t flags)
{
    const int32_t size = (flags & 0x2) ? 32 : (flags & 0x1) ? 24 : 16;
    return str_fmt(u"<ico%d=powers/%s la=b>", size, p.k);
}

void mk_pwr_link_open(Str& out, const Pwr& p, uint32_t flags)
{
    out.append_fmt(u"<t=%s", pwr_link_id(p));
    if ((flags & 8) && (p.flags & (0x8 | 0x10))) out.append_fmt(u" tk=pwr_%d", p.id);
    out.append(u">");
}

Str mk_pwr_icon_link(const Pwr& p, uint32_t flags)
{
    Str s;
    mk_pwr_link_open(s, p, flags);
    s.append(mk_ico24_path(str_fmt(u"powers/%s", p.k)));
    s.append(u"</t>");
    return s;
}

namespace {
// Tier icons without the leading blank.
Str tier_icons(const Pwr& p)
{
    Str s;
    if (p.lv_v == 21) s.append(u"<ico=ico/pt_epic t=$s_epic_feats_nd la=b>");
    if (p.t2 == 6) s.append(u"<ico=ico/pt2_sp t=$s_pt2_sp_nd la=b>");
    if (p.t2 == 7) s.append(u"<ico=ico/pt2_su t=$s_pt2_su_nd la=b>");
    if (p.t2 == 8) s.append(u"<ico=ico/pt2_ex t=$s_pt2_ex_nd la=b>");
    if (!(p.flags & (0x4 | 0x10))) {
        if (p.act_kind() == 0) s.append(u"<ico=ico/pt_act t=$s_act_pwr_nd la=b>");
        if (p.act_kind() == 2) s.append(u"<ico=ico/pt_swt t=$s_swt_pwr_nd la=b>");
    }
    return s;
}
}  // namespace

void mk_pwr_tier_icons(Str& out, const Pwr& p, uint32_t)
{
    const Str s = tier_icons(p);
    if (s.empty()) return;
    out.append(u" ");
    out.append(s);
}

void uses_pair_suffix(Str& out, int32_t left, int32_t avail)
{
    if (left != 0 && avail != 0)
        out.append_fmt(u" <c=fc_b>[%d/%d]</c>", left, avail);
    else if (avail != 0)
        out.append_fmt(u" <c=fc_b>[<c=a>0</c>/%d]</c>", avail);
    else if (left != 0)
        out.append_fmt(u" <c=fc_b>[%d/<c=a>0</c>]</c>", left);
    else
        out.append(u" <c=a>[0/0]</c>");
}

void act_uses_suffix(Str& out, const unit_t& u, int32_t id)
{
    const auto [left, avail] = u_pwr_lv_uses(u, id);
    uses_pair_suffix(out, left, avail);
}

void spl_kw_text(Str& out, const act_t& a)
{
    if (!(a.kws & (0x2000 | 0x4000))) return;
    out.append(u" [");
    if (a.kws & 0x2000) out.append(tn(u"s_spl_kw_mind"));
    if ((a.kws & 0x2000) && (a.kws & 0x4000)) out.append(pm_cma);
    if (a.kws & 0x4000) out.append(tn(u"s_spl_kw_fear"));
    out.append(u"]");
}

Str pwr_body_text(const Pwr& p)
{
    Str out(u"<c=tw>");
    out.append(mk_pwr_title(p, 0x20000101));
    const Str req = p.req_text();
    if (!req.empty()) {
        out.append(req);
        out.append(u"\n<hr>");
    }
    out.append(mk_c(col_desc, p.d));
    if (p.id == 29) {
        out.append(u"\n\n");
        out.append(tn(u"s_simple_wpns_inc"));
        out.append(mk_wpn_list_txt(1, 1, 0));
    } else if (p.id == 2052) {
        out.append(u"\n\n");
        out.append(tn(u"s_martial_wpns_pre"));
        out.append(mk_wpn_list_txt(1, 2, 0));
    } else if (p.wp_g != 0) {
        const text2_t& g = wpn_grp_by_id(p.wp_g);
        out.append(u"\n\n");
        out.append_fmt(tn(u"s_martial_wpns_inc").c_str(), g.n);
        out.append(mk_wpn_list_txt(1, 2, p.wp_g));
        out.append(u"\n\n");
        out.append(g.d);
    } else if (p.func == 65) {
        const std::vector<int32_t> ids = spls_of_school(p.v0);
        const Str run = icon_run(ids);
        out.append(u"\n\n");
        out.append(tn(u"s_inc"));
        out.append(pm_wsp);
        out.append_fmt(u"<t=#som_spls:%d c=tb>", p.v0);
        out.append(mk_paren_int(int32_t(ids.size())));
        out.append(u"</t>");
        out.append(pm_col);
        out.append(run);
        out.append(u"\n");
    }
    out.append(u"</c>");
    hr_power_notes(out, p.id);
    return out;
}

namespace {

// Damage lines of the card (step 7).
void card_dmg(Str& out, const act_t& a, const unit_t* u)
{
    dmg_vec_t terms = a.u_dmgs(u);
    if (terms.empty()) return;
    const int32_t cl = u ? u->caster_lv() : act_default_cl(a);
    if (a.atk == atk_kind::spell && act_desc_final_dmg) {
        dmg_terms_scale(terms, a, cl);  // the epic bonus is part of the scaled terms
    }
    out.append_fmt(u"<f=#17>%s</f>\n", dmg_list_text(terms));
    if (a.atk != atk_kind::spell) return;
    if (!act_desc_final_dmg && u) {
        const int32_t epic = epic_dmg_bonus(a, cl);
        if (epic > 0) caption(out, u"s_epic_dmg_bns", str_fmt(u"%d", epic));
    }
    if (!act_can_crit(a)) return;
    const int32_t range = (u && u->pwrs.has(34)) ? 2 : 1;
    caption(out, u"s_crit", mk_crit(range, 2));
}

// Special notes (steps 18 and 19).
void card_notes(Str& out, const act_t& a, const unit_t* u, bool cd_spell_like)
{
    Str notes;
    // Without a unit: the battle rule's reading with nothing in hand or learnt.
    const bool wpn_like = a.t2 == 7 || a.t2 == 8 || (a.flags & pwf_wpn_like) || (a.flags2 & pwf2_kind2);
    const bool provokes = u ? act_provokes(*u, a.id) : a.atk != atk_kind::melee && !wpn_like;
    if (provokes) {
        const bool two = cd_spell_like || a.atk == atk_kind::heal;
        notes.append_fmt(u"<c=r>%s</c>", tn(two ? u"s_provoke_ao2" : u"s_provoke_ao"));
        notes.append(pm_cma);
    }
    if ((a.atk == atk_kind::melee || a.atk == atk_kind::ranged) && !a.wpn_crit_ok()) {
        notes.append_fmt(u"<c=r>%s</c>", tn(u"s_no_ch"));
        notes.append(pm_cma);
    }
    if (a.flags2 & 0x100000) {
        notes.append_fmt(u"<c=r>%s</c>", tn(u"atk_pnl2"));
        notes.append(pm_cma);
    }
    if (a.tgt_lv_le != 0) {
        notes.append(mk_c_red(str_fmt(tn(u"s_tgt_lv_le").c_str(), a.tgt_lv_le).c_str()));
        notes.append(pm_cma);
    }
    if (notes.empty()) return;
    notes.erase(notes.len() - pm_cma.len(), pm_cma.len());
    caption(out, u"s_special", notes);
}

}  // namespace

namespace {

// Card kind head: a spell's class icons and school line, or a power's requirements; true when the
// card goes straight to its uses (an action of kind 2).
bool card_kind_head(Str& out, const act_t& a)
{
    if (a.flags & pwf_spl) {
        mk_act_cls_icos(out, a);
        out.append(u"\n\n");
        Str school = school_name(a.school);
        spl_kw_text(school, a);
        out.append(mk_c(col_school, school));
        out.append(u"\n");
        return false;
    }
    const Str req = a.req_text();
    if (!req.empty()) {
        out.append(req);
        out.append(u"\n");
    }
    if (a.act_kind() == 2)
        return true;
    if (!req.empty())
        out.append(u"<hr>");
    return false;
}

// Card effects: attack lines, damage, number of attacks, the conditions and the area's duration.
void card_effects(Str& out, const act_t& a, const unit_t* u)
{
    if (a.pre_vs != 0) {
        atk_line(out, a.pre_vs == 8 ? act_pre_atk_kind(a) : a.atk, a.pre_vs);
    }
    if (a.atk != atk_kind::none) atk_line(out, a.atk, a.def);
    card_dmg(out, a, u);
    if (a.add_atk_lvs > 0)
        caption(out, u"s_atks_num",
                str_fmt(u"%d", act_atks_num(a, u ? u->caster_lv() : act_default_cl(a))));
    if (!a.conds.empty() && a.conds.size() <= 5) {
        for (const cond_inst_t& c : a.conds) {
            cond_app_t e;
            static_cast<cond_inst_t&>(e) = c;
            if (u && !u->cls_ids().empty()) e.complete(u, a.id);
            out.append(cond_inst_text(e, 4, 0x8000));
            out.append(u"\n");
        }
    } else if (a.conds.size() > 5) {
        caption(out, u"s_conds", tn(u"s_see_text"));
    }
    if (a.area_dur != 0) {
        int32_t d = a.area_dur;
        if (u) act_dur_for_unit(*u, d, a.id);
        caption(out, u"s_dur", dur_text(d));
    }
}

// Card use: the action cost, targets, range and area, spell resistance and material cost.
void card_use(Str& out, const act_t& a, const unit_t* u, uint32_t flags)
{
    caption(out, u"s_act", act_cost_by_id(u ? act_cost(*u, a) : a.cost).n);
    if (a.u_flags != 0) caption(out, u"s_tgt", mk_tgt_kinds(a.u_flags));
    // A weapon range resolves to 0 for a unit with nothing to reach with: that is still no self
    // power, so its own range code is shown instead.
    int32_t rng = a.u_rng(u, false);
    const int32_t aoe = a.u_aoe(u);
    if (rng == 0) rng = a.rng;
    if (rng != 0 || aoe != 0) {
        caption(out, u"rng", rng_text(rng));
        caption(out, u"aoe", area_text(aoe));
    } else {
        caption(out, u"s_tgt", tn(u"s_self"));
    }
    if (((a.flags & pwf_spl) || a.t2 == 6 || a.spl() != 0) && a.rng != 0) {
        Str v = tn((a.flags & 0x4000) ? u"s_sr_no" : u"s_sr_yes");
        if ((flags & act_card_harmless) && !(a.flags & 0x4000)) v.append(tn(u"s_sr_harmless"));
        caption(out, u"s_sr", v);
    }
    const auto& h = pwr_text_hooks();
    if (pwr_text_help_open() || hook_on(h.supplies_on)) {
        const int32_t m = a.mat_cost();
        if (m != 0) caption(out, u"s_mat_use", str_fmt(u"%d", m));
    }
}

// Card uses: the uses per week, day, healing points or rounds; the unit's own count when known.
void card_uses(Str& out, const act_t& a, const unit_t* u)
{
    if (!(u ? u_pwr_race_ok(*u, a) : pwr_uses_daily(a)))
        return;
    const char16_t* key = (a.uses & 2) ? u"s_week_uses" : (a.uses & 4) ? u"s_day_heal_pts"
                          : (a.uses & 8)                  ? u"s_day_rounds"
                                                          : u"s_day_uses";
    Str v;
    if (u) {
        act_uses_suffix(v, *u, a.id);
        v.erase(0, 1);  // the counter's own leading blank
    } else {
        v = tn(u"s_u_based");
    }
    caption(out, key, v);
}

// Action card: with_unit false builds the generic card (the spell's body text).
Str act_card(const act_t& a, uint32_t flags, bool with_unit)
{
    Str out(u"<c=tw>");
    out.append(mk_pwr_title(a, 0x20000101));
    if (flags & act_card_brief) {
        tail(out, a);
        return out;
    }
    const unit_t* u = with_unit ? card_unit_take() : nullptr;
    const bool to_uses = card_kind_head(out, a);
    const bool cd_spell_like = spell_like(a);
    if (!to_uses) {
        card_effects(out, a, u);
        card_use(out, a, u, flags);
    }
    card_uses(out, a, u);
    // A switch skips only the lines before its uses: its cool-down and notes still follow.
    const bool cd_shown = a.cd != 0 && (!cd_spell_like || hr_spl_cd) &&
                          !(hr_cm_cd == 0 && (a.id == 92 || a.id == 95 || a.id == 99 || a.id == 102 || a.id == 105));
    if (cd_shown) caption(out, u"s_cd", rounds_text(a.cd));
    card_notes(out, a, u, cd_spell_like);
    out.append(u"<hr>");
    tail(out, a);
    return out;
}

}  // namespace

Str pwr_act_text(const Pwr& p, uint32_t flags)
{
    const act_t* a = p.as_act();
    return a ? act_card(*a, flags, true) : pwr_body_text(p);
}

namespace {
// Body text of a record: a spell's generic card, else the power's body text.
Str body_of(const Pwr& p)
{
    const act_t* a = p.as_act();
    return a && (a->flags & pwf_spl) ? act_card(*a, 0, false) : pwr_body_text(p);
}
}  // namespace

void u_pwr_line(Str& out, const unit_t& u, int32_t id, uint32_t flags)
{
    const bool own_colour = (flags & upl_own_colour) != 0;
    flags &= ~upl_own_colour;
    const Pwr& p = pwr_by_id(id);
    const bool race = u_pwr_race_ok(u, p);
    const auto pair = race ? u_pwr_lv_uses(u, id) : std::pair<int32_t, int32_t>(0, 0);
    Str name = mk_pwr_name_p(p, flags);
    if (!own_colour && ((p.flags2 & 0x100) || (race && pair.first == 0 && pair.second == 0)))
        name = mk_c_grey(name.c_str());
    const auto it = u.pwrs.ents.find(id);
    const uint32_t ef = it != u.pwrs.ents.end() && it->second ? it->second->flags : 0;
    if ((ef & 3) == 1) {
        const bool ok = u_light_amr_and_load(u);
        name = mk_c(ok ? col_light : col_heavy, name);
    } else if (ef & 4) {
        name = mk_c_green(name.c_str());
    }
    mk_pwr_link_open(out, p, flags);
    out.append(name);
    mk_u_pwr_suffix(out, p, u, flags);
    // The name carries the tier mark already: a second one after the suffix would show each icon twice.
    if (race && (pair.first != 0 || pair.second != 0)) uses_pair_suffix(out, pair.first, pair.second);
    if (scene_kind == 7 && p.act_kind() == 0 && p.as_act()) {
        const int32_t left = u_act_cd_left(u, *p.as_act());
        if (left != 0 && (!race || pair.first > 0)) out.append(txt_paren_s(dur_text(left).c_str()));
    }
    out.append(u"</t>");
}

void u_pwr_lines(Str& out, const unit_t& u, const std::vector<int32_t>& ids, uint32_t flags, bool show_hidden)
{
    Str lines;
    for (int32_t id : ids) {
        const Pwr& p = pwr_by_id(id);
        if ((p.flags & 0x80) && !show_hidden) continue;
        if (!lines.empty()) lines.append(u"\n");
        if (flags & 0x10) {
            const int32_t d = pwr_depth(p);
            const int32_t parent = pwr_parent(p);
            if (d > 0 && (parent == 0 || u.pwrs.has(parent))) lines.append_n(u' ', 4 * d);
        }
        u_pwr_line(lines, u, id, flags);
    }
    out.append(lines.empty() ? tn(u"s_none") : lines);
}

void pwr_names_lines(Str& out, const std::vector<int32_t>& ids, uint32_t flags)
{
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) out.append(u"\n");
        out.append(mk_pwr_name(ids[i], flags));
    }
}

void pwr_names_joined(Str& out, const std::vector<int32_t>& ids)
{
    bool first = true;
    for (int32_t id : ids) {
        const Pwr& p = pwr_by_id(id);
        if (p.flags & 0x80) continue;
        if (!first) out.append(pm_cma);
        first = false;
        out.append(p.n);
    }
}

void pwr_text_bind()
{
    pwr_svc().body_text = body_of;
    pwr_svc().act_text = pwr_act_text;
    // The name puts its own blank after the mark.
    pwr_name_hooks().tier_mark = [](const Pwr& p, uint32_t flags) {
        Str s;
        mk_pwr_tier_icons(s, p, flags);
        return s.empty() ? s : s.mid(1, s.len() - 1);
    };
    pwr_name_hooks().link_open = [](const Pwr& p) {
        Str s;
        mk_pwr_link_open(s, p, 0);
        return s;
    };
    pty_roll_hooks().pwr_names_text = [](const std::vector<int32_t>& ids) {
        Str s;
        pwr_names_joined(s, ids);
        return s;
    };
    u_pwr_q_hooks().spl_text = [](const unit_t& u, int32_t id) {
        Str s;
        u_pwr_line(s, u, id, 0);
        return s;
    };
}
