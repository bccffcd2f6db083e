/*
 * Runs the current crafting job as a frame-driven state machine inside one modal dialog.
 * run_craft_progress gets the kept dialog, resets its state and sends the log to its text area;
 * update then goes from prepare to start, animation and pause, and back to start until the repeats
 * in cft_cur are used up. The craft itself happens when its animation has ended, so an abort
 * before that leaves it undone. The one button is cancel during the run and ok afterwards, told
 * apart by its result value.
 */
#include "business/cft_prog.h"

#include <algorithm>

#include "app/ani.h"
#include "app/frame_timer.h"
#include "app/run_loop.h"
#include "app/sound.h"
#include "base/text_rec.h"
#include "business/bus_opts.h"
#include "business/cft_dlg.h"
#include "business/cft_run.h"
#include "gui/cbo.h"
#include "gui/ctl_fact.h"
#include "gui/log.h"
#include "gui/menu.h"
#include "items/itm2.h"

namespace cft_prog_cpp {

do_cft_dlg_t* the_prog_dlg = nullptr;

// Options menu values.
enum : int32_t { cft_po_fast = 1, cft_po_scrn };

}  // namespace cft_prog_cpp

void do_cft_dlg_t::create()
{
    dlg2_t::create();
    pic = ui_new_img(nullptr, client, 0, 96, 96);
    pic->move(352, 32);
    pic->set_skin(u"ui/sub_bg_k", 0, 0);
    pic->img_align = 0x100000 | 0x200000;
    area = ui_new_mmo_at(client, 32, 144, 736, 512, 0);
}

void do_cft_dlg_t::prepare()
{
    idx = 0;
    timer = 0;
    crafted = 0;
    const cft_job_t& j = cft_cur;
    // A job with a source shows that item; otherwise the first ingredient stands in, and a job
    // with neither gets an empty picture name.
    if (j.source)
        src_pic = j.source->icon_path(96);
    else if (!j.work.ings.empty())
        src_pic = itm2_t(j.work.ings.front().id, 1).icon_path(96);
    else
        src_pic = Str();
    res_pic = j.result.id ? j.result.icon_path(96) : Str();
    bad_pic = Str(u"misc/cft_bad");
    if (ok_btn) {
        ok_btn->set_icon_text(u"ico/cancel", text_name(u"cancel"), true);
        // Pressing it stops the run instead of closing the dialog.
        ok_btn->result = 0;
    }
    state = cft_ps_start;
}

void do_cft_dlg_t::start_one()
{
    pic->set_img_name(src_pic.c_str(), nullptr);
    const uint32_t timing = fast_cft_ani ? 272 : 544;
    ani_rect_desc_t desc;
    // The callback captures its own copy of the pointer, so it needs none of this function's
    // locals, and it reads the rectangle anew on each call.
    img_t* target = pic;
    ani = ani_play_fx_cb(Str(u"cft"), [target](const ani_rect_desc_t&) { return target->rect(); }, desc,
                         timing | af_layer_top);
    chan = play_sound(u"cft", 0);
    state = cft_ps_anim;
}

void do_cft_dlg_t::stop_ani()
{
    if (ani)
        ani_remove(ani);
    ani = 0;
    if (chan >= 0)
        stop_sound(chan);
    chan = -1;
}

void do_cft_dlg_t::done_btn()
{
    if (!ok_btn)
        return;
    ok_btn->set_icon_text(u"ico/ok", text_name(u"ok"), true);
    ok_btn->result = modal_ok;
}

void do_cft_dlg_t::update()
{
    dlg2_t::update();
    const int32_t reps = std::max(1, cft_cur.repeats);
    switch (state) {
    case cft_ps_prep: prepare(); break;
    case cft_ps_start: start_one(); break;
    case cft_ps_anim: {
        // An id of 0 counts as a finished animation, so the craft then goes ahead at once.
        if (ani && ani_alive(ani))
            break;
        // The state moves on before run_craft, so an update arriving during the craft would find
        // the pause and not carry out the same craft again.
        state = cft_ps_pause;
        stop_ani();
        const cft_outcome_t out = run_craft(idx, reps);
        ++crafted;
        pic->set_img_name((out.ok ? res_pic : bad_pic).c_str(), nullptr);
        // The button turns to ok with the last craft, before its pause: pressing it then closes
        // the dialog instead of logging an abort.
        if (idx + 1 >= reps)
            done_btn();
        break;
    }
    case cft_ps_pause:
        timer += frame_dt();
        if (timer < (fast_cft_ani ? 0.5 : 1.0))
            break;
        timer = 0;
        // With 3 repeats idx runs 0, 1, 2; the pause after craft 2 leads to the done state.
        if (idx + 1 < reps) {
            ++idx;
            state = cft_ps_start;
        } else {
            state = cft_ps_done;
            layout();
        }
        break;
    default: break;
    }
}

void do_cft_dlg_t::abort()
{
    // A finished run must not be logged as aborted.
    if (state == cft_ps_done)
        return;
    state = cft_ps_done;
    done_btn();
    stop_ani();
    log_nl();
    log_add(get_text(u"s_cft_aborted").n);
}

bool do_cft_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    // With result 0 the button is still "cancel"; once it is "ok" the framework ends the dialog.
    if (m.code == UI_COMMAND && sender && sender == ok_btn && ok_btn->result == 0) {
        abort();
        return true;
    }
    return dlg2_t::on_msg(m, sender);
}

void do_cft_dlg_t::on_end(int32_t result)
{
    stop_ani();
    dlg2_t::on_end(result);
}

void do_cft_dlg_t::on_cfg() { craft_options_menu(cfg_btn); }

do_cft_dlg_t* do_cft_dlg() { return cft_prog_cpp::the_prog_dlg; }

void craft_options_menu(wnd_t* anchor)
{
    using namespace cft_prog_cpp;
    menu_t* m = ui_menu_begin(0, 320, 0);
    m->list_min_w = 320;
    const auto check = [m](int32_t v, const char16_t* key, bool on) {
        li_t* it = m->add_ico_item(v, nullptr, text_name(key), Str(), nullptr);
        if (!it) return;
        it->set_check(true);
        if (!on) it->flags &= ~lif_checked;
    };
    check(cft_po_fast, u"s_fast_cft_ani", fast_cft_ani != 0);
    check(cft_po_scrn, u"s_cft_scrn_text", cft_scrn_text != 0);
    switch (m->popup(anchor, -1, mf_value)) {
    case cft_po_fast: fast_cft_ani = fast_cft_ani ? 0 : 1; break;
    case cft_po_scrn: cft_scrn_text = cft_scrn_text ? 0 : 1; break;
    default: break;
    }
}

void run_craft_progress()
{
    using namespace cft_prog_cpp;
    do_cft_dlg_t& d = *cft_make_kept(&the_prog_dlg, 800, 800, u"s_cft");
    const cft_dlg_t* cd = cft_dlg();
    d.set_title(text_name(cd && cd->cat == cft_cat_apart ? u"s_uncft" : u"s_cft"));
    // The dialog object is reused, so the state left by the previous run has to go back to prepare
    // before the modal loop starts.
    d.state = cft_ps_prep;
    d.area->set_text(Str(), true);
    // Pushed just for the modal run; the pop below must match it, or later messages would still go
    // to this text area.
    log_push(d.area, nullptr, nullptr);
    d.run_modal(0, 0);
    log_pop();
}
