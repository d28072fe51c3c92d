#pragma once

#include <memory>

namespace beatfall {

class CameraScript;
class Node;
class PlaySession;

// The dialogs of the play screen "main" (pause, failure, results), the wallet bar that shows with them and the
// store over them: where they are and how they look, bound to the play controller in place of the defaults.
class PlayDialogsLayout {
public:
    static constexpr const char* kDialogsNodeName = "dialogsCanvas";

    static void build(Node& canvas, CameraScript& camera, const std::shared_ptr<PlaySession>& session);
};

}  // namespace beatfall
