#pragma once
#include <string>

// The PATH among the session's parameters of the alias, empty when it has none; raises
// the engine's error for an alias the session does not know.
std::string AliasPathParam(const std::string& alias);
