// Fuzz target: key/value documents parsed from arbitrary text, every getter on every key, and the
// escaped form of every value read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/kv_doc.h"
#include "base/utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kv_doc_t d;
    d.parse_text(str_from_utf8_view(bytes));
    std::vector<std::string> names{""};
    for (auto& kv : d.sections) names.push_back(utf8_from_wcs(kv.first.view()));
    for (const std::string& name : names) {
        if (!d.select(name.c_str())) std::abort();
        for (auto& kv : *d.cur) {
            std::string key = utf8_from_wcs(kv.first.view());
            int32_t i = 0, w = 0, h = 0;
            std::vector<int32_t> v;
            int_map_t m;
            std::vector<pt_t> pts;
            std::vector<std::vector<int32_t>> lists;
            d.get_int(key.c_str(), i);
            d.get_size(key.c_str(), w, h);
            d.get_int_vec(key.c_str(), v);
            d.get_int_map(key.c_str(), m);
            d.get_pt_vec(key.c_str(), pts);
            str_to_int_lists(lists, kv.second.c_str());

            // A value put back through the writer reads back as it was (up to the trimming of ends).
            kv_doc_t w2;
            w2.put_str("k", kv.second);
            kv_doc_t r;
            r.parse_text(w2.out);
            Str back;
            if (r.top.size() != 1 || !r.sections.empty() || !r.get_str("k", back) || !(back == kv.second)) std::abort();
        }
        std::vector<Str> list;
        d.get_str_list(list, name.c_str());
    }
    return 0;
}
