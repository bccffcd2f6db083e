// The class/level view of a unit as the powers part needs it, until the class-level queries are
// part of the unit: one (class, level) pair for a single-class unit, else the pairs of its list.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "units/unit.h"

namespace u_cls_view {

// Class levels: the unit's (class, level) pairs; a lone last id of an odd list is ignored.
inline std::vector<std::pair<int32_t, int32_t>> cls_lvs(const unit_t& u)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    if (u.clss.empty()) {
        out.emplace_back(u.cls, u.lv);
        return out;
    }
    for (size_t i = 0; i + 1 < u.clss.size(); i += 2)
        out.emplace_back(u.clss[i], u.clss[i + 1]);
    return out;
}

// Class level: the unit's level in class c (0 none).
inline int32_t class_level(const unit_t& u, int32_t c)
{
    for (const auto& [cls, lv] : cls_lvs(u))
        if (cls == c)
            return lv;
    return 0;
}

}  // namespace u_cls_view
