-- Crafting stock and recipes. The program builds one recipe per weapon and armour of "itms_wpn_amr"
-- and a fixed list of ammunition, metal, flux and fuel recipes from the items below; the table
-- "recipes" adds the rest.
--
-- Stock: 29x0 fuel wood and coal, 50x0 ores, 51x0 ingots (and 5121 bronze, 5141 moonsilver), 5210
-- planks, 5220 ironbark planks, 5310 wood ash, 5321 refined flux, 5330-5350 special ingots, 5420
-- leather, 5520 cloth, 6010-6014 forge fuels. Ingots of materials 9 and 11 are half as heavy and
-- halve what they replace. Each metal of "itm_mats" names its own ingot as its bar.
-- 91101-91106 are the crafting pseudo-items (type 34, never taken from the bag).

local stock = {
  [2910] = { k = "c_kindling", n = "Kindling", d = "Dry sticks and bark for lighting a forge.", t = 25, rare = 1, cost = 1, wt = 2 },
  [2920] = { k = "c_oak_logs", n = "Seasoned Oak", d = "Split oak that burns long and hot.", t = 25, rare = 1, cost = 3, wt = 6 },
  [2930] = { k = "c_black_coal", n = "Black Coal", d = "Coal from deep seams.", t = 25, rare = 2, cost = 6, wt = 4 },
  [2940] = { k = "c_hard_coal", n = "Hard Coal", d = "Shiny coal that barely smokes.", t = 25, rare = 3, cost = 15, wt = 4 },
  [2950] = { k = "c_fire_stone", n = "Fire Stone", d = "A red stone warm to the touch.", t = 29, rare = 4, cost = 40, wt = 2 },
  [2960] = { k = "c_ember_heart", n = "Ember Heart", d = "A coal that never stops glowing.", t = 29, rare = 5, cost = 90, wt = 1 },
  [2970] = { k = "c_sun_ember", n = "Sun Ember", d = "Too bright to look at for long.", t = 29, rare = 6, cost = 200, wt = 1 },
  [5010] = { k = "c_copper_ore", n = "Copper Ore", d = "Green-streaked rock.", t = 22, rare = 1, cost = 2, wt = 5 },
  [5020] = { k = "c_tin_ore", n = "Tin Ore", d = "Dull grey pebbles of tin.", t = 22, rare = 1, cost = 3, wt = 5 },
  [5021] = { k = "c_moon_ore", n = "Moonsilver Ore", d = "Pale ore that shines at night.", t = 22, rare = 3, cost = 20, wt = 5 },
  [5030] = { k = "c_iron_ore", n = "Bog Iron", d = "Rust-brown lumps from the marshes.", t = 22, rare = 1, cost = 3, wt = 5 },
  [5040] = { k = "c_silver_ore", n = "Silver Ore", d = "Rock veined with silver.", t = 22, rare = 2, cost = 12, wt = 5 },
  [5050] = { k = "c_gold_ore", n = "Gold Ore", d = "Quartz with yellow flecks.", t = 22, rare = 3, cost = 30, wt = 5 },
  [5060] = { k = "c_star_ore", n = "Star Ore", d = "Black rock that is cold as ice.", t = 22, rare = 5, cost = 80, wt = 5 },
  [5070] = { k = "c_blue_ore", n = "Blue Ore", d = "A blue crystal in grey stone.", t = 22, rare = 4, cost = 40, wt = 5 },
  [5080] = { k = "c_red_ore", n = "Cinnabar", d = "Red ore that stains the fingers.", t = 22, rare = 4, cost = 40, wt = 5 },
  [5090] = { k = "c_white_ore", n = "White Ore", d = "Chalky ore that rings when struck.", t = 22, rare = 4, cost = 40, wt = 5 },
  [5100] = { k = "c_iron_bar", n = "Iron Ingot", d = "A plain bar of wrought iron.", t = 23, rare = 1, cost = 6, wt = 2 },
  [5110] = { k = "c_copper_bar", n = "Copper Ingot", d = "A bar of soft red copper.", t = 23, rare = 1, cost = 8, wt = 2 },
  [5120] = { k = "c_tin_bar", n = "Tin Ingot", d = "A bar of tin.", t = 23, rare = 1, cost = 10, wt = 2 },
  [5121] = { k = "c_bronze_bar", n = "Bronze Ingot", d = "Copper and tin melted together.", t = 23, rare = 2, cost = 20, wt = 2 },
  [5130] = { k = "c_steel_bar", n = "Steel Ingot", d = "The smith's daily bread.", t = 23, rare = 1, cost = 12, wt = 2 },
  [5131] = { k = "c_fine_steel", n = "Fine Steel Ingot", d = "Steel folded and cleaned again and again.", t = 23, rare = 2, cost = 30, wt = 2 },
  [5140] = { k = "c_silver_bar", n = "Silver Ingot", d = "A bright bar of silver.", t = 23, rare = 2, cost = 40, wt = 2 },
  [5141] = { k = "c_moon_bar", n = "Moonsilver Ingot", d = "A pale bar that gleams in the dark.", t = 23, rare = 3, cost = 60, wt = 2 },
  [5150] = { k = "c_gold_bar", n = "Gold Ingot", d = "Heavy and warm yellow.", t = 23, rare = 3, cost = 90, wt = 2 },
  [5160] = { k = "c_star_bar", n = "Star Ingot", d = "Black metal that drinks the light.", t = 23, rare = 5, cost = 250, wt = 2 },
  [5170] = { k = "c_blue_bar", n = "Blue Ingot", d = "Metal with a blue sheen.", t = 23, rare = 4, cost = 120, wt = 2 },
  [5180] = { k = "c_red_bar", n = "Red Ingot", d = "Metal with a red sheen.", t = 23, rare = 4, cost = 120, wt = 2 },
  [5190] = { k = "c_white_bar", n = "White Ingot", d = "Metal that stays cool in the forge.", t = 23, rare = 4, cost = 120, wt = 2 },
  [5210] = { k = "c_planks", n = "Planks", d = "Sawn and dried boards.", t = 24, rare = 1, cost = 2, wt = 3 },
  [5220] = { k = "c_ironbark_planks", n = "Ironbark Planks", d = "Boards as hard as iron and half as heavy.", t = 24, rare = 4, cost = 60, wt = 1.5 },
  [5310] = { k = "c_wood_ash", n = "Wood Ash", d = "Fine grey ash that cleans molten metal.", t = 28, rare = 1, cost = 2, wt = 1 },
  [5321] = { k = "c_flux", n = "Refined Flux", d = "Salt and ash ground together.", t = 28, rare = 2, cost = 8, wt = 1 },
  [5330] = { k = "c_skysteel_bar", n = "Skysteel Ingot", d = "It seems to want to float away.", t = 23, rare = 4, cost = 150, wt = 1 },
  [5340] = { k = "c_deepsteel_bar", n = "Deepsteel Ingot", d = "Black and heavier than it looks.", t = 23, rare = 5, cost = 220, wt = 2 },
  [5350] = { k = "c_starfall_bar", n = "Starfall Ingot", d = "Pitted iron from the sky.", t = 23, rare = 5, cost = 100, wt = 2 },
  [5420] = { k = "c_leather", n = "Tanned Leather", d = "Supple leather ready for cutting.", t = 27, rare = 1, cost = 3, wt = 2 },
  [5520] = { k = "c_cloth", n = "Bolt of Cloth", d = "Heavy woven linen.", t = 26, rare = 1, cost = 2, wt = 2 },
  [6010] = { k = "c_charcoal", n = "Charcoal", d = "A sack of forge charcoal.", t = 25, rare = 1, cost = 2, wt = 3 },
  [6011] = { k = "c_coke", n = "Coke", d = "Coal baked clean; it burns hotter.", t = 25, rare = 2, cost = 6, wt = 3 },
  [6012] = { k = "c_hot_coke", n = "White Coke", d = "Fuel for the metals that common fires cannot melt.", t = 25, rare = 3, cost = 15, wt = 3 },
  [6013] = { k = "c_ember_coke", n = "Ember Coke", d = "It keeps a forge white-hot for a day.", t = 25, rare = 5, cost = 40, wt = 2 },
  [6014] = { k = "c_sun_coke", n = "Sun Coke", d = "Burns with a sound like wind.", t = 25, rare = 6, cost = 90, wt = 2 },
  [91101] = { k = "cft_source", n = "The item itself", d = "The item being changed or taken apart.", t = 34 },
  [91102] = { k = "cft_enchant", n = "Enchantment", d = "Raises an item to a higher rarity.", t = 34 },
  [91103] = { k = "cft_upgrade", n = "Upgrade", d = "Raises the enhancement of an item.", t = 34 },
  [91104] = { k = "cft_csbow", n = "Composite bow", d = "Lets a strong archer add strength to the damage.", t = 34 },
  [91105] = { k = "cft_mxbow", n = "Mighty crossbow", d = "Makes a crossbow strike harder.", t = 34 },
  [91106] = { k = "cft_bond_slvr", n = "Bond moonsilver", d = "Bonds moonsilver to an item.", t = 34 },
}
for id, rec in pairs(stock) do
  itms[id] = rec
end

-- Recipes. Fields: skl skill; itm output (or 91101..91106); t kind (0 make, -8 change the item,
-- -9 take it apart); dc; h hours (0 computed); n count; rare rarity 0..6 of the enchant, upgrade
-- and take-apart recipes; out2 a second output; ings flat list of item id, count pairs.
recipes = {
  -- Enchanting: to rarity 2..6, and upgrades of items of rarity 2..6.
  { skl = 4070, itm = 91102, t = -8, rare = 2, dc = 15, ings = { 91101, 1, 5310, 2, 5140, 1 } },
  { skl = 4070, itm = 91102, t = -8, rare = 3, dc = 20, ings = { 91101, 1, 5321, 2, 5140, 2 } },
  { skl = 4070, itm = 91102, t = -8, rare = 4, dc = 25, ings = { 91101, 1, 5321, 3, 5150, 1 } },
  { skl = 4070, itm = 91102, t = -8, rare = 5, dc = 30, ings = { 91101, 1, 5321, 4, 5150, 2, 2950, 1 } },
  { skl = 4070, itm = 91102, t = -8, rare = 6, dc = 35, ings = { 91101, 1, 5160, 2, 2960, 1 } },
  { skl = 4070, itm = 91103, t = -8, rare = 2, dc = 15, ings = { 91101, 1, 5140, 1 } },
  { skl = 4070, itm = 91103, t = -8, rare = 3, dc = 18, ings = { 91101, 1, 5140, 2 } },
  { skl = 4070, itm = 91103, t = -8, rare = 4, dc = 20, ings = { 91101, 1, 5150, 1 } },
  { skl = 4070, itm = 91103, t = -8, rare = 5, dc = 25, ings = { 91101, 1, 5150, 2 } },
  { skl = 4070, itm = 91103, t = -8, rare = 6, dc = 30, ings = { 91101, 1, 5160, 1 } },
  -- Taking apart an item of rarity 1..6 gives refined flux, the rarer ones a second output.
  { skl = 4070, itm = 5321, t = -9, rare = 1, dc = 12, ings = { 91101, 1 } },
  { skl = 4070, itm = 5321, t = -9, rare = 2, dc = 15, ings = { 91101, 1 } },
  { skl = 4070, itm = 5321, t = -9, rare = 3, dc = 18, out2 = 5140, ings = { 91101, 1 } },
  { skl = 4070, itm = 5321, t = -9, rare = 4, dc = 20, out2 = 5150, ings = { 91101, 1 } },
  { skl = 4070, itm = 5321, t = -9, rare = 5, dc = 22, out2 = 5150, ings = { 91101, 1 } },
  { skl = 4070, itm = 5321, t = -9, rare = 6, dc = 25, out2 = 5160, ings = { 91101, 1 } },
  -- Bow changes and moonsilver bonding.
  { skl = 4070, itm = 91104, t = -8, dc = 15, ings = { 91101, 1, 5210, 2, 5420, 1 } },
  { skl = 4070, itm = 91105, t = -8, dc = 15, ings = { 91101, 1, 5130, 2, 5420, 1 } },
  { skl = 4070, itm = 91106, t = -8, dc = 20, ings = { 91101, 1, 5141, 2, 5140, 1 } },
  -- More goods.
  { skl = 4040, itm = 5210, dc = 10, ings = { 2920, 1 }, n = 2 },
  { skl = 4040, itm = 5420, dc = 12, ings = { 5430, 2, 5310, 1 } },
  { skl = 4040, itm = 5520, dc = 12, ings = { 3210, 3 } },
  { skl = 4040, itm = 5330, dc = 25, ings = { 5130, 2, 5170, 1, 6012, 1 } },
  { skl = 4040, itm = 5220, dc = 22, ings = { 5210, 2, 3241, 1 } },
  -- The ingots of iron and moonsilver, the bars of their materials.
  { skl = 4040, itm = 5100, dc = 12, ings = { 5030, 2, 2910, 1, 5310, 2 } },
  { skl = 4040, itm = 5141, dc = 20, ings = { 5021, 2, 2940, 1, 5321, 1 } },
  -- Wondrous items: a plain circlet and belt, and their upgrades.
  { skl = 5020, itm = 7050, ings = { 5110, 1, 5140, 1 } },
  { skl = 5020, itm = 7060, ings = { 5520, 2, 5420, 1 } },
  { skl = 5020, itm = 7051, ings = { 5140, 2, 5321, 1 } },
}
