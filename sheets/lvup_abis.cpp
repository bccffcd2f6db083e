// The level-up dialog's ability page: six score rows with their minus and plus buttons, the point
// buy with its reset, the presets and their menu, and the single point of a level-up.
#include <algorithm>

#include "app/run_loop.h"
#include "base/text_rec.h"
#include "gui/btn.h"
#include "gui/dlg_lv.h"
#include "gui/menu.h"
#include "gui/title_wnd.h"
#include "rules/rconst.h"
#include "sheets/lvup_dlg.h"
#include "sheets/tip_resolve.h"
#include "units/progress/u_ability_presets.h"
#include "units/progress/u_cls.h"

namespace lvup_abis_cpp {

// Row geometry: 32-pixel icons in rows 34 apart from y 2; the minus and plus buttons' x.
constexpr int32_t row_y0 = 2, row_step = 34, btn_size = 32, minus_x = 114, plus_x = 176;
// Text columns: the score, the score with the racial adjustment.
constexpr int32_t score_x = 112, total_x = 208;
// Width of the preset menu.
constexpr int32_t menu_w = 320;
// Tooltip mode of a row: a heading with icon and description.
constexpr int32_t tip_icon_desc = 10;

Str tn(const char16_t* key) { return get_text(key).n; }

// The short text of a key: its "a" text, else its name.
Str short_text(const char16_t* key)
{
    const text2_t& t = get_text(key);
    return t.a.empty() ? t.n : t.a;
}

// A button enabled or not, when it exists.
void enable(btn_t* b, bool on)
{
    if (b) b->enable(on);
}

}  // namespace lvup_abis_cpp

uint32_t lvup_sign_col(int32_t v) { return v > 0 ? lvup_col_pos : v < 0 ? lvup_col_neg : lvup_col_zero; }

// The modifier is half the distance from 10, rounded down: 15 gives 5 / 2 = 2, 9 gives -((1 + 1) /
// 2) = -1, and 7 gives -((3 + 1) / 2) = -2.
int32_t lvup_abi_mod(int32_t s)
{
    // Widened to 64 bits so that taking 10 from a very low score cannot overflow.
    const int64_t d = int64_t{s} - 10;
    // Integer division rounds toward zero; the modifier rounds down.
    return static_cast<int32_t>(d >= 0 ? d / 2 : -((-d + 1) / 2));
}

// Joins the six scores with commas and no spaces; the first takes the format without a comma.
Str lvup_preset_text(int32_t i)
{
    const std::array<int32_t, 6> p = pc_abis_preset(i);
    Str s;
    for (size_t k = 0; k < p.size(); ++k) {
        Str n;
        n.set_fmt(k == 0 ? u"%d" : u",%d", p[k]);
        s += n;
    }
    return s;
}

std::vector<lvup_preset_row_t> lvup_preset_rows()
{
    std::vector<lvup_preset_row_t> rows;
    int32_t prev_first = 0;
    for (size_t i = 0; i < rc::pc_abis.size(); ++i) {
        const int32_t first = pc_abis_preset(int32_t(i))[0];
        lvup_preset_row_t r;
        r.caption = lvup_preset_text(int32_t(i));
        // The value is the preset index plus one, which leaves 0 free to mean no choice; abis_msg
        // takes the one off again.
        r.value = int32_t(i) + 1;
        // A separator goes before each run of neighbouring presets that share their first score.
        // The test for row 0 makes the first run get one whatever prev_first starts as.
        r.sep = i == 0 || first != prev_first;
        prev_first = first;
        rows.push_back(r);
    }
    return rows;
}

void lv_up_dlg_t::abis_page(wnd_t* p)
{
    namespace q = lvup_abis_cpp;
    // The bar under the rows: the points, reset and the presets.
    wnd_t* bar = ui_new_panel(p, ws_fill_w | ws_dock_bottom, 56, 0);
    pts_txt = ui_new_panel(bar, ws_dock_left | ws_fill_h, 160, 0);
    Str pow_tip(u"^^$s_abis_preset - ^$s_powerful - ");
    pow_tip += lvup_preset_text(rc::pc_abis_pow);
    Str bal_tip(u"^^$s_abis_preset - ^$s_balanced - ");
    bal_tip += lvup_preset_text(rc::pc_abis_bal);
    abi_more = ui_new_icon_btn(bar, ws_dock_right, u"ico/_s_dots_2", Str(u"^^$s_more..."), 48, 48, 0);
    abi_bal = ui_new_icon_btn(bar, ws_dock_right, u"ico/abis_bal", bal_tip, 48, 48, 0);
    abi_pow = ui_new_icon_btn(bar, ws_dock_right, u"ico/abis_pow", pow_tip, 48, 48, 0);
    abi_rst = ui_new_icon_btn(bar, ws_dock_right, u"ico/rst", Str(u"$s_rst"), 48, 48, 0);

    const Str title = q::tn(u"decide_abi");
    abi_list = ui_new_lv(p, &title, ws_fill_w | ws_fill_h, 0, lvs_vlist);
    abi_list->set_margins(0, 0, q::row_y0, 0);
    abi_list->inset_l = abi_list->inset_r = abi_list->inset_t = abi_list->inset_b = 0;
    abi_list->set_item_size(abi_list->item_w, q::btn_size);
    // The gap of 34 - 32 = 2 pixels gives the list rows the same pitch as the buttons, which are
    // placed by hand below.
    abi_list->set_item_gap(0, q::row_step - q::btn_size);
    if (abi_list->title) {
        Str t = u"<b>";
        t += q::short_text(u"mod");
        t += u"</b> ";
        abi_list->title->right_text = t;
    }
    // The row's value is the ability index, which abis_msg later hands to the tooltip.
    for (int32_t r = 0; r < 6; ++r) {
        add_item_v(abi_list, 0, nullptr, Str(), Str(), r, 0, Str(), nullptr);
        // Children count from the client origin, which the 2-pixel top margin already moved down.
        const int32_t y = q::row_step * r;
        // Buttons are stored in pairs, minus at 2 * r and plus at 2 * r + 1. abis_show and
        // abis_msg both rely on this order.
        abi_btns[size_t(2 * r)] = ui_new_small_btn(0, abi_list, u"ico/c_sub_16", Str(), 0, q::minus_x, y, 0);
        abi_btns[size_t(2 * r + 1)] = ui_new_small_btn(0, abi_list, u"ico/c_add_16", Str(), 0, q::plus_x, y, 0);
    }
    for (btn_t* b : abi_btns)
        if (b) b->set_skin(u"ui/btn_32", b->skin_kind, b->skin_mode);
    abi_list->refresh();
}

// A level-up starts with one point and no ability raised. The other modes start from the powerful
// preset, so the page can be left at once without spending anything.
void lv_up_dlg_t::abis_enter()
{
    if (mode == lvm_lvup) {
        pts_left = 1;
        raised = -1;
    } else {
        abis_preset(rc::pc_abis_pow);
    }
    for (btn_t* b : {abi_rst, abi_pow, abi_bal, abi_more})
        if (b) b->set_visible(mode != lvm_lvup);
    ui_set_focus(abi_list);
    abi_list->select(0);
    abis_show();
}

void lv_up_dlg_t::abis_preset(int32_t i)
{
    // A preset counts as fully spent, which lets the next button be enabled.
    pts_left = 0;
    u_apply_abis_preset(work, i);
}

void lv_up_dlg_t::abis_reset()
{
    // The whole pool comes back together with the minimum scores; resetting only one of them would
    // make the point count wrong.
    pts_left = rc::pc_abis_buy;
    for (int32_t& a : work.abis) a = rc::pc_abi_min;
}

// Checks neither the points nor the maximum: it relies on abis_show having enabled the button only
// where the raise is allowed.
void lv_up_dlg_t::abis_plus(int32_t i)
{
    int32_t& s = work.abis[size_t(i)];
    if (mode == lvm_lvup) {
        --pts_left;
        // Remembered so that only this ability can be lowered again, and so that finish() can
        // count the raise in abis4.
        raised = i;
    } else {
        // The price depends on the score before the raise, so it is charged before the increment.
        pts_left -= abi_pt_cost(s);
    }
    ++s;
}

void lv_up_dlg_t::abis_minus(int32_t i)
{
    int32_t& s = work.abis[size_t(i)];
    if (mode == lvm_lvup) {
        ++pts_left;
        raised = -1;
    } else {
        // Refunds the price of the step being undone: going from 14 to 15 costs abi_pt_cost(14),
        // and going back from 15 returns abi_pt_cost(15 - 1), the same amount.
        pts_left += abi_pt_cost(s - 1);
    }
    --s;
}

// Rebuilds the row texts, the button states and the point count from work and pts_left, so it has
// to run after each change to them.
void lv_up_dlg_t::abis_show()
{
    namespace q = lvup_abis_cpp;
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t s = work.abis[size_t(i)];
        Str row;
        row.set_fmt(u"<ico24=ico/abi_%d> <c=ty>%s</c><x=%d><m=88>%d</m>", i, abi_short_name(i), q::score_x, s);
        bool minus_on = false, plus_on = false;
        int32_t m = 0;
        if (mode == lvm_lvup) {
            // Only the point given in this level-up can be taken back; scores from earlier levels
            // stay fixed.
            minus_on = i == raised;
            plus_on = raised < 0 && pts_left > 0;
            m = lvup_abi_mod(s);
        } else {
            // The racial adjustment is only shown here and is not yet part of the score. A bought
            // 15 with +2 shows a total of 17 and a modifier of +3, while limits and costs still go
            // by 15.
            const int32_t adj = race_adj[size_t(i)];
            Str tot;
            tot.set_fmt(u"<x=%d><m=48 c=#%08x>%d</m>", q::total_x, lvup_sign_col(adj), s + adj);
            row += tot;
            minus_on = s > rc::pc_abi_min;
            // A raise needs both room below the maximum and enough points for this step's price.
            plus_on = s < rc::pc_abi_max && pts_left >= abi_pt_cost(s);
            m = lvup_abi_mod(s + adj);
        }
        Str mod;
        mod.set_fmt(u"<r c=#%08x>%+d </r>", lvup_sign_col(m), m);
        row += mod;
        if (li_t* it = abi_list->item_at(i)) it->txt.set_text(row, {0, 0}, abi_list->font, nullptr, 0);
        q::enable(abi_btns[size_t(2 * i)], minus_on);
        q::enable(abi_btns[size_t(2 * i + 1)], plus_on);
    }
    abi_list->refresh();
    if (pts_txt) {
        Str t;
        t.set_fmt(u"<t=$pts_left><ico=ico/pts_left>%d</t>", pts_left);
        pts_txt->set_text(t, true);
    }
}

bool lv_up_dlg_t::abis_msg(const ui_msg_t& m, wnd_t* sender)
{
    namespace q = lvup_abis_cpp;
    if (m.code == UI_UPDATE && sender == this) {
        // The step cannot be left while points remain. Returning false lets the dialog's own
        // update go on to set its start-over and previous buttons.
        if (next_btn) next_btn->enable(pts_left == 0);
        return false;
    }
    if (sender && sender == abi_list && (m.code == UI_HOT_CHG || m.code == UI_SEL_CHG)) {
        const li_t* it = lv_dsc_item(abi_list);
        // Row 0 is strength: unlike the other pages a value of 0 has a tooltip here.
        Str out;
        if (it) tip_resolve_kind(out, u"abi", it->value, q::tip_icon_desc, 1);
        // With no item under the cursor or selected, the text is empty and the description panel
        // is cleared.
        set_dsc(out);
        return true;
    }
    if (m.code != UI_COMMAND || !sender) return false;
    if (sender == abi_rst) {
        abis_reset();
    } else if (sender == abi_pow) {
        abis_preset(rc::pc_abis_pow);
    } else if (sender == abi_bal) {
        abis_preset(rc::pc_abis_bal);
    } else if (sender == abi_more) {
        menu_t* mn = ui_menu_begin(0, 0, 0);
        mn->list_min_w = q::menu_w;
        for (const lvup_preset_row_t& r : lvup_preset_rows()) {
            if (r.sep) mn->add_sep(nullptr);
            mn->add_value_item(r.value, r.caption, nullptr);
        }
        mn->popup(abi_more, -1, 0);
        // A cancelled menu changes nothing.
        if (mn->chosen && mn->chosen->value > 0) abis_preset(mn->chosen->value - 1);
    } else {
        const auto f = std::find(abi_btns.begin(), abi_btns.end(), sender);
        // A command from some other control is passed on, so the dialog can still handle next,
        // previous and start over.
        if (f == abi_btns.end()) return false;
        const auto k = int32_t(f - abi_btns.begin());
        // Only an enabled button counts.
        if ((*f)->has_style(ws_disabled)) return true;
        // Undoes the pairing: index 5 is odd, so it is the plus button of ability 5 / 2 = 2.
        if (k % 2 == 0)
            abis_minus(k / 2);
        else
            abis_plus(k / 2);
    }
    abis_show();
    return true;
}

bool lv_up_dlg_t::abis_apply()
{
    // The raise was already written to work by abis_plus, so a level-up has nothing more to apply.
    if (mode == lvm_lvup) return true;
    // Adds the adjustment to the scores for good, so it must run once per pass. Going back
    // restores a snapshot taken before the page was entered, which keeps it from being added
    // twice. The two calls after it work on the adjusted scores.
    u_add_race_abis(work, race_adj);
    u_set_init_abis(work);
    u_pick_langs(work, true);
    return true;
}
