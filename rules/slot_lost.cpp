/*
 * Keeps one program-wide list of lost paths; look-ups need the exact same spelling.
 */
#include "rules/slot_lost.h"

#include <algorithm>

std::vector<Str>& slot_lost_files()
{
    static std::vector<Str> lost;
    return lost;
}

bool slot_file_lost(const Str& path)
{
    const std::vector<Str>& lost = slot_lost_files();
    return std::find(lost.begin(), lost.end(), path) != lost.end();
}
