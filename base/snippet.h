// Mark-up snippets: the recurring pieces of the player's texts, and the d20 roll modes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/str.h"

class text2_t;

// Icon size flags, the first match wins: 16, 20, 24, 32, 48, 64 pixels.
inline constexpr int mk_sz_16 = 0x80;
inline constexpr int mk_sz_20 = 0x4000000;
inline constexpr int mk_sz_24 = 0x100;
inline constexpr int mk_sz_32 = 0x200;
inline constexpr int mk_sz_48 = 0x400;
inline constexpr int mk_sz_64 = 0x800;

// Flags of mk_value.
inline constexpr int mk_v_no_font = 0x80000;     // no "<t=font>" wrapper
inline constexpr int mk_v_sign_col = 0x8000000;  // colour by sign when no colour is given
inline constexpr int mk_v_no_icon = 0x20000;     // no icon
inline constexpr int mk_v_ico_top = 0x2000;      // " la=t" on the icon
inline constexpr int mk_v_ico_bot = 0x4000;      // " la=b" on the icon
inline constexpr int mk_v_no_space = 0x1000;     // no blank between icon and value
inline constexpr int mk_v_ico_after = 0x10000;   // icon after the value
inline constexpr int mk_v_2dec = 0x20000000;     // value as "%.2f"

// Mouse pseudo key codes: left, right, middle button and wheel.
inline constexpr int key_mouse_l = -8;
inline constexpr int key_mouse_r = -7;
inline constexpr int key_mouse_m = -6;
inline constexpr int key_mouse_w = -5;
// The Enter keys: Return and keypad Enter.
inline constexpr int key_return = 13;
inline constexpr int key_kp_enter = 0x40000058;
// Editing and moving keys (the frame's key numbering).
inline constexpr int key_backspace = 8;
inline constexpr int key_escape = 27;
inline constexpr int key_delete = 127;
inline constexpr int key_home = 0x4000004A;
inline constexpr int key_page_up = 0x4000004B;
inline constexpr int key_end = 0x4000004D;
inline constexpr int key_page_down = 0x4000004E;
inline constexpr int key_right = 0x4000004F;
inline constexpr int key_left = 0x40000050;
inline constexpr int key_down = 0x40000051;
inline constexpr int key_up = 0x40000052;
// Function keys F1 to F12 (consecutive codes) and the left Ctrl key.
inline constexpr int key_f1 = 0x4000003A;
inline constexpr int key_f12 = 0x40000045;
inline constexpr int key_lctrl = 0x400000E0;

// More actions: passed to mk_mouse_hints in place of a text, it stands for the "more_acts" text.
inline constexpr char16_t mk_more_acts_tag[] = u"more_acts";
inline constexpr const char16_t* mk_more_acts = mk_more_acts_tag;

// Escape: a plain text made safe to put into mark-up as text ("<" doubled, comments defused).
Str mk_escape(std::u16string_view text);
// Attribute value: a value that stays one value inside a tag, quoted only when it needs it.
Str mk_attr_value(std::u16string_view value);
// Quoted attribute value: the value always in quotes (double when it can be).
Str mk_attr_quoted(std::u16string_view value);

// Heading: "<h%d c=#%08x>" + icon prefix + title + "</h%d>".
Str mk_heading(const char16_t* title, const char16_t* icon, int level, uint32_t colour);
// Title and body: a heading over the body when both are set, else whichever is set.
Str mk_title_body(const char16_t* title, const char16_t* body, const char16_t* icon, int level);
// Big icon block: a 96-pixel icon beside a title over a body, centred.
Str mk_big_icon_block(const char16_t* title, const char16_t* body, const char16_t* icon);
// Caption and body: the caption in the help title style over the body.
Str mk_caption_body(const char16_t* caption, const char16_t* body);
// Label and value: "<b>label: </b>value".
Str mk_label_value(const char16_t* label, const char16_t* value);
// Label and value in the label colour: "<c=ty b>label: </c>value".
Str mk_label_value_ty(const char16_t* label, const char16_t* value);
// Key label and value: the key's text as label over its description.
Str mk_key_label_value(const char16_t* key);
// Have and need: "have/need", have green when ok and red otherwise.
Str mk_have_need(int have, int need, bool ok, int flags);
// Have and need compared by test flags (2 have <= need, 4 have >= need, 8 0 < have <= need, else equal).
Str mk_have_need_cmp(int have, int need, int flags, int test_flags);
// Icon: "<ico=name>" (or "<ico%d=name>" for other sizes) with an optional tooltip.
Str mk_icon(const char16_t* image, const char16_t* tip, int size);
// Icon under "ico/".
Str mk_ico_icon(const char16_t* image, const char16_t* tip, int size);
// Icon with background and border images.
Str mk_icon_ex(const char16_t* image, const char16_t* bg, const char16_t* bdr, const char16_t* tip, int size);
// Value: a number with its icon, font and colour.
Str mk_value(double value, const char16_t* icon, const char16_t* font, int flags, uint32_t colour);
// Key name: "ESC", "Space", "Enter", "F1".."F12", else the upper-cased character.
Str mk_key_name(int key);
// Key cap: the picture of a key or mouse button.
Str mk_key_cap(int key, int size_flags);
// Key caps: the caps of every key, one after the other.
Str mk_key_caps(const std::vector<int>& keys, int size_flags);
// Key list suffix: " (Enter, ESC)" in mark-up; Return and keypad Enter read "Enter" once.
Str mk_key_list_suffix(const std::vector<int>& keys);
// Mouse hints: a rule and one line per button text that is set.
Str mk_mouse_hints(const char16_t* left, const char16_t* right, const char16_t* middle);
// To plain: mark-up reduced to its text (flag 1 keeps columns apart with tabs).
Str mk_to_plain(const char16_t* text, int flags);

// Count suffix: appends "x%d" in mark-up by flags.
void mk_count_suffix(Str& out, int count, int flags);
// Stat line: appends the key's name with its tooltip and the number right-aligned.
void mk_stat_line(Str& out, const char16_t* key, int number);
// Stat line with a tooltip on the number.
void mk_stat_line_tip(Str& out, const char16_t* key, const char16_t* tip, int number);
// Icon resize: every 24- and 64-pixel icon tag to 16 (size 16), or every 16-pixel one to 24 (size 24).
void mk_icon_resize(Str& text, int size);

// Icon size from flags: applies the size flags to size.
void ico_size_from_flags(int& size, int flags);
// Icon size for flags: the default changed by the size flags.
int ico_size_for(int flags, int def);

// D20 roll mode (1..4; "Main" key "rd20").
extern int rd20;
// D20 text: the roll-mode record of an index 0..4; record 0 outside that range.
const text2_t& rd20_text(int index);
// Roll d20: 1..20 by the current roll mode.
int roll_d20();
// Roll d20, second entry point: the same as roll_d20.
inline int roll_d20_2() { return roll_d20(); }
