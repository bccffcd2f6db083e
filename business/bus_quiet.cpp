/*
 * Defines the shared quiet switch, which starts off, at 0.
 */
#include "business/bus_quiet.h"

int32_t bus_evts_quiet = 0;
