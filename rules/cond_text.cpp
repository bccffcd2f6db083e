// Mark-up texts of conditions, condition entries and durations.
#include <cstdint>

#include "app/ani.h"
#include "app/mk_fmt.h"
#include "rules/cond.h"
#include "rules/dmg.h"
#include "rules/fixed_ids.h"
#include "rules/uflags.h"

namespace cond_text {

// Colour letter of a record's name: green for beneficial, red otherwise.
char16_t colour_letter(const cond_t& r) { return (r.flags & cf_good) ? u'g' : u'r'; }

// Icon path of a power: "powers/%s" with its key.
Str pwr_icon(int32_t p) {
    cond_pwr_info_t pw;
    cond_pwr_info(p, pw);
    return str_fmt(u"powers/%s", pw.k);
}

// The value part of an entry's text (step 7).
Str value_text(const cond_inst_t& e, const cond_t& r) {
    // The meaning of value depends on the condition. For a periodic one it is a round stamp, so
    // the rounds since then are shown instead of the number.
    if (r.flags & cf_periodic) return rounds_text(cond_rounds_since(e));
    // For a shape change the value is a monster id and is shown as a sprite. While the hook is
    // unset the icon path is empty.
    if (cond_in(conds_trans, e.id)) {
        const cond_hooks_t& h = cond_hooks();
        return str_fmt(u"<ico=%s>", h.mon_sprite ? h.mon_sprite(e.value) : Str());
    }
    return value_code_text(e.value);
}

}  // namespace cond_text

Str cond_crt_names(int32_t flags) {
    const auto& seam = cond_hooks().crt_names;
    if (seam) return seam(flags);
    Str names;
    uf_mask_text(names, static_cast<uint32_t>(flags));
    return names;
}

Str cond_icon_path(int32_t id) {
    // Record ids and power ids draw icons from different folders. Periodic conditions all share
    // the icon of power 563, whatever their key.
    if (id <= 1000) {
        const cond_t& r = cond_by_id(id);
        if (r.flags & cf_periodic) return cond_text::pwr_icon(563);
        return str_fmt(u"conds/%s", r.k);
    }
    // Id 2083 gives power 1083, a song, and so the road songs' icon. This matches the key that
    // make_pwr_rec gives such a record.
    int32_t p = id - 1000;
    return cond_text::pwr_icon(cond_pwr_shows_song_group(p) ? fid::pwr_cf_road_songs : p);
}

Str cond_ico_text(int32_t id, int32_t flags, int32_t size) {
    const cond_t& r = cond_by_id(id);
    Str s;
    // Flag 0x10 has an effect only together with 0x8, as it just adds to the link's tag.
    if (flags & 0x8) s.append_fmt(u"<t=#cond_%d_ind%s>", id, (flags & 0x10) ? u" tm=no_hot" : u"");
    // The size becomes part of the tag name: 32 writes "<ico32=".
    s.append_fmt(u"<ico%d=%s><c=%c>%s</c>", size, cond_icon_path(id), cond_text::colour_letter(r), r.n);
    // Must test the same bit as the opening tag, or the link would be left unbalanced.
    if (flags & 0x8) s += u"</t>";
    return s;
}

Str cond_inst_text(const cond_inst_t& e, int32_t flags, int32_t bold) {
    const cond_t& r = cond_by_id(e.id);
    // An entry duration of 0 stands for the record's own.
    int32_t d = e.dur != 0 ? e.dur : r.dur;
    bool removes = (e.flags & cif_remove) != 0;
    Str s = str_fmt(u"<t=#cond_%d_ind>", e.id);
    if (removes) {
        s += get_text(u"s_rmv").n;
        s += u": ";
    }
    s.append_fmt(u"<ico=%s>", cond_icon_path(e.id));
    // The font tag opens before the colour tag and closes after it, both under the same bit, so
    // the tags nest properly.
    if (bold & 0x8000) s += u"<f=b5>";
    s.append_fmt(u"<c=%c>", cond_text::colour_letter(r));
    s += r.n;
    // A value of 0 counts as none and is left out, as are values the record hides.
    if (e.value != 0 && !(r.flags & cf_hide_val)) {
        s += u" ";
        s += cond_text::value_text(e, r);
    }
    // Pool and damage type go in before the colour tag closes, so they stand inside the name's
    // colour with their own colours nested.
    if (e.pool != 0) s += pool_text(e.pool);
    if (e.dmg_tp != 0) s += dmg_type_note_c(e.dmg_tp);
    s += u"</c>";
    if (bold & 0x8000) s += u"</f>";
    // Flags 0x2 and 0x4 show any duration, but not on a removal. Flag 0x1 shows only 0..99, on
    // removals too: 10 is shown, while 10000 and -1, huge once unsigned, are not.
    if ((!removes && (flags & 0x6)) || ((flags & 0x1) && static_cast<uint32_t>(d) <= 99))
        s.append_fmt(u" (%s)", dur_text(d));
    if (flags & 0x4) {
        if (e.spec_tps != 0) {
            s.append_fmt(u" (%s %s)", get_text(u"s_specific_to").n, cond_crt_names(e.spec_tps));
        }
        if (e.flags & cif_miss) s.append_fmt(u" (%s)", get_text(u"miss").n);
    }
    if (e.flags & cif_off) s += u"<ico=ico/off>";
    s += u"</t>";
    return s;
}

Str cond_names_text(const std::vector<int32_t>& ids) {
    Str s;
    for (size_t i = 0; i < ids.size(); ++i) {
        const cond_t& r = cond_by_id(ids[i]);
        if (i) s += u",";
        s += mk_c((r.flags & cf_good) ? mk_col_green : mk_col_red, r.n);
    }
    return s;
}

Str dur_text(int32_t code) {
    // The dice tests must come first, since a packed dice code above 99 would otherwise end as a
    // battle-long duration.
    if (is_dice_plus_code(code)) return str_fmt(u"%s<ico=ico/cd>", value_code_text(code));
    // Rolled durations of the data ("2d4") are dice too, not long codes.
    if (is_big_dice_code(code)) return str_fmt(u"%s<ico=ico/cd>", dice_text(big_dice_from_code(code)));
    switch (code) {
    case dur_area: return get_text(u"s_dur_area").n;
    case dur_ds:
    case dur_rage: return get_text(u"s_dur_rage").n;
    case dur_co_cl: return get_text(u"s_dur_co_cl").n;
    case -10: return get_text(u"s_dur_cl_m").n;
    case -1: return get_text(u"s_dur_cl").n;
    default: break;
    }
    // Long codes without a text of their own share the battle text, for instance dur_perm and the
    // -100 of "cl_ma".
    if (dur_is_long(code)) return get_text(u"s_dur_btl").n;
    return rounds_text(code);
}

Str rounds_text(int32_t n) { return str_fmt(u"%d<ico=ico/cd>", n); }

Str pool_text(int32_t n) { return mk_c(n != 0 ? 0xFF3399EEu : mk_col_grey, str_fmt(u" [%d]", n)); }

Str dmg_type_note(int32_t dmg_tp) { return txt_paren_s(dmg_type_by_id(dmg_tp).n.c_str()); }

// Wraps the finished note, so the brackets take the type's colour too.
Str dmg_type_note_c(int32_t dmg_tp) { return mk_c(dmg_type_by_id(dmg_tp).clr, dmg_type_note(dmg_tp)); }

int32_t cond_rounds_since(const cond_inst_t& e) {
    const cond_hooks_t& h = cond_hooks();
    // 64 bits keep the subtraction from overflowing when the stamp is extreme. Without the hook
    // the round counts as 0.
    int64_t round = h.btl_round ? h.btl_round() : 0;
    // In round 7 a stamp of 5 gives 4. The result is then held to the int32_t range.
    int64_t v = round - e.value + 2;
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}
