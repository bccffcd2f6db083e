// The businesses' slot file "buss.txt": one line per business under a header line, in the current
// layout and in the older one of slots up to save version 43.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"
#include "business/bus.h"

// Save version up to which the older layout (no pss, ras or events; pfs ninth) is read.
inline constexpr int32_t bus_file_old_ver = 43;

// Business file text: the whole "buss.txt" of the list, line breaks as "\n".
Str bus_file_text();
// Business file read: fills the list from the header line and the business lines of a slot of
// that save version. Values past their limits are held or cut, each with a developer line.
void bus_file_read(const Str& hdr, const std::vector<Str>& lines, int32_t ver);
// Save businesses: writes "buss.txt" into the slot folder (UTF-8, CR LF), replacing it whole.
void save_businesses(const Str& folder);
// Load businesses: reads "buss.txt" of the slot folder under the slot's save version; a missing or
// unreadable file leaves the list and last_bus_id as they are.
void load_businesses(const Str& folder);

// Business event record write: "id,seed,months,phase,good", or "id,pmt" for a permanent record.
Str bus_evt_rec_write(const bus_evt_rec_t& r);
// Business event records read: the "evts" field ("_" none; records joined by ";") appended to list.
void bus_evt_rec_read(const Str& text, std::vector<bus_evt_rec_t>& list);
