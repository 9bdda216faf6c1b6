/*
 * Prepares the selected level when the game scene is created: it spawns the character, copies the
 * catalogue entry into LevelManager, picks the music, then turns the stored progress text into
 * LevelManager's stage and step. The content has to be in place before the progress is read,
 * because the position is clamped against it. Later, saveFinishedStep writes LevelManager's
 * current position back under the key that getLevelProgress built.
 */
#include "level/DataManager.h"

#include "level/ExecutionOrder.h"

#include "content/CharacterData.h"
#include "content/ContentPaths.h"
#include "level/GameManager.h"
#include "level/LevelManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "ui/AudioManager.h"

namespace mk {

// Runs its creation step after LevelManager's.
MK_COMPONENT(DataManager,
             .order(ExecutionOrder::DataManager).field("characterHolder", &DataManager::characterHolder));

SingleInstance<DataManager> DataManager::instance;

void DataManager::awake() {
    instance.claim(this, SingleInstance<DataManager>::Duplicate::Keep); // a second one stays, unpublished
    initLevelData();
    getLevelProgress();
}

void DataManager::onDestroy() {
    instance.release(this);
}

void DataManager::initLevelData() {
    auto* lm = LevelManager::instance.get();
    auto* gm = GameManager::instance.get();
    if (!lm || !gm) {
        Log::error("DataManager: the level needs a LevelManager and the GameManager (start from the menu)");
        return;
    }
    std::string path = ContentPaths::characterPrefab(gm->selectedLevelName);
    // Cleared first, so a missing template leaves no character instead of the former one.
    lm->character.reset();
    if (auto templ = engine().resources().templ(path))
        lm->character = Ref<SceneObject>(engine().instantiate(*templ, characterHolder.get()));
    else
        Log::error("DataManager: no character template at \"" + path + "\"");
    const CharacterData* data = gm->GetCharacterData();
    if (data)
        lm->characterData = *data;
    else
        lm->characterData.reset();
    if (!data) Log::error("DataManager: level \"" + gm->selectedLevelName + "\" is not in the catalogue");
    if (AudioManager::instance) {
        // An unknown level, an empty music name and a clip that comes back null all end as null
        // here, which stops the current music rather than letting it play on.
        AudioClipPtr music =
            data && !data->bgMusic.empty() ? engine().resources().clip(data->bgMusic) : nullptr;
        if (music)
            AudioManager::instance->changeBackgroundMusic(music);
        else
            AudioManager::instance->stopAndClearBGM();
    }
}

void DataManager::getLevelProgress() {
    auto* lm = LevelManager::instance.get();
    auto* gm = GameManager::instance.get();
    if (!lm || !gm) return;
    auto& prefs = PrefStore::current();
    levelKey = gm->selectedLevelName + "Progress";
    std::string text;
    if (prefs.hasKey(levelKey)) {
        text = prefs.getString(levelKey);
    } else {
        text = kDefaultProgress;
        prefs.setString(levelKey, text);
    }
    auto pos = parseProgress(text);
    if (!pos) {
        Log::error("DataManager: progress \"" + text + "\" under " + levelKey +
                   " is not stage_step; starting at " + kDefaultProgress);
        pos = std::pair{1, 1};
    } else if (lm->characterData) {
        // With two stages of 3 and 2 steps, "1_7" becomes 1_3 and "5_1" becomes 2_2.
        auto clamped = clampProgress(*pos, *lm->characterData);
        if (clamped != *pos)
            Log::error("DataManager: progress \"" + text + "\" under " + levelKey +
                       " lies beyond the level; using " + std::to_string(clamped.first) + "_" +
                       std::to_string(clamped.second));
        pos = clamped;
    }
    lm->stage = pos->first;
    lm->step = pos->second;
    levelProgress = std::to_string(lm->stage) + "_" + std::to_string(lm->step);
    // Writes back only when the text changed, through clamping, the fallback or spelling: "01_2"
    // parses to 1 and 2 and is stored as "1_2".
    if (levelProgress != text) prefs.setString(levelKey, levelProgress);
}

void DataManager::saveFinishedStep() {
    auto* lm = LevelManager::instance.get();
    // The key stays empty until getLevelProgress has found both managers; saving before that would
    // write under an empty key.
    if (!lm || levelKey.empty()) return;
    levelProgress = std::to_string(lm->stage) + "_" + std::to_string(lm->step);
    PrefStore::current().setString(levelKey, levelProgress);
}

} // namespace mk
