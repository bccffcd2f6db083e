// Loads, weapon groups, attack kinds, range and area texts, the turn action budget, ability texts.
#include "rules/vocab.h"

#include <array>
#include <memory>

#include "base/txt.h"
#include "rules/rec_ptrs.h"

namespace vocab {

// The tables; null until first use.
std::unique_ptr<std::array<load_type_t, 5>> loads;
std::unique_ptr<std::array<text2_t, 14>> wpn_grps;
std::unique_ptr<std::vector<text2_t>> atks;

void build_loads()
{
    // The row index is the load id. The braces follow the field order of brdn_t: load_medium caps
    // the dexterity modifier at 3, with check penalty -2 and speed -1. The negated limit in
    // load_over is the speed value for "cannot move".
    static const struct {
        const char* k;
        brdn_t b;
        uint32_t clr;
    } rows[5] = {
        {"", {brdn_no_limit, 0, 0, 0}, 0xffffffff},
        {"load_light", {brdn_no_limit, 0, 0, 0}, 0xff808080},
        {"load_medium", {3, -2, -1, 0}, 0xffeedd33},
        {"load_heavy", {1, -4, -2, 0}, 0xffee9911},
        {"load_over", {0, -10, -brdn_no_limit, 0}, 0xffee3366},
    };
    loads = std::make_unique<std::array<load_type_t, 5>>();
    for (size_t i = 0; i < 5; ++i) {
        load_type_t& l = (*loads)[i];
        l.k.assign_utf8(rows[i].k);
        // Assigns only the burden part of the record; its key and texts stay untouched.
        static_cast<brdn_t&>(l) = rows[i].b;
        l.clr = rows[i].clr;
    }
    builtin_texts_read(u"load_types", text_rec_ptrs(loads->data(), loads->size()));
}

void build_wpn_grps()
{
    // The position is the weapon group id, so reordering the keys would change what stored ids
    // mean.
    static const char* const keys[14] = {"",    "lb",  "hb",  "axe", "pick", "hmr", "mace",
                                         "stf", "fla", "spr", "bow", "bowx", "thr", "una"};
    wpn_grps = std::make_unique<std::array<text2_t, 14>>();
    for (size_t i = 0; i < 14; ++i) (*wpn_grps)[i].k.assign_utf8(keys[i]);
    builtin_texts_read(u"wpn_grps", text_rec_ptrs(wpn_grps->data(), wpn_grps->size()));
}

void build_atks()
{
    atks = std::make_unique<std::vector<text2_t>>();
    // The position in this list becomes the record's index and must match atk_kind: atk_mle is 1,
    // atk_sp is 11.
    for (const Str& k : str_split_list(u"atk_0,atk_mle , atk_rng , atk_tm , atk_tr , atk_spl , atk_cm , atk_turn, "
                                       u"atk_in , atk_blf , atk_heal, atk_sp ,")) {
        atks->emplace_back();
        atks->back().k = k;
    }
    // Pointers are taken only once the vector is complete, because a growing vector may move its
    // records.
    builtin_texts_read(u"atks", text_rec_ptrs(atks->data(), atks->size()));
}

// A key's text with a number of squares: "%s (%d %s)".
Str named_rng(const char16_t* key, int32_t n)
{
    return str_fmt(u"%s (%d %s)", get_text(key).n, n, get_text(u"square").n);
}

}  // namespace vocab

const load_type_t& load_type_by_id(int32_t i)
{
    if (!vocab::loads) vocab::build_loads();
    return (*vocab::loads)[i >= 0 && i < 5 ? static_cast<size_t>(i) : 0];
}

const text2_t& wpn_grp_by_id(int32_t i)
{
    if (!vocab::wpn_grps) vocab::build_wpn_grps();
    return (*vocab::wpn_grps)[i >= 0 && i < 14 ? static_cast<size_t>(i) : 0];
}

const text2_t& atk_kind_info(int32_t i)
{
    if (!vocab::atks) vocab::build_atks();
    // Separate from the table, so a bad index does not give the atk_0 record, and
    // vocab_tables_reset leaves this one alone.
    static const text2_t empty;
    if (i < 0 || static_cast<size_t>(i) >= vocab::atks->size()) return empty;
    return (*vocab::atks)[static_cast<size_t>(i)];
}

// Every call returns its own text, so two range texts can be held at once.
Str rng_text(int32_t rng)
{
    // The listed values have wordings of their own; 4, 8 and 12 also show their squares. Others
    // below 64 are printed as a plain count, such as 6 with the word for squares.
    switch (rng) {
    case -12: return get_text(u"mov_spd").n;
    case -1: return get_text(u"wpn_rng").n;
    case 0: return get_text(u"s_self").n;
    case 1: return get_text(u"touch").n;
    case 4: return vocab::named_rng(u"close_rng", 4);
    case 8: return vocab::named_rng(u"medium_rng", 8);
    case 12: return vocab::named_rng(u"long_rng", 12);
    default:
        if (rng >= 64) return get_text(u"s_whole_bf").n;
        return str_fmt(u"%d %s", rng, get_text(u"square").n);
    }
}

// Every call returns its own text, so two area texts can be held at once.
Str area_text(int32_t area)
{
    static const char16_t* const keys[8] = {u"single_tgt", u"burst", u"spray", u"line",
                                            u"s_whole_bf", u"tgts2", u"tgts3", u"s_link_cl_3"};
    // Zero and the negative shapes index the keys by their negated value: -3 picks "line". The
    // range check must come first, as there are only eight keys.
    if (area <= 0 && area >= -7) return get_text(keys[-area]).n;
    // The value counts squares on each side of the centre one: 1 gives 3x3, 2 gives 5x5. The
    // 64-bit type keeps the doubling from overflowing.
    int64_t side = 2 * static_cast<int64_t>(area) + 1;
    return str_fmt(u"%dx%d %s", side, side, get_text(u"area").n);
}

bool act_budget_spend(int32_t& budget, int32_t kind)
{
    // A budget of 4 is a full turn. Kind 2 takes it to 3, kind 3 to 2 and kind 4 to 1. From 3,
    // either kind 2 or kind 3 leads to 1; from 2, only kind 2 does. At 1 all three are refused,
    // and a refusal leaves the budget as it was.
    switch (kind) {
    case 2:
        // The comma operator stores the new budget first, then returns true.
        if (budget == 2 || budget == 3) return budget = 1, true;
        if (budget == 4) return budget = 3, true;
        return false;
    case 3:
        if (budget == 3) return budget = 1, true;
        if (budget == 4) return budget = 2, true;
        return false;
    case 4:
        if (budget == 4) return budget = 1, true;
        return false;
    default:
        // Other kinds cost nothing and are allowed at any budget.
        return true;
    }
}

const text2_t& abi_txt(int32_t index)
{
    static const char16_t* const keys[6] = {u"abi_str", u"abi_dex", u"abi_con", u"abi_int", u"abi_wis", u"abi_cha"};
    if (index < 0 || index > 5) return none_text();
    return get_text(keys[index]);
}

// Each table is rebuilt by its next lookup; references taken from the old ones are dangling after
// this.
void vocab_tables_reset()
{
    vocab::loads.reset();
    vocab::wpn_grps.reset();
    vocab::atks.reset();
}
