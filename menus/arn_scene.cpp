// The arena scene and the arena's popup menus.
#include "menus/arn_scene.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/game_mode.h"
#include "app/platform_sdl.h"
#include "app/run_loop.h"
#include "app/screen.h"
#include "base/game_cmd.h"
#include "base/str_fmt.h"
#include "base/strip_tags.h"
#include "base/text_rec.h"
#include "battle_ui/arn_cfg_dlg.h"
#include "gui/box.h"
#include "gui/menu.h"
#include "gui/wnd.h"
#include "gui/wnd_note.h"
#include "items/arena/arn_state.h"
#include "menus/arn_save.h"
#include "menus/encs_dlg.h"
#include "rules/enc.h"
#include "rules/ex_info.h"
#include "rules/session.h"
#include "sheets/pc_mgr.h"
#include "sheets/u_bar.h"
#include "sheets/u_row.h"
#include "units/make/u_names.h"
#include "units/record/u_opts.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace arn_scene_cpp {

// Set by arn_enter before the scene is handed over and cleared by the scene's destructor, so a
// later arn_enter makes a new scene instead of activating a deleted one.
arn_scene_t* the_scene = nullptr;  // the one scene, owned by the scene registry

Str arn_pm_tn(const char16_t* key) { return txt_by_key(key); }

// Party popup ids: runs are their ids (eight digits); deletes are the negated ids; commands below.
enum : int32_t {
    // Every command id stays far below arena_first_id, which lets arn_pty_menu tell a command from
    // a run by value alone. The three bases take the party size on top: 204 is a veteran party of
    // four. A delete comes back with the run's own positive id and is told apart by the menu's
    // via_btn.
    pm_add_pc = 1, pm_cust, pm_from_cur, pm_ren, pm_cpy_txt, pm_cpy_ubb,
    pm_novice = 100, pm_veteran = 200, pm_random = 300
};

// Party forum text: the party's assets, bag and member sheets.
Str forum_text()
{
    Str out;
    pty_forum_text(out);
    return out;
}

// New-run entry caption: the kind of party ("s_novice", "s_veteran", "s_rd") and its size.
Str new_run_caption(const char16_t* kind, int32_t n)
{
    // The count form for n is itself a format string, so n goes in twice: once to choose the form
    // and once to fill it.
    return str_fmt(u"%s - %s", arn_pm_tn(kind), str_fmt(text_count_form(u"s_x_chars", n).c_str(), n));
}

// New run of flags and size, the caption as the pending party name while it is made; the dialog
// refilled on success.
void new_run(encs_dlg_t& d, int32_t flags, int32_t size, const Str& caption)
{
    // The current run goes to disk first, because arena_new_run puts a fresh state in its place.
    save_arena();
    pending_pty_name = caption;
    const bool made = arena_new_run(flags, size);
    // Cleared whether or not a run was made, so that a cancelled attempt leaves no caption behind
    // for the next new party.
    pending_pty_name = Str();
    if (made) {
        d.rebuild();
        d.refill_ubar();
    }
}

}  // namespace arn_scene_cpp

using namespace arn_scene_cpp;

arn_scene_t::~arn_scene_t()
{
    if (the_scene == this) the_scene = nullptr;
}

arn_scene_t* arn_scene() { return the_scene; }

int arn_scene_t::on_game_cmd(const game_cmd_t& c)
{
    // The scene exists before enter has made its dialog, hence the test of dlg.
    if (c.code == 0xB006 && dlg) dlg->refill_ubar();
    return 0;
}

bool arn_scene_t::enter()
{
    // Only the window is made here; the run is loaded and the dialog filled in resume.
    kind = 8;
    set_bg(Str(u"arena"));
    dlg = encs_dlg_new();
    main_wnd = dlg;
    built = 1;
    return true;
}

void arn_scene_t::resume()
{
    if (!dlg) return;
    // Kind 7 is the battle scene. Coming back from it, the run in memory is kept as it is, since
    // loading would replace it with the state last saved.
    if (scene_kind_old != 7) {
        load_arena(arena_id_last);
        dlg->rebuild();
        dlg->refill_ubar();
    }
    dlg->layout();
    dlg->update();
    ui_set_focus(dlg);
    arn_trace_dlg(*dlg);
}

encs_dlg_t* encs_dlg_new()
{
    auto d = std::make_unique<encs_dlg_t>();
    const sz_t s = ui_screen_size();
    // Leaves 16 pixels of the screen free in each direction up to a largest size: a 1024 x 768
    // screen gives 1008 x 752, a 1920 x 1080 one gives 1240 x 784.
    rect_t r{0, 0, std::min(s.w - 16, 1240), std::min(s.h - 16, 784)};
    ui_setup_wnd(d.get(), ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    return ui_create_reg(std::move(d));
}

void arn_scene_t::leave() { save_arena(); }

void arn_enter()
{
    game_mode = gm_arena;
    world_kind = wk_fixed;
    if (the_scene) {
        activate_scene(the_scene);
    } else {
        auto s = std::make_unique<arn_scene_t>();
        // The pointer is taken before the move, after which s is empty.
        the_scene = s.get();
        activate_scene(std::move(s));
    }
}

void arn_dlg_update()
{
    if (game_mode == gm_arena)
        if (encs_dlg_t* d = encs_dlg()) d->update();
}

void arn_dbg_set_won(int32_t mode)
{
    encs_dlg_t* d = encs_dlg();
    if (game_mode != gm_arena || !d) return;
    arn_run_t& run = arn_state().run;
    // won_encs has 32 bits, one for each listed encounter, so a longer wave is cut to its first
    // 32; shifting by more would be undefined.
    const size_t n = std::min<size_t>(d->ctl.wave.size(), 32);
    // The work is done unsigned so that bit 31 can be set and cleared like the others. Bits from n
    // upwards keep their values.
    uint32_t bits = static_cast<uint32_t>(run.won_encs);
    for (size_t i = 0; i < n; ++i) {
        if (mode == 0)
            bits &= ~(1u << i);
        else
            bits |= 1u << i;
    }
    // With five encounters mode 2 first gives 0x1F, then clears bit 4 and leaves 0x0F: only the
    // last fight is still to be won.
    if (mode == 2 && n > 0) bits &= ~(1u << (n - 1));
    run.won_encs = static_cast<int32_t>(bits);
    for (size_t i = 0; i < n; ++i) d->redraw_item(i);
}

namespace arn_scene_cpp {

// Party menu commands: add a character, the new-party submenu, rename and the two copies.
void pty_menu_cmds(menu_t* m)
{
    m->add_title(arn_pm_tn(u"mi_grp_pty_cmds"), nullptr);
    li_t* add = m->add_value_item(pm_add_pc, arn_pm_tn(u"s_add_pc_arn"), nullptr);
    add->tip = Str(u"$s_add_pc_arn_nd");
    // The delete button that arn_pty_menu_runs adds belongs to the whole menu, so the command
    // entries have to hide it.
    add->flags |= lif_btn_hidden(0);
    // A party holds at most six members.
    if (plyr_pty().members.size() >= 6) add->flags |= lif_disabled;
    // Value 0 marks a submenu's parent; pty_menu_cmd finds no command for it and does nothing.
    li_t* mk = m->add_value_item(0, arn_pm_tn(u"mk_pty"), nullptr);
    mk->flags |= lif_btn_hidden(0);
    li_t* cust = m->add_value_item(pm_cust, str_cat_wcs(arn_pm_tn(u"s_cust"), u"..."), mk);
    cust->tip = Str(u"$mk_pty_nd");
    m->add_value_item(pm_from_cur, arn_pm_tn(u"mk_pty_from_cur"), mk);
    m->add_sep(mk);
    for (int32_t n = 4; n <= 6; ++n)
        m->add_value_item(pm_novice + n, new_run_caption(u"s_novice", n), mk);
    m->add_sep(mk);
    for (int32_t n = 4; n <= 6; ++n)
        m->add_value_item(pm_veteran + n, new_run_caption(u"s_veteran", n), mk);
    m->add_sep(mk);
    for (int32_t n = 1; n <= 6; ++n)
        m->add_value_item(pm_random + n, new_run_caption(u"s_rd", n), mk);
    for (auto [id, key] : {std::pair{pm_ren, u"pty_ren"}, std::pair{pm_cpy_txt, u"cpy_pty_txt"}, std::pair{pm_cpy_ubb, u"cpy_pty_ubb"}}) {
        li_t* it = m->add_value_item(id, arn_pm_tn(key), nullptr);
        it->flags |= lif_btn_hidden(0);
    }
}

// Party menu run picked: a run's delete button asks and deletes it; the run itself is loaded.
void pty_menu_run_picked(encs_dlg_t& d, int32_t id, bool del, const std::vector<arena_run_t>& runs)
{
    // The current run does not get here from the menu, as its entry is disabled and its delete
    // button hidden.
    if (del) {
        Str name;
        for (const arena_run_t& r : runs)
            if (r.id == id) name = r.name;
        if (z_cfm_box(str_fmt(arn_pm_tn(u"s_del_pty_cfm").c_str(), name), box_default, 0)) arena_delete_run(id);
        return;
    }
    // Saving has to come before loading, which overwrites the run in memory.
    save_arena();
    load_arena(id);
    d.rebuild();
    d.refill_ubar();
}

// Party menu command: what a command of the menu does.
void pty_menu_cmd(encs_dlg_t& d, intptr_t got)
{
    switch (got) {
    case pm_add_pc:
        if (pc_mgr_add_to_pty()) d.refill_ubar();
        break;
    // Bit 0 of the flags 17 makes arena_new_run ask the settings and house-rule dialogs.
    case pm_cust:
        // The party maker asks the player for the name.
        new_run(d, 17, 0, Str());
        break;
    case pm_from_cur: {
        // The copy is made from the folder on disk, so the run is saved first to bring its latest
        // state along.
        save_arena();
        const int32_t id = arena_copy_to_new(arena_run_path(cur_game_id));
        // An id of 0 means no eight-digit id was left; the current run then stays loaded.
        if (id != 0) {
            load_arena(id);
            d.rebuild();
            d.refill_ubar();
        }
        break;
    }
    case pm_ren: {
        // The input box edits a copy, so cancelling leaves the party's name alone.
        Str name = plyr_pty().name;
        if (z_input_box(name, arn_pm_tn(u"pty_ren"), box_default)) {
            plyr_pty().name = name;
            // Saved at once because the run list reads the names from the party files.
            save_arena();
        }
        break;
    }
    case pm_cpy_txt: clipboard_set_text(strip_tags(forum_text())); break;
    case pm_cpy_ubb: clipboard_set_text(forum_text()); break;
    default: {
        const struct {
            int32_t base, flags;
            const char16_t* kind;
        } kinds[] = {{pm_novice, 1024, u"s_novice"}, {pm_veteran, 2048, u"s_veteran"}, {pm_random, 0x100000, u"s_rd"}};
        // Takes an id apart into kind and size: 205 lies in 201 to 206, so it is a veteran party
        // of 5 with flags 2048. The ranges do not overlap, and a value outside them does nothing.
        // 2048 and 0x100000 are among the bits 0x100800 that select settings preset 4; a novice
        // party gets preset 3.
        for (const auto& k : kinds)
            if (got > k.base && got <= k.base + 6) {
                const int32_t n = static_cast<int32_t>(got - k.base);
                new_run(d, k.flags, n, new_run_caption(k.kind, n));
            }
        break;
    }
    }
}

// A run's line: its party name. The folder number means nothing to a player; a run's place in
// the list tells it apart only where the name does not (a copied party, an unnamed one).
Str run_line(const arena_run_t& r, const std::vector<arena_run_t>& runs)
{
    // The count includes the run itself, so a name is shared only from two on.
    const bool shared = std::count_if(runs.begin(), runs.end(), [&r](const arena_run_t& o) { return o.name == r.name; }) > 1;
    if (!r.name.empty() && !shared) return u_name_esc(r.name);
    // The number comes from the id, not from the row: run 10000003 shows as #3 even after run
    // 10000002 was deleted.
    const Str num = str_fmt(u"<c=ta>#%d</c>", r.id - arena_first_id + 1);
    return r.name.empty() ? num : str_fmt(u"%s  %s", u_name_esc(r.name), num);
}

}  // namespace arn_scene_cpp

void arn_pty_menu_runs(menu_t* m, const std::vector<arena_run_t>& runs)
{
    m->add_title(arn_pm_tn(u"mi_grp_pty_list"), nullptr);
    // This is the menu's first item button, index 0, the one meant by lif_btn_hidden(0) and by the
    // via_btn test in arn_pty_menu.
    m->add_item_btn(get_texture(Str(u"ico/del_16")), nullptr, arn_pm_tn(u"s_del_pty"));
    for (const arena_run_t& r : runs) {
        li_t* it = m->add_value_item(r.id, run_line(r, runs), nullptr);
        // The run being played is ticked but can be neither picked nor deleted, so its folder
        // stays in place while it is loaded.
        if (r.id == cur_game_id) {
            it->set_check(true);
            it->flags |= lif_disabled | lif_btn_hidden(0);
        }
    }
}

void arn_pty_menu(encs_dlg_t& d, wnd_t* at)
{
    menu_t* m = ui_menu_begin(2, 320, 2);
    const std::vector<arena_run_t> runs = arena_list_runs();
    arn_pty_menu_runs(m, runs);
    pty_menu_cmds(m);
    const intptr_t got = m->popup(at, 0, mf_value);
    // Run ids start at 10000001 and the highest command is 306, so one comparison separates them.
    if (got >= arena_first_id)
        pty_menu_run_picked(d, static_cast<int32_t>(got), m->via_btn == 0, runs);
    else
        pty_menu_cmd(d, got);
}

void arn_cfg_menu(encs_dlg_t& d, wnd_t* at)
{
    menu_t* m = ui_menu_begin(2, 320, 2);
    const bool on = arn_ctl_t::cfg_enabled();
    struct row_t {
        const char16_t *key, *icon, *tip;
    };
    const row_t rows[] = {{u"cfg_map", u"ico/cfg_map", u"$cfg_map_nd"},
                          {u"cfg_minion", u"ico/cfg_minion", u"$cfg_minion_nd"},
                          {u"cfg_enc_lv", u"ico/cfg_enc_lv", u"$cfg_enc_lv_nd"},
                          {u"s_cfg_mob_pty_sz", u"ico/cfg_mob_pty_sz", u"$s_cfg_mob_pty_sz_nd"}};
    // The ids 1 to 4 follow the order of rows and are passed straight to arn_settings, so
    // reordering the rows would change which setting an entry opens.
    int32_t id = 1;
    for (const row_t& r : rows) {
        li_t* it = m->add_ico_item(id++, r.icon, arn_pm_tn(r.key), Str(r.tip), nullptr);
        if (!on) it->flags |= lif_disabled;
    }
    const intptr_t got = m->popup(at, 0, mf_value);
    if (got < 1 || got > 4) return;
    // The dialog is rebuilt only when arn_settings returns true, and not for the first entry, the
    // map.
    if (arn_settings(static_cast<int32_t>(got)) && got >= 2) d.rebuild();
}

void arn_view_menu(wnd_t* at)
{
    menu_t* m = ui_menu_begin(2, 320, 2);
    li_t* it = m->add_value_item(1, str_fmt(u"%s%s%s", arn_pm_tn(u"s_prg"), pm_col, arn_pm_tn(u"xp")), nullptr);
    it->set_check(xp_bar != 0);
    if (m->popup(at, 0, mf_value) == 1) xp_bar = xp_bar != 0 ? 0 : 1;
}

void arn_reset_menu(encs_dlg_t& d, wnd_t* at)
{
    menu_t* m = ui_menu_begin(2, 320, 2);
    for (int32_t k = 1; k <= 3; ++k) {
        const ex_info_t& e = enc_diff_by_id(k);
        m->add_value_item(k, str_fmt(u"<c=#%08x>%s</c>", e.clr, e.n), nullptr);
    }
    m->add_sep(nullptr);
    m->add_value_item(arn_diff_rd, arn_pm_tn(u"s_rd"), nullptr);
    const intptr_t got = m->popup(at, 0, mf_value);
    // Only the offered values reach the reset, so closing the menu without a pick leaves the wave
    // as it is.
    if ((got >= 1 && got <= 3) || got == arn_diff_rd) d.ctl.reset(static_cast<int32_t>(got));
}
