-- English texts of the town services and the goods market's price types.

s_bus_mk = "Found a business"
s_bus_mk_d = "Set up a business of the party's own in this town."
supplies = "Supplies"
supplies_d = "Food and camping gear: the party eats one unit a day and one for every rest."
s_town_svcs_d = "Supplies, spell materials, the trade licence and the other services this town sells."
s_trn_p_skls = "Train the party's skills"
s_trn_p_skls_d = "The town's craftsmen teach a skill to the members who lack it."
s_workshops_d = "The guild's workshops, where the party crafts with its own skills."
s_workshop = "Workshop"
buy_trade_license_cfm = "Buy this town's trade licence? It needs a reputation of at least %d and costs %s."
s_add_pc_adv = "A new character joins"
s_add_pc_adv_d = "Pick or make a character who joins the party in this adventure."
s_relv_d = "Chosen members build their characters again from level 1, for a fee."
s_rst_pcs_skls = "Retrain the party's skills"
s_rst_pcs_skls_d = "Chosen members get back the skill points they spent, for a fee."
s_add_pcs_skl = "Teach the party"

price_types = {
  [0] = { k = "", n = "" },
  [1] = { k = "price_type_std", n = "standard price", d = "What the goods are worth anywhere." },
  [2] = { k = "price_type_buy", n = "asking price", d = "What this town asks." },
  [3] = { k = "price_type_sell", n = "offered price", d = "What this town pays." },
  [4] = { k = "price_type_bought", n = "price paid", d = "What the party paid." },
}
