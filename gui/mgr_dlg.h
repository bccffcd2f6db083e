// The manager dialog: a full-screen list of records kept in files, with new, edit, delete and
// check-all buttons; a derived class supplies the records.
#pragma once

#include <vector>

#include "base/str.h"
#include "gui/dlg_lv.h"

// Manager dialog (abstract): the derived class fills heading, list_title, the tips, folders and
// pattern, and supplies the record operations.
class mgr_dlg_t : public ex_fdlg2_t {
public:
    lv_t* list = nullptr;          // the record list
    btn_t* new_btn = nullptr;      // new record
    btn_t* edit_btn = nullptr;     // edit the marked record
    btn_t* del_btn = nullptr;      // delete the checked records
    btn_t* chk_all_btn = nullptr;  // check all or none
    Str list_title;                // the list's title
    Str new_tip, edit_tip, del_tip;  // tooltips of the three buttons
    std::vector<Str> folders;      // folders scanned for record files
    Str pattern;                   // file pattern

    mgr_dlg_t() { flags = 1; }
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void on_child_cmd(wnd_t* sender) override;
    void update() override;

    // Make list: the titled list in the body.
    virtual lv_t* make_list();
    // Add record: a new item whose data is the record.
    virtual li_t* add_rec(void* rec);
    // After list: nothing.
    virtual void after_list() {}
    // Record description: empty.
    virtual Str rec_desc(void* rec);
    // Show description: the pane shows the item's record description (empty for none).
    virtual void show_desc(li_t* it);
    // The record operations of the derived class.
    virtual void* new_rec() = 0;
    virtual void release_rec(void* rec) = 0;
    virtual bool edit_rec(void* rec) = 0;
    virtual void* load_rec(const Str& file) = 0;
    virtual void delete_rec(void* rec) = 0;

    // Refill: every record released, the files of the folders loaded again, item 0 selected when
    // no valid item is marked.
    void refill();
    // Release all: every listed record released and the list emptied.
    void release_all();
};
