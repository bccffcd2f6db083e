// Fuzz target: arbitrary bytes as the arena state file, read as an older save (first byte odd) or
// a current one; what is then written must read back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/utf.h"
#include "menus/arn_save.h"
#include "rules/session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    save_ver = (data[0] & 1) != 0 ? 30 : save_ver_current;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    arn_txt_parse(str_from_utf8(bytes.c_str()));
    const Str once = arn_txt_text();
    save_ver = save_ver_current;
    arn_txt_parse(once);
    if (!(arn_txt_text() == once))
        std::abort();
    return 0;
}
