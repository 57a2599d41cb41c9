/*
 * Formats through SQLite's printf and copies the result into a QByteArray before freeing SQLite's
 * buffer.
 */
#include "SqlText.h"

#include <cstdarg>
#include <sqlite3.h>

namespace skyloom::detail {

QByteArray FormatSql(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* text = sqlite3_vmprintf(format, args);
    va_end(args);
    const QByteArray result(text);
    sqlite3_free(text);
    return result;
}

} // namespace skyloom::detail
