#pragma once

#include <array>

namespace beatfall {

class BottomButttonScript;
class Node;

// The views of the lane buttons: six world buttons "Button1" … "Button6" (numbered from the right, each with a
// collider tagged like its name and its BottomButttonScript), and on the canvas, for each lane, a highlight and an
// error image under one container measured in interface units (320 across the screen). The images start laid out
// for four lanes, as the screen is drawn for easy; the buttons fit themselves to the difficulty at start. The
// layout binds each script's cameraScript, starterCircle and tutorialBackgroundScript.
struct LaneButtonRow {
    static constexpr int kMaxLanes = 6;

    std::array<Node*, kMaxLanes> buttons{};  // index n − 1 holds lane n from the right
    std::array<BottomButttonScript*, kMaxLanes> scripts{};
    std::array<Node*, kMaxLanes> selectedImages{};
    std::array<Node*, kMaxLanes> errorImages{};  // also the lane's miss flash (warning n)
    Node* imagesRoot = nullptr;

    BottomButttonScript* script(int positionNumberFromRight) const { return scripts.at(positionNumberFromRight - 1); }
};

// Builds the row under a world parent (at the origin) and a canvas parent (a top-level canvas node or the canvas
// root). The camera and canvas of the parents' engine fix the image sizes.
LaneButtonRow buildLaneButtonRow(Node& worldParent, Node& canvasParent);

}  // namespace beatfall
