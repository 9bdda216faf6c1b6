/*
 * Holds what outlives a scene change: the catalogue, the gallery's level names and the current
 * selection. Creation loads the catalogue and stores default settings; the start step then does
 * the work of the first menu. The play button goes through loadLastLevel to checkLastLevelDone,
 * which sets the selection and loads the game scene, where DataManager reads it back through
 * selectedLevelName and GetCharacterData. getListLevelName has to fill the name list before the
 * play button is used, since an empty list leads straight to the gallery.
 */
#include "level/GameManager.h"

#include <algorithm>
#include <charconv>

#include "content/ContentPaths.h"
#include "level/ExecutionOrder.h"
#include "level/RemoteValues.h"
#include "platform/engine/AppInfo.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/services/GameAds.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "ui/CanvasTransition.h"
#include "ui/MenuUIController.h"

namespace mk {

MK_COMPONENT(GameManager, .order(ExecutionOrder::GameManager)
                              .field("charaterDataHolder", &GameManager::charaterDataHolderPath)
                              .field("selectedLevelName", &GameManager::selectedLevelName)
                              .field("appversionText", &GameManager::appversionText)
                              .field("updateAnouncement", &GameManager::updateAnouncement)
                              .invokable("loadLastLevel", &GameManager::loadLastLevel));

SingleInstance<GameManager> GameManager::instance;

void GameManager::awake() {
    engine().targetFrameRate = 60;
    if (instance.claim(this)) loadCatalogue(); // a second one destroys its own object; the rest runs
    engine().dontDestroyOnLoad(node());
    // Running this for a second instance leaves the stored settings alone, because keys that exist
    // are skipped.
    createSetting();
}

void GameManager::onDestroy() {
    instance.release(this);
}

void GameManager::loadCatalogue() {
    // Emptied first, so an unset path, a missing file or a failed load leaves an empty catalogue,
    // not the former entries.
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
    // The name is tried before the index because the driver's level selector sets only the name,
    // which can leave selectedLevelID pointing at another level. A name that is not found falls
    // back to the index, so with the initial index 0 the first entry is returned if there is one.
    if (const CharacterData* c = charaterDataHolder.find(selectedLevelName)) return c;
    const auto& list = charaterDataHolder.listCharacterDatas;
    if (selectedLevelID >= 0 && size_t(selectedLevelID) < list.size()) return &list[size_t(selectedLevelID)];
    return nullptr;
}

// Rebuilds the names in the order given; checkLastLevelDone walks the levels in this same order.
void GameManager::getListLevelName(const std::vector<CharacterData>& levels) {
    listLevelName.clear();
    for (const auto& c : levels)
        listLevelName.push_back(c.name);
}

void GameManager::createSetting() {
    auto& prefs = PrefStore::current();
    PrefStore::Batch batch(prefs); // the first launch's defaults reach the disk in one flush
    for (const char* key : kSettingKeys) {
        // A stored value is the player's choice and must survive later launches, so only missing
        // keys get a default.
        if (prefs.hasKey(key)) continue;
        prefs.setString(key, "true");
        std::string k = key;
        // The two sound settings also get a full volume, under "Setting_BGMusicVolume" and
        // "Setting_SoundEffectVolume". It is written only together with the missing switch, so a
        // volume is not reset while its switch exists.
        if (k == "Setting_BGMusic" || k == "Setting_SoundEffect") prefs.setFloat(k + "Volume", 1.0f);
    }
    if (auto* label = appversionText.get()) label->setText("Version " + AppInfo::version());
}

void GameManager::start() {
    // Only the published instance goes on, so a duplicate cannot repeat the update check or ask
    // for the banner again.
    if (instance.get() != this) return;
    checkUpdate();
    if (auto* ads = GameAds::current())
        ads->showBannerBottom();
    else
        Log::warning("GameManager: no ads controller: the bottom banner is not shown");
    if (auto* menu = MenuUIController::instance.get())
        if (auto* t = menu->characterCanvas.get()) t->moveTransitionImmidiately(10);
}

namespace {
// A plain decimal number: digits, optionally "." and more digits (at least one digit in all).
std::optional<double> parseDecimal(std::string_view s) {
    // The characters are checked before from_chars, which would also accept a minus sign, "inf" or
    // "nan". A second dot ends the scan, so "1.6" passes while "1.6.2" gives nothing.
    size_t digits = 0, dots = 0;
    for (char ch : s) {
        if (ch >= '0' && ch <= '9')
            ++digits;
        else if (ch == '.' && ++dots == 1)
            continue;
        else
            return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}
} // namespace

// Compares the two as numbers: app "1.5" against remote "1.6" gives true, and "1.6" against "1.60"
// gives false because they are equal.
std::optional<bool> GameManager::isNewerVersion(std::string_view app, std::string_view remote) {
    auto a = parseDecimal(app), r = parseDecimal(remote);
    if (!a || !r) return std::nullopt;
    return *a < *r;
}

void GameManager::checkUpdate() {
    SceneObject* notice = updateAnouncement.get();
    std::string remote = RemoteValues::getAppVersionString();
    if (remote.empty()) {
        if (notice) notice->setActive(false);
        return;
    }
    auto newer = isNewerVersion(AppInfo::version(), remote);
    if (!newer) {
        // Not a version we can compare: the notice stays hidden.
        Log::warning("GameManager: cannot compare the version \"" + AppInfo::version() +
                     "\" with the announced \"" + remote + "\"; no update notice");
        if (notice) notice->setActive(false);
        return;
    }
    if (*newer && notice) notice->setActive(true);
}

void GameManager::loadLastLevel() {
    auto& prefs = PrefStore::current();
    std::string name;
    if (prefs.hasKey(kLastLevelName))
        name = prefs.getString(kLastLevelName);
    else if (!listLevelName.empty())
        name = listLevelName.front();
    // A stored name that is no longer listed passes -1, which checkLastLevelDone replaces with its
    // own starting index.
    auto it = std::find(listLevelName.begin(), listLevelName.end(), name);
    checkLastLevelDone(name, it == listLevelName.end() ? -1 : int(it - listLevelName.begin()));
}

// Takes levelName by value because the walk overwrites it. With levels A, B, C where A and C are
// done, a start at C (index 2) finds C done, wraps to A, finds it done too, and opens B with
// selectedLevelID 1.
void GameManager::checkLastLevelDone(std::string levelName, int indexCircle) {
    const int n = int(listLevelName.size());
    auto indexOf = [&](const std::string& name) {
        auto it = std::find(listLevelName.begin(), listLevelName.end(), name);
        return it == listLevelName.end() ? -1 : int(it - listLevelName.begin());
    };
    int i = indexOf(levelName);
    if (n > 0 && i < 0) {
        // A level no longer listed (the order changed): the walk starts at the first listed one.
        Log::debug("GameManager: \"" + levelName + "\" is not in the gallery; starting at the first level");
        i = 0;
        levelName = listLevelName[0];
    }
    // indexCircle is where the walk has come full circle. An index outside the list could not be
    // reached, so the starting level's own index takes its place.
    if (indexCircle < 0 || indexCircle >= n) indexCircle = i;
    auto& prefs = PrefStore::current();
    for (int visited = 0; n > 0 && visited < n; ++visited) {
        if (prefs.getInt(levelName + "Done", 0) != 1) {
            // The selection has to be set before the scene is loaded, since DataManager reads it
            // in its creation step.
            selectedLevelName = levelName;
            selectedLevelID = i;
            if (auto* menu = MenuUIController::instance.get()) menu->thunderStop();
            engine().loadScene(std::string(ContentPaths::kGameScene));
            return;
        }
        if (i < n - 1) {
            ++i;
            if (i == indexCircle) break;
        } else {
            // Wrapping lands on index 0, so this is where a walk that began at 0 ends; the branch
            // above checks the other indices after stepping.
            if (indexCircle == 0) break;
            i = 0;
        }
        levelName = listLevelName[size_t(i)];
    }
    // Every listed level is finished (or none is listed): the gallery opens.
    if (auto* menu = MenuUIController::instance.get()) menu->galleryBtnOnClick();
}

void GameManager::setLastLevel() {
    // Stores the name and not the index, so a reordered gallery still resumes the right level.
    PrefStore::current().setString(kLastLevelName, selectedLevelName);
}

} // namespace mk
