/*
 * Drops two groups of rule tables in one call for the fixtures.
 */
#include "rules_fixture.h"

#include "rules/dmg.h"
#include "rules/vocab.h"

void rules_tables_reset()
{
    dmg_types_reset();
    vocab_tables_reset();
}
