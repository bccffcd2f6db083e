// Item effects: the effect table and key map, rarity levels, enchantment categories, the kind
// rules and the random order in which effects are rolled.
#include "items/ie.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/lua_sc.h"
#include "base/rnd.h"
#include "base/utf.h"
#include "items/itm.h"
#include "rules/hr.h"
#include "rules/rconst.h"
#include "rules/rec_ptrs.h"

namespace ie_tbl {

// Dice codes of the table.
constexpr int32_t d1d6 = ie_big_dice + 1 * 10000 + 6;
// The number of dice sits in the ten-thousands and the sides below it, so this code is ie_big_dice
// plus 20006.
constexpr int32_t d2d6 = ie_big_dice + 2 * 10000 + 6;

// One row of the built-in effect table.
struct row_t {
    const char* k;
    // The order has to match the columns of rows. ench_lv is the lowest level at which
    // ie_candidates offers the effect, and flags say which templates fit it. Effects of one kind
    // exclude each other in a roll, with 0 meaning no such group, and pct is the chance to keep an
    // early place in ie_roll_order.
    int32_t ench_lv, val, cost_mul, kind, flags, pct, dmg_tp, ref;
};

// The effect rows 1..130 in id order.
constexpr row_t rows[ie_count - 1] = {
    {"f1", 1, d1d6, 1, 43, 0x79, 0, 4, 0},
    {"c1", 1, d1d6, 1, 43, 0x79, 0, 5, 0},
    {"l1", 1, d1d6, 1, 43, 0x79, 0, 6, 0},
    {"a1", 1, d1d6, 1, 43, 0x79, 0, 7, 0},
    {"def1", 1, 2, 1, 11, 0x169, 0, 0, 0},
    {"def2", 2, 4, 1, 11, 0x169, 10, 0, 0},
    {"ch", 1, 1, 1, 0, 0x129, 0, 0, 0},
    {"dist", 1, 50, 1, 0, 0x171, 0, 0, 0},
    {"stop", 2, 0, 1, 0, 0x179, 0, 0, 0},
    {"bleed", 1, 2, 2, 0, 0x79, 0, 0, 0},
    {"kill_ud", 2, 1, 1, 0, 0x59, 0, 0, 0},
    {"pwr", 3, d2d6, 1, 43, 0x79, 2, 21, 0},
    {"kill", 5, 5, 1, 0, 0x179, 1, 0, 0},
    {"vampire", 2, d1d6, 1, 0, 0x29, 0, 0, 0},
    {"dr1", 1, 2, 1, 18, 0x6, 0, 0, 0},
    {"dr2", 2, 4, 1, 18, 0x6, 10, 0, 0},
    {"dr3", 3, 6, 1, 18, 0x6, 1, 0, 0},
    {"er1", 1, 2, 1, 19, 0x6, 0, 0, 0},
    {"er2", 2, 4, 1, 19, 0x6, 10, 0, 0},
    {"er3", 3, 6, 1, 19, 0x6, 1, 0, 0},
    {"sr1", 1, 5, 2, 41, 0x406, 0, 0, 0},
    {"sr2", 2, 7, 2, 41, 0x406, 10, 0, 0},
    {"sr3", 3, 9, 2, 41, 0x406, 1, 0, 0},
    {"imx_ch", 5, 100, 1, 21, 0x106, 0, 0, 0},
    {"ac_rng1", 1, 1, 1, 14, 0x104, 0, 0, 0},
    {"ac_rng2", 2, 2, 1, 14, 0x104, 10, 0, 0},
    {"ac_rng3", 3, 3, 1, 14, 0x104, 1, 0, 0},
    {"str", 2, 2, 1, 1, 0x0, 0, 0, 0},
    {"dex", 2, 2, 1, 2, 0x0, 0, 0, 0},
    {"con", 2, 2, 1, 3, 0x0, 0, 0, 0},
    {"int", 2, 2, 1, 4, 0x0, 0, 0, 0},
    {"wis", 2, 2, 1, 5, 0x0, 0, 0, 0},
    {"cha", 2, 2, 1, 6, 0x0, 0, 0, 0},
    {"phy", 2, 2, 4, 7, 0x0, 0, 0, 0},
    {"psy", 2, 2, 4, 8, 0x0, 0, 0, 0},
    {"abi", 2, 2, 6, 9, 0x0, 0, 0, 0},
    {"inc_str", 5, 1, 1, 0, 0x100, 0, 0, 0},
    {"inc_dex", 5, 1, 1, 0, 0x100, 0, 0, 0},
    {"inc_con", 5, 1, 1, 0, 0x100, 0, 0, 0},
    {"inc_int", 5, 1, 1, 0, 0x100, 0, 0, 0},
    {"inc_wis", 5, 1, 1, 0, 0x100, 0, 0, 0},
    {"inc_cha", 5, 1, 1, 0, 0x100, 0, 0, 0},
    {"amr1", 1, 1, 2, 10, 0x200, 0, 0, 0},
    {"amr2", 2, 3, 2, 10, 0x200, 0, 0, 0},
    {"amr3", 3, 5, 2, 10, 0x200, 0, 0, 0},
    {"nac1", 2, 2, 2, 13, 0x100, 0, 0, 0},
    {"nac2", 3, 3, 2, 13, 0x100, 0, 0, 0},
    {"nac3", 4, 4, 2, 13, 0x100, 0, 0, 0},
    {"dflc", 1, 1, 2, 12, 0x0, 0, 0, 0},
    {"save", 1, 1, 1, 16, 0x0, 0, 0, 0},
    {"luck1", 1, 1, 4, 17, 0x100, 0, 0, 0},
    {"luck2", 2, 2, 4, 17, 0x100, 0, 0, 0},
    {"luck3", 3, 3, 4, 17, 0x100, 0, 0, 0},
    {"imm_tox", 3, 100, 1, 22, 0x100, 0, 0, 0},
    {"unsr1", 1, 2, 2, 42, 0x100, 0, 0, 0},
    {"unsr2", 2, 4, 2, 42, 0x100, 0, 0, 0},
    {"unsr3", 3, 6, 2, 42, 0x100, 0, 0, 0},
    {"elm_dmg", 1, 2, 1, 35, 0x0, 0, 0, 0},
    {"pe_dmg", 1, 2, 1, 36, 0x0, 0, 0, 0},
    {"ne_dmg", 1, 2, 1, 37, 0x0, 0, 0, 0},
    {"to_heal", 1, 2, 1, 27, 0x0, 0, 0, 0},
    {"be_heal", 1, 2, 1, 26, 0x0, 0, 0, 0},
    {"hr1", 1, 2, 2, 23, 0x0, 0, 0, 0},
    {"hr2", 2, 4, 2, 23, 0x0, 0, 0, 0},
    {"hr3", 3, 6, 2, 23, 0x0, 0, 0, 0},
    {"auto_heal1", 1, 10, 1, 24, 0x0, 0, 0, 0},
    {"auto_heal2", 1, 20, 1, 25, 0x0, 0, 0, 0},
    {"bounce_p", 2, d1d6, 2, 31, 0x0, 0, 0, 0},
    {"bounce_f", 2, d1d6, 3, 32, 0x0, 0, 0, 0},
    {"ctr_atk1", 1, 25, 1, 33, 0x100, 0, 0, 0},
    {"ctr_atk2", 3, 50, 1, 33, 0x100, 0, 0, 0},
    {"ctr_atk3", 5, 75, 1, 33, 0x100, 0, 0, 0},
    {"spd1", 2, 1, 1, 28, 0x100, 0, 0, 0},
    {"spd2", 3, 2, 1, 28, 0x100, 0, 0, 0},
    {"imx_web", 2, 100, 1, 29, 0x100, 0, 0, 0},
    {"imx_hard", 4, 100, 1, 30, 0x100, 0, 0, 0},
    {"elm_a", 3, 5, 1, 34, 0x0, 0, 0, 0},
    {"elm_f", 3, 5, 1, 34, 0x0, 0, 0, 0},
    {"elm_w", 3, 5, 1, 34, 0x0, 0, 0, 0},
    {"elm_e", 3, 5, 1, 34, 0x0, 0, 0, 0},
    {"good", 2, d2d6, 1, 44, 0x79, 10, 21, 0},
    {"evil", 2, d2d6, 1, 44, 0x79, 10, 21, 0},
    {"law", 2, d2d6, 1, 44, 0x79, 10, 21, 0},
    {"chaos", 2, d2d6, 1, 44, 0x79, 10, 21, 0},
    {"skls_str", 1, 1, 2, 0, 0x100, 0, 0, 0},
    {"skls_dex", 1, 1, 2, 0, 0x100, 0, 0, 1},
    {"skls_int", 1, 1, 2, 0, 0x100, 0, 0, 3},
    {"skls_wis", 1, 1, 2, 0, 0x100, 0, 0, 4},
    {"skls_cha", 1, 1, 2, 0, 0x100, 0, 0, 5},
    {"skls_knw", 1, 1, 2, 0, 0x100, 0, 0, 0},
    {"skls_pfm", 1, 1, 2, 0, 0x100, 0, 0, 0},
    {"imx_flk", 1, 0, 1, 0, 0x106, 0, 0, 0},
    {"imx_dex", 1, 0, 1, 0, 0x106, 0, 0, 0},
    {"imx_dis", 1, 0, 1, 0, 0x100, 0, 0, 0},
    {"cl1", 1, 1, 1, 40, 0x100, 0, 0, 0},
    {"cl2", 2, 2, 1, 40, 0x100, 0, 0, 0},
    {"cl3", 3, 3, 1, 40, 0x100, 0, 0, 0},
    {"haste1", 1, 1, 1, 39, 0x100, 0, 0, 0},
    {"haste2", 2, 2, 1, 39, 0x100, 0, 0, 0},
    {"haste3", 3, 3, 1, 39, 0x100, 0, 0, 0},
    {"mis1", 1, 20, 1, 20, 0x100, 0, 0, 0},
    {"mis2", 1, 50, 1, 20, 0x100, 0, 0, 0},
    {"bow1", 1, 1, 1, 0, 0x100, 0, 0, 0},
    {"bow2", 1, 2, 1, 0, 0x100, 0, 0, 0},
    {"unrng1", 1, 0, 1, 0, 0x100, 0, 0, 0},
    {"unrng2", 1, 0, 1, 0, 0x100, 0, 0, 0},
    {"mnk1", 1, 5, 1, 0, 0x900, 0, 0, 0},
    {"mnk2", 1, 10, 1, 0, 0x900, 0, 0, 0},
    {"dwf", 1, 2, 1, 0, 0x900, 0, 0, 0},
    {"elf", 1, 2, 1, 0, 0x900, 0, 0, 0},
    {"dk_vis", 1, 0, 1, 0, 0x100, 0, 0, 0},
    {"ll_vis", 1, 0, 1, 0, 0x100, 0, 0, 0},
    {"wild_shape", 1, 1, 1, 0, 0x100, 0, 0, 0},
    {"lock_4", 1, 4, 1, 38, 0x100, 0, 0, 60},
    {"disdev_4", 1, 4, 1, 38, 0x100, 0, 0, 58},
    {"esc_6", 1, 6, 1, 38, 0x100, 0, 0, 15},
    {"slow", 2, 16, 1, 0, 0x5080, 0, 0, 1471},
    {"cowering", 4, 16, 1, 0, 0x5080, 0, 0, 33},
    {"blinded", 3, 16, 1, 0, 0x5080, 0, 0, 20},
    {"hold", 4, 16, 1, 0, 0x5080, 0, 0, 63},
    {"shaken", 2, 11, 2, 0, 0x6080, 0, 0, 30},
    {"dazzled", 2, 16, 2, 0, 0xa080, 0, 0, 19},
    {"sickened", 4, 16, 2, 0, 0xa080, 0, 0, 24},
    {"fatigued", 3, 16, 2, 0, 0xa080, 0, 0, 22},
    {"exhausted", 5, 16, 2, 0, 0xa080, 0, 0, 23},
    {"adam_dr", 0, 1, 1, 18, 0x2, 0, 0, 0},
    {"rd", 2, 1, 1, 0, 0x0, 0, 0, 0},
    {"grap", 0, 0, 1, 0, 0x0, 0, 0, 0},
    {"trip", 0, 0, 1, 0, 0x0, 0, 0, 0},
    {"palsy", 0, 0, 1, 0, 0x0, 0, 0, 0},
};

// The tables; null until first use.
std::unique_ptr<std::array<ie_t, ie_count>> effects;
// Entry 0 is the blank one that rarity_info gives for a level out of range.
std::unique_ptr<std::array<ex_info_t, rare_lv_count>> rares;
// Entry 0 is blank here too, for enchant_category.
std::unique_ptr<std::array<ex_info_t, ench_cat_count>> cats;
// Texts of each table read from a live Lua state.
bool effects_texts = false, rares_texts = false, cats_texts = false;
// Key map: narrow key to effect id.
std::unordered_map<std::string, int32_t> by_key;
// Exclusion list of the random order.
std::vector<int32_t> excl;

// Reads a table's texts once a Lua state is open.
template <class T, size_t N>
void read_texts(std::array<T, N>& tbl, bool& done, const char16_t* name)
{
    // Without a Lua state the flag stays false, so a later look-up tries again once the scripts
    // are there.
    if (done || !script_context().L) return;
    builtin_texts_read(name, text_rec_ptrs(tbl.data(), tbl.size()));
    done = true;
}

// Builds the table on first use and hands out the same one until ie_tables_reset. The numbers come
// from the built-in rows; the texts are read separately, because the table may be needed before a
// Lua state exists.
std::array<ie_t, ie_count>& effects_tbl()
{
    if (!effects) {
        effects = std::make_unique<std::array<ie_t, ie_count>>();
        // Starts at 1 and leaves entry 0 as constructed: it stands for no effect. Ids are thus one
        // ahead of the row index, so "f1" in rows[0] is effect 1, and moving a row changes the ids
        // after it.
        for (size_t i = 1; i < ie_count; ++i) {
            const row_t& r = rows[i - 1];
            ie_t& e = (*effects)[i];
            e.k.assign_utf8(r.k);
            e.ench_lv = r.ench_lv;
            e.val = r.val;
            e.cost_mul = r.cost_mul;
            e.kind = r.kind;
            e.flags = r.flags;
            e.pct = r.pct;
            e.dmg_tp = r.dmg_tp;
            e.ref = r.ref;
        }
    }
    // Stands outside the build so that each call can catch up on the texts; once they are read it
    // costs one test.
    read_texts(*effects, effects_texts, u"item_enchs");
    return *effects;
}

// Works like effects_tbl: the numbers are set once, and the texts follow when a Lua state is open.
std::array<ex_info_t, rare_lv_count>& rares_tbl()
{
    if (!rares) {
        static const struct {
            const char* k;
            uint32_t clr;
            int32_t v1, v2, v3;
        } r[rare_lv_count] = {{"", 0, 0, 0, 0},
                              {"normal", 0xfff8f8ee, 10, 10, 1000},
                              {"magic", 0xff6699ee, 15, 20, 2000},
                              {"rare", 0xff9933ee, 18, 25, 2000},
                              {"epic", 0xffeedd33, 20, 30, 2000},
                              {"legend", 0xffee9911, 25, 35, 3000},
                              {"relic", 0xffee3366, 30, 40, 4000}};
        rares = std::make_unique<std::array<ex_info_t, rare_lv_count>>();
        // The three numbers of a row go to v[0], v[1] and v[2] in the order written, so for
        // "magic" they are 15, 20 and 2000.
        for (size_t i = 0; i < rare_lv_count; ++i) {
            ex_info_t& e = (*rares)[i];
            e.k.assign_utf8(r[i].k);
            e.clr = r[i].clr;
            e.v[0] = r[i].v1;
            e.v[1] = r[i].v2;
            e.v[2] = r[i].v3;
        }
    }
    read_texts(*rares, rares_texts, u"rare_lvs");
    return *rares;
}

std::array<ex_info_t, ench_cat_count>& cats_tbl()
{
    if (!cats) {
        static const struct {
            const char* k;
            // First and last number of the category's run, stored in v[0] and v[1]. The runs join
            // without gaps from 1 to 42, so no number falls into two categories.
            int32_t lo, hi;
        } r[ench_cat_count] = {{"", 0, 0},
                               {"ench_cat_abi", 1, 9},
                               {"ench_cat_ac", 10, 14},
                               {"ench_cat_save", 15, 17},
                               {"ench_cat_ex_def", 18, 27},
                               {"ench_cat_misc", 28, 42}};
        cats = std::make_unique<std::array<ex_info_t, ench_cat_count>>();
        for (size_t i = 0; i < ench_cat_count; ++i) {
            ex_info_t& e = (*cats)[i];
            e.k.assign_utf8(r[i].k);
            e.v[0] = r[i].lo;
            e.v[1] = r[i].hi;
        }
    }
    read_texts(*cats, cats_texts, u"ench_cats");
    return *cats;
}

// Takes the keys from the effect table, which is built on the way if need be. Effect 0 is left
// out, so that an id of 0 can mean an unknown key in ie_id_by_key.
void build_keys()
{
    by_key.clear();
    const std::array<ie_t, ie_count>& t = effects_tbl();
    // A key met again maps to the later id.
    for (int32_t id = 1; id < ie_count; ++id) by_key[std::string(stra_utf8(t[size_t(id)].k.c_str()).c_str())] = id;
}

// Does the template take effect e by its type, weapon flags, range and damage types?
bool fits(const itm_t& tp, const ie_t& e)
{
    // Each template type asks for its own flag; a type other than 1, 2 and 4 takes no effect at
    // all.
    switch (tp.t) {
    case 1: {
        if (!(e.flags & ie_f_wpn)) return false;
        const bool ranged = (tp.wpn.wflags & wf_rng) != 0;
        // The two ways in are tested differently: melee effects need a weapon without the ranged
        // flag, ranged effects need a range above 0. A weapon without the flag but with a range
        // can therefore take effects of both sorts.
        if (!((e.flags & ie_f_melee) && !ranged) && !((e.flags & ie_f_rng) && tp.wpn.rng > 0)) return false;
        // The damage types are a bit mask: bits 1 and 2 count together for ie_f_sp, bit 3 for
        // ie_f_bl.
        constexpr uint32_t slash_pierce = (1u << 1) | (1u << 2), bludgeon = 1u << 3;
        const uint32_t types = tp.wpn.dmg.types;
        // One shared type is enough. A weapon that has none of these three bits gets no effect,
        // whatever its other flags.
        return ((e.flags & ie_f_sp) && (types & slash_pierce)) || ((e.flags & ie_f_bl) && (types & bludgeon));
    }
    case 4: return (e.flags & ie_f_amr) != 0;
    case 2: return (e.flags & ie_f_shd) != 0;
    default: return false;
    }
}

}  // namespace ie_tbl

const ie_t& item_effect(int32_t id)
{
    const std::array<ie_t, ie_count>& t = ie_tbl::effects_tbl();
    // An id out of range gives the blank entry 0, so callers need no check of their own. The
    // reference ends with ie_tables_reset.
    return t[id >= 0 && id < ie_count ? size_t(id) : 0];
}

int32_t ie_id_by_key(std::string_view key)
{
    // An empty map means not built yet, so a look-up works even before load_ie_keys has run.
    if (ie_tbl::by_key.empty()) ie_tbl::build_keys();
    auto it = ie_tbl::by_key.find(std::string(key));
    return it == ie_tbl::by_key.end() ? 0 : it->second;
}

void load_ie_keys()
{
    // The start-up step runs after the scripts: texts read on an earlier look-up without them are redone.
    ie_tbl::effects_texts = ie_tbl::rares_texts = ie_tbl::cats_texts = false;
    // Goes through effects_tbl, which also reads the effect texts again now that their flag is
    // cleared.
    ie_tbl::build_keys();
    // Called for the reading of the texts only; the returned tables are not needed here.
    ie_tbl::rares_tbl();
    ie_tbl::cats_tbl();
}

void ie_tables_reset()
{
    // References handed out earlier are invalid from here on. The next look-up builds the tables
    // again; the exclusion list is left as it is.
    ie_tbl::effects.reset();
    ie_tbl::rares.reset();
    ie_tbl::cats.reset();
    ie_tbl::effects_texts = ie_tbl::rares_texts = ie_tbl::cats_texts = false;
    ie_tbl::by_key.clear();
}

const ex_info_t& rarity_info(int32_t level)
{
    return ie_tbl::rares_tbl()[level >= 0 && level < rare_lv_count ? size_t(level) : 0];
}

const ex_info_t& enchant_category(int32_t i)
{
    return ie_tbl::cats_tbl()[i >= 0 && i < ench_cat_count ? size_t(i) : 0];
}

// Gives the kind by which effects exclude each other under the house rule. With hr_dmg_ench_1 set,
// 44 counts as 43, so "f1" and "good" cannot both be rolled for one item. Without it 43 becomes 0,
// so "f1" and "c1" may stand together, while 44 stays a group of its own and still allows just one
// of "good", "evil", "law" and "chaos".
int32_t ie_kind_norm(int32_t kind)
{
    if (hr_dmg_ench_1) return kind == 44 ? 43 : kind;
    return kind == 43 ? 0 : kind;
}

// Lists in id order every effect the template could take at this level. Kinds are not compared
// here, so "def1" and "def2" can both be in the list; ie_choice_count and ie_roll_order sort that
// out.
std::vector<int32_t> ie_candidates(int32_t tmpl_id, int32_t level)
{
    std::vector<int32_t> out;
    const itm_t& tp = item_template(tmpl_id);
    // The same three types that fits knows; for others the walk over the effects could find
    // nothing.
    if (tp.t != 1 && tp.t != 2 && tp.t != 4) return out;
    // Effects above ie_last_rnd are never rolled; they can still be reached by id or key.
    for (int32_t id = 1; id <= ie_last_rnd; ++id) {
        const ie_t& e = item_effect(id);
        if (e.ench_lv > level) continue;
        // This house rule takes the whole of kind 44 out of the rolls, whatever the level.
        if (hr_aln_ench_0 && e.kind == 44) continue;
        if (ie_tbl::fits(tp, e)) out.push_back(id);
    }
    return out;
}

// Counts how many effects could stand together on one item. Each effect without a kind counts, but
// a kind counts once: candidates "def1", "def2", "ch" and "dist" give 3, since the first two share
// kind 11. The test has to stay the same as in ie_roll_order, or the count and the rolled list
// would disagree. The exclusion list is not looked at here.
int32_t ie_choice_count(int32_t tmpl_id, int32_t level)
{
    std::vector<int32_t> kinds;
    int32_t n = 0;
    for (int32_t id : ie_candidates(tmpl_id, level)) {
        const int32_t k = ie_kind_norm(item_effect(id).kind);
        if (k != 0) {
            if (std::find(kinds.begin(), kinds.end(), k) != kinds.end()) continue;
            kinds.push_back(k);
        }
        ++n;
    }
    return n;
}

// The cap of 4 equals the size of the array that ie_slots_sort takes.
int32_t ie_slots_offered(int32_t tmpl_id, int32_t level) { return std::min(4, ie_choice_count(tmpl_id, level)); }

// Gives the fitting effects in random order, at most one of each kind. The steps depend on their
// order: the shuffle comes first, then the less likely effects are moved back, and only then are
// kinds thinned out, so that an early place decides which effect of a kind survives. The list is
// not cut to the number of slots.
std::vector<int32_t> ie_roll_order(int32_t tmpl_id, int32_t level)
{
    std::vector<int32_t> c = ie_candidates(tmpl_id, level);
    if (!ie_tbl::excl.empty()) {
        const std::vector<int32_t>& x = ie_tbl::excl;
        std::erase_if(c, [&](int32_t id) { return std::find(x.begin(), x.end(), id) != x.end(); });
    }
    vec_shuffle(c);
    std::vector<int32_t> front, back;
    for (int32_t id : c) {
        const int32_t p = item_effect(id).pct;
        // A pct of 0, or of 100 and more, means no test and an early place. "def2" with 10 stays
        // in front for remainders 0 to 9 and goes back for 10 to 99; it is put later, not dropped,
        // so it can still come up when little else fits.
        if (p > 0 && p < 100 && crt_rand() % 100 >= p)
            back.push_back(id);
        else
            front.push_back(id);
    }
    // Both parts keep their shuffled order.
    front.insert(front.end(), back.begin(), back.end());
    std::vector<int32_t> out, kinds;
    out.reserve(front.size());
    for (int32_t id : front) {
        const int32_t k = ie_kind_norm(item_effect(id).kind);
        if (k != 0) {
            // The first of a kind wins. "def1" has no test and is always in front, so "def2" beats
            // it only by staying in front, 10 %, and standing ahead of it, one half: about 5 % of
            // the rolls.
            if (std::find(kinds.begin(), kinds.end(), k) != kinds.end()) continue;
            kinds.push_back(k);
        }
        out.push_back(id);
    }
    return out;
}

// Replaces the whole list. It acts on every later ie_roll_order until ie_excl_clear, so a caller
// that sets it for one roll has to clear it afterwards.
void ie_excl_set(std::vector<int32_t> ids) { ie_tbl::excl = std::move(ids); }

void ie_excl_clear() { ie_tbl::excl.clear(); }

// Sorts the four slots in place and moves empty ones to the end. With an order list of 50, 7 the
// slots 0, 7, 120, 50 get the keys INT64_MAX, 1, 120, 0 and become 50, 7, 120, 0.
void ie_slots_sort(int32_t (&ies)[4])
{
    const std::vector<int32_t>& order = rc::enchs_sort;
    auto key = [&](int32_t e) -> int64_t {
        if (e == 0) return INT64_MAX;
        auto it = std::find(order.begin(), order.end(), e);
        // A listed effect sorts by its place in the list, an unlisted one by its own id.
        return it != order.end() ? int64_t(it - order.begin()) : int64_t(e);
    };
    // Stable, so slots with equal keys, such as the same effect twice, keep their order.
    std::stable_sort(std::begin(ies), std::end(ies), [&](int32_t a, int32_t b) { return key(a) < key(b); });
}

ie_hooks_t& ie_hooks()
{
    static ie_hooks_t h;
    return h;
}
