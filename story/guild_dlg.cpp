/*
 * Builds and runs two modal windows over the guild's tables and the player's state. The membership
 * dialog is one kept object, refilled from the state before each run. The elite rewards go through
 * three steps: er_rows lists the rules and, when collecting, rolls their items and adds the
 * replacements; the list box returns the value of the chosen row; er_take turns that value back
 * into a reward, asks for confirmation, pays it and clears the counters. Both functions share one
 * coding of row values, so a change to it must be made in both.
 */
#include "story/guild_dlg.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "app/mk_fmt.h"
#include "app/mtxt_text.h"
#include "app/overlays.h"
#include "app/sound.h"
#include "base/debug_out.h"
#include "base/num.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/ctl_fact.h"
#include "gui/dlg_lv.h"
#include "gui/kept_dlg.h"
#include "gui/lv.h"
#include "gui/mmo.h"
#include "gui/sel_box.h"
#include "items/stock.h"
#include "rules/lv_cost.h"
#include "story/guild.h"
#include "story/guild_lv.h"
#include "story/guild_txt.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty.h"
#include "units/ui/u_itm_line.h"
#include "world/adv_state.h"
#include "world/wld_clock.h"

namespace guild_dlg {

const Str& tx(const char16_t* key) { return get_text(key).n; }


// Membership dialog rows at most (beyond the member's own level).
constexpr int32_t alv_dlg_rows_max = 1000;
constexpr int32_t er_opening_ms = 1500;  // the elite rewards' opening notice

// Membership dialog: a header over the level list and its description pane.
class alv_dlg_t : public lv_dsc_dlg_t {
public:
    lbl_t* hdr = nullptr;  // the member's level, title, experience and fee

    void create() override
    {
        // Goes straight to dlg2_t::create, so the header, the description pane, the list and
        // dsc_fn are all set up here.
        dlg2_t::create();
        // A label, not a text view: the 64-pixel seal must not scroll inside the 96 pixels.
        hdr = ui_new_lbl_sized(client, ws_dock_top | ws_fill_w, 1248, 96);
        hdr->set_font(9);
        hdr->set_margins(16, 16, 24, 24);
        dsc = ui_new_paper_mmo(client, 512, ws_dock_right | ws_fill_h, nullptr);
        dsc->set_bg(texture_if_exists(Str(u"ui/sub_2_k")), {2, 2, 2, 2}, 4);
        dsc->set_font(9);
        dsc->text_color = 0xFFDDDDCC;
        list = ui_new_dsc_lv(client);
        list->set_bg(texture_if_exists(Str(u"ui/sub_2_a")), {2, 2, 2, 2}, 4);
        list->set_font(9);
        list->focus_order = 1;
        // An item's value is its level number, as fill stores it, so the description is looked up
        // by level; no item gives an empty text.
        dsc_fn = [](li_t* it) { return it ? alv_desc(it->value) : Str(); };
    }
    // Rebuilds the header and the rows from the current state.
    void fill()
    {
        const guild_state_t& g = guild_st();
        const Str title = mk_font(alv_title(g.alv, 64), 21);
        // The title's width centres it and a background twice as wide: for w = 400 the background
        // starts at (1248 - 800) / 2 = 224 and the title at 424.
        const int32_t w = measure_markup(title, 9, 0, 4096, 4096).w;
        Str h = alv_num_text(g.alv);
        h += mk_tab_x((1248 - 2 * w) / 2);
        h += mk_scrn_text_bg(2 * w, 80);
        h += mk_tab_x((1248 - w) / 2);
        h += title;
        Str right = mk_tip(axp_text().c_str(), u"$s_axp_nd");
        right += u"  ";
        right += mk_tip(gold_ico_text(alv_fee(g.alv, plyr_pty().lv()), 24, Str(u" la=b")).c_str(), u"$s_mm_mem_fee");
        h += mk_right(right.c_str());
        hdr->set_text(h, true);
        list->clear();
        // A level table of absurd size would make a list nobody can scroll: the rows stop well
        // past the member's level.
        const int32_t rows = std::min(guild_db().alv_size, std::max(alv_dlg_rows_max, g.alv + 2));
        // The member's own row stays within the cut list: at level 1500 of 5000 the list has 1502
        // rows, at level 10 it has 1000.
        if (rows < guild_db().alv_size)
            debug_print(str_fmt(u"_alvs_db: %d levels, the membership dialog lists %d", guild_db().alv_size, rows));
        // Levels above the member's are added disabled; for a non-member (-1) that is every row.
        for (int32_t i = 0; i < rows; ++i)
            list->add_item(alv_row_text(i), Str(), nullptr, i > g.alv ? lif_disabled : 0, i, nullptr, nullptr);
        lv_set_item_box(list, {list->w > 40 ? list->w - 40 : 600, 56}, 8, 8, 4, 4, 4);
        // A non-member gets row 0 selected, and a level beyond the table gets the last row.
        list->sel = std::clamp(g.alv, 0, std::max(guild_db().alv_size - 1, 0));
        list->refresh();
        dsc->set_text(item_dsc(lv_dsc_item(list)), true);
    }
};

alv_dlg_t* the_alv_dlg = nullptr;

// Creates the dialog hidden on first use and returns the same object afterwards. The unique_ptr is
// moved into ui_create_reg, so the pointer it returns is the one to use from there on.
alv_dlg_t* alv_dlg()
{
    if (!the_alv_dlg) {
        auto w = std::make_unique<kept_dlg_t<alv_dlg_t>>(&the_alv_dlg);
        rect_t r{0, 0, 1280, 800};
        ui_setup_wnd(w.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        w->title_text = tx(u"s_axp");
        w->flags = df_close;
        w->dlg_help_key = Str(u"s_axp");
        the_alv_dlg = ui_create_reg(std::move(w));
        if (the_alv_dlg->app_icon)
            the_alv_dlg->app_icon->set_img_name(u"ico/alv_xp", nullptr);
    }
    return the_alv_dlg;
}

// Seeds the generator with a value as it stands (no clock for 0: the draws must repeat).
void seed_exact(int64_t v) { crt_srand(static_cast<uint32_t>(v)); }

// The counter a rule's kind is measured against; a kind outside 1 to 3 counts as 0.
int32_t er_count(int32_t kind)
{
    const guild_state_t& g = guild_st();
    return kind == 1 ? g.er_dgns : kind == 2 ? g.er_jobs : kind == 3 ? g.er_wqts : 0;
}

// Limits kinds to 1 to 3, which also keeps the kind_seen index in er_rows within its three
// entries. World quest rules show only when er_wqts_shown says so.
bool rule_shown(const elt_rwd_t& r) { return r.kind >= 1 && r.kind <= 3 && (r.kind != 3 || er_wqts_shown()); }

// The features a replacement may raise, in order.
std::vector<int32_t> er_feas()
{
    // Works on a copy, since the second list is appended to it; with exactly one use of feature 1
    // only the first list counts.
    const guild_db_t& db = guild_db();
    std::vector<int32_t> ids = db.er;
    if (fea_uses(fea_elite) > 1)
        ids.insert(ids.end(), db.er2.begin(), db.er2.end());
    return ids;
}

}  // namespace guild_dlg

// Feature icons appear up to one level past the member's: at level 2, rows 0 to 3 have them. The
// comparison is made in 64 bits so that the + 1 cannot overflow.
Str alv_row_text(int32_t i)
{
    Str s = mk_font(alv_title(i, 48), 20);
    if (int64_t(i) <= int64_t(guild_st().alv) + 1) {
        s += u" ";
        s += alv_feas_icons(i);
    }
    s += mk_right(alv_num_text(i).c_str());
    return s;
}

void alv_dlg_run()
{
    guild_dlg::alv_dlg_t* d = guild_dlg::alv_dlg();
    d->fill();
    d->run_modal(0, 0);
}

// At party level 12 a rule with mod 1 gives 12 / 5 + 1 = 3, plus 1 = 4, so itm_ph_rare0 + 4. At
// level 40 the level part stops at 4, and mod 5 brings 9, held at 6. An unknown key counts as mod
// 0.
int32_t er_rwd_id(int32_t key)
{
    const auto& m = guild_db().elt_rwds;
    const auto it = m.find(key);
    const int64_t mod = it == m.end() ? 0 : it->second.mod;
    const int64_t t = std::min<int64_t>(std::max(plyr_pty().lv(), 0) / 5 + 1, 4) + mod;
    return itm_ph_rare0 + static_cast<int32_t>(std::clamp<int64_t>(t, 0, 6));
}

// Works in passes over the rules in key order: placeholders first, then the rolled items when
// collecting, then the visible rows, and last the replacement rewards, which view mode leaves out.
er_rows_t er_rows(bool collect)
{
    using namespace guild_dlg;
    er_rows_t rows;
    rows.collect = collect;
    const auto& rules = guild_db().elt_rwds;
    for (const auto& [key, r] : rules)
        if (rule_shown(r))
            rows.rewards[key] = itm2_t(er_rwd_id(key), 1);
    if (collect) {
        // The month's seed: two openings in one month roll the same rewards.
        const int kept = rnd();
        // The division drops the day within the month: with a month_len of 30, days 60 to 89 all
        // give 60. Every shown rule is rolled, met or not, so meeting another rule later in the
        // month does not shift the draws of the rest.
        seed_exact(int64_t(game_day / month_len) * month_len + wld_seed);
        for (auto& [key, it] : rows.rewards) {
            std::vector<itm2_t> one{it};
            resolve_placeholders(one, plyr_pty().lv(), 50);
            // A placeholder that resolves to nothing stays in the map as it was.
            if (!one.empty() && one.front().id != 0)
                it = one.front();
        }
        // Going on from the draw kept before seeding stops the month's fixed seed from making
        // later, unrelated draws repeat.
        seed_exact(kept);
    }
    bool kind_seen[3] = {false, false, false};
    bool any_met = false;
    for (const auto& [key, r] : rules) {
        if (!rule_shown(r))
            continue;
        const er_kind_txt_t& k = er_kind_txt(r.kind);
        // The header is added at the first rule of its kind, and rows keep key order, so rules of
        // one kind need neighbouring keys to stand together under it.
        if (!kind_seen[r.kind - 1]) {
            kind_seen[r.kind - 1] = true;
            rows.texts.push_back(mk_hdr(gtx_cat(mk_ico_sz(k.icon, 48), tx(k.title))));
            rows.values.push_back(er_hdr_value);
        }
        const int32_t n = er_count(r.kind);
        const bool met = n >= r.num;
        if (met) {
            // The first met rule replaces the default -1 outright, so a lone met rule with mod -3
            // gives -3; later ones can only raise it.
            rows.best_mod = any_met ? std::max(rows.best_mod, r.mod) : r.mod;
            any_met = true;
        }
        Str s = met ? mk_ico_sz(u"_s_0_yes", 24) : mk_tab_x(24);
        // Progress is cut at the goal: a count of 7 against 5 is printed as 5 and 5.
        s += str_fmt(tx(k.row).c_str(), std::min(n, r.num), r.num);
        s += mk_tab_x(636);
        // A rule not met shows its placeholder even when collecting.
        const itm2_t shown = met ? rows.rewards[key] : itm2_t(er_rwd_id(key), 1);
        s += mk_itm_icon(shown, 64, Str(u" tp=r"), shown.count(), 17, gtx_col_white);
        rows.texts.push_back(s);
        // The key is shifted by one because keys may start at 0, and er_window takes a list result
        // of 0 as no choice. Rows of rules not met go on the excluded list as well, so they are
        // visible but cannot be taken.
        const int32_t v = clamp32(int64_t(key) + 1);
        rows.values.push_back(v);
        if (!met)
            rows.excluded.push_back(v);
    }
    if (!collect)
        return rows;
    // The gold is a percentage of level_cost2: best_mod 0 gives 50, 1 gives 100, 2 gives 150. With
    // no rule met best_mod is still -1, and both gold and experience come to 0.
    const int64_t b = rows.best_mod;
    // A negative "mod" would make a replacement take gold or standing away: held at 0.
    rows.gold = clamp32(std::max<int64_t>(0, int64_t(level_cost2(plyr_pty().lv())) * (50 * b + 50) / 100));
    rows.axp = clamp32(std::max<int64_t>(0, 100 * b + 100));
    rows.texts.push_back(mk_hdr(gtx_cat(mk_ico_sz(u"rwd2", 48), tx(u"s_rpl_rwds"))));
    rows.values.push_back(er_hdr_value);
    rows.texts.push_back(mk_mid(mk_tip(gold_ico_text(rows.gold, 24, Str()).c_str(), u"$gold_piece_nd")));
    rows.values.push_back(er_gold_value);
    rows.texts.push_back(mk_mid(mk_tip(axp_amount_text(rows.axp, 24).c_str(), u"$s_axp_nd")));
    rows.values.push_back(er_axp_value);
    // Only owned features are offered. The upper bound on the id keeps -1000 - id inside 32 bits.
    for (int32_t id : er_feas()) {
        if (!has_fea(id) || id <= 0 || id > er_fea_id_max)
            continue;
        rows.texts.push_back(mk_mid(fea_plus1_text(id)));
        rows.values.push_back(er_fea_value(id));
        // A feature that asks for a better modifier than the best one met, or has reached the
        // stack cap, is listed but disabled.
        if (fea_get(id).er_mod > b || fea_uses(id) >= guild_db().max_stk)
            rows.excluded.push_back(er_fea_value(id));
    }
    return rows;
}

// Accepts only a value that these rows contain and do not exclude. Every false return comes before
// the counters are reset, so a refused or declined choice keeps the reward owed.
bool er_take(const er_rows_t& rows, int32_t value)
{
    using namespace guild_dlg;
    const auto at = std::find(rows.values.begin(), rows.values.end(), value);
    if (!rows.collect || at == rows.values.end() || value == er_hdr_value ||
        std::find(rows.excluded.begin(), rows.excluded.end(), value) != rows.excluded.end())
        return false;
    const Str row_text = rows.texts[static_cast<size_t>(at - rows.values.begin())];
    const itm2_t* item = nullptr;
    if (value > 0) {
        // Undoes the key + 1 of er_rows: value 4 is the rule with key 3.
        const auto it = rows.rewards.find(value - 1);
        if (it == rows.rewards.end() || it->second.id == 0)
            return false;
        item = &it->second;
    }
    // An item is described by its full line, a replacement by the text of its own row.
    Str q = item ? mk_itm_line(*item, 0x10000100) : row_text;
    q += u"\n\n";
    q += tx(u"s_cfm_post");
    if (!z_cfm_box(box_txt_t(q), box_txt_t(box_default), 0x10030000))
        return false;
    if (item) {
        itm2_t got = *item;
        notify_ico16(mk_itm_line(got, 0x10000100), guild_ntf_font, guild_col_white, 0);
        pty_put_item(got, got.count(), 0);
    } else if (value == er_gold_value) {
        pty_gold_add_ntf(rows.gold, gold_ntf_float | gold_ntf_log | gold_ntf_rescan);
    } else if (value == er_axp_value) {
        // axp_add holds the total at the cap and may post its own notice that a rise is possible.
        axp_add(rows.axp);
        notify_ico16(axp_amount_text(rows.axp, 24), guild_ntf_font, guild_col_white, 0);
    } else {
        // Reverses er_fea_value: -1026 gives feature 26.
        const int32_t id = er_fea_value_base - value;
        const int32_t i = fea_index(id);
        if (i < 0)
            return false;
        // Uses left stand one after the id in the triple. The total behind them is not raised, so
        // a feature with fea_f_month_set falls back to its total at the next refill.
        int32_t& uses = guild_st().feas[static_cast<size_t>(i) + 1];
        uses = clamp32(int64_t(uses) + 1);
        notify_ico16(fea_plus1_text(id), guild_ntf_font, guild_col_white, 0);
    }
    guild_state_t& g = guild_st();
    // Clears the owed months together with the progress: three owed months still pay one reward.
    g.er_ok = g.er_dgns = g.er_jobs = g.er_wqts = 0;
    return true;
}

void er_window(bool in_town)
{
    const guild_state_t& g = guild_st();
    // Outside a town an owed reward brings only a notice, and the window opens in view mode.
    const bool collect = in_town && g.er_ok > 0;
    if (!in_town && g.er_ok > 0)
        notify_ico16(guild_dlg::tx(u"s_ret_get_rwd"), guild_ntf_font, guild_col_white, 0);
    if (collect) {
        // A timed notice, as the guild's services show theirs; it is no news for the log. Collecting
        // happens in a town, where the map scenes' floating text has no party marker to rise from.
        Str s = str_fmt(u"<ico32=ico/%s>", fea_get(fea_elite).icon);
        s += guild_dlg::tx(u"s_opening");
        s += u"...";
        show_notice_for(s, guild_dlg::er_opening_ms, 0, guild_ntf_font);
        play_sound(u"skl_lock", 0);
    }
    // The same rows serve the list and the payout, so the item given is the one that was shown.
    const er_rows_t rows = er_rows(collect);
    sel_dlg_cfg_t cfg;
    cfg.flags = collect ? df_ok_cancel : df_close;
    cfg.w = 800;
    cfg.item_h = 64;
    cfg.title = er_fea_name();
    cfg.icon = gtx_cat(Str(u"ico/"), fea_get(fea_elite).icon);
    cfg.texts = rows.texts;
    cfg.values = rows.values;
    cfg.excluded = rows.excluded;
    const int v = z_list_box(cfg);
    if (collect && v != 0)
        er_take(rows, v);
}
