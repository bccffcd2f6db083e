#include "rules/rules_bind.h"

#include <string>

#include "maps/loc_gen.h"
#include "rules/aln.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "rules/pwr_name.h"
#include "rules/pwr_scale.h"
#include "rules/pwr_facts.h"
#include "rules/pwr_scale.h"
#include "rules/race.h"
#include "rules/rconst.h"
#include "rules/session.h"
#include "rules/skl.h"
#include "rules/u_bld.h"
#include "rules/uflags.h"

void rules_bind()
{
    // Every power name goes through the one name mark.
    pwr_scale_hooks().mk_pwr_name = mk_pwr_name;
    cls_bind();
    pwr_svc_t& p = pwr_svc();
    p.aln_grps = [](int32_t aln) { return u_aln_by_id(aln).mask; };
    p.aln_name = [](int32_t aln) { return u_aln_by_id(aln).n; };
    p.hr_spl_cd = [] { return hr_spl_cd != 0; };
    cls_hooks().def_pri_abis = [] { return rc::def_pri_abis; };
    race_hooks().hr_no_lv_adj = [] { return hr_no_lv_adj != 0; };
    race_hooks().hr_abis_ex = [] { return hr_abis_ex != 0; };
    hr_hooks_t& h = hr_hooks();
    h.cls_name = [](int32_t c) { return cls_by_id(c).n; };
    h.pwr_name = [](int32_t id) { return pwr_by_id(id).n; };
    h.pwr_clss = [](int32_t id) { return pc_clss_granting(id); };
    h.pwr_x_max = [](int32_t id) { return pwr_by_id(id).x_max; };
    u_bld_hooks().skl_known = skl_exists;
    pwr_scale_hooks().adv_mode = [] { return game_mode == gm_adv; };
    // Conditions name the kinds of creatures they are specific to with the creature-flag words.
    cond_hooks().crt_flags = [](std::u16string_view names) {
        return static_cast<int32_t>(uf_parse(std::u16string(names).c_str()));
    };
    cond_hooks().crt_names = [](int32_t flags) {
        Str s;
        uf_mask_text(s, static_cast<uint32_t>(flags));
        return s;
    };
    loc_gen_hooks().btl_map_sz = [] { return pt_t{rc::btl_map_sz_min, rc::btl_map_sz_max}; };
}
