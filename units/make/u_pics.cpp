#include "units/make/u_pics.h"

#include "app/art_trace.h"
#include "app/tex.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "rules/mon.h"
#include "units/record/u_opts.h"
#include "units/record/u_unit.h"

namespace {

// Fixed placeholder images.
const Str spr_unkn(u"misc/sprt_unkn");   // sprite of a unit unknown to the player
const Str face_unkn(u"misc/face_unkn");  // portrait of a unit unknown to the player
const Str polym(u"misc/polym");          // sprite of a unit under the random-shape condition
const Str iron_body(u"misc/iron_body");  // sprite of a unit under the iron-body condition
const Str spr_0_mo(u"misc/spr_0_mo");    // sprite of a monster without an image file
const Str spr_0_pc(u"misc/spr_0_pc");    // sprite of any other unit without an image file
const Str face_0(u"misc/face_0");        // portrait whose named file does not exist

// Face flag: portraits show the sprite.
constexpr int32_t ff_sprite = 0x2;

}  // namespace

Str mon_spr_path(int32_t mon_id)
{
    const mon_t& m = mon_by_id(mon_id);
    return image_exists(m.img) ? m.img : spr_0_mo;
}

tex_t* mon_spr_tex(int32_t mon_id) { return get_texture(mon_spr_path(mon_id)); }

Str u_spr_path(const unit_t& u)
{
    if (!u.u_is_known())
        return spr_unkn;
    if (u.conds.has(fid::pcond_rnd_move))
        return polym;
    if (u.conds.has(fid::pcond_beast_form))
        return iron_body;
    // A form's monster wins over the unit's own image, even when that monster has no picture.
    for (const int32_t c : conds_trans) {
        const cond_app_t* a = u.conds.find(c);
        if (a != nullptr && a->value != 0)
            return mon_spr_path(a->value);
    }
    if (image_exists(u.img))
        return u.img;
    return u.kind == 1 ? spr_0_mo : spr_0_pc;
}

tex_t* u_spr_tex(const unit_t& u) { return get_texture(u_spr_path(u)); }

Str u_face_path(const unit_t& u)
{
    if ((face_flags & ff_sprite) != 0)
        return u_spr_path(u);
    if (!u.u_is_known())
        return face_unkn;
    // A named portrait that is missing shows the missing-portrait picture, never the sprite; the
    // art trace names it, as it names any other picture drawn in place of a missing one.
    if (!u.face.empty()) {
        if (image_exists(u.face))
            return u.face;
        art_trace_missing(u.face);
        return face_0;
    }
    return u_spr_path(u);
}

tex_t* u_face_tex(const unit_t& u) { return get_texture(u_face_path(u)); }

void u_pics_bind() { cond_hooks().mon_sprite = mon_spr_path; }
