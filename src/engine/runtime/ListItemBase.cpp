/*
 * Moves a row by its node's position and reports its two kinds of selection through one shared
 * helper.
 */
#include "engine/runtime/ListItemBase.h"

#include "engine/Node.h"

namespace beatfall {
namespace {

void report(ListItemBase& row, ListItemBase::Handler& handler, bool clear) {
    // A copy: the handler may rebind or replace itself.
    const ListItemBase::Handler call = handler;
    // Cleared before the call, so a handler set during the call survives.
    if (clear) handler = nullptr;
    if (call) call(row);
}

}  // namespace

Vec2 ListItemBase::Position() const { return node().position; }

void ListItemBase::setPosition(Vec2 position) { node().position = position; }

void ListItemBase::Selected(bool clear) { report(*this, onSelected, clear); }

void ListItemBase::Selected2(bool clear) { report(*this, onSelected2, clear); }

}  // namespace beatfall
