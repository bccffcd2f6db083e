// Internals shared by the script context's source files.
#pragma once

#include <string_view>
#include <type_traits>

#include "base/lua_sc.h"

// Script context get table: replaces the key on top with t[key], never raising: a table without a
// metatable is read raw, one with a metatable under protection (an error there gives nil).
void sc_gettable(sc_t& sc, int t);
// Script context get field: pushes field name of the table at index t, never raising (nil on error).
void sc_get_field(sc_t& sc, int t, std::string_view name);

// Protected body: C++ work run inside a protected call on the values at the top of the stack (its
// arguments); returns how many results it left on top. A Lua error in it unwinds it as an exception.
using sc_body_fn = int (*)(lua_State* L, void* ctx);
// Script context protect: runs body under the one call wrapper with the top nargs values as its
// arguments (they are consumed); nres results are pushed (LUA_MULTRET: all). On error: false, the
// error reported, nothing pushed.
bool sc_protect(sc_t& sc, int nargs, int nres, sc_body_fn body, void* ctx, const char* what);

// Script context protect with a callable (a lambda taking the state and returning the result count).
template <class F>
bool sc_protect_fn(sc_t& sc, int nargs, int nres, F&& fn, const char* what) {
    using fn_t = std::remove_reference_t<F>;
    return sc_protect(
        sc, nargs, nres, [](lua_State* L, void* c) { return (*static_cast<fn_t*>(c))(L); },
        const_cast<void*>(static_cast<const void*>(&fn)), what);
}

// Lua load source: loads text as a chunk. For a file a first line starting with '#' is skipped (its
// line end kept, so line numbers stay right); a precompiled chunk is refused (after that line too).
// 0 with the chunk pushed, or an error code with the message pushed.
int lua_load_source(lua_State* L, std::string_view src, const char* chunkname, bool file);
// Lua read file: the whole file into out; false (message pushed) when it cannot be read or would
// not fit the state's memory limit.
bool lua_read_file(lua_State* L, const char* path, std::string& out);
// Lua guard setup: the body that makes a new state ready (libraries, the guarded loaders, the count
// hook, the references of the wrapper); run under lua_cpcall with the guard as its data.
int lua_guard_setup(lua_State* L);
// Lua guard refs: makes the trampoline and traceback references of the wrapper (lua_cpcall body).
int lua_guard_refs(lua_State* L);
// Lua guard allocator: counts the state's memory and refuses growth past the limit during a call.
void* lua_guard_alloc(void* ud, void* ptr, size_t osize, size_t nsize);
// Lua guard stop poll: the installed poll (empty when none).
const sc_stop_poll_fn& lua_guard_stop_poll();
