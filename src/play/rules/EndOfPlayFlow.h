#pragma once

namespace beatfall {

// The end of a play: the results dialog, and the way out of the play screen from it.
class EndOfPlayFlow {
public:
    virtual ~EndOfPlayFlow() = default;

    // The end-game action: the results dialog (or the menu when nothing was earned).
    virtual void onEndGame() = 0;
    virtual bool isEndDialogShown() = 0;
    // The back key over the results: leave the play for the menu.
    virtual void loadMenu() = 0;
};

}  // namespace beatfall
