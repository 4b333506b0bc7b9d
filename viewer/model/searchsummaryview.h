#pragma once

#include "searchsummary.h"

// Where the summary of a search is shown: the search commands hand it what the search
// asked for and what it found.
class SearchSummaryView
{
public:
    virtual ~SearchSummaryView() = default;

    // Writes the summary and shows it.
    virtual void showSearchSummary(const TSearchSummary &summary, const QList<TSearchResult> &results) = 0;
};
