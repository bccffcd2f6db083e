// Show of the unit pictures: eight units' sprites and portraits drawn from the program folder's
// pictures (painted when the art package is installed), each texture the one its name gives.
// The frame is written as a PNG into OMBRATH_FRAME_DIR when that is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/draw.h"
#include "app/draw_core.h"
#include "app/mtxt_text.h"
#include "app/tex.h"
#include "base/str_test_util.h"
#include "units/make/u_pics.h"
#include "units/u_show_fixture.h"
#include "units/record/u_unit.h"

namespace {

using UPicsShowTest = UCalcShowTest;

// One shown unit: its caption and how it differs from a known character.
struct shown_t {
    const char* caption;
    const char* spr;       // expected sprite
    const char* portrait;  // expected portrait
};

TEST_F(UPicsShowTest, EightUnitPictures)
{
    std::vector<unit_t> us(8);
    for (unit_t& u : us) {
        u.btl.bflags = 1;
        u.kind = 2;
        u.img = Str(u"pc_sprites/0010_11_01");
        u.face = Str(u"pc_faces/102001");
    }
    us[1].btl.bflags = 0;
    us[2].conds.conds[1326].id = 1326;
    us[3].conds.conds[1475].id = 1475;
    us[4].conds.conds[68].id = 68;
    us[4].conds.conds[68].value = 11;  // the grey wolf
    us[4].face = Str();
    us[5].img = Str(u"pc_sprites/0010_12_04");
    us[5].face = Str(u"pc_faces/no_such_face");
    us[6].kind = 1;
    us[6].img = mon_by_id(8).img;  // the goblin sneak
    us[6].face = Str();
    us[7].kind = 1;
    us[7].img = mon_by_id(10).img;  // the bone soldier, which has no picture
    us[7].face = Str();
    const shown_t shown[8] = {
        {"character", "pc_sprites/0010_11_01", "pc_faces/102001"},
        {"unknown", "misc/sprt_unkn", "misc/face_unkn"},
        {"1326", "misc/polym", "pc_faces/102001"},
        {"1475", "misc/iron_body", "pc_faces/102001"},
        {"form", "units_mon/mon_grey_wolf", "units_mon/mon_grey_wolf"},
        {"missing face", "pc_sprites/0010_12_04", "misc/face_0"},
        {"monster", "units_mon/mon_goblin_sneak", "units_mon/mon_goblin_sneak"},
        {"no image", "misc/spr_0_mo", "misc/spr_0_mo"},
    };

    clear_screen(0xFF1A1D24);
    for (int i = 0; i < 8; ++i) {
        const unit_t& u = us[size_t(i)];
        const int x = 16 + i * 166;
        EXPECT_EQ(u8(u_spr_path(u)), shown[i].spr) << shown[i].caption;
        EXPECT_EQ(u8(u_face_path(u)), shown[i].portrait) << shown[i].caption;
        tex_t* spr = u_spr_tex(u);
        tex_t* face = u_face_tex(u);
        ASSERT_NE(spr, nullptr) << shown[i].caption;
        ASSERT_NE(face, nullptr) << shown[i].caption;
        ASSERT_NE(texture_name(spr), nullptr);
        EXPECT_EQ(u8(*texture_name(spr)), shown[i].spr) << "the texture is the sprite's own picture";
        EXPECT_EQ(u8(*texture_name(face)), shown[i].portrait);
        draw_markup(S(shown[i].caption), {x, 24, 160, 24}, 17, 0xFFF8F8EE, 0);
        draw_tex(spr, {x + 32, 64, 96, 96});
        draw_tex(face, {x, 180, 160, 160});
        draw_markup(u_spr_path(u), {x, 356, 160, 40}, 0, 0xFFB0B0A0, 0);
        draw_markup(u_face_path(u), {x, 400, 160, 40}, 0, 0xFFB0B0A0, 0);
    }
    // Every sprite and portrait covers its box with something other than the background.
    for (int i = 0; i < 8; ++i) {
        const int x = 16 + i * 166;
        EXPECT_NE(pixel(x + 80, 112), 0xFF1A1D24u) << shown[i].caption << " sprite";
        EXPECT_NE(pixel(x + 80, 260), 0xFF1A1D24u) << shown[i].caption << " portrait";
    }
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
        save_frame("unit_pictures.png");
}

}  // namespace
