#pragma once

namespace beatfall {

class Node;
class TutorialBackgroundScript;
class TutorialSelectedMaskScript;

// The tutorial overlay on the canvas, hidden until a hint shows: a background whose unit square is scaled over the
// whole screen, darkened everywhere but the window over the rightmost lane button, and the hint text above it.
// Add it last to the canvas (or give it a high order) so that it covers the rest of the screen.
struct TutorialOverlayView {
    Node* root = nullptr;  // tutorialPanel: activated while a hint shows
    Node* background = nullptr;
    Node* window = nullptr;
    Node* hintText = nullptr;
    TutorialBackgroundScript* backgroundScript = nullptr;
    TutorialSelectedMaskScript* mask = nullptr;
};

TutorialOverlayView buildTutorialOverlay(Node& canvasParent);

}  // namespace beatfall
