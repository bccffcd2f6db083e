// The file object and the whole-file readers and writers with their text encodings.
//
// Text files are read by their byte-order mark where the open flags ask for it: FF FE UTF-16LE,
// EF BB BF UTF-8, no mark one byte per character; FE FF is refused. In text mode CR LF reads as LF
// and LF is written as CR LF. Whole files are written to a temporary file and renamed into place.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/str.h"

// File open flags of file_open and the whole-file readers.
inline constexpr int32_t fo_write = 0x1;  // write only
inline constexpr int32_t fo_read_write = 0x2;  // read and write (r+) when fo_write and fo_create are clear
inline constexpr int32_t fo_create = 0x100;  // create: "w" with fo_truncate, else "a"
inline constexpr int32_t fo_truncate = 0x200;  // truncate (with fo_create)
inline constexpr int32_t fo_text = 0x4000;  // text file (no effect on the mode)
inline constexpr int32_t fo_binary = 0x8000;  // binary mode: no line-end translation
inline constexpr int32_t fo_unicode = 0x10000;  // encoding by byte-order mark (written as UTF-16LE with FF FE)
inline constexpr int32_t fo_utf16le = 0x20000;  // UTF-16LE
inline constexpr int32_t fo_utf8 = 0x40000;  // UTF-8
inline constexpr int32_t fo_clean = 0x20000000;  // readers: trim lines, drop "//" comments and empty lines
inline constexpr int32_t fo_bytes_utf8 = 0x40000000;  // readers: read the bytes and decode them from UTF-8

// File write encodings of file_write_text.
inline constexpr int32_t fe_narrow = 0;  // one byte per character, CR LF
inline constexpr int32_t fe_utf16_bom = 1;  // FF FE then UTF-16LE, CR LF
inline constexpr int32_t fe_utf8_bom = 2;  // EF BB BF then UTF-8, CR LF
inline constexpr int32_t fe_utf16 = 3;  // UTF-16LE without mark, CR LF
inline constexpr int32_t fe_utf8 = 4;  // UTF-8 without mark, CR LF

// Share mode every caller passes (deny none); kept for the callers' sake, POSIX has no share modes.
inline constexpr int32_t share_deny_none = 0x40;

// Input/output object: the abstract file with byte and text operations.
class io_t {
public:
    io_t() = default;
    io_t(const io_t&) = delete;
    io_t& operator=(const io_t&) = delete;

    // Writes count items of size bytes; returns the items written.
    virtual std::size_t write(const void* data, std::size_t size, std::size_t count) = 0;
    // Reads count items of size bytes; returns the items read.
    virtual std::size_t read(void* data, std::size_t size, std::size_t count) = 0;
    virtual ~io_t() = default;
    // Moves the byte position (origin as for fseek); true on success.
    virtual bool seek(int64_t offset, int origin) = 0;
    // The byte position; -1 when unknown.
    virtual int64_t tell() = 0;
    // Put wide chars: writes a wide text in the file's encoding; true when the write did not fail.
    virtual bool put_wcs(const char16_t* s) = 0;
    // Put string: writes a narrow (UTF-8) text; true when the write did not fail.
    virtual bool put_str(const char* s) = 0;
    // Formatted wide output; the characters written, -1 on failure.
    virtual int vwprintf(const char16_t* fmt, fmt_args args) = 0;
    // Formatted narrow output; the bytes written, -1 on failure.
    virtual int vprintf(const char* fmt, fmt_args args) = 0;
    // Formatted wide input over the next line; the fields stored, -1 at the end of the file.
    virtual int vwscanf(const char16_t* fmt, scan_args args) = 0;
    // Formatted input with a narrow format over the next line.
    virtual int vscanf(const char* fmt, scan_args args) = 0;

    template <typename... A>
    int wprintf(const char16_t* fmt, const A&... a) {
        const fmt_arg packed[] = {fmt_arg(a)..., fmt_arg()};
        return vwprintf(fmt, fmt_args(packed, sizeof...(A)));
    }
    template <typename... A>
    int printf(const char* fmt, const A&... a) {
        const fmt_arg packed[] = {fmt_arg(a)..., fmt_arg()};
        return vprintf(fmt, fmt_args(packed, sizeof...(A)));
    }
    template <typename... P>
    int wscanf(const char16_t* fmt, P*... p) {
        const scan_arg packed[] = {scan_arg(p)..., scan_arg()};
        return vwscanf(fmt, scan_args(packed, sizeof...(P)));
    }
    template <typename... P>
    int scanf(const char* fmt, P*... p) {
        const scan_arg packed[] = {scan_arg(p)..., scan_arg()};
        return vscanf(fmt, scan_args(packed, sizeof...(P)));
    }

    // Peek string: the NUL-terminated byte string at the position (at most 1023 bytes); the position stays.
    const char* peek_str();
    // Read string: bytes up to a NUL, n bytes or a failed read, terminated in place; the bytes read.
    int read_str(char* buf, int n);
    // Skip string: reads up to and including the next NUL; the bytes read, 0 when the first read fails.
    int skip_str();

protected:
    // Mark: the position peek_str started from.
    int32_t mark = -1;
    // Text buffer of peek_str.
    char text_buf[1024] = {};
};

// File closer: closes a C stream.
struct file_closer_t {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
// File pointer: an owned C stream.
using file_ptr_t = std::unique_ptr<std::FILE, file_closer_t>;

// File open mode: the mode text of a set of open flags ("r", "r+", "a", "a+", "w", "w+", then "t" or
// "b", then ", ccs=UNICODE", ", ccs=UTF-8" or ", ccs=UTF-16LE").
std::string file_open_mode(int32_t flags);
// File open: opens a stream by the flags' access mode (bytes; the text layer is CQvFile's).
file_ptr_t file_open(const Str& name, int32_t flags, int32_t share = share_deny_none);

// Text encodings of an open stream.
enum class text_enc_t : uint8_t { narrow, utf8, utf16le };

// The file object: a stream opened with an explicit text encoding.
class CQvFile : public io_t {
public:
    CQvFile() = default;
    CQvFile(const Str& name, int32_t flags, int32_t share = share_deny_none);
    ~CQvFile() override;

    // Opens (closing an open stream first); true when the stream is open.
    bool open(const Str& name, int32_t flags, int32_t share = share_deny_none);
    // Closes the stream.
    void close();
    // True while a stream is open.
    bool is_open() const { return file != nullptr; }
    // Text encoding in use (after the byte-order mark was read or written).
    text_enc_t encoding() const { return enc_; }
    // True when the stream reported a read or write error.
    bool error() const;

    // Get wide char: the next character (UTF-16 unit) with text-mode CR LF folding; -1 at the end.
    int get_wc();
    // Read rest bytes: appends every byte from the position to the end; false on a read error.
    bool read_rest_bytes(std::string& out);

    std::size_t write(const void* data, std::size_t size, std::size_t count) override;
    std::size_t read(void* data, std::size_t size, std::size_t count) override;
    bool seek(int64_t offset, int origin) override;
    int64_t tell() override;
    bool put_wcs(const char16_t* s) override;
    bool put_str(const char* s) override;
    int vwprintf(const char16_t* fmt, fmt_args args) override;
    int vprintf(const char* fmt, fmt_args args) override;
    int vwscanf(const char16_t* fmt, scan_args args) override;
    int vscanf(const char* fmt, scan_args args) override;

    // File: the stream, null when closed.
    std::FILE* file = nullptr;
    // Size in bytes found at opening (low 32 bits), -1 when nothing was there.
    int32_t size = -1;
    // Name it was opened with.
    Str name;

private:
    // Decodes the next unit without line-end folding; -1 at the end.
    int decode_unit();
    // Writes encoded bytes; false on failure.
    bool put_bytes(const std::string& bytes);
    // Reads the rest of the current line (without its LF) for the scanners; false at the end.
    bool read_scan_line(std::u16string& line);

    file_ptr_t owned_;                    // owner of file
    text_enc_t enc_ = text_enc_t::narrow; // encoding of the text layer
    bool text_ = true;                    // text mode: CR LF <-> LF
    int ahead_ = -1;                      // unit read ahead after a CR
    int low_ = -1;                        // low surrogate still to deliver
};

// File read line: one line up to capacity - 1 units, one trailing LF removed; the length,
// -1 at the end of the file, -2 on a read error.
int file_read_line(CQvFile& f, Str& out, int32_t capacity);
// File read chars: up to capacity - 1 units or the end; true unless the stream reported an error.
bool file_read_chars(CQvFile& f, Str& out, int32_t capacity);

// File read text: the whole file as one text (out emptied first); false when it cannot be opened.
bool file_read_text(Str& out, const Str& name, int32_t flags);
// File read lines: appends the file's lines (LF removed); false when it cannot be opened.
bool file_read_lines(std::vector<Str>& out, const Str& name, int32_t flags);
// File read first line: the first line; false when the file cannot be opened or is empty.
bool file_read_first_line(const Str& name, Str& out, int32_t flags);
// File read all: the file's bytes; nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> file_read_all(const Str& name);
// File read split: the whole text cut at LF, empty lines at the end removed; false when unreadable.
bool file_read_split(const Str& name, std::vector<Str>& out, int32_t flags);

// File write text: replaces a file with a text in an encoding (fe_*). With fe_narrow a text holding a
// character above 255 is written as UTF-8 after the mark EF BB BF, which the readers decode again.
bool file_write_text(const Str& text, const Str& name, int32_t enc);
// File write bytes: replaces a file with the bytes; true when every byte was written.
bool file_write_bytes(const Str& name, const void* data, std::size_t count);
// File write all: file_write_bytes under the name the save code uses.
inline bool file_write_all(const Str& name, const void* data, std::size_t count) {
    return file_write_bytes(name, data, count);
}
// Text encode: the bytes that file_write_text writes for a text; nothing for an unknown encoding.
std::optional<std::string> text_encode(std::u16string_view text, int32_t enc);
