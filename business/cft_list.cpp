/*
 * Builds the list rows for a skill and category and turns an evaluated job into the mark-up of its
 * row. Rows come either from items the party carries or from the skill's recipes; both routes end
 * in cft_push, which evaluates the job and keeps the row only if the filters pass. The results
 * depend on shared state set beforehand: cft_tpl, cft_fltr, cft_mod_srcs, cft_seps and
 * cft_enh_field. A row holds just the recipe and source, so its text needs a job evaluated again
 * and passed to cft_row_text.
 */
#include "business/cft_list.h"

#include <algorithm>
#include <map>

#include "base/live_objs.h"
#include "base/snippet.h"
#include "base/str_fmt.h"
#include "business/bus_opts.h"
#include "items/ie.h"
#include "items/imat.h"
#include "items/itm.h"
#include "base/text_rec.h"
#include "items/itm_name.h"
#include "items/itm_pred.h"
#include "rules/fixed_ids.h"
#include "sheets/tip_ids.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty.h"
#include "units/make/u_names.h"
#include "units/record/u_unit.h"
#include "units/ui/u_itm_line.h"

// Caps the enhancement in the upgrade and enchant lists. At the initial 1, mode 4 lists nothing,
// since it wants enh >= 1 and enh below the cap; mode 8 still takes items at 0.
int32_t cft_enh_field = 1;

namespace cft_list_cpp {

constexpr uint32_t cft_col_norm = 0xFFF8F8EE;
constexpr uint32_t cft_col_red = 0xFFEE3366;

// Selected rarity: the lowest rarity bit 0x2..0x40 of the word, -1 for none.
int32_t cft_sel_rare(int32_t word)
{
    // The lowest set bit wins: 0x14 has bits 2 and 4 and gives 2.
    for (int32_t r = 1; r <= 6; ++r)
        if (word & (1 << r))
            return r;
    return -1;
}

// Candidate items of the enchanting and upgrade lists: worn by the party and in the bag, by the
// places that cft_mod_srcs chooses.
std::vector<itm2_t*> cft_candidates()
{
    // The pointers aim at the party's own items, not copies, so rows built from them hold only
    // while those items stay in place. Carried items come before bag items, and the rows keep that
    // order.
    std::vector<itm2_t*> out;
    if (cft_mod_srcs & 0x10000)
        for (const carried_t& c : pty_carried(0))
            if (c.first && c.first->id != 0)
                out.push_back(c.first);
    if (cft_mod_srcs & 0x20000)
        for (itm2_t& it : plyr_pty().bag)
            if (it.id != 0)
                out.push_back(&it);
    return out;
}

// A candidate passes the rarity filter, and a stack of ammunition holds a full slot.
bool cft_cand_ok(const itm2_t& it)
{
    const itm_t& t = it.tmpl();
    if (t.t == 3 && it.count() < t.slot_stack_max())
        return false;
    return cft_rare_passes(cft_fltr, it.rarity(), t.fixed_wearable(), t.t == 3);
}

void cft_push(std::vector<cft_row_t>& rows, int32_t skill, int32_t recipe, itm2_t* src)
{
    // The skill must be in cft_tpl before the evaluation. The job itself is dropped after the
    // filter test.
    cft_job_t j;
    cft_tpl.skill = skill;
    eval_craft_job(j, recipe, src);
    if (job_passes_filters(j, cft_fltr))
        rows.push_back({recipe, src, 0, nullptr});
}

// Upgrade list: mode 4 arms and armour with the upgrade recipe of their rarity, mode 8 wearables
// with every wondrous recipe of their item, the dominated recipes left out.
void cft_upgrade_rows(std::vector<cft_row_t>& rows, int32_t skill, int32_t mode)
{
    for (itm2_t* it : cft_candidates()) {
        if (!cft_cand_ok(*it))
            continue;
        const itm_t& t = it->tmpl();
        // The smaller of the item's own limit and the field. With a limit of 5 and a field of 3,
        // an item at 2 can be listed and one at 3 cannot.
        const int32_t cap = std::min(itm_enh_cap(t), cft_enh_field);
        if (mode == 4) {
            if (t.t >= 1 && t.t <= 4 && it->enh >= 1 && it->enh < cap)
                cft_push(rows, skill, upgrade_recipe(it->rarity()), it);
            continue;
        }
        // Unlike mode 4, an enhancement of 0 is accepted here.
        if (!(t.t >= 5 && t.t <= 16) || it->enh >= cap || t.fixed_wearable())
            continue;
        std::vector<int32_t> ids;
        recipes_for_item(ids, it->id, skill);
        std::vector<int32_t> kept;
        // A recipe that needs at least as much of every ingredient as another is not worth listing.
        auto covers = [](const cft_recipe_t& a, const cft_recipe_t& b) {
            // True when a uses every ingredient of b in no greater amount and has no more
            // ingredients than b. So {X 2, Y 1} covers {X 3, Y 1}, but {X 2} does not, because
            // have stays 0 for Y.
            for (const cft_ing_t& g : b.ings) {
                int32_t have = 0;
                for (const cft_ing_t& h : a.ings)
                    if (h.id == g.id)
                        have = h.n;
                if (have > g.n || have == 0)
                    return false;
            }
            return a.ings.size() <= b.ings.size();
        };
        for (int32_t id : ids) {
            const cft_recipe_t& r = recipe_by_id(id);
            bool beaten = false;
            // Testing against the kept recipes before erasing any matters for ties: of two recipes
            // with equal ingredients, the earlier id stays.
            for (int32_t k : kept)
                beaten = beaten || covers(recipe_by_id(k), r);
            if (beaten)
                continue;
            kept.erase(std::remove_if(kept.begin(), kept.end(), [&](int32_t k) { return covers(r, recipe_by_id(k)); }),
                       kept.end());
            kept.push_back(id);
        }
        for (int32_t id : kept)
            cft_push(rows, skill, id, it);
    }
}

}  // namespace cft_list_cpp

bool cft_rare_passes(int32_t word, int32_t k, bool fixed, bool ammo)
{
    const int32_t r = cft_list_cpp::cft_sel_rare(word);
    // The comparison bits are joined by "and", and an item also needs its fixed (0x400) or
    // non-fixed (0x800) bit, so a word of 0 passes nothing. For example 0x10808 selects rarity 3
    // with "at least": a non-fixed item of rarity 3 or more passes, ammunition does not, as 0x1000
    // is missing.
    return (!(word & 0x10000) || k >= r) && (!(word & 0x40000) || r >= k) && (!(word & 0x20000) || k == r) &&
           (word & (fixed ? 0x400 : 0x800)) && (!ammo || (word & 0x1000));
}

bool can_take_flag2(const itm2_t& it)
{
    const itm_t& t = it.tmpl();
    return t.t == 1 && t.sub == 10 && !(it.flags & itm_f_bow_cs);
}

bool can_take_flag4(const itm2_t& it)
{
    const itm_t& t = it.tmpl();
    return t.t == 1 && t.sub == 11 && !(it.flags & itm_f_bow_mg);
}

std::vector<cft_row_t> cft_rows(int32_t skill, int32_t cat)
{
    using namespace cft_list_cpp;
    std::vector<cft_row_t> rows;
    // Tested before the skill, so this category works the same for each skill. It reads the bag
    // only, never worn items.
    if (cat == cft_cat_apart) {
        for (itm2_t& it : plyr_pty().bag) {
            const itm_t& t = it.tmpl();
            if (it.id == 0 || t.t < 1 || t.t > 16 || t.t == 3 || it.enh < 1)
                continue;
            if (cft_rare_passes(cft_fltr, it.rarity(), t.fixed_wearable(), false))
                cft_push(rows, skill, take_apart_recipe(it.rarity()), &it);
        }
        return rows;
    }
    if (skill == fid::skl_skl_enchanter) {
        if (cat == fid::itm_tpl_cft_upgrade) {
            cft_upgrade_rows(rows, skill, 4);
            return rows;
        }
        // For this skill the category value is itself the recipe id, and one recipe is tried on
        // each candidate.
        const cft_recipe_t& er = recipe_by_id(cat);
        for (itm2_t* it : cft_candidates()) {
            if (!cft_cand_ok(*it))
                continue;
            const itm_t& t = it->tmpl();
            bool fits = false;
            if (cat == fid::itm_tpl_cft_csbow)
                fits = can_take_flag2(*it);
            else if (cat == fid::itm_tpl_cft_mxbow)
                fits = can_take_flag4(*it);
            else if (cat == fid::itm_tpl_cft_bond_slvr)
                fits = it->may_take_mat(imat_bane);
            else if (er.out == fid::itm_tpl_cft_enchant) {
                const int32_t cap = std::min(itm_enh_cap(t), cft_enh_field);
                // The cap is inclusive here, unlike in the upgrade list. A recipe of rarity 4
                // needs an item below rarity 4 with at least 2 slots offered; ammunition fits only
                // a recipe of rarity 2.
                fits = t.t >= 1 && t.t <= 4 && (it->flags & itm_f_mw) && it->enh <= cap && it->rarity() < er.rare &&
                       (t.t != 3 || er.rare == 2) && ie_slots_offered(it->id, cap) >= er.rare - 2;
            }
            if (fits)
                cft_push(rows, skill, cat, it);
        }
        return rows;
    }
    if (skill == fid::skl_skl_wondrous && cat == fid::itm_tpl_cft_upgrade) {
        cft_upgrade_rows(rows, skill, 8);
        return rows;
    }
    int32_t last_type = 0;
    for (int32_t id : skill_recipes(skill)) {
        const itm_t& t = item_template(recipe_out_item(id));
        // With a material or itm_f_mw chosen, ammunition stays only if its recipe uses the steel
        // bar.
        if (t.t == 3 && (cft_tpl.mat != 0 || (cft_tpl.flags & itm_f_mw))) {
            const auto& ings = recipe_by_id(id).ings;
            if (std::none_of(ings.begin(), ings.end(), [](const cft_ing_t& g) { return g.id == fid::itm_tpl_c_steel_bar; }))
                continue;
        }
        // For these two skills the category is an item type, compared with the type of the
        // recipe's output.
        if ((skill == fid::skl_skl_craft_goods || skill == fid::skl_skl_wondrous) && cat != cft_cat_all && cat != t.t)
            continue;
        if (skill == fid::skl_skl_wondrous && !cft_rare_passes(cft_fltr, t.rare, t.fixed_wearable(), t.t == 3))
            continue;
        if (skill == fid::skl_skl_weaponsmith || skill == fid::skl_skl_armoursmith) {
            if ((cft_tpl.flags & itm_f_mw) && !(t.t >= 1 && t.t <= 4))
                continue;
            if (cft_tpl.mat != 0 && !t.takes_mat(cft_tpl.mat))
                continue;
        }
        // cft_push may reject the recipe, so the size shows whether a row was added. The separator
        // then goes in front of that row, and no type gets a heading without rows. Output types 5,
        // 5, 6 give heading 5, two rows, heading 6, one row.
        const size_t before = rows.size();
        cft_push(rows, skill, id, nullptr);
        if (cft_seps && rows.size() > before && t.t != last_type) {
            rows.insert(rows.end() - 1, cft_row_t{0, nullptr, t.t, nullptr});
            last_type = t.t;
        }
    }
    return rows;
}

Str cft_rate_line(const cft_job_t& job, int32_t chance)
{
    using namespace cft_list_cpp;
    Str s(u"\n<dy=4><t=$s_dc><ico=ico/dc>");
    const int32_t out_type = item_template(recipe_out_item(job.work.out)).t;
    // itm_f_mw is tested first, so it decides the second figure even when a material is set as
    // well.
    if (job.mat != 0 || (job.flags & itm_f_mw)) {
        s.append_fmt(u"<t=$s_dc_std b><ico=ico/dc_std>%d</t>", job.work.dc);
        if (job.flags & itm_f_mw)
            s.append_fmt(u" <t=$s_dc_mw b><ico=ico/dc_mw>%d</t>", 20);
        else if (mat_is_special(job.mat))
            s.append_fmt(u" <t=$s_dc_mm b><ico=ico/dc_mm>%d</t>", 25);
        else
            s.append_fmt(u" <t=$s_dc_sm b><ico=ico/dc_sm>%d</t>", 20);
    } else if (out_type >= 5 && out_type <= 16 && item_template(recipe_out_item(job.work.out)).fixed_wearable())
        s.append_fmt(u"<t=$s_fix_bns_nd b><ico=ico/bns_fix>%d</t>", job.work.dc);
    else
        s.append_fmt(u"<b>%d</b>", job.work.dc);
    s += u"</t>";
    // A chance of 50 takes the first colour, 49 the second and 0 the red one.
    const uint32_t ccol = chance >= 50 ? 0xFF66EE99u : chance > 0 ? 0xFFEE9911u : cft_col_red;
    s.append_fmt(u"<x=200><t=$s_succ_rate><ico=ico/rd><c=#%08x b>%d%%</c></t>", ccol, chance);
    s += u"<r>";
    // A fee equal to the party's gold still shows in the normal colour; a fee of 0 is left out.
    if (job.fee > 0)
        s.append_fmt(u"<c=#%08x>%s</c> ", job.fee <= plyr_pty().gold ? cft_col_norm : cft_col_red, gold_text(job.fee));
    s.append_fmt(u"%d<ico=ico/hours></r>", job.hours);
    return s;
}

// Registers the address of the member copy, not of the argument. The destructor removes that same
// address, which is why the class cannot be copied.
cft_shown_itm_t::cft_shown_itm_t(const itm2_t& i) : it(i) { live_add(&it, live_itm); }

cft_shown_itm_t::~cft_shown_itm_t() { live_remove(&it); }

Str cft_row_text(const cft_job_t& job, int32_t chance, const itm2_t& shown)
{
    using namespace cft_list_cpp;
    Str s;
    const itm2_t* src = job.source && job.source->id != 0 ? job.source : nullptr;
    // Taking apart shows the source on the left and the product on the right, then returns; the
    // parameter shown is not used on this path.
    if (job.work.kind == cft_kind_take_apart && src) {
        s.append_fmt(u"<f=b6 t=%s tw=320>%s</f> x%d", itm_link_id(*src), src->disp_name(), src->count());
        s += cft_rate_line(job, chance);
        s.append_fmt(u"<iso x=512 la=b><ico48=ico/cvtk> <ico48=%s bg=ui/inv_itm_bg t=#itm_%d tw=320><dx=-12><b>%d</b></iso>",
                     job.result.icon_path(48), job.result.id, job.result.count());
        return s;
    }
    if (job.work.kind == cft_kind_change && src)
        s.append_fmt(u"<f=b6 t=%s tw=320>%s</f> <ico=ico/cvt> ", itm_link_id(*src), src->disp_name());
    // The result's own link: a +3 or special-material result shows itself, not its template.
    s.append_fmt(u"<f=b6 t=%s tw=320>%s</f>", itm_link_id(shown), job.result.disp_name());
    if (job.result.count() > 1)
        s.append_fmt(u"<c=ta> x%d</c>", job.result.count());
    s += u"<r>";
    for (const cft_ing_t& g : job.work.ings) {
        const uint32_t col = cft_available(job, g) >= g.n ? cft_col_norm : cft_col_red;
        // This ingredient id stands for the source item itself, so it is drawn with the item's own
        // icon and link, preceded by the wearer's face if it has an owner. Without a source it is
        // skipped.
        if (g.id == fid::itm_tpl_cft_source) {
            if (!src)
                continue;
            if (src->owner)
                s.append(mk_u_face_fl(*src->owner, mk_sz_24, get_text(u"s_equipped").n));
            s.append_fmt(u" <ico24=%s t=%s tw=320><c=#%08x>%d</c>", src->icon_path(24), itm_link_id(*src), col, g.n);
            continue;
        }
        s.append_fmt(u" <ico24=%s t=#itm_%d tw=320><c=#%08x>%d</c>", item_icon_path(g.id, 24, 0, Str()), g.id, col, g.n);
    }
    s += u"</r>";
    s += cft_rate_line(job, chance);
    return s;
}
