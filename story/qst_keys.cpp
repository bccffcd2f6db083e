/*
 * Forwards key lookups to the quest code, so callers need only a light header.
 */
#include "story/qst_keys.h"

#include "story/qst.h"

int32_t qst_key_id(std::string_view key) { return qst_id_by_key(key); }
