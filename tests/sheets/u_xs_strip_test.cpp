// The unit sheet's section strip: its buttons by the settings, the mask per panel key, expand and
// collapse, the Alt inversion, the section tooltips and the display options popup.
#include "sheets/u_xs_strip.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "app/app_cfg.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/str_fmt.h"
#include "base/str_test_util.h"
#include "gui/menu.h"
#include "gui/wnd_kit.h"
#include "gui/wnd_seams.h"
#include "sheets/sheet_opts.h"
#include "sheet_opts_keep.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace u_xs_strip_test {

class UXsStripTest : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        unit_keep_ = unit_hooks();
        unit_hooks().btl_over = [] { return true; };  // no battle: every unit is known
        u_xs_bar_top = 0;
        u_xs_bar_all = 1;
        u_xs_shows = 2046;
        panel = make("panel", nullptr, {0, 0, 400, 300});
    }
    void TearDown() override
    {
        app_hooks().layout = nullptr;
        input.buttons = 0;
        input.set_key(SDLK_LALT, false);
        unit_hooks() = unit_keep_;
        WndRenderKit::TearDown();
    }
    // Values of the strip's items, in order.
    static std::vector<int32_t> values(const lv_t* l)
    {
        std::vector<int32_t> v;
        for (const li_t* it : l->items) v.push_back(it->value);
        return v;
    }
    // The mask the strip's marks stand for.
    static int32_t marked(const lv_t* l)
    {
        uint32_t m = 0;
        l->marks_to_mask(m);
        return static_cast<int32_t>(m);
    }
    // One idle tick offered to the strip handler as the strip's own message.
    bool tick(u_xs_strip_t* s, int32_t& mask)
    {
        return u_xs_strip_on_msg({UI_IDLE}, s, s, mask, u"_u_xs_test", nullptr);
    }

    kit_wnd_t* panel = nullptr;
    sheet_opts_keep_t opts_keep_;  // the settings put back
    unit_hooks_t unit_keep_;
};

TEST_F(UXsStripTest, SectionTableAndBitFlip)
{
    const struct {
        const char* key;
        int32_t flags;
    } rows[] = {{"abis", 3},   {"defs", 1},  {"atks", 1},  {"sacts", 2}, {"traits", 3},
                {"conds", 3},  {"eqpts", 3}, {"dtls", 3},  {"skls", 3},  {"feats", 3}};
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(u8(Str(u_xs_sects[i].key)), rows[i - 1].key) << i;
        EXPECT_EQ(u_xs_sects[i].flags, rows[i - 1].flags) << i;
    }
    const struct {
        int32_t word, bit, after, set;
    } flips[] = {{0, 3, 8, 1}, {8, 3, 0, 0}, {2046, 1, 2044, 0}, {0, 31, INT32_MIN, 1}, {5, 32, 5, 0}, {5, -1, 5, 0}};
    for (const auto& f : flips) {
        int32_t w = f.word;
        EXPECT_EQ(bit_flip(w, f.bit), f.set) << f.word << " bit " << f.bit;
        EXPECT_EQ(w, f.after) << f.word << " bit " << f.bit;
    }
}

TEST_F(UXsStripTest, ButtonsFollowTheSettingsAndTheMaskComesFromThePanelKey)
{
    // A panel key without a value takes the default; a stored one is read.
    int32_t mask = 0;
    u_xs_strip_t* s = u_xs_strip_new(panel, u"_u_xs_cfg_town", mask, 2);
    EXPECT_EQ(mask, 2);
    EXPECT_EQ(values(s), (std::vector<int32_t>{1, 4, 5, 6, 7, 8, 9, 10, 12, 13}));
    EXPECT_EQ(u8(s->items[0]->tip), "$s_abis_ind");
    EXPECT_EQ(s->items[0]->sel_mode, 2);
    EXPECT_EQ(s->items[8]->sel_mode, 1);
    EXPECT_EQ(marked(s), 2) << "abilities marked";
    EXPECT_EQ(s->tip_mode, 1) << "beside the sheet";
    EXPECT_EQ(panel->text_pad.l, 24);
    EXPECT_EQ(panel->text_pad.t, 8);

    cfg_main_set_int(u"_u_xs_dlg_cfg", 0x140);
    u_xs_strip_t* d = u_xs_strip_new(panel, u"_u_xs_dlg_cfg", mask, 66);
    EXPECT_EQ(mask, 0x140);
    EXPECT_EQ(marked(d), 0x140);

    // Buttons off: only expand/collapse-all and the options; on top: tooltip mode 0, top margin.
    u_xs_bar_all = 0;
    u_xs_bar_top = 1;
    u_xs_strip_fill(s, mask, false);
    EXPECT_EQ(values(s), (std::vector<int32_t>{12, 13}));
    EXPECT_EQ(s->tip_mode, 0);
    EXPECT_EQ(panel->text_pad.t, 8) << "no buttons: 8 on both sides";
    EXPECT_EQ(panel->text_pad.l, 8);
    u_xs_bar_all = 1;
    u_xs_strip_fill(s, mask, false);
    EXPECT_EQ(values(s).size(), 10u) << "the buttons come back without force";
    EXPECT_EQ(panel->text_pad.t, 24);
    EXPECT_EQ(panel->text_pad.l, 8);
}

TEST_F(UXsStripTest, ExpandCollapseAllAndSectionButtonsWriteTheMask)
{
    cfg_main_set_int(u"_u_xs_test", 66);
    int32_t mask = 0;
    u_xs_strip_t* s = u_xs_strip_new(panel, u"_u_xs_test", mask, 66);
    const int32_t exp = s->find_value(12);
    // Any mask other than all goes to all; all goes to none. Bad stored masks change nothing else.
    const struct {
        int32_t from, to;
    } rows[] = {{66, 2046}, {2046, 0}, {0, 2046}, {-1, 2046}, {99999, 2046}, {2, 2046}};
    for (const auto& r : rows) {
        mask = r.from;
        EXPECT_TRUE(u_xs_strip_on_msg({UI_SEL_CHG, -1, exp}, s, s, mask, u"_u_xs_test", nullptr));
        EXPECT_EQ(mask, r.to) << r.from;
        // Defences and attacks have no button: their bits are not marked.
        EXPECT_EQ(marked(s), r.to & 2034) << r.from;
    }
    EXPECT_EQ(cfg_main_int(u"_u_xs_test", 0), 66) << "expand/collapse-all is not written";

    // A section button toggled: the marks become the mask, written under the panel's key.
    mask = 66;
    u_xs_strip_mark(s, mask);
    const int32_t traits = s->find_value(5);
    s->items[size_t(traits)]->flags |= lif_marked;
    EXPECT_TRUE(u_xs_strip_on_msg({UI_SEL_CHG, -1, traits}, s, s, mask, u"_u_xs_test", nullptr));
    EXPECT_EQ(mask, 66 | 0x20);
    EXPECT_EQ(cfg_main_int(u"_u_xs_test", 0), 66 | 0x20);
    s->items[0]->flags &= ~lif_marked;  // abilities unmarked: the list reports no index
    EXPECT_TRUE(u_xs_strip_on_msg({UI_SEL_CHG, 0, -1}, s, s, mask, u"_u_xs_test", nullptr));
    EXPECT_EQ(cfg_main_int(u"_u_xs_test", 0), 0x40 | 0x20);

    // Another window's messages are not the strip's.
    EXPECT_FALSE(u_xs_strip_on_msg({UI_SEL_CHG, -1, traits}, panel, s, mask, u"_u_xs_test", nullptr));
}

TEST_F(UXsStripTest, AltOrTheMiddleButtonShowsTheInverseWhileHeld)
{
    int32_t mask = 66;
    u_xs_strip_t* s = u_xs_strip_new(panel, u"_u_xs_test", mask, 66);
    mask = 66;
    tick(s, mask);
    EXPECT_EQ(mask, 66) << "nothing held";
    input.set_key(SDLK_LALT, true);
    tick(s, mask);
    EXPECT_EQ(mask, 66 ^ 0x7FF);
    EXPECT_EQ(marked(s), 2034 & ~66);
    tick(s, mask);
    EXPECT_EQ(mask, 66 ^ 0x7FF) << "still held: no second flip";
    input.set_key(SDLK_LALT, false);
    input.buttons = SDL_BUTTON_MMASK;
    tick(s, mask);
    EXPECT_EQ(mask, 66 ^ 0x7FF) << "Alt let go but the middle button held";
    input.buttons = 0;
    tick(s, mask);
    EXPECT_EQ(mask, 66);
    EXPECT_EQ(marked(s), 66);
}

TEST_F(UXsStripTest, SectionButtonsShowTheSectionAsTheirTooltip)
{
    int32_t mask = 66;
    u_xs_strip_t* s = u_xs_strip_new(panel, u"_u_xs_test", mask, 66);
    unit_t u;
    u.btl.side = 0;
    tip_record() = tip_info_t{};
    EXPECT_TRUE(u_xs_strip_on_msg({UI_TIP_ITEM, 0, 0, 5, 0}, s, s, mask, u"_u_xs_test", &u));
    EXPECT_EQ(u8(tip_record().own_text), u8(str_fmt(u"&u_traits:%p", static_cast<const void*>(&u))));
    for (int32_t v : {12, 13}) {
        tip_record() = tip_info_t{};
        EXPECT_FALSE(u_xs_strip_on_msg({UI_TIP_ITEM, 0, 0, v, 0}, s, s, mask, u"_u_xs_test", &u)) << v;
        EXPECT_TRUE(tip_record().own_text.empty()) << v;
    }
    // A unit the player does not know gets no section tooltip.
    unit_hooks().btl_over = [] { return false; };
    u.btl.side = 1;
    ASSERT_FALSE(u.u_is_known());
    tip_record() = tip_info_t{};
    u_xs_strip_on_msg({UI_TIP_ITEM, 0, 0, 5, 0}, s, s, mask, u"_u_xs_test", &u);
    EXPECT_TRUE(tip_record().own_text.empty());
    tip_record() = tip_info_t{};
}

TEST_F(UXsStripTest, OptionsPopupItemsAndValues)
{
    u_xs_shows = 2046 & ~(1 << 3);  // attacks hidden
    u_xs_hide_0s = 1;
    u_xs_wip_pwrs = u_xs_skl_mod = u_xs_skl_trn = 0;
    u_pnl_combine_atks = u_pnl_show_wpn_name = u_pnl_unpreps = 0;
    u_pnl_show_wpn_bns = u_pnl_show_wpn_ico = 1;
    u_pnl_bg_face_f = u_pnl_bg_sprt_f = u_pnl_bg_face_b = 1;
    u_pnl_bg_sprt = 0;
    menu_t* m = ui_menu_begin(0, 320, 2);
    u_xs_opts_fill(m);
    std::vector<int32_t> vals;
    std::string checks;
    for (const li_t* it : m->items) {
        if (it->flags & (lif_sep | lif_hdr))
            continue;
        vals.push_back(it->value);
        checks += (it->flags & lif_no_check) ? '-' : it->checked() ? '1' : '0';
    }
    EXPECT_EQ(vals, (std::vector<int32_t>{81, 82, 83, 85, 86, 87, 88, 89, 90, 31, 32, 39, 36, 37, 38, 11, 12, 13, 14,
                                          15, 1, 2, 3, 4, 8, 41, 42}));
    EXPECT_EQ(checks, "110111111--1000" "01100" "1110-01");
    m->delete_items();
}

TEST_F(UXsStripTest, OptionsChangeTheSettingsAndTheMask)
{
    int32_t mask = 66;
    u_xs_strip_t* s = u_xs_strip_new(panel, u"_u_xs_test", mask, 66);
    mask = 66;
    // Each toggle flips its own setting.
    const struct {
        int32_t value;
        int32_t* setting;
    } toggles[] = {{39, &u_xs_hide_0s},       {36, &u_xs_wip_pwrs},      {37, &u_xs_skl_mod},
                   {38, &u_xs_skl_trn},       {11, &u_pnl_combine_atks}, {12, &u_pnl_show_wpn_bns},
                   {13, &u_pnl_show_wpn_ico}, {14, &u_pnl_show_wpn_name}, {15, &u_pnl_unpreps},
                   {1, &u_pnl_bg_face_f},     {2, &u_pnl_bg_sprt_f},     {3, &u_pnl_bg_face_b},
                   {4, &u_pnl_bg_sprt}};
    for (const auto& t : toggles) {
        const int32_t was = *t.setting;
        u_xs_opts_apply(t.value, s, mask);
        EXPECT_EQ(*t.setting, was ? 0 : 1) << t.value;
        u_xs_opts_apply(t.value, s, mask);
        EXPECT_EQ(*t.setting, was ? 1 : 0) << t.value;
    }
    EXPECT_EQ(mask, 66);

    // A section switched off leaves the mask; switched on again it stays collapsed.
    u_xs_opts_apply(86, s, mask);
    EXPECT_EQ(u_xs_shows, 2046 & ~0x40);
    EXPECT_EQ(mask, 2) << "conditions were expanded";
    EXPECT_EQ(marked(s), 2);
    u_xs_opts_apply(86, s, mask);
    EXPECT_EQ(u_xs_shows, 2046);
    EXPECT_EQ(mask, 2);
    u_xs_opts_apply(83, s, mask);
    EXPECT_EQ(mask, 2) << "attacks were collapsed";

    // Show all changes no mask; hide all empties it.
    u_xs_opts_apply(31, s, mask);
    EXPECT_EQ(u_xs_shows, 2046);
    EXPECT_EQ(mask, 2);
    u_xs_opts_apply(32, s, mask);
    EXPECT_EQ(u_xs_shows, 0);
    EXPECT_EQ(mask, 0);

    // The strip's place and buttons.
    u_xs_opts_apply(41, s, mask);
    EXPECT_EQ(u_xs_bar_top, 1);
    EXPECT_EQ(s->tip_mode, 0);
    u_xs_opts_apply(42, s, mask);
    EXPECT_EQ(u_xs_bar_all, 0);
    EXPECT_EQ(values(s), (std::vector<int32_t>{12, 13}));
}

TEST_F(UXsStripTest, AlphaBoxOutOfRangeLosesNothing)
{
    int32_t mask = 66;
    u_xs_strip_t* s = u_xs_strip_new(panel, u"_u_xs_test", mask, 66);
    u_pnl_bg_alpha = 500;
    int frames = 0;
    app_hooks().layout = [&]() {
        if (++frames > 3) end_modal(modal_cancel);
    };
    u_xs_opts_apply(8, s, mask);
    EXPECT_GT(frames, 0) << "the box ran";
    EXPECT_EQ(u_pnl_bg_alpha, 500) << "cancelled: the setting stays as read";
    EXPECT_EQ(mask, 66);
}

}  // namespace u_xs_strip_test
