// Str editing, searching, replacement, pieces, paths and placeholders; the free concatenations.
#include <algorithm>
#include <cstring>

#include "base/str.h"
#include "base/utf.h"
#include "base/wcs.h"
#include "platform/text.h"

// ---- removal and truncation ----

void Str::erase(int32_t i, int32_t count) {
    wcs_erase_at(buf, i, count);
    // The helper edits buf directly, so the cached length must be dropped or len() could return
    // the old one.
    forget_len();
}

void Str::erase_front(int32_t n) {
    wcs_erase_at(buf, 0, n);
    forget_len();
}

void Str::drop_back(int32_t n) {
    if (n <= 0) return;
    const int32_t l = len();
    // The new length is known here and goes straight into n_. With 5 units, n = 2 leaves 3 and n =
    // 9 leaves an empty string.
    n_ = n >= l ? 0 : l - n;
    buf[n_] = 0;
}

void Str::cut_after(int32_t i) {
    // i is the last index kept, so -1 empties the string. The bound is the capacity, not the
    // length: an index past the end leaves the text as it was.
    if (i >= -1 && i + 1 < cap) {
        buf[i + 1] = 0;
        forget_len();
    }
}

void Str::trim() {
    wcs_trim_right(buf);
    wcs_trim_left(buf);
    forget_len();
}

// Only the view shrinks, so the result still points into the caller's text and must not outlive
// it.
std::u16string_view str_trim_view(std::u16string_view v) {
    while (!v.empty() && plat::is_space(v.front())) v.remove_prefix(1);
    while (!v.empty() && plat::is_space(v.back())) v.remove_suffix(1);
    return v;
}

// Only a to z change; accented letters stay. The length is the same, so the cached one is kept.
void Str::to_upper() {
    for (char16_t* p = buf; *p; ++p)
        if (*p >= u'a' && *p <= u'z') *p = static_cast<char16_t>(*p - 0x20);
}

int32_t Str::remove_all(const char16_t* s, int32_t n) {
    forget_len();
    return wcs_remove_all(buf, s, n);
}

int32_t Str::remove_chars(const char16_t* set) {
    if (!set || !*set) return 0;
    int32_t removed = 0;
    // Kept units are written back over the same buffer; out never overtakes p, so no unread unit
    // is lost.
    char16_t* out = buf;
    for (const char16_t* p = buf; *p; ++p) {
        if (wcs_find_char_from(set, *p, 0) >= 0) ++removed;
        else *out++ = *p;
    }
    *out = 0;
    forget_len();
    return removed;
}

bool Str::take_field(Str& out, char16_t sep, int32_t start) {
    start = std::max(start, 0);
    const int32_t at = wcs_find_char_from(buf, sep, start);
    if (at < 0) return false;
    // The field is copied out before the erase shifts the text under the view. With "ab;cd" and
    // start 0, out gets "ab" and "cd" remains. The last field has no separator after it, so the
    // call returns false and leaves it in place.
    out.assign_view(std::u16string_view(buf + start, static_cast<size_t>(at - start)));
    wcs_erase_at(buf, start, at - start + 1);
    forget_len();
    return true;
}

// ---- search, replacement, comparison ----

int32_t Str::rfind(const char16_t* s) const {
    const char16_t* p = wcs_rfind(buf, s);
    return p ? static_cast<int32_t>(p - buf) : -1;
}

int32_t Str::rfind_char(char16_t c) const {
    for (int32_t i = len(); i-- > 0;)
        if (buf[i] == c) return i;
    return -1;
}

int32_t Str::replace(const char16_t* old_s, const char16_t* new_s, int32_t n) {
    if (!old_s || !*old_s || n <= 0) return 0;
    Str keep_new(new_s), keep_old(old_s);  // either may lie in our own buffer
    // Room is made first because the replacement is written into buf itself.
    if (const int32_t need = wcs_replace_len(buf, keep_old.buf, keep_new.buf, n)) grow(need);
    forget_len();
    return wcs_replace_all(buf, keep_old.buf, keep_new.buf, n);
}

int32_t Str::replace_max(const char16_t* old_s, const char16_t* new_s, int32_t n) {
    if (!old_s || !*old_s) return 0;
    Str keep_new(new_s), keep_old(old_s);
    // Limiting n to the matches present keeps the size below exact: two replacements of "ab" by
    // "wxyz" in 10 units need 10 + 2 * 2 + 1 = 15.
    n = std::min(n, wcs_count(buf, keep_old.buf));
    if (n <= 0) return 0;
    const int32_t diff = keep_new.len() - keep_old.len();
    if (diff > 0) grow(static_cast<int64_t>(len()) + static_cast<int64_t>(diff) * n + 1);
    forget_len();
    return wcs_replace_first_n(buf, keep_old.buf, keep_new.buf, n);
}

int32_t Str::insert_before_all(const char16_t* s, const char16_t* ins, int32_t n) {
    if (!s || !*s || n <= 0) return 0;
    Str keep_s(s), keep_ins(ins);
    if (const int32_t need = wcs_insert_before_len(buf, keep_s.buf, keep_ins.buf, n)) grow(need);
    forget_len();
    return wcs_insert_before_all(buf, keep_s.buf, keep_ins.buf, n);
}

void Str::replace_range(int32_t first, int32_t last, const char16_t* s) {
    const int32_t l = len();
    first = std::clamp(first, 0, l);
    // last is inclusive, and first - 1 stands for an empty range, which makes the call a plain
    // insertion.
    last = std::clamp(last, first - 1, l - 1);
    // The copy keeps s valid if it points into this string, whose buffer is about to grow and
    // shift.
    Str ins(s);
    const int32_t add = ins.len(), tail = last + 1;
    const int32_t new_len = first + add + (l - tail);
    grow(static_cast<int64_t>(new_len) + 1);
    // The tail moves before the new text is written over its old place, and the extra unit carries
    // the NUL. Replacing 2 to 3 of "abcdef" by "XYZ" moves "ef" from 4 to 5, for a new length of
    // 7.
    std::memmove(buf + first + add, buf + tail, static_cast<size_t>(l - tail + 1) * sizeof(char16_t));
    std::memcpy(buf + first, ins.buf, static_cast<size_t>(add) * sizeof(char16_t));
    n_ = new_len;
}

bool Str::equals(const char16_t* s) const {
    if (!s) s = u"";
    const int32_t l = len();
    // Equal lengths are required before memcmp, which would otherwise read past the shorter text.
    if (wcs_len(s) != l) return false;
    return std::memcmp(buf, s, static_cast<size_t>(l) * sizeof(char16_t)) == 0;
}

bool Str::equals(const Str& o) const { return equals(o.buf); }

bool str_less(const Str& a, const Str& b) { return plat::collate(a.buf, b.buf) < 0; }

// ---- pieces ----

Str Str::left(int32_t n) const { return mid(0, n); }

Str Str::mid(int32_t i, int32_t count) const {
    Str r;
    const int32_t l = len();
    if (count <= 0 || i < 0 || i >= l) return r;
    // The count is cut to what is left: mid(3, 10) of 5 units gives the last 2.
    r.assign_view(std::u16string_view(buf + i, static_cast<size_t>(std::min(count, l - i))));
    return r;
}

// Both ends are inclusive: sub(2, 4) is mid(2, 3).
Str Str::sub(int32_t first, int32_t last) const { return mid(first, last - first + 1); }

// ---- paths ----

void Str::add_slash() {
    const int32_t l = len();
    // An empty string fails the length test and becomes "/".
    if (l > 0 && (buf[l - 1] == u'/' || buf[l - 1] == u'\\')) return;
    push_back(u'/');
}

void Str::remove_file_spec() {
    const int32_t l = len();
    forget_len();
    int32_t sep = -1;
    for (int32_t i = l; i-- > 0;)
        if (buf[i] == u'/' || buf[i] == u'\\') {
            sep = i;
            break;
        }
    if (sep < 0) {
        // A drive alone ("C:") stays; a bare file name goes.
        if (!(l >= 2 && buf[1] == u':')) buf[0] = 0;
        else buf[2] = 0;
        return;
    }
    // The root separator stays: "/" and "C:\".
    if (sep == 0 || (sep == 2 && buf[1] == u':')) buf[sep + 1] = 0;
    else buf[sep] = 0;
}

// ---- placeholders ----

void Str::expand_placeholders(placeholder_fn handler, void* user) {
    if (!handler) return;
    int32_t pos = 0;
    for (;;) {
        const int32_t open = wcs_find_char_from(buf, u'{', pos);
        if (open < 0) return;
        const int32_t close = wcs_find_char_from(buf, u'}', open + 1);
        if (close < 0) return;
        const int32_t eq = wcs_find_char_from(buf, u'=', open + 1);
        // Set before the checks, so that each continue below resumes after this closing brace and
        // the loop ends.
        pos = close + 1;
        // Name and value need at least one unit each: "{a=b}" passes, "{=b}" and "{a=}" do not. A
        // '=' beyond the closing brace is refused too, so "{p}" stays in the text.
        if (eq < 0 || eq < open + 2 || eq > close - 2) continue;
        Str name = mid(open + 1, eq - open - 1), value = mid(eq + 1, close - eq - 1), out;
        if (!handler(name, value, out, user)) continue;
        if (out.empty()) {
            erase(open, close - open + 1);
            pos = open;
        } else {
            replace_range(open, close, out.buf);
            // Resuming behind the inserted text keeps braces in it from being expanded again.
            pos = open + out.len();
        }
    }
}

namespace {

// The tale's handler: "{ilu=name}" sets the illustration and is removed.
bool tale_placeholder(const Str& name, const Str& value, Str& out, void* user) {
    if (!name.equals(u"ilu")) return false;
    auto* tale = static_cast<tale_text_t*>(user);
    // Each further "{ilu=...}" overwrites the path, so the last one wins.
    tale->illustration = str_cat_wcs(Str(u"ilus/"), value.buf);
    out.assign(u"");
    return true;
}

}  // namespace

void tale_text_parse(const Str& text, tale_text_t& tale) {
    tale.illustration.assign(u"");
    tale.pages.clear();
    tale.page = 0;
    Str t = Str::copy(text);
    // Placeholders are expanded over the whole text before it is split, so the illustration
    // belongs to the tale, not to a page.
    t.expand_placeholders(tale_placeholder, &tale);
    const char16_t* p = t.buf;
    for (const char16_t* hit; (hit = wcs_find(p, u"{p}")) != nullptr; p = hit + 3)
        tale.pages.emplace_back(std::u16string_view(p, static_cast<size_t>(hit - p)));
    // The text after the last "{p}" is added even when empty, so there is at least one page.
    tale.pages.emplace_back(p);
}

// ---- new strings from parts ----

Str str_cat(const Str& a, const Str& b) {
    Str r = Str::copy(a);
    r.append(b.buf);
    return r;
}

Str wcs_cat_str(const char16_t* a, const Str& b) {
    Str r = Str::from_wcs(a);
    r.append(b.buf);
    return r;
}

Str str_cat_wcs(const Str& a, const char16_t* b) {
    Str r = Str::copy(a);
    r.append(b);
    return r;
}

Str char_cat_str(char16_t c, const Str& b) {
    Str r = Str::of_char(c);
    r.append(b.buf);
    return r;
}

Str str_cat_char(const Str& a, char16_t c) {
    Str r = Str::copy(a);
    r.push_back(c);
    return r;
}

Str ansi_cat_str(const char* a, const Str& b) {
    Str r = str_from_ansi(a);
    r.append(b.buf);
    return r;
}

Str str_cat_ansi(const Str& a, const char* b) {
    Str r = Str::copy(a);
    r.append_ansi(b);
    return r;
}

Str path_join_narrow(const Str& a, const char* b) {
    Str r = Str::copy(a);
    r.append_ansi(b);
    return r;
}

// Going through unsigned char keeps a negative char from being sign-extended: 0xE9 becomes 0x00E9,
// not 0xFFE9. No code page is applied, unlike in str_from_ansi.
Str str_from_char(char c) { return Str::of_char(static_cast<char16_t>(static_cast<unsigned char>(c))); }

Str str_from_wcs(const char16_t* s) { return Str::from_wcs(s); }

Str str_from_ansi(const char* s) {
    Str r;
    r.assign_ansi(s);
    return r;
}

std::vector<Str> str_vec_cat(const Str& first, const std::vector<Str>& v) {
    std::vector<Str> r;
    r.reserve(v.size() + 1);
    r.push_back(first);
    r.insert(r.end(), v.begin(), v.end());
    return r;
}
