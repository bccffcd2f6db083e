// Fuzz target: arbitrary text run as a data script, the recipe table read from it, then every
// recipe evaluated for each crafting skill, with and without options, a source item and ten at once.
#include <cstddef>
#include <cstdint>

#include "business/cft_rcp.h"
#include "business/cft_rules.h"
#include "fuzz_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!fuzz_run_script(data, size)) return 0;
    build_base_recipes();
    itm2_t src;
    src.set(27, 3);
    src.enh = 2;
    for (int32_t skill : {4040, 4050, 4060, 4070, 5020, 0, -1}) {
        for (int32_t id : skill_recipes(skill)) {
            for (int32_t opt = 0; opt < 4; ++opt) {
                cft_rules_reset();
                cft_tpl.skill = skill;
                cft_tpl.enh = opt == 1 ? 5 : 0;
                cft_tpl.flags = opt == 2 ? 0x10 : 0;
                cft_tpl.mat = opt == 3 ? 9 : 0;
                cft_fltr = opt == 1 ? cft_fw_ten : 0;
                cft_job_t j;
                eval_craft_job(j, id, opt == 2 ? &src : nullptr);
                (void)job_max_repeats(j);
                (void)job_affordable(j);
            }
        }
    }
    recipes_clear();
    return 0;
}
