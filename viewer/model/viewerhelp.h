#pragma once

// The viewer's help topics (context numbers of its help pages).
namespace ViewerHelp {

enum Context : int {
    BrowseView = 210,
    Search = 1030,
    SearchResults = 1080,
    CuttingList = 1090,
    UserDefinedItem = 1100,
    Evaluation = 1130,
    AddToCuttingList = 1990,
};

} // namespace ViewerHelp
