// The character manager.
#include "sheets/pc_mgr.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "app/app_cfg.h"
#include "app/game_mode.h"
#include "app/platform_sdl.h"
#include "app/res.h"
#include "app/run_loop.h"
#include "app/screen.h"
#include "base/game_cmd.h"
#include "base/mk_state.h"
#include "base/path.h"
#include "base/strip_tags.h"
#include "battle_ui/main_ui.h"
#include "gui/box.h"
#include "gui/edt.h"
#include "gui/mgr_dlg.h"
#include "gui/title_wnd.h"
#include "gui/ui_panels.h"
#include "platform/fs.h"
#include "rules/lv_cost.h"
#include "sheets/lvup_dlg.h"
#include "sheets/name_look.h"
#include "sheets/pwr_picker.h"
#include "sheets/u_bar.h"
#include "sheets/u_row.h"
#include "sheets/u_xs_strip.h"
#include "units/make/u_names.h"
#include "units/make/u_ready_pcs.h"
#include "units/make/u_roster.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "units/save/u_save.h"
#include "units/save/u_unit_old.h"

namespace pc_mgr_cpp {

// Runs a screen-sized dialog listing the stored character files; on OK, copies of the checked
// characters become a new party or join the current one. pc_mgr_run sets the level limit and hire
// percentage, builds the dialog on first use, gives it a mode and runs it, and the start message
// then fits the dialog to that mode. While it is open, update recounts the checks and the fee, and
// can_close tests the choice again before it touches the party. Records travel as void* to their
// unit part. The free functions hand out file numbers and rename legacy files.
constexpr const char16_t* strip_key = u"_u_xs_cfg_pc_mgr";
constexpr int32_t strip_def = 66, max_pty = 6, first_new = 2001;

// The loaded character: the unit and the file it came from.
struct pc_rec_t : unit_t {
    Str path;  // its character file
};

// Record and list data hold the unit part; the path comes back through the record type.
pc_rec_t* rec_of(void* p) { return static_cast<pc_rec_t*>(static_cast<unit_t*>(p)); }
// The pointer is narrowed to unit_t* before it becomes void*, so list code can cast item data
// straight to unit_t*. rec_of must undo the same two steps in reverse, because a void* keeps no
// type by which a base address could be adjusted.
void* as_data(pc_rec_t* r) { return static_cast<unit_t*>(r); }

bool migrated = false;     // the legacy files were looked at in this run
int32_t lv_limit = 1;      // level limit of this opening
int32_t hire_pct = 100;    // hire percentage of this opening

// A leading integer of a text in 64 bits: sign and digits; false when there are none or it
// passes the int32 range (so that adding to it cannot wrap).
bool lead_int(const Str& s, int64_t& out)
{
    int32_t i = 0;
    const int32_t n = s.len();
    while (i < n && (s.at(i) == u' ' || s.at(i) == u'\t'))
        ++i;
    bool neg = false;
    // At most one sign is taken: "-12abc" gives -12, while "+-5" stops at the second sign with no
    // digit read and fails below.
    if (i < n && (s.at(i) == u'-' || s.at(i) == u'+'))
        neg = s.at(i++) == u'-';
    int64_t v = 0;
    const int32_t first = i;
    for (; i < n && s.at(i) >= u'0' && s.at(i) <= u'9'; ++i) {
        v = v * 10 + (s.at(i) - u'0');
        // Testing after each digit keeps v small enough that the next multiplication by ten cannot
        // overflow 64 bits, however long the text is. The magnitude is tested before the sign is
        // applied, so "-2147483648" is refused as well.
        if (v > INT32_MAX)
            return false;
    }
    if (i == first)
        return false;
    out = neg ? -v : v;
    return true;
}

// Supplies the character-specific steps of mgr_dlg_t: making the list, and loading, adding,
// editing and deleting records. The dialog is kept between runs, so whatever depends on the mode
// is set again at each UI_MODAL_START and not in create.
class pc_mgr_dlg_t : public mgr_dlg_t {
public:
    // Must be set before run_modal, since the start message reads it.
    int32_t mode = 0;                 // 0 make a party, 1 add to the party
    int32_t maximum = max_pty;        // most characters that may be checked
    // Recounted in update; can_close tests and spends this stored value and does not work it out
    // anew.
    int32_t fee = 0;                  // the checked characters' gold (mode 1)
    lbl_t* fee_lbl = nullptr;         // the fee
    _edt_t* name_edt = nullptr;       // the party name (mode 0)
    wnd_t* name_pnl = nullptr;        // its panel
    btn_t* cpy_txt_btn = nullptr;     // copy as plain text
    btn_t* cpy_ubb_btn = nullptr;     // copy as forum mark-up
    btn_t* rst_btn = nullptr;         // restore the ready-made characters
    u_xs_strip_t* strip = nullptr;    // the detail view's section strip
    int32_t mask = strip_def;         // its section mask

    pc_mgr_dlg_t();
    ~pc_mgr_dlg_t() override;
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void on_child_cmd(wnd_t* sender) override;
    void update() override;
    bool can_close(int32_t result, wnd_t* sender) override;

    lv_t* make_list() override;
    li_t* add_rec(void* rec) override;
    void after_list() override;
    void show_desc(li_t* it) override;
    void* new_rec() override;
    // Deletes through the record type, so that the path goes along with the unit part.
    void release_rec(void* rec) override { delete rec_of(rec); }
    bool edit_rec(void* rec) override;
    void* load_rec(const Str& file) override;
    void delete_rec(void* rec) override;

    // Checked units: the checked characters in list order.
    std::vector<unit_t*> checked_units() const;
    // Selected unit: the marked item's character, or none.
    unit_t* sel_unit() const;
};

pc_mgr_dlg_t* pc_mgr_dlg = nullptr;  // the manager once made

pc_mgr_dlg_t::pc_mgr_dlg_t()
{
    // These values need no window yet. The heading is a first value that on_msg replaces by mode
    // at each start.
    pane_w = 512;
    dsc_w = 320;
    heading = text_name(u"mk_pty");
    list_title = text_name(u"pc_list");
    new_tip = text_name(u"new_pc");
    edit_tip = text_name(u"mod_pc");
    del_tip = text_name(u"del_pc");
    // Matches the names that pc_file_path makes, so a character made here is found again at the
    // next listing.
    pattern = Str(u"*.txt");
}

pc_mgr_dlg_t::~pc_mgr_dlg_t()
{
    // Clearing the pointer makes pc_mgr_run build a new dialog next time and lets the accessors at
    // the end answer null instead of a dead window.
    if (pc_mgr_dlg == this)
        pc_mgr_dlg = nullptr;
}

void pc_mgr_dlg_t::create()
{
    // The base goes first: the buttons are added to what it has built, and dsc_pane is tested
    // after it.
    mgr_dlg_t::create();
    cpy_txt_btn = add_btn(u"ico/cpy_txt", text_name(u"cpy_u_txt"), ws_dock_left);
    cpy_ubb_btn = add_btn(u"ico/cpy_ubb", text_name(u"cpy_u_ubb"), ws_dock_left);
    rst_btn = add_btn(u"ico/rst", text_name(u"s_rst_pre_pcs"), ws_dock_right);
    fee_lbl = add_row_lbl(Str(), Str(), ws_dock_left, 96, nullptr);
    if (dsc_pane)
        strip = u_xs_strip_new(dsc_pane, strip_key, mask, strip_def);
}

lv_t* pc_mgr_dlg_t::make_list()
{
    auto l = std::make_unique<u_lv_t>();
    const rect_t r{0, 0, pane_w, 0};
    ui_setup_wnd(l.get(), ws_dock_left | ws_fill_h, body, &r, 0, 0, nullptr);
    l->ex_style |= lvs_checks | lvs_click_checks;
    u_lv_t* lv = ui_create_reg(std::move(l));
    lv->set_title(1, list_title);
    return lv;
}

void pc_mgr_dlg_t::after_list()
{
    name_pnl = ui_new_panel(body, ws_dock_right | ws_fill_h, 160, 0);
    name_edt = ui_new_titled_edit(name_pnl, 0, text_name(u"pty_name"), text_name(u"def_pty_name"));
    // The details take what the list and the name panel leave, not a 320-wide strip centred in a
    // wide empty space: the pane goes after the name panel in the layout order (so that the panel
    // has docked first) and fills the free width.
    if (dsc_pane) {
        dsc_pane->set_parent(body);
        dsc_pane->set_style((dsc_pane->style & ~ws_hgroup) | ws_fill_w);
    }
}

li_t* pc_mgr_dlg_t::add_rec(void* rec)
{
    // The cast holds because make_list creates the list as a u_lv_t.
    auto* lv = static_cast<u_lv_t*>(list);
    unit_t* u = rec_of(rec);
    const Str text = mk_u_name(*u, 0x1c000000);
    return lv->add_unit(u, &text);
}

void pc_mgr_dlg_t::show_desc(li_t* it)
{
    if (!dsc_pane)
        return;
    // Without a marked item the pane is emptied, otherwise it would go on showing the character
    // selected before.
    if (it && it->data) {
        u_hdr_wnd_set(dsc_pane, *static_cast<unit_t*>(it->data), mask);
    } else {
        dsc_pane->set_text(Str(), true);
        dsc_pane->set_img(nullptr);
        dsc_pane->img_color = 0xFFFFFFFF;
    }
}

void* pc_mgr_dlg_t::new_rec()
{
    Str path;
    // Null when the level-up dialog was cancelled or the file numbers are used up; no record is
    // made then.
    std::unique_ptr<unit_t> u = pc_file_new(true, &path);
    if (!u)
        return nullptr;
    auto r = std::make_unique<pc_rec_t>();
    // Only the unit part is assigned, so the path has to be stored separately for later edits and
    // deletion.
    static_cast<unit_t&>(*r) = *u;
    r->path = path;
    // Ownership leaves the unique_ptr here; the record is freed in release_rec.
    return as_data(r.release());
}

bool pc_mgr_dlg_t::edit_rec(void* rec)
{
    pc_rec_t* r = rec_of(rec);
    // A cancelled change dialog leaves the unit as it was, so there is nothing to save and no
    // label to renew.
    if (!r || !chg_name_look(*r))
        return false;
    save_file(*r, r->path);
    // The item text was made once in add_rec and does not follow the unit, so the item holding
    // this record gets a new one, built with the same flags.
    for (li_t* it : list->items)
        if (it->data == rec)
            it->txt.set_text(mk_u_name(*r, 0x1c000000), {0, 0}, 0, nullptr, 3);
    list->refresh();
    return true;
}

void* pc_mgr_dlg_t::load_rec(const Str& file)
{
    auto r = std::make_unique<pc_rec_t>();
    const pc_file_reading_t reading;
    if (!load_file(*r, file))
        return nullptr;
    // The file is remembered so that edit_rec writes back to it and delete_rec removes it. On a
    // failed load the unique_ptr has already freed the record.
    r->path = file;
    return as_data(r.release());
}

void pc_mgr_dlg_t::delete_rec(void* rec)
{
    const pc_rec_t* r = rec_of(rec);
    plat::fs_remove_file(path_native(r->path));
    // The same character may also have a file under its legacy path; it is removed too, so that
    // deleting leaves neither behind.
    const Str old = u_legacy_path(r->path);
    if (file_exists(old))
        plat::fs_remove_file(path_native(old));
}

// The pointers are borrowed from the list's records and stay valid only until those are released,
// which is why can_close copies the units before handing them on.
std::vector<unit_t*> pc_mgr_dlg_t::checked_units() const
{
    std::vector<unit_t*> out;
    for (int32_t i : list->checked_indices())
        if (li_t* it = list->item_at(i); it && it->data)
            out.push_back(static_cast<unit_t*>(it->data));
    return out;
}

unit_t* pc_mgr_dlg_t::sel_unit() const
{
    const li_t* it = list ? lv_marked_item(list) : nullptr;
    return it && it->data ? static_cast<unit_t*>(it->data) : nullptr;
}

bool pc_mgr_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (sender == this && m.code == UI_MODAL_START) {
        // The dialog outlives a run, so without clearing, the search folders would pile up with
        // each opening.
        folders.clear();
        res_search_paths(folders, Str(u"saves/pcs"));
        const int32_t members = int32_t(plyr_pty().members.size());
        // In mode 1 the limit is the number of free places: a party of 4 leaves 6 - 4 = 2. A full
        // party gives 0, and then no count of checks can pass the OK rule.
        maximum = mode == 0 ? max_pty : std::max(max_pty - members, 0);
        heading = text_name(mode == 0 ? u"mk_pty" : u"s_add_pc_arn");
        if (head)
            head->set_text(heading, true);
        if (fee_lbl)
            fee_lbl->set_visible(mode == 1);
        if (name_pnl)
            name_pnl->set_visible(mode == 0);
    }
    const int32_t mask_was = mask;
    // The details are drawn again only when the strip really changed the mask. Other messages, the
    // start message among them, go on to the base, which by then finds the folders filled.
    if (strip && u_xs_strip_on_msg(m, sender, strip, mask, strip_key, sel_unit()) && mask != mask_was) {
        // With nothing selected sel is below zero, so the first item is taken and the new sections
        // have a character to show.
        if (list)
            list->select(std::max(list->sel, 0));
        show_desc(lv_marked_item(list));
        return true;
    }
    return mgr_dlg_t::on_msg(m, sender);
}

void pc_mgr_dlg_t::on_child_cmd(wnd_t* sender)
{
    if (sender == rst_btn) {
        if (z_cfm_box(text_name(u"s_rst_pre_pcs_cfm"), box_default, 0x20000)) {
            // The files are written first, as refill reads the list anew; the first item is then
            // selected because the old items are gone.
            pre_pcs_write();
            refill();
            if (list && list->count() > 0)
                list->select(0);
        }
    } else if (sender == cpy_txt_btn) {
        clipboard_set_text(pty_plain_text(checked_units()));
    } else if (sender == cpy_ubb_btn) {
        clipboard_set_text(mk_pty_forum(checked_units()));
    } else {
        mgr_dlg_t::on_child_cmd(sender);
    }
}

void pc_mgr_dlg_t::update()
{
    mgr_dlg_t::update();
    if (!list)
        return;
    const int32_t c = list->count_checked();
    const Str t = str_fmt(u"%s %s", list_title, mk_count_of(c, maximum, cnt_some_up_to));
    // Only a changed count lays the title out again.
    if (list->title && list->title->text != t)
        list->set_title(1, t);
    // The count must lie between 1 and the maximum in both modes; making a party needs a name as
    // well.
    if (ok_btn)
        ok_btn->enable(c >= 1 && c <= maximum && (mode != 0 || (name_edt && !name_edt->text().empty())));
    if (mode == 1) {
        // The product is taken in 64 bits and capped: a cost of 1000000000 for 3 characters would
        // be 3000000000, which does not fit int32_t, so the fee becomes 2147483647.
        fee = int32_t(std::min<int64_t>(int64_t(pc_hire_cost(lv_limit, hire_pct)) * c, INT32_MAX));
        const Str g = mk_gold(fee, 0);
        if (fee_lbl && fee_lbl->text() != g)
            fee_lbl->set_text(g, true);
    }
    const bool any = c > 0;
    if (cpy_txt_btn)
        cpy_txt_btn->enable(any);
    if (cpy_ubb_btn)
        cpy_ubb_btn->enable(any);
}

bool pc_mgr_dlg_t::can_close(int32_t result, wnd_t* sender)
{
    // Any result but OK changes nothing and is left to the base. For OK, every refusal below comes
    // before the first change to the party, so a refused OK leaves party and gold untouched.
    if (result != modal_ok)
        return mgr_dlg_t::can_close(result, sender);
    // OK may come from a key while its button is off: the same rule holds.
    const int32_t c = list ? list->count_checked() : 0;
    if (c < 1 || c > maximum || (mode == 0 && (!name_edt || name_edt->text().empty())))
        return false;
    const bool adv = game_mode == gm_adv;
    // Lack of gold refuses OK only in the adventure; in other game modes this test is skipped.
    if (mode == 1 && adv && !pty_gold_has(fee))
        return false;
    const std::vector<unit_t*> chosen = checked_units();
    // One character above the limit refuses the whole choice. In mode 0 the limit is 1.
    for (const unit_t* u : chosen)
        if (ecl(*u) > lv_limit) {
            z_msg_box(text_name(u"s_add_high_lv"), text_name(u"err"), 0x20000);
            return false;
        }
    // The party gets units of its own: the originals belong to the list's records and serve again
    // at the next opening.
    std::vector<std::unique_ptr<unit_t>> copies;
    for (const unit_t* u : chosen)
        copies.push_back(std::make_unique<unit_t>(*u));
    if (mode == 1) {
        // New members get the experience of the chosen level in the adventure, otherwise the
        // party's max_xp(), whatever their file held.
        const int32_t xp = adv ? xp_for_lv(lv_limit) : plyr_pty().max_xp();
        for (auto& u : copies) {
            u->xp = xp;
            plyr_pty().add_owned(std::move(u));
        }
        pty_gold_spend(fee, false);
    } else {
        start_plyr(name_edt ? name_edt->text() : Str(), std::move(copies));
    }
    // Ids are given out once the new units are in place and before the change is announced.
    assign_ids_all();
    game_cmd_post(gcmd_pty_changed);
    return true;
}

}  // namespace pc_mgr_cpp

// The texts are joined without a separator between them; number 2001 gives "saves/pcs/2001.txt"
// after the program folder.
Str pc_file_path(int32_t n) { return str_cat(exe_dir(), str_fmt(u"saves/pcs/%d.txt", n)); }

int32_t pc_legacy_number(const Str& name)
{
    int64_t n = 0;
    if (!pc_mgr_cpp::lead_int(name, n))
        return pc_mgr_cpp::first_new;
    // "57" becomes 1057 and "100" becomes 2100, while "0" and "-5" fall back to 2001. The sum is
    // made in 64 bits, so "2147482000" reaches 2147484000, is seen to pass the range and gives
    // 2001 too.
    const int64_t v = n >= 100 ? n + 2000 : n >= 1 ? n + 1000 : pc_mgr_cpp::first_new;
    return v > INT32_MAX ? pc_mgr_cpp::first_new : int32_t(v);
}

int32_t pc_files_migrate()
{
    if (pc_mgr_cpp::migrated)
        return 0;
    // Set before the search, so a run that finds or moves nothing does not search again either.
    pc_mgr_cpp::migrated = true;
    std::vector<Str> folders, files;
    res_search_paths(folders, Str(u"saves/pcs"));
    dir_list_each(files, folders, Str(u"*.pc"), dl_files | dl_full_path);
    int32_t moved = 0;
    for (const Str& f : files) {
        Str folder, name, ext;
        if (!path_split(f, folder, name, ext))
            continue;
        int64_t number = pc_legacy_number(name);
        // Tries upwards from the first number: "5.pc" takes "1005.u", or "1006.u" when that
        // exists. The 64-bit counter can step past INT32_MAX without wrapping, which ends the
        // loop. Each file stays in its own folder.
        while (number <= INT32_MAX && file_exists(path_join(folder, str_fmt(u"%d", int32_t(number)), u"u")))
            ++number;
        // A file that finds no number, or cannot be moved, stays where it is.
        if (number > INT32_MAX)
            continue;
        const Str to = path_join(folder, str_fmt(u"%d", int32_t(number)), u"u");
        if (plat::fs_rename_noreplace(path_native(f), path_native(to)))
            ++moved;
    }
    return moved;
}

int32_t pc_file_number()
{
    namespace q = pc_mgr_cpp;
    int64_t number = q::first_new;
    int64_t stored = 0;
    // A missing, unreadable or too small setting leaves the start at 2001.
    if (q::lead_int(Str(cfg_main_text(u"next_pc_id").c_str()), stored) && stored > 2000)
        number = stored;
    // The setting is only a starting point, as files may exist beyond it: with 2005 stored and
    // 2005 and 2006 taken, the result is 2007 and 2008 is stored.
    while (number <= INT32_MAX && file_exists(pc_file_path(int32_t(number))))
        ++number;
    if (number > INT32_MAX)
        return 0;
    // At the top of the range the stored number stays there; the file found next time refuses it.
    cfg_main_set_int(u"next_pc_id", int32_t(std::min<int64_t>(number + 1, INT32_MAX)));
    return int32_t(number);
}

std::unique_ptr<unit_t> pc_file_new(bool save, Str* path_out)
{
    auto u = std::make_unique<unit_t>();
    u->reset();
    if (!lvup_new_pc(*u))
        return nullptr;
    // Asked for after the dialog was accepted, so that a cancelled character uses up no number.
    const int32_t n = pc_file_number();
    if (n == 0)
        return nullptr;
    const Str path = pc_file_path(n);
    // Without save the number is still taken and the path still reported, but no file is written.
    if (save) {
        dir_ensure(path_parent(path));
        save_file(*u, path);
    }
    if (path_out)
        *path_out = path;
    return u;
}

Str pty_plain_text(const std::vector<unit_t*>& units) { return strip_tags(mk_pty_forum(units)); }

int32_t pc_hire_cost(int32_t lv, int32_t pct) { return level_cost_pct(level_cost2(lv), pct); }

bool pc_mgr_run(int32_t mode)
{
    namespace q = pc_mgr_cpp;
    // At least 1 when adding, even if the party's level is lower.
    q::lv_limit = mode == 1 ? std::max(plyr_pty().lv(), 1) : 1;
    q::hire_pct = pc_hire_pct_arn;
    if (game_mode == gm_adv && mode == 1) {
        // At limit 1 there is no choice to offer, so the question is left out. Cancelling it ends
        // the call before the manager opens.
        if (q::lv_limit > 1) {
            int32_t lv = q::lv_limit;
            if (!z_trk_box(lv, 1, q::lv_limit, 1, nullptr, text_name(u"s_need_pc_lv"), box_txt_t(nullptr), 0, {}))
                return false;
            q::lv_limit = lv;
        }
        q::hire_pct = pc_hire_pct_adv;
    }
    if (!q::pc_mgr_dlg) {
        // Migration, and the first writing below, come before the dialog is made, so its list can
        // already find the files.
        pc_files_migrate();
        // A first opening writes the ready-made characters into a new folder.
        const Str dir = str_cat(exe_dir(), Str(u"saves/pcs"));
        // Tests the folder and not its content: one the player has emptied stays empty.
        if (!path_exists(dir)) {
            dir_ensure(dir);
            pre_pcs_write();
        }
        auto d = std::make_unique<q::pc_mgr_dlg_t>();
        const sz_t s = ui_screen_size();
        const rect_t r{0, 0, s.w, s.h};
        ui_setup_wnd(d.get(), ws_hidden, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        d->flags = df_ok_cancel;
        q::pc_mgr_dlg = ui_create_reg(std::move(d));
        q::pc_mgr_dlg->set_bg(u"pc_mgr");
    }
    q::pc_mgr_dlg->mode = mode;
    return q::pc_mgr_dlg->run_modal(0, 0) == modal_ok;
}

wnd_t* pc_mgr_wnd() { return pc_mgr_cpp::pc_mgr_dlg; }
lv_t* pc_mgr_list() { return pc_mgr_cpp::pc_mgr_dlg ? pc_mgr_cpp::pc_mgr_dlg->list : nullptr; }
_edt_t* pc_mgr_name_edt() { return pc_mgr_cpp::pc_mgr_dlg ? pc_mgr_cpp::pc_mgr_dlg->name_edt : nullptr; }
int32_t pc_mgr_fee() { return pc_mgr_cpp::pc_mgr_dlg ? pc_mgr_cpp::pc_mgr_dlg->fee : 0; }
// Clears just the flag. pc_mgr_run migrates only while no dialog exists, so with a live dialog a
// direct call to pc_files_migrate is needed.
void pc_mgr_run_reset() { pc_mgr_cpp::migrated = false; }
