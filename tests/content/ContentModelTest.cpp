/*
 * Checks the path from level documents to usable character data. JSON text is turned into
 * characters, stages and steps, with a reader that supplies the file name for error messages;
 * normalisation then fills in numbers, icon paths and target names. The catalogue loader is tested
 * on fixture files and reports trouble through the log, whereas parsing a single character throws.
 * The enum tables come first because documents may store either names or numbers, so both must
 * stay stable.
 */
#include "content/CharaterDataHolder.h"
#include "content/ContentPaths.h"
#include "content/ContentReader.h"
#include "content/ZoomType.h"
#include "platform/storage/Log.h"

#include <gtest/gtest.h>

using namespace mk;
using json = nlohmann::json;

namespace {

// The trailing slash matters, since file names are appended directly.
const std::string kFixtures = std::string(MAKEOVER_TESTS_DIR) + "/fixtures/content/";

// The message a document gives, or "" when it parses.
std::string characterError(const std::string& text) {
    // Only content errors become a message. Malformed JSON throws another type, which escapes and
    // fails the test, so a mistyped case is not taken for a passing one. The file name given to
    // the reader is just a label here; the document comes from the text.
    try {
        CharacterData::fromJson(json::parse(text), ContentReader("Prefabs/Character/Mermaid.json"), "");
        return "";
    } catch (const ContentError& e) {
        return e.what();
    }
}

// Checks each entry in both directions, name to value and value to name. Comparing the sizes first
// means an enumerator added without a row here fails too. A fatal assertion leaves only this
// helper, so the caller goes on with its next table.
template <class E> void expectTable(std::initializer_list<std::pair<const char*, int>> table) {
    ASSERT_EQ(EnumInfo<E>::entries.size(), table.size()) << EnumInfo<E>::typeName;
    for (auto [name, number] : table) {
        auto v = enumFromName<E>(name);
        ASSERT_TRUE(v.has_value()) << name;
        EXPECT_EQ(static_cast<int>(*v), number) << name;
        EXPECT_EQ(enumName(*v), name);
    }
}

} // namespace

TEST(ContentEnums, NumbersAndNames) {
    // The position in this list is the tool's number: Applicator is 0 and Dryer is 7. New tools
    // belong at the end, because one inserted earlier would change the meaning of numbers already
    // stored in documents.
    const char* tools[] = {"Applicator",   "AcneRemoval", "ShampooComb",   "BeautyCleaningWater",
                           "BrushTeeth",   "Blusher",     "Concealer",     "Dryer",
                           "Eyes",         "EyesDrop",    "EyebrowPencil", "EyesPencilLine",
                           "Ear",          "Hair",        "HairWarmer",    "Lips",
                           "Lipstick",     "Mascara",     "Mirror",        "Nose",
                           "Shampoo",      "Shower",      "Pencil",        "Scissors",
                           "ShavingCream", "Shave",       "SkinBrush",     "Skin",
                           "Toothpaste",   "Tweezers",    "WaterMagic",    "Brush2",
                           "Needle",       "Mask",        "AmuletPaper",   "JossStick",
                           "Hat",          "Brooch",      "Brush3",        "Hook",
                           "Racket",       "Scissors2",   "Knife",         "Syringe",
                           "Scissors3",    "Syringe2"};
    // Both sizes are checked before the loop, which indexes the list with a fixed count.
    ASSERT_EQ(std::size(tools), 46u);
    ASSERT_EQ(EnumInfo<ToolName>::entries.size(), 46u);
    for (int i = 0; i < 46; ++i) {
        EXPECT_EQ(toolNameFromString(tools[i]), static_cast<ToolName>(i)) << tools[i];
        EXPECT_EQ(toolNameString(static_cast<ToolName>(i)), tools[i]);
    }
    // 46 is the first number past the end and gives an empty name instead of reading outside the
    // table. Lookup by name is case-sensitive, so the lower-case spelling finds nothing.
    EXPECT_EQ(toolNameString(static_cast<ToolName>(46)), "");
    EXPECT_FALSE(toolNameFromString("dryer").has_value());

    expectTable<Step::EyeBehavior>({{"Normal", 0}, {"Close", 1}, {"Open", 2}});
    expectTable<Step::ZoomType>({{"ZoomOut", 0}, {"ZoomIn", 1}});
    expectTable<Step::ProgressBar>({{"None", 0}, {"Count", 1}, {"Percentage", 2}});
    expectTable<Step::ProgressTargetType>({{"SingleTarget", 0}, {"ListTarget", 1}});
    expectTable<Step::SelectionType>({{"None", 0}, {"Drag", 1}, {"Draw", 2}, {"DrawNoScratch", 3}});
    expectTable<Step::DragItem>({{"Eyes", 0}, {"Hair", 1}, {"Nose", 2}, {"Lips", 3}, {"Hat", 4}, {"Ear", 5}});
    expectTable<Step::DrawItem>(
        {{"EyesPencilLine", 0}, {"Lipstick", 1}, {"Skin", 2}, {"EyebrowPencil", 3}, {"Pencil", 4}});
    expectTable<Step::DrawNoScratchItem>({{"Mouth", 0}});
    expectTable<CharacterData::ShakeType>({{"False", 0}, {"True", 1}});
    // This numbering runs opposite to the step's own zoom type, where ZoomOut is 0 and ZoomIn is
    // 1.
    expectTable<ZoomType>({{"zoomIn", 0}, {"zoomOut", 1}});

    // Item kinds are tool names too (they name the item folders).
    for (auto& e : EnumInfo<Step::DragItem>::entries)
        EXPECT_TRUE(toolNameFromString(e.name).has_value()) << e.name;
    // The DrawNoScratch kind is left out on purpose of this rule: its one item, Mouth, is not a
    // tool name.
    for (auto& e : EnumInfo<Step::DrawItem>::entries)
        EXPECT_TRUE(toolNameFromString(e.name).has_value()) << e.name;
}

TEST(ContentEnums, LevelZoomMapsByMeaning) {
    // A plain cast between the two types would swap the directions, since ZoomIn is 1 on the step
    // side and 0 on the level side. The last check pins that difference.
    EXPECT_EQ(levelZoomFor(Step::ZoomType::ZoomIn), ZoomType::zoomIn);
    EXPECT_EQ(levelZoomFor(Step::ZoomType::ZoomOut), ZoomType::zoomOut);
    EXPECT_EQ(stepZoomFor(ZoomType::zoomIn), Step::ZoomType::ZoomIn);
    EXPECT_EQ(static_cast<int>(levelZoomFor(Step::ZoomType::ZoomIn)), 0);
}

TEST(ContentPaths, Patterns) {
    // Paths are relative to the asset root and carry no file extension, so a caller comparing them
    // with files on disk has to allow for one.
    EXPECT_EQ(ContentPaths::characterPrefab("Mermaid"), "Prefabs/Character/Mermaid");
    EXPECT_EQ(ContentPaths::characterImageBefore("Joker"), "CharacterImages/Joker_Before");
    EXPECT_EQ(ContentPaths::characterImageAfter("Joker"), "CharacterImages/Joker_After");
    EXPECT_EQ(ContentPaths::stepIcon("Dryer"), "Icon/Dryer");
    EXPECT_EQ(ContentPaths::selectableSprites("Avatar", "Hair"), "SelectableItems/Avatar/Hair/Sprite");
    EXPECT_EQ(ContentPaths::selectableIcons("Avatar", "Hair"), "SelectableItems/Avatar/Hair/Icons");
    EXPECT_EQ(ContentPaths::selectablePrefabs("Avatar", "Skin"), "SelectableItems/Avatar/Skin/Prefabs");
    EXPECT_EQ(ContentPaths::toolPhaseSound("Dryer", "On"), "Sound/Tool/Dryer/On");
    EXPECT_EQ(ContentPaths::specialSound("KoreaZombie", "Laugh"), "Sound/Special/KoreaZombie/Laugh");
    EXPECT_EQ(ContentPaths::sound("SkinBrush"), "Sound/SkinBrush");
}

TEST(ContentModel, ParsesNamesOrNumbersAndDefaults) {
    // The first step mixes both spellings: zoomType 1 and drawItem 4 are numbers, the other enums
    // are names. The second step is an empty object and shows the defaults.
    json doc = json::parse(R"({"name": "Mermaid", "listStages": [{"listSteps": [
        {"toolName": "Dryer", "zoomType": 1, "eyeBehavior": "Open", "progressBarType": "Count",
         "progressTitleTxt": "Dry", "listTargetsName": ["Hair"], "selectionType": "DrawNoScratch",
         "dragItem": "Ear", "drawItem": 4}, {}]}]})");
    CharacterData c = CharacterData::fromJson(doc, ContentReader("a.json"), "");
    EXPECT_EQ(c.name, "Mermaid");
    EXPECT_EQ(c.id, -1); // a new character
    EXPECT_EQ(c.shakeType, CharacterData::ShakeType::False);
    ASSERT_EQ(c.listStages.size(), 1u);
    ASSERT_EQ(c.listStages[0].listSteps.size(), 2u);
    const Step& s = c.listStages[0].listSteps[0];
    EXPECT_EQ(s.toolName, ToolName::Dryer);
    EXPECT_EQ(s.zoomType, Step::ZoomType::ZoomIn);
    EXPECT_EQ(s.eyeBehavior, Step::EyeBehavior::Open);
    EXPECT_EQ(s.progressBarType, Step::ProgressBar::Count);
    EXPECT_EQ(s.progressTitleTxt, "Dry");
    EXPECT_EQ(s.listTargetsName, std::vector<std::string>{"Hair"});
    EXPECT_EQ(s.selectionType, Step::SelectionType::DrawNoScratch);
    EXPECT_EQ(s.dragItem, Step::DragItem::Ear);
    EXPECT_EQ(s.drawItem, Step::DrawItem::Pencil);
    const Step& empty = c.listStages[0].listSteps[1];
    // An absent tool is not an error: it falls back to the enumerator numbered 0.
    EXPECT_EQ(empty.toolName, ToolName::Applicator);
    EXPECT_EQ(empty.selectionType, Step::SelectionType::None);
    EXPECT_TRUE(empty.listTargetsName.empty());

    // What toJson writes reads back the same.
    json again = json::parse(c.toJson().dump());
    // The comparison is made on the written JSON, so it covers the fields that toJson writes.
    // Enums are written as names whatever the input used: drawItem came in as 4 and goes out as
    // "Pencil".
    EXPECT_EQ(CharacterData::fromJson(again, ContentReader("b.json"), "").toJson(), c.toJson());
    EXPECT_EQ(again["listStages"][0]["listSteps"][0]["drawItem"], "Pencil");
}

TEST(ContentModel, ErrorsNameFileAndField) {
    struct Case {
        const char* doc;
        const char* message;
    };
    // Each message must give the full path to the bad value, with list positions counted from
    // zero. The id 3000000000 is a valid JSON integer but exceeds the 32-bit limit of 2147483647,
    // so it must be refused rather than wrapped.
    const Case cases[] = {
        {R"({"listStages": [{}, {"listSteps": [{"toolName": "Dryr"}]}]})",
         "Prefabs/Character/Mermaid.json: listStages[1].listSteps[0].toolName: unknown tool 'Dryr'"},
        {R"({"listStages": [{"listSteps": [{"toolName": 46}]}]})",
         "Prefabs/Character/Mermaid.json: listStages[0].listSteps[0].toolName: unknown tool 46"},
        {R"({"listStages": [{"listSteps": [{}, {"eyeBehavior": "Opn"}]}]})",
         "listStages[0].listSteps[1].eyeBehavior: unknown Step.EyeBehavior 'Opn'"},
        {R"({"listStages": [{"listSteps": [{"zoomType": true}]}]})",
         "listStages[0].listSteps[0].zoomType: must be a Step.ZoomType name or number, not boolean"},
        {R"({"listStages": [{"listSteps": [{"tolName": "Dryer"}]}]})",
         "listStages[0].listSteps[0].tolName: unknown field"},
        {R"({"listStages": [{"listSteps": [{"listTargetsName": ["a", 3]}]}]})",
         "listStages[0].listSteps[0].listTargetsName[1]: must be a string, not number"},
        {R"({"listStages": {"listSteps": []}})", "listStages: must be a list, not object"},
        {R"({"listStages": [[]]})", "listStages[0]: must be an object, not array"},
        {R"({"id": 3000000000})", "id: integer 3000000000 is out of range"},
        {R"({"id": "7"})", "id: must be an integer, not string"},
        {R"({"name": ""})", "name: a level needs a name"},
        {R"({"shakeType": "Yes"})", "shakeType: unknown CharacterData.ShakeType 'Yes'"},
    };
    for (const Case& c : cases) {
        // Skipping the case's opening brace splices its fields in after a valid name, so the error
        // comes from the case itself. Each document must therefore start with a brace and hold at
        // least one field. The case with an empty name repeats the key, and the parser keeps the
        // later value.
        std::string message = characterError(std::string(R"({"name": "Mermaid", )") + (c.doc + 1));
        EXPECT_NE(message.find(c.message), std::string::npos) << c.doc << "\n got: " << message;
        // Searching backwards from position 0 can match only at the start, so this requires the
        // file name to lead the message.
        EXPECT_EQ(message.rfind("Prefabs/Character/Mermaid.json: ", 0), 0u) << message;
    }
    // A fault in the document as a whole has no field path, so the reason follows the file name
    // directly.
    EXPECT_EQ(characterError("[]"), "Prefabs/Character/Mermaid.json: must be an object, not array");
}

TEST(ContentModel, NormalisationNumbersIconsAndTargets) {
    CharacterData c;
    c.listStages.resize(2);
    // This reference stays valid because the list of stages is not resized again.
    Stage& stage = c.listStages[1];
    stage.listSteps.resize(3);
    stage.listSteps[0].toolName = ToolName::Dryer;
    stage.listSteps[1].toolName = ToolName::Toothpaste;
    stage.listSteps[2].toolName = ToolName::Lipstick;
    stage.listSteps[0].listTargetsName = {"Hair_L"};
    // These cover the three cases: a nested path, of which only the last part is kept, an empty
    // entry, which is skipped, and a plain name.
    stage.listSteps[0].listTargets = {"Body/Head/Hair_L", "", "Nose"};

    // The callback answers whether a sprite exists at a path; here it denies just the toothpaste
    // icon.
    c.normalizeAll([](std::string_view path) { return path != "Icon/Toothpaste"; });
    EXPECT_EQ(c.listStages[0].idStage, 0);
    EXPECT_EQ(c.listStages[1].idStage, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(stage.listSteps[static_cast<size_t>(i)].idStep, i);
    EXPECT_EQ(stage.listSteps[0].stepIcon, "Icon/Dryer");
    EXPECT_EQ(stage.listSteps[1].stepIcon, ""); // no such sprite
    // Names are appended, duplicates kept; the references are emptied, so a second pass adds nothing.
    EXPECT_EQ(stage.listSteps[0].listTargetsName, (std::vector<std::string>{"Hair_L", "Hair_L", "Nose"}));
    EXPECT_TRUE(stage.listSteps[0].listTargets.empty());
    // Without a callback no icon is ruled out, so the toothpaste step now gets its path. Icons are
    // thus worked out afresh on each pass, while the target names do not grow.
    c.normalizeAll();
    EXPECT_EQ(stage.listSteps[0].listTargetsName.size(), 3u);
    EXPECT_EQ(stage.listSteps[1].stepIcon, "Icon/Toothpaste");
}

TEST(ContentModel, LoadsCatalogueWithReferencesAndDropsDuplicateNames) {
    Log::setStderr(false);
    // Remembering the last log number lets the test look only at lines written by this load,
    // whatever earlier tests logged.
    int64_t mark = Log::lastNumber();
    auto holder = CharaterDataHolder::load(kFixtures + "Levels.json");
    ASSERT_TRUE(holder.has_value());
    // The catalogue's entry at index 2 repeats a name. It is dropped with an error, and the load
    // still succeeds with the other two.
    ASSERT_EQ(holder->listCharacterDatas.size(), 2u);
    const CharacterData* mermaid = holder->find("Mermaid");
    ASSERT_NE(mermaid, nullptr);
    EXPECT_EQ(mermaid->id, 0); // the first entry wins
    EXPECT_EQ(mermaid->shakeType, CharacterData::ShakeType::True);
    EXPECT_EQ(mermaid->toolDataFor(ToolName::Dryer), "Skeletons/Mermaid/Dryer");
    // A tool without an entry gives an empty path, not a failure.
    EXPECT_EQ(mermaid->toolDataFor(ToolName::Mirror), "");
    ASSERT_EQ(mermaid->listStages.size(), 2u);
    EXPECT_EQ(mermaid->listStages[1].idStage, 1);
    const Step& dry = mermaid->listStages[0].listSteps[0];
    EXPECT_EQ(dry.listTargetsName, (std::vector<std::string>{"Hair_L", "Hair_R"}));
    EXPECT_EQ(dry.stepIcon, "Icon/Dryer");
    EXPECT_EQ(mermaid->listStages[0].listSteps[1].toolName, ToolName::Lipstick);
    EXPECT_EQ(mermaid->listStages[0].listSteps[1].idStep, 1);

    auto lines = Log::since(mark);
    // Exactly one line is expected, so the loader must stay quiet about the sound entries.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(
        lines[0].text.find("Levels.json: listCharacterDatas[2].name: level name 'Mermaid' is already used "
                           "by listCharacterDatas[0]"),
        std::string::npos)
        << lines[0].text;
    // The switch is static and outlives the test, so it is turned back on for those that follow.
    Log::setStderr(true);
}

TEST(ContentModel, BrokenCatalogueIsReportedNotThrown) {
    Log::setStderr(false);
    int64_t mark = Log::lastNumber();
    EXPECT_FALSE(CharaterDataHolder::load(kFixtures + "Missing.json").has_value());
    // This file exists and is readable, but it holds a single character rather than a catalogue,
    // so it is refused at its first field that a catalogue does not know.
    EXPECT_FALSE(CharaterDataHolder::load(kFixtures + "Characters/Mermaid.json").has_value());
    auto lines = Log::since(mark);
    // One line per failed load, in the order of the calls: the unreadable file first, then the
    // wrong kind of document.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].text.find("Missing.json: cannot be read"), std::string::npos);
    EXPECT_NE(lines[1].text.find("Mermaid.json: bgMusic: unknown field"), std::string::npos) << lines[1].text;
    Log::setStderr(true);
}
