// Hostile data scripts: each runs as "text/main.lua" of a start in a child process, followed by the
// readers, so that a panic or a hang shows as a failed row instead of taking the test program down.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/path.h"
#include "base/text_rec.h"
#include "base/utf.h"
#include "lua_test_util.h"

namespace {

// Limits of the children: small, so that a runaway script ends quickly even under the sanitizers.
constexpr long long child_instr_limit = 20'000'000;
constexpr size_t child_mem_limit = size_t(16) << 20;
// Waits for a child: polls of 10 ms before it counts as hung (generous: a sanitizer build is slow).
constexpr int child_wait_polls = 12000;

// Child result: how a child ended and what it wrote to the developer output.
struct child_result_t {
    bool hung = false;    // still running after the wait: killed
    int status = 0;       // wait status
    std::string output;   // developer output, one line per write, then the failed checks
};

// Runs body in a child process with its developer output written to a file; body returns the
// checks that failed ("" when all held). The parent waits by counting polls, never for ever.
child_result_t run_in_child(const std::filesystem::path& log, const std::function<std::string()>& body) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        {
            std::ofstream* out = new std::ofstream(log, std::ios::binary);  // kept open to the end
            debug_sink_set([out](std::u16string_view t) {
                for (char16_t c : t) out->put(c < 128 ? static_cast<char>(c) : '?');
                out->put('\n');
                out->flush();
            });
            std::string failed = body();
            *out << (failed.empty() ? "" : "CHECK FAILED: " + failed) << "\nCHILD DONE\n";
            out->flush();
        }
        _exit(0);
    }
    child_result_t r;
    if (pid < 0) {
        r.output = "fork failed";
        r.status = -1;
        return r;
    }
    int polls = 0;
    while (waitpid(pid, &r.status, WNOHANG) == 0) {
        if (++polls > child_wait_polls) {
            kill(pid, SIGKILL);
            waitpid(pid, &r.status, 0);
            r.hung = true;
            break;
        }
        usleep(10000);
    }
    std::ifstream in(log, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    r.output = ss.str();
    return r;
}

// Reads every global through every reader, as the loaders would; "" when the stack stayed balanced.
std::string read_every_global(sc_t& sc) {
    std::vector<Str> names;
    lua_pushvalue(sc.L, LUA_GLOBALSINDEX);
    sc.walk([&] {
        if (lua_type(sc.L, -2) == LUA_TSTRING) {
            names.emplace_back();
            sc.to_str(names.back(), -2);
        }
        return true;
    });
    lua_pop(sc.L, 1);
    for (uint32_t mode : {0u, sc_index_mode}) {
        sc.reader_flags = mode;
        for (const Str& name : names) {
            sc.push_global_w(name.c_str());
            std::vector<int> v;
            std::vector<std::vector<int>> vv;
            std::vector<Str> sv;
            std::map<int, std::vector<int>> vm;
            std::map<int, Str> sm;
            int a = 0, b = 0;
            sc.to_int_vec(v, -1);
            sc.to_int_vecs(vv, -1);
            sc.to_str_vec(sv, -1);
            sc.to_int_vec_map(vm, -1);
            sc.to_int_str_map(sm, -1);
            sc.to_int_pair(a, b, -1);
            sc.get_int_field("n", a);
            sc.table_keys();
            sc.for_each_key([&](int) {
                int x = 0;
                sc.get_int_field("x", x);
                return true;
            });
            if (lua_istable(sc.L, -1)) {
                text2_t r;
                fill_text2_top(r);
            }
            lua_pop(sc.L, 1);
            std::vector<text_t> recs;
            read_text_table_v(recs, name.c_str());
            if (lua_gettop(sc.L) != 0) return "stack left at " + std::to_string(lua_gettop(sc.L));
        }
    }
    sc.reader_flags = 0;
    return "";
}

class LuaHostileTest : public LuaTest {
protected:
    void TearDown() override {
        sc.guard.instr_limit = sc_instr_limit;
        sc.guard.mem_limit = sc_mem_limit;
        LuaTest::TearDown();
    }
};

TEST_F(LuaHostileTest, HostileScriptsNeverEndOrHangTheProgram) {
    using check_fn = std::function<std::string(sc_t&)>;
    struct case_t {
        const char* what;
        const char* script;       // "text/main.lua"
        const char* message;      // expected in the developer output
        check_fn check;           // after the start, before the readers read every global
        sc_stop_poll_fn poll;     // stop poll of the run (none: never quitting)
    };
    auto kept_before = [](sc_t& sc) {
        sc.push_global("before");
        bool ok = lua_type(sc.L, -1) == LUA_TNUMBER;
        lua_pop(sc.L, 1);
        return ok ? std::string() : std::string("what ran before the stop was lost");
    };
    const case_t cases[] = {
        {"__index that empties the walked table and forces a rehash",
         "victim = {}\n"
         "for i = 1, 16 do victim['k' .. i] = {} end\n"
         "local mt = { __index = function()\n"
         "  for k in pairs(victim) do victim[k] = nil end\n"
         "  for i = 1, 64 do victim['n' .. i] = i end\n"
         "  return 5\n"
         "end }\n"
         "for _, v in pairs(victim) do setmetatable(v, mt) end\n",
         "invalid key to 'next'",
         [](sc_t& sc) {
             sc.push_global("victim");
             int seen = 0;
             sc.for_each_key([&](int) {
                 int x = 0;
                 sc.get_int_field("x", x);
                 ++seen;
                 return true;
             });
             lua_pop(sc.L, 1);
             return seen >= 1 ? std::string() : std::string("the walk visited nothing");
         },
         {}},
        {"__gc that raises during later look-ups",
         "rec = { n = 'kept' }\n"
         "holder = {}\n"
         "for i = 1, 200 do\n"
         "  local p = newproxy(true); getmetatable(p).__gc = function() error('gc trap ' .. i) end; holder[i] = p\n"
         "end\n"
         "holder = nil\n",
         "gc trap",
         [](sc_t& sc) {
             // Fresh names allocate, and allocation runs the collector and so the finalizers.
             for (int i = 0; i < 200000; ++i) {
                 std::u16string name = u"missing_" + std::u16string(1, char16_t(u'a' + i % 26)) +
                                       std::u16string(1, char16_t(u'a' + i / 26 % 26)) +
                                       std::u16string(1, char16_t(u'a' + i / 676 % 26)) +
                                       std::u16string(1, char16_t(u'a' + i / 17576 % 26));
                 sc.push_global_w(name.c_str());
                 lua_pop(sc.L, 1);
             }
             sc.push_global("rec");
             Str n;
             sc.get_str_field("n", n);
             lua_pop(sc.L, 1);
             return n == u"kept" ? std::string() : std::string("a field read after the finalizers failed");
         },
         {}},
        {"endless loop in the main script",
         "before = 1\nfunction later() local s = 0 for i = 1, 1000 do s = s + i end return s end\nwhile true do end\n",
         "./text/main.lua ran past the limit",
         [&](sc_t& sc) {
             // A later call starts with its own budget.
             Str sum = sc.call_field_fn_n("later", 0, LUA_GLOBALSINDEX);
             return kept_before(sc) + (sum == u"500500" ? "" : "a later call did not run: " + utf8_from_wcs(sum.view()));
         },
         {}},
        {"endless loop that catches its own stop",
         "before = 1\nwhile true do pcall(function() while true do end end) end\n", "main.lua ran past the limit",
         kept_before, {}},
        {"endless loop in a coroutine", "before = 1\ncoroutine.wrap(function() while true do end end)()\n",
         "main.lua ran past the limit", kept_before, {}},
        {"endless __index during a read",
         "rec = setmetatable({}, { __index = function() while true do end end })\n", "ran past the limit",
         [](sc_t& sc) {
             sc.push_global("rec");
             int x = 7;
             bool got = sc.get_int_field("x", x);
             lua_pop(sc.L, 1);
             return !got && x == 7 ? std::string() : std::string("the read did not fail cleanly");
         },
         {}},
        {"endless function called by the program", "story_start = function() while true do end end\n",
         "story_start ran past the limit",
         [](sc_t& sc) {
             int r = sc.call_field_fn("story_start", LUA_GLOBALSINDEX);
             return r == -3 ? std::string() : "call result " + std::to_string(r);
         },
         {}},
        {"table without end", "before = 1\nlocal big = {}\nfor i = 1, 1e9 do big[i] = { i } end\n",
         "./text/main.lua needed more than 16 MiB of memory", kept_before, {}},
        {"huge string", "before = 1\ns = string.rep('x', 2 ^ 30)\n", "main.lua needed more than 16 MiB", kept_before,
         {}},
        {"huge reader pieces", "before = 1\nlocal s = string.rep('x', 2 ^ 20)\nload(function() return s end)\n",
         "not enough memory", kept_before, {}},
        {"readers at the memory limit",
         "list = {} for i = 1, 100 do list[i] = 'v' .. i end\n"
         "fill = {} local i = 0 while true do i = i + 1 fill[i] = string.rep('x', 512) .. i end\n",
         "needed more than 16 MiB",
         [](sc_t& sc) {
             sc.push_global("list");
             std::vector<Str> v;
             sc.to_str_vec(v, -1);
             lua_pop(sc.L, 1);
             return v.size() == 100 ? std::string() : "list read as " + std::to_string(v.size());
         },
         {}},
        {"os.exit", "before = 1\nos.exit(3)\n", "os.exit is not available", kept_before, {}},
        {"__index loop", "a = {} setmetatable(a, { __index = a })\n", "loop in gettable",
         [](sc_t& sc) {
             sc.push_global("a");
             int x = 0;
             sc.get_int_field("x", x);
             lua_pop(sc.L, 1);
             return std::string();
         },
         {}},
        {"quit while the main script runs", "before = 1\nwhile true do end\n",
         "./text/main.lua was stopped: the program is quitting",
         [](sc_t& sc) {
             // The child runs with the default limit, so only the quit can have stopped the script;
             // a later script stops as well.
             return sc.run_script_named(Str(u"text/main")) ? std::string("a later script ran to its end") : "";
         },
         [] { return true; }},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.what);
        prog.write("text/main.lua", c.script);
        bool quit_case = static_cast<bool>(c.poll);
        child_result_t r = run_in_child(prog.path() / "child.log", [&]() -> std::string {
            sc.close();
            sc.guard.instr_limit = quit_case ? sc_instr_limit : child_instr_limit;
            sc.guard.mem_limit = child_mem_limit;
            sc_stop_poll_set(c.poll);
            lua_open_all();
            if (!sc.L) return "no state";
            if (lua_gettop(sc.L) != 0) return "the start left the stack at " + std::to_string(lua_gettop(sc.L));
            std::string failed = c.check(sc);
            if (lua_gettop(sc.L) != 0) failed += " stack left at " + std::to_string(lua_gettop(sc.L));
            sc_stop_poll_set({});
            return failed + read_every_global(sc);
        });
        EXPECT_FALSE(r.hung) << r.output;
        EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0)
            << (WIFSIGNALED(r.status) ? "killed by signal " + std::to_string(WTERMSIG(r.status))
                                      : "exit " + std::to_string(WEXITSTATUS(r.status)))
            << "\n" << r.output;
        EXPECT_NE(r.output.find("CHILD DONE"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("CHECK FAILED"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("Lua panic"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << "expected: " << c.message << "\n" << r.output;
    }
}

// The game's own main script over empty data files, one of them spoilt: the start error names the
// spoilt file and line, also where no message handler can run (every instruction raises the stop)
// and where the memory error passes through files that catch it.
TEST_F(LuaHostileTest, AStartStoppedInADataFileNamesTheFile) {
    namespace fs = std::filesystem;
    const fs::path text = fs::path(OMBRATH_TEST_SOURCE_DIR) / "data" / "text";
    std::ifstream main_in(text / "main.lua", std::ios::binary);
    std::ostringstream main_src;
    main_src << main_in.rdbuf();
    ASSERT_FALSE(main_src.str().empty());
    const std::string dir = utf8_from_wcs(exe_dir().view()) + "text/en/";
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // under text/en/
        std::string message;                                     // expected in the start error
    } rows[] = {
        {"endless loop", {{"skls.lua", "skls = {}\nwhile true do end\n"}},
         dir + "skls.lua:2: ./text/main.lua ran past the limit of 20 million instructions and was stopped"},
        {"endless loop in a function that catches its stop",
         {{"skls.lua", "local function spin()\n  while true do end\nend\nwhile true do pcall(spin) end\n"}},
         dir + "skls.lua:2: ./text/main.lua ran past the limit"},
        {"endless loop in a file run by dofile",
         {{"skls.lua", "x = 1\ndofile(AppPath .. 'text/en/more.lua')\n"}, {"more.lua", "y = 2\nrepeat until false\n"}},
         dir + "more.lua:2: ./text/main.lua ran past the limit"},
        {"table without end", {{"mons.lua", "mons = {}\nfor i = 1, 1e9 do mons[i] = { i } end\n"}},
         dir + "mons.lua:2: ./text/main.lua needed more than 16 MiB of memory and was stopped"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        prog.write("text/main.lua", main_src.str());
        for (const fs::directory_entry& e : fs::directory_iterator(text / "en"))
            prog.write("text/en/" + e.path().filename().string(), "");
        for (const auto& [name, src] : r.files) prog.write("text/en/" + name, src);
        child_result_t c = run_in_child(prog.path() / "child.log", [&]() -> std::string {
            sc.close();
            sc.guard.instr_limit = child_instr_limit;
            sc.guard.mem_limit = child_mem_limit;
            lua_open_all();
            return sc.start_err.find(r.message) == 0 ? "" : "start error: " + sc.start_err;
        });
        EXPECT_FALSE(c.hung) << c.output;
        EXPECT_NE(c.output.find("CHILD DONE"), std::string::npos) << c.output;
        EXPECT_EQ(c.output.find("CHECK FAILED"), std::string::npos) << "expected: " << r.message << "\n" << c.output;
    }
}

}  // namespace
