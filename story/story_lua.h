// Calls into the data scripts during play: the talks' and quests' callbacks and the story script.
#pragma once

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
