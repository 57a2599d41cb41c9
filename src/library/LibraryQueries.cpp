/*
 * Answers reads of the library by building a short-lived table object per call, loading one query
 * and copying the records out through GetCurrent, so callers get plain text. Shortcut lists are
 * sorted again in memory with ShortcutListLess, because the query's ORDER BY compares stored forms
 * byte by byte. Names that callers pass go through EncodeForQuery before they are compared with
 * stored names.
 */
#include "LibraryQueries.h"

#include "CCategoriesTable.h"
#include "CShortcutsTable.h"
#include "SqlText.h"
#include "TextHelpers.h"

#include <QCollator>

#include <algorithm>

namespace skyloom {
namespace {

// An open or load failure gives an empty vector, so callers cannot tell an error from no rows.
std::vector<ShortcutRecord> LoadShortcutsWhere(const QString& databasePath, const QByteArray& sql) {
    CShortcutsTable table(databasePath);
    std::vector<ShortcutRecord> records;
    if (!table.Open() || !table.Load(sql))
        return records;
    records.reserve(table.Records().size());
    for (ShortcutRecord record; table.GetCurrent(record); table.MoveNext())
        records.push_back(record);
    return records;
}

// The user's language decides where "Été" goes (beside "Eagle", not after "Zoo").
int CompareNames(const QString& a, const QString& b) {
    // Built once, on first use, with the locale in force at that moment.
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b);
}

} // namespace

bool ShortcutListLess(const ShortcutRecord& a, const ShortcutRecord& b) {
    const int order = CompareNames(a.name, b.name);
    // Equal names fall back to the id, giving a strict total order: "beach" with id 7 sorts after
    // "Beach" with id 3.
    return order != 0 ? order < 0 : a.id < b.id;
}

bool CategoryListLess(const CategoryRecord& a, const CategoryRecord& b) {
    const int order = CompareNames(a.name, b.name);
    return order != 0 ? order < 0 : a.id < b.id;
}

std::vector<ShortcutRecord> LoadShortcuts(const QString& databasePath, int categoryId) {
    std::vector<ShortcutRecord> records =
        categoryId == -1
            ? LoadShortcutsWhere(databasePath, "SELECT * FROM Shortcuts ORDER By Name;")
            : LoadShortcutsWhere(
                  databasePath,
                  SqlText("SELECT * FROM Shortcuts WHERE CatId=%d ORDER By Name;", categoryId));
    std::sort(records.begin(), records.end(), ShortcutListLess);
    return records;
}

std::vector<CategoryRecord> LoadCategories(const QString& databasePath) {
    CCategoriesTable table(databasePath);
    std::vector<CategoryRecord> categories;
    // Kept in the query's order; nothing here sorts the categories again.
    if (!table.Open() || !table.Load("SELECT * FROM Categories ORDER BY Name ASC;"))
        return categories;
    for (CategoryRecord record; table.GetCurrent(record); table.MoveNext())
        categories.push_back(record);
    return categories;
}

std::optional<ShortcutRecord> LoadShortcut(const QString& databasePath, int id) {
    std::vector<ShortcutRecord> records =
        LoadShortcutsWhere(databasePath, SqlText("SELECT * FROM Shortcuts WHERE Id=%d;", id));
    if (records.empty())
        return std::nullopt;
    return records.front();
}

// An open or load error answers false, the same as a missing category.
bool CategoryExists(const QString& databasePath, int id) {
    CCategoriesTable table(databasePath);
    return table.Open() && table.Load(SqlText("SELECT * FROM Categories WHERE Id=%d;", id)) &&
           !table.Records().empty();
}

int ShortcutIdByName(const QString& databasePath, const QString& name) {
    const std::vector<ShortcutRecord> records =
        LoadShortcutsWhere(databasePath, SqlText("SELECT * FROM Shortcuts WHERE Name='%q';",
                                                 EncodeForQuery(name).toUtf8().constData()));
    // When several rows share the name, the first row the query returns wins.
    return records.empty() ? -1 : records.front().id;
}

// With exceptId -1 no row is excluded, since AUTOINCREMENT ids start at 1.
bool ShortcutNameTaken(const QString& databasePath, const QString& name, int exceptId) {
    return !LoadShortcutsWhere(databasePath,
                               SqlText("SELECT * FROM Shortcuts WHERE Name='%q' AND Id<>%d;",
                                       EncodeForQuery(name).toUtf8().constData(), exceptId))
                .empty();
}

} // namespace skyloom
