#pragma once
#include <string>

// What a table field holds, as far as queries care: it decides how a literal compared
// with the field is read and how the field's value is shown as text.
enum class TFieldKind { Text, Integer, Float, DateTime, Logical };

// The kind of a field from the type its table declares (TIMESTAMP, BOOLEAN, VARCHAR(20),
// INTEGER ...); an unknown or missing type is text.
TFieldKind FieldKindOfDeclaredType(const std::string& declaredType);
