// The built-in item templates: the records of each kind maker, the default record around them,
// the keys, and the texts read once from the Lua table "items".
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "base/lua_test_util.h"
#include "base/utf.h"
#include "itm_fixture.h"
#include "rules/nwpn.h"

namespace {

// Built-in table test: a bare script context; the table is built afresh in every test and dropped after,
// so that no test sees texts that another one read.
class ItmBaseTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        itm_base_reset();
        itm_db_clear();
    }
    void TearDown() override
    {
        itm_base_reset();
        itm_db_clear();
        LuaTest::TearDown();
    }
    static std::string u8(const Str& s) { return utf8_from_wcs(s.view()); }
};

namespace itm_base_test {
// Damage type bits of the letters s, p, b, f, e, v.
constexpr uint32_t ts = 1u << 1, tp = 1u << 2, tb = 1u << 3, tf = 1u << 4, te = 1u << 12, tv = 1u << 14;
// No dexterity limit; no tier.
constexpr int32_t none = 1000000000;
}  // namespace itm_base_test

// Expected weapon record: class, hands, threat, multiplier, range, attacks, flags, dice, types.
struct base_wpn_want_t {
    int32_t prof, hands, thr, mul, rng, atks;
    uint32_t wflags;
    int32_t count, sides;
    uint32_t types;
};

// Expected record; fields a row leaves out are 0.
struct base_case_t {
    int32_t id;
    const char* key;
    int32_t t, sub;
    double cost, wt;
    uint32_t mat;
    base_wpn_want_t wpn;
    std::array<int32_t, 6> amr;  // max_dex, acp, spd, asf, amr_cls, ac
    std::array<int32_t, 4> bes;
    int32_t tier, rare;
    std::array<int32_t, 3> goods;
};

TEST_F(ItmBaseTest, EveryKindMakerAndTheDefaultAroundThem)
{
    using namespace itm_base_test;
    const base_case_t cases[] = {
        // The default record: before, at and after the built-in ids.
        {0, "", 0, 0, 0, 0, 0, {}, {none, 0, 0, 0, 0, 0}, {}, 0, 0, {}},
        {250, "", 0, 0, 0, 0, 0, {}, {none, 0, 0, 0, 0, 0}, {}, 0, 0, {}},
        {-1, "", 0, 0, 0, 0, 0, {}, {none, 0, 0, 0, 0, 0}, {}, 0, 0, {}},
        // W, natural weapons: no dexterity limit unless set, so 0.
        {1, "_n_bite", 1, 13, 0, 0, 0, {4, 0, 1, 2, 0, 1, 0x10, 1, 6, ts | tp | tb}, {}, {}, 0, 0, {}},
        {11, "_n_tentacles", 1, 13, 0, 0, 0, {4, 0, 1, 2, 0, 8, 0x10, 1, 6, tb}, {}, {}, 0, 0, {}},
        {17, "_n_bite_grap", 1, 13, 0, 0, 0, {4, 0, 1, 2, 0, 1, 0x10, 1, 6, ts | tp | tb}, {}, {128}, 0, 0, {}},
        {25, "_n_lich_touch", 1, 13, 0, 0, 0, {4, 1, 1, 2, 0, 1, 0x10, 2, 8, tv}, {}, {130}, 0, 0, {}},
        {26, "_n_unarm", 1, 13, 0, 0, 0, {1, 1, 1, 2, 0, 0, 0x10, 1, 3, tb}, {}, {}, 0, 0, {}},
        // W, manufactured weapons.
        {27, "swd_t", 1, 1, 2, 1, 1u << 1, {1, 1, 2, 2, 4, 0, 0x110, 1, 4, ts | tp}, {}, {}, 0, 0, {}},
        {35, "scythe", 1, 2, 18, 10, (1u << 2) | (1u << 31), {2, 2, 1, 4, 0, 0, 0x80, 2, 4, ts | tp}, {}, {}, 0, 0, {}},
        {40, "axe_b", 1, 3, 20, 12, (1u << 1) | (1u << 30), {2, 2, 1, 3, 0, 0, 0, 1, 12, ts}, {}, {}, 0, 0, {}},
        {66, "dart", 1, 12, 0.5, 0.5, 1u << 1, {1, 1, 1, 2, 4, 0, 0x102, 1, 4, tp}, {}, {}, 0, 0, {}},
        {248, "shuriken", 1, 12, 0.2, 0.1, 1u << 1, {3, 1, 1, 2, 2, 0, 0x502, 1, 2, tp}, {}, {}, 0, 0, {}},
        // A, S: the shields' weapon record is the bash.
        {67, "amr2", 4, 1, 10, 10, 1u << 4, {}, {8, 0, 0, 5, 1, 2}, {}, 0, 0, {}},
        {73, "amr9", 4, 3, 1500, 50, (1u << 1) | (1u << 28) | (1u << 29), {}, {1, -6, -1, 35, 3, 9}, {}, 0, 0, {}},
        {74, "shd1", 2, 1, 3, 5, (1u << 1) | (1u << 2), {2, 1, 1, 2, 0, 0, 0x10, 1, 3, tb}, {none, -1, 0, 5, 1, 1},
         {}, 0, 0, {}},
        {76, "shd4", 2, 3, 30, 45, 1u << 2, {2, 1, 1, 2, 0, 0, 0, 1, 4, tb}, {2, -10, 0, 50, 3, 4}, {}, 0, 0, {}},
        // E: no price; four effects; books out of reach of wondrous loot.
        {84, "belt_hr3", 6, 0, 0, 1, 0, {}, {}, {65, 62, 66, 67}, 1, 6, {}},
        {112, "neck_con", 14, 0, 0, 0, 0, {}, {}, {30}, 1, 2, {}},
        {160, "book_str", 18, 0, 0, 5, 0, {}, {}, {37}, none, 4, {}},
        // M, P, T.
        {166, "bow_a", 3, 10, 0.05, 0.15, (1u << 2) | (1u << 31), {}, {}, {}, 0, 0, {}},
        {169, "potion", 18, 0, 0, 0.1, 0, {}, {}, {}, 0, 0, {}},
        {173, "throw_f", 18, 0, 20, 1, 0, {1, 1, 1, 2, 2, 0, 0x102, 1, 6, tf}, {}, {}, 0, 0, {}},
        {176, "throw_holy", 18, 0, 25, 1, 0, {1, 1, 1, 2, 2, 0, 0x102, 2, 4, te}, {}, {}, 0, 0, {}},
        {177, "throw_stop", 18, 0, 50, 4, 0, {1, 1, 1, 2, 2, 0, 0x102, 0, 0, 0}, {}, {}, 0, 0, {}},
        {249, "ph_last", 31, 0, 1, 1, 0, {}, {}, {}, 0, 0, {}},
        // G.
        {179, "g_wheat", 33, 0, 100, 100, 0, {}, {}, {}, 0, 0, {0, 0, 0}},
        {190, "g_nuts", 33, 0, 1000, 10, 0, {}, {}, {}, 0, 0, {10, 6, 60}},
        {228, "g_platinum", 33, 0, 50000, 1, 0, {}, {}, {}, 0, 0, {95, 8, 90}},
    };
    for (const base_case_t& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id));
        const itm_t& r = base_item_template(c.id);
        EXPECT_EQ(u8(r.k), c.key);
        EXPECT_EQ(r.t, c.t);
        EXPECT_EQ(r.sub, c.sub);
        EXPECT_EQ(r.f, 0);
        EXPECT_EQ(r.cost, c.cost);  // exact: the tables' values
        EXPECT_EQ(r.wt, c.wt);
        EXPECT_EQ(r.mat_kinds, c.mat);
        const base_wpn_want_t& w = c.wpn;
        EXPECT_EQ((std::array<int32_t, 6>{r.wpn.prof, r.wpn.hands, r.wpn.crit_rng, r.wpn.crit_mul, r.wpn.rng,
                                          r.wpn.n_atks}),
                  (std::array<int32_t, 6>{w.prof, w.hands, w.thr, w.mul, w.rng, w.atks}));
        EXPECT_EQ(r.wpn.wflags, w.wflags);
        dmg_term_t d;
        d.count = w.count;
        d.sides = w.sides;
        d.types = w.types;
        EXPECT_EQ(r.wpn.dmg, d) << r.wpn.dmg.count << "d" << r.wpn.dmg.sides << " types " << r.wpn.dmg.types;
        EXPECT_EQ((std::array<int32_t, 6>{r.amr.max_dex, r.amr.acp, r.amr.spd, r.amr.asf, r.amr.amr_cls, r.amr.ac}),
                  c.amr);
        EXPECT_EQ(r.bes, c.bes);
        EXPECT_EQ(r.tier, c.tier);
        EXPECT_EQ(r.rare, c.rare);
        EXPECT_EQ(r.goods, c.goods);
        EXPECT_EQ(r.lv, 0);
        EXPECT_EQ(r.max_uses, 0);
        EXPECT_EQ(r.atks, 0);
        EXPECT_TRUE(r.dmgs.empty());
        if (c.id >= 1 && c.id <= 249) {
            EXPECT_EQ(&item_template(c.id), &r);
        }
    }
}

TEST_F(ItmBaseTest, NaturalWeaponsTakeTheirTemplatesDefaults)
{
    auto saved = nwpn_tpl_hook();
    itm_base_bind();
    std::vector<nwpn_t> out;
    // Tentacles strike eight times with 1d6; an explicit packed value wins; 30 is no natural
    // weapon and reads as 2.
    nwpns_parse({11, 0, 1, 2008, 30, 0}, out, 16);
    nwpn_tpl_hook() = saved;
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].n, 8);
    EXPECT_EQ(out[0].dice, 106);
    EXPECT_EQ(out[1].n, 2);
    EXPECT_EQ(out[1].dice, 8);
    EXPECT_EQ(out[2].itm, 2);
    EXPECT_EQ(out[2].dice, base_item_template(2).wpn.dmg.count * 100 + base_item_template(2).wpn.dmg.sides);
    EXPECT_GT(out[2].dice, 0);
}

TEST_F(ItmBaseTest, EveryKeyIsItsOwnAndFindsItsId)
{
    load_itms();
    std::set<std::string> keys;
    for (int32_t id = 1; id <= 249; ++id) {
        const std::string k = u8(base_item_template(id).k);
        EXPECT_FALSE(k.empty()) << id;
        EXPECT_TRUE(keys.insert(k).second) << "key used twice: " << k;
        EXPECT_EQ(itm_id_by_key(k), id) << k;
        EXPECT_NE(base_item_template(id).t, 0) << k;
    }
    EXPECT_EQ(keys.size(), 249u);
}

constexpr const char* k_base_texts = R"(
items = {
  [27] = { k = "renamed", n = "  Knife ", d = "Short and sharp.", b = "A knife.", u = "used" },
  [28] = { n = "Only a name" },
  [29] = "not a table",
  [0] = { n = "Zero" },
  [250] = { n = "Past the end" },
  [-3] = { n = "Negative" },
  [31.5] = { n = "Half" },
  word = { n = "Word" },
}
)";

TEST_F(ItmBaseTest, TextsComeOnceFromTheItemsTable)
{
    ASSERT_TRUE(run(k_base_texts));
    debug_capture_t cap;
    const itm_t& knife = base_item_template(27);
    EXPECT_EQ(u8(knife.k), "swd_t");  // the program's key stays
    EXPECT_EQ(u8(knife.n), "Knife");
    EXPECT_EQ(u8(knife.d), "Short and sharp.");
    EXPECT_EQ(u8(knife.b), "A knife.");
    EXPECT_EQ(u8(knife.u), "used");
    EXPECT_EQ(u8(base_item_template(28).n), "Only a name");
    EXPECT_EQ(u8(base_item_template(28).d), "");  // a missing field leaves the string
    for (int32_t id : {0, 29, 31, 250, -3}) EXPECT_EQ(u8(base_item_template(id).n), "") << id;
    for (const char16_t* note : {u"items[29]: not a table", u"items[0]: not an id from 1 to 249",
                                 u"items[250]: not an id", u"items[-3]: not an id", u"items[31.5]: not an id",
                                 u"items[word]: not an id"})
        EXPECT_TRUE(cap.has(note)) << utf8_from_wcs(note) << "\n" << cap.all();
    EXPECT_EQ(cap.lines.size(), 6u) << cap.all();

    // Read once: a later change of the script is not seen until the table is rebuilt.
    ASSERT_TRUE(run("items[27].n = 'Dirk'"));
    EXPECT_EQ(u8(base_item_template(27).n), "Knife");
    itm_base_reset();
    EXPECT_EQ(u8(base_item_template(27).n), "Dirk");
}

TEST_F(ItmBaseTest, NoItemsTableLeavesEmptyTexts)
{
    ASSERT_TRUE(run("items = 5"));
    debug_capture_t cap;
    EXPECT_EQ(u8(base_item_template(33).n), "");
    EXPECT_EQ(u8(base_item_template(33).k), "swd_m");
    EXPECT_TRUE(cap.has(u"items: missing or not a table")) << cap.all();
}

}  // namespace
