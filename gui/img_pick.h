// The image picker: a grid of pictures from folders of the program and of the mods, with a bar of
// sources and a large preview in the tooltip; and the portrait and sprite pickers built on it.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"
#include "gui/sel_box.h"

// Source entry: one item of the picker's source bar.
struct src_entry_t {
    Str caption;  // caption (empty: icon only)
    Str tip;      // tooltip text
    Str icon;     // icon name
    Str source;   // folder under gfx, "<mod=folder>" for it in every mod, or "<all>"
    int32_t value = 0;  // item value
    int32_t flags = 0;  // item flags
    int32_t user = 0;   // user value
};

// Image picker configuration, copied into the dialog at each run.
struct img_pick_cfg_t {
    const char16_t* folder = nullptr;  // the one source when both name lists are empty
    std::vector<Str> names;            // picture file paths, loaded as they are
    std::vector<Str> names2;           // image names, through the image cache
    std::vector<src_entry_t> sources;  // source bar entries (empty: no bar)
    int32_t* src_index = nullptr;      // chosen source: read before, written after the run
    std::vector<int32_t> preview;      // tooltip preview sizes; -1, -2 the "_b" and "_f" variants
    int32_t preview_flags = 0;         // preview frame flags (0x20 background, 0x40 border)
    int32_t item_w = 0, item_h = 0;    // item size
    int32_t pic_align = 0x300;         // picture placement in its item
    int32_t list_flags = 0xC0000;      // image_list location flags
    int32_t cols = 10, rows = 6;       // the list is sized for this grid
    uint32_t bg = 0x22000000;          // list background colour
};

// Images dialog: the picker's one window.
class imgs_dlg_t : public lv_sel_dlg_t {
public:
    img_pick_cfg_t cfg;  // the current run's configuration

    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Load source: the list refilled with the pictures of one source text.
    void load_source(const Str& source);
    // Preview text: the tooltip mark-up for a picture name ("" without preview sizes).
    Str preview_text(const Str& pic) const;
};

// Image pick: runs the picker; the chosen picture's name, "" when cancelled.
Str img_pick(const Str& result, const img_pick_cfg_t& cfg);
// Pick face / pick sprite: the portrait and sprite pickers, each remembering its source.
Str pick_face(const Str& current);
Str pick_sprite(const Str& current);
// Source listing: the picture files of one source among a bar's sources, in listing order.
std::vector<Str> img_src_list(const Str& source, const std::vector<src_entry_t>& bar);
// Images dialog: the picker's window, none before the first run (tests).
imgs_dlg_t* imgs_dlg();
