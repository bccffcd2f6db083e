// Level tier of monster bonuses and monster items.
#include "items/lv_tier.h"

#include "rules/rconst.h"

int32_t lv_tier(int32_t lv)
{
    return lv / 5 + (lv >= rc::mon_lv_of_std_bns ? 1 : 0);
}
