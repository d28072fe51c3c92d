#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Collider.h"
#include "engine/Label.h"
#include "engine/Line.h"
#include "engine/ParticleBurst.h"
#include "engine/Sprite.h"
#include "engine/Vec2.h"

namespace beatfall {

class Component;
class Scene;

// One node of the retained view tree. World nodes are in world units (the camera's view); canvas nodes are
// in units of the 1080×1920 reference canvas. A node draws what it carries (sprite, label, line, particles),
// may be pressed (button) or queried (collider), and runs the components attached to it.
class Node {
public:
    Node(std::string name, Scene* scene);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    // Unique among every node made by this program: tells a node from a later one that took its memory.
    std::uint64_t id() const { return id_; }
    Scene* scene() const { return scene_; }
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }

    Node& addChild(std::string name);
    // The first descendant with this name, searching breadth first; "a/b" walks a path of names.
    Node* find(std::string_view path);

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // Destroyed at the end of the frame, with its children and components.
    void destroy();
    bool destroyPending() const { return destroyPending_; }

    Vec2 position;  // relative to the parent
    Vec2 scale{1, 1};
    float rotation = 0;  // degrees, counter-clockwise
    float alpha = 1;     // multiplies the alpha of everything below
    int order = 0;       // draw order among siblings: higher draws later (on top)
    // Canvas nodes at the root: where the node's position is measured from, as a fraction of the screen's
    // canvas area ((0.5, 0.5) the centre, (0.5, 1) the top edge). Lets bars stick to the screen's edges.
    Vec2 anchor{0.5F, 0.5F};

    // Canvas nodes: what lies below this node draws, and takes touches, only inside a box of this size (in the
    // node's units) centred on the node. A scrolled list's rows stop at its window.
    std::optional<Vec2> clipSize;

    std::optional<Sprite> sprite;
    std::optional<Label> label;
    std::optional<Line> line;
    std::optional<Button> button;
    // A dialog: while it is drawn, the keyboard's focus stays among its buttons (the last drawn dialog wins).
    bool focusScope = false;
    std::optional<Collider> collider;
    std::optional<ParticleBurst> particles;
    std::optional<Animator> animator;

    Vec2 worldPosition() const;
    Vec2 worldScale() const;
    float worldAlpha() const;
    void setWorldPosition(Vec2 world);
    // The collider's box in world (or canvas) space; nullopt without a collider.
    std::optional<Rect> colliderBounds() const;

    template <typename T, typename... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& reference = *component;
        attach(std::move(component));
        return reference;
    }
    template <typename T>
    T* getComponent() const {
        for (const auto& component : components_) {
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Moves a child (with its subtree) under another parent, possibly in another scene.
    static void reparent(Node& node, Node& newParent);

private:
    friend class Scene;
    void attach(std::unique_ptr<Component> component);
    void notifyActivation(bool nowActive);
    void moveToScene(Scene* scene);

    std::string name_;
    std::uint64_t id_;
    Scene* scene_;
    Node* parent_ = nullptr;
    bool active_ = true;
    bool destroyPending_ = false;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace beatfall
