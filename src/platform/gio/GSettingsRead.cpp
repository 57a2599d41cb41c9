// No Qt header here: Qt's keywords ("signals") would break GIO's.
#include "GSettingsRead.h"

#include <gio/gio.h>

namespace skyloom::platform {

std::optional<std::string> ReadGSettingsString(const char* schemaId, const char* key) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return std::nullopt;
    // Looked up first: GSettings aborts the program for a schema that is not installed.
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId, TRUE);
    if (!schema)
        return std::nullopt;
    std::optional<std::string> text;
    if (g_settings_schema_has_key(schema, key)) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        GVariant* value = g_settings_get_value(settings, key);
        if (value && g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
            text = g_variant_get_string(value, nullptr);
        if (value)
            g_variant_unref(value);
        g_object_unref(settings);
    }
    g_settings_schema_unref(schema);
    return text;
}

} // namespace skyloom::platform
