// Item templates and the item database: look-ups, lists and candidate filters.
#include "items/itm.h"

#include <string>

#include "items/itm_db.h"
#include "rules/pwr.h"
#include "rules/session.h"

// A cleared record differs from itm_default: its max_dex is 0, not itm_no_limit.
void itm_t::clear()
{
    *this = itm_t();
}

const itm_t& itm_default()
{
    static const itm_t def = [] {
        itm_t d;
        d.amr.max_dex = itm_no_limit;
        return d;
    }();
    return def;
}

itm_db_t& itm_db()
{
    static itm_db_t db;
    return db;
}

// Frees the loaded records, so references got earlier from item_template for loaded ids must not
// be used afterwards. The built-in templates 1..249 stay; itm_base_reset drops those.
void itm_db_clear() { itm_db() = itm_db_t(); }

const itm_t& item_template(int32_t id)
{
    // The built-in range is tested first, so a loaded record with id 100 would not be found here.
    // An unknown id, 0 and negatives included, yields the default record, which lets callers read
    // fields without a null test.
    if (id >= 1 && id <= 249) return base_item_template(id);
    const itm_db_t& db = itm_db();
    auto it = db.by_id.find(id);
    return it == db.by_id.end() ? itm_default() : it->second;
}

int32_t itm_id_by_key(std::string_view key)
{
    const itm_db_t& db = itm_db();
    auto it = db.by_key.find(std::string(key));
    return it == db.by_key.end() ? 0 : it->second;
}

bool itm_id_valid(int32_t id) { return (id >= 1 && id <= 249) || itm_db().by_id.count(id) != 0; }

namespace itm_db_impl {

// The shared empty list of out-of-range look-ups.
const std::vector<int32_t>& no_ids()
{
    static const std::vector<int32_t> none;
    return none;
}

}  // namespace itm_db_impl

const std::vector<int32_t>& itm_ids_of_type(int32_t t)
{
    if (t < 1 || t > 34) return itm_db_impl::no_ids();
    return itm_db().type_ids[size_t(t)];
}

const std::vector<int32_t>& itm_drops_of_type(int32_t t)
{
    if (t < 1 || t > 34) return itm_db_impl::no_ids();
    return itm_db().type_drops[size_t(t)];
}

itm_cands_t itm_loot_cands(int32_t t, int32_t lv, int32_t flags, int32_t rare_lo, int32_t rare_hi)
{
    itm_cands_t out;
    const std::vector<int32_t>& ids = itm_ids_of_type(t);
    const std::vector<int32_t>& drops = itm_drops_of_type(t);
    for (size_t i = 0; i < ids.size(); ++i) {
        const itm_t& tp = item_template(ids[i]);
        if ((flags & 1) && tp.rare < 3) continue;
        if (lv != 0 && tp.lv != 0 && tp.lv > lv) continue;
        // Rarity 0 counts as unset and passes this range, though flag 1 drops it above because 0
        // is below 3. Level 0 is unset too: with lv 5, levels 0 and 5 pass and 6 is skipped.
        if (tp.rare != 0 && (tp.rare < rare_lo || tp.rare > rare_hi)) continue;
        out.ids.push_back(ids[i]);
        // A missing weight becomes 0, which keeps both output lists the same length.
        out.drops.push_back(i < drops.size() ? drops[i] : 0);
    }
    return out;
}

std::vector<int32_t> itm_wpns_of(int32_t prof, int32_t group)
{
    std::vector<int32_t> out;
    for (int32_t id : itm_list("itms_wpn")) {
        const itm_t& tp = item_template(id);
        if ((prof == 0 || tp.wpn.prof == prof) && (group == 0 || tp.sub == group)) out.push_back(id);
    }
    return out;
}

const std::vector<int32_t>& itm_list(std::string_view name)
{
    // A name's position is also its index in the database's lists, so whatever fills them must
    // follow the order of itm_list_names.
    for (size_t i = 0; i < itm_list_names.size(); ++i)
        if (name == itm_list_names[i]) return itm_db().lists[i];
    return itm_db_impl::no_ids();
}

const std::vector<int32_t>& itm_wond_list() { return itm_list(world_kind == wk_generated ? "_itms_wond" : "_itms_wond_base"); }

const std::vector<int32_t>& itm_list_by_kind(int32_t kind)
{
    // An unknown kind falls back to the weapons, as kind 1 does.
    switch (kind) {
    case 4: return itm_list("itms_amr");
    case 111: return itm_wond_list();
    case 113: return itm_list("itms_wpn_amr");
    case 130: return pwrs_potion;
    default: return itm_list("itms_wpn");
    }
}

bool itm_is_esc(int32_t id) { return item_template(id).t == 34; }

const itm_derived_t& itm_derived() { return itm_db().derived; }

itm_hooks_t& itm_hooks()
{
    static itm_hooks_t h;
    return h;
}
