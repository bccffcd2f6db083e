// The one Lua 5.1 state of the program and the script context that every loader reads through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <lua.hpp>

#include "base/str.h"

// Instruction limit: Lua instructions that one call into Lua (a script run, a function call) may
// run before it is stopped. Real data needs a small fraction of it; it stops endless loops.
inline constexpr long long sc_instr_limit = 1'000'000'000;
// Memory limit: bytes the Lua state may hold while a call into Lua runs (real data needs a small
// fraction); an allocation past it fails like any other, so a runaway script ends with an error.
inline constexpr size_t sc_mem_limit = size_t(512) << 20;
// Hook interval: instructions between two runs of the count hook.
inline constexpr int sc_hook_every = 1000;
// Poll interval: runs of the count hook between two asks of the stop poll.
inline constexpr int sc_poll_every = 1000;

// Lua guard: the limits of one Lua state and what its allocator and count hook keep. Its address
// is the state's allocator data, so the allocator and the hook find it from the state.
struct lua_guard_t {
    size_t mem = 0;                       // memory: bytes the state holds
    size_t mem_limit = sc_mem_limit;      // memory limit while a call runs
    bool mem_refused = false;             // memory refused: an allocation failed in this call
    long long instr = 0;                  // instructions counted in this call
    long long instr_limit = sc_instr_limit;  // instruction limit of one call
    int hooks = 0;                        // runs of the count hook in this call
    bool quitting = false;                // the stop poll asked for the end in this call
    int depth = 0;                        // calls through the wrapper now running
    std::string what;                     // name of the running script or function
    std::string stop_msg;                 // the stop's message, kept so every re-raise names one place
    std::string mem_where;                // "file:line" running when memory was first refused
    lua_State* refs_of = nullptr;         // state that the references below belong to
    int tramp_ref = LUA_NOREF;            // trampoline: runs a C++ body inside a protected call
    int trace_ref = LUA_NOREF;            // traceback message handler
};

// Stop poll: asked now and then while Lua code runs; true stops the running script (the program is
// quitting). Filled by the frame at start-up; empty asks nothing.
using sc_stop_poll_fn = std::function<bool()>;
// Stop poll set: installs the poll; returns the one in place before.
sc_stop_poll_fn sc_stop_poll_set(sc_stop_poll_fn fn);
// Stop requested: asks the stop poll on every sc_poll_every-th call (the poll may pump events);
// once it said yes, true until a poll is installed again. Long C++ walks over data ask it.
bool sc_stop_requested();

// Lua owner: holds one Lua state and closes it when owned.
class lua_ex_t {
public:
    // State pointer; null until opened.
    lua_State* L = nullptr;
    // Owns: destroying the object closes the state.
    bool owns = true;
    // Guard: limits and bookkeeping of the state (see lua_guard_t).
    lua_guard_t guard;

    lua_ex_t() = default;
    lua_ex_t(const lua_ex_t&) = delete;
    lua_ex_t& operator=(const lua_ex_t&) = delete;
    virtual ~lua_ex_t();

    // Opens a fresh state with the standard libraries (an open state is closed first). The state
    // counts its memory, runs the count hook and refuses precompiled chunks on every loading path.
    virtual void open();
    // Closes the state, when there is one, and forgets it.
    void close();
};

// Index mode of reader_flags: vector readers place elements at their numeric keys.
inline constexpr uint32_t sc_index_mode = 2;
// Largest key that a reader in index mode (or a table of records) grows a container to.
inline constexpr int sc_max_index = 100000;

// Script context: the program's Lua state with typed accessors and readers.
// Every accessor leaves the Lua stack as it found it, unless it says it pushes.
class sc_t : public lua_ex_t {
public:
    // Reader flags: bit value 2 (sc_index_mode) is the index mode of the table readers.
    uint32_t reader_flags = 0;
    // Last error: the message of the last failed protected call, without its traceback.
    std::string last_err;
    // Start error: why the start-up script failed ("file:line: message"); empty when it ran whole.
    std::string start_err;
    // Rule errors: by table name, why a rule table the game cannot be played without could not be
    // read ("file: what is wrong"); the loaders fill it, the start-up check stops the start on it.
    std::map<std::string, std::string> rule_errs;

    // Opens the state and runs the start-up sequence (globals, commands, "main.lua", texts).
    void open() override;

    // Runs a script file relative to the program folder; true when it loaded and ran without error.
    bool run_script(const Str& path);
    // Runs "./" + name + ".lua".
    bool run_script_named(const Str& name);
    // Protected call: the one wrapper of every call into Lua. Calls the function below nargs
    // arguments; on error writes the message with a traceback to the developer output, pops it and
    // returns false (nothing of the call is left on the stack); on success nres results are pushed.
    // what names the script or function for the messages of the limits (the outermost call's name).
    bool pcall(int nargs, int nres, const char* what = nullptr);

    // Pushes a wide text as a Lua string (UTF-8); nil for null.
    void push_wcs(const char16_t* text);
    // True when the global of a narrow name is neither nil nor absent.
    bool has_global(const char* name);
    // True when the global of a wide name is neither nil nor absent.
    bool has_global_w(const char16_t* name);
    // Pushes the global of a narrow name (nil when absent); never raises.
    void push_global(const char* name);
    // Pushes the global of a wide name.
    void push_global_w(const char16_t* name);

    // To int: a number or numeric string truncated toward zero; else out = -1 and false.
    bool to_int(int& out, int index);
    // Key to int: to_int of index -2 (the key during a table walk).
    bool key_to_int(int& out);
    // Int field of the table on top: false leaves out alone when missing; -1 and false when not a number.
    bool get_int_field(const char* name, int& out);
    // String field of the table on top (a number yields its text); false leaves out alone.
    bool get_str_field(const char* name, Str& out);
    // Dice or int field: a text holding "d" packs as big dice (result 2); else get_int_field (1 or 0).
    int get_dice_or_int_field(const char* name, int& out);
    // Pushes field name of the table at index when it is a table (true); else pushes nothing.
    bool push_field_table(const char* name, int index);
    // The same with a wide name.
    bool push_table_w(const char16_t* name, int index);
    // Pushes element n of the table on top when it is a table (true); else pushes nothing.
    bool push_item_table(int n);

    // Key walk callback: the key as an int (-1 for a key that is not a number); value on top.
    using key_fn = std::function<bool(int key)>;
    // Walks the table on top; the callback returns false to stop. The stack is left as found.
    void for_each_key(const key_fn& fn);

    // Reference field: stores field name of the table at index (counted after the name is pushed:
    // -2 for the table on top) in the registry; true with out = the reference when it is not nil.
    bool ref_field(const char* name, int& out, int index);
    // Calls field name of the table at index without arguments: 0 done, -3 Lua error, -2 not a function.
    int call_field_fn(const char* name, int index);
    // Calls the value stored under a registry reference: 0, -3 or -2.
    int call_ref_fn(int ref);
    // Calls field name with a number; the result's text, "" on any failure.
    Str call_field_fn_n(const char* name, int n, int index);
    // Calls field name with a number and a text; the result's text, "" on any failure.
    Str call_field_fn_ns(const char* name, int n, const char16_t* text, int index);

    // To double: the number at index; false leaves out alone.
    bool to_double(double& out, int index);
    // Pop int: the top value truncated (-1 and false when not a number); always pops it.
    bool pop_int(int& out);
    // Table int at: element i of the table on top truncated; -1 and false when not a number.
    bool table_int_at(int i, int& out);
    // To int pair: a table of exactly two elements; each -1 when not a number.
    bool to_int_pair(int& a, int& b, int index);
    // To Str: the string (or number) at index converted from UTF-8.
    bool to_str(Str& out, int index);
    // To StrA: the string's bytes.
    bool to_stra(StrA& out, int index);
    // To char: a string of exactly one UTF-16 unit.
    bool to_char(char16_t& out, int index);
    // To int vector: a number is appended; a table's numbers are appended (or placed by key in index mode).
    bool to_int_vec(std::vector<int>& vec, int index);
    // To int array: reads like to_int_vec and copies at most cap elements to the array; false when
    // the value is not readable. count (when given) gets the number of elements copied.
    bool to_int_array(int* arr, size_t cap, int index, size_t* count = nullptr);
    // To int vectors: each element readable by to_int_vec becomes one inner vector.
    bool to_int_vecs(std::vector<std::vector<int>>& vecs, int index);
    // To Str vector: a string, or a table's string elements.
    bool to_str_vec(std::vector<Str>& vec, int index);
    // To int -> int vector map: every numeric key whose value to_int_vec reads.
    bool to_int_vec_map(std::map<int, std::vector<int>>& m, int index);
    // To int -> Str map: a string goes under key 1; a table's string elements under their keys.
    bool to_int_str_map(std::map<int, Str>& m, int index);
    // Table keys: the numeric keys of the table on top, in walk order.
    std::vector<int> table_keys();
    // Int vector field of the table on top, read with to_int_vec.
    bool get_int_vec_field(const char* name, std::vector<int>& vec);
    // The record readers' fields of the table on top, each read one way for every loader:
    // Optional int field: false when absent (out kept); a value that is no number reads -1.
    bool opt_int_field(const char* name, int32_t& out);
    // Int list field: a number or a table of numbers, read without the index mode; anything else
    // leaves out empty.
    void int_list_field(const char* name, std::vector<int32_t>& out);
    // Text field: read only when it is a text (a number is not taken); false leaves out alone.
    bool text_field(const char* name, Str& out);
    bool text_field(const char* name, StrA& out);

    // Walks the table at the top of the stack: elements 1, 2, 3 ... in order while present, then
    // every other pair in Lua's order; the key lies at -2 and the value at -1 during the callback,
    // which must not convert the key. Stops when the callback returns false. Stack left as found.
    void walk(const std::function<bool()>& fn);

    // Absolute form of a stack index (pseudo-indexes stay as they are); 0 for an index below the
    // bottom of the stack, which no accessor then reads.
    int abs_index(int index) const;
};

// Script state generation: counts the states the script context has opened; texts read from an
// earlier state are read again.
extern uint32_t script_state_gen;
// Script context: the one sc_t, made on first use without a state.
sc_t& script_context();
// Script path: "./" + name + ".lua".
Str script_path(const Str& name);
// Lua open all: start-up step 7, opens the script context.
void lua_open_all();

// Lua number to int: truncation toward zero; 2^31..2^32-1 wrap to negative; beyond, clamped.
int lua_num_to_int(double d);
// Lua key to int: a number key as a 32-bit int (wrapping like lua_num_to_int); -1 when out of range.
int lua_key_to_int(double d);

// Lua get Str: the global of a wide name read with to_str; true only when it was a string.
bool lua_get_str(const char16_t* name, Str& out);
// Lua get int vector: the global of a narrow name read with to_int_vec (flag bit 0 empties first).
bool lua_get_int_vec(const char* name, std::vector<int>& vec, int flag);
// Lua global int: the global as an int, or def when it is not a number.
int lua_global_int(const char* name, const int& def);
// Lua read widths: "_itm_desc_w" and "_hlp_tree_w" into their widths.
void lua_read_widths();

// Item description width: default 320, from "_itm_desc_w".
extern int itm_desc_w;
// Help topic-tree width: default 400, from "_hlp_tree_w".
extern int hlp_tree_w;
