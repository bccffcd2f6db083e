-- The guide's topics, read once when the guide first opens. Entries stand in tree order; "lv" is
-- the depth (0 at the top), "open" shows the children at first, "has_d_hdr" marks a text that
-- brings its own heading. The topics "u_blds", "abis", "races", "feats" and "spls" get their
-- children from the rules. Names and texts are the language's globals.
hlp = {
  { k = "start", n = hlp_start, d = hlp_start_d, open = 1 },
  { k = "hlp_play", n = hlp_play, d = hlp_play_d, lv = 1 },
  { k = "hlp_arena", n = hlp_arena, d = hlp_arena_d, lv = 1 },
  { k = "hlp_adv", n = hlp_adv, d = hlp_adv_d, lv = 1 },
  { k = "hlp_keys", n = hlp_keys, d = hlp_keys_d, lv = 1, flags = 1 },
  { k = "hlp_rules", n = hlp_rules, d = hlp_rules_d, open = 1 },
  { k = "abis", n = hlp_abis, d = hlp_abis_d, lv = 1 },
  { k = "races", n = hlp_races, d = hlp_races_d, lv = 1 },
  { k = "u_blds", n = hlp_blds, d = hlp_blds_d, lv = 1 },
  { k = "feats", n = hlp_feats, d = hlp_feats_d, lv = 1 },
  { k = "spls", n = hlp_spls, d = hlp_spls_d, lv = 1 },
  { k = "hlp_combat", n = hlp_combat, d = hlp_combat_d, lv = 1 },
  { k = "hlp_rest", n = hlp_rest, d = hlp_rest_d, lv = 2 },
  { k = "hlp_supplies", n = hlp_supplies, d = hlp_supplies_d, lv = 2 },
  { k = "skls", n = hlp_skls, d = hlp_skls_d, lv = 1 },
  { k = "atk_bns_inc", n = hlp_atk_bns, d = hlp_atk_bns_d, lv = 2 },
  { k = "buss", n = hlp_buss, d = hlp_buss_d, lv = 2 },
  { k = "credits", n = hlp_credits, d = hlp_credits_d, has_d_hdr = 1 },
}
