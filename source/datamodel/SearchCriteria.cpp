/*
 * Builds a search filter from category codes, a keyword and paging numbers, and defines its
 * memberwise copies and moves.
 */
#include "SearchCriteria.h"

#include <utility>

namespace zel {

// Inside the parentheses each name means the parameter, not the field. The page numbers are stored
// unchecked.
SearchCriteria::SearchCriteria(std::vector<std::wstring> categoryCodes, const std::wstring& keyword,
                               int page, int pageSize)
    : categoryCodes(std::move(categoryCodes)), keyword(keyword), page(page), pageSize(pageSize) {}
SearchCriteria::SearchCriteria(const SearchCriteria& other) = default;
SearchCriteria::SearchCriteria(SearchCriteria&& other) noexcept = default;
SearchCriteria& SearchCriteria::operator=(const SearchCriteria& other) = default;
SearchCriteria& SearchCriteria::operator=(SearchCriteria&& other) noexcept = default;
SearchCriteria::~SearchCriteria() = default;

}  // namespace zel
