/*
 * Builds the battle statistics report as marked-up text and shows it in one reusable modal dialog.
 * The mask bs_cfg drives everything: it selects the columns, the row groups, the counter block and
 * whether totals or averages appear. The view bar and the options menu only change that mask or
 * the counters, then call refill, which rebuilds the faces and the table from the same column
 * list. Opening goes through make, which creates the window on first use, then refill, then the
 * modal loop.
 */
#include "sheets/btl_stats_dlg.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/run_loop.h"
#include "base/text_rec.h"
#include "base/utf.h"
#include "base/txt.h"
#include "battle_ui/battle_rewards.h"
#include "battle_ui/btl_opts.h"
#include "gui/box.h"
#include "gui/btn.h"
#include "gui/ctl_fact.h"
#include "gui/dlg.h"
#include "gui/lv.h"
#include "gui/menu.h"
#include "gui/mmo.h"
#include "sheets/pcs_sel_dlg.h"
#include "units/make/u_names.h"
#include "units/make/u_roster.h"
#include "units/party/u_pty.h"

namespace bs_dlg {

// Column layout of the report: the first column's x and the step.
constexpr int32_t col_x0 = 224, col_dx = 128;
// Menu values: a mask bit is 1000 + the bit; the two maintenance items.
constexpr int32_t v_bit = 1000, v_clr = 2001, v_upd_pty = 2002;

// Label text: the name of a row's label key (the row table keeps them narrow).
Str label_text(const char* key) { return get_text(str_from_utf8(key)).n; }

// The unsigned cast keeps the shift well defined for a mask whose top bit is set; b must stay
// within 0..31.
bool bit(int32_t mask, int32_t b) { return (static_cast<uint32_t>(mask) >> b) & 1u; }

Str i64_text(int64_t v) { return str_from_utf8(std::to_string(v).c_str()); }

// One value cell: totals as whole numbers, averages with two decimals; zeros greyed.
Str cell(const btl_stats_t& s, int32_t row, int32_t mask)
{
    // Each counter set has two blocks: 0 holds all battles, 1 the last one.
    const size_t blk = bit(mask, 1) ? 0 : 1;
    const int64_t v = s[blk][static_cast<size_t>(row)];
    const bool pct = (btl_stat_def(row).flags & bsf_pct) != 0;
    Str t;
    bool zero = false;
    // The divisor is itself a counter of the same column and block: row 2 for averages per battle,
    // row 3 for averages per turn. 0 means that totals are wanted.
    const int32_t div_row = bit(mask, 5) ? 2 : bit(mask, 6) ? 3 : 0;
    const int64_t div = div_row != 0 ? s[blk][static_cast<size_t>(div_row)] : 0;
    if (div_row == 0 || div <= 0) {
        // Totals, or an average with nothing to divide by: the plain counter.
        t = pct ? str_cat(i64_text(v), Str(u"<f=-->%</f>")) : num_to_short_str(static_cast<double>(v));
        zero = v == 0;
    } else {
        // For example, a counter of 45 with 4 in row 2 shows 11.25 under bit 5. Both operands are
        // converted first, since integer division would give 11.
        const double a = static_cast<double>(v) / static_cast<double>(div);
        t = pct ? str_fmt(u"%.2f<f=-->%%</f>", a) : num_to_short_str(a, k_num_2dec);
        zero = a == 0.0;
    }
    return zero ? str_fmt(u"<c=a4>%s</c>", t) : t;
}

// The average chosen excludes rows with its flag.
bool avg_excludes(int32_t flags, int32_t mask)
{
    // Under the overall view (neither bit 5 nor bit 6) nothing is excluded.
    return ((flags & bsf_no_btl) && bit(mask, 5)) || ((flags & bsf_no_turn) && bit(mask, 6));
}

// A report column whose counters can be cleared.
struct clr_col_t {
    // Heads the column and identifies it in the picker; null means the column cannot be picked for
    // clearing.
    unit_t* u = nullptr;
    // Borrowed, not owned: points into the member itself or at the party or enemy totals.
    btl_stats_t* stats = nullptr;
};

// The report's columns of a mask, their counters writable.
std::vector<clr_col_t> cols_of(int32_t mask)
{
    // The order is fixed as members, party, enemies. Header and report place columns by index, so
    // both must be built from the same list.
    std::vector<clr_col_t> out;
    if (bit(mask, 20))
        for (unit_t* u : plyr_pty().members)
            if (u != nullptr)
                out.push_back({u, &u->btl_stats});
    // The placeholder unit only supplies the face; the totals come from their own storage, not
    // from that unit's counters.
    if (bit(mask, 21))
        out.push_back({ph_unit(ph_pty), &btl_stats_pty()});
    if (bit(mask, 22))
        out.push_back({ph_unit(ph_enemies), &btl_stats_enm()});
    return out;
}

// Clear: the player picks among the shown columns, the totals among them; the picked columns'
// counters of every battle and of the last one become 0.
void clear_picked(int32_t mask)
{
    std::vector<clr_col_t> cols = cols_of(mask);
    std::erase_if(cols, [](const clr_col_t& c) { return c.u == nullptr; });
    std::vector<unit_t*> units, chosen;
    for (const clr_col_t& c : cols)
        units.push_back(c.u);
    // With no columns shown the picker is not opened at all, and a false result from it leaves
    // every counter untouched.
    if (units.empty() || !sel_pcs_dlg_run(units, chosen, 0, nullptr, 0))
        return;
    // Picked units are matched back to their columns by pointer, so the picker's order does not
    // matter.
    for (const clr_col_t& c : cols)
        if (std::find(chosen.begin(), chosen.end(), c.u) != chosen.end())
            *c.stats = {};
}

}  // namespace bs_dlg

// The result points at the live counters, so it is valid only as long as the units are.
std::vector<bs_col_t> btl_stats_cols(int32_t mask)
{
    std::vector<bs_col_t> out;
    for (const bs_dlg::clr_col_t& c : bs_dlg::cols_of(mask))
        out.push_back({c.u, c.stats});
    return out;
}

Str btl_stats_report(const std::vector<bs_col_t>& cols, int32_t mask)
{
    namespace d = bs_dlg;
    using d::bit;
    const char16_t* avg = bit(mask, 4) ? u"s_bs_overall" : bit(mask, 5) ? u"s_bs_avg_btl" : u"s_bs_avg_turn";
    Str out = str_fmt(u"<h1 c=ty hr=0>%s - %s</h1>", text_name(bit(mask, 1) ? u"s_bs_all_btls" : u"s_bs_last_btl"),
                      text_name(avg));
    bool grp_skip = true, first_grp = true;
    int32_t shown = 0;
    // The row table is flat: a header row opens a group that lasts until the next header row, so
    // grp_skip carries the header's decision to the rows below it.
    for (int32_t row = 1; row < bs_rows; ++row) {
        const btl_stat_def_t& r = btl_stat_def(row);
        if (r.flags & bsf_hdr) {
            // A group shows when its own bit is set; bit 8, the simple view, hides detail groups
            // even then.
            grp_skip = !bit(mask, r.group) || ((r.flags & bsf_detail) && bit(mask, 8)) || d::avg_excludes(r.flags, mask);
            if (grp_skip)
                continue;
            if (!first_grp)
                out.append(u"\n\n");
            first_grp = false;
            out.append_fmt(u"<h2 c=ty>%s</h2>", d::label_text(r.label));
            shown = 0;
            continue;
        }
        // Detail rows need bit 9 on and bit 8 off, so the simple view wins over the details
        // option.
        if (grp_skip || ((r.flags & bsf_detail) && (bit(mask, 8) || !bit(mask, 9))) || d::avg_excludes(r.flags, mask))
            continue;
        out.append(u"\n");
        // Only printed rows are counted, and the count restarts per group, so hidden rows do not
        // break the alternation: the second, fourth and so on are striped.
        const bool stripe = (shown++ % 2) == 1;
        if (stripe)
            out.append_fmt(u"<c=tw bc=#%08x>", 0x11ffffffu);
        out.append_fmt(u"<c=#%08x>%s</c>", 0xffeecc88u, d::label_text(r.label));
        for (size_t i = 0; i < cols.size(); ++i)
            out.append_fmt(u"<x=%d><r=64>%s</r>", d::col_x0 + d::col_dx * static_cast<int32_t>(i),
                           d::cell(*cols[i].stats, row, mask));
        if (stripe)
            out.append(u"</c>");
    }
    return out;
}

Str btl_stats_header(const std::vector<bs_col_t>& cols)
{
    Str out;
    for (size_t i = 0; i < cols.size(); ++i) {
        // Columns start at 224, 352, 480 and so on, the same formula as in the report; a column
        // without a unit keeps its place but gets no face.
        out.append_fmt(u"<x=%d>", bs_dlg::col_x0 + bs_dlg::col_dx * static_cast<int32_t>(i));
        if (cols[i].u != nullptr)
            out.append(mk_u_face_fl(*cols[i].u, 10240, Str(), Str(u"uh")));
    }
    return out;
}

namespace bs_dlg {

// View bar entry: icon, tooltip and the mask bit it stands for.
struct bar_ent_t {
    const char16_t* icon;
    const char16_t* tip;
    // A bit number, not a mask value.
    int32_t bit;
};
// Button i belongs to entry i in both refill and on_msg, so this order and the creation order must
// stay the same.
constexpr bar_ent_t bar_ents[] = {
    {u"ico/bs_all_btls", u"$s_bs_all_btls", 1}, {u"ico/bs_last_btl", u"$s_bs_last_btl", 2},
    {u"ico/bs_overall", u"$s_bs_overall", 4},   {u"ico/bs_avg_btl", u"$s_bs_avg_btl", 5},
    {u"ico/bs_avg_round", u"$s_bs_avg_turn", 6}, {u"ico/bs_simple", u"$s_bs_simple", 8},
};

// The report dialog: the view bar, the faces and the report.
class btl_stats_dlg_t : public dlg2_t {
public:
    wnd_t* bar = nullptr;                 // the view bar
    std::vector<btn_t*> bit_btns;         // its buttons, in bar_ents order
    btn_t* menu_btn = nullptr;            // the options menu
    wnd_t* hdr = nullptr;                 // the faces
    mmo_t* body = nullptr;                // the report

    ~btl_stats_dlg_t() override;
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Marks the bar from the mask and fills both windows.
    void refill();
    void run_menu();
};

// Set by make and reset by the destructor, so a later opening builds a new window once the old one
// is gone.
btl_stats_dlg_t* the_dlg = nullptr;

btl_stats_dlg_t::~btl_stats_dlg_t()
{
    if (the_dlg == this)
        the_dlg = nullptr;
}

void btl_stats_dlg_t::create()
{
    dlg2_t::create();
    bar = ui_new_top_bar(client, 40, 0);
    // Buttons land at x 0 and 36, then 88, 124 and 160, then 212; the menu button follows at 264.
    int32_t x = 0;
    for (const bar_ent_t& e : bar_ents) {
        // Separators between the two choice groups and the switch.
        if (e.bit == 4 || e.bit == 8)
            x += 16;
        bit_btns.push_back(ui_new_icon_btn32_at(bar, e.icon, Str(e.tip), 0, x, 4, 0));
        x += 36;
    }
    menu_btn = ui_new_icon_btn32_at(bar, u"ico/cfg", Str(u"$s_cfg"), 0, x + 16, 4, 0);
    hdr = ui_new_top_bar(client, 80, 0);
    body = ui_new_mmo_in(client);
    body->style |= ws_fill_w | ws_fill_h;
}

void btl_stats_dlg_t::refill()
{
    for (size_t i = 0; i < bit_btns.size(); ++i) {
        // The mark is removed as well as set, because choosing one entry of a group must unmark
        // the previous one.
        if (bit(bs_cfg, bar_ents[i].bit))
            bit_btns[i]->style |= ws_marked;
        else
            bit_btns[i]->style &= ~ws_marked;
    }
    const std::vector<bs_col_t> cols = btl_stats_cols(bs_cfg);
    hdr->set_text(btl_stats_header(cols), true);
    body->set_text(btl_stats_report(cols, bs_cfg), true);
}

void btl_stats_dlg_t::run_menu()
{
    menu_t* m = ui_menu_begin(0, 320, 0);
    m->list_min_w = 320;
    const auto check = [m](int32_t b, const Str& caption, const Str& tip) {
        li_t* it = tip.empty() ? m->add_value_item(v_bit + b, caption, nullptr)
                               : m->add_ico_item(v_bit + b, nullptr, caption, tip, nullptr);
        if (it != nullptr) {
            // The item is first made checkable and then unchecked if its bit is off, so options
            // that are off still appear as check items.
            it->set_check(true);
            if (!bit(bs_cfg, b))
                it->flags &= ~lif_checked;
        }
    };
    check(9, text_name(u"s_bs_details"), Str());
    m->add_sep(nullptr);
    for (int32_t row = 1; row < bs_rows; ++row)
        if (btl_stat_def(row).flags & bsf_hdr)
            check(btl_stat_def(row).group, label_text(btl_stat_def(row).label), Str());
    m->add_sep(nullptr);
    check(20, text_name(u"s_chars"), Str());
    check(21, text_name(u"s_pty"), Str());
    check(22, text_name(u"s_enemies"), Str());
    m->add_sep(nullptr);
    check(bs_bit_mnn_dmg, text_name(u"s_bs_mnn_dmg"), Str(u"$s_bs_mnn_dmg_nd"));
    check(bs_bit_mnn_othr, text_name(u"s_bs_mnn_othr"), Str(u"$s_bs_mnn_othr_nd"));
    check(bs_bit_gross, text_name(u"s_bs_grs_dmg"), Str(u"$s_bs_grs_dmg_nd"));
    m->add_sep(nullptr);
    m->add_value_item(v_clr, str_cat(text_name(u"s_bs_clr"), Str(u"...")), nullptr);
    m->add_ico_item(v_upd_pty, nullptr, str_cat(text_name(u"s_bs_upd_pty"), Str(u"...")), Str(u"$s_bs_upd_pty_nd"), nullptr);
    const intptr_t v = m->popup(menu_btn, -1, mf_value);
    // Mask items return 1001 to 1031, clear of the two maintenance values; 1020, for example,
    // toggles the members' columns.
    if (v > v_bit && v < v_bit + 32) {
        bit_toggle(bs_cfg, static_cast<int32_t>(v - v_bit));
    } else if (v == v_clr) {
        clear_picked(bs_cfg);
    } else if (v == v_upd_pty) {
        if (z_cfm_box(str_cat(get_text(u"s_bs_upd_pty").d, text_name(u"s_cfm_post")), text_name(u"s_bs_upd_pty"), 0x30000))
            btl_stats_pty_rebuild(plyr_pty().members);
    }
    // Runs whatever was chosen, since both the mask and the counters may have changed.
    refill();
}

bool btl_stats_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_COMMAND && sender != nullptr) {
        if (sender == menu_btn) {
            run_menu();
            return true;
        }
        for (size_t i = 0; i < bit_btns.size(); ++i) {
            if (sender != bit_btns[i])
                continue;
            const int32_t b = bar_ents[i].bit;
            // Bits 1-2 and 4-6 are choice groups; 8 is a switch.
            uint32_t u = static_cast<uint32_t>(bs_cfg);
            // Clearing the whole group before setting one bit keeps exactly one choice active.
            // With mask 0x12, a click on bit 5 gives 0x22: bit 4 goes, bit 1 stays.
            if (b <= 2)
                u = (u & ~0x6u) | (1u << b);
            else if (b <= 6)
                u = (u & ~0x70u) | (1u << b);
            else
                u ^= 1u << b;
            bs_cfg = static_cast<int32_t>(u);
            refill();
            return true;
        }
    }
    return dlg2_t::on_msg(m, sender);
}

btl_stats_dlg_t* make()
{
    if (the_dlg != nullptr)
        return the_dlg;
    auto d = std::make_unique<btl_stats_dlg_t>();
    rect_t r{0, 0, 1280, 800};
    ui_setup_wnd(d.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    d->flags = df_close;
    // Ownership passes to the window registry here; the_dlg is only a plain pointer to the
    // registered window.
    the_dlg = ui_create_reg(std::move(d));
    the_dlg->set_title(txt_by_key(u"s_btl_stats"));
    return the_dlg;
}

}  // namespace bs_dlg

void btl_stats_dlg_open(bool prv)
{
    bs_dlg::btl_stats_dlg_t* d = bs_dlg::make();
    const int32_t keep = bs_cfg;
    // The previous battle is shown for this opening only.
    const bool swap = prv && bs_dlg::bit(bs_cfg, 1);
    // Swaps bit 1 for bit 2, so 0x12 becomes 0x14 while the dialog runs.
    if (swap)
        bs_cfg = static_cast<int32_t>((static_cast<uint32_t>(bs_cfg) & ~0x2u) | 0x4u);
    d->refill();
    d->run_modal(0, 0);
    // Only bits 1 and 2 return to their old state; other options changed in the dialog persist. If
    // 0x14 became 0x24 meanwhile, the result is 0x22.
    if (swap)
        bs_cfg = static_cast<int32_t>((static_cast<uint32_t>(bs_cfg) & ~0x6u) | (static_cast<uint32_t>(keep) & 0x6u));
}

wnd_t* btl_stats_dlg_wnd() { return bs_dlg::the_dlg; }
btn_t* btl_stats_dlg_menu_btn() { return bs_dlg::the_dlg != nullptr ? bs_dlg::the_dlg->menu_btn : nullptr; }

void btl_stats_dlg_bind()
{
    // Opened from the rewards dialog, the report starts on the battle just fought, even if all
    // battles is the stored choice.
    rwd_hooks().btl_stats = [] { btl_stats_dlg_open(true); };
}
