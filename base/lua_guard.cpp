// What keeps hostile data scripts from taking the program down: the counting allocator with its
// memory limit, the count hook with its instruction limit and stop poll, and the loaders that
// accept source text only.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/lua_sc_in.h"

namespace lua_guard {

// Guard of a state: the allocator's data.
lua_guard_t& of(lua_State* L) {
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    return *static_cast<lua_guard_t*>(ud);
}

// Running file: "file:line" of the file whose main chunk runs deepest (the file being run, through
// whatever dofile, require or loadfile brought it in), at the line its deepest frame has reached;
// without such a chunk the deepest frame of any file; empty when no file runs. Reads the stack only,
// so it is safe where no Lua code may run (the count hook, a refused allocation).
std::string running_file(lua_State* L) {
    std::vector<std::pair<std::string, int>> seen;  // each file's deepest frame, deepest first
    lua_Debug ar;
    for (int level = 0; level < 200 && lua_getstack(L, level, &ar); ++level) {
        if (!lua_getinfo(L, "Sl", &ar) || !ar.source || ar.source[0] != '@') continue;
        std::string file = ar.source + 1;
        auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == file; });
        if (it == seen.end()) it = seen.insert(seen.end(), {file, ar.currentline});
        if (ar.what && *ar.what == 'm') return it->first + ":" + std::to_string(it->second);
    }
    return seen.empty() ? std::string() : seen.front().first + ":" + std::to_string(seen.front().second);
}

// Count hook: adds up the instructions of the running call, stops it past the limit, and asks the
// stop poll now and then. The stop stays in force until the outermost call ends, so a script that
// catches the error with pcall is stopped again at the next hook.
void count_hook(lua_State* L, lua_Debug*) {
    lua_guard_t& g = of(L);
    g.instr += lua_gethookcount(L);
    const sc_stop_poll_fn& poll = lua_guard_stop_poll();
    if (!g.quitting && poll && g.hooks++ % sc_poll_every == 0 && poll()) g.quitting = true;
    if (!g.quitting && g.instr <= g.instr_limit) return;
    // Stopped: from now on the hook runs at every instruction of this thread and of the main one,
    // so the first instruction after a pcall that caught the stop raises it again. No message
    // handler can run then, so the message is made here, once, with the file that was running:
    // the re-raises in the outer files keep it.
    lua_sethook(L, count_hook, LUA_MASKCOUNT, 1);
    if (g.refs_of && g.refs_of != L) lua_sethook(g.refs_of, count_hook, LUA_MASKCOUNT, 1);
    if (g.stop_msg.empty()) {
        const std::string what = g.what.empty() ? "a Lua call" : g.what;
        const std::string where = running_file(L);
        g.stop_msg = (where.empty() ? "" : where + ": ") + what +
                     (g.quitting ? " was stopped: the program is quitting"
                                 : " ran past the limit of " + std::to_string(g.instr_limit / 1000000) +
                                       " million instructions and was stopped");
    }
    lua_pushlstring(L, g.stop_msg.data(), g.stop_msg.size());
    lua_error(L);
}

// Display name of a chunk for messages: the file of "@file", the text of "=text".
std::string chunk_label(const char* chunkname) {
    if (!chunkname) return "?";
    if (*chunkname == '@' || *chunkname == '=') return chunkname + 1;
    return "[string]";
}

// Returns the load result the way the library loaders do: the chunk, or nil and the message.
int load_result(lua_State* L, int status) {
    if (status == 0) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

// Replacement of loadstring (text, chunk name).
int loadstring_fn(lua_State* L) {
    size_t n = 0;
    const char* s = luaL_checklstring(L, 1, &n);
    const char* name = luaL_optstring(L, 2, s);
    return load_result(L, lua_load_source(L, std::string_view(s, n), name, false));
}

// Replacement of load (reader function, chunk name): the pieces are joined, then loaded as text.
int load_fn(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    const char* name = luaL_optstring(L, 2, "=(load)");
    lua_guard_t& g = of(L);
    std::string src;
    for (;;) {
        lua_pushvalue(L, 1);
        lua_call(L, 0, 1);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            break;
        }
        if (!lua_isstring(L, -1)) {
            lua_pushnil(L);
            lua_pushliteral(L, "reader function must return a string");
            return 2;
        }
        size_t n = 0;
        const char* p = lua_tolstring(L, -1, &n);
        if (n == 0) {
            lua_pop(L, 1);
            break;
        }
        // The joined text lives outside the state's memory: hold it to the same limit.
        if (src.size() + n > g.mem_limit) luaL_error(L, "not enough memory");
        src.append(p, n);
        lua_pop(L, 1);
    }
    return load_result(L, lua_load_source(L, src, name, false));
}

// Loads a file (nullptr: standard input) as a chunk; 0 or an error code with the message pushed.
int load_file(lua_State* L, const char* path) {
    std::string src;
    if (path) {
        if (!lua_read_file(L, path, src)) return LUA_ERRFILE;
        std::string chunk = std::string("@") + path;
        return lua_load_source(L, src, chunk.c_str(), true);
    }
    lua_guard_t& g = of(L);
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0) {
        if (src.size() + n > g.mem_limit) {
            lua_pushliteral(L, "cannot read stdin: not enough memory");
            return LUA_ERRFILE;
        }
        src.append(buf, n);
    }
    return lua_load_source(L, src, "=stdin", true);
}

// Replacement of loadfile (path or none for standard input).
int loadfile_fn(lua_State* L) { return load_result(L, load_file(L, luaL_optstring(L, 1, nullptr))); }

// Replacement of dofile: loads like loadfile and runs the chunk, passing its results on.
int dofile_fn(lua_State* L) {
    const char* path = luaL_optstring(L, 1, nullptr);
    int n = lua_gettop(L);
    if (load_file(L, path) != 0) lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - n;
}

// Replacement of the Lua file searcher of require (upvalue 1: the package table): the templates of
// package.path are tried in order and a found file is loaded as text.
int searcher_fn(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    lua_getfield(L, lua_upvalueindex(1), "path");
    const char* path = lua_tostring(L, -1);
    if (!path) luaL_error(L, "'package.path' must be a string");
    std::string mod = name;
    for (char& c : mod)
        if (c == '.') c = LUA_DIRSEP[0];
    std::string tried;
    std::string_view rest(path);
    while (!rest.empty()) {
        size_t sep = rest.find(LUA_PATHSEP[0]);
        std::string_view tmpl = rest.substr(0, sep);
        rest = sep == std::string_view::npos ? std::string_view() : rest.substr(sep + 1);
        if (tmpl.empty()) continue;
        std::string file;
        for (char c : tmpl) {
            if (c == LUA_PATH_MARK[0])
                file += mod;
            else
                file += c;
        }
        std::FILE* f = std::fopen(file.c_str(), "r");
        if (!f) {
            tried += "\n\tno file '" + file + "'";
            continue;
        }
        std::fclose(f);
        if (load_file(L, file.c_str()) != 0)
            luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, file.c_str(), lua_tostring(L, -1));
        return 1;
    }
    lua_pushlstring(L, tried.data(), tried.size());
    return 1;
}

// Replacement of os.exit: a data script must not end the program.
int exit_fn(lua_State* L) { return luaL_error(L, "os.exit is not available to scripts"); }

// Body record: the C++ work that the trampoline runs.
struct body_t {
    sc_body_fn fn;  // the C++ work
    void* ctx;      // its data
};

// Trampoline: argument 1 is a body record; the body runs on the arguments after it.
int trampoline(lua_State* L) {
    body_t* b = static_cast<body_t*>(lua_touserdata(L, 1));
    lua_remove(L, 1);
    if (!b) return 0;
    return b->fn(L, b->ctx);
}

// Traceback: the message handler of every protected call; adds the call stack to the message.
int traceback(lua_State* L) {
    luaL_Buffer b;
    const char* msg = lua_tostring(L, 1);
    const char* type = luaL_typename(L, 1);
    luaL_buffinit(L, &b);
    if (msg) {
        luaL_addstring(&b, msg);
    } else {
        luaL_addstring(&b, "(error object is a ");
        luaL_addstring(&b, type);
        luaL_addstring(&b, " value)");
    }
    luaL_addstring(&b, "\nstack traceback:");
    lua_Debug ar;
    for (int level = 1; level < 40 && lua_getstack(L, level, &ar); ++level) {
        lua_getinfo(L, "Snl", &ar);
        luaL_addstring(&b, "\n\t");
        luaL_addstring(&b, ar.short_src);
        if (ar.currentline > 0) {
            lua_pushfstring(L, ":%d", ar.currentline);
            luaL_addvalue(&b);
        }
        if (ar.namewhat && *ar.namewhat) {
            lua_pushfstring(L, ": in function '%s'", ar.name ? ar.name : "?");
        } else if (*ar.what == 'm') {
            lua_pushliteral(L, ": in main chunk");
        } else if (*ar.what == 'C') {
            lua_pushliteral(L, ": in ?");
        } else {
            lua_pushfstring(L, ": in function <%s:%d>", ar.short_src, ar.linedefined);
        }
        luaL_addvalue(&b);
    }
    luaL_pushresult(&b);
    return 1;
}

}  // namespace lua_guard

namespace lua_guard {

// The installed stop poll.
sc_stop_poll_fn& poll_slot() {
    static sc_stop_poll_fn poll;
    return poll;
}

// Stop seen: the poll said the program is quitting.
bool stop_seen = false;
// Stop asks: calls of sc_stop_requested since the poll was installed.
int stop_asks = 0;

}  // namespace lua_guard

const sc_stop_poll_fn& lua_guard_stop_poll() { return lua_guard::poll_slot(); }

sc_stop_poll_fn sc_stop_poll_set(sc_stop_poll_fn fn) {
    sc_stop_poll_fn old = std::move(lua_guard::poll_slot());
    lua_guard::poll_slot() = std::move(fn);
    lua_guard::stop_seen = false;
    lua_guard::stop_asks = 0;
    return old;
}

bool sc_stop_requested() {
    if (lua_guard::stop_seen) return true;
    const sc_stop_poll_fn& poll = lua_guard::poll_slot();
    if (!poll || lua_guard::stop_asks++ % sc_poll_every != 0) return false;
    lua_guard::stop_seen = poll();
    return lua_guard::stop_seen;
}

void* lua_guard_alloc(void* ud, void* ptr, size_t osize, size_t nsize) {
    lua_guard_t& g = *static_cast<lua_guard_t*>(ud);
    if (nsize == 0) {
        std::free(ptr);
        g.mem -= osize;
        return nullptr;
    }
    // Only growth during a call is refused: Lua raises the failure as an error there, which the
    // wrapper catches. Outside a call nothing could catch it, and the program's own reads are small.
    if (nsize > osize && g.depth > 0 && g.mem - osize + nsize > g.mem_limit) {
        // The memory error runs no message handler and the files that catch it lose the place:
        // the first refusal of the call notes the file then running.
        if (!g.mem_refused && g.refs_of) g.mem_where = lua_guard::running_file(g.refs_of);
        g.mem_refused = true;
        return nullptr;
    }
    void* p = std::realloc(ptr, nsize);
    if (p) g.mem = g.mem - osize + nsize;
    return p;
}

int lua_load_source(lua_State* L, std::string_view src, const char* chunkname, bool file) {
    // The skipped line's end is kept, so the lines after it keep their numbers.
    size_t body = 0;
    if (file && !src.empty() && src[0] == '#') {
        size_t nl = src.find('\n');
        src = nl == std::string_view::npos ? std::string_view() : src.substr(nl);
        body = src.empty() ? 0 : 1;
    }
    if (src.size() > body && src[body] == LUA_SIGNATURE[0]) {
        std::string label = lua_guard::chunk_label(chunkname);
        lua_pushfstring(L, "%s: binary chunks are not accepted", label.c_str());
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(L, src.data(), src.size(), chunkname);
}

bool lua_read_file(lua_State* L, const char* path, std::string& out) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        lua_pushfstring(L, "cannot read %s: it is a folder", path);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (in) in.seekg(0, std::ios::end);
    std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (!in || size < 0) {
        lua_pushfstring(L, "cannot open %s", path);
        return false;
    }
    if (static_cast<unsigned long long>(size) > lua_guard::of(L).mem_limit) {
        lua_pushfstring(L, "cannot read %s: the file is larger than the memory limit", path);
        return false;
    }
    in.seekg(0);
    out.resize(static_cast<size_t>(size));
    in.read(out.data(), size);
    if (in.gcount() != size) {
        lua_pushfstring(L, "cannot read %s", path);
        return false;
    }
    return true;
}

int lua_guard_refs(lua_State* L) {
    lua_guard_t* g = static_cast<lua_guard_t*>(lua_touserdata(L, 1));
    lua_pushcfunction(L, lua_guard::trampoline);
    int tramp = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pushcfunction(L, lua_guard::traceback);
    int trace = luaL_ref(L, LUA_REGISTRYINDEX);
    g->tramp_ref = tramp;
    g->trace_ref = trace;
    g->refs_of = L;
    return 0;
}

int lua_guard_setup(lua_State* L) {
    lua_guard_t* g = static_cast<lua_guard_t*>(lua_touserdata(L, 1));
    luaL_openlibs(L);
    lua_register(L, "loadstring", lua_guard::loadstring_fn);
    lua_register(L, "load", lua_guard::load_fn);
    lua_register(L, "loadfile", lua_guard::loadfile_fn);
    lua_register(L, "dofile", lua_guard::dofile_fn);
    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "loaders");
        if (lua_istable(L, -1)) {
            lua_pushvalue(L, -2);
            lua_pushcclosure(L, lua_guard::searcher_fn, 1);
            lua_rawseti(L, -2, 2);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    lua_getglobal(L, "os");
    if (lua_istable(L, -1)) {
        lua_pushcfunction(L, lua_guard::exit_fn);
        lua_setfield(L, -2, "exit");
    }
    lua_pop(L, 1);
    lua_pushlightuserdata(L, g);
    lua_guard_refs(L);
    lua_sethook(L, lua_guard::count_hook, LUA_MASKCOUNT, sc_hook_every);
    return 0;
}

namespace lua_guard {

// Depth guard: counts a call through the wrapper; the outermost call starts its budget afresh.
struct depth_t {
    lua_guard_t& g;  // the state's guard
    depth_t(lua_guard_t& guard, lua_State* L, const char* what) : g(guard) {
        if (g.depth++ == 0) {
            if (lua_gethook(L) == count_hook) lua_sethook(L, count_hook, LUA_MASKCOUNT, sc_hook_every);
            g.instr = 0;
            g.hooks = 0;
            g.quitting = false;
            g.mem_refused = false;
            g.stop_msg.clear();
            g.mem_where.clear();
            g.what = what ? what : "";
        }
    }
    ~depth_t() { --g.depth; }
    depth_t(const depth_t&) = delete;
    depth_t& operator=(const depth_t&) = delete;
};

// Makes the wrapper's references when the state has none yet (a state opened elsewhere).
bool ensure_refs(sc_t& sc) {
    if (sc.guard.refs_of == sc.L) return true;
    return lua_cpcall(sc.L, lua_guard_refs, &sc.guard) == 0;
}

}  // namespace lua_guard

bool sc_t::pcall(int nargs, int nres, const char* what) {
    if (!L) return false;
    int fn = lua_gettop(L) - nargs;
    if (fn < 1) return false;
    if (!lua_guard::ensure_refs(*this)) {
        lua_pop(L, 1);  // the message of the failed set-up
        lua_settop(L, fn - 1);
        return false;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, guard.trace_ref);
    lua_insert(L, fn);
    int rc = 0;
    {
        lua_guard::depth_t d(guard, L, what);
        rc = lua_pcall(L, nargs, nres, fn);
        if (rc != 0) {
            const char* msg = lua_tostring(L, -1);
            std::string line = "Lua error: ";
            // A file that caught the memory error may raise it on as text, or fail again in its
            // handler; either way the refusal is the cause.
            const bool out_of_mem = rc == LUA_ERRMEM || rc == LUA_ERRERR ||
                                    (msg && std::string_view(msg).starts_with("not enough memory"));
            if (out_of_mem && guard.mem_refused)
                line += (guard.mem_where.empty() ? "" : guard.mem_where + ": ") +
                        (guard.what.empty() ? std::string("a Lua call") : guard.what) + " needed more than " +
                        std::to_string(guard.mem_limit >> 20) + " MiB of memory and was stopped";
            else
                line += msg ? msg : "(no message)";
            std::string_view body(line);
            body.remove_prefix(sizeof "Lua error: " - 1);
            last_err.assign(body.substr(0, body.find("\nstack traceback:")));
            lua_settop(L, fn - 1);
            debug_print_utf8(line);
            return false;
        }
    }
    lua_remove(L, fn);
    return true;
}

bool sc_protect(sc_t& sc, int nargs, int nres, sc_body_fn body, void* ctx, const char* what) {
    lua_State* L = sc.L;
    if (!L) return false;
    int base = lua_gettop(L) - nargs;
    if (base < 0) return false;
    if (!lua_guard::ensure_refs(sc)) {
        lua_settop(L, base);
        return false;
    }
    lua_guard::body_t b{body, ctx};
    lua_rawgeti(L, LUA_REGISTRYINDEX, sc.guard.tramp_ref);
    lua_insert(L, base + 1);
    lua_pushlightuserdata(L, &b);
    lua_insert(L, base + 2);
    return sc.pcall(nargs + 1, nres, what);
}
