// Saved local maps: the parameter section, the tile rows ("%4d " cells) and the explored rows.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "base/debug_out.h"
#include "maps/tmap.h"
#include "platform/text.h"

namespace loc_map_io {

// Row key: the row number, at least two digits.
std::string row_key(int32_t y)
{
    // The longest int32_t takes 11 characters, so 16 bytes hold any row; 7 gives "07" and 123
    // gives "123".
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", 2, y);
    return buf;
}

void append_ascii(Str& out, const std::string& s)
{
    out.append_ansi(s.c_str());
}

// Strict row number: decimal digits only (a leading "-" allowed), within 0..h-1; else -1.
int32_t row_of(const Str& key, int32_t h)
{
    std::u16string_view v = key.view();
    // An empty key would otherwise read as row 0, and nine digits keep n at 999999999 or less, so
    // the cast back to int32_t loses nothing.
    if (v.empty() || v.size() > 9)
        return -1;
    int64_t n = 0;
    for (char16_t c : v) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    // "07" gives 0 * 10 + 7 = 7, which is a row when h is 8 but -1 when h is 7.
    return n < h ? int32_t(n) : -1;
}

// Cell value: a leading integer as the C library reads one (sign, digits), clamped; 0 for none.
int32_t cell_of(std::u16string_view v) { return plat::to_int(std::u16string(v).c_str()); }

// Prints the reason and nothing more; the caller still has to return false itself.
void refuse(const char* why)
{
    debug_print_utf8(std::string("local map: ") + why + "\n");
}

}  // namespace loc_map_io

void loc_map_t::save(kv_doc_t& doc) const
{
    using namespace loc_map_io;
    tmap_write_info(*this, doc, "lmap", 1);
    // The smaller of the map size and the tile grid bounds both loops, so tiles.at stays inside
    // the grid.
    const int32_t w = std::min(width(), tiles.w), h = std::min(height(), tiles.h);
    doc.out.push_back(u'\n');
    doc.put_section("tiles");
    std::string line;
    char cell[16];
    for (int32_t y = 0; y < h; ++y) {
        line = row_key(y) + "=";
        for (int32_t x = 0; x < w; ++x) {
            std::snprintf(cell, sizeof cell, "%4d ", tiles.at(x, y));
            line += cell;
        }
        // load counts the pieces between blanks, so a blank left at the end would add an empty one
        // and fail the row. Without columns the last character is the "=", which must stay.
        if (w > 0)
            line.pop_back();
        line += '\n';
        append_ascii(doc.out, line);
    }
    doc.out.push_back(u'\n');
    doc.put_section("fog");
    for (int32_t y = 0; y < h; ++y) {
        line = row_key(y) + "=";
        // A cell outside the explored grid is written as '0', so the row still gets w characters,
        // the length load compares with the map width.
        for (int32_t x = 0; x < w; ++x)
            line += explored.contains({x, y}) && explored.at(x, y) != 0 ? '1' : '0';
        line += '\n';
        append_ascii(doc.out, line);
    }
}

bool loc_map_t::load(kv_doc_t& doc)
{
    using namespace loc_map_io;
    const tmap_params_t before = params;
    tmap_read_info(*this, doc, "lmap", 1);
    doc.select(nullptr);
    const sz_t sz = params.sz;
    // Checked before the grids are resized, so a negative or huge size never reaches them.
    if (sz.w < 0 || sz.h < 0 || sz.w > loc_map_side_max || sz.h > loc_map_side_max) {
        refuse("size out of range, map left as it was");
        params = before;
        return false;
    }
    ground.reset(sz.w, sz.h, 0);
    resize(sz, 0);

    // The key picks the row, so the lines may come in any order.
    for (const auto& [key, value] : doc.section("tiles")) {
        const int32_t y = row_of(key, sz.h);
        if (y < 0) {
            refuse("tile row key outside the map");
            return false;
        }
        std::u16string_view v = value.view();
        std::vector<std::u16string_view> pieces;
        // Split at every blank, empty pieces included; a map without columns has no pieces.
        if (!(v.empty() && sz.w == 0))
            for (size_t start = 0;;) {
                const size_t at = v.find(u' ', start);
                pieces.push_back(v.substr(start, at == std::u16string_view::npos ? std::u16string_view::npos : at - start));
                if (at == std::u16string_view::npos)
                    break;
                start = at + 1;
            }
        // "1203 1204" gives two pieces and passes only for a width of 2; the check also keeps the
        // index below in range.
        if (pieces.size() != size_t(sz.w))
            return false;
        for (int32_t x = 0; x < sz.w; ++x)
            tiles.at(x, y) = cell_of(pieces[size_t(x)]);
    }
    for (const auto& [key, value] : doc.section("fog")) {
        const int32_t y = row_of(key, sz.h);
        if (y < 0) {
            refuse("explored row key outside the map");
            return false;
        }
        std::u16string_view v = value.view();
        // Cells have no separator here, so the length itself must equal the width.
        if (v.size() != size_t(sz.w))
            return false;
        for (int32_t x = 0; x < sz.w; ++x)
            explored.at(x, y) = v[size_t(x)] != u'0' ? 1 : 0;
    }
    return true;
}
