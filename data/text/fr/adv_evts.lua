-- Événements d'aventure : titres, récits et choix en français (les nombres restent ceux de l'anglais).

local function set(id, t)
  local e = _adv_evts_db and _adv_evts_db[id]
  if type(e) ~= "table" then return end
  for k, v in pairs(t) do e[k] = v end
end

set(1, {
  n = "Un chariot {embourbé|en panne}",
  d = "Juste après la porte, le chariot d'un marchand s'est enfoncé dans la boue. [rd_npc], son propriétaire, supplie qu'on l'aide avant la fermeture du marché.",
  d1 = "Le chariot se dégage et le marchand vous glisse une bourse dans les mains.",
  d0 = "La roue vole en éclats ; le marchand maudit sa chance et la vôtre.",
  [5] = "Sortir la roue de l'ornière ([use_x_skl])",
  [27] = "Pousser ensemble sur le hayon",
  [17] = "[use_x_skl] : convaincre la foule d'aider",
  [-3] = "Pousser de tout son poids",
  [-1] = "Laisser le marchand à sa boue",
})
set(2, {
  n = "Péage à la porte",
  d = "Une bande de durs a pris la porte et réclame un péage à chaque voyageur. Leur chef tapote un coffret marqué d'un [rd_chest_trap].",
  d1 = "La bande se disperse et abandonne son butin.",
  d0 = "Ils prennent ce qu'ils peuvent avant l'arrivée du guet.",
  [20] = "Les fixer jusqu'à ce qu'ils cèdent",
  [-21] = "Laisser un tire-laine subtiliser le coffret",
  [-2] = "Tirer l'épée",
  [-1] = "Payer et passer son chemin",
})
set(3, {
  n = "Un envoyé venu de loin",
  d = "Un envoyé qui ne parle que le [rd_rare_lan] et une langue marchande s'est perdu sur la place. {Elle|Il} cherche un guide jusqu'au gouverneur.",
  d1 = "L'envoyé vous remercie chaleureusement et vous laisse un gage d'amitié.",
  d0 = "L'envoyé s'éloigne sans en savoir davantage.",
  [39] = "Accueillir l'envoyé en chanson ([use_x_skl])",
  [-9] = "Parler à l'envoyé en [lan]",
  [-1] = "Montrer vaguement le haut de la colline",
})
set(4, {
  n = "Fièvre dans la ville basse",
  d = "Une fièvre frappe la ville basse. Les guérisseurs demandent de l'aide et une part du prix de leurs herbes.",
  d1 = "La fièvre tombe au matin. La ville s'en souviendra.",
  d0 = "Malgré vos efforts, la fièvre suit son cours.",
  [15] = "Préparer un remède avec les herbes ([use_x_skl])",
  [-4] = "Lancer un sort de soin",
  [-5] = "Distribuer une potion de soin",
})

s_no_do = "Passer son chemin"
s_use_str = "Employer la force"
s_use_x_skl = "Utiliser %s"
s_lan_cs = "Langue"
s_rac_cs = "Race"
s_cls_cs = "Classe"
s_spellcasting = "Incantation"
s_spellcasting_d = "Lancer un sort adapté au moment."
s_est_tm_csm = "Durée estimée"
s_atl_tm_csm = "Durée réelle"
s_lost = "Perdu"
rewards = "Récompenses"
s_used_x = "a utilisé %s"
