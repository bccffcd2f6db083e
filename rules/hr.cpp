// House rule variables.
#include "rules/hr.h"

int32_t hr_eu_dist = 0;
