// A window held across frames empties itself when its window is destroyed, whichever way the window
// goes, and a new window made at the freed address is never taken for it.
#include <gtest/gtest.h>

#include "gui/ctl_fact.h"
#include "gui/wnd_held.h"
#include "gui/wnd_kit.h"

namespace wnd_held_test {

class WndHeld : public WndKit {};

TEST_F(WndHeld, EmptiesOnDestructionAndIgnoresANewWindowAtTheSameAddress)
{
    wnd_t* w = ui_new_overlay(0, 0, 10, 10);
    wnd_t* other = ui_new_overlay(0, 0, 10, 10);
    wnd_held_t<wnd_t> a = w, b = w, c = other;
    wnd_held_t<wnd_t> copy = a;
    EXPECT_EQ(copy, w);
    ui_wnd_reuse_next(w);
    ui_destroy_wnd(w);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(copy, nullptr) << "a copy is a holder too";
    EXPECT_EQ(c, other) << "only the holders of the destroyed window";
    wnd_t* stranger = ui_new_overlay(0, 0, 10, 10);
    ASSERT_EQ(stranger, w) << "the next window takes the freed address";
    EXPECT_TRUE(ui_wnd_registered(stranger));
    EXPECT_EQ(a, nullptr) << "the newcomer is not the held window";
}

// One call empties every holder of the window, however many there are, and no other.
TEST_F(WndHeld, OneForgetEmptiesEveryHolderOfTheWindow)
{
    wnd_t* w = ui_new_overlay(0, 0, 10, 10);
    wnd_t* other = ui_new_overlay(0, 0, 10, 10);
    wnd_held_t<wnd_t> a = w, b = other, c = w, d = w;
    wnd_held_forget(w);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(b, other);
}

TEST_F(WndHeld, AChildGoesWithItsParentAndEveryWindowWithTheToolkit)
{
    wnd_t* parent = ui_new_overlay(0, 0, 40, 40);
    rect_t r{0, 0, 10, 10};
    wnd_t* kid = ui_new_wnd_ex(ui_new_wnd(), 0, 0, parent, &r, 0, 0, nullptr);
    wnd_held_t<wnd_t> p = parent, k = kid;
    ui_destroy_wnd(parent);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(k, nullptr) << "destroyed with its parent";
    wnd_held_t<wnd_t> last = ui_new_overlay(0, 0, 10, 10);
    ASSERT_NE(last, nullptr);
    ui_destroy_all();
    EXPECT_EQ(last, nullptr);
}

}  // namespace wnd_held_test
