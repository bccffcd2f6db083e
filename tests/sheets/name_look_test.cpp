// The name and looks control and its change dialog over the bundled texts and pictures: the
// portrait following the sprite only when it was the sprite's own, the name list row of a sprite,
// and a dialog that writes the unit only on OK (and strips angle brackets from the name).
#include "sheets/name_look.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/hooks.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "base/str_test_util.h"
#include "gui/edt.h"
#include "support/script_show_kit.h"
#include "units/record/u_unit.h"

namespace name_look_test {

class NameLookTest : public ScriptShowKit {
protected:
    void TearDown() override
    {
        app_hooks().layout = nullptr;
        ScriptShowKit::TearDown();
    }
    // Runs the change dialog on the unit; at frame 3 the step runs on the control, then the dialog
    // ends with the result (after a frame saved as a picture when named).
    bool run(unit_t& u, const std::function<void(u_ctrl_t&)>& step, int32_t result, const char* frame = nullptr)
    {
        int frames = 0;
        app_hooks().layout = [&] {
            ++frames;
            if (frames == 3 && chg_name_look_ctrl())
                step(*chg_name_look_ctrl());
            if (frames == 5) {
                if (frame) {
                    paint();
                    save_frame(frame);
                }
                end_modal(result);
            }
            if (frames > 30)
                end_modal(modal_cancel);
        };
        const bool ok = chg_name_look(u);
        app_hooks().layout = nullptr;
        return ok;
    }
    static unit_t hero()
    {
        unit_t u;
        u.name = Str(u"Ann");
        u.img = Str(u"pc_sprites/0010_11_01");
        u.face = Str(u"pc_faces_rd/0010_11_01");
        u.gender = 0;
        return u;
    }
};

TEST_F(NameLookTest, PortraitFollowsTheSpriteOnlyWhenItWasTheSpritesOwn)
{
    struct row_t {
        const char* what;
        const char16_t* face;     // portrait before
        const char16_t* sprite;   // the new sprite
        const char16_t* face_to;  // portrait after
        const char16_t* img_to;   // sprite after
    };
    const row_t rows[] = {
        {"matching portrait follows", u"pc_faces_rd/0010_11_01", u"pc_sprites/0010_12_04", u"pc_faces_rd/0010_12_04",
         u"pc_sprites/0010_12_04"},
        {"chosen portrait stays", u"pc_faces/101001", u"pc_sprites/0010_12_04", u"pc_faces/101001",
         u"pc_sprites/0010_12_04"},
        {"no portrait for the new stem", u"pc_faces_rd/0010_11_01", u"pc_sprites/0999_99_99",
         u"pc_faces_rd/0010_11_01", u"pc_sprites/0999_99_99"},
        {"an empty name changes nothing", u"pc_faces_rd/0010_11_01", u"", u"pc_faces_rd/0010_11_01",
         u"pc_sprites/0010_11_01"},
    };
    for (const row_t& r : rows) {
        unit_t u = hero();
        u.face = Str(r.face);
        bool took = false;
        ASSERT_TRUE(run(u, [&](u_ctrl_t& c) { took = c.set_sprite(Str(r.sprite)); }, modal_ok)) << r.what;
        EXPECT_EQ(took, Str(r.sprite).len() > 0) << r.what;
        EXPECT_EQ(u8(u.face), u8(r.face_to)) << r.what;
        EXPECT_EQ(u8(u.img), u8(r.img_to)) << r.what;
    }
}

TEST_F(NameLookTest, LinkTakesTheMatchingPortraitOnlyWhenThereIsOne)
{
    unit_t u = hero();
    u.face = Str(u"pc_faces/101001");
    ASSERT_TRUE(run(u, [](u_ctrl_t& c) { c.set_face_of(c.sprt); }, modal_ok));
    EXPECT_EQ(u8(u.face), "pc_faces_rd/0010_11_01");
    u.img = Str(u"pc_sprites/0999_99_99");
    u.face = Str(u"pc_faces/101001");
    ASSERT_TRUE(run(u, [](u_ctrl_t& c) { c.set_face_of(c.sprt); }, modal_ok));
    EXPECT_EQ(u8(u.face), "pc_faces/101001");
}

TEST_F(NameLookTest, OkWritesTheNameWithoutAngleBracketsAndTheSpritesRow)
{
    unit_t u = hero();
    ASSERT_TRUE(run(
        u,
        [](u_ctrl_t& c) {
            c.name_edt->set_text(Str(u"<c=r>Bo</c>"), true);
            c.set_sprite(Str(u"pc_sprites/0010_12_04"));
            c.sync_row();
        },
        modal_ok, "name_look.png"));
    EXPECT_EQ(u8(u.name), "c=rBo/c");
    EXPECT_EQ(u8(u.img), "pc_sprites/0010_12_04");
    EXPECT_EQ(u8(u.face), "pc_faces_rd/0010_12_04");
    EXPECT_EQ(u.gender, 0) << "variant 04 is even: the female names";
}

// Ctrl+A in the name selects it whole, so the typed name replaces it, also when Ctrl was let go
// before the message was read (the key message carries it as it went down).
TEST_F(NameLookTest, CtrlAThenTypingReplacesTheName)
{
    unit_t u = hero();
    u.name = Str(u"Yorick");
    ASSERT_TRUE(run(
        u,
        [](u_ctrl_t& c) {
            ui_set_focus(c.name_edt);
            dispatch_message({UI_KEY_DOWN, 'a', intptr_t(ui_kmod_ctrl & 0x40)});
            const char16_t typed[] = u"Brann";
            dispatch_message({UI_TEXT, reinterpret_cast<intptr_t>(typed)});
        },
        modal_ok));
    EXPECT_EQ(u8(u.name), "Brann");
}

TEST_F(NameLookTest, CancelLeavesTheUnitAsItWas)
{
    unit_t u = hero();
    EXPECT_FALSE(run(
        u,
        [](u_ctrl_t& c) {
            c.name_edt->set_text(Str(u"Other"), true);
            c.set_sprite(Str(u"pc_sprites/0010_12_04"));
            c.sync_row();
        },
        modal_cancel));
    EXPECT_EQ(u8(u.name), "Ann");
    EXPECT_EQ(u8(u.img), "pc_sprites/0010_11_01");
    EXPECT_EQ(u8(u.face), "pc_faces_rd/0010_11_01");
    EXPECT_EQ(u.gender, 0);
}

TEST(NameLookRow, RowIsTheSpriteVariantsParityAndMaleForOtherStems)
{
    const std::pair<const char16_t*, int32_t> rows[] = {
        {u"0010_11_01", 1}, {u"0010_12_04", 0}, {u"0010_12_13", 1}, {u"0010_12", 1}, {u"rogue", 1}, {u"", 1},
    };
    for (const auto& [stem, row] : rows)
        EXPECT_EQ(pc_look_row(Str(stem)), row) << u8(stem);
    EXPECT_EQ(u8(pic_stem(Str(u"pc_sprites/0010_12_04"))), "0010_12_04");
}

}  // namespace name_look_test
