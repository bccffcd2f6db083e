// What the player picks before an action, through the real boxes run headless: the amount of a
// healing pool, a number of rounds, one of the action's conditions, a damage type, an ability, a
// spell; picks, cancels and the cases where there is nothing to ask. The amount box of power 390
// and the condition list are saved as frames to look at.
#include <filesystem>
#include <functional>
#include <string>

#include "base/lua_sc.h"
#include "base/str_fmt.h"
#include "base/str_test_util.h"
#include "gui/box.h"
#include "gui/sel_box.h"
#include "gui/wnd_kit.h"
#include "rules/cond.h"
#include "rules/pwr.h"
#include "rules/pwr_scale.h"
#include "units/powers/u_pwr_q.h"
#include "units/record/u_unit.h"

namespace u_pwr_ask_test {

namespace fs = std::filesystem;

class UPwrAsk : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        fs::copy(test_env::bundled_program_dir() / "text", prog.path() / "text", fs::copy_options::recursive);
        script_context().open();
        saved_cond_ = cond_hooks();
        saved_svc_ = pwr_svc();
        conds_reset();
        load_conds();
        pwrs_init();  // the bundled powers
        saved_q_ = u_pwr_q_hooks();
        saved_scale_ = pwr_scale_hooks();
        u_pwr_q_hooks() = {};
        pwr_scale_hooks() = {};
        app_hooks().layout = [this] {
            ++frames;
            wnd_t* top = modal_top();
            if (frames > 300) {
                end_modal(modal_quit);
                return;
            }
            if (top && script) {
                ++boxes_seen;
                script(top, frames);
            }
        };
        u.drv[121] = 30;
        u.hp = 20;
        u.tmp_hp = 2;
    }
    void TearDown() override
    {
        trk_update_fn = {};
        sel_hooks_clear();
        u_pwr_q_hooks() = saved_q_;
        pwr_scale_hooks() = saved_scale_;
        pwrs_free();
        conds_reset();
        cond_hooks() = saved_cond_;
        pwr_svc() = saved_svc_;
        WndRenderKit::TearDown();
        script_context().close();
        std::error_code ec;
        fs::current_path(cwd_, ec);
    }

    // An action of the test table with a name, flags and uses left for the unit.
    act_t& act(int32_t id, const char16_t* name, uint32_t flags, int32_t uses_left)
    {
        auto& a = static_cast<act_t&>(*pwr_new(id, true));
        a.n = Str(name);
        a.flags = flags;
        a.uses = 1;
        u.pwrs.add(id, false);
        u.pwrs.entry(id).uses = uses_left;
        return a;
    }
    // A condition entry of an action.
    static cond_inst_t cond_of(int32_t id, int32_t dur)
    {
        cond_inst_t c;
        c.id = id;
        c.dur = dur;
        return c;
    }
    // Lays out a shown box as it is laid out on the screen, then paints and saves it.
    fs::path shot(wnd_t* top, const std::string& name)
    {
        lay_out(top);
        paint();
        return save_frame(name);
    }
    static void lay_out(wnd_t* w)
    {
        w->layout();
        for (wnd_t* c : w->children)
            lay_out(c);
    }
    // Runs act_ask_param with the script driving whatever box comes up.
    bool ask(int32_t id, int32_t& value)
    {
        frames = 0;
        boxes_seen = 0;
        return act_ask_param(u, id, value);
    }

    unit_t u;                                  // the asking unit
    std::function<void(wnd_t*, int)> script;   // per-frame script of the running box
    int frames = 0;                            // frames run
    int boxes_seen = 0;                        // frames that had a box up

private:
    fs::path cwd_ = fs::current_path();  // opening the scripts moves it
    u_pwr_q_hooks_t saved_q_;
    pwr_scale_hooks_t saved_scale_;
    cond_hooks_t saved_cond_;
    pwr_svc_t saved_svc_;
};

TEST_F(UPwrAsk, HealingPoolAmountIsCutToTheMissingHitPoints)
{
    // The bundled power 390 asks for an amount.
    ASSERT_TRUE(pwr_by_id(390).flags & 0x800);
    u.pwrs.add(390, false);
    u.pwrs.entry(390).uses = 12;
    int32_t lo = -1, hi = -1, start = -1;
    std::u16string title, prompt, label;
    fs::path saved;
    script = [&](wnd_t* top, int) {
        auto* d = dynamic_cast<a_dlg_t*>(top);
        ASSERT_NE(d, nullptr);
        lo = d->trk->min(), hi = d->trk->max(), start = d->trk->value();
        title = d->title_text.view();
        prompt = d->top_lbl->text().view();
        d->trk->set_value(5);
        d->refresh_value();
        label = d->bottom_lbl->text().view();
        saved = shot(top, "u_pwr_ask_390_amount.png");
        end_modal(modal_ok);
    };
    int32_t value = 0;
    EXPECT_TRUE(ask(390, value));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 8) << "30 - 2 - 20 hit points are missing, fewer than the 12 points left";
    EXPECT_EQ(start, 8);
    EXPECT_EQ(title, u"Mend the Body");
    // 22 of 30 with the temporary points: the three-quarters colour.
    EXPECT_EQ(prompt, u"<c=ta>Points left: </c>12<r><c=#ffee9911>22</c><c=a>/</c><c=w>30</c></r>");
    EXPECT_EQ(label, u"<c=ta>Heal: </c>5");
    EXPECT_TRUE(fs::exists(saved));

    // Cancel: the use is cancelled, the value stays.
    script = [&](wnd_t*, int) { end_modal(modal_cancel); };
    value = 3;
    EXPECT_FALSE(ask(390, value));
    EXPECT_EQ(value, 3);

    // Nothing to give: full hit points, or no points left. No box with an empty range comes up.
    script = [&](wnd_t*, int) { end_modal(modal_ok); };
    struct row {
        int32_t hp, uses;
    };
    for (const row& r : {row{28, 12}, row{35, 12}, row{10, 0}, row{10, -3}}) {
        u.hp = r.hp;
        u.pwrs.entry(390).uses = r.uses;
        EXPECT_FALSE(ask(390, value)) << r.hp << " hp, " << r.uses << " uses";
        EXPECT_EQ(boxes_seen, 0) << r.hp << " hp, " << r.uses << " uses";
    }
    // Another pool is not cut to the hit points.
    act(391, u"Pool", 0x800, 40);
    hi = -1;
    script = [&](wnd_t* top, int) {
        hi = dynamic_cast<a_dlg_t*>(top)->trk->max();
        end_modal(modal_ok);
    };
    EXPECT_TRUE(ask(391, value));
    EXPECT_EQ(hi, 40);
    EXPECT_EQ(value, 40);
}

TEST_F(UPwrAsk, RoundsUpToTheUsesLeftOrTheConditionsDuration)
{
    act_t& by_uses = act(600, u"Inspire", 0x1000, 4);
    by_uses.uses = 1 | 0x8;
    act_t& by_cond = act(601, u"Hold", 0x1000, 1);
    by_cond.conds.push_back(cond_of(4, 3));
    act_t& long_cond = act(602, u"Bless", 0x1000, 1);
    long_cond.conds.push_back(cond_of(10, dur_btl));
    act(603, u"Plain", 0x1000, 1);
    int32_t hi = -1;
    std::u16string prompt;
    script = [&](wnd_t* top, int) {
        auto* d = dynamic_cast<a_dlg_t*>(top);
        ASSERT_NE(d, nullptr);
        hi = d->trk->max();
        prompt = d->top_lbl->text().view();
        d->trk->set_value(2);
        end_modal(modal_ok);
    };
    int32_t value = 0;
    EXPECT_TRUE(ask(600, value));
    EXPECT_EQ(hi, 4);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(prompt, u"How many rounds?");
    EXPECT_TRUE(ask(601, value));
    EXPECT_EQ(hi, 3);
    for (int32_t id : {602, 603}) {
        value = 0;
        EXPECT_TRUE(ask(id, value)) << id;
        EXPECT_EQ(value, 1) << id;
        EXPECT_EQ(boxes_seen, 0) << id << ": one round is nothing to choose from";
    }
    u.pwrs.entry(600).uses = 1;
    EXPECT_TRUE(ask(600, value));
    EXPECT_EQ(boxes_seen, 0);
    u.pwrs.entry(600).uses = 4;
    script = [&](wnd_t*, int) { end_modal(modal_cancel); };
    EXPECT_FALSE(ask(600, value));
}

TEST_F(UPwrAsk, OneOfTheActionsConditions)
{
    act_t& a = act(641, u"Curse of Choice", 0x2000, 1);
    for (int32_t c : {20, 60, 65})
        a.conds.push_back(cond_of(c, 0));
    std::vector<std::u16string> items;
    fs::path saved;
    script = [&](wnd_t* top, int) {
        auto* d = dynamic_cast<lv_sel_dlg_t*>(top);
        ASSERT_NE(d, nullptr);
        items.clear();
        for (int32_t i = 0; i < d->list->count(); ++i)
            items.emplace_back(d->list->item_at(i)->caption().view());
        saved = shot(top, "u_pwr_ask_conds.png");
        d->list->click_item(1, 1);
    };
    int32_t value = 0;
    EXPECT_TRUE(ask(641, value));
    EXPECT_EQ(value, 60);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_NE(items[1].find(u"Stunned"), std::u16string::npos) << u8(Str(items[1]));
    EXPECT_TRUE(fs::exists(saved));

    script = [&](wnd_t*, int) { end_modal(modal_cancel); };
    value = 0;
    EXPECT_FALSE(ask(641, value));
    EXPECT_EQ(value, 0);
    act(611, u"No Conditions", 0x2000, 1);
    EXPECT_FALSE(ask(611, value));
    EXPECT_EQ(boxes_seen, 0);
}

TEST_F(UPwrAsk, DamageTypeAbilityAndSpellLists)
{
    act(494, u"Energy Shift", 0, 1);
    act(1561, u"Focus", 0, 1);
    act(1201, u"Spell Store", 0, 1);
    // The popup lists the unit's usable spells with an area.
    for (int32_t id : {90, 91, 92}) {
        auto& s = static_cast<act_t&>(*pwr_new(id, true));
        s.flags = pwf_spl, s.n = str_fmt(u"Spell %d", id), s.aoe = id == 92 ? 0 : 1;
        u.pwrs.add(id, false);
    }
    u_pwr_q_hooks().spl_text = [](const unit_t&, int32_t id) { return str_fmt(u"spell %d", id); };
    struct row {
        int32_t act;       // the action
        int32_t click;     // item clicked (-1: cancel)
        int32_t value;     // value picked
        const char16_t* first;  // text of the first item
        int32_t n_items;
    };
    const row rows[] = {
        {494, 2, 6, u"fire", 5},  // damage types 4..8
        {494, -1, 0, u"fire", 5},
        {1561, 2, 3, nullptr, 6},  // abilities 1..6
        {1561, -1, 0, nullptr, 6},
        {1201, 1, 91, u"spell 90", 2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.act);
        std::u16string first;
        int32_t n = 0;
        script = [&](wnd_t* top, int) {
            auto* d = dynamic_cast<lv_sel_dlg_t*>(top);
            ASSERT_NE(d, nullptr);
            n = d->list->count();
            first = d->list->item_at(0)->caption().view();
            if (r.click < 0)
                end_modal(modal_cancel);
            else
                d->list->click_item(r.click, 1);
        };
        int32_t value = 0;
        EXPECT_EQ(ask(r.act, value), r.click >= 0);
        EXPECT_EQ(value, r.value);
        EXPECT_EQ(n, r.n_items);
        if (r.first)
            EXPECT_EQ(first, std::u16string(r.first));
        else
            EXPECT_FALSE(first.empty());
    }
}

TEST_F(UPwrAsk, ChoicesOfTheBattleRulesAndPlainActions)
{
    act(620, u"Summon", 0, 1).func = 82;
    act(621, u"Call", 0, 1).func = 84;
    act(622, u"Strike", 0, 1);
    script = [&](wnd_t*, int) { end_modal(modal_ok); };
    int32_t value = 9;
    EXPECT_FALSE(ask(620, value)) << "no battle rules: nothing chosen";
    int32_t summon = 0, other = 0;
    u_pwr_q_hooks().summon_choice = [&](unit_t&, int32_t id) { return ++summon, id == 620 ? 77 : 0; };
    u_pwr_q_hooks().other_choice = [&](unit_t&, int32_t) { return ++other, 0; };
    EXPECT_TRUE(ask(620, value));
    EXPECT_EQ(value, 77);
    EXPECT_FALSE(ask(621, value));
    EXPECT_EQ(summon, 1);
    EXPECT_EQ(other, 1);
    value = 5;
    EXPECT_TRUE(ask(622, value));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(boxes_seen, 0);
}

TEST_F(UPwrAsk, ChoicesOf1617And1618)
{
    const std::vector<int32_t> saved_spls = spl_ids_lua;
    pwr_svc().cls_is_caster = [](int32_t c) { return c == 3; };
    pwr_svc().cls_ring_lv = [](int32_t r, int32_t) { return 2 * r - 1; };
    for (int32_t id : {90, 91, 92, 93}) {
        Pwr& p = *pwr_new(id, true);
        // Helpful spells (0x20000): 1618 never offers a hostile action.
        p.flags = pwf_spl | 0x20000, p.lv_v = 1, p.cls_ids = {3}, p.cls_lvs = {1};
        p.n = str_fmt(u"Spell %d", id);
    }
    spl_ids_lua = {90, 91, 92, 93};
    u.cls = 3, u.lv = 1;
    u.pwrs.add(91, false);
    ASSERT_EQ(pwr_by_id(1617).v, 2);
    std::u16string title;
    int32_t n = 0, most = 0;
    script = [&](wnd_t* top, int) {
        auto* d = dynamic_cast<chks_dlg_t*>(top);
        ASSERT_NE(d, nullptr);
        title = d->base_title.view();
        n = d->list->count();
        most = d->max_n;
        d->list->toggle_check(0);
        d->list->toggle_check(2);
        end_modal(modal_ok);
    };
    EXPECT_EQ(u_broad_study_choose(u), (std::vector<int32_t>{90, 93}));
    EXPECT_EQ(title, u"Broadened Study");
    EXPECT_EQ(n, 3);
    EXPECT_EQ(most, 2);
    script = [&](wnd_t*, int) { end_modal(modal_cancel); };
    EXPECT_TRUE(u_broad_study_choose(u).empty());
    for (int32_t id : {90, 92, 93})
        u.pwrs.add(id, false);
    frames = boxes_seen = 0;
    EXPECT_TRUE(u_broad_study_choose(u).empty());  // nothing left to learn
    EXPECT_EQ(boxes_seen, 0);

    // 1618 over the unit's spells.
    script = [&](wnd_t* top, int) {
        auto* d = dynamic_cast<lv_sel_dlg_t*>(top);
        ASSERT_NE(d, nullptr);
        title = d->title_text.view();
        d->list->click_item(1, 1);
    };
    EXPECT_EQ(u_quick_gift_choose(u), 91);
    EXPECT_EQ(title, u"Quickened Gift");
    unit_t bare;
    frames = boxes_seen = 0;
    EXPECT_EQ(u_quick_gift_choose(bare), 0);
    EXPECT_EQ(boxes_seen, 0);
    spl_ids_lua = saved_spls;
}

}  // namespace u_pwr_ask_test
