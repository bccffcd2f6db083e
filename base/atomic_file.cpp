#include "base/atomic_file.h"

#include "base/path.h"

atomic_file_t::atomic_file_t(const Str& path) { ok_ = file_.open(path_native(path)); }

bool atomic_file_t::write(const void* data, std::size_t size) {
    if (ok_ && !file_.write(data, size)) ok_ = false;
    return ok_;
}

bool atomic_file_t::commit() {
    if (!ok_) {
        file_.discard();
        return false;
    }
    ok_ = false;
    return file_.commit();
}

bool atomic_write_file(const Str& path, const void* data, std::size_t size) {
    atomic_file_t f(path);
    return f.write(data, size) && f.commit();
}
