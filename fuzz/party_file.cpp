// Fuzz target: arbitrary text as a party document read at every depth and written again, as the
// lines of a recruit list, and arbitrary bytes as the old binary party file (for a list and whole,
// in both item layouts).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/kv_doc.h"
#include "base/txt.h"
#include "base/utf.h"
#include "units/party/u_pty.h"
#include "units/save/u_pty_old.h"
#include "units/make/u_recruits.h"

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
    // Untagged bytes read with the old item records; behind a tag, with the full ones.
    std::vector<uint8_t> tagged{'<', 'p', 't', 'y', '_', '8', '5', '1', '2', '>', 0};
    tagged.insert(tagged.end(), data, data + size);
    for (const std::span<const uint8_t> bytes : {std::span<const uint8_t>(data, size), std::span<const uint8_t>(tagged)})
        for (bool for_list : {true, false}) {
            plyr_pty_t& p = plyr_pty();
            p.clear();
            const old_pty_read_t r = pty_read_old(p, bytes, for_list, 1);
            if (r.at > bytes.size()) __builtin_trap();
            kv_doc_t out;
            pty_write(p, out);
        }
    plyr_pty().clear();
    const std::vector<Str> lines = str_split(text.c_str(), u'\n');
    rec_parse(lines);
    rec_text();
    rec_clear_all();
    return 0;
}
