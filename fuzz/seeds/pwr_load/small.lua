_pwrs_potion = { 126, 3 }
pwrs2 = {
  [1] = { k = 'a', n = 'A', clss = 5, lv = 3, lvs = { 2, 7 }, req_pwrs2 = { 2, 1 }, abis = { 13 }, req_ex = { -1, 2, 7, 3 } },
  [2] = { k = 'b', cost = 1, dmgs = '2d6+1f;1d4/2+0/5+0c', conds = '!a,2;x,m', conds_add = { 1 }, area_dur = '1d4', key_req = 1 },
  [3] = { k = 'c', cost = 0, flags = 0x10, lv = 2, spl = 3, conds_self = '-y', u_flags = 'undead' },
}
