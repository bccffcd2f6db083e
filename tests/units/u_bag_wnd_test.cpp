// Bag windows and their dialogs over the bundled texts and pictures: page buttons greyed beyond
// the opened pages, clicks that move a stack to the partner, the storage dialog's first page, the
// warehouse's padding, quantities and load; and the frames of the storage dialog and the
// items-received dialog, saved as PNGs into OMBRATH_FRAME_DIR when that is set.
#include "units/ui/u_bag_wnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/lua_sc.h"
#include "base/utf.h"
#include "gui/wnd_kit.h"
#include "items/itm_opts.h"
#include "items/bank.h"
#include "items/itm.h"
#include "items/itm_db.h"
#include "units/ui/u_itm_ui.h"
#include "units/ui/u_itms_dlg.h"
#include "support/hook_census_gen.h"
#include "units/party/u_pty_gold.h"
#include "units/progress/u_lv_dev.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "units/party/u_pty_load.h"
#include "units/party/u_pty.h"

namespace bag_wnd_test {

namespace fs = std::filesystem;

// Templates, keyed to the bundled icons of their folders.
constexpr int32_t salve = 4001;   // consumable
constexpr int32_t sword = 4002;   // weapon
constexpr int32_t bow = 4003;     // weapon of another group
constexpr int32_t potion = 4004;  // consumable, rarity 3
constexpr int32_t boots = 4005;   // worn item, rarity 4
constexpr int32_t goblet = 4006;  // trade goods
constexpr int32_t wand = 4007;    // worn item with 10 uses, rarity 5
constexpr int32_t chest = 8020;   // chest with a lock
constexpr int32_t ore = 3220;     // raw material
constexpr int32_t rations = 4008; // consumable, rarity 2

class BagWndTest : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        fs::copy(test_env::bundled_program_dir() / "text", prog.path() / "text", fs::copy_options::recursive);
        script_context().open();
        lua_open_all();
        itm_db_clear();
        const struct {
            int32_t id, t, sub;
            const char* key;
            double cost, wt;
            int32_t rare;
        } tpl[] = {{salve, 18, 0, "c_salve", 5, 1, 1},   {sword, 1, 2, "swd_m", 15, 4, 1},
                   {bow, 1, 9, "bow_x_s", 40, 3, 1},      {potion, 18, 0, "c_smoke_stick", 50, 1, 3},
                   {boots, 8, 0, "w_boot_road", 300, 1, 4}, {goblet, 33, 0, "a_goblet", 80, 2, 1},
                   {wand, 15, 0, "w_circlet_star", 900, 1, 5}, {chest, 17, 0, "b_chest_small", 0, 10, 1},
                   {ore, 22, 0, "r_iron_ore", 4, 10, 1},  {rations, 18, 1, "c_rations", 2, 1, 2}};
        for (const auto& t : tpl) {
            itm_t& p = itm_db().by_id[t.id];
            p.t = t.t;
            p.sub = t.sub;
            p.cost = t.cost;
            p.wt = t.wt;
            p.rare = t.rare;
            p.k = str_from_utf8(t.key);
            p.n = p.k;
            itm_db().by_key[t.key] = t.id;
        }
        itm_db().by_id[wand].max_uses = 10;
        itm_db().by_id[chest].lock_dc = 25;
        plyr_pty().clear();
        bank_init_defaults();
        bank_reset();
        itm_rare_bg = 0;
        pty_load() = pty_load_t();
    }
    void TearDown() override
    {
        WndRenderKit::TearDown();
        bank_reset();
        plyr_pty().clear();
        itm_rare_bg = 0;
        pty_load() = pty_load_t();
        itm_db_clear();
        script_context().close();
        std::error_code ec;
        fs::current_path(cwd_, ec);
    }
    // Lays out a window and its children.
    static void lay_out_tree(wnd_t* w)
    {
        w->layout();
        for (wnd_t* c : w->children) lay_out_tree(c);
    }
    // Three bank pages opened, page 2 current, a bank and a bag with some of everything.
    static void stock()
    {
        bank_t& b = bank();
        b.store.opened = 3;
        b.store.page = 1;
        itm2_t* p = b.store.items + 50;
        p[0] = itm2_t(ore, 40);
        p[1] = itm2_t(sword, 1);
        p[1].enh = 2;
        p[2] = itm2_t(potion, 12345);
        p[3] = itm2_t(wand, 1);
        p[3].uses = 4;
        p[4] = itm2_t(chest, 1);
        p[5] = itm2_t(bow, 1);
        p[6] = itm2_t(boots, 1);
        p[8] = itm2_t(salve, 7);
        p[9] = itm2_t(rations, 20);
        p[12] = itm2_t(salve, 3);
        b.store.sort_cfg = sort_bit(sb_type);
        bag_store_sort(b.store);
        plyr_pty().bag[0] = itm2_t(sword, 1);
        plyr_pty().bag[1] = itm2_t(salve, 2);
    }

    fs::path cwd_ = fs::current_path();
};

TEST_F(BagWndTest, PagesGreyedBeyondTheOpenedAndClicksMoveToThePartner)
{
    stock();
    dlg2_t* d = storage_dlg_make();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(storage_dlg_make(), d) << "made once and kept";
    bank_wnd_t* bw = storage_bank_wnd();
    my_bag_wnd_t* mw = storage_bag_wnd();
    ASSERT_TRUE(bw && mw);
    EXPECT_EQ(bw->partner, mw);
    EXPECT_EQ(mw->partner, bw);
    ASSERT_EQ(bw->pages->count(), 10);
    for (int32_t p = 0; p < 10; ++p) {
        EXPECT_EQ(bw->pages->items[size_t(p)]->disabled(), p >= 3) << "page " << p + 1;
        EXPECT_EQ(bw->pages->items[size_t(p)]->marked(), p == 1) << "page " << p + 1;
    }
    for (li_t* li : mw->pages->items) EXPECT_FALSE(li->disabled()) << "the party bag greys nothing";
    EXPECT_EQ(bw->list->itm_at(0), &bank().items[50]) << "the list shows the current page";

    bw->set_page(5);
    EXPECT_EQ(bank().store.page, 1) << "a page not bought cannot be opened";
    bw->set_page(2);
    EXPECT_EQ(bw->list->itm_at(0), &bank().items[100]);
    bw->set_page(1);

    // The salves (7 and 3 were sorted next to each other) go to the bag's stack of 2.
    int32_t salve_cell = -1;
    for (int32_t i = 0; i < 50; ++i)
        if (bank().items[50 + size_t(i)].id == salve) {
            salve_cell = i;
            break;
        }
    ASSERT_GE(salve_cell, 0);
    const int32_t n = bank().items[50 + size_t(salve_cell)].count();
    bank().changed = false;
    bw->list->click_item(salve_cell, 1);
    EXPECT_EQ(bank().items[50 + size_t(salve_cell)].id, 0) << "the whole stack moved";
    EXPECT_EQ(plyr_pty().bag[1].count(), 2 + n);
    EXPECT_TRUE(bank().changed);
    mw->list->click_item(0, 1);
    EXPECT_EQ(plyr_pty().bag[0].id, 0);
    EXPECT_NE(bank().store.find_id(sword), nullptr) << "a bag click deposits";
}

TEST_F(BagWndTest, MenuEntriesRunOnTheWindowsAndEveryListFollows)
{
    stock();
    dlg2_t* d = storage_dlg_make();
    ASSERT_NE(d, nullptr);
    d->show(true);
    bank_wnd_t* bw = storage_bank_wnd();
    my_bag_wnd_t* mw = storage_bag_wnd();
    mw->store->page = 2;
    mw->refresh();
    bank().changed = false;
    const std::vector<bm_ent_t> more = more_menu_ents(3, 10, true, {}, false);
    bw->run_entry(more[2], -1);  // "s_mov_no_ammo"
    EXPECT_EQ(bank().mov_no_ammo, 1);
    EXPECT_TRUE(bank().changed);
    bw->run_entry(more[2], -1);
    EXPECT_EQ(bank().mov_no_ammo, 0);

    // Withdraw the bank's page into the bag's third page: the bag's list shows it at once.
    const std::vector<bm_ent_t> tr = transfer_menu_ents(true, false, false);
    ASSERT_EQ(tr[3].arg, mv_from_me);
    bw->run_entry(tr[3], -1);
    EXPECT_EQ(bank().items[50].id, 0);
    const itm2_t* first = mw->list->itm_at(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, &plyr_pty().bag[100]);
    EXPECT_EQ(first->id, sword) << "the bag's list shows what came in";
    EXPECT_NE(mw->list->items[0]->icon, nullptr);

    // The sort menu's rarity choice flips the switch and sorts nothing.
    const std::vector<bm_ent_t> sm = sort_menu_ents(bw->store->sort_cfg, false);
    bw->run_entry(sm.back(), -1);
    EXPECT_EQ(itm_rare_bg, 1);
    bw->run_entry(sm[3], -1);  // by value
    EXPECT_EQ(bw->store->sort_cfg & sort_key_mask, sort_bit(sb_cost));
}

TEST_F(BagWndTest, StorageOffersPageOneFirstAndStopsWhenRefused)
{
    app_hooks().layout = [] { end_modal(modal_cancel); };
    EXPECT_FALSE(storage_dlg_open()) << "the first page refused";
    EXPECT_EQ(storage_bank_wnd(), nullptr) << "no dialog made";
    EXPECT_EQ(bank().store.opened, 0);
    bank().store.opened = 2;
    bank().changed = false;
    EXPECT_TRUE(storage_dlg_open());
    EXPECT_TRUE(bank().changed);
    EXPECT_NE(storage_bank_wnd(), nullptr);
}

// With the confirmation seam empty, a payment asks through the standard box: OK pays, Cancel keeps
// the purse as it was.
TEST_F(BagWndTest, APaymentAsksThroughTheStandardBox)
{
    hook_state_guard_t hooks;
    gold_hooks().confirm = {};
    plyr_pty().gold = 100.0;
    int boxes = 0;
    app_hooks().layout = [&] {
        if (modal_top() == nullptr) return;
        ++boxes;
        end_modal(modal_cancel);
    };
    EXPECT_FALSE(pty_gold_confirm_pay(30.0, Str(), 0));
    EXPECT_EQ(plyr_pty().gold, 100.0);
    app_hooks().layout = [&] {
        if (modal_top() == nullptr) return;
        ++boxes;
        end_modal(modal_ok);
    };
    EXPECT_TRUE(pty_gold_confirm_pay(30.0, Str(), 0));
    EXPECT_EQ(plyr_pty().gold, 70.0);
    EXPECT_EQ(boxes, 2);
}

// With the track-box seam empty, raising the party asks the level through the standard track box;
// a cancel leaves every level as it was.
TEST_F(BagWndTest, RaisingThePartyAsksTheLevelThroughTheTrackBox)
{
    hook_state_guard_t hooks;
    u_lv_dev_hooks().trk_box = {};
    xp_tables_init();
    unit_t m;
    m.bld = 1;
    m.lv = 1;
    m.hp = 10;
    m.xp = xp_for_lv(3);
    xp_hooks().pty_members = [&] { return std::vector<unit_t*>{&m}; };
    int boxes = 0;
    app_hooks().layout = [&] {
        if (modal_top() == nullptr) return;
        ++boxes;
        end_modal(modal_cancel);
    };
    EXPECT_EQ(plyr_pty_lv_up_dlg(false), 0);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(m.lv, 1);
}

// A scene that counts how often it is asked to look again at what lies under the mouse.
class hover_count_scene_t : public scene_t {
public:
    explicit hover_count_scene_t(int& n) : n_(n) {}
    void refresh_hover() override { ++n_; }

private:
    int& n_;
};

// With the rescan seam empty, a payment that may change what lies under the mouse has the current
// scene look again, once; one without that flag does not.
TEST_F(BagWndTest, APaymentHasTheSceneLookAgainUnderTheMouse)
{
    hook_state_guard_t hooks;
    gold_hooks().rescan_mouse = {};
    plyr_pty().gold = 100.0;
    int looks = 0;
    activate_scene(std::make_unique<hover_count_scene_t>(looks));
    const int before = looks;
    EXPECT_TRUE(pty_gold_spend_ntf(10.0, 0));
    EXPECT_EQ(looks, before);
    EXPECT_TRUE(pty_gold_spend_ntf(10.0, gold_ntf_rescan));
    EXPECT_EQ(looks, before + 1);
    EXPECT_EQ(plyr_pty().gold, 80.0);
    delete_scenes();
}

TEST_F(BagWndTest, WarehousePadsMovesByKeysAndCountsTheLoad)
{
    std::vector<itm2_t> v{itm2_t(goblet, 3), itm2_t(), itm2_t(goblet, 4), itm2_t(ore, 2)};
    wh_pad(v);
    ASSERT_EQ(v.size(), 50u);
    EXPECT_EQ(v[0].count() + v[1].count(), 9) << "merged and sorted";
    EXPECT_EQ(v[2].id, 0);

    static int32_t asked_start = 0;
    static int32_t answer = 0;
    const qty_box_fn box = [](int32_t, int32_t, int32_t s) {
        asked_start = s;
        return answer;
    };
    const struct {
        int32_t count;
        bool shift, ctrl;
        int32_t answer;
        int32_t moved, start;
    } rows[] = {
        {25, true, false, 6, 6, 10}, {4, true, false, 2, 2, 4}, {25, true, false, 0, 0, 10},
        {25, false, true, 0, 25, 0}, {25, false, false, 0, 1, 0},
    };
    for (const auto& r : rows) {
        itm2_t src(goblet, r.count);
        std::vector<itm2_t> to;
        asked_start = 0;
        answer = r.answer;
        EXPECT_EQ(wh_move(src, to, r.shift, r.ctrl, box), r.moved) << r.count << (r.shift ? " shift" : "");
        EXPECT_EQ(asked_start, r.start) << "the box's preset";
        EXPECT_EQ(src.count(), r.count - r.moved);
    }
    pty_load().load = 500;
    pty_load().goods_wt = 120;
    EXPECT_EQ(wh_load({itm2_t(goblet, 10)}), 400) << "load - goods + the copy";
}

TEST_F(BagWndTest, WarehouseMovesClickedGoodsAndWritesTheCopyBackAtTheEnd)
{
    plyr_pty().goods = {itm2_t(goblet, 5), itm2_t(ore, 2)};
    bank().warehouse = {itm2_t(goblet, 1)};
    int frame = 0;
    size_t shown = 0;
    // The cell of the goblets in a list (the lists are sorted).
    const auto cell = [](itm_lv_t* l) {
        for (int32_t i = 0; i < l->count(); ++i)
            if (l->itm_at(i) && l->itm_at(i)->id == goblet) return i;
        return -1;
    };
    app_hooks().layout = [&] {
        ++frame;
        if (frame == 2) {
            shown = size_t(wh_goods_list()->count());
            input.set_key(SDLK_LCTRL, true);
            wh_goods_list()->click_item(cell(wh_goods_list()), 1);  // Ctrl: the whole stack of goblets
            input.set_key(SDLK_LCTRL, false);
        } else if (frame == 3) {
            wh_store_list()->click_item(cell(wh_store_list()), 1);  // one goblet back
        } else if (frame == 4) {
            end_modal(modal_cancel);
        }
    };
    warehouse_dlg_open();
    EXPECT_EQ(shown, 50u) << "padded to 50";
    int32_t goblets = 0;
    for (const itm2_t& it : plyr_pty().goods)
        if (it.id == goblet) goblets += it.count();
    EXPECT_EQ(frame, 4);
    EXPECT_EQ(goblets, 1) << "the copy replaced the party's goods";
    EXPECT_EQ(plyr_pty().goods.size(), 2u) << "merged and sorted, empty entries removed";
    int32_t stored = 0;
    for (const itm2_t& it : bank().warehouse)
        if (it.id == goblet) stored += it.count();
    EXPECT_EQ(stored, 5);
}

// The frames of the Show, at two screen sizes.
class BagWndShow : public BagWndTest, public ::testing::WithParamInterface<sz_t> {
protected:
    BagWndShow() { kit_size = GetParam(); }
    std::string tag() const { return std::to_string(kit_size.w) + "x" + std::to_string(kit_size.h); }
};

TEST_P(BagWndShow, StorageDialogOnTheSecondOfThreePages)
{
    stock();
    plyr_pty().gold = 1250;
    itm_rare_bg = 1;
    show_ground_scene_t::activate();
    dlg2_t* d = storage_dlg_make();
    ASSERT_NE(d, nullptr);
    d->show(true);
    lay_out_tree(&ui_desktop_wnd());
    d->update();
    storage_bag_wnd()->update();
    EXPECT_FALSE(storage_bag_wnd()->gold->text().empty()) << "the party's gold is shown";
    paint();
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr) save_frame("storage_dialog_" + tag() + ".png");
    const rect_t r = storage_bank_wnd()->list->item_rect(0);
    EXPECT_NE(pixel(r.x + 1, r.y + r.h / 2), 0xFF000000u) << "the first cell's ground is drawn round its icon";
    EXPECT_LE(d->x + d->w, kit_size.w) << "the dialog fits the screen";
    EXPECT_LE(d->y + d->h, kit_size.h);
}

TEST_P(BagWndShow, ItemsReceivedDialogWithElevenItems)
{
    show_ground_scene_t::activate();
    const int32_t ids[] = {sword, bow, potion, boots, rations, wand, chest, ore, salve, rations, salve};
    std::vector<itm2_t> v;
    for (int32_t id : ids) v.emplace_back(id, id == ore ? 30 : 1);
    v[1].enh = 1;
    v[5].uses = 7;
    itm_rare_bg = 1;
    int frame = 0;
    const std::string name = "items_received_" + tag() + ".png";
    app_hooks().layout = [&] {
        if (++frame == 3) {
            lay_out_tree(&ui_desktop_wnd());
            paint();
            if (std::getenv("OMBRATH_FRAME_DIR") != nullptr) save_frame(name);
            end_modal(modal_cancel);
        }
    };
    itms_got_dlg(v, igf_show, Str(), Str(u"The innkeeper hands over what the party left behind."));
    EXPECT_EQ(itms_dlg_list()->grid_rows, 4);
}

INSTANTIATE_TEST_SUITE_P(Screens, BagWndShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const ::testing::TestParamInfo<sz_t>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace bag_wnd_test
