// The mark-up text engine's metrics and painter over the real fonts, image cache and drawing
// layer.
#pragma once

#include <unordered_map>
#include <vector>

#include "app/mtxt_metrics.h"
#include "app/mtxt_paint.h"
#include "app/tex.h"

// Draw mark-up kit: fonts by slot, images by id (index + 1 into the textures handed out).
class draw_mtxt_kit_t final : public mtxt_metrics_t, public mtxt_painter_t {
public:
    int32_t font_count() override;
    int32_t font_height(int32_t slot) override;
    int32_t glyph_advance(int32_t slot, char16_t c) override;
    int32_t kerning(int32_t slot, char16_t prev, char16_t c) override;
    int32_t image(std::u16string_view name) override;
    int32_t icon(std::u16string_view name, int32_t size) override;
    sz_t image_size(int32_t id) override;
    uint32_t image_epoch() override;

    void fill_rect(const rect_t& r, uint32_t argb) override;
    void draw_rect(const rect_t& r, uint32_t argb) override;
    void draw_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t argb) override;
    void draw_glyph(int32_t slot, char16_t code, const rect_t& dst, uint32_t argb) override;
    void draw_glyph_at(int32_t slot, char16_t code, pt_t at, uint32_t argb) override;
    void draw_image(int32_t img, const rect_t& dst, uint32_t tint, uint32_t flip) override;
    void draw_image_keep_mid(int32_t img, const rect_t& dst, int32_t keep) override;
    void draw_image_9slice(int32_t img, const rect_t& dst, int32_t border) override;
    bool clip_contains(pt_t p) override;

private:
    // Id of a texture (0 for none), registered on first sight.
    int32_t id_of(tex_t* t);
    // Texture of an id (none for 0, an unknown id, or one from before the cache was emptied).
    tex_t* tex_of(int32_t id);

    std::vector<tex_t*> texs_;                     // textures by id - 1
    std::unordered_map<tex_t*, int32_t> ids_;      // ids by texture
    uint32_t epoch_ = 0;                           // image cache epoch the ids belong to
};

// Draw mark-up kit: the one kit.
draw_mtxt_kit_t& draw_mtxt_kit();
// Draw mark-up install: makes the mark-up engine measure and draw through the kit.
void draw_mtxt_install();
