// The item card's description blocks: effects, weapon properties with the material note, and the
// conditions that the item's effects bring.
#include <map>

#include "app/input.h"
#include "base/dice.h"
#include "base/ini.h"
#include "base/lua_sc.h"
#include "base/str_fmt.h"
#include "items/ie.h"
#include "items/imat.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_name.h"
#include "items/itp.h"
#include "rules/cond.h"
#include "rules/skl.h"

namespace itm_name_blk {

std::map<int, std::vector<int>> ie_skls;  // "_ie_skls": skill ids by ability index
// Tracked apart from the map because an empty map is also a valid result, and it must not cause
// another script read.
bool ie_skls_read = false;                // "_ie_skls" was read

// Long layout: asked with the option on, or while Alt or the middle button is held.
bool long_layout(bool detail)
{
    // With detail false the option is not consulted at all, yet a held Alt or middle button still
    // gives the long layout.
    return (detail && get_config().get_int(u"show_itm_desc", 1, u"Main") != 0) || ui_alt_or_mid_btn();
}

// One weapon-block line.
void wpn_line(Str& out, bool lng, char16_t clr, const Str& name, const Str& desc, const Str& tip)
{
    // The endings matter to wpn_block, which cuts the last one off by length: 7 characters for a
    // line break plus "<dy=8>" here, 2 for the comma and blank of the short form.
    if (lng)
        out.append_fmt(u"<c=%c b>%s: </c>%s\n<dy=8>", clr, name, desc);
    else
        out.append_fmt(u"<c=%c t=%s>%s</c>, ", clr, tip, name);
}

// A line of a text key: its name, the description of its "_nd" key and that key as tooltip.
void key_line(Str& out, bool lng, char16_t clr, const char16_t* key)
{
    // For "s_bow_cs" the description comes from "s_bow_cs_nd" and the tooltip reference is
    // "$s_bow_cs_nd".
    const Str nd = str_fmt(u"%s_nd", key);
    wpn_line(out, lng, clr, get_text(key).n, get_text(nd).n, str_fmt(u"$%s", nd));
}

// A line of a weapon flag bit: the flag record's name and description.
void flag_line(Str& out, bool lng, int32_t bit)
{
    const text2_t& r = wpn_flag_info(bit);
    wpn_line(out, lng, u'g', r.n, r.d, str_fmt(u"#wf_%d_nd", bit));
}

}  // namespace itm_name_blk

// The returned reference points into the shared map or at the static empty list, so a list found
// in the map must not be kept across itm_ie_skls_reset.
const std::vector<int32_t>& itm_ie_skls(int32_t abi)
{
    using namespace itm_name_blk;
    if (!ie_skls_read) {
        // Set before the script state is looked at, so without a state the lists stay empty until
        // the reset instead of being tried on each call.
        ie_skls_read = true;
        sc_t& sc = script_context();
        if (sc.L) {
            sc.push_global("_ie_skls");
            if (lua_istable(sc.L, -1)) sc.to_int_vec_map(ie_skls, -1);
            // Pops the pushed global whether or not it was a table, which keeps the Lua stack
            // balanced.
            lua_pop(sc.L, 1);
        }
    }
    static const std::vector<int32_t> none;
    const auto found = ie_skls.find(abi);
    return found == ie_skls.end() ? none : found->second;
}

void itm_ie_skls_reset()
{
    // Both steps belong together: clearing the map while the flag stayed set would leave every
    // list empty for good.
    itm_name_blk::ie_skls.clear();
    itm_name_blk::ie_skls_read = false;
}

void itm2_t::ie_block(Str& out, bool detail) const
{
    std::vector<int32_t> list = ie_list(7);
    // Empty and unrolled slots go before the emptiness test, so an item with nothing else gets no
    // lone rule line.
    std::erase_if(list, [](int32_t e) { return e <= 0 || e == ie_id_to_roll; });
    if (list.empty()) return;
    const bool lng = itm_name_blk::long_layout(detail);
    out.append(u"<hr>");
    bool any_short = false;
    for (int32_t e : list) {
        const ie_t& r = item_effect(e);
        const int32_t m = ie_val(e, true);
        Str text;
        // Dice codes are tested first, otherwise a code would be printed as a plain number. A
        // value below 1 leaves the description unformatted, and the flagged descriptions receive
        // the same value for two placeholders.
        if (is_big_dice_code(m))
            text = str_fmt(r.d.c_str(), dice_text(big_dice_from_code(m)));
        else if (m < 1)
            text = r.d;
        else if (r.flags & ie_f_d_twice)
            text = str_fmt(r.d.c_str(), m, m);
        else
            text = str_fmt(r.d.c_str(), m);
        // For these effects ref serves as the ability index, and a line per skill is added to the
        // text. The short layout carries the same list inside its tooltip.
        if (e >= 85 && e <= 89) {
            text.append(u": ");
            for (int32_t s : itm_ie_skls(r.ref)) {
                text.append_fmt(u"\n<ico=ico/abi_%d t=#abi_%d_ind>", skl_get(s).abi, skl_get(s).abi);
                text.append(mk_skl_link(s, 0, 16));
            }
        }
        if (lng) {
            out.append_fmt(u"\n<c=ty b>%s: </c><c=g>%s</c>", r.n, text);
        } else {
            out.append_fmt(u"<c=ty t=\"%s\">%s</c>, ", text, r.n);
            any_short = true;
        }
    }
    // Only short entries end in a comma and blank. Long ones start with a line break instead and
    // have nothing to trim.
    if (any_short) out.drop_back(2);
}

// Lines are gathered in a local string first, so the rule is written only when at least one line
// exists and out stays untouched otherwise. Restrictions come first, then weapon properties, then
// the material note.
void itm2_t::wpn_block(Str& out, bool detail, const unit_t* u) const
{
    using namespace itm_name_blk;
    const bool lng = long_layout(detail);
    const itm_t& tp = tmpl();
    Str b;
    if (u) {
        // Each hook is tested before its call because calling an empty std::function throws. A
        // null unit skips both restrictions.
        const itm_name_hooks_t& h = itm_name_hooks();
        if (h.not_prof && h.not_prof(*u, *this)) key_line(b, lng, u'r', u"not_prof");
        if (h.has_cls && h.has_cls(*u, fid::cls_cls_wildspeaker) && (tp.t == 2 || tp.t == 4) && is_metal())
            key_line(b, lng, u'r', u"s_drd_ban");
    }
    if (tp.t == 1) {
        const uint32_t wf = tp.wpn.wflags;
        auto has = [wf](int32_t bit) { return (wf & (1u << bit)) != 0; };
        // At most one of these three lines appears: bit 4 wins over bit 5, and the four-hand line
        // shows only when neither bit is set.
        if (has(4))
            flag_line(b, lng, 4);
        else if (has(5))
            flag_line(b, lng, 5);
        else if (tp.wpn.hands == 4)
            key_line(b, lng, u'g', u"s_h4_wpn");
        for (int32_t bit : {2, 3, 6, 7})
            if (has(bit)) flag_line(b, lng, bit);
        if (is_thrown_wpn()) {
            key_line(b, lng, u'g', u"s_thrown_wpn");
            // Nested in the thrown test, so an enhancement of 1 or more adds this line to thrown
            // weapons only.
            if (enh > 0) key_line(b, lng, u'g', u"s_fly_back");
        }
        if (has(10)) flag_line(b, lng, 10);
        if (flags & itm_f_bow_cs) key_line(b, lng, u'g', u"s_bow_cs");
        if (flags & itm_f_bow_mg) key_line(b, lng, u'g', u"s_bow_mg");
    }
    // Stands outside the weapon branch, so other item types get the material note too, except type
    // 17. A material without a short description adds nothing.
    if (itm_mat_exists(mat) && tp.t != 17) {
        const itm_mat_t& m = itm_mat_by_id(mat);
        if (!m.sd.empty()) wpn_line(b, lng, u'g', m.n, m.sd, str_fmt(u"#mat_%d_nd", mat));
    }
    if (b.empty()) return;
    // Removes the ending of the last line, whichever kind it is. The count must change together
    // with the formats in wpn_line.
    b.drop_back(lng ? 7 : 2);
    out.append(u"<hr>");
    out.append(b);
}

Str itm2_t::cond_block() const
{
    Str out;
    for (int32_t e : ie_list(7)) {
        // The id tests run before the lookup, so empty and unrolled slots never reach item_effect.
        if (e <= 0 || e == ie_id_to_roll || (item_effect(e).flags & ie_f_cond) == 0) continue;
        const cond_t& c = cond_by_id(item_effect(e).ref);
        // Every condition opens with a blank line, so the block can follow other text directly.
        // Without conditions the result is empty.
        out.append(u"\n\n");
        out.append_fmt(u"<b>%s%s</b>%s", c.n, Str(u": "), c.d);
    }
    return out;
}
