// Five house-rule descriptions and two race names from the bundled data, drawn headless with the real fonts and
// icons and saved as a frame to look at.
#include <lua.hpp>

#include "app/draw_fixture.h"
#include "app/draw_mtxt.h"
#include "app/mtxt_metrics.h"
#include "app/mtxt_paint.h"
#include "app/mtxt_text.h"
#include "base/lua_sc.h"
#include "hr_fixture.h"
#include "rules/race.h"

namespace {

class HrShow : public DrawTest {
protected:
    void TearDown() override
    {
        mtxt_set_metrics(nullptr);
        mtxt_set_painter(nullptr);
        races_reset();
        script_context().close();
        DrawTest::TearDown();
        std::error_code ec;
        std::filesystem::current_path(cwd_, ec);
    }
    std::filesystem::path cwd_ = std::filesystem::current_path();  // the scripts' start-up moves it
    hr_state_guard_t guard;                                         // the table and values as they were
};

TEST_F(HrShow, FiveRuleDescriptions)
{
    namespace fs = std::filesystem;
    fs::copy(test_env::bundled_program_dir() / "text", prog.path() / "text", fs::copy_options::recursive);
    sc_t& sc = script_context();
    sc.open();
    ASSERT_NE(sc.L, nullptr);
    hr_tbl_reset();
    load_house_rules();
    hr_reset_defaults();
    hr_hooks_t& h = hr_hooks();
    pwr_svc().cls_name = [](int32_t c) { return str_fmt(u"Class %d", c); };
    h.pwr_name = [](int32_t p) { return str_fmt(u"Power %d", p); };
    h.skl_name = [](int32_t s) { return str_fmt(u"Skill %d", s); };
    h.skl_icon = [](int32_t) { return Str(u"ico/rd"); };
    h.itm_name = [](int32_t i) { return str_fmt(u"Item %d", i); };

    ASSERT_TRUE(font_table_init());
    draw_mtxt_install();
    clear_screen(0xFF1A1D24);
    // A rule with modifiers and the character mark, one with help, one with powers and a class,
    // one with items, and the hidden one with its lock.
    const char* keys[] = {"hr_no_lv_adj", "hr_dmg_10", "hr_zbm_inc_use", "hr_dwpn", "hr_32_buy"};
    int y = 40;
    int widest = 0;
    for (const char* k : keys) {
        const int32_t row = hr_row_of(k);
        ASSERT_GE(row, 0) << k;
        Str text;
        hr_text(text, hr_tbl[size_t(row)]);
        const sz_t sz = measure_markup(text, 17, 0, 1200, 200);
        EXPECT_GT(sz.w, 100) << k;
        widest = std::max(widest, sz.w);
        draw_markup(text, {40, y, 1200, 60}, 17, 0xFFF8F8EE, 0);
        y += 60;
    }
    Str list;
    hr_item_notes(list, 4);
    draw_markup(list, {40, y, 1200, 120}, 17, 0xFFF8F8EE, 0);

    // Race names: one with a sub-name, one with a level adjustment and racial hit dice.
    races_reset();
    load_race_eds();
    load_races();
    int ry = y + 60;
    for (int32_t id : {12, 70}) {
        const Str race = race_name_text(race_by_id(id));
        EXPECT_FALSE(race.empty()) << id;
        draw_markup(race, {40, ry += 60, 1200, 60}, 17, 0xFFF8F8EE, 0);
    }

    int lit = 0;
    for (int x = 40; x < 40 + widest; x += 2)
        lit += pixel(x, 52) != 0xFF1A1D24u;
    EXPECT_GT(lit, 20) << "the first line is drawn";

    const char* dir = std::getenv("OMBRATH_FRAME_DIR");
    fs::path p = (dir ? fs::path(dir) : prog.path()) / "hr_texts.png";
    fs::create_directories(p.parent_path());
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 1350, 848, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_RenderReadPixels(sdl_renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, surf->pixels, surf->pitch);
    EXPECT_EQ(IMG_SavePNG(surf, p.c_str()), 0);
    SDL_FreeSurface(surf);
}

}  // namespace
