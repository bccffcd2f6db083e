// Calls into the data scripts during play: the talks' and quests' callbacks and the story script.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct lua_State;

// Instruction limit of one call during play: a runaway callback stops within a small fraction of a
// second (the start-up loaders keep the script context's own, far higher limit). Tests lower it.
extern long long story_instr_limit;

// Story protected call: the script context's protected call of the function below nargs arguments,
// under story_instr_limit. An error or a stopped loop writes one developer line, kind (such as
// "talk" or "quest"), key and callback name followed by "file:line: message", in place of the
// wrapper's own message with its traceback, and the same line into the message log (the adventure
// log while an adventure runs); false then, with nothing of the call left on the
// stack; on success nres results are pushed.
bool story_pcall(int nargs, int nres, const char* kind, const char* key, const char* callback);

// Story script path: the file of the talks ("tlks") and the scripted quests ("qsts"). The rules
// place it in "data/"; it stays in "text/" because it is texts above all (every line of the talks
// and quests), kept beside the other text scripts where a translation looks for them.
inline constexpr const char* story_script_path = "./text/story.lua";

// Story where: "file:line" of an entry of a talk or quest record in the story script's text. The
// record is the entry of that key in the table assigned to the global; each step of path is an
// entry inside the one before (digits: a line or stage, counted as Lua counts a table's entries;
// else a field name). The deepest step found gives the line; "?" when the record is not there.
std::string story_where(const char* global, const std::string& record, const std::vector<std::string>& path);
// Story source line: the same walk over a script's text; the line, or 0 when the record is not
// there (never fails: any text is walked to its end).
int story_src_line(std::string_view src, const char* global, const std::string& record,
                   const std::vector<std::string>& path);

// Story bad field: the Lua type of the field of the table on top (a raw read) when its reader
// cannot use it, else LUA_TNONE (missing fields too). A number field takes numbers and texts of
// digits; a text field takes texts, and numbers too when numbers_read.
int story_bad_field(lua_State* L, const char* name, bool number, bool numbers_read);

// Story field error: a record's field holds a value of Lua type got_type where wanted ("a number",
// "a string") is read. One developer line "kind key field: where: wanted is wanted, not a <type>",
// the form of story_pcall's, and the same line in the message log.
void story_field_error(const char* kind, const std::string& key, const std::string& field, const std::string& where,
                       const char* wanted, int got_type);
