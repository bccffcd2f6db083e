// Every SDL event becomes one UI message (or none), double clicks included.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "app/clock.h"
#include "app/input.h"
#include "app/translate.h"

namespace {

// Clock and input fixed for the test, double-click memory cleared.
class TranslateTest : public ::testing::Test {
protected:
    // The clock and input source are handed over as addresses of this fixture's own members, so
    // each test starts with a new clock. The last press is remembered outside the fixture, so it
    // has to be forgotten separately, or a press from one test could pair with the first press of
    // the next.
    void SetUp() override
    {
        set_frame_clock(&clock);
        set_input_source(&input);
        double_click_reset();
    }
    // The addresses given out in SetUp point into the fixture, which is destroyed right after
    // this, so they are taken back here.
    void TearDown() override
    {
        set_frame_clock(nullptr);
        set_input_source(nullptr);
        double_click_reset();
    }

    static SDL_Event window_event(uint8_t what)
    {
        SDL_Event e{};
        // SDL_Event is a union: type tells which member is meaningful, and window.event then holds
        // the sub-code that the translation chooses by.
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    static SDL_Event button(uint32_t type, uint8_t btn, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        e.button.button = btn;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event key(uint32_t type, int32_t sym, uint16_t mod)
    {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    }
    // Only the scroll amount is filled in. The position in a wheel message comes from the input
    // source, so a test that checks it sets input.pos first.
    static SDL_Event wheel(int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        return e;
    }
    static SDL_Event of_type(uint32_t type)
    {
        SDL_Event e{};
        e.type = type;
        return e;
    }

    manual_clock_t clock;     // time only moves when told
    scripted_input_t input;   // mouse position for wheel messages
};

// Each row sends one event through translate_event and compares the return value and the whole
// message, so a new event kind needs only a new row.
TEST_F(TranslateTest, EventTable)
{
    // The wheel rows expect exactly this position in a1 and a2.
    input.pos = {300, 200};
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 17;
    motion.motion.y = 23;
    SDL_Event user{};
    // A user event's type becomes the message code as it is, and its two data pointers carry
    // integers that arrive as a1 and a2. The negative value checks that the sign survives the trip
    // through a pointer.
    user.type = 0xA02F;
    user.user.data1 = reinterpret_cast<void*>(intptr_t{5});
    user.user.data2 = reinterpret_cast<void*>(intptr_t{-6});
    // The copy keeps both data values, so only the code differs: the rows show that an unlisted
    // code is passed on in the same way.
    SDL_Event unknown_user = user;
    unknown_user.type = 0xC123;

    struct row {
        const char* what;
        SDL_Event ev;
        // Expected return value. Rows with false expect an empty message, so the output is cleared
        // even when no message is made.
        bool makes;
        ui_msg_t msg;
    };
    // The F1 row spells out SDL's raw numbers, which shows that key symbols and modifier bits pass
    // through unchanged. For the wheel only the sign counts: 2 gives a single UI_WHEEL_UP, -1
    // gives UI_WHEEL_DOWN and 0 gives nothing.
    const row rows[] = {
        {"background", of_type(SDL_APP_DIDENTERBACKGROUND), true, {UI_FOCUS_OUT}},
        {"foreground", of_type(SDL_APP_DIDENTERFOREGROUND), true, {UI_FOCUS_IN}},
        {"will enter background", of_type(SDL_APP_WILLENTERBACKGROUND), false, {}},
        {"low memory", of_type(SDL_APP_LOWMEMORY), false, {}},
        {"shown", window_event(SDL_WINDOWEVENT_SHOWN), true, {UI_FOCUS_IN}},
        {"focus gained", window_event(SDL_WINDOWEVENT_FOCUS_GAINED), true, {UI_FOCUS_IN}},
        {"hidden", window_event(SDL_WINDOWEVENT_HIDDEN), true, {UI_FOCUS_OUT}},
        {"focus lost", window_event(SDL_WINDOWEVENT_FOCUS_LOST), true, {UI_FOCUS_OUT}},
        {"minimised", window_event(SDL_WINDOWEVENT_MINIMIZED), true, {UI_MINIMISED}},
        {"restored", window_event(SDL_WINDOWEVENT_RESTORED), true, {UI_RESTORED}},
        {"close", window_event(SDL_WINDOWEVENT_CLOSE), true, {UI_WND_CLOSE}},
        {"moved", window_event(SDL_WINDOWEVENT_MOVED), false, {}},
        {"enter", window_event(SDL_WINDOWEVENT_ENTER), false, {}},
        {"quit", of_type(SDL_QUIT), true, {UI_QUIT}},
        {"key down", key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT), true, {UI_KEY_DOWN, SDLK_a, KMOD_LSHIFT}},
        {"key up F1", key(SDL_KEYUP, SDLK_F1, KMOD_LCTRL | KMOD_LALT), true,
         {UI_KEY_UP, 0x4000003a, 0x40 | 0x100}},
        {"motion", motion, true, {UI_MOUSE_MOVE, 17, 23}},
        {"right release", button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 4, 5), true, {UI_RBTN_UP, 4, 5}},
        {"middle release", button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 6, 7), true, {UI_MBTN_UP, 6, 7}},
        {"left release", button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 8, 9), true, {UI_LBTN_UP, 8, 9}},
        {"x1 release", button(SDL_MOUSEBUTTONUP, SDL_BUTTON_X1, 8, 9), false, {}},
        {"x1 press", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 8, 9), false, {}},
        {"wheel away", wheel(2), true, {UI_WHEEL_UP, 300, 200}},
        {"wheel towards", wheel(-1), true, {UI_WHEEL_DOWN, 300, 200}},
        {"wheel sideways", wheel(0), false, {}},
        {"user event", user, true, {0xA02F, 5, -6}},
        {"unknown user code", unknown_user, true, {0xC123, 5, -6}},
        {"joystick", of_type(SDL_JOYAXISMOTION), false, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Every field starts with a junk value, so a field that translate_event forgets to write
        // fails the checks below.
        ui_msg_t m{0xDEAD, 1, 2, 3, 4};
        EXPECT_EQ(translate_event(r.ev, m), r.makes);
        EXPECT_EQ(m.code, r.msg.code);
        EXPECT_EQ(m.a1, r.msg.a1);
        EXPECT_EQ(m.a2, r.msg.a2);
        EXPECT_EQ(m.a3, 0);
        EXPECT_EQ(m.a4, 0);
    }
}

// For text, a1 carries the address of a UTF-16 string converted from the UTF-8 in the event.
TEST_F(TranslateTest, TextInputPointsAtWideTextUntilTheNextInput)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // These are 7 bytes of UTF-8 and become 4 UTF-16 units: one for é, a surrogate pair for
    // U+1F600 and one for x.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "\xC3\xA9\xF0\x9F\x98\x80x");  // é, U+1F600, x
    ui_msg_t m;
    ASSERT_TRUE(translate_event(e, m));
    EXPECT_EQ(m.code, UI_TEXT);
    // The text is copied into a string at once, since the next text event may overwrite what a1
    // points to.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(m.a1)), u"\u00e9\U0001F600x");

    std::snprintf(e.text.text, sizeof e.text.text, "%s", "\xFFok");  // a stray byte is replaced
    // 0xFF can't occur in UTF-8. It turns into one U+FFFD and the letters after it are kept.
    ASSERT_TRUE(translate_event(e, m));
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(m.a1)), u"\uFFFDok");
}

TEST_F(TranslateTest, DoubleClickWithinFourPixelsAndTheClickTime)
{
    struct row {
        const char* what;
        int dx, dy;        // second press offset
        uint32_t wait_ms;  // time between the presses
        uint32_t second;   // code of the second press
    };
    // The rows sit on both sides of each limit: an offset of 4 still counts and 5 doesn't, on
    // either axis, and a wait equal to double_click_time_ms is already too long.
    const row rows[] = {
        {"same spot", 0, 0, 100, UI_LBTN_DBL},
        {"4 pixels right and up", 4, -4, 100, UI_LBTN_DBL},
        {"5 pixels right", 5, 0, 100, UI_LBTN_DOWN},
        {"5 pixels down", 0, 5, 100, UI_LBTN_DOWN},
        {"just inside the time", 0, 0, double_click_time_ms - 1, UI_LBTN_DBL},
        {"at the time", 0, 0, double_click_time_ms, UI_LBTN_DOWN},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Without this, the second press of the row before would still be the remembered one when
        // this row makes its first press.
        double_click_reset();
        ui_msg_t m;
        clock.advance_ms(10000);
        ASSERT_TRUE(translate_event(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100), m));
        EXPECT_EQ(m.code, UI_LBTN_DOWN);
        clock.advance_ms(r.wait_ms);
        ASSERT_TRUE(translate_event(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100 + r.dx, 100 + r.dy), m));
        EXPECT_EQ(m.code, r.second);
        // The message carries the place of the second press, not of the first: the second row
        // gives 104, 96.
        EXPECT_EQ(m.a1, 100 + r.dx);
        EXPECT_EQ(m.a2, 100 + r.dy);
    }
}

// The remembered press holds no condition on the button, and a press that made a double click is
// itself remembered, so quick presses go on giving double clicks.
TEST_F(TranslateTest, LastPressIsSharedByAllButtonsAndChains)
{
    ui_msg_t m;
    translate_event(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 50), m);
    EXPECT_EQ(m.code, UI_LBTN_DOWN) << "the very first press is never a double click";
    clock.advance_ms(50);
    translate_event(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 51, 50), m);
    EXPECT_EQ(m.code, UI_RBTN_DBL);
    clock.advance_ms(50);
    translate_event(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 51, 52), m);
    EXPECT_EQ(m.code, UI_MBTN_DBL) << "a third quick press makes a second double click";
}

TEST_F(TranslateTest, DoubleClickSurvivesTickWrap)
{
    ui_msg_t m;
    // Ticks near 2^32 milliseconds: the difference is taken unsigned.
    clock.advance_ms(0xFFFFFFFFu - clock.ticks_ms() - 20);
    translate_event(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10), m);
    // The first press is at tick 0xFFFFFFEB and the second, 60 ms later, at 39. Unsigned
    // subtraction still gives 60, while comparing the second tick with first + limit could go
    // wrong at the wrap.
    clock.advance_ms(60);
    translate_event(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10), m);
    EXPECT_EQ(m.code, UI_LBTN_DBL);
}

}  // namespace
