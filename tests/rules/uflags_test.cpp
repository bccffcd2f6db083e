// Creature-type flag keywords: parsing and the text of a mask.
#include <gtest/gtest.h>

#include "base/ini.h"
#include "base/lua_sc.h"
#include "rules/cond.h"
#include "rules/dmg.h"
#include "rules/uflags.h"
#include "rules/vocab.h"
#include "rules_fixture.h"
#include "support/hook_census_gen.h"

namespace {

// Checks the two directions between creature-type words and bit masks: uf_parse and uf_bit turn
// words into bits, and cre_flags_text and cond_inst_text turn bits into readable text. Expected
// texts come from the same vocabulary the code reads, so the middle tests pin order and commas
// rather than wording. The last test loads the bundled script and checks that the vocabulary
// tables are filled.
TEST(UFlags, ParseKeywords)
{
    struct case_t {
        const char16_t* text;
        uint32_t mask;
    };
    // A "non_" word stands for the other three of bits 0x2 to 0x10: non_elm is 0xe, and "int" adds
    // 0x20 to make 0x2e. Unknown, wrongly cased and empty words each set bit 0, so "live,,ud"
    // gives 2+1+4 = 7.
    const case_t cases[] = {
        {u"live,foe", 0x2000002}, {u"non_live", 0x1c}, {u"xyz", 1},          {u"Live", 1},
        {u"ally", 0x1000000},     {u"bns_feat", 0x10000}, {u"non_elm,int", 0x2e}, {u"", 1},
        {u"live,,ud", 0x7},       {u"sun_kill,sun_harm,dry_harm", 0x380},
    };
    for (const case_t& c : cases) EXPECT_EQ(uf_parse(c.text), c.mask) << u8(Str(c.text));
    EXPECT_EQ(uf_bit(u"non_int"), 6);
    EXPECT_EQ(uf_bit(nullptr), 0);
}

class UFlagsTextTest : public RulesTextTest {};

TEST_F(UFlagsTextTest, MaskTextTakesOneCombinationThenSingleBits)
{
    const Str cma = pm_cma;
    struct case_t {
        uint32_t mask;
        Str want;
    };
    // 0x1e contains all four "non_" combinations; only non_live (0x1c) is taken, and the 0x2 left
    // over follows as a single bit.
    const case_t cases[] = {
        {0, Str()},
        {0x2, t(u"s_uf_live")},
        {0x2000002, str_fmt(u"%s%s%s", t(u"s_uf_live"), cma, t(u"s_uf_foe"))},
        {0x1c, t(u"s_uf_non_live")},
        {0x1e, str_fmt(u"%s%s%s", t(u"s_uf_non_live"), cma, t(u"s_uf_live"))},
        {0x1a, t(u"s_uf_non_ud")},
        {0x16, t(u"s_uf_non_cons")},
        {0xe, t(u"s_uf_non_elm")},
    };
    for (const case_t& c : cases) EXPECT_EQ(u8(cre_flags_text(c.mask)), u8(c.want)) << std::hex << c.mask;
    // A bit without a text still takes its comma.
    EXPECT_EQ(u8(cre_flags_text(0x3)), u8(str_fmt(u"%s%s", cma, t(u"s_uf_live"))));
}

// A condition held only against some creatures names them from the vocabulary when the seam is empty.
TEST_F(UFlagsTextTest, AConditionSpecificToCreaturesNamesThemWithTheSeamEmpty)
{
    hook_state_guard_t hooks;
    cond_inst_t e;
    e.id = 1;
    // 0x4 is undead and 0x2000000 is foe, named in rising bit order.
    e.spec_tps = 0x2000004;
    const std::string text = u8(cond_inst_text(e, 0x4, 0));
    EXPECT_NE(text.find(" (only against undead, foes)"), std::string::npos) << text;
}

// The bundled start-up script loads the vocabulary file without complaint.
class BundledVocabTest : public BundledRulesTest {
protected:
    void TearDown() override
    {
        // Drops the records read from this script before the base fixture is torn down.
        rules_tables_reset();
        BundledRulesTest::TearDown();
    }
};

TEST_F(BundledVocabTest, MainScriptLoadsTheVocabularies)
{
    debug_capture_t cap;
    open_bundled(cap);
    ASSERT_NE(sc.L, nullptr);
    EXPECT_TRUE(cap.lines.empty()) << cap.all();
    // Makes the lookups below read the tables the script has just loaded.
    rules_tables_reset();
    for (int32_t i = 1; i <= 14; ++i) EXPECT_FALSE(dmg_type_by_id(i).n.empty()) << i;
    // Starts at 1 because record 0 is the nameless fallback.
    for (int32_t i = 1; i < 5; ++i) EXPECT_FALSE(load_type_by_id(i).n.empty()) << i;
    for (int32_t i = 1; i < 14; ++i) EXPECT_FALSE(wpn_grp_by_id(i).n.empty()) << i;
    for (int32_t i = 0; i < 12; ++i) EXPECT_FALSE(atk_kind_info(i).n.empty()) << i;
    for (int32_t i = 0; i < 6; ++i) EXPECT_FALSE(abi_txt(i).a.empty()) << i;
    EXPECT_EQ(u8(dmg_type_by_id(6).n), "lightning");
}

}  // namespace
