// Tutorial hints: a check every tenth of a second picks the first topic the situation on screen
// calls for that was not shown yet in this game, marks it in the game variable "tuts" and opens its
// paged window with a picture.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"
#include "gui/tale_dlg.h"

// Tutorial topics: the number of topic n is its bit in the shown marks.
inline constexpr int32_t tut_count = 16;
// Tutorial all shown: every topic bit 1..16.
inline constexpr int32_t tut_all_shown = 0x1FFFE;

// Tutorial key: the text and picture key of topic n ("wld_mov" ...); null for topic 8 and out of range.
const char16_t* tut_key(int32_t n);

// Tutorial facts: what the check reads of the running game.
struct tut_facts_t {
    int32_t on = 1;             // tuts_on
    int32_t marks = 0;          // the shown marks
    int32_t scene = 0;          // scene kind: 1 world, 7 battle, 8 arena
    bool cmd_waiting = false;   // a game command waits in the queue
    bool fixed_world = true;    // the world-kind flag is clear
    int32_t sup = 0;            // party supplies
    int32_t mat = 0;            // party spell materials
    int32_t rep = 0;            // party reputation
    int32_t glory = 0;          // arena glory points
    bool can_lv_up = false;     // a living member can level up
    // Battle: the unit whose turn it is, when the player commands it.
    const void* u = nullptr;    // the unit (none: no battle topic)
    int32_t round = 0;          // battle round
    bool caster = false;        // the unit has caster levels
    bool melee = false;         // a melee weapon in its main hand
    bool threatened = false;    // the battle's unit search finds a unit for it
};

// Tutorial split: a topic text's title (before the first "|", none without one) and its pages (the
// rest cut at form feeds; at least one).
void tut_split(const Str& text, Str& title, std::vector<Str>& pages);

// Tutorial last position: the battle round and unit of the last battle topic.
struct tut_pos_t {
    int32_t round = -1;        // battle round
    const void* u = nullptr;   // unit
};
tut_pos_t& tut_last_pos();

// Tutorial pick: the topic the facts call for (0: none); a battle topic records its position.
int32_t tut_pick(const tut_facts_t& f, tut_pos_t& last);
// Tutorial facts now: the facts of the running game.
tut_facts_t tut_facts_now();
// Tutorial tick: the check, as the 0.1-second tick runs it.
void tutorial_tick();
// Show tutorial: topic n marked as shown and its window opened.
void show_tutorial(int32_t n, const char16_t* key);
// Tutorials reset: every shown mark cleared.
void tuts_reset();

// Tutorial window: the title before "|", pages at form feeds, a picture beside the text.
class tut_dlg_t : public pg_pic_dlg_t {
public:
    Str title;                 // the topic's title (empty: none)
    btn_t* no_show_btn = nullptr;  // "tuts_no_show"

    // Create: the picture, the text, the page buttons and the no-show button; 1032 x 600 inside.
    void create() override;
    // On message: the no-show button asks, switches the hints off and closes with -2.
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Page text: the title over the page when there is one.
    Str page_text(int32_t i) const override;
    // Load topic: the text "s_tut_" + key split into title and pages, the picture "tuts/" + key
    // (the language's own where one exists).
    void load_topic(const Str& key);
    // Set text: a topic text split into title and pages.
    void set_topic_text(const Str& text);
};

// New tutorial dialog: set up on the desktop with the flags, titled, created and registered.
tut_dlg_t* new_tut_dlg(const Str& caption, int32_t btn_set, int32_t w, int32_t h, uint32_t dlg_flags);
// Open tutorial: the one window with a button set, the topic loaded, run modally.
int32_t open_tutorial(const char16_t* key, int32_t btn_set);
