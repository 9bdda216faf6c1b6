/*
 * Handles the update notice's two buttons: cancel hides the object this component sits on, and
 * update requests the quit only if the store page reports that it opened.
 */
#include "ui/VersionController.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/services/StorePage.h"

namespace mk {

MK_COMPONENT(VersionController, .invokable("onCancelBtn", &VersionController::onCancelBtn)
                                    .invokable("onUpdateBtn", &VersionController::onUpdateBtn));

void VersionController::onCancelBtn() {
    owner().setActive(false);
}

void VersionController::onUpdateBtn() {
    if (StorePage::open()) engine().requestQuit();
}

} // namespace mk
