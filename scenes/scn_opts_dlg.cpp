/*
 * Builds the scene options menu, runs it and carries out the choice. scene_options_place takes a
 * snapshot of the current scene, scene_options_sections turns it into titled lists of items, and
 * scene_options_dialog shows them and passes the chosen id to scene_options_apply. The rows table
 * links an option to its storage, and both the check marks and the flipping go through it. One
 * number space serves two purposes: a positive id is a tile size in pixels, 0 is no choice, so
 * option ids have to be negative.
 */
#include "scenes/scn_opts_dlg.h"

#include <algorithm>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/scene.h"
#include "base/text_rec.h"
#include "gui/menu.h"
#include "gui/wnd.h"
#include "maps/map_opts.h"
#include "maps/map_vp.h"
#include "scenes/adv_scene.h"
#include "scenes/loc_scene.h"
#include "maps/loc_tile.h"
#include "scenes/scn_opts.h"
#include "scenes/wld_draw.h"
#include "units/record/u_opts.h"
#include "world/sites.h"
#include "world/wld_mm.h"
#include "world/wld_opts.h"
#include "world/wld_pty.h"

namespace scn_opts_dlg_impl {

// What a check item flips: a bit of the world display options, else a switch.
struct opt_row_t {
    int32_t id;
    // Null where item composes the caption itself; a new row without a key needs its own case
    // there, or txt would be called with null.
    const char16_t* key;
    // Tested before flag when reading and when flipping, so a row with a bit never uses its flag.
    uint32_t bit;    // the bit of wld_disp_opts (wdo_*), 0 for a switch
    int32_t* flag;   // the switch (0 or 1)
};

// The order here does not affect the menu, which scene_options_sections arranges. Ids must be
// unique, as row_of stops at the first match.
const opt_row_t rows[] = {
    {so_site_names, u"show_site_names", wdo_site_names, nullptr},
    {so_qst_marks, u"show_wld_quest_marks", wdo_qst_marks, nullptr},
    {so_night, u"show_night_effect", wdo_night, nullptr},
    {so_pty_img_u, u"s_pty_img_use_u", wdo_pty_first_member, nullptr},
    {so_pty_grp, u"s_show_wld_pty_grp", wdo_pty_groups, nullptr},
    {so_pty_bdr, u"s_show_wld_pty_bdr", wdo_pty_kind_bg, nullptr},
    {so_pty_thr, u"s_show_wld_pty_thr", wdo_pty_threat, nullptr},
    {so_pty_ani, u"s_show_wld_pty_ani", wdo_pty_bob, nullptr},
    {so_plyr_blink, u"s_plyr_blink", wdo_plyr_blink, nullptr},
    {so_pty_face, u"s_show_wld_pty_face", wdo_pty_face_frames, nullptr},
    {so_mon_cfm, u"s_wld_mon_cfm2", wdo_ask_fight, nullptr},
    {so_npc_cfm, u"s_wld_npc_cfm2", wdo_ask_greet, nullptr},
    {so_auto_vp, u"s_auto_vp", wdo_view_follows, nullptr},
    {so_guild_prg, nullptr, wdo_guild_prg, nullptr},
    {so_soft_mov, u"s_soft_mov", wdo_soft_mov, nullptr},
    {so_soft_fov, u"s_soft_fov", wdo_soft_fov, nullptr},
    {so_chest, u"chest_found", 0, &stop_on_chest_found},
    {so_trap, u"s_suspicious_found", 0, &stop_on_trap_found},
    {so_mons, u"monsters_found", 0, &stop_on_monsters_found},
    {so_room, u"room_unknown", 0, &stop_on_room_unknown},
    {so_mini_map, u"mini_map", 0, &lmm_vis},
    {so_qst_trks, u"qst_trks", 0, &show_qst_trks},
    {so_xp_bar, nullptr, 0, &xp_bar},
    {so_axp_bar, nullptr, 0, &axp_bar},
    {so_tip_rb_wld, u"s_tip_rb", 0, &adv_tip_rb},
    {so_tip_rb_loc, u"s_tip_rb", 0, &loc_tip_rb},
    {so_tip_rb_dgn, u"s_tip_rb", 0, &dgn_tip_rb},
    {so_loc_fast, u"s_loc_fast", 0, &loc_fast},
    {so_dgn_grid, u"show_grid", 0, &show_dgn_grid},
    {so_skl_anis, u"show_skl_anis", 0, &show_skl_anis},
};

const opt_row_t* row_of(int32_t id)
{
    for (const opt_row_t& r : rows)
        if (r.id == id)
            return &r;
    return nullptr;
}

const Str& txt(const char16_t* key) { return get_text(key).n; }

Str progress_caption(const Str& what) { return str_fmt(u"%s: %s", txt(u"s_prg"), what); }

bool is_on(const opt_row_t& r)
{
    if (r.bit != 0)
        return (wld_disp_opts & r.bit) != 0;
    return r.flag != nullptr && *r.flag != 0;
}

// One check item of a row, with its caption (the progress rows have composed ones).
scn_opt_item_t item(int32_t id, const scn_opt_place_t& at)
{
    const opt_row_t* r = row_of(id);
    scn_opt_item_t it;
    it.id = id;
    // An id without a row gives an item that carries just the id, with no caption looked up.
    if (r == nullptr)
        return it;
    it.checked = is_on(*r);
    switch (id) {
    case so_xp_bar: it.caption = progress_caption(txt(u"xp")); break;
    case so_axp_bar: it.caption = progress_caption(txt(u"s_axp")); break;
    case so_guild_prg: it.caption = progress_caption(at.guild_name); break;
    default: it.caption = txt(r->key); break;
    }
    return it;
}

// A check item shows its box when off too.
void show_check(li_t* it, bool on)
{
    // Both cases clear lif_no_check, which is what keeps the box visible; the other flag bits are
    // left as they were.
    if (it != nullptr)
        it->flags = on ? (it->flags | lif_checked) & ~lif_no_check : it->flags & ~(lif_checked | lif_no_check);
}

}  // namespace scn_opts_dlg_impl

uint32_t toggle_wld_disp_opt(uint32_t bits)
{
    // Exclusive or flips just the given bits: options 0101 with bits 0100 become 0001, and a
    // second call restores them.
    wld_disp_opts ^= bits;
    return wld_disp_opts;
}

scn_opt_place_t scene_options_place()
{
    scn_opt_place_t at;
    at.kind = scene_kind;
    at.gen = world_kind == wk_generated;
    // A local map with no current site counts as field. This decides between the mini-map item,
    // offered in the field, and the fast mode item, offered elsewhere.
    at.field = scene_kind == 2 && cur_site() == nullptr;
    const auto& prg = adv_scene_hooks().guild_prg;
    // Evaluated left to right: the hook is called only in a generated world and only if set. The
    // call also fills guild_name, which the caption of so_guild_prg needs.
    at.guild_prg = at.gen && prg && prg(at.guild_name);
    return at;
}

std::vector<scn_opt_section_t> scene_options_sections(const scn_opt_place_t& at, const std::vector<int32_t>* sizes,
                                                      int32_t tile)
{
    using scn_opts_dlg_impl::item;
    using scn_opts_dlg_impl::txt;
    std::vector<scn_opt_section_t> out;
    // The returned reference points into the last element of out. The next call may move the
    // elements, so a block must finish adding its items before another section is opened.
    const auto section = [&](const char16_t* title) -> std::vector<scn_opt_item_t>& {
        out.push_back({txt(title), {}});
        return out.back().items;
    };
    const auto add = [&](std::vector<scn_opt_item_t>& v, int32_t id) { v.push_back(item(id, at)); };
    const bool wld = at.kind == 1, loc = at.kind == 2, dgn = at.kind == 3, town = at.kind == 4;
    if (sizes != nullptr && !sizes->empty()) {
        auto& v = section(u"set_tile_sz");
        // The size itself serves as the item's id, which is how scene_options_apply recognises it.
        // A tile of 0, passed when there is no viewport, checks none of the usual sizes.
        for (int32_t s : *sizes)
            v.push_back({s, str_fmt(u"%d", s), s == tile});
    }
    if (wld) {
        auto& v = section(u"wld_map");
        add(v, so_site_names);
        add(v, so_qst_marks);
        if (!at.gen)
            add(v, so_night);
    }
    if (wld || loc) {
        auto& v = section(u"s_wld_pty_disp");
        // A generated world offers face, group and border switches, any other world the single
        // so_pty_img_u; the three items after this are common to both.
        if (at.gen) {
            add(v, so_pty_face);
            add(v, so_pty_grp);
            add(v, so_pty_bdr);
        } else {
            add(v, so_pty_img_u);
        }
        add(v, so_pty_thr);
        add(v, so_pty_ani);
        add(v, so_plyr_blink);
    }
    if (dgn) {
        auto& v = section(u"stop_exploring_on");
        for (int32_t id : {so_chest, so_trap, so_mons, so_room})
            add(v, id);
    }
    // A town gets only this section, with the quest tracker and the progress bars. A scene kind
    // outside 1 to 4 gets no option items, at most the tile sizes.
    if (wld || loc || dgn || town) {
        auto& v = section(u"s_misc");
        if (loc && at.field)
            add(v, so_mini_map);
        add(v, so_qst_trks);
        add(v, so_xp_bar);
        if (at.gen) {
            add(v, so_axp_bar);
            if (at.guild_prg)
                add(v, so_guild_prg);
        }
        if (wld) {
            add(v, so_tip_rb_wld);
            if (at.gen)
                for (int32_t id : {so_auto_vp, so_soft_mov, so_soft_fov})
                    add(v, id);
            add(v, so_mon_cfm);
            add(v, so_npc_cfm);
        }
        if (loc) {
            add(v, so_tip_rb_loc);
            if (!at.field)
                add(v, so_loc_fast);
        }
        if (dgn)
            for (int32_t id : {so_tip_rb_dgn, so_dgn_grid, so_skl_anis})
                add(v, id);
    }
    return out;
}

void scene_options_apply(int32_t id, const std::vector<int32_t>* sizes, map_vp_t* vp)
{
    if (id > 0) {
        // Without a viewport or a size list there is nothing to zoom or to clamp against, so the
        // choice is dropped.
        if (vp == nullptr || sizes == nullptr || sizes->empty())
            return;
        // Takes the limits from the two ends, so a list sorted either way works, but an unsorted
        // one would give wrong limits. With sizes 8 to 32, an id of 40 becomes 32. The bound names
        // refer to elements of the vector, which must stay unchanged until the clamp is done.
        const auto [lo, hi] = std::minmax(sizes->front(), sizes->back());
        vp->set_tile_size(std::clamp(id, lo, hi));
        // Zooming changes how much of the world is visible, so the mini-map is centred again on
        // the player's party. Other viewports must not move it, hence the address test.
        if (world_kind == wk_generated && vp == &wld_view())
            minimap_centre_on(*vp, plyr_wld_pty().pt);
        return;
    }
    const scn_opts_dlg_impl::opt_row_t* r = scn_opts_dlg_impl::row_of(id);
    if (r == nullptr)
        return;
    if (r->bit != 0)
        toggle_wld_disp_opt(r->bit);
    else if (r->flag != nullptr)
        *r->flag = *r->flag != 0 ? 0 : 1;
    const app_services_t& s = app_services();
    // The switch has already been flipped here. The mini-map's state is marked stale before
    // set_rebuild_flags is called, so a rebuild finds the marks in place.
    if (id == so_mini_map) {
        loc_mm_state().refresh = true;
        ++mm_state().layout_dirty;
        ++mm_state().vis_dirty;
    }
    // These services are optional: an unset one is skipped and the setting itself still changes.
    if ((id == so_mini_map || id == so_qst_trks) && s.set_rebuild_flags)
        s.set_rebuild_flags();
    if (id == so_qst_trks && s.trk_qsts_refresh)
        s.trk_qsts_refresh();
}

int32_t scene_options_dialog(wnd_t* btn, const std::vector<int32_t>* sizes, map_vp_t* vp)
{
    using scn_opts_dlg_impl::show_check;
    const std::vector<scn_opt_section_t> sections =
        scene_options_sections(scene_options_place(), sizes, vp != nullptr ? vp->tile : 0);
    menu_t* m = ui_menu_begin(0, 320, 2);
    for (const scn_opt_section_t& sec : sections) {
        m->add_title(sec.title, nullptr);
        for (const scn_opt_item_t& it : sec.items)
            show_check(m->add_value_item(it.id, it.caption, nullptr), it.checked);
    }
    // With a button the menu opens beside its rectangle; without one it opens at the mouse and
    // this empty rectangle goes unused.
    const rect_t at = btn != nullptr ? rect_t{btn->x, btn->y, btn->w, btn->h} : rect_t{};
    const auto* chosen = reinterpret_cast<const li_t*>(
        btn != nullptr ? m->popup_at_rect(at, -1, mf_item) : m->run_at_mouse(mf_item));
    // A menu closed without a choice, or an item of value 0, changes nothing and returns 0.
    if (chosen == nullptr || chosen->value == 0)
        return 0;
    const int32_t id = chosen->value;
    scene_options_apply(id, sizes, vp);
    return id;
}
