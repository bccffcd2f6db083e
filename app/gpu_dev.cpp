/*
 * Judges by the names of device entries alone and opens none.
 */
#include "app/gpu_dev.h"

#include <system_error>

bool gpu_device_present(const std::filesystem::path& dev)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(dev / "nvidiactl", ec))
        return true;
    // A missing or unreadable directory sets ec, which ends the loop without throwing.
    for (fs::directory_iterator it(dev / "dri", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0)
            return true;
    }
    return false;
}
