// The skills dialog over the bundled warrior skills: the party entry's overview without buttons or
// points, a member's points in their colour, the retrain button by mode and ranks, a bought rank
// and a retraining refilling the list, the hovered member shown without being selected, the
// options and their check marks, one kept dialog; and the skill pick box's limits, order and
// tooltips. Frames of the party entry and of a member in the arena at two screen sizes.
#include "sheets/skl_dlg.h"

#include <map>

#include "gui/btn.h"
#include "gui/menu.h"
#include "gui/sel_box.h"
#include "party_dlg_kit.h"
#include "rules/skl.h"
#include "sheets/skl_svc.h"
#include "sheets/u_bar.h"
#include "sheets/skl_list.h"
#include "units/progress/u_skls.h"
#include "units/u_hooks.h"

namespace skl_dlg_test {

// Bundled skills: Climb 1 and Ride 3 are warrior class skills, Hide 18 is not.
constexpr int32_t climb = 1, ride = 3, hide = 18;
constexpr int32_t bld_warrior = 1;

class SklDlgTest : public PartyDlgKit {
protected:
    void SetUp() override
    {
        PartyDlgKit::SetUp();
        unit_hooks().btl_over = [] { return true; };
        game_mode = gm_adv;
        show_skl_rank = 1;
        show_skl_mods = 0;
        skl_li_s = 64;
    }
    // A warrior joining with exactly these ranks and points.
    unit_t* member(const char* name, std::map<int32_t, int32_t> rks, int32_t pts)
    {
        auto u = pc(bld_warrior, name);
        u->skls.clear();
        for (const auto& [id, r] : rks) u->skls[id] = skl_ent_t{id, r};
        u->skl_pts = pts;
        u->hp = 10;
        return join_pc(std::move(u));
    }
    void run_steps(std::vector<std::function<void()>> steps)
    {
        run(std::move(steps), [] {
            skl_dlg_open();
            return 0;
        });
    }
    static skl_dlg_t* dlg() { return skl_dlg(); }
    // The line of a skill, null without one.
    static li_t* line(int32_t skl)
    {
        for (li_t* it : dlg()->list->items)
            if (!(it->flags & lif_hdr) && it->value == skl) return it;
        return nullptr;
    }
    // The index of a skill's line, -1 without one.
    static int32_t line_index(int32_t skl)
    {
        const li_t* it = line(skl);
        const auto& v = dlg()->list->items;
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] == it) return int32_t(i);
        return -1;
    }
    // The units the list's lines were made for.
    static std::vector<const void*> line_units()
    {
        std::vector<const void*> out;
        for (li_t* it : dlg()->list->items)
            if (!(it->flags & lif_hdr)) out.push_back(it->data);
        return out;
    }
    static std::string bar_text() { return u8(dlg()->btn_row->text()); }
    // Selects a column entry as a click does.
    static void pick(int32_t i) { dlg()->col->click_item(i, 0); }
};

TEST_F(SklDlgTest, PartyEntryShowsTheOverviewWithoutButtonsOrPoints)
{
    member("Ana", {{climb, 2}}, 3);
    member("Bob", {{hide, 1}}, 0);
    for (game_mode_t mode : {gm_adv, gm_arena}) {
        game_mode = mode;
        bool btns = true, retrain = true;
        std::string text = "-";
        size_t lines = 0;
        run_steps({[&] {
            dlg()->update();
            text = bar_text();
            btns = dlg()->list->has_ls(lvs_item_btns);
            retrain = dlg()->retrain->shown();
            lines = line_units().size();
            EXPECT_EQ(dlg()->col->sel, 0) << "the party entry selected at the modal start";
        }});
        EXPECT_EQ(text, "") << mode;
        EXPECT_FALSE(btns) << mode;
        EXPECT_FALSE(retrain) << mode;
        EXPECT_EQ(lines, 2u) << "climb and hide, each once";
    }
}

TEST_F(SklDlgTest, MemberPointsRetrainAndBuyingTheLastRank)
{
    unit_t* ana = member("Ana", {{climb, 0}, {ride, 0}, {hide, 0}}, 1);
    unit_t* bob = member("Bob", {{climb, 0}}, 0);
    const struct {
        game_mode_t mode;
        int32_t entry;
        const char* text;
        bool retrain_shown, retrain_on;
    } rows[] = {
        {gm_adv, 1, "<c=u f=b8>1</c> <c=ta>Skill points left</c>", false, false},
        {gm_adv, 2, "<c=a f=b8>0</c> <c=ta>Skill points left</c>", false, false},
        {gm_arena, 2, "<c=a f=b8>0</c> <c=ta>Skill points left</c>", true, false},
    };
    for (const auto& r : rows) {
        game_mode = r.mode;
        std::string text;
        bool shown = false, on = false, btns = false;
        run_steps({[&] {
            pick(r.entry);
            dlg()->update();
            text = bar_text();
            shown = dlg()->retrain->shown();
            on = !dlg()->retrain->has_style(ws_disabled);
            btns = dlg()->list->has_ls(lvs_item_btns);
        }});
        EXPECT_EQ(text, r.text) << r.entry;
        EXPECT_EQ(shown, r.retrain_shown) << r.entry << " in mode " << r.mode;
        EXPECT_EQ(on, r.retrain_on) << r.entry;
        EXPECT_TRUE(btns);
    }
    // Buying Ana's last affordable rank: every add button of hers hidden after the refill.
    game_mode = gm_arena;
    bool ride_on = false, all_off = false, retrain_on = false;
    run_steps({[&] {
        pick(1);
        ride_on = !(line(ride)->flags & lif_btn_hidden(skl_btn_add));
        dlg()->on_msg({UI_ITEM_BTN, line_index(climb), skl_btn_add}, dlg()->list);
        all_off = true;
        for (li_t* it : dlg()->list->items)
            if (!(it->flags & lif_hdr) && !(it->flags & lif_btn_hidden(skl_btn_add))) all_off = false;
        dlg()->update();
        retrain_on = !dlg()->retrain->has_style(ws_disabled);
    }});
    EXPECT_TRUE(ride_on);
    EXPECT_EQ(u_skl_rks(*ana, climb), 1);
    EXPECT_EQ(ana->skl_pts, 0);
    EXPECT_TRUE(all_off);
    EXPECT_TRUE(retrain_on) << "Ana has a rank now";
    // Retraining in the arena: asked, paid, the rank taken back and the list refilled.
    plyr_pty().gold = 100000;
    int32_t climb_after = -1;
    run_steps({[&] {
        pick(1);
        dlg()->update();
        click_wnd(dlg()->retrain);
        climb_after = u8(line(climb)->caption()).empty() ? -1 : u_skl_rks(*ana, climb);
    }});
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(climb_after, 0);
    EXPECT_LT(plyr_pty().gold, 100000);
    (void)bob;
}

TEST_F(SklDlgTest, HoveredMemberIsShownWithoutBeingSelected)
{
    member("Ana", {{climb, 1}}, 2);
    unit_t* bob = member("Bob", {{hide, 1}}, 4);
    std::vector<const void*> units;
    std::string text;
    int32_t sel = -1;
    run_steps({[&] {
        pick(1);
        const rect_t r = dlg()->col->item_rect(2);
        mouse_to(r.x + r.w / 2, r.y + r.h / 2);
        dlg()->col->on_msg({UI_UPDATE}, dlg()->col);
        units = line_units();
        dlg()->update();
        text = bar_text();
        sel = dlg()->col->sel;
    }});
    EXPECT_EQ(units, std::vector<const void*>{bob});
    EXPECT_EQ(text, "<c=u f=b8>4</c> <c=ta>Skill points left</c>");
    EXPECT_EQ(sel, 1);
}

TEST_F(SklDlgTest, OptionsFlipAndReselect)
{
    member("Ana", {{climb, 1}}, 2);
    skl_li_s = 7;  // a hand-edited setting
    const struct {
        int32_t choice;
        int32_t size;
        bool size_checked;
    } rows[] = {{skl_cfg_size, 48, true}, {skl_cfg_size, 64, false}, {skl_cfg_size, 48, true}, {skl_cfg_size, 64, false}};
    std::vector<std::string> seen;
    std::vector<int32_t> heights;
    run_steps({[&] {
        pick(1);
        for (const auto& r : rows) {
            dlg()->cfg_apply(r.choice);
            menu_t* mn = ui_menu_begin(0, 320, 2);
            dlg()->cfg_fill(mn);
            const auto& items = mn->sub_items(nullptr);
            EXPECT_EQ(skl_li_s, r.size);
            EXPECT_EQ(items[3]->checked(), r.size_checked);
            heights.push_back(dlg()->list->item_h);
            mn->delete_items();
            seen.push_back(u8(line(climb)->caption()).substr(0, 6));
        }
        // The three display options flip; each choice refills for the selected member.
        const int32_t rank = show_skl_rank;
        dlg()->cfg_apply(skl_cfg_rank);
        EXPECT_EQ(show_skl_rank, 1 - rank);
        dlg()->cfg_apply(skl_cfg_mods);
        EXPECT_EQ(show_skl_mods, 1);
        dlg()->cfg_apply(skl_cfg_desc);
        EXPECT_EQ(show_skl_desc, 0);
        dlg()->cfg_apply(0);
        EXPECT_EQ(dlg()->col->sel, 1);
        EXPECT_NE(line(climb), nullptr);
    }});
    EXPECT_EQ(seen, (std::vector<std::string>{"<ico48", "<ico64", "<ico48", "<ico64"}));
    // The list's rows follow the icon size: smaller at 48, back again at 64.
    ASSERT_EQ(heights.size(), 4u);
    EXPECT_LT(heights[0], heights[1]);
    EXPECT_EQ(heights[0], heights[2]);
    EXPECT_EQ(heights[1], heights[3]);
}

TEST_F(SklDlgTest, OneDialogKept)
{
    member("Ana", {{climb, 1}}, 2);
    run_steps({});
    skl_dlg_t* first = skl_dlg();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->w, 1280);
    EXPECT_EQ(first->h, 800);
    EXPECT_EQ(first->flags, 1025);
    EXPECT_NE(first->cfg_btn, nullptr);
    run_steps({});
    EXPECT_EQ(skl_dlg(), first);
}

// ---- Skill pick box ----

class SklPickTest : public SklDlgTest {
protected:
    // Runs the box; each frame records whether OK is enabled, then runs the next step.
    bool pick_box(const std::vector<int32_t>& ids, int32_t most, std::vector<std::function<void(chks_dlg_t&)>> steps,
                  sel_dlg_cfg2_t& cfg, bool ok = true)
    {
        size_t at = 0;
        int frames = 0;
        app_hooks().layout = [&] {
            auto* d = dynamic_cast<chks_dlg_t*>(modal_top());
            if (!d || ++frames > 60) return end_modal(modal_cancel);
            if (frames < 3) return;
            oks.push_back(d->ok_btn->enabled_chain());
            if (at < steps.size()) {
                steps[at++](*d);
            } else if (ok && at == steps.size()) {
                // OK is pressed as a player would; a disabled one leaves the box open.
                ++at;
                click_wnd(d->ok_btn);
            } else {
                end_modal(modal_cancel);
            }
        };
        const bool r = skl_pick_box(cfg, ids, most);
        app_hooks().layout = nullptr;
        return r;
    }
    std::vector<bool> oks;  // OK enabled, per frame
};

TEST_F(SklPickTest, MostPicksLimitTheOkButton)
{
    const auto chk = [](int32_t i) { return [i](chks_dlg_t& d) { d.list->toggle_check(i); }; };
    const auto none = [](chks_dlg_t&) {};
    const struct {
        int32_t most;
        std::vector<int32_t> checks;  // items checked one per frame
        std::vector<bool> oks;        // OK per frame: before, then after each check
    } rows[] = {
        {2, {0, 1, 2}, {false, true, true, false, false}},
        {0, {0, 1, 2}, {false, true, true, true, true}},
    };
    for (const auto& r : rows) {
        oks.clear();
        std::vector<std::function<void(chks_dlg_t&)>> steps;
        for (int32_t i : r.checks) steps.push_back(chk(i));
        steps.push_back(none);
        sel_dlg_cfg2_t cfg;
        pick_box({climb, ride, hide}, r.most, steps, cfg, false);
        EXPECT_EQ(oks, r.oks) << "most " << r.most;
    }
    // An empty list can only be cancelled.
    oks.clear();
    sel_dlg_cfg2_t cfg;
    EXPECT_FALSE(pick_box({}, 2, {none}, cfg, true));
    EXPECT_EQ(oks, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(cfg.checked.empty());
}

TEST_F(SklPickTest, ConfirmedChecksComeBackInListOrderWithTheirLook)
{
    sel_dlg_cfg2_t cfg;
    std::string caption, title;
    Str tip;
    bool tip_ok = false;
    const bool ok = pick_box({hide, climb, ride}, 2,
                             {[&](chks_dlg_t& d) {
                                  d.list->toggle_check(2);
                                  d.list->toggle_check(0);
                                  caption = u8(d.list->item_at(1)->caption());
                                  title = u8(d.base_title);
                                  tip_ok = d.tip_fn && d.tip_fn(tip, 1, climb);
                              }},
                             cfg);
    EXPECT_TRUE(ok);
    EXPECT_EQ(cfg.checked, (std::vector<int32_t>{hide, ride}));
    EXPECT_EQ(caption, u8(mk_skl_ico_name(climb, 24)));
    EXPECT_EQ(caption.rfind("<ico24=", 0), 0u) << caption;
    EXPECT_NE(caption.find("Climb"), std::string::npos) << caption;
    EXPECT_EQ(title, "Please choose");
    EXPECT_TRUE(tip_ok);
    EXPECT_EQ(tip, skl_desc_txt(climb, nullptr, 0));
    EXPECT_EQ(cfg.font, 7);
    EXPECT_EQ(cfg.item_h, 24);
    EXPECT_EQ(cfg.w, 800);
    EXPECT_EQ(cfg.h, -25);
    EXPECT_EQ(cfg.values, (std::vector<int32_t>{hide, climb, ride}));
}

TEST_F(SklPickTest, TooltipOfValueZeroLeavesTheText)
{
    Str t(u"kept");
    EXPECT_TRUE(skl_pick_tip(t, 0));
    EXPECT_EQ(u8(t), "kept");
    EXPECT_TRUE(skl_pick_tip(t, climb));
    EXPECT_EQ(t, skl_desc_txt(climb, nullptr, 0));
}

class SklDlgShow : public SklDlgTest, public ::testing::WithParamInterface<sz_t> {
protected:
    SklDlgShow() { kit_size = GetParam(); }
};

TEST_P(SklDlgShow, PartyEntryAndAMemberInTheArena)
{
    member("Ana", {{climb, 2}, {ride, 1}, {hide, 0}}, 3);
    member("Bob", {{climb, 1}, {hide, 2}}, 0);
    game_mode = gm_arena;
    run_steps({[&] {
                   dlg()->update();
                   snap("skills_party");
               },
               [&] {
                   pick(1);
                   dlg()->update();
               },
               [&] {
                   snap("skills_member_arena");
                   EXPECT_TRUE(dlg()->retrain->shown());
               }});
}

INSTANTIATE_TEST_SUITE_P(Screens, SklDlgShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const ::testing::TestParamInfo<sz_t>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace skl_dlg_test
