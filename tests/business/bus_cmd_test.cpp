// The command menu of one business, run headless through its real menu and boxes: which commands
// it offers in each state, the prices, the upgrade gain, the manager moving between business and
// party (a full party asks to let the manager go), shortages that change nothing, and the commands'
// effects on the record.
#include "business/bus_cmd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ani.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/game_cmd.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "business/bus.h"
#include "business/bus_opts.h"
#include "business/bus_settlement.h"
#include "business/bus_ui.h"
#include "gui/box.h"
#include "gui/edt.h"
#include "gui/log.h"
#include "gui/lv.h"
#include "gui/menu.h"
#include "gui/sel_box.h"
#include "gui/tooltip.h"
#include "sheets/lvup_dlg.h"
#include "sheets/pcs_sel_dlg.h"
#include "sheets/u_bar.h"
#include "sheets/tip_resolve.h"
#include "sheets/u_dlg.h"
#include "story/npcs.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/make/u_roster.h"
#include "units/party/u_pty.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace bus_cmd_test {

// Type ids of the fixture: a forge that takes orders, a shop with products, a mobile stall.
constexpr int32_t tp_forge = 1, tp_shop = 2, tp_stall = 3;
// The unit ids: party members 1001.., the registry's managers 2001...
constexpr int32_t first_member = 1001;

// The menu's keys in the order the menu may show them; the shape names items by them.
const char16_t* const menu_keys[] = {u"s_cft", u"s_ccl_cft", u"s_rpt_cft", u"s_tk_prds", u"s_bus_u_set", u"s_bus_u_rmv",
                                     u"s_bus_u_viw", u"s_bus_u_up", u"s_mng_spcs", u"s_mov_up", u"s_mov_down",
                                     u"s_mov_top", u"s_mov_btm", u"s_bus_upg", u"s_exp_sz", u"s_top_cfg", u"s_bus_rsm",
                                     u"s_bus_stp", u"s_bus_re", u"s_app_brk", u"s_bus_sell", u"s_rename", u"s_mod_dsc",
                                     u"s_stg_con", u"s_part_time", u"s_mrk"};

class BusCmd : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        db_keep = bus_db();
        bus_db() = bus_db_t{};
        last_keep = last_bus_id;
        buss.clear();
        cfg_keep = bus_cfg;
        bus_cfg = 0;
        npcs_keep = npc_ids();
        // A level needs experience: the tables the start-up builds.
        xp_need_keep = xp_need;
        xp_val_keep = xp_val;
        xp_tables_init();
        add_type(tp_forge, 0).cft = 1;
        add_type(tp_shop, 0).prds = {7100};
        add_type(tp_stall, bus_tp_f_mob);
        plyr_pty().clear();
        for (int32_t i = 0; i < 4; ++i)
            member(first_member + i);
        plyr_pty().gold = 100000;
        log_keep = msg_log_hook();
        msg_log_hook() = [this](const Str& s) { logs.push_back(u8(s)); };
        app_hooks().layout = [this] { drive(); };
        for (const char16_t* k : menu_keys)
            key_of[u8(get_text(k).n)] = u8(k);
    }
    void TearDown() override
    {
        app_hooks().layout = nullptr;
        msg_log_hook() = log_keep;
        ui_menu()->delete_items();
        plyr_pty().clear();
        for (int32_t id : std::vector<int32_t>(npc_ids()))
            if (std::find(npcs_keep.begin(), npcs_keep.end(), id) == npcs_keep.end())
                npc_remove(npc_by_id(id));
        ani_mgr().clear();
        bus_cfg = cfg_keep;
        buss.clear();
        last_bus_id = last_keep;
        bus_db() = db_keep;
        bus_list_dirty = false;
        xp_need = xp_need_keep;
        xp_val = xp_val_keep;
        ScriptShowKit::TearDown();
    }

    static std::string tx(const char16_t* key) { return u8(get_text(key).n); }

    static bus_tp_t& add_type(int32_t id, int32_t flags)
    {
        bus_tp_t& t = bus_db().tps[id];
        t.n = Str(u"Trade");
        t.cap = 1, t.rsk = 2, t.res = 1;
        t.flags = flags;
        t.skls = {5};
        return t;
    }
    static unit_t* make_unit(int32_t id)
    {
        auto u = std::make_unique<unit_t>();
        u->id = id;
        u->kind = 2;
        u->lv = 1;
        u->hp = 10;
        u->name = Str(u"Mara");
        return u.release();
    }
    static unit_t* member(int32_t id)
    {
        unit_t* u = make_unit(id);
        plyr_pty().add_owned(std::unique_ptr<unit_t>(u));
        return u;
    }
    // A manager away from the party, in the registry.
    static unit_t* away(int32_t id)
    {
        unit_t* u = make_unit(id);
        npc_add(std::unique_ptr<unit_t>(u));
        return u;
    }
    // An operating business of a type: full time with a manager in the registry unless part time,
    // when the first member manages it.
    bus_t& add_bus(int32_t t, bool part_time = false)
    {
        bus_t& b = bus_new();
        b.t = t;
        b.n = Str(u"Anvil");
        if (part_time) {
            b.flags |= bus_f_part;
            b.uid = first_member;
        } else {
            b.uid = away(2000 + b.id)->id;
        }
        return b;
    }

    // What the driver does with the boxes and the menu, frame by frame.
    void drive()
    {
        if (++frames > 400) {
            end_modal(modal_quit);
            return;
        }
        if (real_boxes && answer_real_box())
            return;
        box_slot_t* cfm_slot = box_slot("cfm");
        if (cfm_slot && cfm_slot->busy) {
            if (auto* d = dynamic_cast<mmo_dlg_t*>(cfm_slot->dlg); d && d->msg_lbl)
                asked.push_back(u8(d->msg_lbl->text()));
            if (auto* d = dynamic_cast<dlg2_t*>(cfm_slot->dlg))
                titles.push_back(u8(d->title_text));
            end_modal(confirm ? modal_ok : modal_cancel);
            return;
        }
        box_slot_t* in_slot = box_slot("input");
        if (in_slot && in_slot->busy) {
            if (auto* d = dynamic_cast<input_dlg_t*>(in_slot->dlg))
                d->edt->set_text(typed, false);
            end_modal(modal_ok);
            return;
        }
        box_slot_t* emo_slot = box_slot("emo");
        if (emo_slot && emo_slot->busy) {
            if (auto* d = dynamic_cast<emo_dlg_t*>(emo_slot->dlg))
                d->emo->set_text(typed, false);
            end_modal(modal_ok);
            return;
        }
        wnd_t* top = modal_top();
        if (!top)
            return;
        if (auto* m = dynamic_cast<menu_t*>(top); m && !hover_key.empty()) {
            hover(*m);
            return;
        }
        if (auto* m = dynamic_cast<menu_t*>(top)) {
            shape = menu_shape(*m);
            m->chosen = nullptr;
            for (li_t* it : m->items)
                if (!want.empty() && u8(it->caption()) == tx(want.c_str()) && !it->disabled())
                    m->chosen = it;
            offered = m->chosen != nullptr;
            end_modal(1);
            return;
        }
        if (auto* d = dynamic_cast<unit_dlg_t*>(top); d && d->unit)
            viewed.push_back(d->unit->id);
        end_modal(modal_cancel);
    }
    // The boxes whose seams a test leaves empty, each read in its first frame and answered in its
    // second: the quantity box takes its first value, the message box is read and closed, the party
    // choice clicks mgr_row, a list box takes its first enabled row. True when one was handled.
    bool answer_real_box()
    {
        box_slot_t* trk = box_slot("trk");
        box_slot_t* msg = box_slot("msg");
        wnd_t* top = modal_top();
        const bool pc = top && top == sel_pc_dlg_wnd();
        auto* list = dynamic_cast<lv_dlg_t*>(top);
        if (!(trk && trk->busy) && !(msg && msg->busy) && !pc && !list)
            return false;
        if (top != box_seen) {
            box_seen = top;
            return true;
        }
        box_seen = nullptr;
        if (trk && trk->busy) {
            boxes.push_back("quantity");
            end_modal(modal_ok);
        } else if (msg && msg->busy) {
            auto* d = dynamic_cast<dlg2_t*>(msg->dlg);
            boxes.push_back("message " + (d && d->client ? u8(d->client->text()) : std::string()));
            end_modal(modal_ok);
        } else if (pc) {
            boxes.push_back("manager");
            sel_pc_dlg_list()->click_item(mgr_row, 1);
        } else {
            boxes.push_back("list");
            list_hdrs.clear();
            for (int32_t i = 0; i < list->list->count(); ++i)
                if (list->list->item_at(i)->flags & lif_hdr) list_hdrs.push_back(i);
            // The first row a player can choose: no header, no disabled row.
            for (int32_t i = 0; i < list->list->count(); ++i)
                if (!(list->list->item_at(i)->flags & lif_unselectable)) {
                    list->list->select(i);
                    end_modal(modal_ok);
                    return true;
                }
            end_modal(modal_cancel);
        }
        return true;
    }
    // Rests the mouse on the item of hover_key until its tooltip shows (the frame is saved), then
    // closes the menu; hover_tip is what the tooltip said ("" when none showed).
    void hover(menu_t& m)
    {
        menu_lv_t* l = nullptr;
        for (wnd_t* c : m.children)
            if (auto* x = dynamic_cast<menu_lv_t*>(c); x && x->shown() && !l)
                l = x;
        int32_t at = -1;
        for (int32_t i = 0; l && i < l->count(); ++i)
            if (u8(l->items[size_t(i)]->caption()) == tx(hover_key.c_str()))
                at = i;
        // Closed as the menu closes on a click outside: nothing chosen.
        m.chosen = nullptr;
        if (at < 0 || ++hover_frames > 300) {
            end_modal(1);
            return;
        }
        if (hover_frames == 1) {
            const rect_t r = l->item_rect(at);
            mouse_to(r.x + r.w / 2, r.y + r.h / 2);
            hover_disabled = l->items[size_t(at)]->disabled();
        }
        clock.advance_ms(16);
        if (!tip_visible())
            return;
        hover_tip = u8(tip_wnd().text());
        paint();
        wnd_tree().draw_tree(&tip_wnd());
        save_frame("bus_menu_tip_" + u8(hover_key) + ".png");
        end_modal(1);
    }
    // The menu as keys: "-" disabled, "+" checked, "|" a separator.
    std::string menu_shape(const menu_t& m)
    {
        std::string s;
        for (const li_t* it : m.items) {
            if (!s.empty())
                s += ' ';
            if (it->flags & lif_sep) {
                s += '|';
                continue;
            }
            const auto k = key_of.find(u8(it->caption()));
            if (k != key_of.end() && !it->tip.empty())
                tips[k->second] = u8(it->tip);
            s += k == key_of.end() ? "?" + u8(it->caption()) : k->second;
            if (it->disabled())
                s += '-';
            if (it->checked())
                s += '+';
        }
        return s;
    }
    // Opens the menu of a business and chooses the item of a key (none: closes it); the menu's result.
    bool run(bus_t& b, const char16_t* key, lv_t* list = nullptr)
    {
        want = key ? std::u16string(key) : std::u16string();
        offered = false;
        frames = 0;
        return bus_action_menu(rect_t{100, 100, 40, 20}, 0, b, list);
    }
    // The menu's shape for a business.
    std::string shape_of(bus_t& b, lv_t* list = nullptr)
    {
        run(b, nullptr, list);
        return shape;
    }
    // A registered list window, standing for the businesses dialog's list.
    static lv_t* make_list()
    {
        auto l = std::make_unique<lv_t>();
        rect_t r{0, 0, 400, 300};
        ui_setup_wnd(l.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        return ui_create_reg(std::move(l));
    }
    // The numbers of a record that a command may change.
    static std::vector<int64_t> state(const bus_t& b)
    {
        return {b.uid, b.sz, b.ups, b.upms, b.ups_g, b.flags, static_cast<int64_t>(b.spcs.size())};
    }
    static bool has(const std::vector<std::string>& v, const std::string& piece)
    {
        for (const std::string& s : v)
            if (s.find(piece) != std::string::npos)
                return true;
        return false;
    }
    static size_t party_size() { return plyr_pty().members.size(); }

    hook_state_guard_t hooks;
    bool real_boxes = false;          // answer_real_box() answers the boxes of empty seams
    int32_t mgr_row = 0;              // the party choice's row it clicks
    wnd_t* box_seen = nullptr;        // the box read in the last frame
    std::vector<std::string> boxes;   // the boxes it answered, in order
    std::vector<int32_t> list_hdrs;  // header rows of the last list box
    std::map<std::string, std::string> key_of;  // caption -> key
    std::u16string want;
    bool offered = false;
    bool confirm = true;
    Str typed;
    int frames = 0;
    std::string shape;
    std::vector<std::string> asked, titles, logs;
    std::map<std::string, std::string> tips;  // key -> tooltip of the last menu's items
    std::u16string hover_key;                 // the item hover() rests on
    int hover_frames = 0;
    bool hover_disabled = false;
    std::string hover_tip;
    std::vector<int32_t> viewed;              // units the unit dialog showed

private:
    bus_db_t db_keep;
    int32_t last_keep = 0;
    int32_t cfg_keep = 0;
    std::vector<int32_t> npcs_keep;
    std::array<int32_t, 2002> xp_need_keep{};
    std::array<int32_t, 2001> xp_val_keep{};
    std::function<void(const Str&)> log_keep;
};

// Which commands the menu offers, enabled or not, in each state of a business.
TEST_F(BusCmd, MenuByState)
{
    const std::string tail = " | s_rename s_mod_dsc | s_stg_con s_part_time s_mrk";
    struct row_t {
        const char* name;
        int32_t type;
        void (*set)(bus_t& b);
        std::string want;
    };
    const row_t rows[] = {
        {"operating forge, no orders", tp_forge, [](bus_t&) {},
         "s_cft s_rpt_cft | s_bus_u_set s_bus_u_rmv s_bus_u_viw s_bus_u_up- | s_mng_spcs- | s_bus_upg- s_exp_sz- "
         "s_top_cfg | s_bus_stp s_app_brk s_bus_sell" + tail},
        {"in preparation: no orders, but a manager may be set", tp_forge, [](bus_t& b) { b.flags |= bus_f_rdy; },
         "s_cft- s_rpt_cft- | s_bus_u_set s_bus_u_rmv s_bus_u_viw s_bus_u_up- | s_mng_spcs- | s_bus_upg- s_exp_sz- "
         "s_top_cfg | s_bus_stp s_app_brk s_bus_sell" + tail},
        {"orders may be cancelled while stopped", tp_forge, [](bus_t& b) { b.flags |= bus_f_stp | bus_f_rpt; b.cfts = {7100, 1, 0}; },
         "s_ccl_cft s_rpt_cft-+ | s_bus_u_set s_bus_u_rmv s_bus_u_viw s_bus_u_up- | s_mng_spcs- | s_bus_upg- s_exp_sz- "
         "s_top_cfg | s_bus_rsm s_app_brk s_bus_sell" + tail},
        {"closed", tp_forge, [](bus_t& b) { b.flags |= bus_f_brk; b.uid = 0; b.ups = 9; },
         "s_cft- s_rpt_cft- | s_bus_u_set- s_bus_u_rmv- s_bus_u_viw- s_bus_u_up- | s_mng_spcs- | s_bus_upg- s_exp_sz- "
         "s_top_cfg | s_bus_stp- s_bus_re s_bus_sell | s_rename s_mod_dsc | s_stg_con- s_part_time- s_mrk"},
        {"no manager", tp_shop, [](bus_t& b) { b.uid = 0; },
         "s_tk_prds- | s_bus_u_set s_bus_u_rmv- s_bus_u_viw- s_bus_u_up- | s_mng_spcs- | s_bus_upg- s_exp_sz- "
         "s_top_cfg | s_bus_stp- s_app_brk s_bus_sell | s_rename s_mod_dsc | s_stg_con- s_part_time- s_mrk"},
        {"products in stock, ready to upgrade and grow, specialists", tp_shop,
         [](bus_t& b) { b.prds = {7100, 2}; b.upms = 3; b.ups = 10; },
         "s_tk_prds | s_bus_u_set s_bus_u_rmv s_bus_u_viw s_bus_u_up- | s_mng_spcs | s_bus_upg s_exp_sz "
         "s_top_cfg | s_bus_stp s_app_brk s_bus_sell" + tail},
        {"top configuration bought: not offered again; checks", tp_shop,
         [](bus_t& b) { b.flags |= bus_f_top2 | bus_f_con | bus_f_part | bus_f_mrk; b.uid = first_member; },
         "s_tk_prds- | s_bus_u_set s_bus_u_rmv s_bus_u_viw s_bus_u_up- | s_mng_spcs- | s_bus_upg- s_exp_sz- "
         "| s_bus_stp s_app_brk s_bus_sell | s_rename s_mod_dsc | s_stg_con+ s_part_time+ s_mrk+"},
        {"founded with the top configuration", tp_shop, [](bus_t& b) { b.flags |= bus_f_top; },
         "s_tk_prds- | s_bus_u_set s_bus_u_rmv s_bus_u_viw s_bus_u_up- | s_mng_spcs- | s_bus_upg- s_exp_sz- "
         "| s_bus_stp s_app_brk s_bus_sell" + tail},
        {"size 2 grows only from 30 points", tp_shop, [](bus_t& b) { b.sz = 2; b.ups = 29; },
         "s_tk_prds- | s_bus_u_set s_bus_u_rmv s_bus_u_viw s_bus_u_up- | s_mng_spcs | s_bus_upg- s_exp_sz- "
         "s_top_cfg | s_bus_stp s_app_brk s_bus_sell" + tail},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        buss.clear();
        bus_t& b = add_bus(r.type);
        r.set(b);
        EXPECT_EQ(shape_of(b), r.want);
    }
}

// A full-time manager who may rise a level can be levelled from the menu; a part-time one cannot.
TEST_F(BusCmd, LevelUpNeedsAFullTimeManagerWhoCanRise)
{
    bus_t& b = add_bus(tp_forge);
    bus_manager(b)->xp = INT32_MAX / 2;
    EXPECT_NE(shape_of(b).find("s_bus_u_up "), std::string::npos) << shape;
    b.flags |= bus_f_part;
    b.uid = first_member;
    plyr_pty().members[0]->xp = INT32_MAX / 2;
    EXPECT_NE(shape_of(b).find("s_bus_u_up- "), std::string::npos) << shape;
}

// With the list window the order items follow the business's place; the moves reorder the list.
TEST_F(BusCmd, MovesInTheList)
{
    bus_t& a = add_bus(tp_shop);
    bus_t& b = add_bus(tp_shop);
    bus_t& c = add_bus(tp_shop);
    lv_t* list = make_list();
    auto moves = [&](bus_t& x) {
        const std::string s = shape_of(x, list);
        const size_t at = s.find("s_mov_up");
        return at == std::string::npos ? std::string() : s.substr(at, s.find(" |", at) - at);
    };
    EXPECT_EQ(moves(a), "s_mov_up- s_mov_down s_mov_top- s_mov_btm");
    EXPECT_EQ(moves(b), "s_mov_up s_mov_down s_mov_top s_mov_btm");
    EXPECT_EQ(moves(c), "s_mov_up s_mov_down- s_mov_top s_mov_btm-");
    EXPECT_EQ(shape_of(a).find("s_mov"), std::string::npos) << "no list, no moves";
    auto order = [] {
        std::string s;
        for (const auto& x : buss)
            s += std::to_string(x->id);
        return s;
    };
    struct step_t {
        bus_t* b;
        const char16_t* key;
        std::string want;
    } steps[] = {{&c, u"s_mov_top", "312"}, {&c, u"s_mov_btm", "123"}, {&a, u"s_mov_down", "213"}, {&a, u"s_mov_up", "123"}};
    for (const step_t& s : steps) {
        bus_list_dirty = false;
        EXPECT_TRUE(run(*s.b, s.key, list)) << u8(s.key);
        EXPECT_EQ(order(), s.want) << u8(s.key);
        EXPECT_TRUE(bus_list_dirty);
    }
    buss.resize(1);
    EXPECT_EQ(moves(*buss[0]), "s_mov_up- s_mov_down- s_mov_top- s_mov_btm-");
}

// The prices, from the investment I (capital x 1000 outside a town) and the opening cost F; large
// data saturates instead of wrapping.
TEST_F(BusCmd, Prices)
{
    struct row_t {
        const char* name;
        int32_t cap, res, flags, sz;
        int64_t upg, exp, top, re, sale;
    };
    const row_t rows[] = {
        {"size 1, I 1000, F 2000", 1, 1, 0, 0, 250, 5000 + 500, 700, 1000, 500},
        {"mobile: premises 500", 1, 1, bus_f_mob, 0, 250, 5500, 525, 1000, 500},
        {"size 2 grows into 100000", 2, 2, 0, 0, 500, 100000 + 1000, 2450, 2000, 1000},
        {"closed sells for a quarter", 2, 1, bus_f_brk, 0, 500, 6000, 1050, 2000, 500},
        {"grown to 3 from a small type", 3, 1, 0, 3, 750, 100000 + 1500, 1400, 3000, 1500},
        {"capital at the int32 limit", INT32_MAX, 3, 0, 0, 536870911, 100000 + 1073741823, 751619276, 2147483647,
         1073741823},
        {"closed at the limit", INT32_MAX, 1, bus_f_brk, 0, 536870911, 5000 + 1073741823, 751619276, 2147483647,
         536870911},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        bus_tp_t& t = bus_db().tps[9];
        t.cap = r.cap, t.res = r.res, t.skls = {5};
        bus_t b;
        b.t = 9;
        b.flags = r.flags;
        b.sz = r.sz;
        EXPECT_EQ(bus_upg_price(b), r.upg);
        EXPECT_EQ(bus_exp_price(b), r.exp);
        EXPECT_EQ(bus_top_price(b), r.top);
        EXPECT_EQ(bus_re_price(b), r.re);
        EXPECT_EQ(bus_sale_price(b), r.sale);
    }
}

// The upgrade gain of a business at given points is one number, whatever the generator held
// before; the generator is afterwards seeded from the number it would have given next.
TEST_F(BusCmd, UpgradeGainIsFixedPerBusinessAndPoints)
{
    std::set<int32_t> seen;
    for (int32_t id = 1; id <= 40; ++id) {
        bus_t b;
        b.id = id;
        b.loc = 3;
        b.ups = id % 7;
        crt_srand(11);
        const int32_t g = bus_upg_gain(b);
        crt_srand(977);
        EXPECT_EQ(bus_upg_gain(b), g) << id;
        EXPECT_GE(g, 1);
        EXPECT_LE(g, 4);
        seen.insert(g);
    }
    EXPECT_GT(seen.size(), 2u) << "the draw depends on the business";
    bus_t b;
    b.id = 5;
    crt_srand(31);
    bus_upg_gain(b);
    const int after = crt_rand();
    crt_srand(31);
    crt_srand(static_cast<uint32_t>(crt_rand()));
    EXPECT_EQ(crt_rand(), after);
}

// Upgrading pays a quarter of I, adds the gain to the points and the price to ups_g, and cannot
// happen twice in one month; the confirmation shows the price and declining changes nothing.
TEST_F(BusCmd, UpgradeOncePerThreeMonths)
{
    bus_t& b = add_bus(tp_shop);
    b.upms = 3;
    b.ups = 4;
    b.spcs.clear();
    const int32_t gain = bus_upg_gain(b);
    bus_cfg = 0x80;
    confirm = false;
    EXPECT_FALSE(run(b, u"s_bus_upg"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find(tx(u"s_bus_upg_d")), std::string::npos) << asked[0];
    EXPECT_NE(asked[0].find(tx(u"s_price")), std::string::npos) << asked[0];
    EXPECT_NE(asked[0].find("250"), std::string::npos) << asked[0];
    EXPECT_NE(asked[0].find(u8(s_cfm_post)), std::string::npos) << asked[0];
    EXPECT_EQ(titles.back(), tx(u"s_bus_upg"));
    EXPECT_EQ(b.ups, 4);
    EXPECT_EQ(plyr_pty().gold, 100000);
    confirm = true;
    EXPECT_TRUE(run(b, u"s_bus_upg"));
    EXPECT_EQ(b.ups, 4 + gain);
    EXPECT_EQ(b.upms, 0);
    EXPECT_EQ(b.ups_g, 250);
    EXPECT_EQ(plyr_pty().gold, 100000 - 250);
    EXPECT_TRUE(has(logs, tx(u"s_prf_mod") + " +" + std::to_string(gain)));
    EXPECT_TRUE(has(logs, tx(u"s_spcs") + " (0/3)")) << "from 5 points a small business has slots";
    EXPECT_FALSE(run(b, u"s_bus_upg"));
    EXPECT_FALSE(offered) << "the months start again from 0";
    b.upms = 3;
    EXPECT_TRUE(run(b, u"s_bus_upg"));
    EXPECT_EQ(b.ups_g, 500);
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(), [&](const std::string& l) { return l.find(tx(u"s_spcs")) != std::string::npos; }), 1)
        << "the slots did not grow again";
}

// Growing a mobile business settles it: the mobile flag goes, so the top configuration is priced
// from the type's premises.
TEST_F(BusCmd, GrowingAMobileBusinessClearsTheMobileFlag)
{
    bus_t& b = add_bus(tp_stall);
    b.flags |= bus_f_mob;
    b.ups = 10;
    EXPECT_EQ(bus_top_price(b), 525);
    EXPECT_TRUE(run(b, u"s_exp_sz"));
    EXPECT_EQ(b.sz, 2);
    EXPECT_EQ(b.flags & bus_f_mob, 0);
    EXPECT_EQ(b.ups_g, 5500);
    EXPECT_EQ(plyr_pty().gold, 100000 - 5500);
    EXPECT_EQ(bus_top_price(b), 700);
    EXPECT_TRUE(run(b, u"s_top_cfg"));
    EXPECT_NE(b.flags & bus_f_top2, 0);
    EXPECT_EQ(b.ups_g, 5500 + 700);
}

// A payment the party cannot make changes nothing; with the gold it goes through; the gold never
// goes below 0.
TEST_F(BusCmd, ShortageChangesNothing)
{
    struct row_t {
        const char16_t* key;
        void (*set)(bus_t& b);
        int64_t price;
    };
    const row_t rows[] = {
        {u"s_bus_upg", [](bus_t& b) { b.upms = 3; }, 250},
        {u"s_exp_sz", [](bus_t& b) { b.ups = 10; }, 5500},
        {u"s_top_cfg", [](bus_t&) {}, 700},
        {u"s_bus_re", [](bus_t& b) { b.flags |= bus_f_brk; b.uid = 0; }, 1000},
    };
    bus_cmd_hooks().pick_manager = [](bus_t& b) {
        b.uid = first_member + 1;
        return true;
    };
    for (const row_t& r : rows) {
        for (const int64_t gold : {int64_t{0}, r.price - 1, r.price}) {
            SCOPED_TRACE(u8(r.key) + " with " + std::to_string(gold));
            buss.clear();
            bus_t& b = add_bus(tp_shop);
            r.set(b);
            plyr_pty().gold = static_cast<double>(gold);
            const auto before = state(b);
            const size_t members = party_size();
            logs.clear();
            const bool done = run(b, r.key);
            EXPECT_TRUE(offered);
            EXPECT_EQ(done, gold >= r.price);
            EXPECT_GE(plyr_pty().gold, 0);
            if (done) {
                EXPECT_EQ(plyr_pty().gold, static_cast<double>(gold - r.price));
                continue;
            }
            EXPECT_EQ(state(b), before);
            EXPECT_EQ(plyr_pty().gold, static_cast<double>(gold));
            EXPECT_EQ(party_size(), members);
            EXPECT_TRUE(has(logs, tx(u"s_lack_gp_")));
        }
    }
}

// A full-time manager comes back to the party; into a full party only by letting the manager go
// for good, and declining keeps the manager in the business.
TEST_F(BusCmd, ReleaseIntoAFullPartyAsksToDismiss)
{
    member(first_member + 4);
    member(first_member + 5);
    bus_t& b = add_bus(tp_shop);
    const int32_t mgr = b.uid;
    confirm = false;
    EXPECT_FALSE(run(b, u"s_bus_u_rmv"));
    EXPECT_EQ(b.uid, mgr);
    EXPECT_NE(npc_by_id(mgr), nullptr);
    EXPECT_EQ(titles.size(), 1u) << "the dismiss prompt, without the commands' own confirmation";
    EXPECT_EQ(titles.back(), tx(u"dismiss"));
    confirm = true;
    EXPECT_TRUE(run(b, u"s_bus_u_rmv"));
    EXPECT_EQ(b.uid, 0);
    EXPECT_EQ(npc_by_id(mgr), nullptr) << "let go for good";
    EXPECT_EQ(party_size(), 6u);
    EXPECT_TRUE(has(logs, tx(u"s_bus_u_no")));

    // With room the manager joins: notice and a party-changed command.
    leave_party(plyr_pty().members.back(), false);
    bus_t& c = add_bus(tp_shop);
    const int32_t m2 = c.uid;
    game_cmd_queue_clear();
    logs.clear();
    EXPECT_TRUE(bus_release_manager(m2));
    EXPECT_NE(pty_pc_by_id(m2), nullptr);
    EXPECT_EQ(npc_by_id(m2), nullptr);
    EXPECT_EQ(party_size(), 6u);
    const auto posted = game_cmd_take(false);
    ASSERT_TRUE(posted.has_value());
    EXPECT_EQ(posted->code, gcmd_pty_changed);
    EXPECT_FALSE(logs.empty());
    EXPECT_TRUE(bus_release_manager(m2)) << "already in the party";
    EXPECT_TRUE(bus_release_manager(987654)) << "a unit that no longer exists";
}

// The commands that change flags: each sets what it must, toggles its bit back on a second run,
// and with confirmations on shows the note and may be declined.
TEST_F(BusCmd, FlagCommands)
{
    struct row_t {
        const char16_t* key;
        int32_t toggled;
        bool prepares;  // sets the preparation flag 0x400
        bool asks;
    };
    const row_t rows[] = {
        {u"s_bus_stp", bus_f_stp, true, true},     {u"s_stg_con", bus_f_con, true, true},
        {u"s_rpt_cft", bus_f_rpt, false, false},   {u"s_mrk", bus_f_mrk, false, false},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(u8(r.key));
        buss.clear();
        bus_t& b = add_bus(tp_forge);
        bus_cfg = 0x80;
        confirm = false;
        asked.clear();
        EXPECT_EQ(run(b, r.key), !r.asks);
        ASSERT_EQ(asked.size(), r.asks ? 1u : 0u);
        if (r.asks) {
            EXPECT_EQ(b.flags, 0);
            EXPECT_NE(asked[0].find(tx(u"s_mnt_wrn")), std::string::npos) << asked[0];
            confirm = true;
            EXPECT_TRUE(run(b, r.key));
        }
        EXPECT_EQ(b.flags, r.toggled | (r.prepares ? bus_f_rdy : 0));
        b.flags &= ~bus_f_rdy;
        // The stopped business offers "s_bus_rsm" in place of "s_bus_stp".
        EXPECT_TRUE(run(b, r.key == std::u16string(u"s_bus_stp") ? u"s_bus_rsm" : r.key));
        EXPECT_EQ(b.flags & r.toggled, 0);
    }
}

// Part time and full time: the manager leaves the party or comes back to it; the business
// prepares unless a specialist covers its skill.
TEST_F(BusCmd, PartAndFullTime)
{
    bus_t& b = add_bus(tp_shop, true);
    const int32_t mgr = b.uid;
    game_cmd_queue_clear();
    EXPECT_TRUE(run(b, u"s_part_time"));
    EXPECT_EQ(b.flags, bus_f_rdy) << "full time now";
    EXPECT_EQ(pty_pc_by_id(mgr), nullptr);
    EXPECT_NE(npc_by_id(mgr), nullptr);
    EXPECT_EQ(party_size(), 3u);
    EXPECT_TRUE(has(logs, tx(u"s_full_time")));
    EXPECT_TRUE(game_cmd_take(false).has_value());
    b.flags = 0;
    bus_fol_hooks_t keep = bus_fol_hooks();
    b.spcs = {7};
    bus_fol_hooks().prof_skl = [](int32_t) { return 5; };
    EXPECT_TRUE(run(b, u"s_part_time"));
    bus_fol_hooks() = keep;
    EXPECT_EQ(b.flags, bus_f_part) << "the specialist keeps it running";
    EXPECT_NE(pty_pc_by_id(mgr), nullptr);
    EXPECT_EQ(party_size(), 4u);

    // The last member of a party cannot leave it.
    while (party_size() > 1)
        leave_party(plyr_pty().members.back(), false);
    b.uid = plyr_pty().members[0]->id;
    b.flags = bus_f_part;
    EXPECT_FALSE(run(b, u"s_part_time"));
    EXPECT_EQ(b.flags, bus_f_part);
    EXPECT_EQ(party_size(), 1u);
}

// Choosing a manager for a full-time business: the new one leaves the party, the former one
// comes back; a part-time business keeps both where they are.
TEST_F(BusCmd, SetManager)
{
    bus_t& b = add_bus(tp_shop);
    const int32_t old = b.uid;
    const int32_t pick = first_member + 2;
    bool answer = false;
    bus_cmd_hooks().pick_manager = [&](bus_t& x) {
        if (answer)
            x.uid = pick;
        return answer;
    };
    EXPECT_FALSE(run(b, u"s_bus_u_set"));
    EXPECT_EQ(b.uid, old);
    answer = true;
    EXPECT_TRUE(run(b, u"s_bus_u_set"));
    EXPECT_EQ(b.uid, pick);
    EXPECT_EQ(b.flags, bus_f_rdy);
    EXPECT_NE(npc_by_id(pick), nullptr) << "the new manager left the party";
    EXPECT_NE(pty_pc_by_id(old), nullptr) << "the former one came back";
    EXPECT_EQ(party_size(), 4u);

    // In a full party the new manager leaves first, so the former one comes back without a prompt.
    member(first_member + 4);
    member(first_member + 5);
    bus_t& c = add_bus(tp_shop);
    const int32_t old_c = c.uid;
    bus_cmd_hooks().pick_manager = [](bus_t& x) {
        x.uid = first_member + 5;
        return true;
    };
    titles.clear();
    EXPECT_TRUE(run(c, u"s_bus_u_set"));
    EXPECT_TRUE(titles.empty()) << "nobody was asked to go";
    EXPECT_NE(pty_pc_by_id(old_c), nullptr);
    EXPECT_NE(npc_by_id(first_member + 5), nullptr);
    EXPECT_EQ(party_size(), 6u);
}

// The manager seam empty: the choice of party members itself. Its third row, the third member,
// leaves the party to run the business and the former manager comes back.
TEST_F(BusCmd, SetManagerInTheMembersChoice)
{
    bus_t& b = add_bus(tp_shop);
    const int32_t old = b.uid;
    real_boxes = true;
    mgr_row = 2;
    run(b, u"s_bus_u_set");
    EXPECT_EQ(boxes, (std::vector<std::string>{"manager"}));
    EXPECT_EQ(b.uid, first_member + 2);
    EXPECT_NE(npc_by_id(first_member + 2), nullptr) << "the new manager left the party";
    EXPECT_NE(pty_pc_by_id(old), nullptr) << "the former one came back";
    EXPECT_EQ(party_size(), 4u);
}

// The order seams empty: the catalogue list, the quantity box and the confirmation themselves. The
// first row the forge can make, one piece, is ordered and paid.
TEST_F(BusCmd, CraftOrderThroughItsOwnBoxes)
{
    bundled_item_rules_load();
    struct items_reset_t {
        ~items_reset_t() { bundled_item_rules_reset(); }
    } items_reset;
    bus_t& b = add_bus(tp_forge);
    real_boxes = true;
    const double gold = plyr_pty().gold;
    run(b, u"s_cft");
    EXPECT_EQ(boxes, (std::vector<std::string>{"list", "quantity"}));
    ASSERT_FALSE(list_hdrs.empty());
    EXPECT_EQ(list_hdrs[0], 0) << "the catalogue opens with its first group's header row";
    EXPECT_EQ(asked.size(), 1u) << "the order is confirmed once";
    ASSERT_EQ(b.cfts.size(), 3u) << "one order";
    EXPECT_NE(b.cfts[0], 0);
    EXPECT_EQ(b.cfts[1], 1) << "one piece";
    EXPECT_LT(plyr_pty().gold, gold) << "the fee is paid";
}

// The stop message seam empty: the message box itself. A business in preparation owes its
// maintenance; a purse of 0 cannot pay, so the business stops and the box says so, once.
TEST_F(BusCmd, AStopForWantOfGoldShowsItsMessageOnce)
{
    bus_t& b = add_bus(tp_shop);
    b.flags |= bus_f_rdy;
    plyr_pty().gold = 0;
    real_boxes = true;
    bus_prf_t p;
    bus_settle(b, p, bus_stl_apply);
    EXPECT_TRUE(b.flags & bus_f_stp);
    EXPECT_EQ(plyr_pty().gold, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("message ", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("Anvil"), std::string::npos) << boxes[0];
    bus_prf_t q;
    bus_settle(b, q, bus_stl_apply);
    EXPECT_EQ(boxes.size(), 1u) << "not shown again";
}

// Reopening a closed business: a manager must be chosen and the investment paid; a full-time
// manager leaves the party.
TEST_F(BusCmd, Reopen)
{
    bus_t& b = add_bus(tp_shop);
    b.uid = 0;
    b.flags = bus_f_brk | bus_f_stp;
    bool answer = false;
    bus_cmd_hooks().pick_manager = [&](bus_t& x) {
        if (answer)
            x.uid = first_member + 1;
        return answer;
    };
    EXPECT_FALSE(run(b, u"s_bus_re"));
    EXPECT_EQ(b.flags, bus_f_brk | bus_f_stp);
    EXPECT_EQ(b.uid, 0);
    EXPECT_EQ(plyr_pty().gold, 100000) << "no manager, no payment";
    answer = true;
    EXPECT_TRUE(run(b, u"s_bus_re"));
    EXPECT_EQ(b.flags, bus_f_rdy);
    EXPECT_EQ(b.uid, first_member + 1);
    EXPECT_NE(npc_by_id(first_member + 1), nullptr);
    EXPECT_EQ(plyr_pty().gold, 100000 - 1000);
}

// Closing sends the manager back and the specialists home, and empties the specialists' list.
TEST_F(BusCmd, Close)
{
    // Two specialists from one town, built already.
    const std::vector<npc_rec_t> tbl_keep = npc_tbl;
    wsite_t* home = site_create({5, 5}, 2, 0, Str(u"Dunmere"));
    npc_tbl.assign(5, npc_rec_t{});
    for (int32_t id : {3, 4}) {
        npc_tbl[static_cast<size_t>(id)].race = 1;
        npc_tbl[static_cast<size_t>(id)].src = home->id;
        npc_tbl[static_cast<size_t>(id)].name = Str(id == 3 ? u"Tove" : u"Ulf");
    }
    bus_t& b = add_bus(tp_shop);
    const int32_t mgr = b.uid;
    b.spcs = {3, 4};
    EXPECT_TRUE(run(b, u"s_app_brk"));
    EXPECT_EQ(b.uid, 0);
    EXPECT_TRUE(b.spcs.empty());
    EXPECT_EQ(home->npcs, (std::vector<int32_t>{3, 4}));
    EXPECT_TRUE(has(logs, "Tove"));
    EXPECT_TRUE(has(logs, "Ulf"));
    EXPECT_EQ(b.flags, bus_f_brk);
    EXPECT_NE(pty_pc_by_id(mgr), nullptr);
    EXPECT_TRUE(bus_list_dirty);
    npc_tbl = tbl_keep;
    sites_clear();
    site_tables_reset();
}

// Selling: half the investment, a quarter when closed; the business leaves the list. A full party
// asks to let the manager go, and declining keeps the business.
TEST_F(BusCmd, Sell)
{
    bus_t& open = add_bus(tp_shop);
    bus_t& shut = add_bus(tp_shop);
    shut.uid = 0;
    shut.flags = bus_f_brk;
    const int32_t shut_id = shut.id;
    EXPECT_TRUE(run(shut, u"s_bus_sell"));
    EXPECT_EQ(plyr_pty().gold, 100000 + 250);
    EXPECT_EQ(bus_find(shut_id), nullptr);
    EXPECT_TRUE(has(logs, tx(u"s_sold")));
    member(first_member + 4);
    member(first_member + 5);
    confirm = false;
    EXPECT_FALSE(run(open, u"s_bus_sell"));
    EXPECT_EQ(buss.size(), 1u);
    EXPECT_EQ(plyr_pty().gold, 100000 + 250);
    EXPECT_NE(bus_manager(open), nullptr);
    confirm = true;
    EXPECT_TRUE(run(open, u"s_bus_sell"));
    EXPECT_TRUE(buss.empty());
    EXPECT_EQ(plyr_pty().gold, 100000 + 250 + 500);
}

// Renaming and the notes go through their boxes; a name is kept to the longest the file holds.
TEST_F(BusCmd, RenameAndNotes)
{
    bus_t& b = add_bus(tp_shop);
    typed = Str(u"The Gilded Anvil");
    EXPECT_TRUE(run(b, u"s_rename"));
    EXPECT_EQ(u8(b.n), "The Gilded Anvil");
    typed = Str(std::u16string(100, u'x').c_str());
    EXPECT_TRUE(run(b, u"s_rename"));
    EXPECT_EQ(b.n.len(), bus_name_max);
    typed = Str(u"Buy iron\nin spring");
    EXPECT_TRUE(run(b, u"s_mod_dsc"));
    EXPECT_EQ(u8(b.d), "Buy iron\nin spring");
    // A brace would end the field in the save and cut what follows: it is not kept at all.
    typed = Str(u"Tankard}Inn");
    EXPECT_TRUE(run(b, u"s_rename"));
    EXPECT_EQ(u8(b.n), "TankardInn");
    typed = Str(u"Notes {with} braces");
    EXPECT_TRUE(run(b, u"s_mod_dsc"));
    EXPECT_EQ(u8(b.d), "Notes {with braces");
    EXPECT_EQ(u8(bus_label(b, 16)), "<ico16=ico/bus_" + std::to_string(b.t) + "> TankardInn") << "the business's own name";
}

// The items' tooltips: the description links, and the note on the commands that change the manager
// or the state; the confirmation's body is the label, the command's parts and the postscript.
TEST_F(BusCmd, TooltipsAndConfirmationBody)
{
    bus_t& b = add_bus(tp_shop);
    shape_of(b);
    const std::string note = "<c=#ffee9911><b>" + tx(u"s_note2") + ": </b>" + tx(u"s_mnt_wrn") + "</c>";
    const std::map<std::string, std::string> want = {
        {"s_bus_u_set", note},          {"s_bus_u_rmv", note},           {"s_mng_spcs", "$s_spcs_nd"},
        {"s_bus_upg", "$s_bus_upg_nd"}, {"s_exp_sz", "$s_exp_sz_nd"},    {"s_top_cfg", "$s_top_cfg_nd"},
        {"s_bus_stp", note},            {"s_app_brk", note},             {"s_stg_con", "$s_bus_stg_nd"},
        {"s_part_time", "$s_full_part_nd"},
    };
    EXPECT_EQ(tips, want);
    bus_cfg = 0x80;
    confirm = false;
    EXPECT_FALSE(run(b, u"s_bus_u_rmv"));
    ASSERT_EQ(asked.size(), 1u);
    // The box centres the whole body once more.
    EXPECT_EQ(asked[0],
              "<m><m c=ty f=b+ hr><ico24=ico/bus_2> Anvil</m>\n\n" + note + "\n\n<m>" + tx(u"s_cfm_post") + "</m></m>");
    EXPECT_EQ(titles.back(), tx(u"s_bus_u_rmv"));
    EXPECT_EQ(b.uid, 2001) << "declined: the manager stays";
}

// A business just founded: its greyed commands still show their tooltips when the mouse rests on
// them, and those say what the command waits for.
TEST_F(BusCmd, GreyedCommandsOfANewBusinessSayWhatTheyWaitFor)
{
    tip_hook_install();
    bus_t& b = add_bus(tp_shop);
    const struct {
        const char16_t* key;
        const char16_t* title;  // the tooltip's heading: the text it describes
        const char* says;
    } rows[] = {
        {u"s_mng_spcs", u"s_spcs", "5 upgrade points"},
        {u"s_bus_upg", u"s_bus_upg", "three months"},
        {u"s_exp_sz", u"s_exp_sz", "10 upgrade points"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(u8(r.key));
        hover_key = r.key;
        hover_frames = 0;
        hover_tip.clear();
        hover_disabled = false;
        run(b, nullptr);
        EXPECT_TRUE(hover_disabled) << "greyed for a new business";
        EXPECT_NE(hover_tip.find(">" + tx(r.title) + "<"), std::string::npos) << hover_tip;
        EXPECT_NE(hover_tip.find(r.says), std::string::npos) << hover_tip;
        tip_hide();
    }
    hover_key.clear();
}

// The manager's sheet opens on the manager; the level-up runs the dialog and logs the new level
// only when the dialog changed the unit.
TEST_F(BusCmd, ManagerSheetAndLevelUp)
{
    bus_t& b = add_bus(tp_shop);
    EXPECT_TRUE(run(b, u"s_bus_u_viw"));
    EXPECT_EQ(viewed, (std::vector<int32_t>{b.uid}));
    unit_t* u = bus_manager(b);
    u->xp = 5000;
    std::vector<int32_t> ran;
    bool changed = false;
    lvup_run_hooks().run = [&](unit_t& x, int32_t mode) {
        ran.push_back(x.id);
        EXPECT_EQ(mode, lvm_lvup);
        return changed;
    };
    logs.clear();
    EXPECT_FALSE(run(b, u"s_bus_u_up"));
    EXPECT_TRUE(logs.empty());
    changed = true;
    EXPECT_TRUE(run(b, u"s_bus_u_up"));
    EXPECT_EQ(ran, (std::vector<int32_t>{b.uid, b.uid}));
    EXPECT_EQ(logs.size(), 1u);
}

// Sums near the int32 limit stop there instead of wrapping.
TEST_F(BusCmd, SumsStopAtTheLimit)
{
    bus_t& b = add_bus(tp_shop);
    b.upms = 3;
    b.ups = INT32_MAX - 1;
    b.ups_g = INT32_MAX - 100;
    EXPECT_TRUE(run(b, u"s_bus_upg"));
    EXPECT_EQ(b.ups, INT32_MAX);
    EXPECT_EQ(b.ups_g, INT32_MAX);
    EXPECT_EQ(plyr_pty().gold, 100000 - 250);
}

}  // namespace bus_cmd_test
