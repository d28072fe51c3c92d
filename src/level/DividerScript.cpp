#include "level/DividerScript.h"

#include "engine/Node.h"
#include "level/SizeUtils.h"

namespace beatfall {

void DividerScript::start() {
    // N lanes need the dividers 1 … N − 1: 4 and 5 go on easy, 5 on hard.
    if (positionNumberFromRight >= SizeUtils::getLaneCount()) {
        node().destroy();
        return;
    }
    node().scale = SizeUtils::getDividerSize();
    node().setWorldPosition(SizeUtils::getDividerCenter(positionNumberFromRight));
}

}  // namespace beatfall
