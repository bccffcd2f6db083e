-- English texts of the talks.

end_talk = "(Leave)"

-- Hedra on the road (quest 1004). Narration stands outside the quotation marks.
tlk_hr_1_a = "A woman in a road-stained cloak steps out from the hedge. \"Hold there. You are the ones the reeve sent?\""
tlk_hr_2_q = "\"Who are you?\""
tlk_hr_2_a = "\"Hedra Quillon. I keep the watch-fires on this road, when there is anyone left to light them.\""
tlk_hr_3_q = "\"What waits on the road ahead?\""
tlk_hr_3_a = "She glances east. \"Smoke over the old mill, three nights running. Nobody who went to look came back.\""
tlk_hr_4_q = "\"Is it bandits?\""
tlk_hr_4_a = "\"Bandits light cook-fires. This burns green.\""
tlk_hr_5_q = "\"Will you help us?\""
tlk_hr_5_a = "Hedra unclasps a circlet set with an owl's-eye stone and presses it into your hand."
tlk_hr_6_q = "\"We will see to the mill.\""
tlk_hr_6_a = "\"Then go before the light fails. I will keep a fire for you.\""
tlk_hr_7_q = "Walk on without a word."
