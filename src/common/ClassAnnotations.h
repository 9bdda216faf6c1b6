#pragma once
// Per-class annotations without reflection: a class is annotated by one registration call (usually a
// macro at namespace scope in the class's own .cpp) that stores an annotation value under the class's
// type. Classes that were never annotated have none.
#include <deque>
#include <map>
#include <mutex>
#include <typeindex>
#include <utility>
#include <vector>

namespace mk {

template <class A> class ClassAnnotations {
  public:
    // Adds an annotation of this kind to `type` (a class may carry several).
    static void add(std::type_index type, A annotation) {
        std::lock_guard lock(mutex());
        table()[type].push_back(std::move(annotation));
    }
    // The first annotation of this kind on `type`, or null (stays valid: annotations are never removed).
    static const A* first(std::type_index type) {
        std::lock_guard lock(mutex());
        auto it = table().find(type);
        return it == table().end() || it->second.empty() ? nullptr : &it->second.front();
    }
    // Every annotated class with its annotations, in type order.
    static std::vector<std::pair<std::type_index, std::vector<A>>> all() {
        std::lock_guard lock(mutex());
        std::vector<std::pair<std::type_index, std::vector<A>>> out;
        for (const auto& [type, list] : table())
            out.emplace_back(type, std::vector<A>(list.begin(), list.end()));
        return out;
    }

  private:
    static std::map<std::type_index, std::deque<A>>& table() {
        static std::map<std::type_index, std::deque<A>> t;
        return t;
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
};

} // namespace mk

#define MK_ANNOTATION_CONCAT2(a, b) a##b
#define MK_ANNOTATION_CONCAT(a, b) MK_ANNOTATION_CONCAT2(a, b)
// MK_ANNOTATE(SomeClass, EventAttribute("name", false)) at namespace scope.
#define MK_ANNOTATE(Type, ...)                                                                               \
    static const bool MK_ANNOTATION_CONCAT(mk_annotated_, __LINE__) =                                        \
        (::mk::ClassAnnotations<decltype(__VA_ARGS__)>::add(typeid(Type), __VA_ARGS__), true)
