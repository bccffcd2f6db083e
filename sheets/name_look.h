// Name and looks: the control that edits a character's name, battle sprite and portrait together,
// and the change dialog built on it.
#pragma once

#include <cstdint>

#include "base/str.h"
#include "gui/dlg.h"

class btn_t;
class _edt_t;
class unit_t;

// Height of the name and looks control: the name panel, a gap and the row of the two pictures.
inline constexpr int32_t u_ctrl_h = 272;

// Unit control: a name field with a random-name button, the sprite with a chooser and a random
// button, the portrait with a chooser and a button that takes the portrait matching the sprite.
class u_ctrl_t : public splitter_t {
public:
    unit_t* unit = nullptr;          // the unit being edited (not owned)
    _edt_t* name_edt = nullptr;      // name field
    btn_t* rd_name_btn = nullptr;    // random name
    btn_t* sprt_btn = nullptr;       // the sprite; a click opens the sprite chooser
    btn_t* rd_sprt_btn = nullptr;    // random sprite
    btn_t* face_btn = nullptr;       // the portrait; a click opens the portrait chooser
    btn_t* link_btn = nullptr;       // the portrait matching the sprite
    Str sprt;                        // image name the sprite button stands for
    Str face;                        // image name the portrait button stands for
    int32_t row = 1;                 // name list row: 0 female, 1 male, 2 both

    void create() override;
    void on_child_cmd(wnd_t* sender) override;

    // Set unit: shows the unit's name, sprite and portrait and takes the sprite's name list row.
    void set_unit(unit_t& u);
    // Get looks: the name without "<" and ">", the portrait and the sprite.
    void get_looks(Str& name_out, Str& face_out, Str& img_out) const;
    // Set sprite: false for an empty name; a portrait that followed the old sprite follows the new.
    bool set_sprite(const Str& name);
    // Set face of: the portrait matching a sprite's stem, when that picture exists.
    void set_face_of(const Str& name);
    // Sync row: the name list row from the sprite's stem.
    void sync_row();
    // Set face: the portrait button shows a picture.
    void set_face(const Str& name);
};

// Picture stem: the file name of an image name, without folder and extension.
Str pic_stem(const Str& name);
// Pc look row: the name list row of a sprite stem (its gender; 1 when it is no character key).
int32_t pc_look_row(const Str& stem);
// Pc sprite name: the stem of the unit's default sprite by race, build, class and name list row.
Str pc_sprite_name(const unit_t& u);
// Change name and looks: the change dialog on the unit; true (the unit's name, face, img and name
// list row written) when accepted.
bool chg_name_look(unit_t& u);
// The change dialog's control, none before the first use (tests).
u_ctrl_t* chg_name_look_ctrl();
