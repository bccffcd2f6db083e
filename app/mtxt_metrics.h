// What the mark-up layout measures with: font heights, glyph advances, kerning and image sizes.
// The font and image layers provide the real one; tests install a fake so that layouts do not
// depend on a font file.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/geom.h"

// Mark-up kept images: the rule and highlight images that the painter fetches once and keeps.
enum mtxt_kept_image_t : int32_t {
    mki_hr2,      // "ui/hr2": plain and skin rules
    mki_hr2_l,    // "ui/hr2_l": rule halves around a gap
    mki_hr_g,     // "ui/hr_g": ornamented skin rule
    mki_hot_tip,  // "ui/z_hot_tip": hot-spot highlight
    mki_count,
};

// Mark-up metrics: fonts by slot number and images by id (0 is no image).
class mtxt_metrics_t {
public:
    virtual ~mtxt_metrics_t() = default;
    // Font count: number of font slots loaded (the "#n" font values are tested against it).
    virtual int32_t font_count() = 0;
    // Font height: the line height of a slot.
    virtual int32_t font_height(int32_t slot) = 0;
    // Glyph advance: the pen step of a code unit in a slot (of "@" when the font lacks it).
    virtual int32_t glyph_advance(int32_t slot, char16_t c) = 0;
    // Kerning: the extra step between two code units; 0 next to blanks and tabs, never negative.
    virtual int32_t kerning(int32_t slot, char16_t prev, char16_t c) = 0;
    // Image: the id of an image by name; the "null" placeholder's id when the name has no file.
    virtual int32_t image(std::u16string_view name) = 0;
    // Icon: the id of an icon by name at a pixel size.
    virtual int32_t icon(std::u16string_view name, int32_t size) = 0;
    // Image size: natural size of an image ({0, 0} for none).
    virtual sz_t image_size(int32_t id) = 0;
    // Image epoch: changes whenever image ids handed out before stop being valid.
    virtual uint32_t image_epoch() { return 0; }
    // Kept image: the id of a kept image, looked up by name once per image epoch.
    int32_t kept_image(mtxt_kept_image_t which);

private:
    std::array<int32_t, mki_count> kept_{};     // kept image ids
    std::array<bool, mki_count> kept_have_{};   // which kept ids were looked up
    uint32_t kept_epoch_ = 0;                   // image epoch of the kept ids
};

// Mark-up metrics: the installed metrics, or a fixed stand-in (16-pixel lines, 8-pixel glyphs,
// no images) while none is installed.
mtxt_metrics_t& mtxt_metrics();
// Installs the metrics that layouts use (not owned); null puts the stand-in back.
void mtxt_set_metrics(mtxt_metrics_t* m);
