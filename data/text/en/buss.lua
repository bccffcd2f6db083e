-- Businesses the party may own in the generated world: their types, the order in which the
-- founding lists offer them, the size and low-medium-high words, and the business states.
--
--   res: size a new business starts with (1 small, 2 medium, 3 large)
--   cap: capital class 1..3 (investment and profit); rsk: risk class 1..3 (profit and events)
--   cft: craft catalogue (0 none, 1 weapons, 4 armour, 111 wondrous items, 113 enchanted
--        equipment, 130 potions); a business with one takes orders instead of making products
--   flags: 0x1 may be run as a mobile business; 0x100000 the site relation grows by 2d4 a month;
--          0x200000 every operating month raises the party's reputation by 1
--   skls: the business skill first (a skill group lets the founder choose a member), then the
--         skills that help it; prds: the goods it makes in a good month

local mob, rel2, rep = 0x1, 0x100000, 0x200000

_bus_tps_db = {
  [11] = { k = "stall", n = "Market Stall", d = "A trestle table and an awning on the market square: cheap to run, little to win.",
           res = 1, cap = 1, rsk = 1, flags = mob, skls = { 3050, 17, 28 }, prds = { 8150, 8410, 8412 } },
  [12] = { k = "caravan", n = "Caravan", d = "Wagons that carry goods between the towns; the roads are not always kind.",
           res = 2, cap = 2, rsk = 3, flags = mob, skls = { 3052, 21, 3 }, prds = { 8150, 8120, 3200 } },
  [13] = { k = "inn", n = "Inn", d = "Beds, a common room and a warm kitchen; travellers speak well of the town.",
           res = 2, cap = 2, rsk = 2, flags = rel2, skls = { 3051, 3033, 17 }, prds = { 8150, 8110 } },
  [14] = { k = "healer", n = "House of Healing", d = "Beds for the sick and the wounded; the whole country hears of it.",
           res = 1, cap = 1, rsk = 1, flags = rep, skls = { 40, 15, 14 }, prds = { 8110 } },
  [15] = { k = "workshop", n = "Workshop", d = "A bench and tools for one of the crafts; the founder picks the craft.",
           res = 1, cap = 2, rsk = 2, skls = { 25, 3050, 11 }, prds = { 8410, 8412, 3230 } },
  [16] = { k = "trading_house", n = "Trading House", d = "Warehouses, ships' shares and a counting room: great gains and great risks.",
           res = 3, cap = 3, rsk = 3, skls = { 3050, 30, 24, 17 }, prds = { 8110, 8120, 8150, 8410 } },
  [17] = { k = "weaponsmith", n = "Weaponsmith", d = "A forge that makes weapons to order.",
           res = 1, cap = 2, rsk = 2, cft = 1, skls = { 4050, 3003 } },
  [18] = { k = "armourer", n = "Armourer", d = "A forge that makes armour and shields to order.",
           res = 1, cap = 2, rsk = 2, cft = 4, skls = { 4060, 3003 } },
  [19] = { k = "bowyer", n = "Bowyer", d = "Bows, crossbows and arrows made to order.",
           res = 1, cap = 1, rsk = 1, cft = 1, skls = { 3005, 4050 } },
  [20] = { k = "enchanter", n = "Enchanter's Tower", d = "Arms and armour laid with lasting magic, to order.",
           res = 2, cap = 3, rsk = 2, cft = 113, skls = { 4070, 12 } },
  [21] = { k = "artificer", n = "Artificer", d = "Rings, cloaks and other wondrous things, to order.",
           res = 2, cap = 3, rsk = 2, cft = 111, skls = { 5020, 12 } },
  [22] = { k = "alchemist", n = "Alchemist", d = "Potions brewed to order.",
           res = 1, cap = 2, rsk = 3, cft = 130, skls = { 3004, 12, 15 } },
}

-- The types the party may found, in the order the choice lists show them.
_pc_bus_tps = { 11, 15, 13, 14, 12, 16, 17, 18, 19, 20, 21, 22 }

-- Low, medium and high; the size words of objects (entries 4-6 name the business sizes).
lmhas = {
  [0] = { k = "lmha_0", n = "None" },
  [1] = { k = "lmha_low", n = "Low" },
  [2] = { k = "lmha_medium", n = "Medium" },
  [3] = { k = "lmha_high", n = "High" },
}
obj_szs = {
  [0] = { k = "obj_sz_0", n = "None" },
  [3] = { k = "obj_sz_t", n = "Tiny" },
  [4] = { k = "obj_sz_s", n = "Small" },
  [5] = { k = "obj_sz_m", n = "Medium" },
  [6] = { k = "obj_sz_l", n = "Large" },
  [7] = { k = "obj_sz_h", n = "Huge" },
  [8] = { k = "obj_sz_g", n = "Gigantic" },
}

-- States of a business and its options.
bus_nrm = "Operating"
bus_rdy = "In preparation"
bus_stp = "Stopped"
bus_brk = "Closed"
bus_nou = "No manager"
s_bus_mob = "Mobile"
s_top_cfg = "Top configuration"
s_stg_con = "Conservative strategy"
s_part_time = "Part time"
s_rpt_cft = "Repeat orders"
s_mrk = "Marked"
