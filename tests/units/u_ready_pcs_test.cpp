// Tests of the ready-made characters: the table as rows, characters by build (and the default for
// a build without a row), the bundled data behind every row, and the character files written.
#include "units/make/u_ready_pcs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/str_test_util.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/items_bind.h"
#include "rules/pwr.h"
#include "rules/u_bld.h"
#include "support/test_env.h"
#include "u_bundled_gen_fixture.h"
#include "units/party/u_pty.h"
#include "units/save/u_save.h"
#include "units/record/u_unit.h"
#include "units/stats/u_facts.h"

namespace u_pre_pc_test {

// One ready-made character: number, build, name key, sprite, portrait.
struct row_t {
    int32_t id, bld;
    const char *name, *sprite, *face;
};

// The 21 rows, keyed by build.
constexpr row_t rows[] = {
    {1001, 1, "pc_name_01", "0010_11_01", "102001"},  {1002, 2, "pc_name_02", "0050_13_01", "402001"},
    {1003, 3, "pc_name_03", "0010_12_04", "101011"},  {1004, 4, "pc_name_04", "0010_16_02", "101019"},
    {1005, 5, "pc_name_05", "0010_20_02", "101002"},  {1006, 6, "pc_name_06", "0010_13_13", "102002"},
    {1007, 7, "pc_name_07", "0070_20_01", "102009"},  {1008, 8, "pc_name_08", "0060_30_04", "101005"},
    {1009, 9, "pc_name_09", "0010_30_01", "102028"},  {1010, 10, "pc_name_10", "0010_30_30", "101017"},
    {1012, 41, "pc_name_12", "0070_12_04", "101001"}, {1013, 42, "pc_name_13", "0010_17_14", "101028"},
    {1011, 51, "pc_name_11", "0010_11_81", "702001"}, {1014, 61, "pc_name_14", "0010_19_01", "102034"},
    {1015, 71, "pc_name_15", "0010_30_28", "101006"}, {1016, 81, "pc_name_16", "0010_13_12", "101008"},
    {1017, 82, "pc_name_17", "0010_13_11", "102037"}, {1018, 91, "pc_name_18", "0010_12_13", "102007"},
    {1019, 92, "pc_name_19", "0010_16_02", "101019"}, {1020, 101, "pc_name_20", "0010_30_44", "101025"},
    {1021, 111, "pc_name_21", "0010_17_12", "101023"},
};

TEST(PrePcTable, TheRowsKeyedByBuild)
{
    pre_pcs_init();
    ASSERT_EQ(pre_pcs.size(), std::size(rows));
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.bld);
        const pre_pc_t* p = pre_pc_row(r.bld);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->id, r.id);
        EXPECT_EQ(p->bld, r.bld);
        EXPECT_EQ(p->race, 0);
        EXPECT_EQ(u8(p->name), r.name);
        EXPECT_EQ(u8(p->sprite), r.sprite);
        EXPECT_EQ(u8(p->face), r.face);
    }
    // Found by build, not by number: number 1011 is build 51, and build 11 has no row.
    EXPECT_EQ(pre_pc_row(51)->id, 1011);
    EXPECT_EQ(pre_pc_row(11), nullptr);
    EXPECT_EQ(pre_pc_row(1011), nullptr);
    pre_pcs_reset();
    EXPECT_EQ(pre_pc_row(1), nullptr);
}

// Ready-made test: the bundled rules and texts, and the table.
class PrePcBundledTest : public UBundledGenTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        open_bundled({});
        pre_pcs_init();
    }
    void TearDown() override
    {
        pre_pcs_reset();
        UBundledGenTest::TearDown();
    }
};

TEST_F(PrePcBundledTest, ByBuildAndTheDefault)
{
    const std::unique_ptr<unit_t> a = pre_pc_by_bld(41);
    EXPECT_EQ(u8(a->name), "Dame Corvina") << "the text of pc_name_12";
    EXPECT_EQ(a->bld, 41);
    EXPECT_EQ(u8(a->img), "pc_sprites/0070_12_04");
    EXPECT_EQ(u8(a->face), "pc_faces/101001");
    EXPECT_EQ(a->kind, 2);
    EXPECT_EQ(a->lv, 1);
    EXPECT_EQ(a->cls, u_bld_by_id(41).cls);

    for (int32_t none : {11, 0, -2, 1011}) {
        SCOPED_TRACE(none);
        const std::unique_ptr<unit_t> d = pre_pc_by_bld(none);
        EXPECT_EQ(u8(d->name), "Aldric Vane") << "the text of pc_name_01";
        EXPECT_EQ(d->bld, 1);
        EXPECT_EQ(u8(d->img), "pc_sprites/0010_11_01");
        EXPECT_EQ(u8(d->face), "pc_faces/102001");
    }
    EXPECT_EQ(u8(pre_pc_default()->name), "Aldric Vane");
}

TEST_F(PrePcBundledTest, APartyFromBuildsTakesTheReadyMadeCharacters)
{
    const int32_t ctr_keep = u_pc_id_ctr;
    start_from_blds({41, 11}, S("Ours"));
    ASSERT_EQ(plyr_pty().members.size(), 2u);
    EXPECT_EQ(u8(plyr_pty().members[0]->name), "Dame Corvina");
    EXPECT_EQ(u8(plyr_pty().members[1]->name), "Aldric Vane") << "build 11 has no row: the default";
    plyr_pty().clear();
    u_pc_id_ctr = ctr_keep;
}

TEST_F(PrePcBundledTest, EveryRowHasItsBuildNameAndPictures)
{
    const std::filesystem::path gfx = test_env::bundled_program_dir() / "gfx";
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.bld);
        EXPECT_FALSE(u_bld_by_id(r.bld).k.empty()) << "build " << r.bld << " is not in the bundled data";
        const std::unique_ptr<unit_t> u = pre_pc_by_bld(r.bld);
        EXPECT_EQ(u->bld, r.bld);
        EXPECT_FALSE(u->name.empty());
        EXPECT_NE(u8(u->name), "Text Missing");
        EXPECT_NE(u8(u->name), r.name) << "the key has a text";
        EXPECT_TRUE(std::filesystem::exists(gfx / "pc_sprites" / (std::string(r.sprite) + ".png")));
        EXPECT_TRUE(std::filesystem::exists(gfx / "pc_faces" / (std::string(r.face) + ".png")));
    }
    for (int32_t b : pre_pc_blds) EXPECT_NE(pre_pc_row(b), nullptr) << "listed build " << b << " has no row";
}

// A found trap is disarmed with Disable Device (skill 58): the ready-made rogues (class 4, builds 82
// "Mira of the Docks" and 91 "Quickfingers") rank it from their first level.
TEST_F(PrePcBundledTest, TheReadyMadeRoguesRankDisableDevice)
{
    for (int32_t bld : {82, 91}) {
        SCOPED_TRACE(bld);
        EXPECT_NE(std::find(pre_pc_blds.begin(), pre_pc_blds.end(), bld), pre_pc_blds.end()) << "offered";
        const std::unique_ptr<unit_t> u = pre_pc_by_bld(bld);
        EXPECT_EQ(u->cls, 4);
        const auto it = u->skls.find(58);
        ASSERT_NE(it, u->skls.end()) << "no Disable Device";
        EXPECT_GE(it->second.rks, 1);
    }
}

// Every ready-made character is proficient with what it starts with: no piece of its kit reads
// "Not proficient" on its card.
TEST_F(PrePcBundledTest, EveryReadyMadeCharacterCanUseItsKit)
{
    pwr_svc().itm_prof_info = itm_prof_info;  // the items' proficiency kinds, as the game binds them
    for (const row_t& r : rows) {
        const std::unique_ptr<unit_t> u = pre_pc_by_bld(r.bld);
        for (const itm2_t& it : u->eqpts.eqps) {
            if (it.id == 0)
                continue;
            EXPECT_TRUE(u->is_prof(it)) << u8(u->name) << " (build " << r.bld << ") is not proficient with "
                                        << u8(it.tmpl().n);
        }
    }
}

// A ready-made character meets the requirements of the feats it starts with; a feat asking for uses
// of a power (Extra Fury: Battle Fury twice a day) is not met by a house rule's extra uses alone.
TEST_F(PrePcBundledTest, EveryReadyMadeCharacterQualifiesForItsFeats)
{
    for (const row_t& r : rows) {
        const std::unique_ptr<unit_t> u = pre_pc_by_bld(r.bld);
        const unit_facts_t facts(*u);
        for (int32_t id : u_bld_by_id(r.bld).pwrs) {
            if (!u->pwrs.has(id) || (pwr_by_id(id).flags & pwf_spl))
                continue;
            EXPECT_TRUE(pwr_reqs_ok(facts, pwr_by_id(id)))
                << u8(u->name) << " (build " << r.bld << ") holds " << u8(pwr_by_id(id).n) << " without its requirement";
        }
    }
    // Mira of the Docks, a cutpurse without Battle Fury, does not take Extra Fury (614) and takes a feat.
    const std::unique_ptr<unit_t> mira = pre_pc_by_bld(82);
    EXPECT_FALSE(mira->pwrs.has(614));
    bool a_feat = false;
    for (int32_t id : u_bld_by_id(82).pwrs) a_feat = a_feat || mira->pwrs.has(id);
    EXPECT_TRUE(a_feat) << "Mira's build gives her a feat";
}

TEST_F(PrePcBundledTest, WritesTheListedCharactersAndSkipsBuildsWithoutRow)
{
    prog.write("saves/pcs/1012.txt", "old");
    pre_pc_blds = {41, 11, 1};
    debug_capture_t cap;
    EXPECT_EQ(pre_pcs_write(), 2);
    EXPECT_TRUE(cap.has(u"build 11")) << cap.all();
    EXPECT_NE(prog.read("saves/pcs/1012.txt"), "old") << "an existing file is replaced";
    EXPECT_FALSE(std::filesystem::exists(prog.path() / "saves/pcs/0.txt"));
    EXPECT_FALSE(std::filesystem::exists(prog.path() / "saves/pcs/1011.txt"));
    unit_t r;
    ASSERT_TRUE(load_file(r, prog.file("saves/pcs/1012.txt")));
    EXPECT_EQ(u8(r.name), "Dame Corvina");
    EXPECT_EQ(r.bld, 41);
    ASSERT_TRUE(load_file(r, prog.file("saves/pcs/1001.txt")));
    EXPECT_EQ(u8(r.name), "Aldric Vane");
    EXPECT_EQ(u8(r.face), "pc_faces/102001");
}

}  // namespace u_pre_pc_test
