// Random characters: name lists, the portrait catalogue and its picks, and make_rand_pc.
#include "units/make/u_random_pcs.h"

#include <algorithm>
#include <limits>
#include <set>

#include "app/res.h"
#include "base/debug_out.h"
#include "base/path.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "base/txt.h"
#include "rules/fixed_ids.h"
#include "rules/cls.h"
#include "rules/race.h"
#include "rules/u_bld.h"
#include "units/progress/u_lv_dev.h"
#include "units/save/u_save.h"
#include "units/record/u_unit.h"

std::vector<Str> name_lists[3];
std::map<int32_t, std::vector<pc_portrait_t>> pc_portraits;
std::map<int32_t, std::vector<pc_portrait_t>> npc_portraits;
std::map<int32_t, std::vector<int32_t>> prof_races;

namespace u_rand_pc {

// Race whose portraits stand in for a race without any.
constexpr int32_t fallback_race = fid::race_race_human;
// Class of the common townsfolk, whose portraits carry the profession categories.
constexpr int32_t cls_commoner = fid::cls_cls_commoner;
// Class of the hired experts, mostly human.
constexpr int32_t cls_expert = fid::cls_cls_expert;
// Stems entered into the npc catalogue so far (a ".png" and a ".jpg" of one stem count once).
std::set<Str> npc_seen;
// Stems entered into the pc catalogue so far.
std::set<Str> pc_seen;

// Splits a stem of digits and "_" into its numbers; false for any other character, an empty
// piece or a number beyond int32.
bool split_numbers(std::u16string_view s, std::vector<int32_t>& out)
{
    out.clear();
    int64_t v = 0;
    bool digits = false;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == u'_') {
            if (!digits) return false;
            out.push_back(static_cast<int32_t>(v));
            v = 0;
            digits = false;
            continue;
        }
        const char16_t c = s[i];
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c - u'0');
        if (v > std::numeric_limits<int32_t>::max()) return false;
        digits = true;
    }
    return true;
}

// A record of the list drawn uniformly; no record for an empty list.
pc_portrait_t any_of(const std::vector<pc_portrait_t>& list)
{
    if (list.empty()) return {};
    return list[static_cast<size_t>(rnd_below(static_cast<int64_t>(list.size())))];
}

// Gender fits: the portrait's gender is the one asked, or either was asked.
bool gender_ok(const pc_portrait_t& p, int32_t gender) { return gender == gender_any || p.gender == gender; }

// Build fits: the portrait's look and sub-look suit the build; no look suits a build not named.
bool bld_fits(int32_t bld, const pc_portrait_t& p)
{
    const bool martial = p.n_kind == 1, learned = p.n_kind == 2 || p.n_kind == 3;
    switch (bld) {
    case 1: case 51: case 82: return martial && p.n_sub == 1;
    case 2: case 81: return martial && p.n_sub == 3;
    case 3: case 41: return martial && p.n_sub == 2;
    case 4: case 42: return martial && (p.n_sub == 6 || p.n_sub == 7);
    case 5: case 6: case 7: case 8: case 9: case 10: case 71: return learned;
    case 61: return martial && p.n_sub == 9;
    default: return false;
    }
}

// The look a class takes: 1 martial, 2 learned, 0 none.
int32_t cls_look(int32_t cls)
{
    switch (cls) {
    case 1: case 4: case 5: case 6: case 8: case 9: return 1;
    case 2: case 3: case 7: case 10: case 11: return 2;
    default: return 0;
    }
}

// The catalogue list of a race: its own, else its "base", else its "major" race's, else race 10's.
const std::vector<pc_portrait_t>* pc_list_of(int32_t race)
{
    const race_t& r = race_by_id(race);
    const int32_t own = r.img_race > 0 ? r.img_race : race;
    for (int32_t id : {own, r.base, r.major, fallback_race}) {
        if (id <= 0) continue;
        if (const auto it = pc_portraits.find(id); it != pc_portraits.end() && !it->second.empty())
            return &it->second;
    }
    return nullptr;
}

// Weighted pairs (race, weight) of the list whose race the filter keeps.
template <class Keep>
void weighted_races(const std::vector<int32_t>& pairs, Keep keep, std::vector<int>& races_out,
                    std::vector<int>& weights_out)
{
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (keep(pairs[i])) {
            races_out.push_back(pairs[i]);
            weights_out.push_back(pairs[i + 1]);
        }
}

// Minimum level of a race for a random character.
int32_t race_min_lv(int32_t race)
{
    const race_t& r = race_by_id(race);
    return race_lv_adj_eff(r) + race_hd_eff(r) + 1;
}

// The class of a random character of the race.
int32_t rand_pc_cls(int32_t race)
{
    const race_t& r = race_by_id(race);
    const auto core = [](int32_t c) { return std::find(clss_core.begin(), clss_core.end(), c) != clss_core.end(); };
    if (core(r.fav_cls) && rnd_below(100) < 50) return r.fav_cls;
    if (clss_core.empty()) return r.fav_cls;
    const int32_t c = clss_core[static_cast<size_t>(rnd_below(static_cast<int64_t>(clss_core.size())))];
    const auto barred = [&](int32_t k) {
        return std::find(r.no_rd_clss.begin(), r.no_rd_clss.end(), k) != r.no_rd_clss.end();
    };
    if (!barred(c)) return c;
    if (r.fav_cls > 0) return r.fav_cls;
    // A favoured class that is only a rule (the highest class) cannot stand in: the first core
    // class the race allows does.
    for (int32_t k : clss_core)
        if (!barred(k)) return k;
    return c;
}

// A uniform player build of the class from "_pc_blds", in list order; 1 when there is none.
int32_t rand_pc_bld(int32_t cls)
{
    std::vector<int32_t> fit;
    for (int32_t b : pc_blds)
        if (u_bld_by_id(b).cls == cls) fit.push_back(b);
    if (fit.empty()) return 1;
    return fit[static_cast<size_t>(rnd_below(static_cast<int64_t>(fit.size())))];
}

// Prefixes of the picture folders.
const Str pc_sprites_dir(u"pc_sprites/"), pc_faces_rd_dir(u"pc_faces_rd/");
const Str npc_sprites_dir(u"npc2_sprites/"), npc_faces_dir(u"npc2_faces/");

// The gender of a picked record; a draw when there was no record.
int32_t gender_of(const pc_portrait_t& p) { return p.stem.empty() ? static_cast<int32_t>(rnd_below(2)) : p.gender; }

// A picture name of a folder, or nothing when there is no record (the placeholders show).
Str pic(const Str& dir, const pc_portrait_t& p) { return p.stem.empty() ? Str() : str_cat(dir, p.stem); }

// The image stems of a folder under "gfx/" of the program folder, in sorted order.
std::vector<Str> folder_stems(const char16_t* folder)
{
    std::vector<Str> files;
    mods_list_files(files, str_cat(gfx_dir(), Str(folder)), Str(u"*.png;*.jpg"), mods_lf_program | dl_files);
    std::vector<Str> stems;
    stems.reserve(files.size());
    for (const Str& f : files) stems.push_back(path_stem(f));
    return stems;
}

}  // namespace u_rand_pc


void name_lists_init()
{
    for (auto& l : name_lists) l.clear();
    for (int32_t i = 0; i < 2; ++i)
        for (Str& n : str_split(get_text(i == 0 ? u"u_names_f" : u"u_names_m").n.c_str(), u';', k_split_trim))
            if (!n.empty()) name_lists[i].push_back(std::move(n));
    name_lists[2] = name_lists[1];
    name_lists[2].insert(name_lists[2].end(), name_lists[0].begin(), name_lists[0].end());
}

void portraits_reset()
{
    for (auto& l : name_lists) l.clear();
    pc_portraits.clear();
    npc_portraits.clear();
    prof_races.clear();
    u_rand_pc::npc_seen.clear();
    u_rand_pc::pc_seen.clear();
}

void portraits_add_pc(const Str& stem)
{
    pc_portrait_t p;
    if (!parse_pc_key(stem, p) || !p.pc_ok || !u_rand_pc::pc_seen.insert(stem).second) return;
    pc_portraits[p.n_race].push_back(std::move(p));
}

void portraits_add_npc(const Str& stem)
{
    const std::u16string_view s = stem.view();
    if (s.ends_with(u"_b") || u_rand_pc::npc_seen.count(stem) != 0) return;
    u_rand_pc::npc_seen.insert(stem);
    if (std::count(s.begin(), s.end(), u'_') != 3) return;
    pc_portrait_t p;
    if (!parse_npc_key(stem, p)) {
        debug_print(str_fmt(u"npc2_sprites/%s: not class_category_race_variant, skipped", stem));
        return;
    }
    if (p.n_kind == u_rand_pc::cls_commoner) {
        std::vector<int32_t>& rs = prof_races[p.n_cat];
        if (std::find(rs.begin(), rs.end(), p.n_race) == rs.end()) rs.push_back(p.n_race);
    }
    npc_portraits[p.n_kind].push_back(std::move(p));
}

void portraits_init()
{
    portraits_reset();
    name_lists_init();
    for (const Str& s : u_rand_pc::folder_stems(u"pc_sprites/")) portraits_add_pc(s);
    for (const Str& s : u_rand_pc::folder_stems(u"npc2_sprites/")) portraits_add_npc(s);
}

Str rand_name(int32_t list)
{
    if (list < 0 || list > 2 || name_lists[list].empty()) return get_text(u"s_unnamed").n;
    const std::vector<Str>& l = name_lists[list];
    return l[static_cast<size_t>(rnd_below(static_cast<int64_t>(l.size())))];
}

bool parse_pc_key(const Str& stem, pc_portrait_t& rec)
{
    std::vector<int32_t> n;
    if (!u_rand_pc::split_numbers(stem.view(), n) || n.size() != 3) return false;
    if (n[0] <= 0 || n[1] <= 0 || n[2] <= 0) return false;
    rec = {};
    rec.stem = stem;
    rec.n_race = n[0];
    rec.n_kind = n[1] / 10 % 10;
    rec.n_sub = n[1] % 10;
    rec.n_var = n[2];
    rec.gender = n[2] % 2;
    rec.pc_ok = n[0] < 8000 ? 1 : 0;
    return true;
}

int32_t portrait_race(const Str& key)
{
    pc_portrait_t p;
    return parse_pc_key(key, p) && p.pc_ok ? p.n_race : 1;
}

bool parse_npc_key(const Str& stem, pc_portrait_t& rec)
{
    std::vector<int32_t> n;
    if (!u_rand_pc::split_numbers(stem.view(), n) || n.size() != 4) return false;
    rec = {};
    rec.stem = stem;
    rec.n_kind = n[0];
    rec.n_cat = n[1];
    rec.n_race = n[2];
    rec.n_var = n[3];
    rec.gender = n[3] % 2;
    return true;
}

int32_t prof_cat(int32_t skl)
{
    switch (skl) {
    case fid::skl_skl_craft_alch: case fid::skl_skl_prof_sail: case fid::skl_skl_craft_smith:
    case fid::skl_skl_craft_bow: case fid::skl_skl_prof_cook: return fid::skl_skl_craft_alch;
    case fid::skl_skl_prof_3010: case fid::skl_skl_prof_3007: case fid::skl_skl_prof_4002:
    case fid::skl_skl_prof_4014: return fid::skl_skl_prof_3010;
    case fid::skl_skl_prof_3020: case fid::skl_skl_prof_3000: case fid::skl_skl_prof_4006:
        return fid::skl_skl_prof_3020;
    case fid::skl_skl_craft_goods: case fid::skl_skl_weaponsmith: case fid::skl_skl_armoursmith:
    case fid::skl_skl_prof_4003: case fid::skl_skl_prof_4004: return fid::skl_skl_craft_goods;
    default: return 0;
    }
}

pc_portrait_t pick_pc_portrait(int32_t race, int32_t bld, int32_t cls, int32_t gender)
{
    const std::vector<pc_portrait_t>* src = u_rand_pc::pc_list_of(race);
    if (src == nullptr) return {};
    std::vector<pc_portrait_t> list = *src;
    vec_shuffle(list);
    if (bld > 0)
        for (const pc_portrait_t& p : list)
            if (u_rand_pc::bld_fits(bld, p) && u_rand_pc::gender_ok(p, gender)) return p;
    if (cls > 0) {
        const int32_t look = u_rand_pc::cls_look(cls);
        for (const pc_portrait_t& p : list) {
            const bool fits = look == 1 ? p.n_kind == 1 : look == 2 && (p.n_kind == 2 || p.n_kind == 3);
            if (fits && u_rand_pc::gender_ok(p, gender)) return p;
        }
    }
    return u_rand_pc::any_of(list);
}

pc_portrait_t pick_npc_portrait(int32_t cls, int32_t skl, int32_t race, int32_t gender)
{
    auto it = npc_portraits.find(cls);
    if (it == npc_portraits.end()) it = npc_portraits.find(u_rand_pc::cls_commoner);
    if (it == npc_portraits.end()) return {};
    std::vector<pc_portrait_t> list = it->second;
    vec_shuffle(list);
    const int32_t cat = prof_cat(skl);
    for (const pc_portrait_t& p : list)
        if (p.n_cat == cat && p.n_race == race && u_rand_pc::gender_ok(p, gender)) return p;
    return u_rand_pc::any_of(list);
}

Str pc_portrait_stem(int32_t race, int32_t bld, int32_t cls, int32_t gender)
{
    return pick_pc_portrait(race, bld, cls, gender).stem;
}

void pc_face(unit_t& u)
{
    const pc_portrait_t p = pick_pc_portrait(u.race, u.bld, u.cls, gender_any);
    u.gender = u_rand_pc::gender_of(p);
    u.name = rand_name(u.gender);
    u.img = u_rand_pc::pic(u_rand_pc::pc_sprites_dir, p);
    u.face = u_rand_pc::pic(u_rand_pc::pc_faces_rd_dir, p);
}

std::unique_ptr<unit_t> make_rand_pc(int32_t lv, int32_t chance, int32_t flags)
{
    std::vector<int> rs, ws;
    u_rand_pc::weighted_races(races_pc_rd, [&](int32_t r) { return u_rand_pc::race_min_lv(r) <= lv; }, rs, ws);
    int32_t race = 0, f = 0, level = 0, cls = 0, bld = 0;
    if (!rs.empty()) {
        race = rnd_pick_by_weights(rs, ws);
        f = std::max(u_rand_pc::race_min_lv(race), 1);
        if (lv < f) {
            // Only a level below 1 gets here: the first kept race that such a level allows.
            race = 0;
            for (int r : rs)
                if (const int32_t m = u_rand_pc::race_min_lv(r); m >= 1 && m <= lv) {
                    race = r;
                    f = m;
                    break;
                }
        }
    }
    if (race != 0) {
        level = f + static_cast<int32_t>(rnd_below(static_cast<int64_t>(lv) - f + 1));
        cls = u_rand_pc::rand_pc_cls(race);
        bld = u_rand_pc::rand_pc_bld(cls);
    }
    const pc_portrait_t p = pick_pc_portrait(race, bld, cls, gender_any);
    const int32_t gender = u_rand_pc::gender_of(p);
    const Str img = u_rand_pc::pic(u_rand_pc::pc_sprites_dir, p), face = u_rand_pc::pic(u_rand_pc::pc_faces_rd_dir, p);
    std::unique_ptr<unit_t> u = unit_t::from_bld(bld, race, cls, rand_name(gender), img, face);
    u->gender = gender;
    u_raise_to_lv(*u, level, (flags & rpc_xp_only) ? rtl_set_xp : rtl_set_xp | rtl_gain);
    if (chance > 99 || rnd_below(100) < chance) u->bld = bld_none;
    u_rebuild(*u);
    return u;
}

npc_rand_hooks_t& npc_rand_hooks()
{
    static npc_rand_hooks_t h;
    return h;
}

int32_t rand_follower_lv(int32_t lv)
{
    // Wide sums: a level near the int32 ends must not wrap.
    const int64_t lo = std::max<int64_t>(int64_t{lv} - 3, 1), hi = std::max<int64_t>(int64_t{lv} + 3, lo);
    const int64_t v = lo + rnd_below(hi - lo + 1);
    return static_cast<int32_t>(std::min<int64_t>(v, std::numeric_limits<int32_t>::max()));
}

void follower_set(npc_choice_t& f, int32_t cls, int32_t skl, int32_t lv)
{
    f.cls = cls;
    f.skl = skl;
    f.mark = 1;
    f.lv = cls == u_rand_pc::cls_commoner ? 1 + static_cast<int32_t>(rnd_below(3)) : rand_follower_lv(lv);
}

void follower_init(npc_choice_t& f, int32_t cls, int32_t skl, int32_t lv)
{
    follower_set(f, cls, skl, lv);
    follower_race(f);
}

void follower_race(npc_choice_t& f)
{
    if (const auto& mk = npc_rand_hooks().mk_skls) mk(f);
    if (f.cls == u_rand_pc::cls_expert && rnd_below(100) < 80) {
        f.race = u_rand_pc::fallback_race;
    } else {
        const auto it = prof_races.find(prof_cat(f.skl));
        const std::vector<int32_t> allowed =
            it != prof_races.end() && !it->second.empty() ? it->second : std::vector<int32_t>{u_rand_pc::fallback_race};
        std::vector<int> rs, ws;
        u_rand_pc::weighted_races(races_npc_rd, [&](int32_t r) {
            return std::find(allowed.begin(), allowed.end(), r) != allowed.end();
        }, rs, ws);
        if (rs.empty()) {
            rs = {u_rand_pc::fallback_race};
            ws = {1};
        }
        f.race = rnd_pick_by_weights(rs, ws);
    }
    const pc_portrait_t p = pick_npc_portrait(f.cls, f.skl, f.race, gender_any);
    f.gender = u_rand_pc::gender_of(p);
    f.name = rand_name(f.gender);
    f.img = u_rand_pc::pic(u_rand_pc::npc_sprites_dir, p);
    f.face = u_rand_pc::pic(u_rand_pc::npc_faces_dir, p);
}

void follower_unit(npc_choice_t& f)
{
    if (f.race != 0) return;
    const int kept = rnd_last;
    // Straight into the generator: seed 0 would otherwise mean the clock, and a follower of seed 0
    // would differ from one run to the next.
    crt_srand(static_cast<uint32_t>(f.seed));
    rnd();
    follower_race(f);
    // The surrounding sequence goes on from where it was, not from the follower's seed.
    rnd_last = kept;
    rnd_reseed();
}
