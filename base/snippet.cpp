/*
 * Builds mark-up strings for icons, keys, headings, values and hints, and rolls a d20. The
 * builders insert titles, bodies and labels as they stand, so these may hold tags themselves;
 * plain text has to go through mk_escape() first. Names and tooltips placed inside a tag go
 * through mk_attr_value() or mk_attr_quoted(), so that a blank or ">" in them cannot end the value
 * early. The builders keep no state. The d20 part does: the roll mode rd20, the cached mode texts,
 * and the random generator shared with the rest of the program.
 */
#include "base/snippet.h"

#include <algorithm>
#include <array>

#include "base/lua_sc.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "base/txt.h"
#include "base/wcs.h"

namespace {

// SDL key codes that the key caps and names know.
constexpr int key_tab = 9;
constexpr int key_esc = 27;
constexpr int key_space = 32;
constexpr int key_kp_minus = 0x40000056;
constexpr int key_kp_plus = 0x40000057;
constexpr int key_lshift = 0x400000E1;
constexpr int key_lalt = 0x400000E2;

// Key word: the name of a key that is not a printable character; null when it has none.
const char16_t* key_word(int key) {
    struct word_t {
        int key;                // SDL key code
        const char16_t* name;   // short English name
    };
    // Enter, Esc, Space and the function keys are absent because mk_key_name() answers them before
    // it looks here.
    static const word_t words[] = {
        {8, u"Backspace"},     {key_tab, u"Tab"},     {127, u"Del"},         {0x4000004F, u"Right"},
        {0x40000050, u"Left"}, {0x40000051, u"Down"}, {0x40000052, u"Up"},   {key_kp_minus, u"-"},
        {key_kp_plus, u"+"},   {key_lctrl, u"Ctrl"},  {key_lshift, u"Shift"}, {key_lalt, u"Alt"},
    };
    for (const word_t& w : words)
        if (w.key == key) return w.name;
    return nullptr;
}

// Key image stem: what follows "kb/k_" in the image name of a key without a cap of its own.
Str key_image_stem(int key) {
    // Both Enter keys share one picture.
    if (key == key_return || key == key_kp_enter) return Str(u"enter");
    if (key == key_esc) return Str(u"esc");
    if (key == key_space) return Str(u"space");
    if (key > 32 && key < 127) {
        char16_t c = static_cast<char16_t>(key);
        // Image names use lower case, so codes 65 and 97 both give "a".
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        return Str::of_char(c);
    }
    // Codes that are no character (arrows, keypad) are named by their number.
    return str_fmt(u"%d", key);
}

// True when the text is neither null nor empty.
bool set(const char16_t* s) { return s && *s; }

}  // namespace

// Mode 2 is the start value: shuffle, then draw a place.
int rd20 = 2;

Str mk_escape(std::u16string_view text) {
    text = text.substr(0, text.find(u'\0'));  // a Str ends at its first NUL
    Str out;
    out.reserve(static_cast<int32_t>(text.size()) + 1);
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'<') {
            out.append(u"<<");
        } else if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'*') {
            // "/*" would open a comment: an empty hidden section keeps the two apart.
            out.append(u"/<z></z>");
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Tries double quotes, then single quotes, then double square brackets, and takes the first form
// the value cannot close by itself. An empty value holds no quote and so comes out as a pair of
// double quotes.
Str mk_attr_quoted(std::u16string_view v) {
    v = v.substr(0, v.find(u'\0'));
    // There is no escape inside quotes: pick a quote form that the value does not hold.
    Str out;
    if (v.find(u'"') == std::u16string_view::npos) {
        out.push_back(u'"');
        out.append_view(v);
        out.push_back(u'"');
    } else if (v.find(u'\'') == std::u16string_view::npos) {
        out.push_back(u'\'');
        out.append_view(v);
        out.push_back(u'\'');
    } else if (v.find(u"]]") == std::u16string_view::npos && v.empty() == false && v.back() != u']') {
        out.append(u"[[");
        out.append_view(v);
        out.append(u"]]");
    } else {
        // No form fits, so the double quotes inside the value are dropped; this is the one branch
        // that changes the text.
        out.push_back(u'"');
        for (char16_t c : v)
            if (c != u'"') out.push_back(c);
        out.push_back(u'"');
    }
    return out;
}

Str mk_attr_value(std::u16string_view v) {
    v = v.substr(0, v.find(u'\0'));
    // A value can stay bare when it has no blank, tab, line break or ">" and does not begin like
    // one of the three quoted forms. "kb/k_a" stays as it is, while "my icon" gets quotes.
    bool plain = v.find_first_of(u" >\t\r\n") == std::u16string_view::npos && (v.empty() || (v[0] != u'"' && v[0] != u'\'')) &&
                 v.substr(0, 2) != u"[[";
    return plain ? Str(v) : mk_attr_quoted(v);
}

// The table order decides when several flags are set: mk_sz_24 with mk_sz_48 gives 24. Without a
// size flag, size keeps the caller's value, which is how defaults work.
void ico_size_from_flags(int& size, int flags) {
    static const int sizes[][2] = {{mk_sz_16, 16}, {mk_sz_20, 20}, {mk_sz_24, 24},
                                   {mk_sz_32, 32}, {mk_sz_48, 48}, {mk_sz_64, 64}};
    for (const auto& s : sizes) {
        if (flags & s[0]) {
            size = s[1];
            return;
        }
    }
}

int ico_size_for(int flags, int def) {
    // def is this function's own copy, so it can serve as both the default and the result.
    ico_size_from_flags(def, flags);
    return def;
}

Str mk_heading(const char16_t* title, const char16_t* icon, int level, uint32_t colour) {
    Str s = str_fmt(u"<h%d c=#%08x>", level, colour);
    // The icon is tested first because a null pointer must not be turned into a string view.
    if (set(icon)) s.append_fmt(u"<ico24=%s la=b> ", mk_attr_value(icon));
    s.append(title);
    s.append_fmt(u"</h%d>", level);
    return s;
}

// The heading, with its level and icon, is made only when there is a body to stand over. A lone
// title comes back as bare text and the icon is dropped.
Str mk_title_body(const char16_t* title, const char16_t* body, const char16_t* icon, int level) {
    if (set(title) && set(body)) {
        Str s = mk_heading(title, icon, level, 0xffeecc88u);
        s.append(body);
        return s;
    }
    if (set(title)) return Str(title);
    if (set(body)) return Str(body);
    return Str();
}

Str mk_big_icon_block(const char16_t* title, const char16_t* body, const char16_t* icon) {
    Str s = str_fmt(u"<m><dy=-64><ico96=%s uh>\n<dy=8>", mk_attr_value(str_view(icon)));
    // The null icon keeps the heading from repeating the picture already shown at 96 pixels.
    s.append(mk_title_body(title, body, nullptr, 3));
    s.append(u"</m>");
    return s;
}

// As in mk_title_body(), a caption without a body is returned without its styling and blank line.
Str mk_caption_body(const char16_t* caption, const char16_t* body) {
    if (set(caption) && set(body)) {
        Str s = str_fmt(u"<m c=ty f=+2>%s</m>\n\n", caption);
        s.append(body);
        return s;
    }
    if (set(caption)) return Str(caption);
    if (set(body)) return Str(body);
    return Str();
}

Str mk_label_value(const char16_t* label, const char16_t* value) {
    return str_fmt(u"<b>%s%s</b>%s", str_view(label), u": ", str_view(value));
}

Str mk_label_value_ty(const char16_t* label, const char16_t* value) {
    return str_fmt(u"<c=ty b>%s%s</c>%s", str_view(label), u": ", str_view(value));
}

Str mk_key_label_value(const char16_t* key) {
    // Both strings are held in locals so that the pointers from c_str() stay valid during the
    // call.
    Str label = txt_by_key(key);
    Str desc = txt_d(key);
    return mk_label_value_ty(label.c_str(), desc.c_str());
}

// The inner colour covers only the first number; the slash and the need stay in the outer green.
// With 3 of 5 and ok false, the "3" is red and "/5" green. Flag 0x400000 adds a blank before,
// 0x800000 one after.
Str mk_have_need(int have, int need, bool ok, int flags) {
    Str s;
    if (flags & 0x400000) s.push_back(u' ');
    s.append_fmt(u"<c=g b><c=%c>%d</c>/%d</c>", ok ? u'g' : u'r', have, need);
    if (flags & 0x800000) s.push_back(u' ');
    return s;
}

Str mk_have_need_cmp(int have, int need, int flags, int test_flags) {
    bool ok;
    // The bits are tested in the order 2, 4, 8, so the lowest one set wins. With have 0 and need
    // 5, flag 2 passes but flag 8 fails, since it also asks for at least one.
    if (test_flags & 2)
        ok = have <= need;
    else if (test_flags & 4)
        ok = have >= need;
    else if (test_flags & 8)
        ok = have > 0 && have <= need;
    else
        ok = have == need;
    return mk_have_need(have, need, ok, flags);
}

Str mk_icon(const char16_t* image, const char16_t* tip, int size) {
    return mk_icon_ex(image, nullptr, nullptr, tip, size);
}

Str mk_ico_icon(const char16_t* image, const char16_t* tip, int size) {
    Str name(u"ico/");
    name.append(image);
    return mk_icon(name.c_str(), tip, size);
}

// Size 16 is written as plain "<ico=", the form mk_icon_resize() searches for. Name, background
// and border are quoted only when needed, the tooltip in every case. An unset part adds no
// attribute.
Str mk_icon_ex(const char16_t* image, const char16_t* bg, const char16_t* bdr, const char16_t* tip, int size) {
    Str name = mk_attr_value(str_view(image));
    Str s = size == 16 ? str_fmt(u"<ico=%s", name) : str_fmt(u"<ico%d=%s", size, name);
    if (set(bg)) s.append_fmt(u" bg=%s", mk_attr_value(bg));
    if (set(bdr)) s.append_fmt(u" bdr=%s", mk_attr_value(bdr));
    if (set(tip)) {
        s.append(u" t=");
        s.append(mk_attr_quoted(tip));
    }
    s.push_back(u'>');
    return s;
}

// Opens the font and colour tags, writes icon and number in the order the flags ask for, then
// closes the tags in reverse. One flags word holds both the mk_v_ and the mk_sz_ bits, which do
// not overlap.
Str mk_value(double value, const char16_t* icon, const char16_t* font, int flags, uint32_t colour) {
    Str s;
    if (!(flags & mk_v_no_font)) s.append_fmt(u"<t=%s>", mk_attr_value(str_view(font)));
    uint32_t col = colour;
    // Colour 0 means "choose by value": with mk_v_sign_col positive is green, negative red and
    // zero uncoloured; without it only negatives are coloured. A result of 0 leaves out the colour
    // tag, and the closing tag below depends on the same test.
    if (col == 0) {
        if (flags & mk_v_sign_col)
            col = value > 0 ? 0xff66ee99u : value < 0 ? 0xffee3366u : 0;
        else if (value < 0)
            col = 0xffc0392bu;
    }
    if (col) s.append_fmt(u"<c=#%08x>", col);
    Str tag;
    if (!(flags & mk_v_no_icon)) {
        // Top alignment wins when both alignment flags are set.
        const char16_t* la = (flags & mk_v_ico_top) ? u" la=t" : (flags & mk_v_ico_bot) ? u" la=b" : u"";
        tag = str_fmt(u"<ico%d=%s%s>", ico_size_for(flags, 16), mk_attr_value(str_view(icon)), la);
    }
    const char16_t* joint = (flags & mk_v_no_space) ? u"" : u" ";
    // An empty tag means no icon was wanted, so the joining blank is left out as well.
    if (!tag.empty() && !(flags & mk_v_ico_after)) {
        s.append(tag);
        s.append(joint);
    }
    s.append((flags & mk_v_2dec) ? str_fmt(u"%.2f", value) : num_to_short_str(value, 0));
    if (!tag.empty() && (flags & mk_v_ico_after)) {
        s.append(joint);
        s.append(tag);
    }
    if (col) s.append(u"</c>");
    if (!(flags & mk_v_no_font)) s.append(u"</t>");
    return s;
}

// The special names come first, then printable characters in upper case, and last the bare number:
// Home, 0x4000004A, reads "#1073741898". The result may be "<", so it needs mk_escape() before it
// goes into mark-up.
Str mk_key_name(int key) {
    if (key == key_esc) return Str(u"ESC");
    if (key == key_space) return Str(u"Space");
    if (key == key_return || key == key_kp_enter) return Str(u"Enter");
    if (key >= key_f1 && key <= key_f12) return str_fmt(u"F%d", key - key_f1 + 1);
    if (const char16_t* w = key_word(key)) return Str(w);
    if (key > 32 && key < 127) {
        char16_t c = static_cast<char16_t>(key);
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
        return Str::of_char(c);
    }
    return str_fmt(u"#%d", key);
}

Str mk_key_cap(int key, int size_flags) {
    int size = ico_size_for(size_flags, 16);
    if (key == key_tab) return str_fmt(u"<ico%d=kb/k_tab>", size);
    // F10 to F12 are named by their number: "kb/k_f10".
    if (key >= key_f1 && key <= key_f12) return str_fmt(u"<ico%d=kb/k_f%d>", size, key - key_f1 + 1);
    if (key == key_kp_minus) return str_fmt(u"<ico%d=kb/k_%c>", size, u'-');
    if (key == key_kp_plus) return str_fmt(u"<ico%d=kb/k_%c>", size, u'+');
    // These three pictures have a fixed size of 32 by 16 and ignore size_flags.
    if (key == key_lctrl) return Str(u"<img=kb/m_ctrl_32x16 la=c>");
    if (key == key_lshift) return Str(u"<img=kb/m_shift_32x16 la=c>");
    if (key == key_lalt) return Str(u"<img=kb/m_alt_32x16 la=c>");
    static const char16_t* const mouse[] = {u"m_l", u"m_r", u"m_m", u"m_w"};
    // The array follows the order of the codes -8 to -5, so key_mouse_m (-6) picks entry 2, "m_m".
    // Reordering either one would show the wrong button.
    if (key >= key_mouse_l && key <= key_mouse_w) return str_fmt(u"<ico%d=kb/%s>", size, mouse[key - key_mouse_l]);
    Str name(u"kb/k_");
    name.append(key_image_stem(key));
    // The quoting matters for the ">" key, whose image name "kb/k_>" would otherwise close the
    // tag.
    return str_fmt(u"<ico%d=%s>", size, mk_attr_value(name.view()));
}

Str mk_key_caps(const std::vector<int>& keys, int size_flags) {
    Str s;
    for (int k : keys) s.append(mk_key_cap(k, size_flags));
    return s;
}

Str mk_key_list_suffix(const std::vector<int>& keys) {
    if (keys.empty()) return Str();
    // Keypad Enter is skipped only when Return is also listed; alone it still reads "Enter".
    bool both_enter = std::find(keys.begin(), keys.end(), key_return) != keys.end() &&
                      std::find(keys.begin(), keys.end(), key_kp_enter) != keys.end();
    Str s(u" <c=a>(<c=ty b>");
    // Tracks whether a name has been written, not the position in the list. When a skipped keypad
    // Enter comes first, the next name therefore gets no leading comma.
    bool first = true;
    for (int k : keys) {
        if (both_enter && k == key_kp_enter) continue;
        if (!first) s.append(u", ");
        first = false;
        s.append(mk_escape(mk_key_name(k).view()));
    }
    s.append(u"</c>)</c>");
    return s;
}

Str mk_mouse_hints(const char16_t* left, const char16_t* right, const char16_t* middle) {
    const char16_t* texts[3] = {left, right, middle};
    const int keys[3] = {key_mouse_l, key_mouse_r, key_mouse_m};
    Str s;
    for (int i = 0; i < 3; ++i) {
        const char16_t* t = texts[i];
        // Lives outside the if because t may point into it until the line has been written.
        Str more;
        // Compares addresses, not characters: only the mk_more_acts pointer itself is replaced,
        // and a text that merely spells the same is shown as it is.
        if (t == mk_more_acts) {
            more = get_text(u"more_acts").n;
            t = more.c_str();
        }
        // A "more actions" line is kept even when its looked-up text is empty.
        if (!set(t) && texts[i] != mk_more_acts) continue;
        // The rule is written just before the first line, so a call without hints returns an empty
        // string.
        if (s.empty()) s.append(u"<hr>");
        s.append_fmt(u"%s <c=twa>%s</c>\n", mk_key_cap(keys[i], mk_sz_16), str_view(t));
    }
    // Removes the line break after the last hint.
    if (!s.empty()) s.drop_back(1);
    return s;
}

Str mk_to_plain(const char16_t* text, int flags) {
    if (!set(text)) return Str();
    Str t(text);
    if (flags & 1) {
        // The tabs must go in before the tags are stripped, since the tags are what marks the
        // columns.
        t.insert_before_all(u"<r>", u"\t", 1000000000);
        t.insert_before_all(u"<x=", u"\t", 1000000000);
    }
    return str_strip_delimited(t.c_str(), u'<', u'>');
}

void mk_count_suffix(Str& out, int count, int flags) {
    // Flag 0x8000000 shows any count, even 0 or 1; flag 0x10000000 shows it only from 2 up. The
    // leading blank is added only when a suffix follows.
    if (!((flags & 0x8000000) || ((flags & 0x10000000) && count > 1))) return;
    if (flags & 0x400000) out.push_back(u' ');
    out.append_fmt(u"<c=twa n>x%d</c>", count);
}

void mk_stat_line(Str& out, const char16_t* key, int number) {
    // The tooltip refers to a text by name: key "abc" gives "$abc_nd".
    Str id = str_fmt(u"$%s_nd", str_view(key));
    out.append_fmt(u"<c=ty t=%s>%s</c> <r>%d</r>\n", mk_attr_value(id.view()), get_text(key).n, number);
}

void mk_stat_line_tip(Str& out, const char16_t* key, const char16_t* tip, int number) {
    Str id = str_fmt(u"$%s_nd", str_view(key));
    out.append_fmt(u"<c=ty t=%s>%s</c> <r t=%s>%d</r>\n", mk_attr_value(id.view()), get_text(key).n,
                   mk_attr_value(str_view(tip)), number);
}

// Only the opening of each tag changes, so names and attributes are kept. A size other than 16 or
// 24 leaves the text untouched.
void mk_icon_resize(Str& text, int size) {
    if (size == 16) {
        text.replace(u"<ico24=", u"<ico=", 1000000000);
        text.replace(u"<ico64=", u"<ico=", 1000000000);
    } else if (size == 24) {
        text.replace(u"<ico=", u"<ico24=", 1000000000);
    }
}

const text2_t& rd20_text(int index) {
    // Record 0 stays the empty default: it is not offered to the reader. The records stay in
    // place, so that a kept reference survives a new reading.
    static std::array<text2_t, 5> recs{text2_t(), text2_t("rd20_shf_1"), text2_t("rd20_shf_rd"),
                                       text2_t("rd20_ns_rd"), text2_t("rd20_rd")};
    // The generation alone cannot tell that nothing has been read yet, as it could be 0 at the
    // first call; the read flag covers that.
    static uint32_t read_gen = 0;
    static bool read = false;
    // Read again when the scripts have been opened anew (another language, or a test's own data).
    if (script_context().L != nullptr && (!read || read_gen != script_state_gen)) {
        // Set before the reading, so the table is read once per script generation, whatever the
        // reading yields.
        read = true;
        read_gen = script_state_gen;
        // The null entry holds place 0, so that places 1 to 4 line up with the records of the same
        // index.
        std::vector<text2_t*> ptrs = {nullptr};
        for (size_t i = 1; i < recs.size(); ++i) {
            // The key is copied out before clear() and put back afterwards, so the record keeps
            // its identity for the next reading.
            const Str key = recs[i].k;
            recs[i].clear();
            recs[i].k = key;
            ptrs.push_back(&recs[i]);
        }
        lua_read_text_table(u"rd20s", ptrs, false);
    }
    if (index < 0 || index > 4) index = 0;
    return recs[static_cast<size_t>(index)];
}

// Each mode gives 1 to 20 but takes a different number of steps from the shared generator, so
// changing the mode also changes later draws. Mode 1 takes the first place after a shuffle, mode 2
// a drawn place after a shuffle.
int roll_d20() {
    std::vector<int> list(20);
    for (int i = 0; i < 20; ++i) list[static_cast<size_t>(i)] = i + 1;
    switch (rd20) {
    case 1:
        vec_shuffle(list);
        return list[0];
    case 2:
        vec_shuffle(list);
        return list[static_cast<size_t>(crt_rand() % 20)];
    case 3:
        // The list is still in order here, so this equals the default branch: a draw of 47 leaves
        // 7, and place 7 holds 8.
        return list[static_cast<size_t>(crt_rand() % 20)];
    default:
        return crt_rand() % 20 + 1;
    }
}
