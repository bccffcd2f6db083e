// The main screen's unit panel with its section strip: the strip made in the panel under the
// panel's own key, the shown unit's sheet following the mask, the mask written only when a section
// button changes it, the Alt inversion while held, and the section tooltips of the shown unit.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "app/app_cfg.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/str_fmt.h"
#include "base/str_test_util.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/main_ui.h"
#include "gui/menu.h"
#include "gui/mmo.h"
#include "gui/tooltip.h"
#include "gui/wnd_kit.h"
#include "sheet_opts_keep.h"
#include "sheets/u_sheet.h"
#include "sheets/u_xs_strip.h"
#include "support/hook_census_gen.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace u_pnl_strip_test {

class UPnlStripTest : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        main_ui_reset();
        unit_hooks().btl_over = [] { return true; };  // no battle: every unit is known
        u_xs_bar_top = 0;
        u_xs_bar_all = 1;
        u_xs_shows = 2046;
        u_xs_hide_0s = 0;  // empty sections keep their headings
        show_bf_pnl_r = 1;
        u_xs_strip_bind();
        hero.name = Str(u"Brannoc");
        hero.kind = 2;
        hero.hp = hero.drv[drv_max_hp] = 10;
    }
    void TearDown() override
    {
        delete_scenes();
        input.set_key(SDLK_LALT, false);
        WndRenderKit::TearDown();
        main_ui_reset();
        show_bf_pnl_r = pnl_keep_;
    }
    // The main screen made: its first activation builds the panel.
    void enter()
    {
        activate_scene(std::make_unique<main_ui_scene_t>());
        ASSERT_TRUE(main_ui_built());
        strip = dynamic_cast<u_xs_strip_t*>(main_ui().u_pnl_strip.get());
        ASSERT_NE(strip, nullptr);
    }
    // A message from the strip, taken the way the windows pass it on: up to the scene.
    static void from_strip(u_xs_strip_t* s, const ui_msg_t& m) { current_scene()->on_cmd(m, s); }
    static std::string panel_text() { return u8(main_ui().u_pnl->text()); }
    std::string sheet(int32_t mask) const { return u8(mk_u_sheet(hero, static_cast<uint32_t>(mask))); }
    // A section shown expanded: its heading's count stands plain, not as a link to the section's text.
    static bool expanded(const std::string& sheet, const std::string& key)
    {
        const size_t at = sheet.find("<ico=ico/" + key + ">");
        const size_t end = at == std::string::npos ? at : sheet.find("</c>", at);
        return end != std::string::npos && sheet.compare(end + 4, 7, " <c=a>(") == 0;
    }
    static int32_t marked(const u_xs_strip_t* s)
    {
        uint32_t m = 0;
        s->marks_to_mask(m);
        return static_cast<int32_t>(m);
    }

    unit_t hero;
    u_xs_strip_t* strip = nullptr;
    sheet_opts_keep_t opts_keep_;  // the settings put back
    hook_state_guard_t hooks_;     // every hook, put back afterwards
    int32_t pnl_keep_ = show_bf_pnl_r;
};

TEST_F(UPnlStripTest, TheStripSitsInThePanelAndReadsThePanelKey)
{
    const struct {
        int32_t stored;  // 0: nothing stored
        int32_t mask;
    } rows[] = {{0, 0x42}, {0x140, 0x140}, {2046, 2046}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.stored);
        delete_scenes();
        main_ui_reset();
        if (r.stored != 0)
            cfg_main_set_int(u"_u_xs_pnl_cfg", r.stored);
        cfg_main_set_int(u"_u_xs_dlg_cfg", 0x7FE);  // another panel's key is not read
        enter();
        EXPECT_EQ(strip->parent, main_ui().u_pnl);
        EXPECT_EQ(main_ui().u_pnl_bits, r.mask);
        EXPECT_EQ(marked(strip), r.mask & 2034) << "defences and attacks have no button";
    }
}

TEST_F(UPnlStripTest, TheShownUnitFollowsTheMaskAndOnlySectionButtonsWriteIt)
{
    enter();
    main_ui_show_unit(&hero);
    EXPECT_EQ(panel_text(), sheet(0x42));
    EXPECT_TRUE(expanded(panel_text(), "conds")) << "conditions expanded by default";
    EXPECT_FALSE(expanded(panel_text(), "traits")) << "traits collapsed by default";

    // Expand/collapse-all: every section, then none; the stored mask stays as it was.
    const int32_t exp = strip->find_value(u_xs_v_exp);
    const struct {
        int32_t mask;
        bool conds, traits;
    } rows[] = {{2046, true, true}, {0, false, false}, {2046, true, true}};
    for (const auto& r : rows) {
        from_strip(strip, {UI_SEL_CHG, -1, exp});
        EXPECT_EQ(main_ui().u_pnl_bits, r.mask);
        EXPECT_EQ(panel_text(), sheet(r.mask)) << r.mask;
        EXPECT_EQ(expanded(panel_text(), "conds"), r.conds) << r.mask;
        EXPECT_EQ(expanded(panel_text(), "traits"), r.traits) << r.mask;
    }
    EXPECT_EQ(cfg_main_int(u"_u_xs_pnl_cfg", -7), -7) << "expand/collapse-all is not written";

    // A section button unmarked: the marks become the mask, written under the panel's key only.
    const int32_t t = strip->find_value(5);
    strip->items[size_t(t)]->flags &= ~lif_marked;
    from_strip(strip, {UI_SEL_CHG, -1, t});
    EXPECT_EQ(main_ui().u_pnl_bits, 2046 & ~0x20);
    EXPECT_EQ(cfg_main_int(u"_u_xs_pnl_cfg", -7), 2046 & ~0x20);
    EXPECT_EQ(cfg_main_int(u"_u_xs_dlg_cfg", -7), -7);
    EXPECT_FALSE(expanded(panel_text(), "traits"));
    EXPECT_TRUE(expanded(panel_text(), "conds"));
    EXPECT_EQ(panel_text(), sheet(2046 & ~0x20));

    // Another window's selection leaves the panel alone.
    main_ui().u_pnl->set_text(Str(u"kept"), true);
    current_scene()->on_cmd({UI_SEL_CHG, -1, exp}, main_ui().u_pnl);
    EXPECT_EQ(panel_text(), "kept");
    EXPECT_EQ(main_ui().u_pnl_bits, 2046 & ~0x20);
}

// A display setting chosen in the strip's options popup shows at once, also with the mask unchanged.
TEST_F(UPnlStripTest, OptionsPopupSettingsRefillTheShownUnit)
{
    cfg_main_set_int(u"_u_xs_pnl_cfg", 0);
    enter();
    main_ui_show_unit(&hero);
    int32_t pick = 0;
    app_hooks().layout = [&pick]() {
        if (auto* m = dynamic_cast<menu_t*>(modal_top())) {
            for (li_t* it : m->items)
                if (it->value == pick)
                    m->chosen = it;
            end_modal(1);
        }
    };
    const int32_t cfg = strip->find_value(u_xs_v_cfg);
    for (const int32_t v : {u_xs_v_hide_all, u_xs_v_show_all}) {
        pick = v;
        const std::string before = panel_text();
        from_strip(strip, {UI_SEL_CHG, -1, cfg});
        EXPECT_EQ(u_xs_shows, v == u_xs_v_hide_all ? 0 : 2046) << v;
        EXPECT_EQ(main_ui().u_pnl_bits, 0) << v;
        EXPECT_NE(panel_text(), before) << v;
        EXPECT_EQ(panel_text(), sheet(0)) << v;
    }
}

TEST_F(UPnlStripTest, AltShowsTheInverseWhileHeldAndSectionTipsNameTheShownUnit)
{
    enter();
    main_ui_show_unit(&hero);
    const std::string abis = u8(str_fmt(u"&u_abis:%p", static_cast<const void*>(&hero)));
    input.set_key(SDLK_LALT, true);
    from_strip(strip, {UI_IDLE});
    EXPECT_EQ(main_ui().u_pnl_bits, 0x42 ^ 0x7FF);
    EXPECT_FALSE(expanded(panel_text(), "conds")) << "conditions shown collapsed while held";
    EXPECT_TRUE(expanded(panel_text(), "traits")) << "traits shown expanded while held";
    input.set_key(SDLK_LALT, false);
    from_strip(strip, {UI_IDLE});
    EXPECT_EQ(main_ui().u_pnl_bits, 0x42);
    EXPECT_EQ(panel_text(), sheet(0x42));
    EXPECT_EQ(cfg_main_int(u"_u_xs_pnl_cfg", -7), -7) << "holding Alt writes nothing";

    tip_record() = tip_info_t{};
    from_strip(strip, {UI_TIP_ITEM, 0, 0, 1, 0});
    EXPECT_EQ(u8(tip_record().own_text), abis);
    tip_record() = tip_info_t{};
}

// Without the sheets the panel shows the name and reads its mask itself.
TEST_F(UPnlStripTest, WithoutTheSheetsThePanelShowsTheName)
{
    main_ui_hooks() = main_ui_hooks_t{};
    cfg_main_set_int(u"_u_xs_pnl_cfg", 0x140);
    activate_scene(std::make_unique<main_ui_scene_t>());
    EXPECT_EQ(main_ui().u_pnl_strip, nullptr);
    EXPECT_EQ(main_ui().u_pnl_bits, 0x140);
    main_ui_show_unit(&hero);
    EXPECT_EQ(panel_text(), "Brannoc");
}

}  // namespace u_pnl_strip_test

namespace u_pnl_strip_test {

// A name longer than the panel is wide breaks onto the next line instead of running under the
// panel's edge, where its end would be cut off.
TEST_F(UPnlStripTest, ALongNameBreaksInsideThePanel)
{
    enter();
    hero.name = Str(u"Rennick Fairweather of the Long Marches");
    main_ui_show_unit(&hero);
    const auto* m = dynamic_cast<const mmo_t*>(main_ui().u_pnl.get());
    ASSERT_NE(m, nullptr);
    EXPECT_LE(m->content_size().w, m->w - m->margin.l - m->margin.r) << "the text runs past the panel";
}

}  // namespace u_pnl_strip_test
