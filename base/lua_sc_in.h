// Internals shared by the script context's source files.
#pragma once

#include "base/lua_sc.h"

// Script context get table: replaces the key on top with t[key], never raising: a table without a
// metatable is read raw, one with a metatable under protection (an error there gives nil).
void sc_gettable(sc_t& sc, int t);
