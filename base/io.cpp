/*
 * Opens, reads and writes files as raw bytes or as narrow, UTF-8 or UTF-16LE text. The C stream is
 * opened in binary, and CQvFile handles marks, decoding and CR LF itself. Its open must come
 * first, since it settles the encoding and line mode that later text calls rely on. Reading then
 * runs from decode_unit through get_wc to the line, scan and whole-file readers; the fo_bytes_utf8
 * readers instead collect bytes and convert them in one step. The whole-file writers bypass
 * CQvFile and hand complete content to atomic_write_file.
 */
#include "base/io.h"

#include <cstring>

#include "base/atomic_file.h"
#include "base/path.h"
#include "base/txt.h"
#include "base/utf.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace {

// Encoding requested by the open flags.
enum class ccs_t { none, unicode, utf8, utf16le };

// ccs_of: the requested encoding; UNICODE first, then UTF-8, then UTF-16LE.
ccs_t ccs_of(int32_t flags) {
    if (flags & fo_unicode) return ccs_t::unicode;
    if (flags & fo_utf8) return ccs_t::utf8;
    if (flags & fo_utf16le) return ccs_t::utf16le;
    return ccs_t::none;
}

// access_of: the access part of the mode ("r", "r+", "a", "a+", "w", "w+").
std::string access_of(int32_t flags) {
    std::string m;
    if (flags & fo_create) {
        m = (flags & fo_truncate) ? "w" : "a";
        // fo_write stands for writing only, so its absence adds the plus: fo_create with
        // fo_truncate gives "w+", and fo_create alone gives "a+".
        if (!(flags & fo_write)) m += '+';
    } else if ((flags & fo_read_write) && !(flags & fo_write)) {
        m = "r+";
    } else {
        m = "r";
    }
    return m;
}

// append_le16: appends one UTF-16LE unit.
void append_le16(std::string& out, char16_t u) {
    // The low byte goes first whatever the machine's byte order: 0x20AC becomes AC 20.
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
}

// with_crlf: the text with every LF written as CR LF.
std::u16string with_crlf(std::u16string_view text) {
    std::u16string r;
    r.reserve(text.size() + text.size() / 16 + 1);
    // Whole lines at a time: a long list value is one copy.
    for (size_t at = 0; at < text.size();) {
        const size_t lf = text.find(u'\n', at);
        if (lf == std::u16string_view::npos) {
            r.append(text.substr(at));
            break;
        }
        r.append(text.substr(at, lf - at));
        r.append(u"\r\n");
        at = lf + 1;
    }
    return r;
}

// crlf_to_lf: folds CR LF byte pairs into LF in place.
void crlf_to_lf(std::string& s) {
    std::size_t w = 0;
    for (std::size_t r = 0; r < s.size(); ++r) {
        // Only a CR directly before an LF is dropped, so CR CR LF becomes CR LF and a lone CR
        // stays. The write index never passes the read index, which makes the in-place copy work.
        if (s[r] == '\r' && r + 1 < s.size() && s[r + 1] == '\n') continue;
        s[w++] = s[r];
    }
    s.resize(w);
}

// strip_utf8_mark: removes a leading EF BB BF.
void strip_utf8_mark(std::string& s) {
    // The casts matter where char is signed: there the byte EF would compare as a negative number
    // and never match.
    if (s.size() >= 3 && static_cast<unsigned char>(s[0]) == 0xEF && static_cast<unsigned char>(s[1]) == 0xBB &&
        static_cast<unsigned char>(s[2]) == 0xBF)
        s.erase(0, 3);
}

// peek3: the first up to three bytes of the stream from its start, then rewinds.
int peek3(std::FILE* f, unsigned char b[3]) {
    std::rewind(f);
    int n = static_cast<int>(std::fread(b, 1, 3, f));
    // Besides moving back, rewind clears the end-of-file state that a file shorter than three
    // bytes has just set.
    std::rewind(f);
    return n;
}

// decode_bytes_utf8: the reader path of fo_bytes_utf8 (text mode folds CR LF, a mark is dropped).
std::u16string decode_bytes_utf8(std::string bytes, bool text) {
    if (text) crlf_to_lf(bytes);
    strip_utf8_mark(bytes);
    return plat::utf8_to_u16(bytes);
}

// open_bytes: opens a file and reads its remaining bytes for the fo_bytes_utf8 readers.
bool open_bytes(const Str& name, int32_t flags, std::string& bytes) {
    CQvFile f;
    if (!f.open(name, flags, share_deny_none)) return false;
    // Reads from where open left the stream, which for a plain text-mode read is already behind a
    // UTF-8 mark.
    return f.read_rest_bytes(bytes);
}

// split_lines: cuts a text at LF; the text after the last LF is a line unless it is empty.
void split_lines(std::u16string_view text, std::vector<Str>& out) {
    std::size_t start = 0;
    // The text "a\n\nb\n" gives "a", "" and "b": empty lines inside count, but the final LF does
    // not start another line.
    while (start < text.size()) {
        auto lf = text.find(u'\n', start);
        if (lf == std::u16string_view::npos) {
            out.emplace_back(text.substr(start));
            break;
        }
        out.emplace_back(text.substr(start, lf - start));
        start = lf + 1;
    }
}

// read_all_units: every remaining character of a text stream.
bool read_all_units(CQvFile& f, std::u16string& out) {
    for (int c; (c = f.get_wc()) >= 0;) out.push_back(static_cast<char16_t>(c));
    // get_wc returns -1 both at the end and on a failed read; the stream's error state tells them
    // apart.
    return !f.error();
}

}  // namespace

// ---- io_t ----

const char* io_t::peek_str() {
    // The text is returned in the object's own buffer, so the next call overwrites it. The
    // position is saved here and restored before returning.
    int64_t pos = tell();
    mark = static_cast<int32_t>(pos);
    int n = 0;
    char c = 0;
    while (n < 1023 && read(&c, 1, 1) == 1 && c != 0) text_buf[n++] = c;
    // At most 1023 characters were stored, so the terminator needs index 1023 at the latest.
    text_buf[n] = 0;
    seek(pos, SEEK_SET);
    return text_buf;
}

int io_t::read_str(char* buf, int n) {
    if (!buf || n <= 0) return 0;
    int i = 0;
    while (i < n) {
        char c = 0;
        if (read(&c, 1, 1) != 1) break;
        buf[i++] = c;
        // The count includes the terminating zero. When the limit stops the read, with n = 4 on
        // "abcdef", four bytes are consumed, the buffer holds "abc" and 4 is returned.
        if (c == 0) return i;
    }
    // Stopped by the limit or a failed read: terminate where it stopped (over the n-th byte).
    buf[i < n ? i : n - 1] = 0;
    return i;
}

int io_t::skip_str() {
    int count = 0;
    char c = 0;
    while (read(&c, 1, 1) == 1) {
        // The zero is counted too, so the result is the number of bytes the stream moved on.
        ++count;
        if (c == 0) break;
    }
    return count;
}

// ---- opening ----

std::string file_open_mode(int32_t flags) {
    std::string m = access_of(flags);
    // This text spells out the flags, such as "wt, ccs=UTF-8"; file_open does not use it and takes
    // only the access part.
    m += (flags & fo_binary) ? 'b' : 't';
    switch (ccs_of(flags)) {
    case ccs_t::unicode: m += ", ccs=UNICODE"; break;
    case ccs_t::utf8: m += ", ccs=UTF-8"; break;
    case ccs_t::utf16le: m += ", ccs=UTF-16LE"; break;
    case ccs_t::none: break;
    }
    return m;
}

file_ptr_t file_open(const Str& name, int32_t flags, int32_t) {
    if (name.empty()) return nullptr;
    std::string native = path_native(name);
    if (plat::fs_is_dir(native)) return nullptr;
    // Always binary, because CQvFile translates line ends itself; a translating C library would
    // otherwise do it a second time.
    std::string mode = access_of(flags) + "b";
    // Only a regular file is opened: a named pipe or a device would block or never end.
    if (mode == "rb") {
        return file_ptr_t(plat::fs_fopen_regular(native));
    }
    if (plat::fs_is_special(native)) return nullptr;
    return file_ptr_t(std::fopen(native.c_str(), mode.c_str()));
}

// ---- CQvFile ----

CQvFile::CQvFile(const Str& nm, int32_t flags, int32_t share) { open(nm, flags, share); }

CQvFile::~CQvFile() { close(); }

void CQvFile::close() {
    owned_.reset();
    file = nullptr;
    // Units held back from the old stream must not show up as the first characters of the next
    // file opened.
    ahead_ = low_ = -1;
}

bool CQvFile::error() const { return file && std::ferror(file) != 0; }

bool CQvFile::open(const Str& nm, int32_t flags, int32_t share) {
    close();
    // The name and size are set even when opening fails, so they describe the last attempt.
    name = nm;
    owned_ = file_open(nm, flags, share);
    std::int64_t sz = plat::fs_file_size(path_native(nm));
    size = sz < 0 ? -1 : static_cast<int32_t>(static_cast<uint32_t>(sz & 0xFFFFFFFF));
    file = owned_.get();
    if (!file) return false;
    text_ = (flags & fo_binary) == 0;
    enc_ = text_enc_t::narrow;

    std::string access = access_of(flags);
    ccs_t ccs = ccs_of(flags);
    // The size was taken after opening, so a file that append mode has just created counts as
    // fresh, as does an existing empty one.
    bool fresh = access[0] == 'w' || (access[0] == 'a' && sz <= 0);
    if (ccs != ccs_t::none && fresh) {
        // A new file gets the mark of its encoding.
        if (ccs == ccs_t::utf8) {
            enc_ = text_enc_t::utf8;
            put_bytes("\xEF\xBB\xBF");
        } else {
            // fo_unicode arrives here as well: a fresh file under that flag becomes UTF-16LE.
            enc_ = text_enc_t::utf16le;
            put_bytes("\xFF\xFE");
        }
        return true;
    }
    unsigned char b[3] = {};
    int n = 0;
    if (access == "a") {
        // A write-only stream cannot read its own mark: look through a second, reading handle.
        file_ptr_t reader(std::fopen(path_native(nm).c_str(), "rb"));
        if (reader) n = peek3(reader.get(), b);
    } else if (ccs != ccs_t::none || (text_ && access == "r")) {
        // The bytes are examined only when an encoding was requested or for a plain text read; a
        // binary file without such a flag keeps its mark as data.
        n = peek3(file, b);
    }
    if (ccs != ccs_t::none) {
        if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
            // Big-endian UTF-16 is not a format this program reads or writes.
            close();
            return false;
        }
        if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
            enc_ = text_enc_t::utf16le;
            // Skips the mark so that it is not delivered as the first character.
            if (access[0] != 'a') std::fseek(file, 2, SEEK_SET);
        } else if (n == 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
            enc_ = text_enc_t::utf8;
            if (access[0] != 'a') std::fseek(file, 3, SEEK_SET);
        } else {
            // Without a mark, fo_unicode falls back to one byte per character, while the other two
            // flags are taken at their word.
            enc_ = ccs == ccs_t::unicode ? text_enc_t::narrow : ccs == ccs_t::utf8 ? text_enc_t::utf8 : text_enc_t::utf16le;
        }
        // Looking for the mark rewound an "a+" stream, so the position is moved back to the end.
        if (access[0] == 'a') std::fseek(file, 0, SEEK_END);
    } else if (n == 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        // A one-byte-per-character file that had to hold wider characters was written as marked UTF-8.
        enc_ = text_enc_t::utf8;
        std::fseek(file, 3, SEEK_SET);
    }
    return true;
}

int CQvFile::decode_unit() {
    // The second half of a surrogate pair waits here from the previous call and must go out before
    // another byte is read.
    if (low_ >= 0) {
        int u = low_;
        low_ = -1;
        return u;
    }
    if (!file) return -1;
    int b0 = std::getc(file);
    if (b0 < 0) return -1;
    switch (enc_) {
    case text_enc_t::narrow: return b0;
    case text_enc_t::utf16le: {
        int b1 = std::getc(file);
        return b1 < 0 ? -1 : (b0 | (b1 << 8));  // a dangling odd byte ends the text
    }
    case text_enc_t::utf8: break;
    }
    if (b0 < 0x80) return b0;
    int need = 0;
    uint32_t cp = 0, min = 0;
    // need is the number of continuation bytes and min the smallest code point that requires this
    // length. Lead bytes C0, C1 and above F4 cannot begin valid UTF-8 and fall through to the
    // replacement character.
    if (b0 >= 0xC2 && b0 <= 0xDF) need = 1, cp = b0 & 0x1F, min = 0x80;
    else if (b0 >= 0xE0 && b0 <= 0xEF) need = 2, cp = b0 & 0x0F, min = 0x800;
    else if (b0 >= 0xF0 && b0 <= 0xF4) need = 3, cp = b0 & 0x07, min = 0x10000;
    else return plat::k_repl_char;
    for (int i = 0; i < need; ++i) {
        int b = std::getc(file);
        if (b < 0) return plat::k_repl_char;
        if ((b & 0xC0) != 0x80) {
            // The byte may start the next character, so it is put back: E2 41 gives the
            // replacement character and then "A".
            std::ungetc(b, file);
            return plat::k_repl_char;
        }
        cp = (cp << 6) | static_cast<uint32_t>(b & 0x3F);
    }
    // Rejects overlong forms, values beyond Unicode and encoded surrogates: E0 80 80 yields 0,
    // below the minimum 0x800, and ED A0 80 yields 0xD800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return plat::k_repl_char;
    if (cp < 0x10000) return static_cast<int>(cp);
    // U+1F600 leaves 0xF600 here; its low ten bits give 0xDE00, kept for the next call, and the
    // rest gives 0xD83D, returned now.
    cp -= 0x10000;
    low_ = static_cast<int>(0xDC00 + (cp & 0x3FF));
    return static_cast<int>(0xD800 + (cp >> 10));
}

int CQvFile::get_wc() {
    int u;
    if (ahead_ >= 0) {
        u = ahead_;
        ahead_ = -1;
    } else {
        u = decode_unit();
    }
    if (text_ && u == u'\r') {
        int next = decode_unit();
        if (next == u'\n') return u'\n';
        // A lone CR is returned as it is and the unit after it is kept for the next call. At the
        // end of the file this stores -1, which is also the empty state.
        ahead_ = next;
    }
    return u;
}

bool CQvFile::read_rest_bytes(std::string& out) {
    if (!file) return false;
    char buf[65536];
    for (;;) {
        std::size_t n = std::fread(buf, 1, sizeof buf, file);
        out.append(buf, n);
        // A short read means the end or a failure; the error check below decides which. Bytes are
        // appended to out, so earlier content stays.
        if (n < sizeof buf) break;
    }
    return std::ferror(file) == 0;
}

std::size_t CQvFile::write(const void* data, std::size_t sz, std::size_t count) {
    return file ? std::fwrite(data, sz, count, file) : 0;
}

std::size_t CQvFile::read(void* data, std::size_t sz, std::size_t count) {
    return file ? std::fread(data, sz, count, file) : 0;
}

bool CQvFile::seek(int64_t offset, int origin) {
    // The held units belong to the old position and would otherwise be returned first after the
    // move.
    ahead_ = low_ = -1;
    return file && fseeko(file, static_cast<off_t>(offset), origin) == 0;
}

// The position counts bytes taken from the stream, including those of a unit still held in ahead_
// or low_.
int64_t CQvFile::tell() { return file ? static_cast<int64_t>(ftello(file)) : -1; }

bool CQvFile::put_bytes(const std::string& bytes) {
    return file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool CQvFile::put_wcs(const char16_t* s) {
    if (!file || !s) return false;
    std::u16string_view text(s);
    // Line ends are widened before encoding, so in UTF-16 the added CR also takes two bytes. Text
    // should carry bare LF, since an existing CR LF would become CR CR LF.
    std::u16string wide = text_ ? with_crlf(text) : std::u16string(text);
    std::string bytes;
    switch (enc_) {
    case text_enc_t::narrow: {
        for (char16_t c : wide) {
            if (c > 0xFF) {
                // One byte per character cannot hold it: what came before is written, then failure.
                put_bytes(bytes);
                return false;
            }
            bytes.push_back(static_cast<char>(c));
        }
        break;
    }
    case text_enc_t::utf8: bytes = plat::utf16_to_u8(wide); break;
    case text_enc_t::utf16le:
        bytes.reserve(wide.size() * 2);
        for (char16_t c : wide) append_le16(bytes, c);
        break;
    }
    return put_bytes(bytes);
}

bool CQvFile::put_str(const char* s) {
    if (!file || !s) return false;
    // For a wide encoding the bytes are read as UTF-8 and re-encoded by put_wcs, which also
    // handles line ends. A narrow stream gets the bytes unchanged apart from those line ends.
    if (enc_ != text_enc_t::narrow) return put_wcs(str_from_utf8(s).c_str());
    std::string bytes(s);
    if (text_) {
        std::string crlf;
        for (char c : bytes) {
            if (c == '\n') crlf.push_back('\r');
            crlf.push_back(c);
        }
        bytes.swap(crlf);
    }
    return put_bytes(bytes);
}

int CQvFile::vwprintf(const char16_t* fmt, fmt_args args) {
    if (!fmt) return -1;
    Str s = str_vfmt(fmt, args);
    // The length is that of the formatted text, before LF becomes CR LF on the way out.
    return put_wcs(s.c_str()) ? s.len() : -1;
}

int CQvFile::vprintf(const char* fmt, fmt_args args) {
    if (!fmt) return -1;
    StrA s = stra_vfmt(fmt, args);
    return put_str(s.c_str()) ? s.len() : -1;
}

bool CQvFile::read_scan_line(std::u16string& line) {
    int c = get_wc();
    // False only when nothing is left at all; an empty line still returns true and consumes its
    // LF.
    if (c < 0) return false;
    while (c >= 0 && c != u'\n') {
        line.push_back(static_cast<char16_t>(c));
        c = get_wc();
    }
    return true;
}

int CQvFile::vwscanf(const char16_t* fmt, scan_args args) {
    std::u16string line;
    if (!fmt || !read_scan_line(line)) return -1;
    // The whole line is already consumed, so input the format does not use is lost: after reading
    // one number from "12 34", the next scan starts on the following line.
    return wcs_vscan(Str(line).c_str(), fmt, args);
}

int CQvFile::vscanf(const char* fmt, scan_args args) {
    std::u16string line;
    if (!fmt || !read_scan_line(line)) return -1;
    return wcs_vscan(Str(line).c_str(), str_from_utf8(fmt).c_str(), args);
}

// ---- primitives ----

int file_read_line(CQvFile& f, Str& out, int32_t capacity) {
    std::u16string line;
    int c = -1;
    // The capacity includes room for a terminator, so 5 allows four units, LF included, and a
    // longer line continues at the next call. The 64-bit arithmetic keeps the subtraction from
    // overflowing.
    while (static_cast<int64_t>(line.size()) < static_cast<int64_t>(capacity) - 1) {
        c = f.get_wc();
        if (c < 0) break;
        line.push_back(static_cast<char16_t>(c));
        if (c == u'\n') break;
    }
    // Even an empty line has brought its LF by now, so no units means the end (-1) or a read error
    // (-2), while an empty line returns 0.
    if (line.empty()) {
        out.assign(u"");
        return f.error() ? -2 : -1;
    }
    if (line.back() == u'\n') line.pop_back();
    out.assign_view(line);
    return static_cast<int>(line.size());
}

bool file_read_chars(CQvFile& f, Str& out, int32_t capacity) {
    std::u16string text;
    // Unlike file_read_line this does not stop at LF; reaching the end early still counts as
    // success.
    for (int64_t i = 0; i < static_cast<int64_t>(capacity) - 1; ++i) {
        int c = f.get_wc();
        if (c < 0) break;
        text.push_back(static_cast<char16_t>(c));
    }
    out.assign_view(text);
    return !f.error();
}

// ---- whole files ----

bool file_read_text(Str& out, const Str& name, int32_t flags) {
    // Cleared first, so a failed open leaves an empty text rather than the old one.
    out.assign(u"");
    if (flags & fo_bytes_utf8) {
        std::string bytes;
        if (!open_bytes(name, flags, bytes)) return false;
        out.assign_view(decode_bytes_utf8(std::move(bytes), (flags & fo_binary) == 0));
        return true;
    }
    CQvFile f;
    if (!f.open(name, flags, share_deny_none)) return false;
    // The stream is read to its end, not to the size found at opening, so nothing is cut or overrun.
    std::u16string text;
    bool ok = read_all_units(f, text);
    out.assign_view(text);
    return ok;
}

bool file_read_lines(std::vector<Str>& out, const Str& name, int32_t flags) {
    // Lines are gathered apart and appended at the end, so a failed open leaves the caller's
    // vector unchanged.
    std::vector<Str> lines;
    if (flags & fo_bytes_utf8) {
        std::string bytes;
        if (!open_bytes(name, flags, bytes)) return false;
        split_lines(decode_bytes_utf8(std::move(bytes), (flags & fo_binary) == 0), lines);
    } else {
        CQvFile f;
        if (!f.open(name, flags, share_deny_none)) return false;
        std::u16string text;
        read_all_units(f, text);
        split_lines(text, lines);
    }
    for (Str& l : lines) out.push_back(std::move(l));
    // The whole vector is cleaned, including what the caller had in it.
    if (flags & fo_clean) str_lines_clean(out);
    return true;
}

bool file_read_first_line(const Str& name, Str& out, int32_t flags) {
    std::u16string line;
    if (flags & fo_bytes_utf8) {
        CQvFile f;
        if (!f.open(name, flags, share_deny_none)) return false;
        std::string bytes;
        // Cutting at the byte LF cannot split a character, because UTF-8 uses that value for
        // nothing else.
        for (int c; (c = std::getc(f.file)) >= 0 && c != '\n';) bytes.push_back(static_cast<char>(c));
        // Only a file with nothing to read fails here; an empty first line has moved the position
        // past its LF and returns true.
        if (bytes.empty() && std::feof(f.file) && f.tell() <= 0) return false;
        line = decode_bytes_utf8(std::move(bytes), (flags & fo_binary) == 0);
        // The LF was cut off before decoding, so the CR LF folding had no pair to find and the CR
        // is removed here.
        if ((flags & fo_binary) == 0 && !line.empty() && line.back() == u'\r') line.pop_back();
    } else {
        CQvFile f;
        if (!f.open(name, flags, share_deny_none)) return false;
        int c = f.get_wc();
        if (c < 0) return false;
        while (c >= 0 && c != u'\n') {
            line.push_back(static_cast<char16_t>(c));
            c = f.get_wc();
        }
    }
    out.assign_view(line);
    if (flags & fo_clean) out.trim();
    return true;
}

std::optional<std::vector<std::uint8_t>> file_read_all(const Str& name) {
    CQvFile f;
    // With fo_binary alone no mark is skipped and no line end translated, so the bytes come out as
    // stored. An empty file gives an empty vector, not nullopt.
    if (!f.open(name, fo_binary, share_deny_none)) return std::nullopt;
    std::string bytes;
    if (!f.read_rest_bytes(bytes)) return std::nullopt;
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

bool file_read_split(const Str& name, std::vector<Str>& out, int32_t flags) {
    Str text;
    if (!file_read_text(text, name, flags)) return false;
    // Cleared only after a successful read, so a failure keeps the caller's lines; on success they
    // are replaced, not extended.
    out.clear();
    std::u16string_view v = text.view();
    std::size_t start = 0;
    for (;;) {
        auto lf = v.find(u'\n', start);
        // "a\n\nb\n\n" is cut into "a", "", "b", "" and ""; the loop below then drops the empty
        // ends but keeps the one in the middle. An empty file ends with no lines.
        out.emplace_back(v.substr(start, lf == std::u16string_view::npos ? std::u16string_view::npos : lf - start));
        if (lf == std::u16string_view::npos) break;
        start = lf + 1;
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    return true;
}

std::optional<std::string> text_encode(std::u16string_view text, int32_t enc) {
    std::u16string wide = with_crlf(text);
    std::string bytes;
    switch (enc) {
    case fe_narrow: {
        bool fits = true;
        for (char16_t c : wide) fits = fits && c <= 0xFF;
        // One unit above 0xFF switches the whole text to marked UTF-8, and CQvFile::open
        // recognises that mark in a plain text read. A text with 0xE9 stays narrow, one with
        // 0x20AC does not.
        if (!fits) return "\xEF\xBB\xBF" + plat::utf16_to_u8(wide);
        bytes.reserve(wide.size());
        for (char16_t c : wide) bytes.push_back(static_cast<char>(c));
        return bytes;
    }
    case fe_utf16_bom:
    case fe_utf16:
        bytes.reserve(wide.size() * 2 + 2);
        if (enc == fe_utf16_bom) bytes = "\xFF\xFE";
        for (char16_t c : wide) append_le16(bytes, c);
        return bytes;
    case fe_utf8_bom: return "\xEF\xBB\xBF" + plat::utf16_to_u8(wide);
    case fe_utf8: return plat::utf16_to_u8(wide);
    // An unknown encoding yields no bytes, so file_write_text returns false before the target file
    // is touched.
    default: return std::nullopt;
    }
}

bool file_write_text(const Str& text, const Str& name, int32_t enc) {
    auto bytes = text_encode(text.view(), enc);
    return bytes && atomic_write_file(name, *bytes);
}

bool file_write_bytes(const Str& name, const void* data, std::size_t count) {
    // A null pointer is accepted with a count of 0, which asks for an empty file.
    if (!data && count > 0) return false;
    return atomic_write_file(name, data, count);
}
