// The items' bind function: the hooks of the rule tables that the item tables answer, and the
// item loaders' readers. The start-up calls it, and so do tests.
#pragma once

#include <cstdint>

#include "rules/pwr_facts.h"

// Items bind: fills the hooks that the item tables serve.
void items_bind();
// Item proficiency info: what an item template tells the proficiency powers (type, class,
// group and category).
itm_prof_info_t itm_prof_info(int32_t tmpl);
