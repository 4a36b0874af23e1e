#pragma once
// Test names from the case tables' descriptions: "one short" becomes one_short.

#include <cctype>
#include <string>

#include <gtest/gtest.h>

struct CaseName
{
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        std::string name = info.param.what;
        for (char& c : name)
        {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    }
};
