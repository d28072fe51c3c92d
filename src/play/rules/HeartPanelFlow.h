#pragma once

namespace beatfall {

// The heart dialog's add panels, which the back key closes before it does anything else.
class HeartPanelFlow {
public:
    virtual ~HeartPanelFlow() = default;

    virtual bool isHeartAddPanelShown() = 0;
    virtual void closeHeartAddPanels() = 0;
};

}  // namespace beatfall
