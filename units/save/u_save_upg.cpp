// The upgrades that bring a unit read from an older save form up to the current one.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "rules/aln.h"
#include "rules/cls.h"
#include "rules/fixed_ids.h"
#include "rules/langs.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/u_bld.h"
#include "units/progress/u_cls.h"
#include "units/make/u_gen.h"
#include "units/save/u_save.h"
#include "units/save/u_save_in.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"

namespace u_save_upg {

// Adds a power once more, with its side effects.
void add(unit_t& u, int32_t id) { u.pwrs.add(id, true); }

// Rank of a power: its times taken.
void set_rank(unit_t& u, int32_t id, int32_t rank) { u.pwrs.entry(id).count = rank; }

void renumber_race(unit_t& u)
{
    static constexpr std::pair<int32_t, int32_t> map[] = {{24, 10}, {25, 50}, {26, 20}, {27, 60},
                                                          {28, 40}, {29, 80}, {30, 70}};
    const auto it = std::find_if(std::begin(map), std::end(map), [&u](const auto& p) { return p.first == u.race; });
    u.race = it == std::end(map) ? 10 : it->second;
}

// Alignment of an unbuilt unit: the lowest alignment that "any" and every class allow.
int32_t unbuilt_aln(const unit_t& u)
{
    uint32_t mask = u_aln_by_id(20).mask;
    for (int32_t c : u.cls_ids()) {
        // A class without a restriction (0) allows any alignment, as 20 does.
        const int32_t a = cls_by_id(c).aln;
        mask &= u_aln_by_id(a == 0 ? 20 : a).mask;
    }
    return mask == 0 ? 1 : std::countr_zero(mask);
}

// The class-2 powers of the class levels the unit has reached, those it lacks given again.
void regrant_cls2(unit_t& u)
{
    const int32_t c2 = class_level(u, 2);
    for (const auto& [at, ids] : cls_by_id(2).lv_pwrs) {
        if (at > c2)
            continue;
        for (int32_t id : ids)
            if (id > 0 && !u.pwrs.has(id))
                add(u, id);
    }
}

// Ranks of the class features that older saves counted differently.
void ranks_v26(unit_t& u)
{
    if (u.clss_rec.size() % 2 != 0)
        u.clss_rec.clear();
    u_fix_clss_rec(u);
    const int32_t c1 = class_level(u, 5), c4 = class_level(u, 4), c8 = class_level(u, 8), c9 = class_level(u, 9),
                  c10 = class_level(u, 10), c11 = class_level(u, 11);
    if (c1 > 0) {
        set_rank(u, fid::pwr_cf_fury, c1 / 4 + 1);
        if (c1 >= 7)
            set_rank(u, fid::pwr_cf_thick_hide, (c1 - 7) / 3 + 1);
    }
    if (c4 > 0) {
        add(u, fid::pwr_cls_4_1061);
        set_rank(u, fid::pwr_cf_sneak, static_cast<int32_t>((int64_t{c4} + 1) / 2));
    }
    if (const int32_t t = c4 / 3 + c1 / 3; t > 0) {
        add(u, fid::pwr_cf_trap_instinct);
        set_rank(u, fid::pwr_cf_trap_instinct, t);
    }
    if (c8 > 0) {
        set_rank(u, fid::pwr_rank_1009, c8 / 5 + 1);
        if (c8 >= 6)
            set_rank(u, fid::pwr_rank_1025, (c8 - 6) / 3 + 1);
    }
    if (c9 > 0)
        set_rank(u, fid::pwr_fav_enm, c9 / 5 + 1);
    if (c10 >= 5) {
        const int32_t r = c10 >= 18 ? (c10 - 18) / 4 + 6 : c10 >= 14 ? 5 : c10 >= 10 ? 4 : c10 >= 7 ? 3 : c10 - 4;
        set_rank(u, fid::pwr_wild_form, r);
    }
    if (c10 >= 16)
        set_rank(u, fid::pwr_wild_form_2, c10 >= 20 ? 3 : c10 >= 18 ? 2 : 1);
    if (c11 > 0)
        set_rank(u, fid::pwr_song_courage, c11 < 8 ? 1 : (c11 - 8) / 6 + 2);
}

// Languages by the race and the first player class, with the initial intelligence.
void give_langs(unit_t& u)
{
    const race_t& r = race_by_id(u.race);
    const cls_t& c = cls_by_id(u_main_cls(u));
    const langs_src_t rs{r.langs_auto, r.langs_ex, {}};
    const langs_src_t cs{c.langs_auto, c.langs_ex, c.langs_rp};
    u_langs_t ul{u.langs, u.init_abis[3], u.kind};
    u_init_langs(ul, rs, cs, false);
    u.langs = std::move(ul.langs);
}

// Experience kept inside the span of the unit's effective level.
void clamp_xp(unit_t& u)
{
    const int32_t e = ecl(u);
    const int32_t lo = xp_for_lv(e);
    const int32_t hi = e >= INT32_MAX ? lo : xp_for_lv(e + 1) - 1;
    u.xp = std::clamp(u.xp, lo, std::max(lo, hi));
}

// A class taken earlier than the last level: its mark in the flags.
void mark_earlier_cls(unit_t& u, int32_t c, uint32_t bit)
{
    if (class_level(u, c) > 0 && u_last_cls(u) != c)
        u.flags |= bit;
}

// Upgrade to version 10: the first action bar, class and race powers, fury tiers, spells only,
// familiar, class 2's grants, alignment.
void upgrade_to_10(unit_t& u, int32_t v)
{
    if (v < 2)
        u.act_bar.add_list({{-4, 20}, {-4, 25}, {-4, 80}});
    if (v < 3) {
        if (u.race == fid::race_race_gnome)
            add(u, 414);
        if (class_level(u, 3) > 0)
            add(u, 419);
        if (class_level(u, 4) > 0)
            add(u, 418);
    }
    if (v < 4)
        u.remove_pwrs({fid::pwr_fury_tier_2, fid::pwr_fury_tier_1});
    if (v < 5)
        u_rebuild_spls_only(u);
    if (v < 6 && class_level(u, 3) > 0)
        u.fami = u.bld > 0 ? u_bld_by_id(u.bld).fami : 1;
    if (v < 9 && class_level(u, 2) > 0)
        regrant_cls2(u);
    if (v < 10)
        u.aln = u.bld == bld_none ? unbuilt_aln(u) : u_bld_by_id(u.bld).aln;
}

// Upgrade to version 22: race powers again, natural weapons, flags, prepared spells, class 5's
// powers, starting abilities, the martial weapon groups.
void upgrade_to_22(unit_t& u, int32_t v)
{
    if (v < 15) {
        u.remove_pwrs({fid::pwr_dt_half_tox, fid::pwr_race_old_301});
        for (int32_t id : race_by_id(u.race).pwrs)
            add(u, id);
    }
    if (v < 16 && !race_by_id(u.race).nwpns.empty())
        add(u, fid::pwr_nwpns);
    if (v < 17 && race_is(u.race, fid::race_race_gnome))
        add(u, 302);
    if (v < 18)
        u.flags |= 0x800;
    if (v < 19)
        u.last_prep_spls = u.prep_spls;
    if (v < 20) {
        const int32_t c5 = class_level(u, 5);
        if (c5 >= 11)
            add(u, 344);
        if (c5 >= 20)
            add(u, 96);
    }
    if (v < 21)
        u.init_abis.fill(14);
    if (v < 22) {
        static const std::vector<int32_t> wp_clss{1, 5, 8, 9};
        if (u_has_cls_in(u, wp_clss) || u.race == fid::race_race_martial_200) {
            u.remove_pwrs(pwrs_wp_grp);
            add(u, fid::pwr_pf_martial);
        }
    }
}

// Upgrade to version 33: ranks, combat expertise, house rules from flags, languages, dragon
// blood's weapons, experience in span, class 9's power, classes taken earlier.
void upgrade_to_33(unit_t& u, int32_t v)
{
    if (v < 26)
        ranks_v26(u);
    if (v < 27 && u.pwrs.has(fid::pwr_quick_guard))
        add(u, fid::pwr_cbt_exp);
    if (v < 28) {
        if (u.flags & 0x1)
            u.hrs.push_back(1);
        if (u.flags & 0x2)
            u.hrs.push_back(2);
    }
    if (v < 29)
        give_langs(u);
    if (v < 30 && u.pwrs.has(fid::pwr_cf_dragon_blood))
        add(u, fid::pwr_nwpns);
    if (v < 31)
        clamp_xp(u);
    if (v < 32 && class_level(u, 9) >= 16)
        add(u, fid::pwr_cls_9_1055);
    if (v < 33) {
        mark_earlier_cls(u, 6, 0x10000000);
        mark_earlier_cls(u, 8, 0x20000000);
    }
}

// Upgrade to version 36: the action bar's 60, the old critical powers become one, hand items move
// from the ring slot.
void upgrade_to_36(unit_t& u, int32_t v)
{
    if (v < 34)
        u.act_bar.remove(60, 0);
    if (v < 35) {
        for (int32_t id : {fid::pwr_crit_bleed_2, fid::pwr_crit_paralyse, fid::pwr_crit_bleed, fid::pwr_crit_petrify,
                            fid::pwr_crit_knock_out, fid::pwr_slay_str, fid::pwr_crit_d6, fid::pwr_crit_two}) {
            if (!u.pwrs.has(id))
                continue;
            u.pwrs.remove(id);
            add(u, fid::pwr_crit_bns);
            break;
        }
    }
    if (v < 36) {
        itm2_t& ring = u.eqpts.eqps[11];
        static constexpr int32_t moved[] = {fid::itm_tpl_hand_str, fid::itm_tpl_hand_dex, fid::itm_tpl_itm_hand_1274,
                                            fid::itm_tpl_itm_hand_1275, fid::itm_tpl_itm_hand_1277};
        if (u.eqpts.eqps[18].id == 0 && std::find(std::begin(moved), std::end(moved), ring.id) != std::end(moved)) {
            u.eqpts.eqps[18] = ring;
            ring.clear();
        }
    }
}

void upgrade(unit_t& u)
{
    const int32_t v = u.ver;
    upgrade_to_10(u, v);
    upgrade_to_22(u, v);
    upgrade_to_33(u, v);
    upgrade_to_36(u, v);
}

}  // namespace u_save_upg
