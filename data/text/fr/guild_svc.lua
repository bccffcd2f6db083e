-- Textes français des services de la guilde des aventuriers.

s_open = "Ouvrir"
s_set_ret = "Choisir comme point de retour"
s_no_room = "aucune place libre"
s_tlping = "Téléportation"
s_tlp_done = "Arrivés."
s_dlving = "Livraison"
s_dlv_done = "Les marchandises ont atteint votre entrepôt."
s_no_ret_dest = "Aucune maison de la guilde où revenir : choisissez d'abord un point de retour."

-- Noms et descriptions des services (la table vient de en/guild.lua).
local fea_texts = {
  [3]  = { "Râtelier de l'intendant", "Chaque usage achète une arme ou une armure de maître dans les réserves de la guilde, à la moitié de sa valeur." },
  [4]  = { "Bon d'armurerie", "Chaque usage achète une arme ou une armure améliorée à l'armurerie de la guilde, à la moitié de sa valeur." },
  [5]  = { "Sceau d'armurerie", "Chaque usage achète une belle arme ou armure enchantée ; le stock de l'armurerie change chaque mois." },
  [6]  = { "Bon du trésor", "Chaque usage achète une arme ou une armure enchantée rare ; le stock du trésor change chaque mois." },
  [7]  = { "Sceau du trésor", "Chaque usage achète une arme ou une armure très rare ; le stock du trésor change chaque mois." },
  [8]  = { "Sceau royal", "Chaque usage achète une arme ou une armure légendaire ; le stock change chaque mois." },
  [9]  = { "Forge de lunargent", "Chaque usage fait reforger un objet choisi en lunargent, à la moitié de sa nouvelle valeur." },
  [10] = { "Forge d'acier céleste", "Chaque usage fait reforger un objet choisi en acier céleste, à la moitié de sa nouvelle valeur." },
  [11] = { "Forge d'acier profond", "Chaque usage fait reforger un objet choisi en acier profond, à la moitié de sa nouvelle valeur." },
  [12] = { "Façonnage en bois de fer", "Chaque usage fait refaire un objet choisi en bois de fer, à la moitié de sa nouvelle valeur." },
  [13] = { "Faveur de l'enchanteur", "Chaque usage augmente d'un l'amélioration d'un objet choisi, à la moitié de sa nouvelle valeur." },
  [14] = { "Équipement du champion", "Chaque usage augmente d'un l'amélioration de tout ce que porte un personnage choisi, à la moitié de la nouvelle valeur." },
  [15] = { "Équipement de la compagnie", "Augmente d'un l'amélioration de tout ce que porte le groupe, à la moitié de la nouvelle valeur." },
  [16] = { "Précepteurs de la guilde", "Un personnage de votre choix apprend jusqu'à deux métiers qu'il n'a pas, 200 pièces d'or chacun au plein tarif." },
  [17] = { "Salle d'embauche", "Engagez jusqu'à deux suivants avec les compétences de votre choix ; ils attendent dans votre réserve." },
  [18] = { "Pierre de passage", "Choisissez une maison de la guilde comme point de retour, et revenez-y de n'importe où." },
  [19] = { "Parchemin d'évasion", "Quitte aussitôt un donjon ou les niveaux sous un site, pour la carte du monde." },
  [20] = { "Courrier de la banque", "Envoie des objets du sac du groupe dans le coffre de votre banque, où que vous soyez." },
}
for id, t in pairs(fea_texts) do
  if _feas_db and _feas_db[id] then _feas_db[id].n, _feas_db[id].d = t[1], t[2] end
end

-- Noms des métiers des suivants (la table vient de en/skls.lua).
local skl_names = {
  [3030] = { "Portage", "Porteur" },
  [3034] = { "Orientation", "Pisteur" },
  [3044] = { "Érudition", "Sage" },
  [4005] = { "Serrurerie", "Crocheteur" },
  [4009] = { "Potions", "Préparateur de potions" },
}
for id, t in pairs(skl_names) do
  if skls and skls[id] then skls[id].n, skls[id].t = t[1], t[2] end
end
