// The language's punctuation and the shared texts, read once after "main.lua".
#include "base/lua_sc.h"
#include "base/text_rec.h"

Str pm_wsp(u" ");
Str pm_cma(u", ");
int pm_cma_len = 2;
Str pm_dot(u". ");
Str pm_qm(u"? ");
Str pm_em(u"! ");
Str pm_col(u": ");
Str pm_par_b(u" (");
Str pm_par_e(u")");
char16_t pm_dqm_b = u'"';
char16_t pm_dqm_e = u'"';

Str xs_ico_none(u"<ico=ico/none t=$s_none>");
Str s_none;
Str s_cfm_post;
Str cfm_suffix;

namespace {

// Longest punctuation text in units.
constexpr int pm_max_len = 3;

}  // namespace

namespace text_punct {

// Punctuation text: a Lua global, the program-wide text and its default.
struct pm_t {
    const char16_t* name;
    Str* text;
    const char16_t* def;
};
const pm_t texts[] = {{u"_pm_wsp", &pm_wsp, u" "},     {u"_pm_cma", &pm_cma, u", "},
                      {u"_pm_dot", &pm_dot, u". "},    {u"_pm_qm", &pm_qm, u"? "},
                      {u"_pm_em", &pm_em, u"! "},      {u"_pm_col", &pm_col, u": "},
                      {u"_pm_par_b", &pm_par_b, u" ("}, {u"_pm_par_e", &pm_par_e, u")"}};

}  // namespace text_punct

void text_punctuation_defaults() {
    for (const text_punct::pm_t& t : text_punct::texts) *t.text = Str(t.def);
    pm_dqm_b = pm_dqm_e = u'"';
    pm_cma_len = pm_cma.len();
}

void text_read_punctuation() {
    // A language that gives no punctuation gets the defaults, not what the last language left.
    text_punctuation_defaults();
    for (const text_punct::pm_t& t : text_punct::texts) {
        Str s;
        if (!lua_get_str(t.name, s)) continue;
        // The texts are held in room for three units: a longer one is cut there.
        if (s.len() > pm_max_len) s = s.left(pm_max_len);
        *t.text = s;
    }
    for (auto [name, c] : {std::pair{u"_pm_dqm_b", &pm_dqm_b}, std::pair{u"_pm_dqm_e", &pm_dqm_e}}) {
        Str s;
        if (lua_get_str(name, s) && s.len() == 1) *c = s.at(0);
    }
    pm_cma_len = pm_cma.len();
}

void text_read_shared() {
    lua_get_str(u"xs_ico_none", xs_ico_none);
    lua_get_str(u"s_none", s_none);
    lua_get_str(u"s_cfm_post", s_cfm_post);
    cfm_suffix = Str(u"\n\n");
    cfm_suffix.append(s_cfm_post);
    none_text_fill();
}
