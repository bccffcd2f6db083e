// Ready-made characters: the table and its characters.
#include "units/make/u_ready_pcs.h"

#include "base/debug_out.h"
#include "base/path.h"
#include "base/text_rec.h"
#include "rules/skl.h"
#include "rules/u_bld.h"
#include "units/progress/u_skls.h"
#include "units/save/u_save.h"
#include "units/record/u_unit.h"

std::map<int32_t, pre_pc_t> pre_pcs;

void pre_pcs_init()
{
    // One row as written below: number, build, name key, sprite, portrait.
    struct row_t {
        int32_t id, bld;
        const char16_t *name, *sprite, *face;
    };
    static constexpr row_t rows[] = {
        {1001, 1, u"pc_name_01", u"0010_11_01", u"102001"},   {1002, 2, u"pc_name_02", u"0050_13_01", u"402001"},
        {1003, 3, u"pc_name_03", u"0010_12_04", u"101011"},   {1004, 4, u"pc_name_04", u"0010_16_02", u"101019"},
        {1005, 5, u"pc_name_05", u"0010_20_02", u"101002"},   {1006, 6, u"pc_name_06", u"0010_13_13", u"102002"},
        {1007, 7, u"pc_name_07", u"0070_20_01", u"102009"},   {1008, 8, u"pc_name_08", u"0060_30_04", u"101005"},
        {1009, 9, u"pc_name_09", u"0010_30_01", u"102028"},   {1010, 10, u"pc_name_10", u"0010_30_30", u"101017"},
        {1012, 41, u"pc_name_12", u"0070_12_04", u"101001"},  {1013, 42, u"pc_name_13", u"0010_17_14", u"101028"},
        {1011, 51, u"pc_name_11", u"0010_11_81", u"702001"},  {1014, 61, u"pc_name_14", u"0010_19_01", u"102034"},
        {1015, 71, u"pc_name_15", u"0010_30_28", u"101006"},  {1016, 81, u"pc_name_16", u"0010_13_12", u"101008"},
        {1017, 82, u"pc_name_17", u"0010_13_11", u"102037"},  {1018, 91, u"pc_name_18", u"0010_12_13", u"102007"},
        {1019, 92, u"pc_name_19", u"0010_16_02", u"101019"},  {1020, 101, u"pc_name_20", u"0010_30_44", u"101025"},
        {1021, 111, u"pc_name_21", u"0010_17_12", u"101023"},
    };
    pre_pcs.clear();
    for (const row_t& r : rows)
        pre_pcs[r.bld] = pre_pc_t{r.id, r.bld, 0, Str(r.name), Str(r.sprite), Str(r.face)};
}

void pre_pcs_reset() { pre_pcs.clear(); }

const pre_pc_t* pre_pc_row(int32_t bld)
{
    const auto it = pre_pcs.find(bld);
    return it == pre_pcs.end() ? nullptr : &it->second;
}

std::unique_ptr<unit_t> pre_pc_make(int32_t bld, const Str& name, const Str& sprite, const Str& face, int32_t race)
{
    static const Str sprites(u"pc_sprites/"), faces(u"pc_faces/");
    std::unique_ptr<unit_t> u = unit_t::from_bld(bld, race, 0, name, str_cat(sprites, sprite), str_cat(faces, face));
    // A ready-made character whose build ranks a learned skill its class teaches (the cutpurse's
    // Disable Device) starts with it, where anyone else waits for a teacher: the skill is added and
    // the first level's points are spent again, so they can go there.
    bool learned = false;
    for (int32_t s : skl_bld_pri(bld))
        if ((skl_get(s).flags & skl_f_learned) && skl_is_cls_skl(*u, s) && !u_has_skl(*u, s)) {
            u_skl_set0(*u, s);
            learned = true;
        }
    if (learned) {
        u_skl_reset(*u);
        u_skl_auto(*u);
    }
    u_rebuild(*u);
    return u;
}

std::unique_ptr<unit_t> pre_pc_default()
{
    return pre_pc_make(1, get_text(u"pc_name_01").n, Str(u"0010_11_01"), Str(u"102001"), 0);
}

std::unique_ptr<unit_t> pre_pc_by_bld(int32_t bld)
{
    const pre_pc_t* r = pre_pc_row(bld);
    if (r == nullptr) return pre_pc_default();
    return pre_pc_make(r->bld, get_text(r->name).n, r->sprite, r->face, r->race);
}

int32_t pre_pcs_write()
{
    int32_t written = 0;
    for (int32_t b : pre_pc_blds) {
        const pre_pc_t* r = pre_pc_row(b);
        // A build without a row has no character to write: a file of id 0 would be nobody's.
        if (r == nullptr) {
            debug_print(str_fmt(u"_pre_pc_blds: build %d has no ready-made character, skipped", b));
            continue;
        }
        const std::unique_ptr<unit_t> u = pre_pc_by_bld(b);
        const Str path = str_cat(exe_dir(), str_fmt(u"saves/pcs/%d.txt", r->id));
        if (save_file(*u, path))
            ++written;
        else
            debug_print(str_fmt(u"%s: the ready-made character could not be written", path));
    }
    return written;
}
