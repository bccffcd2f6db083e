-- Arena upgrades (five levels each, bought with glory) and one-off upgrades, in the order of the
-- upgrades dialog. "pct" is the percentage each level adds; "upd" the upgrade a one-off belongs
-- to, "rk" the level of it needed first, "lv" the party level needed.
_arn_upds = { 1, 2, 3, 4 }

arn_upds_db = {
  [1] = { k = "arn_purse", gk = "glory_64", pct = 10 },
  [2] = { k = "arn_stock", pct = 10 },
  [3] = { k = "arn_haggle", pct = -6 },
  [4] = { k = "arn_fence", pct = 8 },
}

arn_subs_db = {
  [101] = { k = "arn_no_easy", upd = 1, rk = 2, lv = 5 },
  [102] = { k = "arn_cheap_wave", upd = 1, rk = 3 },
  [103] = { k = "arn_torches_1", upd = 2, rk = 1 },
  [104] = { k = "arn_torches_2", upd = 2, rk = 2 },
  [105] = { k = "arn_torches_3", upd = 2, rk = 3 },
  [106] = { k = "arn_torches_4", upd = 2, rk = 4 },
  [107] = { k = "arn_braziers_1", upd = 2, rk = 2 },
  [108] = { k = "arn_braziers_2", upd = 2, rk = 3 },
  [109] = { k = "arn_braziers_3", upd = 2, rk = 4 },
  [110] = { k = "arn_braziers_4", upd = 2, rk = 5, lv = 10 },
  [401] = { k = "arn_shelf_1", upd = 3, rk = 1 },
  [402] = { k = "arn_shelf_2", upd = 3, rk = 2 },
  [403] = { k = "arn_shelf_3", upd = 3, rk = 3 },
  [404] = { k = "arn_shelf_4", upd = 3, rk = 4, lv = 8 },
  [405] = { k = "arn_shelf_5", upd = 3, rk = 5, lv = 12 },
  [406] = { k = "arn_crate_1", upd = 4, rk = 1 },
  [407] = { k = "arn_crate_2", upd = 4, rk = 2 },
  [408] = { k = "arn_crate_3", upd = 4, rk = 3 },
  [409] = { k = "arn_crate_4", upd = 4, rk = 4, lv = 8 },
  [410] = { k = "arn_crate_5", upd = 4, rk = 5, lv = 12, ex = 1 },
}
