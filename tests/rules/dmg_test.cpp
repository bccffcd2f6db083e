// Damage terms: the three text grammars, list operations, sizes and the damage texts.
#include <gtest/gtest.h>

#include "rules/disp_flags.h"
#include "rules/dmg.h"
#include "rules_fixture.h"

namespace {

// A term written out field by field, for tables of cases.
dmg_term_t term(int32_t count, int32_t sides, int32_t bonus, uint32_t types = 0, uint32_t flags = 0,
                uint32_t cre = 0, int32_t cd = 0, int32_t bd = 0, int32_t cc = 0, int32_t bc = 0)
{
    // The arguments after bonus default to 0, so term(2, 6, 0, 0x10) means 2d6 with type bit 4 set
    // and no scaling. The short names cd, bd, cc and bc end up in cnt_div, bns_div, cnt_cap and
    // bns_cap.
    dmg_term_t t;
    t.count = count, t.sides = sides, t.bonus = bonus, t.types = types, t.flags = flags, t.cre_flags = cre;
    t.cnt_div = cd, t.bns_div = bd, t.cnt_cap = cc, t.bns_cap = bc;
    return t;
}

std::string show(const dmg_term_t& t)
{
    char buf[200];
    // The seven decimal fields need at most 11 characters apiece and the three hex fields at most
    // 8, so the text fits in 200 bytes. Flags are printed before types, the reverse of the
    // argument order of term().
    snprintf(buf, sizeof buf, "{%d,%d,%d /%d+%d/%d+%d f%x t%x c%x}", t.count, t.sides, t.bonus, t.cnt_div, t.bns_div,
             t.cnt_cap, t.bns_cap, t.flags, t.types, t.cre_flags);
    return buf;
}

std::string show(const dmg_vec_t& v)
{
    // Terms are joined without a separator, since the braces already part them; an empty list
    // gives an empty string.
    std::string s;
    for (const auto& t : v) s += show(t);
    return s;
}

// Sets the display switches for a scope and puts them back.
struct disp_scope_t {
    // The member initialisers run before the constructor body, so these three fields hold the old
    // switch values by the time the body overwrites the globals. The destructor then puts them
    // back even if a scope is left early.
    bool dice = disp_dice, final_dmg = act_desc_final_dmg, sum = disp_sum_dice;
    disp_scope_t(bool d, bool f, bool s) { disp_dice = d, act_desc_final_dmg = f, disp_sum_dice = s; }
    ~disp_scope_t() { disp_dice = dice, act_desc_final_dmg = final_dmg, disp_sum_dice = sum; }
};

TEST(DmgParse, ActionGrammar)
{
    struct case_t {
        const char16_t* text;
        dmg_vec_t want;
    };
    // Letter number i of "spbfclaogtrenv" sets type bit i, so f gives 0x10 and fc gives 0x30. The
    // first slash pair holds divisors and the second caps, the left number for the dice and the
    // right for the bonus: "/2+3/5+10" is cnt_div 2, bns_div 3, cnt_cap 5, bns_cap 10. C, P, H and
    // W store the counts -6, -7, -8 and -9, with the number in sides. W drops letters in favour of
    // its own type bit.
    const case_t cases[] = {
        {u"2d6f", {term(2, 6, 0, 0x10)}},
        {u"2d6fc", {term(2, 6, 0, 0x30)}},
        {u"~1d8+2s", {term(1, 8, 2, 0x2, dmg_flag_miss)}},
        {u"d4", {term(1, 4, 0)}},
        {u"5", {term(0, 0, 5)}},
        {u"1d6-1b", {term(1, 6, -1, 0x8)}},
        {u"2d6x", {term(2, 6, 0, 0x1)}},
        {u"2d6f?c", {term(2, 6, 0, 0x31)}},
        {u"1d6/2+3/5+10e", {term(1, 6, 0, 0x1000, 0, 0, 2, 3, 5, 10)}},
        {u"1d6+1/1+0n", {term(1, 6, 1, 0x2000, 0, 0, 1, 0)}},
        {u"P50", {term(-7, 50, 0)}},
        {u"P25fq", {term(-7, 25, 0, 0x10)}},
        {u"H25e", {term(-8, 25, 0, 0x1000)}},
        {u"Cfc", {term(-6, 0, 0, 0x30)}},
        {u"Cf!c", {term(-6, 0, 0, 0x10)}},
        {u"W2", {term(-9, 2, 0, dmg_type_wpn_bit)}},
        {u"W1fc", {term(-9, 1, 0, dmg_type_wpn_bit)}},
        {u"~W3", {term(-9, 3, 0, dmg_type_wpn_bit, dmg_flag_miss)}},
        {u"2d6f,live,foe", {term(2, 6, 0, 0x10, 0, 0x2000002)}},
        {u"1d4n,non_live", {term(1, 4, 0, 0x2000, 0, 0x1c)}},
        {u"1d4n,", {term(1, 4, 0, 0x2000)}},
        {u"1d4;;2d6f", {term(1, 4, 0), term(0, 0, 0), term(2, 6, 0, 0x10)}},
        {u"", {term(0, 0, 0)}},
        // Garbage reads as numbers 0 and unknown letters as bit 0, never more.
        {u"2d", {term(0, 0, 2, 0x1)}},  // the dice text ends at its last digit
        {u"d", {term(0, 0, 0, 0x1)}},
        {u"P", {term(-7, 0, 0)}},
        {u"!", {term(0, 0, 0, 0x1)}},
        {u",,,,", {term(0, 0, 0, 0, 0, 0x1)}},
        {u"99999999d99999999", {term(99999999, 99999999, 0)}},
        {u"P99999999999", {term(-7, 2147483647, 0)}},
    };
    // Each text is parsed into a fresh list, because the parser appends. EXPECT lets the remaining
    // rows run after a mismatch, and the message shows the text together with the terms it gave.
    for (const case_t& c : cases) {
        dmg_vec_t got;
        dmg_list_parse(c.text, got);
        EXPECT_EQ(got, c.want) << u8(Str(c.text)) << " gave " << show(got);
    }
    // Parsing appends to what the list holds.
    dmg_vec_t v{term(1, 2, 3)};
    dmg_list_parse(u"1d4", v);
    EXPECT_EQ(v, (dmg_vec_t{term(1, 2, 3), term(1, 4, 0)}));
}

TEST(DmgParse, ItemAndNaturalWeaponGrammars)
{
    struct case_t {
        const char* text;
        dmg_vec_t want;
    };
    // Items: no miss mark, no creature part, no scaling.
    const case_t items[] = {
        {"1d8s", {term(1, 8, 0, 0x2)}},
        {"1d6+1p;1d6f", {term(1, 6, 1, 0x4), term(1, 6, 0, 0x10)}},
        {"1d6f,live", {term(1, 6, 0, 0x5051)}},  // "," and "live" are letters here
        {"P10", {term(-7, 10, 0)}},
        {";", {term(0, 0, 0), term(0, 0, 0)}},
    };
    // The item grammar reads everything after the dice as letters. In "1d6f,live" f gives 0x10,
    // the comma and i are unknown and give 0x1, l gives 0x40, v gives 0x4000 and e gives 0x1000,
    // which add up to 0x5051.
    for (const case_t& c : items) {
        dmg_vec_t got;
        dmg_list_parse_itm(c.text, got);
        EXPECT_EQ(got, c.want) << c.text << " gave " << show(got);
    }
    dmg_vec_t none;
    // A null text reads like an empty one: one term of zeros is appended, not an empty list.
    dmg_list_parse_itm(nullptr, none);
    EXPECT_EQ(none, (dmg_vec_t{term(0, 0, 0)}));

    struct nat_t {
        const char16_t* text;
        dmg_term_t want;
    };
    // The natural weapon parser fills a single term and wants dice: a bare "5" comes back as zeros
    // here, while the action grammar turns it into a bonus of 5.
    const nat_t nats[] = {
        {u"1d6sp", term(1, 6, 0, 0x6)},
        {u"2d4+2b", term(2, 4, 2, 0x8)},
        {u"1d3", term(1, 3, 0)},
        {u"5", term(0, 0, 0)},
        {u"", term(0, 0, 0)},
        {u"1d6/2+2s", term(1, 6, 2, 0x2)},  // no scaling parts: the plain dice parser
    };
    for (const nat_t& c : nats) {
        // The term starts with 9 in its fields, so any field the parser fails to overwrite shows
        // up in the comparison.
        dmg_term_t got = term(9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
        dmg_term_parse_nat(c.text, got);
        EXPECT_EQ(got, c.want) << u8(Str(c.text)) << " gave " << show(got);
    }
}

TEST(DmgVec, AddMultiplyAndExtremes)
{
    dmg_vec_t v;
    // A term without a count or without sides is dropped, so neither call changes the list.
    dmg_vec_add(v, 2, 0, 0, 0);
    dmg_vec_add(v, 0, 6, 0, 0);
    EXPECT_TRUE(v.empty());
    // With type 0 and an empty list there is no earlier term to take types from, and the new one
    // gets dmg_type_void_bit.
    dmg_vec_add(v, 2, 6, 0, 0);
    EXPECT_EQ(v, (dmg_vec_t{term(2, 6, 0, dmg_type_void_bit)}));
    // Changing the first term to fire makes inheritance visible: the next add passes types 0 and
    // must come out with 0x10, while the one after it passes 0x20 and must keep that.
    v[0].types = 0x10;
    dmg_vec_add(v, 1, 4, 0x200000, 0);
    dmg_vec_add(v, 1, 4, 0, 0x20);
    EXPECT_EQ(v[1], term(1, 4, 0, 0x10, 0x200000));
    EXPECT_EQ(v[2].types, 0x20u);
    // Type ids are bit numbers, so id 5 is found through the 0x20 of the third term. Ids such as
    // 40 and -1 lie outside a 32-bit mask, where a plain shift would be undefined, and must simply
    // give false.
    EXPECT_TRUE(dmg_vec_has_type(v, 5));
    EXPECT_FALSE(dmg_vec_has_type(v, 3));
    EXPECT_FALSE(dmg_vec_has_type(v, 40));
    EXPECT_FALSE(dmg_vec_has_type(v, -1));

    struct mul_t {
        dmg_vec_t in;
        int32_t n;
        dmg_vec_t want;
    };
    // A positive bonus grows with the count but a penalty stays as it is: 1d8-1 times 3 is 3d8-1.
    // The negative count of a percentage term is a marker and must not be multiplied. Results
    // beyond the int32_t range stop at 2147483647 instead of wrapping.
    const mul_t muls[] = {
        {{term(2, 6, 2, 0x10)}, 3, {term(6, 6, 6, 0x10)}},
        {{term(1, 8, -1)}, 3, {term(3, 8, -1)}},
        {{term(0, 0, 4)}, 2, {term(0, 0, 8)}},
        {{term(-7, 50, 0)}, 3, {term(-7, 50, 0)}},
        // Only the first term grows.
        {{term(1, 6, 1), term(1, 4, 1)}, 2, {term(2, 6, 2), term(1, 4, 1)}},
        {{}, 5, {}},
        {{term(2000000000, 6, 2000000000)}, 2, {term(2147483647, 6, 2147483647)}},
    };
    for (const mul_t& m : muls) {
        // The output list starts with a stray term to show that the product replaces the old
        // contents rather than being appended to them.
        dmg_vec_t out{term(7, 7, 7)};
        dmg_vec_mul(m.in, out, m.n);
        EXPECT_EQ(out, m.want) << show(m.in) << " x" << m.n << " gave " << show(out);
    }

    struct ext_t {
        dmg_vec_t in;
        int32_t lo, hi;
        const char16_t* range;
    };
    // For 2d6, P50 and 1d4+2 the percentage term is passed over, leaving 2+3 = 5 and 12+6 = 18. A
    // dice term with a large penalty is held at 1: 1d4-5 would run from -4 to -1. A flat -3 has no
    // dice and keeps its sign. Equal ends print as one number, and an empty list prints nothing
    // while a zero term prints "0".
    const ext_t exts[] = {
        {{term(2, 6, 1)}, 3, 13, u"3-13"},
        {{term(1, 1, 0)}, 1, 1, u"1"},
        {{term(0, 0, 0)}, 0, 0, u"0"},
        {{term(1, 4, -5)}, 1, 1, u"1"},
        {{term(0, 0, -3)}, -3, -3, u"-3"},
        {{term(2, 6, 0), term(-7, 50, 0), term(1, 4, 2)}, 5, 18, u"5-18"},
        {{term(99999999, 99999999, 0)}, 99999999, 2147483647, u"99999999-2147483647"},
        {{}, 0, 0, u""},
    };
    for (const ext_t& e : exts) {
        EXPECT_EQ(dmg_vec_min(e.in), e.lo) << show(e.in);
        EXPECT_EQ(dmg_vec_max(e.in), e.hi) << show(e.in);
        EXPECT_EQ(u8(dmg_range_text(e.in)), u8(Str(e.range))) << show(e.in);
    }
}

TEST(DmgVec, LevelDiceAndWeaponSizes)
{
    // The dice code is count times 100 plus sides, so 206 is 2d6. The factors match (lv + 1) / 2
    // in whole numbers, with a floor of 1: level 5 gives 3 and therefore 6d6.
    const int32_t factors[] = {1, 1, 1, 2, 2, 3, 3};  // levels 0..6
    for (int32_t lv = 0; lv <= 6; ++lv) {
        dice_t d = dice_by_lv2(206, lv);
        EXPECT_EQ(d.count, 2 * factors[lv]) << lv;
        EXPECT_EQ(d.sides, 6) << lv;
    }
    // A code with no hundreds, such as 6, counts as one die, and a negative level still uses
    // factor 1.
    EXPECT_EQ(dice_by_lv2(6, -4).count, 1);

    struct size_t_ {
        dice_plus_t in;
        int32_t size;
        dice_plus_t want;
    };
    // Size 5 leaves the dice as they are. Small dice can shrink to a flat 1, as 1d3 does at size
    // 2, or to nothing, as 1d2 does at size 1. A bonus passed in is not carried over: 1d8+3 at
    // size 7 gives 2d6 with bonus 0. Size 0 yields no damage, whereas -3 returns the dice
    // unchanged.
    const size_t_ cases[] = {
        {{1, 8, 0}, 7, {2, 6, 0}},  {{1, 8, 3}, 7, {2, 6, 0}},  {{3, 6, 0}, 7, {5, 6, 0}},
        {{3, 6, 0}, 1, {1, 6, 0}},  {{1, 2, 0}, 1, {0, 0, 0}},  {{1, 3, 0}, 2, {0, 0, 1}},
        {{1, 2, 0}, 4, {0, 0, 1}},  {{2, 10, 0}, 9, {4, 8, 0}}, {{1, 8, 0}, 0, {0, 0, 0}},
        {{2, 6, 0}, 5, {2, 6, 0}},  {{1, 12, 0}, 6, {3, 6, 0}}, {{1, 8, 0}, 12, {8, 8, 0}},
        {{1, 8, 0}, -3, {1, 8, 0}}, {{1, 5, 0}, 5, {1, 5, 0}},
    };
    for (const auto& c : cases) {
        dice_plus_t r = wpn_dice_by_size(c.in, c.size);
        EXPECT_EQ(std::tie(r.count, r.sides, r.bonus), std::tie(c.want.count, c.want.sides, c.want.bonus))
            << c.in.count << "d" << c.in.sides << " at size " << c.size;
    }
    // Unlike wpn_dice_by_size, dice_resize works in place and keeps the bonus, so 1d8+3 at size 7
    // becomes 2d6+3.
    dice_plus_t d{1, 8, 3};
    dice_resize(d, 7);
    EXPECT_EQ(std::tie(d.count, d.sides, d.bonus), std::make_tuple(2, 6, 3));
    dice_plus_t keep{1, 5, 2};
    dice_resize(keep, 5);
    EXPECT_EQ(std::tie(keep.count, keep.sides, keep.bonus), std::make_tuple(1, 5, 2));
}

class DmgTextTest : public RulesTextTest {};

TEST_F(DmgTextTest, TypeTable)
{
    const dmg_type_t& fire = dmg_type_by_id(4);
    EXPECT_EQ(u8(fire.k), "fire");
    EXPECT_EQ(u8(fire.n), "fire");
    EXPECT_EQ(fire.clr, 0xffee3311u);
    EXPECT_EQ(fire.ch, u'f');
    EXPECT_EQ(std::tie(fire.pwr_dr_pass, fire.pwr_res100, fire.pwr_res200, fire.pwr_res50, fire.pwr_vuln),
              std::make_tuple(203, 215, 227, 239, 251));
    const dmg_type_t& tox = dmg_type_by_id(10);
    EXPECT_EQ(std::tie(tox.pwr_dr_pass, tox.pwr_vuln), std::make_tuple(207, 255));
    const dmg_type_t& sonic = dmg_type_by_id(8);
    EXPECT_EQ(std::tie(sonic.pwr_dr_pass, sonic.pwr_vuln, sonic.ch), std::make_tuple(0, 0, u'o'));
    EXPECT_EQ(dmg_type_by_id(14).pwr_vuln, 259);
    EXPECT_EQ(u8(dmg_type_by_id(30).k), "dr_evil");
    EXPECT_EQ(dmg_type_by_id(21).ch, 0);
    // Comparing addresses proves that an id outside the table yields record 0 itself, not a copy
    // or another blank record.
    EXPECT_EQ(&dmg_type_by_id(31), &dmg_type_by_id(0));
    EXPECT_EQ(&dmg_type_by_id(-4), &dmg_type_by_id(0));
    // The position in the string is the type id minus 1. Type 0 has no letter here because 0 is
    // also the answer for an unknown letter. Both directions of the mapping are checked, so
    // letters and records must change together.
    const char16_t* letters = u"spbfclaogtrenv";
    for (int32_t i = 1; i <= 14; ++i) {
        EXPECT_EQ(dmg_letter_type(letters[i - 1]), i);
        EXPECT_EQ(dmg_type_by_id(i).ch, letters[i - 1]);
    }
    EXPECT_EQ(dmg_letter_type(u'x'), 0);
    EXPECT_EQ(dmg_letter_type(0), 0);
    // Names come out in rising bit order, whatever order the bits were combined in.
    EXPECT_EQ(u8(dmg_types_names(term(1, 6, 0, 0x10 | 0x20 | 0x2))), "slashing/fire/cold");
    EXPECT_EQ(u8(dmg_types_names(term(1, 6, 0, 0))), "");
    // Type 0 stands for damage reduction in the "or rd" look-up.
    EXPECT_EQ(dmg_type_or_rd(0).n, t(u"s_rd"));
    EXPECT_EQ(dmg_type_or_rd(0).clr, 0xff6699eeu);
    EXPECT_EQ(&dmg_type_or_rd(5), &dmg_type_by_id(5));
    // The damage reduction name belongs to the look-up alone; record 0 of the table must still
    // have an empty name afterwards.
    EXPECT_TRUE(dmg_type_by_id(0).n.empty());
}

TEST_F(DmgTextTest, EntryTexts)
{
    disp_scope_t on(true, true, false);
    const Str dmg = t(u"dmg");
    // The colour is written as eight hex digits, so a term without a type, whose colour is 0, is
    // still wrapped in a "#00000000" tag.
    auto c = [](uint32_t colour, const Str& s) { return u8(str_fmt(u"<c=#%08x>%s</c>", colour, s)); };
    struct case_t {
        const char16_t* text;
        uint32_t flags;
        std::string want;
    };
    // Flag 1 asks for the short form, which drops colour, type, miss note and creature note. With
    // two types the first one gives both name and colour, so "2d6+1fc" reads as fire. An untyped
    // term has an empty name, which leaves two spaces before the damage word.
    const case_t cases[] = {
        {u"2d6f", 0, c(0xffee3311, str_fmt(u"2d6 fire %s", dmg))},
        {u"2d6+1fc", 0, c(0xffee3311, str_fmt(u"2d6+1 fire %s", dmg))},
        {u"2d6v", 0, c(0xffee3366, str_fmt(u"2d6 %s", dmg))},
        {u"1d4", 0, c(0, str_fmt(u"1d4  %s", dmg))},
        {u"2d6f", 1, "2d6"},
        {u"W2", 0, c(0xffb0c4de, str_fmt(u"%s x2", t(u"wpn_dmg")))},
        {u"W1", 0, c(0xffb0c4de, t(u"wpn_dmg"))},
        {u"H25", 0, u8(str_fmt(u"<c=g>%s</c>", t(u"s_heal_25_mhp")))},
        {u"H30e", 0, c(0xff66ee99, str_fmt(u"30%% Max HP positive energy %s", dmg))},
        {u"P100", 1, u8(t(u"instant_death"))},
        {u"P40", 1, "40% Cur HP"},
        {u"Cf", 1, u8(t(u"s_self_sel"))},
        {u"~1d6f", 0, c(0xffee3311, str_fmt(u"1d6 fire %s", dmg)) + u8(str_fmt(u"<f=n-> (%s)</f>", t(u"miss")))},
        {u"1d6e,ud", 0,
         c(0xff66ee99, str_fmt(u"1d6 positive energy %s", dmg)) + "<f=n-> against undead</f>"},
        {u"~1d6e,ud", 1, "1d6"},
    };
    for (const case_t& k : cases) {
        dmg_vec_t v;
        dmg_list_parse(k.text, v);
        EXPECT_EQ(u8(dmg_entry_text(v[0], k.flags)), k.want) << u8(Str(k.text));
    }
    dmg_vec_t two;
    dmg_list_parse(u"2d6f;1d4c", two);
    // Entries are joined by a line break with none after the last, and each keeps its own colour.
    EXPECT_EQ(u8(dmg_list_text(two)),
              c(0xffee3311, str_fmt(u"2d6 fire %s", dmg)) + "\n" + c(0xff11eeee, str_fmt(u"1d4 cold %s", dmg)));
    EXPECT_EQ(u8(dmg_list_text({})), "");
}

TEST_F(DmgTextTest, DisplaySwitchesChooseTheDiceForm)
{
    dmg_vec_t v;
    // The term has bonus 2, both divisors 2 and the caps 5 and 3, so the same input can show
    // scaling in one form and hide it in the others.
    dmg_list_parse(u"1d6+2/2+2/5+3v", v);
    {
        disp_scope_t s(true, true, false);
        EXPECT_EQ(u8(dmg_entry_text(v[0], 1)), "1d6+2");
    }
    {
        // With final damage switched off the scaling is spelled out: the per-level text follows
        // the dice and the bonus separately, each with its own divisor.
        disp_scope_t s(true, false, false);
        EXPECT_EQ(u8(dmg_entry_text(v[0], 1)), u8(str_fmt(u"1d6%s+2%s", str_fmt(t(u"s_per_cl_f").c_str(), 2),
                                                          str_fmt(t(u"s_per_cl_f").c_str(), 2))));
    }
    {
        // With dice switched off the term is shown as its range, 1+2 to 6+2.
        disp_scope_t s(false, true, false);
        EXPECT_EQ(u8(dmg_entry_text(v[0], 1)), "3-8");
    }
}

TEST_F(DmgTextTest, AmountTexts)
{
    struct case_t {
        const char16_t* text;
        bool sum;
        std::optional<int32_t> max_hp;
        std::string want;
    };
    // Without summing, the ranges add up over the terms: 3+1+2 = 6 and 13+4+8 = 25. With summing,
    // dice of equal sides merge across damage types, so 1d4 and 2d4 become 3d4. Healing turns into
    // a number once the maximum hit points are known, rounded down: 25% of 41 gives 10.
    const case_t cases[] = {
        {u"2d6+1f", false, {}, "3-13"},
        {u"2d6+1f;1d4c;2d4", false, {}, "6-25"},
        {u"2d6+1f;1d4c;2d4", true, {}, "2d6+1+3d4"},
        {u"1d8", true, {}, "1d8"},
        {u"P100", false, {}, u8(t(u"instant_death"))},
        {u"P30", false, {}, u8(str_fmt(u"30%% %s", t(u"s_tgt_chp")))},
        {u"H25", false, {}, u8(t(u"s_heal_25_mhp"))},
        {u"H25", false, 41, "10"},
        {u"H50", false, {}, u8(str_fmt(u"50%% %s", t(u"s_tgt_mhp")))},
        {u"H100", false, 37, "37"},
        {u"C", false, {}, u8(t(u"s_self_sel"))},
        {u"W1", false, {}, u8(str_fmt(u"%s x1", t(u"wpn_dmg")))},
    };
    for (const case_t& k : cases) {
        disp_scope_t s(true, true, k.sum);
        dmg_vec_t v;
        dmg_list_parse(k.text, v);
        EXPECT_EQ(u8(dmg_amount_text(v, k.max_hp)), k.want) << u8(Str(k.text));
    }
    EXPECT_EQ(u8(dmg_amount_text({})), "");
    EXPECT_EQ(u8(dmg_dice_text({})), "");
}

TEST_F(DmgTextTest, ExplanationLines)
{
    disp_scope_t s(true, true, false);
    // The hook supplies power names, so the wanted lines depend on the id alone.
    dmg_pwr_name_hook_set([](int32_t id) { return str_fmt(u"Power %d", id); });
    dmg_vec_t v;
    Str expl;
    // Level dice only add to damage that already exists: on an empty list neither the terms nor
    // the explanation change.
    dmg_vec_add_lv_dice(7, v, 206, 5, expl);
    EXPECT_TRUE(v.empty());
    EXPECT_TRUE(expl.empty());
    dmg_vec_add_term(12, v, term(1, 6, 2, 0x10), expl);
    // Level 5 triples 2d6 to 6d6, and the new term takes the fire type of the one before it.
    dmg_vec_add_lv_dice(13, v, 206, 5, expl);
    // The hook is global, so it is removed before later tests can see it.
    dmg_pwr_name_hook_set(nullptr);
    EXPECT_EQ(v, (dmg_vec_t{term(1, 6, 2, 0x10), term(6, 6, 0, 0x10)}));
    EXPECT_EQ(u8(expl), "<c=g>+1d6+2</c>\tPower 12\n<c=g>+6d6</c>\tPower 13\n");
}

}  // namespace
