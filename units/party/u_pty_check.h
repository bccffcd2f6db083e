// The party file's whole-file check: what a damaged "my_pty.txt" fails before it is read.
#pragma once

#include <cstdint>

#include "base/str.h"

class kv_doc_t;

// Party members most: a party holds up to six members.
inline constexpr int32_t pty_max_members = 6;

// Party file problem: why a party document cannot be taken for a whole party ("" when it can): a
// line that is no "key=value" line, a version that is no number, in the current version a key of
// the writer missing (the file was cut), a purse that is no finite number, a member list that is
// no list of positive ids or holds more than a party does, a formation that is no 25 numbers, or
// a bag item that does not read.
Str pty_file_problem(kv_doc_t& doc);
