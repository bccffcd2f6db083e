// Talks: the scripted conversations of the fixed world, and the story script that defines them.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "base/str.h"

struct ui_msg_t;
struct mtxt_hot_t;
class tex_t;

// Talk line flags.
inline constexpr int32_t tlk_f_quit = 0x1;    // "quit": choosing or reaching the line ends the talk
inline constexpr int32_t tlk_f_noname = 0x4;  // "noname": the speaker's name is not shown
// Talk end link: the answer number that ends the talk.
inline constexpr int32_t tlk_end_link = -8;
// Talk link kind: the hot-spot id of the answers.
inline constexpr int32_t tlk_link_id = 8;

// Talk line: one entry of a talk.
struct tlk_line_t {
    Str q;              // question: what the party says when the line is offered ("q")
    Str a;              // reply: what the speaker answers when the line is reached ("a")
    int32_t lv = 0;     // level: depth in the answer tree, 0 the top ("lv")
    int32_t up = 0;     // up: levels to climb back after the line ("up")
    int32_t flags = 0;  // tlk_f_*
    StrA u;             // speaker's unit key ("u"; default the header's)
};

// Talk state: the running talk, kept between its lines.
struct tlk_state_t {
    StrA key;                              // talk key
    StrA speaker;                          // header speaker's unit key
    Str ilu;                               // illustration's image name ("ilus/..."), empty: none
    tex_t* ilu_tex = nullptr;              // illustration texture
    std::map<int32_t, tlk_line_t> lines;   // lines by index (1 up; holes allowed)
    std::set<int32_t> visited;             // lines shown so far
};
// Talk state: the one running talk (also read by the tests).
tlk_state_t& tlk_state();

// Story script load: runs "text/story.lua" the first time it is needed; later calls do nothing.
void story_script_load();
// Story script reset: the next story_script_load runs the script again (a new script state).
void story_script_reset();
// Talk start: opens the talk window on a key of "tlks" and runs it until it ends, then calls the
// talk's "on_done". A key without a talk opens nothing.
void tlk_start(std::string_view key);
// Talk read: fills tlk_state() from "tlks"[key] (false when there is no such talk).
bool tlk_read(std::string_view key);
// Talk line text: the mark-up of one step of the talk (the line's reply and the answers offered);
// the line is marked visited.
Str tlk_line_text(int32_t n);
// Talk climb: the answer group k levels above line m (1 the top level, 0 none).
int32_t tlk_climb(int32_t m, int32_t k);
// Talk answers: the lines offered as the answers of a group (1 the top level).
std::vector<int32_t> tlk_answers(int32_t g);
// Talk on link: the mark-up's talk-answer check (a left-button release over an answer, or its
// digit key 1 to 9): ends the talk or shows the chosen line; true when it acted.
bool tlk_on_link(const ui_msg_t& m, const mtxt_hot_t& h, bool over);
