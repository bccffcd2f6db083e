// The drawing of item cells, item tooltips and lines, and handing items to the party.
#include "units/ui/u_itm_ui.h"

#include <algorithm>
#include <cmath>

#include "app/ani.h"
#include "app/draw.h"
#include "app/input.h"
#include "app/mtxt_text.h"
#include "app/tex.h"
#include "base/text_rec.h"
#include "base/txt.h"
#include "gui/box.h"
#include "items/itm_opts.h"
#include "items/bag_ops.h"
#include "items/chest.h"
#include "items/imat.h"
#include "items/itm.h"
#include "items/itm_name.h"
#include "units/ui/u_itm_line.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty_load.h"
#include "units/record/u_unit.h"
#include "units/stats/u_stat_q.h"

namespace itm_ui {

// Mark colours of a rising and a falling market.
constexpr uint32_t col_rise = 0xFF40E040;
// Used below 0 %; an unchanged price takes col_rise.
constexpr uint32_t col_fall = 0xFFF05050;
// Font of the marks.
constexpr int32_t mark_font = 17;
// Height of the uses bar.
constexpr int32_t uses_h = 6;

}  // namespace itm_ui

itm_ui_hooks_t& itm_ui_hooks()
{
    // Built on the first call, so other modules can fill the hooks during start-up whatever the
    // order in which globals are initialised.
    static itm_ui_hooks_t h;
    return h;
}

bool goods_pct(const itm2_t& it, int32_t& pct)
{
    // Cleared first, so pct is 0 whenever the result is false.
    pct = 0;
    if (it.id == 0) return false;
    const double base = it.tmpl().cost;
    // Goods without a base price have no change to show.
    if (!(base > 0) || !std::isfinite(base)) return false;
    const auto& h = itm_ui_hooks().market_price;
    // Without a market hook the price equals the base, which gives true and 0 %, so goods still
    // show a +0% mark.
    const double cur = h ? h(it) : base;
    if (!std::isfinite(cur)) return false;
    const double p = (cur - base) * 100.0 / base;
    // The cast cuts toward zero: base 300 and price 200 give -33. The clamp comes first because
    // converting a double outside the range of int32_t is undefined.
    pct = int32_t(std::clamp(p, -1e9, 1e9));
    return true;
}

// Builds the marks as data, which draw_itm_marks then walks. The tests for the six kinds are
// independent, so an item can carry several marks, but at most one of each kind.
std::vector<itm_mark_t> itm_marks(const itm2_t& it, const Str* label)
{
    std::vector<itm_mark_t> v;
    if (it.id == 0) return v;
    const itm_t& tp = it.tmpl();
    uint32_t col = 0;
    if (const int32_t e = enh_colour(it, col))
        v.push_back({imark_t::enh, str_fmt(u"<c=#%08x shadow>%+d </c>", col, e), {}, 0});
    // Keep the existence test ahead of itm_mat_by_id, whose record supplies the picture name.
    if (tp.t >= 1 && tp.t <= 4 && it.mat != 0 && itm_mat_in_rnd_list(it.mat) && itm_mat_exists(it.mat)) {
        v.push_back({imark_t::mat, {}, str_fmt(u"ico/imb_%s_16", itm_mat_by_id(it.mat).k), 0});
    }
    // A label replaces the count. Without one, a single unit shows nothing, 2 to 9999 are printed
    // in full and larger counts are shortened.
    if (label && !label->empty())
        v.push_back({imark_t::count, str_fmt(u"<shadow>%s ", *label), {}, 0});
    else if (it.count() >= 2)
        v.push_back({imark_t::count, it.count() > 9999 ? str_fmt(u"<shadow>%s ", num_to_short_str(it.count()))
                                                        : str_fmt(u"<shadow>%d ", it.count()), {}, 0});
    int32_t pct = 0;
    if (tp.t == itm_type_goods && goods_pct(it, pct))
        v.push_back({imark_t::goods,
                     str_fmt(u"<c=#%08x shadow>%+d%%</c>", pct >= 0 ? itm_ui::col_rise : itm_ui::col_fall, pct), {}, 0});
    const int32_t mx = it.max_uses();
    // A partly used item gets a bar, so 3 of 12 uses gives 0.25; a full or spent one gets none.
    // The tests also rule out division by zero.
    if (mx > 0 && it.uses > 0 && it.uses < mx)
        v.push_back({imark_t::uses, {}, {}, double(it.uses) / mx});
    if (tp.t == 17) {
        // A non-zero lock value takes precedence over the seed; with both zero there is no mark.
        if (const int32_t dc = chest_lock_dc(it))
            v.push_back({imark_t::chest, {}, Str(lock_icon_name(dc)), 0});
        else if (it.seed != 0)
            v.push_back({imark_t::chest, {}, Str(u"ico/wt_16"), 0});
    }
    return v;
}

void draw_itm_cell_bg(const itm2_t* it, const rect_t& r)
{
    // A null pointer, an empty slot, or itm_rare_bg at 0 leads to the plain ground.
    if (it && it->id != 0 && itm_rare_bg != 0) {
        draw_tex_tinted(get_texture(Str(u"ui/itm_bg_w")), itm_rarity_clr(*it), r);
        return;
    }
    draw_tex(get_texture(Str(u"ui/itm_bg")), r);
}

void draw_itm_marks(const itm2_t& it, const Str* label, const rect_t& r, int32_t flag)
{
    (void)flag;
    for (const itm_mark_t& m : itm_marks(it, label)) {
        switch (m.kind) {
        case imark_t::enh: draw_markup(m.text, {r.x + 2, r.y + 1, r.w - 4, 20}, itm_ui::mark_font, 0xFFFFFFFF, 0); break;
        case imark_t::mat: draw_tex(get_texture(m.img), {r.x + r.w - 18, r.y + 2, 16, 16}); break;
        case imark_t::count:
            draw_markup(m.text, {r.x + 2, r.y + r.h - 22, r.w - 2, 20}, itm_ui::mark_font, 0xFFFFFFFF, 0x2);
            break;
        case imark_t::goods:
            draw_markup(m.text, {r.x + 2, r.y + r.h / 2 - 10, r.w - 4, 20}, itm_ui::mark_font, 0xFFFFFFFF, 0x2);
            break;
        case imark_t::uses: {
            // In a 64 by 64 cell at the origin the track starts at (4, 56) and is 56 wide, so a
            // fraction of 0.25 fills 14 pixels. The bar overlaps the bottom of the count's box
            // and, drawn later, lies on top.
            const rect_t track{r.x + 4, r.y + r.h - itm_ui::uses_h - 2, r.w - 8, itm_ui::uses_h};
            draw_tex(get_texture(Str(u"ui/uses_0")), track);
            draw_tex(get_texture(Str(u"ui/uses_1")), {track.x, track.y, int32_t(track.w * m.frac), track.h});
            break;
        }
        case imark_t::chest: draw_tex(get_texture(m.img), {r.x + r.w - 18, r.y + r.h - 18, 16, 16}); break;
        }
    }
}

Str itm_tip_text(const itm2_t& it)
{
    if (it.id == 0) return {};
    const itm_ui_hooks_t& h = itm_ui_hooks();
    // Goods without a goods_tip hook fall through to itm_tip, and then to the name and
    // description.
    if (it.tmpl().t == itm_type_goods && h.goods_tip) return h.goods_tip(it);
    if (h.itm_tip) return h.itm_tip(it);
    Str s = it.disp_name();
    const Str& d = it.desc_text();
    if (!d.empty()) {
        s += u"\n";
        s += d;
    }
    return s;
}

Str itm_list_line(const itm2_t& it, uint32_t flags)
{
    if (it.id == 0) return {};
    if (const auto& h = itm_ui_hooks().itm_line) return h(it, flags);
    return itm_txt_line(it, flags);
}

bool itm_unit_cannot_use(const unit_t& u, const itm2_t& it)
{
    // One failed test is enough to shut the unit out, but an empty slot does not count as
    // unusable.
    return it.id != 0 && (!u.cls_ok_for_itm(it) || !u.is_prof(it) || u_metal_banned(u, it));
}

bool itm_sel_unit_cannot_use(const itm2_t& it)
{
    const itm_ui_hooks_t& h = itm_ui_hooks();
    // A missing hook and a null unit both mean that nobody is selected, which gives false.
    const unit_t* u = h.sel_unit ? h.sel_unit() : nullptr;
    return u && itm_unit_cannot_use(*u, it);
}

int32_t itm_drag_qty(const itm2_t& it) { return qty_by_mods(it.count(), ui_shift_down(), ui_ctrl_down()); }

namespace itm_ui {

// Notice text of n units of an item.
Str got_line(const itm2_t& it, int32_t n)
{
    Str what = it.disp_name();
    if (n > 1) what = str_fmt(u"%d x %s", n, what);
    // The text record serves as the format, so it must hold exactly one string placeholder.
    return str_fmt(get_text(u"s_got_itm_f_").n.c_str(), what);
}

}  // namespace itm_ui

int32_t take_itm_quiet(itm2_t& it, int32_t amount)
{
    if (it.id == 0) return 0;
    // A negative amount means the whole stack, and too large a one is cut: 10 asked of 4 gives 4.
    const int32_t n = amount < 0 ? it.count() : std::min(amount, it.count());
    if (n <= 0) return 0;
    const int32_t before = it.count();
    pty_put_routed(it, n, 1);
    // Measured from the stack instead of returning n, so the result holds even if fewer units were
    // placed.
    return before - it.count();
}

int32_t take_itm(itm2_t& it, int32_t amount)
{
    // Copied first, because the move may empty the stack and with it the name and template the
    // notice needs.
    const itm2_t shown = it;
    const int32_t given = take_itm_quiet(it, amount);
    if (given > 0 && !(shown.tmpl().f & 0x10)) {
        const Str line = itm_ui::got_line(shown, given);
        ui_notify(line, gold_col_note, 0, 3);
    }
    return given;
}

// Moves nothing and reads the stacks as they stand, so call it before the items are taken.
std::vector<Str> notify_got_itms(const std::vector<itm2_t>& items)
{
    std::vector<Str> lines;
    for (const itm2_t& it : items)
        // Hidden templates (flag 0x10) reach the party without a line.
        if (it.id != 0 && !(it.tmpl().f & 0x10)) lines.push_back(itm_ui::got_line(it, it.count()));
    if (lines.empty()) return lines;
    Str all;
    for (const Str& l : lines) {
        if (!all.empty()) all += u"\n";
        all += l;
    }
    // One notice; its lines also go to the message log.
    ui_notify(all, gold_col_note, 0, 3);
    return lines;
}

// As 0 stands for a cancel, lo should be at least 1 to keep the two apart.
int32_t qty_trk_box(int32_t lo, int32_t hi, int32_t start)
{
    int32_t v = start;
    return z_trk_box(v, lo, hi, 1, nullptr, box_txt_t(nullptr), box_txt_t(nullptr), 0, {}) ? v : 0;
}
