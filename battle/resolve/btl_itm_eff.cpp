#include "battle/resolve/btl_itm_eff.h"

#include <algorithm>
#include <vector>

#include "app/sound.h"
#include "base/dice.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "battle/field/btl_area.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_hp.h"
#include "battle/loop/btl_loop.h"
#include "battle/field/btl_query.h"
#include "battle/resolve/btl_roll.h"
#include "battle/resolve/btl_valid.h"
#include "gui/log.h"
#include "items/ie.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "rules/cond.h"
#include "rules/pwr.h"
#include "rules/vocab.h"
#include "units/combat/u_conds.h"
#include "units/record/u_unit.h"

namespace btl_itm_eff {

constexpr int32_t ie_kill_ud = 11;     // slays an undead that fails its save
constexpr int32_t ie_kill = 13;        // slays on a d20 of 20
constexpr int32_t ie_vampire = 14;     // drains life
constexpr int32_t trait_no_drain = 7;  // immune to life drain
constexpr int32_t act_turn = 327;      // turning: its defence kind guards against "kill_ud"
constexpr int32_t cond_disrupt = 1476; // the wielder's destroying hit
constexpr int32_t near_cells = 6;      // reach of the turn-start conditions
constexpr uint32_t rel_seen_hostile = btl_rel::seen | btl_rel::hostile;

// Message over a unit: a floating text in the notice colour.
void msg_u(unit_t& u, const Str& text)
{
    if (const auto& f = btl_hooks().float_txt)
        f(u, text, 0xFFF8F8EE, 0);
}

// Slay: the name floats over the unit and its hit points drop to 0.
void slay(unit_t& u, const Str& name)
{
    msg_u(u, name);
    u_change_hp(u, 0, nullptr);
}

// Weapon slay: the effect's name floats over the unit and goes to the log, where it stays when
// the unit is out of sight and nothing floats; its hit points drop to 0.
void wpn_slay(unit_t& u, const Str& name)
{
    if (const auto& f = btl_hooks().msg_u)
        f(u, name, 0xFFF8F8EE, 0);
    u_change_hp(u, 0, nullptr);
}

}  // namespace btl_itm_eff

bool itm_on_hit_slay(const itm2_t& item, unit_t& attacker, unit_t& target)
{
    namespace be = btl_itm_eff;
    if (item.has_ie(be::ie_kill)) {
        const Str& name = item_effect(be::ie_kill).n;
        if (!named_d20_vs_log(name, 20))
            return false;
        be::wpn_slay(target, name);
        return true;
    }
    if (item.has_ie(be::ie_kill_ud) && target.is_undead()) {
        const Str& name = item_effect(be::ie_kill_ud).n;
        const act_t* turn = pwr_by_id(be::act_turn).as_act();
        const int32_t def_kind = turn != nullptr ? turn->def : 0;
        if (save_roll_kind(def_kind, turn_undead_def_value(target), attacker.atk_val(atk_kind::turning, nullptr), name))
            return false;
        be::wpn_slay(target, name);
        return true;
    }
    return false;
}

void itm_on_hit_vampire(const itm2_t& item, unit_t& attacker, const unit_t& target)
{
    namespace be = btl_itm_eff;
    if (!item.has_ie(be::ie_vampire) || target.has_trait(be::trait_no_drain))
        return;
    log_add(attacker.disp_name());
    log_add(u": ");
    const dice_t d = big_dice_from_code(item.ie_val(be::ie_vampire, false));
    u_dmg_value(attacker, -roll_dice(d.count, d.sides), 0);
}

void u_disrupt_on_hit(unit_t& attacker, unit_t& target, const act_t& action)
{
    namespace be = btl_itm_eff;
    if (!target.is_undead() || action.atk != atk_kind::melee)
        return;
    const itm2_t& wpn = attacker.eqpts.itm_at(0);
    if (wpn.id == 0 || wpn.tmpl().t != 1 || (wpn.tmpl().wpn.wflags & wf_rng) != 0)
        return;
    const cond_app_t* c = attacker.conds.find(be::cond_disrupt);
    if (c == nullptr || c->src == nullptr)
        return;
    const unit_t& src = *c->src;
    if (src.caster_lv() < target.lv || target.kind == 2 || target.kind == 3)
        return;
    if (!u_save_throw(target, 4, src.atk_val(atk_kind::spell, nullptr), cond_by_id(be::cond_disrupt).n))
        be::slay(target, get_text(u"s_destroyed").n);
}

void u_turn_item_conds(unit_t& u)
{
    namespace be = btl_itm_eff;
    const std::vector<unit_t*> near = btl_units_within(u, be::near_cells, be::rel_seen_hostile);
    if (near.empty())
        return;
    // The list is copied: applying a condition may recalculate the unit and rebuild its lists.
    const std::vector<int32_t> effs = u.itm_vals;
    for (size_t i = 0; i + 1 < effs.size(); i += 2) {
        const int32_t e = effs[i], m = effs[i + 1];
        const ie_t& rec = item_effect(e);
        if ((rec.flags & ie_f_cond) == 0)
            continue;
        std::vector<int32_t>& fired = (rec.flags & ie_f_fired1) != 0 ? u.btl.btl_ids : u.btl.btl_ids2;
        if (std::find(fired.begin(), fired.end(), e) != fired.end())
            continue;
        fired.push_back(e);
        std::vector<unit_t*> tgts = near;
        vec_shuffle(tgts);
        if ((rec.flags & ie_f_one_tgt) != 0)
            tgts.resize(1);
        for (unit_t* t : tgts) {
            log_add(rec.n);
            log_add(u": ");
            log_add(t->disp_name());
            log_add(u": ");
            cond_apply(rec.ref, m, &u, *t, 0, nullptr, 1 + crt_rand() % 3);
            if (const auto& fx = btl_area_hooks().cell_eff)
                fx(u"_pwr_bad", t->pos);
            play_sound(u"cond_bad", 0);
        }
    }
}
