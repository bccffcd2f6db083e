#include "scenes/misc_enc.h"

#include <algorithm>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/str_fmt.h"
#include "base/utf.h"

namespace misc_enc_cpp {

std::map<int32_t, misc_enc_t> encs;  // records by id
std::vector<int32_t> ids;            // ids as read, then sorted
std::vector<int32_t> rates;          // "misc_wsite_enc_rates"

// Reads a number field of the table on top: absent 0, not a number -1 (and a line for the modder).
int32_t read_num(sc_t& sc, const char* name, int32_t id)
{
    int n = 0;
    if (!sc.get_int_field(name, n) && n == -1)
        debug_print(str_fmt(u"misc_encs[%d]: %S is not a number, read as -1", id, name));
    return n;
}

// Reads one entry: key at -2, value on top.
void read_entry(sc_t& sc)
{
    // Only a number is an id: a text key, even "5", stands for -1.
    const int32_t id = lua_type(sc.L, -2) == LUA_TNUMBER ? lua_num_to_int(lua_tonumber(sc.L, -2)) : -1;
    misc_enc_t& e = encs[id];
    e.clear();
    if (lua_istable(sc.L, -1)) {
        sc.get_str_field("k", e.k);
        e.op = read_num(sc, "op", id);
        e.succ_if = read_num(sc, "succ_if", id);
        e.fail_if = read_num(sc, "fail_if", id);
        Str loot;
        if (sc.get_str_field("loot", loot))
            e.loot = StrA(utf8_from_wcs(loot.view()).c_str());
        sc.get_str_field("start_s", e.start_s);
        sc.get_str_field("succ_s", e.succ_s);
        sc.get_str_field("fail_s", e.fail_s);
    } else {
        debug_print(str_fmt(u"misc_encs[%d]: not a table, read as an empty encounter", id));
    }
    ids.push_back(id);
}

}  // namespace misc_enc_cpp

void misc_enc_t::clear()
{
    text_t::clear();
    op = succ_if = fail_if = 0;
    loot = StrA();
    start_s = Str();
    succ_s = Str();
    fail_s = Str();
}

void load_misc_encs()
{
    using namespace misc_enc_cpp;
    misc_encs_clear();
    sc_t& sc = script_context();
    if (!sc.L) return;
    lua_get_int_vec("misc_wsite_enc_rates", rates, 1);
    sc.push_global("misc_encs");
    if (lua_istable(sc.L, -1)) {
        lua_pushnil(sc.L);
        while (lua_next(sc.L, -2) != 0) {
            read_entry(sc);
            lua_pop(sc.L, 1);
        }
    }
    lua_pop(sc.L, 1);
    std::sort(ids.begin(), ids.end());
}

void misc_encs_clear()
{
    misc_enc_cpp::encs.clear();
    misc_enc_cpp::ids.clear();
    misc_enc_cpp::rates.clear();
}

const misc_enc_t& misc_enc_by_id(int32_t id)
{
    static const misc_enc_t empty;
    const auto found = misc_enc_cpp::encs.find(id);
    return found == misc_enc_cpp::encs.end() ? empty : found->second;
}

const std::vector<int32_t>& misc_enc_ids() { return misc_enc_cpp::ids; }
const std::vector<int32_t>& misc_wsite_enc_rates() { return misc_enc_cpp::rates; }
