#include "sheets/tip_resolve.h"

#include <string>
#include <string_view>

#include "base/lua_sc.h"
#include "base/snippet.h"
#include "base/text_rec.h"
#include "base/text_shown.h"
#include "gui/tooltip.h"

namespace tip_resolve_cpp {

using sv = std::u16string_view;

// Heading colour of the "_n0" and "_in0" forms.
constexpr uint32_t n0_colour = 0xffeecc88u;

// Link key: the key after the family character, up to a blank or '>' (a quoted key whole).
sv link_key(sv id)
{
    sv s = id.substr(1);
    if (!s.empty() && s.front() == u'"') {
        s.remove_prefix(1);
        return s.substr(0, s.find(u'"'));
    }
    return s.substr(0, s.find_first_of(u" >"));
}

// Strips an ending from the key; true when the key had it (and is longer than it).
bool strip_ending(sv& key, sv ending)
{
    if (key.size() <= ending.size() || !key.ends_with(ending))
        return false;
    key.remove_suffix(ending.size());
    return true;
}

// Key icon name: the key without a leading "s_".
Str key_icon_name(sv key) { return Str(key.starts_with(u"s_") ? key.substr(2) : key); }

// Title and body of a key: globals <key> and <key><suffix>, else the record's name and the text
// the record gives for that suffix (the description, or the brief for "_b").
void key_title_and(const std::u16string& key, const char16_t* suffix, Str& title, Str& body)
{
    title = txt_by_key(key.c_str());
    std::u16string name = key + suffix;
    if (lua_get_str(name.c_str(), body))
        return;
    const text2_t& t = get_text(key);
    body = sv(suffix) == u"_b" ? t.brief() : t.desc();
}

// Presentation form of a text-key id, by the ending after its key.
struct form_t {
    const char16_t* ending;  // presentation ending
    int kind;                // 0 tip, 1 brief tip, 2 mark-up tip, 3 compact, 4 heading,
                             // 5 titled with an icon, 6 big icon, 7 description, 8 brief, 9 name
    const char16_t* body;    // body suffix of the titled forms
};

// The endings; each is distinct from the end of every other, so the order does not matter.
constexpr form_t forms[] = {
    {u"_nd", 0, nullptr},  {u"_nb", 1, nullptr},  {u"_nm", 2, nullptr}, {u"_td", 3, nullptr},
    {u"_n0", 4, nullptr},  {u"_in0", 4, nullptr}, {u"_ind", 5, u"_d"},  {u"_bnd", 6, u"_d"},
    {u"_tb", 3, u"_b"},    {u"_inb", 5, u"_b"},   {u"_bnb", 6, u"_b"},  {u"_d", 7, nullptr},
    {u"_b", 8, nullptr},   {u"_n", 9, nullptr},
};
// The form of a key without an ending: its name.
constexpr form_t plain_form{u"", 9, nullptr};

// Form of an id's key: strips its ending off the key.
const form_t& form_of(sv& key)
{
    for (const form_t& f : forms)
        if (strip_ending(key, f.ending))
            return f;
    return plain_form;
}

// Text of a key (ending stripped) in a form; the key has a text.
Str resolve_key(sv key, const form_t& f)
{
    const std::u16string k(key);
    Str title, body;
    switch (f.kind) {
    case 0: return mk_key_tip(k.c_str());
    case 1: return mk_key_tip_b(k.c_str());
    case 2: return mk_key_tip_m(k.c_str());
    case 3:
        if (!f.body)
            return mk_key_help(k.c_str());
        key_title_and(k, f.body, title, body);
        return mk_caption_body(title.c_str(), body.c_str());
    case 4: {
        Str icon = f.ending == sv(u"_in0") ? str_cat(Str(u"ico/"), key_icon_name(key)) : Str();
        return mk_heading(txt_by_key(k.c_str()).c_str(), icon.empty() ? nullptr : icon.c_str(), 3, n0_colour);
    }
    case 5:
    case 6: {
        key_title_and(k, f.body, title, body);
        // Both are needed: a lone title over an icon says nothing the caption does not.
        if (title.empty() || body.empty())
            return Str();
        if (f.kind == 6)
            return mk_big_icon_block(title.c_str(), body.c_str(), str_fmt(u"ico/%s_b", Str(key)).c_str());
        Str icon = str_cat(Str(u"ico/"), key_icon_name(key));
        return mk_title_body(title.c_str(), body.c_str(), icon.c_str(), 3);
    }
    case 7: return txt_d(k.c_str());
    case 8: return get_text(k).brief();
    default: return txt_by_key(k.c_str());
    }
}

}  // namespace tip_resolve_cpp

void tip_resolve(const Str& id, Str& out)
{
    namespace tr = tip_resolve_cpp;
    const tr::sv v = id.view();
    // Only the text-key family so far; the others keep their id text.
    if (v.empty() || v.front() != u'$')
        return;
    tr::sv key = tr::link_key(v);
    // The party funds summary comes with the party's accounts.
    if (key.empty() || key == u"gp2")
        return;
    const tr::form_t& form = tr::form_of(key);
    // A key without a name has nothing to show: the key stands in, so the gap is seen and fixed.
    if (txt_by_key(std::u16string(key).c_str()).empty()) {
        out = text_shown(key);
        return;
    }
    // The description forms promise a body: say when the data has none.
    const bool promises_d = form.ending == tr::sv(u"_nd") || form.ending == tr::sv(u"_td");
    if (promises_d && get_text(key).desc().empty())
        text_missing_note(std::u16string(key) + u"_d");
    // Last, since out may be the id itself.
    out = tr::resolve_key(key, form);
}

void tip_hook(tip_info_t& rec)
{
    Str text = !rec.own_text.empty() || !rec.text ? rec.own_text : *rec.text;
    tip_resolve(text, text);
    rec.own_text = std::move(text);
}

void tip_hook_install() { tip_set_pre_show(tip_hook); }
