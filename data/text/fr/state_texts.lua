-- Textes français des montants de l'état du jeu et des lignes d'état.

s_date_f = "Jour %d"
s_cur_date_time = "Date et heure"
s_cur_date_time_d = "Le mois, le jour du mois et l'heure. Un mois compte 30 jours."

gp2 = "Pièces d'or"
gp2_d = "L'argent du groupe, dépensé dans les boutiques, en frais et en services."
glory_pts_nd = "Points de gloire"
glory_pts_nd_d = "Gagnés dans l'arène et dépensés pour ses améliorations."
s_wt_lb = "Poids (livres)"
s_wt_lb_d = "Le poids en livres."
s_time_consume_h = "Temps nécessaire (heures)"
s_time_consume_h_d = "Les heures qui passent à l'horloge du jeu."
reputation_nd = "Réputation"
reputation_nd_d = "À quel point le groupe est connu dans le pays ; certains ne traitent qu'avec un groupe connu."

s_axp = "Rang dans la guilde"
