// Guild services: the quantity texts, both menus' entries with their separators and enabled rules,
// the prices, and each service run through its real boxes, spending uses only when carried out.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <filesystem>
#include <climits>
#include <string>
#include <vector>

#include "app/ani.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/screen.h"
#include "base/lua_sc.h"
#include "base/str_test_util.h"
#include "support/test_env.h"
#include "gui/box.h"
#include "gui/dlg.h"
#include "gui/dlg_lv.h"
#include "gui/menu.h"
#include "gui/sel_box.h"
#include "items/bank.h"
#include "items/imat.h"
#include "items/itm.h"
#include "rules/rconst.h"
#include "rules/skl.h"
#include "scenes/town_fixture.h"
#include "scenes/wld_scene_test_util.h"
#include "scenes/town_scene.h"
#include "scenes/town_svc.h"
#include "scenes/town_trade.h"
#include "sheets/pcs_sel_dlg.h"
#include "sheets/u_bar.h"
#include "story/guild.h"
#include "story/guild_lv.h"
#include "story/guild_svc.h"
#include "story/npcs.h"
#include "units/party/u_pty_gold.h"
#include "units/progress/u_skls.h"
#include "world/adv_state.h"
#include "world/wld_clock.h"

namespace guild_svc_test {

// Wearables of the fixture worth 100, 40 and 15 gold (a wearable's value is its cost).
constexpr int32_t t_100 = 90001, t_40 = 90002, t_15 = 90003;

// Runs each service to its end through the real modal boxes. The layout hook calls drive() on
// every frame, and drive() answers whatever box is on top from the settings cfm, pay, check and
// pcs_tick while recording what the box showed. A test sets those first, calls use(), which
// returns once the service is finished, and then compares the records, the party and the uses
// left.
class GuildSvcTest : public TownFixture {
protected:
    void SetUp() override
    {
        TownFixture::SetUp();
        world_kind = wk_generated;
        // Three plain wearables of known worth, and the stock list made of them.
        ASSERT_EQ(luaL_dostring(script_context().L,
                                "itms[90001] = { k = 'gs_ring', n = 'Ring', t = 6, cost = 100, wt = 1 }\n"
                                "itms[90002] = { k = 'gs_cloak', n = 'Cloak', t = 7, cost = 40, wt = 1 }\n"
                                "itms[90003] = { k = 'gs_boots', n = 'Boots', t = 8, cost = 15, wt = 1 }\n"
                                "itms_wpn_amr = { 90001, 90002, 90003 }\n"),
                  0);
        // The Lua rows are only the source. The item database has to be emptied and read again
        // before the three ids exist.
        itm_db_clear();
        load_itms();
        load_guild_features();
        guild_reset();
        // Members of level 1 are the starting point. Tests that need another level or a non-member
        // set it themselves.
        guild_st().alv = 1;
        // Half price, so that a price wrongly asked at full value is told apart from the right
        // one.
        rc::adv_prc = 50;
        bank_init_defaults();
        // Saved after the base set-up, so TearDown hands back whatever hook the base fixture works
        // with.
        log_ = msg_log_hook();
        msg_log_hook() = [this](const Str& s) { notices.push_back(u8(s)); };
        // Takes the place of the payment box: the question is recorded and answered from pay at
        // once, so no frame passes for it.
        gold_hooks().confirm = [this](const Str& q) {
            pay_texts.push_back(u8(q));
            return pay;
        };
        // A service blocks inside its own box loop, so the answers have to come from a hook that
        // this loop calls.
        app_hooks().layout = [this] { drive(); };
    }
    void TearDown() override
    {
        // Goes first, as the lambda holds this fixture and no later frame may call into it.
        app_hooks().layout = nullptr;
        msg_log_hook() = log_;
        ani_mgr().clear();
        bank_reset();
        TownFixture::TearDown();
    }

    // Owns a feature with uses left and a total.
    static void own(int32_t id, int32_t uses, int32_t total)
    {
        // Always appends, so owning an id twice leaves two triples. Tests that need a fresh amount
        // first let the old triple go or assign the whole list.
        std::vector<int32_t>& v = guild_st().feas;
        v.insert(v.end(), {id, uses, total});
    }
    static itm2_t make(int32_t id)
    {
        itm2_t it;
        it.set(id, 1);
        return it;
    }
    // Uses an entry with fresh frame counts for its boxes.
    void use(int32_t id, bool in_town)
    {
        // Each call gets the full allowance of frames. The recorded lists and texts are kept, so
        // they add up over several uses within a test.
        frames = 0;
        pc_frames = 0;
        fea_use(id, in_town);
    }
    static unit_t& member(size_t i) { return *plyr_pty().members[i]; }
    static int32_t bag_count()
    {
        const auto& b = plyr_pty().bag;
        // Id 0 marks an empty bag slot.
        return int32_t(std::count_if(b.begin(), b.end(), [](const itm2_t& it) { return it.id != 0; }));
    }
    static std::string txt(const char16_t* key) { return u8(get_text(key).n); }

    // The boxes answered frame by frame: a confirmation box by cfm, a check list by checking its
    // first `check` choosable rows (none: cancelled), the character pickers by picking.
    void drive()
    {
        // Ends a box that nothing here knows how to answer, so such a test fails on its
        // expectations and does not run forever.
        if (++frames > 400) {
            end_modal(modal_quit);
            return;
        }
        // Looked for ahead of the top window, so an open confirmation is answered before any list
        // or picker.
        box_slot_t* cfm_slot = box_slot("cfm");
        if (cfm_slot && cfm_slot->busy) {
            // The text is read while the box is still open. A box without a message label is
            // answered all the same, only not recorded.
            if (auto* d = dynamic_cast<mmo_dlg_t*>(cfm_slot->dlg); d && d->msg_lbl)
                cfm_texts.push_back(u8(d->msg_lbl->text()));
            end_modal(cfm);
            return;
        }
        wnd_t* top = modal_top();
        if (!top)
            return;
        if (auto* d = dynamic_cast<chks_dlg_t*>(top)) {
            // A different window means a new list, which starts again at its first frame.
            if (top != seen) {
                seen = top;
                step = 0;
            }
            // The first frame records the rows and ticks them, and the second closes the list. The
            // frame in between lets the dialog take in the ticks, and on_list then sees the
            // finished state.
            if (step++ == 0) {
                lists.push_back({});
                list_t& l = lists.back();
                l.max_n = d->max_n;
                l.title = u8(d->base_title);
                for (size_t i = 0; i < d->list->items.size(); ++i) {
                    li_t* it = d->list->items[i];
                    // The caption is recorded before the disabled test, so rows also holds entries
                    // that cannot be chosen.
                    l.rows.push_back(u8(it->caption()));
                    if (it->disabled())
                        continue;
                    // Counts ticks and not positions, so disabled rows do not use up the number
                    // wanted. The dialog's max_n is recorded but not applied here.
                    if (int32_t(l.checked) < check) {
                        d->list->toggle_check(int32_t(i));
                        ++l.checked;
                    }
                }
                return;
            }
            if (on_list)
                on_list(top);
            // Forgotten on closing, because the next dialog may be created at the same address and
            // would then be taken for this one.
            seen = nullptr;
            // A check of 0 stands for a player who cancels, not for one who confirms an empty
            // choice.
            end_modal(check > 0 ? modal_ok : modal_cancel);
            return;
        }
        if (top == sel_pcs_dlg_wnd()) {
            pick_pcs(top);
            return;
        }
        if (top == sel_pc_dlg_wnd()) {
            // Waits for the third frame before clicking the first row, so the picker has been laid
            // out by then.
            if (++pc_frames == 3)
                click_item(sel_pc_dlg_list(), 0);
            return;
        }
        // What remains are plain message boxes. They are recorded by title and accepted.
        if (auto* d = dynamic_cast<dlg2_t*>(top)) {
            msg_texts.push_back(u8(d->title_text));
            end_modal(modal_ok);
        }
    }
    // The character picker: its rows ticked one by one, then OK (a refused OK runs out of frames).
    void pick_pcs(wnd_t*)
    {
        // One step each frame from the third on: with pcs_tick at 2, frames 3 and 4 click rows 0
        // and 1, and frame 5 looks at the OK button.
        ++pc_frames;
        if (pc_frames < 3)
            return;
        u_lv_t* l = sel_pcs_dlg_list();
        const int32_t i = pc_frames - 3;
        if (i < pcs_tick) {
            click_item(l, i);
            return;
        }
        if (i == pcs_tick) {
            // The state of OK is kept for the test. A disabled OK is answered with cancel, so the
            // service ends without an upgrade.
            pcs_ok_enabled = !sel_pcs_dlg_ok()->has_style(ws_disabled);
            end_modal(pcs_ok_enabled ? modal_ok : modal_cancel);
        }
    }

    // What one check list showed, recorded on its first frame. Every list opened adds an entry.
    struct list_t {
        std::vector<std::string> rows;  // row captions
        std::string title;
        int32_t max_n = 0;
        size_t checked = 0;
    };
    int cfm = modal_ok;      // the answer to confirmation boxes
    bool pay = true;         // the answer to the payment box
    int32_t check = 1;       // rows checked in a check list
    int32_t pcs_tick = 1;    // units ticked in the character picker
    bool pcs_ok_enabled = false;
    std::function<void(wnd_t*)> on_list;  // a look at a check list before it closes
    std::vector<list_t> lists;
    std::vector<std::string> cfm_texts, pay_texts, msg_texts, notices;
    int frames = 0, step = 0, pc_frames = 0;
    // Only ever compared, never followed, as the window may already be gone.
    wnd_t* seen = nullptr;

private:
    // Copied while the fixture is constructed and written back after TearDown, so the values set
    // in SetUp and by the tests do not reach the next test.
    struct keep_t {
        guild_state_t st = guild_st();
        guild_db_t db = guild_db();
        int adv2 = world_kind;
        int32_t prc = rc::adv_prc;
        int32_t lyr = loc_lyr;
        ~keep_t()
        {
            guild_st() = st;
            guild_db() = db;
            world_kind = world_kind_t(adv2);
            rc::adv_prc = prc;
            loc_lyr = lyr;
        }
    } keep_;
    std::function<void(const Str&)> log_;
};

// The bundled data: every guild service has a feature with its picture, the menus list only
// features that exist, and the followers' five professions are skills with pictures.
TEST_F(GuildSvcTest, BundledFeaturesAndProfessionSkills)
{
    const std::filesystem::path gfx = test_env::bundled_program_dir() / "gfx";
    // The ids from the first stock feature to the delivery form one run, so a gap in the data
    // would fail here as a missing name or picture.
    for (int32_t id = fea_stock_first; id <= fea_deliver; ++id) {
        const fea_t& f = fea_get(id);
        EXPECT_FALSE(f.name.empty() || u8(f.name) == "Text Missing" || u8(f.desc) == "Text Missing") << id;
        EXPECT_TRUE(std::filesystem::exists(gfx / "ico" / (u8(f.icon) + ".png"))) << id << " " << u8(f.icon);
    }
    // Stock ids start at 3, so id 3 is grade 1 and id 8 is grade 6.
    for (int32_t id = fea_stock_first; id <= fea_stock_last; ++id)
        EXPECT_EQ(fea_get(id).v, id - 2) << "stock grades 1 to 6";
    for (int32_t id = fea_mat_first; id <= fea_mat_last; ++id)
        EXPECT_TRUE(itm_mat_exists(fea_get(id).v)) << "feature " << id << " puts a material that exists";
    const guild_db_t& db = guild_db();
    // Checks all four menu lists against the table, so an id listed without a feature is found
    // here and not by a player.
    for (const auto* list : {&db.ag_menu, &db.kit, &db.er, &db.er2})
        for (int32_t id : *list)
            EXPECT_TRUE(db.feas.count(id)) << id;
    for (int32_t id : {fea_ret, fea_escape})
        EXPECT_NE(std::find(db.kit.begin(), db.kit.end(), id), db.kit.end()) << "the teleports work away from towns";
    EXPECT_EQ(skls_team, (std::vector<int32_t>{3030, 3034, 3044, 4005, 4009}));
    for (int32_t id : skls_team) {
        EXPECT_NE(u8(skl_get(id).n), "") << id;
        EXPECT_TRUE(std::filesystem::exists(gfx / (u8(skl_ico_path(id)) + ".png"))) << id;
    }
    EXPECT_TRUE(std::filesystem::exists(gfx / "effects" / "teleport.png"));
    for (const char* snd : {"pwr_resurrect", "anm_horse_snort"})
        EXPECT_TRUE(std::filesystem::exists(test_env::bundled_program_dir() / "sfx" / (std::string(snd) + ".wav"))) << snd;
}

TEST_F(GuildSvcTest, QuantityTextsByHowUsesAreCounted)
{
    // Set here because the accumulating row below shows this cap, and not the total of 4 that is
    // owned.
    guild_db().max_stk = 6;
    guild_db().feas[30] = fea_t{Str(u"x"), Str(u"Counted"), Str(), 0, fea_f_counted, 0};
    guild_db().feas[31] = fea_t{Str(u"x"), Str(u"Unlimited"), Str(), 0, fea_f_unlimited, 0};
    guild_db().feas[32] = fea_t{Str(u"x"), Str(u"Stacking"), Str(), 0, fea_f_month_add, 0};
    guild_db().feas[33] = fea_t{Str(u"x"), Str(u"Monthly"), Str(), 0, fea_f_month_set, 0};
    own(fea_gold, 250, 250);
    // The gold feature's uses are the amount of gold itself, which is why its text carries the
    // gold picture.
    own(30, 3, 5);
    // Uses and total differ, so the row shows that a counted feature displays what is left and
    // leaves the total out.
    own(31, 1, 1);
    own(32, 2, 4);
    own(33, 0, 3);
    const struct {
        int32_t id;
        const char* want;
    } rows[] = {
        {fea_gold, " (250<ico=ico/gold>)"},  // the gold feature shows its gold, whatever its flags
        {30, " (3)"},
        {31, ""},
        {32, " <c=b>[2/6]</c>"},             // accumulating: against the stack cap
        {33, " <c=a>[0/3]</c>"},             // others: against the total; none left in grey
    };
    for (const auto& r : rows)
        EXPECT_EQ(u8(fea_qty_text(r.id)), r.want) << r.id;
}

// The fixed entries: what each situation lists, and which entries are disabled.
TEST_F(GuildSvcTest, FixedEntriesByMembershipPlaceAndFeatures)
{
    wsite_t& here = town(st_cty, 0, 0, 0);
    wsite_t& other = town(st_vlg, 0, 0, 0);
    struct row_t {
        const char* what;
        bool in_town;
        int32_t alv, axp, pty_lv;
        bool own_er, own_ret;
        int32_t er_ok, ret;
        std::vector<int32_t> values;
        std::vector<int32_t> disabled;
    };
    // Experience decides whether the rise is listed at all, at 1000 for level 1 and 3000 for level
    // 2, and the party's level only whether it is enabled. A return point of 0 means unset. The
    // entry for setting it disappears when the current town is already the return point.
    const row_t rows[] = {
        {"not a member", true, -1, 0, 1, false, false, 0, 0, {gm_axp}, {gm_axp}},
        {"level 0 without standing: no rise", true, 0, 999, 5, false, false, 0, 0, {gm_axp}, {}},
        {"level 0 at 1000: the rise, too low a party", true, 0, 1000, 1, false, false, 0, 0, {gm_axp, gm_rise}, {gm_rise}},
        {"level 0 at 1000, party level 2", true, 0, 1000, 2, false, false, 0, 0, {gm_axp, gm_rise}, {}},
        {"level 1 at 3000 needs party level 4", true, 1, 3000, 3, false, false, 0, 0, {gm_axp, gm_rise}, {gm_rise}},
        {"no rise away from a town", false, 0, 1000, 5, false, false, 0, 0, {gm_axp}, {}},
        {"elite rewards and the return point", true, 1, 0, 5, true, true, 1, 0, {gm_axp, fea_elite, fea_ret}, {}},
        {"this town is the return point", true, 1, 0, 5, false, true, 0, here.id, {gm_axp}, {}},
        {"another town is the return point", true, 1, 0, 5, false, true, 0, other.id, {gm_axp, fea_ret}, {}},
        {"no return point entry away from a town", false, 1, 0, 5, true, true, 0, 0, {gm_axp, fea_elite}, {}},
    };
    site_set_current(&here);
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        guild_st().alv = r.alv;
        guild_st().axp = r.axp;
        guild_st().er_ok = r.er_ok;
        guild_st().fea_ret = r.ret;
        // Cleared for each row, so a feature owned by one row does not add an entry to the next.
        guild_st().feas.clear();
        if (r.own_er)
            own(fea_elite, 1, 1);
        if (r.own_ret)
            own(fea_ret, 1, 1);
        // Only the first member's level is set, and the rows count on the party's level following
        // it.
        plyr_pty().members[0]->lv = r.pty_lv;
        // The menu is built but never opened, so its entries can be read without answering any
        // box.
        menu_t* m = ui_menu_begin(2, -512, 2);
        guild_menu_head(r.in_town);
        std::vector<int32_t> values, disabled;
        for (li_t* it : m->items) {
            values.push_back(it->value);
            if (it->disabled())
                disabled.push_back(it->value);
        }
        EXPECT_EQ(values, r.values);
        EXPECT_EQ(disabled, r.disabled);
    }
    // The captions: the experience entry, the open elite rewards, the return point.
    guild_st() = guild_state_t{};
    guild_st().alv = 1;
    guild_st().er_ok = 1;
    own(fea_elite, 1, 1);
    own(fea_ret, 1, 1);
    menu_t* m = ui_menu_begin(2, -512, 2);
    guild_menu_head(true);
    // The experience entry, the elite rewards and the return point. With 0 experience the rise is
    // left out, which keeps the indexes below fixed.
    ASSERT_EQ(m->items.size(), 3u);
    EXPECT_EQ(u8(m->items[0]->caption()), "<ico24=ico/alv_xp> " + txt(u"s_axp"));
    EXPECT_EQ(u8(m->items[0]->tip), "$s_axp_nd");
    EXPECT_EQ(u8(m->items[1]->caption()), u8(fea_label(fea_elite)) + " - " + txt(u"s_open"));
    EXPECT_EQ(u8(m->items[1]->tip), "#fea_1");
    EXPECT_EQ(u8(m->items[2]->caption()), u8(fea_label(fea_ret)) + ": " + txt(u"s_set_ret"));
    EXPECT_EQ(u8(m->items[2]->tip), "#fea_18");
    // The current site is shared state and points to a town of this test, so it is unset before
    // the test ends.
    site_set_current(nullptr);
}

TEST_F(GuildSvcTest, FeatureEntriesWithSeparatorsAndEnabledRules)
{
    wsite_t& t = town(st_cty, 0, 0, 0);
    own(fea_gold, 10, 10);
    own(9, 1, 1);
    own(10, 1, 1);
    own(fea_enh_items, 0, 2);
    own(fea_escape, 2, 2);
    own(fea_deliver, 1, 1);
    // 11 and 14 are not owned: no entries.
    std::vector<int32_t> list{fea_gold, 9, 10, 11, fea_enh_items, 14, fea_escape, fea_deliver};
    // Builds the menu anew from list, which is captured by reference so that later changes to it
    // count. Separators are reported as 0 and kept out of disabled.
    const auto entries = [&](std::vector<int32_t>& disabled) {
        menu_t* m = ui_menu_begin(2, -512, 2);
        guild_menu_feas(list);
        std::vector<int32_t> values;
        disabled.clear();
        for (li_t* it : m->items) {
            values.push_back((it->flags & lif_sep) ? 0 : it->value);
            if (it->disabled() && !(it->flags & lif_sep))
                disabled.push_back(it->value);
        }
        return values;
    };
    std::vector<int32_t> disabled;
    // A separator goes before the material upgrades and another before the item upgrades. Unowned
    // features add neither an entry nor a separator of their own.
    EXPECT_EQ(entries(disabled), (std::vector<int32_t>{fea_gold, 0, 9, 10, 0, fea_enh_items, fea_escape, fea_deliver}));
    EXPECT_EQ(disabled, (std::vector<int32_t>{fea_enh_items, fea_escape, fea_deliver}))
        << "no uses; not below a surface; no warehouse";
    // With the gold entry gone, 9 comes first, and the separator that would stand above it is
    // dropped.
    list = {9, fea_enh_items};
    EXPECT_EQ(entries(disabled), (std::vector<int32_t>{9, 0, fea_enh_items})) << "none at the top";
    list = {fea_gold, 9, 10, 11, fea_enh_items, 14, fea_escape, fea_deliver};
    site_set_current(&t);
    // Below the surface of a site the escape becomes usable, and a town's warehouse flag enables
    // the delivery. The item upgrade stays disabled, as it has 0 uses.
    loc_lyr = 1;
    t.flags |= sf_warehouse;
    entries(disabled);
    EXPECT_EQ(disabled, (std::vector<int32_t>{fea_enh_items}));
    loc_lyr = 0;
    entries(disabled);
    EXPECT_EQ(disabled, (std::vector<int32_t>{fea_enh_items, fea_escape})) << "on a site's surface";
    site_set_current(nullptr);
    // A layer of 1 alone is not enough for the escape: there must also be a current site.
    loc_lyr = 1;
    entries(disabled);
    EXPECT_EQ(disabled, (std::vector<int32_t>{fea_enh_items, fea_escape})) << "no current site";

    menu_t* m = ui_menu_begin(2, -512, 2);
    guild_menu_feas({fea_gold});
    ASSERT_EQ(m->items.size(), 1u);
    EXPECT_EQ(u8(m->items[0]->caption()), u8(fea_label(fea_gold)) + " (10<ico=ico/gold>)");
    EXPECT_EQ(u8(m->items[0]->tip), "#fea_2");
}

TEST_F(GuildSvcTest, PricesAtTheGuildsPercentage)
{
    // Worth 100, 40 and 15, together 155. Half of that is 77.5, so the first row shows that the
    // fraction is dropped.
    const itm2_t a = make(t_100), b = make(t_40), c = make(t_15);
    itm2_t two = make(t_40);
    two.cnt = 2;
    // Each price is the sum of value x count, taken at the percentage. A null entry in the list is
    // skipped, and an empty list costs 0.
    const struct {
        std::vector<const itm2_t*> items;
        int32_t pct, want;
    } rows[] = {
        {{&a, &b, &c}, 50, 77},   // 155 x 50 / 100, truncated
        {{&a, &b, &c}, 100, 155}, // the value itself
        {{&two}, 50, 40},         // value times count
        {{&c, nullptr}, 50, 7},
        {{}, 50, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(itms_value_price(r.items, r.pct), r.want) << r.pct;
    rc::adv_prc = 50;
    // 200 for each skill at 50 percent: 2 x 200 x 50 / 100.
    EXPECT_EQ(train_cost(2), 200);
    EXPECT_EQ(hire_cost(2, 7), 200) << "2 x 100 x (7 / 5 + 1) x 50 / 100";
    // The level factor is level / 5 + 1 in whole numbers. Level 4 gives 1 and a price of 50, and
    // level 5 gives 2 and a price of 100.
    EXPECT_EQ(hire_cost(1, 4), 50);
    EXPECT_EQ(hire_cost(1, 5), 100);
    EXPECT_EQ(train_cost(INT_MAX), INT_MAX / 2) << "held to the int range before the percentage";
}

TEST_F(GuildSvcTest, GoldPayoutPaysTheUsesAndRemovesTheCountedFeature)
{
    // A starting balance other than 0 shows that the payout is added and does not replace the
    // gold: 10 + 250 = 260.
    plyr_pty().gold = 10;
    own(fea_gold, 250, 250);
    cfm = modal_cancel;
    use(fea_gold, false);
    EXPECT_EQ(plyr_pty().gold, 10);
    EXPECT_EQ(fea_uses(fea_gold), 250) << "declined: nothing spent";
    ASSERT_EQ(cfm_texts.size(), 1u);
    // The box has to name the amount, which is the number of uses left.
    EXPECT_NE(cfm_texts[0].find("250"), std::string::npos) << cfm_texts[0];
    cfm = modal_ok;
    use(fea_gold, true);
    EXPECT_EQ(plyr_pty().gold, 260);
    EXPECT_EQ(fea_uses(fea_gold), 0);
    EXPECT_FALSE(has_fea(fea_gold)) << "a counted feature goes at 0 uses";
}

TEST_F(GuildSvcTest, RisingAsksFirstAndKeepsToTheRules)
{
    // Starting at level 1, the next threshold is 3000 and level 2 asks for party level 4, so 2999
    // and party level 3 each miss by one.
    const struct {
        const char* what;
        int32_t alv, axp, pty_lv, answer, want;
    } rows[] = {
        {"declined", 0, 1000, 2, modal_cancel, 0},
        {"agreed", 0, 1000, 2, modal_ok, 1},
        {"standing too low", 1, 2999, 9, modal_ok, 1},
        {"party level too low", 1, 3000, 3, modal_ok, 1},
        {"level 1 to 2", 1, 3000, 4, modal_ok, 2},
    };
    for (const auto& r : rows) {
        guild_st().alv = r.alv;
        guild_st().axp = r.axp;
        member(0).lv = r.pty_lv;
        cfm = r.answer;
        use(gm_rise, true);
        EXPECT_EQ(guild_st().alv, r.want) << r.what;
    }
    // The texts add up over all rows: the declined rise, the agreed one and the last. The two
    // refused rows end before the box.
    EXPECT_EQ(cfm_texts.size(), 3u) << "only an allowed rise asks";
}

TEST_F(GuildSvcTest, StockSpendsOneUsePerItemOnlyWhenPaid)
{
    plyr_pty().gold = 1000;
    // Five uses for three items on sale, so the limit of the list is seen to come from the uses
    // and not from the stock.
    own(fea_stock_first, 5, 5);
    check = 3;
    pay = false;
    use(fea_stock_first, true);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].max_n, 5) << "at most the uses left";
    EXPECT_EQ(lists[0].checked, 3u);
    // The price is asked after the choice. 155 at 50 percent is 77, and the first declined answer
    // must leave gold, bag and uses as they were.
    ASSERT_EQ(pay_texts.size(), 1u);
    EXPECT_NE(pay_texts[0].find("77"), std::string::npos) << "three items worth 155 at 50 %: " << pay_texts[0];
    EXPECT_EQ(fea_uses(fea_stock_first), 5) << "declined the price";
    EXPECT_EQ(bag_count(), 0);

    pay = true;
    use(fea_stock_first, true);
    EXPECT_EQ(fea_uses(fea_stock_first), 2);
    EXPECT_EQ(bag_count(), 3);
    // The gold is taken once for the whole choice, while the uses fall by one for each item, from
    // 5 to 2.
    EXPECT_EQ(plyr_pty().gold, 1000 - 77);

    check = 0;
    use(fea_stock_first, true);
    EXPECT_EQ(pay_texts.size(), 2u) << "nothing picked: no price asked";
    EXPECT_EQ(fea_uses(fea_stock_first), 2);

    // A bag with one free slot cannot take two items: nothing is sold.
    for (size_t i = 0; i + 1 < plyr_pty().bag.size(); ++i)
        if (plyr_pty().bag[i].id == 0)
            plyr_pty().bag[i] = make(t_15);
    // The loop above filled every slot but the last, so two ticked items do not fit. The room is
    // checked before the price is asked.
    check = 2;
    use(fea_stock_first, true);
    EXPECT_EQ(pay_texts.size(), 2u) << "no room: no price asked";
    EXPECT_EQ(fea_uses(fea_stock_first), 2);
    EXPECT_EQ(plyr_pty().gold, 1000 - 77);
    check = 1;
    use(fea_stock_first, true);
    EXPECT_EQ(fea_uses(fea_stock_first), 1) << "one item fits";
    EXPECT_LT(plyr_pty().gold, 1000 - 77) << "and is paid for";
}

TEST_F(GuildSvcTest, StockOfAHighGradeIsTheSameAllMonth)
{
    // Only one use is needed, as the list is cancelled each time and nothing is spent.
    own(6, 1, 1);  // grade 4: seeded by the month
    guild_db().feas[6].v = 4;
    std::vector<std::vector<std::string>> seen_rows;
    check = 0;
    // All three days fall into one month, so the seed is the same and so must be the rows.
    for (int32_t day : {31, 45, 59}) {
        game_day = day;
        // Lists add up over calls, and the assertion below wants just the one of this day.
        lists.clear();
        use(6, true);
        ASSERT_EQ(lists.size(), 1u);
        seen_rows.push_back(lists[0].rows);
    }
    EXPECT_EQ(seen_rows[0], seen_rows[1]);
    EXPECT_EQ(seen_rows[0], seen_rows[2]);
    // The day is not among the values keep_t restores, so it is set back here.
    game_day = 0;
}

TEST_F(GuildSvcTest, UpgradingChosenItemsAndClearingTheWearerMarks)
{
    plyr_pty().gold = 1000;
    own(fea_enh_items, 2, 2);
    // The amount added to an item's enh: 1 for each upgrade.
    guild_db().feas[fea_enh_items].v = 1;
    // A reference to the equipment slot itself, so the checks below look at what the member really
    // wears.
    itm2_t& worn = member(0).eqpts.itm_at(0);
    worn = make(t_100);
    plyr_pty().bag[0] = make(t_40);
    plyr_pty().bag[1] = make(t_15);
    // The worn item is listed first, so two ticks take it and the cloak in the bag and leave the
    // boots.
    check = 2;
    pay = false;
    use(fea_enh_items, true);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].rows.size(), 3u) << "the worn item, then the bag";
    EXPECT_EQ(lists[0].max_n, 2);
    EXPECT_EQ(worn.enh, 0) << "not paid: unchanged";
    // The wearer is written into owner while the list is shown. The mark must go on every way out:
    // declined, paid and cancelled.
    EXPECT_EQ(worn.owner, nullptr) << "the wearer mark is cleared when the price is declined";
    EXPECT_EQ(fea_uses(fea_enh_items), 2);
    ASSERT_EQ(pay_texts.size(), 1u);
    // 100 + 40 at 50 percent. The price covers the full value of the upgraded copies and not just
    // what the upgrade adds.
    EXPECT_NE(pay_texts[0].find("70"), std::string::npos) << "the whole value of the changed copies, 140 at 50 %";

    pay = true;
    use(fea_enh_items, true);
    EXPECT_EQ(worn.enh, 1);
    EXPECT_EQ(plyr_pty().bag[0].enh, 1);
    EXPECT_EQ(plyr_pty().bag[1].enh, 0) << "not picked";
    EXPECT_EQ(worn.owner, nullptr);
    // Two items changed, so both uses are gone. The test below therefore assigns a new use to try
    // the cancelled list.
    EXPECT_EQ(fea_uses(fea_enh_items), 0) << "one use per item changed";

    worn.flags |= 0x10;
    own(fea_enh_items, 0, 0);
    guild_st().feas = {fea_enh_items, 1, 1};
    check = 0;
    use(fea_enh_items, true);
    EXPECT_EQ(worn.owner, nullptr) << "nothing picked: the marks are cleared too";
    EXPECT_EQ(fea_uses(fea_enh_items), 1);
}

TEST_F(GuildSvcTest, MaterialUpgradeSetsTheMaterial)
{
    // Plenty of gold, so the price cannot be what stops the upgrade.
    plyr_pty().gold = 100000;
    own(9, 1, 1);
    guild_db().feas[9].v = 9;
    // A bundled weapon that takes the material, and one that cannot.
    int32_t takes = 0;
    // Takes the first weapon that accepts the material and does not fix an id, so the test holds
    // as long as the bundled table has one in this range.
    for (int32_t id = 27; id <= 76 && takes == 0; ++id)
        if (itm_id_valid(id) && make(id).can_change_mat(9))
            takes = id;
    ASSERT_NE(takes, 0);
    // The ring comes first in the bag but cannot take the material. It must be missing from the
    // list, so the single tick lands on the weapon.
    plyr_pty().bag[0] = make(t_100);
    plyr_pty().bag[1] = make(takes);
    check = 1;
    use(9, true);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].rows.size(), 1u) << "only the items that take the material";
    EXPECT_EQ(plyr_pty().bag[1].mat, 9);
    EXPECT_EQ(plyr_pty().bag[0].mat, 0);
    EXPECT_EQ(fea_uses(9), 0);
}

TEST_F(GuildSvcTest, CharacterUpgradesSpendOnePerCharacterOrOneForTheParty)
{
    plyr_pty().gold = 100000;
    guild_db().feas[fea_enh_pcs].v = 1;
    guild_db().feas[fea_enh_pty].v = 1;
    own(fea_enh_pcs, 2, 2);
    own(fea_enh_pty, 1, 1);
    // With no equipment on any member the service stops at a message box, before the picker opens.
    use(fea_enh_pcs, true);
    EXPECT_EQ(msg_texts.size(), 1u) << "nobody wears anything to upgrade: a message";
    EXPECT_EQ(fea_uses(fea_enh_pcs), 2);

    for (size_t i = 0; i < 3; ++i)
        member(i).eqpts.itm_at(0) = make(t_15);
    // Three ticked members against two uses: the picker must keep OK disabled, which pick_pcs
    // answers with cancel.
    pcs_tick = 3;
    use(fea_enh_pcs, true);
    EXPECT_FALSE(pcs_ok_enabled) << "three of three eligible, but only 2 uses";
    EXPECT_EQ(fea_uses(fea_enh_pcs), 2);
    EXPECT_EQ(member(0).eqpts.itm_at(0).enh, 0);

    // Two ticks match the two uses. The first two members are upgraded and the third, equally
    // eligible, is left alone.
    pcs_tick = 2;
    use(fea_enh_pcs, true);
    EXPECT_TRUE(pcs_ok_enabled);
    EXPECT_EQ(fea_uses(fea_enh_pcs), 0) << "two characters picked: two uses";
    EXPECT_EQ(member(0).eqpts.itm_at(0).enh, 1);
    EXPECT_EQ(member(1).eqpts.itm_at(0).enh, 1);
    EXPECT_EQ(member(2).eqpts.itm_at(0).enh, 0);

    for (size_t i = 0; i < 4; ++i)
        member(i).eqpts.itm_at(1) = make(t_40);
    // The loop above gave four members a new item in slot 1, with no upgrades yet, so an enh of 1
    // there comes from this use, whatever slot 0 received earlier.
    use(fea_enh_pty, true);
    EXPECT_EQ(fea_uses(fea_enh_pty), 0) << "the whole party for one use";
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(member(i).eqpts.itm_at(1).enh, 1) << i;
}

TEST_F(GuildSvcTest, TrainingTeachesPickedLifeSkillsAtRankZero)
{
    plyr_pty().gold = 1000;
    own(fea_train, 2, 2);
    // Here the value is the number of skills that can be picked in one training, not a number of
    // uses.
    guild_db().feas[fea_train].v = 2;
    skls_life = {40, 3003, 3004};
    // The member already has skill 40, so the list has to leave it out and show only the other
    // two.
    u_skl_set0(member(0), 40);
    check = 2;
    pay = false;
    use(fea_train, true);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].rows.size(), 2u) << "the life skills the member lacks";
    EXPECT_EQ(lists[0].max_n, 2);
    ASSERT_EQ(pay_texts.size(), 1u);
    // 2 x 200 x 50 / 100 = 200. Declining must teach nothing and keep both uses.
    EXPECT_NE(pay_texts[0].find("200"), std::string::npos) << "two skills at 200, 50 %: " << pay_texts[0];
    EXPECT_FALSE(u_has_skl(member(0), 3003));
    EXPECT_EQ(fea_uses(fea_train), 2);

    pay = true;
    use(fea_train, true);
    EXPECT_TRUE(u_has_skl(member(0), 3003));
    EXPECT_TRUE(u_has_skl(member(0), 3004));
    // Rank 0 is still a learned skill, which is why u_has_skl is asked separately above.
    EXPECT_EQ(u_skl_rks(member(0), 3004), 0);
    EXPECT_EQ(plyr_pty().gold, 800);
    // Two skills were learned for one use, unlike the stock and the item upgrades, which spend one
    // for each item.
    EXPECT_EQ(fea_uses(fea_train), 1) << "one use however many skills";
}

TEST_F(GuildSvcTest, HiringPutsOneFollowerPerSkillIntoTheReserve)
{
    // The reserve and the id counter are global and keep_t does not hold them, so they are kept
    // here and put back at the end.
    const std::vector<int32_t> reserve = bk_npcs;
    const int32_t last = last_npc_id;
    plyr_pty().gold = 1000;
    // The price grows with the party's level: 7 / 5 + 1 = 2, which makes two followers cost 200 at
    // half price.
    member(0).lv = 7;
    own(fea_hire, 2, 2);
    guild_db().feas[fea_hire].v = 2;
    check = 2;
    pay = false;
    use(fea_hire, true);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].rows.size(), skls_pc.size()) << "the skills of characters";
    EXPECT_EQ(lists[0].max_n, 2);
    ASSERT_EQ(pay_texts.size(), 1u);
    EXPECT_NE(pay_texts[0].find("200"), std::string::npos) << "2 x 100 x 2 x 50 / 100: " << pay_texts[0];
    EXPECT_EQ(bk_npcs, reserve);
    EXPECT_EQ(fea_uses(fea_hire), 2);

    pay = true;
    // Cleared so that only the messages of this hiring are counted.
    notices.clear();
    use(fea_hire, true);
    ASSERT_EQ(bk_npcs.size(), reserve.size() + 2);
    EXPECT_EQ(plyr_pty().gold, 800);
    EXPECT_EQ(fea_uses(fea_hire), 1);
    EXPECT_EQ(notices.size(), 2u) << "one line per new follower";
    // The new followers stand behind those already in the reserve, so the offset skips the old
    // ones and the rest must match the ticked rows one to one.
    for (size_t i = reserve.size(); i < bk_npcs.size(); ++i)
        EXPECT_EQ(npc_by_idx(bk_npcs[i]).skl, skls_pc[i - reserve.size()]) << "the skills checked, in order";
    bk_npcs = reserve;
    npc_tbl_clear();
    last_npc_id = last;
}

TEST_F(GuildSvcTest, BankCourierNeedsRoomAndSpendsOneUse)
{
    own(fea_bank, 2, 2);
    plyr_pty().bag[0] = make(t_100);
    plyr_pty().bag[1] = make(t_40);
    // Opens the store and fills each of its slots, so the courier has nowhere to put anything.
    bank().store.opened = 1;
    for (itm2_t& it : bank().store.used_slots())
        it = make(t_15);
    ASSERT_EQ(bank_free_slots(), 0);
    use(fea_bank, false);
    // The room is checked before the list opens: no box, no use spent and the bag unchanged.
    EXPECT_TRUE(lists.empty()) << "a full store asks nothing";
    EXPECT_EQ(fea_uses(fea_bank), 2);
    EXPECT_EQ(plyr_pty().bag[0].id, t_100);

    for (itm2_t& it : bank().store.used_slots())
        it.clear();
    // Measured and not fixed, so the test does not depend on how many slots an opened store has.
    const int32_t room = bank_free_slots();
    ASSERT_GT(room, 1);
    check = 1;
    use(fea_bank, false);
    ASSERT_EQ(lists.size(), 1u);
    // The limit is the room in the store, not the number of uses left.
    EXPECT_EQ(lists[0].max_n, room);
    EXPECT_EQ(plyr_pty().bag[0].id, 0) << "sent";
    EXPECT_EQ(bank_free_slots(), room - 1);
    EXPECT_EQ(fea_uses(fea_bank), 1);
}

TEST_F(GuildSvcTest, DeliveryMovesPickedGoodsToTheWarehouse)
{
    wsite_t& t = town(st_cty, 0, 0, 0);
    own(fea_deliver, 1, 1);
    plyr_pty().goods = {make(goods_first), make(goods_first + 1)};
    // The menu's own rule for the entry, asked here directly. One town with a warehouse is enough
    // to enable it.
    EXPECT_FALSE(fea_menu_enabled(fea_deliver)) << "no warehouse in any town";
    t.flags |= sf_warehouse;
    EXPECT_TRUE(fea_menu_enabled(fea_deliver));
    // Cancelling the list leaves both goods with the party and the use unspent.
    check = 0;
    use(fea_deliver, true);
    EXPECT_EQ(plyr_pty().goods.size(), 2u);
    EXPECT_EQ(fea_uses(fea_deliver), 1);
    check = 1;
    use(fea_deliver, true);
    ASSERT_EQ(plyr_pty().goods.size(), 1u);
    // The first of the two goods was ticked, so the second moves up to index 0 and the first is
    // now in the warehouse.
    EXPECT_EQ(plyr_pty().goods[0].id, goods_first + 1);
    ASSERT_EQ(bank().warehouse.size(), 1u);
    EXPECT_EQ(bank().warehouse[0].id, goods_first);
    EXPECT_EQ(fea_uses(fea_deliver), 0);
}

TEST_F(GuildSvcTest, ReturnPointIsSetForFreeInATown)
{
    wsite_t& t = town(st_cty, 0, 0, 0);
    site_set_current(&t);
    own(fea_ret, 1, 1);
    // Declining must leave the return point unset, which 0 stands for.
    cfm = modal_cancel;
    use(fea_ret, true);
    EXPECT_EQ(guild_st().fea_ret, 0);
    cfm = modal_ok;
    use(fea_ret, true);
    EXPECT_EQ(guild_st().fea_ret, t.id);
    EXPECT_EQ(fea_uses(fea_ret), 1) << "setting the return point is free";
    // Both calls asked, so the second text belongs to the confirmed one.
    ASSERT_EQ(cfm_texts.size(), 2u);
    EXPECT_NE(cfm_texts[1].find(txt(u"s_set_ret")), std::string::npos) << cfm_texts[1];
    site_set_current(nullptr);
}

TEST_F(GuildSvcTest, TeleportWithNowhereToGoOnlyNotes)
{
    own(fea_ret, 1, 1);
    town(st_cty, 0, 0, 0);  // no guild hall
    // Makes sure of the precondition: the only town has no guild hall and no return point is set.
    ASSERT_EQ(fea_ret_dest(), nullptr);
    // Passing false means away from a town, where this feature teleports. In a town the same id
    // sets the return point.
    use(fea_ret, false);
    EXPECT_TRUE(cfm_texts.empty()) << "nothing asked";
    EXPECT_EQ(fea_uses(fea_ret), 1);
    ASSERT_FALSE(notices.empty());
    EXPECT_NE(notices.back().find(txt(u"s_no_ret_dest")), std::string::npos) << notices.back();
}

TEST_F(GuildSvcTest, UnknownIdsAndUnownedFeaturesDoNothing)
{
    plyr_pty().gold = 5;
    // Ids that run no service, with both ends of the int range among them, where careless
    // arithmetic on an id would overflow.
    for (int32_t id : {0, -1, -4, 22, 29, 30, 1000, INT_MIN, INT_MAX})
        use(id, true);
    // These ids do have services, but guild_reset left the feature list empty.
    for (int32_t id : {fea_gold, fea_stock_first, 9, fea_enh_items, fea_enh_pcs, fea_train, fea_bank, fea_deliver})
        use(id, true);
    // The default answers would accept any box, so an opened one would show up in these records or
    // in the gold.
    EXPECT_TRUE(cfm_texts.empty());
    EXPECT_TRUE(lists.empty());
    EXPECT_EQ(plyr_pty().gold, 5);
}

// The guild's town menu, the kit menu and the training's skill chooser drawn at two screen sizes
// (saved as PNG into OMBRATH_FRAME_DIR when that is set); the town's guild button reaches the
// guild's entries through the bound hooks.
class GuildSvcShow : public GuildSvcTest, public ::testing::WithParamInterface<sz_t> {
protected:
    // Set in the constructor, so the size is already in place when the base SetUp runs.
    GuildSvcShow() { town_kit = GetParam(); }
    void SetUp() override
    {
        GuildSvcTest::SetUp();
        guild_svc_bind();
        // The town has a guild hall for the menu and a warehouse, so that the delivery entry is
        // enabled.
        wsite_t& s = town(st_cty, 5000, 2000, 0);
        s.town_size = 6;
        s.flags |= sf_adv_guild | sf_warehouse;
        city = &s;
        for (unit_t* u : plyr_pty().members)
            u->lv = 7;
        guild_st().alv = 2;
        // 6000 is exactly T(3), and party level 7 is above the 6 needed, so the rise entry is
        // listed and enabled.
        guild_st().axp = 6000;
        guild_st().er_ok = 1;
        // Enough features for every group of both menus. The item upgrade has 0 uses on purpose,
        // so a disabled entry is drawn as well.
        guild_st().feas = {fea_elite, 1, 1, fea_gold, 300, 300, 3, 2, 2, 9, 1, 2, fea_enh_items, 0, 2,
                           fea_train, 1, 1, fea_hire, 1, 1, fea_ret, 1, 1, fea_escape, 2, 2, fea_bank, 3, 3,
                           fea_deliver, 1, 1, fea_reserves, 1, 1};
        show_ground_scene_t::activate();
        ASSERT_TRUE(enter_town(s));
    }
    void frame()
    {
        town_scene_t& t = town_scene();
        // The hover state is renewed before drawing, and the windows are drawn after the town so
        // that menus and dialogs lie on top.
        t.refresh_hover();
        clear_screen(0xFF000000);
        t.draw();
        wnd_tree().draw_tree(&ui_desktop_wnd());
    }
    void save_sized(const std::string& name)
    {
        // The size is part of the name, so the two runs of each test do not overwrite each other's
        // picture.
        if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
            save_frame(name + "_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + ".png");
    }
    // Shows the open menu on its third frame, keeps its entries and chooses nothing.
    void menu_shot(const std::string& name)
    {
        shown = 0;
        values.clear();
        // Replaces drive() until another hook is set. The name is captured by value, because the
        // hook runs after this method has returned.
        app_hooks().layout = [this, name] {
            lv_t* l = ui_menu()->list_at(0);
            // Frames before the menu appears are not counted, so shown also proves that it was
            // open.
            if (!l || !l->shown())
                return;
            if (++shown == 3) {
                frame();
                save_sized(name);
                for (li_t* it : ui_menu()->items)
                    values.push_back((it->flags & lif_sep) ? 0 : it->value);
                // Cancelling ends the menu's loop, so the call that opened it returns without
                // running a service.
                end_modal(modal_cancel);
            }
        };
    }
    // Chooses the entry of a value in the open menu with the mouse; the boxes that follow are
    // answered as in the other tests.
    void menu_pick(int32_t value)
    {
        shown = 0;
        app_hooks().layout = [this, value] {
            lv_t* l = ui_menu()->list_at(0);
            // Before the menu opens and after it closes, the frames go to drive(), which answers
            // the boxes of the chosen service.
            if (!l || !l->shown()) {
                drive();
                return;
            }
            ++shown;
            int32_t i = 0;
            // Searches by value, as the position depends on which features are owned.
            while (i < l->count() && l->item_at(i)->value != value)
                ++i;
            ASSERT_LT(i, l->count()) << value;
            const rect_t r = l->item_rect(i);
            const sz_t scr = ui_screen_size();
            // The row's rectangle is in the interface's units while the mouse works in the kit's,
            // so the centre is scaled by the ratio of the two sizes.
            if (shown == 2)
                mouse_to((r.x + r.w / 2) * kit_size.w / scr.w, (r.y + r.h / 2) * kit_size.h / scr.h);
            if (shown == 4) {
                // The pointer was moved two frames earlier. The list is updated by hand first so
                // that it works from the new position when the button goes down.
                l->on_msg({UI_UPDATE}, l);
                press();
                release();
            }
            // Gives up if the click does not close the menu, so the test fails and does not hang.
            if (shown > 40)
                end_modal(modal_cancel);
        };
    }
    wsite_t* city = nullptr;
    int shown = 0;
    std::vector<int32_t> values;
};

// The town's guild button and the kit menu hand the chosen entry on: the town's own entries stay
// the town's, a feature or a fixed entry reaches its service.
TEST_P(GuildSvcShow, ChoicesReachTheServices)
{
    plyr_pty().gold = 0;
    menu_pick(fea_gold);
    // Opens the town's menu and returns when the chosen service is done. The hook set on the line
    // above does the choosing meanwhile.
    ASSERT_TRUE(town_svc_cmd(*city, tb_col_adv_guild));
    EXPECT_EQ(cfm_texts.size(), 1u);
    EXPECT_EQ(plyr_pty().gold, 300) << "the town's menu paid the gold out";

    // The payout removed the counted feature at 0 uses, so a new triple is needed before the kit
    // menu can offer it.
    own(fea_gold, 50, 50);
    menu_pick(fea_gold);
    guild_kit_menu(nullptr);
    EXPECT_EQ(plyr_pty().gold, 350) << "so did the kit menu";

    bool membership = false;
    menu_pick(gm_axp);
    on_list = nullptr;
    // A copy of the hook that menu_pick has just set. It has to be taken before the assignment
    // below replaces the original.
    const auto layout = app_hooks().layout;
    app_hooks().layout = [&, layout] {
        // Tested ahead of the inner hook, which passes on to drive() once the menu is closed and
        // could answer the dialog unnoticed.
        if (dynamic_cast<lv_dsc_dlg_t*>(modal_top())) {
            membership = true;
            end_modal(modal_cancel);
            return;
        }
        layout();
    };
    ASSERT_TRUE(town_svc_cmd(*city, tb_col_adv_guild));
    EXPECT_TRUE(membership) << "the experience entry opens the membership dialog";
}

TEST_P(GuildSvcShow, TheTownsGuildMenu)
{
    menu_shot("guild_town_menu");
    ASSERT_TRUE(town_svc_cmd(*city, tb_col_adv_guild));
    // The menu was open for at least three frames, so values was really filled from it.
    EXPECT_GE(shown, 3);
    // The town's own entries, then the guild's: the fixed entries and the town list's features.
    const std::vector<int32_t> want{0, tag_rsv, tag_add_pc, tag_relv, tag_reskl, 0, gm_axp, gm_rise, fea_elite,
                                    fea_ret, fea_gold, 3, 0, 9, 0, fea_enh_items, fea_train, fea_hire, fea_bank,
                                    fea_deliver, fea_reserves};
    EXPECT_EQ(values, want);
}

TEST_P(GuildSvcShow, TheKitMenu)
{
    menu_shot("guild_kit_menu");
    guild_kit_menu(nullptr);
    EXPECT_GE(shown, 3);
    // Compared with the town's menu, the fixed entries come last, the rise is missing and the
    // escape is listed. The return point stands among the features here, as it teleports when used
    // away from a town.
    const std::vector<int32_t> want{fea_gold, 3, 0, 9, 0, fea_enh_items, fea_train, fea_hire, fea_ret, fea_escape,
                                    fea_bank, fea_deliver, 0, gm_axp, fea_elite};
    EXPECT_EQ(values, want);
}

TEST_P(GuildSvcShow, TheTrainingSkillChooser)
{
    guild_db().feas[fea_train].v = 2;
    skls_life = {40, 3003, 3004, 3005, 3033};
    int chooser = 0;
    // Replaces drive() completely, as the chooser has to stay open until it has been drawn. It
    // picks the second member, ticks the second skill on the list's first frame and draws on the
    // third.
    app_hooks().layout = [&] {
        wnd_t* top = modal_top();
        if (top == sel_pc_dlg_wnd()) {
            if (++pc_frames == 3)
                click_item(sel_pc_dlg_list(), 1);
            return;
        }
        if (auto* d = dynamic_cast<chks_dlg_t*>(top)) {
            if (++chooser == 1)
                d->list->toggle_check(1);
            if (chooser == 3) {
                frame();
                save_sized("guild_train_skills");
                EXPECT_EQ(d->max_n, 2);
                // The member has none of the five life skills, so all of them are offered, while
                // only two may be ticked.
                EXPECT_EQ(d->list->items.size(), 5u);
                end_modal(modal_cancel);
            }
        }
    };
    use(fea_train, true);
    EXPECT_EQ(chooser, 3);
    EXPECT_EQ(fea_uses(fea_train), 1) << "cancelled";
}

// Every TEST_P above runs once for each size.
INSTANTIATE_TEST_SUITE_P(Sizes, GuildSvcShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}));

// The return point's teleport on a generated world of grass.
class GuildTeleportTest : public WldSceneKit {
protected:
    void SetUp() override
    {
        WldSceneKit::SetUp();
        load_guild_features();
        guild_reset();
        guild_st().alv = 1;
        // Two uses, one for each of the two teleports in the last test.
        guild_st().feas = {fea_ret, 2, 2};
        gen_world({40, 30}, {5, 5});
        scene = enter_scene();
        // Accepts every confirmation and counts them. Other boxes are left alone, as the teleports
        // are expected to open none.
        app_hooks().layout = [this] {
            box_slot_t* cfm = box_slot("cfm");
            if (cfm && cfm->busy) {
                ++asked;
                end_modal(modal_ok);
            }
        };
    }
    void TearDown() override
    {
        app_hooks().layout = nullptr;
        ani_mgr().clear();
        // Put back here from the copies taken at construction, before the base fixture tears down
        // its world.
        guild_st() = st_;
        guild_db() = db_;
        WldSceneKit::TearDown();
    }
    wsite_t* town_at(pt_t c, bool hall)
    {
        // Cities only, which may serve as a destination. The hall flag decides whether they do.
        wsite_t* s = site_create(c, st_cty, 0, Str(u"T"));
        if (hall)
            s->flags |= sf_adv_guild;
        return s;
    }
    wld_scene_t* scene = nullptr;
    int asked = 0;

private:
    guild_state_t st_ = guild_st();
    guild_db_t db_ = guild_db();
};

TEST_F(GuildTeleportTest, EscapeOnTheWorldMapLeavesThePartyWhereItIs)
{
    guild_st().feas = {fea_escape, 1, 1};
    const pt_t at = plyr_wld_pty().pt;
    fea_use(fea_escape, false);
    EXPECT_EQ(asked, 1);
    // On the world map there is no site to leave, so the position stays, yet the confirmed use is
    // still spent.
    EXPECT_EQ(plyr_wld_pty().pt, at);
    // Accepts both outcomes of spending the last use: the feature removed, or kept with 0 uses.
    EXPECT_FALSE(has_fea(fea_escape) && fea_uses(fea_escape) > 0) << "one use spent";
}

TEST_F(GuildTeleportTest, ToTheNearestGuildHallWithoutAReturnPointElseToTheReturnPoint)
{
    town_at({8, 7}, false);                 // nearest, but no guild hall
    // Further away than the plain town but nearer than the other hall, so it is the right
    // destination only if both distance and hall are considered.
    wsite_t* hall = town_at({20, 12}, true);
    wsite_t* far = town_at({35, 25}, true);
    fea_use(fea_ret, false);
    EXPECT_EQ(asked, 1);
    const rect_t r = site_rect(*hall);
    // For an area whose top row is 12 and which is two rows high, the party would arrive on row 12
    // + 2 - 1 = 13.
    EXPECT_EQ(plyr_wld_pty().pt, (pt_t{r.x, r.y + r.h - 1})) << "the left column and bottom row of the hall's area";
    EXPECT_EQ(fea_uses(fea_ret), 1);

    // The party now stands at the nearer hall, so arriving at the far one shows that a set return
    // point comes before distance.
    guild_st().fea_ret = far->id;
    fea_use(fea_ret, false);
    const rect_t f = site_rect(*far);
    EXPECT_EQ(plyr_wld_pty().pt, (pt_t{f.x, f.y + f.h - 1}));
    EXPECT_EQ(fea_uses(fea_ret), 0);
}

}  // namespace guild_svc_test
