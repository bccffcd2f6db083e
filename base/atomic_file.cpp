#include "base/atomic_file.h"

#include <cerrno>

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

Str file_keep_aside(const Str& path) {
    const std::string from = path_native(path);
    for (int n = 1; n <= 999; ++n) {
        Str to = n == 1 ? str_cat_wcs(path, u".bad") : str_fmt(u"%s.bad.%d", path, n);
        if (plat::fs_rename_noreplace(from, path_native(to))) return to;
        if (errno != EEXIST) break;
    }
    return Str();
}

int folder_remove_stale_temps(const Str& dir) { return plat::fs_remove_stale_temps_in(path_native(dir)); }
