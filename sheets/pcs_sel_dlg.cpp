// Unit selection dialogs.
#include "sheets/pcs_sel_dlg.h"

#include <algorithm>
#include <memory>

#include "app/run_loop.h"
#include "base/snippet.h"
#include "base/text_rec.h"
#include "battle/field/btl_targeting.h"
#include "battle/orders/btl_follow.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/u_signs.h"
#include "gui/dlg.h"
#include "sheets/pwr_picker.h"
#include "sheets/skl_txt.h"
#include "sheets/u_bar.h"
#include "units/powers/u_pwr_q.h"
#include "units/record/u_unit.h"

namespace pcs_sel_dlg_cpp {

// Lets the player choose units from a given list, either one by a click or several by check boxes.
// Each run function builds its dialog on first use, keeps it in a shared pointer for later runs,
// and sets the title, list and options afresh before running it modally. The results are read from
// the dialog afterwards, so its state must be reset before each run and its pointer tested after
// it. The units stay the caller's; the dialogs hold only pointers to them.
constexpr int32_t dlg_w = 640, dlg_h = 604;

// Text of a key.
Str tn(const char16_t* key) { return get_text(key).n; }

// The title asked for: the given one, or "s_sel_pcs" for none.
Str title_of(const Str* title)
{
    return title && !title->empty() ? *title : tn(u"s_sel_pcs");
}

// A unit list filling a dialog's client panel.
u_lv_t* make_list(wnd_t* client, uint32_t list_style)
{
    auto l = std::make_unique<u_lv_t>();
    // No rectangle is needed, as the two fill styles size the list to the client panel.
    ui_setup_wnd(l.get(), ws_fill_w | ws_fill_h, client, nullptr, 0, 0, nullptr);
    l->ex_style |= list_style;
    return ui_create_reg(std::move(l));
}

// Pick one.
class sel_pc_dlg_t : public dlg2_t {
public:
    u_lv_t* list = nullptr;     // the units
    // Stays null when the dialog is closed with OK and not by a click; the run function then takes
    // the selected item.
    unit_t* picked = nullptr;   // the unit clicked in this run

    ~sel_pc_dlg_t() override;
    void create() override
    {
        dlg2_t::create();
        list = make_list(client, 0);
        list->sel_mode = 1;
    }
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override
    {
        // A click both picks and accepts: the unit is stored first, because try_end may finish the
        // run.
        if (m.code == UI_ITEM_CLICK && sender == list) {
            picked = u_item_unit(list->item_at(int32_t(m.a1)));
            try_end(modal_ok, sender);
            return true;
        }
        return dlg2_t::on_msg(m, sender);
    }
};

// Pick several.
class sel_pcs_dlg_t : public dlg2_t {
public:
    u_lv_t* list = nullptr;     // the units with check boxes
    btn_t* chk_all = nullptr;   // checks all, or unchecks all when any is checked
    int32_t run_flags_ = 0;     // flags of the current run
    int32_t maximum = 0;        // most units that may be checked (0: no limit)

    ~sel_pcs_dlg_t() override;
    void create() override
    {
        dlg2_t::create();
        list = make_list(client, lvs_checks | lvs_click_checks);
        chk_all = add_btn(u"ico/_s_chk_all", tn(u"s_chk_all"), ws_dock_left);
    }
    // Valid: some checked, and no more than the maximum.
    bool valid(int32_t n) const { return maximum > 0 ? n > 0 && n <= maximum : n > 0; }
    void update() override
    {
        dlg2_t::update();
        const int32_t n = list->count_checked();
        // Without a maximum the run function has taken the title away, so there is no count to
        // show.
        if (maximum > 0 && list->title) {
            const Str t = str_fmt(u"%s %s", tn(u"pc_list"), mk_count_of(n, maximum, cnt_some_up_to));
            // Only a changed count lays the title out again.
            if (list->title->text != t)
                list->set_title(1, t);
        }
        chk_all->enable(list->count() > 0);
        // With spf_none_ok the button stays on even when nothing is checked, so an empty choice
        // can be accepted.
        if (ok_btn)
            ok_btn->enable(valid(n) || (run_flags_ & spf_none_ok));
    }
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override
    {
        if (sender == chk_all && m.code == UI_COMMAND) {
            list->set_all_checks(list->count_checked() == 0);
            return true;
        }
        return dlg2_t::on_msg(m, sender);
    }
    bool can_close(int32_t result, wnd_t*) override
    {
        // Repeats the rule of the OK button for an OK that arrives by another way. Other results
        // may close at any time.
        return result != modal_ok || valid(list->count_checked()) || (run_flags_ & spf_none_ok);
    }
};

sel_pc_dlg_t* one = nullptr;    // the pick-one dialog once made
sel_pcs_dlg_t* many = nullptr;  // the pick-several dialog once made

sel_pc_dlg_t::~sel_pc_dlg_t()
{
    // The run functions rely on this: a null pointer after run_modal tells them that the dialog
    // was destroyed meanwhile.
    if (one == this)
        one = nullptr;
}
sel_pcs_dlg_t::~sel_pcs_dlg_t()
{
    if (many == this)
        many = nullptr;
}

// Makes either dialog hidden and centred, to be shown by run_modal. The returned pointer does not
// own the window, whose unique_ptr went to ui_create_reg.
template <class D>
D* build(const Str& title)
{
    auto d = std::make_unique<D>();
    rect_t r{0, 0, dlg_w, dlg_h};
    ui_setup_wnd(d.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    d->flags = df_ok_cancel;
    d->title_text = title;
    return ui_create_reg(std::move(d));
}

}  // namespace pcs_sel_dlg_cpp

unit_t* sel_pc_dlg_run(const std::vector<unit_t*>& units, const Str* title) { return sel_pc_dlg_run(units, {}, title); }

unit_t* sel_pc_dlg_run(const std::vector<unit_t*>& units, const std::vector<Str>& texts, const Str* title)
{
    namespace p = pcs_sel_dlg_cpp;
    const Str t = p::title_of(title);
    if (!p::one)
        p::one = p::build<p::sel_pc_dlg_t>(t);
    // Set on each run, since build gives its title only to a new dialog.
    p::one->set_title(t);
    // List and picked unit are left from the run before; a stale picked would be returned in place
    // of the new selection.
    p::one->list->clear();
    p::one->picked = nullptr;
    u_lv_fill(p::one->list, units, texts);
    // The pointer is tested as well, because the result is read from the dialog's own fields.
    if (p::one->run_modal(0, 0) != modal_ok || !p::one)
        return nullptr;
    return p::one->picked ? p::one->picked : lv_sel_unit(p::one->list);
}

// chosen works both ways: on entry it names the units to check when neither spf_all nor spf_first
// is set, and on OK it receives the checked ones. Otherwise it is left unchanged.
bool sel_pcs_dlg_run(const std::vector<unit_t*>& units, std::vector<unit_t*>& chosen, int32_t flags, const Str* title,
                     int32_t maximum)
{
    namespace p = pcs_sel_dlg_cpp;
    const Str t = p::title_of(title);
    if (!p::many)
        p::many = p::build<p::sel_pcs_dlg_t>(t);
    p::sel_pcs_dlg_t* d = p::many;
    d->set_title(t);
    d->run_flags_ = flags;
    d->maximum = maximum;
    if (maximum >= 1) {
        d->list->set_title(1, p::tn(u"pc_list"));
        d->list->set_title_size(48);
    } else {
        d->list->set_title(0, Str());
    }
    d->list->clear();
    for (size_t i = 0; i < units.size(); ++i) {
        li_t* it = d->list->add_unit(units[i], nullptr);
        // For units A, B, C and chosen holding B: spf_all checks all three, spf_first checks A,
        // and with neither flag B is checked. spf_all wins when both flags are set.
        const bool on = (flags & spf_all) || ((flags & spf_first) && i == 0) ||
                        (!(flags & (spf_all | spf_first)) &&
                         std::find(chosen.begin(), chosen.end(), units[i]) != chosen.end());
        it->set_check(true);
        if (!on)
            it->flags &= ~lif_checked;
    }
    d->list->refresh();
    if (d->run_modal(0, 0) != modal_ok || !p::many)
        return false;
    // Refilled in list order, so the order the caller passed in chosen is not kept.
    chosen.clear();
    for (const li_t* it : d->list->items)
        if (it->checked())
            chosen.push_back(u_item_unit(it));
    return true;
}

// These accessors give null until the dialog in question has been made, and again once it is
// destroyed.
wnd_t* sel_pcs_dlg_wnd() { return pcs_sel_dlg_cpp::many; }
u_lv_t* sel_pcs_dlg_list() { return pcs_sel_dlg_cpp::many ? pcs_sel_dlg_cpp::many->list : nullptr; }
btn_t* sel_pcs_dlg_chk_all() { return pcs_sel_dlg_cpp::many ? pcs_sel_dlg_cpp::many->chk_all : nullptr; }
btn_t* sel_pcs_dlg_ok() { return pcs_sel_dlg_cpp::many ? pcs_sel_dlg_cpp::many->ok_btn : nullptr; }
wnd_t* sel_pc_dlg_wnd() { return pcs_sel_dlg_cpp::one; }
u_lv_t* sel_pc_dlg_list() { return pcs_sel_dlg_cpp::one ? pcs_sel_dlg_cpp::one->list : nullptr; }
