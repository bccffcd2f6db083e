// Tests of races and the racial vocabularies: loading with its defaults and bad input, the house
// rules' effect on the look-ups, race names, sizes, ancestries, element types and natural weapons.
#include "rules/race.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "pwr_fixture.h"
#include "support/test_env.h"

namespace {

// Race test: a bare Lua state, empty race tables, hooks put back afterwards, and two house rules
// the hooks read.
class RaceTest : public LuaTest {
protected:
    // Both hook objects are shared by the whole process, so they are saved before anything is
    // replaced. The template hook is saved but left as found; a test that wants templates sets its
    // own.
    void SetUp() override
    {
        LuaTest::SetUp();
        saved_ = race_hooks();
        saved_tpl_ = nwpn_tpl_hook();
        races_reset();
        // The lambda reads the field at each call, so a test can flip the rule after loading and
        // the next look-up sees it. It captures this fixture, so the hook must not outlive it.
        race_hooks().hr_no_lv_adj = [this] { return no_lv_adj; };
        race_hooks().hr_abis_ex = [this] { return abis_ex; };
    }
    // Runs in the opposite order to SetUp: the lambdas that point at this fixture are gone before
    // the base class is torn down.
    void TearDown() override
    {
        races_reset();
        race_hooks() = saved_;
        nwpn_tpl_hook() = saved_tpl_;
        LuaTest::TearDown();
    }
    // The chunk must run first, because the loaders read the globals it sets. All four loaders run
    // even when a test fills just one table. A failed ASSERT_TRUE leaves only this helper, so the
    // calling test still goes on to its own checks.
    void load(const char* src)
    {
        ASSERT_TRUE(run(src));
        load_race_eds();
        load_races();
        load_nwpns_drg_ancs();
        load_elm_tps();
    }

    bool no_lv_adj = false;  // house rule "hr_no_lv_adj"
    bool abis_ex = false;    // house rule "hr_abis_ex"

private:
    // Copies held by value, so changing the live hooks does not change what TearDown puts back.
    race_hooks_t saved_;
    std::function<nwpn_tpl_t(int32_t)> saved_tpl_;
};

using ints = std::vector<int32_t>;

TEST_F(RaceTest, FieldsListsAndDefaults)
{
    // Race 1 shows the defaults, race 2 short lists and lone numbers, race 3 nearly every field.
    // Races 12 and 13 are there to be collected as minors of race 3.
    load("_race_skl_bnss = { 2, 4 }\n _races_pc = { 3, 12 }\n _races_pc_rd = { 3, 10, 12, 5 }\n"
         "races = {\n"
         "  [1] = { k = 'bare' },\n"
         "  [2] = { k = 'short', abi_mods = { 2, 0, -2 }, spks0 = { 400 }, pwrs_pc = { 10 },\n"
         "          skls_2 = { 5, 7 }, skls_2_neg = 9, skls_4 = 1, skls_3 = { 8 } },\n"
         "  [3] = { k = 'long', abi_mods = { 1, 2, 3, 4, 5, 6, 7, 8 }, abi_mods_ex = { 2 }, spks0 = 401,\n"
         "          t = 8, sub_tps = { 6 }, sz = 4, spd = 6, nac = 2, fav_cls = -9, spk_cl_x = 2, spk_cl_min = 3,\n"
         "          flags = 0x20001, flags_ex = 4, langs_auto = 1, langs_ex = { -1 }, cls_skls = { 3 },\n"
         "          no_rd_clss = { 6 }, exotics = { 41 }, lv_adj = 1, race_hd = 2, hd_eqpts = { 30 },\n"
         "          base = 5, img_race = 6, n_sub = 'Sub', s_brf = 'Brief', pwrs = { 1, -2 }, pwrs_mob = { 3 } },\n"
         "  [12] = { k = 'minor', major = 3 },\n"
         "  [13] = { k = 'minor2', major = 3 },\n"
         "}");
    const race_t& bare = race_by_id(1);
    EXPECT_EQ(u8(bare.n), "Text Missing");
    EXPECT_EQ(u8(bare.d), "Text Missing");
    EXPECT_EQ(bare.abi_mods, ints(6, 0));
    EXPECT_TRUE(bare.abi_mods_ex.empty());
    const race_t& s = race_by_id(2);
    // Three values are given and the list is padded with zeros to six, so code can index all six
    // abilities without checking the length.
    EXPECT_EQ(s.abi_mods, (ints{2, 0, -2, 0, 0, 0}));
    // The entries of spks0 are appended to pwrs_pc: { 10 } and { 400 } give 10, 400. The next line
    // shows that spks0 also keeps its own copy.
    EXPECT_EQ(s.pwrs_pc, (ints{10, 400}));
    EXPECT_EQ(s.spks0, (ints{400}));
    // The field name gives the map key: skls_2 goes to 2 and skls_2_neg to -2, and the lone 9
    // becomes a list of one. skls_3 is dropped because _race_skl_bnss lists just 2 and 4.
    EXPECT_EQ(s.skl_bnss, (std::map<int32_t, ints>{{-2, {9}}, {2, {5, 7}}, {4, {1}}})) << "3 is not a bonus value";
    const race_t& l = race_by_id(3);
    EXPECT_EQ(l.abi_mods, (ints{1, 2, 3, 4, 5, 6})) << "cut to six";
    EXPECT_EQ(l.abi_mods_ex, (ints{2, 0, 0, 0, 0, 0})) << "padded to six";
    // No pwrs_pc is given here, so the list holds nothing but the appended spks0, which was a
    // plain number and not a table.
    EXPECT_EQ(l.pwrs_pc, (ints{401}));
    // Comparing the plain number fields as one list prints them all on a failure. The two lists
    // match by position, so a field added to one needs its value at the same place in the other.
    EXPECT_EQ((ints{l.t, l.sz, l.spd, l.nac, l.fav_cls, l.spk_cl_x, l.spk_cl_min, l.lv_adj, l.race_hd, l.base,
                    l.img_race}),
              (ints{8, 4, 6, 2, -9, 2, 3, 1, 2, 5, 6}));
    EXPECT_EQ(l.flags, 0x20001u);
    EXPECT_EQ(l.flags_ex, 4u);
    EXPECT_EQ(l.langs_ex, (ints{-1}));
    EXPECT_EQ(l.pwrs, (ints{1, -2}));
    EXPECT_EQ(l.pwrs_mob, (ints{3}));
    EXPECT_EQ(l.hd_eqpts, (ints{30}));
    EXPECT_EQ(u8(l.brief()), "Brief");
    // The link is written on the minor races (major = 3) and collected on the major one; race 3
    // itself lists nothing.
    EXPECT_EQ(l.minors, (ints{12, 13}));
    EXPECT_EQ(races_pc, (ints{3, 12}));
    EXPECT_EQ(races_pc_rd, (ints{3, 10, 12, 5}));
    EXPECT_EQ(race_skl_bnss, (ints{2, 4}));
    // An id without an entry gives a record with an empty k, and that is how callers tell it from
    // a real race.
    EXPECT_TRUE(race_by_id(99).k.empty());
    // Compares addresses: both look-ups must return the same stored record, not equal copies.
    EXPECT_EQ(&race_of(3), &race_by_id(3));
}

TEST_F(RaceTest, MinorsSurviveTheMajorRacesOwnEntry)
{
    // The minor race is read first, so it creates the major race's record before its entry fills it.
    load("races = { [1] = { k = 'minor', major = 7 }, [7] = { k = 'major', n = 'Major' }, [8] = { major = 9 } }");
    // The entry of race 7 has to be filled into the existing record. Replacing that record with a
    // fresh one would lose the 1 already collected.
    EXPECT_EQ(race_by_id(7).minors, (ints{1}));
    EXPECT_EQ(u8(race_by_id(7).n), "Major");
    EXPECT_EQ(race_by_id(9).minors, (ints{8})) << "a major race without an entry still collects its minors";
}

TEST_F(RaceTest, RaceTestsAndHouseRules)
{
    // Race 20 has the bit 0x20000 in flags and race 21 has it in flags_ex, so the two show which
    // field is read under each setting of the rule.
    load("races = { [3] = { k = 'elf', abi_mods = { 0, 2, -2 }, lv_adj = 2, race_hd = 3 },\n"
         "  [12] = { major = 3, abi_mods_ex = { 1, 1 }, flags_ex = 0x20000 },\n"
         "  [20] = { flags = 0x20000 }, [21] = { flags_ex = 0x20000 } }");
    // A race is itself or its major race, in that direction only: 12 is 3 through major = 3, but 3
    // is not 12. Equal ids match even when no such race exists, as with 99.
    struct Case {
        int32_t a, b;
        bool is;
    } is_cases[] = {{12, 3, true}, {3, 12, false}, {3, 3, true}, {99, 99, true}, {12, 0, false}, {20, 3, false}};
    for (const Case& c : is_cases) EXPECT_EQ(race_is(c.a, c.b), c.is) << c.a << " is " << c.b;
    // Race 12 is found in { 5, 3 } through its major race, while 3 is not found in { 12 }, and
    // nothing is found in an empty list.
    EXPECT_TRUE(race_in_list(12, {5, 3}));
    EXPECT_FALSE(race_in_list(3, {12}));
    EXPECT_FALSE(race_in_list(20, {}));

    const race_t& elf = race_by_id(3);
    const race_t& wood = race_by_id(12);
    // Modifiers and flags behave differently under the rule. A race without abi_mods_ex falls back
    // to abi_mods, as the elf does. Flags have no fallback: race 20 has the bit in flags alone and
    // stops being free once the rule is on.
    struct Rule {
        bool abis_ex;
        ints elf_mods, wood_mods;
        bool free20, free21, free12;
    } rules[] = {
        {false, {0, 2, -2, 0, 0, 0}, ints(6, 0), true, false, false},
        {true, {0, 2, -2, 0, 0, 0}, {1, 1, 0, 0, 0, 0}, false, true, true},
    };
    for (const Rule& r : rules) {
        abis_ex = r.abis_ex;
        EXPECT_EQ(race_abi_mods(elf), r.elf_mods) << "no alternatives: the usual ones, rule " << r.abis_ex;
        EXPECT_EQ(race_abi_mods(wood), r.wood_mods) << r.abis_ex;
        EXPECT_EQ(race_free_abis(race_by_id(20)), r.free20) << r.abis_ex;
        EXPECT_EQ(race_free_abis(race_by_id(21)), r.free21) << r.abis_ex;
        EXPECT_EQ(race_free_abis(wood), r.free12) << r.abis_ex;
    }
    // Either kind of alternative is enough: race 21 has flags_ex alone and still counts.
    EXPECT_FALSE(race_has_ex(elf));
    EXPECT_TRUE(race_has_ex(wood));
    EXPECT_TRUE(race_has_ex(race_by_id(21)));
    EXPECT_EQ(race_lv_adj_eff(elf), 2);
    EXPECT_EQ(race_hd_eff(elf), 3);
    // One rule switches off both numbers: the elf's lv_adj of 2 and race_hd of 3 are both reported
    // as 0, while the record itself is unchanged.
    no_lv_adj = true;
    EXPECT_EQ(race_lv_adj_eff(elf), 0);
    EXPECT_EQ(race_hd_eff(elf), 0);
    // Both fixture flags are still true here, abis_ex from the last row of the loop. The return to
    // 2 and to six zeros therefore comes from the empty hooks, which the look-ups must test before
    // calling. TearDown restores the saved ones.
    race_hooks() = {};
    EXPECT_EQ(race_lv_adj_eff(elf), 2) << "unbound rules are off";
    EXPECT_EQ(race_abi_mods(wood), ints(6, 0));
}

TEST_F(RaceTest, NameText)
{
    load("races = { [1] = { n = 'Elf' }, [2] = { n = 'Elf', n_sub = 'Wood' }, [3] = { n = 'Ogre', lv_adj = 2, race_hd = 4 },\n"
         "  [4] = { n = 'Imp', lv_adj = 1 }, [5] = { n = 'Troll', lv_adj = 0, race_hd = 4 },\n"
         "  [6] = { n = 'Elf', n_sub = 'Deep', lv_adj = 1, race_hd = 2 } }");
    const std::string hil = "<c=#ffeecc88>", org = "<c=#ffee9911>";
    // The race_hd part appears only beside an lv_adj above 0: race 5 has race_hd 4 but lv_adj 0
    // and shows the bare name, while race 4 has no race_hd and gets no slash. With the rule on
    // both parts go, but the n_sub in brackets stays.
    struct Case {
        int32_t id;
        bool no_lv_adj;
        std::string text;
    } cases[] = {
        {1, false, "Elf"},
        {2, false, "Elf (Wood)"},
        {3, false, "Ogre" + hil + " <t=$s_lv_adj_nd>+2</t></c>/" + org + "<t=$s_race_hd_nd>4</t></c>"},
        {4, false, "Imp" + hil + " <t=$s_lv_adj_nd>+1</t></c>"},
        {5, false, "Troll"},
        {3, true, "Ogre"},
        {6, true, "Elf (Deep)"},
        {6, false, "Elf (Deep)" + hil + " <t=$s_lv_adj_nd>+1</t></c>/" + org + "<t=$s_race_hd_nd>2</t></c>"},
    };
    for (const Case& c : cases) {
        no_lv_adj = c.no_lv_adj;
        EXPECT_EQ(u8(race_name_text(race_by_id(c.id))), c.text) << c.id << " rule " << c.no_lv_adj;
    }
}

TEST_F(RaceTest, TopicTextsPlacedByKey)
{
    // The eds field comes in four forms: a table with key 0, a single text, a plain array, and a
    // number.
    load("race_eds = { [0] = { n = 'Looks' }, [2] = { n = 'Lands', d = 'Where.' } }\n"
         "races = { [1] = { eds = { [0] = 'Tall.', [2] = 'Hills.' } }, [2] = { eds = 'Only one.' },\n"
         "  [3] = { eds = { 'first', 'second' } }, [4] = { eds = 5 } }");
    EXPECT_EQ(u8(race_ed_text(0).n), "Looks");
    // A topic with an entry but no d gets the placeholder text, whereas an id with no entry, past
    // the end or negative gives an empty name.
    EXPECT_EQ(u8(race_ed_text(0).d), "Text Missing");
    EXPECT_EQ(u8(race_ed_text(2).d), "Where.");
    EXPECT_EQ(u8(race_ed_text(1).n), "");
    EXPECT_EQ(u8(race_ed_text(3).n), "");
    EXPECT_EQ(u8(race_ed_text(-1).n), "");
    const std::vector<Str>& e1 = race_by_id(1).eds;
    // The highest key, 2, sets the size to 3, and the missing key 1 leaves an empty text, so an
    // index in eds is the topic id of race_ed_text.
    ASSERT_EQ(e1.size(), 3u);
    EXPECT_EQ(u8(e1[0]), "Tall.");
    EXPECT_EQ(u8(e1[1]), "");
    EXPECT_EQ(u8(e1[2]), "Hills.");
    ASSERT_EQ(race_by_id(2).eds.size(), 1u);
    EXPECT_EQ(u8(race_by_id(2).eds[0]), "Only one.");
    // Keys 1 and 2 need three slots; slot 0 stays unused, so 'second' is at index 2 and not 1.
    ASSERT_EQ(race_by_id(3).eds.size(), 3u) << "array keys start at 1";
    EXPECT_EQ(u8(race_by_id(3).eds[2]), "second");
    EXPECT_EQ(u8(race_by_id(4).eds[0]), "5");
    EXPECT_EQ(sc.reader_flags & sc_index_mode, 0u) << "index mode is only on around the read";
}

TEST_F(RaceTest, BadInputIsSkippedWithTheRecordId)
{
    // The capture has to exist before load, since the messages are written while the tables are
    // read.
    debug_capture_t dev;
    load("races = { [1] = 'x', k = { k = 'word' }, [2] = { k = 'typed', sz = 'big', abi_mods = 'up', eds = {} },\n"
         "  [3] = { k = 'ok' } }\n"
         "_drg_ancs_db = { [1] = 7, [2] = { k = 'b', shp = 'line' } }\n _elm_tps_db = 'none'\n _zdr_nwpns_m = 'x'");
    EXPECT_TRUE(dev.has(u"races[1]: not a table")) << dev.all();
    EXPECT_TRUE(dev.has(u"races[k]: not a whole-number id"));
    EXPECT_TRUE(dev.has(u"races[2]: field \"sz\""));
    EXPECT_TRUE(dev.has(u"races[2]: field \"abi_mods\""));
    // A field of the wrong type falls back to its default, six zeros here and 0 for sz, and the
    // record is still kept.
    EXPECT_EQ(race_by_id(2).abi_mods, ints(6, 0));
    EXPECT_EQ(race_by_id(2).sz, 0);
    // Race 3 is intact, so a bad entry or key does not end the reading of the table.
    EXPECT_EQ(u8(race_by_id(3).k), "ok");
    EXPECT_TRUE(dev.has(u"_drg_ancs_db[1]: not a table"));
    EXPECT_EQ(u8(drg_anc_by_id(2).k), "b");
    EXPECT_EQ(drg_anc_by_id(2).shp, 0);
    EXPECT_TRUE(zdr_nwpns_m.empty());
    EXPECT_TRUE(elm_tps.empty());
    // A read that is given up halfway must still pop what it pushed; values left behind would
    // shift the stack for the next reader.
    EXPECT_EQ(top(), 0);
}

TEST_F(RaceTest, SizesAncestriesAndElements)
{
    load("usizes = { [5] = { n = 'Medium' }, [9] = { n = 'Colossal' } }\n"
         "_drg_ancs = { 2, 1 }\n _drg_ancs_db = { [1] = { k = 'drg_red', shp = 2, dtm = 4 }, [2] = { k = 'drg_blue', shp = 1, dtm = 6 } }\n"
         "s_drg_red = 'Red ancestor'\n s_w_drg_red = 'Cone of fire'\n"
         "_elm_tps = { 1 }\n _elm_tps_db = { [1] = { k = 'elm_fire', dt = 4, cmps = { 201, 202 } } }\n s_elm_fire = 'Fire'\n"
         "_zdr_nwpns_s = { 1, 2103 }\n _zdr_nwpns_l = 5");
    // These keys are built in: the data names sizes 5 and 9 only and gives no k, yet all ten
    // records have one. Ids outside 0..9 give a record with an empty k.
    const char* keys[10] = {"usize_0", "us_f", "us_d", "usTiny", "usSmall", "usMedium", "usLarge", "usHuge",
                            "usGargantuan", "us_c"};
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(u8(usize_rec(i).k), keys[i]) << i;
    EXPECT_EQ(u8(usize_rec(5).n), "Medium");
    EXPECT_TRUE(usize_rec(10).k.empty());
    EXPECT_TRUE(usize_rec(-1).k.empty());
    // The order is that of the data, 2 before 1, not sorted by id.
    EXPECT_EQ(drg_ancs, (ints{2, 1}));
    EXPECT_EQ(drg_anc_by_id(2).shp, 1);
    EXPECT_EQ(drg_anc_by_id(2).dtm, 6);
    // Texts are found through k: 'drg_red' gives the global s_drg_red for the name and s_w_drg_red
    // for the breath.
    EXPECT_EQ(u8(drg_anc_name(1)), "Red ancestor");
    EXPECT_EQ(u8(drg_anc_breath_text(1)), "Cone of fire");
    EXPECT_TRUE(drg_anc_by_id(3).k.empty());
    EXPECT_EQ(drg_anc_by_id(3).shp, 0);
    EXPECT_EQ(elm_tps, (ints{1}));
    EXPECT_EQ(elm_tp_by_id(1).dt, 4);
    EXPECT_EQ(elm_tp_by_id(1).cmps, (ints{201, 202}));
    EXPECT_EQ(u8(elm_tp_name(1)), "Fire");
    EXPECT_TRUE(elm_tp_by_id(2).cmps.empty());
    ASSERT_EQ(zdr_nwpns_s.size(), 1u);
    // The value 2103 splits into 2 attacks (thousands) and dice 103 (the rest). nwf_only is not
    // set because there is more than one attack.
    EXPECT_EQ(zdr_nwpns_s[0], (nwpn_t{1, 0, 103, 2, nwpn_mark_size | nwf_dice}));
    EXPECT_TRUE(zdr_nwpns_m.empty());
    ASSERT_EQ(zdr_nwpns_l.size(), 1u) << "a lone number is an odd list: a 0 is added";
    EXPECT_EQ(zdr_nwpns_l[0], (nwpn_t{5, 0, 0, 1, nwpn_mark_size | nwf_only}));
}

TEST_F(RaceTest, NaturalWeaponsParse)
{
    // Template values fill whatever a pair leaves at 0. Item 3 returns 0 attacks on purpose, to
    // show that the count is then raised to 1.
    nwpn_tpl_hook() = [](int32_t itm) {
        if (itm == 1) return nwpn_tpl_t{2, 104};  // claws: two attacks, 1d4
        if (itm == 3) return nwpn_tpl_t{0, 206};
        return nwpn_tpl_t{1, 106};
    };
    // A value is read as 100000 for nwf_second, then thousands for the attacks, then the dice:
    // 103000 is second, 3 attacks, and the template's dice 106. nwf_dice marks dice given by the
    // value itself. Items 0, -4, 26 and 30 become 2, while 25 stays. A negative value counts as 0,
    // and an odd list gets a last value of 0. nwf_only needs a list of one weapon with one attack.
    struct Case {
        ints pairs;
        int32_t base;
        std::vector<nwpn_t> out;
    } cases[] = {
        {{30, 2004}, 0, {{2, 0, 4, 2, nwf_dice}}},
        {{2, 0}, 8, {{2, 0, 106, 1, 8 | nwf_only}}},
        {{1, 0}, 8, {{1, 0, 104, 2, 8}}},
        {{3, 0}, 0, {{3, 0, 206, 1, nwf_only}}},
        {{2, 100106, 1, 0}, 16, {{2, 0, 106, 1, 16 | nwf_second | nwf_dice}, {1, 1, 104, 2, 16}}},
        {{2, 103000, 0, 0}, 0, {{2, 0, 106, 3, nwf_second}, {2, 1, 106, 1, 0}}},
        {{25, 1, 26, 5, -4}, 0, {{25, 0, 1, 1, nwf_dice}, {2, 1, 5, 1, nwf_dice}, {2, 2, 106, 1, 0}}},
        {{2, -7}, 0, {{2, 0, 106, 1, nwf_only}}},
        {{2, 99999}, 0, {{2, 0, 999, 99, nwf_dice}}},  // the largest primary value
        {{2, 999}, 0, {{2, 0, 999, 1, nwf_only | nwf_dice}}},
        {{}, 0, {}},
    };
    for (const Case& c : cases) {
        // The list starts with a dummy weapon to show that parsing appends; results are therefore
        // read from index i + 1, while idx still counts from 0 within the parsed pairs.
        std::vector<nwpn_t> out{{9, 9, 9, 9, 9}};
        nwpns_parse(c.pairs, out, c.base);
        ASSERT_EQ(out.size(), c.out.size() + 1) << "appends";
        for (size_t i = 0; i < c.out.size(); ++i)
            EXPECT_EQ(out[i + 1], c.out[i]) << "pair " << i << " of a list of " << c.pairs.size() << ": itm "
                                            << out[i + 1].itm << " idx " << out[i + 1].idx << " dice "
                                            << out[i + 1].dice << " n " << out[i + 1].n << " flags "
                                            << out[i + 1].flags;
    }
    // The same pair { 1, 0 } gave 2 attacks with dice 104 above; with no hook to ask, the parser
    // has to manage without calling it.
    nwpn_tpl_hook() = nullptr;
    std::vector<nwpn_t> out;
    nwpns_parse({1, 0}, out, 0);
    EXPECT_EQ(out[0], (nwpn_t{1, 0, 0, 1, nwf_only})) << "without templates: one attack, no dice";
}

TEST_F(RaceTest, DragonBreathFollowsTheAncestry)
{
    load("_drg_ancs_db = { [1] = { k = 'drg_blue', shp = 1, dtm = 6 }, [2] = { k = 'drg_red', shp = 2, dtm = 4 } }");
    fake_unit_t u;
    // Shape 1 gives range 12 and area -3, other shapes 6 and -2. The damage type is the ancestry's
    // dtm, and uses is how many times the unit has the power.
    struct Case {
        int32_t count, anc, pwr;
        bool ok;
        int32_t rng, area, dmg_tp, uses;
    } cases[] = {
        {0, 1, 1273, false, -1, -1, -1, 0},  // without the power: no breath, uses 0
        {2, 1, 1273, true, 12, -3, 6, 2},    // a line
        {1, 2, 1273, true, 6, -2, 4, 1},     // a cone
        {1, 9, 1273, true, 6, -2, 0, 1},     // no ancestry chosen: the empty record's cone
        {1, 1, 1272, false, -1, -1, -1, -1}, // another power: results untouched
    };
    for (const Case& c : cases) {
        // The unit is shared by all cases, so the last case's powers are removed first. A count of
        // 0 leaves the power out altogether instead of storing a zero.
        u.pwrs.clear();
        if (c.count) u.pwrs[1273] = c.count;
        // Starting each output at -1 tells a result left alone from one written as 0, which is how
        // the first and last cases differ.
        int32_t rng = -1, area = -1, dmg_tp = -1, uses = -1;
        EXPECT_EQ(drg_breath_info(u, c.anc, c.pwr, rng, area, dmg_tp, uses), c.ok) << c.anc << "/" << c.pwr;
        EXPECT_EQ((ints{rng, area, dmg_tp, uses}), (ints{c.rng, c.area, c.dmg_tp, c.uses})) << c.anc << "/" << c.pwr;
    }
}

TEST_F(RaceTest, BundledData)
{
    // The shipped texts are copied into the test's own program folder, and this must come before
    // sc.open, which reads them. The loaders are then called directly, as there is no chunk to
    // run.
    std::filesystem::copy(test_env::bundled_program_dir() / "text", prog.path() / "text",
                          std::filesystem::copy_options::recursive);
    debug_capture_t dev;
    sc.open();
    load_race_eds();
    load_races();
    load_nwpns_drg_ancs();
    load_elm_tps();
    const int32_t named[] = {3, 5, 10, 12, 20, 27, 40, 50, 60, 70};
    for (int32_t id : named) {
        const race_t& r = race_by_id(id);
        EXPECT_FALSE(r.k.empty()) << id;
        EXPECT_NE(u8(r.n), "Text Missing") << id;
        EXPECT_NE(std::find(races_pc.begin(), races_pc.end(), id), races_pc.end()) << id;
        EXPECT_GT(r.sz, 0) << id;
    }
    EXPECT_EQ(race_by_id(12).major, 3);
    // Checks the link from both ends: race 12 names 3 as its major, and 3 must have collected 12.
    EXPECT_NE(std::find(race_by_id(3).minors.begin(), race_by_id(3).minors.end(), 12), race_by_id(3).minors.end());
    int32_t n = 0, monsters = 0;
    // Each flag is set by at least one race with that feature. Without them the data could lose a
    // whole feature and the checks on single races would still pass.
    bool free_abis = false, ex = false, spks = false, langs_all = false, bonuses = false, hd = false, nw = false,
         exotic = false;
    for (int32_t id : races) {
        const race_t& r = race_by_id(id);
        ++n;
        if (std::find(races_pc.begin(), races_pc.end(), id) == races_pc.end()) ++monsters;
        EXPECT_FALSE(r.k.empty()) << id;
        EXPECT_EQ(r.abi_mods.size(), 6u) << id;
        free_abis |= (r.flags & race_free_abis_bit) != 0;
        // race_has_ex is also true for flags_ex alone, so the list is tested too, to be sure some
        // race has alternative modifiers.
        ex |= race_has_ex(r) && !r.abi_mods_ex.empty();
        spks |= !r.spks0.empty();
        langs_all |= r.langs_ex == ints{-1};
        bonuses |= !r.skl_bnss.empty();
        hd |= r.lv_adj > 0 && r.race_hd > 0;
        nw |= !r.nwpns.empty();
        exotic |= !r.exotics.empty();
        // Masking and comparing with the whole mark requires all of its bits, which a plain
        // non-zero test would not.
        for (const nwpn_t& w : r.nwpns) EXPECT_EQ(w.flags & nwpn_mark_race, nwpn_mark_race) << id;
    }
    EXPECT_GE(n, 12);
    EXPECT_GE(monsters, 3);
    EXPECT_TRUE(free_abis && ex && spks && langs_all && bonuses && hd && nw && exotic);
    // The lists hold race and weight in turn. The even size is asserted first, as the loop reads i
    // + 1 and an odd list would be read past its end.
    for (const ints* l : {&races_pc_rd, &races_npc_rd}) {
        ASSERT_EQ(l->size() % 2, 0u) << "pairs of race and weight";
        for (size_t i = 0; i < l->size(); i += 2) {
            EXPECT_FALSE(race_by_id((*l)[i]).k.empty()) << (*l)[i];
            EXPECT_GT((*l)[i + 1], 0);
        }
    }
    int32_t eds = 0;
    // Topic ids may have gaps, so a fixed range is counted instead of stopping at the first empty
    // name.
    for (int32_t i = 0; i < 20; ++i) eds += race_ed_text(i).n.empty() ? 0 : 1;
    EXPECT_GE(eds, 4);
    for (int32_t i = 1; i < 10; ++i) EXPECT_FALSE(usize_rec(i).n.empty()) << i;
    EXPECT_EQ(drg_ancs.size(), 5u);
    bool line = false, cone = false;
    for (int32_t a : drg_ancs) {
        EXPECT_NE(u8(drg_anc_name(a)), "") << a;
        EXPECT_NE(u8(drg_anc_breath_text(a)), "") << a;
        line |= drg_anc_by_id(a).shp == 1;
        // Any shape other than 1 counts as a cone, the same split the breath look-up makes.
        cone |= drg_anc_by_id(a).shp != 1;
    }
    EXPECT_TRUE(line && cone);
    EXPECT_EQ(elm_tps.size(), 4u);
    for (int32_t e : elm_tps) {
        EXPECT_NE(u8(elm_tp_name(e)), "") << e;
        EXPECT_FALSE(elm_tp_by_id(e).cmps.empty()) << e;
    }
    for (const auto* l : {&zdr_nwpns_s, &zdr_nwpns_m, &zdr_nwpns_l}) EXPECT_FALSE(l->empty());
    EXPECT_FALSE(dev.has(u"races")) << dev.all();
    EXPECT_FALSE(dev.has(u"main.lua")) << dev.all();
}

}  // namespace
