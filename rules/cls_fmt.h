// Class mark-up of the character screens: class lines, class-and-level links, class links and
// class icons.
#pragma once

#include <cstdint>

#include "base/str.h"

// Class line text: level icon, bold level, tab, class icon and name.
Str cls_line_text(int32_t lv, int32_t cls, const Str& name);
// Class-and-level link text: the level and class icon under the class tooltip, then "/".
Str cls_lv_link_text(int32_t cls, int32_t lv);
// Class link text: class icon and name under the class tooltip.
Str cls_link_text(int32_t cls, const Str& name);
// Class icon text: "<ico=clss/cls_N>".
Str cls_icon_text(int32_t cls);
