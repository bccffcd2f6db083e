// The generated quests' window with what its buttons do, the town's quest bar, and the quest
// markers of the world map.
#include <algorithm>
#include <memory>

#include "app/ani.h"
#include "app/draw.h"
#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/mtxt_layout.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/screen.h"
#include "app/tex.h"
#include "base/game_cmd.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/dlg.h"
#include "gui/lv.h"
#include "gui/tool_bar.h"
#include "items/stock.h"
#include "maps/geo.h"
#include "maps/map_vp.h"
#include "scenes/map_scene_bases.h"
#include "scenes/wld_draw.h"
#include "story/gen_quests.h"
#include "story/guild.h"
#include "story/job_reveal.h"
#include "units/party/u_pty.h"
#include "units/ui/u_itms_dlg.h"
#include "world/sites.h"
#include "world/wld_mm.h"
#include "world/wld_pty.h"
#include "world/wmap.h"
#include "world/wsite.h"

namespace aqst_dlg_impl {

constexpr int32_t aqst_dlg_w = 640, aqst_dlg_h = 800;
// Result of the second button.
constexpr int32_t aqst_res_second = -3;
// Items handed to the party without a window.
constexpr int32_t aqst_itms_quiet = 12;
// Factor of the random items of a hand-in.
constexpr int32_t aqst_itm_pct = 50;
// Seed offset of a hand-in's random items per quest id.
constexpr int32_t aqst_seed_mul = 97;
// Width of the window's two buttons.
constexpr int32_t aqst_btn_w = 256;
// Quest bar height and its button size.
constexpr int32_t aqst_bar_h = 96, aqst_bar_btn = 64;

const Str& tx(const char16_t* key) { return get_text(key).n; }

// Quest window: made once and kept; the large icon in the title row, the text in the client.
class aqst_dlg_t : public dlg2_t {
public:
    wnd_t* icon = nullptr;
    btn_t* main_btn = nullptr;
    btn_t* second_btn = nullptr;
    ~aqst_dlg_t() override;
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
};

aqst_dlg_t* aqst_the_dlg = nullptr;

aqst_dlg_t::~aqst_dlg_t()
{
    if (aqst_the_dlg == this)
        aqst_the_dlg = nullptr;
}

void aqst_dlg_t::create()
{
    dlg2_t::create();
    client->text_pad = {16, 16, 16, 16};
    // No standard buttons: the row holds the window's own two.
    btn_row->set_visible(true);
    icon = add_title_img(u"ico/qst_2_0_32", Str(), 0);
    second_btn = add_icon_caption_btn(u"ico/rfs", Str(), Str(), ws_dock_left);
    main_btn = add_icon_caption_btn(u"ico/ok", Str(), Str(), ws_dock_right);
    // Room for "Abandon quest" and its translations on one line.
    for (btn_t* b : {second_btn, main_btn})
        b->set_size(aqst_btn_w, b->h);
}

bool aqst_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_COMMAND && sender != nullptr) {
        if (sender == main_btn) {
            try_end(modal_ok, sender);
            return true;
        }
        if (sender == second_btn) {
            try_end(aqst_res_second, sender);
            return true;
        }
    }
    return dlg2_t::on_msg(m, sender);
}

aqst_dlg_t* aqst_dlg_make()
{
    if (aqst_the_dlg)
        return aqst_the_dlg;
    auto d = std::make_unique<aqst_dlg_t>();
    rect_t r{0, 0, aqst_dlg_w, aqst_dlg_h};
    ui_setup_wnd(d.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    d->flags = 0;
    aqst_the_dlg = ui_create_reg(std::move(d));
    return aqst_the_dlg;
}

// The window in a mode: the result of its modal run.
int32_t aqst_run_window(const aqst_t& q, int32_t mode)
{
    const aqst_win_t w = aqst_window_of(q, mode);
    const Str text = aqst_text(q, mode);
    aqst_trace(str_fmt(u"window %s | %s | second=%d %s | run=%d", w.title, w.btn, int32_t(w.second_shown), w.second, w.run));
    if (auto& f = aqst_hooks().dlg)
        return f(q.id, mode);
    aqst_dlg_t* d = aqst_dlg_make();
    d->set_title(w.title);
    if (d->icon)
        d->icon->set_img_name(aqst_icon(q, true).c_str(), nullptr);
    d->main_btn->set_icon_text(u"ico/ok", w.btn, false);
    d->second_btn->set_icon_text(w.second_ico.c_str(), w.second, false);
    d->second_btn->set_visible(w.second_shown);
    d->client->set_text(text, true);
    d->fit_client(aqst_dlg_w - 32, aqst_dlg_h - d->chrome_h() - 32);
    return d->run_modal(w.run, 0);
}

void aqst_reset_prg(aqst_t& q)
{
    q.state = 0;
    q.ok_n = 0;
    for (aqst_obj_t& o : q.objs)
        o.prg = 0;
}

bool aqst_confirm(const Str& text)
{
    if (auto& f = aqst_hooks().confirm)
        return f(text);
    return z_cfm_box(text, box_default, 0);
}

// The bar of the town scene: one button per quest offered at the current site.
class aqst_bar_t : public tool_bar_t {
public:
    ~aqst_bar_t() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
};

aqst_bar_t* aqst_the_bar = nullptr;
int32_t aqst_bar_rev = -1;
int32_t aqst_bar_site = -1;

aqst_bar_t::~aqst_bar_t()
{
    if (aqst_the_bar == this)
        aqst_the_bar = nullptr;
}

bool aqst_bar_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_COMMAND && sender != nullptr && sender != this && sender->id > 0) {
        const int32_t id = sender->id;
        aqst_open_dlg(id, (aqst_get(id).state & aqs_complete) ? aqm_hand_in : aqm_offer);
        return true;
    }
    return tool_bar_t::on_msg(m, sender);
}

}  // namespace aqst_dlg_impl

aqst_win_t aqst_window_of(const aqst_t& q, int32_t mode)
{
    using aqst_dlg_impl::tx;
    aqst_win_t w;
    const bool offer = (mode & aqm_offer) != 0;
    const bool plain_no_site = q.kind != aqk_world && q.bsite == 0;
    w.btn = tx(u"ok");
    if (offer) {
        w.title = q.kind == aqk_world ? str_fmt(tx(u"s_wqst").c_str(), q.n) : tx(u"qst_new");
        if (!plain_no_site)
            w.btn = tx(u"s_acpt");
    } else if (mode & aqm_hand_in) {
        w.title = tx(u"s_done_qst");
        w.btn = tx(u"s_done");
    } else {
        w.title = tx(u"s_view_qst");
    }
    w.second = tx(offer ? u"s_rfs" : u"s_abdn_qst");
    w.second_ico = offer ? u"ico/rfs" : u"ico/_s_0_no";
    w.second_shown = q.kind == aqk_world ? offer : q.bsite != 0;
    // An ordinary quest without a begin site can only be accepted.
    w.run = offer && plain_no_site ? drf_no_escape : 0;
    return w;
}

bool aqst_open_dlg(int32_t id, int32_t mode) { return aqst_dlg(aqst_get(id), mode); }

bool aqst_dlg(aqst_t& q, int32_t mode)
{
    using namespace aqst_dlg_impl;
    const int32_t id = q.id;
    const int32_t res = aqst_run_window(q, mode);
    if (res == aqst_res_second) {
        if (!(mode & aqm_offer) && aqst_confirm(str_fmt(u"%s: %s? ", tx(u"s_abdn_qst"), aqst_get(id).n)))
            aqst_abandon(id);
        return false;
    }
    if (res != modal_ok)
        return false;
    if (mode & aqm_hand_in)
        aqst_hand_in(id);
    else if (mode & aqm_offer)
        aqst_accept(id);
    return true;
}

void aqst_abandon(int32_t id)
{
    aqst_state_t& st = aqst_st();
    if (!aqst_active(id))
        return;
    aqst_t& q = aqst_get(id);
    aqst_log(u"s_abdn_qst", q);
    std::erase(st.my, id);
    aqst_dlg_impl::aqst_reset_prg(q);
    aqst_changed();
}

bool aqst_hand_in(int32_t id)
{
    using namespace aqst_dlg_impl;
    aqst_state_t& st = aqst_st();
    if (!aqst_active(id))
        return false;
    aqst_t& q = aqst_get(id);
    std::vector<itm2_t> items = q.rwds;
    {
        const uint32_t kept = crt_state();
        crt_srand(uint32_t(aqst_month_seed()) + uint32_t(id) * uint32_t(aqst_seed_mul));
        const int32_t r = resolve_placeholders(items, std::max(plyr_pty().lv(), 1), aqst_itm_pct);
        crt_srand(kept);
        if (r < 0)
            return false;
    }
    aqst_trace(str_fmt(u"hand in %d rewards=%d", id, int32_t(items.size())));
    if (!items.empty())
        itms_got_dlg(items, aqst_itms_quiet, Str(), Str());
    if (q.flags & aqf_joins_guild)
        alv_join(0);
    st.last_done = id;
    aqst_log(u"s_done_qst", q);
    std::erase(st.my, id);
    if (q.kind == aqk_world) {
        const pt_t at = plyr_wld_pty().pt;
        std::erase_if(st.wld, [&](const aqst_cell_t& c) { return c.id == id && c.pt == at; });
        aqst_reset_prg(q);
        game_cmd_post(gcmd_done_kind, gcmd_kind_wqst_done);
    } else {
        st.done.push_back(id);
        st.map.erase(id);
    }
    aqst_changed();
    return true;
}

void aqst_accept(int32_t id)
{
    aqst_state_t& st = aqst_st();
    if (aqst_active(id))
        return;
    const aqst_t& q = aqst_get(id);
    if (q.id == 0)
        return;
    const int32_t esite = q.esite;
    if ((q.flags & aqf_world_on) && !st.wld_on) {
        st.wld_on = 1;
        aqst_generate();
        aqst_place_wld_qsts();
    }
    aqst_log(u"qst_new", aqst_get(id));
    st.my.push_back(id);
    if (esite != 0)
        job_reveal_site(esite, true);
    aqst_changed();
}

void aqst_bar_refresh()
{
    using namespace aqst_dlg_impl;
    const aqst_state_t& st = aqst_st();
    const bool town = adv2_mode == 1 && scene_kind == 4;
    const int32_t site = town ? cur_site_id() : 0;
    const auto it = st.offers.find(site);
    const bool any = town && it != st.offers.end() && !it->second.empty();
    if (!any) {
        if (aqst_the_bar)
            aqst_the_bar->set_visible(false);
        return;
    }
    if (aqst_the_bar && aqst_bar_rev == st.rev && aqst_bar_site == site) {
        aqst_the_bar->set_visible(true);
        return;
    }
    if (aqst_the_bar)
        ui_destroy_wnd(aqst_the_bar);
    aqst_bar_rev = st.rev;
    aqst_bar_site = site;
    auto b = std::make_unique<aqst_bar_t>();
    // Above the bottom panel row; before the first layout that row is not measured yet.
    const int32_t bottom = pnl_bottom > 0 ? pnl_bottom : ui_screen_size().h - 72;
    const rect_t r{pnl_col_x + 8, bottom - aqst_bar_h, aqst_bar_h, aqst_bar_h};
    ui_setup_wnd(b.get(), 0, current_scene_wnd(), &r, 0, 0, nullptr);
    aqst_the_bar = ui_create_reg(std::move(b));
    aqst_the_bar->bg_color = 0;
    aqst_the_bar->pad = {16, 16, 16, 16};
    aqst_the_bar->set_btn_size(aqst_bar_btn, aqst_bar_btn);
    for (int32_t id : it->second) {
        tool_btn_t* btn = aqst_the_bar->add_btn(nullptr, id, 0, 0, 0);
        btn->set_icon(aqst_icon(aqst_get(id), false).c_str());
        btn->use_icon_skin();
        btn->set_tip(str_fmt(u"#qst_%d", id), 0);
    }
    aqst_the_bar->layout();
    aqst_trace(str_fmt(u"quest bar site=%d buttons=%d", site, int32_t(it->second.size())));
}

void aqst_log_fill(lv_t& l)
{
    for (const aqst_log_item_t& it : aqst_log_items())
        l.add_item(it.text, Str(), texture_if_exists(it.icon), 0, it.id, nullptr, nullptr);
}

std::vector<aqst_marker_t> aqst_markers()
{
    const aqst_state_t& st = aqst_st();
    std::vector<aqst_marker_t> out;
    for (const auto& [site, list] : st.offers) {
        const wsite_t* s = site_exact(site);
        if (!s || list.empty())
            continue;
        int32_t pick = list.front();
        for (int32_t id : list)
            if (aqst_get(id).state & aqs_complete) {
                pick = id;
                break;
            }
        // The lowest row of the site's area: its name is written over the top row.
        const int32_t side = site_size_by_type(s->type);
        out.push_back({{s->x, s->y + std::max(side, 1) - 1}, aqst_icon(aqst_get(pick), false), pick});
    }
    for (const aqst_cell_t& c : st.wld)
        out.push_back({c.pt, aqst_icon(aqst_get(c.id), false), c.id});
    for (const aqst_tgt_t& t : st.tgts) {
        pt_t at = pt_none;
        if (t.type == aot_mons || t.type == aot_wmons) {
            if (const wld_pty_t* p = wld_pty_find(t.id))
                at = p->pt;
        } else if (const wsite_t* s = site_exact(t.id)) {
            at = {s->x, s->y};
        }
        if (at != pt_none)
            out.push_back({at, aqst_tgt_icon(aqst_get(t.qst).kind), t.qst});
    }
    return out;
}

void aqst_draw_markers(int32_t mini)
{
    if (adv2_mode != 1)
        return;
    if (mini != 0) {
        // The mini-map calls back while it draws its quest layer.
        for (const aqst_marker_t& m : aqst_markers())
            if (tex_t* t = texture_if_exists(m.icon))
                draw_tex(t, minimap_icon_rect(m.pt));
        return;
    }
    if (scene_kind != 1 || ui_render_phase != 1)
        return;
    const map_vp_t& v = wld_view();
    for (const aqst_marker_t& m : aqst_markers())
        if (tex_t* t = texture_if_exists(m.icon))
            draw_tex(t, v.cell_rect(m.pt));
}

Str aqst_marker_tip(pt_t cell)
{
    Str out;
    if (adv2_mode != 1)
        return out;
    for (const aqst_marker_t& m : aqst_markers())
        if (m.pt == cell) {
            const aqst_t& q = aqst_get(m.qst);
            out += q.kind == aqk_world ? aqst_text(q, aqm_view) : aqst_summary(q);
            out += u"<hr>";
        }
    return out;
}

bool aqst_board_open()
{
    return adv2_mode == 1 && (!aqst_st().my.empty() || !aqst_st().offers.empty());
}

Str aqst_site_counters()
{
    const aqst_state_t& st = aqst_st();
    int32_t offered = 0;
    if (auto it = st.offers.find(cur_site_id()); it != st.offers.end())
        offered = int32_t(it->second.size());
    const int32_t done = int32_t(std::count_if(st.my.begin(), st.my.end(),
                                               [](int32_t id) { return (aqst_get(id).state & aqs_complete) != 0; }));
    return str_fmt(u"<t=$s_qsts><ico24=ico/qst_2_0> %d <ico24=ico/qst_2_1> %d/%d</t>", offered, done, int32_t(st.my.size()));
}
