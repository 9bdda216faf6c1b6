/*
 * Prepares a character's optional parts for the start of play: on awake the component claims the
 * shared instance and makes twenty of its referenced parts invisible. The other ten references,
 * such as startHair, startFace, eyeball and mouth, are left as the scene has them. On destruction
 * the claim is given back.
 */
#include "character/CharacterPath.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/views/SpriteView.h"

namespace mk {

// The strings are the names by which authored data reaches the members. A member can be renamed
// freely in code, but changing a string cuts the link to data that uses the old name.
MK_COMPONENT(CharacterPath, .field("startHair", &CharacterPath::startHair)
                                .field("washedHair", &CharacterPath::washedHair)
                                .field("washedBackHair", &CharacterPath::washedBackHair)
                                .field("finishHair", &CharacterPath::finishHair)
                                .field("finishBackHair", &CharacterPath::finishBackHair)
                                .field("startFace", &CharacterPath::startFace)
                                .field("finishFace", &CharacterPath::finishFace)
                                .field("faceDirty", &CharacterPath::faceDirty)
                                .field("faceEffect", &CharacterPath::faceEffect)
                                .field("faceColor", &CharacterPath::faceColor)
                                .field("eyebag", &CharacterPath::eyebag)
                                .field("eyelash", &CharacterPath::eyelash)
                                .field("eyelid", &CharacterPath::eyelid)
                                .field("eyebrow", &CharacterPath::eyebrow)
                                .field("eyeballFinish", &CharacterPath::eyeballFinish)
                                .field("eyeballFirst", &CharacterPath::eyeballFirst)
                                .field("eyeball", &CharacterPath::eyeball)
                                .field("eyeInWhite", &CharacterPath::eyeInWhite)
                                .field("eyeInFirst", &CharacterPath::eyeInFirst)
                                .field("eyebagBlack", &CharacterPath::eyebagBlack)
                                .field("startClothe", &CharacterPath::startClothe)
                                .field("washedClothe", &CharacterPath::washedClothe)
                                .field("finishClothe", &CharacterPath::finishClothe)
                                .field("mouth", &CharacterPath::mouth)
                                .field("mouthOpen", &CharacterPath::mouthOpen)
                                .field("startLip", &CharacterPath::startLip)
                                .field("finishLip", &CharacterPath::finishLip)
                                .field("groupEffect", &CharacterPath::groupEffect)
                                .field("nose", &CharacterPath::nose)
                                .field("ear", &CharacterPath::ear)
                                .field("time", &CharacterPath::time));

SingleInstance<CharacterPath> CharacterPath::instance;

void CharacterPath::awake() {
    // Keep is the policy passed for a second CharacterPath. The result of the claim is not looked
    // at, so the hiding below runs for every component that wakes, whether or not it became the
    // instance.
    instance.claim(this, SingleInstance<CharacterPath>::Duplicate::Keep);
    // The list holds the addresses of the Ref members, not the objects, which lets the loop
    // recognise one particular member further down. A new part that must start hidden has to be
    // added here as well as to the registration above.
    for (const auto* part : {&washedHair, &washedBackHair, &finishHair,   &finishBackHair, &finishFace,
                             &faceEffect, &faceColor,      &washedClothe, &finishClothe,   &eyebag,
                             &eyebrow,    &eyelid,         &eyelash,      &eyeballFirst,   &eyeballFinish,
                             &finishLip,  &startLip,       &mouthOpen,    &nose,           &ear}) {
        SceneObject* n = part->get();
        // An unset reference is skipped, so a character may lack some of these parts.
        if (!n) continue;
        // Only the sprite is hidden; the object stays active, so making the part appear later
        // takes just setVisible(true).
        if (auto* s = n->getComponent<SpriteView>()) s->setVisible(false);
        // The eyebag is also deactivated, so bringing it back takes both setActive(true) and
        // setVisible(true).
        if (part == &eyebag) n->setActive(false);
    }
}

void CharacterPath::onDestroy() {
    instance.release(this);
}

} // namespace mk
