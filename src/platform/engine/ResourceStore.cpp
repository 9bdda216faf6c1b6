/*
 * Turns resource paths without extension into files under a root folder and loads them as shared,
 * read-only assets. Sprite, clip, text and JSON requests follow one path: lock the mutex, look in
 * the cache under a key made of type and path, resolve the file by trying extensions, load it, and
 * cache it only on success. Folder loads list the stems in natural order and pass each through the
 * matching loader, so they share its cache entries. Image sizes and WAV lengths are taken from the
 * file's header or markup, without decoding pixels or samples.
 */
#include "platform/engine/ResourceStore.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/engine/BoundedFile.h"
#include "platform/engine/JsonReader.h"
#include "platform/storage/Log.h"

namespace fs = std::filesystem;

namespace mk {
namespace {

// The order in these lists is the precedence: resolve() takes the first extension that exists, and
// folderFiles() keeps the earlier one when two files share a stem.
const std::vector<std::string> kSpriteExt{".png", ".svg"};
const std::vector<std::string> kClipExt{".wav", ".ogg"};
const std::vector<std::string> kTextExt{".txt", ".json", ".properties", ".cfg"};
const std::vector<std::string> kJsonExt{".json"};

// A file that can't be opened gives an empty string, which the size and length readers below
// answer with false or 0.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Reads the big-endian width and height at bytes 16 and 20, where a PNG's leading IHDR chunk holds
// them; 24 bytes are therefore the least it needs. Bytes 00 00 01 00 give 256.
bool pngSize(const std::string& data, int& w, int& h) {
    if (data.size() < 24 || data.compare(1, 3, "PNG") != 0) return false;
    auto be = [&](size_t o) {
        return (uint32_t(uint8_t(data[o])) << 24) | (uint32_t(uint8_t(data[o + 1])) << 16) |
               (uint32_t(uint8_t(data[o + 2])) << 8) | uint32_t(uint8_t(data[o + 3]));
    };
    // A value with the top bit set turns negative here and is refused by the check below.
    w = int(be(16));
    h = int(be(20));
    return w > 0 && h > 0;
}

// Finds the size by pattern search instead of parsing the XML. A unit after the number is ignored,
// so width="24px" reads as 24.
bool svgSize(const std::string& data, int& w, int& h) {
    std::smatch m;
    static const std::regex ws(R"(<svg[^>]*\swidth\s*=\s*"([0-9.]+))"),
        hs(R"(<svg[^>]*\sheight\s*=\s*"([0-9.]+))"),
        vb(R"(viewBox\s*=\s*"[-0-9.]+[ ,]+[-0-9.]+[ ,]+([0-9.]+)[ ,]+([0-9.]+))");
    double fw = 0, fh = 0;
    if (std::regex_search(data, m, ws)) fw = std::stod(m[1]);
    if (std::regex_search(data, m, hs)) fh = std::stod(m[1]);
    // If either attribute is missing or zero, both sizes come from the viewBox, so the two stay in
    // the same proportion: "0 0 48 32" gives 48 by 32.
    if ((fw <= 0 || fh <= 0) && std::regex_search(data, m, vb)) {
        fw = std::stod(m[1]);
        fh = std::stod(m[2]);
    }
    // Rounds to the nearest pixel: 12.5 becomes 13, and anything under 0.5 becomes 0 and fails.
    w = int(fw + 0.5);
    h = int(fh + 0.5);
    return w > 0 && h > 0;
}

// Walks the RIFF chunks to the audio data and divides its size by the byte rate: 352800 bytes at
// 176400 per second are 2 seconds. Returns 0 when the header doesn't match or no rate was found
// before the data.
float wavLength(const std::string& d) {
    if (d.size() < 44 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0) return 0;
    auto le32 = [&](size_t o) {
        return uint32_t(uint8_t(d[o])) | (uint32_t(uint8_t(d[o + 1])) << 8) |
               (uint32_t(uint8_t(d[o + 2])) << 16) | (uint32_t(uint8_t(d[o + 3])) << 24);
    };
    uint32_t byteRate = 0;
    size_t pos = 12;
    while (pos + 8 <= d.size()) {
        std::string id = d.substr(pos, 4);
        uint32_t size = le32(pos + 4);
        // The byte rate lies 8 bytes into the chunk's body, which itself starts 8 bytes after pos.
        if (id == "fmt " && pos + 20 <= d.size()) byteRate = le32(pos + 16);
        if (id == "data") return byteRate ? float(size) / float(byteRate) : 0;
        // Chunks are padded to an even length and the size field leaves the pad byte out: a 5-byte
        // chunk moves pos by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    return 0;
}

std::string lower(std::string s) {
    // The cast keeps bytes above 127 from reaching tolower as negative values, which is undefined.
    for (auto& c : s)
        c = char(std::tolower(uint8_t(c)));
    return s;
}

} // namespace

// Walks both names together, comparing digit runs as whole numbers and other characters one by
// one.
bool naturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(uint8_t(a[i])) && std::isdigit(uint8_t(b[j]))) {
            size_t i2 = i, j2 = j;
            while (i2 < a.size() && std::isdigit(uint8_t(a[i2])))
                ++i2;
            while (j2 < b.size() && std::isdigit(uint8_t(b[j2])))
                ++j2;
            std::string na = a.substr(i, i2 - i), nb = b.substr(j, j2 - j);
            // Leading zeros are dropped so that the length shows magnitude. An all-zero run has no
            // other digit, so min() limits npos to the size and the run becomes empty, less than
            // any other number.
            na.erase(0, std::min(na.find_first_not_of('0'), na.size()));
            nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size()));
            // Without leading zeros the longer run is the larger number, so "9" sorts before "10".
            // Runs are never converted to integers, so their length can't overflow one.
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = i2;
            j = j2;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // One name ran out with no difference found: the one with less left comes first, "Item" before
    // "Item2".
    return (a.size() - i) < (b.size() - j);
}

ResourceStore::ResourceStore(fs::path root) : root_(std::move(root)) {}

void ResourceStore::setRoot(fs::path root) {
    std::lock_guard lock(mutex_);
    root_ = std::move(root);
    // Cache keys hold only the type and relative path, so entries from the old root would
    // otherwise answer for the new one.
    cache_.clear();
}

// Assets already handed out live on through their shared pointers; a later request loads a new
// object.
void ResourceStore::clearCache() {
    std::lock_guard lock(mutex_);
    cache_.clear();
}

// Takes no lock itself, because the loaders call it while holding mutex_, which isn't recursive.
fs::path ResourceStore::resolve(const std::string& path, const std::vector<std::string>& extensions) const {
    // Refuses ".." anywhere, even inside a name. A leading '/' is refused because joining an
    // absolute path would replace root_.
    if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') return {};
    for (const auto& ext : extensions) {
        // The extension is appended, not substituted, so a dot in the name survives: "v1.2"
        // becomes "v1.2.png".
        fs::path f = root_ / (path + ext);
        std::error_code ec;
        if (fs::is_regular_file(f, ec)) return f;
    }
    return {};
}

bool ResourceStore::exists(const std::string& path) const {
    return !resolve(path, {".png", ".svg", ".wav", ".ogg", ".json", ".txt", ".properties", ".cfg"}).empty();
}

// An unreadable image gives null, but a bad settings file beside it only logs a warning and leaves
// the defaults.
SpritePtr ResourceStore::loadSprite(const fs::path& file, const std::string& path) {
    auto s = std::make_shared<Sprite>();
    s->file = file;
    s->path = path;
    s->name = file.stem().string();
    std::string data = readFile(file);
    bool ok = lower(file.extension().string()) == ".svg" ? svgSize(data, s->width, s->height)
                                                         : pngSize(data, s->width, s->height);
    if (!ok) {
        Log::warning("resource \"" + path + "\": " + file.filename().string() + " is not a readable image");
        return nullptr;
    }
    fs::path meta = file;
    // Added to the full file name, extension included: "Dryer.png" is paired with
    // "Dryer.png.sprite.json".
    meta += ".sprite.json";
    std::error_code ec;
    if (fs::is_regular_file(meta, ec)) {
        std::string problem;
        std::optional<nlohmann::json> parsed;
        if (auto text = readBoundedFile(meta, kMaxTextBytes, problem))
            parsed = JsonReader::parse(*text, problem);
        if (!parsed || !parsed->is_object()) {
            Log::warning("resource \"" + path + "\": " + meta.filename().string() + " is not a JSON object" +
                         (problem.empty() ? std::string() : " (" + problem + ")"));
        } else {
            const nlohmann::json& j = *parsed;
            // Each number is taken only when it is one and fits; anything else keeps the default.
            auto number = [&](const nlohmann::json& v, float& out, const std::string& field) {
                if (auto n = jsonNumber<float>(v))
                    out = *n;
                else
                    Log::warning("resource \"" + path + "\": " + meta.filename().string() + ": " + field +
                                 " is not a number in range");
            };
            if (j.contains("pixelsPerUnit")) number(j["pixelsPerUnit"], s->pixelsPerUnit, "pixelsPerUnit");
            // worldSize() divides by this, so zero and negative values fall back to 100. The
            // negated test catches NaN as well.
            if (!(s->pixelsPerUnit > 0)) s->pixelsPerUnit = 100;
            if (j.contains("pivot") && j["pivot"].is_array() && j["pivot"].size() == 2) {
                number(j["pivot"][0], s->pivot.x, "pivot[0]");
                number(j["pivot"][1], s->pivot.y, "pivot[1]");
            }
            if (j.contains("border") && j["border"].is_array() && j["border"].size() == 4)
                for (size_t i = 0; i < 4; ++i)
                    number(j["border"][i], s->border[i], "border[" + std::to_string(i) + "]");
        }
    }
    return s;
}

// Only WAV files get a length; others keep 0, meaning unknown.
AudioClipPtr ResourceStore::loadClip(const fs::path& file, const std::string& path) {
    auto c = std::make_shared<AudioClip>();
    c->file = file;
    c->path = path;
    c->name = file.stem().string();
    if (lower(file.extension().string()) == ".wav") c->length = wavLength(readFile(file));
    return c;
}

SpritePtr ResourceStore::sprite(const std::string& path) {
    std::lock_guard lock(mutex_);
    // The type prefix keeps a sprite and a clip of the same path apart, and it is what makes the
    // static cast of the cached entry correct.
    std::string key = "sprite:" + path;
    if (auto it = cache_.find(key); it != cache_.end())
        return std::static_pointer_cast<const Sprite>(it->second);
    auto file = resolve(path, kSpriteExt);
    if (file.empty()) {
        Log::debug("resource \"" + path + "\" not found (sprite)");
        return nullptr;
    }
    auto s = loadSprite(file, path);
    // Failures aren't cached, so the next request tries the file again.
    if (s) cache_[key] = s;
    return s;
}

AudioClipPtr ResourceStore::clip(const std::string& path) {
    std::lock_guard lock(mutex_);
    std::string key = "clip:" + path;
    if (auto it = cache_.find(key); it != cache_.end())
        return std::static_pointer_cast<const AudioClip>(it->second);
    auto file = resolve(path, kClipExt);
    if (file.empty()) {
        Log::debug("resource \"" + path + "\" not found (audio clip)");
        return nullptr;
    }
    auto c = loadClip(file, path);
    cache_[key] = c;
    return c;
}

TextAssetPtr ResourceStore::text(const std::string& path) {
    std::lock_guard lock(mutex_);
    std::string key = "text:" + path;
    if (auto it = cache_.find(key); it != cache_.end())
        return std::static_pointer_cast<const TextAsset>(it->second);
    auto file = resolve(path, kTextExt);
    if (file.empty()) {
        Log::debug("resource \"" + path + "\" not found (text)");
        return nullptr;
    }
    auto t = std::make_shared<TextAsset>();
    t->file = file;
    t->path = path;
    t->name = file.stem().string();
    std::string problem;
    // An existing file that can't be read within the size limit is logged as an error, while a
    // missing one gets only a debug line.
    std::optional<std::string> data = readBoundedFile(file, kMaxTextBytes, problem);
    if (!data) {
        Log::error(file.string() + ": " + problem);
        return nullptr;
    }
    t->text = std::move(*data);
    cache_[key] = t;
    return t;
}

JsonAssetPtr ResourceStore::json(const std::string& path) {
    std::lock_guard lock(mutex_);
    std::string key = "json:" + path;
    if (auto it = cache_.find(key); it != cache_.end())
        return std::static_pointer_cast<const JsonAsset>(it->second);
    auto file = resolve(path, kJsonExt);
    if (file.empty()) {
        Log::debug("resource \"" + path + "\" not found (document)");
        return nullptr;
    }
    std::string problem;
    std::optional<std::string> data = readBoundedFile(file, kMaxDocumentBytes, problem);
    if (!data) {
        Log::error(file.string() + ": " + problem);
        return nullptr;
    }
    JsonReadError error;
    std::optional<nlohmann::json> doc = JsonReader::parse(*data, error);
    if (!doc) {
        Log::error(file.string() + ": not valid JSON: " + error.text());
        return nullptr;
    }
    // Each document is created as a TemplateAsset, whatever it holds, because templ() casts the
    // same cached object down to that type.
    auto a = std::make_shared<TemplateAsset>();
    a->file = file;
    a->path = path;
    a->name = file.stem().string();
    a->doc = std::move(*doc);
    cache_[key] = a;
    return a;
}

// Locks nothing here, as json() takes the mutex itself and a second lock would deadlock.
TemplatePtr ResourceStore::templ(const std::string& path) {
    auto j = json(path);
    if (!j) return nullptr;
    const auto& d = j->doc;
    // One of the three keys is enough. A rejected document stays cached and available through
    // json().
    if (!d.is_object() || !(d.contains("children") || d.contains("components") || d.contains("name"))) {
        Log::debug("resource \"" + path + "\" is not a scene object template");
        return nullptr;
    }
    return std::static_pointer_cast<const TemplateAsset>(j);
}

std::vector<fs::path> ResourceStore::folderFiles(const std::string& folder,
                                                 const std::vector<std::string>& extensions) const {
    std::vector<fs::path> out;
    if (folder.find("..") != std::string::npos) return out;
    fs::path dir = root_ / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        Log::debug("resource folder \"" + folder + "\" not found");
        return out;
    }
    std::map<std::string, fs::path> byStem; // first extension in the list wins for a stem
    // Looks at this folder only, not its subfolders. With ec passed, a folder that can't be opened
    // gives an empty result instead of an exception.
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        std::string ext = lower(e.path().extension().string());
        auto it = std::find(extensions.begin(), extensions.end(), ext);
        if (it == extensions.end()) continue;
        std::string stem = e.path().stem().string();
        auto prev = byStem.find(stem);
        // A lower position in the extension list wins, so "a.png" beats "a.svg" whatever order the
        // directory is read in.
        if (prev == byStem.end() ||
            it < std::find(extensions.begin(), extensions.end(), lower(prev->second.extension().string())))
            byStem[stem] = e.path();
    }
    std::vector<std::string> stems;
    for (auto& [k, v] : byStem)
        stems.push_back(k);
    // The map holds its keys in plain string order, with "10" before "9", so they are sorted
    // again.
    std::sort(stems.begin(), stems.end(), naturalLess);
    for (auto& s : stems)
        out.push_back(byStem[s]);
    return out;
}

std::vector<SpritePtr> ResourceStore::allSprites(const std::string& folder) {
    std::vector<SpritePtr> out;
    // Each file is loaded by its stem, taking the lock anew every time; files that fail to load
    // are left out of the result.
    for (auto& f : folderFiles(folder, kSpriteExt))
        if (auto s = sprite(folder + "/" + f.stem().string())) out.push_back(s);
    return out;
}

std::vector<AudioClipPtr> ResourceStore::allClips(const std::string& folder) {
    std::vector<AudioClipPtr> out;
    for (auto& f : folderFiles(folder, kClipExt))
        if (auto c = clip(folder + "/" + f.stem().string())) out.push_back(c);
    return out;
}

std::vector<TemplatePtr> ResourceStore::allTemplates(const std::string& folder) {
    std::vector<TemplatePtr> out;
    for (auto& f : folderFiles(folder, kJsonExt))
        if (auto t = templ(folder + "/" + f.stem().string())) out.push_back(t);
    return out;
}

} // namespace mk
