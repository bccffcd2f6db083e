#include "business/bus_ui.h"

#include "business/bus.h"

// Not built yet: empty texts.
Str bus_info_text(const bus_t&, bool) { return {}; }
Str bus_tp_info_text(int32_t, int32_t) { return {}; }
Str bus_tp_desc(int32_t) { return {}; }
Str bus_mgr_text(const bus_t&) { return {}; }
Str bus_special_text(const bus_t&) { return {}; }
Str bus_tp_special_text(const bus_tp_t&) { return {}; }
Str bus_prds_icons(const std::vector<int32_t>&) { return {}; }
Str bus_tp_prds_icons(const std::vector<int32_t>&) { return {}; }
Str bus_status_text(const bus_t&) { return {}; }
Str bus_status_line(const bus_t&) { return {}; }
Str bus_tp_ico_path(int32_t) { return {}; }
Str bus_tp_label32(int32_t) { return {}; }
Str bus_tp_skls_text(int32_t) { return {}; }
Str bus_tp_sec_skls_text(int32_t) { return {}; }
Str bus_premises_text(int32_t, bool) { return {}; }
Str bus_ec_pct_text(int32_t, int32_t) { return {}; }
Str bus_ec_pct_min_text() { return {}; }
Str skl_val_sign_text(int32_t, int32_t) { return {}; }
Str skl_val_text(int32_t, int32_t) { return {}; }
Str u_name_text(const unit_t&) { return {}; }
Str bus_mgr_cand_text(const unit_t&, const bus_t&) { return {}; }
Str bus_spcs_skls_text(const std::vector<int32_t>&) { return {}; }
void bus_txt_bind() {}
