// Fonts: the 24 font slots that mark-up selects by name or number, the three font files and
// their sizes ("fonts/fnt_cfg.ini"), and each font's glyphs, rendered once on first use.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/tex.h"
#include "base/geom.h"
#include "base/str.h"

typedef struct _TTF_Font TTF_Font;

namespace kx {

// Glyph: one rendered character: its pen advance and its white texture (tinted when drawn).
struct glyph_t {
    int32_t advance = 0;          // pixels the pen moves on, before kerning
    std::unique_ptr<tex_t> tex;   // rendered glyph (none when it could not be made)
};

// Font: one font file opened at one point size, with the glyphs made from it so far.
class font_t : public data_wrapper_t {
public:
    font_t() = default;
    ~font_t() override;

    // Open: the file at a point size; false when it is no font that can be read.
    bool open(const Str& path, int size);
    // Glyph: the cached glyph of a code unit, made on first use; a unit the font cannot show is
    // shown as "@". Never none.
    const glyph_t* glyph(char16_t c);
    // Kerning: 0 when either unit is a blank or a tab, else the pair's kerning, never negative.
    int kerning(char16_t prev, char16_t c) const;
    // Height: the font's line height (0 without a font).
    int height() const;
    // Size of: the pixel size of a text in one line; false without a font or on failure.
    bool size_of(const Str& text, sz_t& out) const;
    // TTF font: the library's font (none when opening failed).
    TTF_Font* ttf() const { return font_; }
    // Glyph count: glyphs made so far.
    size_t glyph_count() const { return glyphs_.size(); }

private:
    // Makes and caches the glyph of a code unit; none when it cannot be rendered.
    const glyph_t* make(char16_t c);

    // Glyph, the slow way: the map, else made now (or the fallback).
    const glyph_t* find_or_make(char16_t c);

    TTF_Font* font_ = nullptr;                                 // owned library font
    std::map<char16_t, std::unique_ptr<glyph_t>> glyphs_;     // glyphs by code unit
    std::array<const glyph_t*, 128> ascii_{};                  // the ASCII units' glyphs once found
    mutable std::vector<int16_t> ascii_kern_;                  // kerning of ASCII pairs (-1: not asked)
};

}  // namespace kx

// Font file kinds of the slot table.
inline constexpr int font_kind_console = 0;
inline constexpr int font_kind_regular = 1;
inline constexpr int font_kind_bold = 2;
// Number of font slots.
inline constexpr int font_slot_count = 24;

// Font slot: one row of the slot table.
struct font_slot_t {
    const char16_t* key;     // key in "fonts/fnt_cfg.ini"
    const char16_t* markup;  // name in mark-up font values
    int kind;                // file kind
    int size;                // built-in point size
    int spacing;             // line spacing
    int step;                // slot that relative sizes count from
};

// Font slot row: the built-in row of a slot (slot 0 for one outside the table).
const font_slot_t& font_slot(int slot);
// Font slot size: the point size a slot opens at, after the overrides of "fonts/fnt_cfg.ini".
int font_slot_size(int slot);
// Font file: the file of a kind (console, regular, bold) for the current language; "" when none.
Str font_file(int kind);
// Font file names: the relative names a kind's file is looked for under, in order (the console's
// with its extension, the others without: each is tried with font_exts).
std::vector<Str> font_file_names(int kind);
// Font kind state: the file found for a kind by the last font_table_init ("" when none) and
// whether it opened.
struct font_kind_state_t {
    Str file;            // file found
    bool opened = false; // opened at some slot's size
};
// Font kind state of a kind (console, regular, bold).
const font_kind_state_t& font_kind_state(int kind);

// Font table init: reads the size overrides, finds the three files and sets up the 24 slots; the
// first slot of each file opens now, every other slot on its first use. A slot whose font cannot be
// opened takes the first font that opened, so slot numbers never move.
bool font_table_init();
// Font open: opens (or finds in the font cache) a file at a size and appends it to the table.
bool font_open(const Str& path, int size);
// Font slots done: deletes every font (and its glyphs) and empties the table.
void font_slots_done();
// Font count: entries in the font table.
int font_count();

// Font by number: the slot's font; a negative slot gives slot 0, one past the table the last; an
// empty table gives a font object without a font. Never none.
kx::font_t* font_by_num(int slot);
// Font at: the slot's font, none for a slot outside the table.
kx::font_t* font_at(int slot);
// Font height: the line height of the slot's font.
int font_height(int slot);
// Font spacing: the slot's line spacing (slot 0's outside the table).
int font_spacing(int slot);
// Font bold of / normal of: the bold and regular counterparts of a slot.
int font_bold_of(int slot);
int font_normal_of(int slot);
// Font by name: a mark-up font value resolved against the current slot ("b", "n4", "+", "#3",
// "12" ...); -1 for "#n" outside the table.
int font_by_name(const Str& value, int cur);

// Font text width: the width of a one-line text in the slot's font.
int font_text_width(const Str& text, int slot);
// Text ellipsize: the text when it fits the width (or the width is 10 or less), else its first
// characters followed by "...".
Str txt_ellipsize(const Str& text, int width, int slot);
// Glyph line width: the pen width of a text laid glyph by glyph with kerning.
int glyph_line_width(const Str& text, int slot);
// Draw glyph line: a text drawn glyph by glyph with kerning from a top-left point, tinted with a
// colour (a shadow first when shadow is set); returns the pen width.
int draw_glyph_line(const Str& text, pt_t at, int slot, uint32_t argb, bool shadow = false);
