// Every hook of the program, found in the headers at build time (tools/hook_census.awk): a census
// of which are filled, and a guard that puts every hook back as it was.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// Hook member: one hook by name ("set.member", or a lone hook's accessor), whether it is set, and
// who its declaration's comment says fills it.
struct hook_member_t {
    std::string name;  // "cond_hooks.crt_flags" or "log_confirm_clear"
    bool filled;       // not empty
    std::string said;  // "filled", "waits:<folder>", "seam", "norule", or empty when it says none
    std::string files{};  // the source files its "filled by" names, space-separated ("world/world_bind.cpp");
                          // for a seam, the game's files its comment names as wrapping it
    std::string header{};  // the header that declares it ("world/sites.h")
    std::string reader{};  // a seam's reader function its comment names ("pty_game_diff"), or ""
};

// Hook census: every hook member with whether it is filled now.
std::vector<hook_member_t> hook_census();

// Hook state guard: copies every hook set and lone hook, and puts them all back when it ends.
class hook_state_guard_t {
public:
    hook_state_guard_t();
    ~hook_state_guard_t();
    hook_state_guard_t(const hook_state_guard_t&) = delete;
    hook_state_guard_t& operator=(const hook_state_guard_t&) = delete;

private:
    std::shared_ptr<void> copy_;  // the copies, of a type known only to the generated source
};
