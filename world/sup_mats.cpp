/*
 * Works out what supplies and materials cost and how many the party may hold, charges materials
 * for powers, and shows the stock in battle. Caps and prices grow with the party's level, held
 * between 1 and 1000. mat_cost_of decides whether a power costs anything at all; the enough, check
 * and spend calls build on it. Spending refreshes the overlay window, which is made on first need
 * and then just hidden or shown.
 */
#include "world/sup_mats.h"

#include <algorithm>
#include <memory>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/mk_fmt.h"
#include "app/scene.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "battle_ui/btl_opts.h"
#include "gui/wnd.h"
#include "rules/pwr.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/save/u_adv_cfg.h"

namespace sup_mats_impl {

constexpr int32_t sup_base = 5, mat_base = 10;
// A level far beyond any party's keeps the squares below the int32 limit.
constexpr int32_t lv_max = 1000;

int32_t pty_level() { return std::clamp(plyr_pty().lv(), 1, lv_max); }

// The battle scene's kind.
constexpr int32_t kind_btl_scene = 7;

// Materials overlay: the pointer goes with the window.
class mat_overlay_t : public wnd_t {
public:
    ~mat_overlay_t() override;
};

mat_overlay_t* g_overlay = nullptr;

mat_overlay_t::~mat_overlay_t()
{
    // The test keeps the pointer when it already names a different overlay.
    if (g_overlay == this)
        g_overlay = nullptr;
}

bool is_pty_member(const unit_t& u)
{
    const auto& m = plyr_pty().members;
    return std::find(m.begin(), m.end(), &u) != m.end();
}

}  // namespace sup_mats_impl

bool sup_rules_on() { return game_mode == gm_adv && adv_cfg.mat_on != 0; }

int32_t sup_cap() { return sup_cap_at_lv(sup_mats_impl::pty_level()); }

int32_t mat_cap()
{
    const auto& m = plyr_pty().members;
    const int32_t casters = int32_t(std::count_if(m.begin(), m.end(), [](const unit_t* u) { return u && u->is_caster(); }));
    // Level 10 with 2 casters gives (10 + 20) * 2 + 18 = 78; a null member isn't counted.
    return (sup_mats_impl::pty_level() + 10 * casters) * 2 + 18;
}

int32_t price_by_pty_lv(int32_t base)
{
    const int32_t lv = sup_mats_impl::pty_level();
    const int32_t c = lv / 5;
    // Prices follow a square at multiples of five levels and a straight line between. Level 12
    // with base 5: c is 2, d 45, e 80, so 45 + 2 * 7 = 59.
    const int32_t d = (c + 1) * (c + 1) * base, e = (c + 2) * (c + 2) * base;
    return d + (lv % 5) * ((e - d) / 5);
}

int32_t sup_price() { return price_by_pty_lv(sup_mats_impl::sup_base); }

int32_t mat_price() { return price_by_pty_lv(sup_mats_impl::mat_base); }

int32_t mat_cost_of(const unit_t& u, int32_t pwr_id)
{
    // The cost is 0 with the rules off, for a unit outside the party, or for an unknown power.
    if (!sup_rules_on() || !sup_mats_impl::is_pty_member(u) || !pwr_exists(pwr_id))
        return 0;
    const act_t* a = pwr_by_id(pwr_id).as_act();
    return a ? std::max(a->mat_cost(), 0) : 0;
}

bool mat_enough(const unit_t& u, int32_t pwr_id)
{
    const int32_t c = mat_cost_of(u, pwr_id);
    return c <= 0 || c <= plyr_pty().mat;
}

bool mat_check(const unit_t& u, int32_t pwr_id)
{
    if (mat_enough(u, pwr_id))
        return true;
    ani_notify_text(get_text(u"not_enough_materials").n, 0xffee3366, 19, 0);
    return false;
}

void mat_spend(const unit_t& u, int32_t pwr_id)
{
    const int32_t c = mat_cost_of(u, pwr_id);
    if (c <= 0)
        return;
    int32_t& m = plyr_pty().mat;
    // Doesn't test whether the stock is enough: with 5 left and a cost of 8 it ends at 0, so ask
    // mat_enough or mat_check first.
    m = std::max(0, m - c);
    mat_overlay_refresh();
}

Str sup_text()
{
    return str_fmt(u"<t=$supplies_nd><ico24=ico/sup>%d<c=ta>/%d</c></t>", plyr_pty().sup, sup_cap());
}

Str mat_text()
{
    return str_fmt(u"<t=$spell_materials_nd><ico24=ico/mat>%d<c=ta>/%d</c></t>", plyr_pty().mat, mat_cap());
}

Str sup_amount_text(int32_t n)
{
    return str_cat(str_fmt(u"%d", n), mk_ico_tip(u"sup", u"$supplies_nd"));
}

void mat_overlay_refresh()
{
    using sup_mats_impl::g_overlay;
    if (!(bf_mat != 0 && scene_kind == sup_mats_impl::kind_btl_scene && sup_rules_on())) {
        if (g_overlay)
            g_overlay->show(false);
        return;
    }
    if (!g_overlay) {
        auto w = std::make_unique<sup_mats_impl::mat_overlay_t>();
        const rect_t r{0, 0, 256, 256};
        ui_setup_wnd(w.get(), ws_mouse_through, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        w->set_z(z_overlay);
        // Ownership moves away here and g_overlay just points at the window; if it comes back
        // null, the next refresh tries again.
        g_overlay = ui_create_reg(std::move(w));
        if (!g_overlay)
            return;
    }
    g_overlay->set_text(mat_text(), true);
    g_overlay->show(true);
    align_on_screen(g_overlay, 3, sides_t{64, 64, 16, 16});
}

wnd_t* mat_overlay_wnd() { return sup_mats_impl::g_overlay; }
