// Show of the feat and spell picker at two screen sizes, with the bundled data: the feat picker of
// a level-3 pathfinder (all four colours, counted headers, Stone Hide taken a second time), a
// sorcerer's spell picker with one ring still to pick, and the familiar and favoured-enemy
// questions of a new level as the game asks them. The frames are written as PNGs into
// OMBRATH_FRAME_DIR when set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/draw.h"
#include "app/run_loop.h"
#include "base/str_test_util.h"
#include "gui/btn.h"
#include "gui/sel_box.h"
#include "gui/tv.h"
#include "items/items_bind.h"
#include "items/itm.h"
#include "rules/rules_bind.h"
#include "sheets/pwr_picker.h"
#include "sheets/pwr_text.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/progress/u_lv_choices.h"
#include "units/progress/u_lv_dev.h"
#include "units/make/u_names.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"

namespace {

constexpr int32_t bld_pathfinder = 45, bld_sorcerer = 81, bld_mage = 8;
constexpr int32_t cls_pathfinder = 9, cls_sorcerer = 12, cls_mage = 3;
constexpr int32_t ft_stone_hide = 1509;

class PwrPickerShow : public ScriptShowKit, public ::testing::WithParamInterface<sz_t> {
protected:
    PwrPickerShow() { kit_size = GetParam(); }
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_sheet_rules_load();
        pwr_text_bind();
        // The levels gained on the way take the first offer of every question.
        lv_choice_hooks().ask = [](const lv_ask_t& q) {
            return q.text_list ? 0 : (q.values.empty() ? 0 : q.values.front());
        };
    }
    void TearDown() override
    {
        // The page's picker lives in the test body: the windows going down must not reach it.
        if (owner)
            owner->script = nullptr;
        bundled_item_rules_reset();
        ScriptShowKit::TearDown();
    }
    // A character of a build raised to a level.
    static std::unique_ptr<unit_t> character(int32_t bld, int32_t lv, const char16_t* name)
    {
        std::unique_ptr<unit_t> u = unit_t::from_bld(bld, 0, 0, Str(name), Str(), Str(u"pc_faces/101001"));
        if (u && lv > 1)
            u_lv_up_to(*u, 0, lv, true);
        return u;
    }
    // The page: a window forwarding the picker's notices, the description and the next button.
    void page(pwr_picker_t& pk, int32_t kind)
    {
        owner = make("page", nullptr, {0, 0, kit_size.w, kit_size.h});
        owner->bg_color = 0;
        owner->script = [&pk](kit_wnd_t&, const ui_msg_t& m, wnd_t* sender) { return pk.on_msg(m, sender); };
        pk.make(kind, owner, 0);
        const int32_t tw = kit_size.w * 2 / 5, th = kit_size.h - 140;
        pk.tree->set_rect({40, 40, tw, th});
        desc = make("desc", owner, {tw + 80, 40, kit_size.w - tw - 120, kit_size.h / 2});
        desc->bg_color = 0xE0181C24;
        desc->text_pad = {12, 12, 12, 12};
        next = make("next", owner, {tw - 120, th + 60, 160, 44});
        next->bg_color = 0xFF3A5A40;
        next->text_color = 0xFFF8F8EE;
        next->text_flags = 0x300;
        next->set_text(Str(u"Next"), true);
    }
    void draw(const std::string& name)
    {
        show_ground_scene_t ground;
        clear_screen(0xFF2E3B2A);
        ground.draw();
        wnd_tree().update_tree(&ui_desktop_wnd());
        wnd_tree().draw_tree(&ui_desktop_wnd());
        const std::string tag = std::to_string(kit_size.w) + "x" + std::to_string(kit_size.h);
        if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
            save_frame(name + "_" + tag + ".png");
    }
    bool on() const { return !next->has_style(ws_disabled); }
    static int32_t count_state(const pwr_picker_t& pk, int32_t st)
    {
        int32_t n = 0;
        for (const ti_t* g : pk.tree->root.children)
            for (const ti_t* t : g->children)
                if (!(t->flags & TI_HIDDEN) && ti_state(t) == st)
                    ++n;
        return n;
    }

    kit_wnd_t* owner = nullptr;
    kit_wnd_t* desc = nullptr;
    kit_wnd_t* next = nullptr;

private:
    hook_state_guard_t hooks_;  // every hook, put back afterwards
};

TEST_P(PwrPickerShow, FeatsOfALevelThreePathfinder)
{
    std::unique_ptr<unit_t> u = character(bld_pathfinder, 3, u"Ashka");
    ASSERT_NE(u, nullptr);
    if (!u->pwrs.has(ft_stone_hide))
        u->pwrs.add(ft_stone_hide, true);
    ASSERT_EQ(u->pwrs.count(ft_stone_hide), 1);
    pwr_picker_t pk;
    page(pk, pk_feats);
    // General, weapon, ranged and skill feats.
    pk.setup(desc, next, u.get(), cls_pathfinder, 3, 2, 0xA12, nullptr);
    pk.enter();
    ti_t* stone = pk.items_of(ft_stone_hide).at(0);
    ASSERT_TRUE(pk.tree->click_check(stone));
    EXPECT_EQ(u->pwrs.count(ft_stone_hide), 2) << "taken a second time";
    EXPECT_NE(u8(pwr_picker_t::node_of(stone)->text).find("(2/5)"), std::string::npos);
    for (int32_t st = 0; st < 4; ++st)
        EXPECT_GT(count_state(pk, st), 0) << "state " << st;
    EXPECT_EQ(u8(pk.tree->title->right_text), "<c=tr>1/2</c>");
    EXPECT_FALSE(on());
    pk.tree->select(stone, 0);
    draw("feat_picker");
}

TEST_P(PwrPickerShow, SpellsOfASorcererWithOneRingToPick)
{
    std::unique_ptr<unit_t> u = character(bld_sorcerer, 3, u"Vesk");
    ASSERT_NE(u, nullptr);
    pwr_picker_t pk;
    page(pk, pk_spls);
    pk.setup(desc, next, u.get(), cls_sorcerer, 3, 0, 0, nullptr);
    ASSERT_FALSE(pk.known_lv.empty());
    pk.enter();
    int32_t red = 0;
    for (const ti_t* g : pk.tree->root.children)
        if (u8(pwr_picker_t::node_of(g)->text).find("<c=tr>") != std::string::npos)
            ++red;
    EXPECT_EQ(red, 1) << "one ring still to pick";
    EXPECT_FALSE(on());
    draw("spell_picker");
}

// The level's questions as the game shows them: the real choice list, painted on its second frame
// and then cancelled; any question after it is cancelled at once.
class LvQuestionShow : public PwrPickerShow {
protected:
    void SetUp() override
    {
        PwrPickerShow::SetUp();
        app_hooks().layout = [this] {
            wnd_t* top = modal_top();
            if (top == nullptr)
                return;
            ++frames;
            if (frames == 1)
                if (auto* d = dynamic_cast<lv_sel_dlg_t*>(top)) {
                    first_items = d->list->count();
                    first_list_h = d->list->client_rect().h;
                }
            if (frames == 2 && !shot.empty()) {
                box = rect_t{top->x, top->y, top->w, top->h};
                draw(shot);
                shot.clear();
                if (auto* d = dynamic_cast<lv_sel_dlg_t*>(top)) {
                    first_caption = d->list->part_rect(0, lip_caption);
                    first_list = rect_t{d->list->x, d->list->y, d->list->w, d->list->h};
                    first_text_span = bright_span(first_caption);
                }
            }
            if (frames >= 2)
                end_modal(modal_cancel);
        };
    }
    // Runs the level's questions with the game's own popups.
    void ask_for_real() { lv_choice_hooks().ask = nullptr; }

    std::string shot;  // name of the frame still to take
    int frames = 0;    // frames of the popups' runs
    rect_t box;        // the popup on the screen
    // The leftmost and rightmost light pixels inside a rectangle (text over the dark list).
    static std::pair<int, int> bright_span(const rect_t& r)
    {
        std::pair<int, int> span{INT32_MAX, -1};
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                uint32_t p = 0;
                SDL_Rect px{x, y, 1, 1};
                SDL_RenderReadPixels(sdl_renderer(), &px, SDL_PIXELFORMAT_ARGB8888, &p, 4);
                if (((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0)
                    span = {std::min(span.first, x), std::max(span.second, x)};
            }
        return span;
    }

    std::pair<int, int> first_text_span{INT32_MAX, -1};  // the first row's text, when painted
    rect_t first_caption;       // the first row's caption part
    rect_t first_list;          // the first popup's list
    int32_t first_items = -1;   // items of the first popup's list
    int32_t first_list_h = -1;  // height of the first popup's list
};

TEST_P(LvQuestionShow, FamiliarQuestion)
{
    std::unique_ptr<unit_t> u = character(bld_mage, 1, u"Orrin");
    ASSERT_NE(u, nullptr);
    u->fami = 0;
    ask_for_real();
    shot = "familiar_question";
    apply_level_up_choices(*u, cls_mage, 1);
    EXPECT_TRUE(shot.empty()) << "the familiar was asked";
    EXPECT_EQ(u->fami, 0) << "cancelled";
    EXPECT_EQ(first_items, 8) << "one row per kind, no empty row after the last";
    EXPECT_GT(box.w, 0);
    EXPECT_LE(box.x + box.w, kit_size.w);
    EXPECT_LE(box.y + box.h, kit_size.h);
}

TEST_P(LvQuestionShow, FavouredEnemyQuestion)
{
    std::unique_ptr<unit_t> u = character(bld_pathfinder, 1, u"Ashka");
    ASSERT_NE(u, nullptr);
    u->fav_enms.clear();
    u->fav_enms_n.clear();
    if (!u->pwrs.has(1049))
        u->pwrs.add(1049, true);
    ask_for_real();
    shot = "favoured_enemy_question";
    u_fav_enm_step(*u, cls_pathfinder, 0);
    EXPECT_TRUE(shot.empty()) << "the new enemy was asked";
    EXPECT_TRUE(u->fav_enms.empty()) << "cancelled";
    // The choice list centres its lines (roughly: the scroll bar and the row frame count too).
    ASSERT_GE(first_text_span.second, first_text_span.first);
    const int mid = (first_text_span.first + first_text_span.second) / 2;
    EXPECT_NEAR(mid, first_list.x + first_list.w / 2, 60) << "the first line is centred";
    EXPECT_GT(box.w, 0);
    EXPECT_LE(box.y + box.h, kit_size.h);
}

TEST_P(LvQuestionShow, FavouredWeaponQuestionShowsFifteenRows)
{
    std::unique_ptr<unit_t> u = character(bld_pathfinder, 1, u"Ashka");
    ASSERT_NE(u, nullptr);
    u->fav_wpn = 0;
    u->pwrs.add(1400, true);
    ask_for_real();
    apply_level_up_choices(*u, cls_pathfinder, 1);
    ASSERT_GT(first_items, 15);
    EXPECT_EQ(first_list_h, 15 * lvc_item_h);
    EXPECT_EQ(u->fav_wpn, 0) << "cancelled";
}

const auto screens = ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080});
std::string screen_name(const ::testing::TestParamInfo<sz_t>& i)
{
    return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
}
INSTANTIATE_TEST_SUITE_P(Screens, PwrPickerShow, screens, screen_name);
INSTANTIATE_TEST_SUITE_P(Screens, LvQuestionShow, screens, screen_name);

}  // namespace
