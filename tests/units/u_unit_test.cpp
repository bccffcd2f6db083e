/*
 * Checks a unit's starting values, what reset clears, which members assign and the copy
 * constructor take over, that copies own their texts and parts, and how ids are handed out. The
 * copy test is driven by a table that pairs a setter with a getter giving the member as text, so
 * one loop can compare members of unlike types. The id counters and the default draw offset are
 * program-wide: the fixture saves them, restarts the counters before a test and puts all three
 * back afterwards, so the tests do not depend on their order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "units/record/u_unit.h"

namespace {

// Restores the id counters and the shared draw offset a test may move.
class UnitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The values are saved before the counters restart; the other way round TearDown would put
        // back the restarted values. After the restart characters are numbered from 1001 and
        // monsters from 8001.
        saved_pc = u_pc_id_ctr;
        saved_mon = u_mon_id_ctr;
        saved_ofs = u_draw_ofs_default;
        u_reset_id_ctrs();
    }
    void TearDown() override
    {
        u_pc_id_ctr = saved_pc;
        u_mon_id_ctr = saved_mon;
        u_draw_ofs_default = saved_ofs;
    }
    int32_t saved_pc = 0;
    int32_t saved_mon = 0;
    pt_t saved_ofs;
};

TEST_F(UnitTest, DefaultUnitHasTheStartingValues)
{
    // Set before the unit is built, because a new unit takes its draw offset from this global. A
    // value other than 0, 0 shows that it was really taken from there.
    u_draw_ofs_default = {3, -4};
    unit_t u;
    EXPECT_EQ(u.id, 0);
    EXPECT_EQ(u.kind, 0);
    EXPECT_EQ(u.ver, 36);
    EXPECT_EQ(u.flags, 0x800u);
    EXPECT_EQ(u.btl.side, 1);
    EXPECT_EQ(u.btl.act_lv, 4);
    EXPECT_EQ(u.btl.turn_tgt, -1);
    EXPECT_EQ(u.btl.bflags, 0u);
    EXPECT_EQ(u.btl.turn_bits, 0u);
    EXPECT_EQ(u.amr.max_dex, 1000000000);
    EXPECT_EQ(u.amr.chk_pnl, 0);
    ASSERT_EQ(u.act_bar.ents.size(), 80u);
    for (const act_ent_t& e : u.act_bar.ents)
        EXPECT_EQ(e, act_ent_t{});
    EXPECT_EQ(u.act_bar.page, 0);
    EXPECT_EQ(u.draw_ofs, (pt_t{3, -4}));
    EXPECT_EQ(u.pos, (pt_t{0, 0}));
    EXPECT_EQ(u.eqpts.owner, &u);
    EXPECT_EQ(u.pwrs.owner, &u);
    EXPECT_EQ(u.conds.owner, &u);
    EXPECT_EQ(u.act_bar.owner, &u);
    for (int32_t i = 0; i < u_stat_txt_t::n_txts; ++i)
        EXPECT_TRUE(u.txt.at(i).empty()) << i;
}

// The fields that reset covers are given values unlike their start values, so one that it skipped
// would show. Hit points and name are the opposite case: reset leaves them as they are.
TEST_F(UnitTest, ResetRestoresItsFieldsOnly)
{
    unit_t u;
    u.ver = 20;
    u.flags = 0xFFFFFFFFu;
    u.init_abis.fill(9);
    u.drv.fill(7);
    u.btl_stats[0][5] = 11;
    u.btl_stats[1][125] = 12;
    u.hp = 33;
    u.name = u"Keep";
    u.reset();
    EXPECT_EQ(u.ver, 36);
    EXPECT_EQ(u.flags, 0x800u);
    for (int32_t v : u.init_abis)
        EXPECT_EQ(v, 0);
    for (int32_t v : u.drv)
        EXPECT_EQ(v, 0);
    EXPECT_EQ(u.btl_stats[0][5], 0u);
    EXPECT_EQ(u.btl_stats[1][125], 0u);
    EXPECT_EQ(u.hp, 33);
    EXPECT_EQ(u.name, Str(u"Keep"));
}

// One member of the unit: how to give it a value and how to read it back.
struct unit_member_case {
    const char* name;                                 // member shown on failure
    // The test passes 100 for the source and 200 for the target. The setters for name, img, face
    // and txt only tell 100 from any other seed, so two further seeds would give them equal
    // values.
    std::function<void(unit_t&, int32_t)> set;        // writes a value derived from the seed
    // Text is the common form that lets one loop compare numbers, lists, maps and strings. It has
    // to differ between the two seeds, or a member that was not copied would go unnoticed.
    std::function<std::string(const unit_t&)> get;   // reads the member as text
    bool copied;                                      // assign takes it from the source
};

std::string unit_test_str(const Str& s)
{
    std::string out;
    for (char16_t c : s.view())
        out += static_cast<char>(c);
    return out;
}

std::string unit_test_ints(const std::vector<int32_t>& v)
{
    std::string out;
    // The comma after each number keeps the borders visible: {1, 23} gives "1,23," and {12, 3}
    // gives "12,3,", where digits alone would give 123 for both.
    for (int32_t x : v)
        out += std::to_string(x) + ",";
    return out;
}

template <size_t N>
std::string unit_test_arr(const std::array<int32_t, N>& v)
{
    return unit_test_ints(std::vector<int32_t>(v.begin(), v.end()));
}

#define UNIT_INT(m, c) \
    unit_member_case{#m, [](unit_t& u, int32_t s) { u.m = s; }, [](const unit_t& u) { return std::to_string(u.m); }, c}
// Writes two different elements, so seed 100 reads back as "100,101," and a lost or swapped
// element is seen.
#define UNIT_LIST(m, c)                                                      \
    unit_member_case{#m, [](unit_t& u, int32_t s) { u.m = {s, s + 1}; },     \
                     [](const unit_t& u) { return unit_test_ints(u.m); }, c}

std::vector<unit_member_case> unit_member_cases()
{
    // The loop checks only what is listed, so a new member of the unit needs an entry here, with
    // true or false for whether assign takes it. The getters for the spell maps and btl.grp4 read
    // a first element without testing for an empty container. This holds because the test fills
    // the member first and reads an unfilled unit only for kept members, none of which is a map or
    // btl.grp4.
    return {
        unit_member_case{"init_abis", [](unit_t& u, int32_t s) { u.init_abis.fill(s); },
                         [](const unit_t& u) { return unit_test_arr(u.init_abis); }, true},
        UNIT_INT(id, true), UNIT_INT(mon, true), UNIT_INT(sort_key, true), UNIT_INT(in_reg, true),
        UNIT_INT(ver, true),
        unit_member_case{"k", [](unit_t& u, int32_t s) { u.k = StrA(std::to_string(s).c_str()); },
                         [](const unit_t& u) { return std::string(u.k.c_str()); }, true},
        unit_member_case{"name", [](unit_t& u, int32_t s) { u.name = s == 100 ? u"Ana" : u"Bo"; },
                         [](const unit_t& u) { return unit_test_str(u.name); }, true},
        unit_member_case{"img", [](unit_t& u, int32_t s) { u.img = s == 100 ? u"i1" : u"i2"; },
                         [](const unit_t& u) { return unit_test_str(u.img); }, true},
        unit_member_case{"face", [](unit_t& u, int32_t s) { u.face = s == 100 ? u"f1" : u"f2"; },
                         [](const unit_t& u) { return unit_test_str(u.face); }, true},
        UNIT_LIST(clss, true), UNIT_LIST(clss_rec, true), UNIT_INT(aln, true), UNIT_INT(skl_pts, true),
        unit_member_case{"skls", [](unit_t& u, int32_t s) { u.skls = {{s, {s, 2}}}; },
                         [](const unit_t& u) {
                             std::string out;
                             for (const auto& [key, e] : u.skls)
                                 out += std::to_string(key) + ":" + std::to_string(e.rks) + ",";
                             return out;
                         }, true},
        unit_member_case{"prep_spls", [](unit_t& u, int32_t s) { u.prep_spls = {{s, {{s}}}}; },
                         [](const unit_t& u) { return std::to_string(u.prep_spls.size()) + ":" +
                                                      std::to_string(u.prep_spls.begin()->first); }, true},
        unit_member_case{"last_prep_spls", [](unit_t& u, int32_t s) { u.last_prep_spls = {{s, {{s}}}}; },
                         [](const unit_t& u) { return std::to_string(u.last_prep_spls.size()) + ":" +
                                                      std::to_string(u.last_prep_spls.begin()->first); }, true},
        unit_member_case{"free_spls", [](unit_t& u, int32_t s) { u.free_spls = {{s, {s}}}; },
                         [](const unit_t& u) { return std::to_string(u.free_spls.size()) + ":" +
                                                      std::to_string(u.free_spls.begin()->first); }, true},
        UNIT_INT(fami, true), UNIT_INT(fav_wpn, true), UNIT_INT(anm_cmp, true), UNIT_INT(bns_spls_cls, true),
        UNIT_INT(drg_anc, true), UNIT_INT(elm_tp, true),
        UNIT_LIST(fav_enms, true), UNIT_LIST(fav_enms_n, true), UNIT_LIST(adv_cores, true),
        UNIT_LIST(langs, true), UNIT_LIST(hrs, true),
        UNIT_INT(flags, true), UNIT_INT(kind, true), UNIT_INT(rank, true), UNIT_INT(bld, true),
        UNIT_INT(race, true), UNIT_INT(cls, true), UNIT_INT(lv, true),
        unit_member_case{"abis", [](unit_t& u, int32_t s) { u.abis.fill(s); },
                         [](const unit_t& u) { return unit_test_arr(u.abis); }, true},
        unit_member_case{"abis4", [](unit_t& u, int32_t s) { u.abis4.fill(s); },
                         [](const unit_t& u) { return unit_test_arr(u.abis4); }, true},
        unit_member_case{"drv", [](unit_t& u, int32_t s) { u.drv[0] = s; u.drv[130] = s; },
                         [](const unit_t& u) { return std::to_string(u.drv[0]) + "," + std::to_string(u.drv[130]); }, true},
        UNIT_INT(hp, true), UNIT_INT(xp, true),
        UNIT_INT(btl.side, true), UNIT_INT(btl.aux, true), UNIT_INT(btl.btl_val, true),
        UNIT_LIST(btl.btl_ids, true), UNIT_INT(btl.act_lv, true), UNIT_INT(btl.turn_flags, true),
        UNIT_INT(btl.turn_tgt, true), UNIT_LIST(btl.btl_marks, true), UNIT_INT(btl.cd_act_left, true),
        unit_member_case{"btl.grp4", [](unit_t& u, int32_t s) { u.btl.grp4 = {s, s, {{s}}}; },
                         [](const unit_t& u) { return std::to_string(u.btl.grp4.a) +
                                                      unit_test_ints(u.btl.grp4.lists.at(0)); }, true},
        unit_member_case{"btl.tail", [](unit_t& u, int32_t s) { u.btl.tail.fill(s); },
                         [](const unit_t& u) { return unit_test_arr(u.btl.tail); }, true},
        unit_member_case{"txt", [](unit_t& u, int32_t s) { u.txt.at(33) = s == 100 ? u"t1" : u"t2"; },
                         [](const unit_t& u) { return unit_test_str(u.txt.at(33)); }, true},
        unit_member_case{"btl_stats", [](unit_t& u, int32_t s) { u.btl_stats[1][125] = static_cast<uint64_t>(s); },
                         [](const unit_t& u) { return std::to_string(u.btl_stats[1][125]); }, true},
        unit_member_case{"act_bar", [](unit_t& u, int32_t s) { u.act_bar.ents[79] = {s, 1}; u.act_bar.page = s; },
                         [](const unit_t& u) { return std::to_string(u.act_bar.ents[79].id) + "," +
                                                      std::to_string(u.act_bar.page); }, true},
        UNIT_INT(tmp_hp, true),
        unit_member_case{"pos", [](unit_t& u, int32_t s) { u.pos = {s, -s}; },
                         [](const unit_t& u) { return std::to_string(u.pos.x) + "," + std::to_string(u.pos.y); }, true},
        // Kept by the target: display state, calculator output and the turn's allowances.
        UNIT_INT(gender, false), UNIT_INT(cmp_ac, false), UNIT_INT(amr.max_dex, false),
        UNIT_INT(amr.amr_flags, false), UNIT_INT(atk_left_383, false), UNIT_INT(atk_left_421, false),
        UNIT_INT(atk_left_92, false), UNIT_INT(atk_left_mle, false), UNIT_INT(atk_left_rng, false),
        unit_member_case{"draw_ofs", [](unit_t& u, int32_t s) { u.draw_ofs = {s, s}; },
                         [](const unit_t& u) { return std::to_string(u.draw_ofs.x); }, false},
        UNIT_INT(hp_anim, false),
        unit_member_case{"hp_anim_t", [](unit_t& u, int32_t s) { u.hp_anim_t = s; },
                         [](const unit_t& u) { return std::to_string(u.hp_anim_t); }, false},
        UNIT_INT(hit_flash, false), UNIT_INT(heal_flash, false),
        UNIT_LIST(imms, false), UNIT_LIST(traits, false), UNIT_LIST(itm_vals, false),
        UNIT_LIST(itm_effs, false), UNIT_LIST(itm_ids, false), UNIT_LIST(itm_pairs, false),
    };
}

#undef UNIT_INT
#undef UNIT_LIST

TEST_F(UnitTest, AssignCopiesOrKeepsEachMember)
{
    for (const unit_member_case& c : unit_member_cases()) {
        unit_t src;
        unit_t dst;
        c.set(src, 100);
        c.set(dst, 200);
        // Taken before assign runs. For a kept member the expected text is the target's own, and
        // reading it afterwards would compare the target with itself. For id the text is 100, for
        // gender 200.
        const std::string want = c.get(c.copied ? src : dst);
        dst.assign(src);
        EXPECT_EQ(c.get(dst), want) << c.name << (c.copied ? " should be copied" : " should be kept");
        // The copy constructor takes the same members; kept ones stay at their defaults.
        unit_t fresh;
        unit_t copy(src);
        EXPECT_EQ(c.get(copy), c.get(c.copied ? src : fresh)) << c.name << " in a copy";
    }
}

TEST_F(UnitTest, AssignToItselfChangesNothing)
{
    unit_t u;
    u.name = u"Same";
    u.clss = {1, 3};
    u.txt.at(2) = u"hp";
    // An assign that cleared the target before reading the source would lose these values, since
    // both are the same object.
    u.assign(u);
    EXPECT_EQ(u.name, Str(u"Same"));
    EXPECT_EQ(u.clss, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(u.txt.at(2), Str(u"hp"));
}

TEST_F(UnitTest, MapsAreEmptiedBeforeTheCopy)
{
    unit_t src;
    unit_t dst;
    // A merge would leave keys 1 and 5 in skls. free_spls is empty in the source, so the target's
    // entry has to disappear and not stay because there is nothing to copy.
    src.skls = {{1, {1, 2}}};
    dst.skls = {{5, {5, 1}}};
    dst.free_spls = {{3, {7}}};
    dst.assign(src);
    EXPECT_EQ(dst.skls.size(), 1u);
    EXPECT_EQ(dst.skls.count(5), 0u);
    EXPECT_TRUE(dst.free_spls.empty());
}

TEST_F(UnitTest, BitFieldsTakeOnlyTheirBits)
{
    unit_t src;
    unit_t dst;
    // Source and target have no bit in common. Joining them with OR would give 0x3F and 0xF, so
    // the checks pass only if the target's old bits are replaced.
    src.btl.bflags = 0x21;
    src.btl.turn_bits = 0x4;
    dst.btl.bflags = 0x1E;
    dst.btl.turn_bits = 0xB;
    dst.assign(src);
    EXPECT_EQ(dst.btl.bflags, 0x21u);
    EXPECT_EQ(dst.btl.turn_bits, 0x4u);
}

TEST_F(UnitTest, CopyTextsAndPartsBelongToTheCopy)
{
    auto src = std::make_unique<unit_t>();
    // Text i gets i + 1 letters, so its length alone tells which slot it came from: 1 for the
    // first and 34 for the last.
    for (int32_t i = 0; i < u_stat_txt_t::n_txts; ++i)
        src->txt.at(i) = Str(std::u16string(static_cast<size_t>(i + 1), u'a').c_str());
    unit_t copy(*src);
    unit_t assigned;
    assigned.assign(*src);
    u_stat_txt_t txt_copy(src->txt);
    u_stat_txt_t txt_assigned;
    txt_assigned = src->txt;
    for (int32_t i = 0; i < u_stat_txt_t::n_txts; ++i) {
        EXPECT_NE(&copy.txt.at(i), &src->txt.at(i)) << i;
        EXPECT_NE(&assigned.txt.at(i), &src->txt.at(i)) << i;
        EXPECT_NE(&txt_copy.at(i), &src->txt.at(i)) << i;
        EXPECT_NE(&txt_assigned.at(i), &src->txt.at(i)) << i;
    }
    // From here on a text or owner that still pointed into the source would dangle, so the checks
    // below need each copy to stand alone. The addresses are compared before this, while the
    // source still exists.
    src.reset();
    for (const u_stat_txt_t* t : {&txt_copy, &txt_assigned})
        for (int32_t i = 0; i < u_stat_txt_t::n_txts; ++i)
            EXPECT_EQ(t->at(i).len(), i + 1) << i;
    for (const unit_t* u : {&copy, &assigned}) {
        for (int32_t i = 0; i < u_stat_txt_t::n_txts; ++i)
            EXPECT_EQ(u->txt.at(i).len(), i + 1) << i;
        EXPECT_EQ(u->eqpts.owner, u);
        EXPECT_EQ(u->pwrs.owner, u);
        EXPECT_EQ(u->conds.owner, u);
        EXPECT_EQ(u->act_bar.owner, u);
    }
    // Writing through the copy's table reaches the copy's own texts.
    copy.txt.at(4) = u"dmg";
    // This copy is made between the two writes, so it must keep dmg when the text it was copied
    // from changes.
    unit_t second(copy);
    copy.txt.at(4) = u"changed";
    EXPECT_EQ(second.txt.at(4), Str(u"dmg"));
}

TEST_F(UnitTest, TextIndexOutOfRangeIsHarmless)
{
    unit_t u;
    // The non-const at has to return something that can be written even for a bad index. Valid
    // indexes run from 0 to 33, so -1 and 34 lie just outside. What is written there must neither
    // come back through a later read nor land in one of the real texts.
    u.txt.at(-1) = u"x";
    u.txt.at(34) = u"y";
    const unit_t& cu = u;
    EXPECT_TRUE(cu.txt.at(-1).empty());
    EXPECT_TRUE(cu.txt.at(34).empty());
    for (int32_t i = 0; i < u_stat_txt_t::n_txts; ++i)
        EXPECT_TRUE(cu.txt.at(i).empty()) << i;
}

// The fixture has restarted the counters, so the first id given is 1001. An id of 1000 or 0 is
// replaced from the counter, while 1001 is kept and uses up no number, which is why the counter
// stands at 1003 after three calls. Unit c keeps 1001 even though a already has it. Monster ids
// come from a separate counter.
TEST_F(UnitTest, IdCounters)
{
    unit_t a;
    a.id = 1000;
    a.assign_pc_id();
    EXPECT_EQ(a.id, 1001);
    unit_t b;
    b.assign_pc_id();
    EXPECT_EQ(b.id, 1002);
    unit_t c;
    c.id = 1001;
    c.assign_pc_id();
    EXPECT_EQ(c.id, 1001);
    EXPECT_EQ(u_pc_id_ctr, 1003);
    EXPECT_EQ(u_new_mon_id(), 8001);
    EXPECT_EQ(u_new_mon_id(), 8002);
    u_reset_id_ctrs();
    EXPECT_EQ(u_pc_id_ctr, 1001);
    EXPECT_EQ(u_new_mon_id(), 8001);
}

}  // namespace
