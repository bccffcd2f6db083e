#include "units/ui/skl_choose.h"

#include <algorithm>

#include "rules/skl.h"

void skl_choose_rows(sel_dlg_cfg2_t& cfg, const std::vector<int32_t>& skls)
{
    cfg.texts.clear();
    cfg.values.clear();
    for (int32_t id : skls) {
        cfg.texts.push_back(mk_skl_link(id, 0, 24));
        cfg.values.push_back(id);
    }
}

bool skl_choose(sel_dlg_cfg2_t& cfg, const std::vector<int32_t>& skls, int32_t max, std::vector<int32_t>& picked)
{
    picked.clear();
    if (skls.empty())
        return false;
    skl_choose_rows(cfg, skls);
    cfg.w = skl_choose_w;
    // A short offer gets a short box: as many rows as skills, 4 to 15.
    if (cfg.h == 0)
        cfg.h = -std::clamp(int32_t(skls.size()), 4, 15);
    cfg.max_n = std::max(max, 0);
    cfg.checked.clear();
    if (!z_sel_box(cfg))
        return false;
    // The box gives the checked values; keep the offer's order and drop anything not offered.
    for (int32_t id : skls)
        if (std::find(cfg.checked.begin(), cfg.checked.end(), id) != cfg.checked.end() &&
            std::find(picked.begin(), picked.end(), id) == picked.end())
            picked.push_back(id);
    if (max > 0 && int32_t(picked.size()) > max)
        picked.resize(size_t(max));
    return true;
}
