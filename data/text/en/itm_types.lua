-- Item types, weapon flags, item materials and unique items.
--
-- itm_types and wpn_flags: the texts of the built-in type and weapon-flag records, by number
-- (the keys are fixed by the program; n name, d description).
--
-- itm_mats, by material id. Fields: k key (required); n name; d description; sd note on the item
-- card; cost and wt price and weight factors of items other than arms and armour (1 keeps the
-- template's figure; a missing factor counts as 0); rare rarity value; drop weight as a chest
-- material; ore; bar crafting id; flags 0x1 random material of loot, 0x2 offered by crafting,
-- 0x1000 (the crafting bar replaces steel 5130) and 0x2000 (it replaces planks 5210). Ids 8 to 12 have rules of their own in the program.
--
-- unique_itms, by unique id. Fields: k key; b key of the base template; n name; d description
-- (all four required); bns enhancement; es comma-separated item-effect keys (the first four count).

itm_types = {
  [0] = { n = "", d = "" },
  [1] = { n = "Weapon", d = "Held in the main hand, or in the off hand when light enough." },
  [2] = { n = "Shield", d = "Carried in the off hand to turn blows aside." },
  [3] = { n = "Ammunition", d = "Arrows, bolts and stones for a launcher, or weapons made to be thrown." },
  [4] = { n = "Armour", d = "Worn on the body; the heavier it is, the more it hinders." },
  [5] = { n = "Headgear", d = "Helmets, hats, circlets and hoods." },
  [6] = { n = "Belt", d = "Belts, sashes and girdles." },
  [7] = { n = "Cloak", d = "Cloaks, capes and mantles." },
  [8] = { n = "Vest", d = "Worn under armour or robes." },
  [9] = { n = "Robe", d = "Worn instead of armour." },
  [10] = { n = "Bracers", d = "Guards for the forearms." },
  [11] = { n = "Gloves", d = "Gloves and gauntlets." },
  [12] = { n = "Boots", d = "Boots, shoes and sandals." },
  [13] = { n = "Eyewear", d = "Masks, lenses and goggles." },
  [14] = { n = "Amulet", d = "Pendants, amulets and necklaces." },
  [15] = { n = "Ring", d = "Worn on a finger; two at most." },
  [16] = { n = "Trinket", d = "Charms and tokens carried about the person; two at most." },
  [17] = { n = "Container", d = "Bags, sacks and chests that hold other things." },
  [18] = { n = "Consumable", d = "Used up when used." },
  [19] = { n = "Stone", d = "Quarried stone for building and crafting." },
  [20] = { n = "Rough gem", d = "An uncut gem, worth more once cut." },
  [21] = { n = "Gem", d = "A cut gem." },
  [22] = { n = "Ore", d = "Mined ore, to be smelted into metal." },
  [23] = { n = "Metal", d = "Bars of smelted metal." },
  [24] = { n = "Wood", d = "Timber for building and crafting." },
  [25] = { n = "Fuel", d = "Something that burns well." },
  [26] = { n = "Cloth", d = "Woven cloth." },
  [27] = { n = "Leather", d = "Tanned hides." },
  [28] = { n = "Common material", d = "A material used in many recipes." },
  [29] = { n = "Rare material", d = "A material sought for magical work." },
  [30] = { n = "Art object", d = "Valued for its beauty and workmanship." },
  [31] = { n = "Miscellaneous", d = "Odds and ends." },
  [32] = { n = "Trap", d = "A hidden device that harms whoever sets it off." },
  [33] = { n = "Trade goods", d = "Bought in one town and sold in another." },
  [34] = { n = "Escape item", d = "Carries its user out of danger." },
}

wpn_flags = {
  [0] = { n = "", d = "" },
  [1] = { n = "Ranged", d = "Strikes from afar, up to its range." },
  [2] = { n = "Reach", d = "Strikes foes two squares away." },
  [3] = { n = "Lash", d = "Strikes foes up to three squares away." },
  [4] = { n = "Light", d = "Easy to wield in the off hand." },
  [5] = { n = "Finesse", d = "Agility can guide its blows instead of strength." },
  [6] = { n = "Brace", d = "Set against a charge, it deals double damage." },
  [7] = { n = "Trip", d = "Can be used to pull a foe off its feet." },
  [8] = { n = "Thrown", d = "Can be thrown at a foe." },
  [9] = { n = "Thrown (heavy)", d = "Can be hurled at a foe." },
  [10] = { n = "Monastic", d = "Favoured by those who fight with open hands." },
}

itm_mats = {
  [1] = { k = "iron", n = "Iron", d = "Plain, dependable iron.", cost = 1, wt = 1, rare = 1, drop = 6, ore = 5030, bar = 5100, flags = 0x2 },
  [2] = { k = "oak", n = "Oak", d = "Heavy seasoned oak.", cost = 1, wt = 1, rare = 1, drop = 10, flags = 0x1000 },
  [3] = { k = "copper", n = "Copper", d = "Soft reddish metal.", cost = 1.2, wt = 1, rare = 1, drop = 3, ore = 5010, bar = 5110, flags = 0x2 },
  [4] = { k = "bronze", n = "Bronze", d = "Copper hardened with tin.", cost = 1.5, wt = 1, rare = 2, drop = 2, bar = 5121, flags = 0x2 + 0x2000 },
  [5] = { k = "silverleaf", n = "Silverleaf", d = "Thin silver hammered over wood.", cost = 3, wt = 1, rare = 3, drop = 1, flags = 0x1000 },
  [6] = { k = "bone", n = "Bone", d = "The bleached bones of some great beast.", cost = 0.8, wt = 0.8, rare = 2, drop = 1 },
  [7] = { k = "goldleaf", n = "Goldleaf", d = "Gilded all over.", cost = 5, wt = 1.1, rare = 4, drop = 0, flags = 0x1000 + 0x2000 },
  [8] = { k = "moonsilver", n = "Moonsilver", d = "Pale metal quenched under the full moon.",
          sd = "Bites deep into creatures that shun the moon, but its edge is softer than steel.",
          cost = 2, wt = 1, rare = 3, drop = 0, ore = 5021, bar = 5141, flags = 0x1 + 0x2 },
  [9] = { k = "skysteel", n = "Skysteel", d = "Steel so light it seems to float.",
          sd = "Lighter and less hindering than common steel.",
          cost = 10, wt = 0.5, rare = 4, drop = 0, bar = 5330, flags = 0x1 + 0x2 + 0x1000 },
  [10] = { k = "deepsteel", n = "Deepsteel", d = "Black steel forged in the roots of the mountains.",
           sd = "Nothing made by common smiths can mar it; armour of it shrugs off blows.",
           cost = 15, wt = 1, rare = 5, drop = 0, bar = 5340, flags = 0x1 + 0x2 + 0x1000 },
  [11] = { k = "ironbark", n = "Ironbark", d = "Wood as hard as iron and half as heavy.",
           sd = "Half the weight of common wood; shields of it are easy to carry.",
           cost = 5, wt = 0.5, rare = 4, drop = 0, bar = 5220, flags = 0x1 + 0x2000 },
  [12] = { k = "starfall", n = "Starfall Iron", d = "Iron from a fallen star, pitted and dark.",
           sd = "Counts as metal wherever metal matters.",
           cost = 8, wt = 1, rare = 5, drop = 0, bar = 5350, flags = 0x2 + 0x1000 },
  -- Chest materials: the plain chest of a lock, and a heavier one chosen by level.
  [1010] = { k = "pine", n = "Pine", d = "Planks of common pine.", cost = 1, wt = 1, rare = 1, drop = 8 },
  [1011] = { k = "steel_bands", n = "Steel Bands", d = "Broad steel bands riveted round the wood.", cost = 1.5, wt = 1.2, rare = 2, drop = 3 },
}

unique_itms = {
  [1] = { k = "u_ring_wanderer", b = "w_ring_brass", n = "The Wanderer's Band", d = "Passed from traveller to traveller; nobody remembers who wore it first.", bns = 1, es = "luck1, spd1" },
  [2] = { k = "u_token_gambler", b = "w_token_copper", n = "Last Coin of Old Brenna", d = "She swore it never landed on the wrong side.", bns = 0, es = "luck2" },
  [3] = { k = "u_mantle_exile", b = "w_mantle_wool", n = "Mantle of the Exiled Prince", d = "Threadbare, but it still carries a faded crest.", bns = 2, es = "save,dflc, er1" },
  [4] = { k = "u_boots_courier", b = "w_boot_road", n = "Courier's Striders", d = "Worn by the fastest messenger of the river towns.", bns = 1, es = "spd1" },
  [5] = { k = "u_pendant_warden", b = "w_pendant_bone", n = "Warden's Talisman", d = "Carved from the antler of a stag that guarded the old wood.", bns = 3, es = "save, hr1, ll_vis" },
  [6] = { k = "u_circlet_seer", b = "w_circlet_tin", n = "Circlet of the Blind Seer", d = "She saw more without her eyes than others with theirs.", bns = 2, es = "wis, dk_vis, cl1, haste1, imx_web, luck1" },
  [7] = { k = "u_swd_dawn", b = "swd_m", n = "Dawnedge", d = "Its blade catches light even in the deepest cave.", bns = 2, es = "f1, kill_ud" },
  [8] = { k = "u_bow_heron", b = "bow_b", n = "Heron's Reach", d = "A tall bow of pale wood that never warps.", bns = 1, es = "dist" },
  [9] = { k = "u_amr_ferryman", b = "amr5", n = "The Ferryman's Mail", d = "Cold to the touch, and it never rusts.", bns = 3, es = "dr1, sr1" },
  [10] = { k = "u_shd_oath", b = "shd2", n = "Oathkeeper's Shield", d = "Sworn oaths are painted on it in a dozen hands.", bns = 2, es = "def1" },
  -- Story rewards: the items that the story keys of item lists hand out.
  [11] = { k = "ltr_invitation_adv", b = "m_letter", n = "Invitation to the Guild", d = "The adventurers' guild asks you to call on them.", es = "luck1" },
  [12] = { k = "bone_crusher", b = "hmr_m", n = "Bone Crusher", d = "The smith's gift: a hammer heavy enough to split a shield.", bns = 1, es = "kill_ud" },
  [13] = { k = "skeleton_ctrl", b = "w_token_copper", n = "Bone Sceptre Shard", d = "It once held a crypt of the dead to its master's will.", es = "luck1" },
  [14] = { k = "ltr_z", b = "m_letter", n = "Letter to Z.", d = "Unsigned, and written in a careful hand.", es = "luck1" },
  [15] = { k = "black_fang", b = "swd_s", n = "Black Fang", d = "A short blade of dark steel taken from the banker's guard.", bns = 2, es = "f1" },
}
