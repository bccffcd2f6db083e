#include "platform/zh_map.h"

#include <memory>
#include <mutex>

#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace {

// Transliterator instance: made once, because building ICU's rule set is costly.
icu::Transliterator* hans_hant() {
    static std::unique_ptr<icu::Transliterator> inst;
    static std::once_flag once;
    std::call_once(once, [] {
        UErrorCode err = U_ZERO_ERROR;
        inst.reset(icu::Transliterator::createInstance("Hans-Hant", UTRANS_FORWARD, err));
        if (U_FAILURE(err)) inst.reset();
    });
    return inst.get();
}

// Map one piece: the transliterated text, or empty when the service fails.
bool map_piece(icu::Transliterator& tr, std::u16string_view in, std::u16string& out) {
    icu::UnicodeString s(in.data(), static_cast<int32_t>(in.size()));
    tr.transliterate(s);
    if (s.isBogus()) return false;
    out.assign(reinterpret_cast<const char16_t*>(s.getBuffer()), static_cast<size_t>(s.length()));
    return true;
}

}  // namespace

std::u16string zh_to_traditional(std::u16string_view text) {
    std::u16string in(text);
    icu::Transliterator* tr = hans_hant();
    if (!tr || in.empty()) return in;
    std::u16string out;
    if (map_piece(*tr, in, out) && out.size() == in.size()) return out;
    // The whole text changed length: map character by character and keep those that would not fit.
    std::u16string res = in;
    for (size_t i = 0; i < in.size(); ++i) {
        size_t n = (i + 1 < in.size() && (in[i] & 0xFC00) == 0xD800 && (in[i + 1] & 0xFC00) == 0xDC00) ? 2 : 1;
        std::u16string one;
        if (map_piece(*tr, std::u16string_view(in).substr(i, n), one) && one.size() == n)
            res.replace(i, n, one);
        i += n - 1;
    }
    return res;
}
