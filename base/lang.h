// Language of the run: the code chosen once, the installed languages and the language tests.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"

// Text directory: the text folder "./text/", relative to the program folder.
const Str& text_dir();
// Language code: the current code ("en", "cs", "ct", "fr", "it", "jp", "sp", "bp"), chosen on first use.
const Str& lang_code();
// Language index: 1 "cs", 2 "ct", 3 "fr", 4 "it", 5 "jp", 6 "sp", 7 "bp", 0 for anything else.
int lang_index();
// Language suffix: "_" followed by the code.
const Str& lang_suffix();
// True when the language is Chinese ("cs" or "ct").
bool is_chinese_lang();
// True when the language is East-Asian ("cs", "ct", "jp", "ja", "ko", "vi").
bool is_cjk_lang();
// Language codes: the codes of "langs.txt" whose folder exists, in file order.
const std::vector<Str>& lang_codes();
// Language names: the display names beside lang_codes.
const std::vector<Str>& lang_names();
// Language position: the position of the current code in lang_codes, or -1.
int lang_pos();
// Language image names: the image names to try for a language-specific picture, in order
// (name + suffix, then name + "_cn" for Chinese, then the plain name). The drawing layer takes
// the first that exists.
std::vector<Str> lang_image_names(const Str& name);

// Language choose: the configured code ("lang" of section "Main", else the system language),
// or "en" when its folder does not exist.
Str lang_choose();
// Language from system: the code for the system's language.
Str lang_from_system();
// Language from language id: the code for a Windows-style language id (primary language in the
// low 10 bits, sub-language above).
Str lang_from_lang_id(uint16_t id);
// Language id from locale: the language id of a POSIX locale name such as "fr_CA.UTF-8";
// 0x0409 (English) for names it does not know.
uint16_t lang_id_from_locale(const char* locale);
// Language system id: the language id of the environment (LC_ALL, LC_MESSAGES, then LANG).
uint16_t lang_system_id();
// Language lists read: the codes and names of a "langs.txt" text whose folder exists under a text folder.
void lang_lists_parse(const Str& text, const Str& text_folder, std::vector<Str>& codes, std::vector<Str>& names);
// Config get string: the value of a key of a section of the configuration object, or the default.
void cfg_get_str(Str& out, const char16_t* key, const char16_t* def, const char16_t* section);
// Language set: fixes the current code for the rest of the run (tests; the run chooses it once).
void lang_set(const Str& code);
// Language reset: forgets the chosen code and the lists, so that they are worked out again (tests).
void lang_reset();
