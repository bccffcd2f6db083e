#include "battle/orders/btl_itm_use.h"

#include <algorithm>

#include "app/ani.h"
#include "base/text_rec.h"
#include "battle/loop/btl_hooks.h"
#include "battle/resolve/btl_resolution.h"
#include "battle/resolve/btl_valid.h"
#include "battle/field/btl_vis.h"
#include "gui/log.h"
#include "items/itm2.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "units/combat/u_act_props.h"
#include "units/combat/u_atk_info.h"
#include "units/combat/u_conds.h"
#include "units/party/u_pty.h"
#include "units/stats/u_stat_q.h"

itm_use_hooks_t& itm_use_hooks()
{
    static itm_use_hooks_t h;
    return h;
}

namespace btl_itm_use {

// Text: the shown text of a key.
Str tx(const char16_t* key)
{
    return get_text(key).n;
}

// Use line: "who use item: " for the log.
Str use_line(const unit_t& u, const itm2_t& it)
{
    return str_fmt(u"%s%s%s%s%s: ", u.name_or_unnamed(), Str(u" "), tx(u"use"), Str(u" "), it.disp_name());
}

// Self effects: the conditions the acting power gives its own user (a veil), made at the item's
// caster level; whoever uses the item is the one who casts it.
void self_effects(unit_t& u, const itm2_t& it, int32_t pwr)
{
    std::vector<cond_app_t> apps;
    itm_self_cond_apps(apps, it, pwr, &u);
    if (apps.empty())
        return;
    log_end_line();
    log_buf() += u.name_or_unnamed();
    log_buf() += u": ";
    for (cond_app_t& a : apps)
        a.apply(u);
}

// Notice colours: a used item, and a refusal.
constexpr uint32_t col_used = 0xFFFFFFFFu;
constexpr uint32_t col_refuse = 0xFFEE3366u;
// Notice font.
constexpr int32_t notice_font = 19;


}  // namespace btl_itm_use

void itm_use_notice(const Str& text, uint32_t colour, uint32_t flags)
{
    if (const auto& f = itm_use_hooks().notice)
        f(text, colour, flags);
    else
        ui_notify(text, colour, btl_itm_use::notice_font, flags);
}

namespace biu = btl_itm_use;

int32_t bag_itm_ref(int32_t slot)
{
    return slot >= 0 && slot < pty_bag_slots ? slot + 1 : 0;
}

itm2_t* bag_itm_by_ref(intptr_t ref)
{
    if (ref < 1 || ref > pty_bag_slots)
        return nullptr;
    itm2_t& it = plyr_pty().bag[size_t(ref - 1)];
    return it.id != 0 ? &it : nullptr;
}

itm2_t* order_itm(const unit_t&, const btl_order_t& o)
{
    // The player's orders take their items from the party bag, as the action bar offers them.
    return bag_itm_by_ref(o.arg);
}

// ---- Lasting areas ----

do_eff_area_t::do_eff_area_t(unit_t& caster, const btl_order_t& o, const eff_area_t& a,
                             const std::vector<pt_t>& cells_)
    : do_act_t(caster, o), eff(a), cells(cells_)
{
}

bool do_eff_area_t::run()
{
    act_hooks_t& h = act_hooks();
    log_pending = Str();
    log_buf() += str_fmt(u"<c=key>%s</c>%s%s", act->n, Str(u" "), biu::tx(u"area"));
    log_buf() += u": ";
    if (h.announce_act)
        h.announce_act(*actor, order);
    perform();
    if (h.after_act)
        h.after_act(*actor, order);
    if (shown)
        log_flush();
    else
        log_pending = Str();
    return true;
}

void do_eff_area_t::apply_all(const atk_info_t& r, const std::vector<pt_t>&)
{
    // The base walk: an area power acting again must not lay a new area.
    act_ctx_t::apply_all(r, cells);
}

int32_t do_eff_area_t::apply_at(const atk_info_t& r, pt_t p)
{
    // Area powers work on cells; the area acts on whoever stands in them.
    unit_t* u = act_unit_in_cell(*actor, p);
    return u != nullptr && outcome_unit(r, *u, p) ? 1 : 0;
}

bool do_eff_area_t::take_unit(unit_t& u)
{
    if (!u_area_immune(u, eff))
        return false;
    const Str t = biu::tx(u"immed");
    if (act_hooks().play_snd)
        act_hooks().play_snd(Str(u"hp_imm"));
    log_buf() += str_fmt(u"<c=fc_ww>%s%s</c>", t, Str(u". "));
    if (const auto& f = btl_hooks().float_txt)
        f(u, t, biu::col_used, 0);
    return true;
}

void do_eff_area_t::note_unit(unit_t& u, bool hit)
{
    if (eff.pwr != fid::pwr_area_559 || hit)
        return;
    std::vector<int32_t>& ids = u_area_imm_ids(u);
    if (std::find(ids.begin(), ids.end(), eff.id) == ids.end())
        ids.push_back(eff.id);
}

void area_act(const eff_area_t& a, const std::vector<pt_t>& cells)
{
    // An area without a caster has nobody to act for it.
    if (a.caster == nullptr)
        return;
    btl_order_t o;
    o.id = a.pwr;
    o.x = a.caster->pos.x;
    o.y = a.caster->pos.y;
    o.flags = of_quiet;
    do_eff_area_t ctx(*a.caster, o, a, cells);
    ctx.run();
}

// ---- Items in battle ----

bool use_item_t::run()
{
    log_pending = Str();
    log_buf() += biu::use_line(*actor, *itm);
    perform();
    biu::self_effects(*actor, *itm, order.id);
    if (btl_seen_by_player(actor->pos))
        log_flush();
    else
        log_pending = Str();
    return true;
}

void use_item_in_btl(unit_t& u, const btl_order_t& o)
{
    itm2_t* it = order_itm(u, o);
    if (it == nullptr)
        return;
    btl_order_t io = o;
    io.id = itm_act_pwr(*it);
    io.flags |= of_item;
    {
        use_item_t ctx(u, io, *it);
        ctx.run();
    }
    // Taken even when the power reached no one.
    it->add_count(-1);
}

// ---- Outside battle ----

do_act_out_btl_t::do_act_out_btl_t(unit_t& u, const out_ent_t& e)
    : do_act_t(u, btl_order_t{e.id, 0, -1, -1, 0}), ent(e)
{
}

bool do_act_out_btl_t::run()
{
    unit_t& u = *actor;
    const bool item = ent.id == ent_use_itm && ent.itm != nullptr;
    if (item) {
        order.id = itm_act_pwr(*ent.itm);
        if (const act_t* a = pwr_by_id(order.id).as_act())
            act = a;
        itm_use_notice(str_fmt(biu::tx(u"s_used_f").c_str(), u.name_or_unnamed(), ent.itm->disp_name()), biu::col_used, 1);
        log_buf() += biu::use_line(u, *ent.itm);
    } else {
        log_start();
    }
    atks.clear();
    if (item)
        itm_atk_infos(atks, *ent.itm);
    else
        u_atk_info(atks, u, order.id, 0);
    n_atks = int32_t(atks.size());
    for (atk_idx = 0; atk_idx < n_atks; ++atk_idx) {
        const int32_t v = act_tgt_value(order, u, u);
        if (v == TGT_NONE)
            continue;
        const act_outcome_t o{ok_unit, pt_t{-1, -1}, v, &u, nullptr};
        act_unit_outcome(*this, atks[size_t(atk_idx)], o);
    }
    if (item) {
        biu::self_effects(u, *ent.itm, order.id);
        ent.itm->add_count(-1);
    }
    log_flush();
    atks.clear();
    return true;
}

void itm_use_out_btl(unit_t& u, const out_ent_t& e)
{
    if (e.id != ent_use_itm || e.itm == nullptr || e.itm->id == 0)
        return;
    const int32_t pwr = itm_act_pwr(*e.itm);
    const int64_t hp_all = int64_t(u.hp) + u.tmp_hp;
    const bool full = pwr == fid::pwr_spl_mend && hp_all >= u.drv[drv_max_hp];
    if (u.hp <= 0 || full) {
        itm_use_notice(biu::tx(u"s_no_do_now"), biu::col_refuse, 3);
        return;
    }
    if (const act_t* a = pwr_by_id(pwr).as_act())
        act_snd(u, *a);
    if (const auto& f = itm_use_hooks().act_ani)
        f(u, pwr);
    do_act_out_btl_t ctx(u, e);
    ctx.run();
}
