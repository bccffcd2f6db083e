#include "rules/rule_enums.h"

#include <array>
#include <string>
#include <vector>

#include "base/text_rec.h"
#include "rules/cls.h"

namespace rule_enums {

// Enumeration: its Lua table, default keys as a comma list, and the records once built.
struct enum_t {
    const char16_t* table;                // Lua text table
    const char* keys;                     // default keys, comma-separated
    std::vector<text2_t> recs;            // records (empty until first use)
};

std::array<enum_t, 6> enums{{
    {u"act_costs", "act_cost_0,AP_NULL , AP_AUX , AP_STD , AP_FULL ,", {}},
    {u"amr_types", "amr_type_0,amrLight, amrMedium, amrHeavy", {}},
    {u"shd_types", "shd_type_0,shdLight, shdHeavy, shdTower", {}},
    {u"wpn_cats", "wpn_cat_0,wcSimple, wcMilitary, wcExotic, wcNatural", {}},
    {u"wpn_handss", "wpn_hands_0,wh1, wh2, wh3, wh4", {}},
    {u"enc_tpls",
     "enc_tpl_0, enc_tpl_bf_ctl, enc_tpl_cmd_troops, enc_tpl_dragon_den, enc_tpl_dbl_ln, enc_tpl_wolf_pack,"
     " enc_tpl_wolf_pack_2, enc_tpl_elites, enc_tpl_elites_2",
     {}},
}};

// Split keys: the comma list without blanks, tabs and line feeds, empty items dropped.
std::vector<std::string> split_keys(const char* list)
{
    std::vector<std::string> out(1);
    for (const char* c = list; *c; ++c) {
        if (*c == ',')
            out.emplace_back();
        else if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r')
            out.back().push_back(*c);
    }
    std::erase_if(out, [](const std::string& s) { return s.empty(); });
    return out;
}

// By id: the record of an enumeration, built on first use; the shared empty one out of range.
const text2_t& by_id(enum_t& e, int32_t id)
{
    if (e.recs.empty()) {
        for (const std::string& k : split_keys(e.keys)) e.recs.emplace_back(k.c_str());
        std::vector<text2_t*> ptrs;
        for (text2_t& r : e.recs) ptrs.push_back(&r);
        lua_read_text_table(e.table, ptrs, true);
    }
    if (id < 0 || size_t(id) >= e.recs.size()) return none_text();
    return e.recs[size_t(id)];
}

}  // namespace rule_enums

const text2_t& act_cost_by_id(int32_t id) { return rule_enums::by_id(rule_enums::enums[0], id); }
const text2_t& amr_type_by_id(int32_t id) { return rule_enums::by_id(rule_enums::enums[1], id); }
const text2_t& shd_type_by_id(int32_t id) { return rule_enums::by_id(rule_enums::enums[2], id); }
const text2_t& wpn_cat_by_id(int32_t id) { return rule_enums::by_id(rule_enums::enums[3], id); }
const text2_t& wpn_hands_by_id(int32_t id) { return rule_enums::by_id(rule_enums::enums[4], id); }

const text2_t& enc_tpl_by_id(int32_t id) { return rule_enums::by_id(rule_enums::enums[5], id); }

const Str& def_kind_short(int32_t id)
{
    const text2_t& t = def_kind_rec(id);
    return t.a.empty() ? t.n : t.a;
}

const Str& wpn_hands_short(int32_t id)
{
    const text2_t& t = wpn_hands_by_id(id);
    return t.a.empty() ? t.n : t.a;
}

void rule_enums_reset()
{
    for (auto& e : rule_enums::enums) e.recs.clear();
}
