// Prints a seeded run of crafts over the days for a party with stock and gold in the bag: per
// craft the DC, chance, checks, margin, outcome, the stock each ingredient lost, fee, hours, the
// items made and the gold; the totals last.
//
//   build/econ_trace SEED [DAYS] [program folder (default: build/game)]
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "business/cft_rcp.h"
#include "items/items_bind.h"
#include "items/itm.h"
#include "rules/rconst.h"
#include "rules/rules_bind.h"
#include "rules/skl.h"
#include "support/cft_sim.h"
#include "tools/trace_texts.h"

int main(int argc, char** argv)
{
    const uint32_t seed = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 1;
    const int32_t days = argc > 2 ? std::atoi(argv[2]) : 40;
    const trace_texts_t texts(std::filesystem::absolute(argc > 3 ? argv[3] : "build/game"));
    if (!texts.ok())
        return 1;
    load_rule_tables();
    load_skls();
    load_itms();
    rules_bind();
    items_bind();
    build_base_recipes();
    std::printf("seed %u, %d days\n", seed, days);
    const cft_sim_totals_t t = cft_sim_run(seed, days);
    std::fputs(t.trace.c_str(), stdout);
    return t.faults == 0 ? 0 : 3;
}
