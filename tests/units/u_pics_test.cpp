// Tests of the unit pictures: which image name a unit's sprite and portrait take, by the unit's
// being known, its conditions, its form, its own images and the portrait flags; and the monster
// sprite that the condition texts name.
#include "units/make/u_pics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "rules/cond.h"
#include "rules/mon.h"
#include "units/record/u_opts.h"
#include "units/record/u_unit.h"

namespace {

// Two monsters: 5 has a picture, 6 has none.
constexpr const char* mons_src = "_mon_ids = { 5, 6 }\nmons = { [5] = { k = 'beast' }, [6] = { k = 'ghost' } }\n";

// The unit as a case describes it.
struct pic_case_t {
    const char* what;                 // the case
    bool known;                       // known to the player
    int32_t kind;                     // 1 monster, 2 character
    std::vector<int32_t> conds;       // conditions held (value 0)
    std::vector<std::pair<int32_t, int32_t>> forms;  // shape conditions held with their monster
    const char* img;                  // own sprite name
    const char* face;                 // own portrait name
    int32_t face_flags;               // the option
    const char* spr;                  // expected sprite
    const char* portrait;             // expected portrait
};

// Images on disk: own/a (sprite), face/a (portrait), units_mon/beast (monster 5).
const pic_case_t pic_cases[] = {
    {"character with both pictures", true, 2, {}, {}, "own/a", "face/a", 0x1F9, "own/a", "face/a"},
    {"unknown character", false, 2, {}, {}, "own/a", "face/a", 0x1F9, "misc/sprt_unkn", "misc/face_unkn"},
    {"unknown under 1326", false, 2, {1326}, {}, "own/a", "face/a", 0x1F9, "misc/sprt_unkn", "misc/face_unkn"},
    {"unknown, portraits show sprites", false, 2, {1326}, {}, "own/a", "face/a", 0x2, "misc/sprt_unkn",
     "misc/sprt_unkn"},
    {"1326", true, 2, {1326}, {}, "own/a", "face/a", 0x1F9, "misc/polym", "face/a"},
    {"1326 before 1475", true, 2, {1326, 1475}, {}, "own/a", "", 0x1F9, "misc/polym", "misc/polym"},
    {"1475 before a form", true, 2, {1475}, {{68, 5}}, "own/a", "", 0x1F9, "misc/iron_body", "misc/iron_body"},
    {"form over own sprite", true, 2, {}, {{68, 5}}, "own/a", "", 0x1F9, "units_mon/beast", "units_mon/beast"},
    {"a form keeps the own portrait", true, 2, {}, {{68, 5}}, "own/a", "face/a", 0x1F9, "units_mon/beast", "face/a"},
    {"form without a picture", true, 2, {}, {{68, 6}}, "own/a", "", 0x1F9, "misc/spr_0_mo", "misc/spr_0_mo"},
    {"form naming no monster is passed over", true, 2, {}, {{70, 0}, {68, 5}}, "own/a", "", 0x1F9,
     "units_mon/beast", "units_mon/beast"},
    {"first form in list order, not id order", true, 2, {}, {{68, 5}, {70, 6}}, "own/a", "", 0x1F9,
     "misc/spr_0_mo", "misc/spr_0_mo"},
    {"form value 0 alone: own sprite", true, 2, {}, {{68, 0}}, "own/a", "", 0x1F9, "own/a", "own/a"},
    {"character without a sprite file", true, 2, {}, {}, "own/gone", "", 0x1F9, "misc/spr_0_pc", "misc/spr_0_pc"},
    {"character without a sprite name", true, 0, {}, {}, "", "", 0x1F9, "misc/spr_0_pc", "misc/spr_0_pc"},
    {"monster without a sprite file", true, 1, {}, {}, "units_mon/ghost", "", 0x1F9, "misc/spr_0_mo",
     "misc/spr_0_mo"},
    {"monster with a sprite", true, 1, {}, {}, "units_mon/beast", "", 0x1F9, "units_mon/beast", "units_mon/beast"},
    {"missing portrait file: face_0, not the sprite", true, 2, {}, {}, "own/a", "face/gone", 0x1F9, "own/a",
     "misc/face_0"},
    {"portraits show sprites", true, 2, {}, {}, "own/a", "face/a", 0x2 | 0x1F9, "own/a", "own/a"},
    {"portraits show sprites: missing portrait", true, 2, {}, {}, "own/gone", "face/gone", 0x2, "misc/spr_0_pc",
     "misc/spr_0_pc"},
};

// Cases print as their description.
void PrintTo(const pic_case_t& c, std::ostream* os) { *os << c.what; }

class UPicsTest : public LuaTest, public ::testing::WithParamInterface<pic_case_t> {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        saved_trans_ = conds_trans;
        saved_flags_ = face_flags;
        mons_reset();
        for (const char* f : {"gfx/own/a.png", "gfx/face/a.png", "gfx/units_mon/beast.png"})
            prog.write(f, "png");
        ASSERT_TRUE(run(mons_src));
        mons_init();
        // Not in ascending order: the list's order decides between two forms.
        conds_trans = {70, 68, 69};
    }
    void TearDown() override
    {
        mons_reset();
        conds_trans = saved_trans_;
        face_flags = saved_flags_;
        LuaTest::TearDown();
    }

private:
    std::vector<int32_t> saved_trans_;
    int32_t saved_flags_ = 0;
};

TEST_P(UPicsTest, SpriteAndPortrait)
{
    const pic_case_t& c = GetParam();
    unit_t u;
    if (c.known)
        u.btl.bflags = 1;
    u.kind = c.kind;
    u.img = S(c.img);
    u.face = S(c.face);
    for (int32_t id : c.conds)
        u.conds.conds[id].id = id;
    for (auto [id, mon] : c.forms) {
        u.conds.conds[id].id = id;
        u.conds.conds[id].value = mon;
    }
    face_flags = c.face_flags;
    EXPECT_EQ(u8(u_spr_path(u)), c.spr) << c.what;
    EXPECT_EQ(u8(u_face_path(u)), c.portrait) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, UPicsTest, ::testing::ValuesIn(pic_cases));

// A portrait named but not on disk goes to the art trace, once; one on disk does not.
TEST_F(UPicsTest, AMissingPortraitGoesToTheArtTrace)
{
    const std::filesystem::path out = prog.path() / "art_trace.txt";
    setenv("OMBRATH_ART_TRACE", out.c_str(), 1);
    unit_t u;
    u.btl.bflags = 1;
    u.kind = 2;
    u.img = S("own/a");
    for (const char* face : {"face/gone", "face/a", "face/gone"}) {
        u.face = S(face);
        u_face_path(u);
    }
    unsetenv("OMBRATH_ART_TRACE");
    std::ifstream in(out);
    const std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(trace, "missing face/gone\n");
}

TEST_F(UPicsTest, MonsterSprite)
{
    EXPECT_EQ(u8(mon_spr_path(5)), "units_mon/beast");
    EXPECT_EQ(u8(mon_spr_path(6)), "misc/spr_0_mo");
    EXPECT_EQ(u8(mon_spr_path(777)), "misc/spr_0_mo") << "no such monster";
}

// The condition texts show a form's monster by the sprite the unit pictures choose.
TEST_F(UPicsTest, ShapeConditionTextNamesTheMonsterSprite)
{
    const auto saved = cond_hooks().mon_sprite;
    u_pics_bind();
    ASSERT_TRUE(cond_hooks().mon_sprite);
    EXPECT_EQ(u8(cond_hooks().mon_sprite(5)), "units_mon/beast");
    EXPECT_EQ(u8(cond_hooks().mon_sprite(6)), "misc/spr_0_mo");
    cond_hooks().mon_sprite = saved;
}

}  // namespace
