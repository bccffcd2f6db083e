-- The terrains of the generated world, by id (exactly 0 to 21; other keys are skipped).
--   n    name (shown on the map and in its tooltips; translations replace it)
--   c    colour on the world overview, 0xAARRGGBB
--   mov  walk class: 1 road, 2 plain, 3 hard, 4 and 5 harder, 6 obstacle (nothing walks there)
-- Terrain sprite sheets are "gfx/wld/wt_<id, two digits>".

_wld_terrs_db = {
  -- 0 a cell not painted yet; 1 the land the generator paints first; 2 the fields around towns;
  -- 6 tundra; 9-11 and 14-16 the two mixed kinds, rim to core; 17-21 not land, 20 and 21 the sea.
  [0]  = { n = "Unpainted",      c = 0xFF101010, mov = 6 },
  [1]  = { n = "Grassland",      c = 0xFF7DB84A, mov = 2 },
  [2]  = { n = "Fields",         c = 0xFFC8C060, mov = 2 },
  [3]  = { n = "Meadow",         c = 0xFF98C860, mov = 2 },
  [4]  = { n = "Light forest",   c = 0xFF3E8A3A, mov = 3 },
  [5]  = { n = "Scrubland",      c = 0xFFA8A850, mov = 3 },
  [6]  = { n = "Tundra",         c = 0xFFB8C8C0, mov = 3 },
  [7]  = { n = "Forest",         c = 0xFF2E7A32, mov = 3 },
  [8]  = { n = "Deep forest",    c = 0xFF1F5A26, mov = 4 },
  [9]  = { n = "Hills",          c = 0xFFA89860, mov = 3 },
  [10] = { n = "Rocky hills",    c = 0xFF8C7A5A, mov = 4 },
  [11] = { n = "Mountains",      c = 0xFF7A6A5A, mov = 5 },
  [12] = { n = "Swamp",          c = 0xFF5A6A40, mov = 5 },
  [13] = { n = "Marsh",          c = 0xFF6A7A50, mov = 4 },
  [14] = { n = "Steppe",         c = 0xFFB8B070, mov = 2 },
  [15] = { n = "Desert",         c = 0xFFE0C890, mov = 3 },
  [16] = { n = "Dunes",          c = 0xFFD8B070, mov = 4 },
  [17] = { n = "Lake",           c = 0xFF4A8AD0, mov = 6 },
  [18] = { n = "River",          c = 0xFF3A7AC0, mov = 6 },
  [19] = { n = "Bog pools",      c = 0xFF4A4A3A, mov = 6 },
  [20] = { n = "Coastal water",  c = 0xFF2E5FA8, mov = 6 },
  [21] = { n = "Deep sea",       c = 0xFF1A3C78, mov = 6 },
}

-- Colour of the roads on the world overview, 0xAARRGGBB.
wld_road_c = 0xFFC8A070
