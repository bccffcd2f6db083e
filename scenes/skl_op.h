// The skill attempt dialog: it shows an attempt (scenes/skl_attempt.h) and runs it modally.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"
#include "gui/dlg.h"
#include "scenes/skl_attempt.h"

class itm2_t;
class skl_t;
class misc_enc_t;
class unit_t;
class lbl_t;
class btn_t;
class img_t;
class mmo_t;
class u_bar_t;
class itm_btn_t;

// Skill attempt dialog: the target, the party's skill, the tools and the chance; the tries.
class skl_op_dlg_t : public dlg2_t, public skl_attempt_t {
public:
    using skl_attempt_t::state;  // the attempt's, not the window's

    Str log_store;                    // the log of the current run

    lbl_t* title_lbl = nullptr;   // target and DC
    lbl_t* rate_lbl = nullptr;    // success rate
    img_t* pic = nullptr;         // the encounter's picture
    mmo_t* log_view = nullptr;    // the log panel
    u_bar_t* skl_bar = nullptr;   // the party's skill panel
    itm_btn_t* tool_slot = nullptr;
    lbl_t* tool_lbl = nullptr;    // tool modifier
    itm_btn_t* pick_slot = nullptr;
    btn_t* rush_btn = nullptr;
    btn_t* rng_btn = nullptr;     // ranged toggle
    btn_t* try_btn = nullptr;     // the main button

    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Sync: the try button, the rush and ranged buttons and the success rate.
    void sync() override;

protected:
    void show_enc() override;
    void show_op(const skl_op_t& rec, const Str& target) override;
    void show_trap_fired() override;
    void show_trying(bool on) override;
    void show_try_start(const skl_t& sk) override;
    void show_try_result(const skl_t& sk, bool ok) override;
    rect_t trap_rect() const override;

private:
    void show_title(const Str& target, uint32_t colour);
};


// Skill attempt dialog: made on first use and kept (null before).
skl_op_dlg_t* skl_op_dlg();
skl_op_dlg_t* skl_op_dlg_make();

// Skill attempt modal run: runs the dialog, its modal result.
using skl_op_modal_fn = int32_t (*)(skl_op_dlg_t& dlg);
// seam: empty runs the dialog modally, read through skl_op_modal; tests script the tries
skl_op_modal_fn& skl_op_modal_hook();
// Skill attempt modal: the dialog run modally, or the seam's run when a test set it.
int32_t skl_op_modal(skl_op_dlg_t& dlg);

// Skill attempt run: shows the dialog modally, gives the loot and returns the outcome bits.
int32_t skl_op_run(const skl_req_t& req);
// Skill attempt wiped: the last run left nobody in the party alive (a trap or a rush killed the
// last member); the caller stops what it was doing.
bool skl_op_wiped();
