#pragma once

#include "viewercontext.h"

// The list of materials that shows what a search found in place of a group's materials.
class SearchResultsList
{
public:
    virtual ~SearchResultsList() = default;

    // Lists the found materials and shows the first.
    virtual void ShowSearchResults(const QList<TSearchResult> &List) = 0;
    // Lists the selected group's materials again.
    virtual void listGroupAgain() = 0;
    // The results are gone (a database was loaded): the list is no longer theirs.
    virtual void EndSearchResults() = 0;
};
