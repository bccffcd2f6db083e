-- Sites of the world: their types, the town sizes and the town scene's tabs, and the texts that
-- describe sites.

-- Site types by row (0 to 91). k names the pictures ("gfx/wld/<k>", "_<n>" for variants);
-- n is the name shown when a site has none of its own; d describes the type.
-- Rows 1-4 are towns and forts, 5-7 and 40-44 dungeons, 8-13 and 50-59 small sites with an event,
-- 14-21 and 60-79 farms, fishing grounds and other places that are not entered, 22-37 resource
-- sites, 80-91 the kind codes that searches use in place of a type.
wsite_types = {
  [0] = { k = "", n = "Place", d = "" },
  [1] = { k = "vlg", n = "Village", d = "A small farming settlement with a tavern, a market and a smith." },
  [2] = { k = "cty", n = "City", d = "A walled city with every kind of trade." },
  [3] = { k = "cpt", n = "Capital", d = "The seat of a realm, the richest of cities." },
  [4] = { k = "frt", n = "Fort", d = "A garrison that guards the roads of its city." },
  [5] = { k = "cave", n = "Cave", d = "A dark cave where monsters make their lair." },
  [6] = { k = "ruin", n = "Ruin", d = "The broken halls of a forgotten keep." },
  [7] = { k = "pillbox", n = "Old bunker", d = "A sunken stone bunker of some long war." },
  [8] = { k = "tent", n = "Tent", d = "A lonely camp by the road." },
  [9] = { k = "cabin", n = "Cabin", d = "A woodcutter's cabin." },
  [10] = { k = "house", n = "House", d = "A farmhouse far from any town." },
  [11] = { k = "tower", n = "Tower", d = "A watchtower on a rise." },
  [12] = { k = "manor", n = "Manor", d = "A country manor behind its hedges." },
  [13] = { k = "stronghold", n = "Stronghold", d = "A bandit stronghold." },
  [14] = { k = "farm", n = "Farm", d = "Fields and barns." },
  [15] = { k = "farm_a", n = "Orchard", d = "Rows of fruit trees." },
  [16] = { k = "farm_b", n = "Vineyard", d = "Terraced vines." },
  [17] = { k = "farm_c", n = "Pasture", d = "Herds on open grass." },
  [18] = { k = "fish", n = "Fishing ground", d = "Good water for nets." },
  [19] = { k = "fish_a", n = "Fish weir", d = "A weir of stakes across the shallows." },
  [20] = { k = "fish_b", n = "Oyster bank", d = "Shellfish beds at low tide." },
  [21] = { k = "fish_c", n = "Whaling station", d = "Boats and boiling pots." },
  [22] = { k = "tree", n = "Woodland", d = "Timber for whoever holds the permit." },
  [23] = { k = "tree_a", n = "Oak wood", d = "Hard oak timber." },
  [24] = { k = "tree_b", n = "Pine wood", d = "Tall pines for masts and beams." },
  [25] = { k = "tree_c", n = "Ironwood grove", d = "Rare timber that turns blades." },
  [26] = { k = "rock", n = "Quarry", d = "Building stone." },
  [27] = { k = "rock_a", n = "Marble quarry", d = "Fine white marble." },
  [28] = { k = "rock_b", n = "Gem pit", d = "Rough gems in the clay." },
  [29] = { k = "rock_c", n = "Salt pan", d = "Salt dried by the sun." },
  [30] = { k = "mine", n = "Mine", d = "A shaft into the hill." },
  [31] = { k = "mine_a", n = "Copper mine", d = "Green ore of copper." },
  [32] = { k = "mine_b", n = "Silver mine", d = "A rich silver vein." },
  [33] = { k = "mine_c", n = "Gold mine", d = "The dream of every prospector." },
  [34] = { k = "coal", n = "Coal pit", d = "Coal for the smiths." },
  [35] = { k = "coal_a", n = "Peat bog", d = "Peat cut in blocks." },
  [36] = { k = "coal_b", n = "Charcoal kilns", d = "Wood burnt slowly to charcoal." },
  [37] = { k = "coal_c", n = "Tar pit", d = "Black pitch for ships." },
  [40] = { k = "dcave", n = "Cavern", d = "A cavern deep under the hills." },
  [41] = { k = "druin", n = "Ruins", d = "Crumbled walls over cellars." },
  [42] = { k = "dtemple", n = "Temple", d = "A temple of a forgotten god." },
  [43] = { k = "dtomb", n = "Tomb", d = "A sealed tomb." },
  [44] = { k = "dtower", n = "Tower", d = "A wizard's tower." },
  [50] = { k = "camp", n = "Camp", d = "A camp in the wild." },
  [51] = { k = "shrine", n = "Shrine", d = "A wayside shrine." },
  [52] = { k = "well", n = "Old well", d = "A well in the middle of nowhere." },
  [53] = { k = "mill", n = "Mill", d = "A mill by a stream." },
  [54] = { k = "hut", n = "Hut", d = "A hermit's hut." },
  [55] = { k = "grave", n = "Graveyard", d = "Old graves behind a fence." },
  [56] = { k = "wreck", n = "Wreck", d = "A wreck on the shore." },
  [57] = { k = "circle", n = "Stone circle", d = "Standing stones." },
  [58] = { k = "bridge", n = "Bridge", d = "A toll bridge." },
  [59] = { k = "inn", n = "Inn", d = "A roadside inn." },
  [60] = { k = "crossing", n = "Crossroads", d = "Where roads meet." },
  [61] = { k = "ford", n = "Ford", d = "A shallow crossing." },
  [62] = { k = "pass", n = "Pass", d = "A mountain pass." },
  [63] = { k = "landmark", n = "Landmark", d = "A place travellers steer by." },
  [70] = { k = "works", n = "Works", d = "Workshops outside a town." },
  [71] = { k = "estate", n = "Estate", d = "A large estate." },
  [72] = { k = "lumber", n = "Lumber camp", d = "Woodcutters at work." },
  [73] = { k = "port", n = "Harbour", d = "Piers and warehouses." },
  [80] = { k = "any", n = "Any site", d = "" },
  [81] = { k = "twn", n = "Town", d = "" },
  [82] = { k = "dgn", n = "Dungeon", d = "" },
  [83] = { k = "res", n = "Resource site", d = "" },
  [84] = { k = "msc", n = "Small site", d = "" },
  [85] = { k = "crs", n = "Crossroads", d = "" },
  [86] = { k = "spc", n = "Special place", d = "" },
  [87] = { k = "qst", n = "Quest marks", d = "" },
  [88] = { k = "blk", n = "Blinking marks", d = "" },
  [89] = { k = "ply", n = "Your party", d = "" },
  [90] = { k = "npc", n = "World parties", d = "" },
  [91] = { k = "nam", n = "Site names", d = "" },
}

-- Town sizes by number (1 to 8); b is the brief that a town's description uses.
town_szs = {
  [1] = { k = "town_sz_thorp", n = "Thorp", b = "a thorp of a few families" },
  [2] = { k = "town_sz_hamlet", n = "Hamlet", b = "a hamlet" },
  [3] = { k = "town_sz_village", n = "Village", b = "a village" },
  [4] = { k = "town_sz_small_town", n = "Small town", b = "a small town" },
  [5] = { k = "town_sz_large_town", n = "Large town", b = "a large town" },
  [6] = { k = "town_sz_small_city", n = "Small city", b = "a small city" },
  [7] = { k = "town_sz_large_city", n = "Large city", b = "a large city" },
  [8] = { k = "town_sz_metropolis", n = "Metropolis", b = "a metropolis" },
}
town_sz_0 = "Settlement"

-- Tabs of the town scene (entry 1 is the first tab); the name is the tab's caption.
town_tabs = {
  [1] = { k = "town_tab_town", n = "Town" },
  [2] = { k = "town_tab_tavern", n = "Tavern" },
  [3] = { k = "town_tab_hire", n = "Hire" },
  [4] = { k = "town_tab_market", n = "Market" },
  [5] = { k = "town_tab_smith", n = "Smith" },
  [6] = { k = "town_tab_shop", n = "Shop" },
  [7] = { k = "town_tab_temple", n = "Temple" },
}

-- Names of the fixed world's sites by id; a site without an entry shows its type's name.
wld_1_sites_text = {
  [1] = "Draydale",
  [2] = "Bunker of Larkholm",
  [3] = "Hartholm",
  [8] = "Embermere",
  [9] = "Bunker of Kilwell",
  [10] = "Stanwatch",
  [11] = "Hartton",
  [12] = "Stanbrook",
  [14] = "Fort Ashdale",
  [16] = "Ashwell",
  [19] = "Fenholm",
  [20] = "Fort Rookmoor",
  [23] = "Fengate",
  [24] = "Larkmere",
  [26] = "Caldhold",
  [31] = "Cordale",
  [34] = "Ruins of Stanwell",
  [36] = "Bunker of Goldby",
  [37] = "Goldstead",
  [39] = "Caldholm",
  [43] = "Yarhold",
  [45] = "Glencross",
  [46] = "Fort Ulhold",
  [48] = "Caldmere",
  [51] = "Fort Emberholm",
  [53] = "Fort Bringate",
  [55] = "Froststead",
  [57] = "Ruins of Dunmarch",
  [58] = "Ruins of Penstead",
  [59] = "Bunker of Hollhold",
  [61] = "Cave of Dundale",
  [62] = "Penhold",
  [63] = "Dunhaven",
  [64] = "Hollbrook",
  [66] = "Fort Brammoor",
  [67] = "Bunker of Cormarch",
  [69] = "Ulbrook",
  [71] = "Fort Hartby",
  [73] = "Cave of Thornwell",
  [75] = "Norton",
  [76] = "Cormoor",
  [77] = "Ashwick",
  [78] = "Bramwell",
  [79] = "Velwick",
  [81] = "Cave of Brinhaven",
  [84] = "Cave of Corfield",
  [87] = "Rookmarch",
  [95] = "Yarwell",
  [96] = "Elmwood",
  [97] = "Rookstead",
  [101] = "Hollhaven",
  [102] = "Hollfield",
  [104] = "Bunker of Thornford",
  [105] = "Cave of Elmford",
  [106] = "Yarford",
  [107] = "Ruins of Hartstead",
  [108] = "Fort Wendcross",
  [112] = "Dunmoor",
  [113] = "Ruins of Quenmere",
  [114] = "Ruins of Glenton",
  [115] = "Hartdale",
  [116] = "Fenbury",
  [117] = "Bramby",
  [118] = "Wendbrook",
  [119] = "Thornwatch",
  [120] = "Cave of Oakwell",
}

-- Texts of sites: tooltips, descriptions, services and the journey.
s_site_mon_cfm = "Monsters guard this place."
leave = "Leave"
s_mon_cls = "Monsters are close!"
s_created_f = "%s opened"
s_adv_guild = "Adventurers' guild"
s_adv_guild_d = "An adventurers' guild: quests for the party and its members' ranks."
s_cft_guild = "Crafters' guild"
s_cft_guild_d = "A crafters' guild: recipes, tools and masters for hire."
s_bank_d = "A bank: the party's account and its store of items."
trade_license = "Trade licence"
trade_license_d = "The party holds this town's trade licence and may deal at its market."
s_warehouse_d = "A warehouse where the party keeps goods."
s_mrkd = "Marked"
s_mrkd_d = "You marked this place on the map."
s_facs = "Facilities"
s_lyr_d = "level %d"
town_sz = "Size"
town_sz_d = "The size of the settlement: it sets its wealth and what its traders carry."
population = "inhabitants"
population_d = "How many people live here."
prosperity = "prosperity"
prosperity_d = "How well the town is doing, 0 to 100: richer towns have more gold."
relation = "relation"
relation_d = "How the town sees the party, -100 to 100."
s_buss = "Your businesses"
specialties = "Specialties"
s_qsts = "Quests"
s_qsts_nd = "The quests and jobs the party holds. On the world map a click on one travels there; elsewhere it opens the quest log."
belongs_to = "Belongs to"
belongs_to_d = "The city whose lord rules this place."
jurisdictions = "Rules over"
jurisdictions_d = "The villages and forts this city rules."
last_visit_date = "Last visit"
s_restock = "New goods"
s_res_respawn = "Monsters return"
s_next_reset = "Changes"
unvisited = "Not visited yet"
s_own_site = "You own this site."
s_have_pl = "You hold a permit for this site."
s_no_pl = "You hold no permit for this site."
s_occupied_by_mob = "Monsters have taken this site."
fort_brief = "%s guards the roads of %s."
local_specialties = "Local specialties"

town_prosperity_0 = "{town_name} is {town_sz_brief} in ruin: empty houses and hungry faces (%d)."
town_prosperity_20 = "{town_name} is {town_sz_brief} that has seen better days (%d)."
town_prosperity_40 = "{town_name} is {town_sz_brief} that makes do (%d)."
town_prosperity_60 = "{town_name} is {town_sz_brief} with busy streets (%d)."
town_prosperity_80 = "{town_name} is a thriving place, {town_sz_brief} (%d)."
town_prosperity_100 = "{town_name} is {town_sz_brief} at the height of its wealth (%d)."
town_relation_0 = "The people here hardly know you (%d)."
town_relation_20 = "The people here greet you kindly (%d)."
town_relation_40 = "You are welcome here (%d)."
town_relation_60 = "You are well liked here (%d)."
town_relation_80 = "The town counts you among its friends (%d)."
town_relation_100 = "The town holds you in the highest honour (%d)."
town_relation_20_ = "The people here eye you warily (-%d)."
town_relation_40_ = "You are not welcome here (-%d)."
town_relation_60_ = "Doors shut as you pass (-%d)."
town_relation_80_ = "The town wants you gone (-%d)."
town_relation_100_ = "The town counts you among its enemies (-%d)."

-- Parts of the generated world's names, separated by ";". A dungeon pattern takes its noun
-- for "%s".
town_prefs = "Ash;Bram;Cald;Dun;Elm;Fen;Gold;Hart;Iver;Kil;Lark;Mar;Nor;Oak;Pen;Rook;Stan;Thorn;Vel;Wend"
town_suffs = "ford;wick;stead;mere;ton;bury;holm;by;dale;wood;gate;haven;moor;field;cross;well"
dgn_adjs = "The Dark %s;The Lost %s;The Silent %s;The Sunken %s;The Cursed %s;The Old %s"
cave_nouns = "Caverns;Grotto;Hollow;Deeps"
ruins_nouns = "Ruins;Halls;Keep;Walls"
temple_nouns = "Temple;Sanctum;Shrine;Chapel"
tomb_nouns = "Tomb;Crypt;Barrow;Vault"
tower_nouns = "Tower;Spire;Watch;Pinnacle"

-- The town scene: the tabs' main buttons, the trade notices and the service buttons.
town_btn_exit = "Leave town"
town_btn_exit_d = "Leave the town and return to the world map."
town_btn_qst = "Take job"
town_btn_qst_d = "Take the selected job."
town_btn_hire = "Hire"
town_btn_hire_d = "Hire the selected character into the party."
town_btn_deal = "Trade"
town_btn_deal_d = "Click an item to buy or sell it: Ctrl takes the whole stack, Shift asks how many."
take_quest_cfm = "Take this job?"
s_lack_town_gp_ = "The town cannot pay that much."
s_mat_to_bank_f = "%d spell materials were put into the bank."
s_abort_qst = "Give up a job"
s_abort_qst_d = "Give up a job taken in this town."
s_resurrect = "Resurrect"
s_resurrect_d = "Raise a fallen party member."
pty_box = "Party's goods"
town_buy_p = "Price:"
town_sell_p = "The town pays:"
s_make_bus = "Found a business"
s_trade_licence = "Buy a trade licence"
s_supplies = "Buy supplies"
s_town_svcs = "Town services"
s_train_pty_skls = "Train the party's skills"
s_rsv_pcs = "Reserve characters"
s_workshops = "Workshops"
