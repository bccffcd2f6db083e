// Keeps every setting variable of section "Main" and puts it back, so tests that read settings
// leave the program-wide state as they found it.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"
#include "menus/cfg_keys.h"
#include "sheets/sheet_opts.h"

// Settings guard: the values at construction, restored on restore() and at destruction.
class settings_guard_t {
public:
    settings_guard_t()
    {
        for (const cfg_int_key_t& k : cfg_int_keys())
            ints_.push_back(*k.var);
        for (const cfg_switch_key_t& k : cfg_switch_keys())
            flags_.push_back(*k.var);
        help_ = hlp_last_k;
    }
    ~settings_guard_t() { restore(); }
    settings_guard_t(const settings_guard_t&) = delete;
    settings_guard_t& operator=(const settings_guard_t&) = delete;

    // Puts every kept value back.
    void restore() const
    {
        std::size_t i = 0;
        for (const cfg_int_key_t& k : cfg_int_keys())
            *k.var = ints_[i++];
        i = 0;
        for (const cfg_switch_key_t& k : cfg_switch_keys())
            *k.var = flags_[i++];
        hlp_last_k = help_;
    }

private:
    std::vector<int32_t> ints_;  // integer keys in table order
    std::vector<bool> flags_;    // switches in table order
    Str help_;                   // hlp_last_k
};
