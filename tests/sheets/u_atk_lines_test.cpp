// Attack lines over bundled units: the ammunition marks (unlimited, counted, the red 0), the
// "none" mark of a missing ranged attack, attack details outside the records, and bit lists;
// over every bundled build and monster the lines and their link texts are well-formed.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "app/mtxt_check.h"
#include "base/str_test_util.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_db.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/pwr_name.h"
#include "rules/u_bld.h"
#include "sheets/sheet_opts.h"
#include "sheets/u_atk_lines.h"
#include "units/combat/u_atk_record.h"
#include "units/progress/u_lv_dev.h"
#include "units/record/u_unit.h"
#include "units/u_names_bundled_fixture.h"

namespace {

// Bundled templates: the longbow and its arrows.
constexpr int32_t longbow = 61, arrows = 166;

// Several tests here change data that outlives them, such as an item template, a power's short
// name or u_pnl_combine_atks. Each of these keeps the old value first and puts it back at its end,
// because later tests read the same data.
class UAtkLinesTest : public UNamesBundledFixture {};

TEST_F(UAtkLinesTest, AmmunitionMarks)
{
    unit_t u;
    itm2_t bow;
    bow.set(longbow, 1);
    // A wflags of 0 keeps the template's own flags. The arrows field fills equipment slot 2, while
    // a thrown weapon counts its own stack: bow is set with a count of 1, so flag 0x100 without an
    // enhancement gives [1] although the slot is empty.
    struct row_t {
        const char* what;
        int32_t id, arrows, enh, wflags;
        bool lng;
        std::string want;
    } const rows[] = {
        {"no arrows: a red 0", 3, 0, 0, 0, false, " <c=fc_bb>[<c=r>0</c>]</c>"},
        {"arrows counted", 3, 20, 0, 0, false, " <c=fc_bb>[20]</c>"},
        {"melee action: nothing", 2, 20, 0, 0, false, ""},
        {"a thrown weapon with an enhancement flies back", 3, 0, 1, 0x100, false, " <c=fc_bb>[\u221e]</c>"},
        {"the other thrown flag, long", 3, 0, 1, 0x200, true, "\n\n<c=y b>Ammunition: </c>\u221e"},
        {"thrown without enhancement: the stack counts", 3, 0, 0, 0x100, false, " <c=fc_bb>[1]</c>"},
        {"no arrows, long", 3, 0, 0, 0, true, "\n\n<c=y b>Ammunition: </c>0"},
    };
    // The weapon flags belong to the template and not to bow, so the const is cast away to try the
    // thrown flags on the longbow.
    itm_t& tp = const_cast<itm_t&>(bow.tmpl());
    const uint32_t f0 = tp.wpn.wflags;
    for (const row_t& r : rows) {
        // Flags are set afresh for each row, so the 0x100 of one row does not reach the next,
        // which expects the longbow's own behaviour.
        tp.wpn.wflags = r.wflags != 0 ? r.wflags : f0;
        // Emptied each time, or the 20 arrows of an earlier row would still be counted in the rows
        // that expect 0.
        u.eqpts.eqps[2].clear();
        if (r.arrows > 0) u.eqpts.eqps[2].set(arrows, r.arrows);
        bow.enh = r.enh;
        EXPECT_EQ(u8(mk_ammo_txt(u, bow, r.id, r.lng)), r.want) << r.what;
    }
    tp.wpn.wflags = f0;
    itm2_t stone;
    stone.set(arrows, 5);
    EXPECT_EQ(u8(mk_ammo_txt(u, stone, 3, false)), "") << "not a weapon";
}

TEST_F(UAtkLinesTest, MissingAttacksAndRowsOutsideTheRecords)
{
    std::unique_ptr<unit_t> u = unit_t::from_mon(mon_ids.front(), 3);
    ASSERT_NE(u, nullptr);
    const int32_t keep = u_pnl_combine_atks;
    // Without a ranged attack: nothing, unless the lines are combined: the icon and eight dashes.
    if (!u->eqpts.has_atk(2, 0x1000)) {
        u_pnl_combine_atks = 0;
        EXPECT_EQ(u8(mk_u_atk_entry(*u, 3, false)), "");
        // The setting is still 0 here, so the true argument alone brings the dashes. Only the end
        // is compared, as the icon's mark-up stands before it.
        const std::string none = u8(mk_u_atk_entry(*u, 3, true));
        EXPECT_TRUE(none.ends_with("<c=a t=$s_none>\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014</c>")) << none;
    }
    u_pnl_combine_atks = keep;
    // A row below zero or past the last record gives an empty text; the two extremes also catch
    // index arithmetic that would overflow.
    for (int32_t row : {-1, 1000, INT_MAX, INT_MIN}) EXPECT_EQ(u8(mk_u_atk_info(*u, 2, row)), "") << row;
    EXPECT_EQ(u8(mk_u_atk_info(*u, -3000, 0)), "");

    // Both ends of the range count: 0x00C00000 has bits 22 and 23 set, so 22 to 30 gives {22, 23}.
    // Ids outside 0 to 31 have no bit in the mask, so -5 to 40 over 0x80000001 gives just {0, 31}.
    const struct {
        uint32_t bits;
        int32_t first, last;
        std::vector<int32_t> want;
    } bit_rows[] = {
        {0x00C00000u, 22, 30, {22, 23}}, {0xFFFFFFFFu, 22, 30, {22, 23, 24, 25, 26, 27, 28, 29, 30}},
        {0x1u, 22, 30, {}},              {0x80000001u, -5, 40, {0, 31}},
    };
    for (const auto& r : bit_rows) EXPECT_EQ(bits_to_ids(r.bits, r.first, r.last), r.want) << r.bits;
}

// One attack record in detail: the critical line from its threat range, the range only above 3
// cells, the damage-reduction kinds its first damage term overcomes.
TEST_F(UAtkLinesTest, OneAttackInDetail)
{
    unit_t u;
    const std::string head = "<c=y b>Attack:</c>\nA\n\n<c=y b>damage:</c>\nD";
    // The threat counts faces of a d20, so 2 becomes 2/20 = 10%. With a threat of 0 the critical
    // line is left out, even though the multiplier is 2.
    struct row_t {
        const char* what;
        int32_t threat, mult, range;
        uint32_t dmg_flags;
        std::string want;
    } const rows[] = {
        {"nothing more", 0, 2, 1, 0, head},
        {"2 faces are 10 percent", 2, 3, 1, 0, head + "\n\n<c=y b>Critical hit:</c> 10% threat, x3 base damage"},
        {"3 cells are not shown", 0, 2, 3, 0, head},
        {"4 cells are", 0, 2, 4, 0, head + "\n<c=y b>Range:</c> 4"},
        {"overcome kinds", 0, 2, 1, (1u << 22) | (1u << 24),
         head + "\n\n<c=y b>Overcomes: </c>silver, adamantine"},
        {"bits outside 22..30 name nothing", 0, 2, 1, (1u << 21) | (1u << 31), head},
    };
    for (const row_t& r : rows) {
        atk_info_t rec;
        rec.atk_txt = Str(u"A");
        rec.dmg_txt = Str(u"D");
        rec.threat = r.threat;
        rec.crit_mult = r.mult;
        rec.range = r.range;
        // The term has to be in the list before front() is used, and its flags are the ones the
        // "Overcomes" line is made from.
        rec.dmgs.push_back(dmg_term_t{});
        rec.dmgs.front().flags = r.dmg_flags;
        EXPECT_EQ(u8(mk_atk_info_rec(u, 2, rec)), r.want) << r.what;
    }
}

// The "(n) attacks" link's text is headed by the action's short name with its tier mark.
TEST_F(UAtkLinesTest, AllAttacksOfAnActionAreHeadedByItsShortNameAndTierMark)
{
    const auto keep_mark = pwr_name_hooks().tier_mark;
    uint32_t mark_flags = 0;
    // Returns a fixed mark and keeps the flags it was called with. Since mark_flags starts at 0,
    // finding 0x100 later also proves that the hook was called.
    pwr_name_hooks().tier_mark = [&](const Pwr&, uint32_t flags) {
        mark_flags = flags;
        return Str(u"[T]");
    };
    Pwr& strike = const_cast<Pwr&>(pwr_by_id(2));
    const Str keep_short = strike.a;
    strike.a = Str(u"Hit");
    std::unique_ptr<unit_t> u = unit_t::from_bld(u_bld_ids().front(), 0, 0, Str(u"Pat"), Str(), Str());
    ASSERT_NE(u, nullptr);
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the text begins with the heading and ignores what follows.
    EXPECT_EQ(u8(mk_u_atk_infos(*u, 2)).rfind("<h2 c=y>[T] Hit</h2>", 0), 0u) << u8(mk_u_atk_infos(*u, 2));
    EXPECT_EQ(mark_flags, 0x100u);
    strike.a = keep_short;
    pwr_name_hooks().tier_mark = keep_mark;
}

TEST_F(UAtkLinesTest, EveryBuildAndMonsterWritesWellFormedLines)
{
    const int32_t keep = u_pnl_combine_atks;
    // Checks one unit's texts for sound mark-up rather than exact wording, so it holds for
    // whatever the bundled data contains.
    auto check = [](unit_t& u, const std::string& what) {
        for (uint32_t flags : {0u, 0x10u}) {
            const Str s = mk_u_atk_lines(u, flags);
            EXPECT_TRUE(mtxt_check(s).ok) << what << ": " << u8(s);
        }
        for (int32_t id : {2, 3}) {
            const Str all = mk_u_atk_infos(u, id);
            EXPECT_TRUE(mtxt_check(all).ok) << what << ": " << u8(all);
            // Four rows are asked for without looking at how many attacks the unit has; a row past
            // the last gives an empty text, which must pass the check too.
            for (int32_t row = 0; row < 4; ++row)
                EXPECT_TRUE(mtxt_check(mk_u_atk_info(u, id, row)).ok) << what << " row " << row;
        }
        EXPECT_TRUE(mtxt_check(mk_u_max_atks(u)).ok) << what;
        Str hp;
        // The text output is optional and must not alter the returned figure. The first call also
        // fills hp, which the next line checks.
        EXPECT_EQ(u_hp_body(u, &hp), u_hp_body(u, nullptr)) << what;
        EXPECT_TRUE(mtxt_check(hp).ok) << what << ": " << u8(hp);
    };
    // The setting changes what is written for a missing ranged attack, so every build and monster
    // is gone through with it off and on.
    for (int32_t combine : {0, 1}) {
        u_pnl_combine_atks = combine;
        for (int32_t b : u_bld_ids()) {
            std::unique_ptr<unit_t> u = unit_t::from_bld(b, 0, 0, Str(u"Pat"), Str(), Str());
            // A build or monster that yields no unit is passed over, not counted as a failure.
            if (u == nullptr) continue;
            u_lv_up_to(*u, 0, 5, true);
            check(*u, "build " + std::to_string(b));
        }
        for (int32_t m : mon_ids) {
            std::unique_ptr<unit_t> u = unit_t::from_mon(m, 3);
            if (u != nullptr) check(*u, "monster " + std::to_string(m));
        }
    }
    u_pnl_combine_atks = keep;
}

}  // namespace
