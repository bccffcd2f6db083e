// Prints one seeded chest of the bundled data opened twice (same contents, and the draw after each
// opening), the treasure of a level-7 fight and a custom bag, all from a fixed seed.
//
//   build/loot_trace [program folder (default: build/game)] [seed (default: 4242)]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/rnd.h"
#include "base/utf.h"
#include "items/chest.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/items_bind.h"
#include "items/loot.h"
#include "rules/pwr.h"
#include "rules/rconst.h"
#include "tools/trace_texts.h"

namespace loot_trace {

// Prints the items of a vector, one a line.
void print_items(const char* title, const std::vector<itm2_t>& v)
{
    std::printf("%s (%zu entries):\n", title, v.size());
    for (const itm2_t& it : v) {
        std::string name = utf8_from_wcs(it.tmpl().n.view());
        if (it.is_pwr_itm()) name += " of " + utf8_from_wcs(pwr_by_id(it.pwr).n.view());
        // Gold, supplies and spell materials are counts without a record.
        if (it.id == 9010) name = "(gold)";
        if (it.id == 9020) name = "(supplies)";
        if (it.id == 9030) name = "(spell materials)";
        std::printf("  %5d x %-9d %-34s enh %d flags 0x%x mat %d ies %d,%d,%d,%d\n", it.id, it.count(), name.c_str(), it.enh,
                    it.flags, it.mat, it.ies[0], it.ies[1], it.ies[2], it.ies[3]);
    }
}

}  // namespace loot_trace

int main(int argc, char** argv)
{
    using namespace loot_trace;
    const trace_texts_t texts(std::filesystem::absolute(argc > 1 ? argv[1] : "build/game"));
    if (!texts.ok())
        return 1;
    const int seed = argc > 2 ? std::atoi(argv[2]) : 4242;
    items_bind();
    load_rule_tables();
    pwrs_init();
    load_itms();
    rnd_seed(seed);
    itm2_t chest;
    make_chest(chest, 8030, 7, 0, chest_f_mat | chest_f_clr);
    std::printf("seed %d; chest %d at level %d with contents seed %d\n", seed, chest.id, chest.lv, chest.seed);
    for (int pass = 1; pass <= 2; ++pass) {
        // From the same generator state: the first draw reseeds it whether a chest is opened or not.
        const int from = seed + pass;
        rnd_seed(from);
        crt_srand(static_cast<uint32_t>(rnd()));
        const int without = crt_rand();
        rnd_seed(from);
        std::vector<itm2_t> v;
        chest_open(v, chest);
        const std::string t = "opening " + std::to_string(pass) + " (generator seeded " + std::to_string(from) + ")";
        print_items(t.c_str(), v);
        std::printf("  next draw after it: %d; without the opening: %d\n", crt_rand(), without);
    }
    std::vector<itm2_t> gold;
    treasure(gold, 7, 1, 100);
    print_items("treasure of level 7, one unit, 100 %", gold);
    std::vector<itm2_t> big;
    treasure(big, 7, 6, 100);
    print_items("treasure of level 7, six units, 100 %", big);
    if (!cust_bags().empty()) {
        itm2_t bag = chest;
        bag.seed = cust_bags().begin()->first;
        std::vector<itm2_t> v;
        chest_open(v, bag);
        const std::string t = "chest with the custom bag seed " + std::to_string(bag.seed);
        print_items(t.c_str(), v);
    }
    itm_db_clear();
    pwrs_free();
    return 0;
}
