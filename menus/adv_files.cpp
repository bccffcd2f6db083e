#include "menus/adv_files.h"

#include <algorithm>
#include <climits>

#include "app/game_mode.h"
#include "app/screen.h"
#include "base/debug_out.h"
#include "base/atomic_file.h"
#include "base/io.h"
#include "base/kv_doc.h"
#include "base/lua_sc.h"
#include "base/path.h"
#include "base/str_fmt.h"
#include "battle/loop/btl_state.h"
#include "platform/text.h"
#include "items/bank.h"
#include "items/itm2.h"
#include "menus/save_tree.h"
#include "menus/slot_index.h"
#include "base/ver_files.h"
#include "rules/session.h"
#include "story/guild.h"
#include "units/save/u_adv_cfg.h"
#include "units/save/u_battle_difficulty.h"
#include "units/save/u_game_vars.h"
#include "units/party/u_pty.h"
#include "world/adv_state.h"
#include "world/pty_travel.h"
#include "world/wld_clock.h"
#include "world/wld_opts.h"

namespace adv_files {

// Version from which "main.txt" and "my_pty_adv.txt" are key/value documents.
constexpr int32_t kv_ver = 9;
// Version from which the files lose their header line.
constexpr int32_t bare_ver = 4;
// Read flags of the system code page files.
constexpr int32_t rd_flags = fo_text | fo_unicode;
// Days without adventure events at the start of a game when the data names none.
constexpr int32_t ae_gap_1_default = 10;

Str path(const Str& folder, const char16_t* name) { return str_cat_wcs(folder, name); }

// Clock values held to what the clock can show: day from 1, seconds within a day, speed from 0;
// the month's party size from 0 and its reputation within the reputation's bounds.
void hold_clock()
{
    game_day = std::max(game_day, 1);
    game_secs = std::clamp(game_secs, 0, day_secs - 1);
    // A journey at speed 0 would never move.
    travel_speed = std::max(travel_speed, 1);
    retrap_seed_mod = std::clamp(retrap_seed_mod, 0, 99);
    month_pty_size = std::max(month_pty_size, 0);
    month_pty_rep = std::clamp(month_pty_rep, rep_min, rep_max);
}

// Item list parse: each ";" piece read by its number of values. Saves before the compact list
// kept the 15-value item text (10, 11 or 13 values in older forms, "_" for an empty entry), which
// has no purchase price; the compact piece is id, count and the price when there is one. A piece
// that reads in neither form is left out and the rest still read: the goods after it are the
// player's too.
void items_parse(const Str& text, std::vector<itm2_t>& v)
{
    v.clear();
    const std::u16string_view all = text.view();
    if (all.empty() || all == u"_")
        return;
    size_t from = 0;
    for (;;) {
        const size_t at = all.find(u';', from);
        const Str piece(all.substr(from, at == std::u16string_view::npos ? std::u16string_view::npos : at - from));
        const std::u16string_view pv = piece.view();
        const auto values = std::count(pv.begin(), pv.end(), u',') + 1;
        itm2_t it;
        int id = 0, n = 0;
        if (pv.empty() || pv == u"_") {
            v.push_back(it);
        } else if (values <= 3 && piece.scan(u"%d,%d", &id, &n) == 2) {
            std::vector<itm2_t> one;
            itm_list_parse(piece, one);
            v.push_back(one.empty() ? it : one.front());
        } else if (values > 3 && it.from_text(piece)) {
            v.push_back(it);
        } else {
            debug_print(str_fmt(u"adventure files: item \"%s\" does not read, left out", piece));
        }
        if (at == std::u16string_view::npos)
            break;
        from = at + 1;
    }
}

// Any item: the list holds a real item.
bool any_item(const std::vector<itm2_t>& v)
{
    return std::any_of(v.begin(), v.end(), [](const itm2_t& it) { return it.id != 0; });
}

// Point key read.
void get_pt(const kv_doc_t& doc, const char* key, pt_t& p) { kv_get_pt(doc, key, p); }

// 64-bit value of a key: field ids pass 32 bits from world 22 on. Missing or not a number: unchanged.
void get_i64(const kv_doc_t& doc, const char* key, int64_t& v)
{
    Str text;
    if (!doc.get_str(key, text) || text.empty())
        return;
    const char16_t* end = text.c_str();
    const int64_t n = plat::to_int64(text.c_str(), &end, 10);
    if (end != text.c_str())
        v = n;
}

// Old clock lines (versions 8 and below): "wld_seed=%d", "day=%d sec=%d", "spd=%d vp=%d,%d".
void read_old_clock(const std::vector<Str>& lines)
{
    int a = 0, b = 0, c = 0;
    if (lines[0].scan(u"wld_seed=%d", &a) == 1)
        wld_seed = a;
    if (lines[1].scan(u"day=%d sec=%d", &a, &b) == 2) {
        game_day = a;
        game_secs = b;
    }
    if (lines[2].scan(u"spd=%d vp=%d,%d", &a, &b, &c) == 3) {
        travel_speed = a;
        wld_vp_saved = {b, c};
    }
}

// Old main lines: at least four plain lines (versions 4 to 8) or under the header (3 and below).
bool old_main_lines(const Str& file, std::vector<Str>& lines)
{
    if (save_ver >= bare_ver)
        return file_has_lines(file, lines, 4);
    return read_versioned_lines(file, "adventure", lines, 4, 1);
}

// Old place lines: the first four of the six (or eight) lines of the older layouts.
void read_old_place(const std::vector<Str>& lines, plyr_pty_t& p, wld_pty_t& wp)
{
    wp.route.clear();
    wp.prog = 0;
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    if (lines[0].scan(u"wld={id=%d px=%d,%d flip=%d}", &a, &b, &c, &d) >= 3) {
        wld_id = a;
        wp.px = {b, c};  // the old facing is dropped
    }
    if (lines[1].scan(u"loc={id=%d lyr=%d pt=%d,%d town_tab=%d}", &a, &b, &c, &d, &e) == 5) {
        loc_id = a;
        loc_lyr = b;
        loc_pt = {c, d};
        town_tab = e;
    }
    if (lines[2].scan(u"sup=%d mat=%d rep=%d", &a, &b, &c) == 3) {
        p.sup = a;
        p.mat = b;
        p.rep = c;
    }
    if (lines[3].scan(u"today_rests=%d", &a) == 1)
        p.today_rests = a;
}

// Old list lines: the jobs line and the goods line.
void read_old_lists(const Str& jobs, const Str& goods, plyr_pty_t& p)
{
    std::vector<int32_t> ids;
    if (line_kv_int_list(jobs, "jobs", ids))
        p.jobs = std::move(ids);
    std::vector<itm2_t> got;
    const bool ok = line_kv_item_list(goods, "goods", [&](const Str& text) {
        itm2_t it;
        if (!text.empty() && !it.from_text(text))
            return false;
        got.push_back(it);
        return true;
    });
    if (ok)
        p.goods = std::move(got);
}

}  // namespace adv_files

void set_fixed_start_pos()
{
    start_cell = fixed_start_cell;
    spawn_wld_id = 1;
}

bool write_main_txt(const Str& folder)
{
    kv_doc_t doc;
    doc.put_int("wld_seed", wld_seed);
    doc.put_int("day", game_day);
    doc.put_int("sec", game_secs);
    doc.put_int("spd", travel_speed);
    doc.put_text("vp", pt_to_str(wld_vp_saved));
    doc.put_int("retrap_seed_mod", retrap_seed_mod);
    doc.put_int("fix_loc_id", fix_loc_id);
    doc.put_int("fix_loc_lv", fix_loc_lv);
    doc.put_int("fix_loc_seed", fix_loc_seed);
    doc.put_int("last_upd_my_lv", last_upd_my_lv);
    doc.put_int("last_upd_my_sz", last_upd_my_sz);
    doc.put_int("delay_bus_evts_day", delay_bus_evts_day);
    doc.put_int("delay_high_rsk_day", delay_high_rsk_day);
    // The month's party, kept rather than taken at the load: the month's specialties and dungeon
    // levels, and so the towns' boards, stay the same across a load.
    doc.put_int("month_lv", month_pty_lv);
    doc.put_int("month_sz", month_pty_size);
    doc.put_int("month_rep", month_pty_rep);
    if (adv_files::any_item(bank().warehouse))
        doc.put_text("warehouse", itm_list_text(bank().warehouse));
    if (world_kind == wk_generated) {
        write_guild_state(doc);
        doc.put_int("ae_days", ae_days);
        doc.put_int("ae_chkd", ae_chkd);
        doc.put_int("ae_seed", ae_seed);
        doc.put_int("ae_i", ae_i);
    }
    return doc.save(adv_files::path(folder, u"main.txt"), fe_narrow);
}

bool read_main_txt(const Str& folder)
{
    const Str file = adv_files::path(folder, u"main.txt");
    // Not read yet: a slot without the month's party takes it from the loaded party.
    month_pty_lv = 0;
    if (save_ver < adv_files::kv_ver) {
        std::vector<Str> lines;
        // Four lines are asked although three are read: a shorter file is refused.
        if (!adv_files::old_main_lines(file, lines))
            return false;
        adv_files::read_old_clock(lines);
        adv_files::hold_clock();
        return true;
    }
    kv_doc_t doc;
    if (!doc.load(file, adv_files::rd_flags))
        return false;
    doc.get_int("wld_seed", wld_seed);
    doc.get_int("day", game_day);
    doc.get_int("sec", game_secs);
    doc.get_int("spd", travel_speed);
    adv_files::get_pt(doc, "vp", wld_vp_saved);
    doc.get_int("retrap_seed_mod", retrap_seed_mod);
    doc.get_int("fix_loc_id", fix_loc_id);
    doc.get_int("fix_loc_lv", fix_loc_lv);
    doc.get_int("fix_loc_seed", fix_loc_seed);
    doc.get_int("last_upd_my_lv", last_upd_my_lv);
    doc.get_int("last_upd_my_sz", last_upd_my_sz);
    doc.get_int("delay_bus_evts_day", delay_bus_evts_day);
    doc.get_int("delay_high_rsk_day", delay_high_rsk_day);
    if (!doc.get_int("month_lv", month_pty_lv) || !doc.get_int("month_sz", month_pty_size) ||
        !doc.get_int("month_rep", month_pty_rep))
        month_pty_lv = 0;
    adv_files::hold_clock();
    Str wh;
    if (doc.get_str("warehouse", wh))
        adv_files::items_parse(wh, bank().warehouse);
    read_guild_state(doc);
    if (world_kind == wk_generated) {
        doc.get_int("ae_days", ae_days);
        doc.get_int("ae_chkd", ae_chkd);
        doc.get_int("ae_seed", ae_seed);
        doc.get_int("ae_i", ae_i);
    }
    return true;
}

bool read_main_day(const Str& folder, int32_t& day)
{
    const Str file = adv_files::path(folder, u"main.txt");
    int v = 0;
    if (save_ver < adv_files::kv_ver) {
        std::vector<Str> lines;
        if (!adv_files::old_main_lines(file, lines) || lines[1].scan(u"day=%d", &v) != 1)
            return false;
        day = v;
        return true;
    }
    kv_doc_t doc;
    return doc.load(file, adv_files::rd_flags) && doc.get_int("day", day);
}

bool write_my_pty_adv(const Str& folder, const plyr_pty_t& p, const wld_pty_t& wp)
{
    kv_doc_t doc;
    const bool gen = world_kind == wk_generated;
    doc.put_int("wld_id", wld_id);
    doc.put_int("flags", wp.flags);
    doc.put_text(gen ? "wld_pt" : "wld_px", pt_to_str(gen ? wp.pt : wp.px));
    doc.put_int("loc_id", loc_id);
    doc.put_int("loc_lyr", loc_lyr);
    doc.put_i64("loc_fld", loc_fld);
    doc.put_text("loc_pt", pt_to_str(loc_pt));
    doc.put_int("loc_flip", loc_flip);
    doc.put_int("town_tab", town_tab);
    doc.put_int("sup", p.sup);
    doc.put_int("mat", p.mat);
    doc.put_int("rep", p.rep);
    doc.put_int("today_rests", p.today_rests);
    doc.put_int_vec("jobs", p.jobs);
    if (adv_files::any_item(p.goods))
        doc.put_text("goods", itm_list_text(p.goods));
    doc.put_int_vec("dead_pcs", p.dead_pcs);
    doc.put_int_vec("rsv_pcs", p.rsv_pcs);
    if (gen) {
        const adv_state_hooks_t& h = adv_state_hooks();
        doc.put_int_vec("npcs", h.npcs ? h.npcs() : std::vector<int32_t>{});
        doc.put_int_vec("bk_npcs", h.bk_npcs ? h.bk_npcs() : std::vector<int32_t>{});
    }
    return doc.save(adv_files::path(folder, u"my_pty_adv.txt"), fe_narrow);
}

bool read_my_pty_adv(const Str& folder, plyr_pty_t& p, wld_pty_t& wp)
{
    const Str file = adv_files::path(folder, u"my_pty_adv.txt");
    p.rest_secs = 0;
    if (save_ver < adv_files::kv_ver) {
        std::vector<Str> lines;
        const bool ok = save_ver >= adv_files::bare_ver ? file_has_lines(file, lines, 6)
                                                        : read_versioned_lines(file, "my_pty_adv", lines, 6, 1);
        if (!ok)
            return false;
        adv_files::read_old_place(lines, p, wp);
        adv_files::read_old_lists(lines[4], lines[5], p);
        return true;
    }
    kv_doc_t doc;
    if (!doc.load(file, adv_files::rd_flags))
        return false;
    const bool gen = world_kind == wk_generated;
    doc.get_int("wld_id", wld_id);
    doc.get_int("flags", wp.flags);
    adv_files::get_pt(doc, gen ? "wld_pt" : "wld_px", gen ? wp.pt : wp.px);
    doc.get_int("loc_id", loc_id);
    doc.get_int("loc_lyr", loc_lyr);
    adv_files::get_i64(doc, "loc_fld", loc_fld);
    adv_files::get_pt(doc, "loc_pt", loc_pt);
    doc.get_int("loc_flip", loc_flip);
    doc.get_int("town_tab", town_tab);
    doc.get_int("sup", p.sup);
    doc.get_int("mat", p.mat);
    doc.get_int("rep", p.rep);
    doc.get_int("today_rests", p.today_rests);
    doc.get_int_vec_whole("jobs", p.jobs);
    Str goods;
    if (doc.get_str("goods", goods))
        adv_files::items_parse(goods, p.goods);
    doc.get_int_vec_whole("dead_pcs", p.dead_pcs);
    doc.get_int_vec_whole("rsv_pcs", p.rsv_pcs);
    if (gen) {
        const adv_state_hooks_t& h = adv_state_hooks();
        std::vector<int32_t> ids;
        if (doc.get_int_vec("npcs", ids) && h.npcs_relink)
            h.npcs_relink(ids);
        ids.clear();
        if (doc.get_int_vec("bk_npcs", ids) && h.bk_npcs_set)
            h.bk_npcs_set(ids);
    }
    return true;
}

bool read_my_pty_v1(const Str& folder, plyr_pty_t& p, wld_pty_t& wp)
{
    std::vector<Str> lines;
    if (!read_versioned_lines(adv_files::path(folder, u"my_pty.txt"), "my_pty", lines, 8, 1))
        return false;
    p.rest_secs = 0;
    adv_files::read_old_place(lines, p, wp);
    int v = 0;
    if (lines[5].scan(u"wins=%d", &v) == 1)  // line 5 "cur_bag" is dropped
        p.wins = v;
    adv_files::read_old_lists(lines[6], lines[7], p);
    return true;
}

bool write_adv_cfg_txt(const Str& folder, const adv_cfg_t& c)
{
    const Str file = adv_files::path(folder, u"adv_cfg.txt");
    // A game's configuration is fixed once its slot holds one.
    if (save_ver > adv_cfg_fixed_ver && file_exists(file))
        return true;
    kv_doc_t doc;
    adv_cfg_write(c, doc);
    doc.put_int("spawn_wld_id", spawn_wld_id);
    doc.put_text("spawn_wld_pt", pt_to_str(start_cell));
    return doc.save(file, fe_narrow);
}

bool read_adv_cfg_txt(const Str& folder, adv_cfg_t& c)
{
    const Str file = adv_files::path(folder, u"adv_cfg.txt");
    adv_cfg_init(c);
    set_fixed_start_pos();
    kv_doc_t doc;
    if (save_ver < adv_files::bare_ver) {
        if (!file_exists(file)) {
            adv_cfg_missing_old(c, wld_seed);
            return false;
        }
        if (!read_versioned_kv(file, "adv_cfg", doc, 0, 1))
            return false;
        return adv_cfg_read_old(c, doc.top);
    }
    if (!doc.load(file, adv_files::rd_flags) || !adv_cfg_read(c, doc, save_ver))
        return false;
    doc.get_int("spawn_wld_id", spawn_wld_id);
    adv_files::get_pt(doc, "spawn_wld_pt", start_cell);
    return true;
}

bool read_slot_diff_size(const Str& folder, int32_t& diff, int32_t& size)
{
    if (save_ver < adv_files::bare_ver) {
        diff = 3;
        size = 5;
        return true;
    }
    kv_doc_t doc;
    if (!doc.load(adv_files::path(folder, u"adv_cfg.txt"), adv_files::rd_flags))
        return false;
    doc.get_int("game_diff", diff);
    doc.get_int("wld_sz_tp", size);
    return true;
}

bool write_desc_in(const Str& folder, const Str& text)
{
    kv_doc_t doc;
    doc.out = text;
    return doc.save_or_remove(adv_files::path(folder, u"desc.txt"), fe_utf8);
}

bool write_desc(int32_t game, int32_t slot, const Str& text)
{
    if (saves_held_elsewhere())
        return false;
    const Str folder = save_slot_dir(game, slot);
    // With the slot's index in the same set: a description changed beside it would read as damage.
    const bool indexed = file_exists(str_cat_wcs(folder, slot_index_name));
    file_set_t set(folder);
    return write_desc_in(folder, text) && (!indexed || slot_index_write(folder, set)) && set.commit();
}

Str read_desc(const Str& folder)
{
    const Str file = adv_files::path(folder, u"desc.txt");
    Str text;
    if (!file_exists(file) || !file_read_text(text, file, fo_text | fo_bytes_utf8))
        return Str();
    return text;
}

Str read_slot_desc(int32_t game, int32_t slot) { return read_desc(save_slot_dir(game, slot)); }

void new_game_init()
{
    save_ver = save_ver_current;
    game_vars_reset();
    btl_ai_allies_follow();
    bank_reset();
}

void new_game_time_init()
{
    wld_seed = adv_cfg.wld_seed;
    game_day = 1;
    game_secs = 28800;
    travel_speed = 1;
    last_upd_my_lv = 1;
    last_upd_my_sz = 6;
    delay_bus_evts_day = 0;
    delay_high_rsk_day = 0;
    const wld_pty_t& wp = plyr_wld_pty();
    // 64 bits: a far cell times the tile size passes the int range; the view is held to it.
    const int64_t ts = wld_ts;
    const int64_t x = world_kind == wk_generated ? int64_t(wp.pt.x) * ts : wp.px.x;
    const int64_t y = world_kind == wk_generated ? int64_t(wp.pt.y) * ts : wp.px.y;
    wld_vp_saved = {static_cast<int32_t>(std::clamp<int64_t>(x - scr_size.w / 2, INT32_MIN, INT32_MAX)),
              static_cast<int32_t>(std::clamp<int64_t>(y - scr_size.h / 2, INT32_MIN, INT32_MAX))};
}

void new_game_reset_state()
{
    wld_lists_clear();
    bank().warehouse.clear();
    fix_loc_id = 0;
    fix_loc_lv = 0;
    fix_loc_seed = 0;
    retrap_seed_mod = 0;
    guild_reset();
    if (world_kind == wk_generated) {
        ae_chkd = 0;
        ae_seed = 0;
        ae_i = 0;
        const int64_t gap = lua_global_int("_ae_gap_1", adv_files::ae_gap_1_default);
        ae_days = static_cast<int32_t>(std::max<int64_t>(-gap, INT32_MIN));
    }
}

void new_game_reset_world_party(plyr_pty_t& p, wld_pty_t& wp)
{
    wp.tp = wld_pty_player;
    wp.flags = 0;
    wp.route.clear();
    wp.prog = 0;
    wp.pt = {};
    wp.px = {};
    adv_loc_reset();
    p.sup = 5;
    p.mat = 20;
    p.rep = 0;
    p.today_rests = 0;
    p.rest_secs = 0;
    p.jobs.clear();
    p.goods.clear();
    p.dead_pcs.clear();
    p.rsv_pcs.clear();
}
