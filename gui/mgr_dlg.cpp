// The manager dialog.
#include "gui/mgr_dlg.h"

#include "base/path.h"
#include "gui/box.h"
#include "gui/ctl_fact.h"

void mgr_dlg_t::create()
{
    fdlg2_t::create();
    if (head)
        head->set_text(heading, true);
    // Until this assignment list is null, so on_msg, on_child_cmd, update and release_all test it
    // before they touch an item.
    list = make_list();
    make_dsc_pane();
    after_list();
    ui_new_vsep(btn_row, ws_dock_left);
    new_btn = add_icon_caption_btn(u"ico/mk_pc", text_name(u"s_new_mk"), new_tip, ws_dock_left);
    edit_btn = add_btn(u"ico/edt", edit_tip, ws_dock_left);
    del_btn = add_btn(u"ico/del", del_tip, ws_dock_left);
    ui_new_vsep(btn_row, ws_dock_left);
    chk_all_btn = add_btn(u"ico/_s_chk_all", text_name(u"chk_all"), ws_dock_left);
}

lv_t* mgr_dlg_t::make_list() { return ui_new_lv(body, &list_title, pane_style, 512, 0x24); }

li_t* mgr_dlg_t::add_rec(void* rec) { return list->add_item(Str(), Str(), nullptr, 0, 0, rec, nullptr); }

Str mgr_dlg_t::rec_desc(void*) { return Str(); }

void mgr_dlg_t::show_desc(li_t* it)
{
    if (dsc_pane)
        dsc_pane->set_text(it ? rec_desc(it->data) : Str(), true);
}

// Records are raw pointers held in the items' data, so they are released before clear() drops the
// items. An item whose data is null is skipped.
void mgr_dlg_t::release_all()
{
    if (!list)
        return;
    for (li_t* it : list->items)
        if (it->data)
            release_rec(it->data);
    list->clear();
}

void mgr_dlg_t::refill()
{
    release_all();
    std::vector<Str> files;
    dir_list_each(files, folders, pattern, dl_recurse | dl_files | dl_full_path);
    // A file for which load_rec returns null gets no item, so the list can be shorter than the set
    // of files found.
    for (const Str& f : files)
        if (void* rec = load_rec(f))
            add_rec(rec);
    lv_select_marked(list);
}

bool mgr_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (list && sender == list && (m.code == UI_HOT_CHG || m.code == UI_SEL_CHG)) {
        show_desc(lv_dsc_item(list));
        return true;
    }
    if (sender == this && m.code == UI_MODAL_START)
        refill();
    // Records are released on this message and not in a destructor: release_rec is pure virtual
    // here, and the derived part is already gone when a base destructor runs.
    if (sender == this && m.code == UI_DESTROY)
        release_all();
    return ex_fdlg2_t::on_msg(m, sender);
}

void mgr_dlg_t::on_child_cmd(wnd_t* sender)
{
    if (!list || !sender) {
        ex_fdlg2_t::on_child_cmd(sender);
        return;
    }
    if (sender == new_btn) {
        if (void* rec = new_rec()) {
            add_rec(rec);
            // The first record added to an empty list is selected at once; later additions leave
            // the selection alone.
            if (list->count() == 1)
                list->select(0);
        }
    } else if (sender == edit_btn) {
        li_t* it = lv_marked_item(list);
        if (it && edit_rec(it->data))
            list->select(list->sel);
    } else if (sender == del_btn) {
        if (!z_cfm_box(text_name(u"cfm_del_sel_item"), box_default, 0x20000))
            return;
        const std::vector<int32_t> gone = list->checked_indices();
        // Nothing is removed inside the loop, so the collected indices stay valid. Each record is
        // deleted, then released, and its pointer cleared so that no later release_all releases it
        // twice.
        for (int32_t i : gone) {
            void* rec = list->item_at(i)->data;
            delete_rec(rec);
            release_rec(rec);
            list->item_at(i)->data = nullptr;
        }
        list->remove_items(gone);
    } else if (sender == chk_all_btn) {
        // With 2 of 5 items checked the count is not 0, so this unchecks them all; the next press
        // checks all 5.
        list->set_all_checks(list->count_checked() == 0);
    } else {
        ex_fdlg2_t::on_child_cmd(sender);
    }
}

void mgr_dlg_t::update()
{
    ex_fdlg2_t::update();
    if (!list)
        return;
    if (edit_btn)
        edit_btn->enable(lv_marked_item(list) != nullptr);
    if (del_btn)
        del_btn->enable(list->count_checked() > 0);
    if (chk_all_btn)
        chk_all_btn->enable(list->count() > 0);
}
