// The arena's encounters dialog: layout, messages, update and the list's drawing.
#include "menus/encs_dlg.h"
#include "menus/arn_scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/ani.h"
#include "app/app_cfg.h"
#include "app/run_loop.h"
#include "app/draw.h"
#include "app/screen.h"
#include "app/tex.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/ctl_fact.h"
#include "gui/log.h"
#include "gui/wnd_note.h"
#include "items/arena/arn_state.h"
#include "menus/dbg_menu.h"
#include "menus/shop_dlg.h"
#include "menus/sys_menu.h"
#include "rules/hr.h"
#include "rules/mon.h"
#include "sheets/lvup_dlg.h"
#include "battle_ui/arn_cfg_dlg.h"
#include "battle_ui/glory_dlg.h"
#include "sheets/bk_pcs_dlg.h"
#include "sheets/btl_stats_dlg.h"
#include "sheets/enc_txt.h"
#include "sheets/pty_fmt_dlg.h"
#include "sheets/skl_svc.h"
#include "sheets/spl_prep_dlg.h"
#include "sheets/u_bar.h"
#include "sheets/u_ctx_menu.h"
#include "sheets/u_dlg.h"
#include "units/progress/u_skls.h"
#include "units/ui/u_bag_wnd.h"
#include "units/ui/u_itm_line.h"
#include "units/make/u_pics.h"
#include "units/party/u_pty.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "world/wld_status.h"

namespace encs_dlg_cpp {

// Button row: command, icon, tooltip, shortcut key (0 none), and where the button goes.
struct btn_row_t {
    // Also the button's window id and its index in btns, so on_msg and btn() find the button by
    // this number.
    int32_t cmd;
    const char16_t* icon;
    const char16_t* tip;
    int32_t key;
    int32_t place;  // 0 above the list, 1 side bar, 2 button row
};
// Buttons of the same place are created in table order, and that order decides how they line up.
// The fight button is not listed, because create() makes it separately as a wide button with text.
constexpr btn_row_t btn_rows[] = {
    {arn_cmd_next, u"ico/u_boss_64", u"$btn_upd_encs", 0, 0},
    {arn_cmd_glory, u"ico/glory_64", u"$arn_upd_nd", 'g', 1},
    {arn_cmd_bag, u"ico/bag_64", u"$s_bag_nd", 'c', 1},
    {arn_cmd_storage, u"ico/bag_k_64", u"$s_storage_nd", 'd', 1},
    {arn_cmd_skills, u"ico/skls_64", u"$s_skls_nd", 'x', 1},
    {arn_cmd_lvup, u"ico/lvup_64", u"$s_lvup_nd", 0, 1},
    {arn_cmd_shop_big, u"ico/shop_64", u"$btn_shop", 'a', 1},
    {arn_cmd_shop, u"ico/shop", u"$btn_shop", 'a', 2},
    {arn_cmd_pty, u"ico/pty", u"$btn_pty", 0, 2},
    {arn_cmd_reserve, u"ico/pty_bk", u"$s_bk_pcs_nd", 'k', 2},
    {arn_cmd_fmt, u"ico/fmt", u"$s_fmt_nd", 'f', 2},
    {arn_cmd_spells, u"ico/spls", u"$s_prep_spls_nb", 'p', 2},
    {arn_cmd_sys, u"ico/menu_sys", u"$s_sys_menu_nd", 0, 2},
    {arn_cmd_view, u"ico/cfg", u"$s_scene_cfg_nd", 0, 2},
    {arn_cmd_stats, u"ico/bs_stats", u"$s_btl_stats_nb", 't', 2},
    {arn_cmd_log, u"ico/log_btl", u"$s_btl_log_nd", 'z', 2},
    {arn_cmd_cfg, u"ico/cfg_arn", u"$s_arn_cfg_nd", 0, 2},
    {arn_cmd_reset, u"ico/arn_rst", u"$s_arn_rst_nd", 0, 2},
    {arn_cmd_rest, u"ico/rest", u"$s_arn_rest_nd", 0, 2},
    {arn_cmd_dbg, u"ico/dbg", u"$s_dbg_cmds_nd", 0, 2},
};

// Trace names of the buttons, by command id.
const char* const trace_names[] = {"",     "next_wave", "glory", "bag",   "storage", "skills", "lvup",
                                   "shop_big", "shop",   "party", "reserve", "formation", "spells", "system",
                                   "view", "stats",     "log",   "arena_cfg", "new_wave", "rest", "debug", "fight"};

// Text name of a key.
Str encs_tn(const char16_t* key) { return txt_by_key(key); }

// Skin of an item kind, through the image cache (a kept pointer would outlive a cache reset).
tex_t* kind_skin(int32_t diff)
{
    // The names stand for values 1 to 3. Anything outside is held to the nearest end: 0 gives the
    // first skin and 5 the third.
    static const char16_t* const names[3] = {u"ui/li_512x112_bg_g", u"ui/li_512x112_bg", u"ui/li_512x112_bg_r"};
    return get_texture(Str(names[std::clamp(diff, 1, 3) - 1]));
}

// Set in create() and cleared by the destructor. It does not own the dialog.
encs_dlg_t* the_dlg = nullptr;  // the dialog while it exists

void open_sys_menu() { arn_dlg_sys_menu(); }

}  // namespace encs_dlg_cpp

using namespace encs_dlg_cpp;

arn_dlg_hooks_t& arn_dlg_hooks()
{
    // One shared object, made at the first call, so a hook set through this reference is seen by
    // every later caller.
    static arn_dlg_hooks_t h;
    return h;
}

void arn_dlg_sys_menu()
{
    // A hook that has been set replaces the normal system menu. With an empty hook the normal menu
    // opens with no window to anchor it.
    if (const auto& f = arn_dlg_hooks().sys_menu)
        f();
    else
        show_system_menu(nullptr);
}

const char* encs_dlg_trace_name(int32_t cmd)
{
    // The names are indexed by command id, with an empty one in slot 0. A new command needs its
    // name at the matching position, or the later names shift. Ids outside the range give an empty
    // string.
    return cmd > 0 && cmd <= arn_cmd_fight ? trace_names[cmd] : "";
}

// Only the presence of the variable counts, so even the value 0 turns tracing on. It is looked up
// at every call.
bool arn_trace_on() { return std::getenv("OMBRATH_ARENA_TRACE") != nullptr; }

void arn_trace(const char* line)
{
    if (!arn_trace_on()) return;
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    // Flushed line by line, so a program reading the output through a pipe gets each line at once,
    // and lines already traced are not lost if the game stops abruptly.
    std::fflush(stdout);
}

lbl_t* arn_status_label(wnd_t* parent)
{
    const uint32_t colour = 0xFFF8F8EE;
    lbl_t* l = ui_new_txt_lbl(Str(), parent, ws_fill_w | ws_dock_top, &colour, 19, 40, 0, nullptr);
    l->text_pad = {8, 0, 8, 0};
    return l;
}

// ---- The list ----

void enc_list_t::draw_item_bg(li_t* it, int32_t index, const rect_t& r, const rect_t& inner)
{
    // fill_list stores a pointer into ctl.wave with each item. An item without one is drawn by the
    // base class.
    const auto* e = static_cast<const enc_spec_t*>(it->data);
    if (!e) {
        lv_t::draw_item_bg(it, index, r, inner);
        return;
    }
    draw_skin(skin_mode, kind_skin(e->diff), r, skin_flags);
    // The selection frame has priority: an item that is both selected and under the mouse gets
    // only that one. Either skin may be null and is then left out.
    if (index == sel && sel_frame_skin) draw_skin(skin_mode, sel_frame_skin, r, skin_flags);
    if (index == hot && index != sel && hot_frame_skin) draw_skin(skin_mode, hot_frame_skin, r, skin_flags);
}

void enc_list_t::draw_item_icon(li_t* it, int32_t index, const rect_t& r, const rect_t& inner)
{
    lv_t::draw_item_icon(it, index, r, inner);  // the caption
    const auto* e = static_cast<const enc_spec_t*>(it->data);
    if (!e) return;
    // One sprite per group, left to right, in the right part of the item (the text takes the left).
    const int32_t side = r.h;
    // Every group takes a square as wide as the item is high, and a won encounter needs one more
    // for the mark. In a 512x112 item with three groups the sprites start at 176 from the left. If
    // the encounter is won, they start at 64, 176 and 288, and the mark takes 400 to 512.
    const int32_t n = static_cast<int32_t>(e->grps.size());
    // The won state is looked up by list position, so the items must stand in the same order as
    // ctl.wave. fill_list sees to that.
    const bool won = arn_enc_won(static_cast<size_t>(index));
    int32_t x = r.x + r.w - side * (n + (won ? 1 : 0));
    for (const enc_grp_t& g : e->grps) {
        // A group without a sprite still uses up its square, so the others keep their places.
        if (tex_t* t = mon_spr_tex(g.id)) draw_tex_aligned(t, {x, r.y, side, side}, 0x300);
        x += side;
    }
    if (won) {
        tex_t* mark = get_texture(Str(u"ico/defeated"));
        // A square item is covered whole; a wide one gets the mark at its right end.
        const rect_t at = r.w == r.h ? r : rect_t{r.x + r.w - side, r.y, side, side};
        draw_tex_aligned(mark, at, 0x300);
    }
}

// ---- The dialog ----

encs_dlg_t::~encs_dlg_t()
{
    // Only the registered dialog clears the pointer, so the end of an older dialog does not
    // unregister a newer one.
    if (the_dlg == this) the_dlg = nullptr;
}



void encs_dlg_t::create()
{
    fflags = 0;
    // Comes before the rest because the code below uses the base dialog's parts: head, body,
    // btn_row and cancel_btn.
    lv_fdlg2_t::create();
    the_dlg = this;
    ctl.ui = this;
    head->set_text(encs_tn(u"msg_arena"), false);
    // One slot per command id, so arn_cmd_fight must stay the highest id. Slots of buttons that
    // are not made stay null, and btn() hands that null on to its callers.
    btns.assign(arn_cmd_fight + 1, nullptr);

    // The status line takes the top of the body and the side panel a 96 pixel column on the right.
    // The left panel has no fixed size and fills what remains, so it comes last.
    status = arn_status_label(body);
    wnd_t* side = ui_new_panel(body, ws_fill_h | ws_dock_right, 96, 0);
    side->spacing = 4;
    wnd_t* left = ui_new_panel(body, ws_fill_w | ws_fill_h, 0, 0);
    left->spacing = 8;

    for (const btn_row_t& row : btn_rows) {
        // The debug button exists only with the "debug" setting on, read each time the dialog is made.
        if (row.cmd == arn_cmd_dbg && cfg_main_int(u"debug", 0) == 0) continue;
        // The place picks both the parent and the form: a wide button with text above the list,
        // large icons in the side bar, small icons in the row.
        btn_t* b = nullptr;
        if (row.place == 0)
            b = ui_new_btn(left, ws_dock_top | ws_hcentre, row.icon, encs_tn(u"btn_upd_encs"), Str(row.tip), 0, 0, 320, 64, 0);
        else if (row.place == 1)
            b = ui_new_icon_btn(side, ws_dock_top, row.icon, Str(row.tip), 88, 88, 0);
        else
            b = ui_new_icon_btn(btn_row, ws_dock_left, row.icon, Str(row.tip), 48, 48, 0);
        if (row.place == 0) b->icon_size = 48;
        b->id = row.cmd;
        if (row.key != 0) b->set_keys(row.key);
        btns[static_cast<size_t>(row.cmd)] = b;
    }
    // Starts out centred through ws_hgroup. compact_fight later swaps that style for docking at
    // the right if the party strip needs the room.
    btn_t* fight = ui_new_btn(btn_row, ws_hgroup, u"ico/arn", encs_tn(u"s_fight"), Str(u"$s_fight_nd"), 0, 0, 192, 48, 0);
    fight->id = arn_cmd_fight;
    fight->set_font(19);
    btns[arn_cmd_fight] = fight;

    if (cancel_btn) {
        // The row is full of buttons and the party strip: the close button keeps its icon and
        // tooltip only and sits at the right end, beside the fight button. Nothing closes the
        // arena's only window: the button opens the game menu as Escape does, and its tip says so.
        cancel_btn->set_text(Str(), false);
        cancel_btn->set_tip_text(Str(u"$s_sys_menu_nd"));
        cancel_btn->style = (cancel_btn->style & ~ws_hgroup) | ws_dock_right;
        cancel_btn->set_size(48, 48);
    }
    ubar = u_bar_new_arn(btn_row);
    ubar->style |= 0;
    ubar->set_style(ubar->style);
    ubar->ex_style |= 0;
    ui_setup_wnd(ubar, ws_dock_left, nullptr, nullptr, 0, 0, nullptr);
    ubar->set_item_size(48, 48);

    // Position and styles are set while this function still owns the list. ui_create_reg then
    // takes it over, and encs keeps only a plain pointer.
    auto l = std::make_unique<enc_list_t>();
    ui_setup_wnd(l.get(), ws_fill_w | ws_fill_h, left, nullptr, 0, 0, nullptr);
    l->ex_style |= lvs_vlist | lvs_keep_mark;
    encs = ui_create_reg(std::move(l));
    encs->set_title(2, Str(u" "));
    encs->set_title_size(48);
    // The size matches the 512x112 background skins. draw_item_icon takes its sprite size from the
    // item height, so a change here also changes how many sprites fit beside the text.
    encs->set_item_size(512, 112);
    encs->set_item_gap(0, 8);
    encs->sel_mode = 0;
    encs->sel_frame_skin = get_texture(Str(u"ui/li_512x64_bdr_sel"));
    encs->hot_frame_skin = get_texture(Str(u"ui/li_512x64_bdr_hot"));
    encs->inset_l = 16;
    encs->inset_t = 8;
    encs->sel_bg_color = 0;
    list = encs;
}

btn_t* encs_dlg_t::btn(int32_t cmd) const
{
    // Null for an id out of range and for a button that was not made, such as the debug button
    // without its setting. Callers have to test the result.
    return cmd > 0 && static_cast<size_t>(cmd) < btns.size() ? btns[static_cast<size_t>(cmd)] : nullptr;
}

void encs_dlg_t::refill_ubar()
{
    if (!ubar) return;
    u_bar_show_pty(ubar);
    // Allows 52 pixels per party member and at least 48: four members give 208, and an empty party
    // gives 48.
    ubar->set_size(std::max<int32_t>(48, 52 * static_cast<int32_t>(plyr_pty().members.size())), 48);
    // The layout has to come first, because compact_fight compares the positions it produces.
    if (btn_row) btn_row->layout();
    compact_fight();
}

Str encs_dlg_t::item_desc(size_t i) const
{
    // An index past the end of the wave gives an empty text.
    if (i >= ctl.wave.size()) return Str();
    const enc_spec_t& e = ctl.wave[i];
    Str out = mk_enc_txt(e, 0);
    // The won mark shares the challenge line: two more lines would run out of the item's height.
    if (arn_enc_won(i)) out.append_fmt(u"   <c=tr>%s</c>", encs_tn(u"s_defeated"));
    return out;
}

Str encs_dlg_t::title_text()
{
    // The six statistics are in the tooltip part of the markup, and only the wave number shows in
    // the title itself. The arguments must follow the order of the format, label before value. The
    // tier counts from 0, so tier 0 is shown as wave 1.
    const arn_run_t& r = arn_state().run;
    return str_fmt(u"<t='<c=ty>%s\t</c><r>%d</r>\n<c=ty>%s\t</c><r>%d</r><hr><c=ty>%s\t</c><r>%d</r>\n<c=ty>%s\t</c><r>%d</r>\n"
                   u"<c=ty>%s\t</c><r>%d</r>\n<c=ty>%s\t</c><r>%d</r>'><c=ty b>%s</c> <ico=ico/_s_hlp></t>  ",
                   encs_tn(u"s_total_won_encs"), r.total_won_encs, encs_tn(u"cont_encs"), r.cont_encs, encs_tn(u"s_total_wins"),
                   r.total_wins, encs_tn(u"s_total_losts"), r.total_losts, encs_tn(u"s_total_kills"), r.total_kills,
                   encs_tn(u"s_total_pc_deads"), r.total_pc_deads, str_fmt(encs_tn(u"wave_fmt").c_str(), r.tier + 1));
}

void encs_dlg_t::compact_fight()
{
    btn_t* f = btn(arn_cmd_fight);
    // A unit bar reaching into the centred fight button pushes it to the right end.
    if (!ubar || !f || ubar->x + ubar->w - 1 <= f->x) return;
    // Works in one direction: nothing here centres the button again if the strip gets shorter.
    // Repeated calls with the same overlap set the same styles again. For example, a strip at 600
    // with width 208 ends at 807 and pushes away a button that starts at 800, but not one at 820.
    f->style = (f->style & ~ws_hgroup) | ws_dock_right;
    if (f->parent) f->parent->layout();
}

void encs_dlg_t::fill_list()
{
    if (!encs) return;
    encs->clear();
    // Each item keeps the address of its wave entry, so the list must be filled again whenever
    // ctl.wave is replaced or resized.
    for (size_t i = 0; i < ctl.wave.size(); ++i)
        encs->add_item(item_desc(i), Str(), nullptr, 0, static_cast<int32_t>(i), &ctl.wave[i], nullptr);
    // The selection returns to the first item. A caller that wants to keep it must save it
    // beforehand, as redraw_item does.
    if (!ctl.wave.empty()) encs->select(0);
    encs->refresh();
}

void encs_dlg_t::update()
{
    lv_fdlg2_t::update();
    if (status) {
        const Str s = mk_arn_status();
        // Texts are compared before they are set, here and for the title, so repeated updates do
        // not set the same text again.
        if (status->text() != s) status->set_text(s, true);
    }
    bool can_skl = false, can_lv = false;
    for (unit_t* u : plyr_pty().members) {
        // Empty slots and members at 0 hit points or below do not count. One member who qualifies
        // is enough to switch a button on.
        if (!u || u->hp <= 0) continue;
        if (u_skl_any_raisable(*u)) can_skl = true;
        if (can_lv_up(*u)) can_lv = true;
    }
    if (btn_t* b = btn(arn_cmd_skills)) {
        // Set only if the level-up badge is not there yet, and removed only if the present badge
        // is of that kind, so repeated updates leave a correct badge alone.
        if (can_skl && b->badge.kind != badge_t::level_up)
            b->set_badge(16, 0, badge_t::lvup());
        else if (!can_skl && b->badge.kind == badge_t::level_up)
            b->clear_badge();
    }
    if (btn_t* b = btn(arn_cmd_lvup)) b->enable(can_lv);
    // Spells can be prepared only while hr_spl_cd is 0.
    if (btn_t* b = btn(arn_cmd_spells)) b->enable(hr_spl_cd == 0);
    if (btn_t* b = btn(arn_cmd_next)) b->enable(ctl.next_enabled());
    if (encs && encs->title) {
        const Str t = title_text();
        if (encs->title->text != t) encs->set_title(2, t);
    }
    // Copies the list's selection to ctl, whose logic works with its own index.
    if (encs) ctl.sel = encs->sel;
    compact_fight();
}

bool encs_dlg_t::confirm(const Str& text, const Str& caption)
{
    // An empty caption selects the box's default one.
    return z_cfm_box(text, caption.empty() ? box_txt_t(box_default) : box_txt_t(caption), 0);
}

void encs_dlg_t::notice(const Str& text)
{
    show_note(text);
    // The message also goes to the log, but only when a log hook is set.
    if (msg_log_hook()) msg_log_hook()(text);
}

void encs_dlg_t::badge(arn_badge_t b)
{
    int32_t cmd = arn_cmd_next;
    switch (b) {
    case arn_badge_t::next_wave: cmd = arn_cmd_next; break;
    case arn_badge_t::glory: cmd = arn_cmd_glory; break;
    // The reminder goes on the large shop button in the side bar. The small one in the row opens
    // the same shop but gets no badge.
    case arn_badge_t::shop: cmd = arn_cmd_shop_big; break;
    case arn_badge_t::lvup: cmd = arn_cmd_lvup; break;
    }
    // The badge blinks and goes away on a click. A button that does not exist is passed over.
    if (btn_t* w = btn(cmd)) w->set_badge(16, bf_blink | bf_click_clear, badge_t::rmd());
}

void encs_dlg_t::redraw_item(size_t i)
{
    if (!encs || i >= ctl.wave.size()) return;
    // Items keep their text laid out: the list is filled again, the selection kept.
    const int32_t keep = encs->sel;
    fill_list();
    // The old position is tested first, because it may not be valid after the refill. In that case
    // the first item stays selected.
    if (encs->is_valid(keep)) encs->select(keep);
}

// Meant for a changed wave: the old items point into the previous entries, and the selection
// starts again at the top.
void encs_dlg_t::rebuilt() { fill_list(); }

bool encs_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    // Comparing the pointer as well as the id makes sure the message comes from one of this
    // dialog's own buttons and not from another window with the same number.
    if (m.code == UI_COMMAND && sender && sender->id > 0 && static_cast<size_t>(sender->id) < btns.size() &&
        btns[static_cast<size_t>(sender->id)] == sender) {
        command(sender->id);
        return true;
    }
    if (m.code == UI_COMMAND && sender != nullptr && sender == cancel_btn) {
        // Outside a modal run the close button does what Escape does.
        open_sys_menu();
        return true;
    }
    // Checks the room once more when the dialog starts its modal run. The message is not used up
    // here and goes on to the handlers below.
    if (m.code == UI_MODAL_START) compact_fight();
    // A handled unit menu may have changed the party, so the strip is filled and measured again.
    if (u_ctx_menu_at(ubar, m, sender)) {
        refill_ubar();
        return true;
    }
    if (ubar && sender == ubar && ubar->on_msg(m, sender)) return true;
    // Every window hears a release: one over a portrait is left to the party bar's unit menu.
    if (m.code == UI_RBTN_UP && (sender == encs || sender == body) && (ubar == nullptr || ui_hover != ubar)) {
        open_sys_menu();
        return true;
    }
    // Key 27 is Escape. It is caught before the base class sees it, so it opens the game menu.
    if (m.code == UI_KEY_DOWN && sender == this && m.a1 == 27) {
        open_sys_menu();
        return true;
    }
    return lv_fdlg2_t::on_msg(m, sender);
}

void encs_dlg_t::command(int32_t id)
{
    // Menus opened by a command use its button as their anchor. This is null if the button was not
    // made.
    wnd_t* at = btn(id);
    switch (id) {
    case arn_cmd_next:
        ctl.next_wave();
        break;
    case arn_cmd_glory: glory_dlg_open(); break;
    case arn_cmd_bag: {
        // The bag command opens the window of the first party member. An empty party or an empty
        // first slot does nothing.
        unit_t* u = plyr_pty().members.empty() ? nullptr : plyr_pty().members.front();
        if (!u) break;
        u_dlg_show(*u, nullptr);
        break;
    }
    case arn_cmd_storage: storage_dlg_open(); break;
    case arn_cmd_skills: skl_dlg_open(); break;
    case arn_cmd_lvup:
        // Goes over a copy of the member list, so a change to the party during a level-up cannot
        // break the loop. Each living member who can level up gets a turn, and a false result from
        // lvup_run ends the round for the rest.
        for (unit_t* u : std::vector<unit_t*>(plyr_pty().members)) {
            if (!u || u->hp <= 0 || !can_lv_up(*u)) continue;
            if (!lvup_run(*u, lvm_lvup)) break;
        }
        break;
    case arn_cmd_shop_big:
    case arn_cmd_shop: shop_dlg_open(); break;
    case arn_cmd_pty: arn_pty_menu(*this, at); break;
    case arn_cmd_reserve:
        if (bk_pcs_dlg_open()) rebuild();
        break;
    case arn_cmd_fmt: pty_fmt_dlg_open(); break;
    case arn_cmd_spells: prep_spls_dlg_run(); break;
    case arn_cmd_sys: open_sys_menu(); break;
    case arn_cmd_view: arn_view_menu(at); break;
    case arn_cmd_stats: btl_stats_dlg_open(false); break;
    case arn_cmd_log: log_dlg_show(&btl_log); break;
    case arn_cmd_cfg: arn_cfg_menu(*this, at); break;
    case arn_cmd_reset: arn_reset_menu(*this, at); break;
    case arn_cmd_rest: ctl.rest_for_gold(); break;
    case arn_cmd_dbg: show_debug_menu(at); break;
    case arn_cmd_fight:
        // Taken again right before the fight, since the player may have picked another encounter
        // after the last update.
        if (encs) ctl.sel = encs->sel;
        // The dialog is traced only when fight() returns true.
        if (ctl.fight()) arn_trace_dlg(*this);
        break;
    default: break;
    }
    // Runs after every command, because the dialogs above can change the party or the run and with
    // them the status line, the badges and the enabled buttons.
    update();
}

// Null before create() has run and after the dialog is destroyed, so callers have to test it.
encs_dlg_t* encs_dlg() { return encs_dlg_cpp::the_dlg; }
