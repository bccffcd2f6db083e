// Monster units and built characters, the class record, and clearing a character's development.
#include "units/make/u_gen.h"

#include <algorithm>

#include "base/rnd.h"
#include "rules/aln.h"
#include "rules/cls.h"
#include "rules/field_lims.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/langs.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/u_bld.h"
#include "units/progress/u_ability_presets.h"
#include "units/combat/u_atks.h"
#include "units/progress/u_cls.h"
#include "units/progress/u_lv_dev.h"
#include "units/progress/u_skls.h"
#include "units/record/u_gear.h"
#include "units/stats/u_facts.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

// Not owned: from_mon and u_setup_bld leave it pointing at their unit after they return.
const unit_t* u_dev_cur = nullptr;
int32_t u_dev_cur_cls = 0;
int32_t u_dev_cur_cls_lv = 0;

namespace u_gen_cpp {

// Power given to a unit with natural weapons.
constexpr int32_t pwr_nwpns = fid::pwr_nwpns;
// Power of minions (unit rank 4).
constexpr int32_t pwr_minion = fid::pwr_minion;
// Class that stands for a monster's own creature type.
constexpr int32_t cls_own_tp = 31;
// Unit flag of monster units.
constexpr uint32_t uf_mon = 0x400;
// Unit flags of a multi-class unit whose class 6 or 8 is followed by a class that is not advanced.
constexpr uint32_t uf_after_6 = 0x10000000;
constexpr uint32_t uf_after_8 = 0x20000000;
// Unit flags of an undeveloped character.
constexpr uint32_t uf_undeveloped = 2048;

// Adds id when positive, removes -id otherwise, count 1.
void add_or_remove(unit_t& u, int32_t id)
{
    // The sign carries the action: 12 adds power 12 and -12 removes it. Zero takes the removal
    // branch.
    if (id > 0)
        u.pwrs.add(id, true);
    else
        u.pwrs.remove(-id);
}

// Applies a signed power list with add_or_remove, in order.
void apply_signed(unit_t& u, const std::vector<int32_t>& ids)
{
    for (int32_t id : ids) add_or_remove(u, id);
}

// Appends id to a list unless it is there.
void push_once(std::vector<int32_t>& v, int32_t id)
{
    if (std::find(v.begin(), v.end(), id) == v.end()) v.push_back(id);
}

// Languages of a new unit from its race and class; never interactive here.
void init_langs(unit_t& u)
{
    const race_t& r = race_by_id(u.race);
    const cls_t& c = cls_by_id(u.cls);
    const langs_src_t rs{r.langs_auto, r.langs_ex, {}};
    const langs_src_t cs{c.langs_auto, c.langs_ex, c.langs_rp};
    // Works on a separate record and writes only the languages back. The ability at index 3 is
    // read here, so the race's and monster's ability changes must already be in place; both
    // callers see to that.
    u_langs_t ul{u.langs, u.abis[3], u.kind};
    u_init_langs(ul, rs, cs, false);
    u.langs = std::move(ul.langs);
}

// Alignment of a monster unit: a uniform draw from the record's list; a one-entry list draws
// nothing, and an empty one keeps the record's own id.
int32_t mon_aln(int32_t aln)
{
    // A list of one skips the random call, so such a monster leaves the random sequence where it
    // was.
    const std::vector<int32_t>& ns = u_aln_by_id(aln).ns;
    if (ns.empty()) return aln;
    if (ns.size() == 1) return ns[0];
    return ns[static_cast<size_t>(rnd_below(static_cast<int64_t>(ns.size())))];
}

}  // namespace u_gen_cpp

// Set-up code calls this and the three wrappers below instead of the real steps, so a hook that
// has been set takes effect for monsters and built characters alike.
void gen_lv_choose(unit_t& u, int32_t cls, int32_t cls_lv, int32_t bld, int32_t flags, int32_t mon)
{
    if (const auto& seam = u_gen_hooks().lv_choose)
        seam(u, cls, cls_lv, bld, flags, mon);
    else
        u_lv_choose(u, cls, cls_lv, bld, flags, mon);
}

void gen_skl_reset(unit_t& u)
{
    if (const auto& seam = u_gen_hooks().skl_reset)
        seam(u);
    else
        u_skl_reset(u);
}

void gen_init_skl_pts(unit_t& u)
{
    if (const auto& seam = u_gen_hooks().init_skl_pts)
        seam(u);
    else
        u_init_skl_pts(u);
}

void gen_gain_lv(unit_t& u, int32_t flags)
{
    if (const auto& seam = u_gen_hooks().gain_lv)
        seam(u, flags);
    else
        u_gain_lv(u, flags);
}

u_gen_hooks_t& u_gen_hooks()
{
    // Created on first use and returned by reference, so hooks are filled by assigning to its
    // members.
    static u_gen_hooks_t h;
    return h;
}

void u_dev_cur_set(const unit_t& u, int32_t cls, int32_t cls_lv)
{
    // Stores only the address, so the record has to be cleared or replaced before the unit is
    // destroyed.
    u_dev_cur = &u;
    u_dev_cur_cls = cls;
    u_dev_cur_cls_lv = cls_lv;
}

void u_dev_cur_clear()
{
    u_dev_cur = nullptr;
    u_dev_cur_cls = 0;
    u_dev_cur_cls_lv = 0;
}

std::array<int32_t, 6> abi_arr_deal(int32_t aa, const std::array<int32_t, 6>& pri)
{
    // A row the table does not have deals nothing: every ability stays at 10.
    if (aa < 0 || aa >= static_cast<int32_t>(abi_arr_rows.size()))
        return {10, 10, 10, 10, 10, 10};
    const auto& row = abi_arr_rows[static_cast<size_t>(aa)];
    std::array<int32_t, 6> scores{};
    for (size_t i = 0; i < scores.size() && i < row.size(); ++i) scores[i] = row[i];
    std::array<int32_t, 6> out{};
    // Row 1 with priorities 10, 16, 14, 8, 12, 8 gives 10, 13, 12, 9, 11, 8: the 16 takes the
    // row's 13, the 14 takes its 12, and the tied 8s get 9 and then 8.
    abis_by_priority(out, scores, pri);
    return out;
}

std::array<int32_t, 6> bld_key_abi_bns(const u_bld_t& b)
{
    std::array<int32_t, 6> bns{};
    // A key ability of 4 gives 0, 0, 0, 0, 2, 0.
    bns[b.key_abi >= 0 && b.key_abi <= 5 ? static_cast<size_t>(b.key_abi) : 0] = 2;
    return bns;
}

void u_apply_race_abis(unit_t& u, const std::array<int32_t, 6>& bns)
{
    const race_t& r = race_by_id(u.race);
    // Only one source applies: a free-choice race uses the passed bonuses and ignores its modifier
    // list, and any other race ignores the bonuses.
    if (race_free_abis(r)) {
        for (size_t i = 0; i < 6; ++i) u.abis[i] += bns[i];
    } else {
        const std::vector<int32_t>& mods = race_abi_mods(r);
        for (size_t i = 0; i < 6 && i < mods.size(); ++i) u.abis[i] += mods[i];
    }
    if (race_abis_ex() && race_has_ex(r)) u_add_hr(u, 2);
}

// The order matters because the lists are signed: a negative id takes back a power that an earlier
// step added. The race's lists can thus undo the natural-weapon power, and the monster's own list
// comes after both race lists. The minion power is added last, so no list can remove it.
void u_add_mon_race_pwrs(unit_t& u, int32_t m)
{
    namespace g = u_gen_cpp;
    if (u_has_nwpns(u)) u.pwrs.add(g::pwr_nwpns, true);
    const race_t& r = race_by_id(u.race);
    g::apply_signed(u, r.pwrs);
    if (m == 0) {
        g::apply_signed(u, r.pwrs_pc);
        return;
    }
    g::apply_signed(u, r.pwrs_mob);
    const mon_t& mr = mon_by_id(m);
    g::apply_signed(u, mr.pwrs);
    if (mr.rank == 4) u.pwrs.add(g::pwr_minion, true);
}

// Builds a list for display and changes no unit. Ids are joined as they stand, the monster's
// before the race's, without the adding and removing that u_add_mon_race_pwrs does.
std::vector<int32_t> mon_pwr_ids(int32_t m)
{
    namespace g = u_gen_cpp;
    const mon_t& mr = mon_by_id(m);
    const race_t& r = race_by_id(mr.race);
    std::vector<int32_t> out = mr.pwrs;
    if (!mr.nwpns.empty()) out.push_back(g::pwr_nwpns);
    if (mr.rank == 4) out.push_back(g::pwr_minion);
    out.insert(out.end(), r.pwrs.begin(), r.pwrs.end());
    out.insert(out.end(), r.pwrs_mob.begin(), r.pwrs_mob.end());
    // The race's weapons add the power only if it is not listed yet; otherwise a monster with
    // weapons of its own would show it twice.
    if (!r.nwpns.empty() && std::find(out.begin(), out.end(), g::pwr_nwpns) == out.end())
        out.push_back(g::pwr_nwpns);
    return out;
}

void u_add_cls_profs(unit_t& u, int32_t c) { u_gen_cpp::apply_signed(u, cls_by_id(c).profs); }

void u_add_eqp_profs(unit_t& u)
{
    for (int32_t i = 0; i < eqpts_t::n_eqps; ++i) {
        const itm2_t& it = u.eqpts.itm_at(i);
        // Empty slots and items the unit can already use need no power.
        if (it.id == 0 || u.is_prof(it)) continue;
        const std::vector<int32_t> ps = u_itm_prof_pwrs(u, it.id, false);
        u.pwrs.add(ps.empty() ? 0 : ps.front(), true);
    }
}

// The steps build on each other. Gear goes on first because the proficiencies are worked out from
// the worn items, and spells are prepared before the last call puts them on the action bar. The
// unit's mon must be set beforehand, as the record is looked up through it.
void u_finish_mon(unit_t& u)
{
    const mon_t& mr = mon_by_id(u.mon);
    u.eqpts.fill(mr.eqpts, static_cast<uint32_t>(mr.flags));
    u_add_eqp_profs(u);
    u_rand_gear(u, 0);
    u.recalc_full(1);
    u.act_bar.fill_default();
    if (u_gen_hooks().auto_prep_spls) u_gen_hooks().auto_prep_spls(u);
    if (u_gen_hooks().auto_free_spls) u_gen_hooks().auto_free_spls(u);
    // A generated unit's refresh rolls its uses.
    u.pwrs.refresh(std::nullopt, true);
    u.act_bar.add_prep_spls();
}

std::unique_ptr<unit_t> unit_t::from_mon(int32_t m, int32_t n)
{
    namespace g = u_gen_cpp;
    auto up = std::make_unique<unit_t>();
    unit_t& u = *up;
    u.reset();
    u.id = u_new_mon_id();

    const mon_t& mr = mon_by_id(m);
    u.mon = m;
    u.name = mr.n;
    u.img = mr.img;
    u.lv = 1;
    u.kind = 1;
    u.rank = mr.rank;
    u.flags |= g::uf_mon;
    u.bld = mr.bld;
    u.race = mr.race;

    const u_bld_t& b = u_bld_by_id(mr.bld);
    int32_t c = b.cls;
    // Only a build class found in clss_pc is changed. With ability row 1, classes 1..3 become
    // 26..28 and others stay; with row 2 the class stays; with any other row it becomes 31, the
    // monster's own creature type. Class 2 thus ends as 27, 2 or 31.
    if (std::find(clss_pc.begin(), clss_pc.end(), c) != clss_pc.end()) {
        if (mr.aa == 1) {
            if (c >= 1 && c <= 3) c += 25;
        } else if (mr.aa != 2) {
            c = g::cls_own_tp;
        }
    }
    u.cls = c;
    // The first-level choices below read their class and level from this record, so it is set
    // before them.
    u_dev_cur_set(u, c, 1);
    u_note_cls_lv(u, c, 1);

    // A full list of six is taken as final. Otherwise the row is dealt by the build's priorities,
    // and the race's and the monster's modifiers are added on top.
    if (mr.abis.size() == 6) {
        std::copy(mr.abis.begin(), mr.abis.end(), u.abis.begin());
    } else {
        u.abis = abi_arr_deal(mr.aa, b.init_abis);
        u_apply_race_abis(u, bld_key_abi_bns(b));
        for (size_t i = 0; i < 6; ++i) u.abis[i] += mr.abi_mods[i];
    }
    u.keep_init_abis();

    g::init_langs(u);
    gen_init_skl_pts(u);

    // Must come before the test below: u_skips_lv_choices looks for powers 260 and 261, which
    // these lists may add or remove.
    if (mr.hd > 0) u_add_mon_race_pwrs(u, m);
    // There are three outcomes: a unit that skips choices loses its skill ranks and points, one
    // with hit dice below 1 makes first-level choices, and the rest keep the initial points
    // without choosing here.
    if (u_skips_lv_choices(u)) {
        gen_skl_reset(u);
        u.skl_pts = 0;
    } else if (mr.hd < 1) {
        gen_lv_choose(u, u_dev_cur_cls, u_dev_cur_cls_lv, mr.bld, lvf_first | lvf_mon, m);
    }

    u.aln = g::mon_aln(mr.aln);
    u.fami = b.fami;

    // The unit already stands at level 1, so n = 5 gains four levels, and n of 1 or less gains
    // none.
    for (int32_t i = 1; i < n; ++i) gen_gain_lv(u, lvf_mon);
    u_finish_mon(u);
    return up;
}

std::unique_ptr<unit_t> unit_t::from_bld(int32_t b, int32_t r, int32_t c, const Str& name_, const Str& img_,
                                         const Str& face_)
{
    auto up = std::make_unique<unit_t>();
    up->reset();
    up->setup_built(b, r, c, name_, img_, face_);
    return up;
}

// The kind is set before the build is applied because the language and level-choice steps read it.
// Default equipment follows the build, and the recalculation comes last so that it covers both.
void unit_t::setup_built(int32_t b, int32_t r, int32_t c, const Str& name_, const Str& img_, const Str& face_)
{
    name = name_;
    img = img_;
    face = face_;
    bld = b;
    lv = 1;
    kind = 2;
    rank = 1;
    btl.side = 0;
    u_setup_bld(*this, b, r, c);
    u_default_eqpts(*this);
    finish_setup();
}

void unit_t::finish_setup()
{
    recalc_full(1);
    act_bar.fill_default();
}

int32_t u_setup_racial_lvs(unit_t& u, int32_t c)
{
    const race_t& r = race_by_id(u.race);
    const int32_t hd = race_hd_eff(r);
    // With 3 effective hit dice the unit first becomes level 3 in the class of its creature type,
    // which is noted as one pair with count 3. Class c is then added on top, and its own class
    // level is returned.
    if (hd > 0) {
        const int32_t tp_cls = cls_u_tp_base + r.t;
        u.cls = tp_cls;
        u.lv = hd;
        u_add_cls_profs(u, tp_cls);
        u_note_cls_lv(u, tp_cls, hd);
        return u_add_cls_lv(u, c);
    }
    u.cls = c;
    // Reached when the race has hit dice but none of them count; house rule 1 is then noted on the
    // unit.
    if (r.race_hd > 0) u_add_hr(u, 1);
    return u.lv;
}

void u_setup_bld(unit_t& u, int32_t b, int32_t r, int32_t c)
{
    namespace g = u_gen_cpp;
    const u_bld_t& bd = u_bld_by_id(b);
    u.race = r != 0 ? r : bd.race;
    const int32_t cc = c != 0 ? c : bd.cls;
    const int32_t k = u_setup_racial_lvs(u, cc);
    u_dev_cur_set(u, cc, k);
    u_note_cls_lv(u, cc, 1);

    // The build's scores are complete only after the race step, and the languages below depend on
    // them, so these calls cannot swap places.
    u.abis = bd.init_abis;
    u_apply_race_abis(u, bld_key_abi_bns(bd));
    u.keep_init_abis();

    g::init_langs(u);
    gen_init_skl_pts(u);
    gen_lv_choose(u, cc, k, b, lvf_first, 0);

    u.aln = bd.aln;
    u.fami = bd.fami;
}

void u_note_cls_lv(unit_t& u, int32_t c, int32_t k)
{
    namespace g = u_gen_cpp;
    // Swapped before the comparison, so that repeated levels in class 31 find the creature-type
    // pair already recorded.
    if (c == g::cls_own_tp) c = cls_u_tp_base + u.creature_tp();
    std::vector<int32_t>& rec = u.clss_rec;
    // Rounds down to whole pairs: five numbers count as four.
    const size_t n = rec.size() & ~size_t{1};
    // Only the last pair is extended, so the record keeps the order in which classes were taken.
    // From 5,2 another level of class 5 gives 5,3, where k is ignored; class 7 with k = 1 then
    // gives 5,3,7,1, and a return to class 5 starts a third pair.
    if (n >= 2 && rec[n - 2] == c) {
        // A count past the level limit would overflow here.
        rec[n - 1] = lim_clamp(rec[n - 1], 0, lim_lv - 1) + 1;
        return;
    }
    // Checked only when a new pair starts, and the flag is never taken back here.
    if (class_level(u, 6) > 0 && c != 6 && cls_by_id(c).adv == 0) u.flags |= g::uf_after_6;
    if (class_level(u, 8) > 0 && c != 8 && cls_by_id(c).adv == 0) u.flags |= g::uf_after_8;
    // A lone trailing number would shift the new pair.
    rec.resize(n);
    rec.push_back(c);
    rec.push_back(k);
}

int32_t u_last_cls(const unit_t& u)
{
    const size_t n = u.clss_rec.size() & ~size_t{1};
    return n < 2 ? 0 : u.clss_rec[n - 2];
}

// Rebuilding gives one pair per entry of the unit's class levels, so an order in which classes
// alternated cannot be recovered. A record that still holds a pair is kept.
void u_fix_clss_rec(unit_t& u)
{
    if (u.clss_rec.size() % 2 != 0) u.clss_rec.pop_back();
    if (!u.clss_rec.empty()) return;
    for (const cls_lv_t& p : u_cls_lvs(u)) {
        if (p.cls == 0) continue;
        u.clss_rec.push_back(p.cls);
        u.clss_rec.push_back(p.lv);
    }
}

void u_add_hr(unit_t& u, int32_t hr) { u_gen_cpp::push_once(u.hrs, hr); }

// The race type counts only for kind 1, which from_mon sets; a built character is judged by the
// two powers alone. The answer can change as powers are added, so it must be asked after they are
// in place.
bool u_skips_lv_choices(const unit_t& u)
{
    const int32_t t = race_by_id(u.race).t;
    return (u.kind == 1 && t >= 11 && t <= 13) ||
           (u.pwrs.has(fid::pwr_tr_instinct) && !u.pwrs.has(fid::pwr_tr_trained));
}

void u_clear_dev(unit_t& u)
{
    u.lv = 1;
    u.bld = bld_none;
    u.cls = 0;
    u.fami = 0;
    u.fav_wpn = 0;
    u.anm_cmp = 0;
    u.bns_spls_cls = 0;
    u.drg_anc = 0;
    u.elm_tp = 0;
    // Assigned, not combined, so the monster flag and the class 6 and 8 flags are dropped too.
    u.flags = u_gen_cpp::uf_undeveloped;
    for (auto* v : {&u.clss, &u.clss_rec, &u.fav_enms, &u.fav_enms_n, &u.adv_cores, &u.langs, &u.hrs}) v->clear();
    // Removed one taking at a time, so that ability changes of the powers are taken back.
    std::vector<std::pair<int32_t, int32_t>> held;
    // The ids and counts are copied first because removing powers changes the map being walked. A
    // count below 1 is still treated as one taking.
    for (const auto& [id, e] : u.pwrs.ents) held.emplace_back(id, std::max(e->count, 1));
    // A power taken three times is removed three times; the has test ends the loop early once it
    // is gone.
    for (const auto& [id, n] : held)
        for (int32_t i = 0; i < n && u.pwrs.has(id); ++i) u.pwrs.remove(id);
    u.pwrs.clear();
    u.prep_spls.clear();
    u.last_prep_spls.clear();
    u.free_spls.clear();
    u.act_bar.clear_all();
    // The reset refunds ranks as points, so the points are zeroed after it, not before.
    gen_skl_reset(u);
    u.skl_pts = 0;
}
