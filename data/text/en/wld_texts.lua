-- English texts of the world map and the game clock.

-- Tiles of the fixed world by number (0 to 6), in the order of their map characters:
-- 1 " " land, 2 "T" forest, 3 "^" hill, 4 "M" mountain, 5 "-" lake, 6 "~" sea.
wld_tiles = {
  [0] = { k = "", n = "", d = "" },
  [1] = { k = "land", n = "Open land", d = "Fields and grassland: a day's march covers the most ground here." },
  [2] = { k = "forest", n = "Forest", d = "Old woods with few paths: each step takes twice as long." },
  [3] = { k = "hill", n = "Hills", d = "Rolling hills and ridges: each step takes twice as long." },
  [4] = { k = "mountain", n = "Mountains", d = "Sheer peaks that no party can cross." },
  [5] = { k = "lake", n = "Lake", d = "Open water without a ford." },
  [6] = { k = "sea", n = "Sea", d = "The sea that surrounds the land." },
}

-- The calendar: the message of a new month (with its number).
s_mon_x = "Month %d begins."

-- The rest: eight hours for one unit of supplies.
rest = "Rest"
rest_d = "The party makes camp for eight hours. One unit of supplies is eaten and every living member wakes fully restored; the fallen stay as they are."
rest_done_msg = "The party has rested and eaten."
rest_fail_short = "No supplies: the party goes hungry."
rest_fail_long = "No supplies are left. The party goes to sleep hungry and every member loses strength."

-- Reputation and relations (a change, then a site's link and a change).
add_reputation_msg = "Reputation %+d"
add_relation_msg = "Relation with %s %+d"

-- The world generator's progress: the heading, then one text per step.
s_mk_wld = "Making the world"
s_mk_wld_find = "Finding a place for a world..."
s_mk_wld_clr = "Clearing the ground..."
s_mk_wld_sea = "Filling the seas..."
s_mk_wld_tdr = "Freezing the northern tundra..."
s_mk_wld_grs = "Sowing the grasslands..."
s_mk_wld_fst = "Planting the forests..."
s_mk_wld_snd = "Spreading the sands..."
s_mk_wld_mtn = "Raising the mountains..."
s_mk_wld_smalls = "Filling in the wilds..."
s_mk_wld_noises = "Scattering hills and marshes..."
s_mk_wld_land = "Surveying the land..."
s_mk_wld_city_road = "Founding the cities and laying the roads..."
s_mk_wld_vlg_dgn = "Settling villages and digging dungeons..."
s_mk_wld_name = "Naming the places..."
s_mk_wld_hos_res = "Placing camps, lairs and resources..."
s_mk_wld_frm_wrk = "Tilling the fields around the towns..."
s_mk_wld_done = "The world is ready."
