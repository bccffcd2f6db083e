// Item predicates, queries, the enhancement cap and the instance setters.
#include "items/itm_pred.h"

#include "items/imat.h"
#include "items/itm.h"
#include "items/itm2.h"

const itm_t& itm2_t::tmpl() const { return item_template(id); }

int32_t itm2_t::max_uses() const { return tmpl().max_uses; }

bool itm2_t::is_enh() const
{
    // Keep this test in step with enh_bns, which reports a non-zero kind in exactly the same
    // cases.
    if (enh != 0 || (flags & itm_f_mw)) return true;
    return mat_is_special(mat) && tmpl().t != 17;
}

int32_t itm2_t::enh_bns(int32_t* kind) const
{
    int32_t k = 0, v = 0;
    // The bonuses do not add up: a masterwork item with enhancement 3 gives 3 and kind 1, without
    // enhancement 1 and kind 2. A null kind is allowed.
    if (enh != 0) {
        k = 1;
        v = enh;
    } else if ((flags & itm_f_mw) || (mat_is_special(mat) && tmpl().t != 17)) {
        k = 2;
        v = 1;
    }
    if (kind) *kind = k;
    return v;
}

bool itm2_t::is_pwr_itm() const { return id == itm_id_potion || id == itm_id_scroll; }

bool itm_t::is_arms_for(int32_t k) const { return k == 16 && t >= 1 && t <= 4; }

int32_t itm_raw_mat(int32_t tmpl_id) { return item_template(tmpl_id).raw_mat; }

// Not clamped: level 5 gives 3, level 2 gives 0 and level 1 gives -1.
int32_t rarity_ie_count(int32_t level) { return level - 2; }
