// The level-up skill list and its buttons.
#include "units/ui/u_lvup_skls.h"

#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "gui/lv.h"
#include "rules/skl.h"
#include "rules/vocab.h"
#include "units/progress/u_skls.h"
#include "units/record/u_unit.h"

namespace lvup_skls_cpp {

// The skill whose ranks are languages: its bought ranks are never returned here.
constexpr int32_t skl_langs = 35;
// Item buttons of a line.
constexpr int btn_minus = 0, btn_plus = 1;

// Ranks bought in this level-up, by skill.
std::map<int32_t, int32_t>& rks()
{
    static std::map<int32_t, int32_t> m;
    return m;
}

}  // namespace lvup_skls_cpp

const std::map<int32_t, int32_t>& lvup_skl_rks() { return lvup_skls_cpp::rks(); }

void lvup_skl_clear() { lvup_skls_cpp::rks().clear(); }

Str mk_skl_pts(const unit_t& u) { return str_fmt(u"<t=$s_skl_pts_left><ico=ico/skl_pts>%d</t>", u.skl_pts); }

void skl_hdrs_t::add(lv_t* l, int32_t skl)
{
    // Key ability of the special skills: no ability header follows it.
    constexpr int32_t abi_special = 2;
    const skl_t& s = skl_get(skl);
    // Once the special header is out, abi stays 2 and this test fails for good, so later skills of
    // whatever key ability get no ability header.
    if (s.abi != abi && abi != abi_special) {
        abi = s.abi;
        if (s.abi == abi_special)
            l->add_hdr(str_fmt(u"<t=$s_skl_grp_spc><ico32=ico/skls> %s</t>", get_text(u"s_special").n));
        else
            l->add_hdr(str_fmt(u"<t=#abi_%d_ind><ico32=ico/abi_%d> %s</t>", s.abi, s.abi, abi_txt(s.abi).n));
    }
    // A skill without a group keeps the last group in force: groups 5, 0, 5 give one header for 5,
    // not two.
    if (s.major != 0 && s.major != major) {
        major = s.major;
        l->add_hdr(str_fmt(u"<t=#skl_%d_ind><ico32=%s bg=ico/_io_32> %s</t>", s.major, skl_ico_path(s.major),
                           skl_get(s.major).n));
    }
}

void lvup_skl_list_fill(lv_t* l, unit_t& u, int32_t cls)
{
    namespace p = lvup_skls_cpp;
    if (!l) return;
    l->save_sel_clear();
    skl_hdrs_t hdrs;
    for (int32_t id : skls_disp) {
        skl_brk_t brk;
        // Skipping comes before the headers are added, so a skill without a line never leaves an
        // empty header behind.
        if (!u_skl_brk(u, id, brk)) continue;
        hdrs.add(l, id);
        Str line = mk_skl_link_c(id, cls, &u, 32, 200, 17);
        line += u"<x=256>";
        line += u_skl_total_txt(brk, 4);
        li_t* it = l->add_item(line, Str(), nullptr, 0, id, &u, nullptr);
        // Looked up with find, because indexing would add an entry for each skill shown. An entry
        // can also stand at 0, after one rank was bought and returned, so the count is tested too.
        const auto f = p::rks().find(id);
        const bool can_minus = f != p::rks().end() && f->second != 0 && id != p::skl_langs;
        if (!can_minus) it->flags |= lif_btn_hidden(p::btn_minus);
        if (!u_skl_can_raise(u, cls, id)) it->flags |= lif_btn_hidden(p::btn_plus);
    }
    l->end_refill();
}

bool lvup_skl_btn(const ui_msg_t& m, wnd_t* sender, lv_t* l, unit_t& u, int32_t cls)
{
    namespace p = lvup_skls_cpp;
    if (!l || m.code != UI_ITEM_BTN || sender != l) return false;
    const li_t* it = l->item_at(static_cast<int32_t>(m.a1));
    // A line without a skill id still counts as handled, but changes nothing.
    if (!it || it->value == 0) return true;
    const int32_t id = it->value;
    // A button index other than plus returns a rank. The change that comes back is booked, not the
    // one asked for, so a refused step (0) leaves both the count and the list alone.
    const int32_t n = u_skl_add(u, cls, id, m.a2 == p::btn_plus ? 1 : -1);
    if (n != 0) {
        p::rks()[id] += n;
        lvup_skl_list_fill(l, u, cls);
    }
    return true;
}
