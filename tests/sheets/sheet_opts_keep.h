// Keeps every unit sheet display setting and puts it back: the strip and its popup change them.
#pragma once

#include <array>
#include <cstdint>

#include "sheets/sheet_opts.h"

// Construction copies the settings and destruction writes them back, so an object declared before
// a test's first change undoes all changes to them at the end of its scope.
class sheet_opts_keep_t {
public:
    sheet_opts_keep_t()
    {
        for (size_t i = 0; i < vars_.size(); ++i) kept_[i] = *vars_[i];
    }
    ~sheet_opts_keep_t()
    {
        for (size_t i = 0; i < vars_.size(); ++i) *vars_[i] = kept_[i];
    }
    sheet_opts_keep_t(const sheet_opts_keep_t&) = delete;
    sheet_opts_keep_t& operator=(const sheet_opts_keep_t&) = delete;

private:
    // kept_ holds the value of the pointer at the same index. A further setting needs its address
    // here and both sizes raised; a size above the number of addresses leaves null pointers, which
    // the loops would dereference.
    const std::array<int32_t*, 17> vars_{&u_xs_shows,         &u_xs_hide_0s,       &u_xs_wip_pwrs,
                                         &u_xs_skl_mod,       &u_xs_skl_trn,       &u_pnl_combine_atks,
                                         &u_pnl_show_wpn_bns, &u_pnl_show_wpn_ico, &u_pnl_show_wpn_name,
                                         &u_pnl_unpreps,      &u_pnl_bg_face_f,    &u_pnl_bg_sprt_f,
                                         &u_pnl_bg_face_b,    &u_pnl_bg_sprt,      &u_pnl_bg_alpha,
                                         &u_xs_bar_top,       &u_xs_bar_all};
    std::array<int32_t, 17> kept_{};
};
