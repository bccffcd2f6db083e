// Followers in towns and in the party: the hooks they fill at start-up.
#pragma once

// Npcs town bind: the follower lists of the save, the followers' bars of the layout step, and a
// follower's name, face and tooltip texts.
void npcs_town_bind();
