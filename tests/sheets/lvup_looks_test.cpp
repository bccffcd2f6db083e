// The level-up dialog's looks page, driven by mouse and keys on the shown dialog: the name and looks
// control at its top (a typed name loses its angle brackets, a new sprite takes a portrait that
// matched the old one along, the pickers keep a cancelled picture), and the alignments under it
// that follow the last class.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/hooks.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "app/tex.h"
#include "base/snippet.h"
#include "base/str_test_util.h"
#include "gui/edt.h"
#include "gui/img_pick.h"
#include "sheets/name_look.h"
#include "units/make/u_random_pcs.h"
#include "lvup_dlg_fixture.h"

namespace {

class LvupLooks : public LvupKit {
protected:
    void SetUp() override
    {
        LvupKit::SetUp();
        // The random looks come from the portrait catalogue.
        portraits_init();
    }
    void TearDown() override
    {
        app_hooks().layout = nullptr;
        portraits_reset();
        LvupKit::TearDown();
    }
    // The dialog shown and laid out on the looks page of a new character of a class.
    std::unique_ptr<unit_t> open_looks(int32_t cls)
    {
        auto nu = new_to_looks(cls);
        EXPECT_EQ(page(), 7);
        d()->set_visible(true);
        d()->layout();
        frame();
        return nu;
    }
    static u_ctrl_t& looks() { return *d()->looks; }
    // The name field clicked, its text selected whole and replaced by typing (nothing typed:
    // deleted).
    void type_name(const char16_t* text)
    {
        click_wnd(looks().name_edt);
        dispatch_message({UI_KEY_DOWN, 'a', intptr_t(ui_kmod_ctrl & 0x40)});
        if (*text)
            dispatch_message({UI_TEXT, reinterpret_cast<intptr_t>(text)});
        else
            key(key_delete);
    }
    // Clicks a picture button; on its first frame the picker takes the first picture it offers that
    // the test wants (none wanted: cancelled). The name taken, "" when none.
    std::string choose(btn_t* b, const std::function<bool(const std::string&)>& want)
    {
        std::string took;
        app_hooks().layout = [&] {
            imgs_dlg_t* p = imgs_dlg();
            if (!p || !p->shown()) return;
            lv_t* l = p->list;
            l->sel = -1;
            for (size_t i = 0; i < l->items.size() && l->sel < 0; ++i)
                if (want && want(u8(l->items[i]->text2))) l->sel = int32_t(i);
            took = l->sel >= 0 ? u8(l->items[size_t(l->sel)]->text2) : std::string();
            end_modal(l->sel >= 0 ? modal_ok : modal_cancel);
        };
        click_wnd(b);
        app_hooks().layout = nullptr;
        return took;
    }
    // The picture a button shows.
    static std::string shown(const btn_t* b)
    {
        const Str* n = b && b->icon ? texture_name(b->icon) : nullptr;
        return n ? u8(*n) : std::string();
    }
};

TEST_F(LvupLooks, TypedNameIsStoredWithoutAngleBrackets)
{
    auto nu = open_looks(1);
    type_name(u"<c=r>Ilse</c>");
    EXPECT_EQ(u8(looks().name_edt->text()), "<c=r>Ilse</c>") << "the field shows what was typed";
    frame();
    ASSERT_TRUE(on(d()->next_btn));
    click_wnd(d()->next_btn);
    ASSERT_EQ(page(), 8);
    EXPECT_EQ(u8(d()->work.name), "c=rIlse/c");
}

// The random looks give a sprite and its own portrait; a new sprite takes the portrait along, unless
// another portrait was chosen before. The sprite's variant gives the name list row (04: female).
TEST_F(LvupLooks, NewSpriteMovesAMatchingPortraitAndKeepsAChosenOne)
{
    const struct {
        const char* what;
        bool face_first;  // another portrait is chosen before the sprite
    } rows[] = {
        {"the sprite's own portrait follows", false},
        {"a chosen portrait stays", true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        auto nu = open_looks(1);
        const std::string img = u8(looks().sprt), face = u8(looks().face);
        ASSERT_EQ(img.substr(img.find('/')), face.substr(face.find('/'))) << "random looks match: " << img << " " << face;
        const std::string stem = img.find("0010_12_04") != std::string::npos ? "0010_11_01" : "0010_12_04";
        std::string face_to = "pc_faces_rd/" + stem;
        if (r.face_first) {
            // Any portrait that is neither sprite's own.
            const std::string old_stem = img.substr(img.find('/') + 1);
            face_to = choose(looks().face_btn, [&](const std::string& f) {
                return f.find(stem) == std::string::npos && f.find(old_stem) == std::string::npos;
            });
            ASSERT_FALSE(face_to.empty()) << "the portrait picker offers another portrait";
        }
        const std::string want = "pc_sprites/" + stem;
        ASSERT_EQ(choose(looks().sprt_btn, [&](const std::string& f) { return f == want; }), want);
        EXPECT_EQ(shown(looks().sprt_btn), "pc_sprites/" + stem);
        EXPECT_EQ(shown(looks().face_btn), face_to);
        frame();
        click_wnd(d()->next_btn);
        ASSERT_EQ(page(), 8);
        EXPECT_EQ(u8(d()->work.img), "pc_sprites/" + stem);
        EXPECT_EQ(u8(d()->work.face), face_to);
        EXPECT_EQ(d()->work.gender, stem == "0010_12_04" ? 0 : 1);
        lvup_end(0);
    }
}

TEST_F(LvupLooks, CancelledPickersKeepThePictures)
{
    auto nu = open_looks(1);
    for (btn_t* b : {looks().face_btn, looks().sprt_btn}) {
        const std::string before = shown(b);
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(choose(b, nullptr), "");
        EXPECT_EQ(shown(b), before);
    }
    const std::string img = u8(looks().sprt), face = u8(looks().face);
    frame();
    click_wnd(d()->next_btn);
    ASSERT_EQ(page(), 8);
    EXPECT_EQ(u8(d()->work.img), img);
    EXPECT_EQ(u8(d()->work.face), face);
}

TEST_F(LvupLooks, AlignmentsFollowTheLastClassAndNextWantsAName)
{
    // A class without alignment limit ("aln" 0) opens all nine, as "any" does.
    const struct {
        int32_t cls;
        int32_t hr;
        std::vector<int32_t> open;
    } rows[] = {
        {5, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {6, 0, {3, 6, 9}},
        {8, 0, {1}},
        {6, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.cls);
        hr_cls_aln_0 = r.hr;
        auto nu = open_looks(r.cls);
        std::vector<int32_t> open;
        for (const li_t* it : d()->aln_list->items)
            if (!it->disabled()) open.push_back(it->value);
        EXPECT_EQ(open, r.open);
        const li_t* cur = d()->aln_list->item_at(d()->aln_list->sel);
        ASSERT_NE(cur, nullptr) << "an open alignment is selected";
        EXPECT_EQ(cur->value, r.open.front());
        EXPECT_GE(d()->aln_list->y, looks().y + looks().h) << "the alignments stand under the control";
        const rect_t fourth = d()->aln_list->item_rect(3);
        EXPECT_LE(fourth.y + fourth.h, d()->aln_list->y + d()->aln_list->h) << "four alignments in sight";
        EXPECT_TRUE(on(d()->next_btn)) << "a name and an open alignment";
        type_name(u"");
        frame();
        EXPECT_FALSE(on(d()->next_btn)) << "no name";
        type_name(u"Ilse");
        frame();
        click_wnd(d()->next_btn);
        EXPECT_EQ(d()->work.name, Str(u"Ilse"));
        EXPECT_EQ(d()->work.aln, r.open.front());
        lvup_end(0);
    }
}

}  // namespace
