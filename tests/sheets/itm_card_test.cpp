// The item card by its flags and item types, the monster texts of "_mon_ids" and the unit kind
// lines, over hand-made templates and records.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "app/input.h"
#include "app/mtxt_check.h"
#include "base/ini.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_db.h"
#include "items/itm_name.h"
#include "rules/cls.h"
#include "rules/mon.h"
#include "rules/rule_enums.h"
#include "sheets/itm_card.h"
#include "sheets/sheet_opts.h"
#include "units/record/u_unit.h"

namespace {

// Templates: a longsword, a shield, an armour without a Dexterity cap, a plain template (flag 8)
// and a potion-like item with charges.
constexpr int32_t sword = 7201, shield = 7202, armour = 7203, plain = 7204, wand = 7205;

constexpr const char* texts = R"(
ac = { n = 'Armour class', a = 'AC' }
spd_pnl = { n = 'Speed penalty', a = 'spd' }
max_dex_bns = { n = 'Max Dex', a = 'dex' }
amr_chk_pnl = { n = 'Check penalty' }
spl_fail_rate = { n = 'Failure', a = 'asf' }
infinity_c = { n = 'No limit', a = 'none' }
s_crit = 'Critical'
s_uses = 'uses'
masterwork = 'Masterwork'
num_desc_one = 'One'
num_desc_few = 'Few'
num_desc_some = 'Some'
num_desc_pack = 'Pack'
_mon_ids = { 3 }
)";

class ItmCardTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        ASSERT_TRUE(run(texts));
        rule_enums_reset();
        itm_name_reset();
        itm_db_clear();
        itm_t& s = itm_db().by_id[sword];
        s.t = 1;
        s.n = Str(u"Sword");
        s.d = Str(u"Sharp.");
        s.cost = 15;
        s.wt = 4;
        s.wpn.prof = 2;
        s.wpn.hands = 1;
        s.wpn.crit_rng = 2;
        s.wpn.crit_mul = 2;
        s.wpn.dmg.count = 1;
        s.wpn.dmg.sides = 8;
        itm_t& sh = itm_db().by_id[shield];
        sh.t = 2;
        sh.n = Str(u"Buckler");
        sh.amr = {5, -1, 0, 5, 1, 1};
        itm_t& a = itm_db().by_id[armour];
        a.t = 4;
        a.n = Str(u"Robe");
        a.amr = {itm_card_no_dex_cap, -4, -1, 20, 1, 5};
        itm_t& p = itm_db().by_id[plain];
        p.t = 33;
        p.f = 8;
        p.n = Str(u"Token");
        p.d = Str(u"A token.");
        p.cost = 3;
        itm_t& w = itm_db().by_id[wand];
        w.t = 33;
        w.n = Str(u"Wand");
        w.max_uses = 10;
        show_dnd_ch = false;
        set_input_source(&keys);
    }
    void TearDown() override
    {
        set_input_source(nullptr);
        itm_db_clear();
        clss_reset();  // the defence names the shield read from this test's texts
        rule_enums_reset();
        itm_name_reset();
        LuaTest::TearDown();
    }
    static itm2_t item(int32_t id)
    {
        itm2_t it;
        it.set(id, 1);
        return it;
    }
    static void show_desc(bool on) { get_config().set_int(u"show_itm_desc", on ? 1 : 0, u"Main"); }
    static std::string after(const std::string& s, const std::string& from)
    {
        const size_t at = s.find(from);
        return at == std::string::npos ? "<" + from + " missing in " + s + ">" : s.substr(at);
    }

    scripted_input_t keys;
};

TEST_F(ItmCardTest, TitleDescriptionAndValueLineByFlags)
{
    const itm2_t s = item(sword);
    // Flag 8: the title alone.
    EXPECT_EQ(u8(itm_mk_card(s, icf_title | icf_desc | icf_value)), "<h2>Sword</h2>");
    EXPECT_EQ(u8(itm_mk_card(s, icf_title | icf_icon)), "<h2><ico24=" + u8(s.icon_path(24)) + "> Sword</h2>");

    show_desc(true);
    const std::string on = u8(itm_mk_card(s, icf_desc | icf_value));
    EXPECT_NE(on.find("<hr><c=#ffddddcc>Sharp.</c>\n\n<dy=4>"), std::string::npos) << on;
    // With the setting off the description goes and the value line follows a rule.
    show_desc(false);
    const std::string off = u8(itm_mk_card(s, icf_desc | icf_value));
    EXPECT_EQ(off.find("Sharp."), std::string::npos) << off;
    EXPECT_NE(off.find("<hr><dy=4>"), std::string::npos) << off;
    // ... unless Alt is held.
    keys.set_key(0x400000E2, true);  // left Alt
    const std::string alt = u8(itm_mk_card(s, icf_value));
    EXPECT_NE(alt.find("Sharp.</c>\n\n<dy=4>"), std::string::npos) << alt;
    keys.set_key(0x400000E2, false);
    // Without flag 2 no value line.
    EXPECT_EQ(u8(itm_mk_card(s, 0)).find("<dy=4>"), std::string::npos);

    // A plain template (flag 8) has neither figures nor value line, and no rule before its description.
    show_desc(true);
    EXPECT_EQ(u8(itm_mk_card(item(plain), icf_desc | icf_value)), "<h2>Token</h2><c=#ffddddcc>A token.</c>");
    // Natural weapons have no value line either.
    itm_db().by_id[sword].wpn.prof = 4;
    EXPECT_EQ(u8(itm_mk_card(s, icf_value)).find("<dy=4>"), std::string::npos);

    for (uint32_t f : {0u, 1u, 2u, 3u, 4u, 7u, 8u, 15u})
        for (int32_t id : {sword, shield, armour, plain, wand})
            EXPECT_TRUE(mtxt_check(itm_mk_card(item(id), f)).ok) << id << " flags " << f;
}

TEST_F(ItmCardTest, FiguresByType)
{
    // A shield's bonus label names defence 3 after "/"; an armour's does not, and an absent
    // Dexterity cap reads as the "infinity_c" label.
    const std::string sh = u8(itm_mk_card(item(shield), 0));
    EXPECT_NE(sh.find("\n<f=b6>1</f> <c=taw>AC/"), std::string::npos) << sh;
    const std::string am = u8(itm_mk_card(item(armour), 0));
    EXPECT_EQ(after(am, "\n<f=b6>"),
              "\n<f=b6>5</f> <c=taw>AC</c>\n<c=r>-1</c><c=taw> spd</c>\n<c=g>none</c><c=taw> dex</c>\n"
              "<c=r>-4</c><c=taw> Check penalty</c>\n<c=r>20%</c><c=taw> asf</c>");

    // Effect 7 doubles the threat range: 2 faces read 10 %, doubled 20 %.
    const std::string plain_crit = u8(itm_mk_card(item(sword), 0));
    EXPECT_NE(plain_crit.find("\n10%/x2 <c=taw>Critical</c>"), std::string::npos) << plain_crit;
    itm_db().by_id[sword].bes[0] = 7;
    const std::string keen = u8(itm_mk_card(item(sword), 0));
    EXPECT_NE(keen.find("\n20%/x2 <c=taw>Critical</c>"), std::string::npos) << keen;

    // Charges: left over maximum.
    itm2_t w = item(wand);
    w.uses = 4;
    EXPECT_NE(u8(itm_mk_card(w, 0)).find("\n<c=g>4</c><c=a>/10 uses</c>"), std::string::npos);
    w.uses = 0;
    EXPECT_EQ(u8(itm_mk_card(w, 0)).find("uses"), std::string::npos);
}

TEST_F(ItmCardTest, BadItemsGiveTheEmptyCard)
{
    for (int32_t id : {0, -1, 250, 1000000000, INT_MIN}) {
        itm2_t it;
        it.id = id;
        EXPECT_EQ(u8(itm_mk_card(it, 15)), "") << id;
    }
}

TEST_F(ItmCardTest, NumberWordsAndMonsterTextsOutsideTheList)
{
    const struct {
        int32_t n;
        const char* want;
    } rows[] = {{0, "Few"},  {1, "One"},  {2, "Few"},   {4, "Few"},   {5, "Some"},       {9, "Some"},
                {10, "Pack"}, {-1, "Few"}, {1000000000, "Pack"}, {INT_MIN, "Few"}};
    for (const auto& r : rows) EXPECT_EQ(u8(num_desc_word(r.n)), r.want) << r.n;

    // Carried weight over capacity: red only above it.
    EXPECT_EQ(u8(mk_wt_load(20, 20)), "<c=#fff8f8ee>20</c><c=a>/20</c><ico=ico/wt> ");
    EXPECT_EQ(u8(mk_wt_load(21, 20)), "<c=#ffee3366>21</c><c=a>/20</c><ico=ico/wt> ");
    EXPECT_EQ(u8(mk_wt_load(INT_MIN, INT_MAX)), "<c=#fff8f8ee>-2147483648</c><c=a>/2147483647</c><ico=ico/wt> ");

    for (int32_t id : {0, 2, 4, -3, 1000000000}) {
        EXPECT_EQ(u8(mon_desc_tip(id)), "") << id;
        EXPECT_EQ(u8(mk_mon_grp_line(id, 3, 2, 0x10000000, 0)), "") << id;
    }
}

TEST_F(ItmCardTest, KindLines)
{
    unit_t pc;
    pc.kind = 2;
    pc.race = 1;
    const std::string no_bld = u8(mk_u_kind_line(pc, 0));
    EXPECT_EQ(no_bld.find("clss/bld_"), std::string::npos) << no_bld;
    pc.bld = 3;
    EXPECT_NE(u8(mk_u_kind_line(pc, 0)).find(" <ico=clss/bld_3 t=#bld_3_ind tk=bld_3>"), std::string::npos);
    pc.aln = 4;
    EXPECT_EQ(u8(mk_u_kind_line(pc, 0)).rfind("<ico=ico/ua_4 t=#ua_4_ind tk=ua_4> <t=#race_1_nb", 0), 0u);

    // A creature without description key or subtypes ends in a line feed only with 0x20000000.
    unit_t mon;
    mon.kind = 1;
    const std::string plain_line = u8(mk_u_kind_line(mon, 0));
    EXPECT_FALSE(plain_line.ends_with("\n")) << plain_line;
    EXPECT_EQ(u8(mk_u_kind_line(mon, 0x20000000)), plain_line + "\n");

    // The level line: bold level mark, the target level when below it, a blank, the kind line.
    mon.lv = 3;
    const std::string lv = u8(mk_u_lv_kind_line(mon, 0, 5));
    EXPECT_TRUE(lv.starts_with("<b>")) << lv;
    EXPECT_NE(lv.find("</b>(5) " + plain_line), std::string::npos) << lv;
    EXPECT_EQ(u8(mk_u_lv_kind_line(mon, 0, 3)).find("(3)"), std::string::npos);
}

}  // namespace
