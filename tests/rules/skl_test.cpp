// Tests of the skill records: loading with defaults and bad input, groups, the pseudo-skill and
// empty records, the chains of majors, icons, the mark-up snippets and the information text.
#include "rules/skl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "skl_fixture.h"
#include "support/test_env.h"

namespace {

using ints = std::vector<int32_t>;

TEST_F(SklTest, LoadsRecordsListsAndGroups)
{
    // The capture must exist before load_all, because the report on skls[9] is made while the
    // tables load.
    debug_capture_t dev;
    load_all();
    const skl_t& spot = skl_get(18);
    EXPECT_EQ(u8(spot.k), "spot");
    EXPECT_EQ(spot.abi, 4);
    EXPECT_EQ(spot.feat_2, 605);
    EXPECT_EQ(spot.fami, 1);
    EXPECT_EQ(spot.syns, ints{6});
    // Missing "n" and "abi": the missing-text name and no key ability.
    EXPECT_EQ(u8(skl_get(12).n), "Text Missing");
    // Zero is a real ability here, as climb has abi = 0, so a missing ability needs -1 to stay
    // distinct.
    EXPECT_EQ(skl_get(12).abi, -1);
    // No "k": skipped and reported.
    EXPECT_FALSE(skl_exists(9));
    EXPECT_TRUE(dev.has(u"skls[9]")) << dev.all();

    EXPECT_EQ(skls_disp, skls_pc);
    // The defaults keep the order of _skls_pc: only 8, the entry with flags = 2, drops out, so 54
    // is followed directly by 12.
    EXPECT_EQ(skls_dflt, (ints{1, 5, 6, 7, 18, 35, 40, 44, 54, 12})) << "learned skill 8 is not a default";
    EXPECT_EQ(skls_team, ints{40});
    // 41 names group 39 but is not a player skill: not a sub-skill, though its texts follow the major.
    EXPECT_TRUE(skl_is_grp(39));
    EXPECT_EQ(skl_subs(39), (ints{40, 44}));
    EXPECT_FALSE(skl_is_grp(40));
    EXPECT_TRUE(skl_subs(40).empty());
    EXPECT_EQ(u8(skl_get(41).desc()), "Know d");

    EXPECT_EQ(skl_id_by_key(Str(u"hist")), 40);
    // Zero is the answer for an unknown key, so callers must test for it before they use the id.
    EXPECT_EQ(skl_id_by_key(Str(u"nothing")), 0);

    // Operations: sorted ids, defaults, an entry without "k" skipped.
    EXPECT_EQ(skl_op_ids(), (ints{3, 7}));
    EXPECT_EQ(skl_op_get(3).skl, 18);
    EXPECT_EQ(skl_op_get(3).f, 0x80);
    EXPECT_EQ(u8(skl_op_get(3).n), "Text Missing");
    // Entry 5 was skipped, so its id leads to the empty operation with zero hours.
    EXPECT_EQ(skl_op_get(5).h, 0);
    // Loading and the look-ups above must leave the Lua stack balanced, or values would pile up
    // over repeated calls.
    EXPECT_EQ(top(), 0);
}

TEST_F(SklTest, PseudoSkillAndEmptyRecords)
{
    load_all();
    const skl_t& atk = skl_get(skl_atk);
    EXPECT_EQ(u8(atk.k), "atk");
    EXPECT_EQ(u8(atk.n), "Base attack");
    EXPECT_TRUE(atk.d == get_text(u"s_bab").d);
    EXPECT_EQ(&atk, &skl_get(skl_atk)) << "built once";
    // skl_get serves the pseudo-skill, yet it does not count as existing, so code that filters by
    // skl_exists leaves it out.
    EXPECT_FALSE(skl_exists(skl_atk));

    const skl_t& none = skl_get(12345);
    EXPECT_EQ(&none, &skl_get(-7)) << "one shared empty record";
    EXPECT_EQ(none.abi, -1) << "an unknown skill has no key ability";
    EXPECT_TRUE(none.k.empty());
    EXPECT_TRUE(none.syns.empty());
    EXPECT_EQ(&skl_op_get(99), &skl_op_get(0));
    EXPECT_EQ(skl_op_get(99).h, 0);

    // Works on a copy, so clear() does not touch the record the table holds.
    skl_t c = skl_get(18);
    c.clear();
    EXPECT_TRUE(c.n.empty() && c.b.empty() && c.syns.empty());
    // A cleared record has ability 0 while the shared empty record has -1, so clearing does not
    // make a record equal to the unknown skill.
    EXPECT_EQ(c.abi, 0);
    EXPECT_EQ(c.feat_2, 0);
}

TEST_F(SklTest, BadInputNeverFails)
{
    struct bad_t {
        const char* name;
        const char* lua;
    };
    const bad_t cases[] = {
        {"skls not a table", "skls = 'x' skl_ops = 5"},
        {"wrong field types", "skls = { [3] = { k = 'a', abi = 'str', syns = 'x', flags = {}, major = 'm' } }"},
        {"odd keys", "skls = { [-4] = { k = 'neg' }, [2.5] = { k = 'half' }, [1e12] = { k = 'huge' }, x = { k = 'w' },"
                     " [6] = 'no table' }"},
        {"lists of the wrong kind", "_skls_pc = 'none' _skls_team = { 'a', {} } skls = { [4] = { k = 'b', major = 4 } }"},
        {"operations of the wrong kind", "skl_ops = { [1] = { k = {}, h = 'long' }, [2.5] = { k = 'x' }, [3] = 7 }"},
        {"skl_sp_xs fails", "skls = { [3] = { k = 'a' } } function skl_sp_xs(id) error('broken') end"},
        {"skl_sp_xs gives no text", "skls = { [3] = { k = 'a' } } function skl_sp_xs(id) return {} end"},
    };
    for (const bad_t& c : cases) {
        SCOPED_TRACE(c.name);
        // The records of the previous case are dropped here and its Lua globals just below, since
        // both outlive one pass of the loop and would mix with the next case.
        skls_reset();
        debug_capture_t dev;
        ASSERT_TRUE(run("skls = nil skl_ops = nil _skls_pc = nil _skls_team = nil skl_sp_xs = nil"));
        ASSERT_TRUE(run(c.lua));
        load_skls();
        for (int32_t id : skl_ids()) {
            // An entry whose key cannot be read must not become a record, so each listed id has a
            // key.
            EXPECT_FALSE(skl_get(id).k.empty());
            // The results are ignored: these calls only have to return, even for a skill that is
            // its own major (4) or a note function that raises an error.
            skl_info_txt(id);
            skl_brief(id);
            skl_get(id).desc();
        }
        EXPECT_EQ(top(), 0);
    }
    // The last case is still loaded, so skill 3 exists and its skl_sp_xs returns a table instead
    // of a text.
    EXPECT_EQ(u8(skl_info_txt(3)).find("Special"), std::string::npos) << "a failing or non-text note adds no section";
}

TEST_F(SklTest, OddKeysAreSkippedOrKept)
{
    debug_capture_t dev;
    ASSERT_TRUE(run("skls = { [-4] = { k = 'neg' }, [2.5] = { k = 'half' }, [1e12] = { k = 'huge' } }"));
    load_skls();
    // A negative whole number is accepted as a skill id, while a fraction and 1e12, which does not
    // fit int32_t, are not. Unit builds differ: they refuse -4 as well.
    EXPECT_EQ(skl_ids(), ints{-4});
    EXPECT_TRUE(dev.has(u"skls[2.5]")) << dev.all();
}

TEST_F(SklTest, ExpandGroups)
{
    load_all();
    // keep tells whether the group id stays in front of its sub-skills; n is the expected return
    // value, the number of sub-skills put in.
    struct case_t {
        ints in;
        bool keep;
        ints out;
        int32_t n;
    };
    // In the fourth case 39 stands twice and is expanded twice, giving 40, 44, 40, 44 and the
    // count 4: duplicates are not removed. With keep set the count stays 2, because the kept 39 is
    // not counted.
    const case_t cases[] = {
        {{1, 5, 18}, false, {1, 5, 18}, 0},
        {{39, 1}, false, {40, 44, 1}, 2},
        {{39, 1}, true, {39, 40, 44, 1}, 2},
        {{1, 39, 39}, false, {1, 40, 44, 40, 44}, 4},
        {{}, false, {}, 0},
    };
    for (const case_t& c : cases) {
        // The expansion edits the list in place, so it gets a copy of the constant case.
        ints l = c.in;
        EXPECT_EQ(skl_expand_grps(l, c.keep), c.n);
        EXPECT_EQ(l, c.out);
    }
}

TEST_F(SklTest, RandomSubSkills)
{
    load_all();
    // A fixed seed makes the draws the same on each run.
    crt_srand(5);
    for (int i = 0; i < 20; ++i) {
        // The id is both input and result, so it is set back to the group each time; a drawn 40 or
        // 44 is no group and would come back unchanged.
        int32_t id = 39;
        skl_rnd_sub(id);
        EXPECT_TRUE(id == 40 || id == 44) << id;
        const ints ex{40};
        EXPECT_EQ(skl_rnd_sub_ex(39, &ex), 44) << "the excluded sub-skill is never drawn";
    }
    const ints both{40, 44};
    // With both sub-skills excluded nothing is left to draw and the result is 0, whereas a skill
    // that is no group, such as 18, is returned as it is.
    EXPECT_EQ(skl_rnd_sub_ex(39, &both), 0);
    EXPECT_EQ(skl_rnd_sub_ex(18, &both), 18);
    int32_t plain = 18;
    skl_rnd_sub(plain);
    EXPECT_EQ(plain, 18);
}

TEST_F(SklTest, OperationsForThePartyAndHours)
{
    load_all();
    bool has = false;
    // The hook reads the local flag by reference, so each change of has below alters its next
    // answer without installing the hook again.
    skl_hooks().pty_has_skl = [&](int32_t) { return has; };
    EXPECT_EQ(skl_op_for_pty(3), skl_op_dig) << "nobody has skill 18";
    has = true;
    EXPECT_EQ(skl_op_for_pty(3), 3);
    has = false;
    EXPECT_EQ(skl_op_for_pty(7), 7) << "an operation without a skill stays";
    EXPECT_EQ(skl_op_hours(3, 0), 3);
    // With bit 0x4 set the results match half the hours rounded down: 3 gives 1 here, and 5 gives
    // 2 for operation 7.
    EXPECT_EQ(skl_op_hours(3, 0x4), 1);
    EXPECT_EQ(skl_op_hours(7, 0x5), 2);
}

TEST_F(SklTest, MajorChainsEndAtARepeat)
{
    // Builds the ring 60 -> 61 -> 62 -> 60 and skill 63 as its own major. A walk along the majors
    // that did not notice a repeat would never end on either.
    load_all("skls[60] = { k = 'a', major = 61 } skls[61] = { k = 'b', major = 62, d = 'b d' }"
             " skls[62] = { k = 'c', major = 60, d = 'c d' } skls[63] = { k = 'd', major = 63 }");
    // desc() takes the nearest d: 60 has none, so that of 61 is used before 62 is reached.
    EXPECT_EQ(u8(skl_get(60).desc()), "b d");
    EXPECT_EQ(u8(skl_get(62).desc()), "c d");
    EXPECT_TRUE(skl_get(63).desc().empty());
    // Unlike desc(), the brief first looks for a b along the whole chain and then falls back to
    // the d of the last record reached. From 60 that is 62, so the nearer "b d" of 61 is passed
    // over.
    EXPECT_EQ(u8(skl_brief(60)), "c d") << "no b in the cycle: the d of its last record, 62";
    EXPECT_EQ(u8(skl_brief(61)), "") << "61 -> 62 -> 60 ends before 61 again: 60 has no d";
    EXPECT_EQ(u8(skl_brief(18)), "Spot b");
    EXPECT_EQ(u8(skl_brief(40)), "Know b") << "brief of the major";
    EXPECT_EQ(u8(skl_brief(1)), "Climb d") << "no brief anywhere: the d";
    // Only has to return: the icon look-up follows majors too and must not circle in the ring.
    skl_ico_path(60);
}

TEST_F(SklTest, IconPathsFollowTheMajorOnlyWhenThePictureIsMissing)
{
    load_all();
    // The content is no real picture, so the look-up can depend only on the file being there. The
    // returned path leaves out the gfx folder and the extension.
    prog.write("gfx/ico/hist.png", "x");
    EXPECT_EQ(u8(skl_ico_path(40)), "ico/hist");
    EXPECT_EQ(u8(skl_ico_path(44)), "ico/know") << "missing picture: the major's";
    EXPECT_EQ(u8(skl_ico_path(18)), "ico/spot") << "no major: its own path even when missing";
}

TEST_F(SklTest, Snippets)
{
    load_all();
    EXPECT_EQ(u8(mk_skl_ico_name(18, 16)), "<ico16=ico/spot> Spot");
    EXPECT_EQ(u8(mk_skl_ico(18, 24)), "<ico24=ico/spot t=#skl_18 tk=skl_18>");
    EXPECT_EQ(u8(mk_skl_link(18, 1, 16)), "<t=#skl_18 tk=skl_18 c=fc_b><ico16=ico/spot>Spot</t>")
        << "flags 1 on a skill that is not a group adds nothing";
    // The words in brackets are the s_any text from skl_texts_lua; flag 1 adds them for a group
    // only.
    EXPECT_EQ(u8(mk_skl_link(39, 1, 16)), "<t=#skl_39 tk=skl_39 c=fc_b><ico16=ico/know>Knowledge (Any class)</t>");
    EXPECT_EQ(u8(mk_skl_link(39, 0, 16)), "<t=#skl_39 tk=skl_39 c=fc_b><ico16=ico/know>Knowledge</t>");
    EXPECT_EQ(u8(mk_skl_ico_val(18, -3, 20)), "<ico20=ico/spot>-3");
    EXPECT_EQ(u8(mk_skl_link_val(18, 7, 20)), "<t=#skl_18 tk=skl_18><ico20=ico/spot>7</t>");
    // The title and its description match class 23 of the set: its name with the skill in
    // brackets, then its d0 text.
    EXPECT_EQ(u8(skl_title(18)), "Expert (Spot)");
    EXPECT_EQ(u8(skl_title_desc(18)), "A master of a trade.");
}

TEST_F(SklTest, InformationText)
{
    // The extra script runs after the set but before the tables load, so race 12 gains skill 18 in
    // time and joins Hillfolk as a second sub-race.
    load_all("function skl_sp_xs(id) if id == 18 then return 'Size counts.' end end"
             " races[12].skls_2 = { 18 }");
    const std::string t = u8(skl_info_txt(18));
    // Class 1 is absent because its cls_skls lack 18. Feat 606 from feat_10 comes before 605 from
    // feat_2, and races 11 and 12 get no lines of their own: their names sit in the dots icon
    // behind their major, race 10.
    const std::string want =
        "<b c=ty>Key ability: </b><ico=ico/abi_4 t=#abi_4_ind tk=abi_4>\n"
        "<b c=ty>Class skill of: </b><ico=clss/cls_2 t=#cls_2_n tk=cls_2>\n"
        "<b c=ty>Special: </b>Size counts.\n"
        "<b c=ty>Synergy: </b><ico=ico/hide t=\"5 or more ranks in "
        "<t=#skl_6 tk=skl_6 c=fc_b><ico16=ico/hide>Hide</t> give +2 to <t=#skl_18 tk=skl_18 c=fc_b><ico16=ico/spot>Spot</t>.\">\n"
        "<b c=ty>Related bonuses: </b>"
        "\n<t=#pwr_606 tk=pwr_606 c=fc_b>Hawk Eyes</t>"
        "\n<t=#pwr_605 tk=pwr_605 c=fc_b>Keen Eyes</t>"
        "\n<t=#race_1_nb c=fc_b tk=race_1>Man</t>"
        "\n<t=#race_2_nb c=fc_b tk=race_2>Halfling</t>"
        "\n<t=#race_10_nb c=fc_b tk=race_10>Folk</t> <ico=ico/_s_dots t=\"Hillfolk\nValefolk\">"
        "\n<t=#fami_1_bnd c=fc_b>Familiar: Cat</t>";
    EXPECT_EQ(t, want);

    // No key ability, no class, no special, no synergy, nothing related.
    EXPECT_EQ(u8(skl_info_txt(12)),
              "<b c=ty>Key ability: </b><ico=ico/none>\n<b c=ty>Class skill of: </b><ico=ico/none>");
    // A sub-skill is a class skill where its group is.
    EXPECT_NE(u8(skl_info_txt(40)).find("cls_2 t=#cls_2_n"), std::string::npos);
    // An id without a record gives an empty text, not the two lines with the "none" icon that
    // skill 12 gets.
    EXPECT_TRUE(skl_info_txt(0).empty());
}

TEST_F(SklTest, InformationTextSubRacesWithoutTheMajor)
{
    // The major race does not name the skill: its sub-race stands on its own line.
    load_all("races[10].skls_2 = nil");
    const std::string t = u8(skl_info_txt(18));
    EXPECT_NE(t.find("race_11_nb c=fc_b tk=race_11>Hillfolk</t>"), std::string::npos) << t;
    // Folk no longer lists the skill, so neither its line nor a dots icon behind it may appear.
    EXPECT_EQ(t.find("race_10"), std::string::npos) << t;
    EXPECT_EQ(t.find("{"), std::string::npos) << "no placeholder left";
}

TEST_F(SklTest, BundledData)
{
    // The scripts are opened from the test's program folder, so the bundled texts must be copied
    // there before sc.open().
    std::filesystem::copy(test_env::bundled_program_dir() / "text", prog.path() / "text",
                          std::filesystem::copy_options::recursive);
    debug_capture_t dev;
    sc.open();
    load_skls();
    for (int32_t id : {18, 20, 24, 28, 35, 40, 44, 54, 1007}) EXPECT_TRUE(skl_exists(id)) << id;
    // Music powers ask for the best ranks among the skills of group 39.
    EXPECT_TRUE(skl_is_grp(39));
    EXPECT_FALSE(skl_subs(39).empty());
    EXPECT_TRUE(skl_is_grp(25));
    EXPECT_EQ(skl_get(35).abi, -1);
    for (int32_t id : skls_pc) EXPECT_TRUE(skl_exists(id)) << id;
    EXPECT_FALSE(skl_op_ids().empty());
    EXPECT_EQ(u8(skl_op_get(skl_op_dig).k), "op_dig");
    EXPECT_NE(u8(skl_info_txt(35)).find("Special"), std::string::npos);
    for (int32_t id : skl_ids()) EXPECT_FALSE(skl_info_txt(id).empty()) << id;
    // Load reports name the record as skls[id], so this prefix in the output would mean that a
    // bundled record was refused or incomplete.
    EXPECT_FALSE(dev.has(u"skls[")) << dev.all();
    EXPECT_FALSE(dev.has(u"skl_ops[")) << dev.all();
}

}  // namespace

namespace {

// The skill lists put a header over each run of one key ability and, once the constitution skills
// (the special ones) began, no header again: the bundled display order keeps each ability in one
// run and the special skills last, and every skill it shows has a name beside its icon.
TEST_F(SklTest, BundledDisplayOrderKeepsEachKeyAbilityTogether)
{
    std::filesystem::copy(test_env::bundled_program_dir() / "text", prog.path() / "text",
                          std::filesystem::copy_options::recursive);
    debug_capture_t dev;
    sc.open();
    load_skls();
    // Must stop the test: with nothing shown, runs would stay empty and runs.back() after the loop
    // would have no element to return.
    ASSERT_FALSE(skls_disp.empty());
    constexpr int32_t special = 2;
    std::vector<int32_t> runs;  // the key abilities in the order their runs start
    for (int32_t id : skls_disp) {
        const skl_t& s = skl_get(id);
        EXPECT_FALSE(s.n.empty()) << "skill " << id << " has no name";
        if (runs.empty() && s.abi == -1) continue;  // no key ability at the head: no header
        if (!runs.empty() && runs.back() == s.abi) continue;
        // Abilities 0, 0, 1, 0 would give the runs 0 and 1 and then fail here, as the last 0 is
        // already in the list.
        EXPECT_EQ(std::count(runs.begin(), runs.end(), s.abi), 0) << "skill " << id << " starts a second run of ability " << s.abi;
        // Reached only when the ability changes, so any new run after the special one fails, even
        // for an ability not seen before.
        EXPECT_TRUE(runs.empty() || runs.back() != special) << "skill " << id << " falls under the special skills";
        runs.push_back(s.abi);
    }
    EXPECT_EQ(runs.back(), special);
}

}  // namespace
