// Recruits, hiring, dismissing and reviving.
#include "units/make/u_recruits.h"

#include <algorithm>

#include "app/ani.h"
#include "app/tex.h"
#include "base/game_cmd.h"
#include "base/mk_state.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/lv.h"
#include "rules/session.h"
#include "rules/lv_cost.h"
#include "units/save/u_game_vars.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty.h"
#include "units/make/u_names.h"
#include "units/make/u_random_pcs.h"
#include "units/make/u_roster.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "units/save/u_adv_cfg.h"

namespace u_rec {

// Refuse: the "s_no_do_now" style notice of a text key.
void refuse(const char16_t* key) { ui_notify(get_text(key).n, gold_col_refuse, 19, 3); }

// Party locked: an action is under way, or the adventure fixes the party.
bool party_locked()
{
    if (rec_busy() || (game_mode == gm_adv && game_vars().fixed_pcs != 0)) {
        refuse(u"s_no_do_now");
        return true;
    }
    return false;
}

// Portrait mark-up of a unit: the character screens' framed portrait, else the bare picture.
Str portrait(const unit_t& u)
{
    if (rec_hooks().portrait) return rec_hooks().portrait(u);
    // A unit without a face gives an empty string, so the box shows no picture rather than an icon
    // tag with nothing in it.
    return u.face.empty() ? Str() : str_fmt(u"<ico96=%s>", u.face);
}

// Shown level: the level, or the level the experience reaches when higher.
int32_t shown_lv(const unit_t& u) { return std::max(u.lv, lv_of_xp(u.xp)); }

// Confirm: the roster's confirm box with a portrait, a line and an optional fee.
bool confirm(const unit_t& u, const Str& line, const Str* fee, int32_t caption)
{
    // A null fee selects the text without the fee line. Hire and revive pass a fee; dismiss and
    // delete_npc pass null.
    const Str text = fee ? str_fmt(u"<m>\n\n%s\n\n\n%s\n\n%s: %s</m>", portrait(u), line, get_text(u"fee").n, *fee)
                         : str_fmt(u"<m>\n\n%s\n\n\n%s</m>", portrait(u), line);
    return rec_confirm(text, caption);
}

}  // namespace u_rec

rec_hooks_t& rec_hooks()
{
    static rec_hooks_t h;
    return h;
}

std::unique_ptr<unit_t> rec_make_pc(int32_t lv, int32_t no_bld_pct, int32_t flags)
{
    const auto& make = rec_hooks().make_rand_pc;
    return make ? make(lv, no_bld_pct, flags) : make_rand_pc(lv, no_bld_pct, flags);
}

int32_t rec_hire_pct()
{
    const auto& seam = rec_hooks().hire_pct;
    return seam ? seam() : 100;
}

int32_t rec_revive_pct()
{
    const auto& seam = rec_hooks().revive_pct;
    return seam ? seam() : 50;
}

bool rec_busy()
{
    const auto& seam = rec_hooks().busy;
    return seam ? seam() : false;
}

Str rec_name_line(const unit_t& u, int32_t lv)
{
    if (const auto& fn = rec_hooks().name_line) return fn(u, lv);
    return mk_u_name_desc(u, lv);
}

Str rec_gold_text(int32_t gold)
{
    if (const auto& fn = rec_hooks().gold_text) return fn(gold);
    return mk_gold(gold, 0);
}

bool rec_confirm(const Str& text, int32_t caption, const Str* title)
{
    // The hook has no title parameter, so when it is set a title given by the caller is not passed
    // on.
    if (const auto& seam = rec_hooks().confirm) return seam(text, caption, roster_cfm_flags);
    return title ? z_cfm_box(text, *title, roster_cfm_flags) : z_cfm_box(text, caption, roster_cfm_flags);
}

std::vector<rec_t>& recs()
{
    static std::vector<rec_t> r;
    return r;
}

// Slot 0 is refused here, so with three entries only 1 and 2 are valid.
bool rec_valid(int32_t i) { return i >= 1 && static_cast<size_t>(i) < recs().size(); }

void rec_add(std::vector<int32_t>& out, int32_t n)
{
    auto& r = recs();
    // An empty list first gets slot 0 as a filler. Adding 2 to it therefore leaves a size of 3 and
    // appends the indices 1 and 2 to out.
    if (r.empty()) r.emplace_back();
    for (int32_t k = 0; k < n; ++k) {
        rec_t slot;
        // A seed of 0 marks an empty slot, so a drawn 0 is drawn again.
        do slot.seed = rnd();
        while (slot.seed == 0);
        // Growing the vector can move its slots, so a rec_t reference held across this call may
        // dangle; indices stay good.
        r.push_back(std::move(slot));
        out.push_back(static_cast<int32_t>(r.size()) - 1);
    }
}

void rec_realise(const std::vector<int32_t>& idx, int32_t lv)
{
    for (int32_t i : idx) {
        if (!rec_valid(i)) continue;
        rec_t& slot = recs()[static_cast<size_t>(i)];
        // A character already made is kept, so a later call with another level does not change it.
        if (slot.unit || slot.seed == 0) continue;
        // This value must be drawn before the slot's seed replaces the generator's state, because
        // the outer sequence is restarted from it. Each character made costs the outer sequence
        // one draw.
        const int kept = rnd();
        crt_srand(static_cast<uint32_t>(slot.seed));
        // The first draw after seeding is thrown away. Without this call every later draw would
        // shift by one and a stored seed would give a different character.
        rnd();
        // Flag 1 is rpc_xp_only: the character gets the experience but gains no levels, which is
        // why names and hire fees go by shown_lv and not by lv.
        const int32_t no_bld_pct = adv_cfg.wild_pc_cust_pct, flags = adv_cfg.wild_pc_keep_xp != 0 ? 1 : 0;
        slot.unit = rec_make_pc(lv, no_bld_pct, flags);
        // Seeded from the value drawn before, the outer sequence goes on as if nothing was made.
        crt_srand(static_cast<uint32_t>(kept));
        rnd_last = kept;
    }
}

void rec_delete(const std::vector<int32_t>& idx)
{
    for (int32_t i : idx) {
        if (!rec_valid(i)) continue;
        rec_t& slot = recs()[static_cast<size_t>(i)];
        // The slot is emptied in place and not erased, so the indices of the other recruits stay
        // the same.
        slot.seed = 0;
        slot.unit.reset();
    }
}

void rec_clear_all() { recs().clear(); }

void rec_list(lv_t& lv, const std::vector<int32_t>& idx)
{
    lv.save_sel_clear();
    for (int32_t i : idx) {
        if (!rec_valid(i)) continue;
        // A slot whose character is not made yet gives no line, so rec_realise has to run on these
        // indices first.
        const unit_t* u = recs()[static_cast<size_t>(i)].unit.get();
        if (u) lv.add_item(mk_rec_line(*u), Str(), texture_if_exists(u->face), 0, i, nullptr, nullptr);
    }
    lv.end_refill();
}

Str mk_rec_line(const unit_t& u)
{
    return str_cat(rec_name_line(u, u_rec::shown_lv(u)), str_fmt(u"<r>%s</r>", rec_gold_text(hire_fee(u))));
}

int32_t hire_fee(const unit_t& u)
{
    // A unit at level 1 whose experience reaches level 4 is charged for level 4. Its revive_fee,
    // which reads lv alone, is charged for level 1.
    return level_cost_pct(level_cost2(u_rec::shown_lv(u)), rec_hire_pct());
}

int32_t revive_fee(const unit_t& u)
{
    return level_cost_pct(level_cost2(u.lv), rec_revive_pct());
}

bool hire(int32_t i)
{
    if (u_rec::party_locked()) return false;
    if (!rec_valid(i) || !recs()[static_cast<size_t>(i)].unit) return false;
    rec_t& slot = recs()[static_cast<size_t>(i)];
    // The fee is worked out once, so the sum shown in the box is the sum spent.
    const int32_t fee = hire_fee(*slot.unit);
    const Str fee_txt = rec_gold_text(fee);
    // The name line without the list's fee column: the box states the fee on its own line.
    const Str line = rec_name_line(*slot.unit, u_rec::shown_lv(*slot.unit));
    if (!u_rec::confirm(*slot.unit, line, &fee_txt, roster_cfm_caption)) return false;
    if (!pty_gold_spend(fee, true)) return false;
    join(std::move(slot.unit));
    // The seed must go too: a slot with a seed but no character would be made again by the next
    // rec_realise, offering the same recruit twice.
    slot.seed = 0;
    game_cmd_post(gcmd_pty_changed);
    return true;
}

bool dismiss(int32_t i)
{
    auto& m = plyr_pty().members;
    if (game_mode == gm_adv) {
        if (u_rec::party_locked()) return false;
        if (const auto& in_town = rec_hooks().in_town; in_town && !in_town()) {
            u_rec::refuse(u"must_in_town");
            return false;
        }
    }
    if (i < 0 || static_cast<size_t>(i) >= m.size()) return false;
    unit_t* u = m[static_cast<size_t>(i)];
    if (!u_rec::confirm(*u, rec_name_line(*u, u_rec::shown_lv(*u)), nullptr, roster_cfm_caption)) return false;
    u->eqpts.unequip_all();
    // The party list holds plain pointers, so erasing frees nothing. The entry goes first and the
    // unit is deleted after it, leaving no dangling pointer in the list.
    m.erase(m.begin() + i);
    delete u;
    game_cmd_post(gcmd_pty_changed);
    return true;
}

bool delete_npc(unit_t* u, int32_t caption)
{
    if (!u || !npc_exists(u->id)) return false;
    if (!u_rec::confirm(*u, rec_name_line(*u, u_rec::shown_lv(*u)), nullptr, caption)) return false;
    // Ownership passes to this local, so the unit is deleted on return and the caller's pointer is
    // dead once true comes back.
    std::unique_ptr<unit_t> gone = npc_remove(u);
    return true;
}

bool revive(unit_t& u)
{
    // Hit points are not tested here; revive_all_fallen picks the units at 0 or less.
    const int32_t fee = revive_fee(u);
    const Str fee_txt = rec_gold_text(fee);
    if (!u_rec::confirm(u, rec_name_line(u, u_rec::shown_lv(u)), &fee_txt, roster_cfm_caption)) return false;
    if (!pty_gold_spend(fee, true)) return false;
    u.heal_full();
    return true;
}

void revive_all_fallen()
{
    // The loop runs over a copy of the pointers, so a change to the member list meanwhile cannot
    // upset it. Each fallen member gets its own box, and a refusal does not stop the rest.
    const std::vector<unit_t*> m = plyr_pty().members;
    for (unit_t* u : m)
        if (u->hp <= 0) revive(*u);
}

Str rec_text()
{
    const auto& r = recs();
    if (r.size() <= 1) return Str();
    // The size counts slot 0, so two recruits write "sz=3". Rows carry their own index, which lets
    // emptied slots be left out and the others return to their places.
    Str t = str_fmt(u"sz=%d\n\n", static_cast<int32_t>(r.size()));
    for (size_t i = 1; i < r.size(); ++i)
        if (r[i].seed != 0) t.append_fmt(u"%d\t%d\n", static_cast<int32_t>(i), r[i].seed);
    return t;
}

bool rec_resize(int32_t n)
{
    // The size is tested before anything is cleared, so a refused one leaves the old list whole.
    if (n < 0 || n > rec_max_slots) return false;
    rec_clear_all();
    recs().resize(static_cast<size_t>(n));
    return true;
}

bool rec_seed_set(int32_t i, int32_t seed)
{
    // Unlike rec_valid, this accepts index 0.
    if (i < 0 || static_cast<size_t>(i) >= recs().size()) return false;
    recs()[static_cast<size_t>(i)].seed = seed;
    return true;
}

bool rec_parse(const std::vector<Str>& lines)
{
    const auto trimmed = [&](size_t i) {
        Str t = lines[i];
        t.trim();
        return t;
    };
    size_t at = 0;
    while (at < lines.size() && trimmed(at).empty()) ++at;
    int32_t sz = 0;
    // The end test comes first, so a text of blank lines fails without reading past the last one.
    if (at >= lines.size() || trimmed(at).scan(u"sz=%d", &sz) != 1 || !rec_resize(sz)) return false;
    for (++at; at < lines.size(); ++at) {
        const Str line = trimmed(at);
        if (line.empty()) continue;
        int32_t i = 0, seed = 0;
        // The size line must come before the rows, since an index at or above it is refused: after
        // "sz=3" a row for slot 3 ends the parse.
        if (line.scan(u"%d\t%d", &i, &seed) != 2 || !rec_seed_set(i, seed)) return false;
    }
    return true;
}

bool roster_dismiss_prompt(unit_t* u, const char16_t* key)
{
    if (!u || !npc_exists(u->id)) return false;
    const Str text = str_fmt(u"<m>\n\n%s\n\n\n%s</m>", u_rec::portrait(*u), rec_name_line(*u, u_rec::shown_lv(*u)));
    const Str title = get_text(key).n;
    const bool yes = rec_confirm(text, roster_cfm_caption, &title);
    if (!yes) return false;
    // What the unit carries is the party's: it stays behind in the bag.
    u->eqpts.unequip_all();
    // The equipment has to come off before this, as the unit is deleted when the local goes out of
    // scope.
    std::unique_ptr<unit_t> gone = npc_remove(u);
    return true;
}
