#include "menus/save_load.h"

#include <optional>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/overlays.h"
#include "base/atomic_file.h"
#include "base/debug_out.h"
#include "base/path.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "business/bus.h"
#include "business/bus_file.h"
#include "items/arena/arn_state.h"
#include "items/bank.h"
#include "items/itm_pred.h"
#include "menus/adv_files.h"
#include "menus/adv_start.h"
#include "menus/adv_trace.h"
#include "menus/arn_save.h"
#include "menus/roster_files.h"
#include "menus/save_tree.h"
#include "menus/slot_check.h"
#include "menus/slot_index.h"
#include "rules/session.h"
#include "scenes/dgn_site.h"
#include "scenes/loc_scene.h"
#include "story/gen_quests.h"
#include "story/jobs_file.h"
#include "story/npcs.h"
#include "story/npcs_file.h"
#include "story/qst.h"
#include "story/timed_triggers.h"
#include "units/make/u_roster.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/save/u_adv_cfg.h"
#include "units/save/u_rec_check.h"
#include "units/save/u_save.h"
#include "units/save/u_unit_old.h"
#include "world/adv_state.h"
#include "world/goods_prices.h"
#include "world/site_files.h"
#include "world/site_setup.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wld_files.h"
#include "world/wld_pty.h"
#include "world/wmap.h"

namespace save_load_cpp {

// The automatic slot of the daily autosave and the quick save.
constexpr int32_t auto_slot = 1;
// Progress notice while saving: blocks input, upper third of the screen; font of both notices.
constexpr uint32_t saving_flags = 0x5;
constexpr int32_t notice_font = 19;
// Floating notice: near the screen centre and into the message log.
constexpr uint32_t saved_flags = 0x3;
constexpr uint32_t notice_colour = 0xFFF8F8EE;
// A refused slot or a failed save: the colour of warnings.
constexpr uint32_t refused_colour = 0xFFFF6060;
// Save versions at which a layout or a repair changed.
constexpr int32_t ver_party_text = 2;      // party in "my_pty.txt" with character files by id
constexpr int32_t ver_old_items = 24;      // items of this and older slots need the old-item repair
constexpr int32_t ver_pty_lv_saved = 46;   // "last_upd_my_lv"/"last_upd_my_sz" saved
constexpr int32_t ver_jobs_fixed = 48;     // jobs no longer repaired
constexpr int32_t ver_site_maps_flag = 49; // site flag 0x800 present
// Fixed world: pixels of a cell, for a party that is put back on its start cell.
constexpr int32_t fixed_cell_px = 32;

// The last-used pair is in memory but "save_cfg.txt" does not hold it yet (its write failed).
bool save_cfg_unwritten = false;
// Why the last load refused its slot, as the player read it.
Str refusal;

Str slot_file(const Str& folder, const char16_t* name) { return str_cat_wcs(folder, name); }

// The fixed world's files of a slot: site information, site data, then the fog.
void save_fixed_world(const Str& folder)
{
    write_sites_info(slot_file(folder, u"wld_1_sites_i.txt"));
    write_sites_data(slot_file(folder, u"wld_1_sites_d.txt"));
    wld_map().bmp.save(slot_file(folder, u"wld_1_fog.bmp"));
}

// A party off the map goes back where a new game would put it: the generated world's centre, the
// fixed world's start cell (an old or damaged slot must not leave the party unreachable).
void put_party_on_map()
{
    const wmap_t& m = wld_map();
    wld_pty_t& wp = plyr_wld_pty();
    if (world_kind == wk_generated) {
        if (!m.contains(wp.pt))
            wp.pt = {m.width() / 2, m.height() / 2};
        return;
    }
    const pt_t c{wp.px.x < 0 ? -1 : wp.px.x / fixed_cell_px, wp.px.y < 0 ? -1 : wp.px.y / fixed_cell_px};
    if (m.width() > 0 && !m.contains(c)) {
        wp.pt = fixed_start_cell;
        wp.px = {fixed_start_cell.x * fixed_cell_px + fixed_cell_px / 2,
                 fixed_start_cell.y * fixed_cell_px + fixed_cell_px / 2};
    }
}

// The world files of the slot, by world kind, and the world map rebuilt from them; false when the
// generated world's files did not read.
bool load_world(const Str& folder)
{
    if (world_kind == wk_generated) {
        if (!load_world_files(folder))
            return false;
        wld_map_setup();
    } else {
        read_sites_info(slot_file(folder, u"wld_1_sites_i.txt"));
        read_fixed_sites_data(folder);
        wld_map().bmp.load(slot_file(folder, u"wld_1_fog.bmp"));
    }
    put_party_on_map();
    return true;
}

// Slot folder without its "/".
Str slot_path(const Str& folder) { return folder.empty() ? folder : Str(folder.view().substr(0, folder.view().size() - 1)); }

// A refused slot told on screen and kept for the box that stays (the adventure start shows it
// under "can_load_save"): a notice fades before the player has read a long reason.
bool refuse_said(const Str& text)
{
    refusal = text;
    ui_notify(text, refused_colour, 0, saved_flags);
    return false;
}

// Refuses a slot: its files stay as they are, the player is told which and why.
bool refuse_slot(const Str& folder, const Str& file, const Str& why)
{
    debug_print(str_fmt(u"The save in %s was not loaded: its file %s is damaged (%s). Its files are kept as they are.",
                        folder, file, why));
    // On screen the file's name in the slot: a whole path runs off the screen.
    return refuse_said(str_fmt(u"The save was not loaded: its file %s is damaged (%s). Its files are kept as they are.",
                               slot_file_name(folder, file), why));
}

// Refuses a slot whose characters or items name rule records the data lacks or left empty: its
// files stay as they are.
bool refuse_slot_rules(const Str& folder, const Str& why)
{
    debug_print(str_fmt(u"The save in %s was not loaded: %s. Its files are kept as they are.", folder, why));
    return refuse_said(str_fmt(u"The save was not loaded: %s. Its files are kept as they are.", why));
}

// Why a character or item of the slot names a rule record the data lacks or left empty ("" when
// none does): the party's members, bag and bank, every character of the registry (the story
// characters, the roster's, the reserve and the parked followers) and, in the generated world, the
// followers the player employs (hired, kept in reserve, a business's specialists; the towns'
// offers are the towns'). Deliberately no shared default record in place of a missing or empty
// one, as the data look-up gives: the next save would write the character from it, lower than it
// was, and setting its file aside would lose the character and can break its quest.
Str slot_rec_problem(const Str& folder, bool gen)
{
    const u_file_name_fn file_of = [&folder](const unit_t& u) {
        return slot_file_name(folder, unit_file_path(folder, u.id));
    };
    // The oldest slots keep their members in binary files of other names.
    if (Str why = pty_rec_problem(plyr_pty(), bank().items, save_ver >= ver_party_text ? file_of : nullptr);
        !why.empty())
        return why;
    if (Str why = units_rec_problem(npc_units(), file_of); !why.empty())
        return why;
    if (!gen)
        return Str();
    std::vector<int32_t> employed = npcs;
    employed.insert(employed.end(), bk_npcs.begin(), bk_npcs.end());
    for (const auto& b : buss)
        employed.insert(employed.end(), b->spcs.begin(), b->spcs.end());
    return npcs_rec_problem(employed);
}

// A save that failed, told: the whole paths into the developer output, on the screen and in the
// log from the program folder on (a whole path runs off the screen). text makes the message with
// the paths as path gives them.
void tell_not_saved(const std::function<Str(const std::function<Str(const Str&)>& path)>& text)
{
    debug_print(text([](const Str& p) { return p; }));
    ui_notify(text([](const Str& p) { return slot_file_name(exe_dir(), p); }), refused_colour, notice_font,
              saved_flags);
}

// The month's state rebuilt from the world seed, the generator then reseeded from a value drawn
// before, so the game's later draws do not repeat the world seed's.
void month_rebuild()
{
    const int kept = rnd();
    rnd_seed(adv_cfg.wld_seed);
    rnd();
    load_goods_prices();
    update_site_levels();
    rnd_last = kept;
    rnd_reseed();
}

// Version 1: the binary party block, at most six binary characters, the adventure part of the old
// "my_pty.txt".
void load_party_v1(const Str& folder)
{
    plyr_pty_t& p = plyr_pty();
    read_plyr_party_bin(folder);
    for (int32_t i = 1; i <= v1_party_max; ++i) {
        const Str path = str_fmt(u"%sunits/pc_%d.u", folder, i);
        if (!file_exists(path))
            break;
        std::unique_ptr<unit_t> u = load_legacy_unit(path);
        if (!u)
            break;
        u->id = u_take_pc_id();
        p.add_owned(std::move(u));
    }
    read_my_pty_v1(folder, p, plyr_wld_pty());
}

// The party; false when its file did not read (members whose files were refused stand in as
// placeholders and count as read).
bool load_party(const Str& folder)
{
    if (save_ver < ver_party_text) {
        load_party_v1(folder);
        return true;
    }
    const bool party = read_plyr_party(folder, 0) || !plyr_pty().members.empty();
    return read_my_pty_adv(folder, plyr_pty(), plyr_wld_pty()) && party;
}

// Repairs of values that older versions lacked, in their order.
void repair_by_version()
{
    if (save_ver < ver_site_maps_flag)
        for (wsite_t* s : sites_all())
            s->flags |= sf_maps_new;
    if (save_ver < ver_jobs_fixed)
        jobs_fix_towns_rebuild();
    if (save_ver < ver_pty_lv_saved) {
        last_upd_my_lv = plyr_pty().lv();
        last_upd_my_sz = int32_t(plyr_pty().members.size());
    }
}

template <size_t n>
void cap_old_items(std::array<itm2_t, n>& items)
{
    for (itm2_t& it : items)
        itm_cap_enh_old(it);
}

}  // namespace save_load_cpp

save_load_hooks_t& save_load_hooks()
{
    static save_load_hooks_t h;
    return h;
}

void load_goods_prices()
{
    if (const auto& f = save_load_hooks().goods_prices)
        f();
    else
        prices_setup();
}

std::unique_ptr<unit_t> load_legacy_unit(const Str& path)
{
    const auto& make = save_load_hooks().legacy_unit;
    return make ? make(path) : u_old_pc_load(path);
}

bool save_game(int32_t slot, const Str* desc)
{
    using namespace save_load_cpp;
    if (game_mode != gm_adv)
        return false;
    if (saves_held_elsewhere()) {
        tell_not_saved([](const auto&) { return saves_held_text(); });
        return false;
    }
    const bool gen = world_kind == wk_generated;
    show_progress(get_text(u"s_saving").n, scr_centre_pt, saving_flags, notice_font, Str());
    const Str folder = save_slot_dir(cur_game_id, slot), cur_folder = save_slot_dir(cur_game_id, cur_slot);
    // A slot folder that is a link is set aside before anything is copied or written into it.
    slot_tidy(save_load_cpp::slot_path(folder));
    // A slot this save makes goes again when the save fails: an undescribed row holding the save
    // before would be no save of the player's.
    const bool fresh = !path_exists(folder);
    const bool copied_from = slot != cur_slot && path_exists(cur_folder);
    // What the player keeps after a failed save.
    const auto kept = [&](const std::function<Str(const Str&)>& path) {
        if (!fresh)
            return Str(u"The save as it was stays.");
        return copied_from ? str_fmt(u"The save in %s stays as it was.", path(cur_folder)) : Str(u"Nothing was saved.");
    };
    std::optional<Str> own_kept;
    if (slot != cur_slot) {
        // The files this save does not rewrite come from the current slot: without them the target
        // would mix this save with the files of its own older one.
        // The automatic slot keeps its own description: its row would tell of a named slot else.
        const bool own_desc = slot == auto_slot && !desc;
        const Str own = own_desc ? read_slot_desc(cur_game_id, slot) : Str();
        Str why;
        if (copy_save_slot(cur_game_id, cur_slot, slot, &why) == sc_failed) {
            notice_hide();
            tell_not_saved([&](const auto& path) {
                return str_fmt(u"The game could not be saved in %s: the save could not be copied there (%s). %s",
                               path(folder), why, fresh ? kept(path) : Str(u"Both saves stay as they were."));
            });
            return false;
        }
        if (own_desc)
            own_kept = own;
    }
    const int32_t game = cur_game_id;
    // The last-used pair changes with the save that holds it; a pair not written yet (its file
    // failed) is written by the next save.
    const auto note_last_used = [gen, game, slot] {
        if (game == 0) {
            save_cfg_unwritten = !write_save_cfg();
            return;
        }
        int32_t& last = gen ? last_adv2 : last_adv;
        int32_t& last_sub = gen ? last_adv2_sub : last_adv_sub;
        if (last != game || last_sub != slot || save_cfg_unwritten) {
            last = game;
            last_sub = slot;
            save_cfg_unwritten = !write_save_cfg();
        }
    };
    dir_create_all(folder);
    slot_tidy(save_load_cpp::slot_path(folder));
    // The slot's files change together: each is written under its temporary name, then a mark
    // lists them and they are renamed, so a stop at any instant leaves the old save or the new one.
    file_set_t set(folder);
    // The current slot changes with the save that fills it, as the last-used pair does: after a
    // failed one the game goes on from the slot it came from.
    file_set_after(folder, [slot] { cur_slot = slot; });
    file_set_after(folder, note_last_used);
    write_ver_and_vars(folder);
    adv_vp_capture();
    write_main_txt(folder);
    write_adv_cfg_txt(folder, adv_cfg);
    rec_save(folder);
    if (gen) {
        npcs_write(folder);
        save_businesses(folder);
        gen_quest_save(folder);
    } else {
        qst_save(folder);
        tgr_save(folder);
    }
    write_jobs_file(folder);
    write_plyr_party(folder);
    write_my_pty_adv(folder, plyr_pty(), plyr_wld_pty());
    bank_save(folder);
    dgn_save_all(folder);
    loc_save_all(folder);
    if (gen)
        save_world_files(folder);
    else
        save_fixed_world(folder);
    wld_ptys_save(folder);
    if (desc)
        write_desc_in(folder, *desc);
    else if (own_kept)
        write_desc_in(folder, *own_kept);
    // The slot's index goes last: it lists what the set holds, so the next load knows a file cut,
    // changed or deleted since. Without it the old index would describe files no longer there.
    const bool saved = slot_index_write(folder, set) && set.commit();
    notice_hide();
    if (!saved) {
        // A killed writer cleans nothing up: the next start finishes or drops what it left.
        if (fresh && !file_fault_stopped())
            dir_remove(save_load_cpp::slot_path(folder), dir_whole | dir_self);
        // Not "game_saved" regardless: the player must know the slot still holds the old save, and
        // which file failed and why, or a full disk looks like a broken game.
        const Str name = set.fail_name(), why = set.fail_why();
        tell_not_saved([&](const auto& path) {
            return name.empty() || why.empty()
                       ? str_fmt(u"The game could not be saved in %s. %s", path(folder), kept(path))
                       : str_fmt(u"The game could not be saved in %s: its file %s could not be written (%s). %s",
                                 path(folder), name, why, kept(path));
        });
        return false;
    }
    ui_notify(get_text(u"game_saved").n, notice_colour, notice_font, saved_flags);
    adv_trace_state_line();
    return true;
}

void load_game_ver(int32_t game_id, int32_t slot)
{
    const Str folder = save_slot_dir(game_id, slot);
    // A save or a slot copy stopped part way is finished or undone before anything is read.
    slot_tidy(save_load_cpp::slot_path(folder));
    read_ver_file(folder);
}

bool load_game(int32_t game_id, int32_t slot)
{
    using namespace save_load_cpp;
    const Str folder = save_slot_dir(game_id, slot);
    refusal = Str();
    load_game_ver(game_id, slot);
    if (!path_exists(folder))
        return false;
    const bool gen = world_kind == wk_generated;
    // Deliberately not "every reader's failure is ignored": a file read in part leaves the game with
    // part of its state, and the next save writes the loss over the slot. The files are looked at
    // first: a vital one refuses the slot untouched, any other damaged one is set aside and said.
    const slot_check_t check = slot_check(folder, gen);
    if (!check.vital.empty())
        return refuse_slot(folder, check.vital.front().path, check.vital.front().why);
    slot_set_aside(folder, check.other);
    read_ver_and_vars(folder);
    // The oldest slots may have no clock file: their clock starts anew.
    if (!read_main_txt(folder) && save_ver >= ver_party_text)
        return refuse_slot(folder, str_cat_wcs(folder, u"main.txt"), Str(u"it does not read"));
    read_adv_cfg_txt(folder, adv_cfg);
    rec_load(folder, adv_cfg.wld_seed);
    if (gen) {
        npcs_read(folder);
        load_businesses(folder);
    }
    plyr_pty().clear();
    if (!load_party(folder))
        return refuse_slot(folder, str_cat_wcs(folder, u"my_pty.txt"), Str(u"the party does not read"));
    // A lost or damaged counter must not hand out the id of a member or of a character file beside.
    raise_id_counter(folder);
    bank_load(folder);
    if (!load_world(folder))
        return refuse_slot(folder, wld_file_name(folder, "info"), Str(u"the world does not read"));
    if (month_pty_lv < 1)
        month_start_snapshot();
    month_rebuild();
    wld_ptys_load(folder);
    read_jobs_file(folder);
    if (gen) {
        gen_quest_load(folder);
    } else {
        tgr_load(folder);
        qst_load(folder);
    }
    repair_by_version();
    npcs_after_load();
    jobs_drop_lost();
    // Every character of the slot read (the followers renumbered as they are kept).
    if (const Str why = slot_rec_problem(folder, gen); !why.empty())
        return refuse_slot_rules(folder, why);
    if (save_ver <= ver_old_items)
        old_items_repair();
    adv_trace_state_line();
    return true;
}

const Str& load_refusal() { return save_load_cpp::refusal; }

bool with_slot_cfg(int32_t game_id, int32_t slot, const std::function<void()>& use)
{
    const Str folder = save_slot_dir(game_id, slot);
    if (!path_exists(folder))
        return false;
    // The slot's own version picks the layout; the running game keeps its configuration, spawn
    // point and version.
    const int32_t ver = save_ver;
    adv_cfg_snapshot(1);
    read_ver_file(folder);
    read_adv_cfg_txt(folder, adv_cfg);
    if (use)
        use();
    adv_cfg_snapshot(0);
    save_ver = ver;
    return true;
}

void old_items_repair()
{
    using namespace save_load_cpp;
    cap_old_items(bank().items);
    cap_old_items(plyr_pty().bag);
    cap_old_items(arn_state().pre_buys);
}

void save_load_bind()
{
    clk_hooks().auto_save = [] { save_game(save_load_cpp::auto_slot); };
}
