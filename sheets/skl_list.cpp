// The skills dialog's list.
#include "sheets/skl_list.h"

#include "app/font.h"
#include "base/snippet.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "gui/lv.h"
#include "rules/skl.h"
#include "sheets/skl_txt.h"
#include "units/make/u_names.h"
#include "units/make/u_roster.h"
#include "units/party/u_pty_skl.h"
#include "units/party/u_pty.h"
#include "units/progress/u_skls.h"
#include "units/record/u_opts.h"
#include "units/record/u_unit.h"
#include "units/ui/u_lvup_skls.h"

namespace skl_list_cpp {

// Line colours of a member's skills.
constexpr uint32_t col_cls_skl = 0xFF66EE99;
constexpr uint32_t col_other_skl = 0xFFEECC88;
// Width of the skill's name between its icon and its figures.
constexpr int32_t name_w = 180;

// The figures a line shows: 1 the description option, 2 the total, 4 ranks and modifiers.
int32_t option_bits()
{
    return (show_skl_desc ? 1 : 0) | (show_skl_rank ? 2 : 0) | (show_skl_mods ? 4 : 0);
}

}  // namespace skl_list_cpp

void skl_list_fill(unit_t* who, lv_t* l)
{
    namespace p = skl_list_cpp;
    if (!l || !who) return;
    l->save_sel_clear();
    // The party entry reads members only: a follower's skill gets no line here.
    const bool party = who == ph_unit(ph_pty);
    const int32_t bits = p::option_bits();
    const int32_t sz = skl_li_s == 48 ? 48 : 64;
    skl_hdrs_t hdrs;
    for (int32_t id : skls_disp) {
        skl_brk_t brk;
        if (!(party ? pty_best_skl_brk(plyr_pty().members, id, brk) : u_skl_brk(*who, id, brk))) continue;
        hdrs.add(l, id);
        Str line = str_fmt(u"<ico%d=%s bg=ico/_io_%d> ", sz, skl_ico_path(id), sz);
        // Our skill icons carry initials, not pictures: the name beside each says which skill it is.
        line += str_fmt(u"<c=ty>%s</c><x=%d>", txt_ellipsize(skl_get(id).n, p::name_w, 0), sz + p::name_w + 16);
        line += u_skl_total_txt(brk, bits);
        if (party) {
            line += u" <r>";
            if (skl_get(id).flags & (skl_f_team2 | skl_f_team3)) {
                line += mk_skl_usrs(id);
                line += u" ";
            }
            line += mk_u_face_fl(*brk.unit, mk_sz_48, get_text(u"s_max_skl_lv_pc").n);
            line += u"</r>";
            li_t* it = l->add_item(line, Str(), nullptr, 0, id, who, nullptr);
            it->flags |= lif_btn_hidden(skl_btn_add);
            continue;
        }
        const uint32_t col = skl_is_cls_skl(*who, id) ? p::col_cls_skl : p::col_other_skl;
        li_t* it = l->add_item(line, Str(), nullptr, 0, id, who, &col);
        if (!u_skl_can_raise(*who, 0, id)) it->flags |= lif_btn_hidden(skl_btn_add);
    }
    l->end_refill();
}

Str skl_item_desc(li_t* it)
{
    if (!it) return Str();
    return skl_desc_txt(it->value, static_cast<const unit_t*>(it->data), 2);
}
