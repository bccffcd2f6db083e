/*
 * Builds the world map's popup menu, runs it at the mouse and carries out the chosen entry.
 * world_map_command puts the cell and site into a local wld_cmds_t, build adds the items with
 * their command values, and act switches on the value of the item that comes back. Site and list
 * items carry plain pointers, those to lists leading into that same struct, so it has to outlive
 * both the menu's run and act. Settings that act changes show when the next menu is built.
 */
#include "scenes/wld_cmds.h"

#include "app/game_mode.h"
#include "base/snippet.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/menu.h"
#include "scenes/adv_time.h"
#include "scenes/scn_opts.h"
#include "scenes/wld_scene.h"
#include "sheets/u_dlg.h"
#include "units/party/u_pty.h"
#include "world/pty_travel.h"
#include "world/site_texts.h"
#include "world/wld_clock.h"
#include "world/wld_opts.h"
#include "world/wld_pty.h"
#include "world/wmap.h"

namespace wld_cmds_impl {

// Site kinds of the nearest and explored lists, with the explored submenus' icons.
struct kind_row_t {
    int32_t code;
    const char16_t* icon;
};
constexpr kind_row_t kinds[] = {
    {st_cpt, u"wld/32_cpt"}, {st_cty, u"wld/32_cty"}, {st_vlg, u"wld/32_vlg"}, {sk_dgn, u"wld/32_dgn"}};
// Pass value of an impassable cell.
constexpr int32_t pass_impassable = 6;
// Confirmation box flag of the clearing of the marks.
constexpr int32_t cfm_flags = 0x20000;

const Str& tn(const char16_t* key) { return get_text(key).n; }

// A site's caption, with the travel time while estimates are on.
Str caption(const wsite_t& s) { return site_caption(s, wld_tvl_lmt != 0 ? 1 : 0); }

// data is stored as a bare pointer that act casts back by command value: a wsite_t for wc_site, a
// site_list_t for wc_list.
li_t* add(menu_t* m, int32_t id, const Str& text, li_t* parent, void* data = nullptr)
{
    li_t* it = m->add_value_item(id, text, parent);
    it->data = data;
    return it;
}

void disable_if(li_t* it, bool off)
{
    if (off)
        it->flags |= lif_disabled;
}

// "text (n)..." of the items that open a list.
Str count_text(const Str& text, size_t n) { return str_fmt(u"%s (%d)...", text, int32_t(n)); }

// Looks at the site's own cell alone, so a larger site counts once that cell is explored, whatever
// the rest of its footprint.
bool explored(const wsite_t& s) { return wld_map().is_explored(s.x, s.y); }

// A number box for a menu setting; 0 labelled "none" where asked.
void number_box(int32_t& v, int32_t hi, const char16_t* caption, bool none_label)
{
    std::vector<Str> labels;
    if (none_label)
        labels.push_back(tn(u"s_none"));
    // The box works on a copy, so a box that returns false leaves the setting as it was.
    int32_t got = v;
    if (z_trk_box(got, 0, hi, 1, {}, tn(caption), nullptr, 0, labels))
        v = got;
}

}  // namespace wld_cmds_impl

void wld_cmds_t::build(menu_t* m)
{
    using namespace wld_cmds_impl;
    // Items of an earlier build point into these lists, so that menu must be finished before
    // building again.
    lists.clear();
    // An index equal to the path's length means that no step is left, and then neither pause nor
    // resume is offered.
    if (!wld_travel_path.empty() && wld_travel_idx < int32_t(wld_travel_path.size())) {
        if (time_speed > 0)
            add(m, wc_pause, tn(u"s_tvl_pus"), nullptr);
        else
            add(m, wc_resume, tn(u"s_tvl_rsm"), nullptr);
    }
    Str here = tn(u"s_tvl_hre");
    if (wld_tvl_lmt != 0) {
        Str est;
        here += u" ";
        here += travel_time_estimate(cell, est);
    }
    li_t* h = add(m, wc_here, here, nullptr);
    const wmap_t& w = wld_map();
    // contains comes first: the later tests read the map at this cell and are reached only when it
    // lies on the map.
    disable_if(h, !w.contains(cell) || w.pass_at(cell.x, cell.y) == pass_impassable ||
                      !w.is_explored(cell.x, cell.y) || cell == wld_player_cell());
    if (site && site->type != 14 && site->type != 15)
        add(m, (site->flags & sf_marked) ? wc_unmark : wc_mark, tn((site->flags & sf_marked) ? u"s_mrk_del" : u"s_mrk_loc"),
            nullptr);
    if (short_menu)
        return;
    if (wld_menu_cfg & wms_marked) {
        if (wld_mkr_mis > 0)
            m->add_title(tn(u"s_tvl_mrk"), nullptr);
        // A deque keeps its elements in place as more are added at the end; with a vector the next
        // emplace_back could leave &all in an earlier item dangling.
        site_list_t& all = lists.emplace_back();
        for (wsite_t* s : sites_all()) {
            if (!(s->flags & sf_marked))
                continue;
            // Tested before the push, so the size is the number of marked sites already met: with
            // a limit of 3 and 5 marked sites, the first three get items and all five enter the
            // list.
            if (int32_t(all.size()) < wld_mkr_mis)
                add(m, wc_site, caption(*s), nullptr, s);
            all.push_back(s);
        }
        // A limit of 0 folds the section into one counted item. Otherwise the "all" item appears
        // only when sites were left out: 5 marked with a limit of 3 adds it, exactly 3 does not.
        if (wld_mkr_mis < 1)
            disable_if(add(m, wc_list, count_text(tn(u"s_tvl_mrk"), all.size()), nullptr, &all), all.empty());
        else if (all.empty())
            disable_if(add(m, 0, tn(u"s_none"), nullptr), true);
        else if (int32_t(all.size()) > wld_mkr_mis)
            add(m, wc_list, count_text(tn(u"s_all"), all.size()), nullptr, &all);
    }
    if (wld_menu_cfg & wms_nearest) {
        m->add_title(tn(u"s_tvl_ner"), nullptr);
        for (const kind_row_t& k : kinds)
            if (wsite_t* s = site_nearest_pty(k.code, sff_explored))
                add(m, wc_site, caption(*s), nullptr, s);
    }
    if (wld_menu_cfg & wms_explored) {
        m->add_title(tn(u"s_tvl_exp"), nullptr);
        for (const kind_row_t& k : kinds) {
            // Added without text because its children need a parent at once, while the caption
            // needs the count known after the loop.
            li_t* sub = m->add_value_item(0, Str(), nullptr);
            site_list_t& all = lists.emplace_back();
            for (wsite_t* s : sites_all())
                if (explored(*s) && site_type_matches(s->type, k.code)) {
                    if (int32_t(all.size()) < wld_exp_mis)
                        add(m, wc_site, caption(*s), sub, s);
                    all.push_back(s);
                }
            if (int32_t(all.size()) > wld_exp_mis)
                add(m, wc_list, count_text(tn(u"s_all"), all.size()), sub, &all);
            Str text = str_fmt(u"%s (%d)", site_types_table(k.code).n, int32_t(all.size()));
            if (wld_exp_mis == 0)
                text += u"...";
            sub->txt.set_text(text, {0, 0}, 0, nullptr, 0);
            sub->set_icon(k.icon, nullptr);
            disable_if(sub, all.empty());
        }
    }
    m->add_title(tn(u"s_others"), nullptr);
    li_t* cfg = m->add_value_item(0, tn(u"s_cfg"), nullptr);
    add(m, wc_mrk_clr, str_cat_wcs(tn(u"s_mrk_clr"), u"..."), cfg);
    add(m, wc_mrk_max, str_cat_wcs(tn(u"s_mrk_max"), u"..."), cfg);
    add(m, wc_exp_max, str_cat_wcs(tn(u"s_exp_max"), u"..."), cfg);
    add(m, wc_tvl_max, str_cat_wcs(tn(u"s_tvl_max"), u"..."), cfg);
    if (world_kind == wk_generated)
        add(m, wc_tvl_chk, str_cat_wcs(tn(u"s_tvl_chk"), u"..."), cfg);
    m->add_title(tn(u"s_show_menus"), cfg);
    const std::pair<int32_t, const char16_t*> checks[] = {
        {wc_show_mrk, u"s_tvl_mrk"}, {wc_show_ner, u"s_tvl_ner"}, {wc_show_exp, u"s_tvl_exp"}, {wc_show_oth, u"s_others"}};
    // The id less 50 is the bit number: wc_show_exp, 53, gives 1 << 3 = 0x8, which is
    // wms_explored. Renumbering these ids would break the match with the section bits, here and in
    // act.
    for (const auto& [id, key] : checks)
        add(m, id, tn(key), cfg)->set_check((wld_menu_cfg & (1 << (id - 50))) != 0);
    if (wld_menu_cfg & wms_party) {
        add(m, wc_pc_info, str_fmt(u"%s %s", tn(u"pc_info"), mk_key_cap('c', 0)), nullptr)->key = 'c';
        add(m, wc_vp_pty, str_fmt(u"%s %s", tn(u"s_vp_to_pty"), mk_key_cap('h', 0)), nullptr)->key = 'h';
    }
}

void wld_cmds_t::act(const li_t* it)
{
    using namespace wld_cmds_impl;
    if (it == nullptr)
        return;
    switch (it->value) {
    case wc_here: wld_travel_to(cell, true); break;
    case wc_pc_info:
        u_dlg_show_pty();  // the first member, with the party to page through
        break;
    case wc_vp_pty: centre_on_party(); break;
    case wc_resume: time_speed = last_time_speed; break;
    case wc_pause: time_speed = 0; break;
    case wc_mark:
        if (site)
            site->flags |= sf_marked;
        break;
    case wc_unmark:
        if (site)
            site->flags &= ~sf_marked;
        break;
    case wc_mrk_clr:
        if (z_cfm_box(box_default, box_default, cfm_flags))
            for (wsite_t* s : sites_all())
                s->flags &= ~sf_marked;
        break;
    case wc_mrk_max: number_box(wld_mkr_mis, 50, u"s_mrk_max", false); break;
    case wc_exp_max: number_box(wld_exp_mis, 50, u"s_exp_max", false); break;
    case wc_tvl_max: number_box(wld_tvl_lmt, 10, u"s_tvl_max", true); break;
    // The generated world's sight radius bounds the check.
    case wc_tvl_chk: number_box(wld_tvl_chk, 8, u"s_tvl_chk", true); break;
    case wc_show_mrk: case wc_show_ner: case wc_show_exp: case wc_show_oth:
        wld_menu_cfg ^= 1 << (it->value - 50);
        break;
    case wc_list:
        if (it->data)
            site_list_dialog(*static_cast<const site_list_t*>(it->data));
        break;
    case wc_site:
        // Travels to the site's own cell; the clicked cell plays no part here.
        if (const auto* s = static_cast<const wsite_t*>(it->data))
            wld_travel_to({s->x, s->y}, true);
        break;
    default: break;
    }
}

int32_t world_map_command(int32_t x, int32_t y, wsite_t* site, bool short_menu)
{
    wld_cmds_t c;
    c.cell = {x, y};
    c.site = site;
    c.short_menu = short_menu;
    menu_t* m = ui_menu_begin(0, 320, 2);
    c.build(m);
    // The run's result is read as the chosen item, not as a number, because act needs its data as
    // well as its value; null means no choice.
    const auto* it = reinterpret_cast<const li_t*>(m->run_at_mouse(mf_item));
    c.act(it);
    return it ? it->value : 0;
}
