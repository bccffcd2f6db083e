// The sound an action makes in battle: its own sound, a weapon sound, or an effect sound chosen
// from the action and the acting unit.
#include <cstdint>

#include "app/sound.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "rules/dmg.h"
#include "rules/fixed_ids.h"
#include "rules/vocab.h"
#include "units/combat/u_act_props.h"
#include "units/record/u_unit.h"

// Chooses and plays the battle sound of an action. act_snd and atk_snd try the action's own sound
// first and go on only when it got no channel: act_snd to the effect sound, atk_snd to a weapon
// sound for melee and ranged attacks and to the effect sound for the rest. act_eff_snd_name picks
// the effect name without playing it. Playing goes through act_play_snd, where a set hook replaces
// the mixer.
int32_t act_play_snd(const Str& name)
{
    if (const auto& h = act_props_hooks().play)
        return h(name);
    return play_sound(name.c_str(), 0);
}

namespace u_act_snd {

constexpr int32_t tmpl_whip = fid::itm_tpl_whip_tox;  // the whip's own melee sound
constexpr int32_t grp_bowx = 11;     // crossbows
constexpr int32_t itm_type_wpn = 1;  // weapon templates

// Prefixed: a name part followed by a key.
Str prefixed(const char16_t* head, const Str& key)
{
    Str s(head);
    s += key;
    return s;
}

// Plays a sound by name; the channel, -1 when nothing played. An empty name plays nothing.
int32_t play(const Str& name)
{
    if (name.empty())
        return -1;
    return act_play_snd(name);
}

}  // namespace u_act_snd

Str act_eff_snd_name(const unit_t* u, const act_t& act)
{
    using namespace u_act_snd;
    // The first match wins: fixed ids, then func 82, manoeuvres, damage type, and last the hostile
    // or friendly sound.
    switch (act.id) {
    case fid::pwr_act_ram: return u"cm_ram";
    case fid::pwr_act_web: return u"pwr_web";
    case fid::pwr_act_tox: return u"dt_tox";
    default: break;
    }
    if (act.func == 82)
        return u"pwr_sum";
    if (act.atk == atk_kind::manoeuvre)
        return prefixed(u"cm_", act.k);
    // Untyped damage yields -1, which is not 0, so it enters this branch and is looked up under
    // -1.
    if (const int32_t t = act.dmg_type(u); t != 0) {
        Str n = prefixed(u"dt_", dmg_type_by_id(t).k);
        // This reads the stored damage, not the unit's, and sends such terms with sides of 100 or
        // more to a name ending in 100.
        if (!act.dmgs.empty() && act.dmgs.front().count == dmg_cnt_pct_chp && act.dmgs.front().sides >= 100)
            n += u"100";
        return n;
    }
    return act.is_hostile() ? u"_pwr_bad" : u"_pwr_good";
}

bool pwr_snd_own(const act_t& act)
{
    // Channel 0 is a played sound; only a negative answer lets the callers fall back.
    return u_act_snd::play(u_act_snd::prefixed(u"pwr_", act.k)) >= 0;
}

void act_eff_snd(const unit_t& u, const act_t& act)
{
    u_act_snd::play(act_eff_snd_name(&u, act));
}

void act_snd(const unit_t& u, const act_t& act)
{
    if (!pwr_snd_own(act))
        act_eff_snd(u, act);
}

void atk_snd(const unit_t& u, const act_t& act, const itm2_t* item)
{
    if (pwr_snd_own(act))
        return;
    if (act.atk != atk_kind::melee && act.atk != atk_kind::ranged) {
        act_eff_snd(u, act);
        return;
    }
    // A melee or ranged attack without a weapon item stays silent here.
    if (!item || item->tmpl().t != u_act_snd::itm_type_wpn)
        return;
    Str name;
    if (act.atk == atk_kind::melee) {
        name = u"atk_m";
        // The whip is tested first, so it keeps its own sound even when a biting race wields it.
        if (item->id == u_act_snd::tmpl_whip)
            name += u"_whip";
        else if (race_bite(u.race))
            name += u"_bite";
        else if (race_bite_s(u.race))
            name += u"_bite_s";
    } else {
        name = u"atk_r";
        // A crossbow is settled before the throwing test; any other ranged weapon that is not
        // thrown keeps plain atk_r.
        if (item->tmpl().sub == u_act_snd::grp_bowx)
            name += u"_bow_x";
        else if (item->is_thrown_wpn())
            name += u"_throw";
    }
    u_act_snd::play(name);
}

bool race_bite_s(int32_t race)
{
    return race == fid::race_race_bite_s_440 || race == fid::race_race_bite_s_620 ||
           race == fid::race_race_bite_s_640 || race == fid::race_race_bite_s_720 ||
           race == fid::race_race_bite_s_820 || race == fid::race_race_bite_s_840;
}

bool race_bite(int32_t race)
{
    return race == fid::race_race_bite_730 || race == fid::race_race_bite_740 || race == fid::race_race_bite_750;
}
