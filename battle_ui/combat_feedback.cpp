/*
 * Reports battle events to the player in two ways: text floating over a unit and text appended to
 * the pending log buffer. Floating text from here goes through btl_float_txt, which drops it when
 * the player should not see it, while log text is appended regardless of those tests. The checks
 * write their label first and then roll, so the label stands ahead of whatever the roll adds. A
 * failed resist or skill check also floats a text or icon.
 */
#include "battle_ui/combat_feedback.h"

#include "base/snippet.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "battle/loop/btl_loop.h"
#include "battle/resolve/btl_roll.h"
#include "battle/loop/btl_hooks.h"
#include "battle/field/btl_vis.h"
#include "battle_ui/btl_ani.h"
#include "battle_ui/btl_opts.h"
#include "gui/log.h"
#include "rules/cond.h"
#include "rules/pwr.h"
#include "rules/skl.h"
#include "units/record/u_unit.h"

namespace btl_fb {

Str tx(const char16_t* key) { return get_text(key).n; }

}  // namespace btl_fb

void btl_announce_cond(const cond_inst_t& e, const unit_t& u, uint32_t colour)
{
    btl_float_txt(cond_ico_text(e.id, 0, 32), u, colour, 22);
    btl_log_add(cond_inst_text(e, 1, 0));
}

void btl_float_txt(const Str& text, const unit_t& u, uint32_t colour, int32_t flags)
{
    // One failed condition drops the text silently, so callers need not test visibility
    // themselves.
    if (!bf_ani_text || !btl_log_is_on() || btl_is_over() || !btl_player_sees(u.pos))
        return;
    rect_t r;
    if (!btl_ani_cell_rect(u.pos, r))
        return;
    // Top centre of the cell: a rectangle at 100,40 that is 64 wide gives the point 132,40.
    const pt_t pt{r.x + r.w / 2, r.y};
    btl_ani_add_text(text, pt, colour, flags);
}

void btl_log_line(const Str& text, uint32_t colour, int32_t flags)
{
    // Appends to the shared buffer through a reference; the optional spaces stay outside the
    // colour tag.
    Str& b = log_buf();
    if (flags & fb_sp_before)
        b += u" ";
    b += str_fmt(u"<c=#%08x>%s%s</c>", colour, text, pm_em);
    if (flags & fb_sp_after)
        b += u" ";
}

void btl_msg_u(const Str& text, unit_t& u, uint32_t colour, int32_t flags)
{
    btl_float_txt(text, u, colour, 22);
    btl_log_line(text, colour, flags);
}

void btl_msg_u_dot(const Str& float_text, const Str& log_text, unit_t& u, uint32_t colour, int32_t float_flags)
{
    btl_float_txt(float_text, u, colour, float_flags);
    Str line = log_text;
    // The full stop is added before the colour tag wraps the line, so it takes the same colour.
    line += pm_dot;
    if (colour != fb_white)
        line = str_fmt(u"<c=#%08x>%s</c>", colour, line);
    btl_log_add(line);
}

void btl_log_add(const Str& text)
{
    if (!text.empty())
        log_buf() += text;
}


// The log's own switch: the round loop turns it off while an unseen unit acts, which silences the
// floating texts and cell effects too.
bool btl_log_is_on() { return log_on; }

void btl_label_part(const Str& label)
{
    log_buf() += str_fmt(u"%s%s%s%s%s", pm_wsp, label, pm_wsp, btl_fb::tx(u"roll"), pm_col);
}

bool save_throw(int32_t def_idx, int32_t value, int32_t dc, const Str& label)
{
    // Tested before anything is written, so a save that is not rolled leaves no label or caption
    // from this function in the log.
    if (dc == roll_none || value == roll_auto)
        return false;
    if (!label.empty()) {
        log_buf() += label;
        log_buf() += pm_col;
    }
    save_label_log(def_idx);
    log_buf() += pm_col;
    return roll_d20_save(value, dc);
}

bool cond_save_throw(unit_t& u, int32_t def_idx, int32_t dc, int32_t bonus, int32_t src_pwr)
{
    if (src_pwr > 0) {
        log_buf() += pwr_by_id(src_pwr).n;
        log_buf() += pm_col;
    }
    // A sentinel value stays a sentinel: the bonus must not turn "no save" into a roll.
    const int32_t v = u.def(def_idx);
    // The empty label makes save_throw start with the save caption. With a value of 5 and a bonus
    // of 2 it rolls with 7.
    return save_throw(def_idx, v == roll_auto ? v : v + bonus, dc, Str());
}

bool btl_resist_chk(const Str& label, unit_t& u, int32_t value, int32_t dc, int32_t flags)
{
    btl_label_part(label);
    int32_t n = 0;
    if (roll_d20_chk(value, dc, n, 0, 0))
        return true;
    const Str word = (flags & 0x80) ? btl_fb::tx(u"miss") : str_fmt(u"%s%s%s", btl_fb::tx(u"resist"), pm_wsp, label);
    btl_float_txt(word, u, fb_grey, 22);
    return false;
}

bool btl_cl_chk(int32_t value, int32_t dc)
{
    btl_label_part(btl_fb::tx(u"s_cl"));
    int32_t n = 0;
    return roll_d20_chk(value, dc, n, 0, 320);
}

bool btl_skill_chk(unit_t& u, int32_t skl, int32_t value, int32_t dc)
{
    // An id with no skill record gives an empty label instead of a lookup by skl_get.
    btl_label_part(skl_exists(skl) ? skl_get(skl).n : Str());
    int32_t n = 0;
    const bool ok = roll_d20_chk(value, dc, n, 0, 320);
    if (!ok) {
        btl_ani_sound(u"skl_fail");
        const Str ico = skl_ico_path(skl);
        btl_float_txt(mk_icon_ex(ico.c_str(), nullptr, u"ico/_s_fail", nullptr, 32), u, fb_white, 22);
    }
    return ok;
}

void btl_imm_notice(unit_t& u)
{
    btl_ani_sound(u"hp_imm");
    log_buf() += str_fmt(u"<c=fc_ww>%s%s</c>", btl_fb::tx(u"immed"), pm_dot);
    btl_float_txt(btl_fb::tx(u"immed"), u, fb_lgrey, 22);
}

void btl_into_view(unit_t& u)
{
    btl_ani_t& a = btl_ani();
    // The mark is compared by address only and then cleared on each call, whichever unit it named,
    // so it cannot carry over to a later step.
    const bool was_unseen = a.unseen == &u;
    a.unseen = nullptr;
    if (!was_unseen || !btl_player_sees(u.pos))
        return;
    btl_scene_clear_notice();
    // The view moves before the text is floated, because btl_float_txt takes the cell's screen
    // rectangle at the moment it is called.
    btl_ani_view_cell(u.pos);
    btl_float_txt(str_fmt(btl_fb::tx(u"into_fov_log").buf, btl_u_name(u)), u, fb_white, 22);
    btl_ani_wait_ms(500);
}
