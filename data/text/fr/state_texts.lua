-- Textes français des montants de l'état du jeu et des lignes d'état.

s_date_f = "Jour %d"
s_cur_date_time = "Date et heure"
s_cur_date_time_d = "Le mois, le jour du mois et l'heure. Un mois compte 30 jours."

gp2 = "Pièces d'or"
gp2_d = "L'argent du groupe, dépensé dans les boutiques, en frais et en services."
glory_pts = "Points de gloire"
glory_pts_d = "Gagnés dans l'arène et dépensés pour ses améliorations."
s_wt_lb = "Poids (livres)"
s_wt_lb_d = "Le poids en livres."
s_time_consume_h = "Temps nécessaire (heures)"
s_time_consume_h_d = "Les heures qui passent à l'horloge du jeu."
reputation = "Réputation"
reputation_d = "À quel point le groupe est connu dans le pays ; certains ne traitent qu'avec un groupe connu."

s_axp = "Rang dans la guilde"

act_costs = {
  { n = "Aucune" }, { n = "Aucune action" }, { n = "Action de mouvement" }, { n = "Action simple" }, { n = "Action complexe" },
}
amr_types = { { n = "Aucune" }, { n = "Armure légère" }, { n = "Armure intermédiaire" }, { n = "Armure lourde" } }
shd_types = { { n = "Aucun" }, { n = "Petit bouclier" }, { n = "Grand bouclier" }, { n = "Pavois" } }
wpn_cats = { { n = "Aucune" }, { n = "Courante" }, { n = "De guerre" }, { n = "Exotique" }, { n = "Naturelle" } }
wpn_handss = {
  { n = "Sans main" }, { n = "À une main", a = "1M" }, { n = "À deux mains", a = "2M" }, { n = "Aucune" },
  { n = "Arme double", a = "Double" },
}
enc_tpls = {
  { n = "Aucun" }, { n = "Contrôle du terrain" }, { n = "Chef et troupes" }, { n = "Antre du dragon" },
  { n = "Double ligne" }, { n = "Meute de loups" }, { n = "Grande meute" }, { n = "Élites" }, { n = "Garde d'élite" },
}
