-- Textes français des fenêtres de récit et de tutoriel et de la boîte des règles maison.

s_prev_pg = "Page précédente"
s_next_pg = "Page suivante"

s_hr_omr = "Par défaut"
s_hr_omr_d = "Cocher les règles d'une nouvelle partie. Rien ne change avant la confirmation."
s_hr_ogl = "Tout décocher"
s_hr_ogl_d = "Retirer toutes les coches. Rien ne change avant la confirmation."
s_hr_rst = "Rétablir"
s_hr_rst_d = "Remettre les coches comme les règles sont maintenant."
s_mods_left = "Changements restants"
s_mods_left_d = "Combien de fois encore les règles maison peuvent changer dans cette partie."

s_tuts = "Tutoriel"
tuts_no_show = "Ne plus montrer les tutoriels"
tuts_no_show_d = "Désactiver les conseils du tutoriel. Les réglages peuvent les réactiver."

s_tut_wld_mov = "Voyager|Cliquez sur un lieu de la carte du monde pour vous y rendre. Le groupe suit les routes " ..
  "quand il le peut, et chaque pas prend du temps.\fLes villes, camps et ruines montrent leur nom sous la " ..
  "souris. Cliquez pour y entrer."
s_tut_sup = "Provisions|Le groupe mange ses provisions en voyageant. Sans elles, les membres s'affaiblissent.\f" ..
  "Achetez des provisions au marché avant un long voyage."
s_tut_spl_mat = "Composantes|Les lanceurs utilisent des composantes en préparant leurs pouvoirs après un repos.\f" ..
  "Le marché en vend ; gardez-en dix ou plus."
s_tut_rep = "Réputation|On parle de vos exploits. Un bon nom ouvre des portes : meilleurs prix, travail de " ..
  "guilde et compagnons."
s_tut_combat = "Combat|Chaque unité agit à son tour. Cliquez une case éclairée pour bouger, un ennemi pour " ..
  "l'attaquer.\fLa barre du bas contient les actions et pouvoirs de l'unité.\fQuand tous les ennemis sont " ..
  "tombés ou en fuite, le combat est gagné."
s_tut_cast_spl = "Lancer un pouvoir|Les pouvoirs préparés sont sur la barre d'actions. Choisissez-en un, puis " ..
  "sa cible.\fUn pouvoir épuisé revient après le prochain repos."
s_tut_ao = "Ouvertures|Quitter une case voisine d'un ennemi, ou lancer un pouvoir à côté de lui, lui donne " ..
  "une attaque gratuite.\fÉloignez-vous avec prudence."
s_tut_cir_charge = "Charge|Une unité qui avance en ligne droite et attaque au bout frappe plus fort, mais " ..
  "est plus facile à toucher."
s_tut_cir_flanking = "Prise en tenaille|Deux alliés de part et d'autre d'un ennemi le touchent plus " ..
  "facilement.\fPlacez un second combattant derrière l'adversaire."
s_tut_cir_cover = "Abri|Murs, arbres et unités entre un tireur et sa cible rendent le tir plus difficile.\f" ..
  "Mettez-vous à l'abri quand on vous tire dessus."
s_tut_cir_distracted = "Distraction|Une unité menacée par plusieurs ennemis se défend moins bien.\f" ..
  "Encerclez l'ennemi le plus fort."
s_tut_hard_terr = "Terrain difficile|Gravats, eau et broussailles coûtent le double de mouvement.\f" ..
  "Les cases encore accessibles sont éclairées."
s_tut_arena = "L'arène|Choisissez une rencontre dans la liste et combattez. Chaque victoire rapporte de " ..
  "l'or ; la première victoire sur une rencontre peut aussi rapporter de la gloire.\fEntre deux combats, dépensez votre or et reposez le groupe."
s_tut_glory = "Gloire|Les points de gloire achètent des améliorations de l'arène.\f" ..
  "La liste des améliorations montre leur prix."
s_tut_lvup = "Nouveau niveau|Un membre du groupe a assez d'expérience pour un nouveau niveau.\f" ..
  "Ouvrez sa fiche et choisissez le bouton de niveau pour ses nouvelles capacités."
