// The party purse: every gold change of the player party, rounded to hundredths, with the
// refusals and notices of purchases, fees and rewards.
#pragma once

#include <cstdint>
#include <functional>

#include "base/str.h"

// Gold notice flags: a floating notice, a log line, the scene looks under the mouse again, and
// (for spending) the shortage check.
inline constexpr int32_t gold_ntf_float = 0x1;
inline constexpr int32_t gold_ntf_log = 0x2;
inline constexpr int32_t gold_ntf_rescan = 0x4;
inline constexpr int32_t gold_ntf_check = 0x8;
// Gold notice colours: gains and losses, refusals.
inline constexpr uint32_t gold_col_note = 0xFFF8F8EE;
inline constexpr uint32_t gold_col_refuse = 0xFFEE3366;

// Gold hooks: services of later subsystems; an empty hook gives the answer beside it.
struct gold_hooks_t {
    // filled by world/world_bind.cpp
    std::function<bool(int32_t rep)> rep_reaches;     // the party's reputation reaches it (empty: true)
    // filled by menus/arn_save.cpp
    std::function<int32_t()> glory;                   // arena glory points (empty: 0)
    // filled by menus/arn_save.cpp
    std::function<void(int32_t n)> glory_spend;       // glory points spent (empty: nothing)
    // seam: empty calls scene_refresh_hover, read through gold_rescan_mouse; replaced by PtyTest
    std::function<void()> rescan_mouse;               // the scene re-evaluates the mouse
    // Confirm box seam: the question; true when confirmed (empty: the standard box).
    // seam: its empty default is what the game runs, read through gold_confirm; tests set it
    std::function<bool(const Str& text)> confirm;
};
// Gold hooks: the one set.
gold_hooks_t& gold_hooks();
// Gold confirm: the standard confirmation box with the box flags, or the seam's answer when a test
// set it; true when confirmed.
bool gold_confirm(const Str& q, int32_t box_flags);
// Gold rescan: the scene re-evaluates what lies under the mouse, or the seam's stand-in in a test.
void gold_rescan_mouse();

// Gold round: to hundredths, half a hundredth away from zero; a non-finite sum gives 0.
double gold_round(double s);
// Gold text: a gold amount as mark-up, "%s<ico=ico/gold>".
Str gold_text(double x);
// Gold signed text: the signed compact amount coloured by its sign, then the gold icon.
Str gold_signed_text(double x);
// Gold refuse: the refusal notice of a text key, floating and logged.
void gold_refuse(const char16_t* key);

// Party gold add: adds with rounding (a non-finite amount changes nothing).
void pty_gold_add(double x);
// Party gold add with notice: adds, then the notice flags with the signed text of x.
void pty_gold_add_ntf(double x, int32_t flags);
// Party gold change: adds a positive amount, spends a negative one; 0 is true.
bool pty_gold_change(double x, bool check);
// Party gold has: x <= gold, else the "s_lack_gp_" refusal.
bool pty_gold_has(double x);
// Party gold pay: subtracts when gold >= x, else false without a notice.
bool pty_gold_pay(double x);
// Party gold spend: with check, x above the gold refuses; otherwise subtracts (the purse may go
// below 0 without check).
bool pty_gold_spend(double x, bool check);
// Party gold spend with notice: the shortage check with gold_ntf_check, then subtracts and notes.
bool pty_gold_spend_ntf(double x, int32_t flags);
// Party gold spend with reputation: the reputation, then the gold checked; then subtracts.
bool pty_gold_spend_rep(double x, int32_t rep);
// Party gold and glory spend: gold, then glory (1 or more) checked; then both spent.
bool pty_gold_glory_spend(double x, int32_t glory);
// Party gold confirm pay: a confirm box of the text with its cost; then the spend with notice.
bool pty_gold_confirm_pay(double amount, const Str& text, int32_t flags);
