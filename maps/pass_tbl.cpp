// Pass classes and dungeon tile kinds.
#include "maps/pass_tbl.h"

#include <memory>
#include <vector>

namespace pass_tbl {

// The two tables; null until first use.
std::unique_ptr<std::vector<pass_t>> passes;
std::unique_ptr<std::vector<tile_t>> tiles;

// Texts of a table from Lua, row i from key i; a row whose entry has no key keeps the built-in one.
template <class T>
void read_texts(std::vector<T>& v, const char16_t* table)
{
    // The built-in keys are saved because the read writes into the rows themselves and may leave a
    // key empty.
    std::vector<Str> keys;
    std::vector<text2_t*> recs;
    for (T& r : v) {
        keys.push_back(r.k);
        // These point into v, which must not grow until the read is over.
        recs.push_back(&r);
    }
    lua_read_text_table(table, recs, false);
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].k.empty())
            v[i].k = keys[i];
}

void build_passes()
{
    // The row index is the pass class, so the order is fixed and "obst" has to stay at pass_obst,
    // 6. Costs are tenths of a cell: "hard" at 20 uses up 2 cells of movement.
    static const struct {
        const char* k;
        int32_t cost, step;
    } rows[7] = {{"", 0, 0}, {"road", 10, 1}, {"plain", 10, 1}, {"hard", 20, 2},
                 {"h30", 30, 3}, {"h40", 40, 4}, {"obst", 255, 255}};
    passes = std::make_unique<std::vector<pass_t>>(7);
    for (size_t i = 0; i < 7; ++i) {
        pass_t& p = (*passes)[i];
        p.k.assign_utf8(rows[i].k);
        p.cost = rows[i].cost;
        p.step = rows[i].step;
    }
    read_texts(*passes, u"passs");
}

void build_tiles()
{
    // The numbers are pass classes, not costs: "hard" is walked as class 3 (cost 20) but flown
    // over as class 2 (cost 10).
    static const struct {
        const char* k;
        int32_t walk, fly;
    } rows[6] = {{"", 0, 0}, {"grnd", 2, 2}, {"wall", 6, 6}, {"hard", 3, 2}, {"obst", 6, 6}, {"tree", 6, 6}};
    tiles = std::make_unique<std::vector<tile_t>>(6);
    for (size_t i = 0; i < 6; ++i) {
        tile_t& t = (*tiles)[i];
        t.k.assign_utf8(rows[i].k);
        t.walk = rows[i].walk;
        t.fly = rows[i].fly;
    }
    read_texts(*tiles, u"tiles");
}

}  // namespace pass_tbl

const pass_t& pass_by_id(int32_t id)
{
    if (!pass_tbl::passes)
        pass_tbl::build_passes();
    const auto& v = *pass_tbl::passes;
    // The sign is tested before the cast, which would turn a negative id into a huge index. The
    // reference holds until pass_tables_reset.
    return v[id >= 0 && size_t(id) < v.size() ? size_t(id) : 0];
}

const tile_t& tile_by_id(int32_t id)
{
    if (!pass_tbl::tiles)
        pass_tbl::build_tiles();
    const auto& v = *pass_tbl::tiles;
    return v[id >= 0 && size_t(id) < v.size() ? size_t(id) : 0];
}

void pass_tables_reset()
{
    pass_tbl::passes.reset();
    pass_tbl::tiles.reset();
}
