// The load and save dialog.
#include "menus/load_dlg.h"

#include <memory>
#include <utility>

#include "app/mk_fmt.h"
#include "app/font.h"
#include "app/run_loop.h"
#include "base/link_open.h"
#include "base/path.h"
#include "base/snippet.h"
#include "gui/box.h"
#include "gui/kept_dlg.h"
#include "menus/adv_files.h"
#include "menus/adv_start.h"
#include "menus/main_menu.h"
#include "menus/pty_files.h"
#include "menus/roster_files.h"
#include "menus/save_load.h"
#include "rules/race.h"
#include "rules/rconst.h"
#include "rules/session.h"
#include "sheets/tip_hooks.h"
#include "units/make/u_names.h"
#include "units/party/u_pty.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "units/save/u_adv_cfg.h"
#include "units/save/u_game_vars.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace load_dlg_cpp {

// The two kept instances: the load dialog and the save dialog (cleared when destroyed).
load_dlg_t* kept_dlgs[2] = {nullptr, nullptr};

// The save reference a list item keeps.
struct slot_ref_attach_t : li_attach_t {
    save_ref_t ref;
};

// Pixels of the entry's text that the party name and the description may take, and their font.
constexpr int32_t name_w = 160, desc_w = 350, entry_font = 7;
// Style bits of the button row: the three slot buttons, then the folder button apart.
constexpr uint32_t row_btns = 0x4000, row_btn_apart = 0x10000;

// Shared look-up of a small table built on first use from keys and a Lua list of names.
const text2_t& table_rec(std::vector<text2_t>& recs, int32_t i)
{
    // A negative index and one past the end both give the shared empty record, so callers may pass
    // a slot's setting without checking it first: with eight records, 7 is the last index that
    // finds a name.
    if (i < 0 || static_cast<size_t>(i) >= recs.size())
        return none_text();
    return recs[static_cast<size_t>(i)];
}

// The records start with their keys alone, then the names are filled in place from the Lua list.
// Both callers keep the result in a static, so the Lua list is read once, on the first look-up.
std::vector<text2_t> make_table(const char* const* keys, size_t n, const char16_t* lua_name, bool one_based)
{
    std::vector<text2_t> recs;
    for (size_t i = 0; i < n; ++i)
        recs.emplace_back(keys[i]);
    // The pointers are taken in a second pass because growing the vector can move its records;
    // pointers collected during the first loop could dangle by the time the names are written.
    std::vector<text2_t*> ptrs;
    for (text2_t& r : recs)
        ptrs.push_back(&r);
    lua_read_text_table(lua_name, ptrs, one_based);
    return recs;
}

// The last-used pair of the current world kind.
save_ref_t last_used_ref() { return world_kind == wk_generated ? save_ref_t{last_adv2, last_adv2_sub} : save_ref_t{last_adv, last_adv_sub}; }

// Markers of a slot and the save time of its "main.txt", right-aligned in colour a.
Str markers_and_date(const save_ref_t& ref, const Str& folder)
{
    // The two tests are independent: a slot can be the last used one, the one being played, both
    // or neither, and with both it carries the red and the green dot side by side.
    const bool saved = ref == last_used_ref();
    const bool played = ref == save_ref_t{cur_game_id, cur_slot};
    const char16_t* mark = saved && played ? u"<ico=ico/dot_r t=$s_newest_save><ico=ico/dot_g t=$s_newest_load> "
                           : saved         ? u"<ico=ico/dot_r t=$s_newest_save> "
                           : played        ? u"<ico=ico/dot_g t=$s_newest_load> "
                                           : u"";
    return str_fmt(u"<r c=a>%s%s</r>", mark, file_time_text(str_cat_wcs(folder, u"main.txt")));
}

// The three title icons: settings, difficulty, world size.
Str title_icons(int32_t game, int32_t slot, int32_t diff, int32_t size)
{
    const char16_t* fmt = u"<ico=ico/%s t=\"%s\" %s>";
    // The tip of this icon is a key holding the game and slot, such as "#adv_cfg:3:1002", so the
    // settings text isn't put together while the list is filled.
    Str out = str_fmt(fmt, u"_s_info", str_fmt(u"#adv_cfg:%d:%d", game, slot), u"tw=512");
    out.append(str_fmt(fmt, game_diff_by_idx(diff).k, str_fmt(u"#gd_%d_ind", diff), u"bdr=ico/_isr_16"));
    const Str size_tip = str_cat(txt_colon(text_name(u"s_wld_sz").c_str()), usize_rec(size).n);
    out.append(str_fmt(fmt, str_fmt(u"sz_%d", size), size_tip, u""));
    return out;
}

// The description header: a section heading with the game, the slot label and the title icons.
Str desc_header(int32_t game, int32_t slot, int32_t diff, int32_t size)
{
    // User slots are numbered from above 1000 and shown without that offset: slot 1002 of game 3
    // reads "#3-2", while the automatic slot 1 reads just "#3".
    const Str label = slot > 1 ? str_fmt(u"-%d", slot - 1000) : Str();
    return mk_section_hdr(
        str_fmt(u"%s #%d%s <r>%s</r>", text_name(u"s_adv_save"), game, label, title_icons(game, slot, diff, size))
            .c_str());
}

// One line of the slot description: the key's name as label, the value right-aligned.
Str desc_line(const char16_t* key, const Str& value) { return str_fmt(u"<c=y>%s</c> <r>%s</r>\n", text_name(key), value); }

Str yes_no(int32_t on) { return text_name(on ? u"_s_0_yes" : u"_s_0_no"); }

// The selected entry's reference, or none.
const save_ref_t* selected_ref(const load_dlg_t& d) { return d.list ? load_dlg_item_ref(d.list->item_at(d.list->sel)) : nullptr; }

}  // namespace load_dlg_cpp

// The table is a function static, so the first call must come after the Lua list is loaded; later
// calls don't read the list again.
const text2_t& lmh_text(int32_t i)
{
    static const char* const keys[] = {"lmh_0",  "lmh_none", "lmh_lowest",  "lmh_low",
                                       "lmh_medium", "lmh_high", "lmh_highest", "lmh_full"};
    static std::vector<text2_t> recs = load_dlg_cpp::make_table(keys, 8, u"lmhs", false);
    return load_dlg_cpp::table_rec(recs, i);
}

const text2_t& spd_text(int32_t i)
{
    static const char* const keys[] = {"spd_0",    "spd_slowest", "spd_slower", "spd_slow",
                                       "spd_norm", "spd_fast",    "spd_faster", "spd_fastest"};
    // The list begins with the name of speed 0.
    static std::vector<text2_t> recs = load_dlg_cpp::make_table(keys, 8, u"spds", true);
    return load_dlg_cpp::table_rec(recs, i);
}

// One list serves both dialogs and owns the members that the entries were built from. Clearing it
// destroys those units, so no pointer to them may be kept past the next fill or the close of the
// dialog.
std::vector<std::unique_ptr<unit_t>>& load_dlg_units()
{
    static std::vector<std::unique_ptr<unit_t>> units;
    return units;
}

// Attachments of other kinds are passed over by the cast. The pointer returned points into the
// item itself and dies with it, so a caller that refills the list or opens a box must copy the
// reference first.
const save_ref_t* load_dlg_item_ref(const li_t* it)
{
    if (!it)
        return nullptr;
    for (const auto& a : it->attach)
        if (const auto* r = dynamic_cast<const load_dlg_cpp::slot_ref_attach_t*>(a.get()))
            return &r->ref;
    return nullptr;
}

// Builds both texts of an entry from the files in the slot's folder. Either early return leaves
// list_text and desc_text untouched and comes before any member is read, so a skipped slot adds no
// units to load_dlg_units.
bool slot_entry_text(int32_t game, int32_t slot, const Str& folder, Str& list_text, Str& desc_text)
{
    using namespace load_dlg_cpp;
    // Reading the version changes the global save_ver, which is why fill_slot_list remembers that
    // value before its loop and puts it back afterwards.
    read_ver_file(folder);
    const Str desc = read_desc(folder);
    int32_t day = 1;
    if (!read_main_day(folder, day))
        return false;
    int32_t diff = 3, size = 5;
    if (!read_slot_diff_size(folder, diff, size))
        return false;
    // The members stay with the dialog's list; the party only points at them.
    auto party = std::make_unique<plyr_pty_t>();
    read_party_units(folder, *party, load_dlg_units());

    const Str md = markers_and_date({game, slot}, folder);
    // The automatic slot heads its game with the icons and "#3"; a user slot shows only its own
    // number, 1002 as 2. The tab stop below is therefore 96 pixels for the first and 64 for the
    // second.
    const Str title = slot <= 1 ? str_cat(title_icons(game, slot, diff, size), str_fmt(u"<c=y b>#%d</c>", game))
                                : mk_c_hilite(str_fmt(u"%d", slot - 1000).c_str());
    const Str tab = str_fmt(u"<x=%d>", slot <= 1 ? 96 : 64);
    // The name is shortened before it is escaped, so the width is measured on the plain text and
    // the cut can't fall inside an escape. The description further down is treated in the same
    // order.
    const Str name = u_name_esc(txt_ellipsize(party->name, name_w, entry_font));
    Str summary = str_cat(tab, mk_lv_badge(party->lv()));
    summary.append(u"  ");
    summary.append(mk_tip(str_fmt(u"%d<ico=ico/day>", day).c_str(), u"$adventure_days"));
    summary.append(u"  ");
    summary.append(mk_tip(fmt_gold(party->gold).c_str(), u"$pty_funds"));
    summary.append(u"  ");
    summary.append(mk_tip_b(name.c_str(), u"$pty_name"));

    Str faces;
    for (const unit_t* u : party->members)
        if (u) {
            faces.append(mk_u_face_fl(*u, 0));
            faces.append(u" ");
        }
    // Each face is followed by a space, and the last one is dropped here. The test matters for a
    // party without members, where the length would become -1.
    if (!faces.empty())
        faces = faces.left(faces.len() - 1);
    list_text = str_cat(title, summary);
    list_text.append(md);
    list_text.append(u"\n<dy=4>");
    list_text.append(tab);
    list_text.append(faces);
    if (!desc.empty())
        list_text.append(str_fmt(u"<r><c=desc>%s</c></r>", mk_escape(txt_ellipsize(desc, desc_w, entry_font).view())));

    // The description pane reuses the summary and the markers of the list text, but shows the
    // player's description in full and then adds a block with portrait and details for each
    // member.
    desc_text = str_cat(desc_header(game, slot, diff, size), summary);
    desc_text.append(md);
    desc_text.append(u"\n");
    if (!desc.empty())
        desc_text.append(str_fmt(u"<c=desc>%s</c>", mk_escape(desc.view())));
    for (const unit_t* u : party->members)
        if (u)
            desc_text.append(str_fmt(u"\n<dy=8><min_x=0><img='%s' sz=64 bdr=ico/u_face_bdr_64> <min_x=72>%s",
                                     u_face_path_safe(*u), mk_u_tip(u)));
    return true;
}

// Rebuilds the list from the references. save_sel_clear and end_refill bracket the work, so every
// path after the first must reach the second.
void fill_slot_list(lv_t* list, const std::vector<save_ref_t>& refs)
{
    if (!list)
        return;
    list->save_sel_clear();
    // The old entries are gone, and their members with them: kept across fills, they piled up, and
    // each fill of a long list cost more than the one before.
    load_dlg_units().clear();
    const int32_t ver = save_ver;
    for (const save_ref_t& ref : refs) {
        const Str folder = save_slot_dir(ref.game, ref.slot);
        Str text, desc;
        // A missing or unreadable slot gets no row, so a row's index may differ from its index in
        // refs. Each item carries its own reference for that reason.
        if (!path_exists(folder) || !slot_entry_text(ref.game, ref.slot, folder, text, desc))
            continue;
        li_t* it = list->add_item(text, Str(), nullptr, 0, 0, nullptr, nullptr);
        if (!it)
            continue;
        // The pane's text is built now and kept in the item; item_dsc only hands it back when the
        // selection changes.
        it->text2 = std::move(desc);
        // User slots stand under their game's automatic slot.
        it->indent = ref.slot != 1 ? 1 : 0;
        auto a = std::make_unique<load_dlg_cpp::slot_ref_attach_t>();
        a->ref = ref;
        it->attach.push_back(std::move(a));
    }
    save_ver = ver;
    list->end_refill();
}

// With slot 1002 of game 3 being played, 3/1 and 3/1002 are refused, while 3/1001 and 4/1 may go.
// The automatic slot of the current game is refused even when another slot is played, because
// deleting it removes the whole game folder.
bool slot_deletable(const save_ref_t& ref)
{
    if (ref.game == cur_game_id && ref.slot <= 1)
        return false;
    return !(ref == save_ref_t{cur_game_id, cur_slot});
}

// The text chosen is a format that delete_selected fills with the game number. A game holding only
// its automatic slot counts 1 and gets the main text; one user slot more makes 2 and warns about
// all slots.
const char16_t* del_cfm_key(int32_t game, int32_t slot)
{
    if (slot > 1)
        return u"s_del_adv_sub_cfm";
    return game_slot_count(game) < 2 ? u"s_del_adv_main_cfm" : u"s_del_adv_all_subs_cfm";
}

Str save_slot_desc(int32_t game, int32_t slot)
{
    using namespace load_dlg_cpp;
    Str out;
    // The globals read in this block, such as adv_cfg, wld_sz_tp and pc_lv_max, hold the slot's
    // values only while the callback runs, so each line must be built inside it. If it isn't run,
    // out stays empty.
    with_slot_cfg(game, slot, [&] {
        const adv_cfg_t& c = adv_cfg;
        out = desc_header(game, slot, c.game_diff, wld_sz_tp);
        out.append(desc_line(u"game_diff", game_diff_by_idx(c.game_diff).n));
        // A level limit up to 200 is shown as a number; from 201 on it reads as unlimited.
        out.append(desc_line(u"pc_lv_max", pc_lv_max <= 200 ? str_fmt(u"%d", pc_lv_max) : text_name(u"s_unlimited")));
        const int32_t spd = c.pc_lv_up_spd;
        // A speed outside the table falls back to 100%. For -1, spd_text also gives the empty
        // record, so the line shows just "(100%)" without a name.
        const bool listed = spd >= 0 && static_cast<size_t>(spd) < rc::xp_spds.size();
        const int32_t pct = listed ? rc::xp_spds[static_cast<size_t>(spd)] : 100;
        out.append(desc_line(u"pc_lv_up_spd", str_fmt(u"%s (%d%%)", spd_text(spd).n, pct)));
        // Zero isn't a size here: it means that the size follows the player's own party, and the
        // line says so in words.
        const int32_t mob = game_vars().mob_pty_sz;
        out.append(desc_line(u"s_cfg_mob_pty_sz", mob != 0 ? str_fmt(u"%d", mob) : text_name(u"s_base_on_my_pty")));
        out.append(desc_line(u"minion_max", str_fmt(u"%d", max_enc_minions)));
        out.append(desc_line(u"mat_on", yes_no(c.mat_on)));
        out.append(mk_hdr(text_name(u"s_wld_cfg")));
        out.append(u"\n");
        out.append(desc_line(u"s_wld_sz", usize_rec(wld_sz_tp).n));
        out.append(desc_line(u"wild_mob_density", str_fmt(u"%d%%", c.wild_mob_density)));
        out.append(desc_line(u"qst_mob_rate", lmh_text(qst_mob_rate).n));
        out.append(desc_line(u"wld_seed", str_fmt(u"%d", c.wld_seed)));
        out.append(mk_hdr(text_name(u"wild_pcs")));
        out.append(u"\n");
        out.append(desc_line(u"wild_pc_cust_pct", str_fmt(u"%d%%", c.wild_pc_cust_pct)));
        out.append(desc_line(u"wild_pc_keep_xp", yes_no(c.wild_pc_keep_xp)));
    });
    // The last line feed goes.
    return out.empty() ? out : out.left(out.len() - 1);
}

// save_game is told only the slot, and game serves just to read the description, so game must be
// the current one. The save dialog keeps to this by listing only the current game's slots.
void save_to_slot(int32_t game, int32_t slot)
{
    // Saving into another slot copies the current slot over it; the target keeps its own
    // description, written with the save.
    const bool other = slot != cur_slot;
    // The description has to be read before save_game runs, since the copy over the target would
    // replace it. A save into the current slot passes null instead.
    const Str keep = other ? read_slot_desc(game, slot) : Str();
    save_game(slot, other ? &keep : nullptr);
}

// Inside a site the text reads like "Lv 5 - Oakford"; elsewhere it names the nearest site and adds
// the word for the field. With no site found, the name between the dashes is empty.
Str new_slot_desc()
{
    Str out = str_fmt(u"%s %d - ", text_name(u"lv"), plyr_pty().lv());
    if (const wsite_t* s = cur_site()) {
        out.append(site_disp_name(*s));
        return out;
    }
    const wsite_t* n = site_nearest_pty(sk_any, 0);
    out.append(str_fmt(u"%s - %s", n ? site_disp_name(*n) : Str(), text_name(u"s_field")));
    return out;
}

// False means only that the input box was cancelled. A failed save also returns true, so the
// result doesn't tell whether a slot was written.
bool new_slot_save(load_dlg_t* d)
{
    // The same string goes in as the proposal and comes back as the player's text, which save_game
    // then writes with the other files.
    Str text = new_slot_desc();
    if (!z_input_box(text, box_txt_t(text_name(u"s_desc_of_save")), box_txt_t(nullptr)))
        return false;
    // The dialog closes without taking its OK road.
    if (d)
        end_modal(modal_cancel);
    const int32_t game = cur_game_id;
    const int32_t slot = first_free_slot(game);
    // A failed save has said so; its slot gets no description. The description is one of the
    // save's files, listed in its index.
    if (!save_game(slot, &text))
        return true;
    // A game without its automatic slot would not be listed.
    Str why;
    if (!path_exists(save_slot_dir(game, 1))) {
        if (copy_save_slot(game, slot, 1, &why) == sc_failed) {
            const Str said = str_fmt(u"The game was saved in %s, but its copy for the automatic slot could not be made "
                                     u"(%s): the game is not listed until a save makes it.",
                                     save_slot_dir(game, slot), why);
            pf_tell(said);
        } else {
            // The copy brought the new slot's description along; it belongs to the user slot, so
            // the automatic slot's is emptied.
            write_desc(game, 1, Str());
        }
    }
    return true;
}

void load_dlg_t::create()
{
    using namespace load_dlg_cpp;
    lv_dsc_dlg_t::create();
    new_btn = add_btn(u"ico/new_mk", Str(u"$s_new_mk"), row_btns);
    del_btn = add_btn(u"ico/del", Str(u"$s_del"), row_btns);
    edt_btn = add_btn(u"ico/edt", Str(u"$s_mod_desc"), row_btns);
    dir_btn = add_btn(u"ico/dir", Str(u"$s_opn_dir"), row_btn_apart);
    if (dsc)
        dsc->set_size(512, dsc->h);
    // Two lines an entry: the title and summary, then the faces of 32 pixels.
    lv_set_item_box(list, {64, 64}, 8, 8, 6, 6, 4);
}

void load_dlg_t::on_show()
{
    lv_dsc_dlg_t::on_show();
    // The mode of a kept instance is fixed when it is made, so these texts and the state of the
    // new button need setting only once. The list is refilled at every showing, as slots may have
    // changed in between.
    if (!shown_once) {
        shown_once = true;
        if (new_btn)
            new_btn->enable(save_mode == 1);
        if (ok_btn)
            ok_btn->set_text(text_name(save_mode == 1 ? u"s_save" : u"s_load"), true);
    }
    refill();
}

void load_dlg_t::refill()
{
    fill_slot_list(list, save_mode == 1 ? game_slot_refs(cur_game_id) : all_slot_refs());
    if (dsc)
        dsc->set_text(item_dsc(lv_dsc_item(list)), true);
}

Str load_dlg_t::item_dsc(li_t* it) { return it ? it->text2 : Str(); }

void load_dlg_t::update()
{
    lv_dsc_dlg_t::update();
    const save_ref_t* r = load_dlg_cpp::selected_ref(*this);
    // Without a selection the reference falls back to the current game's automatic slot. In save
    // mode OK stays enabled then, so saving from an empty list goes into slot 1.
    sel = r ? *r : save_ref_t{cur_game_id, 1};
    if (del_btn)
        del_btn->enable(r && slot_deletable(*r));
    if (edt_btn)
        edt_btn->enable(r != nullptr);
    if (dir_btn)
        dir_btn->enable(r != nullptr);
    if (ok_btn)
        ok_btn->enable(r != nullptr || save_mode == 1);
}

bool load_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    // The sender is tested first so that a null one can't match a button pointer that is still
    // null. Messages that none of the four buttons sent, OK and Cancel included, go on to the base
    // class.
    if (m.code == UI_COMMAND && sender) {
        if (sender == new_btn) {
            new_slot_save(this);
            return true;
        }
        if (sender == del_btn) {
            delete_selected();
            return true;
        }
        if (sender == edt_btn) {
            edit_selected();
            return true;
        }
        if (sender == dir_btn) {
            open_selected_folder();
            return true;
        }
    }
    return lv_dsc_dlg_t::on_msg(m, sender);
}

void load_dlg_t::delete_selected()
{
    const save_ref_t* p = load_dlg_cpp::selected_ref(*this);
    if (!p || !slot_deletable(*p))
        return;
    // A copy is needed because p points into the list item, and the reference is used after the
    // confirmation box has run.
    const save_ref_t r = *p;
    const Str text = str_fmt(text_name(del_cfm_key(r.game, r.slot)).c_str(), r.game);
    if (!z_cfm_box(box_txt_t(text), box_txt_t(box_default), 0x20000))
        return;
    // The automatic slot stands for the game: deleting it deletes every slot.
    dir_remove(r.slot <= 1 ? save_game_dir(r.game) : save_slot_dir(r.game, r.slot), dir_whole | dir_self);
    refill();
}

void load_dlg_t::edit_selected()
{
    const save_ref_t* p = load_dlg_cpp::selected_ref(*this);
    if (!p)
        return;
    const save_ref_t r = *p;
    Str text = read_slot_desc(r.game, r.slot);
    if (z_input_box(text, box_txt_t(text_name(u"s_desc_of_save")), box_txt_t(nullptr)))
        write_desc(r.game, r.slot, text);
    // The refill runs after a cancelled box too; it rereads the slots and leaves the description
    // as it was.
    refill();
}

void load_dlg_t::open_selected_folder()
{
    // The opener takes only folders inside the program folder.
    if (const save_ref_t* p = load_dlg_cpp::selected_ref(*this))
        shell_open(save_slot_dir(p->game, p->slot));
}

load_dlg_t* load_dlg(int32_t save_mode)
{
    // This is a reference to the kept pointer, so the assignment below stores the new dialog for
    // later calls. The window gets the same address to clear it when destroyed, after which the
    // next call makes a new one. Any mode other than 1 means loading.
    load_dlg_t*& d = load_dlg_cpp::kept_dlgs[save_mode == 1 ? 1 : 0];
    if (!d) {
        auto w = std::make_unique<kept_dlg_t<load_dlg_t>>(&d);
        rect_t r{0, 0, 1280, 800};
        ui_setup_wnd(w.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        w->title_text = text_name(save_mode == 1 ? u"s_save_adv" : u"s_load_adv");
        w->flags = df_ok_cancel;
        w->save_mode = save_mode == 1 ? 1 : 0;
        d = ui_create_reg(std::move(w));
    }
    return d;
}

void show_load_dialog()
{
    load_dlg_t* d = load_dlg(0);
    const int r = d->run_modal(0, 0);
    // The update brings sel in line with the final selection before it is copied, and the copy is
    // what the start uses once the units are gone.
    d->update();
    const save_ref_t ref = d->sel;
    load_dlg_units().clear();
    if (r == modal_ok)
        start_adventure(ref.game, ref.slot, 0);
}

void show_save_dialog()
{
    load_dlg_t* d = load_dlg(1);
    const int r = d->run_modal(0, 0);
    d->update();
    const save_ref_t ref = d->sel;
    load_dlg_units().clear();
    // new_slot_save closes the dialog with the cancel code after taking on the save itself, so
    // this test keeps the game from being saved a second time into the selected slot.
    if (r == modal_ok)
        save_to_slot(ref.game, ref.slot);
}

void load_dlg_bind()
{
    tip_hooks().save_slot_desc = save_slot_desc;
}
