// Fuzzes the scanner: the first half of the input is the format, the second half the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/str.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const size_t cut = units.size() / 2;
    const std::u16string fmt = units.substr(0, cut), text = units.substr(cut);
    int32_t i1 = 0, i2 = 0;
    int64_t big = 0;
    double d = 0;
    float f = 0;
    Str s;
    StrA a;
    char16_t c = 0;
    void* p = nullptr;
    const Str subject(text.c_str());
    subject.scan(fmt.c_str(), &i1, &s, &big, &d, &a, &c, &f, &p, &i2);
    subject.scan(fmt.c_str(), &s, &i1);
    return 0;
}
