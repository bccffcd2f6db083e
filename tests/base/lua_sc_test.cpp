// The script context: accessors, calls, table walks, script runs and the game commands.
#include <algorithm>
#include <cstring>

#include "base/lua_cmds.h"
#include "base/utf.h"
#include "lua_test_util.h"

namespace {

// Globals that the ScTest cases read, call and walk. The record rec mixes numbers, texts, dice
// texts, a table and functions that succeed, raise or return something that is not text. The table
// list has array keys, a text key and a negative key. The table child has no field of its own and
// finds inherited through its metatable, while trap raises an error on every field that is looked
// up in it.
const char* const fixture = R"lua(
rec = { num = 14, neg = -3.9, frac = 7.99, numstr = "12", word = "abc", five = 5,
        dice = "2d6", die = "d8", bigdice = "123456d7", padded = "  x  ", sub = { 1 } ,
        fn_ok = function() ok_ran = true end,
        fn_err = function() error("boom in fn_err") end,
        fn_txt = function(n, s) return (s or "") .. n end,
        fn_num = function(n) return n * 2 end,
        fn_tab = function() return {} end }
list = { 10, 20, 30, name = "x", [-4] = 7 }
base = { inherited = 42 }
child = setmetatable({}, { __index = base })
trap = setmetatable({}, { __index = function() error("trap fired") end })
)lua";

class ScTest : public LuaTest {
protected:
    void SetUp() override {
        // This override hides the base version, so the base set-up has to be called by hand,
        // before the script is run.
        LuaTest::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // half a fixture.
        ASSERT_TRUE(run(fixture));
    }
};

TEST_F(ScTest, ToIntTruncatesAndRejects) {
    struct case_t {
        const char* lua;  // expression pushed
        int want;
        bool ok;
    };
    // Fractions are cut toward zero, so -3.9 gives -3. A number somewhat outside the int range
    // wraps: 2^31 + 5 is 2147483653, and less 2^32 that is -2147483643. Far larger ones such as
    // 1e20 stop at the int limits, and 0/0 gives 0. All of these count as success; only values
    // that are not numeric fail, and they set the output to -1.
    const case_t cases[] = {
        {"12", 12, true},          {"'12'", 12, true},          {"'abc'", -1, false},
        {"7.99", 7, true},         {"-3.9", -3, true},          {"nil", -1, false},
        {"{}", -1, false},         {"2^31 + 5", -2147483643, true}, {"1e20", 2147483647, true},
        {"-1e20", -2147483647 - 1, true}, {"0/0", 0, true},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.lua);
        ASSERT_TRUE(run(std::string("v = ") + c.lua));
        int h = push("v");
        // No row expects 99, so the comparison also proves that the output is written on failure.
        int out = 99;
        EXPECT_EQ(sc.to_int(out, -1), c.ok);
        EXPECT_EQ(out, c.want);
        lua_pop(sc.L, 1);
        EXPECT_EQ(top(), h);
    }
}

TEST_F(ScTest, FieldAccessorsKeepPresetsAndStack) {
    int h = push("rec");
    struct int_case_t {
        const char* field;
        int preset, want;
        bool ok;
    };
    // A missing field leaves the preset alone, but a field that is there and cannot be converted
    // overwrites it with -1. Callers that rely on a default have to know the difference.
    const int_case_t ints[] = {
        {"num", 0, 14, true}, {"missing", 77, 77, false}, {"word", 77, -1, false},
        {"numstr", 0, 12, true}, {"neg", 0, -3, true}, {"sub", 77, -1, false},
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.field);
        int out = c.preset;
        EXPECT_EQ(sc.get_int_field(c.field, out), c.ok);
        EXPECT_EQ(out, c.want);
        EXPECT_EQ(top(), h + 1);
    }
    struct str_case_t {
        const char* field;
        const char16_t* want;
        bool ok;
    };
    // Texts differ from integers here: the preset survives both a missing field and one of the
    // wrong type.
    const str_case_t strs[] = {
        {"word", u"abc", true}, {"five", u"5", true}, {"missing", u"preset", false}, {"sub", u"preset", false},
    };
    for (const auto& c : strs) {
        SCOPED_TRACE(c.field);
        Str out(u"preset");
        EXPECT_EQ(sc.get_str_field(c.field, out), c.ok);
        EXPECT_EQ(out, c.want);
        EXPECT_EQ(top(), h + 1);
    }
    // The result tells the kinds apart: 2 for dice, 1 for a plain number, 0 for failure.
    struct dice_case_t {
        const char* field;
        int want, result;
    };
    // Dice are packed into one int as 100000000 + count * 10000 + sides, so 2d6 gives 100020006. A
    // missing count means 1, as in d8. The count is capped at 9999, which turns 123456d7 into
    // 199990007 and keeps it from spilling into the leading digit.
    const dice_case_t dice[] = {
        {"dice", 100020006, 2}, {"die", 100010008, 2}, {"num", 14, 1},
        {"missing", 5, 0},      {"bigdice", 199990007, 2}, {"word", -1, 0},
    };
    for (const auto& c : dice) {
        SCOPED_TRACE(c.field);
        int out = 5;
        EXPECT_EQ(sc.get_dice_or_int_field(c.field, out), c.result);
        EXPECT_EQ(out, c.want);
        EXPECT_EQ(top(), h + 1);
    }
    lua_pop(sc.L, 1);
    // Nothing on top is not a table: the accessors fail and touch nothing.
    int out = 3;
    EXPECT_FALSE(sc.get_int_field("num", out));
    EXPECT_EQ(out, 3);
    EXPECT_EQ(top(), h);
}

TEST_F(ScTest, MetatablesAreHonouredAndTheirErrorsContained) {
    debug_capture_t cap;
    int h = push("child");
    int out = 0;
    EXPECT_TRUE(sc.get_int_field("inherited", out));
    EXPECT_EQ(out, 42);
    lua_pop(sc.L, 1);
    push("trap");
    out = 5;
    // The lookup itself raises here, so there is no value to convert and the output keeps its 5,
    // as it does for a missing field.
    EXPECT_FALSE(sc.get_int_field("anything", out));
    EXPECT_EQ(out, 5);
    lua_pop(sc.L, 1);
    EXPECT_EQ(top(), h);
    EXPECT_TRUE(cap.has(u"trap fired"));
    EXPECT_TRUE(cap.has(u"stack traceback"));
    // A strict globals table that raises on unknown names does not take the program down either.
    ASSERT_TRUE(run("setmetatable(_G, { __index = function(_, k) error('undefined global ' .. k) end })"));
    EXPECT_FALSE(sc.has_global("nowhere"));
    // rec is really present in the globals table, so Lua never asks the raising __index for it.
    EXPECT_TRUE(sc.has_global("rec"));
    EXPECT_EQ(top(), h);
}

TEST_F(ScTest, PushTablesOnlyKeepTables) {
    int h = top();
    // The push functions leave exactly one value on success and nothing on failure, so a caller
    // pops only after true.
    EXPECT_TRUE(sc.push_field_table("rec", LUA_GLOBALSINDEX));
    EXPECT_EQ(top(), h + 1);
    EXPECT_TRUE(sc.push_field_table("sub", -1));
    EXPECT_EQ(top(), h + 2);
    EXPECT_FALSE(sc.push_item_table(1));  // sub[1] is a number
    EXPECT_EQ(top(), h + 2);
    // Removes sub, so that -1 means rec again in the next three calls.
    lua_pop(sc.L, 1);
    EXPECT_FALSE(sc.push_field_table("word", -1));
    EXPECT_FALSE(sc.push_table_w(u"nothing", -1));
    EXPECT_TRUE(sc.push_table_w(u"sub", -1));
    // Two values go: the sub pushed just above and rec below it.
    lua_pop(sc.L, 2);
    EXPECT_FALSE(sc.push_table_w(u"rec", -1));  // the value at -1 is not a table (empty stack)
    EXPECT_TRUE(sc.push_table_w(u"list", LUA_GLOBALSINDEX));
    // The key -4 exists in list, but its value is the number 7, not a table.
    EXPECT_TRUE(sc.push_item_table(-4) == false);
    lua_pop(sc.L, 1);
    EXPECT_EQ(top(), h);
}

TEST_F(ScTest, CallsReportErrorsAndKeepTheStack) {
    debug_capture_t cap;
    int h = push("rec");
    // The codes are 0 for a call that ran, -2 when there is no function to call and -3 when the
    // function raised an error. In each case the stack returns to its old height.
    EXPECT_EQ(sc.call_field_fn("fn_ok", -1), 0);
    EXPECT_TRUE(sc.has_global("ok_ran"));
    EXPECT_EQ(sc.call_field_fn("sub", -1), -2);
    EXPECT_EQ(sc.call_field_fn("missing", -1), -2);
    EXPECT_EQ(top(), h + 1);
    EXPECT_EQ(sc.call_field_fn("fn_err", -1), -3);
    EXPECT_EQ(top(), h + 1);
    EXPECT_TRUE(cap.has(u"boom in fn_err"));
    EXPECT_TRUE(cap.has(u"in function"));

    // The number is the first argument and the text the second. Without a text fn_txt uses "",
    // which gives "7"; with it, "ab" and 3 give "ab3".
    EXPECT_EQ(sc.call_field_fn_n("fn_txt", 7, -1), u"7");
    EXPECT_EQ(sc.call_field_fn_ns("fn_txt", 3, u"ab", -1), u"ab3");
    EXPECT_EQ(sc.call_field_fn_n("fn_num", 21, -1), u"42");
    // An empty text stands for a result that is not text, an error and a field that is not a
    // function alike, so the caller cannot tell these apart.
    EXPECT_EQ(sc.call_field_fn_n("fn_tab", 1, -1), u"");
    EXPECT_EQ(sc.call_field_fn_n("fn_err", 1, -1), u"");
    EXPECT_EQ(sc.call_field_fn_n("word", 1, -1), u"");
    EXPECT_EQ(top(), h + 1);

    int ref_ok = -1, ref_err = -1, ref_none = 123;
    // rec is the top value, yet its index is given as -2 where call_field_fn takes -1: ref_field
    // counts as if one more value already lay above the table.
    EXPECT_TRUE(sc.ref_field("fn_ok", ref_ok, -2));
    EXPECT_TRUE(sc.ref_field("fn_err", ref_err, -2));
    // A failed look-up leaves the reference variable untouched.
    EXPECT_FALSE(sc.ref_field("missing", ref_none, -2));
    EXPECT_EQ(ref_none, 123);
    EXPECT_EQ(top(), h + 1);
    lua_pop(sc.L, 1);
    // With rec popped, the functions are reached through their references alone. LUA_NOREF refers
    // to nothing and gives the same -2 as a missing function.
    EXPECT_EQ(sc.call_ref_fn(ref_ok), 0);
    EXPECT_EQ(sc.call_ref_fn(ref_err), -3);
    EXPECT_EQ(sc.call_ref_fn(LUA_NOREF), -2);
    EXPECT_EQ(top(), h);
}

TEST_F(ScTest, ForEachKeyVisitsEveryPairAndStops) {
    int h = push("list");
    std::vector<int> keys;
    sc.for_each_key([&](int k) {
        keys.push_back(k);
        int v = 0;
        // The reading may fail only for name = "x", where neither key nor value is numeric. The
        // walk reports a text key as -1.
        EXPECT_TRUE(sc.key_to_int(v) || k == -1);
        return true;
    });
    EXPECT_EQ(top(), h + 1);
    ASSERT_EQ(keys.size(), 5u);
    // Keys 1 to 3 come from the array part, which Lua walks first and in order. The order of the
    // other two is not defined, so they are only searched for.
    EXPECT_EQ(std::vector<int>(keys.begin(), keys.begin() + 3), (std::vector<int>{1, 2, 3}));
    EXPECT_NE(std::find(keys.begin(), keys.end(), -4), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), -1), keys.end());  // the string key
    int seen = 0;
    // Returning false ends the walk: the first visit gives 1 < 2 and goes on, the second gives 2 <
    // 2 and stops.
    sc.for_each_key([&](int) { return ++seen < 2; });
    EXPECT_EQ(seen, 2);
    // A callback that leaves values behind or pops its pair does not derail the walk.
    seen = 0;
    sc.for_each_key([&](int) {
        lua_pushnil(sc.L);
        lua_pushnil(sc.L);
        ++seen;
        return true;
    });
    EXPECT_EQ(seen, 5);
    seen = 0;
    // lua_next goes on from the key on top of the stack, and this callback removes it together
    // with the value. The full count of 5 shows that the walk does not depend on what the callback
    // leaves there.
    sc.for_each_key([&](int) {
        lua_pop(sc.L, 2);
        ++seen;
        return true;
    });
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(top(), h + 1);
    lua_pop(sc.L, 1);
}

TEST_F(ScTest, RunScriptKeepsWhatRanBeforeAnError) {
    debug_capture_t cap;
    struct case_t {
        const char* name;
        std::string_view src;
        bool ok;
        const char16_t* message;  // expected in the developer output
    };
    const case_t cases[] = {
        {"good.lua", "good_a = 1", true, nullptr},
        {"syntax.lua", "syn_a = 1\nthis is not lua", false, u"syntax.lua:2"},
        {"half.lua", "half_a = 1\nerror('stop here')\nhalf_b = 2", false, u"stop here"},
        {"binary.lua", std::string_view("\x1bLua\x51\x00garbage", 13), false, u"binary chunks"},
        {"shebang.lua", "#!/usr/bin/lua\nshebang_a = 1", true, nullptr},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        prog.write(std::string("scripts/") + c.name, c.src);
        int h = top();
        EXPECT_EQ(sc.run_script(prog.file(std::string("scripts/") + c.name)), c.ok);
        EXPECT_EQ(top(), h);
        if (c.message) {
            EXPECT_TRUE(cap.has(c.message)) << cap.all();
        }
    }
    EXPECT_TRUE(sc.has_global("good_a"));
    EXPECT_TRUE(sc.has_global("half_a"));
    EXPECT_FALSE(sc.has_global("half_b"));
    EXPECT_FALSE(sc.has_global("syn_a"));
    EXPECT_TRUE(sc.has_global("shebang_a"));
    EXPECT_FALSE(sc.run_script(Str(u"./scripts/none.lua")));
    // A folder is refused just like a file that does not exist.
    EXPECT_FALSE(sc.run_script(Str(u"./scripts")));
    // Relative names resolve against the program folder.
    EXPECT_TRUE(sc.run_script_named(Str(u"scripts/good")));
    EXPECT_EQ(script_path(Str(u"text/hlp")), u"./text/hlp.lua");
}

TEST_F(ScTest, PrecompiledChunksAreRefusedOnEveryLoadingPath) {
    std::filesystem::current_path(prog.path());  // require looks in "./" (restored by the fixture)
    ASSERT_TRUE(run(R"lua(
        bin = string.dump(function() return 1 end)
        local function put(name, text) local f = io.open(name, "wb") f:write(text) f:close() end
        put("dumped.lua", bin)
        put("hashbin.lua", "#!lua\n" .. bin)
        put("hashtext.lua", "#[[\nreturn 42\n")
        put("lineno.lua", "#!lua\nlocal a = nil + 1\n")
        put("mod_ok.lua", "return 'ok'")
    )lua"));
    struct case_t {
        const char* code;     // sets r1 and r2
        const char* r1;       // tostring(r1), "function" for a function
        const char* r2;       // contained in tostring(r2), or nullptr
    };
    // The load functions return nil and a message, while dofile and require raise an error, so
    // those run under pcall and yield false. The second row hands out the first byte of the
    // bytecode as a piece of its own, so a check that needs the whole signature in one piece would
    // miss it.
    const case_t cases[] = {
        {"r1, r2 = loadstring(bin)", "nil", "binary chunks are not accepted"},
        {"local p = { bin:sub(1, 1), bin:sub(2) } r1, r2 = load(function() return table.remove(p, 1) end)", "nil",
         "binary chunks"},
        {"r1, r2 = loadfile('dumped.lua')", "nil", "dumped.lua: binary chunks"},
        {"r1, r2 = loadfile('hashbin.lua')", "nil", "hashbin.lua: binary chunks"},
        {"r1, r2 = pcall(dofile, 'hashbin.lua')", "false", "binary chunks"},
        {"r1, r2 = pcall(require, 'dumped')", "false", "binary chunks"},
        {"r1, r2 = pcall(require, 'hashbin')", "false", "error loading module 'hashbin'"},
        {"r1, r2 = pcall(require, 'nomod')", "false", "no file './nomod.lua'"},
        // A first line "#..." is skipped as a whole line, and the lines after it keep their numbers.
        {"r1 = require 'hashtext'", "42", nullptr},
        {"r1 = loadfile('hashtext.lua')()", "42", nullptr},
        {"r1 = dofile('hashtext.lua')", "42", nullptr},
        {"r1, r2 = pcall(dofile, 'lineno.lua')", "false", "lineno.lua:2:"},
        // Source text goes through every path as before.
        {"r1 = require 'mod_ok'", "ok", nullptr},
        {"r1 = loadstring('return 5')()", "5", nullptr},
        {"local p = { 'return ', '6' } r1 = load(function() return table.remove(p, 1) end)()", "6", nullptr},
        {"r1, r2 = loadfile('missing.lua')", "nil", "cannot open missing.lua"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.code);
        // Both results are cleared first, so that a row which sets only r1 does not see the r2 of
        // the row before. Afterwards they are turned into text, because lua_get_str cannot read
        // nil, booleans or functions.
        ASSERT_TRUE(run(std::string("r1, r2 = nil, nil\n") + c.code +
                        "\nr1 = type(r1) == 'function' and 'function' or tostring(r1) r2 = tostring(r2)"));
        Str r1, r2;
        EXPECT_TRUE(lua_get_str(u"r1", r1));
        EXPECT_EQ(utf8_from_wcs(r1.view()), c.r1);
        if (c.r2) {
            EXPECT_TRUE(lua_get_str(u"r2", r2));
            EXPECT_NE(utf8_from_wcs(r2.view()).find(c.r2), std::string::npos) << utf8_from_wcs(r2.view());
        }
    }
    // The program's own script runs follow the same rules.
    debug_capture_t cap;
    EXPECT_FALSE(sc.run_script(prog.file("hashbin.lua")));
    EXPECT_TRUE(cap.has(u"hashbin.lua: binary chunks are not accepted")) << cap.all();
    EXPECT_FALSE(sc.run_script(prog.file("lineno.lua")));
    EXPECT_TRUE(cap.has(u"lineno.lua:2:")) << cap.all();
    // The same first line as in hashtext.lua, now through run_script; the global proves that the
    // line after it ran.
    prog.write("hashhash.lua", "#[[\nhash_ran = 1\n");
    EXPECT_TRUE(sc.run_script(prog.file("hashhash.lua")));
    EXPECT_TRUE(sc.has_global("hash_ran"));
}

TEST_F(ScTest, GameCommandsAreRegisteredInOrder) {
    debug_capture_t cap;
    game_cmds_register(sc);
    for (int i = 0; i < game_cmd_count; ++i) {
        SCOPED_TRACE(game_cmd_name(i));
        sc.push_global(game_cmd_name(i));
        EXPECT_TRUE(lua_iscfunction(sc.L, -1));
        lua_pop(sc.L, 1);
    }
    EXPECT_EQ(game_cmd_name(game_cmd_count), nullptr);
    // Scripts find commands by name, but these two checks also pin positions in the table, so
    // inserting a command before them makes the test fail.
    EXPECT_STREQ(game_cmd_name(0), "log0");
    EXPECT_STREQ(game_cmd_name(16), "add_qsts_s");
    ASSERT_TRUE(run("log0('caf\\195\\169') log() bm_add(1) add_itms('x')"));
    // Fatal, because the next checks index three entries. The first command's UTF-8 bytes must
    // arrive decoded as é.
    ASSERT_EQ(cap.lines.size(), 3u);
    EXPECT_EQ(cap.lines[0], u"café");
    EXPECT_EQ(cap.lines[1], u"");
    EXPECT_EQ(cap.lines[2], u"\n");
}

TEST_F(ScTest, GameCommandSetReplacesAPlaceholder) {
    // Static, because a lambda that is passed as a lua_CFunction cannot capture anything.
    static int calls = 0;
    lua_CFunction fn = [](lua_State*) -> int {
        ++calls;
        return 0;
    };
    // An unknown name and a null function are both refused.
    EXPECT_FALSE(game_cmd_set("no_such_cmd", fn));
    EXPECT_FALSE(game_cmd_set("start_tlk", nullptr));
    // The replacement is made before game_cmds_register puts the commands into the Lua state, so
    // the script then calls the new function.
    ASSERT_TRUE(game_cmd_set("start_tlk", fn));
    game_cmds_register(sc);
    ASSERT_TRUE(run("start_tlk('k')"));
    EXPECT_EQ(calls, 1);
    // The replacement belongs to the command table and not to this test's Lua state, so a function
    // that does nothing is put in its place for the tests that follow.
    game_cmd_set("start_tlk", [](lua_State*) -> int { return 0; });
}

TEST(ScNoState, AccessorsFailSoftWithoutAState) {
    // This local context is never opened and hides the shared one, so every call below meets a
    // missing Lua state. Each must report failure without touching its output; the calls return
    // the same -2 as for a missing function.
    sc_t sc;
    int out = 4;
    Str s(u"keep");
    EXPECT_FALSE(sc.has_global("x"));
    EXPECT_FALSE(sc.get_int_field("x", out));
    EXPECT_FALSE(sc.to_int(out, -1));
    EXPECT_FALSE(sc.to_str(s, -1));
    EXPECT_EQ(s, u"keep");
    EXPECT_EQ(sc.call_field_fn("x", -1), -2);
    EXPECT_EQ(sc.call_ref_fn(1), -2);
    EXPECT_FALSE(sc.run_script(Str(u"./x.lua")));
    EXPECT_TRUE(sc.table_keys().empty());
}

}  // namespace
