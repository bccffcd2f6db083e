#include "story/qst_trk.h"

#include <algorithm>

#include "app/game_mode.h"
#include "app/input.h"
#include "app/mtxt_text.h"
#include "app/overlays.h"
#include "app/scene.h"
#include "base/align.h"
#include "base/ini.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "gui/ctl_fact.h"
#include "gui/wnd.h"
#include "gui/wnd_held.h"
#include "scenes/adv_scene.h"
#include "scenes/loc_scene.h"
#include "story/gen_quests.h"
#include "story/job_txt.h"
#include "story/qst.h"
#include "scenes/scn_opts.h"
#include "units/party/u_pty.h"
#include "world/pty_travel.h"
#include "world/site_texts.h"
#include "world/sites.h"
#include "world/wld_mm.h"

namespace qst_trk_impl {

// The tracker's first size and the width it keeps whatever the mini-map's width.
constexpr int32_t trk_w_min = 256, trk_w_max = 320;
// The header bar over the map scenes; the gap above the tracker.
constexpr int32_t head_h = 48, top_gap = 8;
// Alignment: the screen's top right corner.
constexpr int32_t trk_align = al_top | al_right;

// The tracker's window; empty once destroyed.
wnd_held_t<wnd_t> trk;

const Str& txt(const char16_t* key) { return get_text(key).n; }

bool trk_alive() { return trk != nullptr; }

// The link under the mouse in the tracker's text: its hot spot's id. Taken at the pointer's own
// point, which a click moves to: the hot spot the last frame drew is another (or none) when the
// pointer came onto the link in the same batch of events as the click.
Str hovered_link(const wnd_t& w)
{
    mtxt_tip_hit_t hit;
    if (mtxt_hot_spot_hit(w.mtext, w.text_pos(), mouse_logical_pos(), hit))
        return hit.own_text;
    return Str();
}

// Drops the last character only when it is the line break the lines end in.
void drop_last_nl(Str& s)
{
    if (!s.empty() && s.at(s.len() - 1) == u'\n')
        s.drop_back(1);
}

}  // namespace qst_trk_impl

Str qst_trk_text()
{
    namespace d = qst_trk_impl;
    const int32_t n = qst_count() + int32_t(plyr_pty().jobs.size()) + gen_quest_count();
    if (n == 0)
        return Str();
    const int32_t exp = qst_trks_exp != 0 ? 1 : 0;
    const Str ico = str_fmt(u"<ico=ico/%s t=\"%s\">", str_fmt(u"_s_exp_%d", exp),
                            Str(exp ? u"$s_collapse_all" : u"$s_expand_all"));
    const Str title = str_fmt(u"%s (%d)<r>%s</r>", d::txt(u"s_qsts"), n, ico);
    Str out = str_fmt(u"<f=b+ c=y>%s</f>\n", str_fmt(u"<t=\"%s\">%s</t>", Str(u"$s_qsts_nd"), title));
    if (!exp)
        return out;
    out += u"<dy=4>";
    if (!qst_st().my.empty())
        out += qst_log_text();
    if (world_kind == wk_generated && !gen_quest_st().my.empty())
        gen_quest_log_text(out);
    if (!plyr_pty().jobs.empty())
        out += jobs_track_lines();
    d::drop_last_nl(out);
    return out;
}

int32_t qst_trk_top()
{
    namespace d = qst_trk_impl;
    const loc_mm_state_t& lmm = loc_mm_state();
    const int32_t side = lmm.shown ? lmm.rect.h : 0;
    return d::top_gap + d::head_h + std::max(0, mm_state().height) + std::max(0, side);
}

wnd_t* qst_trk_wnd() { return qst_trk_impl::trk_alive() ? qst_trk_impl::trk : nullptr; }

void qst_trk_update()
{
    namespace d = qst_trk_impl;
    if (qst_trk_dirty == 0)
        return;
    qst_trk_dirty = 0;
    const bool wanted = show_qst_trks != 0 && scene_kind >= 1 && scene_kind <= 5 && !minimap_is_max();
    const Str text = wanted ? qst_trk_text() : Str();
    if (text.empty()) {
        if (d::trk_alive())
            d::trk->show(false);
        return;
    }
    if (!d::trk_alive()) {
        d::trk = ui_new_overlay(0, 0, d::trk_w_min, d::trk_w_min);
        d::trk->set_style(d::trk->style | ws_auto_h);
        d::trk->bg_color = 0xB0101418;
        d::trk->text_pad = {8, 8, 6, 6};
    }
    const int32_t mm_w = mm_state().height > 0 ? minimap_size().w : 0;
    d::trk->set_size(std::clamp(mm_w, d::trk_w_min, d::trk_w_max), d::trk->h);
    d::trk->show(true);
    d::trk->set_text(text, true);
    align_on_screen(d::trk, d::trk_align, {0, 0, qst_trk_top(), 0});
}

bool qst_link_target(const Str& link, qst_link_tgt_t& out)
{
    out = qst_link_tgt_t{};
    int32_t id = 0;
    const std::u16string_view v = link.view();
    if (v.starts_with(u"#wsite_") && ini_parse_int(link.c_str() + 7, id)) {
        const wsite_t* s = site_exact(id);
        if (!s)
            return false;
        out.site = id;
        out.cell = {s->x, s->y};
        return true;
    }
    if (v.starts_with(u"#job_") && ini_parse_int(link.c_str() + 5, id)) {
        out.job = true;
        return job_target_cell(id, out.site, out.cell);
    }
    return false;
}

void qst_trk_on_msg(const ui_msg_t& m, wnd_t* wnd)
{
    namespace d = qst_trk_impl;
    if (wnd == nullptr || wnd != qst_trk_wnd())
        return;
    const bool click = m.code == UI_COMMAND;
    if (!click && m.code != UI_HOVER_CHG)
        return;
    const Str link = d::hovered_link(*wnd);
    if (click && (link.equals(u"$s_expand_all") || link.equals(u"$s_collapse_all"))) {
        qst_trks_exp = qst_trks_exp != 0 ? 0 : 1;
        ++qst_trk_dirty;
        return;
    }
    qst_link_tgt_t t;
    if (!qst_link_target(link, t)) {
        if (!click)
            return;
        int32_t id = 0;
        if (world_kind == wk_generated && link.view().starts_with(u"#qst_") && ini_parse_int(link.c_str() + 5, id))
            gen_quest_open_dlg(id, aqm_view);
        else
            jobs_qst_log();
        return;
    }
    if (scene_kind != 1) {
        if (click)
            jobs_qst_log();
        return;
    }
    if (!click) {
        set_bottom_hint(str_fmt(u"<ico24=kb/m_l> %s", d::txt(u"s_tvl_ato")));
        return;
    }
    // The journey first: the notice runs until its floating text has shown, after any text still
    // floating over the party (the one of the town just left, say), and the journey must not wait
    // for that.
    if (!wld_travel_to(t.cell, true))
        return;
    scene_notice(t.site != 0 ? str_fmt(d::txt(u"mov_to_fmt").c_str(), site_link_by_id(t.site)) : d::txt(u"mov_to_dst"),
                 0);
}
