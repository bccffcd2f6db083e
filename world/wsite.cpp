/*
 * Holds the site type, town size and town tab tables and derives from them what a single site
 * needs: its group, seeds, pictures, name, map rectangle, icon and town size. Each table is built
 * on its first look-up, from values in the code that are then handed to the Lua text reader, and
 * stays until site_tables_reset clears its flag. Look-ups replace a bad index with a default row,
 * so callers get a valid reference. The kind icons are different: they stay null until
 * site_kind_icons_load has run. Pictures, names and rectangles depend on the site's type, which
 * must be set first.
 */
#include "world/wsite.h"

#include <algorithm>

#include "app/game_mode.h"
#include "base/rnd.h"
#include "rules/fixed_ids.h"
#include "units/save/u_adv_cfg.h"
#include "world/adv_state.h"
#include "world/wld_clock.h"
#include "world/wmap.h"

namespace wsite_tbl {

// The three tables, built and read once on first use.
std::vector<wsite_type_t> types;
std::vector<town_sz_t> sizes;
town_sz_t size_fallback;
std::vector<town_tab_t> tabs;
bool types_built = false, sizes_built = false, tabs_built = false;
// Kind icons of types 0..79 (entry 0 none).
std::array<tex_t*, 80> kind_icons{};

constexpr uint32_t c_plain = 0xfff8f8ee;

// Rows of one range sharing their numbers, keyed in order.
void put_rows(int32_t first, std::initializer_list<const char*> keys, int32_t rp, int32_t rr)
{
    // Keys go to consecutive rows: four keys from 14 fill 14..17. The table must already hold all
    // those rows, since nothing here checks the index.
    int32_t row = first;
    for (const char* k : keys)
        types[size_t(row++)] = wsite_type_t(k, rp, rr, 0, 0, 0, 2, c_plain);
}

// Records of a table as the pointers the text reader fills.
template <class T>
std::vector<text2_t*> text_ptrs(std::vector<T>& v)
{
    // The pointers lead into the vector's own storage and hold only while it is not resized.
    std::vector<text2_t*> out;
    for (T& r : v)
        out.push_back(&r);
    return out;
}

void build_types()
{
    // The flag goes up before the work, so a look-up reached during the build would not start a
    // second one.
    types_built = true;
    // Every row starts with an empty key, so numbers not set below, such as 38..79, stay valid
    // rows; site_pic_count treats an empty key as having no pictures.
    types.assign(size_t(site_type_rows), wsite_type_t("", 0, 0, 0, 0, 0, 2, c_plain));
    types[1] = wsite_type_t("vlg", 0, 0, 0x11F, 1, 5, 16, 0xffeeddbb);
    types[2] = wsite_type_t("cty", 0, 0, 0x76F, 6, 7, 18, 0xffeecc88);
    types[3] = wsite_type_t("cpt", 0, 0, 0x76F, 8, 8, 20, 0xffeecc88);
    types[4] = wsite_type_t("frt", 0, 0, 0x111, 1, 5, 17, c_plain);
    put_rows(5, {"cave", "ruin", "pillbox", "tent", "cabin", "house", "tower", "manor", "stronghold"}, 0, 0);
    put_rows(14, {"farm", "farm_a", "farm_b", "farm_c"}, 2, 0);
    put_rows(18, {"fish", "fish_a", "fish_b", "fish_c"}, 1, 0);
    put_rows(22, {"tree", "tree_a", "tree_b", "tree_c"}, 1, 0);
    put_rows(26, {"rock"}, 2, 0);
    put_rows(27, {"rock_a"}, 4, 10);
    put_rows(28, {"rock_b"}, 8, 20);
    put_rows(29, {"rock_c"}, 2, 0);
    put_rows(30, {"mine", "mine_a"}, 4, 0);
    put_rows(32, {"mine_b"}, 8, 10);
    put_rows(33, {"mine_c"}, 16, 20);
    put_rows(34, {"coal", "coal_a", "coal_b", "coal_c"}, 2, 0);
    put_rows(80, {"any", "twn", "dgn", "res", "msc", "crs", "spc", "qst", "blk", "ply", "npc", "nam"}, 0, 0);
    lua_read_text_table(u"wsite_types", text_ptrs(types), false);
}

void build_sizes()
{
    sizes_built = true;
    sizes.assign(9, town_sz_t());
    sizes[1] = town_sz_t("town_sz_thorp", 20, 80, 40, 16, 2, -4, 0);
    sizes[2] = town_sz_t("town_sz_hamlet", 81, 400, 100, 64, 2, -4, 0);
    sizes[3] = town_sz_t("town_sz_village", 401, 900, 200, 128, 2, -4, 0);
    sizes[4] = town_sz_t("town_sz_small_town", 901, 2000, 800, 64, 4, 0, 1);
    sizes[5] = town_sz_t("town_sz_large_town", 2001, 5000, 3000, 16, 4, 0, 1);
    sizes[6] = town_sz_t("town_sz_small_city", 5001, 12000, 15000, 8, 8, 2, 2);
    sizes[7] = town_sz_t("town_sz_large_city", 12001, 25000, 40000, 2, 8, 2, 2);
    sizes[8] = town_sz_t("town_sz_metropolis", 25001, 50000, 100000, 1, 16, 4, 3);
    // The fallback lives outside the vector, so the text reader below does not get it; row 0 of
    // the vector is a blank record instead.
    size_fallback = town_sz_t("town_sz_0", 10, 20, 10, 8, 1, -10, 0);
    lua_read_text_table(u"town_szs", text_ptrs(sizes), false);
}

void build_tabs()
{
    tabs_built = true;
    // town_tabs_table checks its index against town_tab_count, so this list must not have fewer
    // rows than that.
    tabs = {town_tab_t("town_inf_64", "town", "town_btn_exit"),  town_tab_t("town_tvn_64", "qst", "town_btn_qst"),
            town_tab_t("pty_64", "pc_add", "town_btn_hire"),     town_tab_t("town_mkt_64", "shop_sell", "town_btn_deal"),
            town_tab_t("town_smt_64", "shop_sell", "town_btn_deal"),
            town_tab_t("shop_buy_64", "shop_sell", "town_btn_deal"),
            town_tab_t("town_tpl_64", "shop_sell", "town_btn_deal")};
    lua_read_text_table(u"town_tabs", text_ptrs(tabs), true);
}

// Kind of a type's icon: the type's own key for towns and forts, else its group's code.
const char16_t* icon_kind(int32_t type)
{
    if (is_dgn_type(type))
        return u"dgn";
    if ((type >= 8 && type <= 13) || (type >= 50 && type <= 59) || type == 38 || type == 39 ||
        (type >= 45 && type <= 49))
        return u"msc";
    // This test must stay ahead of is_spc_type, which also accepts 60..69 and would give those
    // types the wrong icon.
    if (type >= 60 && type <= 69)
        return u"crs";
    if (is_spc_type(type))
        return u"spc";
    if (is_res_type(type))
        return u"res";
    return nullptr;
}

}  // namespace wsite_tbl

const wsite_type_t& site_types_table(int32_t type)
{
    if (!wsite_tbl::types_built)
        wsite_tbl::build_types();
    if (type < 0 || type >= site_type_rows)
        type = 0;
    return wsite_tbl::types[size_t(type)];
}

const town_sz_t& town_sizes_table(int32_t index)
{
    if (!wsite_tbl::sizes_built)
        wsite_tbl::build_sizes();
    if (index < 0 || index > 8)
        index = 0;
    return wsite_tbl::sizes[size_t(index)];
}

const town_sz_t& town_sz_by_id(int32_t size)
{
    if (size >= 1 && size <= 8)
        return town_sizes_table(size);
    // Called only for its side effect: it builds the sizes, and the fallback with them, if nothing
    // has done so yet.
    town_sizes_table(0);
    return wsite_tbl::size_fallback;
}

const town_tab_t& town_tabs_table(int32_t index)
{
    if (!wsite_tbl::tabs_built)
        wsite_tbl::build_tabs();
    if (index < 0 || index >= town_tab_count)
        index = 0;
    return wsite_tbl::tabs[size_t(index)];
}

void site_tables_reset()
{
    // Only the flags drop; the rows stay until the next look-up rebuilds them. The icons do not
    // come back that way and need site_kind_icons_load.
    wsite_tbl::types_built = wsite_tbl::sizes_built = wsite_tbl::tabs_built = false;
    wsite_tbl::kind_icons.fill(nullptr);
}

void load_site_types()
{
    site_types_table(0);
    town_sizes_table(0);
    town_tabs_table(0);
    site_kind_icons_load();
}

// Type 4 is not a town here, although wld_build_zone_grids keeps types 1..4 out of the wild grid.
bool is_town_type(int32_t t) { return t >= 1 && t <= 3; }
bool is_vlg_or_fort(int32_t t) { return t == st_vlg || t == st_frt; }
bool is_dgn_type(int32_t t) { return (t >= 5 && t <= 7) || (t >= 40 && t <= 44); }
bool is_small_site(int32_t t) { return (t >= 8 && t <= 13) || (t >= 50 && t <= 59); }
// The rows 14..21, farms and fish, belong to is_spc_type and not to this group.
bool is_res_type(int32_t t) { return t >= 22 && t <= 37; }
bool is_spc_type(int32_t t) { return (t >= 14 && t <= 21) || (t >= 60 && t <= 79); }

bool site_type_matches(int32_t type, int32_t code)
{
    // An equal number matches before any group is tried, so a plain type used as code matches
    // itself alone.
    if (type == code)
        return true;
    switch (code) {
    case sk_any: return true;
    case sk_twn: return is_town_type(type);
    case sk_dgn: return is_dgn_type(type);
    case sk_cty_cpt: return type == st_cty || type == st_cpt;
    case sk_vlg_frt: return is_vlg_or_fort(type);
    case sk_visit: return is_town_type(type) || is_dgn_type(type) || is_res_type(type);
    default: return false;
    }
}

std::unique_ptr<wsite_t> site_new()
{
    return std::make_unique<wsite_t>();
}

int32_t site_lyr_seed(int32_t id, int32_t level)
{
    // The sums pass int32 for large ids and seeds; they wrap as 32-bit values on purpose.
    const uint32_t lv = uint32_t(level < 0 ? 8000 - int64_t(level) : level);
    // World 1, site 12 gives 100120003 for level 3 and 100128002 for level -2, whose part is 8000
    // + 2. Sites lie 10000 apart, so levels from -1999 to 7999 neither collide with each other nor
    // reach the next site's numbers.
    return int32_t(uint32_t(wld_id) * 100000000u + uint32_t(id) * 10000u + lv);
}

int32_t site_seed(int32_t id)
{
    return int32_t(uint32_t(wld_id) * 100000000u + uint32_t(id) * 10000u + uint32_t(adv_cfg.wld_seed));
}

int32_t site_month_seed(int32_t id)
{
    // The division rounds down to the first day of the month: with a length of 30, days 60..89 all
    // add 60 and share one seed. month_len must not be 0.
    return int32_t(uint32_t(site_seed(id)) + uint32_t((game_day / month_len) * month_len));
}

site_rnd_guard_t::site_rnd_guard_t(int32_t seed) : state_(crt_state()), last_(rnd_last)
{
    crt_srand(uint32_t(seed));
    // One draw is used up right after seeding; without it, everything generated under the guard
    // would come out differently for the same seed.
    rnd();
}

site_rnd_guard_t::~site_rnd_guard_t()
{
    // Putting the generator back keeps draws made under the guard from shifting the sequence
    // outside it.
    crt_srand(state_);
    rnd_last = last_;
}

Str site_pic_name(int32_t type, int32_t n)
{
    const Str& k = site_types_table(type).k;
    if (n != 0)
        return str_fmt(u"wld/%s_%d", k, n);
    Str zero = str_fmt(u"wld/%s_0", k);
    if (image_exists(zero))
        return zero;
    return str_fmt(u"wld/%s", k);
}

int32_t site_pic_count(int32_t type)
{
    int32_t n = 0;
    // A type without a key has no pictures, whatever "wld/" itself may hold.
    if (site_types_table(type).k.empty())
        return 0;
    // Counting stops at the first gap: pictures 0, 1 and 3 count as 2. Number 0 may also be the
    // file without a suffix.
    while (n < 1000 && image_exists(site_pic_name(type, n)))
        ++n;
    return n;
}

Str site_pic_name_mod(int32_t type, int32_t n)
{
    const int32_t c = site_pic_count(type);
    if (c == 0)
        return site_pic_name(type, 0);
    int32_t m = n % c;
    // The remainder keeps the sign of n, so -1 with 3 pictures gives -1 and becomes 2.
    if (m < 0)
        m += c;
    return site_pic_name(type, m);
}

void site_set_img(wsite_t& s, int32_t n)
{
    // The number is stored as given and wrapped only to choose the picture.
    s.img_var = n;
    s.pic = site_pic_count(s.type) > 0 ? texture_if_exists(site_pic_name_mod(s.type, n)) : nullptr;
}

void site_set_name(wsite_t& s, const Str& text)
{
    // Clearing first means an empty text leaves the site unnamed, and site_disp_name then shows
    // the type's name.
    s.name.clear();
    if (text.empty())
        return;
    const wsite_type_t& t = site_types_table(s.type);
    const uint32_t c = t.colour;
    s.name.set_text(text, {mtxt_unlimited, mtxt_unlimited}, t.font, &c, 3);
}

Str site_disp_name(const wsite_t& s)
{
    return s.name_text().empty() ? site_types_table(s.type).n : s.name_text();
}

int32_t site_size_by_type(int32_t type)
{
    if (type == st_cpt)
        return 3;
    if (type == st_cty || type == fid::site_tp_estate || type == fid::site_tp_port)
        return 2;
    return 1;
}

std::vector<pt_t> site_cells(int32_t type, pt_t cell)
{
    const int32_t n = site_size_by_type(type);
    std::vector<pt_t> out;
    for (int32_t y = 0; y < n; ++y)
        for (int32_t x = 0; x < n; ++x)
            out.push_back({cell.x + x, cell.y + y});
    return out;
}

rect_t site_rect(const wsite_t& s)
{
    // In the generated world the anchor is the top left cell of the footprint; in the fixed world
    // it is the middle of the bottom row of the picture's rectangle.
    if (world_kind == wk_generated) {
        const int32_t n = site_size_by_type(s.type);
        return {s.x, s.y, n, n};
    }
    return site_rect_of_pic({s.x, s.y}, s.pic ? sz_t{s.pic->width(), s.pic->height()} : sz_t{0, 0}, wld_tile_px);
}

rect_t site_rect_of_pic(pt_t anchor, sz_t pic, int32_t tile)
{
    const int32_t t = std::max(tile, 1);
    // Columns on each side of the anchor, rounded up, so the width is always odd. A 96 x 64
    // picture on tiles of 32 gives c 1 and b 2; anchored at (10, 10) it covers x 9..11 and y
    // 9..10.
    const int32_t c = std::max(((pic.w - t) / 2 + t - 1) / t, 0);
    // Without a picture the site still covers its anchor cell.
    const int32_t b = std::max((pic.h + t - 1) / t, 1);
    return {anchor.x - c, anchor.y - b + 1, 2 * c + 1, b};
}

Str site_kind_icon_name(int32_t type)
{
    if (type < 1 || type > 79)
        return Str();
    // Types 1..4 have an icon each, named by their own key; the rest share one per group.
    if (type <= st_frt)
        return str_fmt(u"wld/32_%s", site_types_table(type).k);
    const char16_t* k = wsite_tbl::icon_kind(type);
    return k ? str_fmt(u"wld/32_%s", k) : Str();
}

void site_kind_icons_load()
{
    for (int32_t t = 1; t < 80; ++t) {
        const Str n = site_kind_icon_name(t);
        wsite_tbl::kind_icons[size_t(t)] = n.empty() ? nullptr : texture_if_exists(n);
    }
}

tex_t* site_kind_icon(int32_t type)
{
    return type >= 1 && type < 80 ? wsite_tbl::kind_icons[size_t(type)] : nullptr;
}

int32_t town_size_from_pop(const wsite_t& s)
{
    const wsite_type_t& t = site_types_table(s.type);
    if (t.size_max < t.size_min)
        return t.size_min;
    // The smallest fitting size wins. With limits 1..5 and the ranges set in build_sizes, a
    // population of 500 gives 3, 6000 lies above the last range and gives 5, and 10 lies below the
    // first and gives 1.
    for (int32_t z = t.size_min; z <= t.size_max; ++z) {
        const town_sz_t& r = town_sz_by_id(z);
        if (s.pop >= r.pop_min && s.pop <= r.pop_max)
            return z;
    }
    if (s.pop > town_sz_by_id(t.size_max).pop_max)
        return t.size_max;
    return t.size_min;
}

Str site_label(const wsite_t& s)
{
    return str_fmt(u"<ico=%s> <c=#%08x%s>%s</c>", site_kind_icon_name(s.type), site_types_table(s.type).colour,
                   s.type == st_cpt ? u" b" : u"", site_disp_name(s));
}
