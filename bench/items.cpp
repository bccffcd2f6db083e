// Items: the random effects of a new weapon, and the prices and weights a shop list asks for.
#include <benchmark/benchmark.h>

#include <vector>

#include <filesystem>
#include <memory>

#include "base/path.h"
#include "base/rnd.h"
#include "base/utf.h"
#include "gui_stage.h"
#include "items/bag_ops.h"
#include "items/bag_sort.h"
#include "items/bank.h"
#include "items/ie.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_db.h"
#include "items/itm_price.h"
#include "items/loot.h"
#include "items/stock.h"
#include "rules/session.h"
#include "units/ui/u_bag_wnd.h"
#include "units/ui/u_itm_line.h"
#include "units/party/u_pty_load.h"
#include "units/stats/u_stat_q.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace {

// Template ids of the benchmark.
constexpr int32_t items_bench_sword = 7001, items_bench_amr = 7002, items_bench_ring = 7003, items_bench_arrow = 7004,
                  items_bench_gem = 7005;

// Places the benchmark's templates in the item database for its lifetime.
struct items_bench_db_t {
    // Works on the one database itm_db() returns, so it empties that first and no template of an
    // earlier benchmark stays. Only by_id is filled: the type and named lists that the loot data
    // below also sets stay as the clearing leaves them. Names are left out too, until name_all
    // gives them.
    items_bench_db_t()
    {
        itm_db_clear();
        itm_db_t& db = itm_db();
        itm_t& sword = db.by_id[items_bench_sword];
        sword.t = 1;
        sword.cost = 15;
        sword.wt = 4;
        sword.wpn.hands = 1;
        sword.wpn.dmg.types = 1u << 1;
        itm_t& amr = db.by_id[items_bench_amr];
        amr.t = 4;
        amr.sub = 2;
        amr.cost = 150;
        amr.wt = 30;
        itm_t& ring = db.by_id[items_bench_ring];
        ring.t = 15;
        // Flag 0x20 goes together with the bes list, as in the Lua templates of the game data
        // benchmark, where each template has both or neither.
        ring.f = 0x20;
        ring.rare = 3;
        ring.bes = {28, 50, 0, 0};
        itm_t& arrow = db.by_id[items_bench_arrow];
        arrow.t = 3;
        arrow.cost = 1;
        arrow.wt = 0.15;
        itm_t& gem = db.by_id[items_bench_gem];
        gem.t = 21;
        gem.cost = 100;
        gem.wt = 0.1;
    }
    // Empties the shared database again. The benchmarks declare this object first, so it is
    // destroyed last, after the item vectors and the stage that may still use its templates.
    ~items_bench_db_t() { itm_db_clear(); }

    // Gives the templates their names, for the benchmarks that build display texts.
    void name_all() const
    {
        // Writes to the shared database, not to a member, which is why the method can be const.
        // The entries were made by the constructor.
        itm_db_t& d = itm_db();
        d.by_id[items_bench_sword].n = u"Longsword";
        d.by_id[items_bench_amr].n = u"Chain Shirt";
        d.by_id[items_bench_ring].n = u"Ring of Warding";
        d.by_id[items_bench_arrow].n = u"Arrow";
        d.by_id[items_bench_gem].n = u"Garnet";
    }
};

void BM_RollIesPlus5Weapon(benchmark::State& state)
{
    items_bench_db_t db;
    // Seeded once, before the loop: a roll that draws from this generator goes on through its
    // sequence from pass to pass instead of repeating one result.
    crt_srand(12345);
    itm2_t it(items_bench_sword, 1);
    it.enh = 5;
    for (auto _ : state) {
        // Each pass starts with no effects; without this the second roll would begin with the
        // slots filled by the first.
        it.clear_ies();
        it.roll_ies(4);
        benchmark::DoNotOptimize(it.ies);
    }
}
BENCHMARK(BM_RollIesPlus5Weapon);

void BM_IesPriceTwoSlotsToRoll(benchmark::State& state)
{
    items_bench_db_t db;
    itm2_t it(items_bench_sword, 1);
    it.enh = 3;
    // No roll_ies call follows, so both slots still hold the marker for an effect yet to be rolled
    // when the pricing starts.
    it.ies[0] = it.ies[1] = ie_id_to_roll;
    for (auto _ : state) benchmark::DoNotOptimize(it.ies_price());
}
BENCHMARK(BM_IesPriceTwoSlotsToRoll);

void BM_ValueAndWeightShopList1000(benchmark::State& state)
{
    items_bench_db_t db;
    crt_srand(777);
    const int32_t ids[] = {items_bench_sword, items_bench_amr, items_bench_ring, items_bench_arrow, items_bench_gem};
    std::vector<itm2_t> shop;
    for (int i = 0; i < 1000; ++i) {
        // The remainders mix the properties: item 33 is an arrow stack of 6 with enhancement 3,
        // rolled effects and the masterwork flag. The reference lasts only until the next
        // emplace_back, which may move the vector's storage, so the item is finished within its
        // own pass.
        itm2_t& it = shop.emplace_back(ids[i % 5], 1 + i % 7);
        it.enh = i % 6;
        if (i % 3 == 0) it.roll_ies(2);
        if (i % 11 == 0) it.flags |= itm_f_mw;
    }
    for (auto _ : state) {
        double sum = 0;
        // Both results go into the sum handed to DoNotOptimize, so the compiler can't drop either
        // call.
        for (const itm2_t& it : shop) sum += it.value() + it.weight();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ValueAndWeightShopList1000);

// Display names of a bag page and a half: enhanced, masterwork, plain and worn items.
void BM_DispName200(benchmark::State& state)
{
    items_bench_db_t db;
    // Must come before the names are built, as the constructor leaves the templates unnamed.
    db.name_all();
    crt_srand(4242);
    const int32_t ids[] = {items_bench_sword, items_bench_amr, items_bench_ring, items_bench_arrow, items_bench_gem};
    std::vector<itm2_t> bag;
    for (int i = 0; i < 200; ++i) {
        // Item 21, for example, is armour with enhancement 1, the masterwork flag and a rolled
        // effect. Of the 200 items, 67 are masterwork and 29 get a roll.
        itm2_t& it = bag.emplace_back(ids[i % 5], 1);
        it.enh = i % 4;
        if (i % 3 == 0) it.flags |= itm_f_mw;
        if (i % 7 == 0) it.roll_ies(1);
    }
    for (auto _ : state) {
        size_t n = 0;
        for (const itm2_t& it : bag) n += static_cast<size_t>(it.disp_name().len());
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_DispName200);
void BM_PartyLoad200Slots6Members(benchmark::State& state)
{
    items_bench_db_t db;
    plyr_pty_t& p = plyr_pty();
    // The party is shared by the whole program, so members and goods left by another benchmark
    // must go before these are added.
    p.clear();
    const int32_t ids[] = {items_bench_sword, items_bench_amr, items_bench_ring, items_bench_arrow, items_bench_gem};
    for (int i = 0; i < 6; ++i) {
        auto u = std::make_unique<unit_t>();
        u->id = 1001 + i;
        u->hp = 10;
        u->drv[drv_abi] = 12 + i;
        u->drv[drv_sz] = 5;
        // The start shifts by one for each member: the first wears sword, armour, ring, arrow,
        // gem, sword, armour, ring, and the second begins with the armour.
        for (int s = 0; s < 8; ++s) u->eqpts.eqps[static_cast<size_t>(s)] = itm2_t(ids[(i + s) % 5], 1);
        // Hands the unit over to the party; u is empty afterwards, so everything must be set on it
        // before this line.
        p.add_owned(std::move(u));
    }
    // Fills the slots the bag has after clear and does not resize it. Slot 23 gets 4 arrows: 23 %
    // 5 = 3 and 1 + 23 % 20 = 4.
    for (size_t i = 0; i < p.bag.size(); ++i) p.bag[i] = itm2_t(ids[i % 5], 1 + static_cast<int32_t>(i % 20));
    for (int i = 0; i < 20; ++i) p.goods.emplace_back(items_bench_gem, 3);
    p.sup = 40;
    for (auto _ : state) {
        // The result is not returned but read back through pty_load().
        party_load();
        benchmark::DoNotOptimize(pty_load().load);
    }
    p.clear();
}
BENCHMARK(BM_PartyLoad200Slots6Members);

void BM_ItmVecSort500(benchmark::State& state)
{
    items_bench_db_t db;
    crt_srand(4321);
    const int32_t ids[] = {items_bench_sword, items_bench_amr, items_bench_ring, items_bench_arrow, items_bench_gem,
                           itm_id_gold,       itm_id_supplies};
    std::vector<itm2_t> base;
    for (int i = 0; i < 500; ++i) {
        itm2_t& it = base.emplace_back(ids[i % 7], 1 + i % 9);
        it.enh = (i * 7) % 6;
        it.mat = (i * 3) % 4;
        it.uniq = i % 50;  // a tenth of the stacks merge
    }
    for (auto _ : state) {
        // The sort works in place, so each pass takes a new copy of the unsorted list; otherwise
        // later passes would sort a sorted one. The copying is part of the measured time.
        std::vector<itm2_t> v = base;
        itm_vec_sort(v);
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_ItmVecSort500);

void BM_BankSaveLoad10Pages(benchmark::State& state)
{
    items_bench_db_t db;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ombrath_bench_bank";
    std::filesystem::create_directories(dir);
    const Str folder = str_cat_wcs(Str(wide_from_utf8(dir.string()).c_str()), u"/");
    // The save version is a global: it is set to the current one for the files written here and
    // put back at the end.
    const int32_t keep_ver = save_ver;
    save_ver = save_ver_current;
    bank_init_defaults();
    bank_reset();
    bank().store.opened = 10;
    bank().gp = 123456.78;
    // Fills every other slot with a different count: slot 0 holds 1 arrow, slot 2 holds 3, slot 4
    // holds 5. The odd slots stay as bank_reset left them.
    for (size_t i = 0; i < bank().items.size(); i += 2) bank().items[i] = itm2_t(items_bench_arrow, 1 + static_cast<int32_t>(i));
    for (auto _ : state) {
        // Set again on every pass, so that each save starts with the same mark whatever the save
        // and load before it left there.
        bank().changed = true;
        bank_save(folder);
        bank_load(folder);
        benchmark::DoNotOptimize(bank().gp);
    }
    bank_reset();
    save_ver = keep_ver;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BankSaveLoad10Pages)->Unit(benchmark::kMicrosecond);

// Loot benchmark data: worn items, raw materials and a chest placed by hand with the id lists the
// loot makers and the smith's stock read (built-in weapons and armour as gear).
struct loot_bench_db_t {
    loot_bench_db_t()
    {
        itm_db_clear();
        itm_db_t& db = itm_db();
        // Enters a template by id and also under its type, pushing to type_ids and type_drops
        // together so that an id and its drop keep the same index. Returns the template for
        // setting further fields.
        auto put = [&](int32_t id, int32_t t, int32_t rare, int32_t tier, int32_t drop) -> itm_t& {
            itm_t& tp = db.by_id[id];
            tp.t = t;
            tp.rare = rare;
            tp.tier = tier;
            tp.drop = drop;
            db.type_ids[size_t(t)].push_back(id);
            db.type_drops[size_t(t)].push_back(drop);
            return tp;
        };
        // One worn item for each type from 5 to 16. With i = 7 this is id 7107 of type 12, rare 4,
        // tier 3 and drop 3.
        for (int32_t i = 0; i < 12; ++i) put(7100 + i, 5 + i, 2 + i % 5, i % 4, 3);
        put(3101, 19, 1, 0, 3).cost = 3;
        put(3102, 22, 2, 0, 1).cost = 40;
        put(3103, 24, 1, 0, 2).cost = 2;
        itm_t& chest = put(8101, 17, 0, 0, 1);
        chest.bag_loot = {std::vector<int32_t>{60, 40}, {100, 50}, {111, 112, 113, 130, 140}, {3, 4, 2, 2, 2}, {0, 8, 0, 0, 0}};
        // Stores the ids at the index the name has in itm_list_names. A name not found there
        // stores nothing and reports nothing, so the spelling must match exactly.
        auto list = [&](std::string_view name, std::vector<int32_t> ids) {
            for (size_t i = 0; i < itm_list_names.size(); ++i)
                if (name == itm_list_names[i]) db.lists[i] = ids;
        };
        const std::vector<int32_t> wond = {7100, 7101, 7102, 7103, 7104, 7105, 7106, 7107, 7108, 7109, 7110, 7111};
        list("_itms_wond", wond);
        list("_itms_wond_base", wond);
        list("itms_wpn_amr", {27, 28, 33, 60, 63, 68, 70, 74, 75});
        list("itms_wpn_amr_2", {27, 28, 33, 60, 63, 68, 70, 74, 75});
        list("itms_wpn_amr_amo_2", {27, 28, 33, 60, 63, 68, 70, 166, 167});
        list("itms_amo", {166, 167, 168});
        list("main_ress", {3101, 3103});
        // The types given to materials 3101, 3102 and 3103 above; keep the two in step.
        list("valid_mat_tps", {19, 22, 24});
        for (const char* l : {"_itms_mat_a_vlg", "_itms_mat_a_cty", "_itms_mat_a_cpt", "_itms_mat_b_cty", "_itms_mat_b_cpt",
                              "_itms_mat_c_cty", "_itms_mat_c_cpt"})
            list(l, {3101, 3102, 3103});
    }
    ~loot_bench_db_t() { itm_db_clear(); }
};

void BM_ChestContentsSeeded(benchmark::State& state)
{
    loot_bench_db_t db;
    itm2_t chest;
    chest.set(8101, 1);
    chest.lv = 9;
    int32_t seed = 1;
    for (auto _ : state) {
        // A different seed on each pass, counting from 1, so the chests vary while every run goes
        // through the same series.
        chest.seed = seed++;
        std::vector<itm2_t> v;
        chest_contents(v, chest);
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_ChestContentsSeeded);

void BM_TreasureSeeded(benchmark::State& state)
{
    loot_bench_db_t db;
    // Seeded outside the loop, so draws from this generator continue across passes and the
    // treasures are not one repeated case.
    rnd_seed(4242);
    for (auto _ : state) {
        std::vector<itm2_t> v;
        treasure(v, 7, 4, 100);
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_TreasureSeeded);

void BM_StockSmithSiteLevel8(benchmark::State& state)
{
    loot_bench_db_t db;
    rnd_seed(4242);
    for (auto _ : state) {
        std::vector<itm2_t> v;
        stock_smith(v, 12, 8);
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_StockSmithSiteLevel8)->Unit(benchmark::kMicrosecond);

// Sorting 500 slots of a bank by type, reversed, value of the stack, with empty slots between.
void BM_BagSort500Slots(benchmark::State& state)
{
    items_bench_db_t db;
    const int32_t ids[] = {items_bench_sword, items_bench_amr, items_bench_ring, items_bench_arrow, items_bench_gem};
    std::vector<itm2_t> base(500);
    for (size_t i = 0; i < base.size(); ++i)
        if (i % 4 != 3) base[i] = itm2_t(ids[i % 5], 1 + static_cast<int32_t>(i % 13));
    const int32_t cfg = sort_bit(sb_type) | sort_bit(sb_des) | sort_bit(sb_sum);
    for (auto _ : state) {
        std::vector<itm2_t> v = base;
        bag_sort_range(v, cfg);
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_BagSort500Slots)->Unit(benchmark::kMicrosecond);

// Refilling the bank window's list with a full page (icons looked up again).
void BM_BagWndPageRefill(benchmark::State& state)
{
    items_bench_db_t db;
    // Made before the window, which needs the desktop as its parent, and after the templates, so
    // that it is torn down while they still exist.
    gui_bench_stage_t stage;
    bank_init_defaults();
    bank_reset();
    bank().store.opened = 2;
    // Pages count from 0 and hold 50 slots, so page 1 is the second one, slots 50 to 99, which the
    // loop below fills.
    bank().store.page = 1;
    const int32_t ids[] = {items_bench_sword, items_bench_amr, items_bench_ring, items_bench_arrow, items_bench_gem};
    for (size_t i = 50; i < 100; ++i) bank().items[i] = itm2_t(ids[i % 5], 1 + static_cast<int32_t>(i % 9));
    // Not destroyed here: the stage's destructor clears the windows with ui_destroy_all.
    bag_wnd_t* w = bag_wnd_make(1, &ui_desktop_wnd(), 0);
    for (auto _ : state) {
        w->refresh();
        benchmark::DoNotOptimize(w->list->items.data());
    }
    bank_reset();
}
BENCHMARK(BM_BagWndPageRefill)->Unit(benchmark::kMicrosecond);
// Item lines of a shop list of 1000 items: link, icon, name, count, buy price with weight, value.
void BM_ItmLines1000(benchmark::State& state)
{
    items_bench_db_t db;
    db.name_all();
    crt_srand(4242);
    const int32_t ids[] = {items_bench_sword, items_bench_amr, items_bench_ring, items_bench_arrow, items_bench_gem};
    std::vector<itm2_t> shop;
    for (int i = 0; i < 1000; ++i) {
        // Item 49, for example, is a stack of 10 gems with enhancement 1 and a rolled effect.
        itm2_t& it = shop.emplace_back(ids[i % 5], 1 + i % 40);
        it.enh = i % 4;
        if (i % 7 == 0) it.roll_ies(1);
    }
    const uint32_t flags = il_cnt_many | il_buy | il_weight | il_value | 0x100;
    for (auto _ : state) {
        size_t n = 0;
        for (const itm2_t& it : shop) n += static_cast<size_t>(mk_itm_line(it, flags).len());
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ItmLines1000)->Unit(benchmark::kMillisecond);

}  // namespace
