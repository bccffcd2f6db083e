// Track bar: the value arithmetic (steps toward zero, clamping, ranges that overflow 32 bits), the
// value texts, presses, drags and keys with the notifications they send, and the skins drawn.
#include <climits>

#include "base/debug_out.h"
#include "gui/trk.h"
#include "wnd_kit.h"

namespace {

// Runs the track bar without painting and records what it tells its owner. Tests change the bar
// through setters, mouse helpers or key messages, then compare its value with the pairs collected
// in changes. Nothing empties that list between steps, so a test that counts notifications clears
// it first.
class TrkKit : public WndKit {
protected:
    // A bar 216 wide at (100, 100) in a logging owner: the inner bar is 200 pixels from x 108.
    _trk_t* make_bar(uint32_t flags = 0)
    {
        owner = make("owner", nullptr, {0, 0, 600, 400});
        // Returning false leaves the message unhandled, so the script only observes and does not
        // alter how the owner reacts.
        owner->script = [this](kit_wnd_t&, const ui_msg_t& m, wnd_t*) {
            if (m.code == UI_VALUE_CHG)
                changes.push_back({int32_t(m.a1), int32_t(m.a2)});
            return false;
        };
        _trk_t* b = ui_new_trk(owner, 0, flags, 100, 100, 216);
        b->update_bar_rect();
        return b;
    }
    kit_wnd_t* owner = nullptr;
    std::vector<std::pair<int32_t, int32_t>> changes;  // (old, new) of every 0xA034
};

TEST_F(TrkKit, SetValueRoundsUpToTheStepTowardZeroAndClamps)
{
    _trk_t* b = make_bar();
    EXPECT_EQ(b->value(), 25) << "a new bar";
    b->set_range(0, 10, 1);
    EXPECT_EQ(b->value(), 5) << "set_range starts in the middle";
    struct row {
        int32_t lo, hi, step, v, want;
    };
    // The wanted values match (v + step - 1) / step * step with division cutting toward zero. With
    // step 5, 7 gives 11 / 5 = 2, so 10; -7 gives -3 / 5 = 0; -23 gives -19 / 5 = -3, so -15.
    // INT32_MAX with step 7 would round to 2147483653, past 32 bits, and must come back clamped.
    // Step 0 leaves the value as it is.
    const row rows[] = {
        {0, 100, 5, 7, 10},       {-20, 100, 5, -7, 0},   {0, 100, 5, 200, 100}, {0, 100, 5, 10, 10},
        {-20, 100, 5, -23, -15},  {0, 100, 1, 37, 37},     {0, 100, 0, 37, 37},   {INT32_MIN, INT32_MAX, 7, INT32_MAX, INT32_MAX},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.lo << ".." << r.hi << " step " << r.step << " value " << r.v);
        // The third argument is the value and the step comes last, unlike set_range, which takes
        // no value.
        b->set_range_value(r.lo, r.hi, 0, r.step);
        b->set_value(r.v);
        EXPECT_EQ(b->value(), r.want);
    }
    EXPECT_TRUE(changes.empty()) << "setters never notify";
}

TEST_F(TrkKit, PercentInSixtyFourBitsAndEmptyRangeIsFull)
{
    _trk_t* b = make_bar();
    b->set_range_value(0, 100, 40, 1);
    EXPECT_EQ(b->percent(), 40);
    // With equal ends there is no width to divide by, so the percentage needs its own answer.
    b->set_range_value(7, 7, 7, 1);
    EXPECT_EQ(b->percent(), 100);
    // A range of 100 million overflows 32-bit products.
    b->set_range_value(0, 100000000, 75000000, 1);
    // 75000000 * 100 is 7.5 billion, more than even an unsigned 32-bit product can hold.
    EXPECT_EQ(b->percent(), 75);
    b->set_percent(30);
    EXPECT_EQ(b->value(), 30000000);
    b->set_range_value(INT32_MIN, INT32_MAX, 0, 1);
    // Here the width itself, 4294967295, exceeds int32_t; 0 lies 2147483648 above the minimum,
    // which is 50 percent.
    EXPECT_EQ(b->percent(), 50);
    b->set_percent(100);
    EXPECT_EQ(b->value(), INT32_MAX);
}

TEST_F(TrkKit, BadRangeAndStepAreMendedWithAMessage)
{
    std::vector<std::u16string> lines;
    // The sink captures the local lines by reference, so the old sink has to be put back before
    // this test returns.
    auto old = debug_sink_set([&](std::u16string_view t) { lines.emplace_back(t); });
    _trk_t* b = make_bar();
    b->set_range(50, 10, 1);
    EXPECT_EQ(b->min(), 10);
    EXPECT_EQ(b->max(), 50);
    // The middle is taken after the ends are swapped: (10 + 50) / 2.
    EXPECT_EQ(b->value(), 30);
    b->set_step(0);
    ui_set_focus(b);
    dispatch_message({UI_KEY_DOWN, 'd'});
    EXPECT_EQ(b->value(), 31) << "a step of 0 moves by one";
    debug_sink_set(old);
    // The count covers the reversed range, the zero step and the key press together, so a repeated
    // message would fail here.
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(TrkKit, ValueTexts)
{
    _trk_t* b = make_bar();
    b->set_range_value(0, 100, 30, 1);
    struct row {
        uint32_t flags;
        const char16_t* fmt;
        std::vector<Str> labels;
        int32_t value;
        const char16_t* want;
    };
    // Bit 0x4 shows percent and 0x2 adds the maximum. Labels are indexed by value, so 1 picks the
    // second one and 5, beyond the three labels, falls back to the number. With 0x2 a format
    // receives the maximum as its second argument.
    const row rows[] = {
        {0, u"", {}, 30, u"30"},
        {0x4, u"", {}, 30, u"30%"},
        {0x2, u"", {}, 30, u"30/100"},
        {0x6, u"", {}, 30, u"30%/100%"},
        {0, u"", {Str(u"low"), Str(u"mid"), Str(u"high")}, 1, u"mid"},
        {0, u"", {Str(u"low"), Str(u"mid"), Str(u"high")}, 5, u"5"},
        {0, u"<%d>", {}, 30, u"<30>"},
        {0x2, u"%d of %d", {}, 30, u"30 of 100"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "flags " << r.flags << " value " << r.value);
        // One bar serves all rows, so flags, format and labels are each set again to keep a row
        // from inheriting the previous one's.
        b->ex_style = r.flags;
        b->fmt = Str(r.fmt);
        b->set_labels(r.labels);
        b->set_value(r.value);
        EXPECT_EQ(b->value_text(), Str(r.want));
    }
    b->labels.clear();
    b->fmt = Str();
    b->ex_style = 0;
    // The value is still 30 from the last row; doubling it shows that the text comes from the
    // callback.
    b->text_cb = [](Str& t, int32_t v) { t = str_fmt(u"v=%d", v * 2); };
    EXPECT_EQ(b->value_text(), Str(u"v=60"));
}

TEST_F(TrkKit, PressMovesToTheNearestValueAndDragFollows)
{
    _trk_t* b = make_bar();
    b->set_range_value(0, 10, 0, 1);  // 20 pixels per value from x 108
    // An empty thumb rectangle keeps the press from landing on the thumb, which would start a drag
    // without moving the value.
    b->thumb_rect = {};
    struct row {
        int32_t x, want;
    };
    // 9 pixels right of value 2's position rounds down, 11 pixels rounds up.
    const row rows[] = {{108 + 49, 2}, {108 + 51, 3}, {108, 0}, {108 + 200, 10}, {400, 10}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.x);
        b->set_value(5);
        b->drag_x = -1;
        mouse_to(r.x, 110);
        // The window ends at x 316, so a press at 400 would miss it; that row calls the conversion
        // directly to check the clamp to the maximum.
        if (!b->rect().contains({r.x, 110}))
            b->set_from_x(r.x);
        else
            press();
        EXPECT_EQ(b->value(), r.want);
        release();
    }
    changes.clear();
    b->set_value(0);
    mouse_to(108 + 100, 110);
    press();
    EXPECT_EQ(b->drag_x, 108 + 100);
    mouse_to(108 + 160, 110);
    EXPECT_EQ(b->value(), 8);
    release();
    EXPECT_EQ(b->drag_x, -1);
    // This position would mean value 1 if the drag were still active.
    mouse_to(108 + 20, 110);
    EXPECT_EQ(b->value(), 8) << "no drag after the release";
    // One pair for the press and one for the move; set_value(0) and the release add none.
    EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{0, 5}, {5, 8}}));
}

TEST_F(TrkKit, PressOnTheThumbOnlyStartsADrag)
{
    _trk_t* b = make_bar();
    b->set_range_value(0, 10, 5, 1);
    // Nothing is painted here, so the thumb is placed by hand, centred on x 208, the position of
    // value 5.
    b->thumb_rect = {108 + 100 - 16, 96, 32, 32};
    mouse_to(108 + 110, 110);
    press();
    EXPECT_EQ(b->value(), 5);
    EXPECT_EQ(b->drag_x, 108 + 110);
    EXPECT_TRUE(changes.empty());
}

TEST_F(TrkKit, NarrowBarIgnoresPresses)
{
    owner = make("owner", nullptr, {0, 0, 600, 400});
    // With the same 8-pixel margins as the 216-wide bar, a width of 16 leaves no inner pixels to
    // map a press to a value.
    _trk_t* b = ui_new_trk(owner, 0, 0, 10, 10, 16);
    b->set_range_value(0, 10, 3, 1);
    b->thumb_rect = {};
    mouse_to(15, 20);
    press();
    EXPECT_EQ(b->value(), 3);
    release();
}

TEST_F(TrkKit, KeysStepAndShiftMultipliesByTen)
{
    _trk_t* b = make_bar();
    b->set_range_value(0, 100, 50, 2);
    ui_set_focus(b);
    const int32_t right = 0x4000004F, left = 0x40000050, down = 0x40000051, up = 0x40000052;
    struct row {
        int32_t key;
        int32_t delta;
    };
    const row rows[] = {{'a', -2}, {'s', -2}, {left, -2}, {down, -2}, {'d', 2}, {'w', 2}, {right, 2}, {up, 2}, {'x', 0}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.key);
        b->set_value(50);
        dispatch_message({UI_KEY_DOWN, r.key});
        EXPECT_EQ(b->value(), 50 + r.delta);
    }
    changes.clear();
    b->set_value(50);
    // Shift is read from the input state, not from the key message; step 2 times ten moves 50 to
    // 70.
    input.set_key(0x400000E1, true);  // left Shift
    dispatch_message({UI_KEY_DOWN, right});
    EXPECT_EQ(b->value(), 70);
    EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{50, 70}}));
    b->set_value(100);
    // Shift is still held, so this tries to go 20 past the maximum.
    dispatch_message({UI_KEY_DOWN, right});
    EXPECT_EQ(b->value(), 100);
    EXPECT_EQ(changes.size(), 1u) << "nothing at the maximum";
    input.set_key(0x400000E1, false);
}

TEST_F(TrkKit, DisabledBarIgnoresPressesAndKeys)
{
    _trk_t* b = make_bar();
    b->set_range_value(0, 10, 5, 1);
    b->thumb_rect = {};
    ui_set_focus(b);
    b->style |= ws_disabled;
    // Calling the handler directly tests the bar's own disabled check, whatever the dispatcher
    // would filter. Position 108 would otherwise give value 0.
    b->on_msg({UI_LBTN_DOWN, 108, 110}, b);
    b->on_msg({UI_KEY_DOWN, 'd'}, b);
    EXPECT_EQ(b->value(), 5);
    EXPECT_EQ(b->drag_x, -1);
    _trk_t loose;  // never created
    loose.on_msg({UI_KEY_DOWN, 'd'}, &loose);
    EXPECT_EQ(loose.value(), 25);
}

TEST_F(TrkKit, RowFactoriesPutTheBarRightOfTheCaption)
{
    owner = make("owner", nullptr, {0, 0, 800, 400});
    _trk_t* b = ui_new_trk_row(owner, Str(u"Volume"), 0, 10, 1, trkf_text_always, 300, 0);
    EXPECT_EQ(b->value(), 5);
    ASSERT_NE(b->parent, owner);
    EXPECT_EQ(b->parent->parent, owner);
    EXPECT_EQ(b->parent->text(), Str(u"Volume"));
    EXPECT_EQ(b->parent->w, 256);
    EXPECT_TRUE(b->has_style(ws_dock_right));
    EXPECT_TRUE(b->has_ex_style(trkf_text_always));
    chk_t* c = nullptr;
    _trk_t* b2 = ui_new_chk_trk_row(&c, owner, Str(u"Music"), 0, 100, 10, 0, 200, 0);
    // The factory hands back the check box through its first argument, and that box is the bar's
    // parent.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(b2->parent, c);
    EXPECT_EQ(b2->value(), 50);
    EXPECT_EQ(b2->h, 24);
}

class TrkRender : public WndRenderKit {};

TEST_F(TrkRender, DrawsFillThumbAndTextWithTheStateSkins)
{
    _trk_t* b = ui_new_trk(nullptr, 0, trkf_text_always | 0x6, 100, 100, 216);
    b->set_range_value(0, 100, 30, 1);
    paint();
    // 30 percent of the 200 inner pixels is 60, so the 32-pixel thumb is centred on x 168 and on
    // the middle of the 24-pixel height.
    EXPECT_EQ(b->thumb_rect, (rect_t{108 + 60 - 16, 112 - 16, 32, 32}));
    // This point is right of the fill and the thumb and near the top edge, so it samples the
    // background.
    const uint32_t plain = pixel(300, 101);
    b->style |= ws_disabled;
    paint();
    EXPECT_NE(pixel(300, 101), plain) << "the disabled background";
    b->style &= ~ws_disabled;
    b->set_value(0);
    paint();
    EXPECT_EQ(b->thumb_rect.x, 108 - 16) << "an empty fill puts the thumb at the bar's start";
}

// At a middle value the thumb sits under the centred value: the value is drawn on a dark plate,
// so the thumb's picture does not show through between its letters.
TEST_F(TrkRender, ValueOverTheThumbStandsOnADarkPlate)
{
    _trk_t* b = ui_new_trk(nullptr, 0, trkf_text_none, 100, 100, 216);
    b->set_range_value(0, 100, 50, 1);
    b->ex_style |= trkf_text_always;
    b->ex_style &= ~trkf_text_none;
    paint();
    const rect_t t = b->mtext.bounds();
    ASSERT_GT(t.w, 0);
    // Just left of the text, inside the thumb (which spans 192 to 224 at value 50).
    const int32_t x = 100 + (216 - t.w) / 2 - 2, y = 112;
    // The text is centred, so x falls left of the thumb once the text is wider than 28 pixels; the
    // comparison would then sample the wrong place.
    ASSERT_GE(x, b->thumb_rect.x);
    const uint32_t with_text = pixel(x, y);
    // trkf_text_none wins although trkf_text_always is still set, so the second paint differs only
    // by the missing value text and its plate.
    b->ex_style |= trkf_text_none;
    paint();
    const uint32_t thumb_only = pixel(x, y);
    // Adds the three low bytes and skips the top one, so the order of the colour channels does not
    // matter.
    const auto sum = [](uint32_t c) { return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF); };
    EXPECT_LT(sum(with_text), sum(thumb_only)) << std::hex << with_text << " over " << thumb_only;
    // An absolute limit as well: the channels must average below 0x48, not merely be darker than
    // the thumb.
    EXPECT_LT(sum(with_text), 3u * 0x48) << std::hex << with_text;
}

}  // namespace
