-- Textes français des services de la ville et des sortes de prix du marché.

s_bus_mk = "Fonder une affaire"
s_bus_mk_d = "Monter une affaire au nom du groupe dans cette ville."
supplies = "Provisions"
supplies_d = "Vivres et matériel de camp : le groupe en mange une unité par jour et une par repos."
s_town_svcs_d = "Provisions, composantes de sorts, licence de commerce et autres services de la ville."
s_trn_p_skls = "Former le groupe"
s_trn_p_skls_d = "Les artisans de la ville enseignent une compétence aux membres qui ne l'ont pas."
s_workshops_d = "Les ateliers de la guilde, où le groupe fabrique avec ses propres compétences."
s_workshop = "Atelier"
buy_trade_license_cfm = "Acheter la licence de commerce de cette ville ? Il faut une réputation d'au moins %d, et elle coûte %s."
s_add_pc_adv = "Un nouveau personnage"
s_add_pc_adv_d = "Choisir ou créer un personnage qui rejoint le groupe dans cette aventure."
s_relv_d = "Les membres choisis refont leur personnage depuis le niveau 1, contre paiement."
s_rst_pcs_skls = "Réapprendre les compétences"
s_rst_pcs_skls_d = "Les membres choisis récupèrent leurs points de compétence, contre paiement."
s_add_pcs_skl = "Enseigner au groupe"

price_types = {
  [0] = { k = "", n = "" },
  [1] = { k = "price_type_std", n = "prix normal", d = "Ce que valent les marchandises partout." },
  [2] = { k = "price_type_buy", n = "prix demandé", d = "Ce que demande cette ville." },
  [3] = { k = "price_type_sell", n = "prix offert", d = "Ce que paie cette ville." },
  [4] = { k = "price_type_bought", n = "prix payé", d = "Ce que le groupe a payé." },
}
