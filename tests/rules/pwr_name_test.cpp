// Power names: the name mark's pieces in order under each flag, the class icon columns and the
// spell levels by class.
#include <gtest/gtest.h>

#include "base/utf.h"
#include "rules/cls.h"
#include "rules/pwr.h"
#include "rules/pwr_name.h"

namespace {

// Action power: an active power (not passive) for the tier mark.
struct act_pwr_t : Pwr {
    // Kind 0 is what makes the record active. The plain Pwr used for feat keeps the base class's
    // answer and counts as passive.
    int32_t act_kind() const override { return 0; }
};

// UTF-8 of a mark for readable failures.
std::string pn_u8(const Str& s) { return utf8_from_wcs(s.view()); }

class PwrNameTest : public ::testing::Test {
protected:
    // The two records differ on purpose: feat has no short name, flags or classes, while spell has
    // them all. The stub marks are visible text, so their place in the result can be compared.
    void SetUp() override
    {
        clss_spl_ico = {3, 5, 9};
        feat.id = 12;
        feat.n = Str(u"Power Attack");
        spell.id = 40;
        spell.n = Str(u"Fire Ball");
        spell.a = Str(u"Fireball");
        spell.flags = 0x10;
        spell.cls_ids = {9, 3};
        spell.cls_lvs = {3, 3};
        pwr_name_hooks().tier_mark = [](const Pwr&, uint32_t) { return Str(u"<T>"); };
        pwr_name_hooks().suffix = [](const Pwr&) { return Str(u"<S>"); };
    }
    void TearDown() override
    {
        clss_spl_ico = icos_;
        pwr_name_hooks() = hooks_;
    }

    Pwr feat;
    act_pwr_t spell;

private:
    // Filled when the fixture is built, which is before SetUp, so both copies hold the values from
    // before the test and TearDown can put them back.
    std::vector<int32_t> icos_ = clss_spl_ico;
    pwr_name_hooks_t hooks_ = pwr_name_hooks();
};

TEST_F(PwrNameTest, NamePiecesInOrder)
{
    struct row_t {
        const char* what;
        Str got;
        const char* want;
    };
    // The marks are made while this table is filled, before feat is changed below. Icon columns
    // follow clss_spl_ico, here 3, 5, 9, and not the spell's own order 9, 3; the missing class 5
    // leaves a 16-wide gap.
    const row_t rows[] = {
        {"passive feat: no tier mark, full name without a short one", mk_pwr_name_p(feat, 0), "Power Attack"},
        {"active: tier mark and short name", mk_pwr_name_p(spell, 0), "<T> Fireball"},
        {"full name", mk_pwr_name_p(spell, pn_full), "<T> Fire Ball"},
        {"link", mk_pwr_name_p(feat, pn_link), "<t=#pwr_12>Power Attack</t>"},
        {"suffix inside the link", mk_pwr_name_p(feat, pn_link | pn_suffix), "<t=#pwr_12>Power Attack<S></t>"},
        {"class icons before the link", mk_pwr_name_p(spell, pn_cls_icos | pn_link),
         "<ico=clss/cls_3><dx=16><ico=clss/cls_9> <t=#pwr_40><T> Fireball</t>"},
        {"no class icons without flag 0x10", mk_pwr_name_p(feat, pn_cls_icos), "Power Attack"},
        {"title", mk_pwr_title(feat, 0), "<h2 c=y>Power Attack</h2>"},
        {"paren", mk_paren_int(-3), "(-3)"},
        {"no target kinds for an empty mask", mk_tgt_kinds(0), ""},
    };
    for (const auto& r : rows) EXPECT_EQ(pn_u8(r.got), r.want) << r.what;

    feat.flags2 = 0x1000000;
    EXPECT_EQ(pn_u8(mk_pwr_name_p(feat, 0)), "<T> Power Attack") << "passive with the always-show flag";
    pwr_name_hooks() = pwr_name_hooks_t();
    EXPECT_EQ(pn_u8(mk_pwr_name_p(spell, 0)), "Fireball") << "no tier mark, no blank";
}

TEST_F(PwrNameTest, ClassColumnsAndSpellLevels)
{
    Str s;
    EXPECT_EQ(pn_u8(mk_pwr_cls_icos(s, feat)), "<dx=16><dx=16><dx=16>") << "empty class list";
    act_pwr_t a;
    // Ids and levels pair up by position. Class 7 has no icon column, so its level 1 group is
    // absent; level 2 shows 9 before 3, in list order, and level 4 shows 5.
    a.cls_ids = {9, 7, 3, 5};
    a.cls_lvs = {2, 1, 2, 4};
    // Emptied so that the three gaps written above cannot stand in front of the next result.
    s = Str();
    EXPECT_EQ(pn_u8(mk_act_cls_icos(s, a)),
              "<ico=ico/_n_32_20_2 bg=ico/_io_16><ico=clss/cls_9><ico=clss/cls_3>"
              "<ico=ico/_n_32_20_4 bg=ico/_io_16><ico=clss/cls_5>");
}

}  // namespace
