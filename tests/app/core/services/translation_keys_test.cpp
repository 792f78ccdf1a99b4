// The translation files against the code: every key the code names (in i18n::tr("...") or, for
// keys kept in tables, i18n::key("...")) exists in the four language files, each key has the same
// placeholders in every language, and the files stay sorted by key so that changes merge cleanly.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace {

const QStringList kLanguages{QStringLiteral("fr"), QStringLiteral("en"), QStringLiteral("ar"), QStringLiteral("es")};

QString sourcePath(const QString& relative) { return QStringLiteral(CORVANE_SOURCE_DIR "/") + relative; }

QString readText(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// Each language's texts by key, in the order the file lists them.
struct LanguageFile {
    std::vector<std::string> order;
    std::map<std::string, QString> texts;
};

LanguageFile load(const QString& language) {
    const QString text = readText(sourcePath(QStringLiteral("assets/lang/%1.json").arg(language)));
    LanguageFile file;
    const auto json = nlohmann::ordered_json::parse(text.toStdString());
    for (const auto& [key, value] : json.items()) {
        file.order.push_back(key);
        file.texts[key] = QString::fromStdString(value.get<std::string>());
    }
    return file;
}

std::set<QString> placeholders(const QString& text) {
    std::set<QString> names;
    static const QRegularExpression placeholder(QStringLiteral("\\{([a-zA-Z]+)\\}"));
    for (const auto& match : placeholder.globalMatch(text)) names.insert(match.captured(1));
    return names;
}

// Every key named in the application's sources, with the first file naming it.
std::map<std::string, QString> keysInCode() {
    std::map<std::string, QString> keys;
    static const QRegularExpression named(
        QStringLiteral(R"re(i18n::(?:tr|key)\(\s*(?:QStringLiteral\()?"([^"]+)")re"));
    QDirIterator files(sourcePath(QStringLiteral("app")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        for (const auto& match : named.globalMatch(readText(path)))
            keys.emplace(match.captured(1).toStdString(), QDir(sourcePath({})).relativeFilePath(path));
    }
    return keys;
}

TEST(TranslationKeysTest, EveryKeyInTheCodeExistsInEveryLanguage) {
    const std::map<std::string, QString> used = keysInCode();
    EXPECT_GT(used.size(), 100u) << "the scan found the code's keys";
    for (const QString& language : kLanguages) {
        const LanguageFile file = load(language);
        for (const auto& [key, where] : used)
            EXPECT_TRUE(file.texts.count(key)) << where.toStdString() << " uses \"" << key << "\", missing in "
                                               << language.toStdString() << ".json";
    }
}

TEST(TranslationKeysTest, EveryLanguageHasTheFrenchPlaceholders) {
    const LanguageFile french = load(QStringLiteral("fr"));
    for (const QString& language : kLanguages) {
        const LanguageFile file = load(language);
        for (const auto& [key, text] : french.texts) {
            const auto translated = file.texts.find(key);
            if (translated == file.texts.end()) continue;  // the key sets are compared elsewhere
            EXPECT_EQ(placeholders(translated->second), placeholders(text)) << language.toStdString() << " " << key;
        }
    }
}

TEST(TranslationKeysTest, FilesAreSortedByKey) {
    for (const QString& language : kLanguages) {
        const LanguageFile file = load(language);
        for (size_t i = 1; i < file.order.size(); ++i)
            EXPECT_LT(file.order[i - 1], file.order[i]) << language.toStdString() << ".json";
    }
}

}  // namespace
