#pragma once
// A pre-order walk of an object tree (live objects, or their definitions read from a file):
// the one every search, marking pass and collection over a hierarchy uses. A template, so a
// walk costs no allocation and no indirect call per node.
//   walk_tree(root, visit)         visit(node) -> Walk, or nothing for "always Into"
//   walk_tree(root, state, visit)  visit(node, state) -> the same; each node's visit gets a
//                                  copy of the state its parent's visit left (the root gets
//                                  `state`), so a change reaches the node's children only
// Walk::Into goes on into the node's children, Skip passes them by, Stop ends the whole walk;
// walk_tree says whether a visit stopped it. Children are read by index as the walk reaches
// them: a visit may add children (they are walked too) but must not remove any.

#include <cstddef>
#include <type_traits>
#include <utility>

#include "engine/object.hpp"
#include "engine/scene_def.hpp"

namespace engine {

enum class Walk { Into, Skip, Stop };

inline size_t tree_child_count(const Object& o) {
    return o.child_count();
}
inline Object& tree_child(const Object& o, size_t i) {
    return *o.child(i);
}
inline size_t tree_child_count(const ObjectDef& d) {
    return d.children.size();
}
inline ObjectDef& tree_child(ObjectDef& d, size_t i) {
    return d.children[i];
}

namespace tree_walk_detail {

template <class Node, class State, class Visit>
bool walk(Node& node, State state, Visit& visit) {
    Walk next = Walk::Into;
    if constexpr (std::is_void_v<std::invoke_result_t<Visit&, Node&, State&>>)
        visit(node, state);
    else
        next = visit(node, state);
    if (next == Walk::Stop) return true;
    if (next == Walk::Into)
        for (size_t i = 0; i < tree_child_count(node); ++i)
            if (walk(tree_child(node, i), state, visit)) return true;
    return false;
}

struct NoState {};

}  // namespace tree_walk_detail

template <class Node, class State, class Visit>
bool walk_tree(Node& root, State state, Visit&& visit) {
    return tree_walk_detail::walk(root, std::move(state), visit);
}

template <class Node, class Visit>
bool walk_tree(Node& root, Visit&& visit) {
    auto stateless = [&visit](Node& node, tree_walk_detail::NoState&) { return visit(node); };
    return tree_walk_detail::walk(root, tree_walk_detail::NoState{}, stateless);
}

}  // namespace engine
