// Town services: the buttons each town shows, the services menu's items and states, the licence
// by reputation before gold, the warehouse bought and given back, supplies to the capacity, the
// unit prices by party level, resurrection, and the workshops and guild entries.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "gui/box.h"
#include "rules/cls.h"
#include "base/str_test_util.h"
#include "scenes/town_fixture.h"
#include "scenes/town_svc.h"
#include "story/guild.h"
#include "story/guild_svc.h"
#include "story/job_prog.h"
#include "story/jobs.h"
#include "units/stats/u_stat_q.h"
#include "world/sup_mats.h"

namespace town_svc_test {

// Puts a town and the party into a chosen state through shared globals, then compares the buttons,
// menu entries, prices and refusals that the town functions derive from it. The fixture keeps
// copies of globals the tests change, binds the guild and job answers, and installs a layout hook
// that closes the confirmation box, so a purchase that waits for an answer returns within the
// test. A test sets the answer first, calls the town function, then checks gold and flags, since a
// refusal must leave both as they were.
class TownSvcTest : public TownFixture {
protected:
    void SetUp() override
    {
        TownFixture::SetUp();
        // The guild's rights and the held jobs answer from the story, as at start-up.
        guild_svc_bind();
        job_prog_bind();
        adv2_ = world_kind;
        feas_ = guild_st().feas;
        diff_ = adv_cfg.game_diff;
        // Every confirmation is answered by the test.
        app_hooks().layout = [this] {
            // The box is looked up by name on each layout pass and acted on only while busy, so
            // passes without an open confirmation change nothing and are not counted in asked.
            box_slot_t* cfm = box_slot("cfm");
            if (cfm && cfm->busy) {
                ++asked;
                // The hook holds the fixture, not a copy of the answer, so a test can change
                // answer between two calls.
                end_modal(answer);
            }
        };
    }
    void TearDown() override
    {
        // The hook captures this fixture and must be gone before the object is destroyed, or a
        // later layout pass would call into freed memory.
        app_hooks().layout = nullptr;
        world_kind = world_kind_t(adv2_);
        guild_st().feas = feas_;
        TownFixture::TearDown();
    }
    // Keeps the order of the buttons, so comparing the result checks their sequence as well as
    // which ones are shown.
    static std::vector<int32_t> ids(const std::vector<town_btn_state_t>& v)
    {
        std::vector<int32_t> out;
        for (const town_btn_state_t& b : v)
            out.push_back(b.id);
        return out;
    }
    // Returns a pointer into the given vector, or null when the id is absent. With a temporary
    // list the pointer holds only to the end of that full expression, so use it at once and do not
    // store it.
    static const town_btn_state_t* find(const std::vector<town_btn_state_t>& v, int32_t id)
    {
        for (const town_btn_state_t& b : v)
            if (b.id == id)
                return &b;
        return nullptr;
    }

    int asked = 0;
    int answer = modal_ok;

private:
    int adv2_ = 0;
    std::vector<int32_t> feas_;
    int32_t diff_ = 0;
};

// The buttons by town type, world, flags and difficulty.
struct btns_row_t {
    const char* what;
    int32_t type;
    // Cast to world_kind_t by the test: 0 in the rows named fixed, 1 in the generated ones.
    int gen;
    uint32_t flags;
    int32_t diff;
    // Expected ids in the order shown; the comparison fails on a swapped pair too.
    std::vector<int32_t> info, col;
};

// GoogleTest finds this by argument lookup and prints the row's name; without it a failing row
// would be shown as raw bytes.
void PrintTo(const btns_row_t& r, std::ostream* os) { *os << r.what; }

class TownBtns : public TownSvcTest, public ::testing::WithParamInterface<btns_row_t> {};

TEST_P(TownBtns, ShowAsTabled)
{
    const btns_row_t& r = GetParam();
    world_kind = world_kind_t(r.gen);
    adv_cfg.game_diff = r.diff;
    // Without guild rights the result depends on the row alone; the reserve button of the fixed
    // city then comes from its flags and type, not from a right.
    guild_st().feas.clear();
    wsite_t& s = town(r.type, 0, 0, 0);
    // Assigned, not or-ed, so flags set while the town was made cannot leak into the row.
    s.flags = r.flags;
    EXPECT_EQ(ids(town_info_btns(s)), r.info) << r.what;
    EXPECT_EQ(ids(town_col_btns(s)), r.col) << r.what;
}

INSTANTIATE_TEST_SUITE_P(
    Towns, TownBtns,
    ::testing::Values(
        // Fixed world: no business and no warehouse; a village trains and sells supplies.
        btns_row_t{"fixed village", st_vlg, 0, 0, 1, {tb_inf_sup}, {tb_col_svcs, tb_col_train}},
        btns_row_t{"fixed city with licence, bank and guilds", st_cty, 0, sf_licence | sf_bank | sf_adv_guild | sf_cft_guild, 1,
                   {tb_inf_mats, tb_inf_sup},
                   {tb_col_svcs, tb_col_rsv, tb_col_adv_guild, tb_col_cft_guild, tb_col_shops, tb_col_storage, tb_col_bank}},
        btns_row_t{"generated capital at difficulty 2", st_cpt, 1, sf_licence, 2, {tb_inf_bus, tb_inf_mats, tb_inf_sup},
                   {tb_col_svcs, tb_col_res}},
        btns_row_t{"generated capital with the warehouse here", st_cpt, 1, sf_licence | sf_warehouse, 1,
                   {tb_inf_bus, tb_inf_wh, tb_inf_mats, tb_inf_sup}, {tb_col_svcs, tb_col_wh}},
        btns_row_t{"city without its licence", st_cty, 1, 0, 1, {tb_inf_bus, tb_inf_lic, tb_inf_mats, tb_inf_sup}, {tb_col_svcs}},
        btns_row_t{"fort", st_frt, 1, 0, 2, {tb_inf_bus, tb_inf_sup}, {tb_col_svcs}}));

TEST_F(TownSvcTest, WarehouseAndReserveFollowTheGuildsRights)
{
    world_kind = wk_generated;
    wsite_t& s = town(st_cty, 0, 0, 0);
    EXPECT_FALSE(town_wh_offered(s)) << "no right";
    // The rights are a flat list with three entries to each right, the first being its id.
    guild_st().feas = {fea_warehouse, 1, 1, fea_reserves, 1, 1};
    EXPECT_TRUE(town_wh_offered(s));
    EXPECT_NE(find(town_col_btns(s), tb_col_rsv), nullptr) << "a city with the reserve right";
    wsite_t* other = site_create({30, 30}, st_cpt, 0, Str(u"O"));
    other->flags |= sf_warehouse;
    // One warehouse for the party: the flag on the other site closes the offer here, while the
    // site that holds it keeps the offer so that it can be given back.
    EXPECT_FALSE(town_wh_offered(s)) << "the party has one elsewhere";
    EXPECT_TRUE(town_wh_offered(*other));
    wsite_t* vlg = site_create({40, 40}, st_vlg, 0, Str(u"V"));
    EXPECT_EQ(find(town_col_btns(*vlg), tb_col_rsv), nullptr) << "a village needs its own guild";
    world_kind = wk_fixed;
    // Rights and the warehouse flag are unchanged from the passing check above, so the world kind
    // alone turns the offer off.
    EXPECT_FALSE(town_wh_offered(*other)) << "never in the fixed world";
}

TEST_F(TownSvcTest, LicencePriceByTypeAndReputationBeforeGold)
{
    const struct {
        int32_t type, price, rep;
    } terms[] = {{st_vlg, 200, 0}, {st_frt, 200, 0}, {st_cty, 500, 5}, {st_cpt, 1000, 10}};
    for (const auto& t : terms) {
        EXPECT_EQ(town_lic_terms(t.type).price, t.price) << t.type;
        EXPECT_EQ(town_lic_terms(t.type).rep, t.rep) << t.type;
    }
    wsite_t& s = town(st_cty, 0, 5000, 0);
    // One below the 5 a city asks, with ten times the price in hand, so only reputation can cause
    // the refusal.
    plyr_pty().rep = 4;
    EXPECT_FALSE(town_buy_licence(s));
    EXPECT_EQ(plyr_pty().gold, 5000) << "no gold taken without the reputation";
    EXPECT_FALSE(s.flags & sf_licence);
    plyr_pty().rep = 5;
    // Reputation is now exactly enough and gold one short of 500, which tests the other condition
    // alone.
    plyr_pty().gold = 499;
    EXPECT_FALSE(town_buy_licence(s)) << "short of gold";
    EXPECT_EQ(plyr_pty().gold, 499);
    plyr_pty().gold = 600;
    answer = modal_cancel;
    EXPECT_FALSE(town_buy_licence(s)) << "refused";
    answer = modal_ok;
    EXPECT_TRUE(town_buy_licence(s));
    // 600 - 500 = 100: a single payment, so the cancelled attempt before it took nothing.
    EXPECT_EQ(plyr_pty().gold, 100);
    EXPECT_TRUE(s.flags & sf_licence);
    EXPECT_FALSE(town_licence_needed(s)) << "the market opens";
}

TEST_F(TownSvcTest, WarehouseBoughtAndGivenBackHalf)
{
    world_kind = wk_generated;
    guild_st().feas = {fea_warehouse, 1, 1};
    wsite_t& s = town(st_cpt, 0, 2500, 0);
    bank().warehouse.clear();
    // The same call buys or gives back, depending on whether the warehouse is here. Buying in a
    // capital costs 2000: 2500 - 2000 = 500.
    ASSERT_TRUE(town_warehouse(s));
    EXPECT_EQ(plyr_pty().gold, 500);
    EXPECT_TRUE(town_wh_here(s));
    bank().warehouse.emplace_back(179, 3);
    EXPECT_FALSE(find(town_info_btns(s), tb_inf_wh)->enabled) << "not while goods are inside";
    // The call itself refuses while goods are stored, besides the disabled button, so the goods
    // cannot lose their warehouse.
    EXPECT_FALSE(town_warehouse(s));
    EXPECT_TRUE(town_wh_here(s));
    bank().warehouse.clear();
    EXPECT_TRUE(find(town_info_btns(s), tb_inf_wh)->enabled);
    EXPECT_TRUE(town_warehouse(s));
    // Half the price comes back: 500 + 1000 = 1500.
    EXPECT_EQ(plyr_pty().gold, 1500) << "an empty capital's warehouse returns 1000";
    EXPECT_FALSE(town_wh_here(s));
    plyr_pty().gold = 999;
    // The capital's warehouse has been given back by now, so the city is refused for the one
    // missing gold and not for a warehouse elsewhere.
    wsite_t* city = site_create({30, 30}, st_cty, 0, Str(u"C"));
    EXPECT_FALSE(town_warehouse(*city)) << "a city's costs 1000";
    EXPECT_EQ(plyr_pty().gold, 999);
    EXPECT_FALSE(city->flags & sf_warehouse);
}

TEST_F(TownSvcTest, UnitPricesAndCapacitiesByPartyLevel)
{
    // The supply prices fit 5 + 3 x level up to level 5 (level 3: 14) and 5 x (level - 1) from
    // there (level 9: 40). Materials cost double.
    const struct {
        int32_t lv, sup, mat;
    } rows[] = {{1, 8, 16}, {3, 14, 28}, {5, 20, 40}, {9, 40, 80}, {10, 45, 90}};
    unit_t& lead = *plyr_pty().members[0];
    for (const auto& r : rows) {
        lead.lv = r.lv;
        EXPECT_EQ(sup_price(), r.sup) << "level " << r.lv;
        EXPECT_EQ(mat_price(), r.mat) << "level " << r.lv;
    }
    // The class list is global, so it is put back before the test ends.
    const std::vector<int32_t> keep = clss_spl;
    clss_spl = {11};
    lead.lv = 3;
    plyr_pty().members[1]->cls = 11;
    plyr_pty().members[2]->cls = 11;
    // Level 3 gives 3 x 2 + 18 = 24. The two members of a listed class raise only the materials'
    // capacity, by 10 each before doubling.
    EXPECT_EQ(sup_cap(), 24);
    EXPECT_EQ(mat_cap(), 64) << "(3 + 2 x 10) x 2 + 18";
    clss_spl = keep;
    game_mode = gm_arena;
    EXPECT_FALSE(sup_rules_on()) << "the arena";
    // Back to the adventure mode, so the next refusal can come only from mat_on.
    game_mode = gm_adv;
    adv_cfg.mat_on = 0;
    EXPECT_FALSE(sup_rules_on()) << "an adventure without spell materials";
}

TEST_F(TownSvcTest, SuppliesFillTheCapacityExactly)
{
    plyr_pty().members[0]->lv = 1;  // capacity 20, 8 gold a unit
    plyr_pty().sup = 5;
    plyr_pty().gold = 1000;
    EXPECT_TRUE(town_buy_provisions_n(false, 15));
    EXPECT_EQ(plyr_pty().sup, 20);
    EXPECT_EQ(plyr_pty().gold, 1000 - 15 * 8);
    EXPECT_FALSE(town_buy_provisions_n(false, 1)) << "full";
    plyr_pty().sup = 0;
    plyr_pty().gold = 10;
    // Nothing is bought in part: one unit at 8 gold would be affordable, yet gold and supplies
    // stay as they were.
    EXPECT_FALSE(town_buy_provisions_n(false, 2)) << "16 gold is too much";
    EXPECT_EQ(plyr_pty().sup, 0);
    EXPECT_EQ(plyr_pty().gold, 10);
    plyr_pty().gold = 1000;
    // The amount is cut to the room before the gold is checked: 500 units would cost 4000, more
    // than the 1000 held, while the 20 that fit cost 160.
    EXPECT_TRUE(town_buy_provisions_n(false, 500)) << "more than the room buys the room";
    EXPECT_EQ(plyr_pty().sup, 20);
    EXPECT_FALSE(town_buy_provisions_n(false, -4));
}

TEST_F(TownSvcTest, ServicesMenuItemsAndStates)
{
    adv_cfg.game_diff = 2;
    wsite_t& s = town(st_cty, 0, 0, 0);  // supplies, materials, licence, quests, temple
    plyr_pty().members[0]->lv = 1;
    // Rebuilds the entries on each call, so every comparison sees the state set just before it.
    auto values = [&] {
        std::vector<std::pair<int32_t, bool>> v;
        for (const town_menu_ent_t& e : town_svcs_entries(s))
            v.push_back({e.value, e.disabled});
        return v;
    };
    using row = std::vector<std::pair<int32_t, bool>>;
    plyr_pty().sup = sup_cap();
    // Entries that cannot be used now stay listed but disabled: supplies are full, no job is held
    // and nobody is dead.
    EXPECT_EQ(values(), (row{{tsm_sup, true}, {tsm_mats, false}, {tsm_lic, false}, {tsm_abort, true}, {tsm_res, true}}));
    plyr_pty().sup = 0;
    plyr_pty().members[3]->hp = -2;
    // A held job from this town opens the give-up entry.
    job_rec_t held;
    held.id = 7;
    held.type = jt_send_mail;
    held.src = s.id;
    // A held job needs both its record in the map and its id in the party's list; src ties it to
    // this town.
    job_st().job_map[7] = held;
    plyr_pty().jobs = {7};
    site_set_current(&s);
    EXPECT_EQ(values(), (row{{tsm_sup, false}, {tsm_mats, false}, {tsm_lic, false}, {tsm_abort, false}, {tsm_res, false}}));
    s.flags |= sf_licence;
    adv_cfg.mat_on = 0;
    adv_cfg.game_diff = 3;
    // Here the entries vanish instead of being disabled: the licence is owned, the materials rule
    // is off and difficulty 3 offers no resurrection.
    EXPECT_EQ(values(), (row{{tsm_sup, false}, {tsm_abort, false}})) << "no materials rule, no resurrection";
    // A fort (services 0x111) sells supplies but has no tavern bit and no temple bit.
    std::vector<int32_t> fort;
    for (const town_menu_ent_t& e : town_svcs_entries(town(st_frt, 0, 0, 0)))
        fort.push_back(e.value);
    // A city without a held job still lists the give-up entry as disabled; a fort leaves it out
    // altogether.
    EXPECT_EQ(fort, std::vector<int32_t>{tsm_sup}) << "no quests to give up, nobody raised";
    site_set_current(nullptr);
    // The job store is shared, so the made-up job is cleared for the tests that follow.
    job_st() = job_store_t();
}

TEST_F(TownSvcTest, ResurrectionRaisesEveryDeadMember)
{
    EXPECT_FALSE(town_resurrect()) << "nobody to raise";
    for (unit_t* u : plyr_pty().members) {
        u->lv = 4;
        u->drv[drv_max_hp] = 20;
    }
    plyr_pty().members[1]->hp = -3;
    // Zero counts as dead just like a negative value, which gives the two raisings expected below.
    plyr_pty().members[2]->hp = 0;
    plyr_pty().gold = 1e6;
    // Counts the question and accepts it: the incremented count is above 0, so the result is true.
    rec_hooks().confirm = [this](const Str&, int32_t, int32_t) { return ++asked > 0; };
    EXPECT_TRUE(town_resurrect());
    EXPECT_FALSE(town_pty_has_dead());
    EXPECT_EQ(asked, 2) << "each raising asks for its fee";
    EXPECT_LT(plyr_pty().gold, 1e6) << "fees paid";
    EXPECT_GT(plyr_pty().members[1]->hp, 0);
    // Difficulty 2 is left out because it is the one that offers the resurrection.
    for (int32_t diff : {0, 1, 3, 4}) {
        adv_cfg.game_diff = diff;
        EXPECT_FALSE(town_res_offered(town(st_cty, 0, 0, 0))) << diff;
    }
}

TEST_F(TownSvcTest, WorkshopsAndGuildEntries)
{
    const std::vector<town_menu_ent_t> w = town_workshop_entries();
    std::vector<int32_t> got;
    for (const town_menu_ent_t& e : w) {
        got.push_back(e.value);
        EXPECT_NE(u8(e.text).find("<c=ty>"), std::string::npos);
    }
    EXPECT_EQ(got, (std::vector<int32_t>{4040, 4050, 4060, 4070, 5020}));
    std::vector<town_menu_ent_t> g = town_adv_guild_entries();
    ASSERT_EQ(g.size(), 4u);
    EXPECT_FALSE(g[1].disabled);
    // Fills the party to six, the size at which the second guild entry turns disabled; the list is
    // then built again, as the earlier copy keeps its old state.
    while (plyr_pty().members.size() < 6)
        join(std::make_unique<unit_t>());
    g = town_adv_guild_entries();
    EXPECT_TRUE(g[1].disabled) << "a party of six takes no one more";
    wsite_t& vlg = town(st_vlg, 0, 0, 0);
    EXPECT_TRUE(town_train_entries(vlg).empty()) << "no followers to teach";
    EXPECT_FALSE(find(town_col_btns(vlg), tb_col_train)->enabled);
    // One taught skill is enough to enable the training button and gives exactly one entry.
    town_svc_hooks().site_hire_skls = [](const wsite_t&) { return std::vector<int32_t>{4040}; };
    EXPECT_TRUE(find(town_col_btns(vlg), tb_col_train)->enabled);
    ASSERT_EQ(town_train_entries(vlg).size(), 1u);
}

}  // namespace town_svc_test
