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
#include "app/input.h"
#include "scenes/map_scene_bases.h"
#include "scenes/wld_mm_draw.h"
#include "scenes/wld_draw.h"
#include "story/gen_quests.h"
#include "story/guild.h"
#include "story/job_reveal.h"
#include "units/party/u_pty.h"
#include "units/ui/u_itms_dlg.h"
#include "world/sites.h"
#include "world/wld_mm.h"
#include "world/wld_mm.h"
#include "world/wld_pty.h"
#include "world/wmap.h"
#include "world/wsite.h"

namespace gen_quest_dlg_impl {

// Shows generated quests to the player and carries out the answer. One kept window serves offers,
// hand-ins and plain views; gen_quest_dlg runs it and passes the result on to accepting, handing
// in or abandoning, which edit the state behind gen_quest_st() and then call gen_quest_changed.
// The town bar opens the same window and is rebuilt only when the state's revision or the site
// differs from the last build. The marks on the world map and the mini-map, and the tips of a
// cell, all come from one list that gen_quest_markers gathers anew on each call.
constexpr int32_t gen_quest_dlg_w = 640, gen_quest_dlg_h = 800;
// Result of the second button.
constexpr int32_t gen_quest_res_second = -3;
// Items handed to the party without a window.
constexpr int32_t gen_quest_itms_quiet = 12;
// Factor of the random items of a hand-in.
constexpr int32_t gen_quest_itm_pct = 50;
// Seed offset of a hand-in's random items per quest id.
constexpr int32_t gen_quest_seed_mul = 97;
// Width of the window's two buttons.
constexpr int32_t gen_quest_btn_w = 256;
// Quest bar height and its button size.
constexpr int32_t gen_quest_bar_h = 96, gen_quest_bar_btn = 64;

const Str& tx(const char16_t* key) { return get_text(key).n; }

// Quest window: made once and kept; the large icon in the title row, the text in the client.
class gen_quest_dlg_t : public dlg2_t {
public:
    wnd_t* icon = nullptr;
    btn_t* main_btn = nullptr;
    btn_t* second_btn = nullptr;
    ~gen_quest_dlg_t() override;
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
};

// Set by gen_quest_dlg_make and cleared by the destructor, so a window that was destroyed is made
// again instead of being reached through a stale pointer.
gen_quest_dlg_t* gen_quest_the_dlg = nullptr;

gen_quest_dlg_t::~gen_quest_dlg_t()
{
    if (gen_quest_the_dlg == this)
        gen_quest_the_dlg = nullptr;
}

void gen_quest_dlg_t::create()
{
    dlg2_t::create();
    client->text_pad = {16, 16, 16, 16};
    // No standard buttons: the row holds the window's own two.
    btn_row->set_visible(true);
    icon = add_title_img(u"ico/qst_2_0_32", Str(), 0);
    // Both captions start empty because gen_quest_run_window sets them for each quest and mode.
    second_btn = add_icon_caption_btn(u"ico/rfs", Str(), Str(), ws_dock_left);
    main_btn = add_icon_caption_btn(u"ico/ok", Str(), Str(), ws_dock_right);
    // Room for "Abandon quest" and its translations on one line.
    for (btn_t* b : {second_btn, main_btn})
        b->set_size(gen_quest_btn_w, b->h);
}

bool gen_quest_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    // Each button ends the modal run with its own result, so gen_quest_dlg can tell a refusal or
    // an abandonment from the window merely being closed. Everything else goes to the base window.
    if (m.code == UI_COMMAND && sender != nullptr) {
        if (sender == main_btn) {
            try_end(modal_ok, sender);
            return true;
        }
        if (sender == second_btn) {
            try_end(gen_quest_res_second, sender);
            return true;
        }
    }
    return dlg2_t::on_msg(m, sender);
}

gen_quest_dlg_t* gen_quest_dlg_make()
{
    if (gen_quest_the_dlg)
        return gen_quest_the_dlg;
    auto d = std::make_unique<gen_quest_dlg_t>();
    rect_t r{0, 0, gen_quest_dlg_w, gen_quest_dlg_h};
    ui_setup_wnd(d.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    d->flags = 0;
    // Ownership passes to the UI registry here; the global is only a borrowed pointer.
    gen_quest_the_dlg = ui_create_reg(std::move(d));
    return gen_quest_the_dlg;
}

// Puts a quest back to its unstarted condition, so that one given up, or a world quest just
// completed, begins from zero when it is taken again.
void gen_quest_reset_prg(gen_quest_t& q)
{
    q.state = 0;
    q.ok_n = 0;
    for (gen_quest_obj_t& o : q.objs)
        o.prg = 0;
}

// The bar of the town scene: one button per quest offered at the current site.
class gen_quest_bar_t : public tool_bar_t {
public:
    ~gen_quest_bar_t() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
};

gen_quest_bar_t* gen_quest_the_bar = nullptr;
// Revision and site the present bar was built for. gen_quest_bar_refresh compares both before it
// reuses the bar.
int32_t gen_quest_bar_rev = -1;
int32_t gen_quest_bar_site = -1;

gen_quest_bar_t::~gen_quest_bar_t()
{
    // The comparison matters if an older bar dies after its successor is registered: the pointer
    // to the new one then stays.
    if (gen_quest_the_bar == this)
        gen_quest_the_bar = nullptr;
}

bool gen_quest_bar_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    // The buttons carry the quest id as their window id, so a positive id from a sender other than
    // the bar itself names a quest.
    if (m.code == UI_COMMAND && sender != nullptr && sender != this && sender->id > 0) {
        const int32_t id = sender->id;
        // The list of offers also holds quests ready to be handed in; the complete bit decides
        // which of the two windows opens.
        gen_quest_open_dlg(id, (gen_quest_get(id).state & aqs_complete) ? aqm_hand_in : aqm_offer);
        return true;
    }
    return tool_bar_t::on_msg(m, sender);
}

}  // namespace gen_quest_dlg_impl

// The window in a mode: the result of its modal run.
int32_t gen_quest_run_window(const gen_quest_t& q, int32_t mode)
{
    using namespace gen_quest_dlg_impl;
    const gen_quest_win_t w = gen_quest_window_of(q, mode);
    const Str text = gen_quest_text(q, mode);
    gen_quest_trace(str_fmt(u"window %s | %s | second=%d %s | run=%d", w.title, w.btn, int32_t(w.second_shown), w.second, w.run));
    // A hook, when set, answers in place of the window. The trace comes before it, so the title
    // and captions are recorded either way.
    if (const auto& f = gen_quest_hooks().dlg)
        return f(q.id, mode);
    gen_quest_dlg_t* d = gen_quest_dlg_make();
    d->set_title(w.title);
    if (d->icon)
        d->icon->set_img_name(gen_quest_icon(q, true).c_str(), nullptr);
    d->main_btn->set_icon_text(u"ico/ok", w.btn, false);
    d->second_btn->set_icon_text(w.second_ico.c_str(), w.second, false);
    // The window is reused, so title, icon, captions and visibility must all be set on each run,
    // or those of the previous quest would remain.
    d->second_btn->set_visible(w.second_shown);
    d->client->set_text(text, true);
    // The 32 matches the client's text padding of 16 on both sides, which leaves 640 - 32 = 608
    // for the width of the text.
    d->fit_client(gen_quest_dlg_w - 32, gen_quest_dlg_h - d->chrome_h() - 32);
    return d->run_modal(w.run, 0);
}

bool gen_quest_confirm(const Str& text)
{
    if (const auto& f = gen_quest_hooks().confirm)
        return f(text);
    return z_cfm_box(text, box_default, 0);
}

// Derives title, captions and run flags from the quest's kind and the mode bits without touching
// any window, so gen_quest_run_window can trace the result before showing it. The offer bit is
// tested first; a mode with neither the offer nor the hand-in bit is a plain view.
gen_quest_win_t gen_quest_window_of(const gen_quest_t& q, int32_t mode)
{
    using gen_quest_dlg_impl::tx;
    gen_quest_win_t w;
    const bool offer = (mode & aqm_offer) != 0;
    const bool plain_no_site = q.kind != aqk_world && q.bsite == 0;
    w.btn = tx(u"ok");
    if (offer) {
        w.title = q.kind == aqk_world ? str_fmt(tx(u"s_wqst").c_str(), q.n) : tx(u"qst_new");
        // An ordinary quest without a begin site keeps the plain "ok" caption, since there is no
        // choice to make.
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
    // A world quest can be refused while it is offered but shows no button for abandoning it
    // later. An ordinary quest shows the second button in every mode, provided it has a begin
    // site.
    w.second_shown = q.kind == aqk_world ? offer : q.bsite != 0;
    // An ordinary quest without a begin site can only be accepted.
    w.run = offer && plain_no_site ? drf_no_escape : 0;
    return w;
}

bool gen_quest_open_dlg(int32_t id, int32_t mode) { return gen_quest_dlg(gen_quest_get(id), mode); }

// Returns true when the main button was pressed, also in a plain view. It does not report whether
// accepting or handing in succeeded, so a caller that depends on that must check the state, as
// gen_quest_enter_cell does.
bool gen_quest_dlg(gen_quest_t& q, int32_t mode)
{
    using namespace gen_quest_dlg_impl;
    // The id is copied before the modal run and the quest is looked up by it afterwards, so
    // nothing below relies on q still being valid.
    const int32_t id = q.id;
    const int32_t res = gen_quest_run_window(q, mode);
    if (res == gen_quest_res_second) {
        // Refusing an offer changes nothing. Outside an offer the same button abandons the quest,
        // but only after a confirmation.
        if (!(mode & aqm_offer) && gen_quest_confirm(str_fmt(u"%s: %s? ", tx(u"s_abdn_qst"), gen_quest_get(id).n)))
            gen_quest_abandon(id);
        return false;
    }
    if (res != modal_ok)
        return false;
    if (mode & aqm_hand_in)
        gen_quest_hand_in(id);
    else if (mode & aqm_offer)
        gen_quest_accept(id);
    return true;
}

// Takes an active quest out of the list and wipes its progress; an id that is not active is
// ignored. The cells in st.wld are not touched here.
void gen_quest_abandon(int32_t id)
{
    gen_quest_state_t& st = gen_quest_st();
    if (!gen_quest_active(id))
        return;
    gen_quest_t& q = gen_quest_get(id);
    gen_quest_log(u"s_abdn_qst", q);
    std::erase(st.my, id);
    gen_quest_dlg_impl::gen_quest_reset_prg(q);
    gen_quest_changed();
}

// Returns false when the quest is not active or its rewards cannot be resolved. Both checks come
// before the quest lists are changed, so after a failure the quest is still active.
bool gen_quest_hand_in(int32_t id)
{
    using namespace gen_quest_dlg_impl;
    gen_quest_state_t& st = gen_quest_st();
    if (!gen_quest_active(id))
        return false;
    gen_quest_t& q = gen_quest_get(id);
    // A copy, because resolving the placeholders rewrites the list while the quest's own rewards
    // must stay as they are.
    std::vector<itm2_t> items = q.rwds;
    {
        const uint32_t kept = crt_state();
        // Seeding from month and id gives the same draws for the same quest within a month, so
        // trying again does not reroll the items. Quest 3 adds 3 * 97 = 291 to the month's seed.
        // The previous generator state is put back before the result is checked, so other random
        // draws go on undisturbed.
        crt_srand(uint32_t(gen_quest_month_seed()) + uint32_t(id) * uint32_t(gen_quest_seed_mul));
        const int32_t r = resolve_placeholders(items, std::max(plyr_pty().lv(), 1), gen_quest_itm_pct);
        crt_srand(kept);
        if (r < 0)
            return false;
    }
    gen_quest_trace(str_fmt(u"hand in %d rewards=%d", id, int32_t(items.size())));
    if (!items.empty())
        itms_got_dlg(items, gen_quest_itms_quiet, Str(), Str());
    if (q.flags & aqf_joins_guild)
        alv_join(0);
    st.last_done = id;
    gen_quest_log(u"s_done_qst", q);
    std::erase(st.my, id);
    if (q.kind == aqk_world) {
        const pt_t at = plyr_wld_pty().pt;
        // Only the entry on the party's own cell is freed. The quest is reset and not listed as
        // done, so a later placement can use it again.
        std::erase_if(st.wld, [&](const gen_quest_cell_t& c) { return c.id == id && c.pt == at; });
        gen_quest_reset_prg(q);
        game_cmd_post(gcmd_done_kind, gcmd_kind_wqst_done);
    } else {
        st.done.push_back(id);
        // An ordinary quest is finished for good: its id moves to the done list and its record is
        // dropped, so q must not be read after this.
        st.map.erase(id);
    }
    gen_quest_changed();
    return true;
}

void gen_quest_accept(int32_t id)
{
    gen_quest_state_t& st = gen_quest_st();
    if (gen_quest_active(id))
        return;
    const gen_quest_t& q = gen_quest_get(id);
    if (q.id == 0)
        return;
    // Copied now because generating below may rebuild the quest records; the log call fetches the
    // quest again for the same reason.
    const int32_t esite = q.esite;
    // The first accepted quest with this flag switches the world quests on. Generating has to come
    // before placing, which takes only ids that have a record in st.map.
    if ((q.flags & aqf_world_on) && !st.wld_on) {
        st.wld_on = 1;
        gen_quest_generate();
        gen_quest_place_wld_qsts();
    }
    gen_quest_log(u"qst_new", gen_quest_get(id));
    st.my.push_back(id);
    if (esite != 0)
        job_reveal_site(esite, true);
    gen_quest_changed();
}

// Shows the bar only in a town scene of a generated world whose site has offers. Otherwise an
// existing bar is hidden and kept for reuse.
void gen_quest_bar_refresh()
{
    using namespace gen_quest_dlg_impl;
    const gen_quest_state_t& st = gen_quest_st();
    const bool town = world_kind == wk_generated && scene_kind == 4;
    const int32_t site = town ? cur_site_id() : 0;
    const auto it = st.offers.find(site);
    const bool any = town && it != st.offers.end() && !it->second.empty();
    if (!any) {
        if (gen_quest_the_bar)
            gen_quest_the_bar->set_visible(false);
        return;
    }
    // Both must match: another site may have other offers under the same revision, and a new
    // revision may change the offers of the same site.
    if (gen_quest_the_bar && gen_quest_bar_rev == st.rev && gen_quest_bar_site == site) {
        gen_quest_the_bar->set_visible(true);
        return;
    }
    if (gen_quest_the_bar)
        ui_destroy_wnd(gen_quest_the_bar);
    gen_quest_bar_rev = st.rev;
    gen_quest_bar_site = site;
    auto b = std::make_unique<gen_quest_bar_t>();
    // Above the bottom panel row; before the first layout that row is not measured yet.
    const int32_t bottom = pnl_bottom > 0 ? pnl_bottom : ui_screen_size().h - 72;
    // With a bottom of 1008 the bar starts at 912. Its 96 hold one button of 64 and the padding of
    // 16 on both sides.
    const rect_t r{pnl_col_x + 8, bottom - gen_quest_bar_h, gen_quest_bar_h, gen_quest_bar_h};
    ui_setup_wnd(b.get(), 0, current_scene_wnd(), &r, 0, 0, nullptr);
    gen_quest_the_bar = ui_create_reg(std::move(b));
    gen_quest_the_bar->bg_color = 0;
    gen_quest_the_bar->pad = {16, 16, 16, 16};
    gen_quest_the_bar->set_btn_size(gen_quest_bar_btn, gen_quest_bar_btn);
    for (int32_t id : it->second) {
        // The quest id becomes the button's id, which on_msg reads back.
        tool_btn_t* btn = gen_quest_the_bar->add_btn(nullptr, id, 0, 0, 0);
        btn->set_icon(gen_quest_icon(gen_quest_get(id), false).c_str());
        btn->use_icon_skin();
        btn->set_tip(str_fmt(u"#qst_%d", id), 0);
    }
    gen_quest_the_bar->layout();
    gen_quest_trace(str_fmt(u"quest bar site=%d buttons=%d", site, int32_t(it->second.size())));
}

void gen_quest_log_fill(lv_t& l)
{
    for (const gen_quest_log_item_t& it : gen_quest_log_items())
        l.add_item(it.text, Str(), texture_if_exists(it.icon), 0, it.id, nullptr, nullptr);
}

// Builds the marks in the order offers, world quests, targets. Later ones are drawn over earlier
// ones, and a cell's tip lists them in the same order.
std::vector<gen_quest_marker_t> gen_quest_markers()
{
    const gen_quest_state_t& st = gen_quest_st();
    std::vector<gen_quest_marker_t> out;
    for (const auto& [site, list] : st.offers) {
        const wsite_t* s = site_exact(site);
        if (!s || list.empty())
            continue;
        // A site gets a single mark however many quests it offers: the first in its list, unless
        // one is complete, which then takes precedence.
        int32_t pick = list.front();
        for (int32_t id : list)
            if (gen_quest_get(id).state & aqs_complete) {
                pick = id;
                break;
            }
        // The lowest row of the site's area: its name is written over the top row.
        const int32_t side = site_size_by_type(s->type);
        const gen_quest_t& q = gen_quest_get(pick);
        // A site of side 3 at row 10 gets its mark at row 12; a side below 1 counts as 1.
        out.push_back({{s->x, s->y + std::max(side, 1) - 1}, gen_quest_icon(q, false), pick, gen_quest_icon(q, true)});
    }
    for (const gen_quest_cell_t& c : st.wld)
        out.push_back({c.pt, gen_quest_icon(gen_quest_get(c.id), false), c.id, gen_quest_icon(gen_quest_get(c.id), true)});
    for (const gen_quest_tgt_t& t : st.tgts) {
        pt_t at = pt_none;
        // For these two types the target id names a party, so its position is looked up on each
        // call and the mark follows it. For other types the id names a site.
        if (t.type == aot_mons || t.type == aot_wmons) {
            if (const wld_pty_t* p = wld_pty_find(t.id))
                at = p->pt;
        } else if (const wsite_t* s = site_exact(t.id)) {
            at = {s->x, s->y};
        }
        // A target whose party or site is not found gets no mark.
        if (at != pt_none) {
            const Str icon = gen_quest_tgt_icon(gen_quest_get(t.qst).kind);
            out.push_back({at, icon, t.qst, icon});
        }
    }
    return out;
}

void gen_quest_draw_markers(int32_t mini)
{
    if (world_kind != wk_generated)
        return;
    if (mini != 0) {
        // The mini-map calls back while it draws its quest layer: the large icon at half the icon
        // rectangle, pulsing; the mark under the mouse takes the hover with its quest's text.
        mm_state_t& mm = mm_state();
        const pt_t mouse = mouse_logical_pos();
        for (const gen_quest_marker_t& m : gen_quest_markers()) {
            const rect_t r = minimap_icon_rect(m.pt);
            draw_tex_pulse_half(texture_if_exists(m.icon_mm), r);
            if (mm.hot_ok && r.contains(mouse)) {
                mm.hot_kind = 2;
                // If several marks lie under the mouse, the last one in the list supplies the
                // text.
                mm.tip_text = gen_quest_mark_text(gen_quest_get(m.qst));
                minimap_hot_frame(r);
            }
        }
        return;
    }
    // The world map draws its marks in one render phase of its own scene; calls at other times do
    // nothing.
    if (scene_kind != 1 || ui_render_phase != 1)
        return;
    const map_vp_t& v = wld_view();
    for (const gen_quest_marker_t& m : gen_quest_markers())
        if (tex_t* t = texture_if_exists(m.icon))
            draw_tex(t, v.cell_rect(m.pt));
}

Str gen_quest_mark_text(const gen_quest_t& q)
{
    return q.kind == aqk_world ? gen_quest_text(q, aqm_view) : gen_quest_summary(q);
}

// Joins the texts of all marks on the cell, each followed by a rule. The result is empty for a
// cell without marks and outside a generated world.
Str gen_quest_marker_tip(pt_t cell)
{
    Str out;
    if (world_kind != wk_generated)
        return out;
    for (const gen_quest_marker_t& m : gen_quest_markers())
        if (m.pt == cell) {
            out += gen_quest_mark_text(gen_quest_get(m.qst));
            out += u"<hr>";
        }
    return out;
}

