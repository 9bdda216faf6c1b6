/*
 * Makes the scene object for a template-annotated singleton and fits it under a canvas. Failures
 * are logged and never thrown as standard exceptions, so the caller can fall back to an empty
 * object on null.
 */
#include "common/SingletonTemplate.h"

#include "platform/storage/Log.h"

namespace mk::detail {

SceneObject* copyAnnotatedTemplate(const std::string& className, const TemplateAttribute& attribute) {
    Engine& engine = Engine::current();
    const std::string path = attribute.name.empty() ? className : attribute.name;
    SceneObject* copy = nullptr;
    try {
        TemplatePtr templ = engine.resources().templ(path);
        if (!templ) {
            Log::debug(className + ": no template at \"" + path + "\"");
            return nullptr;
        }
        copy = engine.instantiate(*templ);
        if (!copy) return nullptr; // the engine logged why
        SceneObject* canvas = engine.find("PopupCanvas");
        if (!canvas) canvas = engine.find("Canvas");
        if (canvas) {
            // Parenting comes first because the local scale, position and sibling index that
            // follow are relative to the parent.
            copy->setParent(canvas, false);
            copy->setLocalScale({1, 1, 1});
            copy->setLocalPosition({0, 0, 0});
            copy->setSiblingIndex(attribute.siblingIndex);
        }
    } catch (const std::exception& e) {
        Log::debug(className + ": cannot place \"" + path + "\": " + e.what());
    }
    // After an exception during placing, this is still the copy already made, perhaps only partly
    // placed.
    return copy;
}

} // namespace mk::detail
