#include "units/progress/u_ability_presets.h"

#include "base/text_rec.h"
#include "rules/cls.h"
#include "rules/rconst.h"
#include "rules/rec_walk.h"
#include "rules/vocab.h"
#include "units/record/u_unit.h"

std::array<int32_t, 6> pc_abis_preset(int32_t i)
{
    static const std::array<int32_t, 6> def{18, 14, 14, 12, 8, 8};
    if (i < 0 || static_cast<size_t>(i) >= rc::pc_abis.size()) return def;
    const auto& p = rc::pc_abis[static_cast<size_t>(i)];
    if (p.size() < 6) {
        lua_rec_note("_pc_abis", i + 1, u"a preset has fewer than six scores, the default taken");
        return def;
    }
    std::array<int32_t, 6> out{};
    for (size_t k = 0; k < 6; ++k) out[k] = p[k];
    return out;
}

void u_apply_abis_preset(unit_t& u, int32_t i)
{
    const std::array<int32_t, 6> p = pc_abis_preset(i);
    const std::array<int32_t, 6>& pri = cls_by_id(u.cls).pri_abis;
    std::array<bool, 6> dealt{};
    std::array<bool, 6> used{};
    for (size_t k = 0; k < 6; ++k) {
        const int32_t a = pri[k];
        if (a < 0 || a > 5 || dealt[static_cast<size_t>(a)]) continue;
        dealt[static_cast<size_t>(a)] = used[k] = true;
        u.abis[static_cast<size_t>(a)] = p[k];
    }
    // A priority list that is not a permutation: the abilities it misses take the scores it left,
    // both in order.
    size_t k = 0;
    for (size_t a = 0; a < 6; ++a) {
        if (dealt[a]) continue;
        while (used[k]) ++k;
        used[k] = true;
        u.abis[a] = p[k];
    }
}

int32_t abi_pt_cost(int32_t s) { return s >= 16 ? 3 : s < 14 ? 1 : 2; }

void abis_by_priority(std::array<int32_t, 6>& out, const std::array<int32_t, 6>& scores,
                      const std::array<int32_t, 6>& weights)
{
    // A dealt ability leaves the draw: zeroing its weight alone would deal it a second score once
    // the remaining weights are zero or negative.
    std::array<bool, 6> dealt{};
    for (size_t i = 0; i < 6; ++i) {
        size_t best = 6;
        for (size_t j = 0; j < 6; ++j)
            if (!dealt[j] && (best == 6 || weights[j] > weights[best])) best = j;
        dealt[best] = true;
        out[best] = scores[i];
    }
}

Str abi_group_name(int32_t i)
{
    if (i >= 0 && i <= 5) return abi_txt(i).n;
    if (i == 6) return get_text(u"phy_abis").n;
    if (i == 7) return get_text(u"psy_abis").n;
    if (i == 8) return get_text(u"all_abis").n;
    return Str();
}
