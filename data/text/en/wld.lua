-- The terrains of the generated world, by id (exactly 0 to 21; other keys are skipped).
--   n    name (shown on the map and in its tooltips; translations replace it)
--   c    colour on the world overview, 0xAARRGGBB
--   mov  walk class: 1 road, 2 plain, 3 hard, 4 and 5 harder, 6 obstacle (nothing walks there)
-- Terrain sprite sheets are "gfx/wld/wt_<id, two digits>".

_wld_terrs_db = {
  [0]  = { n = "Deep sea",       c = 0xFF1A3C78, mov = 6 },
  [1]  = { n = "Coastal water",  c = 0xFF2E5FA8, mov = 6 },
  [2]  = { n = "Lake",           c = 0xFF4A8AD0, mov = 6 },
  [3]  = { n = "Grassland",      c = 0xFF7DB84A, mov = 2 },
  [4]  = { n = "Meadow",         c = 0xFF98C860, mov = 2 },
  [5]  = { n = "Farmland",       c = 0xFFC8C060, mov = 2 },
  [6]  = { n = "Light forest",   c = 0xFF3E8A3A, mov = 3 },
  [7]  = { n = "Deep forest",    c = 0xFF25602A, mov = 4 },
  [8]  = { n = "Hills",          c = 0xFFA89860, mov = 3 },
  [9]  = { n = "Rocky hills",    c = 0xFF8C7A5A, mov = 4 },
  [10] = { n = "Mountains",      c = 0xFF7A6A5A, mov = 6 },
  [11] = { n = "Snowy peaks",    c = 0xFFE8E8F0, mov = 6 },
  [12] = { n = "Swamp",          c = 0xFF5A6A40, mov = 5 },
  [13] = { n = "Marsh",          c = 0xFF6A7A50, mov = 4 },
  [14] = { n = "Desert",         c = 0xFFE0C890, mov = 3 },
  [15] = { n = "Dunes",          c = 0xFFD8B070, mov = 4 },
  [16] = { n = "Steppe",         c = 0xFFB8B070, mov = 2 },
  [17] = { n = "Tundra",         c = 0xFFB8C8C0, mov = 3 },
  [18] = { n = "Badlands",       c = 0xFF9A6A4A, mov = 4 },
  [19] = { n = "Volcanic waste", c = 0xFF4A3A3A, mov = 5 },
  [20] = { n = "Glacier",        c = 0xFFD0E8F8, mov = 6 },
  [21] = { n = "Beach",          c = 0xFFE8D8A0, mov = 2 },
}

-- Colour of the roads on the world overview, 0xAARRGGBB.
wld_road_c = 0xFFC8A070
