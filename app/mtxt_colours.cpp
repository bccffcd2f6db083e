// The colour values of the mark-up language: "#" hex forms and the three name tables.
#include <cstddef>
#include <string_view>

#include "app/mtxt_tags.h"
#include "base/txt.h"

// Values are alpha, red, green and blue from the top byte down, and all entries here are opaque.
// colour_parse searches this table first, so a name that also stands in the next one takes its
// colour from here: "r" is 0xFFEE3366, not 0xFFFF0000. The number in the brackets has to follow
// the list: too small does not compile, and too large leaves entries without a name, which find_in
// passes over.
const colour_name_t colour_names[57] = {
    {"pw", 0xFFFFFFFF},
    {"pk", 0xFF000000},
    {"pr", 0xFFFF0000},
    {"w", 0xFFF8F8EE},
    {"k", 0xFF040810},
    {"a", 0xFF808080},
    {"r", 0xFFEE3366},
    {"r1", 0xFFEE3311},
    {"o", 0xFFEE9911},
    {"y", 0xFFEECC88},
    {"y1", 0xFFEEDD33},
    {"g", 0xFF66EE99},
    {"g3", 0xFF33CC66},
    {"b", 0xFF3399EE},
    {"u", 0xFFEEDD33},
    {"c", 0xFF11EEEE},
    {"p", 0xFF9933EE},
    {"p1", 0xFF6611CC},
    {"a8", 0xFF808080},
    {"a4", 0xFF404040},
    {"a2", 0xFF202020},
    {"a1", 0xFF101010},
    {"ac", 0xFFCCCCCC},
    {"a9", 0xFF999999},
    {"a6", 0xFF666666},
    {"a3", 0xFF333333},
    {"tw", 0xFFF8F8EE},
    {"twe", 0xFFEEEEDD},
    {"twd", 0xFFDDDDCC},
    {"twc", 0xFFCCCCBB},
    {"twb", 0xFFBBBBAA},
    {"twa", 0xFFAAAA99},
    {"taw", 0xFFAAAAA8},
    {"ta", 0xFF808080},
    {"tk", 0xFF040810},
    {"tr", 0xFFEE3366},
    {"to", 0xFFEE9911},
    {"ty", 0xFFEECC88},
    {"ty7", 0xFFEEDDBB},
    {"ty8", 0xFFEEE0C4},
    {"ty9", 0xFFEEE8DD},
    {"tg", 0xFF66EE99},
    {"tb", 0xFF3399EE},
    {"tb2", 0xFF226688},
    {"tb8", 0xFFAACCEE},
    {"tc8", 0xFFAAEEEE},
    {"tp8", 0xFFDDAAEE},
    {"qty", 0xFF3399EE},
    {"desc", 0xFFDDDDCC},
    {"rk_normal", 0xFFF8F8EE},
    {"rk_magic", 0xFF6699EE},
    {"rk_rare", 0xFF9933EE},
    {"rk_epic", 0xFFEEDD33},
    {"rk_legend", 0xFFEE9911},
    {"rk_relic", 0xFFEE3366},
    {"rk_suit", 0xFFCCEECC},
    {"rk_mw", 0xFFEEEEDD},
};

// The ten "fc_k" shades are ours: a grey ramp from near black (1) to light grey (9), 0 black.
const colour_name_t colour_names2[44] = {
    {"w", 0xFFFFFFFF},
    {"k", 0xFF000000},
    {"a", 0xFF808080},
    {"r", 0xFFFF0000},
    {"g", 0xFF00FF00},
    {"b", 0xFF0000FF},
    {"y", 0xFFFFFF00},
    {"c", 0xFF00FFFF},
    {"m", 0xFFFF00FF},
    {"key", 0xFFFFFF00},
    {"gray", 0xFF808080},
    {"lbl", 0xFFEECC88},
    {"lbl_a", 0xFF806D49},
    {"bg_k", 0xC0000000},
    {"fc_r", 0xFFE74C3C},
    {"fc_rr", 0xFFC0392B},
    {"fc_g", 0xFF2ECC71},
    {"fc_gg", 0xFF27AE60},
    {"fc_b", 0xFF3498DB},
    {"fc_bb", 0xFF2980B9},
    {"fc_y", 0xFFF1C40F},
    {"fc_yy", 0xFFF39C12},
    {"fc_o", 0xFFE67E22},
    {"fc_oo", 0xFFD35400},
    {"fc_p", 0xFF9B59B6},
    {"fc_pp", 0xFF8E44AD},
    {"fc_c", 0xFF1ABC9C},
    {"fc_cc", 0xFF16A085},
    {"fc_k", 0xFF34495E},
    {"fc_kk", 0xFF2C3E50},
    {"fc_w", 0xFFECF0F1},
    {"fc_ww", 0xFFBDC3C7},
    {"fc_a", 0xFF95A5A6},
    {"fc_aa", 0xFF7F8C8D},
    {"fc_k1", 0xFF111111},
    {"fc_k2", 0xFF222222},
    {"fc_k3", 0xFF333333},
    {"fc_k4", 0xFF444444},
    {"fc_k5", 0xFF555555},
    {"fc_k6", 0xFF666666},
    {"fc_k7", 0xFF777777},
    {"fc_k8", 0xFF888888},
    {"fc_k9", 0xFF999999},
    {"fc_k0", 0xFF000000},
};

// The CSS colour names, searched last. Their capitals matter, as names are compared exactly: "Red"
// is found here, but "red" is in none of the three tables and parses to 0. They can't clash with
// the two tables above, whose names all start with a small letter. Only the "Gray" spellings are
// listed, not "Grey". All are opaque.
const colour_name_t css_colour_names[140] = {
    {"AliceBlue", 0xFFF0F8FF},
    {"AntiqueWhite", 0xFFFAEBD7},
    {"Aqua", 0xFF00FFFF},
    {"Aquamarine", 0xFF7FFFD4},
    {"Azure", 0xFFF0FFFF},
    {"Beige", 0xFFF5F5DC},
    {"Bisque", 0xFFFFE4C4},
    {"Black", 0xFF000000},
    {"BlanchedAlmond", 0xFFFFEBCD},
    {"Blue", 0xFF0000FF},
    {"BlueViolet", 0xFF8A2BE2},
    {"Brown", 0xFFA52A2A},
    {"BurlyWood", 0xFFDEB887},
    {"CadetBlue", 0xFF5F9EA0},
    {"Chartreuse", 0xFF7FFF00},
    {"Chocolate", 0xFFD2691E},
    {"Coral", 0xFFFF7F50},
    {"CornflowerBlue", 0xFF6495ED},
    {"Cornsilk", 0xFFFFF8DC},
    {"Crimson", 0xFFDC143C},
    {"Cyan", 0xFF00FFFF},
    {"DarkBlue", 0xFF00008B},
    {"DarkCyan", 0xFF008B8B},
    {"DarkGoldenRod", 0xFFB8860B},
    {"DarkGray", 0xFFA9A9A9},
    {"DarkGreen", 0xFF006400},
    {"DarkKhaki", 0xFFBDB76B},
    {"DarkMagenta", 0xFF8B008B},
    {"DarkOliveGreen", 0xFF556B2F},
    {"DarkOrange", 0xFFFF8C00},
    {"DarkOrchid", 0xFF9932CC},
    {"DarkRed", 0xFF8B0000},
    {"DarkSalmon", 0xFFE9967A},
    {"DarkSeaGreen", 0xFF8FBC8F},
    {"DarkSlateBlue", 0xFF483D8B},
    {"DarkSlateGray", 0xFF2F4F4F},
    {"DarkTurquoise", 0xFF00CED1},
    {"DarkViolet", 0xFF9400D3},
    {"DeepPink", 0xFFFF1493},
    {"DeepSkyBlue", 0xFF00BFFF},
    {"DimGray", 0xFF696969},
    {"DodgerBlue", 0xFF1E90FF},
    {"FireBrick", 0xFFB22222},
    {"FloralWhite", 0xFFFFFAF0},
    {"ForestGreen", 0xFF228B22},
    {"Fuchsia", 0xFFFF00FF},
    {"Gainsboro", 0xFFDCDCDC},
    {"GhostWhite", 0xFFF8F8FF},
    {"Gold", 0xFFFFD700},
    {"GoldenRod", 0xFFDAA520},
    {"Gray", 0xFF808080},
    {"Green", 0xFF008000},
    {"GreenYellow", 0xFFADFF2F},
    {"HoneyDew", 0xFFF0FFF0},
    {"HotPink", 0xFFFF69B4},
    {"IndianRed", 0xFFCD5C5C},
    {"Indigo", 0xFF4B0082},
    {"Ivory", 0xFFFFFFF0},
    {"Khaki", 0xFFF0E68C},
    {"Lavender", 0xFFE6E6FA},
    {"LavenderBlush", 0xFFFFF0F5},
    {"LawnGreen", 0xFF7CFC00},
    {"LemonChiffon", 0xFFFFFACD},
    {"LightBlue", 0xFFADD8E6},
    {"LightCoral", 0xFFF08080},
    {"LightCyan", 0xFFE0FFFF},
    {"LightGoldenRodYellow", 0xFFFAFAD2},
    {"LightGray", 0xFFD3D3D3},
    {"LightGreen", 0xFF90EE90},
    {"LightPink", 0xFFFFB6C1},
    {"LightSalmon", 0xFFFFA07A},
    {"LightSeaGreen", 0xFF20B2AA},
    {"LightSkyBlue", 0xFF87CEFA},
    {"LightSlateGray", 0xFF778899},
    {"LightSteelBlue", 0xFFB0C4DE},
    {"LightYellow", 0xFFFFFFE0},
    {"Lime", 0xFF00FF00},
    {"LimeGreen", 0xFF32CD32},
    {"Linen", 0xFFFAF0E6},
    {"Magenta", 0xFFFF00FF},
    {"Maroon", 0xFF800000},
    {"MediumAquaMarine", 0xFF66CDAA},
    {"MediumBlue", 0xFF0000CD},
    {"MediumOrchid", 0xFFBA55D3},
    {"MediumPurple", 0xFF9370DB},
    {"MediumSeaGreen", 0xFF3CB371},
    {"MediumSlateBlue", 0xFF7B68EE},
    {"MediumSpringGreen", 0xFF00FA9A},
    {"MediumTurquoise", 0xFF48D1CC},
    {"MediumVioletRed", 0xFFC71585},
    {"MidnightBlue", 0xFF191970},
    {"MintCream", 0xFFF5FFFA},
    {"MistyRose", 0xFFFFE4E1},
    {"Moccasin", 0xFFFFE4B5},
    {"NavajoWhite", 0xFFFFDEAD},
    {"Navy", 0xFF000080},
    {"OldLace", 0xFFFDF5E6},
    {"Olive", 0xFF808000},
    {"OliveDrab", 0xFF6B8E23},
    {"Orange", 0xFFFFA500},
    {"OrangeRed", 0xFFFF4500},
    {"Orchid", 0xFFDA70D6},
    {"PaleGoldenRod", 0xFFEEE8AA},
    {"PaleGreen", 0xFF98FB98},
    {"PaleTurquoise", 0xFFAFEEEE},
    {"PaleVioletRed", 0xFFDB7093},
    {"PapayaWhip", 0xFFFFEFD5},
    {"PeachPuff", 0xFFFFDAB9},
    {"Peru", 0xFFCD853F},
    {"Pink", 0xFFFFC0CB},
    {"Plum", 0xFFDDA0DD},
    {"PowderBlue", 0xFFB0E0E6},
    {"Purple", 0xFF800080},
    {"Red", 0xFFFF0000},
    {"RosyBrown", 0xFFBC8F8F},
    {"RoyalBlue", 0xFF4169E1},
    {"SaddleBrown", 0xFF8B4513},
    {"Salmon", 0xFFFA8072},
    {"SandyBrown", 0xFFF4A460},
    {"SeaGreen", 0xFF2E8B57},
    {"SeaShell", 0xFFFFF5EE},
    {"Sienna", 0xFFA0522D},
    {"Silver", 0xFFC0C0C0},
    {"SkyBlue", 0xFF87CEEB},
    {"SlateBlue", 0xFF6A5ACD},
    {"SlateGray", 0xFF708090},
    {"Snow", 0xFFFFFAFA},
    {"SpringGreen", 0xFF00FF7F},
    {"SteelBlue", 0xFF4682B4},
    {"Tan", 0xFFD2B48C},
    {"Teal", 0xFF008080},
    {"Thistle", 0xFFD8BFD8},
    {"Tomato", 0xFFFF6347},
    {"Turquoise", 0xFF40E0D0},
    {"Violet", 0xFFEE82EE},
    {"Wheat", 0xFFF5DEB3},
    {"White", 0xFFFFFFFF},
    {"WhiteSmoke", 0xFFF5F5F5},
    {"Yellow", 0xFFFFFF00},
    {"YellowGreen", 0xFF9ACD32},
};

namespace {

// Name equal: a narrow table name against a wide text, exactly.
bool name_eq(const char* name, std::u16string_view s)
{
    size_t k = 0;
    // The name's end is tested before its character is compared, so a text longer than the name
    // never reads past the terminator. Going through unsigned char keeps bytes above 127 from
    // being sign-extended.
    for (; k < s.size(); ++k)
        if (!name[k] || char16_t(static_cast<unsigned char>(name[k])) != s[k])
            return false;
    // The text is used up, so the name must end here too; otherwise "lbl" would match "lbl_a".
    return !name[k];
}

// Find in table: the colour of a name, or false.
template <size_t N>
bool find_in(const colour_name_t (&table)[N], std::u16string_view s, uint32_t& out)
{
    // A plain scan in table order where the first match wins. The size N comes from the array
    // itself, so one function serves tables of different lengths.
    for (const colour_name_t& c : table)
        if (c.name && name_eq(c.name, s)) {
            // The result is written only on a match, so a failed search leaves the caller's value
            // as it was for the next table.
            out = c.argb;
            return true;
        }
    return false;
}

// Colour from hex digits, by their count.
uint32_t hex_colour(std::u16string_view d)
{
    // The digits are kept in two ways: one by one for the short forms, which double each digit,
    // and as one number for the long forms. Eight places are enough, because longer runs use only
    // the number.
    uint32_t v[8] = {};
    // Wider than the result so that an overflow can be seen: once past 0xFFFFFFFF the number stops
    // growing, and the largest step before that still fits 64 bits.
    uint64_t all = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        const int h = hex_digit_value(d[i]);
        // One wrong character spoils the whole value instead of ending it early: "#12g" gives 0,
        // not the colour of "#12".
        if (h < 0)
            return 0;
        if (i < 8)
            v[i] = uint32_t(h);
        // A longer run of digits saturates like the C library's unsigned reader.
        all = all > 0xFFFFFFFFull ? all : all * 16 + uint64_t(h);
    }
    switch (d.size()) {
    case 1: {
        // Times 17 writes a digit twice: 0x8 * 17 = 0x88, so "#8" is the opaque grey 0xFF888888.
        const uint32_t g = v[0] * 17;
        return 0xFF000000u | g << 16 | g << 8 | g;
    }
    case 2: {
        // With two digits the first is the alpha and the second the grey: "#8f" gives 0x88FFFFFF.
        const uint32_t g = v[1] * 17;
        return (v[0] * 17) << 24 | g << 16 | g << 8 | g;
    }
    case 3:
        // Red, green and blue, one digit each: "#39e" gives 0xFF3399EE.
        return 0xFF000000u | (v[0] * 17) << 16 | (v[1] * 17) << 8 | (v[2] * 17);
    case 4:
        // As with three digits but with the alpha in front: "#839e" gives 0x883399EE.
        return (v[0] * 17) << 24 | (v[1] * 17) << 16 | (v[2] * 17) << 8 | (v[3] * 17);
    case 6:
        // Six digits leave the top byte empty, so the opaque alpha can simply be added.
        return 0xFF000000u | uint32_t(all);
    default:
        // Eight digits are a full value with its alpha: "#803399ee" gives 0x803399EE. Five or
        // seven are taken as the plain number, so "#12345" becomes 0x00012345 with alpha 0, and a
        // lone "#" gives 0. Longer runs that don't fit 32 bits end as 0xFFFFFFFF, opaque white.
        return all > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(all);
    }
}

} // namespace

uint32_t colour_parse(std::u16string_view text)
{
    // A leading "#" settles the form: a bad hex value is not looked up as a name afterwards.
    if (!text.empty() && text[0] == u'#')
        return hex_colour(text.substr(1));
    uint32_t out = 0;
    // The order of the tables decides between equal names, and the search stops at the first table
    // that has the name.
    if (find_in(colour_names, text, out) || find_in(colour_names2, text, out) || find_in(css_colour_names, text, out))
        return out;
    // An unknown or empty name gives 0, fully transparent black, the same value that "#0000"
    // gives, so a caller can't tell the two apart.
    return 0;
}
