-- Événements d'entreprise : titres, récits et issues en français (les nombres restent ceux de l'anglais).

local function set(id, t)
  local e = _bus_evts_db and _bus_evts_db[id]
  if type(e) ~= "table" then return end
  for k, v in pairs(t) do e[k] = v end
end

set(1, { n = "Au feu !", d = "{Une lampe s'est renversée|Une étincelle a jailli de l'âtre} après la fermeture et l'arrière-boutique a brûlé.", d0 = "Les réparations prendront du temps et de l'argent." })
set(2, { n = "Coup de main", d = "Une bande de {coupe-jarrets|brutes masquées} force la porte de nuit pour emporter la recette.", d0 = "Ils filent avec le coffre.", d1 = "Le personnel barre la porte et les pillards repartent bredouilles." })
set(3, { n = "Racket", d = "Deux hommes {larges d'épaules|couturés de cicatrices} laissent entendre qu'une affaire comme celle-ci a besoin d'amis, moyennant un tribut mensuel.", d0 = "Des vitres volent en éclats et les clients restent chez eux.", d1 = "Les hommes quittent la ville et ne reviennent pas.", d2 = "Les hommes hochent la tête et passent leur chemin, pour l'instant." })
set(4, { n = "Un concurrent s'installe", d = "Un concurrent ouvre {en face|deux portes plus loin} et casse tous les prix.", d0 = "Les clients filent chez le concurrent.", d1 = "La nouveauté du concurrent s'estompe en une semaine." })
set(5, { n = "Grève", d = "Les ouvriers posent leurs outils et réclament un meilleur salaire{| avant la haute saison}.", d0 = "Le travail s'arrête et les ennuis s'étendent.", d1 = "Les ouvriers retournent à leurs établis." })
set(6, { n = "Stock gâté", d = "{L'humidité|Les rats} ont gâché une bonne part du stock.", d0 = "Les marchandises perdues finissent au fumier." })
set(7, { n = "Percepteur", d = "Un commis du trésor découvre un vieil impôt jamais payé.", d0 = "Le commis saisit des marchandises à hauteur de l'impôt.", d1 = "Le commis referme son registre, satisfait.", d2 = "Le commis s'en va en menaçant d'un procès." })
set(8, { n = "Mauvaises rumeurs", d = "Quelqu'un raconte que la marchandise d'ici est {de piètre qualité|volée}.", d0 = "Chaque semaine, les clients se font plus rares.", d1 = "La source des rumeurs est trouvée et réduite au silence." })
set(9, { n = "Peur de la peste", d = "Une rumeur de peste garde la ville enfermée." })
set(10, { n = "Un mois tranquille", d = "Il ne se passe pas grand-chose ; les jours s'écoulent {dans la routine|sans nouvelles}." })
set(11, { n = "Inspection de la guilde", d = "Des inspecteurs de la guilde des artisans demandent à voir le travail et les livres.", d0 = "Les inspecteurs froncent les sourcils mais ne trouvent rien à sanctionner.", d1 = "Les inspecteurs repartent impressionnés." })
set(12, { n = "Travaux de voirie", d = "La rue devant la porte est éventrée pour de nouveaux égouts." })
set(13, { n = "Nouvelle route commerciale", d = "Un maître caravanier ouvre une route qui passe juste devant la porte.", d0 = "Le commerce reprend." })
set(14, { n = "Fête", d = "La fête {des moissons|de la Saint-Jean} remplit les rues d'acheteurs.", d0 = "La foule de la fête dépense sans compter." })
set(15, { n = "Clients fidèles", d = "Un cercle d'habitués n'achète plus qu'ici.", d0 = "Les habitués reviennent tant que les affaires marchent." })
set(16, { n = "Protecteur célèbre", d = "Un {noble|barde} renommé vante l'entreprise en public.", d0 = "On se souviendra de ces louanges." })
set(17, { n = "Offre d'investissement", d = "Un marchand propose une part dans une entreprise qui amènerait de nouveaux clients.", d0 = "L'affaire amène de nouveaux clients.", d2 = "Le marchand hausse les épaules et trouve un autre associé." })
set(18, { n = "Un maître à l'ouvrage", d = "Un maître du métier travaille ici une saison et forme le personnel.", d0 = "Le personnel apprend vite." })
set(19, { n = "Charte royale", d = "La couronne accorde à l'entreprise une charte pour fournir la garnison.", d0 = "La charte apporte des commandes régulières." })
set(20, { n = "Aubaine", d = "Une vieille dette envers l'entreprise est remboursée {avec les intérêts|enfin, en entier}.", d0 = "Les pièces vont droit dans la caisse." })

s_hire_do = "Engager de l'aide"
s_pay_do = "Payer"
s_invs = "Investir"
s_pay_pr = "Payer la protection"
s_pay_inc = "Augmenter les salaires"
s_use_skl = "Utiliser une compétence"
s_get_ex_g = "Recette supplémentaire : %s"
s_pay_rpr = "Réparations : %s"
s_lost_g_ppt = "Perdu : %s"
s_ext_bad = "D'autres ennuis suivent"
s_no_eff = "Aucun effet sur l'entreprise"
s_eff_mons = "En vigueur : mois %d sur %d"
s_eff_1_mon = "En vigueur pour un mois"
s_last_mons = "En vigueur depuis %d mois"
s_pmt_prf_mod = "Modificateur de profit durable : %s"
s_mon_prf_mod = "Modificateur de profit mensuel : %s"
s_prf_3 = "Bons mois : %s"
s_evts = "Événements"
s_skl_1 = "Compétence de l'entreprise"
s_cft_fee = "Frais"
s_mw_pct = "Chance de chef-d'œuvre"
s_ec_pct = "Chance d'enchantement"
s_dlv_date = "Livraison"
s_ccl_cft = "Annuler les commandes"
s_ret_hlf = "La moitié des frais rendue"
