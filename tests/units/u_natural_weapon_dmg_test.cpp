// Natural and unarmed damage: dice by entry and size, the data's advancement functions, the
// unarmed class's levels with its damage-reduction kinds and enhancement; natural weapon and
// material texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/dice.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "items/itm.h"
#include "rules/aln.h"
#include "rules/cls.h"
#include "rules/hr.h"
#include "rules/race.h"
#include "units/combat/u_atk_record.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace u_nwpn_dmg_test {

// Races: 4 plain medium, 3 plain small (size 4), 6 claws (2 attacks, explicit d6) and a secondary bite,
// 7 a single bite with default dice, 8 a large single bite, 9 three natural weapons.
constexpr int32_t r_plain = 4, r_small = 3, r_claws = 6, r_bite = 7, r_big_bite = 8, r_three = 9;

// Lua: the races, and the two advancement functions answering by a global "adv" mode.
const char* const fixture_lua = R"(
items = {}
races = { [3] = { k = 'sm', sz = 4, t = 1 }, [4] = { k = 'h', sz = 5, t = 1 },
  [6] = { k = 'c', sz = 5, t = 1, nwpns = { 2, 2006, 1, 100004 } },
  [7] = { k = 'b', sz = 5, t = 1, nwpns = { 1, 0 } },
  [8] = { k = 'bb', sz = 7, t = 1, nwpns = { 1, 0 } },
  [9] = { k = 't', sz = 5, t = 1, nwpns = { 2, 2006, 1, 100004, 3, 1000 } } }
adv = 'same'
function adv_nwpn_dmg(level, dice)
  if adv == 'same' then return dice end
  if adv == 'bigger' then return '3d8' end
  if adv == 'fail' then error('boom') end
  if adv == 'junk' then return 'many' end
  return nil
end
function adv_mnk_unarm_dmg(level, size)
  if adv == 'fail' then error('boom') end
  if adv == 'junk' then return {} end
  if size == 's' then return '1d2' end
  if size == 'l' then return '2d8' end
  if level >= 16 then return '2d10' end
  return '1d10'
end
)";

// Natural damage test: the fixture races; the unit hooks and house rules restored afterwards.
class NwpnDmgTest : public LuaTest {
protected:
    void SetUp() override
    {
        // Order matters: old item and race data go first, the Lua tables are set next, and
        // load_races() then reads them. Loading before the script ran would miss the fixture's
        // races.
        LuaTest::SetUp();
        saved_unit = unit_hooks();
        saved_adv = hr_nwpn_adv;
        itm_base_reset();
        races_reset();
        itm_base_bind();
        ASSERT_TRUE(run(fixture_lua));
        load_races();
        // Replaced by a hook that does nothing, so recalculating a unit has no effect outside this
        // test.
        unit_hooks().recalc_seen = [](unit_t&) {};
    }
    void TearDown() override
    {
        // Undone before the base fixture's TearDown, in the reverse of SetUp, so the data taken
        // from Lua is dropped before the base cleans up.
        unit_hooks() = saved_unit;
        hr_nwpn_adv = saved_adv;
        nwpn_tpl_hook() = nullptr;
        races_reset();
        itm_base_reset();
        LuaTest::TearDown();
    }
    // Record of an attack with a weapon template, its first damage term holding the template's dice.
    static atk_info_t info_of(int32_t tpl)
    {
        atk_info_t info;
        info.weapon.set(tpl, 1);
        const dmg_term_t& d = info.weapon.tmpl().wpn.dmg;
        // Stores a copy of the term: nwpn_dmg() changes dice and types in the record, and the
        // shared template has to stay as it was for the next row.
        info.dmgs.push_back(d);
        return info;
    }
    static Str line(const Str& dice, const Str& label)
    {
        // Must match the text nwpn_dmg() writes character for character, including the tab and the
        // closing line break, since whole texts are compared.
        return str_fmt(u"<b c=y>%s</b>\t%s\n", dice.c_str(), label.c_str());
    }
    static Str base_with(const Str& who)
    {
        // Size and race lines wrap their source in this form; the advancement and class lines use
        // the bare name instead.
        return str_fmt(u"%s (%s)", get_text(u"base_v").n.c_str(), who.c_str());
    }
    // Picks how both Lua functions answer. "fail" raises an error in each, "junk" gives a word
    // without dice from one and a table from the other, and a mode the script does not know, such
    // as "nil", makes adv_nwpn_dmg return nil.
    void set_adv(const char* mode) { ASSERT_TRUE(run(std::string("adv = '") + mode + "'")); }

    unit_hooks_t saved_unit;
    int32_t saved_adv = 0;
};

// One attack and what it must give.
struct row_t {
    std::string name;       // what the row shows
    int32_t race = r_plain; // race id
    int32_t monk = 0;       // level in the unarmed class
    int32_t lv = 1;         // unit level
    int32_t slot = 26;      // attack slot
    int32_t tpl = 26;       // weapon template of the record
    const char* adv = "same";  // advancement function mode
    int32_t hr_adv = 1;     // "hr_nwpn_adv"
    bool p387 = false;      // power 387 known
    int32_t eff108 = -1;    // item effect 108's value (-1 none)
    dice_t dice;            // expected dice of the first term
    int32_t enh = 0;        // expected weapon enhancement
    uint32_t types = 0;     // expected extra type bits on the first term
    int32_t eflags = 0;     // expected entry flags
    std::vector<std::pair<std::string, std::string>> lines;  // expected (dice, label) lines; labels:
                                                             // "size:N", "race", "adv", "monk"
};

// Runs nwpn_dmg() on a fresh unit for each row and checks the first damage term, the enhancement,
// the entry flags and the explaining text together. Dice pass through the race entry or size, then
// the advancement function, then the unarmed class, and a step that changes nothing leaves no
// line.
TEST_F(NwpnDmgTest, DiceLinesAndLevelsByAttack)
{
    // Silver and cold iron share one constant because the rows expect them to arrive together.
    const uint32_t magic = 1u << 25, alsv_cdir = (1u << 22) | (1u << 23), law = 1u << 27, adam = 1u << 24;
    // Enhancement is the level divided by 5, rounded down: a natural weapon gets 0 at level 4, 1
    // at 5 and 2 at 10. The unarmed class needs power 387 for it: 1 at level 9, and with item
    // effect 108 adding 6 to level 10, 16 / 5 = 3. Class dice count when they are bigger: 2d8
    // replaces 1d8 and adds a second line, while 1d2 against 1d2 leaves the size line alone.
    const std::vector<row_t> rows = {
        {"unarmed, medium: the template's dice, no line", r_plain, 0, 1, -4, 26, "same", 1, false, -1,
         {1, 3}, 0, 0, 0, {}},
        {"unarmed, small: resized with a size line", r_small, 0, 1, -4, 26, "same", 1, false, -1,
         {1, 2}, 0, 0, 0, {{"1d2", "size:4"}}},
        {"claws: explicit dice named by the race, enhancement by level", r_claws, 0, 10, 26, 2, "same", 1,
         false, -1, {1, 6}, 2, 0, 0, {{"1d6", "race"}}},
        {"bite: default dice at medium size, nothing to say", r_bite, 0, 4, 26, 1, "same", 1, false, -1,
         {1, 6}, 0, 0, 0, {}},
        {"large bite: resized with a size line", r_big_bite, 0, 1, 26, 1, "same", 1, false, -1,
         {1, 8}, 0, 0, 0, {{"1d8", "size:7"}}},
        {"advancement gives other dice", r_bite, 0, 5, 26, 1, "bigger", 1, false, -1,
         {3, 8}, 1, 0, 0, {{"3d8", "adv"}}},
        {"advancement off", r_bite, 0, 5, 26, 1, "bigger", 0, false, -1, {1, 6}, 1, 0, 0, {}},
        {"advancement fails: dice kept", r_bite, 0, 5, 26, 1, "fail", 1, false, -1, {1, 6}, 1, 0, 0, {}},
        {"advancement gives no dice: dice kept", r_bite, 0, 5, 26, 1, "junk", 1, false, -1, {1, 6}, 1, 0, 0, {}},
        {"advancement gives nothing: dice kept", r_bite, 0, 5, 26, 1, "nil", 1, false, -1, {1, 6}, 1, 0, 0, {}},
        {"unarmed strike of a clawed unit takes the claw and the natural mark", r_claws, 0, 1, -4, 26, "same",
         1, false, -1, {1, 6}, 0, 0, 0x10000, {{"1d6", "race"}}},
        {"unarmed class level 9: bigger dice; 387 adds magic, silver and cold iron", r_plain, 9, 9, -4, 26,
         "same", 1, true, -1, {1, 10}, 1, magic | alsv_cdir, 0, {{"1d10", "monk"}}},
        {"unarmed class level 9 without 387: dice only", r_plain, 9, 9, -4, 26, "same", 1, false, -1,
         {1, 10}, 0, 0, 0, {{"1d10", "monk"}}},
        {"item effect 108 adds levels: 16 gives every kind", r_plain, 10, 10, -4, 26, "same", 1, true, 6,
         {2, 10}, 3, magic | alsv_cdir | law | adam, 0, {{"2d10", "monk"}}},
        {"level 3 with 387: no kind yet", r_plain, 3, 3, -4, 26, "same", 1, true, -1, {1, 10}, 0, 0, 0,
         {{"1d10", "monk"}}},
        {"class dice replace smaller natural dice", r_big_bite, 2, 2, 26, 1, "same", 1, false, -1,
         {2, 8}, 0, 0, 0, {{"1d8", "size:7"}, {"2d8", "monk"}}},
        {"equal class dice do not replace", r_small, 2, 2, -4, 26, "same", 1, false, -1,
         {1, 2}, 0, 0, 0, {{"1d2", "size:4"}}},
        {"class function fails: dice kept", r_plain, 9, 9, -4, 26, "fail", 1, false, -1, {1, 3}, 0, 0, 0, {}},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        unit_t u;
        u.race = r.race;
        u.lv = r.lv;
        // The row's monk value just switches the class on. The class level itself comes from u.lv,
        // so rows with the class give both the same number.
        if (r.monk) u.cls = 6;
        if (r.p387) u.pwrs.add(387, false);
        if (r.eff108 >= 0) {
            u.itm_effs = {108};
            // A flat list of id and value pairs, here a single pair for effect 108.
            u.itm_vals = {108, r.eff108};
        }
        // A global house rule, so each row sets it anew; otherwise the row that turns advancement
        // off would affect those after it.
        hr_nwpn_adv = r.hr_adv;
        set_adv(r.adv);
        atk_info_t info = info_of(r.tpl);
        // Taken before the call, because nwpn_dmg() adds its type bits to this same term.
        const uint32_t types0 = info.dmgs.front().types;
        nwpn_dmg(u, r.slot, info);
        EXPECT_EQ(info.dmgs.front().count, r.dice.count);
        EXPECT_EQ(info.dmgs.front().sides, r.dice.sides);
        // Masks out the bits the template brought along, leaving those the call added.
        EXPECT_EQ(info.dmgs.front().types & ~types0, r.types);
        EXPECT_EQ(info.weapon.enh, r.enh);
        EXPECT_EQ(info.entry.flags, r.eflags);
        Str want;
        // Builds the expected text in the order of the row's lines. A row without lines expects an
        // empty text, so it also proves that kept dice are not explained.
        for (const auto& [dice, label] : r.lines) {
            Str lab;
            // The number follows the five characters of "size:", so "size:4" looks up the name of
            // size 4.
            if (label.rfind("size:", 0) == 0)
                lab = base_with(usize_rec(std::stoi(label.substr(5))).n);
            else if (label == "race")
                lab = base_with(race_by_id(r.race).n);
            else if (label == "adv")
                lab = get_text(u"s_mon_adv").n;
            else
                lab = cls_by_id(6).n;
            // The row holds UTF-8 and the built text is a Str, so the dice are converted first.
            Str d;
            d.assign_utf8(dice.c_str());
            want += line(d, lab);
        }
        EXPECT_EQ(info.dmg_txt, want);
    }
}

// The levels per point of enhancement come from Lua and may be unusable. Zero and negative values
// must give no bonus instead of a division by zero or a negative one.
TEST_F(NwpnDmgTest, EnhancementDivisorsBelowOneRaiseNothing)
{
    for (const char* per : {"0", "-3", "'x'"}) {
        SCOPED_TRACE(per);
        // Both divisors get the same value, because this unit has a natural weapon as well as the
        // unarmed class with power 387, and either could raise the enhancement.
        ASSERT_TRUE(run(std::string("nwpn_bns_lvs = ") + per + "\nmnk_unarm_bns_lvs = " + per));
        unit_t u;
        u.race = r_bite;
        u.lv = 20;
        u.cls = 6;
        u.pwrs.add(387, false);
        atk_info_t info = info_of(1);
        nwpn_dmg(u, 26, info);
        // "x" is no number: the default of 5 holds.
        EXPECT_EQ(info.weapon.enh, std::string(per) == "'x'" ? 4 : 0);
    }
}

// Primary weapons come first and secondary ones on a second line, each under its own heading.
// Names are taken from the weapon templates, so the test holds for whatever texts are loaded.
TEST_F(NwpnDmgTest, NaturalWeaponsText2NamesPrimaryAndSecondary)
{
    const Str p = get_text(u"s_primary").n, s = get_text(u"s_secondary").n;
    const Str claw = nwpn_itm(2).tmpl().n, bite = nwpn_itm(1).tmpl().n, third = nwpn_itm(3).tmpl().n;
    auto head = [](const Str& t) { return str_fmt(u"<b c=ty>%s: </b>", t.c_str()); };
    const Str hp = head(p), hs = head(s);
    unit_t u;
    u.race = r_bite;
    // A single attack is written without a count, and without secondary weapons there is no second
    // line or trailing break.
    EXPECT_EQ(nwpns_text2(u), str_fmt(u"%s%s", hp.c_str(), bite.c_str()));
    u.race = r_claws;
    // Two claw attacks put the count before the name; the single bite on the next line has none.
    EXPECT_EQ(nwpns_text2(u), str_fmt(u"%s2 %s\n%s%s", hp.c_str(), claw.c_str(), hs.c_str(), bite.c_str()));
    u.race = r_three;
    // Further weapons join the secondary line after a comma instead of opening a line of their
    // own.
    EXPECT_EQ(nwpns_text2(u), str_fmt(u"%s2 %s\n%s%s, %s", hp.c_str(), claw.c_str(), hs.c_str(), bite.c_str(),
                                      third.c_str()));
    u.race = r_plain;
    // No natural weapons means an empty text, without even a heading.
    EXPECT_EQ(nwpns_text2(u), Str());
}

// Checks both ends of each level band: nothing up to 3, then new texts from 4, 7, 10 and 16, with
// no upper limit. One text is returned, that of the highest band reached, whereas nwpn_dmg() adds
// the type bits of the lower bands too. A level of -1 is accepted and gives an empty text.
TEST_F(NwpnDmgTest, MaterialTextByLevel)
{
    const struct {
        int32_t lv;
        Str want;
    } rows[] = {
        {-1, Str()}, {3, Str()}, {4, get_text(u"s_rare_e0").n}, {6, get_text(u"s_rare_e0").n},
        {7, get_text(u"s_alsv").n}, {9, get_text(u"s_alsv").n}, {10, u_aln_by_id(12).n},
        {15, u_aln_by_id(12).n}, {16, get_text(u"s_adam").n}, {40, get_text(u"s_adam").n},
    };
    for (const auto& r : rows) EXPECT_EQ(dr_mat_text(r.lv), r.want) << r.lv;
}

}  // namespace u_nwpn_dmg_test
