#include "rules_fixture.h"

#include "rules/dmg.h"

void rules_tables_reset() { dmg_types_reset(); }
