#pragma once
// Switches the C library's numbers to a locale whose decimal point is a comma for the
// length of a scope, as a Qt program under LANG=de_DE.UTF-8 runs. The test command
// generates de_DE.UTF-8; Available() is false only where no such locale exists.
#include <clocale>
#include <string>

class TCommaDecimalLocale {
public:
    TCommaDecimalLocale() : FSaved(std::setlocale(LC_NUMERIC, nullptr)) {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
            if (std::setlocale(LC_NUMERIC, name)) {
                FAvailable = *std::localeconv()->decimal_point == ',';
                return;
            }
    }
    ~TCommaDecimalLocale() { std::setlocale(LC_NUMERIC, FSaved.c_str()); }
    TCommaDecimalLocale(const TCommaDecimalLocale&) = delete;
    TCommaDecimalLocale& operator=(const TCommaDecimalLocale&) = delete;

    bool Available() const { return FAvailable; }

private:
    std::string FSaved;
    bool FAvailable = false;
};
