// Built-in item templates: the eight kind makers, the table of ids 0..249 built on first use and
// its texts from the Lua table "items".
#include <memory>
#include <vector>

#include "base/lua_sc.h"
#include "base/text_rec.h"
#include "items/itm.h"
#include "rules/nwpn.h"
#include "items/itm_base_tbl.h"
#include "rules/rec_walk.h"

namespace itm_base {

// Number of records: the default record 0 and the built-in ids 1..249.
constexpr size_t k_count = 250;

// The built-in table; null until the first look-up (and again after a reset).
std::unique_ptr<std::vector<itm_t>> table;

// A cleared record with its key, type, sub-type, price and weight: what every kind maker starts from.
itm_t start(const char* key, int32_t t, int32_t sub, double cost, double wt)
{
    itm_t r;
    r.clear();
    r.k.assign_utf8(key);
    r.t = t;
    r.sub = sub;
    r.cost = cost;
    r.wt = wt;
    return r;
}

// Weapon record from a row; damage from its dice-and-letters text ("0" gives no dice).
itm_wpn_t wpn_of(const itm_base_wpn_row_t& w)
{
    itm_wpn_t out;
    out.prof = w.prof;
    out.hands = w.hands;
    out.crit_rng = w.crit_rng;
    out.crit_mul = w.crit_mul;
    out.rng = w.rng;
    out.n_atks = w.n_atks;
    out.wflags = w.wflags;
    dmg_term_parse_nat(w.dmg, out.dmg);
    return out;
}

// Kind W: weapons and natural weapons.
itm_t make_w(const itm_base_w_row_t& row)
{
    itm_t r = start(row.key, 1, row.sub, row.cost, row.wt);
    r.mat_kinds = row.mat;
    r.wpn = wpn_of(row.wpn);
    r.bes[0] = row.be;
    return r;
}

// Kinds A and S: armour, and shields with their bash.
itm_t make_a(const itm_base_a_row_t& row)
{
    const bool shield = row.kind == 'S';
    itm_t r = start(row.key, shield ? 2 : 4, row.sub, row.cost, row.wt);
    r.mat_kinds = row.mat;
    r.amr = row.amr;
    if (shield) r.wpn = wpn_of(row.wpn);
    return r;
}

// Kind E: wondrous items and books.
itm_t make_e(const itm_base_e_row_t& row)
{
    itm_t r = start(row.key, row.t, 0, 0, row.wt);
    r.tier = row.tier;
    r.rare = row.rare;
    r.bes = row.bes;
    return r;
}

// Kinds M, P and T: ammunition with its materials, plain items, thrown consumables with a weapon record.
itm_t make_p(const itm_base_p_row_t& row)
{
    itm_t r = start(row.key, row.t, row.sub, row.cost, row.wt);
    if (row.kind == 'M') r.mat_kinds = row.mat;
    if (row.kind == 'T') r.wpn = wpn_of(row.wpn);
    return r;
}

// Kind G: trade goods.
itm_t make_g(const itm_base_g_row_t& row)
{
    itm_t r = start(row.key, 33, 0, row.cost, row.wt);
    r.goods = row.goods;
    return r;
}

// Places the records of one row table.
template <class Row, class Make>
void place(std::vector<itm_t>& out, std::span<const Row> rows, Make make)
{
    for (const Row& row : rows)
        if (row.id > 0 && size_t(row.id) < out.size()) out[size_t(row.id)] = make(row);
}

// Names, descriptions and the further texts of entries 1..249 of "items"; the keys stay the program's,
// since the key map and the data scripts find the templates by them.
void read_texts(std::vector<itm_t>& recs)
{
    lua_recs_walk("items", 1, int32_t(k_count) - 1, [&](int32_t id) {
        // Every field but "k", then trimmed.
        fill_text2_fields(recs[size_t(id)], 0x101FE);
    });
}

// Builds the table and reads its texts.
void build()
{
    auto recs = std::make_unique<std::vector<itm_t>>(k_count);
    (*recs)[0] = itm_default();
    place(*recs, itm_base_w_rows(), make_w);
    place(*recs, itm_base_a_rows(), make_a);
    place(*recs, itm_base_e_rows(), make_e);
    place(*recs, itm_base_p_rows(), make_p);
    place(*recs, itm_base_g_rows(), make_g);
    read_texts(*recs);
    table = std::move(recs);
}

}  // namespace itm_base

const itm_t& base_item_template(int32_t id)
{
    if (id < 0 || size_t(id) >= itm_base::k_count) return itm_default();
    if (!itm_base::table) itm_base::build();
    return (*itm_base::table)[size_t(id)];
}

void itm_base_reset() { itm_base::table.reset(); }

void itm_base_bind()
{
    nwpn_tpl_hook() = [](int32_t id) {
        const itm_wpn_t& w = base_item_template(id).wpn;
        return nwpn_tpl_t{w.n_atks, w.dmg.count * 100 + w.dmg.sides};
    };
}
