/*
 * Builds and runs the frame shared by dialogs: a title row, a row of standard buttons and a client
 * panel between them. The flags word chooses the buttons and their places; create() builds
 * everything from it, and set_std_btns() can swap the buttons later. Sizing helpers work from the
 * wanted client size outwards, adding the bars shown at that moment. Escape and try_end() both ask
 * can_close() before ending the modal run. Help is found through dlg_help_key, which also names
 * the config entry that makes it open by itself the first time.
 */
#include "gui/dlg.h"

#include <lua.hpp>

#include "app/draw.h"
#include "app/run_loop.h"
#include "app/tex.h"
#include "base/debug_out.h"
#include "base/ini.h"
#include "base/lua_sc.h"
#include "base/snippet.h"
#include "base/text_rec.h"
#include "gui/title_wnd.h"
#include "gui/wnd_internal.h"
#include "gui/wnd_seams.h"

namespace dlg_cpp {

// Layout styles of the frame's bars.
constexpr uint32_t bar_top = ws_fill_w | ws_dock_top;        // 0x408000
constexpr uint32_t bar_bottom = ws_fill_w | ws_dock_bottom;  // 0x420000
constexpr uint32_t fill_rest = ws_fill_w | ws_fill_h;        // 0xC00000
// Title-row controls: centred vertically at the left or right.
constexpr uint32_t row_left = ws_vcentre | ws_dock_left;     // 0x204000
constexpr uint32_t row_right = ws_vcentre | ws_dock_right;   // 0x210000
// Sizes of the frame.
constexpr int32_t top_gap_h = 6, title_row_h = 34, bottom_gap_h = 4, btn_row_h = 80;

// Plain window with a picture, set up, created and registered.
wnd_t* new_img_wnd(wnd_t* parent, const char16_t* icon, const Str& tip, uint32_t style, int32_t mode)
{
    auto w = ui_new_wnd();
    rect_t r{0, 0, 32, 32};
    ui_setup_wnd(w.get(), style, parent, &r, 0, 0, nullptr);
    w->set_img_name(icon, nullptr);
    w->img_flags = fit_width | fit_height;
    w->bg_color = 0;
    w->set_tip(tip, mode);
    return ui_create_reg(std::move(w));
}

// Standard caption button: 192 x 48, icon, font 19, caption colour 0xFFEECC88, the colour kind.
btn_t* std_caption_btn(wnd_t* row, uint32_t style, int32_t kind, const char16_t* icon, const char16_t* key)
{
    // The caller passes placement bits alone; full height is added here, so the button follows the
    // height of its row.
    Str name = text_name(key);
    btn_t* b = ui_new_mid_btn(kind, row, style | ws_fill_h, icon, name, Str(), 1);
    return b;
}

// Standard icon button: 48 x 48 with the icon skin.
btn_t* std_icon_btn(wnd_t* row, uint32_t style, const char16_t* icon, const Str& tip)
{
    // The button row is 80 high with a padding of 16 above and below, which leaves the same 48
    // that is asked for here.
    btn_t* b = ui_new_icon_btn(row, style | ws_fill_h, icon, tip, 48, 48, 1);
    return b;
}

}  // namespace dlg_cpp

Str text_name(const char16_t* key) { return get_text(key).n; }

// Also true for classes derived from dlg2_t, and false for null.
bool wnd_is_dlg(const wnd_t* w) { return dynamic_cast<const dlg2_t*>(w) != nullptr; }

// A dialog may refuse through can_close(); a window of another kind, or null, ends the modal run
// at once.
void dlg_try_end(wnd_t* dlg, int32_t result, wnd_t* sender)
{
    if (auto* d = dynamic_cast<dlg2_t*>(dlg))
        d->try_end(result, sender);
    else
        end_modal(result);
}

void dlg2_t::try_end(int32_t result, wnd_t* sender)
{
    if (can_close(result, sender))
        end_modal(result);
}

// As defined here no close is refused, whatever the result or the sender.
bool dlg2_t::can_close(int32_t, wnd_t*) { return true; }
void dlg2_t::on_cfg() {}

void dlg2_t::create()
{
    using namespace dlg_cpp;
    wnd_t::create();
    // Bars docked to the same edge stack in the order they are created, so the gap comes first and
    // lies above the title row.
    top_gap = ui_new_panel(this, bar_top, top_gap_h, 0);
    title_row = ui_new_panel(this, bar_top, title_row_h, 0);
    title_row->spacing = 0;
    title_row->pad = {1, 1, 1, 1};
    title_row->text_flags = 0x300;
    title_row->text_color = 0xFF453F32;
    title_row->set_font(19);
    title_row->set_text(title_text, false);
    // An empty title hides the whole row, and the close, settings and help buttons with it.
    // chrome_h() then leaves the row out and draw() uses a thinner top border.
    title_row->set_visible(!title_text.empty());

    app_icon = new_img_wnd(title_row, u"ui/title_app", Str(), row_left, 0);
    // First of the controls docked right, so it sits outermost, with the settings and help buttons
    // to its left.
    close_btn = ui_new_icon_btn(title_row, row_right, u"ui/title_x", text_name(u"close"), 32, 32, 0);
    close_btn->result = modal_cancel;
    if (flags & df_cfg)
        cfg_btn = ui_new_icon_btn(title_row, row_right, u"ui/title_cfg", Str(u"$s_cfg"), 32, 32, 0);
    help_btn = ui_new_icon_btn(title_row, row_right, u"ui/title_hlp", Str(), 32, 32, 0);

    // Same order as at the top: the gap is created first and lies below the button row.
    bottom_gap = ui_new_panel(this, bar_bottom, bottom_gap_h, 0);
    btn_row = ui_new_panel(this, bar_bottom, btn_row_h, 0);
    btn_row->spacing = 4;
    btn_row->pad = {16, 16, 16, 16};
    btn_row->set_visible((flags & df_btn_mask) != 0);
    // Needs btn_row, which becomes the parent of the buttons.
    build_std_btns();

    // Created last because it fills whatever the docked bars leave.
    client = ui_new_panel(this, fill_rest, 0, 0);
    client->spacing = 16;
    client->pad = {16, 16, 16, 16};
    if (flags & df_client_centre)
        client->text_flags |= 0x300;
    else if (flags & df_client_top)
        client->text_flags |= 0x102;
}

void dlg2_t::build_std_btns()
{
    using namespace dlg_cpp;
    const int32_t set = flags & df_btn_mask;
    if (!set)
        return;
    // If several button bits are set, the lowest decides: 6 (binary 110) & -6 gives 2. The switch
    // below therefore sees a single bit.
    const int32_t first = set & -set;  // the lowest bit present
    // Places: OK and cancel layout bits by the alignment flags.
    uint32_t ok_place = ws_hgroup, cancel_place = ws_hgroup;
    // Defaults for the two sets whose second button is a plain icon: it goes to a side while OK
    // stays in the centred group. The alignment flags below override this, and the first one that
    // matches wins.
    if (first == df_ok_no)
        cancel_place = ws_dock_right;
    else if (first == df_ok_back)
        cancel_place = ws_dock_left;
    if (flags & df_left)
        ok_place = cancel_place = ws_dock_left;
    else if (flags & df_centre)
        ok_place = cancel_place = ws_hgroup;
    else if (flags & df_right)
        ok_place = cancel_place = ws_dock_right;
    else if (flags & df_ok_c_cancel_l)
        ok_place = ws_hgroup, cancel_place = ws_dock_left;
    else if (flags & df_ok_c_cancel_r)
        ok_place = ws_hgroup, cancel_place = ws_dock_right;

    switch (first) {
    // The single button here is the cancel button under another caption, so closing this way gives
    // modal_cancel.
    case df_close:
        cancel_btn = std_caption_btn(btn_row, cancel_place, 0, u"ico/cancel", u"close");
        cancel_btn->set_tip_text(text_name(u"close"));
        break;
    case df_ok:
        ok_btn = std_caption_btn(btn_row, ok_place, 1, u"ico/ok", u"ok");
        break;
    case df_ok_cancel:
        ok_btn = std_caption_btn(btn_row, ok_place, 1, u"ico/ok", u"ok");
        cancel_btn = std_caption_btn(btn_row, cancel_place, 2, u"ico/cancel", u"cancel");
        break;
    case df_atk:
        ok_btn = std_caption_btn(btn_row, ok_place, 2, u"ico/atk", u"atk");
        break;
    // The colour kinds are the reverse of the OK and cancel pair: 2 for the attack button and 1
    // for cancel.
    case df_atk_cancel:
        ok_btn = std_caption_btn(btn_row, ok_place, 2, u"ico/atk", u"atk");
        cancel_btn = std_caption_btn(btn_row, cancel_place, 1, u"ico/cancel", u"cancel");
        break;
    case df_ok_no:
        ok_btn = std_caption_btn(btn_row, ok_place, 1, u"ico/ok", u"ok");
        cancel_btn = std_icon_btn(btn_row, cancel_place, u"ico/_s_0_no", text_name(u"close"));
        break;
    case df_ok_back:
        ok_btn = std_caption_btn(btn_row, ok_place, 1, u"ico/ok", u"ok");
        cancel_btn = std_icon_btn(btn_row, cancel_place, u"ico/back", get_text(u"back").d);
        break;
    default:
        break;
    }
    // Results and keys are set here once for all the sets above. Cancel gets no keys of its own;
    // Escape is handled in on_msg().
    if (ok_btn) {
        ok_btn->result = modal_ok;
        ok_btn->set_keys(13, 0x40000058, 32);
    }
    if (cancel_btn) {
        cancel_btn->result = modal_cancel;
        // The list holds cancel before OK, although the sets with both create OK first.
        std_btns.push_back(cancel_btn);
    }
    if (ok_btn)
        std_btns.push_back(ok_btn);
}

// Replaces the whole flags word, but just the button row is rebuilt. The settings button and the
// client alignment are read from the flags in create(), so changing those bits later has no effect
// on them.
void dlg2_t::set_std_btns(int32_t new_flags)
{
    if (new_flags == flags)
        return;
    flags = new_flags;
    for (btn_t* b : {cancel_btn, ok_btn})
        if (wnd_usable(b))
            ui_destroy_wnd(b);
    // Has to happen before the rebuild. build_std_btns() assigns just the buttons of the new set
    // and then tests both pointers, so a stale one would be used and listed again.
    cancel_btn = ok_btn = nullptr;
    std_btns.clear();
    // Before create() there is no row; the stored flags are enough, as create() builds from them.
    if (!btn_row)
        return;
    btn_row->set_visible((flags & df_btn_mask) != 0);
    build_std_btns();
    layout();
}

void dlg2_t::set_title(const Str& text)
{
    title_text = text;
    // Before create() the text is just kept, and create() puts it into the row.
    if (!title_row)
        return;
    title_row->set_text(text, true);
    title_row->set_visible(!text.empty());
}

// With all four bars shown at their created heights this is 6 + 34 + 4 + 80 = 124; with no title
// and no buttons it is 6 + 4 = 10.
int32_t dlg2_t::chrome_h() const
{
    int32_t sum = 0;
    for (const wnd_t* b : {top_gap, title_row, bottom_gap, btn_row})
        if (b && b->shown())
            sum += b->h;
    return sum;
}

// For a client of 400 x 300 with padding 16 and all bars shown, the window becomes 432 x 456 (32 +
// 124 + 300). Set the title and the buttons first, because bars shown or hidden afterwards are not
// accounted for.
void dlg2_t::fit_client(int32_t cw, int32_t ch)
{
    sides_t p = client ? client->pad : sides_t{};
    set_size(p.l + p.r + cw, p.t + p.b + chrome_h() + ch);
}

void dlg2_t::fit_client_h(int32_t ch)
{
    sides_t p = client ? client->pad : sides_t{};
    set_size(w, p.t + p.b + chrome_h() + ch);
}

int dlg2_t::run_modal(int32_t flags_of_run, int32_t close_key)
{
    if (close_btn)
        close_btn->set_visible(!(flags_of_run & drf_no_escape));
    // Stored before the run starts, because on_msg() reads it for the Escape rule while the dialog
    // is up.
    run_flags = flags_of_run;
    return do_modal(this, uint32_t(flags_of_run), close_key);
}

void dlg2_t::draw()
{
    // Static, so all dialogs share these textures and they are set up at the first draw.
    static kept_tex_t bg(u"ui/dlg_bg"), title(u"ui/dlg_title"), btn_pnl(u"ui/dlg_btn_pnl");
    static kept_tex_t bdr_t(u"ui/dlg_bdr_t"), bdr_b(u"ui/dlg_bdr_b");
    // The frame reaches 8 pixels beyond the window on each side: a window at x = 100 with width
    // 400 has its frame at x = 92 with width 416.
    rect_t g{x - 8, y - 8, w + 16, h + 16};
    draw_skin(skin_9, bg.get(), g, 16);
    if (title_row && title_row->shown())
        draw_skin(skin_3h, title.get(), {g.x, g.y, g.w, 56}, 16);
    else
        draw_skin(skin_3h, bdr_t.get(), {g.x, g.y, g.w, 20}, 16);
    draw_skin(skin_3h, bdr_b.get(), {g.x, g.y + g.h - 20, g.w, 20}, 16);
    if (btn_row && btn_row->shown())
        draw_skin(skin_9, btn_pnl.get(), btn_row->rect(), 8);
    // The background is painted first, so the dialog's own pictures and content come out on top of
    // it.
    draw_pre();
    draw_imgs();
    draw_post();
}

bool dlg2_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    switch (m.code) {
    case UI_KEY_UP:
        // drf_no_escape turns this off, just as run_modal() hides the close button for it.
        // Otherwise the key counts as handled even when can_close() refuses.
        if ((m.a1 == key_escape || m.a1 == 0) && !(run_flags & drf_no_escape)) {
            if (can_close(modal_cancel, this))
                end_modal(modal_cancel);
            else
                ui_last_msg.code = 0;  // swallowed: the run loop's own Escape rule must not end it
            return true;
        }
        break;
    case UI_TIP_REQ:
        // The button fills the record as usual, then the text is replaced by a reference built
        // from the key: key abc gives $abc_nd. Without a key the base class handles the request.
        if (sender == help_btn && help_btn && !dlg_help_key.empty()) {
            tip_info_t& rec = tip_record();
            help_btn->tip_info(rec);
            rec.own_text = Str(u"$");
            rec.own_text.append(dlg_help_key);
            rec.own_text.append(u"_nd");
            return true;
        }
        break;
    case UI_COMMAND:
        // cfg_btn is made only with df_cfg; the test for a null sender keeps a message without
        // sender from matching a missing button.
        if (sender && sender == cfg_btn) {
            on_cfg();
            return true;
        }
        if (sender && sender == help_btn) {
            show_help();
            return true;
        }
        break;
    case UI_PARENT_LAID_OUT:
        // Takes the focus when no window has it, so a focus set earlier is left alone.
        if (!ui_focus)
            ui_set_focus(this);
        break;
    default:
        break;
    }
    return scroll_wnd2_t::on_msg(m, sender);
}

void dlg2_t::on_show()
{
    // create() makes the button in every dialog; whether there is help to offer is decided on
    // showing, so the key or the tip text can be set after create().
    if (help_btn)
        help_btn->set_visible(!dlg_help_key.empty() || !help_btn->tip_text.empty());
}

void dlg2_t::on_shown()
{
    if (dlg_help_key.empty())
        return;
    CQvConfig& cfg = get_config();
    if (cfg.get_int(dlg_help_key.c_str(), 0, u"Main") != 0)
        return;
    // Marked as seen before the help opens, so the entry is already set while the help is up, and
    // stays set even if no text is found.
    cfg.set_int(dlg_help_key.c_str(), 1, u"Main");
    show_help();
}

void dlg2_t::show_help()
{
    if (!dlg_help_key.empty()) {
        Str global(dlg_help_key);
        global.append(u"_h");
        sc_t& sc = script_context();
        if (sc.L) {
            sc.push_global_w(global.c_str());
            // The type is read before the pop, which leaves the Lua stack as it was. A number is
            // reported as LUA_TNUMBER, not as a string, and so ends in the message below.
            int type = lua_type(sc.L, -1);
            lua_pop(sc.L, 1);
            if (type == LUA_TSTRING) {
                // With a name global the text gets its heading; without, the body alone.
                bool titled = !lua_str(dlg_help_key.c_str()).empty();
                ui_show_text_help(titled ? mk_key_help_h(dlg_help_key.c_str()) : lua_str(global.c_str()),
                                  help_small != 0);
                return;
            }
            // A global of the wrong type is reported and ends the search; a missing one (nil)
            // falls through to the text lookup below.
            if (type != LUA_TNIL) {
                Str msg(u"Help text ");
                msg.append(global);
                msg.append(u" is not a string\n");
                debug_print(msg);
                return;
            }
        }
    }
    // Fallback: with a key abc the text is $abc_td, without a key it is the help button's tip. If
    // both are empty, nothing opens.
    Str text;
    if (!dlg_help_key.empty()) {
        text = Str(u"$");
        text.append(dlg_help_key);
        text.append(u"_td");
    } else if (help_btn) {
        text = help_btn->tip_text;
    }
    if (!text.empty())
        ui_show_help(tip_text_resolve(text), help_small != 0);
}
