// Settings of the quest tracker (section "Main" of "config.ini").
// Each variable starts at its default; the settings reader may change it at start-up.
#pragma once

#include <cstdint>

// Quest tracker shown ("show_qst_trks").
extern int32_t show_qst_trks;
// Quest tracker expanded ("qst_trks_exp").
extern int32_t qst_trks_exp;
