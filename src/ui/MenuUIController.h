#pragma once
// The menu's controller: the pulsing dark backdrop with lightning flashes and thunder, the play and
// gallery buttons, the level popup (replay / continue) and the settings layer.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Signal.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/Tween.h"
#include "platform/views/UiImage.h"

namespace mk {

class CanvasTransition;

class MenuUIController : public Component {
  public:
    static SingleInstance<MenuUIController> instance;

    Ref<SceneObject> CharacterCanvas;
    Ref<SceneObject> MenuCanvas;
    Ref<SceneObject> UpdateCanvas;
    Ref<SceneObject> SettingCanvas;
    Ref<SceneObject> levelOptionPopup; // child 1 is the popup's panel
    Ref<SceneObject> btnGroup;         // child i is the button of gallery position i
    Ref<SceneObject> playBtn;
    Ref<SceneObject> galleryBtn;
    Ref<CanvasTransition> characterCanvas;
    Ref<UiImage> transparentBG;
    float startAlpha = 0;
    float endAlpha = 0;
    float delayTime = 0;
    float duration = 0;
    Tween thunder;
    std::vector<AudioClipPtr> listThunderSound;
    int indexSoundThunder = 0;

    // Names of the thunder clips played, in order (for the driver).
    std::vector<std::string> thunderPlayed;
    int popupOpenCount = 0;

    void start() override;
    void onDestroy() override;

    void lightBlink(float startAlpha, float endAlpha);
    Tween light_Lightning();
    void thunderStrike();
    void thunderStop();
    void playBtnOnClick();
    void galleryBtnOnClick();
    // Back from the gallery to the main buttons.
    void galleryBackBtnOnClick();
    void checkListLevelDone();
    void showLevelOptionPopup();
    void hideLevelOptionPopup();
    void onReplayBtn();
    void onContinueBtn();
    void onSettingBtn();
    void onCloseSettingBtn();
    bool popupShown() const;
    // The back key: closes the settings layer, the update notice or the level popup when one is
    // open, else goes back from the gallery to the main buttons; on the main buttons it is not taken
    // (the game ends).
    bool backKey();

    // light_Lightning as a delayed call.
    void lightningNow() { light_Lightning(); }

  private:
    Connection backKey_;
    void lightningLater(float minSeconds, float maxSeconds);
    Tween pulse_;
};

} // namespace mk
