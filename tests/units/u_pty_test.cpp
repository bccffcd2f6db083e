// Tests of parties: the queries, clearing, starting a party and the quick start's builds, the
// fallen after a battle by game difficulty, the party file's keys at each read depth with bad
// values, and the party's level costs.
#include "units/party/u_pty.h"

#include <gtest/gtest.h>

#include "base/kv_doc.h"
#include "items/itm2.h"
#include "rules/hr.h"
#include "rules/lv_cost.h"
#include "units/party/u_pty_inv.h"
#include "units/stats/u_calc_atk.h"
#include "u_pty_fixture.h"

namespace {

using ints = std::vector<int32_t>;

// Bag count: units of a template in the player party's bag.
int32_t bag_count(int32_t id)
{
    int32_t n = 0;
    // Stacks of one template may lie in several slots, so the counts are summed instead of
    // stopping at the first match.
    for (const itm2_t& it : plyr_pty().bag)
        if (it.id == id) n += it.count();
    return n;
}

// Written: the party's document text.
std::string written(pty_t& p)
{
    kv_doc_t doc;
    // Writing can change the party: members without a number of their own get one here, which is
    // why the parameter is not const.
    pty_write(p, doc);
    return u8(doc.out);
}

// Document of a text.
void parse(kv_doc_t& doc, const char* text) { doc.parse_text(S(text)); }

TEST_F(PtyTest, QueriesOverLevelsHitPointsAndExperience)
{
    plyr_pty_t& p = plyr_pty();
    EXPECT_EQ(p.lv(), 1) << "an empty party";
    EXPECT_EQ(p.avg_ecl(), 1);
    EXPECT_EQ(p.max_xp(), 0);
    EXPECT_TRUE(p.alive().empty());
    EXPECT_FALSE(p.any_alive());
    EXPECT_FALSE(p.any_down());

    add_member(1001, 1, 5);
    EXPECT_EQ(p.lv(), 1) << "a best level of 1";
    unit_t* a = add_member(1002, 3, 0);
    unit_t* b = add_member(1003, 4, 7);
    a->xp = 900;
    b->xp = 400;
    EXPECT_EQ(p.lv(), 4);
    // 8 / 3 truncates to 2.
    EXPECT_EQ(p.avg_ecl(), (1 + 3 + 4) / 3);
    // The 900 belongs to the member at 0 hit points, so the fallen count for experience although
    // alive() leaves them out.
    EXPECT_EQ(p.max_xp(), 900);
    EXPECT_EQ(p.alive_count(), 2);
    EXPECT_EQ(p.alive(), (std::vector<unit_t*>{p.members[0], b}));
    EXPECT_TRUE(p.any_alive());
    EXPECT_TRUE(p.any_down());

    plyr_pty().clear();
    add_member(1001, 3, 1);
    add_member(1002, 4, 1);
    EXPECT_EQ(plyr_pty().avg_ecl(), 3) << "7 / 2 truncated";
    plyr_pty().clear();
    add_member(1001, 0, 1);
    EXPECT_EQ(plyr_pty().avg_ecl(), 1) << "a sum of 0";
}

TEST_F(PtyTest, IndexLookUpsOutOfRangeGiveTheSharedBlankUnit)
{
    make_placeholders();
    // With one member only index 0 is valid, so -1 and 1 are the nearest misses on either side.
    unit_t* a = add_member(1001, 1, 5);
    EXPECT_EQ(pc_at(0), a);
    EXPECT_EQ(pc_at(-1), ph_unit(ph_null));
    EXPECT_EQ(pc_at(1), ph_unit(ph_null));
    EXPECT_TRUE(is_pc(a));
    EXPECT_FALSE(is_pc(ph_unit(ph_null)));
    EXPECT_FALSE(is_pc(nullptr));
}

TEST_F(PtyTest, ClearEmptiesEveryFieldOfThePlayerParty)
{
    plyr_pty_t& p = plyr_pty();
    add_member(1001, 1, 5);
    // Each value set from here on differs from the one clear() must leave, so a field it skipped
    // would show up below.
    p.ver = 3;
    p.name = S("Band");
    p.gold = 12.5;
    p.bag[7].set(9124, 2);
    p.bag_rec.page = 3;
    p.bag_rec.sort_cfg = 9;
    p.old_mark = 4;
    p.fmt_tpl = -2;
    p.fmt[12] = 1001;
    p.sup = p.mat = p.rep = p.today_rests = p.rest_secs = p.wins = 3;
    p.jobs = {1};
    p.goods.emplace_back(9124, 1);
    p.dead_pcs = {1005};
    p.rsv_pcs = {1006};
    p.clear();
    EXPECT_TRUE(p.members.empty());
    EXPECT_EQ(p.ver, 0);
    EXPECT_TRUE(p.name.empty());
    EXPECT_EQ(p.gold, 0.0);
    EXPECT_EQ(p.bag[7].id, 0);
    EXPECT_EQ(p.bag_rec.page, 0);
    // Blank is not zero for some fields: the sort setting goes back to 2, the opened pages to 4
    // and the old mark to -1.
    EXPECT_EQ(p.bag_rec.sort_cfg, 2);
    EXPECT_EQ(p.bag_rec.opened, 4);
    EXPECT_EQ(p.old_mark, -1);
    EXPECT_EQ(p.old_pos1[0], -1);
    EXPECT_EQ(p.fmt_tpl, 0);
    EXPECT_EQ(p.fmt[12], 0);
    // Each of the six counters was set to 3, so a single one left over makes the sum 3.
    EXPECT_EQ(p.sup + p.mat + p.rep + p.today_rests + p.rest_secs + p.wins, 0);
    EXPECT_TRUE(p.jobs.empty() && p.goods.empty() && p.dead_pcs.empty() && p.rsv_pcs.empty());
}

TEST_F(PtyTest, StartGivesGoldPerMemberAndTheStartingItemsByMode)
{
    for (int mode : {1, 2}) {
        game_mode = static_cast<game_mode_t>(mode);
        std::vector<std::unique_ptr<unit_t>> m;
        // The units come in with id 0; start_plyr() takes ownership of them through the moved
        // vector.
        for (int32_t i = 0; i < 3; ++i) m.push_back(mk_unit(0, 1, 5));
        start_plyr(S("Band"), std::move(m));
        const plyr_pty_t& p = plyr_pty();
        // Three members at 100 each.
        EXPECT_EQ(p.gold, 300.0);
        // Version 3 is one that upgrade_old() leaves alone, so a new party is not given the
        // adventure items a second time.
        EXPECT_EQ(p.ver, 3);
        EXPECT_EQ(u8(p.name), "Band");
        EXPECT_EQ(p.members.size(), 3u);
        // The second round starts over the first round's party and still expects 2, not 4, so a
        // start must not keep the old bag.
        EXPECT_EQ(bag_count(itm_id_potion), 2) << "mode " << mode;
        EXPECT_EQ(p.bag[0].pwr, 126);
        EXPECT_EQ(bag_count(9122), mode == 2 ? 1 : 0) << "mode " << mode;
        EXPECT_EQ(bag_count(9124), mode == 2 ? 5 : 0) << "mode " << mode;
    }
}

// One row of the quick start: flags, count and the builds chosen.
struct quick_row_t {
    int32_t flags, count;
    ints blds;
};

TEST_F(PtyTest, QuickStartChoosesBuildsByTheFirstMatchingFlag)
{
    // Only 0x400 and 0x800 heed the count: 0 and -3 still give one build, and 9 gives no more than
    // the six that 0x800 lists. The other flags, and no flag, give their whole list, as 0x20 makes
    // three for a count of 6. The last three rows set two flags to fix the order: 0x400 wins over
    // 0x800, 0x800 over 0x40, and 0x20 over 0x100.
    const quick_row_t rows[] = {
        {0x800, 9, {61, 101, 71, 41, 92, 82}},
        {0x400, 0, {1}},
        {0x400, -3, {1}},
        {0, 3, {1, 5, 92, 71, 41}},
        {0x400, 2, {1, 5}},
        {0x40, 1, {61, 101, 71, 41, 92}},
        {0x80, 1, {61, 101, 71, 41, 92, 82}},
        {0x20, 6, {1, 5, 92}},
        {0x100, 6, {1, 5, 92, 71}},
        {0x400 | 0x800, 2, {1, 5}},
        {0x800 | 0x40, 2, {61, 101}},
        {0x20 | 0x100, 6, {1, 5, 92}},
    };
    ints made;
    // Stands in for the build maker and records each build asked for, in order; the units have id
    // 0, so numbering them is left to the code under test.
    pty_hooks().pre_pc = [&](int32_t b) {
        made.push_back(b);
        return mk_unit(0, 1, 5);
    };
    for (const quick_row_t& r : rows) {
        made.clear();
        // Restarting the counter for each row makes the last id predictable: six builds end at
        // 1006.
        u_pc_id_ctr = 1001;
        EXPECT_TRUE(make_start_party(r.flags, r.count));
        EXPECT_EQ(made, r.blds) << "flags 0x" << std::hex << r.flags << std::dec << " count " << r.count;
        ASSERT_EQ(plyr_pty().members.size(), r.blds.size());
        EXPECT_EQ(plyr_pty().members.back()->id, 1000 + static_cast<int32_t>(r.blds.size()))
            << "every member numbered";
    }
    made.clear();
    // 0x10 goes before 0x400 and hands over to the party maker hook; without one the result is
    // false.
    EXPECT_FALSE(make_start_party(0x10 | 0x400, 3)) << "the party maker's result, no maker";
    pty_hooks().party_maker = [] { return true; };
    EXPECT_TRUE(make_start_party(0x10, 3));
    EXPECT_TRUE(made.empty());
}

TEST_F(PtyTest, StartFromBuildsKeepsATypedName)
{
    pty_hooks().pre_pc = [](int32_t) { return mk_unit(0, 1, 5); };
    start_from_blds({1}, S("Ours"));
    EXPECT_EQ(u8(plyr_pty().name), "Ours");
    EXPECT_EQ(plyr_pty().members.size(), 1u);
}

// One row of after_battle: game difficulty, then hit points before and after, members left,
// the result and the commands posted.
struct after_row_t {
    int32_t diff;
    ints hp_before;
    ints hp_after;
    ints dead;
    bool result;
    int32_t posts;
};

TEST_F(PtyTest, AfterBattleTreatsTheFallenByGameDifficulty)
{
    // Difficulty 1 raises the fallen to 1 hit point, 2 leaves them as they are, and 0 and 3 take
    // them out of the party. The result is true when nobody is left standing, which includes an
    // empty party. Removing members posts one command however many fell: {5, 0, -3} at difficulty
    // 0 loses 1002 and 1003 with a single post.
    const after_row_t rows[] = {
        {1, {5, 0, -3}, {5, 1, 1}, {}, false, 0},
        {1, {0}, {1}, {}, false, 0},
        {2, {5, 0}, {5, 0}, {}, false, 0},
        {2, {0, -1}, {0, -1}, {}, true, 0},
        {0, {5, 0, -3}, {5}, {1002, 1003}, false, 1},
        {0, {0, 0}, {}, {1001, 1002}, true, 1},
        {3, {0, 4}, {4}, {1001}, false, 1},
        {0, {}, {}, {}, true, 0},
    };
    for (const after_row_t& r : rows) {
        plyr_pty().clear();
        // Fallen units of earlier rows stay in the registry, and the rows reuse ids from 1001 up,
        // so a leftover could answer for a unit of this row.
        npc_clear();
        pty_hooks().game_diff = [d = r.diff] { return d; };
        for (size_t i = 0; i < r.hp_before.size(); ++i) add_member(1001 + static_cast<int32_t>(i), 1, r.hp_before[i]);
        EXPECT_EQ(after_battle(), r.result) << "difficulty " << r.diff;
        ints hp;
        for (const unit_t* u : plyr_pty().members) hp.push_back(u->hp);
        EXPECT_EQ(hp, r.hp_after) << "difficulty " << r.diff;
        EXPECT_EQ(plyr_pty().dead_pcs, r.dead) << "difficulty " << r.diff;
        for (int32_t id : r.dead) {
            // A removed member must not be destroyed with its place in the party: its id stays in
            // dead_pcs and has to lead to a living object.
            ASSERT_NE(npc_by_id(id), nullptr) << "the registry owns fallen " << id;
            EXPECT_EQ(npc_by_id(id)->in_reg, 1);
        }
        EXPECT_EQ(pty_changed_posts(), r.posts) << "difficulty " << r.diff;
    }
}

TEST_F(PtyTest, AFallenMembersEquipmentGoesToTheBagUntilItIsFull)
{
    pty_hooks().game_diff = [] { return 0; };
    unit_t* u = add_member(1001, 1, 0);
    u->eqpts.itm_at(7).set(9124, 1);
    u->eqpts.itm_at(8).set(9122, 1);
    EXPECT_TRUE(after_battle());
    EXPECT_EQ(bag_count(9124), 1);
    EXPECT_EQ(bag_count(9122), 1);
    // The item is moved, not copied; leaving it on the unit as well would duplicate it.
    EXPECT_EQ(npc_by_id(1001)->eqpts.itm_at(7).id, 0);

    plyr_pty().clear();
    // Fills every slot with another template, so there is neither a free slot nor a stack of 9124
    // to join.
    for (itm2_t& it : plyr_pty().bag) it.set(5, 1);
    u = add_member(1002, 1, 0);
    u->eqpts.itm_at(7).set(9124, 1);
    after_battle();
    EXPECT_EQ(npc_by_id(1002)->eqpts.itm_at(7).id, 9124) << "a full bag leaves it on the unit";
}

TEST_F(PtyTest, PartyFileWritesReadsAndWritesTheSameText)
{
    plyr_pty_t& p = plyr_pty();
    // The ids are added out of numeric order, so sorting them on the way to the file would show in
    // the pcs line.
    add_member(1004, 1, 5);
    add_member(1002, 1, 5);
    p.name = S("Grey Band");
    p.gold = 1234.5;
    p.fmt_tpl = -2;
    p.fmt[6] = 1004;
    p.fmt[24] = 1002;
    p.wins = 17;
    p.bag[3].set(9124, 4);
    p.bag_rec.page = 2;
    p.bag_rec.sort_cfg = 6;
    const std::string text = written(p);
    // rfind with position 0 matches only at the start, so this fixes the order of the first keys
    // and leaves the rest of the text open.
    EXPECT_EQ(text.rfind("ver=3\nname=Grey Band\ngold=1234.500000\npcs=1004,1002\nfmt_tpl=-2\n", 0), 0u)
        << text;
    EXPECT_EQ(text.find("opened_bags"), std::string::npos) << "the party bag's page count is fixed";

    // Each depth reads more than the one before: the name depth stops after version and name, the
    // ids depth adds gold and member ids, and the full depth adds the rest, such as wins and the
    // bag.
    for (int32_t depth : {pty_read_name, pty_read_ids, pty_read_all}) {
        kv_doc_t doc;
        doc.parse_text(S(text.c_str()));
        plyr_pty_t& q = plyr_pty();
        // This is the same object that was written above, so without clearing it the old values
        // would pass for read ones.
        q.clear();
        ints ids;
        pty_read(q, doc, ids, depth);
        EXPECT_EQ(q.ver, 3);
        EXPECT_EQ(u8(q.name), "Grey Band");
        EXPECT_EQ(q.gold, depth == pty_read_name ? 0.0 : 1234.5) << "depth " << depth;
        EXPECT_EQ(ids, depth == pty_read_name ? ints{} : (ints{1004, 1002})) << "depth " << depth;
        EXPECT_EQ(q.wins, depth == pty_read_all ? 17 : 0) << "depth " << depth;
        EXPECT_EQ(q.bag[3].count(), depth == pty_read_all ? 4 : 0) << "depth " << depth;
        if (depth != pty_read_all) continue;
        // pty_read() only hands back ids; the caller makes the units and adds them in that order,
        // or the pcs line would differ.
        q.add_owned(mk_unit(1004, 1, 5));
        q.add_owned(mk_unit(1002, 1, 5));
        EXPECT_EQ(written(q), text) << "read back whole, it writes the same";
    }
}

TEST_F(PtyTest, WritingNumbersUnnumberedMembersFirst)
{
    // Id 7 counts as unnumbered although it is not 0, while 1001 is kept. The new number has to be
    // given before the pcs line is written, or the file would name a member by an id it no longer
    // has.
    add_member(7, 1, 5);
    add_member(1001, 1, 5);
    u_pc_id_ctr = 1500;
    const std::string text = written(plyr_pty());
    EXPECT_NE(text.find("pcs=1500,1001\n"), std::string::npos) << text;
    EXPECT_EQ(plyr_pty().members[0]->id, 1500);
    EXPECT_EQ(u_pc_id_ctr, 1501);
}

// One row of bad party values: the document and what the party then holds.
struct bad_row_t {
    const char* doc;
    double gold;
    ints ids;
    int32_t fmt0;
    int32_t page;
};

TEST_F(PtyTest, BadPartyValuesLeaveWhatTheyWouldSpoil)
{
    // Gold that is not finite, overflows a double or is no number leaves the old amount. Ids lose
    // zeros, negatives and repeats but keep their first order, so 1001,1001,0,-4,1002,1001 gives
    // 1001,1002. A formation of 3 values is ignored whole, while one of 26 is still taken from its
    // start. The page is held to 0..3, so 7 becomes 3 and -1 becomes 0.
    const bad_row_t rows[] = {
        {"gold=nan", 50.0, {}, 9, 0},
        {"gold=inf", 50.0, {}, 9, 0},
        {"gold=-inf", 50.0, {}, 9, 0},
        {"gold=1e400", 50.0, {}, 9, 0},
        {"gold=abc", 50.0, {}, 9, 0},
        {"gold=12.25", 12.25, {}, 9, 0},
        {"pcs=1001,1001,0,-4,1002,1001", 50.0, {1001, 1002}, 9, 0},
        {"pcs=_", 50.0, {}, 9, 0},
        {"pcs=x,y", 50.0, {}, 9, 0},
        {"fmt=1,2,3", 50.0, {}, 9, 0},
        {"fmt=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26", 50.0, {}, 1, 0},
        {"bag_i=7", 50.0, {}, 9, 3},
        {"bag_i=-1", 50.0, {}, 9, 0},
        {"bag_i=3", 50.0, {}, 9, 3},
        {"ver=junk\nname=\n[itms]\n999=x\n-1=y", 50.0, {}, 9, 0},
    };
    for (const bad_row_t& r : rows) {
        plyr_pty_t& p = plyr_pty();
        p.clear();
        // 50 and 9 are values clear() does not leave, so a field kept as it was can be told from
        // one reset to 0.
        p.gold = 50.0;
        p.fmt[0] = 9;
        kv_doc_t doc;
        parse(doc, r.doc);
        ints ids;
        pty_read(p, doc, ids, pty_read_all);
        EXPECT_EQ(p.gold, r.gold) << r.doc;
        EXPECT_EQ(ids, r.ids) << r.doc;
        EXPECT_EQ(p.fmt[0], r.fmt0) << r.doc;
        EXPECT_EQ(p.bag_rec.page, r.page) << r.doc;
    }
}

TEST_F(PtyTest, OldPartiesGetTheAdventureItemsOnce)
{
    const struct {
        int mode;
        // The last number is the count of 9124 expected: five only in mode 2 with a version below
        // 3, nothing for version 3 or another mode.
        int32_t ver, got;
    } rows[] = {{2, 2, 5}, {2, 0, 5}, {2, 3, 0}, {1, 2, 0}, {0, 1, 0}};
    for (const auto& r : rows) {
        plyr_pty().clear();
        game_mode = static_cast<game_mode_t>(r.mode);
        plyr_pty().ver = r.ver;
        upgrade_old(plyr_pty());
        EXPECT_EQ(bag_count(9124), r.got) << "mode " << r.mode << " version " << r.ver;
    }
}

TEST_F(PtyTest, PartyLevelCostsScaleWithLevelAndMembers)
{
    game_mode = gm_adv;
    EXPECT_EQ(pty_level_cost(), 0) << "no members";
    for (int32_t i = 0; i < 4; ++i) add_member(1001 + i, 10, 5);
    EXPECT_EQ(pty_level_cost(), 720);
    EXPECT_EQ(pty_band_cost(30), band_cost(10, 30));
    // The level still fits an int32_t but the cost does not; it must stop at the maximum instead
    // of wrapping.
    plyr_pty().members[0]->lv = 2000000000;
    EXPECT_EQ(pty_level_cost(), INT32_MAX) << "saturates";
}

TEST_F(PtyTest, BoundHooksAnswerFromThePlayerParty)
{
    add_member(1001, 3, 5)->hrs = {4};
    add_member(1002, 5, 5);
    game_vars().mob_pty_sz = 7;
    plyr_pty().bag[9].set(9110, 1);
    EXPECT_EQ(xp_pty_members().size(), 2u);
    EXPECT_EQ(eqp_pty_members().size(), 2u);
    // (3 + 5) / 2.
    EXPECT_EQ(enc_hooks().pty_avg_ecl(), 4);
    EXPECT_EQ(enc_hooks().pty_size(), 2);
    EXPECT_EQ(enc_hooks().mob_pty_sz(), 7);
    // The calculator's side modifiers come from the members' house rules.
    hr_mods_t want;
    // The expected modifiers come from the rule function itself, given one list per member: {4}
    // for the first, an empty one for the second.
    hr_difficulty_mods(want, std::vector<ints>{{4}, {}});
    unit_t pc;
    // Unlikely starting values, so an output the hook never wrote would show.
    int32_t atk = -99, def = -99;
    u_hr_side_mods(pc, atk, def);
    EXPECT_EQ(atk, want.plyr_atk_mod);
    EXPECT_EQ(def, want.plyr_def_mod);
    EXPECT_NE(bag_find_id(9110), nullptr);
    EXPECT_EQ(bag_find_id(9111), nullptr);
    // One slot of 200 is taken.
    EXPECT_EQ(eqp_bag_free(), 199);
    itm2_t more(9110, 2);
    EXPECT_EQ(eqp_bag_find_same(more), &plyr_pty().bag[9]);
    // No slot is named, so the two items join the stack in slot 9, 1 + 2 = 3, and the source is
    // left empty.
    EXPECT_TRUE(eqp_pty_put(more, -1));
    EXPECT_EQ(plyr_pty().bag[9].count(), 3);
    EXPECT_EQ(more.id, 0);
}

}  // namespace
