// Translation of SDL events into UI messages, with double clicks.
#pragma once

#include <cstdint>

#include "app/ui_msg.h"

union SDL_Event;

// Translate event: fills msg from an SDL event; false when the event makes no message.
bool translate_event(const SDL_Event& ev, ui_msg_t& msg);
// Double-click code: dbl_code when this press follows the last one (of any button) within the
// double-click time and 4 pixels in both directions, else press_code; either way it becomes the last press.
uint32_t double_click_code(uint32_t press_code, uint32_t dbl_code, int x, int y);
// Double-click reset: forgets the last press.
void double_click_reset();
// Text input buffer: the last entered text that a 0xA017 message points at.
const char16_t* text_input_buffer();
