// The mark-up language's constant tables: the 93 tag rows, the value form of each row, the colour
// names and the font slot names, with the functions that read colour and font values.
#pragma once

#include <cstdint>
#include <string_view>

// Tag indices: the row numbers of `mtxt_tags`; their order is part of the language.
enum mtxt_tag_ix : int32_t {
    mt_none = 0,  // no name, does nothing
    mt_s,         // style element and inline style
    mt_mgn_b,     // margin below
    mt_pre_ln,    // line break before
    mt_p,         // paragraph
    mt_post_ln,   // line break after
    mt_mgn_t,     // margin above
    mt_c,         // text colour
    mt_bg_c,      // background colour
    mt_bdr_c,     // border colour
    mt_f,         // font
    mt_b,         // bold
    mt_n,         // regular (not bold)
    mt_a,         // alpha
    mt_r,         // right-aligned block
    mt_m,         // centred block
    mt_go_on,     // pen goes on after a block's text
    mt_bc,        // colour band
    mt_obc,       // colour band over the owner's margins
    mt_shadow,    // glyph shadow
    mt_i,         // italic (no effect)
    mt_uh,        // use the last run's height
    mt_hr,        // rule
    mt_hr2,       // skin rule
    mt_hn,        // heading
    mt_hb,        // bold heading
    mt_h1,        // headings h1 to h7
    mt_h2,
    mt_h3,
    mt_h4,
    mt_h5,
    mt_h6,
    mt_h7,
    mt_iso,       // isolated: the pen is restored at close
    mt_la,        // line alignment of images
    mt_x,         // pen x
    mt_y,         // pen y
    mt_dx,        // pen x step
    mt_dy,        // pen y step
    mt_min_x,     // line start x
    mt_w,         // image width
    mt_h,         // image height
    mt_sz,        // image size
    mt_da,        // draw alignment of images
    mt_dm,        // (no effect)
    mt_ds,        // (no effect)
    mt_flip,      // image flip
    mt_bg,        // background image
    mt_bdr,       // border image
    mt_img,       // image
    mt_ico,       // icons: 16 pixels, then the named sizes
    mt_ico16,
    mt_ico20,
    mt_ico24,
    mt_ico32,
    mt_ico48,
    mt_ico64,
    mt_ico72,
    mt_ico80,
    mt_ico96,
    mt_ico128,
    mt_ico160,
    mt_ico192,
    mt_ico224,
    mt_ico256,
    mt_ico320,
    mt_ico384,
    mt_ico448,
    mt_ico512,
    mt_br,        // line break
    mt_h_zebra_c, // (no effect)
    mt_title,     // title text
    mt_ha,        // horizontally aligned block
    mt_va,        // vertical alignment of an image
    mt_hba,       // horizontally aligned block, lines shifted together
    mt_t,         // hot spot
    mt_tw,        // tooltip width
    mt_tp,        // tooltip position
    mt_tm,        // tooltip mode
    mt_tk,        // help key
    mt_tip,       // hot spot (second name)
    mt_tip_w,     // tooltip width (second name)
    mt_tip_pos,   // tooltip position (second name)
    mt_tip_md,    // tooltip mode (second name)
    mt_id,        // hot spot id
    mt_udn,       // first user number
    mt_udp,       // second user number
    mt_uds,       // user text
    mt_url,       // link
    mt_url_md,    // link mode
    mt_no_wrap,   // word wrap off
    mt_float,     // image float mode
    mt_test,      // stored, no effect
    mt_count      // number of rows
};
static_assert(mt_ico == 50 && mt_br == 69 && mt_t == 75 && mt_url == 88 && mt_test == 92 && mt_count == 93);

// Kind bits of a tag row.
inline constexpr int32_t mtk_elem = 1;    // meant to open an element
inline constexpr int32_t mtk_attr = 2;    // meant to be an attribute
inline constexpr int32_t mtk_paired = 4;  // stays open until a closing tag

// Mark-up tag: one row of the tag table.
struct mtxt_tag_t {
    const char* name;           // narrow name ("" for row 0)
    int32_t kind;               // kind bits
    const char16_t* expansion;  // attributes merged in front of the element's own, or null
};

// Mark-up tags: the 93 rows, indexed by tag index.
extern const mtxt_tag_t mtxt_tags[mt_count];

// Mark-up tag id: the row of a name (exact, case-sensitive); 0 when empty or unknown.
int32_t mtxt_tag_id(std::u16string_view name);

// Value forms: how an attribute's value text is read.
enum mtxt_vform_t : int32_t {
    mvf_none,     // value ignored
    mvf_text,     // text kept in the pass's pool
    mvf_pos,      // position
    mvf_bool,     // boolean
    mvf_colour,   // ARGB colour
    mvf_font,     // font slot
    mvf_alpha,    // alpha 0-255
    mvf_width,    // width (may be deferred)
    mvf_rule,     // rule type
    mvf_valign,   // line alignment of images
    mvf_int,      // decimal integer
    mvf_image,    // image by name
    mvf_icon,     // icon by name at the row's size
    mvf_halign,   // horizontal alignment
    mvf_bvalign,  // block vertical alignment
    mvf_tip_pos,  // tooltip position
    mvf_mode,     // hot spot or link mode
    mvf_float,    // float mode
    mvf_test,     // test value
};

// Mark-up value form of a tag row (mvf_none outside the table).
mtxt_vform_t mtxt_value_form(int32_t tag);
// Mark-up icon size: pixel size of an icon row (16 for `ico`), 0 for other rows.
int32_t mtxt_icon_size(int32_t tag);
// True for the image rows: `img` and the icons.
constexpr bool mtxt_is_image_tag(int32_t tag) { return tag >= mt_img && tag <= mt_ico512; }

// ---- Colours ----

// Named colour: one row of a colour name table.
struct colour_name_t {
    const char* name;  // exact, case-sensitive name
    uint32_t argb;     // 0xAARRGGBB
};

// Colour names: the program's own short names (57 rows).
extern const colour_name_t colour_names[57];
// Colour names 2: the flat UI palette (44 rows; eight short names shadowed by the first table).
extern const colour_name_t colour_names2[44];
// CSS colour names: the 140 colour keywords of CSS and HTML in mixed case.
extern const colour_name_t css_colour_names[140];

// Colour parse: "#" and hex digits, or a name from the three tables; 0 when not recognised.
uint32_t colour_parse(std::u16string_view text);

// ---- Font slots ----

// Number of font slots.
inline constexpr int32_t mtxt_font_slots = 24;
// Font slot names: the mark-up names of the 24 slots ("DEF", "CON", "n", "b", "n1" ...).
extern const char* const font_slot_names[mtxt_font_slots];

// Mark-up font bold of: the bold counterpart of a slot (itself when it has none).
int32_t mtxt_font_bold_of(int32_t slot);
// Mark-up font normal of: the regular counterpart of a slot (itself when it has none).
int32_t mtxt_font_normal_of(int32_t slot);
// Mark-up font size step: the slot that relative sizes count from (-1 outside the table).
int32_t mtxt_font_size_step(int32_t slot);
// Mark-up font spacing: the slot's line spacing (slot 0's outside the table).
int32_t mtxt_font_spacing(int32_t slot);
// Mark-up font by name: a font value resolved against the current slot; -1 for "#n" beyond the
// loaded fonts. The font layer's `font_by_name` is this with its table's size.
int32_t mtxt_font_by_name(std::u16string_view value, int32_t cur, int32_t font_count);
