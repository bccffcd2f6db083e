// Show of item texts at 1280 x 800: the tags of a +2 masterwork sword in English and French, a
// locked edged chest with its lock line, a potion of 494 and both layouts of the effect block.
// The frame is written as a PNG into OMBRATH_FRAME_DIR when that is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/draw.h"
#include "app/draw_core.h"
#include "app/mtxt_text.h"
#include "base/str_test_util.h"
#include "base/ini.h"
#include "base/lang.h"
#include "base/lua_sc.h"
#include "gui/wnd_kit.h"
#include "items/chest.h"
#include "items/ie.h"
#include "items/imat.h"
#include "items/items_bind.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_name.h"
#include "items/itp.h"
#include "rules/cid.h"
#include "rules/cond.h"
#include "rules/dmg.h"
#include "rules/pwr.h"
#include "rules/rules_bind.h"
#include "rules/skl.h"
#include "support/hook_census_gen.h"

namespace itm_name_show_test {

class ItmNameShowTest : public WndRenderKit {
protected:
    void SetUp() override
    {
        kit_size = {1280, 800};
        WndRenderKit::SetUp();
        std::filesystem::copy(test_env::bundled_program_dir() / "text", prog.path() / "text",
                              std::filesystem::copy_options::recursive);
        rules_bind();
        items_bind();
    }
    void TearDown() override
    {
        drop();
        WndRenderKit::TearDown();
        script_context().close();
        std::error_code ec;
        std::filesystem::current_path(cwd_, ec);
    }
    // Opens the bundled scripts in a language with the item data.
    static void open(const char16_t* lang)
    {
        drop();
        lang_set(Str(lang));
        script_context().close();
        script_context().open();
        lua_open_all();
        load_cids();
        load_conds();
        pwrs_init();
        load_skls();
        load_itms();
    }
    static void drop()
    {
        itm_db_clear();
        itm_base_reset();
        itm_mats_clear();
        unique_itms_clear();
        chests_clear();
        itp_tables_reset();
        ie_tables_reset();
        itm_name_reset();
        cids_reset();
        pwrs_free();
        conds_reset();
        skls_reset();
        dmg_types_reset();
        dmg_pwr_name_hook_set(nullptr);
    }

private:
    std::filesystem::path cwd_ = std::filesystem::current_path();
    hook_state_guard_t hooks_;  // every hook, put back afterwards
};

// Texts of the frame, in the order they are drawn.
struct shown_texts_t {
    Str sword_en, sword_fr, chest, potion, long_ie, short_ie;
};

TEST_F(ItmNameShowTest, ItemTagsChestPotionAndEffectLayouts)
{
    shown_texts_t t;
    open(u"fr");
    itm2_t sword;
    sword.set(33, 1);
    sword.enh = 2;
    sword.flags = itm_f_mw;
    t.sword_fr = sword.mk_tag(0xF0000 | 32);
    open(u"en");
    itm2_t chest;
    make_chest(chest, 8030, 5, 99, 0);
    chest.flags |= itm_f_edged;
    chest.sub = 2;
    itm2_t potion;
    potion.set(169, 1);
    potion.pwr = 494;
    potion.sub = 4;
    itm2_t fire = sword;
    fire.ies[0] = 1;
    fire.ies[1] = 5;

    t.sword_en = sword.mk_tag(0xF0000 | 32);
    t.chest = chest.mk_tag(0xF0000 | 32);
    chest_lock_line(chest, t.chest);
    t.potion = potion.mk_tag(0xF0000 | 32);
    get_config().set_int(u"show_itm_desc", 1, u"Main");
    t.long_ie = fire.mk_tag(0x60000 | 32);
    fire.ie_block(t.long_ie, true);
    fire.wpn_block(t.long_ie, true);
    t.short_ie = fire.mk_tag(0x60000 | 32);
    fire.ie_block(t.short_ie, false);
    fire.wpn_block(t.short_ie, false);

    EXPECT_NE(u8(t.sword_en).find("+2 Masterwork Longsword"), std::string::npos) << u8(t.sword_en);
    EXPECT_NE(u8(t.sword_fr).find("+2 Longsword Chef-d'œuvre"), std::string::npos) << u8(t.sword_fr);
    EXPECT_NE(u8(t.chest).find("<c=r>Locked</c> - "), std::string::npos) << u8(t.chest);
    EXPECT_NE(u8(t.potion).find("(fire)"), std::string::npos) << u8(t.potion);

    // The name-fit setting shortens names to a width in a font, and clears with width 0.
    itm_name_fit(80, 0);
    const std::string fitted = u8(sword.disp_name());
    itm_name_fit(0, 0);
    EXPECT_NE(fitted.find("..."), std::string::npos) << fitted;
    EXPECT_EQ(u8(sword.disp_name()), "<c=#ff6699ee>+2 Masterwork Longsword</c>");

    clear_screen(0xFF1A1D24);
    const Str* texts[] = {&t.sword_en, &t.sword_fr, &t.chest, &t.potion};
    for (int i = 0; i < 4; ++i) draw_markup(*texts[i], {24, 24 + i * 72, 600, 64}, 0, 0xFFF8F8EE, 0);
    draw_markup(t.long_ie, {660, 24, 600, 420}, 0, 0xFFF8F8EE, 0);
    draw_markup(t.short_ie, {24, 340, 600, 200}, 0, 0xFFF8F8EE, 0);

    // Each text left marks in its box.
    auto marked = [](int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h; y += 2)
            for (int x = x0; x < x0 + w; x += 2)
                if (pixel(x, y) != 0xFF1A1D24u) return true;
        return false;
    };
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(marked(24, 24 + i * 72, 600, 40)) << i;
    EXPECT_TRUE(marked(660, 24, 600, 200));
    EXPECT_TRUE(marked(24, 340, 600, 60));
    if (const char* dir = std::getenv("OMBRATH_FRAME_DIR")) {
        // Only the 1280 x 800 of the frame, whatever the window around it.
        std::filesystem::create_directories(dir);
        const std::string file = (std::filesystem::path(dir) / "item_texts_1280x800.png").string();
        SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 1280, 800, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surf, nullptr);
        SDL_Rect r{0, 0, 1280, 800};
        SDL_RenderReadPixels(sdl_renderer(), &r, SDL_PIXELFORMAT_ARGB8888, surf->pixels, surf->pitch);
        IMG_SavePNG(surf, file.c_str());
        SDL_FreeSurface(surf);
    }
}

}  // namespace itm_name_show_test
