#pragma once
// For tests of number texts under a locale whose decimal separator is a comma.

#include <clocale>
#include <string>

// Switches one locale category to the first installed comma-decimal locale for the scope's life
// and restores the previous one after; found() is false (nothing switched) when none is
// installed, and the test should then skip.
class CCommaLocaleScope
{
public:
    explicit CCommaLocaleScope(int category) : m_nCategory(category)
    {
        const char* previous = std::setlocale(category, nullptr);
        m_saved = previous != nullptr ? previous : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "German_Germany.1252", "de-DE"})
            if (std::setlocale(category, name) != nullptr && *std::localeconv()->decimal_point == ',')
            {
                m_bFound = true;
                return;
            }
        std::setlocale(category, m_saved.c_str());
    }
    ~CCommaLocaleScope() { std::setlocale(m_nCategory, m_saved.c_str()); }
    CCommaLocaleScope(const CCommaLocaleScope&) = delete;
    CCommaLocaleScope& operator=(const CCommaLocaleScope&) = delete;

    bool found() const noexcept { return m_bFound; }

private:
    int m_nCategory;
    std::string m_saved;
    bool m_bFound = false;
};
