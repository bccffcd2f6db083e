// Alignments read from "u_alns".
#include "rules/aln.h"

#include <array>

#include "base/lua_sc.h"
#include "base/lua_sc_in.h"
#include "base/str_fmt.h"
#include "rules/rec_walk.h"

namespace aln_store {

// The table: index = alignment id; entry 0 stays empty.
std::array<u_aln_t, aln_id_max + 1> alns;

// Fills record id from the entry on top; false when it has no "k".
bool read_aln(sc_t& sc, int32_t id, u_aln_t& r)
{
    r = u_aln_t();
    if (!sc.get_str_field("k", r.k)) return false;
    if (!sc.get_str_field("n", r.n)) r.n = text_missing;
    if (!sc.get_str_field("d", r.d)) r.d = text_missing;
    sc_get_field(sc, -1, "ns");
    bool has_ns = !lua_isnil(sc.L, -1) && sc.to_int_vec(r.ns, -1);
    if (!lua_isnil(sc.L, -1) && !has_ns) lua_rec_note("u_alns", id, u"\"ns\" is not a number list, the own id taken");
    lua_pop(sc.L, 1);
    if (!has_ns) r.ns = {id};
    r.mask = aln_mask(r.ns, id);
    return true;
}

}  // namespace aln_store

uint32_t aln_mask(const std::vector<int32_t>& ns, int32_t id)
{
    uint32_t m = 0;
    for (int32_t n : ns) {
        if (n < 0 || n > 31) {
            // A shift by n would be undefined: the value cannot stand for a bit.
            lua_rec_note("u_alns", id, str_fmt(u"\"ns\" value %d is outside 0-31, skipped", n).c_str());
            continue;
        }
        m |= 1u << n;
    }
    return m;
}

void load_u_alns()
{
    sc_t& sc = script_context();
    aln_store::alns.fill(u_aln_t());
    lua_recs_walk("u_alns", aln_id_min, aln_id_max, [&](int32_t id) {
        u_aln_t r;
        if (!aln_store::read_aln(sc, id, r)) {
            lua_rec_note("u_alns", id, u"no \"k\", skipped");
            return;
        }
        aln_store::alns[static_cast<size_t>(id)] = std::move(r);
    });
}

const u_aln_t& u_aln_by_id(int32_t id)
{
    static const u_aln_t empty;
    if (id < aln_id_min || id > aln_id_max) return empty;
    return aln_store::alns[static_cast<size_t>(id)];
}

bool alns_agree(int32_t a, int32_t b)
{
    if (a == 0) return false;
    return (u_aln_by_id(a).mask & u_aln_by_id(b).mask) != 0;
}

void alns_reset() { aln_store::alns.fill(u_aln_t()); }
