// A dungeon site's layers: seeds, the month's parameters, entering, stairs, leaving, the monthly
// reset and the "locs/" files.
#include "scenes/dgn_site.h"

#include <algorithm>

#include "app/scene.h"
#include "base/atomic_file.h"
#include "base/game_cmd.h"
#include "base/io.h"
#include "base/kv_doc.h"
#include "base/path.h"
#include "base/rnd.h"
#include "platform/fs.h"
#include "rules/session.h"
#include "units/save/u_adv_cfg.h"
#include "world/adv_state.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wsite.h"

namespace {

// The site the party is in, when it is a dungeon.
wsite_t* dgns_site()
{
    wsite_t* s = cur_site();
    return s && is_dgn_type(s->type) ? s : nullptr;
}

// Lists sized to layers + 1 entries (index 0 unused) when they differ.
void dgns_size_lists(wsite_t& s)
{
    // The clamp keeps at least the unused entry 0, so a site with 3 layers gets 4 entries and
    // layer L indexes both lists directly. Resizing keeps the entries already there, so knowledge
    // read from the files survives.
    const size_t n = size_t(std::clamp(s.dgn_mon.lyrs, 0, dgn_lyrs_max)) + 1;
    if (s.dgn_downs.size() != n || s.dgn_exps.size() != n) {
        s.dgn_downs.resize(n);
        s.dgn_exps.resize(n);
    }
}

// Preparing a site not prepared this month: its files read, then the month's parameters.
void dgns_prepare(wsite_t& s)
{
    if (s.dgn_mon.lyrs != 0)
        return;
    const auto& slot = dgn_site_hooks().slot_dir;
    const Str folder = slot ? slot() : Str();
    if (!folder.empty()) {
        kv_doc_t doc;
        // The configuration is read only while the one in memory is empty, so settings the site
        // already holds are not overwritten by the file.
        if (s.dgn_cfg.empty() && doc.load(dgn_cfg_path(folder, s.id), fo_bytes_utf8))
            dgn_cfg_read(doc, s.dgn_cfg);
        kv_doc_t lay;
        // After a monthly reset the slot may still hold last month's layout until the next save
        // removes it; the flag keeps that stale knowledge from being read back.
        if (!(s.flags & sf_dgn_reset) && lay.load(dgn_layout_path(folder, s.id), fo_bytes_utf8))
            dgn_layout_read(lay, s.dgn_downs, s.dgn_exps);
    }
    // The month works on a copy. The draws that follow fill gaps in the copy alone, so
    // dgn_save_all, which writes dgn_cfg, does not store drawn values as if they were configured.
    s.dgn_mon = s.dgn_cfg;
    dgn_ensure_params(s);
    dgns_size_lists(s);
}

void dgns_forget_month(wsite_t& s)
{
    s.dgn_mon = dgn_cfg_t{};
    s.dgn_downs.clear();
    s.dgn_exps.clear();
}

}  // namespace

dgn_site_hooks_t& dgn_site_hooks()
{
    static dgn_site_hooks_t h;
    return h;
}

dgn_map_t& dgn_cur_map()
{
    static dgn_map_t m;
    return m;
}

uint32_t dgn_seed(const wsite_t& s)
{
    if (s.id == fix_loc_id)
        return uint32_t(fix_loc_seed);
    return uint32_t(site_month_seed(s.id));
}

uint32_t dgn_room_seed(const dgn_room_t& r, int32_t salt)
{
    const wsite_t* s = cur_site();
    const uint32_t base = s ? dgn_seed(*s) : 0u;
    // With base 1000, a room at x 3, y 2, salt 0 on layer 1 gives 1000 + 128 + 0 + 1 + 3 = 1132.
    // Room contents are drawn again from this value instead of being stored, so changing the
    // formula changes the traps, chests and monsters of existing sites.
    return base + uint32_t(r.area.y) * 64u + (uint32_t(salt) & 0x7FFFFFu) * 512u + uint32_t(loc_lyr) +
           uint32_t(r.area.x);
}

int32_t dgn_layer_count(const wsite_t& s)
{
    // This is the first draw on the site's seed, as in dgn_ensure_params, so the two agree when
    // the site has no layer count of its own. A draw of 7 gives 7 % 4 + 1 = 4 layers.
    const dgn_draw_t draw(dgn_seed(s));
    return crt_rand() % 4 + 1;
}

void dgn_ensure_params(wsite_t& s)
{
    dgn_cfg_t& m = s.dgn_mon;
    if (m.lyrs > 0 && m.w > 0 && m.h > 0)
        return;
    const dgn_draw_t draw(dgn_seed(s));
    // The layer draw must come before the size draws, since they share one sequence. A configured
    // layer count uses up no draw.
    if (m.lyrs <= 0)
        m.lyrs = crt_rand() % 4 + 1;
    if (m.w <= 0 || m.h <= 0) {
        const int64_t dx = int64_t(s.x) - start_cell.x, dy = int64_t(s.y) - start_cell.y;
        // Squared distance in 64 bits avoids both a root and an overflow. Offsets 20 and 20 give
        // 800, below 1024, so the site is near; exactly 32 cells away counts as far.
        const bool near = dx * dx + dy * dy < 32 * 32;
        dgn_rand_size(m.w, m.h, near ? dgn_range_t{8, 12} : dgn_range_t{8, 16});
    }
}

dgn_enter_t dgn_enter_layer(wsite_t& s, int32_t layer, pt_t target)
{
    // The site must be current before anything is laid out: dgn_go_layer takes no site but looks
    // it up through cur_site.
    site_set_current(&s);
    loc_id = s.id;
    s.dgn_changed = 1;
    dgns_prepare(s);
    if (dgn_go_layer(std::max(layer, 1), target, true, pt_none))
        return dge_entered;
    // A fresh start on layer 1; when even that cannot be laid out the party stays outside
    // (starting over again would loop for ever on the same seed).
    dgns_forget_month(s);
    dgns_prepare(s);
    if (dgn_go_layer(1, pt_none, true, pt_none))
        return dge_fresh;
    // A failed dgn_go_layer may already have set the layer and cell, so both are put back to their
    // outside values.
    loc_lyr = 0;
    loc_pt = pt_none;
    return dge_refused;
}

bool dgn_go_layer(int32_t layer, pt_t target, bool from_above, pt_t ref)
{
    wsite_t* s = dgns_site();
    if (!s || s->dgn_mon.lyrs <= 0)
        return false;
    // Layer numbers out of range are pulled in rather than refused: asking for layer 9 of 3 enters
    // layer 3, and 0 enters layer 1.
    const int32_t n = std::min(s->dgn_mon.lyrs, dgn_lyrs_max);
    const int32_t L = std::clamp(layer, 1, n);
    dgn_map_t& map = dgn_cur_map();
    dgns_size_lists(*s);
    {
        // Adding the layer gives each layer its own repeatable layout, which lets stored
        // exploration be laid over a map built anew. The block ends the seeded draws before the
        // arrival is handled.
        const dgn_draw_t draw(dgn_seed(*s) + uint32_t(L));
        if (!dgn_make_level(map, s->dgn_mon, s->dgn_downs, L))
            return false;
    }
    loc_lyr = L;
    loc_pt = target != pt_none ? target : map.arrival_cell(from_above, ref);
    dgn_room_t* r = map.room_at(loc_pt);
    if (!r || size_t(L) >= s->dgn_exps.size())
        return false;
    // Exploration has to be applied before the test below: on a return visit the arrival room is
    // then already explored and no layer command is posted again.
    dgn_exp_apply(map, s->dgn_exps[size_t(L)]);
    if (!(r->state & dgs_explored)) {
        game_cmd_post(gcmd_dgn_lyr, L, n);
        // A site with a single layer posts no bottom command, although its layer 1 is also its
        // last.
        if (L > 1 && L == n)
            game_cmd_post(gcmd_dgn_bottom);
    }
    map.reveal_room_at(loc_pt);
    if (auto& f = dgn_site_hooks().job_layer_cleared)
        f();
    return true;
}

bool dgn_use_stairs(pt_t cell)
{
    dgn_map_t& map = dgn_cur_map();
    const dgn_room_t* r = map.room_at(cell);
    if (!r)
        return false;
    if (r->kind & (dgn_entry | dgn_exit))
        return true;
    const bool down = (r->kind & dgn_down) != 0;
    if (!down && !(r->kind & dgn_up))
        return false;
    const int32_t old = loc_lyr;
    // There is one map for all layers, so the current layer's exploration must be stored before
    // dgn_go_layer builds another over it.
    dgn_store_exp();
    if (!dgn_go_layer(down ? old + 1 : old - 1, pt_none, down, cell)) {
        // The way back is the layer just left, laid out again from the same seed.
        dgn_go_layer(old, cell, true, pt_none);
    }
    return true;
}

void dgn_store_exp()
{
    wsite_t* s = dgns_site();
    // Outside a dungeon the layer is 0 and nothing is stored, so a map left over from an earlier
    // visit cannot overwrite a site's knowledge.
    if (!s || loc_lyr < 1 || loc_lyr > dgn_lyrs_max)
        return;
    if (s->dgn_exps.size() <= size_t(loc_lyr))
        s->dgn_exps.resize(size_t(loc_lyr) + 1);
    s->dgn_exps[size_t(loc_lyr)] = dgn_exp_store(dgn_cur_map());
}

void dgn_leave()
{
    dgn_store_exp();
    loc_pt = pt_none;
    loc_lyr = 0;
}

void dgn_debug_reveal(bool reveal, bool mons_back)
{
    dgn_reveal_all(dgn_cur_map(), reveal, mons_back, loc_pt);
}

void dgn_reset_site(wsite_t& s)
{
    // The reset touches no file. The flag makes dgns_prepare ignore the old layout and
    // dgn_save_all remove it.
    s.flags |= sf_dgn_reset;
    s.dgn_changed = 1;
    dgns_forget_month(s);
}

Str dgn_cfg_path(const Str& folder, int32_t site) { return str_fmt(u"%slocs/%d_%d_c.txt", folder, wld_id, site); }

Str dgn_layout_path(const Str& folder, int32_t site) { return str_fmt(u"%slocs/%d_%d.txt", folder, wld_id, site); }

void dgn_save_all(const Str& folder)
{
    // The layer being walked lives in the map until it is stored, so it is captured before the
    // texts are made.
    if (scene_kind == 3)
        dgn_store_exp();
    dir_create_all(str_fmt(u"%slocs/", folder));
    for (wsite_t* s : sites_dgn()) {
        if (!s->dgn_changed)
            continue;
        const Str lay = dgn_layout_path(folder, s->id);
        bool ok = true;
        // A rewritten layout replaces the removed one within the same save.
        if (s->flags & sf_dgn_reset)
            ok = file_set_remove(lay);
        // The write stands before "&& ok" so that it is tried even after a failed removal, while
        // the earlier failure is still remembered.
        if (!s->dgn_downs.empty())
            ok = file_write_text(dgn_layout_text(s->dgn_downs, s->dgn_exps), lay, fe_narrow) && ok;
        const Str cfg = dgn_cfg_path(folder, s->id);
        const dgn_cfg_t& c = s->dgn_cfg;
        // A configuration with nothing set is represented by having no file, so an old one is
        // removed.
        if (c.lyrs != 0 || c.w > 0 || c.h > 0 || !c.mobs.empty() || c.mob_flags != 0)
            ok = file_write_text(dgn_cfg_text(c), cfg, fe_narrow) && ok;
        else
            ok = file_set_remove(cfg) && ok;
        // The marks go only once the save holds the files: after a failed one the next writes them.
        const bool here = s == cur_site();
        if (ok)
            file_set_after(folder, [s, here] {
                // The site the party is in stays marked as changed, because its exploration can go
                // on after this save.
                s->flags &= ~sf_dgn_reset;
                if (!here)
                    s->dgn_changed = 0;
            });
    }
    if (save_ver < 37)
        file_set_remove(str_fmt(u"%sdgns", folder), true);
}

void dgn_read_old(const Str& folder, wsite_t& s)
{
    if (!dgn_old_read(folder, wld_id, s.id, s.dgn_downs, s.dgn_exps))
        return;
    s.dgn_exps.resize(s.dgn_downs.size());
    // Marked as changed, the knowledge just read is written under "locs/" by the next
    // dgn_save_all.
    s.dgn_changed = 1;
}
