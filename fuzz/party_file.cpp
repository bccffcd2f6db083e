// Fuzz target: arbitrary text as a party document read at every depth and written again, and as
// the lines of a recruit list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/kv_doc.h"
#include "base/utf.h"
#include "units/u_pty.h"
#include "units/u_recruits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Str text = str_from_utf8_view(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int32_t depth : {pty_read_name, pty_read_ids, pty_read_all}) {
        kv_doc_t doc;
        doc.parse_text(text);
        plyr_pty_t& p = plyr_pty();
        p.clear();
        std::vector<int32_t> ids;
        pty_read(p, doc, ids, depth);
        kv_doc_t out;
        pty_write(p, out);
    }
    std::vector<Str> lines;
    size_t at = 0;
    const std::u16string_view v = text.view();
    while (at <= v.size()) {
        const size_t nl = v.find(u'\n', at);
        lines.emplace_back(v.substr(at, nl == std::u16string_view::npos ? v.npos : nl - at));
        if (nl == std::u16string_view::npos) break;
        at = nl + 1;
    }
    rec_parse(lines);
    rec_text();
    rec_clear_all();
    return 0;
}
