// Fuzz target: item-spec lists and drop lists from arbitrary bytes, read over the bundled item
// data (loaded once, from a copy of the assembled program folder). Every item they make is a
// real template with a count that one bag place can hold, and every drop record is valid.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/lua_sc.h"
#include "items/items_bind.h"
#include "items/itm.h"
#include "items/itm_spec.h"
#include "rules/cid.h"
#include "rules/cond.h"
#include "rules/pwr.h"
#include "rules/rules_bind.h"
#include "fuzz_texts.h"

namespace item_spec_fuzz {

// Loads the bundled items into the script context; true when the templates arrived.
bool load_items_once()
{
    fuzz_open_bundled_texts();
    rules_bind();
    items_bind();
    load_cids();
    load_conds();
    pwrs_init();
    load_itms();
    return itm_id_by_key("swd_m") > 0;
}

// Aborts unless the item is a real, countable stack.
void check(const itm2_t& it)
{
    if (it.id <= 0 || !itm_id_valid(it.id)) std::abort();
    if (it.count() < 1 || it.count() > it.stack_max(itm_place_bag)) std::abort();
}

}  // namespace item_spec_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool loaded = item_spec_fuzz::load_items_once();
    if (!loaded) std::abort();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<itm2_t> items;
    const bool listed = parse_item_list(text.c_str(), items);
    if (listed != (text.c_str()[0] != 0)) std::abort();
    for (const itm2_t& it : items) item_spec_fuzz::check(it);

    std::vector<itm_drop_t> drops;
    parse_item_drops(text.c_str(), drops);
    for (const itm_drop_t& d : drops) {
        item_spec_fuzz::check(d.item);
        if (d.chance < 0 || d.least < 1 || d.greatest < d.least) std::abort();
    }
    return 0;
}
