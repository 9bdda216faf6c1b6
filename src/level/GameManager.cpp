#include "level/GameManager.h"

#include "level/ExecutionOrder.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"

namespace mk {

MK_COMPONENT(GameManager, .order(ExecutionOrder::GameManager)
                              .field("charaterDataHolder", &GameManager::charaterDataHolderPath)
                              .field("selectedLevelName", &GameManager::selectedLevelName));

SingleInstance<GameManager> GameManager::instance;

void GameManager::awake() {
    engine().targetFrameRate = 60;
    if (instance.claim(this)) loadCatalogue(); // a second one destroys its own object; the rest runs
    engine().dontDestroyOnLoad(node());
    createSetting();
}

void GameManager::onDestroy() {
    instance.release(this);
}

void GameManager::loadCatalogue() {
    charaterDataHolder = {};
    if (charaterDataHolderPath.empty()) {
        Log::error("GameManager: no level catalogue is set (field \"charaterDataHolder\")");
        return;
    }
    auto& res = engine().resources();
    auto file = res.resolve(charaterDataHolderPath, {".json"});
    if (file.empty()) {
        Log::error("GameManager: level catalogue \"" + charaterDataHolderPath + "\" not found");
        return;
    }
    SpriteExists exists = [&res](std::string_view path) { return res.sprite(std::string(path)) != nullptr; };
    if (auto holder = CharaterDataHolder::load(file.string(), exists))
        charaterDataHolder = std::move(*holder);
}

const CharacterData* GameManager::GetCharacterData() const {
    if (const CharacterData* c = charaterDataHolder.find(selectedLevelName)) return c;
    const auto& list = charaterDataHolder.listCharacterDatas;
    if (selectedLevelID >= 0 && size_t(selectedLevelID) < list.size()) return &list[size_t(selectedLevelID)];
    return nullptr;
}

void GameManager::getListLevelName(const std::vector<CharacterData>& levels) {
    listLevelName.clear();
    for (const auto& c : levels)
        listLevelName.push_back(c.name);
}

void GameManager::createSetting() {
    auto& prefs = PrefStore::current();
    PrefStore::Batch batch(prefs); // the first launch's defaults reach the disk in one flush
    for (const char* key : kSettingKeys) {
        if (prefs.hasKey(key)) continue;
        prefs.setString(key, "true");
        std::string k = key;
        if (k == "Setting_BGMusic" || k == "Setting_SoundEffect") prefs.setFloat(k + "Volume", 1.0f);
    }
}

void GameManager::setLastLevel() {
    PrefStore::current().setString(kLastLevelName, selectedLevelName);
}

} // namespace mk
