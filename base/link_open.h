// Opening the links that the player clicks: the program's own link handlers first, then the
// desktop's default programs for web addresses and for folders of the program folder. Also the
// stopwatch of timed waits and two fixed path texts.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/str.h"

// Link maximum length: longer targets are refused whole (no handler sees them).
inline constexpr int32_t link_max_len = 2048;

// Link handler: gets the target and a result flag (false on entry); true when it took the link.
using link_handler_fn = std::function<bool(const Str& target, bool& result)>;

// Add link handler: the latest handler is asked first. Handlers are never removed.
void add_link_handler(link_handler_fn fn);
// Link handlers clear: forgets every handler (shutdown and tests).
void link_handlers_clear();

// Open link: a target of the mark-up text. "./" in front stands for the program folder. The
// handlers are asked from the latest to the first; the first that takes it gives the result.
// Otherwise the target goes to the desktop's opener when link_os_target accepts it. False for a
// null, empty or overlong target, a refused one, or when the opener could not be started.
bool open_link(const char16_t* target);
bool open_link(const Str& target);

// Shell open: a web address or a folder of the program folder in the desktop's default program;
// false when the target is refused or the opener could not be started.
bool shell_open(const Str& target);

// Link OS target: what the desktop's opener may receive for a target: an "http:" or "https:"
// address of plain URL characters, or a folder that exists inside the program folder (absolute,
// or relative to the program folder), as its resolved path. None for anything else: other
// schemes ("file:" among them), files and programs, folders outside, shell characters, control
// characters, overlong texts.
std::optional<std::string> link_os_target(const Str& target);

// Steady milliseconds: a monotonic millisecond count that wraps like a 32-bit tick counter.
uint32_t steady_ms();

// Stopwatch: milliseconds since its own start. Every timed wait keeps its own, so a wait nested
// inside another never restarts the outer one's count.
class stopwatch_t {
public:
    // Clock function: the millisecond source.
    using clock_fn = uint32_t (*)();
    explicit stopwatch_t(clock_fn now = steady_ms) : now_(now) {}
    // Start: remembers and returns the time now.
    uint32_t start() { return t0_ = now_(); }
    // Milliseconds since the start (from 0 before the first start); one wrap of the count is harmless.
    uint32_t ms() const { return now_() - t0_; }

private:
    clock_fn now_;     // millisecond source
    uint32_t t0_ = 0;  // time of the last start
};

// Path separator: "/".
const Str& path_sep();
// Sound folder: "sfx/".
const Str& sfx_dir();
