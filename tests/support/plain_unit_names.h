// Unit names without their side's colour, for tests that compare log lines and tooltips with the
// plain name while the game colours every name by its side.
#pragma once

#include <functional>

#include "units/u_hooks.h"

// While it lives, unit names read plain; the wrap that was set comes back when it goes.
class plain_unit_names_t {
public:
    plain_unit_names_t() : kept_(unit_hooks().side_colour_wrap)
    {
        unit_hooks().side_colour_wrap = [](int32_t, const Str& name) { return name; };
    }
    ~plain_unit_names_t() { unit_hooks().side_colour_wrap = kept_; }
    plain_unit_names_t(const plain_unit_names_t&) = delete;
    plain_unit_names_t& operator=(const plain_unit_names_t&) = delete;

private:
    std::function<Str(int32_t side, const Str& name)> kept_;
};
