// Unit bars and the character selection dialogs, driven by the toolkit's own messages: drags that
// reorder the bound party, exchanges between bars onto free, locked and unavailable places, the
// hit-point mask, and the selection dialog's flags, maximum and check-all button.
#include "sheets/u_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/drag.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/align.h"
#include "base/str_test_util.h"
#include "battle/loop/btl_state.h"
#include "battle/field/btl_targeting.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/u_signs.h"
#include "gui/btn.h"
#include "gui/wnd_kit.h"
#include "sheets/pcs_sel_dlg.h"
#include "support/hook_census_gen.h"
#include "units/party/u_pty.h"
#include "units/powers/u_pwr_q.h"
#include "units/make/u_roster.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace u_bar_test {

class UBarTest : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        u_bar_hooks() = u_bar_hooks_t();
        // No battle runs: every unit is known.
        unit_hooks().btl_over = [] { return true; };
        plyr_pty().clear();
        make_placeholders();
    }
    void TearDown() override
    {
        drag_mgr().reset();
        app_hooks().layout = nullptr;
        WndRenderKit::TearDown();
        plyr_pty().clear();
        placeholders_clear();
    }
    // A party member named by a letter, with its hit points.
    unit_t* member(const char* name, int32_t hp = 10, int32_t max = 10)
    {
        auto u = std::make_unique<unit_t>();
        u->name = Str(std::u16string(name, name + std::char_traits<char>::length(name)));
        u->hp = hp;
        u->drv[drv_max_hp] = max;
        u->btl.side = 0;
        unit_t* raw = u.get();
        join(std::move(u));
        return raw;
    }
    // A row bar at y holding the units.
    static u_bar_t* bar_of(const std::vector<unit_t*>& us, int32_t y, uint32_t style)
    {
        u_bar_t* b = u_bar_new_col(nullptr);
        b->ex_style = bar_ls_h;
        b->style = style;
        b->set_item_size(48, 48);
        b->move(10, y);
        b->set_size(48 * int32_t(us.size()) + 16, 64);
        u_bar_fill(b, us);
        b->refresh();
        return b;
    }
    static pt_t centre(lv_t* l, int32_t i)
    {
        const rect_t r = l->item_rect(i);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // Drags item a of bar s onto item b of bar t; false when the drag did not start.
    static bool drag(u_bar_t* s, int32_t a, u_bar_t* t, int32_t b)
    {
        drag_mgr().press = centre(s, a);
        drag_mgr().start(s);
        if (drag_mgr().src != s) return false;
        t->hover = b;
        s->hover = s == t ? b : -1;
        drag_mgr().tgt = t;
        s->on_msg({UI_DRAG_MOVE}, s);
        drag_mgr().drop();
        return true;
    }
    // Names of the units of a vector, joined.
    static std::string names(const std::vector<unit_t*>& v)
    {
        std::string s;
        for (const unit_t* u : v)
            for (char16_t c : u->name.view()) s += char(c);
        return s;
    }
    static std::string names(const u_bar_t* b)
    {
        std::vector<unit_t*> v;
        for (const li_t* it : b->items) v.push_back(u_item_unit(it));
        return names(v);
    }

    hook_state_guard_t hooks_;  // every hook, with those the binds fill, put back afterwards
};

TEST_F(UBarTest, DragsWithinAPartyBarReorderTheParty)
{
    const struct {
        int32_t from, to;
        const char* order;
    } rows[] = {{0, 2, "BCAD"}, {3, 0, "DABC"}, {1, 3, "ACDB"}, {2, 2, "ABCD"}};
    for (const auto& r : rows) {
        plyr_pty().clear();
        for (const char* n : {"A", "B", "C", "D"}) member(n);
        u_bar_t* b = u_bar_new_adv(nullptr);
        b->move(10, 10);
        u_bar_show_pty(b);
        b->refresh();
        ASSERT_TRUE(drag(b, r.from, b, r.to));
        EXPECT_EQ(names(plyr_pty().members), r.order) << r.from << " to " << r.to;
        EXPECT_EQ(names(b), r.order) << "the items follow the party";
        ui_destroy_all();
    }
}

// A click on a portrait of the adventure's or the arena's party bar opens the character dialog on
// that very member, whatever the bar had selected before.
TEST_F(UBarTest, AClickOnAPartyBarPortraitOpensTheDialogOnThatMember)
{
    const struct {
        const char* bar;
        u_bar_t* (*make)(wnd_t*);
    } rows[] = {{"adventure", u_bar_new_adv}, {"arena", u_bar_new_arn}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.bar);
        plyr_pty().clear();
        for (const char* n : {"A", "B", "C"}) member(n);
        std::string opened;
        u_bar_hooks().u_dlg_show = [&](unit_t& u) { opened += names(std::vector<unit_t*>{&u}); };
        u_bar_t* b = r.make(nullptr);
        b->move(10, 10);
        u_bar_show_pty(b);
        b->refresh();
        b->click_item(1, 0);
        b->click_item(2, 0);
        b->click_item(2, 0);
        EXPECT_EQ(opened, "BCC");
        ui_destroy_all();
    }
}

TEST_F(UBarTest, ExchangesOnlyOntoFreePlacesOrRealUnitsAndLeaveTheBoundVectorsAlone)
{
    unit_t* a = member("A");
    unit_t* b = member("B");
    unit_t* c = member("C");
    const struct {
        int32_t slot;         // what the target place holds: a placeholder id, or 0 for unit C
        bool swapped;
    } rows[] = {{ph_free, true}, {ph_lock, false}, {ph_na, false}, {ph_null, false}, {0, true}};
    for (const auto& r : rows) {
        std::vector<unit_t*> left{a, b};
        unit_t* there = r.slot ? ph_unit(r.slot) : c;
        u_bar_t* s = bar_of(left, 10, ubs_exchange);
        s->units = &left;
        u_bar_t* t = bar_of({there}, 200, ubs_exchange);
        ASSERT_TRUE(drag(s, 1, t, 0));
        EXPECT_EQ(u_item_unit(t->items[0]), r.swapped ? b : there) << "slot " << r.slot;
        EXPECT_EQ(u_item_unit(s->items[1]), r.swapped ? there : b) << "slot " << r.slot;
        EXPECT_EQ(names(left), "AB") << "the bound vector is untouched";
        ui_destroy_all();
    }

    // Without the exchange style nothing crosses; a placeholder never starts a drag.
    u_bar_t* s = bar_of({a, b}, 10, 0);
    u_bar_t* t = bar_of({ph_unit(ph_free)}, 200, 0);
    ASSERT_TRUE(drag(s, 0, t, 0));
    EXPECT_EQ(u_item_unit(t->items[0]), ph_unit(ph_free));
    EXPECT_EQ(u_item_unit(s->items[0]), a);
    EXPECT_FALSE(drag(t, 0, s, 0));
}

TEST_F(UBarTest, FillingHidesAnEmptyBarAndTokensLeadThePartyBar)
{
    u_bar_t* b = u_bar_new_adv(nullptr);
    u_bar_show_pty(b);
    EXPECT_TRUE(b->has_style(ws_hidden)) << "an empty party hides the party bar";
    member("A");
    u_bar_show_pty_token(b);
    EXPECT_FALSE(b->has_style(ws_hidden));
    ASSERT_EQ(b->count(), 2);
    EXPECT_EQ(u_item_unit(b->items[0]), ph_unit(ph_pty));
    EXPECT_EQ(u_bar_index_of(b, plyr_pty().members[0]), 1);
    EXPECT_EQ(b->items[1]->sel_mode, 1) << "the bar's new-item mode";

    Str tip;
    b->item_text(tip, b->items[0], 0);
    EXPECT_EQ(tip.view().substr(0, 3), u"<b>");
    u_bar_add_unit(b, ph_unit(ph_lock));
    b->item_text(tip, b->items[2], 2);
    EXPECT_TRUE(tip.empty()) << "a slot placeholder has no tooltip";
}

TEST_F(UBarTest, HitPointMaskCoversWhatIsLost)
{
    const struct {
        int32_t hp, tmp, max, h, masked;
    } rows[] = {
        {10, 0, 10, 64, 0},  {5, 0, 10, 64, 32}, {3, 2, 10, 64, 32}, {5, 5, 10, 64, 0},
        {0, 0, 10, 64, 64},  {-4, 0, 10, 64, 64}, {0, 5, 10, 64, 64}, {1, 0, 3, 48, 32},
        {0, 0, 0, 64, 0},    {-1, 0, 0, 64, 64},
    };
    for (const auto& r : rows) {
        unit_t u;
        u.hp = r.hp;
        u.tmp_hp = r.tmp;
        u.drv[drv_max_hp] = r.max;
        EXPECT_EQ(u_hp_mask_h(u, r.h), r.masked) << r.hp << "+" << r.tmp << "/" << r.max;
    }
    EXPECT_EQ(rect_square_w({10, 20, 100, 40}, 30), (rect_t{45, 20, 30, 30}));
}

TEST_F(UBarTest, ShowPartyBarMasksTheWoundedAndTheFallen)
{
    member("A");
    member("B", 5);
    member("C", 0);
    u_bar_t* b = u_bar_new_titled(nullptr, Str(u"Party"));
    b->move(40, 40);
    b->set_size(3 * 66 + 18, 48 + 66 + 18);
    u_bar_show_pty(b);
    u_bar_t* col = u_bar_new_dlg(nullptr);
    col->move(400, 40);
    col->set_size(66 + 10, 3 * 66 + 10);
    u_bar_fill(col, {ph_unit(ph_free), ph_unit(ph_lock), ph_unit(ph_na)});
    paint();
    save_frame("u_bar_show.png");
    // Near the top of each cell, between the signs in its corners: the whole one shows its
    // portrait, the fallen one the mask.
    const rect_t whole = b->item_rect(0), fallen = b->item_rect(2), half = b->item_rect(1);
    auto top = [](const rect_t& c) { return pixel(c.x + c.w / 2, c.y + 8); };
    EXPECT_NE(top(whole), top(fallen));
    EXPECT_EQ(top(half), top(whole)) << "half masked from the bottom";

    // A hired follower shows its own portrait only: no mask over the fallen one.
    const unit_t* c = plyr_pty().members[2];
    u_bar_hooks().npc_face = [c](const unit_t& u, const rect_t& cell) {
        if (&u != c) return false;
        fill_rect(cell, 0xFFFFFFFF);
        return true;
    };
    paint();
    EXPECT_EQ(pixel(fallen.x + 8, fallen.y + 8), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(fallen.x + fallen.w / 2, fallen.y + fallen.h / 2), 0xFFFFFFFFu) << "no dead mark";
}

// A battle bar's portraits carry the battle's status signs: the conditions column at the right
// edge of the cell shrunk by 4, the weapon marks from the top-left (an empty main hand shows group
// 13), and the selection skin on a unit under the markers of the order being prepared.
TEST_F(UBarTest, BattleBarShowsTheStatusSignsAndTheMarkedTargets)
{
    struct rec_t : btl_draw_layer_t {
        std::vector<std::pair<std::string, rect_t>> pics;
        std::vector<uint32_t> fxs;
        std::vector<rect_t> fills;
        void pic(const char16_t* name, tex_t*, const rect_t& r, uint32_t, uint32_t fx) override
        {
            std::string n;
            for (const char16_t* c = name; *c; ++c) n += char(*c);
            pics.emplace_back(n, r);
            fxs.push_back(fx);
        }
        void fill(const rect_t& r, uint32_t colour) override
        {
            if (colour == sgn_col::bar_bg) fills.push_back(r);
        }
    } rec;
    btl_draw_layer_set(&rec);
    const std::vector<unit_t*> marks_keep = btl_mark_units;
    u_bar_bind();
    unit_t* a = member("A");
    unit_t* b = member("B");
    a->conds.conds[4].id = 4;
    u_bar_t* bar = bar_of({a, b}, 40, ubs_battle);
    bar->signs_on = sign_conds | sgn::wpns;
    btl_mark_units = {b};
    paint();
    const rect_t c = bar->item_rect(0);
    // 48-pixel cells: the column's rectangle is 40 high, so 10-pixel squares at its right edge.
    ASSERT_FALSE(rec.fills.empty());
    const rect_t sq = rec.fills.front();
    EXPECT_EQ(sq.w, 10);
    EXPECT_EQ(sq.h, 10);
    EXPECT_EQ(sq.x + sq.w, c.x + c.w - 4) << sq.x << " in " << c.x << "+" << c.w;
    EXPECT_EQ(sq.y, c.y + 4);
    int32_t unarmed = 0;
    for (const auto& [n, r] : rec.pics)
        if (n == "ico/wg_13_16") ++unarmed;
    EXPECT_EQ(unarmed, 2) << "both portraits show the empty main hand";
    // The current unit's portrait pulses in its frame.
    unit_t* const cur_keep = btl_st().cur_u;
    btl_st().cur_u = a;
    rec.pics.clear();
    rec.fxs.clear();
    paint();
    btl_st().cur_u = cur_keep;
    size_t cur_at = rec.pics.size();
    for (size_t i = 0; i < rec.pics.size(); ++i)
        if (rec.pics[i].first == "ico/u_face_cur") cur_at = i;
    ASSERT_LT(cur_at, rec.pics.size());
    EXPECT_EQ(rec.pics[cur_at].second, c);
    EXPECT_EQ(rec.fxs[cur_at], 0x4004u);
    // Without the sign bits nothing is drawn through the signs.
    rec.pics.clear();
    rec.fills.clear();
    bar->signs_on = 0;
    bar->signs_off = ~0u;
    paint();
    EXPECT_TRUE(rec.fills.empty());
    EXPECT_TRUE(rec.pics.empty());
    btl_mark_units = marks_keep;
    btl_draw_layer_set(nullptr);
}

TEST_F(UBarTest, PortraitFramesFollowTheItemSizeAndTheLevelIsANumberLabel)
{
    struct rec_t : btl_draw_layer_t {
        std::vector<std::string> pics;
        std::vector<std::tuple<std::string, int32_t, uint32_t, int>> texts;
        void pic(const char16_t* name, tex_t*, const rect_t&, uint32_t, uint32_t) override
        {
            std::string n;
            for (const char16_t* c = name; *c; ++c) n += char(*c);
            pics.push_back(n);
        }
        void text(const Str& markup, const rect_t&, int32_t font, uint32_t colour, int align) override
        {
            texts.emplace_back(u8(markup), font, colour, align);
        }
    } rec;
    btl_draw_layer_set(&rec);
    u_bar_bind();
    unit_t* a = member("A");
    a->lv = 3;
    const struct {
        int32_t size;
        const char* border;
    } rows[] = {{40, "ico/u_face_bdr_40"}, {47, "ico/u_face_bdr_40"}, {48, "ico/u_face_bdr_48"},
                {63, "ico/u_face_bdr_48"}, {64, "ico/u_face_bdr_64"}, {66, "ico/u_face_bdr_64"}};
    u_bar_t* bar = bar_of({a}, 40, 0);
    for (const auto& r : rows) {
        bar->set_item_size(r.size, r.size);
        bar->set_size(r.size + 16, r.size + 16);
        bar->refresh();
        rec.pics.clear();
        paint();
        EXPECT_EQ(std::count(rec.pics.begin(), rec.pics.end(), std::string(r.border)), 1) << r.size;
    }
    // The level under the mouse: " 3 " in the number colour and font, at the bottom left.
    bar->style = ubs_lv_on_hover;
    bar->hover = 0;
    rec.texts.clear();
    paint();
    ASSERT_EQ(rec.texts.size(), 1u);
    EXPECT_EQ(rec.texts[0], std::make_tuple(std::string("<shadow> 3 "), 3, sgn_col::num, al_left | al_bottom));
    btl_draw_layer_set(nullptr);
}

// The selection dialog run through the power queries' hook, with a script of clicks per frame.
class SelPcsTest : public UBarTest {
protected:
    void SetUp() override
    {
        UBarTest::SetUp();
        u_bar_bind();
        for (const char* n : {"A", "B", "C", "D", "E"}) us.push_back(member(n));
    }
    // Runs the dialog; each frame the next step of the script runs, then OK is clicked.
    bool run(int32_t flags, int32_t max, std::vector<std::function<void()>> steps)
    {
        size_t at = 0;
        int frames = 0;
        app_hooks().layout = [&]() {
            if (++frames > 40) {
                end_modal(modal_cancel);
                return;
            }
            if (frames < 3) return;  // laid out first
            if (at < steps.size())
                steps[at++]();
            else if (at == steps.size()) {
                ++at;
                click_wnd(sel_pcs_dlg_ok());
            }
        };
        const bool ok = flags < 0 ? u_pwr_q_hooks().sel_pcs_dlg_run(us, max, 0, chosen)
                                  : sel_pcs_dlg_run(us, chosen, flags, nullptr, max);
        app_hooks().layout = nullptr;
        return ok;
    }
    // Clicks unit i's row (a click toggles its check).
    std::function<void()> tick(int32_t i)
    {
        return [this, i]() { click_item(sel_pcs_dlg_list(), i); };
    }
    std::function<void()> expect_ok(bool on, const char* why)
    {
        return [on, why]() { EXPECT_EQ(!sel_pcs_dlg_ok()->has_style(ws_disabled), on) << why; };
    }

    std::vector<unit_t*> us;
    std::vector<unit_t*> chosen;
};

TEST_F(SelPcsTest, MaximumKeepsOkDisabledUntilTheCountFits)
{
    // Through the power queries' hook: maximum 3.
    ASSERT_TRUE(run(-1, 3,
                    {tick(4), tick(0), tick(2), expect_ok(true, "three of three"), tick(1),
                     expect_ok(false, "a fourth unit"), tick(2), expect_ok(true, "one unchecked again")}));
    EXPECT_EQ(names(chosen), "ABE") << "checked units in list order";

    chosen.clear();
    EXPECT_FALSE(run(0, 3, {expect_ok(false, "nothing checked")})) << "OK refused: the run times out";
    EXPECT_TRUE(chosen.empty());
}

// With a maximum the list's title counts the checks, green from one up to the maximum; without one
// (the level-up of several characters, everyone checked) there is no title row.
TEST_F(SelPcsTest, TheTitleCountsTheChecksAgainstTheMaximum)
{
    std::vector<std::string> seen;
    auto title = [&seen]() {
        lv_t* l = sel_pcs_dlg_list();
        seen.push_back(l->title ? u8(l->title->text) : "-");
    };
    ASSERT_TRUE(run(0, 3, {title, tick(1), title, tick(3), tick(4), title, tick(0), title, tick(0)}));
    ASSERT_EQ(seen.size(), 4u);
    const char* want[] = {"<c=tr>0/3</c>", "<c=tg>1/3</c>", "<c=tg>3/3</c>", "<c=tr>4/3</c>"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NE(seen[i].find(want[i]), std::string::npos) << seen[i];
        EXPECT_EQ(seen[i].find("("), std::string::npos) << seen[i];
    }
    seen.clear();
    chosen.clear();
    ASSERT_TRUE(run(spf_all, 0, {title}));
    EXPECT_EQ(names(chosen), "ABCDE");
    EXPECT_EQ(seen, (std::vector<std::string>{"-"}));
}

TEST_F(SelPcsTest, FlagsChooseTheStartingChecks)
{
    const struct {
        int32_t flags;
        const char* pre;
        const char* got;
    } rows[] = {
        {spf_first, "CD", "A"},
        {spf_all, "", "ABCDE"},
        {0, "DB", "BD"},
        {spf_none_ok, "", ""},
    };
    for (const auto& r : rows) {
        chosen.clear();
        for (const char* p = r.pre; *p; ++p) chosen.push_back(us[size_t(*p - 'A')]);
        EXPECT_TRUE(run(r.flags, 0, {})) << r.flags;
        EXPECT_EQ(names(chosen), r.got) << r.flags;
    }
}

TEST_F(SelPcsTest, CheckAllChecksEverythingOrClearsEveryCheck)
{
    ASSERT_TRUE(run(0, 0, {[this]() { click_wnd(sel_pcs_dlg_chk_all()); }}));
    EXPECT_EQ(names(chosen), "ABCDE");
    ASSERT_TRUE(run(spf_none_ok, 0, {tick(1), [this]() { click_wnd(sel_pcs_dlg_chk_all()); }}));
    EXPECT_EQ(names(chosen), "") << "one checked: all cleared";
}

TEST_F(SelPcsTest, PickOneEndsOnAClickedUnit)
{
    int frames = 0;
    app_hooks().layout = [&]() {
        if (++frames > 40) end_modal(modal_cancel);
        if (frames == 3) click_item(sel_pc_dlg_list(), 2);
    };
    EXPECT_EQ(sel_pc_dlg_run(us, nullptr), us[2]);
    app_hooks().layout = nullptr;
}

}  // namespace u_bar_test
