-- Local maps: the tiles of site levels, fields and battle maps, the map templates the generator
-- lays them out from, the templates of each site level and the two battle map lists.
--
-- loc_tiles[id]: k key; n name; mov walking pass class (1 road .. 6 obstacle); vis pass class for
--   flying and sight (mov when left out); op role code (2030 a rock outcrop on battle maps, 3020 to
--   3023 where a party enters a map); itm the item the tile yields (it joins the tile groups of
--   that item's kind); flags.
-- Tile ids are 1000 or more; 8100 (the trees of _lts_tree_s) and 8110 to 8142 (tiles yielding
-- wood, stone and ore, by rarity) are groups that a template may name instead of a tile.

loc_tiles = {
  -- Grounds.
  [1000] = { k = "grass", n = "Grass", mov = 2 },
  [1001] = { k = "earth", n = "Bare earth", mov = 2 },
  [1002] = { k = "path", n = "Dirt path", mov = 1 },
  [1003] = { k = "mud", n = "Mud", mov = 3 },
  [1010] = { k = "cave_floor", n = "Cave floor", mov = 2 },
  [1011] = { k = "gravel", n = "Gravel", mov = 3 },
  -- Water is an obstacle ground: nothing walks through it, but it hides nothing from sight.
  [1020] = { k = "deep_water", n = "Deep water", mov = 6, vis = 2 },
  [1021] = { k = "shallows", n = "Shallows", mov = 4 },
  -- Walls and borders.
  [1100] = { k = "rock_wall", n = "Rock wall", mov = 6 },
  [1101] = { k = "stalagmite", n = "Stalagmite", mov = 6, vis = 2 },
  [1110] = { k = "thicket", n = "Thick forest", mov = 6 },
  [1111] = { k = "cliff", n = "Cliff", mov = 6 },
  -- Trees.
  [1200] = { k = "oak", n = "Oak", mov = 6, vis = 2 },
  [1201] = { k = "birch", n = "Birch", mov = 6, vis = 2 },
  [1202] = { k = "fir", n = "Fir", mov = 6, vis = 2 },
  [1203] = { k = "dead_tree", n = "Dead tree", mov = 6, vis = 2 },
  -- Obstacles and rough ground.
  [1210] = { k = "bushes", n = "Bushes", mov = 3, op = 2010, flags = 0x4 },
  [1220] = { k = "boulder", n = "Boulder", mov = 6, vis = 2, op = 2030 },
  [1221] = { k = "rubble", n = "Rubble", mov = 3, op = 2010 },
  -- Tiles that yield wood, stone and ore.
  [1300] = { k = "pine_stand", n = "Pine stand", mov = 6, vis = 2, itm = 3240, op = 2020 },
  [1301] = { k = "ironwood", n = "Ironwood tree", mov = 6, vis = 2, itm = 3241, op = 2020 },
  [1310] = { k = "granite", n = "Granite outcrop", mov = 6, vis = 2, itm = 3010, op = 2050 },
  [1311] = { k = "moonmarble", n = "Moonmarble seam", mov = 6, vis = 2, itm = 3011, op = 2050 },
  [1320] = { k = "iron_vein", n = "Iron vein", mov = 6, vis = 2, itm = 3220, op = 2040 },
  [1321] = { k = "starsilver_vein", n = "Starsilver vein", mov = 6, vis = 2, itm = 3221, op = 2040 },
  [1330] = { k = "salt_deposit", n = "Salt deposit", mov = 6, vis = 2, itm = 5320, op = 2060 },
  -- Ways in and out: the generator puts 4010 and 4011 into empty regions, 4020 and 4021 beside a
  -- border; a party entering a map is placed on one by its role.
  [4010] = { k = "stairs_up", n = "Stairs up", mov = 2, op = 3022 },
  [4011] = { k = "stairs_down", n = "Stairs down", mov = 2, op = 3023 },
  [4020] = { k = "trail", n = "Trail", mov = 1, op = 3020 },
  [4021] = { k = "way_out", n = "Way out", mov = 1, op = 3021 },
  -- Trap marks of a field: found, disarmed, triggered and hidden (the generator scatters hidden
  -- traps; flag 0x8 keeps them off the screen until found). A battle map cut from a local map lays
  -- ground over them.
  [4100] = { k = "trap_found", n = "Trap", mov = 2 },
  [4101] = { k = "trap_disarmed", n = "Disarmed trap", mov = 2 },
  [4102] = { k = "trap_triggered", n = "Sprung trap", mov = 2 },
  [4103] = { k = "trap_hidden", n = "Hidden trap", mov = 2, flags = 0x8 },
}

-- The trees that group 8100 picks from.
_lts_tree_s = { 1200, 1201, 1202, 1203 }

-- loc_map_tpls[id]: k key; grnd ground tile; bdr border tile; flags (0x1 corridors join every
--   walkable region, 0x2 a border ring with bites, 0x4 a cave, 0x400 and 0x800 ways in empty
--   regions, 0x1000 and 0x2000 ways beside the border, 0x4000 hidden traps, 0x100000 a wide field,
--   0x200000 a square battle map); grnds, walls, noiss, bdrs: triples {tile or group, lowest
--   percentage, highest percentage}, one percentage of the range drawn for each map.
loc_map_tpls = {
  -- The field of a world cell: meadow with ponds and copses.
  [1] = { k = "meadow", grnd = 1000, flags = 0x1 + 0x4000 + 0x100000,
          grnds = { 1001, 10, 25, 1003, 3, 8, 1020, 2, 6 },
          walls = { 8100, 8, 15, 1220, 1, 3 },
          noiss = { 1210, 2, 5, 8110, 1, 2 } },
  -- A forest clearing ringed by thicket.
  [2] = { k = "clearing", grnd = 1000, bdr = 1110, flags = 0x1 + 0x2 + 0x400 + 0x800 + 0x1000,
          grnds = { 1001, 10, 20, 1002, 3, 6 },
          walls = { 8100, 5, 12, 1220, 1, 3 },
          noiss = { 1210, 2, 4, 8140, 1, 2 },
          bdrs = { 8100, 30, 60, 1111, 5, 15 } },
  -- A cave with ore in its walls.
  [3] = { k = "cave", grnd = 1010, bdr = 1100, flags = 0x1 + 0x4 + 0x400 + 0x800 + 0x2000 + 0x4000,
          grnds = { 1011, 10, 20 },
          walls = { 1101, 3, 6 },
          noiss = { 8130, 1, 3, 8120, 1, 2, 1330, 0, 1 } },
  -- A wood of a timber site: trees in thickets, a way out beside the thicket.
  [4] = { k = "wood", grnd = 1000, bdr = 1110, flags = 0x1 + 0x2,
          grnds = { 1001, 5, 15, 1002, 2, 5 },
          walls = { 8100, 10, 18 },
          noiss = { 1210, 2, 5, 8110, 2, 4 },
          bdrs = { 8100, 40, 70 } },
  -- An open quarry pit below its cliffs, stone in the rim and on the floor.
  [5] = { k = "quarry", grnd = 1011, bdr = 1111, flags = 0x1 + 0x2,
          grnds = { 1001, 10, 25 },
          walls = { 1220, 3, 6 },
          noiss = { 8120, 2, 4, 1221, 2, 5 },
          bdrs = { 8120, 5, 10 } },
  -- A dug pit of mud and pools: coal, peat, kilns and tar.
  [6] = { k = "pit", grnd = 1001, bdr = 1111, flags = 0x1 + 0x2,
          grnds = { 1003, 10, 25, 1020, 2, 5 },
          walls = { 8100, 2, 5, 1220, 1, 3 },
          noiss = { 8130, 1, 2, 1221, 2, 4 } },
  -- Battle maps.
  [10] = { k = "btl_meadow", grnd = 1000, flags = 0x1 + 0x200000,
           grnds = { 1001, 10, 20 },
           walls = { 8100, 4, 10, 1220, 1, 3 },
           noiss = { 1210, 2, 5 } },
  [11] = { k = "btl_stony", grnd = 1001, flags = 0x1,
           grnds = { 1011, 10, 20 },
           walls = { 1220, 4, 8 },
           noiss = { 1221, 3, 6 } },
  [20] = { k = "btl_cave", grnd = 1010, bdr = 1100, flags = 0x1 + 0x4,
           noiss = { 1011, 5, 10, 1101, 2, 4 } },
  [21] = { k = "btl_thicket", grnd = 1000, bdr = 1110, flags = 0x1 + 0x2,
           walls = { 8100, 3, 8 },
           bdrs = { 8100, 40, 70 } },
  -- The story battles' fields: the wyrmlings' glade, the spike pit, Corvane's yard, the bank's vault.
  [1110] = { k = "btl_glade", grnd = 1000, bdr = 1110, flags = 0x1 + 0x2 + 0x200000,
             grnds = { 1001, 10, 20 },
             walls = { 8100, 4, 8 },
             bdrs = { 8100, 40, 60 } },
  [1120] = { k = "btl_yard", grnd = 1001, flags = 0x1 + 0x200000,
             grnds = { 1003, 5, 10 },
             walls = { 1220, 3, 6 },
             noiss = { 1210, 2, 4 } },
  [1130] = { k = "btl_pit", grnd = 1010, bdr = 1100, flags = 0x1 + 0x4,
             noiss = { 1011, 5, 10, 1101, 3, 6 } },
  [1220] = { k = "btl_vault", grnd = 1011, bdr = 1100, flags = 0x1 + 0x200000,
             walls = { 1101, 2, 4 } },
  -- A fight on a site's level below the surface: a cave with gravel, rubble and stalagmites.
  [1210] = { k = "btl_site_lyr", grnd = 1010, bdr = 1100, flags = 0x1 + 0x4,
             grnds = { 1011, 10, 20 },
             noiss = { 1221, 2, 5, 1101, 2, 4 } },
  -- A fight in a dungeon room: stone floor walled in, with rubble and the odd pillar of rock.
  [1310] = { k = "btl_dgn_room", grnd = 1010, bdr = 1100, flags = 0x1 + 0x2,
             grnds = { 1011, 5, 15 },
             walls = { 1101, 2, 4 },
             noiss = { 1221, 3, 6 } },
  -- The level of a site that no range of its type holds.
  [9000] = { k = "plain", grnd = 1001, flags = 0x1,
             grnds = { 1003, 5, 10 } },
}

-- loc_tp_map_infos[site type]: template, first level, template, first level, ..., last level.
-- Every site type that opens a local map has its list: a type without one gets a plain level
-- with no way in.
loc_tp_map_infos = {
  -- Ruins: a clearing for the first three levels, caves below down to level 8.
  [6] = { 2, 1, 3, 4, 8 },
  -- Timber: woodland, oak, pine and ironwood, three levels deeper into the wood.
  [22] = { 4, 1, 3 },
  [23] = { 4, 1, 3 },
  [24] = { 4, 1, 3 },
  [25] = { 4, 1, 3 },
  -- Stone: quarry, marble, gems and salt: the open pit, then workings below.
  [26] = { 5, 1, 3, 3, 6 },
  [27] = { 5, 1, 3, 3, 6 },
  [28] = { 5, 1, 3, 3, 6 },
  [29] = { 5, 1, 3 },
  -- Mines: the pithead's clearing for the first three levels, galleries below down to level 12.
  [30] = { 2, 1, 3, 4, 12 },
  [31] = { 2, 1, 3, 4, 12 },
  [32] = { 2, 1, 3, 4, 12 },
  [33] = { 2, 1, 3, 4, 12 },
  -- Coal pit, peat bog, charcoal kilns and tar pit: the diggings, the coal pit with seams below.
  [34] = { 6, 1, 3, 3, 6 },
  [35] = { 6, 1, 2 },
  [36] = { 6, 1, 2 },
  [37] = { 6, 1, 2 },
}

-- Battle map templates: the basic list for every party, the advanced list opening one template a
-- level from party level 5 on.
_bsc_btl_maps = { 10, 11 }
_adv_btl_maps = { 20, 21 }
