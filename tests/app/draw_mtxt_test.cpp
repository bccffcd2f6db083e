// The mark-up engine's metrics and painter over the real fonts and images.
#include "app/draw_mtxt.h"
#include "app/frame_parts.h"
#include "draw_fixture.h"

namespace {

TEST_F(DrawTest, MarkupKitMeasuresAndDrawsThroughFontsAndImages)
{
    ASSERT_TRUE(font_table_init());
    draw_mtxt_kit_t kit;
    EXPECT_EQ(kit.font_count(), font_slot_count);
    EXPECT_EQ(kit.font_height(3), font_height(3));
    EXPECT_EQ(kit.glyph_advance(0, u'W'), font_at(0)->glyph(u'W')->advance);
    EXPECT_EQ(kit.glyph_advance(0, 0xE000), kit.glyph_advance(0, u'@'));
    EXPECT_EQ(kit.kerning(0, u'A', u'V'), 0) << "negative kerning is not passed on";

    int32_t hr = kit.image(u"ui/hr2");
    EXPECT_EQ(kit.image(u"ui/hr2"), hr) << "one id per picture";
    EXPECT_EQ(kit.image_size(hr), get_texture(Str(u"ui/hr2"))->size());
    EXPECT_EQ(kit.image_size(kit.image(u"no/such")), null_texture()->size());
    EXPECT_EQ(kit.image_size(kit.icon(u"ico/ok", 48)), (sz_t{48, 48}));
    EXPECT_EQ(kit.image_size(0), sz_t{});
    EXPECT_EQ(kit.image_size(9999), sz_t{});

    int32_t ok = kit.image(u"ico/ok");
    kit.draw_image(ok, {0, 0, 48, 48}, 0xFFFFFFFF, 0);
    EXPECT_NE(pixel(24, 24), 0xFF000000u);
    kit.draw_glyph_at(0, u'W', {100, 100}, 0xFFFFFFFF);
    int lit = 0;
    for (int x = 100; x < 116; ++x)
        for (int y = 100; y < 119; ++y)
            lit += pixel(x, y) != 0xFF000000u;
    EXPECT_GT(lit, 5);
    textures_free();
    EXPECT_EQ(kit.image_size(ok), sz_t{}) << "ids from before the cache was emptied name nothing";
    kit.draw_image(ok, {0, 0, 48, 48}, 0xFFFFFFFF, 0);

    // The painter's kept images follow the cache: after it is emptied they are fetched again,
    // not taken from ids that now name other pictures.
    const sz_t rule = get_texture(Str(u"ui/hr2"))->size();
    ASSERT_NE(rule, get_texture(Str(u"ico/ok"))->size());
    EXPECT_EQ(kit.image_size(kit.kept_image(mki_hr2)), rule);
    textures_free();
    kit.image(u"ico/ok");  // the first id of the emptied cache
    EXPECT_EQ(kit.image_size(kit.kept_image(mki_hr2)), rule);
}

}  // namespace
