// The selection boxes.
#include "gui/sel_box.h"

#include <algorithm>

#include "app/run_loop.h"
#include "base/debug_out.h"
#include "base/txt.h"
#include "gui/dlg_lv.h"
#include "gui/tooltip.h"
#include "gui/wnd_seams.h"

// These hooks are globals that a caller sets before opening a box. They serve one run: the end of
// sel_run_t clears them, so they must be set again for the next.
sel_tip_fn_t sel_tip_fn;
int32_t sel_tip_w = 0;
Str sel_help_key;
std::vector<intptr_t> sel_excluded_ptrs;
std::vector<int32_t> choice_excluded;
chks_update_fn_t chks_update_fn;

void sel_hooks_clear()
{
    sel_tip_fn = nullptr;
    sel_tip_w = 0;
    sel_help_key = Str();
    sel_excluded_ptrs.clear();
    choice_excluded.clear();
    chks_update_fn = nullptr;
}

namespace sel_box_impl {

// One slot for each kind of box. z_chk_box and z_sel_box share a dialog class but not a slot, so
// one being busy does not mark the other's slot busy.
box_slot_t slot_chk, slot_sel, slot_list, slot_lv_sel, slot_choice;

// Busy guard that also clears the one-run hooks, however the run ends.
struct sel_run_t {
    box_slot_t& s;
    explicit sel_run_t(box_slot_t& slot) : s(slot) { s.busy = true; }
    // Runs on every way out of the box function, so the slot cannot stay busy after an early
    // return.
    ~sel_run_t()
    {
        s.busy = false;
        sel_hooks_clear();
    }
};

// The values of the items: the given values when both lists are non-empty, else the indexes.
std::vector<int32_t> item_values(const std::vector<Str>& texts, const std::vector<int32_t>& values)
{
    std::vector<int32_t> out(texts.size());
    // With three texts and the values {10, 20} the result is {10, 20, 2}: the third item falls
    // back to its index. Without values it is {0, 1, 2}.
    bool use = !texts.empty() && !values.empty();
    if (use && values.size() < texts.size())
        debug_print_utf8("selection box: fewer values than texts; the rest take their indexes");
    for (size_t i = 0; i < texts.size(); ++i)
        out[i] = use && i < values.size() ? values[i] : int32_t(i);
    return out;
}

// Fills a list with the items, disabling the excluded values.
void fill(lv_t* l, const std::vector<Str>& texts, const std::vector<int32_t>& vals,
          const std::vector<int32_t>& excluded)
{
    l->clear();
    for (size_t i = 0; i < texts.size(); ++i) {
        // Exclusion goes by the item's value, not its position; the two agree only where the value
        // is the index.
        bool off = std::find(excluded.begin(), excluded.end(), vals[i]) != excluded.end();
        const uint32_t hdr = vals[i] == sel_hdr_value ? lif_hdr : 0;
        l->add_item(texts[i], Str(), nullptr, (off ? lif_disabled : 0) | hdr, vals[i], nullptr, nullptr);
    }
}

// The list's look: standard skin without a title row, "ui/sub_2_k" 2 pixels outside.
void std_look(lv_t* l)
{
    use_std_skin(l, 0);
    l->set_bg(texture_if_exists(Str(u"ui/sub_2_k")), {2, 2, 2, 2}, 4);
}

// Item font, height and alignment.
void item_look(lv_t* l, int32_t font, int32_t item_h, int32_t flags)
{
    l->set_font(font);
    l->item_h = item_h;
    l->text_flags = (flags & 0x20000) ? 0x300 : 0x200;
    l->text_dirty = 1;
}

// Rows: the list sized to every item or to n rows, and the dialog's height to the list.
void fit_rows(dlg2_t* d, lv_t* l, int32_t flags, int32_t height)
{
    // -1 means no fitting. Bit 0x4000000 asks for a row per item and wins over the height;
    // otherwise a height of -5 means 5 rows.
    int32_t n = -1;
    if (flags & 0x4000000)
        n = l->count();
    else if (height < 0)
        n = -height;
    if (n < 0)
        return;
    // The list is sized first, because the dialog's height is then taken from the list's new
    // height.
    l->fit_rows(n);
    d->fit_client_h(l->h);
}

// Initial checks of a check list.
void initial_checks(lv_t* l, int32_t flags, const std::vector<int32_t>& checked)
{
    for (int32_t i = 0; i < l->count(); ++i) {
        li_t* it = l->item_at(i);
        // Bit 0x1000 checks every item and 0x800 the first. Either of them makes the given values
        // count for nothing; with neither, the items whose value is in checked are checked.
        bool on = (flags & 0x1000) || ((flags & 0x800) && i == 0) ||
                  (!(flags & 0x1800) && std::find(checked.begin(), checked.end(), it->value) != checked.end());
        if (on)
            it->flags |= lif_checked;
    }
}

// Answers a list-item tooltip request from the tooltip function.
bool answer_tip(const sel_tip_fn_t& fn, lv_t* l, const ui_msg_t& m, int32_t width)
{
    if (!fn)
        return false;
    Str out;
    // A function that declines or gives an empty text leaves the request unanswered, so the caller
    // passes it on to the base dialog.
    if (!fn(out, int32_t(m.a2), int32_t(m.a3)) || out.empty())
        return false;
    tip_info_t& rec = tip_record();
    rec.own_text = out;
    rec.rect = l->rect();
    rec.mode = 2;
    rec.width = width;
    return true;
}

// Runs a check-list dialog already filled.
bool run_chks(chks_dlg_t* d, std::vector<int32_t>& checked)
{
    // The caller's vector is replaced only after OK; any other ending leaves it as it was.
    if (d->run_modal(d->cflags & drf_no_escape, 0) != modal_ok)
        return false;
    checked = d->list->checked_values();
    return true;
}

}  // namespace sel_box_impl

// ---- Pure helpers ----

bool chks_ok_allowed(int32_t n, int32_t k, int32_t exact_n, int32_t max_n, int32_t min_n, int32_t cflags)
{
    // The limits are tried in order: exact_n, then max_n, then at least one check unless 0x2000
    // allows none. With exact_n 3, 2 checks of 5 items are refused, but 2 of 2 are accepted, since
    // a shorter list can never reach 3.
    bool ok;
    if (exact_n)
        ok = k == exact_n || (k == n && n < exact_n);
    else if (max_n)
        ok = k > 0 && k <= max_n;
    else
        ok = k > 0 || (cflags & 0x2000);
    // The minimum is applied last and overrides the rest: with min_n 1, no checks are refused even
    // under 0x2000.
    if (min_n && k < min_n)
        ok = false;
    return ok;
}

std::vector<int32_t> mask_to_vec(uint32_t mask)
{
    std::vector<int32_t> out;
    // Bits are listed from the lowest up, so 0x15 gives {0, 2, 4}. The unsigned 1 keeps the shift
    // by 31 well defined.
    for (int32_t b = 0; b < 32; ++b)
        if (mask & (1u << b))
            out.push_back(b);
    return out;
}

uint32_t vec_to_mask(const std::vector<int32_t>& v)
{
    uint32_t m = 0;
    // Numbers wrap at 32, so {0, 2, 35} sets bits 0, 2 and 3 and gives 13. Negative numbers are
    // dropped.
    for (int32_t n : v)
        if (n >= 0)  // a negative shift would be undefined
            m |= 1u << (n % 32);
    return m;
}

std::vector<Str> sel_split(const Str& joined, char16_t sep) { return str_split(joined.c_str(), sep); }

// ---- Dialog classes ----

chks_dlg_t::~chks_dlg_t() { box_forget(home, this); }

void chks_dlg_t::create()
{
    dlg2_t::create();
    auto l = std::make_unique<lv_t>();
    ui_setup_wnd(l.get(), ws_fill_w | ws_fill_h, client, nullptr, 0, 0, nullptr);
    l->ex_style = 0x103224;
    // Ownership moves into ui_create_reg here; list is a plain pointer that the dialog uses but
    // does not delete.
    list = ui_create_reg(std::move(l));
    list->focus_order = 1;
    sel_box_impl::std_look(list);
    chk_all_btn = add_btn(u"ico/_s_chk_all", text_name(u"chk_all"), ws_dock_left);
}

bool chks_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (sender == list && list) {
        if (m.code == UI_ITEM_CLICK) {
            try_end(modal_ok, sender);
            return true;
        }
        if (m.code == UI_TIP_ITEM && sel_box_impl::answer_tip(tip_fn, list, m, -512))
            return true;
    }
    return dlg2_t::on_msg(m, sender);
}

void chks_dlg_t::on_child_cmd(wnd_t* sender)
{
    if (sender == chk_all_btn && list) {
        // None checked: check every item; else uncheck every item.
        list->set_all_checks(list->count_checked() == 0);
        return;
    }
    dlg2_t::on_child_cmd(sender);
}

void chks_dlg_t::update()
{
    dlg2_t::update();
    if (!list)
        return;
    // With 0x4000 the caller counts itself (through chks_update_fn): no count, no OK rule here.
    if (!(cflags & 0x4000)) {
        int32_t n = list->count(), k = list->count_checked();
        // The second number in the title is the target where there is one: exact_n, else max_n,
        // else the item count. With 2 checks, max_n 5 and 9 items the title ends in (2/5).
        int32_t m = exact_n ? exact_n : max_n ? max_n : n;
        // The title is built from base_title each time, since adding to the shown title would pile
        // up one count after another.
        Str t = base_title;
        t += str_fmt(u" (%d/%d)", k, m);
        set_title(t);
        if (chk_all_btn)
            chk_all_btn->enable(n > 0);
        if (ok_btn)
            ok_btn->enable(chks_ok_allowed(n, k, exact_n, max_n, min_n, cflags));
    }
    if (cancel_btn)
        cancel_btn->enable(!(cflags & drf_no_escape));
    // Called last, so that what the hook does to the OK button stands over the rule applied above.
    if (chks_update_fn)
        chks_update_fn(list, ok_btn);
}

lv_dlg_t::~lv_dlg_t() { box_forget(home, this); }

void lv_dlg_t::create()
{
    dlg2_t::create();
    client->spacing = 8;
    auto l = std::make_unique<lv_t>();
    ui_setup_wnd(l.get(), ws_fill_w | ws_fill_h, client, nullptr, 0, 0, nullptr);
    l->ex_style = 0x40000021;
    list = ui_create_reg(std::move(l));
    list->focus_order = 1;
}

bool lv_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (sender == list && list && m.code == UI_TIP_ITEM &&
        sel_box_impl::answer_tip(tip_fn, list, m, tip_w ? tip_w : -512))
        return true;
    return dlg2_t::on_msg(m, sender);
}

void lv_dlg_t::update()
{
    dlg2_t::update();
    if (!ok_btn || !list)
        return;
    // OK is enabled only while sel names an item that may be chosen. z_list_box checks the same
    // thing again after the run, as the dialog may end in other ways.
    li_t* it = list->item_at(list->sel);
    ok_btn->enable(it && !(it->flags & lif_unselectable));
}

lv_sel_dlg_t::~lv_sel_dlg_t() { box_forget(home, this); }

void lv_sel_dlg_t::create()
{
    dlg2_t::create();
    client->spacing = 8;
    hdr = ui_new_lv_bar(client, ws_dock_top | ws_fill_w | ws_hidden, nullptr, true);
    auto l = std::make_unique<lv_t>();
    ui_setup_wnd(l.get(), ws_fill_w | ws_fill_h, client, nullptr, 0, 0, nullptr);
    l->ex_style = 0x82000;
    list = ui_create_reg(std::move(l));
    list->sel_mode = 3;
    list->focus_order = 1;
}

bool lv_sel_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (sender == list && list) {
        if (m.code == UI_ITEM_CLICK) {
            li_t* it = list->item_at(int32_t(m.a1));
            // A click on an item is itself the answer here, except on an unselectable item or when
            // bit 0x8000000 is set.
            if (it && !(it->flags & lif_unselectable) && !(cflags & 0x8000000))
                try_end(modal_ok, sender);
            // The click counts as handled even when it chose nothing, so the base dialog does not
            // see it.
            return true;
        }
        if (m.code == UI_TIP_ITEM && sel_box_impl::answer_tip(tip_fn, list, m, tip_w ? tip_w : 320))
            return true;
    }
    return dlg2_t::on_msg(m, sender);
}

msg_sel_dlg_t::~msg_sel_dlg_t() { box_forget(home, this); }

void msg_sel_dlg_t::create()
{
    dlg2_t::create();
    client->spacing = 8;
    // The choices dock at the bottom before the text view takes the rest.
    auto l = std::make_unique<lv_t>();
    ui_setup_wnd(l.get(), ws_fill_w | ws_dock_bottom, client, nullptr, 0, 0, nullptr);
    l->ex_style = 0x2082024;
    choices = ui_create_reg(std::move(l));
    use_std_skin(choices, 0);
    choices->set_bg(nullptr, {}, 4);
    choices->sel_mode = 3;
    choices->focus_order = 1;
    msg = ui_new_mmo_in(client);
    msg->set_font(9);
    msg->mtext.line_spacing = 8;
    msg->img_flags = 0x108;
}

bool msg_sel_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (sender == choices && choices && m.code == UI_ITEM_CLICK) {
        li_t* it = choices->item_at(int32_t(m.a1));
        if (it && !(it->flags & lif_unselectable))
            try_end(modal_ok, sender);
        return true;
    }
    return dlg2_t::on_msg(m, sender);
}

void msg_sel_dlg_t::on_shown()
{
    dlg2_t::on_shown();
    // Focus goes to the choices after the base has done its own work on showing, so keys reach
    // them and not the text view.
    ui_set_focus(choices);
}

// ---- Boxes ----

bool z_chk_box(const std::vector<Str>& texts, const std::vector<int32_t>& values, std::vector<int32_t>& checked,
               int32_t flags, const box_txt_t& title, int32_t height, int32_t width)
{
    using namespace sel_box_impl;
    // A refused entry returns before anything is changed, so to the caller it looks like a cancel.
    if (!box_enter(slot_chk, "z_chk_box"))
        return false;
    sel_run_t run(slot_chk);
    chks_dlg_t* d = box_make_once<chks_dlg_t>(slot_chk, df_ok_cancel, 640, 604);
    d->base_title = title.or_key(u"pls_sel");
    d->set_title(d->base_title);
    d->cflags = flags;
    // Without limits, chks_ok_allowed comes down to at least one check, or none when 0x2000 is
    // set.
    d->min_n = d->max_n = d->exact_n = 0;
    d->tip_fn = sel_tip_fn;
    // A width below 1 means 512 and a height of 0 means 320. A negative height is a row count, so
    // the present height is kept until fit_rows sets it.
    d->set_size(width < 1 ? 512 : width, height == 0 ? 320 : height < 0 ? d->h : height);
    d->chk_all_btn->set_visible(!(flags & 0x4000));
    bool small = flags & 0x200;
    item_look(d->list, small ? 7 : 17, small ? 24 : 40, flags);
    fill(d->list, texts, item_values(texts, values), {});
    // The items must be in the list by now: the checks are set on them, and fit_rows may count
    // them.
    initial_checks(d->list, flags, checked);
    fit_rows(d, d->list, flags, height);
    return run_chks(d, checked);
}

bool z_chk_mask_box(const std::vector<Str>& texts, const std::vector<int32_t>& values, uint32_t& mask, int32_t flags,
                    const box_txt_t& title, int32_t height, int32_t width)
{
    // The bits stand for item values, not positions: mask 5 checks the items with values 0 and 2.
    // The mask is written back only after OK, and a value outside 0..31 does not come back as its
    // own bit.
    std::vector<int32_t> checked = mask_to_vec(mask);
    if (!z_chk_box(texts, values, checked, flags, title, height, width))
        return false;
    mask = vec_to_mask(checked);
    return true;
}

bool z_sel_box(sel_dlg_cfg2_t& cfg)
{
    using namespace sel_box_impl;
    if (!box_enter(slot_sel, "z_sel_box"))
        return false;
    sel_run_t run(slot_sel);
    chks_dlg_t* d = box_make_once<chks_dlg_t>(slot_sel, df_ok_cancel, 640, 800);
    d->base_title = cfg.title.empty() ? text_name(u"pls_sel") : cfg.title;
    d->set_title(d->base_title);
    d->cflags = cfg.flags;
    d->min_n = cfg.min_n;
    d->max_n = cfg.max_n;
    d->exact_n = cfg.exact_n;
    d->tip_fn = sel_tip_fn;
    d->chk_all_btn->set_visible(!(cfg.flags & 0x4000));
    if (d->ok_btn) {
        d->ok_btn->set_text(cfg.ok_text.empty() ? text_name(u"ok") : cfg.ok_text, true);
        d->ok_btn->set_tip_text(cfg.ok_tip.empty() ? text_name(u"ok") : cfg.ok_tip);
    }
    if (d->cancel_btn) {
        d->cancel_btn->set_text(cfg.cancel_text.empty() ? text_name(u"cancel") : cfg.cancel_text, true);
        d->cancel_btn->set_tip_text(cfg.cancel_tip.empty() ? text_name(u"cancel") : cfg.cancel_tip);
    }
    // A non-empty joined text replaces cfg.texts for good, so the caller finds the split items
    // there afterwards.
    if (!cfg.joined.empty())
        cfg.texts = sel_split(cfg.joined, cfg.sep);
    d->set_size(cfg.w < 1 ? 640 : cfg.w, cfg.h == 0 ? 800 : cfg.h < 0 ? d->h : cfg.h);
    item_look(d->list, cfg.font, cfg.item_h, cfg.flags);
    fill(d->list, cfg.texts, item_values(cfg.texts, cfg.values), cfg.excluded);
    initial_checks(d->list, cfg.flags, cfg.checked);
    fit_rows(d, d->list, cfg.flags, cfg.h);
    return run_chks(d, cfg.checked);
}

int z_list_box(sel_dlg_cfg_t& cfg)
{
    using namespace sel_box_impl;
    // Decides what the result means: with values it is the chosen item's value and 0 stands for no
    // choice; without them it is the index and -1 stands for no choice.
    bool with_values = !cfg.texts.empty() && !cfg.values.empty();
    if (!cfg.joined.empty()) {
        cfg.texts = sel_split(cfg.joined, cfg.sep);
        // Worked out again because the split has just replaced the texts.
        with_values = !cfg.texts.empty() && !cfg.values.empty();
    }
    if (!box_enter(slot_list, "z_list_box"))
        return with_values ? 0 : -1;
    sel_run_t run(slot_list);
    lv_dlg_t* d = box_make_once<lv_dlg_t>(slot_list, df_ok_cancel, 640, 800);
    d->set_title(cfg.title.empty() ? text_name(u"pls_sel") : cfg.title);
    if (d->app_icon)
        d->app_icon->set_img_name(cfg.icon.empty() ? u"ui/title_app" : cfg.icon.c_str(), nullptr);
    // Only the button bits are passed on; when none is set, the dialog gets OK and Cancel.
    int32_t btns = cfg.flags & df_btn_mask;
    d->set_std_btns(btns ? btns : df_ok_cancel);
    d->tip_w = sel_tip_w;
    d->tip_fn = sel_tip_fn;
    d->dlg_help_key = sel_help_key;
    std_look(d->list);
    item_look(d->list, cfg.font, cfg.item_h, cfg.flags);
    d->list->inset_l = cfg.item_insets.l;
    d->list->inset_r = cfg.item_insets.r;
    d->list->inset_t = cfg.item_insets.t;
    d->list->inset_b = cfg.item_insets.b;
    d->set_size(cfg.w < 1 ? 640 : cfg.w, cfg.h == 0 ? 800 : cfg.h < 0 ? d->h : cfg.h);
    fill(d->list, cfg.texts, item_values(cfg.texts, cfg.values), cfg.excluded);
    fit_rows(d, d->list, cfg.flags, cfg.h);
    int r = d->run_modal(cfg.flags & drf_no_escape, 0);
    li_t* it = d->list->item_at(d->list->sel);
    // OK alone is not enough: the selection may be empty or rest on an item that cannot be chosen,
    // and both count as no choice.
    if (r != modal_ok || !it || (it->flags & lif_unselectable))
        return with_values ? 0 : -1;
    return with_values ? it->value : d->list->sel;
}

int z_lv_sel_box(const std::vector<Str>& texts, const std::vector<int32_t>& values, int32_t flags,
                 const box_txt_t& title, int32_t height, int32_t width, int32_t font, int32_t item_h)
{
    using namespace sel_box_impl;
    bool with_values = !texts.empty() && !values.empty();
    if (!box_enter(slot_lv_sel, "z_lv_sel_box"))
        return with_values ? 0 : -1;
    sel_run_t run(slot_lv_sel);
    lv_sel_dlg_t* d = box_make_once<lv_sel_dlg_t>(slot_lv_sel, 0, 512, 320);
    d->set_title(title.or_key(u"pls_sel"));
    d->cflags = flags;
    d->tip_fn = sel_tip_fn;
    d->tip_w = sel_tip_w;
    d->set_size(width < 1 ? 512 : width, height == 0 ? 320 : height < 0 ? d->h : height);
    d->list->ex_style |= 0x40000021;
    use_std_skin(d->list, 0);
    item_look(d->list, font, item_h, flags);
    std::vector<int32_t> vals = item_values(texts, values);
    d->list->clear();
    for (size_t i = 0; i < texts.size(); ++i) {
        // The value is also stored as the item's data pointer. The exclusion list is compared in
        // that pointer-sized form, and the result is read back from data at the end.
        intptr_t user = vals[i];
        bool off = std::find(sel_excluded_ptrs.begin(), sel_excluded_ptrs.end(), user) != sel_excluded_ptrs.end();
        const uint32_t hdr = vals[i] == sel_hdr_value ? lif_hdr : 0;
        d->list->add_item(texts[i], Str(), nullptr, (off ? lif_disabled : 0) | hdr, vals[i],
                          reinterpret_cast<void*>(user), nullptr);
    }
    fit_rows(d, d->list, flags, height);
    int r = d->run_modal(flags & drf_no_escape, 0);
    li_t* it = d->list->item_at(d->list->sel);
    if (r != modal_ok || !it || (it->flags & lif_unselectable))
        return with_values ? 0 : -1;
    return with_values ? int32_t(reinterpret_cast<intptr_t>(it->data)) : d->list->sel;
}

int show_choice_list(const Str& items, const std::vector<int32_t>& values, int32_t flags, const box_txt_t& title,
                     int32_t height, int32_t width, int32_t font, int32_t item_h)
{
    // Each line becomes one item, so without values the result is the line number from 0: choosing
    // "c" in "a\nb\nc" returns 2.
    return z_lv_sel_box(str_split(items.c_str(), u'\n'), values, flags, title, height, width, font, item_h);
}

int show_choice_list_vec(const std::vector<Str>& items, const std::vector<int32_t>& values, int32_t flags,
                         const box_txt_t& title, int32_t height, int32_t width, int32_t font, int32_t item_h)
{
    return z_lv_sel_box(items, values, flags, title, height, width, font, item_h);
}

int popup_pick_line(const Str& text, int32_t flags, const box_txt_t& title, int32_t height, int32_t width,
                    int32_t font, int32_t item_h)
{
    const int r = show_choice_list(text, {}, flags, title, height, width, font, item_h);
    return r < 0 ? -1 : r;
}

int z_choice_box(const box_txt_t& title, const Str& text, const std::vector<Str>& texts,
                 const std::vector<int32_t>& values, const Str& picture, int32_t flags)
{
    using namespace sel_box_impl;
    if (!box_enter(slot_choice, "z_choice_box"))
        return 0;
    sel_run_t run(slot_choice);
    msg_sel_dlg_t* d = box_make_once<msg_sel_dlg_t>(slot_choice, 0, 960, 800);
    d->set_size(960, 800);
    d->set_title(title.or_key(u"pls_sel"));
    d->msg->set_img_name(picture.c_str(), nullptr);
    d->msg->set_text(text, false);
    std::vector<int32_t> vals(texts.size());
    if (values.size() < texts.size() && !values.empty())
        debug_print_utf8("choice box: fewer values than choices; the rest take their indexes");
    // Values are matched by position, and a choice beyond their end takes its index. With no
    // values at all, the results are the indexes themselves.
    for (size_t i = 0; i < texts.size(); ++i)
        vals[i] = i < values.size() ? values[i] : int32_t(i);
    fill(d->choices, texts, vals, choice_excluded);
    d->choices->number_items();
    d->choices->fit_rows(5);
    int r = d->run_modal(flags & drf_no_escape, 0);
    li_t* it = d->choices->item_at(d->choices->sel);
    // No choice gives 0 whether or not values were passed, unlike z_list_box and z_lv_sel_box,
    // which give -1 when there are none.
    if (r != modal_ok || !it || (it->flags & lif_unselectable))
        return 0;
    return it->value;
}

int z_notice_box(const box_txt_t& title, const Str& text, const Str& picture)
{
    Str ok(u"<ico24=ico/ok> ");
    ok += text_name(u"ok");
    // The single choice carries the value -1 because z_choice_box returns 0 when nothing was
    // chosen; pressing OK gives -1 and any other ending 0.
    return z_choice_box(title, text, {ok}, {-1}, picture, 0) == -1 ? -1 : 0;
}
