// Tests of the unit's text save form: the written keys and their values, reading with the upgrades
// of older versions, bad values, the battle statistics sections, the rebuild, the character files,
// and write -> read -> write over characters generated from every bundled build.
#include "units/save/u_save.h"

#include <gtest/gtest.h>

#include <chrono>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/kv_doc.h"
#include "base/ini.h"
#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "base/utf.h"
#include "items/itm.h"
#include "menus/save_state_guard.h"
#include "rules/aln.h"
#include "rules/cls.h"
#include "rules/hr.h"
#include "rules/langs.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/rconst.h"
#include "rules/skl.h"
#include "rules/u_bld.h"
#include "support/bundled_unit_rules.h"
#include "support/test_env.h"
#include "units/make/u_gen.h"
#include "units/progress/u_lv_dev.h"
#include "units/progress/u_skls.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "u_old_img.h"
#include "u_save_text.h"

namespace {

using ints = std::vector<int32_t>;

// The fixture rules: class 2 grants powers by level, 7 prepares spells, 12 casts freely, 13 is
// restricted to alignments 3 and 6; race 20 has a power, 21 counts as race 20.
constexpr const char* save_rules_src = R"(
_clss_pc = { 1, 2, 3, 4, 5 }
clss2 = { [1] = { k = 'war', langs_auto = { 4 } }, [2] = { k = 'pri', lv_pwrs = { [1] = { 501 }, [3] = { 502 }, [5] = { 503 } } },
  [3] = { k = 'mag' }, [4] = { k = 'rog' }, [5] = { k = 'bar' }, [6] = { k = 'c6' }, [7] = { k = 'prep', spls_per_lv = 2 },
  [8] = { k = 'c8' }, [9] = { k = 'c9' }, [10] = { k = 'c10' }, [11] = { k = 'c11' },
  [12] = { k = 'free', spls_per_lv = -2 }, [13] = { k = 'ln', aln = 3 } }
races = { [10] = { k = 'hum', t = 1, langs_auto = { 1 }, langs_ex = { 2, 3 } }, [5] = { k = 'r5', t = 1 },
  [60] = { k = 'r60', t = 1 }, [20] = { k = 'r20', t = 1, pwrs = { 601 } }, [21] = { k = 'r21', t = 1, major = 20 } }
u_alns = { [1] = { k = 'lg', ns = { 1 } }, [3] = { k = 'ln', ns = { 3, 6 } }, [4] = { k = 'cg', ns = { 4 } },
  [20] = { k = 'any', ns = { 1, 2, 3, 4, 5, 6, 7, 8, 9 } } }
u_blds = { [1] = { k = 'pc', race = 10, cls = 3, aln = 4, fami = 3 } }
)";

// Reads a save form text into a unit.
void read_text(unit_t& u, const std::string& text)
{
    // This goes straight to unit_t::read. The refusals of load_file_id do not apply, so the short
    // texts of these tests read here though a file like them would be refused.
    kv_doc_t doc;
    doc.parse_text(str_from_utf8(text.c_str()));
    u.read(doc);
}

// Write -> read -> write: the two texts agree; the text of the unit read back.
std::string round_trip(const unit_t& u, std::string* first = nullptr)
{
    // The unit is read into a blank one and written again. Comparing texts finds a key that is
    // written but not read, or read as another value; a value lost in both texts has to be checked
    // by the caller.
    const std::string a = save_text(u);
    unit_t r;
    read_text(r, a);
    const std::string b = save_text(r);
    EXPECT_EQ(a, b);
    if (first)
        *first = a;
    return b;
}

// Save test base: every hook, mode and setting these tests touch is put back.
class USaveBase : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        // The settings are globals that other tests share, so they are noted before anything below
        // changes them.
        saved_save_ = u_save_hooks();
        saved_gen_ = u_gen_hooks();
        saved_spl_cd_ = hr_spl_cd;
        saved_mode_ = game_mode;
        saved_adv2_ = world_kind;
        saved_wp_grp_ = pwrs_wp_grp;
        // Without hooks the built-in writing and reading of the battle statistics is what runs.
        u_save_hooks() = {};
        // The cool-down rule would keep a rebuild from preparing spells.
        hr_spl_cd = 0;
        xp_tables_init();
        reset_tables();
    }
    void TearDown() override
    {
        // The order runs back through SetUp: tables first, then hooks and settings, and the script
        // environment last.
        reset_tables();
        u_save_hooks() = saved_save_;
        u_gen_hooks() = saved_gen_;
        hr_spl_cd = saved_spl_cd_;
        game_mode = game_mode_t(saved_mode_);
        world_kind = world_kind_t(saved_adv2_);
        pwrs_wp_grp = saved_wp_grp_;
        LuaTest::TearDown();
    }
    static void reset_tables()
    {
        u_blds_reset();
        races_reset();
        clss_reset();
        alns_reset();
        langs_reset();
        pwrs_free();
        // Items the saves name are built from these rules' texts: none may outlive them.
        itm_base_reset();
    }

    save_state_guard_t modes_;

private:
    u_save_hooks_t saved_save_;
    u_gen_hooks_t saved_gen_;
    int32_t saved_spl_cd_ = 0;
    int saved_mode_ = 0;
    int saved_adv2_ = 0;
    std::vector<int32_t> saved_wp_grp_;
};

// Save test: the fixture rules loaded.
class USaveTest : public USaveBase {
protected:
    void SetUp() override
    {
        USaveBase::SetUp();
        // In arena mode reading fills up the hit points, which would hide the saved value.
        game_mode = gm_adv;
        // This kind of world keeps its characters under units/.
        world_kind = wk_fixed;
        // The script has to run before the loaders, which take their tables from it.
        ASSERT_TRUE(run(save_rules_src));
        load_u_alns();
        load_races();
        load_clss();
        load_u_blds();
    }
};

TEST_F(USaveTest, WritesTheKeysInOrder)
{
    unit_t u;
    u.k = "npc_k";
    u.name = Str(u"Ann");
    u.img = Str(u"im");
    u.face = Str(u"fc");
    u.bld = 1;
    u.race = 10;
    u.cls = 7;
    // Class lists hold pairs of class and level: class 7 at level 2 and class 12 at level 1,
    // together the level 3 below.
    u.clss = {7, 2, 12, 1};
    u.clss_rec = {7, 2, 12, 1};
    u.lv = 3;
    u.init_abis = {10, 11, 12, 13, 14, 15};
    u.abis = {16, 17, 18, 19, 20, 21};
    u.abis4 = {0, 1, 0, 0, 0, 2};
    u.hp = 17;
    u.xp = 3000;
    // One inner list for each spell level. Semicolons part the levels, commas the spells, and an
    // empty level is written "_", giving 1,2;_;3.
    u.prep_spls[7] = {{1, 2}, {}, {3}};
    // An entry without lists is still written, as "_". The keys come out by class number, so it
    // precedes class 7 although it is set later.
    u.prep_spls[2] = {};
    u.last_prep_spls[7] = {{1}};
    u.free_spls[12] = {4, 5};
    u.aln = 3;
    u.fami = 4;
    u.fav_wpn = 5;
    u.anm_cmp = 6;
    u.bns_spls_cls = 7;
    u.drg_anc = 8;
    u.elm_tp = 9;
    // The flags are written as a signed number: 0x80000800 is 2147485696, and less 2^32 that is
    // -2147481600.
    u.flags = 0x80000800u;
    u.fav_enms = {1};
    u.fav_enms_n = {2, 2};
    u.adv_cores = {7, 1};
    u.langs = {1, 4};
    u.hrs = {3};
    u.act_bar.ents[0] = {2, 0};
    // The bar is written in triples of index and the entry's two numbers. Entries 0 and 7 give
    // 0,2,0,7,-4,20, and the empty ones between them are left out.
    u.act_bar.ents[7] = {-4, 20};
    u.act_bar.page = 1;
    u.eqpts.cur_wpn_set = 2;
    u.eqpts.eqps[3] = itm2_t(40, 1);
    u.eqpts.bk_wpns[5] = itm2_t(41, 2);
    const std::string t = save_text(u);
    // The whole text is compared, so a key that is added, renamed or moved fails here and the
    // expected text has to change with the format.
    EXPECT_EQ(t,
              "ver=36\nk=npc_k\nname=Ann\nimg=im\nface=fc\nbld=1\nrace=10\ncls=7\nclss=7,2,12,1\nclss_rec=7,2,12,1\n"
              "lv=3\ninit_abis=10,11,12,13,14,15\nabis=16,17,18,19,20,21\nabis4=0,1,0,0,0,2\nhp=17\nxp=3000\npwrs=\n"
              "skl_pts=0\nprep_spls_2=_\nprep_spls_7=1,2;_;3\nlast_prep_spls_7=1\nfree_spls_12=4,5\naln=3\nfami=4\n"
              "fav_wpn=5\nanm_cmp=6\nbns_spls_cls=7\ndrg_anc=8\nelm_tp=9\nfav_enms=1\nfav_enms_n=2,2\n"
              "adv_cores=7,1\nlangs=1,4\nhrs=3\nflags=-2147481600\nact_bar=0,2,0,7,-4,20\nact_bar_pg=1\ncur_wpn_set=2\n\n[eqps]\n"
              "3=40,1,0,0,0,0,0,0,0,0,0,0,0,0,0\n\n[bk_wpns]\n5=41,2,0,0,0,0,0,0,0,0,0,0,0,0,0\n");

    unit_t r;
    // A value the file has to replace, since it brings a key of its own.
    r.k = "kept?";
    read_text(r, t);
    EXPECT_EQ(r.prep_spls.count(2), 0u) << "class 2 does not prepare spells: its key is not read";
    EXPECT_EQ(r.prep_spls.at(7), (std::vector<ints>{{1, 2}, {}, {3}}));
    EXPECT_EQ(r.free_spls.at(12), (ints{4, 5}));
    EXPECT_EQ(r.flags, 0x80000800u);
    EXPECT_EQ(r.eqpts.eqps[3].id, 40);
    EXPECT_EQ(r.eqpts.bk_wpns[5].cnt, 2);
    EXPECT_EQ(r.act_bar.ents[7], (act_ent_t{-4, 20}));
    EXPECT_EQ(r.k, "npc_k");
    // Kind, rank and side are not in the text; reading leaves them at these values.
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.rank, 1);
    EXPECT_EQ(r.btl.side, 0);
    std::string again = t;
    // The 14 characters are the line prep_spls_2=_ with its line feed. Class 2's key is not read,
    // so the second text lacks it, and this test cannot use round_trip.
    again.erase(again.find("prep_spls_2=_\n"), 14);
    EXPECT_EQ(save_text(r), again) << "every other key reads back";
}

TEST_F(USaveTest, EmptyUnitAndTheKeyOfANonPlayerCharacter)
{
    unit_t u;
    std::string first;
    // An empty name is written as nothing and an empty list as "_", and both have to read back.
    round_trip(u, &first);
    EXPECT_NE(first.find("\nname=\n"), std::string::npos);
    EXPECT_NE(first.find("\nclss=_\n"), std::string::npos);
    EXPECT_NE(first.find("\nact_bar=_\n"), std::string::npos);
    EXPECT_EQ(first.find("prep_spls_"), std::string::npos);
    EXPECT_EQ(first.find("\nk="), std::string::npos) << "no key line for an empty key";
    EXPECT_EQ(first.find('['), std::string::npos) << "no sections without items or statistics";

    unit_t r;
    // The character key is the exception among missing keys: other fields keep what they held,
    // this one is emptied.
    r.k = "old_key";
    read_text(r, first);
    EXPECT_TRUE(r.k.empty()) << "a file without the key empties it";
}

TEST_F(USaveTest, NamesThatWouldBreakALineReadBackWhole)
{
    unit_t u;
    // Written as it stands, this name would end its line, set the level to 99 and open the
    // equipment section. It also begins and ends with a space, which a trimming reader would lose.
    u.name = Str(u" a=b \r\nlv=99\n[eqps] ");
    u.img = Str(u"=");
    u.face = Str(u"%!x");
    u.k = "k=v\n";
    unit_t r;
    read_text(r, save_text(u));
    EXPECT_EQ(r.name, u.name);
    EXPECT_EQ(r.img, u.img);
    EXPECT_EQ(r.face, u.face);
    EXPECT_EQ(r.k, u.k);
    EXPECT_EQ(r.lv, 0) << "the name forged no key line";
    // The texts must agree too, so writing the name a second time does not change it further.
    round_trip(u);
}

// A save form row: the text read into a fresh unit whose abilities, classes and bar were set, and
// what must hold afterwards.
struct save_row_t {
    const char* what;
    const char* text;
    std::function<void(const unit_t&)> check;
};

// Reads each row's text into a fresh unit, after prep (values a bad entry must leave alone).
void run_save_rows(const std::vector<save_row_t>& rows, const std::function<void(unit_t&)>& prep = {})
{
    for (const save_row_t& row : rows) {
        SCOPED_TRACE(row.what);
        unit_t u;
        // The preset comes before the read, so a rejected entry can be told from one that was read
        // as 0.
        if (prep)
            prep(u);
        read_text(u, row.text);
        row.check(u);
        // The corrected values must be stable: written and read once more, they may not change
        // again.
        round_trip(u);
    }
}

// A list with a piece that is no number is dropped whole, while an empty piece inside a list
// counts as 0. The older texts also hold experience to the span of the level: at level 3, -50
// rises to xp_for_lv(3) and 999999999 falls to one below xp_for_lv(4).
TEST_F(USaveTest, BadValuesLeaveTheirFields)
{
    const std::array<int32_t, 6> nines{9, 9, 9, 9, 9, 9};
    run_save_rows({
        {"six ints of 3", "ver=36\nabis=1,2,3", [&](const unit_t& u) { EXPECT_EQ(u.abis, nines); }},
        {"six ints of 7", "ver=36\nabis=1,2,3,4,5,6,7", [&](const unit_t& u) { EXPECT_EQ(u.abis, nines); }},
        {"six ints", "ver=36\nabis=1,2,3,4,5,6",
         [](const unit_t& u) { EXPECT_EQ(u.abis, (std::array<int32_t, 6>{1, 2, 3, 4, 5, 6})); }},
        {"empty piece", "ver=36\nclss=1,,2", [](const unit_t& u) { EXPECT_EQ(u.clss, (ints{1, 0, 2})); }},
        {"bad piece", "ver=36\nclss=_,3", [](const unit_t& u) { EXPECT_EQ(u.clss, (ints{4, 1})); }},
        {"empty value", "ver=36\nclss=", [](const unit_t& u) { EXPECT_EQ(u.clss, (ints{4, 1})); }},
        {"spell lists of empty pieces", "ver=36\nprep_spls_7=;;",
         [](const unit_t& u) { EXPECT_EQ(u.prep_spls.count(7), 0u); }},
        {"spell lists none", "ver=36\nprep_spls_7=_",
         [](const unit_t& u) { EXPECT_EQ(u.prep_spls.at(7), std::vector<ints>{}); }},
        {"bar indexes", "ver=36\nact_bar=80,100,0,-1,101,0,99999999999,102,0,79,103,0,4,0,5,3",
         [](const unit_t& u) {
             // The bar has indexes 0 to 79. Of the triples read, those for 80, -1 and 99999999999
             // fall outside, 79 is taken, 4 has the id 0, and the last 3 stands alone without its
             // two other numbers.
             EXPECT_EQ(u.act_bar.ents[79], (act_ent_t{103, 0}));
             EXPECT_EQ(u.act_bar.ents[4], act_ent_t{}) << "an empty id is skipped";
             EXPECT_EQ(u.act_bar.ents[0], act_ent_t{});
             EXPECT_EQ(u.act_bar.ents[3], act_ent_t{}) << "a trailing part triple is ignored";
         }},
        {"weapon set 9", "ver=36\ncur_wpn_set=9", [](const unit_t& u) {
             // The odd set number is kept as read, and cur_set() answers 0 for it, so code that
             // needs a set that exists has to ask cur_set().
             EXPECT_EQ(u.eqpts.cur_wpn_set, 9);
             EXPECT_EQ(u.eqpts.cur_set(), 0);
         }},
        {"level 0", "ver=36\nlv=0", [](const unit_t& u) { EXPECT_EQ(u.lv, 0); }},
        // Levels are held to 0..1000, scores to 0..10000, experience to 0..10^9.
        {"level -5", "ver=36\nlv=-5", [](const unit_t& u) { EXPECT_EQ(u.lv, 0); }},
        {"level 99999", "ver=36\nlv=99999\ncls=1", [](const unit_t& u) { EXPECT_EQ(u.lv, 1000); }},
        {"huge intelligence without skill points", "ver=36\nlv=20\nabis=10,10,10,2147483647,10,10",
         [](const unit_t& u) { EXPECT_EQ(u.skl_pts, 114885) << "(0 + the modifier 4995 of 10000) x (20 + 3)"; }},
        {"huge level and constitution", "ver=36\ncls=5\nlv=777777777\nabis=10,10,30,10,10,10",
         [](const unit_t& u) {
             EXPECT_EQ(u.lv, 1000);
             // drv[121] holds the maximum hit points. With the level held to 1000 they stay far
             // below the integer limit.
             EXPECT_GT(u.drv[121], 0);
             EXPECT_LT(u.drv[121], 100000) << "no longer 2,147,483,647 hit points";
         }},
        {"huge scores", "ver=36\ncls=5\nlv=20\nabis=2147483647,2147483647,2147483647,2147483647,2147483647,2147483647",
         [](const unit_t& u) {
             // Each score is cut to 10000 before anything is derived from it, which keeps the
             // maximum hit points below a million.
             EXPECT_EQ(u.abis[2], 10000);
             EXPECT_LT(u.drv[121], 1000000);
         }},
        // A class count of 2^31 - 1 in the record overflowed when the next level of that class was noted.
        {"class count 2147483647", "ver=35\nname=A\nrace=1\nclss=1\nlv=1\nclss_rec=1,2147483647,3,-9",
         [](const unit_t& u) {
             // The record holds pairs of class and level: 2147483647 for class 1 drops to 1000 and
             // -9 for class 3 rises to 0.
             EXPECT_EQ(u.clss_rec, (ints{1, 1000, 3, 0}));
             unit_t up = u;
             // Only class 1's pair is left, so the next level has to be added to the count that
             // already stands at 1000.
             up.clss_rec.resize(2);
             u_note_cls_lv(up, 1, 1);
             EXPECT_EQ(up.clss_rec, (ints{1, 1000})) << "a level gained stays at the limit";
         }},
        // An older save without the record rebuilds it from the class list, held to the same limit.
        {"class list level 2147483647, old", "ver=25\nname=A\nrace=1\nclss=7,2147483647,5,2147483647\nlv=1",
         [](const unit_t& u) {
             // Both lists are checked, because the record is made from the list and a limit
             // applied to one alone would leave the other out of range.
             EXPECT_EQ(u.clss, (ints{7, 1000, 5, 1000}));
             EXPECT_EQ(u.clss_rec, (ints{7, 1000, 5, 1000}));
         }},
        {"negative experience", "ver=36\nxp=-50", [](const unit_t& u) { EXPECT_EQ(u.xp, 0); }},
        {"negative experience, old", "lv=3\nxp=-50", [](const unit_t& u) { EXPECT_EQ(u.xp, xp_for_lv(3)); }},
        {"too much experience, old", "ver=30\nlv=3\nxp=999999999",
         [](const unit_t& u) { EXPECT_EQ(u.xp, xp_for_lv(4) - 1); }},
        {"version 999", "ver=999\ninit_abis=1,2,3,4,5,6", [](const unit_t& u) {
             // Upgrades run for versions below their own. A number above the current version
             // passes them all, so the abilities stay as written instead of becoming 14.
             EXPECT_EQ(u.ver, 999);
             EXPECT_EQ(u.init_abis, (std::array<int32_t, 6>{1, 2, 3, 4, 5, 6})) << "no upgrade ran";
         }},
        {"version not a number", "ver=x\ninit_abis=1,2,3,4,5,6", [](const unit_t& u) {
             // A version that cannot be read leaves the fresh unit's current version, so no
             // upgrade runs. A text without any version line counts as version 0 and gets them
             // all.
             EXPECT_EQ(u.ver, unit_t::cur_ver);
             EXPECT_EQ(u.init_abis[0], 1);
         }},
        {"unknown and repeated keys", "ver=36\nzzz=1\nlv=3\nlv=4\nbld=x", [](const unit_t& u) {
             EXPECT_EQ(u.lv, 4) << "the last of a repeated key";
             EXPECT_EQ(u.bld, 7) << "not a number";
         }},
    }, [](unit_t& u) {
        // The values a bad entry must leave alone: scores of 9, class 4 at level 1 and build 7.
        u.abis = {9, 9, 9, 9, 9, 9};
        u.clss = {4, 1};
        u.bld = 7;
    });
}

TEST_F(USaveTest, FavouredEnemyListsOfOtherLengthsAreKeptAndReported)
{
    struct row_t {
        const char* text;
        // Enemies and their steps as read. Neither list is filled up or cut to the other's length.
        ints enms, steps;
        // Whether the mismatch is reported in the debug log.
        bool said;
    };
    const row_t rows[] = {
        {"ver=36\nname=Ria\nfav_enms=7,705\nfav_enms_n=2", {7, 705}, {2}, true},
        {"ver=36\nname=Ria\nfav_enms=7\nfav_enms_n=2,3,4", {7}, {2, 3, 4}, true},
        {"ver=36\nname=Ria\nfav_enms=7,705", {7, 705}, {}, true},
        {"ver=36\nname=Ria\nfav_enms=7,705\nfav_enms_n=2,1", {7, 705}, {2, 1}, false},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.text);
        // The capture has to stand before the read, or the report would be missed.
        debug_capture_t log;
        unit_t u;
        read_text(u, r.text);
        EXPECT_EQ(u.fav_enms, r.enms);
        EXPECT_EQ(u.fav_enms_n, r.steps);
        // The count is turned into one digit, so a row may hold at most nine enemies.
        EXPECT_EQ(log.has(u"unit Ria: " + std::u16string(1, char16_t('0' + r.enms.size())) + u" favoured enemies"),
                  r.said)
            << log.all();
    }
}

TEST_F(USaveTest, VersionsUpgradeWhatTheyMust)
{
    // The weapon powers that the version 21 rows look for: 701 is in the group, 703 is not.
    pwrs_wp_grp = {701, 702};
    run_save_rows({
        {"no version", "race=27\ncls=3\nlv=2\nflags=3\nhrs=7\ninit_abis=10,11,12,13,14,15\nact_bar=0,2,0",
         [](const unit_t& u) {
             // Version 0 lies below every step, so this row runs the upgrades together and shows
             // that they do not undo one another.
             EXPECT_EQ(u.ver, 0);
             EXPECT_EQ(u.race, 60);
             // Below version 21 the text's 10 to 15 are thrown away and six scores of 14 take
             // their place.
             EXPECT_EQ(u.init_abis, (std::array<int32_t, 6>{14, 14, 14, 14, 14, 14}));
             // The two low bits of flags=3 become the entries 1 and 2, put after the 7 that was
             // read. The rows for 27 and 28 show where this ends.
             EXPECT_EQ(u.hrs, (ints{7, 1, 2}));
             EXPECT_TRUE(u.flags & 0x800);
             EXPECT_TRUE(u.pwrs.has(419)) << "class 3 levels";
             EXPECT_EQ(u.fami, 1) << "class 3 without a build";
             EXPECT_EQ(u.act_bar.ents[0], (act_ent_t{2, 0}));
             for (int32_t g : {20, 25, 80}) EXPECT_TRUE(u.act_bar.has(-4, g)) << g;
         }},
        {"11, race 27", "ver=11\nrace=27", [](const unit_t& u) { EXPECT_EQ(u.race, 60); }},
        {"11, race 5", "ver=11\nrace=5", [](const unit_t& u) { EXPECT_EQ(u.race, 10); }},
        {"12, race 5", "ver=12\nrace=5\ninit_abis=10,11,12,13,14,15", [](const unit_t& u) {
             // Version 12 is past the race change, so 5 stays 5, but the scores are still
             // replaced.
             EXPECT_EQ(u.race, 5);
             EXPECT_EQ(u.init_abis[0], 14) << "below 21";
         }},
        {"21, class 1", "ver=21\ncls=1\ninit_abis=10,11,12,13,14,15\npwrs=701;703", [](const unit_t& u) {
             EXPECT_EQ(u.init_abis[0], 10);
             // Class 1 gives up the powers of the weapon group and gets 2052 for them; class 2 in
             // the next row keeps 701 and gets nothing.
             EXPECT_FALSE(u.pwrs.has(701));
             EXPECT_TRUE(u.pwrs.has(703));
             EXPECT_TRUE(u.pwrs.has(2052));
         }},
        {"21, class 2", "ver=21\ncls=2\npwrs=701", [](const unit_t& u) {
             EXPECT_TRUE(u.pwrs.has(701));
             EXPECT_FALSE(u.pwrs.has(2052));
         }},
        {"25, odd class record", "ver=25\ncls=4\nlv=3\nclss_rec=4,1,4", [](const unit_t& u) {
             // The record 4,1,4 ends in half a pair, so it is thrown away and made anew from class
             // 4 at level 3.
             EXPECT_EQ(u.clss_rec, (ints{4, 3}));
             EXPECT_TRUE(u.pwrs.has(1061));
             EXPECT_EQ(u.pwrs.ents.at(1060)->count, 1);
             EXPECT_FALSE(u.pwrs.has(2811));
         }},
        {"26", "ver=26\npwrs=354\nclss_rec=4", [](const unit_t& u) {
             EXPECT_TRUE(u.pwrs.has(2811));
             // From version 26 on the record is no longer rebuilt, so even this half pair stays as
             // read.
             EXPECT_EQ(u.clss_rec, (ints{4}));
         }},
        {"27", "ver=27\npwrs=354\nflags=3\nhrs=7", [](const unit_t& u) {
             EXPECT_FALSE(u.pwrs.has(2811));
             EXPECT_EQ(u.hrs, (ints{7, 1, 2})) << "read values first, then 1 and 2";
         }},
        {"28", "ver=28\nflags=3\nhrs=7", [](const unit_t& u) { EXPECT_EQ(u.hrs, (ints{7})); }},
        {"33", "ver=33\npwrs=40;38\nact_bar=0,60,0,1,60,1", [](const unit_t& u) {
             // Power 38 goes and 40 stays although the text names 40 first: the order of the
             // upgrade's own list decides, not that of the text.
             EXPECT_FALSE(u.pwrs.has(38)) << "the first of the list the unit has";
             EXPECT_TRUE(u.pwrs.has(40));
             EXPECT_TRUE(u.pwrs.has(2812));
             // Just the bar entry 60 with second number 0 is cleared; the same id with 1 stays.
             EXPECT_EQ(u.act_bar.ents[0], act_ent_t{});
             EXPECT_EQ(u.act_bar.ents[1], (act_ent_t{60, 1}));
         }},
        {"35", "ver=35\npwrs=38\n[eqps]\n11=1274,1,0,0,0,0,0,0,0,0,0,0,0,0,0", [](const unit_t& u) {
             EXPECT_TRUE(u.pwrs.has(38));
             // Item 1274 moves from slot 11 to slot 18, which is free here. The next row has 18
             // filled, and both items stay where they are.
             EXPECT_EQ(u.eqpts.eqps[18].id, 1274);
             EXPECT_EQ(u.eqpts.eqps[11].id, 0);
         }},
        {"35, slot 18 taken", "ver=35\n[eqps]\n11=100,1,0,0,0,0,0,0,0,0,0,0,0,0,0\n18=5,1,0,0,0,0,0,0,0,0,0,0,0,0,0",
         [](const unit_t& u) {
             EXPECT_EQ(u.eqpts.eqps[11].id, 100);
             EXPECT_EQ(u.eqpts.eqps[18].id, 5);
         }},
        {"35, another ring", "ver=35\n[eqps]\n11=102,1,0,0,0,0,0,0,0,0,0,0,0,0,0",
         [](const unit_t& u) { EXPECT_EQ(u.eqpts.eqps[11].id, 102); }},
    });
}

TEST_F(USaveTest, OlderVersionsGrantPowersAlignmentsAndLanguages)
{
    run_save_rows({
        {"race 26 (now 20) and class 4", "ver=2\nrace=26\ncls=4\nlv=1", [](const unit_t& u) {
             // The race is renumbered from 26 to 20 before the powers are given, so a unit saved
             // with the old number still gets those of race 20.
             EXPECT_TRUE(u.pwrs.has(414));
             EXPECT_TRUE(u.pwrs.has(418));
             EXPECT_TRUE(u.pwrs.has(601)) << "the race's powers below 15";
             EXPECT_TRUE(u.pwrs.has(302)) << "race 20 below 17";
         }},
        {"a race counting as 20", "ver=16\nrace=21", [](const unit_t& u) { EXPECT_TRUE(u.pwrs.has(302)); }},
        {"removed powers", "ver=3\npwrs=96;344;243;301;5", [](const unit_t& u) {
             // Four powers are taken away below this version, and 5 shows that others are left
             // alone.
             for (int32_t id : {96, 344, 243, 301}) EXPECT_FALSE(u.pwrs.has(id)) << id;
             EXPECT_TRUE(u.pwrs.has(5));
         }},
        {"class 5 at 20", "ver=19\ncls=5\nlv=20", [](const unit_t& u) {
             // At level 20 class 5 gets both powers, at level 11 just 344.
             EXPECT_TRUE(u.pwrs.has(344));
             EXPECT_TRUE(u.pwrs.has(96));
         }},
        {"class 5 at 11", "ver=19\ncls=5\nlv=11", [](const unit_t& u) {
             EXPECT_TRUE(u.pwrs.has(344));
             EXPECT_FALSE(u.pwrs.has(96));
         }},
        {"class 2 powers up to its level", "ver=8\ncls=2\nlv=3\npwrs=501", [](const unit_t& u) {
             // The fixture gives class 2 the powers 501, 502 and 503 at levels 1, 3 and 5, so
             // level 3 gains 502 and not yet 503.
             EXPECT_TRUE(u.pwrs.has(502));
             EXPECT_FALSE(u.pwrs.has(503));
             EXPECT_EQ(u.pwrs.ents.at(501)->count, 1) << "a power held is not given again";
         }},
        {"class 2 at version 9", "ver=9\ncls=2\nlv=3", [](const unit_t& u) { EXPECT_FALSE(u.pwrs.has(502)); }},
        {"alignment of the build", "ver=9\nbld=1\naln=7", [](const unit_t& u) { EXPECT_EQ(u.aln, 4); }},
        {"alignment without build", "ver=9\nbld=-2\nclss=1,2,13,1\naln=7", [](const unit_t& u) { EXPECT_EQ(u.aln, 3); }},
        {"alignment of any", "ver=9\nbld=-2\ncls=1", [](const unit_t& u) { EXPECT_EQ(u.aln, 1); }},
        {"familiar of the build", "ver=5\nbld=1\ncls=3\nlv=1", [](const unit_t& u) { EXPECT_EQ(u.fami, 3); }},
        {"last preparation", "ver=18\ncls=7\nprep_spls_7=1,2\nlast_prep_spls_7=9", [](const unit_t& u) {
             // The last preparation is replaced by the current one, so the 9 in the text is lost.
             EXPECT_EQ(u.last_prep_spls.at(7), (std::vector<ints>{{1, 2}}));
         }},
        {"languages", "ver=28\nrace=10\ncls=1\ninit_abis=10,10,10,12,10,10\nlangs=9", [](const unit_t& u) {
             // The 9 is read, 1 comes from the race and 4 from class 1. Intelligence 12 adds one
             // more from the race's extras 2 and 3; which one is not fixed, so both are accepted.
             ASSERT_EQ(u.langs.size(), 4u);
             EXPECT_EQ(ints(u.langs.begin(), u.langs.begin() + 3), (ints{9, 1, 4}));
             EXPECT_TRUE(u.langs[3] == 2 || u.langs[3] == 3) << "one bonus language for intelligence 12";
         }},
        {"class 9 at 16", "ver=31\ncls=9\nlv=16", [](const unit_t& u) { EXPECT_TRUE(u.pwrs.has(1055)); }},
        {"class 6 taken earlier", "ver=32\nclss=6,2,8,1\nclss_rec=6,2,8,1", [](const unit_t& u) {
             EXPECT_TRUE(u.flags & 0x10000000);
             EXPECT_FALSE(u.flags & 0x20000000) << "class 8 was the last level";
         }},
        {"power 1272", "ver=29\npwrs=1272", [](const unit_t& u) { EXPECT_TRUE(u.pwrs.has(2051)); }},
    });
}

// Each row sets a class level and looks at one power's count after the upgrade. The rows come in
// pairs around the levels where a rank rises: for class 10, power 1075 has rank 3 from level 7 to
// 9 and rank 4 from 10 to 13.
TEST_F(USaveTest, RanksOfClassFeaturesBeforeVersion26)
{
    struct rank_row_t {
        int32_t cls, lv, pwr, rank;
    };
    // Rank 9 means unchanged: the unit holds each power nine times before reading.
    const rank_row_t rows[] = {
        {5, 3, 343, 1},    {5, 4, 343, 2},    {5, 6, 348, 9},    {5, 7, 348, 1},    {5, 10, 348, 2},
        {5, 6, 1060, 2},   {5, 2, 1060, 0},   {4, 1, 334, 1},    {4, 4, 334, 2},    {4, 3, 1060, 1},
        {8, 4, 1009, 1},   {8, 5, 1009, 2},   {8, 5, 1025, 9},   {8, 6, 1025, 1},   {8, 9, 1025, 2},
        {9, 10, 1049, 3},  {10, 4, 1075, 9},  {10, 5, 1075, 1},  {10, 6, 1075, 2},  {10, 7, 1075, 3},
        {10, 9, 1075, 3},  {10, 10, 1075, 4}, {10, 13, 1075, 4}, {10, 14, 1075, 5}, {10, 17, 1075, 5},
        {10, 18, 1075, 6}, {10, 21, 1075, 6}, {10, 22, 1075, 7}, {10, 15, 1076, 9}, {10, 16, 1076, 1},
        {10, 17, 1076, 1}, {10, 18, 1076, 2}, {10, 19, 1076, 2}, {10, 20, 1076, 3}, {11, 7, 1082, 1},
        {11, 8, 1082, 2},  {11, 13, 1082, 2}, {11, 14, 1082, 3},
    };
    for (const rank_row_t& r : rows) {
        SCOPED_TRACE(testing::Message() << "class " << r.cls << " level " << r.lv << " power " << r.pwr);
        unit_t u;
        // The fourth number of a power is its count. Power 1060 is left out of the list on
        // purpose, so its rows show the ranks the upgrade gives to a unit without it.
        read_text(u, "ver=25\ncls=" + std::to_string(r.cls) + "\nlv=" + std::to_string(r.lv) +
                         "\npwrs=343,0,0,9;348,0,0,9;334,0,0,9;1009,0,0,9;1025,0,0,9;1049,0,0,9;1075,0,0,9;"
                         "1076,0,0,9;1082,0,0,9");
        // The has() check comes first because 1060 may be absent, as for class 5 at level 2, and
        // at() would throw.
        EXPECT_EQ(u.pwrs.has(r.pwr) ? u.pwrs.ents.at(r.pwr)->count : 0, r.rank);
    }
}

// A class level beyond the integer range (a damaged save) gives its ranks without overflowing.
TEST_F(USaveTest, RanksOfAClassLevelBeyondTheIntegerRange)
{
    unit_t u;
    // The level does not fit 32 bits. It is held to 1000 before the rank is worked out from it.
    read_text(u, "ver=25\ncls=4\nclss=4,3709551615\npwrs=334,0,0,9");
    ASSERT_TRUE(u.pwrs.has(334));
    EXPECT_EQ(u.pwrs.ents.at(334)->count, 500) << "half the level held to 1000, rounded up";
    EXPECT_EQ(u.clss, (ints{4, 1000}));
}

TEST_F(USaveTest, BattleStatisticsSectionsAndTheirHook)
{
    unit_t u;
    // Block 0 is written as btl_stats_all and block 1 as btl_stats_prv. Counters at 0 get no line,
    // while a negative one is kept.
    u.btl_stats[0][0] = 3;
    u.btl_stats[0][125] = -1;
    u.btl_stats[1][7] = 1;
    const std::string t = save_text(u);
    EXPECT_NE(t.find("\n\n[btl_stats_all]\n0=3\n125=-1\n\n[btl_stats_prv]\n7=1\n"), std::string::npos);
    unit_t r;
    // Set before the read, this counter has to be gone after it, since the text has a section for
    // its block.
    r.btl_stats[1][8] = 5;
    // None of the added lines may count: 126 is one past the last counter, -1 lies below the
    // first, x is no index and 4x no number.
    read_text(r, t + "\n[btl_stats_prv]\n126=4\n-1=4\nx=4\n9=4x\n");
    EXPECT_EQ(r.btl_stats, u.btl_stats) << "a block is emptied, then takes only its counters";
    unit_t kept;
    kept.btl_stats[1][8] = 5;
    // Just block 0 has a section here, so block 1 is not touched.
    read_text(kept, "ver=36\n[btl_stats_all]\n1=2\n");
    EXPECT_EQ(kept.btl_stats[1][8], 5) << "a block without its section keeps its counters";
    EXPECT_EQ(kept.btl_stats[0][1], 2);

    unit_t none;
    EXPECT_EQ(save_text(none).find("btl_stats"), std::string::npos) << "zero blocks write no section";

    int writes = 0, reads = 0;
    // The hooks replace the built-in sections instead of adding to them, so the text below has no
    // btl_stats at all.
    u_save_hooks().btl_stats_write = [&](const unit_t&, kv_doc_t& doc) { ++writes, doc.put_section("mine"); };
    // The sum grows only if the section that the write hook put in comes back through the text.
    u_save_hooks().btl_stats_read = [&](unit_t&, const kv_doc_t& doc) { reads += doc.has_section("mine"); };
    const std::string h = save_text(u);
    EXPECT_EQ(h.find("btl_stats"), std::string::npos);
    unit_t r2;
    read_text(r2, h);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(reads, 1);
}

TEST_F(USaveTest, RebuildPreparesSpellsUnlessTheCoolDownRuleIsOn)
{
    int preps = 0, frees = 0;
    // The hooks stand in for the real preparation: they count their calls and leave a mark that
    // the checks can find.
    u_gen_hooks().auto_prep_spls = [&](unit_t& u) { ++preps, u.prep_spls[7] = {{1}}; };
    u_gen_hooks().auto_free_spls = [&](unit_t& u) { ++frees, u.free_spls[12] = {2}; };
    unit_t u;
    u_rebuild(u);
    EXPECT_TRUE(u.last_prep_spls.empty()) << "only the preparation itself keeps the last preparation";
    EXPECT_EQ(u.free_spls.at(12), (ints{2}));
    // One call of each hook: 1 + 1 = 2.
    EXPECT_EQ(preps + frees, 2);

    hr_spl_cd = 1;
    unit_t w;
    u_rebuild(w);
    EXPECT_EQ(preps + frees, 2) << "no preparation under the cool-down rule";
    // An old save rebuilds with the rule off, and the rule stays on after it.
    read_text(w, "ver=4");
    // The two more calls show that the rebuild of a version 4 text switched the rule off; the next
    // line shows that it was put back.
    EXPECT_EQ(preps + frees, 4);
    EXPECT_EQ(hr_spl_cd, 1);
    read_text(w, "ver=5");
    // Version 5 needs no rebuild, so the sum stays at 4.
    EXPECT_EQ(preps + frees, 4);
}

TEST_F(USaveTest, CharacterFilesPathsCompanionAndMissingFiles)
{
    unit_t u;
    u.name = Str(u"Bo");
    u.lv = 4;
    const Str dir = prog.dir();
    // The kind of world chooses the folder: 0 uses units/, 1 uses pcs/.
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        world_kind = world_kind_t(mode);
        const char* sub = mode == 1 ? "pcs/" : "units/";
        // A companion is put there first, so that the save has something to remove.
        prog.write(std::string(sub) + "1001.u", "legacy");
        ASSERT_TRUE(save_file_id(u, dir, 1001));
        EXPECT_FALSE(std::filesystem::exists(prog.path() / sub / "1001.u")) << "the companion goes";
        const std::string bytes = prog.read(std::string(sub) + "1001.txt");
        // rfind with position 0 matches at the start alone. A byte order mark or a bare line feed
        // would make it fail.
        EXPECT_EQ(bytes.rfind("ver=36\r\nname=Bo\r\n", 0), 0u) << "UTF-8 without mark, CR LF";
        unit_t r;
        ASSERT_TRUE(load_file_id(r, dir, 1001));
        EXPECT_EQ(r.lv, 4);
        EXPECT_EQ(r.name, u.name);
    }

    unit_t m;
    // A name the failed load must not touch.
    m.name = Str(u"kept");
    EXPECT_FALSE(load_file_id(m, dir, 1002)) << "neither file: the caller's placeholder steps in";
    EXPECT_EQ(m.name, Str(u"kept"));
    EXPECT_EQ(m.ver, unit_t::cur_ver);

    // Only the companion: the old block is read, then the missing text reads as an empty document.
    world_kind = wk_fixed;
    old_unit_t old;
    old.name = u"old";
    const old_bytes_t block = unit_image(old);
    prog.write("units/1003.u", std::string(block.b.begin(), block.b.end()));
    unit_t l;
    EXPECT_TRUE(load_file_id(l, dir, 1003));
    EXPECT_EQ(l.name, Str(u"old"));
    // This experience is the block's own, as the tests below rely on too.
    EXPECT_EQ(l.xp, 3500);
    // The missing text counts as a document without a version line, hence 0.
    EXPECT_EQ(l.ver, 0);
    EXPECT_EQ(l.init_abis[0], 14) << "every upgrade ran";
    // Both: the text file is newer and wins where it has a key.
    prog.write("units/1003.txt", "ver=35\r\nname=New\r\nrace=1\r\nclss=1\r\nlv=2\r\n");
    unit_t b;
    EXPECT_TRUE(load_file_id(b, dir, 1003));
    EXPECT_EQ(b.name, Str(u"New"));
    // The text has no xp line, so the block's value shows that it was read first and the text laid
    // over it.
    EXPECT_EQ(b.xp, 3500) << "what the text lacks comes from the block";
}

// An old character's text may hold only the keys written after its binary block: with a companion
// that gives a character the text needs no version, name, race, classes or level; what it has
// must still read, and without such a companion the text must stand alone.
TEST_F(USaveTest, OldTextWithoutVersionReadsOverItsCompanion)
{
    world_kind = wk_fixed;
    const Str dir = prog.dir();
    struct row_t {
        const char* what;
        int32_t block_lv;  // the companion's level (below 1: it gives no character)
        const char* text;  // null: no text file
        bool ok;
        const char* name;  // the name read ("kept": the unit untouched)
        int32_t xp;
    };
    // With a good companion the text may lack any of the usual keys, but one that is present and
    // malformed refuses the whole load. A companion without a level does not count as a character,
    // so the text must then be complete; the last row still takes its experience from the block.
    const row_t rows[] = {
        {"only later keys", 3, "xp=4000\r\nhp=5\r\n", true, "Aldra", 4000},
        {"a name, no version", 3, "name=Text\r\n", true, "Text", 3500},
        {"an empty text", 3, "", true, "Aldra", 3500},
        {"a race that is no number", 3, "race=x\r\nxp=1\r\n", false, "kept", 0},
        {"a level beyond 32 bits", 3, "lv=-2147483649\r\nxp=1\r\n", false, "kept", 0},
        {"a line that is no key=value line", 3, "garbage\r\n", false, "kept", 0},
        {"classes that are no list", 3, "clss=a,b\r\n", false, "kept", 0},
        {"a block without level", 0, "xp=9000\r\n", false, "kept", 0},
        {"a block without level and no text", 0, nullptr, false, "kept", 0},
        {"a block without level, a whole text", 0, "ver=35\r\nname=New\r\nrace=1\r\nclss=1\r\nlv=2\r\n", true, "New", 3500},
    };
    int32_t id = 1100;
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row gets files of its own, so a text from the row before cannot stand in for a
        // missing one.
        ++id;
        old_unit_t old;
        old.lv = r.block_lv;
        const old_bytes_t block = unit_image(old);
        prog.write("units/" + std::to_string(id) + ".u", std::string(block.b.begin(), block.b.end()));
        // A null text writes no file, an empty one writes a file of no bytes; the rows tell these
        // cases apart.
        if (r.text) prog.write("units/" + std::to_string(id) + ".txt", r.text);
        unit_t u;
        u.name = Str(u"kept");
        EXPECT_EQ(load_file_id(u, dir, id), r.ok);
        EXPECT_EQ(u8(u.name), r.name);
        // A refused load leaves the experience at 0, even where the block held some and could be
        // read.
        EXPECT_EQ(u.xp, r.xp);
        if (r.ok && r.block_lv > 0) EXPECT_EQ(u.lv, 3) << "the level comes from the block";
    }
}

TEST_F(USaveTest, ArenaReadGivesFullHitPoints)
{
    unit_t u;
    u.cls = 1;
    u.lv = 3;
    u.abis = {10, 10, 10, 10, 10, 10};
    // A wounded unit, so that filling up the hit points can be seen.
    u.hp = 1;
    game_mode = gm_arena;
    unit_t r;
    read_text(r, save_text(u));
    // Needed for the next check to mean something: a maximum of 1 would equal the saved value.
    EXPECT_GT(r.drv[121], 1);
    EXPECT_EQ(r.hp, r.drv[121]);
    game_mode = gm_adv;
    unit_t a;
    // The same unit is saved again; the mode at the time of reading makes the difference.
    read_text(a, save_text(u));
    EXPECT_EQ(a.hp, 1);
}

// The bundled rules after the real start-up loaders.
class USaveBundledTest : public USaveBase {
protected:
    void SetUp() override
    {
        USaveBase::SetUp();
        // The bundled texts are brought in before the scripts are opened. The unit rules are
        // loaded by each test itself, after it has set up its debug capture.
        bundled_texts_in();
        lua_open_all();
    }
    void TearDown() override
    {
        // The bundled rules go before the base class takes down what they were loaded into.
        bundled_unit_rules_reset();
        USaveBase::TearDown();
        config_close();
    }
};

TEST_F(USaveBundledTest, EveryGeneratedCharacterReadsBackToTheSameText)
{
    ASSERT_NE(sc.L, nullptr);
    debug_capture_t quiet;
    bundled_unit_rules_load();
    game_mode = gm_adv;

    const ints ids = u_bld_ids();
    ASSERT_FALSE(ids.empty());
    // Besides a plain name these hold spaces at the ends, an equals sign, a line break followed by
    // what looks like a key, and nothing at all.
    const Str names[] = {Str(u"Plain"), Str(u" a=b "), Str(u"two\r\nlines=1"), Str()};
    // A fixed seed, so a failing build and level can be run again with the same character.
    rnd_seed(7);
    int n = 0;
    bool any_skls = false;
    for (int32_t b : ids) {
        for (int32_t lv : {1, 5, 10}) {
            SCOPED_TRACE(testing::Message() << "build " << b << " level " << lv);
            // Four names against three levels for each build: the pairing shifts by one from build
            // to build, so over four builds a level meets every name.
            const Str& name = names[static_cast<size_t>(n++) % std::size(names)];
            std::unique_ptr<unit_t> u = unit_t::from_bld(b, 0, 0, name, Str(u"img"), Str(u" f "));
            u->k = "k=1";
            while (u->lv < lv) {
                const int32_t was = u->lv;
                u_gain_lv(*u, 0);
                // Without this stop a character who cannot gain a level would keep the loop
                // running for good.
                ASSERT_GT(u->lv, was);
            }
            // Ranks in the first player skills, so that every character carries some.
            for (size_t i = 0; i < 3 && i < skls_pc.size(); ++i)
                u->skls[skls_pc[i]] = {skls_pc[i], lv + static_cast<int32_t>(i)};
            std::string first;
            const std::string second = round_trip(*u, &first);
            unit_t r;
            read_text(r, first);
            EXPECT_EQ(r.name, name);
            EXPECT_EQ(r.k, "k=1");
            // Compared with the unit itself, because two equal texts could both lack the same
            // thing.
            EXPECT_EQ(r.lv, u->lv);
            EXPECT_EQ(r.pwrs.ents.size(), u->pwrs.ents.size());
            any_skls = any_skls || first.find("\nskls=") != std::string::npos;
        }
    }
    // With no player skills loaded the loop above would give none, and the test would pass without
    // having tried them.
    EXPECT_TRUE(any_skls) << "the bundled skills reached the characters";
}


// A developed character of the first bundled build, level 5, as a whole character file.
std::string bundled_character_file(const temp_program_dir_t& prog)
{
    // The seed is set here so that the character does not depend on which tests ran before.
    rnd_seed(7);
    std::unique_ptr<unit_t> u = unit_t::from_bld(u_bld_ids().front(), 0, 0, Str(u"Brand"), Str(u"img"), Str(u"face"));
    while (u->lv < 5)
        u_gain_lv(*u, 0);
    EXPECT_TRUE(save_file(*u, prog.file("units/1001.txt")));
    return prog.read("units/1001.txt");
}

TEST_F(USaveBundledTest, DamagedCharacterFilesAreRefusedAndLeaveTheUnit)
{
    debug_capture_t dev;
    bundled_unit_rules_load();
    game_mode = gm_adv;
    world_kind = wk_fixed;
    const std::string whole = bundled_character_file(prog);
    ASSERT_GT(whole.size(), 300u);
    // The share is worked out in whole bytes, so a cut may fall inside a line or a number.
    auto cut = [&](size_t pct) { return whole.substr(0, whole.size() * pct / 100); };
    // Every 23rd byte with its case bit flipped: keys and "=" signs turn into other characters.
    std::string flipped = whole;
    // The first byte changed is the 6 of ver=36, which turns from 0x36 into 0x16, so the version
    // itself is damaged as well.
    for (size_t i = 5; i < flipped.size(); i += 23)
        flipped[i] = static_cast<char>(flipped[i] ^ 0x20);
    struct row {
        const char* name;
        std::string bytes;
        bool reads;  // taken for a whole unit
    };
    // The cut at 90 % still has the keys from the top of the file and is refused all the same. The
    // short text of version 20 with name, race, classes and level is taken, so how complete a file
    // must be depends on its version.
    const row rows[] = {
        {"whole", whole, true},
        {"cut at 0 %", cut(0), false},
        {"cut at 10 %", cut(10), false},
        {"cut at 30 %", cut(30), false},
        {"cut at 90 %", cut(90), false},
        {"flipped bytes", flipped, false},
        {"4 KiB of 0xFF", std::string(4096, '\xFF'), false},
        {"one 8 MB line", std::string(size_t(8) << 20, 'x'), false},
        {"no level", "ver=36\r\nname=A\r\nrace=1\r\nclss=1\r\n", false},
        {"old version with the five keys", "ver=20\r\nname=A\r\nrace=1\r\nclss=1\r\nlv=1\r\n", true},
        {"level no number", "ver=20\r\nname=A\r\nrace=1\r\nclss=1\r\nlv=x\r\n", false},
        {"statistics by row key and by number", whole + "[btl_stats_all]\r\nbtls=1\r\nwins=1\r\n7=100\r\n", true},
        {"statistics value no number", whole + "[btl_stats_all]\r\nbtls=x\r\n", false},
        {"statistics key no row key", whole + "[btl_stats_prv]\r\nBtls!=1\r\n", false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        prog.write("units/1002.txt", r.bytes);
        unit_t m;
        // Name and level are set to values that no refused file may change.
        m.name = Str(u"kept");
        m.lv = 3;
        // Emptied for each row, or the notice of an earlier refusal would satisfy the check below.
        dev.lines.clear();
        // The log goes into the failure message, as it names the reason for a refusal.
        ASSERT_EQ(load_file_id(m, prog.dir(), 1002), r.reads) << dev.all();
        if (r.reads) {
            round_trip(m);
            continue;
        }
        EXPECT_EQ(m.name, Str(u"kept"));
        EXPECT_EQ(m.lv, 3);
        EXPECT_TRUE(dev.has(u"units/1002.txt was refused")) << dev.all();
        EXPECT_EQ(prog.read("units/1002.txt"), r.bytes) << "the reader leaves the file as it is";
    }
}

TEST_F(USaveTest, AFileHoldingTheSameBytesIsNotWrittenAgain)
{
    namespace fs = std::filesystem;
    unit_t u;
    u.name = Str(u"Bo");
    ASSERT_TRUE(save_file_id(u, prog.dir(), 1001));
    const fs::path p = prog.path() / "units/1001.txt";
    const std::string first = prog.read("units/1001.txt");
    // Set back by a whole day, a rewrite shows whatever the resolution of the file system's clock.
    const auto old_time = fs::last_write_time(p) - std::chrono::hours(24);
    fs::last_write_time(p, old_time);
    ASSERT_TRUE(save_file_id(u, prog.dir(), 1001));
    EXPECT_EQ(fs::last_write_time(p), old_time) << "the same bytes: the file stays as it was";

    // The same length with other bytes is written.
    u.name = Str(u"Al");
    ASSERT_TRUE(save_file_id(u, prog.dir(), 1001));
    EXPECT_NE(fs::last_write_time(p), old_time);
    EXPECT_NE(prog.read("units/1001.txt").find("Al"), std::string::npos);
    EXPECT_EQ(prog.read("units/1001.txt").size(), first.size());

    // A companion goes even when the text needed no write.
    prog.write("units/1001.u", "legacy");
    ASSERT_TRUE(save_file_id(u, prog.dir(), 1001));
    // Removing the companion must not hang on the write, or an old block would stay beside a text
    // that is already up to date.
    EXPECT_FALSE(fs::exists(prog.path() / "units/1001.u"));
}

TEST_F(USaveTest, AFailedWriteKeepsTheCompanion)
{
    debug_capture_t dev;
    unit_t u;
    u.name = Str(u"Bo");
    prog.write("units/1001.u", "legacy");
    // A folder where the file goes: the new text cannot take its place.
    std::filesystem::create_directories(prog.path() / "units/1001.txt/inside");
    EXPECT_FALSE(save_file_id(u, prog.dir(), 1001));
    // With the text not written the old block is the one copy of the character left.
    EXPECT_EQ(prog.read("units/1001.u"), "legacy") << "the companion goes only after a written file";
    // The failed save must not clear away what stood in its place either.
    EXPECT_TRUE(std::filesystem::is_directory(prog.path() / "units/1001.txt/inside"));
    EXPECT_TRUE(dev.has(u"units/1001.txt could not be written")) << dev.all();
}

TEST_F(USaveBundledTest, ValuesFromSavesAreHeldToSaneRanges)
{
    debug_capture_t quiet;
    bundled_unit_rules_load();
    game_mode = gm_adv;
    // A whole small character, so that each row adds just the value it tests and the development
    // below has a race and a class to work with.
    const std::string head = "ver=36\nname=A\nrace=1\ncls=1\nclss=1\n";
    // One number and 5000 more make 5001, of which the reader keeps the first 1000.
    std::string long_clss = "clss=1";
    for (int i = 0; i < 5000; ++i)
        long_clss += ",1";
    struct row {
        const char* name;
        std::string text;
        std::function<void(const unit_t&)> check;
    };
    const row rows[] = {
        {"lowest level", "lv=-2147483648", [](const unit_t& u) { EXPECT_EQ(u.lv, 0); }},
        {"highest level", "lv=2147483647", [](const unit_t& u) { EXPECT_EQ(u.lv, 1000); }},
        {"abilities", "abis=2147483647,-2147483648,10,10,10,10\ninit_abis=99999,0,0,0,0,0",
         [](const unit_t& u) {
             // Scores are held at both ends: the highest integer becomes 10000 and the lowest 0.
             EXPECT_EQ(u.abis[0], 10000);
             EXPECT_EQ(u.abis[1], 0);
             EXPECT_EQ(u.init_abis[0], 10000);
         }},
        {"hit points", "hp=-2147483648", [](const unit_t& u) { EXPECT_EQ(u.hp, -10000000); }},
        {"experience", "xp=-1", [](const unit_t& u) { EXPECT_EQ(u.xp, 0); }},
        {"skill points", "skl_pts=2147483647", [](const unit_t& u) { EXPECT_EQ(u.skl_pts, 1000000); }},
        {"power taken 2^31-1 times", "pwrs=2,0,0,2147483647",
         [](const unit_t& u) {
             // The entry must exist before at() is used; its count is cut to 1000 like a class
             // level.
             ASSERT_TRUE(u.pwrs.ents.count(2));
             EXPECT_EQ(u.pwrs.ents.at(2)->count, 1000);
         }},
        {"5001 class levels", long_clss, [](const unit_t& u) { EXPECT_EQ(u.clss.size(), 1000u); }},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        unit_t u;
        read_text(u, head + r.text);
        r.check(u);
        // Developed as the game develops a character: the arithmetic on every field runs.
        u_gain_lv(u, 0);
        u.recalc();
        // The results are thrown away. Working out both kinds of attack has to get through with
        // the extreme values.
        for (int32_t kind : {1, 2})
            u.eqpts.atks(kind, 0);
        EXPECT_LT(u.drv[121], 2147483647) << "maximum hit points";
        // The developed unit is saved, not the one just read, so values that grew past a limit and
        // would be cut on reading show up as differing texts.
        round_trip(u);
    }
}

}  // namespace
