// Show of the skills dialog's list at two screen sizes with the bundled data: the party entry of
// three warriors (the best member's face on every line, the users of the team skills before it)
// and one member's own lines in their class colours. The frames are written as PNGs into
// OMBRATH_FRAME_DIR when set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gui/lv.h"
#include "sheets/skl_list.h"
#include "units/make/u_random_pcs.h"
#include "units/make/u_roster.h"
#include "units/u_hooks.h"
#include "lvup_dlg_fixture.h"

namespace {

class SklListShow : public LvupKit, public ::testing::WithParamInterface<sz_t> {
protected:
    SklListShow() { kit_size = GetParam(); }
    void SetUp() override
    {
        LvupKit::SetUp();
        make_placeholders();
        portraits_init();
        // Out of battle every member is known, so faces and names show.
        unit_hooks().btl_over = [] { return true; };
    }
    void TearDown() override
    {
        plyr_pty().clear();
        portraits_reset();
        placeholders_clear();
        LvupKit::TearDown();
    }
    unit_t* member(const char16_t* name, const char16_t* face, std::initializer_list<std::pair<int32_t, int32_t>> rks)
    {
        auto u = warrior(3, false);
        u->name = Str(name);
        u->face = Str(face);
        u->skls.clear();
        for (const auto& [id, r] : rks) u->skls[id] = skl_ent_t{id, r};
        unit_t* raw = u.get();
        plyr_pty().add_owned(std::move(u));
        return raw;
    }
    // Fills a list for a unit, paints it and saves the frame; something is drawn in the list.
    void shoot(unit_t* who, const std::string& name)
    {
        lv_t* l = ui_new_dsc_lv(&ui_desktop_wnd());
        l->set_rect({40, 40, 640, kit_size.h - 80});
        skl_list_fill(who, l);
        l->refresh();
        paint();
        EXPECT_NE(pixel(200, 120), 0xFF000000u) << name;
        if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
            save_frame("skl_list_" + name + "_" + std::to_string(kit_size.w) + "x" + std::to_string(kit_size.h) + ".png");
        ui_destroy_wnd(l);
    }
};

TEST_P(SklListShow, PartyAndMember)
{
    // Climb 1, Ride 3, Hide 18, Open Lock 60 (two together), Search 50 (three together), Smithing 3003.
    unit_t* ana = member(u"Ana", u"pc_faces/102001", {{1, 6}, {50, 2}, {60, 1}});
    member(u"Bob", u"pc_faces/402001", {{1, 2}, {3, 5}, {50, 4}, {18, 1}});
    member(u"Cid", u"pc_faces/101011", {{50, 1}, {3003, 3}, {60, 4}});
    shoot(ph_unit(ph_pty), "party");
    shoot(ana, "member");
}

INSTANTIATE_TEST_SUITE_P(Sizes, SklListShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const ::testing::TestParamInfo<sz_t>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
