#pragma once

namespace beatfall {

class Node;
class StarterCircleCanvasScript;

// The starter circle's views on the canvas, in the middle of the play field: a big glowing ring that pulses
// (counterCircle), the count-in number, a play button, an end-game button and the prompt text; its
// StarterCircleCanvasScript sits on the root with these bound. It opens as the screen starts: the play button
// shown, the number, the end-game button and the text hidden. The layout binds the script's cameraScript and the
// two buttons' clicks (onPlayButtonClick, onEndGameClick).
struct StarterCircleView {
    Node* root = nullptr;  // StarterCircleGO
    Node* counterCircle = nullptr;
    Node* numberText = nullptr;
    Node* playButton = nullptr;
    Node* endGameCircleImage = nullptr;
    Node* description = nullptr;
    StarterCircleCanvasScript* script = nullptr;
};

StarterCircleView buildStarterCircle(Node& canvasParent);

}  // namespace beatfall
