// The adventurers' guild: its tables read from scripts, the player's state with its reset and its
// "main.txt" keys, the look-ups and the labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "base/str_test_util.h"
#include "app/game_mode.h"
#include "base/kv_doc.h"
#include "base/lua_test_util.h"
#include "base/utf.h"
#include "support/bundled_texts_test.h"
#include "story/guild.h"

namespace {


// Guild state guard: the state, the tables and the world kind put back afterwards.
class guild_guard_t {
public:
    // Runs when the fixture that holds the guard is destroyed, so the globals are put back even
    // after a failed ASSERT has ended the test body early.
    ~guild_guard_t()
    {
        guild_st() = st_;
        guild_db() = db_;
        world_kind = world_kind_t(adv2_);
    }

private:
    // The default initialisers copy the globals while the guard is being constructed. As a fixture
    // member it is built before SetUp runs, so what it saves is the state from before the test's
    // own changes.
    guild_state_t st_ = guild_st();
    guild_db_t db_ = guild_db();
    // Held as a plain int, which is why the destructor casts it back to world_kind_t.
    int adv2_ = world_kind;
};

class GuildLoadTest : public LuaTest {
protected:
    guild_guard_t guard;
    // Runs the script, then the loader.
    void load(std::string_view src)
    {
        // A failed ASSERT returns from this helper only: the loader is then skipped, but the
        // calling test goes on with the tables as they were.
        ASSERT_TRUE(run(src));
        load_guild_features();
    }
};

// Two kinds of gap are told apart here. An id without an entry gives a wholly empty record, while
// an entry that lacks "n" or "d" gets the visible text "Text Missing". The size is the highest key
// plus one, so key 29 gives 30.
TEST_F(GuildLoadTest, SparseFeaturesGrowTheTableAndMissingFieldsTakeTheirDefaults)
{
    load(R"(_feas_db = { [1] = { o = "fea_1", n = "Ledger", d = "Deeds.", v = 4, f = 9, er_mod = 2 },
                         [2] = { d = "No name, no icon." },
                         [29] = { o = "fea_29", n = "Charter" } })");
    const guild_db_t& db = guild_db();
    EXPECT_EQ(db.fea_size, 30);
    // One id below the first entry, two inside the gap and one just under the highest key.
    for (int32_t id : {0, 3, 17, 28}) {
        const fea_t& f = fea_get(id);
        EXPECT_TRUE(f.icon.empty() && f.name.empty() && f.v == 0 && f.flags == 0) << "record " << id;
    }
    const fea_t& f1 = fea_get(1);
    EXPECT_EQ(u8(f1.icon), "fea_1");
    EXPECT_EQ(u8(f1.name), "Ledger");
    EXPECT_EQ(u8(f1.desc), "Deeds.");
    EXPECT_EQ(f1.v, 4);
    EXPECT_EQ(f1.flags, 9);
    EXPECT_EQ(f1.er_mod, 2);
    EXPECT_EQ(u8(fea_get(2).name), "Text Missing");
    // A missing icon has no placeholder text, unlike a missing name or description: it stays
    // empty.
    EXPECT_EQ(u8(fea_get(2).icon), "");
    EXPECT_EQ(u8(fea_get(29).desc), "Text Missing");
}

TEST_F(GuildLoadTest, HugeKeyMakesOneRecordNotBillions)
{
    // The key "x" adds no record, so one feature remains. The size still follows the highest key,
    // 2000000000 + 1, which fits in an int32_t, while the container holds only the entries that
    // were really given.
    load(R"(_feas_db = { [2000000000] = { n = "Far" }, x = { n = "not a number key" } }
            _elt_rwds = {}
            _alvs_db = { [0] = { n = "First" }, [2000000000] = { n = "Top" } })");
    const guild_db_t& db = guild_db();
    EXPECT_EQ(db.fea_size, 2000000001);
    EXPECT_EQ(db.feas.size(), 1u);
    EXPECT_EQ(u8(fea_get(2000000000).name), "Far");
    EXPECT_EQ(db.alv_size, 2000000001);
    EXPECT_EQ(db.alvs.size(), 2u);
    EXPECT_EQ(u8(alv_get(7).name), "") << "a level below the highest without an entry is empty";
}

TEST_F(GuildLoadTest, ListsRulesLevelsAndTheStackCap)
{
    load(R"(_feas_ag_menu = { 2, 22, 29 } _feas_kit = { 2 } _feas_er2 = { 29, 1 }
            _fea_max_stk = 9
            _feas_db = { [1] = { n = "A" } }
            _elt_rwds = { [1] = { t = 1, num = 3, mod = 1 }, [3] = { t = 3, num = 2, mod = 4 } }
            _alvs_db = { [0] = { n = "Initiate", feas = { 1, 1, 2, 3 } }, [2] = { feas = { 29, 1 } } })");
    const guild_db_t& db = guild_db();
    EXPECT_EQ(db.ag_menu, (std::vector<int32_t>{2, 22, 29}));
    EXPECT_EQ(db.kit, (std::vector<int32_t>{2}));
    EXPECT_TRUE(db.er.empty()) << "a missing list stays empty";
    EXPECT_EQ(db.er2, (std::vector<int32_t>{29, 1}));
    EXPECT_EQ(db.max_stk, 9);
    ASSERT_EQ(db.elt_rwds.size(), 2u);
    // Rules follow the same highest-key-plus-one size: keys 1 and 3 make two records and a size of
    // 4.
    EXPECT_EQ(db.elt_size, 4);
    EXPECT_EQ(db.elt_rwds.at(3).kind, 3);
    EXPECT_EQ(db.elt_rwds.at(3).num, 2);
    EXPECT_EQ(db.elt_rwds.at(3).mod, 4);
    EXPECT_EQ(db.alv_size, 3);
    EXPECT_EQ(alv_get(0).feas, (std::vector<int32_t>{1, 1, 2, 3}));
    // Level 2 has an entry without a name and gets the placeholder; level 1 has no entry at all
    // and stays empty.
    EXPECT_EQ(u8(alv_get(2).name), "Text Missing");
    EXPECT_EQ(u8(alv_get(1).name), "");
}

// The default of 6 covers only an absent global. One that is present but holds text which is no
// number reads as -1.
TEST_F(GuildLoadTest, StackCapDefaultsToSixAndANonNumberReadsMinusOne)
{
    load("_feas_db = {}");
    EXPECT_EQ(guild_db().max_stk, 6);
    load(R"(_fea_max_stk = "many")");
    EXPECT_EQ(guild_db().max_stk, -1);
}

TEST_F(GuildLoadTest, OddRewardRulesAreKeptAndNamedToTheDeveloper)
{
    // Must exist before the load, since it collects the developer messages that the loader gives
    // out while it runs.
    debug_capture_t dbg;
    load(R"(_feas_db = {}
            _elt_rwds = { [1] = { t = 1, num = 0, mod = 1 }, [2] = { t = 2, num = 5, mod = 1000 },
                          [3] = { t = 3, num = 2, mod = -2 } })");
    EXPECT_EQ(guild_db().elt_rwds.at(1).num, 0);
    EXPECT_EQ(guild_db().elt_rwds.at(2).mod, 1000);
    EXPECT_TRUE(dbg.has(u"_elt_rwds[1]: \"num\" 0")) << dbg.all();
    EXPECT_TRUE(dbg.has(u"_elt_rwds[2]: \"mod\" 1000")) << dbg.all();
    // A negative "mod" such as -2 is accepted without a message, unlike the "num" of 0 and the
    // "mod" of 1000 above.
    EXPECT_FALSE(dbg.has(u"_elt_rwds[3]")) << dbg.all();
}

TEST_F(GuildLoadTest, TheFirstGlobalThatIsNoTableStopsTheLoader)
{
    struct row_t {
        const char* src;
        // Record counts expected after the load. The tables are read in this order, so a bad one
        // leaves itself and those after it empty: with _elt_rwds = 'x' the counts are 1, 0, 0
        // although _alvs_db is valid.
        size_t feas, rules, levels;
    };
    const char* tables = R"(_elt_rwds = { [1] = { t = 1 } } _alvs_db = { [0] = { n = "L" } } )";
    const row_t rows[] = {
        {"_feas_db = { [1] = {} }", 1, 1, 1},
        {"_feas_db = 5", 0, 0, 0},
        {"_feas_db = nil", 0, 0, 0},
        {"_feas_db = { [1] = {} } _elt_rwds = 'x'", 1, 0, 0},
        {"_feas_db = { [1] = {} } _alvs_db = false", 1, 1, 0},
    };
    for (const row_t& r : rows) {
        // The row's text comes after the good tables so that its assignments win. Repeating the
        // good tables for each row also undoes what the row before it assigned. The zero counts
        // after a full first row show that a load drops the earlier records.
        ASSERT_TRUE(run(std::string(tables) + r.src));
        load_guild_features();
        EXPECT_EQ(guild_db().feas.size(), r.feas) << r.src;
        EXPECT_EQ(guild_db().elt_rwds.size(), r.rules) << r.src;
        EXPECT_EQ(guild_db().alvs.size(), r.levels) << r.src;
    }
}

TEST_F(GuildLoadTest, LabelsOfFeaturesAndLevels)
{
    load(R"(s_none = "Nothing"
            _feas_db = { [1] = { o = "fea_1", n = "Ledger" }, [2] = { o = "fea_2", n = "Stipend" } }
            _elt_rwds = {}
            _alvs_db = { [0] = { n = "Initiate", feas = { 1, 1, 2, 3 } }, [1] = { n = "Wayfarer", feas = { 2, 1, 9 } },
                         [2] = { n = "Pathwarden" } })");
    // The player's level decides what the labels reveal. At level 0 the next level, 1, shows its
    // own seal and name, while level 2 gets the common seal and question marks in place of
    // "Pathwarden".
    guild_st().alv = 0;
    EXPECT_EQ(u8(fea_ico24(1)), "<ico24=ico/fea_1>");
    EXPECT_EQ(u8(fea_label(2)), "<ico24=ico/fea_2> Stipend");
    EXPECT_EQ(u8(fmt_tip_id(u"fea", 22)), "#fea_22");
    EXPECT_EQ(u8(fmt_tip_id(u"wsite", 7)), "#wsite_7");
    EXPECT_EQ(u8(alv_seal_img(1)), "ico/alv_1");
    EXPECT_EQ(u8(alv_seal_img(2)), "ico/seal");
    EXPECT_EQ(u8(alv_title(1, 32)), "<ico32=ico/alv_1> <c=#ffeecc88>Wayfarer</c>");
    // The backslashes keep the compiler from reading two question marks and the following "<" as a
    // trigraph; the text compared is three plain question marks.
    EXPECT_EQ(u8(alv_title(2, 48)), "<ico48=ico/seal> <c=#ffeecc88>?\?\?</c>");
    // A level's list is made of pairs, feature id then count. 1,1 gives one line without a count,
    // and 2,3 gives a line ending in x3.
    EXPECT_EQ(u8(alv_feas_text(0)),
              "<t=\"#fea_1\" c=b><ico24=ico/fea_1> Ledger</t>\n"
              "<t=\"#fea_2\" c=b><ico24=ico/fea_2> Stipend <c=twa n>x3</c></t>");
    EXPECT_EQ(u8(alv_feas_text(1)), "<t=\"#fea_2\" c=b><ico24=ico/fea_2> Stipend</t>") << "a pair cut short is left out";
    EXPECT_EQ(u8(alv_feas_text(2)), "Nothing");
    EXPECT_EQ(u8(er_fea_name()), "Ledger");
}

class GuildStateTest : public ::testing::Test {
protected:
    guild_guard_t guard;
    void SetUp() override
    {
        // Reading and writing the keys do nothing in the fixed world, so the tests start in the
        // generated one.
        world_kind = wk_generated;
        guild_db() = guild_db_t{};
        // Only the size is set, with no level records behind it. That is enough to bound a level
        // read from a save: the highest is 3 - 1 = 2.
        guild_db().alv_size = 3;
        guild_reset();
    }
    // Reads a document of lines.
    static void read(const char16_t* text)
    {
        kv_doc_t doc;
        doc.parse_text(Str(text));
        read_guild_state(doc);
    }
    // Returns the keys as they would be saved; an empty string means that none was written.
    static std::string written()
    {
        kv_doc_t doc;
        write_guild_state(doc);
        return u8(doc.out);
    }
};

TEST_F(GuildStateTest, ResetKeepsOnlyTheBadgeExperience)
{
    guild_state_t& g = guild_st();
    // Filled by position, so the values must follow the field order of guild_state_t. The last
    // one, 480, is the badge experience that has to survive.
    g = {2, 500, {1, 1, 1}, 44, 1, 2, 3, 4, 2, 1, 480};
    guild_reset();
    EXPECT_EQ(g.alv, -1);
    EXPECT_EQ(g.axp, 0);
    EXPECT_TRUE(g.feas.empty());
    EXPECT_EQ(g.fea_ret + g.er_ok + g.er_dgns + g.er_jobs + g.er_wqts, 0);
    EXPECT_EQ(g.alv_shown_hdr, -1);
    EXPECT_EQ(g.alv_shown_town, -1);
    EXPECT_EQ(g.badge_axp, 480);
}

TEST_F(GuildStateTest, MemberKeysInOrderOnlyInTheGeneratedWorld)
{
    guild_state_t& g = guild_st();
    g.alv = 1;
    g.axp = 250;
    g.feas = {1, 1, 1, 2, 3, 6};
    g.fea_ret = 12;
    g.er_ok = 1;
    g.er_dgns = 2;
    g.er_jobs = 3;
    g.er_wqts = 4;
    EXPECT_EQ(written(), "alv=1\naxp=250\nfeas=1,1,1,2,3,6\nfea_ret=12\ner_ok=1\ner_dgns=2\ner_jobs=3\ner_wqts=4\n");
    g.feas.clear();
    // Level 0 is already a member and is written in full; only -1 means no member. An empty
    // feature list is written as "_", so the key is still present.
    g.alv = 0;
    EXPECT_EQ(written(), "alv=0\naxp=250\nfeas=_\nfea_ret=12\ner_ok=1\ner_dgns=2\ner_jobs=3\ner_wqts=4\n");
    g.alv = -1;
    EXPECT_EQ(written(), "") << "a non-member writes no key";
    g.alv = 1;
    world_kind = wk_fixed;
    EXPECT_EQ(written(), "") << "the fixed world has no guild";
    read(u"alv=2\naxp=9");
    EXPECT_EQ(g.alv, 1) << "the fixed world reads no key";
}

TEST_F(GuildStateTest, ReadingSetsPresentKeysAndBothShownLevels)
{
    guild_state_t& g = guild_st();
    // Set beforehand and left out of the text below, to show that reading does not clear what it
    // does not find.
    g.er_jobs = 7;
    read(u"alv=2\naxp=90\nfeas=1,1,1,29,1,1\nfea_ret=5");
    EXPECT_EQ(g.alv, 2);
    EXPECT_EQ(g.axp, 90);
    EXPECT_EQ(g.feas, (std::vector<int32_t>{1, 1, 1, 29, 1, 1}));
    EXPECT_EQ(g.fea_ret, 5);
    EXPECT_EQ(g.er_jobs, 7) << "an absent key leaves its value";
    EXPECT_EQ(g.alv_shown_hdr, 2);
    EXPECT_EQ(g.alv_shown_town, 2);
    // The counterpart of writing "_" for an empty list: the key is present, so the old triples are
    // replaced by nothing.
    read(u"feas=_");
    EXPECT_TRUE(g.feas.empty());
}

TEST_F(GuildStateTest, NonMemberSaveLoadsAsNonMember)
{
    const std::string text = written();
    guild_st().er_dgns = 5;
    // Needed before the read. The saved text of a non-member holds no keys, and absent keys leave
    // values alone, so without the reset the 5 set above would remain.
    guild_reset();
    read(str_from_utf8(text.c_str()).c_str());
    const guild_state_t& g = guild_st();
    EXPECT_EQ(g.alv, -1);
    EXPECT_EQ(g.er_ok + g.er_dgns + g.er_jobs + g.er_wqts, 0);
}

TEST_F(GuildStateTest, BadValuesAreHeldOrRefused)
{
    struct row_t {
        const char16_t* text;
        int32_t alv;
        std::vector<int32_t> feas;
    };
    // Whole triples are kept and the rest is cut: 1,2,3,22,1 keeps 1,2,3 and loses 22,1, while 1,2
    // has no whole triple and leaves the list empty.
    const row_t rows[] = {
        {u"alv=999", 2, {}},                      // past the three levels: the highest
        {u"alv=-5", -1, {}},                      // below: no member
        {u"feas=1,2", 0, {}},                     // a triple cut short is dropped
        {u"feas=1,2,3,22,1", 0, {1, 2, 3}},
        {u"feas=1,x,3", 0, {7, 7, 7}},            // not a list of numbers: kept as it was
    };
    for (const row_t& r : rows) {
        guild_reset();
        guild_st().alv = 0;
        // A starting list that no row contains, so a refused value can be told from one that was
        // read.
        guild_st().feas = {7, 7, 7};
        read(r.text);
        EXPECT_EQ(guild_st().alv, r.alv) << u8(Str(r.text));
        // The level rows leave their feature column empty as a filler; their list still holds
        // 7,7,7, so it is not compared.
        if (std::u16string_view(r.text).substr(0, 4) == u"feas")
            EXPECT_EQ(guild_st().feas, r.feas) << u8(Str(r.text));
    }
}

TEST_F(GuildStateTest, LookUpsAnswerFromTheOwnedTriples)
{
    // Each triple starts with the feature id, followed by its uses: 28,2,6 answers 2, not 6.
    guild_st().feas = {26, 4, 4, 1, 0, 2, 28, 2, 6, 22, 1, 1};
    EXPECT_TRUE(has_er()) << "owned at 0 uses";
    EXPECT_TRUE(has_fea22());
    EXPECT_FALSE(has_fea29());
    EXPECT_EQ(fea26_uses(), 4);
    EXPECT_EQ(fea27_uses(), 0);
    EXPECT_EQ(fea28_uses(), 2);
    guild_st().feas = {29, 1, 1, 27, 5};  // the cut-short triple of 27 is not owned
    EXPECT_TRUE(has_fea29());
    EXPECT_EQ(fea27_uses(), 0);
    // The value 1 does occur in the list, but as a second and third number. Only the first number
    // of a triple counts as an id.
    EXPECT_FALSE(has_er());
}

class GuildBundledTest : public BundledTextsTest {
protected:
    guild_guard_t guard;
};

TEST_F(GuildBundledTest, BundledFeaturesLevelsAndRulesWithTheirImages)
{
    load_guild_features();
    const guild_db_t& db = guild_db();
    const std::filesystem::path gfx = test_env::bundled_program_dir() / "gfx";
    for (int32_t id : {fea_elite, fea_gold, 21, fea_reserves, 23, 24, 25, fea_quests, fea_warehouse}) {
        const fea_t& f = fea_get(id);
        EXPECT_FALSE(f.name.empty() || u8(f.name) == "Text Missing" || u8(f.desc) == "Text Missing") << id;
        // The icon field is a bare name; the image behind it is gfx/ico/<name>.png.
        EXPECT_TRUE(std::filesystem::exists(gfx / "ico" / (u8(f.icon) + ".png"))) << u8(f.icon);
    }
    EXPECT_EQ(db.alv_size, 5);
    EXPECT_EQ(db.elt_rwds.size(), 3u);
    EXPECT_TRUE(std::any_of(db.elt_rwds.begin(), db.elt_rwds.end(), [](const auto& r) { return r.second.kind == 3; }));
    EXPECT_TRUE(alv_get(0).feas.empty()) << "joining grants nothing, so level 0 gives nothing";
    for (int32_t lv = 0; lv < db.alv_size; ++lv) {
        EXPECT_TRUE(std::filesystem::exists(gfx / "ico" / ("alv_" + std::to_string(lv) + ".png"))) << lv;
        const std::vector<int32_t>& pairs = alv_get(lv).feas;
        // An odd length would mean a feature id without its count, a pair that the level's label
        // leaves out.
        EXPECT_EQ(pairs.size() % 2, 0u) << lv;
        for (size_t k = 0; k < pairs.size(); k += 2)
            EXPECT_TRUE(db.feas.count(pairs[k])) << "level " << lv << " gives feature " << pairs[k];
    }
    EXPECT_TRUE(std::filesystem::exists(gfx / "ico" / "seal.png"));
    // Each id in these lists must have a real record, because fea_get answers an unknown id with
    // an empty one instead of failing.
    for (const auto* list : {&db.ag_menu, &db.kit, &db.er, &db.er2})
        for (int32_t id : *list)
            EXPECT_TRUE(db.feas.count(id)) << id;
}

}  // namespace
