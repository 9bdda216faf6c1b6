/*
 * Compares a file of expected JSON lines with a file of actual answers, pairing them by position.
 * Each expected line is a pattern that is matched recursively, so it may leave out object keys,
 * use wildcards or list elements in order. The path to the first mismatch in an answer is built up
 * on the way down and printed with the full answer.
 */
#include "app/ScenarioCheck.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <ostream>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonReader.h"

using nlohmann::json;

namespace mk {
namespace {

// On entry `where` holds the path so far; a mismatch extends it with the reason, as in "answer
// 2.pos[0]: expected 1, got 3", and a match leaves it unchanged.
bool matches(const json& want, const json& got, std::string& where) {
    // "*" accepts any value, null included, but as an object member its key must still be present.
    if (want.is_string() && want.get<std::string>() == "*") return true;
    if (want.is_number() && got.is_number()) {
        // 1 matches 1.0005, and an integer matches an equal float.
        if (std::fabs(want.get<double>() - got.get<double>()) <= 1e-3) return true;
        where += ": expected " + want.dump() + ", got " + got.dump();
        return false;
    }
    // Must come before the plain object case. With a second key beside it, "$inOrder" is an
    // ordinary member.
    if (want.is_object() && want.size() == 1 && want.contains("$inOrder")) {
        // The listed elements appear in the answer's array in this order, others may stand between.
        const auto& items = want["$inOrder"];
        if (!got.is_array()) {
            where += ": expected an array, got " + got.dump();
            return false;
        }
        size_t at = 0;
        for (const auto& item : items) {
            bool found = false;
            // `at` carries on from item to item and steps past each hit, so no element serves
            // twice: [1,1] needs two ones. Reasons from failed tries are dropped with scratch.
            for (; at < got.size() && !found; ++at) {
                std::string scratch;
                found = matches(item, got[at], scratch);
            }
            if (!found) {
                where += ": " + item.dump() + " not found in order in " + got.dump();
                return false;
            }
        }
        return true;
    }
    if (want.is_object()) {
        if (!got.is_object()) {
            where += ": expected an object, got " + got.dump();
            return false;
        }
        // Only the wanted keys are looked at; extra keys in the answer are accepted.
        for (auto it = want.begin(); it != want.end(); ++it) {
            std::string w = where + "." + it.key();
            if (!got.contains(it.key())) {
                where = w + ": missing";
                return false;
            }
            if (!matches(it.value(), got[it.key()], w)) {
                where = w;
                return false;
            }
        }
        return true;
    }
    if (want.is_array()) {
        // Unlike objects, arrays must agree in length.
        if (!got.is_array() || got.size() != want.size()) {
            where += ": expected " + want.dump() + ", got " + got.dump();
            return false;
        }
        for (size_t i = 0; i < want.size(); ++i) {
            std::string w = where + "[" + std::to_string(i) + "]";
            if (!matches(want[i], got[i], w)) {
                where = w;
                return false;
            }
        }
        return true;
    }
    if (want != got) {
        where += ": expected " + want.dump() + ", got " + got.dump();
        return false;
    }
    return true;
}

// Blank lines and // comments are dropped, so answer numbers count only the lines that remain.
std::vector<std::string> lines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    std::string l;
    while (std::getline(in, l)) {
        auto first = l.find_first_not_of(" \t\r");
        if (first == std::string::npos || l.compare(first, 2, "//") == 0) continue;
        out.push_back(l);
    }
    return out;
}

} // namespace

int scenarioCheck(const std::string& expectedFile, const std::string& actualFile, std::ostream& err) {
    auto want = lines(expectedFile), got = lines(actualFile);
    int failures = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        std::string problem;
        std::optional<json> wanted = mk::JsonReader::parse(want[i], problem);
        if (!wanted) {
            err << expectedFile << ": line " << i + 1 << " is not JSON: " << problem << "\n";
            // A broken expected line ends the check with 2, whereas a broken answer is one failure
            // and the check goes on.
            return 2;
        }
        const json& w = *wanted;
        if (i >= got.size()) {
            err << "answer " << i + 1 << " missing (expected " << want[i] << ")\n";
            ++failures;
            continue;
        }
        std::optional<json> g = mk::JsonReader::parse(got[i], problem);
        std::string where = "answer " + std::to_string(i + 1);
        if (!g) {
            err << where << " is not JSON (" << problem << "): " << got[i] << "\n";
            ++failures;
        } else if (!matches(w, *g, where)) {
            err << where << "\n  full answer: " << got[i] << "\n";
            ++failures;
        }
    }
    // Surplus answers are reported but not counted as failures.
    if (got.size() > want.size()) err << got.size() - want.size() << " more answers than expected\n";
    return failures == 0 ? 0 : 1;
}

} // namespace mk
