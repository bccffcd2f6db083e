// The rules a generated unit needs, read by the start-up's own loaders in start-up order from the
// scripts already open, and emptied again. Free of the test framework, so the benchmarks share it.
#pragma once

#include "rules/aln.h"
#include "rules/cls.h"
#include "rules/hr.h"
#include "rules/langs.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/rconst.h"
#include "rules/skl.h"
#include "rules/u_bld.h"
#include "units/make/u_gen.h"

// Bundled unit rules load: rule constants, house rules, alignments and languages, unit types,
// powers, skills, races, classes, builds and monsters; then the generation services.
inline void bundled_unit_rules_load()
{
    load_rule_tables();
    load_house_rules();
    load_alns_langs();
    load_u_tps();
    load_u_sub_tps_text();
    pwrs_init();
    load_skls();
    load_race_eds();
    load_races();
    load_clss();
    load_u_blds();
    mons_init();
    pwrs_finish();
}

// Bundled unit rules reset: every table bundled_unit_rules_load filled is emptied.
inline void bundled_unit_rules_reset()
{
    skls_reset();
    u_blds_reset();
    mons_reset();
    pwrs_free();
    clss_reset();
    races_reset();
    alns_reset();
    langs_reset();
    hr_tbl_reset();
    rule_consts_reset();
}
