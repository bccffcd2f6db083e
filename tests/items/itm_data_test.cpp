// The bundled item data: it loads through the start-up script without complaint and holds what the
// loot, shops and crafting draw on.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "base/text_rec.h"
#include "itm_fixture.h"

namespace {

using ItmDataTest = BundledItmTest;

// Tallies the templates of the Lua item table by type, then holds each type to a minimum, so a
// bundled script that loses a whole kind fails here and not later in a shop or loot draw.
TEST_F(ItmDataTest, LoadsWithoutComplaintAndCoversEveryKind)
{
    // `dev` is the developer output that SetUp captured while loading. The loader's messages on
    // templates start with "itms[", so one refused key or field is enough to fail this.
    EXPECT_EQ(dev.find("itms"), std::string::npos) << dev;
    const itm_derived_t& dv = itm_derived();
    EXPECT_GE(dv.lua_ids.size(), 60u);
    std::map<int32_t, int> per_type;
    std::set<std::string> keys;
    for (int32_t id : dv.lua_ids) {
        const itm_t& tp = item_template(id);
        ++per_type[tp.t];
        // insert() gives false for a key already seen. An id listed twice in lua_ids, as keys 7
        // and 7.5 would be, fails here too.
        EXPECT_TRUE(keys.insert(utf8_from_wcs(tp.k.view())).second) << "key used twice: " << id;
        EXPECT_EQ(itm_id_by_key(utf8_from_wcs(tp.k.view())), id);
        // "Text Missing" is what the loader fills in when a template has no name or description.
        EXPECT_NE(utf8_from_wcs(tp.n.view()), "Text Missing") << id;
        EXPECT_NE(utf8_from_wcs(tp.d.view()), "Text Missing") << id;
        // Ids 1 to 249 are answered from the built-in templates, so a bundled entry there could
        // never be reached by its id.
        EXPECT_GT(id, 249);
    }
    for (int32_t t = 5; t <= 16; ++t) {
        EXPECT_GE(per_type[t], 2) << "type " << t;
        // Different templates of the type may meet the two conditions, but by_bes needs one
        // template with a first `bes` entry, flag 0x20 and a set rarity all at once.
        bool by_cost = false, by_bes = false;
        for (int32_t id : itm_ids_of_type(t)) {
            const itm_t& tp = item_template(id);
            by_cost |= tp.cost > 0;
            by_bes |= tp.bes[0] != 0 && (tp.f & 0x20) != 0 && tp.rare > 0;
        }
        EXPECT_TRUE(by_cost && by_bes) << "type " << t;
    }
    for (int32_t t = 19; t <= 29; ++t) EXPECT_GE(per_type[t], 1) << "type " << t;
    for (int32_t t : {30, 31, 34}) EXPECT_GE(per_type[t], 1) << "type " << t;
    // The four chest traps and one trap of each other attack kind.
    EXPECT_EQ(per_type[32], 10);
    // Ten traps over exactly the nine kinds 1 to 9 means that one kind occurs twice. The set
    // comparison fails on a missing kind as well as on one outside the range.
    std::set<int32_t> kinds;
    bool resets_halving = false;
    for (int32_t id : itm_ids_of_type(32)) {
        const itm_t& tp = item_template(id);
        kinds.insert(tp.atk_tp);
        resets_halving |= tp.rst == 2 && (tp.f & 1) != 0;
    }
    EXPECT_EQ(kinds, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(resets_halving) << "a trap that resets itself and halves for later targets";
    // Also catches type 0, which is what a template keeps when its `t` can't be read. The
    // per_type[t] look-ups above may have added zero entries, but only for types inside this
    // range.
    for (const auto& [t, n] : per_type) EXPECT_TRUE(t >= 5 && t <= 34) << "type " << t;

    int bags = 0, charged = 0, bare_traps = 0;
    // A bag counts only when its first list holds something; the comparison adds 0 or 1.
    for (int32_t id : itm_ids_of_type(17)) bags += !item_template(id).bag_loot[0].empty();
    for (int32_t id : itm_ids_of_type(18)) charged += item_template(id).max_uses > 0;
    for (int32_t id : dv.traps) {
        const itm_t& tp = item_template(id);
        // One attack on one target is also what the loader gives a trap that names neither number.
        bare_traps += tp.atks == 1 && tp.tgts == 1;
        EXPECT_FALSE(tp.dmgs.empty()) << id;
    }
    EXPECT_GE(bags, 4);
    EXPECT_GE(charged, 3);
    EXPECT_GE(bare_traps, 1);
    // Passes only if all six lists hold something. Rarity decides the half: 1 and 2 go to the low
    // list, 3 and 5 to the high one.
    EXPECT_FALSE(dv.stones_lo.empty() || dv.stones_hi.empty() || dv.woods_lo.empty() || dv.woods_hi.empty() ||
                 dv.ores_lo.empty() || dv.ores_hi.empty());
}

TEST_F(ItmDataTest, EveryBuiltInTemplateHasItsOwnName)
{
    // A different word from the "itms" of the test above; neither search covers the other.
    EXPECT_EQ(dev.find("items"), std::string::npos) << dev;
    std::set<std::string> names;
    for (int32_t id = 1; id <= 249; ++id) {
        const itm_t& tp = base_item_template(id);
        const std::string n = utf8_from_wcs(tp.n.view());
        EXPECT_FALSE(n.empty()) << id;
        EXPECT_FALSE(tp.d.empty()) << id;
        EXPECT_TRUE(names.insert(n).second) << "name used twice: " << n;
    }
}

TEST_F(ItmDataTest, NamedIdsListsAndTexts)
{
    for (int32_t id : {5320, 9110, 9120, 9122, 9124}) EXPECT_TRUE(itm_id_valid(id)) << id;
    // A missing id would get the default record of type 0, so the lower bound fails for it as
    // well.
    for (int32_t id : {2910, 2960, 5010, 5190, 5210, 5310, 5321, 5420, 5520, 6010}) {
        EXPECT_TRUE(itm_id_valid(id)) << id << " is crafting stock";
        EXPECT_GE(item_template(id).t, 19) << id;
        EXPECT_LE(item_template(id).t, 29) << id;
    }
    for (int32_t id = 91101; id <= 91106; ++id) EXPECT_EQ(item_template(id).t, 34) << id;
    for (const char* name : itm_list_names) {
        const std::vector<int32_t>& v = itm_list(name);
        // itm_list answers an unknown or unset name with an empty list, so this also catches a
        // global that the script doesn't set.
        EXPECT_FALSE(v.empty()) << name;
        const std::string n = name;
        // Not every list holds item ids alone: valid_mat_tps holds types, and a rates list mixes
        // in other numbers, as in 2910, 5, 2920, 7.
        if (n == "_swc_ies" || n == "valid_mat_tps" || n.find("rates") != std::string::npos) continue;
        for (int32_t id : v) EXPECT_TRUE(itm_id_valid(id)) << name << " names " << id;
    }
    for (int32_t id : itm_list("_itms_wond")) EXPECT_TRUE(item_template(id).t >= 5 && item_template(id).t <= 16) << id;
    // Shops and loot draw on these: a natural weapon (templates 1 to 26: bites, claws, an unarmed
    // strike) is no ware.
    for (const char* name : {"itms_wpn_amr", "_itms_wpn_amr_cm", "itms_wpn_amr_amo", "itms_wpn_amr_low",
                             "itms_wpn_amr_2", "itms_wpn_amr_amo_2"})
        for (int32_t id : itm_list(name)) EXPECT_FALSE(id >= 1 && id <= 26) << name << " sells natural weapon " << id;
    // The loader puts 5320 after the stones and ores, whether or not a template has that id.
    EXPECT_EQ(itm_derived().raw_all.back(), 5320);
    // The length of main_ress sets how many pairs open each bag_loot before its triples start, so
    // a third entry here would split every bag differently.
    EXPECT_EQ(itm_list("main_ress").size(), 2u);
    for (const char16_t* k : {u"s_unnamed", u"unknown_creature", u"failed", u"succeeded"})
        EXPECT_FALSE(get_text(k).n.empty()) << utf8_from_wcs(k);
}

// Each raw material against the type its name means (19 stone, 20 rough gem, 21 gem, 22 ore,
// 23 metal, 24 wood, 25 fuel, 26 cloth, 27 leather, 28 common, 29 rare): the type picks its
// icon folder, its loot group and which random draws of a type can give it.
TEST_F(ItmDataTest, RawMaterialsCarryTheTypeOfWhatTheyAre)
{
    struct row_t { int32_t id; int32_t t; const char* what; };
    const row_t rows[] = {
        {3010, 19, "granite block"},   {3011, 19, "moonmarble"},       {3300, 20, "rough garnet"},
        {3310, 21, "cut sapphire"},    {3220, 22, "iron ore"},         {3221, 22, "starsilver ore"},
        {5010, 22, "copper ore"},      {5030, 22, "bog iron"},         {5130, 23, "steel ingot"},
        {5121, 23, "bronze ingot"},    {3240, 24, "pine log"},         {3241, 24, "ironwood log"},
        {5210, 24, "planks"},          {5220, 24, "ironbark planks"},  {3200, 25, "coal"},
        {2910, 25, "kindling"},        {2920, 25, "seasoned oak"},     {2930, 25, "black coal"},
        {2940, 25, "hard coal"},       {6010, 25, "charcoal"},         {6011, 25, "coke"},
        {6012, 25, "white coke"},      {3210, 26, "flax"},             {5520, 26, "bolt of cloth"},
        {3250, 27, "raw hide"},        {5430, 27, "raw hide (spoil)"}, {5420, 27, "tanned leather"},
        {3230, 28, "potter's clay"},   {3260, 28, "bone pieces"},      {3270, 28, "wild herbs"},
        {3280, 28, "amber resin"},     {5320, 28, "rock salt"},        {5510, 28, "feathers"},
        {5310, 28, "wood ash"},        {5321, 28, "refined flux"},     {3290, 29, "emberdust"},
        {2950, 29, "fire stone"},
    };
    for (const row_t& r : rows) {
        // The assertion ends the test at the first missing id; a wrong type below is reported and
        // the remaining rows still run.
        ASSERT_TRUE(itm_id_valid(r.id)) << r.what;
        EXPECT_EQ(item_template(r.id).t, r.t) << r.id << " " << r.what;
    }
    // The loot's raw-material draws and the chest's gold-to-materials draws name types that hold
    // something to give.
    for (int32_t t : itm_list("valid_mat_tps")) EXPECT_FALSE(itm_ids_of_type(t).empty()) << "type " << t;
    // A type can have templates and still give nothing when every drop weight is 0, so the sum is
    // checked and not just the list.
    for (int32_t t : {20, 21}) {
        int32_t weight = 0;
        for (int32_t w : itm_drops_of_type(t)) weight += w;
        EXPECT_GT(weight, 0) << "type " << t << " has nothing that drops";
    }
}

}  // namespace
