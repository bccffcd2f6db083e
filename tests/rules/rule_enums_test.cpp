// Rule enumerations: default keys from the comma lists, names from the Lua tables numbered from 1,
// the shared empty record out of range and the short hands text.
#include <gtest/gtest.h>

#include "base/lua_test_util.h"
#include "base/text_rec.h"
#include "base/utf.h"
#include "rules/rule_enums.h"

namespace {

class RuleEnumsTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        rule_enums_reset();
    }
    void TearDown() override
    {
        rule_enums_reset();
        LuaTest::TearDown();
    }
};

// UTF-8 of a record's key and name, "key=name".
std::string kn(const text2_t& t) { return utf8_from_wcs(t.k.view()) + "=" + utf8_from_wcs(t.n.view()); }

TEST_F(RuleEnumsTest, DefaultKeysWithoutTables)
{
    EXPECT_EQ(kn(act_cost_by_id(0)), "act_cost_0=");
    EXPECT_EQ(kn(act_cost_by_id(4)), "AP_FULL=") << "blanks around the key dropped";
    EXPECT_EQ(kn(shd_type_by_id(3)), "shdTower=");
    EXPECT_EQ(kn(wpn_cat_by_id(4)), "wcNatural=");
    EXPECT_EQ(kn(wpn_hands_by_id(1)), "wh1=");
    EXPECT_EQ(&act_cost_by_id(5), &none_text()) << "the trailing comma adds no entry";
    EXPECT_EQ(&amr_type_by_id(7), &none_text());
    EXPECT_EQ(&amr_type_by_id(-1), &none_text());
}

TEST_F(RuleEnumsTest, NamesFromTheLuaTablesNumberedFromOne)
{
    ASSERT_TRUE(run(R"lua(
        amr_types = { { n = "None" }, { n = "Light" }, [4] = { n = "Heavy" }, [9] = { n = "Beyond" } }
        wpn_handss = { [2] = { n = "One-handed", a = "1H" }, [3] = { n = "Two-handed" } }
    )lua"));
    EXPECT_EQ(utf8_from_wcs(amr_type_by_id(1).n.view()), "Light");
    EXPECT_EQ(utf8_from_wcs(amr_type_by_id(2).n.view()), "") << "no entry 3: medium keeps only its key";
    EXPECT_EQ(utf8_from_wcs(amr_type_by_id(3).n.view()), "Heavy");
    // Entry n + 1 is the weapon's hands value n: 1 one hand, 2 two hands.
    EXPECT_EQ(utf8_from_wcs(wpn_hands_short(1).view()), "1H");
    EXPECT_EQ(utf8_from_wcs(wpn_hands_short(2).view()), "Two-handed") << "no short text: the name";
}

TEST_F(RuleEnumsTest, EncounterTemplatesNineKeysThenTheLuaNames)
{
    ASSERT_TRUE(run(R"lua(enc_tpls = { { n = "None" }, [6] = { n = "Wolves" }, [9] = { n = "Guard" } })lua"));
    EXPECT_EQ(kn(enc_tpl_by_id(0)), "enc_tpl_0=None");
    EXPECT_EQ(kn(enc_tpl_by_id(1)), "enc_tpl_bf_ctl=");
    EXPECT_EQ(kn(enc_tpl_by_id(5)), "enc_tpl_wolf_pack=Wolves") << "the default template";
    EXPECT_EQ(kn(enc_tpl_by_id(8)), "enc_tpl_elites_2=Guard");
    EXPECT_EQ(&enc_tpl_by_id(9), &none_text());
}

}  // namespace
