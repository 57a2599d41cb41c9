/*
 * Finds shortcuts that already exist, either from an in-memory snapshot of names and folders or,
 * while writing, by asking the database per record inside one transaction. Because of that, rows
 * written earlier in the same call count too. Folders are compared after trimming and dropping
 * trailing slashes.
 */
#include "NewShortcuts.h"

#include "CShortcutsTable.h"
#include "LibraryQueries.h"
#include "SqlText.h"
#include "TextHelpers.h"

namespace skyloom {
namespace {

// Drops every trailing '/' but keeps a lone "/": "/pics//" becomes "/pics", and "/" stays.
QString WithoutTrailingSeparator(QString folder) {
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

} // namespace

ExistingShortcuts::ExistingShortcuts(const QString& databasePath) {
    for (const ShortcutRecord& r : LoadShortcuts(databasePath, -1)) {
        m_names.insert(r.name.trimmed());
        m_folders.insert(WithoutTrailingSeparator(r.folder.trimmed()));
    }
}

bool ExistingShortcuts::Has(const QString& name, const QString& folder) const {
    return m_names.contains(name.trimmed()) ||
           m_folders.contains(WithoutTrailingSeparator(folder.trimmed()));
}

int CreateShortcuts(const QString& databasePath, const std::vector<ShortcutRecord>& records,
                    ExistingMatch match, QStringList* skipped,
                    const std::function<void(const ShortcutRecord&)>& creating) {
    CShortcutsTable table(databasePath);
    // A library that cannot be opened gets nothing written, and the call reports 0.
    if (!table.Open())
        return 0;
    int created = 0;
    table.BeginTransaction();
    for (const ShortcutRecord& record : records) {
        const QByteArray name = EncodeForQuery(record.name).toUtf8();
        // The folder is looked up bare and with one '/', so "/pics" matches a stored "/pics" or
        // "/pics/".
        const QString folder = WithoutTrailingSeparator(record.folder.trimmed());
        const QByteArray bare = EncodeForQuery(folder).toUtf8();
        const QByteArray slashed = EncodeForQuery(folder + u'/').toUtf8();
        const int existing =
            match == ExistingMatch::Name
                ? table.Count(
                      SqlText("SELECT COUNT(*) FROM Shortcuts WHERE Name='%q';", name.constData()))
                : table.Count(SqlText("SELECT COUNT(*) FROM Shortcuts WHERE Name='%q' OR "
                                      "Folder='%q' OR Folder='%q';",
                                      name.constData(), bare.constData(), slashed.constData()));
        if (existing > 0) {
            if (skipped)
                skipped->append(record.name);
            continue;
        }
        // creating hears of the record before Insert, whether or not the insert then succeeds.
        if (creating)
            creating(record);
        if (table.Insert(record) == 1)
            ++created;
    }
    table.CommitTransaction();
    table.Close();
    return created;
}

} // namespace skyloom
