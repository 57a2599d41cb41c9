#pragma once

#include <QByteArray>

#include <type_traits>

namespace skyloom {

namespace detail {
QByteArray FormatSql(const char* format, ...);
} // namespace detail

// Formats an SQL text the way sqlite3_mprintf does. "%q" inserts UTF-8 text with every quote
// doubled: each name and folder goes in so, whatever its stored form holds. "%s" inserts a
// fixed piece of SQL as it stands (a column name, a clause), "%d" an int. Substituted text is
// never scanned again, so a "%" inside a name stays a "%". The compiler cannot check "%q"
// against printf's rules; the arguments are held to ints and texts here instead.
template <class... Args> QByteArray SqlText(const char* format, Args... args) {
    static_assert(((std::is_same_v<Args, int> || std::is_same_v<Args, const char*>)&&...),
                  "SqlText takes ints and UTF-8 texts");
    return detail::FormatSql(format, args...);
}

} // namespace skyloom
