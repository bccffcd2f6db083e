// Tutorial hints: the check and the topic window.
#include "menus/tut.h"

#include <algorithm>

#include "app/run_loop.h"
#include "app/scene.h"
#include "app/game_mode.h"
#include "app/tex.h"
#include "base/game_cmd.h"
#include "base/text_rec.h"
#include "battle/field/btl_query.h"
#include "battle/loop/btl_loop.h"
#include "battle/loop/btl_state.h"
#include "gui/box.h"
#include "gui/dlg_lv.h"
#include "items/arena/arn_state.h"
#include "menus/cfg_keys.h"
#include "units/party/u_pty.h"
#include "units/progress/u_lv_dev.h"
#include "units/record/u_unit.h"
#include "units/save/u_game_vars.h"
#include "gui/kept_dlg.h"

namespace tut_cpp {

// The topic keys by number; topic 8 has none.
constexpr const char16_t* keys[tut_count + 1] = {
    nullptr,      u"wld_mov",      u"sup",         u"spl_mat",        u"rep",       u"combat",
    u"cast_spl",  u"ao",           nullptr,        u"cir_charge",     u"cir_flanking", u"cir_cover",
    u"cir_distracted", u"hard_terr", u"arena",     u"glory",          u"lvup",
};

// Scene kinds the check looks at.
constexpr int32_t sk_world = 1, sk_battle = 7, sk_arena = 8;
// The battle's unit search of the openings topic: the first match is enough (negative word).
constexpr uint32_t ao_search = 0x80044080u;

// The one topic window (cleared when destroyed).
tut_dlg_t* the_dlg = nullptr;


// Topic n is bit n, so marks of 0x22 mean that topics 1 and 5 were shown. The cast makes the right
// shift work on plain bits.
bool shown(int32_t marks, int32_t n) { return (static_cast<uint32_t>(marks) >> n) & 1u; }

// The battle rules for the commanded unit at a new position; 0 when none applies.
int32_t battle_topic(const tut_facts_t& f)
{
    const int32_t m = f.marks, r = f.round;
    // The order of the tests is the priority: topic 5 comes before anything that looks at the unit
    // or the round.
    if (!shown(m, 5))
        return 5;
    if (!shown(m, 6) && f.caster)
        return 6;
    if (!shown(m, 7) && (f.caster || !f.melee) && f.threatened)
        return 7;
    // Topic 10 stands before 9 because its round limit is lower: a melee unit in round 12 with
    // both open gets 10 first, and 9 at a later position.
    if (!shown(m, 10) && r > 4 && f.melee)
        return 10;
    if (!shown(m, 9) && r > 9 && f.melee)
        return 9;
    if (!shown(m, 11) && r > 14 && !f.melee)
        return 11;
    if (!shown(m, 12) && r >= 20 && !f.melee)
        return 12;
    if (!shown(m, 13) && r >= 25)
        return 13;
    return 0;
}

}  // namespace tut_cpp

// The table has tut_count + 1 entries, so 16 is the last valid index.
const char16_t* tut_key(int32_t n) { return (n >= 0 && n <= tut_count) ? tut_cpp::keys[n] : nullptr; }

tut_pos_t& tut_last_pos()
{
    // Starts at round -1 with no unit, which no commanded unit matches, so the first battle check
    // is not taken for a repeat.
    static tut_pos_t p;
    return p;
}

int32_t tut_pick(const tut_facts_t& f, tut_pos_t& last)
{
    using namespace tut_cpp;
    if (!f.on || f.marks >= tut_all_shown || f.cmd_waiting)
        return 0;
    const int32_t m = f.marks;
    // The level-up topic is the last resort of the world and the arena; battles do not use it.
    auto lv_rule = [&] { return (!shown(m, 16) && f.can_lv_up) ? 16 : 0; };
    switch (f.scene) {
    case sk_world:
        // The fixed world tests its topics in number order: with only topic 1 shown, 2 supplies
        // give topic 2, while 3 supplies and 9 materials give topic 3.
        if (f.fixed_world) {
            if (!shown(m, 1))
                return 1;
            if (!shown(m, 2) && f.sup < 3)
                return 2;
            if (!shown(m, 3) && f.mat <= 9)
                return 3;
            if (!shown(m, 4) && f.rep >= 6)
                return 4;
        }
        return lv_rule();
    case sk_arena:
        if (!shown(m, 14))
            return 14;
        if (!shown(m, 15) && f.glory >= 2)
            return 15;
        return lv_rule();
    case sk_battle: {
        // One unit gets at most one topic in a round. Without this, topics 5, 6 and 7 could open
        // one after another on successive ticks of the same turn.
        if (!f.u || (f.round == last.round && f.u == last.u))
            return 0;
        const int32_t n = battle_topic(f);
        // The position is recorded only when a topic was found, so a unit without one is checked
        // again on later ticks and can still get topic 7 once it is threatened.
        if (n)
            last = {f.round, f.u};
        return n;
    }
    default:
        return 0;
    }
}

tut_facts_t tut_facts_now()
{
    tut_facts_t f;
    f.on = tuts_on;
    f.marks = game_vars().tuts;
    f.scene = scene_kind;
    f.cmd_waiting = !game_cmd_queue_empty();
    f.fixed_world = world_kind == wk_fixed;
    const plyr_pty_t& p = plyr_pty();
    f.sup = p.sup;
    f.mat = p.mat;
    f.rep = p.rep;
    f.glory = arn_state().run.glory_pts;
    if (f.scene != tut_cpp::sk_battle) {
        f.can_lv_up = plyr_pty_can_lv_up();
        return f;
    }
    const unit_t* u = btl_cur_u();
    // Leaving f.u null makes tut_pick refuse: units of another side or under AI control call for
    // no hint.
    if (!u || u->btl.side != 0 || u_ai_controlled(*u))
        return f;
    f.u = u;
    f.round = btl_st().round;
    f.caster = u->caster_lv() > 0;
    f.melee = u->eqpts.main_is_melee();
    f.threatened = btl_units_find(*u, tut_cpp::ao_search, nullptr, 0, 0) > 0;
    return f;
}

void tutorial_tick()
{
    // Cheap refusals first: the facts read the battle.
    if (!tuts_on || game_vars().tuts >= tut_all_shown)
        return;
    const int32_t n = tut_pick(tut_facts_now(), tut_last_pos());
    if (n)
        show_tutorial(n, tut_key(n));
}

void show_tutorial(int32_t n, const char16_t* key)
{
    // The limit of 30 keeps the shifted bit below the sign bit of the 32-bit marks.
    if (n < 0 || n > 30 || !key)
        return;
    // Marked before the window opens, because open_tutorial returns only after the modal run; a
    // tick during that run then finds the topic already shown. Topic 3 on marks 0x2 gives 0xA.
    game_vars().tuts = static_cast<int32_t>(static_cast<uint32_t>(game_vars().tuts) | (1u << n));
    open_tutorial(key, df_ok);
}

void tuts_reset() { game_vars().tuts = 0; }

void tut_split(const Str& text, Str& title, std::vector<Str>& pages)
{
    std::u16string_view v = text.view();
    title = Str();
    // Only the first bar divides: "A|b\fc" gives the title "A" and the pages "b" and "c", and a
    // later bar stays in its page.
    const size_t bar = v.find(u'|');
    if (bar != std::u16string_view::npos) {
        title = Str(v.substr(0, bar));
        v.remove_prefix(bar + 1);
    }
    pages.clear();
    for (;;) {
        const size_t ff = v.find(u'\f');
        // Without a form feed, substr takes all that is left, so an empty text still gives one
        // empty page.
        pages.emplace_back(v.substr(0, ff));
        if (ff == std::u16string_view::npos)
            break;
        v.remove_prefix(ff + 1);
    }
}

// ---- The topic window ----

void tut_dlg_t::create()
{
    dlg2_t::create();
    pic = ui_new_img(nullptr, client, ws_dock_left | ws_fill_h, 400, 600);
    pic->set_bg(get_texture(Str(u"ui/tut_bdr")), {2, 2, 2, 2}, 4);
    pic->img_align = 0x100000 | 0x200000;
    text = ui_new_mmo(client, 0xC00100, 320, nullptr);
    text->set_font(19);
    text->text_color = 0xFFCCCCBB;
    add_page_btns();
    no_show_btn = add_btn(u"ico/tuts_off", text_name(u"tuts_no_show"), ws_dock_right);
    fit_client(1032, 600);
}

bool tut_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    // no_show_btn is null until create has run, so the test for a null sender keeps a command
    // without one from matching it.
    if (m.code == UI_COMMAND && sender && sender == no_show_btn) {
        if (z_cfm_box(text_name(u"tuts_no_show"), box_default, 0)) {
            // Switching off leaves the marks alone, so topics already shown stay marked if the
            // hints are switched on again.
            tuts_on = 0;
            try_end(modal_cancel, sender);
        }
        // A refused question is used up here too: the window stays open and the base class does
        // not see the command.
        return true;
    }
    return pg_pic_dlg_t::on_msg(m, sender);
}

Str tut_dlg_t::page_text(int32_t i) const
{
    Str page = pg_pic_dlg_t::page_text(i);
    if (title.empty())
        return page;
    return str_fmt(u"<y=8><m f=b8 c=ty>%s</m>\n\n%s", title, page);
}

void tut_dlg_t::set_topic_text(const Str& txt)
{
    tut_split(txt, title, pages);
    // The window is reused, and the topic before may have been left on a page that this one does
    // not have.
    page = 0;
    show_page();
}

void tut_dlg_t::load_topic(const Str& key)
{
    // The key "sup" loads the text "s_tut_sup" and the picture "tuts/sup".
    set_topic_text(get_text(str_cat(Str(u"s_tut_"), key)).n);
    pic->set_img_name(lang_image(str_cat(Str(u"tuts/"), key)).buf, nullptr);
}

tut_dlg_t* new_tut_dlg(const Str& caption, int32_t btn_set, int32_t w, int32_t h, uint32_t dlg_flags)
{
    auto d = std::make_unique<kept_dlg_t<tut_dlg_t>>(&tut_cpp::the_dlg);
    rect_t r{0, 0, w, h};
    ui_setup_wnd(d.get(), dlg_flags, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    if (!caption.empty())
        d->title_text = Str::copy(caption);
    // A button set of 0 keeps the flags that the setup call left.
    if (btn_set)
        d->flags = btn_set;
    return ui_create_reg(std::move(d));
}

int32_t open_tutorial(const char16_t* key, int32_t btn_set)
{
    // A reference to the shared pointer itself, so the window made below is found again by the
    // next call.
    tut_dlg_t*& d = tut_cpp::the_dlg;
    if (!d)
        d = new_tut_dlg(text_name(u"s_tuts"), df_close, 512, 320, 0x300000);
    // Set on each opening, since a kept window may still have the buttons of an earlier call.
    d->set_std_btns(btn_set);
    d->load_topic(Str(key));
    return d->run_modal(0x200000, 0);
}
