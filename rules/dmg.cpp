// Damage types, list operations and weapon dice by size.
#include "rules/dmg.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

#include "base/lua_sc.h"
#include "rules/rec_ptrs.h"

namespace dmg_tbl {

// Saturate to the int32 range.
int32_t sat(int64_t v)
{
    // The clamp happens in 64 bits before the narrowing cast, so 3000000000 becomes 2147483647
    // instead of wrapping to a negative count.
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The letters of types 1..14, in type order.
constexpr std::u16string_view letters = u"spbfclaogtrenv";

// The type table; null until first use.
std::unique_ptr<std::array<dmg_type_t, dmg_type_count>> types;
uint32_t types_gen = 0;  // the script state the names were read from

// Power name function of the explanation lines.
pwr_name_fn pwr_name = nullptr;

void build_types()
{
    static const struct {
        const char* k;
        uint32_t clr;
        int32_t pwr_base;  // first of the five powers (each next one 12 further), 0 for none
        int32_t pwr_step;  // offset of the type within its block of 12
    } rows[dmg_type_count] = {
        {"", 0, 0, 0},
        {"slash", 0xffee3366, 200, 0},   {"pierce", 0xffee3366, 200, 1}, {"blunt", 0xffee3366, 200, 2},
        {"fire", 0xffee3311, 200, 3},    {"cold", 0xff11eeee, 200, 4},   {"litn", 0xffeedd33, 200, 5},
        {"acid", 0xff33cc66, 200, 6},    {"sonic", 0xffddddcc, 0, 0},    {"force", 0xffee3366, 0, 0},
        {"tox", 0xff9933ee, 200, 7},     {"rpr", 0xff66ee99, 200, 8},    {"pe", 0xff66ee99, 200, 9},
        {"ne", 0xff6611cc, 200, 10},     {"void", 0xffee3366, 200, 11},
        {"dt_15", 0, 0, 0},   {"dt_16", 0, 0, 0},   {"dt_17", 0, 0, 0},    {"dt_18", 0, 0, 0},
        {"dt_19", 0, 0, 0},   {"dt_20", 0, 0, 0},   {"dt_wpn", 0, 0, 0},   {"dr_alsv", 0, 0, 0},
        {"dr_cdir", 0, 0, 0}, {"dr_adam", 0, 0, 0}, {"dr_magic", 0, 0, 0}, {"dr_epic", 0, 0, 0},
        {"dr_law", 0, 0, 0},  {"dr_chaos", 0, 0, 0}, {"dr_good", 0, 0, 0}, {"dr_evil", 0, 0, 0},
    };
    types = std::make_unique<std::array<dmg_type_t, dmg_type_count>>();
    for (int32_t i = 0; i < dmg_type_count; ++i) {
        dmg_type_t& t = (*types)[i];
        t.k.assign_utf8(rows[i].k);
        t.clr = rows[i].clr;
        // Types count from 1 but the letters from index 0, so fire (type 4) takes letters[3], "f".
        // dmg_letter_type reverses this mapping; the order of letters and rows must stay in step.
        t.ch = i >= 1 && i <= 14 ? letters[i - 1] : 0;
        // A base of 0 leaves all five powers at 0. Otherwise the blocks lie 12 apart: fire has 200
        // + 3, giving 203 for passing reduction, then 215, 227, 239 and 251 for vulnerability.
        if (rows[i].pwr_base) {
            int32_t p = rows[i].pwr_base + rows[i].pwr_step;
            t.pwr_dr_pass = p;
            t.pwr_res100 = p + 12;
            t.pwr_res200 = p + 24;
            t.pwr_res50 = p + 36;
            t.pwr_vuln = p + 48;
        }
    }
    builtin_texts_read(u"dmg_types", text_rec_ptrs(types->data(), types->size()));
    types_gen = script_state_gen;
}

// Weapon dice rows: the medium dice, then the dice at size indexes 1..9.
const char16_t* const size_rows[11][10] = {
    {u"1d2", u"0", u"0", u"0", u"1", u"1d2", u"1d3", u"1d3", u"1d3", u"1d3"},
    {u"1d3", u"1", u"1", u"1", u"1d2", u"1d3", u"1d4", u"1d4", u"1d4", u"1d4"},
    {u"1d4", u"1d2", u"1d2", u"1d2", u"1d3", u"1d4", u"1d6", u"1d6", u"1d6", u"1d6"},
    {u"1d6", u"1d3", u"1d3", u"1d3", u"1d4", u"1d6", u"1d8", u"1d8", u"1d8", u"1d8"},
    {u"1d8", u"1d4", u"1d4", u"1d4", u"1d6", u"1d8", u"2d6", u"2d6", u"2d6", u"2d6"},
    {u"1d10", u"1d6", u"1d6", u"1d6", u"1d8", u"1d10", u"2d8", u"2d8", u"2d8", u"2d8"},
    {u"1d12", u"1d8", u"1d8", u"1d8", u"1d10", u"1d12", u"3d6", u"3d6", u"3d6", u"3d6"},
    {u"2d4", u"1d4", u"1d4", u"1d4", u"1d6", u"2d4", u"2d6", u"2d6", u"2d6", u"2d6"},
    {u"2d6", u"1d8", u"1d8", u"1d8", u"1d10", u"2d6", u"3d6", u"3d6", u"3d6", u"3d6"},
    {u"2d8", u"1d10", u"1d10", u"1d10", u"2d6", u"2d8", u"3d8", u"3d8", u"3d8", u"3d8"},
    {u"2d10", u"2d6", u"2d6", u"2d6", u"2d8", u"2d10", u"4d8", u"4d8", u"4d8", u"4d8"},
};

// The parsed rows: [row][0] the medium dice, [row][size] for sizes 1..9; index 0 is left empty.
const std::array<std::array<dice_plus_t, 10>, 11>& size_table()
{
    // Parsed once, on the first call. The table is constant afterwards, so references to its rows
    // stay valid.
    static const auto table = [] {
        std::array<std::array<dice_plus_t, 10>, 11> t{};
        for (size_t r = 0; r < 11; ++r)
            for (size_t c = 0; c < 10; ++c) t[r][c] = dice_parse(size_rows[r][c]);
        return t;
    }();
    return table;
}

}  // namespace dmg_tbl

// The reference points into the shared table. Re-reading the names updates the records in place,
// so it survives a change of script state, but not dmg_types_reset.
const dmg_type_t& dmg_type_by_id(int32_t id)
{
    if (!dmg_tbl::types) {
        dmg_tbl::build_types();
    } else if (dmg_tbl::types_gen != script_state_gen && script_context().L) {
        // Names read from a script state that has since been replaced are read again, in place.
        builtin_texts_read(u"dmg_types", text_rec_ptrs(dmg_tbl::types->data(), dmg_tbl::types->size()));
        // Noted only after the names were read. While no script state exists, the old names stay
        // in use and a later look-up tries again.
        dmg_tbl::types_gen = script_state_gen;
    }
    // Ids outside the table share record 0; dmg_entry_text relies on this when it asks for -1.
    return (*dmg_tbl::types)[id >= 0 && id < dmg_type_count ? static_cast<size_t>(id) : 0];
}

const dmg_type_t& dmg_type_or_rd(int32_t id)
{
    if (id != 0) return dmg_type_by_id(id);
    // One static record serves every call with id 0. Its name is fetched again each time, so it
    // follows a change of the texts.
    static dmg_type_t rd;
    rd.n = get_text(u"s_rd").n;
    rd.clr = 0xff6699ee;
    return rd;
}

int32_t dmg_letter_type(char16_t ch)
{
    size_t i = ch ? dmg_tbl::letters.find(ch) : std::u16string_view::npos;
    return i == std::u16string_view::npos ? 0 : static_cast<int32_t>(i) + 1;
}

Str dmg_types_names(const dmg_term_t& term)
{
    Str s;
    for (int32_t i = 0; i < 32; ++i)
        if (term.types & (1u << i)) s.append_fmt(u"%s/", dmg_type_by_id(i).n);
    // Drops the "/" after the last name; a term with no type bits gives an empty text.
    if (!s.empty()) s.drop_back(1);
    return s;
}

void dmg_vec_add(dmg_vec_t& list, int32_t count, int32_t sides, uint32_t flags, uint32_t types)
{
    if (count < 1 || sides < 1) return;
    // Untyped dice join the type of the list's first term, so that a bonus die on a fire attack is
    // fire too; in an empty list they become type 14.
    if (types == 0) types = list.empty() ? dmg_type_void_bit : list.front().types;
    dmg_term_t t;
    t.count = count;
    t.sides = sides;
    t.flags = flags;
    t.types = types;
    list.push_back(t);
}

void dmg_pwr_name_hook_set(pwr_name_fn fn) { dmg_tbl::pwr_name = fn; }

// Unlike dmg_vec_add, the term is appended as it stands, with its scaling, flags and types. The
// explanation line shows only dice and bonus; without a name function the name is empty.
void dmg_vec_add_term(int32_t pwr_id, dmg_vec_t& list, const dmg_term_t& term, Str& expl)
{
    list.push_back(term);
    Str name = dmg_tbl::pwr_name ? dmg_tbl::pwr_name(pwr_id) : Str();
    expl.append_fmt(u"<c=g>+%s</c>\t%s\n", dice_plus_text({term.count, term.sides, term.bonus}), name);
}

dice_t dice_by_lv2(int32_t dice_code, int32_t level)
{
    dice_t d = dice_from_code(dice_code);
    // The division rounds down: levels 1 and 2 give 1, level 3 gives 2, level 5 gives 3, so 2d6 at
    // level 5 becomes 6d6. Level is widened first so that adding 1 cannot overflow.
    int64_t factor = level >= 2 ? (static_cast<int64_t>(level) + 1) / 2 : 1;
    d.count = dmg_tbl::sat(d.count * factor);
    return d;
}

void dmg_vec_add_lv_dice(int32_t pwr_id, dmg_vec_t& list, int32_t dice_code, int32_t level, Str& expl)
{
    // The new dice take their type from the first term, so an empty list gets neither dice nor an
    // explanation line.
    if (list.empty()) return;
    dice_t d = dice_by_lv2(dice_code, level);
    dmg_vec_add(list, d.count, d.sides, 0, list.front().types);
    Str name = dmg_tbl::pwr_name ? dmg_tbl::pwr_name(pwr_id) : Str();
    expl.append_fmt(u"<c=g>+%s</c>\t%s\n", dice_text(d), name);
}

void dmg_vec_mul(const dmg_vec_t& list, dmg_vec_t& out, int32_t n)
{
    // Copying first keeps the later terms unscaled. A negative count marks a special amount, not a
    // number of dice, and must not be multiplied.
    out = list;
    // An empty list has no first term to scale.
    if (out.empty() || out.front().count < 0) return;
    dmg_term_t& t = out.front();
    t.count = dmg_tbl::sat(static_cast<int64_t>(t.count) * n);
    // A penalty is not multiplied: 2d6-1 times 3 gives 6d6-1, while 2d6+1 gives 6d6+3. A flat term
    // keeps count 0 and only its bonus grows.
    if (t.bonus > 0) t.bonus = dmg_tbl::sat(static_cast<int64_t>(t.bonus) * n);
}

bool dmg_vec_has_type(const dmg_vec_t& list, int32_t t)
{
    // A shift by a negative number or by 32 and more is undefined for a 32-bit value, so the range
    // is checked first.
    if (t < 0 || t > 31) return false;
    return std::any_of(list.begin(), list.end(), [t](const dmg_term_t& e) { return (e.types >> t) & 1u; });
}

namespace dmg_tbl {

// Sum of a list's extreme rolls: every die at its highest (max) or at 1; a rolled term gives at
// least 1, flat terms count as written, negative counts are left out. In 64 bits, saturated.
int32_t extreme_sum(const dmg_vec_t& list, bool highest)
{
    // For 2d6+3 the highest sum is 15 and the lowest 5. For 1d4-5 both are raised to 1, whereas a
    // flat term of -2 really lowers the sum.
    int64_t sum = 0;
    for (const dmg_term_t& t : list) {
        if (t.count < 0) continue;
        if (t.count == 0)
            sum += t.bonus;
        else
            sum += std::max<int64_t>(static_cast<int64_t>(t.count) * (highest ? t.sides : 1) + t.bonus, 1);
    }
    return sat(sum);
}

}  // namespace dmg_tbl

int32_t dmg_vec_max(const dmg_vec_t& list) { return dmg_tbl::extreme_sum(list, true); }

int32_t dmg_vec_min(const dmg_vec_t& list) { return dmg_tbl::extreme_sum(list, false); }

dice_plus_t wpn_dice_by_size(const dice_plus_t& dice, int32_t size)
{
    // Only count and sides are matched, the bonus plays no part. 1d8 at size 6 gives 2d6 from its
    // row; size 0 gives empty dice.
    if (size >= 0 && size <= 9)
        for (const auto& row : dmg_tbl::size_table())
            if (row[0].count == dice.count && row[0].sides == dice.sides) {
                if (size == 0) return {};
                return row[static_cast<size_t>(size)];
            }
    // Dice without a row, or a size outside 0..9, gain or lose one die per step from size 5, but
    // keep at least one: 3d6 becomes 5d6 at size 7 and 1d6 at size 2.
    dice_plus_t d;
    d.count = std::max(dmg_tbl::sat(static_cast<int64_t>(dice.count) + size - 5), 1);
    d.sides = dice.sides;
    return d;
}

void dice_resize(dice_plus_t& dice, int32_t size)
{
    // Size 5 must return here: dice with a count of 0 match no row, and the fallback would raise
    // them to one die.
    if (size == 5) return;
    dice_plus_t r = wpn_dice_by_size(dice, size);
    dice.count = r.count;
    dice.sides = r.sides;
}

// References handed out by dmg_type_by_id dangle after this call.
void dmg_types_reset() { dmg_tbl::types.reset(); }
