#pragma once

#include <optional>
#include <string>

namespace skyloom::platform {

// Reads a string key of a GSettings schema in this process, through GIO and the desktop's
// settings backend (dconf): no tool is run and nothing waits for another process. Nothing when
// the schema is not installed, has no such key, or the key holds no string.
std::optional<std::string> ReadGSettingsString(const char* schema, const char* key);

} // namespace skyloom::platform
