#include "level/DataManager.h"

#include "level/ExecutionOrder.h"
#include <charconv>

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
        AudioClipPtr music =
            data && !data->bgMusic.empty() ? engine().resources().clip(data->bgMusic) : nullptr;
        if (music)
            AudioManager::instance->changeBackgroundMusic(music);
        else
            AudioManager::instance->stopAndClearBGM();
    }
}

std::optional<std::pair<int, int>> DataManager::parseProgress(const std::string& text) {
    size_t sep = text.find('_');
    if (sep == std::string::npos) return std::nullopt;
    auto num = [](std::string_view s) -> std::optional<int> {
        if (s.empty()) return std::nullopt;
        for (char c : s)
            if (c < '0' || c > '9') return std::nullopt;
        int v = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < 1) return std::nullopt;
        return v;
    };
    auto a = num(std::string_view(text).substr(0, sep));
    auto b = num(std::string_view(text).substr(sep + 1));
    if (!a || !b) return std::nullopt;
    return std::pair{*a, *b};
}

std::pair<int, int> DataManager::clampProgress(std::pair<int, int> pos, const CharacterData& level) {
    const auto& stages = level.listStages;
    if (stages.empty()) return {1, 1};
    if (size_t(pos.first) > stages.size()) {
        int last = int(stages.size());
        return {last, std::max(1, int(stages.back().listSteps.size()))};
    }
    int steps = int(stages[size_t(pos.first - 1)].listSteps.size());
    if (pos.second > steps) return {pos.first, std::max(1, steps)};
    return pos;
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
    if (levelProgress != text) prefs.setString(levelKey, levelProgress);
}

void DataManager::saveFinishedStep() {
    auto* lm = LevelManager::instance.get();
    if (!lm || levelKey.empty()) return;
    levelProgress = std::to_string(lm->stage) + "_" + std::to_string(lm->step);
    PrefStore::current().setString(levelKey, levelProgress);
}

} // namespace mk
