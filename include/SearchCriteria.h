#pragma once

#include <string>
#include <vector>

#include "ZelSDKExport.h"

namespace zel {

// What a component search asks for: one page of the components under the category codes whose
// names match the keyword.
struct ZELSDK_API SearchCriteria {
    std::vector<std::wstring> categoryCodes;
    std::wstring keyword;
    int page = 0;
    int pageSize = 0;

    SearchCriteria(std::vector<std::wstring> categoryCodes, const std::wstring& keyword, int page,
                   int pageSize);
    SearchCriteria(const SearchCriteria& other);
    SearchCriteria(SearchCriteria&& other) noexcept;
    SearchCriteria& operator=(const SearchCriteria& other);
    SearchCriteria& operator=(SearchCriteria&& other) noexcept;
    ~SearchCriteria();
};

}  // namespace zel
