/*
 * Checks the text form in which a level keeps its item choices, one record for each item tool,
 * with the unlocked pictures and the last selection. The stored text is split by parse() into a
 * map of records, missing or damaged ones are filled with defaults, and join() writes the map back
 * in a fixed order whatever the input order was. Single records are read by unlocked() and
 * lastSelection(). Problems go to a log function that the caller passes in, so the tests collect
 * the messages and compare them.
 */
#include "level/SelectionRecords.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using mk::SelectionRecords;

namespace {

// Collects log calls in order as level and text. The returned function keeps a pointer to this
// object, so the object must outlive it.
struct Logged {
    std::vector<std::pair<int, std::string>> lines;
    std::function<void(int, const std::string&)> fn() {
        return [this](int level, const std::string& text) { lines.emplace_back(level, text); };
    }
};

// Written out by hand and not built from the class, so that a change in the order, the separators
// or the defaults shows up as a difference.
const char* kDefault =
    "Eyes:0,:0;Hair:0,:0;Nose:0,:0;Hat:0,:0;Lips:0,:0;EyebrowPencil:0,:0;EyesPencilLine:0,:0;"
    "Lipstick:0,:0;Ear:0,:0;Pencil:0,:0;";

TEST(SelectionRecords, DefaultStringIsByteExact) {
    EXPECT_EQ(SelectionRecords::defaultString(), kDefault);
}

// Several names contain others: "EyesPencilLine" holds both "Eyes" and "Pencil", "EyebrowPencil"
// holds "Pencil", and "Lipstick" holds "Lips". The longer name must therefore be tried before the
// shorter one, or a record would land under the wrong key.
TEST(SelectionRecords, PiecesAreClassifiedBySubstringInOrder) {
    struct Case {
        const char* piece;
        const char* key; // "" = no record
    } cases[] = {
        {"Eyes:0,:0", "Eyes"},
        {"EyesPencilLine:0,:1", "EyesPencilLine"},
        {"EyebrowPencil:,2:2", "EyebrowPencil"},
        {"Pencil:0,:3", "Pencil"},
        {"Lips:,1:1", "Lips"},
        {"Lipstick:0,2,:2", "Lipstick"},
        {"Hat:0,:0", "Hat"},
        {"Ear:0,:0", "Ear"},
        {"Hair:0,:0", "Hair"},
        {"Nose:0,:0", "Nose"},
        {"Dryer:0,:0", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        auto key = SelectionRecords::classify(c.piece);
        EXPECT_EQ(key.value_or(""), c.key) << c.piece;
    }
}

TEST(SelectionRecords, StoredRecordsAreRewrittenInTheFixedOrder) {
    std::map<std::string, std::string> records;
    Logged log;
    // Two records come in, in the reverse of the fixed order, and ten come out: parse() adds the
    // default for each of the eight that are missing, and join() puts Lips ahead of Lipstick.
    SelectionRecords::parse("Lipstick:0,2,:2;Lips:,1:1;", records, log.fn());
    EXPECT_EQ(records["Lipstick"], "Lipstick:0,2,:2");
    EXPECT_EQ(records["Lips"], "Lips:,1:1");
    EXPECT_EQ(records.size(), 10u);
    EXPECT_EQ(SelectionRecords::join(records),
              "Eyes:0,:0;Hair:0,:0;Nose:0,:0;Hat:0,:0;Lips:,1:1;EyebrowPencil:0,:0;EyesPencilLine:0,:0;"
              "Lipstick:0,2,:2;Ear:0,:0;Pencil:0,:0;");
    // The ";" that ends the last record starts no record: nothing to warn about.
    EXPECT_TRUE(log.lines.empty());

    // An empty record between two others (and an empty stored text) is named in the warning.
    SelectionRecords::parse("Lips:,1:1;;Eyes:0,:0;", records, log.fn());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], (std::pair<int, std::string>{
                                1, "selection record 2 is null (nothing between two \";\"); skipped"}));
    SelectionRecords::parse("", records, log.fn());
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(SelectionRecords, WorkedExampleReadsBack) {
    Logged log;
    // The middle field ",0,3" splits at the commas into an empty item, 0 and 3. The empty item
    // causes the one logged message and is skipped. Reading the last selection takes only the part
    // after the second colon and logs nothing here.
    EXPECT_EQ(SelectionRecords::unlocked("Eyes:,0,3:3", log.fn()), (std::vector<int>{0, 3}));
    EXPECT_EQ(SelectionRecords::lastSelection("Eyes:,0,3:3", log.fn()), 3);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].second, "this is not int: ");
}

TEST(SelectionRecords, DefaultRecordUnlocksPictureZero) {
    Logged log;
    // Here the empty item comes after the comma in "0,"; it is logged and skipped in the same way,
    // so picture 0 remains.
    EXPECT_EQ(SelectionRecords::unlocked("Eyes:0,:0", log.fn()), std::vector<int>{0});
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], (std::pair<int, std::string>{0, "this is not int: "}));
}

TEST(SelectionRecords, DamagedStringsHealAsDefaults) {
    // The ways to be damaged: letters for numbers, a name without fields, one field too many,
    // empty fields, a negative selection, and a number of 20 digits that overflows. One bad field
    // costs the whole record, as in "Pencil:,1:-1", but not its neighbours: "Hair:,4:4" survives
    // between bad ones.
    struct Case {
        const char* stored;
        const char* rewritten;
    } cases[] = {
        // Damaged records of known tools fall back to their default; unknown pieces are dropped.
        {"Eyes:x,:y;junk;Hair:,4:4;Nose", "Eyes:0,:0;Hair:,4:4;Nose:0,:0;Hat:0,:0;Lips:0,:0;EyebrowPencil:0,:"
                                          "0;EyesPencilLine:0,:0;Lipstick:0,:0;"
                                          "Ear:0,:0;Pencil:0,:0;"},
        {"", kDefault},
        {";;;", kDefault},
        {"Hat:1:2:3;Ear::;Pencil:,1:-1;", kDefault},
        {"Eyes:0,:99999999999999999999;", kDefault},
    };
    for (const auto& c : cases) {
        // A new map for each case, so no record from an earlier case can stand in for one that was
        // not restored.
        std::map<std::string, std::string> records;
        Logged log;
        SelectionRecords::parse(c.stored, records, log.fn());
        EXPECT_EQ(SelectionRecords::join(records), c.rewritten) << c.stored;
    }
}

TEST(SelectionRecords, UnreadableReadsGiveSafeValues) {
    Logged log;
    // A tool without a record reads as the empty string.
    EXPECT_TRUE(SelectionRecords::unlocked("", log.fn()).empty());
    EXPECT_EQ(SelectionRecords::lastSelection("", log.fn()), 0);
    // These reads are milder than parse(): the bad item "a" is skipped and 0 and 2 are kept, while
    // the unreadable selection "x" becomes 0.
    EXPECT_EQ(SelectionRecords::unlocked("Eyes:0,a,2:x", log.fn()), (std::vector<int>{0, 2}));
    EXPECT_EQ(SelectionRecords::lastSelection("Eyes:0,a,2:x", log.fn()), 0);
    // There is no second colon here, so there is no selection field to read, and 0 is the answer.
    EXPECT_EQ(SelectionRecords::lastSelection("Eyes:0,", log.fn()), 0);
}

TEST(SelectionRecords, OnlyTheItemToolsHaveKeys) {
    EXPECT_EQ(SelectionRecords::keyFor(mk::ToolName::EyesPencilLine).value_or(""), "EyesPencilLine");
    EXPECT_EQ(SelectionRecords::keyFor(mk::ToolName::Hat).value_or(""), "Hat");
    // Skin has a key although it is not among the ten default records, while the similarly named
    // SkinBrush has none.
    EXPECT_EQ(SelectionRecords::keyFor(mk::ToolName::Skin).value_or(""), "Skin");
    EXPECT_FALSE(SelectionRecords::keyFor(mk::ToolName::Dryer));
    EXPECT_FALSE(SelectionRecords::keyFor(mk::ToolName::SkinBrush));
}

// The skin's record follows the ten once a skin was chosen; a string without it keeps the ten.
TEST(SelectionRecords, TheSkinRecordIsKeptAfterTheTenOnceMade) {
    // The rewritten texts are put together from the default string. In the third case, cutting it
    // from "Hair" onwards drops the default Eyes record so that the case's own can stand in its
    // place. The Skin record is given first there and still comes out last; a damaged one is reset
    // to its default and not dropped.
    const std::string ten = SelectionRecords::defaultString();
    struct Case {
        std::string stored, rewritten;
    } cases[] = {
        {ten, ten},
        {ten + "Skin:,0,3:3;", ten + "Skin:,0,3:3;"},
        {"Skin:,2:2;Eyes:,0,1:1;", "Eyes:,0,1:1;" + ten.substr(ten.find("Hair")) + "Skin:,2:2;"},
        {ten + "Skin:x:y;", ten + "Skin:0,:0;"},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> records;
        Logged log;
        SelectionRecords::parse(c.stored, records, log.fn());
        EXPECT_EQ(SelectionRecords::join(records), c.rewritten) << c.stored;
    }
}

} // namespace
