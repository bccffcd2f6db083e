// Language choice: system language ids, locales, the configured code, "langs.txt" and the folders.
#include <cstdlib>
#include <optional>
#include <string>

#include "base/ini.h"
#include "base/lang.h"
#include "support/temp_program_dir.h"

namespace {

// Environment variable set for a scope, restored afterwards.
class env_var_t {
public:
    // A null value unsets the variable for the scope. The name is kept as a pointer, so it must
    // outlive the object; the tests pass string literals.
    env_var_t(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv may stop being
        // valid once setenv changes the variable. An empty optional means it was not set, which
        // differs from set to "".
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~env_var_t() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;                // variable
    std::optional<std::string> old_;  // value before
};

TEST(Lang, FromLanguageId) {
    struct case_t {
        uint16_t id;
        const char16_t* code;
    };
    // Several ids can share a code, as 0x040C and 0x0C0C both give fr. For some the whole id
    // counts: 0x0804 gives cs, 0x0404 gives ct and 0x1404 falls back to en.
    const case_t cases[] = {
        {0x040C, u"fr"}, {0x0C0C, u"fr"}, {0x080A, u"sp"}, {0x0C0A, u"sp"}, {0x040E, u"en"}, {0x041D, u"en"},
        {0x0804, u"cs"}, {0x1004, u"cs"}, {0x0404, u"ct"}, {0x0C04, u"ct"}, {0x1404, u"en"}, {0x0410, u"it"},
        {0x0810, u"it"}, {0x0411, u"jp"}, {0x0416, u"bp"}, {0x0816, u"en"}, {0x0409, u"en"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(lang_from_lang_id(c.id), c.code);
    }
}

TEST(Lang, FromLocaleNames) {
    struct case_t {
        const char* locale;
        const char16_t* code;
    };
    const case_t cases[] = {
        {"fr_CA.UTF-8", u"fr"}, {"fr", u"fr"},        {"zh_TW.UTF-8", u"ct"}, {"zh_HK", u"ct"},
        {"zh_CN.GB2312", u"cs"}, {"zh_SG", u"cs"},   {"zh_MO", u"en"},       {"it_CH.UTF-8", u"it"},
        {"ja_JP.UTF-8", u"jp"}, {"es_AR.UTF-8", u"sp"}, {"pt_BR.UTF-8", u"bp"}, {"pt_PT", u"en"},
        {"de_DE.UTF-8", u"en"}, {"C", u"en"},        {"C.UTF-8", u"en"},     {"", u"en"},
        {"@#!", u"en"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.locale);
        // The name goes through the id first, so this also covers the table of the test above.
        // Names that match nothing, such as "C", "" or "@#!", end at en.
        EXPECT_EQ(lang_from_lang_id(lang_id_from_locale(c.locale)), c.code);
    }
    EXPECT_EQ(lang_id_from_locale(nullptr), 0x0409);
}

TEST(Lang, SystemLanguageFromTheEnvironment) {
    // LC_ALL and LC_MESSAGES are unset so that LANG decides, whatever the machine running the test
    // has set.
    env_var_t lc_all("LC_ALL", nullptr), lc_msg("LC_MESSAGES", nullptr), lang("LANG", "it_IT.UTF-8");
    EXPECT_EQ(lang_from_system(), u"it");
    {
        // LC_ALL wins over LANG. At the end of the block it is unset again, as the outer object
        // left it.
        env_var_t over("LC_ALL", "ja_JP.UTF-8");
        EXPECT_EQ(lang_from_system(), u"jp");
    }
    // A second object on LANG is fine because locals are destroyed in reverse order: this one puts
    // back it_IT.UTF-8, then the first restores the original.
    env_var_t none("LANG", nullptr);
    EXPECT_EQ(lang_from_system(), u"en");
}

class LangDirTest : public TempProgramDirTest {
protected:
    // The language choice lives outside the fixture, so it is reset on both sides to keep one test
    // from deciding the next.
    void SetUp() override { lang_reset(); }
    void TearDown() override { lang_reset(); }
    // Makes a language folder.
    void folder(const char* code) { prog.write(std::string("text/") + code + "/texts.lua", "-- texts\n"); }
    // Writes the configuration with a language key.
    void config_lang(const char* code) {
        // The configuration is closed before its file is replaced, so that the next read sees the
        // new key.
        config_close();
        prog.write("config.ini", std::string("[Main]\nlang=") + code + "\n");
    }
};

TEST_F(LangDirTest, ChoiceFallsBackToEnglish) {
    env_var_t lc_all("LC_ALL", "fr_FR.UTF-8");
    folder("fr");
    prog.write("fr/texts.lua", "-- a folder outside the text folder\n");
    struct case_t {
        const char* configured;  // null: no key
        const char16_t* want;
    };
    // The system language is fr, and it is used when the key is absent. A key that is present but
    // unusable gives en instead: "it" has no folder, "" names none, and "../fr" is refused
    // although text/../fr/texts.lua exists.
    const case_t cases[] = {{"it", u"en"}, {"fr", u"fr"}, {nullptr, u"fr"}, {"", u"en"}, {"../fr", u"en"}};
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.configured ? c.configured : "(none)");
        if (c.configured) {
            config_lang(c.configured);
        } else {
            config_close();
            prog.write("config.ini", "[Main]\n");
        }
        lang_reset();
        EXPECT_EQ(lang_code(), c.want);
    }
}

TEST_F(LangDirTest, ListsOnlyInstalledLanguages) {
    folder("en");
    folder("fr");
    folder("cs");
    config_lang("cs");
    // UTF-8 with its mark; a line without "=", a code without a folder, trailing empty lines.
    prog.write("text/langs.txt", "\xEF\xBB\xBF" "en=English\r\nxx=Nowhere\nfr=Fran\xC3\xA7" "ais\ncs\n\n\n");
    std::vector<std::u16string> codes, names;
    for (const Str& s : lang_codes()) codes.emplace_back(s.view());
    for (const Str& s : lang_names()) names.emplace_back(s.view());
    // xx is dropped for want of a folder, while the line "cs" stays with an empty name, so codes
    // and names keep matching positions.
    EXPECT_EQ(codes, (std::vector<std::u16string>{u"en", u"fr", u"cs"}));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"English", u"Français", u""}));
    // lang_pos is the place in the installed list, where cs comes third. lang_index is a separate
    // number that does not depend on the list.
    EXPECT_EQ(lang_pos(), 2);
    EXPECT_EQ(lang_index(), 1);
    EXPECT_TRUE(is_chinese_lang());
    EXPECT_TRUE(is_cjk_lang());
    EXPECT_EQ(lang_suffix(), u"_cs");
}

TEST_F(LangDirTest, ReadsEachEncodingOfTheList) {
    folder("fr");
    struct case_t {
        const char* what;
        std::string bytes;
    };
    // The UTF-16 text contains null bytes, so its length of 14 is given explicitly. The last
    // literal is split after the mark because the "f" of "fr" would otherwise be read as part of
    // the hex escape.
    const case_t cases[] = {
        {"UTF-16LE with mark", std::string("\xFF\xFE" "f\0r\0=\0F\0\xE9\0\n\0", 14)},
        {"bytes without mark", std::string("fr=F\xE9\n")},
        {"UTF-8 with mark", std::string("\xEF\xBB\xBF" "fr=F\xC3\xA9\n")},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.what);
        prog.write("text/langs.txt", c.bytes);
        // The reset makes the rewritten list be read again on the next call.
        lang_reset();
        ASSERT_EQ(lang_names().size(), 1u);
        EXPECT_EQ(lang_names()[0], u"Fé");
    }
    // A big-endian mark is not supported: the list comes out empty, although fr has a folder and a
    // line without "=" would be accepted.
    prog.write("text/langs.txt", std::string("\xFE\xFF\0f\0r", 6));
    lang_reset();
    EXPECT_TRUE(lang_codes().empty());
    std::filesystem::remove(prog.path() / "text/langs.txt");
    lang_reset();
    EXPECT_TRUE(lang_codes().empty());
    // Without a list the current language has no position, which is reported as -1.
    EXPECT_EQ(lang_pos(), -1);
}

TEST_F(LangDirTest, ImageNamesPerLanguage) {
    // Names run from the most specific to the plain one. For ct a "_cn" name comes in between,
    // while fr goes straight from its own name to the plain one.
    lang_set(Str(u"ct"));
    auto names = lang_image_names(Str(u"tut/a"));
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], u"tut/a_ct");
    EXPECT_EQ(names[1], u"tut/a_cn");
    EXPECT_EQ(names[2], u"tut/a");
    EXPECT_EQ(lang_index(), 2);
    lang_set(Str(u"fr"));
    names = lang_image_names(Str(u"tut/a"));
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], u"tut/a_fr");
    EXPECT_FALSE(is_cjk_lang());
}

}  // namespace
