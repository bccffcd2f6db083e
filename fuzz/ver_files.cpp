// Fuzz target: versioned line files of arbitrary bytes through every line reader, and every line
// through the list readers of key/value lines.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/utf.h"
#include "base/ver_files.h"
#include "fuzz_file.h"

// Writes the input to a temporary file, because the readers take a path, then runs each reader on
// that same file. The line vector and the key/value document they share feed the two loops at the
// end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen(fuzz_tmp_file("lines").c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    // Closing flushes the buffered bytes, so the readers below find the whole input on disk.
    std::fclose(f);
    Str path = str_from_utf8(fuzz_tmp_file("lines").c_str());
    std::vector<Str> lines;
    Str rest, hdr;
    int32_t n = 0;
    kv_doc_t doc;
    read_versioned_lines(path, "my_pty", lines, 0, 1);
    read_versioned_lines_s(path, "tgrs", rest, lines, 0, 5);
    read_versioned_lines_n(path, "jobs", lines, n, 3);
    read_versioned_kv(path, "my_pty", doc, 0, 1);
    read_named_lines(path, "site", rest, lines);
    file_read_hdr_min(path, hdr, lines, 1);
    file_begins_with(path, "my_pty v");
    file_read_rows_hdr(path, lines);
    pt_t pt{};
    std::vector<int32_t> ints;
    for (const Str& line : lines) {
        line_kv_int_list(line, "pcs", ints);
        line_kv_item_list(line, "bag", [](const Str&) { return true; });
    }
    // The keys come from the document itself, so the point reader is asked for names the input
    // really produced.
    for (auto& kv : doc.top)
        kv_get_pt(doc, utf8_from_wcs(kv.first.view()).c_str(), pt);
    return 0;
}
