-- Textes français des quêtes scénarisées : la fenêtre de quête, le journal et les quêtes de l'histoire.

qst_new = "Nouvelle quête"
qst_updated_c = "Quête mise à jour"
qst_done = "Quête accomplie"
qst_objs = "Objectifs"
qst_rewards = "Récompenses"

qst_chk_types = {
  [1] = { n = "Or", f = "Réunir %s pièces d'or" },
  [2] = { n = "Réputation", f = "Atteindre une réputation de %s" },
  [3] = { n = "Provisions", f = "Porter %s provisions" },
  [4] = { n = "Objet", f = "Trouver %s" },
  [5] = { n = "Compétence", f = "Avoir quelqu'un compétent en %s" },
  [6] = { n = "Compagnons", f = "Voyager avec %s compagnons" },
  [7] = { n = "Victoires", f = "Gagner %s combats" },
  [8] = { n = "Combat", f = "Gagner le combat %s" },
  [9] = { n = "Nettoyer", f = "Chasser les monstres de %s" },
  [10] = { n = "Livrer", f = "L'apporter à %s" },
  [11] = { n = "Voyage", f = "Se rendre à %s" },
  [12] = { n = "Recherche", f = "Trouver le bon endroit" },
  [13] = { n = "Lieu", f = "Atteindre l'endroit marqué" },
}

qst_txt = {
  q1004_n = "Une lettre pour Harrowmere",
  q1004_d = "L'ancien du village a une tâche pour les nouveaux venus aux bottes solides.",
  q1004_s1_n = "La demande de l'ancien",
  q1004_s1_d = "Écouter ce que veut l'ancien.",
  q1004_s2_n = "La route du sud",
  q1004_s2_d = "Porter la lettre scellée au village du sud.",
  q1004_s2_stip = "La lettre est remise. Il est temps de rentrer.",
}
