// The tag table of the mark-up language, the value form of each row and the icon sizes.
#include "app/mtxt_tags.h"

namespace {

// Expansions of the heading rows: a line before and after, a bottom rule, a margin and a font.
constexpr const char16_t* exp_lines = u"pre_ln post_ln";
// A bare name switches its boolean on, and hr=b is read as rule type 8. Expansions are not
// expanded again: hr is an attribute here, so its own exp_lines is not merged in.
constexpr const char16_t* exp_hn = u"pre_ln post_ln hr=b mgn_b=8";

} // namespace

// A row's position is its tag index, so the rows must follow mtxt_tag_ix exactly; leaving one out
// would shift the names after it and end the table with a null name, which mtxt_tag_id would read.
// The order also sets the order in which open_elem applies attributes. Of the kind bits open_elem
// tests mtk_paired alone: p has 7 and stays open until a closing tag, br has 1 and ends at once.
const mtxt_tag_t mtxt_tags[mt_count] = {
    {"", 0, nullptr},
    {"s", 7, nullptr},
    {"mgn_b", 2, nullptr},
    {"pre_ln", 7, nullptr},
    {"p", 7, exp_lines},
    {"post_ln", 7, nullptr},
    {"mgn_t", 2, nullptr},
    {"c", 7, nullptr},
    {"bg_c", 7, nullptr},
    {"bdr_c", 7, nullptr},
    {"f", 7, nullptr},
    {"b", 7, nullptr},
    {"n", 7, nullptr},
    {"a", 7, nullptr},
    {"r", 7, nullptr},
    {"m", 7, nullptr},
    {"go_on", 2, nullptr},
    {"bc", 7, nullptr},
    {"obc", 7, nullptr},
    {"shadow", 7, nullptr},
    {"i", 7, nullptr},
    {"uh", 2, nullptr},
    {"hr", 3, exp_lines},
    {"hr2", 3, nullptr},
    {"hn", 5, exp_hn},
    {"hb", 5, u"pre_ln post_ln hr=b mgn_b=8 b"},
    {"h1", 5, u"pre_ln post_ln hr=b mgn_b=8 f=b7"},
    {"h2", 5, u"pre_ln post_ln hr=b mgn_b=8 f=b6"},
    {"h3", 5, u"pre_ln post_ln hr=b mgn_b=4 f=b5"},
    {"h4", 5, u"pre_ln post_ln hr=b mgn_b=4 f=b4"},
    {"h5", 5, u"pre_ln post_ln hr=b mgn_b=4 f=b3"},
    {"h6", 5, u"pre_ln post_ln hr=b mgn_b=4 f=b2"},
    {"h7", 5, u"pre_ln post_ln hr=b mgn_b=4 f=b1"},
    {"iso", 7, nullptr},
    {"la", 7, nullptr},
    {"x", 1, nullptr},
    {"y", 1, nullptr},
    {"dx", 1, nullptr},
    {"dy", 1, nullptr},
    {"min_x", 1, nullptr},
    {"w", 7, nullptr},
    {"h", 7, nullptr},
    {"sz", 7, nullptr},
    {"da", 7, nullptr},
    {"dm", 7, nullptr},
    {"ds", 7, nullptr},
    {"flip", 7, nullptr},
    {"bg", 7, nullptr},
    {"bdr", 7, nullptr},
    {"img", 1, nullptr},
    {"ico", 1, nullptr},
    {"ico16", 1, nullptr},
    {"ico20", 1, nullptr},
    {"ico24", 1, nullptr},
    {"ico32", 1, nullptr},
    {"ico48", 1, nullptr},
    {"ico64", 1, nullptr},
    {"ico72", 1, nullptr},
    {"ico80", 1, nullptr},
    {"ico96", 1, nullptr},
    {"ico128", 1, nullptr},
    {"ico160", 1, nullptr},
    {"ico192", 1, nullptr},
    {"ico224", 1, nullptr},
    {"ico256", 1, nullptr},
    {"ico320", 1, nullptr},
    {"ico384", 1, nullptr},
    {"ico448", 1, nullptr},
    {"ico512", 1, nullptr},
    {"br", 1, u"post_ln"},
    {"h_zebra_c", 6, nullptr},
    {"title", 2, nullptr},
    {"ha", 2, nullptr},
    {"va", 2, nullptr},
    {"hba", 2, nullptr},
    {"t", 7, nullptr},
    {"tw", 6, nullptr},
    {"tp", 6, nullptr},
    {"tm", 6, nullptr},
    {"tk", 6, nullptr},
    {"tip", 7, nullptr},
    {"tip_w", 6, nullptr},
    {"tip_pos", 6, nullptr},
    {"tip_md", 6, nullptr},
    {"id", 6, nullptr},
    {"udn", 6, nullptr},
    {"udp", 6, nullptr},
    {"uds", 6, nullptr},
    {"url", 5, nullptr},
    {"url_md", 6, nullptr},
    {"no_wrap", 3, nullptr},
    {"float", 7, nullptr},
    {"test", 3, nullptr},
};

// Tries the rows in turn and returns the first match. Row 0 is left out because 0 is the answer
// for an unknown name.
int32_t mtxt_tag_id(std::u16string_view name)
{
    if (name.empty())
        return 0;
    for (int32_t i = 1; i < mt_count; ++i) {
        const char* n = mtxt_tags[i].name;
        size_t k = 0;
        // The table's name ends at its zero, so that is tested before the units are compared; the
        // cast keeps a char from being widened as a negative number.
        while (k < name.size() && n[k] && char16_t(static_cast<unsigned char>(n[k])) == name[k])
            ++k;
        // Both names must end together: "h" agrees with the first unit of "h1" but is refused,
        // since the table's name goes on.
        if (k == name.size() && !n[k])
            return i;
    }
    return 0;
}

// Decides how parse_value reads a value and so what the resulting int means. Rows without a case,
// such as p, iso and the headings, get mvf_none: their value text is ignored and the attribute
// holds 0.
mtxt_vform_t mtxt_value_form(int32_t tag)
{
    switch (tag) {
    case mt_s: case mt_sz: case mt_da: case mt_dm: case mt_ds: case mt_flip: case mt_title: case mt_t:
    case mt_tk: case mt_tip: case mt_uds: case mt_url:
        return mvf_text;
    case mt_mgn_b: case mt_mgn_t: case mt_x: case mt_y: case mt_dx: case mt_dy: case mt_min_x:
        return mvf_pos;
    case mt_pre_ln: case mt_post_ln: case mt_b: case mt_n: case mt_go_on: case mt_shadow: case mt_uh:
    case mt_no_wrap:
        return mvf_bool;
    case mt_c: case mt_bg_c: case mt_bdr_c: case mt_bc: case mt_obc:
        return mvf_colour;
    case mt_f:
        return mvf_font;
    case mt_a:
        return mvf_alpha;
    case mt_r: case mt_m: case mt_w: case mt_tw: case mt_tip_w:
        return mvf_width;
    case mt_hr: case mt_hr2:
        return mvf_rule;
    case mt_la:
        return mvf_valign;
    case mt_h: case mt_id: case mt_udn: case mt_udp:
        return mvf_int;
    case mt_bg: case mt_bdr: case mt_img:
        return mvf_image;
    case mt_ha: case mt_hba:
        return mvf_halign;
    case mt_va:
        return mvf_bvalign;
    case mt_tp: case mt_tip_pos:
        return mvf_tip_pos;
    case mt_tm: case mt_tip_md: case mt_url_md:
        return mvf_mode;
    case mt_float:
        return mvf_float;
    case mt_test:
        return mvf_test;
    default:
        // The icon rows are found by range, so mt_ico to mt_ico512 must stay together in the enum.
        return tag >= mt_ico && tag <= mt_ico512 ? mvf_icon : mvf_none;
    }
}

int32_t mtxt_icon_size(int32_t tag)
{
    // Sizes of the rows ico, ico16 ... ico512 in table order.
    static constexpr int32_t sizes[] = {16, 16, 20, 24, 32, 48, 64, 72, 80, 96,
                                        128, 160, 192, 224, 256, 320, 384, 448, 512};
    // Catches an icon row added without its size, but not sizes in the wrong order.
    static_assert(sizeof(sizes) / sizeof(sizes[0]) == mt_ico512 - mt_ico + 1);
    // For ico24, the fourth icon row, index 3 gives 24.
    return tag >= mt_ico && tag <= mt_ico512 ? sizes[tag - mt_ico] : 0;
}
