// Panel helpers: the titled panel around one edit field, with and without a title, and the memo look
// that the memo factory shares.
#include <gtest/gtest.h>

#include "app/tex.h"
#include "gui/edt.h"
#include "gui/mmo.h"
#include "gui/title_wnd.h"
#include "gui/ui_panels.h"
#include "wnd_kit.h"

namespace ui_panels_test {

// Tests two helpers on windows built by the kit. One builds a panel around a single edit field and
// hands back the field; the other gives a plain window the memo look. The results are read back as
// geometry, style bits and skin values, and the look is also compared with a memo that the factory
// makes on its own.
class UiPanels : public WndKit {};

TEST_F(UiPanels, ATitledEditSitsInItsPanelAtTheParentsOrigin)
{
    kit_wnd_t* parent = make("parent", nullptr, {40, 30, 400, 300});
    for (const bool titled : {true, false}) {
        _edt_t* e = ui_new_titled_edit(parent, 77, titled ? Str(u"Name") : Str(), Str(u"Ayla"));
        ASSERT_NE(e, nullptr);
        // The helper returns the field, so its panel is reached through parent; a parent of
        // another type casts to null and stops the test here.
        auto* p = dynamic_cast<pnl_t*>(e->parent);
        ASSERT_NE(p, nullptr) << titled;
        EXPECT_EQ(p->parent, parent);
        EXPECT_EQ(p->id, 77);
        EXPECT_EQ((rect_t{p->x, p->y, p->w, p->h}), (rect_t{parent->client_origin().x, parent->client_origin().y, 160, 96}));
        EXPECT_EQ(p->title != nullptr, titled);
        if (titled) {
            EXPECT_EQ(p->title->height, 24);
            EXPECT_EQ(p->title->text, Str(u"Name"));
        }
        EXPECT_EQ(e->w, 128);
        EXPECT_EQ(e->h, 32);
        // Comparing with the whole mask demands both bits; a test for non-zero would pass with
        // just one.
        EXPECT_EQ(e->style & 0xc0000u, 0xc0000u);
        EXPECT_EQ(e->text(), Str(u"Ayla"));
        // the field lies inside the panel, below its title
        const int32_t top = titled ? 24 : 0;
        EXPECT_GE(e->y, p->y + top);
        EXPECT_LE(e->y + e->h, p->y + p->h);
        EXPECT_GE(e->x, p->x);
        EXPECT_LE(e->x + e->w, p->x + p->w);
    }
}

TEST_F(UiPanels, TheMemoLookIsTheOneTheMemoFactoryGives)
{
    kit_wnd_t* w = make("view", nullptr, {0, 0, 200, 100});
    use_memo_look(w);
    // A null window must be accepted; the checks below also show that w keeps its look afterwards.
    use_memo_look(nullptr);
    EXPECT_EQ(w->skin, get_texture(Str(u"ui/sub_2_k")));
    EXPECT_EQ(w->skin_out, (sides_t{2, 2, 2, 2}));
    EXPECT_EQ(w->skin_mode, 4);
    EXPECT_EQ(w->margin, (sides_t{8, 8, 8, 8}));
    EXPECT_EQ(w->text_pad, (sides_t{8, 8, 8, 8}));
    EXPECT_NE(w->style & ws_mmo_wrap, 0u);
    mmo_t* m = ui_new_mmo_in(nullptr);
    EXPECT_EQ(m->margin, w->margin);
    EXPECT_EQ(m->text_pad, w->text_pad);
    EXPECT_EQ(m->skin_out, w->skin_out);
    EXPECT_NE(m->style & ws_mmo_wrap, 0u);
}

}  // namespace ui_panels_test
