/*
 * Builds mark-up strings for items: lines of text, icon tags with counts, and the small pieces and
 * cards of tooltips. The single-line builders share the helpers for count, lock and prices, and
 * the list forms run each entry through mk_itm_line and join the results. Prices and cards go
 * through one shared set of hooks, with a plain answer when a hook is empty. Links to an item
 * instance carry its address, so that instance must stay alive and in place for as long as the
 * text can be used. Enchantment cards are made from one kept example item that each call
 * overwrites.
 */
#include "units/ui/u_itm_line.h"

#include <algorithm>
#include <cmath>

#include "app/font.h"
#include "app/mk_fmt.h"
#include "base/mk_state.h"
#include "base/snippet.h"
#include "base/text_rec.h"
#include "base/txt.h"
#include "items/imat.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_name.h"
#include "rules/rconst.h"
#include "units/party/u_pty_load.h"
#include "units/make/u_names.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace itm_line {

// Counts from here on stand for an unlimited stack and are never written.
constexpr int32_t cnt_unlimited = 1000000000;
// Gold mark flags of the price columns: no tooltip wrapper, icon after the number.
constexpr int gold_col_flags = 0x90000;
// Weight mark flags beside the buy price: icon after the number.
constexpr int wt_col_flags = 0x10000;

// Finite: a value that is not a number or infinite shows as 0.
double fin(double v) { return std::isfinite(v) ? v : 0.0; }

// Shown count: 0 for an empty place, at least 1 for a real item.
int32_t shown_count(const itm2_t& it) { return it.id == 0 ? 0 : std::max(it.cnt, 1); }

// Buy price: through the hook, else the value; 0 when not finite.
double buy_price(const itm2_t& it)
{
    // The hook is read at each call, so one filled later takes effect at once. Its answer passes
    // through fin as well, so a bad number shows as 0.
    const auto& h = itm_line_hooks().buy_price;
    return fin(h ? h(it) : it.value());
}

// Sell price: through the hook, else the sell value; 0 when not finite.
double sell_price(const itm2_t& it)
{
    const auto& h = itm_line_hooks().sell_price;
    return fin(h ? h(it) : it.sell_value());
}

// Count mark: the count always, or only above 1; never for an unlimited stack.
void count_mark(Str& out, const itm2_t& it, uint32_t flags)
{
    const int32_t n = shown_count(it);
    // With il_cnt_many a stack of 1 shows nothing and a stack of 5 shows x5; il_cnt also shows x1,
    // and x0 for an empty place.
    if (((flags & il_cnt) || ((flags & il_cnt_many) && n > 1)) && n < cnt_unlimited)
        out.append_fmt(u" <c=twa n>x%d</c>", n);
}

// Lock and prices: the lock icon, the buy price (with the weight) and the sell price by the flags.
void lock_and_prices(Str& out, const itm2_t& it, uint32_t flags)
{
    if (flags & il_lock) out.append(u"<ico=ico/lock2>");
    if (flags & il_buy) {
        out.append_fmt(u"<r n>%s", mk_gold(buy_price(it), gold_col_flags));
        // The weight sits inside the buy price's right-hand block, so il_weight without il_buy has
        // no effect.
        if (flags & il_weight) out.append_fmt(u"  %s", mk_weight(fin(it.weight()), wt_col_flags));
        out.append(u"</r>");
    }
    if (flags & il_sell) out.append_fmt(u"<r n>%s</r>", mk_gold(sell_price(it), gold_col_flags));
}

// Value at the adventure's price percentage, rounded down.
double adv_value(const itm2_t& it)
{
    const double v = fin(it.value());
    // At 100 percent the value is returned as it is, without rounding. At 50 percent a value of 25
    // becomes 12.5 and is rounded down to 12.
    if (rc::adv_prc == 100) return v;
    return fin(std::floor(v * rc::adv_prc / 100.0));
}

}  // namespace itm_line

itm_line_hooks_t& itm_line_hooks()
{
    // Made on the first call and kept; callers get a reference, so filling a hook through it
    // changes the answers for everyone.
    static itm_line_hooks_t h;
    return h;
}

Str mk_itm_line(const itm2_t& it, uint32_t flags, const unit_t* owner)
{
    using namespace itm_line;
    const int32_t s = ico_size_for(static_cast<int>(flags), 16);
    // The face is at least 24 pixels even beside a 16-pixel icon. The indent uses the same width,
    // so lines without a face line up under one that has it.
    const int32_t f = std::max(s, 24);
    Str out;
    // The indent wins over the owner: with il_indent set, no face is drawn even when an owner is
    // given.
    if (flags & il_indent) out.append_fmt(u"<dx=%d> ", f);
    else if (owner != nullptr) out.append_fmt(u"%s ", mk_u_face(*owner, f, flags));
    if (!(flags & il_no_link))
        out.append_fmt(u"<t=&itm:%p%s>", static_cast<const void*>(&it), (flags & il_buy) ? u" tp=t" : u"");
    if (!(flags & il_no_icon)) out.append_fmt(u"<ico%d='%s'>", s, it.icon_path(s));
    if (!(flags & il_no_name)) out.append(it.disp_name());
    // The count is added before the link is closed, so it belongs to the link; lock and prices
    // follow outside it. In mk_itm_line_a the link covers the name alone.
    count_mark(out, it, flags);
    if (!(flags & il_no_link)) out.append(u"</t>");
    lock_and_prices(out, it, flags);
    if (flags & il_value) out.append_fmt(u"<r>%s</r>", fmt_gold(adv_value(it)));
    return out;
}

Str mk_itm_line_a(const itm2_t& it, uint32_t flags, const unit_t* u)
{
    using namespace itm_line;
    // The id is checked before anything else is read from the item, so an unknown template yields
    // just this word, without face or prices.
    if (!itm_id_valid(it.id)) return Str(u"ERR");
    Str out;
    if (u != nullptr) out.append_fmt(u"%s ", mk_u_face_fl(*u, 256));
    if (flags & ila_ico16)
        out.append_fmt(u"<ico='%s'>", it.icon_path(16));
    else if (flags & ila_ico24)
        out.append_fmt(u"<ico24='%s'>", it.icon_path(24));
    if (flags & ila_link)
        out.append_fmt(u"<t=&itm:%p>%s</t>", static_cast<const void*>(&it), it.disp_name());
    else
        out.append(it.disp_name());
    count_mark(out, it, flags);
    lock_and_prices(out, it, flags);
    return out;
}

namespace itm_line {

// Joins the lines of a list by line feeds; own takes each item's owner.
template <class V, class Get>
Str join_lines(const V& v, uint32_t flags, bool own, Get get)
{
    Str out;
    for (const auto& e : v) {
        const itm2_t* it = get(e);
        // Null entries are skipped before the line feed is added, so they leave no blank line.
        if (it == nullptr) continue;
        if (!out.empty()) out.append(u"\n");
        out.append(mk_itm_line(*it, flags, own ? it->owner : nullptr));
    }
    return out;
}

// By value and by pointer: the item of a list entry.
const itm2_t* by_val(const itm2_t& it) { return &it; }
const itm2_t* by_ptr(const itm2_t* it) { return it; }

}  // namespace itm_line

Str mk_itm_lines(const std::vector<itm2_t>& v, uint32_t flags)
{
    // by_val hands out the address of the element inside v, not of a copy, so the links point into
    // the caller's vector.
    return itm_line::join_lines(v, flags, false, itm_line::by_val);
}

Str mk_itm_lines_p(const std::vector<const itm2_t*>& v, uint32_t flags)
{
    return itm_line::join_lines(v, flags, false, itm_line::by_ptr);
}

Str mk_itm_txt_lines(const std::vector<itm2_t>& v, uint32_t flags)
{
    return itm_line::join_lines(v, flags, true, itm_line::by_val);
}

Str mk_itm_txt_lines_p(const std::vector<const itm2_t*>& v, uint32_t flags)
{
    return itm_line::join_lines(v, flags, true, itm_line::by_ptr);
}

// An item without an owner passes null and gets a line without a face.
Str itm_txt_line(const itm2_t& it, uint32_t flags) { return mk_itm_line(it, flags, it.owner); }

Str mk_itm_tpl_line(int32_t id, uint32_t flags)
{
    const int32_t s = ico_size_for(static_cast<int>(flags), 16);
    Str out;
    if (!(flags & il_no_icon)) out.append_fmt(u"<ico%d='%s'>", s, item_icon_path(id, s, 0, Str()));
    if (!(flags & il_no_name)) out.append(item_template(id).n);
    return out;
}

Str mk_itm_tpl_lines(const std::vector<int32_t>& ids, uint32_t flags)
{
    Str out;
    for (int32_t id : ids) {
        if (!out.empty()) out.append(u"\n");
        out.append(mk_itm_tpl_line(id, flags));
    }
    return out;
}

Str mk_itm_icon(const itm2_t& it, int32_t size, const Str& extra, int32_t count, int32_t font, uint32_t colour)
{
    // The badge and the count are drawn over the icon: each steps back by a negative dx from where
    // the icon ended.
    Str out = str_fmt(u"<ico%d=%s bg=ui/itm_bg_w bg_c=#%08x t=&itm:%p tw=320%s>", size, it.icon_path(size),
                      itm_rarity_clr(it), static_cast<const void*>(&it), extra);
    const Str badge = enh_label(it, 0);
    if (!badge.empty()) out.append_fmt(u"<dx=-%d><f=#%d shadow>%s</f>", size, font, badge);
    // A count of 1 or more replaces the item's own; 0 or less falls back to it. As a result of 1
    // is not drawn, passing 1 hides the number of a stack.
    const int32_t n = count >= 1 ? count : itm_line::shown_count(it);
    if (n > 1 && n < itm_line::cnt_unlimited) {
        const Str txt = num_to_short_str(n, 0);
        const int32_t w = font_text_width(txt, font);
        // Centres the number: for size 64 and a text 20 wide, the step back is 64 - 22 = 42, so
        // the text starts 22 pixels from the icon's left edge.
        out.append_fmt(u"<dx=-%d><c=#%08x f=#%d shadow>%s</c>", size - (size - w) / 2, colour, font, txt);
    }
    return out;
}

Str mk_itm_icon_row(const std::vector<itm2_t>& v, int32_t size)
{
    Str out;
    int64_t x = 0;
    for (const itm2_t& it : v) {
        // Every icon gets an absolute x, so the steps back inside one icon do not shift the next:
        // size 48 gives 0, 48, 96. The sum is kept in 64 bits and capped to fit the 32-bit number
        // printed.
        out.append_fmt(u"<x=%d>%s", static_cast<int32_t>(std::min<int64_t>(x, INT32_MAX)),
                       mk_itm_icon(it, size, Str(u" la=b uh"), 0, 17, 0xFFF8F8EE));
        x += size;
    }
    return out;
}

namespace itm_line {

// Slot count tag: the count in a small box at the icon's corner.
Str slot_count(int32_t count, uint32_t colour)
{
    return str_fmt(u"<dx=-8><c=#%08x bg_c=#80 f=n3>%d</c>", colour, count);
}

}  // namespace itm_line

Str mk_itm_slot_icon(const itm2_t& it, int32_t count, uint32_t colour)
{
    // The count given is printed as it is, also 0 or 1, and the item's own count is not looked at.
    return str_fmt(u"<ico32=%s bg=ui/inv_itm_bg t=&itm:%p tw=320 la=b>%s", it.icon_path(32),
                   static_cast<const void*>(&it), itm_line::slot_count(count, colour));
}

Str mk_itm_tpl_slot_icon(int32_t id, int32_t count, uint32_t colour)
{
    // The link names the template id instead of an address, so no item instance has to exist.
    return str_fmt(u"<ico32=%s bg=ui/inv_itm_bg t=#itm_%d tw=320 la=b>%s", item_icon_path(id, 32, 0, Str()), id,
                   itm_line::slot_count(count, colour));
}

namespace itm_line {

// Example: the item kept for enchantment cards.
itm2_t& example()
{
    static itm2_t it;
    return it;
}

}  // namespace itm_line

const itm2_t& ench_example_itm() { return itm_line::example(); }

Str mk_itm_card(const itm2_t& it, uint32_t flags)
{
    if (const auto& h = itm_line_hooks().item_card) return h(it, flags);
    return str_fmt(u"<h2>%s</h2>%s", it.disp_name(), it.desc_text());
}

Str mk_ench_card(int32_t id, uint32_t flags, int32_t ench)
{
    // The example is shared, so each call replaces what ench_example_itm returns. It is cleared
    // before it is set, so that nothing of the former item shows in the new card.
    itm2_t& it = itm_line::example();
    it.clear();
    it.set(id, 1);
    it.enh = 0;
    it.clear_ies();
    it.ies[0] = ench;
    return mk_itm_card(it, flags);
}

Str mk_enh_txt(const itm2_t& it)
{
    if (it.enh == 0) return Str();
    return str_fmt(u"<c=%c>%+d</c>", sign_colour_char(it.enh), it.enh);
}

Str mk_itm_atk_bns(const itm2_t& it)
{
    uint32_t colour = 0;
    const int32_t e = enh_colour(it, colour);
    // The number shown comes from enh_colour and not straight from the item's enhancement; 0 gives
    // no text. The colour it fills in is not used, as the sign chooses the colour here.
    if (e == 0) return Str();
    return str_fmt(u"<r c=%c>%+d %s</r>", sign_colour_char(e), e, get_text(u"atk").n);
}

Str mk_itm_dmg_bns(const itm2_t& it, bool labelled)
{
    const int32_t m = mat_dmg_bns(it.mat);
    // Added in 64 bits and then clamped, so an extreme enhancement cannot overflow the sum.
    const int64_t sum64 = int64_t{it.enh} + m;
    const int32_t sum = static_cast<int32_t>(std::clamp<int64_t>(sum64, INT32_MIN, INT32_MAX));
    // A sum of 0 is left out just when the material adds nothing: enhancement 2 with a material
    // bonus of -2 still shows +0.
    if (sum == 0 && m == 0) return Str();
    return str_fmt(u"<c=%c>%+d%s</c>", sign_colour_char(sum), sum,
                   labelled ? str_cat(Str(u" "), get_text(u"dmg").n) : Str());
}

Str mk_itm_owners(const itm2_t& it)
{
    const std::vector<int32_t> slots = it.fit_slots();
    if (slots.empty()) return Str();
    const bool ammo = it.tmpl().t == 3;
    Str out(u"<hr>");
    bool any = false;
    for (unit_t* m : plyr_pty().members) {
        if (m == nullptr) continue;
        // Tracked per member: the first matching item carries the face, and further items of the
        // same member are indented below it.
        bool first = true;
        for (int32_t s : slots) {
            const itm2_t& own = m->eqpts.slot_itm(s);
            // Items whose template type is 3 are listed just beside others of that type, and the
            // rest beside the rest, even where they fit the same slot.
            if (own.id == 0 || (own.tmpl().t == 3) != ammo) continue;
            out.append_fmt(u"%s\n", mk_itm_line(own, il_cnt_many | (first ? 0u : il_indent), m));
            first = false;
            any = true;
        }
    }
    // Without a match the text holds nothing but the rule, so an empty string is returned instead.
    if (!any) return Str();
    // Removes the line feed that follows the last line.
    out.drop_back(1);
    return out;
}

// The colours run against the usual sense of a sign: a positive value is a penalty and shows r, a
// negative one g.
char16_t pen_colour_char(int32_t v) { return v > 0 ? u'r' : v < 0 ? u'g' : u'w'; }

// Any one of the three bits is enough.
bool wpn_is_ranged(const itm_wpn_t& w) { return (w.wflags & (0x2u | 0x100u | 0x200u)) != 0; }
