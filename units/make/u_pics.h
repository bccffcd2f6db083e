// Pictures of units: the image names of a unit's battle sprite and portrait and of a monster
// record's sprite, each with a twin that returns the loaded texture. Every picture of a unit goes
// through these, so a unit always has one (its own, its form's, or a fixed placeholder).
#pragma once

#include <cstdint>

#include "base/str.h"

class tex_t;
class unit_t;

// Monster sprite path: the record's image when it exists, else the monster placeholder.
Str mon_spr_path(int32_t mon_id);
// Monster sprite texture: the texture of mon_spr_path.
tex_t* mon_spr_tex(int32_t mon_id);
// Unit sprite path: the image name of the unit's battle sprite.
Str u_spr_path(const unit_t& u);
// Unit sprite texture: the texture of u_spr_path.
tex_t* u_spr_tex(const unit_t& u);
// Unit face path: the image name of the unit's portrait.
Str u_face_path(const unit_t& u);
// Unit face texture: the texture of u_face_path.
tex_t* u_face_tex(const unit_t& u);

// Unit pictures bind: the condition texts name a form's monster by its sprite.
void u_pics_bind();
