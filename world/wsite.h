// The world site record that every world feature shares, and the three tables that describe sites:
// site types (92 rows), town sizes (8 rows and a fallback) and town tabs (7 rows), with the small
// operations of a record: its seeds, picture, name, area and kind icon.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/mtxt_text.h"
#include "app/tex.h"
#include "base/geom.h"
#include "base/str.h"
#include "base/text_rec.h"
#include "items/itm2.h"
#include "maps/dgn_gen.h"
#include "maps/tmap.h"

// Site flags.
inline constexpr uint32_t sf_licence = 0x1;      // the party holds the town's trade licence
inline constexpr uint32_t sf_bank = 0x2;         // the town has a bank
inline constexpr uint32_t sf_adv_guild = 0x4;    // adventurers' guild
inline constexpr uint32_t sf_cft_guild = 0x8;    // crafters' guild
inline constexpr uint32_t sf_occupied = 0x10;    // a resource site held by monsters
inline constexpr uint32_t sf_permit = 0x20;      // the party holds the resource site's permit
inline constexpr uint32_t sf_owned = 0x40;       // the party owns the site
inline constexpr uint32_t sf_evt_state = 0x80;   // a small site's event state, cleared monthly
inline constexpr uint32_t sf_visited = 0x100;    // visited (events and campaign quests)
inline constexpr uint32_t sf_marked = 0x200;     // marked by the player
inline constexpr uint32_t sf_dgn_reset = 0x400;  // the dungeon file is dropped at the next save
inline constexpr uint32_t sf_maps_new = 0x800;   // the local maps are made anew on the next entry
inline constexpr uint32_t sf_warehouse = 0x1000; // the town has a warehouse

// Site type numbers that the rules name.
inline constexpr int32_t st_vlg = 1;   // village
inline constexpr int32_t st_cty = 2;   // city
inline constexpr int32_t st_cpt = 3;   // capital
inline constexpr int32_t st_frt = 4;   // fort
inline constexpr int32_t st_farm = 14; // farm (not entered)
inline constexpr int32_t st_works = 15; // works beside a settlement
// Site type rows: 0..91.
inline constexpr int32_t site_type_rows = 92;
// Site kind codes used in place of a type by the searches.
inline constexpr int32_t sk_any = 80;      // every type
inline constexpr int32_t sk_twn = 81;      // towns 1-3
inline constexpr int32_t sk_dgn = 82;      // dungeons
inline constexpr int32_t sk_cty_cpt = 92;  // cities and capitals
inline constexpr int32_t sk_vlg_frt = 93;  // villages and forts
inline constexpr int32_t sk_visit = 94;    // towns, dungeons and resource sites

// Trade goods: item ids 179..228, one slot each.
inline constexpr int32_t goods_first = 179;
inline constexpr int32_t goods_count = 50;
// Town tabs: 0 town, 1 tavern, 2 hire, 3 market, 4 smith, 5 shop, 6 temple.
inline constexpr int32_t town_tab_count = 7;

// Dungeon configuration of a site (the dungeon code's record).
using site_dgn_cfg_t = dgn_cfg_t;

// World site: one place on the world map, owned by the site registry.
struct wsite_t {
    int32_t id = 0;                 // number, the index in the site table
    int32_t type = 0;               // site type row
    int32_t img_var = 0;            // picture variant
    int32_t flip = 0;               // mirroring in the fixed world (renderer flip flags)
    int32_t x = 0, y = 0;           // anchor cell
    tex_t* pic = nullptr;           // picture (image cache's), none when missing
    mtxt_t name;                    // laid-out name; empty: the type's name stands in
    uint32_t flags = 0;             // sf_* bits
    int32_t last_visit = 0;         // day of the last visit, 0 never
    int32_t level = 0;              // monster level this month
    int32_t owner = 0;              // village or fort: its city or capital
    std::vector<int32_t> jurisdictions;  // city or capital: its villages and forts
    int32_t town_size = 0;          // town size 1..8
    int32_t pop = 0;                // population
    int32_t prs = 0;                // prosperity 0..100
    int32_t gold = 0;               // the town's gold
    int32_t relation = 0;           // the party's relation, -100..100
    std::array<int32_t, goods_count> supply{};     // supply modifier per good, -100 not traded
    std::array<int32_t, goods_count> price_pct{};  // price percent per good
    std::vector<int32_t> specialties;  // good ids made locally
    std::vector<int32_t> npcs;      // followers for hire
    std::vector<int32_t> jobs;      // job offers this month
    std::vector<int32_t> pcs;       // characters for hire this month
    std::array<std::vector<int32_t>, town_tab_count> buys;   // purchases: (stock0 index, count) pairs
    std::array<std::vector<itm2_t>, town_tab_count> stock;   // on sale now
    std::array<std::vector<itm2_t>, town_tab_count> stock0;  // on sale at the month's start
    int32_t lyr_max = 0;            // deepest level reached
    int32_t lyr_upd = 0;            // level-update marker (dungeon and local-map code)
    std::map<int32_t, std::unique_ptr<loc_map_t>> loc_maps;  // local maps by level
    int32_t dgn_loaded = 0;         // 1 once the dungeon configuration was read
    site_dgn_cfg_t dgn_cfg;         // dungeon configuration
    site_dgn_cfg_t dgn_mon;         // the month's copy the layout uses; no layers: not prepared
    dgn_stairs_t dgn_downs;         // per layer index: its stairs-down cells
    std::vector<Str> dgn_exps;      // per layer index: its exploration text
    uint8_t dgn_changed = 0;        // entered since the last save: its dungeon files are written

    // Name text: the name as written, empty when the site has none.
    const Str& name_text() const { return name.text(); }
};

// Site type: a row of the site type table (key, texts, then its numbers).
// Town service bits of a site type that the month's regeneration reads: the tabs that make offers
// (the tab bits 1-6).
inline constexpr int32_t tsv_tavern = 0x2;    // tab 1: the tavern makes job offers
inline constexpr int32_t tsv_hire = 0x4;      // tab 2: characters for hire
inline constexpr int32_t tsv_market = 0x8;    // tab 3: the market's stock
// The names of tabs 4 and 5 follow their pictures, not their generators: tab 4 is filled by
// stock_general, tab 5 by stock_smith.
inline constexpr int32_t tsv_smith = 0x10;    // tab 4: the smith's picture, the general stock
inline constexpr int32_t tsv_shop = 0x20;     // tab 5: the shop's picture, the smith's stock
inline constexpr int32_t tsv_temple = 0x40;   // tab 6: the temple's stock

class wsite_type_t : public text2_t {
public:
    wsite_type_t() = default;
    wsite_type_t(const char* key, int32_t rp, int32_t rr, int32_t svc, int32_t smin, int32_t smax, int32_t fnt,
                 uint32_t col)
        : text2_t(key), res_price(rp), res_rep(rr), services(svc), size_min(smin), size_max(smax), font(fnt),
          colour(col) {}
    int32_t res_price = 0;          // resource site: permit price factor
    int32_t res_rep = 0;            // resource site: reputation needed for a permit
    int32_t services = 0;           // town services mask (bits 0-6 tabs, 8 supplies, 9 materials, 10 licence)
    int32_t size_min = 0;           // town size range of a new town
    int32_t size_max = 0;
    int32_t font = 2;               // font slot of the label
    uint32_t colour = 0xfff8f8ee;   // label colour
};

// Town size: a row of the town size table.
class town_sz_t : public text2_t {
public:
    town_sz_t() = default;
    town_sz_t(const char* key, int32_t p0, int32_t p1, int32_t w, int32_t wt, int32_t bc, int32_t br, int32_t be)
        : text2_t(key), pop_min(p0), pop_max(p1), wealth(w), weight(wt), bus_cost(bc), bus_roll(br), bus_evt(be) {}
    int32_t pop_min = 0;            // population range
    int32_t pop_max = 0;
    int32_t wealth = 0;             // wealth per 100 inhabitants; the dearest good traded
    int32_t weight = 0;             // chance weight of the size for a new town
    int32_t bus_cost = 0;           // business cost factor
    int32_t bus_roll = 0;           // business profit roll modifier
    int32_t bus_evt = 0;            // business event draw modifier
};

// Town tab: a tab of the town scene; its caption is the name.
class town_tab_t : public text2_t {
public:
    town_tab_t() = default;
    town_tab_t(const char* ic, const char* bi, const char* bk) : icon(ic), btn_icon(bi), btn_key(bk) {}
    StrA icon;                      // tab picture under "ico/"
    StrA btn_icon;                  // main button picture under "ico/"
    StrA btn_key;                   // main button caption's text key
};

// Site types table: the row of a type; outside 0..91 row 0.
const wsite_type_t& site_types_table(int32_t type);
// Town sizes table: rows 1..8; outside, the all-zero row 0.
const town_sz_t& town_sizes_table(int32_t index);
// Town size by id: rows 1..8 for sizes 1..8, else the "town_sz_0" fallback.
const town_sz_t& town_sz_by_id(int32_t size);
// Town tabs table: rows 0..6; outside, row 0.
const town_tab_t& town_tabs_table(int32_t index);
// Site tables reset: the three tables are built and read again on their next use (tests).
void site_tables_reset();
// Load site types: the start-up step: builds the tables, reads their texts, loads the kind icons.
void load_site_types();

// Site type matches: a type against a type or a kind code.
bool site_type_matches(int32_t type, int32_t code);
// Group tests of a type.
bool is_town_type(int32_t type);       // 1-3
bool is_vlg_or_fort(int32_t type);     // 1 or 4
bool is_dgn_type(int32_t type);        // 5-7, 40-44
bool is_small_site(int32_t type);      // 8-13, 50-59
bool is_res_type(int32_t type);        // 22-37
bool is_spc_type(int32_t type);        // 14-21, 60-79

// Site new: a record with every number 0 and every list empty.
std::unique_ptr<wsite_t> site_new();
// Site seed: world id x 100000000 + id x 10000 + the game's seed (32-bit wrap-around).
int32_t site_seed(int32_t id);
// Site level seed: the same with the level (8000 - level for a negative one) for the game's seed.
int32_t site_lyr_seed(int32_t id, int32_t level);
// Site month seed: the site's seed plus the first day of the current month (wrap-around).
int32_t site_month_seed(int32_t id);

// Site generator guard: seeds the generator and draws one number; puts the generator and the last
// draw back exactly as found when it goes out of scope, so seeded site contents leave no trace.
class site_rnd_guard_t {
public:
    explicit site_rnd_guard_t(int32_t seed);
    ~site_rnd_guard_t();
    site_rnd_guard_t(const site_rnd_guard_t&) = delete;
    site_rnd_guard_t& operator=(const site_rnd_guard_t&) = delete;

private:
    uint32_t state_;
    int last_;
};

// Site picture name: "wld/<key>_<n>", for n 0 "wld/<key>_0" when it exists, else "wld/<key>".
Str site_pic_name(int32_t type, int32_t n);
// Site picture count: the pictures 0, 1, ... of a type that exist.
int32_t site_pic_count(int32_t type);
// Site picture name modulo: the variant modulo the count (0 without pictures).
Str site_pic_name_mod(int32_t type, int32_t n);
// Site set image: the variant stored and its picture taken, none when missing.
void site_set_img(wsite_t& s, int32_t n);
// Site set name: the name laid out in the type's font and colour; empty text: no name.
void site_set_name(wsite_t& s, const Str& text);
// Site display name: the name, else the type's name.
Str site_disp_name(const wsite_t& s);

// Site size by type: the generated world's footprint 1, 2 or 3.
int32_t site_size_by_type(int32_t type);
// Site cells: the cells of the generated-world square of a type at an anchor, row by row.
std::vector<pt_t> site_cells(int32_t type, pt_t cell);
// Site rectangle: the cells a site covers (generated world: its square; fixed world: by picture).
rect_t site_rect(const wsite_t& s);
// Site rectangle of a picture: the fixed world's area of a picture's size standing on the anchor.
rect_t site_rect_of_pic(pt_t anchor, sz_t pic, int32_t tile);

// Town size from population: the size of the type's range whose population range holds pop.
int32_t town_size_from_pop(const wsite_t& s);
// Site label: the kind icon and the name in the type's colour, bold for a capital.
Str site_label(const wsite_t& s);

// Site kind icon name: "wld/32_<kind>" of a type 1..79; empty otherwise.
Str site_kind_icon_name(int32_t type);
// Site kind icons load: the icons of types 1..79 that exist.
void site_kind_icons_load();
// Site kind icon: the loaded icon of a type, none when missing.
tex_t* site_kind_icon(int32_t type);
