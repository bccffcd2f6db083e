// The bundled world quest played on its field from the offer to the reward: the named kill target
// fought, the raiders' groups fought, a party of travellers treated through the skill menu; then
// the guild quest that asks for one settled world quest is complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/game_cmd.h"
#include "base/lua_sc.h"
#include "base/str_test_util.h"
#include "maps/loc_tpl.h"
#include "maps/tmap.h"
#include "rules/cond.h"
#include "scenes/loc_maps.h"
#include "scenes/loc_scene.h"
#include "scenes/map_scene_bases.h"
#include "scenes/wld_scene_test_util.h"
#include "scenes/skill_choices.h"
#include "story/gen_quests.h"
#include "story/story_bind.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/save/u_adv_cfg.h"
#include "world/adv_state.h"
#include "world/wld_pty.h"

namespace wqst_play_test {

// Bundled ids: the world quest "Trouble in the Wilds" and the guild's call to settle one.
constexpr int32_t wqst_tpl = 500, call_of_the_wilds = 106;

class WqstPlay : public WldSceneKit {
protected:
    void SetUp() override
    {
        WldSceneKit::SetUp();
        bundled_item_rules_load();
        story_bind();
        load_loc_maps();
        seed_ = adv_cfg.wld_seed;
        adv_cfg.wld_seed = 777;
        xh_ = x_skl_hooks();
        // The curable conditions as the bundled data lists them.
        cure_ = conds_cure;
        conds_cure.clear();
        ASSERT_TRUE(lua_get_int_vec("_conds_cure", conds_cure, 0));
        gen_quest_reset_all();
        gen_quest_load_db();
        gen_world({40, 24}, {10, 10});
        wld_free_grid().reset(40, 24, 1);
        game_cmd_queue_clear();
        gen_quest_hooks().dlg = [this](int32_t id, int32_t mode) {
            windows.push_back({id, mode});
            return int32_t(-1);
        };
        gen_quest_hooks().confirm = [](const Str&) { return true; };
        gen_quest_hooks().enter_field = [this] { ++fields; };
        gen_quest_hooks().loc_leave = [this] { ++leaves; };
    }
    void TearDown() override
    {
        loc_scene().hov_pty = nullptr;
        loc_scene().hov_ptys.clear();
        loc_ptys_clear();
        loc_ptys_del().clear();
        loc_state() = loc_state_t{};
        loc_fld = 0;
        loc_pt = pt_none;
        x_skl_hooks() = xh_;
        loc_maps_hooks() = loc_maps_hooks_t{};
        gen_quest_hooks() = gen_quest_hooks_t{};
        gen_quest_reset_all();
        gen_quest_monthly_ids().clear();
        game_cmd_queue_clear();
        adv_cfg.wld_seed = seed_;
        conds_cure = cure_;
        loc_maps_clear();
        bundled_item_rules_reset();
        WldSceneKit::TearDown();
    }
    // Hands every queued command to the quests, as the frame's command step does.
    static void deliver()
    {
        while (auto c = game_cmd_take(false))
            gen_quest_on_game_cmd(*c);
    }
    // A won battle against a local party, reported as the battle runner reports one.
    static void won_against(wld_pty_t& p)
    {
        const std::vector<int32_t> ids = p.enc.mon_ids();
        game_cmd_post(gcmd_btl_end, p.enc.key, 2);
        game_cmd_post(gcmd_done_kind, 7).list = ids;
        game_cmd_post(gcmd_done_kind, 8).list = ids;
        deliver();
        loc_pty_remove(&p);
    }
    static int32_t progress(int32_t id, int32_t type)
    {
        for (const gen_quest_obj_t& o : gen_quest_get(id).objs)
            if (o.type == type)
                return o.prg;
        return -1;
    }

    std::vector<std::pair<int32_t, int32_t>> windows;
    int32_t fields = 0, leaves = 0;

private:
    int32_t seed_ = 0;
    x_skl_hooks_t xh_;
    std::vector<int32_t> cure_;
};

TEST_F(WqstPlay, TheWorldQuestIsPlayedToItsRewardAndSettlesTheGuildsCall)
{
    gen_quest_st().my = {call_of_the_wilds};
    gen_quest_st().wld_on = 1;
    gen_quest_generate();
    ASSERT_TRUE(gen_quest_active(call_of_the_wilds));
    int32_t wid = 0;
    for (const auto& [id, q] : gen_quest_st().map)
        if (q.kind == aqk_world && id / 100 == wqst_tpl / 100 && wid == 0)
            wid = id;
    ASSERT_NE(wid, 0) << "a copy of the world quest";
    gen_quest_st().wld = {{{10, 10}, wid}};
    gen_quest_enter_cell();
    ASSERT_TRUE(gen_quest_active(wid));
    EXPECT_EQ(fields, 1);

    // The field, as entering it builds it.
    loc_state().fld_map = std::make_unique<loc_map_t>();
    loc_map_t& m = *loc_state().fld_map;
    loc_state().map = &m;
    loc_ptys_clear();
    gen_quest_fill_loc_map(m);
    loc_fld = 100100010;
    wld_pty_t* boss = nullptr;
    std::vector<wld_pty_t*> groups, travellers;
    for (const auto& p : loc_ptys()) {
        if (p->enc.flags & 1)
            boss = p.get();
        else if (p->tp == wpt_qst)
            travellers.push_back(p.get());
        else if (p->talk.empty() && p->mon != 0)
            groups.push_back(p.get());
    }
    ASSERT_NE(boss, nullptr);
    const std::string names[] = {"Bloodtusk", "Skarn the Cruel"};
    EXPECT_EQ(u8(boss->enc.names[boss->mon]), names[wid % 2]) << "named by the quest id";
    EXPECT_EQ(u8(boss->talk), "Their leader steps forward.");
    ASSERT_GE(groups.size(), 2u);
    ASSERT_EQ(travellers.size(), 1u);
    wld_pty_t& t = *travellers.front();
    EXPECT_EQ(u8(t.enc.names[t.mon]), "Lost Pilgrims");
    EXPECT_EQ(u8(t.talk), "The travellers hail you.");
    EXPECT_EQ(u8(t.talk2), "They go their way.");
    ASSERT_EQ(t.conds.size(), 1u);
    EXPECT_TRUE(cond_in(conds_cure, t.conds.front()));

    won_against(*boss);
    EXPECT_EQ(progress(wid, aot_kill), 1);
    won_against(*groups[0]);
    won_against(*groups[1]);
    EXPECT_EQ(progress(wid, aot_grps), 2);
    EXPECT_EQ(progress(wid, aot_trts), 0);

    // Treating the travellers: the party stands beside them and succeeds.
    loc_pt = {t.pt.x > 0 ? t.pt.x - 1 : t.pt.x + 1, t.pt.y};
    map_hover().cell = t.pt;
    loc_scene().hov_pty = &t;
    x_skl_hooks().use_x_skl = [](x_skl_opts_t& o, const std::vector<int32_t>& v, const std::map<int32_t, Str>*) {
        o.texts.assign(v.size(), Str(u"Treat"));
    };
    x_skl_hooks().adv_evt_resolve = [](int32_t, x_skl_opts_t&, Str&, bool, const std::vector<int32_t>*) { return 1; };
    loc_maps_hooks().skill_menu = [](const Str&, const std::vector<Str>&, const std::vector<int32_t>&,
                                     const std::vector<int32_t>&, const rect_t&) { return int32_t(40); };
    loc_skill_menu();
    deliver();
    EXPECT_EQ(progress(wid, aot_trts), 1);
    EXPECT_EQ(loc_ptys_del(), std::vector<int32_t>{t.id});

    // Complete: handed in on the field with its reward, the field left, the guild's call counted.
    windows.clear();
    gen_quest_tick();
    EXPECT_EQ(std::count(windows.begin(), windows.end(), std::pair<int32_t, int32_t>{wid, aqm_hand_in}), 1);
    EXPECT_EQ(leaves, 1);
    EXPECT_FALSE(gen_quest_active(wid));
    // Only a world quest handed in with its rewards posts the settled kind the guild's call counts.
    deliver();
    EXPECT_EQ(progress(call_of_the_wilds, aot_wqsts), 1);
    gen_quest_tick();
    EXPECT_TRUE(gen_quest_get(call_of_the_wilds).state & aqs_complete);
    EXPECT_TRUE(gen_quest_hand_in(call_of_the_wilds));
    EXPECT_NE(std::find(gen_quest_st().done.begin(), gen_quest_st().done.end(), call_of_the_wilds), gen_quest_st().done.end());
}

// The game's own road into and out of a world quest's field: accepting the quest on its cell
// enters the field with the quest's parties; once every objective is met the quest is handed in
// and, after the question, the party is back on the world map.
TEST_F(WqstPlay, TheFieldIsEnteredAndLeftThroughTheGamesOwnRoad)
{
    const hook_state_guard_t hooks;
    gen_quest_hooks().enter_field = nullptr;
    gen_quest_hooks().loc_leave = nullptr;
    gen_quest_st().wld_on = 1;
    gen_quest_generate();
    int32_t wid = 0;
    for (const auto& [id, q] : gen_quest_st().map)
        if (q.kind == aqk_world && wid == 0)
            wid = id;
    ASSERT_NE(wid, 0);
    gen_quest_st().wld = {{{10, 10}, wid}};
    enter_scene();
    ASSERT_EQ(scene_kind, 1);
    gen_quest_enter_cell();
    ASSERT_TRUE(gen_quest_active(wid));
    EXPECT_EQ(scene_kind, 2) << "the field";
    EXPECT_NE(loc_fld, 0);
    EXPECT_FALSE(loc_ptys().empty()) << "the quest's parties stand on the field";

    for (gen_quest_obj_t& o : gen_quest_get(wid).objs)
        o.prg = o.amt;
    int boxes = 0;
    app_hooks().layout = [&boxes] {
        if (modal_top() == nullptr)
            return;
        ++boxes;
        end_modal(modal_ok);
    };
    windows.clear();
    gen_quest_tick();
    EXPECT_EQ(std::count(windows.begin(), windows.end(), std::pair<int32_t, int32_t>{wid, aqm_hand_in}), 1);
    EXPECT_EQ(boxes, 1) << "leaving the field asks";
    EXPECT_EQ(scene_kind, 1) << "back on the world map";
    EXPECT_EQ(loc_fld, 0);
}

}  // namespace wqst_play_test
